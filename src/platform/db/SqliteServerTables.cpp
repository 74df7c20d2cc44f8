/*
 * Publishes a server object that answers rows to SQLite as a virtual table that needs no CREATE
 * statement. Connect turns the object's column list into a declared schema, BestIndex packs the
 * hidden-column arguments a plan can supply into a bit mask, and Filter decodes that mask, runs
 * the object's rule and stores the whole result in the cursor. Next, Eof and Column then walk that
 * stored result. BestIndex and Filter must keep to one order: arguments by position, then the
 * database name.
 */
#include "platform/db/SqliteServerTables.h"

#include "platform/db/SqliteApi.h"

#include <dlfcn.h>

namespace {

// The calls of the virtual-table interface, from the library the driver loaded.
struct TSqliteVtabApi {
    decltype(&::sqlite3_create_module_v2) create_module_v2 = nullptr;
    decltype(&::sqlite3_declare_vtab) declare_vtab = nullptr;
    decltype(&::sqlite3_mprintf) mprintf = nullptr;

    static const TSqliteVtabApi* Get()
    {
        // Runs once, on first use; the outcome is kept for the life of the process, a failed load
        // included.
        static const TSqliteVtabApi api = [] {
            TSqliteVtabApi a;
            // RTLD_NOLOAD asks first for the copy already in the process, because the handles
            // given to these calls must come from the same library. The library is not closed
            // again, so the pointers stay valid.
            void* lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
            if (!lib)
                lib = dlopen("libsqlite3.so.0", RTLD_NOW);
            if (!lib)
                return a;
            a.create_module_v2 = reinterpret_cast<decltype(a.create_module_v2)>(dlsym(lib, "sqlite3_create_module_v2"));
            a.declare_vtab = reinterpret_cast<decltype(a.declare_vtab)>(dlsym(lib, "sqlite3_declare_vtab"));
            a.mprintf = reinterpret_cast<decltype(a.mprintf)>(dlsym(lib, "sqlite3_mprintf"));
            return a;
        }();
        // All or nothing: one missing symbol gives null, so callers test a single pointer.
        return api.create_module_v2 && api.declare_vtab && api.mprintf ? &api : nullptr;
    }
};

// The module's client data. It holds its own copy of the factory but only points to the object,
// which must outlive the registration.
struct TObjectAux {
    const TSqlServerFunction* object;
    TSqliteCallFactory makeCall;
};

struct TVtab : sqlite3_vtab {
    const TObjectAux* aux = nullptr;
    sqlite3* db = nullptr;
};

struct TCursor : sqlite3_vtab_cursor {
    QVector<QVector<QVariant>> rows;
    QVariantList args;
    QString database;
    qsizetype at = 0;
};

QString ColumnDeclaration(const TSqlColumnInfo& c)
{
    // A quote inside the name is doubled: a"b is declared as "a""b".
    QString d = '"' + QString(c.name).replace('"', QLatin1String("\"\"")) + "\" " + c.TypeText().toUpper();
    const QString t = c.type.toLower();
    // Text compares without regard to case, as in the tables.
    if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text")))
        d += QStringLiteral(" COLLATE NOCASE");
    return d;
}

int Connect(sqlite3* db, void* pAux, int, const char* const*, sqlite3_vtab** ppVtab, char** pzErr)
{
    const auto* aux = static_cast<const TObjectAux*>(pAux);
    QStringList columns;
    // The order here fixes the column numbers used by BestIndex and Column. With 3 result columns
    // and 2 arguments, 0 to 2 are the result, 3 and 4 the arguments and 5 the database.
    for (const TSqlColumnInfo& c : aux->object->columns)
        columns << ColumnDeclaration(c);
    for (int i = 0; i < aux->object->argCount; ++i)
        columns << QStringLiteral("tv_arg%1 HIDDEN").arg(i + 1);
    columns << QStringLiteral("tv_database HIDDEN");
    const TSqliteVtabApi* api = TSqliteVtabApi::Get();
    const QByteArray sql = ("CREATE TABLE x(" + columns.join(", ") + ')').toUtf8();
    const int rc = api->declare_vtab(db, sql.constData());
    if (rc != SQLITE_OK) {
        *pzErr = api->mprintf("%s", "declaración de tabla no válida");
        return rc;
    }
    // The parentheses zero the sqlite3_vtab base, so zErrMsg starts as null.
    auto* tab = new TVtab();
    tab->aux = aux;
    tab->db = db;
    *ppVtab = tab;
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* tab)
{
    delete static_cast<TVtab*>(tab);
    return SQLITE_OK;
}

// Every argument given by equality goes to the rule; a plan that could not give one it names
// (an argument taken from a table not yet read) is refused.
int BestIndex(sqlite3_vtab* vtab, sqlite3_index_info* info)
{
    const auto* tab = static_cast<TVtab*>(vtab);
    const int own = int(tab->aux->object->columns.size());
    const int hidden = tab->aux->object->argCount + 1;
    QVector<int> usable(hidden, -1);
    QVector<bool> named(hidden, false);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        const int k = c.iColumn - own;
        if (k < 0 || k >= hidden || c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        // Noted before `usable` is looked at, so that an argument the query leaves out can be told
        // from one this plan cannot supply yet.
        named[k] = true;
        if (c.usable)
            usable[k] = i;
    }
    int next = 1;
    int mask = 0;
    for (int k = 0; k < hidden; ++k) {
        if (named[k] && usable[k] < 0)
            return SQLITE_CONSTRAINT;
        if (usable[k] < 0)
            continue;
        // argvIndex counts from 1. With 2 arguments, equalities on the second and on the database
        // give k=1 the value 1, k=2 the value 2 and a mask of 6; Filter then reads argv[0] and
        // argv[1] for them and leaves the first argument null.
        info->aConstraintUsage[usable[k]].argvIndex = next++;
        // SQLite need not test the equality again on the rows.
        info->aConstraintUsage[usable[k]].omit = 1;
        mask |= 1 << k;
    }
    info->idxNum = mask;
    info->estimatedCost = 1000.0;
    info->estimatedRows = 1000;
    return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
{
    *cursor = new TCursor();
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cursor)
{
    delete static_cast<TCursor*>(cursor);
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* base, int mask, const char*, int argc, sqlite3_value** argv)
{
    auto* cur = static_cast<TCursor*>(base);
    auto* tab = static_cast<TVtab*>(base->pVtab);
    const TSqliteApi& api = *TSqliteApi::Get();
    const TSqlServerFunction& object = *tab->aux->object;
    int next = 0;
    // SQLite may call Filter again on the same cursor, as for the inner table of a join, so what
    // the last scan left is dropped first.
    cur->args.clear();
    for (int k = 0; k < object.argCount; ++k)
        cur->args << ((mask & (1 << k)) && next < argc ? api.Value(argv[next++]) : QVariant());
    cur->database = (mask & (1 << object.argCount)) && next < argc ? api.Value(argv[next]).toString()
                                                                  : QStringLiteral("main");
    cur->rows.clear();
    cur->at = 0;
    const auto call = tab->aux->makeCall(tab->db);
    call->args = cur->args;
    call->database = cur->database;
    try {
        cur->rows = object.rows(*call);
    } catch (const std::exception& e) {
        // An exception must not cross SQLite's C frames. The text is allocated with mprintf
        // because SQLite frees zErrMsg itself.
        tab->zErrMsg = TSqliteVtabApi::Get()->mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* cursor)
{
    ++static_cast<TCursor*>(cursor)->at;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* cursor)
{
    const auto* cur = static_cast<TCursor*>(cursor);
    return cur->at >= cur->rows.size() ? 1 : 0;
}

int Column(sqlite3_vtab_cursor* cursor, sqlite3_context* ctx, int i)
{
    const auto* cur = static_cast<TCursor*>(cursor);
    const int own = int(static_cast<TVtab*>(cursor->pVtab)->aux->object->columns.size());
    QVariant value;
    // Hidden columns answer the values the scan was called with. value(i) gives an empty variant
    // when a row is shorter than the declared columns.
    if (i < own)
        value = cur->rows[cur->at].value(i);
    else if (i - own < cur->args.size())
        value = cur->args[i - own];
    else
        value = cur->database;
    TSqliteApi::Get()->Result(ctx, value);
    return SQLITE_OK;
}

// The number is the place in the current result, from 1, and starts again with the next Filter.
int Rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid)
{
    *rowid = static_cast<TCursor*>(cursor)->at + 1;
    return SQLITE_OK;
}

const sqlite3_module* Module()
{
    // SQLite keeps the pointer to the module, so it must outlive the connections.
    static const sqlite3_module module = [] {
        sqlite3_module m{};
        m.iVersion = 1;
        m.xCreate = nullptr; // eponymous only: there is nothing to CREATE VIRTUAL TABLE
        m.xConnect = Connect;
        m.xBestIndex = BestIndex;
        m.xDisconnect = Disconnect;
        m.xDestroy = Disconnect;
        m.xOpen = Open;
        m.xClose = Close;
        m.xFilter = Filter;
        m.xNext = Next;
        m.xEof = Eof;
        m.xColumn = Column;
        m.xRowid = Rowid;
        return m;
    }();
    return &module;
}

} // namespace

bool RegisterSqliteServerTable(sqlite3* db, const TSqlServerFunction* object,
                               const TSqliteCallFactory& makeCall, QString* error)
{
    const TSqliteVtabApi* api = TSqliteVtabApi::Get();
    if (!api || !TSqliteApi::Get()) {
        *error = QStringLiteral("La biblioteca de SQLite no ofrece tablas virtuales.");
        return false;
    }
    auto* aux = new TObjectAux{object, makeCall};
    const QByteArray name = object->name.toUtf8();
    // From this call on SQLite owns `aux`: it runs the deleter when the module is replaced, when
    // the connection closes and also when the registration fails, so the error path must not
    // delete it.
    const int rc = api->create_module_v2(db, name.constData(), Module(), aux,
                                         [](void* p) { delete static_cast<TObjectAux*>(p); });
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(TSqliteApi::Get()->errmsg(db));
        return false;
    }
    return true;
}
