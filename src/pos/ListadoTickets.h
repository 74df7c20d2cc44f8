#pragma once
// The data of the ticket listing for a printer reached through the system: the selection of
// ticket headers (any delivery note of the ranges), one header row per ticket with its look-ups
// and totals, its line rows one to one or merged by article and price, written to the print
// engine's two tables. The headers with their names are read in one statement, then per window
// of tickets one statement for the lines (with the articles' customs codes and the orders'
// references) and, for the customer-article pairs not met before in the run, the customers' own
// codes; the series (with their VAT modes) are read once per run; the totals are worked out from
// those rows by the one sales totals calculation. Only the columns the listing uses are read,
// straight from the engine's answer by position.
// Nothing in the company's tables changes.

#include "platform/db/SqlListas.h"
#include "platform/db/SqlSeriesRange.h"

#include <QDate>
#include <QHash>
#include <QVariant>
#include <QVector>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TMDAlmacen;
class TMDFacturacion;
class TSqlConnection;

// What a caller asks of the ticket listing before it opens it: held for the one opening that
// follows (the window takes it over at its creation and clears it).
struct TPeticionListadoTickets
{
    int DesdeAlbaran = 0, HastaAlbaran = 0;
    int DesdeCliente = 0, HastaCliente = 999999999;
    QDate DesdeFecha, HastaFecha;
    // "Vale" asks for voucher formats; anything else for ticket formats.
    QString TipoDocumentoImpreso = QStringLiteral("Ticket");
    // "Efectivo=" + cash CR LF "Vueltas=" + change.
    QString DatosCobro;
    // Print at once, without preview, and close.
    bool ImpresionAutomatica = false;

    bool TieneTicket() const { return DesdeAlbaran != 0 || HastaAlbaran != 0; }
    // Back to no caller: ticket numbers 0, ticket formats, no cash data, no automatic print.
    void Limpiar() { *this = TPeticionListadoTickets(); }
};
extern TPeticionListadoTickets PeticionListadoTickets;

// The ranges as typed (already checked) and the options of one run.
struct TSeleccionTickets
{
    int DesdeAlbaran = 0, HastaAlbaran = 999999999;
    int DesdeCliente = 0, HastaCliente = 999999999;
    QDate DesdeFecha, HastaFecha;
    bool Agrupar = false;
    QString DatosCobro;
};

class TListadoTickets
{
public:
    TListadoTickets(TMDFacturacion& Facturacion, TMDAlmacen* Almacen);

    // The declarations of the engine's header and line tables.
    static QString DeclaracionCabecera();
    static QString DeclaracionLineas();
    // The print formats' document type a request asks for: "Vale", else "Ticket".
    static QString TipoFormato(const QString& TipoDocumento);
    // The first format of that type, in the order the selection box offers them; empty when
    // there is none.
    static QString PrimerFormato(TSqlConnection& Conexion, const QString& TipoDocumento);

    // Fills both tables (empty, as just made) for the selection; Interrumpir is asked after each
    // ticket and stops the filling (what was filled stays). The tickets written, -1 on failure
    // (told).
    int Cargar(const TSeleccionTickets& Seleccion, TSqlConnection& General, const QString& Cabecera,
               const QString& Lineas, const std::function<bool()>& Interrumpir = {});

    // Statements the last Cargar ran on the company's database.
    qint64 Sentencias() const { return m_sentencias; }

    // How many tickets one window reads, and how many are written together at most.
    static constexpr int kVentana = 250;
    static constexpr int kTicketsPorEscritura = 8 * kVentana;

    // "21%" for 21, empty for 0.
    static QString TextoPorcentaje(double Porcentaje);

private:
    // A ticket as its header was read (the header row with what it prints as read) and one of
    // its lines; both made in ListadoTickets.cpp.
    struct TTicket;
    struct TLinea;
    // The rows of a window of tickets added to the header and line rows to write.
    bool CargarVentana(QVector<TTicket>& Tickets, const TSeleccionTickets& Seleccion, TFilasLista& FilasCabecera,
                       TFilasLista& FilasLineas);
    // The customers' own codes of the window's lines the run has not asked for yet.
    void LeerEspecificaciones(const QList<QPair<int, QString>>& Pares);

    bool LeerParametrosTotales();
    int Decimales(const QVariant& Moneda) const;

    TMDFacturacion& m_facturacion;
    TMDAlmacen* m_almacen;
    qint64 m_sentencias = 0;
    // What the totals read once per run: the general switches, the eco-tax switch and the
    // currencies' decimals.
    QVector<QVariant> m_general;
    QVariant m_ecoTasa;
    QHash<int, int> m_decimales;
    // The series and their VAT modes: a ticket's series is chosen from them in the program.
    QList<TSeriesRow> m_series;
    QHash<qint64, QVariant> m_modalidadSerie;
    // The customers' own codes (drawing number, alternative code, EAN) of each customer and
    // article, asked for once per run: a customer's tickets spread over every window.
    QHash<QPair<int, QString>, QVariant> m_especificaciones;
};
