/*
 * Builds the HTML of the assistant's pages: the template with its warning, body and font filled
 * in, the token cost report and the maps of an answer. CuerpoCosteTokens makes a body that
 * ApplyHtmlTemplate can place in the template, and AplicarMapas joins the two map steps. The
 * functions work on the values passed to them and keep no state.
 */
#include "tools/assistant/PaginaIA.h"

#include "platform/base/SaltoLinea.h"
#include "tools/assistant/ConversacionIA.h"
#include "tools/assistant/MapasIA.h"
#include "tools/assistant/SentenciasIA.h"

namespace
{

// The widths add up to 100% and are repeated in each table, so the columns of the summary and of
// the conversations line up.
const QString kColumnas = QStringLiteral(
    "<colgroup><col style=\"width:64%\"><col style=\"width:12%\"><col style=\"width:12%\"><col style=\"width:12%\">"
    "</colgroup>");

QString Cabecera(const QString& Primera)
{
    return QStringLiteral("<tr><th style=\"text-align:left\">") + Primera +
           QStringLiteral("</th><th style=\"text-align:right\">Entrada</th><th style=\"text-align:right\">Salida</th>"
                          "<th style=\"text-align:right\">Total</th></tr>");
}

// Primera goes in as HTML, so the caller escapes it. Estilo is appended to a declaration already
// begun and therefore starts with ";". It reaches the number cells only, which is why total rows
// bring their own bold tag in Primera.
QString Fila(const QString& Primera, qint64 Entrada, qint64 Salida, const QString& Estilo = {})
{
    const auto celda = [&](qint64 n) {
        return QStringLiteral("<td style=\"text-align:right") + Estilo + QStringLiteral("\">") + QString::number(n) +
               QStringLiteral("</td>");
    };
    return QStringLiteral("<tr><td>") + Primera + QStringLiteral("</td>") + celda(Entrada) + celda(Salida) +
           celda(Entrada + Salida) + QStringLiteral("</tr>");
}

} // namespace

QString AvisoRespuestasIA()
{
    return QStringLiteral(
        "<div class=\"ai-warning\">Las respuestas generadas por la inteligencia artificial generativa pueden contener "
        "errores, omisiones o información inexacta. Se recomienda revisar y verificar la información antes de "
        "utilizarla para la toma de decisiones.</div>");
}

QString ApplyHtmlTemplate(const QString& Plantilla, const QString& Cuerpo, bool ConAviso, const QString& Fuente)
{
    QString pagina = Plantilla;
    pagina.replace(QStringLiteral("{{WARNING_HTML}}"), ConAviso ? AvisoRespuestasIA() : QString());
    // The body goes in after the warning, so a warning placeholder written inside an answer stays
    // as text.
    pagina.replace(QStringLiteral("{{BODY_HTML}}"), Cuerpo);
    pagina.replace(QStringLiteral("{{MAIN_FONT}}"), Fuente);
    // Done last so that it covers the body as well as the template. Only bare tags match: an h2
    // opening tag with attributes is not changed.
    pagina.replace(QStringLiteral("<h2>"), QStringLiteral("<h3>"));
    pagina.replace(QStringLiteral("</h2>"), QStringLiteral("</h3>"));
    return pagina;
}

QString CuerpoCosteTokens(const QList<TTokenUsage>& Uso, int Conversaciones)
{
    qint64 entrada = 0, salida = 0;
    // The summary adds up every entry, whatever its conversation number. Entries of 100/20 and
    // 50/10 give 150, 30 and a total of 180.
    for (const TTokenUsage& u : Uso) {
        entrada += u.InputTokens;
        salida += u.OutputTokens;
    }
    QString html = QStringLiteral("<h3 style=\"color:#5B9BD5\">Coste de las preguntas de la sesión actual (en tokens)</h3>"
                                  "<h3>Resumen de todas las conversaciones de la sesión</h3><table>") +
                   kColumnas + Cabecera(QStringLiteral("Alcance")) +
                   Fila(QStringLiteral("<b>Todas las conversaciones</b>"), entrada, salida,
                        QStringLiteral("; font-weight:bold; color:#c62828")) +
                   QStringLiteral("</table><hr>");
    // Conversations are numbered from 1, and the whole list is gone through for each, which keeps
    // its questions in list order. One without questions still gets its table, with a total row of
    // zeros.
    for (int n = 1; n <= Conversaciones; ++n) {
        html += QStringLiteral("<h3>Conversación N.") + QString::number(n) + QStringLiteral("</h3><table>") + kColumnas +
                Cabecera(QStringLiteral("Pregunta"));
        qint64 e = 0, s = 0;
        for (const TTokenUsage& u : Uso) {
            if (u.ConversationId != n)
                continue;
            // The order counts: line breaks are first made uniform so that one replacement finds
            // them all, and the escaping comes before the "<br>" tags so that these remain markup.
            // A question "a", LF, "b" is shown as "a<br>b".
            html += Fila(HtmlEscape(NormalizeLineBreaks(u.Question)).replace(kCRLF, QStringLiteral("<br>")),
                         u.InputTokens, u.OutputTokens);
            e += u.InputTokens;
            s += u.OutputTokens;
        }
        html += Fila(QStringLiteral("<b>Total</b>"), e, s, QStringLiteral("; font-weight:bold")) +
                QStringLiteral("</table>");
    }
    return html;
}

QString AplicarMapas(const QString& Html, const TGeocodificadorIA& Geocodificador)
{
    // Addresses must be resolved first, since RenderMaps draws only coordinate markers. An address
    // not found yet is dropped from this page, so the page has to be built again from its original
    // HTML once ResolverPendientes reports.
    return RenderMaps(Geocodificador.ResolveMapAddresses(Html), Geocodificador.DireccionMapas);
}
