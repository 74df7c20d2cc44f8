/*
 * Opens the production-order window for one order line, filled as an order import. It reaches the
 * window only through names (class, properties, child objects, method), so a name changed on one
 * side still compiles and fails only when run.
 */
#include "sales/orders/windows/LanzamientoOrdenFabricacion.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Form.h"
#include "sales/orders/OrdenFabricacionLinea.h"

#include <QVariantMap>

void AbrirLanzamientoOrdenFabricacion(const TLanzamientoLineaPedido& Lanzamiento)
{
    TForm* ventana = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfPRODORDA"), nullptr);
    if (!ventana)
        return;
    const TPeticionOrdenFabricacion& p = Lanzamiento.Peticion;
    const QVariantMap propiedades{{QStringLiteral("EsImportacionPedido"), true},
                                  {QStringLiteral("Descripcion"), Lanzamiento.Descripcion},
                                  {QStringLiteral("NumeroPedido"), p.NumeroPedido},
                                  {QStringLiteral("CodigoArticulo"), p.CodigoArticulo},
                                  {QStringLiteral("CodigoCliente"), p.CodigoCliente},
                                  {QStringLiteral("Cantidad"), p.Cantidad},
                                  {QStringLiteral("FechaEntrega"), p.FechaEntrega},
                                  {QStringLiteral("Version"), p.Version},
                                  {QStringLiteral("Observaciones"), p.Observaciones}};
    // Properties are set in alphabetical order, before the window shows, so its setters cannot
    // count on the order written above.
    for (auto it = propiedades.cbegin(); it != propiedades.cend(); ++it)
        ventana->setProperty(it.key().toUtf8().constData(), it.value());
    ventana->show();
    // Its checks run as for an imported order; a window without them accepts the data.
    bool valida = true;
    QObject* importar = ventana->findChild<QObject*>(QStringLiteral("pbImportar_Pedido"));
    // If the window has no such method the call fails and valida keeps its initial true.
    QMetaObject::invokeMethod(ventana, "ValidacionDatosOK", Q_RETURN_ARG(bool, valida), Q_ARG(QObject*, importar));
    if (valida)
        return;
    // Refused data leaves the window open, with the focus on the article for correction.
    if (auto* articulo = ventana->findChild<QWidget*>(QStringLiteral("EditCodigoArticulo")))
        articulo->setFocus();
}
