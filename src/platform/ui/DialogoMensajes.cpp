#include "platform/ui/DialogoMensajes.h"

#include "platform/ui/Controles.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// ---- The message window ----

namespace
{
struct TAspectoMensaje {
    QString titulo;
    QStyle::StandardPixmap icono;
    QString imagen;
};

TAspectoMensaje AspectoDe(const QString& kind)
{
    if (kind == QLatin1String("A"))
        return {QStringLiteral("Advertencia"), QStyle::SP_MessageBoxWarning,
                QStringLiteral("ImagenExclamacion")};
    if (kind == QLatin1String("E"))
        return {QStringLiteral("Error"), QStyle::SP_MessageBoxCritical,
                QStringLiteral("ImagenError")};
    if (kind == QLatin1String("C"))
        return {QStringLiteral("Confirmar"), QStyle::SP_MessageBoxQuestion,
                QStringLiteral("ImagenInterrogacion")};
    if (kind == QLatin1String("P"))
        return {QStringLiteral("Pregunta"), QStyle::SP_MessageBoxQuestion,
                QStringLiteral("ImagenInterrogacion")};
    return {QStringLiteral("Información"), QStyle::SP_MessageBoxInformation,
            QStringLiteral("ImagenInformacion")};
}

QPushButton* NuevoBoton(QDialog* dialogo, QHBoxLayout* fila, const QString& nombre,
                        const QString& texto, int resultado)
{
    auto* boton = new QPushButton(texto, dialogo);
    boton->setObjectName(nombre);
    boton->setAutoDefault(false);
    QFont negrita = boton->font();
    negrita.setBold(true);
    boton->setFont(negrita);
    QObject::connect(boton, &QPushButton::clicked, dialogo,
                     [dialogo, resultado] { dialogo->done(resultado); });
    fila->addWidget(boton);
    return boton;
}

// Keeps the answer's selection as the caller marked it when the field takes the focus (the
// field would otherwise select all of it).
class TSeleccionRespuesta : public QObject
{
public:
    TSeleccionRespuesta(QLineEdit* campo, int inicio, int largo)
        : QObject(campo)
        , m_campo(campo)
        , m_inicio(inicio)
        , m_largo(largo)
    {
        campo->installEventFilter(this);
        Aplicar();
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, this, [this] { Aplicar(); });
        return false;
    }

private:
    void Aplicar()
    {
        if (m_inicio >= 0)
            m_campo->setSelection(m_inicio, m_largo);
        else
            m_campo->deselect();
    }
    QLineEdit* m_campo;
    int m_inicio;
    int m_largo;
};

// The answer field of a prompt: the given answer, with ":SelStart:" / ":SelEnd:" marking the
// part to select (nothing is selected without them); "Password" gives an empty field with
// masked input.
void PrepararRespuesta(QLineEdit* campo, const QString& inicial, bool masked)
{
    if (masked || inicial == QLatin1String("Password")) {
        campo->setEchoMode(QLineEdit::Password);
        if (inicial == QLatin1String("Password"))
            return;
    }
    const QString marcaInicio = QStringLiteral(":SelStart:");
    const QString marcaFin = QStringLiteral(":SelEnd:");
    QString texto = inicial;
    const int inicio = texto.indexOf(marcaInicio);
    if (inicio >= 0)
        texto.remove(marcaInicio);
    const int fin = inicio >= 0 ? texto.indexOf(marcaFin) : -1;
    if (inicio >= 0)
        texto.remove(marcaFin);
    campo->setText(texto);
    new TSeleccionRespuesta(campo, inicio,
                            inicio >= 0 ? (fin >= inicio ? fin : int(texto.size())) - inicio : 0);
}
// The width a message's label asks for: its longest line on one row, between 30 and 80
// average characters, so that a sentence is not wrapped into a narrow column of lines.
int AnchoMensaje(const QLabel& etiqueta)
{
    const QFontMetrics medidas(etiqueta.font());
    int ancho = 0;
    for (const QString& linea : etiqueta.text().split(QLatin1Char('\n')))
        ancho = qMax(ancho, medidas.horizontalAdvance(linea.trimmed()));
    const int caracter = medidas.averageCharWidth();
    return qBound(30 * caracter, ancho + caracter, 80 * caracter);
}

// The narrowest width of the message window; it grows with its text up to the screen.
constexpr int kAnchoVentana = 394;

// The window's size: at least its usual size, and as large as its text needs up to nine
// tenths of the screen (the text scrolls beyond).
QSize TamanoVentana(QDialog& dialogo, QLabel& mensaje, int alto)
{
    const QRect pantalla = dialogo.screen() ? dialogo.screen()->availableGeometry()
                                            : QRect(0, 0, 1024, 768);
    const int anchoMaximo = qMax(kAnchoVentana, pantalla.width() * 9 / 10);
    const int altoMaximo = qMax(alto, pantalla.height() * 9 / 10);
    // What the window holds besides the text: margins, icon, buttons (and answer panel).
    auto* columna = dialogo.layout();
    const QSize total = columna->sizeHint();
    const QSize area = mensaje.parentWidget() ? mensaje.parentWidget()->sizeHint() : QSize();
    const int restoAncho = qMax(0, total.width() - qMax(area.width(), 0));
    const int restoAlto = qMax(0, total.height() - qMax(area.height(), 0));
    const int barra = dialogo.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int anchoTexto = qMin(AnchoMensaje(mensaje), anchoMaximo - restoAncho - barra);
    int altoTexto = mensaje.heightForWidth(anchoTexto);
    if (altoTexto < 0)
        altoTexto = mensaje.sizeHint().height();
    if (restoAlto + altoTexto > altoMaximo)
        anchoTexto += barra; // the text scrolls: room for the scroll bar
    return {qBound(kAnchoVentana, restoAncho + anchoTexto, anchoMaximo),
            qBound(alto, restoAlto + altoTexto, altoMaximo)};
}

// Centred on the window that owns it, at the size it will show with: Qt centres a dialog by the
// size it has before its layout grows it to the text, which leaves a long message off centre.
void CentrarSobrePropietaria(QDialog& dialogo)
{
    dialogo.layout()->activate();
    dialogo.resize(dialogo.size().expandedTo(dialogo.minimumSizeHint()));
    QWidget* propietaria = dialogo.parentWidget() ? dialogo.parentWidget()->window() : nullptr;
    if (!propietaria)
        return;
    dialogo.move(propietaria->geometry().center() -
                 QPoint(dialogo.width() / 2, dialogo.height() / 2));
}

} // namespace

QWidget* VentanaPropietaria()
{
    // Without a window manager no window may be active: the program's largest visible window
    // (its main window) owns the dialog then, so that the dialog opens centred on it.
    if (QWidget* activa = QApplication::activeModalWidget())
        return activa;
    if (QWidget* activa = QApplication::activeWindow())
        return activa;
    QWidget* mayor = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
            w->windowType() == Qt::Desktop)
            continue;
        if (!mayor || w->width() * w->height() > mayor->width() * mayor->height())
            mayor = w;
    }
    return mayor;
}

QString TDialogMessageSink::Show(const QString& kind, const QString& text,
                                 const QString& defaultAnswer, bool masked)
{
    const bool confirmacion = kind == QLatin1String("C");
    const bool pregunta = kind == QLatin1String("P");
    // A message while the window is on screen does not open another one; it reads the result
    // the window holds (none yet).
    if (m_ventana && m_ventana->isVisible())
        return confirmacion ? QStringLiteral("NO") : QString();

    const TAspectoMensaje aspecto = AspectoDe(kind);
    QDialog dialogo(VentanaPropietaria());
    m_ventana = &dialogo;
    dialogo.setObjectName(QStringLiteral("fGENEMENS"));
    dialogo.setWindowTitle(Traducir ? Traducir(aspecto.titulo) : aspecto.titulo);

    auto* columna = new QVBoxLayout(&dialogo);
    auto* cuerpo = new QHBoxLayout;
    auto* icono = new QLabel(&dialogo);
    icono->setObjectName(aspecto.imagen);
    icono->setPixmap(dialogo.style()->standardIcon(aspecto.icono).pixmap(48, 48));
    icono->setAlignment(Qt::AlignCenter);
    auto* mensaje = new QLabel(Traducir ? Traducir(text) : text, &dialogo);
    mensaje->setObjectName(QStringLiteral("TextoMensaje"));
    mensaje->setWordWrap(true);
    mensaje->setAlignment(Qt::AlignCenter);
    QFont negrita = mensaje->font();
    negrita.setBold(true);
    mensaje->setFont(negrita);
    mensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Icon and text stand in the window's middle.
    mensaje->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A text longer than the screen scrolls: the reason of an error is never cut.
    auto* area = new QScrollArea(&dialogo);
    area->setObjectName(QStringLiteral("AreaMensaje"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(mensaje);
    cuerpo->addWidget(icono);
    cuerpo->addWidget(area, 1);
    columna->addLayout(cuerpo, 1);

    QLineEdit* respuesta = nullptr;
    if (pregunta) {
        auto* panel = new QWidget(&dialogo);
        panel->setObjectName(QStringLiteral("PanelRespuesta"));
        panel->setFixedHeight(kAltoRespuesta);
        auto* capa = new QHBoxLayout(panel);
        capa->setContentsMargins(46, 0, 46, 0);
        respuesta = new QLineEdit(panel);
        respuesta->setObjectName(QStringLiteral("EditRespuesta"));
        respuesta->setFont(negrita);
        PrepararRespuesta(respuesta, defaultAnswer, masked);
        capa->addWidget(respuesta);
        columna->addWidget(panel);
    }

    auto* fila = new QHBoxLayout;
    fila->addStretch(1);
    QPushButton* enfocado = nullptr;
    if (confirmacion) {
        QPushButton* si =
            NuevoBoton(&dialogo, fila, QStringLiteral("pbSI"), QStringLiteral("&SI"), mrYes);
        QPushButton* no =
            NuevoBoton(&dialogo, fila, QStringLiteral("pbNO"), QStringLiteral("&No"), mrNo);
        enfocado = defaultAnswer == QLatin1String("SI") ? si : no;
    } else {
        enfocado = NuevoBoton(&dialogo, fila, QStringLiteral("pbAceptar"),
                              QStringLiteral("&Aceptar"), mrOk);
    }
    // Enter presses the button that has the focus by default.
    enfocado->setDefault(true);
    fila->addStretch(1);
    columna->addLayout(fila);
    if (respuesta)
        respuesta->setFocus();
    else
        enfocado->setFocus();
    // Only a prompt shows its answer panel, so every other kind is lower by its height.
    const int alto = kAltoVentana + (pregunta ? kAltoRespuesta : 0);
    dialogo.setMinimumSize(kAnchoVentana, alto);
    dialogo.resize(TamanoVentana(dialogo, *mensaje, alto));
    CentrarSobrePropietaria(dialogo);

    if (pregunta && ActivarKeyPad)
        ActivarKeyPad(&dialogo, QStringLiteral("Posicion=Derecha"));
    // Closing the window (close box, Escape) is no button: "NO" for a confirmation, an empty
    // answer for a prompt.
    const int resultado = dialogo.exec();
    m_ventana = nullptr;
    if (pregunta && DesactivarKeyPad)
        DesactivarKeyPad();
    if (confirmacion)
        return resultado == mrYes ? QStringLiteral("SI") : QStringLiteral("NO");
    if (pregunta)
        return resultado == mrOk ? respuesta->text() : QString();
    return {};
}

QDialog* TDialogMessageSink::VentanaVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("fGENEMENS") && w->isVisible())
            return qobject_cast<QDialog*>(w);
    }
    return nullptr;
}

void ShowMessage(const QString& msg, const QString&)
{
    auto& mensajeria = TMensajeria::Instance();
    if (mensajeria.GradoSilencioProceso == QLatin1String("Silencioso")) {
        mensajeria.MensajeProceso += QStringLiteral("\r\n") + msg;
        return;
    }
    // Without the message window (tests, runs without a screen) the sink records the box.
    if (!dynamic_cast<TDialogMessageSink*>(mensajeria.Sink())) {
        mensajeria.Sink()->Show(QStringLiteral("I"), msg, {}, false);
        return;
    }
    QMessageBox caja(QMessageBox::NoIcon, QApplication::applicationDisplayName(), msg,
                     QMessageBox::Ok, VentanaPropietaria());
    caja.setObjectName(QStringLiteral("ShowMessage"));
    caja.exec();
}

// ---- The progress window ----

TVentanaProgreso::TVentanaProgreso(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("fGENEPROG"));
    // It stays above the main window without taking the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(10, 8, 10, 8);
    auto* panel = new TPanel(this);
    panel->setObjectName(QStringLiteral("PanelProgreso"));
    panel->SetBevelOuter(bvLowered);
    m_texto = new QLabel(panel);
    m_texto->setObjectName(QStringLiteral("EditProgreso"));
    m_texto->setAlignment(Qt::AlignCenter);
    FijarAlign(m_texto, alClient);
    capa->addWidget(panel);
}

QString TVentanaProgreso::Texto() const
{
    return m_texto->text();
}

void TVentanaProgreso::SetTexto(const QString& texto)
{
    m_texto->setText(texto);
}

void TVentanaProgreso::EditProgresoChange(QObject*)
{
    // 330 wide, or the text's width and 40 more; 78 high; centred on the main window, its
    // bottom 150 above the main window's bottom.
    const int anchoTexto = m_texto->fontMetrics().horizontalAdvance(m_texto->text());
    const int ancho = qMax(330, anchoTexto + 40);
    const int alto = 78;
    resize(ancho, alto);
    if (QWidget* principal = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect marco = principal->geometry();
        move(marco.left() + (marco.width() - ancho) / 2,
             marco.top() + marco.height() - alto - 150);
    }
}

bool ListadoCancelado = false;

void TVentanaProgreso::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        TForm::keyPressEvent(event);
        return;
    }
    auto& mensajeria = TMensajeria::Instance();
    const QString respuesta =
        mensajeria.EsSilencioso()
            ? QStringLiteral("NO")
            : mensajeria.Mostrar(QStringLiteral("C"),
                                 QStringLiteral("El listado será cancelado a continuación. "
                                                "¿Desea continuar con el listado?"),
                                 QStringLiteral("NO"));
    ListadoCancelado = respuesta != QLatin1String("SI");
}

TProgreso& TProgreso::Instance()
{
    static TProgreso instancia;
    return instancia;
}

void TProgreso::SetAreaMDI(QMdiArea* area)
{
    m_area = area;
}

TVentanaProgreso* TProgreso::Ventana() const
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName().startsWith(QLatin1String("fGENEPROG")))
            if (auto* ventana = qobject_cast<TVentanaProgreso*>(w))
                return ventana;
    }
    return nullptr;
}

void TProgreso::MensajeProgreso(const QString& funcion, const QString& titulo,
                                const QString& mensaje, const QString&)
{
    TVentanaProgreso* ventana = Ventana();
    if (funcion == QLatin1String("ON")) {
        Abrir(titulo, mensaje);
    } else if (funcion == QLatin1String("OFF")) {
        if (ventana)
            Cerrar(ventana);
    } else if (funcion.isEmpty() && ventana) {
        ventana->SetTexto(mensaje);
        ventana->EditProgresoChange();
        ventana->repaint();
    }
    // The progress paints (and the user's Escape arrives) during long loops.
    QCoreApplication::processEvents();
}

void TProgreso::Abrir(const QString& titulo, const QString& mensaje)
{
    QWidget* principal = m_area ? m_area->window() : QApplication::activeWindow();
    if (m_area) {
        m_mdiChild = m_area->activeSubWindow();
        for (QMdiSubWindow* sub : m_area->subWindowList())
            sub->setEnabled(false);
    }
    auto* ventana = new TVentanaProgreso(principal);
    ventana->SetCaption(titulo);
    ventana->SetTexto(mensaje);
    ventana->EditProgresoChange();
    ventana->show();
}

void TProgreso::Cerrar(TVentanaProgreso* ventana)
{
    delete ventana;
    if (!m_area)
        return;
    // Every child is enabled again (also when none was active at the opening, so that no
    // window stays disabled).
    for (QMdiSubWindow* sub : m_area->subWindowList())
        sub->setEnabled(true);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_mdiChild.data())) {
        m_area->setActiveSubWindow(sub);
        sub->raise();
    }
    m_mdiChild = nullptr;
}

// ---- Status-bar messages ----

void MensajeStatusBar(TStatusBar* bar, const QString& mensaje, const QStringList& valores,
                      const QString& opciones,
                      const std::function<QString(const QString&, const QStringList&)>& traducir,
                      int fuenteInterfaz)
{
    if (!bar)
        return;
    if (fuenteInterfaz > 1) {
        QFont fuente = bar->font();
        fuente.setPointSize(fuenteInterfaz - 1);
        bar->setFont(fuente);
    }
    bar->Panels().Clear();
    const bool traduce = traducir && !opciones.contains(QLatin1String("SinTraducir"));
    const auto texto = [&](const QString& parte) {
        return traduce && !parte.isEmpty() ? traducir(parte, valores) : parte;
    };
    if (bar->SimplePanel()) {
        bar->SetSimpleText(texto(mensaje));
    } else {
        const QStringList partes = mensaje.split(QLatin1Char('|'));
        for (int i = 0; i < partes.size(); ++i) {
            // The first part always gets its panel; the others up to the first empty one.
            if (i > 0 && partes.at(i).isEmpty())
                break;
            TStatusPanel* panel = bar->Panels().Add();
            panel->SetText(texto(partes.at(i)));
            panel->SetWidth(bar->fontMetrics().horizontalAdvance(panel->Text()));
        }
    }
    bar->repaint();
    QCoreApplication::processEvents();
}
