/*
 * Puts a set of database checks in front of the promotions engine and turns whatever goes wrong
 * into one message for the user. Aplicar opens the transaction and runs MotivoRechazo inside it,
 * and only an empty reason lets the engine work on the order. Refusals, engine failures and
 * exceptions all end in the same text, which decides both the warning and the result.
 */
#include "sales/orders/AplicacionPromocionesPedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/PromocionesPedido.h"
#include "sales/orders/TMDCommonTarvelo.h"
#include "sales/orders/TMDPedidos.h"
#include "stock/TMDAlmacen.h"

#include <stdexcept>

namespace
{
const QString kRechazoEstadoPromociones = QStringLiteral("¡ No se pueden aplicar promociones a este pedido !");
const QString kRechazoServidoPromociones =
    QStringLiteral("¡No se pueden aplicar promociones un pedido parcial o totalmente servido!");
const QString kRechazoAplicadasPromociones = QStringLiteral("¡Este pedido ya tiene promociones aplicadas!");

// Whether the statement finds a row; a statement that fails raises (the caller refuses).
bool HayFilaPromociones(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = c.Execute(Sql, Valores);
    // Raising keeps a failed query from reading as "no row found", which MotivoRechazo would take
    // as leave to go on.
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    return !r.rows.isEmpty();
}
} // namespace

// The engine holds on to the stock module built just before it: m_almacen is declared ahead of
// m_promociones, so it is built first and destroyed last. Keep that order in the class.
TAplicacionPromocionesPedido::TAplicacionPromocionesPedido(TXOQDatabase* Database, TMDPedidos& Pedidos)
    : m_db(Database)
    , m_pedidos(Pedidos)
    , m_almacen(std::make_unique<TMDAlmacen>(nullptr, Database))
    , m_promociones(std::make_unique<TPromocionesPedido>(Database, *m_almacen))
{
}

// Defaulted here because unique_ptr needs the complete types to delete them, and the header only
// declares their names.
TAplicacionPromocionesPedido::~TAplicacionPromocionesPedido() = default;

TPromocionesPedido& TAplicacionPromocionesPedido::Promociones()
{
    return *m_promociones;
}

QString TAplicacionPromocionesPedido::MotivoRechazo(int NumeroRegistro)
{
    // The state shown in the window: a pending order with forecast lines reads
    // "Pendiente (Previsto)" and is refused as well.
    if (m_pedidos.EstadoGlobalPedido(NumeroRegistro) != kEstadoPendiente)
        return kRechazoEstadoPromociones;
    TSqlConnection& c = m_db->Conexion();
    if (HayFilaPromociones(c, QStringLiteral("SELECT 1 FROM LALBARAN WHERE NumeroRegistro = ?"), {NumeroRegistro}))
        return kRechazoServidoPromociones;
    // One statement covers header and lines, so the number is bound twice. COALESCE makes a null
    // code count as no promotion.
    if (HayFilaPromociones(c,
                           QStringLiteral("SELECT 1 FROM PEDIDO WHERE NumeroRegistro = ? AND COALESCE(CodigoPromocion, '') <> ''"
                                          " UNION ALL SELECT 1 FROM LPEDIDO WHERE NumeroRegistro = ?"
                                          " AND COALESCE(CodigoPromocion, '') <> ''"),
                           {NumeroRegistro, NumeroRegistro}))
        return kRechazoAplicadasPromociones;
    return {};
}

bool TAplicacionPromocionesPedido::Aplicar(int NumeroRegistro)
{
    if (NumeroRegistro == 0)
        return false;
    QString aviso;
    try {
        // The checks and the run in one transaction: nothing served in between goes unnoticed.
        EnTransaccion(m_db, [&] {
            aviso = MotivoRechazo(NumeroRegistro);
            if (!aviso.isEmpty())
                return false;
            if (m_promociones->AplicarPromocionesPedido(NumeroRegistro))
                return true;
            // The fixed prefix keeps the text non-empty even when Error is blank, so a failed run
            // is not returned as applied.
            aviso = QStringLiteral("¡No se han podido aplicar las promociones! Motivo: ") + m_promociones->Error;
            return false;
        });
    } catch (const std::exception& e) {
        aviso = QStringLiteral("¡No se han podido aplicar las promociones! Motivo: ") + QString::fromStdString(e.what());
    }
    // Shown once EnTransaccion has returned, so the work is not held open while the user reads the
    // message.
    if (!aviso.isEmpty())
        MensajeAviso(aviso);
    return aviso.isEmpty();
}
