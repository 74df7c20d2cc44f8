// The sales listings over many rows: the classified delivery-note listing by customer in the base
// currency over 50,000 and 200,000 lines (notes of 10 lines, 1,000 customers, a rate of 2), the
// non-computable notes left out, against the bare bound select of the same lines with their
// note and customer; and the customer risk listing over 20,000 customers (a note of two lines
// and a bill each), against the bare grouped sums of the same lines and bills; in the same run,
// on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked on both roads: the line
// count, the quantity and the amount in the base currency; the customers and the total risk.
#include "FacturacionBench.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/AlbaranesClasificados.h"
#include "sales/reports/RiesgosClientes.h"
#include "stock/ObjetosServidorPendientes.h"

namespace
{
using bench::Ejecutar;

// The line counts of the classified listing are divided by this to get the number of notes, so
// they must be multiples of it: 50,000 lines are 5,000 notes. A remainder would be lost and the
// line count check would fail.
constexpr int kLineasNota = 10;
constexpr int kClientesNotas = 1000;
constexpr int kClientesRiesgo = 20000;
// The sizes of the classified listing; with the argument "riesgos" none (only the risk listing).
std::vector<int> kLineasClasificado{50000, 200000};

// Creates the tables and the settings that both listings start from. It must run before Cargar,
// which inserts into these tables and refers to currency 1.
void Parametros(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "MONEDA", "CLIENTE", "ALBARAN", "LALBARAN",
                           "AGENTE", "RESPCTA", "AGRPCION", "PEDIDO", "LPEDIDO", "COBRO", "SERIE",
                           "ARTICULO"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, TipoCambioInvertido) VALUES "
                "(1, 1, 'NO')");
    Ejecutar(
        c,
        "INSERT INTO PARAFACT (IdRegistro, Series, ControlRiesgosCliente, LimiteRiesgoPorDefecto) "
        "VALUES (1, 'NO', 'SI', 1000)");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES "
                "(1, 'Euro', 'EUR', 1, 2)");
}

// Customers 1..Clientes; notes 1..Notas of Lineas lines (quantity 2, price 2.5, amount 5, VAT 21)
// of customers in turn, at rate Cambio; a bill of 7 for each customer when Cobros.
void Cargar(TSqlConnection& c, int Clientes, int Notas, int Lineas, double Cambio, bool Cobros)
{
    // All the blocks go into a single transaction, so the load does not pay for a commit per
    // statement.
    BenchCheck(c.BeginTransaction(), "carga");
    for (int desde = 1; desde <= Clientes; desde += 1000) {
        QStringList v, b;
        for (int n = desde; n < desde + 1000 && n <= Clientes; ++n) {
            // The account is 43 followed by the customer code, so customer 7 has 437. The bill
            // below carries the same account and no customer code, which makes this text the only
            // link between the two.
            v << QStringLiteral("(%1, 'Cliente %1', '43%1', 0)").arg(n);
            b << QStringLiteral("(2026, %1, 1, 7, 1, 'Remesable', '43%1', '2026-03-01 00:00:00', "
                                "'2026-04-01 00:00:00')")
                     .arg(n);
        }
        Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CuentaContable, LimiteRiesgo) VALUES " +
                        v.join(','));
        // The bill rows are built in either case and written only when asked for.
        if (Cobros)
            Ejecutar(c, "INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Cambio, "
                        "Situacion, "
                        "CodigoCuenta, FechaFactura, FechaVencimiento) VALUES " +
                            b.join(','));
    }
    // Blocks of 200 notes keep the statements bounded: 2,000 lines in each for notes of ten lines,
    // 400 for notes of two.
    for (int desde = 1; desde <= Notas; desde += 200) {
        QStringList a, l;
        for (int n = desde; n < desde + 200 && n <= Notas; ++n) {
            // Customers take the notes in turn. With as many notes as customers each gets exactly
            // one, note 20,000 going to customer 1; with 5,000 notes for 1,000 customers each gets
            // five.
            a << QStringLiteral("(%1, '2026-03-10 00:00:00', %2, 1, %3, 'Nota', 'SP')")
                     .arg(n)
                     .arg(1 + n % Clientes)
                     .arg(Cambio);
            for (int i = 1; i <= Lineas; ++i)
                l << QStringLiteral("(%1, %2, 'AL', 'A%2', 'Articulo', 2, 2.5, 0, 5, 21, 0, 0)")
                         .arg(n)
                         .arg(i);
        }
        Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, CodigoMoneda, "
                    "Cambio, Nombre, SuPedido) "
                    "VALUES " +
                        a.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoAlmacenSalida, "
                    "CodigoArticulo, Descripcion, "
                    "Cantidad, Precio, Dto1, Importe, PorcentajeIVA, PorcentajeRgo, NumeroFactura) "
                    "VALUES " +
                        l.join(','));
    }
    BenchCheck(c.Commit(), "carga");
    // Gathers statistics over the finished load, before either road is timed.
    Ejecutar(c, "ANALYZE");
}

// Totals and best time of one road. The risk listing leaves Cantidad at 0 and uses Importe for the
// total risk.
struct TCuenta {
    qint64 Filas = 0;
    double Cantidad = 0, Importe = 0, Ms = 0;
};

// Measures the listing on one already loaded database. Both functions overwrite their sums on
// every run, so what is checked at the end comes from the last round while the time is the best of
// the three.
void Clasificado(TSqlConnection& c, int Lineas, const char* motor)
{
    TCuenta programa, desnudo;
    TSeleccionAlbaranesClasificados s;
    s.DesdeFecha = QDate(2026, 1, 1);
    s.HastaFecha = QDate(2026, 12, 31);
    s.TipoClasificacion = QStringLiteral("Cliente");
    s.TipoValoracion = QStringLiteral("En Moneda Base");
    // The time includes adding up the rows, as it does on the bare road, so the ratio compares
    // like with like.
    const auto leerPrograma = [&] {
        QString error;
        const auto lineas = LineasAlbaranesClasificados(c, s, error);
        BenchCheck(error.isEmpty(), qPrintable("listado: " + error));
        programa.Filas = lineas.size();
        programa.Cantidad = programa.Importe = 0;
        for (const auto& l : lineas) {
            programa.Cantidad += l.Cantidad;
            programa.Importe += l.ImporteLinea;
        }
    };
    const auto leerDesnudo = [&] {
        // The upper date is exclusive and set to the first day of 2027, which takes in the whole
        // of 31 December at any hour. The sort begins with the customer to match the
        // classification asked of the program.
        const TSqlResult r = c.Execute(
            "SELECT L.NumeroAlbaran, L.Linea, L.CodigoAlmacenSalida, L.CodigoArticulo, "
            "L.Descripcion, L.Cantidad, "
            "L.Precio, L.Dto1, L.Importe, L.NumeroFactura, A.CodigoCliente, A.Fecha, A.Nombre, "
            "A.SuPedido, A.Cambio, "
            "C.Nombre FROM LALBARAN L JOIN ALBARAN A ON L.NumeroAlbaran = A.NumeroAlbaran LEFT "
            "JOIN CLIENTE C ON "
            "C.Codigo = A.CodigoCliente WHERE A.Fecha >= ? AND A.Fecha < ? AND (L.NumeroFactura = "
            "0 OR "
            "L.NumeroFactura IS NULL) ORDER BY A.CodigoCliente, L.NumeroAlbaran, L.Linea",
            {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0))});
        BenchCheck(r.ok, qPrintable("líneas: " + r.error));
        desnudo.Filas = r.rows.size();
        desnudo.Cantidad = desnudo.Importe = 0;
        for (const auto& f : r.rows) {
            // Columns are read by position, as Nombre appears twice in the select: 5 is the
            // quantity, 8 the line amount and 14 the note's rate. Adding a column before them
            // means changing these numbers.
            desnudo.Cantidad += f[5].toDouble();
            desnudo.Importe += f[8].toDouble() * f[14].toDouble();
        }
    };
    // Alternated rounds; each road's best.
    programa.Ms = desnudo.Ms = 1e18;
    for (int ronda = 0; ronda < 3; ++ronda) {
        programa.Ms = std::min(programa.Ms, Milisegundos(leerPrograma));
        desnudo.Ms = std::min(desnudo.Ms, Milisegundos(leerDesnudo));
    }
    for (const TCuenta& k : {programa, desnudo}) {
        BenchCheckCount(k.Filas, qint64(Lineas), "líneas");
        // Two units per line: 100,000 for 50,000 lines.
        BenchCheck(std::abs(k.Cantidad - 2.0 * Lineas) < 1e-6, "cantidad");
        // An amount of 5 at rate 2 is 10 per line, or 500,000 for 50,000 lines. Without the
        // conversion the sum would be half of that.
        BenchCheck(std::abs(k.Importe - 10.0 * Lineas) < 0.005, "importe en moneda base");
    }
    std::printf("%s: listado clasificado por cliente en moneda base de %d líneas: programa %.1f "
                "ms, lectura "
                "desnuda %.1f ms, %.2fx\n",
                motor, Lineas, programa.Ms, desnudo.Ms, programa.Ms / desnudo.Ms);
    std::fflush(stdout);
}

// Needs a database loaded with one note of two lines and one bill per customer, because the
// expected risk is written for exactly that.
void Riesgos(TXOQDatabase& db, const char* motor)
{
    TSqlConnection& c = db.Conexion();
    TMDFacturacion facturacion(nullptr, &db);
    TSeleccionRiesgosClientes s;
    // The customers are loaded with a limit of 0 and the check expects a row for every one of
    // them, so the listing must not be narrowed to those with a limit assigned.
    s.ListarSoloClientesConRiesgoAsignado = false;
    TCuenta programa, desnudo;
    const auto leerPrograma = [&] {
        QVector<TFilaRiesgoCliente> filas;
        QString error;
        const bool leidas = FilasRiesgosClientes(facturacion, s, filas, error);
        // Held in a named variable so that the pointer passed to BenchCheck stays valid during the
        // call.
        const QByteArray motivo = ("riesgos: " + error).toLocal8Bit();
        BenchCheck(leidas, motivo.constData());
        programa.Filas = filas.size();
        programa.Importe = 0;
        for (const auto& f : filas)
            programa.Importe += f.RiesgoCurso.ADouble();
    };
    const auto leerDesnudo = [&] {
        const TSqlResult clientes = c.Execute("SELECT Codigo, Nombre, LimiteRiesgo FROM CLIENTE "
                                              "WHERE Codigo >= ? AND Codigo <= ? ORDER BY "
                                              "Codigo",
                                              {0, 999999999});
        // The rate is left out because this load uses rate 1. Dividing by 100.0 keeps the
        // fraction: with whole numbers 21 / 100 would be 0 and the VAT would vanish. Two lines of
        // 5 give 12.10 per customer.
        const TSqlResult notas =
            c.Execute("SELECT A.CodigoCliente, SUM(L.Importe * (1 + L.PorcentajeIVA / 100.0)) FROM "
                      "LALBARAN L JOIN ALBARAN A "
                      "ON L.NumeroAlbaran = A.NumeroAlbaran WHERE L.NumeroFactura = 0 GROUP BY "
                      "A.CodigoCliente");
        // Bills reach their customer through the account code, the text both tables were loaded
        // with.
        const TSqlResult cobros = c.Execute("SELECT cli.Codigo, SUM(co.Importe) FROM COBRO co JOIN "
                                            "CLIENTE cli ON co.CodigoCuenta = "
                                            "cli.CuentaContable GROUP BY cli.Codigo");
        BenchCheck(clientes.ok && notas.ok && cobros.ok, "sumas agrupadas");
        desnudo.Filas = clientes.rows.size();
        desnudo.Importe = 0;
        // Both results carry their sum in column 1. They are added into one total without being
        // matched by customer, since only the overall risk is checked.
        for (const TSqlResult* r : {&notas, &cobros})
            for (const auto& f : r->rows)
                desnudo.Importe += f[1].toDouble();
    };
    // Higher than any real time, so the first round always replaces it.
    programa.Ms = desnudo.Ms = 1e18;
    for (int ronda = 0; ronda < 3; ++ronda) {
        programa.Ms = std::min(programa.Ms, Milisegundos(leerPrograma));
        desnudo.Ms = std::min(desnudo.Ms, Milisegundos(leerDesnudo));
    }
    for (const TCuenta& k : {programa, desnudo}) {
        BenchCheckCount(k.Filas, qint64(kClientesRiesgo), "clientes");
        // Each customer: a note of two lines of 5 at 21 % (12,10) and a bill of 7.
        BenchCheck(std::abs(k.Importe - 19.10 * kClientesRiesgo) < 0.01, "riesgo total");
    }
    std::printf("%s: listado de riesgos de %d clientes: programa %.1f ms, sumas agrupadas desnudas "
                "%.1f ms, %.2fx\n",
                motor, kClientesRiesgo, programa.Ms, desnudo.Ms, programa.Ms / desnudo.Ms);
    std::fflush(stdout);
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TModuloDatos modulo;
    // The global points to a local object, so it is valid only while this function runs and is set
    // back to null at the end. It is set before any listing runs.
    ModuloDatos = &modulo;
    int n = 0;
    // Each size gets a database of its own, dropped before the next, so rows never pile up from
    // one measurement to the other. The counter gives every database a different number.
    for (const int lineas : kLineasClasificado) {
        TXOQDatabase db;
        bench::AbrirBase(db.Conexion(), base, "blvc", n++);
        Parametros(db.Conexion());
        // Rate 2 makes the conversion to the base currency visible in the total, and no bills are
        // needed for this listing.
        Cargar(db.Conexion(), kClientesNotas, lineas / kLineasNota, kLineasNota, 2, false);
        Clasificado(db.Conexion(), lineas, motor);
        bench::BorrarBase(db.Conexion());
    }
    TXOQDatabase db;
    bench::AbrirBase(db.Conexion(), base, "blvr", n++);
    Parametros(db.Conexion());
    // As many notes as customers, two lines each, at rate 1 and with bills: the load the 19.10 per
    // customer is worked out from.
    Cargar(db.Conexion(), kClientesRiesgo, kClientesRiesgo, 2, 1, true);
    Riesgos(db, motor);
    bench::BorrarBase(db.Conexion());
    ModuloDatos = nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorPendientes();
    // Emptying the sizes makes the loop in Medir run no round, leaving the risk listing. Lowering
    // argc from 2 to 1 keeps the word from being taken as a number by the call below.
    if (argc > 1 && QByteArray(argv[1]) == "riesgos") {
        kLineasClasificado.clear();
        --argc;
    }
    // Medir never reads it, as its sizes are fixed above; it only fills the place of the count in
    // the call.
    int sinUso = 0;
    return bench::EjecutarBenchFacturacion(argc, argv, sinUso, Medir);
}
