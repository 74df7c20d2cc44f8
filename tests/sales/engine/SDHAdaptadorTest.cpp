// The invoicing engine's tax services reach the running SDH hub module for the hub's calls, and
// answer "Error:" while none runs.
#include "core/data/module/RegistroModulos.h"
#include "sales/engine/ServiciosTributariosTicketBAI.h"
#include "tax/services/TMDSDH.h"

#include <gtest/gtest.h>

TEST(SDHAdaptador, HubCallsGoToTheRunningModule)
{
    TServiciosTributariosTicketBAI servicios;
    auto& instancia = TRegistroModulos::Instance().Instancia(QStringLiteral("TMDSDH"));
    QObject* antes = instancia;
    instancia = nullptr;
    EXPECT_EQ(servicios.EnviarSDH(7001, "Enviar", ""), TServiciosTributariosAusentes::FaltaSDH());
    EXPECT_EQ(servicios.EnviarDuZU(5, "Enviar", ""), TServiciosTributariosAusentes::FaltaSDH());

    TMDSDH sdh;
    QStringList mostrados;
    sdh.MostrarInforme = [&](const QString& titulo, const QString&) { mostrados << titulo; };
    instancia = &sdh;
    // The module answers for itself: here it has no company connection.
    EXPECT_NE(servicios.EnviarSDH(7001, "Enviar", ""), TServiciosTributariosAusentes::FaltaSDH());
    EXPECT_TRUE(servicios.EnviarDuZU(5, "Enviar", "").startsWith("Error: "));
    servicios.MostrarMsgEnviarDuZU("Error: algo");
    servicios.MostrarMsgEnviarSDH("N.Factura 7001 Correcto|");
    servicios.MostrarMsgEnviarSDH("\r\n");
    EXPECT_EQ(mostrados, QStringList({"Informe de Respuesta", "Informe de Respuesta"}));
    instancia = antes;
}
