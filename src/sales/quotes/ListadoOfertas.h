#pragma once
// What the customer quote listing prints, without windows: the options of a run as typed
// values, the quote lines with every figure and name they show, and the breakdowns by state and
// by denial reason. One bound statement reads the lines with the quote's rate, agent and names
// joined and what orders took of each line from one grouped sub-query of LPEDIDO; the accepted
// amounts follow the stock module's rule over those values in C++.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

class TModuloDatos;
class TSqlConnection;

// A denial reason chosen for the listing.
struct TMotivoListadoOfertas
{
    int Codigo = 0;
    QString Descripcion;
};

// The choices of one run.
struct ParametrosListadoOfertas
{
    qint64 DesdeOferta = 0, HastaOferta = 999999999;
    QDateTime DesdeFechaOferta, HastaFechaOferta;
    // Invalid: the box was left empty.
    QDateTime DesdeFechaSolicitud, HastaFechaSolicitud;
    QDateTime DesdeFechaEntrega, HastaFechaEntrega;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    QString DesdeArticulo, HastaArticulo;
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    qint64 DesdeResponsable = 0, HastaResponsable = 9999;
    QString GruposAnalisis;
    bool Solicitadas = true, Ofertadas = true, Aceptadas = false, Denegadas = false, Sustituidas = false;
    bool ListarDesglose = true;
    // "PorOferta", "PorArticulo", "PorFechaOferta", "PorAgente" or "PorCliente".
    QString Clasificacion = QStringLiteral("PorOferta");
    // "SinValorar", "EnMonedaBase" or "EnMonedaOriginal".
    QString Valoracion = QStringLiteral("SinValorar");
    // The reasons chosen, in list order; none chosen sets no reason condition.
    QVector<TMotivoListadoOfertas> Motivos;
};

// One quote line as listed.
struct TLineaListadoOferta
{
    qint64 NumeroOferta = 0;
    int Linea = 0;
    QDateTime FechaOferta, FechaSolicitud, FechaEntrega, FechaValidez; // invalid: no date
    qint64 CodigoCliente = 0;
    QString CodigoArticulo, Descripcion, Estado, Version;
    double Cantidad = 0;
    // The amount stored on the line, in the quote's currency.
    double Importe = 0;
    QVariant CodigoAgente;
    int CodigoMotivoDenegacion = 0;
    QString DescripcionMotivoDenegacion;
    // Of the quote and the masters, by join.
    QString NombreOferta, SuReferencia, NombreCliente, NombreAgente, DescripcionArticulo;
    // What orders took of the line.
    double CantidadAceptada = 0;
    // Null when the valuation leaves them empty.
    QVariant PrecioCostoLinea, PorcentajeBeneficioLinea, PrecioLinea, DtoLinea, ImporteLinea, ImporteAceptado;
    // What the line adds to its state's breakdown row: the accepted amount of an accepted line, else
    // its amount; converted to the base currency when the listing is valued in it.
    double ImporteDesglose = 0;
};

// One row of a breakdown.
struct TFilaDesgloseOfertas
{
    QString Nombre;
    int Numero = 0;
    double Importe = 0;
};
struct TDesgloseOfertas
{
    // One row per state chosen, in the order Solicitadas, Ofertadas, Aceptadas, Denegadas,
    // Sustituidas.
    QVector<TFilaDesgloseOfertas> Estados;
    // One row per reason chosen, in list order, matched by code; only with "Denegadas".
    QVector<TFilaDesgloseOfertas> Motivos;
};

// The lines of a run in the order of its classification; Error tells why nothing could be read.
QVector<TLineaListadoOferta> LineasListadoOfertas(TSqlConnection& Conexion, const ParametrosListadoOfertas& P,
                                                  TModuloDatos* Modulo, QString& Error);
// The breakdowns of the lines listed.
TDesgloseOfertas DesgloseListadoOfertas(const QVector<TLineaListadoOferta>& Lineas, const ParametrosListadoOfertas& P);
// The states stored for the states chosen, in their order.
QStringList EstadosListadoOfertas(const ParametrosListadoOfertas& P);
