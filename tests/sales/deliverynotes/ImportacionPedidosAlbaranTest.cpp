// The order import from the delivery-note window, driven as a real widget over both engines:
// a new note made from the customer's marked order, its lines and the order states.
#include "PedidosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/deliverynotes/TfFACTIPED.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

// Drives a real TfFACTALBA window whose order selection dialog is replaced by a callback, so no
// modal loop blocks the test. The fixture writes note 3 and order 40 before creating the window;
// each test then clicks the import button, and the callback picks the order through the dialog's
// own handlers. What reaches the tables and the window afterwards is compared with the order's
// figures.
class ImportacionPedidosVentana : public PedidosTest
{
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Usuarios({TUsuario("ANA")});
        CodigoUsuarioActivo = "ANA";
        Albaran(3);
        Pedido(40, 1, "S-40", 2, 1);
        LineaPedido(40, 1, "A", 5, "2026-04-01", 3);
        LineaPedido(40, 2, "B", 2, "2026-04-02", 4);
        w = std::make_unique<TfFACTALBA>();
        // The window has a service of its own, so it is given the hooks the fixture set on its
        // service.
        w->Servicio().Enlaces = servicio->Enlaces;
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        PedidosTest::TearDown();
    }
    std::unique_ptr<TfFACTALBA> w;
};

TEST_P(ImportacionPedidosVentana, NuevoAlbaranDesdeLaCarteraDePedidos)
{
    sink.Script({"SI"});
    int dialogos = 0;
    // The callback stands where the dialog would be shown. Its result tells the window whether any
    // line was chosen, which is known only after Terminar.
    w->MostrarSeleccionPedidos = [&](TfFACTIPED& d) {
        ++dialogos;
        d.Preparar();
        EXPECT_EQ(d.EditCodigoCliente->text(), "1");
        d.SalirCliente();
        d.DBGrid1DblClick(0);
        d.Terminar(true);
        return !d.Seleccion.Lineas.isEmpty();
    };
    w->pbImportar2_PedidoClick();
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(w->EsNuevoAlbaran);
    EXPECT_EQ(w->ModalidadPorDefectoImportacionPedidos, "Cliente");
    EXPECT_EQ(w->Table1->FieldByName("NumeroAlbaran")->AsInteger(), 4);
    EXPECT_EQ(Texto("SELECT CodigoCliente, SuPedido, PesoNeto FROM ALBARAN WHERE NumeroAlbaran = 4"), "1,S-40,2");
    // Amounts are quantity by order price: 5 x 3 = 15 and 2 x 4 = 8. The number 4 follows the
    // fixture's note 3.
    EXPECT_EQ(Texto("SELECT Linea, CodigoArticulo, Cantidad, Importe FROM LALBARAN WHERE NumeroAlbaran = 4 ORDER BY Linea"),
              "1,A,5,15;2,B,2,8");
    EXPECT_EQ(Texto("SELECT Estado FROM LPEDIDO ORDER BY Linea"), "Terminado;Terminado");
}

TEST_P(ImportacionPedidosVentana, ElZoomDeRejillaSeAplicaMientrasEscribeYQuedaComoEstaba)
{
    QWidget* pie = w->findChild<QWidget*>("PanelPie");
    ASSERT_NE(pie, nullptr);
    ASSERT_NE(w->pbGrid_Zoom, nullptr);
    for (const bool pulsado : {false, true}) {
        SCOPED_TRACE(pulsado);
        if (w->ZoomRejilla() != pulsado)
            w->pbGrid_Zoom->click();
        EXPECT_EQ(pie->isVisibleTo(w.get()), !pulsado);
        QList<bool> durante;
        // The order-state hook serves as a probe, since it is called in the middle of the import.
        // It captures this round's durante by reference, so each round must set it again before
        // clicking.
        w->Servicio().Enlaces.AsignaEstadoPedido = [&](int) {
            durante << (w->ZoomRejilla() && !pie->isVisibleTo(w.get()));
            return true;
        };
        // The import goes through with either answer: durante has to be filled in both rounds.
        sink.Script({pulsado ? "NO" : "SI"});
        w->MostrarSeleccionPedidos = [&](TfFACTIPED& d) {
            d.Preparar();
            d.SalirCliente();
            d.DBGrid1DblClick(0);
            d.Terminar(true);
            return !d.Seleccion.Lineas.isEmpty();
        };
        w->pbImportar2_PedidoClick();
        ASSERT_FALSE(durante.isEmpty());
        EXPECT_FALSE(durante.contains(false));
        EXPECT_EQ(w->ZoomRejilla(), pulsado);
        EXPECT_EQ(pie->isVisibleTo(w.get()), !pulsado);
        // The order is served once: the second round finds nothing pending to import.
        Ejecutar("UPDATE LPEDIDO SET Estado = 'Pendiente'");
        // Pending quantities are worked out from the delivery-note lines, so putting the state
        // back is not enough while the imported lines remain.
        Ejecutar("DELETE FROM LALBARAN WHERE NumeroAlbaran <> 3");
    }
}

INSTANTIATE_FOR_ENGINES(ImportacionPedidosVentana);
