#pragma once
// Exceptions of the dataset layer, in the component library's terms: EDatabaseError carries a
// message for the user; EAbort is the silent exception ("Operation aborted") that a handler
// raises to stop an operation without a message (callers test for that text).

#include <QString>
#include <exception>

class EDatabaseError : public std::exception
{
public:
    explicit EDatabaseError(const QString& message)
        : m_message(message)
        , m_utf8(message.toUtf8())
    {
    }
    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class EAbort : public EDatabaseError
{
public:
    EAbort()
        : EDatabaseError(QStringLiteral("Operation aborted"))
    {
    }
};

// Raises the silent exception, as the library's Abort did.
[[noreturn]] inline void Abort()
{
    throw EAbort();
}

// Raises an error whose text begins with the component's name, as the library's did.
[[noreturn]] inline void DatabaseError(const QString& message, const QString& componentName = {})
{
    throw EDatabaseError(componentName.isEmpty() ? message : componentName + ": " + message);
}
