// The purchase-order line and supplier-quote line queries driven as real widgets on both
// engines: defaults and copies between the range edits, the state boxes running the statement
// again, colours, totals with the forecast rule, the row-count question, the receipts of a line
// (of the whole order for a forecast line), orderings and title clicks, the window opened by
// class name and applied as the article window applies it.
#include "platform/base/Reloj.h"
#include "purchasing/ComprasFixture.h"

#include "core/data/module/RegistroModulos.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/Field.h"
#include "purchasing/orders/windows/RegistroCompras.h"
#include "purchasing/orders/windows/TfCCOMDPED.h"
#include "purchasing/orders/windows/TfOPRODOFE.h"
#include "stock/ObjetosServidorAlmacen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace
{
// Shared ground for the two query windows: the extra tables, two suppliers, the purchasing module
// in the registry and the helpers that read the grid. It holds no window; the derived fixtures
// create theirs once their rows are in.
class ConsultasComprasVentanas : public ComprasTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        ComprasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t :
             {"OORDEN", "ENTRADA", "LENTRADA", "OFERTAP", "LOFERTAP", "PARAALMA", "FILTRO"})
            Tabla(QString::fromLatin1(t));
        // The registry gets a plain pointer while compras keeps ownership, so TearDown has to take
        // the entry out before the base fixture goes.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCompras")) = compras.get();
        Proveedor(30, "Treinta");
        Proveedor(40, "Cuarenta");
        // Operation 120/30 makes COMP. Lines whose article is written "OF:120/30" must show that
        // component in CodigoArticulo2.
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente) VALUES (120, "
                 "30, 'COMP')");
        RegistrarCompras();
    }
    void TearDown() override
    {
        // When a test has failed, the messages the windows showed are added to the report, since
        // an unexpected warning often explains the failure. In a passing test they are not
        // reported.
        if (HasFailure())
            for (const auto& e : sink.Shown())
                ADD_FAILURE() << qPrintable(e.text);
        TRegistroModulos::Instance().Eliminar(QStringLiteral("TMDCompras"));
        ComprasTest::TearDown();
    }
    // The amount is quantity times price, as the three discounts are 0; the defaults give 4 x 10 =
    // 40. The date is fixed at 2026-03-01, inside the range the fixture types into the window.
    void Linea(int pedido, int linea, const QString& articulo, const QString& estado,
               int proveedor = 30, double cantidad = 4, double precio = 10)
    {
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Fecha, CodigoProveedor, "
                 "CodigoArticulo, Descripcion, "
                 "Cantidad, Precio, Dto1, Dto2, Dto3, Importe, Estado) "
                 "VALUES (?, ?, '2026-03-01', ?, ?, 'Desc', ?, ?, 0, 0, 0, ?, ?)",
                 {pedido, linea, proveedor, articulo, cantidad, precio, cantidad * precio, estado});
    }
    // Article and lot are the same for every receipt, whatever the order line holds. What ties a
    // receipt to its line is the pair pedido and lineaPedido.
    void Recepcion(int registro, int linea, int pedido, int lineaPedido, double cantidad)
    {
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad, "
                 "NumeroPedido, LineaPedido, "
                 "NumeroLote) VALUES (?, ?, 'A', ?, ?, ?, 'L')",
                 {registro, linea, cantidad, pedido, lineaPedido});
    }
    // Gives "document/line" for the rows in the order the grid shows them, so one comparison
    // checks both which rows were read and how they are sorted. The caller names the document
    // field, which differs between orders and quotes.
    static QStringList Claves(TVentanaConsultaVentas& w, const QString& numero)
    {
        QStringList v;
        for (int f = 0; f < w.FilasVisibles(); ++f)
            v << w.ValorVisible(f, numero).toString() + "/" + w.ValorVisible(f, "Linea").toString();
        return v;
    }
    // Asks the model for the text colour of one cell. Where the model sets none, the result is an
    // invalid QColor, which a test can check with isValid.
    static QColor Color(TVentanaConsultaVentas& w, int fila, int columna = 0)
    {
        return w.ClientDataSet1->data(w.ClientDataSet1->index(fila, columna), Qt::ForegroundRole)
            .value<QColor>();
    }
    // The texts keep their ampersand for the shortcut key, so expected entries have to include it.
    static QStringList Menu(QWidget* grid)
    {
        QStringList t;
        for (QAction* a : grid->actions())
            t << a->text();
        return t;
    }
};

// Order 1, of supplier 30, mixes a pending line with a forecast one; order 2, of supplier 40, has
// a forecast, a finished and a cancelled line. Together they cover the four state boxes.
class ConsultaLineasPedidoC : public ConsultasComprasVentanas
{
protected:
    void SetUp() override
    {
        ConsultasComprasVentanas::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        PedidoC(1);
        Linea(1, 1, "B", "Pendiente");
        Linea(1, 2, "A", "Previsto");
        PedidoC(2, {}, 40);
        Linea(2, 1, "OF:120/30", "Previsto", 40, 2, 5);
        Linea(2, 2, "C", "Terminado", 40);
        Linea(2, 3, "D", "Anulado", 40);
        Recepcion(8, 1, 1, 1, 1);
        Recepcion(8, 2, 1, 2, 0.5);
        Recepcion(9, 1, 1, 1, 2);
        w = std::make_unique<TfCCOMDPED>();
        // The window starts with the current year's dates, so the range is set to 2026 to find the
        // rows whatever day the tests run.
        w->EditDesdeFecha->setText("01/01/2026");
        w->EditHastaFecha->setText("31/12/2026");
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the module and the connection it works with are still
        // there.
        w.reset();
        ConsultasComprasVentanas::TearDown();
    }
    std::unique_ptr<TfCCOMDPED> w;
};
} // namespace

TEST_P(ConsultaLineasPedidoC, RegisteredWithItsDefaults)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCCOMDPED"));
    // A second window, because the one in the fixture already has its dates changed.
    TfCCOMDPED nueva;
    const QString anio = QString::number(Reloj::Hoy().year());
    EXPECT_EQ(nueva.Caption(), "Consulta de Detalle de Pedidos a Proveedor");
    EXPECT_EQ(nueva.EditDesdeFecha->text(), "01/01/" + anio);
    EXPECT_EQ(nueva.EditHastaFecha->text(), "31/12/" + anio);
    EXPECT_EQ(nueva.EditHastaFEntrega->text(), "31/12/9940");
    EXPECT_EQ(nueva.EditHastaArticulo->text(), QString(30, 'z'));
    EXPECT_TRUE(nueva.PorProveedor->isChecked());
    EXPECT_TRUE(nueva.Pendientes->isChecked());
    EXPECT_TRUE(nueva.Previstos->isChecked());
    EXPECT_FALSE(nueva.Terminados->isChecked());
    // Creating the window runs no query; the grid fills on "Aplicar".
    EXPECT_EQ(nueva.FilasVisibles(), 0);
    const QStringList menu = Menu(nueva.DBGrid1);
    EXPECT_TRUE(menu.contains("&Ver Detalle de Cantidad Recibida"));
    EXPECT_FALSE(menu.contains("Cancelar Filtros"));
}

// Leaving "Desde Proveedor" copies it into "Hasta", except 0.
TEST_P(ConsultaLineasPedidoC, SupplierCopiedButNotZero)
{
    w->EditDesdeProveedor->setFocus();
    w->EditDesdeProveedor->setText("1234");
    // Setting the text from code does not make Qt emit editingFinished, so leaving the field is
    // imitated by hand.
    emit w->EditDesdeProveedor->editingFinished();
    EXPECT_EQ(w->EditHastaProveedor->text(), "1234");
    // A value unlike both 1234 and 0, so that either a copy of 0 or a leftover would be noticed.
    w->EditHastaProveedor->setText("999");
    w->EditDesdeProveedor->setText("0");
    emit w->EditDesdeProveedor->editingFinished();
    EXPECT_EQ(w->EditHastaProveedor->text(), "999");
}

// The boxes are part of the statement: a tick reads what the earlier run did not.
TEST_P(ConsultaLineasPedidoC, StateBoxesRunTheStatementAndColourRows)
{
    w->pbAplicarClick();
    EXPECT_EQ(Claves(*w, "NumeroPedido"), QStringList({"1/1", "1/2", "2/1"}));
    EXPECT_EQ(w->ValorVisible(2, "CodigoArticulo2").toString(), "COMP");
    EXPECT_EQ(w->ValorVisible(2, "NombreProveedor").toString(), "Cuarenta");
    EXPECT_DOUBLE_EQ(w->ValorVisible(0, "CantidadRecibida").toDouble(), 3);
    EXPECT_DOUBLE_EQ(w->ValorVisible(0, "CantidadPendiente").toDouble(), 1);
    // Changed behind the window's back. Had the boxes filtered the rows already loaded, 1/1 would
    // still count as pending and show no red.
    Ejecutar("UPDATE LPEDIDOC SET Estado = 'Terminado' WHERE NumeroPedido = 1 AND Linea = 1");
    w->Terminados->setChecked(true);
    w->Anulados->setChecked(true);
    EXPECT_EQ(Claves(*w, "NumeroPedido"), QStringList({"1/1", "1/2", "2/1", "2/2", "2/3"}));
    EXPECT_EQ(Color(*w, 0), QColor(255, 0, 0));     // Terminado
    EXPECT_EQ(Color(*w, 1), QColor(0, 128, 0));     // Previsto
    EXPECT_EQ(Color(*w, 4), QColor(128, 128, 128)); // Anulado
    const int articulo = 1;
    // The article cell has its own colour, which wins over the green of the forecast row; column 0
    // of the same row stays green.
    EXPECT_EQ(Color(*w, 2, articulo), QColor(0, 0, 255)); // the operation's component
    EXPECT_EQ(Color(*w, 2, 0), QColor(0, 128, 0));
    // No box: a warning and no query (the last run, of "Anulado" alone, stays).
    sink.Clear();
    // The order matters: each untick runs the query again, and "Anulado" is the last box left, so
    // 2/3 is what remains when the final untick is refused.
    for (QCheckBox* c : {w->Previstos, w->Pendientes, w->Terminados, w->Anulados})
        c->setChecked(false);
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos una Situación!"));
    EXPECT_EQ(Claves(*w, "NumeroPedido"), QStringList({"2/3"}));
}

// A forecast line counts while its whole order is a forecast: order 1 also has a pending line,
// order 2 has only its forecast line.
TEST_P(ConsultaLineasPedidoC, TotalsWithTheForecastRule)
{
    // Removes the finished and cancelled lines, leaving order 2 with its forecast line and nothing
    // else.
    Ejecutar("DELETE FROM LPEDIDOC WHERE NumeroPedido = 2 AND Linea > 1");
    w->pbAplicarClick();
    // The query has run, but the four totals stay at zero until the button is pressed. In these
    // expectations the second argument is the figure; the first is 1 for quantities and 3 for
    // amounts.
    EXPECT_EQ(w->TextosTotales(),
              QStringList({FormatoNumerico(1, 0) + " ", FormatoNumerico(1, 0) + " ",
                           FormatoNumerico(1, 0) + " ", FormatoNumerico(3, 0) + " "}));
    w->pbTotales->click();
    // Ordered 4 + 2; received 3 + 0; pending 1 + 2; amount 1 x 10 + 2 x 5.
    EXPECT_EQ(w->TextosTotales(),
              QStringList({FormatoNumerico(1, 6) + " ", FormatoNumerico(1, 3) + " ",
                           FormatoNumerico(1, 3) + " ", FormatoNumerico(3, 20) + " "}));
}

TEST_P(ConsultaLineasPedidoC, ThousandRowsLoadAThousandAndOneAsk)
{
    // Emptied so that the number of rows read is exactly the number inserted below.
    Ejecutar("DELETE FROM LPEDIDOC");
    // Five statements of 200 rows; 1 + bloque * 200 + i numbers the lines from 1 to 1000 without
    // gaps or repeats.
    for (int bloque = 0; bloque < 5; ++bloque) {
        QStringList filas;
        for (int i = 0; i < 200; ++i)
            filas << QString("(5, %1, '2026-03-01', 30, 'A', 1, 'Pendiente')")
                         .arg(1 + bloque * 200 + i);
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Fecha, CodigoProveedor, "
                 "CodigoArticulo, Cantidad, Estado) "
                 "VALUES " +
                 filas.join(','));
    }
    w->pbAplicarClick();
    // Exactly 1000 rows load without a question; the limit is passed with the next one.
    EXPECT_FALSE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    EXPECT_EQ(w->FilasVisibles(), 1000);
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Fecha, CodigoProveedor, CodigoArticulo, "
             "Cantidad, Estado) "
             "VALUES (5, 1001, '2026-03-01', 30, 'A', 1, 'Pendiente')");
    // The answer is queued beforehand because the question comes up inside the call to
    // pbAplicarClick.
    sink.Script({"NO"});
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El número de registros es demasiado grande!"));
    // Answering "NO" leaves the grid empty; the 1000 rows of the previous run do not stay on view.
    EXPECT_EQ(w->FilasVisibles(), 0);
}

// The receipts of a forecast line are those of its whole order.
TEST_P(ConsultaLineasPedidoC, ReceiptsOfALineOrOfAForecastOrder)
{
    QStringList vistos;
    // The hook is static, shared by the query windows, so its earlier value is kept and put back
    // after the two calls.
    const auto anterior = TVentanaConsultaVentas::MostrarVisor;
    // Takes the place of showing the viewer: it notes the caption and walks the receipts as
    // "register/line", so the test needs nobody to close a dialog.
    TVentanaConsultaVentas::MostrarVisor = [&vistos](TfGENEVDET* v) {
        QStringList filas;
        TDataSet* d = v->Datos();
        for (d->First(); !d->Eof(); d->Next())
            filas << d->FieldByName("NumeroRegistro")->AsString() + "/" +
                         d->FieldByName("Linea")->AsString();
        vistos << v->Caption() + "|" + filas.join(';');
    };
    w->pbAplicarClick();
    ASSERT_EQ(Claves(*w, "NumeroPedido"), QStringList({"1/1", "1/2", "2/1"}));
    // The current row of the grid decides which line the viewer is for; row 0 is 1/1 and row 1 is
    // 1/2, as the assertion above has established.
    w->DBGrid1->setCurrentIndex(w->ClientDataSet1->index(0, 0));
    w->VerDetalledeAlbaranClick();
    w->DBGrid1->setCurrentIndex(w->ClientDataSet1->index(1, 0));
    w->VerDetalledeAlbaranClick();
    TVentanaConsultaVentas::MostrarVisor = anterior;
    EXPECT_EQ(vistos, QStringList({"Detalle de Entradas del Pedido/Línea: 1/1|8/1;9/1",
                                   "Detalle de Entradas del Pedido/Línea: 1/2|8/1;8/2;9/1"}));
}

TEST_P(ConsultaLineasPedidoC, OrderingsAndTitleClicks)
{
    w->Terminados->setChecked(true);
    w->PorArticulo->setChecked(true);
    EXPECT_EQ(w->NombreIndice, "PorArticulo");
    // Order number and line close the list of fields, so rows with the same article and delivery
    // date still have a fixed order.
    EXPECT_EQ(w->CamposIndice, "CodigoArticulo;FechaEntrega;NumeroPedido;Linea");
    // Sorted by the written article: A, B, C and then OF:120/30.
    EXPECT_EQ(Claves(*w, "NumeroPedido"), QStringList({"1/2", "1/1", "2/2", "2/1"}));
    w->PorDestino->setChecked(true);
    EXPECT_EQ(w->CamposIndice, "Destino;FechaEntrega;NumeroPedido;Linea");
    // Choosing an ordering sets the next title click to descending; a second click on the same
    // title turns it round.
    EXPECT_EQ(w->ProximaOrdenacion, "Descendente");
    const int cantidad = 5; // "C.Pedida"
    w->DBGrid1TitleClick(cantidad);
    EXPECT_EQ(w->NombreIndice, "CantidadDescendente");
    EXPECT_EQ(w->CamposIndice, "Cantidad;NumeroPedido;Linea");
    EXPECT_EQ(w->ValorVisible(0, "Cantidad").toDouble(), 4);
    w->DBGrid1TitleClick(cantidad);
    EXPECT_EQ(w->NombreIndice, "CantidadAscendente");
    EXPECT_EQ(w->ValorVisible(0, "Cantidad").toDouble(), 2);
}

// The article window opens the query by class name, names its article and the last year, and
// applies.
TEST_P(ConsultaLineasPedidoC, OpenedByClassNameForOneArticle)
{
    // Created without a parent, so the unique_ptr is its owner.
    std::unique_ptr<TForm> consulta(
        TRegistroClases::Instance().CrearVentana("TfCCOMDPED", nullptr));
    ASSERT_TRUE(consulta);
    auto* v = static_cast<TfCCOMDPED*>(consulta.get());
    v->EditDesdeArticulo->setText("comp");
    v->EditHastaArticulo->setText("comp");
    v->EditDesdeFecha->setText(QDate(2026, 3, 1).addDays(-365).toString("dd/MM/yyyy"));
    // The lines are dated on this very day, so the upper end of the range has to be inclusive.
    v->EditHastaFecha->setText("01/03/2026");
    // Called by name through Qt's meta-object system, which works on a plain TForm. It returns
    // false if the method cannot be invoked that way, hence the assertion.
    ASSERT_TRUE(QMetaObject::invokeMethod(consulta.get(), "pbAplicarClick"));
    EXPECT_EQ(Claves(*v, "NumeroPedido"), QStringList({"2/1"}));
}

namespace
{
// Quote 1 has an offered and an accepted line, quote 2 a denied one, so every state box has one
// row of its own.
class ConsultaLineasOfertaP : public ConsultasComprasVentanas
{
protected:
    void SetUp() override
    {
        ConsultasComprasVentanas::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Ejecutar("INSERT INTO OFERTAP (NumeroOferta, Fecha, CodigoProveedor, CodigoMoneda, Cambio, "
                 "NuestraReferencia) "
                 "VALUES (1, '2026-03-01', 30, 1, 1, 'R1'), (2, '2026-03-02', 40, 1, 2, 'R2')");
        Ejecutar(
            "INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoArticulo, Descripcion, Cantidad, "
            "Precio, Importe, "
            "Estado, FechaOferta) VALUES (1, 1, 'A', 'Uno', 10, 2, 20, 'Ofertada', '2026-03-01'),"
            " (1, 2, 'OF:120/30', 'Op', 5, 4, 20, 'Aceptada', '2026-03-01'),"
            " (2, 1, 'B', 'Dos', 3, 10, 30, 'Denegada', '2026-03-02')");
        Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, CodigoArticulo, Cantidad, "
                 "NumeroOferta, LineaOferta) "
                 "VALUES (7, 1, 'A', 4, 1, 1), (7, 2, 'A', 1, 2, 1)");
        w = std::make_unique<TfOPRODOFE>();
        w->EditDesdeFOferta->setText("01/01/2026");
        w->EditHastaFOferta->setText("31/12/2026");
        // The quote lines are inserted without a validity date, so the default upper limit is
        // cleared.
        w->EditHastaFValidez->clear();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        ConsultasComprasVentanas::TearDown();
    }
    std::unique_ptr<TfOPRODOFE> w;
};
} // namespace

TEST_P(ConsultaLineasOfertaP, DefaultsStatesColoursAndTotals)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfOPRODOFE"));
    const QString anio = QString::number(Reloj::Hoy().year());
    TfOPRODOFE nueva;
    // Day and month have no leading zero here, unlike the order window's "01/01/".
    EXPECT_EQ(nueva.EditDesdeFOferta->text(), "1/1/" + anio);
    EXPECT_EQ(nueva.EditHastaFValidez->text(), "31/12/" + anio);
    EXPECT_EQ(nueva.EditHastaNuestraReferencia->text(), QString(20, 'z'));
    EXPECT_TRUE(nueva.Ofertadas->isChecked());
    EXPECT_FALSE(nueva.Aceptadas->isChecked());
    EXPECT_TRUE(Menu(nueva.DBGrid1).contains("&Cancelar Filtros"));

    // Pressed before the first query, so the totals have to follow the later runs that the state
    // boxes start.
    w->pbTotales->setChecked(true);
    w->pbAplicarClick();
    EXPECT_EQ(Claves(*w, "NumeroOferta"), QStringList({"1/1"}));
    w->Aceptadas->setChecked(true);
    w->Denegadas->setChecked(true);
    EXPECT_EQ(Claves(*w, "NumeroOferta"), QStringList({"1/1", "1/2", "2/1"}));
    EXPECT_EQ(w->ValorVisible(1, "CodigoArticulo2").toString(), "COMP");
    EXPECT_EQ(Color(*w, 1), QColor(255, 0, 0));
    // Column 5 shows the article, blue for an operation's component, over the red of the accepted
    // row.
    EXPECT_EQ(Color(*w, 1, 5), QColor(0, 0, 255));
    EXPECT_EQ(Color(*w, 2), QColor(128, 128, 128));
    // An offered line has no colour of its own.
    EXPECT_FALSE(Color(*w, 0).isValid());
    // Offered 18 and 70; accepted 4 + 1, at 2 x 1 and 10 x 2 (the second quote's rate).
    EXPECT_EQ(w->TextosTotales(),
              QStringList({FormatoNumerico(1, 18) + " ", FormatoNumerico(3, 70) + " ",
                           FormatoNumerico(1, 5) + " ", FormatoNumerico(3, 28) + " "}));
    // Without this, a message from the earlier steps could satisfy the check below.
    sink.Clear();
    for (QCheckBox* c : {w->Ofertadas, w->Aceptadas, w->Denegadas})
        c->setChecked(false);
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos un Estado!"));
}

// The first title click after a query sorts down, the next up.
TEST_P(ConsultaLineasOfertaP, FirstTitleClickSortsDown)
{
    w->Aceptadas->setChecked(true);
    w->Denegadas->setChecked(true);
    w->PorFechaOferta->setChecked(true);
    EXPECT_EQ(w->CamposIndice, "FechaOferta;NumeroOferta;Linea");
    const int cantidad = 7; // "C. Ofertada"
    w->DBGrid1TitleClick(cantidad);
    EXPECT_EQ(w->NombreIndice, "CantidadDescendente");
    EXPECT_EQ(w->CamposIndice, "Cantidad;NumeroOferta;Linea");
    // Quantities 10, 5 and 3 going down give the same sequence as the date ordering, so it is the
    // second click, with the rows reversed, that shows the sort really follows the quantity.
    EXPECT_EQ(Claves(*w, "NumeroOferta"), QStringList({"1/1", "1/2", "2/1"}));
    w->DBGrid1TitleClick(cantidad);
    EXPECT_EQ(Claves(*w, "NumeroOferta"), QStringList({"2/1", "1/2", "1/1"}));
}

// The TEST_P cases run only through these lines. The common base fixture has no tests of its own
// and needs none.
INSTANTIATE_FOR_ENGINES(ConsultaLineasPedidoC);
INSTANTIATE_FOR_ENGINES(ConsultaLineasOfertaP);
