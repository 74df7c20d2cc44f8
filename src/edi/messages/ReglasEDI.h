#pragma once
// The date and number rules every EDI reader and preview shares. A received file writes dates
// as CCYYMMDD, YYMMDD or YMMDD and numbers with "." or "," as the decimal mark and no thousands
// separator.

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVariant>

// The date of an EDI date text (its "-" and "/" already removed by the caller): a text longer
// than 8 characters is cut to 8; 8 is CCYYMMDD, 6 is YYMMDD (50 and above 19YY, else 20YY), 5 is
// YMMDD (200Y). A year part that is no number counts as 0. Any other length warns "El formato de
// la fecha <text> es incorrecto" and gives the empty date; a month or day that is no number, or
// parts that make no calendar date, give the empty date without a warning.
QDateTime TextoAFechaEDI(const QString& Texto);

// The quantity or price of an EDI number text: blanks removed, "." read as the decimal comma.
// A text that is no number gives 0; EsNumero (when given) tells whether a non-empty text was
// one, so that a reader can warn naming it instead of taking 0 silently ("1.234,5" is no number:
// thousands separators are not part of an EDI number).
double NumeroEDI(const QString& Texto, bool* EsNumero = nullptr);

// A date to be stored: NULL for the empty date (or none).
QVariant FechaOVacioEDI(const QDateTime& Fecha);

// A folder as the parameters store it: either separator, a trailing one accepted; answered with
// "/" separators and no trailing one.
QString CarpetaEDI(const QString& Guardada);

// The document numbers the file names speak of: the digits that follow the prefix ("INVOIC_")
// and precede a "_", anywhere in a name, compared without regard to case.
QSet<QString> NumerosEnNombresEDI(const QStringList& Nombres, const QString& Prefijo);
// The upper-cased names of the files in a folder and the folders below it (hidden ones too).
QStringList NombresFicherosEDI(const QString& Carpeta);

// Data as the whole content of Ruta: written under a temporary name beside it, then put in
// place (replacing a file of that name), so the file is never seen half written.
bool GrabarArchivoCompletoEDI(const QString& Ruta, const QByteArray& Datos);
// The whole content of Ruta; Ok false when it could not be read to its end.
QByteArray LeerArchivoCompletoEDI(const QString& Ruta, bool& Ok);
