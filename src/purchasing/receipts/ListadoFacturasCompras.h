#pragma once
// The rows of supplier invoices printed as documents: per invoice one header row (the
// supplier's data as the invoice keeps them, payment, currency, bank, the carrier and packing
// of the receipt of its last line, discounts, the VAT and surcharge breakdown with their rates
// as texts, withholding, totals and up to six due dates) and under it the receipt lines
// invoiced on it, with a memo row before each receipt and before each change of order.

#include "purchasing/orders/DocumentoCompra.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TSqlConnection;

struct TRangoFacturasCompras
{
    int DesdeProveedor = 0, HastaProveedor = 999999999;
    // Empty: no bound.
    QString DesdeFactura;
    QString HastaFactura;
    QDateTime DesdeFecha{QDate(1900, 1, 1), QTime(0, 0)}, HastaFecha{QDate(2999, 12, 31), QTime(23, 59, 59)};
};

class TListadoFacturasCompras
{
public:
    explicit TListadoFacturasCompras(TSqlConnection& Empresa) : m_empresa(Empresa) {}

    static const QString kTipoDocumento;
    // The engine's tables the rows are printed from.
    static const TTablasDocumentoCompra& Tablas();

    // Asked before each invoice; true stops the walk (rows so far are kept).
    std::function<bool()> Cancelado;

    // Whether any invoice lies in the ranges.
    bool HayDatos(const TRangoFacturasCompras& Rango);
    void Filas(const TRangoFacturasCompras& Rango, QList<QVariantMap>& Cabeceras, QList<QVariantMap>& Lineas);

    // The due-date columns FechaVto1..6 and ImporteVto1..6 of the invoice's due dates in order;
    // with more than six, the sixth pair counts the rest and holds the total less the first five.
    static void Vencimientos(const QList<std::pair<QDateTime, double>>& Vencimientos, double TotalFactura,
                             QVariantMap& Cabecera);
    // A rate printed as its number followed by "%", empty for 0.
    static QString Porcentaje(double Valor);

private:
    // Writes the invoice's line rows; the receipt of its last line (null when none).
    QVariantMap LineasFactura(const QVariantMap& Factura, const QString& Composicion, QList<QVariantMap>& Lineas);
    QVariantMap Cabecera(const QVariantMap& Factura, const QVariantMap& UltimaEntrada);

    TSqlConnection& m_empresa;
};
