/*
 * Defines two views of invoices replaced by substitution, each in two forms that must give the
 * same rows: a C++ function that reads the lists through LeerListaRectificadas, and a PostgreSQL
 * body that does the same with regular expressions. Vista packs both forms with the shared column
 * layout, and the registration function adds the results to the server objects registry. A change
 * to the parsing rules or to the columns has to be made in both forms.
 */
#include "accounting/module/ObjetosServidorContabilidad.h"

#include "accounting/module/FacturasRectificadas.h"
#include "platform/db/SqlServerObjects.h"

#include <QSet>

namespace
{
using TFilas = QVector<QVector<QVariant>>;

// Shared by both C++ rules. A null list drops out as well, because a comparison with null is not
// true.
const char* kSustituciones = " WHERE TipoFacturaRectificativa = 'Sustitucion' AND NumeroFacturaRectificada <> '' "
                             "AND NumeroFacturaRectificada <> '0'";

// The row's own exercise is the default for its references: a 2024 rectification listing
// "15,2023/8" names invoice 15 of 2024 and invoice 8 of 2023.
TFilas EmitidasNoComputables(TSqlFunctionCall& c)
{
    const TFilas sustituciones = c.Rows("SELECT Ejercicio, NumeroFacturaRectificada FROM " + c.Table("EMITIDA") +
                                        kSustituciones);
    QSet<QPair<int, int>> vistas;
    TFilas filas;
    for (const auto& s : sustituciones)
        for (const TReferenciaRectificada& r : LeerListaRectificadas(s[1].toString(), s[0].toInt())) {
            if (!r.Valida() || vistas.contains({r.Ejercicio, r.Numero}))
                continue;
            // Noted before the lookup, so a pair named by several rectifications is queried once
            // and returned once, even if no invoice answers to it.
            vistas.insert({r.Ejercicio, r.Numero});
            filas << c.Rows("SELECT Ejercicio, NumeroDocumento, Fecha FROM " + c.Table("EMITIDA") +
                                " WHERE Ejercicio = ? AND NumeroDocumento = ?",
                            {r.Ejercicio, r.Numero});
        }
    return filas;
}

// Here the whole key is compared as text and Valida() is not asked, since a supplier's number need
// not be an integer: "A/15" is one invoice number, not an exercise and a number. That is also why
// no default exercise is passed.
TFilas RecibidasNoComputables(TSqlFunctionCall& c)
{
    const TFilas sustituciones = c.Rows("SELECT Ejercicio, NumeroDocumento, CodigoCuenta, NumeroFacturaRectificada FROM " +
                                        c.Table("RECIBIDA") + kSustituciones);
    QSet<QPair<int, int>> vistas;
    TFilas filas;
    for (const auto& s : sustituciones)
        for (const TReferenciaRectificada& r : LeerListaRectificadas(s[3].toString())) {
            // The last condition keeps a rectification from excluding itself when its own supplier
            // number equals the one it names.
            const TFilas nombradas = c.Rows("SELECT Ejercicio, NumeroDocumento, Fecha FROM " + c.Table("RECIBIDA") +
                                                " WHERE CodigoCuenta = ? AND NumeroFactura = ? AND NOT "
                                                "(Ejercicio = ? AND NumeroDocumento = ?)",
                                            {s[2], r.Clave, s[0], s[1]});
            // Duplicates are filtered on the rows found rather than on the references, because one
            // supplier number can match several rows and different references can lead to the same
            // row.
            for (const auto& n : nombradas)
                if (!vistas.contains({n[0].toInt(), n[1].toInt()})) {
                    vistas.insert({n[0].toInt(), n[1].toInt()});
                    filas << n;
                }
        }
    return filas;
}

// The references of the substitutions: split at the commas outside brackets, the amount in
// brackets removed; an exercise or number that is no integer of nine digits matches nothing.
const char* kEmitidasNoComputablesPostgres = R"(
BEGIN
    RETURN QUERY
        SELECT DISTINCT e.ejercicio::integer, e.numerodocumento::integer, e.fecha::timestamp(0)
          FROM (SELECT CASE WHEN position('/' IN k.clave) > 0 THEN
                            CASE WHEN split_part(k.clave, '/', 1) ~ '^\s*[+-]?[0-9]{1,9}\s*$'
                                 THEN btrim(split_part(k.clave, '/', 1))::integer END
                            ELSE k.propio END AS ejercicio,
                       CASE WHEN position('/' IN k.clave) > 0 THEN
                            CASE WHEN substr(k.clave, position('/' IN k.clave) + 1) ~ '^\s*[+-]?[0-9]{1,9}\s*$'
                                 THEN btrim(substr(k.clave, position('/' IN k.clave) + 1))::integer END
                            ELSE CASE WHEN k.clave ~ '^\s*[+-]?[0-9]{1,9}\s*$' THEN btrim(k.clave)::integer END
                       END AS numero
                  FROM (SELECT r.ejercicio::integer AS propio,
                               btrim(regexp_replace(x.elemento, '\(.*$', '')) AS clave
                          FROM emitida r
                         CROSS JOIN LATERAL regexp_split_to_table(r.numerofacturarectificada::text,
                                                                  ',(?![^(]*\))') AS x(elemento)
                         WHERE r.tipofacturarectificativa = 'Sustitucion'
                           AND r.numerofacturarectificada <> '' AND r.numerofacturarectificada <> '0') k
                 WHERE k.clave <> '') p
          JOIN emitida e ON e.ejercicio = p.ejercicio AND e.numerodocumento = p.numero;
END
)";

// The split pattern leaves a comma alone when a ")" follows it with no "(" in between: in
// "A1(50,25),A2" the first comma stays inside the amount and the second one separates. DISTINCT
// does what the set of seen pairs does in C++. The citext type is written with its schema, so it
// is found whatever the search path is.
const char* kRecibidasNoComputablesPostgres = R"(
BEGIN
    RETURN QUERY
        SELECT DISTINCT e.ejercicio::integer, e.numerodocumento::integer, e.fecha::timestamp(0)
          FROM recibida r
         CROSS JOIN LATERAL regexp_split_to_table(r.numerofacturarectificada::text, ',(?![^(]*\))') AS x(elemento)
          JOIN recibida e
            ON e.codigocuenta = r.codigocuenta
           AND e.numerofactura = btrim(regexp_replace(x.elemento, '\(.*$', ''))::public.citext
           AND NOT (e.ejercicio = r.ejercicio AND e.numerodocumento = r.numerodocumento)
         WHERE r.tipofacturarectificativa = 'Sustitucion'
           AND r.numerofacturarectificada <> '' AND r.numerofacturarectificada <> '0'
           AND btrim(regexp_replace(x.elemento, '\(.*$', '')) <> '';
END
)";

TSqlServerFunction Vista(const QString& Nombre, std::function<TFilas(TSqlFunctionCall&)> Filas, const char* Cuerpo)
{
    TSqlServerFunction vista;
    vista.name = Nombre;
    vista.kind = TSqlServerObjectKind::View;
    vista.columns = {TSqlColumnInfo::FromText(QStringLiteral("Ejercicio"), QStringLiteral("int")),
                     TSqlColumnInfo::FromText(QStringLiteral("NumeroDocumento"), QStringLiteral("int")),
                     TSqlColumnInfo::FromText(QStringLiteral("Fecha"), QStringLiteral("datetime"))};
    vista.rows = std::move(Filas);
    // Must agree with the columns above in order and type. RETURN QUERY rejects rows whose types
    // differ from the declared ones, which is why the bodies cast each selected column.
    vista.pgSignature = QStringLiteral("() RETURNS TABLE (ejercicio integer, numerodocumento integer, "
                                       "fecha timestamp(0))");
    vista.pgBody = QString::fromUtf8(Cuerpo);
    return vista;
}
} // namespace

void RegistrarObjetosServidorContabilidad()
{
    // A repeated call returns here, so the views are not added to the shared registry a second
    // time.
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    auto& objetos = TSqlServerObjects::Instance();
    objetos.Add(Vista(QStringLiteral("vwTelvan_EmitidasNoComputables"), EmitidasNoComputables,
                      kEmitidasNoComputablesPostgres));
    objetos.Add(Vista(QStringLiteral("vwTelvan_RecibidasNoComputables"), RecibidasNoComputables,
                      kRecibidasNoComputablesPostgres));
}
