/*
 * Offers a list of options, narrows it as the user types and hands back the one chosen. The caller
 * fills ListaInicial and shows the dialog; showEvent and each change of the search text rebuild
 * the visible list from it, so ListaInicial itself is never cut down. Keyboard and mouse choices
 * both arrive through eventFilter and end in Elegir, which leaves the text in Resultado and closes
 * with mrOk.
 */
#include "core/dialogs/TfGENEBOPC.h"

#include "core/dialogs/DialogosListas.h"
#include "platform/ui/Controles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

int TfGENEBOPC::Ancho = 0;
int TfGENEBOPC::Alto = 0;

namespace
{
constexpr int kAnchoBusquedaDefecto = 400;
constexpr int kAltoBusquedaDefecto = 600;
} // namespace

TfGENEBOPC::TfGENEBOPC(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEBOPC"));
    SetCaption(QStringLiteral("Búsqueda y selección"));
    setWindowFlag(Qt::Dialog);
    KeyPreview = true;
    LabelBuscar = new TLabel(this, QStringLiteral("Buscar"));
    LabelBuscar->SetName(QStringLiteral("LabelBuscar"));
    QFont negrita = LabelBuscar->font();
    negrita.setBold(true);
    LabelBuscar->setFont(negrita);
    EditBuscar = new TEdit(this);
    EditBuscar->SetName(QStringLiteral("EditBuscar"));
    LabelBuscar->setBuddy(EditBuscar);
    ListaOpciones = new QListWidget(this);
    ListaOpciones->setObjectName(QStringLiteral("ListaOpciones"));
    ListaOpciones->setSelectionMode(QAbstractItemView::SingleSelection);
    ListaOpciones->setSortingEnabled(true);
    pbCancelar = new TBitBtn(this, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin asignar los datos"));
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    connect(EditBuscar, &QLineEdit::textChanged, this, [this] { EditBuscarChange(EditBuscar); });
    EditBuscar->installEventFilter(this);
    ListaOpciones->installEventFilter(this);
    ListaOpciones->viewport()->installEventFilter(this);

    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(LabelBuscar);
    busqueda->addWidget(EditBuscar, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pbCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(busqueda);
    principal->addWidget(ListaOpciones, 1);
    principal->addLayout(botones);
    resize(kAnchoBusquedaDefecto, kAltoBusquedaDefecto);
    DoCreate();
}

// Accented capitals stay as they are: "ÁRBOL" becomes "Árbol", so typing "árbol" does not find it,
// while "rbol" does.
QString TfGENEBOPC::MinusculasAZ(const QString& Texto)
{
    QString resultado = Texto;
    for (QChar& c : resultado)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return resultado;
}

void TfGENEBOPC::EditBuscarChange(QObject*)
{
    const QString buscado = MinusculasAZ(EditBuscar->Text());
    QStringList visibles;
    for (const QString& opcion : ListaInicial)
        if (buscado.isEmpty() || MinusculasAZ(opcion).contains(buscado))
            visibles << opcion;
    ListaOpciones->clear();
    ListaOpciones->addItems(visibles);
}

void TfGENEBOPC::Elegir()
{
    // With nothing selected, as when Enter is pressed on an empty list, the dialog still ends with
    // mrOk and Resultado is empty. Cancelling does not pass through here and leaves Resultado as
    // it was.
    const QList<QListWidgetItem*> elegidas = ListaOpciones->selectedItems();
    Resultado = elegidas.isEmpty() ? QString() : elegidas.first()->text();
    ModalResult = mrOk;
}

bool TfGENEBOPC::eventFilter(QObject* watched, QEvent* event)
{
    const bool tecla = event->type() == QEvent::KeyPress;
    // The cast is valid only for key presses; 0 matches none of the keys tested below.
    const int key = tecla ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (watched == EditBuscar && key == Qt::Key_Down) {
        ListaOpciones->setFocus(Qt::TabFocusReason);
        return true;
    }
    // The event is not consumed, so the list still handles its focus. Starting on the first row
    // lets Down followed by Enter choose the first match.
    if (watched == ListaOpciones && event->type() == QEvent::FocusIn && ListaOpciones->count() > 0)
        ListaOpciones->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    if (watched == ListaOpciones && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        Elegir();
        return true;
    }
    // The item view gets its mouse events through the viewport, hence the separate filter on it.
    if (watched == ListaOpciones->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The press has selected the line under the pointer already; a double click chooses on
        // its first release.
        Elegir();
        return true;
    }
    return TForm::eventFilter(watched, event);
}

void TfGENEBOPC::showEvent(QShowEvent* event)
{
    ColocarDialogoLista(this, Ancho, Alto, kAnchoBusquedaDefecto, kAltoBusquedaDefecto);
    // Refilling at each showing picks up a ListaInicial set since the last one.
    EditBuscarChange(this);
    TForm::showEvent(event);
    EditBuscar->setFocus();
}
