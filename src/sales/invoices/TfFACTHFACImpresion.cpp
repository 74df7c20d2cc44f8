// The invoice window's output buttons: print (through the invoice listing, preset with the
// invoice shown), e-mail (the invoice's PDF sent by the sales data module) and the send to the
// Zove Net platform.
#include "sales/invoices/TfFACTHFAC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/deliverynotes/EnvioZoveNetVentana.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/SeleccionFacturacion.h"
#include "sales/invoices/SeleccionListadoFacturas.h"

#include <QPushButton>

// Builds a selection for a single invoice from the values given, without reading the window's
// table. The lower and upper limits are equal: invoice 120 of customer 45 gives 120 to 120 and 45
// to 45, with the same date twice.
TSeleccionListadoFacturas TfFACTHFAC::SeleccionImpresion(int Numero, int Cliente, const QDate& Fecha, bool Provisional,
                                                         bool TieneTicketBAI)
{
    TSeleccionListadoFacturas s;
    s.DesdeFactura = s.HastaFactura = Numero;
    s.DesdeCliente = s.HastaCliente = Cliente;
    s.DesdeFecha = s.HastaFecha = Fecha;
    // Provisional is tested first, so a provisional invoice is listed from its own table names and
    // does not get the DUPLICADO mark, even when TieneTicketBAI is true.
    if (Provisional) {
        s.Opciones.Provisional = true;
        s.Opciones.TablaFactura = QStringLiteral("FACTURA2");
        s.Opciones.TablaLAlbaran = QStringLiteral("Memo");
    } else if (TieneTicketBAI) {
        // The original went to the tax authority with the invoice: what the window prints is a copy.
        s.Opciones.MarcaAgua = QStringLiteral("DUPLICADO");
    }
    return s;
}

// The buttons already exist in PanelNavegador; this method finds them by object name, takes them
// off the pending list and connects them. MostrarImpresion later decides which are enabled.
void TfFACTHFAC::CrearImpresion()
{
    // The callers use the result without testing it, so the panel must hold a button under each of
    // these names before this method runs. Renaming one there means renaming it here.
    const auto tomar = [this](const char* Nombre) {
        auto* b = PanelNavegador->findChild<QPushButton*>(QString::fromLatin1(Nombre));
        AccionesPendientes.removeAll(b);
        return b;
    };
    pbImprimir = tomar("pbImprimir");
    pbImprimir->setToolTip(QStringLiteral("Imprimir la factura actual"));
    // The lambda drops the checked flag of the clicked signal and calls the handler with its
    // default argument.
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    pbMailing_EnviarEMail = tomar("pbMailing_EnviarEMail");
    pbMailing_EnviarEMail->setToolTip(QStringLiteral("Enviar la factura actual por correo electrónico"));
    connect(pbMailing_EnviarEMail, &QPushButton::clicked, this, [this] { pbMailing_EnviarEMailClick(); });
    pbFacturaE = tomar("pbFacturaE");
    pbFacturaE->setToolTip(QStringLiteral("Generar la Factura-e de la factura actual"));
    connect(pbFacturaE, &QPushButton::clicked, this, [this] { pbFacturaEClick(); });
    pbExportar_EDI = tomar("pbExportar_EDI");
    pbExportar_EDI->setToolTip(QStringLiteral("Exportación de Mensajes EDI de Facturas"));
    connect(pbExportar_EDI, &QPushButton::clicked, this, [this] { pbExportar_EDIClick(); });
    pbEnviar_ZOVENET = tomar("pbEnviar_ZOVENET");
    pbEnviar_ZOVENET->setToolTip(QStringLiteral("Enviar la factura actual a la plataforma Zove Net"));
    connect(pbEnviar_ZOVENET, &QPushButton::clicked, this, [this] { pbEnviar_ZOVENETClick(); });
    pb_FTP = tomar("pb_FTP");
    pb_FTP->setToolTip(QStringLiteral("Consulta del Buzón FTP"));
    connect(pb_FTP, &QPushButton::clicked, this, [this] { pb_FTPClick(); });
}

// To be run again whenever the record or its provisional state changes, since the buttons keep
// their last state. Printing is open to provisional invoices too, because the listing can read
// them from their own tables.
void TfFACTHFAC::MostrarImpresion()
{
    const bool hayFactura = Table1->Active() && !Table1->IsEmpty();
    pbImprimir->setEnabled(hayFactura);
    // A provisional invoice is not sent anywhere.
    pbMailing_EnviarEMail->setEnabled(hayFactura && !m_provisional && m_facturacion);
    pbFacturaE->setEnabled(hayFactura && !m_provisional && m_facturacion);
    // The EDI and FTP windows are looked up by class name in the registry, so a program in which
    // they are not registered shows their buttons disabled.
    pbExportar_EDI->setEnabled(hayFactura && TRegistroClases::Instance().TieneVentana(QStringLiteral("TfODETEINV")));
    pb_FTP->setEnabled(hayFactura && TRegistroClases::Instance().TieneVentana(QStringLiteral("TfODETCFTP")));
    // Sending needs the platform's sender in the program.
    pbEnviar_ZOVENET->setEnabled(hayFactura && !m_provisional &&
                                 bool(TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet));
}

void TfFACTHFAC::pbExportar_EDIClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty() ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                               QStringLiteral("Exportación de Mensajes EDI de Facturas"))))
        return;
    // The window is made from its registered name, so this code does not depend on its header; a
    // null result ends the action quietly.
    TForm* ventana = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfODETEINV"), nullptr);
    if (!ventana)
        return;
    const int numero = Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsInteger();
    const QDate fecha = Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
    // The keys are property names of the target window, so they must match what it reads. For
    // invoice 120 both invoice limits are 120 and both date limits are its date.
    const QVariantMap preset{{QStringLiteral("CodigoCliente"), Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger()},
                             {QStringLiteral("DesdeFactura"), numero},
                             {QStringLiteral("HastaFactura"), numero},
                             {QStringLiteral("DesdeFecha"), fecha},
                             {QStringLiteral("HastaFecha"), fecha}};
    // The properties are set before the window is shown, so it appears with the preset in place.
    // The temporary UTF-8 text lives until the end of the statement, long enough for setProperty.
    for (auto it = preset.cbegin(); it != preset.cend(); ++it)
        ventana->setProperty(it.key().toUtf8().constData(), it.value());
    ventana->show();
}

void TfFACTHFAC::pb_FTPClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty() ||
        (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Consulta del Buzón FTP"))))
        return;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfODETCFTP"), nullptr);
    if (!ventana)
        return;
    // The mailbox is preset by customer alone; neither the invoice number nor its date is passed
    // on.
    ventana->setProperty("CodigoCliente", Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger());
    ventana->setProperty("PaginaActiva", QStringLiteral("PagINVOIC"));
    ventana->show();
}

void TfFACTHFAC::pbEnviar_ZOVENETClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty() || m_provisional)
        return;
    // The question, the document type and the number go to the shared sending routine, and nothing
    // of the invoice is changed here afterwards.
    EnviarDocumentoZoveNetConfirmado(
        QStringLiteral("¿Está seguro de enviar la factura actual a la plataforma ZOVE NET?"), QStringLiteral("Factura"),
        Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsInteger());
}

void TfFACTHFAC::pbImprimirClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty())
        return;
    // The customer and the date are passed beside the number because the listing applies all its
    // ranges together: a default range left in place could exclude the very invoice being printed.
    AbrirListadoFacturas(SeleccionImpresion(Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsInteger(),
                                            Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger(),
                                            Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date(),
                                            m_provisional, m_ajuste.TieneTicketBAI == QLatin1String("SI")));
}

void TfFACTHFAC::pbMailing_EnviarEMailClick(QObject*)
{
    if (!Table1->Active() || Table1->IsEmpty() || m_provisional || !m_facturacion)
        return;
    // Read once, so the e-mail and the UPDATE that follows concern the same invoice.
    const int numero = Table1->FieldByName(QStringLiteral("NumeroFactura"))->AsInteger();
    const TMDFacturacion::TResultadoEMail r =
        m_facturacion->EnviarFacturaPorEMail(numero, QStringLiteral("TipoDocumento=Factura E-Mail"));
    // Without a send the invoice is not marked as e-mailed. A reason is shown if there is one;
    // otherwise the action ends quietly.
    if (!r.Enviado) {
        if (!r.Motivo.isEmpty())
            MensajeAviso(r.Motivo);
        return;
    }
    const TSqlResult u = m_facturacion->Conexion().Execute(
        QStringLiteral("UPDATE FACTURA SET EnviadaEMail = ? WHERE NumeroFactura = ?"), {QStringLiteral("SI"), numero});
    // The e-mail has already gone at this point, so a failed mark is reported but does not stop
    // the refresh.
    if (!u.ok)
        MensajeAviso(u.error);
    // The UPDATE went through the connection and not through Table1, so the record must be read
    // again before RegistroMostrado works from it.
    Table1->Refresh();
    RegistroMostrado();
}
