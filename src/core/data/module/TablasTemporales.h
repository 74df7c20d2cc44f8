#pragma once
// Table names as the program writes them and as they exist in the database, and the naming of
// the temporary tables of a session.
//
// A temporary table's logical name says whose it is ("TEMP_", MAC address without
// separators, "_", owner, "_", instance, "_", session id, "_", user code); NOMBTTEM of the
// general database maps it to a short physical name ("TEMP", a 6-digit counter, "_", owner),
// of which the first 20 characters name the table. The tables of a session, and their
// NOMBTTEM rows, are dropped when the session ends and, should it end abnormally, by a later
// start that finds their session gone.

#include <QString>
#include <QStringList>

class QObject;
class TSqlConnection;

// --- Names ------------------------------------------------------------------------------------

// The part between the first "." and the next (the whole name without ".") begins with "TEMP"
// in any case and is longer than 8 characters.
bool EsNombreTablaTemporal(const QString& NombreTabla);
// "dbo." + name, unless the name holds "dbo." already, or it is a temporary name and the
// general database's alias (empty: the setting AliasBaseDatosGeneral) is a folder path.
QString NombreTablaReal(const QString& NombreTabla, const QString& aliasBaseDatosGeneral = {});
// The part after the last ".".
QString NombreTablaOriginal(const QString& NombreTabla);
// Bare table name + "_" + suffix; "<Primary>" and "" give the primary key's "_Clave1".
QString NombreIndiceReal(const QString& NombreTabla, const QString& Sufijo);

// --- Temporary tables -------------------------------------------------------------------------

// Who a temporary table belongs to: the component name of its owner; "Unknown" for none.
QString NombrePropietarioTablaTemporal(const QObject* Sender);

struct TNombreTablaTemporalLogico {
    QString MAC; // without separators
    QString Propietario;
    int Instancia = 0;
    int IdSesion = 0;
    QString Usuario;

    QString Texto() const;
    // Reads a logical name back; false for a text that is no logical temporary name.
    static bool Leer(const QString& texto, TNombreTablaTemporalLogico& nombre);
};

// The physical name of a logical name (first 20 characters of its NOMBTTEM row), inserting
// the row with the next counter when there is none. Bounded: after a few failed inserts the
// result is empty and the failure has been shown.
QString NombreTablaTemporalDeLogico(TSqlConnection& general,
                                    const TNombreTablaTemporalLogico& logico);
// The physical name of the temporary table `NInstancia` of the owner `propietario` in the
// session of `general` (its SessionId) for the user and MAC address given.
QString NombreTablaTemporal(TSqlConnection& general, const QString& propietario, int NInstancia,
                            const QString& usuario, const QString& mac);
// The same for the running program: general database of the framework form, user logged in,
// this computer's MAC address.
QString NombreTablaTemporal(const QObject* Sender, int NInstancia);

// Drops the temporary tables of the session `idSesion` of this computer and user, and their
// NOMBTTEM rows (a normal end of session). Returns how many tables were removed.
int EliminarTablasTemporalesSesion(TSqlConnection& general, int idSesion, const QString& usuario,
                                   const QString& mac);
// At start: drops the temporary tables, and their NOMBTTEM rows, whose session is no longer
// alive on the server, and those that carry this connection's own new session id (left by an
// earlier session that had the same number). Returns how many were removed.
int EliminarTablasTemporalesHuerfanas(TSqlConnection& general);
// Session ids alive on the server of `conexion`; `determinado` false when the engine cannot
// tell (then only the connection's own id is known to be alive).
QList<int> SesionesActivas(TSqlConnection& conexion, bool* determinado = nullptr);

// --- Services on open tables ------------------------------------------------------------------

class TXOQTable;
class TModuloDatos;

// Re-reads the session's rows of a session-keyed table: refreshes it, deletes its rows of this
// session (IdSesion column) on the company database and limits it to this session.
void InicializarDatosTemporales(TModuloDatos& Modulo, TXOQTable* Tabla);
// The index name of `Sufijo` for the table; the suffix itself when the table is open on an
// index without fields (an ad-hoc order the catalogue knows nothing of).
QString IndexNameReal(TXOQTable* Tabla, const QString& Sufijo);
// Switches the table to the index of suffix `Indice` when it is not on it already; false only
// when the switch fails.
bool CambiarIndiceTabla(TXOQTable* Tabla, const QString& Indice);
// The table's field names, one a line (CR LF); "Sin Campos Memo" in Condiciones leaves text
// columns out.
QString ListaCamposTabla(TModuloDatos& Modulo, const QString& NombreTabla,
                         const QString& Condiciones = {});
// Opens the table for key look-ups: unfiltered, on its primary index, without range. False when
// it cannot be opened or prepared.
bool AbrirEIniciarTablaOK(TXOQTable* Tabla);
// Re-reads an open dataset in browse state keeping the user's row: a keyed table (or its
// window) by key; any other dataset by its own refresh, or with Modo "Apertura/Cierre" by
// re-opening it (errors ignored). Nothing happens for a missing, closed or edited dataset.
void RefrescarTabla(TModuloDatos& Modulo, QObject* Tabla, const QString& Modo = {});
// Cancels pending changes and deletes every row; rows that cannot be deleted stay and are
// reported with a warning.
void VaciarTabla(TXOQTable* Tabla);
// Moves to the last row in index order by a key search beyond every stored key, so the table
// is not read whole.
void SituarCursorEnUltimoRegistro(TXOQTable* Tabla);
// The index the search dialog should use for a table by the active user's setting
// "IndicesBusqueda" ("TABLE:n" pairs); -1 for none or when switched off in the configuration.
int IndiceBusquedaUsuario(TModuloDatos& Modulo, const QString& NombreTabla);
