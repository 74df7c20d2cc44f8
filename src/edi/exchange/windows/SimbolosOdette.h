#pragma once
// The marking symbols of the Odette labels, drawn by the program as PNG images for the print
// engine: "VSP" (an inverted triangle inside a circle), "AQP" (the letters AQP) and "DS" (the
// letters DS inside a circle).

#include <QByteArray>
#include <QString>

// The PNG of the symbol of that name; empty for another name.
QByteArray SimboloOdette(const QString& Nombre);
