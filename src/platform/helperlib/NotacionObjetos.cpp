/*
 * Reads a loose JSON notation by rewriting it as strict JSON and handing that to Qt's parser. The
 * rewriting is a single pass that only tracks whether it is inside a quoted text. It rejects
 * nothing itself, so a malformed text surfaces as the parser's error, which the reader passes on.
 */
#include "platform/helperlib/NotacionObjetos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace notacionobjetos
{

namespace
{

bool EmpiezaNombre(QChar c)
{
    return c.isLetter() || c == '_';
}

// Puts bare keys in quotes and keeps lone backslashes in texts as themselves.
QString AJson(const QString& texto)
{
    QString json;
    json.reserve(texto.size() + texto.size() / 4);
    bool enTexto = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (enTexto) {
            if (c == '\\') {
                // "\"" is a quote and "\\" one backslash (so that a text may end in one); any
                // other backslash stands for itself.
                const QChar sig = i + 1 < texto.size() ? texto.at(i + 1) : QChar();
                json += sig == '"' ? QStringLiteral("\\\"") : QStringLiteral("\\\\");
                // Skips the second character of a pair; otherwise the quote of \" would end the
                // text on the next turn. In C:\new the n is left for the next turn, so it stays a
                // letter.
                i += sig == '"' || sig == '\\' ? 1 : 0;
            } else if (c == '"') {
                enTexto = false;
                json += c;
            } else if (c < QChar(0x20)) {
                json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
            } else {
                json += c;
            }
            continue;
        }
        if (c == '"') {
            enTexto = true;
            json += c;
        } else if (EmpiezaNombre(c)) {
            qsizetype j = i;
            while (j < texto.size() && (texto.at(j).isLetterOrNumber() || texto.at(j) == '_'))
                ++j;
            const QString nombre = texto.mid(i, j - i);
            qsizetype k = j;
            while (k < texto.size() && texto.at(k).isSpace())
                ++k;
            // Only a name before a colon is a key: true, null or the e5 of 1e5 pass unquoted.
            const bool esClave = k < texto.size() && texto.at(k) == ':';
            json += esClave ? '"' + nombre + '"' : nombre;
            i = j - 1;
        } else {
            json += c;
        }
    }
    return json;
}

} // namespace

QJsonValue Leer(const QString& texto, QString* error)
{
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(AJson(texto).toUtf8(), &e);
    if (e.error != QJsonParseError::NoError) {
        if (error)
            *error = e.errorString() + QStringLiteral(" (posición %1)").arg(e.offset);
        return QJsonValue(QJsonValue::Undefined);
    }
    if (error)
        error->clear();
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

} // namespace notacionobjetos
