/*
 * Shows a long text, plain or HTML, in one shared modal window that can also print it.
 * VisualizarDetalle is the way in: it takes the single instance, has Preparar load text, font,
 * size and viewer, and shows it. A memo and an HTML browser fill the same panel and just one is
 * visible at a time; Imprimir looks at which one to choose how to print. If preparing or showing
 * the window throws, the text is offered as a file instead.
 */
#include "core/dialogs/TfGENEDETA.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/PreparacionDialogos.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/report/DestinosInforme.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

namespace
{

// The number of a "Formato" or "Fuente" part; false when it is none.
bool Numero(const QStringList& partes, int i, int& valor)
{
    // Starts as false so that a part beyond the end of the list fails like one that is not a
    // number. In both cases the value is 0, so callers must look at the result: for "600,x", part
    // 0 gives 600 and true, part 1 gives 0 and false.
    bool ok = false;
    valor = i < partes.size() ? partes.at(i).trimmed().toInt(&ok) : 0;
    return ok;
}

// Offers to keep a text the window could not show in a file the user chooses.
void OfrecerGuardar(const QString& Texto, const QString& Titulo)
{
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("Esta información excede la capacidad de visualización. "
                                       "¿Desea guardar esta información en un archivo? "),
                        QStringLiteral("NO"), respuesta);
    // Only an explicit "SI" goes on; the answer proposed is "NO".
    if (respuesta != QLatin1String("SI"))
        return;
    const QString propuesto = Titulo + QStringLiteral(".TXT");
    // A file dialog set in the data module takes precedence over Qt's own. Either way an empty
    // name means the user cancelled.
    const QString archivo =
        ModuloDatos && ModuloDatos->DialogoArchivo
            ? ModuloDatos->DialogoArchivo(Titulo, QStringLiteral("*.TXT"), propuesto, true)
            : QFileDialog::getSaveFileName(nullptr, Titulo, propuesto);
    if (archivo.isEmpty())
        return;
    QFile salida(archivo);
    // A write error loses nothing but this copy.
    if (salida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        salida.write(Texto.toUtf8());
}
} // namespace

// Builds the window once; what changes from one text to the next is left to Preparar. The printer
// object lives as long as the window, so settings chosen for one print are still there for the
// next.
TfGENEDETA::TfGENEDETA(QWidget* parent)
    : TForm(parent)
    , m_impresora(new QPrinter)
{
    SetName(QStringLiteral("fGENEDETA"));
    setWindowFlag(Qt::Dialog);
    KeyPreview = true;
    Panel1 = new TPanel(this);
    Panel1->SetName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(33);
    pbImprimir = new TSpeedButton(Panel1);
    pbImprimir->SetName(QStringLiteral("pbImprimir"));
    pbImprimir->setAutoRaise(true);
    pbImprimir->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    pbImprimir->setToolTip(QStringLiteral("Imprimir el texto"));
    // Keeps the focus where it was when the button is clicked.
    pbImprimir->setFocusPolicy(Qt::NoFocus);
    FijarAlign(pbImprimir, alRight);
    pbImprimir->OnClick = [this](QObject*) { Imprimir(); };

    Panel3 = new TPanel(this);
    Panel3->SetName(QStringLiteral("Panel3"));
    MemoDetalle = new TMemo(Panel3);
    MemoDetalle->SetName(QStringLiteral("MemoDetalle"));
    MemoDetalle->setReadOnly(true);
    MemoDetalle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FijarAlign(MemoDetalle, alClient);
    WebBrowserDetalle = new TNavegadorHTML(Panel3);
    WebBrowserDetalle->setObjectName(QStringLiteral("WebBrowserDetalle"));
    FijarAlign(WebBrowserDetalle, alClient);
    // Both viewers fill the same panel, so one has to be hidden; the memo is the initial one.
    WebBrowserDetalle->hide();
    // The zoom is applied again whenever the browser moves to another source.
    connect(WebBrowserDetalle, &QTextBrowser::sourceChanged, this, [this] { AplicarZoom(); });

    PanelControl = new TPanel(this);
    PanelControl->SetName(QStringLiteral("PanelControl"));
    PanelControl->setFixedHeight(41);
    pbConforme =
        BotonCentrado(PanelControl, QStringLiteral("pbConforme"), QStringLiteral("&Conforme"), mrOk);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    principal->addWidget(Panel1);
    principal->addWidget(Panel3, 1);
    principal->addWidget(PanelControl);
    resize(ScaleValue(480), ScaleValue(480));
    ConfigurarDialogo(this);
    OnShow = [this](QObject*) { TraducirDialogo(this); };
    DoCreate();
}

TfGENEDETA::~TfGENEDETA()
{
    delete m_impresora;
}

// Creates the window on first use and returns the same one afterwards. QPointer turns null if the
// window is destroyed, so the next call builds a new one instead of using a dead pointer. Being
// shared, it still holds the previous text until Preparar runs.
TfGENEDETA* TfGENEDETA::Instancia()
{
    static QPointer<TfGENEDETA> visor;
    if (!visor)
        visor = new TfGENEDETA;
    return visor;
}

// Reduces HTML to text for the memo: blank lines are collapsed, rules become rows of dashes, and
// HtmlToText removes the remaining tags.
QString TfGENEDETA::TextoPlanoDeHTML(const QString& Html)
{
    QString texto = Html;
    const QString doble = kCRLF + kCRLF;
    // One pass is not enough for long runs: four line breaks become two and only the next pass
    // leaves one.
    while (texto.contains(doble))
        texto.replace(doble, kCRLF);
    // The dashes stand on a line of their own: the tag-stripping that follows reads raw line
    // breaks as blanks, so the breaks around them are written as tags.
    texto.replace(QLatin1String("<hr>"),
                  QLatin1String("<br>") + QString(125, QLatin1Char('-')) + QLatin1String("<br>"));
    // Comes after the rules are replaced because those add breaks of their own: "<hr><br>" would
    // otherwise leave two in a row after the dashes.
    while (texto.contains(QLatin1String("<br><br>")))
        texto.replace(QLatin1String("<br><br>"), QLatin1String("<br>"));
    return HtmlToText(texto);
}

// Sets caption, font, text, size and visible viewer again on each call, since the window may still
// carry those of an earlier text. Opciones can hold "Fuente" (family, size), "Formato" (width,
// height) and "Interprete=HTML".
void TfGENEDETA::Preparar(const QString& Texto, const QString& Titulo, const QString& Opciones)
{
    SetCaption(Titulo);
    QFont fuente = FuenteInterfaz().family().isEmpty() ? QApplication::font() : FuenteInterfaz();
    const QStringList partesFuente = ValorParametro(QStringLiteral("Fuente"), Opciones).split(',');
    // split returns at least one part even for an empty text, so the first one can be read without
    // checking the count.
    if (!partesFuente.at(0).trimmed().isEmpty()) {
        fuente = MemoDetalle->font();
        fuente.setFamily(partesFuente.at(0).trimmed());
        int tamano = 0;
        // A missing, unreadable or non-positive size keeps the one the memo already has; Qt does
        // not accept point sizes of zero or less.
        if (Numero(partesFuente, 1, tamano) && tamano > 0)
            fuente.setPointSize(tamano);
    }
    MemoDetalle->setFont(fuente);
    MemoDetalle->setPlainText(Texto);

    const QString formato = ValorParametro(QStringLiteral("Formato"), Opciones);
    if (formato.isEmpty()) {
        resize(ScaleValue(480), ScaleValue(480));
    } else {
        const QStringList partes = formato.split(QLatin1Char(','));
        int n = 0;
        // Each side falls back on its own to the current one: "600," sets the width to 600 and
        // keeps the height.
        const int ancho = Numero(partes, 0, n) ? n : width();
        const int alto = Numero(partes, 1, n) ? n : height();
        resize(ancho, alto);
    }

    const bool html = Opciones.contains(QLatin1String("Interprete=HTML"));
    // A policy rule can rule out the browser; HTML is then turned into plain text and shown in the
    // memo.
    const bool sinNavegador =
        ConfiguracionInicio().PolicyRules.contains(QLatin1String("IgnoreTEdgeBrowser"));
    if (html && sinNavegador)
        MemoDetalle->setPlainText(TextoPlanoDeHTML(Texto));
    if (html && !sinNavegador)
        MostrarTextoEnWebBrowser(Texto, WebBrowserDetalle);
    // The two conditions are exact opposites, so one viewer is always shown and the other hidden.
    WebBrowserDetalle->setVisible(html && !sinNavegador);
    MemoDetalle->setVisible(!html || sinNavegador);
    // Done after the resize, because the centre is worked out from the final size. Without a
    // screen the window stays where it is.
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    pbConforme->setFocus();
}

// Measures the menu font against a base of 12 points: a 9-point menu gives 0.75.
double TfGENEDETA::FactorZoomNavegador()
{
    return QApplication::font("QMenu").pointSizeF() / 12.0;
}

// Scales the browser's font from the same base of 12, so it ends at the menu's size: 12 x 0.75 is
// 9 points. Starting from the fixed base and not from the current font keeps repeated calls from
// adding up.
void TfGENEDETA::AplicarZoom()
{
    m_factorZoom = FactorZoomNavegador();
    QFont fuente = WebBrowserDetalle->font();
    fuente.setPointSizeF(12.0 * m_factorZoom);
    WebBrowserDetalle->setFont(fuente);
}

// Lets the user choose the printer and stores the choice in m_impresora. A function set in
// DialogoImpresora replaces the Qt dialog; false means the print is abandoned.
bool TfGENEDETA::PedirImpresora()
{
    if (DialogoImpresora)
        return DialogoImpresora(*m_impresora);
    QPrintDialog dialogo(m_impresora, this);
    return dialogo.exec() == QDialog::Accepted;
}

void TfGENEDETA::Imprimir()
{
    if (!PedirImpresora())
        return;
    // HTML is printed from the browser's own document, which keeps its format; the memo's text
    // goes through a report.
    if (WebBrowserDetalle->isVisible()) {
        WebBrowserDetalle->document()->print(m_impresora);
        return;
    }
    try {
        // Declared before the report so that it is destroyed after it, as the report may still
        // refer to this data.
        std::unique_ptr<TDataSet> datos;
        auto informe = TModuloDatos::InformeTextoPlano(
            TModuloDatos::LineasImprimirTexto(MemoDetalle->toPlainText(), Caption(), {}),
            Caption(), datos);
        // A refused job is turned into an exception so that it ends in the same message as any
        // failure while the report is built.
        if (!EjecutarInforme::Imprimir(*informe, *m_impresora))
            throw std::runtime_error("la impresora no aceptó el trabajo");
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡Error Imprimiendo el texto!"));
    }
}

void TfGENEDETA::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window here and goes no further; other keys follow the form's usual
    // handling.
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    TForm::keyPressEvent(event);
}

void VisualizarDetalle(const QString& Texto, const QString& Titulo, const QString& Opciones)
{
    // A text of nothing but blanks opens no window.
    if (Texto.trimmed().isEmpty())
        return;
    try {
        TfGENEDETA* visor = TfGENEDETA::Instancia();
        visor->Preparar(Texto, Titulo, Opciones);
        visor->ShowModal();
    } catch (const std::exception&) {
        // The user can still keep the text when the window could not show it.
        OfrecerGuardar(Texto, Titulo);
    }
}
