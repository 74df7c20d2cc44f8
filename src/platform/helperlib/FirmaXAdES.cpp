/*
 * Makes and checks enveloped XML signatures with XAdES-EPES properties. Signing runs from the
 * parameter check and the parse to a template appended to the root, whose digests, certificates
 * and signature value are then filled in on the same libxml2 tree before it is written out as
 * UTF-8. The digests must come before the signature value, because that value covers the
 * SignedInfo that holds them. A TFirmante prepares the key and the certificate's identity once,
 * and its mutex lets one document at a time use the key. Verificar parses the text afresh, hands
 * the cryptographic check to xmlsec, and reports trust in the certificate apart from the validity
 * of the signature.
 */
#include "platform/helperlib/FirmaXAdES.h"

#include "platform/helperlib/OpenSslUtil.h"
#include "platform/helperlib/XmlSecEntorno.h"

#include <QFile>
#include <QSaveFile>
#include <QUuid>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keyinfo.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>

#include <openssl/evp.h>
#include <openssl/x509_vfy.h>

#include <memory>
#include <mutex>

using namespace opensslutil;

namespace firmaxades
{
// What the signed properties say of the signing certificate.
struct TIdentidadCertificado {
    QString resumen; // SHA-256 of the DER certificate, Base64
    QString emisor;
    QString serie; // decimal
};
} // namespace firmaxades
using firmaxades::TIdentidadCertificado;

namespace
{

constexpr char XadesNs[] = "http://uri.etsi.org/01903/v1.3.2#";
constexpr char DsNs[] = "http://www.w3.org/2000/09/xmldsig#";
// Goes into the Type attribute of the second reference, telling a verifier that it points at the
// signed properties. Unlike XadesNs, this identifier carries no version part.
constexpr char TipoSignedProperties[] = "http://uri.etsi.org/01903#SignedProperties";

// Changes only the pointer's type, so the result lives no longer than its argument. In calls such
// as X(s.toUtf8().constData()) the temporary lasts until the end of the full expression, which is
// enough because libxml2 copies the text.
const xmlChar* X(const char* s)
{
    return reinterpret_cast<const xmlChar*>(s);
}

// Freeing the document frees its whole tree, so no xmlNodePtr into it may outlive the TDoc.
struct TDocLibre {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TDoc = std::unique_ptr<xmlDoc, TDocLibre>;

// As the record bindings read outside text: no network, no entity expansion, and no document
// type declaration at all (what a DTD declares would change what is signed).
TDoc Leer(const QByteArray& xml)
{
    // Without a recovery option, malformed or empty text gives a null document. Callers therefore
    // see one null result both for that and for a document rejected because of its DTD.
    TDoc doc(xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (doc && doc->intSubset)
        return nullptr;
    return doc;
}

// A null node gives an empty string, so the result of a failed Buscar can be passed straight in.
// The text of nested elements is joined, and libxml2 allocates the buffer, hence the xmlFree.
QString TextoNodo(xmlNodePtr nodo)
{
    if (!nodo)
        return {};
    xmlChar* t = xmlNodeGetContent(nodo);
    const QString texto = QString::fromUtf8(reinterpret_cast<char*>(t));
    xmlFree(t);
    return texto;
}

// The first element of that local name below `nodo` (depth first), any namespace.
xmlNodePtr Buscar(xmlNodePtr nodo, const char* nombre)
{
    // Each child is tested before its descendants, and a whole branch is searched before the next
    // sibling. `nodo` itself is never tested, and a null `nodo` gives null, which lets searches be
    // nested without checks in between.
    for (xmlNodePtr n = nodo ? nodo->children : nullptr; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(n->name, X(nombre)))
            return n;
        if (xmlNodePtr hallado = Buscar(n, nombre))
            return hallado;
    }
    return nullptr;
}

// Empty when it cannot be computed.
QString Sha256Base64(const QByteArray& datos)
{
    unsigned char resumen[EVP_MAX_MD_SIZE];
    unsigned int tamano = 0;
    if (EVP_Digest(datos.constData(), size_t(datos.size()), resumen, &tamano, EVP_sha256(),
                   nullptr) != 1)
        return {};
    // A SHA-256 digest is 32 bytes, which makes 44 Base64 characters, so an empty result can only
    // mean failure.
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<char*>(resumen), int(tamano)).toBase64());
}

// The number is converted through a BIGNUM because serials are often longer than a 64-bit integer
// holds. The decimal form is what X509SerialNumber takes.
QString SerieDecimal(X509* cert)
{
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(cert), nullptr);
    char* dec = BN_bn2dec(bn);
    const QString texto = QString::fromLatin1(dec);
    OPENSSL_free(dec);
    BN_free(bn);
    return texto;
}

// Appends an element and returns it, so calls can be nested to build a path. A null `texto` leaves
// the element without a text node, and xmlNewTextChild escapes characters such as & in the given
// text.
xmlNodePtr Hijo(xmlNodePtr padre, xmlNsPtr ns, const char* nombre, const QString& texto = {})
{
    return xmlNewTextChild(padre, ns, X(nombre),
                           texto.isNull() ? nullptr : X(texto.toUtf8().constData()));
}

// Writes the DigestMethod and DigestValue pair as two children of `padre`, in the order the schema
// wants. It serves both the certificate digest and the policy digest.
void DigestMethod(xmlNodePtr padre, xmlNsPtr ds, const QString& algoritmo, const QString& valor)
{
    xmlNodePtr m = Hijo(padre, ds, "DigestMethod");
    xmlSetProp(m, X("Algorithm"), X(algoritmo.toUtf8().constData()));
    Hijo(padre, ds, "DigestValue", valor);
}

// Ids without the leading '#', which is added where one of them is used as a reference.
struct TIds {
    QString firma, propiedades, referencia;
};


// The XAdES-EPES qualifying properties inside the signature's Object.
xmlNodePtr AgregarPropiedades(xmlDocPtr doc, xmlNodePtr firma, const TIds& ids,
                              const TIdentidadCertificado& cert, const TFirmaXAdES::TParametros& p)
{
    // The ds prefix was declared on the Signature by Plantilla. Looking it up there reuses that
    // declaration for the digest and issuer elements, which belong to the XML signature namespace
    // and not to the XAdES one.
    xmlNsPtr ds = xmlSearchNsByHref(doc, firma, X(DsNs));
    xmlNodePtr objeto = xmlSecTmplSignatureAddObject(firma, nullptr, nullptr, nullptr);
    xmlNodePtr qp = xmlNewDocNode(doc, nullptr, X("QualifyingProperties"), nullptr);
    xmlNsPtr xa = xmlNewNs(qp, X(XadesNs), X("xades"));
    xmlSetNs(qp, xa);
    xmlAddChild(objeto, qp);
    xmlSetProp(qp, X("Target"), X(("#" + ids.firma).toUtf8().constData()));
    // This element is what the second reference digests. It must be complete before
    // FirmarPlantilla runs, since a later change below it would no longer match the digest.
    xmlNodePtr sp = Hijo(qp, xa, "SignedProperties");
    xmlSetProp(sp, X("Id"), X(ids.propiedades.toUtf8().constData()));
    xmlNodePtr ssp = Hijo(sp, xa, "SignedSignatureProperties");
    // Converted to UTC so that the text ends in Z and names one instant, whatever time zone the
    // caller's value was in.
    Hijo(ssp, xa, "SigningTime", p.momentoFirma.toUTC().toString(Qt::ISODate));
    xmlNodePtr c = Hijo(Hijo(ssp, xa, "SigningCertificate"), xa, "Cert");
    DigestMethod(Hijo(c, xa, "CertDigest"), ds, "http://www.w3.org/2001/04/xmlenc#sha256",
                 cert.resumen);
    xmlNodePtr serie = Hijo(c, xa, "IssuerSerial");
    Hijo(serie, ds, "X509IssuerName", cert.emisor);
    Hijo(serie, ds, "X509SerialNumber", cert.serie);
    xmlNodePtr politica = Hijo(Hijo(ssp, xa, "SignaturePolicyIdentifier"), xa, "SignaturePolicyId");
    xmlNodePtr id = Hijo(politica, xa, "SigPolicyId");
    Hijo(id, xa, "Identifier", p.urlPolitica);
    if (!p.descripcionPolitica.isEmpty())
        Hijo(id, xa, "Description", p.descripcionPolitica);
    DigestMethod(Hijo(politica, xa, "SigPolicyHash"), ds,
                 TFirmaXAdES::AlgoritmoHashPolitica(p.hashPolitica), p.hashPolitica);
    if (!p.rolFirmante.isEmpty())
        Hijo(Hijo(Hijo(ssp, xa, "SignerRole"), xa, "ClaimedRoles"), xa, "ClaimedRole",
             p.rolFirmante);
    xmlNodePtr formato = Hijo(Hijo(sp, xa, "SignedDataObjectProperties"), xa, "DataObjectFormat");
    // Ties the format to the reference that covers the document, through the Id that Plantilla
    // gave to that reference.
    xmlSetProp(formato, X("ObjectReference"), X(("#" + ids.referencia).toUtf8().constData()));
    Hijo(formato, xa, "MimeType", p.tipoMime);
    Hijo(formato, xa, "Encoding", "UTF-8");
    return sp;
}

// The key and its chain as xmlsec holds them, taken from the certificate's own objects: the
// private key is shared (not decoded again), the certificates copied.
xmlSecKeyPtr ClaveXmlSec(const TCertificado& cert)
{
    xmlSecKeyPtr clave = xmlSecKeyCreate();
    if (!clave)
        return nullptr;
    EVP_PKEY* privada = cert.ClavePrivada();
    // The extra reference is needed because xmlsec will free the key with its own data, while the
    // certificate goes on holding its reference.
    if (!privada || EVP_PKEY_up_ref(privada) != 1) {
        xmlSecKeyDestroy(clave);
        return nullptr;
    }
    // The data owns the reference taken when adopted; a failed adoption leaves it to us.
    xmlSecKeyDataPtr valor = xmlSecOpenSSLEvpKeyAdopt(privada);
    if (!valor)
        EVP_PKEY_free(privada);
    // Once adopted, the reference is released by destroying `valor`, and once xmlSecKeySetValue
    // succeeds, by destroying `clave`. Each failure path releases whichever of them holds it,
    // exactly once.
    if (!valor || xmlSecKeySetValue(clave, valor) < 0) {
        if (valor)
            xmlSecKeyDataDestroy(valor);
        xmlSecKeyDestroy(clave);
        return nullptr;
    }
    xmlSecKeyDataPtr x509 = xmlSecKeyEnsureData(clave, xmlSecOpenSSLKeyDataX509Id);
    // The signing certificate goes first and its chain after it; the chain may be null.
    QList<X509*> certs{cert.Certificado()};
    for (int i = 0; cert.Cadena() && i < sk_X509_num(cert.Cadena()); ++i)
        certs << sk_X509_value(cert.Cadena(), i);
    for (X509* c : certs) {
        X509* copia = x509 ? X509_dup(c) : nullptr;
        // An adopted copy belongs to the key data, while one that was not adopted is freed here.
        // If `x509` is null, `copia` stays null and the same branch gives up, as X509_free accepts
        // null.
        if (!copia || xmlSecOpenSSLKeyDataX509AdoptCert(x509, copia) < 0) {
            X509_free(copia);
            xmlSecKeyDestroy(clave);
            return nullptr;
        }
    }
    return clave;
}

// The nodes of the signature the signing fills in.
struct TPlantilla {
    // These pointers belong to the document's tree and are not freed on their own. One that could
    // not be found stays null, and FirmarPlantilla refuses to go on in that case.
    xmlNodePtr firma = nullptr, signedInfo = nullptr, valorFirma = nullptr, keyInfo = nullptr;
    xmlNodePtr resumenDocumento = nullptr, resumenPropiedades = nullptr; // DigestValue nodes
};

TPlantilla Plantilla(xmlDocPtr doc, const TIds& ids)
{
    TPlantilla t;
    t.firma =
        xmlSecTmplSignatureCreateNsPref(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha256Id,
                                        X(ids.firma.toUtf8().constData()), X("ds"));
    // The signature is attached to the root before anything is digested, so the namespaces in
    // scope at its final place are the ones that get canonicalised.
    xmlAddChild(xmlDocGetRootElement(doc), t.firma);
    // The empty URI means the whole document, and the enveloped transform takes this signature out
    // of it. With no canonicalisation transform named, a verifier applies inclusive C14N 1.0 by
    // default, which is why Canonico uses that form.
    xmlNodePtr ref = xmlSecTmplSignatureAddReference(
        t.firma, xmlSecTransformSha256Id, X(ids.referencia.toUtf8().constData()), X(""), nullptr);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    xmlNodePtr refPropiedades = xmlSecTmplSignatureAddReference(
        t.firma, xmlSecTransformSha256Id, nullptr, X(("#" + ids.propiedades).toUtf8().constData()),
        X(TipoSignedProperties));
    t.keyInfo = xmlSecTmplSignatureEnsureKeyInfo(t.firma, nullptr);
    xmlSecTmplX509DataAddCertificate(xmlSecTmplKeyInfoAddX509Data(t.keyInfo));
    t.signedInfo = xmlSecFindChild(t.firma, xmlSecNodeSignedInfo, xmlSecDSigNs);
    t.valorFirma = xmlSecFindChild(t.firma, xmlSecNodeSignatureValue, xmlSecDSigNs);
    t.resumenDocumento = xmlSecFindChild(ref, xmlSecNodeDigestValue, xmlSecDSigNs);
    t.resumenPropiedades = xmlSecFindChild(refPropiedades, xmlSecNodeDigestValue, xmlSecDSigNs);
    return t;
}

// Canonical XML (inclusive, version 1.0, without comments) of the nodes `visible` admits, or
// of the whole document when it is null; false in `ok` when it cannot be written.
int AnadirCanonico(void* destino, const char* datos, int tamano)
{
    static_cast<QByteArray*>(destino)->append(datos, tamano);
    // Returning the full size tells libxml2 that all of the bytes were taken; a negative value
    // would report a write error.
    return tamano;
}

QByteArray Canonico(xmlDocPtr doc, xmlC14NIsVisibleCallback visible, void* datos, bool& ok)
{
    QByteArray texto;
    xmlOutputBufferPtr salida = xmlOutputBufferCreateIO(AnadirCanonico, nullptr, &texto, nullptr);
    const bool escrito =
        salida && xmlC14NExecute(doc, visible, datos, XML_C14N_1_0, nullptr, 0, salida) >= 0;
    // Closing flushes what is still buffered into `texto`, so the text is complete only after
    // this. A failed close therefore counts as a failure too.
    const bool cerrado = salida && xmlOutputBufferClose(salida) >= 0;
    // `ok` can only go from true to false here, so an earlier failure is not hidden by a later
    // success.
    ok = ok && escrito && cerrado;
    return texto;
}

// The enveloped reference's node set: the whole document but the signature (comments are left
// out by the canonical form itself). A namespace node is told by the element it is on.
int FueraDeLaFirma(void* firma, xmlNodePtr nodo, xmlNodePtr padre)
{
    // libxml2 passes a namespace as an xmlNs cast to a node, and that structure has no parent
    // field to follow. The walk up must therefore start at the element given in `padre`.
    for (xmlNodePtr n = nodo->type == XML_NAMESPACE_DECL ? padre : nodo; n; n = n->parent)
        if (n == firma)
            return 0;
    return 1;
}

// The canonical form of one element's subtree as a same-document reference to it gets it: with
// the namespaces in scope at it and the xml: attributes it inherits, which inclusive C14N renders
// on it. The subtree is copied into a document of its own and that one canonicalised whole:
// canonicalising it in place walks every node of the record (the visibility of each asked), and
// the signature would do that once for each such reference and again for SignedInfo.
QByteArray CanonicoSubarbol(xmlNodePtr nodo, bool& ok)
{
    TDoc aparte(xmlNewDoc(X("1.0")));
    xmlNodePtr copia = aparte ? xmlDocCopyNode(nodo, aparte.get(), 1) : nullptr;
    if (!copia) {
        ok = false;
        return {};
    }
    xmlDocSetRootElement(aparte.get(), copia);
    // Inclusive C14N writes the namespaces in scope even when the subtree does not use them, so a
    // prefix declared only on the record's root must be declared on the copy too. Without it the
    // digest would differ from the one a verifier computes.
    if (xmlNsPtr* enAmbito = xmlGetNsList(nodo->doc, nodo)) {
        for (xmlNsPtr* ns = enAmbito; *ns; ++ns)
            if (!xmlSearchNs(aparte.get(), copia, (*ns)->prefix))
                xmlNewNs(copia, (*ns)->href, (*ns)->prefix);
        xmlFree(enAmbito);
    }
    // The nearest ancestor's xml:lang, xml:space, ... unless the element has its own.
    for (xmlNodePtr a = nodo->parent; a && a->type == XML_ELEMENT_NODE; a = a->parent)
        for (xmlAttrPtr at = a->properties; at; at = at->next) {
            // The walk goes from the nearest ancestor outwards and skips names already present.
            // With xml:lang="es" on the parent and "en" on the root, "es" is copied first and "en"
            // is then passed over.
            if (!at->ns || !xmlStrEqual(at->ns->href, XML_XML_NAMESPACE) ||
                xmlHasNsProp(copia, at->name, XML_XML_NAMESPACE))
                continue;
            xmlChar* valor = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(at));
            xmlSetNsProp(copia, xmlSearchNsByHref(aparte.get(), copia, XML_XML_NAMESPACE), at->name,
                         valor);
            xmlFree(valor);
        }
    return Canonico(aparte.get(), nullptr, nullptr, ok);
}

// A digest of the canonical text into its DigestValue.
void Resumen(xmlNodePtr digestValue, const QByteArray& canonico, bool& ok)
{
    // `ok` is a reference that the canonicalisation in the caller's argument has already updated,
    // so text that could not be fully written is not digested.
    const QString resumen = ok ? Sha256Base64(canonico) : QString();
    ok = !resumen.isEmpty();
    if (ok)
        xmlNodeSetContent(digestValue, X(resumen.toLatin1().constData()));
}

// Computes what the template leaves empty, as an XML signature is made: each reference's
// digest, the key's certificates in KeyInfo, and the value over the canonical SignedInfo.
bool FirmarPlantilla(xmlDocPtr doc, const TPlantilla& t, xmlNodePtr propiedades, xmlSecKeyPtr clave,
                     const TCertificado& certificado)
{
    bool ok =
        t.signedInfo && t.valorFirma && t.keyInfo && t.resumenDocumento && t.resumenPropiedades;
    if (!ok)
        return false;
    // The signature is already in the tree, but FueraDeLaFirma leaves it out. Filling in digests,
    // KeyInfo and the value afterwards does not change what this digest covers.
    Resumen(t.resumenDocumento, Canonico(doc, FueraDeLaFirma, t.firma, ok), ok);
    Resumen(t.resumenPropiedades, CanonicoSubarbol(propiedades, ok), ok);
    xmlSecKeyInfoCtxPtr escritura = ok ? xmlSecKeyInfoCtxCreate(nullptr) : nullptr;
    if (escritura) {
        // As a signing context writes it: the public side only.
        escritura->mode = xmlSecKeyInfoModeWrite;
        escritura->keyReq.keyType = xmlSecKeyDataTypePublic;
        ok = xmlSecKeyInfoNodeWrite(t.keyInfo, clave, escritura) >= 0;
        xmlSecKeyInfoCtxDestroy(escritura);
    } else {
        ok = false;
    }
    // The template names RSA-SHA256: another kind of key cannot make that value.
    const QByteArray signedInfo = CanonicoSubarbol(t.signedInfo, ok);
    // SignedInfo was canonicalised only after both DigestValue nodes were set, because the
    // signature has to cover their final text. Any failure so far leaves `ok` false and gives an
    // empty value, which is the method's failure result.
    const QByteArray valor = ok && EVP_PKEY_is_a(certificado.ClavePrivada(), "RSA")
                                 ? certificado.FirmarSha256(signedInfo)
                                 : QByteArray();
    if (!valor.isEmpty())
        xmlNodeSetContent(t.valorFirma, X(valor.toBase64().constData()));
    return !valor.isEmpty();
}

} // namespace

QString TFirmaXAdES::AlgoritmoHashPolitica(const QString& hashBase64)
{
    // The algorithm is told by the length of the decoded digest: 28 Base64 characters with one '='
    // of padding give 20 bytes, so SHA-1, and 44 with one '=' give 32, so SHA-256. Other lengths,
    // such as 48 bytes, give an empty string, which MotivoSinFirma takes as an invalid policy.
    switch (QByteArray::fromBase64(hashBase64.toLatin1()).size()) {
    case 20:
        return QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
    case 32:
        return QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
    case 64:
        return QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");
    default:
        return {};
    }
}

struct TFirmaXAdES::TFirmante::TDatos {
    explicit TDatos(const TCertificado& c)
        : certificado(c)
    {
    }
    TCertificado certificado;
    TIdentidadCertificado identidad;
    // Owned by this object and released in the destructor. It stays null when the library or the
    // key could not be loaded, and Valido reports exactly that.
    xmlSecKeyPtr clave = nullptr;
    mutable std::mutex turno; // xmlsec does not say its keys may be read by two threads at once
    ~TDatos() { xmlSecKeyDestroy(clave); }
};

// A failure is not raised here but left as a null key, which Firmar turns into its error message.
// The certificate's digest, issuer and serial are worked out once, so signing many documents does
// not repeat it.
TFirmaXAdES::TFirmante::TFirmante(const TCertificado& certificado)
{
    auto datos = std::make_shared<TDatos>(certificado);
    if (xmlsecentorno::Inicializar())
        datos->clave = ClaveXmlSec(certificado);
    datos->identidad = {Sha256Base64(certificado.CertificadoDER()), certificado.Emisor(),
                        SerieDecimal(certificado.Certificado())};
    d = std::move(datos);
}

bool TFirmaXAdES::TFirmante::Valido() const
{
    return d->clave != nullptr;
}

const TCertificado& TFirmaXAdES::TFirmante::Certificado() const
{
    return d->certificado;
}

// Builds a TFirmante for this call alone, copying the chain each time. Callers with many documents
// for one certificate can keep a TFirmante and use the other overloads.
QByteArray TFirmaXAdES::Firmar(const QByteArray& xml, const TCertificado& certificado,
                               const TParametros& parametros, QString* error)
{
    return Firmar(xml, TFirmante(certificado), parametros, error);
}

namespace
{
// Why nothing can be signed with these parameters (the signing library, the policy); empty
// when something can.
QString MotivoSinFirma(const TFirmaXAdES::TParametros& parametros)
{
    const char* motivo = nullptr;
    if (!xmlsecentorno::Inicializar(&motivo))
        return QString::fromUtf8(motivo);
    if (parametros.urlPolitica.isEmpty() ||
        TFirmaXAdES::AlgoritmoHashPolitica(parametros.hashPolitica).isEmpty())
        return QStringLiteral("La política de firma no es válida (dirección o huella).");
    return {};
}
} // namespace

QByteArray TFirmaXAdES::Firmar(const QByteArray& xml, const TFirmante& firmante,
                               const TParametros& parametros, QString* error, QString* valorFirma)
{
    // What cannot sign any document is told first; the document is read only then.
    if (const QString motivo = MotivoSinFirma(parametros); !motivo.isEmpty()) {
        if (error)
            *error = motivo;
        return {};
    }
    TDoc doc = Leer(xml);
    // A null document from Leer is passed on as it is, since the overload that takes a tree
    // reports it as invalid XML or a DTD.
    return Firmar(doc.get(), firmante, parametros, error, valorFirma);
}

// Signs the caller's tree in place: the Signature is added under its root and the caller still
// owns the document. An empty result means failure, with the reason in `error` when that is given.
QByteArray TFirmaXAdES::Firmar(_xmlDoc* documento, const TFirmante& firmante,
                               const TParametros& parametros, QString* error, QString* valorFirma)
{
    auto falla = [error](const QString& motivo) {
        if (error)
            *error = motivo;
        return QByteArray();
    };
    if (const QString motivo = MotivoSinFirma(parametros); !motivo.isEmpty())
        return falla(motivo);
    xmlDocPtr doc = documento;
    if (!doc || doc->intSubset || !xmlDocGetRootElement(doc))
        return falla(QStringLiteral("El archivo no es un documento XML válido o contiene una "
                                    "declaración de tipo de documento (DTD)."));
    if (!firmante.Valido())
        return falla(QStringLiteral("No se puede cargar la clave privada o la cadena del "
                                    "certificado ") +
                     firmante.Certificado().NombreComun());
    // A fresh UUID keeps the Ids of separate signatures apart. The word before it also matters,
    // because an XML Id cannot begin with a digit and a UUID can.
    const QString base = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const TIds ids{"Signature-" + base, "Signature-" + base + "-SignedProperties",
                   "Reference-" + base};
    const TPlantilla plantilla = Plantilla(doc, ids);
    xmlNodePtr propiedades =
        AgregarPropiedades(doc, plantilla.firma, ids, firmante.d->identidad, parametros);

    // One signature at a time with the certificate's key.
    bool firmado = false;
    {
        // The lock covers only the steps that use the shared key. Building the template, the
        // caller's check and the serialisation work on this document alone and stay outside it.
        const std::lock_guard<std::mutex> turno(firmante.d->turno);
        firmado = FirmarPlantilla(doc, plantilla, propiedades, firmante.d->clave,
                                  firmante.d->certificado);
    }
    if (!firmado)
        return falla(QStringLiteral("No se ha podido calcular la firma del documento "
                                    "(canonicalización, resúmenes o cálculo con la clave)."));
    // The caller's check sees the finished tree, signature value included. A non-empty answer is
    // taken as the reason to reject it: no bytes are returned and `valorFirma` is left untouched.
    if (parametros.comprobar)
        if (const QString fallo = parametros.comprobar(doc); !fallo.isEmpty())
            return falla(fallo);
    if (valorFirma)
        *valorFirma = TextoNodo(plantilla.valorFirma);
    xmlChar* salida = nullptr;
    int tamano = 0;
    // Written without added indentation, since new white space inside the root would be part of
    // the signed content and break the document digest.
    xmlDocDumpMemoryEnc(doc, &salida, &tamano, "UTF-8");
    const QByteArray resultado(reinterpret_cast<char*>(salida), tamano);
    xmlFree(salida);
    return resultado;
}

namespace
{

// Returns the first certificate that decodes, which is treated as the signer's, and pushes the
// rest into `otros`. The caller owns them all. Null means that KeyInfo has no readable
// certificate; entries that do not decode are skipped.
X509* CertificadoDeKeyInfo(xmlNodePtr firma, STACK_OF(X509) * otros)
{
    X509* primero = nullptr;
    xmlNodePtr keyInfo = Buscar(firma, "KeyInfo");
    for (xmlNodePtr n = Buscar(keyInfo, "X509Data") ? Buscar(keyInfo, "X509Data")->children
                                                    : nullptr;
         n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || !xmlStrEqual(n->name, X("X509Certificate")))
            continue;
        const QByteArray der = QByteArray::fromBase64(TextoNodo(n).toLatin1());
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        X509* cert = d2i_X509(nullptr, &p, long(der.size()));
        if (!cert)
            continue;
        if (!primero)
            primero = cert;
        else
            sk_X509_push(otros, cert);
    }
    return primero;
}

bool DeConfianza(X509* cert, STACK_OF(X509) * cadena)
{
    X509_STORE* almacen = X509_STORE_new();
    X509_STORE_set_default_paths(almacen);
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    // The certificates from the signature only help to build the path, which must end in the
    // system's default store. Dates are checked against the present moment, so a certificate that
    // has expired since signing gives false.
    X509_STORE_CTX_init(ctx, almacen, cert, cadena);
    const bool ok = X509_verify_cert(ctx) == 1;
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(almacen);
    // A failed verification leaves entries in the thread's OpenSSL error queue, which a later
    // operation could otherwise report as its own.
    ERR_clear_error();
    return ok;
}

} // namespace

TFirmaXAdES::TVerificacion TFirmaXAdES::Verificar(const QByteArray& xml)
{
    TVerificacion v;
    const char* motivo = nullptr;
    if (!xmlsecentorno::Inicializar(&motivo)) {
        v.error = QString::fromUtf8(motivo);
        return v;
    }
    TDoc doc = Leer(xml);
    xmlNodePtr raiz = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!raiz) {
        v.error = QStringLiteral("El archivo no es un documento XML válido.");
        return v;
    }
    v.legible = true;
    static const xmlChar* atributosId[] = {X("Id"), nullptr};
    // With no DTD, libxml2 does not know that Id attributes are identifiers. They are registered
    // before verifying so that the "#..." reference to the signed properties can be resolved.
    xmlSecAddIDs(doc.get(), raiz, atributosId);
    xmlNodePtr firma = xmlSecFindNode(raiz, xmlSecNodeSignature, xmlSecDSigNs);
    if (!firma) {
        v.error = QStringLiteral("El documento no tiene firma electrónica.");
        return v;
    }
    v.firmado = true;
    STACK_OF(X509)* cadena = sk_X509_new_null();
    X509* cert = CertificadoDeKeyInfo(firma, cadena);
    if (cert) {
        v.firmante = NombreX509(X509_get_subject_name(cert));
        v.emisor = NombreX509(X509_get_issuer_name(cert));
        v.numeroSerie = NumeroSerieX509(cert);
        v.validoHasta = FechaAsn1(X509_get0_notAfter(cert));
        v.certificadoDeConfianza = DeConfianza(cert, cadena);
        // Compares the certificate carried in KeyInfo with the digest in the signed properties,
        // computed as AgregarPropiedades writes it. If that digest is missing the text is empty
        // and the result is false.
        v.certificadoCoincide = TextoNodo(Buscar(Buscar(firma, "CertDigest"), "DigestValue")) ==
                                Sha256Base64(DerX509(cert));
    }
    v.momentoFirma = QDateTime::fromString(TextoNodo(Buscar(firma, "SigningTime")), Qt::ISODate);
    v.politica = TextoNodo(Buscar(Buscar(firma, "SigPolicyId"), "Identifier"));

    xmlSecKeysMngrPtr gestor = xmlSecKeysMngrCreate();
    xmlSecCryptoAppDefaultKeysMngrInit(gestor);
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(gestor);
    // Trust is reported on its own: the check here is of the signature with the key it carries.
    ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
    const bool hecho = xmlSecDSigCtxVerify(ctx, firma) >= 0;
    // Running the check to its end is not enough: the status must be success, and a certificate
    // must have been read from KeyInfo. A self-signed certificate can thus give `correcta` true
    // with `certificadoDeConfianza` false.
    v.correcta = hecho && ctx->status == xmlSecDSigStatusSucceeded && cert;
    if (!v.correcta)
        v.error = QStringLiteral("La firma electrónica no es válida: el documento o la firma han "
                                 "cambiado después de firmar.");
    // The context goes before the manager it was created with. X509_free accepts a null `cert`,
    // and sk_X509_pop_free releases the remaining certificates along with their stack.
    xmlSecDSigCtxDestroy(ctx);
    xmlSecKeysMngrDestroy(gestor);
    X509_free(cert);
    sk_X509_pop_free(cadena, X509_free);
    return v;
}

bool TFirmaXAdES::FirmarArchivo(const QString& origen, const QString& destino,
                                const QString& huella, const TParametros& parametros,
                                QString& msgError)
{
    msgError.clear();
    QString error;
    const auto cert = TAlmacenCertificados::Buscar(huella, &error);
    if (!cert) {
        msgError = error;
        return false;
    }
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    // The validity dates are compared with the current UTC time, not with the signing time in
    // `parametros`, and before the input file is opened.
    if (ahora < cert->ValidoDesde() || ahora > cert->ValidoHasta()) {
        msgError = QStringLiteral("El certificado ") + cert->NombreComun() +
                   QStringLiteral(" no está vigente.");
        return false;
    }
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly)) {
        msgError = QStringLiteral("No se puede abrir el archivo ") + origen;
        return false;
    }
    const QByteArray firmado = Firmar(entrada.readAll(), *cert, parametros, &error);
    if (firmado.isEmpty()) {
        msgError = error;
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed or
    // short write leaves an earlier `destino` as it was.
    QSaveFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly) || salida.write(firmado) != firmado.size() ||
        !salida.commit()) {
        msgError = QStringLiteral("No se puede escribir el archivo firmado ") + destino;
        return false;
    }
    return true;
}
