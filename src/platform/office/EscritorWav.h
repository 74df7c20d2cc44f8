#pragma once
// A mono PCM WAV file in one stored format, whatever the input device delivers: by default a
// voice note as the program stores it (8-bit unsigned at 22,050 Hz); a dictation is kept as
// 16-bit signed at 44,100 Hz. Sound arrives in blocks in the device's own format (sample type,
// channels, rate); each block is mixed down to one channel, resampled to the stored rate and
// written in the stored sample size. Cerrar writes the final chunk sizes, so a file is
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
    static constexpr int FrecuenciaDictado = 44100;
    static constexpr int TamanoCabecera = 44;

    // The format a voice note is stored in (8-bit unsigned, mono, 22,050 Hz).
    static QAudioFormat FormatoNota();
    // The format stored by this writer.
    QAudioFormat Formato() const;
    // The format to ask the input device for: the note's own when the device gives it,
    // otherwise the device's preferred one, which the writer converts.
    static QAudioFormat FormatoCaptura(const QAudioFormat& Preferido, bool AdmiteNota);
    // The same for this writer's stored format: its own when the device gives it.
    QAudioFormat FormatoEntrada(const QAudioFormat& Preferido, bool AdmitePropio) const;

    // The stored format: Bits 8 (unsigned) or 16 (signed, little-endian).
    explicit TEscritorWav(int Frecuencia = FrecuenciaNota, int Bits = 8);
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
    int Frecuencia() const { return m_frecuencia; }
    int Bits() const { return m_bits; }

private:
    double LeerMuestra(const char* p, int canal) const;
    void Remuestrear(double valor, QByteArray& salida);

    QByteArray Cabecera(quint32 BytesDatos) const;

    int m_frecuencia;
    int m_bits;
    QFile m_archivo;
    QAudioFormat m_entrada;
    QByteArray m_resto;        // bytes of an incomplete frame, kept for the next block
    qint64 m_muestras = 0;     // samples written
    qint64 m_leidas = 0;       // input frames seen
    double m_posicion = 0;     // input-frame position of the next output sample
    double m_anterior = 0;     // previous input frame (for interpolation)
};

} // namespace office
