#include "support/PostgresTestServer.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QHash>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace
{

const QString kConexionAdministracion = QStringLiteral("tarvelo-prueba-base-propia");
const char* const kVariableBasePropia = "TARVELO_TEST_PG_PROGRAM_DB";
// Set when that database holds the reserve of tables (a child process inherits both).
const char* const kVariableReserva = "TARVELO_TEST_PG_TABLE_RESERVE";

// The program's own database, once made; empty while there is none.
QString& BasePropia()
{
    static QString nombre;
    return nombre;
}

// The server as the environment names it, with the test database itself.
TPostgresTestServer DelEntorno()
{
    TPostgresTestServer s;
    s.host = qEnvironmentVariable("TARVELO_TEST_PG_HOST");
    s.port = qEnvironmentVariableIntValue("TARVELO_TEST_PG_PORT");
    if (s.port == 0)
        s.port = 5432;
    s.user = qEnvironmentVariable("TARVELO_TEST_PG_USER", QStringLiteral("postgres"));
    s.database = qEnvironmentVariable("TARVELO_TEST_PG_DB", QStringLiteral("tarvelo_test"));
    s.available = !s.host.isEmpty();
    return s;
}

// Runs `trabajo` on a connection of its own to `base` of the server, closed afterwards.
template <typename F>
bool ConConexion(const TPostgresTestServer& s, const QString& base, F trabajo)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), kConexionAdministracion);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(s.user);
        db.setDatabaseName(base);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("SET client_min_messages TO warning")) && trabajo(q);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(kConexionAdministracion);
    return ok;
}

// The reserve of company schemas (support/ReservaTablas.h, TDbEngineTest::SchemaFromReserve).
// Making a company table costs the server a catalogue entry for every column's default and width
// check: most of a database test's server time went there. So a test that ends hands its company
// schemas back: every table it made from the definitions is emptied and put aside under a name no
// statement uses, and a later test that gets the schema and asks for the same table from the same
// definitions has it renamed back instead of making it again. The later test sees only the tables
// it asked for, empty, with their counters at their start. A schema whose structure a test changed
// by hand (the server notes every such statement, below), or that holds anything else at the end
// (a table made otherwise, a view, a type...), is not handed back: it stays behind, as every
// schema did before.
const char* const kReservaTablas[] = {
    "CREATE SCHEMA tvreserva",
    // The tables of the schemas from the definitions, shown or put aside, with the definitions'
    // key; the schemas whose structure changed otherwise.
    // The spellings of a table's columns are kept with it: read from the catalogue's comments
    // once, when the table is made, not again each time a test takes it.
    "CREATE TABLE tvreserva.tablas (esquema name, tabla name, oculta boolean, clave text, "
    "nombres text, PRIMARY KEY (esquema, tabla))",
    "CREATE TABLE tvreserva.cambios (esquema name)",
    // Every change of structure made outside the reserve's own work and the tables' creation
    // from the definitions (tvreserva.propio) is noted by its schema. The program's routines and
    // the views over them, which every session installs, are not structure.
    R"(CREATE FUNCTION tvreserva.anotar() RETURNS event_trigger LANGUAGE plpgsql SECURITY DEFINER AS $f$
BEGIN
  IF current_setting('tvreserva.propio', true) = 'on' THEN RETURN; END IF;
  INSERT INTO tvreserva.cambios
  SELECT DISTINCT c.schema_name FROM pg_event_trigger_ddl_commands() c
   WHERE c.schema_name IS NOT NULL AND c.schema_name <> 'tvreserva'
     AND c.classid NOT IN ('pg_proc'::regclass, 'pg_collation'::regclass)
     AND c.object_type <> 'view';
END $f$)",
    R"(CREATE FUNCTION tvreserva.anotar_borrado() RETURNS event_trigger LANGUAGE plpgsql SECURITY DEFINER AS $f$
BEGIN
  IF current_setting('tvreserva.propio', true) = 'on' THEN RETURN; END IF;
  INSERT INTO tvreserva.cambios
  SELECT DISTINCT o.schema_name FROM pg_event_trigger_dropped_objects() o
   WHERE o.schema_name IS NOT NULL AND o.schema_name <> 'tvreserva'
     AND o.object_type NOT IN ('function', 'procedure', 'aggregate', 'view', 'type', 'rule');
END $f$)",
    "CREATE EVENT TRIGGER tvreserva_anotar ON ddl_command_end EXECUTE FUNCTION tvreserva.anotar()",
    "CREATE EVENT TRIGGER tvreserva_anotar_borrado ON sql_drop EXECUTE FUNCTION tvreserva.anotar_borrado()",
    // A hidden table keeps the names of its indexes and counters (renaming each of them apart
    // cost the server more than a third of a database test's time), which a structure made
    // outside the reserve's own work could want: before such a statement the hidden tables it
    // could clash with go. Every such name holds its table's name, so a statement whose text
    // says what it makes clashes only with the hidden tables its text names; one run from a
    // routine or a block could make anything, and all of them go. It is rare: a test's own
    // table, or the program making one by another road than the definitions' creation.
    R"(CREATE FUNCTION tvreserva.apartar() RETURNS event_trigger LANGUAGE plpgsql SECURITY DEFINER AS $f$
DECLARE r text; q text := lower(current_query()); todas boolean;
BEGIN
  IF current_setting('tvreserva.propio', true) = 'on' THEN RETURN; END IF;
  todas := q IS NULL OR q !~ '^\s*(create|alter)\s';
  PERFORM set_config('tvreserva.propio', 'on', true);
  -- One statement for all of them: one round of the server's cache invalidations.
  WITH idas AS (DELETE FROM tvreserva.tablas WHERE oculta AND (todas OR strpos(q, tabla) > 0)
                RETURNING esquema, tabla)
  SELECT string_agg(format('%I.%I', esquema, 'tvoculta_' || tabla), ', ') INTO r FROM idas;
  IF r IS NOT NULL THEN
    EXECUTE 'DROP TABLE IF EXISTS ' || r || ' CASCADE';
  END IF;
  PERFORM set_config('tvreserva.propio', 'off', true);
END $f$)",
    "CREATE EVENT TRIGGER tvreserva_apartar ON ddl_command_start WHEN TAG IN ('CREATE TABLE', "
    "'CREATE TABLE AS', 'SELECT INTO', 'CREATE INDEX', 'CREATE SEQUENCE', 'ALTER TABLE', "
    "'ALTER INDEX', 'ALTER SEQUENCE') EXECUTE FUNCTION tvreserva.apartar()",
    // The end of a creation from the definitions that tvreserva.tomar let go ahead: a table
    // made (hecha 1) and still empty is one the test may hand back.
    R"(CREATE FUNCTION tvreserva.registrar(esq text, tab text, cla text, hecha integer) RETURNS void
LANGUAGE plpgsql AS $f$
DECLARE t regclass := to_regclass(format('%I.%I', esq, tab)); hay boolean; nom text;
BEGIN
  PERFORM set_config('tvreserva.propio', 'off', false);
  IF hecha = 0 OR t IS NULL THEN RETURN; END IF;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s)', t) INTO hay;
  IF hay THEN RETURN; END IF;
  -- The spellings as the creation wrote them: each column comment's first part.
  SELECT coalesce(string_agg(split_part(col_description(a.attrelid, a.attnum), ';', 1), ','
                             ORDER BY a.attnum), '')
    INTO nom FROM pg_attribute a WHERE a.attrelid = t AND a.attnum > 0 AND NOT a.attisdropped;
  INSERT INTO tvreserva.tablas VALUES (esq, tab, false, cla, nom)
  ON CONFLICT (esquema, tabla) DO UPDATE SET oculta = false, clave = EXCLUDED.clave,
                                             nombres = EXCLUDED.nombres;
END $f$)",
    // Renames a table between its name and its hidden one (its indexes and counters keep
    // theirs: see tvreserva.apartar).
    R"(CREATE FUNCTION tvreserva.renombrar(esq text, tab text, ocultar boolean) RETURNS void
LANGUAGE plpgsql AS $f$
DECLARE t regclass := to_regclass(format('%I.%I', esq, CASE WHEN ocultar THEN tab ELSE 'tvoculta_' || tab END));
BEGIN
  EXECUTE format('ALTER TABLE %s RENAME TO %I', t, CASE WHEN ocultar THEN 'tvoculta_' || tab ELSE tab END);
END $f$)",
    // The hidden table of that name and key brought back; the spellings of its columns (their
    // comments' first part, as the creation writes them) when there was one. Null otherwise:
    // the creation from the definitions that follows is the reserve's own work until
    // tvreserva.registrar ends it.
    R"(CREATE FUNCTION tvreserva.tomar(esq text, tab text, cla text) RETURNS text
LANGUAGE plpgsql AS $f$
DECLARE nombres text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM tvreserva.tablas WHERE esquema = esq AND tabla = tab AND oculta
                 AND clave = cla) OR to_regclass(format('%I.%I', esq, tab)) IS NOT NULL THEN
    -- A hidden table of that name from other definitions would keep the names of the indexes
    -- the creation that follows makes.
    IF EXISTS (SELECT 1 FROM tvreserva.tablas WHERE esquema = esq AND tabla = tab AND oculta) THEN
      PERFORM set_config('tvreserva.propio', 'on', true);
      EXECUTE format('DROP TABLE IF EXISTS %I.%I CASCADE', esq, 'tvoculta_' || tab);
      DELETE FROM tvreserva.tablas WHERE esquema = esq AND tabla = tab;
    END IF;
    PERFORM set_config('tvreserva.propio', 'on', false);
    RETURN NULL;
  END IF;
  PERFORM set_config('tvreserva.propio', 'on', true);
  PERFORM tvreserva.renombrar(esq, tab, false);
  PERFORM set_config('tvreserva.propio', 'off', true);
  UPDATE tvreserva.tablas SET oculta = false WHERE esquema = esq AND tabla = tab
  RETURNING coalesce(tablas.nombres, '') INTO nombres;
  RETURN nombres;
END $f$)",
    // One schema at the end of its test: its routines dropped (the next session installs them),
    // its tables from the definitions emptied and hidden. True when nothing else is left in it
    // and no statement changed its structure.
    R"(CREATE FUNCTION tvreserva.devolver_esquema(esq text) RETURNS boolean
LANGUAGE plpgsql AS $f$
DECLARE n oid := (SELECT oid FROM pg_namespace WHERE nspname = esq); r text; u record;
        t regclass;
BEGIN
  IF n IS NULL OR EXISTS (SELECT 1 FROM tvreserva.cambios WHERE esquema = esq) THEN
    RETURN false;
  END IF;
  -- The schema's objects are found through their dependencies on it (the catalogue has no
  -- index of tables or routines by schema).
  SELECT string_agg(format('%I.%I(%s)', esq, p.proname, pg_get_function_identity_arguments(p.oid)), ', ')
    INTO r FROM pg_depend e JOIN pg_proc p ON p.oid = e.objid
   WHERE e.refclassid = 'pg_namespace'::regclass AND e.refobjid = n AND e.classid = 'pg_proc'::regclass;
  IF r IS NOT NULL THEN EXECUTE 'DROP ROUTINE ' || r || ' CASCADE'; END IF;
  -- Only the tables from the definitions (with their indexes, counters and row types) and the
  -- text collation may be left.
  IF EXISTS (SELECT 1 FROM pg_depend e
              WHERE e.refclassid = 'pg_namespace'::regclass AND e.refobjid = n
                AND (e.classid NOT IN ('pg_class'::regclass, 'pg_collation'::regclass)
                     OR (e.classid = 'pg_collation'::regclass
                         AND (SELECT collname FROM pg_collation WHERE oid = e.objid) <> 'tv_text')
                     OR (e.classid = 'pg_class'::regclass AND NOT EXISTS (
                           SELECT 1 FROM pg_class c
                            WHERE c.oid = e.objid
                              AND ((c.relkind = 'r' AND EXISTS (
                                     SELECT 1 FROM tvreserva.tablas k
                                      WHERE k.esquema = esq
                                        AND ((NOT k.oculta AND k.tabla = c.relname) OR
                                             (k.oculta AND c.relname = 'tvoculta_' || k.tabla))))
                                OR (c.relkind = 'S' AND EXISTS (
                                     SELECT 1 FROM pg_depend o
                                      WHERE o.classid = 'pg_class'::regclass AND o.objid = c.oid
                                        AND o.refclassid = 'pg_class'::regclass
                                        AND o.deptype IN ('a', 'i')))))))) THEN
    RETURN false;
  END IF;
  -- Emptied as a new table is: no rows, no pages, counters at their start, never analysed (the
  -- program's statistics rule reads reltuples). One statement for all of them. Most tables a
  -- test makes are never written: a table without a page, never analysed, whose counters were
  -- never drawn is already as new, and emptying it would cost the server new files for it and
  -- each of its indexes (the largest part of handing a schema back).
  SELECT string_agg(format('%I.%I', esq, k.tabla), ', ') INTO r
    FROM tvreserva.tablas k JOIN pg_class c ON c.oid = to_regclass(format('%I.%I', esq, k.tabla))
   WHERE k.esquema = esq AND NOT k.oculta
     AND (pg_relation_size(c.oid) > 0 OR c.reltuples >= 0 OR EXISTS (
            SELECT 1 FROM pg_depend d JOIN pg_class s ON s.oid = d.objid
             WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass
               AND d.refobjid = c.oid AND d.deptype IN ('a', 'i')
               -- The server may test the counter before the kind: only a sequence has one.
               AND CASE WHEN s.relkind = 'S' THEN pg_sequence_last_value(s.oid) IS NOT NULL
                        ELSE false END));
  IF r IS NOT NULL THEN
    EXECUTE 'TRUNCATE ' || r || ' RESTART IDENTITY';
  END IF;
  FOR u IN SELECT * FROM tvreserva.tablas WHERE esquema = esq AND NOT oculta LOOP
    t := to_regclass(format('%I.%I', esq, u.tabla));
    IF t IS NULL THEN
      DELETE FROM tvreserva.tablas WHERE esquema = esq AND tabla = u.tabla;
      CONTINUE;
    END IF;
    DELETE FROM pg_statistic WHERE starelid = t;
    PERFORM tvreserva.renombrar(esq, u.tabla, true);
    UPDATE tvreserva.tablas SET oculta = true WHERE esquema = esq AND tabla = u.tabla;
  END LOOP;
  RETURN true;
END $f$)",
    // The end of a test: the schemas that can serve another test. A schema the test still holds
    // locked, or that cannot be cleaned, stays behind as it is, out of the reserve.
    R"(CREATE FUNCTION tvreserva.devolver(esquemas text[]) RETURNS text[]
LANGUAGE plpgsql AS $f$
DECLARE esq text; limpios text[] := '{}';
BEGIN
  PERFORM set_config('session_replication_role', 'replica', true);
  PERFORM set_config('lock_timeout', '20ms', true);
  PERFORM set_config('tvreserva.propio', 'on', true);
  FOREACH esq IN ARRAY esquemas LOOP
    BEGIN
      IF tvreserva.devolver_esquema(esq) THEN
        limpios := limpios || esq;
      ELSE
        RAISE EXCEPTION 'tvreserva: no';
      END IF;
    EXCEPTION WHEN OTHERS THEN
      DELETE FROM tvreserva.tablas WHERE esquema = esq;
      DELETE FROM tvreserva.cambios WHERE esquema = esq;
    END;
  END LOOP;
  RETURN limpios;
END $f$)",
};

bool CrearReservaTablas(QSqlQuery& q)
{
    for (const char* sentencia : kReservaTablas)
        if (!q.exec(QString::fromUtf8(sentencia)))
            return false;
    return true;
}

// A database for this program alone, a copy of the test database's set-up (encoding, collation,
// extensions). Dropping a schema costs the server a catalogue update for every default and check
// of every column of its tables (most of a database test's server time went there); dropping a
// whole database only removes its files. So the tests make their schemas here and leave them,
// and the program drops the database once at its end. Empty when the server does not let the
// program make one: the tests then use the test database and drop their schemas themselves.
QString CrearBasePropia(const TPostgresTestServer& s)
{
    const QString nombre = QStringLiteral("%1_p%2_%3")
                               .arg(s.database.toLower())
                               .arg(QCoreApplication::applicationPid())
                               .arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
    QStringList extensiones;
    const bool creada = ConConexion(s, s.database, [&](QSqlQuery& q) {
        if (!q.exec(QStringLiteral("SELECT quote_literal(pg_encoding_to_char(encoding)), "
                                        "quote_literal(datcollate), quote_literal(datctype) "
                                        "FROM pg_database WHERE datname = current_database()")) ||
            !q.next())
            return false;
        const QString crear = QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING %2 "
                                             "LC_COLLATE %3 LC_CTYPE %4")
                                  .arg(nombre, q.value(0).toString(), q.value(1).toString(),
                                       q.value(2).toString());
        q.finish();
        if (!q.exec(QStringLiteral("SELECT quote_ident(extname) FROM pg_extension "
                                        "WHERE extname <> 'plpgsql' ORDER BY extname")))
            return false;
        while (q.next())
            extensiones << q.value(0).toString();
        q.finish();
        return q.exec(crear);
    });
    if (!creada)
        return QString();
    BasePropia() = nombre;
    const bool preparada = ConConexion(s, nombre, [&](QSqlQuery& q) {
        for (const QString& e : extensiones)
            if (!q.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS %1").arg(e)))
                return false;
        return true;
    });
    if (!preparada) {
        TPostgresTestServer::DropProgramDatabase();
        return QString();
    }
    // Without the reserve every test makes its tables, as before: slower, never wrong.
    if (!ConConexion(s, nombre, CrearReservaTablas))
        qWarning("PostgreSQL test database without its reserve of tables");
    else
        qputenv(kVariableReserva, "1");
    return nombre;
}

} // namespace

TPostgresTestServer TPostgresTestServer::FromEnvironment()
{
    TPostgresTestServer s = DelEntorno();
    if (s.available) {
        // A test's child process (the program started again for one test) works in its parent's
        // database, which the parent drops.
        static const QString propia = [&s] {
            const QString heredada = qEnvironmentVariable(kVariableBasePropia);
            if (!heredada.isEmpty())
                return heredada;
            const QString nueva = CrearBasePropia(s);
            if (!nueva.isEmpty())
                qputenv(kVariableBasePropia, nueva.toUtf8());
            return nueva;
        }();
        if (!propia.isEmpty()) {
            s.database = propia;
            s.schemasGoWithProgram = true;
            s.tableReserve = qEnvironmentVariable(kVariableReserva) == QLatin1String("1");
        }
    }
    return s;
}

void TPostgresTestServer::DropProgramDatabase()
{
    const QString nombre = BasePropia();
    if (nombre.isEmpty())
        return;
    BasePropia().clear();
    const TPostgresTestServer s = DelEntorno();
    // Sessions the tests left open (a window's connection kept by a singleton) end with it.
    ConConexion(s, s.database, [&](QSqlQuery& q) {
        return q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
    });
}

// A routine's name is looked up among the routines of that name in every schema (a call, a
// comment on it): the routines of the tests that ran before would make every look-up longer and
// longer. Left tables cost nothing of the kind (a table is looked up by schema and name), and
// routines have no column defaults or checks, whose removal is what makes a drop dear.
QString TPostgresTestServer::DropSchemasStatement(const QStringList& schemas) const
{
    if (!schemasGoWithProgram)
        return "DROP SCHEMA IF EXISTS " + schemas.join(", ") + " CASCADE";
    return QStringLiteral("DO $tv$ DECLARE r text; BEGIN SELECT string_agg(format('%I.%I(%s)', "
                          "n.nspname, p.proname, pg_get_function_identity_arguments(p.oid)), ', ') "
                          "INTO r FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                          "WHERE n.nspname IN ('%1'); IF r IS NOT NULL THEN "
                          "EXECUTE 'DROP ROUTINE ' || r || ' CASCADE'; END IF; END $tv$")
        .arg(schemas.join("', '").toLower());
}

QString TPostgresTestServer::ReturnSchemasStatement(const QStringList& schemas) const
{
    return QStringLiteral("SELECT unnest(tvreserva.devolver(ARRAY['%1']))").arg(schemas.join("', '").toLower());
}

QStringList& TPostgresTestServer::ReserveSchemas(const QString& base)
{
    static QHash<QString, QStringList> libres;
    return libres[base.toUpper()];
}

QString TPostgresTestServer::UniqueSchemaName(const QString& prefix)
{
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3_%4")
        .arg(prefix.toLower())
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
        .arg(counter.fetchAndAddRelaxed(1));
}
