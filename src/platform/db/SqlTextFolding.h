#pragma once
// The one folding rule of text searches, the same on both engines: lower case, and the
// accented vowels (acute, grave, circumflex, diaeresis, "ü" among them) as plain vowels, so
// that "José", "JOSÉ", "jose" and "josé" all read "jose". Other letters ("ñ", "ç") keep their
// own lower case. Searches compare the folded column text with the folded search word.
//  - C++: FoldSearchText.
//  - SQL: the function tv_fold(text), registered on every SQLite connection and created in
//    every PostgreSQL schema through the server objects (RegisterSearchFolding).

#include <QString>

class TSqlServerObjects;

namespace SqlTextFolding {
// The name the statements call it by.
constexpr const char* kFunction = "tv_fold";
} // namespace SqlTextFolding

QString FoldSearchText(const QString& text);

// Adds tv_fold to the server objects (called with the layer's standard objects).
void RegisterSearchFolding(TSqlServerObjects& objects);
