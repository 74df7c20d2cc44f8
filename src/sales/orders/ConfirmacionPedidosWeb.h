#pragma once
// The rows of the web basket confirmation: one header row per selected basket and one row per
// line, as the print engine's two tables take them. The baskets come with every name they print
// by joins in one statement and their lines with their articles in another, both in number order
// (baskets by number, lines by their own line number, so that the printed numbering never
// follows the engine's whim); the totals are the one basket totals rule over the lines read, and
// the customer's conditions and codes are read once per basket for all its articles.

#include "platform/db/SqlListas.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TMDAlmacen;
class TSqlConnection;

struct TSeleccionConfirmacionWeb
{
    qint64 DesdeRegistro = 0, HastaRegistro = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    QDate DesdeFecha, HastaFecha;
    // Prices, discounts, conditions and totals filled; otherwise left empty and not computed.
    bool Valorada = true;
};

struct TFilasConfirmacionWeb
{
    QList<QVariantMap> Cabeceras;
    QList<QVariantMap> Lineas;
};

class TConfirmacionPedidosWeb
{
public:
    TConfirmacionPedidosWeb(TSqlConnection& Empresa, TMDAlmacen& Almacen);

    static QString DeclaracionCabecera();
    static QString DeclaracionLineas();
    static QList<TColumnaLista> ColumnasCabecera();
    static QList<TColumnaLista> ColumnasLineas();

    // The rows of the baskets selected. Cancelado is asked before each basket: true stops the
    // run (no rows, false without Error). False with Error when something cannot be read.
    bool Leer(const TSeleccionConfirmacionWeb& Seleccion, TFilasConfirmacionWeb& Filas, QString& Error,
              const std::function<bool()>& Cancelado = {});
    // Writes the rows into the engine's tables. False with Error.
    static bool Grabar(TSqlConnection& General, const QString& TablaCabecera, const QString& TablaLineas,
                       const TFilasConfirmacionWeb& Filas, QString& Error);

private:
    TSqlConnection& m_empresa;
    TMDAlmacen& m_almacen;
};
