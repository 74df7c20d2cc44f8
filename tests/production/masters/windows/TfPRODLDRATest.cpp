// The auxiliary route-sheet listing driven as a real widget on both engines: opened by class name
// with the "Hoja Ruta Auxiliar" formats, the "Detallar:" options shown for a configurable format,
// the quote window's and the routing panel's properties, and the listing to a PDF.
#include "production/masters/RutaProduccionFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODLDRA.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QTemporaryDir>

namespace
{

// Three auxiliary routings of the same article and the same empty routing code differ only in
// their document number. Two belong to quote 123; "1234/1" begins with the same digits and must
// stay out of that quote's listings.
class ListadoRutasAuxiliares : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Besides the printing tables it needs the auxiliary routing tables and those of the
        // quote, which the base fixture's own data don't cover. They must exist before the inserts
        // below.
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "RESPDOC", "RUTAAUX", "OPERAUX", "OPALTAUX",
                              "COMPOAUX", "OFERTA", "LOFERTA"})
            Tabla(QString::fromLatin1(t));
        RegistrarMaestrosProduccion();
        ImpresionSinDialogo = true;
        Articulo("P");
        // Both formats have the type this listing offers. 'A1' is a plain one; 'A2' has a
        // [LINEAS3] section and is the one the window must take as configurable.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('A1', 'Hoja auxiliar', 'Hoja Ruta Auxiliar', 'Grafico', 'A4', 'Ninguno', ?), "
                 "('A2', 'Configurable', 'Hoja Ruta Auxiliar', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nFont=Arial;12\nText=10;10;0;RUTA\nCamp=50;10;0;NumeroDocumento\n"
                                 "[LINEAS]\nCamp=10;0;0;NumeroOperacion\n"),
                  QStringLiteral("[CABECERA]\nText=10;10;0;RUTA\n[LINEAS3]\nCamp=CodigoComponente\n")});
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente) VALUES (123, 5)");
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, Cantidad) VALUES (123, 1, 10), (123, 2, 1)");
        for (const char* d : {"123/1", "123/2", "1234/1"})
            Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta) VALUES (?, 'P', '')",
                     {QString::fromLatin1(d)});
        sink.Clear();
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        RutaProduccionTest::TearDown();
    }
    // Runs the listing to a PDF and answers the document numbers that reached the header table,
    // joined with spaces, or "-" if no table was made. The name is cleared first because one test
    // lists twice with the same window.
    QString Listar(TfPRODLDRA& w)
    {
        w.VisualizacionPrevia->SetChecked(false);
        w.ConservarTemporales = true;
        QTemporaryDir carpeta;
        w.ImpresoraIncondicional = "PDF:" + carpeta.filePath("ra.pdf");
        w.TablaCabecera.clear();
        w.pbListarClick();
        if (w.TablaCabecera.isEmpty())
            return "-";
        // Checked before returning, since the temporary folder goes with the method.
        EXPECT_GT(QFileInfo(carpeta.filePath("ra.pdf")).size(), 0);
        const TSqlResult c =
            General().Execute("SELECT NumeroDocumento FROM " + w.TablaCabecera + " ORDER BY NumeroDocumento");
        EXPECT_TRUE(c.ok) << qPrintable(c.error);
        QStringList t;
        for (const auto& f : c.rows)
            t << f[0].toString();
        // The run was told to keep its tables, so they are dropped here once read.
        General().Execute("DROP TABLE " + w.TablaCabecera);
        General().Execute("DROP TABLE " + w.TablaLineas);
        return t.join(' ');
    }
};

TEST_P(ListadoRutasAuxiliares, FromTheQuoteWindowTheWholeQuoteOrOneLine)
{
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfPRODLDRA", nullptr));
    auto* w = qobject_cast<TfPRODLDRA*>(f.get());
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Listado de Rutas Auxiliares de Documentos");
    EXPECT_EQ(w->CodigosFormato().size(), 2);
    EXPECT_EQ(w->DesdeRuta->MaxLength(), 30);
    // As the quote window sets them: the whole quote.
    w->setProperty("NumeroOferta", 123);
    w->setProperty("LineaOferta", 0);
    w->setProperty("DesdeArticulo", QString());
    w->setProperty("HastaArticulo", QString(30, 'z'));
    EXPECT_EQ(w->DesdeDocumento->Text(), "123/0");
    EXPECT_EQ(w->HastaDocumento->Text(), "123/9999");
    // The format is chosen by its code; its position is looked up because the order of the list
    // isn't what the test is about.
    w->EditFormatoImpreso->SetItemIndex(w->CodigosFormato().indexOf("A1"));
    EXPECT_FALSE(w->EsListadoConfigurable);
    EXPECT_EQ(Listar(*w), "123/1 123/2");
    // Only the line changes and the other properties keep their values, so the same window now
    // narrows to one document.
    w->setProperty("LineaOferta", 2);
    EXPECT_EQ(Listar(*w), "123/2");
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

TEST_P(ListadoRutasAuxiliares, FromTheRoutingPanelItsOwnRouting)
{
    TfPRODLDRA w;
    w.EditFormatoImpreso->SetItemIndex(w.CodigosFormato().indexOf("A1"));
    // The routing panel uses other property names than the quote window, so both sets must lead to
    // the same edits. Qt accepts an undeclared name as a dynamic property without reaching any
    // edit; the check on HastaArticulo would notice that.
    for (const char* n : {"DesdeNumeroDocumento", "HastaNumeroDocumento"})
        w.setProperty(n, "1234/1");
    for (const char* n : {"DesdeCodigoArticulo", "HastaCodigoArticulo"})
        w.setProperty(n, "P");
    // Empty at both ends is a real limit here, since the stored routings have the empty code.
    for (const char* n : {"DesdeCodigoRuta", "HastaCodigoRuta"})
        w.setProperty(n, "");
    EXPECT_EQ(w.HastaArticulo->Text(), "P");
    EXPECT_EQ(Listar(w), "1234/1");
}

TEST_P(ListadoRutasAuxiliares, AConfigurableFormatShowsTheDetailOptions)
{
    TfPRODLDRA w;
    // Needed before the visibility checks: a child of a window that isn't shown never counts as
    // visible.
    w.show();
    // Changing the index is enough to read the chosen format and swap the panels; no listing has
    // to be started.
    w.EditFormatoImpreso->SetItemIndex(w.CodigosFormato().indexOf("A2"));
    EXPECT_TRUE(w.EsListadoConfigurable);
    EXPECT_TRUE(w.PanelListado2->isVisible());
    EXPECT_FALSE(w.PanelListado1->isVisible());
    EXPECT_EQ(w.PanelListado2->title(), "Detallar:");
    // Going back to the plain format must undo the swap, so that the two panels are never on
    // screen together.
    w.EditFormatoImpreso->SetItemIndex(w.CodigosFormato().indexOf("A1"));
    EXPECT_FALSE(w.EsListadoConfigurable);
    EXPECT_TRUE(w.PanelListado1->isVisible());
    EXPECT_FALSE(w.PanelListado2->isVisible());
}

} // namespace

// Without this line the three tests above would be compiled but not run on either engine.
INSTANTIATE_FOR_ENGINES(ListadoRutasAuxiliares);
