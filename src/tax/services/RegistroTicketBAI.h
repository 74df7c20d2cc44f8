#pragma once
// The unsigned TicketBAI records (schema 1.2): the invoice record written from the fiscal
// invoice model, and the cancellation record. Both are written on the generated bindings and
// travel with the namespace on a prefixed root only ("T:TicketBai", "T:AnulaTicketBai").

#include "tax/services/ConfiguracionTBAI.h"
#include "tax/services/FacturaFiscal.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// The previous invoice of the chain as the record quotes it.
struct TFacturaAnterior {
    QString Serie;  // written only when it is a positive integer
    QString Numero;
    QDateTime Fecha;
    QString Firma;  // the first 100 characters of its signature value
};

struct TDatosRegistroTBAI {
    QString Version;          // setting "Version": decides the detail-line number formats
    bool EsFacturaServicios = false;
    bool RegimenRecargoOSimplificado = false; // the company's VAT regime
    std::optional<TFacturaAnterior> Anterior;
    TSoftwareTBAI Software;
};

struct TDatosAnulacionTBAI {
    QString NIF;
    QString RazonSocial;
    QString Serie;  // empty: not written
    QString Numero;
    QDateTime Fecha;
    TSoftwareTBAI Software;
};

namespace registrotbai
{

QByteArray RegistroFactura(const TFacturaFiscal& factura, const TDatosRegistroTBAI& datos);
QByteArray RegistroAnulacion(const TDatosAnulacionTBAI& datos);

// Series and number of an invoice as the records write them: the number without the first
// occurrence of its series code when it begins with it.
QString NumeroSinSerie(qint64 numero, int serie);

} // namespace registrotbai
