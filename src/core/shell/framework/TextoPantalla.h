#pragma once
// The text of a value that a window shows outside its data controls (the rows of a list grid,
// a dialog's cells), in the program's fixed Spanish form, so that such a grid reads as the
// data grids do: no value and the empty date blank, a date as "dd/mm/yyyy" (with its time
// when it has one; a time kept on the empty date as the time alone), a number with decimals
// in the number template of its column's name (ReasignaPlantilla: decimal comma, the general
// parameters' thousands and decimals), any other value as it stands.

#include <QString>
#include <QVariant>

QString TextoPantalla(const QString& NombreCampo, const QVariant& Valor);
