#pragma once
// XAdES-EPES enveloped signatures of XML documents (TicketBAI records and Facturae invoices),
// and the in-process check of such signatures (by xmlsec1). The signature's template and KeyInfo
// are written by xmlsec1, its digests and value computed here over libxml2's canonical form
// with OpenSSL, so that the record is canonicalised once, not once for each reference and again
// for SignedInfo.
//
// The signature goes at the end of the root element: SignedInfo (inclusive C14N, RSA-SHA256)
// references the whole document (enveloped transform) and the XAdES SignedProperties; KeyInfo
// holds the certificate and its chain. Base64 values carry no line breaks, because records
// chain the first characters of their signature value.

#include "platform/helperlib/AlmacenCertificados.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

struct _xmlDoc;

class TFirmaXAdES
{
public:
    // A certificate made ready to sign: its key and chain in the signer's own form, decoded
    // once, so that a batch signing many records with one certificate does not decode its key
    // for each. The key never leaves memory (no PEM text of it is made). Whoever keeps one
    // makes a new one when the certificate it signs with changes.
    class TFirmante
    {
    public:
        explicit TFirmante(const TCertificado& certificado);
        // False when the key or the chain could not be taken (Firmar then says so).
        bool Valido() const;
        const TCertificado& Certificado() const;

    private:
        friend class TFirmaXAdES;
        struct TDatos;
        std::shared_ptr<const TDatos> d;
    };

    struct TParametros {
        QDateTime momentoFirma;      // SigningTime (written in UTC)
        QString urlPolitica;         // SigPolicyId/Identifier
        QString hashPolitica;        // SigPolicyHash DigestValue, Base64
        QString descripcionPolitica; // optional
        QString rolFirmante;         // optional ClaimedRole
        QString tipoMime = QStringLiteral("text/xml");
        // Checks the signed tree before it is written out (against a schema, say): a non-empty
        // answer fails the signing with that text. The tree checked is the one signed, so the
        // signed text needs not be read again to check it.
        std::function<QString(_xmlDoc* firmado)> comprobar;
    };

    // The signed document, or empty with the reason in `error`.
    static QByteArray Firmar(const QByteArray& xml, const TCertificado& certificado,
                             const TParametros& parametros, QString* error);
    // The same with a certificate made ready once for many signatures; `valorFirma`, when
    // given, receives the SignatureValue text as written, so that a caller chaining it needs
    // not read the signed document again.
    static QByteArray Firmar(const QByteArray& xml, const TFirmante& firmante,
                             const TParametros& parametros, QString* error,
                             QString* valorFirma = nullptr);
    // The same for a document already built (the caller's, without a document type
    // declaration): the signature is added to it, and the text of it signed returned.
    static QByteArray Firmar(_xmlDoc* documento, const TFirmante& firmante,
                             const TParametros& parametros, QString* error,
                             QString* valorFirma = nullptr);

    // Signs the file `origen` with the certificate of that thumbprint into `destino`; false with
    // the reason in `msgError` (no certificate, outside its validity, not an XML file, ...).
    static bool FirmarArchivo(const QString& origen, const QString& destino, const QString& huella,
                              const TParametros& parametros, QString& msgError);

    // The hash algorithm of a policy digest, told by its length (SHA-1, SHA-256 or SHA-512);
    // empty when the text is not a digest of one of those.
    static QString AlgoritmoHashPolitica(const QString& hashBase64);

    struct TVerificacion {
        bool legible = false;  // the document is well-formed XML
        bool firmado = false;  // it holds an XML signature
        bool correcta = false; // the signature value and every reference check out
        QString firmante;      // the signing certificate's subject
        QString emisor;
        QString numeroSerie;
        QDateTime validoHasta;
        QDateTime momentoFirma;              // XAdES SigningTime, when present
        QString politica;                    // XAdES policy identifier, when present
        bool certificadoCoincide = false;    // XAdES certificate digest matches KeyInfo's
        bool certificadoDeConfianza = false; // chains to the system's trusted authorities
        QString error;
    };
    // Checks the first signature of the document with the certificate it carries.
    static TVerificacion Verificar(const QByteArray& xml);
};
