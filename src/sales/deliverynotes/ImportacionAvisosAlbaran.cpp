// "Importar avisos de SAT" of the delivery-note window: the number of a new note (with its
// series) or the note on screen, the notice dialog, and the import of the marked notices.
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "sales/deliverynotes/ImportacionAvisos.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/deliverynotes/TfGSATIAVI.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

// Gathers the answers, dialog choices and series values into datos, then hands them to
// TImportacionAvisos; every return before Importar leaves the notice import undone.
void TfFACTALBA::pbImportar3_AvisosSATClick(QObject*)
{
    Table1->Refresh();
    // The note is looked up in Table1 at the end, and an active filter could hide it from that
    // Locate.
    if (TModuloDatos::TieneFiltros(Table1)) {
        MensajeAviso(QStringLiteral("¡Debe eliminar los filtros antes de realizar este proceso!"));
        return;
    }
    if (ModalidadPorDefectoImportacionPedidos.isEmpty())
        ModalidadPorDefectoImportacionPedidos = QStringLiteral("Cliente");
    QString respuesta;
    EsNuevoAlbaran =
        MensajeConfirmacion(QStringLiteral("¿Desea crear un nuevo albarán?"), QStringLiteral("NO"), respuesta) ==
        QLatin1String("SI");
    // Both members are reset before the number is asked for and are copied into datos after the
    // dialog, so values left by an earlier import cannot reach this one.
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    TDatosImportacionAvisos datos;
    datos.EsNuevoAlbaran = EsNuevoAlbaran;
    if (!NumeroImportacionPedidos(datos.NumeroAlbaran))
        return;
    TfGSATIAVI dialogo(Table1->Database(), this);
    dialogo.ClienteSeleccionAvisos = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    // MostrarSeleccionAvisos, when set, takes the place of the dialog's own ImportacionAvisos; a
    // false from either one ends the import without a message.
    if (!(MostrarSeleccionAvisos ? MostrarSeleccionAvisos(dialogo) : dialogo.ImportacionAvisos()))
        return;
    for (const QString& n : dialogo.ListaAvisoSeleccionado)
        datos.Avisos << n.toInt();
    datos.AvisoActual = dialogo.AvisoActual();
    datos.FormaPagoSerie = FormaPagoSerie;
    datos.ModalidadIVASerie = ModalidadIVASerie;
    QString error;
    TImportacionAvisos importacion(Table1->Database(), *m_facturacion, *m_almacen, Servicio());
    // Held in a variable so that it lasts until the handler returns, past the import and the
    // refreshes.
    const auto zoom = ZoomDuranteImportacion();
    const bool ok = importacion.Importar(datos, error);
    if (!ok && !error.isEmpty())
        MensajeAviso(error);
    // Runs after a failure too. On success it has to come before Locate, which searches the
    // refreshed rows.
    Table1->Refresh();
    if (!ok)
        return;
    Table1->Locate(QStringLiteral("NumeroAlbaran"), datos.NumeroAlbaran);
    ReabrirLineas(0);
    const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    // Risk and unpaid bills are looked at once the import has succeeded: both messages inform and
    // undo nothing.
    if (m_facturacion->EstaEnRiesgo(cliente))
        MensajeAviso(QStringLiteral("¡El riesgo supera el límite establecido para el cliente!"));
    if (m_facturacion->TieneEfectosImpagados(cliente))
        MensajeAviso(QStringLiteral("¡El cliente tiene efectos impagados!"));
}
