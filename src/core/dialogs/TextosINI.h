#pragma once
// Single values of INI files, INI-like texts, and the Name=Value merging of the record editor
// (the settings kept in memo fields: customer instructions, carrier configurations...).

#include <QString>
#include <QStringList>

// An empty file name means the configuration file in use (XOQWIN.INI).
QString ArchivoINIEfectivo(const QString& NombreArchivoINI);

// The value of the first line, anywhere in the file, that begins with NombreCampo + "=";
// ValorPorDefecto when there is none or it is empty (a file that cannot be read has no lines).
QString LeerValorArchivoINI(const QString& NombreArchivoINI, const QString& NombreCampo,
                            const QString& ValorPorDefecto);
// The value of the key in the section; ValorPorDefecto when missing or empty.
QString LeerValorArchivoINI(const QString& NombreArchivoINI, const QString& NombreSeccion,
                            const QString& NombreCampo, const QString& ValorPorDefecto);
// Writes the key into the section; a new section is separated from the text before it by a
// blank line. A new section in a file that does not exist throws EArchivoNoEncontrado; an entry
// TIniFile cannot write faithfully throws std::invalid_argument, a failed write
// std::runtime_error, and the file is left as it was.
void GrabarValorArchivoINI(const QString& NombreArchivoINI, const QString& NombreSeccion,
                           const QString& NombreCampo, const QString& Valor);
// Each section header on a line of its own, at most one empty line before it, no line break
// at the very start.
QString NormalizarArchivoINI(const QString& Datos);

// The record editor's merge: the default lines give the keys and their order; a key present
// in the current text takes its current value (even empty), the others keep their default;
// keys of the current text that are no default follow, as they stand. Lines as "Key=Value".
QStringList FusionarRegistroINI(const QString& LineasPorDefecto, const QString& LineasActuales);
// The "ELLIPSIS_VALORES:" option of a key with the choices found in the current value (a ","
// list) marked by "*" after them; any other option comes back unchanged.
QString MarcarOpcionesValores(const QString& Opcion, const QString& ValorActual);
// The choices of a key's list option, separated by ","; a choice that holds a "," itself is
// enclosed in double quotation marks (as ListaOpciones writes it).
QStringList ElementosOpcion(const QString& Opcion);
QString ListaOpciones(const QStringList& Elementos);
