#pragma once
// Filling a supplier quote from other documents: the request lines chosen in the request pick
// form, or an external routing operation or units of open work orders from production. Each
// import is one transaction (the new header, the lines, the source lines' states and the
// documents' global states): a failure at any step leaves nothing, and is answered with its
// reason. A new quote takes its number by series when the quote parameters use series.

#include "purchasing/orders/SeleccionLineasOfP.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TMDAlmacen;
class TTransaccion;
class TMDOfProveedor;
class TXOQDatabase;

struct TResultadoImportacionOfP
{
    bool Ok = false;
    int NumeroOferta = 0; // the quote the lines went to
    int Lineas = 0;       // quote lines written
    QString Error;        // why nothing was written
};

struct TPeticionImportacionSolicitudes
{
    int NumeroOferta = 0; // the quote shown; 0: a new quote
    qint64 Serie = 0;     // the series of a new quote when the parameters use series
    QDateTime FechaRecepcion, FechaValidez;
    QList<TLineaSeleccionOfP> Lineas; // chosen in the pick form, by request and line
};

// Kinds of production data a quote takes: an external routing operation, commercial or
// external units of open work orders.
enum class TTipoProduccionOfP
{
    Operacion, // "OF": an external operation of a routing, quoted as "RU:" work
    UnidadesComerciales, // "UC"
    UnidadesExternas     // "UE"
};

struct TUnidadOrdenOfP
{
    int NumeroOrden = 0;
    QString Unidad, Codigo, Descripcion;
    double Cantidad = 0;
    int CodigoProveedor = 0;
};

struct TOperacionRutaOfP
{
    QString CodigoArticulo, CodigoRuta;
    int NumeroOperacion = 0;
};

struct TPeticionImportacionProduccion
{
    int NumeroOferta = 0; // the quote shown; 0: a new quote
    qint64 Serie = 0;
    int CodigoProveedor = 0; // the new quote's supplier
    TTipoProduccionOfP Tipo = TTipoProduccionOfP::Operacion;
    QList<TUnidadOrdenOfP> Unidades; // UC / UE
    TOperacionRutaOfP Operacion;     // OF
};

struct TSerieOfertaP
{
    qint64 Codigo = 0;
    int FormaPago = 0;
    QString ModalidadIVA;
};

class TImportacionOfertaP
{
public:
    TImportacionOfertaP(TXOQDatabase* Database, TMDOfProveedor* Ofertas, TMDAlmacen* Almacen);

    // Whether new quotes are numbered by series, and the first series offered by default.
    bool UsaSeries();
    qint64 PrimeraSerie();
    // The series' payment terms and VAT mode; false when it does not exist.
    bool LeerSerie(qint64 Codigo, TSerieOfertaP& Serie);

    // The request of the first chosen line closes before the reception date.
    bool FueraDePlazo(const TPeticionImportacionSolicitudes& Peticion);
    TResultadoImportacionOfP ImportarSolicitudes(const TPeticionImportacionSolicitudes& Peticion);

    // Units of open work orders whose destination code ("UC:" / "UE:" + order + "/" + unit) no
    // purchase-order line has yet, by order and unit. Ok false when they cannot be read.
    QList<TUnidadOrdenOfP> UnidadesOrden(TTipoProduccionOfP Tipo, bool* Ok = nullptr);
    // The supplier of an external routing operation (its process code read as a number); 0 when
    // the operation is missing or not external.
    int ProveedorOperacion(const TOperacionRutaOfP& Operacion);
    TResultadoImportacionOfP ImportarProduccion(const TPeticionImportacionProduccion& Peticion);

    // Called before each line is written; a test throws from it to prove that a fault midway
    // leaves nothing.
    std::function<void(int Indice)> PuntoControl;

private:
    struct TCabecera;
    bool LeerCabecera(int NumeroOferta, TCabecera& Cabecera, QString& Error);
    bool CrearCabecera(TCabecera& Cabecera, qint64 Serie, QString& Error);
    void DatosProveedor(TCabecera& Cabecera, const TSerieOfertaP& Serie);
    int SiguienteLinea(int NumeroOferta);
    QVariantMap LineaNueva(const TCabecera& Cabecera, int Linea);
    // The quote's state, then the commit; the result of a whole import.
    TResultadoImportacionOfP Terminar(TTransaccion& t, int NumeroOferta, int Lineas);
    bool EscribirLinea(const QVariantMap& Linea, QString& Error);
    TXOQDatabase* m_db;
    TMDOfProveedor* m_ofertas;
    TMDAlmacen* m_almacen;
    QStringList m_columnasLineas;
};
