/*
 * Each function here builds its view with TVistaDetalleOF and hands it to VerVistaDetalle, the one
 * place that opens the viewer and reports a failure. How the viewer appears is decided by a
 * replaceable function that is fetched again for each view.
 */
#include "production/core/windows/DetallesOrdenFabricacion.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVDET.h"
#include "production/core/VistasDetalleOrden.h"

bool VerVistaDetalle(TSqlConnection& Empresa, const TVistaDetalleOF& v)
{
    // An empty view ends without a message, unlike a statement that fails, so a caller that gets
    // false cannot tell the two apart.
    if (v.Vacia)
        return false;
    QString error;
    if (TfGENEVDET::VerConsulta(&Empresa, v.Titulo, v.Columnas, QString(), v.Sql, v.Parametros,
                                MostrarDetalleOrdenFabricacion(), &error))
        return true;
    MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!. Motivo: ") + error);
    return false;
}

std::function<void(TfGENEVDET*)>& MostrarDetalleOrdenFabricacion()
{
    // Created on the first call and returned by reference, so a function assigned by a caller
    // stays in force for the views opened afterwards.
    static std::function<void(TfGENEVDET*)> mostrar = [](TfGENEVDET* Visor) { Visor->ShowModal(); };
    return mostrar;
}

bool VerDetalledePartesdeTrabajo(TSqlConnection& Empresa, qint64 NumeroOrden, qint64 NumeroSecuencia)
{
    return VerVistaDetalle(Empresa, TVistaDetalleOF::PartesTrabajo(NumeroOrden, NumeroSecuencia));
}

bool VerDetalledePartesdeMateriales(TSqlConnection& Empresa, qint64 NumeroOrden, const QString& CodigoComponente)
{
    return VerVistaDetalle(Empresa, TVistaDetalleOF::PartesMateriales(NumeroOrden, CodigoComponente));
}

bool VerDetalledePedidosaProveedorOrden(TSqlConnection& Empresa, qint64 NumeroOrden, qint64 NumeroSecuencia)
{
    return VerVistaDetalle(Empresa, TVistaDetalleOF::PedidosProveedor(NumeroOrden, NumeroSecuencia));
}

bool VerDetalledePedidosdeClienteOrden(TSqlConnection& Empresa, qint64 NumeroOrden)
{
    // The connection is used twice: first to read the order's NumeroPedido, then to run the view.
    return VerVistaDetalle(Empresa, TVistaDetalleOF::PedidosCliente(Empresa, NumeroOrden));
}

bool VerDetalledeComponentesOrden(TSqlConnection& Empresa, qint64 NumeroOrden, const QString& CodigoArticulo,
                                  qint64 NumeroOperacion)
{
    return VerVistaDetalle(Empresa, TVistaDetalleOF::Componentes(NumeroOrden, CodigoArticulo, NumeroOperacion));
}
