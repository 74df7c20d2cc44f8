/*
 * Holds a conversation with a language model in a window. A typed or dictated question becomes a
 * request for a worker, whose reply is folded into the conversation's Markdown; the Markdown is
 * turned into an HTML file in a private temporary folder, and an embedded browser loads that file
 * through the window's own scheme. Orders to the page travel as scripts, and the page answers with
 * JSON messages over a web channel. A conversation has to be started before a question can be
 * sent, and the worker, the model and the client it wraps are released in that order. Flags for a
 * running request and a running printing decide what the user may press and whether the window may
 * close.
 */
#include "tools/assistant/windows/TfGENECIAG.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/MessageSink.h"
#include "platform/base/SaltoLinea.h"
#include "platform/net/OpenAIClient.h"
#include "platform/ui/Controles.h"
#include "tools/assistant/ClienteOpenAIIA.h"
#include "tools/assistant/EjecutorSentenciasIA.h"
#include "tools/assistant/MarkdownIA.h"
#include "tools/assistant/PaginaIA.h"
#include "tools/assistant/TrabajadorPreguntaIA.h"
#include "tools/assistant/windows/PaginasPrivadasIA.h"

#include <QApplication>
#include <QScreen>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

namespace
{

// AdjuntarArchivos compares the whole attachment text with this list to find the shared store, so
// another order of the names or one more file takes the ordinary upload road.
const QString kArchivosNucleo = QStringLiteral("Database.txt;Forgkeys.txt;DBFuncs.txt");
// The scheme handler serves names made of letters, digits and underscores plus ".html", so a new
// page has to keep to that.
const QString kPaginaConversacion = QStringLiteral("chat.html");
const QString kPaginaInformacion = QStringLiteral("informacion.html");
// The status messages of a printing, which go when it ends.
const QString kImprimiendo = QStringLiteral("Imprimiendo...");
// FinImpresion recognises this message and the one above by comparing the status bar's text with
// them, so whatever shows them has to use the constants.
const QString kEsperaImpresion = QStringLiteral("Espere a que termine o cancele la impresión en curso.");

// Installed once per page ahead of every command the window runs in it: the functions the
// window and the page's buttons call, and the print listeners that tell the window.
const QString kScriptPagina = QStringLiteral(R"JS(
(function () {
  if (window.TelvanERPGeneciagScripts) return;
  var OFFSET = 24;
  function post(m) { if (window.tarveloPuente) window.tarveloPuente.Mensaje(JSON.stringify(m)); }
  function questions() { return document.getElementsByClassName('ai-question'); }
  function top(e) { return e.getBoundingClientRect().top + window.scrollY; }
  function goTo(y, smooth) { window.scrollTo({ top: Math.max(0, y), behavior: smooth ? 'smooth' : 'auto' }); }
  window.addEventListener('beforeprint', function () { post({ type: 'print-start' }); });
  window.addEventListener('afterprint', function () { post({ type: 'print-end' }); });
  function toggle(btn, showText, hideText) {
    var el = document.getElementById(btn.getAttribute('data-target'));
    if (!el) return;
    var panel = el.parentElement;
    var hidden = window.getComputedStyle(panel).display === 'none';
    panel.style.display = hidden ? 'block' : 'none';
    el.style.display = hidden ? 'block' : 'none';
    btn.textContent = hidden ? hideText : showText;
  }
  window.TelvanERPGeneciagScripts = {
    print: function () { window.print(); },
    navigateToQuestion: function (nav) {
      var qs = questions();
      if (!qs.length) return;
      var marker = window.scrollY + OFFSET + 1, target = null, i;
      if (nav === 'first') target = qs[0];
      else if (nav === 'last') target = qs[qs.length - 1];
      else if (nav === 'next') {
        for (i = 0; i < qs.length && !target; i++) if (top(qs[i]) > marker + 2) target = qs[i];
        if (!target) target = qs[qs.length - 1];
      } else {
        for (i = qs.length - 1; i >= 0 && !target; i--) if (top(qs[i]) < marker - 2) target = qs[i];
        if (!target) target = qs[0];
      }
      goTo(top(target) - OFFSET, true);
    },
    toggleSql: function (btn) { toggle(btn, 'Mostrar SQL', 'Ocultar SQL'); },
    toggleTokenUsage: function (btn) { toggle(btn, 'Mostrar Info', 'Ocultar Info'); },
    deleteQuestion: function (btn) {
      var q = btn.closest('.ai-question');
      var qs = questions();
      if (!q || !qs.length || qs[qs.length - 1] !== q) return;
      var id = q.getAttribute('data-question-id');
      var block = q.closest('h1,h2,h3,h4,h5,h6') || q;
      var next = block.nextElementSibling;
      while (next && next.id !== 'final-documento' && !next.querySelector('.ai-question') &&
             !next.classList.contains('ai-question')) {
        var after = next.nextElementSibling;
        next.remove();
        next = after;
      }
      block.remove();
      post({ type: 'delete-question', questionId: id });
    },
    scrollToLastQuestion: function (instant) {
      var qs = questions();
      if (!qs.length) { goTo(document.body.scrollHeight, !instant); return; }
      goTo(top(qs[qs.length - 1]) - OFFSET, !instant);
    }
  };
})();
)JS");

// Joins the page to the window's channel as soon as the page exists: the page's own
// scripts are refused by its policy, this one is the browser's.
QString ScriptCanal()
{
    // Qt carries its channel client as this resource. It defines the QWebChannel constructor that
    // the appended text calls, so both go into one script, the library first.
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll()) +
           QStringLiteral("\nnew QWebChannel(qt.webChannelTransport, function (c) { window.tarveloPuente = "
                          "c.objects.puente; });\n");
}

QString CuerpoCorreo()
{
    // The empty entries become blank lines between the paragraphs when the list is joined.
    return QStringList{QStringLiteral("Hola."), QString(),
                       QStringLiteral("Te envío adjunto un documento PDF que recoge una conversación mantenida con una "
                                      "herramienta de inteligencia artificial sobre nuestros datos empresariales."),
                       QString(),
                       QStringLiteral("Considero que el contenido puede resultar de tu interés, por lo que he querido "
                                      "compartirlo contigo para que puedas consultarlo cuando te resulte conveniente.")}
        .join(kCRLF);
}

// Milliseconds of a monotonic clock, not a date: they make page addresses and PDF names differ
// from one use to a later one. Two calls within the same millisecond give the same text.
QString Ticks()
{
    return QString::number(QDeadlineTimer::current().deadline());
}

// Names the dialect written into the instructions. Without a session or a database, and for an
// engine other than PostgreSQL, the answer is SQLite.
QString Dialecto()
{
    const TSesionDatos* s = SesionDatos();
    if (s && s->Database && s->Database->Conexion().Params().engine == TSqlEngine::PostgreSQL)
        return QStringLiteral("PostgreSQL");
    return QStringLiteral("SQLite");
}

void Aviso(const QString& Texto)
{
    TMensajeria::Instance().Mostrar(QStringLiteral("A"), Texto);
}

// A link may come from the model's text, so other schemes, such as file: or mailto:, are dropped
// without a message instead of starting whatever program the desktop ties to them.
void AbrirEnNavegador(const QUrl& Direccion)
{
    if (Direccion.scheme() == QLatin1String("https") || Direccion.scheme() == QLatin1String("http"))
        QDesktopServices::openUrl(Direccion);
}

// Runs during static initialisation, because Qt WebEngine wants custom schemes registered before
// the application object exists. The comma expression discards the void call and leaves true.
const bool kEsquemaRegistrado = (TfGENECIAG::RegistrarEsquema(), true);

} // namespace

const QByteArray& TfGENECIAG::Esquema()
{
    // Local to the function because RegistrarEsquema already needs the name during static
    // initialisation; it is built at the first call, whatever the order in which the source files
    // initialise.
    static const QByteArray esquema = QByteArrayLiteral("tarvelo-ia");
    return esquema;
}

void TfGENECIAG::RegistrarEsquema()
{
    // Shared by the static initialiser and later calls, so that Qt is given the scheme once.
    static bool registrado = false;
    if (registrado)
        return;
    registrado = true;
    QWebEngineUrlScheme esquema(Esquema());
    esquema.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    esquema.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(esquema);
}

// Empty by default, and StartConversation then wraps the OpenAI client. A factory placed here
// supplies the model of the conversations started afterwards; the current one keeps its own.
std::function<std::unique_ptr<IClienteIA>()>& TfGENECIAG::FabricaModelo()
{
    static std::function<std::unique_ptr<IClienteIA>()> fabrica;
    return fabrica;
}

// Handed out by reference so that the dialog can be replaced. A replacement sets up the printer it
// receives and returns false to give the printing up.
std::function<bool(QPrinter&, QWidget*)>& TfGENECIAG::DialogoImprimir()
{
    static std::function<bool(QPrinter&, QWidget*)> dialogo = [](QPrinter& Impresora, QWidget* Padre) {
        QPrintDialog d(&Impresora, Padre);
        return d.exec() == QDialog::Accepted;
    };
    return dialogo;
}

// Replaceable like the print dialog. An empty result means the user cancelled, and pbPDFClick then
// leaves without a message.
std::function<QString(QWidget*)>& TfGENECIAG::DialogoGuardarPdf()
{
    static std::function<QString(QWidget*)> dialogo = [](QWidget* Padre) {
        QFileDialog d(Padre, QString(), QStringLiteral("Consulta_IA.pdf"), QStringLiteral("Archivos PDF (*.pdf)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets one: "ventas" comes back as "ventas.pdf".
        d.setDefaultSuffix(QStringLiteral("pdf"));
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };
    return dialogo;
}

// Empty until the program's start fills it, so callers have to test it before calling. The result
// tells whether a recording is running after the toggle, not whether the toggle succeeded.
std::function<bool(QWidget*)>& TfGENECIAG::ConmutarDictado()
{
    static std::function<bool(QWidget*)> conmutar;
    return conmutar;
}

TfGENECIAG::TfGENECIAG(QWidget* parent)
    : TForm(parent)
{
    (void)kEsquemaRegistrado;
    SetName(QStringLiteral("fGENECIAG"));
    SetCaption(QStringLiteral("Consultar a la IA"));
    resize(583, 560);
    KeyPreview = true;
    m_carpeta.setAutoRemove(true);
    // Owner only: the folder holds the rendered conversation, the completed instructions and the
    // PDFs made for mail, which may all carry company data.
    QFile::setPermissions(m_carpeta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The page handler takes the folder's path here, and the form hooks further down receive a
    // window whose controls already exist.
    CrearControles();
    OnKeyDown = [this](QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) { FormKeyDown(Sender, Key, Shift); };
    OnClose = [this](QObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    if (ModuloDatos) {
        try {
            const QString memo = ModuloDatos->ParamGeneralTexto(QStringLiteral("CfgIAG"));
            FGeocodificador.AplicarAjustes(memo);
            APIKey = LeerSecretoMemo(memo, QString(), QStringLiteral("ChatGPTAPIKey")).trimmed();
            LangModel = ValorClave(QStringLiteral("LangModel"), memo);
            const QString direccion = ValorClave(QStringLiteral("DireccionServicioIA"), memo).trimmed();
            // Set on the class and not on one client, so it reaches beyond this window. It comes
            // before StartConversation builds its client; an empty setting leaves the address
            // already in force.
            if (!direccion.isEmpty())
                TOpenAIClient::SetBaseAddress(direccion);
        } catch (const std::exception&) {
            // No assistant settings yet: the conversation starts without a key.
        }
    }
    if (fGENEINIC && fGENEINIC->ConfigurarForm)
        fGENEINIC->ConfigurarForm(this);
    if (fGENEINIC && fGENEINIC->SetInternacionalizacion)
        fGENEINIC->SetInternacionalizacion(this);
    DoCreate();
}

TfGENECIAG::~TfGENECIAG()
{
    DoDestroy();
    // The worker was given the model and the stored data sets, so it goes while both are still
    // alive, whatever the order in which the members are declared.
    m_trabajador.reset();
    // The pages go before their profile.
    delete EdgeBrowser;
    // Deleting a child widget takes it out of its parent, so the later destruction of the splitter
    // and the tabs does not reach the browsers again.
    delete EdgeBrowserInformacion;
    for (const QString& pdf : m_pdfsCorreo)
        QFile::remove(pdf);
}

// Builds the window in the order its parts depend on one another: the profile and the channel,
// then the two browsers that share them, then the layouts and signals. It runs once, from the
// constructor, and starts no conversation.
void TfGENECIAG::CrearControles()
{
    PanelControl = new TPanel(this);
    PanelControl->SetName(QStringLiteral("PanelControl"));
    // A widget holds one layout and Qt refuses a second, so the panel's own goes before the button
    // bar is installed. Deleting a null layout does nothing.
    delete PanelControl->layout();
    auto* barra = new QHBoxLayout(PanelControl);
    barra->setContentsMargins(2, 2, 2, 2);
    // Fills the member through the reference and appends the button to the bar, so the order of
    // the calls below is the order on screen.
    const auto boton = [&](TBitBtn*& b, const char* nombre, const QString& texto, const QString& ayuda) {
        b = new TBitBtn(PanelControl, texto);
        b->SetName(QString::fromLatin1(nombre));
        b->setToolTip(ayuda);
        barra->addWidget(b);
    };
    boton(pbMenu, "pbMenu", QStringLiteral("Menú"), QStringLiteral("Menú de Opciones"));
    boton(pbMaximizar, "pbMaximizar", QStringLiteral("Maximizar"), QStringLiteral("Ajustar el área visible a la pantalla"));
    barra->addSpacing(8);
    boton(pbNuevo, "pbNuevo", QStringLiteral("Nuevo"), QStringLiteral("Iniciar una nueva conversación"));
    barra->addSpacing(8);
    boton(pbPrimero, "pbPrimero", QStringLiteral("|<"), QStringLiteral("Ir a la primera pregunta"));
    boton(pbAnterior, "pbAnterior", QStringLiteral("<"), QStringLiteral("Ir a la pregunta anterior"));
    boton(pbSiguiente, "pbSiguiente", QStringLiteral(">"), QStringLiteral("Ir a la pregunta siguiente"));
    boton(pbUltimo, "pbUltimo", QStringLiteral(">|"), QStringLiteral("Ir a la ultima pregunta"));
    barra->addStretch(1);
    boton(pbSalir, "pbSalir", QStringLiteral("&Salir"), QString());

    // Without a storage name the profile is off the record: cache and cookies stay in memory. Both
    // browsers use it, so the handler and the channel script are installed once for the two.
    m_perfil = new QWebEngineProfile(this);
    m_perfil->installUrlSchemeHandler(Esquema(), new TManejadorPaginasIA(m_carpeta.path(), m_perfil));
    m_perfil->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineScript canal;
    canal.setName(QStringLiteral("canal"));
    canal.setSourceCode(ScriptCanal());
    canal.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The main world is where runJavaScript runs by default, so kScriptPagina finds the
    // window.tarveloPuente that this script sets; a variable set in an isolated world would be
    // invisible to it.
    canal.setWorldId(QWebEngineScript::MainWorld);
    m_perfil->scripts()->insert(canal);
    m_canal = new QWebChannel(this);
    m_puente = new TPuenteMensajesIA([this](const QString& m) { WebMessageReceived(m); }, this);
    // The name has to match "c.objects.puente" in ScriptCanal. Both pages share this one channel,
    // so a message does not tell which browser it came from.
    m_canal->registerObject(QStringLiteral("puente"), m_puente);

    const auto navegador = [&](const char* nombre, QWidget* padre) {
        auto* v = new QWebEngineView(padre);
        v->setObjectName(QString::fromLatin1(nombre));
        // The page is a child of its view, so deleting the view in the destructor deletes the page
        // too, while the profile still exists.
        v->setPage(new QWebEnginePage(m_perfil, v));
        v->page()->setWebChannel(m_canal);
        v->setContextMenuPolicy(Qt::NoContextMenu);
        QWebEngineSettings* s = v->page()->settings();
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        // Nothing the page asks for is granted.
        connect(v->page(), &QWebEnginePage::featurePermissionRequested, v->page(),
                [p = v->page()](const QUrl& origen, QWebEnginePage::Feature f) {
                    p->setFeaturePermission(origen, f, QWebEnginePage::PermissionDeniedByUser);
                });
        // Connected for both pages. One callback at most is pending, so PdfTerminado needs no
        // check of which page finished.
        connect(v->page(), &QWebEnginePage::pdfPrintingFinished, this,
                [this](const QString& archivo, bool ok) { PdfTerminado(archivo, ok); });
        // A window.print() in the page arrives here as a request and prints nothing by itself;
        // Imprimir shows the dialog and does the work.
        connect(v, &QWebEngineView::printRequested, this, [this, v] { Imprimir(v); });
        // The page shows only the window's own pages; a link opens in the desktop browser.
        connect(v->page(), &QWebEnginePage::navigationRequested, v, [](QWebEngineNavigationRequest& r) {
            // Frames inside a page and addresses of the private scheme go through. Other
            // main-frame navigations are refused, and a clicked link alone is passed on: a
            // script's redirect to a web address ends here.
            if (!r.isMainFrame() || r.url().scheme().toLatin1() == Esquema())
                return;
            r.reject();
            if (r.navigationType() == QWebEngineNavigationRequest::LinkClickedNavigation)
                AbrirEnNavegador(r.url());
        });
        // Links that ask for a new window come this way and not through the handler above. The
        // request is given no page, so no second browser window opens in the program.
        connect(v->page(), &QWebEnginePage::newWindowRequested, v,
                [](QWebEngineNewWindowRequest& r) { AbrirEnNavegador(r.requestedUrl()); });
        return v;
    };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PagConversacion = new QWidget;
    PagConversacion->setObjectName(QStringLiteral("PagConversacion"));
    PagInformacion = new QWidget;
    PagInformacion->setObjectName(QStringLiteral("PagInformacion"));
    PageControl1->addTab(PagConversacion, QStringLiteral("Conversación"));
    PageControl1->addTab(PagInformacion, QStringLiteral("Información"));

    auto* pregunta = new QWidget;
    auto* capaPregunta = new QVBoxLayout(pregunta);
    capaPregunta->setContentsMargins(0, 0, 0, 0);
    LabelNumeroAlbaran = new QLabel(QStringLiteral("Pregunta a la IA"), pregunta);
    LabelNumeroAlbaran->setObjectName(QStringLiteral("LabelNumeroAlbaran"));
    auto* filaPregunta = new QHBoxLayout;
    edPrompt = new QPlainTextEdit(pregunta);
    edPrompt->setObjectName(QStringLiteral("edPrompt"));
    edPrompt->setFixedHeight(44);
    pbMicro = new TBitBtn(pregunta, QStringLiteral("Dictar"));
    pbMicro->SetName(QStringLiteral("pbMicro"));
    pbMicro->setToolTip(QStringLiteral("Dictar texto en la pregunta"));
    // A checkable button flips by itself at a click; pbMicroClick then sets it to what the
    // recording really does.
    pbMicro->setCheckable(true);
    pbEnviar = new TBitBtn(pregunta, QStringLiteral("Enviar"));
    pbEnviar->SetName(QStringLiteral("pbEnviar"));
    pbEnviar->setToolTip(QStringLiteral("Enviar la pregunta a la IA"));
    filaPregunta->addWidget(edPrompt, 1);
    filaPregunta->addWidget(pbMicro);
    filaPregunta->addWidget(pbEnviar);
    capaPregunta->addWidget(LabelNumeroAlbaran);
    capaPregunta->addLayout(filaPregunta);

    Splitter1 = new QSplitter(Qt::Vertical, PagConversacion);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(pregunta);
    EdgeBrowser = navegador("EdgeBrowser", Splitter1);
    Splitter1->addWidget(EdgeBrowser);
    // Index 1 is the browser, so extra height goes to the conversation and not to the question
    // box.
    Splitter1->setStretchFactor(1, 1);
    (new QVBoxLayout(PagConversacion))->addWidget(Splitter1);
    EdgeBrowserInformacion = navegador("EdgeBrowserInformacion", PagInformacion);
    (new QVBoxLayout(PagInformacion))->addWidget(EdgeBrowserInformacion);
    // The conversation's browser alone is followed: the information page needs no scrolling, and
    // its zoom is set in FormShow.
    connect(EdgeBrowser, &QWebEngineView::loadFinished, this, &TfGENECIAG::NavegacionCompletada);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // Printing, PDF and mail act on the tab in view, which NavegadorActivo picks at the moment of
    // use.
    PopupMenu->addAction(QStringLiteral("&Imprimir"), this, &TfGENECIAG::pbImprimirClick);
    PopupMenu->addSeparator();
    PopupMenu->addAction(QStringLiteral("Guardar como &PDF"), this, &TfGENECIAG::pbPDFClick);
    PopupMenu->addSeparator();
    PopupMenu->addAction(QStringLiteral("Enviar por &EMail"), this, &TfGENECIAG::pbEnviar2_EMailClick);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    principal->addWidget(PanelControl);
    principal->addWidget(PageControl1, 1);
    principal->addWidget(StatusBar1);

    connect(pbMenu, &QPushButton::clicked, this, &TfGENECIAG::pbMenuClick);
    connect(pbMaximizar, &QPushButton::clicked, this, &TfGENECIAG::pbMaximizarClick);
    connect(pbNuevo, &QPushButton::clicked, this, &TfGENECIAG::pbNuevoClick);
    connect(pbPrimero, &QPushButton::clicked, this, &TfGENECIAG::pbPrimeroClick);
    connect(pbAnterior, &QPushButton::clicked, this, &TfGENECIAG::pbAnteriorClick);
    connect(pbSiguiente, &QPushButton::clicked, this, &TfGENECIAG::pbSiguienteClick);
    connect(pbUltimo, &QPushButton::clicked, this, &TfGENECIAG::pbUltimoClick);
    connect(pbSalir, &QPushButton::clicked, this, &TfGENECIAG::pbSalirClick);
    connect(pbMicro, &QPushButton::clicked, this, &TfGENECIAG::pbMicroClick);
    connect(pbEnviar, &QPushButton::clicked, this, &TfGENECIAG::pbEnviarClick);
}

QString TfGENECIAG::CarpetaPaginas() const
{
    return m_carpeta.path();
}

QString TfGENECIAG::Estado() const
{
    return StatusBar1->currentMessage();
}

void TfGENECIAG::MensajeStatusBar(const QString& Texto)
{
    StatusBar1->showMessage(Texto);
}

// A relative name is the program's data folder's: where the table definitions are read from,
// else beside the program.
QString TfGENECIAG::Resuelto(const QString& Archivo)
{
    if (!QFileInfo(Archivo).isRelative())
        return Archivo;
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    const QString definiciones = QDir(QFileInfo(RutaArchivoDATABASETXT(cfg)).path()).filePath(Archivo);
    const QString programa = cfg.CarpetaPrograma + QStringLiteral("data/") + Archivo;
    // The program's copy is taken when it is the only one there. When neither exists the
    // definitions path is returned, so a caller's error message names that one. CarpetaPrograma is
    // joined without a separator and has to end in one.
    return !QFileInfo::exists(definiciones) && QFileInfo::exists(programa) ? programa : definiciones;
}

void TfGENECIAG::showEvent(QShowEvent* event)
{
    // A window hidden and shown again keeps its conversation: FormShow, which starts a new one,
    // runs at the first showing alone.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
    TForm::showEvent(event);
}

// Adapts the window to the origin named in Params, then starts the conversation and draws it. The
// origins are tested in a chain, so the first one found decides the caption and size.
void TfGENECIAG::FormShow()
{
    const QWidget* principal = EntornoVentanas().VentanaPrincipal;
    if (Params.contains(QLatin1String("Origen:General"))) {
        const QString modo = ConfiguracionInicio().ModalidadInterfazOperativa;
        if (modo == QLatin1String("Lateral") || modo == QLatin1String("Clasica"))
            SetFormDimensionStd(this, QStringLiteral("RightSide"));
    } else if (Params.contains(QLatin1String("Origen:TXOQDBGrid"))) {
        SetCaption(QStringLiteral("Preguntar a la IA acerca de esta consulta"));
        // Three quarters of the main window's height: 800 pixels give 600.
        if (principal)
            resize(width(), principal->height() * 3 / 4);
    } else if (Params.contains(QLatin1String("Origen:TfGENEPREV"))) {
        SetCaption(QStringLiteral("Preguntar a la IA acerca de este informe"));
    } else if (Params.contains(QLatin1String("Origen:GetTransactSQL"))) {
        SetCaption(QStringLiteral("Preguntar a la IA para crear una consulta Transact SQL"));
        resize(width(), ScaleValue(230));
        for (QWidget* w : std::initializer_list<QWidget*>{pbNuevo, pbMenu, pbPrimero, pbAnterior, pbSiguiente,
                                                           pbUltimo, pbMaximizar})
            w->setEnabled(false);
        // Tab 1 is the information page. SetRequestInProgress repeats this origin's test, or the
        // end of a request would bring the tab and the disabled buttons back.
        PageControl1->setTabVisible(1, false);
    }
    // For these two origins the core list replaces whatever the opener put in AttachedFile. It has
    // to be set before StartConversation, which attaches the files.
    if (Params.contains(QLatin1String("Origen:General")) || Params.contains(QLatin1String("Origen:GetTransactSQL")))
        AttachedFile = kArchivosNucleo;
    // A main window shrunk to its title bar is no place to centre a modal window on: the screen is.
    if (windowModality() != Qt::NonModal && principal && principal->height() <= 50)
        if (const QScreen* pantalla = screen())
            move(pantalla->availableGeometry().center() - rect().center());
    // The browser engine is part of the program: both pages are ready at once.
    FWebViewReady = true;
    // The zoom follows the menu font, with 10 points as 1.0: 12 points give 1.2. A font sized in
    // pixels reports -1 point, and the resulting -0.1 falls back to 1.0.
    const qreal zoom = QApplication::font("QMenu").pointSizeF() / 10.0;
    EdgeBrowserInformacion->setZoomFactor(zoom > 0 ? zoom : 1.0);
    PageControl1->setCurrentIndex(0);
    // Loads the template that RenderConversation needs, so the two calls cannot change places.
    StartConversation();
    RenderConversation();
}

// Resets what belongs to one conversation and prepares its client and model. The text in
// m_estado.TheConversation is cleared by pbNuevoClick and not here, and the token usage rows stay,
// told apart by the conversation number raised here.
void TfGENECIAG::StartConversation()
{
    ++FTokenConversationId;
    m_estado.FLastResponseId.clear();
    FNextQuestionId = 0;
    FAttachedFileId.clear();
    FStoredDataSets.Vaciar();
    // The worker asks the conversation's model: a new conversation has a new one.
    m_trabajador.reset();
    // The model wraps the client, so it goes before the next line replaces that client.
    m_modelo.reset();
    FOpenAI = std::make_unique<TOpenAIClient>(APIKey, LangModel);
    try {
        FOpenAI->LoadInstructions(Instrucciones(QStringLiteral("AskAIPrompt.md")));
        QFile plantilla(Resuelto(QStringLiteral("IAHTMLTemplate.html")));
        if (!plantilla.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                QStringLiteral("No se encuentra el archivo %1.").arg(plantilla.fileName()).toStdString());
        FHTMLTemplate = QString::fromUtf8(plantilla.readAll());
    } catch (const std::exception& e) {
        // The conversation goes on without instructions or without a template.
        Aviso(QString::fromUtf8(e.what()));
    }
    RefreshTokenUsagePage();
    // Attaching the files runs on this thread and may wait for the network. Exceptions derived
    // from std::exception are caught below, so the cursor is restored after them as well.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        AdjuntarArchivos(*FOpenAI);
        m_modelo = FabricaModelo() ? FabricaModelo()() : std::make_unique<TClienteOpenAIIA>(*FOpenAI);
    } catch (const std::exception& e) {
        // m_modelo is still empty at this point, so pbEnviarClick answers with a warning until
        // another conversation starts successfully.
        FOpenAI.reset();
        Aviso(QString::fromUtf8(e.what()));
    }
    QApplication::restoreOverrideCursor();
}

// The instructions as shipped, with the SQL dialect of the company's database named, so the
// model writes statements the engine runs.
QString TfGENECIAG::Instrucciones(const QString& Archivo) const
{
    QFile f(Resuelto(Archivo));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("No se encuentra el archivo %1.").arg(f.fileName()).toStdString());
    QString texto = QString::fromUtf8(f.readAll());
    texto.replace(QStringLiteral("{{SQL_DIALECT}}"), Dialecto());
    // The completed text goes to a copy in the window's folder, and the shipped file stays as it
    // is. Its ".md" name keeps the copy out of the pages' reach, since the handler serves ".html"
    // names.
    QFile copia(QDir(m_carpeta.path()).filePath(QStringLiteral("instrucciones.md")));
    if (!copia.open(QIODevice::WriteOnly | QIODevice::Truncate) || copia.write(texto.toUtf8()) < 0)
        throw std::runtime_error("No se pueden preparar las instrucciones del asistente.");
    // The copy is closed, and so written out, when this method returns, before the caller hands
    // its path to the client.
    return copia.fileName();
}

void TfGENECIAG::AdjuntarArchivos(TOpenAIClient& Cliente)
{
    Cliente.ClearConversationFiles();
    const QString adjuntos = AttachedFile.trimmed();
    if (adjuntos.isEmpty())
        return;
    QStringList nombres;
    // Blank entries are skipped: "a.txt; ;b.pdf" gives two names.
    for (const QString& n : adjuntos.split(QLatin1Char(';')))
        if (!n.trimmed().isEmpty())
            nombres << Resuelto(n.trimmed());
    // The core files may already have a store, prepared when the main window started. If one is
    // found the client is seeded with it and nothing is uploaded; if not, they are uploaded like
    // other files.
    if (adjuntos.compare(kArchivosNucleo, Qt::CaseInsensitive) == 0) {
        QString almacen, clave;
        QStringList ids;
        if (TOpenAIClient::TryGetCoreVectorStore(APIKey, nombres, almacen, ids, clave)) {
            Cliente.SeedCoreVectorStore(clave, almacen, ids);
            // value(0) gives an empty text for an empty list, where indexing would be out of
            // range.
            FAttachedFileId = ids.value(0);
            return;
        }
    }
    // An exception here leaves the loop and ends in StartConversation, which then drops the
    // client: a conversation does not start with part of its files. FAttachedFileId keeps the
    // first identifier obtained.
    for (const QString& nombre : nombres) {
        const QString id = Cliente.UploadFileCached(APIKey, nombre);
        if (FAttachedFileId.isEmpty())
            FAttachedFileId = id;
        // Files that retrieval can search join the conversation's files; the others are handed to
        // the model directly as input.
        if (TOpenAIClient::IsSupportedForRetrieval(nombre))
            Cliente.AddConversationFile(id);
        else
            Cliente.AddDirectInputFile(id);
    }
}

// FMarkdown is the text on display, a copy of the conversation kept in m_estado. Before the window
// is shown, RenderConversation returns at once and the text waits for FormShow.
void TfGENECIAG::SetMarkdown(const QString& AMarkdown)
{
    FMarkdown = AMarkdown;
    RenderConversation();
}

// The one road from the conversation's Markdown to its page: Markdown (with the statements'
// markers) to HTML, then its maps and the template with the notice.
QString TfGENECIAG::PaginaConversacion() const
{
    return PaginaDe(MarkdownToHtml(FMarkdown));
}

QString TfGENECIAG::PaginaDe(const QString& Cuerpo) const
{
    return ApplyHtmlTemplate(FHTMLTemplate, AplicarMapas(Cuerpo, FGeocodificador), true, FuenteInterfaz().family());
}

// The page is drawn at once with the places already known; the others are looked up on a worker
// thread and the page drawn again when they are back. A place the service did not give is asked
// again only at the next drawing, so a failing service cannot keep the window busy.
void TfGENECIAG::RenderConversation()
{
    if (!FWebViewReady)
        return;
    const QString cuerpo = MarkdownToHtml(FMarkdown);
    PintarConversacion(cuerpo);
    if (!FGeocodificador.DireccionesPendientes(cuerpo).isEmpty())
        FGeocodificador.ResolverPendientes(cuerpo, this, [this] {
            // Converted afresh, because the conversation may have grown or been cleared during the
            // lookups and the earlier body would bring an old page back. Calling
            // PintarConversacion and not RenderConversation keeps places still unknown from
            // starting another round at once.
            if (FWebViewReady)
                PintarConversacion(MarkdownToHtml(FMarkdown));
        });
}

void TfGENECIAG::PintarConversacion(const QString& Cuerpo)
{
    const QString html = PaginaDe(Cuerpo);
    WritePageAndNavigate(EdgeBrowser, html, kPaginaConversacion);
    // Answer follows the page, so an opener that waits for the window gets the last page drawn
    // when the user leaves with Escape. pbSalirClick empties it, and a request that ends in Cerrar
    // replaces it.
    Answer = html;
}

// Rewrites the whole page from the usage rows, at the start of a conversation and at both ends of
// a request, so a question is listed before its tokens are known.
void TfGENECIAG::RefreshTokenUsagePage()
{
    if (!FWebViewReady)
        return;
    WritePageAndNavigate(EdgeBrowserInformacion,
                         ApplyHtmlTemplate(FHTMLTemplate, CuerpoCosteTokens(m_estado.FTokenUsage, FTokenConversationId),
                                           false, FuenteInterfaz().family()),
                         kPaginaInformacion);
}

void TfGENECIAG::WritePageAndNavigate(QWebEngineView* Vista, const QString& Html, const QString& Archivo)
{
    QFile f(QDir(m_carpeta.path()).filePath(Archivo));
    // The byte order mark marks the file as UTF-8. The flush brings a write error out here, before
    // the browser is sent to the page.
    if (m_carpeta.isValid() && f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        f.write(QByteArrayLiteral("\xEF\xBB\xBF") + Html.toUtf8()) >= 0 && f.flush()) {
        f.close();
        Vista->load(QUrl(QString::fromLatin1(Esquema()) + QStringLiteral("://paginas/") + Archivo +
                         QStringLiteral("?v=") + Ticks()));
        return;
    }
    Vista->setHtml(Html, QUrl(QString::fromLatin1(Esquema()) + QStringLiteral("://paginas/")));
}

// Runs after each load of the conversation page, failed ones included, as the result is not looked
// at.
void TfGENECIAG::NavegacionCompletada(bool)
{
    if (!isVisible()) {
        show();
        raise();
        activateWindow();
    }
    const qreal zoom = QApplication::font("QMenu").pointSizeF() / 10.0;
    EdgeBrowser->setZoomFactor(zoom > 0 ? zoom : 1.0);
    // Besides scrolling without animation, this first order installs the functions that the page's
    // own buttons call, such as those that show the SQL or delete a question.
    EjecutarEnPagina(EdgeBrowser, QStringLiteral("window.TelvanERPGeneciagScripts.scrollToLastQuestion(true);"));
    // Focus moves when this window is the active one, so a page that finishes late does not pull
    // the user out of another window.
    if (isActiveWindow() && edPrompt->isEnabled())
        edPrompt->setFocus();
    // Removes the "Adaptación visual..." message left by FinishRequest. During a request the
    // worker's progress text stays.
    if (!FRequestInProgress)
        MensajeStatusBar(QString());
}

void TfGENECIAG::EjecutarEnPagina(QWebEngineView* Vista, const QString& Orden)
{
    // A freshly loaded page has lost the functions, so their definitions travel ahead of each
    // order; where they already exist the script's first test skips them.
    Vista->page()->runJavaScript(kScriptPagina + Orden);
}

// Receives what the page posts as JSON. Text that is not an object, an unknown type and a deletion
// without an identifier are ignored; a missing field reads as an empty text.
void TfGENECIAG::WebMessageReceived(const QString& Mensaje)
{
    const QJsonDocument doc = QJsonDocument::fromJson(Mensaje.toUtf8());
    if (!doc.isObject())
        return;
    const QString tipo = doc.object().value(QStringLiteral("type")).toString();
    const QString id = doc.object().value(QStringLiteral("questionId")).toString();
    if (tipo == QLatin1String("print-start")) {
        FPrintInProgress = true;
        MensajeStatusBar(kImprimiendo);
    } else if (tipo == QLatin1String("print-end")) {
        FinImpresion();
    } else if (tipo == QLatin1String("delete-question") && !id.isEmpty()) {
        DeleteQuestion(id);
    }
}

// The page's script has already removed the question from view, and here the Markdown follows. The
// "::" picks the free function, which the method's own name hides. If the text comes back
// unchanged there is no redraw.
void TfGENECIAG::DeleteQuestion(const QString& Id)
{
    const QString antes = m_estado.TheConversation;
    m_estado.TheConversation = ::DeleteQuestion(antes, Id);
    if (m_estado.TheConversation != antes)
        SetMarkdown(m_estado.TheConversation);
}

QWebEngineView* TfGENECIAG::NavegadorActivo() const
{
    return PageControl1->currentIndex() == 1 ? EdgeBrowserInformacion : EdgeBrowser;
}

// The page script's navigation, the focus back in the question box.
void TfGENECIAG::Navegar(const QString& Direccion)
{
    // The word goes into the script unescaped, so callers pass fixed words; one other than first,
    // last or next means previous. A jump leaves the question 24 pixels below the top edge: with
    // the page at 500 it lies at 524 and the marker is 525. "Next" looks beyond 527 and "previous"
    // before 523, so neither finds the same question again.
    EjecutarEnPagina(EdgeBrowser,
                     QStringLiteral("window.TelvanERPGeneciagScripts.navigateToQuestion(\"%1\");").arg(Direccion));
    edPrompt->setFocus();
}

void TfGENECIAG::pbPrimeroClick()
{
    Navegar(QStringLiteral("first"));
}

void TfGENECIAG::pbAnteriorClick()
{
    Navegar(QStringLiteral("prev"));
}

void TfGENECIAG::pbSiguienteClick()
{
    Navegar(QStringLiteral("next"));
}

void TfGENECIAG::pbUltimoClick()
{
    Navegar(QStringLiteral("last"));
}

void TfGENECIAG::pbMenuClick()
{
    if (!FRequestInProgress)
        PopupMenu->popup(QCursor::pos());
}

// As a child of the main window's area the frame is maximised inside it; a window of its own is
// fitted by SetFormDimensionStd instead.
void TfGENECIAG::pbMaximizarClick()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Marco()))
        sub->showMaximized();
    else
        SetFormDimensionStd(this, QStringLiteral("Fit"));
}

void TfGENECIAG::pbMicroClick()
{
    // The order of the tests matters: calling an empty std::function throws, so it is checked
    // first. During a request the dictation is not touched. setChecked raises no click, so the
    // handler does not call itself.
    const bool activo = !FRequestInProgress && ConmutarDictado() && ConmutarDictado()(edPrompt);
    pbMicro->setChecked(activo);
}

void TfGENECIAG::pbImprimirClick()
{
    // The order takes a round trip: window.print() in the page raises printRequested, and that
    // calls Imprimir.
    EjecutarEnPagina(NavegadorActivo(), QStringLiteral("window.TelvanERPGeneciagScripts.print();"));
}

void TfGENECIAG::Imprimir(QWebEngineView* Vista)
{
    // Printing goes on after this method returns, so the printer is shared with the finishing
    // handler, which keeps it alive and lets it go with the connection.
    auto impresora = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (!DialogoImprimir()(*impresora, this))
        return;
    FPrintInProgress = true;
    MensajeStatusBar(kImprimiendo);
    // Connected before the printing starts and for one signal, so a second printing does not run
    // the handler of the first again.
    connect(
        Vista, &QWebEngineView::printFinished, this, [this, impresora](bool) { FinImpresion(); },
        Qt::SingleShotConnection);
    Vista->print(impresora.get());
}

// Only the printing's own messages go: the engine's PDF export raises the page's print messages
// too, and their end may come after the export's result, which the user must still see.
void TfGENECIAG::FinImpresion()
{
    FPrintInProgress = false;
    if (Estado() == kImprimiendo || Estado() == kEsperaImpresion)
        MensajeStatusBar(QString());
}

void TfGENECIAG::pbPDFClick()
{
    const QString archivo = DialogoGuardarPdf()(this);
    if (archivo.isEmpty())
        return;
    if (!StartPdfExport(archivo, {}))
        MensajeStatusBar(QStringLiteral("No se ha podido iniciar la exportación a PDF."));
}

void TfGENECIAG::pbEnviar2_EMailClick()
{
    // In the window's own folder: the desktop composer reads it after it starts, and the
    // folder goes with the window.
    const QString pdf = QDir(m_carpeta.path()).filePath(QStringLiteral("Consulta_IA_") + Ticks() + QStringLiteral(".pdf"));
    // The callback runs from PdfTerminado, after the result message, which it clears at its end. A
    // refusal and an exception from the mail client lead to the same notice; a failed export
    // removes its file.
    const bool iniciada = StartPdfExport(pdf, [this, pdf](bool Correcto) {
        if (Correcto) {
            bool abierto = false;
            try {
                abierto = Correo.EnviarEMailOutlook({}, {}, QStringLiteral("Conversación con IA sobre información empresarial"),
                                                    CuerpoCorreo(), pdf, {}, false);
            } catch (const std::exception&) {
            }
            if (!abierto)
                MensajeInformacion(QStringLiteral("No se ha podido abrir el cliente de correo Outlook."));
        } else {
            QFile::remove(pdf);
        }
        MensajeStatusBar(QString());
    });
    if (!iniciada)
        MensajeStatusBar(QStringLiteral("No se ha podido iniciar la exportación a PDF."));
}

// Returns whether the export was started, not whether it was written: that arrives later in
// PdfTerminado. A second export is refused while one is pending.
bool TfGENECIAG::StartPdfExport(const QString& Archivo, std::function<void(bool)> Callback)
{
    QWebEngineView* vista = NavegadorActivo();
    if (!vista->page() || FPdfExportCallback)
        return false;
    // The stored callback doubles as the busy mark, so a caller without one gets an empty function
    // in place of null.
    FPdfExportCallback = Callback ? std::move(Callback) : [](bool) {};
    MensajeStatusBar(QStringLiteral("Generando el archivo PDF..."));
    vista->page()->printToPdf(Archivo);
    return true;
}

void TfGENECIAG::PdfTerminado(const QString&, bool Correcto)
{
    MensajeStatusBar(Correcto ? QStringLiteral("El archivo PDF se ha generado correctamente.")
                              : QStringLiteral("No se ha podido generar el archivo PDF."));
    // Taken out and cleared before the call, so the callback may start another export. The
    // explicit null is needed because a moved-from std::function has no specified content.
    auto llamada = std::move(FPdfExportCallback);
    FPdfExportCallback = nullptr;
    if (llamada)
        llamada(Correcto);
}

void TfGENECIAG::pbNuevoClick()
{
    if (FRequestInProgress)
        return;
    // Override cursors stack: StartConversation sets and restores its own, and the wait cursor
    // stays until the restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_estado.TheConversation.clear();
    m_estado.FLastResponseId.clear();
    SetMarkdown(QString());
    StartConversation();
    QApplication::restoreOverrideCursor();
    edPrompt->clear();
    PageControl1->setCurrentIndex(0);
    edPrompt->setFocus();
}

void TfGENECIAG::pbSalirClick()
{
    // Leaving by this button gives the opener no answer, unlike Escape, which keeps the last page.
    Answer.clear();
    Close();
}

void TfGENECIAG::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Escape) {
        Key = 0;
        // Enter in the question box sends it, and a zeroed key counts as used. With Shift held the
        // key goes on to the standard keys like others.
        Close();
    } else if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && edPrompt->hasFocus() && !(Shift & Qt::ShiftModifier)) {
        Key = 0;
        pbEnviarClick();
    } else if (fGENEINIC && fGENEINIC->TeclasEstandar) {
        fGENEINIC->TeclasEstandar->FormKeyDownStandard(this, Key, Shift);
    }
}

// A running request or printing keeps the window open and says why, since the worker or the engine
// is still busy with it.
void TfGENECIAG::FormClose(QObject*, TCloseAction& Action)
{
    if (FRequestInProgress) {
        MensajeStatusBar(QStringLiteral("Espere a que termine la consulta en curso."));
        Action = TCloseAction::caNone;
    } else if (FPrintInProgress) {
        MensajeStatusBar(kEsperaImpresion);
        Action = TCloseAction::caNone;
    } else if (!Modal()) {
        // A window shown on its own is freed at closing. A modal one is left alone: its opener
        // holds it as a local variable and still reads Answer from it.
        Action = TCloseAction::caFree;
    }
}

void TfGENECIAG::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    // Room for the other buttons first: "Salir" becomes a square without its caption.
    int ocupado = 0;
    // With seven hints of 60 pixels and no scaling, the buttons take 7 x 66 = 462; adding 90 and
    // 24, a panel narrower than 576 gets the square button.
    for (const TBitBtn* b : {pbMenu, pbMaximizar, pbNuevo, pbPrimero, pbAnterior, pbSiguiente, pbUltimo})
        ocupado += b->sizeHint().width() + 6;
    const int ancho = ScaleValue(90);
    if (PanelControl->width() < ocupado + ancho + 24) {
        pbSalir->setText(QString());
        pbSalir->setFixedWidth(pbSalir->height());
    } else {
        pbSalir->setText(QStringLiteral("&Salir"));
        pbSalir->setFixedWidth(ancho);
    }
}

// Locks and unlocks the window around a request. New and menu stay disabled for the Transact SQL
// origin, as FormShow left them; the navigation buttons are not touched.
void TfGENECIAG::SetRequestInProgress(bool Ocupado)
{
    FRequestInProgress = Ocupado;
    for (QWidget* w : std::initializer_list<QWidget*>{pbEnviar, pbNuevo, pbMicro, pbMenu, edPrompt})
        w->setEnabled(!Ocupado && !(Params.contains(QLatin1String("Origen:GetTransactSQL")) &&
                                    (w == pbNuevo || w == pbMenu)));
    PageControl1->setTabVisible(1, !Ocupado && !Params.contains(QLatin1String("Origen:GetTransactSQL")));
    if (Ocupado) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
        // Disabling the box took the focus away, so it is given back after the box is enabled
        // again.
        edPrompt->setFocus();
    }
}

void TfGENECIAG::pbEnviarClick()
{
    const QString pregunta = edPrompt->toPlainText();
    if (pregunta.isEmpty())
        return;
    if (!m_modelo) {
        Aviso(QStringLiteral("La conversación no ha sido iniciada."));
        return;
    }
    if (FRequestInProgress)
        return;
    // Raised after the checks, so a refused question uses up no number; the first question of a
    // conversation is 1.
    ++FNextQuestionId;
    TPeticionIA peticion =
        PrepararPeticion(pregunta, FNextQuestionId, Params, m_estado.FLastResponseId, FStoredDataSets);
    if (!peticion.ExecuteParams.contains(QLatin1String("Origen:GetTransactSQL"))) {
        // The row starts with zero tokens, and its index travels with the request so that the
        // reply can find it: the third row has index 2. Transact SQL requests get no row.
        m_estado.FTokenUsage.append({FTokenConversationId, pregunta, 0, 0});
        peticion.LTokenUsageIndex = int(m_estado.FTokenUsage.size()) - 1;
        RefreshTokenUsagePage();
    }
    MensajeStatusBar(EstadoInicial(peticion.ExecuteParams));
    // Created at the conversation's first question and reused by the following ones. It keeps the
    // connection parameters and limits read now, so changed settings take effect with the next
    // conversation.
    if (!m_trabajador) {
        TSqlConnectionParams empresa;
        if (SesionDatos() && SesionDatos()->Database)
            empresa = SesionDatos()->Database->Conexion().Params();
        QString cfg;
        try {
            if (ModuloDatos)
                cfg = ModuloDatos->ParamGeneralTexto(QStringLiteral("CfgIAG"));
        } catch (const std::exception&) {
        }
        m_trabajador = std::make_unique<TTrabajadorPreguntaIA>(*m_modelo, FStoredDataSets, empresa,
                                                               LimitesAsistente(cfg));
        connect(m_trabajador.get(), &TTrabajadorPreguntaIA::Estado, this, &TfGENECIAG::MensajeStatusBar);
        connect(m_trabajador.get(), &TTrabajadorPreguntaIA::Terminada, this, &TfGENECIAG::FinishRequest);
    }
    // Set before the worker starts, so that a quick reply finds the window locked and unlocks it;
    // a worker that does not start has it undone below.
    SetRequestInProgress(true);
    if (!m_trabajador->Iniciar(peticion)) {
        SetRequestInProgress(false);
        MensajeStatusBar(QString());
    }
}

void TfGENECIAG::FinishRequest(const TPeticionIA& Peticion, const TRespuestaIA& Respuesta)
{
    // Unlocked before anything else: while the request counts as running, FormClose would refuse
    // the Close() of the Cerrar case.
    SetRequestInProgress(false);
    MensajeStatusBar(QString());
    // The free function updates m_estado and decides how to end; the usage page is drawn after it
    // to show the figures it recorded.
    const TFinPeticionIA fin = ::FinishRequest(Peticion, Respuesta, m_estado);
    RefreshTokenUsagePage();
    switch (fin) {
    case TFinPeticionIA::Error:
        // The question stays in the box, so the user can send it again.
        MensajeInformacion(Respuesta.ErrorMessage);
        return;
    case TFinPeticionIA::Cerrar:
        Answer = m_estado.Answer;
        Close();
        return;
    case TFinPeticionIA::Mostrar:
        // Stays on the bar until the new page has loaded and NavegacionCompletada clears it.
        MensajeStatusBar(QStringLiteral("Adaptación visual..."));
        SetMarkdown(m_estado.TheConversation);
        edPrompt->clear();
        return;
    }
}
