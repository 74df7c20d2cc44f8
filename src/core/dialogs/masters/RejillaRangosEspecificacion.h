#pragma once
// The range lines of a specification, on a page of its window: the range table bound to the
// specification being shown (both keyed by the same fields, the ranges also by "Linea"), its
// grid, a new line numbered after the pair's last one and open to every date and quantity until
// the user narrows it, and the line being entered written when the grid is left.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QWidget;
class TXOQDataSource;
class TXOQDBGrid;
class TXOQTable;

struct TRejillaRangosEspecificacion
{
    TXOQTable* Tabla = nullptr;
    TXOQDataSource* Fuente = nullptr;
    TXOQDBGrid* Rejilla = nullptr;
};

struct TDefinicionRangosEspecificacion
{
    QString TablaRangos;
    // The specification's key fields, as the specification and the range table name them.
    QStringList Claves;
    TXOQTable* Especificacion = nullptr;
    TXOQDataSource* FuenteEspecificacion = nullptr;
    // A last column for the line's remarks.
    bool ConObservaciones = false;
    // The grid's columns (field, title); empty: the sales ones (price, discounts, commission).
    QList<std::pair<QString, QString>> Columnas;
};

// Builds the table (named EspecificacionRango), its source and the grid (DBGrid1) on Pagina.
TRejillaRangosEspecificacion CrearRejillaRangosEspecificacion(QWidget* Ventana, QWidget* Pagina,
                                                              const TDefinicionRangosEspecificacion& Definicion);
// Writes the line being entered; false (the line dropped) after a message.
bool GrabarRangoEspecificacion(TXOQTable* Rangos);
