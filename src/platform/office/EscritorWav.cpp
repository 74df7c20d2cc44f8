#include "platform/office/EscritorWav.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace office
{

namespace
{

QByteArray Cabecera(quint32 bytesDatos)
{
    const quint32 relleno = bytesDatos % 2;
    QByteArray c(TEscritorWav::TamanoCabecera, '\0');
    char* p = c.data();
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
    u32(TEscritorWav::FrecuenciaNota);
    u32(TEscritorWav::FrecuenciaNota); // bytes per second: one byte per sample
    u16(1);                            // block align
    u16(8);                            // bits per sample
    etiqueta("data");
    u32(bytesDatos);
    return c;
}

} // namespace

QAudioFormat TEscritorWav::FormatoNota()
{
    QAudioFormat f;
    f.setSampleRate(FrecuenciaNota);
    f.setChannelCount(1);
    f.setSampleFormat(QAudioFormat::UInt8);
    return f;
}

QAudioFormat TEscritorWav::FormatoCaptura(const QAudioFormat& Preferido, bool AdmiteNota)
{
    return AdmiteNota || !Preferido.isValid() ? FormatoNota() : Preferido;
}

TEscritorWav::~TEscritorWav()
{
    QString error;
    if (Abierto())
        Cerrar(error);
}

bool TEscritorWav::Abrir(const QString& Archivo, const QAudioFormat& Entrada, QString& Error)
{
    if (!Entrada.isValid() || Entrada.channelCount() < 1 || Entrada.sampleRate() < 1) {
        Error = QStringLiteral("El formato de audio de la entrada no es válido.");
        return false;
    }
    m_archivo.setFileName(Archivo);
    if (!m_archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || m_archivo.write(Cabecera(0)) != TamanoCabecera) {
        Error = QStringLiteral("No es posible escribir la grabación en %1").arg(Archivo);
        m_archivo.close();
        return false;
    }
    m_entrada = Entrada;
    m_resto.clear();
    m_muestras = m_leidas = 0;
    m_posicion = m_anterior = 0;
    return true;
}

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
// (input rate / 22,050) input frames, carried over from block to block.
void TEscritorWav::Remuestrear(double valor, QByteArray& salida)
{
    const double paso = double(m_entrada.sampleRate()) / FrecuenciaNota;
    const double anterior = m_leidas == 0 ? valor : m_anterior;
    while (m_posicion <= m_leidas) {
        const double fraccion = m_posicion - (m_leidas - 1);
        const double v = m_leidas == 0 ? valor : anterior + (valor - anterior) * fraccion;
        const long byte = std::lround(128.0 + v * 128.0);
        salida.append(static_cast<char>(std::clamp(byte, 0L, 255L)));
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
    const qsizetype tramas = m_resto.size() / bytesTrama;
    QByteArray salida;
    salida.reserve(qsizetype(tramas * double(FrecuenciaNota) / m_entrada.sampleRate()) + 2);
    const int canales = m_entrada.channelCount();
    for (qsizetype t = 0; t < tramas; ++t) {
        const char* trama = m_resto.constData() + t * bytesTrama;
        double suma = 0;
        for (int c = 0; c < canales; ++c)
            suma += LeerMuestra(trama, c);
        Remuestrear(suma / canales, salida);
    }
    m_resto.remove(0, tramas * bytesTrama);
    if (m_archivo.write(salida) != salida.size())
        return false;
    m_muestras += salida.size();
    return true;
}

bool TEscritorWav::Cerrar(QString& Error)
{
    if (!Abierto())
        return true;
    bool ok = true;
    if (m_muestras % 2)
        ok = m_archivo.write("\0", 1) == 1; // chunks are word-aligned
    ok = ok && m_archivo.seek(0)
        && m_archivo.write(Cabecera(quint32(m_muestras))) == TamanoCabecera;
    ok = m_archivo.flush() && ok;
    const QString nombre = m_archivo.fileName();
    m_archivo.close();
    if (!ok)
        Error = QStringLiteral("No es posible escribir la grabación en %1").arg(nombre);
    return ok;
}

} // namespace office
