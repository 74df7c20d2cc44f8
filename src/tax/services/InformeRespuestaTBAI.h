#pragma once
// The response report of the sendings to the tax authority, as an HTML page: one line per
// CR LF-separated line of the results, each "heading|text|detail", the heading in bold and the
// text in red ("Aviso:" lines: a warning, in purple). Every text that came from an answer is
// escaped, so nothing the authority sends becomes markup.

#include <QString>

namespace informerespuestatbai
{

// Empty when the text holds nothing to show. PuntoVenta: the point-of-sale ticket windows,
// which do not show the "Recibido - ALTA" lines. The two sizes are the scaled 12 and 13.
// Servicio: the service named in the title.
QString Html(const QString& TextoMsg, bool PuntoVenta, int TamTexto = 12, int TamTitulo = 13,
             const QString& Servicio = QStringLiteral("Ticket BAI"));

} // namespace informerespuestatbai
