#pragma once
// The one calculation of a sales document's totals: gross amount, discounts, charges, financing
// surcharge, taxable bases by VAT/surcharge rate pair, taxes and total. Delivery notes (the
// database function fnTelvan_CalculaTotalesAlbaran) and invoices (the invoicing engine) are
// totalled here, so that a note shows the figures its invoice will carry.
//
// Every amount is an exact decimal; each rounding takes halves away from zero to the document
// currency's decimals. Rate pairs keep their order of first appearance; the first three become
// the document's bases.

#include "platform/base/Importe.h"
#include "platform/db/SqlConnection.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

// The switches of the calculation (general and sales parameters, the document's VAT mode).
struct TParametrosTotalesVenta
{
    // IncluirPortesEnDtosVenta: "SI" charges are discounted (added before the discounts); "NO"
    // or empty: added after them; any other value: charges are left out.
    QString IncluirPortesEnDtosVenta;
    bool DtosCascada = true;          // DtosCascadaVenta other than "NO"
    bool IVARgoFinanciacion = false;  // IVARgoFinanciacionVenta "SI": the surcharge bears VAT
    bool ImpuestoEcologico = false;   // TieneImpuestoEcologico "SI": eco-tax lines count
    bool IVAIncluido = false;         // prices and line amounts include VAT
    // Orders and web baskets: rate pairs beyond the third count in the taxable base, the taxes
    // and the total (only the breakdown stops at three), so that a basket, the order made of it
    // and its invoice agree. Invoices leave it off and refuse such documents.
    bool TodosLosPares = false;
    // The supplier's RgoFinancSBaseMasIVA "SI" (purchases): the financing surcharge is reckoned
    // on each pair's base plus its VAT (it bears no VAT of its own then).
    bool RgoSobreBaseMasIVA = false;
    int Decimales = 2;                // of the document's currency
};

// One line: user lines are numbered below 9000, generated eco-tax lines from 9000.
struct TLineaTotalesVenta
{
    int Linea = 0;
    TImporte Importe;
    TImporte PorcentajeIVA;
    TImporte PorcentajeRgo;
    TImporte Cantidad;
    TImporte MasaNeta; // of the line's article, per unit
};

// The charges of one delivery note, taxed at the note's own rate pair.
struct TCargosTotalesVenta
{
    TImporte ImporteEmbalaje;
    TImporte ImportePortes; // charged only when TipoPortes is "En Factura"
    QString TipoPortes;
    TImporte Seguros;
    TImporte Fletes;
    TImporte PorcentajeIVA;
    TImporte PorcentajeRgo;
};

struct TDocumentoTotalesVenta
{
    QList<TLineaTotalesVenta> Lineas;   // in line order
    QList<TCargosTotalesVenta> Cargos;  // one per delivery note of the document
    TImporte DtoComercial;
    TImporte DtoEspecial;
    TImporte DtoPPago;
    TImporte RgoFinanciacion;
    TImporte PorcentajeRetencionIRPF;
};

struct TBaseTotalesVenta
{
    TImporte PorcentajeIVA;
    TImporte PorcentajeRgo;
    TImporte Base;
    TImporte ImporteIVA;
    TImporte ImporteRgo;
};

struct TTotalesVenta
{
    TImporte ImporteBruto; // user lines (net of VAT when prices include it)
    TImporte ImporteDtoComercial;
    TImporte ImporteDtoEspecial;
    TImporte ImporteDtoPPago;
    TImporte ImporteRgoFinanciacion;
    TBaseTotalesVenta Bases[3];
    TImporte ImporteRetencionIRPF; // not deducted from the total
    TImporte Total;
    TImporte PesoNeto; // quantity times net mass of the user lines
    // Rate pairs beyond the third: their amounts reach no base and not the total (always 0
    // with TodosLosPares, whose further pairs add up in the two amounts below).
    int ParesSinBase = 0;
    TImporte BaseOtrosPares;
    TImporte ImpuestosOtrosPares;
    // A financing surcharge without VAT that found no base without VAT (it stays only in the
    // total): "¡ No hay suficientes bases para registrar el documento !".
    bool RecargoSinBase = false;
    // Every rate pair in order of first appearance, the first three as Bases holds them (with a
    // surcharge placed in a base without VAT), for documents that break down all their pairs.
    QList<TBaseTotalesVenta> Pares;

    TImporte BaseImponible() const;
    TImporte Impuestos() const;
};

TTotalesVenta CalcularTotalesVenta(const TDocumentoTotalesVenta& Documento,
                                   const TParametrosTotalesVenta& Parametros);
// The total alone, by the same calculation, for a pass over many documents that shows nothing
// else: the weight and the list of every rate pair are not made.
TImporte CalcularTotalVenta(const TDocumentoTotalesVenta& Documento, const TParametrosTotalesVenta& Parametros);

// The calculation's inputs from the rows a document's totals read, one reading for the database's
// totals functions and for the queries that total many documents in one pass:
// - General: PARAGENE's IncluirPortesEnDtosVenta, DtosCascadaVenta, IVARgoFinanciacionVenta;
//   EcoTasa: PARAFACT.TieneImpuestoEcologico; ModalidadIVA: the document series' ModalidadIVA.
TParametrosTotalesVenta ParametrosTotalesVentaDe(const QVector<QVariant>& General, const QVariant& EcoTasa,
                                                 const QVariant& ModalidadIVA, int Decimales, bool TodosLosPares);
// - the header: DtoComercial, DtoEspecial, DtoPPago, RgoFinanciacion, PorcentajeRetencionIRPF,
//   ImporteEmbalaje, ImportePortes, TipoPortes, Seguros, Fletes, PorcentajeIVAPortes,
//   PorcentajeRgoPortes (no lines yet);
TDocumentoTotalesVenta DocumentoTotalesVentaDe(const QVector<QVariant>& Cabecera);
// - the same header columns read straight from a row of the driver's answer, from column
//   `Primera` on (no value made per column: an amount of up to six decimals reads back as the
//   same decimal);
TDocumentoTotalesVenta DocumentoTotalesVentaDe(const TSqlRow& Fila, int Primera);
// - an amount read straight from a row: a null is no amount (zero). Inline: it is read for every
//   amount of every line.
inline TImporte ImporteDeFila(const TSqlRow& Fila, int Columna)
{
    const std::optional<double> v = Fila.OptionalDouble(Columna);
    return v ? TImporte::DeDouble(*v) : TImporte();
}
// - a line: Linea, Importe, PorcentajeIVA, PorcentajeRgo, Cantidad, MasaNeta of its article.
TLineaTotalesVenta LineaTotalesVentaDe(const QVector<QVariant>& Linea);

// The weight of a document's user lines: quantity times net mass, summed in line order.
TImporte PesoNetoVenta(const QVector<TLineaTotalesVenta>& Lineas);

// The amounts of the totals in the base currency: each multiplied by the exchange rate (divided
// when the rate is inverted; a rate 0 counts as 1) and rounded to the base currency's decimals.
// Rates and the weight stay as they are.
TTotalesVenta TotalesEnMonedaBase(const TTotalesVenta& Totales, double Cambio, bool CambioInvertido,
                                  int DecimalesMonedaBase);

// One amount in the base currency by that rule.
TImporte ImporteAlCambio(const TImporte& Importe, double Cambio, bool CambioInvertido, int Decimales);

// The 24 delivery-note totals, in the order callers store them (ImporteDtoComercial ...
// ImporteRGO3), and their Name=Value text ("." decimal point, CR LF between lines).
extern const char* const kNombresTotalesAlbaran[24];
QList<double> ValoresTotalesAlbaran(const TTotalesVenta& Totales);
QString TextoTotalesAlbaran(const TTotalesVenta& Totales);
// The same 24 totals of a customer order, under the order's names (TotalPedido,
// PorcentajeRgo1 ... ImporteRgo3), as fnTelvan_CalculaTotalesPedido answers them.
extern const char* const kNombresTotalesPedido[24];
QString TextoTotalesPedido(const TTotalesVenta& Totales);
// The same 24 totals of a customer quote (TotalOferta, PorcentajeRGO1 ... ImporteRGO3), as
// fnTelvan_CalculaTotalesOferta answers them.
extern const char* const kNombresTotalesOferta[24];
QString TextoTotalesOferta(const TTotalesVenta& Totales);
