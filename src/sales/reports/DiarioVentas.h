#pragma once
// The rows of the sales journal and of its summary of bases, without windows: the invoices of a
// selection read with one bound statement (the customer's names joined in), each invoice as
// the journal prints it (up to six tax rows, withholding, amount payable), and the summary's
// rows per origin, VAT rate and surcharge rate in key order.

#include "platform/base/Importe.h"
#include "sales/reports/SeleccionesListadosVentas.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <functional>

class TModuloDatos;
class TSqlConnection;

// An invoice as it was read, in its own currency.
struct TFacturaDiarioVentas {
    qint64 NumeroFactura = 0;
    QDateTime Fecha;
    qint64 CodigoCliente = 0;
    // "code - name": the invoice's legal name, else its name, else the customer's.
    QString Nombre;
    QString CIF, Origen;
    double Cambio = 1;
    std::array<TImporte, 3> Bases, ImportesIVA, ImportesRgo;
    std::array<double, 3> PorcentajesIVA{}, PorcentajesRgo{};
    TImporte Retencion;
};

// A tax row of the journal: a base with its VAT or its surcharge.
struct TFilaIVADiario {
    TImporte Base, Cuota;
    double Porcentaje = 0;
};

// An invoice's block of the journal, in the listing's currency.
struct TLineaDiarioVentas {
    // T: the bases with their VAT and surcharge (not the stored total); W: the withholding;
    // P: T - W.
    TImporte Total, Retencion, APagar;
    QVector<TFilaIVADiario> Filas; // at most six
    // What it adds to the totals of bases and quotas.
    TImporte SumaBases, SumaCuotas;
};

// A row of the summary of bases.
struct TFilaResumenBases {
    QString Origen, PorcentajeIVA, PorcentajeRgo;
    TImporte BaseImponible, ImporteIVA, ImporteRgo, Cuota, ImporteRetencionIRPF, TotalAPagar;
};

// The invoices of the selection by number; Error tells why they could not be read. The
// analysis groups become conditions through Modulo (none without it).
QVector<TFacturaDiarioVentas> FacturasDiarioVentas(TSqlConnection& Conexion,
                                                   const TSeleccionDiarioVentas& S,
                                                   TModuloDatos* Modulo, QString& Error);
// An invoice's journal block (converted to the base currency unless EnMonedaOriginal).
TLineaDiarioVentas LineaDiarioVentas(const TFacturaDiarioVentas& F, bool EnMonedaOriginal);
// The summary's rows in key order (origin, VAT rate text, surcharge rate text). Each invoice's
// withholding and amount payable are spread over the rows it feeds, so that the summary's
// totals are the journal's. Cancelado is asked before each invoice: true stops and answers
// false.
bool ResumenBasesDiario(const QVector<TFacturaDiarioVentas>& Facturas, bool EnMonedaOriginal,
                        QVector<TFilaResumenBases>& Filas,
                        const std::function<bool()>& Cancelado = {});

// A rate rounded to two decimals as the listings write it (21, 1,4): the summary's key.
QString TextoTasaDiario(double Tasa);

QString TituloDiarioVentas(const TSeleccionDiarioVentas& S);
QString TituloResumenBasesDiario(const TSeleccionDiarioVentas& S);
