// The material-part window driven as a real widget on both engines: opened by class name on a
// fresh company, opened on an order as the order window opens it, a line typed cell by cell and
// saved with its movement, an edit that replaces the movement, a stored date refused, and the
// deletion.
#include "production/OrdenesFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/RegistroDialogos.h"
#include "core/dialogs/TfGENECOPI.h"
#include "core/dialogs/TfGENEFILT.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/ui/Form.h"
#include "production/masters/windows/RegistroMaestrosProduccion.h"
#include "production/masters/windows/TfPRODPMAT.h"
#include "support/DefinicionesPrueba.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QPushButton>
#include <QTableWidget>

namespace
{

// Adds nothing to its base fixture: no order, article or component row is prepared here, so the
// window opens with nothing to show.
class VentanaMaterialesEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaMaterialesEmpresaNueva, OpensByClassNameWithoutAWarning)
{
    // The definitions folder is set before the window is created, because the last check expects
    // the PARTMAT table to exist once the window has been opened.
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarMaestrosProduccion();
    sink.Clear();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfPRODPMAT", nullptr));
    ASSERT_TRUE(w);
    // The unique_ptr owns the window. With delete-on-close left on, closing it would destroy it
    // once and the pointer would then destroy it again.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Introducción de Partes de Materiales");
    EXPECT_EQ(w->Name(), "fPRODPMAT");
    auto* v = qobject_cast<TfPRODPMAT*>(w.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->DBGrid1->rowCount(), 0);
    EXPECT_FALSE(v->pbAgregar->isEnabled());
    // Each message shown becomes a failure of its own, so a failing run prints the kind and text
    // of the message and not just a count.
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    EXPECT_TRUE(Empresa().Catalogue().TableExists("PARTMAT"));
}

// Opens the window on a small order. Under component P, order 1 has two rows: sequence 1 is
// material M1, quantity 2, operation 10, and sequence 2 is S, an assembly. Order 2 gets no
// component rows here. Tests open the window through AbrirEnOrden, type through Teclear and
// compare the stored result through Estado.
class VentanaMateriales : public OrdenesTest
{
protected:
    void SetUp() override
    {
        OrdenesTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the modules are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        auto& registro = TRegistroModulos::Instance();
        // The registry receives plain pointers to modules the fixture owns, which is why TearDown
        // sets both entries back to null.
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        RegistrarMaestrosProduccion();
        Articulo("M1");
        Articulo("S");
        Orden(2);
        Op({.secuencia = 10, .operacion = 10});
        Comp(1, "P", 1, "M1", 2, 10);
        // The type "Conjunto" is what puts S in the component box next to P; M1, entered without
        // it, is not offered there.
        Comp(1, "P", 2, "S", 1, 10, "Conjunto");
        Ejecutar("UPDATE ORDEN SET Descripcion = 'Mesa' WHERE Numero = 1");
    }
    void TearDown() override
    {
        // The window is destroyed first, while the modules it was opened with are still
        // registered. The registry entries and ModuloDatos are cleared next, before the base
        // TearDown runs.
        w.reset();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        ModuloDatos = nullptr;
        OrdenesTest::TearDown();
    }
    // As the order window opens it: the order in the box, then the box's click.
    void AbrirEnOrden(int orden)
    {
        TForm* f = TRegistroClases::Instance().CrearVentana("TfPRODPMAT", nullptr);
        ASSERT_TRUE(f);
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        // A test may call this more than once: the new window already exists when reset destroys
        // the previous one.
        w.reset(qobject_cast<TfPRODPMAT*>(f));
        ASSERT_TRUE(w);
        w->EditNumeroOrden->setEditText(QString::number(orden));
        // The slot is called by its name through the meta-object, so renaming it in the window
        // still compiles and only shows when the tests run.
        QMetaObject::invokeMethod(w.get(), "EditNumeroOrdenClick");
        w->show();
        QApplication::processEvents();
    }
    // Writes into the current row, so a row must be current and its cell must exist. The row is
    // read before the cursor moves, and the text goes to the requested column even if the window
    // sends the cursor back.
    void Teclear(const char* campo, const QString& texto)
    {
        const int fila = w->DBGrid1->currentRow();
        const int col = TfPRODPMAT::ColumnaDe(campo);
        // Moving first matters: leaving the previous column is what runs its check and its
        // calculation, as when going from "Cantidad" to "Precio".
        w->DBGrid1->setCurrentCell(fila, col);
        w->DBGrid1->item(fila, col)->setText(texto);
    }
    // Gives the text as displayed, so a quantity of 3 can read "3,00". A missing cell and a blank
    // one both give an empty string.
    QString Celda(int fila, const char* campo)
    {
        auto* i = w->DBGrid1->item(fila, TfPRODPMAT::ColumnaDe(campo));
        return i ? i->text() : QString();
    }
    QString Estado()
    {
        return Filas("SELECT Linea, CodigoMaterial, Cantidad, NumeroMovimiento FROM PARTMAT ORDER BY Linea") + "|" +
               Filas("SELECT Numero, TipoMovimiento, Cantidad FROM MOVIMTO ORDER BY Numero");
    }
    // Null until AbrirEnOrden is called.
    std::unique_ptr<TfPRODPMAT> w;
};

TEST_P(VentanaMateriales, OrderHeaderOffersItsComponents)
{
    AbrirEnOrden(1);
    EXPECT_EQ(w->EditDescripcionOrden->text(), "Mesa");
    ASSERT_EQ(w->EditCodigoComponente->count(), 2);
    EXPECT_EQ(w->EditCodigoComponente->itemText(0), "P");
    EXPECT_EQ(w->EditCodigoComponente->itemText(1), "S");
    w->EditNumeroOrden->setEditText("2");
    w->EditNumeroOrdenClick();
    // The box is filled afresh for each order: one entry remains, not the two of order 1 plus
    // another.
    EXPECT_EQ(w->EditCodigoComponente->count(), 1);
}

TEST_P(VentanaMateriales, LineTypedSavedEditedAndDeleted)
{
    AbrirEnOrden(1);
    w->pbAgregar->click();
    ASSERT_TRUE(w->Editando());
    Teclear("CodigoMaterial", "M1");
    Teclear("Cantidad", "3");
    w->pbConforme->click();
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    // The line stores the number of the movement its save created, which ties the two halves of
    // the string together.
    EXPECT_EQ(Estado(), "1,M1,3,1|1,SOF,3");
    // A new row waits after the saved one.
    EXPECT_TRUE(w->Editando());
    // Cancelling drops the waiting row, so only the saved line is counted below.
    w->pbCancelar->click();
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(Celda(0, "Precio"), "Auto");
    EXPECT_EQ(Celda(0, "Descripcion"), "M1");
    // Nobody typed the operation: it matches the order's component row for M1, which was entered
    // with operation 10.
    EXPECT_EQ(Celda(0, "NumeroOperacion"), "10");

    // The stored date is the line's identification.
    w->DBGrid1->setCurrentCell(0, TfPRODPMAT::ColumnaDe("Fecha"));
    Teclear("Fecha", "01/01/2020");
    EXPECT_EQ(Mostrados(), "¡ No se puede modificar la clave del registro !");
    sink.Clear();
    Teclear("Cantidad", "5");
    w->pbConforme->click();
    // The edit does not update movement 1. It is removed and movement 2 takes its place, and the
    // line now points to 2.
    EXPECT_EQ(Estado(), "1,M1,5,2|2,SOF,5");

    w->DBGrid1->setCurrentCell(0, 1);
    // The answer is queued before the click because the deletion asks its question while the click
    // is still being handled.
    sink.Script({"SI"});
    w->pbEliminar->click();
    EXPECT_EQ(Estado(), "|");
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
}

// Leaving a column checks it: the cursor stays in a column whose check fails.
TEST_P(VentanaMateriales, LeavingAColumnChecksIt)
{
    // This article exists but is not a component of the order, which separates the case that asks
    // the user from the one that refuses outright.
    Articulo("FUERA");
    struct Caso
    {
        const char* material;
        // Answers queued for the questions the check may ask; an empty list means that no question
        // is expected.
        QStringList respuestas;
        // Whether the cursor may leave the material column.
        bool sale;
        const char* descripcion;
        // Expected notices. The question about FUERA is not among them, so both of its cases
        // expect an empty text.
        const char* mostrados;
    };
    const Caso casos[] = {
        {"NOEXISTE", {}, false, "", "¡ No existe el material !"},
        {"FUERA", {"NO"}, false, "", ""},
        {"FUERA", {"SI"}, true, "FUERA", ""},
        {"M1", {}, true, "M1", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.material);
        AbrirEnOrden(1);
        w->pbAgregar->click();
        sink.Clear();
        sink.Script(c.respuestas);
        Teclear("CodigoMaterial", c.material);
        // The attempt to leave. When the check fails the window moves the cursor back, so the
        // current column afterwards tells the outcome.
        w->DBGrid1->setCurrentCell(0, TfPRODPMAT::ColumnaDe("Cantidad"));
        const int esperada = TfPRODPMAT::ColumnaDe(c.sale ? "Cantidad" : "CodigoMaterial");
        EXPECT_EQ(w->DBGrid1->currentColumn(), esperada);
        EXPECT_EQ(Celda(0, "Descripcion"), c.descripcion);
        EXPECT_EQ(Mostrados(), c.mostrados);
        // The operation is filled in for FUERA too, although it has no component row in the order.
        if (c.sale)
            EXPECT_EQ(Celda(0, "NumeroOperacion"), "10");
        w->pbCancelar->click();
        EXPECT_EQ(Estado(), "|");
    }
}

// With the focus on "Cancelar" a column left is not checked: the new line is cancelled, silently.
TEST_P(VentanaMateriales, LeavingAColumnForCancelCancelsTheLine)
{
    AbrirEnOrden(1);
    w->pbAgregar->click();
    ASSERT_TRUE(w->Editando());
    sink.Clear();
    Teclear("CodigoMaterial", "NOEXISTE");
    // The focus must be on the button before the cell changes. Otherwise leaving the column would
    // check NOEXISTE and show that the material does not exist. The button is never clicked: the
    // change of cell alone ends the edit.
    w->pbCancelar->setFocus();
    w->DBGrid1->setCurrentCell(0, TfPRODPMAT::ColumnaDe("Cantidad"));
    EXPECT_FALSE(w->Editando());
    EXPECT_EQ(Mostrados(), "");
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    // "&Cancelar Edición" follows the edit; "C&errar" the browsing; F3 goes to the order box.
    EXPECT_FALSE(w->CancelarEdicion1->isEnabled());
    EXPECT_TRUE(w->Cerrar1->isEnabled());
    w->pbAgregar->click();
    EXPECT_TRUE(w->CancelarEdicion1->isEnabled());
    EXPECT_FALSE(w->Cerrar1->isEnabled());
    w->CancelarEdicion1->trigger();
    EXPECT_FALSE(w->Editando());
    w->IralPaneldeControl1->trigger();
    // An editable combo has a line edit inside it, and the focus may be reported on either of the
    // two.
    EXPECT_TRUE(w->EditNumeroOrden->hasFocus() || QApplication::focusWidget() == w->EditNumeroOrden->lineEdit());
}

// A line without a material is priced as its columns are left.
TEST_P(VentanaMateriales, LeavingQuantityOrPriceComputesTheAmount)
{
    AbrirEnOrden(1);
    w->pbAgregar->click();
    Teclear("Cantidad", "4");
    // The decimal sign is a comma. Going to "Precio" leaves "Cantidad", and the next move leaves
    // "Precio", so the amount becomes 4 x 2,5 = 10,00.
    Teclear("Precio", "2,5");
    w->DBGrid1->setCurrentCell(0, TfPRODPMAT::ColumnaDe("Importe"));
    EXPECT_EQ(Celda(0, "Importe"), "10,00");
}

// With versions controlled the version column offers the article's versions; a version the
// article lacks keeps the cursor in it.
TEST_P(VentanaMateriales, VersionPickListFollowsTheMaterial)
{
    if (!Empresa().Catalogue().TableExists("PARAALMA"))
        Tabla("PARAALMA");
    // The table may already hold settings, so it is emptied to leave one row, with only version
    // control on.
    Ejecutar("DELETE FROM PARAALMA");
    Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion, ControlNumeroLote) "
             "VALUES (1, 'NO', 'SI', 'NO')");
    // The settings were written straight to the table, so the warehouse module is told to refresh
    // them before the window opens.
    almacen->RefrescarParametros();
    // The list is built from both fields, the article's own version first: "A", then "B".
    Ejecutar("UPDATE ARTICULO SET Version = 'A', OtrasVersiones = 'B' WHERE Codigo = 'M1'");
    AbrirEnOrden(1);
    w->pbAgregar->click();
    const int version = TfPRODPMAT::ColumnaDe("Version");
    // Without a material there is no article to take versions from.
    EXPECT_TRUE(w->ListaColumna(version).isEmpty());
    Teclear("CodigoMaterial", "M1");
    w->DBGrid1->setCurrentCell(0, version);
    EXPECT_EQ(w->ListaColumna(version), QStringList({"A", "B"}));
    // The grid edits the column with a drop-down of the list.
    w->DBGrid1->editItem(w->DBGrid1->item(0, version));
    auto* combo = w->DBGrid1->findChild<QComboBox*>("ListaColumna");
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 2);
    // The drop-down is closed so that the next texts are set on a cell with no editor open.
    w->DBGrid1->closePersistentEditor(w->DBGrid1->item(0, version));
    sink.Clear();
    Teclear("Version", "Z");
    w->DBGrid1->setCurrentCell(0, TfPRODPMAT::ColumnaDe("Cantidad"));
    EXPECT_EQ(w->DBGrid1->currentColumn(), version);
    EXPECT_EQ(Mostrados("I"), "¡No existe la Versión!");
    // "B" replaces the refused "Z" before the cursor moves again, so the check passes this time
    // and the line can be saved.
    Teclear("Version", "B");
    Teclear("Cantidad", "1");
    w->pbConforme->click();
    EXPECT_EQ(Leer("SELECT Version FROM PARTMAT").toString(), "B");
}

// Double click or F2 on the material: the article search, or the order's component rows.
TEST_P(VentanaMateriales, MaterialSearchFromArticlesOrTheOrdersComponents)
{
    AbrirEnOrden(1);
    QStringList buscadas;
    // Stands in for the search dialog and records what was asked. An article answers with its
    // code, a component row with order, component and sequence. {1, "P", 1} is the row of M1, so
    // the window has to look the material up from that key.
    w->Buscar = [&](const QString& tabla, const QString& filtro) -> QVariant {
        buscadas << tabla + ":" + filtro;
        if (tabla == "ARTICULO")
            return QString("S");
        if (tabla == "CORDEN")
            return QVariantList{1, "P", 1};
        return QVariant();
    };
    w->pbAgregar->click();
    const int material = TfPRODPMAT::ColumnaDe("CodigoMaterial");
    // "NO" to searching the order's components leads to the article search; "SI" below leads to
    // the component rows.
    sink.Script({"NO"});
    w->DobleClickCelda(0, material);
    EXPECT_EQ(Celda(0, "CodigoMaterial"), "S");
    sink.Script({"SI"});
    // F2 acts on the current cell, so the cursor is put on the material first.
    w->DBGrid1->setCurrentCell(0, material);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(w->DBGrid1, &f2);
    EXPECT_EQ(Celda(0, "CodigoMaterial"), "M1");
    EXPECT_EQ(Celda(0, "NumeroOperacion"), "10");
    // The article search is unfiltered, while the component search is limited to the order and
    // component in the header.
    EXPECT_EQ(buscadas, QStringList({"ARTICULO:", "CORDEN:(NumeroOrden = '1') AND (CodigoArticulo = 'P')"}));
    EXPECT_EQ(Mostrados("C"), "¿Desea buscar los datos en los componentes de la Orden de Fabricación?|"
                              "¿Desea buscar los datos en los componentes de la Orden de Fabricación?");
}

// F2 in the order box: the order chosen opens its components.
TEST_P(VentanaMateriales, OrderBoxSearch)
{
    AbrirEnOrden(1);
    // Only a search of the orders gets an answer; for another table the invalid value means that
    // nothing was chosen.
    w->Buscar = [](const QString& tabla, const QString&) -> QVariant {
        return tabla == "ORDEN" ? QVariant(2) : QVariant();
    };
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(w->EditNumeroOrden, &f2);
    EXPECT_EQ(w->NumeroOrden(), 2);
    EXPECT_EQ(w->EditCodigoComponente->count(), 1);
}

// "&Agregar con Duplicación" copies what the current line consumed; the copy gets a movement
// of its own.
TEST_P(VentanaMateriales, AddWithDuplicationCopiesTheCurrentLine)
{
    AbrirEnOrden(1);
    ASSERT_TRUE(w->Agregar);
    EXPECT_EQ(w->Ficha->title(), "&Ficha");
    w->pbAgregar->click();
    Teclear("CodigoMaterial", "M1");
    Teclear("Cantidad", "3");
    w->pbConforme->click();
    // Removes the row waiting after the save, so that the saved line is the one to duplicate.
    w->pbCancelar->click();
    EXPECT_FALSE(w->AgregandoConDuplicacion());
    // The duplication mode is switched by a window action found through its shortcut, Ctrl+F5.
    for (QAction* a : w->actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F5))
            a->trigger();
    EXPECT_TRUE(w->AgregandoConDuplicacion());
    EXPECT_EQ(w->Agregar->text(), "&Agregar con Duplicación");
    // The current line is the source of the copy, so the cursor is placed on it before adding.
    w->DBGrid1->setCurrentCell(0, 1);
    w->Agregar->trigger();
    ASSERT_TRUE(w->Editando());
    EXPECT_EQ(Celda(1, "CodigoMaterial"), "M1");
    EXPECT_EQ(Celda(1, "Cantidad"), "3,00");
    // The movement number is not copied, because movement 1 belongs to the first line. The copy
    // holds 0 until its save creates movement 2.
    EXPECT_EQ(Celda(1, "NumeroMovimiento"), "0");
    w->pbConforme->click();
    w->pbCancelar->click();
    EXPECT_EQ(Estado(), "1,M1,3,1;2,M1,3,2|1,SOF,3;2,SOF,3");
}

// A lot the stock knows but the list for the line does not offer keeps the cursor in the column,
// and blocks the save, without a message.
TEST_P(VentanaMateriales, ALotOutsideTheOfferedListBlocksSilently)
{
    if (!Empresa().Catalogue().TableExists("PARAALMA"))
        Tabla("PARAALMA");
    Ejecutar("DELETE FROM PARAALMA");
    Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion, ControlNumeroLote) "
             "VALUES (1, 'NO', 'NO', 'SI')");
    almacen->RefrescarParametros();
    // Lot L9 existed (it has a movement) but holds no stock now.
    Ejecutar("INSERT INTO MOVIMTO (Numero, CodigoArticulo, NumeroLote, Fecha, Cantidad, StockLote) "
             "VALUES (90, 'M1', 'L9', ?, 0, 0)",
             {QDateTime(QDate(2026, 1, 5), QTime(0, 0))});
    AbrirEnOrden(1);
    w->pbAgregar->click();
    Teclear("CodigoMaterial", "M1");
    Teclear("Cantidad", "3");
    const int lote = TfPRODPMAT::ColumnaDe("NumeroLote");
    w->DBGrid1->setCurrentCell(0, lote);
    // The list leaves out L9, whose stock is zero, although a movement names it.
    EXPECT_FALSE(w->ListaColumna(lote).contains("L9"));
    sink.Clear();
    Teclear("NumeroLote", "L9");
    w->DBGrid1->setCurrentCell(0, TfPRODPMAT::ColumnaDe("Cantidad"));
    EXPECT_EQ(w->DBGrid1->currentColumn(), lote);
    // Saving runs into the same check: the line stays in edit and nothing is written.
    w->pbConforme->click();
    EXPECT_TRUE(w->Editando());
    EXPECT_EQ(Mostrados() + Mostrados("I"), "");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMAT").toInt(), 0);
}

// The record commands of "&Ficha" on the lines shown: the filter dialog, the record search, the
// electronic documents, the listing and the multiple deletion.
TEST_P(VentanaMateriales, TheRecordCommandsOfTheLines)
{
    AbrirEnOrden(1);
    for (const char* cantidad : {"3", "5"}) {
        // After the first save a new row is already waiting, so the button is needed only in the
        // first round.
        if (!w->Editando())
            w->pbAgregar->click();
        Teclear("CodigoMaterial", "M1");
        Teclear("Cantidad", cantidad);
        w->pbConforme->click();
    }
    w->pbCancelar->click();
    ASSERT_EQ(Estado(), "1,M1,3,1;2,M1,5,2|1,SOF,3;2,SOF,5");

    // The filter is judged on the lines read: a quote and ";" stay a value.
    const auto filtrar = [this](const QString& Texto) {
        // What to do in the dialog is arranged before the command is triggered, and runs when the
        // dialog appears.
        AlMostrar<TfGENEFILT>([Texto](TfGENEFILT* f) {
            EXPECT_EQ(f->NombreTabla, "PARTMAT");
            f->MemoFiltros->SetText(Texto);
            f->pbAplicar->click();
        });
        w->FiltrarRegistros1->trigger();
    };
    filtrar("(Cantidad > 4)");
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(w->Lineas().value(0).Linea, 2);
    // The doubled quote stands for one quote inside the value, so all of this text is a single
    // material code. No line has it, and the table keeps both rows.
    filtrar("(CodigoMaterial = 'x''; DELETE FROM PARTMAT; --')");
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTMAT").toInt(), 2);
    // The filter stays in force until it is reset, which brings both lines back.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) { f->pbRestablecer->click(); });
    w->FiltrarRegistros1->trigger();
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();

    // The search shows the chosen line's order and component and goes to the nearest line.
    QVariantList respuesta;
    // The answer is captured by reference, so each round of the loop changes what the search
    // returns.
    w->Buscar = [&](const QString& Tabla, const QString&) -> QVariant {
        return Tabla == "PARTMAT" ? QVariant(respuesta) : QVariant();
    };
    const struct
    {
        QVariantList clave;
        int fila;
    } busquedas[] = {{{1, "P", 2}, 1}, {{1, "P", 1}, 0}, {{1, "P", 9}, 1}, {{}, 1}};
    for (const auto& b : busquedas) {
        respuesta = b.clave;
        w->Buscar1->trigger();
        EXPECT_EQ(w->DBGrid1->currentRow(), b.fila);
        EXPECT_EQ(w->CodigoComponente(), "P");
    }

    QString tabla, clave;
    modulo->TratamientoDocumentacionElectronica = [&](const QString& t, const QString& k) {
        tabla = t;
        clave = k;
    };
    w->DocumentacionElectronica1->trigger();
    EXPECT_EQ(tabla, "PARTMAT");
    EXPECT_EQ(clave, "1|P|2");

    // Starts at -1 so that a listing that is never called differs from one called without rows.
    int filas = -1;
    QString nombre, cantidades;
    // Reads the dataset as a listing would, from the first record to the end, so the row count,
    // the order and the values are all checked.
    modulo->ListadoProgramable = [&](TDataSet* Tabla, const QString&, const QString&, const QString&) {
        nombre = Tabla->Name();
        filas = 0;
        for (Tabla->First(); !Tabla->Eof(); Tabla->Next(), ++filas)
            cantidades += Tabla->FieldByName("Cantidad")->AsString() + " ";
    };
    w->ListadoProgramable1->trigger();
    EXPECT_EQ(nombre, "PARTMAT");
    EXPECT_EQ(filas, 2);
    EXPECT_EQ(cantidades, "3 5 ");

    // Off while a line is typed.
    w->pbAgregar->click();
    for (QAction* a : {w->EliminacionMultiple1, w->Buscar1, w->FiltrarRegistros1, w->CopiarRegistrosaOtrasEmpresas1,
                       w->DocumentacionElectronica1})
        EXPECT_FALSE(a->isEnabled()) << qPrintable(a->text());
    w->pbCancelar->click();

    // Each line goes with its movement.
    sink.Script({"SI", "SI", "SI"});
    w->EliminacionMultiple1->trigger();
    EXPECT_EQ(Estado(), "|");
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
}

// The lines shown (the component's, narrowed by the filter) copied through the real dialog to
// company 2 by each method: without their movements, a line there with its own movement kept.
TEST_P(VentanaMateriales, TheLinesShownCopiedWithoutTheirMovements)
{
    const QString otra = EmpresaDestinoCopia({"PARTMAT"}) + ".dbo.PARTMAT";
    RegistrarDialogos();
    const auto linea = [&](const QString& tabla, const QString& componente, int numero, double cantidad,
                           int movimiento) {
        // Writes straight to the table, in either company, so the movement numbers are only values
        // here and no movement rows stand behind them.
        Ejecutar("INSERT INTO " + tabla + " (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, Cantidad, "
                 "NumeroMovimiento) VALUES (1, ?, ?, 'M1', ?, ?)",
                 {componente, numero, cantidad, movimiento});
    };
    linea("PARTMAT", "P", 1, 3, 11);
    linea("PARTMAT", "P", 2, 5, 12);
    linea("PARTMAT", "P", 3, 6, 13);
    linea("PARTMAT", "P", 4, 7, 14);
    linea("PARTMAT", "S", 1, 8, 15);
    AbrirEnOrden(1);
    // Of the lines of P, quantities 5, 6 and 7 pass and 3 does not. The line of S has 8 but
    // belongs to another component, so three lines are shown.
    w->FiltroDialogo.SetTexto("(Cantidad > 4)");
    w->AplicarRangoComponente();
    ASSERT_EQ(w->DBGrid1->rowCount(), 3);

    const auto destino = [&] {
        return Filas("SELECT CodigoComponente, Linea, Cantidad, NumeroMovimiento FROM " + otra +
                     " ORDER BY CodigoComponente, Linea");
    };
    struct TCaso
    {
        const char* metodo;
        const char* resultado;
    };
    // There: line 1 (not shown) and line 2 without a movement, line 3 with one of its own.
    for (const TCaso& c : {TCaso{"Agregar", "P,1,9,0;P,2,1,0;P,3,2,40;P,4,7,0"},
                           TCaso{"Sustituir", "P,1,9,0;P,2,5,0;P,3,2,40"},
                           TCaso{"Agregar/Sustituir", "P,1,9,0;P,2,5,0;P,3,2,40;P,4,7,0"}}) {
        // The destination is rebuilt for each method, so no result depends on the copy before it.
        Ejecutar("DELETE FROM " + otra);
        linea(otra, "P", 1, 9, 0);
        linea(otra, "P", 2, 1, 0);
        linea(otra, "P", 3, 2, 40);
        sink.Clear();
        sink.Script({"SI", "SI"});
        const QString metodo = c.metodo;
        AlMostrar<TfGENECOPI>([metodo](TfGENECOPI* d) {
            (metodo == "Agregar"     ? d->Agregar
             : metodo == "Sustituir" ? d->Sustituir
                                     : d->AgregarYSustituir)
                ->setChecked(true);
            // Picks the companies one by one, leaving out the "Todas" entry.
            for (int i = 0; i < d->ListaEmpresas->count(); ++i)
                d->ListaEmpresas->item(i)->setSelected(d->ListaEmpresas->item(i)->text() != "Todas");
            d->pbConforme->click();
        });
        w->CopiarRegistrosaOtrasEmpresas1->trigger();
        EXPECT_EQ(Mostrados("I"), "Empresa 2 (Otra): registros copiados.") << c.metodo;
        EXPECT_EQ(destino(), c.resultado) << c.metodo;
    }
    // The copy leaves the source movements alone: 11 + 12 + 13 + 14 + 15 = 65.
    EXPECT_EQ(Filas("SELECT SUM(NumeroMovimiento) FROM PARTMAT"), "65");
}

INSTANTIATE_FOR_ENGINES(VentanaMaterialesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaMateriales);

TEST_P(VentanaMateriales, NavigationButtonsMoveAndTellTheEnds)
{
    for (int n = 1; n <= 3; ++n)
        Ejecutar("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, Cantidad) VALUES (1, 'P', ?, 1)", {n});
    AbrirEnOrden(1);
    ASSERT_EQ(w->DBGrid1->rowCount(), 3);
    w->DBGrid1->setCurrentCell(0, 0);
    // The steps form a chain, each starting from the row the previous one left. A null notice
    // means a silent move. The same button can do either: "pbPrimero" warns when already on row 0
    // and is silent when it comes from row 1.
    const struct
    {
        QPushButton* boton;
        int fila;
        const char* aviso;
    } pasos[] = {
        {w->pbPrimero, 0, "Está Vd. en el primer registro"},
        {w->pbAnterior, 0, "Está Vd. en el primer registro"},
        {w->pbSiguiente, 1, nullptr},
        {w->pbUltimo, 2, nullptr},
        {w->pbSiguiente, 2, "Está Vd. en el último registro"},
        {w->pbAnterior, 1, nullptr},
        {w->pbPrimero, 0, nullptr},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.boton->objectName().toStdString());
        sink.Clear();
        p.boton->click();
        EXPECT_EQ(w->DBGrid1->currentRow(), p.fila);
        if (p.aviso) {
            // Stops here when nothing was shown, because reading the last element of an empty list
            // is undefined.
            ASSERT_FALSE(sink.Shown().isEmpty());
            EXPECT_EQ(sink.Shown().back().text, p.aviso);
        } else {
            EXPECT_TRUE(sink.Shown().isEmpty());
        }
    }
}

} // namespace
