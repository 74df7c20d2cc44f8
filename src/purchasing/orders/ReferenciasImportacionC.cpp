#include "purchasing/orders/ReferenciasImportacionC.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TMDAlmacen.h"

TReferenciasImportacionC::TReferenciasImportacionC(TSqlConnection& Conexion, TMDAlmacen& Almacen)
    : m_conexion(Conexion)
    , m_almacen(Almacen)
{
}

bool TReferenciasImportacionC::Existe(const QString& Sql, const QVariant& Valor)
{
    const TSqlResult r = m_conexion.Execute(Sql, {Valor});
    return r.ok && !r.rows.isEmpty();
}

QString TReferenciasImportacionC::Comprobar(bool EsLinea, const QString& Campo, const QString& Valor)
{
    const QString valor = Valor.trimmed();
    // Field names as the engine gives them (PostgreSQL folds unquoted names to lower case).
    const auto es = [&Campo](const char* Nombre) { return Campo.compare(QLatin1String(Nombre), Qt::CaseInsensitive) == 0; };
    if (!EsLinea && es("CodigoProveedor")) {
        m_proveedor = valor.toInt();
        if (!Existe(QStringLiteral("SELECT Codigo FROM PROVEEDR WHERE Codigo = ?"), m_proveedor))
            return QStringLiteral("no existe el proveedor '%1'").arg(valor);
    } else if (!EsLinea && es("CodigoMoneda")) {
        // An empty currency is the company's own, as in the window.
        if (!valor.isEmpty() && !Existe(QStringLiteral("SELECT Codigo FROM MONEDA WHERE Codigo = ?"), valor.toInt()))
            return QStringLiteral("no existe la moneda '%1'").arg(valor);
    } else if (EsLinea && es("CodigoArticulo") && EsDestinoLibre(valor)) {
        // Without a supplier the lookup would open the supplier search: only the article's codes.
        QString real;
        const bool existe = m_proveedor != 0 ? m_almacen.ExisteCodigoProveedorArticulo(m_proveedor, valor, real)
                                             : m_almacen.ExisteCodigoArticulo(valor, real);
        if (!existe)
            return QStringLiteral("no existe el artículo '%1'").arg(valor);
    }
    return {};
}
