#include "core/data/routines/ComprobacionIdentidad.h"

#include "core/data/routines/RutinasComunes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <initializer_list>

namespace
{

// Letters of personal numbers, by the number modulo 23.
const QLatin1String kLetrasNIF("TRWAGMYFPDXBNJZSQVHLCKE");

// Lengths as a set of bits: bit n set admits a remainder of n characters.
constexpr quint32 Longitudes(std::initializer_list<int> longitudes)
{
    quint32 bits = 0;
    for (int n : longitudes)
        bits |= 1u << n;
    return bits;
}

constexpr quint32 LongitudesDesde(int minima, int maxima)
{
    quint32 bits = 0;
    for (int n = minima; n <= maxima; ++n)
        bits |= 1u << n;
    return bits;
}

// What an EU country admits after its two-letter prefix.
struct TFormatoIVA {
    const char* prefijo;
    quint32 longitudes;
    bool soloDigitos; // false: digits and capital letters
};

const TFormatoIVA kFormatosIVA[] = {
    {"AT", Longitudes({9}), false},        {"BE", Longitudes({9, 10}), true},
    {"BG", Longitudes({9, 10}), true},     {"CY", Longitudes({9}), false},
    {"CZ", Longitudes({8, 9, 10}), true},  {"DE", Longitudes({9}), true},
    {"DK", Longitudes({8}), true},         {"EE", Longitudes({9}), true},
    {"EL", Longitudes({9}), true},         {"FI", Longitudes({8}), true},
    {"FR", Longitudes({11}), false},       {"GB", Longitudes({5, 9, 12}), false},
    {"XI", Longitudes({5, 9, 12}), false}, {"HR", Longitudes({11}), true},
    {"HU", Longitudes({8}), true},         {"IE", Longitudes({8, 9}), false},
    {"IT", Longitudes({11}), true},        {"LT", Longitudes({9, 12}), true},
    {"LU", Longitudes({8}), true},         {"LV", Longitudes({11}), true},
    {"MT", Longitudes({8}), true},         {"NL", Longitudes({12}), false},
    {"PL", Longitudes({10}), true},        {"PT", Longitudes({9}), true},
    {"RO", LongitudesDesde(2, 10), true},  {"SE", Longitudes({12}), true},
    {"SI", Longitudes({8}), true},         {"SK", Longitudes({10}), true},
};

bool EsCifraIdentidad(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool EsMayusculaIdentidad(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool LongitudAdmitida(const TFormatoIVA& formato, int longitud)
{
    return longitud < 32 && (formato.longitudes & (1u << longitud)) != 0;
}

bool CaracteresAdmitidos(const TFormatoIVA& formato, const QString& resto)
{
    for (QChar c : resto)
        if (!EsCifraIdentidad(c) && (formato.soloDigitos || !EsMayusculaIdentidad(c)))
            return false;
    return !resto.isEmpty();
}

// Upper-cased, without surrounding blanks and without the separators people write in VAT ids.
QString NormalizarIVA(const QString& vat)
{
    QString texto = vat.trimmed().toUpper();
    texto.remove(QLatin1Char(' '));
    texto.remove(QLatin1Char('-'));
    texto.remove(QLatin1Char('.'));
    return texto;
}

// The remainder modulo 97 of a long decimal digit string, computed digit by digit so that no
// number of any length overflows; -1 when the text holds a non-digit.
int RestoModulo97(const QString& digitos)
{
    int resto = 0;
    for (QChar c : digitos) {
        if (!EsCifraIdentidad(c))
            return -1;
        resto = (resto * 10 + (c.unicode() - '0')) % 97;
    }
    return resto;
}

// Capital letters become their number 10..35; everything else stays as it is.
QString LetrasANumeros(const QString& texto)
{
    QString resultado;
    resultado.reserve(texto.size() * 2);
    for (QChar c : texto) {
        if (EsMayusculaIdentidad(c))
            resultado += QString::number(c.unicode() - 'A' + 10);
        else
            resultado += c;
    }
    return resultado;
}

bool SonVeinteDigitos(const QString& ccc)
{
    if (ccc.size() != 20)
        return false;
    for (QChar c : ccc)
        if (!EsCifraIdentidad(c))
            return false;
    return true;
}

// The BIC of a bank from the lines of the BIC file; null when the bank is not listed.
QString BuscarBIC(QTextStream& lineas, const QString& codigoEntidad)
{
    while (!lineas.atEnd()) {
        const QStringList campos = lineas.readLine().split(QLatin1Char(';'));
        if (campos.value(0) == codigoEntidad)
            return campos.value(2, QStringLiteral(""));
    }
    return {};
}

QString ComillasSQL(const QString& texto)
{
    QString doblado = texto;
    doblado.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doblado + QLatin1Char('\'');
}

} // namespace

bool EsCIFCorrecto(const QString& CIF)
{
    return !CIF.isEmpty() && !CIF.contains(QLatin1Char('-'));
}

QString NormalizarDNI(const QString& DNI)
{
    QString texto = DNI;
    texto.remove(QLatin1Char('.'));
    texto.remove(QLatin1Char(' '));
    return texto;
}

bool EsDocumentoNacionalValido(const QString& Id)
{
    // Explicit ASCII classes: \d and case-folding would also admit other scripts' digits and
    // letters such as the Kelvin sign.
    static const QRegularExpression forma(
        QStringLiteral("^(?:[A-Za-z][0-9]{7}[A-Za-z]|[0-9]{8}[A-Za-z]|[A-Za-z][0-9]{8})$"));
    return forma.match(Id).hasMatch();
}

QString CalcularLetraNIF(qint64 NumeroDNI)
{
    if (NumeroDNI < 0)
        return {};
    return QString(kLetrasNIF[static_cast<int>(NumeroDNI % 23)]);
}

bool ValidaNIFComunitarioPorLongitud(const QString& AVat)
{
    const QString texto = NormalizarIVA(AVat);
    if (texto.size() < 3)
        return false;
    const QString prefijo = texto.left(2);
    const QString resto = texto.mid(2);
    for (const TFormatoIVA& formato : kFormatosIVA) {
        if (prefijo == QLatin1String(formato.prefijo))
            return LongitudAdmitida(formato, resto.size()) && CaracteresAdmitidos(formato, resto);
    }
    return false;
}

QString DigitosControlSEPA(const QString& Dato, const QString& Pais)
{
    const int resto = RestoModulo97(LetrasANumeros(Dato + Pais + QStringLiteral("00")));
    if (resto < 0)
        return {};
    return QStringLiteral("%1").arg(98 - resto, 2, 10, QLatin1Char('0'));
}

QString CalculaIBAN(const QString& CCC, const QString& Pais)
{
    if (!SonVeinteDigitos(CCC))
        return {};
    const QString digitos = DigitosControlSEPA(CCC, Pais);
    if (digitos.isEmpty())
        return {};
    return Pais + digitos + CCC;
}

QString CalculaIdentificadorAcreedorSEPA(const QString& PaisISO, const QString& Sufijo,
                                         const QString& CIF)
{
    const QString digitos = DigitosControlSEPA(CIF, PaisISO);
    if (digitos.isEmpty())
        return {};
    return PaisISO + digitos + Sufijo + CIF;
}

QString GetInternationalBankId(const QString& CodigoEntidad, const QString& CodigoSucursal,
                               const QString& DigitosControl, const QString& NumeroCuenta,
                               const QString& carpetaPrograma)
{
    const QString iban = CalculaIBAN(CodigoEntidad + CodigoSucursal + DigitosControl + NumeroCuenta,
                                     QStringLiteral("ES"));
    QFile fichero(QDir(carpetaPrograma).filePath(QStringLiteral("CodigosBIC.TXT")));
    if (!fichero.open(QIODevice::ReadOnly | QIODevice::Text)) {
        MensajeAviso(QStringLiteral("¡No se puede abrir el fichero de Códigos BIC!"));
        return iban;
    }
    QTextStream lineas(&fichero);
    const QString bic = BuscarBIC(lineas, CodigoEntidad);
    if (bic.isNull())
        return iban;
    return iban + QLatin1Char('|') + bic;
}

QString GetCodigoPaisISO(const QString& Codigo, const TEjecutarSQLTexto& ejecutarSentenciaSQL)
{
    const QString iso = ejecutarSentenciaSQL(
        QStringLiteral("SELECT CodigoPaisISO FROM PAIS   WHERE Codigo = ") + ComillasSQL(Codigo));
    // A failed query answers with its error text, which is no country code.
    if (iso.isEmpty() || iso.startsWith(QLatin1String("Error")))
        return Codigo;
    return iso;
}
