// The route sheets of many routings: 250, 500 and 1,000 routings of 5 internal operations with
// 2 alternatives each and 8 components, valued, built by the route-sheet builder against the
// bare selects of the same rows in the same run (the routings with their articles, then for
// each routing its operations, its alternatives and its components with their articles: the
// statements the sheets need, their rows only fetched), on SQLite and, when
// TARVELO_TEST_PG_HOST is set, PostgreSQL. Checked: the header and line counts (30 lines a
// routing), the bare rows, and the valuation of a component line. Then the listing window
// (never shown) lists the 1,000 routings to a PDF once, checked by its page count.
#include "FacturacionBench.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "production/masters/HojasRuta.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODLDHR.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QRegularExpression>

namespace
{
// These three counts fix the expected sizes. A sheet has 5 * (1 + 2 + 1) + 1 + 1 + 8 = 30 lines,
// while the bare selects read 1 + 5 * 3 + 8 = 24 rows a routing, since separators and the title
// are not stored.
constexpr int kOperaciones = 5;
constexpr int kAlternativas = 2;
constexpr int kComponentes = 8;
// Each operation, its alternatives and a separator; a closing separator, the materials title
// and the components.
constexpr int kLineasRuta = kOperaciones * (1 + kAlternativas + 1) + 1 + 1 + kComponentes;
// Each round runs both roads. The printed times are the best of the rounds, and the median ratio
// is what Medir compares between sizes.
constexpr int kRondas = 7;

// Padding to five digits makes text order match numeric order: P00002 sorts before P00010, which
// P2 and P10 would not.
QString CodigoArticulo(int n) { return QStringLiteral("P%1").arg(n, 5, 10, QLatin1Char('0')); }

// Fills the company database with Rutas identical routings; the general one is only passed on for
// the creation of tables. The rows are first gathered in memory and then inserted table by table.
void Cargar(TSqlConnection& c, TSqlConnection& general, int Rutas)
{
    bench::CrearTablas(c,
                       {"PARAGENE", "ARTICULO", "RUTA", "OPERCION", "OPERALT", "COMPONEN", "PROCESO", "PROVEEDR",
                        "GCNTROL", "MOVIMTO", "IMPRESO", "CTRLIMPR", "NOMBTTEM", "RESPDOC"},
                       &general);
    bench::Ejecutar(c, "INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase) VALUES (1, 1)");
    bench::Ejecutar(c, "INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('CNC', 'Torno CNC', 20)");
    // The print form used by the listing. Its layout is bound as a parameter, so its line breaks
    // reach the column as they are.
    bench::Ejecutar(c, "INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                       "Instrucciones) VALUES ('HR', 'Hoja de ruta', 'Hoja Ruta', 'Grafico', 'A4-Apaisado', 'Ninguno', ?)",
                    {QStringLiteral("[SISTEMA]\nInicioLineas=30\nFinLineas=190\nAlturaLinea=5\n[CABECERA]\nFont=Arial;12\nText=10;10;0;RUTA\nCamp=50;10;0;CodigoArticulo\n"
                                    "[LINEAS]\nCamp=10;0;0;NumeroOperacion\nCamp=30;0;0;Descripcion\n"
                                    "Camp=150;0;0;Observaciones\n")});
    TFilasLista articulos, rutas, operaciones, alternativas, componentes, movimientos;
    // Component k gets a single stock movement with average price k. Distinct prices let the check
    // tell one component's valuation from another's: 2.5 of C8 is worth 20.
    for (int k = 1; k <= kComponentes; ++k) {
        articulos << QVariantList{QStringLiteral("C%1").arg(k), QStringLiteral("Componente %1").arg(k),
                                  QStringLiteral("KG")};
        movimientos << QVariantList{k, QStringLiteral("C%1").arg(k), QDateTime(QDate(2026, 1, 1), QTime(8, 0)),
                                    double(k)};
    }
    for (int r = 1; r <= Rutas; ++r) {
        const QString a = CodigoArticulo(r);
        articulos << QVariantList{a, QStringLiteral("Pieza %1").arg(r), QStringLiteral("UD")};
        rutas << QVariantList{a, QStringLiteral("A"), QStringLiteral("Ruta %1").arg(r), QStringLiteral("En Vigor")};
        for (int o = 1; o <= kOperaciones; ++o) {
            // Values are matched to columns by position, so this order must follow the list op
            // further down. Operations are numbered 10, 20 and so on up to 50.
            operaciones << QVariantList{a, QStringLiteral("A"), o * 10, QStringLiteral("Interna"), QStringLiteral("CNC"),
                                        QStringLiteral("Operación %1").arg(o), 0.5, 0.1, QStringLiteral("Horas")};
            for (int l = 1; l <= kAlternativas; ++l)
                alternativas << QVariantList{a, QStringLiteral("A"), o * 10, l, QStringLiteral("Interna"),
                                             QStringLiteral("CNC"), QStringLiteral("Alternativa %1").arg(l), 0.5, 0.2,
                                             QStringLiteral("Horas")};
        }
        // With 1,000 routings the lists end up with 1,008 articles, 5,000 operations, 10,000
        // alternatives and 8,000 components. The eight component articles are shared by the
        // routings.
        for (int k = 1; k <= kComponentes; ++k)
            componentes << QVariantList{a, QStringLiteral("A"), k, QStringLiteral("C%1").arg(k), 2.5, 10};
    }
    QString error;
    // The error text is shared between calls, so the table name is put in front of it to tell
    // which insert failed.
    const auto insertar = [&](const char* Tabla, const QList<TColumnaLista>& Columnas, const TFilasLista& Filas) {
        BenchCheck(InsertarLista(c, QString::fromLatin1(Tabla), Columnas, Filas, &error),
                   qPrintable(QString::fromLatin1(Tabla) + ": " + error));
    };
    BenchCheck(c.BeginTransaction(), "transacción de carga");
    insertar("articulo", {{"Codigo", "text"}, {"Descripcion", "text"}, {"UnidadMedida", "text"}}, articulos);
    insertar("movimto", {{"Numero", "integer"}, {"CodigoArticulo", "text"}, {"Fecha", "timestamp"},
                         {"PrecioMedio", "float8"}},
             movimientos);
    insertar("ruta", {{"CodigoArticulo", "text"}, {"CodigoRuta", "text"}, {"Descripcion", "text"}, {"Situacion", "text"}},
             rutas);
    const QList<TColumnaLista> op{{"CodigoArticulo", "text"},        {"CodigoRuta", "text"},
                                  {"NumeroOperacion", "integer"},    {"TipoOperacion", "text"},
                                  {"CodigoProceso", "text"},         {"Descripcion", "text"},
                                  {"TiempoPreparacionPrev", "float8"}, {"TiempoEjecucionPrev", "float8"},
                                  {"UnidadTiempo", "text"}};
    insertar("opercion", op, operaciones);
    // An alternative has the columns of an operation plus its line number. Position 3 is right
    // after NumeroOperacion, the same place Linea takes in the rows built above.
    QList<TColumnaLista> alt = op;
    alt.insert(3, {"Linea", "integer"});
    insertar("operalt", alt, alternativas);
    insertar("componen", {{"CodigoArticulo", "text"}, {"CodigoRuta", "text"}, {"NumeroSecuencia", "integer"},
                          {"CodigoComponente", "text"}, {"Cantidad", "float8"}, {"NumeroOperacion", "integer"}},
             componentes);
    BenchCheck(c.Commit(), "confirmación de carga");
    // Refreshes the planner's statistics once the rows are committed, so that both roads are
    // planned with the real table sizes.
    c.ExecuteNative("ANALYZE");
}

// The rows the sheets are made of, read by the same statements with nothing done to them.
qint64 SelectsDesnudos(TSqlConnection& c)
{
    // One select for the routings and three for each of them: 3,001 statements for 1,000 routings.
    // The left join keeps a routing even when its article does not exist.
    const TSqlResult rutas = c.Execute("SELECT R.CodigoArticulo, R.CodigoRuta, R.Descripcion, R.Version, R.Situacion, "
                                       "AR.Codigo, AR.Descripcion, AR.CodigoCliente FROM RUTA R LEFT JOIN ARTICULO AR "
                                       "ON AR.Codigo = R.CodigoArticulo ORDER BY R.CodigoArticulo, R.CodigoRuta");
    BenchCheck(rutas.ok, qPrintable("rutas: " + rutas.error));
    qint64 filas = rutas.rows.size();
    for (const auto& r : rutas.rows) {
        // Article and route code, in the order of the two placeholders shared by the three selects
        // below.
        const QVariantList clave{r[0], r[1]};
        for (const char* sql :
             {"SELECT * FROM OPERCION WHERE CodigoArticulo = ? AND CodigoRuta = ? ORDER BY NumeroOperacion",
              "SELECT * FROM OPERALT WHERE CodigoArticulo = ? AND CodigoRuta = ? ORDER BY NumeroOperacion, Linea",
              "SELECT C.CodigoComponente, C.CodigoRutaComponente, C.Cantidad, C.NumeroOperacion, C.DescuentoManual, "
              "AR.Codigo, AR.Descripcion, AR.UnidadMedida FROM COMPONEN C LEFT JOIN ARTICULO AR ON AR.Codigo = "
              "C.CodigoComponente WHERE C.CodigoArticulo = ? AND C.CodigoRuta = ? ORDER BY C.NumeroSecuencia"}) {
            const TSqlResult d = c.Execute(QString::fromLatin1(sql), clave);
            BenchCheck(d.ok, qPrintable(QString::fromLatin1(sql) + " -> " + d.error));
            filas += d.rows.size();
        }
    }
    return filas;
}

// Measures one size and returns the median ratio of builder to bare selects. The two roads
// alternate within each round, so a slow spell of the machine tends to touch both.
double Proporcion(TSqlConnection& c, TMDAlmacen& almacen, const char* motor, int Rutas)
{
    TRondas camino, desnudo;
    TFilasHojasRuta filas;
    qint64 filasDesnudas = 0, sentencias = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        const qint64 antes = c.StatementCount();
        camino.Anotar(Milisegundos([&] {
            // A new builder each round, inside the timed block, so its construction is counted and
            // no state of its own passes to the next round. The stock module is shared by the
            // rounds.
            THojasRuta hojas(c, &almacen, nullptr);
            QString error;
            // Emptied each time, so that the counts checked after the loop are those of the last
            // round alone.
            filas = {};
            BenchCheck(hojas.Generar(TSeleccionHojasRuta{}, filas, error), qPrintable("hojas: " + error));
        }));
        // Taken before the bare selects run, otherwise their statements would be counted as the
        // builder's.
        sentencias = c.StatementCount() - antes;
        desnudo.Anotar(Milisegundos([&] { filasDesnudas = SelectsDesnudos(c); }));
    }
    BenchCheckCount(filas.Cabeceras.size(), Rutas, "cabeceras");
    BenchCheckCount(filas.Lineas.size(), qlonglong(Rutas) * kLineasRuta, "líneas");
    BenchCheckCount(filasDesnudas, qlonglong(Rutas) * (1 + kOperaciones * (1 + kAlternativas) + kComponentes),
                    "filas de los selects desnudos");
    // The last component of a routing: 2.5 of C8 at its average price 8.
    const TLineaHojaRuta& ultima = filas.Lineas[kLineasRuta - 1];
    // Index 29 is the last line of the first routing. The valuation is tested for presence before
    // it is read, and the exact comparison holds because 2.5, 8 and 20 have exact binary forms.
    BenchCheck(ultima.Tipo == TTipoLineaHojaRuta::Componente && ultima.Valoracion && *ultima.Valoracion == 20,
               "valoración del componente");
    const double mediana = MedianaProporcion(camino, desnudo);
    std::printf("%s: hojas de %d rutas (%d líneas): %.1f ms; selects desnudos %.1f ms; x%.2f (mediana x%.2f); "
                "%.2f sentencias por ruta\n",
                motor, Rutas, Rutas * kLineasRuta, camino.Mejor(), desnudo.Mejor(), camino.Mejor() / desnudo.Mejor(),
                mediana, double(sentencias) / Rutas);
    return mediana;
}

// The listing window lists every routing to a PDF: generation, the engine's tables and the pages.
void ListadoPdf(TfGENEINIC& marco, const char* motor, const QString& pdf, int Rutas)
{
    // Preview and print dialog are turned off because nobody is there to answer them.
    PrevisualizarImpreso = false;
    ImpresionSinDialogo = true;
    TfPRODLDHR listado;
    listado.VisualizacionPrevia->SetChecked(false);
    listado.ImpresoraIncondicional = QStringLiteral("PDF:") + pdf;
    // The button's handler is called directly on a window that is not shown, so the time covers
    // the whole listing from reading the rows to writing the PDF.
    const double ms = Milisegundos([&] { listado.pbListarClick(); });
    BenchCheck(listado.ResultadoImpresion == int(TResultadoImpresion::Impreso), "el listado no imprimió");
    // The page count comes from the external tool pdfinfo. If its output has no "Pages:" entry,
    // the capture is empty, the count becomes 0 and the check below fails, showing that output.
    const QString info = QString::fromUtf8(EjecutarHerramienta("pdfinfo", {pdf}).Salida);
    const int paginas = QRegularExpression("Pages:\\s+(\\d+)").match(info).captured(1).toInt();
    // A lower bound only: each routing needs at least one page, and a sheet may run on to more.
    BenchCheck(paginas >= Rutas, qPrintable("páginas del PDF: " + info));
    std::printf("%s: listado de %d rutas a PDF: %.0f ms, %d páginas\n", motor, Rutas, ms, paginas);
    (void)marco;
}

bool kConPdf = true;

// Repeats the measurement at three sizes with fresh databases. A ratio that stays level from 250
// to 1,000 routings shows that the builder's cost grows no faster than that of the bare selects.
void Medir(const TSqlConnectionParams& base, const char* motor, const QString& carpeta)
{
    constexpr int kTamanos[] = {250, 500, 1000};
    TfGENEINIC marco;
    TSqlConnection& empresa = marco.Database->Conexion();
    TSqlConnection& general = marco.DatabaseGeneral->Conexion();
    // Starting values that the first ratio replaces on both sides.
    double minimo = 1e18, maximo = 0;
    for (const int rutas : kTamanos) {
        // The company database takes the odd number and the general one the even number: 501 and
        // 500, then 1001 and 1000, then 2001 and 2000. No number repeats across the sizes.
        bench::AbrirBase(empresa, base, "hrbench", 2 * rutas + 1);
        bench::AbrirBase(general, base, "hrbench", 2 * rutas);
        // The connections were opened directly, beneath the database objects, so each object is
        // given the name its connection now has.
        marco.Database->SetDatabaseName(empresa.DatabaseName());
        marco.DatabaseGeneral->SetDatabaseName(general.DatabaseName());
        Cargar(empresa, general, rutas);
        TModuloDatos modulo;
        ModuloDatos = &modulo;
        // Called once the parameter row is loaded and the global points to this module; moving it
        // before Cargar would run it without that row.
        modulo.ParamGeneralesAfterPost();
        TMDAlmacen almacen(nullptr, marco.Database);
        const double p = Proporcion(empresa, almacen, motor, rutas);
        minimo = std::min(minimo, p);
        maximo = std::max(maximo, p);
        // The listing runs once, at the largest size, while the databases and the global module
        // are still in place.
        if (kConPdf && rutas == 1000)
            ListadoPdf(marco, motor, carpeta + QStringLiteral("/hojas.pdf"), rutas);
        // Cleared before the module goes out of scope at the end of this pass; the next size sets
        // its own.
        ModuloDatos = nullptr;
        bench::BorrarBase(empresa);
        bench::BorrarBase(general);
    }
    std::printf("%s: proporción de 250 a 1000 rutas entre x%.2f y x%.2f\n", motor, minimo, maximo);
}
} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, since Qt picks its platform plugin when that is
    // built. With "offscreen" the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FijarLocaleEspanol();
    RegistrarMaestrosProduccion();
    TModuloDatos::DecimalesMonedaBase = 2;
    // "sin-pdf": the sheets only.
    kConPdf = !(argc > 1 && QByteArray(argv[1]) == "sin-pdf");
    // The folder receives the PDF and is deleted with its contents when main returns.
    QTemporaryDir carpeta;
    for (const auto& [parametros, motor] : bench::Motores(carpeta.path()))
        Medir(parametros, motor, carpeta.path());
    return 0;
}
