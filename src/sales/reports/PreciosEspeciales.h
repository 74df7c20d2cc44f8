#pragma once
// The rows of the special prices listing, without windows: the customer-article specifications
// that set a price or a discount and their ranges in force on a day within a quantity range, read
// with one bound statement (customers, articles, price lists and analysis groups joined in). A
// price left at 0 takes the customer's price-list price; every price may be raised by a
// percentage and rounded.

#include "sales/reports/SeleccionesListadosVentas.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

class TModuloDatos;
class TSqlConnection;

// A specification (Linea 0, no dates or quantities) or one of its ranges (its own Linea).
struct TFilaPrecioEspecial {
    qint64 CodigoCliente = 0;
    QString CodigoArticulo;
    int Linea = 0;
    QString Descripcion, Nombre, CodigoAlternativo;
    double Precio = 0, Dto1 = 0, Dto2 = 0, Dto3 = 0;
    // Invalid when the bound is open (or the row is a specification).
    QDateTime DesdeFecha, HastaFecha;
    double DesdeCantidad = 0, HastaCantidad = 0;
};

// A price raised by the selection's percentage and rounded to its decimals (none below 0);
// with no percentage the price is kept unrounded.
double PrecioIncrementado(double Precio, const TSeleccionPreciosEspeciales& S);

// The rows in customer, article and line order. Modulo builds the analysis-group conditions
// (none without it); Cancelado is asked before each row (true stops and answers false, with no
// Error), then Progreso is told the row being taken ("Cliente: 1 Articulo: A"). False with Error
// when the rows could not be read.
bool FilasPreciosEspeciales(TSqlConnection& Conexion, TModuloDatos* Modulo,
                            const TSeleccionPreciosEspeciales& S,
                            QVector<TFilaPrecioEspecial>& Filas, QString& Error,
                            const std::function<bool()>& Cancelado = {},
                            const std::function<void(const QString&)>& Progreso = {});
