// The REST answers and request bodies of the carriers, apart from the module so that the fuzz
// target reads answers with this source alone.
#include "webservices/TMDServiciosWeb.h"

#include <stdexcept>

void TMDServiciosWeb::LeerRespuestaREST(int Estado, const QByteArray& Cuerpo, TMDServiciosWeb_RespuestaServicioWeb& R)
{
    R.StatusCode = Estado;
    R.StringContent = QString::fromUtf8(Cuerpo);
    const auto json = nlohmann::ordered_json::parse(Cuerpo.constBegin(), Cuerpo.constEnd(), nullptr, false);
    if (json.is_discarded())
        return;
    if (json.is_array())
        R.JSONContentArray = json;
    else if (json.is_object())
        R.JSONContent = json;
    else
        throw std::runtime_error("La respuesta JSON no es un objeto ni una lista.");
}

QByteArray TMDServiciosWeb::CuerpoREST(const nlohmann::ordered_json& Cuerpo)
{
    // Members in the order they were set; every character outside 32..127 as a "\u" escape.
    return QByteArray::fromStdString(Cuerpo.dump(-1, ' ', true));
}
