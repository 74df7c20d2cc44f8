// Supplier invoicing: 1,000 goods receipts of 10 lines each invoiced by the invoicing engine, one
// invoice per receipt in a transaction of its own (its totals, its VAT-book row, the invoice,
// its lines marked in one update and its three dues), against the bare inserts and updates it
// makes (the VAT-book row, the invoice, one update of the receipt's lines and the three dues of
// each receipt, one transaction per receipt), in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL.
// Checked on both roads: 1,000 invoices, every line marked once, the sum of the invoice totals.
#include "FacturacionBench.h"

#include "platform/base/MessageSink.h"
#include "purchasing/ContabilidadRecepcionesFalsa.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/receipts/TfCCOMFAC3.h"

namespace
{
using bench::Ejecutar;

// Not constexpr, because main hands it to EjecutarBenchFacturacion. The loaders, both loops, the
// checks and the per-invoice averages read it, so the two roads and their expected counts move
// together.
int kEntradas = 1000;
// Ten lines of 10 each give the base of 100, the VAT of 21 and the total of 121 that stand as
// literals in SentenciasDesnudas and Comprobar. Changing this count means changing those amounts
// too.
constexpr int kLineas = 10;
// Messages are answered without a screen.
THeadlessMessageSink g_mensajes;

// Loads one supplier, one currency and one payment form, then the receipts and their lines.
// Supplier 30 and account 4000030 are written again as literals in both roads, so the codes must
// agree.
void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "MONEDA", "PROVEEDR", "ENTRADA", "LENTRADA", "FACTURAC", "RECIBIDA", "PAGO",
                           "COBRO", "FPAGO", "PARACCOM", "CUENTA", "INTRSTAT", "MERCNCIA", "ARTICULO", "PAIS"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, DtosCascadaVenta, IVARgoFinanciacionCompra) "
                "VALUES (1, 1, 'SI', 'NO')");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO PROVEEDR (Codigo, Nombre, CuentaContable, CodigoMoneda, DiaPago1, DiaPago2, DiaPago3, "
                "HaceIvaCaja) VALUES (30, 'Proveedor', '4000030', 1, 0, 0, 0, 'NO')");
    Ejecutar(c, "INSERT INTO CUENTA (Codigo, HaceIvaCaja) VALUES ('4000030', 'NO')");
    Ejecutar(c, "INSERT INTO PARACCOM (IdRegistro) VALUES (1)");
    // Three dues, the first at 30 days and the others 30 days apart. The bare road writes the same
    // three by hand, and Comprobar expects three PAGO rows per receipt.
    Ejecutar(c, "INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                "DomiciliacionFactura, SituacionEfectoPago) VALUES (1, 3, 30, 30, 'SI', 'NO', 'NO', "
                "'Iniciativa Propia')");
    Ejecutar(c, "CREATE TABLE PARAEFEC (IdRegistro SMALLINT NOT NULL PRIMARY KEY, GestionEfectosNegativos VARCHAR(2))");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    // Receipts go in by hundreds, so one statement carries up to 100 receipts and the next up to
    // 1,000 lines. The inner bound on kEntradas cuts the last batch short: with 250 receipts the
    // batches start at 1, 101 and 201, and the third holds 50.
    for (int desde = 1; desde <= kEntradas; desde += 100) {
        QStringList entradas, lineas;
        for (int n = desde; n < desde + 100 && n <= kEntradas; ++n) {
            entradas << QStringLiteral("(%1, '2026-03-10 00:00:00', 30, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 'Pagados', 0)")
                            .arg(n);
            for (int l = 1; l <= kLineas; ++l)
                lineas << QStringLiteral("(%1, %2, 'A', 1, 10, 10, 21, 0, '', 30)").arg(n).arg(l);
        }
        Ejecutar(c, "INSERT INTO ENTRADA (NumeroRegistro, Fecha, CodigoProveedor, CodigoFPago, CodigoMoneda, Cambio, "
                    "DtoComercial, DtoEspecial, DtoPPago, RgoFinanciacion, ImporteEmbalaje, ImportePortes, "
                    "ImporteAnticipo, TipoPortes, PorcentajeIVAPortes) VALUES " +
                        entradas.join(','));
        Ejecutar(c, "INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Importe, "
                    "PorcentajeIVA, PorcentajeRgo, NumeroFactura, CodigoProveedor) VALUES " +
                        lineas.join(','));
    }
    BenchCheck(c.Commit(), "carga");
}

// The sum of the invoice totals, once the counts are checked.
double Comprobar(TSqlConnection& c, const char* camino)
{
    // Both roads run these checks after their timed block, so the counting selects are not in the
    // measured time. The camino text goes into each message and tells which road failed.
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM FACTURAC")), kEntradas,
                    qPrintable(QStringLiteral("facturas ") + camino));
    // Each line carries the invoice of its own receipt, so none is counted twice.
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM LENTRADA L JOIN FACTURAC F ON F.NumeroFactura = "
                                            "L.NumeroFactura AND F.CodigoProveedor = L.CodigoProveedor "
                                            "WHERE L.NumeroFactura = 'F' || L.NumeroRegistro")),
                    qint64(kEntradas) * kLineas, qPrintable(QStringLiteral("líneas marcadas ") + camino));
    BenchCheckCount(qint64(bench::Numero(c, "SELECT COUNT(*) FROM PAGO")), qint64(kEntradas) * 3,
                    qPrintable(QStringLiteral("vencimientos ") + camino));
    const double total = bench::Numero(c, "SELECT SUM(TotalFactura) FROM FACTURAC");
    // With 1,000 receipts the sum must be 121,000. The comparison allows less than half a cent,
    // because the sum is read as a floating-point number.
    BenchCheck(std::abs(total - kEntradas * 121.0) < 0.005, qPrintable(QStringLiteral("suma de totales ") + camino));
    return total;
}

// Times the engine alone: the modules are built before the clock starts, and the result is checked
// after it stops.
double FacturacionPrograma(TXOQDatabase& db)
{
    TSqlConnection& c = db.Conexion();
    TMDCompras compras(&db);
    auto conta = std::make_shared<TContabilidadFalsa>(c, QString());
    compras.ContabilidadRecepciones = conta;
    TfCCOMFAC3 motor(&db, &compras);
    TModuloDatos modulo;
    // The global points to a local object, so it must stay set while the engine works and go back
    // to null before this function returns. Otherwise it would be left pointing at a destroyed
    // module.
    ModuloDatos = &modulo;
    const double ms = Milisegundos([&] {
        for (int n = 1; n <= kEntradas; ++n) {
            const QString factura = QStringLiteral("F%1").arg(n);
            // The rows form a small tree: the invoice with receipt and line at 0, the receipt with
            // line at 0, then one row per line. That makes 12 rows an invoice. The assignment
            // replaces the rows of the previous invoice, so each call works on a single receipt.
            motor.Temporal = {{QStringLiteral("*"), factura, QStringLiteral("*"), 30, 0, 0},
                              {QStringLiteral("*"), factura, QStringLiteral("*"), 30, n, 0}};
            for (int l = 1; l <= kLineas; ++l)
                motor.Temporal << TfCCOMFAC3::TFilaTemporal{QStringLiteral("*"), factura, QStringLiteral("*"), 30, n, l};
            motor.EmpresaContable = 0;
            motor.ElEjercicio = 2026;
            motor.FechaFactura = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
            motor.Origen = QStringLiteral("Nacional");
            BenchCheck(motor.ActualizarFacturas(), "factura");
        }
    });
    ModuloDatos = nullptr;
    Comprobar(c, "del programa");
    return ms;
}

// The lower bound for the engine: it only writes, with the totals already worked out as literals.
// Each receipt costs six statements (VAT-book row, invoice, line update, three dues) besides
// opening and committing its transaction.
double SentenciasDesnudas(TSqlConnection& c)
{
    const QDateTime fecha(QDate(2026, 3, 20), QTime(0, 0));
    const double ms = Milisegundos([&] {
        for (int n = 1; n <= kEntradas; ++n) {
            const QString factura = QStringLiteral("F%1").arg(n);
            BenchCheck(c.BeginTransaction(), "transacción");
            // The receipt number n doubles as the document number. The invoice below stores the
            // same pair of year 2026 and n, which ties it to this VAT-book row.
            Ejecutar(c, "INSERT INTO RECIBIDA (Ejercicio, NumeroDocumento, Fecha, CodigoCuenta, NumeroFactura, Origen, "
                        "BaseImponible1, ImporteIVA1, PorcentajeIVA1, BaseCompras1) VALUES (2026, ?, ?, '4000030', ?, "
                        "'Nacional', 100, 21, 21, 100)",
                     {n, fecha, factura});
            Ejecutar(c, "INSERT INTO FACTURAC (CodigoProveedor, NumeroFactura, Fecha, CodigoFPago, CodigoMoneda, Cambio, "
                        "ImporteBruto, BaseImponible1, PorcentajeIVA1, ImporteIVA1, TotalFactura, Ejercicio, "
                        "NumeroDocumento, EmpresaContable) VALUES (30, ?, ?, 1, 1, 1, 100, 100, 21, 21, 121, 2026, ?, 0)",
                     {factura, fecha, n});
            // One update by receipt number marks its ten lines. The supplier and invoice number
            // written here are the two columns Comprobar joins on.
            Ejecutar(c, "UPDATE LENTRADA SET CodigoProveedor = 30, NumeroFactura = ? WHERE NumeroRegistro = ?",
                     {factura, n});
            // Each due is a third of 121 rounded to cents. From 20 March 2026 the dates fall on 19
            // April, 19 May and 18 June.
            for (int o = 1; o <= 3; ++o)
                Ejecutar(c, "INSERT INTO PAGO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, "
                            "Situacion, CodigoCuenta) VALUES (2026, ?, ?, ?, 40.33, 'Iniciativa Propia', '4000030')",
                         {n, o, fecha.addDays(30 * o)});
            BenchCheck(c.Commit(), "confirmación");
        }
    });
    Comprobar(c, "desnudo");
    return ms;
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos;
    caminos.Prefijo = "fcbench";
    caminos.Iguales = "los dos caminos no facturan lo mismo";
    caminos.Preparar = Preparar;
    caminos.Programa = FacturacionPrograma;
    caminos.Sentencias = SentenciasDesnudas;
    // This only supplies a total for each road. The full checks are the function Comprobar, which
    // each road has already called on its own rows.
    caminos.Comprobar = [](TSqlConnection& c) { return bench::Numero(c, "SELECT SUM(TotalFactura) FROM FACTURAC"); };
    // In the result, index 0 is the engine and index 1 the bare statements.
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    // Exchanges: what went to the engine, the connection's statement savepoints included.
    std::printf("%s: %d entradas de %d líneas facturadas: motor %.1f ms (%.1f sentencias, %.1f intercambios por "
                "factura), sentencias desnudas %.1f ms (%.1f, %.1f), %.2fx\n",
                motor, kEntradas, kLineas, m.Ms[0], double(m.Sentencias[0]) / kEntradas,
                double(m.Idas[0]) / kEntradas, m.Ms[1], double(m.Sentencias[1]) / kEntradas,
                double(m.Idas[1]) / kEntradas, m.Ms[0] / m.Ms[1]);
    // Redirected output is buffered, so flushing shows this engine's line before the next one is
    // measured.
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    // The sink is set before any measurement, so that a message raised by the engine finds it in
    // place. It is a namespace-level object and therefore outlives every use made from main.
    TMensajeria::Instance().SetSink(&g_mensajes);
    return bench::EjecutarBenchFacturacion(argc, argv, kEntradas, Medir);
}
