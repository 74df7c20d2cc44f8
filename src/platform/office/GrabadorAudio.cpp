/*
 * Records the default audio input into FileName through a TEscritorWav and plays that file back.
 * Grabar opens the writer, starts the input and connects its readyRead signal to Volcar, which
 * moves the waiting bytes into the writer. Grabar, Guardar, Detener and Close all end a running
 * recording through TerminarGrabacion, which reads the last bytes and completes the file header. A
 * test source, when set, takes the place of the audio device.
 */
#include "platform/office/GrabadorAudio.h"
#include "platform/office/EscritorWav.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSource>
#include <QDataStream>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace office
{

namespace
{
// Shared by all recorders; while it is empty the real device is used.
std::function<TGrabadorAudio::TFuente()> g_fuentePrueba;
}

void TGrabadorAudio::SetFuentePrueba(std::function<TFuente()> Fuente)
{
    g_fuentePrueba = std::move(Fuente);
}

TGrabadorAudio::TGrabadorAudio(QObject* owner)
    : QObject(owner)
{
}

TGrabadorAudio::~TGrabadorAudio()
{
    Close();
}

QByteArray TGrabadorAudio::WavMinimo()
{
    QByteArray wav;
    QDataStream s(&wav, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, whereas WAV numbers are little-endian.
    s.setByteOrder(QDataStream::LittleEndian);
    // writeRawData adds no length prefix, which the stream operator would do for a string.
    const auto etiqueta = [&s](const char* t) { s.writeRawData(t, 4); };
    etiqueta("RIFF");
    // 4 bytes for WAVE, 26 for the fmt chunk, 12 for fact and 10 for data with its pad byte make
    // 52. The closing CR LF lies outside this size, giving 62 bytes in all.
    s << quint32(52);
    etiqueta("WAVE");
    etiqueta("fmt ");
    s << quint32(18) << quint16(1) << quint16(1) << quint32(22050) << quint32(22050) << quint16(1)
      << quint16(8) << quint16(40);
    etiqueta("fact");
    s << quint32(4) << quint32(1);
    etiqueta("data");
    // One sample of silence, 128 in unsigned 8-bit sound, and the pad byte of the odd chunk.
    s << quint32(1) << quint8(128) << quint8(0);
    s.writeRawData("\r\n", 2);
    return wav;
}

bool TGrabadorAudio::HayEntradaAudio()
{
    return !QMediaDevices::audioInputs().isEmpty();
}

QString TGrabadorAudio::MensajeSinEntradaAudio()
{
    return QStringLiteral("Este equipo no tiene ningún dispositivo de entrada de audio: no es "
                          "posible grabar.");
}

void TGrabadorAudio::Open()
{
    m_abierto = true;
}

void TGrabadorAudio::Close()
{
    QString error;
    TerminarGrabacion(error);
    if (m_reproductor)
        m_reproductor->stop();
    // The player goes before the output because it holds a plain pointer to it.
    m_reproductor.reset();
    m_salida.reset();
    m_abierto = false;
}

bool TGrabadorAudio::Grabar(QString& Error)
{
    // Names the step in progress and is moved on at each later failure, so it has meaning only
    // when the answer is false.
    PasoFallido = gpEntrada;
    if (!g_fuentePrueba && !HayEntradaAudio()) {
        Error = MensajeSinEntradaAudio();
        return false;
    }
    if (!m_abierto)
        Open();
    // A recording still running is completed first, since its writer and source are replaced
    // below.
    TerminarGrabacion(Error);
    TFuente prueba;
    QAudioFormat formato;
    // Created before the input format is chosen, because the writer's stored format is the first
    // one offered to the device.
    m_escritor = std::make_unique<TEscritorWav>(Frecuencia, Bits);
    if (g_fuentePrueba) {
        prueba = g_fuentePrueba();
        formato = prueba.Formato;
    } else {
        const QAudioDevice dispositivo = QMediaDevices::defaultAudioInput();
        formato = m_escritor->FormatoEntrada(dispositivo.preferredFormat(),
                                             dispositivo.isFormatSupported(m_escritor->Formato()));
    }
    // The file is ready before the input starts, so a path that cannot be written never starts the
    // device.
    if (!m_escritor->Abrir(FileName, formato, Error)) {
        PasoFallido = gpFormato;
        m_escritor.reset();
        return false;
    }
    // With a test source the device it supplies becomes the capture, and a null one counts as a
    // failed start.
    const bool iniciada = g_fuentePrueba ? (m_captura = prueba.Dispositivo) != nullptr
                                         : IniciarCaptura(formato, Error);
    if (!iniciada) {
        if (g_fuentePrueba)
            Error = prueba.Error;
        PasoFallido = gpInicio;
        // A separate string keeps the reason for the failed start from being overwritten while
        // cleaning up.
        QString cierre;
        TerminarGrabacion(cierre);
        return false;
    }
    // Sound that arrived before the connection is not lost: readAll takes everything waiting at
    // the next signal or at the end.
    connect(m_captura, &QIODevice::readyRead, this, &TGrabadorAudio::Volcar);
    return true;
}

bool TGrabadorAudio::IniciarCaptura(const QAudioFormat& formato, QString& Error)
{
    m_fuente = std::make_unique<QAudioSource>(QMediaDevices::defaultAudioInput(), formato);
    // The device returned by start belongs to the audio source, so m_captura is only borrowed and
    // must not outlive m_fuente.
    m_captura = m_fuente->start();
    if (m_captura && m_fuente->error() == QAudio::NoError)
        return true;
    Error = QStringLiteral("No es posible iniciar la grabación desde el dispositivo de "
                           "entrada de audio.");
    return false;
}

void TGrabadorAudio::Volcar()
{
    // Does nothing once either end is gone, so TerminarGrabacion can call it after a failed start
    // too.
    if (m_captura && m_escritor)
        m_escritor->Anadir(m_captura->readAll());
}

// Stops the input, writes what it still holds and completes the file's header.
bool TGrabadorAudio::TerminarGrabacion(QString& Error)
{
    FalloAlDetener = false;
    // With nothing being recorded this succeeds at once, which lets Guardar be called after
    // Detener.
    if (!m_fuente && !m_escritor)
        return true;
    // Must come before the source is stopped, as the device can no longer be read afterwards.
    Volcar();
    // A test device is not owned here and may live on; without this its signals would still reach
    // Volcar.
    if (m_captura)
        disconnect(m_captura, nullptr, this, nullptr);
    if (m_fuente) {
        // Read before stop, which resets the source's error.
        FalloAlDetener = m_fuente->error() != QAudio::NoError;
        m_fuente->stop();
    }
    m_captura = nullptr;
    if (FalloAlDetener) {
        Error = QStringLiteral("El dispositivo de entrada de audio falló durante la grabación.");
        m_fuente.reset();
        // After a device failure the file is still completed with what was captured, but the
        // answer is false and Error keeps the device's message.
        QString cierre;
        if (m_escritor)
            m_escritor->Cerrar(cierre);
        m_escritor.reset();
        return false;
    }
    m_fuente.reset();
    const bool ok = !m_escritor || m_escritor->Cerrar(Error);
    m_escritor.reset();
    return ok;
}

bool TGrabadorAudio::Grabando() const
{
    // Without a source, a capture can only come from the test device and counts as recording. A
    // real source counts only while active, so an idle one answers false.
    if (!m_fuente)
        return m_captura != nullptr;
    return m_fuente->state() == QAudio::ActiveState;
}

bool TGrabadorAudio::Guardar(const QString& Destino, QString& Error)
{
    // The recording must be ended before copying; until then the header holds zero sizes.
    if (!TerminarGrabacion(Error))
        return false;
    const QString origen = FileName;
    // Also protects the recording from the removal below, which would delete the very file to be
    // saved.
    if (origen == Destino)
        return true;
    // QFile::copy does not overwrite an existing file.
    if (QFile::exists(Destino))
        QFile::remove(Destino);
    if (!QFile::copy(origen, Destino)) {
        Error = QStringLiteral("No es posible guardar la grabación en %1").arg(Destino);
        return false;
    }
    return true;
}

bool TGrabadorAudio::HaySalidaAudio()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

QString TGrabadorAudio::MensajeSinSalidaAudio()
{
    return QStringLiteral("Este equipo no tiene ningún dispositivo de salida de audio: no es "
                          "posible reproducir la grabación.");
}

bool TGrabadorAudio::Reproducir(QString& Error)
{
    if (!HaySalidaAudio()) {
        Error = MensajeSinSalidaAudio();
        return false;
    }
    if (!m_reproductor) {
        m_reproductor = std::make_unique<QMediaPlayer>();
        m_salida = std::make_unique<QAudioOutput>();
        m_reproductor->setAudioOutput(m_salida.get());
    }
    // Set on each call, so a FileName changed since the last playback is taken up.
    m_reproductor->setSource(QUrl::fromLocalFile(FileName));
    m_reproductor->play();
    // Loading goes on in the background, so true means that playback was requested and not that
    // the file could be played.
    return true;
}

void TGrabadorAudio::Pausar()
{
    if (m_reproductor)
        m_reproductor->pause();
}

void TGrabadorAudio::Detener()
{
    if (m_reproductor)
        m_reproductor->stop();
    QString error;
    // Ends a recording as well as playback; a failure while completing the file is not reported
    // from here.
    TerminarGrabacion(error);
}

} // namespace office
