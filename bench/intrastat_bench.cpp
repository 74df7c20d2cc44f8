// The Intrastat month: the import of 5,000 delivery-note lines (500 notes of 10 lines of an
// intra-community customer) against the bare select of those lines, and the declaration file of
// the 5,000 items (read, merged off, built and written) against the bare select of the items and
// a plain write of the same bytes; same run, on SQLite and, when TARVELO_TEST_PG_HOST is set,
// PostgreSQL. Checks the number of items imported and the file's UNT count.
#include "FacturacionBench.h"

#include "accounting/intrastat/TDeclaracionIntrastat.h"
#include "accounting/intrastat/TImportacionIntrastat.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlListas.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cmath>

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

const QList<TColumnaLista> kColumnasPartida{
    {"TipoTransaccion", "text"},   {"Ejercicio", "integer"},        {"Mes", "integer"},
    {"NumeroPeriodo", "text"},     {"Caracter", "text"},            {"CodigoMercancia", "text"},
    {"Descripcion", "text"},       {"CodigoEstado", "text"},        {"CodigoProvincia", "text"},
    {"CondicionesEntrega", "text"}, {"NaturalezaTransaccion", "text"}, {"ModalidadTransporte", "text"},
    {"PuertoAeropuerto", "text"},  {"PaisOrigen", "text"},          {"RegimenEstadistico", "text"},
    {"MasaNeta", "float8"},        {"UnidadSuplementaria", "text"}, {"ImporteFacturado", "float8"},
    {"ValorEstadistico", "float8"}, {"DocumentoOrigen", "text"},     {"NIFOperador", "text"},
    {"NumeroPartida", "integer"}};

double Centimos(double v)
{
    return std::round(v * 100) / 100;
}

// The month's items written by hand: the same lines, the bench's document total (550) sharing
// the note's charges, amounts to the cent, numbers from 1 in the order of the lines.
void EscribirADesnudo(TSqlConnection& c)
{
    BenchCheck(c.BeginTransaction(), "transacción desnuda");
    const TSqlResult r = c.Execute(
        "SELECT L.NumeroAlbaran, L.Linea, L.Importe, L.Cantidad, A.CodigoMercancia, M.Descripcion, A.MasaNeta, "
        "S.CodigoEstadoIS, S.ModalidadTransporteIS, D.ImportePortes + D.ImporteEmbalaje, D.CIF FROM LALBARAN L "
        "JOIN ALBARAN D ON D.NumeroAlbaran = L.NumeroAlbaran JOIN CLIENTE S ON S.Codigo = D.CodigoCliente "
        "JOIN ARTICULO A ON A.Codigo = L.CodigoArticulo JOIN MERCNCIA M ON M.CodigoMercancia = A.CodigoMercancia "
        "WHERE D.Fecha >= ? AND D.Fecha < ? ORDER BY L.NumeroAlbaran, L.Linea",
        {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 4, 1), QTime(0, 0))});
    BenchCheck(r.ok, qPrintable(r.error));
    TFilasLista filas;
    filas.reserve(r.rows.size());
    for (const auto& l : r.rows) {
        const double importe = l[2].toDouble(), cantidad = l[3].toDouble();
        const QString vacio;
        filas << QVariantList{QStringLiteral("Expedicion"), 2024, 3, QStringLiteral("1"),
                              importe < 0 ? QStringLiteral("Rectificativa") : QStringLiteral("Normal"),
                              l[4].toString(), l[5].toString(), l[7].toString(), vacio, vacio, vacio,
                              l[8].toString(), vacio, QStringLiteral("ES"), vacio, l[6].toDouble() * cantidad,
                              QString::number(std::llround(cantidad)), Centimos(importe),
                              Centimos(importe * (l[9].toDouble() / 550.0 + 1)),
                              l[0].toString() + QLatin1Char('/') + l[1].toString(), l[10].toString(),
                              qint64(filas.size() + 1)};
    }
    QString error;
    BenchCheck(InsertarLista(c, "intrstat", kColumnasPartida, filas, &error), qPrintable(error));
    BenchCheck(c.Commit(), "confirmación desnuda");
}

// Every item of the table, in number order, every column as text.
TFilasLista Partidas(TSqlConnection& c)
{
    QStringList columnas;
    for (const TColumnaLista& col : kColumnasPartida)
        columnas << col.Nombre;
    const TSqlResult r =
        c.Execute("SELECT " + columnas.join(", ") + " FROM INTRSTAT ORDER BY NumeroPartida");
    BenchCheck(r.ok, qPrintable(r.error));
    TFilasLista filas;
    for (const auto& f : r.rows) {
        QVariantList v;
        for (const QVariant& x : f)
            v << (x.typeId() == QMetaType::Double ? QString::number(x.toDouble(), 'g', 15) : x.toString());
        filas << v;
    }
    return filas;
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
    // The bare set-based road that writes the same items: the lines read once, each made into
    // its item by hand and all written as one bound list, in one transaction. Two rounds of
    // both roads, in turn, each keeping its best time: the first write into the table pays for
    // growing it, whichever road makes it.
    double escrituraDesnuda = 1e12, importar = 1e12;
    for (int ronda = 0; ronda < 2; ++ronda) {
        if (ronda > 0)
            bench::Ejecutar(c, "DELETE FROM INTRSTAT");
        escrituraDesnuda = std::min(escrituraDesnuda, Milisegundos([&] { EscribirADesnudo(c); }));
        const TFilasLista desnudas = Partidas(c);
        BenchCheckCount(desnudas.size(), kNotas * kLineas, "partidas escritas a desnudo");
        bench::Ejecutar(c, "DELETE FROM INTRSTAT");
        TImportacionIntrastat importacion(&db);
        int totales = 0;
        importacion.TotalDocumento = [&](TImportacionIntrastat::TOrigen, int) {
            ++totales;
            return 550.0;
        };
        TImportacionIntrastat::TResultado r;
        importar = std::min(importar, Milisegundos([&] {
                                r = importacion.Importar(TImportacionIntrastat::Albaranes, 2024, 3);
                            }));
        BenchCheck(r.Ok(), qPrintable(r.Error));
        BenchCheckCount(r.Importadas, kNotas * kLineas, "partidas importadas");
        BenchCheckCount(totales, kNotas, "totales leídos");
        // Row by row, the import leaves what the bare road wrote.
        const TFilasLista importadas = Partidas(c);
        for (int i = 0; i < desnudas.size(); ++i)
            BenchCheck(importadas.value(i) == desnudas[i],
                       qPrintable(QStringLiteral("partida %1 distinta: %2 / %3")
                                      .arg(i + 1)
                                      .arg(QVariant(importadas.value(i)).toStringList().join('|'),
                                           QVariant(desnudas[i]).toStringList().join('|'))));
    }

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
    std::printf("%s: importación de %d líneas %.0f ms; select y escritura desnudos %.0f ms; x%.2f "
                "(select desnudo %.0f ms; x%.2f)\n",
                motor, kNotas * kLineas, importar, escrituraDesnuda, importar / escrituraDesnuda, desnudo,
                importar / desnudo);
    std::printf("%s: fichero de %d partidas %.0f ms; select y escritura planos %.0f ms; x%.2f (%s)\n", motor,
                kNotas * kLineas, fichero, escritura, fichero / escritura, qPrintable(unt));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Amounts in euros, to the cent.
    TModuloDatos::DecimalesMonedaBase = 2;
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor, carpeta.path());
    return 0;
}
