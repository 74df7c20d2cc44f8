#pragma once
// Validation of built records against the authorities' published schemas, the copies the
// program installs (data/xsd): in process with libxml2 and, as a second opinion, with the
// xmllint command. Both resolve the schemas' absolute imports through a local catalog, offline.

#include <QByteArray>
#include <QString>

namespace schemacheck
{

QString ReferenceDir();                     // <source>/data/xsd
QString TicketBaiXsd(const char* fileName); // <source>/data/xsd/ticketbai/<file>
QString SampleFile(const char* fileName);   // <source>/tests/support/samples/<file>

// Empty when valid, otherwise the validator's messages.
QString ValidateWithLibxml(const QByteArray& xml, const QString& xsdPath);
QString ValidateWithXmllint(const QByteArray& xml, const QString& xsdPath);

// The record builder's step: puts a prefix on the root so only the root is namespaced.
QByteArray PrefixRoot(const QString& rootXml, const QString& tag, const QString& ns,
                      const QString& prefix);

// What the signing service appends before the root's end tag (dummy values, valid shape).
QByteArray AppendDummySignature(const QByteArray& prefixedXml, const QString& endTag);

} // namespace schemacheck
