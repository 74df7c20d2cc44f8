#pragma once
// Cancellation of an issued invoice: the invoice marked "Anulada", its signed TicketBAI
// cancellation record, its Intrastat items, its delivery-note lines given back to invoicing, its
// unmanaged bills, and, for an accounted invoice, the accounting counter-entry and the VAT
// book's entry with its copy of the cancellation record. All of it in one transaction on the
// company connection (the accounting company's tables by qualified names): the invoice ends
// cancelled with everything that goes with it, or untouched. Telling the authority or the hub
// is the caller's, after the commit. Widget-free: the window asks and shows.

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class TXOQDatabase;
class TMDFacturacion;
class TServiciosTributariosVentas;

// Where the cancellation was asked: the window's own button, or the tab of the authority or the
// hub that is told afterwards.
enum class TViaAnulacion
{
    Local,
    TicketBAI,
    SDH
};

struct TPeticionAnulacion
{
    QVariantMap Factura; // the FACTURA row
    int Ejercicio = 0;   // the accounting exercise of the invoice date
    TViaAnulacion Via = TViaAnulacion::Local;
    // Counter-entry and VAT book: an accounted invoice whose accounts this program keeps.
    bool ConContabilidad = false;
    QDateTime FechaAnulacion;
    bool EdicionObras = false;
};

class TAnulacionFactura
{
public:
    TAnulacionFactura(TXOQDatabase* Database, TMDFacturacion* Facturacion);

    // Whether the invoice's accounting company keeps its tables in another database.
    static bool ContabilidadEnOtraBase(const QVariantMap& Factura);
    // The Batuz state of the invoice's VAT-book entry (empty without entry). Ok false when it
    // cannot be read.
    QString SituacionBATUZ(const QVariantMap& Factura, int Ejercicio, bool& Ok);
    // Whether a bill of the invoice has left the unmanaged states ("Pendiente Aceptar",
    // "Remesable", "No Remesable"). Ok false when the bills cannot be read.
    bool HayEfectosGestionados(const QVariantMap& Factura, int Ejercicio, bool& Ok);

    // The local steps, all or nothing; from tab "Ticket BAI" the cancellation record is signed
    // and stored inside. False with Error when nothing was changed. Aviso: the counter-entry's
    // refusal ("Error: ..."; the VAT book is then left as it was), for the user.
    bool Anular(const TPeticionAnulacion& Peticion, const std::shared_ptr<TServiciosTributariosVentas>& Servicios,
                QString& Error, QString& Aviso);

    // Test seam: called before each step inside the transaction; it may raise.
    std::function<void(const char* Paso)> PuntoControl;

private:
    void Paso(const char* Nombre);
    bool Pasos(const TPeticionAnulacion& P, const std::shared_ptr<TServiciosTributariosVentas>& Servicios,
               QString& Aviso);
    void LibroIVA(const TPeticionAnulacion& P, QString& Aviso);

    TXOQDatabase* m_db;
    TMDFacturacion* m_facturacion;
};
