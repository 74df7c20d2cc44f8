#pragma once
// The order-state questions that other areas ask while they serve customer orders: an order's
// global state (the header's state, marked " (Previsto)" when forecast lines are to be served
// apart). Every operation empties MsgCallBack first; a statement that fails leaves its message
// there and the operation answers what it had read so far, showing nothing.

#include <QString>

class TXOQDatabase;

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

    // The header state of the order (empty for order 0 or an unknown order), followed by
    // " (Previsto)" when ServirPrevistoPorCantidad, the header is not "Previsto" and at least
    // one of its lines is.
    QString EstadoGlobalPedido(int NumeroRegistro, bool ServirPrevistoPorCantidad);

private:
    TXOQDatabase* m_db;
};
