/*
 * Runs a pick window with two grids whose data belong to the derived class. A redraw asks
 * FilasDocumentos and FilasLineas for the rows and keeps their keys in m_documentos and m_lineas,
 * which later turn a grid row back into a document or a line index. Double clicks and typed values
 * go to the derived class through virtual functions, and the grids are then redrawn from its
 * answers. A refused value sets m_edicionPendiente, which holds back closing. The grids do not
 * exist until Completar has run.
 */
#include "core/dialogs/SeleccionLineasDocumento.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// The mark of a chosen document or line.
const QString kMarca = QStringLiteral("\u2714");

// Writes a cell, reusing the item already there: a redraw run from inside the grid's own
// change notification must not delete the item being changed.
void PonerCelda(QTableWidget* Rejilla, int Fila, int Columna, const QString& Texto, bool Editable = false)
{
    QTableWidgetItem* item = Rejilla->item(Fila, Columna);
    if (!item) {
        item = new QTableWidgetItem;
        Rejilla->setItem(Fila, Columna, item);
    }
    item->setText(Texto);
    // A new item is editable by default, so the flag has to be cleared for read-only cells; the
    // other flags stay as they were.
    item->setFlags(Editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
}

// Fills a grid with its rows; answers the key of each row.
QList<int> PonerFilas(QTableWidget* Rejilla, const QList<TfSeleccionLineasDocumento::TFilaSeleccion>& Filas,
                      const QList<int>& Editables = {})
{
    QList<int> claves;
    Rejilla->setRowCount(int(Filas.size()));
    for (int f = 0; f < Filas.size(); ++f) {
        PonerCelda(Rejilla, f, TfSeleccionLineasDocumento::colMarca, Filas[f].Marcada ? kMarca : QString());
        // Column 0 holds the mark, so Textos[0] goes to column 1. A column number of -1 in
        // Editables matches nothing. Cells beyond the end of Textos are not touched and keep their
        // earlier text, so a row should bring one text per title.
        for (int c = 0; c < Filas[f].Textos.size(); ++c)
            PonerCelda(Rejilla, f, c + 1, Filas[f].Textos[c], Editables.contains(c + 1));
        claves << Filas[f].Clave;
    }
    return claves;
}

QTableWidget* Rejilla(QWidget* Padre, const char* Nombre, const QString& TituloMarca,
                      const QStringList& Titulos, const QString& Ayuda)
{
    // One column more than the titles, for the mark: three titles make four columns.
    auto* rejilla = new QTableWidget(0, int(Titulos.size()) + 1, Padre);
    rejilla->setObjectName(QLatin1String(Nombre));
    rejilla->setHorizontalHeaderLabels(QStringList{TituloMarca} + Titulos);
    rejilla->setToolTip(Ayuda);
    rejilla->verticalHeader()->hide();
    return rejilla;
}
} // namespace

TfSeleccionLineasDocumento::TfSeleccionLineasDocumento(QWidget* Owner, const QString& Nombre, const QString& Titulo)
    : TForm(Owner), m_disposicion(new QVBoxLayout(this))
{
    SetName(Nombre);
    SetCaption(Titulo);
    SituarAlMostrar = true;
}

TfSeleccionLineasDocumento::~TfSeleccionLineasDocumento()
{
    // The controls outlive this part of the window: leaving a box or a grid while they are
    // destroyed must not reach the pick's data, already gone.
    for (QObject* control : findChildren<QWidget*>())
        QObject::disconnect(control, nullptr, this, nullptr);
}

void TfSeleccionLineasDocumento::Completar(const QString& TituloMarca, const TRejillaSeleccion& Documentos,
                                           const TRejillaSeleccion& Lineas, int ColumnaCantidad, int ColumnaEstado,
                                           bool Division)
{
    // Both numbers count the mark as column 0, so the first title is column 1. No rows are drawn
    // here; the derived class calls MostrarDocumentos when its data are ready.
    m_colCantidad = ColumnaCantidad;
    m_colEstado = ColumnaEstado;
    CrearRejillas(TituloMarca, Documentos, Lineas, Division);
    CrearBotones();
    OnCloseQuery = [this](QObject*, bool& PuedeCerrarse) { PuedeCerrarse = PuedeCerrar(); };
    DoCreate();
}

void TfSeleccionLineasDocumento::CrearRejillas(const QString& TituloMarca, const TRejillaSeleccion& Documentos,
                                              const TRejillaSeleccion& Lineas, bool Division)
{
    // A splitter takes in its child widgets in the order they are created, so DBGrid1 must be
    // created before DBGrid2 to be the upper one.
    QSplitter* division = Division ? new QSplitter(Qt::Vertical, this) : nullptr;
    QWidget* padre = division ? static_cast<QWidget*>(division) : this;
    DBGrid1 = Rejilla(padre, "DBGrid1", TituloMarca, Documentos.Titulos, Documentos.Ayuda);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { DBGrid1DblClick(); });
    // Moving between columns of the same document does not reload the lines, which would overwrite
    // a refused value still shown in the lower grid.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        if (fila != anterior)
            MostrarLineas();
    });
    DBGrid2 = Rejilla(padre, "DBGrid2", TituloMarca, Lineas.Titulos, Lineas.Ayuda);
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, [this](int, int columna) {
        // A double click in a column that takes a value edits it.
        if (columna != m_colCantidad && columna != m_colEstado)
            DBGrid2DblClick();
    });
    // This signal is also raised when the program itself writes a cell, hence the guards in
    // MostrarLineas and CeldaCambiada.
    connect(DBGrid2, &QTableWidget::cellChanged, this, &TfSeleccionLineasDocumento::CeldaCambiada);
    if (division) {
        m_disposicion->addWidget(division, 1);
    } else {
        m_disposicion->addWidget(DBGrid1, 1);
        m_disposicion->addWidget(DBGrid2, 1);
    }
}

void TfSeleccionLineasDocumento::CrearBotones()
{
    auto* botones = new QHBoxLayout;
    m_disposicion->addLayout(botones);
    botones->addStretch();
    pbConforme = new TButton(this, QStringLiteral("&Conforme"));
    pbConforme->setObjectName(QStringLiteral("pbConforme"));
    pbConforme->setToolTip(QStringLiteral("Incorpora los pedidos señalados al albarán"));
    pbCancelar = new TButton(this, QStringLiteral("&Cancelar"));
    pbCancelar->setObjectName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Cancela el proceso"));
    // The lambda drops the button's checked state, which does not fit the QObject* that the
    // handler takes.
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(); });
    botones->addWidget(pbConforme);
    botones->addWidget(pbCancelar);
}

int TfSeleccionLineasDocumento::DocumentoActual() const
{
    const int fila = DBGrid1->currentRow();
    // 0 stands for no document, so a derived class must not use it as the Clave of a real one.
    return fila >= 0 && fila < m_documentos.size() ? m_documentos[fila] : 0;
}

void TfSeleccionLineasDocumento::MostrarDocumentos()
{
    {
        // Filling the grid or moving its current row would otherwise call MostrarLineas before
        // m_documentos is up to date. The call after this block reloads the lines once, even when
        // the current row has not moved.
        const QSignalBlocker bloqueo(DBGrid1);
        m_documentos = PonerFilas(DBGrid1, FilasDocumentos());
        const int documentos = int(m_documentos.size());
        // The current row is kept by position, not by document: if the list changes order, another
        // document may become current. An empty list sets row -1.
        if (DBGrid1->currentRow() < 0 || DBGrid1->currentRow() >= documentos)
            DBGrid1->setCurrentCell(documentos == 0 ? -1 : 0, 1);
    }
    MostrarLineas();
}

void TfSeleccionLineasDocumento::MostrarLineas()
{
    m_rellenando = true;
    const QSignalBlocker bloqueo(DBGrid2);
    // Without a current document FilasLineas receives 0 and has to cope with it. The keys replace
    // m_lineas as a whole, so an index read before a redraw may no longer fit its row.
    m_lineas = PonerFilas(DBGrid2, FilasLineas(DocumentoActual()), {m_colCantidad, m_colEstado});
    m_rellenando = false;
}

void TfSeleccionLineasDocumento::DBGrid1DblClick(QObject*)
{
    const int documento = DocumentoActual();
    if (documento == 0)
        return;
    MarcarDocumento(documento);
    MostrarDocumentos();
}

void TfSeleccionLineasDocumento::DBGrid2DblClick(QObject*)
{
    // Without a current row this gives -1 and nothing is marked.
    const int indice = IndiceLinea(DBGrid2->currentRow());
    if (indice < 0)
        return;
    MarcarLinea(indice);
    // A line's mark may mark its document too.
    MostrarDocumentos();
}

bool TfSeleccionLineasDocumento::CambiarEstado(int, const QString&)
{
    // Enough for a window without a state column, where it is not called. One that has the column
    // must override it, or every state typed is refused.
    return false;
}

bool TfSeleccionLineasDocumento::LeerCantidad(const QString& Texto, double& Cantidad) const
{
    return FieldText::TryStrToFloat(Texto, Cantidad);
}

bool TfSeleccionLineasDocumento::EditarCelda(int Fila, int Columna, const QString& Texto)
{
    const int indice = IndiceLinea(Fila);
    if (indice < 0)
        return false;
    const QString texto = Texto.trimmed();
    bool aceptado = true;
    // Only the state shows a warning here; a quantity that LeerCantidad refuses just leaves the
    // line pending, and CambiarCantidad is not called. In any other column the value goes nowhere
    // and the redraw puts the old text back.
    if (Columna == m_colEstado && !CambiarEstado(indice, texto)) {
        MensajeAviso(QStringLiteral("¡ El valor \"%1\" de la columna \"Estado\" no es correcto !").arg(texto));
        aceptado = false;
    } else if (Columna == m_colCantidad) {
        double cantidad = 0;
        aceptado = LeerCantidad(texto, cantidad);
        if (aceptado)
            CambiarCantidad(indice, cantidad);
    }
    // A refused value keeps the line in edit, with the cursor in the column.
    m_edicionPendiente = !aceptado;
    // Redrawing after a refusal would replace the typed text with the stored one, leaving the user
    // nothing to correct. When the next value is accepted, the pending state has been cleared and
    // the line shows what the derived class made of it.
    if (aceptado)
        MostrarLineas();
    DBGrid2->setCurrentCell(Fila, Columna);
    return aceptado;
}

void TfSeleccionLineasDocumento::CeldaCambiada(int Fila, int Columna)
{
    // Without this check, filling the grid would pass its own texts to EditarCelda as if typed,
    // and EditarCelda redraws the lines again.
    if (m_rellenando || !DBGrid2->item(Fila, Columna))
        return;
    EditarCelda(Fila, Columna, DBGrid2->item(Fila, Columna)->text());
}

bool TfSeleccionLineasDocumento::PuedeCerrar()
{
    // Asks the virtual function and not the field, so a derived class can decide for itself what
    // counts as a line in edit. Both the buttons and the close guard come through here.
    if (!EdicionPendiente())
        return true;
    MensajeAviso(QStringLiteral("¡Debe finalizar la edición de la linea!"));
    DBGrid2->setFocus();
    return false;
}

void TfSeleccionLineasDocumento::TerminarSinModal(bool)
{
    // The default does not tell accepting from cancelling; a window used without modal display
    // overrides this to act on the choice.
    Close();
}

void TfSeleccionLineasDocumento::pbConformeClick(QObject*)
{
    // Checked before ModalResult is set, so a pending line leaves the window open with no result.
    if (!PuedeCerrar())
        return;
    ModalResult = mrOk;
    if (!Modal())
        TerminarSinModal(true);
}

void TfSeleccionLineasDocumento::pbCancelarClick(QObject*)
{
    if (CancelarDescartaEdicion)
        m_edicionPendiente = false;
    else if (!PuedeCerrar())
        return;
    ModalResult = mrCancel;
    if (!Modal())
        TerminarSinModal(false);
}
