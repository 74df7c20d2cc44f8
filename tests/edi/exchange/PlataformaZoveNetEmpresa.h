#pragma once
// The company's EDI parameters pointed at the shared loopback Zove Net platform: its address,
// its user and the access key stored as the program stores it, the parameters read again, and
// the platform installed with no documents. False when a parameter could not be written.
#include "core/data/module/SecretosMemo.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/SqlConnection.h"
#include "platform/net/PlataformaZoveNetPrueba.h"

inline bool ApuntarPlataformaZoveNet(TSqlConnection& Empresa, TMDOdette& Odette)
{
    TPlataformaZoveNetPrueba& plataforma = *TPlataformaZoveNetPrueba::Compartida();
    if (!Empresa.Execute(QStringLiteral("UPDATE PARAODET SET UrlZOVENET = ?, CodigoUsuarioZOVENET = ?"),
                         {plataforma.Url(), TPlataformaZoveNetPrueba::kUsuario})
             .ok ||
        !GuardarSecretoColumna(Empresa, QStringLiteral("PARAODET"), QStringLiteral("ClaveAccesoZOVENET"),
                               TPlataformaZoveNetPrueba::kClave))
        return false;
    Odette.RefrescarParametros();
    plataforma.Instalar();
    plataforma.Preparar({});
    return true;
}
