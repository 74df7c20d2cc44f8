#pragma once
// The comparison rules the data layer keeps the same on both engines, in one place:
//  - Text columns compare without regard to case for every letter ("Ñ" = "ñ", "É" = "é") and
//    with regard to accents ("e" is not "é"), ordered by the code points of the lower-cased
//    text (its UTF-8 bytes). PostgreSQL does it with citext under a collation of "C" order and
//    Unicode character classes; SQLite with the collation TV_NOCASE registered here.
//  - Date-time columns compare as instants, whatever form a literal has ("yyyy-mm-dd", with a
//    time, or the connection's day/month order): PostgreSQL's timestamp does it; SQLite gets
//    the collation TV_DATETIME, declared on every datetime column.
//  - LIKE is case-insensitive for every letter and knows the classes [...] and [^...].
// On SQLite the same handle also gets upper/lower for every letter and the helpers the
// translator writes (tv_date, which reads any form of date literal for SQLite's date
// functions; tv_newid; tv_str).

#include "platform/db/SqliteApi.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// Which of day and month comes first in a literal such as "05/03/2024".
enum class TSqlDateOrder { DayMonth, MonthDay };

// The order of a SQL date format setting ("dd/mm/yyyy", "mm/dd/yyyy", "yyyy-mm-dd"; empty
// means the workstation's "dd/mm/yyyy").
TSqlDateOrder DateOrderOfFormat(const QString& sqlDateFormat);

namespace SqlEngineRules {

constexpr const char* kTextCollation = "TV_NOCASE";
constexpr const char* kDateCollation = "TV_DATETIME";
// PostgreSQL: the collation of text columns (created in every schema).
constexpr const char* kPgTextCollation = "tv_text";
// The prefix of the width checks' constraint names (the error normaliser knows it).
constexpr const char* kWidthCheckPrefix = "tv_len_";

// "yyyy-mm-dd hh:nn:ss[.fff]" of a date-time literal; empty when the text is none.
QByteArray CanonicalDateTime(const char* text, int size, TSqlDateOrder order);
// A date-time written "yyyy-mm-dd hh:nn:ss", digits where digits go, of a day and a time that
// exist: the form that CanonicalDateTime gives back unchanged.
bool IsValidCanonical(const char* s, int n);
// The comparisons of the two collations (negative, zero, positive).
int CompareText(const char* a, int na, const char* b, int nb);
int CompareDateTime(const char* a, int na, const char* b, int nb, TSqlDateOrder order);
// Two values of one key column as both engines order them (NULL first, texts by the text
// collation, numbers by value, dates and times in time); no answer for values of types the
// engines could order otherwise (mixed kinds, bytes).
std::optional<int> CompareValues(const QVariant& a, const QVariant& b);
// LIKE of the original server: %, _, [abc], [a-z], [^...], an optional escape character.
bool Like(const QString& text, const QString& pattern, QChar escape = QChar());
// One character's lower and upper case (simple mapping, as PostgreSQL's ctype gives it).
QString Lower(const QString& s);
QString Upper(const QString& s);

// Registers the collations and functions on one SQLite handle; `order` must outlive it.
bool RegisterSqlite(const TSqliteApi& api, sqlite3* db, const TSqlDateOrder* order, QString* error);

} // namespace SqlEngineRules
