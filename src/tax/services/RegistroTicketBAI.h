#pragma once
// The unsigned TicketBAI records (schema 1.2): the invoice record written from the fiscal
// invoice model, and the cancellation record; and the Zuzendu corrections of both. All are
// written on the generated bindings and travel with the namespace on a prefixed root only
// ("T:TicketBai", "T:AnulaTicketBai", "ns2:SubsanacionModificacionTicketBAI",
// "T:SubsanacionAnulacionTicketBAI").

#include "tax/services/ConfiguracionTBAI.h"
#include "tax/services/FacturaFiscal.h"
#include "tax/ticketbai-records/XmlBinding.h"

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
// The same record as the document its text reads as, for a signer that signs it without
// writing and reading it again.
xmlbind::DocumentPtr DocumentoRegistroFactura(const TFacturaFiscal& factura, const TDatosRegistroTBAI& datos);
QByteArray RegistroAnulacion(const TDatosAnulacionTBAI& datos);

// The Zuzendu corrections (schema 1.0): of a registration, with its action ("Modificar" or
// "Subsanar", sent in upper case) and the chain link of the corrected record; of a
// cancellation, with the first 100 characters of the stored cancellation record's signature
// value (an empty element when there is none).
QByteArray CorreccionRegistro(const TFacturaFiscal& factura, const TDatosRegistroTBAI& datos,
                              const QString& accion, const QString& firmaFactura);
QByteArray CorreccionAnulacion(const TDatosAnulacionTBAI& datos, const QString& firmaAnulacion);

// The text of a record built with the bindings. They declare the namespace as the root's
// default; the records carry it on the root's prefix only, so that the unqualified children are
// in no namespace.
QByteArray PrefijarRaiz(const xmlbind::TXMLNode& raiz, const QString& prefijo = QStringLiteral("T"));

// Series and number of an invoice as the records write them: the number without the first
// occurrence of its series code when it begins with it.
QString NumeroSinSerie(qint64 numero, int serie);

} // namespace registrotbai
