#pragma once
// The media-player control of a form on the wave-audio device: its play, pause, stop and
// record buttons (which are visible, which enabled), the file it has open, recording into
// that file from the machine's audio input and saving the recording under another name.
// Recording needs an audio input device; without one Grabar fails with a message that says
// so instead of recording silence. Recordings are written by TEscritorWav (by default 8-bit
// mono 22,050 Hz; Frecuencia and Bits choose another stored format), whatever format the
// device records in.
#include <QAudioFormat>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAudioOutput;
class QAudioSource;
class QIODevice;
class QMediaPlayer;

namespace office
{

class TEscritorWav;

class TGrabadorAudio : public QObject
{
    Q_OBJECT
public:
    enum TBoton { btPlay = 1, btPause = 2, btStop = 4, btRecord = 8 };

    explicit TGrabadorAudio(QObject* owner = nullptr);
    ~TGrabadorAudio() override;

    // Button sets (TBoton flags).
    int VisibleButtons = btPlay | btPause | btStop | btRecord;
    int EnabledButtons = btPlay | btPause | btStop | btRecord;
    bool AutoEnable = true;
    QString DeviceType = QStringLiteral("WaveAudio");
    QString FileName;
    // The stored format of a recording (TEscritorWav).
    int Frecuencia = 22050;
    int Bits = 8;

    // The step of a failed Grabar: reaching the input, setting the recording's format, starting.
    enum TPaso { gpEntrada, gpFormato, gpInicio };
    TPaso PasoFallido = gpEntrada;
    // After Guardar failed: whether stopping the input failed (the input reported an error
    // during the recording and nothing was saved) rather than writing the file.
    bool FalloAlDetener = false;

    // A sound source standing in for the machine's input: the blocks are read from
    // Dispositivo in Formato; a null Dispositivo is a source that fails to start with Error.
    struct TFuente {
        QIODevice* Dispositivo = nullptr;
        QAudioFormat Formato;
        QString Error;
    };
    // Tests script the input with this (empty: the machine's input).
    static void SetFuentePrueba(std::function<TFuente()> Fuente);

    bool Abierto() const { return m_abierto; }
    void Open();
    void Close();
    // Records from the default audio input into FileName; false with Error when
    // there is no input device or the recording cannot start.
    bool Grabar(QString& Error);
    bool Grabando() const;
    // Stops recording and copies the recording to Destino; false with Error when it cannot.
    bool Guardar(const QString& Destino, QString& Error);
    // Plays FileName; false with Error when the machine has no audio output (the media
    // framework cannot build a player without one).
    bool Reproducir(QString& Error);
    void Pausar();
    void Detener();

    // The 60-byte WAV file of one silent sample (8-bit mono PCM, 22050 Hz) followed by CR LF,
    // written before a recording starts.
    static QByteArray WavMinimo();
    static bool HayEntradaAudio();
    static QString MensajeSinEntradaAudio();
    static bool HaySalidaAudio();
    static QString MensajeSinSalidaAudio();

private:
    void Volcar();
    bool TerminarGrabacion(QString& Error);
    bool IniciarCaptura(const QAudioFormat& formato, QString& Error);

    bool m_abierto = false;
    std::unique_ptr<QAudioSource> m_fuente;
    QIODevice* m_captura = nullptr; // owned by m_fuente
    std::unique_ptr<TEscritorWav> m_escritor;
    std::unique_ptr<QMediaPlayer> m_reproductor;
    std::unique_ptr<QAudioOutput> m_salida;
};

} // namespace office
