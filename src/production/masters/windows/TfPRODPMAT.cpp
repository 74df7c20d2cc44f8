/*
 * Shows and edits the material lines of one production order and component in a grid. Choosing an
 * order fills the component box, and AplicarRangoComponente then reads the lines, filters them and
 * paints them so that grid row and m_lineas index agree. At most one row is under edit: its
 * working copy lives in m_edicion, cell changes write to that copy, and pbConformeClick hands it
 * to TPartesMateriales to store. Reloading through AplicarRangoComponente drops the copy, which is
 * how both a cancel and a finished save end the edit. m_pintando mutes the grid and component
 * handlers while code changes the controls.
 */
#include "production/masters/windows/TfPRODPMAT.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/masters/MenuFicha.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/windows/EdicionFila.h"
#include "production/masters/windows/RejillaEdicion.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

const QString kProgramaMateriales = QStringLiteral("Introducción de Partes de Materiales");
// Shown instead of a number in price and amount. LeerCelda skips this exact text in those columns,
// so the word is not converted into a number.
const QString kAuto = QStringLiteral("Auto");

struct TColumnaMaterial
{
    const char* Campo;
    const char* Titulo;
};

// Column order of the grid. Lookups go by field name through ColumnaDe, but PintarFila builds its
// texts by position, so moving or adding an entry here needs the same change there.
const QList<TColumnaMaterial>& ColumnasMaterial()
{
    static const QList<TColumnaMaterial> columnas = {
        {"Fecha", "Fecha"},         {"CodigoMaterial", "Material"}, {"Descripcion", "Descripción"},
        {"Version", "Versión"},     {"NumeroLote", "Lote"},         {"Cantidad", "Cantidad"},
        {"Precio", "Precio"},       {"Importe", "Importe"},         {"NumeroMovimiento", "N.Movimiento"},
        {"NumeroOperacion", "Operación"},
    };
    return columnas;
}

QString Numero(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QPushButton* BotonMaterial(QWidget* Padre, QLayout* Capa, const char* Nombre, const QString& Texto)
{
    auto* b = new QPushButton(Texto, Padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    Capa->addWidget(b);
    return b;
}

// The pick lists of the grid: a column whose list is not empty is edited with a drop-down of its
// values.
class TDelegadoListaMaterial : public QStyledItemDelegate
{
public:
    TDelegadoListaMaterial(QObject* Padre, std::function<QStringList(int)> Lista)
        : QStyledItemDelegate(Padre), m_lista(std::move(Lista))
    {
    }
    QWidget* createEditor(QWidget* Padre, const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override
    {
        // The list is asked for each time an editor opens, so lists reloaded during an edit take
        // effect with the next editor without touching the delegate.
        const QStringList lista = m_lista(Indice.column());
        if (lista.isEmpty())
            return QStyledItemDelegate::createEditor(Padre, Opcion, Indice);
        auto* combo = new QComboBox(Padre);
        combo->setObjectName(QStringLiteral("ListaColumna"));
        combo->addItems(lista);
        return combo;
    }
    void setEditorData(QWidget* Editor, const QModelIndex& Indice) const override
    {
        // The combo is not editable, so setCurrentText can only select an existing entry; when the
        // cell's text is not among them, the first entry stays selected.
        if (auto* combo = qobject_cast<QComboBox*>(Editor))
            combo->setCurrentText(Indice.data().toString());
        else
            QStyledItemDelegate::setEditorData(Editor, Indice);
    }
    void setModelData(QWidget* Editor, QAbstractItemModel* Modelo, const QModelIndex& Indice) const override
    {
        // Writing to the model makes the grid emit cellChanged, so a value picked from the list
        // reaches CeldaCambiada just like a typed one.
        if (auto* combo = qobject_cast<QComboBox*>(Editor))
            Modelo->setData(Indice, combo->currentText());
        else
            QStyledItemDelegate::setModelData(Editor, Modelo, Indice);
    }

private:
    std::function<QStringList(int)> m_lista;
};

// Gives one map per line in the same order. AplicarRangoComponente relies on this to match the
// filter's answers to the lines by index.
QList<QVariantMap> ValoresLineas(const QList<TLineaParteMaterial>& Lineas)
{
    QList<QVariantMap> filas;
    filas.reserve(Lineas.size());
    for (const TLineaParteMaterial& l : Lineas)
        filas << TPartesMateriales::Valores(l);
    return filas;
}

} // namespace

TfPRODPMAT::TfPRODPMAT(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fPRODPMAT"));
    SetCaption(kProgramaMateriales);
    // Qt deletes the window when it closes, so it must be created with new and no pointer to it
    // may be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    TXOQDatabase* db = SesionDatos() ? SesionDatos()->Database : nullptr;
    // The tables the window and its movements read.
    TMDProduccion* produccion = PrepararVentanaProduccion(
        this, {"PARTMAT", "ORDEN", "OORDEN", "CORDEN", "ARTICULO", "PARAPROD"}, m_produccion);
    m_partes = std::make_unique<TPartesMateriales>(db, *produccion);
    // A default that can be replaced from outside. An empty filter opens the plain search of the
    // table; otherwise the search is limited by the filter.
    Buscar = [](const QString& Tabla, const QString& Filtro) {
        return Filtro.isEmpty() ? BuscarRegistro(Tabla, 0) : BuscarRegistroConFiltro(Tabla, 1, Filtro);
    };
    // The order of these calls matters. m_partes must already exist because the loads query it,
    // the menu connects to DBGrid1, and AplicarRangoComponente ends in ActivarBotones, which uses
    // the buttons and the menu's actions.
    CrearControles();
    CrearMenu();
    CargarOrdenes();
    CargarComponentesOrden();
    AplicarRangoComponente();
    pbSalir->setFocus(Qt::OtherFocusReason);
}

TfPRODPMAT::~TfPRODPMAT() = default;

// Exact, case-sensitive search by field name. An unknown name gives -1, which matches no real
// column.
int TfPRODPMAT::ColumnaDe(const QString& Campo)
{
    for (int i = 0; i < ColumnasMaterial().size(); ++i)
        if (Campo == QLatin1String(ColumnasMaterial()[i].Campo))
            return i;
    return -1;
}

void TfPRODPMAT::CrearControles()
{
    auto* capa = new QVBoxLayout(this);
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("Orden"), this));
    EditNumeroOrden = new QComboBox(this);
    EditNumeroOrden->setObjectName(QStringLiteral("EditNumeroOrden"));
    EditNumeroOrden->setEditable(true);
    cabecera->addWidget(EditNumeroOrden);
    EditDescripcionOrden = new QLineEdit(this);
    EditDescripcionOrden->setObjectName(QStringLiteral("EditDescripcionOrden"));
    EditDescripcionOrden->setReadOnly(true);
    cabecera->addWidget(EditDescripcionOrden, 1);
    cabecera->addWidget(new QLabel(QStringLiteral("Componente"), this));
    EditCodigoComponente = new QComboBox(this);
    EditCodigoComponente->setObjectName(QStringLiteral("EditCodigoComponente"));
    cabecera->addWidget(EditCodigoComponente);
    capa->addLayout(cabecera);
    // activated is emitted for a choice made by the user, not for changes made by code. Code that
    // sets the order's text therefore has to call EditNumeroOrdenClick or the loads itself.
    connect(EditNumeroOrden, &QComboBox::activated, this, [this] { EditNumeroOrdenClick(); });
    // currentIndexChanged is also emitted when code clears or fills the box, hence the m_pintando
    // test: without it the lines would be read again for each step of a refill.
    connect(EditCodigoComponente, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_pintando)
            AplicarRangoComponente();
    });

    DBGrid1 = new QTableWidget(0, ColumnasMaterial().size(), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titulos;
    for (const TColumnaMaterial& c : ColumnasMaterial())
        titulos << QString::fromUtf8(c.Titulo);
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(DBGrid1, &QTableWidget::cellChanged, this, &TfPRODPMAT::CeldaCambiada);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, &TfPRODPMAT::CeldaActual);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TfPRODPMAT::DobleClickCelda);
    // The grid does not take ownership of its delegate, so DBGrid1 is passed as the parent that
    // deletes it. The lambda reads the lists of the line under edit through ListaColumna.
    DBGrid1->setItemDelegate(new TDelegadoListaMaterial(DBGrid1, [this](int c) { return ListaColumna(c); }));
    DBGrid1->installEventFilter(this);
    EditNumeroOrden->installEventFilter(this);
    // In an editable combo the inner line edit receives the keys, so the filter has to sit there
    // too for F2 to be seen while a number is being typed.
    if (EditNumeroOrden->lineEdit())
        EditNumeroOrden->lineEdit()->installEventFilter(this);
    capa->addWidget(DBGrid1, 1);

    auto* botones = new QHBoxLayout;
    // currentColumn() is -1 while no cell is current; qMax turns that into column 0 so that the
    // move lands on a real cell.
    const TBotonesNavegacion navegacion = CrearBotonesNavegacion(
        this, botones, DBGrid1, [this](int Fila) { DBGrid1->setCurrentCell(Fila, qMax(0, DBGrid1->currentColumn())); });
    pbPrimero = navegacion.Primero;
    pbAnterior = navegacion.Anterior;
    pbSiguiente = navegacion.Siguiente;
    pbUltimo = navegacion.Ultimo;
    pbAgregar = BotonMaterial(this, botones, "pbAgregar", QStringLiteral("&Agregar"));
    pbEliminar = BotonMaterial(this, botones, "pbEliminar", QStringLiteral("&Eliminar"));
    pbConforme = BotonMaterial(this, botones, "pbConforme", QStringLiteral("&Conforme"));
    pbCancelar = BotonMaterial(this, botones, "pbCancelar", QStringLiteral("C&ancelar"));
    pbRefrescar = BotonMaterial(this, botones, "pbRefrescar", QStringLiteral("&Refrescar"));
    botones->addStretch();
    pbSalir = BotonMaterial(this, botones, "pbSalir", QStringLiteral("&Salir"));
    capa->addLayout(botones);
    connect(pbAgregar, &QPushButton::clicked, this, [this] { AgregarClick(); });
    connect(pbEliminar, &QPushButton::clicked, this, [this] { Eliminar1Click(); });
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(); });
    connect(pbRefrescar, &QPushButton::clicked, this, [this] { pbRefrescarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
}

void TfPRODPMAT::CargarOrdenes()
{
    m_pintando = true;
    // clear() also empties the edit text, so the number is kept first and put back at the end,
    // even if the list no longer holds it. On the first load there is nothing to keep, and the box
    // stays on the first order added.
    const QString actual = EditNumeroOrden->currentText();
    EditNumeroOrden->clear();
    if (SesionDatos() && SesionDatos()->Database) {
        // With a range set, both ends are included: 100 to 200 lists orders 100 and 200 too.
        const TSqlResult r =
            m_rangoOrdenes ? SesionDatos()->Database->Conexion().Execute(
                                 QStringLiteral("SELECT Numero FROM ORDEN WHERE Numero >= ? AND Numero <= ? ORDER BY Numero"),
                                 {m_rangoOrdenes->first, m_rangoOrdenes->second})
                           : SesionDatos()->Database->Conexion().Execute(
                                 QStringLiteral("SELECT Numero FROM ORDEN ORDER BY Numero"));
        for (const auto& f : r.rows)
            EditNumeroOrden->addItem(QString::number(VarianteAEntero(f[0])));
    }
    if (!actual.isEmpty())
        EditNumeroOrden->setEditText(actual);
    m_pintando = false;
}

// The range is stored, so later refreshes keep to it. Only the list is reloaded here; a number
// already in the box survives, even one outside the range.
void TfPRODPMAT::RestringirOrdenes(int Desde, int Hasta)
{
    m_rangoOrdenes = qMakePair(Desde, Hasta);
    CargarOrdenes();
}

int TfPRODPMAT::NumeroOrden() const
{
    // Text that is not a whole number gives 0, as does an empty box: " 125 " gives 125 and "12a"
    // gives 0.
    return EditNumeroOrden->currentText().trimmed().toInt();
}

QString TfPRODPMAT::CodigoComponente() const
{
    return EditCodigoComponente->currentText();
}

void TfPRODPMAT::EditNumeroOrdenClick(QObject*)
{
    // Components first: AplicarRangoComponente reads the lines of whichever component is current
    // at that moment.
    CargarComponentesOrden();
    AplicarRangoComponente();
}

void TfPRODPMAT::CargarComponentesOrden()
{
    // Muted so that clearing and filling the box does not read the lines. Each caller must run
    // AplicarRangoComponente afterwards, or the grid keeps showing the previous component.
    m_pintando = true;
    EditCodigoComponente->clear();
    EditCodigoComponente->addItems(m_partes->ComponentesOrden(NumeroOrden()));
    // Selects the first component, or none when the order has none; CodigoComponente() is then
    // empty, which gives an empty grid and disables adding.
    EditCodigoComponente->setCurrentIndex(EditCodigoComponente->count() ? 0 : -1);
    EditDescripcionOrden->setText(m_partes->DescripcionOrden(NumeroOrden()));
    m_pintando = false;
}

void TfPRODPMAT::AplicarRangoComponente()
{
    // Discards any pending edit before the lines are replaced, since m_edicion->Fila refers to a
    // row of the old list.
    m_edicion.reset();
    m_lineas = CodigoComponente().isEmpty() ? QList<TLineaParteMaterial>()
                                            : m_partes->Lineas(NumeroOrden(), CodigoComponente());
    if (FiltroDialogo.Activo()) {
        const QVector<bool> pasan = FiltroDialogo.Pasan(ValoresLineas(m_lineas));
        QList<TLineaParteMaterial> mostradas;
        for (int i = 0; i < m_lineas.size(); ++i)
            if (pasan.value(i))
                mostradas << m_lineas[i];
        m_lineas = mostradas;
    }
    m_pintando = true;
    // Also removes the extra row of an addition that was not stored, because that row has no entry
    // in m_lineas.
    DBGrid1->setRowCount(m_lineas.size());
    for (int i = 0; i < m_lineas.size(); ++i)
        PintarFila(i, m_lineas[i]);
    m_pintando = false;
    ActivarBotones();
}

void TfPRODPMAT::PintarFila(int Fila, const TLineaParteMaterial& l)
{
    // The previous value is restored at the end instead of false, since AplicarRangoComponente
    // calls this in a loop with painting already on and the remaining rows must stay muted.
    const bool antes = m_pintando;
    m_pintando = true;
    // A line with a material is priced by its movement: price and amount read "Auto".
    const bool automatico = !l.CodigoMaterial.isEmpty();
    // One text per entry of ColumnasMaterial, in the same order.
    const QStringList textos = {l.Fecha.isValid() ? l.Fecha.date().toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                                l.CodigoMaterial,
                                l.Descripcion,
                                l.Version,
                                l.NumeroLote,
                                Numero(l.Cantidad),
                                automatico ? kAuto : Numero(l.Precio),
                                automatico ? kAuto : Numero(l.Importe),
                                QString::number(l.NumeroMovimiento),
                                QString::number(l.NumeroOperacion)};
    for (int c = 0; c < textos.size(); ++c) {
        auto* item = DBGrid1->item(Fila, c);
        if (!item) {
            item = new QTableWidgetItem;
            DBGrid1->setItem(Fila, c, item);
        }
        item->setText(textos[c]);
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        // The movement number is the one column the user cannot type in; LeerCelda accordingly has
        // no branch for it.
        if (c != ColumnaDe(QStringLiteral("NumeroMovimiento")))
            f |= Qt::ItemIsEditable;
        item->setFlags(f);
    }
    m_pintando = antes;
}

// Moves one cell's text into the line without checking it against the data; that happens later in
// SalirColumna and on saving. Texts are trimmed except the description. A date not in dd/MM/yyyy
// form becomes a null date, and an operation that is not a whole number becomes 0.
void TfPRODPMAT::LeerCelda(TLineaParteMaterial& l, int Columna, const QString& Texto)
{
    const QString campo = QLatin1String(ColumnasMaterial()[Columna].Campo);
    const QString t = Texto.trimmed();
    if (campo == QLatin1String("Fecha")) {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        l.Fecha = d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    } else if (campo == QLatin1String("CodigoMaterial")) {
        l.CodigoMaterial = t;
    } else if (campo == QLatin1String("Descripcion")) {
        l.Descripcion = Texto;
    } else if (campo == QLatin1String("Version")) {
        l.Version = t;
    } else if (campo == QLatin1String("NumeroLote")) {
        l.NumeroLote = t;
    } else if (campo == QLatin1String("Cantidad")) {
        l.Cantidad = TextoANumero(t);
    } else if (campo == QLatin1String("Precio") && t != kAuto) {
        l.Precio = TextoANumero(t);
    } else if (campo == QLatin1String("Importe") && t != kAuto) {
        l.Importe = TextoANumero(t);
    } else if (campo == QLatin1String("NumeroOperacion")) {
        l.NumeroOperacion = t.toInt();
    }
}

void TfPRODPMAT::CeldaCambiada(int Fila, int Columna)
{
    if (m_pintando || Fila < 0)
        return;
    // The first change in a stored row opens the edit on a copy of its line. m_lineas keeps the
    // stored values, so a cancel has nothing to undo there.
    if (!m_edicion) {
        if (Fila >= m_lineas.size())
            return;
        m_edicion = TEdicion{Fila, false, m_lineas[Fila]};
        CargarListasVersionLote();
    }
    // Only the row under edit accepts changes. Text typed in another row is painted over with that
    // row's stored line, and the edit in progress goes on untouched.
    if (m_edicion->Fila != Fila) {
        PintarFila(Fila, Fila < m_lineas.size() ? m_lineas[Fila] : m_edicion->Linea);
        return;
    }
    // The date is the line's identification once it is stored.
    if (!m_edicion->Nueva && Columna == ColumnaDe(QStringLiteral("Fecha"))) {
        MensajeAviso(QStringLiteral("¡ No se puede modificar la clave del registro !"));
        // Repainting from the working copy brings the old date back and keeps whatever else was
        // already changed in the row.
        PintarFila(Fila, m_edicion->Linea);
        return;
    }
    LeerCelda(m_edicion->Linea, Columna, DBGrid1->item(Fila, Columna)->text());
    ActivarBotones();
}

void TfPRODPMAT::AgregarClick(QObject*)
{
    // Only one edit at a time, and a new line needs a component to belong to.
    if (m_edicion || CodigoComponente().isEmpty())
        return;
    TLineaParteMaterial l;
    // Adding with duplication copies what the current line consumed; its movement and its
    // number stay its own.
    const int actual = DBGrid1->currentRow();
    if (AgregandoConDuplicacion() && actual >= 0 && actual < m_lineas.size())
        l = m_lineas[actual];
    l.NumeroOrden = NumeroOrden();
    l.CodigoComponente = CodigoComponente();
    l.Linea = 0;
    l.NumeroMovimiento = 0;
    l.Fecha = QDateTime(Reloj::Hoy(), QTime(0, 0));
    // The new row is not added to m_lineas. With 3 lines it becomes row 3 of a 4-row grid while
    // m_lineas still has 3 entries, which is why other methods compare a row with m_lineas.size()
    // before indexing.
    const int fila = DBGrid1->rowCount();
    DBGrid1->setRowCount(fila + 1);
    m_edicion = TEdicion{fila, true, l};
    PintarFila(fila, l);
    // Starts at the material, since the date is already filled with today's. VolverA moves the
    // cursor muted, so CeldaActual does not take the jump for leaving a column.
    VolverA(fila, ColumnaDe(QStringLiteral("CodigoMaterial")));
    CargarListasVersionLote();
    ActivarBotones();
}

void TfPRODPMAT::pbConformeClick(QObject*)
{
    if (!m_edicion)
        return;
    // The selected column's pick list holds also for the save; it fails without a message.
    const int columna = DBGrid1->currentColumn();
    // The cell's item may not exist, for instance when no column is current; the value then counts
    // as empty text.
    if (!TPartesMateriales::ValorEnLista(ListaColumna(columna), DBGrid1->item(m_edicion->Fila, columna)
                                                                     ? DBGrid1->item(m_edicion->Fila, columna)->text().trimmed()
                                                                     : QString())) {
        DBGrid1->setFocus();
        return;
    }
    TLineaParteMaterial l = m_edicion->Linea;
    if (!m_partes->Grabar(l, m_edicion->Nueva)) {
        // What the checks filled stays on the row for the user to mend.
        PintarFila(m_edicion->Fila, m_edicion->Linea);
        return;
    }
    // Copied out first because AplicarRangoComponente empties m_edicion, and reading it afterwards
    // would access an empty optional.
    const bool nueva = m_edicion->Nueva;
    AplicarRangoComponente();
    // After storing a new line the next one is opened at once, so lines can be entered in a row;
    // the user ends the series by cancelling.
    if (nueva)
        AgregarClick();
}

void TfPRODPMAT::pbCancelarClick(QObject*)
{
    // Reading the lines again is the whole cancel: the working copy is dropped, the stored values
    // are repainted and an unsaved new row disappears.
    AplicarRangoComponente();
}

void TfPRODPMAT::Eliminar1Click(QObject*)
{
    const int fila = DBGrid1->currentRow();
    // The row must be a stored line. During an edit nothing is deleted, and in an empty grid
    // currentRow() is -1.
    if (m_edicion || fila < 0 || fila >= m_lineas.size())
        return;
    if (!Confirmado(QStringLiteral("¿ Está seguro de querer eliminar el registro ?")))
        return;
    if (m_partes->Eliminar(m_lineas[fila]))
        AplicarRangoComponente();
}

void TfPRODPMAT::pbRefrescarClick(QObject*)
{
    // Each load depends on the one before: orders, then the components of the current order, then
    // the lines. The order's number is kept, while the component goes back to the first of the
    // list.
    CargarOrdenes();
    CargarComponentesOrden();
    AplicarRangoComponente();
}

void TfPRODPMAT::ActivarBotones()
{
    // m_edicion alone decides between the two states: adding, deleting and searching belong to the
    // idle one, saving and cancelling to the edit. Every change of m_edicion that should show in
    // the buttons has to be followed by a call to this method.
    const bool editando = m_edicion.has_value();
    pbAgregar->setEnabled(!editando && !CodigoComponente().isEmpty());
    pbEliminar->setEnabled(!editando && !m_lineas.isEmpty());
    pbConforme->setEnabled(editando);
    Agregar->setEnabled(!editando && !CodigoComponente().isEmpty());
    Eliminar1->setEnabled(!editando && !m_lineas.isEmpty());
    Refrescar1->setEnabled(!editando);
    pbCancelar->setEnabled(editando);
    if (CancelarEdicion1) {
        CancelarEdicion1->setEnabled(editando);
        Cerrar1->setEnabled(!editando);
        for (QAction* a : {EliminacionMultiple1, Buscar1, FiltrarRegistros1, CopiarRegistrosaOtrasEmpresas1,
                           DocumentacionElectronica1})
            a->setEnabled(!editando);
        // Must follow the loop, which enables this action whenever nothing is being edited; here
        // it also needs at least one line.
        EliminacionMultiple1->setEnabled(!editando && !m_lineas.isEmpty());
    }
    // Locked during an edit: the line belongs to the order and component it was opened with, and
    // both are read from these boxes by NumeroOrden() and CodigoComponente().
    EditNumeroOrden->setEnabled(!editando);
    EditCodigoComponente->setEnabled(!editando);
}

void TfPRODPMAT::CrearMenu()
{
    Ficha = new QMenu(QStringLiteral("&Ficha"), this);
    Ficha->setObjectName(QStringLiteral("Ficha"));
    const auto accion = [this](const QString& Texto, const QKeySequence& Tecla, void (TfPRODPMAT::*Metodo)(QObject*)) {
        auto* a = Ficha->addAction(Texto);
        a->setShortcut(Tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        // The action is also added to the window because Ficha is only a popup: its shortcuts must
        // work while the menu is not shown.
        addAction(a);
        connect(a, &QAction::triggered, this, [this, Metodo] { (this->*Metodo)(nullptr); });
        return a;
    };
    Agregar = accion(QStringLiteral("&Agregar"), QKeySequence(Qt::Key_F5), &TfPRODPMAT::AgregarClick);
    Agregar->setObjectName(QStringLiteral("Agregar"));
    // Adds the duplication switch that AgregandoConDuplicacion() later reads from this same
    // action, so Agregar has to exist first.
    CrearConmutadorDuplicacion(this, Agregar);
    Eliminar1 = accion(QStringLiteral("&Eliminar"), QKeySequence(Qt::Key_F6), &TfPRODPMAT::Eliminar1Click);
    Refrescar1 = accion(QStringLiteral("&Refrescar"), {}, &TfPRODPMAT::pbRefrescarClick);
    EliminacionMultiple1 =
        accion(QStringLiteral("Eliminación &Múltiple..."), {}, &TfPRODPMAT::EliminacionMultiple1Click);
    Buscar1 = accion(QStringLiteral("&Buscar Registro..."), QKeySequence(Qt::Key_F11), &TfPRODPMAT::Buscar1Click);
    FiltrarRegistros1 =
        accion(QStringLiteral("&Filtrar Registros..."), QKeySequence(Qt::Key_F12), &TfPRODPMAT::FiltrarRegistros1Click);
    CopiarRegistrosaOtrasEmpresas1 = accion(QStringLiteral("Copiar &Registros a Otras Empresas..."), {},
                                            &TfPRODPMAT::CopiarRegistrosaOtrasEmpresas1Click);
    CancelarEdicion1 = accion(QStringLiteral("&Cancelar Edición"), QKeySequence(Qt::Key_Escape), &TfPRODPMAT::pbCancelarClick);
    ListadoProgramable1 =
        accion(QStringLiteral("Listado &Programable..."), {}, &TfPRODPMAT::ListadoProgramable1Click);
    DocumentacionElectronica1 = accion(QStringLiteral("&Documentación Electrónica..."), {},
                                       &TfPRODPMAT::DocumentacionElectronica1Click);
    IralPaneldeControl1 = Ficha->addAction(QStringLiteral("&Ir al Panel de Control"));
    Cerrar1 = Ficha->addAction(QStringLiteral("C&errar"));
    IralPaneldeControl1->setShortcut(QKeySequence(Qt::Key_F3));
    for (QAction* a : {IralPaneldeControl1, Cerrar1}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(IralPaneldeControl1, &QAction::triggered, this, [this] { EditNumeroOrden->setFocus(); });
    connect(Cerrar1, &QAction::triggered, this, [this] { close(); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the position arrives in viewport coordinates, so it is converted from
    // the viewport; from the grid itself the menu would be shifted by the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Ficha->popup(DBGrid1->viewport()->mapToGlobal(p)); });
}

bool TfPRODPMAT::AgregandoConDuplicacion() const
{
    // The leading :: selects the free function of the same name; without it the name would resolve
    // to this member.
    return ::AgregandoConDuplicacion(Agregar);
}

bool TfPRODPMAT::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_F2) {
        if (Objeto == DBGrid1) {
            DobleClickCelda(DBGrid1->currentRow(), DBGrid1->currentColumn());
            // Returning true stops the key here. Otherwise F2 would also reach the grid, where it
            // opens the cell editor by default.
            return true;
        }
        if (Objeto == EditNumeroOrden || Objeto == EditNumeroOrden->lineEdit()) {
            BuscarDatosDBEdit();
            return true;
        }
    }
    return TForm::eventFilter(Objeto, Evento);
}

QStringList TfPRODPMAT::ListaColumna(int Columna) const
{
    if (Columna == ColumnaDe(QStringLiteral("Version")))
        return m_versiones;
    if (Columna == ColumnaDe(QStringLiteral("NumeroLote")))
        return m_lotes;
    return {};
}

// Reads both pick lists for the line under edit, or empties them when there is none. It must run
// again after anything that can change the material, version or quantity, as the lists depend on
// them.
void TfPRODPMAT::CargarListasVersionLote()
{
    m_versiones = m_edicion ? m_partes->VersionesMaterial(m_edicion->Linea) : QStringList();
    m_lotes = m_edicion ? m_partes->LotesMaterial(m_edicion->Linea) : QStringList();
}

// Moves the cursor without CeldaActual reacting. When a check sends the cursor back, an unmuted
// move would itself count as leaving a cell.
void TfPRODPMAT::VolverA(int Fila, int Columna)
{
    const bool antes = m_pintando;
    m_pintando = true;
    DBGrid1->setCurrentCell(Fila, Columna);
    m_pintando = antes;
}

void TfPRODPMAT::CeldaActual(int Fila, int Columna, int FilaAnterior, int ColumnaAnterior)
{
    // Reacts only when a cell of the row under edit is left; a previous column of -1 means there
    // was no current cell.
    if (m_pintando || !m_edicion || FilaAnterior != m_edicion->Fila || ColumnaAnterior < 0 ||
        (Fila == FilaAnterior && Columna == ColumnaAnterior))
        return;
    // Going to "Cancelar" cancels the edit without checking the column left.
    if (QApplication::focusWidget() == pbCancelar) {
        pbCancelarClick();
        return;
    }
    // The move has already happened when the signal arrives, so a failed check undoes it: going
    // from column 3 (Version) to column 5 on row 2 ends in VolverA(2, 3). Leaving for another row
    // is checked in the same way and does not save the line.
    if (!SalirColumna(ColumnaAnterior))
        VolverA(FilaAnterior, ColumnaAnterior);
}

bool TfPRODPMAT::SalirColumna(int Columna)
{
    if (!m_edicion)
        return true;
    // A reference into m_edicion, not a copy, so that what the checks and the amount calculation
    // write stays in the line being edited.
    TLineaParteMaterial& l = m_edicion->Linea;
    const QString campo = Columna >= 0 && Columna < ColumnasMaterial().size()
                              ? QString::fromLatin1(ColumnasMaterial()[Columna].Campo)
                              : QString();
    bool ok = true;
    if (campo == QLatin1String("CodigoMaterial"))
        ok = m_partes->ComprobarMaterial(l);
    else if (campo == QLatin1String("Version"))
        ok = m_partes->ComprobarVersion(l);
    else if (campo == QLatin1String("NumeroLote"))
        ok = m_partes->ComprobarLote(l);
    else if (campo == QLatin1String("Precio") || campo == QLatin1String("Cantidad"))
        TPartesMateriales::CalcularImporte(l);
    // The lists follow the material, its version and the quantity.
    CargarListasVersionLote();
    const QString valor = campo == QLatin1String("Version")      ? l.Version
                          : campo == QLatin1String("NumeroLote") ? l.NumeroLote
                                                                 : QString();
    // A value outside the column's pick list keeps the cursor there without a message.
    ok = ok && TPartesMateriales::ValorEnLista(ListaColumna(Columna), valor);
    PintarFila(m_edicion->Fila, l);
    return ok;
}

void TfPRODPMAT::DobleClickCelda(int Fila, int Columna)
{
    if (Columna != ColumnaDe(QStringLiteral("CodigoMaterial")) || Fila < 0 || !Buscar ||
        (m_edicion && m_edicion->Fila != Fila))
        return;
    if (!m_edicion) {
        if (Fila >= m_lineas.size())
            return;
        // The row enters edit before any search opens, so abandoning the search leaves it in edit
        // until it is saved or cancelled.
        m_edicion = TEdicion{Fila, false, m_lineas[Fila]};
        ActivarBotones();
    }
    TLineaParteMaterial& l = m_edicion->Linea;
    // "No" searches all articles and takes just the code; the material check follows when the
    // cursor leaves the column. "Yes" searches the components of this order.
    if (!Confirmado(QStringLiteral("¿Desea buscar los datos en los componentes de la Orden de Fabricación?"))) {
        const QVariantList v = ClaveBuscada(Buscar(QStringLiteral("ARTICULO"), {}));
        if (v.isEmpty())
            return;
        l.CodigoMaterial = v.first().toString();
    } else {
        // Limits the search to the current order and component. For order 125 and component A1 it
        // asks for NumeroOrden 125 and CodigoArticulo A1, both passed through EntreComillas.
        const QString filtro = QStringLiteral("(NumeroOrden = ") + EntreComillas(QString::number(NumeroOrden())) +
                               QStringLiteral(") AND (CodigoArticulo = ") + EntreComillas(CodigoComponente()) +
                               QStringLiteral(")");
        const QVariantList v = ClaveBuscada(Buscar(QStringLiteral("CORDEN"), filtro));
        // The third value of the key identifies the component's line, so a shorter key, such as
        // the empty one of a cancelled search, changes nothing.
        if (v.size() < 3 || !m_partes->TomarComponente(l, VarianteAEntero(v.value(2))))
            return;
    }
    CargarListasVersionLote();
    PintarFila(Fila, l);
}

void TfPRODPMAT::BuscarDatosDBEdit(QObject*)
{
    if (m_edicion || !Buscar)
        return;
    const QVariantList v = ClaveBuscada(Buscar(QStringLiteral("ORDEN"), {}));
    if (v.isEmpty())
        return;
    EditNumeroOrden->setEditText(QString::number(VarianteAEntero(v.first())));
    // setEditText does not emit activated, so the components and lines have to be loaded
    // explicitly.
    EditNumeroOrdenClick();
}

// ---- the record commands of "&Ficha" ----

void TfPRODPMAT::EliminacionMultiple1Click(QObject*)
{
    if (m_edicion || !ModuloDatos || m_lineas.isEmpty())
        return;
    // A copy, so the indexes handed out stay valid during the whole run. The lambdas hold it by
    // reference and must therefore run before this method returns.
    const QList<TLineaParteMaterial> lineas = m_lineas;
    ModuloDatos->EliminacionMultipleRegistros(
        QString(),
        [&lineas] {
            QVariantList indices;
            for (int i = 0; i < lineas.size(); ++i)
                indices << i;
            return indices;
        },
        // Each line goes as a single deletion takes it: with its movement, in its transaction.
        [this, &lineas](const QVariant& Indice) { return m_partes->Eliminar(lineas.value(Indice.toInt())); });
    AplicarRangoComponente();
}

void TfPRODPMAT::Buscar1Click(QObject*)
{
    if (m_edicion || !Buscar)
        return;
    const QVariantList clave = ClaveBuscada(Buscar(QStringLiteral("PARTMAT"), {}));
    if (clave.isEmpty())
        return;
    EditNumeroOrden->setEditText(QString::number(VarianteAEntero(clave.value(0))));
    // The component can be looked up only once the box holds those of the order found. Its
    // selection is muted, so the lines are read once, by the call below.
    CargarComponentesOrden();
    const int componente = EditCodigoComponente->findText(clave.value(1).toString().trimmed());
    if (componente >= 0) {
        m_pintando = true;
        EditCodigoComponente->setCurrentIndex(componente);
        m_pintando = false;
    }
    AplicarRangoComponente();
    if (m_lineas.isEmpty())
        return;
    // The nearest line: the first at or after the one chosen, else the last.
    const int linea = VarianteAEntero(clave.value(2));
    int fila = int(m_lineas.size()) - 1;
    for (int i = 0; i < m_lineas.size(); ++i)
        if (m_lineas[i].Linea >= linea) {
            fila = i;
            break;
        }
    DBGrid1->setCurrentCell(fila, qMax(0, DBGrid1->currentColumn()));
}

void TfPRODPMAT::FiltrarRegistros1Click(QObject*)
{
    if (m_edicion || CodigoComponente().isEmpty())
        return;
    // The dialog gets all the component's lines, read again, and not the ones shown; otherwise a
    // new filter could only narrow the previous one.
    if (FiltroDialogo.Pedir(ValoresLineas(m_partes->Lineas(NumeroOrden(), CodigoComponente()))))
        AplicarRangoComponente();
}

void TfPRODPMAT::CopiarRegistrosaOtrasEmpresas1Click(QObject*)
{
    if (m_edicion || m_lineas.isEmpty())
        return;
    // The dialog asks, checks the companies and reports; the lines shown go by the copy rule
    // of material parts: their stock movements stay in this company.
    TXOQTable partes(this);
    partes.SetTableName(QStringLiteral("PARTMAT"));
    // Only the lines shown are copied, so an active filter limits the copy too. The lambda keeps
    // its own copy of the list.
    const QList<TLineaParteMaterial> lineas = m_lineas;
    CopiarTablaAOtrasEmpresas(&partes, {}, {}, [this, lineas](int Empresa, const QString& Metodo) {
        return m_partes->CopiarAOtraEmpresa(TablaDeOtraEmpresa(Empresa, QStringLiteral("PARTMAT")), lineas, Metodo);
    });
}

void TfPRODPMAT::ListadoProgramable1Click(QObject*)
{
    if (!ModuloDatos)
        return;
    // Kept in a member because the listing receives a bare pointer; the data lives until the next
    // listing or the window's end. During an edit it holds the stored values, not those being
    // typed.
    m_listado = FiltroDialogo.Datos(ValoresLineas(m_lineas));
    ModuloDatos->ListadoProgramableTabla(m_listado.get());
}

void TfPRODPMAT::DocumentacionElectronica1Click(QObject*)
{
    const int fila = DBGrid1->currentRow();
    if (m_edicion || !ModuloDatos || fila < 0 || fila >= m_lineas.size())
        return;
    const TLineaParteMaterial& l = m_lineas[fila];
    ModuloDatos->DocumentacionElectronica(
        QStringLiteral("PARTMAT"),
        QStringList{QString::number(l.NumeroOrden), l.CodigoComponente, QString::number(l.Linea)}.join(QLatin1Char('|')));
}
