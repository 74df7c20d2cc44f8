#pragma once
// The fiscal invoice model: the neutral description of one invoice that every tax-authority
// record is written from. Plain values without behaviour; an absent part (std::nullopt) is a
// part the record writers leave out. Amounts and rates are exact amounts in the base currency
// (rates as stored: 21 is 21 %); a date-time that is not valid means "not given".

#include "platform/base/Importe.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct TIdOtro {
    QString CodPais; // ISO country code
    QString IdType;  // "02" VAT number, otherwise "0" + the residence key
    QString Id;      // at most 20 characters
};

struct TSujeto {
    QString NIF;
    std::optional<TIdOtro> IdOtro;
    QString Nombre;
    QString CodPostal;
    QString Direccion;
};

struct TCabecera {
    QString NumSerie;   // series code as text; empty without series or for a third party
    QString NumFactura; // number without its series prefix
    QDateTime FechaExpedicion;
    QDateTime HoraExpedicion;
    bool EsFacturaSimplificada = false;
};

struct TDetalleRectificada {
    TCabecera Cabecera;
};

struct TRectificada {
    QString Codigo; // invoice-type key of the rectifying invoice ("R1"...)
    QString Tipo;   // "I" by differences, "S" by substitution
    QList<TDetalleRectificada> Detalle;
    TImporte BaseRectificada, CuotaRectificada, RecargoRectificada; // "S" only
};

struct TDetalleFactura {
    QString Descripcion;
    double Cantidad = 0;
    TImporte PrecioSinIVA;
    TImporte ImporteDtosSinIVA;
    TImporte ImporteTotalConIVA;
};

struct TExenta {
    QString Causa; // "E1".."E6"
    TImporte BaseImponible;
};

struct TDetalleNoExenta {
    TImporte BaseImponible;
    TImporte TipoImpositivo;
    TImporte CuotaImpuesto;
    TImporte TipoRecargoEquivalencia;  // 0 unless the group has a surcharge amount
    TImporte CuotaRecargoEquivalencia; // idem
};

struct TNoExenta {
    QString Tipo = QStringLiteral("S1"); // "S2" for reverse-charge operations
    QList<TDetalleNoExenta> Detalle;
};

struct TSujeta {
    std::optional<TExenta> Exenta;
    std::optional<TNoExenta> NoExenta;
};

struct TNoSujeta {
    QString Causa; // the row's cause, else "RL" or "OT"
    TImporte Importe;
};

struct TDesglose {
    std::optional<TSujeta> Sujeta;
    std::optional<TNoSujeta> NoSujeta;
};

struct TDesgloseOperacion {
    std::optional<TDesglose> Entrega;  // deliveries of goods
    std::optional<TDesglose> Servicio; // provision of services
};

struct TDatosFactura {
    QDateTime FechaOperacion; // invalid: not given
    QString Descripcion;
    QList<TDetalleFactura> Detalle;
    TImporte BaseImponibleACoste;
    TImporte ImporteTotal;
    TImporte RetencionSoportada;
    QString Clave = QStringLiteral("01"); // VAT regime key
    // Exactly one of the two is set.
    std::optional<TDesglose> DesgloseFactura;
    std::optional<TDesgloseOperacion> DesgloseOperacion;
};

struct TFacturaFiscal {
    TSujeto Emisor;       // NIF and Nombre only
    TSujeto Destinatario; // empty for a simplified invoice
    bool EsEmitidaPorTerceros = false;
    std::optional<TRectificada> Rectificada;
    TCabecera Cabecera;
    TDatosFactura Datos;
};

// One detail line as the invoice's lines and document charges give it.
struct TLineaDetalleTicketBAI {
    QString Descripcion;
    double Cantidad = 0;
    TImporte PrecioSinIVA;
    TImporte ImporteDescuentoSinIVA;
    TImporte ImporteTotalConIVA;
};
using TListaLineasDetalleTicketBAI = QList<TLineaDetalleTicketBAI>;
