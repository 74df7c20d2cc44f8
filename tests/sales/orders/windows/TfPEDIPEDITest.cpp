// The order window driven as a real widget over both engines: an order with two lines posted
// through the grid, its totals and its lines' colours; the header's checks on save; a deletion
// refused or done whole; the commands of windows not part of the program disabled.
#include "platform/base/Reloj.h"
#include "sales/orders/PedidosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/dialogs/masters/EntradaLineasDocumento.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/UiPrueba.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "platform/ui/grid/DBGrid.h"
#include "sales/orders/ClavesTPVVirtual.h"
#include "sales/orders/EnlacesPagoPedido.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "sales/orders/windows/RegistroVentanasPedidos.h"
#include "sales/orders/windows/TfPEDIIOFE.h"
#include "sales/orders/windows/TfPEDILCNF.h"
#include "sales/orders/windows/TfPEDIPEDI.h"
#include "stock/ObjetosServidorAlmacen.h"
#include "support/TempFolder.h"
#include "stock/ObjetosServidorPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTest>
#include <QPointer>

namespace
{
// Prepares customer 1, articles A and B and the pending order 3 without lines, and opens the order
// window on it. Tests that need lines add them through the window with Linea, or straight into the
// table for states the window would not give.
class VentanaPedidos : public PedidosTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorAlmacen();
        RegistrarObjetosServidorPendientes();
        PedidosTest::SetUp();
        // On a skipped engine or a failed base set-up no window is made. w stays null and
        // TearDown's reset does nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        TablasReglasLineas();
        // The attached documents live in this table, which the electronic documents test fills.
        Tabla("BLOBTAB");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes, PortesPagadosDesde) "
                 "VALUES (1, 'Cliente', 'Nacional', 1, 'Debidos', 0)");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
                 "('A', 'Art A', '', 0), ('B', 'Art B', '', 0)");
        // The only order at the start, so the window opens on it and the next number proposed is
        // 4. Its reference REF-1 is the one repeated later to raise the duplicate warning.
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, CodigoMoneda, Cambio, TipoPortes, "
                 "ImportePortes, Estado, SuPedido) VALUES (3, ?, 1, 1, 1, 'Debidos', 0, 'Pendiente', 'REF-1')",
                 {QDateTime(QDate(2026, 3, 10), QTime(0, 0))});
        RegistrarVentanasPedidos();
        w = std::make_unique<TfPEDIPEDI>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture takes down the database it reads.
        w.reset();
        PedidosTest::TearDown();
    }
    // Compares whole texts. Where a message carries a variable part, the tests search sink
    // themselves.
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    // A line typed in the grid and saved as the grid saves it.
    bool Linea(const QString& articulo, double cantidad, double precio)
    {
        // Append opens a new line in the dataset and the three values are set as if typed. The
        // header must already be stored, as a line hangs from it.
        w->Table2->Append();
        w->Table2->FieldByName("CodigoArticulo")->SetValue(articulo);
        w->Table2->FieldByName("Cantidad")->SetValue(cantidad);
        w->Table2->FieldByName("Precio")->SetValue(precio);
        // False means that the window refused the line, and the reason is then the last message in
        // sink. That is why a caller prints that message when its assertion fails.
        return w->GrabarLinea();
    }
    std::unique_ptr<TfPEDIPEDI> w;
};
} // namespace

TEST_P(VentanaPedidos, OrderWithTwoLinesShowsTotalsAndStateColours)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfPEDIPEDI"));
    EXPECT_EQ(w->Caption(), "Introducción de Pedidos de Cliente");
    EXPECT_EQ(w->Table1->FieldByName("NumeroRegistro")->AsInteger(), 3);
    ASSERT_TRUE(Linea("A", 2, 10)) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
    ASSERT_TRUE(Linea("B", 3, 5));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 3").toInt(), 2);
    // The window numbers the lines as it saves them: A took 1 and B takes 2.
    EXPECT_EQ(Leer("SELECT Linea FROM LPEDIDO WHERE NumeroRegistro = 3 AND CodigoArticulo = 'B'").toInt(), 2);
    // 2 x 10 + 3 x 5 = 35, with a decimal comma.
    EXPECT_EQ(w->LabelSubtotal->text(), "35,00");
    EXPECT_EQ(w->EditEstado->text(), "Pendiente");

    // The colours follow the line's state, a partly served line and a promoted one.
    Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo, Cantidad, Estado, CodigoPromocion) VALUES "
             "(3, 3, 'A', 1, 'Previsto', ''), (3, 4, 'A', 1, 'Terminado', ''), (3, 5, 'A', 1, 'Anulado', ''), "
             "(3, 6, 'A', 4, 'Pendiente', ''), (3, 7, 'A', 1, 'Pendiente', 'PR1'), (3, 9000, 'E1', 1, '', '')");
    Envio(1, 1, 3, 6, 1);
    w->pbRefrescarClick();
    // Refreshing reads the orders again, so the window is placed on order 3 before its lines are
    // examined.
    w->Table1->Locate("NumeroRegistro", 3);
    const QStringList esperadas = {"", "", "Previsto", "Terminado", "Anulado", "Parcial", "Promocion", ""};
    ASSERT_EQ(w->Table2->RecordCount(), esperadas.size());
    for (int fila = 0; fila < esperadas.size(); ++fila)
        EXPECT_EQ(w->ClaseLinea(fila), esperadas[fila]) << fila;
    EXPECT_EQ(TfPEDIPEDI::ColorTexto("Terminado"), QColor(Qt::red));
    EXPECT_EQ(TfPEDIPEDI::ColorTexto("Parcial"), QColor(Qt::blue));
    // An ordinary line yields an invalid colour, which means that it has no colour of its own.
    EXPECT_FALSE(TfPEDIPEDI::ColorTexto("").isValid());
    EXPECT_DOUBLE_EQ(w->PendienteEnviarLinea(5), 3);
    // Leaves a picture of the window in the temporary folder for a person to look at. Nothing is
    // checked on it.
    QPixmap(w->grab()).save(QDir::temp().filePath("TfPEDIPEDI.png"));
}

TEST_P(VentanaPedidos, HeaderChecksOnSave)
{
    // A number typed out of range is refused as the number is left.
    for (qint64 numero : {0LL, 1000000000LL}) {
        SCOPED_TRACE(numero);
        sink.Clear();
        w->AgregarClick();
        w->Table1->FieldByName("NumeroRegistro")->SetValue(numero);
        // The range check hangs from leaving the box. The value was set through the field, without
        // any focus change, so the handler is called by hand.
        w->EditNumeroRegistro->OnExit(w->EditNumeroRegistro);
        EXPECT_TRUE(Mostrado("¡ El valor debe estar entre 1 y 999999999 !"));
        w->pbCancelarClick();
    }
    struct Caso
    {
        qint64 numero;
        int cliente;
        QString mensaje;
        // Whether the order is stored in spite of the message: some messages refuse the save and
        // others only warn.
        bool grabado;
    };
    // 1000000000 is the first number above the limit and customer 0 means none given, so both are
    // refused. The third order repeats reference REF-1 of customer 1, already in order 3: that
    // only warns, and order 9 is stored.
    const QList<Caso> casos = {
        {1000000000, 1, "¡ El valor debe estar entre 1 y 999999999 !", false},
        {8, 0, "¡Debe asignar el Código del Cliente!", false},
        {9, 1, "Ya existen pedidos de este cliente con el mismo nº de Su Pedido!", true},
    };
    // The cases share one table and run in order. The proposed number is compared with the highest
    // one stored plus one, so it holds whatever the earlier cases saved.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        sink.Clear();
        w->AgregarClick();
        // A new order proposes the next number and today's date, pending.
        EXPECT_EQ(w->Table1->FieldByName("NumeroRegistro")->AsInteger(),
                  Leer("SELECT MAX(NumeroRegistro) FROM PEDIDO").toInt() + 1);
        EXPECT_EQ(w->Table1->FieldByName("Estado")->AsString(), "Pendiente");
        w->Table1->FieldByName("NumeroRegistro")->SetValue(c.numero);
        w->Table1->FieldByName("CodigoCliente")->SetValue(c.cliente);
        w->Table1->FieldByName("SuPedido")->SetValue("REF-1");
        EXPECT_EQ(w->GrabarDatos(), c.grabado);
        EXPECT_TRUE(Mostrado(c.mensaje));
        // A refused order is still open for editing, so it is dropped before the next case adds
        // its own.
        if (!c.grabado)
            w->pbCancelarClick();
        // Read from the table, so that a refused order is known to have left no row behind.
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = ?", {c.numero}).toInt(), c.grabado ? 1 : 0);
    }
}

TEST_P(VentanaPedidos, CustomerExitFillsTheDefaultsAndTheFirstAddress)
{
    // Two shipping addresses, so that the first one can be proposed and the other one chosen.
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Direccion) VALUES "
             "(1, 'Envio', '1', 'Muelle', 'Puerto 1'), (1, 'Envio', '2', 'Otro', 'Puerto 2')");
    w->AgregarClick();
    w->Table1->FieldByName("CodigoCliente")->SetValue(99);
    // Customer 99 does not exist: leaving the box reports it and returns false.
    EXPECT_FALSE(w->SalirCliente());
    EXPECT_TRUE(Mostrado("¡ No existe el cliente !"));
    w->Table1->FieldByName("CodigoCliente")->SetValue(1);
    ASSERT_TRUE(w->SalirCliente());
    EXPECT_EQ(w->Table1->FieldByName("Nombre")->AsString(), "Muelle");
    EXPECT_EQ(w->Table1->FieldByName("Direccion")->AsString(), "Puerto 1");
    EXPECT_EQ(w->Table1->FieldByName("CodigoDireccionEnvio")->AsString().trimmed(), "1");
    EXPECT_EQ(w->Table1->FieldByName("TipoPortes")->AsString(), "Debidos");
    // One entry more than the customer's two addresses.
    EXPECT_EQ(w->EditCodigoDireccion->count(), 3);
    EXPECT_EQ(w->EditCodigoDireccion->currentData().toString(), "1");
    // Choosing the other address copies it.
    EXPECT_TRUE(w->AsignarDireccionEnvio("2"));
    EXPECT_EQ(w->Table1->FieldByName("Direccion")->AsString(), "Puerto 2");
    ASSERT_TRUE(w->GrabarDatos());
    // The order was saved with the number proposed after 3. Its address code is the one chosen
    // last, not the one proposed with the customer.
    EXPECT_EQ(Leer("SELECT CodigoDireccionEnvio FROM PEDIDO WHERE NumeroRegistro = 4").toString().trimmed(), "2");
}

TEST_P(VentanaPedidos, LeavingACellCalculatesTheLine)
{
    w->Table2->Append();
    w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
    w->Table2->FieldByName("Cantidad")->SetValue(2);
    w->Table2->FieldByName("Precio")->SetValue(10);
    // 2 x 10 = 20, and 50% off leaves 10, which is the amount expected both in the field and in
    // the stored line.
    w->Table2->FieldByName("Dto2")->SetValue(50);
    // Leaving the second discount recomputes the amount only.
    ASSERT_TRUE(w->ComprobarCelda("Dto2"));
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Importe")->AsFloat(), 10);
    EXPECT_DOUBLE_EQ(w->Table2->FieldByName("Precio")->AsFloat(), 10);
    // Once the cell has been dealt with, its field is taken off the list of modified fields.
    EXPECT_FALSE(w->CamposModificados.contains("Dto2"));
    ASSERT_TRUE(w->GrabarLinea());
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM LPEDIDO WHERE NumeroRegistro = 3 AND Linea = 1").toDouble(), 10);
}

TEST_P(VentanaPedidos, ARateChangeAsksWhetherTheLinesAreRecalculated)
{
    ASSERT_TRUE(Linea("A", 2, 10));
    // The line is already stored at rate 1, which is what makes a new rate matter to it.
    w->Table1->Edit();
    w->Table1->FieldByName("Cambio")->SetValue(2);
    sink.Clear();
    // The question comes from within GrabarDatos, so its answer has to be waiting. "NO" saves the
    // new rate and leaves the lines alone.
    sink.Script({"NO"});
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_TRUE(Mostrado("El cambio que ha realizado afecta a las líneas del pedido. ¿Desea que se recalculen los "
                         "datos asociados a las líneas?"));
    EXPECT_DOUBLE_EQ(Leer("SELECT Cambio FROM PEDIDO WHERE NumeroRegistro = 3").toDouble(), 2);
    // Still 2 x 10 = 20: the new rate 2 is in the header and the line's amount was not touched.
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM LPEDIDO WHERE NumeroRegistro = 3 AND Linea = 1").toDouble(), 20);
    // Nothing is left marked for a forced recalculation once the question has been answered.
    EXPECT_TRUE(w->ForzadoRecalculoLineasPedido.isEmpty());
}

TEST_P(VentanaPedidos, DeletionRefusedForAServedOrderAndWholeOtherwise)
{
    ASSERT_TRUE(Linea("A", 2, 10));
    ASSERT_TRUE(Linea("B", 1, 10));
    Envio(1, 1, 3, 1, 1);
    // The user confirms and the order is refused all the same: the yes does not override the
    // shipment.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_TRUE(Mostrado("No es posible eliminar el pedido Nº: 3 por estar parcial o totalmente servido."));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 3").toInt(), 2);
    // Without delivery lines the order no longer counts as served, so the same command now removes
    // it.
    Ejecutar("DELETE FROM LALBARAN");
    sink.Script({"SI"});
    w->Eliminar1Click();
    // The lines go together with their header, so none is left without an order.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 3").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 3").toInt(), 0);
}

// The quotes module as the program installs it for the orders: what it was told.
class OfertasInstaladas : public TEstadosOfertaPedido
{
public:
    // Written as "quote/line". The three methods write to the same list in different shapes, so a
    // single comparison shows which calls came, with what and in what order.
    bool AsignaEstadoOfertadaLineas(const QList<QPair<int, int>>& Lineas) override
    {
        for (const auto& [oferta, linea] : Lineas)
            avisos << QString("%1/%2").arg(oferta).arg(linea);
        return true;
    }
    // Written as "quote/line=state", so it cannot be mistaken for the call above.
    bool AsignaEstadoLineas(const QList<QPair<int, int>>& Lineas, const QString& Estado) override
    {
        for (const auto& [oferta, linea] : Lineas)
            avisos << QString("%1/%2=%3").arg(oferta).arg(linea).arg(Estado);
        return true;
    }
    // Written as the quote's number alone: this call is about whole quotes, not lines.
    bool AsignaEstadoOfertas(const QList<int>& Ofertas) override
    {
        for (int o : Ofertas)
            avisos << QString::number(o);
        return true;
    }
    QStringList avisos;
};

TEST_P(VentanaPedidos, DeletingALineOrTheOrderTellsTheProgramsQuoteModule)
{
    OfertasInstaladas ofertas;
    // The program's quote module is reached through this function, which hands out the address of
    // a local object. It must be taken away before that object dies.
    EstablecerEstadosOfertaPedidoPrograma([&ofertas]() -> TEstadosOfertaPedido* { return &ofertas; });
    // Declared after ofertas and therefore destroyed before it, so the installed function is gone
    // before the object it points to, even when an ASSERT leaves the test early.
    const auto olvidar = qScopeGuard([] { EstablecerEstadosOfertaPedidoPrograma({}); });
    ASSERT_TRUE(Linea("A", 2, 10));
    ASSERT_TRUE(Linea("B", 1, 10));
    ASSERT_TRUE(Linea("B", 1, 10));
    // Each line is tied to the line of quote 12 that has its own number, so the notices tell which
    // line they come from.
    Ejecutar("UPDATE LPEDIDO SET NumeroOferta = 12, LineaOferta = Linea WHERE NumeroRegistro = 3");
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroRegistro", 3);
    w->Table2->First();
    sink.Script({"SI"});
    ASSERT_TRUE(w->EliminarLineaActual());
    // First the line that is free again, then its quote, whose overall state depends on its lines.
    EXPECT_EQ(ofertas.avisos, (QStringList{"12/1", "12"}));
    ofertas.avisos.clear();
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 3").toInt(), 0);
    // Two lines are left, so two line notices come, but quote 12 is named once: quotes are not
    // repeated for each of their lines.
    EXPECT_EQ(ofertas.avisos, (QStringList{"12/2", "12/3", "12"}));
}

TEST_P(VentanaPedidos, CommandsOfWindowsNotInTheProgramStayDisabled)
{
    // The variable structure, the quote import, the print and the e-mail of the current order
    // are in the program and their commands are built.
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfPEDIIOFE"));
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfPEDILCNF"));
    for (const char* clase : {"TfPEDIIOFE", "TfPEDILCNF"})
        EXPECT_TRUE(w->BotonesVentana.value(clase)->isEnabled()) << clase;
    EXPECT_TRUE(w->pbImprimir2->isEnabled());
    ASSERT_NE(w->pbMailing_EnviarEMail, nullptr);
    EXPECT_TRUE(w->pbMailing_EnviarEMail->isEnabled());
    // Batch e-mailing is a window of its own and has no button here. The e-mail button above sends
    // only the order shown.
    EXPECT_FALSE(w->BotonesVentana.contains("TfPEDILPEE"));
    ASSERT_TRUE(w->MenusVentana.value("TfPEDICOMP")->Enabled());
    EXPECT_TRUE(w->pbDuplicar->isEnabled());
    QStringList abiertas;
    // With this function set, a command reports the class and the order here instead of opening a
    // window.
    w->AbrirVentanaPedido = [&](const QString& clase, int numero) { abiertas << clase + ":" + QString::number(numero); };
    w->MenusVentana.value("TfPEDICOMP")->Click();
    EXPECT_EQ(abiertas, QStringList{"TfPEDICOMP:3"});
    TRegistroClases::Instance().Eliminar("TfPEDICOMP");
    // The commands are enabled or disabled by this call, according to the classes registered at
    // that moment.
    w->AplicarVentanasRegistradas();
    EXPECT_FALSE(w->MenusVentana.value("TfPEDICOMP")->Enabled());
    // The registry is shared by the program, so the class taken out is put back.
    RegistrarVentanasPedidos();
}

// The quote import from the button: a new order made from the chosen quote, or the lines put
// into the order shown; the window moves to the order; a filtered window refuses it.
TEST_P(VentanaPedidos, QuoteImportIntoANewOrderOrTheShownOne)
{
    OfertasInstaladas ofertas;
    EstablecerEstadosOfertaPedidoPrograma([&ofertas]() -> TEstadosOfertaPedido* { return &ofertas; });
    // The function installed above refers to the local ofertas, so it is withdrawn before that
    // object is destroyed.
    const auto olvidar = qScopeGuard([] { EstablecerEstadosOfertaPedidoPrograma({}); });
    for (const char* t : {"OFERTA", "LOFERTA"})
        Tabla(QString::fromLatin1(t));
    // The quote belongs to customer 1, the customer of order 3. Its reference SU-REF is what the
    // new order is expected to take as its own SuPedido.
    Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, EstadoGlobal, SuReferencia, CodigoMoneda,"
             " Cambio, ImportePortes) VALUES (12, '2026-03-01', 1, 'Ofertada', 'SU-REF', 1, 1, 0)");
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, Precio,"
             " Estado) VALUES (12, 1, 1, 'A', 'Art A', 2, 10, 'Ofertada'), (12, 2, 1, 'B', 'Art B', 1, 5, 'Ofertada')");
    // The choice: the whole quote, through the real dialog shown modally.
    int elecciones = 0;
    w->MostrarSeleccionOfertas = [&](TfPEDIIOFE& v) {
        ++elecciones;
        EXPECT_EQ(v.CodigoClienteOfertas, 1);
        // A child of the dialog, so it is destroyed with it and cannot fire on a dialog that is
        // gone.
        auto* espera = new QTimer(&v);
        QObject::connect(espera, &QTimer::timeout, [&v, espera] {
            // The quotes may not be loaded at the first ticks. The timer keeps trying until one
            // load has finished, as there is no row to choose before that.
            if (v.Cargas() == 0)
                return;
            // Stopped before acting, so that a further tick cannot choose the quote a second time.
            espera->stop();
            v.DBGrid1->setCurrentCell(0, 1);
            v.DBGrid1DblClick();
            v.pbConforme->click();
        });
        // Started before the dialog runs, since the next call returns only when the dialog is
        // closed. Its ticks are handled by the dialog's own event loop.
        espera->start(0);
        v.ImportacionOfertas();
    };
    // "SI" asks for a new order. The answer "NO", further down, puts the lines into the order
    // shown.
    sink.Script({"SI"});
    w->BotonesVentana.value("TfPEDIIOFE")->click();
    EXPECT_EQ(elecciones, 1);
    EXPECT_EQ(w->Table1->FieldByName("NumeroRegistro")->AsInteger(), 4);
    EXPECT_EQ(w->Table1->FieldByName("SuPedido")->AsString(), "SU-REF");
    EXPECT_EQ(w->Table2->RecordCount(), 2);
    // Each line keeps the quote and the quote line that it came from, which is what later lets a
    // deletion notify the right quote.
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, NumeroOferta, LineaOferta FROM LPEDIDO WHERE NumeroRegistro = 4"
                    " ORDER BY Linea"),
              "1,A,12,1\n2,B,12,2");
    // Both lines are reported as accepted before the quote itself is named, once.
    EXPECT_EQ(ofertas.avisos, (QStringList{"12/1=Aceptada", "12/2=Aceptada", "12"}));

    // "NO": into the order shown (order 3), after its lines.
    w->Table1->Locate("NumeroRegistro", 3);
    // Order 3 gets a line of its own first, so that the imported ones have to be numbered after
    // it.
    ASSERT_TRUE(Linea("A", 1, 1));
    sink.Clear();
    sink.Script({"NO"});
    w->pbImportar2_OfertaClick();
    EXPECT_EQ(w->Table1->FieldByName("NumeroRegistro")->AsInteger(), 3);
    // The typed line has no quote, shown as 0. The two imported lines follow it as 2 and 3.
    EXPECT_EQ(Filas("SELECT Linea, NumeroOferta FROM LPEDIDO WHERE NumeroRegistro = 3 ORDER BY Linea"),
              "1,0\n2,12\n3,12");
    EXPECT_EQ(w->Table2->RecordCount(), 3);

    // A filtered window refuses before anything is asked.
    w->Table1->SetFiltroUsuario("NumeroRegistro = 3");
    sink.Clear();
    w->pbImportar2_OfertaClick();
    EXPECT_TRUE(Mostrado("¡Debe eliminar los filtros antes de realizar este proceso!"));
    // Still the two earlier choices: the refusal came before the dialog was opened.
    EXPECT_EQ(elecciones, 2);
    w->Table1->SetFiltroUsuario({});
}

// "Agregar Precio a Especificaciones": every line saved in the window, typed, split in optimal
// lots or imported from a quote, is offered once as the customer's specification of its
// article; "NO" asks nothing more and writes nothing.
TEST_P(VentanaPedidos, EverySavedLineIsOfferedOnceAsTheCustomersSpecification)
{
    OfertasInstaladas ofertas;
    EstablecerEstadosOfertaPedidoPrograma([&ofertas]() -> TEstadosOfertaPedido* { return &ofertas; });
    const auto olvidar = qScopeGuard([] { EstablecerEstadosOfertaPedidoPrograma({}); });
    for (const char* t : {"OFERTA", "LOFERTA"})
        Tabla(QString::fromLatin1(t));
    // The quote brings articles C and D, which the customer has no specification for yet.
    Ejecutar("INSERT INTO OFERTA (NumeroOferta, FechaOferta, CodigoCliente, EstadoGlobal, CodigoMoneda, Cambio, "
             "ImportePortes) VALUES (12, '2026-03-01', 1, 'Ofertada', 1, 1, 0)");
    Ejecutar("INSERT INTO LOFERTA (NumeroOferta, Linea, CodigoCliente, CodigoArticulo, Descripcion, Cantidad, Precio,"
             " Estado) VALUES (12, 1, 1, 'C', 'Art C', 2, 7, 'Ofertada'), (12, 2, 1, 'D', 'Art D', 1, 8, 'Ofertada')");
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, DescripcionAmpliada, LoteOptimo) VALUES "
             "('C', 'Art C', '', 0), ('D', 'Art D', '', 0), ('L', 'Art L', '', 10)");
    // Article L already has the customer's specification, with price 9 and ranges by optimal lot.
    // That makes it the article to split, and it is the "L,9" present in every expected list.
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, PrecioVenta, RangosPorLoteOptimo) "
             "VALUES (1, 'L', 'L del cliente', 9, 'SI')");
    // The parameter that makes the window offer a specification for each line it saves.
    Ejecutar("UPDATE PARAPEDI SET AgregarPrecioAEspec = 'SI'");
    const QString pregunta = "¿Desea generar una especificación para esta línea?";
    // Counts this question alone, as other questions are asked in the same cases. A comparison
    // that holds adds 1.
    const auto preguntas = [&] {
        int n = 0;
        for (const auto& e : sink.Shown())
            n += e.text == pregunta;
        return n;
    };
    const auto especificaciones = [&] {
        return Filas("SELECT CodigoArticulo, PrecioVenta FROM CLIEARTI ORDER BY CodigoArticulo");
    };
    w->MostrarSeleccionOfertas = [](TfPEDIIOFE& v) {
        for (int linea : {1, 2}) {
            TLineaSeleccionOferta e;
            e.NumeroOferta = 12;
            e.Linea = linea;
            e.Cantidad = linea == 1 ? 2 : 1;
            e.Estado = "Aceptada";
            v.Elegidas << e;
        }
    };
    // The cases run in order on the same order and the specifications pile up: each expected list
    // holds what the earlier cases wrote. Moving a case changes the results of those after it.
    const struct
    {
        const char* nombre;
        std::function<void()> grabar;
        QStringList respuestas;
        int preguntas;
        QString especificaciones;
    } casos[] = {
        {"typed, NO", [&] { EXPECT_TRUE(Linea("A", 2, 10)); }, {"NO"}, 1, "L,9"},
        {"typed, SI", [&] { EXPECT_TRUE(Linea("B", 3, 5)); }, {"SI"}, 1, "B,5\nL,9"},
        {"from a quote into the order shown", [&] { w->pbImportar2_OfertaClick(); }, {"NO", "SI", "NO"}, 2,
         "B,5\nC,7\nL,9"},
        {"split in optimal lots", [&] {
             // The answers in order: "SI" to enter the total, 25 as the total, then a "NO" for
             // each of the two lines written, 20 and 5. That makes two specification questions,
             // and the list stays as it was.
             w->Table2->Append();
             w->Table2->FieldByName("CodigoArticulo")->SetValue("L");
             // False because the typed line was replaced by the split ones, so there is no current
             // cell to go on with.
             EXPECT_FALSE(w->ComprobarCelda("CodigoArticulo"));
         },
         {"SI", "25", "NO", "NO"}, 2, "B,5\nC,7\nL,9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        sink.Clear();
        sink.Script(c.respuestas);
        c.grabar();
        // In the quote case three answers are scripted and two questions counted: the first "NO"
        // chooses the order shown, and the other two answer for C, accepted, and D, declined.
        EXPECT_EQ(preguntas(), c.preguntas);
        EXPECT_EQ(especificaciones(), c.especificaciones);
    }
    // All the cases wrote to order 3: two typed lines, two from the quote and the 25 units of L as
    // 20 and 5.
    EXPECT_EQ(Filas("SELECT CodigoArticulo, Cantidad FROM LPEDIDO WHERE NumeroRegistro = 3 ORDER BY Linea"),
              "A,2\nB,3\nC,2\nD,1\nL,20\nL,5");
}

// Another area's window as the program would register it: what it was given and whether it
// applied it.
class VentanaDeOtraArea : public TForm
{
    Q_OBJECT
public:
    using TForm::TForm;
    // Reads the property at the moment of the call, so a filled value shows that the preset was
    // set before the window was told to apply it.
    Q_INVOKABLE void pbAplicarClick() { aplicada = property("CodigoArticulo").toString(); }
    // Static, so it can be read without the window at hand. It keeps its value between windows and
    // has to be cleared before each use.
    static inline QString aplicada;
};

// The values of a preset's properties, joined by "|" (dates as ISO dates).
static QString TextoPreset(const QVariantMap& Preset, const QStringList& Claves)
{
    QStringList v;
    for (const QString& c : Claves) {
        const QVariant x = Preset.value(c);
        // A date becomes, for example, 2026-03-10. A property missing from the preset becomes an
        // empty text, so its place between the bars is kept.
        v << (x.typeId() == QMetaType::QDate ? x.toDate().toString(Qt::ISODate) : x.toString());
    }
    return v.join('|');
}

TEST_P(VentanaPedidos, EdiFtpAndComponentAvailabilityOpenByClassNameOnceRegistered)
{
    const QStringList clases = {"TfODETEORS", "TfODETCFTP", "TfPRODCDIS"};
    // Found by its object name, the way to reach a widget that is not taken from a member of the
    // window.
    QPushButton* disponibilidad = w->findChild<QPushButton*>("pbAccederA_DisponibilidadComponentes");
    ASSERT_NE(disponibilidad, nullptr);
    EXPECT_EQ(disponibilidad->text(), "Disponibilidad de Componentes");
    // The button sits on the stocks page and not on the window's button bar.
    EXPECT_EQ(disponibilidad->parentWidget(), w->PaginaStocks()->Pagina());
    EXPECT_EQ(w->BotonesVentana.value("TfODETEORS")->toolTip(),
              "Generar Mensaje EDI de Respuesta de Pedido en formato ORDRSP");
    EXPECT_EQ(w->BotonesVentana.value("TfODETCFTP")->toolTip(), "Consulta del Buzón FTP");
    EXPECT_EQ(w->MenusVentana.value("TfPRODCDIS")->Caption(), "Acceso a Disponibilidad de Componentes");
    // Their areas are not in the program: off.
    for (const QString& clase : clases)
        EXPECT_FALSE(w->BotonesVentana.value(clase)->isEnabled()) << qPrintable(clase);
    EXPECT_FALSE(w->MenusVentana.value("TfPRODCDIS")->Enabled());

    // One test class plays the three windows, which is enough because they are reached by class
    // name and properties only.
    for (const QString& clase : clases)
        TRegistroClases::Instance().RegistrarVentana(clase, [](QWidget* p) { return new VentanaDeOtraArea(p); });
    // The registry outlives the test, so the three names are taken out again. Left in, they would
    // enable the buttons for the tests that follow.
    const auto olvidar = qScopeGuard([&] {
        for (const QString& clase : clases)
            TRegistroClases::Instance().Eliminar(clase);
    });
    w->AplicarVentanasRegistradas();
    for (const QString& clase : clases)
        EXPECT_TRUE(w->BotonesVentana.value(clase)->isEnabled()) << qPrintable(clase);
    EXPECT_TRUE(w->MenusVentana.value("TfPRODCDIS")->Enabled());

    // The order is the EDI windows' preset; the mailbox opens on its order-response page.
    const QVariantMap edi = w->PresetVentana("TfODETEORS");
    EXPECT_EQ(edi.value("NumeroRegistro").toInt(), 3);
    EXPECT_EQ(edi.value("CodigoCliente").toInt(), 1);
    EXPECT_EQ(edi.value("Fecha").toDateTime().date(), QDate(2026, 3, 10));
    // The range starts and ends at the same order and the same day, so exactly order 3 is covered.
    EXPECT_EQ(TextoPreset(edi, {"CodigoCliente", "DesdeRegistro", "HastaRegistro", "DesdeFecha", "HastaFecha"}),
              "1|3|3|2026-03-10|2026-03-10");
    // The mailbox takes no order, only the customer and the page to show.
    EXPECT_EQ(TextoPreset(w->PresetVentana("TfODETCFTP"), {"CodigoCliente", "PaginaActiva"}), "1|PagORDRSP");
    // The availability needs a line with an article: its route by the line's version, its
    // quantity.
    EXPECT_TRUE(w->PresetVentana("TfPRODCDIS").isEmpty());
    Tabla("RUTA");
    // Two routes for article A: R2 without a version and R9 for version V2. The line below has no
    // version, so R2 is the one to be found.
    Ejecutar("INSERT INTO RUTA (CodigoArticulo, CodigoRuta, Version, Situacion) VALUES ('A', 'R2', '', 'En Vigor'), "
             "('A', 'R9', 'V2', 'En Vigor')");
    ASSERT_TRUE(Linea("A", 4, 10));
    const QVariantMap componentes = w->PresetVentana("TfPRODCDIS");
    EXPECT_EQ(componentes.value("CodigoArticulo").toString(), "A");
    EXPECT_EQ(componentes.value("CodigoRuta").toString(), "R2");
    EXPECT_DOUBLE_EQ(componentes.value("Cantidad").toDouble(), 4);

    // Opened by class name with its preset as properties; the availability applies it at once.
    // A user without the right to that program opens nothing.
    Usuarios({TUsuario("TOTAL"), TUsuario("SIN", "Normal", {}, {}, "Consulta de Disponibilidad de Componentes")});
    const QString usuario = CodigoUsuarioActivo;
    // The active user is a global variable, so its value is put back whichever way the test ends.
    const auto restaurar = qScopeGuard([usuario] { CodigoUsuarioActivo = usuario; });
    // The windows are opened without a parent and the test holds no pointer to them, so they are
    // looked for among the program's top-level widgets by their type.
    const auto contarAbiertas = [] {
        int n = 0;
        for (QWidget* v : QApplication::topLevelWidgets())
            n += qobject_cast<VentanaDeOtraArea*>(v) ? 1 : 0;
        return n;
    };
    CodigoUsuarioActivo = "SIN";
    disponibilidad->click();
    EXPECT_EQ(contarAbiertas(), 0);
    CodigoUsuarioActivo = "TOTAL";
    // Cleared so that a value found afterwards can only come from the window opened by this click.
    VentanaDeOtraArea::aplicada.clear();
    disponibilidad->click();
    QList<VentanaDeOtraArea*> abiertas;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<VentanaDeOtraArea*>(v))
            abiertas << o;
    // Asserted before first() is used, as an empty list has no first element. A failure prints the
    // last message shown, which usually says why nothing was opened.
    ASSERT_EQ(abiertas.size(), 1) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
    VentanaDeOtraArea* abierta = abiertas.first();
    EXPECT_EQ(abierta->property("CodigoRuta").toString(), "R2");
    // The order's number travels with the availability's own values.
    EXPECT_EQ(abierta->property("NumeroRegistro").toInt(), 3);
    // The window opened had already applied its preset by the time the click returned.
    EXPECT_EQ(VentanaDeOtraArea::aplicada, "A");
    // Deleted here so that the search for the EDI window further down, which keeps the last match
    // it finds, cannot pick this one up.
    delete abierta;
    QStringList vistas;
    w->AbrirVentanaPedido = [&](const QString& clase, int numero) { vistas << clase + ":" + QString::number(numero); };
    w->BotonesVentana.value("TfODETCFTP")->click();
    w->MenusVentana.value("TfPRODCDIS")->Click();
    // The button and the menu entry follow the same path: each passes its class and the order
    // shown.
    EXPECT_EQ(vistas, (QStringList{"TfODETCFTP:3", "TfPRODCDIS:3"}));
    // Without the right to the EDI export nothing is opened, whatever the order.
    Usuarios({TUsuario("SINEDI", "Normal", {}, {}, "Exportación de Mensajes EDI de Respuesta de Pedidos de Cliente")});
    CodigoUsuarioActivo = "SINEDI";
    vistas.clear();
    w->BotonesVentana.value("TfODETEORS")->click();
    // The right is checked before the function that opens windows is called, so not even that call
    // is made.
    EXPECT_TRUE(vistas.isEmpty());
    CodigoUsuarioActivo = "TOTAL";
    w->BotonesVentana.value("TfODETEORS")->click();
    EXPECT_EQ(vistas, QStringList{"TfODETEORS:3"});
    // Made by class name, the export is an instance of its own with exactly this order.
    w->AbrirVentanaPedido = nullptr;
    w->BotonesVentana.value("TfODETEORS")->click();
    VentanaDeOtraArea* edicion = nullptr;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (auto* o = qobject_cast<VentanaDeOtraArea*>(v))
            edicion = o;
    ASSERT_NE(edicion, nullptr);
    // The name ends in one S more than the one that follows from the class, so it is not the name
    // of the ordinary export window.
    EXPECT_EQ(edicion->objectName(), "fODETEORSS");
    EXPECT_EQ(edicion->property("DesdeRegistro").toInt(), 3);
    EXPECT_EQ(edicion->property("HastaRegistro").toInt(), 3);
    EXPECT_EQ(edicion->property("HastaFecha").toDate(), QDate(2026, 3, 10));
    delete edicion;
}

TEST_P(VentanaPedidos, EMailOfTheOrderShownGoesThroughTheOrderEMail)
{
    QStringList listados;
    // Replaces the function that prints the confirmation to a PDF. It notes the order and the
    // customer and then fails with a reason, so no document is made and the way an error reaches
    // the user can be followed.
    TMDPedidos::ListadoConfirmacionPDF() = [&](qint32 pedido, qint32 cliente, const QString&, const QString&,
                                               const QString&, const QString&, QString& error) {
        listados << QString("%1/%2").arg(pedido).arg(cliente);
        error = "Selección incorrecta";
        return false;
    };
    // The function is shared by the program, so the real one is put back at the end.
    const auto restaurar = qScopeGuard([] { TMDPedidos::ListadoConfirmacionPDF() = &TfPEDILCNF::ImprimirPedidoPDF; });
    EXPECT_EQ(w->pbMailing_EnviarEMail->toolTip(), "Enviar el documento en formato PDF por Correo Electrónico");
    // Without the confirmation listing's right nothing is printed or sent.
    Usuarios({TUsuario("TOTAL"), TUsuario("SIN", "Normal", {}, {}, "Listado de Confirmación de Pedidos")});
    const QString usuario = CodigoUsuarioActivo;
    // Puts back the global active user, also when an assertion ends the test early.
    const auto volver = qScopeGuard([usuario] { CodigoUsuarioActivo = usuario; });
    CodigoUsuarioActivo = "SIN";
    sink.Clear();
    w->pbMailing_EnviarEMail->click();
    EXPECT_TRUE(listados.isEmpty());
    EXPECT_TRUE(Mostrado("No tiene acceso al programa Listado de Confirmación de Pedidos"));
    // With it, the order shown and its customer go to the listing; its refusal is shown.
    CodigoUsuarioActivo = "TOTAL";
    sink.Clear();
    w->pbMailing_EnviarEMail->click();
    // Order 3 and its customer 1, requested once.
    EXPECT_EQ(listados, QStringList{"3/1"});
    bool motivo = false;
    // Searched as a part of the text, because the window may add its own words around the reason.
    for (const auto& e : sink.Shown())
        motivo = motivo || e.text.contains("Selección incorrecta");
    EXPECT_TRUE(motivo) << (sink.Shown().isEmpty() ? std::string("nada") : sink.Shown().last().text.toStdString());
    // Not while the order is being edited: it would go as last saved.
    w->Table1->Edit();
    w->pbMailing_EnviarEMail->click();
    // Still the single earlier request: the click made during the edition got no further than its
    // warning.
    EXPECT_EQ(listados.size(), 1);
    EXPECT_TRUE(Mostrado("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
    w->pbCancelarClick();
}

TEST_P(VentanaPedidos, ElectronicDocumentsPictureAndTheAttachedWordDocument)
{
    // A second order with a document of its own, so that a deletion that took too much would be
    // noticed.
    Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, Fecha, CodigoCliente, Estado) VALUES (4, ?, 1, 'Pendiente')",
             {QDateTime(QDate(2026, 3, 11), QTime(0, 0))});
    // The two rows share the table name and the object's identifier and differ in the key, which
    // is the order's number. A deletion has to use the three of them.
    Ejecutar("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre) VALUES "
             "('PEDIDO', '3', 'DocumentoWord', 'docx', 'pedido.docx'), ('PEDIDO', '4', 'DocumentoWord', 'docx', 'x.docx')");
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroRegistro", 3));
    ASSERT_NE(w->pbDocumentacionElectronica, nullptr);
    EXPECT_EQ(w->pbDocumentacionElectronica->toolTip(), "Acceso a la Documentación Electrónica");
    // The property is what marks the button for an order that has documents. It follows the
    // current order and is checked again after the deletion and after moving to order 4.
    EXPECT_TRUE(w->pbDocumentacionElectronica->property("ConDocumentos").toBool());
    EXPECT_EQ(w->pbWord->toolTip(), "Crear/Revisar documento Word adjunto");
    EXPECT_EQ(w->pbBorrar_DocumentoWord->toolTip(), "Eliminar el documento Word adjunto");
    // "NO" keeps it; "SI" deletes this order's and no other.
    sink.Script({"NO"});
    w->pbBorrar_DocumentoWord->click();
    EXPECT_TRUE(Mostrado("¿Desea eliminar el documento adjunto definitivamente?"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM BLOBTAB WHERE ClaveTabla = '3'").toInt(), 1);
    sink.Script({"SI"});
    w->pbBorrar_DocumentoWord->click();
    // Only the row of order 4 is left.
    EXPECT_EQ(Filas("SELECT NombreTabla, ClaveTabla, IdObjeto FROM BLOBTAB"), "PEDIDO,4,DocumentoWord");
    EXPECT_FALSE(w->pbDocumentacionElectronica->property("ConDocumentos").toBool());
    ASSERT_TRUE(w->Table1->Locate("NumeroRegistro", 4));
    EXPECT_TRUE(w->pbDocumentacionElectronica->property("ConDocumentos").toBool());
}

TEST_P(VentanaPedidos, PaymentByLinkPageLightAndRequest)
{
    ASSERT_NE(w->TabTPVVirtual, nullptr);
    EXPECT_EQ(w->pbDinero_SolicitarPagoTPVVirtual->toolTip(), "Solicitar el Pago mediante el TPV Virtual");
    // Not the gateway's payment method: the page is hidden, the light white, a request does
    // nothing.
    EXPECT_FALSE(w->TabTPVVirtual->TabVisible());
    EXPECT_EQ(w->SemaforoTpvVirtual->property("Color").toString(), QColor(Qt::white).name());
    // A made-up key of 24 bytes. The multiplier 37 is odd, so no two of the 24 bytes are equal.
    QByteArray clave(24, '\0');
    for (int i = 0; i < clave.size(); ++i)
        clave[i] = char(i * 37 + 11);
    QString cfgTPV;
    // The memo is stored protected, never with the key in clear, so it goes through the same
    // function that the program uses. Its CodigoFPago=5 is the payment method that order 3 is
    // given further down to make the page appear.
    ASSERT_TRUE(ClavesTPVVirtual::MemoProtegido("ClaveSHA256=" + QString::fromLatin1(clave.toBase64()) +
                                                    "\r\nCodigoComercio=1\r\nMoneda=978\r\nTerminal=1\r\n"
                                                    "CaducidadEnlace=3\r\nCodigoFPago=5",
                                                cfgTPV));
    Ejecutar("UPDATE PARAPEDI SET CfgTPVVirtual = ?", {cfgTPV});
    Ejecutar("UPDATE CLIENTE SET DirecCorreoElectronico = 'a@x'");
    ASSERT_TRUE(Linea("A", 2, 10));
    QStringList llamadas;
    // Both functions of the payment service are replaced, so nothing leaves the machine. Each
    // notes its call, so their order can be checked. This one answers that the request was taken.
    TEnlacesPagoPedido::Servicio().trataPeticion = [&](const QString&, const QString&, QString& resp, QString&) {
        llamadas << "solicitud";
        resp = "<RETORNOXML><CODIGO>0</CODIGO></RETORNOXML>";
        return true;
    };
    // Answers the status query with an operation for order 3 in state F, which the page later
    // shows as "Estado=Finalizado".
    TEnlacesPagoPedido::Servicio().consultaOperaciones = [&](const QString&, const QString&, QString& resp, QString&) {
        llamadas << "consulta";
        resp = "<Messages><Version><Message><Response><Ds_Order>3</Ds_Order><Ds_Response>0190</Ds_Response>"
               "<Ds_State>F</Ds_State></Response></Message></Version></Messages>";
        return true;
    };
    // Assigning an empty service drops both functions, which refer to local variables of this
    // test.
    const auto olvidar = qScopeGuard([] { TEnlacesPagoPedido::Servicio() = {}; });
    sink.Clear();
    w->pbDinero_SolicitarPagoTPVVirtual->click();
    EXPECT_TRUE(llamadas.isEmpty());
    // For another payment method the button is silent: no call and no message either.
    EXPECT_TRUE(sink.Shown().isEmpty());
    // The gateway's payment method: the page shows; the request is sent, the page comes forward
    // with the request's status, the light turns red (requested today).
    Ejecutar("UPDATE PEDIDO SET CodigoFPago = 5 WHERE NumeroRegistro = 3");
    // The payment method was changed behind the window's back, so the orders are read again and
    // order 3 is located anew.
    w->pbRefrescarClick();
    ASSERT_TRUE(w->Table1->Locate("NumeroRegistro", 3));
    EXPECT_TRUE(w->TabTPVVirtual->TabVisible());
    w->pbDinero_SolicitarPagoTPVVirtual->click();
    EXPECT_TRUE(Mostrado("Solicitud de pago enviada"));
    // The request goes first and its status is asked for straight afterwards, within the same
    // click.
    EXPECT_EQ(llamadas, (QStringList{"solicitud", "consulta"}));
    EXPECT_EQ(w->PageControl1->ActivePage(), w->TabTPVVirtual);
    EXPECT_TRUE(w->MemoTPVVirtual->toPlainText().contains("Estado=Finalizado")) << qPrintable(w->MemoTPVVirtual->toPlainText());
    EXPECT_EQ(w->SemaforoTpvVirtual->property("Color").toString(), QColor(Qt::red).name());
    // The date of the request is stored in the order, so the fact that it was made outlives the
    // window.
    EXPECT_FALSE(Leer("SELECT FechaSolicitudTPVVirtual FROM PEDIDO WHERE NumeroRegistro = 3").isNull());
    // Again: refused.
    w->pbDinero_SolicitarPagoTPVVirtual->click();
    // The order already has a request, so a second click is answered with this refusal.
    EXPECT_TRUE(Mostrado("No puede volver a generar una solicitud de pago para este documento"));
}

TEST_P(VentanaPedidos, ColumnsByTheParametersListingAndTheUsersGridLayout)
{
    // Looks the column up by its field. A field without a column is reported as a failure, so that
    // a missing column is not taken for a hidden one.
    const auto visible = [&](const char* campo) {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return w->DBGrid1->Columns[i]->Visible;
        ADD_FAILURE() << campo;
        return false;
    };
    // All discounts while their number is unset; no version without version control.
    EXPECT_FALSE(visible("Version"));
    EXPECT_TRUE(visible("Dto3"));
    // (The general parameters are read as a company opens.)
    Ejecutar("UPDATE PARAGENE SET NumeroDtosLineaVenta = 2");
    // The module is made to read the general parameters again as if company 1 were being opened.
    // The active company is a global, set just for that call and then put back.
    const int empresa = CodigoEmpresaActiva;
    CodigoEmpresaActiva = 1;
    modulo->ModuloDatosCreate();
    CodigoEmpresaActiva = empresa;
    Ejecutar("UPDATE PARAALMA SET ControlVersion = 'SI'");
    // (The programmable listing's window is in the program.)
    TRegistroClases::Instance().RegistrarVentana("TfGENECPRO", [](QWidget*) -> TForm* { return nullptr; });
    // The columns are decided as the window is built, so a new one is needed to see the changed
    // parameters.
    w = std::make_unique<TfPEDIPEDI>();
    // The class had to be registered only while the window was built. It is taken out at once, so
    // the registry is left as it was.
    TRegistroClases::Instance().Eliminar("TfGENECPRO");
    EXPECT_TRUE(visible("Version"));
    EXPECT_TRUE(visible("Dto2"));
    // With two discounts per line set in the parameters, Dto2 is shown and Dto3 is not.
    EXPECT_FALSE(visible("Dto3"));

    // The programmable listing lists the lines or the orders, as answered.
    TDataSet* listado = nullptr;
    modulo->ListadoProgramable = [&](TDataSet* ds, const QString&, const QString&, const QString&) { listado = ds; };
    // The function keeps a reference to the local variable listado, so it is removed before that
    // variable goes.
    const auto olvidar = qScopeGuard([&] { modulo->ListadoProgramable = nullptr; });
    sink.Script({"SI"});
    w->ListadoProgramable1->Click();
    EXPECT_TRUE(Mostrado("¿Desea realizar el Listado Programable de las Líneas?"));
    // The same dataset object that the grid uses, not a copy: "SI" gives the lines and "NO" the
    // orders.
    EXPECT_EQ(listado, w->Table2->DataSet());
    sink.Script({"NO"});
    w->ListadoProgramable1->Click();
    EXPECT_EQ(listado, w->Table1->DataSet());

    // A moved column is kept when the window closes and applied when it opens again; the grid's
    // pop-up entry deletes it.
    Tabla("FILTRO");
    // Gives the column's present position, or -1 when no column has that field.
    const auto columna = [&](const char* campo) {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return i;
        return -1;
    };
    // Both the position and the width are changed, so that each can be looked for after the window
    // opens again.
    w->DBGrid1->Columns.Move(columna("Importe"), 0);
    w->DBGrid1->Columns[0]->Width = 211;
    w->DBGrid1->LayoutChanged();
    // Tells the module that this grid was changed. Only then is there a layout to be kept on
    // closing.
    modulo->GuardarRejillaCambiada(w->DBGrid1, 0, 0);
    // The yes to keeping the changed layout, ready for when the window closes.
    sink.Script({"SI"});
    // The window may delete itself once closed, so the pointer gives up its ownership first.
    // Keeping it would delete the window twice.
    w.release()->Close();
    // A deferred deletion waits for the event loop. Sending those events here makes sure that the
    // window is gone, with its layout stored, before the table is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 1);
    w = std::make_unique<TfPEDIPEDI>();
    EXPECT_EQ(columna("Importe"), 0);
    EXPECT_EQ(w->DBGrid1->Columns[0]->Width, 211);
    // The parameters still hide their columns in the saved order.
    EXPECT_FALSE(visible("Dto3"));
    auto* menu = w->findChild<TPopupMenu*>("MenuLineas");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->Items()->Find("&Restaurar Configuración Original Rejilla"), nullptr);
    menu->Items()->Find("&Restaurar Configuración Original Rejilla")->Click();
    // The entry removes the stored row, so the next window opens with the original grid.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM FILTRO").toInt(), 0);
}

TEST_P(VentanaPedidos, LeavingADiscountSavesTheHeaderAndACurrencyBringsItsRate)
{
    ASSERT_TRUE(Linea("A", 2, 10));
    // Found by its object name inside the page control.
    auto* dto = w->PageControl1->findChild<TDBEdit*>("EditDtoComercial");
    ASSERT_NE(dto, nullptr);
    w->Table1->Edit();
    w->Table1->FieldByName("DtoComercial")->SetValue(10);
    // Leaving the box is what saves, so its handler is called after the value has been set through
    // the field.
    dto->OnExit(dto);
    // The dataset is back to browsing: the edit was posted, not left open.
    EXPECT_EQ(w->Table1->State(), dsBrowse);
    EXPECT_DOUBLE_EQ(Leer("SELECT DtoComercial FROM PEDIDO WHERE NumeroRegistro = 3").toDouble(), 10);
    // Still 2 x 10 = 20: the subtotal does not include the commercial discount.
    EXPECT_EQ(w->LabelSubtotal->text(), "20,00");

    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dólar', 1.5, 2)");
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoMoneda")->SetValue(2);
    // Setting the currency field is enough to bring its rate, with no box to be left.
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("Cambio")->AsFloat(), 1.5);
    w->Table1->FieldByName("CodigoMoneda")->SetValue(9);
    // Currency 9 does not exist, so the rate falls back to 1 and does not keep the 1.5 of the
    // former one.
    EXPECT_DOUBLE_EQ(w->Table1->FieldByName("Cambio")->AsFloat(), 1);
    w->pbCancelarClick();
}

TEST_P(VentanaPedidos, ACurrencyChosenInTheListSavesTheOrderWithItsRate)
{
    // The list is read as the window opens.
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dólar', 1.5, 2)");
    // The first window is destroyed before the new one is built, so only the one that has read the
    // dollar is left.
    w.reset();
    w = std::make_unique<TfPEDIPEDI>();
    w->show();
    ASSERT_NE(w->EditCodigoMoneda, nullptr);
    // The currency of the fixture and the dollar.
    ASSERT_EQ(w->EditCodigoMoneda->count(), 2);
    const int i = w->EditCodigoMoneda->findText("Dólar");
    ASSERT_GE(i, 0);
    // Changing the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is emitted by hand after it.
    w->EditCodigoMoneda->setCurrentIndex(i);
    emit w->EditCodigoMoneda->activated(i);
    EXPECT_EQ(w->Table1->State(), dsBrowse);
    // The choice saved the order by itself, the currency together with its rate.
    EXPECT_EQ(Filas("SELECT CodigoMoneda, Cambio FROM PEDIDO WHERE NumeroRegistro = 3"), "2,1.5");
    // A new order is not saved by the choice: its own confirmation saves it.
    w->AgregarClick();
    const int euro = w->EditCodigoMoneda->findText("Euro");
    ASSERT_GE(euro, 0);
    w->EditCodigoMoneda->setCurrentIndex(euro);
    emit w->EditCodigoMoneda->activated(euro);
    // Still an insertion: order 3 was saved by the same gesture only because it already existed.
    EXPECT_EQ(w->Table1->State(), dsInsert);
    w->pbCancelarClick();
}

// The orders to a text file and back: a file with a row that cannot be stored leaves nothing
// and names the row; the whole file makes the order, its lines keeping their prices.
TEST_P(VentanaPedidos, OrdersGoToATextFileAndComeBackWholeOrNotAtAll)
{
    TTempFolder carpeta;
    const QString fichero = carpeta.File("PEDIDOS.TXT");
    // The separator is set to a character that can be searched for in the rows: the checks below
    // count on "@" between the fields.
    Ejecutar("UPDATE PARAGENE SET CaracterSeparadorASCII = '@'");
    // Makes the module take in the parameter that was changed directly in the table.
    modulo->ParamGeneralesAfterPost();
    // The same path answers both dialogs, so the import reads the very file that the export wrote.
    modulo->DialogoArchivo = [&](const QString&, const QString&, const QString&, bool) { return fichero; };
    const auto olvidar = qScopeGuard([this] { modulo->DialogoArchivo = nullptr; });
    ASSERT_TRUE(Linea("A", 2, 10));
    ASSERT_TRUE(Linea("B", 3, 5));
    EXPECT_EQ(w->pbImportar->toolTip(), "Importar registros de pedido desde un fichero de texto (ASCII)");
    EXPECT_EQ(w->pbExportar->toolTip(), "Exportar los registros de pedido activos a un fichero de texto (ASCII)");
    sink.Script({"NO"}); // without the field-list lines
    w->pbExportar->click();
    QFile leido(fichero);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    // The order under another number: its header, then its lines.
    QStringList filas;
    // Replaces the first character only. This works because each row begins with the order's
    // number and 3 has a single digit: "3@2@..." becomes "7@2@...".
    for (const QString& f : QString::fromUtf8(leido.readAll()).split("\r\n", Qt::SkipEmptyParts))
        filas << "7" + f.mid(1);
    leido.close();
    // One header and two lines. The rows are used by position from here on, so the count is
    // asserted first.
    ASSERT_EQ(filas.size(), 3);
    ASSERT_TRUE(filas[2].startsWith("7@2@")) << qPrintable(filas[2]);
    const auto escribir = [&](const QStringList& contenido) {
        // Truncating is needed because the cases have different lengths: the end of a longer file
        // would otherwise remain.
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((contenido.join("\r\n") + "\r\n").toUtf8());
    };
    // Every column of both tables as one text, so that any trace of a failed import shows up as a
    // difference.
    const auto todo = [&] {
        return Filas("SELECT * FROM PEDIDO ORDER BY NumeroRegistro") + "|" +
               Filas("SELECT * FROM LPEDIDO ORDER BY NumeroRegistro, Linea");
    };

    QString desconocido = filas[2];
    // The separators are part of the search, so the article's whole field is replaced and not a
    // letter B inside a description.
    desconocido.replace("@B@", "@NOEXISTE@");
    struct TCaso {
        const char* nombre;
        QStringList filas;
        QString motivo;
    };
    const TCaso casos[] = {
        {"un artículo que no existe", {filas[0], filas[1], desconocido}, "Pedido 7, línea 2: ¡ No existe el artículo NOEXISTE !"},
        {"líneas sin su cabecera", {filas[1], filas[2]}, "Pedido 7, línea 1: la línea no sigue a la cabecera"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        escribir(c.filas);
        // Taken just before the import, so the comparison covers that import alone.
        const QString antes = todo();
        sink.Clear();
        sink.Script({"SI"});
        w->pbImportar->click();
        bool nombrado = false;
        for (const auto& e : sink.Shown())
            nombrado = nombrado || e.text.startsWith("¡No se ha importado ningún pedido! Motivo: " + c.motivo);
        EXPECT_TRUE(nombrado) << qPrintable(sink.Shown().isEmpty() ? QString() : sink.Shown().last().text);
        EXPECT_EQ(todo(), antes);
        // The window did not move from the order it was showing.
        EXPECT_EQ(w->Table1->FieldByName("NumeroRegistro")->AsInteger(), 3);
    }

    escribir(filas);
    sink.Clear();
    sink.Script({"SI"});
    w->pbImportar->click();
    for (const auto& e : sink.Shown())
        EXPECT_FALSE(e.text.startsWith("¡No se ha importado")) << qPrintable(e.text);
    // The amounts come back as exported: 2 x 10 = 20 and 3 x 5 = 15.
    EXPECT_EQ(Filas("SELECT Linea, CodigoArticulo, Cantidad, Importe FROM LPEDIDO WHERE NumeroRegistro = 7 ORDER BY Linea"),
              "1,A,2,20\n2,B,3,15");
    EXPECT_EQ(EstadoCabecera(7), "Pendiente");
    // The window goes to the imported order and shows its total.
    EXPECT_EQ(w->Table1->FieldByName("NumeroRegistro")->AsInteger(), 7);
    EXPECT_EQ(w->LabelSubtotal->text(), "35,00");
}

// The Zove Net import: disabled until the exchange installs it; then the file picked (the
// dialog proposes the documents folder, XML files) goes to the import and the window shows the
// order made; a file that makes none leaves the window where it was.
TEST_P(VentanaPedidos, AZoveNetOrderFileBecomesTheOrderShown)
{
    // No import function is installed yet as this window is built.
    EXPECT_FALSE(w->pbImportar3_ZOVENET->isEnabled());
    EXPECT_EQ(w->pbImportar3_ZOVENET->toolTip(), "Importar un pedido ZOVE NET desde un fichero XML");
    Tabla("PARAODET");
    Ejecutar("INSERT INTO PARAODET (CarpetaDocumentosZOVENET) VALUES ('/srv/zove')");
    QStringList ficheros;
    // The function returns the number of the order it made, or 0 when it made none. This one
    // writes order 9 with one line for a file whose name ends in "bueno.xml".
    TfPEDIPEDI::ImportarPedidoZoveNet() = [&](const QString& fichero) {
        ficheros << fichero;
        if (!fichero.endsWith("bueno.xml"))
            return 0;
        Ejecutar("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, Estado) VALUES (9, 1, 'Pendiente')");
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoCliente, CodigoArticulo, Cantidad, Estado) "
                 "VALUES (9, 1, 1, 'A', 4, 'Pendiente')");
        return 9;
    };
    QString propuesto, filtro, elegido = "/srv/zove/malo.xml";
    // Notes what the window proposes and answers with elegido, which the test changes between
    // clicks: a bad file, a good one, and empty for a cancelled dialog.
    modulo->DialogoArchivo = [&](const QString&, const QString& f, const QString& p, bool) {
        filtro = f;
        propuesto = p;
        return elegido;
    };
    // Both functions refer to local variables, and the import one is shared by every window of the
    // class, so they are cleared at the end.
    const auto olvidar = qScopeGuard([this] {
        TfPEDIPEDI::ImportarPedidoZoveNet() = nullptr;
        modulo->DialogoArchivo = nullptr;
    });
    // A second window, built after the import was installed, since w was built without it and its
    // button is off.
    TfPEDIPEDI ventana;
    ventana.show();
    ASSERT_TRUE(ventana.pbImportar3_ZOVENET->isEnabled());
    const int antes = ventana.Table1->FieldByName("NumeroRegistro")->AsInteger();
    ventana.pbImportar3_ZOVENET->click();
    EXPECT_EQ(propuesto, "/srv/zove");
    EXPECT_EQ(filtro, "*.xml");
    // The import returned 0, so the order shown does not change.
    EXPECT_EQ(ventana.Table1->FieldByName("NumeroRegistro")->AsInteger(), antes);
    elegido = "/srv/zove/bueno.xml";
    ventana.pbImportar3_ZOVENET->click();
    // The path reaches the import as the dialog gave it, one call for each click.
    EXPECT_EQ(ficheros, QStringList({"/srv/zove/malo.xml", "/srv/zove/bueno.xml"}));
    EXPECT_EQ(ventana.Table1->FieldByName("NumeroRegistro")->AsInteger(), 9);
    // The lines follow the header: order 9 has a single one.
    EXPECT_EQ(ventana.Table2->RecordCount(), 1);
    // A cancelled dialog imports nothing.
    elegido.clear();
    ventana.pbImportar3_ZOVENET->click();
    // An empty path never reaches the import, so no third file is noted.
    EXPECT_EQ(ficheros.size(), 2);
}

TEST_P(VentanaPedidos, TheConfirmationPrintCoversTheOrderShownWithOrWithoutTheDialog)
{
    // Guarded pointers, because one of the listings closes and destroys itself during the test.
    QList<QPointer<TfPEDILCNF>> listados;
    // Keeps the listing instead of showing it, so its boxes can be read.
    w->MostrarConfirmacion = [&](TfPEDILCNF* l) { listados << l; };
    // A user without the right to the confirmation listing prints nothing.
    Usuarios({TUsuario("TOTAL"), TUsuario("SIN", "Normal", {}, {}, "Listado de Confirmación de Pedidos")});
    const QString usuario = CodigoUsuarioActivo;
    const auto restaurar = qScopeGuard([usuario] { CodigoUsuarioActivo = usuario; });
    CodigoUsuarioActivo = "SIN";
    w->pbImprimir2->click();
    EXPECT_TRUE(listados.isEmpty());
    CodigoUsuarioActivo = "TOTAL";
    EXPECT_EQ(w->BotonesVentana.value("TfPEDILCNF")->toolTip(), "Imprimir el pedido actual solicitando diálogo");
    EXPECT_EQ(w->pbImprimir2->toolTip(), "Imprimir el pedido actual directamente");
    w->BotonesVentana.value("TfPEDILCNF")->click();
    w->pbImprimir2->click();
    // Index 0 is the one from the dialog button and index 1 the direct one, in the order of the
    // clicks.
    ASSERT_EQ(listados.size(), 2);
    // Both are filled alike: order, customer and date each start and end at the same value, so
    // only order 3 can be printed.
    for (const QPointer<TfPEDILCNF>& l : listados) {
        ASSERT_FALSE(l.isNull());
        EXPECT_EQ(l->DesdeRegistro->Text(), "3");
        EXPECT_EQ(l->HastaRegistro->Text(), "3");
        EXPECT_EQ(l->DesdeCliente->Text(), "1");
        EXPECT_EQ(l->HastaCliente->Text(), "1");
        EXPECT_EQ(l->DesdeFecha->Text(), "10/03/2026");
        EXPECT_EQ(l->HastaFecha->Text(), "10/03/2026");
    }
    // With the dialog it waits for the user; directly it lists at once and closes.
    EXPECT_FALSE(listados[1]->VisualizacionPrevia->Checked());
    // Waits with the event loop running, as the listing prints and closes after the click has
    // returned. The pointer turning null is the sign that it is gone.
    QTRY_VERIFY_WITH_TIMEOUT(listados[1].isNull(), kPlazoVentanaMs);
    EXPECT_FALSE(listados[0].isNull());
    // The one with the dialog stays open for the user, so the test deletes it.
    delete listados[0].data();
}

TEST_P(VentanaPedidos, AnEmptyDateBecomesTodayAsItsBoxIsEnteredOrLeft)
{
    // The same clock that the window goes by, taken at midnight, as the field holds a date without
    // a time.
    const QDateTime hoy(Reloj::Hoy(), QTime(0, 0));
    // Shown, not edited: the box is left as it is.
    w->EditFecha->OnEnter(w->EditFecha);
    // Entering the box of an order that is only being shown must not start an edition.
    EXPECT_EQ(w->Table1->State(), dsBrowse);
    // One pass for entering the box and one for leaving it, with the same expectations.
    for (const bool entrando : {true, false}) {
        SCOPED_TRACE(entrando);
        w->AgregarClick();
        w->Table1->FieldByName("Fecha")->Clear();
        // A reference to the chosen handler, so the pass calls it twice: with the date empty and
        // with a date typed.
        auto& evento = entrando ? w->EditFecha->OnEnter : w->EditFecha->OnExit;
        evento(w->EditFecha);
        EXPECT_EQ(w->Table1->FieldByName("Fecha")->AsDateTime(), hoy);
        // A date typed stays.
        w->Table1->FieldByName("Fecha")->SetValue(QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
        evento(w->EditFecha);
        EXPECT_EQ(w->Table1->FieldByName("Fecha")->AsDateTime().date(), QDate(2026, 1, 5));
        w->pbCancelarClick();
    }
}

// A wrong date typed in a new order's header: a click on Cancelar throws the order away at once,
// with no warning about the date; leaving the date for another box still refuses it, once.
TEST_P(VentanaPedidos, CancelWithAWrongDateDiscardsWithoutWarning)
{
    // Keyboard focus needs an active window. Without it the focus changes below would not take
    // place, nor the checks that hang from them.
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    // Leaves a new order with the focus in the date box and an impossible date typed, 31 February.
    const auto teclearFecha = [this] {
        w->AgregarClick();
        w->EditFecha->setFocus();
        QApplication::processEvents();
        w->EditFecha->selectAll();
        QTest::keyClicks(w->EditFecha, "31/02/2026");
        // Cleared after typing, so that only what the next step shows is counted.
        sink.Clear();
    };
    teclearFecha();
    // A real mouse click rather than a call to the handler, because the warning to be avoided
    // would come from the focus leaving the date.
    QTest::mouseClick(w->pbCancelar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(sink.Shown().value(0).text);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    // Only order 3 is there: nothing of the new one was stored.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PEDIDO").toInt(), 1);

    teclearFecha();
    w->EditPlazoEntrega->setFocus();
    QApplication::processEvents();
    // One message exactly. Leaving the box must not check the date twice.
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_TRUE(sink.Shown()[0].text.contains("31/02/2026")) << qPrintable(sink.Shown()[0].text);
    // The focus is back in the date, so that the user can correct it.
    EXPECT_EQ(QApplication::focusWidget(), w->EditFecha);
    w->pbCancelarClick();
}

TEST_P(VentanaPedidos, LeavingTheTermOfANewOrderGoesToTheLines)
{
    // The test is about where the focus goes, and that needs an active window.
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    w->EditPlazoEntrega->setFocus();
    QApplication::processEvents();
    // An order shown keeps the focus where it is.
    w->EditPlazoEntrega->OnExit(w->EditPlazoEntrega);
    EXPECT_NE(QApplication::focusWidget(), w->DBGrid1);
    // A new order the lines cannot take yet (no customer) is kept in the header, at its customer.
    w->AgregarClick();
    w->EditPlazoEntrega->setFocus();
    QApplication::processEvents();
    w->EditPlazoEntrega->OnExit(w->EditPlazoEntrega);
    // Two rounds of events, so that what is posted while the first is being handled is handled as
    // well before the focus is checked.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(Mostrado("¡Debe asignar el Código del Cliente!"));
    EXPECT_EQ(QApplication::focusWidget(), w->EditCodigoCliente);
    // The refused save did not lose the order: it is still being inserted.
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    // With its customer the term leads into the lines, the order saved on the way.
    w->Table1->FieldByName("CodigoCliente")->SetValue(1);
    w->EditPlazoEntrega->setFocus();
    QApplication::processEvents();
    w->EditPlazoEntrega->OnExit(w->EditPlazoEntrega);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->DBGrid1);
    // Entering the lines saved the order, so the header is back to consultation.
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    w->pbCancelarClick();
}

// The header typed and the lines entered as a user does: saved on the way, the first line
// accepted, Escape asking before a typed order is dropped.
TEST_P(VentanaPedidos, TheHeaderIsSavedAsTheLinesAreEntered)
{
    // The walk through header and lines is shared by the document windows. It receives this
    // window's grid, its lines, the messages and a way to read one value from the database.
    TEntradaLineasDocumento recorrido(*w, w->DBGrid1, w->Table2, sink,
                                      [this](const QString& sql) { return Leer(sql); });
    // In order: the header's values, the field whose absence stops the save, the message it then
    // gives, the cells of the first line and the table that receives it.
    recorrido.Recorrer({{{"SuPedido", "REF-9"}, {"CodigoCliente", "1"}},
                        "CodigoCliente",
                        "¡Debe asignar el Código del Cliente!",
                        {{"CodigoArticulo", "A"}, {"Cantidad", "2"}, {"Precio", "10"}},
                        "LPEDIDO"});
}

TEST_P(VentanaPedidos, LineViewersShowWhatServedTheLineAndWhatWasBoughtForIt)
{
    ASSERT_TRUE(Linea("A", 5, 10));
    const QVariant dia = QDateTime(QDate(2026, 3, 12), QTime(0, 0));
    // The dates of the two delivery notes; the quantities are in their lines, added next.
    Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha) VALUES (1, ?), (2, ?)", {dia, dia});
    Envio(1, 1, 3, 1, 2);
    Envio(2, 1, 3, 1, 1.5);
    Envio(2, 2, 4, 1, 9); // another order's line
    QStringList vistos;
    // The function that shows a viewer is shared by the class, so the original is kept here and
    // put back once both viewers have been noted.
    const auto mostrar = TfPEDIPEDI::MostrarVisor;
    // Notes the title, the number of rows and the total in one text, in place of opening the
    // viewer.
    TfPEDIPEDI::MostrarVisor = [&vistos](TfGENEVDET* v) {
        vistos << v->Caption() + "|" + QString::number(v->Datos()->RecordCount()) + "|" +
                      v->PanelTotales->Caption().simplified();
    };
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroRegistro", 3);
    EXPECT_TRUE(w->VerDetalleCantidadEnviada1Click());

    // Without the purchase tables the statement cannot run: a warning, no viewer.
    EXPECT_FALSE(w->VerDetallePedidoProveedor1Click());
    EXPECT_TRUE(Mostrado("¡Imposible ejecutar la sentencia SQL!"));
    Tabla("LPEDIDOC");
    Tabla("PROVEEDR");
    Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (8, 'Suministros')");
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Cantidad, CodigoProveedor, Destino) VALUES "
             "(20, 1, 4, 8, 'PC:3/1'), (21, 1, 7, 8, 'PC:3/10'), (22, 1, 1, 9, 'PC:3/1')");
    EXPECT_TRUE(w->VerDetallePedidoProveedor1Click());
    TfPEDIPEDI::MostrarVisor = mostrar;
    // The shipments add 2 + 1.5 = 3.5, without the 9 units of order 4. The purchases add 4 + 1 = 5
    // in two rows.
    EXPECT_EQ(vistos, QStringList({"Detalle de Albaranes del Registro/Línea: 3/1|2|Total Cantidad: 3,5",
                                   "Detalle de Pedidos de Proveedor del Registro/Línea: 3/1|2|Total Cantidad: 5"}));
}

INSTANTIATE_FOR_ENGINES(VentanaPedidos);

TEST_P(VentanaPedidos, LotOptimalQuestionSplitsTheTotalIntoLines)
{
    // Lots of 10: a total of 25 holds two whole lots, 20 units, and leaves 5.
    Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, LoteOptimo) VALUES ('L', 'Art L', 10)");
    Ejecutar("INSERT INTO CLIEARTI (CodigoCliente, CodigoArticulo, Descripcion, PrecioVenta, RangosPorLoteOptimo) "
             "VALUES (1, 'L', 'L del cliente', 9, 'SI')");
    const QString pregunta = "El artículo L tiene rangos por lote optimo para este cliente. ¿Desea introducir la "
                             "cantidad completa a continuación? En caso contrario deberá introducir las líneas "
                             "manualmente.";
    // Counts only this question, by its whole text.
    const auto preguntas = [&] {
        int n = 0;
        for (const auto& e : sink.Shown())
            n += e.text == pregunta;
        return n;
    };
    // A new line of L whose article cell is left with these answers.
    const auto dejarArticulo = [&](const QStringList& respuestas) {
        // Cleared on each use, so the count and the messages refer to the latest line only.
        sink.Clear();
        w->Table2->Append();
        w->Table2->FieldByName("CodigoArticulo")->SetValue("L");
        sink.Script(respuestas);
        return w->ComprobarCelda("CodigoArticulo");
    };
    // "NO": the line goes on and the question is not asked again for the article.
    EXPECT_TRUE(dejarArticulo({"NO"}));
    // The same cell is left again with no answer scripted, and the count below stays at 1.
    EXPECT_TRUE(w->ComprobarCelda("CodigoArticulo"));
    EXPECT_EQ(preguntas(), 1);
    w->pbCancelarClick();
    // "SI" and a total that is not a whole number: its warning, the line goes on as typed.
    EXPECT_TRUE(dejarArticulo({"SI", "veinte"}));
    EXPECT_TRUE(Mostrado("¡El valor de Cantidad total es incorrecto! Repita por favor."));
    // The typed line is still open as an insertion, so the user can go on by hand.
    EXPECT_EQ(w->Table2->State(), dsInsert);
    w->pbCancelarClick();
    // "SI" and 25: the typed line is dropped, a line of 20 and one of 5 are written.
    EXPECT_FALSE(dejarArticulo({"SI", "25"}));
    EXPECT_TRUE(Mostrado("Cantidad total para el artículo L"));
    // No line is left open: the typed one was dropped and the two written ones are already stored.
    EXPECT_EQ(w->Table2->State(), dsBrowse);
    EXPECT_EQ(Filas("SELECT Linea, Cantidad FROM LPEDIDO WHERE NumeroRegistro = 3 ORDER BY Linea"), "1,20\n2,5");
    EXPECT_EQ(w->Table2->RecordCount(), 2);
}

TEST_P(VentanaPedidos, HeaderSearchesByDoubleClickAndF2)
{
    Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, Origen, CodigoMoneda, TipoPortes) VALUES (2, 'Otro', 'Nacional', 1, "
             "'Debidos')");
    Ejecutar("INSERT INTO DIRCCION (CodigoCliente, Tipo, CodigoDireccion, Nombre, Direccion) VALUES "
             "(2, 'Envio', '1', 'Muelle', 'Puerto 1'), (2, 'Envio', '2', 'Otro', 'Puerto 2')");
    QStringList busquedas;
    // Takes the place of the search window. It notes the table and filter asked for and returns
    // the key of the chosen record: the code for a customer; customer, type and code for an
    // address.
    w->Almacen().Preguntas.BuscarRegistro = [&](const QString& tabla, const QString& filtro) -> QVariant {
        busquedas << tabla + ":" + filtro;
        if (tabla == "CLIENTE")
            return QVariantList{"2"};
        if (tabla == "DIRCCION")
            return QVariantList{"2", "Envio", "2"};
        return {};
    };
    // A double click on the customer: the chosen customer and its defaults.
    EventosDe(w->EditCodigoCliente)->OnDblClick(w->EditCodigoCliente);
    // The choice acts as if the customer had been typed and the box left: its first address and
    // its list of addresses come with it.
    EXPECT_EQ(w->Table1->FieldByName("CodigoCliente")->AsInteger(), 2);
    EXPECT_EQ(w->Table1->FieldByName("Direccion")->AsString(), "Puerto 1");
    EXPECT_EQ(w->EditCodigoDireccion->count(), 3);
    // F2 on the address box: the search is limited to the customer's shipping addresses.
    EXPECT_TRUE(InvocarOperacion(w.get(), "BuscarDatosDBEdit", w->EditCodigoDireccion));
    // The third value of the returned key, '2', is the address code, and that address is copied
    // into the header.
    EXPECT_EQ(w->Table1->FieldByName("Direccion")->AsString(), "Puerto 2");
    EXPECT_EQ(w->EditCodigoDireccion->currentData().toString(), "2");
    // The customer search has no filter. The address search already uses customer 2, chosen a
    // moment before.
    EXPECT_EQ(busquedas, (QStringList{"CLIENTE:", "DIRCCION:CodigoCliente = 2 AND Tipo = 'Envio'"}));
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Leer("SELECT CodigoDireccionEnvio FROM PEDIDO WHERE NumeroRegistro = 3").toString().trimmed(), "2");
    // A search left without a choice changes nothing.
    w->Almacen().Preguntas.BuscarRegistro = [](const QString&, const QString&) { return QVariant(); };
    w->BuscarCampoCabecera("CodigoCliente");
    // An invalid value means that nothing was chosen, so the customer stays.
    EXPECT_EQ(w->Table1->FieldByName("CodigoCliente")->AsInteger(), 2);
    w->pbCancelarClick();
}

TEST_P(VentanaPedidos, PriceTitlesNameTheCurrencyAndQuantitiesTheirUnit)
{
    Ejecutar("UPDATE MONEDA SET Abreviatura = 'EUR' WHERE Codigo = 1");
    Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, Decimales) VALUES (2, 'Dólar', 'USD', 1.1, 2)");
    Ejecutar("UPDATE ARTICULO SET UnidadMedida = 'kg' WHERE Codigo = 'A'");
    ASSERT_TRUE(Linea("A", 2, 10));
    ASSERT_TRUE(Linea("B", 3, 5));
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroRegistro", 3);
    // Gives the title of the field's column, or an empty text when there is none.
    const auto titulo = [&](const QString& campo) {
        for (int i = 0; i < w->DBGrid1->Columns.Count(); ++i)
            if (w->DBGrid1->Columns[i]->FieldName == campo)
                return w->DBGrid1->Columns[i]->Title.Caption;
        return QString();
    };
    // The title takes the currency's abbreviation, not its description.
    EXPECT_EQ(titulo("Precio"), "Precio (EUR)");
    EXPECT_EQ(titulo("Importe"), "Importe (EUR)");
    // Choosing another currency renames them at once.
    w->Table1->Edit();
    w->Table1->FieldByName("CodigoMoneda")->SetValue(2);
    EXPECT_EQ(titulo("Precio"), "Precio (USD)");
    // The order goes back to its own currency and the change is not stored.
    w->pbCancelarClick();
    // The quantity with the article's unit, read once per article and quantity, not per paint.
    EXPECT_EQ(w->TextoCantidadLinea(0), w->Almacen().TextoCantidad("A", 2, "Venta"));
    EXPECT_TRUE(w->TextoCantidadLinea(0).endsWith(" kg"));
    EXPECT_EQ(w->TextoCantidadLinea(1), w->Almacen().TextoCantidad("B", 3, "Venta"));
    // The number of statements sent to the database. Row 0 has already been asked for, so five
    // more readings must leave it as it is: the grid asks for this text each time it paints.
    const qint64 antes = Empresa().StatementCount();
    for (int i = 0; i < 5; ++i)
        w->TextoCantidadLinea(0);
    EXPECT_EQ(Empresa().StatementCount(), antes);
}

TEST_P(VentanaPedidos, GridZoomHidesTheFooterAndRefreshesOnRelease)
{
    ASSERT_TRUE(Linea("A", 2, 10));
    // Found by its object name; it holds the totals that the zoom hides.
    auto* pie = w->findChild<QWidget*>("PanelPie");
    ASSERT_NE(pie, nullptr);
    ASSERT_NE(w->pbGrid_Zoom, nullptr);
    // Down: the footer is out of sight and the totals are left as they were.
    w->pbGrid_Zoom->click();
    EXPECT_TRUE(w->ZoomRejilla());
    // isVisibleTo tells whether it would be seen with its window shown, so the answer does not
    // depend on the window itself.
    EXPECT_FALSE(pie->isVisibleTo(w.get()));
    ASSERT_TRUE(Linea("B", 3, 5));
    // The line of B is saved, but the hidden totals are not worked out: they still say 2 x 10 =
    // 20.
    EXPECT_EQ(w->LabelSubtotal->text(), "20,00");
    // Released: header and lines read again, the totals shown.
    w->pbGrid_Zoom->click();
    EXPECT_FALSE(w->ZoomRejilla());
    EXPECT_TRUE(pie->isVisibleTo(w.get()));
    // Now with the second line: 20 + 3 x 5 = 35.
    EXPECT_EQ(w->LabelSubtotal->text(), "35,00");
    EXPECT_EQ(w->Table2->RecordCount(), 2);
}

TEST_P(VentanaPedidos, StocksPageShowsTheCurrentLinesFiguresOnlyWhileInSight)
{
    ASSERT_TRUE(Linea("A", 2, 10));
    ASSERT_TRUE(Linea("B", 3, 5));
    // Only the line of A has a shipment, 1.5 units, so the two lines must show different shipped
    // quantities.
    Envio(1, 1, 3, 1, 1.5);
    w->pbRefrescarClick();
    w->Table1->Locate("NumeroRegistro", 3);
    TPaginaStocks* stocks = w->PaginaStocks();
    ASSERT_NE(stocks, nullptr);
    const auto caja = [&](const char* nombre) { return stocks->Caja(nombre)->text(); };
    // Another page is in front while the first line becomes current, so its boxes stay empty: the
    // figures cost statements and are not read for a page out of sight.
    w->PageControl1->SetActivePageIndex(0);
    w->Table2->First();
    EXPECT_TRUE(caja("EditDisponible").isEmpty());
    // In sight: the current line's figures, its shipped quantity among them.
    w->PageControl1->SetActivePage(stocks->Pagina());
    ASSERT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 1);
    // The available quantity is compared with the stock module's own text, so the page and the
    // module cannot drift apart unnoticed.
    EXPECT_EQ(caja("EditDisponible"), w->Almacen().TextoDisponible("A", "Venta"));
    EXPECT_EQ(caja("EditPteEnviar"), w->Almacen().TextoPteEnviar("A"));
    EXPECT_EQ(caja("EditPteRecibir"), w->Almacen().TextoPteRecibir("A"));
    EXPECT_EQ(caja("EditEnviada"), FormatoNumerico(1, 1.5) + " ");
    // Another line: its own figures, read as it becomes current and not again as it is painted.
    w->Table2->Next();
    EXPECT_EQ(caja("EditDisponible"), w->Almacen().TextoDisponible("B", "Venta"));
    // Line B has no shipments, so the box shows a zero and not the 1.5 of the line before.
    EXPECT_EQ(caja("EditEnviada"), FormatoNumerico(1, 0) + " ");
    // (The first paint reads the grid's own calculated column.)
    w->DBGrid1->viewport()->repaint();
    // Counted after a first paint. The second one must send no statement, or each repaint of the
    // grid would go to the database.
    const qint64 antes = Empresa().StatementCount();
    w->DBGrid1->viewport()->repaint();
    EXPECT_EQ(Empresa().StatementCount(), antes);
    // Under the zoom the page is out of sight: nothing shown.
    w->pbGrid_Zoom->click();
    // Changing the line under the zoom empties the boxes instead of leaving the figures of the
    // former line.
    w->Table2->First();
    EXPECT_TRUE(caja("EditDisponible").isEmpty());
    w->pbGrid_Zoom->click();
}

TEST_P(VentanaPedidos, RemarkTemplatesAddTheirHeadingsAsLines)
{
    auto* menu = w->findChild<TPopupMenu*>("MenuObservaciones");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Items()->Count(), 7);
    menu->Items()->Find("Insertar Observaciones de &Pedido")->Click();
    menu->Items()->Find("Insertar Aviso de Expedición")->Click();
    // The second heading goes on a line of its own after the first, joined by a line break, and
    // the text does not end with one.
    EXPECT_EQ(w->Table1->FieldByName("Observaciones")->AsString(), "Observaciones de Pedido=\r\nAviso de Expedición=");
    // The menu entries had only changed the field. This save is what takes the two headings to the
    // table.
    ASSERT_TRUE(w->GrabarDatos());
    EXPECT_EQ(Leer("SELECT Observaciones FROM PEDIDO WHERE NumeroRegistro = 3").toString(),
              "Observaciones de Pedido=\r\nAviso de Expedición=");
}

#include "TfPEDIPEDITest.moc"
