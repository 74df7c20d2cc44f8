// Timing of the programmable listing on SQLite:
//  - a listing of 50,000 rows (LISTADO_FILAS) and 12 columns, grouped with totals, written to PDF,
//  - the table-mode sort of the same rows by the designer (sorted by the statement that reads
//    them: the table gives its rows by an SQL condition, so no temporary table is needed), the
//    designer's window made before the clock starts,
// each as a ratio to a bare QSqlQuery that reads the same rows, with the peak memory after each.
// The listing to PDF is also set against the same PDF drawn by hand: the same rows, group
// headers and totals, page headers, footers and page breaks painted with QPainter on a
// QPdfWriter in a plain loop (no report engine). The bare query, the listing and the hand-drawn
// PDF run alternately, best of N (the first argument, 3 by default), and so do the bare query
// and the table-mode sort after them; beside the best of each, the median of the rounds' own
// ratios (each road to the bare query run just before it). The listing's PDF is checked with
// pdfinfo and pdftotext (its pages, a row and a group's total on their page).
// Each timed listing writes a new file, as a user printing a listing does: the previous run's
// PDF is removed before the timing starts, so emptying its 40 MB is not counted.
#include "BenchCheck.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/TfGENECPRO.h"
#include "core/dialogs/TfGENELPRO.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/ZonaHoraria.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/report/DestinosInforme.h"
#include "support/HerramientasExternas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace
{

// The rows, 50,000 unless LISTADO_FILAS says (to see the cost stay flat as the table grows, and
// at 0 or 1 row what a run costs whatever its rows).
const int kFilas = [] {
    bool ok = false;
    const int filas = qEnvironmentVariableIntValue("LISTADO_FILAS", &ok);
    return ok && filas >= 0 ? filas : 50000;
}();
constexpr int kGrupos = 25;

long PicoMemoriaMB()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}


const char* kColumnas = "Grupo, Id, Nombre, Importe, Cantidad, Precio, Descuento, Neto, Iva, "
                        "Total, Referencia, Observacion";

void Llenar(TSqlConnection& c)
{
    BenchCheck(c.Execute("CREATE TABLE VENTA (Id int NOT NULL PRIMARY KEY, Grupo varchar(10), "
                         "Nombre varchar(40), Importe float, Cantidad float, Precio float, "
                         "Descuento float, Neto float, Iva float, Total float, "
                         "Referencia varchar(20), Observacion varchar(40))")
                   .ok,
               "create the table");
    BenchCheck(c.BeginTransaction(), "begin the fill");
    for (int i = 0; i < kFilas; ++i)
        BenchCheck(c.Execute("INSERT INTO VENTA (Id, Grupo, Nombre, Importe, Cantidad, Precio, "
                             "Descuento, Neto, Iva, Total, Referencia, Observacion) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             {i, QStringLiteral("G%1").arg(i % kGrupos, 2, 10, QChar('0')),
                              QStringLiteral("Nombre %1").arg(i), i * 1.25, 2.0, i * 0.625, 0.0,
                              i * 1.25, i * 0.2625, i * 1.5125, QStringLiteral("R%1").arg(i),
                              QStringLiteral("Obs %1").arg(i)})
                       .ok,
                   "insert a row");
    BenchCheck(c.Commit(), "commit the fill");
}

// The page and columns of the built listing, for the hand-drawn PDF: where each column stands,
// the band heights and the fonts' sizes. Only measures are read; nothing of the report runs.
struct TColumnaAMano {
    QString Titulo;
    int Indice = 0; // in the query's columns
    double X = 0, Ancho = 0;
    bool Numero = false;
};

struct TGeometria {
    double AnchoPagina = 0, AltoPagina = 0, MargenIzquierdo = 0, MargenSuperior = 0,
           MargenInferior = 0;
    double Cabecera = 0, Columnas = 0, Detalle = 0, Grupo = 0, PieGrupo = 0, Resumen = 0, Pie = 0;
    std::vector<TColumnaAMano> ColumnasListado;
};

TGeometria Geometria(const TInforme& r)
{
    TGeometria g;
    g.AnchoPagina = r.AnchoPagina;
    g.AltoPagina = r.AltoPagina;
    g.MargenIzquierdo = r.MargenIzquierdo;
    g.MargenSuperior = r.MargenSuperior;
    g.MargenInferior = r.MargenInferior;
    const auto alto = [&](TTipoBanda tipo) { return r.Banda(tipo) ? r.Banda(tipo)->Alto : 0.0; };
    g.Cabecera = alto(TTipoBanda::CabeceraPagina);
    g.Columnas = alto(TTipoBanda::CabeceraColumnas);
    g.Detalle = alto(TTipoBanda::Detalle);
    g.Grupo = alto(TTipoBanda::CabeceraGrupo);
    g.PieGrupo = alto(TTipoBanda::PieGrupo);
    g.Resumen = alto(TTipoBanda::Resumen);
    g.Pie = alto(TTipoBanda::PiePagina);
    const QStringList nombres = QString::fromLatin1(kColumnas).split(QStringLiteral(", "));
    for (const auto& e : r.Banda(TTipoBanda::Detalle)->Elementos()) {
        const auto* campo = dynamic_cast<const TCampoInforme*>(e.get());
        if (!campo)
            continue;
        g.ColumnasListado.push_back({campo->Campo, int(nombres.indexOf(campo->Campo)), campo->X,
                                     campo->Ancho, campo->Alineacion == TAlineacion::Derecha});
    }
    return g;
}

// The listing drawn by hand, as a competent engineer would write it with Qt alone; answers the
// pages and counts the detail rows drawn.
int PdfAMano(QSqlDatabase& db, const TGeometria& g, const QString& fichero, long long& filas)
{
    QPdfWriter pdf(fichero);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(QPageLayout::Landscape);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    pdf.setResolution(600);
    QPainter p(&pdf);
    const double px = pdf.resolution() / 25.4;
    QFont normal(QStringLiteral("Arial"));
    normal.setPointSizeF(8);
    QFont negrita = normal;
    negrita.setBold(true);
    QFont titulo = negrita;
    titulo.setPointSizeF(12);
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const double ancho = g.AnchoPagina - 2 * g.MargenIzquierdo;
    const double limite = g.AltoPagina - g.MargenInferior - g.Pie;
    const auto texto = [&](double x, double y, double w, double h, const QString& t, int alinear) {
        p.drawText(QRectF((g.MargenIzquierdo + x) * px, y * px, w * px, h * px),
                   alinear | Qt::AlignTop | Qt::TextSingleLine, t);
    };
    const auto linea = [&](double y) {
        p.drawLine(QPointF(g.MargenIzquierdo * px, y * px),
                   QPointF((g.MargenIzquierdo + ancho) * px, y * px));
    };
    int pagina = 0;
    double y = 0;
    const auto piePagina = [&] {
        p.setFont(normal);
        texto(0, limite + g.Pie / 4, ancho, g.Pie / 3, QStringLiteral("Página  %1").arg(pagina),
              Qt::AlignHCenter);
    };
    const auto nuevaPagina = [&] {
        if (pagina > 0) {
            piePagina();
            pdf.newPage();
        }
        ++pagina;
        y = g.MargenSuperior;
        p.setFont(titulo);
        p.setPen(Qt::darkCyan);
        texto(0, y + g.Cabecera / 6, ancho, g.Cabecera / 4, QStringLiteral("Ventas"), Qt::AlignHCenter);
        y += g.Cabecera;
        p.setFont(negrita);
        for (const TColumnaAMano& c : g.ColumnasListado) {
            p.fillRect(QRectF((g.MargenIzquierdo + c.X) * px, y * px, c.Ancho * px, g.Columnas * 0.75 * px),
                       Qt::black);
            p.setPen(Qt::white);
            texto(c.X, y, c.Ancho, g.Columnas, c.Titulo, Qt::AlignLeft);
        }
        p.setPen(Qt::black);
        y += g.Columnas;
    };
    const auto sitio = [&](double alto) {
        if (y + alto > limite + 1e-9)
            nuevaPagina();
    };
    const size_t n = g.ColumnasListado.size();
    std::vector<double> sumaGrupo(n, 0.0), sumaTotal(n, 0.0);
    const auto totales = [&](double alto, double arriba, std::vector<double>& sumas) {
        sitio(alto);
        linea(y + arriba / 2);
        p.setFont(negrita);
        for (size_t i = 0; i < n; ++i) {
            const TColumnaAMano& c = g.ColumnasListado[i];
            if (c.Numero)
                texto(c.X, y + arriba, c.Ancho, alto - arriba, es.toString(sumas[i], 'f', 2), Qt::AlignRight);
            sumas[i] = 0;
        }
        y += alto;
    };
    nuevaPagina();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    BenchCheck(q.exec(QStringLiteral("SELECT %1 FROM VENTA ORDER BY Grupo, Id").arg(kColumnas)),
               "the hand-drawn PDF's query");
    QString grupo;
    filas = 0;
    for (; q.next(); ++filas) {
        const QString clave = q.value(0).toString();
        if (filas == 0 || clave != grupo) {
            if (filas > 0)
                totales(g.PieGrupo, 2 * g.PieGrupo / 17, sumaGrupo);
            sitio(g.Grupo + g.Detalle);
            p.setFont(negrita);
            p.setPen(Qt::darkBlue);
            texto(0, y + g.Grupo / 8, 30, g.Grupo / 2, QStringLiteral("Grupo:"), Qt::AlignLeft);
            p.setPen(Qt::black);
            texto(12, y + g.Grupo / 8, 40, g.Grupo / 2, clave, Qt::AlignLeft);
            y += g.Grupo;
            grupo = clave;
        }
        sitio(g.Detalle);
        p.setFont(normal);
        for (size_t i = 0; i < n; ++i) {
            const TColumnaAMano& c = g.ColumnasListado[i];
            const QVariant v = q.value(c.Indice);
            if (c.Numero) {
                const double d = v.toDouble();
                sumaGrupo[i] += d;
                sumaTotal[i] += d;
                texto(c.X, y, c.Ancho, g.Detalle, es.toString(d, 'f', 2), Qt::AlignRight);
            } else {
                texto(c.X, y, c.Ancho, g.Detalle, v.toString(), Qt::AlignLeft);
            }
        }
        y += g.Detalle;
    }
    if (filas > 0)
        totales(g.PieGrupo, 2 * g.PieGrupo / 17, sumaGrupo);
    totales(g.Resumen, 8 * g.Resumen / 17, sumaTotal);
    piePagina();
    p.end();
    return pagina;
}

// The listing's PDF as a reader sees it: its pages, a row and a group's total on their page.
void ComprobarPdf(const QString& pdf, int paginas)
{
    const QString info = QString::fromUtf8(EjecutarHerramienta("pdfinfo", {pdf}).Salida);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    BenchCheck(m.hasMatch(), "pdfinfo reads the listing's PDF");
    BenchCheckCount(m.captured(1).toLongLong(), paginas, "pages of the listing's PDF");
    const QString primera = QString::fromUtf8(
        EjecutarHerramienta("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"}).Salida);
    // Group G00 holds the ids 0, 25, 50 ...: its second row, id 25, lies on the first page; with
    // fewer rows the page shows only its title and footer.
    QStringList esperados = {"Ventas", "Página"};
    if (kFilas > 25)
        esperados += {"Grupo: G00", "Nombre 25", "31,25", "37,8125", "R25", "Obs 25"};
    for (const QString& esperado : esperados) {
        BenchCheck(primera.contains(esperado),
                   qPrintable(QStringLiteral("page 1 shows %1:\n%2").arg(esperado, primera)));
    }
    // The last two pages hold the last group's total and the grand total.
    const QString ultima = QString::fromUtf8(
        EjecutarHerramienta("pdftotext", {"-layout", "-f", QString::number(qMax(1, paginas - 1)), "-l",
                                          QString::number(paginas), pdf, "-"})
            .Salida);
    // The grand total of Importe: 1.25 * (0 + 1 + ... + 49,999).
    const QString total = FieldText::FloatToStr(1.25 * (kFilas - 1.0) * kFilas / 2);
    BenchCheck(ultima.contains(total), qPrintable("the last page shows the total " + total + ":\n" + ultima));
}

} // namespace

int main(int argc, char** argv)
{
    // As the program starts: local times read the zone file once, not at every conversion.
    FijarZonaHorariaDelProceso();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir carpeta;

    TfGENEINIC marco;
    TSqlConnectionParams p;
    p.dataFolder = carpeta.path();
    for (auto [conexion, nombre] : {std::pair{&marco.Database->Conexion(), "XOQ1"},
                                    std::pair{&marco.DatabaseGeneral->Conexion(), "XOQGENERAL"}}) {
        p.database = nombre;
        if (!conexion->Open(p)) {
            BenchCheck(conexion->CreateDatabase(nombre), "create the database");
            BenchCheck(conexion->ChangeDatabase(nombre), "open the database");
        }
    }
    marco.Database->SetDatabaseName("XOQ1");
    marco.DatabaseGeneral->SetDatabaseName("XOQGENERAL");
    TOpcionesCreacionTabla opciones;
    opciones.CarpetaDefiniciones = QStringLiteral(TARVELO_BENCH_DEFINICIONES);
    QString tabla = "NOMBTTEM";
    BenchCheck(CreacionTablaOK(tabla, marco.DatabaseGeneral->Conexion(), {}, -1, opciones),
               "create NOMBTTEM");
    tabla = "FORMLIST";
    BenchCheck(CreacionTablaOK(tabla, marco.Database->Conexion(), {}, -1, opciones),
               "create FORMLIST");
    Llenar(marco.Database->Conexion());
    TModuloDatos modulo;
    ModuloDatos = &modulo;
    const long memoriaInicial = PicoMemoriaMB();

    // Bare: the same rows in the same order through Qt Sql.
    auto db = QSqlDatabase::addDatabase("QSQLITE", "bench_bare");
    db.setDatabaseName(carpeta.filePath("XOQ1.db"));
    BenchCheck(db.open(), "open the database file with Qt Sql");
    const auto consultaDesnuda = [&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        BenchCheck(q.exec(QStringLiteral("SELECT %1 FROM VENTA ORDER BY Grupo, Id").arg(kColumnas)),
                   "bare query");
        long long filas = 0;
        double suma = 0;
        for (; q.next(); ++filas)
            suma += q.value(3).toDouble();
        BenchCheckCount(filas, kFilas, "rows read by the bare query");
    };
    double msBare = Milisegundos(consultaDesnuda);

    // The listing: grouped by Grupo (not a column), totals of every numeric column, to PDF;
    // alternately with the same PDF drawn by hand.
    const int repeticiones = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    // A second argument "solo" leaves the hand-drawn PDF out (to profile the listing alone).
    const bool soloListado = argc > 2 && QByteArray(argv[2]) == "solo";
    long long impresas = 0, aMano = 0;
    int paginas = 0, paginasAMano = 0;
    const QString pdf = carpeta.filePath("listado.pdf");
    const QString pdfAMano = carpeta.filePath("a_mano.pdf");
    double msAMano = 1e18;
    // Each round's bare query and listing, for the median of their ratios.
    TRondas bareListado, rondasListado;
    for (int vuelta = 0; vuelta < repeticiones; ++vuelta) {
        bareListado.Anotar(Milisegundos(consultaDesnuda));
        msBare = std::min(msBare, bareListado.Ms.back());
        TGeometria geometria;
        QFile::remove(pdf);
        rondasListado.Anotar(Milisegundos([&] {
            TXOQQuery consulta;
            consulta.SetDatabaseName("XOQ1");
            consulta.SQL().SetText(QStringLiteral("SELECT %1 FROM VENTA ORDER BY Grupo, Id").arg(kColumnas));
            BenchCheck(modulo.EjecutarQuery(&consulta), "the listing's query");
            consulta.FieldByName("Grupo")->Tag = 999;
            TfGENELPRO listado;
            listado.DataSet = &consulta;
            listado.ReportTitle = "Ventas";
            listado.GroupExpression = "Grupo";
            listado.ColumnasConTotales = "Todas";
            listado.Apaisado = true;
            listado.Construir();
            // The detail rows printed, counted as each one is about to print.
            impresas = 0;
            listado.Informe().Banda(TTipoBanda::Detalle)->AntesDeImprimir = [&](TBandaInforme&, bool&) { ++impresas; };
            TDestinoPdf destino(pdf);
            paginas = listado.Informe().Generar(destino);
            geometria = Geometria(listado.Informe());
        }));
        BenchCheckCount(impresas, kFilas, "detail rows printed");
        BenchCheck(QFileInfo(pdf).size() > 0 && paginas >= qMax(1, kFilas / 50), "the PDF");
        if (soloListado)
            continue;
        msAMano = std::min(msAMano, Milisegundos([&] { paginasAMano = PdfAMano(db, geometria, pdfAMano, aMano); }));
        BenchCheckCount(aMano, kFilas, "detail rows drawn by hand");
        BenchCheckCount(paginasAMano, paginas, "pages drawn by hand");
    }
    const double msListado = rondasListado.Mejor();
    ComprobarPdf(pdf, paginas);
    // TARVELO_BENCH_PDF keeps a copy of the listing's PDF, to compare two builds' files.
    if (const QString copia = qEnvironmentVariable("TARVELO_BENCH_PDF"); !copia.isEmpty()) {
        QFile::remove(copia);
        BenchCheck(QFile::copy(pdf, copia), "keep a copy of the listing's PDF");
    }
    const long memoriaListado = PicoMemoriaMB();

    // Table mode: the designer sorts the caller's table; alternately with the bare query, best
    // of N as the listing. The designer's window is made (and destroyed) off the clock: a user
    // opens it once and sorts in it, and its widgets are no part of the sort.
    const auto clasificar = [&](TfGENECPRO& disenador) {
        long long ordenadas = 0;
        TXOQTable venta;
        venta.SetDatabaseName("XOQ1");
        venta.SetTableName("VENTA");
        venta.Open();
        BenchCheck(disenador.Preparar(venta.DataSet(), {}, "TablaLogica", {}), "the designer");
        disenador.LBSeleccionado->clear();
        disenador.LBSeleccionado->addItems({"Grupo", "Importe", "Nombre", "Id"});
        BenchCheck(disenador.PrepararDatos(), "the table's filters");
        BenchCheck(disenador.Clasificar(), "the sort");
        TDataSet* datos = disenador.DatosClasificados();
        const TField* campoGrupo = datos->FieldByName("Grupo");
        QString anterior;
        for (datos->First(); !datos->Eof(); datos->Next()) {
            const QString grupo = campoGrupo->AsString();
            BenchCheck(anterior <= grupo, "rows in the order of the selection");
            anterior = grupo;
            ++ordenadas;
        }
        disenador.Salir();
        BenchCheckCount(ordenadas, kFilas, "rows sorted by the designer");
    };
    TRondas bareClasificar, rondasClasificar;
    for (int vuelta = 0; vuelta < repeticiones; ++vuelta) {
        bareClasificar.Anotar(Milisegundos(consultaDesnuda));
        msBare = std::min(msBare, bareClasificar.Ms.back());
        TfGENECPRO disenador;
        rondasClasificar.Anotar(Milisegundos([&] { clasificar(disenador); }));
    }
    const double msClasificar = rondasClasificar.Mejor();
    const long memoriaClasificar = PicoMemoriaMB();

    std::printf("bare QSqlQuery, %d rows x 12 columns:      %8.1f ms\n", kFilas, msBare);
    if (!soloListado)
        std::printf("hand-drawn PDF (QPainter on QPdfWriter):     %8.1f ms  (x%.1f the bare query)\n", msAMano,
                    msAMano / msBare);
    std::printf("listing to PDF (%d pages, groups, totals): %8.1f ms  (x%.1f the bare query, x%.2f the "
                "hand-drawn PDF)  peak %ld MB (+%ld)\n",
                paginas, msListado, msListado / msBare, msListado / msAMano, memoriaListado,
                memoriaListado - memoriaInicial);
    std::printf("table-mode sort:                             %8.1f ms  (x%.1f)  peak %ld MB (+%ld)\n",
                msClasificar, msClasificar / msBare, memoriaClasificar,
                memoriaClasificar - memoriaListado);
    std::printf("median of the %d rounds' own ratios to the bare query run just before: listing x%.2f, "
                "table-mode sort x%.2f\n",
                repeticiones, MedianaProporcion(rondasListado, bareListado),
                MedianaProporcion(rondasClasificar, bareClasificar));
    ModuloDatos = nullptr;
    return 0;
}
