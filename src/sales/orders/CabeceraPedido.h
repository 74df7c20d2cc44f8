#pragma once
// The rules of an order's header as the order window applies them, each a question answered
// from the database (so they are tested without the window): the number of a new order typed
// as a series, the range of a typed number, the header's checks, and the customer's defaults
// with the series' payment terms and the first shipping address.

#include <QString>
#include <QStringList>
#include <QList>
#include <QPair>
#include <QVariantMap>

class TMDPedidos;
class TSqlConnection;
class TXOQDatabase;

class TCabeceraPedido
{
public:
    static constexpr qint64 kNumeroMaximo = 999999999;

    TCabeceraPedido(TXOQDatabase* Database, TMDPedidos& Pedidos);

    // Whether new orders are numbered by series (PARAPEDI.Series "SI", read afresh).
    bool SeriesActivas();
    // The new order's number of the series typed, with the series' payment terms (0: none)
    // and VAT mode. Without series the highest order plus one. False with "¡ No existe la
    // Serie !" for an empty or unknown code and for a full series.
    bool NumeroNuevo(const QString& TextoSerie, qint64& Numero, int& FormaPagoSerie,
                     QString& ModalidadIVASerie, QString& Error);
    // The refusal of a typed order number outside 1..999999999; empty when it may stand.
    static QString ComprobarNumero(qint64 Numero);

    // The header's checks before it is saved. Errores refuse the save (a new order without
    // customer); Avisos only warn (another order of the customer with the same SuPedido).
    struct TComprobacion
    {
        QStringList Errores;
        QStringList Avisos;
    };
    TComprobacion ComprobarCabecera(const QVariantMap& Cabecera, bool Nueva);

    // The header fields the customer gives a new or edited order, by field name: the order
    // data module's defaults, the series' payment terms over the customer's, the account
    // manager and forwarder, the carriage amount of an "En Factura" customer, the carriage
    // taxes of the series' VAT mode, and the shipping address: the customer's first one when
    // its code is 1 (copied), kept when the first code is another, emptied when there is none
    // (CodigoDireccionEnvio then null). False for a customer that does not exist.
    bool DatosCliente(int CodigoCliente, int FormaPagoSerie, const QString& ModalidadIVASerie,
                      QVariantMap& Datos);
    // The name and address fields of one of the customer's shipping addresses, with
    // CodigoDireccionEnvio; empty when it does not exist.
    QVariantMap DatosDireccionEnvio(int CodigoCliente, const QString& CodigoDireccion);

    // The customer's shipping addresses (code, address) in code order.
    QList<QPair<QString, QString>> DireccionesEnvio(int CodigoCliente);

private:
    TSqlConnection& Conexion();
    TXOQDatabase* m_db;
    TMDPedidos& m_pedidos;
};
