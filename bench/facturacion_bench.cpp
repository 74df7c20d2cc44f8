// Batch invoicing of 10,000 delivery notes of one line each (TicketBAI off, bills on) by the
// invoicing engine, against the bare statements it amounts to (per invoice: insert the invoice
// row, mark the line, insert the bill; one transaction per 500 invoices, as the engine commits),
// on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Both runs are checked: the invoice count, each line
// marked once, the sum of TotalFactura and of the bills.
#include "FacturacionBench.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TfFACTFAC3.h"

#include <cmath>

namespace
{
using bench::Ejecutar;
using bench::Numero;

int kAlbaranes = 10000; // or the first argument

// The invoices of one transaction: the engine's group (TfFACTFAC3::FacturasPorGrupo).
constexpr int kFacturasPorTransaccion = 500;

double ImporteLinea(int albaran) { return 1 + (albaran % 100) / 100.0; }

void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAFACT", "SERIE", "MONEDA", "ALBARAN", "LALBARAN", "FACTURA", "FACTURA2", "CLIENTE",
                           "DIRCCION", "COBRO", "PAGO", "FPAGO", "VENCIMTO", "PARACONT", "CUENTA", "ARTICULO"});
    bench::TCargaAlbaranes carga;
    carga.Albaranes = kAlbaranes;
    carga.Importe = [](int albaran, int) { return ImporteLinea(albaran); };
    bench::CargarAlbaranes(c, carga);
}

// The engine: the batch windows' road (selection, preparation, writing).
double Motor(TXOQDatabase& db)
{
    TMDFacturacion ventas(nullptr, &db);
    ventas.ParametroGeneralTexto = [](const QString&) { return QString(); };
    TfFACTFAC3 m(nullptr, &db, &ventas);
    m.ParametroGeneralTexto = ventas.ParametroGeneralTexto;
    // One process alone: the cross-workstation lock is not what is measured.
    m.TomarBloqueo = [](const QString&) { return true; };
    m.LiberarBloqueo = [] {};
    BenchCheckCount(m.FacturasPorGrupo, kFacturasPorTransaccion, "facturas por transacción del motor");
    return Milisegundos([&] {
        for (int n = 1; n <= kAlbaranes; ++n) {
            TfFACTFAC3::TFilaTemporal f;
            f.NumeroFactura = n;
            f.CodigoCliente = f.CodigoClienteFactura = 1;
            m.Temporal << f;
            f.NumeroAlbaran = n;
            m.Temporal << f;
            f.Linea = 1;
            m.Temporal << f;
        }
        m.FechaFacturacion = QStringLiteral("Fecha Albaran");
        m.PrepararFacturas();
        QString informe;
        m.ActualizarFacturas(QStringLiteral("Normal"), informe);
        BenchCheck(informe.isEmpty(), qPrintable(informe));
    });
}

// The same rows written by hand: the invoice row with its totals, the line mark, the bill;
// committed every kFacturasPorTransaccion invoices, as the engine commits its groups.
double Desnudo(TSqlConnection& c)
{
    return Milisegundos([&] {
        for (int n = 1; n <= kAlbaranes; ++n) {
            const double base = ImporteLinea(n);
            const double iva = std::round(base * 21) / 100.0;
            if (!c.InTransaction())
                BenchCheck(c.BeginTransaction(), "transacción");
            Ejecutar(c,
                     "INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoFPago, CodigoMoneda, Cambio, "
                     "Nombre, CIF, Origen, BaseImponible1, PorcentajeIVA1, ImporteIVA1, ImporteBruto, TotalFactura, "
                     "Contabilizada, ContabilizadaComisiones, EnviadaEMail, Anticipo) "
                     "VALUES (?, '2026-03-10', 1, 1, 1, 1, 'Cliente 1', 'B00000001', 'Nacional', ?, 21, ?, ?, ?, 'NO', "
                     "'NO', 'NO', 'NO')",
                     {n, base, iva, base, base + iva});
            const TSqlResult r = c.Execute(
                "UPDATE LALBARAN SET NumeroFactura = ? WHERE NumeroAlbaran = ? AND Linea = 1 AND "
                "COALESCE(NumeroFactura, 0) = 0 AND COALESCE(NumeroFacturaProvisional, 0) = 0",
                {n, n});
            BenchCheck(r.ok && r.rowsAffected == 1, "marca");
            Ejecutar(c, "INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion) "
                        "VALUES (2026, ?, 1, '2026-04-09', ?, 'Remesable')",
                     {n, base + iva});
            if (n % kFacturasPorTransaccion == 0 || n == kAlbaranes)
                BenchCheck(c.Commit(), "confirmación");
        }
    });
}

double Comprobar(TSqlConnection& c)
{
    BenchCheckCount(qlonglong(Numero(c, "SELECT COUNT(*) FROM FACTURA")), kAlbaranes, "facturas");
    BenchCheckCount(qlonglong(Numero(c, "SELECT COUNT(DISTINCT NumeroFactura) FROM LALBARAN WHERE NumeroFactura > 0")),
                    kAlbaranes, "líneas marcadas una vez");
    BenchCheckCount(qlonglong(Numero(c, "SELECT COUNT(*) FROM COBRO")), kAlbaranes, "efectos");
    const double total = Numero(c, "SELECT SUM(TotalFactura) FROM FACTURA");
    const double efectos = Numero(c, "SELECT SUM(Importe) FROM COBRO");
    if (std::abs(total - efectos) >= 0.005) {
        const TSqlResult r = c.Execute("SELECT F.NumeroFactura, F.TotalFactura, C.Importe, C.NumeroOrden FROM FACTURA F "
                                       "JOIN COBRO C ON C.NumeroEfecto = F.NumeroFactura WHERE F.TotalFactura <> C.Importe");
        for (const auto& f : r.rows)
            std::fprintf(stderr, "factura %d: total %.2f, efecto %.2f\n", f[0].toInt(), f[1].toDouble(), f[2].toDouble());
    }
    BenchCheck(std::abs(total - efectos) < 0.005, "efectos = total facturado");
    return total;
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    const bench::TMedidaCaminos m =
        bench::MedirCaminos(base, {"facbench", "el motor y las sentencias facturan lo mismo", Preparar, Motor, Desnudo, Comprobar});
    for (int i = 0; i < 2; ++i)
        std::printf("%s %s: %lld sentencias, %.2f por factura\n", motor, i == 0 ? "motor" : "sentencias",
                    qlonglong(m.Sentencias[i]), double(m.Sentencias[i]) / kAlbaranes);
    std::printf("%s: motor %.0f ms, sentencias %.0f ms, proporción %.2f (total %.2f)\n", motor, m.Ms[0], m.Ms[1],
                m.Ms[0] / m.Ms[1], m.Total[0]);
}
} // namespace

int main(int argc, char** argv) { return bench::EjecutarBenchFacturacion(argc, argv, kAlbaranes, Medir); }
