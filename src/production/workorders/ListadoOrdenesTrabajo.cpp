/*
 * Builds the work-order listing as header rows and line rows in memory, and writes them to the two
 * print tables. Leer fetches the orders of the range, then the customers' references, then the
 * selected kinds of unit, and only afterwards walks the orders to assemble rows from what it
 * holds, with no statement per order. Grabar stores those rows using the same column tables from
 * which the two declarations are made. The row maps are keyed by those column names, so a name
 * changed in one place must change in the others.
 */
#include "production/workorders/ListadoOrdenesTrabajo.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "stock/TablasListado.h"

#include <QHash>

#include <iterator>

namespace
{

// Name, field type and size of the header table's columns. Leer fills NumeroPrimerRegistro and
// SuPedido itself; the other columns come straight from its order statement.
const TColumnaTablaListado kCabeceraListadoOT[] = {
    {"NumeroOrden", "ftInteger", 0},       {"Descripcion", "ftString", 40},
    {"TipoOrden", "ftString", 20},         {"DescripcionAmpliada", "ftMemo", 10},
    {"CodigoArticulo", "ftString", 30},    {"DescripcionArticulo", "ftString", 40},
    {"CodigoCliente", "ftInteger", 0},     {"NombreCliente", "ftString", 40},
    {"Cantidad", "ftFloat", 0},            {"PlazoEntrega", "ftString", 10},
    {"NumeroPedido", "ftString", 100},     {"SuPedido", "ftString", 100},
    {"FechaInicio", "ftDateTime", 0},      {"FechaFinal", "ftDateTime", 0},
    {"NumeroOferta", "ftString", 20},      {"Situacion", "ftString", 10},
    {"OperarioDirectorProyecto", "ftSmallint", 0}, {"NombreDirectorProyecto", "ftString", 40},
    {"NumeroPrimerRegistro", "ftInteger", 0},      {"OrdenPrincipal", "ftInteger", 0},
};

// One layout serves the three kinds of unit, so a row carries values just for the columns its kind
// has. NumeroOrden, Linea and LineaMemo form the key, which is why the line numbers within an
// order must not repeat.
const TColumnaTablaListado kLineasListadoOT[] = {
    {"NumeroOrden", "ftInteger", 0},      {"Linea", "ftSmallint", 0},        {"LineaMemo", "ftSmallint", 0},
    {"Unidad", "ftString", 20},           {"CodigoArticulo", "ftString", 30}, {"Descripcion", "ftString", 40},
    {"DescripcionAmpliada", "ftMemo", 10}, {"Cantidad", "ftFloat", 0},        {"FechaInicio", "ftDateTime", 0},
    {"FechaFinal", "ftDateTime", 0},      {"NumeroPlano", "ftString", 20},   {"CodigoProveedor", "ftInteger", 0},
    {"CodigoProceso", "ftString", 10},    {"Precio", "ftFloat", 0},          {"Descuento", "ftFloat", 0},
    {"Importe", "ftFloat", 0},            {"CodigoGama", "ftString", 20},    {"PrecioMateriales", "ftFloat", 0},
    {"Tiempo", "ftFloat", 0},             {"NumeroOrdenUnidadBar", "ftString", 40},
};

// A kind of unit: its table, heading and the columns of its rows (listing column, unit column).
struct TTipoListado
{
    const char* Tabla;
    const char* Titulo;
    // The first name of a pair is the key in the listing row, the second the column read from
    // Tabla; swapping them would break both the SELECT and the stored row.
    QList<QPair<const char*, const char*>> Columnas;
};

// Columns that the three unit tables hold under the same names; Con puts them before the ones
// particular to a kind.
const QList<QPair<const char*, const char*>> kComunes = {
    {"Unidad", "Unidad"},       {"Descripcion", "Descripcion"}, {"DescripcionAmpliada", "DescripcionAmpliada"},
    {"Cantidad", "Cantidad"},   {"FechaInicio", "FechaInicio"}, {"FechaFinal", "FechaFinal"},
    {"NumeroPlano", "NumeroPlano"}, {"CodigoGama", "CodigoGama"}};

QList<QPair<const char*, const char*>> Con(QList<QPair<const char*, const char*>> Propias)
{
    return kComunes + Propias;
}

// The rows of one kind of unit for the whole range, by order, in the units' order.
bool LeerUnidades(TSqlConnection& c, const TTipoListado& t, const TSeleccionListadoOT& s,
                  QHash<qint64, QList<QVariantMap>>& Unidades, QString& Error)
{
    QStringList columnas;
    for (const auto& [_, campo] : t.Columnas)
        columnas << QLatin1String(campo);
    // The table and column names spliced in are the constants of Leer's list of kinds, while the
    // range is bound. The order by Unidad is kept inside each order's list, and so in the printed
    // lines.
    const TSqlResult r = c.Execute(QStringLiteral("SELECT NumeroOrden, %1 FROM %2 WHERE NumeroOrden >= ? AND "
                                                  "NumeroOrden <= ? ORDER BY NumeroOrden, Unidad")
                                       .arg(columnas.join(QStringLiteral(", ")), QLatin1String(t.Tabla)),
                                   {s.DesdeOrden, s.HastaOrden});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& f : r.rows) {
        QVariantMap m;
        // Value 0 of the row is NumeroOrden, so the column at position i of the list is value i +
        // 1.
        for (int i = 0; i < t.Columnas.size(); ++i)
            m.insert(QLatin1String(t.Columnas[i].first), f.value(i + 1));
        Unidades[f.value(0).toLongLong()] << m;
    }
    return true;
}

} // namespace

QString TListadoOrdenesTrabajo::DeclaracionCabecera()
{
    return DeclaracionTablaListado("Tabla Temporal", kCabeceraListadoOT, 1, "NumeroOrden");
}

QString TListadoOrdenesTrabajo::DeclaracionLineas()
{
    return DeclaracionTablaListado("Tabla Temporal 1", kLineasListadoOT, 3, "NumeroOrden;Linea;LineaMemo");
}

bool TListadoOrdenesTrabajo::Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                                    const TFilasDocumentoOF& Filas, QString& Error)
{
    // The lines are written only if the headers were stored, and Error then belongs to the step
    // that failed.
    return GrabarTablaListado(General, TablaCabecera, ColumnasListaTabla(kCabeceraListadoOT), Filas.Cabeceras, Error) &&
           GrabarTablaListado(General, TablaLineas, ColumnasListaTabla(kLineasListadoOT), Filas.Lineas, Error);
}

// "12/1,15/2" gives the records 12 and 15 with Primero 12. "12/1,,15/2" gives 12 alone, as the
// empty item ends the reading, whereas "abc/1,15/2" skips the unreadable item and gives 15, with
// Primero 0. Repeated records are kept, in the order written.
QList<qint64> TListadoOrdenesTrabajo::RegistrosPedido(const QString& NumeroPedido, qint64& Primero)
{
    QList<qint64> registros;
    const QStringList items = NumeroPedido.split(QLatin1Char(','));
    Primero = items.value(0).section(QLatin1Char('/'), 0, 0).trimmed().toLongLong();
    for (const QString& item : items) {
        const QString registro = item.section(QLatin1Char('/'), 0, 0).trimmed();
        if (registro.isEmpty())
            break;
        bool ok = false;
        const qint64 n = registro.toLongLong(&ok);
        if (ok)
            registros << n;
    }
    return registros;
}

bool TListadoOrdenesTrabajo::Leer(const TSeleccionListadoOT& s, TFilasDocumentoOF& Filas, QString& Error,
                                  const std::function<bool()>& Cancelado)
{
    Filas = {};
    // The outer joins keep an order whose article, customer or director is not found, with the
    // name null. The columns are read by position further down: NumeroPedido is value 10, and
    // kCabecera names them in this same order.
    const TSqlResult o = m_empresa.Execute(
        QStringLiteral("SELECT O.NumeroOrden, O.Descripcion, O.TipoOrden, O.DescripcionAmpliada, O.CodigoArticulo, "
                       "A.Descripcion, O.CodigoCliente, C.Nombre, O.Cantidad, O.PlazoEntrega, O.NumeroPedido, "
                       "O.FechaInicio, O.FechaFinal, O.NumeroOferta, O.Situacion, O.OperarioDirectorProyecto, OP.Nombre, "
                       "O.OrdenPrincipal FROM ORDENF O LEFT OUTER JOIN ARTICULO A ON A.Codigo = O.CodigoArticulo "
                       "LEFT OUTER JOIN CLIENTE C ON C.Codigo = O.CodigoCliente LEFT OUTER JOIN OPERARIO OP ON "
                       "OP.Codigo = O.OperarioDirectorProyecto WHERE O.NumeroOrden >= ? AND O.NumeroOrden <= ? "
                       "ORDER BY O.NumeroOrden"),
        {s.DesdeOrden, s.HastaOrden});
    if (!o.ok) {
        Error = o.error;
        return false;
    }
    // The customers' references of every order named, in one bound statement a slice.
    QList<qint64> registros;
    for (const auto& f : o.rows) {
        qint64 primero = 0;
        // Here a record shared by several orders is collected once, so it is bound once; the first
        // record is not needed in this pass.
        for (const qint64 n : RegistrosPedido(TextoValor(f.value(10)), primero))
            if (!registros.contains(n))
                registros << n;
    }
    QHash<qint64, QString> referencias;
    for (const QVariantList& trozo : TrozosLista(registros)) {
        const TListaLigada l = ListaLigada(m_empresa, trozo, QStringLiteral("integer"));
        const TSqlResult r =
            m_empresa.Execute(QStringLiteral("SELECT NumeroRegistro, SuPedido FROM PEDIDO WHERE NumeroRegistro") +
                                  l.Condicion,
                              l.Valores);
        if (!r.ok) {
            Error = r.error;
            return false;
        }
        for (const auto& f : r.rows)
            referencias.insert(f.value(0).toLongLong(), TextoValor(f.value(1)).trimmed());
    }
    // The position in this list is the kind's number k, shared with pedidos and unidades and
    // tested below as 0 for commercial and 2 for internal. Columns named differently in the unit
    // tables meet in one listing column: CodigoOperacion goes to CodigoArticulo, and
    // PrecioTrabajos or Tarifa to Precio.
    const QList<TTipoListado> tipos = {
        {"UDADCOM", "UNIDADES COMERCIALES:",
         Con({{"CodigoArticulo", "CodigoArticulo"}, {"CodigoProveedor", "CodigoProveedor"}, {"Precio", "Precio"},
              {"Descuento", "Descuento"}, {"Importe", "Importe"}})},
        {"UDADEXT", "UNIDADES EXTERNAS:",
         Con({{"CodigoArticulo", "CodigoOperacion"}, {"CodigoProveedor", "CodigoProveedor"}, {"Precio", "PrecioTrabajos"},
              {"PrecioMateriales", "PrecioMateriales"}})},
        {"UDADINT", "UNIDADES INTERNAS:",
         Con({{"CodigoArticulo", "CodigoOperacion"}, {"CodigoProceso", "CodigoProceso"}, {"Precio", "Tarifa"},
              {"Tiempo", "Tiempo"}})}};
    const bool pedidos[] = {s.Comerciales, s.Externas, s.Internas};
    QHash<qint64, QList<QVariantMap>> unidades[3];
    // A kind left out of the selection costs no statement, and its map stays empty.
    for (int k = 0; k < 3; ++k)
        if (pedidos[k] && !LeerUnidades(m_empresa, tipos[k], s, unidades[k], Error))
            return false;

    // Keys for the values of the order statement, one per selected column and in the same
    // sequence; a column added to either must be added to the other at the same place.
    static const char* const kCabecera[] = {"NumeroOrden", "Descripcion", "TipoOrden", "DescripcionAmpliada",
                                            "CodigoArticulo", "DescripcionArticulo", "CodigoCliente", "NombreCliente",
                                            "Cantidad", "PlazoEntrega", "NumeroPedido", "FechaInicio", "FechaFinal",
                                            "NumeroOferta", "Situacion", "OperarioDirectorProyecto",
                                            "NombreDirectorProyecto", "OrdenPrincipal"};
    for (const auto& f : o.rows) {
        // By now the statements have run, so cancelling saves only the assembly; Filas keeps the
        // orders already added.
        if (Cancelado && Cancelado())
            return false;
        const qint64 orden = f.value(0).toLongLong();
        QVariantMap cabecera;
        for (int i = 0; i < int(std::size(kCabecera)); ++i)
            cabecera.insert(QLatin1String(kCabecera[i]), f.value(i));
        qint64 primero = 0;
        QString suPedido;
        // The references follow the order of the items, each with a comma after it: "12/1,15/2"
        // may give "A,B,". A record with no PEDIDO row is left out, and one named twice appears
        // twice.
        for (const qint64 n : RegistrosPedido(TextoValor(f.value(10)), primero))
            if (referencias.contains(n))
                suPedido += referencias.value(n) + QLatin1Char(',');
        cabecera.insert(QStringLiteral("SuPedido"), suPedido);
        cabecera.insert(QStringLiteral("NumeroPrimerRegistro"), primero);
        Filas.Cabeceras << cabecera;

        int linea = 0;
        // Adds a line row and advances the counter. The three key columns are set after the unit's
        // values, so they win over any of the same name; called without values it makes a blank
        // row.
        const auto fila = [&](const QVariantMap& Valores = {}) {
            QVariantMap m = Valores;
            m.insert(QStringLiteral("NumeroOrden"), orden);
            m.insert(QStringLiteral("Linea"), linea++);
            m.insert(QStringLiteral("LineaMemo"), 0);
            Filas.Lineas << m;
        };
        const auto titulo = [&](const char* Texto) { fila({{QStringLiteral("Descripcion"), QLatin1String(Texto)}}); };
        // With commercial units selected, an order with two of them gets its heading at 1, a blank
        // at 2 and the units at 3 and 4; the external kind follows with a blank at 5, its heading
        // at 6, a blank at 7 and units from 8. Without the commercial kind the first row is a
        // blank at 0. The heading appears even when the order has no unit of that kind.
        for (int k = 0; k < 3; ++k) {
            if (!pedidos[k])
                continue;
            // The commercial units open the order's lines at 1; each later kind after a blank.
            if (k == 0)
                linea = 1;
            else
                fila();
            titulo(tipos[k].Titulo);
            fila();
            // The unit is taken by value because the bar text is added to it; an order without
            // units yields an empty list and no rows.
            for (QVariantMap u : unidades[k].value(orden)) {
                // Only internal units carry this text: order 1200 with unit "A1" gives
                // "*1200/A1*".
                if (k == 2)
                    u.insert(QStringLiteral("NumeroOrdenUnidadBar"), QStringLiteral("*%1/%2*").arg(orden).arg(
                                                                          TextoValor(u.value(QStringLiteral("Unidad"))).trimmed()));
                fila(u);
            }
        }
    }
    return true;
}
