/*
 * Builds a TransmEnvio request and its AuthInfo header from fixed values. Each call makes new
 * objects, so a test may change its copy freely. The header comes as a shared pointer to push onto
 * a client's Cabeceras before every call, because a call empties that list.
 */
#pragma once
// What the MRW tests share: a shipment and the AuthInfo header filled as the carrier client
// fills them (the same values referencia_mrw.py gives python3-zeep).

#include "SoapPrueba.h"
#include "webservices/soap/SerMRW.h"

#include <memory>

namespace mrw = SerMRW;

inline mrw::TransmEnvio EnvioMrw()
{
    mrw::TransmEnvio w;
    // Each optional level has to be created before its members are set; groups left out, such as
    // DatosRecogida, are not written.
    auto& r = w.request.emplace();
    auto& entrega = r.DatosEntrega.emplace();
    auto& d = entrega.Direccion.emplace();
    d.Via = QStringLiteral("Calle Mayor 5");
    d.CodigoPostal = QStringLiteral("28013");
    d.Poblacion = QStringLiteral("Madrid");
    entrega.Nif = QStringLiteral("B12345678");
    entrega.Nombre = QStringLiteral("Ferreteria Centro SL");
    entrega.Telefono = QStringLiteral("910000000");
    entrega.ALaAtencionDe = QStringLiteral("Marta Ruiz");
    auto& s = r.DatosServicio.emplace();
    s.Fecha = QStringLiteral("30/12/2026");
    s.Referencia = QStringLiteral("ALB-000123");
    s.CodigoServicio = QStringLiteral("0800");
    s.Frecuencia = QStringLiteral("1");
    s.NumeroBultos = QStringLiteral("1");
    s.Peso = QStringLiteral("12");
    return w;
}

inline std::shared_ptr<mrw::AuthInfo>
CabeceraMrw(const QString& usuario = QStringLiteral("tarvelo"))
{
    auto a = std::make_shared<mrw::AuthInfo>();
    a->CodigoFranquicia = QStringLiteral("02700");
    a->CodigoAbonado = QStringLiteral("123456");
    // Set to a null string, not left out: the element is still written, empty.
    a->CodigoDepartamento = QString();
    a->UserName = usuario;
    a->Password = QStringLiteral("clave-mrw");
    return a;
}
