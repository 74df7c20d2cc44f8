#include "sales/orders/TMDCommonTarvelo.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlConnection.h"

namespace
{
const QString kPrevisto = QStringLiteral("Previsto");
} // namespace

TMDCommonTarvelo::TMDCommonTarvelo(TXOQDatabase* Database)
    : m_db(Database)
{
}

void TMDCommonTarvelo::SetMsgCallBack(const QString& M)
{
    if (M.isEmpty())
        MsgCallBack.clear();
    else
        MsgCallBack += (MsgCallBack.isEmpty() ? QString() : kCRLF) + M;
}

QString TMDCommonTarvelo::EstadoGlobalPedido(int NumeroRegistro, bool ServirPrevistoPorCantidad)
{
    SetMsgCallBack({});
    if (NumeroRegistro == 0)
        return {};
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult cabecera =
        c.Execute(QStringLiteral("SELECT Estado FROM PEDIDO WHERE NumeroRegistro = ?"), {NumeroRegistro});
    if (!cabecera.ok) {
        SetMsgCallBack(cabecera.error);
        return {};
    }
    QString estado = cabecera.rows.value(0).value(0).toString();
    if (!ServirPrevistoPorCantidad || estado == kPrevisto)
        return estado;
    const TSqlResult previstas = c.Execute(
        QStringLiteral("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = ? AND Estado = ?"), {NumeroRegistro, kPrevisto});
    if (!previstas.ok) {
        SetMsgCallBack(previstas.error);
        return estado;
    }
    if (previstas.rows.value(0).value(0).toInt() > 0)
        estado += QStringLiteral(" (Previsto)");
    return estado;
}
