// The order-line selection dialog driven as a real widget over both engines: the article and
// quantity spread by delivery date (with and without an accepted excess), the customer mode
// with its marks, quantities and states, the work-order and single-order filters, cancel.
#include "PedidosFixture.h"

#include "sales/deliverynotes/MarcasSeleccion.h"
#include "sales/deliverynotes/TfFACTIPED.h"
#include "platform/ui/DialogoMensajes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

class DialogoPedidos : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Three pending lines of A in delivery-date order over three orders, and one of B.
        Pedido(10);
        Pedido(11);
        Pedido(12);
        LineaPedido(11, 1, "A", 10, "2026-04-01");
        LineaPedido(10, 1, "A", 10, "2026-04-02");
        LineaPedido(12, 1, "A", 10, "2026-04-03");
        LineaPedido(12, 2, "B", 4, "2026-04-03");
        LineaPedido(12, 3, "B", 6, "2026-04-04");
        d = std::make_unique<TfFACTIPED>(marco->Database, *almacen, *facturacion);
        d->Buscar = [this](const QString& tabla, const QString& filtro) {
            busquedas << tabla + "|" + filtro;
            return elegido.value(tabla);
        };
        d->PedirTexto = [this](const QString&, const QString&) {
            return respuestas.isEmpty() ? QVariant() : QVariant(respuestas.takeFirst());
        };
        d->ClienteSeleccionPedidos = 1;
        // An MDI area left by an earlier test's main window is gone: the progress opens alone.
        TProgreso::Instance().SetAreaMDI(nullptr);
    }
    void TearDown() override
    {
        // The window system's activation events for the dialog are handled while it exists,
        // not by the next test's progress window after it is gone.
        if (d)
            d->hide();
        QApplication::processEvents();
        d.reset();
        QApplication::processEvents();
        PedidosTest::TearDown();
    }
    QList<double> Cantidades() const
    {
        QList<double> c;
        for (const auto& l : d->Seleccion.Lineas)
            c << l.Cantidad;
        return c;
    }
    std::unique_ptr<TfFACTIPED> d;
    QHash<QString, QVariant> elegido;
    QStringList busquedas, respuestas;
};

TEST_P(DialogoPedidos, ArticuloCantidadRepartePorFechaDeEntrega)
{
    struct Caso
    {
        QString cantidad, confirmacion;
        QList<double> esperadas;
    };
    const QList<Caso> casos = {{"25", "", {10, 10, 5}}, {"35", "SI", {10, 10, 15}}, {"35", "NO", {}}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.cantidad.toStdString() + caso.confirmacion.toStdString());
        elegido["ARTICULO"] = "A";
        respuestas = {caso.cantidad, "3"};
        sink.Script({caso.confirmacion});
        d->ModalidadSeleccionPedidos = "Articulo-Cantidad";
        d->Preparar();
        EXPECT_TRUE(d->pbConmutar->isChecked());
        EXPECT_TRUE(d->pbImportar_PorArticuloCantidad->isEnabled());
        EXPECT_EQ(busquedas.last(), "ARTICULO|Codigo IN (SELECT DISTINCT(CodigoArticulo) FROM LPEDIDO WHERE "
                                    "CodigoCliente = 1 AND Estado = 'Pendiente')");
        if (caso.esperadas.isEmpty()) {
            EXPECT_TRUE(d->Seleccion.Lineas.isEmpty());
            continue;
        }
        EXPECT_EQ(Cantidades(), caso.esperadas);

        const auto& l = d->Seleccion.Lineas;
        // By delivery date: order 11, then 10, then 12; packages on the first row only.
        EXPECT_EQ(l[0].NumeroRegistro, 11);
        EXPECT_EQ(l[1].NumeroRegistro, 10);
        EXPECT_EQ(l[2].NumeroRegistro, 12);
        EXPECT_EQ(l[0].NumeroBultos, 3);
        EXPECT_EQ(l[1].NumeroBultos, 0);
        EXPECT_EQ(l[2].NumeroBultos, 0);
        EXPECT_EQ(l[2].Estado, caso.cantidad == "25" ? "Pendiente" : "Terminado");
        EXPECT_EQ(d->Seleccion.PedidosVisibles().size(), 3);
        d->Terminar(true);
        EXPECT_EQ(d->Seleccion.Elegidas().size(), 3);
        EXPECT_EQ(d->ModalidadSeleccionPedidos, "Articulo-Cantidad");
    }
}

TEST_P(DialogoPedidos, ModoClienteMarcasCantidadesYEstados)
{
    d->ModalidadSeleccionPedidos = "Cliente";
    d->Preparar();
    // Showing loads nothing; leaving the customer code loads its pending orders.
    EXPECT_EQ(d->DBGrid1->rowCount(), 0);
    d->EditCodigoCliente->setText("1");
    ASSERT_TRUE(d->SalirCliente());
    ASSERT_EQ(d->DBGrid1->rowCount(), 3);
    d->DBGrid1->setCurrentCell(2, 1);
    EXPECT_EQ(d->DBGrid2->rowCount(), 3);
    // Marking order 12 marks its lines as served whole.
    d->DBGrid1DblClick(2);
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(d->Seleccion.Lineas[d->IndiceFila(f)].Estado, "Terminado");
    // A quantity under the pending one leaves the line pending; a state outside the list is refused.
    EXPECT_TRUE(d->EditarCelda(1, "Cantidad", "2,5"));
    EXPECT_EQ(d->Seleccion.Lineas[d->IndiceFila(1)].Estado, "Pendiente");
    EXPECT_TRUE(d->EditarCelda(1, "Cantidad", "4"));
    EXPECT_EQ(d->Seleccion.Lineas[d->IndiceFila(1)].Estado, "Terminado");
    EXPECT_FALSE(d->EditarCelda(1, "Estado", "Servido"));
    EXPECT_TRUE(Mostrado("¡ El valor \"Servido\" de la columna \"Estado\" no es correcto !"));
    // Unmarking one line of it.
    d->DBGrid2DblClick(2);
    EXPECT_EQ(d->Seleccion.Lineas[d->IndiceFila(2)].VSeleccionado, "NO");
    d->Terminar(true);
    ASSERT_EQ(d->Seleccion.Lineas.size(), 2);
    EXPECT_EQ(d->Seleccion.Lineas[0].Linea, 1);
    EXPECT_EQ(d->Seleccion.Lineas[1].Linea, 2);
    EXPECT_TRUE(d->EsPedidoParcial);
}

TEST_P(DialogoPedidos, PedidosConLineasPrevistasEnVerdeYServidosAparte)
{
    // Order 12 keeps one forecast line; the others have none.
    Ejecutar("UPDATE LPEDIDO SET Estado = 'Previsto' WHERE NumeroRegistro = 12 AND Linea = 3");
    const auto verde = [](const QTableWidgetItem* celda) {
        const QColor c = celda->foreground().color();
        return c.green() > c.red() && c.green() > c.blue();
    };
    for (const QString parametro : {"SI", "NO"}) {
        SCOPED_TRACE(parametro.toStdString());
        Parametro("ServirPrevistoPorCantidad", parametro);
        d->ModalidadSeleccionPedidos = "Cliente";
        d->Preparar();
        d->EditCodigoCliente->setText("1");
        ASSERT_TRUE(d->SalirCliente());
        EXPECT_EQ(TProgreso::Instance().Ventana(), nullptr); // the progress closed after loading
        ASSERT_EQ(d->DBGrid1->rowCount(), 3);
        EXPECT_EQ(d->DBGrid1->item(2, 1)->text(), "12");
        EXPECT_EQ(d->DBGrid1->item(2, 5)->text(), parametro == "SI" ? "Pendiente (Previsto)" : "Pendiente");
        EXPECT_EQ(verde(d->DBGrid1->item(2, 1)), parametro == "SI");
        EXPECT_FALSE(verde(d->DBGrid1->item(0, 1)));
        // The marks show in both grids.
        d->DBGrid1->setCurrentCell(2, 1);
        d->DBGrid1DblClick(2);
        EXPECT_TRUE(CeldaMarcada(d->DBGrid1->item(2, 0)));
        EXPECT_FALSE(CeldaMarcada(d->DBGrid1->item(0, 0)));
        EXPECT_TRUE(CeldaMarcada(d->DBGrid2->item(0, 0)));
        d->DBGrid2DblClick(0);
        EXPECT_FALSE(CeldaMarcada(d->DBGrid2->item(0, 0)));

        // By article and quantity, only orders with forecast lines are served under the parameter.
        elegido["ARTICULO"] = "A";
        respuestas = {"25", "1"};
        d->ModalidadSeleccionPedidos = "Articulo-Cantidad";
        d->Preparar();
        EXPECT_EQ(Cantidades(), parametro == "SI" ? QList<double>({10}) : QList<double>({10, 10, 5}));
        if (parametro == "SI") {
            EXPECT_EQ(d->Seleccion.Lineas[0].NumeroRegistro, 12);
        }
        EXPECT_EQ(TProgreso::Instance().Ventana(), nullptr);
    }
}

TEST_P(DialogoPedidos, FiltrosDeOrdenDeTrabajoYDeUnPedido)
{
    Tabla("ORDENF");
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, CodigoCliente, NumeroPedido) VALUES (7, 1, '12/1, 12/3')");
    d->Preparar();
    elegido["ORDENF"] = 7;
    d->pbSeleccionar_PedidosOTClick();
    ASSERT_EQ(d->Seleccion.PedidosVisibles().size(), 1);
    EXPECT_EQ(d->Seleccion.PedidosVisibles()[0].value("NumeroRegistro").toInt(), 12);
    const QList<int> lineas = d->Seleccion.LineasVisibles(12);
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_EQ(d->Seleccion.Lineas[lineas[0]].Linea, 1);
    EXPECT_EQ(d->Seleccion.Lineas[lineas[1]].Linea, 3);
    EXPECT_EQ(d->Seleccion.Lineas[lineas[1]].Origen, "OT:7");

    elegido["PEDIDO"] = 10;
    d->pbSeleccionar2_UnPedidoClick();
    ASSERT_EQ(d->Seleccion.PedidosVisibles().size(), 1);
    EXPECT_EQ(d->Seleccion.PedidosVisibles()[0].value("NumeroRegistro").toInt(), 10);
    EXPECT_EQ(busquedas.last(), "PEDIDO|Estado='Pendiente'");

    Pedido(13, 1, {}, 0, 0, 0, "Terminado");
    elegido["PEDIDO"] = 13;
    d->pbSeleccionar2_UnPedidoClick();
    EXPECT_TRUE(Mostrado("Este pedido ya está servido"));
}

TEST_P(DialogoPedidos, CancelarNoDejaLineas)
{
    d->Preparar();
    d->show();
    d->EditCodigoCliente->setText("1");
    d->SalirCliente();
    d->DBGrid1DblClick(0);
    // The modal dialog is closed by its own button, with a deadline.
    QTimer::singleShot(0, d.get(), [this] { d->pbCancelar->click(); });
    QTimer::singleShot(5000, d.get(), [this] { d->reject(); });
    d->exec();
    EXPECT_TRUE(d->Seleccion.Lineas.isEmpty());
}

// The dates read as the data grids show them: an order line with no delivery date (the empty
// date a new order's line is stored with) shows it blank, the order's date as "dd/mm/yyyy".
TEST_P(DialogoPedidos, FechaDeEntregaVaciaEnBlanco)
{
    Pedido(13);
    LineaPedido(13, 1, "A", 3, "1899-12-30");
    LineaPedido(13, 2, "B", 2, "2026-04-05");
    d->ModalidadSeleccionPedidos = "Cliente";
    d->Preparar();
    d->EditCodigoCliente->setText("1");
    ASSERT_TRUE(d->SalirCliente());
    ASSERT_EQ(d->DBGrid1->rowCount(), 4);
    d->DBGrid1->setCurrentCell(3, 1);
    ASSERT_EQ(d->DBGrid1->item(3, 1)->text(), "13");
    EXPECT_EQ(d->DBGrid1->item(3, 2)->text(), "01/03/2026");
    int entrega = -1;
    for (int c = 0; c < d->DBGrid2->columnCount(); ++c)
        if (d->DBGrid2->horizontalHeaderItem(c)->text() == "F.Entrega")
            entrega = c;
    ASSERT_GE(entrega, 0);
    ASSERT_EQ(d->DBGrid2->rowCount(), 2);
    EXPECT_EQ(d->DBGrid2->item(0, entrega)->text(), "");
    EXPECT_EQ(d->DBGrid2->item(1, entrega)->text(), "05/04/2026");
}

INSTANTIATE_FOR_ENGINES(DialogoPedidos);
