#pragma once
// The copy of a customer order into a new order with a new date: the header and every line are
// copied and the copy starts afresh (states pending, no manufacturing order or quote behind its
// lines, no virtual point-of-sale request or payment, the payment method and freight VAT of the
// chosen series). The copy and its reset are one transaction: a failure leaves no copy and no
// number used.
//
// The questions (date, number or series) go through the data layer's messages, so the order
// window only calls Duplicar and moves to the number it answers.

#include "platform/base/Reloj.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class TXOQDatabase;
class TMDPedidos;
class TMDAlmacen;

// What the copy is made with, as the user answered.
struct TDatosDuplicacionPedido
{
    QDate Fecha;              // the new order's date (also its lines')
    qint64 Numero = 0;        // without series: the number asked (taken meanwhile: the next free)
    qint64 CodigoSerie = -1;  // with series: the series the number comes from (-1: none)
    int FormaPagoSerie = 0;   // the series' payment method (0: the copy keeps the order's)
    QString ModalidadIVASerie; // the series' VAT mode (empty: the copy keeps its freight VAT)
};

class TDuplicacionPedido
{
public:
    TDuplicacionPedido(TXOQDatabase* Database, TMDPedidos& Pedidos);
    ~TDuplicacionPedido();

    // The whole action on the order shown: asks the date and the number (or the series), then
    // copies. Answers the copy's number; 0 when an answer ended the action, a check refused it
    // (its warning shown) or the copy failed ("¡No se ha podido duplicar el registro!. Motivo: "
    // shown, nothing written).
    qint64 Duplicar(int NumeroRegistro, const QDate& Hoy = Reloj::Hoy());

    // The questions alone; false when the action ends (empty answer, a date that is no date, a
    // number out of range, a series that does not exist or has no number left).
    bool Preguntar(int NumeroRegistro, const QDate& Hoy, TDatosDuplicacionPedido& Datos);

    // The copy and its reset in one transaction, without questions. Answers the copy's number,
    // 0 with the reason in Error and nothing written.
    qint64 Copiar(int NumeroRegistro, const TDatosDuplicacionPedido& Datos, QString& Error);

    // Called with 1, 2, ... before each statement that writes; a test throws from it to prove
    // that a fault at any statement leaves everything as it was.
    std::function<void(int Sentencia)> PuntoControl;

    // The highest order number: 999999999 (a number of ten digits is no order number).
    static constexpr qint64 kNumeroMaximo = 999999999;

private:
    bool PreguntarNumero(int NumeroRegistro, TDatosDuplicacionPedido& Datos);
    bool PreguntarSerie(int NumeroRegistro, TDatosDuplicacionPedido& Datos);
    bool CopiarFilas(int NumeroRegistro, qint64 Copia, QString& Error);
    bool Restablecer(int NumeroRegistro, qint64 Copia, const TDatosDuplicacionPedido& Datos, QString& Error);
    TMDAlmacen& Almacen();

    TXOQDatabase* m_db;
    TMDPedidos& m_pedidos;
    std::unique_ptr<TMDAlmacen> m_almacen;
};
