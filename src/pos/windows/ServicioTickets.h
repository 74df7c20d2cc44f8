#pragma once
// The ticket's own rules over the delivery-note services: a ticket is a delivery note of the
// terminal's ticket series, made for one of its habitual customers, and is numbered, saved
// (a change that affects the lines re-posts them all, in one transaction), edited and deleted
// through TServicioAlbaranes. What differs for a ticket lives here: the new ticket's defaults,
// the customer copy, the header checks and their messages, and the refusals of invoiced tickets.

#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QObject;
class TMDFacturacion;
class TMDAlmacen;
class TMDPuntoVenta;
class TServicioAlbaranes;

class TServicioTickets
{
public:
    // Albaranes: the delivery-note service the ticket window uses for its tickets alone; from
    // here on it does not reassign a note's carriage, weight and packages after each line (a
    // ticket keeps the carriage it was made with and sets none of those figures).
    TServicioTickets(TServicioAlbaranes& Albaranes, TMDFacturacion& Facturacion, TMDPuntoVenta& PuntoVenta);

    // The controls whose checks ValidarCabecera runs alone (Todos: the full check before a post).
    enum class TControl { Todos, Cliente, Sucursal };

    // The payment term and VAT mode of the series the ticket was numbered in (0 / "": none).
    int FormaPagoSerie = 0;
    QString ModalidadIVASerie;

    // A new ticket: the first habitual customer with its data, the terminal's agent and
    // grouping, today and now, and its number: with series by the typed series code (empty:
    // the terminal's ticket series), without series the highest plus 1. False (Error says why)
    // when the series is not there or has no number left. ConNumero false: the number is left
    // for the series the user types.
    bool NuevoTicket(const QString& TextoSerie, QVariantMap& Cabecera, QString& Error, bool ConNumero = true);
    // The number of a ticket in the series typed (empty: the terminal's); FormaPagoSerie and
    // ModalidadIVASerie follow the series.
    bool Numerar(const QString& TextoSerie, QVariantMap& Cabecera, QString& Error);
    // The customer's data copied into the header as texts (an empty value empties the field);
    // false when the customer does not exist.
    bool AsignarDatosCliente(int CodigoCliente, QVariantMap& Cabecera);
    // The header checks (messages shown as they are found); true when nothing blocks. A bad
    // account number is only a warning.
    bool ValidarCabecera(QVariantMap& Cabecera, TControl Control = TControl::Todos);
    // Why the ticket may not be changed or deleted ("" when it may).
    QString MotivoNoEditar(int NumeroAlbaran);
    QString MotivoNoEliminar(int NumeroAlbaran);
    // Saves a header (Anterior empty: a new ticket, whose number moves on within its series
    // past numbers another terminal took). A change of date, time, customer, rate or
    // destination warehouse asks first and re-posts every line, all or nothing.
    bool Grabar(QVariantMap& Cabecera, const QVariantMap& Anterior, QString& Error);
    // Deletes a ticket that is not invoiced, with its lines and their stock movements.
    bool Eliminar(int NumeroAlbaran, QString& Error);

    // ---- Lines ----
    // The line fields whose change the line calculation follows.
    static const QStringList CamposSeguidos;
    // A typed code as an article or a box: the line takes its article, description (the
    // extended one when the general parameter IncorporarDAmpliadaVenta is "SI") and quantity;
    // Cambiados gains "Cantidad" and loses "CodigoArticulo". False (line untouched) when the
    // code is neither.
    bool BuscarArticuloTPV(int CodigoCliente, QVariantMap& Linea, QStringList& Cambiados);
    // The checks of a line for a column (a field name; empty: all, as before a post), shown as
    // they are found, then the line's calculation. False when one of them blocks.
    // CantidadAnterior: the line's quantity as saved (0 for a new line), for the stock alert.
    bool ValidarLinea(const QVariantMap& Cabecera, QVariantMap& Linea, QStringList& Cambiados,
                      const QString& Columna, double CantidadAnterior);
    // Quick entry's check of a new line's article column: the checks of that column and, when
    // they leave an article in the line, its pricing for its quantity at once ("Cantidad"
    // joins Cambiados), the customer's conditions of the article read once for both.
    bool ValidarLineaRapida(const QVariantMap& Cabecera, QVariantMap& Linea, QStringList& Cambiados);
    // The line's calculation for the column left: the customer's description of a changed
    // article, the tax rates, commission, customer price and stock alert of a changed quantity,
    // and the amount whenever quantity, price or a discount changed.
    void CalculoLineaTicket(const QVariantMap& Cabecera, QVariantMap& Linea, QStringList& Cambiados,
                            const QString& Columna, double CantidadAnterior);
    // Saves a line with its stock movements (all or nothing): the full checks first, then the
    // delivery-note post. Anterior: the line as saved (empty: a new one). ArticuloComprobado:
    // the article column's check has just passed for this very line (quick entry), so its
    // article is not looked up and warned about a second time.
    bool GrabarLinea(int NumeroAlbaran, QVariantMap& Linea, const QVariantMap& Anterior, QString& Error,
                     bool ArticuloComprobado = false);
    // Quick entry: a new line of the code typed (article or box), checked, priced for the
    // customer and saved at once. Linea holds the defaults (warehouse) and answers the line saved.
    bool AgregarLineaRapida(int NumeroAlbaran, const QString& Codigo, QVariantMap& Linea, QString& Error);
    // Why a line may not be changed or deleted ("" when it may).
    static QString MotivoNoEditarLinea(const QVariantMap& Linea);
    static QString MotivoNoEliminarLinea(const QVariantMap& Linea);
    bool EliminarLinea(int NumeroAlbaran, int Linea, QString& Error);

    // The question before a change that re-posts the lines.
    static const QString PreguntaRegrabar;
    // The creation of a bank entity and branch that is not there (the key "entity;branch");
    // unset: none is created.
    std::function<bool(const QString& Clave)> CrearEntidad;
    // The touch counter's line checks: the article is taken by its own code as the article
    // search left it (no code replaced, no article warning), the commission kind is not checked
    // against its list, the rectified invoices are looked up for any customer and the stock
    // alert is given no location.
    bool Tactil = false;

private:
    bool Comprobar(const QVariantMap& Cabecera, QVariantMap& Linea, QStringList& Cambiados, const QString& Columna,
                   double CantidadAnterior, bool ConArticulo);
    bool Grabar(const QVariantMap& Cabecera, QVariantMap& Linea, const QVariantMap& Anterior, QString& Error,
                bool ArticuloComprobado);
    bool Facturado(int NumeroAlbaran);
    bool ClienteValido(const QVariantMap& Cabecera);
    bool EntidadValida(const QVariantMap& Cabecera);
    bool ArticuloValido(QVariantMap& Linea, const QStringList& Cambiados);
    bool ArticuloPropioValido(QVariantMap& Linea, const QStringList& Cambiados);
    bool ArticuloEnAlmacen(const QVariantMap& Linea);
    // The customer's conditions of the article remembered for the quick-entry line being
    // checked (nothing outside one); true when they are.
    bool RecordarCondiciones(const QString& CodigoArticulo);
    // The series' VAT mode and the currency's decimals of the ticket, read once per ticket.
    const QString& ModalidadIVATicket(const QVariantMap& Cabecera);
    int DecimalesTicket(const QVariantMap& Cabecera);
    // The agent's commission for the ticket's customer, read once per ticket, customer and agent.
    double ComisionAgenteTicket(const QVariantMap& Cabecera);
    TMDAlmacen& Almacen() const;
    // The quick-entry line being checked and priced: its customer, date and the article whose
    // conditions the stock module remembers for it (empty: none yet).
    struct TLineaRapida {
        int Cliente = 0;
        QDateTime Fecha;
        QString Articulo;
    };
    std::optional<TLineaRapida> m_lineaRapida;
    // The code typed in a quick-entry line and the article read for it by any of its codes with
    // the ticket's header (empty: no article has it), while that line is checked.
    std::optional<QPair<QString, QString>> m_codigoPropioLeido;
    // What a ticket's lines read once, and the ticket, currency, customer and agent it was read for.
    struct TDatosTicket {
        int Ticket = -1;
        bool ModalidadLeida = false;
        QString ModalidadIVA;
        int Moneda = -1;
        int Decimales = 0;
        std::optional<QPair<int, int>> ClienteAgente;
        double ComisionAgente = 0;
    };
    TDatosTicket m_datosTicket;
    TServicioAlbaranes& m_albaranes;
    TMDFacturacion& m_facturacion;
    TMDPuntoVenta& m_tpv;
};
