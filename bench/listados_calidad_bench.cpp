// The quality listings' fills over real volumes: the certificates of every inspection report
// ("Todos") over 50,000 reports of 10 lines each, grouped per document, and the inspection
// report listing of 10,000 reports, each against the bare select of the same rows and joins in
// the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL. Half the reports
// are of order operations (their lot from the order's finished-piece entry), half of receipt
// lines; ten reports share each document. Both roads are checked for their row counts and
// quantity sums; the statements of each fill are counted.
#include "FacturacionBench.h"

#include "quality/ListadoCertificados.h"
#include "quality/ListadoInspecciones.h"

#include <QHash>

namespace
{
using bench::Ejecutar;

constexpr int kInformes = 50000;
constexpr int kLineas = 10;
// The inspection listing takes reports 1 to 10,000. With 5,000 documents handed out in turn, that
// range touches each document twice.
constexpr int kListados = 10000;
// Ten reports fall on each document, so the certificates must shrink 50,000 reports to 5,000
// headers.
constexpr int kDocumentos = kInformes / 10;
constexpr int kRondas = 3;

// Writes the rows in statements of 1,000. The last slice may be shorter, since mid stops at the
// end of the list, and an empty list runs no statement instead of sending an INSERT without
// values.
void Insertar(TSqlConnection& c, const QString& cabecera, const QStringList& filas)
{
    constexpr int kBloque = 1000;
    for (int i = 0; i < filas.size(); i += kBloque)
        Ejecutar(c, cabecera + filas.mid(i, kBloque).join(','));
}

// Document d: even ones an order operation, odd ones a receipt line.
QString Documento(int d) { return d % 2 ? QStringLiteral("%1/1").arg(d) : QStringLiteral("OF:%1/10").arg(d); }

// Builds all the rows in memory first and then inserts them table by table in one transaction. The
// keys have to agree across the tables, because both roads find lots, plan lines and
// responsibilities through them.
void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"INSPECC", "LINSPECC", "GCNTROL", "LGCNTROL", "RESPDOC", "OPERARIO", "MOVIMTO", "ENTRADA",
                           "LENTRADA", "PARTMAT", "LALBARAN", "ORDEN", "OORDEN", "ORDENF", "CLIENTE", "PEDIDOC",
                           "LPEDIDOC", "UDADINT", "UDADEXT", "UDADCOM"});
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    QStringList informes, lineas, gamas, responsables, movimientos, entradas, lineasEntrada, ordenes, operaciones;
    // Twenty plans of ten lines, numbered like the report lines. Each report line therefore meets
    // exactly one plan line in the join, which keeps the row count at ten per report.
    for (int g = 1; g <= 20; ++g)
        for (int l = 1; l <= kLineas; ++l)
            gamas << QStringLiteral("('G%1', %2, 'Car %2', '%2..%3')").arg(g).arg(l).arg(l + 1);
    for (int d = 1; d <= kDocumentos; ++d) {
        if (d % 2) {
            entradas << QStringLiteral("(%1, %2, '2027-03-01')").arg(d).arg(1 + d % 50);
            lineasEntrada << QStringLiteral("(%1, 1, 'ART%2', 'L%1', 'A')").arg(d).arg(d % 300);
        } else {
            ordenes << QStringLiteral("(%1, %2)").arg(d).arg(1 + d % 40);
            operaciones << QStringLiteral("(%1, 10, 'ART%2')").arg(d).arg(d % 300);
            movimientos << QStringLiteral("(%1, 'ART%2', 'EOF', 7, %1, 10, 'L%1', 'V1')").arg(d).arg(d % 300);
        }
    }
    for (int n = 1; n <= kInformes; ++n) {
        // Hands out the documents in turn: reports 1, 5001, 10001 and so on up to 45001 all belong
        // to document 1. The reports of one document are thus far apart by number, and grouping
        // them takes real work.
        const int d = 1 + (n - 1) % kDocumentos;
        informes << QStringLiteral("(%1, '2027-01-01', '%2', %3, 'G%4', '%5', 'Terminado')")
                        .arg(n)
                        .arg(Documento(d))
                        .arg(1 + n % 9)
                        .arg(1 + n % 20)
                        .arg(n % 4);
        for (int l = 1; l <= kLineas; ++l)
            lineas << QStringLiteral("(%1, %2, %2, 'Car', '%3', '%4', 'Aceptado')")
                          .arg(n)
                          .arg(l)
                          .arg(l + (n % 7) / 10.0)
                          .arg(l + 1 - (n % 5) / 10.0);
        // Only every third report has a responsibility row, so the fills also meet reports without
        // one. The key is the report number followed by a bar, as in "3|".
        if (n % 3 == 0)
            responsables << QStringLiteral("('INSPECC', '%1|', %2, 0)").arg(n).arg(1 + n % 10);
    }
    Insertar(c, "INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, Especificacion) VALUES ", gamas);
    Insertar(c, "INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor, Fecha) VALUES ", entradas);
    Insertar(c, "INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, NumeroLote, Version) VALUES ",
             lineasEntrada);
    Insertar(c, "INSERT INTO ORDEN (Numero, CodigoCliente) VALUES ", ordenes);
    Insertar(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente) VALUES ", operaciones);
    Insertar(c, "INSERT INTO MOVIMTO (Numero, CodigoArticulo, TipoMovimiento, CodigoCuenta, NumeroDocumento, "
                "LineaDocumento, NumeroLote, Version) VALUES ",
             movimientos);
    Insertar(c, "INSERT INTO INSPECC (NumeroInforme, Fecha, NumeroDocumento, Cantidad, CodigoGama, GradoAvance, "
                "Estado) VALUES ",
             informes);
    Insertar(c, "INSERT INTO LINSPECC (NumeroInforme, Linea, LineaGamaControl, Descripcion, ValorMinimo, ValorMaximo, "
                "Estado) VALUES ",
             lineas);
    Insertar(c, "INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, AprobadoPor) VALUES ", responsables);
    BenchCheck(c.Commit(), "confirmación de carga");
    // Run after the commit, so the planner's statistics describe the full tables for both roads.
    c.ExecuteNative("ANALYZE");
}

// Common result of both roads. Cantidad adds up the quantity of the headers, not of the lines.
struct TSumas {
    qint64 Cabeceras = 0, Lineas = 0;
    double Cantidad = 0;
};

TSumas Certificados(TSqlConnection& c)
{
    // The empty selection sets no limit, which takes in the certificates of every report.
    const TFilasCertificados f = ListadoCertificados::Filas(c, {});
    TSumas s;
    s.Cabeceras = f.Cabeceras.size();
    s.Lineas = f.Lineas.size();
    for (const QVariantMap& h : f.Cabeceras)
        s.Cantidad += h.value("Cantidad").toDouble();
    return s;
}

// The same rows and joins bare: the reports with their lines and plan lines in document order,
// the responsibility rows, and what gives the lots (entries, receipt lines) read whole.
TSumas CertificadosDesnudos(TSqlConnection& c, int Hasta)
{
    // The order by document and report keeps the rows of one report together, which the header
    // count below depends on. The left joins would keep a report with no lines and a line with no
    // plan.
    const TSqlResult r = c.Execute(
        "SELECT i.NumeroDocumento, i.NumeroInforme, i.Cantidad, i.GradoAvance, l.Linea, l.ValorMinimo, l.ValorMaximo, "
        "g.Especificacion, g.NCA FROM INSPECC i LEFT JOIN LINSPECC l ON l.NumeroInforme = i.NumeroInforme "
        "LEFT JOIN LGCNTROL g ON g.Codigo = i.CodigoGama AND g.Linea = l.LineaGamaControl "
        "WHERE i.NumeroInforme <= ? ORDER BY i.NumeroDocumento, i.NumeroInforme, l.Linea",
        {Hasta});
    BenchCheck(r.ok, "consulta desnuda");
    // Their rows are not used; reading them puts into the bare time the cost of the data the lots
    // and responsibilities come from. They are read whole whatever Hasta is.
    for (const char* sql : {"SELECT ClaveTabla, RealizadoPor, AprobadoPor FROM RESPDOC",
                            "SELECT NumeroDocumento, NumeroLote, CodigoArticulo FROM MOVIMTO WHERE TipoMovimiento = 'EOF'",
                            "SELECT NumeroRegistro, Linea, NumeroLote, CodigoArticulo FROM LENTRADA",
                            "SELECT NumeroRegistro, CodigoProveedor, Fecha FROM ENTRADA"})
        BenchCheck(c.Execute(sql).ok, sql);
    TSumas s;
    qint64 ultimo = -1;
    for (const auto& f : r.rows) {
        ++s.Lineas;
        // The report's quantity is repeated on each of its ten rows, so it is added only when the
        // report number changes. Starting from -1 makes the first report count, as numbers begin
        // at 1.
        if (f[1].toLongLong() != ultimo) {
            ultimo = f[1].toLongLong();
            ++s.Cabeceras;
            s.Cantidad += f[2].toDouble();
        }
    }
    return s;
}

// Lists the same report range that the bare read covers when it is called with kListados.
TSumas Inspecciones(TSqlConnection& c)
{
    TSeleccionInspecciones sel;
    sel.DesdeInforme = 1;
    sel.HastaInforme = kListados;
    const TFilasListadoInspecciones f = ListadoInspecciones::Filas(c, nullptr, sel);
    TSumas s;
    s.Cabeceras = f.Cabeceras.size();
    s.Lineas = f.Lineas.size();
    for (const QVariantMap& h : f.Cabeceras)
        s.Cantidad += h.value("Cantidad").toDouble();
    return s;
}

// Takes the program's sums in p and the bare ones in d. Their header counts are not compared,
// because certificates group ten reports and the bare read does not: 5,000 headers against 50,000.
// The bare lines are checked against the bare headers instead, while the quantity must agree on
// both roads, as grouping does not change the total.
void Comprobar(const TSumas& p, const TSumas& d, qint64 Cabeceras, qint64 Lineas, const char* Que)
{
    BenchCheckCount(p.Cabeceras, Cabeceras, Que);
    BenchCheckCount(p.Lineas, Lineas, Que);
    BenchCheckCount(d.Lineas, qint64(d.Cabeceras) * kLineas, Que);
    BenchCheck(std::abs(p.Cantidad - d.Cantidad) < 0.001, Que);
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "calidadlst", 0);
    Cargar(c);
    // Each road keeps all its rounds, from which the report takes both the ratio of the best times
    // and the median ratio.
    TRondas cert, certDesnudo, insp, inspDesnudo;
    TSumas p, d;
    qint64 sentenciasCert = 0, sentenciasInsp = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        // The counter belongs to the connection and keeps growing, so the difference is taken
        // before the bare read runs its own statements.
        qint64 antes = c.StatementCount();
        cert.Anotar(Milisegundos([&] { p = Certificados(c); }));
        sentenciasCert = c.StatementCount() - antes;
        certDesnudo.Anotar(Milisegundos([&] { d = CertificadosDesnudos(c, kInformes); }));
        // One certificate per document: ten reports grouped into each.
        Comprobar(p, d, kDocumentos, qint64(kDocumentos) * kLineas, "certificados");
        antes = c.StatementCount();
        insp.Anotar(Milisegundos([&] { p = Inspecciones(c); }));
        sentenciasInsp = c.StatementCount() - antes;
        inspDesnudo.Anotar(Milisegundos([&] { d = CertificadosDesnudos(c, kListados); }));
        // Without grouping the program must give one header per report: 10,000 headers and 100,000
        // lines.
        Comprobar(p, d, kListados, qint64(kListados) * kLineas, "informes");
    }
    std::printf("%s: certificados de %d informes (\"Todos\"): %.1f ms; desnudo %.1f ms; x%.2f (mediana x%.2f); "
                "%lld sentencias; cantidad %.0f\n",
                motor, kInformes, cert.Mejor(), certDesnudo.Mejor(), cert.Mejor() / certDesnudo.Mejor(),
                MedianaProporcion(cert, certDesnudo), static_cast<long long>(sentenciasCert), p.Cantidad);
    std::printf("%s: listado de %d informes de inspección: %.1f ms; desnudo %.1f ms; x%.2f (mediana x%.2f); "
                "%lld sentencias\n",
                motor, kListados, insp.Mejor(), inspDesnudo.Mejor(), insp.Mejor() / inspDesnudo.Mejor(),
                MedianaProporcion(insp, inspDesnudo), static_cast<long long>(sentenciasInsp));
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Lives until main returns, so the folder outlasts the databases, which are opened and dropped
    // inside Medir.
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor);
    return 0;
}
