#pragma once
// Small services of the framework form that need no window: ISO 8601 week arithmetic (shared
// with the data modules: SemanasISO.h), the computer's network adapter address, help
// identifiers, INI section names, parameter acronyms and Base64 of files. The framework form forwards its operations of the same names to these
// free functions.

#include "core/data/routines/ArchivoBase64.h"
#include "core/data/routines/SemanasISO.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <stdexcept>

// ---- Other services ----
// The name of the first line of the help-identifier list (Name=Value lines) whose value is the
// integer Id; empty when none.
QString GetEntradaXOQWINMAP(const QStringList& ListaAyuda, int Id);
// The help identifier the list gives for a name (a window's caption); 0 when it has none or
// its value is not a number.
int IdAyudaDe(const QStringList& ListaAyuda, const QString& Nombre);
// Opens the program's help at the topic of a window's caption (the framework's help list);
// a missing help file or viewer is said in a warning.
void AbrirAyudaVentana(const QString& Titulo);
// The network form of a path on a mapped drive. Drives are not mapped to network shares on
// this platform, so the path comes back unchanged, as when the service fails.
QString GetUNCName(const QString& LocalPath);
// The section names of an INI-like text, each followed by CR LF.
QString GetSeccionesTexto(const QString& Texto);
// The short name of a configuration parameter: "PathBaseDatosGeneral" gives "PBDGeneral".
QString GetAcronimoParametroCfg(const QString& Parametro);
