/*
 * Builds HTML from report lines and turns HTML back into plain text. Going out,
 * HtmlInformeValidacion removes repeated lines, groups them by marker and escapes each one; the
 * table of attributes serves both FmtTextoHTML, which writes the tags, and EscaparLinea, which
 * lets them through, so an entry added there is valid on both sides. Coming back, HtmlToText
 * strips the tags and then has DecodificarReferenciasHTML resolve the character references. The
 * tables are constant and nothing else is kept between calls.
 */
#include "core/data/routines/TextosHTML.h"
#include "platform/base/SaltoLinea.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace
{

// An attribute's name and the exact tags it produces. EscaparLinea recognises the tags by their
// full text, so a tag written elsewhere with other spacing or quotes stays escaped.
struct TAtributoHTML {
    const char* item;
    const char* apertura;
    const char* cierre;
};

const TAtributoHTML kAtributos[] = {
    {"Color=Rojo", "<font color=\"red\">", "</font>"},
    {"Color=Azul", "<font color=\"blue\">", "</font>"},
    {"Color=Verde", "<font color=\"green\">", "</font>"},
    {"Color=Amarillo", "<font color=\"yellow\">", "</font>"},
    {"Color=Cyan", "<font color=\"cyan\">", "</font>"},
    {"Color=Magenta", "<font color=\"magenta\">", "</font>"},
    {"Color=Morado", "<font color=\"purple\">", "</font>"},
    {"Negrita", "<b>", "</b>"},
};

// The message lines carry the decoration of FmtTextoHTML and nothing else is meant as markup:
// everything is escaped and then exactly those tags (and the blank entity) are given back.
QString EscaparLinea(const QString& linea)
{
    // Escaping comes first, so that what the loop gives back is exactly a known tag; any other tag
    // in the message remains visible text.
    QString texto = linea.toHtmlEscaped();
    // A set, because the seven colours share one closing tag, which needs to be restored just
    // once.
    QSet<QString> permitidas;
    for (const TAtributoHTML& a : kAtributos) {
        permitidas << QString::fromLatin1(a.apertura) << QString::fromLatin1(a.cierre);
    }
    for (const QString& etiqueta : permitidas)
        texto.replace(etiqueta.toHtmlEscaped(), etiqueta);
    // Escaping turned the ampersand of the blank entity into a reference of its own; this undoes
    // it for that entity alone.
    texto.replace(QStringLiteral("&amp;nbsp;"), QStringLiteral("&nbsp;"));
    return texto;
}

// Each line once, at its first occurrence, case ignored.
QStringList LineasUnicas(const QString& lista)
{
    // The lower-case form serves just for the comparison; the line kept has its own spelling, and
    // the order is that of the report.
    QStringList unicas;
    QSet<QString> vistas;
    for (const QString& linea : lista.split(kCRLF)) {
        const QString clave = linea.toLower();
        if (vistas.contains(clave))
            continue;
        vistas.insert(clave);
        unicas << linea;
    }
    return unicas;
}

// Builds one indented, coloured line for each report line that begins with the marker. The marker
// stays in the text and is removed once the page is complete. An empty result tells the caller
// that there is no such line, hence no heading.
QString Bloque(const QStringList& lineas, const QString& marcador, const QString& color)
{
    QString bloque;
    for (const QString& linea : lineas)
        if (linea.startsWith(marcador))
            bloque += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;<font color=\"") + color +
                      QStringLiteral("\">") + EscaparLinea(linea) + QStringLiteral("</font>") +
                      kCRLF;
    return bloque;
}

const QHash<QString, QChar>& EntidadesNombradas()
{
    // Built on the first call and then shared. Names are case-sensitive: "Agrave" and "agrave" are
    // different letters.
    static const QHash<QString, QChar> tabla = [] {
        QHash<QString, QChar> t{{"amp", '&'},     {"lt", '<'},       {"gt", '>'},
                                {"quot", '"'},    {"apos", '\''},    {"nbsp", QChar(0xA0)},
                                {"euro", QChar(0x20AC)}, {"ndash", QChar(0x2013)},
                                {"mdash", QChar(0x2014)}, {"lsquo", QChar(0x2018)},
                                {"rsquo", QChar(0x2019)}, {"ldquo", QChar(0x201C)},
                                {"rdquo", QChar(0x201D)}, {"bull", QChar(0x2022)},
                                {"hellip", QChar(0x2026)}, {"trade", QChar(0x2122)}};
        // The Latin-1 names (U+00A1 .. U+00FF) in code order.
        const char* latin1[] = {
            "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
            "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",
            "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",
            "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
            "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
            "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",
            "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash",
            "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave",
            "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave",
            "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
            "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash",
            "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
        // The position in the list gives the code: the 95 names run from 0xA1 to 0xFF, so a name
        // added, left out or moved would shift those after it.
        char16_t codigo = 0xA1;
        for (const char* nombre : latin1)
            t.insert(QString::fromLatin1(nombre), QChar(codigo++));
        return t;
    }();
    return tabla;
}

// One reference (without "&" and ";"): its text, or null when unknown.
QString Referencia(const QString& nombre)
{
    // Numeric references: "#x20AC" and "#8364" both give the euro sign.
    if (nombre.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = nombre.size() > 1 && (nombre[1] == 'x' || nombre[1] == 'X');
        const uint codigo = hex ? nombre.mid(2).toUInt(&ok, 16) : nombre.mid(1).toUInt(&ok, 10);
        // Rejects what is no character: a number that does not fit, zero, codes beyond Unicode's
        // last one, and the surrogate range, which has meaning just in pairs.
        if (!ok || codigo == 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF))
            return {};
        // Codes above 0xFFFF need two QChar, which fromUcs4 produces; a single QChar could not
        // hold them.
        const char32_t c = char32_t(codigo);
        return QString::fromUcs4(&c, 1);
    }
    const auto it = EntidadesNombradas().constFind(nombre);
    return it == EntidadesNombradas().constEnd() ? QString() : QString(*it);
}
} // namespace

// The first item ends up innermost: "Negrita,Color=Rojo" puts the bold tags around the text and
// the font tags around those. Blanks are not trimmed, so an item written after ", " is not
// recognised.
QString FmtTextoHTML(const QString& Atributos, const QString& Texto)
{
    QString resultado = Texto;
    if (Atributos.isEmpty())
        return resultado;
    for (const QString& item : Atributos.split(QLatin1Char(',')))
        for (const TAtributoHTML& a : kAtributos)
            if (item == QLatin1String(a.item))
                resultado = QString::fromLatin1(a.apertura) + resultado +
                            QString::fromLatin1(a.cierre);
    return resultado;
}

QString HtmlInformeValidacion(const QString& ListaErrores, const QString& Titulo,
                              const QString& FuenteInterfaz)
{
    // Repeated lines go before the grouping, so each message appears once in its block.
    const QStringList lineas = LineasUnicas(ListaErrores);
    const QString errores = Bloque(lineas, QStringLiteral("$Error$"), QStringLiteral("red"));
    const QString avisos = Bloque(lineas, QStringLiteral("$Warning$"), QStringLiteral("orange"));
    QString cuerpo;
    if (!errores.isEmpty())
        cuerpo += kCRLF +
                  FmtTextoHTML(QStringLiteral("Color=Rojo"),
                               QStringLiteral("Los siguientes errores deben subsanarse antes de "
                                              "continuar con el proceso:")) +
                  kCRLF + kCRLF + errores;
    if (!avisos.isEmpty())
        cuerpo += kCRLF +
                  QStringLiteral("Los siguientes avisos puede que deban tenerse en cuenta antes "
                                 "de continuar con el proceso:") +
                  kCRLF + kCRLF + avisos;
    // Neither block has lines: the empty result means there is nothing to show.
    if (cuerpo.trimmed().isEmpty())
        return {};
    // The font name goes inside a quoted attribute, where a raw quote would close it early.
    const QString fuente =
        (FuenteInterfaz.isEmpty() ? QStringLiteral("Segoe UI") : FuenteInterfaz).toHtmlEscaped();
    QString html = QStringLiteral("<div style=\"font-family:") + fuente +
                   QStringLiteral("; font-size:140%;\">") +
                   QStringLiteral("  <center><b><font color=\"blue\">") + Titulo.toHtmlEscaped() +
                   QStringLiteral("</font></b></center>") + QStringLiteral("<hr>") +
                   QStringLiteral("</div>") + QStringLiteral("<div style=\"font-family:") +
                   fuente + QStringLiteral(";\">") + cuerpo + QStringLiteral("</div>");
    // Up to here line breaks are CR LF in headings, blocks and title alike; one replacement over
    // the finished page turns them all into break tags.
    html.replace(kCRLF, QStringLiteral("<br>"));
    // The markers can go just now, since Bloque needed them to pick its lines. They are removed
    // together with the blank that follows them.
    html.remove(QStringLiteral("$Error$ "));
    html.remove(QStringLiteral("$Warning$ "));
    return html;
}

// One pass from left to right; decoded text is not read again, so "&amp;lt;" gives "&lt;" and not
// the sign itself. The text between matches is copied as it stands.
QString DecodificarReferenciasHTML(const QString& Texto)
{
    static const QRegularExpression referencia(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|"
                                                              "[A-Za-z][A-Za-z0-9]*);"));
    QString resultado;
    qsizetype desde = 0;
    auto it = referencia.globalMatch(Texto);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString valor = Referencia(m.captured(1));
        resultado += Texto.mid(desde, m.capturedStart() - desde);
        // Null marks an unknown reference, which is put back whole with its ampersand and
        // semicolon.
        resultado += valor.isNull() ? m.captured(0) : valor;
        desde = m.capturedEnd();
    }
    return resultado + Texto.mid(desde);
}

QString HtmlToText(const QString& Html)
{
    using R = QRegularExpression;
    // One replacement of the tag removal. The steps run in table order, each on the result of the
    // one before.
    struct TPaso {
        const char* patron;
        R::PatternOptions opciones;
        const char* sustituto;
    };
    const R::PatternOptions i = R::CaseInsensitiveOption;
    // With this option the dot also matches line breaks, so a script or style block of several
    // lines is removed with its content. Those steps must precede the last pattern, which takes
    // away just the tags and would leave the code as text.
    const R::PatternOptions is = R::CaseInsensitiveOption | R::DotMatchesEverythingOption;
    static const TPaso pasosEtiquetas[] = {
        {R"(<\s*br\s*/?\s*>)", i, "\r\n"},
        {R"(<\s*hr\s*?\s*>)", i, "\r\n"},
        {R"(<\s*/\s*(p|div|h[1-6]|tr)\s*>)", i, ""},
        {R"(<\s*/\s*(li)\s*>)", i, ""},
        {R"(<\s*(p|div|ul|ol|table|tr|li|h[1-6])(\s[^>]*)?>)", i, ""},
        {R"(<\s*script\b.*?</\s*script\s*>)", is, ""},
        {R"(<\s*style\b.*?</\s*style\s*>)", is, ""},
        {R"(<[^>]*>)", R::DotMatchesEverythingOption, ""},
    };
    QString texto = Html;
    for (const TPaso& p : pasosEtiquetas)
        texto.replace(R(QString::fromLatin1(p.patron), p.opciones), QString::fromLatin1(p.sustituto));
    // Decoding waits until the tags are gone; otherwise an escaped "less than" sign in the text
    // could be taken for the start of a tag and removed.
    texto = DecodificarReferenciasHTML(texto);
    // Non-breaking spaces become ordinary ones before the runs of blanks are collapsed, so they
    // collapse too.
    texto.replace(QChar(0xA0), QLatin1Char(' '));
    // After the decoding this entity is left when the source had it escaped twice, as
    // "&amp;nbsp;".
    texto.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    texto.replace(R(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    // A line of blanks between two breaks loses its blanks, which leaves the two breaks, that is,
    // one empty line.
    texto.replace(R(QStringLiteral("(\\r\\n)\\s+(\\r\\n)")), QStringLiteral("\\1\\2"));
    texto.replace(R(QStringLiteral("(\\r\\n){3,}")), QStringLiteral("\r\n\r\n"));
    // Control characters are trimmed from both ends as well as spaces.
    auto recortable = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    // fin is one past the last character kept. In a text of blanks alone inicio reaches fin and
    // the result is empty.
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && recortable(texto[inicio]))
        ++inicio;
    while (fin > inicio && recortable(texto[fin - 1]))
        --fin;
    return texto.mid(inicio, fin - inicio);
}
