/*
 * Builds the window that follows customer order lines with what hangs from them: offers, route,
 * production and work orders, purchase orders and delivery notes. The constructor makes the left
 * side (filter, order lines, offers, route pages) and then the right side (order pages, purchases,
 * delivery notes), and MontarLados joins them. The column tables at the top define the grids
 * created here. Grids and buttons are kept in members, and their signals lead to the Click and
 * DataChange methods: a change of current row runs the handler that follows that list, and a
 * button runs the one that opens the related window.
 */
#include "sales/orders/windows/TfPEDISPED.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/ui/Controles.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
using TColumnas = TVentanaSeguimiento::TColumnas;

// Each entry pairs a field name with its heading, and its place in the list is the column number
// in the grid. Code that addresses a column by number depends on this order, so a new entry is
// least disruptive at the end.
const TColumnas kColumnasLineas = {
    {"FechaEntrega", "F.Entrega"}, {"CodigoArticulo", "Artículo"}, {"NumeroRegistro", "N.Registro"},
    {"Linea", "Línea"}, {"", ""}, {"EstadoExtendido", "Estado"}, {"Cantidad", "C.Pedida"},
    {"CantidadEnviada", "C.Enviada"}, {"CantidadPendiente", "C.Pendiente"}, {"ImportePendiente", "Importe Pte."},
    {"SuPedido", "Su Pedido"}, {"SuLineaPedido", "Su L.Pedido"}, {"NumeroOrden", "N.Orden"},
    {"Version", "Versión"}, {"Descripcion", "Descripción Línea"}, {"NumeroOferta", "N.Oferta"},
    {"LineaOferta", "L.Oferta"}, {"NombreCliente", "Nombre Cliente"}, {"FechaEntregaJIT", "F.Entrega JIT"},
    {"Observaciones", "Observaciones"}, {"Precio", "Precio"}, {"Dto1", "Dto1"}, {"Dto2", "Dto2"},
    {"Dto3", "Dto3"}, {"Importe", "Importe"}, {"Fecha", "Fecha Pedido"}};
// Columns of the offers grid that sits below the order lines.
const TColumnas kColumnasOfertas = {
    {"FechaOferta", "F.Oferta"}, {"NumeroOferta", "N.Oferta"}, {"Linea", "Línea"},
    {"NombreCliente", "Nombre Cliente"}, {"CodigoArticulo", "Artículo"}, {"Descripcion", "Descripción"},
    {"Cantidad", "Cantidad"}, {"Importe", "Importe"}, {"Estado", "Estado"}};
// This table and the next two serve the three route pages: operations, components and alternative
// operations. NumeroOperacion appears in all three, so rows of one page can be related to those of
// another by eye.
const TColumnas kColumnasOperAux = {
    {"NumeroOperacion", "Operación"}, {"CodigoOperacion", "Código"}, {"TipoOperacion", "Tipo"},
    {"CodigoProceso", "Proceso"}, {"Descripcion", "Descripción"}, {"TiempoPreparacionPrev", "T.Preparación"},
    {"TiempoEjecucionPrev", "T.Ejecución"}, {"Precio", "Precio"}, {"CodigoGama", "Gama"},
    {"CodigoUtillaje", "Utillaje"}};
const TColumnas kColumnasCompoAux = {{"CodigoArticulo", "Artículo"}, {"Descripcion", "Descripción"},
                                     {"Cantidad", "Cantidad"}, {"NumeroOperacion", "Operación"}};
const TColumnas kColumnasOpAltAux = {{"NumeroOperacion", "Operación"}, {"CodigoOperacion", "Código"},
                                     {"CodigoProceso", "Proceso"}, {"Descripcion", "Descripción"},
                                     {"CodigoGama", "Gama"}, {"CodigoUtillaje", "Utillaje"}};
// GradoAvance must stay second: CrearLadoDerecho puts the progress strip on column 1 by number.
// Cantidad appears twice, as "C.Lanzada" and as "Cantidad", so a field name does not identify a
// single column here, while a position does.
const TColumnas kColumnasOrden = {
    {"Numero", "Orden"}, {"GradoAvance", "Grado Avance Operaciones"}, {"CodigoArticulo", "Artículo"},
    {"Version", "Versión"}, {"Cantidad", "C.Lanzada"}, {"FechaEntrega", "F.Entrga"}, {"Situacion", "Situacion"},
    {"TipoOrden", "Tipo"}, {"CodigoRuta", "Ruta"}, {"OrdenPrincipal", "Orden Ppal"}, {"NumeroPedido", "N.Pedido"},
    {"CodigoCliente", "Cliente"}, {"NombreCliente", "Nombre Cliente"},
    {"DescripcionArticulo", "Descripción Artículo"}, {"Cantidad", "Cantidad"}, {"GrupoAnalisis", "G.Análisis"}};
// Detail of the current production order. Its GradoAvance is the last column and gets no strip
// delegate, unlike the one in the list above it.
const TColumnas kColumnasOOrden = {
    {"NumeroSecuencia", "Secuencia"}, {"CodigoOperacion", "Operación"}, {"CodigoProceso", "Proceso"},
    {"Cantidad", "Cantidad Prevista"}, {"CantidadRealizada", "Cantidad Real"},
    {"TiempoEjecucionPrev", "Tiempo Previsto"}, {"TiempoEjecucionReal", "Tiempo Real"}, {"GradoAvance", "GA"}};
// Open production orders have neither GradoAvance nor Situacion, so column 1 is the description
// here and the strip must not be set on this grid. Cantidad is again listed under two headings.
const TColumnas kColumnasOrdenAbiertas = {
    {"Numero", "Orden"}, {"Descripcion", "Descripción"}, {"Version", "Versión"}, {"Cantidad", "C.Lanzada"},
    {"FechaEntrega", "F.Entrega"}, {"TipoOrden", "Tipo"}, {"CodigoRuta", "Ruta"}, {"OrdenPrincipal", "Orden Ppal"},
    {"NumeroPedido", "N.Pedido"}, {"CodigoCliente", "Cliente"}, {"NombreCliente", "Nombre Cliente"},
    {"DescripcionArticulo", "Descripción Artículo"}, {"Cantidad", "Cantidad"}, {"GrupoAnalisis", "G.Análisis"}};
// Work orders use other field names than production orders for the same headings: NumeroOrden
// instead of Numero for "Orden", FechaFinal instead of FechaEntrega for "F.Entrega". GradoAvance
// must stay second here too, for the strip on column 1.
const TColumnas kColumnasOrdenTrab = {
    {"NumeroOrden", "Orden"}, {"GradoAvance", "Grado Avance"}, {"CodigoArticulo", "Artículo"},
    {"Cantidad", "C.Lanzada"}, {"FechaFinal", "F.Entrega"}, {"Situacion", "Situacion"}, {"TipoOrden", "Tipo"},
    {"OrdenPrincipal", "Orden Ppal"}, {"NumeroPedido", "N.Pedido"}, {"CodigoCliente", "Cliente"},
    {"NombreCliente", "Nombre Cliente"}, {"DescripcionArticulo", "Descripción Artículo"}};
// Detail of the current work order; the heading "Secuencia" is fed by Unidad, where the production
// detail uses NumeroSecuencia.
const TColumnas kColumnasUnidades = {
    {"Unidad", "Secuencia"}, {"CodigoOperacion", "Operación"}, {"CodigoProceso", "Proceso"},
    {"Cantidad", "Cantidad Prevista"}, {"CantidadRealizada", "Cantidad Real"},
    {"TiempoEjecucionPrev", "Tiempo Prev."}, {"TiempoEjecucionReal", "Tiempo Real"}};
// Open work orders, keyed like kColumnasOrdenTrab by NumeroOrden and without a progress column.
const TColumnas kColumnasOrdenTrabAbiertas = {
    {"NumeroOrden", "Orden"}, {"Descripcion", "Descripción"}, {"Cantidad", "C.Lanzada"},
    {"FechaFinal", "F.Entrega"}, {"TipoOrden", "Tipo"}, {"OrdenPrincipal", "Orden Ppal"},
    {"NumeroPedido", "N.Pedido"}, {"CodigoCliente", "Cliente"}, {"NombreCliente", "Nombre Cliente"}};

} // namespace

// The order of the steps matters: both sides must exist before MontarLados receives them, and the
// buttons before ActualizarBotones runs. DoCreate comes last, when the window is complete.
TfPEDISPED::TfPEDISPED(QWidget* Owner, TXOQDatabase* Database, TMDAlmacen* Almacen)
    : TVentanaSeguimiento(Owner, Database, Almacen)
{
    SetName(QStringLiteral("fPEDISPED"));
    SetCaption(Titulo());
    // Without a database m_seguimiento stays null while the controls are still built, so code that
    // reads through it has to allow for that.
    if (m_db)
        m_seguimiento = std::make_unique<TSeguimientoPedidos>(m_db->Conexion(), ModuloDatos);
    QWidget* izquierda = CrearLadoIzquierdo();
    QWidget* derecha = CrearLadoDerecho();
    MontarLados(QStringLiteral("panelIzquierdo"), izquierda, derecha, [this] { pbAplicarClick(); });
    ActualizarBotones();
    DoCreate();
}

TfPEDISPED::~TfPEDISPED() = default;

// Lays the five ranges out on rows 0 to 4 of a grid, one pair of bounds per row. The state group,
// the ordering group and the buttons go in columns 4, 5 and 6, each spanning those five rows. The
// panel is returned for CrearLadoIzquierdo to place.
QWidget* TfPEDISPED::CrearFiltro()
{
    auto* panel = new QWidget(this);
    auto* g = new QGridLayout(panel);
    EditDesdeCliente = EditFiltro(g, "EditDesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 0, 0, 9);
    EditHastaCliente = EditFiltro(g, "EditHastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 0, 1, 9);
    EditDesdeRegistro =
        EditFiltro(g, "EditDesdeRegistro", QStringLiteral("Desde Nº Registro"), QStringLiteral("0"), 1, 0, 9);
    EditHastaRegistro =
        EditFiltro(g, "EditHastaRegistro", QStringLiteral("Hasta"), QStringLiteral("999999999"), 1, 1, 9);
    EditDesdeArticulo = EditFiltro(g, "EditDesdeArticulo", QStringLiteral("Desde Artículo"), QString(), 2, 0, 30);
    EditHastaArticulo =
        EditFiltro(g, "EditHastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')), 2, 1, 30);
    EditDesdeFecha = EditFiltro(g, "EditDesdeFecha", QStringLiteral("Desde F.Pedido"), QStringLiteral("01/01/1990"), 3, 0, 10);
    EditHastaFecha = EditFiltro(g, "EditHastaFecha", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 3, 1, 10);
    EditDesdeFEntrega = EditFiltro(g, "EditDesdeFEntrega", QStringLiteral("Desde F.Entrega"), QString(), 4, 0, 10);
    EditHastaFEntrega = EditFiltro(g, "EditHastaFEntrega", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 4, 1, 10);
    // editingFinished comes with Enter as well as with the loss of focus, so these handlers may
    // run while the cursor is still in the field.
    connect(EditDesdeCliente, &QLineEdit::editingFinished, this, &TfPEDISPED::EditDesdeClienteExit);
    connect(EditDesdeArticulo, &QLineEdit::editingFinished, this, &TfPEDISPED::EditDesdeArticuloExit);

    auto* situacion = new QGroupBox(QStringLiteral("Situación"), panel);
    auto* s = new QVBoxLayout(situacion);
    // Pendientes is the one box given true, so the filter starts on pending lines alone.
    Previstos = CajaFiltro(s, situacion, "Previstos", QStringLiteral("Previstos"), false);
    Pendientes = CajaFiltro(s, situacion, "Pendientes", QStringLiteral("Pendientes"), true);
    Terminados = CajaFiltro(s, situacion, "Terminados", QStringLiteral("Terminados"), false);
    Anulados = CajaFiltro(s, situacion, "Anulados", QStringLiteral("Anulados"), false);
    g->addWidget(situacion, 0, 4, 5, 1);

    auto* orden = new QGroupBox(QStringLiteral("Ordenación"), panel);
    auto* o = new QVBoxLayout(orden);
    PorFechaEntrega = OpcionFiltro(o, orden, "PorFechaEntrega", QStringLiteral("Por Fecha Entrega"));
    PorCliente = OpcionFiltro(o, orden, "PorCliente", QStringLiteral("Por Cliente"));
    PorArticulo = OpcionFiltro(o, orden, "PorArticulo", QStringLiteral("Por Artículo"));
    PorOF = OpcionFiltro(o, orden, "PorOF", QStringLiteral("Por O.F."));
    // The choices are radio buttons under one group box, which Qt keeps exclusive: checking
    // another clears this one. Setting it here means that an ordering is already chosen before the
    // user touches the group.
    PorCliente->setChecked(true);
    g->addWidget(orden, 0, 5, 5, 1);

    pbRangoGruposAnalisis = new TButton(panel, QStringLiteral("Desde-Hasta Grupo de Análisis"));
    pbRangoGruposAnalisis->setObjectName(QStringLiteral("pbRangoGruposAnalisis"));
    connect(pbRangoGruposAnalisis, &QPushButton::clicked, this, [this] { pbRangoGruposAnalisisClick(); });
    // The range button is created above because it is passed here to be laid out with pbAplicar
    // and pbSalir.
    QLayout* botones = BotonesFiltro(panel, pbAplicar, pbSalir, pbRangoGruposAnalisis);
    g->addLayout(botones, 0, 6, 5, 1);
    return panel;
}

// Stacks three parts in a vertical splitter: the filter with the order lines, the offers, and the
// route pages. The addWidget calls fix their order from top to bottom, since a splitter moves a
// child it already holds to the position of the latest call.
QWidget* TfPEDISPED::CrearLadoIzquierdo()
{
    auto* lado = new QSplitter(Qt::Vertical, this);
    lado->setObjectName(QStringLiteral("panelIzquierdoVertical"));
    auto* arriba = new QWidget(lado);
    auto* v = new QVBoxLayout(arriba);
    v->addWidget(CrearFiltro());
    GridPedidos = Rejilla("GridPedidos", kColumnasLineas);
    v->addWidget(GridPedidos, 1);
    // The three callbacks are, in order, opening the current order, showing all the lines of the
    // selected one, and reacting to another current line.
    pbIrA_Pedido = ListaPrincipal(
        GridPedidos, "pbIrA_Pedido", QStringLiteral("Ver/Editar el Pedido actual"), QStringLiteral("TfPEDIPEDI"),
        QStringLiteral("Ver Todas las Líneas del Pedido Seleccionado"), [this] { pbIrA_PedidoClick(); },
        [this] { VerTodaslasLneasdelaOfertaSeleccionada1Click(); }, [this] { DSLPedidoDataChange(); });

    gridOfertas = Rejilla("gridOfertas", kColumnasOfertas);
    pbAccederA_OfertasClientes =
        Boton("pbAccederA_OfertasClientes", QStringLiteral("Ofertas"),
              QStringLiteral("Acceso a la Introducción de Ofertas a Clientes"), QStringLiteral("TfOCLIOFER"));
    connect(pbAccederA_OfertasClientes, &QPushButton::clicked, this, [this] { pbAccederA_OfertasClientesClick(); });
    lado->addWidget(arriba);
    lado->addWidget(ConBotones(lado, gridOfertas, {pbAccederA_OfertasClientes}));
    // Moving sideways does nothing: from row 3, column 1 to row 3, column 5 the handler is
    // skipped, while going to row 4 runs it. Emptying the grid gives row -1, which also counts as
    // a change, so the handler can run with no current row. Only row numbers are compared, so new
    // contents in the same row do not trigger it.
    connect(gridOfertas, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            DSLOfertaDataChange();
    });

    PageControlRuta = new TPageControl(lado);
    PageControlRuta->setObjectName(QStringLiteral("PageControlRuta"));
    gridOperAux = Rejilla("gridOperAux", kColumnasOperAux, {QStringLiteral("Precio")});
    gridCompoAux = Rejilla("gridCompoAux", kColumnasCompoAux);
    gridOpAltAux = Rejilla("gridOpAltAux", kColumnasOpAltAux);
    const std::pair<QTableWidget*, QString> paginas[] = {{gridOperAux, QStringLiteral("Operaciones")},
                                                         {gridCompoAux, QStringLiteral("Componentes")},
                                                         {gridOpAltAux, QStringLiteral("Op.Alternativas")}};
    // One page for each grid, in the order of the array; the zero margins let the grid fill its
    // page.
    for (const auto& [rejilla, titulo] : paginas) {
        auto* pagina = new TTabSheet(PageControlRuta, titulo);
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(rejilla);
    }
    PageControlRuta->SetActivePageIndex(0);
    lado->addWidget(PageControlRuta);
    return lado;
}

// Builds the four order pages, the purchases and the delivery notes, then adds the progress strips
// and the signals. Those last steps use grids and buttons made earlier in the method, so they have
// to stay at its end.
QWidget* TfPEDISPED::CrearLadoDerecho()
{
    auto* lado = new QSplitter(Qt::Vertical, this);
    lado->setObjectName(QStringLiteral("panelDerechoVertical"));
    PageControlOrdenes = new TPageControl(lado);
    PageControlOrdenes->setObjectName(QStringLiteral("PageControlOrdenes"));
    // The page is taken by reference to pointer, so the call fills the member given by the caller.
    // The returned layout already belongs to the page and needs no deletion.
    const auto pagina = [&](TTabSheet*& p, const char* nombre, const QString& titulo) {
        p = new TTabSheet(PageControlOrdenes, titulo);
        p->setObjectName(QString::fromLatin1(nombre));
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        return l;
    };
    // The orders launched for the line over the detail of the current one.
    const auto ordenes = [&](TTabSheet*& p, const char* nombre, const QString& titulo, QTableWidget* lista,
                             QTableWidget* detalle, std::initializer_list<QPushButton*> botones) {
        QVBoxLayout* l = pagina(p, nombre, titulo);
        // The stretch factors share the height 2 to 3: of 500 free pixels the list gets about 200
        // and the detail 300.
        l->addWidget(ConBotones(p, lista, botones), 2);
        l->addWidget(detalle, 3);
    };
    // The open orders of the article, under their title.
    const auto abiertas = [&](TTabSheet*& p, const char* nombre, const QString& titulo, QLabel*& etiqueta,
                              QTableWidget* lista, QPushButton* boton) {
        QVBoxLayout* l = pagina(p, nombre, titulo);
        // The label is created without text and returned through the reference, so that its title
        // can be set once the article is known.
        etiqueta = new QLabel(p);
        l->addWidget(etiqueta);
        l->addWidget(ConBotones(p, lista, {boton}), 1);
        // Open-order pages start hidden; whoever fills one has to make it visible.
        p->SetTabVisible(false);
    };
    const QString ayudaOF = QStringLiteral("Acceso al Mantenimiento de Órdenes de Fabricación");
    const QString ayudaOT = QStringLiteral("Acceso al Mantenimiento de Órdenes de Trabajo");

    gridOrden = Rejilla("gridOrden", kColumnasOrden);
    GridOOrden = Rejilla("GridOOrden", kColumnasOOrden);
    pbAccederA_OrdenesFabricacion =
        Boton("pbAccederA_OrdenesFabricacion", QStringLiteral("O.F."), ayudaOF, QStringLiteral("TfPRODORDE"));
    pbAccederA_PartesOrden = Boton("pbAccederA_PartesOrden", QStringLiteral("Partes"),
                                   QStringLiteral("Acceso a los Partes de Trabajo de la Orden"),
                                   QStringLiteral("TfPRODTRAB"));
    ordenes(TabOrdenesFabricacion, "TabOrdenesFabricacion", QStringLiteral("Órdenes Fabricación (Producción)"),
            gridOrden, GridOOrden, {pbAccederA_OrdenesFabricacion, pbAccederA_PartesOrden});
    gridOrdenFabAbi = Rejilla("gridOrdenFabAbi", kColumnasOrdenAbiertas);
    pbAccederA_OrdenesFabricacionAbi =
        Boton("pbAccederA_OrdenesFabricacionAbi", QStringLiteral("O.F."), ayudaOF, QStringLiteral("TfPRODORDE"));
    abiertas(TabOrdenesFabAbiertas, "TabOrdenesFabAbiertas", QStringLiteral("OF Abiertas del Artículo"),
             LabelOrdenesFabAbiertas, gridOrdenFabAbi, pbAccederA_OrdenesFabricacionAbi);

    gridOrdenTrab = Rejilla("gridOrdenTrab", kColumnasOrdenTrab);
    GridParteF = Rejilla("GridParteF", kColumnasUnidades);
    pbAccederA_OrdenesTrabajo =
        Boton("pbAccederA_OrdenesTrabajo", QStringLiteral("O.T."), ayudaOT, QStringLiteral("TfFABRORDE"));
    pbAccederA_TInternas = Boton("pbAccederA_TInternas", QStringLiteral("Partes"),
                                 QStringLiteral("Acceso a los Partes de T.Internas de la Orden"),
                                 QStringLiteral("TfFABRPART"));
    ordenes(TabOrdenesTrabajo, "TabOrdenesTrabajo", QStringLiteral("Órdenes Trabajo (Fabricación)"), gridOrdenTrab,
            GridParteF, {pbAccederA_OrdenesTrabajo, pbAccederA_TInternas});
    gridOrdenTraAbi = Rejilla("gridOrdenTraAbi", kColumnasOrdenTrabAbiertas);
    pbAccederA_OrdenesTrabajoAbi =
        Boton("pbAccederA_OrdenesTrabajoAbi", QStringLiteral("O.T."), ayudaOT, QStringLiteral("TfFABRORDE"));
    abiertas(TabOrdenesTraAbiertas, "TabOrdenesTraAbiertas", QStringLiteral("OT Abiertas del Artículo"),
             LabelOrdenesTraAbiertas, gridOrdenTraAbi, pbAccederA_OrdenesTrabajoAbi);
    // Done after the pages exist. With both open-order pages hidden, the user starts on work
    // orders, with production orders as the other visible tab.
    PageControlOrdenes->SetActivePage(TabOrdenesTrabajo);
    lado->addWidget(PageControlOrdenes);

    // The purchase and delivery-note buttons are not created in this method: these two calls must
    // set them before the table of clicks below copies the pointers.
    lado->addWidget(PanelCompras(lado, GridPedidosCompra, pbAccederA_PedidosCompra));
    lado->addWidget(PanelAlbaranes(lado, DBGrid1, pbAccederA_Albaranes, false));

    // The strips, drawn from what was read with the lists.
    const int columnaOrden = 1; // "Grado Avance Operaciones"
    // setItemDelegateForColumn does not take ownership, so the grid is passed as parent and
    // deletes the delegate with itself. The callback captures this and asks for the strip when a
    // cell is painted.
    gridOrden->setItemDelegateForColumn(columnaOrden,
                                        new TDelegadoTiraAvance([this](int f) { return TiraOrden(f); }, gridOrden));
    // The literal 1 is the place of GradoAvance in kColumnasOrdenTrab; both have to change
    // together.
    gridOrdenTrab->setItemDelegateForColumn(
        1, new TDelegadoTiraAvance([this](int f) { return TiraOrdenTrab(f); }, gridOrdenTrab));
    gridOrden->setColumnWidth(columnaOrden, 240);
    gridOrdenTrab->setColumnWidth(1, 240);

    // As with the offers, the detail follows a change of row and not of column, and a row of -1
    // reaches the handler when the list loses its current row.
    connect(gridOrden, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            DSOrdenDataChange();
    });
    connect(gridOrdenTrab, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            DSOrdenFDataChange();
    });
    // The array stores the pointer values of this moment, so a button still null here would never
    // be connected. The methods listed must share the signature taking a QObject*.
    const std::pair<QPushButton*, void (TfPEDISPED::*)(QObject*)> clics[] = {
        {pbAccederA_OrdenesFabricacion, &TfPEDISPED::pbAccederA_OrdenesFabricacionClick},
        {pbAccederA_OrdenesFabricacionAbi, &TfPEDISPED::pbAccederA_OrdenesFabricacionAbiClick},
        {pbAccederA_PartesOrden, &TfPEDISPED::pbAccederA_PartesOrdenClick},
        {pbAccederA_OrdenesTrabajo, &TfPEDISPED::pbAccederA_OrdenesTrabajoClick},
        {pbAccederA_OrdenesTrabajoAbi, &TfPEDISPED::pbAccederA_OrdenesTrabajoAbiClick},
        {pbAccederA_TInternas, &TfPEDISPED::pbAccederA_TInternasClick},
        {pbAccederA_PedidosCompra, &TfPEDISPED::pbAccederA_PedidosCompraClick},
        {pbAccederA_Albaranes, &TfPEDISPED::pbAccederA_AlbaranesClick}};
    for (const auto& [boton, clic] : clics)
        connect(boton, &QPushButton::clicked, this, [this, clic = clic] { (this->*clic)(nullptr); });
    return lado;
}
