#pragma once
// What the console and the runner do alike with the rows of a user's statement: the grid over
// them (titles abbreviated by word, widths by the fields' display length, memo cells shown on
// one line with an ellipsis button to read or edit them), the saved "Font" setting, the font
// dialog, the filters of its pop-up menu, printing and the text and spreadsheet exports.

#include "core/data/module/RutinasRejilla.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QFont;
class QObject;
class QWidget;
class TDataSet;
class TMenuItem;
class TButton;
class TResultadoSQL;
class TSpeedButton;
class TXOQDBGrid;

// A tool-bar button, left-aligned after the others, with its hint; a toggle when Conmutador.
TButton* BotonBarra(QWidget* Barra, const char* Nombre, const QString& Texto, const QString& Ayuda);
TSpeedButton* ConmutadorBarra(QWidget* Barra, const char* Nombre, const QString& Texto, const QString& Ayuda);

TXOQDBGrid* CrearRejillaResultado(QWidget* Padre, TResultadoSQL* Datos);
// After every run: the saved font (Instrucciones' "Font"), then the columns.
void ConfigurarRejillaResultado(TXOQDBGrid* Rejilla, const QStringList& Instrucciones);
// The "Font" setting: name, style, colour and size separated by commas. False when it cannot
// be read (the grid keeps its font then).
bool AplicarFuenteGuardada(TXOQDBGrid* Rejilla, const QString& Valor);
QString TextoFuenteGuardada(const QFont& Fuente, int Color);
// The font dialog on the grid's font: true when the user chose one (the grid then has it).
bool ElegirFuenteRejilla(TXOQDBGrid* Rejilla);
// The memo of the current cell: read in a viewer, or edited and stored in the row.
void VerCampoMemo(TXOQDBGrid* Rejilla, bool Editable);

// The filter entries of the grid's pop-up menu ("Igual a", "Desde", "Hasta", a separator,
// "&Cancelar Filtros"), followed by the window's own entries.
QVector<TMenuItem*> CrearMenuResultado(QObject* Ventana, TXOQDBGrid* Rejilla,
                                       const QVector<TEntradaMenuRejilla>& Otras = {});

// Print of the rows on the programmable listing: title, word wrap, totals of every numeric
// column, the grid's font; the user is asked "¿Desea realizar una visualización previa?".
void ImprimirResultado(TDataSet* Datos, const QString& Titulo, bool Apaisado, const QFont& Fuente);
// The program's exports, the grid left still while they read the rows ("SQL.TXT" and "SQL"
// proposed in the file dialog; options as ExportarRegistros / ExportarRegistrosAExcel take).
void ExportarResultadoTexto(TDataSet* Datos, const QString& Fichero = QStringLiteral("SQL.TXT"),
                            const QString& Opciones = {});
void ExportarResultadoExcel(TXOQDBGrid* Rejilla, TDataSet* Datos, const QString& Fichero = QStringLiteral("SQL"),
                            const QString& Opciones = {});
// Rows of a text file ("SQL.TXT" proposed) added to the result as new rows, the file checked
// whole first; the file chosen ("" when cancelled). Writing them is the window's.
QString ImportarResultadoTexto(TDataSet* Datos);

// The result's tool-bar buttons of both windows, left to right: text export, spreadsheet export,
// print and landscape print, wired to the rows and the grid; the title of a print asked for
// when it is printed. They follow the outcome of the last run (Habilitar).
struct TBotonesResultado {
    TButton* Exportar = nullptr;
    TButton* Excel = nullptr;
    TButton* Imprimir = nullptr;
    TButton* Apaisado = nullptr;
    void Habilitar(bool Activos) const;
};
TBotonesResultado CrearBotonesResultado(QWidget* Barra, const char* NombreExcel, TXOQDBGrid* Rejilla,
                                        TDataSet* Datos, std::function<QString()> Titulo);
