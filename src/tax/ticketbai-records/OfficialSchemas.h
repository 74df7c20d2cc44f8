#pragma once
// The tax authorities' published schemas (TicketBAI, Zuzendu, LROE, XML-DSig/XAdES), installed
// with the program in data/xsd (see data/xsd/SOURCES.md for their origin and version), and the
// check of a built record against one of them before it is signed or sent.

#include "tax/ticketbai-records/XmlBinding.h"

#include <QByteArray>
#include <QString>

namespace officialschemas
{

// The folder of the schemas: data/xsd beside the program unless another was set.
QString Folder();
// Points the schemas elsewhere (an installation that keeps them apart); empty: beside the program.
void SetFolder(const QString& folder);

// Full path of a schema given by its path under the folder ("ticketbai/ticketBaiV1-2.xsd").
QString Path(const QString& schema);

// Empty when the text is valid against the schema, otherwise the validator's messages. Imports
// by absolute address (XML-DSig) are read from the folder's copies: nothing goes to the network.
QString Validate(const QByteArray& xml, const QString& schema);
// The same for a record built with the bindings.
QString Validate(const xmlbind::TXMLNode& record, const QString& schema);
// The same for a document in memory (a record as its signer leaves it), not read again.
QString Validate(xmlDocPtr document, const QString& schema);

} // namespace officialschemas
