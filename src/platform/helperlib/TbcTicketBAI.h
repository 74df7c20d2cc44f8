#pragma once
// TicketBAI record signing and the check of the signing certificate.

#include "platform/helperlib/TbcComponente.h"

#include <QDateTime>
#include <QString>

class TbcTicketBAI : public TbcComponente
{
public:
    using TbcComponente::TbcComponente;

    // Signs the XML file with the certificate of that thumbprint (XAdES-EPES under the policy of
    // that address and digest) and writes the signed copy next to it, named like it with
    // "_Signed.xml" in place of ".xml". `tipoUbicacionFirma` ("Interna"/"Externa") does not
    // change the search: both certificate folders are searched.
    bool Firmar(const QString& pathArchivo, const QString& HuellaDigital,
                const QString& tipoUbicacionFirma, const QString& urlPoliticaFirma,
                const QString& hashPoliticaFirma, QString& msgError);

    // True when the certificate is in the store, has its private key, is within its validity
    // period and may sign; its expiry date goes to FechaExpiracion.
    bool EsCertificadoTBAIValido(const QString& HuellaDigital, QDateTime& FechaExpiracion,
                                 QString& msgError);

    // Whether the client certificate of that thumbprint can open the tax authority's secure
    // connection: in the store, with its private key (the one of the certificate), within its
    // validity period and, when `CAFile` names a PEM file of trusted authorities, issued by one
    // of them. False with the reason in Spanish, naming the certificate, in `motivo`.
    static bool ComprobarCertificadoCliente(const QString& Huella, const QString& CAFile, QString& motivo);

    static QString RutaFirmado(const QString& pathArchivo);
};
