/*
 * Parses an XML document with libxml2 and turns it into a flat text of records from which single
 * values are picked. GetAtributosEtiquetaXML loads the document, lets TRecorridoXML choose three
 * unused separator characters and write one walk line per text, CDATA or attribute-only element,
 * and ComponerRegistros then keeps the lines under the tag path. GetValorAtributoXML works on that
 * record text, not on the tree, and needs the same three separators to cut it up again.
 * GetXMLNameSpace stands apart: it searches the raw text and parses nothing.
 */
#include "core/shell/framework/LecturaXML.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace
{


// Frees the whole tree when the pointer goes, also when an exception passes. Node pointers taken
// from the document are valid only as long as its TDocumentoXML lives.
struct TLiberarDocumento {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using TDocumentoXML = std::unique_ptr<xmlDoc, TLiberarDocumento>;

// Frees the parser context alone; the finished tree does not belong to it and is held by its own
// TDocumentoXML.
struct TLiberarContexto {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// Copies a UTF-8 text that libxml2 keeps owning; a null pointer, such as the prefix of a default
// namespace, becomes an empty text.
QString Texto(const xmlChar* texto)
{
    return texto ? QString::fromUtf8(reinterpret_cast<const char*>(texto)) : QString();
}

// Copies a text and then frees it, so it is only for strings that libxml2 allocated for the
// caller. Given a node's own content or name it would free memory the tree still uses.
QString TextoPropio(xmlChar* texto)
{
    const QString resultado = Texto(texto);
    xmlFree(texto);
    return resultado;
}

// No network, no entity expansion, no external DTD: the safe way to read outside documents.
// Errors are collected in the context instead of being printed.
constexpr int kOpcionesLectura = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Parses the bytes and returns a document that surely has a top element, or throws EXMLError with
// the parser's last message and its line. `codificacion` null leaves the encoding to the parser;
// `origen` only serves to name the document in the message.
TDocumentoXML Analizar(const QByteArray& bytes, const char* codificacion, int opciones,
                       const QString& origen)
{
    // The static makes the library's initialisation run once, at the first document, even if
    // several threads arrive together.
    static const bool iniciado = (xmlInitParser(), true);
    Q_UNUSED(iniciado);
    std::unique_ptr<xmlParserCtxt, TLiberarContexto> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        throw EXMLError(QStringLiteral("No hay memoria para leer el documento XML."));
    TDocumentoXML doc(xmlCtxtReadMemory(ctxt.get(), bytes.constData(),
                                        static_cast<int>(bytes.size()), nullptr, codificacion,
                                        kOpcionesLectura | opciones));
    // A tree alone is not enough: faulty namespaces are refused too, because the walk builds its
    // names from the prefixes that the parser resolved.
    if (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed || !xmlDocGetRootElement(doc.get())) {
        // The error belongs to the context, so its message is copied into `motivo` while the
        // context is still alive.
        const xmlError* error = xmlCtxtGetLastError(ctxt.get());
        QString motivo = error && error->message
                             ? Texto(reinterpret_cast<const xmlChar*>(error->message)).trimmed()
                             : QStringLiteral("documento vacío");
        if (error && error->line > 0)
            motivo += QStringLiteral(" (línea %1)").arg(error->line);
        const QString documento = origen.isEmpty() ? QStringLiteral("El documento XML")
                                                   : QStringLiteral("El documento XML ") + origen;
        throw EXMLError(documento + QStringLiteral(" no es válido: ") + motivo);
    }
    return doc;
}

// A file name wins over the text: TextoXML is looked at only when NombreArchivoXML is empty.
TDocumentoXML CargarDocumento(const QString& NombreArchivoXML, const QString& TextoXML)
{
    if (NombreArchivoXML.isEmpty()) {
        // The text is already decoded: a declared encoding no longer describes its bytes.
        return Analizar(TextoXML.toUtf8(), "UTF-8", XML_PARSE_IGNORE_ENC, QString());
    }
    QFile archivo(NombreArchivoXML);
    if (!archivo.exists())
        throw EXMLError(QStringLiteral("No se encuentra el archivo: %1").arg(NombreArchivoXML));
    if (!archivo.open(QIODevice::ReadOnly))
        throw EXMLError(QStringLiteral("No se puede leer el archivo: %1").arg(NombreArchivoXML));
    // The file goes in as raw bytes with no encoding named, so that its byte order mark or
    // declaration can decide.
    return Analizar(archivo.readAll(), nullptr, 0, NombreArchivoXML);
}

// Gives the name as the document writes it: "cbc:ID" with a prefix, "ID" under a default namespace
// or none. Tag paths given by callers must therefore carry the document's own prefixes.
QString NombreCualificado(const xmlNs* ns, const xmlChar* nombre)
{
    if (ns && ns->prefix)
        return Texto(ns->prefix) + QLatin1Char(':') + Texto(nombre);
    return Texto(nombre);
}

// Blank text between elements is layout, not content, as for a DOM that does not preserve
// white space.
bool EsBlanco(const xmlNode* nodo)
{
    // A CDATA section has another node type, so one that holds only blanks still counts as
    // content.
    if (nodo->type != XML_TEXT_NODE)
        return false;
    for (const xmlChar* c = nodo->content; c && *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    }
    return true;
}

// Tells an element with content from one that has at most attributes; an element holding nothing
// but layout blanks counts as childless.
bool TieneHijos(const xmlNode* elemento)
{
    for (const xmlNode* hijo = elemento->children; hijo; hijo = hijo->next) {
        if (!EsBlanco(hijo))
            return true;
    }
    return false;
}

// Reads the document once: the paths, pairs and values the walk writes, and every character
// the separators must avoid.
class TRecorridoXML
{
public:
    // Chooses the separators before a line is written, since Par already needs them. Each one
    // chosen joins the used characters for the next choice, which keeps the three different from
    // one another.
    TRecorridoXML(xmlDoc* doc, const QString& textoExaminado)
        : m_doc(doc)
    {
        QString usados = textoExaminado;
        // The examined text may hold a character only as a reference: "&#255;" is six plain
        // characters there but one character 255 in the value. Adding the decoded values keeps
        // that character from being taken as a separator.
        RecogerCaracteres(xmlDocGetRootElement(doc), usados);
        SeparadorAtributo = CaracterNoUsado(usados);
        SeparadorCampo = CaracterNoUsado(usados + SeparadorAtributo);
        SeparadorCRLF = CaracterNoUsado(usados + SeparadorAtributo + SeparadorCampo);
    }

    QString SeparadorAtributo;
    QString SeparadorCampo;
    QString SeparadorCRLF;

    // The walk of one element taken from anywhere in the document: paths and inherited pairs
    // still count from the top element.
    void RecorrerDesde(const xmlNode* elemento, QStringList& lineas) const
    {
        QString rutaPadre;
        QString paresAncestros;
        // Climbs until the document node, which is not an element. For B inside A inside R the
        // path grows from "A" to "R.A", while the pairs are added nearest ancestor first.
        for (const xmlNode* p = elemento->parent; p && p->type == XML_ELEMENT_NODE; p = p->parent) {
            const QString nombre = NombreCualificado(p->ns, p->name);
            rutaPadre = rutaPadre.isEmpty() ? nombre : nombre + QLatin1Char('.') + rutaPadre;
            paresAncestros += Pares(p);
        }
        RecorrerNodosXML(elemento, true, rutaPadre, paresAncestros, lineas);
    }

private:
    // The walk lines of a node list (`soloUno`: just the first node), one line per entry.
    void RecorrerNodosXML(const xmlNode* nodo, bool soloUno, const QString& rutaPadre,
                          const QString& paresAncestros, QStringList& lineas) const
    {
        for (; nodo; nodo = soloUno ? nullptr : nodo->next) {
            if (nodo->type == XML_ELEMENT_NODE)
                LineasElemento(nodo, rutaPadre, paresAncestros, lineas);
            else if (nodo->type == XML_TEXT_NODE && !EsBlanco(nodo))
                lineas << LineaValor(rutaPadre, paresAncestros, QStringLiteral("Texto"), nodo);
            else if (nodo->type == XML_CDATA_SECTION_NODE)
                lineas << LineaValor(rutaPadre, paresAncestros, QStringLiteral("CData"), nodo);
        }
    }

    // An element with content writes its parent's path as a bare line and then its children; one
    // with attributes only writes a single line of pairs; one with neither writes nothing. With
    // ";" as separator, P holding L holding <C>5</C> gives an empty line, "P", "P.L" and "P.L.C
    // Texto=5;".
    void LineasElemento(const xmlNode* elemento, const QString& rutaPadre,
                        const QString& paresAncestros, QStringList& lineas) const
    {
        const QString nombre = NombreCualificado(elemento->ns, elemento->name);
        const QString ruta = rutaPadre.isEmpty() ? nombre : rutaPadre + QLatin1Char('.') + nombre;
        const QString propios = Pares(elemento);
        if (TieneHijos(elemento)) {
            // This bare line is the record mark: ComponerRegistros starts a new record where it
            // equals the tag path.
            lineas << rutaPadre;
            RecorrerNodosXML(elemento->children, false, ruta, propios + paresAncestros, lineas);
        } else if (!propios.isEmpty()) {
            lineas << ruta + QLatin1Char(' ') + paresAncestros + propios;
        }
    }

    QString LineaValor(const QString& ruta, const QString& pares, const QString& nombre,
                       const xmlNode* nodo) const
    {
        return ruta + QLatin1Char(' ') + pares + Par(nombre, Texto(nodo->content));
    }

    // Namespace declarations are attributes of the element as far as the records go.
    QString Pares(const xmlNode* elemento) const
    {
        QString pares;
        for (const xmlNs* ns = elemento->nsDef; ns; ns = ns->next) {
            const QString nombre =
                ns->prefix ? QStringLiteral("xmlns:") + Texto(ns->prefix) : QStringLiteral("xmlns");
            pares += Par(nombre, Texto(ns->href));
        }
        for (const xmlAttr* a = elemento->properties; a; a = a->next)
            pares += Par(NombreCualificado(a->ns, a->name), ValorAtributo(a));
        return pares;
    }

    QString ValorAtributo(const xmlAttr* atributo) const
    {
        // libxml2 joins the pieces of the value into a new string that the caller must free, hence
        // TextoPropio. An attribute with an empty value comes back as an empty text.
        return TextoPropio(xmlNodeListGetString(m_doc, atributo->children, 1));
    }

    // A line break inside any value would split the walk line (and the record), so every value
    // carries its line breaks as the line-feed separator.
    QString Par(const QString& nombre, QString valor) const
    {
        // The pair CR LF goes first; replaced after its single characters it would count as two
        // line breaks.
        valor.replace(kCRLF, SeparadorCRLF)
            .replace(QLatin1Char('\r'), SeparadorCRLF)
            .replace(QLatin1Char('\n'), SeparadorCRLF);
        return nombre + QLatin1Char('=') + valor + SeparadorAtributo;
    }

    // Gathers names, namespace addresses, attribute values and text contents of a node list and
    // everything below it, before their line breaks are replaced.
    void RecogerCaracteres(const xmlNode* nodo, QString& usados) const
    {
        for (; nodo; nodo = nodo->next) {
            if (nodo->type == XML_ELEMENT_NODE) {
                usados += NombreCualificado(nodo->ns, nodo->name);
                for (const xmlNs* ns = nodo->nsDef; ns; ns = ns->next)
                    usados += Texto(ns->prefix) + Texto(ns->href);
                for (const xmlAttr* a = nodo->properties; a; a = a->next)
                    usados += NombreCualificado(a->ns, a->name) + ValorAtributo(a);
                RecogerCaracteres(nodo->children, usados);
            } else if (nodo->type == XML_TEXT_NODE || nodo->type == XML_CDATA_SECTION_NODE) {
                usados += Texto(nodo->content);
            }
        }
    }

    xmlDoc* m_doc;
};

QString TextoDelDocumento(xmlDoc* doc)
{
    xmlChar* texto = nullptr;
    int longitud = 0;
    // The library demands the length, but the text also ends in a zero, which is what TextoPropio
    // goes by. If the dump yields nothing, the pointer stays null and the result is empty.
    xmlDocDumpMemoryEnc(doc, &texto, &longitud, "UTF-8");
    return TextoPropio(texto);
}

QList<const xmlNode*> ElementosLlamados(const xmlNode* nodo, const QString& nombre)
{
    QList<const xmlNode*> elementos;
    for (; nodo; nodo = nodo->next) {
        if (nodo->type != XML_ELEMENT_NODE)
            continue;
        // An element inside one already taken is part of its walk; taking it again would
        // repeat its records.
        if (NombreCualificado(nodo->ns, nodo->name) == nombre)
            elementos << nodo;
        else
            elementos << ElementosLlamados(nodo->children, nombre);
    }
    return elementos;
}

// The path of a walk line: the text before its first blank.
QString RutaDeLinea(const QString& linea)
{
    // An element name cannot contain a blank, so the first one always ends the path, whatever
    // blanks the values hold.
    const qsizetype blanco = linea.indexOf(QLatin1Char(' '));
    return blanco < 0 ? linea : linea.left(blanco);
}

// Lines of the tag path itself or of paths below it; a sibling whose name merely begins like
// the last name of the tag path ("Lineas" for "Linea") is not below it.
bool PerteneceARuta(const QString& ruta, const QString& etiqueta)
{
    return ruta == etiqueta ||
           (ruta.startsWith(etiqueta) && ruta.at(etiqueta.size()) == QLatin1Char('.'));
}

// Turns walk lines into record text. For the tag path "P.L", the lines "P.L", "P.L.C Texto=5;" and
// "P.L.D a=1;" give a record break, "C:Texto=5;" and "D:a=1;", each field followed by the field
// separator.
QString ComponerRegistros(const QStringList& lineas, const QString& etiqueta,
                          const QString& separadorCampo)
{
    QString registros;
    for (const QString& linea : lineas) {
        const QString ruta = RutaDeLinea(linea);
        if (!PerteneceARuta(ruta, etiqueta))
            continue;
        if (linea == etiqueta) {
            registros += kCRLF;
            continue;
        }
        const QString pares = linea.mid(ruta.size() + 1);
        // A bare path below the tag path marks a deeper element with content; it carries no pairs
        // and starts no record.
        if (ruta.size() == linea.size() || pares.isEmpty())
            continue;
        const QString debajo = ruta.mid(etiqueta.size() + 1);
        registros +=
            debajo + (debajo.isEmpty() ? QString() : QStringLiteral(":")) + pares + separadorCampo;
    }
    // The break stands before a record, not after it, so the first one would leave an empty record
    // 1 and shift the numbers that MatchRegistro counts.
    if (registros.startsWith(kCRLF))
        registros.remove(0, kCRLF.size());
    return registros;
}

// The value of the pair `nombre` in a text of pairs (separated by the attribute separator or
// by line breaks), with its line breaks restored.
QString ValorPar(const QString& pares, const QString& nombre, const QString& separadorAtributo,
                 const QString& separadorCRLF)
{
    QString lineas = pares;
    if (!separadorAtributo.isEmpty())
        lineas.replace(separadorAtributo, kCRLF);
    // The "=" belongs to the prefix and the comparison begins at the start of the pair, so "Id"
    // finds neither "IdCliente=7" nor "GId=7". The first pair that fits wins.
    const QString prefijo = nombre + QLatin1Char('=');
    for (const QString& par : lineas.split(kCRLF)) {
        if (par.startsWith(prefijo)) {
            QString valor = par.mid(prefijo.size());
            if (!separadorCRLF.isEmpty())
                valor.replace(separadorCRLF, kCRLF);
            return valor;
        }
    }
    return {};
}

// Every text of the "|" list occurs in Texto; an empty list always holds.
bool CumpleCondicionesXML(const QString& Texto, const QString& MatchAtributo)
{
    if (MatchAtributo.isEmpty())
        return true;
    const QStringList condiciones = MatchAtributo.split(QLatin1Char('|'));
    for (const QString& condicion : condiciones) {
        if (!Texto.contains(condicion))
            return false;
    }
    return true;
}

} // namespace

QString GetAtributosEtiquetaXML(const QString& NombreArchivoXML, const QString& TextoXML,
                                const QString& FullQualyfiedTagName, QString& SeparadorAtributo,
                                QString& SeparadorCampo, QString& SeparadorCRLF)
{
    const TDocumentoXML doc = CargarDocumento(NombreArchivoXML, TextoXML);
    // A file is examined through the document written out again as UTF-8, since its bytes may be
    // in another encoding.
    const QString examinado = NombreArchivoXML.isEmpty() ? TextoXML : TextoDelDocumento(doc.get());
    const TRecorridoXML recorrido(doc.get(), examinado);
    // The separators are handed out before the test for an empty tag path, so a call without one
    // still delivers them.
    SeparadorAtributo = recorrido.SeparadorAtributo;
    SeparadorCampo = recorrido.SeparadorCampo;
    SeparadorCRLF = recorrido.SeparadorCRLF;
    if (FullQualyfiedTagName.isEmpty())
        return {};

    const QString primero = FullQualyfiedTagName.section(QLatin1Char('.'), 0, 0);
    QStringList lineas;
    for (const xmlNode* elemento : ElementosLlamados(xmlDocGetRootElement(doc.get()), primero))
        recorrido.RecorrerDesde(elemento, lineas);
    // A top element with content has no parent path and leaves an empty line, which belongs to no
    // record.
    lineas.removeAll(QString());
    return ComponerRegistros(lineas, FullQualyfiedTagName, SeparadorCampo);
}

QString GetValorAtributoXML(const QString& NombreArchivoXML, const QString& TextoXML,
                            const QString& Etiqueta, const QString& Atributo,
                            const QString& MatchCampo, const QString& MatchAtributo,
                            int MatchRegistro)
{
    QString sepAtributo, sepCampo, sepCRLF;
    const QString registros = GetAtributosEtiquetaXML(NombreArchivoXML, TextoXML, Etiqueta,
                                                      sepAtributo, sepCampo, sepCRLF);
    // Nothing found under the tag path, so there is no field to cut.
    if (registros.isEmpty())
        return {};
    if (MatchCampo.isEmpty()) {
        // Fields end with the separator, so the text before the first one is the whole first
        // field.
        const qsizetype fin = registros.indexOf(sepCampo);
        return ValorPar(fin < 0 ? registros : registros.left(fin), Atributo, sepAtributo, sepCRLF);
    }

    const QString prefijoCampo = MatchCampo + QLatin1Char(':');
    const QStringList lista = registros.split(kCRLF);
    // Numbers count the lines of the record text from 1, empty ones included.
    for (int numero = 1; numero <= lista.size(); ++numero) {
        const QString& registro = lista.at(numero - 1);
        // A record number is taken as it is. With number 0 the conditions choose, and if they are
        // empty too no record is examined and the result is empty.
        const bool examinar =
            MatchRegistro == numero || (MatchRegistro == 0 && !MatchAtributo.isEmpty() &&
                                        CumpleCondicionesXML(registro, MatchAtributo));
        if (!examinar)
            continue;
        for (const QString& campo : registro.split(sepCampo, Qt::SkipEmptyParts)) {
            // The colon closes the path, so "C" does not take the field "C.D:". A record that
            // passed may still have no suitable field; the search then goes on to the next record.
            if (campo.startsWith(prefijoCampo) && CumpleCondicionesXML(campo, MatchAtributo))
                return ValorPar(campo.mid(prefijoCampo.size()), Atributo, sepAtributo, sepCRLF);
        }
    }
    return {};
}

QString GetXMLNameSpace(const QString& Texto, const QString& UniversalLocation,
                        const QString& Opciones)
{
    Q_UNUSED(Opciones);
    static const QRegularExpression declaracion(QStringLiteral("xmlns(.*?)=(\".*?\")"));
    const QString final = QStringLiteral("=\"") + UniversalLocation + QLatin1Char('"');
    auto coincidencias = declaracion.globalMatch(Texto);
    while (coincidencias.hasNext()) {
        const QString encontrado = coincidencias.next().captured(0);
        // The comparison takes in the equals sign and both quotes, so a longer address that merely
        // ends alike is not accepted.
        if (encontrado.endsWith(final)) {
            const qsizetype inicio = 5; // after "xmlns"
            // For xmlns:cbc="urn:x" the match has 17 characters; less 5 for "xmlns" and 8 for the
            // end, 4 remain, ":cbc", and without the colon "cbc". The default namespace leaves
            // nothing.
            return encontrado.mid(inicio, encontrado.size() - inicio - final.size())
                .remove(QLatin1Char(':'));
        }
    }
    return {};
}
