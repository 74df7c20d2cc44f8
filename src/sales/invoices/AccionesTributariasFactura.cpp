// The invoice window's tax-authority actions: sending the invoice to TicketBAI or to the
// invoicing hub (SDH), its Zuzendu correction, the hub's correction of a rejected submission
// and its state query, and storing the TicketBAI file of an invoice issued by a third party.
// The window writes no tax state: the services record what the authority or the hub answered.
#include "sales/invoices/TfFACTHFAC.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/EventosAplicacion.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogosEstandar.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/AnulacionFactura.h"
#include "tax/ticketbai-records/OfficialSchemas.h"
#include "tax/ticketbai-records/XmlBinding.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QXmlStreamReader>

#include <exception>

namespace
{
// Any answer but "NO" goes on, as the tax actions have always asked.
bool ConfirmadoSalvoNO(const QString& Pregunta)
{
    QString respuesta;
    return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) != QLatin1String("NO");
}

// The button belongs to Padre, while Fila only places it. The object name is the text by which
// findChild can later look the button up, as CrearAccionesTributarias does with the navigator's
// buttons.
QPushButton* Boton(QWidget* Padre, QHBoxLayout* Fila, const char* Nombre, const QString& Texto)
{
    auto* b = new TButton(Padre, Texto);
    b->setObjectName(QString::fromLatin1(Nombre));
    Fila->addWidget(b);
    return b;
}

// The published TicketBAI invoice schemas a received file may follow.
const QStringList& EsquemasTicketBAI()
{
    // The list is built on the first call and shared afterwards. Its order matters to
    // ProblemaXMLAdjunto, which reports the reason given by the first schema that rejects the
    // file.
    static const QStringList e{QStringLiteral("ticketbai/ticketBaiV1-2.xsd"), QStringLiteral("ticketbai/ticketBaiV1-2-1.xsd"),
                               QStringLiteral("ticketbai/ticketbaiv1-2-2.xsd")};
    return e;
}

// The texts of the first elements of these local names in the document (empty when absent).
QMap<QString, QString> Elementos(const QByteArray& Xml, const QStringList& Rutas)
{
    // Walks the document once, keeping in camino the names of the elements open at that moment.
    // The names carry no namespace prefix, so the prefix a file uses makes no difference.
    // Malformed XML ends the loop early and leaves the values gathered so far.
    QMap<QString, QString> valores;
    QXmlStreamReader r(Xml);
    QStringList camino;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            camino << r.name().toString();
            // The root's name is dropped, so the paths asked for start below it: with Sujetos,
            // Emisor and NIF open under the root, ruta is "Sujetos/Emisor/NIF". For the root
            // itself ruta is empty.
            const QString ruta = camino.mid(1).join(QLatin1Char('/'));
            // The first element on a path wins; a later one on the same path is passed over and
            // does not replace the value.
            if (Rutas.contains(ruta) && !valores.contains(ruta)) {
                // Reading the text consumes the element's end.
                valores.insert(ruta, r.readElementText().trimmed());
                // The end of this element will not reach the branch below, so its name has to come
                // off here. Otherwise NumFactura, read after SerieFactura, would get the path
                // "Factura/CabeceraFactura/SerieFactura/NumFactura" and not be found.
                camino.removeLast();
            }
        } else if (r.isEndElement() && !camino.isEmpty()) {
            camino.removeLast();
        }
    }
    return valores;
}
// An invoice goes to a service (TicketBAI or the hub, by its state column) only while it is not
// cancelled and that service still has it "Pendiente"; otherwise the user is told why.
bool PendienteDeEnvio(const QVariantMap& Fila, const QString& ColumnaSituacion)
{
    // Cancellation is looked at first, so an invoice that was sent and then cancelled is reported
    // as cancelled, not as already sent.
    if (Fila.value(QStringLiteral("Situacion")).toString() == QLatin1String("Anulada")) {
        MensajeAviso(QStringLiteral("Esta factura está anulada"));
        return false;
    }
    // The state must be exactly "Pendiente". ColumnaSituacion chooses the service: SituacionTBAI
    // for TicketBAI, SituacionSDH for the hub, so being sent to one does not block the other.
    if (Fila.value(ColumnaSituacion).toString() != QLatin1String("Pendiente")) {
        MensajeAviso(QStringLiteral("Esta factura ya ha sido enviada"));
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building and availability

void TfFACTHFAC::CrearAccionesTributarias()
{
    // The navigator's placeholders become the real commands.
    const auto tomar = [this](const char* Nombre) {
        // PanelNavegador must already hold buttons with these names, since the pointers returned
        // are used straight away. Taking a button off AccionesPendientes marks it as having a real
        // command from now on.
        auto* b = PanelNavegador->findChild<QPushButton*>(QString::fromLatin1(Nombre));
        AccionesPendientes.removeAll(b);
        return b;
    };
    pbGenerar_FacturaRectificativa = tomar("pbGenerar_FacturaRectificativa");
    pbGenerar_FacturaRectificativa->setText(QStringLiteral("Generar Factura Rectificativa"));
    pbAnular_Factura = tomar("pbAnular_Factura");
    pbEnviar_Alta = tomar("pbEnviar_Alta");
    // This call just takes the button off the pending list. The member pbEnviar2_Zuzendu is not
    // assigned here, yet the table of actions below connects it, so it must be set before this
    // method runs.
    tomar("pbEnviar2_Zuzendu");

    auto* panelTBAI = new QWidget(TabTicketBAI);
    panelTBAI->setObjectName(QStringLiteral("PanelBotonesTicketBAI"));
    auto* filaTBAI = new QHBoxLayout(panelTBAI);
    // Adding the button to this row also makes panelTBAI its parent, which moves it out of the
    // navigator and into the tab.
    filaTBAI->addWidget(pbEnviar_Alta);
    // Zuzendu stays in the navigator, visible whichever tab is shown.
    pbDocumentacionElectronica2_AdjuntarXML =
        Boton(panelTBAI, filaTBAI, "pbDocumentacionElectronica2_AdjuntarXML", QStringLiteral("Adjuntar XML"));
    // The caption is chosen once, when the button is built; a later change of TieneBATUZ would not
    // alter it. The same setting disables pbEnviar_Alta in MostrarAccionesTributarias.
    pbAnular_FacturaTBAI = Boton(panelTBAI, filaTBAI, "pbAnular_FacturaTBAI",
                                 m_ajuste.TieneBATUZ == QLatin1String("SI") ? QStringLiteral("Anular")
                                                                            : QStringLiteral("Anular y Enviar"));
    // The cast is unchecked: the tab must already have a layout, and it must be a QFormLayout. The
    // same holds for TabSDH below.
    static_cast<QFormLayout*>(TabTicketBAI->layout())->addRow(panelTBAI);

    auto* panelSDH = new QWidget(TabSDH);
    panelSDH->setObjectName(QStringLiteral("PanelBotonesSDH"));
    auto* filaSDH = new QHBoxLayout(panelSDH);
    pbEnviar_AltaSDH = Boton(panelSDH, filaSDH, "pbEnviar_AltaSDH", QStringLiteral("Enviar a SDH"));
    pbEnviar2_Subsanar = Boton(panelSDH, filaSDH, "pbEnviar2_Subsanar", QStringLiteral("Subsanar"));
    pbRefrescar2_EstadoSDH =
        Boton(panelSDH, filaSDH, "pbRefrescar2_EstadoSDH", QStringLiteral("Actualizar el Estado en SDH"));
    pbAnular_FacturaSDH = Boton(panelSDH, filaSDH, "pbAnular_FacturaSDH", QStringLiteral("Anular y Enviar"));
    static_cast<QFormLayout*>(TabSDH->layout())->addRow(panelSDH);

    // The table copies the pointers as they are now, so it has to come after the creation of every
    // button in it. The three cancel buttons (TicketBAI, SDH and the general one) share one
    // handler, which receives the pressed button as its argument.
    const std::pair<QPushButton*, void (TfFACTHFAC::*)(QObject*)> acciones[] = {
        {pbEnviar_Alta, &TfFACTHFAC::pbEnviar_AltaClick},
        {pbEnviar2_Zuzendu, &TfFACTHFAC::pbEnviar2_ZuzenduClick},
        {pbDocumentacionElectronica2_AdjuntarXML, &TfFACTHFAC::pbDocumentacionElectronica2_AdjuntarXMLClick},
        {pbAnular_FacturaTBAI, &TfFACTHFAC::pbAnular_FacturaClick},
        {pbEnviar_AltaSDH, &TfFACTHFAC::pbEnviar_AltaSDHClick},
        {pbEnviar2_Subsanar, &TfFACTHFAC::pbEnviar2_SubsanarClick},
        {pbRefrescar2_EstadoSDH, &TfFACTHFAC::pbRefrescar2_EstadoSDHClick},
        {pbAnular_FacturaSDH, &TfFACTHFAC::pbAnular_FacturaClick},
        {pbAnular_Factura, &TfFACTHFAC::pbAnular_FacturaClick},
        {pbGenerar_FacturaRectificativa, &TfFACTHFAC::pbGenerar_FacturaRectificativaClick}};
    // The button and the method are captured by value under new names, because the table is local
    // and gone by the time of a click, and C++17 does not let a lambda capture structured bindings
    // directly. Using the window as context ends the connection when the window is destroyed.
    for (const auto& [boton, accion] : acciones)
        connect(boton, &QPushButton::clicked, this, [this, b = boton, a = accion] { (this->*a)(b); });

    auto* menu = new TPopupMenu(this);
    GenerarRectificativaNegativa1 = new TMenuItem(menu, QStringLiteral("Generar Factura Rectificativa Negativa (Abono)"));
    GenerarRectificativaNegativa1->setObjectName(QStringLiteral("GenerarRectificativaNegativa1"));
    GenerarRectificativaPositiva1 = new TMenuItem(menu, QStringLiteral("Generar Factura Rectificativa Positiva"));
    GenerarRectificativaPositiva1->setObjectName(QStringLiteral("GenerarRectificativaPositiva1"));
    // Both items lead to the same handler as the button itself. The item passed as Sender is what
    // can tell a negative correction from a positive one.
    for (TMenuItem* item : {GenerarRectificativaNegativa1, GenerarRectificativaPositiva1}) {
        menu->Items()->Add(item);
        item->OnClick = [this](QObject* Sender) { pbGenerar_FacturaRectificativaClick(Sender); };
    }
    menu->AsignarA(pbGenerar_FacturaRectificativa);
    pbGenerar_FacturaRectificativa->setVisible(!TMDFacturacion::EsEdicionObras());

    // An empty string means that the dialog was cancelled, and
    // pbDocumentacionElectronica2_AdjuntarXMLClick then stops without a message. Being held in a
    // member, the choice of file can be replaced without touching that handler.
    ElegirArchivoXML = [this] {
        TOpenDialog dialogo(this);
        dialogo.Filter = QStringLiteral("TicketBAI (*.xml)|*.xml");
        return dialogo.Execute() ? dialogo.FileName : QString();
    };
    ElegirSerieRectificativa = [] {
        return BuscarRegistroConFiltro(QStringLiteral("SERIE"), 0, TFuncionSerie(TFuncionSerie::FacturasRectificativas).FiltroSerie(),
                                       QStringLiteral("Simplificada,Titulo=Seleccione la serie de facturas rectificativas"));
    };
    // This has to stay last, since it uses the buttons and menu items created above.
    MostrarAccionesTributarias();
}

void TfFACTHFAC::MostrarAccionesTributarias()
{
    const QVariantMap f = ValoresFila();
    // hay asks for a row to act on in a window that may write; normal further asks for a final
    // invoice. A provisional invoice therefore has every action here disabled. With no row, f may
    // hold nothing useful, but normal is then false and settles each condition that reads it.
    const bool hay = Table1->Active() && !Table1->IsEmpty() && !m_soloLectura;
    const bool normal = hay && !m_provisional;
    // With TieneBATUZ "SI" the invoice is not sent singly from here, so the button is disabled
    // even while the invoice is pending.
    pbEnviar_Alta->setEnabled(normal && m_ajuste.TieneBATUZ != QLatin1String("SI"));
    pbEnviar2_Zuzendu->setEnabled(normal);
    // Attaching a file is meant for invoices issued by a third party. The click handler repeats
    // this condition, so both places must change together.
    pbDocumentacionElectronica2_AdjuntarXML->setEnabled(normal &&
                                                         f.value(QStringLiteral("EsFacturaTerceros")).toString() ==
                                                             QLatin1String("SI"));
    pbAnular_FacturaTBAI->setEnabled(normal);
    for (QPushButton* b : {pbEnviar_AltaSDH, pbEnviar2_Subsanar, pbRefrescar2_EstadoSDH, pbAnular_FacturaSDH})
        b->setEnabled(normal);
    // With TicketBAI in use the general cancel button is hidden, and the one in the TicketBAI tab,
    // which runs the same handler, remains.
    pbAnular_Factura->setVisible(!m_provisional && m_ajuste.TieneTicketBAI != QLatin1String("SI"));
    pbAnular_Factura->setEnabled(normal);
    // An invoice that names the one it corrects is itself a correction, and no further correction
    // is offered from it. A field holding nothing but spaces counts as empty.
    const bool rectificativa = !f.value(QStringLiteral("NumeroFacturaRectificada")).toString().trimmed().isEmpty();
    pbGenerar_FacturaRectificativa->setEnabled(normal && !rectificativa);
    GenerarRectificativaNegativa1->SetEnabled(normal && !rectificativa);
    GenerarRectificativaPositiva1->SetEnabled(normal && !rectificativa);
}

// ---------------------------------------------------------------------------------------------
// Shared steps

bool TfFACTHFAC::PuedeActuar() const
{
    // The handlers in this file ask this again on each click because the buttons' enabled state
    // does not take Estado() into account: a record being edited or inserted would otherwise be
    // sent with values not yet saved.
    return Table1->Active() && !Table1->IsEmpty() && !m_soloLectura && Estado() == TEstadoMaestro::Consulta;
}

bool TfFACTHFAC::SinTransaccionAbierta()
{
    // True lets the action go on. Without the main form there is nothing to ask, so the answer is
    // true. The handlers that send ask this before contacting a service; the state query and the
    // attaching of a file do not.
    return !fGENEINIC || CheckHayTransaccionActivaNOK(*fGENEINIC);
}

std::shared_ptr<TServiciosTributariosVentas> TfFACTHFAC::Tributarios() const
{
    // A service set on the invoicing module takes precedence over the program's own, which allows
    // it to be substituted. Callers keep the shared pointer in a local variable, so the service
    // outlives the call and the messages that follow.
    return m_facturacion->ServiciosTributarios ? m_facturacion->ServiciosTributarios
                                               : ServiciosTributariosVentasPrograma();
}

void TfFACTHFAC::EnviarTicketBAIFactura()
{
    // In Bizkaia the invoices reach the authority through the Batuz books.
    if (m_ajuste.OrganismoTributario.contains(QLatin1String("Bizkaia")))
        return;
    // The action follows the state of the row as loaded: "Anular" when it is already cancelled,
    // "Enviar" otherwise. From pbEnviar_AltaClick it is "Enviar", because PendienteDeEnvio has
    // turned cancelled invoices away. A caller that has just cancelled the invoice needs the row
    // reloaded first.
    const QVariantMap f = ValoresFila();
    const int numero = f.value(kNumeroFactura).toInt();
    const QString accion = f.value(QStringLiteral("Situacion")).toString() == QLatin1String("Anulada")
                               ? QStringLiteral("Anular")
                               : QStringLiteral("Enviar");
    const auto servicios = Tributarios();
    // In an "Async" mode this stays empty unless the call throws, so neither message below
    // appears: the outcome is not known yet.
    QString resultado;
    {
        // The inner block ends the wait cursor before any message is shown to the user.
        TCursorEspera espera;
        try {
            if (m_facturacion->ModalidadFacturacion().contains(QLatin1String("Async")))
                servicios->EnviarTicketBAI_Async(numero, accion);
            else
                resultado = servicios->EnviarTicketBAI(numero, accion);
        } catch (const std::exception& e) {
            // An exception takes the form of a failed answer, so both kinds of failure follow one
            // path: "timeout" becomes "Error: timeout", which is shown by the service and then
            // matched by the "Error:" test below.
            resultado = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        }
    }
    if (!resultado.isEmpty())
        servicios->MostrarMsgEnviarTicketBAI(resultado);
    if (resultado.startsWith(QLatin1String("Error:")))
        MensajeAviso(QStringLiteral("¡No se ha completado el envío de la factura ") + QString::number(numero) +
                     QStringLiteral(" al servicio de Ticket BAI! Queda pendiente de envío."));
}

void TfFACTHFAC::EnviarSDHFactura()
{
    // Works as EnviarTicketBAIFactura does, with the action taken from the row's state and
    // exceptions turned into "Error: " texts, but with no exception for Bizkaia and no
    // asynchronous branch.
    const QVariantMap f = ValoresFila();
    const int numero = f.value(kNumeroFactura).toInt();
    const QString accion = f.value(QStringLiteral("Situacion")).toString() == QLatin1String("Anulada")
                               ? QStringLiteral("Anular")
                               : QStringLiteral("Enviar");
    const auto servicios = Tributarios();
    QString resultado;
    {
        TCursorEspera espera;
        try {
            resultado = servicios->EnviarSDH(numero, accion, QString());
        } catch (const std::exception& e) {
            resultado = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        }
    }
    if (!resultado.isEmpty())
        servicios->MostrarMsgEnviarSDH(resultado);
    // A failed sending gets a second message, because the service's own text need not say that the
    // invoice is still pending.
    if (resultado.startsWith(QLatin1String("Error:")))
        MensajeAviso(QStringLiteral("¡No se ha completado el envío de la factura ") + QString::number(numero) +
                     QStringLiteral(" al servicio de SDH! Queda pendiente de envío."));
}

// ---------------------------------------------------------------------------------------------
// Tab "Ticket BAI"

void TfFACTHFAC::pbEnviar_AltaClick(QObject*)
{
    // The conditions run before the question, so the user is not asked to confirm something that
    // would then be refused.
    if (!PuedeActuar() || m_provisional || !SinTransaccionAbierta())
        return;
    const QVariantMap f = ValoresFila();
    // The signature is looked at before the sending state: an unsigned invoice gets this message
    // even if its SituacionTBAI is "Pendiente".
    if (f.value(QStringLiteral("FirmaFactura")).toString().isEmpty()) {
        MensajeAviso(QStringLiteral("La factura actual no está firmada para el servicio de Ticket BAI"));
        return;
    }
    if (!PendienteDeEnvio(f, QStringLiteral("SituacionTBAI")))
        return;
    if (!ConfirmadoSalvoNO(QStringLiteral("¿Está seguro que desea enviar la factura actual al servicio de Ticket BAI?")))
        return;
    EnviarTicketBAIFactura();
    // The service records the new state in the database, not in this window. The row is read again
    // so that the buttons and later checks work with that state, also after a failed sending.
    Table1->Refresh();
    RegistroMostrado();
}

void TfFACTHFAC::pbEnviar2_ZuzenduClick(QObject*)
{
    if (!PuedeActuar() || m_provisional || !SinTransaccionAbierta())
        return;
    if (!ConfirmadoSalvoNO(QStringLiteral("¿Está seguro que desea enviar la factura actual al servicio de ZUZENDU?")))
        return;
    // There is no PendienteDeEnvio here: a correction may concern an invoice already sent. Both
    // states go to the service, which receives what it needs to tell the cases apart.
    const QVariantMap f = ValoresFila();
    const auto servicios = Tributarios();
    QString resultado;
    {
        TCursorEspera espera;
        try {
            resultado = servicios->EnviarZUZENDU(
                f.value(kNumeroFactura).toInt(), f.value(QStringLiteral("Situacion")).toString(),
                f.value(QStringLiteral("SituacionTBAI")).toString());
        } catch (const std::exception& e) {
            resultado = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        }
    }
    if (!resultado.isEmpty())
        servicios->MostrarMsgEnviarTicketBAI(resultado);
    Table1->Refresh();
    RegistroMostrado();
}

QString TfFACTHFAC::ProblemaXMLAdjunto(const QString& Archivo)
{
    // Returns an empty text when the file may be attached, otherwise the message for the user. The
    // checks go from cheap to specific: size, reading, well-formed XML, schema, issuer and number,
    // so the later ones can rely on the earlier.
    QFile archivo(Archivo);
    // Checked before opening, so that a huge file is not loaded. A missing file has size 0, passes
    // this test and is reported by the failed open below.
    if (archivo.size() > kMaximoXMLAdjunto)
        return QStringLiteral("¡El archivo es demasiado grande para ser un archivo de Ticket BAI!");
    if (!archivo.open(QIODevice::ReadOnly))
        return QStringLiteral("¡No se puede leer el archivo ") + QFileInfo(Archivo).fileName() + QStringLiteral("!");
    // One byte beyond the limit is requested so that a file larger than its reported size is
    // noticed: reading exactly the limit could not tell a full file from a truncated one.
    const QByteArray xml = archivo.read(kMaximoXMLAdjunto + 1);
    if (xml.size() > kMaximoXMLAdjunto)
        return QStringLiteral("¡El archivo es demasiado grande para ser un archivo de Ticket BAI!");
    try {
        xmlbind::ParseXml(xml, QFileInfo(Archivo).fileName());
    } catch (const std::exception&) {
        return QStringLiteral("¡El archivo no es un documento XML correcto!");
    }
    QString motivo;
    bool valido = false;
    // An empty answer from Validate means that the file follows that schema, and one match is
    // enough. motivo keeps the first rejection, even when another schema accepts: a file refused
    // by the first and accepted by the second leaves valido true and motivo unused.
    for (const QString& esquema : EsquemasTicketBAI()) {
        const QString r = officialschemas::Validate(xml, esquema);
        valido = valido || r.isEmpty();
        if (motivo.isEmpty())
            motivo = r;
    }
    if (!valido)
        return QStringLiteral("¡El archivo no es un archivo de Ticket BAI válido! Motivo: ") + motivo.left(500);
    const QVariantMap f = ValoresFila();
    const int numero = f.value(kNumeroFactura).toInt();
    const auto datos = Elementos(xml, {QStringLiteral("Sujetos/Emisor/NIF"), QStringLiteral("Factura/CabeceraFactura/SerieFactura"),
                                       QStringLiteral("Factura/CabeceraFactura/NumFactura")});
    // The issuer is the company whose books hold the invoice, as the signed records name it.
    const QString cif = TAnulacionFactura::ContabilidadEnOtraBase(f) && ModuloDatos
                            ? ValorClave(QStringLiteral("CIF"), ModuloDatos->GetDatosEmpresaContable(numero))
                            : Parametro(QStringLiteral("CIF"));
    // Upper and lower case are not distinguished, and surrounding spaces are removed on both sides
    // (Elementos trims its values).
    if (datos.value(QStringLiteral("Sujetos/Emisor/NIF")).compare(cif.trimmed(), Qt::CaseInsensitive) != 0)
        return QStringLiteral("¡El emisor del archivo no es la empresa de la factura!");
    // An invoice issued by a third party carries its number as NumeroFacturaAuxiliar.
    const QString auxiliar = f.value(QStringLiteral("NumeroFacturaAuxiliar")).toString().trimmed();
    const QString esperado = auxiliar.isEmpty() ? QString::number(numero) : auxiliar;
    const QString num = datos.value(QStringLiteral("Factura/CabeceraFactura/NumFactura"));
    // The number may match alone or with its series in front, joined without a separator. With
    // series "A" and number "15", both "15" and "A15" are accepted as esperado, but "A-15" is not.
    // A file without a series leaves just the number to compare.
    if (num != esperado && datos.value(QStringLiteral("Factura/CabeceraFactura/SerieFactura")) + num != esperado)
        return QStringLiteral("¡El número de factura del archivo no es el de la factura ") + esperado + QStringLiteral("!");
    return {};
}

void TfFACTHFAC::pbDocumentacionElectronica2_AdjuntarXMLClick(QObject*)
{
    // ModuloDatos is required here because it stores the file at the end.
    if (!PuedeActuar() || m_provisional || !ModuloDatos ||
        ValoresFila().value(QStringLiteral("EsFacturaTerceros")).toString() != QLatin1String("SI"))
        return;
    const QString archivo = ElegirArchivoXML();
    if (archivo.isEmpty())
        return;
    const QString problema = ProblemaXMLAdjunto(archivo);
    if (!problema.isEmpty()) {
        MensajeAviso(problema);
        return;
    }
    // The invoice number is both the key of the stored file and part of its name: invoice 1234
    // gives "TBAI_1234". Success is silent and the row is not reloaded, as no column of it is
    // changed here.
    const QString numero = ValoresFila().value(kNumeroFactura).toString();
    if (!ModuloDatos->SetArchivoEnBLOBTAB(QStringLiteral("FACTURA"), numero, QStringLiteral("TBAI"), QStringLiteral("XML"),
                                          archivo, QStringLiteral("TBAI_") + numero))
        MensajeAviso(QStringLiteral("¡No se ha podido guardar el archivo de la factura ") + numero + QStringLiteral("!"));
}

// ---------------------------------------------------------------------------------------------
// Tab "SDH"

void TfFACTHFAC::pbEnviar_AltaSDHClick(QObject*)
{
    if (!PuedeActuar() || m_provisional || !SinTransaccionAbierta())
        return;
    const QVariantMap f = ValoresFila();
    // Unlike the TicketBAI sending, no signature is required; the hub's own state column decides.
    if (!PendienteDeEnvio(f, QStringLiteral("SituacionSDH")))
        return;
    if (!ConfirmadoSalvoNO(QStringLiteral("¿Está seguro que desea enviar la factura actual al servicio de SDH?")))
        return;
    EnviarSDHFactura();
    Table1->Refresh();
    RegistroMostrado();
}

void TfFACTHFAC::pbEnviar2_SubsanarClick(QObject*)
{
    if (!PuedeActuar() || m_provisional || !SinTransaccionAbierta())
        return;
    if (!ConfirmadoSalvoNO(
            QStringLiteral("¿Está seguro que desea enviar la factura actual al servicio de Subsanación de Errores?")))
        return;
    const auto servicios = Tributarios();
    // Both conditions must hold: the hub is in use and the series is one the service counts as
    // chained. Otherwise the handler ends without a message.
    if (m_ajuste.TieneSDH != QLatin1String("SI") || !servicios->EsSerieFacturaEncadenada(FuncionSerie))
        return;
    QString resultado;
    {
        TCursorEspera espera;
        // The action is fixed as "Subsanar", whatever the invoice's state, and a failure is shown
        // through the hub's message without the "pending" warning of EnviarSDHFactura.
        try {
            resultado = servicios->EnviarSDH(ValoresFila().value(kNumeroFactura).toInt(),
                                             QStringLiteral("Subsanar"), QString());
        } catch (const std::exception& e) {
            resultado = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        }
    }
    if (!resultado.isEmpty())
        servicios->MostrarMsgEnviarSDH(resultado);
    Table1->Refresh();
    RegistroMostrado();
}

void TfFACTHFAC::pbRefrescar2_EstadoSDHClick(QObject*)
{
    // Being a query, it asks for no confirmation and does not look for an open transaction.
    if (!PuedeActuar() || m_provisional)
        return;
    const auto servicios = Tributarios();
    if (m_ajuste.TieneSDH != QLatin1String("SI") || !servicios->EsSerieFacturaEncadenada(FuncionSerie))
        return;
    {
        TCursorEspera espera;
        try {
            servicios->EnviarSDH(ValoresFila().value(kNumeroFactura).toInt(),
                                 QStringLiteral("ConsultarConMsg"), QString());
        } catch (const std::exception&) {
            // The query shows its own messages; the state shown stays the recorded one.
        }
    }
    // The row is read again even if the query failed, so the window shows whatever state is
    // recorded by then.
    Table1->Refresh();
    RegistroMostrado();
}
