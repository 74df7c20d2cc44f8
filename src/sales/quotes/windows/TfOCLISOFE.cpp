#include "sales/quotes/windows/TfOCLISOFE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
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
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

struct TfOCLISOFE::TColumna
{
    const char* campo; // empty: the column of the go-to-quote button
    const char* titulo;
};

namespace
{
using TColumnasSofe = QVector<TfOCLISOFE::TColumna>;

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
const TColumnasSofe kSofeCompras = {
    {"FechaEntrega", "F.Entrega"}, {"CodigoArticulo2", "Artículo"}, {"Destino", "Destino"},
    {"CodigoProveedor", "Proveedor"}, {"NumeroPedido", "N.Pedido"}, {"Cantidad", "C.Pedida"},
    {"CantidadRecibida", "C.Recibida"}, {"CantidadPendiente", "C.Pendte"}, {"Estado", "Estado"},
    {"ImportePendiente", "Importe Pte."}, {"NombreProveedor", "Nombre Proveedor"},
    {"Descripcion", "Descripción"}, {"Fecha", "Fecha Pedido"}};
const TColumnasSofe kSofeAlbaranes = {
    {"NumeroAlbaran", "Nº Albarán"}, {"Fecha", "Fecha"}, {"CodigoArticulo", "Artículo"}, {"Version", "Versión"},
    {"NumeroLote", "N.Lote/Serie"}, {"Descripcion", "Descripción"}, {"DescripcionAmpliada", "Descripción Ampliada"},
    {"Cantidad", "Cantidad"}, {"Cantidad2", "Cantidad (2)"}, {"Precio", "Precio"}, {"Dto1", "%Dto1"},
    {"Dto2", "%Dto2"}, {"Dto3", "%Dto3"}, {"Importe", "Importe"}, {"PorcentajeIVA", "%IVA"},
    {"PorcentajeRgo", "%Rgo"}, {"NumeroBultos", "N.Bultos"}, {"TipoComision", "Tipo Comisión"},
    {"Comision", "Comisión"}, {"NumeroRegistro", "Nº Registro"}, {"LineaRegistro", "Lin.Reg"},
    {"NumeroMovimiento", "N.Mov.Salida"}, {"NumeroMovimientoEntrada", "N.Mov.Entrada"},
    {"NumeroFactura", "Nº Factura"}, {"Linea", "Línea"}, {"CodigoCliente", "Cliente"}, {"Nombre", "Nombre"}};

// A list with its access buttons beside it.
QWidget* ConBotonesSofe(QWidget* Padre, QWidget* Lista, std::initializer_list<QPushButton*> Botones)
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

TfOCLISOFE::TfOCLISOFE(QWidget* Owner, TXOQDatabase* Database, TMDAlmacen* Almacen)
    : TForm(Owner)
    , m_db(Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr))
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    SetName(QStringLiteral("fOCLISOFE"));
    SetCaption(Titulo());
    if (m_db) {
        m_seguimiento = std::make_unique<TSeguimientoOfertas>(m_db->Conexion());
        if (m_almacen)
            m_avance = std::make_unique<TAvanceOperaciones>(m_db->Conexion(), *m_almacen);
    }
    m_asentar = new QTimer(this);
    m_asentar->setSingleShot(true);
    m_asentar->setInterval(kEsperaAsentar);
    connect(m_asentar, &QTimer::timeout, this, &TfOCLISOFE::DSLOfertaDataChange);
    CrearControles();
    ActualizarBotones();
    DoCreate();
}

TfOCLISOFE::~TfOCLISOFE() = default;

void TfOCLISOFE::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* lados = new QSplitter(Qt::Horizontal, this);
    lados->setObjectName(QStringLiteral("panelLados"));
    lados->addWidget(CrearLadoIzquierdo());
    lados->addWidget(CrearLadoDerecho());
    layout->addWidget(lados, 1);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, [this] { pbAplicarClick(); });
}

QWidget* TfOCLISOFE::CrearFiltro()
{
    auto* panel = new QWidget(this);
    auto* g = new QGridLayout(panel);
    const auto edit = [&](TEdit*& e, const char* nombre, const QString& titulo, const QString& inicial, int fila,
                          int col, int maximo) {
        e = new TEdit(panel);
        e->setObjectName(QString::fromLatin1(nombre));
        e->SetText(inicial);
        e->SetMaxLength(maximo);
        g->addWidget(new QLabel(titulo, panel), fila, col * 2);
        g->addWidget(e, fila, col * 2 + 1);
    };
    edit(EditDesdeFOferta, "EditDesdeFOferta", QStringLiteral("Desde F.Oferta"), QStringLiteral("01/01/1990"), 0, 0, 10);
    edit(EditHastaFOferta, "EditHastaFOferta", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 0, 1, 10);
    edit(EditDesdeArticulo, "EditDesdeArticulo", QStringLiteral("Desde Artículo"), QString(), 1, 0, 30);
    edit(EditHastaArticulo, "EditHastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')), 1, 1, 30);
    edit(EditDesdeCliente, "EditDesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 2, 0, 9);
    edit(EditHastaCliente, "EditHastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 2, 1, 9);
    edit(EditDesdeFSolicitud, "EditDesdeFSolicitud", QStringLiteral("Desde F.Solicitud"), QStringLiteral("01/01/1990"),
         3, 0, 10);
    edit(EditHastaFSolicitud, "EditHastaFSolicitud", QStringLiteral("Hasta"), QStringLiteral("31/12/9940"), 3, 1, 10);
    edit(EditDesdeOferta, "EditDesdeOferta", QStringLiteral("Desde N.Oferta"), QStringLiteral("0"), 4, 0, 30);
    edit(EditHastaOferta, "EditHastaOferta", QStringLiteral("Hasta"), QStringLiteral("999999999"), 4, 1, 30);
    connect(EditDesdeCliente, &QLineEdit::editingFinished, this, &TfOCLISOFE::EditDesdeClienteExit);
    connect(EditDesdeArticulo, &QLineEdit::editingFinished, this, &TfOCLISOFE::EditDesdeArticuloExit);
    connect(EditDesdeOferta, &QLineEdit::editingFinished, this, &TfOCLISOFE::EditDesdeArticuloExit);

    auto* opciones = new QGroupBox(QStringLiteral("Opciones"), panel);
    auto* o = new QVBoxLayout(opciones);
    const auto opcion = [&](QRadioButton*& r, const char* nombre, const QString& titulo) {
        r = new QRadioButton(titulo, opciones);
        r->setObjectName(QString::fromLatin1(nombre));
        o->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this] { EjecutarConsulta(); });
    };
    opcion(PorFechaOferta, "PorFechaOferta", QStringLiteral("Por Fecha Oferta"));
    opcion(PorCliente, "PorCliente", QStringLiteral("Por Cliente"));
    opcion(PorArticulo, "PorArticulo", QStringLiteral("Por Artículo"));
    opcion(PorFechaSolicitud, "PorFechaSolicitud", QStringLiteral("Por Fecha Solicitud"));
    opcion(PorNumeroOferta, "PorNumeroOferta", QStringLiteral("Por Número Oferta"));
    PorCliente->setChecked(true);
    g->addWidget(opciones, 0, 4, 5, 1);

    auto* estado = new QGroupBox(QStringLiteral("Estado"), panel);
    auto* s = new QVBoxLayout(estado);
    const auto caja = [&](TCheckBox*& c, const char* nombre, bool marcada) {
        c = new TCheckBox(estado, QString::fromLatin1(nombre));
        c->setObjectName(QString::fromLatin1(nombre));
        c->SetChecked(marcada);
        s->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { EjecutarConsulta(); });
    };
    caja(Solicitadas, "Solicitadas", true);
    caja(Ofertadas, "Ofertadas", true);
    caja(Aceptadas, "Aceptadas", false);
    caja(Denegadas, "Denegadas", false);
    caja(Sustituidas, "Sustituidas", false);
    g->addWidget(estado, 0, 5, 5, 1);

    auto* botones = new QVBoxLayout;
    pbAplicar = new TButton(panel, QStringLiteral("&Aplicar"));
    pbAplicar->setObjectName(QStringLiteral("pbAplicar"));
    pbAplicar->setToolTip(QStringLiteral("Aplicar el rango seleccionado"));
    pbSalir = new TButton(panel, QStringLiteral("&Salir"));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    pbSalir->setToolTip(QStringLiteral("Salir de la consulta"));
    connect(pbAplicar, &QPushButton::clicked, this, [this] { pbAplicarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    botones->addWidget(pbAplicar);
    botones->addWidget(pbSalir);
    botones->addStretch();
    g->addLayout(botones, 0, 6, 5, 1);
    return panel;
}

QTableWidget* TfOCLISOFE::Rejilla(const char* Nombre, const QVector<TColumna>& Columnas)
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

QPushButton* TfOCLISOFE::Boton(const char* Nombre, const QString& Texto, const QString& Ayuda, const QString& Clase)
{
    auto* b = new TButton(this, Texto);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setToolTip(Ayuda);
    m_clases.insert(b, Clase);
    return b;
}

QWidget* TfOCLISOFE::CrearLadoIzquierdo()
{
    auto* lado = new QSplitter(Qt::Vertical, this);
    lado->setObjectName(QStringLiteral("panelIzquierdo"));
    auto* panelOfertas = new QWidget(lado);
    panelOfertas->setObjectName(QStringLiteral("panelOfertas"));
    auto* v = new QVBoxLayout(panelOfertas);
    v->addWidget(CrearFiltro());
    gridOfertas = Rejilla("gridOfertas", kSofeOfertas);
    gridOfertas->setColumnWidth(kColumnaIrAOferta, 17);
    v->addWidget(gridOfertas, 1);
    pbIrA_Oferta = Boton("pbIrA_Oferta", QStringLiteral("..."), QStringLiteral("Ver/Editar la Oferta actual"),
                         QStringLiteral("TfOCLIOFER"));
    pbIrA_Oferta->setParent(gridOfertas->viewport());
    pbIrA_Oferta->hide();
    connect(pbIrA_Oferta, &QPushButton::clicked, this, [this] { pbIrA_OfertaClick(); });
    auto* verTodas = new QAction(QStringLiteral("Ver Todas las Líneas de la Oferta Seleccionada"), gridOfertas);
    verTodas->setObjectName(QStringLiteral("VerTodaslasLneasdelaOfertaSeleccionada1"));
    gridOfertas->addAction(verTodas);
    gridOfertas->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(verTodas, &QAction::triggered, this, [this] { VerTodaslasLneasdelaOfertaSeleccionada1Click(); });
    // A move settles before its lists are read: moving through many lines reads none of them.
    connect(gridOfertas, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            m_asentar->start();
        ColocarBotonOferta();
    });
    connect(gridOfertas->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TfOCLISOFE::ColocarBotonOferta);
    connect(gridOfertas->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfOCLISOFE::ColocarBotonOferta);
    lado->addWidget(panelOfertas);

    pageControlRutaAuxiliar = new TPageControl(lado);
    pageControlRutaAuxiliar->setObjectName(QStringLiteral("pageControlRutaAuxiliar"));
    gridOperaciones = Rejilla("gridOperaciones", kSofeOperaciones);
    gridCom = Rejilla("gridCom", kSofeComponentes);
    DBGrid4 = Rejilla("DBGrid4", kSofeAlternativas);
    const std::pair<QTableWidget*, QString> paginas[] = {{gridOperaciones, QStringLiteral("Operaciones")},
                                                         {gridCom, QStringLiteral("Componentes")},
                                                         {DBGrid4, QStringLiteral("Op.Alternativas")}};
    for (const auto& [rejilla, titulo] : paginas) {
        auto* pagina = new TTabSheet(pageControlRutaAuxiliar, titulo);
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(rejilla);
    }
    pageControlRutaAuxiliar->SetActivePageIndex(0);
    lado->addWidget(pageControlRutaAuxiliar);

    GridPedidos = Rejilla("GridPedidos", kSofePedidos);
    pbAccederA_PedidosClientes =
        Boton("pbAccederA_PedidosClientes", QStringLiteral("Pedidos"),
              QStringLiteral("Acceso a la Introducción de Registros de Pedidos de Clientes"), QStringLiteral("TfPEDIPEDI"));
    connect(pbAccederA_PedidosClientes, &QPushButton::clicked, this, [this] { pbAccederA_PedidosClientesClick(); });
    lado->addWidget(ConBotonesSofe(lado, GridPedidos, {pbAccederA_PedidosClientes}));
    return lado;
}

QWidget* TfOCLISOFE::CrearLadoDerecho()
{
    auto* lado = new QSplitter(Qt::Vertical, this);
    lado->setObjectName(QStringLiteral("panelDerecho"));
    gridOrden = Rejilla("gridOrden", kSofeOrden);
    pbAccederA_OrdenesFabricacion =
        Boton("pbAccederA_OrdenesFabricacion", QStringLiteral("O.F."),
              QStringLiteral("Acceso al Mantenimiento de Órdenes de Fabricación"), QStringLiteral("TfPRODORDE"));
    lado->addWidget(ConBotonesSofe(lado, gridOrden, {pbAccederA_OrdenesFabricacion}));
    GridOOrden = Rejilla("GridOOrden", kSofeOOrden);
    pbAccederA_PartesOrden = Boton("pbAccederA_PartesOrden", QStringLiteral("Partes"),
                                   QStringLiteral("Acceso a los Partes de Trabajo de la Orden"),
                                   QStringLiteral("TfPRODTRAB"));
    lado->addWidget(ConBotonesSofe(lado, GridOOrden, {pbAccederA_PartesOrden}));
    GridPedidosCompra = Rejilla("GridPedidosCompra", kSofeCompras);
    pbAccederA_PedidosCompra =
        Boton("pbAccederA_PedidosCompra", QStringLiteral("Compras"),
              QStringLiteral("Acceso a la Introducción de Pedidos a Proveedor"), QStringLiteral("TfCCOMPEDI"));
    lado->addWidget(ConBotonesSofe(lado, GridPedidosCompra, {pbAccederA_PedidosCompra}));
    DBGrid1 = Rejilla("DBGrid1", kSofeAlbaranes);
    pbAccederA_Albaranes = Boton("pbAccederA_Albaranes", QStringLiteral("Albaranes"),
                                 QStringLiteral("Acceso a la Introducción de Albaranes"), QStringLiteral("TfFACTALBA"));
    lado->addWidget(ConBotonesSofe(lado, DBGrid1, {pbAccederA_Albaranes}));

    // The strips, drawn from what was read with the lists.
    gridOrden->setItemDelegateForColumn(
        1, new TDelegadoTiraAvance([this](int f) { return TiraOrden(f); }, gridOrden, TTextoCajaAvance::Secuencia));
    gridOrden->setColumnWidth(1, 240);
    connect(gridOrden, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            DSOrdenDataChange();
    });
    const std::pair<QPushButton*, void (TfOCLISOFE::*)(QObject*)> clics[] = {
        {pbAccederA_OrdenesFabricacion, &TfOCLISOFE::pbAccederA_OrdenesFabricacionClick},
        {pbAccederA_PartesOrden, &TfOCLISOFE::pbAccederA_PartesOrdenClick},
        {pbAccederA_PedidosCompra, &TfOCLISOFE::pbAccederA_PedidosCompraClick},
        {pbAccederA_Albaranes, &TfOCLISOFE::pbAccederA_AlbaranesClick}};
    for (const auto& [boton, clic] : clics)
        connect(boton, &QPushButton::clicked, this, [this, clic = clic] { (this->*clic)(nullptr); });
    return lado;
}
