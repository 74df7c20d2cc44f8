#pragma once
// Helpers shared by the LROE binding tests.

#include "tax/ticketbai-records/XmlBinding.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

#include <libxml/tree.h>

#include <gtest/gtest.h>

namespace lroetest
{

// The kind of binding error an action raised, if any, and its message.
inline std::optional<xmlbind::EXMLBindingError::Kind> ErrorOf(const std::function<void()>& action,
                                                              QString* message = nullptr)
{
    try {
        action();
    } catch (const xmlbind::EXMLBindingError& error) {
        if (message)
            *message = error.Message();
        return error.kind();
    }
    return std::nullopt;
}

// A list reached for the first time holds nothing; after two Adds, Insert(0) puts its new item
// first, in the list and among the holder's children.
template <class List> void ExpectListInsertsFirst(const List& list, const char* itemTag)
{
    SCOPED_TRACE(itemTag);
    ASSERT_EQ(list.Count(), 0);
    const auto first = list.Add();
    const auto second = list.Add();
    const auto inserted = list.Insert(0);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0).element(), inserted.element());
    EXPECT_EQ(list.Items(1).element(), first.element());
    EXPECT_EQ(list.Items(2).element(), second.element());
    EXPECT_EQ(xmlFirstElementChild(list.element()), inserted.element());
    EXPECT_EQ(inserted.localName(), QString::fromLatin1(itemTag));
}

// A Base64 text of at least the given size, of varied content.
inline QString LargeBase64(int minimumSize)
{
    QByteArray raw;
    quint32 seed = 12345;
    while (raw.size() * 4 / 3 < minimumSize) {
        seed = seed * 1103515245u + 12345u;
        raw.append(char(seed >> 16));
    }
    return QString::fromLatin1(raw.toBase64());
}

} // namespace lroetest
