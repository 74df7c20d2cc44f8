/*
 * Warns when a specification could not be written, or else opens the registered master window and
 * moves its table to the line's customer and article.
 */
#include "sales/orders/windows/MaestroEspecificacionLinea.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Form.h"

void MostrarEspecificacionLinea(bool Mostrar, const QString& Error, const QVariant& CodigoCliente,
                                const QString& CodigoArticulo)
{
    if (!Error.isEmpty()) {
        MensajeAviso(QStringLiteral("Ha sido imposible generar/actualizar la especificación."));
        return;
    }
    const QString clase = QStringLiteral("TfFACTECLA");
    // A program that does not register this window returns here without a message.
    if (!Mostrar || !TRegistroClases::Instance().TieneVentana(clase))
        return;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(clase, nullptr);
    auto* tabla = ventana
                      ? qobject_cast<TXOQTable*>(ventana->FindComponent(QStringLiteral("Table1")))
                      : nullptr;
    if (!tabla) {
        delete ventana;
        return;
    }
    ventana->show();
    const QVariantList clave = {CodigoCliente, CodigoArticulo.trimmed()};
    // Active() is tested first, so a closed table gives the same warning as a missing row and is
    // not searched.
    if (!tabla->Active() ||
        !tabla->Locate(QStringLiteral("CodigoCliente;CodigoArticulo"), QVariant(clave)))
        MensajeAviso(QStringLiteral("¡Ha sido imposible encontrar la especificación!"));
}
