#pragma once
// The statement of a general search: the search text (kinds Directa "*v1;v2", Comprehensiva
// "w1,w2", Restrictiva "&w1,w2", Limitada "Buscar en Col>> w1,w2"), the per-column filters
// (">v", "<v", "a..b", "pat**tern", "v", each negated by a leading "¬"), the caller's
// restricting condition, the row limit and the key order, turned into one SELECT in the
// program's dialect. Nothing typed reaches the text: each word and filter value is a bound
// parameter (":B1", ":B2"... in the text), typed by its column (numbers as numbers, dates
// validated in the user's format "dd/mm/yyyy" and bound as dates). Words and column texts
// are compared folded (tv_fold: case and accents ignored); "%", "_", "[" and "\" typed by the
// user match themselves, "**" stands for any run of characters.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// The start of a Limitada search text, "Buscar en Col>> w1,w2".
inline const QString kBuscarEn = QStringLiteral("Buscar en ");

// One searchable column: name and field type name ("ftString", "ftInteger", "ftDateTime",
// "ftMemo"...), as the lines "Name,ftType,size" of the table's column list give them.
struct TCampoBusqueda {
    QString Nombre;
    QString Tipo;
    static QVector<TCampoBusqueda> DeLineas(const QStringList& Lineas);
};

struct TPeticionBusqueda {
    QString NombreTabla;
    QVector<TCampoBusqueda> Campos;  // searchable columns (hidden columns already removed)
    QStringList TodosLosCampos;      // every column of the object, in order (direct search)
    QString TextoABuscar;
    QStringList FiltroCampos;        // "Name=value" lines; empty values are no filter
    QString FiltroRestrictivo;       // the caller's condition, without WHERE
    QString CamposVisibles;          // SELECT list; "*" when empty
    QStringList CamposIndice;        // primary index fields (the order)
    QString NumeroMaximo = QStringLiteral("100"); // "Todos": no limit; not a number: 100
};

struct TSentenciaBusqueda {
    bool Valida = true;
    QStringList Mensajes;   // why it is not valid, as shown to the user
    QString Sql;            // with ":B1"... parameters
    QVariantList Parametros; // the values of B1, B2... in order
    // The folded text of all the searchable columns that the words are compared with, when the
    // search compares them with all of them: the expression a search index is made over.
    QString ExpresionPlegada;
};

// Validates the filters and builds the statement.
TSentenciaBusqueda ConstruirBusquedaGeneral(const TPeticionBusqueda& Peticion);

// The filters of a direct search: FiltroCamposInicial ("Name=" per column) with the values
// after "*", split at ";" and ",", written into the first columns in order.
QStringList AsignarValoresBusquedaDirecta(const QString& Texto,
                                          const QStringList& FiltroCamposInicial);

// The search words of a comprehensive, restrictive or limited text (after "&" or ">>"),
// trimmed, split at ",", empty ones dropped.
QStringList PalabrasBusqueda(const QString& Texto);

// A caller's restricting condition for a record search or a listing: true when it can stand
// as a condition of a statement (no ";" or comment outside literals, balanced parentheses).
bool CondicionBusquedaValida(const QString& Condicion);
// A caller's list of visible columns ("A,B,C"; empty or "*" for all): true when each names a
// column of the object.
bool CamposVisiblesValidos(const QString& CamposVisibles, const QStringList& Columnas);

// A LIKE pattern (escape character "\") that finds Palabra as typed anywhere in a text, with
// "**" as the only wildcard.
QString PatronContiene(const QString& Palabra);
