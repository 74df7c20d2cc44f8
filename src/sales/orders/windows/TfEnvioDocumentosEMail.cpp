/*
 * Lets the user pick customer documents by ranges and issue kinds and sends them by e-mail. The
 * constructor builds the boxes; Preparar must follow it, because it brings the connection without
 * which Enviar returns at once, and it may start the run itself. Listar calls Enviar directly or,
 * when unattended, with the messages collected for the log. Enviar turns the boxes into a
 * selection, has the engine find and send the documents through the derived window's
 * EnviarDocumento, and hands the outcome to Resumen.
 */
#include "sales/orders/windows/TfEnvioDocumentosEMail.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEnvioEMail, "tarvelo.envio.email")

TfEnvioDocumentosEMail::TfEnvioDocumentosEMail(QWidget* parent, const QString& Nombre, const QString& Titulo,
                                               const TDocumentoEnvioEMail& Documento,
                                               const TTextosEnvioEMail& Textos)
    : TfListadoSeleccion(parent, Nombre, Titulo), m_documento(Documento), m_textos(Textos)
{
    CrearFormatoImpreso();
    // The date range starts as the whole current year: in 2024 it runs from 01/01/2024 to
    // 31/12/2024.
    const int anio = Reloj::Hoy().year();
    const TCamposRango rango = Rango();
    // The box names follow the document: "Pedido" gives "DesdePedido" and "HastaPedido". The byte
    // arrays are named variables so that the pointers from constData() stay valid during the calls
    // below.
    const QByteArray desde = ("Desde" + Textos.Documento).toLatin1(), hasta = ("Hasta" + Textos.Documento).toLatin1();
    rango(DesdeNumero, desde.constData(), QStringLiteral("Desde ") + Rotulo(), QStringLiteral("0"), 9);
    rango(HastaNumero, hasta.constData(), QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), QDate(anio, 1, 1).toString("dd/MM/yyyy"), 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), QDate(anio, 12, 31).toString("dd/MM/yyyy"), 10);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 9);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 9);
    // For other documents these boxes are not created and their pointers stay null, so code that
    // uses them has to test the pointer or Factura first.
    if (Documento.Factura) {
        rango(DesdeFPago, "DesdeFPago", QStringLiteral("Desde F.Pago"), QStringLiteral("0"), 9);
        rango(HastaFPago, "HastaFPago", QStringLiteral("Hasta"), QStringLiteral("9999"), 9);
    }
    rango(DesdeResponsableCuenta, "DesdeResponsableCuenta", QStringLiteral("Desde Responsable"), QStringLiteral("0"), 9);
    rango(HastaResponsableCuenta, "HastaResponsableCuenta", QStringLiteral("Hasta"), QStringLiteral("9999"), 9);
    Opcion(EmisionNormal, "EmisionNormal",
           QStringLiteral("Emitir %1 de clientes de Papel o Normal").arg(Textos.Plural), false);
    Opcion(EmisionEMail, "EmisionEMail", QStringLiteral("Emitir %1 de clientes de E-Mail").arg(Textos.Plural), true);
    if (Documento.Factura) {
        Opcion(EmisionEMailZNE, "EmisionEMailZNE",
               QStringLiteral("Emitir %1 de clientes de E-Mail ZNE").arg(Textos.Plural), false);
        Opcion(EmisionEMailFacturae, "EmisionEMailFacturae",
               QStringLiteral("Emitir %1 de clientes de E-Mail Factura-e").arg(Textos.Plural), false);
        Opcion(ReenviarFacturas, "ReenviarFacturas", QStringLiteral("Reenviar Facturas"), false);
    }
}

QString TfEnvioDocumentosEMail::Rotulo() const
{
    // Only the labels and messages use this name; component names, format lookups and the send
    // options keep Documento.
    return m_textos.Rotulo.isEmpty() ? m_textos.Documento : m_textos.Rotulo;
}

TfEnvioDocumentosEMail::~TfEnvioDocumentosEMail() = default;

void TfEnvioDocumentosEMail::Preparar(TSqlConnection* Conexion, bool ImpresionDirecta)
{
    m_conexion = Conexion;
    // The e-mail format, else the printed document's.
    if (m_conexion) {
        // For "Pedido" the first lookup is "Pedido E-Mail". The printed document's formats are
        // loaded only when that one leaves no format code.
        CargarFormatos(m_conexion, m_textos.Documento + QStringLiteral(" E-Mail"));
        if (CodigosFormato().isEmpty())
            CargarFormatos(m_conexion, QString::fromLatin1(m_documento.FormatoImpreso));
    }
    Completar(true);
    VisualizacionPrevia->hide();
    pbListar->setText(QStringLiteral("&Enviar"));
    pbListar->setToolTip(QStringLiteral("Enviar los ") + m_textos.Plural);
    // The global flag is copied because Listar and AlCerrar need to know how this window was
    // opened, whatever happens to the flag later.
    m_automatica = EjecucionAutomatica;
    // This comes last because the run it asks for needs the connection, the formats and
    // m_automatica already set.
    if (ImpresionDirecta || m_automatica)
        ListarAlAbrir();
}

void TfEnvioDocumentosEMail::AlCerrar()
{
    // The flag is the caller's for this one window.
    if (m_automatica)
        EjecucionAutomatica = false;
}

// Checks the numbers, then the dates, then the issue kinds. The issue kinds are checked even when
// a range is wrong, so both problems can be reported in one attempt; the base window's own check
// runs only when both parts are right.
bool TfEnvioDocumentosEMail::DatosCorrectos()
{
    QList<std::pair<TEdit*, QString>> numeros = {
        {DesdeNumero, QStringLiteral("Desde ") + Rotulo()},
        {HastaNumero, QStringLiteral("Hasta ") + Rotulo()},
        {DesdeCliente, QStringLiteral("Desde Cliente")},
        {HastaCliente, QStringLiteral("Hasta Cliente")},
        {DesdeAgente, QStringLiteral("Desde Agente")},
        {HastaAgente, QStringLiteral("Hasta Agente")},
        {DesdeResponsableCuenta, QStringLiteral("Desde Responsable de Cuenta")},
        {HastaResponsableCuenta, QStringLiteral("Hasta Responsable de Cuenta")}};
    // The payment-terms boxes exist only for invoices, so the pointer tells whether to check them.
    if (DesdeFPago)
        numeros << std::pair<TEdit*, QString>{DesdeFPago, QStringLiteral("Desde Forma Pago")}
                << std::pair<TEdit*, QString>{HastaFPago, QStringLiteral("Hasta Forma Pago")};
    bool rangos = true;
    // The first box that fails ends the loop, and the date checks are then skipped as well.
    for (const auto& [edit, titulo] : numeros)
        if (!EsEnteroValido(edit->Text(), titulo)) {
            rangos = false;
            break;
        }
    rangos = rangos && EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha")) &&
             EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha"));
    // A box that was not created counts as not ticked, so the same test serves invoices and other
    // documents.
    const auto marcada = [](const TCheckBox* c) { return c && c->Checked(); };
    bool emision = true;
    if (!marcada(EmisionNormal) && !marcada(EmisionEMail) && !marcada(EmisionEMailZNE) &&
        !marcada(EmisionEMailFacturae)) {
        MensajeAviso(QStringLiteral("¡Debe especificar algún Tipo de Emisión!"));
        emision = false;
    }
    return rangos && emision && TfListadoSeleccion::DatosCorrectos();
}

// Copies the boxes into the engine's selection. For documents other than invoices the
// payment-terms range and the extra kinds keep the defaults of the structure.
TSeleccionEnvioDocumentos TfEnvioDocumentosEMail::Seleccion() const
{
    // The number is read as an int and widened afterwards; the widest default limit, 999999999,
    // fits in an int.
    const auto entero = [](TEdit* e) {
        int n = 0;
        rutinas::LeerEntero(e->Text(), n);
        return qint64(n);
    };
    TSeleccionEnvioDocumentos s;
    s.DesdeNumero = entero(DesdeNumero);
    s.HastaNumero = entero(HastaNumero);
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeAgente = entero(DesdeAgente);
    s.HastaAgente = entero(HastaAgente);
    s.DesdeResponsable = entero(DesdeResponsableCuenta);
    s.HastaResponsable = entero(HastaResponsableCuenta);
    rutinas::LeerFecha(DesdeFecha->Text(), s.DesdeFecha);
    rutinas::LeerFecha(HastaFecha->Text(), s.HastaFecha);
    s.Normal = EmisionNormal->Checked();
    s.EMail = EmisionEMail->Checked();
    if (m_documento.Factura) {
        s.DesdeFPago = entero(DesdeFPago);
        s.HastaFPago = entero(HastaFPago);
        s.EMailZNE = EmisionEMailZNE->Checked();
        s.EMailFacturae = EmisionEMailFacturae->Checked();
        s.Reenviar = ReenviarFacturas->Checked();
    }
    return s;
}

void TfEnvioDocumentosEMail::Estado(const QString& Texto)
{
    if (StatusBar1) {
        // The run keeps the program busy between documents, so the text is painted at once instead
        // of waiting for the next paint event.
        StatusBar1->SetSimpleText(Texto);
        StatusBar1->repaint();
    }
    // The user sees the progress; "Enviar" and closing stay refused while the run goes on.
    QApplication::processEvents();
}

void TfEnvioDocumentosEMail::Listar()
{
    if (!m_automatica) {
        Enviar();
        return;
    }
    // Unattended: what the run and the services would show is collected and logged instead.
    TMensajeria& m = TMensajeria::Instance();
    // The previous level is kept so that messages outside this run appear as they did before it.
    const QString grado = m.GradoSilencioProceso;
    m.SetGradoSilencioProceso(QStringLiteral("Silenciosa"));
    try {
        Enviar();
    } catch (const std::exception& e) {
        // The exception joins the collected text, so it is logged with the rest and the message
        // level below is still restored.
        m.MensajeProceso += QStringLiteral("\r\n") + QString::fromUtf8(e.what());
    }
    // The text is copied before the shared collector is cleared, so that the next process does not
    // inherit these messages.
    const QString recogido = m.MensajeProceso.trimmed();
    m.GradoSilencioProceso = grado;
    m.MensajeProceso.clear();
    // Each line becomes its own log entry headed by the window title: a summary with one failed
    // document gives two entries.
    for (const QString& linea : recogido.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        qCWarning(lcEnvioEMail).noquote() << windowTitle() + QStringLiteral(": ") + linea;
}

void TfEnvioDocumentosEMail::Enviar()
{
    if (!m_conexion)
        return;
    QList<qint64> documentos;
    QString error;
    // The whole list of numbers is read before the first document is sent. A failed query sends
    // nothing and ends with a warning.
    if (!DocumentosAEnviar(*m_conexion, m_documento, Seleccion(), documentos, error)) {
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!. Motivo: ") + error);
        return;
    }
    QString plural = m_textos.Plural;
    // Plural must not be empty, because its first letter is raised in place: "pedidos" becomes
    // "Pedidos".
    plural[0] = plural[0].toUpper();
    Estado(QStringLiteral("Enviando ") + plural + QStringLiteral("..."));
    // With the document "Pedido" the type sent is "Pedido E-Mail", even when the format chosen is
    // the printed document's. The same options serve every document of the run.
    const QString opciones = QStringLiteral("CodigoImpreso=") + FormatoElegido() + QStringLiteral(",TipoDocumento=") +
                             m_textos.Documento + QStringLiteral(" E-Mail,SinDialogo,Masivo");
    // The first function sends one document through the derived window; the second names a
    // document in the status bar.
    const TResultadoEnvioDocumentos r = EnviarDocumentos(
        documentos, [this, &opciones](qint64 Numero) { return EnviarDocumento(Numero, opciones); },
        [this](qint64 Numero) {
            Estado(QStringLiteral("Enviando ") + m_textos.Documento + QStringLiteral(" N.") + QString::number(Numero));
        });
    Estado({});
    Resumen(r);
}

// Builds one text for the whole run: the count of documents sent, then a line for each failure
// with its number and reason.
void TfEnvioDocumentosEMail::Resumen(const TResultadoEnvioDocumentos& r)
{
    QString resumen = m_textos.Enviados + QStringLiteral(": %1").arg(r.Enviados);
    // An empty reason would leave a blank at the end of the line, which trimmed() removes.
    for (const auto& [numero, motivo] : r.Fallidos)
        resumen += QStringLiteral("\r\n") + QStringLiteral("¡Se ha producido un error al intentar enviar %1 %2! %3")
                                                   .arg(m_textos.Articulo)
                                                   .arg(numero)
                                                   .arg(motivo)
                                                   .trimmed();
    // One failure is enough to turn the closing message into a warning, even when other documents
    // were sent.
    if (r.Fallidos.isEmpty())
        MensajeInformacion(resumen);
    else
        MensajeAviso(resumen);
}
