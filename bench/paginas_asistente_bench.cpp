// The assistant's page pipeline: a conversation of 50 and of 200 questions (each answer with a
// table, a list, bold and a statement's marker) from Markdown to the page's HTML, against md4c
// alone on the same text in the same run. Checked: the question headings and statement buttons
// in the HTML, one per question. The ratio should stay within 3x and flat from 50 to 200.
#include "BenchCheck.h"
#include "tools/assistant/ConversacionIA.h"
#include "tools/assistant/MarkdownIA.h"
#include "tools/assistant/SentenciasIA.h"

#include <md4c-html.h>

#include <cstdio>

namespace
{

QString Conversacion(int Preguntas)
{
    QString texto;
    for (int i = 1; i <= Preguntas; ++i) {
        const QString respuesta =
            QStringLiteral("Las **ventas** del mes %1 fueron:\n\n- Norte: 1.200,50 €\n- Sur: 980,00 €\n\n"
                           "| Zona | Importe |\n|---|---|\n| Norte | 1.200,50 |\n| Sur | 980,00 |\n\n"
                           "El total es *2.180,50 €*.")
                .arg(i);
        const QString marca = MarcaSentencia(
            QStringLiteral("SELECT Zona, SUM(Importe) AS Total FROM VENTAS WHERE Mes = %1 GROUP BY Zona ORDER BY Zona").arg(i), i);
        texto = AnadirIntercambio(texto, CabeceraPregunta(i, QStringLiteral("¿Ventas del mes %1 por zona?").arg(i)),
                                  BloqueRespuesta(respuesta, QStringLiteral("Id dataset: @%1").arg(i), marca));
    }
    return texto;
}

qsizetype SoloMd4c(const QString& Markdown)
{
    const QByteArray entrada = Markdown.toUtf8();
    QByteArray salida;
    md_html(
        entrada.constData(), MD_SIZE(entrada.size()),
        [](const MD_CHAR* t, MD_SIZE n, void* d) { static_cast<QByteArray*>(d)->append(t, qsizetype(n)); }, &salida,
        MD_DIALECT_COMMONMARK | MD_FLAG_NOHTML, 0);
    return QString::fromUtf8(salida).size();
}

double Medir(int Preguntas)
{
    const QString markdown = Conversacion(Preguntas);
    TRondas camino, base;
    QString html;
    qsizetype largo = 0;
    for (int ronda = 0; ronda < 15; ++ronda) {
        camino.Anotar(Milisegundos([&] { html = MarkdownToHtml(markdown); }));
        base.Anotar(Milisegundos([&] { largo = SoloMd4c(markdown); }));
    }
    BenchCheckCount(html.count(QStringLiteral("<div class=\"ai-question\" data-question-id=\"question-")), Preguntas,
                    "question headings");
    BenchCheckCount(html.count(QStringLiteral("class=\"ai-sql-toggle\"")), Preguntas, "statement buttons");
    BenchCheck(largo > 0, "md4c output");
    const double proporcion = MedianaProporcion(camino, base);
    std::printf("%4d questions (%lld KB): pipeline %.2f ms, md4c alone %.2f ms, ratio %.2fx\n", Preguntas,
                (long long)(markdown.size() / 1024), camino.Mejor(), base.Mejor(), proporcion);
    return proporcion;
}

} // namespace

int main()
{
    const double a = Medir(50);
    const double b = Medir(200);
    std::printf("ratio 200/50: %.2f\n", b / a);
    return 0;
}
