/*
 * Shows the user the outcome of sendings and the reminder of invoices still unsent. The response
 * text goes through informerespuestatbai::Html, which is told whether a ticket window is active,
 * and the resulting HTML is opened in the detail viewer. The reminder asks the module for pending
 * invoices and creates the batch window through the class registry, by name.
 */
#include "tax/windows/InformeEnvioTBAI.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Form.h"
#include "tax/services/InformeRespuestaTBAI.h"
#include "tax/services/TMDTicketBAI.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

bool EsVentanaPuntoVenta()
{
    // Without an MDI area, an active subwindow or a widget inside it the name stays empty and
    // matches neither ticket window.
    QMdiArea* area = EntornoVentanas().AreaMDI;
    QMdiSubWindow* activa = area ? area->activeSubWindow() : nullptr;
    const QString nombre = activa && activa->widget() ? activa->widget()->objectName() : QString();
    return nombre == QLatin1String("fPUNTTICK") || nombre == QLatin1String("fPUNTTIC2");
}

void MostrarMsgEnviarTicketBAI(const QString& Texto)
{
    const QString html = informerespuestatbai::Html(Texto, EsVentanaPuntoVenta(), ScaleValue(12),
                                                    ScaleValue(13));
    if (html.isEmpty())
        return;
    // The normal cursor while the report is read, whatever the process had set.
    const bool cursorPropio = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack, so the one pushed here is popped once below and the caller's
    // cursor returns.
    if (cursorPropio)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    VisualizarDetalle(html, QStringLiteral("Informe de Respuesta"),
                      QStringLiteral("Interprete=HTML\r\nFormato=500,400"));
    if (cursorPropio)
        QApplication::restoreOverrideCursor();
}

bool CheckFacturasTBAIPendientes(TMDTicketBAI& MDTicketBAI)
{
    if (MDTicketBAI.FacturasTBAIPendientes().isEmpty())
        return false;
    MensajeInformacion(QStringLiteral("Tiene facturas pendientes de enviar a TicketBAI. Debe "
                                      "realizar este proceso inmediatamente. "));
    if (ModuloDatos && ModuloDatos->AccesoProgramaAutorizado(
                           CodigoUsuarioActivo, QStringLiteral("Envío de Facturas a TicketBAI/BATUZ"))) {
        // A null window leaves the reminder as the only effect, and the result is still true.
        if (TForm* f = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfTBAISRVE"))) {
            f->setObjectName(QStringLiteral("fTBAISRVE"));
            f->show();
        }
    }
    return true;
}
