#pragma once
// Once a quote line has been launched, its routing lives on in production: a production routing
// of the same article and route code, and manufacturing orders made for the order lines that
// came from the quote line. Later edits of the line's routing in the quote window follow there:
// changed operation times go to the production routing's operation and to that operation of
// every open order; added, changed and deleted components, when the user agrees (asked once for
// the window's life), go to the production routing's components and to the components of every
// open order, whose work parts that report the consuming operation are re-posted through the
// production service so that their material movements follow.
//
// Closed orders are history and are never touched. Each order changes in one transaction with
// its work parts: a part that cannot be re-posted leaves that order as it was, and the others
// go on. Every value reaches SQL as a bound parameter.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TXOQDatabase;

// A manufacturing order made for an order line of a quote line.
struct TOrdenFabricacionOferta
{
    int Numero = 0;
    QString Situacion;
    bool Cerrada() const;
};

class TPropagacionRutaAuxiliar
{
public:
    explicit TPropagacionRutaAuxiliar(TXOQDatabase* Database);

    // The question whether component changes follow in production: true for "SI". Default: the
    // data layer's confirmation with "NO" as the default answer.
    std::function<bool(const QString& Pregunta)> Confirmar;
    // The user's access to the article master ("Total" lets a new component become an article).
    // Default: the central data module's for the active user.
    std::function<QString()> AccesoMaestroArticulos;

    // The answer for the window's life: empty until asked, then "SI" or "NO".
    QString Respuesta() const { return m_respuesta; }

    // The manufacturing orders of the quote line of a document key ("120/2"), every state, by
    // number: those whose order-line link ("order/line", made from the two integers) names an
    // order line made from the quote line.
    QList<TOrdenFabricacionOferta> OrdenesLinea(const QString& NumeroDocumento);

    // After an operation was posted (Anterior: the row before the edit; empty for a new row,
    // which reaches production by a new launch). Answers the messages to show.
    QStringList OperacionGrabada(const QVariantMap& Fila, const QVariantMap& Anterior);
    // After a component was posted (Anterior empty for a new row).
    QStringList ComponenteGrabado(const QVariantMap& Fila, const QVariantMap& Anterior);
    // Before a component is deleted.
    QStringList ComponenteEliminado(const QVariantMap& Fila);

private:
    // The orders of the row's line when component changes follow (asking once); empty when
    // they stay in the quote.
    bool SiguenComponentes(const QVariantMap& Fila, QList<TOrdenFabricacionOferta>& Ordenes);
    void CrearArticuloComponente(const QVariantMap& Fila, QStringList& Mensajes);
    void GrabarComponenteRuta(const QVariantMap& Fila, const QVariantMap& Anterior, QStringList& Mensajes);
    void GrabarComponenteOrden(const TOrdenFabricacionOferta& Orden, const QVariantMap& Fila, const QVariantMap& Anterior,
                               QStringList& Mensajes);
    void EliminarComponenteOrden(const TOrdenFabricacionOferta& Orden, const QVariantMap& Fila, QStringList& Mensajes);
    // The order's component row of the routing's article, the component code and quantity;
    // -1 when none.
    int SecuenciaEnOrden(int Orden, const QVariantMap& Componente);
    bool AgregarComponenteOrden(const TOrdenFabricacionOferta& Orden, const QVariantMap& Fila);
    // Re-posts the order's work parts of the consuming operation; false (the message in
    // Mensaje) at the first that fails.
    bool ActualizarPartesOperacionOrden(int Orden, const QVariantMap& Fila, QString& Mensaje);
    // The columns of Tabla that a routing component also has.
    QStringList ColumnasComunes(const QString& Tabla);
    void Ejecutar(const QString& Sql, const QVariantList& Valores);

    TXOQDatabase* m_db;
    QString m_respuesta;
};
