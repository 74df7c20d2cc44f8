#pragma once
// Grid column routines of the central data module (they follow the active user's hidden fields
// and the general parameters' number formats). Defined in core/data/module/ventanas, with the
// module's other members that work on windows.

#include <QKeySequence>
#include <QString>
#include <QVector>
#include <functional>

class QWidget;
class TDataSource;
class TDBGrid;
class TMenuItem;
class TXOQDBGrid;

// The column is the first whose field name equals Campo exactly; nothing happens without one.
void MostrarColumnaGrid(const QString& Campo, TDBGrid* Grid);
void OcultarColumnaGrid(const QString& Campo, TDBGrid* Grid);
void AsignarTituloColumnaGrid(const QString& Campo, const QString& Titulo, TDBGrid* Grid);
// Modo "ReadOnly", "NotReadOnly" or "Edit"; any other word does nothing.
void AsignarModoColumnaGrid(const QString& Campo, TDBGrid* Grid, const QString& Modo);
// Widens the last visible column so that the columns fill the grid ("AjustarScrollBar":
// leave room for a vertical scroll bar).
void AjustarAnchoColumnasGrid(TDBGrid* Grid, const QString& Opciones = {});
// The value with the standard number format (0) or number format 1..5 of the general
// parameters; infinite and not-a-number values count as 0.
QString FormatoNumerico(int Plantilla, double Valor);

// A designed column of a query window's grid; an empty title shows the field name, width 0
// keeps the grid's own.
struct TColumnaRejilla {
    QString Campo;
    QString Titulo;
    int Ancho = 0;
};
// The read-only grid "DBGrid1" of a query window over its data source: the designed columns,
// then the user's saved layout of the window (its name, NombreVentana) in their place. The
// window saves the layout on closing (GuardarConfiguracionGrid) and deletes it on
// "Restaurar Configuración Original Rejilla" (EliminarConfiguracionGrid).
TXOQDBGrid* CrearRejillaConsulta(QWidget* Padre, const QString& NombreVentana, TDataSource* Fuente,
                                 const QVector<TColumnaRejilla>& Columnas);

// An entry of a grid's pop-up menu: its name, caption, key and what it does (given the entry).
struct TEntradaMenuRejilla {
    const char* Nombre;
    const char* Texto;
    QKeySequence Tecla;
    std::function<void(TMenuItem* Entrada)> Accion;
};
// The filter entries of a query grid's pop-up menu: "&Filtrar Registros...", the three filters
// by value, the cancel entry (its caption given) and "Restaurar Configuración Original
// Rejilla", each calling the window's operation of that name (FiltrarRegistros1Click,
// FiltrarRegistrosporValorClick with the entry, CancelarFiltros1Click,
// RestaurarConfiguracionRejilla1Click).
QVector<TEntradaMenuRejilla> EntradasFiltroRejilla(QObject* Ventana, const char* TextoCancelar);
// How a window's filter entries differ from the usual ones: the cancel caption, Ctrl+I, Ctrl+D
// and Ctrl+H on the three filters by value, and the restore entry's caption and name (the
// window's operation is that name followed by "Click").
struct TOpcionesFiltroRejilla {
    const char* TextoCancelar = "Cancelar Filtros";
    bool TeclasPorValor = false;
    const char* TextoRestaurar = "Restaurar Configuración Original Rejilla";
    const char* NombreRestaurar = "RestaurarConfiguracionRejilla1";
};
QVector<TEntradaMenuRejilla> EntradasFiltroRejilla(QObject* Ventana, const TOpcionesFiltroRejilla& Opciones);
// The grid's pop-up menu with these entries, in this order; answers the entries in that order.
QVector<TMenuItem*> CrearMenuRejilla(QObject* Ventana, TDBGrid* Grid, const QVector<TEntradaMenuRejilla>& Entradas);
