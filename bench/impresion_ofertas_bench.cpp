// The printed quote's rows: 500 quotes of 20 lines (20 customers, 20 articles, each customer
// with its own codes of the articles, the first line of each quote with its own routing of two
// operations and a component, printed with the routing detail) read by the quote print, valued
// with the quote totals, against the bare statements that read the same quotes, lines and
// routing rows with the same look-ups and totals in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL (best of 5 runs each). Checked on both roads: the header
// and line counts and the sum of the quote totals.
#include "FacturacionBench.h"
#include "sales/quotes/ImpresionOferta.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"

namespace
{
using bench::Ejecutar;

// Sizes the load and every expected figure, so another value needs no other edit; the last block
// of the load may then be a short one.
int kOfertas = 500;
constexpr int kLineasOferta = 20;
constexpr int kClientes = 20;
// Each quote's first line prints its routing: an empty row and a title before each block, two
// operations, one component and a closing empty row.
constexpr int kFilasDesglose = 2 + 2 + 2 + 1 + 1;

// What one road read, in a form that lets the two be compared without comparing rows.
struct TCuentaOferta
{
    // Lineas counts printed rows, not just quote lines: a quote gives 20 lines and 8 routing rows,
    // 28 in all.
    qint64 Cabeceras = 0, Lineas = 0;
    double Total = 0;
};
// Index 0 is the program's road and 1 the bare one. Each run overwrites its entry whole, so after
// the timing they hold the last run on the current engine.
TCuentaOferta g_ofertas[2];

// Loads values chosen so that the total can be worked out by hand, and fills the look-up tables
// that the counts depend on.
void PrepararOfertas(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "PARAOCLI", "PARAALMA", "MONEDA", "CLIENTE", "AGENTE", "FPAGO",
                           "TRANSPRT", "RESPCTA", "RESPDOC", "OPERARIO", "ARTICULO", "CLIEARTI", "GACLIART",
                           "DESARTIC", "GRANTAB", "TARIFA", "SERIE", "OFERTA", "LOFERTA", "RUTA", "RUTAAUX",
                           "OPERAUX", "COMPOAUX", "OPALTAUX", "MARGNAUX"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAOCLI (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (1, 'Euro', 'EUR', 1, 2)");
    BenchCheck(c.BeginTransaction(), "carga");
    for (int k = 1; k <= kClientes; ++k)
        Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CopiasOferta) VALUES (?, ?, 1)", {k, QString("Cliente %1").arg(k)});
    for (int a = 1; a <= kLineasOferta; ++a) {
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)",
                 {QString("A%1").arg(a), QString("Articulo %1").arg(a)});
        // One row per customer and article, 400 in all. A second row for a pair would double the
        // lines in the bare join and break its count.
        for (int k = 1; k <= kClientes; ++k)
            Ejecutar(c, "INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (?, ?, ?)",
                     {k, QString("A%1").arg(a), QString("C%1-A%2").arg(k).arg(a)});
    }
    // Fifty quotes per round make statements of 50 headers, 1,000 lines, 50 routings, 100
    // operations and 50 components.
    constexpr int kBloque = 50;
    for (int desde = 1; desde <= kOfertas; desde += kBloque) {
        QStringList q, l, r, o, m;
        for (int n = desde; n < desde + kBloque && n <= kOfertas; ++n) {
            // Agent and account manager are written as 0 and not left null: the range conditions
            // of the bare select drop a row whose column is null. The customer runs from 1 to 20:
            // quote 19 goes to customer 20 and quote 20 to customer 1.
            q << QStringLiteral("(%1, '2026-03-10 00:00:00', %2, 0, 0, 1, 1, 'Oferta %1', 'Ofertada')")
                     .arg(n)
                     .arg(1 + n % kClientes);
            // The customer must follow the same formula as the header. Each line is 2 x 5 = 10
            // plus 21% tax, 12.10, so a quote of 20 lines comes to 242.
            for (int i = 1; i <= kLineasOferta; ++i)
                l << QStringLiteral("(%1, %2, %3, 'A%2', 'Articulo %2', 2, 5, 10, 21, 0, 'Ofertada', '')")
                         .arg(n)
                         .arg(i)
                         .arg(1 + n % kClientes);
            r << QStringLiteral("('%1/1', 'A1', '', 10)").arg(n);
            for (int op = 10; op <= 20; op += 10)
                o << QStringLiteral("('%1/1', 'A1', '', %2, 'Operacion %2', 'Interna', 0, 0.5, 'Horas', 10, 0)")
                         .arg(n)
                         .arg(op);
            // With this component a quote has 4 routing rows (one routing, two operations, one
            // component), the figure the bare road checks.
            m << QStringLiteral("('%1/1', 'A1', '', 10, 'A2', 'Componente', 2, 1.5, 3, 'Material')").arg(n);
        }
        Ejecutar(c, "INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoAgente, "
                    "CodigoResponsableCuenta, CodigoMoneda, Cambio, Nombre, EstadoGlobal) VALUES " + q.join(','));
        Ejecutar(c, "INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, "
                    "Precio, Importe, PorcentajeIVA, PorcentajeRgo, Estado, Version) VALUES " + l.join(','));
        Ejecutar(c, "INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, CantidadLote) VALUES " + r.join(','));
        Ejecutar(c, "INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, Descripcion, "
                    "TipoOperacion, TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, Precio, PorcentajeMargen) "
                    "VALUES " + o.join(','));
        Ejecutar(c, "INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, "
                    "CodigoComponente, Descripcion, Cantidad, Precio, Importe, Tipo) VALUES " + m.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

// The dates take in the whole load, dated 10 March 2026. The two detail flags ask for the routing
// rows, without which the line count would fall short of 28 per quote.
TSeleccionListadoOferta SeleccionOfertasBench()
{
    TSeleccionListadoOferta s;
    s.DesdeFecha = QDate(2026, 1, 1);
    s.HastaFecha = QDate(2026, 12, 31);
    s.DetallarOperaciones = s.DetallarComponentes = true;
    return s;
}

// Times the program's road, best of 5. The warehouse module is built once outside the timing,
// while the print object is made anew in each run, so its construction is timed and it carries
// nothing over.
double ImpresionPrograma(TXOQDatabase& db)
{
    TMDAlmacen almacen(nullptr, &db);
    return MejorMilisegundos([&] {
        TImpresionOferta impresion(db.Conexion(), almacen);
        TFilasListadoOferta filas;
        QString error;
        const bool leido = impresion.Leer(SeleccionOfertasBench(), filas, error);
        BenchCheck(leido, qPrintable("impresión: " + error));
        TCuentaOferta& c = g_ofertas[0];
        // Sets the total back to 0, so the sum below covers this run alone.
        c = {filas.Cabeceras.size(), filas.Lineas.size(), 0};
        for (const QVariantMap& f : filas.Cabeceras)
            c.Total += f.value("TotalOferta").toDouble();
    }, 5);
}

// The same rows by hand: the quotes with their names and totals, the lines with their article
// and the customer's codes, and the routing rows of the lines.
double ImpresionDesnuda(TSqlConnection& c)
{
    return MejorMilisegundos([&] {
        // The order follows the markers in the statement: the first value goes to the totals
        // function in the select list, the other ten to the condition. The end date is the day
        // after the last one and is compared with <, so any hour of 31 December is in.
        const QVariantList rango{QString(""), 0, 999999999, 0, 999999999, 0, 9999, 0, 9999,
                                 QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))};
        const QString condicion =
            "Q.NumeroOferta >= ? AND Q.NumeroOferta <= ? AND Q.CodigoCliente >= ? AND Q.CodigoCliente <= ? AND "
            "Q.CodigoAgente >= ? AND Q.CodigoAgente <= ? AND Q.CodigoResponsableCuenta >= ? AND "
            "Q.CodigoResponsableCuenta <= ? AND Q.FechaOferta >= ? AND Q.FechaOferta < ?";
        // Left joins keep a quote whose agent, carrier or other look-up has no row, as happens
        // with most of them here. The document manager is found by a text key, the quote number
        // and a bar: '12|'.
        const TSqlResult q = c.Execute(
            "SELECT Q.*, C.Nombre, C.CopiasOferta, C.Instrucciones, AG.Nombre, F.Descripcion, M.Descripcion, "
            "M.Abreviatura, T.Nombre, R.Nombre, RC.Nombre, RD.RealizadoPor, O.Nombre, "
            "dbo.fnTelvan_CalculaTotalesOferta(Q.NumeroOferta, ?) FROM OFERTA Q "
            "LEFT JOIN CLIENTE C ON C.Codigo = Q.CodigoCliente LEFT JOIN AGENTE AG ON AG.Codigo = Q.CodigoAgente "
            "LEFT JOIN FPAGO F ON F.Codigo = Q.CodigoFPago LEFT JOIN MONEDA M ON M.Codigo = Q.CodigoMoneda "
            "LEFT JOIN TRANSPRT T ON T.Codigo = Q.CodigoTransporte LEFT JOIN TRANSPRT R ON R.Codigo = Q.CodigoReexpedidor "
            "LEFT JOIN RESPCTA RC ON RC.Codigo = Q.CodigoResponsableCuenta "
            "LEFT JOIN RESPDOC RD ON RD.NombreTabla = 'OFERTA' AND RD.ClaveTabla = CAST(Q.NumeroOferta AS VARCHAR(20)) || '|' "
            "LEFT JOIN OPERARIO O ON O.Codigo = RD.RealizadoPor WHERE " + condicion + " ORDER BY Q.NumeroOferta",
            rango);
        BenchCheck(q.ok, qPrintable("ofertas: " + q.error));
        // Has no totals function, so its values start from the second of the list. The join to the
        // header is there to apply the same condition and to give the customer for the article
        // codes.
        const TSqlResult l = c.Execute(
            "SELECT L.*, AR.CodigoAlternativo, AR.CodigoMercancia, AR.CodigoEnvase, CA.CodigoAlternativo "
            "FROM LOFERTA L JOIN OFERTA Q ON Q.NumeroOferta = L.NumeroOferta "
            "LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo "
            "LEFT JOIN CLIEARTI CA ON CA.CodigoCliente = Q.CodigoCliente AND CA.CodigoArticulo = L.CodigoArticulo WHERE " +
                condicion + " ORDER BY L.NumeroOferta, L.Linea",
            rango.mid(1));
        BenchCheck(l.ok, qPrintable("líneas: " + l.error));
        // Reads the routing tables whole, with no condition, which fits because the load put
        // nothing else in them: 500 quotes x 4 rows = 2,000.
        qint64 desglose = 0;
        for (const char* t : {"RUTAAUX", "OPERAUX", "COMPOAUX"}) {
            const TSqlResult r = c.Execute(QStringLiteral("SELECT * FROM %1 ORDER BY NumeroDocumento").arg(t));
            BenchCheck(r.ok, qPrintable("rutas: " + r.error));
            desglose += r.rows.size();
        }
        BenchCheckCount(desglose, qint64(kOfertas) * 4, "filas de las rutas");
        TCuentaOferta& cuenta = g_ofertas[1];
        // The routing rows as printed are reckoned here and not read: 10,000 lines + 500 x 8 =
        // 14,000. The titles and empty rows exist in the printout and in no table.
        cuenta = {q.rows.size(), l.rows.size() + kOfertas * kFilasDesglose, 0};
        // The select starts with Q.*, so the position of the total depends on the width of the
        // table; being last, it is found from the column count.
        const int totales = q.columns.size() - 1;
        // The function returns text with named values, so the total is picked out by its key and
        // turned into a number.
        for (const auto& f : q.rows)
            cuenta.Total += TextoANumero(ValorClave(QStringLiteral("TotalOferta"), f[totales].toString()),
                                         QStringLiteral("PuntoDecimal"));
    }, 5);
}

void MedirImpresionOfertas(const TSqlConnectionParams& base, const char* motor)
{
    // The last callback has nothing to measure here and returns 0.
    bench::TCaminos caminos{"bofer", "los dos caminos no dan lo mismo", PrepararOfertas, ImpresionPrograma,
                            ImpresionDesnuda, [](TSqlConnection&) { return 0.0; }};
    // Must come before the checks: running both roads is what fills g_ofertas.
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    const qint64 lineas = qint64(kOfertas) * (kLineasOferta + kFilasDesglose);
    BenchCheckCount(g_ofertas[0].Cabeceras, kOfertas, "ofertas del programa");
    BenchCheckCount(g_ofertas[1].Cabeceras, kOfertas, "ofertas de la lectura desnuda");
    BenchCheckCount(g_ofertas[0].Lineas, lineas, "líneas del programa");
    BenchCheckCount(g_ofertas[1].Lineas, lineas, "líneas de la lectura desnuda");
    // The roads must agree to within half a cent over the sum of all quotes.
    BenchCheck(std::abs(g_ofertas[0].Total - g_ofertas[1].Total) < 0.005, "los totales no coinciden");
    // Catches the case in which both roads are wrong alike: 500 x 20 x 12.1 = 121,000, worked out
    // from the load and not from either read.
    BenchCheck(std::abs(g_ofertas[0].Total - kOfertas * kLineasOferta * 12.1) < 0.01, "total esperado");
    std::printf("%s: impresión de %d ofertas de %d líneas: programa %.1f ms (%lld sentencias), lectura desnuda "
                "%.1f ms (%lld), %.2fx (total %.2f)\n",
                motor, kOfertas, kLineasOferta, m.Ms[0], m.Sentencias[0], m.Ms[1], m.Sentencias[1], m.Ms[0] / m.Ms[1],
                g_ofertas[0].Total);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    // Done before the runner starts, and so before any database is opened or loaded.
    RegistrarObjetosServidorAlmacen();
    return bench::EjecutarBenchFacturacion(argc, argv, kOfertas, MedirImpresionOfertas);
}
