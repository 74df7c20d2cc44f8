// The costs of a customer quote of 200 lines, each with an auxiliary routing (two operations, a
// component and two margin lines): every line's unit cost and its parts as the quote shows them,
// against the bare reads of the same rows in the same run, on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked: 200 lines on both roads, the rows read
// bare, and the costs' sum (each line 26.4 + 3.6 internal and external, 5 of materials and 3 of
// margins). Then a million evaluations of margin formulas with variables as a CPU figure, their
// sum checked, against the same arithmetic written in C++.
#include "FacturacionBench.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/Formulas.h"
#include "sales/quotes/MargenesOferta.h"

#include <QElapsedTimer>
#include <cmath>

namespace
{
using bench::Ejecutar;

int kLineas = 200;
constexpr int kOferta = 7;
constexpr double kCosteLinea = 26.4 + 3.6 + 5 + 3;

struct TCifras
{
    qint64 Lineas = 0, Filas = 0;
    double Coste = 0;
};
TCifras g_cifras[2];

QString Documento(int oferta, int linea)
{
    return QStringLiteral("%1/%2").arg(oferta).arg(linea);
}

// Quote 7 with kLineas lines, each with its routing; quote 70's routings alongside so that the
// key match is exercised.
void Preparar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAGENE", "OFERTA", "LOFERTA", "RUTAAUX", "OPERAUX", "COMPOAUX", "MARGNAUX"});
    Ejecutar(c, "INSERT INTO OFERTA (NumeroOferta, CodigoCliente, CodigoMoneda, Cambio) VALUES (?, 1, 1, 1)", {kOferta});
    BenchCheck(c.BeginTransaction(), "carga");
    for (int l = 1; l <= kLineas; ++l) {
        Ejecutar(c, "INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Cantidad, Precio, Importe) "
                    "VALUES (?, ?, 1, 'A', 1, 1, 1)",
                 {kOferta, l});
        for (const QString& d : {Documento(kOferta, l), Documento(kOferta * 10, l)}) {
            Ejecutar(c, "INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, CantidadLote) "
                        "VALUES (?, 'A', '', 10)",
                     {d});
            Ejecutar(c, "INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, "
                        "UnidadTiempo, TiempoPreparacionPrev, TiempoEjecucionPrev, Precio, PorcentajeMargen) VALUES "
                        "(?, 'A', '', 10, 'Interna', 'Horas', 1, 0.5, 40, 10), (?, 'A', '', 20, 'Externa', '', 0, 0, 3, 20)",
                     {d, d});
            Ejecutar(c, "INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, Importe) "
                        "VALUES (?, 'A', '', 10, 5)",
                     {d});
            Ejecutar(c, "INSERT INTO MARGNAUX (NumeroDocumento, Linea, Expresion, Resultado) VALUES (?, 1, '1', 1), "
                        "(?, 2, '2', 2)",
                     {d, d});
        }
    }
    BenchCheck(c.Commit(), "carga");
}

double Programa(TXOQDatabase& db)
{
    TMargenesOferta margenes(&db);
    return MejorMilisegundos([&] {
        const QHash<int, TCostesRuta> costes = margenes.CostesRutasOferta(kOferta);
        TCifras& c = g_cifras[0];
        c = {};
        c.Lineas = costes.size();
        for (const TCostesRuta& r : costes)
            c.Coste += r.Total();
    }, 25);
}

// The same rows read as they are, by the same document keys.
double Desnudo(TSqlConnection& c)
{
    return MejorMilisegundos([&] {
        TCifras& x = g_cifras[1];
        x = {};
        const TSqlResult lineas =
            c.Execute("SELECT Linea FROM LOFERTA WHERE NumeroOferta = ? ORDER BY Linea", {kOferta});
        BenchCheck(lineas.ok, "líneas");
        x.Lineas = lineas.rows.size();
        QVariantList documentos;
        QStringList marcas;
        for (const auto& f : lineas.rows) {
            documentos << Documento(kOferta, f[0].toInt());
            marcas << QStringLiteral("?");
        }
        const QString lista = " WHERE NumeroDocumento IN (" + marcas.join(',') + ")";
        for (const char* sql : {"SELECT NumeroDocumento, Importe FROM COMPOAUX",
                                "SELECT NumeroDocumento, Resultado FROM MARGNAUX",
                                "SELECT NumeroDocumento, CantidadLote FROM RUTAAUX",
                                "SELECT NumeroDocumento, Precio, PorcentajeMargen, TipoOperacion, UnidadTiempo, "
                                "TiempoPreparacionPrev, TiempoEjecucionPrev FROM OPERAUX"}) {
            const TSqlResult r = c.Execute(QString::fromLatin1(sql) + lista, documentos);
            BenchCheck(r.ok, sql);
            x.Filas += r.rows.size();
        }
    }, 25);
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    bench::TCaminos caminos{"bmarg", "las dos lecturas no dan las mismas líneas", Preparar, Programa, Desnudo,
                            [](TSqlConnection&) { return 0.0; }};
    const bench::TMedidaCaminos m = bench::MedirCaminos(base, caminos);
    for (const TCifras& r : g_cifras)
        BenchCheckCount(r.Lineas, kLineas, "líneas");
    BenchCheckCount(g_cifras[1].Filas, kLineas * 6, "filas de las rutas");
    BenchCheck(std::abs(g_cifras[0].Coste - kLineas * kCosteLinea) < 1e-6, "coste de las líneas");
    std::printf("%s: costes de una oferta de %d líneas con rutas: programa %.2f ms (%lld sentencias en 25 lecturas), "
                "lectura desnuda %.2f ms (%lld), %.2fx\n",
                motor, kLineas, m.Ms[0], m.Sentencias[0], m.Ms[1], m.Sentencias[1], m.Ms[0] / m.Ms[1]);
    std::fflush(stdout);
}

// A million evaluations of two formulas with variables, read once before them (as a run over
// a document's margin lines reads each formula) and read again at every evaluation from their
// text with the variables' text, against the same arithmetic in C++.
void Evaluaciones()
{
    constexpr int kEvaluaciones = 1000000;
    const QString formulas[] = {QStringLiteral("Subtotal*5/100+VARIABLE"),
                                QStringLiteral("(Subtotal - VARIABLE) x 0,05 # 7")};
    QElapsedTimer reloj;
    reloj.start();
    const TFormula leidas[] = {TFormula(formulas[0], {"VARIABLE", "Subtotal"}),
                                     TFormula(formulas[1], {"VARIABLE", "Subtotal"})};
    const QVector<double> valores{34, 1234};
    double suma = 0;
    for (int i = 0; i < kEvaluaciones; ++i)
        suma += leidas[i % 2].Evaluar(valores);
    const double ms = reloj.nsecsElapsed() / 1e6;
    BenchCheck(std::abs(suma - kEvaluaciones / 2 * (63 + 95.7)) < 1e-3, "suma de las evaluaciones");
    reloj.restart();
    const QString variables = TextoVariablesFormula({{"VARIABLE", 34}, {"Subtotal", 1234}});
    double sumaTexto = 0;
    for (int i = 0; i < kEvaluaciones; ++i)
        sumaTexto += EvaluarFormula(formulas[i % 2], variables);
    const double msTexto = reloj.nsecsElapsed() / 1e6;
    BenchCheck(sumaTexto == suma, "suma de las evaluaciones del texto");
    reloj.restart();
    volatile double subtotal = 1234, variable = 34;
    double directa = 0;
    for (int i = 0; i < kEvaluaciones; ++i)
        directa += i % 2 ? 7 * RedondearEntero((subtotal - variable) * 0.05 / 7) : subtotal * 5 / 100 + variable;
    const double msDirecta = reloj.nsecsElapsed() / 1e6;
    BenchCheck(std::abs(directa - suma) < 1e-3, "suma de la aritmética directa");
    std::printf("%d evaluaciones de fórmulas leídas una vez: %.1f ms (%.3f µs cada una), %.1fx; leídas del texto "
                "cada vez: %.0f ms, %.0fx; aritmética en C++ %.2f ms\n",
                kEvaluaciones, ms, ms * 1000 / kEvaluaciones, ms / msDirecta, msTexto, msTexto / msDirecta, msDirecta);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    const int r = bench::EjecutarBenchFacturacion(argc, argv, kLineas, Medir);
    if (r == 0)
        Evaluaciones();
    return r;
}
