#pragma once
// A voice note as the program stores it: an 8-bit unsigned mono PCM WAV file at 22,050 Hz,
// whatever the input device delivers. Sound arrives in blocks in the device's own format
// (sample type, channels, rate); each block is mixed down to one channel, resampled to
// 22,050 Hz and written as 8-bit samples. Cerrar writes the final chunk sizes, so a file is
// only a valid WAV once it has been closed.
#include <QAudioFormat>
#include <QByteArray>
#include <QFile>
#include <QString>

namespace office
{

class TEscritorWav
{
public:
    static constexpr int FrecuenciaNota = 22050;
    static constexpr int TamanoCabecera = 44;

    // The format a voice note is stored in (8-bit unsigned, mono, 22,050 Hz).
    static QAudioFormat FormatoNota();
    // The format to ask the input device for: the note's own when the device gives it,
    // otherwise the device's preferred one, which the writer converts.
    static QAudioFormat FormatoCaptura(const QAudioFormat& Preferido, bool AdmiteNota);

    TEscritorWav() = default;
    ~TEscritorWav();
    TEscritorWav(const TEscritorWav&) = delete;
    TEscritorWav& operator=(const TEscritorWav&) = delete;

    // Creates (or empties) Archivo and writes a header with no samples; Entrada is the
    // format of the blocks that Anadir will receive.
    bool Abrir(const QString& Archivo, const QAudioFormat& Entrada, QString& Error);
    // Converts one block of whole frames in the input format and appends it.
    bool Anadir(const QByteArray& Bloque);
    // Writes the sizes into the header (and the pad byte of an odd data chunk) and closes.
    bool Cerrar(QString& Error);
    bool Abierto() const { return m_archivo.isOpen(); }
    qint64 Muestras() const { return m_muestras; }

private:
    double LeerMuestra(const char* p, int canal) const;
    void Remuestrear(double valor, QByteArray& salida);

    QFile m_archivo;
    QAudioFormat m_entrada;
    QByteArray m_resto;        // bytes of an incomplete frame, kept for the next block
    qint64 m_muestras = 0;     // 8-bit samples written
    qint64 m_leidas = 0;       // input frames seen
    double m_posicion = 0;     // input-frame position of the next output sample
    double m_anterior = 0;     // previous input frame (for interpolation)
};

} // namespace office
