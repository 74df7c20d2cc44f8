// The launch window driven as real widgets on both engines: a reserved order launched again
// under its number, the checks as fields are left (an open order's number, a reserved one, a
// serial-numbered article, dates), the fields a sales-order window fills, and a launch that
// fails saying so; the double-click searches (a generic route among them), the reserved-lot
// proposal and its list editor, the availability and reserved-lot checks, a silent launch, the
// drop-down lists, a default series and the launch warnings of an article.
#include "production/ProduccionFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/MessageSink.h"
#include "production/core/windows/RegistroProduccion.h"
#include "production/core/windows/TfPRODORDA.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace
{

// Each test gets a window built by the class registry on top of a small routing: article A, route
// R, component P at 2 per unit and one operation. The tests type into the public widgets, leave
// fields with SalirDe or click buttons, then read back the widgets, the captured messages in sink
// and the database rows.
class VentanaLanzamiento : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        // The base class can skip the test or fail in its own SetUp. Going on would run SQL with
        // no usable fixture, so w stays null, which TearDown tolerates.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OPERCION", "OPERALT", "OORDALT", "COMPOPED", "LPEDIDO", "DOCUTRON", "BLOBTAB", "RESPDOC",
                              "OPERARIO"})
            Tabla(QString::fromLatin1(t));
        auto& registro = TRegistroModulos::Instance();
        // The registry gets plain pointers and ownership stays with the fixture's members, so
        // TearDown has to null both entries before the base class cleans up.
        registro.Instancia(QStringLiteral("TMDProduccion")) = produccion.get();
        registro.Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        ParametroProduccion("IntervaloSecuencia", 10);
        ParametroProduccion("TipoLanzamiento", "Nivel Inmediato");
        // A carries no serial numbers and N does. That difference drives the lot field in
        // TheArticleCompletesTheDialog.
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, ControlNumerosSerie) VALUES ('A', 'Armario', 'NO'), "
                 "('N', 'Numerado', 'SI')");
        Ruta("A", "R");
        Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo) "
                 "VALUES ('A', 'R', 10, 'P', 2, 'Pieza')");
        Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion) "
                 "VALUES ('A', 'R', 10, 'Interna')");
        RegistrarProduccion();
        // The window is created last, once the modules, parameters and rows exist. If the registry
        // returns another type, qobject_cast gives null and the assertion below stops the test.
        w.reset(qobject_cast<TfPRODORDA*>(TRegistroClases::Instance().CrearVentana("TfPRODORDA", nullptr)));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
        // Drops whatever was reported while the window opened, so a test sees messages from its
        // own actions only.
        sink.Clear();
    }
    void TearDown() override
    {
        // The window goes first, while the modules are still registered.
        w.reset();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDProduccion")) = nullptr;
        registro.Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        ProduccionTest::TearDown();
    }
    void Articulo(const QString& codigo)
    {
        // setText does not count as the user leaving the field, so the exit check is started
        // explicitly through SalirDe.
        w->EditCodigoArticulo->setText(codigo);
        w->SalirDe(w->EditCodigoArticulo);
    }
    void DobleClic(QWidget* control)
    {
        // The event can live on the stack because sendEvent delivers it before returning and does
        // not take ownership, unlike postEvent.
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control, &e);
    }
    // The questions and the warnings shown.
    int Mostrados(const QString& tipo) const
    {
        int n = 0;
        // The comparison adds 1 or 0 per message. The tests below count warnings with "A" and
        // questions with "C".
        for (const auto& e : sink.Shown())
            n += e.kind == tipo;
        return n;
    }
    std::unique_ptr<TfPRODORDA> w;
};

TEST_P(VentanaLanzamiento, AReservedOrderIsLaunchedAgainUnderItsNumber)
{
    Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad, Situacion, Fecha, FechaInicioPrevista) "
             "VALUES (9, 'A', 4, 'Reservada', ?, ?)", {Dia(3), Dia(3)});
    // A leftover component line that is not in route R. It must be gone after the launch, which
    // shows that the order's lines are replaced and not merged.
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente) VALUES (9, 'A', 99, 'VIEJO')");
    w->EditNumeroOrden->setText("9");
    w->SalirDe(w->EditNumeroOrden);
    EXPECT_TRUE(MensajeMostrado("¡ Esta orden estaba reservada !"));
    EXPECT_EQ(w->EditCodigoArticulo->text(), "A");
    EXPECT_EQ(w->EditCantidad->text(), "4");
    // Differs from the reserved 4, so the 5 read back from ORDEN and OORDEN can come only from
    // this launch.
    w->EditCantidad->setText("5");
    // The reserved row was inserted without a route, so the test names one.
    w->EditCodRuta->setEditText("R");
    w->LanzamientoSilencioso = true;
    // Forgets the warning given on leaving the number field; the same text expected at the end
    // must then come from the launch itself.
    sink.Clear();
    w->pbConforme->click();
    EXPECT_EQ(w->NuevoNumeroOrdenLanzado, 9);
    EXPECT_EQ(Leer("SELECT Situacion FROM ORDEN WHERE Numero = 9").toString().trimmed(), "Abierta");
    EXPECT_EQ(Leer("SELECT Cantidad FROM ORDEN WHERE Numero = 9").toDouble(), 5);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM CORDEN WHERE CodigoComponente = 'VIEJO'").toInt(), 0);
    // Component lines keep the quantity per unit: 2 for an order of 5, not 10. The operation line
    // checked next carries the order's quantity.
    EXPECT_EQ(Leer("SELECT Cantidad FROM CORDEN WHERE NumeroOrden = 9 AND CodigoComponente = 'P'").toDouble(), 2);
    EXPECT_EQ(Leer("SELECT Cantidad FROM OORDEN WHERE NumeroOrden = 9").toDouble(), 5);
    // The window is ready for the next order; the final check warned again without filling.
    EXPECT_EQ(w->EditNumeroOrden->text(), "10");
    EXPECT_TRUE(MensajeMostrado("¡ Esta orden estaba reservada !"));
}

TEST_P(VentanaLanzamiento, AnOpenOrdersNumberAsksForANewOne)
{
    Orden(5, "A");
    // With "NO" the typed 5 stays; with "SI" it becomes 6, the number after the one existing
    // order.
    for (const char* respuesta : {"NO", "SI"}) {
        w->EditNumeroOrden->setText("5");
        sink.Script({respuesta});
        // The check returns false for both answers: accepting a new number changes the field but
        // does not let this validation pass.
        EXPECT_FALSE(w->ValidacionDatosOK(w->EditNumeroOrden));
        EXPECT_TRUE(MensajeMostrado("¡La orden 5 ya está lanzada! ¿Desea asignar un nuevo número?"));
        EXPECT_EQ(w->EditNumeroOrden->text(), QString(respuesta) == "SI" ? "6" : "5") << respuesta;
    }
}

TEST_P(VentanaLanzamiento, TheArticleCompletesTheDialog)
{
    Articulo("A");
    EXPECT_EQ(w->DescripcionArticulo->text(), "Armario");
    EXPECT_EQ(w->EditCodRuta->currentText(), "R");
    // A serial-numbered article gets its range for a whole quantity, "Auto" for an empty lot.
    w->EditCantidad->setText("3");
    // The quantity has to be in place before the article is left, because the range is worked out
    // from it: 3 units give 00000001 to 00000003.
    Articulo("N");
    EXPECT_EQ(w->EditNumeroLote->text(), "00000001-00000003");
    w->EditNumeroLote->clear();
    w->SalirDe(w->EditNumeroLote);
    EXPECT_EQ(w->EditNumeroLote->text(), "Auto");
    sink.Clear();
    Articulo("NADA");
    EXPECT_TRUE(MensajeMostrado("¡ No Existe el Artículo !"));
}

TEST_P(VentanaLanzamiento, DatesMustBeAfter1890AndAnEmptyDeliveryDatePasses)
{
    Articulo("A");
    w->EditFechaEntrega->clear();
    // A null sender asks for the check of the whole dialog, not of one field. The delivery date is
    // empty here and the order date still holds its initial value.
    EXPECT_TRUE(w->ValidacionDatosOK(nullptr));
    // The first day of 1890 is itself refused, so this tests the edge of the range.
    w->EditFecha->setText("01/01/1890");
    EXPECT_FALSE(w->ValidacionDatosOK(nullptr));
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Fecha Orden es incorrecta! Repita por favor."));
}

TEST_P(VentanaLanzamiento, ASalesOrderWindowFillsTheFieldsAndChecksThem)
{
    // Values are passed by property name and the check is invoked by name, so a renamed property
    // or method would show up only when the test runs, not when it compiles.
    w->setProperty("EsImportacionPedido", true);
    w->setProperty("CodigoArticulo", "A");
    w->setProperty("Cantidad", 7.0);
    w->setProperty("NumeroPedido", "120/1");
    w->setProperty("FechaEntrega", QDate(2027, 2, 1));
    w->setProperty("Observaciones", "Su Pedido N. 7/1");
    // Starts as false so that an invocation that finds no matching method cannot pass for a
    // successful check.
    bool valida = false;
    // The sender is what matters: passing the import button makes the check take the properties
    // into the fields. The Q_ARG type must be written as in the method's signature, hence QObject*
    // and not the button's own class.
    QMetaObject::invokeMethod(w.get(), "ValidacionDatosOK", Q_RETURN_ARG(bool, valida),
                              Q_ARG(QObject*, w->pbImportar_Pedido));
    EXPECT_TRUE(valida);
    EXPECT_EQ(w->EditCantidad->text(), "7");
    EXPECT_EQ(w->EditFechaEntrega->text(), "01/02/2027");
    EXPECT_EQ(w->EditCodRuta->currentText(), "R");
    EXPECT_EQ(w->EditObservaciones->toPlainText(), "Su Pedido N. 7/1");
}

TEST_P(VentanaLanzamiento, AFailedLaunchSaysSo)
{
    // Route R loses its single operation, which is enough to make the launch fail;
    // ASilentLaunchAsksNothingAndStillCopiesTheRoutesDocuments launches the same article with it
    // in place.
    Ejecutar("DELETE FROM OPERCION");
    Articulo("A");
    w->pbConforme->click();
    EXPECT_TRUE(MensajeMostrado("¡ No se ha podido lanzar la orden !"));
    // Zero means that nothing was launched, and no half-written order may remain in ORDEN either.
    EXPECT_EQ(w->NuevoNumeroOrdenLanzado, 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDEN").toInt(), 0);
}

TEST_P(VentanaLanzamiento, ImportingOrderLinesAddsOrReplacesAndAServedOneChangesNothing)
{
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, SuPedido) VALUES (120, 'X7')");
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, Descripcion, SuLineaPedido, "
             "Observaciones) VALUES (120, 1, 'A', 4, 'Pendiente', 'Uno', '1', 'Urgente'), "
             "(120, 2, 'A', 6, 'Pendiente', 'Dos', '2', ''), (120, 3, 'A', 9, 'Terminado', 'Tres', '3', '')");
    w->ImportarLineaPedido(120, 1);
    EXPECT_EQ(w->EditNumeroPedido->text(), "120/1");
    EXPECT_EQ(w->EditCantidad->text(), "4");
    // The remarks join the customer's order and line (X7 and 1) with the line's own text. Carriage
    // returns are removed so the comparison does not depend on the line ending.
    EXPECT_EQ(w->EditObservaciones->toPlainText().remove(QLatin1Char('\r')), "Su Pedido N. X7/1\nUrgente");
    struct Caso
    {
        const char* respuesta;
        const char* pedido;
        const char* cantidad;
    };
    for (const Caso& c : {Caso{"SI", "120/1,120/2", "10"}, Caso{"NO", "120/2", "6"}}) {
        w->EditNumeroPedido->setText("120/1");
        w->EditCantidad->setText("4");
        sink.Script({c.respuesta});
        w->ImportarLineaPedido(120, 2);
        EXPECT_EQ(w->EditNumeroPedido->text(), c.pedido) << c.respuesta;
        EXPECT_EQ(w->EditCantidad->text(), c.cantidad) << c.respuesta;
    }
    sink.Clear();
    w->ImportarLineaPedido(120, 3);
    EXPECT_TRUE(MensajeMostrado("¡La línea del pedido ya está servida (Terminada)!"));
    // This is the value left by the last case above, so "NO" has to remain the final one in the
    // loop.
    EXPECT_EQ(w->EditNumeroPedido->text(), "120/2");
    // Typed lines: what is still to ship of both; a line that does not exist is reported.
    w->EditNumeroPedido->setText("120/1,120/2");
    EXPECT_TRUE(w->EditNumeroPedidoExit());
    EXPECT_EQ(w->EditCantidad->text(), "10");
    // The first line exists and the second does not; one unknown line is enough to fail the whole
    // field.
    w->EditNumeroPedido->setText("120/1,999/1");
    EXPECT_FALSE(w->EditNumeroPedidoExit());
    EXPECT_TRUE(MensajeMostrado("¡No existe la línea de pedido 999/1!"));
}

TEST_P(VentanaLanzamiento, DoubleClicksSearchAndAGenericRouteLaunchesAnotherArticlesRouting)
{
    // G's routing differs from A's on purpose: component X at 3 per unit and two operations,
    // against P at 2 and one operation. The rows of the launched order therefore tell which
    // routing was used.
    Ruta("G", "R1");
    Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo) "
             "VALUES ('G', 'R1', 10, 'X', 3, 'Pieza')");
    Ejecutar("INSERT INTO OPERCION (CodigoArticulo, CodigoRuta, NumeroOperacion, TipoOperacion) "
             "VALUES ('G', 'R1', 10, 'Interna'), ('G', 'R1', 20, 'Interna')");
    QStringList buscadas;
    // Replaces the search with a callback that records table, index and filter and returns the key
    // of the row picked. trimmed() removes the blank left by an empty filter, giving "ARTICULO 0".
    w->Busqueda = [&](const QString& tabla, int indice, const QString& filtro) -> QVariant {
        buscadas << QString("%1 %2 %3").arg(tabla).arg(indice).arg(filtro).trimmed();
        if (tabla == "ARTICULO")
            return QVariantList{"A"};
        if (tabla == "CLIENTE")
            return QVariantList{"7"};
        if (tabla == "LPEDIDO")
            return QVariantList{"120", "1"};
        return QVariantList{"G", "R1"};
    };
    DobleClic(w->EditCodigoArticulo);
    DobleClic(w->EditCodigoCliente);
    // A line already typed must survive the search: the picked 120/1 is appended after a comma.
    w->EditNumeroPedido->setText("119/2");
    DobleClic(w->EditNumeroPedido);
    // The click goes to the combo box's inner line edit, the child widget that receives the mouse
    // over the text.
    DobleClic(w->EditCodRuta->lineEdit());
    // The LPEDIDO filter contains article A, set by the first double-click, so the order of the
    // clicks matters.
    EXPECT_EQ(buscadas, QStringList({"ARTICULO 0", "CLIENTE 1", "LPEDIDO 0 Estado = 'Pendiente' AND CodigoArticulo = 'A'",
                                     "RUTA 0"}));
    EXPECT_EQ(w->EditCodigoArticulo->text(), "A");
    EXPECT_EQ(w->EditCodigoCliente->text(), "7");
    EXPECT_EQ(w->EditNumeroPedido->text(), "119/2,120/1");
    EXPECT_EQ(w->EditCodRuta->currentText(), "Generica:G;R1");
    // G's routing launched for A.
    w->EditCodigoCliente->clear();
    // This test inserts no rows for these order lines, so they are cleared before the launch.
    w->EditNumeroPedido->clear();
    w->EditCantidad->setText("2");
    w->LanzamientoSilencioso = true;
    w->pbConforme->click();
    ASSERT_EQ(w->NuevoNumeroOrdenLanzado, 1);
    EXPECT_EQ(Leer("SELECT CodigoArticulo FROM ORDEN WHERE Numero = 1").toString().trimmed(), "A");
    // Two operations, as in G's route, but stored under A, the article being made.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OORDEN WHERE NumeroOrden = 1 AND CodigoComponente = 'A'").toInt(), 2);
    EXPECT_EQ(Leer("SELECT Cantidad FROM CORDEN WHERE NumeroOrden = 1 AND CodigoArticulo = 'A' AND "
                   "CodigoComponente = 'X'")
                  .toDouble(),
              3);
}

TEST_P(VentanaLanzamiento, TheReservedLotsAreProposedFromStockAndEditedInTheList)
{
    // Q becomes a second component with no stock at all, to provoke the warning about missing
    // lots.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'Pieza'), ('Q', 'Sin lotes')");
    Ejecutar("INSERT INTO COMPONEN (CodigoArticulo, CodigoRuta, NumeroSecuencia, CodigoComponente, Cantidad, Tipo) "
             "VALUES ('A', 'R', 20, 'Q', 1, 'Pieza')");
    Parametros({{"ControlNumeroLote", "SI"}});
    // An order of 5 needs 5 x 2 = 10 of P. L1 covers 6 and the remaining 4 come from L2, so both
    // lots are proposed.
    Insertar({.articulo = "P", .cantidad = 6, .lote = "L1"});
    Insertar({.articulo = "P", .cantidad = 10, .lote = "L2"});
    Articulo("A");
    w->EditCantidad->setText("5");
    QString parametros, filas;
    // Plays the list editor: it keeps the parameters and rows it was given and returns edited
    // rows, one per CRLF-ended line with "|" between fields. The middle row has no component.
    almacen->Preguntas.MantenimientoLista = [&](const QString& p, const QString& v) {
        parametros = p;
        filas = v;
        return QString("P|L2\r\n|L8\r\nZ|L9\r\n");
    };
    sink.Clear();
    w->pbNumerosLoteReservados->click();
    // P needs 10 (two lots); Q has none.
    QStringList propuestas = filas.split("\r\n");
    // Sorted because the order of the proposed lots is not what is being tested.
    propuestas.sort();
    EXPECT_EQ(propuestas, QStringList({"P|L1", "P|L2"}));
    EXPECT_TRUE(parametros.contains("Titulo=Números de Lote/Serie a Reservar"));
    EXPECT_TRUE(parametros.contains("DefinicionCampos=CodigoArticulo,ftString,30;NumeroLote,ftString,20;"));
    EXPECT_TRUE(MensajeMostrado("¡El componente Q no tiene lotes suficientes!"));
    // What the editor returns is the list (a row without a component dropped); a list there is
    // edited, not proposed again.
    EXPECT_EQ(w->ListaNumerosLoteReservados, QStringList({"P;L2", "Z;L9"}));
    // The second click starts from the stored list, whose "P;L2" form is turned back into "P|L2"
    // for the editor.
    w->pbNumerosLoteReservados->click();
    EXPECT_EQ(filas, "P|L2\r\nZ|L9");
    w->LanzamientoSilencioso = true;
    w->pbConforme->click();
    ASSERT_EQ(w->NuevoNumeroOrdenLanzado, 1);
    EXPECT_EQ(Leer("SELECT NumerosLoteReservados FROM ORDEN WHERE Numero = 1").toString().remove('\r'), "P;L2\nZ;L9");
}

TEST_P(VentanaLanzamiento, LotsReservedByOtherOrdersGiveAWarningEachAndOneQuestion)
{
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('P', 'Pieza')");
    // Plenty of stock, so the availability question stays out of the way until the movements are
    // deleted further down.
    Insertar({.articulo = "P", .cantidad = 100});
    // Two open orders hold L1 and L2. Nobody holds L3 in the list set below, so three requested
    // lots give two warnings.
    for (const auto& [numero, lote] : {std::pair{20, "P;L1"}, std::pair{21, "P;L2"}}) {
        Orden(numero, "A");
        Ejecutar("UPDATE ORDEN SET Situacion = 'Abierta', NumerosLoteReservados = ? WHERE Numero = ?", {lote, numero});
    }
    Articulo("A");
    w->ComprobacionDisponibilidadComponentes->setChecked(true);
    w->ListaNumerosLoteReservados = {"P;L1", "P;L2", "P;L3"};
    for (const char* respuesta : {"NO", "SI"}) {
        sink.Clear();
        sink.Script({respuesta});
        EXPECT_EQ(w->ValidacionDatosOK(nullptr), QString(respuesta) == "SI") << respuesta;
        EXPECT_TRUE(MensajeMostrado("¡El Artículo/Lote: P/L1 ya está reservado!"));
        EXPECT_TRUE(MensajeMostrado("¡El Artículo/Lote: P/L2 ya está reservado!"));
        // One warning per lot already taken, but a single question for all of them; its answer
        // alone decides the result of the check.
        EXPECT_EQ(Mostrados("A"), 2);
        EXPECT_EQ(Mostrados("C"), 1);
        EXPECT_TRUE(MensajeMostrado("¡Algunos de los lotes indicados ya han sido reservados"));
    }
    // Without the stock the order needs, the question comes first; "NO" stops there.
    Ejecutar("DELETE FROM MOVIMTO");
    sink.Clear();
    sink.Script({"NO"});
    EXPECT_FALSE(w->ValidacionDatosOK(nullptr));
    EXPECT_TRUE(MensajeMostrado("¡No hay suficientes componentes disponibles para fabricar la orden!"));
    // No lot warning appears, which shows that the reserved lots are not looked at once the
    // availability question is refused.
    EXPECT_EQ(Mostrados("A"), 0);
}

TEST_P(VentanaLanzamiento, ASilentLaunchAsksNothingAndStillCopiesTheRoutesDocuments)
{
    // The document hangs from the route under the key "A|R", article and route joined by a bar.
    // The launch must copy it to the new order's number.
    Ejecutar("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) VALUES ('RUTA', 'A|R', 'Plano', 'p.pdf')");
    for (bool silencioso : {true, false}) {
        // The article is entered again on each pass because a launch leaves the window ready for
        // another order.
        Articulo("A");
        w->LanzamientoSilencioso = silencioso;
        sink.Clear();
        w->pbConforme->click();
        ASSERT_GT(w->NuevoNumeroOrdenLanzado, 0);
        // The one question of a normal launch is whether to issue the order document, as the next
        // check confirms; silent mode drops it.
        EXPECT_EQ(Mostrados("C"), silencioso ? 0 : 1) << silencioso;
        EXPECT_EQ(MensajeMostrado("¿Desea emitir el documento de la Orden de Fabricación ahora?"), !silencioso);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM DOCUTRON WHERE NombreTabla = 'ORDEN' AND ClaveTabla = ?",
                       {QString::number(w->NuevoNumeroOrdenLanzado)})
                      .toInt(),
                  1);
    }
}

TEST_P(VentanaLanzamiento, TheDropDownsListTheArticlesRoutesVersionsAndTheOrderTypesInUse)
{
    // R2 belongs to A and RG to G. Neither RG nor VG may appear in the lists, which proves that
    // they are filtered by article.
    Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Version, Situacion) VALUES ('A', 'R2', 'V2', 'En Vigor'), "
             "('G', 'RG', 'VG', 'En Vigor')");
    Ejecutar("UPDATE RUTA SET Version = 'V1' WHERE CodigoArticulo = 'A' AND CodigoRuta = 'R'");
    Orden(30, "A");
    Ejecutar("UPDATE ORDEN SET TipoOrden = 'Urgente' WHERE Numero = 30");
    // Only the text is set and the field is not left, so the lists have to read the article when
    // they are opened.
    w->EditCodigoArticulo->setText("A");
    const auto items = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    w->EditCodRuta->setEditText("R");
    // Opening the popup is what refills the list. It is closed at once since only its items
    // matter.
    w->EditCodRuta->showPopup();
    w->EditCodRuta->hidePopup();
    EXPECT_EQ(items(w->EditCodRuta), QStringList({"R", "R2"}));
    EXPECT_EQ(w->EditCodRuta->currentText(), "R"); // what was typed stays
    w->EditVersionDropDown();
    EXPECT_EQ(items(w->EditVersion), QStringList({"V1", "V2"}));
    // The types come from existing orders, so the single type given to order 30 is the whole list.
    w->EditTipoOrdenDropDown();
    EXPECT_EQ(items(w->EditTipoOrden), QStringList({"Urgente"}));
}

TEST_P(VentanaLanzamiento, ADefaultSeriesShowsItsNextNumber)
{
    Ejecutar("INSERT INTO SERIE (Codigo, Descripcion, NumeroDigitos) VALUES (1, 'Taller', 6), (2, 'Montaje', 6)");
    ParametroProduccion("Series", "SI");
    ParametroProduccion("SerieOFPorDefecto", 2);
    // The window made in SetUp predates the series parameters, so a new one is built to pick them
    // up. It is created before reset() destroys the old one.
    w.reset(qobject_cast<TfPRODORDA*>(TRegistroClases::Instance().CrearVentana("TfPRODORDA", nullptr)));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->EditSerie->isEnabled());
    EXPECT_EQ(w->EditSerie->currentText(), "Montaje");
    const qint64 siguiente = produccion->NuevoNumeroOF(2);
    // A number above 1 cannot be confused with the first number of an empty ORDEN table without
    // series.
    ASSERT_GT(siguiente, 1);
    EXPECT_EQ(w->EditNumeroOrden->text(), QString::number(siguiente));
    // Choosing the other series numbers from its range.
    w->EditSerie->setCurrentIndex(w->EditSerie->findText("Taller"));
    EXPECT_EQ(w->EditNumeroOrden->text(), QString::number(produccion->NuevoNumeroOF(1)));
}

TEST_P(VentanaLanzamiento, TheArticlesAndCustomersLaunchWarningsAreShown)
{
    // The warning text is divided by headings. Of A's two sections, only the one headed for
    // production launches may be shown; the sales one must stay silent.
    Ejecutar("UPDATE ARTICULO SET TextoAviso = ? WHERE Codigo = 'A'",
             {"Aviso de Venta:\r\nNo aplicar\r\nAviso de Lanzamiento de OF:\r\nRevisar el molde"});
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, TextoAviso) VALUES (7, 'Cliente siete', ?)",
             {"Aviso de Lanzamiento de OF:\r\nEmbalaje especial"});
    // The warnings go through the data module's warning viewer.
    TModuloDatos modulo;
    // The global points to a local object. The guard is declared after that object, so it runs
    // first and clears the pointer before the module is destroyed, even if the test leaves early.
    ModuloDatos = &modulo;
    const auto restaurar = qScopeGuard([] { ModuloDatos = nullptr; });
    Articulo("A");
    EXPECT_TRUE(MensajeMostrado("Revisar el molde"));
    EXPECT_FALSE(MensajeMostrado("No aplicar"));
    w->EditCodigoCliente->setText("7");
    w->SalirDe(w->EditCodigoCliente);
    EXPECT_TRUE(MensajeMostrado("Embalaje especial"));
    EXPECT_EQ(w->NombreCliente->text(), "Cliente siete");
    // The final check before a launch shows nothing again.
    sink.Clear();
    // The check with a null sender must pass without repeating the warnings already given on
    // leaving the fields.
    EXPECT_TRUE(w->ValidacionDatosOK(nullptr));
    EXPECT_FALSE(MensajeMostrado("Revisar el molde"));
}

} // namespace

// The cases above are parameterised, so they run only through this instantiation, which supplies
// the database engines.
INSTANTIATE_FOR_ENGINES(VentanaLanzamiento);
