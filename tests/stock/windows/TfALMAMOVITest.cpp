// The movement entry window driven as a real widget: defaults and continuous entry, the price
// proposal on leaving the quantity, a read-only user, a refused save that keeps what was typed,
// the grid that stays bound while it is hidden, the record window's "&Ficha" commands, add
// with duplication, the kind colours and the saved grid layout.
#include "platform/base/Reloj.h"
#include "stock/AlmacenFixture.h"
#include "stock/ModuloActivo.h"

#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/RegistroDialogos.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "platform/ui/Controles.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/grid/DBGrid.h"
#include "stock/windows/TfALMAMOVI.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// Opens the movement window on a test database, works its controls and handlers as a user would,
// and reads MOVIMTO back with SQL to see what was stored. Rows a test needs on screen are inserted
// before Abrir, which builds the window on the fixture's stock module and keeps it in ventana for
// TearDown. Answers to questions are queued in sink before the step that asks them. The window
// moves between Consulta and Insercion, and most checks follow that state together with the
// contents of the entry panel.
class VentanaMovimientos : public AlmacenTest
{
protected:
    void SetUp() override
    {
        AlmacenTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here. Otherwise the tables would be created on a fixture that was not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("UBICCION");
        Articulo("A");
    }
    void TearDown() override
    {
        // The window was built on almacen, so it goes before the base class tears the module down.
        // Deleting null does nothing, which covers a skipped test and the one that closes its own
        // window.
        delete ventana;
        // The silence level belongs to a process-wide singleton. Without this reset, the level set
        // by one test would stay on for the next.
        TMensajeria::Instance().SetGradoSilencioProceso({});
        AlmacenTest::TearDown();
    }
    // A second call overwrites ventana, so the earlier window must already be gone or TearDown
    // could no longer delete it.
    TfALMAMOVI* Abrir()
    {
        ventana = new TfALMAMOVI(nullptr, almacen.get());
        ventana->show();
        return ventana;
    }
    // Selecting everything first makes the keys replace the old text instead of adding to it. Real
    // key events also run the edit's own key handling and emit textEdited, which setText would
    // not.
    static void Teclear(QLineEdit* edit, const QString& texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }
    TfALMAMOVI* ventana = nullptr;
};

TEST_P(VentanaMovimientos, EntradaContinuaConPrecioPropuesto)
{
    // This purchase gives the later steps their numbers: a last price of 7 and an opening stock of
    // 2.
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 2, .precio = 7});
    auto* v = Abrir();
    EXPECT_EQ(v->EditNumero->text().toInt(), Leer("SELECT MAX(Numero) FROM MOVIMTO").toInt());
    v->AgregarClick();
    ASSERT_EQ(v->Estado(), TfALMAMOVI::TEstado::Insercion);
    EXPECT_EQ(v->EditTipoMovimiento->currentData().toString(), "EC");
    EXPECT_EQ(v->EditFecha->text(), Reloj::Hoy().toString("dd/MM/yyyy"));
    Teclear(v->EditCodigoArticulo, "A");
    Teclear(v->EditCantidad, "3");
    // The exit handler is called directly, so its result can be checked as well. It fills in the
    // price and works out the amount, 3 x 7 = 21.
    ASSERT_TRUE(v->SalirCampo(v->EditCantidad));
    EXPECT_EQ(v->EditPrecio->text(), "7"); // the last purchase price
    EXPECT_EQ(v->EditImporte->text(), "21");
    // Calling the handler moves no focus, as a mouse click on the button would. Setting it here
    // makes the last editor lose it before the save.
    v->pbConforme->setFocus();
    v->pbConformeClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 2);
    EXPECT_EQ(Leer("SELECT Auto FROM MOVIMTO WHERE Cantidad = 3").toString(), "NO");
    // The balance includes the seeded row: 2 + 3 = 5.
    EXPECT_DOUBLE_EQ(Leer("SELECT StockArticulo FROM MOVIMTO WHERE Cantidad = 3").toDouble(), 5);
    // The next movement is started at once with the same kind and date.
    EXPECT_EQ(v->Estado(), TfALMAMOVI::TEstado::Insercion);
    EXPECT_EQ(v->EditTipoMovimiento->currentData().toString(), "EC");
    EXPECT_EQ(v->EditCodigoArticulo->text(), "");
    v->pbCancelarClick();
    EXPECT_EQ(v->Estado(), TfALMAMOVI::TEstado::Consulta);
    // Cancelling goes back to the movement just saved, with quantity 3, and not to the seeded one
    // with 2.
    EXPECT_EQ(v->EditCantidad->text(), "3");
}

TEST_P(VentanaMovimientos, UnaGrabacionRechazadaConservaElPanel)
{
    // Warehouse control is on, but no warehouse is filled in below, and there is no stock from
    // which to take the 4.
    Parametros({{"ControlAlmacenes", "SI"}});
    TMensajeria::Instance().SetGradoSilencioProceso("Silenciosa");
    auto* v = Abrir();
    v->AgregarClick();
    // The kind is looked up by its stored code, not by the text shown. An unknown code would give
    // -1 and leave nothing selected.
    v->EditTipoMovimiento->setCurrentIndex(v->EditTipoMovimiento->findData("SV"));
    Teclear(v->EditCodigoArticulo, "A");
    Teclear(v->EditCantidad, "4");
    v->EditObservaciones->setPlainText("no se pierde");
    v->pbConforme->setFocus();
    // GrabarDatos is called instead of the button's handler because it returns whether the save
    // went through.
    EXPECT_FALSE(v->GrabarDatos());
    EXPECT_EQ(v->Estado(), TfALMAMOVI::TEstado::Insercion);
    EXPECT_EQ(v->EditCantidad->text(), "4");
    EXPECT_EQ(v->EditObservaciones->toPlainText(), "no se pierde");
    // The refusal must leave no partly written row in the ledger either.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 0);
}

TEST_P(VentanaMovimientos, UsuarioDeSoloLectura)
{
    Insertar({.tipo = "EC", .cantidad = 2, .precio = 1});
    auto* v = Abrir();
    // The rule changes after the window is open, so it has to be obeyed at the moment of each
    // action and not just on opening.
    v->Reglas().SoloLectura = true;
    // Drops the messages shown so far, so the notice checked at the end must come from the actions
    // below.
    sink.Clear();
    v->AgregarClick();
    EXPECT_EQ(v->Estado(), TfALMAMOVI::TEstado::Consulta);
    Teclear(v->EditCantidad, "9");
    EXPECT_EQ(v->Estado(), TfALMAMOVI::TEstado::Consulta);
    EXPECT_EQ(v->EditCantidad->text(), "2"); // the typed value is not taken
    // A yes is waiting in case the deletion asks. If the row survives, that is due to the
    // read-only rule and not to an unanswered question.
    sink.Script({"SI"});
    v->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO").toInt(), 1);
    EXPECT_TRUE(MensajeMostrado(TEntradaMovimientos::AvisoSoloLectura()));
}

TEST_P(VentanaMovimientos, LaRejillaOcultaSigueEnlazada)
{
    // Quantities 1, 2 and 3 give running balances of 1, 3 and 6. The 4 added later brings the
    // stock to 10.
    for (int i = 1; i <= 3; ++i)
        Insertar({.fecha = Dia(i), .tipo = "EC", .cantidad = double(i), .precio = 1});
    auto* v = Abrir();
    v->pbGrid_Zoom->click();
    EXPECT_TRUE(v->PanelRejilla->isHidden());
    EXPECT_EQ(v->DBGrid1->DataSource(), v->DataSource1);
    // The row arrives while the grid is hidden. Once shown again, the grid must list all four rows
    // through the same data source.
    Insertar({.fecha = Dia(4), .tipo = "EC", .cantidad = 4, .precio = 1});
    v->pbGrid_Zoom->click();
    EXPECT_FALSE(v->PanelRejilla->isHidden());
    EXPECT_EQ(v->DBGrid1->DataSource(), v->DataSource1);
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 4);
    // Deleting through the window goes through the module: the ledger is regenerated.
    ASSERT_TRUE(v->IrAMovimiento(Leer("SELECT MIN(Numero) FROM MOVIMTO").toInt()));
    sink.Script({"SI", "SI"}); // generated by another program: asked twice
    // Removes the oldest movement, the one with quantity 1, so the balance on the last row must
    // fall from 10 to 9.
    v->Eliminar1Click();
    EXPECT_DOUBLE_EQ(Leer("SELECT StockArticulo FROM MOVIMTO WHERE Cantidad = 4").toDouble(), 9);
}

TEST_P(VentanaMovimientos, ComandosDeFichaSegunElEstado)
{
    TModuloActivo activo(modulo.get());
    RegistrarDialogos();
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 2, .precio = 1});
    auto* v = Abrir();
    // The whole list is compared in menu order, so adding, moving or renaming an entry, or
    // shifting its & shortcut, breaks the test.
    const QStringList textos{"&Ir al Panel de Control", "&Agregar", "&Eliminar", "Eliminación &Múltiple...",
                             "&Buscar Registro...", "&Filtrar Registros...", "Copiar &Registros a Otras Empresas...",
                             "&Cancelar Edición", "Listado &Programable...", "&Documentación Electrónica...",
                             "C&errar"};
    QStringList vistos;
    for (int i = 0; i < v->Ficha.Ficha->Count(); ++i)
        vistos << v->Ficha.Ficha->Items(i)->Caption();
    EXPECT_EQ(vistos, textos);
    // These entries are enabled while consulting and disabled during an insertion. Cancelar
    // Edición does the opposite.
    const QList<TMenuItem*> consulta{v->Ficha.Agregar, v->Ficha.Buscar, v->Ficha.FiltrarRegistros1,
                                     v->Ficha.CopiarRegistrosaOtrasEmpresas1, v->Ficha.DocumentacionElectronica1,
                                     v->Ficha.Cerrar1, v->Ficha.EliminacionMultiple1};
    for (TMenuItem* e : consulta)
        EXPECT_TRUE(e->Enabled()) << qPrintable(e->Name());
    EXPECT_FALSE(v->Ficha.CancelarEdicion1->Enabled());
    v->AgregarClick();
    for (TMenuItem* e : consulta)
        EXPECT_FALSE(e->Enabled()) << qPrintable(e->Name());
    EXPECT_TRUE(v->Ficha.CancelarEdicion1->Enabled());
    v->Ficha.CancelarEdicion1->Click();
    EXPECT_EQ(v->Estado(), TfALMAMOVI::TEstado::Consulta);

    // The listing designer gets the ledger, the documents window the movement's number.
    TDataSet* listado = nullptr;
    // Both hooks capture locals by reference, so they may be called only while this test body is
    // running.
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString&, const QString&, const QString&) { listado = ds; };
    QString clave;
    modulo->TratamientoDocumentacionElectronica = [&](const QString&, const QString& c) { clave = c; };
    v->ListadoProgramable1Click();
    // Compares pointers: the designer must receive the window's own data set, with its current
    // rows, and not a copy.
    EXPECT_EQ(listado, v->Table1->DataSet());
    v->DocumentacionElectronica1Click();
    EXPECT_EQ(clave, v->EditNumero->text());
}

TEST_P(VentanaMovimientos, FiltroDeRegistrosYColoresDelTipo)
{
    RegistrarDialogos();
    Tabla("FILTRO");
    Articulo("B");
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 5, .precio = 1});
    Insertar({.fecha = Dia(2), .tipo = "SV", .cantidad = 1, .precio = 1});
    Insertar({.fecha = Dia(3), .tipo = "EDF", .cantidad = 1, .precio = 1});
    auto* v = Abrir();
    // Each kind in the colour of its class.
    const int tipo = [&] {
        // The column is found by field name because its position belongs to the grid layout. With
        // -1 the assertion below stops the test before it is used as an index.
        for (int i = 0; i < v->DBGrid1->Columns.Count(); ++i)
            if (v->DBGrid1->Columns[i]->FieldName == "TipoMovimiento")
                return i;
        return -1;
    }();
    ASSERT_GE(tipo, 0);
    QHash<QString, QColor> colores;
    for (int fila = 0; fila < v->DBGrid1->model()->rowCount(); ++fila) {
        const QModelIndex celda = v->DBGrid1->model()->index(fila, tipo);
        // The kind is trimmed so that padding from a fixed-width column does not spoil the look-up
        // by code.
        colores.insert(celda.data().toString().trimmed(), v->ColorTexto(celda));
    }
    const struct
    {
        const char* tipo;
        TColor color;
    } casos[] = {{"EC", 0xFF0000}, {"SV", 0x0000FF}, {"EDF", 0x008000}};
    // The expected colour goes through the same theme adjustment as the window's, so the test does
    // not depend on the active theme. A kind missing from the grid gives an invalid colour and
    // fails.
    for (const auto& c : casos)
        EXPECT_EQ(colores.value(c.tipo), QColorDeTColor(TemaAplicacion().GetBetterColor(c.color))) << c.tipo;
    // Takes a column other than the kind: 1 if the kind is in column 0, otherwise 0. An invalid
    // colour means that the cell has none of its own.
    EXPECT_FALSE(v->ColorTexto(v->DBGrid1->model()->index(0, tipo == 0 ? 1 : 0)).isValid());

    // The answer to the dialog has to be in place before the command that opens it.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        f->MemoFiltros->SetText("(TipoMovimiento = 'SV')");
        f->pbAplicar->click();
    });
    v->FiltrarRegistros1Click();
    // Only the SV row of the three is left, and the entry panel must have moved to it.
    EXPECT_EQ(v->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(v->EditTipoMovimiento->currentData().toString(), "SV");
    EXPECT_EQ(v->EditCantidad->text(), "1");
    // The registry still holds the filter window after the command. It is deleted so that a later
    // test does not find it with this filter in it.
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
}

TEST_P(VentanaMovimientos, AgregarConDuplicacionCopiaElMovimientoActual)
{
    Insertar({.fecha = Dia(1), .tipo = "EC", .cantidad = 2, .precio = 7});
    // Needs no WHERE, as the ledger holds a single row.
    Ejecutar("UPDATE MOVIMTO SET NumeroDocumento = 55, Observaciones = 'copia'");
    auto* v = Abrir();
    // The framework's key switches the entry's caption so.
    v->Ficha.Agregar->SetCaption("&Agregar con Duplicación");
    ASSERT_TRUE(v->AgregarConDuplicacionActivo());
    v->AgregarClick();
    ASSERT_EQ(v->Estado(), TfALMAMOVI::TEstado::Insercion);
    // The copy must not carry over the number, which identifies the original movement.
    EXPECT_EQ(v->EditNumero->text(), "");
    EXPECT_EQ(v->EditCodigoArticulo->text(), "A");
    EXPECT_EQ(v->EditCantidad->text(), "2");
    EXPECT_EQ(v->EditNumeroDocumento->text(), "55");
    EXPECT_EQ(v->EditObservaciones->toPlainText(), "copia");
    // The kind, date and time of a new movement still apply.
    EXPECT_EQ(v->EditFecha->text(), Reloj::Hoy().toString("dd/MM/yyyy"));
    v->pbConforme->setFocus();
    v->pbConformeClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = 55 AND Cantidad = 2").toInt(), 2);
    // The duplicate counts as a real purchase: 2 + 2 = 4.
    EXPECT_DOUBLE_EQ(Leer("SELECT MAX(StockArticulo) FROM MOVIMTO").toDouble(), 4);
    // Continuous entry duplicates the movement just saved.
    EXPECT_EQ(v->Estado(), TfALMAMOVI::TEstado::Insercion);
    EXPECT_EQ(v->EditCodigoArticulo->text(), "A");
    v->pbCancelarClick();
    // With the plain caption back, duplication is off and the next new movement starts with no
    // article.
    v->Ficha.Agregar->SetCaption("&Agregar");
    v->AgregarClick();
    EXPECT_EQ(v->EditCodigoArticulo->text(), "");
}

TEST_P(VentanaMovimientos, LaConfiguracionDeLaRejillaSeGuardaYSeRestaura)
{
    TModuloActivo activo(modulo.get());
    Tabla("FILTRO");
    auto* v = Abrir();
    const QString primera = v->DBGrid1->Columns[0]->FieldName;
    v->DBGrid1->Columns[0]->Width = 211;
    // The width was changed in code, so the change is reported to the module by hand before
    // closing.
    modulo->GuardarRejillaCambiada(v->DBGrid1, 0, 0);
    sink.Script({"SI"}); // save the changed layout
    v->Close();
    ventana = nullptr; // freed on closing
    // deleteLater objects are freed only when this event is delivered, which normally takes an
    // event loop. Sending it here completes the closing before the table is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 1);
    auto* otra = Abrir();
    EXPECT_EQ(otra->DBGrid1->Columns[0]->FieldName, primera);
    // This is a new window object, so the 211 has to come from the saved layout.
    EXPECT_EQ(otra->DBGrid1->Columns[0]->Width, 211);
    otra->RestaurarConfiguracionRejilla1->Click();
    // Restoring also removes the stored row, so the old layout does not return on the next
    // opening.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 0);
}

INSTANTIATE_FOR_ENGINES(VentanaMovimientos);
