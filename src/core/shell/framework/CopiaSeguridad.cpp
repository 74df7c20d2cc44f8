/*
 * Takes a database into a single file and brings it back, choosing the SQLite or the PostgreSQL
 * route by the engine of the open connection. Both entry points settle the path first (argument,
 * then dialog), copy the live connection's parameters, and hand over to the engine's routine.
 * SQLite work runs as native statements on a second connection, PostgreSQL work mostly in client
 * programs. Failures below the entry points become EDatabaseError, which the backup catches just
 * long enough to delete its partial file.
 */
#include "core/shell/framework/CopiaSeguridad.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

// Session state held in a function-local static; DoBackupBaseDatos sets it after the file has its
// final name, so a failed backup leaves the previous path in place.
QString& UltimoArchivo()
{
    static QString archivo;
    return archivo;
}

[[noreturn]] void Fallo(const QString& motivo)
{
    throw EDatabaseError(motivo);
}

// The database's own connection parameters (same server and folder as the company's).
TSqlConnectionParams ParametrosBaseDatos(const QString& NombreBaseDatos)
{
    if (fGENEINIC == nullptr || fGENEINIC->Database == nullptr)
        Fallo(QStringLiteral("No hay conexión con la base de datos"));
    // This is a copy, so the live connection keeps its own database. Only the logical name is
    // replaced here: physicalDatabase stays as the connection has it, and the PostgreSQL routines
    // select the schema separately.
    TSqlConnectionParams p = fGENEINIC->Database->Conexion().Params();
    p.database = NombreBaseDatos.isEmpty() ? fGENEINIC->DatabaseNameEmpresa(CodigoEmpresaActiva)
                                           : NombreBaseDatos;
    return p;
}

void AbrirConexion(TSqlConnection& conexion, const TSqlConnectionParams& p)
{
    if (!conexion.Open(p))
        Fallo(conexion.LastError());
}

// Turns a failed result into an exception that carries the statement text, so callers can run
// statements in sequence without checking each one. Bound values are not part of the message.
void Nativa(TSqlConnection& conexion, const QString& sql, const QVariantList& valores = {})
{
    const TSqlResult r = conexion.ExecuteNative(sql, valores);
    if (!r.ok)
        Fallo(r.error + QStringLiteral(" (") + sql + QStringLiteral(")"));
}

// Runs a PostgreSQL client program; the password travels in the child's environment only,
// never on its command line. The program's output when it ran, else raises.
QByteArray ClientePostgreSQL(const QString& programa, const TSqlConnectionParams& p,
                             const QStringList& argumentos)
{
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // With no password configured, a PGPASSWORD already present in the inherited environment stays
    // in effect.
    if (!p.password.isEmpty())
        entorno.insert(QStringLiteral("PGPASSWORD"), p.password);
    proceso.setProcessEnvironment(entorno);
    // The option --no-password makes the program fail when a password is missing instead of
    // prompting, which would hang a process nobody can answer.
    QStringList todos = {QStringLiteral("--host=") + p.host,
                         QStringLiteral("--port=") + QString::number(p.port),
                         QStringLiteral("--username=") + p.user, QStringLiteral("--no-password")};
    todos += argumentos;
    proceso.start(ProgramaClientePostgreSQL(programa), todos);
    if (!proceso.waitForStarted())
        Fallo(QStringLiteral("No es posible ejecutar ") + programa + QStringLiteral(": ") +
              proceso.errorString());
    // The child sees the end of its input at once and cannot wait for any.
    proceso.closeWriteChannel();
    // No time limit: the default of 30 seconds would cut off a long dump. The calling thread
    // blocks until the program ends.
    proceso.waitForFinished(-1);
    const QByteArray salida = proceso.readAllStandardOutput();
    // Both tests are needed, because the exit code means nothing after a crash.
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
        Fallo(programa + QStringLiteral(": ") +
              QString::fromLocal8Bit(proceso.readAllStandardError()).trimmed());
    return salida;
}

void BackupSQLite(const TSqlConnectionParams& p, const QString& archivo)
{
    TSqlConnection conexion;
    AbrirConexion(conexion, p);
    // VACUUM INTO refuses a target that already has content, which is why the caller removes any
    // leftover partial file first.
    Nativa(conexion, QStringLiteral("VACUUM main INTO ?"), {archivo});
}

void BackupPostgreSQL(const TSqlConnectionParams& p, const QString& esquema, const QString& archivo)
{
    // The custom format is what lets the restore list the contents and turn them into a script
    // with pg_restore. Leaving out owners and privileges allows restoring under another role.
    ClientePostgreSQL(QStringLiteral("pg_dump"), p,
                      {QStringLiteral("--dbname=") + p.physicalDatabase,
                       QStringLiteral("--schema=") + esquema, QStringLiteral("--format=custom"),
                       QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                       QStringLiteral("--file=") + archivo});
}

// Quotes a name for SQL by doubling inner quotes: a"b becomes "a""b".
QString Identificador(const QString& nombre)
{
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Copies every object and row of the attached backup into the main database of `conexion`.
void CopiarDesdeRespaldo(TSqlConnection& conexion)
{
    // Dropping a table also removes its indexes and triggers, so tables and views are enough.
    // Names starting with sqlite_ belong to the engine and cannot be dropped.
    const TSqlResult actuales = conexion.ExecuteNative(
        QStringLiteral("SELECT type, name FROM main.sqlite_master WHERE type IN ('table', 'view') "
                       "AND name NOT LIKE 'sqlite_%'"));
    for (const auto& fila : actuales.rows)
        Nativa(conexion, QStringLiteral("DROP ") + fila[0].toString().toUpper() +
                             QStringLiteral(" IF EXISTS main.") +
                             Identificador(fila[1].toString()));
    // Entries without SQL are the indexes SQLite makes itself for constraints; they return with
    // their tables. Triggers fall under ELSE 3 and come last, so the rows copied with the tables
    // fire none of them. Within a type, rowid keeps the stored order.
    const TSqlResult objetos = conexion.ExecuteNative(QStringLiteral(
        "SELECT type, name, sql FROM respaldo.sqlite_master WHERE sql IS NOT NULL "
        "AND name NOT LIKE 'sqlite_%' ORDER BY CASE type WHEN 'table' THEN 0 WHEN 'view' THEN 1 "
        "WHEN 'index' THEN 2 ELSE 3 END, rowid"));
    if (!objetos.ok)
        Fallo(objetos.error);
    for (const auto& fila : objetos.rows) {
        // Unqualified creations go to the main database: the restored one.
        Nativa(conexion, fila[2].toString());
        // SELECT * matches column by column because the table was created just above from the
        // backup's own statement.
        if (fila[0].toString() == QLatin1String("table")) {
            const QString tabla = Identificador(fila[1].toString());
            Nativa(conexion, QStringLiteral("INSERT INTO main.") + tabla +
                                 QStringLiteral(" SELECT * FROM respaldo.") + tabla);
        }
    }
}

void RestoreSQLite(const TSqlConnectionParams& p, const QString& archivo)
{
    TSqlConnection conexion;
    AbrirConexion(conexion, p);
    Nativa(conexion, QStringLiteral("ATTACH DATABASE ? AS respaldo"), {archivo});
    try {
        // IMMEDIATE takes the write lock now, so another writer makes the restore fail before
        // anything is dropped.
        Nativa(conexion, QStringLiteral("BEGIN IMMEDIATE"));
        CopiarDesdeRespaldo(conexion);
        Nativa(conexion, QStringLiteral("COMMIT"));
    } catch (const EDatabaseError&) {
        // The rollback comes before the detach, because SQLite will not release an attached
        // database that is still in a transaction. Both results are ignored so that the caller
        // receives the original error.
        conexion.ExecuteNative(QStringLiteral("ROLLBACK"));
        conexion.ExecuteNative(QStringLiteral("DETACH DATABASE respaldo"));
        throw;
    }
    conexion.ExecuteNative(QStringLiteral("DETACH DATABASE respaldo"));
}

// The schema a custom-format dump was taken from.
QString EsquemaDelRespaldo(const TSqlConnectionParams& p, const QString& archivo)
{
    const QString lista = QString::fromUtf8(
        ClientePostgreSQL(QStringLiteral("pg_restore"), p, {QStringLiteral("--list"), archivo}));
    // A listing line such as "5; 2615 16385 SCHEMA - ventas postgres" yields "ventas".
    static const QRegularExpression esquema(QStringLiteral("\\bSCHEMA - (\\S+)"));
    const QRegularExpressionMatch m = esquema.match(lista);
    if (!m.hasMatch())
        Fallo(QStringLiteral("El archivo no es una copia de seguridad de una base de datos: ") +
              archivo);
    return m.captured(1);
}

bool ExisteEsquema(TSqlConnection& conexion, const QString& esquema)
{
    const TSqlResult r = conexion.ExecuteNative(
        QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {esquema});
    return r.ok && !r.rows.isEmpty();
}

// Writes a psql script of its own: names reach psql as variables (:"name" quotes them), so no
// text of a file or of a schema is spliced into the statements.
QString ArchivoGuion(const QTemporaryDir& carpeta, const QString& nombre, const QStringList& lineas)
{
    // The file closes when this function returns, which flushes the script before psql opens it.
    const QString ruta = carpeta.filePath(nombre);
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) ||
        archivo.write((lineas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0)
        Fallo(QStringLiteral("No se puede escribir el archivo temporal ") + ruta);
    return ruta;
}

// The backup is restored beside the live schema, which is set aside, replaced and dropped in one
// transaction with the restore itself: a damaged file, a failure or a kill at any point leaves
// the database as it was. The backup's schema keeps its name in the dump; when it is another
// database's and that one exists, it is set aside for the same transaction and given back.
void RestorePostgreSQL(const TSqlConnectionParams& p, const QString& destino,
                       const QString& archivo)
{
    const QString origen = EsquemaDelRespaldo(p, archivo);
    // Holds the three scripts and deletes them when it goes out of scope, after psql has finished.
    QTemporaryDir carpeta;
    if (!carpeta.isValid())
        Fallo(QStringLiteral("No se puede crear una carpeta temporal: ") + carpeta.errorString());
    // Read the whole backup before anything is touched: a damaged file stops here.
    const QString contenido = carpeta.filePath(QStringLiteral("contenido.sql"));
    // Without a target database pg_restore writes SQL text instead of executing it, so this step
    // changes nothing on the server.
    ClientePostgreSQL(QStringLiteral("pg_restore"), p,
                      {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                       QStringLiteral("--file=") + contenido, archivo});
    TSqlConnection admin;
    AbrirConexion(admin, p);
    const bool otroOrigen = origen != destino;
    const bool apartar = otroOrigen && ExisteEsquema(admin, origen);
    const bool reemplazar = ExisteEsquema(admin, destino);
    // A session number of 4711 gives the temporary schema names tv_apartado_4711 and
    // tv_anterior_4711.
    const QString sufijo = QString::number(admin.SessionId());
    // Closed before psql starts, so this connection can hold nothing that the schema renames would
    // wait for.
    admin.Close();

    // Example with a backup of A restored into B while both exist: first A becomes tv_apartado_N
    // and B becomes tv_anterior_N; the dump then creates A; afterwards A becomes B, tv_apartado_N
    // becomes A again and tv_anterior_N is dropped. When the backup comes from B itself, the dump
    // creates B directly and only the old B is moved and dropped.
    QStringList antes = {QStringLiteral("SET client_min_messages TO warning;")};
    if (apartar)
        antes << QStringLiteral("ALTER SCHEMA :\"origen\" RENAME TO :\"apartado\";");
    if (reemplazar)
        antes << QStringLiteral("ALTER SCHEMA :\"destino\" RENAME TO :\"anterior\";");
    QStringList despues;
    // psql does not substitute variables inside a dollar-quoted body, so the target name reaches
    // the DO block through the setting tv.destino, which lasts for this transaction only. Routines
    // with no settings of their own are left alone.
    if (otroOrigen) {
        // The database's functions read the tables of the schema fixed in their search_path.
        despues << QStringLiteral("ALTER SCHEMA :\"origen\" RENAME TO :\"destino\";")
                << QStringLiteral("SELECT pg_catalog.set_config('tv.destino', :'destino', true);")
                << QStringLiteral(
                       "DO $tv$ DECLARE f record; BEGIN FOR f IN SELECT p.oid::regprocedure AS firma "
                       "FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
                       "WHERE n.nspname = current_setting('tv.destino') AND p.proconfig IS NOT NULL LOOP "
                       "EXECUTE format('ALTER ROUTINE %s SET search_path = %I, public', f.firma, "
                       "current_setting('tv.destino')); END LOOP; END $tv$;");
    }
    // Must follow the rename of the restored schema, which until then occupies this name.
    if (apartar)
        despues << QStringLiteral("ALTER SCHEMA :\"apartado\" RENAME TO :\"origen\";");
    // CASCADE also drops objects in other schemas that depend on the old one.
    if (reemplazar)
        despues << QStringLiteral("DROP SCHEMA :\"anterior\" CASCADE;");
    // The files run in the order given, inside one transaction. ON_ERROR_STOP makes psql stop at
    // the first error with a non-zero exit code, which ClientePostgreSQL raises; without it later
    // statements would still be tried and the failure could go unreported. The option --no-psqlrc
    // keeps personal settings out of the run.
    ClientePostgreSQL(
        QStringLiteral("psql"), p,
        {QStringLiteral("--dbname=") + p.physicalDatabase, QStringLiteral("--no-psqlrc"),
         QStringLiteral("--quiet"), QStringLiteral("--single-transaction"),
         QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--set=origen=") + origen,
         QStringLiteral("--set=destino=") + destino,
         QStringLiteral("--set=apartado=tv_apartado_") + sufijo,
         QStringLiteral("--set=anterior=tv_anterior_") + sufijo,
         QStringLiteral("--file=") + ArchivoGuion(carpeta, QStringLiteral("antes.sql"), antes),
         QStringLiteral("--file=") + contenido,
         QStringLiteral("--file=") + ArchivoGuion(carpeta, QStringLiteral("despues.sql"), despues)});
}

// Maps the logical database name to its schema. It uses fGENEINIC unchecked, so
// ParametrosBaseDatos, which checks it, has to run first.
QString EsquemaPostgreSQL(const TSqlConnectionParams& p)
{
    return fGENEINIC->Database->Conexion().PhysicalDatabase(p.database);
}

} // namespace

std::function<QString(const QString&, const QString&)>& DialogoCopiaSeguridad()
{
    static std::function<QString(const QString&, const QString&)> dialogo;
    return dialogo;
}

QString NombreArchivoCopiaSeguridad(const QString& Carpeta, const QString& NombreBaseDatos,
                                    const QDateTime& Momento)
{
    // In this pattern MM is the month and mm the minutes, and hh counts 24 hours because there is
    // no AM/PM mark. The fixed width makes the names of one database sort by time.
    return QDir(Carpeta).filePath(QStringLiteral("dbb_") + NombreBaseDatos + QLatin1Char('_') +
                                  Momento.toString(QStringLiteral("yyyyMMddhhmmss")) +
                                  QStringLiteral(".bak"));
}

QString UltimoArchivoCopiaSeguridad()
{
    return UltimoArchivo();
}

QString ProgramaClientePostgreSQL(const QString& Nombre)
{
    const QString ruta = QStringLiteral("/usr/lib/postgresql/15/bin/") + Nombre;
    return QFileInfo(ruta).isExecutable() ? ruta : Nombre;
}

bool DoBackupBaseDatos(const QString& NombreBaseDatos, const QString& Carpeta)
{
    QString carpeta = Carpeta;
    if (carpeta.isEmpty() && DialogoCopiaSeguridad())
        carpeta = DialogoCopiaSeguridad()(
            QStringLiteral("Seleccione la carpeta destino para la Copia de Seguridad"),
            QStringLiteral("Carpetas"));
    // No dialog installed and a cancelled dialog end the same way: false, without an exception.
    if (carpeta.isEmpty())
        return false;
    const TSqlConnectionParams p = ParametrosBaseDatos(NombreBaseDatos);
    const QString archivo =
        NombreArchivoCopiaSeguridad(carpeta, p.database, QDateTime::currentDateTime());
    // Written under a temporary name and renamed when complete: a failure or a crash never
    // leaves a truncated file under a backup's name. A second backup in the same second
    // replaces the first, as a formatted backup set would.
    const QString parcial = archivo + QStringLiteral(".parcial");
    // Clears what an interrupted run may have left under the same name.
    QFile::remove(parcial);
    try {
        if (p.engine == TSqlEngine::SQLite)
            BackupSQLite(p, parcial);
        else
            BackupPostgreSQL(p, EsquemaPostgreSQL(p), parcial);
    } catch (const EDatabaseError&) {
        QFile::remove(parcial);
        throw;
    }
    // On POSIX systems std::rename replaces an existing target in one step, whereas QFile::rename
    // refuses to. Both names are in the same folder, so no copy between file systems is involved.
    if (std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(archivo).constData()) != 0) {
        QFile::remove(parcial);
        Fallo(QStringLiteral("No se puede escribir el archivo ") + archivo);
    }
    UltimoArchivo() = archivo;
    return true;
}

bool DoRestoreBaseDatos(const QString& NombreBaseDatos, const QString& NombreArchivoBackup)
{
    QString archivo = NombreArchivoBackup;
    if (archivo.isEmpty() && DialogoCopiaSeguridad())
        archivo = DialogoCopiaSeguridad()(
            QStringLiteral("Seleccione el archivo de backup para restaurar"),
            QStringLiteral("Archivos"));
    if (archivo.isEmpty())
        return false;
    // Checked before connecting, because SQLite's ATTACH could create a missing file as an empty
    // database.
    if (!QFileInfo::exists(archivo))
        Fallo(QStringLiteral("No existe el archivo de la copia de seguridad: ") + archivo);
    const TSqlConnectionParams p = ParametrosBaseDatos(NombreBaseDatos);
    if (p.engine == TSqlEngine::SQLite)
        RestoreSQLite(p, archivo);
    else
        RestorePostgreSQL(p, EsquemaPostgreSQL(p), archivo);
    return true;
}
