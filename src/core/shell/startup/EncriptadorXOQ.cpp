#include "core/shell/startup/EncriptadorXOQ.h"

#include "platform/base/MessageSink.h"

namespace
{
// Six characters, all below 128, so that any Latin-1 character stays below 256 once
// scrambled and always fits three decimal digits.
constexpr char16_t kClave[] = u"Tv7#Qz";
constexpr qsizetype kLongitudClave = 6;
constexpr int kCodigoMaximoDecimal = 999;
} // namespace

char16_t TEncriptadorXOQ::CaracterClave(qsizetype posicion)
{
    // The first character of the text pairs with the second key character, the sixth with
    // the first: the key position is (i mod 6) + 1 with i counted from 1.
    return kClave[posicion % kLongitudClave];
}

bool TEncriptadorXOQ::Encriptar(const QString& texto, bool hex, QString& resultado, QString* error)
{
    QString salida;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const int codigo = texto.at(i).unicode() ^ CaracterClave(i + 1);
        if (hex) {
            salida += QString::number(codigo, 16).toUpper().rightJustified(2, QLatin1Char('0'));
            continue;
        }
        if (codigo > kCodigoMaximoDecimal) {
            resultado.clear();
            if (error)
                *error = QStringLiteral(
                    "La contraseña contiene caracteres no admitidos (solo se admiten los "
                    "caracteres del alfabeto latino occidental) y no se puede guardar.");
            return false;
        }
        salida += QString::number(codigo).rightJustified(3, QLatin1Char('0'));
    }
    resultado = salida;
    return true;
}

QString TEncriptadorXOQ::Desencriptar(const QString& texto)
{
    QString salida;
    const qsizetype grupos = texto.size() / 3;
    for (qsizetype g = 0; g < grupos; ++g) {
        bool ok = false;
        int codigo = texto.mid(g * 3, 3).toInt(&ok);
        if (!ok || codigo < 0)
            codigo = 0;
        salida += QChar(char16_t(codigo ^ CaracterClave(g + 1)));
    }
    return salida;
}

bool TEncriptadorXOQ::EsEncriptable(const QString& texto)
{
    QString resultado;
    return Encriptar(texto, false, resultado);
}

bool EncriptarTextoXOQ(const QString& texto, const QString& opciones, QString& resultado)
{
    QString error;
    const bool hex = opciones.contains(QLatin1String("HEX"));
    if (TEncriptadorXOQ::Encriptar(texto, hex, resultado, &error))
        return true;
    if (!opciones.contains(QLatin1String("Silenciosa")))
        TMensajeria::Instance().Mostrar(QStringLiteral("A"), error);
    return false;
}

void DesencriptarTextoXOQ(const QString& texto, QString& resultado)
{
    resultado = TEncriptadorXOQ::Desencriptar(texto);
}
