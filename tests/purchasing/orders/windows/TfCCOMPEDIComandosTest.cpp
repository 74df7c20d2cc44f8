// The customer-order pick window and the purchase-order window's import, copy and sending
// buttons driven as real widgets: the pick marks one order at a time and hands over the marked
// lines wherever the cursor stands (none after a cancel); the customer-order import fills the
// order from the pick; the Zove Net, DuZU and Word buttons ask and act as they should.
#include "purchasing/PedidosCFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/Form.h"
#include "purchasing/orders/windows/RegistroCompras.h"
#include "purchasing/orders/windows/TfCCOMIPEC.h"
#include "purchasing/orders/windows/TfCCOMPEDI.h"
#include "sales/engine/TMDFacturacion.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace
{
// The DuZU window as the purchase-order window reaches it: by class name, with the import
// button it hides and the creation of a DuZU from a document.
class DuZUFalso : public TForm
{
    Q_OBJECT
public:
    explicit DuZUFalso(QWidget* Owner = nullptr)
        : TForm(Owner)
    {
        // The button carries the object name under which it is looked up later, so the DuZU test
        // can tell that the window opening this form has hidden it.
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("pbImportar_DocumentoAux"));
        ++Creadas;
    }
    // Q_INVOKABLE lets the method be called by name through the meta-object, without this type
    // being known. Each call is kept as number, space, mode: order 3 gives "3 NuevoDuZU,Compras".
    Q_INVOKABLE void AgregarDocumentoAux(int Numero, const QString& Modo)
    {
        Agregados << QString::number(Numero) + " " + Modo;
    }
    // Static, because the form is created through the class registry and the test holds no pointer
    // to it when it counts.
    static inline int Creadas = 0;
    static inline QStringList Agregados;
};

// The supplier-quote pick as the purchase-order window reaches it by class name: the supplier
// it opens with, its modal entry and the chosen lines (quote, line, quantity, state).
class OfertasFalso : public TForm
{
    Q_OBJECT
public:
    explicit OfertasFalso(QWidget* Owner = nullptr)
        : TForm(Owner)
    {
    }
    // The supplier is read from the dynamic property at the moment of this call, so it is 0 if the
    // property was not set beforehand. The returned line, 70/1 with quantity 4, has to match the
    // rows the quote test inserts.
    Q_INVOKABLE QVariantList LineasOfertasElegidas()
    {
        Proveedor = property("ProveedorInicialOfertas").toInt();
        return {QVariantMap{{"NumeroOferta", 70}, {"Linea", 1}, {"Cantidad", 4.0}, {"Estado", "Aceptada"}}};
    }
    static inline int Proveedor = 0;
};

// Fixture with customer 7 owning orders 100 and 101, two pending lines in each, and purchase order
// 3 of supplier 30, still without lines. The counts and keys expected in the tests rest on this
// data.
class ComandosPedidoC : public PedidosCTest
{
protected:
    void SetUp() override
    {
        PedidosCTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before any statement runs against the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"BLOBTAB", "PEDIDO", "LDECA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (7, 'Cliente')");
        for (int p : {100, 101}) {
            Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (?, 7, 'Pendiente')", {p});
            for (int l : {1, 2})
                Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Descripcion, "
                         "Cantidad, Estado) VALUES (?, ?, 7, 'A', 'Art A', ?, 'Pendiente')",
                         {p, l, 2.0 * l});
        }
        Ejecutar("INSERT INTO PEDIDOC (NumeroPedido, Fecha, CodigoProveedor, CodigoMoneda, Cambio, Estado) "
                 "VALUES (3, ?, 30, 1, 1, 'Pendiente')",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        Usuarios({TUsuario("U1")});
        // The active user outlives the test, so the former value is kept here and put back in
        // TearDown.
        usuarioAnterior = CodigoUsuarioActivo;
        CodigoUsuarioActivo = "U1";
        RegistrarCompras();
        // The fake's statics live as long as the process; without this reset a test would count
        // the forms and calls of an earlier one.
        DuZUFalso::Creadas = 0;
        DuZUFalso::Agregados.clear();
    }
    void TearDown() override
    {
        // The window goes first, while the registered classes and the base fixture it was opened
        // with still exist.
        w.reset();
        // A DuZU form opened by a test is found by its class name, so it is deleted before that
        // name is removed from the registry below.
        if (QObject* duzu = TRegistroClases::Instance().InstanciaDe("TfFACTFDCA"))
            delete duzu;
        TRegistroClases::Instance().Eliminar("TfFACTFDCA");
        TRegistroClases::Instance().Eliminar("TfOPROIOFE");
        // The handler a test installs captures that test's local variables by reference; left in
        // place, a later call would write to variables that no longer exist.
        TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet = nullptr;
        CodigoUsuarioActivo = usuarioAnterior;
        PedidosCTest::TearDown();
    }
    // make_unique builds the new window before the assignment destroys the old one. Tests that
    // reopen therefore call w.reset() first, so that two windows never coexist.
    void Abrir()
    {
        w = std::make_unique<TfCCOMPEDI>();
        w->show();
        QApplication::processEvents();
    }
    // Matches the whole text against the messages the sink holds, so a test that expects a message
    // to be absent, or shown anew, clears the sink first.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    std::unique_ptr<TfCCOMPEDI> w;
    QString usuarioAnterior;
};

// Runs `paso` inside the pick's modal loop, then the pick's result.
QList<TLineaPedidoClienteC> Elegir(TfCCOMIPEC& pick, const std::function<void()>& paso)
{
    // ImportacionPedidos blocks in its own event loop, so the step is queued beforehand and runs
    // once that loop starts. The step has to end with a click on Conforme or Cancelar, which lets
    // the loop return.
    QTimer::singleShot(0, &pick, paso);
    pick.ImportacionPedidos();
    return pick.LineasElegidas;
}
} // namespace

TEST_P(ComandosPedidoC, SeleccionDeUnPedidoDelCliente)
{
    TfCCOMIPEC pick(nullptr, sesion->Database);
    const QList<TLineaPedidoClienteC> elegidas = Elegir(pick, [&] {
        pick.EditCodigoCliente->setText("7");
        ASSERT_TRUE(pick.EditCodigoClienteExit());
        ASSERT_EQ(pick.DBGrid1->rowCount(), 2);
        ASSERT_EQ(pick.DBGrid2->rowCount(), 2);
        pick.DBGrid2->setCurrentCell(1, TfCCOMIPEC::colArticulo);
        pick.MarcarLineaPedido(); // 100/2
        // The other order's lines cannot be marked now, nor the order itself.
        pick.DBGrid1->setCurrentCell(1, 1);
        // Makes sure the cursor really moved to order 101; otherwise the marks tried next would
        // fall on order 100 and prove nothing.
        ASSERT_EQ(pick.PedidoActual(), 101);
        pick.DBGrid2->setCurrentCell(0, TfCCOMIPEC::colArticulo);
        pick.MarcarLineaPedido();
        pick.MarcarPedido();
        EXPECT_EQ(pick.DBGrid2->item(0, TfCCOMIPEC::colMarca)->text(), QString());
        // "&Conforme" with the cursor on the other order.
        pick.pbConforme->click();
    });
    ASSERT_EQ(elegidas.size(), 1);
    EXPECT_EQ(elegidas[0].NumeroRegistro, 100);
    EXPECT_EQ(elegidas[0].Linea, 2);
    EXPECT_DOUBLE_EQ(elegidas[0].Cantidad, 4);

    TfCCOMIPEC otra(nullptr, sesion->Database);
    EXPECT_TRUE(Elegir(otra, [&] {
                    // A whole order is marked before cancelling, so the empty result comes from
                    // the cancel and not from a lack of marks.
                    otra.EditCodigoCliente->setText("7");
                    otra.EditCodigoClienteExit();
                    otra.MarcarPedido();
                    otra.pbCancelar->click();
                }).isEmpty());
    TfCCOMIPEC sinCliente(nullptr, sesion->Database);
    Elegir(sinCliente, [&] {
        // Customer 8 is not in CLIENTE, so leaving the field fails.
        sinCliente.EditCodigoCliente->setText("8");
        EXPECT_FALSE(sinCliente.EditCodigoClienteExit());
        sinCliente.pbCancelar->click();
    });
    EXPECT_TRUE(Mostrado("¡No existe el cliente!"));
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCCOMIPEC"));
}

TEST_P(ComandosPedidoC, ImportarPedidoClienteAlPedidoActual)
{
    Abrir();
    ASSERT_EQ(w->Table1->FieldByName("NumeroPedido")->AsInteger(), 3);
    w->ElegirLineasPedidoCliente = [&] {
        TLineaPedidoClienteC l;
        l.NumeroRegistro = 101;
        l.Linea = 1;
        l.CodigoArticulo = "A";
        l.Descripcion = "Art A";
        l.Cantidad = 2;
        l.Seleccionada = true;
        return QList<TLineaPedidoClienteC>{l};
    };
    sink.Script({"NO"}); // not a new order: into order 3
    w->pbImportar3_PedidoClick();
    // Destino keeps where the line came from: "PC:", the customer order's number, a slash and its
    // line, here 101/1.
    EXPECT_EQ(Leer("SELECT Destino FROM LPEDIDOC WHERE NumeroPedido = 3").toString(), "PC:101/1");
    EXPECT_EQ(w->Table2->RecordCount(), 1);
    // A filter on the orders stops every import.
    w->Table1->SetFilter("NumeroPedido = 3");
    // The filter lets order 3 through, so the refusal comes from a filter being active and not
    // from the order being hidden.
    w->Table1->SetFiltered(true);
    sink.Clear();
    w->pbImportar3_PedidoClick();
    EXPECT_TRUE(Mostrado("¡Debe eliminar los filtros antes de realizar este proceso!"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC").toInt(), 1);
}

TEST_P(ComandosPedidoC, ImportacionesSegunLaLineaYElProveedor)
{
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, Situacion) VALUES (5, 'Abierta')");
    // Both units have supplier 0 while order 3 has supplier 30, which brings up the mismatch
    // question below.
    for (const char* u : {"U1", "U2"})
        Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, CodigoArticulo, Descripcion, Cantidad, CodigoProveedor) "
                 "VALUES (5, ?, 'A', 'Unidad', 2, 0)",
                 {QString::fromLatin1(u)});
    LineaPedidoC(3, 1);
    Abrir();
    int pedidas = 0;
    w->ElegirLineasPedidoCliente = [&] {
        ++pedidas;
        TLineaPedidoClienteC l;
        l.NumeroRegistro = 100;
        l.Linea = pedidas;
        l.CodigoArticulo = "A";
        l.Cantidad = 1;
        l.Seleccionada = true;
        return QList<TLineaPedidoClienteC>{l};
    };
    // A line being edited stops the import.
    w->Table2->Edit();
    w->pbImportar3_PedidoClick();
    EXPECT_TRUE(Mostrado("¡Debe grabar o cancelar la edición previamente!"));
    EXPECT_EQ(pedidas, 0);
    w->Table2->Cancel();
    // The empty line appended to the order: into it, without asking.
    w->Table2->Append();
    sink.Clear();
    w->pbImportar3_PedidoClick();
    EXPECT_FALSE(Mostrado("¿ Desea crear un nuevo pedido ?"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 3 AND Destino = 'PC:100/1'").toInt(), 1);

    // Units without supplier: the order's import asks and stops only on "NO".
    QString parametros;
    w->ElegirUnidades = [&](const QString& Parametros, const QString& Datos) {
        parametros = Parametros;
        // Takes only the first of the units offered, which is why a single line, UC:5/U1, is
        // expected at the end.
        return Datos.split("\r\n").value(0);
    };
    // The first "NO" keeps the import in order 3, the second declines to go on with a different
    // supplier. The later run changes only the second answer to "SI", so that answer alone decides
    // whether the line is saved.
    sink.Script({"NO", "NO"});
    w->IncorporarDatosOrden("UC");
    EXPECT_TRUE(Mostrado("El Proveedor del Pedido actual no coincide con el de la selección.\r\n ¿Desea Continuar?"));
    EXPECT_TRUE(parametros.contains("Titulo=Selección de Unidades Comerciales"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE Destino LIKE 'UC:%'").toInt(), 0);
    sink.Script({"NO", "SI"});
    w->IncorporarDatosOrden("UC");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 3 AND Destino = 'UC:5/U1'").toInt(), 1);
}

TEST_P(ComandosPedidoC, EnvioZoveNetDuZUYWord)
{
    Abrir();
    EXPECT_FALSE(w->pbEnviar_ZOVENET->isEnabled());
    EXPECT_FALSE(w->pb_DuZU->isEnabled());
    EXPECT_FALSE(w->pbImprimir2_InformesInspeccion->isEnabled());
    QStringList enviados;
    bool conProgreso = false;
    // The handler notes whether a progress window exists while the document is being sent, and
    // returns an error text that the window is expected to show.
    TMDFacturacion::ZoveNet().EnviarDocumentoZoveNet = [&](const QString& Tipo, int Numero) {
        enviados << Tipo + " " + QString::number(Numero);
        conProgreso = TProgreso::Instance().Ventana() != nullptr;
        return QStringLiteral("Error: El pedido ya fue enviado");
    };
    RegistrarClaseVentana<DuZUFalso>("TfFACTFDCA");
    // The window is built again after the handler and the class are registered, since the buttons
    // are checked as they stand on opening.
    w.reset();
    Abrir();
    EXPECT_TRUE(w->pbEnviar_ZOVENET->isEnabled());
    EXPECT_TRUE(w->pb_DuZU->isEnabled());

    sink.Script({"NO"});
    w->pbEnviar_ZOVENETClick();
    EXPECT_TRUE(enviados.isEmpty());
    sink.Script({"SI"});
    w->pbEnviar_ZOVENETClick();
    EXPECT_EQ(enviados, QStringList{"Pedido 3"});
    EXPECT_TRUE(conProgreso);
    // The progress window has to be gone even though the sending answered with an error.
    EXPECT_EQ(TProgreso::Instance().Ventana(), nullptr);
    EXPECT_TRUE(Mostrado("Error: El pedido ya fue enviado"));

    // DuZU: declined, nothing opens; accepted, one is made from the order; an existing one
    // opens without a question.
    sink.Clear();
    sink.Script({"NO"});
    w->pb_DuZUClick();
    EXPECT_EQ(DuZUFalso::Creadas, 0);
    sink.Script({"SI"});
    w->pb_DuZUClick();
    EXPECT_EQ(DuZUFalso::Agregados, QStringList{"3 NuevoDuZU,Compras"});
    auto* duzu = qobject_cast<DuZUFalso*>(TRegistroClases::Instance().InstanciaDe("TfFACTFDCA"));
    ASSERT_NE(duzu, nullptr);
    // isHidden tells that the button itself was hidden; isVisible would also be false merely
    // because its parent is not shown.
    EXPECT_TRUE(duzu->findChild<QPushButton*>("pbImportar_DocumentoAux")->isHidden());
    // Links DuZU document 44 to purchase order 3, so the next click finds one already made. The
    // counts then stay at 1: no second form and no second creation.
    Ejecutar("INSERT INTO LDECA (NumeroDocumento, TipoDocumentoAux, NumeroDocumentoAux) VALUES (44, 'Compras', 3)");
    sink.Clear();
    w->pb_DuZUClick();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(DuZUFalso::Creadas, 1);
    EXPECT_EQ(DuZUFalso::Agregados.size(), 1);

    // The attached Word document goes only after "SI", with its key bound.
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto) VALUES ('PEDIDOC', '3', 'DocumentoWord')");
    // The document of order 4 is there to show that the deletion takes only the current order's
    // key: of two rows, one remains.
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto) VALUES ('PEDIDOC', '4', 'DocumentoWord')");
    sink.Script({"NO"});
    w->pbBorrar_DocumentoWordClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB").toInt(), 2);
    sink.Script({"SI"});
    w->pbBorrar_DocumentoWordClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB WHERE ClaveTabla = '3'").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB").toInt(), 1);
}

TEST_P(ComandosPedidoC, SegregacionSoloEnLineasPrevistas)
{
    LineaPedidoC(3, 1, "Previsto");
    LineaPedidoC(3, 2, "Pendiente");
    Abrir();
    w->Table2->First();
    // The popup handler is called directly and works out the menu for the current line, so it has
    // to run again after the cursor moves.
    w->PopupMenu1Popup();
    EXPECT_TRUE(w->SegregarPedidoNuevo->Enabled());
    EXPECT_TRUE(w->SegregarPedido->Enabled());
    w->Table2->Next();
    w->PopupMenu1Popup();
    EXPECT_FALSE(w->SegregarPedidoNuevo->Enabled());
    EXPECT_FALSE(w->SegregarPedido->Enabled());
}

TEST_P(ComandosPedidoC, OfertaDesdeLaSeleccionRegistrada)
{
    for (const char* t : {"OFERTAP", "LOFERTAP"})
        Tabla(QString::fromLatin1(t));
    // The quote belongs to supplier 30, the same as order 3, and its only line is the one the fake
    // returns.
    Ejecutar("INSERT INTO OFERTAP (NumeroOferta, CodigoProveedor, EstadoGlobal) VALUES (70, 30, 'Ofertada')");
    Ejecutar("INSERT INTO LOFERTAP (NumeroOferta, Linea, CodigoArticulo, Cantidad, Precio, Estado) VALUES (70, 1, 'A', 4, "
             "3, 'Ofertada')");
    // Without the quote pick the button waits; the fake stands for the one the purchasing
    // registration installs.
    TRegistroClases::Instance().Eliminar("TfOPROIOFE");
    Abrir();
    EXPECT_FALSE(w->pbImportar4_Oferta->isEnabled());
    RegistrarClaseVentana<OfertasFalso>("TfOPROIOFE");
    w.reset();
    Abrir();
    ASSERT_TRUE(w->pbImportar4_Oferta->isEnabled());
    sink.Script({"NO"}); // into the order shown
    w->pbImportar4_OfertaClick();
    // The pick was given the supplier of the order shown, not the 0 the fake starts with.
    EXPECT_EQ(OfertasFalso::Proveedor, 30);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 3 AND NumeroOferta = 70 AND LineaOferta = 1")
                  .toInt(),
              1);
    EXPECT_EQ(Leer("SELECT EstadoGlobal FROM OFERTAP WHERE NumeroOferta = 70").toString(), "Resuelta");
    EXPECT_EQ(w->Table2->RecordCount(), 1);
}

// TEST_P cases only run once instantiated; this gives each of them its engines.
INSTANTIATE_FOR_ENGINES(ComandosPedidoC);

#include "TfCCOMPEDIComandosTest.moc"
