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
