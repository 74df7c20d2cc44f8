#pragma once
// Grid column routines of the central data module (they follow the active user's hidden fields
// and the general parameters' number formats). Defined in core/data/module/ventanas, with the
// module's other members that work on windows.

#include <QString>

class TDBGrid;

// The column is the first whose field name equals Campo exactly; nothing happens without one.
void MostrarColumnaGrid(const QString& Campo, TDBGrid* Grid);
void OcultarColumnaGrid(const QString& Campo, TDBGrid* Grid);
void AsignarTituloColumnaGrid(const QString& Campo, const QString& Titulo, TDBGrid* Grid);
// Modo "ReadOnly", "NotReadOnly" or "Edit"; any other word does nothing.
void AsignarModoColumnaGrid(const QString& Campo, TDBGrid* Grid, const QString& Modo);
// Widens the last visible column so that the columns fill the grid ("AjustarScrollBar":
// leave room for a vertical scroll bar).
void AjustarAnchoColumnasGrid(TDBGrid* Grid, const QString& Opciones = {});
// The value with the standard number format (0) or number format 1..5 of the general
// parameters; infinite and not-a-number values count as 0.
QString FormatoNumerico(int Plantilla, double Valor);
