#pragma once
// The rows of the agents' commission settlement listings, without windows: per invoice or per
// delivery note and commission group (the sales module's commission of each document, read for
// many documents at once), or per collected bill with the percentage of the commission scale
// the agent's total reaches; and the settlement that marks the listed bills once the listing
// was produced. Gathering writes nothing.

#include "platform/base/Importe.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

class TMDFacturacion;

// The selection of the invoice listing (TfFACTLCOM) and, without the collection options, of the
// delivery-note listing (TfFACTLCOA: its numbers and dates in the invoice's fields).
struct TSeleccionComisiones {
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    qint64 DesdeNumero = 0, HastaNumero = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    QDate DesdeFecha, HastaFecha, DesdeFechaOperacion, HastaFechaOperacion;
    bool ControlFacturasCobradas = false, ControlEfectosCobrados = false;
    bool SaltoPagina = true, AplicarDtos = false, MarcarEfectosLiquidados = false;
    bool EnMonedaOriginal = false, IncluirLineasSinComision = false;
    bool IncluirEfectosNoContabilizados = false;
};

// The selection of the listing by collection bills and scales (TfFACTLCOE).
struct TSeleccionComisionesEfectos {
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    qint64 DesdeFactura = 0, HastaFactura = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    QDate DesdeFechaFactura, HastaFechaFactura, DesdeFechaVto, HastaFechaVto;
    QDate DesdeFechaOperacion, HastaFechaOperacion;
    bool ControlEfectosCobrados = true, MarcarEfectosLiquidados = false;
    bool IncluirEfectosNoContabilizados = false, SaltoPagina = true;
};

// A row of the invoice or delivery-note listing, in the listing's key order (agent, document,
// kind, commission as a number).
struct TLineaComision {
    int CodigoAgente = 0;
    qint64 Numero = 0; // invoice or delivery note
    QString TipoComision;
    TImporte Comision;
    qint64 CodigoCliente = 0;
    QString NombreCliente, NombreAgente;
    QDateTime Fecha, FechaOperacion;
    // The base, or the quantity of an "Importe por Cantidad" group (ImporteTotal then 0: the
    // Importe totals add amounts only).
    TImporte Importe, ImporteTotal;
    TImporte ImporteComision, ImporteRetencion, ImporteIVA, ImporteLiquido;
    QString TextoTipoComision;
};
// Its members move as plain bytes (shared texts and dates, whole numbers): a long listing's rows
// grow into a new block without each one moved in turn.
Q_DECLARE_TYPEINFO(TLineaComision, Q_RELOCATABLE_TYPE);

// A row of the listing by collection bills, in key order (agent, invoice, bill).
struct TLineaComisionEfecto {
    int CodigoAgente = 0;
    qint64 NumeroFactura = 0;
    int NumeroEfecto = 0;
    qint64 CodigoCliente = 0;
    QString NombreCliente, NombreAgente;
    QDateTime FechaFactura, FechaOperacion;
    // The bill's amount, in the agent's currency; no scale matched: Comision is null (0).
    TImporte Importe;
    bool ConComision = false;
    TImporte Comision, ImporteComision, ImporteRetencion, ImporteIVA, ImporteLiquido;
    QString TextoTipoComision = QStringLiteral("%");
    double CambioFactura = 1;
};

// A collected bill a settlement marks (of the accounting company's COBRO).
struct TEfectoLiquidable {
    int Ejercicio = 0;
    qint64 NumeroEfecto = 0;
    int NumeroOrden = 0;
};

// What a gathering found: its rows, the bills a settlement would mark and its warnings.
template <class TLinea> struct TLiquidacion {
    QVector<TLinea> Lineas;
    QVector<TEfectoLiquidable> Efectos;
    QStringList Avisos;
};

// Cancelado is asked before each window of documents: true stops the gathering (answering
// false with no error). False with Error when a read fails.
bool LiquidacionComisionesFacturas(TMDFacturacion& Facturacion, const TSeleccionComisiones& S,
                                   TLiquidacion<TLineaComision>& Resultado, QString& Error,
                                   const std::function<bool()>& Cancelado = {});
bool LiquidacionComisionesAlbaranes(TMDFacturacion& Facturacion, const TSeleccionComisiones& S,
                                    TLiquidacion<TLineaComision>& Resultado, QString& Error,
                                    const std::function<bool()>& Cancelado = {});
bool LiquidacionComisionesEfectos(TMDFacturacion& Facturacion, const TSeleccionComisionesEfectos& S,
                                  TLiquidacion<TLineaComisionEfecto>& Resultado, QString& Error,
                                  const std::function<bool()>& Cancelado = {});

// Writes Hoy as the settlement date of the bills whose date is still empty, all in one
// transaction: a failure rolls every mark back (false, with Error). The bills marked.
bool MarcarEfectosLiquidados(TMDFacturacion& Facturacion, const QVector<TEfectoLiquidable>& Efectos,
                             const QDate& Hoy, QString& Error, int* Marcados = nullptr);

// "%", "IxC" or "IF" for a commission kind.
QString TextoTipoComision(const QString& TipoComision);

// The reports' titles, the dates in the short format.
QString TituloComisionesFacturas(const TSeleccionComisiones& S);
QString TituloComisionesAlbaranes(const TSeleccionComisiones& S);
QString TituloComisionesEfectos(const TSeleccionComisionesEfectos& S);
