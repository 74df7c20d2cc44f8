#pragma once
// What an FTP server sends about its folders, read without trusting it: the answer of a name
// listing split into names, and the check that a remote name may become a local file name.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The names of an NLST answer: one a line (CR LF, LF or a lone CR), blank lines left out, in
// the server's order. The bytes are read as UTF-8 (servers that send Latin-1 names get the
// replacement character, which the name check then refuses).
QStringList ParseFTPNameList(const QByteArray& Answer);

// Whether a name given by the server is a plain base name that names a file in the folder it
// is stored into and nothing else: not empty, no "/", "\" or ":", no "..", not ".", no control
// characters, no replacement character, no trailing space or dot, at most 255 characters.
bool IsSafeFTPName(const QString& Name);
