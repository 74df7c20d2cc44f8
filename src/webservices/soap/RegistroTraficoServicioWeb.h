#pragma once
// The traffic of a web-service call written to files for support, while a service's settings
// ask for it ("LogActivado=SI"): every request and every answer to its own file in the folder
// "LogTransportistas" beside the program, named after the service, the direction, the
// operation and the moment ("MES_Envio_ManufacturingOrder_20261230104512345.xml").
#include "platform/net/soap/ClienteSoap.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The folder the files go to: "LogTransportistas" beside the program, unless fixed.
QString CarpetaRegistroTrafico();
// Fixes that folder (tests); an empty text gives back the one beside the program.
void FijarCarpetaRegistroTrafico(const QString& Carpeta);

// Writes one text as lines (CR LF) in UTF-8 with a byte-order mark to
// Servicio + "_Envio_" (or "_Respuesta_") + Operacion + "_" + yyyyMMddhhmmsszzz + ".json" when it
// begins with "{", ".xml" otherwise; a file of that name is overwritten. A folder that cannot be
// made is let be; a file that cannot be written throws std::runtime_error.
void RegistrarTraficoServicioWeb(const QString& Servicio, const QString& Operacion, bool Respuesta,
                                 const QByteArray& Texto);

// While it lives, the client's envelopes (as they travel, secrets masked) are written by
// RegistrarTraficoServicioWeb; the client's own hooks are still called and are given back after.
class TRegistroTraficoSoap
{
public:
    TRegistroTraficoSoap(std::shared_ptr<soap::TClienteSoap> Cliente, const QString& Servicio,
                         const QString& Operacion);
    ~TRegistroTraficoSoap();
    TRegistroTraficoSoap(const TRegistroTraficoSoap&) = delete;
    TRegistroTraficoSoap& operator=(const TRegistroTraficoSoap&) = delete;

private:
    std::shared_ptr<soap::TClienteSoap> m_cliente;
    std::function<void(const QByteArray&)> m_alEnviar, m_alRecibir;
};
