#pragma once
// Money taken at the counter for a customer invoice ("Cobro") or paid out for a supplier
// invoice ("Pago"): the invoice and its pending bills as the counter sees them, and the
// recording of one cash movement that settles a bill — the movement, the settled bill, its
// posting to the accounts, and the bill split off a short payment or the later bills an
// over-payment consumes — as one transaction: money taken is recorded whole or not at all.

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

class TXOQDatabase;
class TSqlConnection;
class TMDPuntoVenta;

// The invoice a movement is for: a customer invoice by its number, a supplier invoice by its
// supplier and number.
struct TFacturaCobro
{
    QString Modo;          // "Cobro" or "Pago"
    int Ejercicio = 0;     // the exercise its bills belong to
    int NumeroEfecto = 0;  // the bills' document: the invoice number, or the supplier invoice's NumeroDocumento
    int Tercero = 0;       // its customer or supplier
    double Anticipo = 0;   // advance already received on it
    int EmpresaContable = 0;
    // The bills' table as the company connection names it: a customer invoice's are in the books
    // of its accounting company.
    QString TablaEfectos;
};

// A pending bill of an invoice as the counter shows it.
struct TEfectoPendiente
{
    int Orden = 0;
    QDateTime Vencimiento;
    double Importe = 0;
    QString Moneda; // its currency's abbreviation
    QString Observaciones;
};

// What a confirmation records.
struct TMovimientoCobro
{
    QString Modo; // "Cobro" or "Pago"
    int Agente = 0;
    QDate Fecha;
    QTime Hora;
    int ClienteProveedor = 0;
    QString Factura; // the typed invoice (document) number; empty for none
    int Orden = 0;   // the typed bill order; 0 for none
    double Importe = 0;
    QString Descripcion;
    bool Metalico = true; // posted as a cash collection
};

struct TResultadoCobro
{
    bool Grabado = false;
    int Contador = 0;         // the movement written
    bool EfectoSaldado = false;
    double Diferencia = 0;    // the bill's amount less the movement's (0 when no bill was settled)
    QString Motivo;           // why nothing was recorded
};

class TServicioCobrosTPV
{
public:
    TServicioCobrosTPV(TXOQDatabase* Database, TMDPuntoVenta* PuntoVenta);

    // The states a bill of the mode may be settled from.
    static QStringList EstadosPendientes(const QString& Modo);
    static QString TablaEfectos(const QString& Modo);
    static QString OrigenContable(const QString& Modo, bool Metalico);

    // The invoice the counter typed: a customer invoice by number (Tercero ignored), a supplier
    // invoice by supplier and number. None when it does not exist or cannot be read.
    std::optional<TFacturaCobro> BuscarFactura(const QString& Modo, int Tercero, const QString& Numero);
    // The invoice's bills in a pending state, in key order.
    QList<TEfectoPendiente> EfectosPendientes(const TFacturaCobro& Factura);
    std::optional<TEfectoPendiente> EfectoPendiente(const TFacturaCobro& Factura, int Orden);
    // What the till took or paid for the invoice (its movements of the mode under the typed
    // number) and its bills less that, both in the base currency: the bills are the found
    // invoice's own (a supplier invoice's by its document, a customer invoice's in the books of
    // its accounting company).
    void Totales(const TFacturaCobro& Factura, const QString& Numero, double& Pendiente, double& Contabilizado);
    // The pending of a cash movement's document by those totals: Modo "Cobro" or "Pago", the
    // movement's customer or supplier and document number. 0 for another kind or an invoice not
    // found.
    double PendienteDocumento(const QString& Modo, int Tercero, int Numero);

    // Records the movement, and with an invoice and order whose bill is pending, settles the
    // bill, posts it against CuentaCaja (none when empty) and splits off or consumes the
    // difference; all in one transaction (joining the caller's when one is open).
    TResultadoCobro Registrar(const TMovimientoCobro& Movimiento, const QString& CuentaCaja);

private:
    bool SaldarEfecto(const TMovimientoCobro& Movimiento, const TFacturaCobro& Factura, const QString& CuentaCaja,
                      TResultadoCobro& Resultado);
    // Both raise on a failed statement (the recording's transaction then rolls back).
    void SepararDiferencia(const TFacturaCobro& Factura, const QVector<QVariant>& Fila, const QStringList& Columnas,
                           double Diferencia);
    void ConsumirExceso(const TFacturaCobro& Factura, const QDate& Fecha, double Exceso);
    bool Fallo(const QString& Motivo, TResultadoCobro& Resultado);
    QString FiltroPendientes(const QString& Modo, QVariantList& Valores) const;

    TXOQDatabase* m_db;
    TMDPuntoVenta* m_tpv;
    TSqlConnection& m_c;
};
