/*
 * Cuts, counts, quotes, abbreviates and rewrites texts, and reads and writes lists of "name=value"
 * lines. The letter and digit tests feed SepararPalabras, whose words both abbreviating routines
 * shorten, and CaracterNoUsado lends ReemplazarTodo its temporary mark. Single reads and writes of
 * a key find its line through IndiceClave, so they agree on which line counts. No state is kept
 * between calls; results are new texts, except that ReemplazarTexto and the two forms of
 * AsignarValorClave change the caller's argument.
 */
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/SaltoLinea.h"
#include "platform/base/TextoArchivo.h"

#include <QRegularExpression>

namespace
{


// The accented letters that the program's texts use, small and capital at the same index.
const QString kAcentuadasMinusculas = QStringLiteral("áéíóúàèìòùâêîôûñçäëïöü");
const QString kAcentuadasMayusculas = QStringLiteral("ÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛÑÇÄËÏÖÜ");

// Both bounds are included and the order is that of the character codes. With "A" and "Z", "Casa"
// passes because it sorts before "Z", while "Zeta" fails because it sorts after it.
bool EntreTexto(const QString& texto, const QString& desde, const QString& hasta)
{
    return !texto.isEmpty() && texto >= desde && texto <= hasta;
}

// The size test comes first because at(0) needs a character to read; an empty text or one of
// several characters is never a match.
bool EsUnaDe(const QString& texto, const QString& letras)
{
    return texto.size() == 1 && letras.contains(texto.at(0));
}

enum class TClase { Otra, Mayuscula, Digito };

// A single character is passed to the tests, so here their ranges are exact. Small letters, blanks
// and signs all fall into Otra.
TClase ClaseDe(QChar c)
{
    if (EsMayuscula(QString(c)))
        return TClase::Mayuscula;
    if (EsDigito(QString(c)))
        return TClase::Digito;
    return TClase::Otra;
}

// Index of the first line whose text before its first "=" is the name, case ignored, or -1. Blanks
// count, so "Clave =1" does not answer to "Clave"; lines without "=" are skipped.
int IndiceClave(const QString& nombre, const QStringList& lineas)
{
    for (int i = 0; i < lineas.size(); ++i) {
        const int igual = lineas.at(i).indexOf(QLatin1Char('='));
        if (igual >= 0 && lineas.at(i).left(igual).compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

// Indice counts from 0, and an empty separator stands for "|". A text without the separator is its
// own element 0; an index outside the list gives a null text instead of a failed access.
QString ExtraerElemento(int Indice, const QString& Texto, const QString& Separador)
{
    const QString separador = Separador.isEmpty() ? QStringLiteral("|") : Separador;
    const QStringList elementos = Texto.split(separador);
    return Indice >= 0 && Indice < elementos.size() ? elementos.at(Indice) : QString();
}

// Element 1 also ends at a second Desde, so the result stops at whichever comes first: "x[a[b]"
// with "[" and "]" gives "a". Without Desde the result is empty; without Hasta it runs to the end
// of that element.
QString ExtraerEntre(const QString& Texto, const QString& Desde, const QString& Hasta)
{
    return ExtraerElemento(0, ExtraerElemento(1, Texto, Desde), Hasta);
}

QString ReemplazarTexto(const QString& Viejo, const QString& Nuevo, QString& Texto)
{
    // Qt's replace with an empty search text would insert Nuevo around every character, so that
    // case leaves the text alone.
    if (!Viejo.isEmpty())
        Texto.replace(Viejo, Nuevo);
    return Texto;
}

// Replaces until nothing is left to replace, unlike the single pass of ReemplazarTexto, so matches
// formed by an earlier replacement go too.
QString ReemplazarTodo(const QString& Viejo, const QString& Nuevo, const QString& Texto)
{
    if (Viejo.isEmpty())
        return Texto;
    QString texto = Texto;
    QString viejo = Viejo;
    // When the new text holds the old one, repeated passes would never end: the old text is
    // first turned into a character that occurs nowhere, which is then replaced once.
    if (Nuevo.contains(Viejo)) {
        // The mark must be absent from all three texts, or the final replacement would also hit
        // characters that were there before. For "a" to "aa" on "ba", the text becomes "b" plus
        // the mark, then "baa", and the next pass finds no mark.
        const QString marca = CaracterNoUsado(Viejo + Nuevo + Texto);
        // When all 256 candidates occur there is no mark, and one direct pass is made.
        if (marca.isEmpty())
            return texto.replace(Viejo, Nuevo);
        texto.replace(Viejo, marca);
        viejo = marca;
    }
    // The pass that changes nothing ends the loop. Turning two blanks into one, a run of four
    // becomes two, then one, and the third pass returns.
    for (;;) {
        const QString anterior = texto;
        texto.replace(viejo, Nuevo);
        if (texto == anterior)
            return texto;
    }
}

// Each match is removed and the search restarts at the beginning, so matches that form when the
// rest closes up count as well: "ab" is counted twice in "aabb".
int ContarOcurrencias(const QString& Buscado, const QString& Texto)
{
    // An empty text is found at position 0 and removing it changes nothing, so the loop would
    // never end.
    if (Buscado.isEmpty())
        return 0;
    QString texto = Texto;
    int cuenta = 0;
    for (int pos = texto.indexOf(Buscado); pos >= 0; pos = texto.indexOf(Buscado)) {
        texto.remove(pos, Buscado.size());
        ++cuenta;
    }
    return cuenta;
}

int ContarCaracter(QChar Caracter, const QString& Texto)
{
    return static_cast<int>(Texto.count(Caracter));
}

// Tries the codes from 255 down to 0 and returns the first one absent from the text; empty when
// all of them occur.
QString CaracterNoUsado(const QString& Texto)
{
    for (int codigo = 255; codigo >= 0; --codigo) {
        const QChar c(static_cast<char16_t>(codigo));
        if (!Texto.contains(c))
            return QString(c);
    }
    return {};
}

// Inner quotes are doubled, as in SQL literals: d'or becomes 'd''or'. The work is done on a copy
// because replace changes its object.
QString EntreComillas(const QString& Texto)
{
    QString texto = Texto;
    return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString Espacios(int n)
{
    return n > 0 ? QString(n, QLatin1Char(' ')) : QString();
}

// Takes off one final line break at most; earlier ones stay.
QString QuitarCRLFFinal(const QString& Texto)
{
    return Texto.endsWith(kCRLF) ? Texto.chopped(2) : Texto;
}

// An empty suffix means the last character, whatever it is: "abc" gives "ab". Otherwise the suffix
// is removed once, and a text that does not end with it comes back unchanged.
QString QuitarSufijo(const QString& Texto, const QString& Sufijo)
{
    if (Sufijo.isEmpty())
        return Texto.isEmpty() ? Texto : Texto.chopped(1);
    return Texto.endsWith(Sufijo) ? Texto.chopped(Sufijo.size()) : Texto;
}

// An empty text counts as blank. A non-breaking space does not, since just CR, LF, tab and the
// ordinary blank are passed over.
bool EsTextoVacio(const QString& Texto)
{
    for (const QChar c : Texto) {
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n') && c != QLatin1Char('\t') &&
            c != QLatin1Char(' '))
            return false;
    }
    return true;
}

// The letter and digit tests compare by text order, so a longer text passes when it sorts
// between the bounds ("Num" is a capital for AbreviarTexto).
bool EsMinuscula(const QString& Texto)
{
    // The accented letters have codes above "z", outside the range, and therefore need their own
    // list.
    return EntreTexto(Texto, QStringLiteral("a"), QStringLiteral("z")) ||
           EsUnaDe(Texto, kAcentuadasMinusculas);
}

bool EsMayuscula(const QString& Texto)
{
    return EntreTexto(Texto, QStringLiteral("A"), QStringLiteral("Z")) ||
           EsUnaDe(Texto, kAcentuadasMayusculas);
}

bool EsDigito(const QString& Texto)
{
    return EntreTexto(Texto, QStringLiteral("0"), QStringLiteral("9"));
}

// A word starts at each capital and each digit; runs of capitals ("IVA") and of digits stay
// together: ImporteIVA gives "Importe IVA", Campo12 gives "Campo 12".
QString SepararPalabras(const QString& Identificador)
{
    QString resultado;
    for (int i = 0; i < Identificador.size(); ++i) {
        const TClase clase = ClaseDe(Identificador.at(i));
        // A change to Otra opens no word, so what follows a capital or digit stays with it: "A1b"
        // gives "A 1b".
        if (i > 0 && clase != TClase::Otra && ClaseDe(Identificador.at(i - 1)) != clase)
            resultado += QLatin1Char(' ');
        resultado += Identificador.at(i);
    }
    // An identifier that already has a blank before a capital gets a second one above; this brings
    // them back to one.
    return ReemplazarTodo(QStringLiteral("  "), QStringLiteral(" "), resultado);
}

// Cuts each word but the last to Letras characters, at least 1: NumeroFactura with 3 gives
// "Num.Factura". A single word, or an identifier that begins with a digit, comes back whole.
QString AbreviarTexto(const QString& Identificador, int Letras)
{
    const int letras = qMax(1, Letras);
    const QStringList palabras = SepararPalabras(Identificador).split(QLatin1Char(' '));
    if (palabras.size() <= 1 || EsDigito(Identificador.left(1)))
        return Identificador;
    QString resultado;
    for (int i = 0; i < palabras.size() - 1; ++i) {
        const QString trozo = palabras.at(i).left(letras);
        resultado += trozo;
        if (EsMayuscula(trozo))
            resultado += QLatin1Char('.');
    }
    return resultado + palabras.last();
}

// Differs from AbreviarTexto in that words without an initial capital are dropped, unless last:
// totalFacturaCliente with 3 gives "Fac.Cliente", where AbreviarTexto gives "totFac.Cliente".
QString AbreviarNombre(const QString& Identificador, int Letras)
{
    const int letras = qMax(1, Letras);
    const QStringList palabras =
        SepararPalabras(Identificador).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (palabras.size() <= 1 || EsDigito(Identificador.left(1)))
        return Identificador;
    QString resultado;
    for (int i = 0; i < palabras.size() - 1; ++i) {
        if (EsMayuscula(palabras.at(i).left(1)))
            resultado += palabras.at(i).left(letras) + QLatin1Char('.');
    }
    return resultado + palabras.last();
}

// Makes a quoted list from a comma-separated one, dropping empty items: "a, b,," loses its last
// comma and the blank, becomes 'a','b','' and ends as 'a','b'. An empty text gives just the two
// quotes.
QString ListaEntreComillas(const QString& Texto)
{
    QString texto = Texto;
    if (texto.endsWith(QLatin1Char(',')))
        texto.chop(1);
    texto.replace(QStringLiteral(", "), QStringLiteral(","));
    texto.replace(QStringLiteral(" ,"), QStringLiteral(","));
    texto.replace(QStringLiteral(","), QStringLiteral("','"));
    texto = QLatin1Char('\'') + texto + QLatin1Char('\'');
    for (const char* vacio : {",''", "'',", ",\"\"", "\"\","})
        texto.remove(QLatin1String(vacio));
    return texto;
}

// The search goes on right after each opening parenthesis, so nested ones are also found:
// "f(a(b)c)" gives "a(b" and "b", one per line.
QString ExtraerParentesis(const QString& Texto)
{
    QStringList textos;
    for (int desde = Texto.indexOf(QLatin1Char('(')); desde >= 0;
         desde = Texto.indexOf(QLatin1Char('('), desde + 1)) {
        const int hasta = Texto.indexOf(QLatin1Char(')'), desde + 1);
        // With no closing parenthesis after this point, no later opening one can be closed either.
        if (hasta < 0)
            break;
        textos << Texto.mid(desde + 1, hasta - desde - 1);
    }
    return textos.join(kCRLF);
}

// A memo's lines as an array, for routines that take one value per line.
QVariantList MemoAArrayVariant(const QString& Texto)
{
    QString texto = Texto;
    if (texto.contains(QStringLiteral("(Memo)")))
        texto.remove(0, 6);
    // A text that ends in a line break already has its last separator; a second one would add an
    // empty element. "a" and "b" on two lines give two elements with or without the final break,
    // and an empty text gives one empty element.
    texto += texto.endsWith(kCRLF) ? QStringLiteral("finmemo|") : QStringLiteral("|finmemo|");
    // CR goes first, so that each CR LF leaves a single separator.
    texto.remove(QLatin1Char('\r'));
    texto.replace(QLatin1Char('\n'), QLatin1Char('|'));
    QVariantList resultado;
    const QStringList elementos = texto.split(QLatin1Char('|'));
    for (const QString& elemento : elementos) {
        if (elemento == QLatin1String("finmemo"))
            break;
        resultado.append(elemento);
    }
    return resultado;
}

// The value is all that follows the first "=", so "a=b=c" gives "b=c" for "a". A missing key gives
// a null text.
QString ValorClave(const QString& Nombre, const QString& Texto)
{
    const QStringList lineas = DividirLineas(Texto);
    const int i = IndiceClave(Nombre, lineas);
    return i < 0 ? QString() : lineas.at(i).mid(lineas.at(i).indexOf(QLatin1Char('=')) + 1);
}

// Reads all keys in one pass. Names are stored case-folded, so a lookup must fold its name too;
// the first of repeated names wins, as in ValorClave.
QHash<QString, QString> ValoresClave(const QString& Texto)
{
    QHash<QString, QString> valores;
    for (const QString& linea : DividirLineas(Texto)) {
        const int igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString nombre = linea.left(igual).toCaseFolded();
        if (!valores.contains(nombre))
            valores.insert(nombre, linea.mid(igual + 1));
    }
    return valores;
}

// A key that is present with an empty value also gets the default.
QString ValorClaveDefecto(const QString& Nombre, const QString& Texto, const QString& Defecto)
{
    const QString valor = ValorClave(Nombre, Texto);
    return valor.isEmpty() ? Defecto : valor;
}

// An empty value removes the line. Otherwise the line is rewritten in its place, with the name
// spelled as in Nombre, or added at the end. Just the first line with that name is touched.
void AsignarValorClave(const QString& Nombre, const QString& Valor, QStringList& Lineas)
{
    const int i = IndiceClave(Nombre, Lineas);
    if (Valor.isEmpty()) {
        if (i >= 0)
            Lineas.removeAt(i);
    } else if (i >= 0) {
        Lineas[i] = Nombre + QLatin1Char('=') + Valor;
    } else {
        Lineas.append(Nombre + QLatin1Char('=') + Valor);
    }
}

// The text comes back as a list of lines, each ended by CR LF.
void AsignarValorClave(const QString& Nombre, const QString& Valor, QString& Texto)
{
    QStringList lineas = DividirLineas(Texto);
    AsignarValorClave(Nombre, Valor, lineas);
    Texto.clear();
    for (const QString& linea : lineas)
        Texto += linea + kCRLF;
}

// Returns what lies between the section's header line and the next "[", wherever that stands, so
// values in the section must not contain one. The header is matched with case and must be followed
// by CR LF. An empty section name gives the whole text.
QString ExtraerSeccionINI(const QString& Seccion, const QString& Texto)
{
    if (Seccion.isEmpty())
        return Texto;
    QString nombre = Seccion;
    if (!nombre.startsWith(QLatin1Char('[')))
        nombre = QLatin1Char('[') + nombre + QLatin1Char(']');
    const QString cabecera = nombre + kCRLF;
    const int pos = Texto.indexOf(cabecera);
    if (pos < 0)
        return {};
    const QString resto = Texto.mid(pos + cabecera.size());
    const int siguiente = resto.indexOf(QLatin1Char('['));
    return siguiente < 0 ? resto : resto.left(siguiente);
}
