#pragma once
// The batch e-mailing of customer documents (orders, quotes), without windows: the documents of
// a selection whose customer issues them the way the ticked boxes ask (one statement, the
// customers' instructions read with the documents), each handed to the sender in number order,
// every result counted and the failures kept with their reason.

#include "sales/engine/TMDFacturacion.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class TSqlConnection;

// Whether a customer's issue kind (its instruction "TipoEmisionPedido", "TipoEmisionOferta")
// is taken by the boxes: "Papel o Normal" takes no kind, "Normal", "Ambas" and any kind with
// "Papel"; "E-Mail" takes "E-Mail", "Ambas" and "Papel+E-Mail". The rule the bulk e-mails of
// documents share.
bool EmisionDocumentoTomada(const QString& TipoEmision, bool Normal, bool EMail);
// The invoices' two further kinds: "E-Mail ZNE" takes any kind that contains "E-Mail ZNE",
// "E-Mail Factura-e" any that contains "E-Mail Factura-e" (case counts, as everywhere here).
bool EmisionDocumentoTomada(const QString& TipoEmision, bool Normal, bool EMail, bool EMailZNE, bool EMailFacturae);

// Where a kind of document is read from: its table, its number and date columns (the table
// also has CodigoCliente, CodigoAgente and CodigoResponsableCuenta), the customer instruction
// that says how the customer wants it issued and the print-format type used when no e-mail
// format exists. Invoices also range their payment terms (CodigoFPago), never take a cancelled
// one (Situacion "Anulada") and, unless resent, skip those already e-mailed (EnviadaEMail "SI");
// an empty or NULL flag counts as not set.
struct TDocumentoEnvioEMail
{
    const char* Tabla;
    const char* Numero;
    const char* Fecha;
    const char* ClaveEmision;
    const char* FormatoImpreso;
    bool Factura = false;
};
inline constexpr TDocumentoEnvioEMail kPedidosEnvioEMail{"PEDIDO", "NumeroRegistro", "Fecha", "TipoEmisionPedido",
                                                         "Pedido Cliente"};
inline constexpr TDocumentoEnvioEMail kOfertasEnvioEMail{"OFERTA", "NumeroOferta", "FechaOferta",
                                                         "TipoEmisionOferta", "Oferta Cliente"};
inline constexpr TDocumentoEnvioEMail kFacturasEnvioEMail{"FACTURA", "NumeroFactura", "Fecha", "TipoEmisionFactura",
                                                          "Factura", true};
inline constexpr TDocumentoEnvioEMail kAlbaranesEnvioEMail{"ALBARAN", "NumeroAlbaran", "Fecha", "TipoEmisionAlbaran",
                                                           "Albaran"};

struct TSeleccionEnvioDocumentos
{
    qint64 DesdeNumero = 0, HastaNumero = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    qint64 DesdeResponsable = 0, HastaResponsable = 9999;
    // Invoices only.
    qint64 DesdeFPago = 0, HastaFPago = 9999;
    QDate DesdeFecha, HastaFecha;
    bool Normal = false, EMail = true;
    // Invoices only.
    bool EMailZNE = false, EMailFacturae = false, Reenviar = false;
};

struct TResultadoEnvioDocumentos
{
    qint64 Enviados = 0;
    // The documents not sent, each with the reason.
    QList<QPair<qint64, QString>> Fallidos;
};

// The documents to send, in number order (numbers ranged as numbers; a customer, agent or
// account manager range from 0 also takes the documents without one). False with Error.
bool DocumentosAEnviar(TSqlConnection& Conexion, const TDocumentoEnvioEMail& Documento,
                       const TSeleccionEnvioDocumentos& Seleccion, QList<qint64>& Documentos, QString& Error);
// Sends each document (Progreso first names it); a failure, or what the sender raises, is kept
// and the others go on.
TResultadoEnvioDocumentos
EnviarDocumentos(const QList<qint64>& Documentos,
                 const std::function<TMDFacturacion::TResultadoEMail(qint64 Numero)>& Enviar,
                 const std::function<void(qint64 Numero)>& Progreso = {});

// One invoice of a bulk e-mail: sent by Enviar, then marked e-mailed (EnviadaEMail "SI", bound)
// only when the message really left; a mark that fails makes the invoice count as not sent,
// with the reason.
TMDFacturacion::TResultadoEMail EnviarFacturaMarcada(TSqlConnection& Conexion, qint64 NumeroFactura,
                                                     const std::function<TMDFacturacion::TResultadoEMail()>& Enviar);
