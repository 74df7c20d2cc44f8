// The assistant's window with the real browser engine offscreen and a scripted model: the
// page from the shipped template, a question typed with markup shown as text, the window
// refusing to close while a question runs, the statement button, the page's print and delete
// messages, a PDF written, the desktop composer called, a new conversation on the token page,
// and no request leaving the window's own pages; the microphone button dictating into the
// question and an answer's address drawn as its map once the place is back.
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/ConsultaIA.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/DictadoMarco.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/MessageSink.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/office/GrabadorAudio.h"
#include "platform/ui/Controles.h"
#include "support/ProgramaFalso.h"
#include "support/MotorWebPrueba.h"
#include "support/TempFolder.h"
#include "tools/assistant/DictadoIA.h"
#include "tools/assistant/MapasIA.h"
#include "tools/assistant/PreguntaIA.h"
#include "tools/assistant/SentenciasIA.h"
#include "tools/assistant/windows/ConmutadorDictado.h"
#include "tools/assistant/windows/RegistroAsistente.h"
#include "tools/assistant/windows/TfGENECIAG.h"

#include <QApplication>
#include <QScreen>
#include <QAudioFormat>
#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace
{

const bool kEntornoMotorAsistente = PrepararMotorWebPrueba();

// Answers in turn; the first answer waits until the test lets it go.
class TModeloDeVentana : public IClienteIA
{
public:
    QStringList respuestas;
    QSemaphore primera;
    int preguntas = 0;

    QString AskAI(const QString&, QString& ConversationId, const QString&) override
    {
        const int n = ++preguntas;
        if (n == 1)
            primera.acquire();
        ConversationId = QStringLiteral("resp-%1").arg(n);
        return respuestas.value(n - 1);
    }
    qint64 LastInputTokens() const override { return 10; }
    qint64 LastOutputTokens() const override { return 3; }
};

// Every request the pages make.
class TRegistroPeticiones : public QWebEngineUrlRequestInterceptor
{
public:
    void interceptRequest(QWebEngineUrlRequestInfo& Info) override
    {
        QMutexLocker l(&m_mutex);
        m_urls << Info.requestUrl();
    }
    QList<QUrl> Urls()
    {
        QMutexLocker l(&m_mutex);
        return m_urls;
    }

private:
    QMutex m_mutex;
    QList<QUrl> m_urls;
};

// The desktop browser: the addresses it was asked to open.
class TNavegadorEscritorio : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    void Abrir(const QUrl& Direccion) { abiertas << Direccion; }
};

// The browser engine's pages and PDFs come from its own processes, which a loaded machine can
// hold back for a minute or more; a wait ends as soon as its condition holds.
bool Esperar(const std::function<bool()>& Condicion, int Ms = 180000)
{
    QDeadlineTimer plazo(Ms);
    while (!Condicion()) {
        if (plazo.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// The value of an expression in the page.
QVariant EnPagina(QWebEngineView* Vista, const QString& Expresion)
{
    QVariant valor;
    bool listo = false;
    Vista->page()->runJavaScript(Expresion, [&](const QVariant& v) {
        valor = v;
        listo = true;
    });
    Esperar([&] { return listo; }, 30000);
    return valor;
}

// Escape as the window receives it (an event of its own: the key filter tells a new key from one
// travelling up by the event's address, which a test's stack may repeat).
void Escape(QWidget* Ventana)
{
    auto tecla = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Ventana, tecla.get());
}

class VentanaAsistente : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kEntornoMotorAsistente);
        TMensajeria::Instance().SetSink(&sink);
        ConfiguracionInicio().CarpetaPrograma = QStringLiteral(TARVELO_SOURCE_DIR "/");
        TfGENECIAG::FabricaModelo() = [this]() -> std::unique_ptr<IClienteIA> {
            auto m = std::make_unique<TModeloDeVentana>();
            m->respuestas = respuestas;
            modelo = m.get();
            return m;
        };
    }
    void TearDown() override
    {
        TfGENECIAG::FabricaModelo() = nullptr;
        TfGENECIAG::DialogoGuardarPdf() = nullptr;
        ConfiguracionInicio().CarpetaPrograma.clear();
        TMensajeria::Instance().SetSink(nullptr);
    }
    // Waits for the conversation page drawn after the load numbered Antes (loads counted by
    // Seguir) to be there, with n questions.
    void Seguir(TfGENECIAG& v)
    {
        QObject::connect(v.EdgeBrowser, &QWebEngineView::loadFinished, [this] { ++cargas; });
    }
    bool Dibujada(TfGENECIAG& v, int Antes, int n)
    {
        return Esperar([&] {
            return cargas > Antes && !v.EdgeBrowser->page()->isLoading() &&
                   v.EdgeBrowser->url().scheme().toLatin1() == TfGENECIAG::Esquema() &&
                   EnPagina(v.EdgeBrowser, "document.getElementById('final-documento') !== null && "
                                           "document.getElementsByClassName('ai-question').length")
                           .toInt() == n;
        });
    }

    THeadlessMessageSink sink;
    TTempFolder carpeta;
    QStringList respuestas;
    TModeloDeVentana* modelo = nullptr;
    int cargas = 0;
};

TEST_F(VentanaAsistente, ConversacionEnLaPagina)
{
    respuestas = {"Hay **3** pedidos. <script>window.inyectado = 1;</script>",
                  "Con la sentencia ([ver](https://ejemplo.test/ayuda)):\r\n\r\n[[SQLTOGGLEBLOCK|ai-sql-7|SELECT+COUNT%28%2A%29+FROM+PEDIDO]]"};
    TRegistroPeticiones peticiones;
    QPointer<TfGENECIAG> v = new TfGENECIAG;
    // A failed check leaves no window behind with a worker waiting or the recorder gone.
    const std::shared_ptr<void> fin(nullptr, [&](void*) {
        if (v && modelo)
            modelo->primera.release();
        delete v.data();
    });
    v->EdgeBrowser->page()->profile()->setUrlRequestInterceptor(&peticiones);
    v->Params = "Origen:TXOQDBGrid";
    Seguir(*v);
    v->show();
    ASSERT_TRUE(v->Iniciada());
    EXPECT_EQ(v->Caption(), "Preguntar a la IA acerca de esta consulta");
    ASSERT_TRUE(Dibujada(*v, 0, 0)) << "the empty conversation page did not load";
    EXPECT_TRUE(EnPagina(v->EdgeBrowser, "document.querySelector('.ai-warning') !== null").toBool());
    EXPECT_EQ(QFileInfo(v->CarpetaPaginas()).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                   QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());

    // A question with markup, sent with Return; while it runs the window stays open.
    const QString pregunta = "<script>window.inyectado = 2;</script>¿Cuántos pedidos hay?";
    v->edPrompt->setPlainText(pregunta);
    v->edPrompt->setFocus();
    QTest::keyClick(v->edPrompt, Qt::Key_Return);
    EXPECT_TRUE(v->RequestInProgress());
    EXPECT_FALSE(v->edPrompt->isEnabled());
    EXPECT_EQ(v->edPrompt->toPlainText(), pregunta) << "Return inserted a line break";
    Escape(v);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->Estado(), "Espere a que termine la consulta en curso.");
    ASSERT_TRUE(Esperar([&] { return modelo != nullptr; }));
    int antes = cargas;
    modelo->primera.release();
    ASSERT_TRUE(Esperar([&] { return !v->RequestInProgress(); }));
    ASSERT_TRUE(Dibujada(*v, antes, 1));
    EXPECT_EQ(EnPagina(v->EdgeBrowser, "document.querySelector('.ai-question').textContent").toString(), pregunta);
    EXPECT_TRUE(EnPagina(v->EdgeBrowser, "document.body.innerText").toString().contains(
        "<script>window.inyectado = 1;</script>"));
    EXPECT_EQ(EnPagina(v->EdgeBrowser, "document.scripts.length").toInt(), 0);
    EXPECT_EQ(EnPagina(v->EdgeBrowser, "typeof window.inyectado").toString(), "undefined");
    ASSERT_EQ(v->TokenUsage().size(), 1);
    EXPECT_EQ(v->TokenUsage()[0].InputTokens, 10);
    EXPECT_TRUE(v->edPrompt->toPlainText().isEmpty());

    // The statement's button shows and hides it (its handler is the one the page allows).
    v->edPrompt->setPlainText("¿Con qué sentencia?");
    antes = cargas;
    v->pbEnviarClick();
    ASSERT_TRUE(Esperar([&] { return !v->RequestInProgress(); }));
    ASSERT_TRUE(Dibujada(*v, antes, 2));
    EXPECT_EQ(EnPagina(v->EdgeBrowser, "document.querySelector('.ai-sql-toggle').click();"
                                       "document.querySelector('.ai-sql-toggle').textContent + '|' + "
                                       "document.getElementById('ai-sql-7').style.display")
                  .toString(),
              "Ocultar SQL|block");
    EXPECT_EQ(EnPagina(v->EdgeBrowser, "document.getElementById('ai-sql-7').textContent").toString(),
              "SELECT COUNT(*)\nFROM PEDIDO");
    v->pbPrimeroClick();
    v->pbUltimoClick();

    // A link opens in the desktop browser; the page stays.
    TNavegadorEscritorio escritorio;
    QDesktopServices::setUrlHandler("https", &escritorio, "Abrir");
    EnPagina(v->EdgeBrowser, "document.querySelector('a').click(); 1");
    EXPECT_TRUE(Esperar([&] { return !escritorio.abiertas.isEmpty(); }, 10000));
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(escritorio.abiertas.value(0), QUrl("https://ejemplo.test/ayuda"));
    EXPECT_EQ(v->EdgeBrowser->url().scheme().toLatin1(), TfGENECIAG::Esquema());
    EXPECT_EQ(EnPagina(v->EdgeBrowser, "document.getElementsByClassName('ai-question').length").toInt(), 2);

    // The page's print messages: no closing while printing.
    EnPagina(v->EdgeBrowser, "window.dispatchEvent(new Event('beforeprint')); 1");
    ASSERT_TRUE(Esperar([&] { return v->PrintInProgress(); }));
    EXPECT_EQ(v->Estado(), "Imprimiendo...");
    v->Close();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->Estado(), "Espere a que termine o cancele la impresión en curso.");
    EnPagina(v->EdgeBrowser, "window.dispatchEvent(new Event('afterprint')); 1");
    ASSERT_TRUE(Esperar([&] { return !v->PrintInProgress(); }));
    EXPECT_EQ(v->Estado(), "");

    // Deleting the last question takes it out of the conversation for good.
    antes = cargas;
    EnPagina(v->EdgeBrowser, "var b = document.createElement('button');"
                             "document.querySelectorAll('.ai-question')[1].appendChild(b);"
                             "window.TelvanERPGeneciagScripts.deleteQuestion(b); 1");
    ASSERT_TRUE(Esperar([&] { return !v->TheConversation().contains("question-2"); }));
    ASSERT_TRUE(Dibujada(*v, antes, 1));
    EXPECT_TRUE(v->TheConversation().contains("question-1"));

    // Saved as PDF.
    const QString pdf = carpeta.File("conversacion.pdf");
    TfGENECIAG::DialogoGuardarPdf() = [&](QWidget*) { return pdf; };
    v->pbPDFClick();
    ASSERT_TRUE(Esperar([&] { return v->Estado() == "El archivo PDF se ha generado correctamente."; }));
    // The export raises the page's print messages too; their end, even after the result, leaves it.
    ASSERT_TRUE(Esperar([&] { return !v->PrintInProgress(); }));
    v->WebMessageReceived(R"({"type":"print-end"})");
    EXPECT_EQ(v->Estado(), "El archivo PDF se ha generado correctamente.");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));

    // Sent by e-mail: the composer gets the subject, the body and the PDF, which stays until
    // the window goes.
    const QString guion = carpeta.File("xdg-email");
    QFile g(guion);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(GuionQueAnotaArgumentos(carpeta.File("args.txt")).toUtf8());
    g.close();
    g.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    v->Correo.ProgramaCorreoEscritorio = guion;
    v->pbEnviar2_EMailClick();
    const QStringList args = ArgumentosAnotados(carpeta.File("args.txt"));
    ASSERT_FALSE(args.isEmpty());
    const QString todo = args.join('\n');
    EXPECT_TRUE(todo.contains("Conversación con IA sobre información empresarial"));
    EXPECT_TRUE(todo.contains("Te envío adjunto un documento PDF"));
    const int adjunto = int(args.indexOf("--attach"));
    ASSERT_GE(adjunto, 0);
    const QString enviado = args.value(adjunto + 1);
    EXPECT_TRUE(enviado.startsWith(v->CarpetaPaginas()));
    EXPECT_TRUE(QFile::exists(enviado));
    for (const auto& m : sink.Shown())
        ADD_FAILURE() << qPrintable(m.text);

    // A new conversation: number 2 on the token page, with an empty table.
    antes = cargas;
    v->pbNuevoClick();
    EXPECT_EQ(v->TokenConversationId(), 2);
    EXPECT_TRUE(v->TheConversation().isEmpty());
    QFile info(v->CarpetaPaginas() + "/informacion.html");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QString coste = QString::fromUtf8(info.readAll());
    EXPECT_TRUE(coste.contains("Conversación N.1") && coste.contains("Conversación N.2"));

    // Escape hands back the last page; the child window goes, its PDF with it.
    ASSERT_TRUE(Dibujada(*v, antes, 0));
    const QString carpetaPaginas = v->CarpetaPaginas();
    EXPECT_EQ(v->Answer, v->PaginaConversacion());
    EXPECT_TRUE(v->Answer.contains("id=\"final-documento\""));
    Escape(v);
    ASSERT_TRUE(Esperar([&] { return v.isNull(); }));
    EXPECT_FALSE(QFile::exists(enviado));
    EXPECT_FALSE(QFile::exists(carpetaPaginas));

    // Nothing but the window's own pages was asked for.
    const QList<QUrl> urls = peticiones.Urls();
    EXPECT_FALSE(urls.isEmpty());
    for (const QUrl& u : urls)
        EXPECT_EQ(u.scheme().toLatin1(), TfGENECIAG::Esquema()) << qPrintable(u.toString());
}

// The microphone button records and, pressed again, puts the transcription into the question;
// the answer names an address: the page comes at once without a map, and again with the map
// when the place is back from the search service, the window never waiting for it.
TEST_F(VentanaAsistente, ElMicrofonoDictaLaPreguntaYLaDireccionDeLaRespuestaSeHaceMapa)
{
    TServicioOpenAIPrueba servicio;
    ASSERT_TRUE(servicio.Listo()) << "the fake service did not start";
    TTempFolder cache, temporal;
    servicio.ApuntarCliente(cache.Path());
    const QString temporalPrevio = ConfiguracionInicio().CarpetaTemporal;
    ConfiguracionInicio().CarpetaTemporal = temporal.Path();
    const TAjustesTranscripcion ajustes{"sk-ventana", "gpt-pregunta"};
    SetAjustesTranscripcionPrueba(&ajustes);
    QBuffer sonido;
    sonido.setData(QByteArray(44100 / 10 * 2, '\0'));
    sonido.open(QIODevice::ReadOnly);
    QAudioFormat formato;
    formato.setSampleFormat(QAudioFormat::Int16);
    formato.setChannelCount(1);
    formato.setSampleRate(44100);
    office::TGrabadorAudio::SetFuentePrueba(
        [&] { return office::TGrabadorAudio::TFuente{&sonido, formato, "sin señal"}; });
    TGeocodificadorIA::SetEspera([](int) {});
    RegistrarAsistente();
    const std::shared_ptr<void> deshacer(nullptr, [&](void*) {
        AsignarAbridorIA(nullptr);
        CalentamientoAsistente() = nullptr;
        TfGENECIAG::ConmutarDictado() = nullptr;
        ConmutadorDictado() = {};
        TGeocodificadorIA::SetEspera({});
        office::TGrabadorAudio::SetFuentePrueba({});
        SetAjustesTranscripcionPrueba(nullptr);
        ConfiguracionInicio().CarpetaTemporal = temporalPrevio;
        TServicioOpenAIPrueba::SoltarCliente();
    });
    const QString sede = QStringLiteral("Gran Vía 1, Bilbao");
    servicio.Guion(
        {{"POST /v1/audio/transcriptions",
          QJsonArray{QJsonObject{{"status", 200}, {"body", QJsonObject{{"text", " ¿Dónde está la sede? "}}}}}},
         {"GET /search?format=jsonv2&limit=1&q=" + CodificarURL(sede),
          QJsonArray{QJsonObject{{"status", 200},
                                 {"body", QJsonArray{QJsonObject{{"lat", "43.263"}, {"lon", "-2.935"}}}},
                                 {"delay", 0.5}}}}});
    respuestas = {"La sede:\n\n[[MAPADDRESS|" + sede + "]]"};

    QPointer<TfGENECIAG> v = new TfGENECIAG;
    const std::shared_ptr<void> fin(nullptr, [&](void*) {
        if (v && modelo)
            modelo->primera.release();
        delete v.data();
    });
    v->Geocodificador().DireccionGeocodificacion = servicio.Base();
    v->Geocodificador().CAFile = servicio.Autoridad();
    Seguir(*v);
    v->show();
    ASSERT_TRUE(Dibujada(*v, 0, 0));

    v->pbMicro->click();
    ASSERT_TRUE(GrabacionAudioActiva()) << qPrintable(sink.Shown().value(0).text);
    EXPECT_TRUE(v->pbMicro->isChecked());
    v->pbMicro->click();
    EXPECT_FALSE(GrabacionAudioActiva());
    EXPECT_FALSE(v->pbMicro->isChecked());
    ASSERT_TRUE(Esperar([] { return !TranscripcionDictadoEnCurso(); }, 20000));
    EXPECT_EQ(v->edPrompt->toPlainText(), "¿Dónde está la sede?");

    int antes = cargas;
    v->pbEnviarClick();
    ASSERT_TRUE(Esperar([&] { return modelo != nullptr; }));
    modelo->primera.release();
    ASSERT_TRUE(Esperar([&] { return !v->RequestInProgress(); }));
    const bool mapaEnLaPrimera = v->Answer.contains("<iframe");
    ASSERT_TRUE(Dibujada(*v, antes, 1));
    ASSERT_TRUE(Esperar([&] { return v->Answer.contains("<iframe"); }, 20000)) << "the map never came";
    EXPECT_FALSE(mapaEnLaPrimera) << "the page waited for the search service";
    EXPECT_TRUE(v->Answer.contains("43.263"));
    EXPECT_FALSE(v->Answer.contains("MAPADDRESS"));
    int busquedas = 0;
    for (const QJsonValue& p : servicio.Peticiones())
        busquedas += p.toObject().value("path").toString().startsWith("/search");
    EXPECT_EQ(busquedas, 1);
    for (const auto& m : sink.Shown())
        ADD_FAILURE() << qPrintable(m.text);
}

// The main menu's opening: a child window with the database description; the modal openings
// answer what the window hands back (Salir: nothing).
TEST_F(VentanaAsistente, RegistroYAperturaModal)
{
    RegistrarAsistente();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfGENECIAG"));
    EXPECT_TRUE(CalentamientoAsistente() != nullptr);
    ConfiguracionInicio().NivelAccesoIA = "Total";
    // A main window shrunk to its title bar: the modal window is centred on the screen.
    QWidget principal;
    principal.setGeometry(0, 0, 300, 40);
    principal.show();
    const QPointer<QWidget> principalPrevia = EntornoVentanas().VentanaPrincipal;
    EntornoVentanas().VentanaPrincipal = &principal;
    QPoint centro, centroPantalla;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<TfGENECIAG*>(w); v && v->isVisible()) {
                EXPECT_EQ(v->Caption(), "Preguntar a la IA acerca de este informe");
                centro = v->geometry().center();
                centroPantalla = v->screen()->availableGeometry().center();
                v->pbSalir->click();
            }
    });
    QString respuesta = "x";
    ConsultarIA({}, "Origen:TfGENEPREV", respuesta);
    EntornoVentanas().VentanaPrincipal = principalPrevia;
    EXPECT_TRUE(respuesta.isEmpty());
    EXPECT_LE((centro - centroPantalla).manhattanLength(), 10) << centro.x() << "," << centro.y();
    ConfiguracionInicio().NivelAccesoIA = "Ninguno";
    AsignarAbridorIA(nullptr);
    CalentamientoAsistente() = nullptr;
}

} // namespace

#include "VentanaAsistenteTest.moc"
