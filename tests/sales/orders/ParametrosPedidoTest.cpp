// The order parameters on both engines: the row a company starts with, written once, and the
// virtual point of sale's signing keys read back in clear from their scrambled form.
#include "PedidosFixture.h"

#include "core/data/module/SecretosMemo.h"
#include "sales/orders/ClavesTPVVirtual.h"
#include "sales/orders/ParametrosPedido.h"

class ParametrosPedidoTest : public PedidosTest
{
};

TEST_P(ParametrosPedidoTest, ElRegistroInicialSeEscribeUnaSolaVez)
{
    EXPECT_TRUE(CrearParametrosPedidoSiVacio(Empresa()));
    EXPECT_FALSE(CrearParametrosPedidoSiVacio(Empresa()));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARAPEDI").toInt(), 1);
    const TSqlResult r = Empresa().Execute(
        "SELECT IdRegistro, Series, SituacionPedido, CfgDescripcionPedido, AgregarPrecioAEspec "
        "FROM PARAPEDI");
    ASSERT_TRUE(r.ok && r.rows.size() == 1) << qPrintable(r.error);
    EXPECT_EQ(r.rows[0][0].toInt(), 1);
    EXPECT_EQ(r.rows[0][1].toString().trimmed(), "NO");
    EXPECT_EQ(r.rows[0][2].toString().trimmed(), "Pendiente");
    EXPECT_EQ(r.rows[0][3].toString().trimmed(), "Descripcion+DescripcionAmpliada");
    EXPECT_TRUE(r.rows[0][4].toString().trimmed().isEmpty());
}

TEST_P(ParametrosPedidoTest, LasClavesDeFirmaSeGuardanCifradasYSeLeenEnClaro)
{
    const QString enClaro = "URLServicioWeb=https://pasarela/x\r\nClaveSHA256=sq7HjrUOBfKmC576ILgskD5srU870gJ7"
                            "\r\nClaveSecreta=ñandú=1\r\nCodigoComercio=999008881\r\nOtra=sigue";
    QString guardado, otraVez;
    ASSERT_TRUE(ClavesTPVVirtual::MemoProtegido(enClaro, guardado));
    EXPECT_FALSE(guardado.contains("sq7HjrUOBfKmC576ILgskD5srU870gJ7"));
    EXPECT_FALSE(guardado.contains("ñandú"));
    EXPECT_TRUE(guardado.contains("ClaveSHA256=" + kMarcaSecretoMemo));
    EXPECT_TRUE(guardado.contains("CodigoComercio=999008881\r\nOtra=sigue"));
    // Scrambling twice changes nothing more, and the editor gets the clear text back.
    ASSERT_TRUE(ClavesTPVVirtual::MemoProtegido(guardado, otraVez));
    EXPECT_EQ(otraVez, guardado);
    EXPECT_EQ(ClavesTPVVirtual::MemoEnClaro(guardado), enClaro);

    CrearParametrosPedidoSiVacio(Empresa());
    Ejecutar("UPDATE PARAPEDI SET CfgTPVVirtual = ?", {guardado});
    struct Caso
    {
        const char* clave;
        QString valor;
    };
    const QList<Caso> casos = {{"ClaveSHA256", "sq7HjrUOBfKmC576ILgskD5srU870gJ7"},
                               {"ClaveSecreta", "ñandú=1"},
                               {"CodigoComercio", "999008881"},
                               {"URLServicioWeb", "https://pasarela/x"},
                               {"Terminal", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        EXPECT_EQ(ClavesTPVVirtual::LeerValor(Empresa(), c.clave), c.valor);
    }
    // A key typed before the protection existed is read as it stands.
    Ejecutar("UPDATE PARAPEDI SET CfgTPVVirtual = ?", {QString("ClaveSHA256=antigua")});
    EXPECT_EQ(ClavesTPVVirtual::LeerValor(Empresa(), "ClaveSHA256"), "antigua");
}

INSTANTIATE_FOR_ENGINES(ParametrosPedidoTest);
