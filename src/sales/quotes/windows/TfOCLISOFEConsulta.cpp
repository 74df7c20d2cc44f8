// The quote follow-up's queries: the selection and its checks, the quote-line list, the lists
// of the current line once its move settles, the operations of the current order, the access
// buttons and the sizing.
#include "sales/quotes/windows/TfOCLISOFE.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "platform/ui/Controles.h"

#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>

// The checks are chained with &&, so the first failure stops the rest and the user gets one
// message at a time, in the order written here. The article bounds are free text and have no
// check.
bool TfOCLISOFE::ValidacionRangosOK()
{
    bool ok = EsFechaValida(EditHastaFSolicitud->Text().trimmed(), QStringLiteral("Hasta Fecha Solicitud")) &&
              EsEnteroValido(EditDesdeCliente->Text().trimmed(), QStringLiteral("Desde Cliente")) &&
              EsEnteroValido(EditHastaCliente->Text().trimmed(), QStringLiteral("Hasta Cliente")) &&
              EsEnteroValido(EditDesdeOferta->Text().trimmed(), QStringLiteral("Desde Núm. Oferta")) &&
              EsEnteroValido(EditHastaOferta->Text().trimmed(), QStringLiteral("Hasta Núm. Oferta")) &&
              EsFechaValida(EditDesdeFOferta->Text().trimmed(), QStringLiteral("Desde Fecha Oferta")) &&
              EsFechaValida(EditHastaFOferta->Text().trimmed(), QStringLiteral("Hasta Fecha Oferta"));
    // An empty lower request date is allowed: it also selects lines without one.
    if (ok && !EditDesdeFSolicitud->Text().trimmed().isEmpty())
        ok = EsFechaValida(EditDesdeFSolicitud->Text().trimmed(), QStringLiteral("Desde Fecha Solicitud"));
    // Leaving here keeps a bad range from being followed by a second message about the states.
    if (!ok)
        return false;
    if (!Solicitadas->Checked() && !Ofertadas->Checked() && !Aceptadas->Checked() && !Denegadas->Checked() &&
        !Sustituidas->Checked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos un Estado!"));
        return false;
    }
    return true;
}

// Reads the controls without checking them: toInt turns text that is not a number into 0.
// EjecutarConsulta therefore calls ValidacionRangosOK first, and another caller should do the
// same.
TFiltroSeguimientoOfertas TfOCLISOFE::Filtro() const
{
    TFiltroSeguimientoOfertas f;
    f.DesdeCliente = EditDesdeCliente->Text().trimmed().toInt();
    f.HastaCliente = EditHastaCliente->Text().trimmed().toInt();
    f.DesdeOferta = EditDesdeOferta->Text().trimmed().toInt();
    f.HastaOferta = EditHastaOferta->Text().trimmed().toInt();
    // The article bounds go in exactly as typed, spaces included, unlike the numbers, which are
    // trimmed.
    f.DesdeArticulo = EditDesdeArticulo->Text();
    f.HastaArticulo = EditHastaArticulo->Text();
    f.DesdeFOferta = FechaDeEdit(EditDesdeFOferta);
    f.HastaFOferta = FechaDeEdit(EditHastaFOferta);
    f.DesdeFSolicitud = FechaDeEdit(EditDesdeFSolicitud);
    f.HastaFSolicitud = FechaDeEdit(EditHastaFSolicitud);
    f.Solicitadas = Solicitadas->Checked();
    f.Ofertadas = Ofertadas->Checked();
    f.Aceptadas = Aceptadas->Checked();
    f.Denegadas = Denegadas->Checked();
    f.Sustituidas = Sustituidas->Checked();
    // Client order is the last branch, so it also applies if no option is checked.
    f.Orden = PorFechaOferta->isChecked()      ? TOrdenSeguimientoOfertas::PorFechaOferta
              : PorArticulo->isChecked()       ? TOrdenSeguimientoOfertas::PorArticulo
              : PorFechaSolicitud->isChecked() ? TOrdenSeguimientoOfertas::PorFechaSolicitud
              : PorNumeroOferta->isChecked()   ? TOrdenSeguimientoOfertas::PorNumeroOferta
                                               : TOrdenSeguimientoOfertas::PorCliente;
    return f;
}

void TfOCLISOFE::pbAplicarClick(QObject*) { EjecutarConsulta(); }

void TfOCLISOFE::pbSalirClick(QObject*) { Close(); }

void TfOCLISOFE::EditDesdeClienteExit() { CopiarDesdeAHasta(EditDesdeCliente, EditHastaCliente, QStringLiteral("0")); }

void TfOCLISOFE::EditDesdeArticuloExit() { CopiarDesdeAHasta(EditDesdeArticulo, EditHastaArticulo, QString()); }

void TfOCLISOFE::VerTodaslasLneasdelaOfertaSeleccionada1Click(QObject*)
{
    // The braces fill the argument by position: key field, client, quote and article edits, then
    // the lower dates, the upper dates, the order option and the five states. Swapping two edits
    // would still compile.
    VerTodasLasLineas(m_ofertas, {QStringLiteral("NumeroOferta"), EditDesdeCliente, EditHastaCliente, EditDesdeOferta,
                                  EditHastaOferta, EditDesdeArticulo, EditHastaArticulo,
                                  {EditDesdeFOferta, EditDesdeFSolicitud}, {EditHastaFOferta, EditHastaFSolicitud},
                                  PorNumeroOferta, {Solicitadas, Ofertadas, Aceptadas, Denegadas, Sustituidas}});
}

void TfOCLISOFE::EjecutarConsulta()
{
    // The order of the tests matters: while the filter is being adjusted by code nothing is
    // checked and no message appears, whereas without a query object the user still gets the range
    // messages.
    if (AjustandoFiltro || !ValidacionRangosOK() || !m_seguimiento)
        return;
    TCursorEspera espera;
    // A move in the old list may still be waiting to settle. Stopping the timer keeps it from
    // triggering another read after the list is replaced.
    m_asentar->stop();
    m_ofertas = m_seguimiento->LineasOferta(Filtro());
    // An error is reported but does not end the method. The list just read is still shown and the
    // linked lists follow it, so the screen doesn't keep rows from the previous selection.
    if (!m_ofertas.Error.isEmpty())
        MensajeAviso(m_ofertas.Error);
    Mostrar(gridOfertas, m_ofertas);
    ColorearEstadosOferta(gridOfertas, m_ofertas);
    IrAPrimeraFila();
    // Called directly so that the linked lists are filled at once, without waiting for the move to
    // the first row to settle.
    DSLOfertaDataChange();
}

// Reads the seven lists that hang from the current quote line, shows and colours them, and ends
// with the operations of the current order. It serves both a settled move and a fresh selection.
void TfOCLISOFE::DSLOfertaDataChange()
{
    // Cancels a run still pending, such as one started by the move to the first row, which would
    // repeat the same queries.
    m_asentar->stop();
    if (!m_seguimiento)
        return;
    const int fila = gridOfertas->currentRow();
    // With no current row, -1 stands for both the quote and the line. The queries still run, so
    // each linked list is replaced and none keeps the rows of the line shown before.
    const int oferta = fila < 0 ? -1 : m_ofertas.Valor(fila, QStringLiteral("NumeroOferta")).toInt();
    const int linea = fila < 0 ? -1 : m_ofertas.Valor(fila, QStringLiteral("Linea")).toInt();
    TCursorEspera espera;
    TSeguimientoPedidos& pedidos = m_seguimiento->Pedidos();
    m_operAux = pedidos.OperacionesAuxiliares(oferta, linea);
    m_compoAux = pedidos.ComponentesAuxiliares(oferta, linea);
    m_opAltAux = pedidos.OperacionesAlternativasAuxiliares(oferta, linea);
    m_pedidos = m_seguimiento->LineasPedido(oferta, linea);
    m_ordenes = m_seguimiento->OrdenesFabricacion(oferta, linea);
    m_compras = m_seguimiento->LineasPedidoCompra(oferta, linea);
    m_albaranes = m_seguimiento->LineasAlbaran(oferta, linea);
    for (const TListaSeguimiento* l : {&m_operAux, &m_compoAux, &m_opAltAux, &m_pedidos, &m_ordenes, &m_compras,
                                       &m_albaranes})
        if (!l->Error.isEmpty()) {
            // Only the first error is shown, because one cause, such as a lost connection, could
            // make all seven reads fail. The break leaves just this loop; the lists are still
            // displayed.
            MensajeAviso(l->Error);
            break;
        }
    // The strips are worked out from the new orders before the grid shows them, because the
    // delegate asks TiraOrden for them while painting.
    CalcularTirasOrden(m_ordenes);
    Mostrar(gridOperaciones, m_operAux);
    Mostrar(gridCom, m_compoAux);
    Mostrar(DBGrid4, m_opAltAux);
    Mostrar(GridPedidos, m_pedidos);
    Mostrar(gridOrden, m_ordenes);
    Mostrar(GridPedidosCompra, m_compras);
    Mostrar(DBGrid1, m_albaranes);
    ColorearSituacion(gridOrden, m_ordenes);
    ColorearTerminadas(GridPedidos, m_pedidos);
    ColorearTerminadas(GridPedidosCompra, m_compras);
    ColorearFacturadas(DBGrid1, m_albaranes);
    // The explicit call is needed because the row-change handler ignores an unchanged row number.
    // If row 0 is current both before and after the refill, the operations of the former order
    // would stay on screen.
    DSOrdenDataChange();
}

const TTiraAvance* TfOCLISOFE::TiraOrden(int Fila) const
{
    // The strip is looked up by the order number found in that row of m_ordenes, so the strips and
    // the list have to come from the same read.
    return m_tirasOrden.Tira(m_ordenes, QStringLiteral("Numero"), Fila);
}

void TfOCLISOFE::DSOrdenDataChange()
{
    if (!m_seguimiento)
        return;
    const int fila = gridOrden->currentRow();
    // As with the quote line, -1 is passed when no order is current, so the operations list is
    // replaced in that case too.
    m_operaciones = m_seguimiento->OperacionesOrden(fila < 0 ? -1 : m_ordenes.Valor(fila, QStringLiteral("Numero")).toInt());
    Mostrar(GridOOrden, m_operaciones);
    ColorearGrados(GridOOrden, m_operaciones);
}

void TfOCLISOFE::pbIrA_OfertaClick(QObject*)
{
    // The access handlers share this pattern: the grid gives the current row, the list gives the
    // key in the named field, and the last two texts are the target window's class and title.
    Acceder(gridOfertas, m_ofertas, QStringLiteral("NumeroOferta"), QStringLiteral("TfOCLIOFER"),
            QStringLiteral("Introducción de Ofertas a Clientes"));
}

void TfOCLISOFE::pbAccederA_PedidosClientesClick(QObject*)
{
    // Key names differ between lists: NumeroRegistro here, Numero for manufacturing orders and
    // NumeroPedido for purchases.
    Acceder(GridPedidos, m_pedidos, QStringLiteral("NumeroRegistro"), QStringLiteral("TfPEDIPEDI"),
            QStringLiteral("Introducción de Pedidos de Clientes"));
}

void TfOCLISOFE::pbAccederA_AlbaranesClick(QObject*)
{
    Acceder(DBGrid1, m_albaranes, QStringLiteral("NumeroAlbaran"), QStringLiteral("TfFACTALBA"),
            QStringLiteral("Introducción de Albaranes"));
}

void TfOCLISOFE::pbAccederA_OrdenesFabricacionClick(QObject*)
{
    Acceder(gridOrden, m_ordenes, QStringLiteral("Numero"), QStringLiteral("TfPRODORDE"),
            QStringLiteral("Mantenimiento de Ordenes de Fabricación"));
}

void TfOCLISOFE::pbAccederA_PedidosCompraClick(QObject*)
{
    Acceder(GridPedidosCompra, m_compras, QStringLiteral("NumeroPedido"), QStringLiteral("TfCCOMPEDI"),
            QStringLiteral("Introducción de Pedidos a Proveedor"));
}

// The work-parts window takes the order as a typed value, never a WHERE text, and applies it.
void TfOCLISOFE::pbAccederA_PartesOrdenClick(QObject*)
{
    const QVariant orden = ValorActual(gridOrden, m_ordenes, QStringLiteral("Numero"));
    // Without this test a missing or null value would become 0 through toInt, and the work-parts
    // window would be opened for order 0.
    if (orden.isValid() && !orden.isNull())
        AccederPartes(QStringLiteral("TfPRODTRAB"), {{QStringLiteral("NumeroOrden"), orden.toInt()}});
}

// Shares out the space again at each resize, so proportions the user dragged by hand last only
// until the next one.
void TfOCLISOFE::resizeEvent(QResizeEvent* Evento)
{
    TForm::resizeEvent(Evento);
    auto* lados = findChild<QSplitter*>(QStringLiteral("panelLados"));
    auto* izquierda = findChild<QSplitter*>(QStringLiteral("panelIzquierdo"));
    auto* derecha = findChild<QSplitter*>(QStringLiteral("panelDerecho"));
    // A resize can arrive before the splitters exist; there is nothing to divide yet.
    if (!lados || !izquierda || !derecha)
        return;
    const int ancho = AnchoLadoIzquierdo();
    // The right side gets what remains after the handle: with a width of 1000, a handle of 5 and a
    // left side of 600, that is 395. The lower limit of 0 covers a window narrower than its left
    // side.
    lados->setSizes({ancho, std::max(0, lados->width() - lados->handleWidth() - ancho)});
    // A quarter of the height for the routing and for each of the first three right-hand panels;
    // the quote lines take two quarters and 4 pixels.
    const int h = height(), cuarto = h / 4, ofertas = cuarto * 2 + 4;
    // With a height of 800 the left panes get 404, 200 and 196, and the right ones 200 each. With
    // 803 the quarter is still 200 and the last pane on each side takes the 3 pixels left over.
    // The limit matters only at tiny heights: 8 gives 8, 2 and -2, raised to 0. The splitter
    // scales these figures to its own height.
    izquierda->setSizes({ofertas, cuarto, std::max(0, h - ofertas - cuarto)});
    derecha->setSizes({cuarto, cuarto, cuarto, std::max(0, h - 3 * cuarto)});
}
