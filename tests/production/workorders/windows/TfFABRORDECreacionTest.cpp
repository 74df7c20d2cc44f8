// The work-order window's creation commands driven on the real window, both engines: the
// import of a pending customer-order line with its article's template, the copy of the order
// shown, a tree of orders from a template and a template from the order.
#include "production/workorders/FabricacionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"
#include "production/workorders/windows/TfFABRORDE.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QPushButton>

namespace
{

class VentanaCreacionOrdenes : public FabricacionTest
{
protected:
    // Extends the base fixture with one closed order already linked to a customer line, one
    // pending line and a two-level template, then opens the real window. Each number the tests
    // expect comes from these rows.
    void SetUp() override
    {
        FabricacionTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so without
        // this check the statements below would run on a setup that never finished.
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        for (const char* t : {"CLIENTE", "OPERARIO", "LPEDIDO", "PROVEEDR", "GCNTROL", "INSPECC", "AVISO",
                              "CODIGOOP", "PROCESO", "DOCUTRON", "PARACALI"})
            Tabla(QString::fromLatin1(t));
        Orden(1);
        Ejecutar("UPDATE ORDENF SET NumeroPedido = '5/1,', Situacion = 'Cerrada' WHERE NumeroOrden = 1");
        UdCom(1, "C1", 4, {}, 100);
        UdInt(1, "I1", "Interna", 10);
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A1', 'Art')");
        Ejecutar("INSERT INTO LPEDIDO (NumeroRegistro, Linea, NumeroOrden, CodigoArticulo, Cantidad, Precio, "
                 "Descripcion, NumeroOferta, Estado) VALUES (5, 1, 1, 'A1', 1, 1, 'x', 0, 'Servida'), "
                 "(6, 2, 0, 'A1', 3, 8, 'Linea seis', 0, 'Pendiente')");
        Ejecutar("INSERT INTO ORDENFP (CodigoPlantilla, Descripcion, Cantidad, PlantillaPrincipal) VALUES "
                 "('A1', 'Plantilla A1', 1, ''), ('H', 'Hija', 1, 'A1')");
        Ejecutar("INSERT INTO UDADCOMP (CodigoPlantilla, Unidad, Descripcion, Cantidad, Importe) "
                 "VALUES ('A1', 'P1', 'Com', 2, 20)");
        // The window is created by class name, so the registration has to come before
        // CrearVentana.
        RegistrarOrdenesTrabajo();
        ventana.reset(static_cast<TfFABRORDE*>(TRegistroClases::Instance().CrearVentana("TfFABRORDE", nullptr)));
        ASSERT_TRUE(ventana);
        ventana->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The tests' lambdas hold references to locals that are gone by now, so the hook is
        // emptied before the window is destroyed.
        InteraccionDatos().BuscarRegistro = nullptr;
        ventana.reset();
        FabricacionTest::TearDown();
    }
    std::unique_ptr<TfFABRORDE> ventana;
};

TEST_P(VentanaCreacionOrdenes, LaLineaImportadaConSuPlantillaGrabaLaOrdenConLasUnidades)
{
    QString filtro;
    InteraccionDatos().BuscarRegistro = [&](const QString& tabla, const QString& f) {
        filtro = tabla + ":" + f;
        return QVariant(QVariantList{6, 2});
    };
    EXPECT_FALSE(ventana->pbImportar_Pedido->isEnabled());
    ventana->AgregarClick();
    EXPECT_TRUE(ventana->pbImportar_Pedido->isEnabled());
    ventana->Table1->FieldByName("NumeroOrden")->SetValue(10);
    sink.Script({});
    ventana->pbImportar_PedidoClick();
    EXPECT_EQ(filtro, "LPEDIDO:Estado = 'Pendiente'");
    EXPECT_TRUE(MensajeMostrado("Introduzca la Plantilla a importar:"));
    EXPECT_EQ(Leer("SELECT NumeroPedido FROM ORDENF WHERE NumeroOrden = 10").toString().trimmed(), "6/2,");
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = 6").toInt(), 10);
    // The template's unit has quantity 2 for one piece and the line orders 3, so 2 x 3 = 6.
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADCOM WHERE NumeroOrden = 10").toDouble(), 6);
    EXPECT_EQ(ventana->Table1->FieldByName("NumeroOrden")->AsInteger(), 10);
    EXPECT_EQ(ventana->Table2->RecordCount(), 1);
}

TEST_P(VentanaCreacionOrdenes, LaCopiaMuestraLaNuevaOrdenAbiertaYSinEnlaces)
{
    ASSERT_TRUE(ventana->Table1->Locate("NumeroOrden", 1));
    // A "NO" must leave the single order alone; the second press, with nothing scripted, goes
    // through.
    sink.Script({"NO"});
    ventana->pbDuplicarClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENF").toInt(), 1);
    sink.Script({});
    ventana->pbDuplicarClick();
    ASSERT_EQ(Leer("SELECT COUNT(*) FROM ORDENF").toInt(), 2);
    EXPECT_EQ(ventana->Table1->FieldByName("NumeroOrden")->AsInteger(), 2);
    EXPECT_EQ(ventana->Table1->FieldByName("Situacion")->AsString().trimmed(), "Abierta");
    EXPECT_EQ(ventana->Table2->RecordCount(), 1);
    EXPECT_FALSE(ventana->EstaDuplicando);
    // The customer line stays with order 1: the copy takes no link away from its original.
    EXPECT_EQ(Leer("SELECT NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = 5").toInt(), 1);
}

TEST_P(VentanaCreacionOrdenes, UnArbolDePlantillasYUnaPlantillaDesdeLaOrden)
{
    InteraccionDatos().BuscarRegistro = [&](const QString&, const QString&) {
        return QVariant(QVariantList{"A1"});
    };
    sink.Script({"SI"});
    ventana->pbNuevo2_DesdePlantillaClick();
    EXPECT_TRUE(MensajeMostrado("Proceso finalizado"));
    // The fixture's order plus one for A1 and one for H make 3.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENF").toInt(), 3);
    const int raiz = ventana->Table1->FieldByName("NumeroOrden")->AsInteger();
    EXPECT_EQ(Leer("SELECT OrdenPrincipal FROM ORDENF WHERE NumeroOrden = ?", {raiz}).toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENF WHERE OrdenPrincipal = ?", {raiz}).toInt(), 1);

    // An open edit refuses the command, so pbCancelarClick has to end it before the second try.
    ventana->Table1->Edit();
    ventana->pbNuevo_PlantillaClick();
    EXPECT_TRUE(MensajeMostrado("¡Debe finalizar la edición previamente!"));
    ventana->pbCancelarClick();
    sink.Script({"SI", "NUEVA"});
    ventana->pbNuevo_PlantillaClick();
    // The order tree has a root and a child, so two templates are stored, both with codes that
    // start with the typed text.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP WHERE CodigoPlantilla LIKE 'NUEVA%'").toInt(), 2);
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanaCreacionOrdenes);
