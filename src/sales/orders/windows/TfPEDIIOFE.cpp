#include "sales/orders/windows/TfPEDIIOFE.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QGridLayout>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// The mark of a chosen quote or line.
const QString kMarcaElegida = QStringLiteral("\u2714");

TXOQDatabase* BaseDatosOfertas(TXOQDatabase* Dada)
{
    return Dada ? Dada : (SesionDatos() ? SesionDatos()->Database : nullptr);
}

QTableWidgetItem* CeldaFija(const QString& Texto)
{
    auto* item = new QTableWidgetItem(Texto);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}
} // namespace

TfPEDIIOFE::TfPEDIIOFE(QWidget* Owner, TMDAlmacen* Almacen, TXOQDatabase* Database)
    : TForm(Owner)
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
    , m_db(BaseDatosOfertas(Database))
    , m_seleccion(m_db, *m_almacen)
{
    SetName(QStringLiteral("fPEDIIOFE"));
    SetCaption(Titulo());
    CrearControles();
    OnCloseQuery = [this](QObject*, bool& PuedeCerrarse) { PuedeCerrarse = PuedeCerrar(); };
    DoCreate();
}

TfPEDIIOFE::~TfPEDIIOFE() = default;

void TfPEDIIOFE::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* cliente = new QHBoxLayout;
    layout->addLayout(cliente);
    EditCodigoCliente = new QLineEdit(this);
    EditCodigoCliente->setObjectName(QStringLiteral("EditCodigoCliente"));
    EditNombreCliente = new QLineEdit(this);
    EditNombreCliente->setObjectName(QStringLiteral("EditNombreCliente"));
    EditNombreCliente->setReadOnly(true);
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    cliente->addWidget(EditCodigoCliente);
    cliente->addWidget(EditNombreCliente, 1);
    EditCodigoCliente->installEventFilter(this);
    connect(EditCodigoCliente, &QLineEdit::editingFinished, this, [this] {
        // Leaving towards "Cancelar" does not check the field.
        if (!pbCancelar->underMouse())
            EditCodigoClienteExit();
    });

    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("N.Oferta"), QStringLiteral("Fecha"), QStringLiteral("S/Referencia"),
         QStringLiteral("Estado")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setToolTip(QStringLiteral("Haga doble clic para activar/desactivar los registros de pedido"));
    DBGrid1->verticalHeader()->hide();
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            MostrarLineas();
    });
    layout->addWidget(DBGrid1, 1);

    DBGrid2 = new QTableWidget(0, 7, this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setHorizontalHeaderLabels({QString(), QStringLiteral("Artículo"), QStringLiteral("Descripción"),
                                        QStringLiteral("Cantidad"), QStringLiteral("Estado"),
                                        QStringLiteral("F.Entrega"), QStringLiteral("C. Aceptada")});
    DBGrid2->setToolTip(QStringLiteral("Haga doble clic para activar/desactivar las lineas del registro de pedido"));
    DBGrid2->verticalHeader()->hide();
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, [this](int, int columna) {
        if (columna != colCantidad && columna != colEstado)
            DBGrid2DblClick();
    });
    connect(DBGrid2, &QTableWidget::cellChanged, this, &TfPEDIIOFE::CeldaLineaCambiada);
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

void TfPEDIIOFE::showEvent(QShowEvent* Evento)
{
    TForm::showEvent(Evento);
    if (Evento->spontaneous())
        return;
    m_esPrimeraVez = true;
    m_clienteActual = -1;
    if (CodigoClienteOfertas == 0 && m_db) {
        const TSqlResult r = m_db->Conexion().Execute(QStringLiteral("SELECT MIN(Codigo) FROM CLIENTE"));
        if (r.ok && !r.rows.isEmpty())
            CodigoClienteOfertas = r.rows[0][0].toInt();
    }
    EditCodigoCliente->setText(QString::number(CodigoClienteOfertas));
    // Opening the customer table notifies once, before it stands on any customer: that
    // notification is ignored; standing on the caller's customer then loads its quotes.
    DSClienteDataChange();
    PosicionarCliente(CodigoClienteOfertas);
    EditCodigoCliente->setFocus();
}

bool TfPEDIIOFE::PosicionarCliente(int Codigo)
{
    if (!m_db)
        return false;
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {Codigo});
    if (!r.ok || r.rows.isEmpty())
        return false;
    EditNombreCliente->setText(TextoValor(r.rows[0][0]));
    if (Codigo != m_clienteActual) {
        m_clienteActual = Codigo;
        CodigoClienteOfertas = Codigo;
        DSClienteDataChange();
    }
    return true;
}

bool TfPEDIIOFE::EditCodigoClienteExit()
{
    bool ok = false;
    const int codigo = EditCodigoCliente->text().trimmed().toInt(&ok);
    if (!ok || !PosicionarCliente(codigo)) {
        MensajeAviso(QStringLiteral("¡No existe el cliente!"));
        EditCodigoCliente->setFocus();
        return false;
    }
    return true;
}

void TfPEDIIOFE::EditCodigoClienteDblClick()
{
    const QVariant elegido = m_almacen->BuscarRegistro(QStringLiteral("CLIENTE"), {});
    if (elegido.isNull())
        return;
    EditCodigoCliente->setText(ValorATexto(elegido.toList().value(0)));
    EditCodigoClienteExit();
}

bool TfPEDIIOFE::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == EditCodigoCliente &&
        (Evento->type() == QEvent::MouseButtonDblClick ||
         (Evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_F2))) {
        EditCodigoClienteDblClick();
        return true;
    }
    return TForm::eventFilter(Objeto, Evento);
}

void TfPEDIIOFE::DSClienteDataChange()
{
    if (m_esPrimeraVez) {
        m_esPrimeraVez = false;
        return;
    }
    // The progress message lets the window repaint: a notification meanwhile waits for this load.
    if (m_cargando)
        return;
    m_cargando = true;
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Selección de Ofertas"),
                                     QStringLiteral("Leyendo..."));
    m_edicionPendiente = false;
    m_seleccion.Cargar(m_clienteActual);
    MostrarOfertas();
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), QString(), QString());
    m_cargando = false;
    ++m_cargas;
}

void TfPEDIIOFE::MostrarOfertas()
{
    QSignalBlocker bloqueo(DBGrid1);
    const auto& ofertas = m_seleccion.Ofertas();
    DBGrid1->setRowCount(int(ofertas.size()));
    for (int i = 0; i < ofertas.size(); ++i) {
        const TOfertaSeleccion& o = ofertas[i];
        DBGrid1->setItem(i, 0, CeldaFija(m_seleccion.OfertaMarcada(o.NumeroOferta) ? kMarcaElegida : QString()));
        DBGrid1->setItem(i, 1, CeldaFija(QString::number(o.NumeroOferta)));
        DBGrid1->setItem(i, 2, CeldaFija(o.FechaOferta.date().toString(QStringLiteral("dd/MM/yyyy"))));
        DBGrid1->setItem(i, 3, CeldaFija(o.SuReferencia));
        DBGrid1->setItem(i, 4, CeldaFija(o.EstadoGlobal));
    }
    if (DBGrid1->currentRow() < 0 || DBGrid1->currentRow() >= ofertas.size())
        DBGrid1->setCurrentCell(ofertas.isEmpty() ? -1 : 0, 1);
    MostrarLineas();
}

int TfPEDIIOFE::OfertaActual() const
{
    const int fila = DBGrid1->currentRow();
    return fila >= 0 && fila < m_seleccion.Ofertas().size() ? m_seleccion.Ofertas()[fila].NumeroOferta : 0;
}

void TfPEDIIOFE::MostrarLineas()
{
    m_rellenando = true;
    QSignalBlocker bloqueo(DBGrid2);
    const QVector<int> indices = m_seleccion.LineasDe(OfertaActual());
    DBGrid2->setRowCount(int(indices.size()));
    for (int f = 0; f < indices.size(); ++f) {
        const TLineaSeleccionOferta& l = m_seleccion.Lineas()[indices[f]];
        DBGrid2->setItem(f, colMarca, CeldaFija(l.Seleccionado ? kMarcaElegida : QString()));
        DBGrid2->item(f, colMarca)->setData(Qt::UserRole, indices[f]);
        DBGrid2->setItem(f, colArticulo, CeldaFija(l.CodigoArticulo));
        DBGrid2->setItem(f, colDescripcion, CeldaFija(l.Descripcion));
        DBGrid2->setItem(f, colCantidad, new QTableWidgetItem(FieldText::FloatToStr(l.Cantidad)));
        DBGrid2->setItem(f, colEstado, new QTableWidgetItem(l.Estado));
        DBGrid2->setItem(f, colEntrega, CeldaFija(l.FechaEntrega.date().toString(QStringLiteral("dd/MM/yyyy"))));
        DBGrid2->setItem(f, colAceptada, CeldaFija(FieldText::FloatToStr(l.CantidadAceptada)));
    }
    m_rellenando = false;
}

void TfPEDIIOFE::DBGrid1DblClick(QObject*)
{
    const int oferta = OfertaActual();
    if (oferta == 0)
        return;
    m_seleccion.MarcarOferta(oferta);
    MostrarOfertas();
}

void TfPEDIIOFE::DBGrid2DblClick(QObject*)
{
    const QTableWidgetItem* marca = DBGrid2->item(DBGrid2->currentRow(), colMarca);
    if (!marca)
        return;
    m_seleccion.MarcarLinea(marca->data(Qt::UserRole).toInt());
    MostrarLineas();
}

void TfPEDIIOFE::CeldaLineaCambiada(int Fila, int Columna)
{
    if (m_rellenando)
        return;
    const int indice = DBGrid2->item(Fila, colMarca)->data(Qt::UserRole).toInt();
    const QString texto = DBGrid2->item(Fila, Columna)->text().trimmed();
    if (Columna == colEstado) {
        if (!TSeleccionOfertas::EstadoValido(texto)) {
            MensajeAviso(QStringLiteral("¡ El valor \"%1\" de la columna \"Estado\" no es correcto !").arg(texto));
            // The line stays in edit with the cursor in the column until a valid state is given.
            m_edicionPendiente = true;
            DBGrid2->setCurrentCell(Fila, Columna);
            return;
        }
        m_seleccion.Linea(indice).Estado = texto;
    } else if (Columna == colCantidad) {
        double cantidad = 0;
        if (!FieldText::TryStrToFloat(texto, cantidad)) {
            m_edicionPendiente = true;
            DBGrid2->setCurrentCell(Fila, Columna);
            return;
        }
        // A changed quantity recomputes the state the line is to get.
        m_seleccion.CambiarCantidad(indice, cantidad);
    }
    m_edicionPendiente = false;
    MostrarLineas();
    DBGrid2->setCurrentCell(Fila, Columna);
}

bool TfPEDIIOFE::PuedeCerrar()
{
    if (!m_edicionPendiente)
        return true;
    MensajeAviso(QStringLiteral("¡Debe finalizar la edición de la linea!"));
    DBGrid2->setFocus();
    return false;
}

void TfPEDIIOFE::pbConformeClick(QObject*)
{
    if (!PuedeCerrar())
        return;
    ModalResult = mrOk;
    if (!Modal())
        Close();
}

void TfPEDIIOFE::pbCancelarClick(QObject*)
{
    if (!PuedeCerrar())
        return;
    ModalResult = mrCancel;
    if (!Modal())
        Close();
}

void TfPEDIIOFE::ImportacionOfertas()
{
    Elegidas.clear();
    EsOfertaParcial = false;
    ModalResult = mrNone;
    if (ShowModal() == mrOk) {
        Elegidas = m_seleccion.Seleccionadas();
        EsOfertaParcial = m_seleccion.EsOfertaParcial();
    }
    m_seleccion.Vaciar();
    m_clienteActual = -1;
}
