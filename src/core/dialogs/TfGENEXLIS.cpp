#include "core/dialogs/TfGENEXLIS.h"

#include "core/dialogs/DialogosListas.h"
#include "platform/ui/Controles.h"
#include "core/dialogs/PreparacionDialogos.h"
#include "platform/ui/BotonesDialogo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

int TfGENEXLIS::Ancho = 0;
int TfGENEXLIS::Alto = 0;

namespace
{

constexpr int kAnchoIntercambioDefecto = 525;
constexpr int kAltoIntercambioDefecto = 600;

QListWidget* CrearLista(QWidget* padre, const QString& nombre)
{
    auto* lista = new QListWidget(padre);
    lista->setObjectName(nombre);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista->setSortingEnabled(true);
    return lista;
}

TButton* CrearBoton(QWidget* padre, const QString& nombre, const QString& texto,
                    const QString& indicacion)
{
    auto* boton = new TButton(padre, texto);
    boton->SetName(nombre);
    boton->setToolTip(indicacion);
    return boton;
}

} // namespace

TfGENEXLIS::TfGENEXLIS(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEXLIS"));
    SetCaption(QStringLiteral("Intercambiador de Listas"));
    setWindowFlag(Qt::Dialog);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    KeyPreview = true;
    TituloListaA = new TLabel(this, QStringLiteral("Lista A"));
    TituloListaA->SetName(QStringLiteral("TituloListaA"));
    TituloListaB = new TLabel(this, QStringLiteral("Lista B"));
    TituloListaB->SetName(QStringLiteral("TituloListaB"));
    ListaA = CrearLista(this, QStringLiteral("ListaA"));
    ListaB = CrearLista(this, QStringLiteral("ListaB"));
    pb_AListaB = CrearBoton(
        this, QStringLiteral("pb_AListaB"), QStringLiteral(">"),
        QStringLiteral("Pasar los elementos seleccionados en la lista ListaA a la lista ListaB"));
    pb_AListaBTodo = CrearBoton(
        this, QStringLiteral("pb_AListaBTodo"), QStringLiteral(">>"),
        QStringLiteral("Pasar todos los elementos de la lista ListaA a la lista ListaB"));
    pb_AListaA = CrearBoton(
        this, QStringLiteral("pb_AListaA"), QStringLiteral("<"),
        QStringLiteral("Pasar los elementos seleccionados en la lista ListaB a la lista ListaA"));
    pb_AListaATodo = CrearBoton(
        this, QStringLiteral("pb_AListaATodo"), QStringLiteral("<<"),
        QStringLiteral("Pasar todos los elementos de la lista ListaB a la lista ListaA"));
    const TBotonesAceptarCancelar aceptarCancelar = CrearBotonesAceptarCancelar(this);
    pbAceptar = aceptarCancelar.Aceptar;
    pbAceptar->setToolTip(QStringLiteral("Aceptar los datos actuales"));
    pbCancelar = aceptarCancelar.Cancelar;
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin asignar los datos"));
    connect(pb_AListaB, &QPushButton::clicked, this, [this] { pb_AListaBClick(pb_AListaB); });
    connect(pb_AListaBTodo, &QPushButton::clicked, this,
            [this] { pb_AListaBTodoClick(pb_AListaBTodo); });
    connect(pb_AListaA, &QPushButton::clicked, this, [this] { pb_AListaAClick(pb_AListaA); });
    connect(pb_AListaATodo, &QPushButton::clicked, this,
            [this] { pb_AListaATodoClick(pb_AListaATodo); });

    auto* centrales = new QVBoxLayout;
    centrales->addStretch();
    for (TButton* b : {pb_AListaB, pb_AListaBTodo, pb_AListaA, pb_AListaATodo})
        centrales->addWidget(b);
    centrales->addStretch();
    auto* listas = new QGridLayout;
    listas->addWidget(TituloListaA, 0, 0);
    listas->addWidget(TituloListaB, 0, 2);
    listas->addWidget(ListaA, 1, 0);
    listas->addLayout(centrales, 1, 1);
    listas->addWidget(ListaB, 1, 2);
    listas->setColumnStretch(0, 1);
    listas->setColumnStretch(2, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pbAceptar);
    botones->addWidget(pbCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->addLayout(listas, 1);
    principal->addLayout(botones);
    resize(kAnchoIntercambioDefecto, kAltoIntercambioDefecto);
    DoCreate();
}

QStringList TfGENEXLIS::Lineas(const QListWidget* Lista)
{
    QStringList lineas;
    for (int i = 0; i < Lista->count(); ++i)
        lineas << Lista->item(i)->text();
    return lineas;
}

void TfGENEXLIS::Rellenar(QListWidget* Lista, const QStringList& Lineas)
{
    Lista->clear();
    Lista->addItems(Lineas);
}

void TfGENEXLIS::pb_AListaBClick(QObject*)
{
    PasarSeleccionados(ListaA, ListaB);
}

void TfGENEXLIS::pb_AListaBTodoClick(QObject*)
{
    PasarTodos(ListaA, ListaB);
}

void TfGENEXLIS::pb_AListaAClick(QObject*)
{
    PasarSeleccionados(ListaB, ListaA);
}

void TfGENEXLIS::pb_AListaATodoClick(QObject*)
{
    PasarTodos(ListaB, ListaA);
}

void TfGENEXLIS::PasarSeleccionados(QListWidget* Origen, QListWidget* Destino)
{
    // A line the other list has already is only taken out of this one: no duplicates.
    int primero = -1;
    for (int i = Origen->count() - 1; i >= 0; --i) {
        QListWidgetItem* item = Origen->item(i);
        if (!item->isSelected())
            continue;
        if (Destino->findItems(item->text(), Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
            Destino->addItem(item->text());
        delete Origen->takeItem(i);
        primero = i;
    }
    // The user goes on from where the moved lines were.
    if (primero < 0 || Origen->count() == 0)
        return;
    Origen->clearSelection();
    QListWidgetItem* siguiente = Origen->item(std::min(primero, Origen->count() - 1));
    Origen->setCurrentItem(siguiente, QItemSelectionModel::ClearAndSelect);
}

void TfGENEXLIS::PasarTodos(QListWidget* Origen, QListWidget* Destino)
{
    Destino->addItems(Lineas(Origen));
    Origen->clear();
    if (Destino->count() > 0)
        Destino->setCurrentItem(Destino->item(0), QItemSelectionModel::ClearAndSelect);
}

void TfGENEXLIS::PonerIndicaciones()
{
    for (TButton* b : {pb_AListaB, pb_AListaBTodo, pb_AListaA, pb_AListaATodo}) {
        QString indicacion = b->toolTip();
        indicacion.replace(QLatin1String("ListaA"), TituloListaA->Caption());
        indicacion.replace(QLatin1String("ListaB"), TituloListaB->Caption());
        b->setToolTip(indicacion);
    }
}

void TfGENEXLIS::showEvent(QShowEvent* event)
{
    ColocarDialogoLista(this, Ancho, Alto, kAnchoIntercambioDefecto, kAltoIntercambioDefecto);
    TraducirDialogo(this);
    PonerIndicaciones();
    TForm::showEvent(event);
    pbAceptar->setFocus();
}
