#pragma once
#include <QString>
#include <QStringList>

// The line break the program writes in every text it builds (messages, SQL texts, record texts,
// files meant for Windows peers): carriage return and line feed, as the program always wrote.
inline const QString kCRLF = QStringLiteral("\r\n");

// An address block of printed documents: the lines joined with CR LF, every occurrence of the
// separator character the company types for a line break read as CR LF, then each pair of
// consecutive line breaks made one in a single left-to-right pass.
inline QString MembreteLineas(const QStringList& Lineas, const QString& SeparadorCRLF)
{
    QString m = Lineas.join(kCRLF);
    if (!SeparadorCRLF.isEmpty())
        m.replace(SeparadorCRLF, kCRLF);
    return m.replace(kCRLF + kCRLF, kCRLF);
}
