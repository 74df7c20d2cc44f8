#pragma once
// Exceptions of the dataset layer, in the component library's terms: EDatabaseError carries a
// message for the user, the kind of failure the database reported (a duplicate key...; Other
// for the layer's own refusals) and where it was raised; EAbort is the silent exception
// ("Operation aborted") that a handler raises to stop an operation without a message (callers
// test for that text).

#include "platform/base/ErrorTarvelo.h"
#include "platform/db/SqlErrorCategory.h"

#include <QString>

class EDatabaseError : public ETarveloError
{
public:
    explicit EDatabaseError(const QString& message,
                            TSqlErrorCategory category = TSqlErrorCategory::Other,
                            TLugarFuente where = TLugarFuente::current())
        : ETarveloError(message, where), m_category(category)
    {
    }
    TSqlErrorCategory Category() const { return m_category; }

private:
    TSqlErrorCategory m_category;
};

// A row changed or deleted by another user since it was read: the update found it no longer as
// read and wrote nothing. Windows that word this case themselves recognise it by its type.
class ERegistroModificado : public EDatabaseError
{
public:
    explicit ERegistroModificado(const QString& message,
                                 TLugarFuente where = TLugarFuente::current())
        : EDatabaseError(message, TSqlErrorCategory::Other, where)
    {
    }
};

class EAbort : public EDatabaseError
{
public:
    EAbort(TLugarFuente where = TLugarFuente::current())
        : EDatabaseError(QStringLiteral("Operation aborted"), TSqlErrorCategory::Other, where)
    {
    }
};

// Raises the silent exception, as the library's Abort did.
[[noreturn]] inline void Abort(TLugarFuente where = TLugarFuente::current())
{
    throw EAbort(where);
}

// Raises an error whose text begins with the component's name, as the library's did.
[[noreturn]] inline void DatabaseError(const QString& message, const QString& componentName = {},
                                       TLugarFuente where = TLugarFuente::current())
{
    throw EDatabaseError(componentName.isEmpty() ? message : componentName + ": " + message,
                         TSqlErrorCategory::Other, where);
}
