#pragma once
// The rules of the supplier-operation specifications (PROVOPE, with their ranges PROVOPER): the
// checks of a specification's key, a new range's values, the deletion with its ranges, the copy
// of a specification's price into the routing operation bought from its supplier, the three
// price tools over the specifications a window holds (each one transaction with its copies into
// the routings), and what a routing operation gives a specification made from it and its PERT
// marks. Every value reaches SQL bound.

#include "platform/base/Importe.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class TXOQDatabase;

struct TClaveEspecificacionOperacion
{
    qint64 CodigoProveedor = 0;
    QString CodigoArticulo;
    QString CodigoRuta;
    int NumeroOperacion = 0;
    QVariantList Valores() const;
};

class TEspecificacionesOperacion
{
public:
    explicit TEspecificacionesOperacion(TXOQDatabase* Database);

    // The stock module's look-up of a typed article (its code, alternative or EAN code, drawing
    // number) giving the article's own code; unset: the code as typed must exist.
    std::function<bool(const QString& Tecleado, QString& Codigo)> ExisteArticulo;
    // Called within each price tool once everything is written, before the commit (tests make
    // it fail by throwing).
    std::function<void()> PuntoControl;

    // The check of one key field being left ("CodigoProveedor", "CodigoArticulo", "CodigoRuta",
    // "NumeroOperacion"): its warning, "" when accepted. The article's field takes the article's
    // own code.
    QString ComprobarClave(const QString& Campo, QVariantMap& Fila);
    bool Existe(const TClaveEspecificacionOperacion& Clave);
    // The values of a new range of the specification: the line after its highest, the whole
    // span of dates and quantities.
    QVariantMap ValoresNuevoRango(const TClaveEspecificacionOperacion& Clave);
    // Writes ranges of the specification (each a map of PROVOPER's columns besides the key), in
    // the caller's transaction or its own. False with Error.
    bool EscribirRangos(const TClaveEspecificacionOperacion& Clave, const QList<QVariantMap>& Rangos, QString& Error);
    // Deletes the specification's ranges and the specification. False with Error.
    bool Eliminar(const TClaveEspecificacionOperacion& Clave, QString& Error);
    // The specification's price copied into its routing operation when that is bought from its
    // supplier (the purchase factor applied, 0 counting as 1), in the caller's transaction or
    // its own. False with Error.
    bool CopiarPrecioRuta(const TClaveEspecificacionOperacion& Clave, QString& Error);

    // ---- price tools over the specifications passing Condicion (SQL of the window's table,
    // empty: all); the number changed, -1 with Error and nothing changed ----
    int InicializarPrecio(const QString& Condicion, QString& Error);
    int AsignarPrecio(const QString& Condicion, double Precio, QString& Error);
    int IncrementarPrecio(const QString& Condicion, const TImporte& Porcentaje, int Decimales, QString& Error);

    // A specification made from a routing operation: its description, long description and
    // price (PrecioDesdeRuta) written over an existing one (Sustituir) or as a new one, and the
    // price copied back into the routing, in one transaction. False with Error.
    bool GrabarDesdeRuta(const TClaveEspecificacionOperacion& Clave, const QVariantMap& Operacion, bool Sustituir,
                         QString& Error);

    // The price of a specification made from a routing operation: the operation's price over
    // its purchase factor (0 counting as 1), 2 decimals, so that the copy back gives the
    // operation's price again.
    static double PrecioDesdeRuta(double Precio, double FactorConversionCompra);
    // OperacionPERT with a mark added after a ","; false with Error (the data layer's
    // truncation message) when it would not fit the column's 30 characters.
    static bool AgregarMarcaPERT(const QString& Actual, const QString& Marca, QString& Resultado, QString& Error);
    // Whether a PERT text fits OperacionPERT; false with Error (the same truncation message)
    // when it does not, so that it is refused before the row's post fails.
    static bool CabeOperacionPERT(const QString& Texto, QString& Error);

    // Makes a bulk change of the specifications' prices carry the new prices into the routing
    // operations bought from their suppliers, in the change's transaction.
    void PrepararCambio(class TCambiosMasivosEspecificacion& Cambios);

private:
    int Cambiar(QString& Error, const std::function<int(TCambiosMasivosEspecificacion&)>& Cambio);
    // Copies the prices of the specifications passing Condicion into their routing operations.
    void CopiarPrecios(const QString& Condicion, const QVariantList& Parametros);

    TXOQDatabase* m_db;
};
