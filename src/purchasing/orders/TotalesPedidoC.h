#pragma once
// The totals of a purchase order: the sales totals calculation (one arithmetic for every
// document, in the money type) over PEDIDOC and its LPEDIDOC lines, with the purchase switches
// (IVARgoFinanciacionCompra, the supplier's RgoFinancSBaseMasIVA) and up to ten VAT/surcharge
// rate pairs broken down. An order with an eleventh pair has no totals: it is an error, never a
// silently shortened breakdown.
//
// The database function fnTelvan_CalculaTotalesPedidoProveedor(order, options) answers them as
// the 59 Name=Value lines of kNombresTotalesPedidoC ("." decimal point); options "EnMonedaBase"
// (amounts converted by the order's rate as ValorAlCambio converts them) and "ExcluirAnulados"
// (lines in state "Anulado" left out). A missing order answers NULL. SQLite runs the C++ rule,
// PostgreSQL a body that follows it, checked on the same cases.

#include "platform/base/Importe.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class TSqlFunctionCall;
struct TDocumentoTotalesVenta;
struct TParametrosTotalesVenta;

constexpr int kParesTotalesPedidoC = 10;

struct TTotalesPedidoC
{
    TImporte ImporteDtoComercial, ImporteDtoEspecial, ImporteDtoPPago, ImporteRgoFinanciacion,
        BaseImponibleRgoFinanciacion, Subtotal, BaseImponible, Impuestos, TotalPedido;
    TImporte BaseImponibleIVA[kParesTotalesPedidoC], PorcentajeIVA[kParesTotalesPedidoC],
        PorcentajeRgo[kParesTotalesPedidoC], ImporteIVA[kParesTotalesPedidoC], ImporteRgo[kParesTotalesPedidoC];
};

// The 59 names, in the order of the answer.
extern const char* const kNombresTotalesPedidoC[59];

// The totals of an order; false, with Error, when it has more than ten rate pairs.
bool CalcularTotalesPedidoC(const TDocumentoTotalesVenta& Documento, const TParametrosTotalesVenta& Parametros,
                            TTotalesPedidoC& Totales, QString& Error);
// The amounts (not the rates) converted to the base currency: multiplied by the rate (divided
// where rates are kept inverted; 0 counts as 1), rounded to the base currency's decimals.
TTotalesPedidoC TotalesPedidoCEnMonedaBase(const TTotalesPedidoC& Totales, double Cambio, bool Invertido,
                                           int DecimalesBase);
QString TextoTotalesPedidoC(const TTotalesPedidoC& Totales);

// A supplier quote's and a receipt's totals are the first eight of an order's, the eighth named
// after the document (Total): the names and the Name=Value answer.
constexpr int kCamposTotalesOfertaP = 8;
QStringList NombresTotalesCortos(const QString& Total);
QString TextoTotalesCortos(const TTotalesPedidoC& Totales, const QString& Total);
// A quote's, TotalOferta (fnTelvan_CalculaTotalesOfertaProveedor over OFERTAP and LOFERTAP).
QStringList NombresTotalesOfertaP();
QString TextoTotalesOfertaP(const TTotalesPedidoC& Totales);
// Reads an answer; a missing name (or one that is no number) gives 0.
TTotalesPedidoC LeerTotalesPedidoC(const QString& Texto);

// The statement that sets PEDIDOC.Estado from its lines (Orden: the order's placeholder, bound
// four times): every line "Anulado" -> "Anulado"; every line "Terminado" or "Anulado" ->
// "Terminado"; else "Pendiente". Order 0 and an order without lines are left as they are. It
// is the body of spTelvan_SetEstadoPedidoC on both engines and runs on the caller's connection,
// in its transaction.
// The totals of every order a condition on PEDIDOC (alias P, its values bound) selects, read in
// two statements whatever their number: the headers with the calculation's switches, then all
// their lines. The database function computes one order through it, so a listing of many
// orders and the order window show the same figures. An order with more than ten rate pairs
// goes to Errores instead. Leer runs a statement and answers its rows (it throws when the
// statement fails); Tabla names a table as the statement must.
struct TTotalesPedidosC
{
    QMap<qint64, TTotalesPedidoC> Totales;
    QMap<qint64, QString> Errores;
};
using TFilasCompras = QVector<QVector<QVariant>>;
using TLectorCompras = std::function<TFilasCompras(const QString& Sql, const QVariantList& Valores)>;
using TTablaCompras = std::function<QString(const QString& Nombre)>;
// Where a purchase document (order, supplier quote, receipt) keeps what its totals are made of:
// the header's table, the lines' table, the number column both share and whether the lines
// carry an Estado (only then does "ExcluirAnulados" leave lines out).
struct TDocumentoTotalesCompra
{
    const char* Cabecera;
    const char* Lineas;
    const char* Numero;
    bool LineasConEstado;
};
constexpr TDocumentoTotalesCompra kTotalesPedidoC{"PEDIDOC", "LPEDIDOC", "NumeroPedido", true};
constexpr TDocumentoTotalesCompra kTotalesOfertaP{"OFERTAP", "LOFERTAP", "NumeroOferta", true};
TTotalesPedidosC CalcularTotalesPedidosC(const TLectorCompras& Leer, const TTablaCompras& Tabla,
                                         const QString& Condicion, const QVariantList& Valores,
                                         const QString& Opciones,
                                         const TDocumentoTotalesCompra& Documento = kTotalesPedidoC);

// The same over a company connection (tables by their plain names); false, with the statement's
// error, when one fails.
class TSqlConnection;
bool CalcularTotalesCompra(TSqlConnection& Conexion, const QString& Condicion, const QVariantList& Valores,
                           const QString& Opciones, const TDocumentoTotalesCompra& Documento,
                           TTotalesPedidosC& Totales, QString& Error);

QString SqlAsignaEstadoPedidoC(const QString& Pedido, const QString& Lineas, const QString& Orden);

// The 59 names as a list.
QStringList NombresTotalesPedidoC();

enum class TLecturaTotalesCompra { Leidos, NoExiste, Error };
// The totals of one document `Numero` of `Documento` by the same two statements (Error, with its
// text, past ten rate pairs).
TLecturaTotalesCompra LeerTotalesDocumentoCompra(const TDocumentoTotalesCompra& Documento, qlonglong Numero,
                                                 const QString& Opciones, const TLectorCompras& Leer,
                                                 const TTablaCompras& Tabla, TTotalesPedidoC& Totales,
                                                 QString& Error);
// A document's totals as its SQLite database function answers them (argument 0 the number, 1
// the options): Texto of the totals, NULL for a missing document, an error past ten pairs.
QVariant RespuestaTotalesDocumentoCompra(TSqlFunctionCall& Llamada, const TDocumentoTotalesCompra& Documento,
                                         const std::function<QString(const TTotalesPedidoC&)>& Texto);
// The PostgreSQL body of the same rule over `Documento`, answering the first Nombres.size() of
// the 59 amounts under those names; signature "(p_numero bigint, p_opciones text) RETURNS text".
QString CuerpoTotalesCompraPostgres(const TDocumentoTotalesCompra& Documento, const QStringList& Nombres);

// A supplier invoice's totals: the same arithmetic over the lines of its receipts, with each
// receipt's packaging and freight ("En Factura") taxed at the receipt's carriage rate pair after
// the discounts, generated eco-tax lines taxed as they stand, and three bases at most. The VAT a
// total counts follows the supplier's origin ("Intracomunitario", "Plaza-Exenta": none;
// "Inversion SP", "Intracomunitario SP": the second and third bases' only); equivalence
// surcharges and the income-tax withholding stay out of the total.
struct TCargosFacturaC
{
    TImporte ImporteEmbalaje, ImportePortes; // freight counts only when TipoPortes is "En Factura"
    QString TipoPortes;
    TImporte PorcentajeIVAPortes, PorcentajeRgoPortes;
};
struct TTotalesFacturaC
{
    TImporte ImporteBruto, ImporteEmbalaje, ImportePortes, ImporteDtoComercial, ImporteDtoEspecial,
        ImporteDtoPPago, ImporteRgoFinanciacion, TotalFactura;
    TImporte PorcentajeIVA[3], PorcentajeRgo[3], BaseImponible[3], ImporteIVA[3], ImporteRgo[3];
    // A surcharge without VAT that found no base without VAT to stand in.
    bool RecargoSinBase = false;
};
struct TDocumentoTotalesFacturaC
{
    QList<TImporte> Importes, PorcentajesIVA, PorcentajesRgo; // one per line, lines 9000 and up eco-tax
    QList<int> Lineas;
    QList<TCargosFacturaC> Cargos;                             // one per receipt
    TImporte DtoComercial, DtoEspecial, DtoPPago, RgoFinanciacion;
    bool DtosCascada = true, IVARgoFinanciacion = false, RgoSobreBaseMasIVA = false;
    int Decimales = 2;
    QString Origen;
};
// False, with Error, for an invoice of more than three rate pairs: its total would leave out the
// fourth pair's amounts.
bool CalcularTotalesFacturaC(const TDocumentoTotalesFacturaC& Documento, TTotalesFacturaC& Totales, QString& Error);

// Adds fnTelvan_CalculaTotalesPedidoProveedor, fnTelvan_CalculaTotalesOfertaProveedor and
// spTelvan_SetEstadoPedidoC once per program.
void RegistrarObjetosServidorCompras();
