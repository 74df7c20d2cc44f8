#include "core/data/routines/ComprobacionNIF.h"

#include "core/data/routines/ComprobacionIdentidad.h"

#include <optional>
#include <stdexcept>

namespace
{

// First letters of entities (CIF) and foreigners (NIE).
const QLatin1String kPrimerasLetras("ABCDEFGHJKLMNPQRSUVWXYZ");
// Entities whose control character is a letter, "J" standing for 0 and "A".."I" for 1..9.
const QLatin1String kEntidadesConLetra("KNPQRSW");
const QLatin1String kLetrasControlCIF("JABCDEFGHI");

bool EsDigitoNIF(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool SonDigitos(QStringView texto)
{
    for (QChar c : texto)
        if (!EsDigitoNIF(c))
            return false;
    return !texto.isEmpty();
}

// Only a to z become capitals: a full Unicode upper-casing would turn some characters into
// Latin letters or into two characters ("ß" into "SS") and shift the positions checked.
QChar MayusculaASCII(QChar c)
{
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return QChar(c.unicode() - 'a' + 'A');
    return c;
}

QString MayusculasASCII(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado)
        c = MayusculaASCII(c);
    return resultado;
}

QString SoloDigitos(const QString& texto)
{
    QString digitos;
    for (QChar c : texto)
        if (EsDigitoNIF(c))
            digitos += c;
    return digitos;
}

// The digits with their letter; nothing when they do not fit a signed 32-bit number. The
// checks use this form, which never throws.
std::optional<QString> NIFDeDigitos(const QString& digitos)
{
    bool ok = false;
    const int numero = digitos.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return digitos + CalcularLetraNIF(numero);
}

// Control value of the seven digits of a CIF: digits at odd positions (1st, 3rd...) are doubled
// and the digits of the double added.
int ControlCIF(QStringView sieteDigitos)
{
    int suma = 0;
    for (int i = 0; i < sieteDigitos.size(); ++i) {
        const int digito = sieteDigitos[i].unicode() - '0';
        if (i % 2 == 0) {
            const int doble = digito * 2;
            suma += doble / 10 + doble % 10;
        } else {
            suma += digito;
        }
    }
    return (10 - suma % 10) % 10;
}

// The control character a CIF or NIE must carry after its first letter and seven digits.
QChar ControlEsperado(QChar primera, const QString& sieteDigitos)
{
    const QString prefijoNIE = primera == QLatin1Char('Y')   ? QStringLiteral("1")
                               : primera == QLatin1Char('Z') ? QStringLiteral("2")
                                                             : QString();
    if (primera == QLatin1Char('X') || !prefijoNIE.isEmpty())
        return NIFDeDigitos(prefijoNIE + sieteDigitos)->back();
    const int control = ControlCIF(sieteDigitos);
    if (kEntidadesConLetra.contains(primera))
        return kLetrasControlCIF[control];
    return QLatin1Char(static_cast<char>('0' + control));
}

} // namespace

bool EsDNIValido(const QString& id)
{
    if (id.size() != 9 || !SonDigitos(QStringView(id).left(8)))
        return false;
    return MayusculaASCII(id[8]) == CalcularLetraNIF(id.left(8).toInt()).front();
}

bool EsNIFValido(const QString& id)
{
    if (id.isEmpty())
        return false;
    const QString resto = MayusculasASCII(id).chopped(1);
    if (resto.size() <= 6 || !SonDigitos(resto))
        return false;
    const std::optional<QString> nif = NIFDeDigitos(resto);
    return nif && id == *nif;
}

bool EsCIFValido(const QString& id)
{
    const QString texto = MayusculasASCII(id);
    if (texto.size() < 9)
        return false;
    const QString sieteDigitos = texto.mid(1, 7);
    if (!SonDigitos(sieteDigitos) || !kPrimerasLetras.contains(texto[0]))
        return false;
    return texto[8] == ControlEsperado(texto[0], sieteDigitos);
}

QString CalcularNIF(const QString& texto)
{
    const QString digitos = SoloDigitos(texto);
    if (digitos.isEmpty())
        return {};
    const std::optional<QString> nif = NIFDeDigitos(digitos);
    if (!nif)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(digitos).toStdString());
    return *nif;
}

bool EsIdentificadorFiscalEspanolValido(const QString& id)
{
    return EsDocumentoNacionalValido(id) && (EsCIFValido(id) || EsNIFValido(id) || EsDNIValido(id));
}
