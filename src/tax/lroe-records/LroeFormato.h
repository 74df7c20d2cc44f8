#pragma once
// The step that readies a composed LROE request for sending: the authority wants the root
// element under the prefix "L" and its children in no namespace, which is what the schemas'
// unqualified local elements mean.

#include <QString>

namespace lroe
{

// Takes the XML text of a request's root (default namespace declared on the root, children
// without prefix) and returns the document to send: the declaration line, CR LF, and the root
// under the prefix "L".
QString FormatearXML(const QString& xml);

} // namespace lroe
