// The order window's actions on the whole order: its buttons and popup item hand the current
// rows to the order-actions service, which holds the dialogue and the transactions.
#include "production/core/windows/TfPRODORDE.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/Form.h"
#include "production/core/ClienteMESSoap.h"
#include "production/core/TMDProduccion.h"
#include "production/core/windows/ExportacionMESOrden.h"

#include <QTabWidget>

// The service is built on first use and kept, so every action of the window shares one instance.
// Ordenes() has to run before m_produccion is dereferenced; ExportarOrdenMESClick keeps the same
// order of calls.
TAccionesOrdenFabricacion& TfPRODORDE::Acciones()
{
    if (!m_acciones) {
        Ordenes();
        m_acciones = std::make_unique<TAccionesOrdenFabricacion>(*m_produccion);
        // The callback captures the window, so the service must not be used after the window is
        // gone; m_acciones, a member, holds it. When Buscar is not set, the null variant counts as
        // a cancelled search.
        m_acciones->BuscarPedidoCompras = [this]() -> std::optional<int> {
            const QVariant elegido = Buscar ? Buscar(QStringLiteral("PEDIDOC"), {}) : QVariant();
            // The search answers the chosen order's key values, null when cancelled.
            if (!elegido.isValid() || elegido.isNull())
                return std::nullopt;
            // A key may come as a list or as a plain value. A list (520, 3) gives 520; a plain 520
            // converts to an empty list, so the value itself is read.
            const QVariantList clave = elegido.toList();
            return int(NumeroValor(clave.isEmpty() ? elegido : clave.first()));
        };
    }
    return *m_acciones;
}

void TfPRODORDE::CrearBotonesAcciones()
{
    // The button pointer is taken by reference so that the window's own member is filled. Click is
    // captured by value in the connection, because the parameter no longer exists when the button
    // is pressed.
    const auto boton = [this](QPushButton*& Boton, const char* Nombre, const char* Texto, const char* Ayuda,
                              void (TfPRODORDE::*Click)(QObject*)) {
        Boton = new TButton(PanelControl, QString::fromUtf8(Texto));
        Boton->setObjectName(QString::fromLatin1(Nombre));
        Boton->setToolTip(QString::fromUtf8(Ayuda));
        FijarAlign(Boton, alLeft);
        connect(Boton, &QPushButton::clicked, this, [this, Click] { (this->*Click)(nullptr); });
    };
    boton(pbCerrar2_Operaciones, "pbCerrar2_Operaciones", "Finalizar Op.",
          "Finalizar todas las operaciones de la orden indicada", &TfPRODORDE::pbCerrar2_OperacionesClick);
    boton(pbCerrar_Orden, "pbCerrar_Orden", "Cerrar", "Cerrar la orden actual", &TfPRODORDE::pbCerrar_OrdenClick);
    boton(pbAbrir_Orden, "pbAbrir_Orden", "Reabrir", "Reabrir la orden actual", &TfPRODORDE::pbAbrir_OrdenClick);
    boton(pbEditar_CantidadLanzada, "pbEditar_CantidadLanzada", "Cantidad",
          "Modificar Cantidad Lanzada en la Orden de Fabricación", &TfPRODORDE::pbEditar_CantidadLanzadaClick);
    boton(pbGenerar_PedidoDeComprasAProveedor, "pbGenerar_PedidoDeComprasAProveedor", "Pedido Compra",
          "Generar un Pedido de Compra a Proveedor de la línea indicada",
          &TfPRODORDE::pbGenerar_PedidoDeComprasAProveedorClick);
}

// Call it after CrearBotonesAcciones and once the pages and grids exist: it reads the parent of
// DBGrid3 and dereferences the purchase button at the end.
void TfPRODORDE::CrearMenuAcciones()
{
    HacerEfectivaOpAlternativa1 = new TMenuItem(this, QStringLiteral("Hacer efectiva la operación alternativa actual"));
    HacerEfectivaOpAlternativa1->SetName(QStringLiteral("HacerEfectivaOpAlternativa1"));
    HacerEfectivaOpAlternativa1->OnClick = [this](QObject* s) { HacerEfectivaOpAlternativaClick(s); };
    PopupMenu1->Items()->Add(HacerEfectivaOpAlternativa1);
    const auto habilitar = [this] {
        HacerEfectivaOpAlternativa1->SetEnabled(PageControl1->currentWidget() == DBGrid3->parentWidget());
    };
    connect(PageControl1, &QTabWidget::currentChanged, this, habilitar);
    // currentChanged is emitted only when the page changes, so the first state has to be set by
    // hand.
    habilitar();
    ExportarOrdenMES1 = new TMenuItem(this, QStringLiteral("Exportar la Orden al MES"));
    ExportarOrdenMES1->SetName(QStringLiteral("ExportarOrdenMES1"));
    ExportarOrdenMES1->OnClick = [this](QObject* s) { ExportarOrdenMESClick(s); };
    PopupMenu1->Items()->Add(ExportarOrdenMES1);
    // As the other buttons: a user without the purchase-order entry cannot order from here.
    pbGenerar_PedidoDeComprasAProveedor->setEnabled(
        Acciones().ProgramaAutorizado(TAccionesOrdenFabricacion::kProgramaPedidosCompra));
}

void TfPRODORDE::ExportarOrdenMESClick(QObject*)
{
    // Export needs an existing order and a window that is only consulting, so a record being
    // inserted or edited is not sent.
    if (NumeroActual() <= 0 || Estado() != TEstadoMaestro::Consulta)
        return;
    Ordenes();
    // ClienteMES, when set, supplies the client in place of the SOAP one. The client is owned here
    // and lent by reference, so it lives until the export window's call returns.
    std::unique_ptr<TClienteMES> cliente = ClienteMES ? ClienteMES() : std::make_unique<TClienteMESSoap>();
    ExportarOrdenMESVentana(*m_produccion, NumeroActual(), *cliente);
}

void TfPRODORDE::RefrescarOrden()
{
    // The number is taken before the refresh, since NumeroActual() may follow the cursor; FindKey
    // then goes back to the same order.
    const int numero = NumeroActual();
    Table1->Refresh();
    Table1->FindKey({numero});
    // Detail tables that are not open are left closed. RegistroCambiado comes after them so that
    // it works on rows already read again.
    for (TXOQTable* t : {Table2, Table3, Table4})
        if (t->Active())
            t->Refresh();
    RegistroCambiado();
    if (pbSalir)
        pbSalir->setFocus();
}

void TfPRODORDE::pbCerrar2_OperacionesClick(QObject*)
{
    // The test order matters: with no current order the service is not even built, and the window
    // is read again only when the action answers true. The close, reopen and quantity buttons
    // follow the same pattern.
    if (NumeroActual() > 0 && Acciones().FinalizarOperaciones(NumeroActual()))
        RefrescarOrden();
}

void TfPRODORDE::pbCerrar_OrdenClick(QObject*)
{
    if (NumeroActual() > 0 && Acciones().CerrarOrden(NumeroActual()))
        RefrescarOrden();
}

void TfPRODORDE::pbAbrir_OrdenClick(QObject*)
{
    if (NumeroActual() > 0 && Acciones().ReabrirOrden(NumeroActual()))
        RefrescarOrden();
}

void TfPRODORDE::pbEditar_CantidadLanzadaClick(QObject*)
{
    if (NumeroActual() > 0 &&
        Acciones().ModificarCantidadLanzada(NumeroActual(), Table1->FieldByName(QStringLiteral("NumeroPedido"))->AsString()))
        RefrescarOrden();
}

void TfPRODORDE::pbGenerar_PedidoDeComprasAProveedorClick(QObject*)
{
    if (NumeroActual() <= 0)
        return;
    QWidget* pagina = PageControl1->currentWidget();
    // The visible page decides what is bought: the page of DBGrid1 means an operation, that of
    // DBGrid2 a component, and the rest are Otra, which needs no row.
    const TLineaCompraOrden tipo = pagina == DBGrid1->parentWidget()   ? TLineaCompraOrden::Operacion
                                   : pagina == DBGrid2->parentWidget() ? TLineaCompraOrden::Componente
                                                                       : TLineaCompraOrden::Otra;
    // For Otra this picks Table3, but the table is not read then, because the row expression tests
    // the type first.
    TXOQTable* tabla = tipo == TLineaCompraOrden::Operacion ? Table2 : Table3;
    // The row the window holds; an empty grid gives nothing to order.
    const QVariantMap fila = tipo == TLineaCompraOrden::Otra || tabla->IsEmpty() ? QVariantMap() : FilaActual(tabla);
    // Otra goes on with an empty row on purpose; the other two types stop here when there is
    // nothing to order.
    if (tipo != TLineaCompraOrden::Otra && fila.isEmpty())
        return;
    const TAccionesOrdenFabricacion::TResultadoCompra r = Acciones().GenerarPedidoCompras(tipo, NumeroActual(), fila);
    // The listing opens only if the result asks for printing and its window class is registered.
    if (!r.Imprimir || !TRegistroClases::Instance().TieneVentana(QStringLiteral("TfCCOMLDOC")))
        return;
    if (TForm* listado = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCCOMLDOC"), nullptr)) {
        // The preset's keys are property names of the listing window. They are set before show()
        // so that the window appears with the order already filled in.
        const QVariantMap preset = TAccionesOrdenFabricacion::PresetListadoPedido(r.NumeroPedido);
        for (auto it = preset.cbegin(); it != preset.cend(); ++it)
            listado->setProperty(it.key().toUtf8().constData(), it.value());
        listado->show();
    }
}

void TfPRODORDE::HacerEfectivaOpAlternativaClick(QObject*)
{
    // Both rows are needed, the operation from Table2 and its alternative from Table4. The item's
    // enabled state is tested here too, so a call from elsewhere cannot act while another page is
    // in front.
    if (NumeroActual() <= 0 || !HacerEfectivaOpAlternativa1->Enabled() || Table2->IsEmpty() || Table4->IsEmpty())
        return;
    // The rows as the window holds them: the exchanged data show when they are read again.
    Acciones().HacerEfectivaOperacionAlternativa(NumeroActual(), FilaActual(Table2), FilaActual(Table4));
}
