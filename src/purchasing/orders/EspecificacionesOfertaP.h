#pragma once
// The prices a supplier quoted turned into the supplier's standing conditions: the
// specification of the quote's supplier for the article (or external operation) of the current
// quote line, with one quantity range per marked line of the same article. The ranges run in
// the order of the quantities: each starts at its line's quantity and ends one unit below the
// next one's, the last at 9999999, valid from 01/01/1900 to 31/12/9940. Nothing is written
// here but the ranges, inside the transaction that posts their specification.

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class TSqlConnection;

struct TRangoEspecificacionOfP
{
    int Linea = 0;
    double DesdeCantidad = 0, HastaCantidad = 0;
    double Precio = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0;
};

struct TPropuestaEspecificacionOfP
{
    enum TTipo
    {
        Ninguna,  // the current line is neither a plain article nor an operation
        Articulo, // PROVARTI / PROVARTR
        Operacion // PROVOPE / PROVOPER
    };
    TTipo Tipo = Ninguna;
    QString Error; // why nothing can be proposed
    int CodigoProveedor = 0;
    QString CodigoArticulo, CodigoRuta;
    int NumeroOperacion = 0;
    double Precio = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0; // of the current line
    QList<TRangoEspecificacionOfP> Rangos;
};

// One quote line as the generation reads it.
struct TLineaEspecificacionOfP
{
    int Linea = 0;
    QString CodigoArticulo, Destino;
    double Cantidad = 0, Precio = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0;
};

class TEspecificacionesOfertaP
{
public:
    static const double kHastaCantidad;
    static QDateTime DesdeFecha();
    static QDateTime HastaFecha();

    explicit TEspecificacionesOfertaP(TSqlConnection& Conexion) : m_conexion(Conexion) {}

    // The proposal for the current line of a quote and its marked lines (line numbers). With
    // marked lines the last of them in line order is the current one. Error set (and Tipo
    // Ninguna) when the marked lines name different articles or operations, or two of them
    // quote the same quantity.
    TPropuestaEspecificacionOfP Proponer(int NumeroOferta, int LineaActual, const QList<int>& Marcadas);
    // The ranges of marked lines, by quantity; Error when two quantities would give an empty
    // range.
    static QList<TRangoEspecificacionOfP> Rangos(QList<TLineaEspecificacionOfP> Marcadas, QString& Error);
    // Whether the supplier already has the specification proposed.
    bool Existe(const TPropuestaEspecificacionOfP& Propuesta);
    // Writes the ranges of an article specification (the caller's transaction holds them
    // with their specification); Error when one cannot be written.
    bool EscribirRangos(const TPropuestaEspecificacionOfP& Propuesta, QString& Error);

    // How an operation specification is made: the production area's supplier-operation
    // master installs it. Unset, operation specifications are not available.
    static std::function<void(const TPropuestaEspecificacionOfP&)>& EspecificacionOperacion();

private:
    bool LeerLinea(int NumeroOferta, int Linea, TLineaEspecificacionOfP& Datos);
    bool OperacionDeDestino(const QString& Destino, TPropuestaEspecificacionOfP& Propuesta);
    TSqlConnection& m_conexion;
};
