/*
 * Holds one factory for the whole process and builds clients from it, answering null without a
 * factory or with a blank address.
 */
#include "platform/helperlib/PlataformaZoveNet.h"

namespace
{
TFabricaPlataformaZoveNet& Fabrica()
{
    // Built on first use, so it exists however early a client is installed.
    static TFabricaPlataformaZoveNet fabrica;
    return fabrica;
}
} // namespace

void InstalarPlataformaZoveNet(TFabricaPlataformaZoveNet fabrica)
{
    Fabrica() = std::move(fabrica);
}

std::unique_ptr<IPlataformaZoveNet> CrearPlataformaZoveNet(const TAccesoZoveNet& Acceso)
{
    if (!Fabrica() || Acceso.Url.trimmed().isEmpty())
        return nullptr;
    return Fabrica()(Acceso);
}
