#pragma once
// The rows of the container statistics, without windows: for the delivery notes of a selection,
// how many packing lines of each container code hold each article, note by note, read with one
// bound statement (the notes' lines, customers and containers joined in) and counted in C++,
// with the customer's own code of each article (its customer-article reference).

#include "sales/reports/SeleccionesListadosVentas.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class TMDAlmacen;
class TSqlConnection;

// One container code used for one article in one delivery note; CantidadEnvases counts its
// packing lines.
struct TFilaEstadisticaEnvases {
    qint64 CodigoCliente = 0, NumeroAlbaran = 0;
    QString CodigoArticulo, CodigoEnvase;
    QDateTime Fecha;
    QString Descripcion, Nombre, CodigoAlternativo, DescripcionEnvase;
    double CantidadEnvases = 0;
};

// The rows in customer, note, article and container order. A packing line whose delivery-note
// line is gone is left out; a missing customer, customer reference or container leaves its column
// empty. Without Almacen no customer code is looked up. False with Error when the notes could
// not be read.
bool FilasEstadisticaEnvases(TSqlConnection& Conexion, TMDAlmacen* Almacen,
                             const TSeleccionEstadisticaEnvases& S,
                             QVector<TFilaEstadisticaEnvases>& Filas, QString& Error);
