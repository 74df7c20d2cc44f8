// The analytic distribution window driven as real widgets on both engines: the proposal in each
// mode, the checks of rows and of the sum, the multiple selection, a new row, rebuilding the
// proposal, leaving without rows, the window answering a posting's distribution, its menu
// registration and the viewer of an analytic entry.
#include "accounting/AnaliticaFixture.h"

#include "accounting/module/TRepartoAnalitica.h"
#include "accounting/windows/RegistroVentanasContabilidad.h"
#include "accounting/windows/TfCONTIANA.h"
#include "core/data/module/RegistroModulos.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTest>
#include <QTableWidget>
#include <QTimer>

namespace
{

// Opens the distribution window on a distribution object and checks that both agree after typing,
// clicking and cancelling. The fixture publishes its accounting module in the module registry and
// gives account 600000 three rules of 33.33, and Reparto turns an account into a proposal for an
// amount of 100. The window works on the object it is handed, so the object has to outlive it, and
// results are read from the grid, from ModalResult, from the object and from the warnings held in
// sink. The last test goes the other way round: a posting opens the window by itself and a timer
// answers it.
class VentanaRepartoAnalitico : public AnaliticaTest
{
protected:
    void SetUp() override
    {
        AnaliticaTest::SetUp();
        // A skip or a fatal failure only leaves the base SetUp, so it has to be asked for here
        // before the tables are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The registry gets a bare pointer while conta keeps the ownership, which is why TearDown
        // clears the entry.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDContabilidad")) = conta.get();
        Ejecutar("INSERT INTO CCOSTE (CodigoCentro, Descripcion) VALUES ('A', 'Taller'), ('B', 'Oficina')");
        // Three rules of 33.33 cover 99.99 of 100; the cent left over is what separates the two
        // modes and what a new row proposes.
        for (const char* c : {"900001", "900002", "900003"})
            Regla("600000", c, 33.33);
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the registry is not left pointing at a
        // module the fixture may destroy.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDContabilidad")) = nullptr;
        AnaliticaTest::TearDown();
    }
    std::unique_ptr<TRepartoAnalitica> Reparto(bool cc, const QString& cuenta = "600000")
    {
        // The account, the amount and the kind are in place before Inicializar, so the proposal is
        // made for them.
        auto r = std::make_unique<TRepartoAnalitica>(*conta, cc);
        r->CodigoCuenta = cuenta;
        r->ImporteOrigen = 100;
        r->TipoRepartoAnalitica = "Manual";
        r->Inicializar();
        return r;
    }
    static QString Celdas(TfCONTIANA& w, int columna)
    {
        QStringList v;
        // A cell without an item counts as empty text and still takes its place: two centres
        // followed by an unknown one read "Taller Oficina " with the space at the end.
        for (int i = 0; i < w.DBGrid1->rowCount(); ++i)
            v << (w.DBGrid1->item(i, columna) ? w.DBGrid1->item(i, columna)->text() : QString());
        return v.join(' ');
    }
    static void Poner(TfCONTIANA& w, int fila, int columna, const QString& texto)
    {
        // Setting the text of an item makes the table emit its change signals, so the window
        // reacts as it does to a typed value. The item must already exist.
        w.DBGrid1->item(fila, columna)->setText(texto);
    }
    QStringList Avisos()
    {
        QStringList a;
        for (const auto& e : sink.Shown())
            a << e.text;
        // Emptied after reading, so the next call returns only the warnings shown since this one.
        sink.Clear();
        return a;
    }
};

TEST_P(VentanaRepartoAnalitico, PropuestaYSumaEnModoEstandar)
{
    auto r = Reparto(false);
    TfCONTIANA w(*r);
    w.show();
    EXPECT_EQ(w.Caption(), "Reparto de Contabilidad Analítica");
    EXPECT_EQ(w.DBGrid1->horizontalHeaderItem(TfCONTIANA::ColCuenta)->text(), "C.Analítica");
    EXPECT_FALSE(w.DBGrid1->isColumnHidden(TfCONTIANA::ColTipo));
    EXPECT_EQ(Celdas(w, TfCONTIANA::ColCuenta), "900001 900002 900003");
    EXPECT_EQ(Celdas(w, TfCONTIANA::ColImporte), "33,33 33,33 33,33");
    EXPECT_EQ(Celdas(w, TfCONTIANA::ColDescripcion), "Cuenta 900001 Cuenta 900002 Cuenta 900003");
    // A total short of the line is accepted in standard mode.
    w.pbConformeClick();
    EXPECT_EQ(w.ModalResult, mrOk);
    EXPECT_EQ(r->Filas.size(), 3);
    EXPECT_TRUE(r->Seleccion.isEmpty());
}

TEST_P(VentanaRepartoAnalitico, ComprobacionesDeLasFilas)
{
    auto r = Reparto(false);
    TfCONTIANA w(*r);
    w.show();
    struct Caso {
        int columna;
        QString valor, aviso;
    };
    const QList<Caso> casos{
        {TfCONTIANA::ColCuenta, "999999", "No existe la Cuenta Analítica"},
        {TfCONTIANA::ColRefleja, "888888", "No existe la Cuenta Refleja"},
        {TfCONTIANA::ColImporte, "12a", "¡El importe de la línea 2 no es correcto!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.valor));
        const QString antes = w.DBGrid1->item(1, c.columna)->text();
        Poner(w, 1, c.columna, c.valor);
        // Drops whatever typing the value may have shown, so only the warnings of the confirmation
        // are compared.
        sink.Clear();
        w.pbConformeClick();
        EXPECT_EQ(Avisos(), QStringList{c.aviso});
        EXPECT_EQ(w.ModalResult, mrNone);
        EXPECT_EQ(w.DBGrid1->currentRow(), 1);
        // The good value goes back, otherwise the next case would meet two wrong cells.
        Poner(w, 1, c.columna, antes);
    }
    // Leaving an account that does not exist keeps the cell.
    w.DBGrid1->setCurrentCell(0, TfCONTIANA::ColCuenta);
    Poner(w, 0, TfCONTIANA::ColCuenta, "777777");
    sink.Clear();
    // The account is checked on leaving the cell, so the move to the amount is undone and the
    // cursor is still on the account.
    w.DBGrid1->setCurrentCell(0, TfCONTIANA::ColImporte);
    EXPECT_EQ(Avisos(), QStringList{"No existe la Cuenta Analítica"});
    EXPECT_EQ(w.DBGrid1->currentColumn(), TfCONTIANA::ColCuenta);
    // The description follows the account typed.
    Poner(w, 0, TfCONTIANA::ColCuenta, "990000");
    EXPECT_EQ(w.DBGrid1->item(0, TfCONTIANA::ColDescripcion)->text(), "Cuenta 990000");
    // "Cancelar" rebuilds the proposal.
    w.pbCancelarClick();
    EXPECT_EQ(Celdas(w, TfCONTIANA::ColCuenta), "900001 900002 900003");
}

TEST_P(VentanaRepartoAnalitico, CentrosDeCoste)
{
    // The parameter is set before the distribution and the window are built, so both find cost
    // centres in use.
    ParametroConta("ContabilidadAnalitica", "CC");
    // In this mode the rules name centres instead of accounts. SetUp defined only A and B, so the
    // row of C has no description and is refused until the centre is inserted below.
    Regla("700000", "A", 33.33);
    Regla("700000", "B", 33.33);
    Regla("700000", "C", 33.33);
    auto r = Reparto(true, "700000");
    TfCONTIANA w(*r);
    w.show();
    EXPECT_EQ(w.Caption(), "Reparto de Analítica por Centros de Coste");
    EXPECT_EQ(w.DBGrid1->horizontalHeaderItem(TfCONTIANA::ColCuenta)->text(), "C.Coste");
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(TfCONTIANA::ColTipo));
    EXPECT_TRUE(w.DBGrid1->isColumnHidden(TfCONTIANA::ColRefleja));
    EXPECT_FALSE(w.PanelTitulos->isVisibleTo(&w));
    // The first row takes the missing cent.
    EXPECT_EQ(Celdas(w, TfCONTIANA::ColImporte), "33,34 33,33 33,33");
    EXPECT_EQ(Celdas(w, TfCONTIANA::ColDescripcion), "Taller Oficina ");
    w.pbConformeClick();
    EXPECT_EQ(Avisos(), QStringList{"No existe el Centro de Coste"});
    Ejecutar("INSERT INTO CCOSTE (CodigoCentro, Descripcion) VALUES ('C', 'Almacén')");
    // 30 + 33.33 + 33.33 is 96.66; unlike standard mode, cost centres must add up to exactly 100.
    Poner(w, 0, TfCONTIANA::ColImporte, "30");
    w.pbConformeClick();
    EXPECT_EQ(Avisos(), QStringList{"¡La suma de importes no coincide con el importe a repartir!"});
    EXPECT_EQ(w.ModalResult, mrNone);
    // "Conforme" saves the cell being edited first.
    w.DBGrid1->setCurrentCell(0, TfCONTIANA::ColImporte);
    w.DBGrid1->editItem(w.DBGrid1->item(0, TfCONTIANA::ColImporte));
    // The open editor of a cell is a child of the table's viewport. Its text is not in the item
    // yet: if it were not committed first, the confirmation would still see 30 and refuse the sum.
    auto* editor = w.DBGrid1->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText("33,34");
    w.pbConformeClick();
    EXPECT_EQ(w.ModalResult, mrOk);
    EXPECT_EQ(r->Suma(), TImporte(100));
}

TEST_P(VentanaRepartoAnalitico, SeleccionNuevaFilaYSalir)
{
    auto r = Reparto(false);
    TfCONTIANA w(*r);
    w.show();
    // A new row proposes what is still undistributed.
    w.NuevaFila();
    // 100 less the 99.99 of the three rules leaves the 0,01 of the fourth row.
    EXPECT_EQ(w.DBGrid1->rowCount(), 4);
    EXPECT_EQ(w.DBGrid1->item(3, TfCONTIANA::ColImporte)->text(), "0,01");
    // The kind is a combo box set into the cell, so it is read from the cell widget and not from
    // the item.
    EXPECT_EQ(qobject_cast<QComboBox*>(w.DBGrid1->cellWidget(3, TfCONTIANA::ColTipo))->currentText(), "Directo");
    w.pbCancelarClick();

    // Editing refuses the change of mode.
    w.DBGrid1->setCurrentCell(0, TfCONTIANA::ColImporte);
    w.DBGrid1->editItem(w.DBGrid1->item(0, TfCONTIANA::ColImporte));
    sink.Clear();
    // Called as a method, with the editor still open; the refusal must also leave the menu item
    // unchecked.
    w.SeleccionMultipleClick();
    EXPECT_EQ(Avisos(), QStringList{"¡Debe grabar o cancelar la edición previamente!"});
    EXPECT_FALSE(w.SeleccionMultiple->isChecked());
    // Moving to another row saves the cell.
    w.DBGrid1->setCurrentCell(1, TfCONTIANA::ColCuenta);
    QApplication::processEvents();

    // Through the menu item, as the user clicks it.
    w.SeleccionMultiple->trigger();
    // Triggering a checkable action flips its check before the handler runs, which a direct call
    // of the handler does not do.
    EXPECT_TRUE(w.SeleccionMultiple->isChecked());
    EXPECT_EQ(w.DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    w.DBGrid1->selectRow(2);
    w.pbConformeClick();
    // Row numbers start at zero, so 2 is the third row, and FilasUsadas then gives back that row
    // alone.
    EXPECT_EQ(r->Seleccion, QList<int>{2});
    EXPECT_EQ(r->FilasUsadas().size(), 1);
    EXPECT_EQ(r->FilasUsadas()[0].CuentaAnalitica, "900003");

    // The re-initialisation item switches between the rules and the document.
    w.PopupMenu1Popup();
    // The caption is refreshed when the menu pops up and names what a click would do, not the
    // present state: under "Manual" it offers the document, and under "Documento" the original
    // rules.
    EXPECT_EQ(w.InicializarReparto->text(), "&Inicializar el Reparto por Documento");
    w.InicializarRepartoClick();
    EXPECT_EQ(r->TipoRepartoAnalitica, "Documento");
    w.PopupMenu1Popup();
    EXPECT_EQ(w.InicializarReparto->text(), "&Inicializar el Reparto Original");

    w.pbSalirClick();
    // Leaving empties the rows as well as cancelling, so whoever asked for the distribution finds
    // nothing to post.
    EXPECT_TRUE(r->Filas.isEmpty());
    EXPECT_EQ(w.ModalResult, mrCancel);
}

// A manual posting shows the window modally and posts what the user confirms; the window is
// also a menu command.
TEST_P(VentanaRepartoAnalitico, DesdeUnaContabilizacionYDesdeElMenu)
{
    RegistrarVentanasContabilidad();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCONTIANA"));
    std::unique_ptr<TForm> menu(TRegistroClases::Instance().CrearVentana("TfCONTIANA"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->Caption(), "Reparto de Contabilidad Analítica");

    Ejecutar("UPDATE CUENTA SET TipoRepartoAnalitica = 'Manual' WHERE Codigo = '600000'");
    QString etiqueta;
    // Queued before the posting because the call below blocks inside the modal window, whose event
    // loop is what runs the timer. The visibility test passes over windows that were created but
    // not shown, like the one made for the menu above.
    QTimer::singleShot(0, [&] {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<TfCONTIANA*>(v); w && w->isVisible()) {
                etiqueta = w->EtiquetaReparto->text();
                // 33.33 + 33.33 + 33.34 makes the full 100 before confirming.
                w->DBGrid1->item(2, TfCONTIANA::ColImporte)->setText("33,34");
                w->pbConforme->click();
            }
    });
    conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 10}), 1, "Normal");
    TMDContabilidad::TApunte a;
    a.Ejercicio = 2026;
    a.NumeroAsiento = 2;
    a.Fecha = InicioDia({2026, 3, 10});
    a.CodigoCuenta = "600000";
    a.ImporteDebe = 100;
    EXPECT_EQ(conta->AgregarApunteYAnalitica(a, ""), 1);
    // The text stays empty if the window never appeared, so this also proves that the posting
    // opened it.
    EXPECT_EQ(etiqueta, "Reparto procedente del Ejercicio 2026 asiento 2 apunte 1 realizado a la cuenta contable "
                        "600000 por un importe de 100,00 ");
    EXPECT_EQ(Filas("SELECT CodigoCuenta, ImporteDebe FROM APUNTE WHERE NumeroAsiento = 90000001 ORDER BY NumeroApunte"),
              "900001,33.33\n900002,33.33\n900003,33.34");

    QString titulo;
    int filas = 0;
    // The viewer is read through this hook instead of being shown modally, which would wait for a
    // user. It holds references to local variables, so the default is put back before the test
    // ends.
    TfCONTIANA::MostrarVisor = [&](TfGENEVDET* v) {
        titulo = v->Caption();
        filas = v->DBGrid1 ? v->Datos()->RecordCount() : 0;
    };
    EXPECT_TRUE(TfCONTIANA::VerAsientodeAnalitica(*conta, 2026, 90000001));
    EXPECT_EQ(titulo, "Detalle del asiento de Analítica : 2026/90000001");
    EXPECT_EQ(filas, 3);
    TfCONTIANA::MostrarVisor = [](TfGENEVDET* v) { v->ShowModal(); };
}

} // namespace

// Parameterised tests run only when instantiated; this gives the ones above their engines.
INSTANTIATE_FOR_ENGINES(VentanaRepartoAnalitico);
