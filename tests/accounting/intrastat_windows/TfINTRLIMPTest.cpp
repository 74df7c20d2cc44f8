// The printed forms window on both engines: the formats offered follow the form kind; the
// period's items merged with their state codes as typed (GR stays GR, an empty code stays
// empty) and the header's line count, printed through the print run and read back from the
// PDF; a kind without formats asks for one; a period without operations and without items
// prints nothing.
#include "accounting/intrastat/IntrastatFixture.h"

#include "accounting/intrastat/windows/TfINTRLIMP.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"

#include <QAbstractButton>
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

namespace
{

// Gives each test a database with one form format, code INE, and an office name to print, with
// printing set to run without preview or dialog.
class ImpresosIntrastat : public IntrastatTest
{
protected:
    void SetUp() override
    {
        IntrastatTest::SetUp();
        // A skip or fatal failure in the base SetUp only ends that function, so it is checked here
        // before any statement reaches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM"})
            Tabla(QString::fromLatin1(t));
        // Both switches let pbListarClick run to the end with nobody to answer it; TearDown puts
        // them back to false, and googletest calls it even when SetUp was skipped.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("UPDATE PARAGENE SET CIF = 'B12345678', NombreOfIntrastat = 'Oficina Madrid'");
        modulo->ParamGeneralesAfterPost();
        // The only format on offer, filed under 'Intrastat N-Exp'. Its layout prints a fixed text,
        // two header fields and four line fields, and these are what the first test looks for in
        // the PDF.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('INE', 'Impreso N', 'Intrastat N-Exp', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[SISTEMA]\nInicioLineas=60\nFinLineas=200\nAlturaLinea=5\n"
                                 "[CABECERA]\nFont=Arial;10\nText=10;10;0;PARTIDAS\nCamp=50;10;0;TotalPartidas\n"
                                 "Camp=10;20;0;NombreOfIntrastat\n"
                                 "[LINEAS]\nFont=Arial;9\nCamp=10;0;0;Linea\nCamp=30;0;0;CodigoEstado\n"
                                 "Camp=50;0;0;CodigoMercancia\nCamp=90;0;0;UnidadSuplementaria\n")});
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        IntrastatTest::TearDown();
    }
    // The period is March 2024, and the printer name sends the output to impreso.pdf in the test's
    // own folder, where the test reads it back.
    std::unique_ptr<TfINTRLIMP> Ventana()
    {
        auto w = std::make_unique<TfINTRLIMP>();
        w->EditEjercicio->SetText("2024");
        w->EditMes->SetText("3");
        w->VisualizacionPrevia->SetChecked(false);
        w->ImpresoraIncondicional = "PDF:" + carpeta.File("impreso.pdf");
        return w;
    }
    QString Ultimo() const { return sink.Shown().isEmpty() ? QString() : sink.Shown().last().text; }
    TTempFolder carpeta;
};

TEST_P(ImpresosIntrastat, PartidasFusionadasConSusCodigosDeEstado)
{
    // Items 1 and 2 share goods code and state and become one line: amount 100 + 50 = 150, units 2
    // + 3 = 5. Item 3 has another code and no state, so the total is 2 lines.
    Item({1, "Normal", "84713000", "GR", "3", 1, 100, 100, "2"});
    Item({2, "Normal", "84713000", "GR", "3", 2, 50, 50, "3"});
    Item({3, "Normal", "9403", "", "3", 1, 10, 10, "1"});
    auto w = Ventana();
    EXPECT_EQ(w->CodigosFormato(), QStringList{"INE"});
    w->pbListarClick();
    ASSERT_EQ(w->Cabecera().size(), 1);
    EXPECT_EQ(w->Cabecera()[0].value("TotalPartidas").toInt(), 2);
    EXPECT_EQ(w->Cabecera()[0].value("TipoTransaccion").toString(), "E");
    EXPECT_EQ(w->Cabecera()[0].value("CIFEmpresa").toString(), "B12345678");
    ASSERT_EQ(w->Lineas().size(), 2);
    EXPECT_EQ(w->Lineas()[0].value("CodigoEstado").toString(), "GR");
    EXPECT_EQ(w->Lineas()[0].value("UnidadSuplementaria").toString(), "5");
    EXPECT_DOUBLE_EQ(w->Lineas()[0].value("ImporteFacturado").toDouble(), 150);
    EXPECT_EQ(w->Lineas()[1].value("CodigoEstado").toString(), "");
    // The "-" makes pdftotext write to standard output, which is captured in Salida.
    const QString texto =
        QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", carpeta.File("impreso.pdf"), "-"}).Salida);
    for (const char* s : {"PARTIDAS", "Oficina Madrid", "GR", "84713000", "9403"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << qPrintable(texto);
    // EL is the European Union's own code for Greece; GR must not be turned into it. The search is
    // case-sensitive, so a capital "EL" in any text added to the layout would break this check.
    EXPECT_FALSE(texto.contains("EL")) << qPrintable(texto);
    // Without merging each item is its own line, numbered by the item.
    w->ReagrupacionAutomaticaPartidas->SetChecked(false);
    w->pbListarClick();
    EXPECT_EQ(w->Cabecera()[0].value("TotalPartidas").toInt(), 3);
}

TEST_P(ImpresosIntrastat, SinFormatoYSinOperacion)
{
    auto w = Ventana();
    // No format was inserted for the kind behind button 4, so the list is empty and printing stops
    // at the message.
    w->TipoImpreso->Boton(4)->click();
    EXPECT_TRUE(w->CodigosFormato().isEmpty());
    w->pbListarClick();
    EXPECT_TRUE(Ultimo().startsWith("¡Debe definir el Formato del Impreso")) << qPrintable(Ultimo());
    w->TipoImpreso->Boton(0)->click();
    EXPECT_EQ(w->CodigosFormato(), QStringList{"INE"});
    w->CaracterDeclaracion->SetText("Sin Operacion");
    w->pbListarClick();
    EXPECT_TRUE(w->Cabecera().isEmpty());
    w->CaracterDeclaracion->SetText("Normal");
    // The same empty period now gives a header with 0 lines, whereas "Sin Operacion" above gave no
    // header at all.
    w->pbListarClick();
    ASSERT_EQ(w->Cabecera().size(), 1);
    EXPECT_EQ(w->Cabecera()[0].value("TotalPartidas").toInt(), 0);
}

} // namespace

INSTANTIATE_FOR_ENGINES(ImpresosIntrastat);
