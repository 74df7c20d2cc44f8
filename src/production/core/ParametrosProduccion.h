#pragma once
// The row the production parameters (PARAPROD) start with, written the first time they are
// read and under the values a new company's initial data give the table. No window of the
// program edits it yet, so its values are those the program acts on when a column is empty.

#include <QVariantMap>

// IdRegistro 1; times in hours per piece typed as decimal hours, standard activity 100 (from
// 75 to 125), sequences 10 apart, materials at average prices, every route usable, orders
// numbered without series and launched on all levels, nothing asked or timed by default.
QVariantMap ValoresParametrosProduccionPorDefecto();
// Registers it as the row a new company starts with.
void RegistrarParametrosProduccion();
