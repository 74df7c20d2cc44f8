#pragma once
// The plant MES reached through its SOAP row service: every record of an export is one call,
// and a call that fails is told as a failure rather than thrown.
#include "production/core/ExportacionMES.h"

#include <memory>

namespace soap
{
class TClienteSoap;
}

class TClienteMESSoap : public TClienteMES
{
public:
    // `Cliente` carries the transport settings (CA file, time-outs, proxy); none: the defaults.
    explicit TClienteMESSoap(std::shared_ptr<soap::TClienteSoap> Cliente = {});
    TRespuestaMES GrabarDatosMES(const TConfiguracionMES& Configuracion, const QString& NombreTabla,
                                 const TColumnasMES& Columnas) override;

private:
    std::shared_ptr<soap::TClienteSoap> m_cliente;
};
