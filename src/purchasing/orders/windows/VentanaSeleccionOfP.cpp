#include "purchasing/orders/windows/VentanaSeleccionOfP.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
const QString kMarca = QStringLiteral("\u2714");

TXOQDatabase* BaseDatosSeleccion(TXOQDatabase* Dada)
{
    return Dada ? Dada : (SesionDatos() ? SesionDatos()->Database : nullptr);
}

QTableWidgetItem* CeldaFija(const QString& Texto)
{
    auto* item = new QTableWidgetItem(Texto);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString TextoFecha(const QDateTime& Fecha)
{
    return Fecha.isValid() ? Fecha.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QLineEdit* Caja(QWidget* Padre, const char* Nombre, bool SoloLectura)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(QLatin1String(Nombre));
    e->setReadOnly(SoloLectura);
    return e;
}
} // namespace

TfSeleccionLineasOfP::TfSeleccionLineasOfP(TTipoSeleccionOfP Tipo, const QString& Nombre, const QString& Titulo,
                                           TXOQDatabase* Database, QWidget* Owner)
    : TForm(Owner), m_db(BaseDatosSeleccion(Database)), m_seleccion(m_db->Conexion(), Tipo)
{
    SetName(Nombre);
    SetCaption(Titulo);
    resize(760, 420);
    Buscar = [](const QString& Tabla, const QString& Filtro) {
        return Filtro.isEmpty() ? BuscarRegistro(Tabla, Tabla == QLatin1String("PROVEEDR") ? 0 : 2)
                                : BuscarRegistroConFiltro(Tabla, 2, Filtro);
    };
    CrearControles(Tipo == TTipoSeleccionOfP::Solicitudes ? QStringLiteral("Núm.Solicitud")
                                                          : QStringLiteral("Núm.Oferta"));
    OnCloseQuery = [this](QObject*, bool& PuedeCerrarse) { PuedeCerrarse = PuedeCerrar(); };
    DoCreate();
}

TfSeleccionLineasOfP::~TfSeleccionLineasOfP() = default;

void TfSeleccionLineasOfP::CrearControles(const QString& TituloNumero)
{
    auto* layout = new QVBoxLayout(this);
    auto* proveedor = new QHBoxLayout;
    EditCodigoProveedor = Caja(this, "EditCodigoProveedor", false);
    EditNombreProveedor = Caja(this, "EditNombreProveedor", true);
    proveedor->addWidget(new QLabel(QStringLiteral("Proveedor"), this));
    proveedor->addWidget(EditCodigoProveedor);
    proveedor->addWidget(EditNombreProveedor, 1);
    layout->addLayout(proveedor);
    auto* referencia = new QHBoxLayout;
    EditNuestraReferencia = Caja(this, "EditNuestraReferencia", false);
    EditDescripcionNuestraReferencia = Caja(this, "EditDescripcionNuestraReferencia", true);
    referencia->addWidget(new QLabel(QStringLiteral("Nuestra Referencia"), this));
    referencia->addWidget(EditNuestraReferencia);
    referencia->addWidget(EditDescripcionNuestraReferencia, 1);
    layout->addLayout(referencia);
    for (QLineEdit* e : {EditCodigoProveedor, EditNuestraReferencia, EditDescripcionNuestraReferencia})
        e->installEventFilter(this);
    connect(EditCodigoProveedor, &QLineEdit::editingFinished, this, [this] {
        if (!pbCancelar->underMouse())
            EditCodigoProveedorExit();
    });
    connect(EditNuestraReferencia, &QLineEdit::editingFinished, this, [this] { EditNuestraReferenciaExit(); });

    auto* division = new QSplitter(Qt::Vertical, this);
    DBGrid1 = new QTableWidget(0, 5, division);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("VS"), TituloNumero, QStringLiteral("Fecha"),
                                        QStringLiteral("Nuestra Referencia"), QStringLiteral("Estado")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setToolTip(QStringLiteral("Haga doble clic para activar/desactivar los registros de pedido"));
    DBGrid1->verticalHeader()->hide();
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            MostrarLineas();
    });
    DBGrid2 = new QTableWidget(0, 6, division);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setHorizontalHeaderLabels({QStringLiteral("VS"), QStringLiteral("Artículo"),
                                        QStringLiteral("Descripción"), QStringLiteral("Cantidad"),
                                        QStringLiteral("Estado"), QStringLiteral("F.Entrega")});
    DBGrid2->setToolTip(QStringLiteral("Haga doble clic para activar/desactivar las lineas del pedido"));
    DBGrid2->verticalHeader()->hide();
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, [this](int, int columna) {
        if (columna != colCantidad && columna != colEstado)
            DBGrid2DblClick();
    });
    connect(DBGrid2, &QTableWidget::cellChanged, this, &TfSeleccionLineasOfP::CeldaCambiada);
    layout->addWidget(division, 1);

    auto* botones = new QHBoxLayout;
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
    layout->addLayout(botones);
}

QString TfSeleccionLineasOfP::TablaDocumentos() const
{
    return m_seleccion.Tipo() == TTipoSeleccionOfP::Solicitudes ? QStringLiteral("SOLICTD") : QStringLiteral("OFERTAP");
}

void TfSeleccionLineasOfP::Preparar(int Proveedor)
{
    m_seleccion.Vaciar();
    m_elegidas.clear();
    m_edicionPendiente = false;
    EditCodigoProveedor->setText(Proveedor != 0 ? QString::number(Proveedor) : QString());
    QString nombre;
    EditNombreProveedor->setText(Proveedor != 0 && m_seleccion.ExisteProveedor(Proveedor, &nombre) ? nombre
                                                                                                   : QString());
    MostrarDocumentos();
    EditCodigoProveedor->setFocus();
}

void TfSeleccionLineasOfP::Terminar(bool Aceptado)
{
    m_elegidas = Aceptado ? m_seleccion.Elegidas() : QList<TLineaSeleccionOfP>();
    m_edicionPendiente = false;
    m_seleccion.Vaciar();
    MostrarDocumentos();
}

QList<TLineaSeleccionOfP> TfSeleccionLineasOfP::Importacion(int Proveedor)
{
    Preparar(Proveedor);
    ModalResult = mrNone;
    Terminar(ShowModal() == mrOk);
    return m_elegidas;
}

bool TfSeleccionLineasOfP::EditCodigoProveedorExit()
{
    const QString texto = EditCodigoProveedor->text().trimmed();
    if (texto.isEmpty()) {
        EditNombreProveedor->clear();
        return true;
    }
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    QString nombre;
    if (!ok || !m_seleccion.ExisteProveedor(codigo, &nombre)) {
        MensajeAviso(QStringLiteral("¡No existe el proveedor!"));
        EditCodigoProveedor->setFocus();
        return false;
    }
    EditNombreProveedor->setText(nombre);
    return true;
}

void TfSeleccionLineasOfP::EditNuestraReferenciaExit()
{
    Cargar();
}

void TfSeleccionLineasOfP::Cargar()
{
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"),
                                     m_seleccion.Tipo() == TTipoSeleccionOfP::Solicitudes
                                         ? QStringLiteral("Selección de Solicitudes")
                                         : QStringLiteral("Selección de Ofertas"),
                                     QStringLiteral("Leyendo..."));
    m_edicionPendiente = false;
    m_seleccion.Cargar(EditCodigoProveedor->text().trimmed().toInt(), EditNuestraReferencia->text().trimmed());
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), QString(), QString());
    MostrarDocumentos();
}

void TfSeleccionLineasOfP::BuscarDatosDBEdit(QLineEdit* Edit)
{
    TSqlConnection& c = m_db->Conexion();
    if (Edit == EditCodigoProveedor) {
        const QVariant elegido = Buscar(QStringLiteral("PROVEEDR"), QString());
        if (!elegido.isNull()) {
            EditCodigoProveedor->setText(ValorATexto(elegido.toList().value(0, elegido)));
            EditCodigoProveedorExit();
        }
    } else {
        bool ok = false;
        const int proveedor = EditCodigoProveedor->text().trimmed().toInt(&ok);
        const QString filtro = ok && proveedor != 0 ? QStringLiteral("CodigoProveedor='%1'").arg(proveedor) : QString();
        const QVariant elegido = Buscar(TablaDocumentos(), filtro);
        if (!elegido.isNull()) {
            const int numero = elegido.toList().value(0, elegido).toInt();
            if (m_seleccion.Tipo() == TTipoSeleccionOfP::Solicitudes) {
                const TSqlResult r = c.Execute(
                    QStringLiteral("SELECT NuestraReferencia, DescripcionReferencia FROM SOLICTD WHERE NumeroSolicitud = ?"),
                    {numero});
                EditNuestraReferencia->setText(TextoValorRecortado(r.rows.value(0).value(0)));
                EditDescripcionNuestraReferencia->setText(TextoValorRecortado(r.rows.value(0).value(1)));
            } else {
                const TSqlResult r = c.Execute(
                    QStringLiteral("SELECT NuestraReferencia FROM OFERTAP WHERE NumeroOferta = ?"), {numero});
                const QString referencia = TextoValorRecortado(r.rows.value(0).value(0));
                const TSqlResult d = c.Execute(
                    QStringLiteral("SELECT DescripcionReferencia FROM SOLICTD WHERE NuestraReferencia = ? ORDER BY "
                                   "NumeroSolicitud"),
                    {referencia});
                EditNuestraReferencia->setText(referencia);
                EditDescripcionNuestraReferencia->setText(TextoValorRecortado(d.rows.value(0).value(0)));
            }
        }
    }
    Cargar();
}

bool TfSeleccionLineasOfP::eventFilter(QObject* Objeto, QEvent* Evento)
{
    auto* caja = qobject_cast<QLineEdit*>(Objeto);
    if (caja && (caja == EditCodigoProveedor || caja == EditNuestraReferencia ||
                 caja == EditDescripcionNuestraReferencia)) {
        if (Evento->type() == QEvent::MouseButtonDblClick ||
            (Evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_F2)) {
            BuscarDatosDBEdit(caja == EditDescripcionNuestraReferencia ? EditNuestraReferencia : caja);
            return true;
        }
        if (Evento->type() == QEvent::FocusOut && caja == EditDescripcionNuestraReferencia)
            EditNuestraReferenciaExit();
    }
    return TForm::eventFilter(Objeto, Evento);
}

void TfSeleccionLineasOfP::MostrarDocumentos()
{
    {
        const QSignalBlocker bloqueo(DBGrid1);
        const auto& documentos = m_seleccion.Documentos();
        DBGrid1->setRowCount(int(documentos.size()));
        for (int i = 0; i < documentos.size(); ++i) {
            const TDocumentoSeleccionOfP& d = documentos[i];
            DBGrid1->setItem(i, 0, CeldaFija(m_seleccion.DocumentoMarcado(d.Numero) ? kMarca : QString()));
            DBGrid1->setItem(i, 1, CeldaFija(QString::number(d.Numero)));
            DBGrid1->setItem(i, 2, CeldaFija(TextoFecha(d.Fecha)));
            DBGrid1->setItem(i, 3, CeldaFija(d.NuestraReferencia));
            DBGrid1->setItem(i, 4, CeldaFija(d.EstadoGlobal));
        }
        if (DBGrid1->currentRow() < 0 || DBGrid1->currentRow() >= documentos.size())
            DBGrid1->setCurrentCell(documentos.isEmpty() ? -1 : 0, 1);
    }
    MostrarLineas();
}

int TfSeleccionLineasOfP::DocumentoActual() const
{
    const int fila = DBGrid1->currentRow();
    return fila >= 0 && fila < m_seleccion.Documentos().size() ? m_seleccion.Documentos()[fila].Numero : 0;
}

void TfSeleccionLineasOfP::MostrarLineas()
{
    m_rellenando = true;
    const QSignalBlocker bloqueo(DBGrid2);
    const QList<int> indices = m_seleccion.LineasDe(DocumentoActual());
    DBGrid2->setRowCount(int(indices.size()));
    for (int f = 0; f < indices.size(); ++f) {
        const TLineaSeleccionOfP& l = m_seleccion.Lineas()[indices[f]];
        DBGrid2->setItem(f, colMarca, CeldaFija(l.Seleccionada ? kMarca : QString()));
        DBGrid2->item(f, colMarca)->setData(Qt::UserRole, indices[f]);
        DBGrid2->setItem(f, colArticulo, CeldaFija(l.CodigoArticulo));
        DBGrid2->setItem(f, colDescripcion, CeldaFija(l.Descripcion));
        DBGrid2->setItem(f, colCantidad, new QTableWidgetItem(FieldText::FloatToStr(l.Cantidad)));
        DBGrid2->setItem(f, colEstado, new QTableWidgetItem(l.Estado));
        DBGrid2->setItem(f, colEntrega, CeldaFija(TextoFecha(l.FechaEntrega)));
    }
    m_rellenando = false;
}

void TfSeleccionLineasOfP::DBGrid1DblClick(QObject*)
{
    const int documento = DocumentoActual();
    if (documento == 0)
        return;
    m_seleccion.MarcarDocumento(documento);
    MostrarDocumentos();
}

void TfSeleccionLineasOfP::DBGrid2DblClick(QObject*)
{
    const QTableWidgetItem* marca = DBGrid2->item(DBGrid2->currentRow(), colMarca);
    if (!marca)
        return;
    m_seleccion.MarcarLinea(marca->data(Qt::UserRole).toInt());
    MostrarLineas();
}

bool TfSeleccionLineasOfP::EditarCelda(int Fila, int Columna, const QString& Texto)
{
    const QTableWidgetItem* marca = DBGrid2->item(Fila, colMarca);
    if (!marca)
        return false;
    const int indice = marca->data(Qt::UserRole).toInt();
    const QString texto = Texto.trimmed();
    if (Columna == colEstado) {
        if (!m_seleccion.CambiarEstado(indice, texto)) {
            MensajeAviso(QStringLiteral("¡ El valor \"%1\" de la columna \"Estado\" no es correcto !").arg(texto));
            // The line stays in edit, with the cursor in the column, until its state is valid.
            m_edicionPendiente = true;
            DBGrid2->setCurrentCell(Fila, Columna);
            return false;
        }
    } else if (Columna == colCantidad) {
        double cantidad = 0;
        if (!FieldText::TryStrToFloat(texto, cantidad)) {
            m_edicionPendiente = true;
            DBGrid2->setCurrentCell(Fila, Columna);
            return false;
        }
        m_seleccion.CambiarCantidad(indice, cantidad);
    }
    m_edicionPendiente = false;
    MostrarLineas();
    DBGrid2->setCurrentCell(Fila, Columna);
    return true;
}

void TfSeleccionLineasOfP::CeldaCambiada(int Fila, int Columna)
{
    if (m_rellenando || !DBGrid2->item(Fila, Columna))
        return;
    const QString texto = DBGrid2->item(Fila, Columna)->text();
    // Redrawing the grid from inside its own signal would delete the item being edited.
    QMetaObject::invokeMethod(this, [this, Fila, Columna, texto] { EditarCelda(Fila, Columna, texto); },
                              Qt::QueuedConnection);
}

bool TfSeleccionLineasOfP::PuedeCerrar()
{
    if (!m_edicionPendiente)
        return true;
    MensajeAviso(QStringLiteral("¡Debe finalizar la edición de la linea!"));
    DBGrid2->setFocus();
    return false;
}

void TfSeleccionLineasOfP::pbConformeClick(QObject*)
{
    if (!PuedeCerrar())
        return;
    ModalResult = mrOk;
    if (!Modal())
        Terminar(true);
}

void TfSeleccionLineasOfP::pbCancelarClick(QObject*)
{
    // Cancelling drops an edit in progress with everything else.
    m_edicionPendiente = false;
    ModalResult = mrCancel;
    if (!Modal())
        Terminar(false);
}
