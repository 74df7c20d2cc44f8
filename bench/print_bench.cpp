// The print engine to PDF: 1,000 invoices of 20 lines, each with a memo of ten lines and a QR
// code, laid out from their print format and streamed to the PDF writer, against the same
// pages built directly and written straight to the writer (the bare baseline) in the same run.
// Memory is sampled after the first 100 invoices and at the end: it must stay flat.
#include "platform/db/dataset/DataSet.h"
#include "platform/report/PdfVectorialWriter.h"
#include "print/CodigosMatriciales.h"
#include "print/MotorImpreso.h"
#include "print/SalidasImpreso.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

namespace
{

constexpr int kFacturas = 1000;
constexpr int kLineas = 20;

const QString kMemo = QStringLiteral(
    "Montaje y puesta en marcha de la instalación con pruebas de funcionamiento en fábrica y "
    "formación del personal de mantenimiento durante dos jornadas, incluidas las dietas y los "
    "desplazamientos del técnico, la documentación de la máquina en castellano y en euskera, el "
    "certificado de conformidad y el plan de mantenimiento preventivo del primer año con las "
    "revisiones trimestrales y la sustitución de los filtros y de los consumibles previstos.");

// A dataset in memory. Columnas and Filas have to be filled before Open, because InternalOpen
// takes the definitions and loads the rows from them at that moment; each row's values go in the
// order of the columns.
class TFilas : public TDataSet
{
public:
    QVector<TFieldDef> Columnas;
    QVector<TRecordValues> Filas;

protected:
    void InternalOpen() override
    {
        DefineColumns(Columnas);
        ReserveRows(int(Filas.size()));
        for (const auto& f : Filas)
            LoadRow(f);
    }
};

// Resident memory now, in KB. The label "VmRSS:" is six characters long, so substr(6) leaves the
// blanks, the figure and the unit; stol skips the blanks and stops at the unit. Without that line,
// or without /proc, it gives 0.
long RssKB()
{
    std::ifstream status("/proc/self/status");
    std::string linea;
    while (std::getline(status, linea))
        if (linea.rfind("VmRSS:", 0) == 0)
            return std::stol(linea.substr(6));
    return 0;
}

// The highest resident memory since the process started. It does not come down when memory is
// released, so a reading takes in whatever ran before it.
long PicoKB()
{
    std::ifstream status("/proc/self/status");
    std::string linea;
    while (std::getline(status, linea))
        if (linea.rfind("VmHWM:", 0) == 0)
            return std::stol(linea.substr(6));
    return 0;
}

// The same %1 appears twice and a single arg fills both, so each invoice has a different code and
// no symbol can serve for two.
QString QR(int n)
{
    return QStringLiteral("https://batuz.eus/QRTBAI/?id=TBAI-12345678A-140326-%1&s=A&nf=%1&i=1234,56").arg(n);
}

// The direct road repeats these positions by hand: lines from 60 in steps of 5, the frame
// 5;55;205;252 and the code at 170;10;200;40. A change here has to be made in Directo too, or the
// two roads stop drawing the same page.
const QString kFormato = QStringLiteral(
    "[SISTEMA]\nInicioLineas=60\nFinLineas=250\nAlturaLinea=5\n"
    "[CABECERA]\nFont=Arial;14;Negro;Negrita\nText=10;10;0;FACTURA\nCamp=60;10;0;Numero\n"
    "Font=Arial;10\nCamp=10;20;0;Cliente\nRect=5;55;205;252\nQRCd=170;10;200;40;QR\n"
    "[LINEAS]\nCamp=10;0;100;Descripcion;1\nCamp=120;0;20;Cantidad;D;0.00\nCamp=150;0;30;Importe;D;0.00\n"
    "[PIE]\nText=120;260;0;Total\nSuma=150;260;30;Importe;D;0.00\n");

// The engine run: format, datasets and PDF output.
int Motor(const QString& archivo, long& rss100)
{
    TFilas cabecera;
    cabecera.Columnas = {{"Numero", ftInteger, 0}, {"Cliente", ftString, 40}, {"QR", ftString, 200}};
    for (int i = 1; i <= kFacturas; ++i)
        cabecera.Filas.append({i, QStringLiteral("Cliente industrial %1, S.L.").arg(i), QR(i)});
    cabecera.Open();
    TFilas lineas;
    lineas.Columnas = {{"Linea", ftInteger, 0}, {"LineaMemo", ftInteger, 0}, {"Descripcion", ftMemo, 0},
                       {"Cantidad", ftFloat, 0}, {"Importe", ftFloat, 0}};
    for (int l = 1; l <= kLineas; ++l)
        lineas.Filas.append({l, 0, l == 1 ? kMemo : QStringLiteral("Artículo de catálogo %1").arg(l), 2.0, l * 3.5});
    lineas.Open();
    TFormatoImpreso formato;
    formato.Pagina = TFormatoImpreso::TamanoPagina(QStringLiteral("A4"));
    formato.IniciarEjecucion();
    formato.Parse(kFormato);
    TSalidaPDF salida(archivo);
    // The engine is given plain pointers to the format, the output and the header, so they are
    // declared before it and outlive it.
    TMotorImpreso motor;
    motor.Formato = &formato;
    motor.Salida = &salida;
    motor.Cabecera = &cabecera;
    // Every invoice gets the same lines dataset, captured by reference; only the header's data
    // changes from one to the next.
    motor.LineasDocumento = [&lineas] { return &lineas; };
    motor.IniciarEjecucion();
    motor.FormatoCargado();
    int n = 0;
    // The header's cursor picks the invoice being printed, and n goes with it, matching Numero
    // because the rows were numbered from 1.
    for (cabecera.First(); !cabecera.Eof(); cabecera.Next()) {
        motor.ImprimirDocumento(QString::number(++n));
        // Taken once fonts, buffers and caches have had 100 invoices to settle, so that growth
        // from here on comes from the remaining 900.
        if (n == 100)
            rss100 = RssKB();
    }
    // The engine ends before the output it writes to, and the pages are counted after both.
    motor.Terminar();
    salida.Terminar();
    return salida.Paginas();
}

// The same pages built by hand and written straight to the writer.
int Directo(const QString& archivo)
{
    TPdfVectorialWriter writer;
    writer.BeginFile(archivo);
    QStringList memo;
    // Ten slices of 45 characters stand in for the engine's wrapping of the memo; mid gives a
    // shorter or empty string past the end of the text.
    for (int i = 0; i < 10; ++i)
        memo << kMemo.mid(i * 45, 45);
    for (int i = 1; i <= kFacturas; ++i) {
        // A new page for each invoice, written out at the end of the same turn, so only one is
        // held at a time.
        TPaginaVectorial p;
        p.CambiarFuente(QStringLiteral("Arial"), 14, clBlack, TFontStyle::fsBold);
        p.Texto(10, 10, QStringLiteral("FACTURA"));
        p.Texto(60, 10, QString::number(i));
        p.CambiarFuente(QStringLiteral("Arial"), 10, clBlack, 0);
        p.Texto(10, 20, QStringLiteral("Cliente industrial %1, S.L.").arg(i));
        p.Rectangulo(5, 55, 205, 252, 1, clBlack, TPenStyle::psSolid, clBlack, TBrushStyle::bsClear);
        p.Barras(170, 10, 200, 40, SimboloQR(QR(i)));
        double y = 60;
        for (int l = 1; l <= kLineas; ++l) {
            p.Texto(10, y, l == 1 ? memo[0] : QStringLiteral("Artículo de catálogo %1").arg(l));
            p.Texto(125, y, QStringLiteral("2,00"));
            p.Texto(160, y, QString::number(l * 3.5, 'f', 2).replace('.', ','));
            y += 5;
            for (int m = 1; l == 1 && m < 10; ++m, y += 5)
                p.Texto(10, y, memo[m]);
        }
        p.Texto(120, 260, QStringLiteral("Total"));
        // The sum of the lines: 3.5 times 1 + 2 + ... + 20 = 210 makes 735. It changes with
        // kLineas or the price, while the engine adds it up by itself.
        p.Texto(160, 260, QStringLiteral("735,00"));
        TDocumentoVectorial::EscribirPaginaEnPdf(p, writer, 150);
    }
    writer.EndFile();
    return kFacturas;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir carpeta;
    const QString pdfMotor = carpeta.filePath(QStringLiteral("motor.pdf"));
    const QString pdfDirecto = carpeta.filePath(QStringLiteral("directo.pdf"));

    QElapsedTimer reloj;
    reloj.start();
    Directo(pdfDirecto);
    const double tDirecto = reloj.nsecsElapsed() / 1e9;
    // Read before the engine runs, since the peak never falls and would afterwards include both
    // roads.
    const long picoDirecto = PicoKB();

    long rss100 = 0;
    reloj.restart();
    const int paginas = Motor(pdfMotor, rss100);
    const double tMotor = reloj.nsecsElapsed() / 1e9;
    const long rssFin = RssKB();

    std::printf("facturas: %d x %d lineas (memo de 10 lineas y QR cada una)\n", kFacturas, kLineas);
    std::printf("paginas del motor: %d (esperadas %d)\n", paginas, kFacturas);
    std::printf("motor:   %.2f s, %lld bytes\n", tMotor, qint64(QFileInfo(pdfMotor).size()));
    std::printf("directo: %.2f s, %lld bytes\n", tDirecto, qint64(QFileInfo(pdfDirecto).size()));
    std::printf("razon motor/directo: %.2f\n", tMotor / tDirecto);
    std::printf("memoria: pico %ld KB (directo %ld KB); RSS tras 100 facturas %ld KB, al final %ld KB\n",
                PicoKB(), picoDirecto, rss100, rssFin);
    // The growth allowed is 20 MB, in KB: from 100,000 to 120,479 passes and to 120,480 does not.
    const bool plano = rssFin - rss100 < 20 * 1024;
    std::printf("memoria plana: %s\n", plano ? "si" : "NO");
    // The exit code depends on the page count and on flat memory; the time ratio is only printed.
    return paginas == kFacturas && plano ? 0 : 1;
}
