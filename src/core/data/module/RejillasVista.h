#pragma once
// Saved grid layouts for the grids that are plain item views (a table view over a model of its
// own): the same rules and the same FILTRO rows as the data grids of TModuloDatos. The columns
// are the model's sections, each naming its field in the header data under RolCampoColumna
// (core/grid/ColumnasVista.h); a layout moves, sizes and hides sections, the captions stay the
// model's. A data grid passed here takes the data grid's road.

#include <QString>

class QTableView;
class TModuloDatos;

void AplicarConfiguracionGrid(TModuloDatos& Modulo, const QString& NombreForm, QTableView* ElGrid);
void GuardarConfiguracionGrid(TModuloDatos& Modulo, const QString& NombreForm, QTableView* ElGrid);
// Informs, then deletes the saved layout; raises the silent abort when FILTRO cannot be opened.
void EliminarConfiguracionGrid(TModuloDatos& Modulo, const QString& NombreForm, QTableView* ElGrid);
