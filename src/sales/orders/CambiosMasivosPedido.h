#pragma once
// The changes the order window makes to every line of an order at once, from the lines grid's
// pop-up menu: the state of the unfinished lines and the delivery date of all lines. Each is one
// statement over the lines (the line rules do not run for it), and the state change recomputes
// the header state in the same transaction.
//
// The questions go through the data layer's messages. An empty answer (also what a cancelled
// prompt gives) ends the action with nothing written. The state typed must be one of the four
// line states exactly as they are written ("pendiente" is refused: the comparison is made here,
// not by an engine that may ignore case). "Anulado" never reaches a line a delivery note served:
// such lines are named to the user and left as they were.

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class TXOQDatabase;
class TMDPedidos;

class TCambiosMasivosPedido
{
public:
    TCambiosMasivosPedido(TXOQDatabase* Database, TMDPedidos& Pedidos);

    // "Cambiar el Estado a Todas las Líneas no Terminadas": confirms, asks the new state
    // proposing EstadoPropuesto (the current line's), checks it and writes it. True when the
    // lines were written; false when an answer ended the action, the state was refused or the
    // writing failed (its warning shown, nothing written).
    bool CambiarEstadoLineas(int NumeroRegistro, const QString& EstadoPropuesto);
    // "Cambiar la Fecha de Entrega a Todas las Líneas": confirms, asks the new date proposing
    // FechaPropuesta (the current line's), checks it and writes it into every line (entered,
    // generated, finished or not). The order state is not recomputed. True when written.
    bool CambiarFechaEntregaLineas(int NumeroRegistro, const QDateTime& FechaPropuesta);

    // Whether the text is one of the line states, exactly as written.
    static bool EsEstadoLinea(const QString& Estado);

    // The writing alone, without questions, in one transaction. The state goes into every
    // entered line (below 9000) not "Terminado"; "Anulado" skips the lines a delivery note
    // served, answered in LineasServidas. Then the header state follows. False with Error and
    // nothing written on a refused state or a failure.
    bool AsignarEstadoLineas(int NumeroRegistro, const QString& Estado, QList<int>& LineasServidas, QString& Error);
    bool AsignarFechaEntregaLineas(int NumeroRegistro, const QDateTime& Fecha, QString& Error);

    // Called with 1, 2, ... before each statement that writes; a test throws from it to prove
    // that a fault at any statement leaves everything as it was.
    std::function<void(int Sentencia)> PuntoControl;

private:
    TXOQDatabase* m_db;
    TMDPedidos& m_pedidos;
};
