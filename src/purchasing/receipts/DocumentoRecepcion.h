#pragma once
// The rows of goods receipts printed as documents: one header row per receipt of the ranges
// (supplier, delivery address, payment, currency and carrier data, copies and, valued, the
// receipt's totals) and one row per receipt line with its composed description, the supplier's
// code for the article and its net price.

#include "purchasing/orders/DocumentoCompra.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TSqlConnection;
struct TSqlResult;


struct TRangoDocumentoEntrada
{
    int DesdeRegistro = 0, HastaRegistro = 999999999, DesdeProveedor = 0, HastaProveedor = 999999999;
    QDateTime DesdeFecha{QDate(1900, 1, 1), QTime(0, 0)}, HastaFecha{QDate(2999, 12, 31), QTime(23, 59, 59)};
};

class TDocumentoRecepcion
{
public:
    explicit TDocumentoRecepcion(TSqlConnection& Empresa) : m_empresa(Empresa) {}

    static const QString kTipoDocumento;
    static const QString kPorProveedor;

    // "Por Proveedor" (the supplier's own copies) or a number.
    QString Copias = kPorProveedor;
    // Amounts, percentages and prices printed; emptied otherwise.
    bool Valorado = true;
    // Asked before each receipt; true stops the walk (rows so far are kept).
    std::function<bool()> Cancelado;

    // The engine's tables the rows are printed from.
    static const TTablasDocumentoCompra& Tablas();

    // Whether any receipt lies in the ranges.
    bool HayDatos(const TRangoDocumentoEntrada& Rango);
    void Filas(const TRangoDocumentoEntrada& Rango, QList<QVariantMap>& Cabeceras, QList<QVariantMap>& Lineas);

    // A line's printed description by the composition (entries "Descripcion",
    // "DescripcionAmpliada" and "GamaControl" joined by "+"; empty: the first two).
    static QString Descripcion(const QString& Composicion, const QString& Descripcion, const QString& Ampliada,
                               const QString& Gama);
    // The control range a line's description shows: an "OF:" line's operation's, any other
    // line's article's (GamaArticulo, already read with the line); empty when not found.
    // A line's amount per unit; 0 when the quantity gives no finite price.
    static double PrecioNeto(double Importe, double Cantidad);
    static QString GamaControl(TSqlConnection& Empresa, const QString& CodigoArticulo, const QString& GamaArticulo);

private:
    QVariantMap Cabecera(const QVariantMap& Entrada);
    void LineasEntrada(const QVariantMap& Entrada, const QString& Composicion, QList<QVariantMap>& Lineas);

    TSqlConnection& m_empresa;
};
