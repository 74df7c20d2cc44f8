#pragma once
// Filter by value: the popup menu of a list window's grid filters the rows by the value of the
// selected column ("equal to", "contains", "from", "to"). Each use adds one condition to the
// grid's user filter, so filters accumulate until the user clears them. Values typed by the
// user always enter the condition as SQL literals (quotes doubled) or as numbers.

#include <QString>

class QObject;
class TDBGrid;
class TField;

// The operator of a filter menu entry: "FiltrarRegistrosporValorIgualA" "=",
// "FiltrarRegistrosporContieneA" "LIKE", "FiltrarRegistrosporValorDesde" ">=", any other "<=".
QString OperadorFiltroPorValor(const QString& NombreEntrada);
// The prompt for the value of an operator, the field's name following it.
QString TextoPeticionFiltroPorValor(const QString& Operador);

// The condition on a field for a typed value. Float and BCD fields compare within 0.1 of the
// value (a text holding both "." and "," loses its "." first); other fields compare with the
// quoted text ("LIKE": between "%" signs). Raises EDatabaseError for a number that cannot be
// read.
QString CondicionFiltroPorValor(const TField* Campo, const QString& Operador,
                                const QString& Valor);

// The click of a filter menu entry (Sender) on a grid: asks for the value and adds the
// condition; true when a condition was applied. Option "Campo=" + name + "," filters on that
// field instead of the selected column.
bool FiltrarRegistrosporValorClick(QObject* Sender, TDBGrid* DBGrid, const QString& Opciones = {});
