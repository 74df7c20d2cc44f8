/*
 * Puts quality's answers about inspection reports in front of the purchase-order links already in
 * force, which stay reachable through the base layer. The decision to generate comes from
 * quality's parameters, while creating and deleting reports is handed to production's engine. Both
 * are built for each call on the open session's database, so nothing read here outlives the call.
 */
#include "quality/windows/EnlacesCalidadPedidoC.h"

#include "core/data/components/SesionDatos.h"
#include "production/core/TMDProduccion.h"
#include "quality/TMDCalidad.h"

TEnlacesCalidadPedidoC::TEnlacesCalidadPedidoC(std::shared_ptr<TEnlacesPedidoC> Anteriores)
    : TCapaEnlacesPedidoC(std::move(Anteriores))
{
}

void TEnlacesCalidadPedidoC::Instalar()
{
    std::shared_ptr<TEnlacesPedidoC>& enlaces = EnlacesPedidoC();
    // Registering again (a new company) keeps one layer of quality's answers.
    if (std::dynamic_pointer_cast<TEnlacesCalidadPedidoC>(enlaces))
        return;
    // The old pointer goes into the new layer before the assignment replaces it, so the former
    // links stay alive underneath.
    enlaces = std::make_shared<TEnlacesCalidadPedidoC>(enlaces);
}

bool TEnlacesCalidadPedidoC::GenerarInformesInspeccion()
{
    TSesionDatos* sesion = SesionDatos();
    return sesion && TMDCalidad(sesion->Database).Parametros().GenerarInfInspPedidoC == QLatin1String("SI");
}

bool TEnlacesCalidadPedidoC::GenerarInformeInspeccion(const QString& Documento, QString& Error)
{
    TSesionDatos* sesion = SesionDatos();
    if (!sesion) {
        Error = QStringLiteral("no hay empresa abierta");
        return false;
    }
    // Each report is written whole or not at all, and says why when it is not.
    TMDProduccion(sesion->Database).GenerarInformeInspeccion(Documento, QStringLiteral("Generar"));
    // True says that a session was open and the engine was asked; Error is left untouched.
    return true;
}

bool TEnlacesCalidadPedidoC::EliminarInformeInspeccion(const QString& Documento, QString& Error)
{
    TSesionDatos* sesion = SesionDatos();
    if (sesion && TMDProduccion(sesion->Database).EliminarInformeInspeccion(Documento))
        return true;
    Error = QStringLiteral("¡ No se han podido eliminar los informes de inspección de ") + Documento + QStringLiteral(" !");
    return false;
}
