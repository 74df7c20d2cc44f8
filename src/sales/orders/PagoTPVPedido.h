#pragma once
// The order window's payment by link through the bank's virtual point of sale: the request for
// the order shown (only for the payment method the gateway settings name, only once, never for
// an order already served), the status of a request made and not yet paid (an approved payment
// stores its moment in the order), and the status light of the order's request.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

class TXOQDatabase;
class TMDFacturacion;
class TMDPedidos;
class TEnlacesPagoPedido;

// The light of an order's request: none white, made today red, made earlier purple while the
// link lives and red once it has expired, paid green.
enum class TSemaforoTPVVirtual { Blanco, Rojo, Morado, Verde };

// What an action found: a warning or a notice to show, the status lines for the page, and
// whether the order was written (the window reads it again).
struct TResultadoTPVVirtual
{
    QString Aviso;
    QString Informacion;
    QString Estado;
    bool Escrito = false;
};

class TPagoTPVPedido
{
public:
    TPagoTPVPedido(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDPedidos& Pedidos);
    ~TPagoTPVPedido();

    TEnlacesPagoPedido& Enlaces() { return *m_enlaces; }

    // The light for a request moment and a payment moment (the empty date: none), the days a
    // link lives, and today.
    static TSemaforoTPVVirtual Semaforo(const QDateTime& Solicitud, const QDateTime& Pago, int CaducidadEnlace,
                                        const QDate& Hoy);
    // The light of an order, by the gateway setting CaducidadEnlace (0 when missing).
    TSemaforoTPVVirtual SemaforoPedido(int NumeroRegistro);
    // Whether the order's payment method is the one the gateway settings name (its page shows).
    bool EsPedidoTPVVirtual(int NumeroRegistro);
    // "Solicitar el Pago mediante el TPV Virtual": the gateway e-mails the customer a link to pay
    // the order's total. Nothing happens for another payment method or a served order.
    TResultadoTPVVirtual SolicitarPago(int NumeroRegistro);
    // The status of a request made and not yet paid. A finished payment whose answer code reads
    // as a number from 0 to 99 is "Aprobada", and its date and hour are stored as the order's
    // payment moment.
    TResultadoTPVVirtual ConsultarPago(int NumeroRegistro);

    // Today (tests fix it).
    QDate Hoy() const;

private:
    struct TFechasPago
    {
        QDateTime Solicitud, Pago;
        int CodigoCliente = 0;
        QString CodigoFPago;
    };
    TFechasPago LeerFechas(int NumeroRegistro);

    TXOQDatabase* m_db;
    TMDPedidos& m_pedidos;
    std::unique_ptr<TEnlacesPagoPedido> m_enlaces;
};
