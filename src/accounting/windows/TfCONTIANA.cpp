/*
 * Shows a distribution in a grid and lets the user correct, select, propose again or discard its
 * rows. The grid is a working copy: MostrarFilas fills it from m_reparto and LeerFilas reads it
 * back, so edits must be read before the grid is rebuilt. Conforme checks the rows and leaves them
 * with the selection in m_reparto, where the caller finds them; Salir empties both. While
 * m_cargando is set, the cell handlers ignore changes made by the code itself. The viewer of a
 * posted analytic entry at the end works apart from all this.
 */
#include "accounting/windows/TfCONTIANA.h"

#include "accounting/module/TMDContabilidad.h"
#include "accounting/module/TRepartoAnalitica.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// These texts are stored in Tipo and compared letter by letter in ValidarFila, so they must stay
// equal to the ones used there.
const QString kDirecto = QStringLiteral("Directo");
const QString kInverso = QStringLiteral("Inverso");

// The grid, telling whether a cell is being edited.
class TRejillaReparto : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    // The state of the view and the calls that commit and close an editor are protected in Qt,
    // which is why the grid needs a class of its own.
    bool Editando() const { return state() == QAbstractItemView::EditingState; }
    // Saves the cell being edited into the grid.
    void GrabarEdicion()
    {
        if (!Editando())
            return;
        for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible()) {
                // The commit comes before the close: it writes the typed text into the cell, while
                // closing alone would drop it. NoHint keeps the view from opening a neighbouring
                // cell.
                commitData(editor);
                closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
    }
};

bool ModoCentrosCoste(TMDContabilidad* Modulo)
{
    // Without a module the answer is false, the standard mode.
    return Modulo && Modulo->ParametroTexto(QStringLiteral("ContabilidadAnalitica")) == QLatin1String("CC");
}
} // namespace

// Reparto is not copied: it must outlive the window, and the rows confirmed are written straight
// into it.
TfCONTIANA::TfCONTIANA(TRepartoAnalitica& Reparto, QWidget* parent) : TForm(parent), m_reparto(&Reparto)
{
    Construir();
}

TfCONTIANA::TfCONTIANA(QWidget* parent) : TForm(parent)
{
    TMDContabilidad* modulo = MDContabilidad();
    if (!modulo)
        throw std::runtime_error("No hay módulo de contabilidad abierto");
    // Opened without a caller's distribution, the window owns an empty one. m_reparto points at
    // it, so the remaining methods need not tell the two cases apart.
    m_propio = std::make_unique<TRepartoAnalitica>(*modulo, ModoCentrosCoste(modulo));
    m_reparto = m_propio.get();
    Construir();
}

// Defined in this file because deleting through unique_ptr needs the complete type of
// TRepartoAnalitica, which is included above.
TfCONTIANA::~TfCONTIANA() = default;

void TfCONTIANA::Construir()
{
    // Both constructors end here and must have set m_reparto before, since the mode, the label and
    // the rows are taken from it.
    SetName(QStringLiteral("fCONTIANA"));
    const bool cc = m_reparto->CentrosCoste();
    SetCaption(cc ? QStringLiteral("Reparto de Analítica por Centros de Coste")
                  : QStringLiteral("Reparto de Contabilidad Analítica"));
    auto* raiz = new QVBoxLayout(this);
    EtiquetaReparto = new QLabel(m_reparto->EtiquetaReparto, this);
    EtiquetaReparto->setObjectName(QStringLiteral("EtiquetaReparto"));
    EtiquetaReparto->setWordWrap(true);
    raiz->addWidget(EtiquetaReparto);

    DBGrid1 = new TRejillaReparto(0, NumColumnas, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({cc ? QStringLiteral("C.Coste") : QStringLiteral("C.Analítica"),
                                        QStringLiteral("Descripción"), QStringLiteral("Importe"),
                                        QStringLiteral("Tipo"), QStringLiteral("C.Refleja")});
    // Cost centres use neither kind nor mirror account; LeerFilas gives these hidden columns fixed
    // values instead of reading them.
    DBGrid1->setColumnHidden(ColTipo, cc);
    DBGrid1->setColumnHidden(ColRefleja, cc);
    DBGrid1->horizontalHeader()->setSectionResizeMode(ColDescripcion, QHeaderView::Stretch);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(DBGrid1);
    connect(DBGrid1, &QTableWidget::cellChanged, this, &TfCONTIANA::CeldaCambiada);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, &TfCONTIANA::ColumnaAbandonada);

    // The titles of the current row's analytic and mirror accounts.
    PanelTitulos = new QLabel(this);
    PanelTitulos->setObjectName(QStringLiteral("PanelTitulos"));
    PanelTitulos->setVisible(!cc);
    raiz->addWidget(PanelTitulos);

    auto* botones = new QHBoxLayout;
    pbConforme = new TButton(this, QStringLiteral("&Conforme"));
    pbConforme->setToolTip(QStringLiteral("Grabar el asiento del reparto"));
    pbCancelar = new TButton(this, QStringLiteral("&Cancelar"));
    pbCancelar->setToolTip(QStringLiteral("Cancelar e inicializar los datos del reparto"));
    pbSalir = new TButton(this, QStringLiteral("&Salir"));
    pbSalir->setToolTip(QStringLiteral("Salir sin grabar"));
    for (TButton* b : {pbConforme, pbCancelar, pbSalir})
        botones->addWidget(b);
    raiz->addLayout(botones);
    connect(pbConforme, &QPushButton::clicked, this, &TfCONTIANA::pbConformeClick);
    connect(pbCancelar, &QPushButton::clicked, this, &TfCONTIANA::pbCancelarClick);
    connect(pbSalir, &QPushButton::clicked, this, &TfCONTIANA::pbSalirClick);

    PopupMenu1 = new QMenu(this);
    SeleccionMultiple = PopupMenu1->addAction(QStringLiteral("&Selección Múltiple"));
    SeleccionMultiple->setCheckable(true);
    InicializarReparto = PopupMenu1->addAction(QStringLiteral("&Inicializar el Reparto Original"));
    connect(SeleccionMultiple, &QAction::triggered, this, [this] {
        // The menu checks the item itself; the click decides.
        SeleccionMultiple->setChecked(!SeleccionMultiple->isChecked());
        SeleccionMultipleClick();
    });
    connect(InicializarReparto, &QAction::triggered, this, &TfCONTIANA::InicializarRepartoClick);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfCONTIANA::PopupMenu1Popup);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    // Insert adds a row with what is still to distribute.
    auto* nueva = new QAction(DBGrid1);
    nueva->setShortcut(Qt::Key_Insert);
    // With this context Insert also works while the focus is in a child of the grid, such as the
    // combo box of a row.
    nueva->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    DBGrid1->addAction(nueva);
    connect(nueva, &QAction::triggered, this, &TfCONTIANA::NuevaFila);

    resize(640, 360);
    // Has to follow the creation of the menu and the title panel: it ends in AplicarSeleccion,
    // which reads SeleccionMultiple, and in RefrescarTitulos, which writes to PanelTitulos.
    MostrarFilas();
    pbConforme->setFocus();
    DoCreate();
}

// The kind lives in a combo box laid over the cell and not in an item, so it is read from there. A
// cell without an item counts as empty text.
QString TfCONTIANA::Texto(int Fila, int Columna) const
{
    if (Columna == ColTipo)
        if (auto* c = qobject_cast<QComboBox*>(DBGrid1->cellWidget(Fila, Columna)))
            return c->currentText();
    const QTableWidgetItem* item = DBGrid1->item(Fila, Columna);
    return item ? item->text().trimmed() : QString();
}

void TfCONTIANA::MostrarFilas()
{
    // Filling the cells fires cellChanged and emptying the grid can move the current cell; the
    // flag keeps both from starting look-ups or warnings about half-filled rows.
    m_cargando = true;
    DBGrid1->clearContents();
    DBGrid1->setRowCount(0);
    const int decimales = TModuloDatos::DecimalesMonedaBase;
    for (const TFilaReparto& f : std::as_const(m_reparto->Filas)) {
        const int fila = DBGrid1->rowCount();
        DBGrid1->insertRow(fila);
        DBGrid1->setItem(fila, ColCuenta, new QTableWidgetItem(f.CuentaAnalitica));
        auto* descripcion = new QTableWidgetItem(m_reparto->Descripcion(f.CuentaAnalitica));
        // The description follows from the code and is not read back, so it cannot be edited.
        descripcion->setFlags(descripcion->flags() & ~Qt::ItemIsEditable);
        DBGrid1->setItem(fila, ColDescripcion, descripcion);
        // LeerFilas parses this same text again, so the format has to remain one that
        // TImporte::Leer accepts.
        auto* importe = new QTableWidgetItem(f.Importe.Texto(decimales, true));
        importe->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid1->setItem(fila, ColImporte, importe);
        auto* tipo = new QComboBox(DBGrid1);
        tipo->addItems({kDirecto, kInverso});
        tipo->setCurrentText(f.Tipo);
        DBGrid1->setCellWidget(fila, ColTipo, tipo);
        DBGrid1->setItem(fila, ColRefleja, new QTableWidgetItem(f.CuentaRefleja));
    }
    m_cargando = false;
    // Needed after each rebuild, because the new combo boxes start enabled whatever the selection
    // mode is.
    AplicarSeleccion();
    RefrescarTitulos();
}

void TfCONTIANA::NuevaFila()
{
    if (SeleccionMultiple->isChecked())
        return;
    // The order matters: the open cell is saved, the grid is read into Filas, and only then is the
    // row added and the grid rebuilt; otherwise the user's edits would be lost. Nothing is
    // validated, so unfinished rows survive. With 100 to distribute and 70 in the grid, the new
    // row proposes 30.
    static_cast<TRejillaReparto*>(DBGrid1)->GrabarEdicion();
    LeerFilas(m_reparto->Filas, false);
    TFilaReparto f;
    f.Importe = m_reparto->ImportePendiente();
    // Appended directly and not through Agregar, which would refuse a second row whose account is
    // still empty.
    m_reparto->Filas << f;
    MostrarFilas();
    DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1, ColCuenta);
}

void TfCONTIANA::CeldaCambiada(int Fila, int Columna)
{
    // The row test covers cells that have no counterpart in Filas.
    if (m_cargando || Fila < 0 || Fila >= m_reparto->Filas.size())
        return;
    if (Columna == ColCuenta) {
        // Writing the description fires cellChanged again; the flag makes that nested call return
        // at once.
        m_cargando = true;
        if (QTableWidgetItem* d = DBGrid1->item(Fila, ColDescripcion))
            d->setText(m_reparto->Descripcion(Texto(Fila, ColCuenta)));
        m_cargando = false;
    }
    if (Columna == ColCuenta || Columna == ColRefleja)
        RefrescarTitulos();
}

void TfCONTIANA::ColumnaAbandonada(int Fila, int Columna, int FilaAnterior, int ColumnaAnterior)
{
    RefrescarTitulos();
    // Only leaving a code column is checked. Nothing happens without a previous cell, while the
    // grid is loading, or while the warning below is moving the cursor back.
    if (m_cargando || m_volviendo || FilaAnterior < 0 || (Fila == FilaAnterior && Columna == ColumnaAnterior) ||
        (ColumnaAnterior != ColCuenta && ColumnaAnterior != ColRefleja))
        return;
    // Leaving a code that does not exist keeps the user on it.
    const QString codigo = Texto(FilaAnterior, ColumnaAnterior);
    QString fallo;
    if (m_reparto->CentrosCoste())
        fallo = m_reparto->ExisteCentro(codigo) ? QString() : QStringLiteral("No existe el Centro de Coste");
    else if (ColumnaAnterior == ColCuenta)
        fallo = m_reparto->ExisteCuenta(codigo) ? QString() : QStringLiteral("No existe la Cuenta Analítica");
    else if (!codigo.isEmpty() && !m_reparto->ExisteCuenta(codigo))
        fallo = QStringLiteral("No existe la Cuenta Refleja");
    if (fallo.isEmpty())
        return;
    MensajeAviso(fallo);
    // Going back is itself a change of cell; without this flag the cell the user had just reached
    // would be checked as if he were leaving it, and could raise a second warning.
    m_volviendo = true;
    DBGrid1->setCurrentCell(FilaAnterior, ColumnaAnterior);
    m_volviendo = false;
}

void TfCONTIANA::RefrescarTitulos()
{
    if (m_reparto->CentrosCoste())
        return;
    const int fila = DBGrid1->currentRow();
    // With no current row, as in an empty grid, the titles of the row shown before are removed.
    if (fila < 0) {
        PanelTitulos->clear();
        return;
    }
    PanelTitulos->setText(m_reparto->Descripcion(Texto(fila, ColCuenta)) + QStringLiteral(" / ") +
                          m_reparto->Descripcion(Texto(fila, ColRefleja)));
}

// Rows are gathered in a separate list and assigned at the end, so a failed check leaves Filas as
// it was. Without Validar no check stops the reading, which NuevaFila needs for incomplete rows.
bool TfCONTIANA::LeerFilas(QList<TFilaReparto>& Filas, bool Validar)
{
    QList<TFilaReparto> leidas;
    for (int i = 0; i < DBGrid1->rowCount(); ++i) {
        // Starts from the stored row of the same position; value(i) gives a default row where the
        // grid has more rows than Filas.
        TFilaReparto f = Filas.value(i);
        f.CuentaAnalitica = Texto(i, ColCuenta);
        f.CuentaRefleja = m_reparto->CentrosCoste() ? QString() : Texto(i, ColRefleja);
        f.Tipo = m_reparto->CentrosCoste() ? kDirecto : Texto(i, ColTipo);
        if (!TImporte::Leer(Texto(i, ColImporte), f.Importe) && Validar) {
            MensajeAviso(QStringLiteral("¡El importe de la línea ") + QString::number(i + 1) +
                         QStringLiteral(" no es correcto!"));
            DBGrid1->setCurrentCell(i, ColImporte);
            return false;
        }
        const QString fallo = Validar ? m_reparto->ValidarFila(f) : QString();
        if (!fallo.isEmpty()) {
            MensajeAviso(fallo);
            DBGrid1->setCurrentCell(i, ColCuenta);
            return false;
        }
        leidas << f;
    }
    Filas = leidas;
    return true;
}

void TfCONTIANA::pbConformeClick()
{
    static_cast<TRejillaReparto*>(DBGrid1)->GrabarEdicion();
    QList<TFilaReparto> filas = m_reparto->Filas;
    if (!LeerFilas(filas, true))
        return;
    // SumaCuadra works on the rows inside m_reparto, so the new ones are put in place first and
    // the old ones restored if the sum fails. Only cost centres need an exact sum: 60 and 30 of
    // 100 are refused there, but accepted in the standard mode.
    const QList<TFilaReparto> anteriores = std::exchange(m_reparto->Filas, filas);
    if (m_reparto->CentrosCoste() && !m_reparto->SumaCuadra()) {
        m_reparto->Filas = anteriores;
        MensajeAviso(QStringLiteral("¡La suma de importes no coincide con el importe a repartir!"));
        return;
    }
    // An empty selection means all rows, both outside multiple selection and when no row is marked
    // in it. Grid row numbers serve as indexes because LeerFilas has just stored the rows in grid
    // order.
    m_reparto->Seleccion.clear();
    if (SeleccionMultiple->isChecked())
        for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
            m_reparto->Seleccion << i.row();
    ModalResult = mrOk;
    Close();
}

// Does not close the window: it replaces the user's changes with a new proposal of the current
// type.
void TfCONTIANA::pbCancelarClick()
{
    m_reparto->Inicializar();
    MostrarFilas();
}

void TfCONTIANA::pbSalirClick()
{
    // Emptied rows are how the caller learns that nothing is to be distributed: FilasUsadas then
    // returns an empty list.
    m_reparto->Filas.clear();
    m_reparto->Seleccion.clear();
    ModalResult = mrCancel;
    Close();
}

// Brings the grid in line with the menu item. In multiple selection whole rows are marked and
// cells do not open for editing.
void TfCONTIANA::AplicarSeleccion()
{
    DBGrid1->clearSelection();
    const bool multiple = SeleccionMultiple->isChecked();
    DBGrid1->setSelectionBehavior(multiple ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    // Moving along the grid does not open a cell: typing or a double click does.
    DBGrid1->setEditTriggers(multiple ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::EditTriggers(QAbstractItemView::DoubleClicked |
                                                                        QAbstractItemView::EditKeyPressed |
                                                                        QAbstractItemView::AnyKeyPressed));
    // Edit triggers have no effect on widgets placed over cells, so the combo boxes are disabled
    // one by one.
    for (int i = 0; i < DBGrid1->rowCount(); ++i)
        if (QWidget* w = DBGrid1->cellWidget(i, ColTipo))
            w->setEnabled(!multiple);
}

void TfCONTIANA::SeleccionMultipleClick()
{
    // Refused during an edit because the switch would change the edit rules and the selection
    // under an open cell.
    if (static_cast<TRejillaReparto*>(DBGrid1)->Editando()) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición previamente!"));
        return;
    }
    SeleccionMultiple->setChecked(!SeleccionMultiple->isChecked());
    AplicarSeleccion();
}

void TfCONTIANA::PopupMenu1Popup()
{
    // The text announces what the next click will do: from "Manual" it changes to the proposal by
    // document, from any other type to the account's rules. Cost centres have no such change.
    const bool manual = m_reparto->TipoRepartoAnalitica == QLatin1String("Manual");
    InicializarReparto->setText(!m_reparto->CentrosCoste() && manual
                                    ? QStringLiteral("&Inicializar el Reparto por Documento")
                                    : QStringLiteral("&Inicializar el Reparto Original"));
}

void TfCONTIANA::InicializarRepartoClick()
{
    // The type must change before Inicializar, which reads it to choose the source. Repeated
    // clicks alternate "Manual" and "Documento"; the new type stays in m_reparto, so a later
    // Cancelar proposes by it too.
    if (!m_reparto->CentrosCoste())
        m_reparto->TipoRepartoAnalitica = m_reparto->TipoRepartoAnalitica == QLatin1String("Manual")
                                              ? QStringLiteral("Documento")
                                              : QStringLiteral("Manual");
    m_reparto->Inicializar();
    MostrarFilas();
}

void TfCONTIANA::DBGrid1DblClick()
{
    const int fila = DBGrid1->currentRow(), columna = DBGrid1->currentColumn();
    // The search opens on the code columns: the account in both modes, the mirror account just in
    // the standard one.
    if (fila < 0 || (columna != ColCuenta && (m_reparto->CentrosCoste() || columna != ColRefleja)))
        return;
    const auto& buscar = InteraccionDatos().BuscarRegistro;
    if (!buscar)
        return;
    const QVariant elegido = buscar(m_reparto->CentrosCoste() ? QStringLiteral("CCOSTE") : QStringLiteral("CUENTA"), {});
    if (elegido.isNull())
        return;
    // The search may answer with a list of key values or a single value; of a list, the first is
    // the code.
    const QVariant valor = elegido.typeId() == QMetaType::QVariantList ? elegido.toList().value(0) : elegido;
    // Setting the item fires cellChanged, and through it CeldaCambiada refreshes the description
    // and the titles.
    DBGrid1->setItem(fila, columna, new QTableWidgetItem(TextoValorRecortado(valor)));
}

// Held as an assignable function so that the way of showing the viewer can be replaced; by default
// it opens modally.
std::function<void(TfGENEVDET*)> TfCONTIANA::MostrarVisor = [](TfGENEVDET* Visor) { Visor->ShowModal(); };

bool TfCONTIANA::VerAsientodeAnalitica(TMDContabilidad& Modulo, int Ejercicio, int NumeroAsiento)
{
    // The inner join leaves out any line whose account is not in CUENTA. The names :Ejercicio and
    // :Numero must match those of the parameter list passed below.
    const QString sql = QStringLiteral("SELECT T1.NumeroApunte, T1.Descripcion, T1.CodigoCuenta, T2.Titulo, T1.ImporteDebe, "
                                       "T1.ImporteHaber FROM ") +
                        Modulo.Tabla(QStringLiteral("APUNTE")) + QStringLiteral(" T1 JOIN ") +
                        Modulo.Tabla(QStringLiteral("CUENTA")) +
                        QStringLiteral(" T2 ON T1.CodigoCuenta = T2.Codigo WHERE T1.Ejercicio = :Ejercicio AND "
                                       "T1.NumeroAsiento = :Numero ORDER BY T1.NumeroApunte");
    // The second part of each column entry is a field of the SELECT above, so renaming a column
    // there means renaming it here.
    const bool ok = TfGENEVDET::VerConsulta(
        &Modulo.Conexion(),
        QStringLiteral("Detalle del asiento de Analítica : ") + QString::number(Ejercicio) + QLatin1Char('/') +
            QString::number(NumeroAsiento),
        QStringLiteral("Apunte,NumeroApunte,43\r\nDescripción,Descripcion,110\r\nCuenta,CodigoCuenta,67\r\n"
                       "Título,Titulo,180\r\nDebe,ImporteDebe,68\r\nHaber,ImporteHaber,68"),
        {}, sql, {{QStringLiteral("Ejercicio"), Ejercicio}, {QStringLiteral("Numero"), NumeroAsiento}}, MostrarVisor);
    if (!ok)
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!"));
    return ok;
}
