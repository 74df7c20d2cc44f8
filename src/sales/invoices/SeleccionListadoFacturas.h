#pragma once
// What a driver asks of the invoice listing: one shared record that the invoice window, batch
// invoicing, the validation of provisional invoices and the e-mailing of invoices fill before
// they open the listing. The listing copies it when it is created, so a later driver cannot
// change a run that is already open.

#include <QDate>
#include <QList>
#include <QString>

// The option words of a driver, parsed once ("Previsualizar", "Provisional", "TablaFactura=",
// "TablaLAlbaran=", "MarcaAgua="). The table names are checked against the tables a listing may
// read before any of them reaches a statement.
struct TOpcionesListadoFacturas {
    bool Previsualizar = false;
    bool Provisional = false;
    QString TablaFactura;  // empty: FACTURA
    QString TablaLAlbaran; // empty: LALBARAN; "Memo": lines linked by NumeroFacturaProvisional
    QString MarcaAgua;     // empty: none preset

    // Parses a comma list of words; "MarcaAgua=" may also stand on a line of its own.
    static TOpcionesListadoFacturas Leer(const QString& Opciones);
    // The words again, in the form Leer reads.
    QString Texto() const;
};

struct TSeleccionListadoFacturas {
    qint32 DesdeFactura = 0;
    qint32 HastaFactura = 999999999;
    qint32 DesdeCliente = 0;
    qint32 HastaCliente = 999999999;
    QDate DesdeFecha;
    QDate HastaFecha;
    QString CodigoImpreso;
    QString TipoDocumento;
    TOpcionesListadoFacturas Opciones;
    // Two lines from the point of sale: "Efectivo=" and "Vueltas=" each with an amount.
    QString DatosCobro;
    // Invoice numbers to list instead of the ranges (a typed list is parsed as integers).
    QList<qint32> ListaImpresion;
};

// The one shared record.
TSeleccionListadoFacturas& SeleccionListadoFacturas();
// Puts the shared record into its initial state (ranges 0..999999999, dates 1 January to
// 31 December of this year, texts and list empty) and clears ListadoAutomatico.
void InicializarFiltrosListadoFacturas();

// The temporary tables of a batch-invoicing run that the listing may read besides FACTURA,
// FACTURA2 and LALBARAN (named as the options name them, "database.table"). The run authorises
// its tables while they exist and withdraws them when it drops them.
void AutorizarTablaListadoFacturas(const QString& Tabla);
void RetirarTablaListadoFacturas(const QString& Tabla);
bool TablaListadoFacturasAutorizada(const QString& Tabla);
