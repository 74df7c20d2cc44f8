/*
 * Supplies the route grid, its cell painting and the row operations shared by the windows that
 * hold such grids. The grid passes focus, Ctrl+Delete, double click and column changes to its
 * TVentanaRejillaRuta, whose answer to leaving a column can hold the cursor there. The delegates
 * shorten memo texts to a grey first line and mark operations with alternatives by an icon. The
 * window's helpers put the table in edit before they write a field, and turn failures into a false
 * result, a warning or both.
 */
#include "production/masters/windows/TRejillaRuta.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/dialogs/masters/ReglasMaestro.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>

#include <exception>

TDelegadoMemosGris::TDelegadoMemosGris(TXOQDBGrid* Rejilla, const QStringList& CamposMemo)
    : TDelegadoRejilla(Rejilla)
    , m_rejilla(Rejilla)
    , m_campos(CamposMemo)
{
}

QString TDelegadoMemosGris::CampoColumna(const QModelIndex& Indice) const
{
    // A column the grid does not hold gives an empty name, which matches no memo field and is
    // painted as usual.
    if (Indice.column() < 0 || Indice.column() >= m_rejilla->Columns.Count())
        return {};
    return m_rejilla->Columns[Indice.column()]->FieldName;
}

void TDelegadoMemosGris::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    TDelegadoRejilla::initStyleOption(option, index);
    if (!m_campos.contains(CampoColumna(index)))
        return;
    option->text = TRejillaRuta::TextoMemoCelda(index.data(Qt::DisplayRole).toString());
    const int c = MejorarColorDatos(0x808080);
    // The colour keeps red in its lowest byte, the reverse of QRgb: 0x0000FF gives QColor(255, 0,
    // 0).
    option->palette.setColor(QPalette::Text, QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
}

namespace
{
// The memo columns in grey, the mark of an operation with alternatives.
class TDelegadoRejillaRuta : public TDelegadoMemosGris
{
public:
    TDelegadoRejillaRuta(TRejillaRuta* Rejilla, const QStringList& CamposMemo)
        : TDelegadoMemosGris(Rejilla, CamposMemo)
    {
    }
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        TDelegadoMemosGris::initStyleOption(option, index);
        if (CampoColumna(index) == QLatin1String("TieneOpAlt") &&
            index.data(Qt::DisplayRole).toString().trimmed() == "SI") {
            option->icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
            // The style draws the icon only when this feature is set; the text is then cleared so
            // that the icon stands alone.
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->text.clear();
        }
    }
};
} // namespace

TRejillaRuta::TRejillaRuta(TVentanaRejillaRuta* Ventana, QWidget* parent, const QStringList& CamposMemo)
    : TXOQDBGrid(parent)
    , m_ventana(Ventana)
{
    // The event handlers call m_ventana without testing it, so Ventana must not be null and must
    // outlive the grid's events.
    setItemDelegate(new TDelegadoRejillaRuta(this, CamposMemo));
}

QStringList TRejillaRuta::CamposMemoOperacion()
{
    return {QStringLiteral("CodigoGama"), QStringLiteral("CodigoUtillaje"), QStringLiteral("TextoAviso")};
}

QString TRejillaRuta::TextoMemoCelda(const QString& Texto)
{
    // The two-character break comes first in the pattern so that it counts as one: "A\r\nB" splits
    // in two and shows "A...". A trailing break also counts, so "A\n" shows "A..." as well.
    const QStringList lineas = Texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (Texto.isEmpty() || lineas.isEmpty())
        return {};
    return lineas.size() > 1 ? lineas.first() + QStringLiteral("...") : lineas.first();
}

int TRejillaRuta::ColumnaComprobada() const
{
    // m_saliente is set only while DBGridColExit runs, so the window's check gets the column being
    // left; at other times the selected column is the answer.
    return m_saliente >= 0 ? m_saliente : SelectedIndex();
}

void TRejillaRuta::focusInEvent(QFocusEvent* event)
{
    // The window is told of each entry, but the cursor keeps its column when the focus comes back
    // from a popup menu.
    if (m_ventana->DBGridEnter(this) && event->reason() != Qt::PopupFocusReason)
        IrAPrimeraColumnaEditable();
    TXOQDBGrid::focusInEvent(event);
}

bool TRejillaRuta::TeclaGrid(QKeyEvent* event)
{
    // Other modifiers may be held as well and the window still gets the key; ConfirmarEliminarFila
    // then accepts Control alone. The key never reaches the base grid.
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        m_ventana->DBGridKeyDown(this, event->modifiers());
        return true;
    }
    return TXOQDBGrid::TeclaGrid(event);
}

void TRejillaRuta::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_ventana->DBGridDblClick(this);
    TXOQDBGrid::mouseDoubleClickEvent(event);
}

void TRejillaRuta::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    bool sale = true;
    // Leaving is checked only for a change of column made from a valid cell, and not while the
    // grid itself is putting the cursor back.
    if (!m_situando && previous.isValid() && current.column() != previous.column()) {
        m_saliente = previous.column();
        sale = m_ventana->DBGridColExit(this, previous.column());
        m_saliente = -1;
    }
    // A refusal holds the cursor only within the row; a move to another row goes on.
    if (!sale && current.row() == previous.row()) {
        // The column stays until its value passes.
        m_situando = true;
        // This calls currentChanged again; m_situando lets that inner call reach the base class
        // without a second check or a DBGridColEnter.
        setCurrentIndex(previous);
        m_situando = false;
        return;
    }
    TXOQDBGrid::currentChanged(current, previous);
    // Moving down the same column does not count as entering it, whereas the first positioning
    // does, since an invalid index has column -1.
    if (!m_situando && current.column() != previous.column())
        m_ventana->DBGridColEnter(this, current.column());
}

// ---------------------------------------------------------------------------------------------
// What the windows holding these grids share

bool TVentanaRejillaRuta::EditarFila(TXOQTable* Tabla)
{
    try {
        // Edit is asked only from browse; a row already in edit or being inserted is accepted as
        // it is.
        if (Tabla->State() == dsBrowse)
            Tabla->Edit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TVentanaRejillaRuta::EscribirBusqueda(TXOQTable* Tabla, const QString& Campo,
                                           const std::function<QVariant()>& Buscar, int Valor)
{
    // The row is put in edit before the search opens, so the user does not choose a value that
    // could not be written.
    if (!EditarFila(Tabla)) {
        MensajeAviso(QStringLiteral("¡El registro está bloqueado por otro usuario!"));
        return;
    }
    const QVariant elegido = Buscar();
    if (elegido.isNull())
        return;
    const QVariantList valores = elegido.toList();
    // From the answer {"P1", "Corte"} a Valor of 1 writes "Corte", and a Valor of 2 writes
    // nothing. An answer that gives no list is written whole.
    if (!valores.isEmpty() && Valor >= valores.size())
        return;
    Tabla->FieldByName(Campo)->SetValue(valores.isEmpty() ? elegido : valores[Valor]);
}

bool TVentanaRejillaRuta::GrabarFilaRejilla(TXOQTable* Tabla, const QString& FalloInsertar,
                                            const QString& FalloModificar)
{
    // Noted before Post because Cancel changes the state, and the message depends on it.
    const bool insertando = Tabla->State() == dsInsert;
    try {
        Tabla->Post();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception&) {
        Tabla->Cancel();
        MensajeAviso(insertando ? FalloInsertar : FalloModificar);
        return false;
    }
}

void TVentanaRejillaRuta::EditarMemoFila(TXOQTable* Tabla, const QString& Campo, const QString& Titulo,
                                         const QString& Busqueda, const QString& Opciones)
{
    if (!EditarFila(Tabla))
        return;
    TField* f = Tabla->FieldByName(Campo);
    // Written to the field before the text is read, so that both ways of editing start from the
    // default.
    if (Campo == QLatin1String("TextoAviso") && f->AsString().isEmpty())
        f->SetValue(QStringLiteral("Aviso por Defecto:\r\n\r\n"));
    QString texto = f->AsString();
    bool aceptado = true;
    // EditorMemo, when set, replaces the viewer and may refuse the text; the viewer's result is
    // always written back.
    if (EditorMemo) {
        aceptado = EditorMemo(Titulo, Busqueda, Opciones, texto);
    } else {
        TfGENEVMEM* visor = TfGENEVMEM::Instancia();
        visor->DatosBusquedas = Busqueda;
        texto = visor->VisualizarAsignarCampoTexto(Tabla->DataSet(), Titulo, Campo, Opciones);
    }
    if (aceptado)
        f->SetValue(texto);
}

bool TVentanaRejillaRuta::ConfirmarEliminarFila(TXOQTable* Tabla, Qt::KeyboardModifiers Modificadores)
{
    // The modifiers must equal Control exactly, so Ctrl+Shift+Delete is turned down, and a row
    // being edited or inserted cannot be deleted. The tests run left to right, so a null table is
    // never used.
    if (Modificadores != Qt::ControlModifier || !Tabla || !Tabla->Active() || Tabla->State() != dsBrowse ||
        Tabla->IsEmpty())
        return false;
    QString respuesta;
    return MensajeConfirmacion(TextosComunes::PreguntaEliminarLinea, QStringLiteral("NO"), respuesta) ==
           QLatin1String("SI");
}

const QString& TVentanaRejillaRuta::MensajeLineaNoEliminada()
{
    static const QString texto = QStringLiteral("¡No ha sido posible eliminar la línea!");
    return texto;
}

bool TVentanaRejillaRuta::EliminarFilaSimple(TXOQTable* Tabla, TXOQDatabase* Database)
{
    bool eliminada = false;
    try {
        // An exception and a false result from the transaction end in the same warning.
        eliminada = EnTransaccion(Database, [Tabla] {
            Tabla->Delete();
            return true;
        });
    } catch (const std::exception&) {
        eliminada = false;
    }
    if (!eliminada)
        MensajeAviso(MensajeLineaNoEliminada());
    return eliminada;
}

void TVentanaRejillaRuta::EtiquetasBajoRejilla(QWidget* Pagina, std::initializer_list<QLabel**> Etiquetas)
{
    auto* fila = new QHBoxLayout;
    for (QLabel** e : Etiquetas) {
        *e = new QLabel(Pagina);
        // The equal stretch shares the width evenly among the labels; the caller's pointers are
        // filled through the double pointer.
        fila->addWidget(*e, 1);
    }
    // The cast is unchecked: the page must already have a box layout.
    static_cast<QBoxLayout*>(Pagina->layout())->addLayout(fila);
}

bool TVentanaRejillaRuta::MostrarNombresFila(const TXOQTable* Tabla, const QVariantMap& Fila, QLabel* Proceso,
                                             QLabel* Operario, const std::function<QVariant(const QString& Campo)>& Leido)
{
    // A first row being inserted counts as a row even though the table is still empty.
    const bool hayFila = Tabla->Active() && (!Tabla->IsEmpty() || Tabla->State() == dsInsert);
    const auto nombre = [&](const QString& Campo) {
        if (!hayFila)
            return QString();
        const QString lleno = TextoValor(Fila.value(Campo)).trimmed();
        // The row's own text comes first and Leido is asked only when it is blank; without a row
        // the label shows just its caption.
        return lleno.isEmpty() && Leido ? TextoValor(Leido(Campo)).trimmed() : lleno;
    };
    if (Proceso)
        Proceso->setText(QStringLiteral("Centro Proceso: ") + nombre(QStringLiteral("DescripcionProceso")));
    if (Operario)
        Operario->setText(QStringLiteral("Operario: ") + nombre(QStringLiteral("NombreOperario")));
    return hayFila;
}
