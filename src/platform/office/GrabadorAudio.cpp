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
    s.setByteOrder(QDataStream::LittleEndian);
    const auto etiqueta = [&s](const char* t) { s.writeRawData(t, 4); };
    etiqueta("RIFF");
    s << quint32(52);
    etiqueta("WAVE");
    etiqueta("fmt ");
    s << quint32(18) << quint16(1) << quint16(1) << quint32(22050) << quint32(22050) << quint16(1)
      << quint16(8) << quint16(40);
    etiqueta("fact");
    s << quint32(4) << quint32(1);
    etiqueta("data");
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
    m_reproductor.reset();
    m_salida.reset();
    m_abierto = false;
}

bool TGrabadorAudio::Grabar(QString& Error)
{
    if (!HayEntradaAudio()) {
        Error = MensajeSinEntradaAudio();
        return false;
    }
    if (!m_abierto)
        Open();
    TerminarGrabacion(Error);
    const QAudioDevice dispositivo = QMediaDevices::defaultAudioInput();
    const QAudioFormat formato = TEscritorWav::FormatoCaptura(
        dispositivo.preferredFormat(), dispositivo.isFormatSupported(TEscritorWav::FormatoNota()));
    m_escritor = std::make_unique<TEscritorWav>();
    if (!m_escritor->Abrir(FileName, formato, Error)) {
        m_escritor.reset();
        return false;
    }
    m_fuente = std::make_unique<QAudioSource>(dispositivo, formato);
    m_captura = m_fuente->start();
    if (!m_captura || m_fuente->error() != QAudio::NoError) {
        Error = QStringLiteral("No es posible iniciar la grabación desde el dispositivo de "
                               "entrada de audio.");
        TerminarGrabacion(Error);
        return false;
    }
    connect(m_captura, &QIODevice::readyRead, this, &TGrabadorAudio::Volcar);
    return true;
}

void TGrabadorAudio::Volcar()
{
    if (m_captura && m_escritor)
        m_escritor->Anadir(m_captura->readAll());
}

// Stops the input, writes what it still holds and completes the file's header.
bool TGrabadorAudio::TerminarGrabacion(QString& Error)
{
    if (!m_fuente && !m_escritor)
        return true;
    Volcar();
    if (m_fuente)
        m_fuente->stop();
    m_captura = nullptr;
    m_fuente.reset();
    const bool ok = !m_escritor || m_escritor->Cerrar(Error);
    m_escritor.reset();
    return ok;
}

bool TGrabadorAudio::Grabando() const
{
    return m_fuente && m_fuente->state() == QAudio::ActiveState;
}

bool TGrabadorAudio::Guardar(const QString& Destino, QString& Error)
{
    if (!TerminarGrabacion(Error))
        return false;
    const QString origen = FileName;
    if (origen == Destino)
        return true;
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
    m_reproductor->setSource(QUrl::fromLocalFile(FileName));
    m_reproductor->play();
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
    TerminarGrabacion(error);
}

} // namespace office
