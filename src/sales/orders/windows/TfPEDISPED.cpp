#include "sales/orders/windows/TfPEDISPED.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/Temas.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/orders/windows/TiraAvance.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

struct TfPEDISPED::TColumna
{
    const char* campo; // empty: the column without field of the order-line list
    const char* titulo;
};

namespace
{
using TColumnas = QVector<TfPEDISPED::TColumna>;

const TColumnas kColumnasLineas = {
    {"FechaEntrega", "F.Entrega"}, {"CodigoArticulo", "Artículo"}, {"NumeroRegistro", "N.Registro"},
    {"Linea", "Línea"}, {"", ""}, {"EstadoExtendido", "Estado"}, {"Cantidad", "C.Pedida"},
    {"CantidadEnviada", "C.Enviada"}, {"CantidadPendiente", "C.Pendiente"}, {"ImportePendiente", "Importe Pte."},
    {"SuPedido", "Su Pedido"}, {"SuLineaPedido", "Su L.Pedido"}, {"NumeroOrden", "N.Orden"},
    {"Version", "Versión"}, {"Descripcion", "Descripción Línea"}, {"NumeroOferta", "N.Oferta"},
    {"LineaOferta", "L.Oferta"}, {"NombreCliente", "Nombre Cliente"}, {"FechaEntregaJIT", "F.Entrega JIT"},
    {"Observaciones", "Observaciones"}, {"Precio", "Precio"}, {"Dto1", "Dto1"}, {"Dto2", "Dto2"},
    {"Dto3", "Dto3"}, {"Importe", "Importe"}, {"Fecha", "Fecha Pedido"}};
constexpr int kColumnaBotonPedido = 4;
const TColumnas kColumnasOfertas = {
    {"FechaOferta", "F.Oferta"}, {"NumeroOferta", "N.Oferta"}, {"Linea", "Línea"},
    {"NombreCliente", "Nombre Cliente"}, {"CodigoArticulo", "Artículo"}, {"Descripcion", "Descripción"},
    {"Cantidad", "Cantidad"}, {"Importe", "Importe"}, {"Estado", "Estado"}};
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
const TColumnas kColumnasOrden = {
    {"Numero", "Orden"}, {"GradoAvance", "Grado Avance Operaciones"}, {"CodigoArticulo", "Artículo"},
    {"Version", "Versión"}, {"Cantidad", "C.Lanzada"}, {"FechaEntrega", "F.Entrga"}, {"Situacion", "Situacion"},
    {"TipoOrden", "Tipo"}, {"CodigoRuta", "Ruta"}, {"OrdenPrincipal", "Orden Ppal"}, {"NumeroPedido", "N.Pedido"},
    {"CodigoCliente", "Cliente"}, {"NombreCliente", "Nombre Cliente"},
    {"DescripcionArticulo", "Descripción Artículo"}, {"Cantidad", "Cantidad"}, {"GrupoAnalisis", "G.Análisis"}};
const TColumnas kColumnasOOrden = {
    {"NumeroSecuencia", "Secuencia"}, {"CodigoOperacion", "Operación"}, {"CodigoProceso", "Proceso"},
    {"Cantidad", "Cantidad Prevista"}, {"CantidadRealizada", "Cantidad Real"},
    {"TiempoEjecucionPrev", "Tiempo Previsto"}, {"TiempoEjecucionReal", "Tiempo Real"}, {"GradoAvance", "GA"}};
const TColumnas kColumnasOrdenAbiertas = {
    {"Numero", "Orden"}, {"Descripcion", "Descripción"}, {"Version", "Versión"}, {"Cantidad", "C.Lanzada"},
    {"FechaEntrega", "F.Entrega"}, {"TipoOrden", "Tipo"}, {"CodigoRuta", "Ruta"}, {"OrdenPrincipal", "Orden Ppal"},
    {"NumeroPedido", "N.Pedido"}, {"CodigoCliente", "Cliente"}, {"NombreCliente", "Nombre Cliente"},
    {"DescripcionArticulo", "Descripción Artículo"}, {"Cantidad", "Cantidad"}, {"GrupoAnalisis", "G.Análisis"}};
const TColumnas kColumnasOrdenTrab = {
    {"NumeroOrden", "Orden"}, {"GradoAvance", "Grado Avance"}, {"CodigoArticulo", "Artículo"},
    {"Cantidad", "C.Lanzada"}, {"FechaFinal", "F.Entrega"}, {"Situacion", "Situacion"}, {"TipoOrden", "Tipo"},
    {"OrdenPrincipal", "Orden Ppal"}, {"NumeroPedido", "N.Pedido"}, {"CodigoCliente", "Cliente"},
    {"NombreCliente", "Nombre Cliente"}, {"DescripcionArticulo", "Descripción Artículo"}};
const TColumnas kColumnasUnidades = {
    {"Unidad", "Secuencia"}, {"CodigoOperacion", "Operación"}, {"CodigoProceso", "Proceso"},
    {"Cantidad", "Cantidad Prevista"}, {"CantidadRealizada", "Cantidad Real"},
    {"TiempoEjecucionPrev", "Tiempo Prev."}, {"TiempoEjecucionReal", "Tiempo Real"}};
const TColumnas kColumnasOrdenTrabAbiertas = {
    {"NumeroOrden", "Orden"}, {"Descripcion", "Descripción"}, {"Cantidad", "C.Lanzada"},
    {"FechaFinal", "F.Entrega"}, {"TipoOrden", "Tipo"}, {"OrdenPrincipal", "Orden Ppal"},
    {"NumeroPedido", "N.Pedido"}, {"CodigoCliente", "Cliente"}, {"NombreCliente", "Nombre Cliente"}};
const TColumnas kColumnasCompras = {
    {"FechaEntrega", "F.Entrega"}, {"CodigoArticulo2", "Artículo"}, {"Destino", "Destino"},
    {"CodigoProveedor", "Proveedor"}, {"NumeroPedido", "N.Pedido"}, {"Cantidad", "C.Pedida"},
    {"CantidadRecibida", "C.Recibida"}, {"CantidadPendiente", "C.Pendte"}, {"Estado", "Estado"},
    {"ImportePendiente", "Importe Pte."}, {"NombreProveedor", "Nombre Proveedor"},
    {"Descripcion", "Descripción"}, {"Fecha", "Fecha Pedido"}};
const TColumnas kColumnasAlbaranes = {
    {"NumeroAlbaran", "Nº Albarán"}, {"Fecha", "Fecha"}, {"CodigoArticulo", "Artículo"}, {"Version", "Versión"},
    {"NumeroLote", "N.Lote/Serie"}, {"Descripcion", "Descripción"}, {"Cantidad", "Cantidad"},
    {"Cantidad2", "Cantidad (2)"}, {"Precio", "Precio"}, {"Dto1", "%Dto1"}, {"Dto2", "%Dto2"},
    {"Dto3", "%Dto3"}, {"Importe", "Importe"}, {"PorcentajeIVA", "%IVA"}, {"PorcentajeRgo", "%Rgo"},
    {"NumeroBultos", "N.Bultos"}, {"TipoComision", "Tipo Comisión"}, {"Comision", "Comisión"},
    {"NumeroRegistro", "Nº Registro"}, {"LineaRegistro", "Lin.Reg"}, {"NumeroMovimiento", "N.Mov.Salida"},
    {"NumeroMovimientoEntrada", "N.Mov.Entrada"}, {"NumeroFactura", "Nº Factura"}, {"Linea", "Línea"},
    {"CodigoCliente", "Cliente"}, {"Nombre", "Nombre"}};

} // namespace

TfPEDISPED::TfPEDISPED(QWidget* Owner, TXOQDatabase* Database, TMDAlmacen* Almacen)
    : TForm(Owner)
    , m_db(Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr))
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    SetName(QStringLiteral("fPEDISPED"));
    SetCaption(Titulo());
    if (m_db) {
        m_seguimiento = std::make_unique<TSeguimientoPedidos>(m_db->Conexion(), ModuloDatos);
        if (m_almacen)
            m_avance = std::make_unique<TAvanceOperaciones>(m_db->Conexion(), *m_almacen);
    }
    m_asentar = new QTimer(this);
    m_asentar->setSingleShot(true);
    m_asentar->setInterval(kEsperaAsentar);
    connect(m_asentar, &QTimer::timeout, this, &TfPEDISPED::DSLPedidoDataChange);
    CrearControles();
    ActualizarBotones();
    DoCreate();
}

TfPEDISPED::~TfPEDISPED() = default;

void TfPEDISPED::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* lados = new QSplitter(Qt::Horizontal, this);
    lados->setObjectName(QStringLiteral("panelIzquierdo"));
    lados->addWidget(CrearLadoIzquierdo());
    lados->addWidget(CrearLadoDerecho());
    layout->addWidget(lados, 1);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] { pbAplicarClick(); });
}

QWidget* TfPEDISPED::CrearFiltro()
{
    auto* panel = new QWidget(this);
    auto* g = new QGridLayout(panel);
    const auto edit = [&](TEdit*& e, const char* nombre, const QString& titulo, const QString& inicial, int fila,
                          int col, int maximo) {
        e = new TEdit(panel);
        e->setObjectName(QString::fromLatin1(nombre));
        e->SetText(inicial);
        if (maximo > 0)
            e->SetMaxLength(maximo);
        g->addWidget(new QLabel(titulo, panel), fila, col * 2);
        g->addWidget(e, fila, col * 2 + 1);
    };
    edit(EditDesdeCliente, "EditDesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 0, 0, 9);
    edit(EditHastaCliente, "EditHastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 0, 1, 9);
    edit(EditDesdeRegistro, "EditDesdeRegistro", QStringLiteral("Desde Nº Registro"), QStringLiteral("0"), 1, 0, 9);
    edit(EditHastaRegistro, "EditHastaRegistro", QStringLiteral("Hasta"), QStringLiteral("999999999"), 1, 1, 9);
    edit(EditDesdeArticulo, "EditDesdeArticulo", QStringLiteral("Desde Artículo"), QString(), 2, 0, 30);
    edit(EditHastaArticulo, "EditHastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')), 2, 1, 30);
    edit(EditDesdeFecha, "EditDesdeFecha", QStringLiteral("Desde F.Pedido"), QStringLiteral("01/01/1990"), 3, 0, 10);
    edit(EditHastaFecha, "EditHastaFecha", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 3, 1, 10);
    edit(EditDesdeFEntrega, "EditDesdeFEntrega", QStringLiteral("Desde F.Entrega"), QString(), 4, 0, 10);
    edit(EditHastaFEntrega, "EditHastaFEntrega", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 4, 1, 10);
    connect(EditDesdeCliente, &QLineEdit::editingFinished, this, &TfPEDISPED::EditDesdeClienteExit);
    connect(EditDesdeArticulo, &QLineEdit::editingFinished, this, &TfPEDISPED::EditDesdeArticuloExit);

    auto* situacion = new QGroupBox(QStringLiteral("Situación"), panel);
    auto* s = new QVBoxLayout(situacion);
    const auto caja = [&](TCheckBox*& c, const char* nombre, const QString& titulo, bool marcada) {
        c = new TCheckBox(situacion, titulo);
        c->setObjectName(QString::fromLatin1(nombre));
        c->SetChecked(marcada);
        s->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { EjecutarConsulta(); });
    };
    caja(Previstos, "Previstos", QStringLiteral("Previstos"), false);
    caja(Pendientes, "Pendientes", QStringLiteral("Pendientes"), true);
    caja(Terminados, "Terminados", QStringLiteral("Terminados"), false);
    caja(Anulados, "Anulados", QStringLiteral("Anulados"), false);
    g->addWidget(situacion, 0, 4, 5, 1);

    auto* orden = new QGroupBox(QStringLiteral("Ordenación"), panel);
    auto* o = new QVBoxLayout(orden);
    const auto opcion = [&](QRadioButton*& r, const char* nombre, const QString& titulo) {
        r = new QRadioButton(titulo, orden);
        r->setObjectName(QString::fromLatin1(nombre));
        o->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] { EjecutarConsulta(); });
    };
    opcion(PorFechaEntrega, "PorFechaEntrega", QStringLiteral("Por Fecha Entrega"));
    opcion(PorCliente, "PorCliente", QStringLiteral("Por Cliente"));
    opcion(PorArticulo, "PorArticulo", QStringLiteral("Por Artículo"));
    opcion(PorOF, "PorOF", QStringLiteral("Por O.F."));
    PorCliente->setChecked(true);
    g->addWidget(orden, 0, 5, 5, 1);

    auto* botones = new QVBoxLayout;
    pbAplicar = new TButton(panel, QStringLiteral("&Aplicar"));
    pbAplicar->setObjectName(QStringLiteral("pbAplicar"));
    pbAplicar->setToolTip(QStringLiteral("Aplicar el rango seleccionado"));
    pbRangoGruposAnalisis = new TButton(panel, QStringLiteral("Desde-Hasta Grupo de Análisis"));
    pbRangoGruposAnalisis->setObjectName(QStringLiteral("pbRangoGruposAnalisis"));
    pbSalir = new TButton(panel, QStringLiteral("&Salir"));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    pbSalir->setToolTip(QStringLiteral("Salir de la consulta"));
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbRangoGruposAnalisis, &QPushButton::clicked, this, [this] { pbRangoGruposAnalisisClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    for (QPushButton* b : {pbAplicar, pbRangoGruposAnalisis, pbSalir})
        botones->addWidget(b);
    g->addLayout(botones, 0, 6, 5, 1);
    return panel;
}

QTableWidget* TfPEDISPED::Rejilla(const char* Nombre, const QVector<TColumna>& Columnas)
{
    auto* r = new QTableWidget(0, int(Columnas.size()), this);
    r->setObjectName(QString::fromLatin1(Nombre));
    QStringList titulos, campos;
    for (const TColumna& c : Columnas) {
        titulos << QString::fromUtf8(c.titulo);
        campos << QString::fromLatin1(c.campo);
    }
    r->setHorizontalHeaderLabels(titulos);
    r->setProperty(kPropiedadCampos, campos);
    r->setEditTriggers(QAbstractItemView::NoEditTriggers);
    r->setSelectionBehavior(QAbstractItemView::SelectRows);
    r->setSelectionMode(QAbstractItemView::SingleSelection);
    r->verticalHeader()->hide();
    r->verticalHeader()->setDefaultSectionSize(18);
    return r;
}

QPushButton* TfPEDISPED::Boton(const char* Nombre, const QString& Texto, const QString& Ayuda, const QString& Clase)
{
    auto* b = new TButton(this, Texto);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setToolTip(Ayuda);
    m_clases.insert(b, Clase);
    return b;
}

namespace
{
// A list with its access buttons beside it.
QWidget* ConBotones(QWidget* Padre, QWidget* Lista, std::initializer_list<QPushButton*> Botones)
{
    auto* panel = new QWidget(Padre);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Lista, 1);
    auto* v = new QVBoxLayout;
    for (QPushButton* b : Botones)
        v->addWidget(b);
    v->addStretch();
    h->addLayout(v);
    return panel;
}
} // namespace

QWidget* TfPEDISPED::CrearLadoIzquierdo()
{
    auto* lado = new QSplitter(Qt::Vertical, this);
    lado->setObjectName(QStringLiteral("panelIzquierdoVertical"));
    auto* arriba = new QWidget(lado);
    auto* v = new QVBoxLayout(arriba);
    v->addWidget(CrearFiltro());
    GridPedidos = Rejilla("GridPedidos", kColumnasLineas);
    GridPedidos->setColumnWidth(kColumnaBotonPedido, 17);
    v->addWidget(GridPedidos, 1);
    pbIrA_Pedido = Boton("pbIrA_Pedido", QStringLiteral("..."), QStringLiteral("Ver/Editar el Pedido actual"),
                         QStringLiteral("TfPEDIPEDI"));
    pbIrA_Pedido->setParent(GridPedidos->viewport());
    pbIrA_Pedido->hide();
    connect(pbIrA_Pedido, &QPushButton::clicked, this, [this] { pbIrA_PedidoClick(); });
    auto* verTodas = new QAction(QStringLiteral("Ver Todas las Líneas del Pedido Seleccionado"), GridPedidos);
    verTodas->setObjectName(QStringLiteral("VerTodaslasLneasdelaOfertaSeleccionada1"));
    GridPedidos->addAction(verTodas);
    GridPedidos->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(verTodas, &QAction::triggered, this, [this] { VerTodaslasLneasdelaOfertaSeleccionada1Click(); });
    // A move settles before its lists are read: moving through many lines reads none of them.
    connect(GridPedidos, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            m_asentar->start();
        ColocarBotonPedido();
    });
    connect(GridPedidos->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TfPEDISPED::ColocarBotonPedido);
    connect(GridPedidos->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfPEDISPED::ColocarBotonPedido);

    gridOfertas = Rejilla("gridOfertas", kColumnasOfertas);
    pbAccederA_OfertasClientes =
        Boton("pbAccederA_OfertasClientes", QStringLiteral("Ofertas"),
              QStringLiteral("Acceso a la Introducción de Ofertas a Clientes"), QStringLiteral("TfOCLIOFER"));
    connect(pbAccederA_OfertasClientes, &QPushButton::clicked, this, [this] { pbAccederA_OfertasClientesClick(); });
    lado->addWidget(arriba);
    lado->addWidget(ConBotones(lado, gridOfertas, {pbAccederA_OfertasClientes}));
    connect(gridOfertas, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            DSLOfertaDataChange();
    });

    PageControlRuta = new TPageControl(lado);
    PageControlRuta->setObjectName(QStringLiteral("PageControlRuta"));
    gridOperAux = Rejilla("gridOperAux", kColumnasOperAux);
    gridCompoAux = Rejilla("gridCompoAux", kColumnasCompoAux);
    gridOpAltAux = Rejilla("gridOpAltAux", kColumnasOpAltAux);
    const std::pair<QTableWidget*, QString> paginas[] = {{gridOperAux, QStringLiteral("Operaciones")},
                                                         {gridCompoAux, QStringLiteral("Componentes")},
                                                         {gridOpAltAux, QStringLiteral("Op.Alternativas")}};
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

QWidget* TfPEDISPED::CrearLadoDerecho()
{
    auto* lado = new QSplitter(Qt::Vertical, this);
    lado->setObjectName(QStringLiteral("panelDerechoVertical"));
    PageControlOrdenes = new TPageControl(lado);
    PageControlOrdenes->setObjectName(QStringLiteral("PageControlOrdenes"));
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
        l->addWidget(ConBotones(p, lista, botones), 2);
        l->addWidget(detalle, 3);
    };
    // The open orders of the article, under their title.
    const auto abiertas = [&](TTabSheet*& p, const char* nombre, const QString& titulo, QLabel*& etiqueta,
                              QTableWidget* lista, QPushButton* boton) {
        QVBoxLayout* l = pagina(p, nombre, titulo);
        etiqueta = new QLabel(p);
        l->addWidget(etiqueta);
        l->addWidget(ConBotones(p, lista, {boton}), 1);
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
    PageControlOrdenes->SetActivePage(TabOrdenesTrabajo);
    lado->addWidget(PageControlOrdenes);

    GridPedidosCompra = Rejilla("GridPedidosCompra", kColumnasCompras);
    pbAccederA_PedidosCompra =
        Boton("pbAccederA_PedidosCompra", QStringLiteral("Compras"),
              QStringLiteral("Acceso a la Introducción de Pedidos a Proveedor"), QStringLiteral("TfCCOMPEDI"));
    lado->addWidget(ConBotones(lado, GridPedidosCompra, {pbAccederA_PedidosCompra}));
    DBGrid1 = Rejilla("DBGrid1", kColumnasAlbaranes);
    pbAccederA_Albaranes = Boton("pbAccederA_Albaranes", QStringLiteral("Albaranes"),
                                 QStringLiteral("Acceso a la Introducción de Albaranes"), QStringLiteral("TfFACTALBA"));
    lado->addWidget(ConBotones(lado, DBGrid1, {pbAccederA_Albaranes}));

    // The strips, drawn from what was read with the lists.
    const int columnaOrden = 1; // "Grado Avance Operaciones"
    gridOrden->setItemDelegateForColumn(columnaOrden,
                                        new TDelegadoTiraAvance([this](int f) { return TiraOrden(f); }, gridOrden));
    gridOrdenTrab->setItemDelegateForColumn(
        1, new TDelegadoTiraAvance([this](int f) { return TiraOrdenTrab(f); }, gridOrdenTrab));
    gridOrden->setColumnWidth(columnaOrden, 240);
    gridOrdenTrab->setColumnWidth(1, 240);

    connect(gridOrden, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            DSOrdenDataChange();
    });
    connect(gridOrdenTrab, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            DSOrdenFDataChange();
    });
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
