/*
 * Reads rows for long lists of values in a few statements and turns them into maps that can be
 * searched by key. Respuestas removes repeated values, slices the list and runs the statement per
 * slice; Filas copies those answers into rows by name, and Responsabilidades and Recepciones build
 * on Filas. PorClave then indexes rows by one or two columns, keeping the first of each key, so
 * the ORDER BY of a statement decides which duplicate survives. The rest reads single values,
 * links and bounds.
 */
#include "quality/LecturasPorLista.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "stock/TablasListado.h"

#include <QDateTime>
#include <QSet>

namespace
{
// A null or invalid date becomes empty text, so a listing shows a blank.
QString FechaTexto(const QVariant& v)
{
    const QDateTime d = v.toDateTime();
    return v.isNull() || !d.isValid() ? QString() : d.date().toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

// A row without an answer and an unknown column both give a null value. Fila itself is not checked
// and must be a row of the answer.
QVariant ValorFila(const TFilaRespuesta& f, const char* Nombre)
{
    if (!f.Respuesta)
        return {};
    const int c = f.Respuesta->ColumnIndex(QString::fromLatin1(Nombre));
    return c < 0 ? QVariant() : f.Respuesta->rows[f.Fila][c];
}

// m_orden holds, for each key in sorted order, its place in Nombres: for "Linea", "Estado" the
// keys sort as Estado, Linea and m_orden is 1, 0. A repeated name makes one column, read from its
// first place.
TFormaFila::TFormaFila(const QStringList& Nombres)
{
    for (const QString& n : Nombres)
        m_vacia.insert(n, QVariant());
    for (auto it = m_vacia.cbegin(); it != m_vacia.cend(); ++it)
        m_orden << int(Nombres.indexOf(it.key()));
}

// Valores needs an element for each place in Nombres and must be refilled before the next call,
// since its values are moved out. With the order 1, 0 the values 3, "Pendiente" give Estado
// "Pendiente" and Linea 3.
QVariantMap TFormaFila::Fila(QVector<QVariant>& Valores) const
{
    QVariantMap f = m_vacia;
    int k = 0;
    for (auto it = f.begin(); it != f.end(); ++it)
        it.value() = std::move(Valores[m_orden[k++]]);
    return f;
}

namespace LecturasPorLista
{
std::vector<TSqlResult> Respuestas(TSqlConnection& Conexion, const QString& Sql, const QList<QVariant>& Valores,
                                   const QString& TipoPostgres, const QVariantList& Antes)
{
    QList<QVariant> unicos;
    QSet<QString> vistos;
    // Values are compared by their text, so the number 5 and the text "5" count as one; the first
    // is kept and the order does not change.
    for (const QVariant& v : Valores)
        if (!vistos.contains(v.toString())) {
            vistos.insert(v.toString());
            unicos << v;
        }
    std::vector<TSqlResult> respuestas;
    for (const QVariantList& trozo : TrozosLista(unicos)) {
        const TListaLigada lista = ListaLigadaPorClave(Conexion, trozo, TipoPostgres);
        // Antes is bound first, so its markers must stand before "%1" in Sql.
        TSqlResult r = Conexion.Execute(Sql.arg(lista.Condicion), Antes + lista.Valores);
        if (r.ok)
            respuestas.push_back(std::move(r));
    }
    return respuestas;
}

QList<QVariantMap> Filas(TSqlConnection& Conexion, const QString& Sql, const QList<QVariant>& Valores,
                         const QString& TipoPostgres, const QVariantList& Antes)
{
    QList<QVariantMap> filas;
    for (const TSqlResult& r : Respuestas(Conexion, Sql, Valores, TipoPostgres, Antes))
        for (int i = 0; i < r.rows.size(); ++i)
            filas << FilaPorNombre(r, i);
    return filas;
}

QHash<QString, QVariantMap> Responsabilidades(TSqlConnection& Conexion, const QString& Tabla,
                                              const QStringList& Claves)
{
    QList<QVariant> claves;
    // Each key is asked for in both stored forms, so "125" also looks for "125|".
    for (const QString& c : Claves)
        claves << c << QString(c + QLatin1Char('|'));
    // The LEFT JOINs in the statement keep a row whose operator is not found, just without the
    // name.
    QHash<QString, QVariantMap> porClave;
    const QList<QVariantMap> filas = Filas(
        Conexion,
        QStringLiteral("SELECT r.ClaveTabla, r.RealizadoPor, r.FechaRealizacion, r.AprobadoPor, r.FechaAprobacion, "
                       "o1.Nombre AS NombreR, o2.Nombre AS NombreA FROM RESPDOC r "
                       "LEFT JOIN OPERARIO o1 ON o1.Codigo = r.RealizadoPor "
                       "LEFT JOIN OPERARIO o2 ON o2.Codigo = r.AprobadoPor "
                       "WHERE r.NombreTabla = ? AND r.ClaveTabla%1 ORDER BY r.ClaveTabla"),
        claves, QStringLiteral("text"), {Tabla});
    for (const QVariantMap& f : filas) {
        QString clave = TextoFila(f, "ClaveTabla");
        // With the closing bar removed both forms fall on one key; the sort puts "125" ahead of
        // "125|", so the plain form wins when both exist.
        if (clave.endsWith(QLatin1Char('|')))
            clave.chop(1);
        if (!porClave.contains(clave))
            porClave.insert(clave, f);
    }
    return porClave;
}

// Going through whole numbers makes 15 and "15" produce the same key; a value that is no number
// counts as 0.
QString Clave(const QVariant& A, const QVariant& B)
{
    return QString::number(A.toLongLong()) + QLatin1Char('/') + QString::number(B.toLongLong());
}

QHash<QString, QVariantMap> PorClave(const QList<QVariantMap>& Filas, const char* A, const char* B)
{
    QHash<QString, QVariantMap> h;
    for (const QVariantMap& f : Filas) {
        // With one column the key is its plain text, so a lookup by number has to use
        // QString::number.
        const QString k = B ? Clave(ValorFila(f, A), ValorFila(f, B)) : ValorFila(f, A).toString();
        if (!h.contains(k))
            h.insert(k, f);
    }
    return h;
}

// The whole trimmed text must be a number: " 2 " gives 2, while "" and "2a" give Defecto.
int LineaEnlace(const QString& Resto, int Defecto)
{
    bool ok = false;
    const int n = Resto.trimmed().toInt(&ok);
    return ok ? n : Defecto;
}

// Both maps come from the same list of numbers: lines are looked up as "1234/2" and the receipt
// itself as "1234".
TRecepciones Recepciones(TSqlConnection& Conexion, const QList<QVariant>& Numeros)
{
    return {PorClave(Filas(Conexion,
                           QStringLiteral("SELECT NumeroRegistro, Linea, NumeroLote, CodigoArticulo, Version FROM "
                                          "LENTRADA WHERE NumeroRegistro%1"),
                           Numeros, QStringLiteral("integer")),
                     "NumeroRegistro", "Linea"),
            PorClave(Filas(Conexion,
                           QStringLiteral("SELECT NumeroRegistro, CodigoProveedor, Fecha FROM ENTRADA WHERE "
                                          "NumeroRegistro%1"),
                           Numeros, QStringLiteral("integer")),
                     "NumeroRegistro")};
}

bool TopeAbierto(const QString& Hasta)
{
    // Empty text is not open, and one other character closes the bound: "zzz" is open, "zza" is
    // not.
    return !Hasta.isEmpty() && Hasta.count(QLatin1Char('z')) == Hasta.size();
}

// v must have room for six values. An empty row needs no special case, as null codes convert to 0
// and null dates to empty text.
void Responsabilidad(const QVariantMap& r, QVariant* v)
{
    v[0] = ValorFila(r, "RealizadoPor").toLongLong();
    v[1] = ValorFila(r, "AprobadoPor").toLongLong();
    v[2] = TextoFila(r, "NombreR");
    v[3] = TextoFila(r, "NombreA");
    v[4] = FechaTexto(ValorFila(r, "FechaRealizacion"));
    v[5] = FechaTexto(ValorFila(r, "FechaAprobacion"));
}

void Responsabilidad(const QVariantMap& r, QVariantMap& h, const QString& Prefijo)
{
    QVariant v[6];
    Responsabilidad(r, v);
    // These names follow the places filled by the overload above; changing the order in one alone
    // would put values under the wrong columns.
    const char* const nombres[] = {"RealizadoPor",       "AprobadoPor",      "NombreRealizadoPor",
                                   "NombreAprobadoPor",  "FechaRealizacion", "FechaAprobacion"};
    for (int k = 0; k < 6; ++k)
        h[Prefijo + QLatin1String(nombres[k])] = v[k];
}
} // namespace LecturasPorLista
