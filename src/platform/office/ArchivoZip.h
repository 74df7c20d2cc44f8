#pragma once
// The parts of an Office Open XML package (.docx): a zip archive read and rewritten in place
// through libzip. Only the parts that change are written back; the rest stay as they are.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace office
{

// The names of the archive's entries; empty (with Error set) when it is not a zip archive.
QStringList EntradasZip(const QString& Archivo, QString* Error = nullptr);
// One entry's bytes; false (with Error set) when the archive or the entry cannot be read.
bool LeerEntradaZip(const QString& Archivo, const QString& Entrada, QByteArray& Datos,
                    QString* Error = nullptr);
// Replaces the given entries (name, bytes) and writes the archive back; false when it
// cannot, in which case the file is left as it was.
bool ReemplazarEntradasZip(const QString& Archivo, const QList<QPair<QString, QByteArray>>& Partes,
                           QString* Error = nullptr);
// Whether the file starts like a zip archive (a .docx rather than a Word 97-2003 .doc).
bool EsArchivoZip(const QString& Archivo);

} // namespace office
