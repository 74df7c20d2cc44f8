// The order-line and order query windows driven as real widgets over both engines: the state
// boxes filtering loaded rows or re-running the statement, colours, totals, sort indexes and
// title clicks, the row-count question, the closing of chosen lines and its access check, and
// the order query's year, forecast orders, currencies and totals.
#include "platform/base/Reloj.h"
#include "sales/orders/PedidosFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/shell/framework/RegistroClases.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDICPED.h"
#include "sales/orders/windows/TfPEDIDPED.h"
#include "stock/ObjetosServidorAlmacen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace
{
// Common ground for the two query windows: the stock objects, the registered order module, a base
// currency with a second one at 0.5, and two customers. The derived fixtures write their orders
// first and then open their window.
class ConsultasPedidos : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LPEDIDOC", "PARAALMA", "FILTRO"})
            Tabla(QString::fromLatin1(t));
        // The registry receives a plain pointer; the fixture keeps ownership of the module.
        // TearDown therefore takes the entry out before the base fixture can destroy the module.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDPedidos")) = pedidos.get();
        // The base currency's abbreviation is static and outlives the test, so the old value is
        // kept here and put back in TearDown.
        m_abreviatura = TModuloDatos::AbreviaturaMonedaBase;
        TModuloDatos::AbreviaturaMonedaBase = QStringLiteral("EUR");
        // Currency 1 is already there and only gets its abbreviation; currency 2 is new.
        Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) "
                 "VALUES (2, 'Dólar', 'USD', 0.5, 2)");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno'), (2, 'Dos')");
    }
    void TearDown() override
    {
        // Adds the messages the windows showed to the output of a test that has already failed. A
        // passing test is not affected.
        if (HasFailure())
            for (const auto& e : sink.Shown())
                ADD_FAILURE() << qPrintable(e.text);
        TRegistroModulos::Instance().Eliminar(QStringLiteral("TMDPedidos"));
        TModuloDatos::AbreviaturaMonedaBase = m_abreviatura;
        PedidosTest::TearDown();
    }
    void Cabecera(int numero, int cliente, const QString& estado, int moneda = 1, double cambio = 1,
                  const QDate& fecha = QDate(2026, 3, 1))
    {
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, Estado) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {numero, QDateTime(fecha, QTime(0, 0)), cliente, moneda, cambio, estado});
    }
    // Takes the customer from the order's header through INSERT ... SELECT, so Cabecera must run
    // first: without a header the statement inserts no row and raises no error. The amount is
    // quantity times price with no taxes, which keeps expected totals easy to add up.
    void Linea(int numero, int linea, const QString& articulo, double cantidad, double precio, const QString& estado)
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Precio, "
                 "Importe, PorcentajeIVA, PorcentajeRgo, Estado) "
                 "SELECT ?, ?, '2026-03-01', CodigoCliente, ?, ?, ?, ?, 0, 0, ? FROM PEDIDO WHERE NumeroRegistro = ?",
                 {numero, linea, articulo, cantidad, precio, cantidad * precio, estado, numero});
    }
    // Reads the rows the window shows after its state filter and ordering, not the rows loaded.
    static QStringList Columna(TVentanaConsultaVentas& w, const QString& campo)
    {
        QStringList v;
        for (int f = 0; f < w.FilasVisibles(); ++f)
            v << w.ValorVisible(f, campo).toString();
        return v;
    }
    // Keys in the order shown, without sorting, so tests compare the ordering too.
    static QStringList Claves(TVentanaConsultaVentas& w)
    {
        QStringList v;
        for (int f = 0; f < w.FilasVisibles(); ++f)
            v << w.ValorVisible(f, "NumeroRegistro").toString() + "/" + w.ValorVisible(f, "Linea").toString();
        return v;
    }
    // The text colour of a row. When the model gives no colour the result is an invalid QColor,
    // which tests use to recognise a plain row.
    static QColor ColorFila(TVentanaConsultaVentas& w, int fila)
    {
        return w.ClientDataSet1->data(w.ClientDataSet1->index(fila, 0), Qt::ForegroundRole).value<QColor>();
    }
    QString m_abreviatura;
};

// Five lines over three orders, covering pending, finished and forecast states. Order 1 belongs to
// customer 2 and orders 2 and 3 to customer 1, so an ordering by customer differs from one by
// number.
class ConsultaLineasPedido : public ConsultasPedidos
{
protected:
    void SetUp() override
    {
        ConsultasPedidos::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Cabecera(1, 2, "Pendiente");
        Linea(1, 1, "B", 4, 10, "Pendiente");
        Linea(1, 2, "A", 3, 10, "Terminado");
        Cabecera(2, 1, "Previsto");
        Linea(2, 1, "A", 5, 2, "Previsto");
        Linea(2, 2, "A", 7, 2, "Previsto");
        Cabecera(3, 1, "Pendiente");
        Linea(3, 1, "C", 6, 1, "Pendiente");
        Envio(1, 1, 1, 1, 1);
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Destino) VALUES (9, 1, 'PC:3/1')");
        RegistrarVentanasPedidos();
        w = std::make_unique<TfPEDIDPED>();
        // Linea writes no delivery date, so both bounds are emptied to have the undated lines
        // listed.
        w->EditDesdeFEntrega->setText("");
        w->EditHastaFEntrega->setText("");
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the module registered for it and the databases still exist.
        w.reset();
        ConsultasPedidos::TearDown();
    }
    std::unique_ptr<TfPEDIDPED> w;
};
} // namespace

TEST_P(ConsultaLineasPedido, RegisteredWithItsDefaults)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfPEDIDPED"));
    EXPECT_EQ(w->Caption(), "Consulta de Detalle de Pedidos de Cliente");
    // Opening the window reads nothing; rows come only with the apply.
    EXPECT_EQ(w->FilasVisibles(), 0);
    EXPECT_TRUE(w->PorCliente->isChecked());
    EXPECT_TRUE(w->Pendientes->isChecked());
    EXPECT_FALSE(w->Previstos->isChecked());
    // Thirty "z" is how the box expresses an open upper bound.
    EXPECT_EQ(w->EditHastaArticulo->text(), QString(30, 'z'));
    EXPECT_EQ(w->DesdeOrden, 0);
    EXPECT_EQ(w->HastaOrden, 999999999);
}

// The state boxes filter the rows loaded: a line written after the apply is not shown by a
// tick, only by the next apply.
TEST_P(ConsultaLineasPedido, StateBoxesFilterInMemoryAndColourRows)
{
    w->pbAplicarClick();
    EXPECT_EQ(Claves(*w), QStringList({"3/1", "1/1"})); // by customer, then date and number
    Ejecutar("UPDATE LPEDIDO SET Estado = 'Terminado' WHERE NumeroRegistro = 3");
    // A real key press, so the box takes the same path as when a user toggles it. No apply
    // follows, yet the finished and forecast lines appear because they were loaded already.
    QTest::keyClick(w->Terminados, Qt::Key_Space);
    QTest::keyClick(w->Previstos, Qt::Key_Space);
    EXPECT_EQ(Claves(*w), QStringList({"2/1", "2/2", "3/1", "1/1", "1/2"}));
    EXPECT_EQ(w->ValorVisible(2, "EstadoExtendido").toString(), "Cursado a Proveedor");
    // Row 0 is a forecast line (green), row 2 is ordered from a supplier (blue) and row 4 is
    // finished (red). Row 3 is simply pending and has no colour of its own.
    EXPECT_EQ(ColorFila(*w, 0), QColor(0, 128, 0));
    EXPECT_EQ(ColorFila(*w, 2), QColor(0, 0, 255));
    EXPECT_EQ(ColorFila(*w, 4), QColor(255, 0, 0));
    EXPECT_FALSE(ColorFila(*w, 3).isValid());
    // No box: a warning, and the rows loaded show nothing.
    for (QCheckBox* c : {w->Previstos, w->Pendientes, w->Terminados, w->Anulados})
        c->setChecked(false);
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos una Situación!"));
    EXPECT_EQ(w->FilasVisibles(), 0);
}

// The manufacturing-order window opens the query by class name and names its order; lines
// without a manufacturing order are listed while the lower bound is 0.
TEST_P(ConsultaLineasPedido, OpenedByClassNameForOneManufacturingOrder)
{
    Ejecutar("UPDATE LPEDIDO SET NumeroOrden = 77 WHERE NumeroRegistro = 3");
    std::unique_ptr<TForm> consulta(TRegistroClases::Instance().CrearVentana("TfPEDIDPED", nullptr));
    ASSERT_TRUE(consulta);
    auto* v = static_cast<TVentanaConsultaVentas*>(consulta.get());
    v->pbAplicarClick();
    EXPECT_EQ(Claves(*v), QStringList({"3/1", "1/1"}));
    // The caller knows the window only by name, so the bounds are set as Qt properties and the
    // apply is invoked by its method name. Renaming them would not break compilation: setProperty
    // on an undeclared name just adds a dynamic property that the query does not read.
    consulta->setProperty("DesdeOrden", 77);
    consulta->setProperty("HastaOrden", 77);
    ASSERT_TRUE(QMetaObject::invokeMethod(consulta.get(), "pbAplicarClick"));
    EXPECT_EQ(Claves(*v), QStringList({"3/1"}));
}

TEST_P(ConsultaLineasPedido, TotalsLeaveOutRepeatedForecastLines)
{
    w->Previstos->setChecked(true);
    w->pbTotales->setChecked(true);
    w->pbAplicarClick();
    // 6 + 4 + 5 (the second forecast line of article A is the same demand again); shipped 1;
    // pending 6 + 3; amount 6 x 1 + 3 x 10.
    EXPECT_EQ(w->TextosTotales(),
              QStringList({FormatoNumerico(1, 15) + " ", FormatoNumerico(1, 1) + " ", FormatoNumerico(1, 9) + " ",
                           FormatoNumerico(3, 36) + " "}));
}

// The radio buttons and the column titles both end up as an index name and a field list. Order
// number and line close each list, so rows with equal values keep a fixed order.
TEST_P(ConsultaLineasPedido, OrderingsAndTitleClicks)
{
    w->Previstos->setChecked(true);
    w->Terminados->setChecked(true);
    w->pbAplicarClick();
    w->PorArticulo->setChecked(true);
    EXPECT_EQ(w->NombreIndice, "PorArticulo");
    EXPECT_EQ(w->CamposIndice, "CodigoArticulo;NumeroRegistro;Linea");
    // Article A has 1/2, 2/1 and 2/2, then B has 1/1 and C has 3/1.
    EXPECT_EQ(Claves(*w), QStringList({"1/2", "2/1", "2/2", "1/1", "3/1"}));
    w->PorOF->setChecked(true);
    EXPECT_EQ(w->CamposIndice, "NumeroOrden;NumeroRegistro;Linea");
    w->PorFechaEntrega->setChecked(true);
    EXPECT_EQ(w->CamposIndice, "FechaEntrega;NumeroRegistro;Linea");
    const int cantidad = 5; // "C.Pedida"
    // The first click on a title sorts downwards, so 7 comes first, and leaves "Ascendente" as the
    // next direction; the second click uses it and puts 3 first. The field list is the same both
    // ways and only the index name tells the direction.
    w->DBGrid1TitleClick(cantidad);
    EXPECT_EQ(w->NombreIndice, "CantidadDescendente");
    EXPECT_EQ(w->CamposIndice, "Cantidad;NumeroRegistro;Linea");
    EXPECT_EQ(Columna(*w, "Cantidad").first(), "7");
    EXPECT_EQ(w->ProximaOrdenacion, "Ascendente");
    w->DBGrid1TitleClick(cantidad);
    EXPECT_EQ(w->NombreIndice, "CantidadAscendente");
    EXPECT_EQ(Columna(*w, "Cantidad").first(), "3");
}

// Fixes the limit on both sides: exactly 1000 rows load without a question, and one more row makes
// the window ask.
TEST_P(ConsultaLineasPedido, ThousandRowsLoadAThousandAndOneAsk)
{
    Ejecutar("DELETE FROM LPEDIDO");
    // Five statements of 200 rows each. The line number is 1 + bloque * 200 + i, so it runs from 1
    // to 1 + 800 + 199 = 1000 without repeats.
    for (int bloque = 0; bloque < 5; ++bloque) {
        QStringList filas;
        for (int i = 0; i < 200; ++i)
            filas << QString("(1, %1, '2026-03-01', 1, 'A', 1, 'Pendiente')").arg(1 + bloque * 200 + i);
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Estado) "
                 "VALUES " + filas.join(','));
    }
    w->pbAplicarClick();
    EXPECT_FALSE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    EXPECT_EQ(w->FilasVisibles(), 1000);
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, Fecha, CodigoCliente, CodigoArticulo, Cantidad, Estado) "
             "VALUES (1, 1001, '2026-03-01', 1, 'A', 1, 'Pendiente')");
    // The answer is queued before the click because the question is asked and answered while the
    // click is being handled.
    sink.Script({"NO"});
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    // Answering no leaves the query closed, and the 1000 rows from the earlier run are gone as
    // well.
    EXPECT_FALSE(w->Modelo->Abierto());
    EXPECT_EQ(w->FilasVisibles(), 0);
}

// Closes two chosen lines and follows the result to their headers. What was shipped decides the
// new state: 3/1 has no shipment and becomes "Anulado", while 1/1 has a shipped total of 1 - 3 =
// -2, which is not zero, and becomes "Terminado".
TEST_P(ConsultaLineasPedido, ClosingChosenLines)
{
    Envio(2, 1, 1, 1, -3); // what was shipped of 1/1 now adds up to -2
    w->Terminados->setChecked(true);
    w->pbAplicarClick();
    EXPECT_FALSE(w->pbCancelar_DarPorTerminadas->isEnabled());
    // Closing lines is only offered while multiple selection is on.
    w->SeleccionMultiple->trigger();
    EXPECT_TRUE(w->pbCancelar_DarPorTerminadas->isEnabled());
    EXPECT_TRUE(w->TerminarLineas->isEnabled());
    // Rows are found by their key, so the selection does not depend on the current ordering.
    const QStringList claves = Claves(*w);
    for (const QString& clave : {QString("3/1"), QString("1/1")})
        w->DBGrid1->selectionModel()->select(w->ClientDataSet1->index(int(claves.indexOf(clave)), 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // A read-only user is refused before anything is asked or written.
    Usuarios({TUsuario("LECTOR", "Normal", {}, {}, {}, TfPEDIDPED::Titulo())});
    const QString usuario = CodigoUsuarioActivo;
    // The active user is a global, so it is put back before the accepted run below, which needs
    // full access.
    CodigoUsuarioActivo = "LECTOR";
    w->TerminarLineasPedidoClick();
    EXPECT_TRUE(MensajeMostrado("¡Vd. no tiene acceso total al programa"));
    EXPECT_EQ(EstadoLinea(3, 1), "Pendiente");
    CodigoUsuarioActivo = usuario;

    sink.Script({"SI"});
    w->TerminarLineasPedidoClick();
    EXPECT_EQ(EstadoLinea(3, 1), "Anulado");
    EXPECT_EQ(EstadoLinea(1, 1), "Terminado");
    // Each header follows its lines: the only line of order 3 is cancelled, and both lines of
    // order 1 are now finished.
    EXPECT_EQ(EstadoCabecera(3), "Anulado");
    EXPECT_EQ(EstadoCabecera(1), "Terminado");
    // The query ran again: the closed lines show under their new states.
    EXPECT_EQ(w->ValorVisible(int(Claves(*w).indexOf("1/1")), "Estado").toString(), "Terminado");
}

// With version control the article column shows "code - version"; without multiple selection
// the grid edits its cells, in the rows in memory only.
TEST_P(ConsultaLineasPedido, VersionShownAndCellsEditedInMemory)
{
    Ejecutar("UPDATE LPEDIDO SET Version = 'V2' WHERE NumeroRegistro = 3");
    const int articulo = 1, cantidad = 5;
    // Reads the text the grid displays, which can differ from the field's value returned by
    // ValorVisible.
    const auto texto = [&](int fila) {
        return w->ClientDataSet1->data(w->ClientDataSet1->index(fila, articulo)).toString();
    };
    w->pbAplicarClick();
    ASSERT_EQ(Claves(*w), QStringList({"3/1", "1/1"}));
    EXPECT_EQ(texto(0), "C");
    // Version control is switched on after the first apply, and the window is applied again before
    // the new text is expected.
    Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlVersion) VALUES (1, 'SI')");
    w->pbAplicarClick();
    EXPECT_EQ(texto(0), "C - V2");
    EXPECT_EQ(texto(1), "B"); // no version
    // The version is added only to the displayed text; the field keeps the plain code.
    EXPECT_EQ(w->ValorVisible(0, "CodigoArticulo").toString(), "C");

    const QModelIndex celda = w->ClientDataSet1->index(0, cantidad);
    // Cells are not editable at the start, although multiple selection has not been used yet.
    // Switching it on keeps them closed, and it is switching it off again that opens them.
    EXPECT_FALSE(w->ClientDataSet1->flags(celda) & Qt::ItemIsEditable);
    w->SeleccionMultiple->trigger();
    EXPECT_FALSE(w->ClientDataSet1->flags(celda) & Qt::ItemIsEditable);
    EXPECT_FALSE(w->ClientDataSet1->setData(celda, 99.0));
    w->SeleccionMultiple->trigger();
    EXPECT_TRUE(w->ClientDataSet1->flags(celda) & Qt::ItemIsEditable);
    EXPECT_TRUE(w->ClientDataSet1->setData(celda, 99.0));
    EXPECT_DOUBLE_EQ(w->ValorVisible(0, "Cantidad").toDouble(), 99);
    // The edit changed the row in memory to 99 while the table still holds 6.
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM LPEDIDO WHERE NumeroRegistro = 3 AND Linea = 1").toDouble(), 6);
}

namespace
{
// Three orders, each in a different currency, with plain totals of 110 (2 x 50 + 10), 100 (4 x 25)
// and 30. At rates 1, 0.5 and 2 they are worth 110, 50 and 60 in the base currency.
class ConsultaPedidosVentana : public ConsultasPedidos
{
protected:
    void SetUp() override
    {
        ConsultasPedidos::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Parametro("ServirPrevistoPorCantidad", "SI");
        Cabecera(1, 1, "Pendiente");
        Linea(1, 1, "A", 2, 50, "Pendiente");
        // A forecast line inside a pending order, which gives order 1 its combined state in the
        // list.
        Linea(1, 2, "A", 1, 10, "Previsto");
        Cabecera(2, 2, "Terminado", 2, 0.5);
        Linea(2, 1, "A", 4, 25, "Terminado");
        Cabecera(3, 2, "Pendiente", 7, 2); // a currency MONEDA does not have
        Linea(3, 1, "A", 1, 30, "Pendiente");
        w = std::make_unique<TfPEDICPED>();
        // The window starts with the current year as its bounds, while the orders are dated 1
        // March 2026. Fixed bounds keep the tests independent of the day they run.
        w->EditDesdeFPedido->setText("01/01/2026");
        w->EditHastaFPedido->setText("31/12/2026");
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        ConsultasPedidos::TearDown();
    }
    std::unique_ptr<TfPEDICPED> w;
};
} // namespace

// Uses a fresh window because the fixture has already overwritten the dates of its own.
TEST_P(ConsultaPedidosVentana, CurrentYearAtCreation)
{
    TfPEDICPED nueva;
    const QString anio = QString::number(Reloj::Hoy().year());
    EXPECT_EQ(nueva.EditDesdeFPedido->text(), "01/01/" + anio);
    EXPECT_EQ(nueva.EditHastaFPedido->text(), "31/12/" + anio);
    EXPECT_EQ(nueva.FilasVisibles(), 0);
}

// Order 1 has a pending header and one forecast line, so it is listed among the pending orders as
// "Pendiente (Previsto)". Order 3 has no forecast line and shows the plain state.
TEST_P(ConsultaPedidosVentana, ForecastOrdersGoWithTheirLeadingState)
{
    w->PorNumeroRegistro->setChecked(true);
    w->pbAplicarClick();
    EXPECT_EQ(Columna(*w, "NumeroRegistro"), QStringList({"1", "3"}));
    EXPECT_EQ(Columna(*w, "EstadoGlobal"), QStringList({"Pendiente (Previsto)", "Pendiente"}));
    // The boxes are part of the statement: a tick loads what the earlier run did not read.
    Ejecutar("UPDATE PEDIDO SET Estado = 'Anulado' WHERE NumeroRegistro = 3");
    // No apply follows: the tick alone runs the statement again. Order 2 comes in as finished, and
    // order 3, cancelled in the table meanwhile, drops out.
    w->Terminados->setChecked(true);
    EXPECT_EQ(Columna(*w, "NumeroRegistro"), QStringList({"1", "2"}));
    EXPECT_EQ(ColorFila(*w, 1), QColor(255, 0, 0));
}

TEST_P(ConsultaPedidosVentana, CurrenciesAndTotals)
{
    w->PorNumeroRegistro->setChecked(true);
    w->Terminados->setChecked(true);
    w->pbTotales->setChecked(true);
    // Amounts are shown in each order's own currency.
    w->ValoracionEnMonedaBase->setChecked(false);
    w->pbAplicarClick();
    // Order 3 refers to currency 7, which has no row, and must still be listed, with an empty
    // abbreviation.
    EXPECT_EQ(Columna(*w, "AbreviaturaMoneda"), QStringList({"EUR", "USD", ""}));
    EXPECT_EQ(Columna(*w, "TotalPedido"), QStringList({"110", "100", "30"}));
    // Three currencies: the totals are the base-currency amounts (110 + 50 + 60), named.
    EXPECT_EQ(w->TextosTotales().last(), FormatoNumerico(3, 220) + " EUR");
    // One currency shown: its own amounts.
    w->EditDesdeRegistro->setText("2");
    w->EditHastaRegistro->setText("2");
    w->pbAplicarClick();
    // Only order 2 is left in the range, so the total can stay in its own currency and carries
    // that abbreviation.
    EXPECT_EQ(w->TextosTotales().last(), FormatoNumerico(3, 100) + " USD");
    // Valued in the base currency.
    w->ValoracionEnMonedaBase->setChecked(true);
    w->pbAplicarClick();
    EXPECT_EQ(Columna(*w, "AbreviaturaMoneda"), QStringList({"EUR"}));
    // 100 at a rate of 0.5 gives 50. The total ends in a space here, without the currency's name.
    EXPECT_EQ(w->TextosTotales().last(), FormatoNumerico(3, 50) + " ");
}

// Only the two derived fixtures are instantiated; their common base declares no tests of its own.
INSTANTIATE_FOR_ENGINES(ConsultaLineasPedido);
INSTANTIATE_FOR_ENGINES(ConsultaPedidosVentana);
