#pragma once
// What the grids of the windows that follow Zove Net documents share: the text colour of a
// document's platform state through the theme (its normal grid text for a new document, blue for
// one downloaded, green for one accepted, red for one rejected, grey for any other), and the
// switch of multiple selection.

#include <QColor>
#include <QPalette>

class TMenuItem;
class TXOQDBGrid;

enum class TColorEstadoZoveNet { Nuevo, Descargado, Aceptado, Rechazado, Otro };

QColor ColorEstadoZoveNet(TColorEstadoZoveNet Estado, const QPalette& Paleta);

// Toggles the item's check mark: with it, its caption says "(Activada)" and the grid is read-only
// with multiple row selection; without it, "(Desactivada)", editable and single selection.
void AlternarSeleccionMultipleZoveNet(TMenuItem* Opcion, TXOQDBGrid* Rejilla);
