#include "platform/ui/DialogosEstandar.h"
#include "UiPrueba.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

namespace
{
const QString kExcelCsv = QStringLiteral("Excel (*.xlsx)|*.xlsx|CSV (*.csv)|*.csv");

TEST(DialogosEstandar, FilterTextsBecomeQtNameFilters)
{
    struct Caso {
        QString filtro;
        QStringList qt;
    };
    const Caso casos[] = {
        {kExcelCsv, {"Excel (*.xlsx)", "CSV (*.csv)"}},
        // The description's own pattern is replaced by the pair's; "*.*" is every file, and a
        // description without a pattern takes the one in its parentheses.
        {"Archivos Excel (*.xlsx)|*.XLSX|Todos los Archivos (*.*)",
         {"Archivos Excel (*.XLSX)", "Todos los Archivos (*)"}},
        {"Archivos CSV (*.csv)|*.CSV|Todos los Archivos (*.*)|(*.*)",
         {"Archivos CSV (*.CSV)", "Todos los Archivos (*)"}},
        {"Word|*.doc;*.docx", {"Word (*.doc *.docx)"}},
        {"|*.txt", {"*.txt"}},
        {"", {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TOpenDialog::FiltrosQt(c.filtro), c.qt) << qPrintable(c.filtro);
}

TEST(DialogosEstandar, DefaultExtCompletesNamesWithoutExtension)
{
    struct Caso {
        QString filtro;
        int indice;
        QString defaultExt;
        QString nombre;
        QString esperado;
    };
    const Caso casos[] = {
        // The selected filter's extension first, then DefaultExt.
        {kExcelCsv, 1, "xlsx", "/tmp/informe", "/tmp/informe.xlsx"},
        {kExcelCsv, 2, "xlsx", "/tmp/informe", "/tmp/informe.csv"},
        {"Todos (*.*)|*.*", 1, ".pdf", "informe", "informe.pdf"},
        {kExcelCsv, 9, "txt", "informe", "informe.txt"},
        // A name with an extension, or no DefaultExt: as typed.
        {kExcelCsv, 2, "xlsx", "informe.ods", "informe.ods"},
        {kExcelCsv, 2, "", "informe", "informe"},
        {kExcelCsv, 1, "xlsx", "", ""},
    };
    for (const Caso& c : casos) {
        TSaveDialog dialogo;
        dialogo.Filter = c.filtro;
        dialogo.FilterIndex = c.indice;
        dialogo.DefaultExt = c.defaultExt;
        EXPECT_EQ(dialogo.CompletarExtension(c.nombre), c.esperado) << qPrintable(c.nombre);
    }
    EXPECT_EQ(TOpenDialog::ExtensionFiltro(kExcelCsv, 2), "csv");
    EXPECT_EQ(TOpenDialog::ExtensionFiltro("Todos (*.*)|*.*", 1), "");
    EXPECT_EQ(TOpenDialog::ExtensionFiltro(kExcelCsv, 0), "");
}

// Every dialog answered by the answerer: Cancel leaves the component as it was, OK leaves the
// choices; no window opens either way.
TEST(DialogosEstandar, AnswererTakesTheUsersPartForEveryDialog)
{
    TTempFolder carpeta;
    TSaveDialog guardar;
    guardar.Filter = kExcelCsv;
    guardar.DefaultExt = "xlsx";
    guardar.FileName = "propuesto";
    TOpenDialog abrir;
    abrir.Title = "Abrir Archivo";
    abrir.FileName = "previo.txt";
    TPrintDialog imprimir;
    TPrinterSetupDialog preparar;
    TFontDialog fuente;
    fuente.Font = QFont("Sans", 9);
    TColorDialog color;

    struct Caso {
        TCommonDialog* dialogo;
        std::function<void(TCommonDialog&)> elegir;
        std::function<void()> comprobarCancelado;
        std::function<void()> comprobarAceptado;
    };
    const QString pdf = carpeta.File("salida.pdf");
    const Caso casos[] = {
        {&guardar,
         [&](TCommonDialog& d) {
             auto& g = static_cast<TSaveDialog&>(d);
             EXPECT_EQ(g.FileName, "propuesto");
             g.FileName = carpeta.File("informe");
             g.FilterIndex = 2;
         },
         [&] { EXPECT_EQ(guardar.FileName, "propuesto"); },
         [&] {
             EXPECT_EQ(guardar.FileName, carpeta.File("informe.csv"));
             EXPECT_EQ(guardar.Files, QStringList{carpeta.File("informe.csv")});
             EXPECT_EQ(guardar.FilterIndex, 2);
         }},
        {&abrir,
         [&](TCommonDialog& d) {
             auto& a = static_cast<TOpenDialog&>(d);
             EXPECT_EQ(a.Title, "Abrir Archivo");
             a.FileName = carpeta.File("datos.txt");
         },
         [&] { EXPECT_EQ(abrir.FileName, "previo.txt"); },
         [&] { EXPECT_EQ(abrir.FileName, carpeta.File("datos.txt")); }},
        {&imprimir,
         [&](TCommonDialog& d) {
             auto& p = static_cast<TPrintDialog&>(d);
             p.PrintToFile = true;
             p.FileName = pdf;
             p.FromPage = 2;
             p.ToPage = 3;
             p.PrintRange = prPageNums;
         },
         [&] { EXPECT_TRUE(imprimir.FileName.isEmpty()); },
         [&] {
             EXPECT_EQ(imprimir.Destino(), "Archivo PDF " + pdf);
             EXPECT_EQ(Printer().outputFormat(), QPrinter::PdfFormat);
             EXPECT_EQ(Printer().outputFileName(), pdf);
             EXPECT_EQ(Printer().fromPage(), 2);
             EXPECT_EQ(Printer().printRange(), QPrinter::PageRange);
         }},
        {&preparar, [](TCommonDialog&) {}, [] {}, [] {}},
        {&fuente,
         [](TCommonDialog& d) { static_cast<TFontDialog&>(d).Font = QFont("Monospace", 14); },
         [&] { EXPECT_EQ(fuente.Font.family(), "Sans"); },
         [&] {
             EXPECT_EQ(fuente.Font.family(), "Monospace");
             EXPECT_EQ(fuente.Font.pointSize(), 14);
         }},
        {&color, [](TCommonDialog& d) { static_cast<TColorDialog&>(d).Color = Qt::red; },
         [&] { EXPECT_EQ(color.Color, QColor(Qt::black)); },
         [&] { EXPECT_EQ(color.Color, QColor(Qt::red)); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dialogo->metaObject()->className());
        int mostrado = 0, cerrado = 0;
        c.dialogo->OnShow = [&](QObject*) { ++mostrado; };
        c.dialogo->OnClose = [&](QObject*) { ++cerrado; };
        {
            // The user cancels without changing anything.
            TRespuestaDialogos respuesta([](TCommonDialog&) { return false; });
            EXPECT_FALSE(c.dialogo->Execute());
        }
        c.comprobarCancelado();
        {
            TRespuestaDialogos respuesta([&](TCommonDialog& d) {
                EXPECT_EQ(&d, c.dialogo);
                c.elegir(d);
                return true;
            });
            EXPECT_TRUE(c.dialogo->Execute());
        }
        c.comprobarAceptado();
        EXPECT_EQ(mostrado, 2);
        EXPECT_EQ(cerrado, 2);
    }
    EXPECT_FALSE(TCommonDialog::Respondedor); // each scope put the previous answerer back
}

// With no printer installed (or one that is not), printing goes to a PDF file that the dialog
// names; the printer then writes it.
TEST(DialogosEstandar, PrintDialogWithoutThatPrinterPrintsToAPdfFile)
{
    TTempFolder carpeta;
    QPrinter impresora;
    impresora.setDocName("Listado de Stock");
    TPrintDialog dialogo;
    dialogo.SetImpresora(&impresora);
    dialogo.Options = TPrintDialogOptions(poPrintToFile) | poPageNums;
    TRespuestaDialogos respuesta([](TCommonDialog& d) {
        static_cast<TPrintDialog&>(d).PrinterName = "Impresora que no existe";
        return true;
    });
    ASSERT_TRUE(dialogo.Execute());
    EXPECT_TRUE(dialogo.PrintToFile);
    EXPECT_TRUE(dialogo.PrinterName.isEmpty());
    EXPECT_TRUE(dialogo.FileName.endsWith("/Listado de Stock.pdf")) << qPrintable(dialogo.FileName);
    EXPECT_EQ(dialogo.Destino(), "Archivo PDF " + dialogo.FileName);

    // The file chosen next time is where the printer writes.
    dialogo.FileName = carpeta.File("stock.pdf");
    ASSERT_TRUE(dialogo.Execute());
    EXPECT_EQ(impresora.outputFileName(), carpeta.File("stock.pdf"));
    {
        QPainter pintor(&impresora);
        ASSERT_TRUE(pintor.isActive());
        pintor.drawText(100, 100, "Tornillos 120");
    }
    QFile escrito(carpeta.File("stock.pdf"));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_TRUE(escrito.readAll().startsWith("%PDF"));
}

// The real file dialog, offscreen: it opens in the proposed folder on the chosen filter, the
// user types a name, picks the other filter and accepts.
TEST(DialogosEstandar, RealSaveDialogIsDrivenLikeAUser)
{
    ASSERT_FALSE(TCommonDialog::Respondedor);
    TTempFolder carpeta;
    TSaveDialog dialogo;
    dialogo.setObjectName("SaveDialog1");
    dialogo.Title = "Introducir el Nombre del Fichero de exportación";
    dialogo.Filter = kExcelCsv;
    dialogo.FilterIndex = 2;
    dialogo.DefaultExt = "csv";
    dialogo.FileName = carpeta.File("propuesto.csv");
    QString titulo, filtroInicial, carpetaInicial;
    CuandoAparezca("SaveDialog1", [&](QWidget* w) {
        auto* ventana = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(ventana, nullptr);
        titulo = ventana->windowTitle();
        filtroInicial = ventana->selectedNameFilter();
        carpetaInicial = ventana->directory().absolutePath();
        auto* tipos = ventana->findChild<QComboBox*>("fileTypeCombo");
        auto* nombre = ventana->findChild<QLineEdit*>("fileNameEdit");
        if (!tipos || !nombre) {
            ventana->reject();
            return;
        }
        tipos->setCurrentIndex(0);
        // Until the work the dialog posts on showing and on a change of filter has run, it
        // takes a name typed for the folder itself (accepting then only opens the folder): the
        // name is typed again until the dialog reads it, for a minute at most.
        const QDeadlineTimer plazo(60000);
        for (;;) {
            nombre->clear();
            QTest::keyClicks(nombre, "informe");
            if (ventana->selectedFiles().value(0).endsWith("/informe"))
                break;
            if (plazo.hasExpired()) {
                ventana->reject();
                FAIL() << "the dialog never read the name typed";
            }
            QTest::qWait(10);
        }
        static_cast<QDialog*>(ventana)->accept(); // as the Save button does
    });
    ASSERT_TRUE(dialogo.Execute());
    EXPECT_EQ(titulo, dialogo.Title);
    EXPECT_EQ(filtroInicial, "CSV (*.csv)");
    EXPECT_EQ(carpetaInicial, QDir(carpeta.Path()).absolutePath());
    EXPECT_EQ(dialogo.FilterIndex, 1);
    EXPECT_EQ(dialogo.FileName, carpeta.File("informe.xlsx"));
}

// The real print dialog on a machine without printers offers the PDF file, and accepting it
// names that file.
TEST(DialogosEstandar, RealPrintDialogWithoutPrintersChoosesAFile)
{
    if (HayImpresorasInstaladas())
        GTEST_SKIP() << "this machine has printers";
    TTempFolder carpeta;
    QPrinter impresora;
    TPrintDialog dialogo;
    dialogo.setObjectName("PrintDialog1");
    dialogo.SetImpresora(&impresora);
    dialogo.Options = TPrintDialogOptions(poPrintToFile) | poPageNums;
    dialogo.FileName = carpeta.File("copia.pdf");
    bool aparecio = false;
    CuandoAparezca("PrintDialog1", [&](QWidget* w) {
        aparecio = true;
        static_cast<QDialog*>(w)->accept();
    });
    ASSERT_TRUE(dialogo.Execute());
    EXPECT_TRUE(aparecio);
    EXPECT_TRUE(dialogo.PrintToFile);
    EXPECT_EQ(dialogo.FileName, carpeta.File("copia.pdf"));
    EXPECT_EQ(impresora.outputFileName(), carpeta.File("copia.pdf"));
}

} // namespace
