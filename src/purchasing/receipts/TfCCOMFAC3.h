#pragma once
// The supplier invoicing engine: the lines of a goods receipt not yet invoiced become a supplier
// invoice (FACTURAC) with its totals, its row in the received-invoice VAT book (RECIBIDA), its
// dues (PAGO, or COBRO for a credit invoice) and, for purchases from other member states, its
// Intrastat arrival items (INTRSTAT), the receipt lines marked with the invoice.
//
// Each invoice is written in one transaction that spans the company's tables and those of its
// accounting company (reached through the company prefix on the same connection): a failure at
// any write leaves nothing of the invoice and the receipt invoiceable, and no number is given.
// The caller creates the engine for one run and frees it afterwards; it asks the user through
// the data layer's messages, so it runs without windows.

#include "purchasing/orders/TotalesPedidoC.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TXOQDatabase;
class TSqlConnection;
class TMDCompras;

class TfCCOMFAC3
{
public:
    // The run's rows: an invoice, a receipt of it or a receipt line, all of one invoice
    // (supplier and number). Linea 0: a receipt row; NumeroRegistro 0 too: the invoice row.
    struct TFilaTemporal
    {
        QString ControlDeshacer = QStringLiteral("*"), NumeroFactura, Seleccionado = QStringLiteral("*");
        int CodigoProveedor = 0, NumeroRegistro = 0, Linea = 0;
    };

    TfCCOMFAC3(TXOQDatabase* Database, TMDCompras* Compras);

    // Set by the caller before ActualizarFacturas.
    double PorcentajeRetencionIRPF = 0;
    int EmpresaContable = 0;
    int ElEjercicio = 0;
    QDateTime FechaFactura;
    QString NumeroDocumentoContable = QStringLiteral("Auto");
    QString Origen = QStringLiteral("Nacional");
    QString OrigenImputacion = QStringLiteral("Compra");
    bool Anticipo = false;

    // The totals of the last invoice worked out (CalcularTotalesFactura), with the header values
    // its receipts gave (the last receipt's stand).
    TTotalesFacturaC Totales;
    int gFacturaCodigoMoneda = 0;
    double gFacturaCambio = 1;
    TImporte gFacturaDtoPPago, gFacturaRgoFinanciacion, gFacturaDtoComercial, gFacturaDtoEspecial,
        gFacturaPorcentajeIVAPortes, gFacturaPorcentajeRgoPortes, gFacturaImporteAnticipo;
    QString gFacturaOrigen;

    QList<TFilaTemporal> Temporal;

    // Invoices the receipt's lines without an invoice number under the number and date the user
    // types; the number, or empty when nothing was written.
    QString FacturacionAutomatica(int NumeroRegistro);
    // Writes the invoices of Temporal, each in its own transaction; true when every one was
    // written (a failure rolls that invoice back and ends the run).
    bool ActualizarFacturas();
    // The totals of the invoice held in Temporal into Totales and the header fields; false, with
    // the reason, when they cannot be worked out (more than three rate pairs).
    bool CalcularTotalesFactura(QString& Error);

    // The invoices written by the last run, "supplier;number" each.
    QStringList FacturasGrabadas;

private:
    struct TFactura;
    TSqlConnection& Conexion() const;
    QString Prefijo() const;
    // The supplier's invoice date typed by the user, asked until it is a date; empty when the
    // user gives none.
    static QString PedirFechaFactura();
    bool LeerFactura(const QList<TFilaTemporal>& Filas, TFactura& f, QString& Error);
    bool GrabarFactura(TFactura& f, QString& Error);
    bool InsertarRecibida(TFactura& f, QString& Error);
    bool InsertarFacturaC(const TFactura& f, QString& Error);
    bool MarcarLineas(const TFactura& f, QString& Error);
    bool GenerarPartidasIntrastat(const TFactura& f, QString& Error);
    int Decimales(int CodigoMoneda) const;

    TXOQDatabase* m_db;
    TMDCompras* m_compras;
};
