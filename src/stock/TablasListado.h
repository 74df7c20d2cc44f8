#pragma once
// The print engine's tables of a stock listing, declared on the general database for one run
// and dropped when the run ends (kept when asked, for checks), or kept for the session.

#include "platform/base/SaltoLinea.h"

#include "platform/db/SqlListas.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

class TSqlConnection;
struct TSqlResult;

// How long the tables live. A run's own are made for it and dropped at its end (unless kept).
// The session's are made by the first run of the general connection's session and handed to
// the next ones under the same name (the session's temporary name for that owner and
// declaration, as a new table would get), holding what the last run left: each run empties
// them first (TSqlCatalogue::EmptyTables, before the transaction that writes them), so that no
// table is made or dropped per run, the server keeps the plans of the statements that write
// them and the connection keeps them prepared. They go with the session's other temporary
// tables.
enum class TVigenciaTablasListado { Ejecucion, Sesion };

class TTablasListado
{
public:
    explicit TTablasListado(bool Conservar = false,
                            TVigenciaTablasListado Vigencia = TVigenciaTablasListado::Ejecucion)
        : m_conservar(Conservar), m_vigencia(Vigencia)
    {
    }
    ~TTablasListado();
    TTablasListado(const TTablasListado&) = delete;
    TTablasListado& operator=(const TTablasListado&) = delete;

    // Declares one table ("Temporal", "LTemporal") from its declaration text, or hands over the
    // session's; the physical name, empty when it cannot be had.
    QString Crear(TSqlConnection& General, const QString& Propietario, const QString& Nombre,
                  const QString& Declaracion);
    // Whether the table of that physical name was made by this object's Crear rather than
    // handed over: a table made so holds no rows yet (one of the declaration's name left
    // behind is dropped before it is made), so a run need not empty it.
    bool Nueva(const QString& Tabla) const { return m_nuevas.contains(Tabla); }

private:
    TSqlConnection* m_conexion = nullptr;
    QStringList m_nombres;
    QStringList m_nuevas;
    bool m_conservar = false;
    TVigenciaTablasListado m_vigencia = TVigenciaTablasListado::Ejecucion;
};

// A column of a listing's table: name, declared type ("ftString", "ftFloat", ...) and size.
struct TColumnaTablaListado
{
    const char* nombre;
    const char* tipo;
    int tamano;
};

// The declaration text of a listing's table: the title line, one line per column (the first
// Claves the key, marked "*/"), and the primary index over Indice.
QString DeclaracionTablaListado(const char* Titulo, const TColumnaTablaListado* Columnas, size_t N, int Claves,
                                const char* Indice);
template <size_t N>
QString DeclaracionTablaListado(const char* Titulo, const TColumnaTablaListado (&Columnas)[N], int Claves,
                                const char* Indice)
{
    return DeclaracionTablaListado(Titulo, Columnas, N, Claves, Indice);
}

// The columns of a listing's table as a bound list takes them (dates, integers, the rest as
// text, and floats as the decimals the table stores them in: each written as the server would
// turn a double into that decimal, read by it at once, and a long list can go as one COPY).
QList<TColumnaLista> ColumnasListaTabla(const TColumnaTablaListado* Columnas, size_t N);
template <size_t N> QList<TColumnaLista> ColumnasListaTabla(const TColumnaTablaListado (&Columnas)[N])
{
    return ColumnasListaTabla(Columnas, N);
}

// Writes rows given by column name into a listing's table (one statement per table on
// PostgreSQL, one transaction on SQLite unless the caller's is open), all or none; a column a
// row lacks stays empty. False with Error.
bool GrabarTablaListado(TSqlConnection& General, const QString& Tabla, const QList<TColumnaLista>& Columnas,
                        const QList<QVariantMap>& Filas, QString& Error);
// The same with each row's values in the columns' order, one for each column.
bool GrabarTablaListado(TSqlConnection& General, const QString& Tabla, const QList<TColumnaLista>& Columnas,
                        const TFilasLista& Filas, QString& Error);
// Rows for several of a listing's tables written together, all or none, in the one transaction
// (on SQLite each commit syncs the disk: a listing writing its header and line tables a few
// hundred documents at a time spent most of its time committing).
struct TEscrituraTablaListado
{
    QString Tabla;
    QList<TColumnaLista> Columnas;
    const TFilasLista* Filas;
};
bool GrabarTablasListado(TSqlConnection& General, const QList<TEscrituraTablaListado>& Escrituras, QString& Error);

// A row of an answer by upper-cased column name: the engines answer names in different cases.
QVariantMap FilaPorNombre(const TSqlResult& r, int i);
// The same with the answer's upper-cased names worked out once (NombresFila) for all its rows.
QStringList NombresFila(const TSqlResult& r);
QVariantMap FilaPorNombre(const TSqlResult& r, int i, const QStringList& Nombres);

// The names of an answer's columns, indexed once for all its rows, so that reading a column of a
// row by name is a hash look-up: a row copied into a map by name, or a name compared with every
// column, cost more than reading the answer. A name is found as written, else in any case (the
// engines answer names their way; of names alike the one sorting first); of a name given twice,
// the last column. A name asked another way is resolved once and remembered: the index belongs
// to the one run (and thread) reading the answer.
class TIndiceColumnas
{
public:
    explicit TIndiceColumnas(const TSqlResult& Respuesta);
    // The place of the column, -1 when the answer has none.
    int Columna(const QString& Nombre) const;
    int Columna(const char* Nombre) const;
    // The place of the column whose name sorts first (the single column of a one-column answer),
    // -1 when none.
    int Primera() const { return m_primera; }
    const QVector<QString>& Nombres() const { return m_nombres; }

private:
    QVector<QString> m_nombres;
    QHash<QString, int> m_exactos;
    int m_primera = -1;
    // By the case-folded name, the column of the name sorting first; made at the first name
    // asked in another case.
    mutable QHash<QString, int> m_plegados;
    mutable QHash<QString, int> m_otros; // -1 for none
    mutable QHash<QByteArray, int> m_latin1;
};

// The columns of an answer by name, each found once per name and answer (as TIndiceColumnas
// finds it): a listing reading tens of columns of thousands of rows neither copies a row into a
// map by name nor upper-cases a name for every value it reads.
class TColumnasRespuesta
{
public:
    explicit TColumnasRespuesta(const TSqlResult& Respuesta) : m_respuesta(Respuesta), m_indice(Respuesta) {}
    // The place of the column of that name, -1 when the answer has none.
    int Columna(const char* Nombre) const { return m_indice.Columna(Nombre); }
    const TSqlResult& Respuesta() const { return m_respuesta; }

private:
    const TSqlResult& m_respuesta;
    TIndiceColumnas m_indice;
};

// A row of such an answer read where it stands; the answer and its columns must outlive it.
struct TFilaEnRespuesta
{
    const TColumnasRespuesta* Columnas = nullptr;
    int Fila = 0;
};
// Its value of a column by name (none when the answer has no such column), as a row by name
// answers it.
QVariant ValorFila(const TFilaEnRespuesta& f, const char* Nombre);

// The values of such a row by column name.
inline QVariant ValorFila(const QVariantMap& m, const char* Nombre)
{
    return m.value(QString::fromLatin1(Nombre).toUpper());
}

// The forms below serve any row type with a ValorFila of its own: a listing keeping its rows
// in another shape says how a value is read once.
template <typename F> QString TextoFila(const F& m, const char* Nombre) { return ValorFila(m, Nombre).toString(); }
template <typename F> bool NuloFila(const F& m, const char* Nombre)
{
    const QVariant v = ValorFila(m, Nombre);
    return !v.isValid() || v.isNull();
}
// A number, whole number or date column as it is, empty when the answer holds none (a listing
// prints nothing there rather than 0 or a date of 1899).
template <typename F> QVariant NumeroFila(const F& m, const char* Nombre)
{
    return NuloFila(m, Nombre) ? QVariant() : QVariant(ValorFila(m, Nombre).toDouble());
}
template <typename F> QVariant EnteroFila(const F& m, const char* Nombre)
{
    return NuloFila(m, Nombre) ? QVariant() : QVariant(ValorFila(m, Nombre).toLongLong());
}
template <typename F> QVariant FechaFila(const F& m, const char* Nombre)
{
    return NuloFila(m, Nombre) ? QVariant() : QVariant(ValorFila(m, Nombre).toDateTime());
}
