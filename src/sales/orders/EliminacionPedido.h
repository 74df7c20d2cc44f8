#pragma once
// The deletion of a customer order with its lines: refused while anything of it was served, and
// refused while another transaction is open on the connection (the deletion must be its own
// transaction: joined to another, a later failure there would undo it only in part, or leave
// the lines without their header). The quote lines its lines came from go back to "Ofertada"
// and their quotes' state is recomputed (through the quotes module), the lines, the records
// hanging on the order (attachments, groups, contacts, ...) and the header go, all in one
// transaction: a failure at any step leaves everything as it was.

#include <QString>

#include <functional>

class TXOQDatabase;
class TEstadosOfertaPedido;

class TEliminacionPedido
{
public:
    // Ofertas: the quotes module's states; none while the program has no quotes module (the
    // quote links are then left to nobody, as a single line's deletion does).
    TEliminacionPedido(TXOQDatabase* Database, TEstadosOfertaPedido* Ofertas);

    // Why the order may not be deleted now, empty when it may: "No es posible eliminar el
    // pedido Nº: " + number + " por estar parcial o totalmente servido." first, then another
    // transaction open.
    QString MotivoRechazo(int NumeroRegistro);

    // The whole action: the refusal warned, else "¿Está seguro de querer eliminar el registro y
    // todas sus líneas?" (default "NO") and on "SI" the deletion; a failure warns "Se ha
    // producido un error eliminando el registro " + number + ". Motivo: " + reason and "¡ La
    // transacción no ha sido completada ! Inténtelo de nuevo.". True when deleted.
    bool Eliminar(int NumeroRegistro);

    // The deletion alone, without questions. False with the reason in Error and nothing
    // written on a refusal or a failure.
    bool Borrar(int NumeroRegistro, QString& Error);

    // The deletion as one step of a larger transaction the caller holds (a document replaced
    // by another in one go): it begins none and commits nothing. A served order is refused with
    // the reason above and nothing written; without an open transaction it is refused too (its
    // steps could not be undone together). A failure midway answers its reason and marks the
    // caller's transaction failed, so that it can only roll back. False with the reason in Error.
    bool BorrarEnCurso(int NumeroRegistro, QString& Error);

    // Called with 1, 2, ... before each step that writes; a test throws from it to prove that a
    // fault at any step leaves everything as it was.
    std::function<void(int Paso)> PuntoControl;

private:
    QString MotivoServido(int NumeroRegistro);
    bool BorrarEnTransaccion(int NumeroRegistro, QString& Error);
    bool DevolverOfertas(int NumeroRegistro, QString& Error);

    TXOQDatabase* m_db;
    TEstadosOfertaPedido* m_ofertas;
};
