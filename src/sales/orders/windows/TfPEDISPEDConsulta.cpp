// The follow-up's queries: the filter and its checks, the order-line list, the lists linked to
// the current line once its move settles, the detail lists, their colours and the strips.
#include "sales/orders/windows/TfPEDISPED.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/orders/windows/TiraAvance.h"

#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>

using namespace ColoresSeguimiento;

namespace
{
// Blank or non-numeric text gives 0, since toInt() reports failure only through a flag that is not
// asked for here: " 125 " gives 125 and "" gives 0. The messages for bad text come from
// ValidacionRangosOK, which EjecutarConsulta runs first.
int EnteroDeEdit(const TEdit* Edit) { return Edit->Text().trimmed().toInt(); }
} // namespace

// The range checks form one else-if chain, so the first one that fails shows its message and the
// rest are not tried. A blank delivery date skips its check; the order dates, customers and order
// numbers are passed to theirs even when blank.
bool TfPEDISPED::ValidacionRangosOK()
{
    bool ok = true;
    if (!EditDesdeFEntrega->Text().trimmed().isEmpty() &&
        !EsFechaValida(EditDesdeFEntrega->Text().trimmed(), QStringLiteral("Desde Fecha Entrega")))
        ok = false;
    else if (!EditHastaFEntrega->Text().trimmed().isEmpty() &&
             !EsFechaValida(EditHastaFEntrega->Text().trimmed(), QStringLiteral("Hasta Fecha Entrega")))
        ok = false;
    else if (!EsEnteroValido(EditDesdeCliente->Text().trimmed(), QStringLiteral("Desde Cliente")) ||
             !EsEnteroValido(EditHastaCliente->Text().trimmed(), QStringLiteral("Hasta Cliente")))
        ok = false;
    // The order numbers are bound as integers: they are checked as the customers are.
    else if (!EsEnteroValido(EditDesdeRegistro->Text().trimmed(), QStringLiteral("Desde Nº Registro")) ||
             !EsEnteroValido(EditHastaRegistro->Text().trimmed(), QStringLiteral("Hasta Nº Registro")))
        ok = false;
    else if (!EsFechaValida(EditDesdeFecha->Text().trimmed(), QStringLiteral("Desde Fecha")) ||
             !EsFechaValida(EditHastaFecha->Text().trimmed(), QStringLiteral("Hasta Fecha")))
        ok = false;
    // This check stands outside the chain and runs even when a range has failed, so one call can
    // show two messages: one for the range and one for the missing state.
    if (!Previstos->Checked() && !Pendientes->Checked() && !Terminados->Checked() && !Anulados->Checked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        ok = false;
    }
    return ok;
}

// Reads the controls without checking them. Customers and order numbers become integers and
// article codes go exactly as typed, spaces included.
TFiltroSeguimientoPedidos TfPEDISPED::Filtro() const
{
    TFiltroSeguimientoPedidos f;
    f.DesdeCliente = EnteroDeEdit(EditDesdeCliente);
    f.HastaCliente = EnteroDeEdit(EditHastaCliente);
    f.DesdeRegistro = EnteroDeEdit(EditDesdeRegistro);
    f.HastaRegistro = EnteroDeEdit(EditHastaRegistro);
    f.DesdeArticulo = EditDesdeArticulo->Text();
    f.HastaArticulo = EditHastaArticulo->Text();
    f.DesdeFecha = FechaDeEdit(EditDesdeFecha);
    f.HastaFecha = FechaDeEdit(EditHastaFecha);
    f.DesdeFEntrega = FechaDeEdit(EditDesdeFEntrega);
    f.HastaFEntrega = FechaDeEdit(EditHastaFEntrega);
    f.Previstos = Previstos->Checked();
    f.Pendientes = Pendientes->Checked();
    f.Terminados = Terminados->Checked();
    f.Anulados = Anulados->Checked();
    // Customer order is the last branch and so also the result when no button is checked.
    f.Orden = PorFechaEntrega->isChecked() ? TOrdenSeguimiento::PorFechaEntrega
              : PorArticulo->isChecked()   ? TOrdenSeguimiento::PorArticulo
              : PorOF->isChecked()         ? TOrdenSeguimiento::PorOF
                                           : TOrdenSeguimiento::PorCliente;
    f.GruposAnalisis = GruposAnalisisSeleccionados;
    return f;
}

void TfPEDISPED::pbAplicarClick(QObject*) { EjecutarConsulta(); }

void TfPEDISPED::pbSalirClick(QObject*) { Close(); }

void TfPEDISPED::pbRangoGruposAnalisisClick(QObject*)
{
    // The current selection goes in and is replaced by the one returned. The order lines stay as
    // they are until the query is run again.
    if (ModuloDatos)
        GruposAnalisisSeleccionados = ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo,Cliente"),
                                                                          GruposAnalisisSeleccionados);
}

void TfPEDISPED::EditDesdeClienteExit() { CopiarDesdeAHasta(EditDesdeCliente, EditHastaCliente, QStringLiteral("0")); }

void TfPEDISPED::EditDesdeArticuloExit() { CopiarDesdeAHasta(EditDesdeArticulo, EditHastaArticulo, QString()); }

void TfPEDISPED::VerTodaslasLneasdelaOfertaSeleccionada1Click(QObject*)
{
    // The analysis groups live in a member string and not in a control, so their clearing is
    // handed over as a callback beside the controls of the filter.
    VerTodasLasLineas(m_lineas,
                      {QStringLiteral("NumeroRegistro"), EditDesdeCliente, EditHastaCliente, EditDesdeRegistro,
                       EditHastaRegistro, EditDesdeArticulo, EditHastaArticulo, {EditDesdeFecha, EditDesdeFEntrega},
                       {EditHastaFecha, EditHastaFEntrega}, PorCliente, {Previstos, Pendientes, Terminados, Anulados}},
                      [this] { GruposAnalisisSeleccionados.clear(); });
}

void TfPEDISPED::EjecutarConsulta()
{
    // The order of the tests matters: while AjustandoFiltro is set the checks are not reached, so
    // a filter being changed by code shows no messages about its half-set values.
    if (AjustandoFiltro || !ValidacionRangosOK() || !m_seguimiento)
        return;
    TCursorEspera espera;
    // A move still waiting to settle belongs to the list about to be replaced, so its timer is
    // stopped before the new list is read.
    m_asentar->stop();
    // Filling the grid and moving its cursor would otherwise announce row changes one after
    // another. The block lasts to the end of the method, which is why the linked lists are
    // refreshed below by a direct call.
    const QSignalBlocker bloqueo(GridPedidos);
    m_lineas = m_seguimiento->LineasPedido(Filtro());
    if (!m_lineas.Error.isEmpty())
        MensajeAviso(m_lineas.Error);
    Mostrar(GridPedidos, m_lineas);
    ColorearTerminadas(GridPedidos, m_lineas);
    IrAPrimeraFila();
    DSLPedidoDataChange();
}

void TfPEDISPED::DSLPedidoDataChange()
{
    // A direct call may arrive while a move is still waiting; stopping the timer keeps the same
    // lists from being read a second time.
    m_asentar->stop();
    if (!m_seguimiento)
        return;
    const int fila = GridPedidos->currentRow();
    // Without a current row the keys become -1 and the article is empty, but the queries still
    // run. Returning early would leave the previous line's quotes, orders and purchases on screen.
    const int registro = fila < 0 ? -1 : m_lineas.Valor(fila, QStringLiteral("NumeroRegistro")).toInt();
    const int linea = fila < 0 ? -1 : m_lineas.Valor(fila, QStringLiteral("Linea")).toInt();
    const QString articulo = fila < 0 ? QString() : TextoValor(m_lineas.Valor(fila, QStringLiteral("CodigoArticulo")));
    TCursorEspera espera;
    m_ofertas = m_seguimiento->LineasOferta(registro, linea);
    m_ordenes = m_seguimiento->OrdenesFabricacion(registro, linea);
    m_ordenesAbiertas = m_seguimiento->OrdenesFabricacionAbiertas(registro, linea, articulo);
    m_trabajos = m_seguimiento->OrdenesTrabajo(registro, linea);
    m_trabajosAbiertos = m_seguimiento->OrdenesTrabajoAbiertas(registro, linea, articulo);
    m_compras = m_seguimiento->LineasPedidoCompra(registro, linea);
    m_albaranes = m_seguimiento->LineasAlbaran(registro, linea);
    CalcularTirasOrden(m_ordenes);
    // The strips are emptied even when there is no m_avance, so those of the previous line cannot
    // stay behind. With it, one strip is computed for each work order, looked up by its
    // NumeroOrden.
    m_tirasTrab.Vaciar();
    if (m_avance)
        m_tirasTrab.Calcular(m_trabajos, QStringLiteral("NumeroOrden"),
                             [this](int numero, int) { return m_avance->TiraOrdenTrab(numero); });
    Mostrar(gridOfertas, m_ofertas);
    Mostrar(gridOrden, m_ordenes);
    Mostrar(gridOrdenFabAbi, m_ordenesAbiertas);
    Mostrar(gridOrdenTrab, m_trabajos);
    Mostrar(gridOrdenTraAbi, m_trabajosAbiertos);
    Mostrar(GridPedidosCompra, m_compras);
    Mostrar(DBGrid1, m_albaranes);
    // The tab of open orders is shown only when it has rows, so the user is not led to an empty
    // list. The work orders below follow the same rule.
    TabOrdenesFabAbiertas->SetTabVisible(!m_ordenesAbiertas.Filas.isEmpty());
    LabelOrdenesFabAbiertas->setText(QStringLiteral("Órdenes de Fabricación Abiertas del Artículo: ") + articulo);
    TabOrdenesTraAbiertas->SetTabVisible(!m_trabajosAbiertos.Filas.isEmpty());
    LabelOrdenesTraAbiertas->setText(QStringLiteral("Órdenes de Trabajo Abiertas del Artículo: ") + articulo);
    // The colours come after Mostrar because they apply to the rows it has just filled.
    ColorearEstadosOferta(gridOfertas, m_ofertas);
    ColorearSituacion(gridOrden, m_ordenes);
    ColorearSituacion(gridOrdenTrab, m_trabajos);
    ColorearTerminadas(GridPedidosCompra, m_compras);
    ColorearFacturadas(DBGrid1, m_albaranes);
    // These three read the current row of the quote, manufacturing-order and work-order grids, so
    // they must follow the filling of those grids. Run earlier, they would take a row number from
    // the old content and look it up in the new list.
    DSLOfertaDataChange();
    DSOrdenDataChange();
    DSOrdenFDataChange();
}

const TTiraAvance* TfPEDISPED::TiraOrden(int Fila) const
{
    return m_tirasOrden.Tira(m_ordenes, QStringLiteral("Numero"), Fila);
}

const TTiraAvance* TfPEDISPED::TiraOrdenTrab(int Fila) const
{
    return m_tirasTrab.Tira(m_trabajos, QStringLiteral("NumeroOrden"), Fila);
}

void TfPEDISPED::DSLOfertaDataChange()
{
    if (!m_seguimiento)
        return;
    // A quote line is known by quote number and line together. With no quote line, -1 is passed
    // for both and the three routing lists are still replaced.
    const int fila = gridOfertas->currentRow();
    const int oferta = fila < 0 ? -1 : m_ofertas.Valor(fila, QStringLiteral("NumeroOferta")).toInt();
    const int linea = fila < 0 ? -1 : m_ofertas.Valor(fila, QStringLiteral("Linea")).toInt();
    m_operAux = m_seguimiento->OperacionesAuxiliares(oferta, linea);
    m_compoAux = m_seguimiento->ComponentesAuxiliares(oferta, linea);
    m_opAltAux = m_seguimiento->OperacionesAlternativasAuxiliares(oferta, linea);
    Mostrar(gridOperAux, m_operAux);
    Mostrar(gridCompoAux, m_compoAux);
    Mostrar(gridOpAltAux, m_opAltAux);
}

void TfPEDISPED::DSOrdenDataChange()
{
    if (!m_seguimiento)
        return;
    const int fila = gridOrden->currentRow();
    m_operaciones =
        m_seguimiento->OperacionesOrden(fila < 0 ? -1 : m_ordenes.Valor(fila, QStringLiteral("Numero")).toInt());
    Mostrar(GridOOrden, m_operaciones);
    ColorearGrados(GridOOrden, m_operaciones);
}

void TfPEDISPED::DSOrdenFDataChange()
{
    if (!m_seguimiento)
        return;
    // The row index is valid for m_trabajos because the grid is filled from that same list; the
    // two have to be replaced together.
    const int fila = gridOrdenTrab->currentRow();
    m_unidades =
        m_seguimiento->UnidadesOrdenTrab(fila < 0 ? -1 : m_trabajos.Valor(fila, QStringLiteral("NumeroOrden")).toInt());
    Mostrar(GridParteF, m_unidades);
    ColorearGrados(GridParteF, m_unidades);
}

void TfPEDISPED::resizeEvent(QResizeEvent* Evento)
{
    TForm::resizeEvent(Evento);
    auto* lados = findChild<QSplitter*>(QStringLiteral("panelIzquierdo"));
    auto* izquierda = findChild<QSplitter*>(QStringLiteral("panelIzquierdoVertical"));
    auto* derecha = findChild<QSplitter*>(QStringLiteral("panelDerechoVertical"));
    // A resize can arrive before the splitters exist. They are found by object name, so renaming
    // one makes this method leave the sizes alone.
    if (!lados || !izquierda || !derecha)
        return;
    const int ancho = AnchoLadoIzquierdo();
    // The right side takes what is left after the handle: with a width of 1200, a handle of 5 and
    // 500 for the left, it gets 695.
    lados->setSizes({ancho, std::max(0, lados->width() - lados->handleWidth() - ancho)});
    // Heights from the client height: quote lines (H/4)×2 + 4 and routing H/4 under the order
    // lines; manufacturing orders H/6 with their operations H/4, purchase lines H/4, and the
    // delivery-note lines below.
    const int h = height(), cuarto = h / 4;
    const int ofertas = cuarto * 2 + 4;
    // With a height of 800 the left side gets 196, 404 and 200, and the right side 333, 200 and
    // 267. In a very low window the remainder can fall below zero (a height of 12 leaves 12 - 10 -
    // 3 = -1), so it is held at 0.
    izquierda->setSizes({std::max(0, h - ofertas - cuarto), ofertas, cuarto});
    const int ordenes = h / 6 + cuarto;
    derecha->setSizes({ordenes, cuarto, std::max(0, h - ordenes - cuarto)});
}

