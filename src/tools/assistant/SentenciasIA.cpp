#include "tools/assistant/SentenciasIA.h"

#include "platform/base/SaltoLinea.h"

#include <QRegularExpression>

namespace
{

const QRegularExpression& Expresion(const char* Patron)
{
    // Each pattern is compiled once; the callers pass literals.
    static thread_local QHash<const char*, QRegularExpression> compiladas;
    auto it = compiladas.find(Patron);
    if (it == compiladas.end())
        it = compiladas.insert(Patron, QRegularExpression(QString::fromLatin1(Patron),
                                                          QRegularExpression::CaseInsensitiveOption));
    return *it;
}

bool SeguroEnURL(uchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!$'()*-.@_").contains(char(c));
}

} // namespace

QString CleanSql(const QString& Sentencia)
{
    QString s = Sentencia;
    s.remove(Expresion("</?ins\\b[^>]*>"));
    s.replace(Expresion("\\s+"), QStringLiteral(" "));
    return s.trimmed();
}

QString FormatSql(const QString& Sentencia)
{
    struct TCorte
    {
        const char* patron;
        const char* linea;
    };
    // In this order: a JOIN right after INNER, LEFT, RIGHT or FULL stays on their line.
    static const TCorte cortes[] = {
        {"\\s+SELECT\\s+", "SELECT "},
        {"\\s+FROM\\s+", "FROM "},
        {"\\s+WHERE\\s+", "WHERE "},
        {"\\s+GROUP\\s+BY\\s+", "GROUP BY "},
        {"\\s+HAVING\\s+", "HAVING "},
        {"\\s+ORDER\\s+BY\\s+", "ORDER BY "},
        {"\\s+INNER\\s+JOIN\\s+", "INNER JOIN "},
        {"\\s+LEFT\\s+JOIN\\s+", "LEFT JOIN "},
        {"\\s+RIGHT\\s+JOIN\\s+", "RIGHT JOIN "},
        {"\\s+FULL\\s+JOIN\\s+", "FULL JOIN "},
        {"(?<!INNER|LEFT|RIGHT|FULL)\\s+JOIN\\s+", "JOIN "},
        {"\\s+ON\\s+", "  ON "},
        {"\\s+AND\\s+", "  AND "},
        {"\\s+OR\\s+", "  OR "},
    };
    QString s = CleanSql(Sentencia);
    for (const TCorte& c : cortes)
        s.replace(Expresion(c.patron), kCRLF + QString::fromLatin1(c.linea));
    return s.trimmed();
}

QString HtmlEscape(const QString& Texto)
{
    QString s = Texto;
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    s.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return s;
}

QString CodificarURL(const QString& Texto)
{
    static const char hex[] = "0123456789ABCDEF";
    QString salida;
    for (const char ch : Texto.toUtf8()) {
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
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

QString MarcaSentencia(const QString& Sentencia, qint64 Ticks)
{
    return QStringLiteral("[[SQLTOGGLE|ai-sql-") + QString::number(Ticks) + QLatin1Char('|') +
           CodificarURL(Sentencia) + QStringLiteral("]]");
}

QString MarcaSentenciaSola(const QString& Marca)
{
    return QString(Marca).replace(QStringLiteral("[[SQLTOGGLE|"), QStringLiteral("[[SQLTOGGLEBLOCK|"));
}

QString RenderSqlToggles(const QString& Html)
{
    const QRegularExpression& marca =
        Expresion("(?:<p>)?\\[\\[(SQLTOGGLE|SQLTOGGLEBLOCK)\\|([^|\\]]+)\\|([^\\]]*)\\]\\](?:</p>)?");
    QString salida;
    qsizetype desde = 0;
    for (auto it = marca.globalMatch(Html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString id = HtmlEscape(m.captured(2));
        const QString sentencia = HtmlEscape(FormatSql(DecodificarURL(m.captured(3))));
        salida += QStringView(Html).mid(desde, m.capturedStart() - desde);
        salida += QStringLiteral("<button type=\"button\" class=\"ai-sql-toggle\" data-target=\"") + id +
                  QStringLiteral("\" style=\"display:inline-block; margin-left:8px; vertical-align:middle;\" "
                                 "onclick=\"window.TelvanERPGeneciagScripts.toggleSql(this);\">Mostrar SQL</button>"
                                 "<div style=\"display:none; width:100%; box-sizing:border-box; clear:both; "
                                 "padding-top:1em;\"><pre id=\"") +
                  id +
                  QStringLiteral("\" style=\"display:none; width:100%; box-sizing:border-box; margin:0; "
                                 "white-space:pre-wrap; font-family:Consolas, monospace; background:#f7f7f7; "
                                 "border:1px solid #ddd; padding:10px; border-radius:6px;\">") +
                  sentencia + QStringLiteral("</pre></div>");
        desde = m.capturedEnd();
    }
    salida += QStringView(Html).mid(desde);
    return salida;
}
