// The data module's shared dialogs and export tables, and the services that ask the user for
// a file or a printer through them.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/report/Informe.h"
#include "platform/ui/DialogosEstandar.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QTreeWidget>

namespace
{

// Drives the module's shared dialogs without a user. A TRespuestaDialogos in scope hands each
// dialog to a lambda, which inspects it, may fill in a file name, and returns true to accept or
// false to cancel. The service under test then carries on, and the tests look for its files in a
// temporary folder. Where the module has a hook for the same question, they check that the hook is
// asked instead. The dialogs belong to the module, so what one step sets in them is still there in
// the next.
class ModuloDatosDialogos : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("ARTICULO");
        Exec("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('TORNILLO', 'Tornillo M6'), ('TUERCA', 'Tuerca M6')");
        tabla = new TXOQTable(marco.get());
        tabla->SetDatabaseName(QString());
        tabla->SetTableName("ARTICULO");
        tabla->Open();
    }

    bool Existe(const QString& nombre) const { return QFile::exists(carpeta.File(nombre)); }

    // The dialogs are answered with paths in this folder, which is where Existe looks.
    TTempFolder carpeta;
    TXOQTable* tabla = nullptr;
};

TEST_P(ModuloDatosDialogos, SharedComponentsExistAndExportTablesStayClosed)
{
    // The search is by object name and only among the module's direct children, so a component
    // that is renamed or given another parent fails here.
    for (const char* nombre :
         {"PrintDialog1", "PrinterSetupDialog1", "OpenDialog1", "SaveDialog1", "FontDialog1",
          "ColorDialog1", "QR_Export_Table", "QR_Export_LTable", "DSQR_Export_Table"})
        EXPECT_NE(modulo->findChild<QObject*>(nombre, Qt::FindDirectChildrenOnly), nullptr)
            << nombre;
    EXPECT_EQ(modulo->OpenDialog1->Title, "Abrir Archivo");
    EXPECT_EQ(modulo->PrintDialog1->Options, TPrintDialogOptions(poPrintToFile) | poPageNums);
    EXPECT_EQ(modulo->DSQR_Export_Table->Tabla(), modulo->QR_Export_Table);

    // The creation handler is called directly, and both export tables must still be closed after
    // it.
    modulo->ModuloDatosCreate();
    EXPECT_FALSE(modulo->QR_Export_Table->Active());
    EXPECT_FALSE(modulo->QR_Export_LTable->Active());
}

TEST_P(ModuloDatosDialogos, FontDialogStartsOnTheApplicationFontAtTheScreensScale)
{
    // The application font is shared by the whole test process. It is put back before the
    // expectations, so a failed check cannot leave it changed for later tests.
    const QFont anterior = QGuiApplication::font();
    QGuiApplication::setFont(QFont("Monospace", 13));
    // A different family and size are set first, so the values checked below can only come from
    // ModuloDatosCreate.
    modulo->FontDialog1->Font = QFont("Serif", 30);
    modulo->ModuloDatosCreate();
    QGuiApplication::setFont(anterior);
    EXPECT_EQ(modulo->FontDialog1->Font.family(), "Monospace");
    // The dialog's size is the application's 13 points passed through ScaleValue, not the bare 13.
    EXPECT_EQ(modulo->FontDialog1->Font.pointSize(), ScaleValue(13));
}

// Without a replacement of the file dialog the services ask SaveDialog1 / OpenDialog1, and
// give the shared dialog back as they found it.
TEST_P(ModuloDatosDialogos, TextExportAndImportAskTheModulesFileDialogs)
{
    // Recognisable values that the export must put back. Index 2 is not the first filter, so a
    // reset to the first entry would show.
    modulo->SaveDialog1->Title = "Anterior";
    modulo->SaveDialog1->Filter = "Anterior (*.ant)|*.ant|Otro (*.otr)|*.otr";
    modulo->SaveDialog1->FilterIndex = 2;
    QString titulo, filtro, propuesto;
    {
        // The lambda runs once the service has prepared the dialog, so it can copy the title,
        // filter and proposed name before they are restored.
        TRespuestaDialogos respuesta([&](TCommonDialog& d) {
            auto* guardar = qobject_cast<TSaveDialog*>(&d);
            EXPECT_EQ(guardar, modulo->SaveDialog1);
            titulo = guardar->Title;
            filtro = guardar->Filter;
            propuesto = guardar->FileName;
            // The name left in the dialog is the one the export writes to, in place of the
            // proposed ARTICULO.
            guardar->FileName = carpeta.File("articulos.txt");
            return true;
        });
        modulo->ExportarRegistros(tabla->DataSet(), nullptr, "ARTICULO", "SinFormatoCampos");
    }
    EXPECT_EQ(titulo, "Introducir el Nombre del Fichero de Texto");
    EXPECT_EQ(filtro, "Ficheros de texto (*.txt)|*.TXT|Todos los Archivos (*.*)|*.*");
    EXPECT_EQ(propuesto, "ARTICULO");
    EXPECT_TRUE(Existe("articulos.txt"));
    // The title, filter and index are each restored after an accepted dialog, so the next service
    // to use it does not inherit the export's settings.
    EXPECT_EQ(modulo->SaveDialog1->Title, "Anterior");
    EXPECT_EQ(modulo->SaveDialog1->Filter, "Anterior (*.ant)|*.ant|Otro (*.otr)|*.otr");
    EXPECT_EQ(modulo->SaveDialog1->FilterIndex, 2);

    // Cancelled: no file.
    {
        TRespuestaDialogos respuesta([](TCommonDialog&) { return false; });
        // The proposal is a full path inside the temporary folder, so an export that ignored the
        // cancel would leave a file where the next check looks.
        modulo->ExportarRegistros(tabla->DataSet(), nullptr, carpeta.File("otro.txt"),
                                  "SinFormatoCampos");
    }
    EXPECT_FALSE(Existe("otro.txt"));

    // The import picks its file in the open dialog, under the dialog's own title.
    sink.Script({"SI"});
    {
        TRespuestaDialogos respuesta([&](TCommonDialog& d) {
            EXPECT_EQ(&d, modulo->OpenDialog1);
            // titulo still holds the export's title from above. If the open dialog were never
            // asked, the comparison with "Abrir Archivo" would fail.
            titulo = modulo->OpenDialog1->Title;
            return false;
        });
        // A cancelled import returns an empty string.
        EXPECT_EQ(modulo->ImportarRegistros(tabla->DataSet(), nullptr, "ARTICULO.TXT"), "");
    }
    EXPECT_EQ(titulo, "Abrir Archivo");
}

TEST_P(ModuloDatosDialogos, ExcelExportAsksSaveDialogAndAFileDialogHookStillWins)
{
    // Answers in place of the desktop opening the finished workbook.
    modulo->AbrirArchivoEscritorio = [](const QString&) { return true; };
    QString propuesto;
    {
        TRespuestaDialogos respuesta([&](TCommonDialog& d) {
            auto& guardar = static_cast<TSaveDialog&>(d);
            propuesto = guardar.FileName;
            // The answer has no extension, yet articulos.xlsx is expected on disk: the export adds
            // it.
            guardar.FileName = carpeta.File("articulos");
            return true;
        });
        modulo->ExportarRegistrosAExcel(tabla->DataSet(), nullptr, "articulos", "Silenciosa");
    }
    EXPECT_EQ(propuesto, "articulos.xlsx");
    EXPECT_TRUE(Existe("articulos.xlsx"));

    // A replacement of the file dialog answers instead of SaveDialog1.
    int dialogos = 0;
    // This responder stays installed to the end of the test. It counts dialogs and would cancel
    // them, so an export that still asked SaveDialog1 would fail both checks below.
    TRespuestaDialogos respuesta([&](TCommonDialog&) {
        ++dialogos;
        return false;
    });
    // The path returned by the hook is used as the chosen file.
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) {
        return carpeta.File("gancho.xlsx");
    };
    modulo->ExportarRegistrosAExcel(tabla->DataSet(), nullptr, "articulos", "Silenciosa");
    EXPECT_EQ(dialogos, 0);
    EXPECT_TRUE(Existe("gancho.xlsx"));
}

// The report forms' print dialog is PrintDialog1: cancelled, nothing prints; accepted with a
// PDF file (the only choice on a machine without printers), the report is written there.
TEST_P(ModuloDatosDialogos, ReportPrintDialogIsPrintDialog1)
{
    // Declared before informe and therefore destroyed after it, so data handed over through this
    // pointer outlives the report.
    std::unique_ptr<TDataSet> datos;
    auto informe = TModuloDatos::InformeTextoPlano({"Tornillos 120", "Tuercas 80"}, "Stock", datos);
    QString documento;
    {
        TRespuestaDialogos respuesta([&](TCommonDialog& d) {
            EXPECT_EQ(&d, modulo->PrintDialog1);
            // The document name is read while the dialog is open, which shows that the report's
            // title reaches the printer before the user answers.
            documento = modulo->PrintDialog1->Impresora().docName();
            return false;
        });
        EXPECT_FALSE(modulo->DialogoImpresoraQR(informe.get()));
    }
    EXPECT_EQ(documento, "Stock");
    {
        TRespuestaDialogos respuesta([&](TCommonDialog& d) {
            auto& imprimir = static_cast<TPrintDialog&>(d);
            // PrintToFile together with FileName selects a PDF file as the destination, so no
            // installed printer is needed.
            imprimir.PrintToFile = true;
            imprimir.FileName = carpeta.File("stock.pdf");
            return true;
        });
        EXPECT_TRUE(modulo->DialogoImpresoraQR(informe.get()));
    }
    EXPECT_EQ(modulo->PrintDialog1->Destino(), "Archivo PDF " + carpeta.File("stock.pdf"));
    QFile pdf(carpeta.File("stock.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Looks at the file's signature, because a file that merely exists could be empty or in
    // another format.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));

    // The replacement of the print dialog is kept for its callers.
    int veces = 0;
    // No dialog responder is in scope here. The hook alone supplies the answer, and the count
    // shows it was asked exactly once.
    modulo->DialogoImpresion = [&](TInforme&) {
        ++veces;
        return true;
    };
    EXPECT_TRUE(modulo->DialogoImpresoraQR(informe.get()));
    EXPECT_EQ(veces, 1);
}

// Plain-text prints without the listings' printer: the outline asks PrintDialog1, and the
// text print goes to the printer chosen last.
TEST_P(ModuloDatosDialogos, TextPrintsUseThePrinterChosenInPrintDialog1)
{
    QTreeWidget arbol;
    // The tree owns an item created with it as parent, so the item is not deleted here.
    new QTreeWidgetItem(&arbol, QStringList{"Central"});
    {
        TRespuestaDialogos respuesta([&](TCommonDialog& d) {
            auto& imprimir = static_cast<TPrintDialog&>(d);
            imprimir.PrintToFile = true;
            imprimir.FileName = carpeta.File("almacenes.pdf");
            return true;
        });
        modulo->ListarOutline(&arbol, "Almacenes");
    }
    EXPECT_TRUE(Existe("almacenes.pdf"));
    EXPECT_TRUE(sink.Shown().isEmpty());

    {
        TRespuestaDialogos respuesta([](TCommonDialog&) { return false; });
        // A file name is left ready in the dialog, so printing in spite of the cancel would create
        // nunca.pdf.
        modulo->PrintDialog1->FileName = carpeta.File("nunca.pdf");
        modulo->ListarOutline(&arbol, "Almacenes");
    }
    EXPECT_FALSE(Existe("nunca.pdf"));

    // ImprimirTexto is given no dialog answer. It must use the printer held by PrintDialog1, so
    // setting that printer's output file is enough to redirect the text.
    modulo->PrintDialog1->Impresora().setOutputFileName(carpeta.File("texto.pdf"));
    modulo->ImprimirTexto("Tornillos 120", "Stock");
    EXPECT_TRUE(Existe("texto.pdf"));
    EXPECT_TRUE(sink.Shown().isEmpty());
}

INSTANTIATE_FOR_ENGINES(ModuloDatosDialogos);

} // namespace
