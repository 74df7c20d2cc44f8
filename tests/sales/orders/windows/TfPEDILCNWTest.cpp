// The web basket confirmation listing on both engines, driven through its widgets: the default
// years written with the year's digits in the century and read as this century's, the refusal
// without a printed form of type "Cesta", the management window's preset to one basket, and a
// real PDF of two baskets checked with qpdf and read back with pdftotext.
#include "platform/base/Reloj.h"
#include "sales/engine/FacturacionFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDICWEB.h"
#include "sales/orders/windows/TfPEDILCNW.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/TMDAlmacen.h"
#include "support/HerramientasExternas.h"
#include "support/TempFolder.h"

#include <QApplication>

// Fixture with the data every test here starts from: baskets 31 and 32, two lines each, and a
// single form, CES, of type "Cesta". It also lends its warehouse module to the class registry for
// the length of a test, so SetUp and TearDown have to stay in step.
class ListadoConfirmacionWebTest : public FacturacionTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        FacturacionTest::SetUp();
        // A return or a fatal failure in the base SetUp only leaves that function, so the state is
        // asked for again here. Without this the inserts below would run on a session that may not
        // exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PEDIWEB", "LPEDIWEB", "PARAPEDI", "IMPRESO", "CTRLIMPR", "NOMBTTEM", "FPAGO", "RESPCTA",
                              "TRANSPRT", "RESPDOC", "OPERARIO", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR",
                              "DESARTIC", "GRANTAB", "PARAALMA", "TARIFA"})
            Tabla(QString::fromLatin1(t));
        // The listing has to run through with nobody at the screen, so neither a preview nor a
        // printer dialog may open. Both flags are global and are put back in TearDown.
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series) VALUES (1, 'NO')");
        // The form prints the basket number, name and total in its heading, and the article code
        // and line number for each line. The PDF test looks for these very values, so a field
        // removed here makes it fail there.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('CES', 'Cesta', 'Cesta', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;CESTA\nCamp=50;10;0;NumeroRegistro\n"
                                 "Camp=10;20;0;Nombre\nCamp=10;30;0;TotalPedido\n[LINEAS]\n"
                                 "Camp=10;0;0;CodigoArticulo\nCamp=60;0;0;Linea\n")});
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('ART-1', 'Tornillo'), ('ART-2', 'Tuerca')");
        for (int n : {31, 32}) {
            Ejecutar("INSERT INTO PEDIWEB (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Nombre) "
                     "VALUES (?, ?, 1, 1, 1, ?)",
                     {n, QDateTime(Reloj::Hoy(), QTime(0, 0)), QString("Cesta Web %1").arg(n)});
            Ejecutar("INSERT INTO LPEDIWEB (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Precio, Importe, "
                     "PorcentajeIVA, PorcentajeRgo) VALUES (?, 7, 'ART-2', 1, 50, 50, 21, 0), "
                     "(?, 3, 'ART-1', 2, 50, 100, 21, 0)",
                     {n, n});
        }
        almacen = std::make_unique<TMDAlmacen>(nullptr, sesion->Database);
        // The registry gets a plain pointer; the fixture stays the owner.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
    }
    void TearDown() override
    {
        // The registry entry goes first, so that it never points at a destroyed module. The module
        // goes before the base TearDown because it was built on the session's database.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        almacen.reset();
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        FacturacionTest::TearDown();
    }
    std::unique_ptr<TMDAlmacen> almacen;
};

TEST_P(ListadoConfirmacionWebTest, DefaultYearsAndTheFormatCheck)
{
    TfPEDILCNW w(nullptr, {}, almacen.get());
    // Only the last two digits are used: in 2026 the fields must read 01/01/26 and 31/12/26. The
    // date check further down then compares with the full year, so a reading as 1926 would fail.
    const QString anio = QString::number(Reloj::Hoy().year() % 100);
    EXPECT_EQ(w.DesdeFecha->Text(), "01/01/" + anio);
    EXPECT_EQ(w.HastaFecha->Text(), "31/12/" + anio);
    ASSERT_TRUE(EsFechaValida(w.HastaFecha->Text(), "Hasta Fecha"));
    EXPECT_EQ(TextoAFechaHora(w.HastaFecha->Text()).date(), QDate(Reloj::Hoy().year(), 12, 31));
    EXPECT_EQ(w.CodigosFormato(), QStringList({"CES"}));
    // Without a form of its type nothing is printed.
    Ejecutar("DELETE FROM IMPRESO");
    // A second window is built after the delete, so nothing the first one has already read can
    // count.
    TfPEDILCNW sin(nullptr, {}, almacen.get());
    sin.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe definir el Formato del Impreso"));
    EXPECT_TRUE(sin.PedidosListados().isEmpty());
}

TEST_P(ListadoConfirmacionWebTest, TwoBasketsToAPdf)
{
    TfPEDILCNW w(nullptr, {}, almacen.get());
    w.VisualizacionPrevia->SetChecked(false);
    TTempFolder carpeta;
    const QString pdf = carpeta.File("cestas.pdf");
    // The "PDF:" prefix sends the output to the file named after it instead of to a printer.
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    ASSERT_EQ(w.PedidosListados(), QList<int>({31, 32}));
    EXPECT_EQ(w.ResultadoImpresion, static_cast<int>(TResultadoImpresion::Impreso));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    // The final "-" makes pdftotext write to standard output, where the text is picked up.
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    for (const char* esperado : {"31", "32", "Cesta Web 31", "Cesta Web 32", "ART-1", "ART-2", "181"})
        EXPECT_TRUE(texto.contains(esperado)) << esperado << "\n" << qPrintable(texto);
    // Lines in their own order, numbered from 1: ART-1 (line 3) first.
    EXPECT_LT(texto.indexOf("ART-1"), texto.indexOf("ART-2"));
}

TEST_P(ListadoConfirmacionWebTest, TheManagementWindowPresetsOneBasket)
{
    RegistrarVentanasPedidos();
    // Stops the test before the call if registering the windows left the hook empty.
    ASSERT_TRUE(bool(TfPEDICWEB::ImprimirConfirmacion));
    TfPEDICWEB::ImprimirConfirmacion(32);
    TfPEDILCNW* w = nullptr;
    // The hook hands back no window to work with, so it is looked up among the open top-level ones
    // by its type.
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<TfPEDILCNW*>(v))
            w = l;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DesdeRegistro->Text(), "32");
    EXPECT_EQ(w->HastaRegistro->Text(), "32");
    // Customer and dates are opened wide, unlike the current year of the default window. Basket 32
    // is therefore found whatever its date or customer, and the number alone restricts the
    // listing.
    EXPECT_EQ(w->HastaCliente->Text(), "999999999");
    EXPECT_EQ(w->DesdeFecha->Text(), "01/01/1900");
    EXPECT_EQ(w->HastaFecha->Text(), "31/12/9990");
    // The window outlives the hook's call, so the test destroys it. Left open, it could be picked
    // up by the same search when the test runs on the other engine.
    delete w;
}

INSTANTIATE_FOR_ENGINES(ListadoConfirmacionWebTest);
