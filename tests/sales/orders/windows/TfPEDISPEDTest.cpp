// The order follow-up window on both engines, driven through its widgets: opening by class name,
// the filter's checks, the lists of the current line read once its move settles, the open
// orders' pages, the progress strips drawn from what was read (a repaint runs no statement) and
// the access buttons of windows the program does not have, and the work parts of a work-order
// unit opened in the real work-part window.
#include "sales/orders/SeguimientoPedidosFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"
#include "production/workorders/windows/TfFABRPART.h"
#include "platform/ui/UiPrueba.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDISPED.h"
#include "sales/orders/windows/TiraAvance.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>

// Seeds a small company around order 12 and drives a real follow-up window over it, comparing
// widgets, lists and statement counts. Abrir creates and shows the window with its initial filter;
// AbrirEnLinea goes on to apply the filter, pick a line and load its lists; Valores turns one
// field of such a list into strings so that content and order are compared at once. The window
// works on the fixture's session and almacen, so it has to be destroyed before the base fixture
// releases them.
class TfPEDISPEDTest : public SeguimientoPedidosTest
{
protected:
    void SetUp() override
    {
        SeguimientoPedidosTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this test the inserts below would still run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The registry outlives the test and holds a plain pointer, which is why TearDown sets the
        // entry back to null.
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (1, 'Uno')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A', 'Artículo A')");
        // Two pending lines around a finished one: the initial filter finds 2 rows, and 3 once
        // finished lines are included.
        Pedido(12, "Pendiente", {"Pendiente", "Terminado", "Pendiente"});
        Ejecutar("UPDATE LPEDIDO SET CodigoCliente = 1, Fecha = ?, FechaEntrega = ?",
                 {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 5, 1), QTime(0, 0))});
        Proceso("P1", "SOL", "Soldadura");
        Ejecutar("INSERT INTO CODIGOOP (Codigo, Descripcion) VALUES ('OP', 'Operación')");
        OrdenFabricacion(1, "A", "5/1,12/3,7/2");
        Operacion(1, 10, "A", 1, "P1");
        Operacion(1, 20, "A", 2, "P1");
        Parte(1, 1, 10, "3");
        OrdenFabricacion(2, "A", "112/3");
        OrdenTrabajo(10, "A", "12/3");
        Unidad(10, "U1", "OP", "P1");
        LineaCompra(100, 1, "X", "PC:12/3");
        LineaCompra(100, 2, "X", "PC:112/3");
    }
    void TearDown() override
    {
        // The window goes first, while the database and the almacen it was given still exist.
        ventana.reset();
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        SeguimientoPedidosTest::TearDown();
    }
    TfPEDISPED* Abrir()
    {
        ventana = std::make_unique<TfPEDISPED>(nullptr, sesion->Database, almacen.get());
        ventana->resize(1400, 900);
        ventana->show();
        return ventana.get();
    }
    // Runs the query with every state checked and moves to the order line 12/Linea.
    TfPEDISPED* AbrirEnLinea(int linea)
    {
        TfPEDISPED* w = Abrir();
        // Pendientes is already checked in a new window, so adding Terminados is enough to bring
        // the three seeded lines.
        w->Terminados->SetChecked(true);
        w->PorFechaEntrega->setChecked(true);
        w->pbAplicarClick();
        w->GridPedidos->setCurrentCell(linea - 1, 5);
        // Changing the cell only starts a delayed move. Calling the handler directly loads the
        // lists at once, so callers can read them without waiting.
        w->DSLPedidoDataChange();
        return w;
    }
    static QStringList Valores(const TListaSeguimiento& l, const QString& campo)
    {
        QStringList v;
        for (int i = 0; i < l.Filas.size(); ++i)
            v << l.Valor(i, campo).toString();
        return v;
    }
    std::unique_ptr<TfPEDISPED> ventana;
};

TEST_P(TfPEDISPEDTest, AbrePorSuNombreConElFiltroInicial)
{
    RegistrarVentanasPedidos();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfPEDISPED"));
    std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfPEDISPED"));
    // The cast gives null if another class is registered under the name; the assertion then stops
    // the test before the pointer is used.
    auto* w = qobject_cast<TfPEDISPED*>(f.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), "fPEDISPED");
    EXPECT_EQ(w->windowTitle(), "Seguimiento de Pedidos de Cliente");
    EXPECT_EQ(QStringList({w->EditDesdeCliente->Text(), w->EditHastaCliente->Text(), w->EditDesdeRegistro->Text(),
                           w->EditHastaRegistro->Text(), w->EditHastaArticulo->Text(), w->EditDesdeFecha->Text(),
                           w->EditHastaFecha->Text(), w->EditDesdeFEntrega->Text(), w->EditHastaFEntrega->Text()}),
              QStringList({"0", "999999999", "0", "999999999", QString(30, 'z'), "01/01/1990", "31/12/9940", "",
                           "31/12/9940"}));
    EXPECT_TRUE(w->Pendientes->Checked());
    EXPECT_FALSE(w->Previstos->Checked() || w->Terminados->Checked() || w->Anulados->Checked());
    EXPECT_TRUE(w->PorCliente->isChecked());
    EXPECT_EQ(w->GridPedidos->rowCount(), 0);
    // Windows of areas the program does not have keep their buttons disabled.
    EXPECT_FALSE(w->pbAccederA_OrdenesFabricacion->isEnabled());
    EXPECT_FALSE(w->pbAccederA_PartesOrden->isEnabled());
    EXPECT_FALSE(w->pbAccederA_PedidosCompra->isEnabled());
    EXPECT_TRUE(w->pbIrA_Pedido->isEnabled());
    // This test does not show the window, and the page of a hidden window is not visible even when
    // it is the active one; the second operand covers that.
    EXPECT_TRUE(w->TabOrdenesTrabajo->isVisible() || w->PageControlOrdenes->ActivePage() == w->TabOrdenesTrabajo);
    EXPECT_FALSE(w->TabOrdenesFabAbiertas->TabVisible());
}

TEST_P(TfPEDISPEDTest, ComprobacionesDelFiltro)
{
    TfPEDISPED* w = Abrir();
    w->pbAplicarClick();
    ASSERT_EQ(w->GridPedidos->rowCount(), 2);
    // No state: the message, and the list stays.
    w->Pendientes->SetChecked(false);
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe seleccionar al menos una Situación!"));
    // The check comes before the list is emptied, so a refused filter leaves the earlier rows on
    // screen.
    EXPECT_EQ(w->GridPedidos->rowCount(), 2);
    w->Pendientes->SetChecked(true);
    // Order numbers are integers, bound as such.
    w->EditDesdeRegistro->SetText("12 OR 1=1");
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡El valor de Desde Nº Registro es incorrecto! Repita por favor."));
    // Put back to a valid number so that the date is the one wrong value in the next click.
    // 31/02/2026 has the right format but names a day that does not exist.
    w->EditDesdeRegistro->SetText("0");
    w->EditDesdeFEntrega->SetText("31/02/2026");
    w->pbAplicarClick();
    EXPECT_TRUE(MensajeMostrado("¡La fecha de Desde Fecha Entrega es incorrecta! Repita por favor."));
    // Leaving "Desde Cliente" copies it into "Hasta" unless it is "0".
    w->EditDesdeCliente->SetText("0");
    w->EditDesdeClienteExit();
    EXPECT_EQ(w->EditHastaCliente->Text(), "999999999");
    w->EditDesdeCliente->SetText("1");
    w->EditDesdeClienteExit();
    EXPECT_EQ(w->EditHastaCliente->Text(), "1");
}

TEST_P(TfPEDISPEDTest, ListasDeLaLineaCuandoSuMovimientoSeAsienta)
{
    TfPEDISPED* w = AbrirEnLinea(3);
    EXPECT_EQ(Valores(w->OrdenesFabricacion(), "Numero"), QStringList({"1"}));
    // Order 2 serves 112/3, but it makes the same article, so it is offered as an open order. Its
    // tab shows because the list has a row; the one for open work orders stays hidden, as order 10
    // already serves this line.
    EXPECT_EQ(Valores(w->OrdenesFabricacionAbiertas(), "Numero"), QStringList({"2"}));
    EXPECT_TRUE(w->TabOrdenesFabAbiertas->TabVisible());
    EXPECT_EQ(Valores(w->OrdenesTrabajo(), "NumeroOrden"), QStringList({"10"}));
    EXPECT_FALSE(w->TabOrdenesTraAbiertas->TabVisible());
    EXPECT_EQ(Valores(w->LineasPedidoCompra(), "Destino"), QStringList({"PC:12/3"}));
    EXPECT_EQ(Valores(w->OperacionesOrden(), "NumeroSecuencia"), QStringList({"10", "20"}));
    EXPECT_EQ(Valores(w->UnidadesOrdenTrab(), "Unidad"), QStringList({"U1"}));
    EXPECT_EQ(w->GridPedidos->item(2, 5)->text(), "Cursado a Proveedor");
    // The finished line is red.
    EXPECT_EQ(w->GridPedidos->item(1, 0)->foreground().color(), ColorTemaSeguimiento(ColoresSeguimiento::Rojo));
    // Moving runs nothing until the move settles.
    const qint64 antes = Empresa().StatementCount();
    w->GridPedidos->setCurrentCell(0, 5);
    w->GridPedidos->setCurrentCell(1, 5);
    EXPECT_EQ(Empresa().StatementCount(), antes);
    QTRY_VERIFY_WITH_TIMEOUT(Empresa().StatementCount() > antes, kPlazoVentanaMs);
    // Line 12/2 has no orders of its own; those of its article serve other lines.
    EXPECT_TRUE(w->OrdenesFabricacion().Filas.isEmpty());
    EXPECT_EQ(Valores(w->OrdenesFabricacionAbiertas(), "Numero"), QStringList({"1", "2"}));
    EXPECT_TRUE(w->LineasPedidoCompra().Filas.isEmpty());
}

TEST_P(TfPEDISPEDTest, LaTiraSeDibujaDeLoLeidoSinSentencias)
{
    TfPEDISPED* w = AbrirEnLinea(3);
    const TTiraAvance* tira = w->TiraOrden(0);
    ASSERT_NE(tira, nullptr);
    // One box per operation of the manufacturing order, 10 and 20. The part seeded in SetUp
    // belongs to operation 10, hence the degree on the first box.
    ASSERT_EQ(tira->Cajas.size(), 2);
    EXPECT_EQ(tira->Cajas[0].Grado, 3);
    ASSERT_NE(w->TiraOrdenTrab(0), nullptr);
    EXPECT_EQ(w->TiraOrdenTrab(0)->Cajas.size(), 1);
    // Counted after the lists are loaded, so a statement run by the page change, the grab or the
    // repaint would show up as a difference.
    const qint64 antes = Empresa().StatementCount();
    w->PageControlOrdenes->SetActivePage(w->TabOrdenesFabricacion);
    const QImage imagen = w->gridOrden->viewport()->grab().toImage();
    w->repaint();
    EXPECT_EQ(Empresa().StatementCount(), antes);
    // The first box is red (degree 3), the second green (no parts).
    const QRect celda = w->gridOrden->visualRect(w->gridOrden->model()->index(0, 1));
    // visualRect gives logical pixels and the grabbed image holds device pixels. At a ratio of 2,
    // the point 22 to the right of the cell's edge is read at (left + 22) * 2.
    const int dpr = int(imagen.devicePixelRatio());
    const auto pixel = [&](int x) { return imagen.pixelColor((celda.left() + x) * dpr, (celda.top() + celda.height() - 4) * dpr); };
    EXPECT_EQ(pixel(2), ColorGradoAvance(3));
    EXPECT_EQ(pixel(22), ColorGradoAvance(0));
}

TEST_P(TfPEDISPEDTest, VerTodasLasLineasDelPedido)
{
    TfPEDISPED* w = Abrir();
    w->pbAplicarClick();
    w->GridPedidos->setCurrentCell(0, 5);
    // From a row of order 12 the click narrows the number range to 12-12 and checks the other
    // states too, so the finished line joins the two pending ones.
    w->VerTodaslasLneasdelaOfertaSeleccionada1Click();
    EXPECT_EQ(w->GridPedidos->rowCount(), 3);
    EXPECT_EQ(w->EditDesdeRegistro->Text(), "12");
    EXPECT_EQ(w->EditHastaRegistro->Text(), "12");
    EXPECT_TRUE(w->Anulados->Checked() && w->Previstos->Checked());
    EXPECT_FALSE(w->AjustandoFiltro);
}

TEST_P(TfPEDISPEDTest, ElLadoIzquierdoMide720HastaUnaVentanaDe1440)
{
    TfPEDISPED* w = Abrir();
    auto* lados = w->findChild<QSplitter*>("panelIzquierdo");
    ASSERT_NE(lados, nullptr);
    // Half of the window with a floor of 720: 1200 would give 600 and is raised to 720, 1440 gives
    // exactly 720 and 2000 gives 1000.
    for (const auto& [ancho, izquierda] : {std::pair{1200, 720}, std::pair{1440, 720}, std::pair{2000, 1000}}) {
        w->resize(ancho, 800);
        // The layout takes up the new size through posted events, so they have to run before the
        // splitter is measured.
        QCoreApplication::processEvents();
        // Never narrower than what the filter needs.
        EXPECT_EQ(lados->sizes().value(0), std::max(izquierda, lados->widget(0)->minimumSizeHint().width())) << ancho;
    }
}

TEST_P(TfPEDISPEDTest, LosPartesDeLaUnidadEnLaVentanaDePartes)
{
    // The names the work-part window joins to its rows.
    for (const char* t : {"OPERARIO", "INCIDENC", "GRANALIS", "DISTKILO"})
        Tabla(QString::fromLatin1(t));
    ParteUnidad(0, 10, "U1", "2");
    ParteUnidad(5, 10, "U1", "3");
    // A part of the same work order but another unit: it would appear as a third row if the parts
    // were chosen by order number alone.
    ParteUnidad(10, 10, "U2", "2");
    // Registration and the active user come before the window is opened, since the access button
    // is enabled for windows the program has.
    RegistrarOrdenesTrabajo();
    Usuarios({TUsuario("JEFE", "Administrador")});
    CodigoUsuarioActivo = "JEFE";
    TfPEDISPED* w = AbrirEnLinea(3);
    ASSERT_EQ(Valores(w->UnidadesOrdenTrab(), "Unidad"), QStringList({"U1"}));
    ASSERT_TRUE(w->pbAccederA_TInternas->isEnabled());
    w->GridParteF->setCurrentCell(0, 0);
    w->pbAccederA_TInternasClick();
    TfFABRPART* partes = nullptr;
    // The click does not return the window it opens, so it is looked for among the application's
    // top-level widgets.
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfFABRPART*>(v))
            partes = p;
    ASSERT_NE(partes, nullptr);
    // Takes ownership at once, so the window is destroyed at the end of the body, before TearDown,
    // even if a later assertion leaves the test early.
    std::unique_ptr<TfFABRPART> cerrar(partes);
    EXPECT_EQ(partes->NumeroOrden(), 10);
    EXPECT_EQ(partes->Unidad(), "U1");
    // The unit's two parts, not the other unit's.
    ASSERT_EQ(partes->DBGrid1->rowCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(partes->DBGrid1->item(i, partes->ColumnaDe("Unidad"))->text(), "U1");
}

// Without this line the TEST_P bodies would compile but run on no engine.
INSTANTIATE_FOR_ENGINES(TfPEDISPEDTest);
