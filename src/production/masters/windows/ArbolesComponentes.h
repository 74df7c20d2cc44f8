#pragma once
// What the explosion and implosion trees share: the articles' label data read for a whole tree
// in a few statements, the label's quantity and unit columns, the quantity text, and the tree
// view in a fixed-pitch font.
#include <QHash>
#include <QString>
#include <QStringList>

class QTreeView;
class QWidget;
class TArbolEstructura;
class TSqlConnection;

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
