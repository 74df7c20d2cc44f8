#pragma once
// What the sales listing windows and reports build alike: their option panels, the default
// dates of a range, the output of a run and the read of a report's rows before it prints.

#include "core/dialogs/ListadoBandas.h"
#include "core/dialogs/PieListado.h"
#include "stock/TablasListado.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <utility>

class QFormLayout;
class QGroupBox;
class QRadioButton;
class QWidget;
class TButton;
class TCheckBox;
class TEdit;
class TfListadoSeleccion;

// A titled panel of options in a row of Campos; its buttons and boxes go side by side.
QGroupBox* PanelListadoVentas(QWidget* Ventana, QFormLayout* Campos, const QString& Titulo);
QRadioButton* BotonListadoVentas(QGroupBox* Panel, const char* Nombre, const QString& Texto,
                                 bool Marcado = false);
TCheckBox* CajaListadoVentas(QGroupBox* Panel, const char* Nombre, const QString& Texto,
                             bool Marcada);

// The panel "Valoración" with its two choices, "En Moneda Base" (chosen) and "En Moneda
// Original".
void ValoracionListadoVentas(QWidget* Ventana, QFormLayout* Campos, QRadioButton*& EnMonedaBase,
                             QRadioButton*& EnMonedaOriginal);
// The tips of "&Listar" and "&Salir".
void ConsejosListadoVentas(TfListadoSeleccion& Ventana);

// The button "Desde-Hasta Grupo de Análisis" (pbRangoGruposAnalisis) in a row of Campos; a
// click runs Pulsado.
TButton* BotonGruposAnalisisVentas(QWidget* Ventana, QFormLayout* Campos,
                                   const std::function<void()>& Pulsado);
// The analysis-group ranges of the categories chosen in the data module's dialog, starting from
// those chosen before (kept without a data module).
void ElegirGruposAnalisisVentas(const QString& Categorias, QString& Seleccionados);

// "dia/mes/" and this year: with two digits written as a number (2005 gives "5"), else four.
QString FechaInicialListadoVentas(int Dia, int Mes, bool DosCifras);

// The output a window's run asks for (preview, printer or the PDF forced on it).
TOpcionesListadoBandas SalidaListadoVentas(const TfListadoSeleccion& Ventana, bool Apaisado);

// A report's rows read under the progress window: false after the read's error, or after "No
// existen datos para listar" when there is none.
bool LeerFilasListadoVentas(const QString& Titulo,
                            const std::function<qsizetype(QString& Error)>& Leer);

// The same with Esc heard: Leer gets the question to ask before each row and answers false when
// it stopped (with no error) or failed (with one); Filas tells how many rows it read. A
// cancelled read says nothing more. False when nothing is to be printed.
bool LeerFilasCancelablesListadoVentas(
    const QString& Titulo,
    const std::function<bool(QString& Error, const std::function<bool()>& Cancelado)>& Leer,
    const std::function<qsizetype()>& Filas);

// A report's run from its window: the rows and pages of the last run cleared, the report made
// for the selection and the window's output, its rows gathered from Fuente and, unless that
// cleared printing, kept and printed (the pages of a PDF counted). TInforme has
// QuickReportBeforePrint(Fuente, bool& PrintReport), Filas() and Ejecutar().
template <class TInforme, class TSeleccion, class TFuente, class TFila>
void EjecutarInformeVentas(const TfListadoSeleccion& Ventana, const TSeleccion& Seleccion,
                           bool Apaisado, TFuente& Fuente, QVector<TFila>& FilasListadas,
                           int& PaginasPDF)
{
    FilasListadas.clear();
    PaginasPDF = 0;
    TInforme informe(Seleccion, SalidaListadoVentas(Ventana, Apaisado));
    bool imprimir = true;
    informe.QuickReportBeforePrint(Fuente, imprimir);
    if (!imprimir)
        return;
    FilasListadas = informe.Filas();
    PaginasPDF = informe.Ejecutar();
}

// The customer group of a listing's report ("BandaCabecera"): "Cliente:", the customer's code
// and name in bold, on a new page for each customer when asked; no totals below it.
TBandaInforme& GrupoClienteListadoVentas(TListadoBandas& Marco, bool SaltoPagina);

// Each box holds a date, checked in order up to the first fault (told by its title).
bool FechasValidasListadoVentas(std::initializer_list<std::pair<TEdit*, const char*>> Fechas);

// The kinds of a listing's range, each with its defaults and width: a number of up to nine
// digits (0 to 999999999), a code of four (0 to 9999), a date (1/1 to 31/12 of this year, the
// year in two digits).
enum class TTipoRangoVentas { Numero, Codigo, Fecha };

// A range of a listing window, described once for its rows, their check and their read: the
// boxes "Desde<Nombre>" and "Hasta<Nombre>", the first captioned Titulo and the second
// "Hasta"; the check names them "Desde <Mensaje>" and "Hasta <Mensaje>".
struct TRangoListadoVentas {
    TEdit** Desde;
    TEdit** Hasta;
    const char* Nombre;
    const char* Titulo;
    const char* Mensaje;
    TTipoRangoVentas Tipo;
};
using TRangosListadoVentas = QVector<TRangoListadoVentas>;

// The ranges' rows in Campos, in their order.
void CrearRangosListadoVentas(const TCamposRango& Rango, const TRangosListadoVentas& Rangos);
// The ranges typed, up to the first fault (told): the number ranges from the last to the first,
// then the dates in their order.
bool RangosValidosListadoVentas(const TRangosListadoVentas& Rangos);
// The delivery-note listings' first ranges: note, customer and note date.
TRangosListadoVentas RangosAlbaranesListadoVentas(TEdit*& DesdeAlbaran, TEdit*& HastaAlbaran,
                                                  TEdit*& DesdeCliente, TEdit*& HastaCliente,
                                                  TEdit*& DesdeFecha, TEdit*& HastaFecha);
// The whole number or the date a checked box holds.
qint64 EnteroListadoVentas(const TEdit* Caja);
QDate FechaListadoVentas(const TEdit* Caja);

// The listings' mask for amounts, weights and quantities (nothing for zero).
inline const QString kMascaraListadoVentas = QStringLiteral("#,###.##");

// A label run through the print engine: the run table of the window (declared from its columns,
// the first its key) on the general database, the rows written by bound lists and printed with
// the format chosen, previewed or not, to the window's forced output. Esc while the rows are
// taken prints nothing. Answers the rows printed (0 when nothing was).
int ImprimirTablaEtiquetasVentas(const TfListadoSeleccion& Ventana, const QString& Formato,
                                 const QString& Declaracion,
                                 const QVector<TColumnaTablaListado>& Columnas,
                                 const QVector<QVariantList>& Filas);
// Claves: how many leading columns make the key; Indice: the key's columns joined by ";" (the
// first column when none is given).
template <size_t N>
int ImprimirEtiquetasVentas(const TfListadoSeleccion& Ventana, const QString& Formato,
                            const TColumnaTablaListado (&Columnas)[N],
                            const QVector<QVariantList>& Filas, int Claves = 1,
                            const char* Indice = nullptr)
{
    return ImprimirTablaEtiquetasVentas(
        Ventana, Formato,
        DeclaracionTablaListado("Tabla Temporal", Columnas, Claves,
                                Indice ? Indice : Columnas[0].nombre),
        QVector<TColumnaTablaListado>(std::begin(Columnas), std::end(Columnas)), Filas);
}
