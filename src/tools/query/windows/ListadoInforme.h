#pragma once
// How a custom report's rows are laid out on the programmable listing, from its definition:
// record cards (fields per row and memo lines, no totals or groups) or columns (their widths,
// the sums' totals, the groups' expression, and the columns of width -1 kept out of print but
// still grouped by), a page per group, landscape.

#include <QString>

class TDataSet;
class TfGENELPRO;

void PrepararListadoInforme(TfGENELPRO& Listado, const QString& Instrucciones, TDataSet* Datos, bool SoloTotales);
