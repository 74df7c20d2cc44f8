#pragma once
// The movements of one article between two dates with the running balances the stock module
// keeps, the account and warehouse names, the traceability text, the sale price of sales taken
// from the delivery-note line, and the article's situation after the last movement listed.

#include "platform/base/Reloj.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVector>

class TMDAlmacen;

struct TMovimientoSeguimiento
{
    int Numero = 0;
    QString CodigoArticulo;
    QDate Fecha;
    QTime Hora;
    QString TipoMovimiento;
    int CodigoCuenta = 0;
    QString CodigoAlmacen;
    double Cantidad = 0, Precio = 0, Importe = 0;
    int NumeroDocumento = 0, LineaDocumento = 0;
    QString NumeroLote;
    QDate FechaCaducidad;
    QString Version;
    double StockArticulo = 0, StockAlmacen = 0, StockLote = 0, StockVersion = 0, StockUbicacion = 0;
    double PrecioMedio = 0;
    QString Ubicacion;
    QString NombreCuenta, NombreAlmacen, Trazabilidad;
    double PrecioVenta = 0, ImporteVenta = 0;
    QDate FechaCaducidadCalc;
};

struct TTotalesSeguimiento
{
    double StockArticulo = 0, PrecioMedio = 0, Importe = 0;
    QDate Fecha;
};

class TSeguimientoArticulo
{
public:
    explicit TSeguimientoArticulo(TMDAlmacen& Almacen);

    // The default period: the whole current year.
    static QDate DesdeFechaDefecto() { return QDate(Reloj::Hoy().year(), 1, 1); }
    static QDate HastaFechaDefecto() { return QDate(Reloj::Hoy().year(), 12, 31); }

    // Reads the article's movements (by the article's own code, as the module resolved it).
    // EnMonedaBase: sales valued in the base currency, else in the delivery note's.
    bool Consultar(const QString& CodigoArticulo, const QDate& Desde, const QDate& Hasta, bool EnMonedaBase);

    QVector<TMovimientoSeguimiento> Movimientos;
    TTotalesSeguimiento Totales;

private:
    void PrecioVenta(TMovimientoSeguimiento& m, bool EnMonedaBase);
    QString NombreCuenta(const TMovimientoSeguimiento& m);

    TMDAlmacen& m_almacen;
};
