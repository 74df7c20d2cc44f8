#pragma once
// An INI file with the semantics the program expects of the operating system's profile
// functions: a missing file or key gives the default, sections and keys are compared without
// regard to case, values read back exactly as written (no escaping, no reordering of other
// lines), accented section names such as "Configuración" work. Files are written as UTF-8;
// a file whose bytes are not valid UTF-8 is read as Windows-1252.

#include <QString>
#include <QStringList>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return m_fileName; }
    // False for a file holding bytes no text file holds (a binary or damaged file): it reads
    // as empty and every write to it fails, leaving it as it is. A missing file is text.
    bool EsTexto() const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // "1"/"0" as written by WriteBool; any other number is true, a non-number gives the default.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    // Whether the entry can be written so that it reads back as written and adds no other
    // line: no line break anywhere, no "]" in the section name, no "=" in the key, and a key
    // that does not start as a comment or a section header.
    static bool CanWrite(const QString& section, const QString& key, const QString& value);
    // Each write goes to disk at once, keeping the other lines of the file as they were.
    // Returns false when the file cannot be written or the entry fails CanWrite.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;                     // section names as written
    QStringList ReadSection(const QString& section) const; // key names of a section
    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& key);

private:
    QString m_fileName;
};
