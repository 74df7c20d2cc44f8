// The launch of a manufacturing order for an order line from the order window's line pop-up,
// on both engines: the command waits for production's launch window to be registered; the
// line's refusals and questions come first; the window is handed the line's request and its
// observations (the line's own remarks, else its route's), and checks it at once.
#include "sales/orders/PedidosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDIPEDI.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace
{
// Production's launch window as it would register: what it was given, and whether its checks
// accept it.
class VentanaLanzamientoOrden : public TForm
{
    Q_OBJECT
public:
    // The two children are there for their object names: the launch passes "pbImportar_Pedido" as
    // the sender of the check, and "EditCodigoArticulo" gets the focus when the check refuses.
    explicit VentanaLanzamientoOrden(QWidget* Padre)
        : TForm(Padre)
    {
        auto* articulo = new QLineEdit(this);
        articulo->setObjectName("EditCodigoArticulo");
        auto* importar = new QPushButton(this);
        importar->setObjectName("pbImportar_Pedido");
        ultima = this;
    }
    // Invokable by name through Qt's meta-object system, so the caller need not know this class.
    // It records the sender's name, or an empty string when there is none.
    Q_INVOKABLE bool ValidacionDatosOK(QObject* Sender)
    {
        remitente = Sender ? Sender->objectName() : QString();
        return acepta;
    }
    // Static, so a test can choose the outcome before the window exists; the check already runs
    // during the launch.
    static inline bool acepta = true;
    static inline QString remitente;
    // Qt clears this pointer when the window is destroyed. Deleting the window before a launch
    // therefore makes a null pointer mean that none was opened.
    static inline QPointer<VentanaLanzamientoOrden> ultima;
};

class LanzamientoOrdenLinea : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        PedidosTest::SetUp();
        // A return or skip in the base set-up does not end this override, and what follows needs
        // its database.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t :
             {"ECOARTIC", "TARIFA", "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR", "DESARTIC",
              "PARAALMA", "MOVIMTO", "ALMACEN", "GRANTAB", "GRANALIS", "COBRO", "BLOBTAB", "RUTA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO PARAALMA (IdRegistro, ControlAlmacenes, ControlVersion) VALUES (1, "
                 "'NO', 'NO')");
        Ejecutar("INSERT INTO PARAPEDI (IdRegistro, Series, SituacionPedido) VALUES (1, 'NO', "
                 "'Pendiente')");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, "
                 "PortesPagadosDesde) "
                 "VALUES (1, 'Cliente', 'Nacional', 1, 'Debidos', 0)");
        Ejecutar(
            "INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
            "('A', 'Art A', '', 0), ('B', 'Art B', '', 0)");
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, "
                 "TipoPortes, "
                 "ImportePortes, Estado, SuPedido) VALUES (3, ?, 1, 1, 1, 'Debidos', 0, "
                 "'Pendiente', 'REF-1')",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        // A's route for version V1 has remarks over two lines; B has none.
        Ejecutar("INSERT INTO RUTA (CodigoArticulo, Version, CodigoRuta, Observaciones) VALUES "
                 "('A', 'V1', 'R7', 'Pintar\r\nEmbalar\r\n'), ('A', 'V2', 'R8', '')");
        RegistrarVentanasPedidos();
        // Registered before the order window is built, so the tests start with the launch command
        // enabled.
        TRegistroClases::Instance().RegistrarVentana(
            "TfPRODORDA", [](QWidget* p) { return new VentanaLanzamientoOrden(p); });
        // These statics outlive a test, so a refusal set by an earlier one has to be undone here.
        VentanaLanzamientoOrden::acepta = true;
        VentanaLanzamientoOrden::remitente.clear();
        w = std::make_unique<TfPEDIPEDI>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The launch window goes first, then its entry in the registry, which is shared by the
        // whole process and would otherwise still be there for the next test. Deleting a null
        // pointer is harmless when no window was opened.
        delete VentanaLanzamientoOrden::ultima.data();
        TRegistroClases::Instance().Eliminar("TfPRODORDA");
        w.reset();
        PedidosTest::TearDown();
    }
    // A line of order 3 as stored, then shown as the current line.
    void Linea(int linea, const QString& articulo, const QString& estado, int orden = 0,
               const QString& observaciones = QString(), const QString& version = "V1")
    {
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Version, "
                 "Descripcion, Cantidad, "
                 "FechaEntrega, Estado, NumeroOrden, SuLineaPedido, Observaciones) "
                 "VALUES (3, ?, ?, ?, 'Pieza', 12.5, ?, ?, ?, 'S1', ?)",
                 {linea, articulo, version, QDateTime(QDate(2026, 4, 20), QTime(0, 0)), estado,
                  orden, observaciones});
        // The row was inserted behind the window's back, so its tables are refreshed before being
        // placed on order 3 and the new line.
        w->pbRefrescarClick();
        w->Table1->Locate("NumeroRegistro", 3);
        ASSERT_TRUE(w->Table2->Locate("Linea", linea));
    }
    // Texts of messages and questions in the order shown, so a comparison checks their sequence as
    // well as their wording.
    QStringList Mostrados() const
    {
        QStringList textos;
        for (const auto& e : sink.Shown())
            textos << e.text;
        return textos;
    }
    // Null when the order window has no command under that class name, which is why the first test
    // asserts it before using it.
    TMenuItem* Lanzar() const { return w->MenusVentana.value("TfPRODORDA"); }
    std::unique_ptr<TfPEDIPEDI> w;
};

const QString kPreguntaLanzar = "¿Realmente desea lanzar la Orden de Fabricación?";
const QString kNoArticulo = "¡La línea del pedido debe contener un artículo!";
} // namespace

TEST_P(LanzamientoOrdenLinea, TheCommandWaitsForProductionsLaunchWindow)
{
    ASSERT_NE(Lanzar(), nullptr);
    EXPECT_EQ(Lanzar()->Caption(), "Lanzar una Orden de Fabricación de la línea");
    EXPECT_TRUE(Lanzar()->Enabled());
    TRegistroClases::Instance().Eliminar("TfPRODORDA");
    // Removing the class from the registry does not by itself update the menu; this call applies
    // the current registrations to the commands.
    w->AplicarVentanasRegistradas();
    EXPECT_FALSE(Lanzar()->Enabled());
    Linea(1, "A", "Pendiente");
    sink.Clear();
    // A "SI" is ready in case a question is asked, so a launch that got that far would go through
    // and be noticed.
    sink.Script({"SI"});
    // The handler is called directly, past the disabled menu item, to show that it stops on its
    // own without a message or a window.
    w->LanzarunaOrdendeFabricacinconDilogo1Click();
    EXPECT_EQ(Mostrados(), QStringList());
    EXPECT_TRUE(VentanaLanzamientoOrden::ultima.isNull());
}

TEST_P(LanzamientoOrdenLinea, RefusalsAndQuestionsComeBeforeTheWindow)
{
    struct Caso {
        const char* nombre;
        QString articulo;
        QString estado;
        int orden;
        QStringList respuestas;
        QStringList mensajes;
        bool abierta;
    };
    const QString yaExiste = "¡Ya existe una Orden de Fabricación con el Número: 77 asociada a la "
                             "línea!. ¿Desea continuar igualmente?";
    // A forecast or a line without a usable article is refused outright. An earlier order number
    // adds its own question before the usual confirmation, so launching again takes two "SI"
    // answers, and one "NO" ends it. "OF:12/1" fills the article field but does not count as an
    // article.
    const QList<Caso> casos = {
        {"forecast",
         "A",
         "Previsto",
         0,
         {},
         {"¡No puede lanzar una Orden de Fabricación de una previsión!"},
         false},
        {"destination code", "OF:12/1", "Pendiente", 0, {}, {kNoArticulo}, false},
        {"no article", "", "Pendiente", 0, {}, {kNoArticulo}, false},
        {"earlier order kept", "A", "Pendiente", 77, {"NO"}, {yaExiste}, false},
        {"earlier order, launched again",
         "A",
         "Pendiente",
         77,
         {"SI", "SI"},
         {yaExiste, kPreguntaLanzar},
         true},
        {"not confirmed", "A", "Pendiente", 0, {"NO"}, {kPreguntaLanzar}, false},
        {"confirmed", "A", "Pendiente", 0, {"SI"}, {kPreguntaLanzar}, true},
    };
    int linea = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case gets a line number of its own, since the lines of earlier cases stay stored in
        // the order.
        Linea(++linea, c.articulo, c.estado, c.orden);
        // Removes the window left by the previous case, so the check at the end of the loop speaks
        // for this case alone.
        delete VentanaLanzamientoOrden::ultima.data();
        sink.Clear();
        sink.Script(c.respuestas);
        Lanzar()->Click();
        EXPECT_EQ(Mostrados(), c.mensajes);
        EXPECT_EQ(!VentanaLanzamientoOrden::ultima.isNull(), c.abierta);
    }
    // The window writes nothing of the line itself.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroOrden <> 0").toInt(), 2);
}

TEST_P(LanzamientoOrdenLinea, TheWindowIsHandedTheLinesRequestAndChecksItAtOnce)
{
    Linea(2, "A", "Pendiente");
    sink.Script({"SI"});
    Lanzar()->Click();
    ASSERT_FALSE(VentanaLanzamientoOrden::ultima.isNull());
    VentanaLanzamientoOrden* v = VentanaLanzamientoOrden::ultima;
    EXPECT_TRUE(v->property("EsImportacionPedido").toBool());
    EXPECT_EQ(v->property("NumeroPedido").toString(), "3/2");
    EXPECT_EQ(v->property("CodigoArticulo").toString(), "A");
    EXPECT_EQ(v->property("Descripcion").toString(), "Pieza");
    EXPECT_EQ(v->property("CodigoCliente").toInt(), 1);
    EXPECT_DOUBLE_EQ(v->property("Cantidad").toDouble(), 12.5);
    EXPECT_EQ(v->property("FechaEntrega").toDate(), QDate(2026, 4, 20));
    EXPECT_EQ(v->property("Version").toString(), "V1");
    EXPECT_EQ(VentanaLanzamientoOrden::remitente, "pbImportar_Pedido");
    EXPECT_TRUE(v->isVisible());

    // Refused by its checks: the article's box takes the focus.
    delete v;
    // Set before the launch, because the check runs while the window is being opened.
    VentanaLanzamientoOrden::acepta = false;
    sink.Script({"SI"});
    Lanzar()->Click();
    ASSERT_FALSE(VentanaLanzamientoOrden::ultima.isNull());
    QWidget* articulo = VentanaLanzamientoOrden::ultima->findChild<QWidget*>("EditCodigoArticulo");
    VentanaLanzamientoOrden::ultima->activateWindow();
    QApplication::processEvents();
    // Asks for the window's own focus child, which does not depend on the window being the active
    // one.
    EXPECT_EQ(VentanaLanzamientoOrden::ultima->focusWidget(), articulo);

    // A line being edited is refused before anything.
    delete VentanaLanzamientoOrden::ultima.data();
    // With the line table in edit mode the launch stops at the first message. No answer is
    // scripted because no question may be reached.
    w->Table2->Edit();
    sink.Clear();
    Lanzar()->Click();
    EXPECT_EQ(Mostrados(), QStringList{"¡Debe cancelar o confirmar la edición previamente!"});
    EXPECT_TRUE(VentanaLanzamientoOrden::ultima.isNull());
    // Leaves edit mode so that the order window is not closed with a pending edit.
    w->Table2->Cancel();
}

TEST_P(LanzamientoOrdenLinea, ObservationsFromTheLineOrElseItsRoute)
{
    struct Caso {
        const char* nombre;
        QString articulo;
        QString version;
        QString observaciones;
        QString esperadas;
    };
    // The first line joins the order's SuPedido and the line's SuLineaPedido: "REF-1" and "S1"
    // give "REF-1/S1". Remarks follow after a line break. For A in V1 the stored "Pintar",
    // "Embalar" and final break lose only that last break; with no remarks, nothing follows the
    // reference.
    const QList<Caso> casos = {
        {"the line's own", "A", "V1", "Urgente", "Su Pedido N. REF-1/S1\r\nUrgente"},
        {"the route's, last line break dropped", "A", "V1", "",
         "Su Pedido N. REF-1/S1\r\nPintar\r\nEmbalar"},
        {"a route without remarks", "A", "V2", "", "Su Pedido N. REF-1/S1"},
        {"no route", "B", "V1", "", "Su Pedido N. REF-1/S1"},
    };
    int linea = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Article and version select the route: V1 and V2 of A have different ones, and B has
        // none.
        Linea(++linea, c.articulo, "Pendiente", 0, c.observaciones, c.version);
        delete VentanaLanzamientoOrden::ultima.data();
        sink.Script({"SI"});
        Lanzar()->Click();
        ASSERT_FALSE(VentanaLanzamientoOrden::ultima.isNull());
        EXPECT_EQ(VentanaLanzamientoOrden::ultima->property("Observaciones").toString(),
                  c.esperadas);
    }
}

INSTANTIATE_FOR_ENGINES(LanzamientoOrdenLinea);

#include "OrdenFabricacionLineaTest.moc"
