#pragma once
// The current row of a window's table put in edit before a command changes it: false (nothing
// to change) when the table shows no row or the edit is refused, another user holding the row.

class TXOQTable;

bool PonerFilaEnEdicion(TXOQTable* Tabla);
