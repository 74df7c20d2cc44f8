// The launch of quote lines from the quote window's line pop-up, on both engines, through the
// real grid: the command waits for production's service; lines picked 5, 2, 7 go in the grid's
// order; without a selection the current line goes alone; the two answers are asked once per
// window; the orders launched open production's document listing by class name.
#include "sales/quotes/OfertasFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLIOFER.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "stock/ObjetosServidorPendientes.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace
{
// Production's document listing as it would register: the range it was given.
class ListadoOrdenes : public TForm
{
    Q_OBJECT
public:
    // Stands in for the real listing form. Nothing declares the order range here, so the values
    // the window sets are kept as dynamic properties, which the tests read back by name.
    explicit ListadoOrdenes(QWidget* Padre)
        : TForm(Padre)
    {
        ultimo = this;
    }
    // Points to the listing opened last. QPointer turns null when that form is destroyed, so a
    // null value means no listing is open.
    static inline QPointer<ListadoOrdenes> ultimo;
};

// One offered quote with seven lines, a replaced production service that records requests, and two
// users who differ in their right to the listing.
class LanzamientoVentanaOfertas : public OfertasTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        OfertasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t :
             {"ECOARTIC", "TARIFA",  "CLIEARTI", "CLIEARTR", "GACLIART", "GACLIARR", "DESARTIC",
              "PARAALMA", "MOVIMTO", "ALMACEN",  "GRANTAB",  "GRANALIS", "COBRO",    "BLOBTAB",
              "FPAGO",    "FILTRO",  "RUTA",     "OPERCION", "OPERALT",  "COMPONEN", "DOCUTRON"})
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
            "('A', 'Art A', '', 0)");
        Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, CodigoMoneda, "
                 "Cambio, TipoPortes, "
                 "ImportePortes, EstadoGlobal, NumeroOfertaOrigen) VALUES (3, ?, 1, 1, 1, "
                 "'Debidos', 0, 'Ofertada', 0)",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        // Seven lines, so that 5, 2 and 7 can be picked out of order with others left in between.
        for (int linea = 1; linea <= 7; ++linea)
            LineaOferta(3, linea);
        // The request is recorded before the number is worked out, so the first order is 700 + 1 =
        // 701 and the third 703. The lambda holds this fixture's pointer and must not outlive the
        // test.
        ServicioProduccion().LanzarOrden = [this](const TPeticionOrdenFabricacion& p) {
            peticiones << p.NumeroPedido;
            return TRespuestaOrdenFabricacion{700 + int(peticiones.size()), {}};
        };
        TRegistroClases::Instance().RegistrarVentana(
            "TfPRODLDOF", [](QWidget* p) { return new ListadoOrdenes(p); });
        // TOTAL has no restrictions; SIN is denied the listing by its title, which has to match
        // the form's access name exactly.
        Usuarios({TUsuario("TOTAL"), TUsuario("SIN", "Normal", {}, {},
                                              "Listado de Documentos de Orden de Fabricación")});
        // The user is switched before the window is opened, so that the window starts with that
        // user's rights.
        usuario = CodigoUsuarioActivo;
        CodigoUsuarioActivo = "TOTAL";
        RegistrarVentanasOfertas();
        Abrir();
    }
    void TearDown() override
    {
        // The listing was created by the window under test and may still be open; deleting a null
        // pointer does nothing, so tests that opened none are fine.
        delete ListadoOrdenes::ultimo.data();
        TRegistroClases::Instance().Eliminar("TfPRODLDOF");
        // Cleared because the service is shared by the whole program and the function refers to
        // this fixture.
        ServicioProduccion().LanzarOrden = nullptr;
        CodigoUsuarioActivo = usuario;
        w.reset();
        OfertasTest::TearDown();
    }
    void Abrir()
    {
        // The old window is destroyed before the new one is built, so two of them do not exist at
        // once on the same tables.
        w.reset();
        w = std::make_unique<TfOCLIOFER>();
        w->show();
        QApplication::processEvents();
        // A failed ASSERT leaves just this function, not the test that called it.
        ASSERT_TRUE(w->Table1->Locate("NumeroOferta", 3));
    }
    // The grid's rows picked by the user, one after another.
    void Elegir(const QList<int>& filas)
    {
        for (int fila : filas)
            w->DBGrid1->selectionModel()->select(w->DBGrid1->model()->index(fila, 0),
                                                 QItemSelectionModel::Select |
                                                     QItemSelectionModel::Rows);
    }
    QStringList Mostrados() const
    {
        QStringList textos;
        for (const auto& e : sink.Shown())
            textos << e.text;
        return textos;
    }
    QString LineasPedido()
    {
        QStringList filas;
        const TSqlResult r =
            sesion->Database->Conexion().Execute("SELECT NumeroRegistro, Linea, LineaOferta FROM "
                                                 "LPEDIDO ORDER BY NumeroRegistro, Linea");
        for (const auto& f : r.rows)
            filas << f[0].toString() + "/" + f[1].toString() + "<" + f[2].toString();
        return filas.join(' ');
    }
    QStringList peticiones;
    QString usuario;
    std::unique_ptr<TfOCLIOFER> w;
};

// Compared as a whole with the messages shown, so a change of wording in the window has to be made
// here too.
const QString kConfirmacion = "¿Está seguro de querer lanzar el pedido y las órdenes de "
                              "fabricación de las líneas seleccionadas?";
} // namespace

TEST_P(LanzamientoVentanaOfertas, TheCommandWaitsForProductionsService)
{
    EXPECT_EQ(w->LanzarPedidoOrdenes1->Caption(),
              "Lanzar Pedido y Órdenes de Fabricación de las Líneas Seleccionadas");
    EXPECT_TRUE(w->LanzarPedidoOrdenes1->Enabled());
    // Without the service the entry must be disabled, but the window looks at this again just when
    // told to, hence the call that follows.
    ServicioProduccion().LanzarOrden = nullptr;
    w->AplicarVentanasRegistradas();
    EXPECT_FALSE(w->LanzarPedidoOrdenes1->Enabled());
    // Three yes answers are ready, so if the method did ask, the launch would go ahead; no message
    // and no order line prove that it stops by itself.
    sink.Script({"SI", "SI", "SI"});
    w->LanzarPedidoYOdenesClick();
    EXPECT_TRUE(Mostrados().isEmpty());
    EXPECT_EQ(LineasPedido(), "");
}

TEST_P(LanzamientoVentanaOfertas, LinesPickedFiveTwoSevenGoInTheGridsOrder)
{
    // Ctrl+S switches the grid to multiple selection, as the pop-up's entry says.
    w->DBGrid1->setFocus();
    QTest::keyClick(w->DBGrid1, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(w->DBGrid1->Options() & dgMultiSelect);
    Elegir({4, 1, 6});
    EXPECT_EQ(w->LineasLanzamiento(), (QList<int>{2, 5, 7}));
    // The first answer confirms the launch; the other two refuse to copy the articles' extended
    // descriptions and the electronic documents.
    sink.Script({"SI", "NO", "NO"});
    w->LanzarPedidoOrdenes1->Click();
    EXPECT_EQ(LineasPedido(), "1/1<2 1/2<5 1/3<7");
    EXPECT_EQ(peticiones, (QStringList{"1/1", "1/2", "1/3"}));
    // The orders launched, in production's document listing.
    ASSERT_FALSE(ListadoOrdenes::ultimo.isNull());
    // The listing gets the first and last order launched: three lines gave 701 to 703.
    EXPECT_EQ(ListadoOrdenes::ultimo->property("DesdeNumeroOrden").toInt(), 701);
    EXPECT_EQ(ListadoOrdenes::ultimo->property("HastaNumeroOrden").toInt(), 703);
    // A user without the listing's right launches without it.
    delete ListadoOrdenes::ultimo.data();
    CodigoUsuarioActivo = "SIN";
    ASSERT_TRUE(w->Table2->Locate("Linea", 1));
    w->DBGrid1->selectionModel()->clearSelection();
    // One answer is enough, as the two copy questions were answered in the first launch and the
    // window remembers them.
    sink.Script({"SI"});
    w->LanzarPedidoYOdenesClick();
    EXPECT_EQ(LineasPedido(), "1/1<2 1/2<5 1/3<7 2/1<1");
    EXPECT_TRUE(ListadoOrdenes::ultimo.isNull());
    // The grid shows the lines accepted.
    ASSERT_TRUE(w->Table2->Locate("Linea", 5));
    EXPECT_EQ(w->Table2->FieldByName("Estado")->AsString().trimmed(), "Aceptada");
}

TEST_P(LanzamientoVentanaOfertas, WithoutASelectionTheCurrentLineGoesAndTheAnswersAreAskedOnce)
{
    ASSERT_TRUE(w->Table2->Locate("Linea", 3));
    // Nothing is selected, so the list falls back to the line the detail table stands on.
    EXPECT_EQ(w->LineasLanzamiento(), QList<int>{3});
    sink.Script({"SI", "NO", "NO"});
    w->LanzarPedidoYOdenesClick();
    EXPECT_EQ(LineasPedido(), "1/1<3");
    EXPECT_EQ(w->RespuestasLanzamiento.CopiarDescAmpliadaArticulo, "NO");
    EXPECT_EQ(w->RespuestasLanzamiento.CopiarDocumentacionElectronicaAlPedido, "NO");
    // The next launch in the same window asks only its confirmation.
    ASSERT_TRUE(w->Table2->Locate("Linea", 4));
    // Empties the messages of the first launch, so the comparison below sees just what the second
    // one shows.
    sink.Clear();
    sink.Script({"SI"});
    w->LanzarPedidoYOdenesClick();
    EXPECT_EQ(Mostrados(), QStringList{kConfirmacion});
    EXPECT_EQ(LineasPedido(), "1/1<3 2/1<4");
    // A line launched already is refused.
    ASSERT_TRUE(w->Table2->Locate("Linea", 4));
    sink.Clear();
    sink.Script({"SI"});
    w->LanzarPedidoYOdenesClick();
    // The refusal comes after the confirmation: whether a line already has an order is checked
    // once the user has said yes.
    EXPECT_EQ(Mostrados(), (QStringList{kConfirmacion, "La línea 4 ya tiene pedido asociado."}));
    // A new window asks again.
    Abrir();
    // The answers live in the window object, so a new window starts with them empty and has to
    // ask.
    EXPECT_TRUE(w->RespuestasLanzamiento.CopiarDescAmpliadaArticulo.isEmpty());
}

// Runs the suite on both engines; without this line its tests are compiled but not executed.
INSTANTIATE_FOR_ENGINES(LanzamientoVentanaOfertas);

#include "LanzamientoOfertaVentanaTest.moc"
