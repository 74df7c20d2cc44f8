// Dictation: the spoken data-set references and the insertion rule, and the toggle driven by the
// standard F7 key with a scripted sound source (no microphone) and the loopback fake of the
// transcription service.
#include "core/data/components/SesionDatos.h"
#include "core/data/routines/ArchivosTemporales.h"
#include "core/shell/framework/DictadoMarco.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/OpenAIClient.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/office/GrabadorAudio.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "platform/ui/UiPrueba.h"
#include "tools/assistant/DictadoIA.h"
#include "tools/assistant/windows/ConmutadorDictado.h"

#include <QBuffer>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtEndian>

#include <gtest/gtest.h>

namespace
{

TEST(DictadoTextos, NumerosArrobasPuntoFinalEInsercion)
{
    // digitos is compared only when ok is true. Case, surrounding blanks and a stray accent are
    // forgiven, while a word outside the known ones, such as "veinte", is rejected.
    struct CasoNumero
    {
        const char* palabra;
        bool ok;
        const char* digitos;
    } const numeros[] = {{"tres", true, "3"}, {"Tres", true, "3"}, {" 12 ", true, "12"}, {"", false, ""},
                         {"veinte", false, ""}, {"una", true, "1"}, {"Díez", true, "10"}};
    for (const CasoNumero& c : numeros) {
        QString d;
        EXPECT_EQ(NumberWordToDigits(QString::fromUtf8(c.palabra), d), c.ok) << c.palabra;
        if (c.ok)
            EXPECT_EQ(d, QString::fromUtf8(c.digitos)) << c.palabra;
    }
    // The word must stand alone, so "arrobador" is left as it is, and case does not matter. Digits
    // are taken only singly here: "arroba 7" becomes "@7" but "arroba 12" stays whole, although
    // NumberWordToDigits accepts 12 by itself. Every reference in a sentence is replaced, not just
    // the first.
    const std::pair<const char*, const char*> arrobas[] = {
        {"arroba dos", "@2"},
        {"Arroba 7", "@7"},
        {"arroba uno", "@1"},
        {"arroba 12", "arroba 12"},
        {"arroba veinte", "arroba veinte"},
        {"Une arroba dos con ARROBA DOS y arroba tres", "Une @2 con @2 y @3"},
        {"el arrobador dos", "el arrobador dos"},
    };
    for (const auto& [texto, esperado] : arrobas)
        EXPECT_EQ(ReplaceSpokenArroba(QString::fromUtf8(texto)), QString::fromUtf8(esperado)) << texto;
    // The replacement runs first and copes with the full stop right after the number; the stop is
    // then removed. An ellipsis is not a final stop and stays.
    EXPECT_EQ(SinPuntoFinal(ReplaceSpokenArroba("Ver el dataset arroba dos.")), "Ver el dataset @2");
    EXPECT_EQ(SinPuntoFinal("Espera..."), "Espera...");
    EXPECT_EQ(SinPuntoFinal("Sin punto"), "Sin punto");

    // Text already present is kept and the dictation goes on a new CRLF line, while an empty box
    // takes the text alone. Blanks before the old content and line breaks after the new text are
    // trimmed, but the control character \x01 is not a blank and stays.
    EXPECT_EQ(ContenidoConDictado("", "Texto"), "Texto");
    EXPECT_EQ(ContenidoConDictado("Hola", "Texto"), "Hola\r\nTexto");
    EXPECT_EQ(ContenidoConDictado("  Hola", "Texto\r\n"), "Hola\r\nTexto");
    EXPECT_EQ(ContenidoConDictado("\tHola\x01", "x"), "Hola\x01\r\nx");

    // The small hour, minute, second and millisecond show the zero padding: 9:05:07.042 becomes
    // 090507042.
    const QDateTime momento(QDate(2026, 12, 30), QTime(9, 5, 7, 42));
    EXPECT_EQ(ArchivoGrabacionDictado("/tmp/t", "U1", momento), "/tmp/t/Audio_U1_20261230_090507042.wav");
    // Each character of the user code that does not suit a file name becomes an underscore, so
    // "../x y" turns into "___x_y" and the recording stays in the given folder.
    EXPECT_EQ(ArchivoGrabacionDictado("/tmp/t", "../x y", momento), "/tmp/t/Audio____x_y_20261230_090507042.wav");
}

// A sine of 441 Hz at half scale, 16-bit mono 44,100 Hz, for so many milliseconds.
QByteArray Sonido(int ms)
{
    // 50 ms give 2205 frames of two bytes, that is 4410 bytes, the data length a recording's
    // header must state.
    const int tramas = 44100 * ms / 1000;
    QByteArray d(tramas * 2, '\0');
    // Samples are written as little-endian whatever the machine, the byte order WAV data uses. At
    // 441 Hz one wave takes exactly 100 frames.
    for (int t = 0; t < tramas; ++t)
        qToLittleEndian<qint16>(qint16(16000 * std::sin(2 * M_PI * 441.0 * t / 44100)), d.data() + 2 * t);
    return d;
}

// One fake service serves the whole suite, while each test gets its own window, folders, sound and
// message sink. SetUp replaces several process-wide settings with ones that point into this
// object, so whatever it sets TearDown must put back before the members are destroyed.
class Dictado : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_servicio = std::make_unique<TServicioOpenAIPrueba>(); }
    static void TearDownTestSuite() { s_servicio.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_servicio->Listo()) << "the fake service did not start";
        s_servicio->ApuntarCliente(cache.Path());
        // The global folder and the active user are saved before being replaced, so that
        // recordings land in a folder of the test and the next suite finds the old values.
        m_temporal = ConfiguracionInicio().CarpetaTemporal;
        ConfiguracionInicio().CarpetaTemporal = temporal.Path();
        m_usuario = CodigoUsuarioActivo;
        CodigoUsuarioActivo = "U1";
        TMensajeria::Instance().SetSink(&mensajes);
        Ajustes("sk-dictado");
        Fuente(true);
        InstalarDictado();
        // The service outlives each test, so the script is emptied here. Tests that count
        // Peticiones() rely on starting with none.
        s_servicio->Guion({});
        formulario.resize(300, 200);
        auto* capa = new QVBoxLayout(&formulario);
        capa->addWidget(edit);
        capa->addWidget(memo);
        // The window must be active, or setFocus in F7 would not give the control the focus.
        ASSERT_TRUE(MostrarActiva(&formulario));
    }
    void TearDown() override
    {
        // A transcription still running would otherwise finish after the settings and objects it
        // uses are gone, so waiting comes first.
        Esperar();
        ConmutadorDictado() = {};
        // The scripted source holds a pointer to this fixture and must not outlive it. The same
        // goes for the message sink, which is a member.
        office::TGrabadorAudio::SetFuentePrueba({});
        SetAjustesTranscripcionPrueba(nullptr);
        TMensajeria::Instance().SetSink(nullptr);
        CodigoUsuarioActivo = m_usuario;
        ConfiguracionInicio().CarpetaTemporal = m_temporal;
        TServicioOpenAIPrueba::SoltarCliente();
    }
    void Ajustes(const QString& clave)
    {
        // The second value differs from the "gpt-transcribe" expected in the request, so sending
        // it by mistake would show in the first F7 test.
        const TAjustesTranscripcion a{clave, "gpt-pregunta"};
        SetAjustesTranscripcionPrueba(&a);
    }
    // The scripted input: a short sound, or a source that cannot start.
    void Fuente(bool arranca)
    {
        // QBuffer ignores setData while it is open, hence the close first. Reopening also returns
        // to the start, so a test that records again calls Fuente again.
        sonido.close();
        sonido.setData(Sonido(50));
        sonido.open(QIODevice::ReadOnly);
        // The format has to match what Sonido writes, since the WAV header is checked against it.
        QAudioFormat f;
        f.setSampleFormat(QAudioFormat::Int16);
        f.setChannelCount(1);
        f.setSampleRate(44100);
        // A null device stands for a source that cannot start, and the last field is the reason
        // that ends up in the notice to the user.
        office::TGrabadorAudio::SetFuentePrueba([this, arranca, f] {
            return office::TGrabadorAudio::TFuente{arranca ? &sonido : nullptr, f, "sin señal"};
        });
    }
    static void Guion(int status, const QJsonValue& cuerpo, double demora = 0)
    {
        // The answer is tied to the transcription route. The delay holds it back, which leaves
        // room to test what happens while the text is on its way.
        const QJsonObject r{{"status", status}, {"body", cuerpo}, {"delay", demora}};
        s_servicio->Guion({{"POST /v1/audio/transcriptions", QJsonArray{r}}});
    }
    static QJsonArray Peticiones() { return s_servicio->Peticiones(); }
    // F7 through the framework's key handler of the window, with the focus on w.
    void F7(QWidget* w)
    {
        // A control created after the window was shown is still hidden and cannot take the focus,
        // so it is shown first. Processing events lets the focus change arrive before the key
        // does.
        w->show();
        w->setFocus();
        QCoreApplication::processEvents();
        int tecla = Qt::Key_F7;
        teclas.FormKeyDownStandard(&formulario, tecla, Qt::NoModifier);
    }
    static void Esperar()
    {
        // The answer arrives through the event loop, so the wait keeps processing events. After 20
        // seconds it gives up without failing, and the checks that follow report the missing text.
        QDeadlineTimer plazo(20000);
        while (TranscripcionDictadoEnCurso() && !plazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The mark is recognised by this exact background colour, so a change of colour in the
    // dictation code must be made here too.
    static bool Marcado(QWidget* w) { return w->palette().color(QPalette::Base) == QColor(0xFF, 0xEB, 0xEB); }
    // The recordings anywhere under the temporary folder.
    QStringList Grabaciones() const
    {
        QStringList r;
        for (QDirIterator it(temporal.Path(), {"Audio_*.wav"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            r << it.next();
        return r;
    }
    QStringList Avisos() const
    {
        QStringList r;
        for (const auto& e : mensajes.Shown())
            r << e.kind + ": " + e.text;
        return r;
    }

    // It is static so that it can be started once in SetUpTestSuite and shared by the suite.
    static inline std::unique_ptr<TServicioOpenAIPrueba> s_servicio;
    TTempFolder cache;
    TTempFolder temporal;
    QString m_temporal;
    QString m_usuario;
    THeadlessMessageSink mensajes;
    QBuffer sonido;
    TTeclasEstandar teclas;
    TForm formulario;
    // Both controls are created without a parent. The layout in SetUp hands them to formulario,
    // which deletes them.
    QLineEdit* edit = new QLineEdit;
    QPlainTextEdit* memo = new QPlainTextEdit;
};

// F7 marks the memo and records; F7 anywhere else stops, the memo stays marked while the text
// is on its way and a press meanwhile does nothing; the text goes to the memo, which is
// unmarked; the recording is gone. A second dictation adds a line.
TEST_F(Dictado, F7GrabaYLaSegundaPulsacionInsertaEnElControlDeInicio)
{
    // The colour is kept to check that unmarking brings back the original one, not just some other
    // colour.
    const QColor base = memo->palette().color(QPalette::Base);
    // The blanks around the text, the spoken reference and the final stop must all be dealt with
    // before insertion. The delay makes sure the third F7 comes while the request is still
    // pending.
    Guion(200, QJsonObject{{"text", " Ver el dataset arroba dos. "}}, 0.3);
    F7(memo);
    ASSERT_TRUE(GrabacionAudioActiva()) << qPrintable(Avisos().join('\n'));
    EXPECT_TRUE(Marcado(memo));
    EXPECT_EQ(AliasGrabacionAudio(), "TelvanERPAudio_U1");
    EXPECT_TRUE(QFileInfo(ArchivoGrabacionAudio()).fileName().startsWith("Audio_U1_"));
    // The path is taken while recording, so that the file can be looked for once the dictation has
    // ended.
    const QString archivo = ArchivoGrabacionAudio();
    // The focus is now on edit, yet the text must still go to memo: the target is fixed by the
    // press that starts the recording.
    F7(edit);
    EXPECT_FALSE(GrabacionAudioActiva());
    EXPECT_TRUE(TranscripcionDictadoEnCurso());
    EXPECT_TRUE(Marcado(memo));
    F7(edit); // while the text is on its way: nothing
    EXPECT_FALSE(GrabacionAudioActiva());
    Esperar();
    EXPECT_EQ(memo->toPlainText(), "Ver el dataset @2");
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(Marcado(memo));
    EXPECT_EQ(memo->palette().color(QPalette::Base), base);
    EXPECT_TRUE(DictadoControlObjetivo().isNull());
    EXPECT_FALSE(QFile::exists(archivo));
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
    const QJsonArray p = Peticiones();
    // A single request shows that the press made during the transcription sent nothing more.
    ASSERT_EQ(p.size(), 1);
    const QJsonArray partes = p[0].toObject().value("parts").toArray();
    ASSERT_EQ(partes.size(), 3);
    // The multipart body carries the model, the language list and the audio, in that order, each
    // encoded in base64 by the fake service.
    EXPECT_EQ(QByteArray::fromBase64(partes[0].toObject().value("data_b64").toString().toLatin1()), "gpt-transcribe");
    EXPECT_EQ(partes[1].toObject().value("name").toString(), "languages[]");
    const QByteArray wav = QByteArray::fromBase64(partes[2].toObject().value("data_b64").toString().toLatin1());
    // In a plain WAV header the sample rate is at byte 24, the bits per sample at 34 and the data
    // length at 40. The length must be all 4410 bytes of the sound, so stopping at once loses
    // nothing.
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 44100u);
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 34), 16u);
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), quint32(Sonido(50).size()));

    Guion(200, QJsonObject{{"text", "Y otra línea"}});
    // The first recording has read the sound to its end, so it is loaded again before the second.
    Fuente(true);
    F7(memo);
    F7(memo);
    Esperar();
    // The line break is inserted as CRLF, but QPlainTextEdit returns it as a single \n.
    EXPECT_EQ(memo->toPlainText(), "Ver el dataset @2\nY otra línea");
    EXPECT_TRUE(Grabaciones().isEmpty());
}

// A grid or a combo box is no target: nothing is recorded and nothing is said.
TEST_F(Dictado, F7EnUnaRejillaOUnComboNoGraba)
{
    QTableView rejilla(&formulario);
    QComboBox combo(&formulario);
    // An editable combo box holds a QLineEdit, the same kind of control that accepts dictation
    // elsewhere. The loop includes it to check that it is refused because it belongs to a combo
    // box.
    combo.setEditable(true);
    for (QWidget* w : {static_cast<QWidget*>(&rejilla), static_cast<QWidget*>(&combo),
                       static_cast<QWidget*>(combo.lineEdit())}) {
        F7(w);
        EXPECT_FALSE(GrabacionAudioActiva());
        EXPECT_FALSE(Marcado(w));
    }
    EXPECT_TRUE(Avisos().isEmpty());
    EXPECT_TRUE(Peticiones().isEmpty());
}

// Every way out leaves no recording behind and the control unmarked: a source that fails to
// start, no key, a refused transcription.
TEST_F(Dictado, LosFallosSeAvisanYNoDejanGrabacion)
{
    // With no source, the first press already ends in a notice, so there is no second press to
    // make.
    Fuente(false);
    F7(edit);
    EXPECT_FALSE(GrabacionAudioActiva());
    EXPECT_FALSE(Marcado(edit));
    EXPECT_EQ(Avisos(), QStringList("A: No ha sido posible transcribir el audio. Motivo: No se pudo iniciar la "
                                    "grabacion de audio: sin señal"));
    EXPECT_TRUE(Grabaciones().isEmpty());

    // The notices are cleared between cases because each comparison expects the full list to hold
    // just one.
    mensajes.Clear();
    Fuente(true);
    // A key made only of blanks counts as no key. Nothing reaches the service, and the two presses
    // give a single notice.
    Ajustes("  ");
    F7(edit);
    F7(edit);
    Esperar();
    EXPECT_EQ(Avisos(), QStringList("A: No se ha configurado la API Key de IA para transcribir audio."));
    EXPECT_FALSE(Marcado(edit));
    EXPECT_TRUE(Grabaciones().isEmpty());
    EXPECT_TRUE(Peticiones().isEmpty());

    mensajes.Clear();
    // The key is set again, since the case before left it blank and the request would never be
    // sent.
    Ajustes("sk-dictado");
    edit->setText("Antes");
    Guion(500, QJsonObject{{"error", "caído"}});
    Fuente(true);
    F7(edit);
    F7(edit);
    Esperar();
    // The notice carries the status and the body as the service sent it, with the accented letter
    // still in its JSON escape. The text already in the box is not touched.
    EXPECT_EQ(Avisos(), QStringList("A: No ha sido posible transcribir el audio. Motivo: Error transcribiendo "
                                    "audio (500): {\"error\": \"ca\\u00eddo\"}"));
    EXPECT_EQ(edit->text(), "Antes");
    EXPECT_FALSE(Marcado(edit));
    EXPECT_TRUE(Grabaciones().isEmpty());
}

// The recordings a crashed run left go at the first recording after the start: the user's own,
// not another user's.
TEST_F(Dictado, LasGrabacionesDeUnaCaidaSeBorran)
{
    // The folder is asked for after SetUp has redirected the temporary one, so the files planted
    // here belong to the test.
    const QDir carpeta(CarpetaTemporalPrivada());
    for (const char* nombre : {"Audio_U1_20200101_000000000.wav", "Audio_U2_20200101_000000000.wav"}) {
        QFile f(carpeta.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Guion(200, QJsonObject{{"text", "x"}});
    F7(edit);
    ASSERT_TRUE(GrabacionAudioActiva());
    // entryList sorts by name, which puts U1 before U2. Comparing the whole list shows at once
    // that the old U1 file is gone, that the new recording exists and that U2's file remains.
    EXPECT_EQ(carpeta.entryList({"Audio_*.wav"}, QDir::Files),
              QStringList({QFileInfo(ArchivoGrabacionAudio()).fileName(), "Audio_U2_20200101_000000000.wav"}));
    F7(edit);
    Esperar();
    // The finished recording is removed as well, and the other user's file is still there after
    // the whole cycle.
    EXPECT_EQ(carpeta.entryList({"Audio_*.wav"}, QDir::Files), QStringList("Audio_U2_20200101_000000000.wav"));
}

// The window goes on answering its timers while a slow transcription runs.
TEST_F(Dictado, LaVentanaNoSeBloqueaDuranteLaTranscripcion)
{
    Guion(200, QJsonObject{{"text", "tarde"}}, 0.5);
    // The ticks can only grow while the event loop runs, so they measure whether the transcription
    // blocks it.
    int ticks = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++ticks; });
    reloj.start(20);
    F7(edit);
    F7(edit);
    // Without a transcription running, Esperar would return at once and the tick count would mean
    // nothing.
    ASSERT_TRUE(TranscripcionDictadoEnCurso());
    Esperar();
    // A timer of 20 ms could fire about 25 times in the half second of delay. Asking for 5 leaves
    // room for a slow machine.
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(edit->text(), "tarde");
}

// Data-bound boxes take the text through their field, the data set left in edit.
TEST_F(Dictado, LasCajasDeDatosEscribenEnSuCampo)
{
    TMemoryDataSet datos;
    datos.columns = {{"CODIGO", ftInteger, 0}, {"NOTAS", ftMemo, 0}, {"NOMBRE", ftString, 60}};
    // One field starts with text and the other empty, so both insertion rules are tried through
    // the data set.
    datos.source = {{1, "Hola", ""}};
    TDataSource fuente;
    fuente.SetDataSet(&datos);
    datos.Open();
    auto* notas = new TDBMemo(&formulario);
    notas->SetDataSource(&fuente);
    notas->SetDataField("NOTAS");
    auto* nombre = new TDBEdit(&formulario);
    nombre->SetDataSource(&fuente);
    nombre->SetDataField("NOMBRE");
    // This one scripted answer serves both dictations of the loop.
    Guion(200, QJsonObject{{"text", "dictado"}});
    for (QWidget* w : {static_cast<QWidget*>(notas), static_cast<QWidget*>(nombre)}) {
        Fuente(true);
        F7(w);
        F7(w);
        Esperar();
    }
    // The text is in the record being edited but has not been posted, so saving or cancelling is
    // still up to the user.
    EXPECT_EQ(datos.State(), dsEdit);
    EXPECT_EQ(datos.FieldByName("NOTAS")->AsString(), "Hola\r\ndictado");
    EXPECT_EQ(datos.FieldByName("NOMBRE")->AsString(), "dictado");
    EXPECT_EQ(nombre->text(), "dictado");
    EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().join('\n'));
}

} // namespace
