// Questions about routings and about the versions inside an order.
#include "ProduccionFixture.h"

namespace
{

class RutasEstructuras : public ProduccionTest
{
};

TEST_P(RutasEstructuras, DefaultRoute)
{
    Ruta("A", "R2");
    Ruta("A", "R1");
    Ruta("B", "R1");
    Ruta("B", "");
    EXPECT_EQ(produccion->CodigoRutaPorDefecto("A"), "R1"); // no standard route: the first by code
    EXPECT_EQ(produccion->CodigoRutaPorDefecto("B"), "");
    EXPECT_EQ(produccion->CodigoRutaPorDefecto("C"), "");
    EXPECT_EQ(produccion->CodigoRutaPorDefecto(""), "");
    ParametroProduccion("UtilizarSoloRutaStd", "SI");
    EXPECT_EQ(produccion->CodigoRutaPorDefecto("A"), "");
}

TEST_P(RutasEstructuras, VersionsInAnOrder)
{
    Orden(1, "P");
    Ejecutar("UPDATE ORDEN SET Version = 'V3' WHERE Numero = 1");
    Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, Version) VALUES "
             "(1, 'P', 10, 'C', 'V1'), (1, 'P', 20, 'P', 'VX')");
    EXPECT_EQ(produccion->VersionComponenteOF(1, "C"), ""); // no version control
    Parametros({{"ControlVersion", "SI"}});
    const struct {
        int orden;
        QString componente, version;
    } casos[] = {{1, "P", "V3"}, {1, "C", "V1"}, {1, "X", ""}, {9, "C", ""}, {0, "C", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(QString::number(c.orden) + " " + c.componente));
        EXPECT_EQ(produccion->VersionComponenteOF(c.orden, c.componente), c.version);
    }
}

TEST_P(RutasEstructuras, PiecesExplosionAndImplosion)
{
    Componente("P", "", 10, "C", 1);
    Componente("P", "", 20, "S", 1, "Conjunto", "R1");
    EXPECT_TRUE(produccion->EsPieza("P", "", "C", ""));
    EXPECT_FALSE(produccion->EsPieza("P", "", "S", "R1"));
    EXPECT_FALSE(produccion->EsPieza("", "", "C", ""));
    EXPECT_TRUE(produccion->TieneExplosion("P", ""));
    EXPECT_FALSE(produccion->TieneExplosion("P", "R1"));
    EXPECT_FALSE(produccion->TieneExplosion("C", ""));
    EXPECT_TRUE(produccion->TieneImplosion("C", ""));
    EXPECT_FALSE(produccion->TieneImplosion("P", ""));
}

TEST_P(RutasEstructuras, DiscontinuedRoutesBelow)
{
    // P -> S (route R1) -> T, discontinued two levels down.
    Ruta("P", "");
    Ruta("S", "R1");
    Ruta("T", "", "Discontinuada");
    Componente("P", "", 10, "S", 1, "Conjunto", "R1");
    Componente("S", "R1", 10, "T", 1, "Conjunto", "");
    // Q -> U by a route U does not have: nothing below U is looked at.
    Ruta("Q", "");
    Componente("Q", "", 10, "U", 1, "Conjunto", "X");
    Componente("U", "X", 10, "T", 1, "Conjunto", "");
    // A piece below is no sub-assembly.
    Ruta("V", "");
    Componente("V", "", 10, "T", 1, "Pieza", "");
    // W's route Z does not exist: walked as in force.
    Componente("W", "Z", 10, "T", 1, "Conjunto", "");
    // K -> L -> K: a structure that contains itself.
    Ruta("K", "");
    Ruta("L", "");
    Componente("K", "", 10, "L", 1, "Conjunto", "");
    Componente("L", "", 10, "K", 1, "Conjunto", "");
    const struct {
        QString articulo, ruta;
        bool discontinuada;
    } casos[] = {{"P", "", true},  {"S", "R1", true}, {"T", "", true}, {"Q", "", false},
                 {"V", "", false}, {"W", "Z", true},  {"K", "", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(qPrintable(c.articulo + "/" + c.ruta));
        EXPECT_EQ(produccion->ExistenDiscontinuidadesEnRuta(c.articulo, c.ruta), c.discontinuada);
    }
    // The cycle is walked once: one statement for its route and one for each route in it.
    EXPECT_EQ(Sentencias([&] { produccion->ExistenDiscontinuidadesEnRuta("K", ""); }), 3);
}

INSTANTIATE_FOR_ENGINES(RutasEstructuras);

} // namespace
