#pragma once
// What the two halves of the Facturae writer share: the invoice being written and the reading
// of its columns.

#include "edi/exchange/GeneradorFacturae.h"
#include "sales/engine/FacturacionComun.h"

#include <QDate>
#include <QVariant>

struct TGeneradorFacturae::TContexto {
    int Numero = 0;
    TMDFacturacion::TDatosFacturae Datos;
    QString Version;
    QVariantMap F;       // the invoice with its currency, payment terms, customer and country
    QVariantMap Propios; // the company's general parameters
    bool Ampliadas = false;
    int Decimales = 2; // of the invoice's currency
};

inline QString TxtF(const QVariantMap& Fila, const char* Nombre)
{
    return Campo(Fila, Nombre).toString();
}

inline double NumF(const QVariantMap& Fila, const char* Nombre)
{
    return Campo(Fila, Nombre).toDouble();
}

// Column1 + Column2 + Column3 of the three VAT bands.
inline double SumaF(const QVariantMap& F, const char* Columna)
{
    const QString c = QString::fromLatin1(Columna);
    return Campo(F, c + QLatin1Char('1')).toDouble() + Campo(F, c + QLatin1Char('2')).toDouble() +
           Campo(F, c + QLatin1Char('3')).toDouble();
}

// The payment-means code: the first two characters of the payment terms' Facturae code.
inline QString MedioPagoFacturae(const QVariantMap& F)
{
    return TxtF(F, "CodigoPagoFacturae").left(2);
}

inline QString MonedaFacturae(const QVariantMap& F)
{
    return TxtF(F, "DescripcionMoneda").toUpper();
}

inline QString FechaFacturae(const QDate& Fecha)
{
    return Fecha.toString(QStringLiteral("yyyy-MM-dd"));
}

inline QString FechaFacturae(const QVariant& Fecha)
{
    return FechaFacturae(Fecha.toDate());
}
