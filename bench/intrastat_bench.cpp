// The Intrastat month: the import of 5,000 delivery-note lines (500 notes of 10 lines of an
// intra-community customer) against the bare select of those lines, and the declaration file of
// the 5,000 items (read, merged off, built and written) against the bare select of the items and
// a plain write of the same bytes; same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. Checks the number of items imported and the file's UNT count.
#include "FacturacionBench.h"

#include "accounting/intrastat/TDeclaracionIntrastat.h"
#include "accounting/intrastat/TImportacionIntrastat.h"
#include "platform/db/SqlListas.h"

#include <QElapsedTimer>
#include <QFile>

namespace
{
constexpr int kNotas = 500;
constexpr int kLineas = 10;

void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "ALBARAN", "LALBARAN", "CLIENTE", "ARTICULO", "MERCNCIA", "INTRSTAT"});
    bench::Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, CIF, RazonSocial) VALUES (1, 1, "
                       "'B12345678', 'Empresa')");
    bench::Ejecutar(c, "INSERT INTO CLIENTE (Codigo, Origen, CodigoEstadoIS, ModalidadTransporteIS) VALUES "
                       "(1, 'Intracomunitario', 'FR', '3')");
    bench::Ejecutar(c, "INSERT INTO ARTICULO (Codigo, CodigoMercancia, MasaNeta) VALUES ('A', '8471', 2)");
    bench::Ejecutar(c, "INSERT INTO MERCNCIA (CodigoMercancia, Descripcion) VALUES ('8471', 'Maquinas')");
    TFilasLista notas, lineas;
    for (int n = 1; n <= kNotas; ++n) {
        notas << QVariantList{n, 1, QDateTime(QDate(2024, 3, 1 + n % 28), QTime(0, 0)), 1.0, 10.0, 0.0, QStringLiteral("FR1")};
        for (int l = 1; l <= kLineas; ++l)
            lineas << QVariantList{n, l, QStringLiteral("A"), 10.0 * l, 1.0 * l};
    }
    QString error;
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    BenchCheck(InsertarLista(c, "albaran",
                             {{"NumeroAlbaran", "integer"}, {"CodigoCliente", "integer"}, {"Fecha", "timestamp"},
                              {"Cambio", "float8"}, {"ImportePortes", "float8"}, {"ImporteEmbalaje", "float8"},
                              {"CIF", "text"}},
                             notas, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "lalbaran",
                             {{"NumeroAlbaran", "integer"}, {"Linea", "integer"}, {"CodigoArticulo", "text"},
                              {"Importe", "float8"}, {"Cantidad", "float8"}},
                             lineas, &error),
               qPrintable(error));
    BenchCheck(c.Commit(), "confirmación de carga");
    c.ExecuteNative("ANALYZE");
}

template <typename F> double Milisegundos(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

void Medir(const TSqlConnectionParams& base, const char* motor, const QString& carpeta)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "intrbench", 0);
    Cargar(c);
    // The bare road: the month's lines joined to their headers, partners and goods codes.
    qint64 filas = 0;
    const double desnudo = Milisegundos([&] {
        const TSqlResult r = c.Execute(
            "SELECT L.NumeroAlbaran, L.Linea, D.Fecha, D.Cambio, L.Importe, L.Cantidad, A.CodigoMercancia, "
            "M.Descripcion, S.CodigoEstadoIS FROM LALBARAN L JOIN ALBARAN D ON D.NumeroAlbaran = L.NumeroAlbaran "
            "JOIN CLIENTE S ON S.Codigo = D.CodigoCliente JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo "
            "JOIN MERCNCIA M ON M.CodigoMercancia = A.CodigoMercancia WHERE D.Fecha >= ? AND D.Fecha < ?",
            {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 4, 1), QTime(0, 0))});
        BenchCheck(r.ok, qPrintable(r.error));
        filas = r.rows.size();
    });
    BenchCheckCount(filas, kNotas * kLineas, "líneas del mes");
    TImportacionIntrastat importacion(&db);
    int totales = 0;
    importacion.TotalDocumento = [&](TImportacionIntrastat::TOrigen, int) {
        ++totales;
        return 550.0;
    };
    TImportacionIntrastat::TResultado r;
    const double importar = Milisegundos([&] { r = importacion.Importar(TImportacionIntrastat::Albaranes, 2024, 3); });
    BenchCheck(r.Ok(), qPrintable(r.Error));
    BenchCheckCount(r.Importadas, kNotas * kLineas, "partidas importadas");
    BenchCheckCount(totales, kNotas, "totales leídos");

    // The declaration file of the month's items.
    TPeriodoIntrastat p;
    p.TipoTransaccion = QStringLiteral("Expedicion");
    p.Ejercicio = 2024;
    p.Mes = 3;
    TOpcionesCusdec o;
    o.FechaEnvio = QDate(2024, 4, 5);
    o.Ahora = QDateTime(QDate(2024, 4, 5), QTime(9, 8, 7));
    const QString ruta = carpeta + QStringLiteral("/INTRSTAT.TXT");
    QStringList segmentos;
    const double fichero = Milisegundos([&] {
        const auto lineas =
            TDeclaracionIntrastat::Lineas(TDeclaracionIntrastat(&db).Partidas(p), p, false, true);
        segmentos = TDeclaracionIntrastat::Segmentos(lineas, p, TDeclaracionIntrastat::DeclaranteDeParametros(), o);
        BenchCheck(TDeclaracionIntrastat::GrabarFichero(ruta, segmentos), "fichero escrito");
    });
    const QByteArray bytes = TDeclaracionIntrastat::Contenido(segmentos);
    const QString unt = segmentos.value(segmentos.size() - 2);
    // 12 header segments (no agent, no RFF), 11 per item, UNS, five CNT and UNT; UNB and UNZ apart.
    BenchCheck(unt.startsWith(QStringLiteral("UNT+%1+").arg(11 + 11 * kNotas * kLineas + 7)), qPrintable(unt));
    const double escritura = Milisegundos([&] {
        const TSqlResult r = c.Execute("SELECT * FROM INTRSTAT WHERE TipoTransaccion = ? AND Ejercicio = ? AND Mes = ? "
                                       "ORDER BY NumeroPartida",
                                       {p.TipoTransaccion, p.Ejercicio, p.Mes});
        BenchCheckCount(r.rows.size(), kNotas * kLineas, "partidas leídas");
        QFile f(carpeta + QStringLiteral("/plano.txt"));
        BenchCheck(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), "escritura plana");
    });
    bench::BorrarBase(c);
    std::printf("%s: importación de %d líneas %.0f ms; select desnudo %.0f ms; x%.2f\n", motor, kNotas * kLineas,
                importar, desnudo, importar / desnudo);
    std::printf("%s: fichero de %d partidas %.0f ms; select y escritura planos %.0f ms; x%.2f (%s)\n", motor,
                kNotas * kLineas, fichero, escritura, fichero / escritura, qPrintable(unt));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor, carpeta.path());
    return 0;
}
