// The component availability enquiry driven as real widgets on both engines: opened as the
// article master and the sales orders open it, the rows of the structure with the typed
// quantity, the composition of the available quantity, the shortfall, the red cell, the routing
// check, leaving towards Salir, and the purchase order refused without a need or a right.
#include "production/ProduccionFixture.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "production/core/windows/RegistroOrdenesFabricacion.h"
#include "production/core/windows/TfPRODCDIS.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <array>
#include <QHeaderView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>

namespace
{

// Works on one small structure whose figures the tests derive by hand: P takes 2 A and 3 B, there
// are 5 A and 1 B in stock, 2 A are pending to send and 4 B pending to receive. The rows come out
// as P, A, B, so grid rows 0, 1 and 2 stand for them throughout. The tests set the window's
// properties through Abrir and then read the result, the grid or the messages in sink.
class VentanaDisponibilidad : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The modules are registered before the window is created, so that it can find them by
        // name.
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        for (const char* a : {"P", "A", "B"})
            Articulo(QString::fromLatin1(a));
        Ruta("P", "");
        Componente("P", "", 10, "A", 2, "Pieza", "");
        Componente("P", "", 20, "B", 3, "Pieza", "");
        Insertar({.articulo = "A", .cantidad = 5});
        Insertar({.articulo = "B", .cantidad = 1});
        LineaPedido(1, 1, "A", 2);
        LineaCompra(1, 1, "B", 4);
        RegistrarOrdenesFabricacion();
        // Created by its class name, as the program does it. A window of another class would make
        // the cast give null, which the next line catches.
        w.reset(qobject_cast<TfPRODCDIS*>(TRegistroClases::Instance().CrearVentana("TfPRODCDIS", nullptr)));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
        // Messages from opening the window are dropped, so a test sees the ones it causes itself.
        sink.Clear();
    }
    void TearDown() override
    {
        // The window is destroyed while both modules are still registered, since it may use them
        // on its way out.
        w.reset();
        // Set by some of the tests and not by SetUp. Clearing them here keeps one test's user and
        // module from reaching the next.
        ModuloDatos = nullptr;
        CodigoUsuarioActivo.clear();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        ProduccionTest::TearDown();
    }
    // As the sales orders open it: the three properties, then Apply.
    void Abrir(const QString& cantidad, const QString& ruta = {})
    {
        w->setProperty("CodigoArticulo", "P");
        w->setProperty("CodigoRuta", ruta);
        w->setProperty("Cantidad", cantidad);
        // Called by name through the meta-object system. Window and test share a thread, so the
        // call is direct and the result is ready when Abrir returns.
        QMetaObject::invokeMethod(w.get(), "pbAplicarClick");
    }
    // Looks a row up by article, so that the checks do not depend on its position. Read the
    // reference before the next Abrir, which computes the result again.
    const TFilaDisponibilidad& Fila(const QString& articulo) const
    {
        for (const TFilaDisponibilidad& f : w->Resultado().Filas)
            if (f.CodigoArticulo == articulo)
                return f;
        // A missing article marks the test as failed but does not stop it. The caller gets a row
        // with default values, which has to be static because a reference is returned.
        static const TFilaDisponibilidad ninguna;
        ADD_FAILURE() << "no row " << articulo.toStdString();
        return ninguna;
    }
    std::unique_ptr<TfPRODCDIS> w;
};

TEST_P(VentanaDisponibilidad, TheRowsCarryTheQuantitiesForTheQuantityTyped)
{
    Abrir("10");
    EXPECT_TRUE(sink.Shown().isEmpty());
    // P itself takes the first row, followed by its two components.
    ASSERT_EQ(w->Resultado().Filas.size(), 3);
    EXPECT_EQ(w->Resultado().Filas[0].CodigoArticulo, "P");
    EXPECT_EQ(w->Resultado().Filas[0].Cantidad, 10);
    // The typed 10 times the 2 A that one P takes.
    EXPECT_EQ(Fila("A").Cantidad, 20);
    EXPECT_EQ(Fila("A").StockExistencias, 5);
    EXPECT_EQ(Fila("A").CantidadPendienteEnviar, 2);
    EXPECT_EQ(Fila("B").CantidadPendienteRecibir, 4);
    EXPECT_EQ(Fila("A").DescripcionArticulo, "A");
    // The grid shows as many rows as the result holds, so none is lost between the two.
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 3);
    // Three articles: their figures, lists and descriptions in a few statements.
    EXPECT_LE(w->Resultado().Sentencias, 12);
    // A quantity that is no number keeps the quantities per unit.
    Abrir("abc");
    // The multiplier falls back to 1: P counts 1 and A counts 2.
    EXPECT_EQ(Fila("A").Cantidad, 2);
    EXPECT_EQ(Fila("P").Cantidad, 1);
}

// The four document columns reach the listing's table: what is behind each pending quantity.
TEST_P(VentanaDisponibilidad, TheDocumentColumnsListTheDocumentsBehindTheQuantities)
{
    Operacion(7, 10, "A", 10, 6);
    // Marks the operation as open. The component row below is inserted with the same state.
    Ejecutar("UPDATE OORDEN SET SituacionOrden = 'Abierta'");
    // Order 7 has 6 A left to make and takes 0.5 B for each, so 6 x 0.5 = 3 B are reserved at
    // operation 10.
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, NumeroOperacion, CodigoArticulo, CodigoComponente, Cantidad,"
             " SituacionOrden, NumeroSecuencia) VALUES (7, 10, 'A', 'B', 0.5, 'Abierta', 1)");
    // Comes after the inserts, because the figures are worked out when Apply runs.
    Abrir("10");
    // Article, column, list.
    const std::array<std::array<const char*, 3>, 5> casos = {{{"A", "DocPendienteEnviar", "1/1;2\r\n"},
                                                             {"B", "DocPendienteRecibir", "1/1;4\r\n"},
                                                             {"A", "DocPendienteFabricar", "7;6\r\n"},
                                                             {"B", "DocReservadoFabricacion", "7/10;3\r\n"},
                                                             {"P", "DocPendienteEnviar", ""}}};
    // An entry is the document, a semicolon, the quantity and a line break. Purchase and sales
    // lines read as number/line ("1/1;2"), an order to make as its number ("7;6"), and a
    // reservation as order/operation ("7/10;3"). P has nothing pending to send, so its list is
    // empty.
    for (const auto& [articulo, columna, lista] : casos) {
        SCOPED_TRACE(columna);
        // Locate moves the table's cursor and the next line reads the current record. The test
        // must stop if it fails, or it would compare another article's list.
        ASSERT_TRUE(w->Temporal->Locate(QStringLiteral("CodigoArticulo"), QString::fromLatin1(articulo)));
        EXPECT_EQ(w->Temporal->FieldValues(QString::fromLatin1(columna)).toString(), QString::fromLatin1(lista));
    }
    EXPECT_EQ(Fila("A").PendienteFabricar, 6);
    EXPECT_EQ(Fila("B").ReservadoFabricacion, 3);
    // Figures, lists and descriptions: a fixed number of statements, not some per row.
    EXPECT_LE(w->Resultado().Sentencias, 12);
}

// The framework's keys: Enter moves from edit to edit as Tab does (each checked on leaving);
// F2 on the routing opens the routing search once.
TEST_P(VentanaDisponibilidad, EnterMovesOnAndF2SearchesTheRouting)
{
    // A widget has the focus only while its window is the active one, so the hasFocus checks below
    // would fail without this.
    QApplication::setActiveWindow(w.get());
    w->EditCodigoArticulo->setText("P");
    w->EditCodigoArticulo->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w->EditCodigoArticulo->hasFocus());
    QTest::keyClick(w->EditCodigoArticulo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(w->EditCodigoArticulo->hasFocus());
    // Leaving the field ran its check. P exists, so the text stays as it was and no message is
    // shown.
    EXPECT_EQ(w->EditCodigoArticulo->text(), "P");
    EXPECT_TRUE(sink.Shown().isEmpty());
    QStringList buscadas;
    // Takes the place of the search window, which would wait for a user. It notes the table asked
    // for and answers with an article and a routing.
    w->Buscar = [&](const QString& tabla) {
        buscadas << tabla;
        return QVariant(QVariantList{"P", ""});
    };
    w->EditCodigoRuta->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w->EditCodigoRuta->hasFocus());
    QTest::keyClick(w->EditCodigoRuta, Qt::Key_F2);
    // The whole list is compared, so a key handled twice would show up as a second search.
    EXPECT_EQ(buscadas, QStringList({"RUTA"}));
}

TEST_P(VentanaDisponibilidad, TheCompositionDecidesTheAvailableQuantity)
{
    struct Caso
    {
        const char* composicion;
        const char* articulo;
        double disponible;
    };
    // For A, 5 in stock less 2 to send leaves 3. For B the pending receipt is added to the stock,
    // 1 + 4 = 5, in both cases that name it, and B has nothing to make, send or reserve here. An
    // empty composition counts the stock alone.
    const Caso casos[] = {{"", "A", 5},
                          {"Stock", "A", 5},
                          {"Stock - Pte.Enviar", "A", 3},
                          {"Stock - Pte.Recibir", "B", 5},
                          {"Stock + Pte.Fabricar + Pte.Recibir - Pte.Enviar - Res.Fabricar", "B", 5}};
    for (const Caso& c : casos) {
        // The parameter is changed before Abrir, so that the recalculation works with the new
        // composition.
        Parametros({{"ComposicionDisponible", QString::fromUtf8(c.composicion)}});
        Abrir("10");
        EXPECT_EQ(Fila(c.articulo).CantidadDisponible, c.disponible) << c.composicion;
        // The need is the quantity less what is available: 20 - 3 = 17 for A in the third case and
        // 30 - 5 = 25 for B. It stays above zero in these cases, so the lower limit does not come
        // into play.
        EXPECT_EQ(Fila(c.articulo).CantidadNecesaria, Fila(c.articulo).Cantidad - c.disponible) << c.composicion;
    }
}

TEST_P(VentanaDisponibilidad, ANeedIsNeverBelowZeroAndOrdersNothing)
{
    // Typed with a decimal comma. A needs 0.1 x 2 = 0.2 and has 5 available, so the difference of
    // -4.8 is shown as 0.
    Abrir("0,1");
    EXPECT_EQ(Fila("A").CantidadNecesaria, 0);
    // The order is made for the current row of the grid, and row 1 is A.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 0));
    w->pbGenerar2_PedidoDeComprasAProveedorClick();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC").toInt(), 0);
    // A user who may not enter purchase orders is not even asked.
    Usuarios({{"ANA", "Normal", "", "", "Introducción de Pedidos a Proveedor"}});
    ModuloDatos = modulo.get();
    CodigoUsuarioActivo = "ANA";
    Abrir("10");
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(2, 0));
    // Makes sure that B does have a need, so the missing order below is due to the user's right
    // and not to a need of zero.
    ASSERT_GT(Fila("B").CantidadNecesaria, 0);
    sink.Clear();
    w->pbGenerar2_PedidoDeComprasAProveedorClick();
    // Other messages are allowed here, such as a refusal. What must not appear is the question
    // that comes before an order is made.
    for (const auto& e : sink.Shown())
        EXPECT_NE(e.text, "¿Está seguro de generar un Pedido de Compras de la línea indicada?");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC").toInt(), 0);
}

TEST_P(VentanaDisponibilidad, APurchaseOrderForTheLinesShortfall)
{
    for (const char* t : {"PARACCOM", "PROVEEDR", "DIRRECEP", "PROVARTI", "PROVARTR"})
        Tabla(QString::fromLatin1(t));
    Ejecutar("INSERT INTO PARACCOM (IdRegistro) VALUES (1)");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre, CodigoMoneda) VALUES (30, 'Taller', 1)");
    // The supplier comes from the article's record, so this is what sends the order to supplier
    // 30.
    Ejecutar("UPDATE ARTICULO SET CodigoProveedor = '30' WHERE Codigo = 'B'");
    Abrir("10");
    // B: 30 needed, 1 in stock and 4 to receive are not counted by the default composition.
    const double necesidad = Fila("B").CantidadNecesaria;
    ASSERT_GT(necesidad, 0);
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(2, 0));
    // The first answer accepts making the order and the second declines printing it. Both
    // questions are looked for among the messages below.
    sink.Script({"SI", "NO"});
    w->pbGenerar2_PedidoDeComprasAProveedorClick();
    QStringList textos;
    for (const auto& e : sink.Shown())
        textos << e.text;
    EXPECT_TRUE(textos.contains("¿Está seguro de generar un Pedido de Compras de la línea indicada?")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("¿Desea imprimir ahora el documento de pedido correspondiente?")) << textos.join('|').toStdString();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDOC WHERE CodigoProveedor = 30").toInt(), 1);
    // The fixture's line of B has supplier 9; the new one is the only line of supplier 30.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE CodigoProveedor = 30").toInt(), 1);
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM LPEDIDOC WHERE CodigoProveedor = 30").toString(), "B");
    // Compared with the need read before the click, the figure the user had on screen.
    EXPECT_EQ(Leer("SELECT Cantidad FROM LPEDIDOC WHERE CodigoProveedor = 30").toDouble(), necesidad);
    // 10 x 3 = 30 needed, less the 1 in stock.
    EXPECT_EQ(necesidad, 29);
}

TEST_P(VentanaDisponibilidad, ThePopupShowsTheDetailOfTheCurrentRowsArticle)
{
    ModuloDatos = modulo.get();
    QStringList vistos;
    // Stands in for the list viewer, so no window opens. It keeps the first line of the
    // parameters, which holds the title, and the full values after a "#".
    modulo->MantenimientoLista = [&vistos](const QString& Parametros, const QString& Valores) {
        vistos << Parametros.section(QLatin1Char('\n'), 0, 0).trimmed() + QLatin1Char('#') + Valores;
        return QString();
    };
    Abrir("10");
    // The four details, plus the entry that restores the grid's layout at position 4.
    ASSERT_EQ(w->PopupMenu1->Items()->Count(), 5);
    const QStringList textos = {"Ver Detalle de la Cantidad Pendiente de Fabricar",
                                "Ver Detalle de la Cantidad Pendiente de Recibir",
                                "Ver Detalle de la Cantidad Reservada en Fabricación",
                                "Ver Detalle de la Cantidad Pendiente de Enviar"};
    // The tests click the entries by position, so their order is checked here along with their
    // captions.
    for (int i = 0; i < textos.size(); ++i)
        EXPECT_EQ(w->PopupMenu1->Items()->Items(i)->Caption(), textos[i]);
    // Row 2 is A, with a customer order line pending to send.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 0));
    w->PopupMenu1->Items()->Items(3)->Click();
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos[0].startsWith("Titulo=Detalle de Cantidad Pendiente de Enviar del Artículo: A#"))
        << vistos[0].toStdString();
    // The row holds the pending quantity, 2, and then the document it comes from, 1/1.
    EXPECT_TRUE(vistos[0].contains("|2|1/1")) << vistos[0].toStdString();
    // B has a purchase order line pending to receive.
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(2, 0));
    w->PopupMenu1->Items()->Items(1)->Click();
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_TRUE(vistos[1].startsWith("Titulo=Detalle de Cantidad Pendiente de Recibir del Artículo: B#"))
        << vistos[1].toStdString();
    EXPECT_TRUE(vistos[1].contains("|4|1/1")) << vistos[1].toStdString();
    // The hook refers to the local vistos, so it is removed before that list goes out of scope.
    modulo->MantenimientoLista = nullptr;
}

TEST_P(VentanaDisponibilidad, TheGridLayoutIsSavedOnCloseAppliedOnOpenAndRestored)
{
    Tabla("FILTRO");
    ModuloDatos = modulo.get();
    // The layouts are stored under the window's and the grid's names. The count tells whether one
    // is saved for this grid.
    const auto guardado = [this] {
        return Leer("SELECT COUNT(*) FROM FILTRO WHERE NombreTabla = 'fPRODCDIS.DBGrid1'").toInt();
    };
    // Creates a new window each time, since a saved layout is applied when a window opens. The
    // caller owns it.
    const auto crear = [] {
        return std::unique_ptr<TfPRODCDIS>(
            qobject_cast<TfPRODCDIS*>(TRegistroClases::Instance().CrearVentana("TfPRODCDIS", nullptr)));
    };
    auto otra = crear();
    ASSERT_TRUE(otra);
    otra->show();
    // Moves the first column to the third place, a change that can be recognised after reopening.
    otra->DBGrid1->horizontalHeader()->moveSection(0, 2);
    sink.Script({"SI"});
    // Starts with a value other than the expected one, so that caFree below proves the handler set
    // it.
    TCloseAction accion = TCloseAction::caHide;
    // The handler is called directly, so the window is not freed by it and stays with its
    // unique_ptr.
    otra->OnClose(otra.get(), accion);
    EXPECT_EQ(accion, TCloseAction::caFree);
    EXPECT_EQ(guardado(), 1);
    // The new window is created before the assignment destroys the old one, so for a moment both
    // exist.
    otra = crear();
    ASSERT_TRUE(otra);
    // The article's column is now third, where the other window left it.
    EXPECT_EQ(otra->DBGrid1->Columns.Items(2)->FieldName, "CodigoArticulo");
    // "Restaurar Configuración Original Rejilla" forgets it.
    otra->PopupMenu1->Items()->Items(4)->Click();
    EXPECT_EQ(guardado(), 0);
}

TEST_P(VentanaDisponibilidad, TheRecordSearchesFillTheArticleAndTheRouting)
{
    QStringList tablas;
    QVariant respuesta = QVariantList{"A", "R2"};
    // The answer is captured by reference, so changing respuesta below changes what the next
    // search returns without replacing the hook.
    w->Buscar = [&](const QString& Tabla) {
        tablas << Tabla;
        return respuesta;
    };
    w->EditCodigoArticulo->setText("P");
    w->EditCodigoRuta->setEditText("X");
    // The routing search: both keys.
    QMouseEvent doble(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Sent to the combo's inner edit, the widget that receives the mouse there. sendEvent delivers
    // at once and does not take ownership, so an event on the stack is fine.
    QCoreApplication::sendEvent(w->EditCodigoRuta->lineEdit(), &doble);
    EXPECT_EQ(w->CodigoArticulo(), "A");
    EXPECT_EQ(w->CodigoRuta(), "R2");
    // The article search: the article only.
    respuesta = QVariantList{"B"};
    // A single value comes back, so the routing found before has to stay.
    w->BuscarDatosDBEdit(w->EditCodigoArticulo);
    EXPECT_EQ(w->CodigoArticulo(), "B");
    EXPECT_EQ(w->CodigoRuta(), "R2");
    // Cancelled: nothing changes.
    respuesta = QVariant();
    w->BuscarDatosDBEdit(w->EditCodigoRuta);
    EXPECT_EQ(w->CodigoArticulo(), "B");
    EXPECT_EQ(w->CodigoRuta(), "R2");
    // The cancelled search is in the list too, so it did open and its answer was what left the
    // fields alone.
    EXPECT_EQ(tablas, QStringList({"RUTA", "ARTICULO", "RUTA"}));
}

TEST_P(VentanaDisponibilidad, ANegativeAvailableQuantityIsRed)
{
    // A second sales line brings A to 2 + 6 = 8 pending to send, against 5 in stock: 5 - 8 = -3.
    LineaPedido(1, 2, "A", 6);
    Parametros({{"ComposicionDisponible", "Stock - Pte.Enviar"}});
    Abrir("1");
    EXPECT_EQ(Fila("A").CantidadDisponible, -3);
    EXPECT_EQ(w->ColorDisponible(1), QColor(255, 0, 0));
    // B has 1 available and nothing to send. An invalid colour means that the cell keeps its
    // normal one.
    EXPECT_FALSE(w->ColorDisponible(2).isValid());
}

TEST_P(VentanaDisponibilidad, AnUnknownRoutingIsRefusedAndTheListStays)
{
    // A good list first, so there is something for the refused call to leave in place.
    Abrir("10");
    Abrir("10", "ZZ");
    EXPECT_TRUE(MensajeMostrado("¡La Ruta no existe!"));
    EXPECT_EQ(w->Resultado().Filas.size(), 3);
    // The article is checked as it is left.
    w->EditCodigoArticulo->setText("NOEXISTE");
    EXPECT_FALSE(w->ValidacionDatos(w->EditCodigoArticulo));
    EXPECT_TRUE(MensajeMostrado("¡El Artículo no existe!"));
    sink.Clear();
    // Leaving a field towards Salir checks nothing.
    w->EditCodigoArticulo->setText("P");
    QApplication::setActiveWindow(w.get());
    // The focus enters the routing while its text is still good, and the unknown code is typed
    // afterwards. Leaving towards another field would now have something to refuse.
    w->EditCodigoRuta->setFocus();
    QApplication::processEvents();
    w->EditCodigoRuta->setEditText("ZZ");
    // Drops what the move into the field may have shown, so the loop below sees the messages of
    // leaving it.
    sink.Clear();
    w->pbSalir->setFocus();
    QApplication::processEvents();
    // A message of whatever kind fails the test, with its text as the reason.
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << e.text.toStdString();
}

INSTANTIATE_FOR_ENGINES(VentanaDisponibilidad);

} // namespace
