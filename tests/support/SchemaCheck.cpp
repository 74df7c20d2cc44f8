/*
 * Checks XML against an XSD schema in two ways, in process through libxml2 and by running xmllint
 * on a temporary file, and edits records as text to get them ready for that. Both validators first
 * call for one shared catalog, built on first use, that maps the XML signature schema's address to
 * the copy in the reference folder. An empty result means valid; a schema that does not load or a
 * missing command also comes back as text.
 */
#include "support/SchemaCheck.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdarg>
#include <cstdio>

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <memory>

namespace schemacheck
{

namespace
{

// The catalog entries use this as their lookup key, so it must equal, character for character, the
// address the schemas import.
constexpr char DsigUrl[] = "http://www.w3.org/TR/xmldsig-core/xmldsig-core-schema.xsd";

// The folder has to outlive the validations: xmllint reads the catalog from it, and its input
// record is written there too.
struct Catalog {
    QTemporaryDir dir;
    QString path;
    Catalog()
    {
        const QString dsig =
            QUrl::fromLocalFile(ReferenceDir() + "/xmldsig/xmldsig-core-schema.xsd").toString();
        path = dir.filePath("catalog.xml");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(
            QStringLiteral("<?xml version=\"1.0\"?>\n"
                           "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
                           "<system systemId=\"%1\" uri=\"%2\"/>\n<uri name=\"%1\" uri=\"%2\"/>\n"
                           "</catalog>\n")
                .arg(DsigUrl, dsig)
                .toUtf8());
        // Closing flushes the buffered bytes, so that libxml2 finds the whole catalog when it
        // opens the path.
        file.close();
        xmlInitializeCatalog();
        xmlLoadCatalog(path.toUtf8().constData());
        // Anything the catalog does not map stays unreachable: no network in tests.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    }
};

const Catalog& SharedCatalog()
{
    static Catalog catalog;
    return catalog;
}

// libxml2 may deliver one message in several calls, so each piece is appended; a piece is cut at
// 1023 bytes.
void Collect(void* ctx, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    *static_cast<QString*>(ctx) += QString::fromUtf8(buffer);
}

} // namespace

QString ReferenceDir()
{
    return QDir::cleanPath(QStringLiteral(TARVELO_SOURCE_DIR "/data/xsd"));
}
QString TicketBaiXsd(const char* fileName)
{
    return ReferenceDir() + "/ticketbai/" + fileName;
}
QString SampleFile(const char* fileName)
{
    return QDir::cleanPath(QStringLiteral(TARVELO_SOURCE_DIR "/tests/support/samples/")) + '/' +
           fileName;
}

QString ValidateWithLibxml(const QByteArray& xml, const QString& xsdPath)
{
    // Called for its side effect: the catalog must be loaded before the schema's imports are
    // resolved.
    SharedCatalog();
    QString errors;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsdPath.toUtf8().constData());
    xmlSchemaSetParserErrors(parser, Collect, Collect, &errors);
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!schema)
        return QStringLiteral("schema not loaded: ") + errors;
    xmlDocPtr doc =
        xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidErrors(valid, Collect, Collect, &errors);
    // XML that is not well formed gives a null document and leaves rc at -1. That parse does not
    // report to Collect, so the result is then normally just "invalid".
    const int rc = doc ? xmlSchemaValidateDoc(valid, doc) : -1;
    xmlSchemaFreeValidCtxt(valid);
    xmlSchemaFree(schema);
    if (doc)
        xmlFreeDoc(doc);
    return rc == 0 ? QString() : (errors.isEmpty() ? QStringLiteral("invalid") : errors);
}

QString ValidateWithXmllint(const QByteArray& xml, const QString& xsdPath)
{
    const Catalog& catalog = SharedCatalog();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (program.isEmpty())
        return QStringLiteral("xmllint not installed");
    const QString input = catalog.dir.filePath(QStringLiteral("record.xml"));
    QFile file(input);
    file.open(QIODevice::WriteOnly);
    file.write(xml);
    file.close();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The catalog loaded in this process does not reach the child, which learns of it through this
    // variable.
    env.insert(QStringLiteral("XML_CATALOG_FILES"), catalog.path);
    process.setProcessEnvironment(env);
    process.start(program, {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                            QStringLiteral("--schema"), xsdPath, input});
    process.waitForFinished(60000);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    return QString::fromUtf8(process.readAllStandardError());
}

QByteArray PrefixRoot(const QString& rootXml, const QString& tag, const QString& ns,
                      const QString& prefix)
{
    // The match is on exact text, so the root's start tag must hold the namespace declaration and
    // nothing else. With tag A and prefix p the root becomes p:A. Every end tag named A changes,
    // so no nested element may share that name.
    QString text = rootXml;
    text.replace(QStringLiteral("<%1 xmlns=\"%2\">").arg(tag, ns),
                 QStringLiteral("<%1:%2 xmlns:%1=\"%3\">").arg(prefix, tag, ns));
    text.replace(QStringLiteral("</%1>").arg(tag), QStringLiteral("</%1:%2>").arg(prefix, tag));
    return text.toUtf8();
}

QByteArray AppendDummySignature(const QByteArray& prefixedXml, const QString& endTag)
{
    static const QByteArray signature =
        "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" "
        "Id=\"Signature-1\"><ds:SignedInfo>"
        "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
        "<ds:Reference URI=\"\"><ds:DigestMethod "
        "Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
        "<ds:DigestValue>AAAA</ds:DigestValue></ds:Reference></ds:SignedInfo>"
        "<ds:SignatureValue>AAAA</ds:SignatureValue></ds:Signature>";
    QByteArray text = prefixedXml;
    // Searching from the end finds the root's own end tag, which makes the signature the root's
    // last child.
    const qsizetype at = text.lastIndexOf(endTag.toUtf8());
    text.insert(at, signature);
    return text;
}

} // namespace schemacheck
