// Timing and peak memory of the report engine: a listing of 10,000 rows (and 2,500 and 40,000
// for the trend) written to PDF page by page, against the same run kept whole in memory. Each
// figure comes from a child process of its own, so one run's high-water mark does not hide the
// next. The streamed run's growth over the loaded dataset must stay flat as pages grow.
#include "BenchCheck.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/report/DestinosInforme.h"
#include "platform/report/Informe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace
{

// A dataset that makes up its rows in memory, so that no database work enters the report's time or
// memory figures.
class TDatosBench : public TDataSet
{
public:
    explicit TDatosBench(int filas)
        : FFilas(filas)
    {
    }

protected:
    void InternalOpen() override
    {
        // The values given to LoadRow follow this column order.
        DefineColumns({{"CODIGO", ftInteger, 0},
                       {"CLIENTE", ftString, 30},
                       {"DESCRIPCION", ftString, 60},
                       {"FECHA", ftDate, 0},
                       {"IMPORTE", ftFloat, 0}});
        ReserveRows(FFilas);
        // i / 250 never decreases, so each customer's rows are contiguous, as a group break on
        // CLIENTE needs: rows 1 to 249 are Cliente 0000, 250 to 499 Cliente 0001. The amount of
        // row 300 is 11100 % 10000 / 100 = 11.00.
        for (int i = 1; i <= FFilas; ++i) {
            LoadRow({i, QStringLiteral("Cliente %1").arg(i / 250, 4, 10, QLatin1Char('0')),
                     QStringLiteral("Artículo de prueba número %1").arg(i),
                     QDateTime(QDate(2026, 1, 1).addDays(i % 365), QTime(0, 0)),
                     (i * 37 % 10000) / 100.0});
        }
    }

private:
    int FFilas;
};

void CrearListado(TInforme& informe)
{
    informe.Titulo = QStringLiteral("Listado de ventas");
    TBandaInforme& cabecera = informe.AgregarBanda(TTipoBanda::CabeceraPagina, 10);
    cabecera.Agregar<TEtiquetaInforme>(0, 0, 100, 5, QStringLiteral("TARVELO INDUSTRIAL, S.L."));
    // PAGINAS is the final page count, unknown while the first page is laid out; it is what makes
    // the report need two passes.
    cabecera
        .Agregar<TExpresionInforme>(
            120, 0, 70, 5, QStringLiteral("'Página ' + STR(PAGINA) + ' de ' + STR(PAGINAS)"))
        .Alineacion = TAlineacion::Derecha;
    TBandaInforme& grupo = informe.AgregarGrupo(QStringLiteral("CLIENTE"), 7, 7);
    grupo.Agregar<TCampoInforme>(0, 1, 100, 5, QStringLiteral("CLIENTE"));
    // The group's total goes in its footer band, at the same left edge and width as the IMPORTE
    // column of the detail, so the figures line up.
    auto& totalGrupo = grupo.Pie->Agregar<TTotalInforme>(150, 1, 40, 5, TFuncionTotal::Suma,
                                                         QStringLiteral("IMPORTE"));
    totalGrupo.Formato = QStringLiteral("#,##0.00");
    totalGrupo.Alineacion = TAlineacion::Derecha;
    TBandaInforme& detalle = informe.AgregarBanda(TTipoBanda::Detalle, 5);
    detalle.Agregar<TCampoInforme>(0, 0, 18, 5, QStringLiteral("CODIGO"));
    detalle.Agregar<TCampoInforme>(20, 0, 85, 5, QStringLiteral("DESCRIPCION"));
    detalle.Agregar<TCampoInforme>(108, 0, 25, 5, QStringLiteral("FECHA"));
    auto& importe = detalle.Agregar<TCampoInforme>(150, 0, 40, 5, QStringLiteral("IMPORTE"));
    importe.Formato = QStringLiteral("#,##0.00");
    importe.Alineacion = TAlineacion::Derecha;
    TBandaInforme& resumen = informe.AgregarBanda(TTipoBanda::Resumen, 8);
    auto& total = resumen.Agregar<TTotalInforme>(150, 1, 40, 5, TFuncionTotal::Suma,
                                                 QStringLiteral("IMPORTE"));
    // Printing must not set this sum back to zero, since it stands for the whole listing and not
    // for one group.
    total.ReiniciarAlImprimir = false;
    total.Formato = QStringLiteral("#,##0.00");
    total.Alineacion = TAlineacion::Derecha;
    TBandaInforme& pie = informe.AgregarBanda(TTipoBanda::PiePagina, 8);
    pie.Agregar<TTotalInforme>(150, 2, 40, 5, TFuncionTotal::Suma, QStringLiteral("IMPORTE"))
        .Formato = QStringLiteral("#,##0.00");
}

long PicoMemoriaKB()
{
    // On Linux ru_maxrss is in kilobytes. It is the highest value reached so far and never goes
    // down, so only the difference between two readings in one process tells what a step added.
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// One measurement in this process: "filas modo" -> "paginas ms pico-antes pico-despues bytes".
int Medir(int filas, const QString& modo)
{
    TDatosBench datos(filas);
    datos.Open();
    TInforme informe;
    CrearListado(informe);
    // The dataset is declared before the report and is therefore destroyed after it.
    informe.SetDataSet(&datos);
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("listado.pdf"));
    // Read once the rows are loaded and the report is built, so the growth leaves both out.
    const long antes = PicoMemoriaKB();
    QElapsedTimer reloj;
    reloj.start();
    int paginas = 0;
    // Any mode other than "flujo" takes the whole-document branch.
    if (modo == QLatin1String("flujo")) {
        paginas = EjecutarInforme::Pdf(informe, pdf);
    } else {
        // The complete document stays alive until the file is saved, which is the memory cost
        // being compared.
        const TDocumentoVectorial documento = EjecutarInforme::Documento(informe);
        TPdfVectorialWriter writer;
        documento.EscribirEnPdf(writer);
        writer.SaveToFile(pdf);
        paginas = int(documento.Paginas.size());
    }
    const double ms = reloj.nsecsElapsed() / 1e6;
    // The parent splits this line on single spaces and expects exactly five fields, so nothing
    // else may go to standard output in this mode.
    std::printf("%d %.1f %ld %ld %lld\n", paginas, ms, antes, PicoMemoriaKB(),
                QFileInfo(pdf).size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which picks its platform plugin then. A value
    // already in the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--medir")
        return Medir(QByteArray(argv[2]).toInt(), QString::fromLatin1(argv[3]));

    std::printf("Report engine: listing with a group, totals and 'Página X de Y' (two passes)\n");
    std::printf("%8s %-10s %7s %10s %12s %12s %10s\n", "rows", "mode", "pages", "time ms",
                "peak KB", "growth KB", "PDF KB");
    int paginasAntes = 0;
    for (const int filas : {2500, 10000, 40000}) {
        // -1 means that no mode has run yet for this number of rows.
        int paginasModo = -1;
        for (const char* modo : {"flujo", "documento"}) {
            QProcess hijo;
            hijo.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--medir"), QString::number(filas), QLatin1String(modo)});
            // -1 waits without limit; the default of 30 seconds could cut off a long run.
            hijo.waitForFinished(-1);
            const QStringList v =
                QString::fromLatin1(hijo.readAllStandardOutput()).trimmed().split(u' ');
            // Comes before the fields are read by index, as a child that died may have printed
            // fewer.
            BenchCheck(hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0 && v.size() == 5,
                       "a measuring run ended without its figures");
            // Both modes print the same listing; more rows print more pages.
            const int paginas = v[0].toInt();
            BenchCheck(paginas > paginasAntes, "pages grow with the rows");
            if (paginasModo >= 0)
                BenchCheckCount(paginas, paginasModo, "pages of the whole run against the streamed one");
            paginasModo = paginas;
            // A floor of 500 bytes per page: a listing of 100 pages must take more than 50,000
            // bytes.
            BenchCheck(v[4].toLongLong() > paginas * 500LL, "a PDF of every page");
            std::printf("%8d %-10s %7s %10s %12s %12ld %10lld\n", filas,
                        modo[0] == 'f' ? "streamed" : "whole", qPrintable(v[0]), qPrintable(v[1]),
                        qPrintable(v[3]), v[3].toLong() - v[2].toLong(), v[4].toLongLong() / 1024);
        }
        // Updated only after both modes, so that each is compared with the previous row count and
        // not with the other mode.
        paginasAntes = paginasModo;
    }
    return 0;
}
