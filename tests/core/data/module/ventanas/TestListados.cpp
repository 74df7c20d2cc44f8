// Listing, printing and multiple-deletion helpers, and the data-module utilities.
#include "core/data/module/ModuloDatosFixture.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/report/DestinosInforme.h"
#include "platform/report/Informe.h"
#include "support/TablasDefinidas.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeWidget>

#include <stdexcept>

namespace
{

// The text of a PDF as pdftotext reads it (layout kept).
QString TextoPdf(const QString& pdf)
{
    // The final "-" makes pdftotext write to standard output, so no text file is left behind.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A failure gives a marker text and not a test failure here. The caller's search for its own
    // words then fails and prints the marker.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Fixture for listings and multiple deletion. It offers an in-memory dataset of five rows that
// logs its writes, and replaces the module's printing hook so that prints end in a PDF that can be
// read back. Two flags let a test play a cancelled dialog or a failing printer, and sink supplies
// the answers to the questions.
class Listados : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // The base may have skipped or failed, and modulo, used below, is only to be relied on
        // when it did not.
        if (IsSkipped() || HasFatalFailure())
            return;
        TMemoryDataSet::Standard(datos, 5);
        datos.Open();
        // Prints go to a PDF instead of the printer.
        modulo->ImpresoraListados = [this](TInforme& informe, bool conDialogo) {
            // Adds 1 only when the caller asked for the printer dialog, so tests can tell a direct
            // print from one that asks first.
            dialogos += conDialogo;
            // Checked before the failure flag, as a cancelled dialog never reaches the printer. No
            // file is written in either case.
            if (cancelarDialogo)
                return false;
            if (fallarImpresion)
                throw std::runtime_error("sin papel");
            // The same file name is used for every print, so a second print in a test replaces the
            // first.
            EjecutarInforme::Pdf(informe, carpeta.File("listado.pdf"));
            return true;
        };
    }
    // The dataset logs a deletion as, for example, "delete 4". A row whose BeforeDelete throws
    // leaves no entry, so this counts the rows really deleted.
    int Borrados() const { return int(datos.writes.filter("delete").size()); }

    TTempFolder carpeta;
    TMemoryDataSet datos;
    int dialogos = 0;
    bool cancelarDialogo = false;
    bool fallarImpresion = false;
};

// ---- Multiple deletion ----

TEST_P(Listados, MultipleDeletionConfirmedDeletesEveryRow)
{
    // Without a third question the deletion asks for confirmation twice, and both answers must be
    // yes.
    sink.Script({"SI", "SI"});
    EXPECT_TRUE(modulo->EliminacionMultipleRegistros(&datos));
    EXPECT_EQ(Borrados(), 5);
    EXPECT_TRUE(datos.IsEmpty());
    EXPECT_EQ(Mensajes("C"), 2);
    // The flag and the collecting of messages are on only during the run. If either stayed on,
    // later messages would be collected and never shown.
    EXPECT_FALSE(modulo->EsEliminacionMultiple);
    EXPECT_FALSE(TMensajeria::Instance().Recopilando());
}

TEST_P(Listados, DeclinedDeletionDeletesNothingAndReportsFalse)
{
    // One refusal: the answers given, the optional third question, and how many questions should
    // have been asked by the time of the NO.
    struct TCaso {
        QStringList respuestas;
        QString tercera;
        int preguntas;
    };
    // The first NO ends the questions, so {"SI", "NO"} asks two. The third question is asked only
    // when the caller passes one.
    const TCaso casos[] = {{{"NO"}, {}, 1},
                           {{"SI", "NO"}, {}, 2},
                           {{"SI", "SI", "NO"}, "¿Borrar también los precios?", 3}};
    // The cases can share one dataset because none of them deletes anything.
    for (const TCaso& c : casos) {
        sink.Clear();
        sink.Script(c.respuestas);
        EXPECT_FALSE(modulo->EliminacionMultipleRegistros(&datos, c.tercera));
        EXPECT_EQ(Borrados(), 0);
        EXPECT_EQ(Mensajes("C"), c.preguntas);
    }
    // The sink is cleared at the start of each round, so this looks at the last case, the one with
    // the third question.
    EXPECT_EQ(sink.Shown().last().text, "¿Borrar también los precios?");
}

TEST_P(Listados, MultipleDeletionOnlyFilteredRows)
{
    // Of the codes 1 to 5 the filter leaves 4 and 5. The log shows that the hidden rows are not
    // touched and that the visible ones go in order.
    datos.SetFilter("CODIGO > 3");
    datos.SetFiltered(true);
    sink.Script({"SI", "SI"});
    EXPECT_TRUE(modulo->EliminacionMultipleRegistros(&datos));
    EXPECT_EQ(datos.writes, QStringList({"delete 4", "delete 5"}));
}

TEST_P(Listados, FailingRowsAreSkippedAndHandlerMessagesCollected)
{
    // The delete handler warns on row 2 (collected, not shown); row 3's delete fails.
    datos.BeforeDelete = [](TDataSet* ds) {
        // Only a warning: the handler returns normally, so row 2 is still deleted.
        if (ds->FieldByName("CODIGO")->Value().toInt() == 2)
            MensajeAviso("El registro 2 tiene movimientos");
        // The exception stops the deletion of this row alone; rows 4 and 5 are still processed.
        if (ds->FieldByName("CODIGO")->Value().toInt() == 3)
            throw EDatabaseError("Restricción de clave ajena");
    };
    QString titulo, detalle;
    modulo->VisorDetalle = [&](const QString& t, const QString& d) {
        titulo = t;
        detalle = d;
    };
    // Two confirmations, and a third yes to seeing the details of what went wrong.
    sink.Script({"SI", "SI", "SI"});
    // False because one row could not be deleted, although four were. Warnings alone do not make
    // it false, as CollectedMessagesNotShownWhenDeclined shows.
    EXPECT_FALSE(modulo->EliminacionMultipleRegistros(&datos));
    EXPECT_EQ(datos.writes, QStringList({"delete 1", "delete 2", "delete 4", "delete 5"}));
    EXPECT_EQ(Mensajes("A"), 0); // the warning was collected, not shown
    EXPECT_EQ(sink.Shown().last().text,
              "Han ocurrido incidencias en el proceso de eliminación.¿Desea ver el detalle de las "
              "mismas?");
    EXPECT_EQ(titulo, "Incidencias en proceso de eliminación múltiple");
    EXPECT_TRUE(detalle.contains("El registro 2 tiene movimientos"));
    EXPECT_FALSE(TMensajeria::Instance().Recopilando());
}

TEST_P(Listados, MultipleDeletionThroughTheCallersOwnDeletion)
{
    // The records are read once the questions are answered; each goes through the caller's
    // deletion, and those it refuses stay with their messages collected for the end.
    int lecturas = 0;
    QStringList eliminados;
    // Counts its calls, so the test can show that the records are read once, and only after every
    // question has been answered yes.
    const auto registros = [&lecturas] {
        ++lecturas;
        return QVariantList{1, 2, 3, 4};
    };
    // A record can stay in two ways: by returning false, as 2 does after a warning, or by
    // throwing, as 3 does. Neither stops the records after it.
    const auto eliminar = [&eliminados](const QVariant& r) {
        if (r.toInt() == 2) {
            MensajeAviso("El registro 2 está facturado");
            return false;
        }
        if (r.toInt() == 3)
            throw EDatabaseError("Restricción de clave ajena");
        eliminados << r.toString();
        return true;
    };
    // This form asks three questions before it starts. The NO to the third ends it with the reader
    // never called.
    sink.Script({"SI", "SI", "NO"});
    EXPECT_FALSE(modulo->EliminacionMultipleRegistros("¿Seguro?", registros, eliminar));
    EXPECT_EQ(lecturas, 0);
    QString detalle;
    modulo->VisorDetalle = [&detalle](const QString&, const QString& d) { detalle = d; };
    // Three confirmations and a fourth yes for the details, which VisorDetalle receives.
    sink.Script({"SI", "SI", "SI", "SI"});
    EXPECT_FALSE(modulo->EliminacionMultipleRegistros("¿Seguro?", registros, eliminar));
    EXPECT_EQ(lecturas, 1);
    // Record 2 was refused and record 3 threw; 4 shows that the run went on after both.
    EXPECT_EQ(eliminados, QStringList({"1", "4"}));
    EXPECT_EQ(Mensajes("A"), 0);
    EXPECT_TRUE(detalle.contains("El registro 2 está facturado"));
    EXPECT_FALSE(modulo->EsEliminacionMultiple);
    EXPECT_FALSE(TMensajeria::Instance().Recopilando());
}

TEST_P(Listados, CollectedMessagesNotShownWhenDeclined)
{
    datos.BeforeDelete = [](TDataSet*) { MensajeAviso("aviso"); };
    bool visto = false;
    modulo->VisorDetalle = [&](const QString&, const QString&) { visto = true; };
    // Confirmed twice, then NO to seeing the details: the viewer must not be called.
    sink.Script({"SI", "SI", "NO"});
    // Every row gives a warning but all five are deleted, so the result is still true.
    EXPECT_TRUE(modulo->EliminacionMultipleRegistros(&datos));
    EXPECT_FALSE(visto);
    EXPECT_EQ(Borrados(), 5);
}

// ---- Plain-text prints through the report engine ----

TEST_P(Listados, ImprimirTextoLines)
{
    // A margin of 3 gives three empty lines at the top and three spaces on both sides of each
    // text. The title is put in capitals with an empty line after it, and the unknown option
    // "Otra" has no effect.
    EXPECT_EQ(TModuloDatos::LineasImprimirTexto("uno\r\ndos", "Stock", "Margen=3,Otra"),
              QStringList({"", "", "", "   STOCK   ", "", "   uno   ", "   dos   "}));
    // A margin that is not a number counts as none, with the same result as no options at all.
    EXPECT_EQ(TModuloDatos::LineasImprimirTexto("x", "t", "Margen=abc"),
              QStringList({"T", "", "x"}));
    EXPECT_EQ(TModuloDatos::LineasImprimirTexto("x", "t", ""), QStringList({"T", "", "x"}));
}

TEST_P(Listados, ImprimirTextoPrintsToPdfWithoutDialog)
{
    modulo->ImprimirTexto("Tornillos 120\r\nTuercas 80", "Stock", "Margen=3,");
    EXPECT_EQ(dialogos, 0);
    const QString texto = TextoPdf(carpeta.File("listado.pdf"));
    EXPECT_TRUE(texto.contains("STOCK")) << qPrintable(texto);
    // indexOf gives -1 for a missing text, so these comparisons also fail when one of the two
    // stock lines was not printed.
    EXPECT_LT(texto.indexOf("STOCK"), texto.indexOf("Tornillos 120"));
    EXPECT_LT(texto.indexOf("Tornillos 120"), texto.indexOf("Tuercas 80"));
    // The three empty lines come first.
    EXPECT_TRUE(texto.left(texto.indexOf("STOCK")).trimmed().isEmpty());
}

TEST_P(Listados, ImprimirTextoErrorWarns)
{
    // The exception thrown by the printing hook must not leave ImprimirTexto; it becomes one
    // warning with a fixed text, without the reason.
    fallarImpresion = true;
    modulo->ImprimirTexto("a", "b");
    ASSERT_EQ(Mensajes("A"), 1);
    EXPECT_EQ(sink.Shown().last().text, "¡Error Imprimiendo el texto!");
}

TEST_P(Listados, ListarOutlineIndentsByLevel)
{
    QTreeWidget arbol;
    auto* raiz = new QTreeWidgetItem(&arbol, QStringList{"Almacenes"});
    auto* hijo = new QTreeWidgetItem(raiz, QStringList{"Central"});
    new QTreeWidgetItem(hijo, QStringList{"Estanteria A"});
    // Each level is indented ten spaces more, starting at ten for the top one: Almacenes 10,
    // Central 20, Estanteria A 30. The heading stands at ten as well.
    EXPECT_EQ(TModuloDatos::LineasOutline(&arbol, "Almacenes"),
              QStringList({Espacios(10) + "LISTADO DE ALMACENES", "", Espacios(10) + "Almacenes",
                           Espacios(20) + "Central", Espacios(30) + "Estanteria A"}));
    modulo->ListarOutline(&arbol, "Almacenes");
    // Unlike ImprimirTexto, the outline listing asks for the printer dialog.
    EXPECT_EQ(dialogos, 1);
    const QString texto = TextoPdf(carpeta.File("listado.pdf"));
    EXPECT_TRUE(texto.contains("LISTADO DE ALMACENES")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Estanteria A"));
}

TEST_P(Listados, ListarOutlineCancelledOrFailed)
{
    QTreeWidget arbol;
    new QTreeWidgetItem(&arbol, QStringList{"x"});
    // A cancelled dialog is no error: nothing is written and no warning appears. The failure
    // further down does warn, and gives the exception's text as the reason.
    cancelarDialogo = true;
    modulo->ListarOutline(&arbol, "t");
    EXPECT_FALSE(QFile::exists(carpeta.File("listado.pdf")));
    EXPECT_EQ(Mensajes("A"), 0);
    cancelarDialogo = false;
    fallarImpresion = true;
    modulo->ListarOutline(&arbol, "t");
    ASSERT_EQ(Mensajes("A"), 1);
    EXPECT_EQ(sink.Shown().last().text, "Error de impresión. Motivo: sin papel");
}

TEST_P(Listados, ListingDesignerLimits)
{
    // A dataset that was never opened gets the same message as one without records.
    TMemoryDataSet cerrado;
    modulo->ListadoProgramableDataSet(&cerrado);
    ASSERT_EQ(Mensajes("I"), 1);
    EXPECT_EQ(sink.Shown().last().text, "No hay registros para listar");

    int llamadas = 0;
    modulo->ListadoProgramable = [&](TDataSet*, const QString&, const QString&, const QString&) {
        ++llamadas;
    };
    // The two sides of the limit: 1000 rows go straight to the designer, 1001 bring a question
    // first.
    for (int filas : {1000, 1001}) {
        TMemoryDataSet grande;
        TMemoryDataSet::Standard(grande, filas);
        grande.Open();
        sink.Clear();
        sink.Script({"NO"});
        modulo->ListadoProgramableDataSet(&grande);
        EXPECT_EQ(Mensajes("C"), filas > 1000 ? 1 : 0) << filas;
    }
    EXPECT_EQ(llamadas, 1); // 1,001 rows answered "NO"
}

// ---- Electronic documents ----

TEST_P(Listados, TieneDocumentacionElectronica)
{
    CrearTablasDefinidas(*c, {"DOCUTRON", "BLOBTAB"});
    // EjecutarSentenciaSQL answers with an empty text when the statement worked, hence the
    // comparison.
    ASSERT_EQ(modulo->EjecutarSentenciaSQL("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre) "
                                           "VALUES ('CLIENTE', '1|', 'Plano')"),
              "");
    ASSERT_EQ(modulo->EjecutarSentenciaSQL("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, "
                                           "IdObjeto) VALUES ('ARTICULO', 'O''Neil|', '1')"),
              "");
    // The row was stored under 'CLIENTE', so the "dbo." prefix must be dropped before searching.
    EXPECT_TRUE(modulo->TieneDocumentacionElectronica("dbo.CLIENTE", "1|"));
    EXPECT_TRUE(modulo->TieneDocumentacionElectronica("ARTICULO", "O'Neil|")); // BLOBTAB only
    EXPECT_FALSE(modulo->TieneDocumentacionElectronica("CLIENTE", "2|"));
    // The whole text has to be compared as a key. If its quotes ended the SQL literal, the OR
    // would match every row and the answer would be true.
    EXPECT_FALSE(modulo->TieneDocumentacionElectronica("CLIENTE", "1|' OR '1'='1"));
}

// ---- Utilities ----

TEST_P(Listados, ExtraerAviso)
{
    const QString memo = "Aviso de Pedido:\r\nRevisar precio\r\nLlamar antes\r\nAviso de "
                         "Albarán:\r\nEntregar por la tarde";
    // The section runs from the line after its heading to the next heading, without the line break
    // before that one. The last section, below, runs to the end of the memo.
    EXPECT_EQ(TModuloDatos::ExtraerAviso("Aviso de Pedido:", memo),
              "Revisar precio\r\nLlamar antes");
    EXPECT_EQ(TModuloDatos::ExtraerAviso("Aviso de Albarán:", memo), "Entregar por la tarde");
    EXPECT_EQ(TModuloDatos::ExtraerAviso("Aviso de Oferta:", "  \r\n "), "");
    // No heading line of that kind: from the start up to the first heading.
    EXPECT_EQ(TModuloDatos::ExtraerAviso("Aviso de Oferta:", "libre\r\nAviso de Pedido:\r\nx"),
              "libre");
}

TEST_P(Listados, ListaParaComboBoxAddsFixedValuesOnce)
{
    Crear("ZONA", {"Codigo varchar(10)", "Id int"}, {"Id"});
    modulo->EjecutarSentenciaSQL("INSERT INTO ZONA (Codigo, Id) VALUES ('Norte', 1)");
    modulo->EjecutarSentenciaSQL("INSERT INTO ZONA (Codigo, Id) VALUES ('Sur', 2)");
    modulo->EjecutarSentenciaSQL("INSERT INTO ZONA (Codigo, Id) VALUES ('Norte', 3)");
    // Norte is stored twice but listed once, and the fixed value Sur is already among the stored
    // ones, so only Este is added at the end. Every value, the last too, ends with a line break.
    EXPECT_EQ(modulo->ListaParaComboBox("ZONA", "Codigo", "Sur;Este"),
              "Norte\r\nSur\r\nEste\r\n");
    // The fourth argument is a condition on the rows read; with no fixed values only Sur is left.
    EXPECT_EQ(modulo->ListaParaComboBox("ZONA", "Codigo", {}, "Id = 2"), "Sur\r\n");
}

TEST_P(Listados, Outlines)
{
    QTreeWidget arbol;
    EXPECT_EQ(TModuloDatos::MaxNivelOutline(&arbol), 0);
    auto* a = new QTreeWidgetItem(&arbol, QStringList{"A"});
    auto* a1 = new QTreeWidgetItem(a, QStringList{"A1"});
    new QTreeWidgetItem(a1, QStringList{"A1x"});
    new QTreeWidgetItem(a1, QStringList{"A1y"});
    auto* b = new QTreeWidgetItem(&arbol, QStringList{"B"});
    auto* b1 = new QTreeWidgetItem(b, QStringList{"B1"});
    new QTreeWidgetItem(b1, QStringList{"B1x"});
    // Levels count from 1 at the top, so A, A1, A1x gives 3, and the empty tree above gives 0.
    EXPECT_EQ(TModuloDatos::MaxNivelOutline(&arbol), 3);
    // Removes the items that have no children at the start: A1x, A1y and B1x. A1 and B1 lose their
    // children in the process but are not leaves of that first tree, so they stay and a1 can still
    // be used below.
    TModuloDatos::EliminaHojasOutline(&arbol);
    EXPECT_EQ(TModuloDatos::MaxNivelOutline(&arbol), 2);
    EXPECT_EQ(a1->childCount(), 0);
    EXPECT_EQ(a1->text(0), "A1"); // childless parents are kept
    EXPECT_EQ(arbol.topLevelItemCount(), 2);
}

TEST_P(Listados, ImprimirQRWithUnknownPrinterPrintsNothing)
{
    TInforme informe;
    int impresiones = 0;
    modulo->ImpresorasInstaladas = [] { return QStringList{"HP LaserJet", "Brother"}; };
    modulo->ImprimirInformeEn = [&](TInforme&, const QString& nombre) {
        ++impresiones;
        EXPECT_EQ(nombre, "HP LaserJet");
        return true;
    };
    // No installed printer matches "Epson", so the printing hook must not be called.
    EXPECT_FALSE(modulo->ImprimirQR(&informe, "Epson"));
    EXPECT_EQ(impresiones, 0);
    // Part of the name is enough: "Laser" finds "HP LaserJet". The answer is false here too
    // although the report was printed, so the counter is what tells the two calls apart.
    EXPECT_FALSE(modulo->ImprimirQR(&informe, "Laser"));
    EXPECT_EQ(impresiones, 1);
}

TEST_P(Listados, ExportarQRWritesPdfAndCreatesFolder)
{
    TMemoryDataSet filas;
    TMemoryDataSet::Standard(filas, 3);
    filas.Open();
    TInforme informe;
    // The report reads its rows from filas, which is declared before it and so outlives it.
    informe.SetDataSet(&filas);
    informe.AgregarBanda(TTipoBanda::Detalle, 6).Agregar<TCampoInforme>(0, 0, 80, 5, "NOMBRE");
    // The folder "nueva" does not exist yet; the export has to create it before writing.
    const QString pdf = carpeta.Path() + "/nueva/informe.pdf";
    EXPECT_FALSE(modulo->ExportarQR(&informe, pdf)); // answers false as it always did
    const QString texto = TextoPdf(pdf);
    // The detail band is printed once per row, so the third name shows that the export went
    // through the whole dataset.
    EXPECT_TRUE(texto.contains("Nombre 3")) << qPrintable(texto);
}

TEST_P(Listados, EsGrupo)
{
    CrearTablasDefinidas(*c, {"PARACONT"});
    EXPECT_FALSE(modulo->EsGrupo("43")); // no accounting parameters
    modulo->EjecutarSentenciaSQL("INSERT INTO PARACONT (IdRegistro, DigitosCuentas) VALUES (1, 8)");
    // With accounts of 8 digits, a shorter code such as "4300" is a group, while "43000001" has
    // the full length and is an account.
    EXPECT_TRUE(modulo->EsGrupo("4300"));
    EXPECT_FALSE(modulo->EsGrupo("43000001"));
}

INSTANTIATE_FOR_ENGINES(Listados);

} // namespace
