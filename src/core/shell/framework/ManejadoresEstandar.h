#pragma once
// The standard event handlers that the framework form plugs into the components of every data
// window where the window brings none of its own (see ConfiguracionForm.h): before and after a
// post, before a delete, the window's close query, the after-scroll hook of the electronic
// documents, the window's resize and the activity stamps. Windows also call some of them
// directly. The framework form forwards its operations of the same names here.

#include <QDateTime>
#include <QString>
#include <functional>

class QObject;
class QPainter;
class QRect;
class QWidget;
class TDataSet;
class TField;
class TStatusBar;
class TfGENEINIC;
class TXOQTable;

// The time of the user's last activity, read by the inactivity timer.
extern QDateTime UltimaActividad;
// UltimaActividad := now (mouse moves and key releases of a window, posts, deletes).
void RegistrarActividad();

// Empties the null fields of the row about to be posted: texts and memos get "", integers and
// floats 0, date-times the empty date; other types stay null. A field that refuses its value
// keeps its null.
void DataSetBeforePostStandard(TDataSet* DataSet);

// After a post: the activity stamp; for a business record (not of the general database, not
// of the automatic invoicing run) the user fields when the general parameter
// "SolicitarCamposUsuario" asks for them, and the responsibility dialog of a keyed-table
// record that has no responsibility row yet (while "ResponsabilidadDocumentalActivada" is on).
void DataSetAfterPostStandard(TfGENEINIC& marco, TDataSet* DataSet);

// Before a delete of a company keyed-table record: the print control of the table (a printed
// document is refused or confirmed) and then the deletion of the record's associated records.
// A refusal is a silent abort (EAbort), which leaves the record and its associated records.
void DataSetBeforeDeleteStandard(TfGENEINIC& marco, TDataSet* DataSet);
// The print control of that standard on its own, for windows whose rows are not a keyed table:
// the table's name and the record's key text (its values joined by "|"). A refusal or a "NO"
// to the question is a silent abort (EAbort).
void ComprobarControlImpresionEliminar(const QString& NombreTabla, const QString& Clave);

// The print control that applies to a table's documents: "Ninguno", "Advertencia",
// "Bloqueo", "Advertencia solo para Eliminar" or "Bloqueo solo para Eliminar", from the
// general parameter "ControlImpresionGeneral" and, for the "Por Impreso" kinds, the control of
// the print format last used for a document of the table.
QString GetControlImpresionEfectivo(const QString& NombreTabla);

// The close query of a window: frees the context-menu additions of the standard configuration
// and settles the datasets with pending changes (the user may cancel them all; otherwise a row
// whose first field holds a value is posted and an empty one cancelled). CanClose stays true,
// except when a post fails: the failure is shown and the window stays open with its row.
void FormCloseQueryStandard(QObject* Sender, bool& CanClose);

// After a scroll of "Table1" on a window with electronic documents: while the electronic
// documents window "fGENEDOCE" is open, the owning window's "DocumentacionElectronica1Click"
// runs with its component "DocumentacionElectronica1", so that window follows the record.
void TablaAfterScroll(TDataSet* DataSet);

// The resize of a window: its own published "FormResize" runs (with the active control as
// Sender), and a minimised window is repainted.
void OnFormResize(QObject* Sender);

// ---- Standard drawing and display texts ----

// The drawing of every status panel (the appearance pass makes them all owner-drawn): in the
// styled look the look draws the panel (DefaultDraw); otherwise the panel is filled with the
// theme's colour for MDI children (a bar of an MDI child) or for other windows, and its text
// is written at its top-left corner.
void OnStatusBarDrawPanel(TStatusBar* StatusBar, int Panel, QPainter& Canvas, const QRect& Rect,
                          bool& DefaultDraw);

// The text of a float field, shown and edited alike: the value through the field's display
// format, or the standard numeric template when it has none. Infinite and not-a-number values
// show as 0; a null shows as an empty text.
void OnGetTextFloat(TField* Sender, QString& Text, bool DisplayText);

// A grid's memo cell: " ->" in the theme's red when the memo holds text, " ..." when it is
// empty, at the cell's left edge two pixels below its top. Other fields draw nothing here.
void DBGridDrawColumnCellStandard(QPainter& Canvas, const QRect& Rect, TField* Field);

// An owner-drawn item of a list or combo box: the item's rectangle filled with the canvas's
// brush and the item's text, translated to the interface language, at its top-left corner.
void OnDrawItemStandard(QWidget* Control, int Index, QPainter& Canvas, const QRect& Rect);

// ---- Look-up of plain edits ----

// The double-click of a plain edit: the record search on the table kept for the control (asked
// for, and maybe stored, the first time); the chosen key becomes the edit's text, or for the
// texts table ("TEXTO") the text of the chosen code. A control stored with "Ninguna" is never
// looked up.
void OnDblClick(QObject* Sender);
// The record search of a table (first index, no options): the first key field of the row the
// user chose, empty when nothing was chosen. The search dialog fulfils it.
extern std::function<QString(const QString& NombreTabla)> BusquedaRegistroEdit;

// The keyed table whose loaded window a dataset is (nullptr for any other dataset).
TXOQTable* TablaDeDataSet(TDataSet* DataSet);
