#include "platform/office/GrabadorAudio.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioOutput>
#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QTimer>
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
    if (m_grabador && m_grabador->recorderState() != QMediaRecorder::StoppedState)
        m_grabador->stop();
    if (m_reproductor)
        m_reproductor->stop();
    m_grabador.reset();
    m_sesion.reset();
    m_entrada.reset();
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
    m_sesion = std::make_unique<QMediaCaptureSession>();
    m_entrada = std::make_unique<QAudioInput>(QMediaDevices::defaultAudioInput());
    m_grabador = std::make_unique<QMediaRecorder>();
    m_sesion->setAudioInput(m_entrada.get());
    m_sesion->setRecorder(m_grabador.get());
    QMediaFormat formato(QMediaFormat::Wave);
    formato.setAudioCodec(QMediaFormat::AudioCodec::Wave);
    m_grabador->setMediaFormat(formato);
    m_grabador->setAudioChannelCount(1);
    m_grabador->setAudioSampleRate(22050);
    m_grabador->setOutputLocation(QUrl::fromLocalFile(FileName));
    m_grabador->record();
    if (m_grabador->error() != QMediaRecorder::NoError) {
        Error = m_grabador->errorString();
        return false;
    }
    return true;
}

bool TGrabadorAudio::Grabando() const
{
    return m_grabador && m_grabador->recorderState() == QMediaRecorder::RecordingState;
}

bool TGrabadorAudio::Guardar(const QString& Destino, QString& Error)
{
    QString origen = FileName;
    if (m_grabador) {
        if (m_grabador->recorderState() != QMediaRecorder::StoppedState) {
            QEventLoop espera;
            connect(m_grabador.get(), &QMediaRecorder::recorderStateChanged, &espera,
                    [&espera](QMediaRecorder::RecorderState e) {
                        if (e == QMediaRecorder::StoppedState)
                            espera.quit();
                    });
            QTimer::singleShot(5000, &espera, &QEventLoop::quit);
            m_grabador->stop();
            if (m_grabador->recorderState() != QMediaRecorder::StoppedState)
                espera.exec();
        }
        if (m_grabador->actualLocation().isLocalFile())
            origen = m_grabador->actualLocation().toLocalFile();
    }
    if (QFile::exists(Destino) && origen != Destino)
        QFile::remove(Destino);
    if (origen != Destino && !QFile::copy(origen, Destino)) {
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
    if (m_grabador)
        m_grabador->stop();
}

} // namespace office
