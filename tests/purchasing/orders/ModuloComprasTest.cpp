// The purchasing module on both engines: its tables come from the area's tables file and its
// companion hands nothing over.
#include "purchasing/ComprasFixture.h"

#include "purchasing/orders/TMDComprasExt.h"

// Sets up rows through the shared purchasing fixture and then calls the companion class directly,
// comparing what it answers with neutral values.
class ModuloComprasTest : public ComprasTest
{
};

TEST_P(ModuloComprasTest, TablasDelAreaYCompaneroNeutro)
{
    Proveedor(30);
    PedidoC(7, {QStringLiteral("Pendiente"), QStringLiteral("Anulado")});
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LPEDIDOC WHERE NumeroPedido = 7").toInt(), 2);
    EXPECT_EQ(EstadoPedidoC(7), QStringLiteral("Pendiente"));

    // The check is static, so each name is asked without building a companion.
    for (const char* metodo : {"GeneraPedidoCompras", "AsignaEstadoSolicitudMaterial", "CalcularVencimientosFactura",
                               "EnviarPedidoPorEMail", "PostprocesarEntrada"})
        EXPECT_FALSE(TMDCompras::MetodoExtImplementado(QString::fromLatin1(metodo))) << metodo;
    const TMDComprasExt ext;
    // Both start at 5, so the zeros expected below can only have been written by the call itself.
    int numero = 5;
    int linea = 5;
    ext.GeneraPedidoCompras(QStringLiteral("CodigoArticulo=A"), numero, linea);
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(linea, 0);
    EXPECT_TRUE(ext.AsignaEstadoSolicitudMaterial(1));
    EXPECT_TRUE(ext.PostprocesarEntrada(1, {}).isEmpty());
}

INSTANTIATE_FOR_ENGINES(ModuloComprasTest);
