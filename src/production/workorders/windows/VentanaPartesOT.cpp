#include "production/workorders/windows/VentanaPartesOT.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "production/workorders/TMDFabricacion.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

TVentanaPartesOT::TVentanaPartesOT(const QString& Nombre, const QString& Titulo, QWidget* parent) : TForm(parent)
{
    SetName(Nombre);
    SetCaption(Titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    m_fabricacion = MDFabricacion();
    if (!m_fabricacion) {
        m_propio = std::make_unique<TMDFabricacion>(SesionDatos() ? SesionDatos()->Database : nullptr);
        m_fabricacion = m_propio.get();
    }
}

TVentanaPartesOT::~TVentanaPartesOT() = default;

void TVentanaPartesOT::Iniciar(const QList<TColumnaParte>& Columnas, int ColumnasClave,
                               const QList<QPair<QString, QString>>& Mostrados, const QStringList& Tablas)
{
    for (const QString& t : Tablas) {
        auto* tabla = new TXOQTable(this);
        tabla->SetName(t.toLower());
        tabla->SetTableName(NombreTablaReal(t));
    }
    m_columnas = Columnas;
    m_columnasClave = ColumnasClave;
    auto* capa = new QVBoxLayout(this);
    auto* botones = new QHBoxLayout;
    auto boton = [&](QPushButton*& b, const char* Nombre, const QString& Texto) {
        b = new QPushButton(Texto, this);
        b->setObjectName(QString::fromLatin1(Nombre));
        botones->addWidget(b);
    };
    boton(pbAgregar, "pbAgregar", QStringLiteral("&Agregar"));
    boton(pbEliminar, "pbEliminar", QStringLiteral("&Eliminar"));
    boton(pbConforme, "pbConforme", QStringLiteral("&Conforme"));
    boton(pbCancelar, "pbCancelar", QStringLiteral("&Cancelar"));
    boton(pbRefrescar, "pbRefrescar", QStringLiteral("&Refrescar"));
    boton(pbSalir, "pbSalir", QStringLiteral("C&errar"));
    capa->addLayout(botones);
    connect(pbAgregar, &QPushButton::clicked, this, [this] { AgregarClick(); });
    connect(pbEliminar, &QPushButton::clicked, this, [this] { Eliminar1Click(); });
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(); });
    connect(pbRefrescar, &QPushButton::clicked, this, [this] { pbRefrescarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });

    DBGrid1 = new QTableWidget(0, int(m_columnas.size()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titulos;
    for (const TColumnaParte& c : m_columnas)
        titulos << QString::fromUtf8(c.Titulo);
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    capa->addWidget(DBGrid1, 1);
    connect(DBGrid1, &QTableWidget::cellChanged, this, &TVentanaPartesOT::CeldaCambiada);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, &TVentanaPartesOT::CeldaActual);
    // More rows are read as the grid scrolls to its end.
    connect(DBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v == DBGrid1->verticalScrollBar()->maximum())
            LeerSiguientes();
    });
    auto* borrar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), DBGrid1);
    borrar->setContext(Qt::WidgetWithChildrenShortcut);
    connect(borrar, &QShortcut::activated, this, [this] { EliminarLinea(); });

    auto* nombres = new QGridLayout;
    int i = 0;
    for (const auto& [campo, titulo] : Mostrados) {
        nombres->addWidget(new QLabel(titulo, this), i / 3, (i % 3) * 2);
        auto* l = new QLabel(this);
        l->setObjectName(campo);
        nombres->addWidget(l, i / 3, (i % 3) * 2 + 1);
        m_nombres.insert(campo, l);
        ++i;
    }
    capa->addLayout(nombres);

    PopupMenu1 = new QMenu(this);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    auto* agregar = new QAction(this);
    agregar->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(agregar);
    connect(agregar, &QAction::triggered, this, [this] { AgregarClick(); });
    auto* cancelar = new QAction(this);
    cancelar->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(cancelar);
    connect(cancelar, &QAction::triggered, this, [this] { pbCancelarClick(); });
    if (fGENEINIC)
        fGENEINIC->AbrirTablasForm(this);
    ActivarBotones();
    pbSalir->setFocus(Qt::OtherFocusReason);
}

void TVentanaPartesOT::AnadirAccionMenu(QAction* Accion)
{
    PopupMenu1->addAction(Accion);
    addAction(Accion);
}

void TVentanaPartesOT::ActivarBotones()
{
    const bool editando = m_edicion.has_value();
    pbConforme->setEnabled(editando);
    pbCancelar->setEnabled(editando);
    for (QPushButton* b : {pbAgregar, pbEliminar, pbRefrescar, pbSalir})
        b->setEnabled(!editando);
}

int TVentanaPartesOT::ColumnaDe(const QString& Campo) const
{
    for (int i = 0; i < m_columnas.size(); ++i)
        if (Campo == QLatin1String(m_columnas[i].Campo))
            return i;
    return -1;
}

QString TVentanaPartesOT::CampoColumna(int Columna) const
{
    return Columna >= 0 && Columna < m_columnas.size() ? QString::fromLatin1(m_columnas[Columna].Campo) : QString();
}

QVariantMap TVentanaPartesOT::FilaActual() const
{
    const int i = DBGrid1->currentRow();
    return m_edicion && m_edicion->Fila == i ? m_edicion->Valores : m_filas.value(i);
}

QString TVentanaPartesOT::TextoMostrado(const QString& Campo) const
{
    const QLabel* l = m_nombres.value(Campo);
    return l ? l->text() : QString();
}

void TVentanaPartesOT::AplicarRango()
{
    if (m_edicion)
        CancelarEdicion();
    m_filas.clear();
    m_todasLeidas = false;
    m_pintando = true;
    DBGrid1->setRowCount(0);
    m_pintando = false;
    LeerSiguientes();
    if (!m_filas.isEmpty())
        VolverA(0, 0);
    MostrarNombres();
    ActivarBotones();
}

void TVentanaPartesOT::LeerSiguientes()
{
    if (m_todasLeidas || m_edicion)
        return;
    bool ok = true;
    const QList<QVariantMap> filas = LeerFilas(int(m_filas.size()), kVentanaFilas, &ok);
    m_todasLeidas = !ok || filas.size() < kVentanaFilas;
    const int desde = int(m_filas.size());
    m_filas << filas;
    m_pintando = true;
    DBGrid1->setRowCount(int(m_filas.size()));
    m_pintando = false;
    for (int i = desde; i < m_filas.size(); ++i)
        PintarFila(i);
}

void TVentanaPartesOT::PintarFila(int Fila)
{
    const QVariantMap& f = m_edicion && m_edicion->Fila == Fila ? m_edicion->Valores : m_filas.value(Fila);
    const bool antes = m_pintando;
    m_pintando = true;
    for (int c = 0; c < m_columnas.size(); ++c) {
        QTableWidgetItem* item = DBGrid1->item(Fila, c);
        if (!item) {
            item = new QTableWidgetItem;
            DBGrid1->setItem(Fila, c, item);
        }
        item->setText(TextoCelda(m_columnas[c], f.value(QString::fromLatin1(m_columnas[c].Campo))));
        if (m_columnas[c].SoloLectura)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    m_pintando = antes;
}

void TVentanaPartesOT::MostrarNombres()
{
    const QVariantMap f = FilaActual();
    for (auto it = m_nombres.begin(); it != m_nombres.end(); ++it)
        it.value()->setText(TextoValor(f.value(it.key())));
}

void TVentanaPartesOT::CeldaCambiada(int Fila, int Columna)
{
    if (m_pintando)
        return;
    if (!m_edicion) {
        // The key of a stored row stays as it is.
        if (Columna < m_columnasClave) {
            MensajeAviso(QStringLiteral("¡ No se puede modificar la clave del registro !"));
            PintarFila(Fila);
            return;
        }
        const QVariantMap f = m_filas.value(Fila);
        m_edicion = TEdicion{Fila, f, f, false};
        ActivarBotones();
    } else if (m_edicion->Fila != Fila || (!m_edicion->Nueva && Columna < m_columnasClave)) {
        if (m_edicion->Fila == Fila)
            MensajeAviso(QStringLiteral("¡ No se puede modificar la clave del registro !"));
        PintarFila(Fila);
        return;
    }
    m_edicion->Valores.insert(CampoColumna(Columna), ValorCelda(m_columnas[Columna], DBGrid1->item(Fila, Columna)->text()));
}

void TVentanaPartesOT::CeldaActual(int Fila, int Columna, int FilaAnterior, int ColumnaAnterior)
{
    if (m_pintando)
        return;
    if (m_edicion && FilaAnterior == m_edicion->Fila && ColumnaAnterior >= 0 &&
        (Fila != FilaAnterior || Columna != ColumnaAnterior)) {
        if (!SalirColumnaActual(ColumnaAnterior)) {
            if (m_edicion)
                VolverA(FilaAnterior, ColumnaAnterior);
            return;
        }
        if (m_edicion && Fila != FilaAnterior && !GrabarEdicion()) {
            VolverA(FilaAnterior, ColumnaAnterior);
            return;
        }
    }
    MostrarNombres();
}

void TVentanaPartesOT::VolverA(int Fila, int Columna)
{
    const bool antes = m_pintando;
    m_pintando = true;
    DBGrid1->setCurrentCell(Fila, Columna);
    m_pintando = antes;
}

bool TVentanaPartesOT::SalirColumnaActual(int Columna)
{
    if (!m_edicion)
        return true;
    bool descartar = false;
    const bool ok = SalirColumna(m_edicion->Valores, CampoColumna(Columna), m_edicion->Antes, m_edicion->Nueva,
                                 &descartar);
    if (descartar) {
        CancelarEdicion();
        return false;
    }
    PintarFila(m_edicion->Fila);
    MostrarNombres();
    return ok;
}

bool TVentanaPartesOT::GrabarEdicion()
{
    if (!m_edicion)
        return true;
    QVariantMap valores = m_edicion->Valores;
    if (!GrabarFila(valores, m_edicion->Antes, m_edicion->Nueva)) {
        DBGrid1->setFocus();
        return false;
    }
    const int fila = m_edicion->Fila;
    m_filas[fila] = valores;
    m_ultima = valores;
    m_edicion.reset();
    PintarFila(fila);
    ActivarBotones();
    return true;
}

void TVentanaPartesOT::CancelarEdicion()
{
    if (!m_edicion)
        return;
    const TEdicion e = *m_edicion;
    m_edicion.reset();
    if (e.Nueva) {
        m_filas.removeAt(e.Fila);
        m_pintando = true;
        DBGrid1->removeRow(e.Fila);
        m_pintando = false;
    } else {
        PintarFila(e.Fila);
    }
    ActivarBotones();
    MostrarNombres();
}

void TVentanaPartesOT::AgregarClick(QObject*)
{
    if (m_edicion)
        return;
    const QVariantMap nueva = NuevaFila(m_ultima ? &*m_ultima : nullptr);
    m_filas << nueva;
    const int fila = int(m_filas.size()) - 1;
    m_edicion = TEdicion{fila, nueva, {}, true};
    m_pintando = true;
    DBGrid1->setRowCount(int(m_filas.size()));
    m_pintando = false;
    PintarFila(fila);
    VolverA(fila, 0);
    DBGrid1->setFocus();
    ActivarBotones();
}

void TVentanaPartesOT::pbConformeClick(QObject*)
{
    if (!m_edicion || !SalirColumnaActual(DBGrid1->currentColumn()) || !m_edicion)
        return;
    const bool nueva = m_edicion->Nueva;
    if (GrabarEdicion() && nueva)
        AgregarClick();
}

void TVentanaPartesOT::pbCancelarClick(QObject*)
{
    CancelarEdicion();
}

bool TVentanaPartesOT::Eliminar(const QString& Pregunta, const QString& Fallo)
{
    if (m_edicion || DBGrid1->currentRow() < 0 || m_filas.isEmpty() || !Confirmado(Pregunta))
        return false;
    if (!EliminarFila(FilaActual())) {
        MensajeAviso(Fallo);
        return false;
    }
    AplicarRango();
    return true;
}

void TVentanaPartesOT::Eliminar1Click(QObject*)
{
    Eliminar(QStringLiteral("¿ Está seguro de querer eliminar el registro ?"),
             QStringLiteral("¡ Este registro no puede eliminarse !"));
}

void TVentanaPartesOT::EliminarLinea()
{
    Eliminar(QStringLiteral("¿ Está seguro de querer eliminar la linea ?"),
             QStringLiteral("¡No ha sido posible eliminar la línea!"));
}

void TVentanaPartesOT::pbRefrescarClick(QObject*)
{
    if (!m_edicion)
        AplicarRango();
}
