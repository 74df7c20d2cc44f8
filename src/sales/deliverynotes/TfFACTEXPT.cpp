/*
 * Shows the transport data of one delivery note in a dialog and lets the user send, delete or
 * print its shipment with the carrier. The constructor only builds the widgets; the note number
 * has to be set and InizializaDatos called before the fields mean anything. InizializaDatos
 * fetches a state from m_expedicion, and that state decides which buttons work and which fields
 * can be edited. Sending first stores pending edits, then calls m_expedicion, and both sending and
 * deleting read everything again to show the new state. The three type edits and the configuration
 * text hold the same values and are kept equal whenever one of them loses the focus.
 */
#include "sales/deliverynotes/TfFACTEXPT.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/deliverynotes/TfFACTLEEN.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// Calls a function when a widget loses the focus.
class TAlSalir : public QObject
{
public:
    // Becomes a child of the watched widget, so it is destroyed with it and callers need not keep
    // the pointer.
    TAlSalir(QWidget* Control, std::function<void()> Accion) : QObject(Control), m_accion(std::move(Accion))
    {
        Control->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The focus also leaves when a menu opens or another window is activated, so the action
        // may run many times during one edit and must tolerate that.
        if (e->type() == QEvent::FocusOut)
            m_accion();
        // False lets the event go on to the widget, which still needs it for its own focus
        // handling.
        return false;
    }

private:
    std::function<void()> m_accion;
};
} // namespace

// Parts used later are found through m_campos or by object name, so renaming a field here also
// affects InizializaDatos and Mostrado.
TfFACTEXPT::TfFACTEXPT(TXOQDatabase* Database, TMDFacturacion& Facturacion, QWidget* parent,
                       std::shared_ptr<TServiciosTransportista> Servicios)
    : QDialog(parent), m_db(Database), m_expedicion(Database, Facturacion, std::move(Servicios))
{
    setObjectName(QStringLiteral("fFACTEXPT"));
    setWindowTitle(Titulo());
    // The default way of printing labels from the listing; it is a replaceable function and may
    // also be empty, which is why callers test it. The note number travels in static members,
    // which must be set before the window is created. Equal bounds limit the listing to this one
    // note.
    ImprimirEtiquetasListado = [this](int Numero) {
        TfFACTLEEN::EtiquetasAlbaranDesde = TfFACTLEEN::EtiquetasAlbaranHasta = Numero;
        TfFACTLEEN::ListadoDirecto = true;
        (new TfFACTLEEN(parentWidget()))->show();
    };
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1, 1);

    TabGeneral = new QWidget(PageControl1);
    TabGeneral->setObjectName(QStringLiteral("General"));
    auto* general = new QFormLayout(TabGeneral);
    // Registers each edit under its bare name. Where that name equals a column of the query in
    // InizializaDatos, the edit is filled without further code; otherwise it has to be set there
    // by hand.
    const auto campo = [&](const QString& nombre, const QString& etiqueta, bool soloLectura = true) {
        auto* e = new QLineEdit(TabGeneral);
        e->setObjectName(QStringLiteral("Edit") + nombre);
        e->setReadOnly(soloLectura);
        general->addRow(etiqueta, e);
        m_campos.insert(nombre, e);
        return e;
    };
    campo(QStringLiteral("NumeroAlbaran"), QStringLiteral("N.Albarán"));
    campo(QStringLiteral("Transportista"), QStringLiteral("Transpostista"));
    // Only the first of the address fields carries a label; the rest line up below it as one
    // block.
    for (const char* c : {"Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais"})
        campo(QString::fromLatin1(c), QString::fromLatin1(c) == QLatin1String("Nombre") ? QStringLiteral("Destinatario")
                                                                                        : QString());
    campo(QStringLiteral("TipoPortes"), QStringLiteral("Tipo Portes"));
    campo(QStringLiteral("NumeroBultos"), QStringLiteral("Numero Bultos"));
    campo(QStringLiteral("PesoBruto"), QStringLiteral("Peso"));
    campo(QStringLiteral("DescripcionFPago"), QStringLiteral("Forma de Pago"));
    // The transport date and time can be typed in until a shipment exists, when InizializaDatos
    // locks them.
    EditFechaTransporte = campo(QStringLiteral("FechaTransporte"), QStringLiteral("Fecha / Hora Transporte"), false);
    EditHoraTransporte = campo(QStringLiteral("HoraTransporte"), QString(), false);
    EditIdEnvio = campo(QStringLiteral("IdEnvio"), QStringLiteral("Nº Envío Transportista"));
    campo(QStringLiteral("FechaSolicitudEnvio"), QStringLiteral("Fecha / Hora Solicitud"));
    campo(QStringLiteral("HoraSolicitudEnvio"), QString());
    EditSituacionEnvio = campo(QStringLiteral("SituacionEnvio"), QStringLiteral("Situación"));
    // Shares its row with two buttons and is therefore not made by the helper above. It is missing
    // from m_campos, so Mostrado returns an empty text for "TipoServicio".
    EditTipoServicio = new QLineEdit(TabGeneral);
    EditTipoServicio->setObjectName(QStringLiteral("EditTipoServicio"));
    pbConsultarTiposServicio = new QPushButton(QStringLiteral("Consultar Tipos de Servicio"), TabGeneral);
    pbConsultarTiposServicio->setObjectName(QStringLiteral("pbConsultarTiposServicio"));
    pbGuardarTipoServicioCliente = new QPushButton(QStringLiteral("Guardar el tipo de servicio en el cliente"), TabGeneral);
    pbGuardarTipoServicioCliente->setObjectName(QStringLiteral("pbGuardarTipoServicioCliente"));
    auto* servicio = new QHBoxLayout;
    servicio->addWidget(EditTipoServicio, 1);
    servicio->addWidget(pbConsultarTiposServicio);
    servicio->addWidget(pbGuardarTipoServicioCliente);
    general->addRow(QStringLiteral("Tipo Servicio"), servicio);
    EditTipoEnvio = campo(QStringLiteral("TipoEnvio"), QStringLiteral("Tipo Envío"), false);
    EditTipoEtiqueta = campo(QStringLiteral("TipoEtiqueta"), QStringLiteral("Tipo Etiqueta"), false);
    auto* barras = new QPlainTextEdit(TabGeneral);
    // No member points to this box; InizializaDatos finds it again by this name.
    barras->setObjectName(QStringLiteral("EditIdEtiquetasEnvio"));
    barras->setReadOnly(true);
    barras->setMaximumHeight(60);
    general->addRow(QStringLiteral("Código Barras"), barras);
    PageControl1->addTab(TabGeneral, QStringLiteral("General"));

    TabDatosAuxiliares = new QWidget(PageControl1);
    TabDatosAuxiliares->setObjectName(QStringLiteral("DatosAuxiliares"));
    EditCfgEtiquetaServicioWeb = new QPlainTextEdit(TabDatosAuxiliares);
    EditCfgEtiquetaServicioWeb->setObjectName(QStringLiteral("EditCfgEtiquetaServicioWeb"));
    (new QVBoxLayout(TabDatosAuxiliares))->addWidget(EditCfgEtiquetaServicioWeb);
    PageControl1->addTab(TabDatosAuxiliares, QStringLiteral("Datos Auxiliares"));
    TabMensajes = new QWidget(PageControl1);
    TabMensajes->setObjectName(QStringLiteral("Mensajes"));
    MemoMensajes = new QPlainTextEdit(TabMensajes);
    MemoMensajes->setObjectName(QStringLiteral("MemoMensajes"));
    MemoMensajes->setReadOnly(true);
    (new QVBoxLayout(TabMensajes))->addWidget(MemoMensajes);
    PageControl1->addTab(TabMensajes, QStringLiteral("Mensajes"));

    auto* botones = new QHBoxLayout;
    const auto boton = [&](QPushButton*& b, const char* nombre, const char* texto, const char* ayuda) {
        b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QString::fromUtf8(ayuda));
        // A push button in a dialog reacts to Enter by default; without this, Enter in a field
        // could press Enviar or Eliminar.
        b->setAutoDefault(false);
        botones->addWidget(b);
    };
    boton(pbEnviar, "pbEnviar", "&Enviar", "Enviar los datos para generar la etiqueta del transportista");
    boton(pbEliminar, "pbEliminar", "Eli&minar", "");
    boton(pbImprimir, "pbImprimir", "Im&primir", "Imprimir etiqueta");
    botones->addStretch();
    boton(pbSalir, "pbSalir", "&Salir", "");
    raiz->addLayout(botones);
    connect(pbEnviar, &QPushButton::clicked, this, [this] { pbEnviarClick(); });
    connect(pbEliminar, &QPushButton::clicked, this, [this] { pbEliminarClick(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(pbSalir, &QPushButton::clicked, this, &QDialog::reject);
    connect(pbConsultarTiposServicio, &QPushButton::clicked, this, [this] { pbConsultarTiposServicioClick(); });
    connect(pbGuardarTipoServicioCliente, &QPushButton::clicked, this, [this] { pbGuardarTipoServicioClienteClick(); });
    // Leaving one of these edits stores its value at once, so there is no separate save button.
    // The edit is captured by value because the loop variable is gone when the filter runs.
    for (QLineEdit* e : {EditTipoServicio, EditTipoEnvio, EditTipoEtiqueta})
        new TAlSalir(e, [this, e] { SalirTipo(e); });
    new TAlSalir(EditCfgEtiquetaServicioWeb, [this] { SalirConfiguracion(); });

    OcultarMensajes();
    PageControl1->setCurrentWidget(TabGeneral);
    EditFechaTransporte->setFocus(Qt::OtherFocusReason);
}

TfFACTEXPT::~TfFACTEXPT() = default;

// Asks for the tab rather than the page, because the page itself is invisible whenever another tab
// is in front.
bool TfFACTEXPT::MensajesVisibles() const
{
    return PageControl1->isTabVisible(PageControl1->indexOf(TabMensajes));
}

// An unregistered name yields a null pointer from the map and so an empty text.
QString TfFACTEXPT::Mostrado(const QString& Campo) const
{
    const QLineEdit* e = m_campos.value(Campo);
    return e ? e->text() : QString();
}

void TfFACTEXPT::MostrarMensajes(const QString& Texto)
{
    MemoMensajes->setPlainText(Texto);
    // The tab is normally hidden, so it is made visible before it is brought to the front.
    PageControl1->setTabVisible(PageControl1->indexOf(TabMensajes), true);
    PageControl1->setCurrentWidget(TabMensajes);
}

// Hides the tab only; the last text stays in the box until the next message replaces it.
void TfFACTEXPT::OcultarMensajes()
{
    PageControl1->setTabVisible(PageControl1->indexOf(TabMensajes), false);
}

// Setting a text from code does not move the focus, so this does not trigger another save through
// SalirTipo.
void TfFACTEXPT::MostrarTipos(const QString& Cfg)
{
    EditTipoEtiqueta->setText(ValorClave(QStringLiteral("TipoEtiqueta"), Cfg));
    EditTipoServicio->setText(ValorClave(QStringLiteral("TipoServicio"), Cfg));
    EditTipoEnvio->setText(ValorClave(QStringLiteral("TipoEnvio"), Cfg));
}

// Can be called again at any time and is the one place that refreshes m_estado. It runs after
// sending and deleting because both can change which operations are allowed. Typed values that
// have not been stored are overwritten.
void TfFACTEXPT::InizializaDatos()
{
    // ProveedorServicio and ValidarTipoServicio are copies of this state and have to be renewed
    // together with it.
    m_estado = m_expedicion.Inicializar(NumeroAlbaran);
    ProveedorServicio = m_estado.ProveedorServicio;
    ValidarTipoServicio = m_estado.ValidarTipoServicio;
    TSqlConnection& c = m_db->Conexion();
    const QVariantMap a = LeerFilaMapa(
        c,
        QStringLiteral("SELECT A.NumeroAlbaran, A.CodigoTransporte, T.Nombre AS NombreTransportista, A.CodigoFPago, "
                       "A.Nombre, A.RazonSocial, A.Direccion, A.CodigoPostal, A.Poblacion, A.Provincia, A.Pais, "
                       "A.TipoPortes, A.NumeroBultos, A.PesoBruto, A.FechaTransporte, A.HoraTransporte, A.IdEnvio, "
                       "A.IdEtiquetasEnvio, A.FechaSolicitudEnvio, A.HoraSolicitudEnvio, A.SituacionEnvio "
                       "FROM ALBARAN A LEFT JOIN TRANSPRT T ON T.Codigo = A.CodigoTransporte WHERE A.NumeroAlbaran = ?"),
        {NumeroAlbaran});
    DescripcionFPago = LeerFilaMapa(c, QStringLiteral("SELECT Descripcion FROM FPAGO WHERE Codigo = ?"),
                                    {a.value("CodigoFPago")})
                           .value("Descripcion")
                           .toString();
    TotalAlbaran = m_expedicion.TotalAlbaran(NumeroAlbaran);
    // Fields whose name is not a column of the query, such as "Transportista" or "TipoEnvio", are
    // skipped and set below. Dates and times get a raw text here that the formatted one replaces,
    // so those lines must stay after this loop.
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it)
        if (a.contains(it.key()))
            it.value()->setText(a.value(it.key()).toString());
    m_campos.value(QStringLiteral("Transportista"))
        ->setText(a.value("CodigoTransporte").toString() + QStringLiteral(" ") + a.value("NombreTransportista").toString());
    m_campos.value(QStringLiteral("DescripcionFPago"))->setText(DescripcionFPago);
    // A missing date and the database's empty date both show as blank, so GrabarPendiente asks for
    // a date instead of accepting a meaningless one.
    const auto fecha = [](const QVariant& v) {
        const QDateTime d = v.toDateTime();
        return !d.isValid() || EsFechaVacia(d) ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
    };
    // The time has no empty value of its own: midnight shows as 00:00:00, and only an invalid
    // value stays blank.
    const auto hora = [](const QVariant& v) {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? d.time().toString(QStringLiteral("HH:mm:ss")) : QString();
    };
    EditFechaTransporte->setText(fecha(a.value("FechaTransporte")));
    EditHoraTransporte->setText(hora(a.value("HoraTransporte")));
    m_campos.value(QStringLiteral("FechaSolicitudEnvio"))->setText(fecha(a.value("FechaSolicitudEnvio")));
    m_campos.value(QStringLiteral("HoraSolicitudEnvio"))->setText(hora(a.value("HoraSolicitudEnvio")));
    findChild<QPlainTextEdit*>(QStringLiteral("EditIdEtiquetasEnvio"))->setPlainText(a.value("IdEtiquetasEnvio").toString());
    EditCfgEtiquetaServicioWeb->setPlainText(m_estado.Cfg);
    pbEnviar->setEnabled(m_estado.PuedeEnviar);
    pbEliminar->setEnabled(m_estado.PuedeEliminar);
    pbImprimir->setEnabled(m_estado.PuedeImprimir);
    // Two different locks: the date and time close as soon as a shipment exists, while the types
    // and the configuration follow Editable.
    EditFechaTransporte->setReadOnly(m_estado.Existe);
    EditHoraTransporte->setReadOnly(m_estado.Existe);
    for (QLineEdit* e : {EditTipoServicio, EditTipoEnvio, EditTipoEtiqueta})
        e->setReadOnly(!m_estado.Editable);
    EditCfgEtiquetaServicioWeb->setReadOnly(!m_estado.Editable);
    // The types come from the state and not from the query, which does not read them.
    EditTipoEtiqueta->setText(m_estado.TipoEtiqueta);
    EditTipoServicio->setText(m_estado.TipoServicio);
    EditTipoEnvio->setText(m_estado.TipoEnvio);
}

// The user's transport date and time and the type edits go to the note before any operation.
bool TfFACTEXPT::GrabarPendiente()
{
    QString error;
    // With an existing shipment the date and time are read-only, so there is nothing to check or
    // store.
    if (!m_estado.Existe) {
        // The exact format shown on screen is tried first, and the more general conversion only if
        // that fails.
        QDate fecha = QDate::fromString(EditFechaTransporte->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!fecha.isValid())
            fecha = TextoAFecha(EditFechaTransporte->text().trimmed());
        // Seconds are optional and the hour may have one digit: 9:05:30 and 9:05 are both
        // accepted, the second as 9:05:00.
        QTime hora = QTime::fromString(EditHoraTransporte->text().trimmed(), QStringLiteral("H:mm:ss"));
        if (!hora.isValid())
            hora = QTime::fromString(EditHoraTransporte->text().trimmed(), QStringLiteral("H:mm"));
        // Both parts are required; stopping here keeps pbEnviarClick from contacting the carrier
        // without them.
        if (!fecha.isValid() || !hora.isValid()) {
            MensajeAviso(QStringLiteral("Es necesario rellenar la Fecha/Hora de transporte."));
            return false;
        }
        if (!m_expedicion.AsignarFechaHoraTransporte(NumeroAlbaran, fecha, hora, error)) {
            MensajeAviso(error);
            return false;
        }
    }
    // A button's keyboard shortcut can start a command while the cursor is still in one of these
    // edits, before its focus event has stored the value. Going through all three closes that gap,
    // and unchanged ones return at once.
    if (m_estado.Editable)
        for (QLineEdit* e : {EditTipoServicio, EditTipoEnvio, EditTipoEtiqueta})
            SalirTipo(e);
    return true;
}

// Carries a single type from its edit to the note and then into the configuration text.
// SalirConfiguracion does the opposite.
void TfFACTEXPT::SalirTipo(QLineEdit* Edit)
{
    if (!m_estado.Editable || Edit->isReadOnly())
        return;
    const QString clave = Edit == EditTipoServicio ? QStringLiteral("TipoServicio")
                          : Edit == EditTipoEnvio  ? QStringLiteral("TipoEnvio")
                                                   : QStringLiteral("TipoEtiqueta");
    QString cfg = EditCfgEtiquetaServicioWeb->toPlainText();
    // The configuration text serves as the record of what is stored, so merely passing through the
    // field writes nothing. If it holds 24 for "TipoServicio" and the edit says 48, the method
    // goes on.
    if (ValorClave(clave, cfg) == Edit->text())
        return;
    QString error;
    if (!m_expedicion.AsignarTipo(NumeroAlbaran, clave, Edit->text(), error)) {
        MensajeAviso(error);
        return;
    }
    // The text on screen changes only after the note has been stored; on a failure it keeps the
    // old value, so the next focus change tries again.
    AsignarValorClave(clave, Edit->text(), cfg);
    EditCfgEtiquetaServicioWeb->setPlainText(cfg);
}

// Stores the whole text each time the field is left, even when unchanged, and then takes the three
// types from it. After a failure the types are not refreshed and the typed text stays for
// correction.
void TfFACTEXPT::SalirConfiguracion()
{
    if (EditCfgEtiquetaServicioWeb->isReadOnly())
        return;
    const QString cfg = EditCfgEtiquetaServicioWeb->toPlainText();
    QString error;
    if (!m_expedicion.AsignarConfiguracion(NumeroAlbaran, cfg, error)) {
        MensajeAviso(error);
        return;
    }
    MostrarTipos(cfg);
}

void TfFACTEXPT::pbEnviarClick(QObject*)
{
    // Repeats the condition of the button, because the method can also be called directly.
    if (!m_estado.PuedeEnviar)
        return;
    OcultarMensajes();
    // Must come before sending: Enviar receives the note number and the service type, so the date,
    // the time and the other types reach it only through what has been stored.
    if (!GrabarPendiente())
        return;
    QString mensaje;
    TResultadoExpedicion r;
    {
        // The inner block ends the wait cursor before any message box opens.
        TCursorEspera espera;
        r = m_expedicion.Enviar(NumeroAlbaran, EditTipoServicio->text(), mensaje);
    }
    // After a rejection nothing is read again, so what the user typed remains on screen to be
    // corrected.
    if (r == TResultadoExpedicion::Rechazado) {
        MensajeAviso(mensaje);
        return;
    }
    // A shipment with an "Indefinida" result gets its labels from the program's own listing,
    // straight after sending.
    if (r == TResultadoExpedicion::Indefinida && ImprimirEtiquetasListado)
        ImprimirEtiquetasListado(NumeroAlbaran);
    InizializaDatos();
    // The carrier's text stays in view after the new state is shown.
    if (r == TResultadoExpedicion::Incorrecta)
        MostrarMensajes(mensaje);
}

void TfFACTEXPT::pbEliminarClick(QObject*)
{
    OcultarMensajes();
    QString respuesta;
    // Kept in a variable because InizializaDatos replaces m_estado before the last decision below
    // needs the old situation.
    const bool indefinida = m_estado.Situacion == QLatin1String("Indefinida");
    if (indefinida) {
        // An "Indefinida" shipment gets a question that does not mention the carrier, and skips
        // the check for shipment data made in the other branch.
        if (MensajeConfirmacion(QStringLiteral("¿Está seguro de querer eliminar la expedición?"), QStringLiteral("NO"),
                                respuesta) == QLatin1String("NO"))
            return;
    } else {
        // Checked before asking, so the user does not confirm a deletion that has nothing to act
        // on.
        if (TExpedicionTransporte::SinDatosExpedicion(m_estado.IdEnvio, ProveedorServicio)) {
            MensajeAviso(QStringLiteral("No hay datos de expedición en este registro."));
            return;
        }
        if (MensajeConfirmacion(QStringLiteral("¿Está seguro de querer eliminar la expedición en el transportista?"),
                                QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
            return;
    }
    QString mensaje;
    TResultadoExpedicion r;
    {
        TCursorEspera espera;
        r = m_expedicion.Eliminar(NumeroAlbaran, mensaje);
    }
    // Read again whatever the result, so a message always appears over the current state of the
    // note.
    InizializaDatos();
    // Rejections starting with "Error:" go to the message tab, where a long text can be read and
    // copied. Other rejections and notices open a warning box. The remaining results show the
    // carrier's answer, except for an "Indefinida" shipment, which is deleted without a closing
    // message.
    if (r == TResultadoExpedicion::Rechazado && mensaje.startsWith(QLatin1String("Error:")))
        MostrarMensajes(mensaje);
    else if (r == TResultadoExpedicion::Rechazado || r == TResultadoExpedicion::Aviso)
        MensajeAviso(mensaje);
    else if (!indefinida)
        MensajeInformacion(mensaje);
}

void TfFACTEXPT::pbImprimirClick(QObject*)
{
    // A "Correcta" shipment prints its labels through m_expedicion. Each returned text is a
    // problem to report, an empty list means there is none, and the dialog stays open.
    if (m_estado.Situacion == QLatin1String("Correcta")) {
        TCursorEspera espera;
        for (const QString& p : m_expedicion.ImprimirEtiquetas(NumeroAlbaran))
            MensajeAviso(p);
        return;
    }
    if (ImprimirEtiquetasListado)
        ImprimirEtiquetasListado(NumeroAlbaran);
    // The dialog closes once the listing has been opened; the default listing has this dialog's
    // parent as its own, so it does not go away with the dialog.
    reject();
}

void TfFACTEXPT::pbConsultarTiposServicioClick(QObject*)
{
    // TiposServicio gets only the note number, so values still in the edits have to be stored
    // first to be taken into account.
    GrabarPendiente();
    QString respuesta;
    {
        TCursorEspera espera;
        respuesta = m_expedicion.TiposServicio(NumeroAlbaran);
    }
    // The marker is searched for anywhere in the answer, since it may follow other text.
    if (respuesta.contains(QLatin1String("Error:"))) {
        MensajeAviso(respuesta);
        return;
    }
    if (respuesta.trimmed() == QLatin1String("No hay servicio")) {
        MensajeInformacion(QStringLiteral("El transportista no tiene opción para consultar los tipos de servicio"));
        return;
    }
    // Without its final line break, an answer with one service type counts as one line and is
    // taken without asking. Blank lines do not count as options either.
    QString elegido = QuitarCRLFFinal(respuesta);
    // Several lines open the selection list. If no selection function is installed, the choice is
    // empty, which clears the service type.
    if (elegido.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts).size() > 1)
        elegido = ModuloDatos && ModuloDatos->SeleccionOpciones
                      ? QuitarCRLFFinal(ModuloDatos->SeleccionOpciones(
                            QStringLiteral("Titulo=Seleccion de Tipo de Servicio\r\nFormato=0,0,300,0"), elegido))
                      : QString();
    // Keeps what stands before the first hyphen: "48 - Express" becomes "48". A code that itself
    // contained a hyphen would be cut there.
    EditTipoServicio->setText(elegido.section(QLatin1Char('-'), 0, 0).trimmed());
    // Setting the text raises no focus event, so the store has to be called explicitly.
    SalirTipo(EditTipoServicio);
    EditTipoServicio->setFocus(Qt::OtherFocusReason);
}

// Saves the service and shipment types as they stand in the edits, even if they have not yet been
// stored in the note. The label type is not part of it.
void TfFACTEXPT::pbGuardarTipoServicioClienteClick(QObject*)
{
    QString respuesta;
    // Only the answer "NO" stops the operation.
    if (MensajeConfirmacion(QStringLiteral("¿Está seguro de querer guardar el tipo de servicio en el cliente?"),
                            QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
        return;
    QString error;
    if (!m_expedicion.GuardarTipoServicioCliente(NumeroAlbaran, EditTipoServicio->text(), EditTipoEnvio->text(), error))
        MensajeAviso(error);
}
