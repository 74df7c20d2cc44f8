/*
 * Turns blocks of device audio into mono PCM behind a 44-byte WAV header. Abrir writes a header
 * with zero sizes and resets the conversion state, Anadir cuts the bytes into frames, averages
 * their channels and passes the result through Remuestrear, and Cerrar goes back to write the real
 * sizes. An incomplete frame, the previous input value and the next output position survive
 * between blocks, so block boundaries leave no trace in the sound.
 */
#include "platform/office/EscritorWav.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace office
{

QByteArray TEscritorWav::Cabecera(quint32 bytesDatos) const
{
    // An odd data chunk is followed by a pad byte that counts in the RIFF size but not in the data
    // size. With 3 data bytes the RIFF size is 36 + 3 + 1 = 40, the 48-byte file less its first 8
    // bytes, and the data size stays 3.
    const quint32 relleno = bytesDatos % 2;
    QByteArray c(TEscritorWav::TamanoCabecera, '\0');
    char* p = c.data();
    // The three helpers write at p and advance it, so the order of the calls below is the file
    // layout; together they fill exactly TamanoCabecera bytes.
    const auto etiqueta = [&p](const char* t) {
        std::copy(t, t + 4, p);
        p += 4;
    };
    const auto u32 = [&p](quint32 v) {
        qToLittleEndian(v, p);
        p += 4;
    };
    const auto u16 = [&p](quint16 v) {
        qToLittleEndian(v, p);
        p += 2;
    };
    etiqueta("RIFF");
    u32(36 + bytesDatos + relleno);
    etiqueta("WAVE");
    etiqueta("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    const int bytesMuestra = m_bits / 8;
    u32(quint32(m_frecuencia));
    u32(quint32(m_frecuencia * bytesMuestra)); // bytes per second
    u16(quint16(bytesMuestra));                // block align
    u16(quint16(m_bits));
    etiqueta("data");
    u32(bytesDatos);
    return c;
}

// Any sample size other than 16 becomes 8, so a stored sample is one or two bytes.
TEscritorWav::TEscritorWav(int Frecuencia, int Bits)
    : m_frecuencia(Frecuencia)
    , m_bits(Bits == 16 ? 16 : 8)
{
}

QAudioFormat TEscritorWav::FormatoNota()
{
    QAudioFormat f;
    f.setSampleRate(FrecuenciaNota);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::UInt8);
    return f;
}

QAudioFormat TEscritorWav::Formato() const
{
    QAudioFormat f;
    f.setSampleRate(m_frecuencia);
    f.setChannelCount(1);
    f.setSampleFormat(m_bits == 16 ? QAudioFormat::Int16 : QAudioFormat::UInt8);
    return f;
}

// The note's format is also the answer when the device reports no valid preferred one.
QAudioFormat TEscritorWav::FormatoCaptura(const QAudioFormat& Preferido, bool AdmiteNota)
{
    return AdmiteNota || !Preferido.isValid() ? FormatoNota() : Preferido;
}

QAudioFormat TEscritorWav::FormatoEntrada(const QAudioFormat& Preferido, bool AdmitePropio) const
{
    return AdmitePropio || !Preferido.isValid() ? Formato() : Preferido;
}

// A writer destroyed while open still completes its header; an error at this point is dropped.
TEscritorWav::~TEscritorWav()
{
    QString error;
    if (Abierto())
        Cerrar(error);
}

bool TEscritorWav::Abrir(const QString& Archivo, const QAudioFormat& Entrada, QString& Error)
{
    // Checked before the file is opened, so a bad format does not empty an existing recording.
    if (!Entrada.isValid() || Entrada.channelCount() < 1 || Entrada.sampleRate() < 1) {
        Error = QStringLiteral("El formato de audio de la entrada no es válido.");
        return false;
    }
    m_archivo.setFileName(Archivo);
    if (!m_archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || m_archivo.write(Cabecera(0)) != TamanoCabecera) {
        Error = QStringLiteral("No es posible escribir la grabación en %1").arg(Archivo);
        // Closing makes Abierto answer false after a header that could not be written.
        m_archivo.close();
        return false;
    }
    m_entrada = Entrada;
    m_resto.clear();
    m_muestras = m_leidas = 0;
    m_posicion = m_anterior = 0;
    return true;
}

// Scales a sample to the range -1 to 1. Unsigned 8-bit sound is centred on 128, so 0 gives -1 and
// 255 gives about 0.992. A sample type not listed counts as silence.
double TEscritorWav::LeerMuestra(const char* p, int canal) const
{
    p += canal * m_entrada.bytesPerSample();
    switch (m_entrada.sampleFormat()) {
    case QAudioFormat::UInt8:
        return (static_cast<unsigned char>(*p) - 128) / 128.0;
    case QAudioFormat::Int16:
        return qFromLittleEndian<qint16>(p) / 32768.0;
    case QAudioFormat::Int32:
        return qFromLittleEndian<qint32>(p) / 2147483648.0;
    case QAudioFormat::Float:
        return qFromLittleEndian<float>(p);
    default:
        return 0;
    }
}

// Linear interpolation between consecutive input frames: one output sample every
// (input rate / stored rate) input frames, carried over from block to block.
void TEscritorWav::Remuestrear(double valor, QByteArray& salida)
{
    // Recording at 11,025 Hz for 22,050 gives a step of 0.5. If the first two frames are 0 and
    // 0.8, the first yields 0 and the second yields 0.4 and 0.8, for positions 0.5 and 1.
    const double paso = double(m_entrada.sampleRate()) / m_frecuencia;
    const double anterior = m_leidas == 0 ? valor : m_anterior;
    // Positions up to the current frame are served now; later ones wait for their frame. A step
    // above 1 therefore lets some frames pass without output.
    while (m_posicion <= m_leidas) {
        const double fraccion = m_posicion - (m_leidas - 1);
        const double v = m_leidas == 0 ? valor : anterior + (valor - anterior) * fraccion;
        if (m_bits == 16) {
            // Full scale would give 32768, one more than 16 bits hold, and floating-point input
            // may go beyond 1.
            const long muestra = std::clamp(std::lround(v * 32768.0), -32768L, 32767L);
            char b[2];
            qToLittleEndian(qint16(muestra), b);
            salida.append(b, 2);
        } else {
            // Eight-bit samples are stored unsigned with silence at 128; full scale would give 256
            // and is held at 255.
            const long byte = std::lround(128.0 + v * 128.0);
            salida.append(static_cast<char>(std::clamp(byte, 0L, 255L)));
        }
        m_posicion += paso;
    }
    m_anterior = valor;
    ++m_leidas;
}

bool TEscritorWav::Anadir(const QByteArray& Bloque)
{
    if (!Abierto())
        return false;
    const int bytesTrama = m_entrada.bytesPerFrame();
    if (bytesTrama <= 0)
        return false;
    m_resto.append(Bloque);
    // With 4-byte frames, a block of 10 bytes converts 2 frames and leaves 2 bytes for the next
    // call.
    const qsizetype tramas = m_resto.size() / bytesTrama;
    QByteArray salida;
    const int bytesMuestra = m_bits / 8;
    salida.reserve(qsizetype((tramas * double(m_frecuencia) / m_entrada.sampleRate() + 2) * bytesMuestra));
    const int canales = m_entrada.channelCount();
    for (qsizetype t = 0; t < tramas; ++t) {
        const char* trama = m_resto.constData() + t * bytesTrama;
        double suma = 0;
        for (int c = 0; c < canales; ++c)
            suma += LeerMuestra(trama, c);
        // The channels are averaged and not added up, which keeps the mix within the range of one
        // channel.
        Remuestrear(suma / canales, salida);
    }
    m_resto.remove(0, tramas * bytesTrama);
    if (m_archivo.write(salida) != salida.size())
        return false;
    // Counted only after a complete write, because Cerrar derives the data size from this number.
    m_muestras += salida.size() / bytesMuestra;
    return true;
}

bool TEscritorWav::Cerrar(QString& Error)
{
    // Closing a writer that is not open succeeds without doing anything.
    if (!Abierto())
        return true;
    bool ok = true;
    // Bytes of a last incomplete frame are not counted or written.
    const quint32 bytesDatos = quint32(m_muestras * (m_bits / 8));
    // The pad byte has to be written while the file position is still at the end, before seeking
    // to the header.
    if (bytesDatos % 2)
        ok = m_archivo.write("\0", 1) == 1; // chunks are word-aligned
    ok = ok && m_archivo.seek(0)
        && m_archivo.write(Cabecera(bytesDatos)) == TamanoCabecera;
    // flush comes first in the expression so that it runs even after an earlier failure.
    ok = m_archivo.flush() && ok;
    const QString nombre = m_archivo.fileName();
    m_archivo.close();
    if (!ok)
        Error = QStringLiteral("No es posible escribir la grabación en %1").arg(nombre);
    return ok;
}

} // namespace office
