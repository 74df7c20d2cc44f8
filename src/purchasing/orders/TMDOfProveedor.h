#pragma once
// The supplier-quote data module: the supplier-quote parameters (PARAOPRO, whose row 1 is
// written the first time they are read), the states of requests for quotation (SOLICTD,
// LSOLICTD) and of supplier quotes (OFERTAP, LOFERTAP) derived from their lines, the quantities
// still pending of their lines, the numbers and totals of quotes and their e-mail. It works on
// the company database, on the caller's connection and inside the transaction the caller has
// open, and runs without windows.

#include "platform/base/Importe.h"
#include "sales/engine/TMDFacturacion.h"

#include <QObject>
#include <QString>

class TXOQDatabase;
class TSqlConnection;

// The totals of a supplier quote, in the money type.
struct TTotalesOfertaP
{
    TImporte ImporteDtoComercial, ImporteDtoEspecial, ImporteDtoPPago, ImporteRgoFinanciacion, Subtotal,
        BaseImponible, Impuestos, TotalOferta;
};

// The program creates one at each company start (registered as "TMDOfProveedor"); callers reach
// it with MDOfProveedor().
class TMDOfProveedor : public QObject
{
    Q_OBJECT
public:
    explicit TMDOfProveedor(TXOQDatabase* Database, QObject* Owner = nullptr);

    TSqlConnection& Conexion() const;

    // A column of the supplier-quote parameters; null, with Ok false, when they cannot be read.
    QVariant Parametro(const QString& Campo, bool* Ok = nullptr);

    // ---- States ----
    // The request's EstadoGlobal from its lines: "Pendiente" while one is, else "Terminada".
    // True for request 0 (nothing to do); false when the request does not exist or its lines
    // cannot be read or the state cannot be written (then nothing is written).
    bool AsignaEstadoSolicitud(int NumeroSolicitud);
    // A request line back to "Pendiente" (the caller recomputes the request's state); true for
    // request 0 and a missing line, false when it cannot be written.
    bool AsignaEstadoPendienteLSolicitud(int NumeroSolicitud, int Linea);
    // The quote's EstadoGlobal from its lines: "Ofertada" while one is, else "Resuelta" (also
    // without lines). As AsignaEstadoSolicitud for the answer.
    bool AsignaEstadoOferta(int NumeroOferta);
    // A quote line back to "Ofertada"; as AsignaEstadoPendienteLSolicitud for the answer.
    bool AsignaEstadoOfertadaLOferta(int NumeroOferta, int Linea);

    // ---- Quantities (0 for a missing line or one that cannot be read) ----
    // What of the request line is still to be quoted (0 once it is "Terminada"; never negative).
    double CantidadPendienteLSolicitud(int NumeroSolicitud, int Linea);
    // What quote lines made from the request line quote.
    double CantidadOfertadaLSolicitud(int NumeroSolicitud, int Linea);
    // What of the quote line is still to be ordered: 0 unless it is "Ofertada"; never negative.
    double CantidadPendienteLOferta(int NumeroOferta, int Linea);
    // What purchase-order lines made from the quote line order.
    double CantidadPedidaLOferta(int NumeroOferta, int Linea);

    // ---- Numbers and totals ----
    // The next quote number: by series when PARAOPRO.Series is "SI" (the next of the series'
    // range; -1 for a missing or full series), else the highest plus one. Error is set (and -1
    // answered) when the numbers cannot be read. Nothing is reserved: the writer retries.
    qint64 NuevoNumeroOferta(qint64 CodigoSerie, bool* Error = nullptr);
    // The totals of a quote through fnTelvan_CalculaTotalesOfertaProveedor (the purchase totals
    // calculation over OFERTAP and LOFERTAP); quote 0 gives zeros without asking the database.
    // False (zeros) when the database answers an error or no quote.
    bool CalculaTotalesOferta(int NumeroOferta, TTotalesOfertaP& Totales);

    // ---- E-mail ----
    // The listing that prints one supplier quote (its supplier as the "customer") to a PDF
    // without showing anything; the quote print window installs it. The print options carry
    // "SufijoImpresoOferta=Aceptada" or "=Denegada" for a resolved quote, for that run only.
    // Unset: nothing is sent.
    static TMDFacturacion::TListadoPDF& ListadoOfertaPPDF();
    // The e-mail road of the sales module (the program's when null).
    TMDFacturacion* Facturacion = nullptr;
    // Prints the quote to a PDF of the private temporary folder (deleted on every way out) and
    // hands it to the e-mail service for the supplier, when the user may use the quote listing;
    // Enviado only when the message left, Motivo otherwise.
    TMDFacturacion::TResultadoEMail EnviarOfertaPorEMail(int NumeroOferta, const QString& Opciones = {});

private:
    // The header's state from the count of its lines in the open state, in one statement.
    bool AsignaEstadoGlobal(const char* Cabecera, const char* Lineas, const char* Numero, int Valor,
                            const char* EstadoAbierto, const char* EstadoCerrado);
    bool AsignaEstadoLinea(const char* Tabla, const char* Numero, int Valor, int Linea, const char* Estado);
    TXOQDatabase* m_db;
};

// The supplier-quote data module of the open company; null before a company is open.
TMDOfProveedor* MDOfProveedor();
