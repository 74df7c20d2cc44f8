#pragma once
// A custom report as it is stored: a FILTRO row of kind "GeneradorInformes" whose Instrucciones
// hold the definition (the lists of tables, columns, restrictions, sort, joins, groups and sums,
// the column widths, the layout and who sees it) and whose Filtro holds the statement generated
// from it. Here the definition text both ways, the elements of its lists, the statement
// generation, the variables and titles of a statement, the sort-against-groups check and the
// exchange file that moves one report between installations. No window, no database.

#include "platform/db/dataset/Field.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace InformePersonalizado
{
// The text before the first Separador (all of it without one), and after it (empty without one).
QString AntesDe(const QString& Texto, const QString& Separador);
QString DespuesDe(const QString& Texto, const QString& Separador);

// The kind of the FILTRO rows of custom reports.
QString Tipo();

// The layout of the listing ("Opciones"): record cards (fields per card row, memo lines) or
// columns, landscape, a page per group.
struct TOpciones {
    bool Columnar = false;
    bool Ficha = false;
    int ColumnasFicha = 1;
    int LineasMemoFicha = 3;
    bool Apaisada = false;
    bool SepararPorPaginas = false;
    bool operator==(const TOpciones&) const = default;
};
// "FormatoFicha(c,l)," for cards, else "FormatoColumnar,", then "OrientacionApaisada," and
// "SepararPorPaginas," when set.
QString GetOpciones(const TOpciones& Opciones);
// Each word by its presence anywhere; the card's numbers from the first parentheses (1 and 3
// when they are not numbers).
TOpciones LeerOpciones(const QString& Texto);

// "FormatoColumnas": one entry per column, each followed by "|": -1 for a column not printed
// as one, else its width in per cent of the page, in the program's number format.
QString GetFormatoColumnas(const QList<double>& Anchos);
QList<double> LeerFormatoColumnas(const QString& Texto);

struct TDefinicion {
    QStringList Tablas, Columnas, Restricciones, Ordenacion, Vinculos, Grupos, Sumatorios;
    QString FormatoColumnas;
    QString Opciones;
    QString UsuariosAutorizados;      // user codes, each followed by ","; empty: every user
    QString AplicacionesContenedoras; // host applications, each followed by ","
    bool operator==(const TDefinicion&) const = default;
};
// The definition text: the eleven keys in their order, CR LF between lines, none after the
// last. Every list element followed by ","; in columns and restrictions a "," inside an element
// written "[coma]".
QString GetInstrucciones(const TDefinicion& Definicion);
// Keys looked up by name, a missing one read empty. The lists split at every ","; "[coma]"
// turned back into "," in columns and restrictions only (an element of another list holding a
// comma comes back as two).
TDefinicion LeerInstrucciones(const QString& Instrucciones);

// ---- Elements of the lists ----
// A title as an SQL string literal (inner quotes doubled).
QString Titulo(const QString& Texto);
// "CLIENTE.Nombre AS 'Cliente'"; an untitled field reference with an empty title.
QString ColumnaCampo(const QString& Campo, const QString& TituloColumna = {});
// "(expression) AS 'title'": an expression column is always titled.
QString ColumnaExpresion(const QString& Expresion, const QString& TituloColumna);
// The description of the analysis group of a category attached to each row of a table; its
// title is the category. The key fields of the table in key order.
QString ColumnaGrupoAnalisis(const QString& Tabla, const QStringList& CamposClave, const QString& Categoria);
// "ALBARAN.CodigoCliente = CLIENTE.Codigo", " (No Restrictivo)" appended for an outer join;
// the other side may be a constant (a quoted literal).
QString Vinculo(const QString& Campo, const QString& Otro, bool Exterior);

// How a restriction's operand is given.
enum class TOperando { Constante, ListaConstantes, Variable, ListaVariable, Campo };
// The written relation of a relation's name ("Igual a" "=", ... "No incluido en" "NOT IN");
// empty for an unknown name.
QString Relacion(const QString& Nombre);
// "FIELD RELATION OPERAND". A constant (and each value of a constant list) is written as a
// literal with its inner quotes doubled; a variable's name loses its blanks and takes the
// prefix of the field's type (":#" numbers, ":&" dates, ":$" others; the bare name when the
// type is unknown); a list variable is "( :*Name )".
QString Restriccion(const QString& Campo, const QString& NombreRelacion, TOperando Operando,
                    const QString& Valor, std::optional<TFieldType> TipoCampo = std::nullopt);

// The statement of a report, a pure function of these five lists (groups and sums are the
// listing's): SELECT, FROM with its joins (merged by table and kind) or the tables' cross join,
// WHERE, ORDER BY, each clause ended by CR LF; empty without columns and tables.
QString GenerarSentenciaSQL(const QStringList& Tablas, const QStringList& Columnas, const QStringList& Restricciones,
                            const QStringList& Ordenacion, const QStringList& Vinculos);
QString GenerarSentenciaSQL(const TDefinicion& Definicion);

// The variables of a statement, each distinct token once (with its default, when written),
// grouped by kind in the order ":#", ":&", ":$", ":*".
QStringList GetVariablesSentencia(const QString& Sentencia);
// The column titles of a statement, each as a quoted literal.
QStringList GetTitulosSentencia(const QString& Sentencia);

// The listing groups by the first sort keys: true when they are the groups' fields in order.
bool OrdenCoincideConGrupos(const QStringList& Ordenacion, const QStringList& Grupos);
// The groups put first in the sort, each later duplicate of an element (same text before
// " AS ") dropped once.
QStringList CorregirOrdenacion(const QStringList& Ordenacion, const QStringList& Grupos);
QString PreguntaCorregirOrdenacion();

// ---- What the listing takes from the definition ----
// The names the listing knows a column by: its title without quotes, or the field's name.
QString NombreColumnaListado(const QString& Elemento);
// The sums' names joined by ",".
QString ColumnasConTotales(const QStringList& Sumatorios);
// The groups' names joined by "+".
QString GroupExpression(const QStringList& Grupos);

// ---- Exchange file ("INFORME.TXT") ----
struct TIntercambio {
    QString Descripcion, Filtro, Instrucciones;
};
// Windows-1252, lines NombreTabla, Descripcion, Filtro, Instrucciones as Name=Value ended by
// CR LF, every CR LF inside a value written "·"; an empty value has no line.
QByteArray EscribirIntercambio(const TIntercambio& Informe);
// Descripcion, Filtro and Instrucciones by name, every "·" turned into CR LF; the kind written
// in the file is not read.
TIntercambio LeerIntercambio(const QByteArray& Contenido);
QString NombreArchivoIntercambio();

// ---- The test run's page ----
// The HTML page that tells why a statement failed (the error escaped, its line breaks kept).
QString PaginaErrorValidacion(const QString& Error);
QString TituloErrorValidacion();
QString OpcionesErrorValidacion();
} // namespace InformePersonalizado
