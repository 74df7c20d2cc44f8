#pragma once
// What the production enquiry windows (cost simulation, explosion tree, availability,
// operations in progress) share: the rows of one statement on the production module's
// connection, the read-only grid over an enquiry's rows, and a grid delegate that asks the
// window how each cell looks.
#include "platform/db/dataset/Field.h"
#include "platform/ui/grid/DBGrid.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;
class TDataSource;
class TDatosConsulta;
class TSqlConnection;
class TXOQDBGrid;

// The production module's connection; null when the module is not there.
TSqlConnection* ConexionProduccion();
// The rows of one statement: empty without the module or when it fails.
QVector<QVariantList> FilasProduccion(const QString& Sql, const QVariantList& Valores = {});
// The same where a failure must stop the caller (edits in a transaction): thrown as
// std::runtime_error with the server's message.
QVector<QVariantList> FilasProduccionOError(const QString& Sql, const QVariantList& Valores = {});

// The first article in code order, which a new window shows; empty when there is none.
QString PrimerArticulo();

// The check of an enquiry's article edit: the article of that code shown by its description
// and true; else the description emptied, the warning "¡El Artículo no existe!" and false.
bool ArticuloConsulta(const QString& Codigo, QLineEdit* Descripcion);

// The rows' dataset "Temporal" on these columns, its data source and the read-only grid
// "DBGrid1" of the window; Titulos: the columns shown (field, caption), none for the dataset's.
struct TRejillaConsulta
{
    TDatosConsulta* Temporal = nullptr;
    TDataSource* DataSource = nullptr;
    TXOQDBGrid* Rejilla = nullptr;
};
TRejillaConsulta CrearRejillaConsulta(QWidget* Ventana, const QVector<TFieldDef>& Columnas,
                                      const QList<QPair<QString, QString>>& Titulos = {});

// How a cell shows: its own text and weight (none: the grid's) and colour (invalid: the style's).
struct TAspectoCeldaRejilla
{
    std::optional<QString> Texto;
    QColor Color;
    std::optional<bool> Negrita;
};

// The grid paints each cell as Aspecto says (its delegate, owned by the grid).
void AsignarAspectoCeldas(TDBGrid* Rejilla, std::function<TAspectoCeldaRejilla(const QModelIndex&)> Aspecto);
