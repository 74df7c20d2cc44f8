#include "platform/db/SqliteApi.h"

#include <QDateTime>
#include <QUuid>

#include <dlfcn.h>

#include <optional>

namespace {

template <typename F> bool Resolve(void* lib, const char* name, F& f)
{
    f = reinterpret_cast<F>(dlsym(lib, name));
    return f != nullptr;
}

TSqliteApi Load()
{
    TSqliteApi api;
    // The driver plugin links the shared library by this name; loading it again gives the
    // same instance.
    void* lib = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!lib)
        lib = dlopen("libsqlite3.so.0", RTLD_NOW);
    if (!lib)
        return api;
    bool ok = true;
    ok &= Resolve(lib, "sqlite3_create_function_v2", api.create_function_v2);
    ok &= Resolve(lib, "sqlite3_user_data", api.user_data);
    ok &= Resolve(lib, "sqlite3_context_db_handle", api.context_db_handle);
    ok &= Resolve(lib, "sqlite3_value_type", api.value_type);
    ok &= Resolve(lib, "sqlite3_value_int64", api.value_int64);
    ok &= Resolve(lib, "sqlite3_value_double", api.value_double);
    ok &= Resolve(lib, "sqlite3_value_text", api.value_text);
    ok &= Resolve(lib, "sqlite3_result_int64", api.result_int64);
    ok &= Resolve(lib, "sqlite3_result_double", api.result_double);
    ok &= Resolve(lib, "sqlite3_result_text", api.result_text);
    ok &= Resolve(lib, "sqlite3_result_null", api.result_null);
    ok &= Resolve(lib, "sqlite3_result_error", api.result_error);
    ok &= Resolve(lib, "sqlite3_prepare_v2", api.prepare_v2);
    ok &= Resolve(lib, "sqlite3_step", api.step);
    ok &= Resolve(lib, "sqlite3_finalize", api.finalize);
    ok &= Resolve(lib, "sqlite3_column_count", api.column_count);
    ok &= Resolve(lib, "sqlite3_column_type", api.column_type);
    ok &= Resolve(lib, "sqlite3_column_int64", api.column_int64);
    ok &= Resolve(lib, "sqlite3_column_double", api.column_double);
    ok &= Resolve(lib, "sqlite3_column_text", api.column_text);
    ok &= Resolve(lib, "sqlite3_column_decltype", api.column_decltype);
    ok &= Resolve(lib, "sqlite3_column_blob", api.column_blob);
    ok &= Resolve(lib, "sqlite3_column_bytes", api.column_bytes);
    ok &= Resolve(lib, "sqlite3_column_name", api.column_name);
    ok &= Resolve(lib, "sqlite3_bind_int64", api.bind_int64);
    ok &= Resolve(lib, "sqlite3_bind_double", api.bind_double);
    ok &= Resolve(lib, "sqlite3_bind_text", api.bind_text);
    ok &= Resolve(lib, "sqlite3_bind_null", api.bind_null);
    ok &= Resolve(lib, "sqlite3_errmsg", api.errmsg);
    ok &= Resolve(lib, "sqlite3_create_collation_v2", api.create_collation_v2);
    ok &= Resolve(lib, "sqlite3_progress_handler", api.progress_handler);
    ok &= Resolve(lib, "sqlite3_reset", api.reset);
    ok &= Resolve(lib, "sqlite3_stmt_status", api.stmt_status);
    ok &= Resolve(lib, "sqlite3_get_autocommit", api.get_autocommit);
    ok &= Resolve(lib, "sqlite3_value_bytes", api.value_bytes);
    ok &= Resolve(lib, "sqlite3_extended_result_codes", api.extended_result_codes);
    ok &= Resolve(lib, "sqlite3_bind_text16", api.bind_text16);
    ok &= Resolve(lib, "sqlite3_bind_blob", api.bind_blob);
    ok &= Resolve(lib, "sqlite3_bind_parameter_count", api.bind_parameter_count);
    ok &= Resolve(lib, "sqlite3_changes", api.changes);
    if (!ok)
        api.create_function_v2 = nullptr;
    // The library is told to keep no count of its memory. That count, which nothing here reads,
    // takes a process-wide lock and looks up the block's size at every block the engine allocates
    // or frees, dozens in a statement. The library takes this only before it is set up, that is
    // before any connection opens: it runs here because TSqliteApi::Get() is first called when
    // the first SQLite database is added, before it opens. Once the library is set up the call
    // is refused and changes nothing.
    decltype(&::sqlite3_config) config = nullptr;
    if (Resolve(lib, "sqlite3_config", config))
        config(SQLITE_CONFIG_MEMSTATUS, 0);
    return api;
}

// The length a text is handed to SQLite with: -1, up to its terminator (a QByteArray always has
// one), unless the text holds a NUL of its own. SQLite keeps a text given by its length without a
// terminator, and copies it into a fresh block to add one each time it is read as text (the
// length check of each text column a row is written with); given up to its terminator, the copy
// SQLite makes keeps it. The same bytes are stored either way.
int TextLength(const QByteArray& Text) { return Text.contains('\0') ? int(Text.size()) : -1; }

// A text of ASCII alone without a NUL (the codes, references and date texts most values are) as
// its own bytes, ended by a terminator: its UTF-8 and the UTF-8 SQLite makes of its UTF-16 are
// those very bytes, so it is stored and compared alike, without a conversion and without a block
// of its own. `Bytes` is null for any other text; an empty text is a non-null empty string (a
// null pointer would bind NULL).
class TAsciiBytes
{
public:
    explicit TAsciiBytes(QStringView s)
    {
        char* out = s.size() < qsizetype(sizeof m_small) ? m_small : (m_large.resize(s.size() + 1), m_large.data());
        for (qsizetype i = 0; i < s.size(); ++i) {
            const char16_t c = s[i].unicode();
            if (c == 0 || c >= 0x80)
                return;
            out[i] = char(c);
        }
        out[s.size()] = '\0';
        m_bytes = out;
    }
    // Bytes may point into the object itself.
    TAsciiBytes(const TAsciiBytes&) = delete;
    TAsciiBytes& operator=(const TAsciiBytes&) = delete;
    const char* Bytes() const { return m_bytes; }

private:
    char m_small[128];
    QByteArray m_large;
    const char* m_bytes = nullptr;
};

// A text of ASCII alone bound as its own bytes (TAsciiBytes): SQLite's answer code, or none when
// the text is not such a text and has to be bound otherwise.
std::optional<int> BindAscii(const TSqliteApi& api, sqlite3_stmt* st, int index, QStringView s)
{
    const TAsciiBytes ascii(s);
    if (!ascii.Bytes())
        return std::nullopt;
    return api.bind_text(st, index, ascii.Bytes(), -1, SQLITE_TRANSIENT);
}

} // namespace

bool NullForQtDriver(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime*>(v.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid*>(v.constData())->isNull();
    default:
        return false;
    }
}

const TSqliteApi* TSqliteApi::Get()
{
    static const TSqliteApi api = Load();
    return api.create_function_v2 ? &api : nullptr;
}

QVariant TSqliteApi::Value(sqlite3_value* v) const
{
    switch (value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(value_double(v));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(value_text(v))));
    }
}

void TSqliteApi::Result(sqlite3_context* ctx, const QVariant& v) const
{
    if (v.isNull() || !v.isValid()) {
        result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        result_int64(ctx, v.toLongLong());
        return;
    case QMetaType::Double:
        result_double(ctx, v.toDouble());
        return;
    case QMetaType::QDateTime:
        result_text(ctx, v.toDateTime().toString("yyyy-MM-dd hh:mm:ss").toUtf8().constData(), -1,
                    SQLITE_TRANSIENT);
        return;
    default: {
        const QByteArray text = v.toString().toUtf8();
        result_text(ctx, text.constData(), TextLength(text), SQLITE_TRANSIENT);
    }
    }
}

bool TSqliteApi::Bind(sqlite3_stmt* st, int index, const QVariant& v) const
{
    if (v.isNull() || !v.isValid())
        return bind_null(st, index) == SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return bind_int64(st, index, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return bind_double(st, index, *static_cast<const double*>(v.constData())) == SQLITE_OK;
    case QMetaType::QString:
        return BindUtf8(st, index, *static_cast<const QString*>(v.constData())) == SQLITE_OK;
    default:
        return BindUtf8(st, index, v.toString()) == SQLITE_OK;
    }
}

int TSqliteApi::BindUtf8(sqlite3_stmt* st, int index, const QString& s) const
{
    if (const std::optional<int> rc = BindAscii(*this, st, index, s))
        return *rc;
    const QByteArray text = s.toUtf8();
    return bind_text(st, index, text.constData(), TextLength(text), SQLITE_TRANSIENT);
}

int TSqliteApi::BindAsQtDriver(sqlite3_stmt* st, int index, const QVariant& v) const
{
    if (NullForQtDriver(v))
        return bind_null(st, index);
    const auto text = [&](const QString& s) {
        if (const std::optional<int> rc = BindAscii(*this, st, index, s))
            return *rc;
        return bind_text16(st, index, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    };
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const auto* bytes = static_cast<const QByteArray*>(v.constData());
        return bind_blob(st, index, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return bind_int64(st, index, v.toInt());
    case QMetaType::Double:
        // The number itself: a document's amounts are most of what it binds.
        return bind_double(st, index, *static_cast<const double*>(v.constData()));
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return bind_int64(st, index, v.toLongLong());
    case QMetaType::QDateTime:
        return text(v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return text(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString:
        return text(*static_cast<const QString*>(v.constData()));
    default:
        return text(v.toString());
    }
}
