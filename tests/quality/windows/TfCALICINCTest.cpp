// The non-conformity query driven as a real window over both engines: it opens empty; the
// default selection (unresolved reports of every type, 1990 to 9940, reports without a document
// included); the situations and the checks of the selection; the names, the related document
// and the document quantities read with the rows; the related-document range compared as the
// engines compare texts; the total; title sorts descending first; a caller's article filter
// kept through later runs until the filters are cancelled.
#include "quality/CalidadFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "quality/windows/RegistroCalidad.h"
#include "quality/windows/TfCALICINC.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace
{

// The fixture loads seven reports chosen so that each rule of the query changes which numbers
// appear or in what order, then opens the query window over them. The tests set bounds and checks
// on the window, run it with the apply button or by clicking a check, and compare whole columns of
// the visible rows. Because the expected lists depend on this shared data, a changed or added
// report affects several tests at once. TearDown destroys the window before the quality service
// and the base fixture are released.
class ConsultaNoConformidades : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"NOCONFM", "OPERARIO", "PROVEEDR", "CLIENTE", "ARTICULO", "LALBARAN"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (4, 'Luis'), (5, 'Marta')");
        // The supplier and the customer share code 30, so the name shown reveals which table was
        // read.
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (30, 'Forjas')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (30, 'Cliente treinta')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Eje'), ('B', 'Brida')");
        // Inspection reports 50 and 51 carry documents of their own, one with a prefix and one
        // without. Those become the related documents of the reports that point at them with
        // "II:".
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Cantidad, Estado) VALUES "
                 "(50, 'RE:1200/3', 9, 'Terminado'), (51, '1300/1', 4, 'Terminado')");
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoProveedor, Cantidad) VALUES "
                 "(77, 2, 30, 12)");
        // The document quantities 9, 4, 12, 6 and 100 are all different, so a value in the result
        // identifies its source row.
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, Cantidad) VALUES (88, 1, 6)");
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, Cantidad) VALUES (7, 20, 100)");
        // Number, date, document, situation, type, quantity, origin, account, article, operators.
        NC(1, "2026-03-01", "II:50", "No Resuelto", "Inutilidad", 2, "Proveedor", 30, "A", 4, 5);
        NC(2, "2026-03-02", "RE:77/2", "No Resuelto", "Recuperable", 1, "Proveedor", 30, "B", 0, 0);
        NC(3, "2026-03-02", "AL:88/1", "Resuelto", "Normal", 3, "Cliente", 30, "A", 5, 0);
        // The article here is the text of a work order and has no row in ARTICULO, so the
        // description is expected empty.
        NC(4, "2026-03-03", "OF:7/20", "No Resuelto", "Retenida", 5, "Op.Interna", 0, "OF:7/20", 0,
           0);
        // The null QVariant stores a report without a document, which ordinary range comparisons
        // in SQL would drop.
        NC(5, "2026-03-05", QVariant(), "No Resuelto", "Improcedente", 7, "Cliente", 0, "", 0, 0);
        // Account 31 has no supplier row, so this report is expected with an empty name and not to
        // be lost.
        NC(6, "2026-03-04", "II:51", "No Resuelto", "Normal", 11, "Proveedor", 31, "A", 0, 0);
        // Dated one day before the default lower bound of 1990, so it stays out of the runs of
        // these tests.
        NC(7, "1989-12-31", "X", "No Resuelto", "Normal", 13, "", 0, "", 0, 0);
        RegistrarCalidad();
        w = std::make_unique<TfCALICINC>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        TServicioRecepciones::Calidad().reset();
        CalidadTest::TearDown();
    }
    // Arguments follow the order of the columns in the INSERT, and the bound list must keep that
    // order too, since the placeholders are positional.
    void NC(int n, const char* fecha, const QVariant& documento, const char* situacion,
            const char* tipo, double cantidad, const char* origen, int cuenta, const char* articulo,
            int operario, int comprobador)
    {
        Ejecutar("INSERT INTO NOCONFM (NumeroInforme, Fecha, NumeroDocumento, Situacion, TipoNC, "
                 "Cantidad, Origen, "
                 "CodigoCuenta, CodigoArticulo, OpAccCorrectora, OpCompAccCorrectora) VALUES (?, "
                 "?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, ?)",
                 {n, QString::fromLatin1(fecha), documento, QString::fromLatin1(situacion),
                  QString::fromLatin1(tipo), cantidad, QString::fromLatin1(origen), cuenta,
                  QString::fromLatin1(articulo), operario, comprobador});
    }
    // Values come in the order the rows are shown, so comparing the list checks the selection and
    // the sorting together.
    QStringList Columna(const QString& campo)
    {
        QStringList r;
        for (int f = 0; f < w->FilasVisibles(); ++f)
            r << w->ValorVisible(f, campo).toString();
        return r;
    }
    std::unique_ptr<TfCALICINC> w;
};

TEST_P(ConsultaNoConformidades, OpensEmptyAndTheDefaultsSelectTheUnresolvedOfEveryType)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCALICINC"));
    EXPECT_EQ(w->Caption(), "Consulta de Informes de No Conformidad");
    EXPECT_EQ(w->FilasVisibles(), 0);
    EXPECT_EQ(w->EditDesdeFecha->text(), "01/01/1990");
    EXPECT_EQ(w->EditHastaFecha->text(), "31/12/9940");
    EXPECT_EQ(w->EditHastaDocumento->text(), QString(20, 'z'));
    EXPECT_FALSE(w->Resueltos->isChecked());
    EXPECT_TRUE(w->NoResueltos->isChecked());
    w->pbAplicarClick();
    // By report number; the report without a document is in, 1989's is not.
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"1", "2", "4", "5", "6"}));
    // Both situations.
    w->Resueltos->click();
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"1", "3", "2", "4", "6", "5"}))
        << "by date and document";
    // This click unchecks the box, leaving just the resolved situation.
    w->NoResueltos->click();
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"3"}));
}

TEST_P(ConsultaNoConformidades, TheSelectionIsCheckedWholeBeforeARun)
{
    w->pbAplicarClick();
    ASSERT_EQ(w->FilasVisibles(), 5);
    // The checks are set and not clicked, because setChecked emits no clicked signal. The window
    // reaches the apply button with several conditions wrong at once.
    w->NoResueltos->setChecked(false);
    for (QCheckBox* c : {w->Inutilidad, w->Recuperable, w->Retenida, w->Normal, w->Improcedente})
        c->setChecked(false);
    w->EditDesdeInforme->setText("x");
    sink.Clear();
    w->pbAplicarClick();
    QStringList mensajes;
    for (const auto& e : sink.Shown())
        mensajes << e.text;
    // One run reports the three problems together and in this order, instead of stopping at the
    // first.
    EXPECT_EQ(mensajes, QStringList({"¡El valor de Desde Informe es incorrecto! Repita por favor.",
                                     "¡Debe escoger algun Tipo de No Conformidad!",
                                     "¡Debe escoger algun Tipo de Situación!"}));
    EXPECT_EQ(w->FilasVisibles(), 5) << "a refused run leaves the rows shown";
    w->EditDesdeInforme->setText("0");
    w->Normal->setChecked(true);
    // Without emptying the sink, the message of the refused run would still be found below.
    sink.Clear();
    // With types reduced to Normal and both the number and the situation valid again, the resolved
    // report 3 is the one that matches.
    w->Resueltos->click();
    EXPECT_FALSE(MensajeMostrado("Tipo de Situación"));
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"3"}));
    // Bounds: numbers as numbers, documents as the engines compare them.
    w->Resueltos->setChecked(false);
    w->NoResueltos->setChecked(true);
    for (QCheckBox* c : {w->Inutilidad, w->Recuperable, w->Retenida, w->Improcedente})
        c->setChecked(true);
    // As texts "10" sorts before "2" and the range would be empty; as numbers it holds 2 to 10.
    w->EditDesdeInforme->setText("2");
    w->EditHastaInforme->setText("10");
    // The lower-case bound shows that case is ignored: "OF:7/20" and "RE:77/2" are at or above it,
    // "II:51" is below. Report 5, which has no document, drops out once a lower bound is given.
    w->EditDesdeDocumento->setText("of:");
    w->pbAplicarClick();
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"2", "4"}));
}

TEST_P(ConsultaNoConformidades, NamesRelatedDocumentsAndQuantitiesComeWithTheRows)
{
    w->Resueltos->setChecked(true);
    w->pbAplicarClick();
    ASSERT_EQ(Columna("NumeroInforme"), QStringList({"1", "2", "3", "4", "5", "6"}));
    // Report 1 points at "II:50", whose own document is "RE:1200/3", and report 6 reaches "1300/1"
    // through 51. The other documents are not inspection reports, so they have no related one.
    EXPECT_EQ(Columna("DocumentoRelacionado"),
              QStringList({"RE:1200/3", "", "", "", "", "1300/1"}));
    EXPECT_EQ(Columna("CantidadDocumento"), QStringList({"9", "12", "6", "100", "", "4"}));
    // A supplier's account for a supplier's report, a customer's otherwise; none for 0.
    EXPECT_EQ(Columna("NombreCuenta"),
              QStringList({"Forjas", "Forjas", "Cliente treinta", "", "", ""}));
    EXPECT_EQ(Columna("DescripcionArticulo"), QStringList({"Eje", "Brida", "Eje", "", "", "Eje"}));
    EXPECT_EQ(Columna("NombreOperario"), QStringList({"Luis", "", "Marta", "", "", ""}));
    EXPECT_EQ(Columna("NombreOperarioComprob"), QStringList({"Marta", "", "", "", "", ""}));
    // Making the first row current must fill the two operator boxes below the grid from report 1,
    // whose operators are 4 and 5.
    w->DBGrid1->setCurrentIndex(w->ClientDataSet1->index(0, 0));
    EXPECT_EQ(w->EditOperario->text(), "Luis");
    EXPECT_EQ(w->EditOperarioComprobacion->text(), "Marta");
}

TEST_P(ConsultaNoConformidades, RelatedDocumentRangeComparesAsTheEngines)
{
    w->EditDesdeDocRelacionado->setText("RE:13");
    w->pbAplicarClick();
    // "RE:1200/3" sorts before "RE:13"; "1300/1" (digits before letters) too; other links pass.
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"2", "4", "5"}));
    w->EditDesdeDocRelacionado->setText("");
    // The upper bound is inclusive and ignores case, so "RE:1200/3" still passes against its
    // lower-case form.
    w->EditHastaDocRelacionado->setText("re:1200/3");
    w->pbAplicarClick();
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"1", "2", "4", "5", "6"}));
    // "1300/1" is now just above the bound, and "RE:1200/3" is above it because letters follow
    // digits. Reports 2, 4 and 5 have no related document and are not restricted by the range.
    w->EditHastaDocRelacionado->setText("1300/0");
    w->pbAplicarClick();
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"2", "4", "5"}));
}

TEST_P(ConsultaNoConformidades, TotalOnlyWhileTheButtonIsDown)
{
    w->pbAplicarClick();
    // Rows are already shown here, yet the total reads zero because the button is up. The text is
    // kept to compare with the one after the button is released.
    const QString cero = w->TextosTotales().value(0);
    EXPECT_TRUE(cero.startsWith("0")) << qPrintable(cero);
    w->pbTotales->click();
    ASSERT_TRUE(w->pbTotales->isChecked());
    // 2 + 1 + 5 + 7 + 11.
    EXPECT_TRUE(w->TextosTotales().value(0).startsWith("26"))
        << qPrintable(w->TextosTotales().value(0));
    w->pbTotales->click();
    EXPECT_EQ(w->TextosTotales().value(0), cero);
}

TEST_P(ConsultaNoConformidades, TitleSortsDescendingFirstWithTheNumberBreakingTies)
{
    const int fecha = 1;
    // No index before a run: the title does nothing.
    w->DBGrid1TitleClick(fecha);
    EXPECT_EQ(w->FilasVisibles(), 0);
    w->pbAplicarClick();
    w->DBGrid1TitleClick(fecha);
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"5", "6", "4", "2", "1"}));
    w->DBGrid1TitleClick(fecha);
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"1", "2", "4", "6", "5"}));
}

TEST_P(ConsultaNoConformidades, ACallersArticleFilterLastsUntilTheFiltersAreCancelled)
{
    // The call checks the resolved situation and runs the query by itself, which is why resolved
    // report 3 appears without a click.
    w->FiltrarArticulo("A");
    EXPECT_TRUE(w->Resueltos->isChecked());
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"1", "3", "6"}));
    // Report 1 is the Inutilidad one and leaves; report 2 does not come back, so the article
    // filter survived the new run.
    w->Inutilidad->click();
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"3", "6"}));
    w->pbAplicarClick();
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"3", "6"}));
    // Cancelling removes the article filter and runs again but leaves the checks as they were.
    // Report 3 stays because the resolved box is still checked, and 1 stays out because Inutilidad
    // is still unchecked.
    w->CancelarFiltros1Click();
    EXPECT_EQ(Columna("NumeroInforme"), QStringList({"2", "3", "4", "5", "6"}));
}

TEST_P(ConsultaNoConformidades, TheEntryOpensOnTheCurrentReport)
{
    w->pbAplicarClick();
    ASSERT_GT(w->FilasVisibles(), 0);
    // The second row is chosen because an entry that simply opened on its first record could pass
    // by chance with the first.
    w->DBGrid1->setCurrentIndex(w->ClientDataSet1->index(1, 0));
    EXPECT_TRUE(w->pbAccederA_InformeInspeccion->isEnabled());
    // The test owns the returned form, and it is destroyed at the end of the body, before TearDown
    // destroys the query window.
    std::unique_ptr<TForm> entrada(w->pbAccederA_InformeInspeccionClick());
    ASSERT_TRUE(entrada);
    EXPECT_EQ(entrada->metaObject()->className(), QByteArray("TfCALINCON"));
    EXPECT_EQ(entrada->findChild<TXOQTable*>("Table1")->FieldByName("NumeroInforme")->AsInteger(),
              Columna("NumeroInforme").value(1).toInt());
}

TEST_P(ConsultaNoConformidades, EveryReportIsShownAndAFailedQueryShowsNone)
{
    // Past a thousand rows nothing is asked: every report selected is shown.
    for (int bloque = 0; bloque < 11; ++bloque) {
        QStringList filas;
        // Numbers run from 100 to 1199, clear of the seven fixture reports. Block 10 with i = 99
        // gives 100 + 1000 + 99 = 1199.
        for (int i = 0; i < 100; ++i)
            filas << QString("(%1, '2026-05-01', 'No Resuelto', 'Normal', 1)")
                         .arg(100 + bloque * 100 + i);
        Ejecutar("INSERT INTO NOCONFM (NumeroInforme, Fecha, Situacion, TipoNC, Cantidad) VALUES " +
                 filas.join(','));
    }
    sink.Clear();
    w->pbAplicarClick();
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(sink.Shown().value(0).text);
    // The 1100 inserted reports plus the five that the default selection already held.
    EXPECT_EQ(w->FilasVisibles(), 1105);
    // Renaming a column the query needs makes the engine reject it. Unlike a selection refused
    // beforehand, a query that fails clears the rows of the previous run.
    Ejecutar("ALTER TABLE NOCONFM RENAME COLUMN Declarante TO DeclaranteAnterior");
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡Imposible realizar la consulta!. Motivo: "));
    EXPECT_EQ(w->FilasVisibles(), 0);
}

INSTANTIATE_FOR_ENGINES(ConsultaNoConformidades);

} // namespace
