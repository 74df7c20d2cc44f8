// The shipping-label listing on both engines: labels per mode (halves to the even count), the
// carrier's own format, the address block, and a PDF that qpdf and pdftotext read.
#include "AlbaranesFixture.h"

#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/deliverynotes/TfFACTLEEN.h"
#include "support/HerramientasExternas.h"

#include <QFile>
#include <QTemporaryDir>

// Fixture with two delivery notes that pull the modes apart: note 7 has fractional packages and
// three lines, note 8 has no lines, no packages and a carrier with its own format. Etiquetas()
// runs the real window into a PDF and reads the labels back from the temporary table the window
// filled.
class EtiquetasEnvioTest : public AlbaranesTest
{
protected:
    void SetUp() override
    {
        AlbaranesTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested here before touching the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "PARAGENE"})
            Tabla(QString::fromLatin1(t));
        PrevisualizarImpreso = false;
        ImpresionSinDialogo = true;
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('ETQ', 'Etiqueta', 'Envio', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;ETIQUETA\nCamp=50;10;0;NumeroAlbaran\n"
                                 "Camp=10;20;0;Consignatario\nCamp=10;30;0;ContadorBultos\n")});
        Ejecutar("INSERT INTO TRANSPRT (Codigo, Nombre, Instrucciones) VALUES (4, 'Rapido', 'ImpresoEtiquetaEnvio=PROPIO')");
        Albaran(7);
        Ejecutar("UPDATE ALBARAN SET Nombre = 'Cliente Uno', Direccion = 'Calle 1#Portal 2', NumeroBultos = 2.5 "
                 "WHERE NumeroAlbaran = 7");
        for (const auto& [linea, cantidad, bultos] : {std::tuple{1, 2.5, 2.0}, {2, 3.5, 0.0}, {3, 0.0, 1.0}})
            Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Descripcion, Cantidad, NumeroBultos) "
                     "VALUES (7, ?, 'A', 'Desc', ?, ?)",
                     {linea, cantidad, bultos});
        Albaran(8);
        Ejecutar("UPDATE ALBARAN SET NumeroBultos = 0, CodigoTransporte = 4 WHERE NumeroAlbaran = 8");
    }
    void TearDown() override
    {
        // This switch outlives the test object, so it is put back before the base fixture closes.
        ImpresionSinDialogo = false;
        AlbaranesTest::TearDown();
    }
    // The labels of a run: "note/line/counter/packages/format" per label.
    QStringList Etiquetas(int modo, const QString& fija = "1")
    {
        TfFACTLEEN w(nullptr, almacen.get());
        w.DesdeFecha->SetText("1/1/26");
        w.CantidadEtiquetas->SetItemIndex(modo);
        w.NumeroEtiquetas->SetText(fija);
        w.VisualizacionPrevia->SetChecked(false);
        // Must be set before the click: the labels are read from the temporary table after the
        // listing has finished.
        w.ConservarTemporal = true;
        QTemporaryDir carpeta;
        w.ImpresoraIncondicional = "PDF:" + carpeta.filePath("e.pdf");
        w.pbListarClick();
        QStringList r;
        const TSqlResult t = General().Execute("SELECT NumeroAlbaran, LineaAlbaran, ContadorBultos, NumeroBultos, "
                                               "CodigoImpreso, Membrete FROM " + w.TablaTemporal() +
                                               " ORDER BY NumeroEtiqueta");
        EXPECT_TRUE(t.ok) << qPrintable(t.error);
        for (const auto& f : t.rows)
            r << QStringList{f[0].toString(), f[1].toString(), QString::number(f[2].toDouble()),
                             QString::number(f[3].toDouble()), f[4].toString()}
                     .join('/');
        // A test calls this helper several times; the address blocks belong to the latest run.
        membretes.clear();
        for (const auto& f : t.rows)
            membretes << f[5].toString();
        // The window was told to keep its table, so the helper drops it.
        General().Execute("DROP TABLE " + w.TablaTemporal());
        return r;
    }
    // Address block of each label of the last Etiquetas() call, in the same order as the list it
    // returned.
    QStringList membretes;
};

TEST_P(EtiquetasEnvioTest, EtiquetasPorModo)
{
    Ejecutar("UPDATE PARAGENE SET CaracterSeparadorCRLF = '#'");
    // The parameter was changed by plain SQL, so the after-post handler is called by hand for the
    // module to take up the new separator.
    modulo->ParamGeneralesAfterPost();
    // Note packages: 2.5 gives 2 labels; a note without packages still gets one; the carrier's
    // own format wins.
    EXPECT_EQ(Etiquetas(0), QStringList({"7/0/1/2/ETQ", "7/0/2/2/ETQ", "8/0/1/1/PROPIO"}));
    // The separator splits "Calle 1#Portal 2" into two lines; the address parts left empty still
    // print as a single blank.
    EXPECT_EQ(membretes.value(0), "Cliente Uno\r\nCalle 1\r\nPortal 2\r\n \r\n ");
    // Line packages: a line without packages gets none, a note without lines none.
    EXPECT_EQ(Etiquetas(1), QStringList({"7/1/1/2/ETQ", "7/1/2/2/ETQ", "7/3/1/1/ETQ"}));
    // Quantities: 2.5 → 2, 3.5 → 4, 0 → 1.
    QStringList porCantidad = Etiquetas(2);
    EXPECT_EQ(porCantidad.filter(QRegularExpression("^7/1/")).size(), 2);
    EXPECT_EQ(porCantidad.filter(QRegularExpression("^7/2/")).size(), 4);
    EXPECT_EQ(porCantidad.filter(QRegularExpression("^7/3/")).size(), 1);
    // A fixed count per note; its packages are the note's, halves to even.
    EXPECT_EQ(Etiquetas(3, "3"), QStringList({"7/1/1/2/ETQ", "7/1/2/2/ETQ", "7/1/3/2/ETQ", "8/0/1/0/PROPIO",
                                              "8/0/2/0/PROPIO", "8/0/3/0/PROPIO"}));
}

TEST_P(EtiquetasEnvioTest, RedondeoAlParYPDF)
{
    // Ties go to the even neighbour on both sides of zero: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
    // -2, while 1.4 simply rounds to the nearest.
    for (const auto& [valor, entero] : {std::pair{2.5, 2}, {3.5, 4}, {0.0, 0}, {1.4, 1}, {-2.5, -2}})
        EXPECT_EQ(TfFACTLEEN::Entero(valor), entero) << valor;
    TfFACTLEEN w(nullptr, almacen.get());
    w.DesdeFecha->SetText("1/1/26");
    // The count is checked even though no mode was chosen; the same window is then corrected and
    // run again.
    w.NumeroEtiquetas->SetText("x");
    w.pbListarClick();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Cantidad de Etiquetas es incorrecto! Repita por favor."));
    w.NumeroEtiquetas->SetText("1");
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("etiquetas.pdf");
    w.VisualizacionPrevia->SetChecked(false);
    w.ImpresoraIncondicional = "PDF:" + pdf;
    // Leaves note 8 out, so the two labels are those of note 7's 2.5 packages.
    w.HastaAlbaran->SetText("7");
    w.pbListarClick();
    EXPECT_EQ(w.EtiquetasListadas(), 2);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(EjecutarHerramienta("qpdf", {"--check", pdf}).Codigo, 0);
    // The final "-" sends the text to standard output. "Cliente Uno" proves that a data field was
    // filled, "ETIQUETA" that the fixed text of the format was drawn.
    const QString texto = QString::fromUtf8(EjecutarHerramienta("pdftotext", {"-layout", pdf, "-"}).Salida);
    EXPECT_TRUE(texto.contains("Cliente Uno")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("ETIQUETA")) << qPrintable(texto);
}

INSTANTIATE_FOR_ENGINES(EtiquetasEnvioTest);
