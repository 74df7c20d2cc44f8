/*
 * Finds the schema files and checks records against them, with the validation itself left to
 * TbcUtilidades. Every path starts from Folder, so one SetFolder call redirects the later checks
 * of the whole process, including the XML-DSig copies.
 */
#include "tax/ticketbai-records/OfficialSchemas.h"

#include "platform/helperlib/TbcUtilidades.h"

#include <QCoreApplication>
#include <QDir>

namespace officialschemas
{

namespace
{
// The static inside is shared by Folder and SetFolder and is created at first use, so it does not
// depend on the start-up order of other files.
QString& ChosenFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString Folder()
{
    if (!ChosenFolder().isEmpty())
        return ChosenFolder();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/xsd"));
}

void SetFolder(const QString& folder) { ChosenFolder() = folder; }

QString Path(const QString& schema) { return QDir(Folder()).filePath(schema); }

QString Validate(const QByteArray& xml, const QString& schema)
{
    return TbcUtilidades().ValidarTextoXMLConEsquema(xml, Path(schema),
                                                     Path(QStringLiteral("xmldsig")));
}

QString Validate(xmlDocPtr document, const QString& schema)
{
    return TbcUtilidades().ValidarDocumentoXMLConEsquema(document, Path(schema),
                                                         Path(QStringLiteral("xmldsig")));
}

QString Validate(const xmlbind::TXMLNode& record, const QString& schema)
{
    // The bindings declare the namespace as the root's default, which their unqualified
    // children would inherit; the records travel with it on a prefix of the root only.
    QString text = record.xml();
    const QString tag = record.localName();
    const QString ns = record.namespaceURI();
    if (!ns.isEmpty()) {
        // With tag "TicketBai" the start becomes "<T:TicketBai xmlns:T=...", which leaves the
        // children without a namespace.
        text.replace(QStringLiteral("<%1 xmlns=\"%2\"").arg(tag, ns),
                     QStringLiteral("<T:%1 xmlns:T=\"%2\"").arg(tag, ns));
        // The 3 counts "</" and ">": "</TicketBai>" is 9 + 3 characters. A self-closed root has no
        // end tag to change.
        if (text.endsWith(QStringLiteral("</%1>").arg(tag)))
            text = text.left(text.size() - tag.size() - 3) + QStringLiteral("</T:%1>").arg(tag);
    }
    return Validate(text.toUtf8(), schema);
}

} // namespace officialschemas
