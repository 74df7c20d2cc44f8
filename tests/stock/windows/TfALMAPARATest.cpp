// The stock parameters window on a real company database.
#include "stock/AlmacenFixture.h"
#include "core/data/components/TXOQTable.h"
#include "platform/ui/ControlesDatos.h"
#include "stock/windows/TfALMAPARA.h"

// Opens the parameters window on an empty PARAALMA and checks the default row it creates, then
// switches warehouse control on and cancels. The changes stay in Table1's edit buffer, so the
// database row must be untouched afterwards.
class VentanaParametrosAlmacen : public AlmacenTest
{
};

TEST_P(VentanaParametrosAlmacen, CreaLaFilaPorDefectoYCambiaLosAlmacenes)
{
    Ejecutar("DELETE FROM PARAALMA");
    // The only warehouse on file, and the one proposed as AlmacenSalida once control is switched
    // on.
    Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('W1', 'Central')");
    auto* ventana = new TfALMAPARA();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARAALMA").toInt(), 1);
    EXPECT_EQ(Leer("SELECT PrefijoNLote FROM PARAALMA").toString(), "DOC");
    EXPECT_EQ(Leer("SELECT ContadorNLote FROM PARAALMA").toInt(), 1);
    EXPECT_EQ(Leer("SELECT ComposicionDisponible FROM PARAALMA").toString(),
              "Stock + Pte.Fabricar + Pte.Recibir - Pte.Enviar - Res.Fabricar");
    EXPECT_FALSE(ventana->Control("AlmacenProduccion")->isEnabled());
    ventana->Table1->Edit();
    ventana->EditControlAlmacenes->setCurrentIndex(ventana->EditControlAlmacenes->findText("SI"));
    EXPECT_EQ(ventana->EditControlAlmacenes->currentText(), "SI");
    // isEnabledTo looks at the control and its parents below the window, leaving out the window's
    // own state.
    EXPECT_TRUE(ventana->Control("AlmacenProduccion")->isEnabledTo(ventana));
    EXPECT_EQ(ventana->Table1->FieldByName("AlmacenSalida")->AsString(), "W1");
    // Cancelled: the row stays as it was.
    ventana->pbCancelarClick();
    EXPECT_EQ(Leer("SELECT ControlAlmacenes FROM PARAALMA").toString(), "NO");
    EXPECT_EQ(Leer("SELECT AlmacenSalida FROM PARAALMA").toString(), "");
}

INSTANTIATE_FOR_ENGINES(VentanaParametrosAlmacen);
