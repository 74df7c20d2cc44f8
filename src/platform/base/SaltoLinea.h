#pragma once
#include <QString>

// The line break the program writes in every text it builds (messages, SQL texts, record texts,
// files meant for Windows peers): carriage return and line feed, as the program always wrote.
inline const QString kCRLF = QStringLiteral("\r\n");
