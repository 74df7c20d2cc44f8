#pragma once
// What the explosion and implosion trees share: the articles' label data read for a whole tree
// in a few statements, the label's quantity and unit columns, the quantity text, the tree
// view in a fixed-pitch font, and the header's look-up combos over list queries.
#include "platform/ui/ControlesDatos.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QLineEdit;
class QTreeView;
class QWidget;
class TADOQuery;
class TArbolEstructura;
class TDataSource;
class TSqlConnection;

// A look-up combo box whose key and shown field are one column of a list query. It tells when
// its list closes, after the choice made in it has been taken (Qt closes the list first and
// then reports the choice; the window wants the choice first).
class TComboArbol : public TDBLookupComboBox
{
public:
    TComboArbol(QWidget* Padre, const QString& Nombre, TDataSource* Lista, const QString& Campo);
    // The key as text; empty when none is set.
    QString Clave() const;
    std::function<void()> AlCerrar;
    void hidePopup() override;
};

// The query Nombre of a window over the production connection, and its data source ("DS" and
// the name); not opened.
TDataSource* CrearLista(QObject* Ventana, const QString& Nombre, const QString& Sql);
// The list's query read again with these parameter values (by position); a failure leaves it
// closed (an empty list).
void AbrirLista(TDataSource* Lista, const QVariantList& Valores = {});
// The article list (Codigo, Descripcion) moved to the combo's key and its description shown;
// a key the list does not hold empties the description and answers false.
bool SeguirListaArticulos(TComboArbol* Combo, QLineEdit* Descripcion);
// The article list's current Codigo, empty when the list is empty.
QString ArticuloActualLista(TComboArbol* Combo);

struct TDatosEtiqueta
{
    QString Descripcion, Version, UnidadMedida;
};

// By code, only the articles that exist.
QHash<QString, TDatosEtiqueta> DatosEtiquetas(TSqlConnection& Conexion, const QStringList& Codigos);
// "     ", the quantity padded on the left to three characters, the unit padded on the right
// to three.
QString ColumnasCantidad(const QString& Cantidad, const QString& Unidad);
// A quantity with the decimal comma and up to 15 significant digits.
QString TextoCantidad(double Cantidad);
// The tree view of both windows, fully expanded after each build.
QTreeView* CrearVistaArbol(QWidget* Padre);
// The tree as the listing prints it (a level of ten blanks per step).
void ImprimirArbol(const TArbolEstructura& Arbol, const QString& Titulo);
// "Letra Pequeña": the standard size less 2, or the standard size.
void LetraArbol(QTreeView* Vista, bool Pequena);
