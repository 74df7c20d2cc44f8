#pragma once
// The deletion of a whole purchase order: what its lines undo (their inspection reports, the
// work parts of the operations they buy, the quote lines and material-request lines they came
// from), the lines, the records hanging on the order and the header, all in one transaction.
// Called while another transaction is open it joins it, so that the caller's rollback takes
// the whole order back too and no line ever stays without its header. A failure at any step
// leaves everything as it was.

#include <QString>
#include <QStringList>

#include <functional>

class TLineasPedidoC;
class TXOQDatabase;

class TEliminacionPedidoC
{
public:
    TEliminacionPedidoC(TXOQDatabase* Database, TLineasPedidoC& Lineas);

    // Deletes the order. False with Error (nothing written, an open transaction marked
    // failed); Avisos: what did not stop it (a quote or request whose state was not set).
    bool Borrar(int NumeroPedido, QStringList& Avisos, QString& Error);

    // Called with 1, 2, 3 before each step that writes; a test throws from it to prove that a
    // fault at any step leaves everything as it was.
    std::function<void(int Paso)> PuntoControl;

private:
    bool BorrarEnTransaccion(int NumeroPedido, QStringList& Avisos, QString& Error);

    TXOQDatabase* m_db;
    TLineasPedidoC& m_lineas;
};
