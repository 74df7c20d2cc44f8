/*
 * Edits the components that replace an article's standard structure on one order line. The rows
 * live in m_estructura; the grid is only a picture of them, and RefrescarRejilla rebuilds it after
 * each accepted or refused change. An edited cell goes through CeldaCambiada and ValidarCelda into
 * the row, while choosing a route or pressing "Restablecer" builds the rows again from the
 * routing. "Grabar" and "Eliminar" act on the line's stored rows and close the window with mrOk;
 * cancelling closes it with mrCancel.
 */
#include "sales/orders/windows/TfPEDICOMP.h"

#include "core/data/components/SesionDatos.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/orders/EstructuraVariablePedido.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// The order must match the column constants and the list of texts in RefrescarRejilla, since all
// three are joined only by position.
const QStringList& TitulosEstructura()
{
    static const QStringList t{QStringLiteral("Artículo"),   QStringLiteral("Componente"),
                               QStringLiteral("C.Ruta"),     QStringLiteral("Nuevo Componente"),
                               QStringLiteral("Nueva Ruta"), QStringLiteral("Cantidad"),
                               QStringLiteral("Tipo"),       QStringLiteral("Operación"),
                               QStringLiteral("Stock"),      QStringLiteral("Res.Fabric"),
                               QStringLiteral("Pte.Recibir"), QStringLiteral("Dto.Manual")};
    return t;
}

// What "Dto.Manual" takes, in the order its list offers it.
const QStringList& ValoresDtoManualEstructura()
{
    // The cell's list and ValidarCelda both use these values, so what is offered and what is
    // accepted cannot differ.
    static const QStringList v{QStringLiteral("NO"), QStringLiteral("SI")};
    return v;
}

// Figures as the grid shows them ("#,###.##").
QString CifraEstructura(double v) { return FieldText::FormatFloat(QStringLiteral("#,###.##"), v); }

// Text colour of the grid when the line has no stored rows yet.
const QColor kColorPrimeraVez(Qt::darkGreen);

// A cell chosen from its allowed values, in a list that takes no other text; the value chosen
// goes to the cell at once.
class TDelegadoListaEstructura : public QStyledItemDelegate
{
public:
    TDelegadoListaEstructura(const QStringList& Valores, QObject* Padre)
        : QStyledItemDelegate(Padre)
        , m_valores(Valores)
    {
    }
    QWidget* createEditor(QWidget* Padre, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* lista = new QComboBox(Padre);
        lista->setEditable(false);
        lista->addItems(m_valores);
        // createEditor is const but the signals are not, so the delegate needs a non-const pointer
        // to emit them.
        auto* delegado = const_cast<TDelegadoListaEstructura*>(this);
        connect(lista, &QComboBox::activated, delegado, [delegado, lista] {
            // The value is committed before the editor is closed. Without these two signals the
            // choice would reach the cell only when the editor lost the focus or was closed in
            // another way.
            emit delegado->commitData(lista);
            emit delegado->closeEditor(lista);
        });
        return lista;
    }
    // A cell value that is not in the list gives index -1, so the list opens with nothing
    // selected.
    void setEditorData(QWidget* Editor, const QModelIndex& Indice) const override
    {
        auto* lista = static_cast<QComboBox*>(Editor);
        lista->setCurrentIndex(lista->findText(Indice.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget* Editor, QAbstractItemModel* Modelo, const QModelIndex& Indice) const override
    {
        const auto* lista = static_cast<QComboBox*>(Editor);
        // With nothing selected the cell keeps its old value instead of being overwritten with an
        // empty text.
        if (lista->currentIndex() >= 0)
            Modelo->setData(Indice, lista->currentText(), Qt::EditRole);
    }

private:
    QStringList m_valores;
};
} // namespace

// The order of the steps matters: the structure must exist before its routes are loaded, the
// routes must be in the list before MostrarRuta looks for the current one, and the palette must be
// set before RefrescarRejilla takes its normal text colour from it.
TfPEDICOMP::TfPEDICOMP(QWidget* Owner, const TOpcionesEstructuraVariable& Opciones, TMDAlmacen* Almacen,
                       TXOQDatabase* Database)
    : TForm(Owner)
    , m_opciones(Opciones)
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    SetName(QStringLiteral("fPEDICOMP"));
    SetCaption(Titulo());
    // Opened modally from the order window, it stays above the other windows.
    SetFormStyle(fsStayOnTop);
    // A database given by the caller comes first, then the session's; with neither, the structure
    // receives null.
    TXOQDatabase* db = Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr);
    m_estructura = std::make_unique<TEstructuraVariablePedido>(db, *m_almacen, Opciones.NumeroRegistroEstructura,
                                                               Opciones.LineaRegistroEstructura,
                                                               Opciones.CodigoArticuloEstructura);
    CrearControles();
    CargarRutas();
    // A line without stored rows opens on its routing, in green, with nothing to delete.
    const bool guardadas = m_estructura->Abrir();
    // Set once, when the window opens: rows built or edited later do not enable the button,
    // because they are not stored yet.
    pbEliminar->setEnabled(guardadas);
    QPalette p = DBGrid1->palette();
    p.setColor(QPalette::Text, guardadas ? palette().color(QPalette::Text) : kColorPrimeraVez);
    DBGrid1->setPalette(p);
    MostrarRuta();
    RefrescarRejilla();
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
}

TfPEDICOMP::~TfPEDICOMP() = default;

// Builds the controls and connects them. It runs before the first load, so nothing here may cause
// a refresh of the grid.
void TfPEDICOMP::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* cabecera = new QGridLayout;
    layout->addLayout(cabecera);
    EditCodigoRuta = new QComboBox(this);
    EditCodigoRuta->setObjectName(QStringLiteral("EditCodigoRuta"));
    EditDescripcion = new QLineEdit(this);
    EditDescripcion->setObjectName(QStringLiteral("EditDescripcion"));
    EditVersion = new QLineEdit(this);
    EditVersion->setObjectName(QStringLiteral("EditVersion"));
    for (QLineEdit* e : {EditDescripcion, EditVersion})
        e->setReadOnly(true);
    cabecera->addWidget(new QLabel(QStringLiteral("Ruta"), this), 0, 0);
    cabecera->addWidget(EditCodigoRuta, 0, 1);
    cabecera->addWidget(EditDescripcion, 0, 2);
    cabecera->addWidget(EditVersion, 0, 3);
    // activated comes only from the user's choice, even when the same route is chosen again, which
    // then builds the rows anew. Code that changes the route has to call EditCodigoRutaChange
    // itself.
    connect(EditCodigoRuta, &QComboBox::activated, this, [this] { EditCodigoRutaChange(); });

    DBGrid1 = new QTableWidget(0, colNumeroColumnas, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(TitulosEstructura());
    DBGrid1->verticalHeader()->hide();
    // The filter lets the window take Insert and Delete before the grid does.
    DBGrid1->installEventFilter(this);
    // The grid does not take ownership of a column delegate, so the delegate is given the grid as
    // its parent in order to be deleted with it.
    DBGrid1->setItemDelegateForColumn(colTipo,
                                      new TDelegadoListaEstructura(TEstructuraVariablePedido::Tipos(), DBGrid1));
    DBGrid1->setItemDelegateForColumn(
        colDtoManual, new TDelegadoListaEstructura(ValoresDtoManualEstructura(), DBGrid1));
    // cellChanged is also emitted when code changes a cell. RefrescarRejilla has to guard against
    // that, and DBGrid1DblClick relies on it.
    connect(DBGrid1, &QTableWidget::cellChanged, this, &TfPEDICOMP::CeldaCambiada);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { MostrarDescripciones(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int Fila, int Columna) {
        DBGrid1DblClick(Fila, Columna);
    });
    layout->addWidget(DBGrid1, 1);

    auto* descripciones = new QHBoxLayout;
    layout->addLayout(descripciones);
    auto descripcion = [&](QLineEdit*& e, const char* nombre) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(true);
        descripciones->addWidget(e);
    };
    descripcion(EditDescripcionArticulo, "EditDescripcionArticulo");
    descripcion(EditDescripcionComponente, "EditDescripcionComponente");
    descripcion(EditDescripcionNuevoComponente, "EditDescripcionNuevoComponente");

    auto* pie = new QHBoxLayout;
    layout->addLayout(pie);
    auto casilla = [&](QCheckBox*& c, const char* nombre, const QString& texto) {
        c = new QCheckBox(texto, this);
        c->setObjectName(QLatin1String(nombre));
        // The box is ticked before toggled is connected. In the other order the first tick would
        // call RefrescarRejilla while the second box was still null.
        c->setChecked(true);
        connect(c, &QCheckBox::toggled, this, [this] { RefrescarRejilla(); });
        pie->addWidget(c);
    };
    casilla(VerComponentesVariables, "VerComponentesVariables", QStringLiteral("Ver Componentes Variables"));
    casilla(VerComponentesFijos, "VerComponentesFijos", QStringLiteral("Ver Componentes Fijos"));
    // Each button is tied to a member function that takes a sender; the sender passed is null and
    // the handlers do not use it.
    auto boton = [&](QPushButton*& b, const char* nombre, const QString& texto, const QString& pista,
                     void (TfPEDICOMP::*accion)(QObject*)) {
        b = new TButton(this, texto);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(pista);
        connect(b, &QPushButton::clicked, this, [this, accion] { (this->*accion)(nullptr); });
        pie->addWidget(b);
    };
    boton(pbGrabar, "pbGrabar", QStringLiteral("&Grabar"),
          QStringLiteral("Grabar los componentes para el Registro/Línea asociado"), &TfPEDICOMP::pbGrabarClick);
    boton(pbCancelar, "pbCancelar", QStringLiteral("&Cancelar"), QString(), &TfPEDICOMP::pbCancelarClick);
    boton(pbRestablecer, "pbRestablecer", QStringLiteral("&Restablecer"),
          QStringLiteral("Restablecer los valores originales"), &TfPEDICOMP::pbRestablecerClick);
    boton(pbEliminar, "pbEliminar", QStringLiteral("&Eliminar"),
          QStringLiteral("Eliminar los componentes asociados al Registro/Línea"), &TfPEDICOMP::pbEliminarClick);
}

void TfPEDICOMP::CargarRutas()
{
    QSignalBlocker bloqueo(EditCodigoRuta);
    EditCodigoRuta->clear();
    // Description and version travel with the code as item data, in that order; MostrarRuta reads
    // them back by position.
    for (const auto& r : m_estructura->Rutas())
        EditCodigoRuta->addItem(r.Codigo, QStringList{r.Descripcion, r.Version});
}

// Shows the route the structure is working with. When that route is not in the list the index is
// -1, nothing is selected and both text boxes are emptied.
void TfPEDICOMP::MostrarRuta()
{
    QSignalBlocker bloqueo(EditCodigoRuta);
    const int i = EditCodigoRuta->findText(m_estructura->Ruta());
    EditCodigoRuta->setCurrentIndex(i);
    const QStringList datos = i >= 0 ? EditCodigoRuta->itemData(i).toStringList() : QStringList{};
    EditDescripcion->setText(datos.value(0));
    EditVersion->setText(datos.value(1));
}

// Translates a grid row into an index of the structure's rows through the number stored in its
// first cell. A row without cells, such as the current row -1 of an empty grid, answers -1.
int TfPEDICOMP::FilaEstructura(int FilaRejilla) const
{
    const QTableWidgetItem* item = DBGrid1->item(FilaRejilla, colArticulo);
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Builds every cell again from the structure's rows. The old items are deleted as they are
// replaced, so a pointer to an item must not be kept across this call.
void TfPEDICOMP::RefrescarRejilla()
{
    // The flag and the blocked signals both keep the filling from being taken for edits by the
    // user; without them CeldaCambiada would refresh again from inside the refresh.
    m_rellenando = true;
    QSignalBlocker bloqueo(DBGrid1);
    const auto& filas = m_estructura->Filas();
    DBGrid1->setRowCount(int(filas.size()));
    const QColor normal = DBGrid1->palette().color(QPalette::Text);
    for (int i = 0; i < filas.size(); ++i) {
        const TComponenteVariable& f = filas[i];
        const TCifrasComponente cifras = m_estructura->Cifras(f);
        // One text for each column, in column order; a column added to the grid needs its text at
        // the same position here.
        const QStringList textos{f.CodigoArticulo,
                                 f.CodigoComponente,
                                 f.CodigoRutaComponente,
                                 f.NuevoComponente,
                                 f.CodigoRutaNuevoComponente,
                                 CifraEstructura(f.NuevaCantidad),
                                 f.NuevoTipo,
                                 QString::number(f.NuevaOperacion),
                                 CifraEstructura(cifras.Stock),
                                 CifraEstructura(cifras.ReservadoFabricacion),
                                 CifraEstructura(cifras.PendienteRecibir),
                                 f.DescuentoManual};
        for (int c = 0; c < colNumeroColumnas; ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            // The original article, component and route and the three stock figures cannot be
            // typed over. The flag stops only the cell editor: DBGrid1DblClick can still write a
            // code found by the search.
            if (c <= colRuta || (c >= colStock && c <= colPteRecibir))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // Variable components in red, the others in the grid's colour.
            item->setForeground(f.ComponenteVariable == QLatin1String("SI") ? QColor(Qt::red) : normal);
            // Each cell carries the index of its row, which FilaEstructura reads back from the
            // first column.
            item->setData(Qt::UserRole, i);
            DBGrid1->setItem(i, c, item);
        }
        // Rows that the two boxes filter out are hidden, not left out, so grid row and structure
        // row keep the same number.
        DBGrid1->setRowHidden(i, !TEstructuraVariablePedido::Visible(f, VerComponentesVariables->isChecked(),
                                                                      VerComponentesFijos->isChecked()));
    }
    m_rellenando = false;
    // The grid's signals are still blocked here, so a change of current row would go unnoticed;
    // the descriptions are refreshed by hand.
    MostrarDescripciones();
}

void TfPEDICOMP::MostrarDescripciones()
{
    // Without a current row an empty component stands in, and the three boxes are looked up with
    // empty codes.
    const int i = FilaEstructura(DBGrid1->currentRow());
    const TComponenteVariable f = i >= 0 ? m_estructura->Filas()[i] : TComponenteVariable{};
    EditDescripcionArticulo->setText(m_estructura->Descripcion(f.CodigoArticulo));
    EditDescripcionComponente->setText(m_estructura->Descripcion(f.CodigoComponente));
    EditDescripcionNuevoComponente->setText(m_estructura->Descripcion(f.NuevoComponente));
}

// Tells whether a trimmed text may go into a column, and may change it: an article code is
// replaced by its main code. Unknown codes bring a warning. A wrong type, discount value, quantity
// or operation is refused without one, and the cell simply shows its former value again.
bool TfPEDICOMP::ValidarCelda(int Columna, QString& Texto)
{
    switch (Columna) {
    case colArticulo: {
        // Any code of the article is taken and kept as its main code.
        QString principal;
        if (!m_almacen->ExisteCodigoArticulo(Texto, principal)) {
            MensajeAviso(QStringLiteral("¡No existe el Artículo!"));
            return false;
        }
        Texto = principal;
        return true;
    }
    case colComponente:
        if (!m_estructura->ExisteArticulo(Texto)) {
            MensajeAviso(QStringLiteral("¡ No existe el Componente !"));
            return false;
        }
        return true;
    case colNuevoComponente:
        if (!m_estructura->ExisteArticulo(Texto)) {
            MensajeAviso(QStringLiteral("¡ No existe el Nuevo Componente !"));
            return false;
        }
        return true;
    case colTipo:
        return TEstructuraVariablePedido::Tipos().contains(Texto);
    case colDtoManual:
        return ValoresDtoManualEstructura().contains(Texto);
    case colCantidad: {
        double v = 0;
        // Only the answer matters here; CeldaCambiada converts the accepted text again when it
        // stores it.
        return FieldText::TryStrToFloat(Texto, v);
    }
    case colOperacion: {
        bool ok = false;
        Texto.toInt(&ok);
        return ok;
    }
    default:
        return true;
    }
}

// Takes an edited cell into the structure. It is reached by typing, by a choice in a cell's list
// and by the code that DBGrid1DblClick writes, so these ways share the same checks.
void TfPEDICOMP::CeldaCambiada(int Fila, int Columna)
{
    if (m_rellenando)
        return;
    const int i = FilaEstructura(Fila);
    if (i < 0)
        return;
    QString texto = DBGrid1->item(Fila, Columna)->text().trimmed();
    if (!ValidarCelda(Columna, texto)) {
        // The cursor stays in the cell, which shows the working value again.
        RefrescarRejilla();
        DBGrid1->setCurrentCell(Fila, Columna);
        return;
    }
    // A reference to the working row, so the assignments below change the structure itself and not
    // a copy.
    TComponenteVariable& f = m_estructura->Fila(i);
    switch (Columna) {
    case colArticulo: f.CodigoArticulo = texto; break;
    case colComponente: f.CodigoComponente = texto; break;
    case colNuevoComponente: f.NuevoComponente = texto; break;
    case colNuevaRuta: f.CodigoRutaNuevoComponente = texto; break;
    case colCantidad: FieldText::TryStrToFloat(texto, f.NuevaCantidad); break;
    case colTipo: f.NuevoTipo = texto; break;
    case colOperacion: f.NuevaOperacion = texto.toInt(); break;
    case colDtoManual: f.DescuentoManual = texto; break;
    default: break;
    }
    // The refresh shows the accepted value as the structure holds it, for example the main code in
    // place of the one typed, and works out the row's figures and colour again. It replaces the
    // items, so the cursor is put back afterwards.
    RefrescarRejilla();
    DBGrid1->setCurrentCell(Fila, Columna);
}

void TfPEDICOMP::pbGrabarClick(QObject*)
{
    QString error;
    // On failure the window stays open with the rows as edited, so the user can try again or
    // cancel.
    if (!m_estructura->Grabar(&error)) {
        MensajeAviso(QStringLiteral("¡Error grabando los componentes del pedido!"));
        return;
    }
    // Setting the result is enough to end a modal window; one opened without being modal has to be
    // closed here.
    ModalResult = mrOk;
    if (!Modal())
        Close();
}

void TfPEDICOMP::pbCancelarClick(QObject*)
{
    // Edits went only into the structure's working rows, so they are dropped with the window.
    ModalResult = mrCancel;
    if (!Modal())
        Close();
}

void TfPEDICOMP::pbRestablecerClick(QObject*)
{
    // Throws away the edits and builds the rows from the route shown. Only the working rows
    // change; storing them still takes "Grabar".
    m_estructura->ConstruirDesdeRuta(EditCodigoRuta->currentText());
    RefrescarRejilla();
}

void TfPEDICOMP::pbEliminarClick(QObject*)
{
    QString error;
    if (!m_estructura->Eliminar(&error)) {
        MensajeAviso(error);
        return;
    }
    // Ends with mrOk like a save, so the caller cannot tell the two apart by the result.
    ModalResult = mrOk;
    if (!Modal())
        Close();
}

// The rows of the former route, with their edits, are replaced without asking. MostrarRuta then
// reads the route back from the structure, so the header shows the one it really holds.
void TfPEDICOMP::EditCodigoRutaChange()
{
    m_estructura->ConstruirDesdeRuta(EditCodigoRuta->currentText());
    MostrarRuta();
    RefrescarRejilla();
}

// Rows are not removed from the grid: the Delete key only explains that a quantity of zero does
// it.
void TfPEDICOMP::EliminarFilaRejilla()
{
    MensajeInformacion(QStringLiteral("Para eliminar un componente, asigne cero a la cantidad."));
}

// Opens the article search from the three columns that hold an article code; a double click
// elsewhere does nothing here.
void TfPEDICOMP::DBGrid1DblClick(int Fila, int Columna)
{
    const bool codigo = Columna == colArticulo || Columna == colComponente || Columna == colNuevoComponente;
    if (!codigo || !DBGrid1->item(Fila, Columna))
        return;
    // A null answer leaves the cell as it was. Otherwise the first value of the key is written to
    // the cell, which emits cellChanged, so the code is checked and stored like a typed one.
    const QVariant elegido = m_almacen->BuscarRegistro(QStringLiteral("ARTICULO"), {});
    if (!elegido.isNull())
        DBGrid1->item(Fila, Columna)->setText(ValorATexto(elegido.toList().value(0)));
}

void TfPEDICOMP::BuscarDatosDBEdit(QObject* Sender)
{
    // In the grid (or its cell editor) F2 edits the cell, as in every grid.
    const auto* control = qobject_cast<QWidget*>(Sender && Sender != this ? Sender : focusWidget());
    if (control && (control == DBGrid1 || DBGrid1->isAncestorOf(control)))
        return;
    // The search offers only the routes of the line's article; the code is quoted because it is
    // text inside the filter.
    const QString filtro = QStringLiteral("CodigoArticulo = ") + EntreComillas(m_opciones.CodigoArticuloEstructura);
    const QVariant elegido = m_almacen->BuscarRegistro(QStringLiteral("RUTA"), filtro);
    if (elegido.isNull())
        return;
    // The key is (article, route); only a route of this article is taken.
    const int i = EditCodigoRuta->findText(ValorATexto(elegido.toList().value(1)));
    if (i < 0)
        return;
    {
        // The selection is changed in silence, and the call below then builds the rows once.
        QSignalBlocker bloqueo(EditCodigoRuta);
        EditCodigoRuta->setCurrentIndex(i);
    }
    EditCodigoRutaChange();
}

// Adds a working row and puts the cursor on its new component, the first column that can be typed
// in. It counts on the new row being the last one of the structure.
void TfPEDICOMP::AnadirFila()
{
    m_estructura->NuevaFila();
    RefrescarRejilla();
    DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1, colNuevoComponente);
}

// Takes Delete and Insert when the grid itself has the focus; answering true keeps the grid from
// handling them too. While a cell is being edited the keys go to its editor, which is a different
// object, so Delete still erases text there.
bool TfPEDICOMP::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == DBGrid1 && Evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(Evento);
        if (tecla->key() == Qt::Key_Delete) {
            EliminarFilaRejilla();
            return true;
        }
        if (tecla->key() == Qt::Key_Insert) {
            AnadirFila();
            return true;
        }
    }
    return TForm::eventFilter(Objeto, Evento);
}
