/*
 * Wraps ExportarOrdenMES with what the user sees: confirmation, progress, cancellation and the
 * final message. The export calls back into two lambdas, which use the local progress window and
 * the global EscapePulsado.
 */
#include "production/core/windows/ExportacionMESOrden.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "production/core/TMDProduccion.h"

#include <QApplication>

bool ExportarOrdenMESVentana(TMDProduccion& Produccion, int NumeroOrden, TClienteMES& Cliente)
{
    // The number is tested first, so an order of 0 or less ends without a question.
    if (NumeroOrden <= 0 ||
        !Confirmado(QStringLiteral("¿Desea exportar la Orden de Fabricación %1 al MES?").arg(NumeroOrden)))
        return false;
    TOpcionesExportacionMES opciones;
    if (ModuloDatos)
        opciones.CategoriaProceso = ModuloDatos->CategoriaGrupoPorDefecto(QStringLiteral("Proceso"));
    TProgresoDatos progreso(QStringLiteral("Exportación al MES"), QStringLiteral("Exportando la Orden %1").arg(NumeroOrden));
    opciones.Progreso = [&](const QString& Tabla, int Registro) {
        progreso.Texto(QStringLiteral("Enviando el registro %1 (%2)").arg(Registro).arg(Tabla));
    };
    // Cleared just before the export, or an Escape pressed earlier would cancel it at the first
    // check.
    EscapePulsado = false;
    // The export runs in this thread, so key presses wait in the queue; they have to be processed
    // here before the flag can show an Escape.
    opciones.Cancelado = [] {
        QApplication::processEvents(QEventLoop::AllEvents);
        return EscapePulsado;
    };
    const TResultadoExportacionMES r = ExportarOrdenMES(Produccion, NumeroOrden, Cliente, opciones);
    if (!r.Ok) {
        MensajeAviso(r.Error);
        return false;
    }
    if (!r.Respuesta.isEmpty())
        MensajeAviso(QStringLiteral("Se han enviado %1 registros al MES. Su última respuesta: %2")
                         .arg(r.Enviados)
                         .arg(r.Respuesta));
    else
        MensajeInformacion(QStringLiteral("Se han enviado %1 registros al MES.").arg(r.Enviados));
    return true;
}
