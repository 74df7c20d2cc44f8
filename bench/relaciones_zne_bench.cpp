// The platform relations query over 20,000 customers, 5,000 suppliers and 2 million documents
// (a third of them outside the five-year range), at half and at full size, against the six bare
// grouped counts of the same documents run alongside, on SQLite and, when TARVELO_TEST_PG_HOST is
// set, PostgreSQL. Each round runs both one after the other on the same database; the ratio is
// the median of the rounds'. Checked: every partner's counts equal the bare grouped counts, and
// the documents counted add up to those dated within the range.
#include "FacturacionBench.h"
#include "edi/exchange/RelacionesZNE.h"

#include <QElapsedTimer>

namespace
{
using bench::Ejecutar;
using bench::Numero;

// The total is split over the six tables. Medir reads it when it runs, at half and at full value,
// so a change made before then moves both sizes.
int kDocumentos = 2000000;
constexpr int kClientes = 20000;
constexpr int kProveedores = 5000;
constexpr int kRondas = 3;
const QDate kDesde(2020, 1, 1), kHasta(2024, 12, 31);

struct TTablaDocumentos {
    const char* Tabla;
    const char* Columnas; // key, partner and date
    bool Proveedor;
};
// The order is a contract: CuentasDesnudas returns its counts in this order and Comprobar finds
// them by position. The customer tables come first and the supplier ones from index 3, each as
// orders, delivery notes, invoices.
const TTablaDocumentos kTablas[] = {
    {"PEDIDO", "NumeroRegistro, CodigoCliente, Fecha", false},
    {"ALBARAN", "NumeroAlbaran, CodigoCliente, Fecha", false},
    {"FACTURA", "NumeroFactura, CodigoCliente, Fecha", false},
    {"PEDIDOC", "NumeroPedido, CodigoProveedor, Fecha", true},
    {"ENTRADA", "NumeroRegistro, CodigoProveedor, Fecha", true},
    {"FACTURAC", "NumeroFactura, CodigoProveedor, Fecha", true},
};

// Document n of a table: its partner and a date over 2017..2025 (a third outside the range).
int SocioDocumento(int n, bool proveedor) { return 1 + int((qint64(n) * 7919) % (proveedor ? kProveedores : kClientes)); }
// Since 37 shares no factor with 3285 (9 * 365), 3285 consecutive documents fall on 3285 different
// days. Document 1 is dated 2017-02-07, and the latest possible day is 2025-12-29.
QString FechaDocumento(int n) { return QDate(2017, 1, 1).addDays((qint64(n) * 37) % (9 * 365)).toString(Qt::ISODate); }

void Preparar(TSqlConnection& c, int documentos)
{
    bench::CrearTablas(c, {"CLIENTE", "PROVEEDR", "PEDIDO", "ALBARAN", "FACTURA", "PEDIDOC", "ENTRADA", "FACTURAC"});
    // One transaction holds the whole load; without it each INSERT would be committed on its own,
    // which is very slow on SQLite.
    BenchCheck(c.BeginTransaction(), "carga");
    constexpr int kBloque = 1000;
    const auto socios = [&](const char* tabla, int cuantos) {
        for (int desde = 1; desde <= cuantos; desde += kBloque) {
            // The first arg(n) fills the three %1 marks at once. The state cycles with the code:
            // partner 3 gets V, partner 4 gets A and partner 5 an empty text.
            QStringList v;
            for (int n = desde; n < desde + kBloque && n <= cuantos; ++n)
                v << QStringLiteral("(%1, 'Socio %1', 'B%1', '%2')").arg(n).arg(QLatin1String(n % 3 == 0 ? "V" : n % 3 == 1 ? "A" : ""));
            Ejecutar(c, QStringLiteral("INSERT INTO %1 (Codigo, Nombre, CIF, EstadoZNE) VALUES ").arg(QLatin1String(tabla)) +
                            v.join(','));
        }
    };
    socios("CLIENTE", kClientes);
    socios("PROVEEDR", kProveedores);
    // Integer division: 2,000,000 gives 333,333 rows per table. At that n, SocioDocumento's
    // product is 2,639,664,027, beyond a 32-bit int, hence its qint64.
    const int porTabla = documentos / 6;
    for (const TTablaDocumentos& t : kTablas)
        for (int desde = 1; desde <= porTabla; desde += kBloque) {
            QStringList v;
            for (int n = desde; n < desde + kBloque && n <= porTabla; ++n) {
                // The key of FACTURAC is written as quoted text, such as 'F7'; the other five
                // tables get a plain number.
                const QString clave = QLatin1String(t.Tabla) == QLatin1String("FACTURAC") ? QStringLiteral("'F%1'").arg(n)
                                                                                           : QString::number(n);
                v << QStringLiteral("(%1, %2, '%3')").arg(clave).arg(SocioDocumento(n, t.Proveedor)).arg(FechaDocumento(n));
            }
            Ejecutar(c, QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(QLatin1String(t.Tabla), QLatin1String(t.Columnas)) +
                            v.join(','));
        }
    BenchCheck(c.Commit(), "carga");
    // Fresh tables have no planner statistics until they are analysed, and both measured roads
    // depend on the plans chosen.
    if (c.Engine() == TSqlEngine::PostgreSQL)
        Ejecutar(c, "ANALYZE");
}

// Values for the two marks of the range condition, lower bound first. The upper one is the first
// instant of 31 December, enough because the load writes dates without a time.
QVariantList Rango() { return {QDateTime(kDesde, QTime(0, 0)), QDateTime(kHasta, QTime(0, 0))}; }

// The six bare grouped counts: per table, partner -> documents in the range.
std::vector<QHash<qint64, int>> CuentasDesnudas(TSqlConnection& c)
{
    std::vector<QHash<qint64, int>> cuentas;
    for (const TTablaDocumentos& t : kTablas) {
        const QString socio = QLatin1String(t.Proveedor ? "CodigoProveedor" : "CodigoCliente");
        // A partner with no documents in the range yields no row here, so it is absent from the
        // hash and Comprobar reads it as 0.
        const TSqlResult r = c.Execute("SELECT " + socio + ", COUNT(*) FROM " + QLatin1String(t.Tabla) +
                                           " WHERE Fecha >= ? AND Fecha <= ? GROUP BY " + socio,
                                       Rango());
        BenchCheck(r.ok, qPrintable(r.error));
        QHash<qint64, int> h;
        for (const auto& f : r.rows)
            h.insert(f[0].toLongLong(), f[1].toInt());
        cuentas.push_back(h);
    }
    return cuentas;
}

void Comprobar(const QList<TRelacionZNE>& relaciones, const std::vector<QHash<qint64, int>>& cuentas, qint64 enRango)
{
    // Partners without documents must be listed too: 20,000 + 5,000 = 25,000 relations.
    BenchCheckCount(relaciones.size(), kClientes + kProveedores, "relaciones");
    qint64 total = 0;
    for (const TRelacionZNE& r : relaciones) {
        // Start of the partner's three tables in kTablas. A supplier is compared with counts 3, 4
        // and 5, a customer with 0, 1 and 2. The two kinds share code numbers, so the code alone
        // would not tell them apart.
        const int base = r.Relacion == QLatin1String("Proveedor") ? 3 : 0;
        BenchCheck(r.Pedidos == cuentas[base].value(r.Codigo) && r.Albaranes == cuentas[base + 1].value(r.Codigo) &&
                       r.Facturas == cuentas[base + 2].value(r.Codigo),
                   "las cuentas de un socio no son las agrupadas");
        total += r.Documentos();
    }
    // The range total comes from separate ungrouped counts, so a partner left out while another is
    // repeated shows up here even if the number of relations is right.
    BenchCheckCount(total, enRango, "documentos en el rango");
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    // Gives each size its own database number: 0 for the half load, 1 for the full one.
    int n = 0;
    for (int documentos : {kDocumentos / 2, kDocumentos}) {
        TXOQDatabase db;
        TSqlConnection& c = db.Conexion();
        bench::AbrirBase(c, base, "brzne", n++);
        Preparar(c, documentos);
        qint64 enRango = 0;
        for (const TTablaDocumentos& t : kTablas)
            enRango += qint64(Numero(c, "SELECT COUNT(*) FROM " + QLatin1String(t.Tabla) + " WHERE Fecha >= ? AND Fecha <= ?",
                                     Rango()));
        TRondas programa, desnudas;
        qint64 sentencias = 0;
        for (int ronda = 0; ronda < kRondas; ++ronda) {
            QList<TRelacionZNE> relaciones;
            QString error;
            // The counter is cumulative, so the difference is what this one query sent; the figure
            // printed is the last round's.
            const qint64 antes = c.StatementCount();
            QElapsedTimer t;
            t.start();
            BenchCheck(ConsultarRelacionesZNE(c, kDesde, kHasta, relaciones, error), qPrintable(error));
            programa.Anotar(t.nsecsElapsed() / 1e6);
            sentencias = c.StatementCount() - antes;
            t.restart();
            const std::vector<QHash<qint64, int>> cuentas = CuentasDesnudas(c);
            desnudas.Anotar(t.nsecsElapsed() / 1e6);
            // Runs after both times are noted, so the comparison is charged to neither side.
            Comprobar(relaciones, cuentas, enRango);
        }
        std::printf("%s: %d documentos, %d socios: consulta %.1f ms (%lld sentencias), cuentas desnudas %.1f ms, "
                    "%.2fx (mediana de %d rondas; %lld en el rango)\n",
                    motor, documentos, kClientes + kProveedores, programa.Mejor(), sentencias, desnudas.Mejor(),
                    MedianaProporcion(programa, desnudas), kRondas, enRango);
        // Shows the line before the next, longer load begins, even when the output goes to a pipe.
        std::fflush(stdout);
        bench::BorrarBase(c);
    }
}
} // namespace

int main(int argc, char** argv)
{
    return bench::EjecutarBenchFacturacion(argc, argv, kDocumentos, Medir);
}
