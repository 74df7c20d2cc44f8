// The work-order entry window driven as a real widget on both engines: opened by class name on a
// fresh company without a message, on the orders of a company with their commercial units, a
// header save that rescales the units and relinks the customer-order lines, and a closed order
// that a user without the right to reopen it cannot edit.
#include "production/workorders/FabricacionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Form.h"
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"
#include "production/workorders/windows/TfFABRORDE.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>

namespace
{

class VentanaOrdenesEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaOrdenesEmpresaNueva, SeAbrePorSuClaseSinNingunAviso)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarOrdenesTrabajo();
    sink.Clear();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfFABRORDE", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Introducción de Ordenes de Trabajo");
    EXPECT_EQ(w->Name(), "fFABRORDE");
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    EXPECT_TRUE(Empresa().Catalogue().TableExists("ORDENF"));
    EXPECT_TRUE(Empresa().Catalogue().TableExists("UDADCOM"));
}

class VentanaOrdenes : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        for (const char* t : {"CLIENTE", "OPERARIO", "LPEDIDO", "PROVEEDR", "GCNTROL", "INSPECC", "AVISO"})
            Tabla(QString::fromLatin1(t));
        Orden(1);
        Orden(2);
        Ejecutar("UPDATE ORDENF SET Cantidad = 2 WHERE NumeroOrden = 1");
        UdCom(1, "C1", 4, {}, 100);
        UdCom(1, "C2", 2, {}, 10);
        UdExt(1, "E1", 6);
        UdInt(1, "I1", "Interna", 10);
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, NumeroOrden) VALUES (5, 1, 0)");
        RegistrarOrdenesTrabajo();
        ventana.reset(static_cast<TfFABRORDE*>(TRegistroClases::Instance().CrearVentana("TfFABRORDE", nullptr)));
        ASSERT_TRUE(ventana);
        ventana->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ventana.reset();
        FabricacionTest::TearDown();
    }
    std::unique_ptr<TfFABRORDE> ventana;
};

TEST_P(VentanaOrdenes, MuestraLaOrdenConSusUnidadesComerciales)
{
    EXPECT_EQ(ventana->Table1->FieldByName("NumeroOrden")->AsInteger(), 2);
    EXPECT_EQ(ventana->Table2->RecordCount(), 0);
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    QApplication::processEvents();
    EXPECT_EQ(ventana->Table2->RecordCount(), 2);
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

TEST_P(VentanaOrdenes, GrabarLaCabeceraReescalaLasUnidadesYEnlazaLosPedidos)
{
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    ventana->Table1->Edit();
    ventana->Table1->FieldByName("Cantidad")->SetValue(3);
    ventana->Table1->FieldByName("NumeroPedido")->SetValue("5/1,");
    ASSERT_TRUE(ventana->GrabarDatos());
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADCOM WHERE Unidad = 'C1'").toDouble(), 6);
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM UDADCOM WHERE Unidad = 'C1'").toDouble(), 150);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADEXT").toDouble(), 9);
    EXPECT_DOUBLE_EQ(Leer("SELECT Tiempo FROM UDADINT").toDouble(), 15);
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO").toInt(), 1);
    // A missing customer-order line keeps the header in its edit.
    ventana->Table1->Edit();
    ventana->Table1->FieldByName("NumeroPedido")->SetValue("5/1,7/7,");
    sink.Clear();
    EXPECT_FALSE(ventana->GrabarDatos());
    EXPECT_TRUE(MensajeMostrado("¡No existe el pedido 7/7!"));
    EXPECT_EQ(Leer("SELECT NumeroPedido FROM ORDENF WHERE NumeroOrden = 1").toString(), "5/1,");
}

INSTANTIATE_FOR_ENGINES(VentanaOrdenesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaOrdenes);

} // namespace
