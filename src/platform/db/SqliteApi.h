#pragma once
// The few calls of the SQLite C library that Qt Sql does not offer (user functions, declared
// column types). They are taken from the very library Qt's SQLite driver loaded, so the
// connection handle and these calls always belong to the same SQLite.

#include <QString>
#include <QVariant>
#include <sqlite3.h>

struct TSqliteApi {
    decltype(&::sqlite3_create_function_v2) create_function_v2 = nullptr;
    decltype(&::sqlite3_user_data) user_data = nullptr;
    decltype(&::sqlite3_context_db_handle) context_db_handle = nullptr;
    decltype(&::sqlite3_value_type) value_type = nullptr;
    decltype(&::sqlite3_value_int64) value_int64 = nullptr;
    decltype(&::sqlite3_value_double) value_double = nullptr;
    decltype(&::sqlite3_value_text) value_text = nullptr;
    decltype(&::sqlite3_result_int64) result_int64 = nullptr;
    decltype(&::sqlite3_result_double) result_double = nullptr;
    decltype(&::sqlite3_result_text) result_text = nullptr;
    decltype(&::sqlite3_result_null) result_null = nullptr;
    decltype(&::sqlite3_result_error) result_error = nullptr;
    decltype(&::sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_column_count) column_count = nullptr;
    decltype(&::sqlite3_column_type) column_type = nullptr;
    decltype(&::sqlite3_column_int64) column_int64 = nullptr;
    decltype(&::sqlite3_column_double) column_double = nullptr;
    decltype(&::sqlite3_column_text) column_text = nullptr;
    decltype(&::sqlite3_column_decltype) column_decltype = nullptr;
    decltype(&::sqlite3_column_blob) column_blob = nullptr;
    decltype(&::sqlite3_column_bytes) column_bytes = nullptr;
    decltype(&::sqlite3_column_name) column_name = nullptr;
    decltype(&::sqlite3_bind_int64) bind_int64 = nullptr;
    decltype(&::sqlite3_bind_double) bind_double = nullptr;
    decltype(&::sqlite3_bind_text) bind_text = nullptr;
    decltype(&::sqlite3_bind_null) bind_null = nullptr;
    decltype(&::sqlite3_errmsg) errmsg = nullptr;
    decltype(&::sqlite3_create_collation_v2) create_collation_v2 = nullptr;
    decltype(&::sqlite3_get_autocommit) get_autocommit = nullptr;
    decltype(&::sqlite3_value_bytes) value_bytes = nullptr;
    decltype(&::sqlite3_progress_handler) progress_handler = nullptr;
    decltype(&::sqlite3_reset) reset = nullptr;
    decltype(&::sqlite3_stmt_status) stmt_status = nullptr;
    decltype(&::sqlite3_extended_result_codes) extended_result_codes = nullptr;
    decltype(&::sqlite3_bind_text16) bind_text16 = nullptr;
    decltype(&::sqlite3_bind_blob) bind_blob = nullptr;
    decltype(&::sqlite3_bind_parameter_count) bind_parameter_count = nullptr;
    decltype(&::sqlite3_changes) changes = nullptr;

    // Null when the library cannot be reached (then no user function can be registered). Its
    // first call, before any connection is opened, also sets up how the library runs.
    static const TSqliteApi* Get();

    // A value of an SQLite function argument or column as a QVariant.
    QVariant Value(sqlite3_value* v) const;
    void Result(sqlite3_context* ctx, const QVariant& v) const;
    bool Bind(sqlite3_stmt* st, int index, const QVariant& v) const;
    // A text bound as its UTF-8 (Bind's text); SQLite's answer code.
    int BindUtf8(sqlite3_stmt* st, int index, const QString& s) const;
    // A value bound as Qt's SQLite driver binds it, so that a statement run here stores and
    // finds what the driver's would: a null text or byte array (an invalid date or time too) is
    // NULL, a byte array a blob, a text its UTF-16 (converted by SQLite itself; a text of ASCII
    // alone as the same bytes, unconverted), an int or truth value a 32-bit integer; any other
    // value its text. SQLite's answer code.
    int BindAsQtDriver(sqlite3_stmt* st, int index, const QVariant& v) const;
};

// Whether Qt's drivers bind a value as NULL (SQLite's) or write it as NULL (PostgreSQL's): a null
// variant, and the values Qt 6 no longer counts as a null variant but its drivers still take as one.
bool NullForQtDriver(const QVariant& v);
