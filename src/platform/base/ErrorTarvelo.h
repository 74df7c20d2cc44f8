#pragma once
// The exception of a failure that crosses layers (a data module to a service, a service to its
// window): the message for the user and the place it was raised, so that a log or a test names
// the source line without a debugger. The data layer's exception (EDatabaseError) is one, and
// adds what kind of failure the database reported.

#include <QByteArray>
#include <QString>
#include <source_location>
#include <stdexcept>

class ETarveloError : public std::runtime_error
{
public:
    explicit ETarveloError(const QString& message,
                           std::source_location where = std::source_location::current())
        : std::runtime_error(message.toStdString()), m_message(message), m_where(where)
    {
    }
    const QString& Message() const { return m_message; }
    const std::source_location& Where() const { return m_where; }
    // "file:line (function)" of the raise.
    QString Lugar() const
    {
        return QStringLiteral("%1:%2 (%3)")
            .arg(QString::fromUtf8(m_where.file_name()))
            .arg(m_where.line())
            .arg(QString::fromUtf8(m_where.function_name()));
    }

private:
    QString m_message;
    std::source_location m_where;
};
