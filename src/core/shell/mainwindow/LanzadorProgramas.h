#pragma once
// The program launcher: opens an area window by class as an MDI child of the main window, or
// brings forward the one already open under that name, and records what it did in the
// activity log; finds and closes open windows by name; builds a command's program title from
// its menu path.

#include <QString>
#include <functional>

class QMdiArea;
class QObject;
class QWidget;
class TForm;

// Options (tested as parts of the whole text): "Create" always creates a new instance (and
// closes the matching open one), "Tag1" / "Tag2" look for and mark an instance with that tag.
// Form receives the window created or found. A class nobody registered, or a failing creation,
// throws to the caller and nothing is logged.
void LlamarPrograma(const QString& Clase, TForm*& Form, const QString& NombreForm,
                    const QString& Opciones = {});
// An MDI child whose name is exactly NombreForm is open (numbered instances do not count).
bool FormActivado(const QString& NombreForm);
// Closes F when a window of its name is open, then waits "Delay=" milliseconds (500 when
// missing or not a number) while processing events. Always answers an empty text.
QString CerrarForm(TForm* F, const QString& Opciones = {});
// The program title of a menu command (a TMenuItem): its caption, preceded by the captions of
// the submenus above it up to (not including) the top-level menu; submenus tagged 102 are
// left out, those tagged 101 ("A > B") give "B <title> (A)". Empty for anything else.
QString ExtraerCaptiondeArbol(QObject* Sender);

// Re-points every query and keyed table owned by a window or data module (in creation order)
// to the database of company CodEmpresa (the active company when 0): queries are closed and
// left closed, tables with a table name are closed and opened again there. Stops at the first
// table that cannot be opened with "¡No ha sido posible abrir la tabla " + its component name
// (a warning; while silent, added to the process messages) and answers false; the components
// after it keep their connection. The caller decides what follows a failure.
bool CambiarBaseDatosForm(QObject* Componente, int CodEmpresa);

// The name part of a window name before the first "_".
QString NombreBaseVentana(const QString& NombreInstancia);

// Where the launcher works: the main window's MDI area (by default the one of the window
// environment) and the activity log (by default the central data module's).
struct TEntornoLanzador {
    std::function<QMdiArea*()> Area;
    std::function<void(QWidget* Form, const QString& Accion)> RegistrarAcceso;
};
TEntornoLanzador& EntornoLanzador();
