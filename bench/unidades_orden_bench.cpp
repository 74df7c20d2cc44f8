// The units grid of the work-order window over an order of 500 units with the progress toggle
// down: the rows as the grid reads them and, for the same units, the names beside their codes and
// their grades (TServicioOrdenesTrabajo::CifrasUnidades), against the bare select of the units and
// the bare grouped selects of their parts and purchase lines, in the same run, on SQLite and,
// when TARVELO_TEST_PG_HOST is set, PostgreSQL:
//   - 500 internal units (one in ten a control unit) with three work parts each;
//   - 500 commercial units, three in four with a purchase line (pending or not), half of those
//     with material parts.
// Checked: every unit's grade against the rules the fixture was built by, every unit's names,
// and the statements: the same for the 500-unit order as for an order of five.
#include "BenchSesion.h"
#include "FacturacionBench.h"
#include "UnidadesOrdenBench.h"

#include "core/data/module/DatosIniciales.h"
#include "production/workorders/ParametrosFabricacion.h"
#include "production/workorders/ServicioOrdenesTrabajo.h"

namespace
{
// Units of order 1. The checks below derive their counts by integer division by 10, 4 and 2, so
// keep this a multiple of 20 to have them match the loaded rows.
constexpr int kUnidades = 500;
// Units of order 2, which serves to compare statement counts. Five units already cover the four
// commercial cases: units 1, 2 and 3 give grades 1, 2 and 3, and unit 4 gives 0.
constexpr int kPequena = 5;
constexpr int kRondas = 9;

// Shared by the load and the final check, so both use the same supplier name.
QString Proveedor(int p)
{
    return QStringLiteral("Proveedor %1").arg(p);
}

// Loads two orders with the same rules, order 1 with 500 units and order 2 with 5. The rows are
// first gathered in lists and then inserted in one transaction. Codes, purchases and consumption
// follow from the unit number u by remainders, which lets Medir work out the expected answer again
// without reading the tables.
void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAFABR", "ORDENF", "UDADINT", "UDADCOM", "PARTEF", "PARTMATF",
                           "LPEDIDOC", "ARTICULO", "PROVEEDR", "CODIGOOP", "PROCESO", "OPERARIO"});
    CrearRegistroInicialSiVacio(c, "PARAFABR", ValoresParametrosFabricacionPorDefecto());
    TFilasLista ordenes{{1}, {2}}, internas, comerciales, partes, materiales, compras, proveedores,
        operarios;
    // Twenty suppliers and twenty operators match the code 1 + u % 20 used below, which stays
    // within 1 to 20: unit 19 gets 20 and unit 20 gets 1.
    for (int p = 1; p <= 20; ++p) {
        proveedores << QVariantList{p, Proveedor(p)};
        operarios << QVariantList{p, QStringLiteral("Operario %1").arg(p)};
    }
    for (int orden : {1, 2})
        for (int u = 1; u <= (orden == 1 ? kUnidades : kPequena); ++u) {
            // For unit 7 this gives operation OP2, process P1 and operator 8. The checks in Medir
            // repeat these remainders, so a change here has to be made there too.
            internas << QVariantList{orden,
                                     bench::UnidadOrden(u),
                                     bench::UnidadControl(u) ? QStringLiteral("Control")
                                                             : QStringLiteral("Interna"),
                                     QStringLiteral("OP%1").arg(u % 5),
                                     QStringLiteral("P%1").arg(u % 3),
                                     1 + u % 20};
            comerciales << QVariantList{orden, bench::UnidadOrden(u), 2.0, 1 + u % 20};
            // Control units get no work parts, so the bare grouped select returns 450 units and
            // not 500. For the others, operator, date and time together are distinct: the three
            // parts have different operators, the unit number sets hour and minute, and the order
            // sets the second. Unit 125 of order 1 gives 14 March at 02:05:01.
            if (!bench::UnidadControl(u))
                for (int p = 0; p < 3; ++p)
                    partes << QVariantList{
                        1 + p,
                        QDateTime(QDate(2026, 3, 1 + u % 28), QTime(0, 0)),
                        QDateTime(QDate(1899, 12, 30), QTime(u / 60 % 24, u % 60, orden)),
                        orden,
                        bench::UnidadOrden(u),
                        bench::GradoParte(u, p)};
            // Commercial grades: none ("0"), a pending purchase ("1"), a pending purchase with
            // something consumed ("2"), a purchase received and all consumed ("3").
            const QString destino =
                QStringLiteral("UC:%1/%2").arg(orden).arg(bench::UnidadOrden(u));
            // Three units in four get a purchase line, and the last of each four has it received.
            // The purchase number joins order and unit, 10007 for unit 7 of order 1 and 20005 for
            // unit 5 of order 2, so the two orders do not collide while units stay below 10,000.
            if (u % 4 != 0)
                compras << QVariantList{orden * 10000 + u, 1, destino,
                                        u % 4 == 3 ? QStringLiteral("Recibido")
                                                   : QStringLiteral("Pendiente")};
            // The consumed quantity is 1 when u % 4 is 2 and 2 when it is 3. Against the planned
            // quantity of 2.0 loaded above, that is half consumed and fully consumed.
            if (u % 4 >= 2)
                materiales << QVariantList{orden * 10000 + u, orden, bench::UnidadOrden(u),
                                           double(u % 4 - 1)};
        }
    QString error;
    // One transaction spans the whole load, so the inserts do not pay for a commit each.
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    BenchCheck(InsertarLista(c, "ordenf", {{"NumeroOrden", "integer"}}, ordenes, &error),
               qPrintable(QStringLiteral("carga: ") + error));
    BenchCheck(InsertarLista(c, "proveedr", {{"Codigo", "integer"}, {"Nombre", "text"}},
                             proveedores, &error),
               qPrintable(QStringLiteral("carga: ") + error));
    BenchCheck(InsertarLista(c, "operario", {{"Codigo", "integer"}, {"Nombre", "text"}}, operarios,
                             &error),
               qPrintable(QStringLiteral("carga: ") + error));
    BenchCheck(InsertarLista(c, "udadint",
                             {{"NumeroOrden", "integer"},
                              {"Unidad", "text"},
                              {"TipoOperacion", "text"},
                              {"CodigoOperacion", "text"},
                              {"CodigoProceso", "text"},
                              {"CodigoOperario", "integer"}},
                             internas, &error),
               qPrintable(QStringLiteral("carga: ") + error));
    BenchCheck(InsertarLista(c, "udadcom",
                             {{"NumeroOrden", "integer"},
                              {"Unidad", "text"},
                              {"Cantidad", "float8"},
                              {"CodigoProveedor", "integer"}},
                             comerciales, &error),
               qPrintable(QStringLiteral("carga: ") + error));
    BenchCheck(InsertarLista(c, "partef",
                             {{"CodigoOperario", "integer"},
                              {"Fecha", "timestamp"},
                              {"Hora", "timestamp"},
                              {"NumeroOrden", "integer"},
                              {"Unidad", "text"},
                              {"GradoAvance", "text"}},
                             partes, &error),
               qPrintable(QStringLiteral("carga: ") + error));
    BenchCheck(InsertarLista(c, "partmatf",
                             {{"NumeroParte", "integer"},
                              {"NumeroOrden", "integer"},
                              {"Unidad", "text"},
                              {"Cantidad", "float8"}},
                             materiales, &error),
               qPrintable(QStringLiteral("carga: ") + error));
    BenchCheck(InsertarLista(c, "lpedidoc",
                             {{"NumeroPedido", "integer"},
                              {"Linea", "integer"},
                              {"Destino", "text"},
                              {"Estado", "text"}},
                             compras, &error),
               qPrintable(QStringLiteral("carga: ") + error));
    // Five operations and three processes, the exact ranges of u % 5 and u % 3, so each code
    // written in the internal units finds its description.
    for (int o = 0; o < 5; ++o)
        c.Execute("INSERT INTO CODIGOOP (Codigo, Descripcion) VALUES (?, ?)",
                  {QStringLiteral("OP%1").arg(o), QStringLiteral("Operación %1").arg(o)});
    for (int p = 0; p < 3; ++p)
        c.Execute("INSERT INTO PROCESO (Codigo, Descripcion) VALUES (?, ?)",
                  {QStringLiteral("P%1").arg(p), QStringLiteral("Proceso %1").arg(p)});
    BenchCheck(c.Commit(), "confirmación de carga");
    // Refreshes the planner's statistics after the bulk load, so that both sides of the comparison
    // run with plans suited to the loaded sizes.
    c.ExecuteNative("ANALYZE");
}

// The expected grade is the remainder that chose the purchase and the material in Cargar. Unit 6
// gives "2": a pending purchase with 1 of its 2 units consumed.
QString GradoComercial(int u)
{
    return QString::number(u % 4);
}

// Timings of the two sides, noted in the same rounds, and the statement counts for the large and
// the small order. The counts are overwritten in each round, so the last one remains.
struct TMedida {
    TRondas Camino, Base;
    qint64 Sentencias = 0, SentenciasPequena = 0;
};

// Road: the grid's rows and the window's figures; base: the same rows and the grouped selects.
TMedida Medir(TSqlConnection& c, TServicioOrdenesTrabajo& servicio, TTipoUnidad Tipo,
              const std::function<void()>& Agrupados, QHash<QString, TCifrasUnidad>& Cifras)
{
    // The service names the table, so one text serves both kinds of unit, and both sides read the
    // grid's rows with the same select.
    const QString filas = "SELECT * FROM " + TServicioOrdenesTrabajo::TablaUnidad(Tipo) +
                          " WHERE NumeroOrden = ? ORDER BY NumeroOrden, Unidad";
    // Used inside both clocks. The row count is checked on each reading, so a short load cannot
    // pass for a fast result.
    const auto leerFilas = [&](int orden) {
        const TSqlResult r = c.Execute(filas, {orden});
        BenchCheck(r.ok, qPrintable(r.error));
        BenchCheckCount(r.rows.size(), orden == 1 ? kUnidades : kPequena, "filas de la rejilla");
    };
    TMedida m;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        // Counting starts before the grid's own select, so the figure covers that select and
        // whatever the service runs.
        qint64 antes = c.StatementCount();
        m.Camino.Anotar(Milisegundos([&] {
            leerFilas(1);
            Cifras = servicio.CifrasUnidades(Tipo, 1, true);
        }));
        // Taken before the base side starts, which keeps its statements out of the count.
        m.Sentencias = c.StatementCount() - antes;
        m.Base.Anotar(Milisegundos([&] {
            leerFilas(1);
            Agrupados();
        }));
        // The small order is not timed and its grid rows are not read. The 1 added below stands
        // for that select: if the service ran 4 statements, the large order would count 5 and the
        // small one 4 + 1 = 5.
        antes = c.StatementCount();
        servicio.CifrasUnidades(Tipo, 2, true);
        m.SentenciasPequena = c.StatementCount() - antes + 1;
    }
    // The figures are keyed by unit, so 500 entries mean that no unit of order 1 is missing and
    // that none of order 2 has slipped in.
    BenchCheckCount(Cifras.size(), kUnidades, "unidades con cifras");
    // Equality shows that the number of statements does not grow with the units; one query per
    // unit would give 500 against 5 and fail here.
    BenchCheckCount(m.Sentencias, m.SentenciasPequena,
                    "sentencias: las mismas para 500 unidades que para 5");
    return m;
}

// Prints two ratios: one between the best times of each side, and the median figure that
// MedianaProporcion draws from the rounds of both.
void Informar(const char* motor, const char* que, const TMedida& m)
{
    std::printf("%s: %s, %d unidades con grados: %.2f ms; filas y selects agrupados desnudos %.2f "
                "ms; x%.2f "
                "(mediana x%.2f); %lld sentencias\n",
                motor, que, kUnidades, m.Camino.Mejor(), m.Base.Mejor(),
                m.Camino.Mejor() / m.Base.Mejor(), MedianaProporcion(m.Camino, m.Base),
                m.Sentencias);
}

// Prepares one engine's database, measures the internal and then the commercial units, and removes
// the database. Both measurements write to the same cifras and grupos, so the checks of the first
// must finish before the second begins.
void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "udsbench", 0);
    Cargar(c);
    TServicioOrdenesTrabajo servicio(&db);

    QHash<QString, TCifrasUnidad> cifras;
    int grupos = 0;
    // The bare side asks for the highest grade of each unit with parts. Its lambda leaves the
    // number of groups in grupos, which is checked once the rounds are over.
    const TMedida internas = Medir(
        c, servicio, TTipoUnidad::INT,
        [&] {
            const TSqlResult r = c.Execute("SELECT Unidad, MAX(GradoAvance) FROM PARTEF WHERE "
                                           "NumeroOrden = ? GROUP BY Unidad ORDER BY Unidad",
                                           {1});
            BenchCheck(r.ok, qPrintable(r.error));
            grupos = int(r.rows.size());
        },
        cifras);
    // 500 less the 50 control units, which have no parts: 450 groups.
    BenchCheckCount(grupos, kUnidades - kUnidades / 10, "unidades con partes del select desnudo");
    // Control units are checked as well; their expected grade comes from the same helper as that
    // of the others.
    for (int u = 1; u <= kUnidades; ++u) {
        const TCifrasUnidad k = cifras.value(bench::UnidadOrden(u));
        BenchCheck(k.GradoAvance == bench::GradoInternaEsperado(u, kUnidades),
                   qPrintable("grado de la interna " + bench::UnidadOrden(u)));
        // Unit 10 has to show Operación 0, Proceso 1 and Operario 11, the descriptions of the
        // codes that Cargar gave it.
        BenchCheck(k.DescripcionOperacion == QStringLiteral("Operación %1").arg(u % 5) &&
                       k.DescripcionProceso == QStringLiteral("Proceso %1").arg(u % 3) &&
                       k.NombreOperario == QStringLiteral("Operario %1").arg(1 + u % 20),
                   qPrintable("nombres de la interna " + bench::UnidadOrden(u)));
    }
    Informar(motor, "internas", internas);

    // The pattern UC:1/% restricts the purchase lines to order 1, since the slash follows the
    // order number. The sum over materials is restricted by the order column.
    const TMedida comerciales = Medir(
        c, servicio, TTipoUnidad::COM,
        [&] {
            const TSqlResult l = c.Execute(
                "SELECT Destino, Estado, MAX(NumeroPedido) FROM LPEDIDOC WHERE Destino LIKE ? "
                "GROUP BY Destino, Estado",
                {QStringLiteral("UC:1/%")});
            const TSqlResult p = c.Execute(
                "SELECT Unidad, SUM(Cantidad) FROM PARTMATF WHERE NumeroOrden = ? GROUP BY Unidad",
                {1});
            BenchCheck(l.ok && p.ok, qPrintable(l.error + p.error));
            grupos = int(l.rows.size() + p.rows.size());
        },
        cifras);
    // Each unit has at most one purchase line and one material part, so the groups equal the rows:
    // 375 with a purchase plus 250 with material, 625 in total.
    BenchCheckCount(grupos, kUnidades * 3 / 4 + kUnidades / 2,
                    "líneas y partes agrupados del select desnudo");
    for (int u = 1; u <= kUnidades; ++u) {
        const TCifrasUnidad k = cifras.value(bench::UnidadOrden(u));
        BenchCheck(k.GradoAvance == GradoComercial(u),
                   qPrintable("grado de la comercial " + bench::UnidadOrden(u)));
        BenchCheck(k.NombreProveedor == Proveedor(1 + u % 20),
                   qPrintable("proveedor de la comercial " + bench::UnidadOrden(u)));
    }
    Informar(motor, "comerciales", comerciales);
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared outside the loop because the directory is deleted with this object and has to
    // outlast the measurements of each engine.
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor);
    return 0;
}
