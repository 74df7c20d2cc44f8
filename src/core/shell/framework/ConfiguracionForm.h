#pragma once
// The standard configuration of a window, applied once when its tables are opened: the context
// menu of the control panel, the "contains" filter entry, real table names, number templates,
// administrator hints, the user's access rights, the standard event handlers where the window
// brings none, and finally the visibility rules and translation. Data modules are not
// configured. Every step that names a component skips silently when it is missing.
//
// The framework form forwards its operations of the same names here.

#include <QString>

class QObject;
class TfGENEINIC;

// Options: "ExcluirTLabelAutosize".
void ConfigurarForm(TfGENEINIC& marco, QObject* Sender, const QString& Opciones = {});
// Visibility rules (while "ModoControlesNoVisiblesActivado" is "SI" outside administrator
// mode) and translation into the interface language.
void ConfigurarFormFinal(TfGENEINIC& marco, QObject* Sender);

// Number templates. The template of a name, compared without regard to case: "Precio" takes
// template 2, "Importe" template 3, then the first template 1 to 5 one of whose words occurs in
// the name, then "Total" template 3; otherwise the standard template.
QString ReasignaPlantilla(const QString& NombreCampo);
// A component whose "DisplayFormat" (or "Mask") is exactly the standard "#,###.##" gets the
// template of its name (field name, expression or data field).
void ReasignaPlantillaComponente(QObject* Componente);
void ReasignaPlantillaComponentes(QObject* Sender);

// Administrator hints: every control's hint becomes "form.control"; the list of hidden
// controls is loaded when it is still empty.
void ReasignaHint(TfGENEINIC& marco, QObject* Componente);
// Hides the controls and grid columns of the window listed in the user's "ControlesNoVisibles".
void ReasignaVisible(TfGENEINIC& marco, QObject* Componente);
// Every keyed table and query of the window refuses edits.
void ReasignaSoloLectura(QObject* Componente);

// Loads the current user's "ControlesNoVisibles" (comma separated) into
// marco.ListaControlesNoVisibles, sorted and without duplicates.
void CargarListaControlesNoVisibles(TfGENEINIC& marco);
// On closing the main window in administrator mode: offers the list and appends it to the
// "ControlesNoVisibles" of the user codes the administrator gives.
void GrabarListaControlesNoVisibles(TfGENEINIC& marco);
