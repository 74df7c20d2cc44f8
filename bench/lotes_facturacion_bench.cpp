// Batch invoicing as the batch window runs it: 2,000 delivery notes of 10 lines each (20,000
// lines, 300 customers, one invoice per note) classified, calculated, prepared and written by
// the run's calculation and the invoicing engine, against plain set-based statements over the
// same rows in the same run (the candidate lines read in one query, the invoices inserted from
// one grouped SELECT and the lines marked by one UPDATE), and against plain statements that
// write the very rows the program writes (whole headers, marks and bills), compared value for
// value. On SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Each road is checked: the
// invoice count, every line marked with its own note's invoice, and the invoiced amount equal to
// the lines' amount. Five rounds of the roads in turn: the best of each, and the median of the
// rounds' own ratios of the program to the set-based statements run just after it.
#include "FacturacionBench.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TfFACTFAC3.h"
#include "sales/invoices/TfFACTFAC2Calculo.h"

#include <array>
#include <cmath>
#include <ctime>
#include <vector>
#include <sys/resource.h>

namespace
{
using bench::Ejecutar;
using bench::Numero;

int kAlbaranes = 2000; // or the first argument
constexpr int kLineas = 10;
constexpr int kClientes = 300;

double Importe(int albaran, int linea) { return 1 + ((albaran * 7 + linea * 13) % 400) / 4.0; }

void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "PARAFACT", "SERIE", "MONEDA", "AGRPCION", "ALBARAN", "LALBARAN", "FACTURA",
                           "FACTURA2", "CLIENTE", "DIRCCION", "COBRO", "PAGO", "FPAGO", "VENCIMTO", "PARACONT", "CUENTA",
                           "ARTICULO", "AGENTE", "PEDIDO", "CENTRAL", "LCENTRAL", "LOCKTAB", "PAIS"});
    Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    Ejecutar(c, "INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (1, 'Euro', 1, 2)");
    Ejecutar(c, "INSERT INTO SERIE (Codigo, NumeroDigitos, Funcion) VALUES (1, 4, 'Facturas')");
    Ejecutar(c, "INSERT INTO AGRPCION (Codigo, Descripcion, AgruparAlbaranes, AgruparDirecciones, AgruparAgentes, "
                "AgruparFormasPago, AgruparSuPedido) VALUES ('AF', 'Albaran-Factura', 'NO', 'NO', 'NO', 'NO', 'SI')");
    bench::TCargaAlbaranes carga;
    carga.Albaranes = kAlbaranes;
    carga.Lineas = kLineas;
    carga.Clientes = kClientes;
    carga.Importe = Importe;
    bench::CargarAlbaranes(c, carga);
    // The statistics a live database has of its tables: without them PostgreSQL plans the joins
    // of freshly loaded tables as if they were empty.
    if (c.Engine() == TSqlEngine::PostgreSQL)
        for (const char* t : {"albaran", "lalbaran", "cliente"})
            c.ExecuteNative("ANALYZE " + c.PhysicalDatabase(c.DatabaseName()) + "." + t);
}

// The road's four steps, each by the clock and by this process's CPU time (user and system:
// what the clock has over it is waiting, for the disk or, on PostgreSQL, for the server), and
// its minor page faults (memory the step touched for the first time).
struct TPaso {
    const char* Nombre;
    double Ms = 0, Cpu = 0;
    long Fallos = 0;
};
TPaso gPasos[] = {{"clasificar"}, {"calcular"}, {"preparar"}, {"escribir"}};
// The steps of each round of the window's road, to print those of its best round.
std::vector<std::array<TPaso, 4>> gPasosRondas;
constexpr int kRondas = 5;

long FallosMenores()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

template <typename F> void Medido(TPaso& Paso, F&& Hacer)
{
    const std::clock_t cpu = std::clock();
    const long fallos = FallosMenores();
    Paso.Ms = Milisegundos(Hacer);
    Paso.Cpu = double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC;
    Paso.Fallos = FallosMenores() - fallos;
}

// The window's road: classification, calculation, preparation and writing.
double Lotes(TXOQDatabase& db)
{
    const auto parametro = [](const QString& n) {
        return n == QLatin1String("TieneTicketBAI") || n == QLatin1String("TieneSDH") ? QStringLiteral("NO") : QString();
    };
    TMDFacturacion ventas(nullptr, &db);
    ventas.ParametroGeneralTexto = parametro;
    TSeleccionFacturacion s;
    s.Serie = 1;
    s.TipoAgrupacion = QStringLiteral("AF");
    s.PrimeraFactura = 1;
    s.FechaFacturacion = QStringLiteral("Fecha Albaran");
    s.DesdeFecha = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    s.HastaFecha = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    TCalculoFacturacionLotes calculo(s, &db, &ventas);
    calculo.ParametroGeneralTexto = parametro;
    calculo.AlCrearMotor = [parametro](TfFACTFAC3& m) {
        m.ParametroGeneralTexto = parametro;
        // One process alone: the cross-workstation lock is not what is measured.
        m.TomarBloqueo = [](const QString&) { return true; };
        m.LiberarBloqueo = [] {};
    };
    const double ms = Milisegundos([&] {
        Medido(gPasos[0], [&] { BenchCheck(calculo.Abrir(), "candidatos"); });
        Medido(gPasos[1], [&] { calculo.CalcularFacturas({}); });
        BenchCheckCount(calculo.NumerosFactura().size(), kAlbaranes, "facturas calculadas");
        Medido(gPasos[2], [&] { calculo.PrepararFacturas(); });
        QString informe;
        Medido(gPasos[3], [&] { calculo.Motor()->ActualizarFacturas(QStringLiteral("Normal"), informe); });
        BenchCheck(informe.isEmpty(), qPrintable(informe));
    });
    gPasosRondas.push_back({gPasos[0], gPasos[1], gPasos[2], gPasos[3]});
    return ms;
}

// The same rows with set-based statements: read the candidate lines, insert one invoice per
// note with its amount, mark every line.
double Conjuntos(TSqlConnection& c)
{
    return Milisegundos([&] {
        const TSqlResult r = c.Execute(
            "SELECT A.NumeroAlbaran, A.CodigoCliente, C.Nombre, L.Linea, L.CodigoArticulo, L.Descripcion, L.Cantidad, "
            "L.Precio, L.Importe FROM ALBARAN A JOIN LALBARAN L ON L.NumeroAlbaran = A.NumeroAlbaran "
            "JOIN CLIENTE C ON C.Codigo = A.CodigoCliente WHERE A.CodigoAgrupacion = 'AF' "
            "AND COALESCE(L.NumeroFactura, 0) = 0 AND COALESCE(L.NumeroFacturaProvisional, 0) = 0 "
            "ORDER BY A.NumeroAlbaran, L.Linea");
        BenchCheck(r.ok, qPrintable(r.error));
        BenchCheckCount(r.rows.size(), qlonglong(kAlbaranes) * kLineas, "líneas leídas");
        BenchCheck(c.BeginTransaction(), "transacción");
        Ejecutar(c, "INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoFPago, CodigoMoneda, Cambio, Nombre, "
                    "ImporteBruto, BaseImponible1, TotalFactura) "
                    "SELECT A.NumeroAlbaran, A.Fecha, A.CodigoCliente, A.CodigoFPago, 1, 1, C.Nombre, SUM(L.Importe), "
                    "SUM(L.Importe), SUM(L.Importe) FROM ALBARAN A JOIN LALBARAN L ON L.NumeroAlbaran = A.NumeroAlbaran "
                    "JOIN CLIENTE C ON C.Codigo = A.CodigoCliente WHERE A.CodigoAgrupacion = 'AF' "
                    "GROUP BY A.NumeroAlbaran, A.Fecha, A.CodigoCliente, A.CodigoFPago, C.Nombre");
        Ejecutar(c, "UPDATE LALBARAN SET NumeroFactura = NumeroAlbaran WHERE COALESCE(NumeroFactura, 0) = 0");
        BenchCheck(c.Commit(), "confirmación");
    });
}

// The very rows the program writes, with plain statements: each note's invoice numbered in the
// order the run groups them (one invoice per note: note order), its header with the note's and customer's data
// and the totals of one VAT rate (21%, no surcharge, amounts in cents rounded half up), its
// lines marked, its one bill at 30 days in the year of its date. Reads like the run: the
// candidate lines first.
double MismasFilas(TSqlConnection& c)
{
    const bool pg = c.Engine() == TSqlEngine::PostgreSQL;
    const QString vencimiento = pg ? "F.Fecha + 30" : "datetime(F.Fecha, '+30 days')";
    const QString numeros = "(SELECT NumeroAlbaran, ROW_NUMBER() OVER (ORDER BY NumeroAlbaran) AS Numero "
                            "FROM ALBARAN WHERE CodigoAgrupacion = 'AF')";
    return Milisegundos([&] {
        const TSqlResult r = c.Execute(
            "SELECT A.NumeroAlbaran, A.CodigoCliente, C.Nombre, L.Linea, L.CodigoArticulo, L.Descripcion, L.Cantidad, "
            "L.Precio, L.Importe FROM ALBARAN A JOIN LALBARAN L ON L.NumeroAlbaran = A.NumeroAlbaran "
            "JOIN CLIENTE C ON C.Codigo = A.CodigoCliente WHERE A.CodigoAgrupacion = 'AF' "
            "AND COALESCE(L.NumeroFactura, 0) = 0 AND COALESCE(L.NumeroFacturaProvisional, 0) = 0 "
            "ORDER BY A.NumeroAlbaran, L.Linea");
        BenchCheck(r.ok, qPrintable(r.error));
        BenchCheckCount(r.rows.size(), qlonglong(kAlbaranes) * kLineas, "líneas leídas");
        const double ejercicio = Numero(c, "SELECT dbo.fnTelvan_GetEjercicio(?)", {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        BenchCheck(c.BeginTransaction(), "transacción");
        Ejecutar(c, "INSERT INTO FACTURA (NumeroFactura, Fecha, Hora, CodigoCliente, CodigoFPago, CodigoAgrupacion, "
                    "CodigoMoneda, Cambio, CIF, Origen, ImporteBruto, ImporteDtoComercial, ImporteDtoEspecial, "
                    "ImporteDtoPPago, ImporteRgoFinanciacion, ImporteEmbalaje, Seguros, Fletes, ImporteAnticipo, "
                    "BaseImponible1, BaseImponible2, BaseImponible3, PorcentajeIVA1, PorcentajeIVA2, PorcentajeIVA3, "
                    "ImporteIVA1, ImporteIVA2, ImporteIVA3, PorcentajeRgo1, PorcentajeRgo2, PorcentajeRgo3, "
                    "ImporteRgo1, ImporteRgo2, ImporteRgo3, ImporteRetencionIRPF, TotalFactura, Contabilizada, "
                    "ContabilizadaComisiones, EmpresaContable, EnviadaEMail, Anticipo, CausaBaseNoSujeta, "
                    "FechaInicioPeriodo, FechaFinalPeriodo) "
                    "SELECT N.Numero, A.Fecha, ?, A.CodigoCliente, A.CodigoFPago, A.CodigoAgrupacion, A.CodigoMoneda, "
                    "A.Cambio, COALESCE(NULLIF(A.CIF, ''), C.CIF), C.Origen, L.Centimos / 100.0, 0, 0, 0, 0, 0, 0, 0, 0, "
                    "L.Centimos / 100.0, 0, 0, 21, 0, 0, (L.Centimos * 21 + 50) / 100 / 100.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                    "(L.Centimos + (L.Centimos * 21 + 50) / 100) / 100.0, 'NO', 'NO', 0, 'NO', 'NO', NULL, A.Fecha, A.Fecha "
                    "FROM " + numeros + " N JOIN ALBARAN A ON A.NumeroAlbaran = N.NumeroAlbaran "
                    "JOIN CLIENTE C ON C.Codigo = A.CodigoCliente "
                    "JOIN (SELECT NumeroAlbaran, CAST(ROUND(SUM(Importe) * 100, 0) AS BIGINT) AS Centimos FROM LALBARAN "
                    "WHERE COALESCE(NumeroFactura, 0) = 0 AND COALESCE(NumeroFacturaProvisional, 0) = 0 "
                    "GROUP BY NumeroAlbaran) L ON L.NumeroAlbaran = A.NumeroAlbaran",
                 {QDateTime(QDate(1899, 12, 30), QTime(0, 0))});
        Ejecutar(c, "UPDATE LALBARAN SET NumeroFactura = N.Numero FROM " + numeros +
                        " N WHERE LALBARAN.NumeroAlbaran = N.NumeroAlbaran AND COALESCE(LALBARAN.NumeroFactura, 0) = 0");
        Ejecutar(c, "INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, FechaVencimiento, Importe, Situacion, "
                    "CodigoCuenta, CodigoBanco, FechaFactura, FechaValor, CodigoFPago, CodigoMoneda, Cambio, ReferenciaMandato, "
                    "FechaMandato, TipoSecuencia, "
                    "FechaDevolucion, FechaRemesa, FechaLiquidacionComision) "
                    "SELECT ?, F.NumeroFactura, 1, " + vencimiento + ", F.TotalFactura, 'Remesable', "
                    "CAST(F.CodigoCliente AS VARCHAR(20)), 0, F.Fecha, " + vencimiento + ", F.CodigoFPago, F.CodigoMoneda, "
                    "F.Cambio, NULL, ?, NULL, ?, ?, ? FROM FACTURA F",
                 {int(ejercicio), QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
                  QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(0, 0))});
        BenchCheck(c.Commit(), "confirmación");
    });
}

// What both roads must have written; the invoiced amount.
double Comprobar(TSqlConnection& c)
{
    BenchCheckCount(qlonglong(Numero(c, "SELECT COUNT(*) FROM FACTURA")), kAlbaranes, "facturas");
    BenchCheckCount(qlonglong(Numero(c, "SELECT COUNT(*) FROM LALBARAN WHERE NumeroFactura > 0")),
                    qlonglong(kAlbaranes) * kLineas, "líneas facturadas");
    // Each note's lines went to one invoice, of the note's own customer.
    BenchCheckCount(qlonglong(Numero(c, "SELECT COUNT(*) FROM (SELECT NumeroAlbaran FROM LALBARAN GROUP BY NumeroAlbaran "
                                        "HAVING COUNT(DISTINCT NumeroFactura) <> 1) X")),
                    0, "notas repartidas en varias facturas");
    // One grouped pass over the lines (a look-up per invoice would read every line again for
    // each invoice: LALBARAN has no index on its invoice).
    BenchCheckCount(qlonglong(Numero(c, "SELECT COUNT(*) FROM FACTURA F JOIN (SELECT L.NumeroFactura, "
                                        "MIN(A.CodigoCliente) AS Cliente FROM LALBARAN L JOIN ALBARAN A ON "
                                        "A.NumeroAlbaran = L.NumeroAlbaran GROUP BY L.NumeroFactura) X ON "
                                        "X.NumeroFactura = F.NumeroFactura WHERE F.CodigoCliente <> X.Cliente")),
                    0, "facturas de otro cliente");
    const double facturado = Numero(c, "SELECT SUM(ImporteBruto) FROM FACTURA");
    const double lineas = Numero(c, "SELECT SUM(Importe) FROM LALBARAN");
    BenchCheck(std::abs(facturado - lineas) < 0.005, "importe facturado = importe de las líneas");
    return facturado;
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    const bench::TMedidaCaminos m =
        bench::MedirCaminos(base, {"lotbench", "los caminos facturan lo mismo", Preparar, Lotes, Conjuntos, Comprobar,
                                   MismasFilas,
                                   {{"FACTURA", "NumeroFactura"},
                                    {"LALBARAN", "NumeroAlbaran, Linea"},
                                    {"COBRO", "Ejercicio, NumeroEfecto, NumeroOrden"}},
                                   kRondas});
    std::printf("%s: %d albaranes, %d líneas, %d facturas (importe %.2f)\n", motor, kAlbaranes, kAlbaranes * kLineas,
                kAlbaranes, m.Total[0]);
    std::printf("%s: lotes %.0f ms (%lld sentencias, %.3f por factura; %.1f idas y vueltas por factura), conjuntos "
                "%.0f ms (%lld sentencias), proporción %.1f\n",
                motor, m.Ms[0], m.Sentencias[0], double(m.Sentencias[0]) / kAlbaranes, double(m.Idas[0]) / kAlbaranes,
                m.Ms[1], m.Sentencias[1], m.Ms[0] / m.Ms[1]);
    std::printf("%s: las mismas filas (cabeceras completas, líneas, efectos) con sentencias %.0f ms (%lld sentencias), "
                "proporción %.1f\n",
                motor, m.Ms[2], m.Sentencias[2], m.Ms[0] / m.Ms[2]);
    const std::array<TPaso, 4> pasos = gPasosRondas[m.MejorRondaPrograma];
    gPasosRondas.clear();
    std::printf("%s: mejor de %d rondas alternas; la primera, con el montón del proceso aún por crecer: lotes %.0f ms, "
                "conjuntos %.0f ms, proporción %.1f\n",
                motor, kRondas, m.Rondas[0].Primera(), m.Rondas[1].Primera(),
                m.Rondas[0].Primera() / m.Rondas[1].Primera());
    std::printf("%s: mediana de las proporciones de cada ronda (lotes y conjuntos uno tras otro): %.2f\n", motor,
                MedianaProporcion(m.Rondas[0], m.Rondas[1]));
    std::printf("%s: los pasos de lotes en ms (reloj / CPU de este proceso):", motor);
    for (const TPaso& p : pasos)
        std::printf(" %s %.0f / %.0f", p.Nombre, p.Ms, p.Cpu);
    std::printf("\n%s: fallos de página menores de los pasos:", motor);
    for (const TPaso& p : pasos)
        std::printf(" %s %ld", p.Nombre, p.Fallos);
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv) { return bench::EjecutarBenchFacturacion(argc, argv, kAlbaranes, Medir); }
