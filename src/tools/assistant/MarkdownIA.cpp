#include "tools/assistant/MarkdownIA.h"

#include "tools/assistant/SentenciasIA.h"

#include <QRegularExpression>
#include <QStringList>

#include <md4c-html.h>

namespace
{

// A piece set aside while the processor runs: a private-use mark and its number, which the
// processor leaves as text.
QString Apartado(int Numero)
{
    return QChar(0xE000) + QString::number(Numero) + QChar(0xE001);
}

// A piece set aside: its HTML, or a statement's marker drawn when it is put back.
struct TApartado
{
    QString Html;
    bool Marca = false;
};

// The pieces back in their places, in one pass over the HTML. A marker becomes its button and
// statement, in place of the paragraph that holds only the marker.
QString Restaurar(const QString& Html, const QList<TApartado>& Apartados)
{
    // Reserved once for the whole page: a big buffer grown by doubling is mapped anew each time.
    qsizetype largo = Html.size();
    for (const TApartado& a : Apartados)
        largo += a.Html.size() + (a.Marca ? 800 : 0);
    QString salida;
    salida.reserve(largo);
    qsizetype desde = 0;
    for (;;) {
        const qsizetype abre = Html.indexOf(QChar(0xE000), desde);
        const qsizetype cierra = abre < 0 ? -1 : Html.indexOf(QChar(0xE001), abre);
        if (cierra < 0)
            break;
        bool ok = false;
        const int numero = QStringView(Html).mid(abre + 1, cierra - abre - 1).toInt(&ok);
        salida += QStringView(Html).mid(desde, abre - desde);
        desde = cierra + 1;
        if (!ok || numero < 0 || numero >= Apartados.size()) {
            salida += QStringView(Html).mid(abre, cierra + 1 - abre);
            continue;
        }
        const TApartado& a = Apartados.at(numero);
        if (!a.Marca) {
            salida += a.Html;
            continue;
        }
        if (salida.endsWith(QLatin1String("<p>")) && QStringView(Html).mid(desde).startsWith(QLatin1String("</p>"))) {
            salida.chop(3);
            desde += 4;
        }
        // A marker set aside is "[[NAME|id|statement]]" with no other "|".
        const QStringList partes = a.Html.mid(2, a.Html.size() - 4).split(QLatin1Char('|'));
        salida += BotonSentencia(partes.value(1), partes.value(2));
    }
    salida += QStringView(Html).mid(desde);
    return salida;
}

QString Procesar(const QString& Markdown)
{
    const QByteArray entrada = Markdown.toUtf8();
    QByteArray salida;
    salida.reserve(entrada.size() + entrada.size() / 4);
    md_html(
        entrada.constData(), MD_SIZE(entrada.size()),
        [](const MD_CHAR* texto, MD_SIZE largo, void* destino) {
            static_cast<QByteArray*>(destino)->append(texto, qsizetype(largo));
        },
        &salida, MD_DIALECT_COMMONMARK | MD_FLAG_NOHTML, 0);
    return QString::fromUtf8(salida);
}

} // namespace

QString MarkdownToHtml(const QString& Markdown)
{
    // In one pass: a heading the conversation wrote for a question (the question may span
    // lines), the data set's id in bold as an answer block writes it, and a statement's marker
    // as the conversation writes it (an id and an encoded statement, nothing to escape), whose
    // "*" and "_" would otherwise be read as emphasis.
    static const QRegularExpression propio(
        QStringLiteral("^### (<div class=\"ai-question\" data-question-id=\"question-\\d+\">)(.*?)</div>\\r?$"
                       "|<b>Id dataset: @\\d+</b>"
                       "|(?i:\\[\\[(?:SQLTOGGLE|SQLTOGGLEBLOCK)\\|[A-Za-z0-9_-]+\\|[A-Za-z0-9!$'()*.@_+%-]*\\]\\])"),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);

    QList<TApartado> apartados;
    QString texto;
    texto.reserve(Markdown.size());
    qsizetype desde = 0;
    for (auto it = propio.globalMatch(Markdown); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        texto += QStringView(Markdown).mid(desde, m.capturedStart() - desde);
        const bool cabecera = m.capturedStart(1) >= 0;
        if (cabecera)
            texto += QLatin1String("### ");
        texto += Apartado(int(apartados.size()));
        if (cabecera)
            apartados.append({m.captured(1) + HtmlEscape(m.captured(2)) + QStringLiteral("</div>"), false});
        else
            apartados.append({m.captured(), m.captured().startsWith(QLatin1String("[["))});
        desde = m.capturedEnd();
    }
    texto += QStringView(Markdown).mid(desde);
    const QString html = Restaurar(Procesar(texto), apartados);
    // A marker written otherwise (by the model itself) is drawn as any marker.
    return html.contains(QLatin1String("[[SQLTOGGLE"), Qt::CaseInsensitive) ? RenderSqlToggles(html) : html;
}
