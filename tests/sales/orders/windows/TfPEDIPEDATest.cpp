// The order entry by article driven as a real widget over both engines: the grid of an article's
// lines for a customer with its state colours, a new line typed in the grid and saved under a
// new header, a state outside the ticked boxes refused in the cell, the header's article
// look-up switching the customer, the shipment history handed to the list editor, and
// production's windows disabled while production has not registered them.
#include "platform/base/Reloj.h"
#include "sales/orders/PedidosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/RegistroDialogos.h"
#include "core/dialogs/TfGENEFILT.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDIPEDA.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"

#include <QAction>
#include <QApplication>
#include <QScopeGuard>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTableWidget>

namespace
{
// Production's launch window as it would register: what it was given.
class LanzamientoPorArticulo : public TForm
{
    Q_OBJECT
public:
    explicit LanzamientoPorArticulo(QWidget* Padre)
        : TForm(Padre)
    {
        // The window is made by the registered factory, out of the test's reach, so the
        // constructor leaves its address here. A QPointer turns null when its object is destroyed,
        // so a null value means that no launch window is alive.
        ultima = this;
    }
    // Invokable, so it can be called by name through the meta-object, and it answers true whatever
    // it is handed: the data check cannot stop a launch in these tests.
    Q_INVOKABLE bool ValidacionDatosOK(QObject*) { return true; }
    static inline QPointer<LanzamientoPorArticulo> ultima;
};

// Prepares one order of customer 1 with a line of article A in each of the four states, then opens
// the window on it. The tests act on the window and check the grid, the stored rows and the
// messages kept in sink.
class VentanaPedidosArticulo : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        PedidosTest::SetUp();
        // The base set-up may skip the engine or fail. Returning here leaves w null, which
        // TearDown accepts, since resetting an empty pointer does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde) "
                 "VALUES (1, 'Cliente uno', 'Nacional', 1, 'Debidos', 0), (2, 'Cliente dos', 'Nacional', 1, 'Debidos', 0)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
                 "('A', 'Art A', '', 0), ('B', 'Art B', '', 0)");
        // The only row that ties an alternative code to a customer: 'SUYO-B' stands for article B
        // and customer 2 together, so typing that code can settle both boxes.
        Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, CodigoAlternativo) VALUES (2, 'B', 'SUYO-B')");
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, SuPedido, Estado) "
                 "VALUES (3, ?, 1, 1, 1, 'REF-3', 'Pendiente')",
                 {Dia(2026, 3, 2)});
        const char* estados[] = {"Previsto", "Pendiente", "Terminado", "Anulado"};
        for (int i = 0; i < 4; ++i)
            Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Precio, "
                     "Estado, FechaEntrega, NumeroOrden) VALUES (3, ?, ?, 1, 'A', 2, 10, ?, ?, 0)",
                     {i + 1, Dia(2026, 3, 2), estados[i], Dia(2026, 4, 1 + i)});
        RegistrarVentanasPedidos();
        // Built after the rows are in place, because the window picks its first article and
        // customer and fills its grid as it opens.
        w = std::make_unique<TfPEDIPEDA>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, so that it is not alive while the base fixture takes down what it
        // works on.
        w.reset();
        PedidosTest::TearDown();
    }
    static QDateTime Dia(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }
    // Compares whole texts, so a message that merely contains the words does not count.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    // The column is found by its field, so the order of the columns does not matter. The cell must
    // exist: item() gives null outside the grid and is dereferenced here, hence the row counts
    // asserted before it is used.
    QString Celda(int fila, const QString& campo) const { return w->DBGrid1->item(fila, w->Columna(campo))->text(); }
    std::unique_ptr<TfPEDIPEDA> w;
};
} // namespace

TEST_P(VentanaPedidosArticulo, GridShowsTheArticlesLinesWithStateColours)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfPEDIPEDA"));
    EXPECT_EQ(w->Name(), "fPEDIPEDA");
    EXPECT_EQ(w->Caption(), "Introducción de Pedidos de Cliente por Artículo");
    // It opens on the first article and customer, pending lines only, unconditional creation on.
    EXPECT_EQ(w->EditCodigoArticulo->text(), "A");
    EXPECT_EQ(w->EditCodigoCliente->text(), "1");
    EXPECT_TRUE(w->pbActivar_CreacionPedidosIncondicional->isChecked());
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(Celda(0, "SuPedido"), "REF-3");
    // Quantity 2 with nothing shipped, written with a decimal comma.
    EXPECT_EQ(Celda(0, "CantidadPendiente"), "2,00");

    // Pendiente is ticked from the start, so these three clicks complete the four states. click()
    // toggles the box and runs its handler, as a user's click does.
    for (QCheckBox* c : {w->VerPrevisto, w->VerTerminado, w->VerAnulado})
        c->click();
    ASSERT_EQ(w->DBGrid1->rowCount(), 4);
    // In row order: green for Previsto, red for Pendiente, blue for Terminado and grey for
    // Anulado.
    const QColor esperados[] = {QColor(0, 128, 0), QColor(255, 0, 0), QColor(0, 0, 255), QColor(128, 128, 128)};
    for (int i = 0; i < 4; ++i) {
        QTableWidgetItem* estado = w->DBGrid1->item(i, w->Columna("Estado"));
        EXPECT_EQ(estado->foreground().color(), esperados[i]) << qPrintable(estado->text());
        // The delivery date's background is the same in the four rows; only the colour of the
        // state's text tells them apart.
        EXPECT_EQ(w->DBGrid1->item(i, w->Columna("FechaEntrega"))->background().color(), QColor(255, 213, 213));
    }
    EXPECT_EQ(Celda(0, "CantidadEnviada"), "") << "a forecast shows no shipped quantity";
}

TEST_P(VentanaPedidosArticulo, ALineTypedInTheGridIsSavedUnderANewHeader)
{
    sink.Clear();
    // Answers the question for the customer's order reference, which is asked as the line is
    // added. The script has to be ready before the click.
    sink.Script({"SU-77"});
    w->pbAgregarClick();
    ASSERT_TRUE(w->Editando());
    EXPECT_FALSE(w->pbAgregar->isEnabled());
    // The line being entered is the last row of the grid.
    const int fila = w->DBGrid1->rowCount() - 1;
    EXPECT_EQ(Celda(fila, "SuPedido"), "SU-77");
    ASSERT_TRUE(w->EscribirCelda(fila, "Cantidad", "3"));
    ASSERT_TRUE(w->EscribirCelda(fila, "Precio", "10"));
    ASSERT_TRUE(w->EscribirCelda(fila, "Dto1", "10"));
    ASSERT_TRUE(w->EscribirCelda(fila, "Dto2", "5"));
    // The discounts are applied one after the other: 3 x 10 = 30, less 10% is 27, less 5% is
    // 25.65. Adding them into a single 15% would give 25.50.
    EXPECT_EQ(Celda(fila, "Importe"), "25,65");
    // Called directly, the method saves the line and reports whether it could, and no further line
    // is opened. The button's click, further down, does open one.
    ASSERT_TRUE(w->pbConformeClick()) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
    EXPECT_FALSE(w->Editando());
    EXPECT_EQ(Filas("SELECT NumeroRegistro, Linea, Cantidad, Importe, Estado FROM LPEDIDO WHERE NumeroRegistro <> 3"),
              "4,1,3,25.65,Pendiente");
    EXPECT_EQ(Leer("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = 4").toString(), "SU-77");
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(Celda(1, "SuPedido"), "SU-77");

    // Through the button, an accepted new line opens the next one at once.
    sink.Script({"SU-78"});
    w->pbAgregarClick();
    ASSERT_TRUE(w->EscribirCelda(2, "Cantidad", "1"));
    // Scripted before the click, because the line that opens by itself asks for its reference
    // inside that same click.
    sink.Script({"SU-79"});
    w->pbConforme->click();
    EXPECT_EQ(Leer("SELECT SuPedido FROM PEDIDO WHERE NumeroRegistro = 5").toString(), "SU-78");
    EXPECT_TRUE(w->Editando());
    EXPECT_EQ(Celda(w->DBGrid1->rowCount() - 1, "SuPedido"), "SU-79");
    // Cancelling drops only the open line SU-79. The three rows left are REF-3, SU-77 and SU-78.
    w->pbCancelarClick();
    EXPECT_EQ(w->DBGrid1->rowCount(), 3);
}

TEST_P(VentanaPedidosArticulo, AStateOutsideTheTickedBoxesIsRefusedInTheCell)
{
    sink.Clear();
    // Only Pendiente is ticked, so a line turned into Terminado would no longer belong to the rows
    // listed. The write is refused and the cell keeps its old state.
    EXPECT_FALSE(w->EscribirCelda(0, "Estado", "Terminado"));
    EXPECT_TRUE(Mostrado("¡ El estado introducido no coincide con el filtro. Revisa el filtro por favor. !"));
    EXPECT_EQ(Celda(0, "Estado"), "Pendiente");
    // The order is dated 2 March 2026, so 1 March is one day too early.
    EXPECT_FALSE(w->EscribirCelda(0, "FechaEntrega", "01/03/2026"));
    EXPECT_TRUE(Mostrado("¡La Fecha de Entrega no puede ser menor que la Fecha del Pedido!"));
    w->pbCancelarClick();
    EXPECT_FALSE(w->Editando());
    EXPECT_EQ(Leer("SELECT Estado FROM LPEDIDO WHERE NumeroRegistro = 3 AND Linea = 2").toString(), "Pendiente");
}

TEST_P(VentanaPedidosArticulo, TheCustomersOwnCodeSwitchesArticleAndCustomer)
{
    w->EditCodigoArticulo->setText("SUYO-B");
    // Setting the text from code does not move the focus, so the exit handler that resolves the
    // code is called by hand.
    w->EditCodigoArticuloExit();
    EXPECT_EQ(w->EditCodigoArticulo->text(), "B");
    EXPECT_EQ(w->EditCodigoCliente->text(), "2");
    EXPECT_EQ(w->EditNombreCliente->text(), "Cliente dos");
    // Customer 2 has no order lines of article B, so the new selection is valid and empty.
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    sink.Clear();
    w->EditCodigoArticulo->setText("NADA");
    EXPECT_FALSE(w->AplicarSeleccion());
    EXPECT_TRUE(Mostrado("¡El artículo no existe!"));
}

TEST_P(VentanaPedidosArticulo, HistoryGoesToTheListEditorAndProductionWaitsForItsWindows)
{
    QString parametros;
    // Takes the place of the list editor: it keeps the parameters it is given and returns an empty
    // text.
    w->MostrarLista = [&](const QString& p, const QString&) {
        parametros = p;
        return QString();
    };
    w->VerDetalledeCantidadEnviadadelArtculo1Click();
    EXPECT_TRUE(parametros.startsWith("Titulo=Detalle de Albaranes del Artículo/Cliente: A/1"));
    for (QAction* a : {w->MaestrodeRutas1, w->AccesoalaConsultadeDisponibilidad1, w->OperacionesenCursoporArtculo1,
                       w->LanzarunaOrdendeFabricacindelalneadepedido1})
        EXPECT_FALSE(a->isEnabled()) << qPrintable(a->objectName());
    // Changing the order's date needs none of production's windows, so it is enabled while the
    // four actions above are not.
    EXPECT_TRUE(w->CambiarFechaPedido1->isEnabled());
}

TEST_P(VentanaPedidosArticulo, TheLaunchHandsProductionTheLineOnceItsWindowIsRegistered)
{
    TRegistroClases::Instance().RegistrarVentana("TfPRODORDA", [](QWidget* p) { return new LanzamientoPorArticulo(p); });
    // Runs on every way out, a failed ASSERT included. The registry is shared by the whole
    // program, and a class left in it would enable the actions that another test expects disabled.
    // Deleting a null pointer is harmless when no window was made.
    const auto quitar = qScopeGuard([] {
        delete LanzamientoPorArticulo::ultima.data();
        TRegistroClases::Instance().Eliminar("TfPRODORDA");
    });
    Ejecutar("UPDATE PEDIDO SET SuPedido = 'REFERENCIA-DEL-CLIENTE-LARGA-X'");
    Ejecutar("UPDATE LPEDIDO SET SuLineaPedido = '0007' WHERE Linea = 2");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Estado, "
             "FechaEntrega, NumeroOrden) VALUES (3, 5, ?, 1, 'A', 1, 'Pendiente', ?, 1234)",
             {Dia(2026, 3, 2), Dia(2026, 5, 1)});
    // A second window, because w was built before the launch class was registered.
    auto v = std::make_unique<TfPEDIPEDA>();
    ASSERT_TRUE(v->LanzarunaOrdendeFabricacindelalneadepedido1->isEnabled());
    ASSERT_EQ(v->DBGrid1->rowCount(), 2);

    // A line that already has a manufacturing order is refused at once, with no question.
    v->DBGrid1->setCurrentCell(1, 0);
    sink.Clear();
    v->LanzarunaOrdendeFabricacindelalneadepedido1Click();
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text, "¡La línea del pedido ya está asignada a la orden 1234!");
    EXPECT_TRUE(LanzamientoPorArticulo::ultima.isNull());

    v->DBGrid1->setCurrentCell(0, 0);
    sink.Clear();
    // The yes to the question asked for a line that is still free.
    sink.Script({"SI"});
    v->LanzarunaOrdendeFabricacindelalneadepedido1Click();
    ASSERT_FALSE(LanzamientoPorArticulo::ultima.isNull());
    // The values are read by name. Qt's setProperty creates a dynamic property when the class does
    // not declare it, so the test window needs no members for them.
    TForm* lanzamiento = LanzamientoPorArticulo::ultima.data();
    // The customer's order reference and line reference joined by a slash, both whole: the long
    // text is not cut and the zeros of '0007' are kept.
    EXPECT_EQ(lanzamiento->property("Descripcion").toString(), "REFERENCIA-DEL-CLIENTE-LARGA-X/0007");
    EXPECT_EQ(lanzamiento->property("NumeroPedido").toString(), "3/2");
    EXPECT_EQ(lanzamiento->property("CodigoArticulo").toString(), "A");
    EXPECT_TRUE(lanzamiento->property("EsImportacionPedido").toBool());
}

// The framework's record commands, on a window that reaches the application's data module.
class VentanaPedidosArticuloFicha : public VentanaPedidosArticulo
{
protected:
    void SetUp() override
    {
        VentanaPedidosArticulo::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegistrarDialogos();
        ModuloDatos = modulo.get();
        // The base class already opened a window while ModuloDatos was not yet set here, so it is
        // replaced by one built with it. The new window is constructed before the old one is
        // destroyed.
        w = std::make_unique<TfPEDIPEDA>();
    }
    void TearDown() override
    {
        // The window is destroyed while ModuloDatos still points to the module. The base class's
        // own reset then finds nothing to do.
        w.reset();
        ModuloDatos = nullptr;
        VentanaPedidosArticulo::TearDown();
    }
};

TEST_P(VentanaPedidosArticuloFicha, FichaCommandsFollowTheGridsState)
{
    QStringList vistos;
    for (int i = 0; i < w->Ficha.Ficha->Count(); ++i)
        vistos << w->Ficha.Ficha->Items(i)->Caption();
    EXPECT_EQ(vistos, (QStringList{"&Ir al Panel de Control", "&Agregar", "&Eliminar", "Eliminación &Múltiple...",
                                   "&Buscar Registro...", "&Filtrar Registros...", "Copiar &Registros a Otras Empresas...",
                                   "&Cancelar Edición", "Listado &Programable...", "&Documentación Electrónica...",
                                   "C&errar"}));
    // The commands that are open while browsing and closed while a line is edited. Cancelling the
    // edition is the reverse, so it is checked apart.
    const QList<TMenuItem*> consulta{w->Ficha.Agregar, w->Ficha.Eliminar1, w->Ficha.EliminacionMultiple1,
                                     w->Ficha.Buscar, w->Ficha.FiltrarRegistros1,
                                     w->Ficha.CopiarRegistrosaOtrasEmpresas1, w->Ficha.DocumentacionElectronica1,
                                     w->Ficha.Cerrar1};
    for (TMenuItem* e : consulta)
        EXPECT_TRUE(e->Enabled()) << qPrintable(e->Name());
    EXPECT_FALSE(w->Ficha.CancelarEdicion1->Enabled());
    sink.Script({"SU-1"});
    w->Ficha.Agregar->Click();
    ASSERT_TRUE(w->Editando());
    for (TMenuItem* e : consulta)
        EXPECT_FALSE(e->Enabled()) << qPrintable(e->Name());
    EXPECT_TRUE(w->Ficha.CancelarEdicion1->Enabled());
    w->Ficha.CancelarEdicion1->Click();
    EXPECT_FALSE(w->Editando());
    EXPECT_TRUE(w->Ficha.Agregar->Enabled());

    // The listing designer gets the listed lines; the documents window the line's key.
    TDataSet* listado = nullptr;
    // Starts at -1 so that a listing never requested differs from a listing without rows.
    int filas = -1;
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString&, const QString&, const QString&) {
        listado = ds;
        // Counted inside the call, with the dataset as the listing receives it.
        filas = ds->RecordCount();
    };
    QString tabla, clave;
    modulo->TratamientoDocumentacionElectronica = [&](const QString& t, const QString& c) {
        tabla = t;
        clave = c;
    };
    ASSERT_TRUE(w->Ficha.ListadoProgramable1->Enabled());
    w->ListadoProgramable1Click();
    EXPECT_EQ(listado, w->Table1->DataSet());
    EXPECT_EQ(filas, 1) << "only the pending line is listed";
    w->DBGrid1->setCurrentCell(0, 0);
    w->DocumentacionElectronica1Click();
    EXPECT_TRUE(tabla.endsWith("LPEDIDO")) << qPrintable(tabla);
    EXPECT_EQ(clave, "3|2");

    // The copy dialog works on the same lines: the article, customer and states shown.
    sink.Clear();
    // The refusal ends the copy after its warning, so a single message is shown and nothing is
    // copied.
    sink.Script({"NO"});
    w->CopiarRegistrosaOtrasEmpresas1Click();
    ASSERT_EQ(sink.Shown().size(), 1u);
    EXPECT_TRUE(sink.Shown()[0].text.startsWith("¡Esta opción copiará todos los registros activos"));
    const QString rango = w->Table1->CalculaRangoFiltro();
    EXPECT_TRUE(rango.contains("CodigoArticulo = 'A' AND CodigoCliente = 1")) << qPrintable(rango);
    EXPECT_TRUE(rango.contains("Estado <> 'Terminado'")) << qPrintable(rango);
    EXPECT_EQ(w->Table1->RecordCount(), 1);
}

TEST_P(VentanaPedidosArticuloFicha, TheFrameworksFilterNarrowsTheGrid)
{
    Tabla("FILTRO");
    Ejecutar("UPDATE LPEDIDO SET Cantidad = 5, Observaciones = 'O''Neil' WHERE Linea = 3");
    for (QCheckBox* c : {w->VerPrevisto, w->VerTerminado, w->VerAnulado})
        c->click();
    ASSERT_EQ(w->DBGrid1->rowCount(), 4);
    // Set before the command runs, because the filter dialog is opened from within
    // FiltrarRegistros1Click and has to be filled in and accepted there.
    AlMostrar<TfGENEFILT>([](TfGENEFILT* f) {
        f->MemoFiltros->SetText("(Cantidad > 2 AND Observaciones = 'O''Neil')");
        f->pbAplicar->click();
    });
    w->FiltrarRegistros1Click();
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    EXPECT_EQ(Celda(0, "Estado"), "Terminado");
    // The filter stays with the window's own selection as it changes.
    w->VerTerminado->click();
    // The one row that meets the filter is Terminado, so unticking that state leaves nothing. Had
    // the filter been lost, the other three lines would appear.
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    // The dialog's instance is still held by the registry, so it is deleted here and the next test
    // starts with a new one.
    delete TRegistroClases::Instance().Instancia("TfGENEFILT").data();
}

TEST_P(VentanaPedidosArticuloFicha, MultipleDeletionTakesTheListedLinesOnly)
{
    w->VerPrevisto->click();
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    sink.Clear();
    // Two answers, as the deletion is confirmed twice.
    sink.Script({"SI", "SI"});
    w->EliminacionMultiple1Click();
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE Estado IN ('Previsto', 'Pendiente')").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO").toInt(), 2) << "lines not listed stay";
}

TEST_P(VentanaPedidosArticuloFicha, AddingWithDuplicationCopiesTheCurrentLine)
{
    // Each value differs from what a new line would have, so a copied field can be told from an
    // empty one. NumeroOrden 77 is there to show that it is not copied.
    Ejecutar("UPDATE LPEDIDO SET Cantidad = 4, Precio = 12.5, Dto1 = 5, Observaciones = 'copia', SuLineaPedido = 'L9', "
             "NumeroOrden = 77 WHERE Linea = 2");
    w->pbRefrescarClick();
    ASSERT_EQ(w->DBGrid1->rowCount(), 1);
    w->DBGrid1->setCurrentCell(0, 0);
    // The framework's key (Ctrl+F5) switches the entry's caption so.
    w->Ficha.Agregar->SetCaption("&Agregar con Duplicación");
    ASSERT_TRUE(w->AgregarConDuplicacionActivo());
    sink.Script({"SU-2"});
    w->AgregarClick();
    ASSERT_TRUE(w->Editando());
    // A reference into the window's rows: it is read only before the line is saved, since saving
    // may rebuild them.
    const QVariantMap& nueva = w->Filas().last();
    EXPECT_DOUBLE_EQ(nueva.value("Cantidad").toDouble(), 4);
    EXPECT_DOUBLE_EQ(nueva.value("Precio").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(nueva.value("Dto1").toDouble(), 5);
    EXPECT_EQ(nueva.value("Observaciones").toString().trimmed(), "copia");
    EXPECT_EQ(nueva.value("SuLineaPedido").toString().trimmed(), "L9");
    // What a new line sets itself still applies; the manufacturing order stays with its line.
    EXPECT_EQ(nueva.value("NumeroOrden").toInt(), 0);
    // The line has no number of its own until it is saved.
    EXPECT_EQ(nueva.value("Linea").toInt(), 0);
    EXPECT_EQ(nueva.value("Estado").toString(), "Pendiente");
    EXPECT_EQ(nueva.value("Fecha").toDateTime().date(), Reloj::Hoy());
    ASSERT_TRUE(w->pbConformeClick());
    // The original and its copy; the original is still there, unchanged in these two fields.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE Observaciones = 'copia' AND Cantidad = 4").toInt(), 2);

    // With the mode off, a new line starts empty.
    w->Ficha.Agregar->SetCaption("&Agregar");
    sink.Script({"SU-3"});
    w->AgregarClick();
    EXPECT_DOUBLE_EQ(w->Filas().last().value("Cantidad").toDouble(), 0);
    w->pbCancelarClick();
}

INSTANTIATE_FOR_ENGINES(VentanaPedidosArticulo);
INSTANTIATE_FOR_ENGINES(VentanaPedidosArticuloFicha);

#include "TfPEDIPEDATest.moc"
