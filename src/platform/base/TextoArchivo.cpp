#include "platform/base/TextoArchivo.h"

#include <QStringDecoder>

namespace
{
// Code points of bytes 0x80..0x9F in Windows-1252 (decoded here because not every Qt build
// carries that codec). Bytes 0xA0..0xFF equal Latin-1.
constexpr char16_t kWindows1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString DecodificarWindows1252(const QByteArray& bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        texto[i] = (b >= 0x80 && b < 0xA0) ? QChar(kWindows1252Alto[b - 0x80]) : QChar(b);
    }
    return texto;
}

QByteArray CodificarWindows1252(const QString& texto)
{
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    bytes.truncate(CodificarWindows1252(QStringView(texto), bytes.data()));
    return bytes;
}

qsizetype CodificarWindows1252(QStringView texto, char* salida)
{
    // Read straight from the UTF-16 text (a copy of it as code points cost more than the
    // encoding): a surrogate pair is one character and a lone surrogate an invalid one, and
    // neither is in the code page.
    qsizetype n = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            salida[n++] = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            ++i;
        // The high half of 0x80..0x9F: the byte whose decoded character this is (the five
        // unassigned bytes decode to themselves, so they come back too).
        char byte = '?';
        for (int j = 0; j < 32 && !QChar::isSurrogate(c); ++j)
            if (kWindows1252Alto[j] == c) {
                byte = char(0x80 + j);
                break;
            }
        salida[n++] = byte;
    }
    return n;
}

QString DecodificarTextoArchivo(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    else if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return DecodificarWindows1252(bytes);
}

qsizetype PrimerByteNoUtf8(const QByteArray& bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must fall in (the narrower
        // ranges shut out overlong forms, surrogates and code points beyond U+10FFFF).
        int largo = 0;
        unsigned char min = 0x80, max = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            largo = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            largo = 3;
            if (c == 0xE0)
                min = 0xA0;
            else if (c == 0xED)
                max = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            largo = 4;
            if (c == 0xF0)
                min = 0x90;
            else if (c == 0xF4)
                max = 0x8F;
        } else
            return i;
        for (int k = 1; k < largo; ++k) {
            if (i + k >= n)
                return i;
            const unsigned char s = b[i + k];
            if (k == 1 ? (s < min || s > max) : (s < 0x80 || s > 0xBF))
                return i;
        }
        i += largo;
    }
    return -1;
}

TLugarNoUtf8 LugarNoUtf8(const QByteArray& bytes)
{
    TLugarNoUtf8 lugar;
    const qsizetype posicion = PrimerByteNoUtf8(bytes);
    if (posicion < 0)
        return lugar;
    lugar.Linea = 1;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < posicion; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        if (c == '\r' && i + 1 < posicion && bytes[i + 1] == '\n')
            ++i;
        ++lugar.Linea;
        inicio = i + 1;
    }
    lugar.Byte = posicion - inicio + 1;
    lugar.Valor = static_cast<unsigned char>(bytes[posicion]);
    return lugar;
}

QStringList DividirLineas(const QString& texto)
{
    // Split at CR LF, CR or LF by hand: a memo's keys are looked up line by line for every
    // document signed or printed, and a pattern costs several times the walk.
    QStringList lineas;
    const qsizetype n = texto.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lineas << texto.mid(inicio, i - inicio);
        if (c == u'\r' && i + 1 < n && texto.at(i + 1).unicode() == u'\n')
            ++i;
        inicio = i + 1;
    }
    lineas << texto.mid(inicio);
    if (lineas.back().isEmpty())
        lineas.removeLast();
    return lineas;
}

TLectorLineas::TLectorLineas(QIODevice& Dispositivo)
    : m_dispositivo(Dispositivo)
{
}

bool TLectorLineas::Llenar()
{
    constexpr qint64 kTrozo = 1 << 16;
    m_trozo = m_dispositivo.read(kTrozo);
    m_pos = 0;
    if (m_inicio && m_trozo.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;
    m_inicio = false;
    return m_pos < m_trozo.size();
}

bool TLectorLineas::Siguiente(QByteArray& Linea)
{
    Linea.clear();
    while (m_pos < m_trozo.size() || Llenar()) {
        if (m_trasCR) {
            m_trasCR = false;
            if (m_trozo.at(m_pos) == '\n') {
                ++m_pos;
                continue;
            }
        }
        const char* datos = m_trozo.constData();
        qsizetype fin = m_pos;
        while (fin < m_trozo.size() && datos[fin] != '\r' && datos[fin] != '\n')
            ++fin;
        Linea.append(datos + m_pos, fin - m_pos);
        m_pos = fin;
        if (fin == m_trozo.size())
            continue;
        m_trasCR = datos[fin] == '\r';
        ++m_pos;
        ++m_numero;
        return true;
    }
    // A last line without its end counts; nothing after a final line end is a line.
    if (Linea.isEmpty())
        return false;
    ++m_numero;
    return true;
}
