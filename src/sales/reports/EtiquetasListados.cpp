/*
 * Builds the run-table rows for customer and agent labels. Both readers put together their
 * conditions, run one SELECT in code order and pass the result to a shared converter, which slips
 * the number of copies in after the code. The column arrays, the SELECT lists and the converter
 * agree by position alone, so a change to one of them has to be made in the others.
 */
#include "sales/reports/EtiquetasListados.h"

#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"
#include "sales/reports/CondicionesListadosVentas.h"

// Apart from NumeroCopias, which comes from the selection, the columns follow the SELECT of
// FilasEtiquetasClientes: 12 columns read fill these 13.
const TColumnaTablaListado kColumnasEtiquetasClientes[13] = {
    {"CodigoCliente", "ftInteger", 0},  {"NumeroCopias", "ftSmallint", 0},
    {"Nombre", "ftString", 40},         {"RazonSocial", "ftString", 100},
    {"Direccion", "ftString", 100},     {"CodigoPostal", "ftString", 20},
    {"Poblacion", "ftString", 40},      {"Provincia", "ftString", 40},
    {"Pais", "ftString", 40},           {"CIF", "ftString", 30},
    {"PersonaContacto", "ftString", 40}, {"Telefono", "ftString", 30},
    {"Fax", "ftString", 30}};

// Same layout as the customers' table but without RazonSocial, so the 11 columns read from AGENTE
// fill these 12.
const TColumnaTablaListado kColumnasEtiquetasAgentes[12] = {
    {"CodigoAgente", "ftInteger", 0},   {"NumeroCopias", "ftSmallint", 0},
    {"Nombre", "ftString", 40},         {"Direccion", "ftString", 100},
    {"CodigoPostal", "ftString", 20},   {"Poblacion", "ftString", 40},
    {"Provincia", "ftString", 40},      {"Pais", "ftString", 40},
    {"CIF", "ftString", 30},            {"PersonaContacto", "ftString", 40},
    {"Telefono", "ftString", 30},       {"Fax", "ftString", 30}};

namespace
{
// The rows of a read whose columns are the run table's after its key and copies: the code, the
// copies, then the texts as read (empty where NULL).
bool FilasEtiquetas(const TSqlResult& r, int Copias, QVector<QVariantList>& Filas, QString& Error)
{
    // Emptied before the result is checked, so a failed read leaves no rows from an earlier run.
    Filas.clear();
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& f : r.rows) {
        // Column 0 becomes the key and the copies take position 1, so column i of the read lands
        // in column i + 1 of the run table: Nombre, read at 1, is stored at 2.
        QVariantList fila{f[0].toLongLong(), Copias};
        for (int i = 1; i < f.size(); ++i)
            fila << (f[i].isNull() ? QString() : f[i].toString());
        Filas.append(fila);
    }
    return true;
}
} // namespace

bool FilasEtiquetasClientes(TSqlConnection& Conexion, TModuloDatos* Modulo,
                            const TSeleccionEtiquetasClientes& S, QVector<QVariantList>& Filas,
                            QString& Error)
{
    TCondicionesListadoVentas w;
    w.Entero(QStringLiteral("C.Codigo"), S.DesdeCliente, S.HastaCliente);
    w.Entero(QStringLiteral("C.CodigoAgente"), S.DesdeAgente, S.HastaAgente);
    w.Entero(QStringLiteral("C.CodigoResponsableCuenta"), S.DesdeResponsableCuenta,
             S.HastaResponsableCuenta);
    QString join, where;
    // The mapping text ties the group tables CLIENTE and AGENTE to the columns of this query, so
    // it relies on the alias C. With blank ranges or no Modulo, join and where stay empty and the
    // statement is unaffected.
    if (Modulo && !S.RangosGruposAnalisis.trimmed().isEmpty())
        Modulo->AsignaCondicionesSQLGA(S.RangosGruposAnalisis,
                                       QStringLiteral("CLIENTE=C.Codigo\r\nAGENTE=C.CodigoAgente"),
                                       join, where);
    // The condition goes in through w, like the ranges, while the join text is placed straight
    // after the FROM table, before WHERE.
    if (!where.trimmed().isEmpty())
        w.Agregar(where.trimmed());
    return FilasEtiquetas(
        Conexion.Execute(QStringLiteral("SELECT C.Codigo, C.Nombre, C.RazonSocial, C.Direccion, "
                                        "C.CodigoPostal, C.Poblacion, C.Provincia, C.Pais, C.CIF, "
                                        "C.PersonaContacto, C.Telefono, C.FAX FROM CLIENTE C") +
                             join + QStringLiteral(" WHERE ") + w.Sql() +
                             QStringLiteral(" ORDER BY C.Codigo"),
                         w.Valores()),
        S.NumeroCopias, Filas, Error);
}

bool FilasEtiquetasAgentes(TSqlConnection& Conexion, const TSeleccionEtiquetasAgentes& S,
                           QVector<QVariantList>& Filas, QString& Error)
{
    TCondicionesListadoVentas w;
    // AGENTE is read alone, so the columns need no alias, and analysis groups play no part in this
    // selection.
    w.Entre(QStringLiteral("Codigo"), S.DesdeAgente, S.HastaAgente);
    return FilasEtiquetas(
        Conexion.Execute(QStringLiteral("SELECT Codigo, Nombre, Direccion, CodigoPostal, "
                                        "Poblacion, Provincia, Pais, CIF, PersonaContacto, "
                                        "Telefono, Fax FROM AGENTE WHERE ") +
                             w.Sql() + QStringLiteral(" ORDER BY Codigo"),
                         w.Valores()),
        S.NumeroCopias, Filas, Error);
}
