#pragma once
// The deletion of a whole supplier quote: the request lines its lines came from back to
// "Pendiente" with their requests' states, the lines and their attached documents, the records
// hanging on the quote and the header, all in one transaction. Called while another transaction
// is open it joins it, so that the caller's rollback takes the whole quote back too. A failure
// at any step leaves everything as it was.

#include <QString>
#include <QStringList>

#include <functional>

class TLineasOfertaP;
class TXOQDatabase;

class TEliminacionOfertaP
{
public:
    TEliminacionOfertaP(TXOQDatabase* Database, TLineasOfertaP& Lineas);

    // Deletes the quote. False with Error (nothing written, an open transaction marked failed);
    // Avisos: what did not stop it (a request that no longer exists).
    bool Borrar(int NumeroOferta, QStringList& Avisos, QString& Error);

    // Called with 1, 2, 3 before each step that writes; a test throws from it to prove that a
    // fault at any step leaves everything as it was.
    std::function<void(int Paso)> PuntoControl;

private:
    bool BorrarEnTransaccion(int NumeroOferta, QStringList& Avisos, QString& Error);

    TXOQDatabase* m_db;
    TLineasOfertaP& m_lineas;
};
