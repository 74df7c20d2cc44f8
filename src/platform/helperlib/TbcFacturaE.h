#pragma once
// Facturae invoice signing (XAdES-EPES under the Facturae signature policy).

#include "platform/helperlib/TbcComponente.h"

#include <QString>

#include <functional>

struct _xmlDoc;

class TbcFacturaE : public TbcComponente
{
public:
    using TbcComponente::TbcComponente;

    // Signs the file with the certificate of that thumbprint and writes the signed copy in the
    // same folder, named as the file without its extension followed by "_signed.xml".
    // Comprobar, when given, checks the signed tree before it is written (against the schema,
    // say): a non-empty answer fails the signing with that text and no signed copy is left.
    bool FirmarFacturaE(const QString& pathArchivo, const QString& HuellaDigital,
                        QString& msgError,
                        const std::function<QString(_xmlDoc* Firmado)>& Comprobar = {});

    static QString RutaFirmado(const QString& pathArchivo);
    // The Facturae signature policy 3.1.
    static QString UrlPolitica();
    static QString HashPolitica();
};
