#pragma once
// The texts of validation reports and small HTML texts: plain routines, so that data modules
// write their reports without a window.
//
// A validation report is a text of lines separated by CR LF: a line that begins with "$Error$"
// is an error (the process must not go on), one that begins with "$Warning$" a warning (the
// process may go on if the user agrees); other lines are ignored by the renderer. Writers put
// "$Error$ - " or "$Warning$ - " before the message and may decorate the message with
// FmtTextoHTML.
//
// The texts shown come from the data (document numbers, names, database messages), so the
// renderer escapes them and lets through only the tags FmtTextoHTML makes.

#include <QString>

// Texto wrapped by every item of Atributos (items separated by ",", compared whole and
// exactly: "Color=Rojo", "Color=Azul", "Color=Verde", "Color=Amarillo", "Color=Cyan",
// "Color=Magenta", "Color=Morado", "Negrita"), each item wrapping the result of the previous
// one. Unknown items are skipped.
QString FmtTextoHTML(const QString& Atributos, const QString& Texto);

// The HTML page of a validation report: each line once (case ignored), errors in red under
// their heading, then warnings in orange under theirs, the markers removed. Empty when the
// report has neither errors nor warnings. FuenteInterfaz: the interface font's name ("Segoe
// UI" when empty).
QString HtmlInformeValidacion(const QString& ListaErrores, const QString& Titulo,
                              const QString& FuenteInterfaz = {});

// Plain readable text of an HTML text: line breaks for <br> and <hr>, block tags, scripts,
// styles and every other tag removed, character references decoded, blanks collapsed, at most
// one empty line in a row, trimmed.
QString HtmlToText(const QString& Html);

// Character references (named, decimal and hexadecimal) decoded; unknown ones left as written.
QString DecodificarReferenciasHTML(const QString& Texto);
