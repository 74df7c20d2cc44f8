#include "purchasing/orders/windows/TfCCOMIPEC.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
const QString kMarcaPedidoCliente = QStringLiteral("\u2714");

TXOQDatabase* BaseDatosPick(TXOQDatabase* Dada)
{
    return Dada ? Dada : (SesionDatos() ? SesionDatos()->Database : nullptr);
}

QTableWidgetItem* CeldaPick(const QString& Texto, bool Editable = false)
{
    auto* item = new QTableWidgetItem(Texto);
    if (!Editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString FechaPick(const QDateTime& Fecha)
{
    return Fecha.isValid() && !EsFechaVacia(Fecha) ? Fecha.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}
} // namespace

TfCCOMIPEC::TfCCOMIPEC(QWidget* Owner, TXOQDatabase* Database)
    : TForm(Owner)
    , m_db(BaseDatosPick(Database))
    , m_seleccion(m_db->Conexion())
{
    SetName(QStringLiteral("fCCOMIPEC"));
    SetCaption(Titulo());
    resize(760, 420);
    Buscar = [](const QString& Tabla, const QString& Filtro) { return BuscarRegistroConFiltro(Tabla, 0, Filtro); };
    CrearControles();
    OnCloseQuery = [this](QObject*, bool& PuedeCerrarse) { PuedeCerrarse = PuedeCerrar(); };
    DoCreate();
}

TfCCOMIPEC::~TfCCOMIPEC()
{
    // The controls outlive this part of the window: leaving the code box or a grid while they
    // are destroyed must not reach the pick's data, already gone.
    for (QObject* control : {static_cast<QObject*>(EditCodigoCliente), static_cast<QObject*>(DBGrid1),
                             static_cast<QObject*>(DBGrid2)})
        QObject::disconnect(control, nullptr, this, nullptr);
}

void TfCCOMIPEC::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* cliente = new QHBoxLayout;
    layout->addLayout(cliente);
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    EditCodigoCliente = new QLineEdit(this);
    EditCodigoCliente->setObjectName(QStringLiteral("EditCodigoCliente"));
    EditNombreCliente = new QLineEdit(this);
    EditNombreCliente->setObjectName(QStringLiteral("EditNombreCliente"));
    EditNombreCliente->setReadOnly(true);
    cliente->addWidget(EditCodigoCliente);
    cliente->addWidget(EditNombreCliente, 1);
    pbSeleccionar2_UnPedido = new QToolButton(this);
    pbSeleccionar2_UnPedido->setObjectName(QStringLiteral("pbSeleccionar2_UnPedido"));
    pbSeleccionar2_UnPedido->setText(QStringLiteral("Seleccionar un Pedido concreto"));
    pbSeleccionar2_UnPedido->setToolTip(pbSeleccionar2_UnPedido->text());
    cliente->addWidget(pbSeleccionar2_UnPedido);
    connect(pbSeleccionar2_UnPedido, &QToolButton::clicked, this, [this] { pbSeleccionar2_UnPedidoClick(); });
    connect(EditCodigoCliente, &QLineEdit::editingFinished, this, [this] {
        // Leaving the box of the customer already shown keeps its lines and their marks.
        if (!pbCancelar->underMouse() && !pbCancelar->hasFocus() &&
            EditCodigoCliente->text().trimmed() != QString::number(m_clienteCargado))
            EditCodigoClienteExit();
    });

    DBGrid1 = new QTableWidget(0, 4, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("N.Registro"), QStringLiteral("Fecha"), QStringLiteral("S/Pedido Nº")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setToolTip(QStringLiteral("Haga doble clic para marcar/desmarcar los registros de pedido"));
    DBGrid1->verticalHeader()->hide();
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { MarcarPedido(); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            MostrarLineas();
    });
    layout->addWidget(DBGrid1, 1);

    DBGrid2 = new QTableWidget(0, 6, this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setHorizontalHeaderLabels({QString(), QStringLiteral("Artículo"), QStringLiteral("Descripción"),
                                        QStringLiteral("Cantidad"), QStringLiteral("F.Entrega"),
                                        QStringLiteral("S/Línea")});
    DBGrid2->setToolTip(QStringLiteral("Haga doble clic para marcar/desmarcar las lineas del registro de pedido"));
    DBGrid2->verticalHeader()->hide();
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, [this](int, int columna) {
        if (columna != colCantidad)
            MarcarLineaPedido();
    });
    connect(DBGrid2, &QTableWidget::cellChanged, this, &TfCCOMIPEC::CeldaLineaCambiada);
    layout->addWidget(DBGrid2, 1);

    auto* botones = new QHBoxLayout;
    layout->addLayout(botones);
    botones->addStretch();
    pbConforme = new TButton(this, QStringLiteral("&Conforme"));
    pbConforme->setObjectName(QStringLiteral("pbConforme"));
    pbConforme->setToolTip(QStringLiteral("Incorpora los pedidos señalados al albarán"));
    pbCancelar = new TButton(this, QStringLiteral("&Cancelar"));
    pbCancelar->setObjectName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Cancela el proceso"));
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(); });
    botones->addWidget(pbConforme);
    botones->addWidget(pbCancelar);
}

void TfCCOMIPEC::showEvent(QShowEvent* Evento)
{
    TForm::showEvent(Evento);
    if (Evento->spontaneous() || !EditCodigoCliente->text().isEmpty())
        return;
    // The window opens on the first customer; its lines come when the code is left.
    const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT MIN(Codigo) FROM CLIENTE"));
    if (r.ok && !r.rows.isEmpty() && !r.rows[0][0].isNull())
        EditCodigoCliente->setText(r.rows[0][0].toString());
    EditCodigoCliente->setFocus();
}

bool TfCCOMIPEC::ImportacionPedidos()
{
    LineasElegidas.clear();
    m_marcas.Cargar({});
    m_pedidos.clear();
    MostrarPedidos();
    ModalResult = mrNone;
    if (ShowModal() == mrOk)
        LineasElegidas = m_marcas.Elegidas();
    return !LineasElegidas.isEmpty();
}

bool TfCCOMIPEC::EditCodigoClienteExit()
{
    bool ok = false;
    const int cliente = EditCodigoCliente->text().trimmed().toInt(&ok);
    QString nombre, aviso;
    if (!ok || !m_seleccion.ExisteCliente(cliente, &nombre, &aviso)) {
        MensajeAviso(QStringLiteral("¡No existe el cliente!"));
        EditCodigoCliente->setFocus();
        return false;
    }
    EditNombreCliente->setText(nombre);
    if (ModuloDatos && !aviso.trimmed().isEmpty())
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Pedido:"), aviso);
    CargarCliente(cliente);
    return true;
}

void TfCCOMIPEC::CargarCliente(int CodigoCliente, int Pedido)
{
    // Two statements however many lines the customer has: quick enough to need no progress
    // window over the modal pick.
    m_clienteCargado = CodigoCliente;
    m_pedidos = m_seleccion.Pedidos(CodigoCliente, Pedido);
    m_marcas.Cargar(m_seleccion.LineasPendientes(CodigoCliente, Pedido));
    MostrarPedidos();
}

int TfCCOMIPEC::PedidoActual() const
{
    const int fila = DBGrid1->currentRow();
    return fila >= 0 && fila < m_pedidos.size() ? m_pedidos[fila].NumeroRegistro : 0;
}

void TfCCOMIPEC::MostrarPedidos()
{
    {
        const QSignalBlocker bloqueo(DBGrid1);
        DBGrid1->setRowCount(int(m_pedidos.size()));
        for (int f = 0; f < m_pedidos.size(); ++f) {
            const TPedidoClienteC& p = m_pedidos[f];
            DBGrid1->setItem(f, 0, CeldaPick(p.NumeroRegistro == m_marcas.PedidoSeleccionado ? kMarcaPedidoCliente : QString()));
            DBGrid1->setItem(f, 1, CeldaPick(QString::number(p.NumeroRegistro)));
            DBGrid1->setItem(f, 2, CeldaPick(FechaPick(p.Fecha)));
            DBGrid1->setItem(f, 3, CeldaPick(p.SuPedido));
        }
        if (!m_pedidos.isEmpty() && (DBGrid1->currentRow() < 0 || DBGrid1->currentRow() >= m_pedidos.size()))
            DBGrid1->setCurrentCell(0, 1);
    }
    MostrarLineas();
}

void TfCCOMIPEC::MostrarLineas()
{
    const int pedido = PedidoActual();
    m_filas.clear();
    for (int i = 0; i < m_marcas.Lineas.size(); ++i)
        if (m_marcas.Lineas[i].NumeroRegistro == pedido)
            m_filas << i;
    m_llenando = true;
    DBGrid2->setRowCount(int(m_filas.size()));
    for (int f = 0; f < m_filas.size(); ++f) {
        const TLineaPedidoClienteC& l = m_marcas.Lineas[m_filas[f]];
        DBGrid2->setItem(f, colMarca, CeldaPick(l.Seleccionada ? kMarcaPedidoCliente : QString()));
        DBGrid2->setItem(f, colArticulo, CeldaPick(l.CodigoArticulo));
        DBGrid2->setItem(f, colDescripcion, CeldaPick(l.Descripcion));
        DBGrid2->setItem(f, colCantidad, CeldaPick(QLocale(QLocale::Spanish).toString(l.Cantidad, 'f', 2), true));
        DBGrid2->setItem(f, colEntrega, CeldaPick(FechaPick(l.FechaEntrega)));
        DBGrid2->setItem(f, colSuLinea, CeldaPick(l.SuLineaPedido));
    }
    m_llenando = false;
}

void TfCCOMIPEC::CeldaLineaCambiada(int Fila, int Columna)
{
    if (m_llenando || Columna != colCantidad || Fila < 0 || Fila >= m_filas.size() || !DBGrid2->item(Fila, Columna))
        return;
    m_marcas.Lineas[m_filas[Fila]].Cantidad = TextoANumero(DBGrid2->item(Fila, Columna)->text());
}

void TfCCOMIPEC::MarcarPedido(QObject*)
{
    m_marcas.MarcarPedido(PedidoActual());
    const int fila = DBGrid1->currentRow();
    MostrarPedidos();
    if (fila >= 0)
        DBGrid1->setCurrentCell(fila, 1);
}

void TfCCOMIPEC::MarcarLineaPedido(QObject*)
{
    const int fila = DBGrid2->currentRow();
    if (fila < 0 || fila >= m_filas.size())
        return;
    m_marcas.MarcarLinea(m_filas[fila]);
    const int filaPedido = DBGrid1->currentRow();
    MostrarPedidos();
    DBGrid1->setCurrentCell(filaPedido, 1);
    DBGrid2->setCurrentCell(fila, colArticulo);
}

void TfCCOMIPEC::pbSeleccionar2_UnPedidoClick(QObject*)
{
    const QVariant clave = Buscar(QStringLiteral("PEDIDO"), QStringLiteral("Estado='Pendiente'"));
    if (clave.isNull())
        return;
    const int pedido = (clave.typeId() == QMetaType::QVariantList ? clave.toList().value(0) : clave).toInt();
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoCliente FROM PEDIDO WHERE NumeroRegistro = ? AND Estado = 'Pendiente'"), {pedido});
    if (!r.ok || r.rows.isEmpty())
        return;
    const int cliente = r.rows[0][0].toInt();
    EditCodigoCliente->setText(QString::number(cliente));
    QString nombre;
    m_seleccion.ExisteCliente(cliente, &nombre);
    EditNombreCliente->setText(nombre);
    CargarCliente(cliente, pedido);
    DBGrid1->setFocus();
}

bool TfCCOMIPEC::PuedeCerrar()
{
    // A cell editor of the line grid holds the focus while a line is being edited.
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco != DBGrid2 && DBGrid2->isAncestorOf(foco)) {
        MensajeAviso(QStringLiteral("¡Debe finalizar la edición de la linea!"));
        DBGrid2->setFocus();
        return false;
    }
    return true;
}

void TfCCOMIPEC::pbConformeClick(QObject*)
{
    ModalResult = mrOk;
    if (!Modal())
        Close();
}

void TfCCOMIPEC::pbCancelarClick(QObject*)
{
    ModalResult = mrCancel;
    if (!Modal())
        Close();
}
