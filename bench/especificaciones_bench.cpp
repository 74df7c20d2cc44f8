// The customer-article specification grid for one customer over 10,000 articles: the load of
// the working table (one INSERT ... SELECT across the company and general databases) and one
// whole-column assignment, each against a bare SELECT of the same articles in the same run,
// with the statements each sent. The whole column is also measured against the plain
// set-based statements that leave the same rows with the same values (an UPDATE and an
// INSERT ... SELECT of CLIEARTI, an UPDATE of the working table), run in the same run from the
// same state, and both results are compared row by row. The roads run in turn, N rounds (the
// first argument, 3 by default) each from the same state, and each road's best round is
// reported beside its first, with the median of the rounds' own ratios of the whole column to
// the set-based statements. On SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL.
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

// Every row of a table, in order, as text (nulls told apart).
QStringList Contenido(TSqlConnection& c, const QString& sql)
{
    const TSqlResult r = c.Execute(sql);
    BenchCheck(r.ok, qPrintable(sql + " -> " + r.error));
    QStringList filas;
    for (const auto& f : r.rows) {
        QStringList celdas;
        for (const QVariant& v : f)
            celdas << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas;
}

// CLIEARTI as the bench data left it before any change.
void RestaurarClieArti(TSqlConnection& c)
{
    Ejecutar(c, "DELETE FROM CLIEARTI");
    Ejecutar(c, "INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, PrecioVenta) "
                "SELECT 1, Codigo, 0.5 FROM ARTICULO WHERE Codigo LIKE '%0'");
}

// The whole column written by hand, as an engineer would for the same result: the discount
// stored where it deviates from the article's, the pairs CLIEARTI lacks inserted with it, the
// working table's cell and HayEspecificacion (whether the pair's row deviates in any column
// but the quality certificate), joined to CLIEARTI. One transaction per database.
void ColumnaEnSql(TSqlConnection& empresa, TSqlConnection& general, const QString& tabla, double valor)
{
    const QString desviacion =
        "CASE WHEN ABS(CAST(? AS FLOAT) - COALESCE(A.DtoLinea2, 0)) > 0.00001 THEN CAST(? AS FLOAT) END";
    BenchCheck(empresa.BeginTransaction(), "transacción de referencia");
    Ejecutar(empresa, "UPDATE CLIEARTI SET DtoLinea2 = (SELECT " + desviacion +
                          " FROM ARTICULO A WHERE A.Codigo = CLIEARTI.CodigoArticulo) WHERE CodigoCliente = ?",
             {valor, valor, 1});
    Ejecutar(empresa, "INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, DtoLinea2) SELECT ?, A.Codigo, " +
                          desviacion + " FROM ARTICULO A WHERE NOT EXISTS (SELECT 1 FROM CLIEARTI E "
                                       "WHERE E.CodigoCliente = ? AND E.CodigoArticulo = A.Codigo)",
             {1, valor, valor, 1});
    BenchCheck(empresa.Commit(), "confirmación de referencia");
    const QString hay =
        "COALESCE(E.Descripcion, '') <> '' OR COALESCE(E.CodigoAlternativo, '') <> '' OR "
        "COALESCE(E.DescripcionAmpliada, '') <> '' OR COALESCE(E.CuentaVentas, '') <> '' OR "
        "COALESCE(E.NumeroPlano, '') <> '' OR COALESCE(E.Version, '') <> '' OR "
        "COALESCE(E.RangosPorLoteOptimo, '') <> '' OR COALESCE(E.EsPrecioNeto, '') <> '' OR "
        "COALESCE(E.PrecioVenta, 0) <> 0 OR COALESCE(E.DtoLinea1, 0) <> 0 OR COALESCE(E.DtoLinea2, 0) <> 0 OR "
        "COALESCE(E.DtoLinea3, 0) <> 0 OR COALESCE(E.Comision, 0) <> 0";
    BenchCheck(general.BeginTransaction(), "transacción de referencia (general)");
    // Each engine's own best form: PostgreSQL joins the two tables, SQLite looks each row's pair
    // up by its key (a join there scans CLIEARTI for every row).
    const QString clieArti = empresa.DatabaseName() + ".dbo.CLIEARTI E";
    const QString sql =
        general.Engine() == TSqlEngine::PostgreSQL
            ? "UPDATE " + tabla + " SET DtoLinea2 = CAST(? AS FLOAT), HayEspecificacion = CASE WHEN " + hay +
                  " THEN 'SI' ELSE 'NO' END FROM " + clieArti + " WHERE E.CodigoCliente = ? AND E.CodigoArticulo = " +
                  tabla + ".Codigo"
            : "UPDATE " + tabla + " SET DtoLinea2 = CAST(? AS FLOAT), HayEspecificacion = (SELECT CASE WHEN " + hay +
                  " THEN 'SI' ELSE 'NO' END FROM " + clieArti + " WHERE E.CodigoCliente = ? AND E.CodigoArticulo = " +
                  tabla + ".Codigo)";
    Ejecutar(general, sql, {valor, 1});
    BenchCheck(general.Commit(), "confirmación de referencia (general)");
}

// Both roads start from the bench data's CLIEARTI and a working table loaded from it.
int Recargar(TSqlConnection& empresa, TEspecificacionesClienteArticulo& e)
{
    RestaurarClieArti(empresa);
    return e.Cargar(false, QStringLiteral("1"));
}

// The whole column by the grid's command, kept out of line so that a profile can count it alone.
[[gnu::noinline]] QStringList ColumnaPrograma(TEspecificacionesClienteArticulo& e)
{
    return e.AsignarValorColumna(QStringLiteral("DtoLinea2"), 2.0);
}

[[gnu::noinline]] void ColumnaConjunto(TSqlConnection& empresa, TSqlConnection& general)
{
    ColumnaEnSql(empresa, general, QStringLiteral("TEMPBENCHCECA"), 2.0);
}

void Medir(TSqlConnection& empresa, TSqlConnection& general, const char* motor, int rondas)
{
    Preparar(empresa);
    TEspecificacionesClienteArticulo e(empresa, general, QStringLiteral("TEMPBENCHCECA"));
    BenchCheck(e.CrearTabla(), "tabla de trabajo");
    const auto sentencias = [&] { return empresa.StatementCount() + general.StatementCount(); };
    const QString sqlClieArti = "SELECT * FROM CLIEARTI ORDER BY CodigoCliente, CodigoArticulo";
    const QString sqlTrabajo = "SELECT * FROM TEMPBENCHCECA ORDER BY Codigo";
    TRondas bare, carga, columna, conjunto;
    qint64 sentenciasCarga = 0, sentenciasColumna = 0;
    // The roads in turn, each round from the same state; each road's time is its best round.
    for (int ronda = 0; ronda < rondas; ++ronda) {
        int filas = 0;
        bare.Anotar(Milisegundos([&] {
            const TSqlResult r = empresa.Execute(
                "SELECT A.Codigo, A.Descripcion, A.DtoLinea1, T.Precio FROM ARTICULO A LEFT OUTER JOIN "
                "TARIFA T ON T.CodigoArticulo = A.Codigo AND T.NumeroTarifa = 1 ORDER BY A.Codigo");
            BenchCheck(r.ok, "SELECT de referencia");
            filas = r.rows.size();
        }));
        BenchCheckCount(filas, kArticulos, "filas de la referencia");
        RestaurarClieArti(empresa);
        qint64 antes = sentencias();
        int cargadas = 0;
        carga.Anotar(Milisegundos([&] { cargadas = e.Cargar(false, QStringLiteral("1")); }));
        sentenciasCarga = sentencias() - antes;
        BenchCheckCount(cargadas, kArticulos, "filas de la tabla de trabajo");
        antes = sentencias();
        QStringList fallidas;
        columna.Anotar(Milisegundos([&] { fallidas = ColumnaPrograma(e); }));
        sentenciasColumna = sentencias() - antes;
        BenchCheckCount(fallidas.size(), 0, "filas fallidas");
        const TSqlResult escritas = empresa.Execute("SELECT COUNT(*) FROM CLIEARTI WHERE DtoLinea2 = 2");
        BenchCheck(escritas.ok, "recuento de CLIEARTI");
        BenchCheckCount(escritas.rows[0][0].toLongLong(), kArticulos, "filas escritas en CLIEARTI");
        // The same change from the same state by the set-based statements: the same rows.
        const QStringList clieArti = Contenido(empresa, sqlClieArti), trabajo = Contenido(general, sqlTrabajo);
        BenchCheckCount(Recargar(empresa, e), kArticulos, "filas de la tabla de trabajo (referencia)");
        conjunto.Anotar(Milisegundos([&] { ColumnaConjunto(empresa, general); }));
        BenchCheck(Contenido(empresa, sqlClieArti) == clieArti, "CLIEARTI de la referencia igual");
        BenchCheck(Contenido(general, sqlTrabajo) == trabajo, "tabla de trabajo de la referencia igual");
    }
    std::printf("%s, best of %d rounds (first round): bare SELECT %.1f ms (%.1f); load %.1f ms (%.1f; x%.1f, "
                "%lld statements); whole column %.1f ms (%.1f; x%.1f the bare SELECT, %lld statements); "
                "set-based statements %.1f ms (%.1f); whole column x%.2f them (first round x%.2f; median of the "
                "rounds' own ratios x%.2f)\n",
                motor, rondas, bare.Mejor(), bare.Primera(), carga.Mejor(), carga.Primera(),
                carga.Mejor() / bare.Mejor(), sentenciasCarga, columna.Mejor(), columna.Primera(),
                columna.Mejor() / bare.Mejor(), sentenciasColumna, conjunto.Mejor(), conjunto.Primera(),
                columna.Mejor() / conjunto.Mejor(), columna.Primera() / conjunto.Primera(),
                MedianaProporcion(columna, conjunto));
    e.EliminarTabla();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rondas = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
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
        Medir(empresa, general, "SQLite", rondas);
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
    Medir(empresa, general, "PostgreSQL", rondas);
    empresa.ExecuteNative("DROP SCHEMA " + p.database + " CASCADE");
    empresa.ExecuteNative(QStringLiteral("DROP SCHEMA cecagen%1 CASCADE").arg(pid));
    return 0;
}
