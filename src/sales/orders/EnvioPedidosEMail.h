#pragma once
// The batch e-mailing of customer orders, without windows: the orders of a selection whose
// customer issues orders the way the ticked boxes ask (one statement, the customers'
// instructions read with the orders), each handed to the sender in number order, every result
// counted and the failures kept with their reason.

#include "sales/engine/TMDFacturacion.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class TSqlConnection;

// Whether a customer's order issue kind (its instruction "TipoEmisionPedido") is taken by the
// boxes: "Papel o Normal" takes no kind, "Normal", "Ambas" and any kind with "Papel"; "E-Mail"
// takes "E-Mail", "Ambas" and "Papel+E-Mail". The rule the bulk e-mails of documents share.
bool EmisionDocumentoTomada(const QString& TipoEmision, bool Normal, bool EMail);

struct TSeleccionEnvioPedidos
{
    qint64 DesdePedido = 0, HastaPedido = 999999999;
    qint64 DesdeCliente = 0, HastaCliente = 999999999;
    qint64 DesdeAgente = 0, HastaAgente = 9999;
    qint64 DesdeResponsable = 0, HastaResponsable = 9999;
    QDate DesdeFecha, HastaFecha;
    bool Normal = false, EMail = true;
};

struct TResultadoEnvioPedidos
{
    qint64 Enviados = 0;
    // The orders not sent, each with the reason.
    QList<QPair<qint64, QString>> Fallidos;
};

// The orders to send, in number order (order numbers ranged as numbers). False with Error.
bool PedidosAEnviar(TSqlConnection& Conexion, const TSeleccionEnvioPedidos& Seleccion, QList<qint64>& Pedidos,
                    QString& Error);
// Sends each order (Progreso first names it); a failure is kept and the others go on.
TResultadoEnvioPedidos EnviarPedidos(const QList<qint64>& Pedidos,
                                     const std::function<TMDFacturacion::TResultadoEMail(qint64 Pedido)>& Enviar,
                                     const std::function<void(qint64 Pedido)>& Progreso = {});
