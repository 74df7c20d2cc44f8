// The agents' commission settlement listing per invoice with the collected-bills control over
// 5,000 and 20,000 invoices (five commission groups each, one collected bill each), against the
// bare bound selects of the same invoices, lines and bills with the commission summed in plain
// code; in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked
// on both roads: the rows and the commission total. The statements the listing ran are counted
// on PostgreSQL.
#include "BenchSesion.h"
#include "FacturacionBench.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/LiquidacionComisiones.h"
#include "stock/ObjetosServidorPendientes.h"

namespace
{
using bench::Ejecutar;

// Rows expected per invoice. The 605 totals and the 15.0 commission per invoice used elsewhere are
// literals worked out for five lines (5 x 100 plus 21 % is 605; 1+2+3+4+5 is 15), so changing this
// number means changing them too.
constexpr int kGrupos = 5;
// Each size is loaded into a database of its own, so comparing the two shows how the cost grows
// with four times the invoices.
const std::vector<int> kFacturas{5000, 20000};

// Invoice n of agent 1 invoices note n: five lines of 100 at 1 % to 5 %; total 605 and a
// collected bill of 605.
void Cargar(TSqlConnection& c, int Facturas)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "PARACONT", "MONEDA", "CLIENTE", "AGENTE",
                           "ALBARAN", "LALBARAN", "FACTURA", "COBRO", "SERIE"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(
        c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO AGENTE (Codigo, Nombre, Retencion, TipoIVA, CodigoMoneda) VALUES (1, "
                "'Ana', 15, 1, 1)");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Cliente')");
    BenchCheck(c.BeginTransaction(), "carga");
    // Rows go in as multi-row inserts of up to 200 invoices, which means up to 1,000 lines in the
    // LALBARAN statement. The batches start at 1, 201, 401 and so on, and the inner bound on
    // Facturas cuts the last one short when the count is not a multiple of 200.
    for (int desde = 1; desde <= Facturas; desde += 200) {
        QStringList a, l, f, b;
        for (int n = desde; n < desde + 200 && n <= Facturas; ++n) {
            a << QStringLiteral("(%1, '2026-03-10 00:00:00', 1, 1, 1, 1)").arg(n);
            f << QStringLiteral("(%1, '2026-03-10 00:00:00', 1, 1, 1, 1, 605)").arg(n);
            // The bill takes the invoice's own number as NumeroEfecto; the plain road's join of
            // COBRO to FACTURA depends on that.
            b << QStringLiteral("(2026, %1, 1, 605, 'Contabilizado', '2026-04-10 00:00:00')")
                     .arg(n);
            for (int i = 1; i <= kGrupos; ++i)
                l << QStringLiteral("(%1, %2, 'A', 1, 100, 21, 0, %1, 'Porcentaje', %2)")
                         .arg(n)
                         .arg(i);
        }
        Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente, CodigoAgente, "
                    "CodigoMoneda, Cambio) "
                    "VALUES " +
                        a.join(','));
        Ejecutar(c, "INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoAgente, "
                    "CodigoMoneda, Cambio, "
                    "TotalFactura) VALUES " +
                        f.join(','));
        Ejecutar(c, "INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Situacion, "
                    "FechaVencimiento) "
                    "VALUES " +
                        b.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad, "
                    "Importe, PorcentajeIVA, "
                    "PorcentajeRgo, NumeroFactura, TipoComision, Comision) VALUES " +
                        l.join(','));
    }
    BenchCheck(c.Commit(), "carga");
    // Refreshes the planner's statistics after the bulk load, so that neither road is planned as
    // if the tables were still empty.
    Ejecutar(c, "ANALYZE");
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TModuloDatos modulo;
    // The global points at a local of this function, so it has to be cleared before returning.
    ModuloDatos = &modulo;
    modulo.PorcentajeIVA[1] = 21;
    int n = 0;
    for (const int facturas : kFacturas) {
        TXOQDatabase db;
        bench::AbrirBase(db.Conexion(), base, "blco", n++);
        Cargar(db.Conexion(), facturas);
        TMDFacturacion facturacion(nullptr, &db);
        // The dates are whole days with the last one included; the plain road covers the same year
        // as a half-open range ending before 1 January 2027. Every loaded invoice, dated 10 March
        // 2026, falls inside both.
        TSeleccionComisiones s;
        s.DesdeFecha = s.DesdeFechaOperacion = QDate(2026, 1, 1);
        s.HastaFecha = s.HastaFechaOperacion = QDate(2026, 12, 31);
        s.ControlEfectosCobrados = true;
        qint64 filasPrograma = 0, filasDesnudo = 0, sentencias = -1;
        double comisionPrograma = 0, comisionDesnudo = 0;
        const auto programa = [&] {
            TLiquidacion<TLineaComision> r;
            QString error;
            // The counter restarts on each run, so the figure kept is that of the last round alone
            // and not the sum of the three.
            ReiniciarSentenciasBench(&db);
            BenchCheck(LiquidacionComisionesFacturas(facturacion, s, r, error),
                       qPrintable("listado: " + error));
            sentencias = SentenciasBench(&db);
            filasPrograma = r.Lineas.size();
            // The lambda runs once per round and writes to outer variables; without this reset the
            // total would come out tripled.
            comisionPrograma = 0;
            for (const auto& l : r.Lineas)
                comisionPrograma += l.ImporteComision.ADouble();
        };
        const auto desnudo = [&] {
            TSqlConnection& c = db.Conexion();
            const QVariantList rango = {QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                                        QDateTime(QDate(2027, 1, 1), QTime(0, 0))};
            const TSqlResult f =
                c.Execute("SELECT NumeroFactura, CodigoAgente, TotalFactura FROM FACTURA WHERE "
                          "Fecha >= ? AND Fecha < ? ORDER BY CodigoAgente, NumeroFactura",
                          rango);
            const TSqlResult l =
                c.Execute("SELECT L.NumeroFactura, L.Importe, L.Comision FROM LALBARAN L JOIN "
                          "FACTURA F ON F.NumeroFactura = L.NumeroFactura WHERE F.Fecha >= ? AND "
                          "F.Fecha < ?",
                          rango);
            const TSqlResult b =
                c.Execute("SELECT C.NumeroEfecto, C.Importe FROM COBRO C JOIN FACTURA F ON "
                          "F.NumeroFactura = C.NumeroEfecto WHERE F.Fecha >= ? AND F.Fecha < ? AND "
                          "C.Situacion = 'Contabilizado'",
                          rango);
            BenchCheck(f.ok && l.ok && b.ok, "lecturas desnudas");
            QHash<int, double> cobrado, total;
            for (const auto& x : f.rows)
                total.insert(x[0].toInt(), x[2].toDouble());
            // Adds up the bills of an invoice, so several partial collections would also count; an
            // invoice with no collected bill reads as 0 below and earns no commission.
            for (const auto& x : b.rows)
                cobrado[x[0].toInt()] += x[1].toDouble();
            filasDesnudo = l.rows.size();
            comisionDesnudo = 0;
            // Each line earns its commission in proportion to the part of the invoice collected.
            // Amount times percentage is already in cents, so rounding there and dividing by 100
            // gives two decimals: 100 x 605 / 605 x 3 = 300, that is 3.00. The division needs a
            // nonzero invoice total, which the load guarantees.
            for (const auto& x : l.rows) {
                const int fa = x[0].toInt();
                comisionDesnudo += std::round(x[1].toDouble() * cobrado.value(fa) /
                                              total.value(fa) * x[2].toDouble()) /
                                   100;
            }
        };
        // Starts above any real time so the first round replaces it. The roads alternate on the
        // same connection and the best of three is kept, which lessens the weight of a cold cache
        // or a passing load on the machine.
        double msPrograma = 1e18, msDesnudo = 1e18;
        for (int ronda = 0; ronda < 3; ++ronda) {
            msPrograma = std::min(msPrograma, Milisegundos(programa));
            msDesnudo = std::min(msDesnudo, Milisegundos(desnudo));
        }
        // Checked after the clock has stopped, on the results of the last round: 5,000 invoices
        // must give 25,000 rows on both roads.
        for (const qint64 filas : {filasPrograma, filasDesnudo})
            BenchCheckCount(filas, qint64(facturas) * kGrupos, "filas");
        // 100 at 1 % + ... + 5 %: 15 per invoice.
        for (const double c : {comisionPrograma, comisionDesnudo})
            BenchCheck(std::abs(c - 15.0 * facturas) < 0.005, "comisión total");
        // The windows are counted by rounding up, so one invoice beyond a full list counts as
        // another window. A negative statement count means there is none to show, and the average
        // is then printed as 0.
        std::printf("%s: liquidación de comisiones de %d facturas con control de efectos: programa "
                    "%.1f ms, "
                    "lecturas desnudas %.1f ms, %.2fx; sentencias %lld (%.2f por ventana de %d)\n",
                    motor, facturas, msPrograma, msDesnudo, msPrograma / msDesnudo,
                    (long long)sentencias,
                    sentencias < 0 ? 0.0
                                   : double(sentencias) /
                                         ((facturas + kValoresPorLista - 1) / kValoresPorLista),
                    kValoresPorLista);
        std::fflush(stdout);
        bench::BorrarBase(db.Conexion());
    }
    ModuloDatos = nullptr;
}
} // namespace

int main(int argc, char** argv)
{
    RegistrarObjetosServidorPendientes();
    // Fills the size argument of the shared entry point; Medir takes its sizes from kFacturas
    // instead.
    int sinUso = 0;
    return bench::EjecutarBenchFacturacion(argc, argv, sinUso, Medir);
}
