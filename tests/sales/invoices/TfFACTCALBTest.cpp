// The delivery-note query window driven as a real widget over both engines: a note is invoiced
// only when all its lines are, its totals come from the sales totals function, the type filter
// follows the stock parameter, and the customer master's way of opening it.
#include "TfFACTCFACFixture.h"

#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/RegistroFacturas.h"
#include "sales/invoices/TfFACTCALB.h"
#include "core/data/components/TXOQQuery.h"
#include "core/dialogs/TfGENEVDET.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

// Holds one open window over four notes that cover the cases of the invoiced rule: partly invoiced
// (10), fully invoiced (11), without lines (12) and with an unset invoice number (13). The data is
// written before the window is built, and the tests then drive its controls and read its rows.
class ConsultaAlbaranes : public ConsultaVentasTest
{
protected:
    void SetUp() override
    {
        ConsultaVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Warehouse control starts switched off, so the type filter has no effect until a test
        // changes this row.
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes) VALUES (1, 'NO')");
        Albaran(10, 1, "2026-03-10"); // one line invoiced, one pending: pending
        // After note and line come the amount, the VAT percentage, the article and the invoice
        // number, where 0 stands for not invoiced.
        LineaAlbaran(10, 1, 100, 21, "A", 7);
        LineaAlbaran(10, 2, 50, 21, "A", 0);
        Albaran(11, 1, "2026-03-11"); // every line invoiced
        LineaAlbaran(11, 1, 20, 21, "A", 7);
        LineaAlbaran(11, 2, 30, 21, "A", 8);
        Albaran(12, 2, "2026-03-09"); // no lines
        Albaran(13, 2, "2026-03-12"); // a line without invoice number at all
        LineaAlbaran(13, 1, 10, 21, "A", 9);
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, Importe, PorcentajeIVA) VALUES (13, 2, 5, 21)");
        Ejecutar("UPDATE ALBARAN SET CodigoAgente = 5 WHERE NumeroAlbaran = 10");
        w = std::make_unique<TfFACTCALB>();
        w->EditDesdeFAlbaran->setText("01/01/2026");
        w->EditHastaFAlbaran->setText("31/12/2026");
        // Ordering by number makes the expected lists read 10, 12, 13. By date, note 12 (9 March)
        // would come before 10.
        w->PorNumeroAlbaran->setChecked(true);
        w->show();
        // Lets the events queued by show() run before a test touches the controls.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, so that it does not outlive what the base class takes down.
        w.reset();
        ConsultaVentasTest::TearDown();
    }
    std::unique_ptr<TfFACTCALB> w;
};

TEST_P(ConsultaAlbaranes, NoteIsInvoicedOnlyWhenAllItsLinesAre)
{
    w->pbAplicarClick();
    // Only pending notes are shown at the start. Note 12 is among them: having no lines does not
    // make it invoiced.
    EXPECT_EQ(Columna(*w, "NumeroAlbaran"), QStringList({"10", "12", "13"}));
    // An invalid QColor means the cell has no colour of its own; red is kept for invoiced notes.
    EXPECT_FALSE(ColorDe(*w, "NumeroAlbaran", 10).isValid());
    // From here on the boxes refresh the list by themselves, without pressing Aplicar again.
    w->Facturados->setChecked(true);
    EXPECT_EQ(Columna(*w, "NumeroAlbaran"), QStringList({"10", "11", "12", "13"}));
    EXPECT_EQ(ColorDe(*w, "NumeroAlbaran", 11), QColor(255, 0, 0));
    w->Pendientes->setChecked(false);
    EXPECT_EQ(Columna(*w, "NumeroAlbaran"), QStringList({"11"}));
    w->Facturados->setChecked(false);
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos una Situación!"));
    // With neither box ticked the list is emptied as well as the message shown.
    EXPECT_EQ(w->FilasVisibles(), 0);
}

TEST_P(ConsultaAlbaranes, TotalsFromTheSalesFunctionAndAgentName)
{
    w->pbAplicarClick();
    // Sums of the lines: 100 + 50 = 150 for note 10, nothing for 12 and 10 + 5 = 15 for 13. With
    // 21% VAT they become 181.5 and 18.15.
    EXPECT_EQ(Columna(*w, "BaseImponible"), QStringList({"150", "0", "15"}));
    EXPECT_EQ(Columna(*w, "TotalAlbaran"), QStringList({"181.5", "0", "18.15"}));
    EXPECT_EQ(Columna(*w, "AbreviaturaMoneda"), QStringList({"EUR", "EUR", "EUR"}));
    EXPECT_EQ(Columna(*w, "NombreAgente"), QStringList({"Agente Cinco", "", ""}));
    // The footer stays at zero after the query; the sums appear when the totals button is pressed:
    // 150 + 15 = 165 and 181.5 + 18.15 = 199.65.
    EXPECT_EQ(w->TextosTotales().value(1), FormatoNumerico(3, 0) + " ");
    w->pbTotales->click(); // only recomputes
    EXPECT_EQ(w->TextosTotales().value(0), FormatoNumerico(3, 165) + " ");
    EXPECT_EQ(w->TextosTotales().value(1), FormatoNumerico(3, 199.65) + " ");
    EXPECT_EQ(w->EditSuPedido->text(), "");
}

TEST_P(ConsultaAlbaranes, TypeFiltersOnlyWithWarehouseControl)
{
    Albaran(14, 1, "2026-03-13");
    // An entry warehouse is what turns note 14 into a consignment note; the other notes have none.
    Ejecutar("UPDATE ALBARAN SET CodigoAlmacenEntrada = 'C1' WHERE NumeroAlbaran = 14");
    w->pbAplicarClick();
    EXPECT_EQ(Columna(*w, "NumeroAlbaran"), QStringList({"10", "12", "13", "14"}));
    w->TipoAlbaranes->setCurrentText("Consignacion"); // ignored: no warehouse control
    EXPECT_EQ(Columna(*w, "NumeroAlbaran"), QStringList({"10", "12", "13", "14"}));
    // Changed while the window is open, so the parameter must be read again when the type changes.
    // Going through "Normales" first matters, since setting the text already selected would signal
    // no change.
    Ejecutar("UPDATE PARAALMA SET ControlAlmacenes = 'SI'");
    w->TipoAlbaranes->setCurrentText("Normales");
    EXPECT_EQ(Columna(*w, "NumeroAlbaran"), QStringList({"10", "12", "13"}));
    w->TipoAlbaranes->setCurrentText("Consignacion");
    EXPECT_EQ(Columna(*w, "NumeroAlbaran"), QStringList({"14"}));
    w->TipoAlbaranes->setCurrentText("Todos");
    EXPECT_EQ(w->FilasVisibles(), 4);
}

TEST_P(ConsultaAlbaranes, OpenedForOneCustomerAndNoteWindowByClassName)
{
    Ejecutar("UPDATE ALBARAN SET Fecha = ? WHERE NumeroAlbaran = 10", {QDateTime(Reloj::Hoy(), QTime())});
    // Three days before note 10, so the order by date (11, 10) is the reverse of the order by
    // number.
    Ejecutar("UPDATE ALBARAN SET Fecha = ? WHERE NumeroAlbaran = 11",
             {QDateTime(Reloj::Hoy().addDays(-3), QTime())});
    RegistrarFacturas();
    // The registry returns a plain TForm, so the controls are reached by object name, as a caller
    // that does not know the class would do.
    std::unique_ptr<TForm> consulta(TRegistroClases::Instance().CrearVentana("TfFACTCALB"));
    ASSERT_TRUE(consulta);
    const QDate hoy = Reloj::Hoy();
    // Last day of the current month: on 10 March, 10 + 31 - 10 gives the 31st. Both notes, dated
    // today and three days ago, fall within the 365 days before it.
    const QDate finMes = hoy.addDays(hoy.daysInMonth() - hoy.day());
    for (const char* e : {"EditDesdeCliente", "EditHastaCliente"})
        consulta->findChild<QLineEdit*>(e)->setText("1");
    consulta->findChild<QLineEdit*>("EditDesdeFAlbaran")->setText(finMes.addDays(-365).toString("dd/MM/yyyy"));
    consulta->findChild<QLineEdit*>("EditHastaFAlbaran")->setText(finMes.toString("dd/MM/yyyy"));
    consulta->show();
    ASSERT_TRUE(InvocarOperacion(consulta.get(), "pbAplicarClick"));
    for (const char* b : {"PorFechaAlbaran", "Pendientes", "Facturados"})
        consulta->findChild<QAbstractButton*>(b)->setChecked(true);
    auto& v = static_cast<TfFACTCALB&>(*consulta);
    EXPECT_EQ(v.NombreIndice, "PorFechaAlbaran");
    EXPECT_EQ(Columna(v, "NumeroAlbaran"), QStringList({"11", "10"}));
    // Without the delivery-note window's class the access does nothing.
    TRegistroClases::Instance().Eliminar("TfFACTALBA");
    // A current row is needed, so that the null below comes from the missing class and not from
    // having no note selected.
    v.DBGrid1->setCurrentIndex(v.ClientDataSet1->index(0, 0));
    EXPECT_EQ(v.pbAccederA_IntroduccionAlbaranesClick(), nullptr);
}

TEST_P(ConsultaAlbaranes, LinesOfTheCurrentNote)
{
    w->pbAplicarClick();
    w->DBGrid1->setCurrentIndex(w->ClientDataSet1->index(0, 0));
    QString titulo;
    // Starts at -1 so that a viewer that was never shown differs from one showing no lines.
    int lineas = -1;
    const auto mostrar = TVentanaConsultaVentas::MostrarVisor;
    TVentanaConsultaVentas::MostrarVisor = [&](TfGENEVDET* v) {
        titulo = v->Caption();
        lineas = v->QueryDetalle->RecordCount();
    };
    w->VerDetalledeAlbaranClick();
    // Put back before titulo and lineas go out of scope, since the replacement refers to both.
    TVentanaConsultaVentas::MostrarVisor = mostrar;
    EXPECT_EQ(titulo, "Detalle del Albarán: 10 de Fecha: 10/03/2026");
    EXPECT_EQ(lineas, 2);
}

// A saved layout of the delivery-note grid is applied when the window opens (columns the layout
// does not name follow it); the filter dialog works on the calculated totals as well.
TEST_P(ConsultaAlbaranes, SavedLayoutAndFilterDialog)
{
    // Each column entry is field, width and title, closed by a bar. TotalAlbaran comes first with
    // width 99, so it must move to the front of the grid.
    Ejecutar("INSERT INTO FILTRO (NombreTabla, Descripcion, Filtro) VALUES ('fFACTCALB.DBGrid1', '', "
             "'Font=Sans|9|0\r\nCampos=TotalAlbaran,99,Total Albarán|NumeroAlbaran,40,Nº Albarán|')");
    // The window from SetUp was built before the layout was saved, so a new one is needed to read
    // it. The old one is destroyed once the new one has been built.
    w = std::make_unique<TfFACTCALB>();
    w->EditDesdeFAlbaran->setText("01/01/2026");
    w->EditHastaFAlbaran->setText("31/12/2026");
    w->PorNumeroAlbaran->setChecked(true);
    QHeaderView* h = w->DBGrid1->horizontalHeader();
    // Finds the logical section of a field, which stays the same when columns move. For an unknown
    // field it gives -1, which the header answers with a visual index of -1, so the expectation
    // fails cleanly.
    const auto seccion = [&](const QString& campo) {
        for (int l = 0; l < w->Modelo->Columnas().size(); ++l)
            if (w->Modelo->Columnas()[l].Campo == campo)
                return l;
        return -1;
    };
    EXPECT_EQ(h->visualIndex(seccion("TotalAlbaran")), 0);
    EXPECT_EQ(h->sectionSize(seccion("TotalAlbaran")), 99);
    EXPECT_EQ(h->visualIndex(seccion("NumeroAlbaran")), 1);
    EXPECT_EQ(h->visualIndex(seccion("Fecha")), 2);
    EXPECT_EQ(h->sectionSize(seccion("Fecha")), 70);

    w->pbAplicarClick();
    ASSERT_EQ(Columna(*w, "NumeroAlbaran"), QStringList({"10", "12", "13"}));
    // Must be set up before the filter is called, because that call is what brings the dialog up.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        EXPECT_EQ(f->NombreTabla, "FFACTCALB");
        f->MemoFiltros->SetText("(CodigoCliente = '2')");
        f->pbAplicar->click();
    });
    w->FiltrarRegistros1Click();
    EXPECT_EQ(Columna(*w, "NumeroAlbaran"), QStringList({"12", "13"}));
    // The situation boxes still apply on top of it.
    w->Facturados->setChecked(true);
    // Facturados is ticked first, since having neither box ticked would raise the message. The one
    // invoiced note, 11, belongs to customer 1, so the filter on customer 2 leaves no rows.
    w->Pendientes->setChecked(false);
    EXPECT_EQ(w->FilasVisibles(), 0);
    // Removes any filter dialog still registered, so that the next test does not meet it; deleting
    // a null pointer does nothing.
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
}

INSTANTIATE_FOR_ENGINES(ConsultaAlbaranes);
