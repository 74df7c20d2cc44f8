/*
 * Builds the quote follow-up window: the filter, the lists on both sides and the buttons that open
 * records elsewhere. The column tables at the top decide which fields each grid shows and in what
 * order. The constructor creates the query object, then the left side (filter, quote lines,
 * routing tabs, order lines) and the right side (manufacturing orders, their operations,
 * purchases, delivery notes), and joins both in one splitter. From there, control passes through
 * the signals connected here to the handlers that read the lists and fill these grids.
 */
#include "sales/quotes/windows/TfOCLISOFE.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/ui/Controles.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
using TColumnasSofe = TVentanaSeguimiento::TColumnas;

// Each pair is a field name and its heading, in column order. The pair of empty strings makes the
// column without a field, at index 3, where the go-to-quote button sits.
const TColumnasSofe kSofeOfertas = {
    {"FechaOferta", "F.Oferta"}, {"NumeroOferta", "N.Oferta"}, {"Linea", "Línea"}, {"", ""},
    {"NombreCliente", "Nombre Cliente"}, {"CodigoArticulo", "Artículo"}, {"Descripcion", "Descripción"},
    {"Cantidad", "Cantidad"}, {"Importe", "Importe"}, {"Estado", "Estado"}};
const TColumnasSofe kSofeOperaciones = {
    {"NumeroOperacion", "Operación"}, {"CodigoOperacion", "Código"}, {"TipoOperacion", "Tipo"},
    {"CodigoProceso", "Proceso"}, {"Descripcion", "Descripción"}, {"DescripcionAmpliada", "Descripción Ampliada"},
    {"TiempoPreparacionPrev", "T.Preparación"}, {"TiempoEjecucionPrev", "T.Ejecución"},
    {"UnidadTiempo", "Unidad Tiempo"}, {"Precio", "Precio"}, {"PorcentajeDefectuosas", "% Defectuosas"},
    {"OperacionCronometrada", "Cronometrada"}, {"CodigoOperario", "Operario"}, {"CodigoUtillaje", "Utillaje"},
    {"CodigoGama", "Gama"}, {"OperacionPERT", "PERT"}};
const TColumnasSofe kSofeComponentes = {
    {"NumeroSecuencia", "Secuencia"}, {"CodigoComponente", "Componente"}, {"CodigoRutaComponente", "Ruta"},
    {"Descripcion", "Descripción"}, {"Cantidad", "Cantidad"}, {"Precio", "Precio"}, {"Importe", "Importe"},
    {"Tipo", "Tipo"}, {"ComponenteVariable", "Variable"}, {"NumeroOperacion", "Operación"},
    {"DescuentoManual", "Dto. Manual"}};
const TColumnasSofe kSofeAlternativas = {
    {"CodigoOperacion", "Código"}, {"TipoOperacion", "Tipo"}, {"CodigoProceso", "Proceso"},
    {"Descripcion", "Descripción"}, {"DescripcionAmpliada", "Descripción Ampliada"},
    {"TiempoPreparacionPrev", "T.Preparación"}, {"TiempoEjecucionPrev", "T.Ejecución"}, {"Precio", "Precio"},
    {"UnidadTiempo", "Unidad Tiempo"}, {"PorcentajeDefectuosas", "% Defectuosas"},
    {"OperacionCronometrada", "Cronometrada"}, {"CodigoOperario", "Operario"}, {"CodigoUtillaje", "Utillaje"},
    {"CodigoGama", "Gama"}, {"OperacionPERT", "PERT"}};
const TColumnasSofe kSofePedidos = {
    {"FechaEntrega", "F.Entrega"}, {"CodigoArticulo", "Artículo"}, {"NumeroRegistro", "N.Registro"},
    {"Linea", "Línea"}, {"EstadoExtendido", "Estado"}, {"Cantidad", "C.Pedida"},
    {"CantidadEnviada", "C.Enviada"}, {"CantidadPendiente", "C.Pendiente"}, {"ImportePendiente", "Importe Pte."},
    {"SuPedido", "Su Pedido"}, {"SuLineaPedido", "Su L.Pedido"}, {"NumeroOrden", "N.Orden"},
    {"Version", "Versión"}, {"Descripcion", "Descripción"}, {"NumeroOferta", "N.Oferta"},
    {"LineaOferta", "L.Oferta"}, {"NombreCliente", "Nombre Cliente"}, {"FechaEntregaJIT", "F.Entrega JIT"},
    {"Observaciones", "Observaciones"}, {"Precio", "Precio"}, {"Dto1", "Dto1"}, {"Dto2", "Dto2"},
    {"Dto3", "Dto3"}, {"Importe", "Importe"}, {"Fecha", "Fecha Pedido"}};
// GradoAvance has to stay second: CrearLadoDerecho installs the strip delegate and sets the width
// by the fixed column index 1, so moving this pair means changing those calls too.
const TColumnasSofe kSofeOrden = {
    {"Numero", "Orden"}, {"GradoAvance", "Grado Avance Operaciones"}, {"CodigoArticulo", "Artículo"},
    {"Version", "Versión"}, {"Cantidad", "Cantidad"}, {"FechaEntrega", "F.Entrega"}, {"Situacion", "Situación"},
    {"TipoOrden", "Tipo"}, {"CodigoRuta", "Ruta"}, {"OrdenPrincipal", "Orden Ppal"}, {"NumeroPedido", "N.Pedido"},
    {"CodigoCliente", "Cliente"}, {"NombreCliente", "Nombre Cliente"},
    {"DescripcionArticulo", "Descripción Artículo"}};
const TColumnasSofe kSofeOOrden = {
    {"NumeroSecuencia", "Secuencia"}, {"DescripcionOperacion", "Operación"}, {"DescripcionProceso", "Proceso"},
    {"Cantidad", "Cantidad Prevista"}, {"CantidadRealizada", "Cantidad Real"},
    {"TiempoEjecucionPrev", "Tiempo Previsto"}, {"TiempoEjecucionReal", "Tiempo Real"}, {"GradoAvance", "GA"}};

// The quantities and amounts of the order and purchase lists show with "#,###.##", and so does
// the routing's price.
const QStringList kImportesSofe = {QStringLiteral("Cantidad"),         QStringLiteral("CantidadEnviada"),
                                   QStringLiteral("CantidadPendiente"), QStringLiteral("ImportePendiente"),
                                   QStringLiteral("CantidadRecibida"),  QStringLiteral("Importe"),
                                   QStringLiteral("Precio")};
} // namespace

// m_estados is filled in the initialiser list because CrearLadoDerecho hands its address to the
// strip delegate. The pictures therefore have to live as long as the grid draws, which is why they
// are a member.
TfOCLISOFE::TfOCLISOFE(QWidget* Owner, TXOQDatabase* Database, TMDAlmacen* Almacen)
    : TVentanaSeguimiento(Owner, Database, Almacen)
    , m_estados(ImagenesEstadoAvance())
{
    SetName(QStringLiteral("fOCLISOFE"));
    SetCaption(Titulo());
    // Without a database the query object stays null. The window is still built in full, and the
    // methods that read lists return early on that null.
    if (m_db)
        m_seguimiento = std::make_unique<TSeguimientoOfertas>(m_db->Conexion());
    QWidget* izquierda = CrearLadoIzquierdo();
    QWidget* derecha = CrearLadoDerecho();
    // The name given here is the one resizeEvent looks up to divide the width between the sides.
    // The callback lets the base class run the same action as the Apply button.
    MontarLados(QStringLiteral("panelLados"), izquierda, derecha, [this] { pbAplicarClick(); });
    // Called once both sides exist, since the buttons are created while the sides are built.
    ActualizarBotones();
    DoCreate();
}

TfOCLISOFE::~TfOCLISOFE() = default;

// Lays out five rows of from/to edits, with the order options, the states and the buttons beside
// them in grid columns 4, 5 and 6, each spanning the five rows. A sixth row of ranges would need
// those spans raised too.
QWidget* TfOCLISOFE::CrearFiltro()
{
    auto* panel = new QWidget(this);
    auto* g = new QGridLayout(panel);
    EditDesdeFOferta = EditFiltro(g, "EditDesdeFOferta", QStringLiteral("Desde F.Oferta"), QStringLiteral("01/01/1990"), 0, 0, 10);
    EditHastaFOferta = EditFiltro(g, "EditHastaFOferta", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 0, 1, 10);
    EditDesdeArticulo = EditFiltro(g, "EditDesdeArticulo", QStringLiteral("Desde Artículo"), QString(), 1, 0, 30);
    // Thirty "z" characters make a high upper bound, so the untouched range takes in ordinary
    // article codes.
    EditHastaArticulo =
        EditFiltro(g, "EditHastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')), 1, 1, 30);
    EditDesdeCliente = EditFiltro(g, "EditDesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 2, 0, 9);
    // Nine nines still fit the int that Filtro converts this text to, whose limit is 2147483647.
    // With a tenth nine, toInt would fail and give 0.
    EditHastaCliente = EditFiltro(g, "EditHastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 2, 1, 9);
    EditDesdeFSolicitud = EditFiltro(g, "EditDesdeFSolicitud", QStringLiteral("Desde F.Solicitud"),
                                     QStringLiteral("01/01/1990"), 3, 0, 10);
    EditHastaFSolicitud =
        EditFiltro(g, "EditHastaFSolicitud", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 3, 1, 10);
    EditDesdeOferta = EditFiltro(g, "EditDesdeOferta", QStringLiteral("Desde N.Oferta"), QStringLiteral("0"), 4, 0, 30);
    EditHastaOferta = EditFiltro(g, "EditHastaOferta", QStringLiteral("Hasta"), QStringLiteral("999999999"), 4, 1, 30);
    // editingFinished comes when the edit loses the focus or Enter is pressed, so the upper bound
    // is handled after the whole value is typed and not at each key.
    connect(EditDesdeCliente, &QLineEdit::editingFinished, this, &TfOCLISOFE::EditDesdeClienteExit);
    connect(EditDesdeArticulo, &QLineEdit::editingFinished, this, &TfOCLISOFE::EditDesdeArticuloExit);
    connect(EditDesdeOferta, &QLineEdit::editingFinished, this, &TfOCLISOFE::EditDesdeArticuloExit);

    auto* opciones = new QGroupBox(QStringLiteral("Opciones"), panel);
    auto* o = new QVBoxLayout(opciones);
    PorFechaOferta = OpcionFiltro(o, opciones, "PorFechaOferta", QStringLiteral("Por Fecha Oferta"));
    PorCliente = OpcionFiltro(o, opciones, "PorCliente", QStringLiteral("Por Cliente"));
    PorArticulo = OpcionFiltro(o, opciones, "PorArticulo", QStringLiteral("Por Artículo"));
    PorFechaSolicitud = OpcionFiltro(o, opciones, "PorFechaSolicitud", QStringLiteral("Por Fecha Solicitud"));
    PorNumeroOferta = OpcionFiltro(o, opciones, "PorNumeroOferta", QStringLiteral("Por Número Oferta"));
    // One option is checked from the start, so the list has a defined order. It is also the order
    // Filtro falls back to when none of the other four is checked.
    PorCliente->setChecked(true);
    g->addWidget(opciones, 0, 4, 5, 1);

    auto* estado = new QGroupBox(QStringLiteral("Estado"), panel);
    auto* s = new QVBoxLayout(estado);
    // The first two states start checked, which also meets the rule in ValidacionRangosOK that at
    // least one state is selected.
    Solicitadas = CajaFiltro(s, estado, "Solicitadas", QStringLiteral("Solicitadas"), true);
    Ofertadas = CajaFiltro(s, estado, "Ofertadas", QStringLiteral("Ofertadas"), true);
    Aceptadas = CajaFiltro(s, estado, "Aceptadas", QStringLiteral("Aceptadas"), false);
    Denegadas = CajaFiltro(s, estado, "Denegadas", QStringLiteral("Denegadas"), false);
    Sustituidas = CajaFiltro(s, estado, "Sustituidas", QStringLiteral("Sustituidas"), false);
    g->addWidget(estado, 0, 5, 5, 1);

    QLayout* botones = BotonesFiltro(panel, pbAplicar, pbSalir);
    g->addLayout(botones, 0, 6, 5, 1);
    return panel;
}

// Stacks three panes: the filter with the quote lines, the routing tabs and the order lines.
// resizeEvent finds this splitter by its object name and gives out heights by position, so the
// order of the addWidget calls on it has to match the sizes there.
QWidget* TfOCLISOFE::CrearLadoIzquierdo()
{
    auto* lado = new QSplitter(Qt::Vertical, this);
    lado->setObjectName(QStringLiteral("panelIzquierdo"));
    auto* panelOfertas = new QWidget(lado);
    panelOfertas->setObjectName(QStringLiteral("panelOfertas"));
    auto* v = new QVBoxLayout(panelOfertas);
    v->addWidget(CrearFiltro());
    gridOfertas = Rejilla("gridOfertas", kSofeOfertas);
    // The stretch of 1 gives spare height to the list, while the filter above keeps the height it
    // needs.
    v->addWidget(gridOfertas, 1);
    // Ties the main list to its three actions: opening the quote, showing all the lines of the
    // selected quote, and reading the linked lists after a move. The callbacks capture this
    // window, and the returned button is kept as a member.
    pbIrA_Oferta = ListaPrincipal(
        gridOfertas, "pbIrA_Oferta", QStringLiteral("Ver/Editar la Oferta actual"), QStringLiteral("TfOCLIOFER"),
        QStringLiteral("Ver Todas las Líneas de la Oferta Seleccionada"), [this] { pbIrA_OfertaClick(); },
        [this] { VerTodaslasLneasdelaOfertaSeleccionada1Click(); }, [this] { DSLOfertaDataChange(); });
    lado->addWidget(panelOfertas);

    pageControlRutaAuxiliar = new TPageControl(lado);
    pageControlRutaAuxiliar->setObjectName(QStringLiteral("pageControlRutaAuxiliar"));
    // Only the operations grid names Precio as an amount column here; the other two routing grids
    // pass no amount columns.
    gridOperaciones = Rejilla("gridOperaciones", kSofeOperaciones, {QStringLiteral("Precio")});
    gridCom = Rejilla("gridCom", kSofeComponentes);
    DBGrid4 = Rejilla("DBGrid4", kSofeAlternativas);
    const std::pair<QTableWidget*, QString> paginas[] = {{gridOperaciones, QStringLiteral("Operaciones")},
                                                         {gridCom, QStringLiteral("Componentes")},
                                                         {DBGrid4, QStringLiteral("Op.Alternativas")}};
    // The grids were created before their pages. Adding each one to its page's layout makes the
    // page its parent, so it shows and hides with the tab.
    for (const auto& [rejilla, titulo] : paginas) {
        auto* pagina = new TTabSheet(pageControlRutaAuxiliar, titulo);
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(rejilla);
    }
    pageControlRutaAuxiliar->SetActivePageIndex(0);
    lado->addWidget(pageControlRutaAuxiliar);

    // The list of amount fields is shared by several grids and may name fields a grid lacks:
    // CantidadRecibida, for one, is not among the columns of kSofePedidos.
    GridPedidos = Rejilla("GridPedidos", kSofePedidos, kImportesSofe);
    pbAccederA_PedidosClientes =
        Boton("pbAccederA_PedidosClientes", QStringLiteral("Pedidos"),
              QStringLiteral("Acceso a la Introducción de Registros de Pedidos de Clientes"), QStringLiteral("TfPEDIPEDI"));
    // The lambda is needed because clicked carries a bool while the handler takes a QObject
    // pointer, and a default argument is not applied through a member function pointer.
    connect(pbAccederA_PedidosClientes, &QPushButton::clicked, this, [this] { pbAccederA_PedidosClientesClick(); });
    lado->addWidget(ConBotones(lado, GridPedidos, {pbAccederA_PedidosClientes}));
    return lado;
}

// Stacks four panes: manufacturing orders, the operations of the current one, purchase lines and
// delivery-note lines. As on the left, resizeEvent finds the splitter by name and sets the heights
// by position.
QWidget* TfOCLISOFE::CrearLadoDerecho()
{
    auto* lado = new QSplitter(Qt::Vertical, this);
    lado->setObjectName(QStringLiteral("panelDerecho"));
    gridOrden = Rejilla("gridOrden", kSofeOrden);
    pbAccederA_OrdenesFabricacion =
        Boton("pbAccederA_OrdenesFabricacion", QStringLiteral("O.F."),
              QStringLiteral("Acceso al Mantenimiento de Órdenes de Fabricación"), QStringLiteral("TfPRODORDE"));
    lado->addWidget(ConBotones(lado, gridOrden, {pbAccederA_OrdenesFabricacion}));
    GridOOrden = Rejilla("GridOOrden", kSofeOOrden);
    pbAccederA_PartesOrden = Boton("pbAccederA_PartesOrden", QStringLiteral("Partes"),
                                   QStringLiteral("Acceso a los Partes de Trabajo de la Orden"),
                                   QStringLiteral("TfPRODTRAB"));
    lado->addWidget(ConBotones(lado, GridOOrden, {pbAccederA_PartesOrden}));
    // The grid and button members passed to these two panel calls are still null beforehand. Both
    // calls have to come before the connections below, which copy the button pointers into an
    // array.
    lado->addWidget(PanelCompras(lado, GridPedidosCompra, pbAccederA_PedidosCompra, kImportesSofe));
    lado->addWidget(PanelAlbaranes(lado, DBGrid1, pbAccederA_Albaranes, true));

    // The strips, drawn with the state pictures from what was read with the lists.
    gridOrden->setItemDelegateForColumn(
        1, new TDelegadoTiraAvance([this](int f) { return TiraOrden(f); }, gridOrden, &m_estados));
    // This is the column the delegate above draws. The width is set explicitly to leave room for a
    // whole strip.
    gridOrden->setColumnWidth(1, 240);
    // The signal also fires when only the column changes. Going from row 2, column 0 to row 2,
    // column 3 reads nothing, while going from row 2 to row 3 reads the operations of the newly
    // current order.
    connect(gridOrden, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            DSOrdenDataChange();
    });
    // The table holds the button pointers as they are now, so it has to follow the creation of all
    // four buttons.
    const std::pair<QPushButton*, void (TfOCLISOFE::*)(QObject*)> clics[] = {
        {pbAccederA_OrdenesFabricacion, &TfOCLISOFE::pbAccederA_OrdenesFabricacionClick},
        {pbAccederA_PartesOrden, &TfOCLISOFE::pbAccederA_PartesOrdenClick},
        {pbAccederA_PedidosCompra, &TfOCLISOFE::pbAccederA_PedidosCompraClick},
        {pbAccederA_Albaranes, &TfOCLISOFE::pbAccederA_AlbaranesClick}};
    // Each lambda takes its own copy of the member pointer, because the array and the loop
    // variables are gone when a click arrives. The handlers get a null Sender, which they don't
    // use.
    for (const auto& [boton, clic] : clics)
        connect(boton, &QPushButton::clicked, this, [this, clic = clic] { (this->*clic)(nullptr); });
    return lado;
}
