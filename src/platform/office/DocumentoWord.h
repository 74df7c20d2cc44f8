#pragma once
// Word documents (.docx) worked on directly, without a word processor: merge fields and
// placeholders filled with values, and the document's text read.
//
// Values are "Name=Value" lines, as the callers hand them over. A merge field (simple or
// complex MERGEFIELD) or a placeholder «Name» whose name is among the values (names compared
// ignoring case) is replaced by the value in the formatting of the field's result; fields
// whose name is not given stay as they are. "Linea=" lines carry the rows of a document's
// lines ("Name=Value|" per field, "·" standing for a line break): a table row whose fields
// are line fields is repeated once per "Linea=" line.
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>

namespace office
{

// Fills the document in place; false (with Error) when it is not a readable .docx or cannot
// be written back, in which case it is left unchanged.
bool RellenarDocumentoWord(const QString& PathDocumento, const QString& Valores,
                           QString* Error = nullptr);
// Placeholders "$Name$" of the document's paragraphs (also when Word split them over several
// runs) replaced by the whole value of that name (names compared ignoring case; line breaks of
// a value become line breaks); other "$...$" texts stay.
bool RellenarMarcadoresDolar(const QString& PathDocumento,
                             const QList<QPair<QString, QString>>& Valores,
                             QString* Error = nullptr);
// The document's text as a plain-text save gives it: each paragraph followed by CR LF, tabs
// as tab characters, manual line breaks as CR LF. Empty (with Error) when it cannot be read.
QString TextoDocumentoWord(const QString& PathDocumento, QString* Error = nullptr);

} // namespace office
