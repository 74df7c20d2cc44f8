#include "quality/windows/ListadosCalidad.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/DialogoMensajes.h"
#include "stock/TablasListado.h"

#include <QApplication>

namespace ListadosCalidad
{
std::function<bool()> Seguir()
{
    ListadoCancelado = false;
    return [] {
        QApplication::processEvents(QEventLoop::AllEvents);
        return !ListadoCancelado;
    };
}

bool Grabar(TSqlConnection& General, const QString& Tabla, const QList<TColumnaLista>& Columnas,
            const QList<QVariantMap>& Filas)
{
    QString error;
    if (GrabarTablaListado(General, Tabla, Columnas, Filas, error))
        return true;
    MensajeAviso(error);
    return false;
}
} // namespace ListadosCalidad
