/*
 * Turns the results text into a page: Html drops the lines a ticket window must not show, Linea
 * escapes and colours the rest one by one, and the joined lines go into a titled body. Escaping is
 * done on the separate pieces, before markup is put around them.
 */
#include "tax/services/InformeRespuestaTBAI.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/TextosHTML.h"

#include <QStringList>

namespace informerespuestatbai
{

namespace
{


QString Linea(const QString& linea)
{
    if (linea.isEmpty())
        return linea;
    const QString color = linea.contains(QLatin1String("Aviso:")) ? QStringLiteral("Color=Morado")
                                                                  : QStringLiteral("Color=Rojo");
    const QString cabecera = linea.section(QLatin1Char('|'), 0, 0);
    const QString texto = linea.section(QLatin1Char('|'), 1, 1);
    // From the third field to the end, so further bars stay in the detail: "a|b|c|d" gives "c|d".
    const QString detalle = linea.section(QLatin1Char('|'), 2);
    QString r = QStringLiteral("<b>") + cabecera.toHtmlEscaped() + QStringLiteral("</b>") +
                FmtTextoHTML(color, texto.toHtmlEscaped()) + QStringLiteral(" - ") +
                detalle.toHtmlEscaped();
    // An empty detail leaves the bare separator at the end; its three characters are cut off.
    if (r.endsWith(QLatin1String(" - ")))
        r.chop(3);
    return r;
}

} // namespace

QString Html(const QString& TextoMsg, bool PuntoVenta, int TamTexto, int TamTitulo, const QString& Servicio)
{
    QStringList lineas = TextoMsg.split(kCRLF);
    // Filtered before the emptiness test, so that a text holding only such lines gives no report.
    if (PuntoVenta)
        lineas.removeIf([](const QString& l) { return l.contains(QLatin1String("Recibido - ALTA")); });
    if (lineas.join(QString()).trimmed().isEmpty())
        return {};
    const bool avisos = lineas.join(kCRLF).contains(QLatin1String("Aviso:"));
    QStringList html;
    for (const QString& l : lineas)
        html << Linea(l);
    QString cuerpo = html.join(kCRLF);
    // A text ending in CR LF splits into a last empty line, which would show as a trailing line
    // break.
    if (cuerpo.endsWith(kCRLF))
        cuerpo.chop(2);
    cuerpo.replace(kCRLF, QStringLiteral("<br>"));
    cuerpo = (avisos ? QStringLiteral("<p>El envío de datos al servicio ha sido correcto, pero "
                                      "tiene los siguientes avisos:</p><p>")
                     : QStringLiteral("<p>")) +
             cuerpo + QStringLiteral("</p>");
    // The body is appended after the arg calls, so a "%1" inside an answer is not taken for a
    // placeholder.
    return QStringLiteral("<body style=\"font-size:%1px; font-family:Segoe UI;\">"
                          "  <p style=\"text-align:center; font-size:%2px; color:blue; font-weight: 700\">"
                          "    Informe de respuesta del servicio de<br>%3<br><hr>"
                          "  </p>")
               .arg(TamTexto)
               .arg(TamTitulo)
               .arg(Servicio.toHtmlEscaped()) +
           cuerpo + QStringLiteral("</body>");
}

} // namespace informerespuestatbai
