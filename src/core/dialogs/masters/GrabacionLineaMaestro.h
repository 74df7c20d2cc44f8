#pragma once
// The save of the line being edited in a master window with lines (the line grid under the
// record): posted in one transaction on the program's database. A line the database refuses
// is dropped with its warning ("¡ La línea no ha sido grabada !" for a new one, the locked
// line's otherwise); a new line saved starts the next one, the cursor in the grid. A check
// that stopped the post (its message already given) keeps the line in edit.

class QWidget;
class TXOQTable;

// True when nothing was being edited or the line was saved.
bool GrabarLineaMaestro(TXOQTable* Lineas, QWidget* Rejilla);
