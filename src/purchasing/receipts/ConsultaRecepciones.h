#pragma once
// What the goods-receipt query reads, without windows: the receipt lines of a selection with
// their receipt, supplier and currency in one bound statement, completed in C++ (the order
// reference, the discount text, the amount in the base currency) and kept by their article,
// which for an "OF:" link is the component of the operation, read for all the rows by one
// statement.

#include "core/data/routines/CondicionesConsulta.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class TSqlConnection;

struct TSeleccionRecepciones {
    // A lower bound of 0 also admits lines without a supplier (or order).
    qint64 DesdeProveedor = 0, HastaProveedor = 999999999;
    QString DesdeArticulo, HastaArticulo;
    // Receipt dates (both given).
    QDateTime DesdeFecha, HastaFecha;
    qint64 DesdePedido = 0, HastaPedido = 999999999;
};
QString SqlConsultaRecepciones(const TSeleccionRecepciones& Seleccion, const QString& JoinGrupos,
                               const QString& WhereGrupos, QVariantList& Valores);
// Names and completes the rows: PedidoLinea ("order/line" when the line has an order),
// Descuento (the nonzero discounts, each followed by a blank), ImporteMonedaBase (Importe at
// the receipt's rate, as the data module converts amounts) and CodigoArticulo2; rows outside
// the article range are dropped. False, with Error, when the components cannot be read.
bool CompletarRecepciones(TSqlConnection& Conexion, const TSeleccionRecepciones& Seleccion,
                          QStringList& Campos, TFilasValores& Filas, QString& Error);
// "10 5 " for discounts 10, 0 and 5 (Spanish decimal comma).
QString TextoDescuentos(double Dto1, double Dto2, double Dto3);
