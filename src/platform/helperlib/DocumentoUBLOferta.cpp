/*
 * Turns the program's Name=Value texts into a UBL quotation or request for quotation and back,
 * both ways driven by one table of keys and element paths for the document kind. Writing splits
 * the texts into pairs, builds a libxml tree in memory through TEscritor and saves it as the last
 * step, so an earlier error leaves no file. Reading parses the bytes, checks the root and walks
 * the same table under the reader's key names, storing embedded attachments in a folder on the
 * way. The order of steps in Escribir matters: the header creates the parties that attachments are
 * placed before, and the extension goes in last, to become the first child.
 */
#include "platform/helperlib/DocumentoUBLOferta.h"

#include "platform/base/Reloj.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace documentoubloferta
{
namespace
{
const char kCbc[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";
const char kCac[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
const char kExt[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";
const char kTv[] = "urn:tarvelo:ubl:datos:1";
// Ends a header pair, a document line and an attachment line alike, so a value must not contain
// it; Limpio sees to that when reading.
const QString kFinLinea = QStringLiteral("\r\n");
// Parts the pairs inside one document line. The header does not use it, as its pairs stand one to
// a line.
const QString kSeparadorPares = QStringLiteral("\u00B7");
// 64 MiB (67108864 bytes). Escribir applies it to each attachment's file, Leer to the whole
// document; both test it before loading the content into memory.
constexpr qint64 kTamanoMaximo = 64 * 1024 * 1024;

// Picks the conversion in AUbl and DeUbl. Importe converts just like Numero, but Campos also puts
// a currencyID on its element.
enum class TTipo { Texto, Fecha, Hora, Numero, Importe };

// One key of a Name=Value text and its element: Escrito is the key the writer receives,
// Leido the key the reader gives (the other end's view of the same value), Ruta the element's
// path from the document's root or from the line's element; a reader tries each path of a
// "|" list in turn, the writer writes the first. Siempre: written also without a value (an
// element the schema requires), with Defecto.
struct TCampo {
    const char* Escrito;
    const char* Leido;
    const char* Ruta;
    TTipo Tipo = TTipo::Texto;
    bool Siempre = false;
    // Not consulted for dates or for the key Linea: Campos gives those today's date and the line's
    // position instead.
    const char* Defecto = "";
};

// Raiz and EspacioRaiz describe both the root TEscritor builds and the root LeerTexto demands. The
// order of the rows in the two tables is the order in which elements are appended, so moving a row
// moves its element in the file.
struct TFormato {
    const char* Raiz;
    const char* EspacioRaiz;
    const char* ElementoLinea;
    QVector<TCampo> Cabecera;
    QVector<TCampo> Linea;
};

// Path prefixes as string literals: the compiler joins them to the literal that follows, so the
// table stores one complete path. They end in "/" for that reason.
#define PARTE_VENDEDOR "cac:SellerSupplierParty/cac:Party/"
#define PARTE_CLIENTE "cac:OriginatorCustomerParty/cac:Party/"
#define ENTREGA "cac:Delivery/cac:DeliveryAddress/"
#define ARTICULO "cac:LineItem/cac:Item/"

// The tables are built on the first call and live until the program ends, so callers can hold the
// reference and the const char pointers in it.
const TFormato& Formato(TDocumento d)
{
    // The sender of a quotation is the seller, so the PARAGENE_ keys go under SellerSupplierParty
    // and come back without that prefix. The item codes change sides too: CodigoArticulo is
    // written as the seller's identification and read as PROVARTI_CodigoAlternativo, while the
    // buyer's identification is read as CodigoArticulo. Rows that share a parent stand together
    // because Asegurar can only rejoin the last child.
    static const TFormato oferta{
        "Quotation",
        "urn:oasis:names:specification:ubl:schema:xsd:Quotation-2",
        "QuotationLine",
        {
            {"NumeroOferta", "NumeroOferta", "cbc:ID"},
            {"FechaOferta", "FechaOferta", "cbc:IssueDate", TTipo::Fecha, true},
            {"Observaciones", "Observaciones", "cbc:Note"},
            {"CantidadLineas", "CantidadLineas", "cbc:LineCountNumeric", TTipo::Numero},
            {"FechaValidez", "FechaValidez", "cac:ValidityPeriod/cbc:EndDate", TTipo::Fecha},
            {"SuReferencia", "SuReferencia", "cac:RequestForQuotationDocumentReference/cbc:ID"},
            {"CLIENTE_CodigoProveedor", "CLIENTE_CodigoProveedor",
             "cac:SellerSupplierParty/cbc:CustomerAssignedAccountID"},
            {"PARAGENE_RazonSocial", "RazonSocial", PARTE_VENDEDOR "cac:PartyName/cbc:Name"},
            {"PARAGENE_Direccion", "Direccion", PARTE_VENDEDOR "cac:PostalAddress/cbc:StreetName"},
            {"PARAGENE_Poblacion", "Poblacion", PARTE_VENDEDOR "cac:PostalAddress/cbc:CityName"},
            {"PARAGENE_CodigoPostal", "CodigoPostal",
             PARTE_VENDEDOR "cac:PostalAddress/cbc:PostalZone"},
            {"PARAGENE_Provincia", "Provincia",
             PARTE_VENDEDOR "cac:PostalAddress/cbc:CountrySubentity"},
            {"PARAGENE_CIF", "CIF",
             PARTE_VENDEDOR "cac:PartyLegalEntity/cbc:CompanyID|" PARTE_VENDEDOR
                            "cac:PartyTaxScheme/cbc:CompanyID",
             TTipo::Texto, true},
            {"PARAGENE_PersonaContacto", "PersonaContacto", PARTE_VENDEDOR "cac:Contact/cbc:Name"},
            {"RazonSocial", "RazonSocialCliente", PARTE_CLIENTE "cac:PartyName/cbc:Name"},
            {"CLIENTE_CIF", "CIFCliente",
             PARTE_CLIENTE "cac:PartyLegalEntity/cbc:CompanyID|" PARTE_CLIENTE
                           "cac:PartyTaxScheme/cbc:CompanyID"},
            {"DIRCCION_Direccion", "DIRRECEP_Direccion", ENTREGA "cbc:StreetName"},
            {"DIRCCION_Poblacion", "DIRRECEP_Poblacion", ENTREGA "cbc:CityName"},
            {"DIRCCION_CodigoPostal", "DIRRECEP_CodigoPostal", ENTREGA "cbc:PostalZone"},
            {"DIRCCION_Provincia", "DIRRECEP_Provincia", ENTREGA "cbc:CountrySubentity"},
            {"DIRCCION_Pais", "DIRRECEP_Pais", ENTREGA "cac:Country/cbc:Name"},
            {"Impuestos", "Impuestos", "cac:TaxTotal/cbc:TaxAmount", TTipo::Importe},
            {"SubTotal", "SubTotal", "cac:QuotedMonetaryTotal/cbc:LineExtensionAmount",
             TTipo::Importe},
            {"BaseImponible", "BaseImponible", "cac:QuotedMonetaryTotal/cbc:TaxExclusiveAmount",
             TTipo::Importe},
            {"TotalOferta", "TotalOferta", "cac:QuotedMonetaryTotal/cbc:PayableAmount",
             TTipo::Importe, true, "0"},
        },
        {
            {"Linea", "Linea", "cac:LineItem/cbc:ID", TTipo::Texto, true},
            {"Cantidad", "Cantidad", "cac:LineItem/cbc:Quantity", TTipo::Numero},
            {"Importe", "Importe", "cac:LineItem/cbc:LineExtensionAmount", TTipo::Importe},
            {"FechaEntrega", "FechaEntrega", "cac:LineItem/cac:Delivery/cbc:LatestDeliveryDate",
             TTipo::Fecha},
            {"Precio", "Precio", "cac:LineItem/cac:Price/cbc:PriceAmount", TTipo::Importe},
            {"Descripcion", "Descripcion", ARTICULO "cbc:Description"},
            {"DescripcionAmpliada", "DescripcionAmpliada", ARTICULO "cbc:AdditionalInformation"},
            {"CLIEARTI_CodigoAlternativo", "CodigoArticulo",
             ARTICULO "cac:BuyersItemIdentification/cbc:ID"},
            {"CodigoArticulo", "PROVARTI_CodigoAlternativo",
             ARTICULO "cac:SellersItemIdentification/cbc:ID"},
        }};
    // The mirror of the quotation: here the sender is the customer, so PARAGENE_ keys go under
    // OriginatorCustomerParty, which precedes the seller, and CodigoArticulo becomes the buyer's
    // identification. PROVEEDR_CIF is marked Siempre, as PARAGENE_CIF is in the quotation, so a
    // SellerSupplierParty element is present in both kinds.
    static const TFormato solicitud{
        "RequestForQuotation",
        "urn:oasis:names:specification:ubl:schema:xsd:RequestForQuotation-2",
        "RequestForQuotationLine",
        {
            {"NumeroSolicitud", "NumeroSolicitud", "cbc:ID"},
            {"Fecha", "Fecha", "cbc:IssueDate", TTipo::Fecha, true},
            {"Hora", "Hora", "cbc:IssueTime", TTipo::Hora, true, "00:00:00"},
            {"Observaciones", "Observaciones", "cbc:Note"},
            {"CantidadLineas", "CantidadLineas", "cbc:LineCountNumeric", TTipo::Numero},
            {"PARAGENE_RazonSocial", "RazonSocial", PARTE_CLIENTE "cac:PartyName/cbc:Name"},
            {"PARAGENE_Direccion", "Direccion", PARTE_CLIENTE "cac:PostalAddress/cbc:StreetName"},
            {"PARAGENE_Poblacion", "Poblacion", PARTE_CLIENTE "cac:PostalAddress/cbc:CityName"},
            {"PARAGENE_CodigoPostal", "CodigoPostal",
             PARTE_CLIENTE "cac:PostalAddress/cbc:PostalZone"},
            {"PARAGENE_Provincia", "Provincia",
             PARTE_CLIENTE "cac:PostalAddress/cbc:CountrySubentity"},
            {"PARAGENE_CIF", "CIF",
             PARTE_CLIENTE "cac:PartyLegalEntity/cbc:CompanyID|" PARTE_CLIENTE
                           "cac:PartyTaxScheme/cbc:CompanyID"},
            {"PARAGENE_PersonaContacto", "PersonaContacto", PARTE_CLIENTE "cac:Contact/cbc:Name"},
            {"RazonSocial", "RazonSocialProveedor", PARTE_VENDEDOR "cac:PartyName/cbc:Name"},
            {"PROVEEDR_CIF", "CIFProveedor",
             PARTE_VENDEDOR "cac:PartyLegalEntity/cbc:CompanyID|" PARTE_VENDEDOR
                            "cac:PartyTaxScheme/cbc:CompanyID",
             TTipo::Texto, true},
            {"DIRRECEP_Direccion", "DIRCCION_Direccion", ENTREGA "cbc:StreetName"},
            {"DIRRECEP_Poblacion", "DIRCCION_Poblacion", ENTREGA "cbc:CityName"},
            {"DIRRECEP_CodigoPostal", "DIRCCION_CodigoPostal", ENTREGA "cbc:PostalZone"},
            {"DIRRECEP_Provincia", "DIRCCION_Provincia", ENTREGA "cbc:CountrySubentity"},
            {"DIRRECEP_Pais", "DIRCCION_Pais", ENTREGA "cac:Country/cbc:Name"},
        },
        {
            {"Linea", "Linea", "cac:LineItem/cbc:ID", TTipo::Texto, true},
            {"Cantidad", "Cantidad", "cac:LineItem/cbc:Quantity", TTipo::Numero},
            {"FechaEntrega", "FechaEntrega", "cac:LineItem/cac:Delivery/cbc:LatestDeliveryDate",
             TTipo::Fecha},
            {"Descripcion", "Descripcion", ARTICULO "cbc:Description"},
            {"DescripcionAmpliada", "DescripcionAmpliada", ARTICULO "cbc:AdditionalInformation"},
            {"CodigoArticulo", "CLIEARTI_CodigoAlternativo",
             ARTICULO "cac:BuyersItemIdentification/cbc:ID"},
            {"PROVARTI_CodigoAlternativo", "CodigoArticulo",
             ARTICULO "cac:SellersItemIdentification/cbc:ID"},
        }};
    return d == TDocumento::Oferta ? oferta : solicitud;
}

#undef PARTE_VENDEDOR
#undef PARTE_CLIENTE
#undef ENTREGA
#undef ARTICULO

using TPares = QVector<QPair<QString, QString>>;

// Splits at the first "=" only, so "Nota=a=b" gives the name "Nota" and the value "a=b". Parts
// without "=" or starting with it are dropped without an error. The name is trimmed, while the
// value keeps its spaces.
TPares LeerPares(const QString& Texto, const QString& Separador)
{
    TPares pares;
    for (const QString& parte : Texto.split(Separador, Qt::SkipEmptyParts)) {
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        if (igual > 0)
            pares << qMakePair(parte.left(igual).trimmed(), parte.mid(igual + 1));
    }
    return pares;
}

// The first pair of that name wins, whatever its case. A missing key and a key with an empty value
// give the same empty answer, and Campos treats them alike.
QString Valor(const TPares& Pares, const QString& Clave)
{
    for (const auto& p : Pares)
        if (p.first.compare(Clave, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

// The pointer is into the array's own buffer, so the array must outlive its use. A temporary in
// the call's argument lasts until the end of that statement, which is enough because libxml copies
// names and texts.
const xmlChar* X(const QByteArray& b)
{
    return reinterpret_cast<const xmlChar*>(b.constData());
}

QString Q(const xmlChar* t)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(t));
}

// A value of the program's fixed forms in UBL's: dd/mm/yyyy → yyyy-mm-dd, decimal comma →
// point (thousands points dropped). "" when it does not read: the element is then left out.
QString AUbl(const QString& Valor, TTipo Tipo)
{
    const QString v = Valor.trimmed();
    switch (Tipo) {
    case TTipo::Fecha: {
        // Ten characters hold the date, so a time after it is ignored. The day-first form is tried
        // first, then the form UBL itself uses.
        QDate d = QDate::fromString(v.left(10), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(v.left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    case TTipo::Numero:
    case TTipo::Importe: {
        QString n = v;
        // Only a comma proves that points are thousands marks: "1.234,56" becomes "1234.56", while
        // "1234.56" has no comma and stays as it is. The points must go before the comma is turned
        // into one, or both would be removed.
        if (n.contains(QLatin1Char(',')))
            n.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        // The number is parsed just to test it; the text itself is returned, so no digits are lost
        // to rounding.
        n.toDouble(&ok);
        return ok ? n : QString();
    }
    case TTipo::Hora:
        return QTime::fromString(v.left(8), QStringLiteral("hh:mm:ss")).isValid() ? v.left(8)
                                                                                 : QString();
    case TTipo::Texto:
        break;
    }
    // Text goes back as it came, with its outer spaces; the trimmed copy serves the other types.
    return Valor;
}

// The way back from AUbl, but more lenient: a date that does not parse is passed on as it stands
// instead of being emptied, so the user still sees what was received. "1234.56" becomes "1234,56",
// with no thousands points added.
QString DeUbl(const QString& Valor, TTipo Tipo)
{
    const QString v = Valor.trimmed();
    switch (Tipo) {
    case TTipo::Fecha: {
        const QDate d = QDate::fromString(v.left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v;
    }
    case TTipo::Numero:
    case TTipo::Importe:
        return QString(v).replace(QLatin1Char('.'), QLatin1Char(','));
    case TTipo::Hora:
        // Keeps hh:mm:ss and cuts off a fraction or a time zone, so "10:30:00Z" gives "10:30:00".
        return v.left(8);
    case TTipo::Texto:
        break;
    }
    return Valor;
}

// Builds the document tree and owns it. The nodes and namespaces it hands out belong to that tree,
// so they are valid only while the writer lives and callers must not free them.
class TEscritor
{
public:
    explicit TEscritor(const TFormato& F)
        : m_doc(xmlNewDoc(BAD_CAST "1.0"))
    {
        m_raiz = xmlNewNode(nullptr, X(QByteArray(F.Raiz)));
        xmlDocSetRootElement(m_doc, m_raiz);
        // The root's own namespace is declared without a prefix, so the root element is written
        // plainly. The prefixed ones are declared here once and looked up in m_ns by their prefix,
        // which lets Asegurar compare namespaces by pointer.
        xmlSetNs(m_raiz, xmlNewNs(m_raiz, X(QByteArray(F.EspacioRaiz)), nullptr));
        m_ns.insert(QStringLiteral("cbc"), xmlNewNs(m_raiz, BAD_CAST kCbc, BAD_CAST "cbc"));
        m_ns.insert(QStringLiteral("cac"), xmlNewNs(m_raiz, BAD_CAST kCac, BAD_CAST "cac"));
        m_ns.insert(QStringLiteral("ext"), xmlNewNs(m_raiz, BAD_CAST kExt, BAD_CAST "ext"));
        m_ns.insert(QStringLiteral("tv"), xmlNewNs(m_raiz, BAD_CAST kTv, BAD_CAST "tv"));
    }
    // Freeing the document frees the root, the descendants and the namespaces with it. A copy of
    // the writer would free the same tree twice, hence the deleted copy operations below.
    ~TEscritor() { xmlFreeDoc(m_doc); }
    TEscritor(const TEscritor&) = delete;
    TEscritor& operator=(const TEscritor&) = delete;

    xmlNodePtr Raiz() const { return m_raiz; }

    // A new element "prefix:name" just before Hermano (at the end of the root without one).
    xmlNodePtr NuevoAntes(xmlNodePtr Hermano, const QString& Nombre)
    {
        xmlNodePtr n = xmlNewNode(m_ns.value(Nombre.section(QLatin1Char(':'), 0, 0)),
                                  X(Nombre.section(QLatin1Char(':'), 1).toUtf8()));
        // Both libxml calls link the node and return it. Repeated calls with the same Hermano keep
        // their order, since each new node lands directly before it and so after the earlier ones.
        return Hermano ? xmlAddPrevSibling(Hermano, n) : xmlAddChild(m_raiz, n);
    }

    // A new element "prefix:name" at the end of Padre.
    xmlNodePtr Nuevo(xmlNodePtr Padre, const QString& Nombre, const QString& Texto = {})
    {
        const QString prefijo = Nombre.section(QLatin1Char(':'), 0, 0);
        const QByteArray local = Nombre.section(QLatin1Char(':'), 1).toUtf8();
        // The element is created empty and the text added separately, because the content argument
        // of xmlNewChild is parsed for entity references. xmlNodeAddContent takes raw text, so "A
        // & B" needs no escaping by the caller.
        xmlNodePtr n = xmlNewChild(Padre, m_ns.value(prefijo), X(local), nullptr);
        if (!Texto.isEmpty())
            xmlNodeAddContent(n, X(Texto.toUtf8()));
        return n;
    }

    // The element at the path under Desde: each step reuses the parent's last child when it has
    // that name (the tables list the elements in the schema's order), else appends one.
    xmlNodePtr Asegurar(xmlNodePtr Desde, const QString& Ruta)
    {
        xmlNodePtr n = Desde;
        for (const QString& paso : Ruta.split(QLatin1Char('/'))) {
            xmlNodePtr ultimo = xmlGetLastChild(n);
            // Steps back over text and other nodes that are not elements.
            while (ultimo && ultimo->type != XML_ELEMENT_NODE)
                ultimo = ultimo->prev;
            const QString local = paso.section(QLatin1Char(':'), 1);
            if (ultimo && Q(ultimo->name) == local && ultimo->ns &&
                ultimo->ns == m_ns.value(paso.section(QLatin1Char(':'), 0, 0)))
                n = ultimo;
            else
                n = Nuevo(n, paso);
        }
        return n;
    }

    // The table's keys under Desde; the keys it does not name are answered in Resto.
    void Campos(xmlNodePtr Desde, const QVector<TCampo>& Tabla, const TPares& Pares,
                const QString& PorDefectoLinea, TPares& Resto)
    {
        // Holds every key of the table in lower case, whether the text gives it a value or not, so
        // that Resto receives only names the table lacks. The lower case matches the case-blind
        // search in Valor.
        QStringList usadas;
        for (const TCampo& c : Tabla) {
            const QString clave = QLatin1String(c.Escrito);
            usadas << clave.toLower();
            QString v = AUbl(Valor(Pares, clave), c.Tipo);
            // An optional element without a usable value is left out altogether, and Asegurar is
            // not called, so no empty parents appear either.
            if (v.isEmpty() && !c.Siempre)
                continue;
            if (v.isEmpty())
                v = clave == QLatin1String("Linea") ? PorDefectoLinea
                    : c.Tipo == TTipo::Fecha        ? Reloj::Hoy().toString(Qt::ISODate)
                                                    : QLatin1String(c.Defecto);
            // Of a "|" list only the first path is written; the others exist for documents that
            // come from elsewhere.
            xmlNodePtr n = Asegurar(Desde, QString::fromLatin1(c.Ruta).section(QLatin1Char('|'), 0, 0));
            xmlNodeAddContent(n, X(v.toUtf8()));
            // UBL amounts must state their currency, and it is fixed to euros here.
            if (c.Tipo == TTipo::Importe)
                xmlSetProp(n, BAD_CAST "currencyID", BAD_CAST "EUR");
        }
        // Pairs with an empty value are dropped, so the reader will not see those names again.
        for (const auto& p : Pares)
            if (!usadas.contains(p.first.toLower()) && !p.second.isEmpty())
                Resto << p;
    }

    bool Guardar(const QString& Path, QString& Error) const
    {
        xmlChar* texto = nullptr;
        int tamano = 0;
        // libxml allocates the buffer and the caller must release it with xmlFree, so the bytes
        // are copied into a QByteArray first. The last argument asks for indented output.
        xmlDocDumpFormatMemoryEnc(m_doc, &texto, &tamano, "UTF-8", 1);
        const QByteArray bytes(reinterpret_cast<const char*>(texto), tamano);
        xmlFree(texto);
        // QSaveFile writes to a temporary file and replaces Path only in commit, so a failed write
        // leaves an existing file as it was.
        QSaveFile f(Path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
            Error = QStringLiteral("no se puede escribir el archivo ") + Path;
            return false;
        }
        return true;
    }

private:
    xmlDocPtr m_doc;
    xmlNodePtr m_raiz;
    QHash<QString, xmlNsPtr> m_ns;
};

// Goes by the last extension in lower case, not by the content: "Plano.PDF" gives application/pdf,
// "copia.tar.gz" falls to the general type.
QString TipoMime(const QString& Archivo)
{
    static const QHash<QString, QString> tipos{
        {"pdf", "application/pdf"},  {"jpg", "image/jpeg"},     {"jpeg", "image/jpeg"},
        {"png", "image/png"},        {"gif", "image/gif"},      {"tif", "image/tiff"},
        {"tiff", "image/tiff"},      {"txt", "text/plain"},     {"xml", "text/xml"},
        {"zip", "application/zip"},  {"doc", "application/msword"},
        {"xls", "application/vnd.ms-excel"}};
    return tipos.value(QFileInfo(Archivo).suffix().toLower(),
                       QStringLiteral("application/octet-stream"));
}

// The attachments as additional document references, each with its file embedded; they stand
// before the first party of the document, where the schema has them.
bool EscribirAdjuntos(TEscritor& W, const QString& Adjuntos, QString& Error)
{
    // Finds the first party of either name, because the two document kinds put them in a different
    // order. Escribir calls this after the header is in the tree, when a party already exists.
    xmlNodePtr antes = nullptr;
    for (xmlNodePtr n = W.Raiz()->children; n && !antes; n = n->next)
        if (n->type == XML_ELEMENT_NODE &&
            (Q(n->name) == QLatin1String("SellerSupplierParty") ||
             Q(n->name) == QLatin1String("OriginatorCustomerParty")))
            antes = n;
    for (const QString& linea : Adjuntos.split(kFinLinea, Qt::SkipEmptyParts)) {
        // The key ends at the first ";", so a path may itself contain one. A line without a key is
        // skipped, while a file that cannot be opened or exceeds the limit stops the whole
        // writing.
        const qsizetype puntoycoma = linea.indexOf(QLatin1Char(';'));
        if (puntoycoma <= 0)
            continue;
        const QString clave = linea.left(puntoycoma), archivo = linea.mid(puntoycoma + 1);
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly) || f.size() > kTamanoMaximo) {
            Error = QStringLiteral("no se puede leer el documento adjunto ") + archivo;
            return false;
        }
        xmlNodePtr ref = W.NuevoAntes(antes, QStringLiteral("cac:AdditionalDocumentReference"));
        W.Nuevo(ref, QStringLiteral("cbc:ID"), clave);
        xmlNodePtr adjunto = W.Nuevo(ref, QStringLiteral("cac:Attachment"));
        // The file travels as base64 text inside the element. LeerAdjuntos uses the filename
        // attribute to name the file it writes, so just the last part of the path is stored,
        // without the folder.
        xmlNodePtr binario = W.Nuevo(adjunto, QStringLiteral("cbc:EmbeddedDocumentBinaryObject"),
                                     QString::fromLatin1(f.readAll().toBase64()));
        xmlSetProp(binario, BAD_CAST "mimeCode", X(TipoMime(archivo).toUtf8()));
        xmlSetProp(binario, BAD_CAST "filename", X(QFileInfo(archivo).fileName().toUtf8()));
    }
    return true;
}

// The header keys without an element, in the document's extension (its first child).
void EscribirExtension(TEscritor& W, const TPares& Resto)
{
    if (Resto.isEmpty())
        return;
    // Placed before the root's current first child, so this must run after the other elements are
    // in. Escribir has put UBLVersionID there at the start.
    xmlNodePtr extensiones = W.NuevoAntes(W.Raiz()->children, QStringLiteral("ext:UBLExtensions"));
    xmlNodePtr e = W.Nuevo(extensiones, QStringLiteral("ext:UBLExtension"));
    W.Nuevo(e, QStringLiteral("cbc:ID"), QStringLiteral("tarvelo-datos"));
    xmlNodePtr datos = W.Nuevo(W.Nuevo(e, QStringLiteral("ext:ExtensionContent")),
                               QStringLiteral("tv:Datos"));
    // The key goes into an attribute and the value into the text, since a key need not be a valid
    // XML element name.
    for (const auto& p : Resto)
        xmlSetProp(W.Nuevo(datos, QStringLiteral("tv:Dato"), p.second), BAD_CAST "nombre",
                   X(p.first.toUtf8()));
}

// ---- Reading ------------------------------------------------------------------------------

bool EsElemento(const xmlNode* n, const char* Espacio, const QString& Local)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns &&
           qstrcmp(reinterpret_cast<const char*>(n->ns->href), Espacio) == 0 &&
           Q(n->name) == Local;
}

const char* Espacio(const QString& Prefijo)
{
    return Prefijo == QLatin1String("cbc")   ? kCbc
           : Prefijo == QLatin1String("cac") ? kCac
           : Prefijo == QLatin1String("ext") ? kExt
                                             : kTv;
}

// A null parent gives an empty list, so the answer of Primero can be passed straight in without a
// test. The pointers lead into the parsed document and end with it.
QVector<const xmlNode*> Hijos(const xmlNode* Padre, const QString& Paso)
{
    QVector<const xmlNode*> r;
    const char* espacio = Espacio(Paso.section(QLatin1Char(':'), 0, 0));
    const QString local = Paso.section(QLatin1Char(':'), 1);
    for (const xmlNode* h = Padre ? Padre->children : nullptr; h; h = h->next)
        if (EsElemento(h, espacio, local))
            r << h;
    return r;
}

// Takes the first match at each step and does not go back to try a sibling when a later step
// fails. An absent step gives null.
const xmlNode* Primero(const xmlNode* Desde, const QString& Ruta)
{
    const xmlNode* n = Desde;
    for (const QString& paso : Ruta.split(QLatin1Char('/'))) {
        const auto hijos = Hijos(n, paso);
        if (hijos.isEmpty())
            return nullptr;
        n = hijos.first();
    }
    return n;
}

QString Texto(const xmlNode* n)
{
    if (!n)
        return {};
    // The content is a fresh copy holding the text of the element and its descendants, and has to
    // be freed here.
    xmlChar* t = xmlNodeGetContent(n);
    const QString r = Q(t).trimmed();
    xmlFree(t);
    return r;
}

// One value can hold neither the text's line end nor the line's separator.
QString Limpio(QString v)
{
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v.replace(kSeparadorPares, QStringLiteral(" "));
}

void LeerCampos(const xmlNode* Desde, const QVector<TCampo>& Tabla, QStringList& Pares)
{
    for (const TCampo& c : Tabla)
        for (const QString& ruta : QString::fromLatin1(c.Ruta).split(QLatin1Char('|'))) {
            // The first path that exists wins even when its text is empty, and the key is then
            // listed with no value. For a tax identifier this tries PartyLegalEntity, then
            // PartyTaxScheme. When neither exists the key is not listed.
            if (const xmlNode* n = Primero(Desde, ruta)) {
                Pares << QLatin1String(c.Leido) + QLatin1Char('=') +
                             Limpio(DeUbl(Texto(n), c.Tipo));
                break;
            }
        }
}

QString AtributoNodo(const xmlNode* n, const char* Nombre)
{
    xmlChar* v = xmlGetProp(n, BAD_CAST Nombre);
    const QString r = v ? Q(v) : QString();
    xmlFree(v);
    return r;
}

bool LeerAdjuntos(const xmlNode* Raiz, const QString& Carpeta, QStringList& Lineas,
                  QString& Error)
{
    // Names given out so far, in lower case, so that "A.pdf" and "a.pdf" in one document get
    // different files also where the file system takes them for the same.
    QStringList usados;
    for (const xmlNode* ref : Hijos(Raiz, QStringLiteral("cac:AdditionalDocumentReference"))) {
        const xmlNode* binario =
            Primero(ref, QStringLiteral("cac:Attachment/cbc:EmbeddedDocumentBinaryObject"));
        // A reference without an embedded file is left out of the answer.
        if (!binario)
            continue;
        // Never over another file: two attachments of one name, or one named like a file of the
        // folder, keep both.
        const QString base = NombreSeguro(AtributoNodo(binario, "filename"));
        QString nombre = base;
        // Tries the plain name, then a growing number before it: if "plano.pdf" and "1-plano.pdf"
        // are taken, the file becomes "2-plano.pdf".
        for (int i = 1; usados.contains(nombre.toLower()) ||
                        QFileInfo::exists(QDir(Carpeta).filePath(nombre));
             ++i)
            nombre = QStringLiteral("%1-%2").arg(i).arg(base);
        usados << nombre.toLower();
        const QString ruta = QDir(Carpeta).filePath(nombre);
        QSaveFile f(ruta);
        // fromBase64 skips characters outside its alphabet, so text broken into lines decodes too.
        const QByteArray bytes = QByteArray::fromBase64(Texto(binario).toLatin1());
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
            Error = QStringLiteral("no se puede escribir el documento adjunto ") + ruta;
            return false;
        }
        // The key loses its ";" because whoever reads the line splits it at the first one, as
        // EscribirAdjuntos does.
        Lineas << Limpio(Texto(Primero(ref, QStringLiteral("cbc:ID")))).remove(QLatin1Char(';')) +
                      QLatin1Char(';') + ruta;
    }
    return true;
}

QString ConError(const QString& Motivo)
{
    return QStringLiteral("Error: ") + Motivo;
}
} // namespace

QString NombreSeguro(const QString& Nombre)
{
    QString n = Nombre;
    // Backslashes are turned first, so that a path from either kind of system is cut at its last
    // part: "..\dir\plano.pdf" gives "plano.pdf". A name ending in a separator leaves nothing and
    // becomes "adjunto".
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    n = n.section(QLatin1Char('/'), -1);
    QString r;
    for (const QChar c : n)
        if (c.unicode() >= 0x20 && c != QLatin1Char(':') && c != QLatin1Char('*') &&
            c != QLatin1Char('?') && c != QLatin1Char('"') && c != QLatin1Char('<') &&
            c != QLatin1Char('>') && c != QLatin1Char('|') && c.unicode() != 0x7F)
            r += c;
    // Runs after the forbidden characters are gone, since removing one can uncover a dot: ":.a"
    // becomes ".a" and then "a".
    while (r.startsWith(QLatin1Char('.')) || r.startsWith(QLatin1Char(' ')))
        r.remove(0, 1);
    r = r.left(100).trimmed();
    return r.isEmpty() ? QStringLiteral("adjunto") : r;
}

QString Escribir(TDocumento Documento, const QString& Path, const QString& DatosCabecera,
                 const QString& DatosLineas, const QString& DtosCascadaVenta,
                 const QString& DocumentosAdjuntos)
{
    const TFormato& f = Formato(Documento);
    TEscritor w(f);
    // First in the tree so that the later insertion of the extension has a child to stand before.
    w.Nuevo(w.Raiz(), QStringLiteral("cbc:UBLVersionID"), QStringLiteral("2.0"));
    TPares resto;
    TPares cabecera = LeerPares(DatosCabecera, kFinLinea);
    // Has no row in the table, so it ends among the leftover pairs, travels in the extension and
    // comes back as an ordinary header pair.
    if (Documento == TDocumento::Oferta && !DtosCascadaVenta.isEmpty())
        cabecera << qMakePair(QStringLiteral("DtosCascadaVenta"), DtosCascadaVenta);
    w.Campos(w.Raiz(), f.Cabecera, cabecera, {}, resto);
    const QStringList lineas = DatosLineas.split(kFinLinea, Qt::SkipEmptyParts);
    if (lineas.isEmpty())
        return ConError(QStringLiteral("el documento no tiene líneas"));
    // Blank lines were dropped by the split, so the position counts real lines: a second line
    // without Linea is numbered 2.
    for (int i = 0; i < lineas.size(); ++i) {
        xmlNodePtr linea = w.Nuevo(w.Raiz(), QStringLiteral("cac:") + QLatin1String(f.ElementoLinea));
        TPares restoLinea;
        w.Campos(linea, f.Linea, LeerPares(lineas.at(i), kSeparadorPares), QString::number(i + 1),
                 restoLinea);
        // Item may not exist yet when the line had no description or code; Asegurar finds it or
        // creates it, and the leftover pairs are appended as properties after its other children.
        xmlNodePtr articulo = w.Asegurar(linea, QStringLiteral("cac:LineItem/cac:Item"));
        for (const auto& p : restoLinea) {
            xmlNodePtr prop = w.Nuevo(articulo, QStringLiteral("cac:AdditionalItemProperty"));
            w.Nuevo(prop, QStringLiteral("cbc:Name"), p.first);
            w.Nuevo(prop, QStringLiteral("cbc:Value"), p.second);
        }
    }
    QString error;
    if (!EscribirAdjuntos(w, DocumentosAdjuntos, error))
        return ConError(error);
    EscribirExtension(w, resto);
    return w.Guardar(Path, error) ? QString() : ConError(error);
}

QString LeerTexto(TDocumento Documento, const QByteArray& Bytes, const QString& CarpetaAdjuntos,
                  QString& DatosCabecera, QString& DatosLineas, QString& DocumentosAdjuntos)
{
    // Cleared at the start and filled only at the very end, so each error return leaves them
    // empty.
    DatosCabecera.clear();
    DatosLineas.clear();
    DocumentosAdjuntos.clear();
    const TFormato& f = Formato(Documento);
    // NONET forbids the parser to fetch anything over the network. The other two options silence
    // libxml's own messages, as failure is seen from the null document.
    xmlDocPtr doc = xmlReadMemory(Bytes.constData(), int(Bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const xmlNode* raiz = doc ? xmlDocGetRootElement(doc) : nullptr;
    // The root must be of the kind asked for: a request for quotation read as Oferta is refused
    // here, not read as an empty quotation.
    if (!raiz || !EsElemento(raiz, f.EspacioRaiz, QLatin1String(f.Raiz))) {
        xmlFreeDoc(doc);
        return ConError(QStringLiteral("el archivo no es un documento UBL ") +
                        QLatin1String(f.Raiz));
    }
    QStringList cabecera;
    LeerCampos(raiz, f.Cabecera, cabecera);
    // Leftover header pairs follow the table's. "=" is taken out of the name, or the pair would
    // later be split in the wrong place; the value may keep it.
    for (const xmlNode* dato :
         Hijos(Primero(raiz, QStringLiteral("ext:UBLExtensions/ext:UBLExtension/"
                                            "ext:ExtensionContent/tv:Datos")),
               QStringLiteral("tv:Dato")))
        cabecera << Limpio(AtributoNodo(dato, "nombre")).remove(QLatin1Char('=')) +
                        QLatin1Char('=') + Limpio(Texto(dato));
    QStringList lineas;
    for (const xmlNode* l : Hijos(raiz, QStringLiteral("cac:") + QLatin1String(f.ElementoLinea))) {
        QStringList pares;
        LeerCampos(l, f.Linea, pares);
        for (const xmlNode* p :
             Hijos(Primero(l, QStringLiteral("cac:LineItem/cac:Item")),
                   QStringLiteral("cac:AdditionalItemProperty")))
            pares << Limpio(Texto(Primero(p, QStringLiteral("cbc:Name")))).remove(QLatin1Char('=')) +
                         QLatin1Char('=') + Limpio(Texto(Primero(p, QStringLiteral("cbc:Value"))));
        lineas << pares.join(kSeparadorPares);
    }
    QStringList adjuntos;
    QString error;
    const bool ok = LeerAdjuntos(raiz, CarpetaAdjuntos, adjuntos, error);
    // Only after the attachments, which are decoded from nodes of this document. The string lists
    // hold copies and stay valid.
    xmlFreeDoc(doc);
    if (!ok)
        return ConError(error);
    DatosCabecera = cabecera.join(kFinLinea);
    DatosLineas = lineas.join(kFinLinea);
    DocumentosAdjuntos = adjuntos.join(kFinLinea);
    return {};
}

QString Leer(TDocumento Documento, const QString& Path, QString& DatosCabecera,
             QString& DatosLineas, QString& DocumentosAdjuntos)
{
    // Cleared here as well, because the two checks below return before LeerTexto is reached.
    DatosCabecera.clear();
    DatosLineas.clear();
    DocumentosAdjuntos.clear();
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return ConError(QStringLiteral("no se puede leer el archivo ") + Path);
    if (f.size() > kTamanoMaximo)
        return ConError(QStringLiteral("el archivo ") + Path + QStringLiteral(" es demasiado grande"));
    // Attachments go to the folder the document itself is in.
    return LeerTexto(Documento, f.readAll(), QFileInfo(Path).absolutePath(), DatosCabecera,
                     DatosLineas, DocumentosAdjuntos);
}

} // namespace documentoubloferta
