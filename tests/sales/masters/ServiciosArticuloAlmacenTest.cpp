// The customer window's receipt lines reach the stock module through the installed article
// services: article codes, descriptions and line amounts come from it, and with no stock
// module (no company open) nothing is found and nothing is computed.
#include "stock/AlmacenFixture.h"

#include "core/shell/framework/RegistroClases.h"
#include "sales/masters/ServiciosArticuloAlmacen.h"

namespace
{

class ServiciosArticuloAlmacen : public AlmacenTest
{
protected:
    void SetUp() override
    {
        AlmacenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = almacen.get();
    }
    void TearDown() override
    {
        TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
        AlmacenTest::TearDown();
    }
};

TEST_P(ServiciosArticuloAlmacen, ReceiptLinesAskTheStockModule)
{
    Articulo("A1");
    TServiciosArticuloAlmacen servicios;
    EXPECT_TRUE(servicios.ExisteCodigoArticulo("A1"));
    EXPECT_FALSE(servicios.ExisteCodigoArticulo("NO-EXISTE"));
    EXPECT_TRUE(servicios.EspecificacionCliente(1, "NO-EXISTE").isEmpty());
    EXPECT_EQ(servicios.CalculaImporteLinea(0, 3, 10, 10, 0, 0).Texto(2), "27,00");

    TRegistroClases::Instance().Instancia(QStringLiteral("TMDAlmacen")) = nullptr;
    EXPECT_FALSE(servicios.ExisteCodigoArticulo("A1"));
    EXPECT_EQ(servicios.PorcentajeIVAVenta(1, "A1"), 0.0);
    EXPECT_TRUE(servicios.CalculaImporteLinea(0, 3, 10, 0, 0, 0).EsCero());
}

TEST_P(ServiciosArticuloAlmacen, TheProgramInstallsThemOnce)
{
    IServiciosArticuloCliente* antes = ServiciosArticuloCliente();
    ServiciosArticuloCliente() = nullptr;
    InstalarServiciosArticuloAlmacen();
    IServiciosArticuloCliente* instalados = ServiciosArticuloCliente();
    EXPECT_NE(dynamic_cast<TServiciosArticuloAlmacen*>(instalados), nullptr);
    InstalarServiciosArticuloAlmacen();
    EXPECT_EQ(ServiciosArticuloCliente(), instalados);
    ServiciosArticuloCliente() = antes;
}

INSTANTIATE_FOR_ENGINES(ServiciosArticuloAlmacen);

} // namespace
