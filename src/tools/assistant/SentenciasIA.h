#pragma once
// The assistant's generated statements as the conversation carries and shows them: cleaned of
// the model's markup, laid out one clause a line, and the marker an answer carries its
// statement in ("[[SQLTOGGLE|id|statement]]", the statement URL-encoded), which the page turns
// into a "Mostrar SQL" button and the hidden statement.

#include <QString>

// Without <ins> and </ins> tags, each run of white space one blank, trimmed.
QString CleanSql(const QString& Sentencia);
// CleanSql, then the main clauses on lines of their own (the keywords in upper case), the
// conditions of ON, AND and OR indented by two blanks.
QString FormatSql(const QString& Sentencia);
// & < > " and ' as HTML entities.
QString HtmlEscape(const QString& Texto);

// ASCII letters, digits and ! $ ' ( ) * - . @ _ kept, a blank as "+", anything else as "%XX"
// per UTF-8 byte: the result holds neither "|" nor "]".
QString CodificarURL(const QString& Texto);
QString DecodificarURL(const QString& Texto);

// The marker of a statement run for an answer, named by the tick count it was made at.
QString MarcaSentencia(const QString& Sentencia, qint64 Ticks);
// The marker for an answer that kept no data set: drawn the same.
QString MarcaSentenciaSola(const QString& Marca);
// The button and the hidden statement of a marker's id and encoded statement (escaped, the
// statement formatted).
QString BotonSentencia(const QString& Id, const QString& Codificada);
// Each marker (with the paragraph tags the Markdown processor may put around it) as the button
// and the statement, formatted and escaped.
QString RenderSqlToggles(const QString& Html);
