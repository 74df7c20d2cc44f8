#pragma once
// Generic reading of XML documents without a schema: the importers of orders, EDI messages
// and exchange-platform documents flatten every occurrence of a dotted tag path into records
// of attribute pairs and pick single values out of them. The framework form forwards its
// operations of the same names to these free functions.
//
// Record text: one record per line (CR LF between records); each record is a list of fields,
// each field ended by the field separator; a field is the element path below the tag path,
// ":" and its pairs, or the pairs alone for the tag path itself; each pair is a name, "=", a
// value and the attribute separator. Text and CDATA contents come as the pairs "Texto=" and
// "CData="; a line break inside a value is written as the line-feed separator.
//
// Documents are parsed without fetching anything from the network and without expanding
// entities, so a document cannot make the program read other files or URLs.

#include <QString>
#include <stdexcept>

// A document that cannot be read (missing file, malformed XML). Like every uncaught error it
// ends the caller's operation and is shown by the framework's exception handler.
class EXMLError : public std::runtime_error
{
public:
    explicit EXMLError(const QString& mensaje)
        : std::runtime_error(mensaje.toStdString())
        , m_mensaje(mensaje)
    {
    }
    const QString& Mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// Flattens every occurrence of FullQualyfiedTagName (element names from the document's top
// element down, joined by ".") into a record text. The document is the file NombreArchivoXML
// when that is given (its encoding from its BOM or declaration, UTF-8 by default), otherwise
// TextoXML (its own encoding declaration is ignored: the text is already decoded). The three
// separators are characters (from code 255 down) that occur nowhere in the document.
// Throws EXMLError when the document cannot be read.
QString GetAtributosEtiquetaXML(const QString& NombreArchivoXML, const QString& TextoXML,
                                const QString& FullQualyfiedTagName, QString& SeparadorAtributo,
                                QString& SeparadorCampo, QString& SeparadorCRLF);

// The value of the pair Atributo ("Texto" for an element's text, "CData" for its character
// data) picked out of the records of Etiqueta:
// - without MatchCampo: from the first field of the first record;
// - with MatchCampo (a path below Etiqueta): from the first field named MatchCampo in record
//   MatchRegistro (from 1), or, when MatchRegistro is 0, in the first record that carries
//   every condition of MatchAtributo ("name=value" texts joined by "|"); with MatchAtributo
//   given, the field must carry the conditions too.
// Line breaks inside the value come back as CR LF. Empty when nothing matches.
// Throws EXMLError when the document cannot be read.
QString GetValorAtributoXML(const QString& NombreArchivoXML, const QString& TextoXML,
                            const QString& Etiqueta, const QString& Atributo,
                            const QString& MatchCampo, const QString& MatchAtributo,
                            int MatchRegistro);

// The prefix the document Texto declares for the namespace UniversalLocation (written with
// double quotes); empty for the default namespace and for a namespace it does not declare.
QString GetXMLNameSpace(const QString& Texto, const QString& UniversalLocation,
                        const QString& Opciones = {});
