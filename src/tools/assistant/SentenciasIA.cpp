/*
 * Cleans and lays out generated SQL, and carries it through the HTML page inside a text marker.
 * MarcaSentencia encodes a statement into a marker, and RenderSqlToggles later finds the markers
 * and has BotonSentencia decode, format and escape each one. The encoding and the marker's pattern
 * depend on each other: the pattern stops at "|" and "]", which the encoding never writes. The
 * functions keep no state between calls apart from their constant patterns.
 */
#include "tools/assistant/SentenciasIA.h"

#include "platform/base/SaltoLinea.h"

#include <QRegularExpression>

namespace
{

// Judges one UTF-8 byte, not a character. Bytes from 0x80 up fail each test, so accented letters
// are always percent-encoded.
bool SeguroEnURL(uchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!$'()*-.@_").contains(char(c));
}

} // namespace

QString CleanSql(const QString& Sentencia)
{
    // The word boundary limits the pattern to the ins tag: "<ins class=x>" is removed, while
    // "<insert>" stays.
    static const QRegularExpression ins(QStringLiteral("</?ins\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QString s = Sentencia;
    if (s.contains(QLatin1Char('<')))
        s.remove(ins);
    // Each run of white space one blank (as "\\s+" reads white space), without the ends.
    QString salida;
    salida.reserve(s.size());
    // White space is only remembered here and written when a visible character follows. Trailing
    // blanks are therefore dropped, and leading ones too because salida is still empty: "  a \t b
    // " gives "a b".
    bool blanco = false;
    for (const QChar c : std::as_const(s)) {
        if (c.isSpace()) {
            blanco = true;
            continue;
        }
        if (blanco && !salida.isEmpty())
            salida += QLatin1Char(' ');
        blanco = false;
        salida += c;
    }
    return salida;
}

QString FormatSql(const QString& Sentencia)
{
    // Each clause keyword after white space starts a line of its own, in one pass: a keyword's
    // trailing blank is left for the next one's leading white space, so that keywords in a row
    // each get their line, as replacing them one keyword after another would. A JOIN after
    // INNER, LEFT, RIGHT or FULL is part of that match and stays on its line.
    static const QRegularExpression clave(
        QStringLiteral("\\s+(SELECT|FROM|WHERE|GROUP\\s+BY|HAVING|ORDER\\s+BY|INNER\\s+JOIN|LEFT\\s+JOIN|"
                       "RIGHT\\s+JOIN|FULL\\s+JOIN|JOIN|(ON|AND|OR))(?=\\s)"),
        QRegularExpression::CaseInsensitiveOption);
    // For "SELECT a from t where x = 1 and y = 2" the lines are "SELECT a", "FROM t", "WHERE x =
    // 1" and "  AND y = 2". A keyword at the very start has no white space before it after
    // cleaning, so it does not match and no line break is put there.
    const QString s = CleanSql(Sentencia);
    QString salida;
    salida.reserve(s.size() + 64);
    qsizetype desde = 0;
    for (auto it = clave.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The match includes the white space before the keyword, so the line break replaces that
        // blank instead of following it.
        salida.append(QStringView(s).mid(desde, m.capturedStart() - desde)).append(kCRLF);
        // The conditions indented; CleanSql left one blank inside "GROUP BY" and the like.
        if (m.capturedStart(2) >= 0)
            salida.append(QLatin1String("  "));
        salida.append(m.captured(1).toUpper());
        desde = m.capturedEnd();
    }
    salida.append(QStringView(s).mid(desde));
    return salida.trimmed();
}

QString HtmlEscape(const QString& Texto)
{
    QString salida;
    salida.reserve(Texto.size() + Texto.size() / 8);
    for (const QChar c : Texto) {
        // One pass over the source text, so the "&" of an entity just written is not escaped
        // again: "<" gives "&lt;" and not "&amp;lt;".
        switch (c.unicode()) {
        case '&':
            salida += QLatin1String("&amp;");
            break;
        case '<':
            salida += QLatin1String("&lt;");
            break;
        case '>':
            salida += QLatin1String("&gt;");
            break;
        case '"':
            salida += QLatin1String("&quot;");
            break;
        case '\'':
            salida += QLatin1String("&#39;");
            break;
        default:
            salida += c;
        }
    }
    return salida;
}

QString CodificarURL(const QString& Texto)
{
    static const char hex[] = "0123456789ABCDEF";
    QString salida;
    for (const char ch : Texto.toUtf8()) {
        // The unsigned type matters: a negative char shifted right would index before the start of
        // the hex table. For "ñ", bytes C3 and B1, the first gives 12 and 3, and the result is
        // "%C3%B1".
        const uchar c = uchar(ch);
        if (SeguroEnURL(c))
            salida += QLatin1Char(char(c));
        else if (c == ' ')
            salida += QLatin1Char('+');
        else
        {
            salida += QLatin1Char('%');
            salida += QLatin1Char(hex[c >> 4]);
            salida += QLatin1Char(hex[c & 15]);
        }
    }
    return salida;
}

QString DecodificarURL(const QString& Texto)
{
    QByteArray bytes = Texto.toUtf8();
    // Must come before the percent decoding. A real plus sign was encoded as "%2B" and appears
    // only afterwards, so "a%2Bb+c" becomes "a+b c".
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

QString MarcaSentencia(const QString& Sentencia, qint64 Ticks)
{
    // With 42 ticks "SELECT 1" becomes "[[SQLTOGGLE|ai-sql-42|SELECT+1]]".
    return QStringLiteral("[[SQLTOGGLE|ai-sql-") + QString::number(Ticks) + QLatin1Char('|') +
           CodificarURL(Sentencia) + QStringLiteral("]]");
}

QString MarcaSentenciaSola(const QString& Marca)
{
    // The bar is part of the search text, so a marker already converted does not match again.
    return QString(Marca).replace(QStringLiteral("[[SQLTOGGLE|"), QStringLiteral("[[SQLTOGGLEBLOCK|"));
}

QString BotonSentencia(const QString& Id, const QString& Codificada)
{
    static const QLatin1String boton(
        "<button type=\"button\" class=\"ai-sql-toggle\" data-target=\"");
    static const QLatin1String panel(
        "\" style=\"display:inline-block; margin-left:8px; vertical-align:middle;\" "
        "onclick=\"window.TelvanERPGeneciagScripts.toggleSql(this);\">Mostrar SQL</button>"
        "<div style=\"display:none; width:100%; box-sizing:border-box; clear:both; padding-top:1em;\"><pre id=\"");
    static const QLatin1String sentencia(
        "\" style=\"display:none; width:100%; box-sizing:border-box; margin:0; white-space:pre-wrap; "
        "font-family:Consolas, monospace; background:#f7f7f7; border:1px solid #ddd; padding:10px; "
        "border-radius:6px;\">");
    static const QLatin1String cierre("</pre></div>");
    // The same id is written as the button's data-target and as the id of the hidden pre element,
    // which ties the two together.
    const QString id = HtmlEscape(Id);
    // Escaping comes last: FormatSql has to see real "<" characters to remove the ins tags, and
    // the line breaks it adds must end up in the page text.
    const QString texto = HtmlEscape(FormatSql(DecodificarURL(Codificada)));
    QString html;
    html.reserve(boton.size() + panel.size() + sentencia.size() + cierre.size() + 2 * id.size() + texto.size());
    html.append(boton).append(id).append(panel).append(id).append(sentencia).append(texto).append(cierre);
    return html;
}

QString RenderSqlToggles(const QString& Html)
{
    // Either paragraph tag may be missing. The first group is not read afterwards, which is why
    // both marker names are drawn alike.
    static const QRegularExpression marca(
        QStringLiteral("(?:<p>)?\\[\\[(SQLTOGGLE|SQLTOGGLEBLOCK)\\|([^|\\]]+)\\|([^\\]]*)\\]\\](?:</p>)?"),
        QRegularExpression::CaseInsensitiveOption);
    QString salida;
    qsizetype desde = 0;
    for (auto it = marca.globalMatch(Html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        salida += QStringView(Html).mid(desde, m.capturedStart() - desde);
        salida += BotonSentencia(m.captured(2), m.captured(3));
        desde = m.capturedEnd();
    }
    // The text after the last marker, or the whole page when there is none.
    salida += QStringView(Html).mid(desde);
    return salida;
}
