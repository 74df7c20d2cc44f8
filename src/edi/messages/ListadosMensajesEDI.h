#pragma once
// What the two listings of stored customer messages print, gathered without a window: the
// message document (each message with its lines, optionally only the late and urgent ones, a
// late line showing the customer's backlog of that article) and the comparison with the orders
// (each message line beside the quantity already pending in the customer's orders for its day,
// the pending order lines due between two of its delivery dates and, optionally, the pending
// lines of articles the message does not mention). A message gives the row of the print
// engine's header table and the rows of its lines table, as maps of their column names.
//
// Every range, number, article, date and customer is bound; what is pending of the order lines
// comes from the stock area's pending rule in one statement for all the messages' articles and
// customers, and is matched to the lines here. The statements of a listing do not grow with its
// messages or lines (a long list of articles or customers goes in slices).

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TSqlConnection;

struct TMensajeListadoEDI {
    QVariantMap Cabecera;      // NumeroMensaje, NumeroCopias, FechaMensaje, CodigoCliente, the customer, Membrete
    QList<QVariantMap> Lineas; // NumeroMensaje, Linea and the lines table's columns
};

class TListadosMensajesEDI
{
public:
    explicit TListadosMensajesEDI(TSqlConnection& Conexion) : m_c(Conexion) {}

    // Told "Creando informe... " and the article as a line is prepared (the window's status bar).
    std::function<void(const QString&)> Estado;
    // The reason of the last failed gathering ("" when it succeeded).
    QString Error() const { return m_error; }

    // The messages numbered Desde to Hasta as the key compares them, in key order; with
    // SoloAtrasos only their lines "3 - Atrasado" and "4 - Entrega Urgente". False on a failed
    // statement (the reason in Error()).
    bool Documento(const QString& Desde, const QString& Hasta, bool SoloAtrasos, QList<TMensajeListadoEDI>& Mensajes);
    // The same messages' lines due from DesdeEntrega to HastaEntrega (both included) beside the
    // customer's pending orders; with ArticulosQueNoVienen, after them the customer's pending
    // order lines of the articles the message has no line of.
    bool Comparativo(const QString& Desde, const QString& Hasta, const QDate& DesdeEntrega, const QDate& HastaEntrega,
                     bool ArticulosQueNoVienen, QList<TMensajeListadoEDI>& Mensajes);

    // The delivery range the comparison proposes for a message of that date: a week before it
    // to the last day of the month three months after it.
    static void RangoEntrega(const QDate& FechaMensaje, QDate& Desde, QDate& Hasta);

private:
    struct TPendiente;
    using TLineasPorMensaje = QHash<QString, QList<QVariantMap>>;
    bool Reunir(const QString& Desde, const QString& Hasta, QList<TMensajeListadoEDI>& Mensajes,
                const std::function<void(const TLineasPorMensaje&)>& Trabajo);
    static void ClientesYArticulos(const QList<TMensajeListadoEDI>& Mensajes, const TLineasPorMensaje& Lineas,
                                   bool TodosLosClientes, const std::function<bool(const QVariantMap&)>& Incluir,
                                   QList<int>& Clientes, QStringList& Articulos);
    bool Cabeceras(const QString& Desde, const QString& Hasta, QList<TMensajeListadoEDI>& Mensajes);
    bool LineasMensajes(const QString& Desde, const QString& Hasta, TLineasPorMensaje& Lineas);
    bool Pendientes(const QList<int>& Clientes, const QStringList& Articulos, QList<TPendiente>& Filas);
    void PedidosSinMensaje(const QString& NumeroMensaje, const QList<QVariantMap>& LineasMensaje,
                           const QList<const TPendiente*>& Pendientes, TMensajeListadoEDI& Mensaje);
    void Informar(const QString& Articulo) const;

    TSqlConnection& m_c;
    QString m_error;
};
