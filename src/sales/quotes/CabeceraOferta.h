#pragma once
// The rules of a quote's header as the quote window applies them, answered from the database:
// the customer's defaults of a new or changed header (those of an order header, with the
// quote's contact person and without the tax code a quote does not keep), the deletion of a
// whole quote with its lines, routings and margins, and the removal of its attached Word
// document.

#include <QString>
#include <QVariantMap>

#include <functional>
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
    // The same deletion as one step of a larger transaction the caller holds: it begins none
    // and commits nothing. Refused without an open transaction; a failure answers its reason
    // and marks the caller's transaction failed, so that it can only roll back.
    bool EliminarOfertaEnCurso(int NumeroOferta, QString& Error);
    // Removes the Word document attached to the quote.
    bool EliminarDocumentoWord(int NumeroOferta, QString& Error);

    // Called with 1, 2 between the deletion's statements; a test throws from it to prove that a
    // fault at any step leaves the quote whole.
    std::function<void(int Paso)> PuntoControl;

private:
    bool BorrarOferta(int NumeroOferta, QString& Error);
    struct TDatos;
    std::unique_ptr<TDatos> d;
};
