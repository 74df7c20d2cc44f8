// The point of sale's cash reports: the end of day of one day of tickets of four lines with a
// movement for every six tickets, and the sales listing by payment method over a year of tickets
// (detail and daily summary, with and without leaving out the notes that do not count), each
// against the bare grouped select of the same notes' line sums, same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked: the end of day's sales and collections, and
// the listing's sales total, against the grouped sums; the statements of each run are counted.
// The first argument is the number of tickets of the year (100,000 by default; the day has 3,000
// and 500 movements); a quarter of each is measured too, to show the cost per ticket stays flat.
// Each road runs on a connection of its own opened after the load, three times: the first run
// pays what any first run on a connection pays (the server's reading of each table's catalogue,
// the statements prepared); the second still prepares the reads without values, which the layer
// keeps prepared from their second run on; the third shows the steady cost. Both roads are
// measured alike.
#include "FacturacionBench.h"
#include "pos/FinDia.h"
#include "pos/ListadoVentasFormaPago.h"

#include <cmath>

namespace
{
using bench::AbrirBase;
using bench::BorrarBase;
using bench::Ejecutar;
using bench::Numero;

int kTicketsAnio = 100000;
constexpr int kTicketsDia = 3000, kMovimientosDia = 500, kLineas = 4;
const QDate kInicio(2026, 1, 1);

double Importe(int ticket, int linea) { return 1 + (ticket * 7 + linea) % 50; }

// A PostgreSQL server gathers its tables' statistics on its own (autovacuum) soon after a load like
// this; without them it plans the reads of 40,000 notes as if they were one.
void Estadisticas(TSqlConnection& c)
{
    if (c.Engine() == TSqlEngine::PostgreSQL)
        Ejecutar(c, "ANALYZE");
}

// Tickets 1..n of four lines at 21 % VAT, paid by method 1 + n % 3 (1 and 3 cash), agent 1 + n % 4;
// spread over `Dias` days from 1 January; every hundredth restates an invoice.
void CargarTickets(TSqlConnection& c, int Tickets, int Dias)
{
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO FPAGO (Codigo, Descripcion) VALUES (1, 'Contado'), (2, 'Giro'), (3, 'Contado tarjeta')");
    Ejecutar(c, "INSERT INTO AFPAGO (Codigo, Descripcion, FormasDePago) VALUES (1, 'Todas', '1, 2,3,')");
    Ejecutar(c, "INSERT INTO AGENTE (Codigo, Nombre) VALUES (1, 'A1'), (2, 'A2'), (3, 'A3'), (4, 'A4')");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente')");
    Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Pieza')");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    constexpr int kBloque = 200;
    for (int desde = 1; desde <= Tickets; desde += kBloque) {
        QStringList a, l;
        for (int n = desde; n < desde + kBloque && n <= Tickets; ++n) {
            const QDate dia = kInicio.addDays(n % Dias);
            a << QStringLiteral("(%1, 1, 'Cliente', '%2', '1899-12-30 %3', %4, %5, 1, 1, %6, '%7', '%8')")
                     .arg(n)
                     .arg(dia.toString("yyyy-MM-dd"))
                     .arg(QTime(8, 0).addSecs((n * 13) % 36000).toString("HH:mm:ss"))
                     .arg(1 + n % 4)
                     .arg(1 + n % 3)
                     .arg(n % 3 == 1 ? 5 : 0)
                     .arg(n % 100 == 0 ? "9" : "")
                     .arg(n % 100 == 0 ? "Sustitucion" : "");
            for (int i = 1; i <= kLineas; ++i)
                l << QStringLiteral("(%1, %2, 'A', 'Pieza', %3, 21, 0, 1, %3)").arg(n).arg(i).arg(Importe(n, i), 0, 'f', 2);
        }
        Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Nombre, Fecha, Hora, CodigoAgente, CodigoFPago, "
                    "CodigoMoneda, Cambio, ImporteAnticipo, NumeroFacturaRectificada, TipoFacturaRectificativa) VALUES " +
                        a.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Importe, PorcentajeIVA, "
                    "PorcentajeRgo, Cantidad, Precio) VALUES " +
                        l.join(','));
    }
    BenchCheck(c.Commit(), "confirmación de carga");
    Estadisticas(c);
}

void CargarMovimientos(TSqlConnection& c, int Movimientos)
{
    QStringList m;
    for (int n = 1; n <= Movimientos; ++n)
        m << QStringLiteral("(%1, 'Cobro', 2, 1, 1, '2026-01-01', '1899-12-30 %2', %3, 1, 'Cobro')")
                 .arg(n)
                 .arg(QTime(8, 0).addSecs(n * 60).toString("HH:mm:ss"))
                 .arg(1 + n % 4);
    Ejecutar(c, "INSERT INTO EFECTIVO (Contador, Tipo, Importe, Cambio, CodigoMoneda, Fecha, Hora, CodigoAgente, "
                "CodigoClienteProveedor, Descripcion) VALUES " +
                    m.join(','));
    Estadisticas(c);
}

// Every road's first, second and third run on its own connection.
constexpr int kVeces = 3;

struct TMedida
{
    const char* Que;
    int Tickets;
    double Programa[kVeces] = {}, Desnudo[kVeces] = {};
    qint64 Sentencias = 0, Idas = 0; // of the programme's first run
    qint64 IdasVez[kVeces] = {};     // the programme's exchanges in each run
};

// A connection of its own to benchmark database `n`, opened afresh: no statement of either road
// has run on it yet.
template <typename F> void EnConexionNueva(const TSqlConnectionParams& base, int n, F&& f)
{
    TXOQDatabase db;
    AbrirBase(db.Conexion(), base, "bcaja", n);
    f(db.Conexion());
}

// A report's calculation alone, timed; the benchmark stops with its error when it fails.
template <typename F> double Calculo(F&& calcular)
{
    QString error;
    return Milisegundos([&] { BenchCheck(calcular(error), qPrintable(error)); });
}

// The programme's runs, each by `Run(connection, ms)`: it makes the report's object, times its
// calculation alone into ms and answers its statements; `Check` looks at what each run gave.
template <typename Run, typename Check>
void MedirPrograma(const TSqlConnectionParams& base, int n, TMedida& m, Run&& run, Check&& check)
{
    EnConexionNueva(base, n, [&](TSqlConnection& c) {
        for (int vez = 0; vez < kVeces; ++vez) {
            const qint64 idas = c.Exchanges();
            const qint64 sentencias = run(c, m.Programa[vez]);
            m.IdasVez[vez] = c.Exchanges() - idas;
            if (vez == 0) {
                m.Sentencias = sentencias;
                m.Idas = c.Exchanges() - idas;
            }
            check();
        }
    });
}

// The bare road: the line sums of the notes of the dates, grouped, every row read; answers the
// sum of the notes of cash methods (1 and 3) and of all, with VAT.
void Desnudo(TSqlConnection& c, const QDate& Desde, const QDate& Hasta, double& Ms, double& Contado, double& Todo,
             bool SinNoComputables)
{
    Ms = Milisegundos([&] {
        const TSqlResult r = c.Execute(
            QStringLiteral("SELECT A.NumeroAlbaran, A.CodigoFPago, SUM(L.Importe) FROM ALBARAN A JOIN LALBARAN L ON "
                           "L.NumeroAlbaran = A.NumeroAlbaran WHERE A.Fecha >= ? AND A.Fecha < ? %1 "
                           "GROUP BY A.NumeroAlbaran, A.CodigoFPago")
                .arg(SinNoComputables ? "AND A.TipoFacturaRectificativa <> 'Sustitucion'" : ""),
            {QDateTime(Desde, QTime(0, 0)), QDateTime(Hasta.addDays(1), QTime(0, 0))});
        BenchCheck(r.ok, qPrintable(r.error));
        Contado = Todo = 0;
        for (const auto& f : r.rows) {
            const double t = std::round(f[2].toDouble() * 121) / 100;
            Todo += t;
            if (f[1].toInt() != 2)
                Contado += t;
        }
    });
}

// The bare road's runs on a connection of its own, before the programme's.
void Desnudos(const TSqlConnectionParams& base, int n, const QDate& Desde, const QDate& Hasta, TMedida& m,
              double& Contado, double& Todo, bool SinNoComputables)
{
    EnConexionNueva(base, n, [&](TSqlConnection& c) {
        for (int vez = 0; vez < kVeces; ++vez)
            Desnudo(c, Desde, Hasta, m.Desnudo[vez], Contado, Todo, SinNoComputables);
    });
}

void Imprimir(const char* motor, const TMedida& m)
{
    std::printf("%s: %s, %d tickets: programa %.2f ms (%.4f ms por ticket, %lld sentencias, %lld idas), desnudo "
                "%.2f ms, %.2fx; segunda vez: programa %.2f ms, desnudo %.2f ms, %.2fx; tercera: programa %.2f ms, "
                "desnudo %.2f ms, %.2fx; idas por vez %lld / %lld / %lld\n",
                motor, m.Que, m.Tickets, m.Programa[0], m.Programa[0] / m.Tickets, static_cast<long long>(m.Sentencias),
                static_cast<long long>(m.Idas), m.Desnudo[0], m.Programa[0] / m.Desnudo[0], m.Programa[1], m.Desnudo[1],
                m.Programa[1] / m.Desnudo[1], m.Programa[2], m.Desnudo[2], m.Programa[2] / m.Desnudo[2],
                static_cast<long long>(m.IdasVez[0]), static_cast<long long>(m.IdasVez[1]),
                static_cast<long long>(m.IdasVez[2]));
    std::fflush(stdout);
}

TXOQDatabase* Empresa(TXOQDatabase& db, const TSqlConnectionParams& base, int n)
{
    AbrirBase(db.Conexion(), base, "bcaja", n);
    bench::CrearTablas(db.Conexion(), {"PARAGENE", "PARAFACT", "MONEDA", "SERIE", "CLIENTE", "AGENTE", "FPAGO",
                                       "AFPAGO", "ARTICULO", "ALBARAN", "LALBARAN", "EFECTIVO", "PROVEEDR"});
    return &db;
}

void FinDeDia(const TSqlConnectionParams& base, const char* motor, int Tickets, int Movimientos, int n)
{
    TXOQDatabase db;
    TSqlConnection& c = Empresa(db, base, n)->Conexion();
    CargarTickets(c, Tickets, 1);
    CargarMovimientos(c, Movimientos);
    SeleccionFinDia s;
    s.Fecha = kInicio;
    TMedida m{"fin de día", Tickets};
    double contado = 0, todo = 0;
    Desnudos(base, n, kInicio, kInicio, m, contado, todo, false);
    TTotalesFinDia t;
    MedirPrograma(
        base, n, m,
        [&](TSqlConnection& p, double& ms) {
            TFinDia dia(p, s);
            ms = Calculo([&](QString& error) { return dia.CalcularFinDia({}, error); });
            t = {};
            for (const TFilaFinDia& f : dia.Filas())
                t.Sumar(f);
            return dia.Sentencias();
        },
        [&] {
            BenchCheck(std::abs(t.Ventas - contado) < 0.005, "ventas al contado");
            BenchCheck(std::abs(t.Cobros - 2.0 * Movimientos) < 0.005, "cobros");
            BenchCheck(std::abs(t.Anticipos - 5.0 * (Tickets / 3 + (Tickets % 3 ? 1 : 0))) < 0.005, "anticipos");
        });
    Imprimir(motor, m);
    BorrarBase(c);
}

void Ventas(const TSqlConnectionParams& base, const char* motor, int Tickets, int n)
{
    TXOQDatabase db;
    TSqlConnection& c = Empresa(db, base, n)->Conexion();
    CargarTickets(c, Tickets, 365);
    for (bool resumen : {false, true})
        for (bool excluir : {false, true}) {
            SeleccionListadoVentas s;
            s.DesdeFecha = kInicio;
            s.HastaFecha = QDate(2026, 12, 31);
            s.AgrupacionFormasPago = 1;
            s.ResumenDiario = resumen;
            s.ExcluirNoComputables = excluir;
            TMedida m{resumen ? (excluir ? "ventas, resumen diario, sin no computables" : "ventas, resumen diario")
                              : (excluir ? "ventas, detalle, sin no computables" : "ventas, detalle"),
                      Tickets};
            double contado = 0, todo = 0;
            Desnudos(base, n, s.DesdeFecha, s.HastaFecha, m, contado, todo, excluir);
            double total = 0;
            MedirPrograma(
                base, n, m,
                [&](TSqlConnection& p, double& ms) {
                    TListadoVentasFormaPago listado(p, s);
                    ms = Calculo([&](QString& error) { return listado.Cargar({}, error); });
                    total = listado.TotalVentas;
                    return listado.Sentencias();
                },
                [&] { BenchCheck(std::abs(total - todo) < 0.005 * Tickets / 1000 + 0.005, "total de ventas"); });
            Imprimir(motor, m);
        }
    BorrarBase(c);
}

void MedirMotor(const TSqlConnectionParams& base, const char* motor)
{
    int n = 0;
    for (int parte : {4, 1})
        FinDeDia(base, motor, kTicketsDia / parte, kMovimientosDia / parte, n++);
    for (int parte : {4, 1})
        Ventas(base, motor, kTicketsAnio / parte, n++);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kTicketsAnio, MedirMotor);
}
