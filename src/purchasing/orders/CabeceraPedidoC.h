#pragma once
// The rules of a purchase order's header as the purchase-order window applies them, each a
// question answered from the database so that it is tested without the window: the number of a
// new order (by series or the highest plus one) and its range, the header's checks, the
// supplier's defaults, the lines following the header's supplier and date, and the accounting
// destination check the lines share.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TMDCompras;
class TSqlConnection;
class TXOQDatabase;

// The process whose right lets a user save a held ("Retenido") order.
inline const QString kProcesoPedidosRetenidos = QStringLiteral("Introducir Pedidos de Compra Retenidos");

class TCabeceraPedidoC
{
public:
    static constexpr qint64 kNumeroMaximo = 999999999;

    TCabeceraPedidoC(TXOQDatabase* Database, TMDCompras& Compras);

    // A question to the user, true for "SI" (default: the data layer's, "NO" when silent).
    std::function<bool(const QString& Pregunta)> Confirmar;
    // Whether the active user holds a process right (default: the data module's rights; no
    // module: refused).
    std::function<bool(const QString& Proceso)> ProcesoAutorizado;

    // PARACCOM.SeriesPedidosC is "SI" (read afresh).
    bool SeriesActivas();
    // The number of a new order: with series that of the series typed, with its payment terms
    // (0: none) and VAT mode; without series the highest order plus one. False with "¡ No
    // existe la Serie !" for an empty or unknown series or a full one.
    bool NumeroNuevo(const QString& TextoSerie, qint64& Numero, int& FormaPagoSerie, QString& ModalidadIVASerie,
                     QString& Error);
    // The refusal of a number outside 1..999999999; empty when it may stand.
    static QString ComprobarNumero(qint64 Numero);
    // The number a new order takes when another workstation took `Numero` and the user asks
    // for another: the next one of the series holding `Numero` (with series), never past its
    // end; -1 with Error set ("¡ La Serie … está completa …") when there is none.
    qint64 NumeroReasignado(qint64 Numero, QString& Error);

    // What a check found: Errores refuse (each already a message), Informaciones and Avisos
    // are shown and let the record through.
    struct TComprobacion
    {
        QStringList Errores, Avisos, Informaciones;
        // Refused without a message (the user answered "NO").
        bool Rechazada = false;
        bool Valida() const { return Errores.isEmpty() && !Rechazada; }
    };
    // The header's checks. Campo: the field being left (empty: the whole record before its
    // save); Anterior: the header as it was when its edit began (empty for a new one).
    TComprobacion ComprobarCabecera(const QVariantMap& Cabecera, const QVariantMap& Anterior, bool Nueva,
                                    const QString& Campo = {});
    // An accounting destination (Cual 1 or 2) of a header or line: accepted when the company
    // does not ask for it, it is empty, or its table holds it; a table the parameters name
    // that does not exist refuses it. Asks "El Destino no está definido en su tabla
    // correspondiente (...). ¿Desea continuar?" for an unknown value. False with Error (empty
    // when the user answered "NO").
    bool ComprobarDestinoContable(int Cual, const QString& Valor, QString& Error);

    // The header fields the supplier gives an order, by field name; Estado
    // (PARACCOM.SituacionPedido) only for a new header. Avisos: "¡Proveedor No Homologado!"
    // when the parameters ask. TextoAviso: the supplier's notice. False for a supplier that
    // does not exist.
    bool DatosProveedor(int CodigoProveedor, int FormaPagoSerie, bool Nueva, QVariantMap& Datos,
                        QStringList& Avisos, QString& TextoAviso);

    // The order's lines take the header's supplier and date, in one statement (inside the
    // header save's transaction). False with Error.
    bool ReasignarLineas(int NumeroPedido, int CodigoProveedor, const QDateTime& Fecha, QString& Error);

private:
    TSqlConnection& Conexion();
    TXOQDatabase* m_db;
    TMDCompras& m_compras;
};
