#pragma once
// Dates written out in words for printed documents (receipts, quotes), in Spanish whatever the
// machine's locale.

#include <QDate>
#include <QString>

// Day, " de ", the month's name, " de ", year ("5 de Marzo de 2025").
QString FechaEnLetras(const QDate& Fecha);
