/*
 * Shows a dataset in a QTableView without copying its rows: the model asks TextoCelda for each
 * cell, which reads the dataset at that moment. TGridDataLink turns the dataset's notices into
 * refreshes, and the current cell and the current record follow each other, with m_sincronizando
 * keeping one from setting off the other. A typed value goes from the cell editor through
 * commitData and setData to the field, and moving to another row posts the record. While a row is
 * being inserted the view has one row more than the dataset, so FilaDataSet and FilaVistaActual
 * convert between the two numberings.
 */
#include "platform/ui/grid/DBGrid.h"

#include "platform/base/MessageSink.h"
#include "platform/ui/Aplicacion.h"
#include "platform/ui/TextoUsuario.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

#include <utility>

// ---------------------------------------------------------------- the data link

class TGridDataLink : public TDataLink {
public:
    explicit TGridDataLink(TDBGrid* grid) : m_grid(grid) { VisualControl = true; }

protected:
    void ActiveChanged() override
    {
        // A dataset opened after the grid was bound brings its fields: the default columns
        // follow them.
        if (!m_grid->Columns.Personalizadas() && !m_grid->Columns.SiguenLosCampos())
            m_grid->Columns.RebuildColumns();
        else if (m_grid->Columns.Personalizadas())
            m_grid->AplicarColumnas(); // the fields are there now to size the columns
        m_grid->DatosCambiados();
    }
    void EditingChanged() override { m_grid->EstadoCambiado(); }
    void RecordChanged(TField* field) override
    {
        // A change in one field repaints just the current row; without a field everything is
        // refreshed.
        if (field)
            m_grid->m_model->FilaCambiada(m_grid->FilaVistaActual());
        else
            m_grid->DatosCambiados();
    }
    void DataSetChanged() override { m_grid->DatosCambiados(); }
    // The rows are the same and only the cursor moved, so no data is shown again.
    void DataSetScrolled(int) override { m_grid->SincronizarFilaActual(); }
    void LayoutChanged() override
    {
        // Rebuilt without asking SiguenLosCampos, which compares names alone and would miss a new
        // label or display width.
        if (!m_grid->Columns.Personalizadas())
            m_grid->Columns.RebuildColumns();
        m_grid->DatosCambiados();
    }

private:
    TDBGrid* m_grid;
};

// ---------------------------------------------------------------- columns

TField* TColumn::Field() const
{
    // Looked up by name on each call, so a column holds no pointer to a field that may be gone
    // after the dataset closes. Callers must expect nullptr, for instance with no dataset bound.
    TDataSet* ds = m_grid->DataSet();
    return ds && !FieldName.isEmpty() ? ds->FindField(FieldName) : nullptr;
}

int TColumn::Index() const
{
    return m_grid->Columns.IndexOf(this);
}

int TDBGridColumns::IndexOf(const TColumn* column) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_columns[size_t(i)].get() == column)
            return i;
    return -1;
}

TColumn* TDBGridColumns::Add()
{
    // The first column added by hand discards those generated from the fields, and from then on
    // the dataset's notices no longer rebuild the list.
    if (!m_personalizadas) {
        m_columns.clear();
        m_personalizadas = true;
    }
    m_columns.push_back(std::make_unique<TColumn>(m_grid));
    m_grid->AplicarColumnas();
    // The list owns the column through a unique_ptr, so this pointer stays good while the list
    // grows or is reordered, until the column is deleted or the list is cleared or rebuilt.
    return m_columns.back().get();
}

void TDBGridColumns::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    m_columns.erase(m_columns.begin() + index);
    m_grid->AplicarColumnas();
}

// The emptied list counts as customised, so it stays empty instead of being filled again from the
// fields; RebuildColumns() goes back to the default columns.
void TDBGridColumns::Clear()
{
    m_columns.clear();
    m_personalizadas = true;
    m_grid->AplicarColumnas();
}

void TDBGridColumns::Move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count())
        return;
    auto column = std::move(m_columns[size_t(from)]);
    m_columns.erase(m_columns.begin() + from);
    // `to` is the final position, counted after the removal: moving 0 to 2 in A, B, C leaves B, C
    // and then gives B, C, A.
    m_columns.insert(m_columns.begin() + to, std::move(column));
    m_grid->AplicarColumnas();
}

// True when the columns name the visible fields in the same order, with none left over on either
// side. Fields A, B (hidden) and C match the columns A and C. Without a dataset only an empty list
// matches.
bool TDBGridColumns::SiguenLosCampos() const
{
    TDataSet* ds = m_grid->DataSet();
    if (!ds)
        return m_columns.empty();
    int c = 0;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        if (!ds->Fields(i)->Visible)
            continue;
        if (c >= Count() || Items(c)->FieldName != ds->Fields(i)->FieldName())
            return false;
        ++c;
    }
    return c == Count();
}

void TDBGridColumns::RebuildColumns()
{
    // Destroys the present columns, so pointers obtained from Add() or Items() are no longer valid
    // after this.
    m_columns.clear();
    m_personalizadas = false;
    if (TDataSet* ds = m_grid->DataSet()) {
        const int ancho = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        for (int i = 0; i < ds->FieldCount(); ++i) {
            TField* f = ds->Fields(i);
            if (!f->Visible)
                continue;
            auto column = std::make_unique<TColumn>(m_grid);
            column->FieldName = f->FieldName();
            column->Title.Caption = f->DisplayLabel();
            // With a '0' 7 pixels wide, a display width of 10 gives 10 * 7 + 8 = 78; 2 gives 22,
            // raised to 40; 60 gives 428, cut to 400.
            column->Width = qBound(40, f->DisplayWidth() * ancho + 8, 400);
            if (f->IsNumeric())
                column->Alignment = Qt::AlignRight;
            m_columns.push_back(std::move(column));
        }
    }
    m_grid->AplicarColumnas();
}

// ---------------------------------------------------------------- the model

namespace
{
// The lookup source of a field that shows another table's value, or nullptr.
TDataSet* OrigenLookup(const TField* field)
{
    // A lookup whose source is closed, or that has no key fields, is treated as having no source;
    // TextoCelda then shows its value on the current row alone.
    return field && field->Lookup() && field->LookupDataSet && field->LookupDataSet->Active() &&
                   !field->KeyFields.isEmpty()
               ? field->LookupDataSet
               : nullptr;
}

// The values a lookup column offers: its result field over the source's rows, an empty
// choice first to clear the reference.
QStringList ValoresLookup(const TField* field)
{
    QStringList valores{QString()};
    TDataSet* origen = OrigenLookup(field);
    TField* resultado = origen ? origen->FindField(field->LookupResultField) : nullptr;
    if (!resultado)
        return valores;
    // Reads by row number instead of moving the source's cursor, which other controls may be
    // showing.
    for (int i = 0; i < origen->RecordCount(); ++i)
        valores << origen->RowValue(i, resultado->Index()).toString();
    return valores;
}

} // namespace

TDBGridModel::TDBGridModel(TDBGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

int TDBGridModel::rowCount(const QModelIndex& parent) const
{
    TDataSet* ds = m_grid->DataSet();
    if (parent.isValid() || !ds || !ds->Active())
        return 0;
    // A row being inserted is not in RecordCount yet, so it is added here: 5 records and an
    // insertion in progress make 6 view rows.
    return ds->RecordCount() + (ds->InsertPosition() >= 0 ? 1 : 0);
}

int TDBGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_grid->Columns.Count();
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_grid->Columns.Count())
        return {};
    const TColumn* column = m_grid->Columns.Items(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_grid->TextoCelda(index.row(), column);
    case Qt::EditRole:
        return m_grid->TextoCelda(index.row(), column, true);
    case Qt::TextAlignmentRole:
        return int(column->Alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section < m_grid->Columns.Count()) {
        const TColumn* column = m_grid->Columns.Items(section);
        if (role == Qt::DisplayRole)
            return column->Title.Caption;
        if (role == Qt::TextAlignmentRole)
            return int(column->Title.Alignment | Qt::AlignVCenter);
        return {};
    }
    // The row header marks the current row with the dataset's state and is blank on the others.
    // The mark depends on the cursor, so SincronizarFilaActual announces a header change after
    // each move.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        TDataSet* ds = m_grid->DataSet();
        if (ds && section == m_grid->FilaVistaActual()) {
            if (ds->State() == dsInsert)
                return QStringLiteral("*");
            if (ds->State() == dsEdit)
                return QStringLiteral("I");
            return QStringLiteral("\u25B6");
        }
        return QString();
    }
    return {};
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Decided by column alone; setData makes sure that the row is the current one.
    if (index.isValid() && index.column() < m_grid->Columns.Count() &&
        m_grid->PuedeEditar(m_grid->Columns.Items(index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    TColumn* column = m_grid->Columns.Items(index.column());
    TField* field = column->Field();
    if (!field || !m_grid->PuedeEditar(column))
        return false;
    // The field writes to the dataset's current record, so a value meant for another row would end
    // up in the wrong one.
    if (index.row() != m_grid->FilaVistaActual())
        return false;
    // A text the field cannot hold (letters in a number...) is refused before the row is put
    // in edit, with the field's message. No exception leaves here: the view that calls this
    // would be left half-way through its commit.
    try {
        // The text of a lookup column belongs to the other table and is checked by
        // FijarReferencia, which has to find it there, so the field is not asked to convert it.
        if (!OrigenLookup(field))
            (void)field->Coerce(value.toString());
        if (!m_grid->m_link->Edit())
            return false;
        if (OrigenLookup(field))
            return m_grid->FijarReferencia(field, value.toString());
        field->SetAsString(value.toString());
        return true;
    } catch (...) {
        // The reason is handed to the grid, which holds it until commitData has finished or shows
        // it at once if no commit is under way.
        m_grid->EdicionRechazada(std::current_exception());
        return false;
    }
}

void TDBGridModel::Reiniciar()
{
    beginResetModel();
    endResetModel();
    // Remembers how many rows the view has been told about. DatosCambiados compares this with the
    // live count to choose between a repaint and a reset.
    m_filas = rowCount();
}

void TDBGridModel::FilasCambiadas()
{
    const int filas = rowCount();
    // With no rows or no columns there is no valid index to announce.
    if (filas > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(filas - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, qMax(0, filas - 1));
}

void TDBGridModel::FilaCambiada(int fila)
{
    // FilaVistaActual gives -1 when there is no current row, and that is ignored here.
    if (fila < 0 || fila >= rowCount())
        return;
    emit dataChanged(index(fila, 0), index(fila, qMax(0, columnCount() - 1)));
    emit headerDataChanged(Qt::Vertical, fila, fila);
}

// ---------------------------------------------------------------- the cell editors

TDelegadoRejilla::TDelegadoRejilla(TDBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* TDelegadoRejilla::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const TColumn* column =
        index.column() < m_grid->Columns.Count() ? m_grid->Columns.Items(index.column()) : nullptr;
    TField* field = column ? column->Field() : nullptr;
    const bool lookup = OrigenLookup(field) != nullptr;
    if (!column || (column->PickList.isEmpty() && !lookup))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* combo = new QComboBox(parent);
    // A lookup offers a closed list, because the text must match a row of its source. A pick list
    // is a help for typing and accepts other text too. A column with both uses the lookup.
    combo->setEditable(!lookup);
    combo->addItems(lookup ? ValoresLookup(field) : column->PickList);
    return combo;
}

void TDelegadoRejilla::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // In a lookup combo, which is not editable, this selects the entry equal to the cell's text;
    // in a pick list it puts the text in the edit box even if it is not among the choices.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentText(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void TDelegadoRejilla::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

// ---------------------------------------------------------------- the grid

TDBGrid::TDBGrid(QWidget* parent)
    : QTableView(parent), TControlEvents(this), m_link(std::make_unique<TGridDataLink>(this)),
      m_model(new TDBGridModel(this)),
      m_options(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines |
                dgTabs | dgConfirmDelete | dgCancelOnExit)
{
    setModel(m_model);
    setItemDelegate(new TDelegadoRejilla(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(16);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TDBGrid::ColumnaMovida);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int nuevo) {
                // Keeps the width the user drags. The guard shuts out AplicarColumnas, whose
                // calculated widths may be larger than the column's own and would otherwise
                // overwrite it.
                if (!m_aplicandoColumnas && logical < Columns.Count())
                    Columns.Items(logical)->Width = nuevo;
            });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (OnTitleClick && logical < Columns.Count())
            OnTitleClick(Columns.Items(logical));
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (OnCellClick && index.column() < Columns.Count())
            OnCellClick(Columns.Items(index.column()));
    });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int accion) { AccionScroll(accion); });
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, [this] {
        QScrollBar* barra = verticalScrollBar();
        ThumbSoltado(barra->sliderPosition(), barra->minimum(), barra->maximum());
    });
    // Brings the headers, the selection and the Tab key into line with the default options,
    // replacing the provisional selection settings above.
    SetOptions(m_options);
}

TDBGrid::~TDBGrid()
{
    // Unbound while the columns and the model still exist, so no later notice from the dataset
    // reaches a grid that is half destroyed.
    m_link->SetDataSource(nullptr);
}

TDataSource* TDBGrid::DataSource() const
{
    return m_link->DataSource();
}

void TDBGrid::SetDataSource(TDataSource* dataSource)
{
    // The link comes first, since the columns find their fields through DataSet(), which asks the
    // link.
    m_link->SetDataSource(dataSource);
    if (!Columns.Personalizadas())
        Columns.RebuildColumns();
    else
        AplicarColumnas();
    DatosCambiados();
}

TDataSet* TDBGrid::DataSet() const
{
    return m_link->DataSet();
}

void TDBGrid::SetOptions(TDBGridOptions options)
{
    m_options = options;
    horizontalHeader()->setVisible(options & dgTitles);
    verticalHeader()->setVisible(options & dgIndicator);
    // The view has a single switch for its lines, so either option turns on both the vertical and
    // the horizontal ones.
    setShowGrid(options & (dgColLines | dgRowLines));
    horizontalHeader()->setSectionResizeMode(
        (options & dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    setSelectionBehavior((options & dgRowSelect) ? QAbstractItemView::SelectRows
                                                 : QAbstractItemView::SelectItems);
    setSelectionMode((options & dgMultiSelect) ? QAbstractItemView::MultiSelection
                                               : QAbstractItemView::SingleSelection);
    // Multiple selection works by whole rows even without dgRowSelect: SelectedRows asks for
    // selectedRows(), which lists only rows selected in full.
    if (options & dgMultiSelect)
        setSelectionBehavior(QAbstractItemView::SelectRows);
    setTabKeyNavigation(options & dgTabs);
}

void TDBGrid::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

int TDBGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TDBGrid::SetDefaultRowHeight(int height)
{
    // The minimum is lowered first so that it does not stand in the way of a small height, and it
    // is never raised: with a minimum of 24, a height of 18 makes it 18 and a height of 30 leaves
    // it at 24.
    verticalHeader()->setMinimumSectionSize(qMin(height, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(height);
}

void TDBGrid::SetRowHeight(int row, int height)
{
    if (row >= 0 && row < m_model->rowCount())
        setRowHeight(row, height);
}

int TDBGrid::RowHeight(int row) const
{
    return rowHeight(row);
}

void TDBGrid::SetPopupMenu(TPopupMenu* menu)
{
    m_popup = menu;
    if (menu)
        menu->AsignarA(this);
}

// A bookmark is taken from the current record, so the cursor visits each selected row and then
// goes back to where it was. The controls are disabled meanwhile so that they do not follow the
// walk, and each DisableControls needs its EnableControls.
QList<QByteArray> TDBGrid::SelectedRows() const
{
    QList<QByteArray> marcas;
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || !selectionModel())
        return marcas;
    const QModelIndexList filas = selectionModel()->selectedRows();
    QList<int> numeros;
    for (const QModelIndex& i : filas)
        numeros << FilaDataSet(i.row());
    // The bookmarks come out in table order, whatever the order in which the rows were selected.
    std::sort(numeros.begin(), numeros.end());
    const TBookmark actual = ds->GetBookmark();
    ds->DisableControls();
    for (int fila : numeros) {
        // The row being inserted maps to -1 and has no record to mark yet.
        if (fila < 0)
            continue;
        // Rows count from 0 here, while RecNo counts from 1.
        ds->SetRecNo(fila + 1);
        marcas << ds->GetBookmark();
    }
    if (ds->BookmarkValid(actual))
        ds->GotoBookmark(actual);
    ds->EnableControls();
    return marcas;
}

void TDBGrid::SelectAll()
{
    if (m_options & dgMultiSelect)
        selectAll();
}

int TDBGrid::SelectedIndex() const
{
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

void TDBGrid::SetSelectedIndex(int column)
{
    const int fila = qMax(0, FilaVistaActual());
    if (column >= 0 && column < Columns.Count())
        setCurrentIndex(m_model->index(fila, column));
}

TField* TDBGrid::SelectedField() const
{
    const int c = SelectedIndex();
    // SelectedIndex answers 0 when there is no current cell, which is out of range in a grid
    // without columns.
    return c < Columns.Count() ? Columns.Items(c)->Field() : nullptr;
}

// Turns a view row into a dataset row. With an insertion at 2, view rows 0 and 1 stay the same, 2
// gives -1 because it has no record, and 3 gives 2.
int TDBGrid::FilaDataSet(int filaVista) const
{
    TDataSet* ds = DataSet();
    const int insercion = ds ? ds->InsertPosition() : -1;
    if (insercion < 0 || filaVista < insercion)
        return filaVista;
    return filaVista == insercion ? -1 : filaVista - 1;
}

int TDBGrid::FilaVistaActual() const
{
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active())
        return -1;
    if (ds->State() == dsInsert)
        return ds->InsertPosition();
    // Needs no shift for an inserted row, since that state has been answered above. -1 stands for
    // no current row.
    return ds->RecNo() - 1;
}

QString TDBGrid::TextoCelda(int filaVista, const TColumn* column, bool Edicion) const
{
    TField* field = column->Field();
    TDataSet* ds = DataSet();
    if (!field || !ds)
        return QString();
    const int fila = FilaDataSet(filaVista);
    // The new row is not among the stored ones; its values are still in the fields.
    if (fila < 0) // the row being inserted
        return field->IsDateTime() ? TextoUsuario(*field, field->Value()) : field->AsString();
    // Has to come before the next test, which would take these fields too and leave them blank on
    // the rows that are not current.
    if (OrigenLookup(field)) // worked out from the row's reference, on every row
        return field->TextOf(ValorLookup(fila, field));
    // These values are read through the field, which holds the current record's value alone, so
    // the other rows stay blank.
    if (field->Calculated() || field->Lookup())
        return filaVista == FilaVistaActual() ? field->AsString() : QString();
    const QVariant valor = ds->RowValue(fila, field->Index());
    if (field->IsDateTime())
        return TextoUsuario(*field, valor); // the empty date blank
    return Edicion ? field->EditTextOf(valor) : field->TextOf(valor);
}

// Reads the row's key values by row number and looks them up in the other table; one key goes as a
// plain value, several as a list. Callers check OrigenLookup first, which guarantees that
// LookupDataSet is there and open.
QVariant TDBGrid::ValorLookup(int fila, const TField* field) const
{
    TDataSet* ds = DataSet();
    QVariantList claves;
    for (TField* clave : ds->GetFieldList(field->KeyFields))
        claves << ds->RowValue(fila, clave->Index());
    return field->LookupDataSet->Lookup(field->LookupKeyFields,
                                        claves.size() == 1 ? claves.first() : QVariant(claves),
                                        field->LookupResultField);
}

bool TDBGrid::FijarReferencia(TField* field, const QString& texto)
{
    TDataSet* ds = DataSet();
    const QList<TField*> claves = ds->GetFieldList(field->KeyFields);
    QVariantList valores;
    // The empty choice leaves `valores` empty, and value(i) below then gives a null variant for
    // each key, which clears the reference.
    if (!texto.isEmpty()) {
        // The search runs backwards, from the shown text to the key: a text whose row has key 7
        // gives {7}. A text that is not found changes no key and answers false.
        const QVariant v = field->LookupDataSet->Lookup(field->LookupResultField, texto,
                                                        field->LookupKeyFields);
        if (v.isNull())
            return false;
        valores = claves.size() == 1 ? QVariantList{v} : v.toList();
    }
    for (int i = 0; i < claves.size(); ++i)
        claves[i]->SetValue(valores.value(i));
    return true;
}

bool TDBGrid::PuedeEditar(const TColumn* column) const
{
    TDataSet* ds = DataSet();
    TField* field = column->Field();
    // The last condition respects a source without AutoEdit: its cells open only once the program
    // has put the dataset in edit. dgRowSelect rules out editing because whole rows are selected
    // instead of cells.
    return (m_options & dgEditing) && !(m_options & dgRowSelect) && !m_readOnly &&
           !column->ReadOnly && field && !field->ReadOnly && !field->Calculated() && ds &&
           ds->CanModify() && (!DataSource() || DataSource()->AutoEdit || m_link->Editing());
}

void TDBGrid::LayoutChanged()
{
    AplicarColumnas();
}

void TDBGrid::AplicarColumnas()
{
    // The flag keeps the resizing below from being taken for the user's and stored in the columns.
    m_aplicandoColumnas = true;
    m_model->Reiniciar();
    for (int i = 0; i < Columns.Count(); ++i) {
        setColumnHidden(i, !Columns.Items(i)->Visible);
        horizontalHeader()->resizeSection(i, AnchoColumna(Columns.Items(i)));
    }
    m_aplicandoColumnas = false;
    // The reset has removed the current cell, so it is set again on the dataset's current row.
    SincronizarFilaActual();
}

int TDBGrid::AnchoColumna(const TColumn* column) const
{
    // Wide enough for the title, and a column of default width for its field's values too;
    // neither beyond a reasonable size (a long text scrolls in its cell).
    constexpr int kMaximo = 320;
    constexpr int kCaracteresContenido = 30;
    const QFontMetrics titulos(horizontalHeader()->font());
    const int margen = 2 * horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin) + 2;
    // Example with a '0' 7 pixels wide: a default column whose field shows 50 characters counts 30
    // and needs 30 * 7 + 8 = 218. A title that needs 400 is cut to 320, so the column gets 320.
    // The limit applies to the title: a Width of 500 stays at 500.
    int ancho = column->Width;
    if (column->Width == TColumn::kAnchoDefecto)
        if (const TField* field = column->Field())
            ancho = qMax(ancho, qMin(field->DisplayWidth(), kCaracteresContenido) *
                                        fontMetrics().horizontalAdvance(QLatin1Char('0')) +
                                    8);
    const int titulo = titulos.horizontalAdvance(column->Title.Caption) + margen;
    return qMax(ancho, qMin(titulo, kMaximo));
}

void TDBGrid::DatosCambiados()
{
    // Read before any reset, which clears the current cell and would make SelectedIndex answer 0.
    const int columna = SelectedIndex();
    if (m_model->rowCount() == m_model->FilasMostradas()) {
        // The same number of rows: shown again where they stand, and the cell editor the user
        // is typing in stays open (a reset of the view would close it and lose the text).
        m_model->FilasCambiadas();
        SincronizarFilaActual(columna);
        return;
    }
    // A multiple selection survives a re-read of the same rows (walking the selection to
    // take bookmarks re-reads them).
    QList<int> seleccion;
    const int filasAntes = m_model->rowCount();
    if ((m_options & dgMultiSelect) && selectionModel())
        for (const QModelIndex& i : selectionModel()->selectedRows())
            seleccion << i.row();
    m_model->Reiniciar();
    for (int i = 0; i < Columns.Count(); ++i)
        setColumnHidden(i, !Columns.Items(i)->Visible);
    if (!seleccion.isEmpty() && m_model->rowCount() == filasAntes)
        for (int fila : seleccion)
            selectionModel()->select(m_model->index(fila, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    SincronizarFilaActual(columna);
}

void TDBGrid::EstadoCambiado()
{
    TDataSet* ds = DataSet();
    const bool insertando = ds && ds->Active() && ds->State() == dsInsert;
    // True just on the step into insertion. Later notices during the same insertion leave the
    // cursor where the user has put it.
    const bool nuevaFila = insertando && !m_insertando;
    m_insertando = insertando;
    // Inserting adds a view row and cancelling removes it; editing a row keeps the rows.
    DatosCambiados();
    // A row added by the program keeps the cursor's column (the keypad's Enter goes on typing
    // in it) unless that column cannot be filled in.
    if (nuevaFila && !ColumnaEscribible(SelectedIndex()))
        IrAPrimeraColumnaEditable();
}

void TDBGrid::IrAPrimeraColumnaEditable()
{
    const int columna = PrimeraColumnaEditable();
    if (columna >= 0)
        SincronizarFilaActual(columna);
}

// Goes to the next visible cell, passing to the row below at the end of a row: with 3 columns,
// column 2 of row 0 leads to column 0 of row 1. After the last visible cell of the last row it
// answers false and the cursor stays. Changing row posts the record, through currentChanged.
bool TDBGrid::IrASiguienteCelda()
{
    const QModelIndex actual = currentIndex();
    const int columnas = model()->columnCount();
    const int filas = model()->rowCount();
    int fila = actual.isValid() ? actual.row() : 0;
    // With no current cell the search starts before the first column, so that column 0 is the
    // first one tried.
    int columna = actual.isValid() ? actual.column() : -1;
    // Two rows' worth of steps is enough to reach any visible column, and it ends the search when
    // all of them are hidden.
    for (int paso = 0; paso < columnas * 2; ++paso) {
        if (++columna >= columnas) {
            columna = 0;
            if (fila + 1 >= filas)
                return false;
            ++fila;
        }
        if (!isColumnHidden(columna)) {
            setCurrentIndex(model()->index(fila, columna));
            return true;
        }
    }
    return false;
}

bool TDBGrid::ColumnaEscribible(int i) const
{
    if (i < 0 || i >= Columns.Count() || isColumnHidden(i))
        return false;
    const TColumn* c = Columns.Items(i);
    return c->Visible && PuedeEditar(c);
}

int TDBGrid::PrimeraColumnaEditable() const
{
    int visible = -1;
    for (int i = 0; i < Columns.Count(); ++i) {
        const TColumn* c = Columns.Items(i);
        if (!c->Visible || isColumnHidden(i))
            continue;
        if (PuedeEditar(c))
            return i;
        // Kept as a second choice: a grid where nothing can be edited still gets its first visible
        // column. -1 means that no column is visible.
        if (visible < 0)
            visible = i;
    }
    return visible;
}

void TDBGrid::SincronizarFilaActual()
{
    SincronizarFilaActual(SelectedIndex());
}

// Moves the view's current cell to the dataset's current row, in the given column. It does nothing
// when there is no such row or when a synchronisation is already under way.
void TDBGrid::SincronizarFilaActual(int columna)
{
    const int fila = FilaVistaActual();
    if (fila < 0 || fila >= m_model->rowCount() || m_sincronizando)
        return;
    // setCurrentIndex calls currentChanged, which would take this for a move by the user and send
    // the dataset to that row; the flag makes it return at once.
    m_sincronizando = true;
    columna = qBound(0, columna, qMax(0, Columns.Count() - 1));
    // The cursor never stands in a hidden column (what is typed there would go unseen).
    if (columna < Columns.Count() && (isColumnHidden(columna) || !Columns.Items(columna)->Visible))
        columna = qMax(0, PrimeraColumnaEditable());
    const QModelIndex destino = m_model->index(fila, columna);
    if (selectionModel() && destino.isValid()) {
        // With multiple selection the cursor moves without touching the selected rows; otherwise
        // the selection follows it.
        const auto flags = (m_options & dgMultiSelect) ? QItemSelectionModel::NoUpdate
                                                       : QItemSelectionModel::ClearAndSelect;
        selectionModel()->setCurrentIndex(destino, flags);
        scrollTo(destino);
    }
    // Covers all the row headers, because the row that carried the mark before is not known here.
    emit m_model->headerDataChanged(Qt::Vertical, 0, qMax(0, m_model->rowCount() - 1));
    m_sincronizando = false;
}

// Takes the user's move to the dataset: the row being left is posted first and then the record is
// changed. If the post fails, the cursor goes back to the row it came from.
void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    TDataSet* ds = DataSet();
    if (m_sincronizando || !ds || !ds->Active() || !current.isValid())
        return;
    // The cell whose text was refused keeps the cursor (its editor is still open).
    if (m_editorRechazado && previous.isValid()) {
        m_sincronizando = true;
        selectionModel()->setCurrentIndex(previous, QItemSelectionModel::ClearAndSelect);
        m_sincronizando = false;
        return;
    }
    // A move within the row changes just the column, so nothing is posted.
    if (current.row() == FilaVistaActual())
        return;
    m_sincronizando = true;
    // The insertion point, the count and the target row are taken before posting, which changes
    // all three. Example: 5 records, insertion at 2, click on view row 4: `fila` is 3. If the row
    // is saved in place the count becomes 6, `fila` is corrected to 4 and RecNo to 5; if the count
    // stays at 5, `fila` stays at 3.
    const int insercion = ds->State() == dsInsert ? ds->InsertPosition() : -1;
    const int filas = ds->RecordCount();
    int fila = FilaDataSet(current.row());
    bool seMueve = true;
    try {
        ds->CheckBrowseMode(); // leaving an edited row posts it, as in every grid
    } catch (...) {
        // The row was not saved: the user stays on it, with what was typed and the reason.
        TAplicacion::MostrarExcepcion(this, std::current_exception());
        // A handler that saved the row its own way (and stopped the dataset's write) leaves
        // the dataset browsing: then the move goes on.
        seMueve = ds->Active() && ds->State() != dsEdit && ds->State() != dsInsert;
    }
    // A new row saved where it was inserted stands where the view showed it.
    if (seMueve && insercion >= 0 && current.row() > insercion && ds->RecordCount() == filas + 1)
        fila = current.row();
    if (seMueve && fila >= 0) {
        try {
            // Posting may leave fewer rows than before, so the target is limited to the last one.
            ds->SetRecNo(qMin(fila + 1, ds->RecordCount()));
        } catch (...) {
            TAplicacion::MostrarExcepcion(this, std::current_exception());
        }
    }
    // Re-reading the rows resets the current cell: the user stays in the column clicked.
    m_sincronizando = false;
    SincronizarFilaActual(seMueve ? current.column() : previous.column());
}

void TDBGrid::commitData(QWidget* editor)
{
    // While the refusal's message shows, the editor losing the focus commits nothing more.
    if (m_mostrandoRechazo)
        return;
    // Each commit starts without the refusal of the one before, so a corrected text lets
    // closeEditor close the editor.
    m_editorRechazado = nullptr;
    m_rechazo = nullptr;
    // While this is set, setData's refusal is kept in m_rechazo instead of being shown in the
    // middle of the view's commit.
    m_confirmando = true;
    QTableView::commitData(editor);
    m_confirmando = false;
    if (!m_rechazo)
        return;
    m_editorRechazado = editor;
    m_mostrandoRechazo = true;
    // m_rechazo is emptied before the message opens. The message takes the focus, and the commits
    // and closings this causes are dropped by the m_mostrandoRechazo tests.
    TAplicacion::MostrarExcepcion(this, std::exchange(m_rechazo, nullptr));
    m_mostrandoRechazo = false;
    MantenerEditorRechazado(editor);
}

void TDBGrid::EdicionRechazada(std::exception_ptr motivo)
{
    // An editor's commit shows it once the view has finished the commit; a value set by code
    // is refused at once.
    if (m_confirmando)
        m_rechazo = motivo;
    else
        TAplicacion::MostrarExcepcion(this, motivo);
}

void TDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_mostrandoRechazo)
        return;
    // Escape drops the text: the refusal ends with it.
    if (hint == QAbstractItemDelegate::RevertModelCache)
        m_editorRechazado = nullptr;
    // The view asks to close the editor after a commit, refused or not. A refused one stays open
    // with its text so that the user can correct it.
    if (editor && editor == m_editorRechazado) {
        MantenerEditorRechazado(editor);
        return;
    }
    m_editorRechazado = nullptr;
    QTableView::closeEditor(editor, hint);
}

void TDBGrid::MantenerEditorRechazado(QWidget* editor)
{
    if (!editor)
        return;
    editor->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the next key replace it. Other editors, such as the combos, just get
    // the focus back.
    if (auto* linea = qobject_cast<QLineEdit*>(editor))
        linea->selectAll();
}

void TDBGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    TDataSet* ds = DataSet();
    // Leaving the grid drops an inserted row in which nothing was entered. Opening a cell editor
    // takes the focus from the grid too, so the row is kept while a cell is being edited.
    if ((m_options & dgCancelOnExit) && ds && ds->State() == dsInsert && !ds->Modified() &&
        !isPersistentEditorOpen(currentIndex()) && state() != QAbstractItemView::EditingState)
        ds->Cancel();
}

void TDBGrid::ColumnaMovida(int, int oldVisual, int newVisual)
{
    if (m_aplicandoColumnas)
        return;
    // The view moved a section: the move goes to the column list, the view's own order is
    // put back so that logical and visual positions stay the same.
    m_aplicandoColumnas = true;
    // Putting the section back emits sectionMoved again, and the flag makes that second call
    // return at once. Dragging 0 to 2 is thus undone in the header and repeated as Columns.Move(0,
    // 2).
    horizontalHeader()->moveSection(newVisual, oldVisual);
    m_aplicandoColumnas = false;
    Columns.Move(oldVisual, newVisual);
    if (OnColumnMoved)
        OnColumnMoved(this, oldVisual, newVisual);
}

// Answers true when the key has been dealt with and must not reach the view. While a cell is being
// edited the keys are left to the editor.
bool TDBGrid::TeclaGrid(QKeyEvent* event)
{
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active() || state() == QAbstractItemView::EditingState)
        return false;
    const bool editable = (m_options & dgEditing) && !m_readOnly && ds->CanModify();
    switch (event->key()) {
    case Qt::Key_Escape:
        // Taken only when there is something to cancel; otherwise Escape goes on to the view.
        if (ds->State() == dsEdit || ds->State() == dsInsert) {
            ds->Cancel();
            return true;
        }
        return false;
    case Qt::Key_Insert:
        if (editable && event->modifiers() == Qt::NoModifier) {
            ds->Insert();
            // An insertion from the keyboard starts in the first editable column, unlike one made
            // by the program, which keeps the cursor's column if it can be written.
            IrAPrimeraColumnaEditable();
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (editable && (event->modifiers() & Qt::ControlModifier)) {
            // Without dgConfirmDelete the record goes at once; with it, an answer other than "SI"
            // keeps the record. The key counts as handled either way.
            if (!(m_options & dgConfirmDelete) ||
                TMensajeria::Instance().Mostrar("C", "¿Eliminar registro?", "NO") == "SI")
                ds->Delete();
            return true;
        }
        return false;
    case Qt::Key_Down:
        // Going down from the last row adds a new one. A row already being inserted does not
        // count, so pressing Down on it is left to the view and does not append another.
        if (editable && ds->State() != dsInsert && FilaVistaActual() == m_model->rowCount() - 1) {
            ds->Append();
            IrAPrimeraColumnaEditable();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TDBGrid::keyPressEvent(QKeyEvent* event)
{
    // OnKeyDown has already run (the control events filter the keys before the widget).
    if (TeclaGrid(event))
        return;
    QTableView::keyPressEvent(event);
}
