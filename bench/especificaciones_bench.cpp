// The customer-article specification grid for one customer over 10,000 articles: the load of
// the working table (one INSERT ... SELECT across the company and general databases) and one
// whole-column assignment (every row written back), each against a bare SELECT of the same
// articles in the same run, with the statements each sent. On SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL.
#include "BenchCheck.h"
#include "platform/db/SqlConnection.h"
#include "sales/masters/EspecificacionesClienteArticulo.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace
{
constexpr int kArticulos = 10000;

void Ejecutar(TSqlConnection& c, const QString& sql, const QVariantList& p = {})
{
    const TSqlResult r = c.Execute(sql, p);
    BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
}

void Preparar(TSqlConnection& c)
{
    Ejecutar(c, "CREATE TABLE ARTICULO (Codigo VARCHAR(30) PRIMARY KEY, Descripcion VARCHAR(40), "
                "CodigoAlternativo VARCHAR(30), DescripcionAmpliada TEXT, CuentaVentas VARCHAR(10), "
                "NumeroPlano VARCHAR(30), Version VARCHAR(20), EmitirCertificadoCalidad VARCHAR(2), "
                "PrecioVenta FLOAT, DtoLinea1 FLOAT, DtoLinea2 FLOAT, DtoLinea3 FLOAT, Comision FLOAT)");
    Ejecutar(c, "CREATE TABLE TARIFA (CodigoArticulo VARCHAR(30), NumeroTarifa SMALLINT, Precio FLOAT, "
                "PRIMARY KEY (CodigoArticulo, NumeroTarifa))");
    Ejecutar(c, "CREATE TABLE CLIENTE (Codigo INTEGER PRIMARY KEY, Nombre VARCHAR(40), Tarifa SMALLINT)");
    Ejecutar(c, "CREATE TABLE CLIEARTI (CodigoCliente INTEGER, CodigoArticulo VARCHAR(30), "
                "CodigoAlternativo VARCHAR(30), Descripcion VARCHAR(40), PrecioVenta FLOAT, DtoLinea1 FLOAT, "
                "DtoLinea2 FLOAT, DtoLinea3 FLOAT, CuentaVentas VARCHAR(10), DescripcionAmpliada TEXT, "
                "NumeroPlano VARCHAR(30), Version VARCHAR(20), EmitirCertificadoCalidad VARCHAR(2), "
                "Comision FLOAT, RangosPorLoteOptimo VARCHAR(2), EsPrecioNeto VARCHAR(2), "
                "PRIMARY KEY (CodigoCliente, CodigoArticulo))");
    Ejecutar(c, "CREATE TABLE CLIEARTR (CodigoCliente INTEGER, CodigoArticulo VARCHAR(30), Linea SMALLINT, "
                "PRIMARY KEY (CodigoCliente, CodigoArticulo, Linea))");
    Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Nombre, Tarifa) VALUES (1, 'Cliente', 1)");
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    for (int i = 0; i < kArticulos; ++i) {
        const QString codigo = QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0'));
        Ejecutar(c, "INSERT INTO ARTICULO (Codigo, Descripcion, DtoLinea1, EmitirCertificadoCalidad) "
                    "VALUES (?, ?, ?, 'SI')",
                 {codigo, "Artículo " + codigo, double(i % 5)});
        Ejecutar(c, "INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, Precio) VALUES (?, 1, ?)",
                 {codigo, 1.0 + i % 100});
        if (i % 10 == 0)
            Ejecutar(c, "INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta) VALUES (1, ?, 0.5)",
                     {codigo});
    }
    BenchCheck(c.Commit(), "confirmación de carga");
}

void Medir(TSqlConnection& empresa, TSqlConnection& general, const char* motor)
{
    Preparar(empresa);
    int filas = 0;
    const double bare = Milisegundos([&] {
        const TSqlResult r = empresa.Execute(
            "SELECT A.Codigo, A.Descripcion, A.DtoLinea1, T.Precio FROM ARTICULO A LEFT OUTER JOIN "
            "TARIFA T ON T.CodigoArticulo = A.Codigo AND T.NumeroTarifa = 1 ORDER BY A.Codigo");
        BenchCheck(r.ok, "SELECT de referencia");
        filas = r.rows.size();
    });
    BenchCheckCount(filas, kArticulos, "filas de la referencia");
    TEspecificacionesClienteArticulo e(empresa, general, QStringLiteral("TEMPBENCHCECA"));
    BenchCheck(e.CrearTabla(), "tabla de trabajo");
    qint64 antes = empresa.StatementCount() + general.StatementCount();
    int cargadas = 0;
    const double carga = Milisegundos([&] { cargadas = e.Cargar(false, QStringLiteral("1")); });
    const qint64 sentenciasCarga = empresa.StatementCount() + general.StatementCount() - antes;
    BenchCheckCount(cargadas, kArticulos, "filas de la tabla de trabajo");
    antes = empresa.StatementCount() + general.StatementCount();
    QStringList fallidas;
    const double columna =
        Milisegundos([&] { fallidas = e.AsignarValorColumna(QStringLiteral("DtoLinea2"), 2.0); });
    const qint64 sentenciasColumna = empresa.StatementCount() + general.StatementCount() - antes;
    BenchCheckCount(fallidas.size(), 0, "filas fallidas");
    const TSqlResult escritas = empresa.Execute("SELECT COUNT(*) FROM CLIEARTI WHERE DtoLinea2 = 2");
    BenchCheck(escritas.ok, "recuento de CLIEARTI");
    BenchCheckCount(escritas.rows[0][0].toLongLong(), kArticulos, "filas escritas en CLIEARTI");
    std::printf("%s: bare SELECT %.1f ms; load %.1f ms (x%.1f, %lld statements); "
                "whole column %.1f ms (x%.1f, %lld statements)\n",
                motor, bare, carga, carga / bare, sentenciasCarga, columna, columna / bare,
                sentenciasColumna);
    e.EliminarTabla();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    const auto abrir = [](TSqlConnection& c, TSqlConnectionParams p) {
        if (!c.Open(p)) {
            BenchCheck(c.CreateDatabase(p.database), "crear la base");
            BenchCheck(c.ChangeDatabase(p.database), "abrir la base");
        }
    };
    {
        TSqlConnectionParams p;
        p.dataFolder = carpeta.path();
        TSqlConnection general, empresa;
        p.database = QStringLiteral("XOQGENBENCH");
        abrir(general, p);
        p.database = QStringLiteral("XOQEMPBENCH");
        abrir(empresa, p);
        Medir(empresa, general, "SQLite");
    }
    if (qEnvironmentVariableIsEmpty("TARVELO_TEST_PG_HOST"))
        return 0;
    TSqlConnectionParams p;
    p.engine = TSqlEngine::PostgreSQL;
    p.host = qEnvironmentVariable("TARVELO_TEST_PG_HOST");
    p.port = qEnvironmentVariable("TARVELO_TEST_PG_PORT", "5432").toInt();
    p.user = qEnvironmentVariable("TARVELO_TEST_PG_USER");
    p.physicalDatabase = qEnvironmentVariable("TARVELO_TEST_PG_DB");
    const qint64 pid = QCoreApplication::applicationPid();
    TSqlConnection general, empresa;
    p.database = QStringLiteral("cecagen%1").arg(pid);
    abrir(general, p);
    p.database = QStringLiteral("cecaemp%1").arg(pid);
    abrir(empresa, p);
    Medir(empresa, general, "PostgreSQL");
    empresa.ExecuteNative("DROP SCHEMA " + p.database + " CASCADE");
    empresa.ExecuteNative(QStringLiteral("DROP SCHEMA cecagen%1 CASCADE").arg(pid));
    return 0;
}
