/*
 * Writes a report's rows to a plain-text file or an HTML table through a QSaveFile. Comenzar opens
 * the file, each Fila appends one UTF-8 line or table row, and Terminar commits, so Comenzar must
 * come before the rest. Until that commit the target path keeps its earlier content.
 */
#include "platform/report/DestinosTexto.h"

#include <stdexcept>

namespace
{

std::unique_ptr<QSaveFile> Abrir(const QString& fichero)
{
    auto salida = std::make_unique<QSaveFile>(fichero);
    if (!salida->open(QIODevice::WriteOnly))
        throw std::runtime_error(salida->errorString().toStdString());
    return salida;
}

void Cerrar(std::unique_ptr<QSaveFile>& salida)
{
    // commit also fails when an earlier write failed, so errors from the writes below surface
    // here.
    if (!salida->commit())
        throw std::runtime_error(salida->errorString().toStdString());
    salida.reset();
}

constexpr double kMMPorCaracter = 2.0;

} // namespace

// ---- plain text ------------------------------------------------------------------------------

void TDestinoTexto::Comenzar(const TInforme&)
{
    FSalida = Abrir(FFichero);
}

QString TDestinoTexto::Linea(const std::vector<TCeldaInforme>& celdas)
{
    QString linea;
    for (const TCeldaInforme& celda : celdas) {
        // A cell at X = 50 mm starts at column 25; a negative X counts as column 0.
        const int columna = qMax(0, qRound(celda.X / kMMPorCaracter));
        // The blank goes in before the padding, so texts stay apart even when the previous one
        // runs past this column.
        if (!linea.isEmpty())
            linea += QLatin1Char(' ');
        if (linea.size() < columna)
            linea += QString(columna - linea.size(), QLatin1Char(' '));
        // A line break inside a cell would split the row; CR LF ends up as one blank.
        linea += QString(celda.Texto).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    }
    return linea;
}

void TDestinoTexto::Fila(TTipoBanda, const std::vector<TCeldaInforme>& celdas)
{
    FSalida->write((Linea(celdas) + QStringLiteral("\r\n")).toUtf8());
}

void TDestinoTexto::Terminar()
{
    Cerrar(FSalida);
}

// ---- HTML ------------------------------------------------------------------------------------

void TDestinoHtml::Escribir(const QString& texto)
{
    FSalida->write(texto.toUtf8());
}

void TDestinoHtml::Comenzar(const TInforme& informe)
{
    FSalida = Abrir(FFichero);
    const QString titulo = informe.Titulo.toHtmlEscaped();
    Escribir(QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
             titulo + QStringLiteral("</title>\n</head>\n<body>\n"));
    // A report without a title gets an empty title element and no heading.
    if (!titulo.isEmpty())
        Escribir(QStringLiteral("<h1>") + titulo + QStringLiteral("</h1>\n"));
    Escribir(QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"));
}

void TDestinoHtml::Fila(TTipoBanda tipo, const std::vector<TCeldaInforme>& celdas)
{
    const bool cabecera = tipo == TTipoBanda::CabeceraColumnas || tipo == TTipoBanda::Titulo;
    const QString etiqueta = cabecera ? QStringLiteral("th") : QStringLiteral("td");
    QString fila = QStringLiteral("<tr>");
    for (const TCeldaInforme& celda : celdas) {
        // The type of Valor, not the printed text, decides the alignment.
        const bool numero = celda.Valor.typeId() == QMetaType::Double ||
                            celda.Valor.typeId() == QMetaType::Int ||
                            celda.Valor.typeId() == QMetaType::LongLong;
        fila += QLatin1Char('<') + etiqueta +
                (numero && !cabecera ? QStringLiteral(" align=\"right\"") : QString()) +
                QLatin1Char('>') + celda.Texto.toHtmlEscaped() + QStringLiteral("</") + etiqueta +
                QLatin1Char('>');
    }
    Escribir(fila + QStringLiteral("</tr>\n"));
}

void TDestinoHtml::Terminar()
{
    // Closes the tags Comenzar left open, which must happen before the commit.
    Escribir(QStringLiteral("</table>\n</body>\n</html>\n"));
    Cerrar(FSalida);
}
