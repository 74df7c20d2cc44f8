// The valuation and the listing of work orders over many rows, each against the bare grouped
// selects of the same rows in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL:
//   - the valuation of an order of 100 commercial, 100 external and 500 internal units (one in
//     ten a control unit) with their material parts, receipts at a rate and work parts, and 50
//     dependent orders of 5 units of each kind, against the bare grouped selects of the same
//     units, parts and receipts;
//   - the listing rows of 500 orders of 20 units (5 commercial, 5 external, 10 internal) with
//     their customers' references, against the bare selects of the orders, references and units.
// Both answers are checked (the valuation's totals, the listing's header and line counts) and
// the statements counted: the same few whatever the number of units and orders.
#include "BenchSesion.h"
#include "FacturacionBench.h"
#include "UnidadesOrdenBench.h"

#include "core/data/module/DatosIniciales.h"
#include "production/workorders/ListadoOrdenesTrabajo.h"
#include "production/workorders/ParametrosFabricacion.h"
#include "production/workorders/TMDFabricacion.h"
#include "production/workorders/ValoracionOT.h"

namespace
{
// Sizes of the valued order, its dependents and the units of each kind per dependent. Medir takes
// the totals from these but writes the amounts per unit and per dependent order as literals, so a
// change to kPorKind or to an amount in Cargar needs its formulas changed too. Keep kInt a
// multiple of 10 for the control unit count.
constexpr int kCom = 100, kExt = 100, kInt = 500, kDependientes = 50, kPorKind = 5;
// The listed orders run from 1000 to 1499, clear of the valued order 1 and its dependents 2 to 51,
// so the listing's range does not pick those up.
constexpr int kListadas = 500, kPrimeraListada = 1000;
constexpr int kRondas = 7;

// Gathers the rows of each table before anything is inserted. The three counters run on across
// orders, which keeps part, material and receipt numbers distinct over the whole load.
struct TCarga
{
    TFilasLista ordenes, com, ext, in, partes, materiales, lineas, entradas, pedidos;
    int parte = 0, material = 0, registro = 0;
    void Parte(int orden, const QString& unidad, double importe)
    {
        // Operator and day come from the running number because the hour is fixed at 08:00: part 0
        // is operator 1 on 1 January, and part 1149, the last one of this load, is operator 150 on
        // 2 January. No two parts share operator and day.
        const int k = parte++;
        partes << QVariantList{k % 1000 + 1, QDateTime(QDate(2026, 1, 1).addDays(k / 1000), QTime(0, 0)),
                               QDateTime(QDate(1899, 12, 30), QTime(8, 0)), orden, unidad, importe};
    }
    // An empty unit is accepted and stands for material charged to the order without a unit.
    void Material(int orden, const QString& unidad, double importe)
    {
        materiales << QVariantList{++material, orden, unidad, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), importe};
    }
    // A receipt of the external unit at rate 1.5.
    void Recepcion(int orden, const QString& unidad, double importe)
    {
        // Each receipt is a header with the rate and a single line. The line refers to its unit
        // through the text UE:order/unit, the form that the bare selects search with LIKE.
        ++registro;
        entradas << QVariantList{registro, QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 1.5};
        lineas << QVariantList{registro, 1, QStringLiteral("UE:%1/%2").arg(orden).arg(unidad), importe};
    }
};

// Builds three groups of orders: the valued one, its dependents and the listed ones. The amounts
// are fixed per unit so that Medir can state the totals as plain products.
void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAFABR", "ORDENF", "UDADCOM", "UDADEXT", "UDADINT", "PARTEF", "PARTMATF", "LENTRADA",
                           "ENTRADA", "ARTICULO", "CLIENTE", "OPERARIO", "PEDIDO"});
    CrearRegistroInicialSiVacio(c, "PARAFABR", ValoresParametrosFabricacionPorDefecto());
    TCarga d;
    d.ordenes << QVariantList{1, 0, QStringLiteral("Orden valorada"), QString()};
    // Order 1: commercial 10 planned / 8 real each, external 20 / 15 (10 at 1.5), internal
    // 10 / 8 each non-control unit; 30 of material parts without a unit.
    for (int u = 1; u <= kCom; ++u) {
        d.com << QVariantList{1, bench::UnidadOrden(u), 10.0};
        d.Material(1, bench::UnidadOrden(u), 8);
    }
    // This part adds 30 to the real cost without any plan against it, and one row of its own to
    // the valuation.
    d.Material(1, QString(), 30);
    for (int u = 1; u <= kExt; ++u) {
        // Planned (5 + 5) * 2 = 20. The receipt of 10 at rate 1.5 gives a real cost of 15.
        d.ext << QVariantList{1, bench::UnidadOrden(u), 5.0, 5.0, 2.0};
        d.Recepcion(1, bench::UnidadOrden(u), 10);
    }
    for (int u = 1; u <= kInt; ++u) {
        // One internal unit in ten is a control unit. It carries the same time and rate as the
        // rest, but the expected totals leave it out, so a valuation that counted it would come
        // out 10 too high for each.
        const bool control = bench::UnidadControl(u);
        d.in << QVariantList{1, bench::UnidadOrden(u), control ? QStringLiteral("Control") : QStringLiteral("Interna"),
                             1.0, 10.0};
        // Two parts of 4 make the real cost of 8 per unit, and 900 parts for the 450 units that
        // are not control units.
        if (!control)
            for (int p = 0; p < 2; ++p)
                d.Parte(1, bench::UnidadOrden(u), 4);
    }
    // Dependent orders: planned 50 + 100 + 50, real 40 + 10 (receipts as they stand) + 20.
    for (int o = 2; o <= kDependientes + 1; ++o) {
        // The second value is the principal order, 1, which makes this order a dependent of the
        // valued one; the other orders carry 0.
        d.ordenes << QVariantList{o, 1, QStringLiteral("Dependiente %1").arg(o), QString()};
        for (int u = 1; u <= kPorKind; ++u) {
            const QString unidad = bench::UnidadOrden(u);
            d.com << QVariantList{o, unidad, 10.0};
            d.Material(o, unidad, 8);
            d.ext << QVariantList{o, unidad, 5.0, 5.0, 2.0};
            // One receipt of 50 for the whole dependent order, on its first unit. It counts as 50
            // and not as 75, since the expected total does not apply the rate here: 40 of
            // material, 50 received and 20 of work make the 110 used in Medir.
            if (u == 1)
                d.Recepcion(o, unidad, 50);
            d.in << QVariantList{o, unidad, QStringLiteral("Interna"), 1.0, 10.0};
            d.Parte(o, unidad, 4);
        }
    }
    // The listed orders: 20 units each, a customer's order each.
    for (int o = kPrimeraListada; o < kPrimeraListada + kListadas; ++o) {
        // The order's reference is a text such as "1000/1,", whose number before the slash is the
        // customer's order loaded on the next line. That one holds REF-1000, the text the listing
        // has to find.
        d.ordenes << QVariantList{o, 0, QStringLiteral("Listada %1").arg(o), QStringLiteral("%1/1,").arg(o)};
        d.pedidos << QVariantList{o, QStringLiteral("REF-%1").arg(o)};
        for (int u = 1; u <= 20; ++u) {
            const QString unidad = bench::UnidadOrden(u);
            if (u <= 5)
                d.com << QVariantList{o, unidad, 1.0};
            else if (u <= 10)
                d.ext << QVariantList{o, unidad, 1.0, 0.0, 1.0};
            else
                d.in << QVariantList{o, unidad, QStringLiteral("Interna"), 1.0, 1.0};
        }
    }
    QString error;
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    // Columns are matched to values by position, so each column list below must follow the order
    // in which the rows were built above.
    const auto insertar = [&](const char* tabla, const QList<TColumnaLista>& columnas, const TFilasLista& filas) {
        BenchCheck(InsertarLista(c, tabla, columnas, filas, &error), qPrintable(QLatin1String(tabla) + ": " + error));
    };
    insertar("ordenf",
             {{"NumeroOrden", "integer"}, {"OrdenPrincipal", "integer"}, {"Descripcion", "text"}, {"NumeroPedido", "text"}},
             d.ordenes);
    insertar("udadcom", {{"NumeroOrden", "integer"}, {"Unidad", "text"}, {"Importe", "float8"}}, d.com);
    insertar("udadext",
             {{"NumeroOrden", "integer"},
              {"Unidad", "text"},
              {"PrecioTrabajos", "float8"},
              {"PrecioMateriales", "float8"},
              {"Cantidad", "float8"}},
             d.ext);
    insertar("udadint",
             {{"NumeroOrden", "integer"}, {"Unidad", "text"}, {"TipoOperacion", "text"}, {"Tiempo", "float8"},
              {"Tarifa", "float8"}},
             d.in);
    insertar("partef",
             {{"CodigoOperario", "integer"}, {"Fecha", "timestamp"}, {"Hora", "timestamp"}, {"NumeroOrden", "integer"},
              {"Unidad", "text"}, {"Importe", "float8"}},
             d.partes);
    insertar("partmatf",
             {{"NumeroParte", "integer"}, {"NumeroOrden", "integer"}, {"Unidad", "text"}, {"Fecha", "timestamp"},
              {"Importe", "float8"}},
             d.materiales);
    insertar("entrada", {{"NumeroRegistro", "integer"}, {"Fecha", "timestamp"}, {"Cambio", "float8"}}, d.entradas);
    insertar("lentrada",
             {{"NumeroRegistro", "integer"}, {"Linea", "integer"}, {"Destino", "text"}, {"Importe", "float8"}}, d.lineas);
    insertar("pedido", {{"NumeroRegistro", "integer"}, {"SuPedido", "text"}}, d.pedidos);
    BenchCheck(c.Commit(), "confirmación de carga");
    c.ExecuteNative("ANALYZE");
}

// The bare grouped selects of the valuation's units, parts and receipts; the rows they read.
int ValoracionDesnuda(TSqlConnection& c)
{
    // Adds up the rows of each select. With the loaded data these are 1,751: 1,351 for order 1,
    // 250 grouped sums for the dependents and 150 receipt groups from the last select.
    int filas = 0;
    const auto leer = [&](const QString& sql, const QVariantList& v) {
        const TSqlResult r = c.Execute(sql, v);
        BenchCheck(r.ok, qPrintable(r.error));
        filas += int(r.rows.size());
    };
    leer("SELECT Unidad, Descripcion, Importe FROM UDADCOM WHERE NumeroOrden = ?", {1});
    // The material without a unit forms a group of its own, so this returns 101 rows for 100
    // units.
    leer("SELECT Unidad, SUM(Importe) FROM PARTMATF WHERE NumeroOrden = ? GROUP BY Unidad", {1});
    leer("SELECT Unidad, Descripcion, (PrecioTrabajos + PrecioMateriales) * Cantidad FROM UDADEXT WHERE NumeroOrden = ?",
         {1});
    // The slash ends the order number, so UE:1/% does not match order 10, whose lines begin with
    // UE:10/.
    leer("SELECT L.Destino, SUM(L.Importe * E.Cambio) FROM LENTRADA L JOIN ENTRADA E ON L.NumeroRegistro = "
         "E.NumeroRegistro WHERE L.Destino LIKE 'UE:1/%' GROUP BY L.Destino",
         {});
    leer("SELECT Unidad, Descripcion, TipoOperacion, Tiempo * Tarifa FROM UDADINT WHERE NumeroOrden = ?", {1});
    leer("SELECT Unidad, SUM(Importe) FROM PARTEF WHERE NumeroOrden = ? GROUP BY Unidad", {1});
    QVariantList hijas;
    for (int o = 2; o <= kDependientes + 1; ++o)
        hijas << o;
    // The dependents' numbers become one bound list, so each table is read once for the 50 orders
    // and not once per order. Condicion completes the WHERE and Valores supplies its parameters.
    const TListaLigada l = ListaLigada(c, hijas, QStringLiteral("integer"));
    // Each pair is a table and the amount to add up in it. The result is one sum per dependent
    // order, without detail by unit.
    for (const auto& [t, valor] : {std::pair{"UDADCOM", "Importe"}, std::pair{"UDADINT", "Tiempo * Tarifa"},
                                   std::pair{"UDADEXT", "(PrecioTrabajos + PrecioMateriales) * Cantidad"},
                                   std::pair{"PARTMATF", "Importe"}, std::pair{"PARTEF", "Importe"}})
        leer(QStringLiteral("SELECT NumeroOrden, SUM(%1) FROM %2 WHERE NumeroOrden").arg(QLatin1String(valor), QLatin1String(t)) +
                 l.Condicion + " GROUP BY NumeroOrden",
             l.Valores);
    // Reads the receipts without applying the rate, as the dependents need them. The pattern has
    // no order number, so the 100 lines of order 1 come back along with the 50 of the dependents.
    leer("SELECT L.Destino, SUM(L.Importe) FROM LENTRADA L JOIN ENTRADA E ON L.NumeroRegistro = E.NumeroRegistro "
         "WHERE L.Destino LIKE 'UE:%' GROUP BY L.Destino",
         {});
    return filas;
}

int ListadoDesnudo(TSqlConnection& c)
{
    int filas = 0;
    // Both ends are included, hence the -1: 1000 to 1499 is 500 orders.
    const QVariantList rango{kPrimeraListada, kPrimeraListada + kListadas - 1};
    for (const char* sql :
         {"SELECT * FROM ORDENF WHERE NumeroOrden >= ? AND NumeroOrden <= ? ORDER BY NumeroOrden",
          "SELECT NumeroRegistro, SuPedido FROM PEDIDO WHERE NumeroRegistro >= ? AND NumeroRegistro <= ?",
          "SELECT * FROM UDADCOM WHERE NumeroOrden >= ? AND NumeroOrden <= ? ORDER BY NumeroOrden, Unidad",
          "SELECT * FROM UDADEXT WHERE NumeroOrden >= ? AND NumeroOrden <= ? ORDER BY NumeroOrden, Unidad",
          "SELECT * FROM UDADINT WHERE NumeroOrden >= ? AND NumeroOrden <= ? ORDER BY NumeroOrden, Unidad"}) {
        // The five selects bind the same two values. They return 500 orders, 500 references and
        // 2,500, 2,500 and 5,000 units, 11,000 rows in total.
        const TSqlResult r = c.Execute(QString::fromLatin1(sql), rango);
        BenchCheck(r.ok, qPrintable(r.error));
        filas += int(r.rows.size());
    }
    return filas;
}

// Measures the valuation and then the listing on one loaded database. In each round the program's
// side runs first and the bare selects follow, so both meet similar conditions.
void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "valotbench", 0);
    Cargar(c);
    TMDFabricacion fabricacion(&db);

    // ---- The valuation ----
    TRondas camino, desnudo;
    QList<TFilaValoracionOT> filas;
    qint64 sentencias = 0;
    int leidas = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        // The difference is read before the bare selects run, so their statements are not counted.
        const qint64 antes = c.StatementCount();
        // The valuation object is built inside the clock, so its construction is part of the
        // measured time, and filas keeps the answer of the last round.
        camino.Anotar(Milisegundos([&] { filas = TValoracionOT(fabricacion).Filas(1, {}); }));
        sentencias = c.StatementCount() - antes;
        desnudo.Anotar(Milisegundos([&] { leidas = ValoracionDesnuda(c); }));
    }
    // 450 units, since the 50 control units carry no cost in the totals.
    const int nInt = kInt - kInt / 10;
    // 1,000 commercial, 2,000 external, 4,500 internal and 50 * 200 from the dependents: 17,500.
    const double prevista = kCom * 10 + kExt * 20 + nInt * 10 + kDependientes * 200;
    // 800 of material, 30 without a unit, 1,500 of receipts, 3,600 of work and 50 * 110 from the
    // dependents: 11,430.
    const double real = kCom * 8 + 30 + kExt * 15 + nInt * 8 + kDependientes * 110;
    // The emptiness test comes first because last() must not be called on an empty list. The label
    // confirms that the last row is the order's total, which the next two checks read.
    BenchCheck(!filas.isEmpty() && filas.last().Descripcion == "Total de la ORDEN", "fila del total");
    // Compared with a tolerance because the amounts are sums of floating-point values.
    BenchCheck(std::abs(filas.last().Prevista - prevista) < 1e-6, qPrintable(QString("prevista %1").arg(filas.last().Prevista)));
    BenchCheck(std::abs(filas.last().Real - real) < 1e-6, qPrintable(QString("real %1").arg(filas.last().Real)));
    // Headings, units, unlinked parts, totals and blanks, the dependents and the total.
    BenchCheckCount(filas.size(), 4 * 3 + kCom + 1 + kExt + kInt + kDependientes + 1, "filas de la valoración");
    std::printf("%s: valoración de %d unidades y %d órdenes dependientes: %.1f ms; selects agrupados desnudos %.1f ms "
                "(%d filas); x%.2f (mediana x%.2f); %lld sentencias\n",
                motor, kCom + kExt + kInt, kDependientes, camino.Mejor(), desnudo.Mejor(), leidas,
                camino.Mejor() / desnudo.Mejor(), MedianaProporcion(camino, desnudo), sentencias);

    // ---- The listing ----
    TRondas caminoL, desnudoL;
    // The same object is passed to Leer in each round. The header count after the loop also shows
    // that a reading replaces the earlier rows, since seven rounds of appending would leave 3,500.
    TFilasDocumentoOF listadas;
    TSeleccionListadoOT s;
    s.DesdeOrden = kPrimeraListada;
    s.HastaOrden = kPrimeraListada + kListadas - 1;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const qint64 antes = c.StatementCount();
        caminoL.Anotar(Milisegundos([&] {
            QString error;
            BenchCheck(TListadoOrdenesTrabajo(c).Leer(s, listadas, error), qPrintable(error));
        }));
        sentencias = c.StatementCount() - antes;
        desnudoL.Anotar(Milisegundos([&] { leidas = ListadoDesnudo(c); }));
    }
    // One header per order, whatever the number of its units.
    BenchCheckCount(listadas.Cabeceras.size(), kListadas, "cabeceras del listado");
    // Per order: 2 + 5 commercial, 3 + 5 external, 3 + 10 internal lines.
    BenchCheckCount(listadas.Lineas.size(), kListadas * 28, "líneas del listado");
    // Expects the lowest order number first. The comma after the reference belongs to the
    // listing's text, as in "REF-1000,".
    BenchCheck(listadas.Cabeceras[0].value("SuPedido").toString() == QStringLiteral("REF-%1,").arg(kPrimeraListada),
               "referencia del cliente");
    std::printf("%s: listado de %d órdenes de 20 unidades: %.1f ms; selects desnudos %.1f ms (%d filas); x%.2f "
                "(mediana x%.2f); %lld sentencias\n",
                motor, kListadas, caminoL.Mejor(), desnudoL.Mejor(), leidas, caminoL.Mejor() / desnudoL.Mejor(),
                MedianaProporcion(caminoL, desnudoL), sentencias);
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Must outlive the loop, because its destructor deletes the directory given to bench::Motores.
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor);
    return 0;
}
