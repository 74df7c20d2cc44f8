/*
 * Builds the fixed-width identifier and the QR text around it, both closed by the same
 * table-driven check digits. Identificador pads and joins its fields; TextoQR percent-encodes the
 * finished identifier first and then computes its own check digits over the encoded text.
 */
#include "tax/services/IdentificadorTBAI.h"

#include <array>

namespace identificadortbai
{

namespace
{

// Entry i is the CRC of the single byte i: 1 shifts up to 0x80 in seven steps, and the eighth
// drops that bit and leaves 0x07.
std::array<quint8, 256> TablaCRC8()
{
    std::array<quint8, 256> tabla{};
    for (int i = 0; i < 256; ++i) {
        quint8 crc = quint8(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
        tabla[i] = crc;
    }
    return tabla;
}

// printf's "%N.Ns": cut to N characters, right-aligned with blanks when shorter.
QString Ancho(const QString& texto, int n)
{
    return texto.left(n).rightJustified(n, QLatin1Char(' '));
}

} // namespace

QString CalcularCRC8(const QString& texto)
{
    static const std::array<quint8, 256> tabla = TablaCRC8();
    quint8 crc = 0;
    // The cast to quint8 keeps bytes above 0x7F from becoming negative indexes where char is
    // signed.
    for (const char b : texto.toUtf8())
        crc = tabla[quint8(crc ^ quint8(b))];
    return QString::number(crc).rightJustified(3, QLatin1Char('0'));
}

QString CodificarURL(const QString& texto)
{
    static const QString reservados = QStringLiteral("!#$%&'()*+,/:;=?[]");
    QString r;
    r.reserve(texto.size() * 2);
    for (const QChar c : texto) {
        // One pass over the input, so the percent signs written here are not encoded again; "/"
        // gives "%2F".
        if (reservados.contains(c))
            r += QLatin1Char('%') +
                 QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            r += c;
    }
    return r;
}

QString Identificador(const QString& nif, const QDate& fecha, const QString& firma)
{
    // The trailing hyphen belongs to the base because the check digits cover it too.
    const QString base = QStringLiteral("TBAI-") + Ancho(nif, 9) + QLatin1Char('-') +
                         fecha.toString(QStringLiteral("ddMMyy")) + QLatin1Char('-') +
                         Ancho(firma, 13) + QLatin1Char('-');
    return base + CalcularCRC8(base);
}

QString TextoQR(const QString& direccion, const QString& identificador, const QString& serie,
                const QString& numero, const QString& total)
{
    const QString texto = direccion + QStringLiteral("?id=") + CodificarURL(identificador) +
                          QStringLiteral("&s=") + serie + QStringLiteral("&nf=") + numero +
                          QStringLiteral("&i=") + total;
    return texto + QStringLiteral("&cr=") + CalcularCRC8(texto);
}

} // namespace identificadortbai
