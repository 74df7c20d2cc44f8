#pragma once
// Utilities of the helper library: the payment gateway's message signature, XML schema
// validation and certificate checks.

#include "platform/helperlib/TbcComponente.h"

#include <QDateTime>
#include <QString>

struct _xmlDoc;

// Collects a message of libxml2 or libxslt into the QString at ctx (their error callbacks).
void RecogerMensajeXml(void* ctx, const char* formato, ...);

class TbcUtilidades : public TbcComponente
{
public:
    using TbcComponente::TbcComponente;

    // The gateway's signature "HMAC_SHA256_V1": the operation key is the order number
    // (`textoOperacion`) encrypted with 3DES-CBC (zero IV, zero padding) under the merchant key
    // (`Clave`, Base64); the signature is the Base64 of HMAC-SHA256 of `texto` with that key.
    // A text beginning "Error:" when the merchant key is not a 3DES key in Base64.
    QString CalcularSHA256(const QString& texto, const QString& textoOperacion,
                           const QString& Clave);

    // Empty when the file is valid against the schema, otherwise the validation messages (one
    // a line). Schemas imported by an absolute address are looked for, by file name, in
    // `basePathImportXSD` (and in the schema's own folder); nothing is fetched from the network.
    QString ValidarXMLConEsquema(const QString& pathXML, const QString& pathXDS,
                                 const QString& basePathImportXSD);
    // The same for a text already in memory.
    QString ValidarTextoXMLConEsquema(const QByteArray& xml, const QString& pathXDS,
                                      const QString& basePathImportXSD);
    // The same for a document already parsed or built (libxml2's; it is not changed). Null:
    // not valid.
    QString ValidarDocumentoXMLConEsquema(_xmlDoc* doc, const QString& pathXDS,
                                          const QString& basePathImportXSD);

    // True when the certificate is expired, not yet valid or not in the store; the expiry date
    // goes to FechaExpiracion when the certificate is there.
    bool EsCertificadoExpirado(const QString& HuellaDigital, QDateTime& FechaExpiracion);

    // True when the certificate is revoked: listed in a revocation list (.crl, PEM or DER)
    // of its issuer kept in the certificate folders, or answered "revoked" by the OCSP responder
    // named in the certificate (asked over HTTP, answer signed by the issuer or its delegate).
    // False when neither says so, also when the responder cannot be reached (the caller cannot
    // tell "not revoked" from "unknown" with one boolean). The issuer must be in the
    // certificate's chain for OCSP.
    bool EsCertificadoRevocado(const QString& HuellaDigital);
};
