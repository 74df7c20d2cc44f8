#pragma once
// Plain routines of the framework unit that need no window, no form and no database: text
// lists, colours, identifiers, INI-like texts, error texts, folders and names of the system.

#include "core/shell/startup/ConfiguracionInicio.h"

#include <QString>
#include <QtGlobal>

// The element n places before the last one (0 = last) of `texto` split at `separador`; with n
// beyond the first element, the first one.
QString ExtraerElementoDesdeFinal(int n, const QString& texto, const QString& separador);
// Each element once (compared without regard to case) in first-seen order; a trailing
// separator is kept only when the text ended with one.
QString EliminarDuplicados(const QString& texto, const QString& separador);
// The lines sorted without regard to case, duplicates kept.
QString OrdenarLineas(const QString& texto);

// The operating system's temporary folder (without a final separator).
QString CarpetaTemporalSistema();

// Colours are 0x00BBGGRR values, as the program stores them.
using TColorXOQ = quint32;
// A Spanish colour name or a colour constant name ("Azul", "clBlue"); any other name black.
TColorXOQ ColorDeNombre(const QString& nombre);
// How ColorDeTexto reads a text that is no colour name.
enum class TLecturaColor {
    // "$00BBGGRR" in hexadecimal, otherwise a colour name; a "$" text with bad digits throws
    // std::invalid_argument (the conversion error). Settings and themes write colours so.
    Hexadecimal,
    // A colour name; when that gives 0, the text read as a whole number ("$" and hexadecimal
    // digits, or decimal), 0 when it is none. Never throws: print formats and grid styles
    // write colours so, and a bad one prints black.
    Numero,
};
TColorXOQ ColorDeTexto(const QString& texto, TLecturaColor lectura = TLecturaColor::Hexadecimal);

// Makes `nombre` usable as an SQL identifier: a leading digit becomes "_", the name is cut to
// 25 characters and every character other than a-z, A-Z, 0-9 and "_" becomes "_". True when
// nothing had to change; an empty name gives false and an empty result.
bool NombreIdentificadorValido(const QString& nombre, QString& limpio);

// The value of the line that begins with `nombre` and "=" in a list of Name=Value lines.
QString ValorDeLista(const QString& nombre, const QString& lista);

// Replaces section `seccion` of an INI-like text by `contenido` (appended at the end).
QString AsignarSeccionINI(const QString& seccion, const QString& texto, const QString& contenido);

// Whether a database error text means that a table does not exist.
bool EsErrorTablaInexistente(const QString& mensaje);

// The database definition file: "PathBaseDatosGeneral" + "DATABASE.TXT".
QString RutaArchivoDATABASETXT(const TConfiguracionInicio& cfg = ConfiguracionInicio());
// The help file: a copy in the temporary folder, made from the program folder's file when
// missing; the program folder's file when the copy fails.
QString RutaArchivoAyuda(const TConfiguracionInicio& cfg = ConfiguracionInicio());

// The computer's network host name.
QString ObtenerNombreEquipo();
// The user name of the session (at most 254 characters), "Unknown" when it cannot be read.
QString NombreUsuarioWindows();
// The same rule applied to a name already read.
QString NombreUsuarioNormalizado(const QString& nombre);
