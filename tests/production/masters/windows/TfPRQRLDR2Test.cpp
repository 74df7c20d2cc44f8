// The configurable report of the auxiliary route sheets: its column model (sections, fields,
// titles, widths, the 201-column bound) and, on both engines, what it prints for the options,
// the footer's figures, the warnings of missing fields, the empty selection, a failing
// statement, and the report reached from the listing window as a PDF.
#include "production/masters/RutaProduccionFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "print/TfGENELIMP.h"
#include "core/data/module/TModuloDatos.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODLDRA.h"
#include "production/masters/windows/TfPRQRLDR2.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{

TEST(InformeRutasAuxiliares, ColumnTitles)
{
    // Each capitalised word except the last shrinks to its initial and a dot:
    // TiempoPreparacionPrev gives T.P.Prev. A single word, a name with a space and one starting
    // with a digit stay as they are.
    const std::pair<const char*, const char*> casos[] = {
        {"CodigoArticulo", "C.Articulo"}, {"TiempoPreparacionPrev", "T.P.Prev"}, {"Cantidad", "Cantidad"},
        {"Precio total", "Precio total"}, {"1Linea", "1Linea"}};
    for (const auto& [campo, titulo] : casos)
        EXPECT_EQ(TInformeRutasAuxiliares::TituloColumna(QString::fromUtf8(campo)), QString::fromUtf8(titulo))
            << campo;
}

TEST(InformeRutasAuxiliares, SectionsFieldsAndWidths)
{
    // The Font line before the first section is dropped. [OTRA] is not a known section, so it and
    // its field stay in the section already open. Both kinds of line ending are mixed on purpose.
    const auto s = TInformeRutasAuxiliares::Secciones(
        "Font=Arial;8\n[CABECERA]\nCamp=1;1;40;NumeroDocumento\n[OTRA]\nCamp=1;1;0;Descripcion\n"
        "[LINEAS3]\r\nCamp=10;0;;CodigoComponente;I\r\nText=1;1;0;X\r\nCamp=60;0;5;Cantidad\r\n[PIE]\n");
    EXPECT_EQ(s[0], QStringList({"[CABECERA]", "Camp=1;1;40;NumeroDocumento", "[OTRA]", "Camp=1;1;0;Descripcion"}));
    EXPECT_TRUE(s[1].isEmpty());
    // The name is the fourth value of a Camp line; an empty width or a trailing option does not
    // disturb it, and Text lines are not fields.
    EXPECT_EQ(TInformeRutasAuxiliares::CamposSeccion(s[3]), QStringList({"CodigoComponente", "Cantidad"}));
    // The text ends in a line break, so the last section keeps an empty line after its heading.
    EXPECT_EQ(s[5], QStringList({"[PIE]", ""}));
    // The components' block shares the width 30 to a float's display width.
    const TDatosInformeRutas d = TInformeRutasAuxiliares::TablasVacias();
    // The 400 is shared in proportion to 30 and 10: 400 * 30 / 40 = 300 for the first column, so
    // the second starts at 300. Its share is 100, with the width held half a unit under it. A
    // field the table lacks keeps its place in the list with width 0.
    const auto c = TInformeRutasAuxiliares::Columnas({"CodigoComponente", "Cantidad", "Inexistente"}, d.Componentes, 400);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].Titulo, "C.Componente");
    EXPECT_DOUBLE_EQ(c[0].X, 0);
    EXPECT_DOUBLE_EQ(c[1].X, 300);
    EXPECT_DOUBLE_EQ(c[1].Ancho + 0.5, 100);
    EXPECT_DOUBLE_EQ(c[2].Ancho, 0);
    QStringList lineas{"[LINEAS]"};
    // One field more than the bound is offered, so the size of 201 shows that the surplus is
    // dropped.
    for (int i = 0; i < 202; ++i)
        lineas << QStringLiteral("Camp=0;0;0;Campo%1").arg(i);
    EXPECT_EQ(TInformeRutasAuxiliares::CamposSeccion(lineas).size(), 201);
}

// Two sheets are stored, 123/1 with rows in each block and 123/2 with none, so every test sees a
// full sheet and an empty one.
class InformeRutasAuxiliaresDatos : public RutaProduccionTest
{
protected:
    void SetUp() override
    {
        RutaProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"IMPRESO", "CTRLIMPR", "NOMBTTEM", "RESPDOC", "RUTAAUX", "OPERAUX", "OPALTAUX",
                              "COMPOAUX", "OFERTA", "LOFERTA", "MARGNAUX", "MARGEN", "CLIENTE", "PROVEEDR"})
            Tabla(QString::fromLatin1(t));
        RegistrarMaestrosProduccion();
        // A global switch that keeps printing from opening a dialog. TearDown turns it off so that
        // it does not reach later tests.
        ImpresionSinDialogo = true;
        Articulo("P");
        // PrecioCosto appears twice on purpose: in the heading, where the sheets have no such
        // column and a warning is due, and in the footer, where it is a real figure.
        Ejecutar("INSERT INTO IMPRESO (Codigo, Descripcion, TipoDocumento, Modo, Formato, ControlImpresion, "
                 "Instrucciones) VALUES ('C1', 'Configurable', 'Hoja Ruta Auxiliar', 'Grafico', 'A4', 'Ninguno', ?)",
                 {QStringLiteral("[CABECERA]\nCamp=0;0;0;NumeroDocumento\nCamp=0;0;0;PrecioCosto\n"
                                 "[LINEAS]\nCamp=0;0;0;NumeroOperacion\nCamp=0;0;0;DescripcionProceso\n"
                                 "[LINEAS2]\nCamp=0;0;0;NumeroOperacion\nCamp=0;0;0;DescripcionProceso\n"
                                 "[LINEAS3]\nCamp=0;0;0;CodigoComponente\nCamp=0;0;0;Cantidad\n"
                                 "[LINEAS4]\nCamp=0;0;0;Descripcion\n"
                                 "[PIE]\nCamp=0;0;0;PrecioCosto\nCamp=0;0;0;NombreCliente\nCamp=0;0;0;PrecioMargenes\n")});
        Ejecutar("INSERT INTO PROCESO (Codigo, Descripcion, TarifaCTS) VALUES ('CNC', 'Torno CNC', 20)");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (7, 'Fresados SL')");
        // The name is 30 characters long so that the footer test would notice a shortened one.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (5, ?)", {QString(30, 'N')});
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, CodigoCliente) VALUES (123, 5)");
        Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, Cantidad, PrecioCosto, CodigoCliente) VALUES "
                 "(123, 1, 10, 0, 5), (123, 2, 1, 8, 5)");
        for (const char* d : {"123/1", "123/2"})
            Ejecutar("INSERT INTO RUTAAUX (NumeroDocumento, CodigoArticulo, CodigoRuta) VALUES (?, 'P', '')",
                     {QString::fromLatin1(d)});
        // For the external operation the process code is the supplier's code, so 7 must print as
        // Fresados SL, while CNC is looked up among the processes.
        Ejecutar("INSERT INTO OPERAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion, "
                 "CodigoProceso, TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo, Precio) VALUES "
                 "('123/1', 'P', '', 10, 'Interna', 'CNC', 0.5, 0.1, 'Horas', 30), "
                 "('123/1', 'P', '', 20, 'Externa', '7', 0, 0, 'Horas', 4)");
        Ejecutar("INSERT INTO COMPOAUX (NumeroDocumento, CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, "
                 "Cantidad, Precio, Importe) VALUES ('123/1', 'P', '', 1, 'P', 2, 3, 6)");
        // The two margins add up to the 7.5 expected in the footer.
        Ejecutar("INSERT INTO MARGNAUX (NumeroDocumento, Linea, Descripcion, Resultado) VALUES "
                 "('123/1', 1, 'Gastos', 5), ('123/1', 2, 'Transporte', 2.5)");
        sink.Clear();
    }
    void TearDown() override
    {
        ImpresionSinDialogo = false;
        RutaProduccionTest::TearDown();
    }
    // The rows printed, one a band: section number, "T" for titles, texts joined by "|".
    static QStringList Impreso(const TfPRQRLDR2& r)
    {
        QStringList t;
        // A title row of section 1 reads "1T N.Operacion|D.Proceso" and a data row "1 10|Torno
        // CNC", so a pattern on the leading digit selects a whole section.
        for (const auto& f : r.Filas())
            t << QString::number(int(f.Seccion)) + (f.Titulos ? "T " : " ") + f.Textos.join('|');
        return t;
    }
    int Avisos(const QString& texto)
    {
        int n = 0;
        // Counts exact matches of the text; each comparison adds 0 or 1.
        for (const auto& e : sink.Shown())
            n += e.text == texto;
        return n;
    }
};

TEST_P(InformeRutasAuxiliaresDatos, WhatIsPrintedFollowsTheOptions)
{
    struct Caso
    {
        bool externas, totales;
        int filas, filasExternas, filasPie;
    };
    // The full sheet prints 12 rows: a heading, 2 for internal operations, 2 for external ones, 2
    // for components, 3 for margins and 2 for the footer. The empty sheet still prints the
    // heading, four block titles and the footer, 7 in all, which makes 19. Leaving out external
    // operations removes 2 + 1 rows, and leaving out the totals 2 + 2 more.
    const Caso casos[] = {{true, true, 19, 3, 4}, {false, true, 16, 0, 4}, {false, false, 12, 0, 0}};
    for (const Caso& c : casos) {
        // The warnings are counted for each case, so those of the previous report must be gone.
        sink.Clear();
        TSeleccionInformeRutas s;
        s.OperacionesExternas = c.externas;
        s.TotalesFinales = c.totales;
        TfPRQRLDR2 r(s, "C1", {});
        ASSERT_TRUE(r.QuickReportBeforePrint(Empresa(), almacen.get()));
        const QStringList t = Impreso(r);
        EXPECT_EQ(t.size(), c.filas) << t.join('\n').toStdString();
        EXPECT_EQ(t.filter(QRegularExpression("^2")).size(), c.filasExternas);
        EXPECT_EQ(t.filter(QRegularExpression("^5")).size(), c.filasPie);
        // Not gathered either.
        EXPECT_EQ(r.Datos().Operaciones.Filas.size(), c.externas ? 2 : 1);
        // PrecioCosto is no column of the route sheets: told for every sheet.
        EXPECT_EQ(Avisos("¡El campo PrecioCosto no está disponible en el listado!"), 2);
    }
}

TEST_P(InformeRutasAuxiliaresDatos, TheBlocksAndTheFooter)
{
    TfPRQRLDR2 r({}, "C1", {});
    ASSERT_TRUE(r.QuickReportBeforePrint(Empresa(), almacen.get()));
    const QStringList t = Impreso(r);
    // The heading ends in an empty text because its second field, PrecioCosto, is not available
    // there; the field keeps its column.
    EXPECT_EQ(t.mid(0, 9), QStringList({"0 123/1|", "1T N.Operacion|D.Proceso", "1 10|Torno CNC",
                                         "2T N.Operacion|D.Proceso", "2 20|Fresados SL", "3T C.Componente|Cantidad",
                                         "3 P|2", "4T Descripcion", "4 Gastos"}))
        << t.join('\n').toStdString();
    // A quote line without a cost takes the one of its routing; the whole customer's name.
    double m = 0, i = 0, e = 0;
    // The expected cost is asked of the same module the report receives, so the test follows the
    // costing rules instead of fixing a number. The other figures come back through m, i and e.
    const double unitario = almacen->PrecioCostoUnitario("123/1", 0, m, i, e).ADouble();
    // The space after the 5 leaves out the title rows marked 5T. value() gives an empty text for a
    // missing row, so the check fails instead of reading past the list.
    const QString pie1 = t.filter(QRegularExpression("^5 ")).value(0);
    EXPECT_EQ(pie1, "5 " + ValorATexto(unitario) + "|" + QString(30, 'N') + "|" + ValorATexto(7.5));
    EXPECT_TRUE(t.filter(QRegularExpression("^5 ")).value(1).startsWith("5 8|"));
    ASSERT_EQ(r.Datos().Pies.Filas.size(), 2);
    // Column 16 of the footer's data must be the sum of i and e from the call above.
    EXPECT_DOUBLE_EQ(r.Datos().Pies.Filas[0][16].toDouble(), i + e);
}

TEST_P(InformeRutasAuxiliaresDatos, NothingInTheRangesOrAFailingStatementPrintsNothing)
{
    TSeleccionInformeRutas s;
    // Documents compare as text: "9" sorts after "123/1" and "123/2", so the range holds neither
    // sheet.
    s.DesdeDocumento = "9";
    TfPRQRLDR2 vacio(s, "C1", {});
    EXPECT_FALSE(vacio.QuickReportBeforePrint(Empresa(), almacen.get()));
    EXPECT_EQ(Avisos("No existen datos para listar"), 1);
    // Without the margins table one of the report's statements fails. The sheets themselves could
    // still be read, yet the data must end empty so that no partial report is printed.
    Ejecutar("DROP TABLE MARGNAUX");
    TfPRQRLDR2 fallo({}, "C1", {});
    EXPECT_FALSE(fallo.QuickReportBeforePrint(Empresa(), almacen.get()));
    EXPECT_TRUE(fallo.Datos().Rutas.Filas.isEmpty());
    // The sink is not cleared between the two reports: one message for the empty selection and one
    // for the failure.
    EXPECT_EQ(sink.Shown().size(), 2);
}

TEST_P(InformeRutasAuxiliaresDatos, FromTheListingWindowToAPdf)
{
    TfPRODLDRA w;
    w.show();
    // Picking the format by its code is what makes the window take the configurable report, which
    // the next line asserts before anything is printed.
    w.EditFormatoImpreso->SetItemIndex(w.CodigosFormato().indexOf("C1"));
    ASSERT_TRUE(w.EsListadoConfigurable);
    w.DetalleOperacionesExternas->SetChecked(false);
    w.VisualizacionPrevia->SetChecked(false);
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath("r2.pdf");
    // The PDF prefix sends the print job to a file in the temporary folder. That folder is removed
    // when the test ends, so the text has to be extracted before then.
    w.ImpresoraIncondicional = "PDF:" + pdf;
    w.pbListarClick();
    EXPECT_GE(w.ResultadoImpresion, 1);
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    QProcess texto;
    texto.start("pdftotext", {"-layout", pdf, "-"});
    // The tool may be missing or take more than ten seconds; the content checks are then skipped,
    // after the file itself has already been verified.
    if (!texto.waitForFinished(10000) || texto.exitCode() != 0)
        GTEST_SKIP() << "pdftotext not available";
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    for (const char* s : {"Listado de Hojas de Rutas Auxiliares de Documentos", "C.Componente", "Torno CNC", "Gastos"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    // The supplier's name occurs just in the external operation, so its absence shows that the
    // unchecked option reached the report.
    EXPECT_FALSE(t.contains("Fresados"));
    // The PrecioCosto warnings are expected from the format; any other message counts as a
    // failure.
    for (const auto& e : sink.Shown())
        if (!e.text.contains("PrecioCosto"))
            ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

// The criteria memo of the report describes the requesting window's selection, its document
// range first, and only when the company asks for it.
TEST_P(InformeRutasAuxiliaresDatos, TheCriteriaMemoDescribesTheRequestingWindow)
{
    // The frame reads the company's settings from the program's data module.
    ModuloDatos = modulo.get();
    Tabla("PARAGENE");
    Ejecutar("DELETE FROM PARAGENE");
    Ejecutar("INSERT INTO PARAGENE (IdRegistro, ListarRestricciones) VALUES (1, 'NO')");
    // The settings row is written directly by SQL, so the module's after-post handler is called by
    // hand. The same is done after the update to SI, before the second report is built.
    modulo->ParamGeneralesAfterPost();
    TfPRODLDRA w;
    w.setProperty("DesdeNumeroDocumento", "123/1");
    w.setProperty("HastaNumeroDocumento", "123/1");
    w.show();
    QApplication::processEvents();
    TOpcionesListadoBandas o;
    o.VentanaSeleccion = &w;
    // The window is passed here as well, so the empty memo is due to the company's setting and not
    // to a missing selection.
    EXPECT_TRUE(TfPRQRLDR2(TSeleccionInformeRutas{}, {}, o).Marco().Restricciones().isEmpty());
    Ejecutar("UPDATE PARAGENE SET ListarRestricciones = 'SI'");
    modulo->ParamGeneralesAfterPost();
    TfPRQRLDR2 informe(TSeleccionInformeRutas{}, {}, o);
    const QString memo = informe.Marco().Restricciones();
    EXPECT_TRUE(memo.startsWith("Desde Documento: 123/1, Hasta Documento: 123/1, ")) << qPrintable(memo);
    // No article range was set, so the memo shows the upper limit as thirty letters z. The options
    // for preview and format are not criteria and must stay out.
    EXPECT_TRUE(memo.contains("Hasta Articulo: " + QString(30, 'z') + ", ")) << qPrintable(memo);
    EXPECT_FALSE(memo.contains("Visualizacion") || memo.contains("Formato")) << qPrintable(memo);
}

} // namespace

INSTANTIATE_FOR_ENGINES(InformeRutasAuxiliaresDatos);
