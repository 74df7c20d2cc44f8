#pragma once
// The exception of a failure that crosses layers (a data module to a service, a service to its
// window): the message for the user and the place it was raised, so that a log or a test names
// the source line without a debugger. The data layer's exception (EDatabaseError) is one, and
// adds what kind of failure the database reported.

#include <QByteArray>
#include <QString>
#include <stdexcept>

// Where a call was written, taken at the caller by the default argument TLugarFuente::current().
// The compiler's own builtins rather than std::source_location: the clang that Debian ships
// (14) cannot compile libstdc++'s <source_location>, and the fuzz targets are built with it.
struct TLugarFuente
{
    static constexpr TLugarFuente current(const char* file = __builtin_FILE(),
                                          unsigned line = __builtin_LINE(),
                                          const char* function = __builtin_FUNCTION()) noexcept
    {
        return TLugarFuente{file, line, function};
    }
    constexpr const char* file_name() const noexcept { return m_file; }
    constexpr unsigned line() const noexcept { return m_line; }
    constexpr const char* function_name() const noexcept { return m_function; }

    const char* m_file = "";
    unsigned m_line = 0;
    const char* m_function = "";
};

class ETarveloError : public std::runtime_error
{
public:
    explicit ETarveloError(const QString& message,
                           TLugarFuente where = TLugarFuente::current())
        : std::runtime_error(message.toStdString()), m_message(message), m_where(where)
    {
    }
    const QString& Message() const { return m_message; }
    const TLugarFuente& Where() const { return m_where; }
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
    TLugarFuente m_where;
};
