#pragma once
// Opening the keyed tables of a window or data module: each table is bound to the database it
// belongs to (general or company), opened, and created from its structure definition when it
// does not exist yet. The framework form forwards its operations of the same names here.
//
// The form is any QObject: its keyed tables are its TXOQTable children (in creation order).

#include <QString>

class QObject;
class TfGENEINIC;
class TXOQTable;

// Standard configuration, binding and opening of every keyed table of Sender, and translation
// of its texts. A table that is missing and cannot be created closes Sender when it is a
// window; any other opening error is shown and the remaining tables are still opened.
void AbrirTablasForm(TfGENEINIC& marco, QObject* Sender);

// Binds and opens one table (temporary tables and "?" + database names included); true when
// the table is open. An error other than a missing table is reported through the error
// routine (which ends the program outside silent mode).
bool AperturaTablaOK(TfGENEINIC& marco, TXOQTable* Tabla);

// Creates a keyed table that does not exist from the standard definition files, on the
// connection it belongs to ("?" + name: that database through DatabaseAlt). On success the
// table is closed and exclusive, and an alternative table has lost its "?".
bool CreacionTablaOK(TfGENEINIC& marco, TXOQTable* Tabla);

// Re-reads the open datasets of Sender keeping each one's current row. Modo "Apertura/Cierre"
// closes and opens the datasets that are not keyed tables.
void RefrescarTablasForm(TfGENEINIC& marco, QObject* Sender, const QString& Modo = {});
// RefrescarTablasForm for every top-level window of the application, last to first.
void RefrescarTablasAplicacion(TfGENEINIC& marco);

// The texts by which the database layer reports a table that does not exist. `ampliado` also
// accepts the texts of file-based tables ("File or directory does not exist", "Table unknown").
bool EsTextoTablaInexistente(const QString& texto, bool ampliado = false);
