#pragma once
// The XML side of the SOAP runtime: the writer that builds an envelope (namespaces declared
// once on the envelope under generated prefixes, secrets masked for the hooks), the read-only
// node the decoders walk (matching elements by local name), and the safe parser of answers
// (no DTD, no entities, no network, a size limit).

#include "platform/net/soap/SoapErrores.h"
#include "platform/net/soap/SoapTipos.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct _xmlDoc;
struct _xmlNode;
struct _xmlNs;

namespace soap
{
inline const char* const kEspacioEnvelope = "http://schemas.xmlsoap.org/soap/envelope/";
inline const char* const kEspacioXsi = "http://www.w3.org/2001/XMLSchema-instance";
inline const char* const kEspacioXsd = "http://www.w3.org/2001/XMLSchema";
inline const QString kSecretoOculto = QStringLiteral("********");

class TEscritor
{
public:
    // `espacio` gives the URI of a namespace slot ("Modulo.slot"), raising ESoapSerializacion
    // when it has none. With `enmascarar` every secret value is written "********".
    TEscritor(std::function<QString(const QString&)> espacio, bool enmascarar);
    ~TEscritor();
    TEscritor(const TEscritor&) = delete;
    TEscritor& operator=(const TEscritor&) = delete;

    QString Espacio(const QString& slot) const { return m_espacio(slot); }
    bool Enmascarar() const { return m_enmascarar; }

    // The envelope's Header (made on first use) and Body; each becomes the current element.
    _xmlNode* AbrirCabecera();
    _xmlNode* AbrirCuerpo();
    // A child element of the current one, in namespace `ns` (none when empty), made current.
    _xmlNode* Abrir(const QString& ns, const QString& nombre);
    void Cerrar();
    _xmlNode* Actual() const { return m_actual; }

    void Texto(const QString& texto, bool secreto = false);
    void Atributo(const QString& ns, const QString& nombre, const QString& valor,
                  bool secreto = false);
    void ElementoTexto(const QString& ns, const QString& nombre, const QString& texto,
                       bool secreto = false);
    // The envelope's mustUnderstand ("1" when set) and actor of a header, on the current element.
    void AtributosCabecera(const TCabecera& cabecera);
    // An element with xsi:nil="true".
    void ElementoNil(const QString& ns, const QString& nombre);
    void Nil();
    // xsi:type on the current element, a type of the XML Schema namespace ("string").
    void TipoXsd(const QString& tipo);
    // The fragment's element, copied as a child of the current one.
    void Fragmento(const TFragmentoXml& fragmento);
    // A prefix declared on `nodo` itself (WS-Security's "wsu" on its token).
    _xmlNs* DeclararPrefijo(_xmlNode* nodo, const QString& prefijo, const QString& uri);
    void AtributoEn(_xmlNode* nodo, _xmlNs* ns, const QString& nombre, const QString& valor);

    // The envelope as UTF-8 with its XML declaration.
    QByteArray Documento() const;
    // The secret values written (not masked), for masking the answer's texts.
    const QStringList& Secretos() const { return m_secretos; }

private:
    _xmlNs* Prefijo(const QString& ns);

    std::function<QString(const QString&)> m_espacio;
    bool m_enmascarar;
    _xmlDoc* m_doc = nullptr;
    _xmlNode* m_envelope = nullptr;
    _xmlNode* m_cabecera = nullptr;
    _xmlNode* m_actual = nullptr;
    QHash<QString, _xmlNs*> m_prefijos;
    QStringList m_secretos;
};

// An element of a parsed answer (or nothing). Children and attributes are found by local name.
class TNodo
{
public:
    TNodo(_xmlNode* nodo = nullptr)
        : m_nodo(nodo)
    {
    }
    explicit operator bool() const { return m_nodo != nullptr; }
    QString Nombre() const;
    QString EspacioUri() const;
    TNodo Hijo(const char* nombre) const;
    std::vector<TNodo> Hijos(const char* nombre) const;
    std::vector<TNodo> Elementos() const;
    QString Texto() const;
    bool EsNil() const;
    bool TieneAtributo(const char* nombre) const;
    QString Atributo(const char* nombre) const;
    QString TipoXsi() const;
    // The element and its content serialized, with the namespaces it uses.
    QByteArray Xml() const;
    TFragmentoXml Fragmento() const;
    _xmlNode* Crudo() const { return m_nodo; }

private:
    _xmlNode* m_nodo;
};

// A parsed answer. Raises ESoapRespuesta for a text that is no well-formed XML, is longer than
// `limite` bytes, or carries a document type declaration.
class TDocumentoXml
{
public:
    static TDocumentoXml Leer(const QByteArray& xml, qint64 limite);
    TNodo Raiz() const;

private:
    std::shared_ptr<_xmlDoc> m_doc;
};

// A simple value of an answer's element or attribute text; ESoapRespuesta names `donde` for a
// text its type does not read.
template <class T> void LeerValorTexto(const QString& texto, T& valor, const char* donde)
{
    if (!LeerTextoSoap(texto, valor))
        throw ESoapRespuesta(QStringLiteral("Valor no válido en \"%1\" de la respuesta: '%2'")
                                 .arg(QString::fromUtf8(donde), texto.left(80)));
}

// Values of the answer's elements and of TVariante / TFragmentoXml members.
TVariante LeerVariante(const TNodo& nodo);
void EscribirVariante(TEscritor& e, const QString& ns, const QString& nombre, const TVariante& v);
void EscribirFragmento(TEscritor& e, const QString& ns, const QString& nombre,
                       const TFragmentoXml& f);
} // namespace soap
