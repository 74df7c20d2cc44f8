#pragma once
// The one folding rule of text searches, the same on both engines: lower case, and the
// accented vowels (acute, grave, circumflex, diaeresis, "ü" among them) as plain vowels, so
// that "José", "JOSÉ", "jose" and "josé" all read "jose". Other letters ("ñ", "ç") keep their
// own lower case. Searches compare the folded column text with the folded search word.
//  - C++: FoldSearchText.
//  - SQL: the function tv_fold(text), registered on every SQLite connection and created in
//    every PostgreSQL schema through the server objects (RegisterSearchFolding).
// A search compares one expression, the folded text of the searched columns joined by spaces
// (FoldedSearchExpression); on PostgreSQL a trigram index over that very expression lets a
// word found anywhere in it be read from the index instead of folding every row
// (EnsureFoldedSearchIndex).

#include <QString>
#include <QStringList>

class TSqlServerObjects;

namespace SqlTextFolding {
// The name the statements call it by.
constexpr const char* kFunction = "tv_fold";
// A date-time's text as CAST(... AS TEXT) gives it ("yyyy-mm-dd hh:nn:ss"), written without
// the server's date style, so that an index may hold it.
constexpr const char* kDateText = "tv_fechatexto";
} // namespace SqlTextFolding

class TSqlConnection;

QString FoldSearchText(const QString& text);

// The text of one searched column (program dialect): a date-time column through kDateText,
// anything else cast to text; NULL as an empty text.
QString SearchColumnText(const QString& column, bool isDateTime);
// The folded text of a row that a search compares its words with: the columns' texts joined by
// a space, folded (program dialect).
QString FoldedSearchExpression(const QStringList& columnTexts);

// PostgreSQL: makes sure a trigram (pg_trgm) GIN index over the folded expression exists on the
// table, creating the extension when the database lacks it and the index without blocking the
// table's writers. True when the index is there; false on SQLite (whose LIKE reads no index),
// for a view, or when the server cannot make it (the search then reads the rows, as before).
// Asked once per table and expression in a session.
bool EnsureFoldedSearchIndex(TSqlConnection& connection, const QString& table,
                             const QString& expression);
// The name of that index (so that a statement's plan can be checked for it).
QString FoldedSearchIndexName(const QString& table, const QString& expression);

// The lower-cased text of a text column (program dialect): two texts are equal without regard
// to case, as the engines compare them, when these are.
QString LowerCaseText(const QString& column);
// PostgreSQL: LowerCaseText with the same answer for every text, quicker in a statement that
// folds many rows: a text of ASCII alone (as many bytes as characters) is lowered under the
// ucs_basic collation, which lowers A to Z byte by byte and leaves every other byte as it is,
// and for such a text that is the whole fold; any other text takes the whole fold, which goes
// through wide characters. The answer is grouped and compared under the database's own
// collation, which the server finds without looking it up for every text (a column's is looked
// up each time) and which tells texts apart byte by byte as the column's does; every text it is
// grouped with or compared to has to come from here too. The two folds agree only where
// AsciiFoldProbe is true: ucs_basic exists only in a UTF-8 database, and the database's own
// fold must lower A to Z to a to z (not so under a Turkish character type, where I lowers to a
// dotless i). Elsewhere use LowerCaseText.
QString LowerCaseTextAsciiFirst(const QString& column);
// PostgreSQL: a select-list expression, true when LowerCaseTextAsciiFirst gives the answers of
// LowerCaseText on this server (meant to ride in a statement already sent, not a round of its own).
QString AsciiFoldProbe();
// PostgreSQL: makes sure the table has an index over LowerCaseText(column) followed by the other
// fields as they are (a field that may be NULL keeps its NULLs first, as every index does), built
// without blocking the table's writers when missing. A citext column compares by lower-casing
// both sides at every step of an index search; a search written with LowerCaseText on both sides
// reads this index comparing plain texts, with the same answers. True when the index is there;
// false on SQLite, inside a transaction while it is missing, or when the server cannot make it
// (the search then compares the column itself).
bool EnsureLowerCaseIndex(TSqlConnection& connection, const QString& table, const QString& column,
                          const QStringList& fields);
// The name of that index (so that a statement's plan can be checked for it).
QString LowerCaseIndexName(const QString& table, const QString& column);

// Adds tv_fold and tv_fechatexto to the server objects (called with the layer's standard objects).
void RegisterSearchFolding(TSqlServerObjects& objects);
