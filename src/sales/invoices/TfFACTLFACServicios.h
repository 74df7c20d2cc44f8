#pragma once
// What the invoice window asks of the invoice listing and around it: the selection of a print
// or of an invoice PDF, the customer's administrative centres for a Factura-e, and the e-mail
// of a Factura-e with the invoice's PDF.

#include "sales/invoices/SeleccionListadoFacturas.h"

#include <QDate>
#include <QString>

#include <functional>

class TSqlConnection;
class TXOQDatabase;

// The selection of a print of one invoice: its number, customer and date as both bounds;
// provisional invoices from FACTURA2, a reprint under TicketBAI with the copy watermark.
TSeleccionListadoFacturas SeleccionImpresionFactura(int NumeroFactura, int CodigoCliente, const QDate& Fecha,
                                                    bool Provisional, bool TieneTicketBAI);
// The selection of an invoice's PDF for e-mail: any date, the e-mail print formats.
TSeleccionListadoFacturas SeleccionPDFFactura(int NumeroFactura, int CodigoCliente);
// Opens the listing on the invoice for the user to print, when the user may use it.
bool ImprimirFacturaDesdeListado(int NumeroFactura, int CodigoCliente, const QDate& Fecha, bool Provisional,
                                 bool TieneTicketBAI);

// The four roles of a Factura-e: Oficina Contable, Órgano Gestor, Unidad Tramitadora and
// Órgano Proponente, each a centre code and its name.
struct TCentrosFacturae {
    QString Codigo[4];
    QString Nombre[4];
};
// One centre fills all four roles; otherwise each role takes the one centre of that role, and
// a role with none or several stays empty.
TCentrosFacturae CentrosFacturae(TSqlConnection& Empresa, int CodigoCliente);

// A Factura-e e-mailed with the invoice's PDF (signed when the signing certificate applies to
// invoices). EnviadaEMail becomes "SI" only once the message has left.
struct TEnvioFacturae {
    int NumeroFactura = 0;
    QString ArchivoFacturae;
    // Replaceable steps (tests, other front ends): the PDF, the signature, the address prompt
    // and the sending (default: the user's e-mail configuration).
    std::function<bool(const TSeleccionListadoFacturas&, const QString& RutaPDF, QString& Error)> GenerarPDF;
    std::function<bool(const QString& Origen, const QString& Destino)> FirmarPDF;
    std::function<QString()> PedirDireccion;
    std::function<bool(const QString& Direccion, const QString& Asunto, const QString& Cuerpo,
                       const QString& Adjuntos, QString& Error)>
        Enviar;
};
bool EnviarFacturaeConPDF(TXOQDatabase* Empresa, TEnvioFacturae Envio, QString& Error);
