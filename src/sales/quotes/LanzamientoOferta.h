#pragma once
// The launch of chosen quote lines into one new customer order and a manufacturing order per
// line. First the checks (the user's confirmation, components missing from the articles on any
// chosen line while the user may not create articles, a line that already has an order line),
// then one transaction writes the order header from the quote header, an order line per quote
// line, the quote lines "Aceptada" with the quote's state, the quote's document links and the
// lines' extended descriptions; a failure of the header leaves nothing. After the commit, the
// order lines get the production routings of their quote lines rebuilt (one transaction, a
// savepoint a line), then each its manufacturing order asked of production; what did not go is
// summed up line by line.
//
// The questions (confirmation, series, the two answers a window keeps) go through the data
// layer's messages; production through its service hooks.

#include "sales/quotes/CopiasRuta.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TXOQDatabase;
class TMDOfertas;
class TMDPedidos;

// The two answers the quote window keeps while it is open, "SI" or "NO"; empty until the first
// launch asks them.
struct TRespuestasLanzamiento {
    QString CopiarDescAmpliadaArticulo;
    QString CopiarDocumentacionElectronicaAlPedido;
};

// Named apart from the other areas' types of the same purpose: two classes of one name in one
// program share their inline members (one destructor for both layouts).
struct TResultadoLanzamientoOferta {
    int NumeroPedido = 0;       // the order made; 0 when none
    QList<int> LineasPedido;    // its lines, in launch order
    QList<int> OrdenesLanzadas; // the manufacturing orders, in launch order
    QStringList Avisos;         // what did not go, line by line
    // The customer's and the articles' warning texts (title, text), for the window to show.
    QList<QPair<QString, QString>> TextosAviso;
};

class TLanzamientoOferta
{
public:
    TLanzamientoOferta(TXOQDatabase* Database, TMDOfertas& Ofertas, TMDPedidos& Pedidos);
    ~TLanzamientoOferta();

    // Called at each step of the transaction with its name (tests make a step fail by throwing).
    std::function<void(const char* Paso)> PuntoControl;

    // The whole launch of the quote lines Lineas (in the order given: the grid's). False when
    // the launch ended before the order was written (a refusal, an answer "NO", a failure:
    // its message shown, nothing written).
    bool Lanzar(int NumeroOferta, const QList<int>& Lineas, TRespuestasLanzamiento& Respuestas,
                TResultadoLanzamientoOferta& Resultado);

    // The first of the lines (in the order given) that already has an order line; 0 when none,
    // -1 when the order lines could not be read (after its message).
    int LineaConPedido(int NumeroOferta, const QList<int>& Lineas);
    // Whether some line's routing names a component that is no article while the user may not
    // create articles.
    bool FaltanComponentesSinPermiso(int NumeroOferta, const QList<int>& Lineas);

private:
    struct TDatos;
    struct TLineaLanzada;
    bool PedirSerie(qint64& Serie, int& FormaPagoSerie, QString& ModalidadIVASerie);
    bool EscribirPedido(int NumeroOferta, const QList<int>& Lineas, qint64 Serie,
                        int FormaPagoSerie, const QString& ModalidadIVASerie,
                        const TRespuestasLanzamiento& Respuestas,
                        TResultadoLanzamientoOferta& Resultado,
                        QList<TLineaLanzada>& Lanzadas);
    void CrearCabecera(int NumeroOferta, qint64 Serie, int FormaPagoSerie,
                       const QString& ModalidadIVASerie, TResultadoLanzamientoOferta& Resultado);
    void CrearLineas(int NumeroOferta, const QList<int>& Lineas,
                     const TRespuestasLanzamiento& Respuestas,
                     TResultadoLanzamientoOferta& Resultado,
                     QList<TLineaLanzada>& Lanzadas);
    // The order line made from a quote line (its row as stored).
    QVariantMap LineaPedido(const QVariantMap& Oferta, int NumeroRegistro, int Linea,
                            int CodigoMoneda, const QVariant& Estado);
    // The quote line "Aceptada", its extended description to its article when the answer was
    // "SI", and its article's warning text.
    void AceptarLinea(int NumeroOferta, const QVariantMap& Oferta,
                      const TRespuestasLanzamiento& Respuestas,
                      TResultadoLanzamientoOferta& Resultado);
    void LanzarOrdenes(int NumeroOferta, const QList<TLineaLanzada>& Lanzadas,
                       TResultadoLanzamientoOferta& Resultado);
    // Every launched line's production routing rebuilt from its quote routing, by quote line.
    QHash<int, TResultadoCopiaRuta> ReconstruirRutas(int NumeroOferta,
                                                     const QList<TLineaLanzada>& Lanzadas);
    void Paso(const char* Nombre);
    std::unique_ptr<TDatos> d;
};
