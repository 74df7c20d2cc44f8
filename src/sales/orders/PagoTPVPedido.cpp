/*
 * Runs the card payment of an order from request to recorded payment date. The two dates on the
 * order row hold the state: they are read afresh on each call and decide the colour shown, whether
 * a request may be sent and whether an answer may be asked for. The links object talks to the
 * payment service and holds its settings, while the orders module supplies the total to charge.
 * Results come back in a structure whose Escrito flag is set only when the operation has gone
 * through to its end.
 */
#include "sales/orders/PagoTPVPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/EnlacesPagoPedido.h"
#include "sales/orders/TMDPedidos.h"

namespace
{
// A moment after the empty date (a request or a payment made).
bool MomentoPagoTPV(const QDateTime& Fecha)
{
    return !EsFechaVacia(Fecha) && Fecha > FechaVacia();
}
} // namespace

TPagoTPVPedido::TPagoTPVPedido(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDPedidos& Pedidos)
    : m_db(Database)
    , m_pedidos(Pedidos)
    , m_enlaces(std::make_unique<TEnlacesPagoPedido>(Database, Facturacion))
{
}

// Defined here, where TEnlacesPagoPedido is a complete type, because the unique_ptr needs that to
// delete it.
TPagoTPVPedido::~TPagoTPVPedido() = default;

QDate TPagoTPVPedido::Hoy() const
{
    return m_enlaces->Hoy();
}

TSemaforoTPVVirtual TPagoTPVPedido::Semaforo(const QDateTime& Solicitud, const QDateTime& Pago, int CaducidadEnlace,
                                             const QDate& Hoy)
{
    // Payment is tested first, so a paid order is Verde whatever its request date says.
    if (MomentoPagoTPV(Pago))
        return TSemaforoTPVVirtual::Verde;
    if (!MomentoPagoTPV(Solicitud))
        return TSemaforoTPVVirtual::Blanco;
    // Age counts in calendar days, not hours. With a CaducidadEnlace of 5, a request 4 days old is
    // Morado and one 5 days old is Rojo.
    const qint64 dias = Solicitud.date().daysTo(Hoy);
    return dias > 0 && dias < CaducidadEnlace ? TSemaforoTPVVirtual::Morado : TSemaforoTPVVirtual::Rojo;
}

TPagoTPVPedido::TFechasPago TPagoTPVPedido::LeerFechas(int NumeroRegistro)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT FechaSolicitudTPVVirtual, FechaPagoTPVVirtual, CodigoCliente, CodigoFPago FROM PEDIDO "
                       "WHERE NumeroRegistro = ?"),
        {NumeroRegistro});
    // Empty values mean neither requested nor paid: the colour becomes Blanco and ConsultarPago
    // stops without asking the service.
    if (!r.ok || r.rows.isEmpty())
        return {};
    const auto& f = r.rows[0];
    // Filled by position, so the order of the SELECT columns must match the fields of TFechasPago.
    return {f.value(0).toDateTime(), f.value(1).toDateTime(), f.value(2).toInt(), TextoValorRecortado(f.value(3))};
}

TSemaforoTPVVirtual TPagoTPVPedido::SemaforoPedido(int NumeroRegistro)
{
    const TFechasPago f = LeerFechas(NumeroRegistro);
    return Semaforo(f.Solicitud, f.Pago, m_enlaces->ParametroTPVVirtual(QStringLiteral("CaducidadEnlace")).toInt(), Hoy());
}

bool TPagoTPVPedido::EsPedidoTPVVirtual(int NumeroRegistro)
{
    return m_enlaces->EsPedidoTPVVirtual(NumeroRegistro);
}

// An order to which this payment does not apply returns an empty result with no warning, whereas a
// missing configuration, a repeated request, a failed total or a refusal by the service fills
// Aviso. The sending comes last, after every check.
TResultadoTPVVirtual TPagoTPVPedido::SolicitarPago(int NumeroRegistro)
{
    TResultadoTPVVirtual r;
    if (!m_enlaces->TieneConfiguracion()) {
        r.Aviso = QStringLiteral("Debe tener rellenados los parámetros de configuración del TPV Virtual para solicitar el "
                                 "pago");
        return r;
    }
    const TFechasPago f = LeerFechas(NumeroRegistro);
    // Payment methods compare as numbers (0 when not one), as the settings hold a typed code.
    if (f.CodigoFPago.toInt() != m_enlaces->ParametroTPVVirtual(QStringLiteral("CodigoFPago")).toInt())
        return r;
    const TSqlResult servido = m_db->Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM LALBARAN WHERE NumeroRegistro = ?"), {NumeroRegistro});
    // One delivery-note line is enough to rule out the request. A failed count also stops it, so
    // nothing is charged on an unknown delivery state.
    if (!servido.ok || servido.rows.isEmpty() || servido.rows[0].value(0).toInt() >= 1)
        return r;
    if (MomentoPagoTPV(f.Solicitud)) {
        r.Aviso = QStringLiteral("No puede volver a generar una solicitud de pago para este documento");
        return r;
    }
    TTotalesPedido totales;
    // The amount is calculated at the moment of sending, with the "ExcluirAnulados" option, and
    // without a total no request leaves.
    if (!m_pedidos.CalculaTotalesPedido(NumeroRegistro, QStringLiteral("ExcluirAnulados"), totales)) {
        r.Aviso = QStringLiteral("¡No se han podido calcular los totales del pedido!");
        return r;
    }
    const QString respuesta =
        m_enlaces->EnviarSolicitudPagoDePedidoATPVVirtual(NumeroRegistro, f.CodigoCliente, totales.TotalPedido);
    // An empty reply means success; any text is the reason for the failure and is passed on as it
    // came.
    if (!respuesta.isEmpty()) {
        r.Aviso = respuesta;
        return r;
    }
    r.Informacion = QStringLiteral("Solicitud de pago enviada");
    r.Escrito = true;
    return r;
}

TResultadoTPVVirtual TPagoTPVPedido::ConsultarPago(int NumeroRegistro)
{
    TResultadoTPVVirtual r;
    const TFechasPago f = LeerFechas(NumeroRegistro);
    // Needs a request without a recorded payment. Once the payment date is stored, later calls end
    // here and the date is not overwritten.
    if (!MomentoPagoTPV(f.Solicitud) || MomentoPagoTPV(f.Pago) || !m_enlaces->TieneConfiguracion())
        return r;
    const QString respuesta = m_enlaces->ConsultaSituacionPagoDePedidoTPVVirtual(NumeroRegistro);
    if (respuesta.startsWith(QLatin1String("Error: "))) {
        r.Aviso = respuesta;
        return r;
    }
    // The first operation's lines decide (each key's first line); all are shown.
    QStringList lineas = respuesta.split(QStringLiteral("\r\n"));
    // The decisions read the untouched answer, while only the copy in lineas is altered for
    // display.
    const QString& texto = respuesta;
    // Only an answer code that reads as a number approves: a missing or garbled code is no
    // payment.
    bool numero = false;
    const int codigo = ValorClave(QStringLiteral("Código Respuesta"), texto).trimmed().toInt(&numero);
    // Both conditions must hold: "Finalizado" with code 99 is approved, with code 100 it is not,
    // and neither is code 0 under another state.
    const bool aprobada =
        ValorClave(QStringLiteral("Estado"), texto).trimmed() == QLatin1String("Finalizado") && numero && codigo >= 0 &&
        codigo < 100;
    if (aprobada)
        AsignarValorClave(QStringLiteral("Estado"), QStringLiteral("Aprobada"), lineas);
    // Set before the date is checked and stored, so the user still sees the service's answer when
    // one of those steps fails.
    r.Estado = lineas.join(QStringLiteral("\r\n"));
    if (!aprobada)
        return r;
    const QDateTime pago = TextoAFechaHora(ValorClave(QStringLiteral("Fecha"), texto).trimmed() + QLatin1Char(' ') +
                                           ValorClave(QStringLiteral("Hora"), texto).trimmed());
    // An approved payment with an unreadable date is reported rather than stored, because an empty
    // date would count as unpaid.
    if (!MomentoPagoTPV(pago)) {
        r.Aviso = QStringLiteral("¡La fecha del pago aprobado no es válida y no ha sido guardada!");
        return r;
    }
    const TSqlResult u = m_db->Conexion().Execute(
        QStringLiteral("UPDATE PEDIDO SET FechaPagoTPVVirtual = ? WHERE NumeroRegistro = ?"), {pago, NumeroRegistro});
    // On failure the order stays unpaid in the database, so the same query can be repeated later.
    if (!u.ok) {
        r.Aviso = u.error;
        return r;
    }
    r.Escrito = true;
    return r;
}
