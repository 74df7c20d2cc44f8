// "Importar ofertas a cliente" of the order window: whether a new order is made, the choice of
// quote lines, the series of a new order, then the import service, all or nothing.
#include "sales/orders/windows/TfPEDIPEDI.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"
#include "sales/orders/EstadosOfertaPedido.h"
#include "sales/orders/ImportacionOfertasPedido.h"
#include "sales/orders/windows/TfPEDIIOFE.h"

namespace
{
QVector<TLineaImportacionOferta> LineasElegidas(const QVector<TLineaSeleccionOferta>& Elegidas)
{
    QVector<TLineaImportacionOferta> lineas;
    for (const TLineaSeleccionOferta& e : Elegidas)
        lineas << TLineaImportacionOferta{e.NumeroOferta, e.Linea, e.Cantidad, e.Estado};
    return lineas;
}
} // namespace

void TfPEDIPEDI::pbImportar2_OfertaClick(QObject*)
{
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    if (TModuloDatos::TieneFiltros(Table1)) {
        MensajeAviso(QStringLiteral("¡Debe eliminar los filtros antes de realizar este proceso!"));
        return;
    }
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    TDatosImportacionOfertas datos;
    const bool nuevo = Confirmado(QStringLiteral("¿ Desea crear un nuevo pedido ?"));
    datos.NumeroRegistro = nuevo ? 0 : PedidoActual();
    if (!nuevo && datos.NumeroRegistro == 0)
        return;
    TfPEDIIOFE seleccion(nullptr, m_almacen, BaseDatosPrograma());
    seleccion.CodigoClienteOfertas =
        PedidoActual() == 0 ? 0 : Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    if (MostrarSeleccionOfertas)
        MostrarSeleccionOfertas(seleccion);
    else
        seleccion.ImportacionOfertas();
    if (seleccion.Elegidas.isEmpty())
        return;
    datos.Lineas = LineasElegidas(seleccion.Elegidas);
    datos.EsOfertaParcial = seleccion.EsOfertaParcial;
    TImportacionOfertasPedido importacion(BaseDatosPrograma(), *m_facturacion, *m_pedidos, EstadosOfertaPedidoPrograma());
    if (nuevo && !importacion.PreguntarSerie(datos))
        return;
    FormaPagoSerie = datos.FormaPagoSerie;
    ModalidadIVASerie = datos.ModalidadIVASerie;
    TResultadoImportacionOfertas resultado;
    {
        const auto zoom = ZoomDuranteImportacion();
        if (!importacion.Importar(datos, resultado)) {
            MensajeAviso(QStringLiteral("¡ No se han importado las ofertas ! Motivo: ") + resultado.Error);
            return;
        }
    }
    if (!resultado.TextoAviso.isEmpty() && ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Pedido:"), resultado.TextoAviso);
    for (const QString& aviso : resultado.Avisos)
        MensajeAviso(aviso);
    if (!resultado.Omitidas.isEmpty())
        MensajeAviso(QStringLiteral("Las siguientes líneas de oferta no se han importado:\n") +
                     resultado.Omitidas.join(QLatin1Char('\n')));
    m_pendientesPedido = -1;
    Table1->Refresh();
    Table1->Locate(QStringLiteral("NumeroRegistro"), resultado.NumeroRegistro);
    ReabrirLineas(0);
    for (const int linea : resultado.Lineas)
        OfrecerEspecificacion(resultado.NumeroRegistro, linea);
}
