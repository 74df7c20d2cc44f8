// The union of Norma 43 statements, record by record, by the first character of each line.
#include "edi/exchange/UnionNorma43.h"

#include <QString>

QStringList LineasNorma43(const QByteArray& Texto)
{
    QStringList lineas;
    qsizetype inicio = 0;
    const qsizetype n = Texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (Texto[i] != '\r' && Texto[i] != '\n')
            continue;
        lineas << QString::fromLatin1(Texto.mid(inicio, i - inicio));
        // CR LF counts as one end, so its LF must be skipped or it would add an empty line:
        // "A\r\nB" gives "A" and "B", while "A\n\nB" keeps an empty line between them.
        if (Texto[i] == '\r' && i + 1 < n && Texto[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    // A text that finishes with a line end adds no extra empty line.
    if (inicio < n)
        lineas << QString::fromLatin1(Texto.mid(inicio));
    return lineas;
}

QStringList UnirExtractosNorma43(const QList<QStringList>& Archivos)
{
    QStringList unidas;
    int registros = 0;
    for (qsizetype a = 0; a < Archivos.size(); ++a) {
        const bool primero = a == 0;
        const bool ultimo = a == Archivos.size() - 1;
        for (const QString& l : Archivos[a]) {
            // An empty line gets a null character, which matches no record type, so it is dropped
            // like any other unlisted type.
            const QChar c = l.isEmpty() ? QChar() : l.front();
            if (c == QLatin1Char('0') && primero) {
                unidas << l;
            } else if (c == QLatin1Char('1') || c == QLatin1Char('2') || c == QLatin1Char('3')) {
                unidas << l;
                // Header and end records are not counted: with 12 records taken, the new end
                // record finishes in "000012".
                ++registros;
            } else if (c == QLatin1Char('8') && ultimo) {
                // The end record's count covers the records of every file merged so far.
                unidas << QStringLiteral("88") + QString(18, QLatin1Char('9')) +
                              QStringLiteral("%1").arg(registros, 6, 10, QLatin1Char('0'));
            }
        }
    }
    return unidas;
}

QByteArray TextoNorma43(const QStringList& Lineas)
{
    QByteArray texto;
    // Latin-1 here mirrors the reading in LineasNorma43, so accented bytes come out unchanged.
    for (const QString& l : Lineas)
        texto += l.toLatin1() + "\r\n";
    return texto;
}
