#pragma once
// Small services of the framework that work on windows and controls: owner forms, printer
// metrics, hidden fields, placing and closing windows, date prompts, file dialogs, tabs,
// hints, popup menus, tree search and printing, program start and the restart after a
// parameter change.

#include "core/data/routines/RutinasComunes.h"

#include <QDate>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <functional>

class QFileDialog;
class QObject;
class QPrinter;
class QTreeView;
class QWidget;
class TForm;
class TPageControl;
class TPopupMenu;
class TTabSheet;

// The first form up the component's ownership chain (not the component itself).
TForm* FormularioPropietario(QObject* componente);

// The default printer's pixels per inch and physical (unprintable) offsets in device units;
// without any printer, 600 pixels per inch and no offset.
int ResolucionImpresoraX();
int ResolucionImpresoraY();
int MargenFisicoImpresoraX();
int MargenFisicoImpresoraY();

// Hides, for a user with hidden fields, every control and grid column bound to one of them.
void OcultarCamposNoVisiblesUsuario(QWidget* formulario);

// Places a control in its parent (the main window when it has none): "Centro",
// "Centro-Horizontal", "Centro-Vertical", "Derecha" (4 pixels from the right),
// "Expandir-Derecha" (widened to 4 pixels from the right), "Abajo".
void AlinearControl(QWidget* control, const QString& posicion);
// Asks the top-level window with exactly that title to close (posted, not waited for).
void CerrarVentanaPorTitulo(const QString& titulo);
// Repaints the active MDI child, when there is one.
void RefrescarVentanaActiva();

// The first MDI child of the main window whose component name is exactly NombreForm.
TForm* GetFormByName(const QString& NombreForm);

// The system file dialog: "Carpetas" picks a folder, "Archivos" a file, "Ocultos" shows hidden
// items; it opens on the folder and file of CarpetaRaiz, which receives the choice on OK.
// Filtro, when given, lists the kinds of file it offers ("Archivos EDI (*.R);;Todos (*.*)").
bool DlgAbrirArchivo(const QString& Titulo, QString& CarpetaRaiz, const QString& Opciones,
                     const QString& Filtro = QString());
// The dialog's settings (shared with the dialog's own run).
void ConfigurarDialogoArchivo(QFileDialog& dialogo, const QString& Titulo,
                              const QString& CarpetaRaiz, const QString& Opciones);

// Shows the sheet, or the first sheet with a visible tab when its tab is hidden.
void SetActiveTab(TPageControl* PageControl, TTabSheet* Pagina);
// The four margins: 3 scaled pixels.
void SetStandardMargins(QMargins& Margins);
// How long a hint stays visible: 60 ms per character.
int DuracionHint(const QString& hint);
// Installs on the application the hint rule above.
void HintAppEventShowHint();
// Stops (true) or resumes (false) the repainting of a control; resuming repaints it whole.
void LockControl(QWidget* C, bool Lock);
// Opens the popup menu under the control's lower-left corner.
void ShowPopUpMenu(TPopupMenu* PopUpMenu, QWidget* Control, const QString& Opciones = {});
// The help video of a button: the text between "(" and ")" of its hint, blanks as "_", is
// a name of the help-video list (XOQWIN.VDE, Name=address lines, names in any case); its
// address opens in the desktop's browser ("https://" in front when it names no scheme). An
// unknown name warns "¡La URL no es correcta!". True when the address was opened.
bool MostrarVideoAyuda(const QWidget* Boton);

// Finds a node (first column, every level, in display order, ignoring case): an equal text,
// else a text that begins with it, else one that contains it; selects it, shows it and gives
// the tree the focus. True when found.
bool BuscarNodoTreeView(QTreeView* TW, const QString& Texto);
// The printable text of a tree: CR LF before every top-level node, 5 blanks per level,
// " - ", the node's text with "|" as ", ", CR LF.
QString TextoTreeView(const QTreeView* TreeView);
// Prints a tree: its visible area on one page, or its text under the title "Titulo=" of
// Parametros.
void ImprimirTreeView(QTreeView* TreeView, const QString& Parametros);
// The print dialog the printing routines ask (tests replace it); false when cancelled.
std::function<bool(QPrinter&)>& DialogoImpresion();

// After a parameter window is confirmed: offers to restart the program; any answer but "SI"
// closes the window.
void ParametrosFormClose(QWidget* AForm);
// The restart (tests replace it): starts the program again with the session's values (never
// the password on its command line) and ends this one; when the new run cannot be started
// this one goes on (the start failure has been shown).
std::function<void()>& ReinicioAplicacion();

// Starts a program with its arguments (never through a shell) without waiting.
bool ExecuteWindowsProgram(const QString& Programa, const QStringList& Argumentos,
                           const QString& Modo = {});

// Loads a text list (memo, list of strings) or a picture from a file. False for an empty name,
// a missing file, another kind of object or a failed load (a text list is then emptied).
bool LoadFromFile(QObject* Objeto, const QString& Archivo);
bool LoadFromFile(QStringList& Lista, const QString& Archivo);
