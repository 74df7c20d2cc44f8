#pragma once
// A small reader of rich text (RTF) that gives the plain text a rich-edit control shows:
// paragraphs and manual line breaks as CR LF, tabs and table cells as tab characters, table
// rows as CR LF, the characters of the document's code page (\'hh, default 1252) and Unicode
// characters (\uN with its \ucN fallback skipped). Font, colour and style tables, pictures,
// objects, headers, footers, field instructions and other destinations are left out.
#include <QByteArray>
#include <QString>

namespace office
{

// Each line of the text followed by CR LF; a final paragraph mark ends the last line
// rather than opening an empty one.
QString TextoRTF(const QByteArray& Rtf);
// The text of an .rtf file; empty (with Error) when it cannot be read.
QString TextoArchivoRTF(const QString& Path, QString* Error = nullptr);

} // namespace office
