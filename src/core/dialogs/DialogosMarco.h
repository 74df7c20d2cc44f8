#pragma once
// The ready-made dialogs of the framework form: any window or engine calls them with a
// Name=Value parameter text and a data text and gets a text back (a one-record editor, a list
// editor and chooser, an option list, a from/to range dialog, a text editor, the calculator),
// and the standard record viewers of every data window. The framework form forwards its
// operations of the same names here.
//
// Parameter texts are CR LF separated Name=Value lines; names are found ignoring case and the
// first occurrence counts.

#include <QString>

// A memo in a one-line record text: "Campo" kSeparadorMemo "value", its line breaks as kSaltoMemo.
inline const QChar kSeparadorMemo(0x00FF); // "ÿ"
inline const QString kSaltoMemo = QStringLiteral("·");

class TDataSet;
class TModuloDatos;
class TXOQTable;

// Keys "Titulo", "NumeroCampos", "DefinicionCampos", "Formato", "Modo" ("Consulta",
// "Eliminar", "Sin Seleccion"), "CamposTotalizadores", "Opciones" ("NoRedimensionarGrid",
// "Multiseleccion", "ActivarKeyPadEnPantalla", "NoPermitirInsercion"). Datos: one row per
// line, values separated by "|" ("·" for line breaks of memo values).
QString MantenimientoLista(const QString& Parametros, const QString& Datos);
// The temporary-table declaration of the list editor for its field definitions.
QString DeclaracionListaTemporal(const QString& DefinicionCampos, int NumeroCampos);
// Keys "Titulo", "Opciones", "DefinicionCampos"; Datos: one value per line. Name=Value lines
// when confirmed, otherwise empty.
QString MantenimientoRegistro(const QString& Parametros, const QString& Datos);
// Keys "Titulo", "Descripcion", "Modo" ("Multiple"), "Font" ("Normal"), "Opciones"
// ("MenuOFF", "Ordenada", "AccionCancelarON"), "Formato". Datos: the lines offered ("*"
// marks a pre-selected line).
QString SeleccionOpciones(const QString& Parametros, const QString& Datos);
// Keys "Titulo", "DefinicionCampos"; Datos: "from|to|lowest|highest" per field.
QString SeleccionDesdeHasta(const QString& Parametros, const QString& Datos);
// Keys "Titulo", "Formato". The edited text when confirmed, otherwise Texto.
QString EditarTexto(const QString& Parametros, const QString& Texto);
// The calculator started on the value; its result.
double Calculadora(double ValorPorDefecto);

// The record viewers of the data windows.
void VisualizarCamposRegistro(TXOQTable* Tabla);
// The user-defined fields (CAMPOUSR) of the current record, editable; nothing without any.
void VisualizarCamposUsuarioRegistro(TDataSet* Tabla);
// The accesses to the current record (REGACCES), newest first, while access logging is on.
void VisualizarHistorialRegistroAccesos(TDataSet* Tabla);

// Document responsibility of a posted record: while "ResponsabilidadDocumentalActivada" is "SI"
// and CONFRESP configures the table, the responsibility window stamps the record (and is shown
// when more than the registration pair is requested).
void VisualizarResponsabilidadDocumental(TXOQTable* Tabla);
// The electronic documents window for a record (table, key text): opened or brought forward
// when the user may use "Documentación Electrónica", then it lists the record's documents.
void TratamientoDocumentacionElectronica(const QString& NombreTabla, const QString& ClaveTabla);

// Plugs the dialogs into the data module's and the framework form's hooks.
void InstalarDialogosMarco(TModuloDatos& Modulo);
