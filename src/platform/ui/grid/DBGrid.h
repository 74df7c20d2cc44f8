#pragma once
// The data grid of the component library: a table view over the rows a dataset holds, with
// columns bound to fields by name. The dataset keeps one current row; the grid shows the
// loaded rows around it and moves the dataset's cursor when the user moves to another row.

#include "platform/ui/Controles.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <exception>
#include <memory>
#include <vector>

class TDataSource;
class TDataSet;
class TField;
class TDBGrid;
class TGridDataLink;

enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

enum TDBGridOption {
    dgEditing = 0x1,
    dgAlwaysShowEditor = 0x2,
    dgTitles = 0x4,
    dgIndicator = 0x8,
    dgColumnResize = 0x10,
    dgColLines = 0x20,
    dgRowLines = 0x40,
    dgTabs = 0x80,
    dgRowSelect = 0x100,
    dgAlwaysShowSelection = 0x200,
    dgConfirmDelete = 0x400,
    dgCancelOnExit = 0x800,
    dgMultiSelect = 0x1000
};
using TDBGridOptions = int;

struct TColumnTitle {
    QString Caption;
    Qt::Alignment Alignment = Qt::AlignLeft;
};

// One column: the field it shows (by name), its title, width in pixels and visibility.
class TColumn {
public:
    explicit TColumn(TDBGrid* grid) : m_grid(grid) {}
    QString FieldName;
    TColumnTitle Title;
    // Width in pixels; a column left at the default is shown as wide as its field's values
    // need (within reason). No column is shown narrower than its title.
    static constexpr int kAnchoDefecto = 64;
    int Width = kAnchoDefecto;
    bool Visible = true;
    bool ReadOnly = false;
    QStringList PickList;
    TColumnButtonStyle ButtonStyle = cbsAuto;
    Qt::Alignment Alignment = Qt::AlignLeft;

    // The bound field of the grid's dataset (nullptr when it has none of that name).
    TField* Field() const;
    int Index() const;
    TDBGrid* Grid() const { return m_grid; }

private:
    TDBGrid* m_grid;
};

// The grid's columns. With no column added by code the grid shows one column per visible
// field (the default columns), rebuilt whenever the dataset's fields change.
class TDBGridColumns {
public:
    explicit TDBGridColumns(TDBGrid* grid) : m_grid(grid) {}
    int Count() const { return int(m_columns.size()); }
    TColumn* Items(int index) const { return m_columns.at(size_t(index)).get(); }
    TColumn* operator[](int index) const { return Items(index); }
    // Adds a column defined by code (the grid stops showing default columns).
    TColumn* Add();
    void Delete(int index);
    void Clear();
    void Move(int from, int to);
    // Replaces the columns with one per visible field of the dataset.
    void RebuildColumns();
    bool Personalizadas() const { return m_personalizadas; }
    // Whether the default columns are still one per visible field of the dataset.
    bool SiguenLosCampos() const;
    int IndexOf(const TColumn* column) const;

private:
    friend class TDBGrid;
    TDBGrid* m_grid;
    std::vector<std::unique_ptr<TColumn>> m_columns;
    bool m_personalizadas = false;
};

// The rows of the dataset as the view reads them.
class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridModel(TDBGrid* grid);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void Reiniciar();
    void FilaCambiada(int fila);
    // Every row shown again, the rows and editors staying as they are.
    void FilasCambiadas();
    // The rows the view was last given (a different count needs a reset).
    int FilasMostradas() const { return m_filas; }

private:
    TDBGrid* m_grid;
    int m_filas = 0;
};

// The cell editors of the grid: a column with a pick list edits in a combo that takes its
// items or any text; a lookup column in a list of its source's values, which sets the row's
// reference. A window that paints cells its own way derives from it, so that its grid keeps
// these editors.
class TDelegadoRejilla : public QStyledItemDelegate {
public:
    explicit TDelegadoRejilla(TDBGrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    TDBGrid* Rejilla() const { return m_grid; }

private:
    TDBGrid* m_grid;
};

class TDBGrid : public QTableView, public TControlEvents {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    TDataSource* DataSource() const;
    virtual void SetDataSource(TDataSource* dataSource);
    TDataSet* DataSet() const;

    TDBGridColumns Columns{this};
    TDBGridOptions Options() const { return m_options; }
    virtual void SetOptions(TDBGridOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    void SetRowHeight(int row, int height);
    int RowHeight(int row) const;

    TPopupMenu* PopupMenu() const { return m_popup; }
    void SetPopupMenu(TPopupMenu* menu);

    // The selected rows of a multiple-selection grid, as bookmarks of the dataset.
    QList<QByteArray> SelectedRows() const;
    void SelectAll();

    // The column at the grid's current cell, and the selected field.
    int SelectedIndex() const;
    void SetSelectedIndex(int column);
    TField* SelectedField() const;

    // Applies the column list to the view (after code changed Columns).
    void LayoutChanged();

    std::function<void(QObject* Sender, int FromIndex, int ToIndex)> OnColumnMoved;
    TNotifyEvent OnEditButtonClick;
    std::function<void(TColumn* Column)> OnTitleClick;
    std::function<void(TColumn* Column)> OnCellClick;

    // The dataset row a view row shows (-1 for the row being inserted).
    int FilaDataSet(int filaVista) const;
    int FilaVistaActual() const;
    // The text of a cell: as shown, or (Edicion) as an editor starts from it.
    QString TextoCelda(int filaVista, const TColumn* column, bool Edicion = false) const;
    // The first visible column the user may edit (else the first visible one; -1: none).
    int PrimeraColumnaEditable() const;
    bool ColumnaEscribible(int columna) const;
    // A row the user adds with the grid's keys starts at its first cell to fill in.
    void IrAPrimeraColumnaEditable();
    // Enter as Tab: the next visible cell of the row, else the first of the next row; false
    // at the last cell (the current one stays).
    bool IrASiguienteCelda();
    // Whether a cell editor is open (the user is typing into a cell).
    bool EditandoCelda() const { return state() == QAbstractItemView::EditingState; }

    // A lookup column chosen by its shown value: the row's reference takes the key of the
    // source row with that value (empty text: no reference). False when no row has it.
    bool FijarReferencia(TField* field, const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A text the cell's field cannot hold is refused with the field's message; the editor stays
    // open with the text.
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    // Keys the grid handles itself before the standard handling: true when consumed.
    virtual bool TeclaGrid(QKeyEvent* event);
    // The vertical scroll bar's actions (QAbstractSlider::SliderAction) and the release of its
    // thumb; a subclass that pages its dataset itself takes them over.
    virtual void AccionScroll(int accion) {}
    virtual void ThumbSoltado(int posicion, int minimo, int maximo) {}
    virtual void DatosCambiados();
    void SincronizarFilaActual();
    void SincronizarFilaActual(int columna);

private:
    friend class TGridDataLink;
    friend class TDBGridColumns;
    friend class TDBGridModel;
    void ColumnaMovida(int logical, int oldVisual, int newVisual);
    void AplicarColumnas();
    int AnchoColumna(const TColumn* column) const;
    void MantenerEditorRechazado(QWidget* editor);
    // The model refused a value: shown now, or once the editor's commit has finished.
    void EdicionRechazada(std::exception_ptr motivo);
    void EstadoCambiado();
    bool PuedeEditar(const TColumn* column) const;
    QVariant ValorLookup(int fila, const TField* field) const;

    std::unique_ptr<TGridDataLink> m_link;
    TDBGridModel* m_model;
    TDBGridOptions m_options;
    bool m_readOnly = false;
    bool m_sincronizando = false;
    bool m_aplicandoColumnas = false;
    bool m_insertando = false;
    // The editor whose text its field refused, and the message being shown for it.
    QPointer<QWidget> m_editorRechazado;
    bool m_mostrandoRechazo = false;
    bool m_confirmando = false;
    std::exception_ptr m_rechazo;
    QPointer<TPopupMenu> m_popup;
};
