// The work-order data module over many rows, each road against the bare statements that give
// the same answer in the same run, on SQLite and, when TARVELO_TEST_PG_HOST is set, PostgreSQL:
//   - the descendants of a work order (GetOTHijas) over a tree of 1,000 orders of depth 6 (three
//     children a node) among 20,000 other orders, against the bare level-by-level selects of the
//     children of each level's nodes;
//   - the grades of a window of 500 internal units (one in ten a control unit) with three work
//     parts each, against the bare grouped select of the parts' highest grades.
// Both answers are checked (node count and order, each unit's grade) and the statements counted:
// one per level of the tree (one per slice of a bound list's
// values), one for the window.
#include "BenchSesion.h"
#include "FacturacionBench.h"
#include "UnidadesOrdenBench.h"

#include "core/data/module/DatosIniciales.h"
#include "production/workorders/ParametrosFabricacion.h"
#include "production/workorders/TMDFabricacion.h"

namespace
{
constexpr int kArbol = 1000;
constexpr int kOtras = 20000;
constexpr int kHijos = 3;
constexpr int kUnidades = 500;
constexpr int kRondas = 9;

// Node k of the tree (from 1): its parent is (k - 2) / 3 + 1, so level L holds 3^L nodes.
int Padre(int k) { return k == 1 ? 0 : (k - 2) / kHijos + 1; }

void Cargar(TSqlConnection& c)
{
    bench::CrearTablas(c, {"PARAFABR", "ORDENF", "UDADINT", "PARTEF"});
    CrearRegistroInicialSiVacio(c, "PARAFABR", ValoresParametrosFabricacionPorDefecto());
    TFilasLista ordenes, unidades, partes;
    for (int k = 1; k <= kArbol; ++k)
        ordenes << QVariantList{k, Padre(k)};
    // Other trees: orders of their own, many with a parent outside the measured tree.
    for (int k = 1; k <= kOtras; ++k)
        ordenes << QVariantList{kArbol + k, k % 4 == 0 ? 0 : kArbol + (k + 3) / 4};
    for (int u = 1; u <= kUnidades; ++u) {
        unidades << QVariantList{1, bench::UnidadOrden(u),
                                 bench::UnidadControl(u) ? QStringLiteral("Control") : QStringLiteral("Interna")};
        if (!bench::UnidadControl(u))
            for (int p = 0; p < 3; ++p)
                partes << QVariantList{1 + p, QDateTime(QDate(2026, 3, 1 + u % 28), QTime(0, 0)),
                                       QDateTime(QDate(1899, 12, 30), QTime(u / 60 % 24, u % 60)), 1,
                                       bench::UnidadOrden(u), bench::GradoParte(u, p)};
    }
    QString error;
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    BenchCheck(InsertarLista(c, "ordenf", {{"NumeroOrden", "integer"}, {"OrdenPrincipal", "integer"}}, ordenes, &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "udadint",
                             {{"NumeroOrden", "integer"}, {"Unidad", "text"}, {"TipoOperacion", "text"}}, unidades,
                             &error),
               qPrintable(error));
    BenchCheck(InsertarLista(c, "partef",
                             {{"CodigoOperario", "integer"},
                              {"Fecha", "timestamp"},
                              {"Hora", "timestamp"},
                              {"NumeroOrden", "integer"},
                              {"Unidad", "text"},
                              {"GradoAvance", "text"}},
                             partes, &error),
               qPrintable(error));
    BenchCheck(c.Commit(), "confirmación de carga");
    c.ExecuteNative("ANALYZE");
}

// The text GetOTHijas gives of the tree: depth first, children in number order.
QString HijasEsperadas()
{
    QString t;
    std::function<void(int)> recorrer = [&](int k) {
        t += QString::number(k) + QLatin1Char('|');
        for (int h = (k - 1) * kHijos + 2; h <= (k - 1) * kHijos + 1 + kHijos && h <= kArbol; ++h)
            recorrer(h);
    };
    recorrer(1);
    return t;
}

void Medir(const TSqlConnectionParams& base, const char* motor)
{
    TXOQDatabase db;
    TSqlConnection& c = db.Conexion();
    bench::AbrirBase(c, base, "fabbench", 0);
    Cargar(c);
    TMDFabricacion fabricacion(&db);

    // ---- The tree of 1,000 orders ----
    const QString esperadas = HijasEsperadas();
    TRondas caminoA, baseA;
    QString hijas;
    qint64 sentencias = 0;
    int nodosDesnudos = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const qint64 antes = c.StatementCount();
        caminoA.Anotar(Milisegundos([&] { hijas = fabricacion.GetOTHijas(1); }));
        sentencias = c.StatementCount() - antes;
        baseA.Anotar(Milisegundos([&] {
            QVariantList nivel{1};
            nodosDesnudos = 1;
            while (!nivel.isEmpty()) {
                QVariantList siguiente;
                for (const QVariantList& trozo : TrozosLista(nivel)) {
                    const TListaLigada l = ListaLigada(c, trozo, QStringLiteral("integer"));
                    const TSqlResult r = c.Execute(
                        "SELECT OrdenPrincipal, NumeroOrden FROM ORDENF WHERE OrdenPrincipal" + l.Condicion +
                            " ORDER BY OrdenPrincipal, NumeroOrden",
                        l.Valores);
                    BenchCheck(r.ok, qPrintable(r.error));
                    for (const auto& f : r.rows)
                        siguiente << f[1];
                }
                nodosDesnudos += int(siguiente.size());
                nivel = siguiente;
            }
        }));
    }
    BenchCheck(hijas == esperadas, "descendientes de la orden");
    BenchCheckCount(hijas.count(QLatin1Char('|')), kArbol, "nodos del árbol");
    BenchCheckCount(nodosDesnudos, kArbol, "nodos de los selects desnudos");
    // One statement a level (a level of more than a bound list's values takes one per slice).
    int porNivel = 0;
    for (int desde = 1, nivel = 1; desde <= kArbol; desde += nivel, nivel *= kHijos)
        porNivel += (std::min(nivel, kArbol - desde + 1) + kValoresPorLista - 1) / kValoresPorLista;
    BenchCheckCount(sentencias, porNivel, "sentencias del árbol (una por nivel)");
    std::printf("%s: árbol de %d órdenes de profundidad 6 entre %d: %.1f ms; selects desnudos por nivel %.1f ms; x%.2f "
                "(mediana x%.2f); %lld sentencias\n",
                motor, kArbol, kArbol + kOtras, caminoA.Mejor(), baseA.Mejor(), caminoA.Mejor() / baseA.Mejor(),
                MedianaProporcion(caminoA, baseA), sentencias);

    // ---- The grades of a window of 500 units ----
    QStringList ventana;
    for (int u = 1; u <= kUnidades; ++u)
        ventana << bench::UnidadOrden(u);
    TRondas caminoG, baseG;
    QHash<QString, QString> grados;
    int filasDesnudas = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const qint64 antes = c.StatementCount();
        caminoG.Anotar(Milisegundos([&] { grados = fabricacion.GradosAvanceUnidades(1, TTipoUnidad::INT, ventana); }));
        sentencias = c.StatementCount() - antes;
        baseG.Anotar(Milisegundos([&] {
            const TSqlResult r = c.Execute(
                "SELECT Unidad, MAX(GradoAvance) FROM PARTEF WHERE NumeroOrden = ? GROUP BY Unidad ORDER BY Unidad", {1});
            BenchCheck(r.ok, qPrintable(r.error));
            filasDesnudas = int(r.rows.size());
        }));
    }
    for (int u = 1; u <= kUnidades; ++u)
        BenchCheck(grados.value(bench::UnidadOrden(u)) == bench::GradoInternaEsperado(u, kUnidades),
                   qPrintable("grado de " + bench::UnidadOrden(u)));
    BenchCheckCount(filasDesnudas, kUnidades - kUnidades / 10, "unidades con partes del select desnudo");
    BenchCheckCount(sentencias, 1, "sentencias de la ventana de grados");
    std::printf("%s: grados de una ventana de %d unidades internas: %.2f ms; select agrupado desnudo %.2f ms; x%.2f "
                "(mediana x%.2f); %lld sentencias\n",
                motor, kUnidades, caminoG.Mejor(), baseG.Mejor(), caminoG.Mejor() / baseG.Mejor(),
                MedianaProporcion(caminoG, baseG), sentencias);
    bench::BorrarBase(c);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir carpeta;
    for (const auto& [params, motor] : bench::Motores(carpeta.path()))
        Medir(params, motor);
    return 0;
}
