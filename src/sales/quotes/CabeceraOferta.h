#pragma once
// The rules of a quote's header as the quote window applies them, answered from the database:
// the customer's defaults of a new or changed header (those of an order header, with the
// quote's contact person and without the tax code a quote does not keep), the deletion of a
// whole quote with its lines, routings and margins, and the removal of its attached Word
// document.

#include <QString>
#include <QVariantMap>

#include <memory>

class TMDFacturacion;
class TXOQDatabase;

class TCabeceraOferta
{
public:
    TCabeceraOferta(TXOQDatabase* Database, TMDFacturacion& Facturacion);
    ~TCabeceraOferta();

    // The header fields the customer gives a quote, by field name: discounts, carrier and
    // forwarder, payment terms (the series' when not 0), agent, account manager, name and
    // address, contact person, carriage (the general type when the customer has none; the
    // customer's default amount when "En Factura"), Incoterms, the carriage taxes of the
    // series' VAT mode, currency and rate, and the shipping address: the customer's first
    // one only when its code is 1, none otherwise. False for a customer that does not exist.
    bool DatosCliente(int CodigoCliente, int FormaPagoSerie, const QString& ModalidadIVASerie, QVariantMap& Datos);

    // Deletes the quote, its lines, the routing rows of its lines and its margin lines, in one
    // transaction. Refused while another transaction is open (its failure could not undo this
    // one). False with Error set.
    bool EliminarOferta(int NumeroOferta, QString& Error);
    // Removes the Word document attached to the quote.
    bool EliminarDocumentoWord(int NumeroOferta, QString& Error);

private:
    struct TDatos;
    std::unique_ptr<TDatos> d;
};
