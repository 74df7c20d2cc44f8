// Batch invoicing of 10,000 delivery notes of one line each (TicketBAI off, bills on) by the
// invoicing engine, against the bare statements it amounts to (per invoice, in one
// transaction: insert the invoice row, mark the line, insert the bill), on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Both runs are checked: the invoice count, each line
// marked once, the sum of TotalFactura and of the bills.
#include "BenchCheck.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/ObjetosServidorVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TfFACTFAC3.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace
{
int kAlbaranes = 10000; // or the first argument

void Ejecutar(TSqlConnection& c, const QString& sql, const QVariantList& p = {})
{
    const TSqlResult r = c.Execute(sql, p);
    BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
}

double Numero(TSqlConnection& c, const QString& sql)
{
    const TSqlResult r = c.Execute(sql);
    BenchCheck(r.ok && !r.rows.isEmpty(), qPrintable(sql + " -> " + r.error));
    return r.rows[0][0].toDouble();
}

void Preparar(TSqlConnection& c)
{
    TOpcionesCreacionTabla opciones;
    opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_SOURCE_DIR "/data");
    for (const char* t : {"PARAFACT", "SERIE", "MONEDA", "ALBARAN", "LALBARAN", "FACTURA", "FACTURA2", "CLIENTE",
                          "DIRCCION", "COBRO", "PAGO", "FPAGO", "VENCIMTO", "PARACONT", "CUENTA", "ARTICULO"}) {
        QString tabla = QString::fromLatin1(t);
        BenchCheck(CreacionTablaOK(tabla, c, {}, -1, opciones), t);
    }
    Ejecutar(c, "INSERT INTO PARAFACT (IdRegistro, Series) VALUES (1, 'NO')");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, CIF, Origen) VALUES (1, 'Cliente', 'B00000001', 'Nacional')");
    Ejecutar(c, "INSERT INTO FPAGO (Codigo, NumeroEfectos, DiasPrimero, DiasCadencia, DiasNaturales, AFavorLibrado, "
                "SituacionEfecto, DomiciliacionFactura, TipoFechaBase) VALUES (1, 1, 30, 0, 'SI', 'SI', 'Remesable', "
                "'SI', 'Factura')");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    for (int desde = 1; desde <= kAlbaranes; desde += 500) {
        QStringList a, l;
        for (int n = desde; n < desde + 500 && n <= kAlbaranes; ++n) {
            a << QStringLiteral("(%1, 1, '2026-03-10', 1, 1, 1)").arg(n);
            l << QStringLiteral("(%1, 1, 'A', %2, 21, 0, 1, 0, 0)").arg(n).arg(1 + (n % 100) / 100.0, 0, 'f', 2);
        }
        Ejecutar(c, "INSERT INTO ALBARAN (NumeroAlbaran, CodigoCliente, Fecha, CodigoMoneda, Cambio, CodigoFPago) VALUES " +
                        a.join(','));
        Ejecutar(c, "INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Importe, PorcentajeIVA, PorcentajeRgo, "
                    "Cantidad, NumeroFactura, NumeroFacturaProvisional) VALUES " +
                        l.join(','));
    }
    BenchCheck(c.Commit(), "confirmación de carga");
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

// The same rows written by hand: the invoice row with its totals, the line mark, the bill.
double Desnudo(TSqlConnection& c)
{
    return Milisegundos([&] {
        for (int n = 1; n <= kAlbaranes; ++n) {
            const double base = 1 + (n % 100) / 100.0;
            const double iva = std::round(base * 21) / 100.0;
            BenchCheck(c.BeginTransaction(), "transacción");
            Ejecutar(c,
                     "INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, CodigoFPago, CodigoMoneda, Cambio, "
                     "Nombre, CIF, Origen, BaseImponible1, PorcentajeIVA1, ImporteIVA1, ImporteBruto, TotalFactura, "
                     "Contabilizada, ContabilizadaComisiones, EnviadaEMail, Anticipo) "
                     "VALUES (?, '2026-03-10', 1, 1, 1, 1, 'Cliente', 'B00000001', 'Nacional', ?, 21, ?, ?, ?, 'NO', "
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
    double tiempos[2] = {0, 0}, totales[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        TSqlConnectionParams p = base;
        p.database = QStringLiteral("facbench%1x%2").arg(QCoreApplication::applicationPid()).arg(i);
        TXOQDatabase db;
        TSqlConnection& c = db.Conexion();
        if (!c.Open(p)) {
            BenchCheck(c.CreateDatabase(p.database), "crear la base");
            BenchCheck(c.ChangeDatabase(p.database), "abrir la base");
        }
        Preparar(c);
        const qint64 antes = c.StatementCount();
        tiempos[i] = i == 0 ? Motor(db) : Desnudo(c);
        std::printf("%s %s: %.1f sentencias por factura\n", motor, i == 0 ? "motor" : "sentencias",
                    double(c.StatementCount() - antes) / kAlbaranes);
        totales[i] = Comprobar(c);
        if (p.engine == TSqlEngine::PostgreSQL)
            c.ExecuteNative("DROP SCHEMA " + p.database + " CASCADE");
    }
    BenchCheck(std::abs(totales[0] - totales[1]) < 0.005, "el motor y las sentencias facturan lo mismo");
    std::printf("%s: motor %.0f ms, sentencias %.0f ms, proporción %.2f (total %.2f)\n", motor, tiempos[0], tiempos[1],
                tiempos[0] / tiempos[1], totales[0]);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegistrarObjetosServidorVentas();
    TModuloDatos::DecimalesMonedaBase = 2; // euros, as the company's base currency
    if (argc > 1)
        kAlbaranes = QString::fromLocal8Bit(argv[1]).toInt();
    QTemporaryDir carpeta;
    TSqlConnectionParams sqlite;
    sqlite.dataFolder = carpeta.path();
    Medir(sqlite, "SQLite");
    if (qEnvironmentVariableIsEmpty("TARVELO_TEST_PG_HOST"))
        return 0;
    TSqlConnectionParams pg;
    pg.engine = TSqlEngine::PostgreSQL;
    pg.host = qEnvironmentVariable("TARVELO_TEST_PG_HOST");
    pg.port = qEnvironmentVariable("TARVELO_TEST_PG_PORT", "5432").toInt();
    pg.user = qEnvironmentVariable("TARVELO_TEST_PG_USER");
    pg.physicalDatabase = qEnvironmentVariable("TARVELO_TEST_PG_DB");
    Medir(pg, "PostgreSQL");
    return 0;
}
