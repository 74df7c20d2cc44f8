// The delivery-note listing on both engines: which notes a run selects, what each header and
// line row of the print engine's tables holds (valued or not, rates, copies, formats, merged
// lots, reference rows, the road-transport link), and a real PDF checked with qpdf and
// pdftotext.
#include "AlbaranesFixture.h"

#include "core/shell/framework/TeclasEstandar.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/deliverynotes/TfFACTLALB.h"

#include <QTest>
#include "support/HerramientasExternas.h"

#include <QFile>
#include <QTemporaryDir>

// Runs the listing window without preview or dialog and checks the rows it prepares for the print
// engine. Most tests go through Listar, which opens a fresh window, prints to a throwaway PDF,
// copies the engine's header and line tables into a TRun and drops them. SetUp leaves note 7 with
// two lines as the common starting point, and each test changes customer instructions, parameters
// or lines before listing. Printer and ranges travel in static members of the window class, so
// they are set before use and must not leak into the next window.
class ListadoAlbaranesTest : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "FPAGO", "RESPCTA", "LCENTRAL", "CENTRAL", "DOCUTRON"})
            Tabla(QString::fromLatin1(t));
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('ALB', 'Albaran', 'Albaran', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;ALBARAN\nCamp=50;10;0;NumeroAlbaran\n"
                                 "Camp=10;20;0;Nombre\nCamp=10;30;0;TotalAlbaran\n[LINEAS]\n"
                                 "Camp=10;0;0;CodigoArticulo\nCamp=60;0;0;Cantidad\n")});
        Albaran(7);
        LineaAlbaran(7, 1, 100, 21, "A");
        LineaAlbaran(7, 2, 50, 0, "B");
        // The price is filled in so that a valued listing can be told from an unvalued one by a
        // non-zero Precio.
        Ejecutar("UPDATE LALBARAN SET Precio = Importe, Descripcion = 'Desc' WHERE NumeroAlbaran = 7");
        Ejecutar("UPDATE ALBARAN SET Nombre = 'Cliente Uno' WHERE NumeroAlbaran = 7");
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        PrevisualizarImpreso = false;
        AlbaranesTest::TearDown();
    }

    // A run of a fresh window over the notes of the list; the engine's tables kept for checks.
    struct TRun
    {
        QList<int> albaranes;
        QList<QVariantMap> cabeceras, lineas;
    };
    // Lists the given notes, one number per line of lista. preparar runs after the defaults and
    // just before the click, so it can override any of them.
    TRun Listar(const std::function<void(TfFACTLALB&)>& preparar = {}, const QString& lista = "7")
    {
        TfFACTLALB w(nullptr, facturacion.get(), almacen.get());
        w.MemoAlbaranes->SetText(lista);
        // Keeps the engine's tables after the run so they can be read below; in exchange they are
        // dropped here by hand.
        w.ConservarTemporales = true;
        w.VisualizacionPrevia->SetChecked(false);
        QTemporaryDir carpeta;
        // The PDF goes to a folder that is deleted when this function returns. The static is
        // cleared right after the click so that a later window does not print to the same path.
        TfFACTLALB::ListadoImpresora = "PDF:" + carpeta.filePath("x.pdf");
        if (preparar)
            preparar(w);
        w.pbListarClick();
        TfFACTLALB::ListadoImpresora.clear();
        TRun run;
        run.albaranes = w.AlbaranesListados();
        // The fixed order lets tests use row positions: with the list "7\n9", cabeceras[1] is note
        // 9.
        run.cabeceras = Filas("SELECT * FROM " + w.TablaCabecera() + " ORDER BY NumeroAlbaran");
        run.lineas = Filas("SELECT * FROM " + w.TablaLineas() + " ORDER BY NumeroAlbaran, Linea");
        General().Execute("DROP TABLE " + w.TablaCabecera());
        General().Execute("DROP TABLE " + w.TablaLineas());
        return run;
    }
    QList<QVariantMap> Filas(const QString& sql) { return FilasGenerales(sql); }
    // The row maps are keyed by lower-case column names. A missing or null column reads as "" here
    // and as 0 in N.
    static QString V(const QVariantMap& m, const char* n) { return m.value(QString::fromLatin1(n).toLower()).toString(); }
    static double N(const QVariantMap& m, const char* n) { return m.value(QString::fromLatin1(n).toLower()).toDouble(); }
    void Instrucciones(const QString& texto) { Ejecutar("UPDATE CLIENTE SET Instrucciones = ? WHERE Codigo = 1", {texto}); }
};

TEST_P(ListadoAlbaranesTest, SeleccionPorListaORangos)
{
    Albaran(8, 1, "2026-03-11");
    LineaAlbaran(8, 1, 10);
    // The list names note 7 twice and a number that is no note.
    EXPECT_EQ(Listar({}, "7\n7\n99999").albaranes, QList<int>({7}));
    // A list without any number selects nothing (and runs no statement).
    EXPECT_TRUE(Listar({}, "x\n").albaranes.isEmpty());
    // Without a list, the ranges select; dates are values, not spliced text.
    const TRun rangos = Listar(
        [](TfFACTLALB& w) {
            // Note 8 is dated on the first day of the range, so this also shows that the lower
            // bound is inclusive.
            w.DesdeFecha->SetText("11/03/2026");
            w.HastaFecha->SetText("31/12/2026");
        },
        "");
    EXPECT_EQ(rangos.albaranes, QList<int>({8}));
    // A caller's one-note range becomes the print list.
    TfFACTLALB::ListadoAlbaranDesde = TfFACTLALB::ListadoAlbaranHasta = 8;
    // The ranges must be set before the window is built, since the constructor turns them into the
    // list and puts the note range back to 0.
    TfFACTLALB::ListadoClienteDesde = TfFACTLALB::ListadoClienteHasta = 1;
    TfFACTLALB w(nullptr, facturacion.get(), almacen.get());
    EXPECT_EQ(w.MemoAlbaranes->Text(), "8");
    EXPECT_EQ(TfFACTLALB::ListadoAlbaranDesde, 0);
    w.Close();
}

TEST_P(ListadoAlbaranesTest, ValoradoSegunVentanaYCliente)
{
    // The window's tick decides first: without it nothing is valued, even if the customer asks for
    // it. With both ticks the customer's NO wins and an empty instruction counts as yes. Without
    // the second tick the customer's NO is ignored.
    const struct
    {
        bool valorados, dependiendo;
        const char* instrucciones;
        bool esperado;
    } casos[] = {{false, false, "AlbaranesValorados=SI", false},
                 {true, true, "AlbaranesValorados=NO", false},
                 {true, true, "AlbaranesValorados=SI", true},
                 {true, true, "", true},
                 {true, false, "AlbaranesValorados=NO", true}};
    for (const auto& c : casos) {
        Instrucciones(QString::fromLatin1(c.instrucciones));
        const TRun r = Listar([&](TfFACTLALB& w) {
            w.ListarAlbaranesValorados->SetChecked(c.valorados);
            w.ListarAlbaranesValoradosDependiendoCliente->SetChecked(c.dependiendo);
        });
        ASSERT_EQ(r.cabeceras.size(), 1);
        SCOPED_TRACE(c.instrucciones);
        // An unvalued note still gets its rows, but with the total and the price at zero.
        EXPECT_EQ(N(r.cabeceras[0], "TotalAlbaran") != 0, c.esperado);
        EXPECT_EQ(N(r.lineas[0], "Precio") != 0, c.esperado);
        if (c.esperado) {
            EXPECT_DOUBLE_EQ(N(r.cabeceras[0], "Subtotal"), 150);
            EXPECT_DOUBLE_EQ(N(r.cabeceras[0], "ImporteBruto"), 150);
            EXPECT_DOUBLE_EQ(N(r.cabeceras[0], "TotalAlbaran"), 171);
            // Rates as text: 21 gives "21%", the 0 rate stays empty.
            QStringList tasas{V(r.cabeceras[0], "PorcentajeIVA1"), V(r.cabeceras[0], "PorcentajeIVA2"),
                              V(r.cabeceras[0], "PorcentajeIVA3")};
            EXPECT_TRUE(tasas.contains("21%")) << qPrintable(tasas.join('|'));
            EXPECT_FALSE(tasas.contains("0%")) << qPrintable(tasas.join('|'));
        }
    }
}

TEST_P(ListadoAlbaranesTest, CopiasFormatoYEnlaceDuZU)
{
    Albaran(9, 55); // a customer that does not exist
    LineaAlbaran(9, 1, 5);
    Instrucciones("ImpresoAlbaran=PAPEL");
    const TRun r = Listar({}, "7\n9");
    ASSERT_EQ(r.cabeceras.size(), 2);
    // Note 9 is still listed, with one copy, although its customer has no record to read
    // instructions from.
    EXPECT_EQ(N(r.cabeceras[1], "NumeroCopias"), 1);
    // A PDF run takes the e-mail format, even when the customer has none.
    EXPECT_EQ(V(r.cabeceras[0], "CodigoImpreso"), "");
    // The e-mail form is now named beside the paper one, and the PDF run picks CORREO over PAPEL.
    Instrucciones("ImpresoAlbaran=PAPEL\r\nImpresoAlbaranEMail=CORREO");
    EXPECT_EQ(V(Listar().cabeceras.value(0), "CodigoImpreso"), "CORREO");
    // This is the text "null", not an SQL null, which V would return as an empty string.
    EXPECT_EQ(V(r.cabeceras[0], "UrlDuZU"), "null");
}

TEST_P(ListadoAlbaranesTest, LotesUnidosYNumerosDeSerie)
{
    Ejecutar("DELETE FROM LALBARAN");
    Ejecutar("UPDATE PARAALMA SET ControlNumeroLote = 'SI'");
    // The parameter was changed straight in the table, so the warehouse module has to read it
    // again before listing.
    almacen->RefrescarParametros();
    // With a price of 1 the amount equals the quantity, so merged amounts can be checked with the
    // same figures.
    auto linea = [&](int n, const char* articulo, const char* lote, double cantidad) {
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, NumeroLote, Cantidad, "
                 "Precio, Importe) VALUES (7, ?, ?, 'D', ?, ?, 1, ?)",
                 {n, articulo, lote, cantidad, cantidad});
    };
    // The lines of lot L1 are not adjacent: 5 and 2 must still add up to 7, beside 3 of L2, giving
    // one row of 10.
    linea(1, "A", "L1", 5);
    linea(2, "A", "L2", 3);
    linea(3, "A", "L1", 2);
    // Under serial-number control the merged row lists the numbers separated by commas, without a
    // quantity for each.
    Ejecutar("UPDATE ARTICULO SET ControlNumerosSerie = 'SI' WHERE Codigo = 'B'");
    linea(4, "B", "S1", 1);
    linea(5, "B", "S2", 1);
    const TRun r = Listar();
    ASSERT_EQ(r.lineas.size(), 2);
    EXPECT_DOUBLE_EQ(N(r.lineas[0], "Cantidad"), 10);
    EXPECT_EQ(V(r.lineas[0], "NumeroLote"), "L1: 7\r\nL2: 3\r\n");
    EXPECT_EQ(V(r.lineas[1], "NumeroLote"), "S1, S2");
    EXPECT_DOUBLE_EQ(N(r.lineas[0], "Importe"), 10);
    // Unticked, each line prints on its own.
    EXPECT_EQ(Listar([](TfFACTLALB& w) { w.AgruparArticulosConDistintoLote->SetChecked(false); }).lineas.size(), 5);
}

TEST_P(ListadoAlbaranesTest, FilasDeReferenciaYSeparadoras)
{
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, SuPedido) VALUES (70, 'P-70'), (71, 'P-71')");
    Ejecutar("UPDATE LALBARAN SET NumeroRegistro = 70 WHERE Linea = 1");
    Ejecutar("UPDATE LALBARAN SET NumeroRegistro = 71 WHERE Linea = 2");
    // Each change of order puts a reference row before its lines.
    Parametro("LineasAlternativas", "SuPedido");
    TRun r = Listar();
    QStringList filas;
    for (const auto& l : r.lineas)
        filas << V(l, "Linea") + ":" + V(l, "CodigoArticulo") + ":" + V(l, "Descripcion").section("\r\n", 0, 0);
    EXPECT_EQ(filas.join('|'), "1::Su Pedido: P-70|2:A:Desc|3::|4::Su Pedido: P-71|5:B:Desc");
    EXPECT_EQ(V(r.cabeceras[0], "PrimerNumeroRegistro"), "70");
    Parametro("LineasAlternativas", "SuPedido+SinLineaSeparadora");
    // Two reference rows and two article lines remain once the separator is left out.
    EXPECT_EQ(Listar().lineas.size(), 4);
    Parametro("LineasAlternativas", "NO");
    EXPECT_EQ(Listar().lineas.size(), 2);
}

TEST_P(ListadoAlbaranesTest, PDFQueLeenQpdfYPdftotext)
{
    // A PDF run takes its form from the e-mail instruction, so this one names the form inserted in
    // SetUp.
    Instrucciones("ImpresoAlbaranEMail=ALB");
    // The window is driven directly because Listar deletes its PDF before returning, and this test
    // has to open the file.
    TfFACTLALB w(nullptr, facturacion.get(), almacen.get());
    w.MemoAlbaranes->SetText("7");
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("albaran.pdf");
    w.VisualizacionPrevia->SetChecked(false);
    TfFACTLALB::ListadoImpresora = "PDF:" + pdf;
    w.pbListarClick();
    TfFACTLALB::ListadoImpresora.clear();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("ALBARAN")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Cliente Uno")) << qPrintable(texto);
    // The label must be followed by 7 as a whole number; "ALBARAN 70" would not match.
    EXPECT_TRUE(texto.contains(QRegularExpression("ALBARAN\\s+7\\b"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("171")) << qPrintable(texto);
}

TEST_P(ListadoAlbaranesTest, DobleClicEnLaListaAnadeElAlbaranBuscado)
{
    Albaran(8, 1, "2026-03-11");
    QStringList tablas;
    // The search hook reads this variable by reference, so each new value is the answer to the
    // next double click.
    QVariant eleccion = QVariantList{"7"};
    almacen->Preguntas.BuscarRegistro = [&](const QString& tabla, const QString&) {
        tablas << tabla;
        return eleccion;
    };
    TfFACTLALB w(nullptr, facturacion.get(), almacen.get());
    w.show();
    w.MemoAlbaranes->clear();
    const auto dobleClic = [&w] {
        // In a scrolling text control mouse events arrive at the viewport, so the click is sent
        // there and not to the control itself.
        QWidget* zona = w.MemoAlbaranes->viewport();
        QTest::mouseDClick(zona, Qt::LeftButton, {}, zona->rect().center());
    };
    dobleClic();
    EXPECT_EQ(w.MemoAlbaranes->Text(), "7");
    eleccion = QVariantList{"8"};
    dobleClic();
    // The second note goes on a line of its own below the first, and the first stays.
    EXPECT_EQ(w.MemoAlbaranes->Lines(), QStringList({"7", "8"}));
    // Nothing chosen: the list stays.
    eleccion = QVariant();
    dobleClic();
    EXPECT_EQ(w.MemoAlbaranes->Lines(), QStringList({"7", "8"}));
    // The third double click searched as well, so the unchanged list comes from the empty answer
    // and not from a missed click.
    EXPECT_EQ(tablas, QStringList({"ALBARAN", "ALBARAN", "ALBARAN"}));
    EXPECT_EQ(Listar({}, w.MemoAlbaranes->Text()).albaranes, QList<int>({7, 8}));
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    almacen->Preguntas.BuscarRegistro = nullptr;
    w.Close();
}

INSTANTIATE_FOR_ENGINES(ListadoAlbaranesTest);
