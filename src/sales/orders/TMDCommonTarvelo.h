#pragma once
// The order-state services that other areas call while they serve customer orders: the quantity
// shipped against an order line, the header state recomputed from the lines, a line moved
// between "Pendiente" and "Terminado" after what was shipped against it changed, and the global
// state of an order. Every operation empties MsgCallBack first; a statement that fails leaves its
// message there and the operation answers what it had so far, showing nothing.
//
// They run on the caller's connection, inside the transaction it has open: a delivery-note line
// the caller has just posted counts as shipped, and what they write stands or falls with the
// caller's work (no engine here reads another connection's uncommitted rows, and a connection of
// their own would wait on the caller's locks).

#include <QString>

class TXOQDatabase;

// The four states of an order line (and of an order header).
inline const QString kEstadoPrevisto = QStringLiteral("Previsto");
inline const QString kEstadoPendiente = QStringLiteral("Pendiente");
inline const QString kEstadoTerminado = QStringLiteral("Terminado");
inline const QString kEstadoAnulado = QStringLiteral("Anulado");
// Lines are entered from 1 to 8999; from here up they are the generated eco-tax lines, which
// the state, pending and recalculation rules leave alone.
inline constexpr int kPrimeraLineaGenerada = 9000;

class TMDCommonTarvelo
{
public:
    // On the company database the caller works in, so that what the caller's open
    // transaction wrote is seen.
    explicit TMDCommonTarvelo(TXOQDatabase* Database);

    // Messages of the last operation, lines joined by CR LF.
    QString MsgCallBack;
    // An empty M empties MsgCallBack; any other text is appended as a new line.
    void SetMsgCallBack(const QString& M);

    // The quantity of the order line already shipped in delivery notes (0 for order 0, for a
    // line nothing served, and on failure).
    double CantidadEnviadaPedido(int NumeroRegistro, int Linea);
    // Sets the order header's state from its lines (spTelvan_SetEstadoPedido); true when the
    // procedure ran. Order 0 changes nothing and answers true.
    bool AsignaEstadoPedido(int NumeroRegistro);
    // The header state of the order (empty for order 0 or an unknown order), followed by
    // " (Previsto)" when ServirPrevistoPorCantidad, the header is not "Previsto" and at least
    // one of its lines is.
    QString EstadoGlobalPedido(int NumeroRegistro, bool ServirPrevistoPorCantidad);

    // The word of MsgCallBack by which ActualizarSituacionPedido asks for the user's decision,
    // and the action that gives it.
    static inline const QString kReintentar = QStringLiteral("Reintentar");
    static inline const QString kTerminadoAPendiente = QStringLiteral("Terminado>Pendiente");
    // Re-decides one line after the quantity shipped against it changed: a "Pendiente" line
    // now covered becomes "Terminado"; a "Terminado" line no longer covered becomes
    // "Pendiente" only with Accion kTerminadoAPendiente (empty Accion: false with
    // MsgCallBack kReintentar, nothing written; any other Accion: nothing written). Lines in
    // other states are left alone. After a change the header follows. False for order or
    // line 0 and on failure; true otherwise (an unknown line too).
    bool ActualizarSituacionPedido(int NumeroRegistro, int Linea, const QString& Accion);

private:
    TXOQDatabase* m_db;
};
