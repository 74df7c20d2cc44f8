#pragma once
// What the report designer does to a definition, without its window: adding elements to a
// list (a repeat skipped), removing a table or a column with every element that refers to it,
// titles and sort directions, the candidates of the pickers, the statement as coloured HTML,
// the column-width grid of the layout page (percent of the page on a millimetre scale, the
// rebuild after every change of the columns, the automatic fit) and the settings copy.

#include "tools/query/DefinicionInforme.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace InformePersonalizado
{
// ---- Lists ----
// The new elements not yet in the list (whole texts), appended in their order; how many.
int AgregarSinRepetir(QStringList& Lista, const QStringList& Nuevos);
// Every element referring to the table (columns, sort, groups and sums by their table part;
// restrictions and joins by their table part or a " TABLE." inside), then the table itself.
void EliminarTabla(TDefinicion& Definicion, int Indice);
// The column and the sort, group and sum elements with the same text before the first blank.
void EliminarColumna(TDefinicion& Definicion, int Indice);
// The element removed; the index to select afterwards (-1 for an empty list).
int EliminarElemento(QStringList& Lista, int Indice);
// Swaps with the neighbour above (Paso -1) or below (+1); the new index (unchanged at an end).
int MoverElemento(QStringList& Lista, int Indice, int Paso);
// A sort element's direction toggled: its first " DESC" removed, else " DESC" appended.
QString CambiarDireccion(const QString& Elemento);

// The element's text before the first " AS ".
QString BaseColumna(const QString& Elemento);
// A column printed in the group header: itself or "_Expresion AS " + its title among the groups.
bool EsColumnaGrupo(const QString& Columna, const QStringList& Grupos);
// The name the title prompt names: the field after the first "." ("Expresion" for an untitled
// expression).
QString NombreCampoColumna(const QString& Elemento);
// The title the prompt offers: the written one without quotes, else the abbreviated name.
QString TituloActualColumna(const QString& Elemento);
// The title shown for a column on the layout page.
QString GetTituloColumna(const QString& Elemento);
// The column with a new title: an expression always titled; a field untitled when the title
// is empty, the field's name or its abbreviation. The sort, group and sum elements of the old
// column follow it (a sort keeping " DESC"). The new element.
QString CambiarTituloColumna(TDefinicion& Definicion, int Indice, const QString& NuevoTitulo);

// The candidates of the sort and group pickers, in column order: "_Expresion AS " + title for
// a column holding "(", else the column. Groups only of text, integer and date fields, sums
// only of decimal ones and titled expressions. TipoCampo gives a field reference's type as the
// table definitions write it ("ftFloat"), empty when unknown.
using TTipoCampo = std::function<QString(const QString& Referencia)>;
// The type of such a name; none for an unknown one.
std::optional<TFieldType> TipoCampoDeNombre(const QString& Nombre);
QStringList CandidatosOrdenacion(const QStringList& Columnas);
QStringList CandidatosGrupos(const QStringList& Columnas, const TTipoCampo& TipoCampo);
QStringList CandidatosSumatorios(const QStringList& Columnas, const TTipoCampo& TipoCampo);

// The statement as the designer's page: escaped first, then the clause words in bold, the
// titles in blue and the variables in red. Colours as "#RRGGBB".
QString FormatearSentenciaHTML(const QString& Sentencia, const QString& ColorFondo, const QString& ColorTexto);

// ---- Layout page ----
// The page's width in millimetres.
int AnchoPagina(bool Apaisada);
struct TColumnaFormato {
    QString Titulo;
    QString Elemento;
    int Ancho = 0;         // pixels; -1 not printed as a column (a group)
    bool Formato = false;  // widths set for the report
    bool operator==(const TColumnaFormato&) const = default;
};
// The grid of a loaded report: one entry per column; with as many widths as columns each read
// from percent of the page (halves rounded to even), otherwise every column as wide as its
// title (AnchoTitulo gives a title's text width) plus 8 and no widths set.
QList<TColumnaFormato> CargarFormatoColumnas(const QStringList& Columnas, const QString& FormatoColumnas,
                                             const QString& Opciones, int PixelesPorMilimetro,
                                             const std::function<int(const QString&)>& AnchoTitulo);
// The grid after a change of the lists: a new column as wide as its title plus 8, a group -1,
// a former group back to its title's width, the others keep theirs; widths then set.
QList<TColumnaFormato> ReconstruirFormatoColumnas(const QList<TColumnaFormato>& Anterior, const QStringList& Columnas,
                                                  const QStringList& Grupos,
                                                  const std::function<int(const QString&)>& AnchoTitulo);
// "FormatoColumnas" of the grid: empty while no widths are set.
QString GetFormatoColumnas(const QList<TColumnaFormato>& Formato, bool Apaisada, int PixelesPorMilimetro);
// "Autoajuste": the visible columns fill Milimetros exactly (the last takes the rounding).
// Nothing changes for a width that is not positive or columns too narrow to scale.
bool AjustarColumnas(QList<TColumnaFormato>& Formato, double Milimetros, int PixelesPorMilimetro);

// ---- Distribution ----
// The definition text with Clave set to Valor: its line replaced, dropped for an empty value,
// appended when missing.
QString CambiarClave(const QString& Instrucciones, const QString& Clave, const QString& Valor);
} // namespace InformePersonalizado
