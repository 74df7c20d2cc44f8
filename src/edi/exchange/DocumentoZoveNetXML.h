#pragma once
// A received Zove Net document of our own XML dialect, parsed once (no network, no entity
// expanded, at most the EDI module's file-size limit), its elements indexed by path, and then
// asked for values by element path, as the importers of orders and delivery notes read it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

struct _xmlDoc;
struct _xmlNode;

class TDocumentoZoveNetXML
{
public:
    TDocumentoZoveNetXML();
    ~TDocumentoZoveNetXML();
    TDocumentoZoveNetXML(const TDocumentoZoveNetXML&) = delete;
    TDocumentoZoveNetXML& operator=(const TDocumentoZoveNetXML&) = delete;

    // Parses the bytes of a document (its mark or declaration gives the encoding, UTF-8 by
    // default). False with the reason in Error when it is no well-formed document.
    bool CargarTexto(const QByteArray& Bytes, QString& Error);
    // Reads and parses a file; false with the reason when it cannot be read, is larger than the
    // limit or is no well-formed document.
    bool CargarArchivo(const QString& Fichero, QString& Error);
    bool Cargado() const { return m_doc != nullptr; }

    // The value at a path:
    // - Etiqueta: element names from the root joined by "." ("Pedido.InfoGeneral.Fecha");
    // - Atributo: "Texto" for the element's text, otherwise the name of one of its attributes;
    // - without MatchCampo: the first element at the path;
    // - with MatchCampo (a path relative to the children of the element at Etiqueta, such as
    //   "Linea.Cantidad"): the element at that path within the MatchRegistro-th child (from 1),
    //   or, when MatchRegistro is 0, within the first child that holds one;
    // - MatchAtributo: conditions name=value joined by "|"; only an element that carries each
    //   of them on itself or on one of its ancestors counts.
    // Empty when nothing matches (also before a document is loaded).
    QString LeerValorXML(const QString& Etiqueta, const QString& Atributo,
                         const QString& MatchCampo = {}, const QString& MatchAtributo = {},
                         int MatchRegistro = 0) const;

    // Repeated records, each as the texts of its children named in Campos ("" for one it lacks):
    // the elements at RutaRegistro, a path relative to the MatchRegistro-th child of the element
    // at Etiqueta as above ("Linea.Descuentos.Descuento"), or, when MatchRegistro is 0, relative
    // to the element at Etiqueta itself ("Descuento" under "Entrada.Descuentos").
    QVector<QStringList> LeerRegistrosXML(const QString& Etiqueta, const QString& RutaRegistro,
                                          const QStringList& Campos, int MatchRegistro = 0) const;

private:
    struct TLiberar {
        void operator()(_xmlDoc* d) const;
    };
    struct TIndiceRutas;
    std::unique_ptr<_xmlDoc, TLiberar> m_doc;
    // The elements by path, made once when the document is loaded: an importer asks some
    // fifteen paths a line, and walking the tree from the root for each was most of its time.
    std::unique_ptr<TIndiceRutas> m_indice;
};
