// "Importar pedidos desde la Cartera de Pedidos" of the delivery-note window: the number of a
// new note (with its series), the selection dialog, and the import of what was chosen, cycle
// after cycle in the mode "Articulo-Cantidad" until the dialog comes back empty.
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/deliverynotes/ImportacionPedidos.h"
#include "sales/deliverynotes/TfFACTALBA.h"
#include "sales/deliverynotes/TfFACTIPED.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

// The number of the note the cycle writes into; false (after the message) when there is none.
bool TfFACTALBA::NumeroImportacionPedidos(int& Numero)
{
    // For a note on screen the number comes from the current row of Table1. A 0 ends the import at
    // the caller without a message.
    if (!EsNuevoAlbaran) {
        Numero = Table1->FieldByName(kNumeroAlbaran)->AsInteger();
        return Numero != 0;
    }
    QString serie;
    // The box starts from the series accepted last time or, when there is none yet, from the
    // lowest code in SERIE.
    if (SeriesActivas()) {
        serie = SerieAnterior;
        if (serie.isEmpty()) {
            const TSqlResult r = Table1->Database()->Conexion().Execute(QStringLiteral("SELECT MIN(Codigo) FROM SERIE"));
            serie = r.rows.value(0).value(0).toString();
        }
        // A null answer leaves before a number is requested and with SerieAnterior unchanged.
        if (MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), serie).isNull())
            return false;
        // Brings the typed text to a plain number: " 03 " becomes "3", while an empty or
        // non-numeric answer becomes "0".
        serie = QString::number(serie.trimmed().toInt());
    }
    QString error;
    if (!Servicio().NumeroNuevo(serie, Numero, FormaPagoSerie, ModalidadIVASerie, error)) {
        MensajeAviso(error);
        return false;
    }
    // Kept only once a number was obtained, so a series that NumeroNuevo refused is not proposed
    // next time.
    if (SeriesActivas())
        SerieAnterior = serie;
    return true;
}

// Each pass obtains a note number, shows a fresh dialog and imports its selection. The loop ends
// when there is no number, nothing was chosen or the import failed, and after a single import in
// customer mode.
void TfFACTALBA::pbImportar2_PedidoClick(QObject*)
{
    if (TModuloDatos::TieneFiltros(Table1)) {
        MensajeAviso(QStringLiteral("¡Debe eliminar los filtros antes de realizar este proceso!"));
        return;
    }
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                              QStringLiteral("Seleccionar los Pedidos a Incorporar")))
        return;
    // Cleared before the loop because only NumeroNuevo receives them: an import into an existing
    // note must not carry the values of an earlier new one.
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    if (ModalidadPorDefectoImportacionPedidos.isEmpty())
        ModalidadPorDefectoImportacionPedidos = TSeleccionPedidos::kModoCliente;
    EsNuevoAlbaran = Confirmado(QStringLiteral("¿Desea crear un nuevo albarán?"));
    // A new note takes its customer from the orders, so the dialog opens in customer mode whatever
    // was used before.
    if (EsNuevoAlbaran)
        ModalidadPorDefectoImportacionPedidos = TSeleccionPedidos::kModoCliente;
    for (;;) {
        TDatosImportacionPedidos datos;
        datos.EsNuevoAlbaran = EsNuevoAlbaran;
        // From the second pass on EsNuevoAlbaran is false, so this reads the row that the Locate
        // of the previous pass left current.
        if (!NumeroImportacionPedidos(datos.NumeroAlbaran))
            return;
        TfFACTIPED dialogo(Table1->Database(), *m_almacen, *m_facturacion, this);
        dialogo.ClienteSeleccionPedidos = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
        dialogo.ModalidadSeleccionPedidos = ModalidadPorDefectoImportacionPedidos;
        if (m_almacen->Parametros().ControlAlmacenes == QLatin1String("SI"))
            dialogo.AlmacenSeleccionPedidos = EditCodigoAlmacenSalida->currentData().toString();
        const bool elegidas = MostrarSeleccionPedidos ? MostrarSeleccionPedidos(dialogo) : dialogo.ImportacionPedidos();
        // Read back before the result is tested, so that a mode changed in the dialog is
        // remembered even when nothing was chosen.
        ModalidadPorDefectoImportacionPedidos = dialogo.ModalidadSeleccionPedidos;
        if (!elegidas)
            return;
        datos.FormaPagoSerie = FormaPagoSerie;
        datos.ModalidadIVASerie = ModalidadIVASerie;
        datos.AlmacenSalida = dialogo.AlmacenSeleccionPedidos;
        datos.DatosLotes = dialogo.Seleccion.DatosLotes;
        datos.Lineas = dialogo.Seleccion.Lineas;
        QString error;
        const auto zoom = ZoomDuranteImportacion();
        const bool ok = ImportacionPedidos().Importar(datos, error);
        if (!ok && !error.isEmpty())
            MensajeAviso(error);
        Table1->Refresh();
        // Importar may have moved the number forward, so the search uses the value it left in
        // datos, not the one proposed.
        if (ok)
            Table1->Locate(kNumeroAlbaran, datos.NumeroAlbaran);
        ReabrirLineas(0);
        if (!ok || ModalidadPorDefectoImportacionPedidos == TSeleccionPedidos::kModoCliente) {
            // Read after the Locate, so the notices concern the customer of the note just written.
            const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
            if (ok && m_facturacion->EstaEnRiesgo(cliente))
                MensajeAviso(QStringLiteral("¡El riesgo supera el límite establecido para el cliente!"));
            if (ok && m_facturacion->TieneEfectosImpagados(cliente))
                MensajeAviso(QStringLiteral("¡El cliente tiene efectos impagados!"));
            return;
        }
        // The next batch goes into the same note.
        EsNuevoAlbaran = false;
    }
}

TImportacionPedidos TfFACTALBA::ImportacionPedidos()
{
    // A new object for each import, so no header data is carried from one pass to the next.
    return TImportacionPedidos(Table1->Database(), *m_facturacion, *m_almacen, Servicio());
}
