// The variable-structure and quote-choice windows driven through their widgets, offscreen, on
// both engines: what a first opening shows, what the buttons leave stored, the refused row
// deletion, a failing save; the accept rule through the quantity cell, a wrong state typed, a
// customer change, and what the order window reads after "Conforme" or "Cancelar".
#include "sales/orders/EstructurasYOfertasFixture.h"

#include "core/shell/framework/TeclasEstandar.h"
#include "sales/orders/EstructuraVariablePedido.h"
#include "sales/orders/windows/TfPEDICOMP.h"
#include "sales/orders/windows/TfPEDIIOFE.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <stdexcept>

// Drives two order dialogs through their own widgets, then compares the grid, the window's working
// model and the stored rows. The structure tests seed the KIT routing, store it first through
// Guardar where a saved structure is wanted, and open TfPEDICOMP on the same key. The quote tests
// run TfPEDIIOFE modally, so their steps wait on a timer that fires inside its event loop, and the
// choice is read from Elegidas and EsOfertaParcial once the modal call has returned. Both fixtures
// take the database session, the store and the captured notices from EstructurasYOfertasTest.
class VentanaEstructuraVariable : public EstructurasYOfertasTest
{
protected:
    std::unique_ptr<TfPEDICOMP> Abrir()
    {
        return std::make_unique<TfPEDICOMP>(nullptr, TOpcionesEstructuraVariable{1, 1, "KIT"}, almacen.get(),
                                            sesion->Database);
    }
    // The line's structure stored as the routing gives it.
    void Guardar()
    {
        // Uses a separate model object with the key that Abrir gives the window, so a window
        // opened afterwards finds these rows stored. A failed assertion here leaves only this
        // helper; the calling test goes on.
        TEstructuraVariablePedido e(sesion->Database, *almacen, 1, 1, "KIT");
        e.Abrir();
        ASSERT_TRUE(e.Grabar());
    }
    // Gives the grid row, which need not be the index in Filas(); tests go through FilaEstructura
    // for that. Hidden rows are searched too. The result is -1 when the component is absent, and
    // item() is then null, so callers need a component that is present.
    static int FilaDe(TfPEDICOMP& v, const QString& componente)
    {
        for (int f = 0; f < v.DBGrid1->rowCount(); ++f)
            if (v.DBGrid1->item(f, TfPEDICOMP::colComponente)->text() == componente)
                return f;
        return -1;
    }
};

// Nothing is stored beforehand, so the rows come from the routing: that state is shown by dark
// green text and a disabled delete button.
TEST_P(VentanaEstructuraVariable, PrimeraAperturaEnVerdeSinEliminarYCancelarNoGuarda)
{
    EstructuraKit();
    auto v = Abrir();
    EXPECT_FALSE(v->pbEliminar->isEnabled());
    EXPECT_EQ(v->DBGrid1->palette().color(QPalette::Text), QColor(Qt::darkGreen));
    EXPECT_EQ(v->EditCodigoRuta->currentText(), "");
    EXPECT_EQ(v->EditDescripcion->text(), "Principal");
    EXPECT_EQ(v->DBGrid1->rowCount(), 4);
    // The 25-character component has its row.
    EXPECT_GE(FilaDe(*v, kLargo), 0);
    // The count of 0 after cancelling covers the opening as well: neither step may write the
    // proposed rows.
    v->pbCancelar->click();
    EXPECT_EQ(FilasGuardadas(), 0);
}

// The counterpart of the first opening: with rows already stored, deletion is enabled and the text
// is no longer dark green.
TEST_P(VentanaEstructuraVariable, RestablecerOtraRutaYCancelarDejanLoGuardado)
{
    EstructuraKit();
    Guardar();
    auto v = Abrir();
    EXPECT_TRUE(v->pbEliminar->isEnabled());
    EXPECT_NE(v->DBGrid1->palette().color(QPalette::Text), QColor(Qt::darkGreen));
    v->pbRestablecer->click();
    // A programmatic index change does not emit the combo's activated signal, so the change
    // handler is called directly to stand for the user's pick.
    v->EditCodigoRuta->setCurrentIndex(v->EditCodigoRuta->findText("R2"));
    v->EditCodigoRutaChange();
    // R2 brings no components, so the grid empties while the 4 stored rows remain. Both restoring
    // and changing route touch the working copy until the window is saved.
    EXPECT_EQ(v->DBGrid1->rowCount(), 0);
    EXPECT_EQ(FilasGuardadas(), 4);
    v->pbCancelar->click();
    EXPECT_EQ(FilasGuardadas(), 4);
}

TEST_P(VentanaEstructuraVariable, GrabarGuardaTambienLasFilasOcultas)
{
    EstructuraKit();
    auto v = Abrir();
    // Clearing the box hides the rows of fixed components but keeps them in the grid, so row
    // numbers do not shift and FilaDe still finds them.
    v->VerComponentesFijos->setChecked(false);
    EXPECT_TRUE(v->DBGrid1->isRowHidden(FilaDe(*v, "SUB")));
    EXPECT_TRUE(v->DBGrid1->isRowHidden(FilaDe(*v, kLargo)));
    EXPECT_FALSE(v->DBGrid1->isRowHidden(FilaDe(*v, "TORN")));
    const int fila = FilaDe(*v, "TORN");
    // Setting the item's text raises the grid's change signal at once, so the new quantity is in
    // the structure before the save button is clicked.
    v->DBGrid1->item(fila, TfPEDICOMP::colCantidad)->setText("0");
    v->pbGrabar->click();
    // Still 4 rows: the two hidden ones are written along with the visible ones, and a quantity of
    // zero is stored as a value instead of dropping its row.
    EXPECT_EQ(FilasGuardadas(), 4);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM COMPOPED WHERE ComponenteVariable = 'NO'").toInt(), 2);
    EXPECT_EQ(Leer("SELECT NuevaCantidad FROM COMPOPED WHERE CodigoArticulo = 'KIT' AND CodigoComponente = 'TORN'")
                  .toDouble(),
              0);
    // Matching on the full code shows that the 25-character component was stored without being
    // cut.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM COMPOPED WHERE CodigoComponente = ?", {kLargo}).toInt(), 1);
}

TEST_P(VentanaEstructuraVariable, BorrarUnaFilaSeRehusa)
{
    EstructuraKit();
    auto v = Abrir();
    v->DBGrid1->setCurrentCell(0, 0);
    // The key goes to the grid itself, as if pressed by the user, and the refusal shows as a
    // notice.
    QTest::keyClick(v->DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(v->DBGrid1->rowCount(), 4);
    // The grid and the structure are counted separately, since removing a row from just one of
    // them would break the mapping between the two.
    EXPECT_EQ(v->Estructura().Filas().size(), 4);
    EXPECT_TRUE(Avisos().contains("Para eliminar un componente, asigne cero a la cantidad."));
}

TEST_P(VentanaEstructuraVariable, ComprobacionesDeColumna)
{
    EstructuraKit();
    auto v = Abrir();
    const int fila = FilaDe(*v, "TORN");
    // An unknown replacing component is refused with a notice, the cell goes back to its former
    // "TORN", and the current cell is put on that column so the user can retry.
    v->DBGrid1->item(fila, TfPEDICOMP::colNuevoComponente)->setText("NOEXISTE");
    EXPECT_TRUE(Avisos().contains("¡ No existe el Nuevo Componente !"));
    EXPECT_EQ(v->DBGrid1->item(fila, TfPEDICOMP::colNuevoComponente)->text(), "TORN");
    EXPECT_EQ(v->DBGrid1->currentColumn(), TfPEDICOMP::colNuevoComponente);
    // Drops the notice of the previous step; otherwise the emptiness check below would see it.
    sink.Clear();
    // "Tornillo" is not one of the column's values. Unlike the unknown component above, it is
    // undone without a notice and the cell shows "Pieza" again.
    v->DBGrid1->item(fila, TfPEDICOMP::colTipo)->setText("Tornillo");
    EXPECT_TRUE(Avisos().isEmpty());
    EXPECT_EQ(v->DBGrid1->item(fila, TfPEDICOMP::colTipo)->text(), "Pieza");
    v->DBGrid1->item(fila, TfPEDICOMP::colNuevoComponente)->setText("SUB");
    EXPECT_EQ(v->Estructura().Filas()[v->FilaEstructura(fila)].NuevoComponente, "SUB");
    // The article search fills the replacing component.
    almacen->Preguntas.BuscarRegistro = [](const QString& tabla, const QString&) {
        return tabla == "ARTICULO" ? QVariant(QVariantList{QStringLiteral("KIT")}) : QVariant();
    };
    v->DBGrid1DblClick(fila, TfPEDICOMP::colNuevoComponente);
    EXPECT_EQ(v->Estructura().Filas()[v->FilaEstructura(fila)].NuevoComponente, "KIT");
}

// "Tipo" and "Dto.Manual" are chosen from the list of their values, which takes no other
// text; the value chosen goes to the line's structure.
TEST_P(VentanaEstructuraVariable, TipoYDtoManualSeEligenDeSuLista)
{
    EstructuraKit();
    auto v = Abrir();
    // The window is shown so that the cell editor opens as a real, visible widget that can receive
    // keys.
    v->show();
    const int fila = FilaDe(*v, "TORN");
    // Each key is the first letter of just one value in its list, so the combo's keyboard search
    // is unambiguous: "D" can reach only "Desperdicio" and "S" only "SI".
    const struct
    {
        int columna;
        QStringList valores;
        const char* tecla;
        QString elegido;
    } casos[] = {{TfPEDICOMP::colTipo, {"Conjunto", "Pieza", "Desperdicio"}, "D", "Desperdicio"},
                 {TfPEDICOMP::colDtoManual, {"NO", "SI"}, "S", "SI"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.columna);
        v->DBGrid1->setCurrentCell(fila, c.columna);
        // Opens the column's editor on the current cell; indexWidget then returns that open
        // editor, and the cast checks that it is a combo box.
        v->DBGrid1->editItem(v->DBGrid1->item(fila, c.columna));
        auto* lista = qobject_cast<QComboBox*>(v->DBGrid1->indexWidget(v->DBGrid1->currentIndex()));
        ASSERT_NE(lista, nullptr);
        EXPECT_FALSE(lista->isEditable());
        QStringList valores;
        for (int i = 0; i < lista->count(); ++i)
            valores << lista->itemText(i);
        EXPECT_EQ(valores, c.valores);
        QTest::keyClicks(lista, c.tecla);
        // Lets pending events run, so that the choice has reached the cell before its text is
        // read.
        QApplication::processEvents();
        EXPECT_EQ(v->DBGrid1->item(fila, c.columna)->text(), c.elegido);
    }
    // Read after both passes: the second choice must not have undone the first one in the same
    // structure row.
    const TComponenteVariable& f = v->Estructura().Filas()[v->FilaEstructura(fila)];
    EXPECT_EQ(f.NuevoTipo, "Desperdicio");
    EXPECT_EQ(f.DescuentoManual, "SI");
}

TEST_P(VentanaEstructuraVariable, UnFalloAlGrabarDejaLasFilasAnteriores)
{
    EstructuraKit();
    Guardar();
    auto v = Abrir();
    // 99 serves as a marker: it occurs in the table only if some of the new rows were kept.
    v->DBGrid1->item(0, TfPEDICOMP::colCantidad)->setText("99");
    // The save calls this hook with the name of the step reached. Throwing at "Borradas"
    // interrupts it partway, and the window has to turn the exception into a notice.
    v->Estructura().PuntoControl = [](const char* paso) {
        if (QByteArray(paso) == "Borradas")
            throw std::runtime_error("corte");
    };
    v->pbGrabar->click();
    EXPECT_TRUE(Avisos().contains("¡Error grabando los componentes del pedido!"));
    EXPECT_EQ(FilasGuardadas(), 4);
    // The count of 4 alone would not tell old rows from new ones, as both sets have 4. Finding no
    // 99 shows that the earlier rows are the ones left.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM COMPOPED WHERE NuevaCantidad = 99").toInt(), 0);
}

// F2 goes through the program's standard keys to the route search, limited to the line's
// article; a chosen route shows its routing in the working copy only, a cancelled search
// leaves the window as it was. The window stays above the others.
TEST_P(VentanaEstructuraVariable, F2BuscaLaRutaYMuestraSuEstructura)
{
    EstructuraKit();
    Guardar();
    auto v = Abrir();
    EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
    TTeclasEstandar teclas;
    // The key handling is installed on the window, so F2 pressed in a child widget can reach the
    // route search through it.
    teclas.Instalar(v.get());
    QStringList preguntas;
    // Left invalid for the first F2, which makes that search a cancelled one. The lambda holds it
    // by reference, so assigning it later changes the answer without installing the lambda again.
    QVariant respuesta;
    almacen->Preguntas.BuscarRegistro = [&](const QString& tabla, const QString& filtro) {
        preguntas << tabla + "|" + filtro;
        return respuesta;
    };
    v->show();
    v->activateWindow();
    v->EditCodigoRuta->setFocus();
    // Activation and focus changes need the event loop to run before the key is sent.
    QApplication::processEvents();
    QTest::keyClick(v->EditCodigoRuta, Qt::Key_F2);
    // Comparing the whole list also shows that one key press asks exactly one question.
    EXPECT_EQ(preguntas, QStringList{"RUTA|CodigoArticulo = 'KIT'"});
    EXPECT_EQ(v->EditCodigoRuta->currentText(), "");
    EXPECT_EQ(v->DBGrid1->rowCount(), 4);

    // The route's key has two parts, article then route code; the window takes "R2" from the
    // second.
    respuesta = QVariantList{QStringLiteral("KIT"), QStringLiteral("R2")};
    QTest::keyClick(v->EditCodigoRuta, Qt::Key_F2);
    EXPECT_EQ(preguntas.size(), 2);
    EXPECT_EQ(v->EditCodigoRuta->currentText(), "R2");
    EXPECT_EQ(v->EditDescripcion->text(), "Segunda");
    EXPECT_EQ(v->EditVersion->text(), "V2");
    EXPECT_EQ(v->DBGrid1->rowCount(), 0);
    EXPECT_EQ(FilasGuardadas(), 4);
    // In the grid F2 is the grid's own key.
    v->DBGrid1->setFocus();
    QApplication::processEvents();
    QTest::keyClick(v->DBGrid1, Qt::Key_F2);
    // Still 2 questions: the key pressed in the grid did not start a third search.
    EXPECT_EQ(preguntas.size(), 2);
    v->pbCancelar->click();
    EXPECT_EQ(FilasGuardadas(), 4);
}

// "Artículo" and "Componente" are not typed: a double click fills them from the article search,
// and the code is checked as it enters the row (an article's other code becomes its main one).
TEST_P(VentanaEstructuraVariable, ArticuloYComponenteDesdeLaBusqueda)
{
    EstructuraKit();
    Ejecutar("UPDATE ARTICULO SET CodigoAlternativo = 'ALT-SUB' WHERE Codigo = 'SUB'");
    auto v = Abrir();
    v->show();
    QApplication::processEvents();
    const int fila = FilaDe(*v, "TORN");
    // Taken once, before the edits: the cases change the codes of this row but keep addressing it
    // by the same index.
    const int i = v->FilaEstructura(fila);
    for (int c : {TfPEDICOMP::colArticulo, TfPEDICOMP::colComponente})
        EXPECT_FALSE(v->DBGrid1->item(fila, c)->flags() & Qt::ItemIsEditable);
    // The cases build on each other. "ALT-SUB" leaves the article as "SUB", and that is the
    // article expected from then on; a refused code leaves both fields as the previous case left
    // them. An empty component is refused like an unknown one.
    const struct {
        int columna;
        QString elegido, aviso, articulo, componente;
    } casos[] = {
        {TfPEDICOMP::colArticulo, "NOEXISTE", "¡No existe el Artículo!", "KIT", "TORN"},
        {TfPEDICOMP::colArticulo, "ALT-SUB", "", "SUB", "TORN"},
        {TfPEDICOMP::colComponente, "NOEXISTE", "¡ No existe el Componente !", "SUB", "TORN"},
        {TfPEDICOMP::colComponente, "", "¡ No existe el Componente !", "SUB", "TORN"},
        {TfPEDICOMP::colComponente, "KIT", "", "SUB", "KIT"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.elegido.toStdString());
        sink.Clear();
        // Installed again in each pass because it refers to that pass's case.
        almacen->Preguntas.BuscarRegistro = [&](const QString& tabla, const QString&) {
            return tabla == "ARTICULO" ? QVariant(QVariantList{c.elegido}) : QVariant();
        };
        const QRect celda = v->DBGrid1->visualItemRect(v->DBGrid1->item(fila, c.columna));
        // A user's double click: the first click, then the second as a double click.
        QTest::mouseClick(v->DBGrid1->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(v->DBGrid1->viewport(), Qt::LeftButton, {}, celda.center());
        EXPECT_EQ(Avisos(), c.aviso.isEmpty() ? QStringList{} : QStringList{c.aviso});
        EXPECT_EQ(v->Estructura().Filas()[i].CodigoArticulo, c.articulo);
        EXPECT_EQ(v->Estructura().Filas()[i].CodigoComponente, c.componente);
        // The cell must show the code as the structure holds it, so "ALT-SUB" appears as "SUB".
        EXPECT_EQ(v->DBGrid1->item(fila, c.columna)->text(),
                  c.columna == TfPEDICOMP::colArticulo ? c.articulo : c.componente);
        EXPECT_EQ(v->DBGrid1->currentColumn(), c.columna);
    }
    v->pbGrabar->click();
    // The row is saved under the replaced codes, both of which were changed from the original KIT
    // and TORN.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM COMPOPED WHERE CodigoArticulo = 'SUB' AND CodigoComponente = 'KIT'").toInt(),
              1);
}

INSTANTIATE_FOR_ENGINES(VentanaEstructuraVariable);

// Prepares two customers with one quote each and a window that starts on customer 7; Importar then
// plays the user inside the modal call.
class VentanaSeleccionOfertas : public EstructurasYOfertasTest
{
protected:
    void SetUp() override
    {
        EstructurasYOfertasTest::SetUp();
        // Skipping or failing in the base set-up does not stop this override by itself, and the
        // lines below need the session it would have opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Siete'), (8, 'Ocho')");
        Oferta(1, 7);
        LineaOferta(1, 1, 10);
        LineaOferta(1, 2, 2);
        Aceptado(1, 1, 1, 1, 4);
        Oferta(2, 8);
        LineaOferta(2, 1, 1);
        ventana = std::make_unique<TfPEDIIOFE>(nullptr, almacen.get(), sesion->Database);
        ventana->CodigoClienteOfertas = 7;
    }
    void TearDown() override
    {
        // The window holds plain pointers to the store and the database, so it must go before the
        // base class releases them.
        ventana.reset();
        EstructurasYOfertasTest::TearDown();
    }
    // Runs the import, doing `pasos` inside the modal showing once the quotes are loaded (the
    // progress message lets timers run while they load). A step that fails cancels the window.
    void Importar(const std::function<void(TfPEDIIOFE&)>& pasos)
    {
        // The window can be imported more than once in a test and its load count keeps growing, so
        // the wait compares with the count at the start, not with zero.
        const int antes = ventana->Cargas();
        auto* espera = new QTimer(ventana.get());
        QObject::connect(espera, &QTimer::timeout, [this, espera, antes, pasos] {
            if (ventana->Cargas() == antes)
                return;
            espera->deleteLater();
            // Stopped before the steps run: they may process events themselves, and a
            // zero-interval timer still active would start them a second time.
            espera->stop();
            pasos(*ventana);
            // An assertion that fails inside the steps only returns from their lambda. Without
            // this click the window would stay open and the modal call would never return.
            if (ventana->ModalResult == mrNone)
                ventana->pbCancelar->click();
        });
        espera->start(0);
        ventana->ImportacionOfertas();
    }
    QString Celda(int fila, int columna) { return ventana->DBGrid2->item(fila, columna)->text(); }
    std::unique_ptr<TfPEDIIOFE> ventana;
};

TEST_P(VentanaSeleccionOfertas, LaCantidadDecideElEstadoYConformeDaLaEleccion)
{
    Importar([this](TfPEDIIOFE& v) {
        EXPECT_EQ(v.Cargas(), 1);
        EXPECT_EQ(v.EditNombreCliente->text(), "Siete");
        ASSERT_EQ(v.DBGrid1->rowCount(), 1);
        ASSERT_EQ(v.DBGrid2->rowCount(), 2);
        EXPECT_EQ(Celda(0, TfPEDIIOFE::colAceptada), "4");
        // The double-click handler takes the line from the current cell, so the cell is set first.
        v.DBGrid2->setCurrentCell(0, TfPEDIIOFE::colArticulo);
        v.DBGrid2DblClick();
        EXPECT_FALSE(Celda(0, TfPEDIIOFE::colMarca).isEmpty());
        // With 4 accepted before, 6 more complete the 10 offered and the line becomes "Aceptada";
        // 5 more reach only 9, so it goes back to "Ofertada".
        v.DBGrid2->item(0, TfPEDIIOFE::colCantidad)->setText("6");
        EXPECT_EQ(Celda(0, TfPEDIIOFE::colEstado), "Aceptada");
        v.DBGrid2->item(0, TfPEDIIOFE::colCantidad)->setText("5");
        EXPECT_EQ(Celda(0, TfPEDIIOFE::colEstado), "Ofertada");
        v.pbConforme->click();
    });
    ASSERT_EQ(ventana->Elegidas.size(), 1);
    EXPECT_EQ(ventana->Elegidas[0].Linea, 1);
    EXPECT_EQ(ventana->Elegidas[0].Cantidad, 5);
    EXPECT_EQ(ventana->Elegidas[0].Estado, "Ofertada");
    // One of the quote's two lines was chosen, which makes the choice partial.
    EXPECT_TRUE(ventana->EsOfertaParcial);
}

TEST_P(VentanaSeleccionOfertas, LaOfertaEnteraNoEsParcialYCancelarNoDaNada)
{
    Importar([](TfPEDIIOFE& v) {
        // A double click on the quote marks both of its lines, so the choice is the whole quote.
        v.DBGrid1DblClick();
        v.pbConforme->click();
    });
    EXPECT_EQ(ventana->Elegidas.size(), 2);
    EXPECT_FALSE(ventana->EsOfertaParcial);
    // The same window is used again after an accepted choice, so cancelling has to clear the two
    // lines left by the first import.
    Importar([](TfPEDIIOFE& v) {
        v.DBGrid1DblClick();
        v.pbCancelar->click();
    });
    EXPECT_TRUE(ventana->Elegidas.isEmpty());
    EXPECT_FALSE(ventana->EsOfertaParcial);
}

TEST_P(VentanaSeleccionOfertas, DesmarcarLaOfertaDejaLasLineasAceptadas)
{
    Importar([this](TfPEDIIOFE& v) {
        v.DBGrid1DblClick();
        EXPECT_FALSE(v.DBGrid1->item(0, 0)->text().isEmpty());
        // The second double click removes the quote's mark and those of its lines, but the lines
        // keep the "Aceptada" state that marking gave them.
        v.DBGrid1DblClick();
        EXPECT_TRUE(v.DBGrid1->item(0, 0)->text().isEmpty());
        for (int f = 0; f < 2; ++f) {
            EXPECT_TRUE(Celda(f, TfPEDIIOFE::colMarca).isEmpty());
            EXPECT_EQ(Celda(f, TfPEDIIOFE::colEstado), "Aceptada");
        }
        v.DBGrid2->setCurrentCell(1, TfPEDIIOFE::colArticulo);
        // Marking and unmarking a single line behaves differently from the quote: its state
        // returns to "Ofertada".
        v.DBGrid2DblClick();
        v.DBGrid2DblClick();
        EXPECT_EQ(Celda(1, TfPEDIIOFE::colEstado), "Ofertada");
        v.pbCancelar->click();
    });
}

TEST_P(VentanaSeleccionOfertas, UnEstadoQueNoEstaEnLaListaAvisaYRetieneLaLinea)
{
    Importar([this](TfPEDIIOFE& v) {
        v.DBGrid2->setCurrentCell(0, TfPEDIIOFE::colEstado);
        v.DBGrid2->item(0, TfPEDIIOFE::colEstado)->setText("Pendiente");
        EXPECT_TRUE(Avisos().contains("¡ El valor \"Pendiente\" de la columna \"Estado\" no es correcto !"));
        EXPECT_EQ(v.DBGrid2->currentColumn(), TfPEDIIOFE::colEstado);
        // The refused text never reaches the model, whose line keeps its earlier state while the
        // grid holds the user on the cell.
        EXPECT_EQ(v.Seleccion().Lineas()[0].Estado, "Ofertada");
        // Accepting is refused while the line is held, so the window must still be open
        // afterwards.
        v.pbConforme->click();
        EXPECT_TRUE(Avisos().contains("¡Debe finalizar la edición de la linea!"));
        EXPECT_TRUE(v.isVisible());
        // A value from the list releases the line, and moving to another cell and accepting work
        // again.
        v.DBGrid2->item(0, TfPEDIIOFE::colEstado)->setText("Denegada");
        v.DBGrid2->setCurrentCell(0, TfPEDIIOFE::colArticulo);
        v.DBGrid2DblClick();
        // Set again after marking, so that the chosen line leaves as "Denegada" whatever state the
        // double click gave it.
        v.DBGrid2->item(0, TfPEDIIOFE::colEstado)->setText("Denegada");
        v.pbConforme->click();
    });
    ASSERT_EQ(ventana->Elegidas.size(), 1);
    EXPECT_EQ(ventana->Elegidas[0].Estado, "Denegada");
}

TEST_P(VentanaSeleccionOfertas, OtroClienteDescartaLaEleccion)
{
    Importar([this](TfPEDIIOFE& v) {
        v.DBGrid1DblClick();
        EXPECT_EQ(v.Seleccion().Seleccionadas().size(), 2);
        // Text that is no customer code makes the exit handler return false, and the two lines
        // already marked are kept.
        v.EditCodigoCliente->setText("1 OR 1=1");
        EXPECT_FALSE(v.EditCodigoClienteExit());
        EXPECT_TRUE(Avisos().contains("¡No existe el cliente!"));
        EXPECT_EQ(v.Seleccion().Seleccionadas().size(), 2);
        v.EditCodigoCliente->setText("8");
        // A valid change loads the quotes of customer 8: the load count goes from 1 to 2, the
        // marks are dropped and quote 2 becomes current.
        EXPECT_TRUE(v.EditCodigoClienteExit());
        EXPECT_EQ(v.Cargas(), 2);
        EXPECT_TRUE(v.Seleccion().Seleccionadas().isEmpty());
        EXPECT_EQ(v.OfertaActual(), 2);
        // The customer search, by double click, loads the chosen customer's quotes.
        almacen->Preguntas.BuscarRegistro = [](const QString& tabla, const QString&) {
            return tabla == "CLIENTE" ? QVariant(QVariantList{7}) : QVariant();
        };
        QTest::mouseDClick(v.EditCodigoCliente, Qt::LeftButton);
        EXPECT_EQ(v.EditCodigoCliente->text(), "7");
        EXPECT_EQ(v.OfertaActual(), 1);
        EXPECT_EQ(v.Cargas(), 3);
        // Going back to customer 7 does not bring the old marks back, so accepting now yields an
        // empty choice.
        v.pbConforme->click();
    });
    EXPECT_TRUE(ventana->Elegidas.isEmpty());
}

INSTANTIATE_FOR_ENGINES(VentanaSeleccionOfertas);
