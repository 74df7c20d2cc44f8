#include "tools/assistant/MarkdownIA.h"

#include "tools/assistant/SentenciasIA.h"

#include <QRegularExpression>
#include <QStringList>

#include <functional>

#include <md4c-html.h>

namespace
{

// A piece set aside while the processor runs: a private-use mark and its number, which the
// processor leaves as text.
QString Apartado(int Numero)
{
    return QChar(0xE000) + QString::number(Numero) + QChar(0xE001);
}

// Each match set aside as the HTML Pieza makes of it (by default the match as it stands), the
// Markdown keeping Prefijo and the mark in its place.
QString Apartar(const QString& Texto, const QRegularExpression& Expresion, QStringList& Apartados,
                const QString& Prefijo = {},
                const std::function<QString(const QRegularExpressionMatch&)>& Pieza = {})
{
    QString salida;
    qsizetype desde = 0;
    for (auto it = Expresion.globalMatch(Texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        salida += QStringView(Texto).mid(desde, m.capturedStart() - desde);
        salida += Prefijo + Apartado(int(Apartados.size()));
        Apartados << (Pieza ? Pieza(m) : m.captured());
        desde = m.capturedEnd();
    }
    salida += QStringView(Texto).mid(desde);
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
    // A heading the conversation wrote for a question; the question may span lines.
    static const QRegularExpression cabecera(
        QStringLiteral("^### <div class=\"ai-question\" data-question-id=\"(question-\\d+)\">(.*?)</div>\\r?$"),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    // The data set's id in bold, as an answer block writes it.
    static const QRegularExpression dataSet(QStringLiteral("<b>Id dataset: @\\d+</b>"));
    // A marker as the conversation writes it: an id and an encoded statement, nothing to escape.
    static const QRegularExpression marca(
        QStringLiteral("\\[\\[(?:SQLTOGGLE|SQLTOGGLEBLOCK)\\|[A-Za-z0-9_-]+\\|[A-Za-z0-9!$'()*.@_+%-]*\\]\\]"),
        QRegularExpression::CaseInsensitiveOption);

    QStringList apartados;
    const QString texto = Apartar(Markdown, cabecera, apartados, QStringLiteral("### "), [](const QRegularExpressionMatch& m) {
        return QStringLiteral("<div class=\"ai-question\" data-question-id=\"") + m.captured(1) + QStringLiteral("\">") +
               HtmlEscape(m.captured(2)) + QStringLiteral("</div>");
    });

    // The data set's id in bold and the markers, whose "*" and "_" would otherwise be read as
    // emphasis, go through as written.
    const QString protegido = Apartar(Apartar(texto, marca, apartados), dataSet, apartados);

    QString html = Procesar(protegido);
    for (int i = int(apartados.size()) - 1; i >= 0; --i)
        html.replace(Apartado(i), apartados.at(i));
    return RenderSqlToggles(html);
}
