// The transfer of the terminals' readings into the clocking diary over 25,000, 50,000 and
// 100,000 pending readings of 300 operators, against the bare inserts of the same diary rows and
// the same marks in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL.
// Each operator's day is four presence readings (two pairs) and two work pairs on an operation;
// one work start in fifty has no end and stays pending. The diary rows and the marked readings
// are counted after each run.
#include "BenchSesion.h"
#include "FacturacionBench.h"

#include "platform/base/Reloj.h"
#include "production/attendance/TMDPresencia.h"

#include <QMap>
#include <QTemporaryDir>

#include <tuple>

namespace
{
constexpr int kOperarios = 300;
const QDate kHoy(2027, 3, 31);

QDateTime Hora(int h, int m = 0)
{
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}
QDateTime FechaDia(int d)
{
    return QDateTime(kHoy.addDays(-d), QTime(0, 0));
}

struct TCarga {
    TFilasLista Lecturas;
    QList<int> Secuencias;
    qint64 Filas = 0, Marcadas = 0;
};

// The readings of every operator, day after day until Lecturas are written: presence at 08:00,
// 13:00, 14:00 and 18:00, work from 08:30 to 12:30 and 14:30 to 17:30 (every fiftieth start
// without its end).
TCarga Lecturas(int Lecturas)
{
    TCarga carga;
    int numero = 0, inicio = 0;
    const int porOperario = Lecturas / kOperarios;
    for (int o = 1; o <= kOperarios; ++o) {
        int escritas = 0;
        for (int d = 0; escritas < porOperario; ++d) {
            const struct {
                int h, m;
                const char* tipo;
                bool inicio;
            } dia[] = {{8, 0, "Indefinido", false},  {13, 0, "Indefinido", false},
                       {14, 0, "Indefinido", false}, {18, 0, "Indefinido", false},
                       {8, 30, "Produccion", true},  {12, 30, "Produccion", false},
                       {14, 30, "Produccion", true}, {17, 30, "Produccion", false}};
            bool sinFinal = false;
            for (const auto& l : dia) {
                if (escritas == porOperario)
                    break;
                int secuencia = 10;
                if (QLatin1String(l.tipo) == QLatin1String("Produccion")) {
                    if (l.inicio && (sinFinal = ++inicio % 50 == 0)) {
                        // An operation of its own that no later reading ends.
                        secuencia = 1000 + inicio / 50;
                        carga.Secuencias << secuencia;
                    } else if (!l.inicio && sinFinal) {
                        continue;
                    }
                }
                carga.Lecturas << QVariantList{++numero, o, FechaDia(d), Hora(l.h, l.m),
                                               l.tipo,   1, secuencia,   "NO"};
                ++escritas;
            }
        }
    }
    // What the transfer writes: every presence pair and every work pair whose end came.
    QMap<std::tuple<int, QString, int>, int> grupos;
    for (const QVariantList& l : carga.Lecturas)
        ++grupos[{l[1].toInt(), l[4].toString(), l[6].toInt()}];
    for (const int n : std::as_const(grupos))
        carga.Filas += n / 2 * 2;
    carga.Marcadas = carga.Filas;
    return carga;
}

void Cargar(TSqlConnection& c, TSqlConnection& general, const TCarga& Carga)
{
    bench::CrearTablas(c,
                       {"PARAPRES", "LECTURA", "MARCAJE", "HORARIO", "CALENDAR", "CALENOPE",
                        "OPERARIO", "ORDEN", "OORDEN", "ORDENF", "UDADINT", "INCIDENC"},
                       &general);
    TFilasLista operarios, calendario;
    for (int o = 1; o <= kOperarios; ++o)
        operarios << QVariantList{o, QStringLiteral("Operario %1").arg(o), 1};
    for (int d = 0; d <= 60; ++d)
        calendario << QVariantList{1, FechaDia(d), 1};
    QString error;
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    bench::Ejecutar(
        c,
        "INSERT INTO PARAPRES (IdRegistro, DiasHorizonte, DiasHorizonteHasta) VALUES (1, 60, 0)");
    bench::Ejecutar(c, "INSERT INTO ORDEN (Numero) VALUES (1)");
    bench::Ejecutar(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia) VALUES (1, 10)");
    for (const int s : Carga.Secuencias)
        bench::Ejecutar(c, "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia) VALUES (1, ?)", {s});
    bench::Ejecutar(c,
                    "INSERT INTO HORARIO (Numero, TipoHorario, TipoTurno, HoraInicio1, HoraFinal1, "
                    "HoraInicio2, "
                    "HoraFinal2, NumeroHoras) VALUES (1, 'Fijo', 'Diurno', ?, ?, ?, ?, 9)",
                    {Hora(8), Hora(13), Hora(14), Hora(18)});
    BenchCheck(
        InsertarLista(c, "operario",
                      {{"Codigo", "integer"}, {"Nombre", "text"}, {"CodigoCalendario", "integer"}},
                      operarios, &error),
        qPrintable(error));
    BenchCheck(
        InsertarLista(c, "calendar",
                      {{"Codigo", "integer"}, {"Fecha", "timestamp"}, {"NumeroHorario", "integer"}},
                      calendario, &error),
        qPrintable(error));
    BenchCheck(InsertarLista(c, "lectura",
                             {{"Numero", "integer"},
                              {"CodigoOperario", "integer"},
                              {"Fecha", "timestamp"},
                              {"Hora", "timestamp"},
                              {"TipoMarcaje", "text"},
                              {"NumeroOrden", "integer"},
                              {"NumeroSecuencia", "integer"},
                              {"MarcajeTraspasado", "text"}},
                             Carga.Lecturas, &error),
               qPrintable(error));
    BenchCheck(c.Commit(), "confirmación de carga");
    c.ExecuteNative("ANALYZE");
}

// The same diary rows and marks written bare: per operator one transaction, each pair's two
// rows and its marks.
void Desnudo(TSqlConnection& c, const TCarga& Carga, qint64 Numero)
{
    // Each operator's readings of a kind and operation, in time order (the load's order is by
    // operator and day from the latest).
    QMap<std::tuple<int, QString, int>, QList<qsizetype>> grupos;
    for (qsizetype i = 0; i < Carga.Lecturas.size(); ++i) {
        const QVariantList& l = Carga.Lecturas[i];
        grupos[{l[1].toInt(), l[4].toString(), l[6].toInt()}] << i;
    }
    int operario = 0;
    for (auto g = grupos.cbegin(); g != grupos.cend(); ++g) {
        if (std::get<0>(g.key()) != operario) {
            if (operario != 0)
                BenchCheck(c.Commit(), "confirmación");
            BenchCheck(c.BeginTransaction(), "transacción");
            operario = std::get<0>(g.key());
        }
        const QList<qsizetype>& l = g.value();
        for (qsizetype k = 0; k + 1 < l.size(); k += 2) {
            for (qsizetype j : {l[k], l[k + 1]}) {
                const QVariantList& r = Carga.Lecturas[j];
                bench::Ejecutar(c,
                                "INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, "
                                "TipoMarcaje, NumeroLectura, "
                                "NumeroOrden, NumeroSecuencia) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                {++Numero, r[1], r[2], r[3], r[4], r[0], r[5], r[6]});
            }
            bench::Ejecutar(c, "UPDATE LECTURA SET MarcajeTraspasado = 'SI' WHERE Numero IN (?, ?)",
                            {Carga.Lecturas[l[k]][0], Carga.Lecturas[l[k + 1]][0]});
        }
    }
    if (operario != 0)
        BenchCheck(c.Commit(), "confirmación");
}

void Comprobar(TSqlConnection& c, const TCarga& Carga, const char* que)
{
    BenchCheck(qint64(bench::Numero(c, "SELECT COUNT(*) FROM MARCAJE")) == Carga.Filas, que);
    BenchCheck(
        qint64(bench::Numero(c, "SELECT COUNT(*) FROM LECTURA WHERE MarcajeTraspasado = 'SI'")) ==
            Carga.Marcadas,
        que);
}

void Medir(const TSqlConnectionParams& base, const char* motor, int Lecturas)
{
    TSesionDatos sesion;
    TSqlConnection& c = sesion.Database->Conexion();
    TSqlConnection& general = sesion.DatabaseGeneral->Conexion();
    bench::AbrirBase(c, base, "trmbench", Lecturas / 1000 * 2 + 1);
    bench::AbrirBase(general, base, "trmbench", Lecturas / 1000 * 2);
    sesion.Database->SetDatabaseName(c.DatabaseName());
    sesion.DatabaseGeneral->SetDatabaseName(general.DatabaseName());
    const TCarga carga = ::Lecturas(Lecturas);
    Cargar(c, general, carga);
    Reloj::FijarHoy(kHoy);
    TMDPresencia presencia(sesion.Database);
    presencia.ModuloDatosCreate();

    const double camino = Milisegundos([&] { presencia.TraspasarMarcajes(0); });
    Comprobar(c, carga, "filas y marcas del traspaso");

    bench::Ejecutar(c, "DELETE FROM MARCAJE");
    bench::Ejecutar(c, "UPDATE LECTURA SET MarcajeTraspasado = 'NO'");
    const double desnudo = Milisegundos([&] { Desnudo(c, carga, 0); });
    Comprobar(c, carga, "filas y marcas desnudas");

    std::printf("%s: %d lecturas, %lld filas: traspaso %.0f ms (%.1f µs por lectura); inserciones "
                "desnudas %.0f ms; "
                "x%.2f\n",
                motor, Lecturas, static_cast<long long>(carga.Filas), camino,
                camino * 1000 / Lecturas, desnudo, camino / desnudo);
    bench::BorrarBase(c);
    bench::BorrarBase(general);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        for (int lecturas : {25000, 50000, 100000})
            Medir(params, motor, lecturas);
    return 0;
}
