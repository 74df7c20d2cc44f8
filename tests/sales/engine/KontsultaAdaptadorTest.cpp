// The invoicing engine's tax services hand the Kontsulta items over as series, number, state and
// error codes, and answer "Error:" for corrections and queries while no TicketBAI module runs.
#include "core/data/module/RegistroModulos.h"
#include "sales/engine/ServiciosTributariosTicketBAI.h"

#include <gtest/gtest.h>

// Checks how the tax services class reads query results and how it behaves with no module behind
// it. The first test parses a response with two invoices, passes each item through
// RegistroKontsulta and compares the plain record it returns. The second empties the module's slot
// in the shared TRegistroModulos registry, calls the sending and query methods, and then puts the
// former pointer back.
TEST(KontsultaAdaptador, ItemsBecomeSeriesNumberStateAndCodes)
{
    const xmlbind::DocumentPtr doc = xmlbind::ParseXml(
        "<KontsultaTicketBAIResponse xmlns=\"urn:ticketbai:contsultaRespuesta\"><FacturasEmitidas>"
        "<Factura><DatosFactura><CabeceraFactura><SerieFactura>5</SerieFactura><NumFactura>12</NumFactura>"
        "</CabeceraFactura></DatosFactura><SituacionRegistro><Estado>Incorrecto</Estado><ResultadosValidacion>"
        "<CodigosErrorTicketBAI><CodigoError>011</CodigoError><CodigoError>012</CodigoError>"
        "</CodigosErrorTicketBAI></ResultadosValidacion></SituacionRegistro></Factura>"
        "<Factura><DatosFactura><CabeceraFactura><NumFactura>A-3</NumFactura></CabeceraFactura></DatosFactura>"
        "</Factura></FacturasEmitidas></KontsultaTicketBAIResponse>");
    const auto lista = kontsultaResponse::GetKontsultaTicketBAIResponse(doc).FacturasEmitidas();
    ASSERT_EQ(lista.Count(), 2);
    const auto a = TServiciosTributariosTicketBAI::RegistroKontsulta(lista.Items(0));
    EXPECT_EQ(a.SerieFactura, "5");
    EXPECT_EQ(a.NumFactura, "12");
    EXPECT_EQ(a.Estado, "Incorrecto");
    EXPECT_EQ(a.CodigosError, QStringList({"011", "012"}));
    // This item has neither a series nor a state block, so reading it touches absent elements. Its
    // XML is kept to show that the reading creates none of them.
    const QString antes = lista.Items(1).xml();
    const auto b = TServiciosTributariosTicketBAI::RegistroKontsulta(lista.Items(1));
    EXPECT_EQ(b.SerieFactura, "");
    EXPECT_EQ(b.NumFactura, "A-3");
    EXPECT_EQ(b.Estado, "");
    EXPECT_TRUE(b.CodigosError.isEmpty());
    EXPECT_EQ(lista.Items(1).xml(), antes); // read without adding anything
}

TEST(KontsultaAdaptador, WithoutTheModuleEveryCallIsAnError)
{
    TServiciosTributariosTicketBAI servicios;
    // The reference is to the registry's own slot, so assigning null through it is what removes
    // the module for the calls below.
    auto& instancia = TRegistroModulos::Instance().Instancia(QStringLiteral("TMDTicketBAI"));
    QObject* antes = instancia;
    instancia = nullptr;
    EXPECT_TRUE(servicios.EnviarZUZENDU(7001, "", "Enviado-Correcto").startsWith("Error: "));
    QString msg;
    EXPECT_TRUE(servicios.ConsultarTicketBAI(2024, 0, "01/01/2024", "31/12/2024", msg).isEmpty());
    EXPECT_TRUE(msg.startsWith("Error: "));
    // The registry outlives this test, so later tests in the process need the old pointer back.
    // The checks above do not stop the test, so this line is reached even when they fail.
    instancia = antes;
}
