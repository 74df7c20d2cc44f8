#pragma once
// What the TOURLINE tests share: a shipment and both headers filled as the carrier client fills
// them (the same values referencia_zeep.py gives python3-zeep).

#include "SoapPrueba.h"
#include "webservices/soap/SerTOURLINE.h"

#include <memory>

namespace tl = SerTOURLINE;

inline tl::PutExpeditionRequest ExpedicionTourline()
{
    tl::PutExpeditionRequest r;
    r.AgencyClientCode = QStringLiteral("0001");
    r.AgencyOriginCode = QStringLiteral("280");
    r.ClientCode = QStringLiteral("C123");
    r.ClientReference = QStringLiteral("ALB-000123");
    r.ContactName = QStringLiteral("Ane Etxeberria");
    r.IgnoreError = false;
    r.PackagesNum = 2;
    r.Weight = soap::TDecimal::DeTexto(QStringLiteral("12.5"));
    r.ShippingDate = soap::TFechaHora::DeTexto(QStringLiteral("2026-12-30T10:00:00+01:00"));
    return r;
}

inline void ConCabeceras(soap::TClienteSoap& c, const QString& usuario, const QString& clave)
{
    auto u = std::make_shared<tl::UserId>();
    u->Value = usuario;
    auto p = std::make_shared<tl::Password>();
    p->Value = clave;
    c.Cabeceras.push_back(u);
    c.Cabeceras.push_back(p);
}
