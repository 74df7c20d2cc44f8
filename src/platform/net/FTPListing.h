#pragma once
// What an FTP server sends about its folders, read without trusting it: the answer of a name
// listing split into names, a machine-readable listing (MLSD) read into entries, and the check
// that a remote name may become a local file name.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One entry of a machine-readable listing. The name is the server's and still unchecked.
struct TFTPEntry {
    QString Name;
    // The "type" fact in lower case ("file", "dir", "cdir", "pdir", ...); empty when not sent.
    QString Type;
    // The "size" fact; -1 when not sent or not a whole number.
    qint64 Size = -1;
    // The "modify" fact as sent (YYYYMMDDHHMMSS, maybe with fractions of a second, in UTC).
    QString Modify;
    // Every fact sent, by its name in lower case.
    QMap<QString, QString> Facts;

    bool IsFile() const { return Type == QLatin1String("file"); }
};

// The names of an NLST answer: one a line (CR LF, LF or a lone CR), blank lines left out, in
// the server's order. The bytes are read as UTF-8 (servers that send Latin-1 names get the
// replacement character, which the name check then refuses).
QStringList ParseFTPNameList(const QByteArray& Answer);

// The lines of a listing answer as sent (any line end, blank lines left out, read as UTF-8).
QStringList SplitFTPLines(const QByteArray& Answer);

// One MLSD line: facts "name=value;" up to the first blank, then the name (which may hold
// blanks and ";"). Facts are found by name, whatever order the server sends them in; a fact
// without "=" is left out. False, and Entry untouched, when the line has no blank or no name.
bool ParseMLSDLine(const QString& Line, TFTPEntry& Entry);

// The entries of an MLSD answer in the server's order; lines that are no entry are left out.
QList<TFTPEntry> ParseMLSDListing(const QByteArray& Answer);

// Whether a name given by the server is a plain base name that names a file in the folder it
// is stored into and nothing else: not empty, no "/", "\" or ":", no "..", not ".", no control
// characters, no replacement character, no trailing space or dot, at most 255 characters.
bool IsSafeFTPName(const QString& Name);
