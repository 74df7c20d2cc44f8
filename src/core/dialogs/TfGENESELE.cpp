#include "core/dialogs/TfGENESELE.h"

#include "core/dialogs/PreparacionDialogos.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"
#include "platform/ui/BotonesDialogo.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QVBoxLayout>

TFormatoVentana TfGENESELE::Formato;

TfGENESELE::TfGENESELE(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENESELE"));
    SetCaption(QStringLiteral("Selección de Opciones"));
    setWindowFlag(Qt::Dialog);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* opciones = MainMenu1->addMenu(QStringLiteral("Opciones"));
    opciones->addAction(QStringLiteral("Seleccionar todo"), this, [this] { MarcarTodas(true); });
    opciones->addAction(QStringLiteral("Deseleccionar todo"), this,
                        [this] { MarcarTodas(false); });
    opciones->addAction(QStringLiteral("Invertir la selección"), this, [this] {
        for (int i = 0; i < ListBox1->count(); ++i)
            ListBox1->item(i)->setSelected(!ListBox1->item(i)->isSelected());
    });
    opciones->addSeparator();
    opciones->addAction(QStringLiteral("Restaurar la selección inicial"), this,
                        [this] { RestaurarSeleccionInicial(); });
    Descripcion = new TLabel(this);
    Descripcion->SetName(QStringLiteral("Descripcion"));
    Descripcion->setWordWrap(true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    const TBotonesAceptarCancelar aceptarCancelar = CrearBotonesAceptarCancelar(this);
    pbAceptar = aceptarCancelar.Aceptar;
    pbCancelar = aceptarCancelar.Cancelar;
    pbAceptar->setToolTip(QStringLiteral("Aceptar los datos actuales"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin modificar la selección"));
    // A double click on a line confirms the choice.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ModalResult = mrOk; });

    auto* principal = new QVBoxLayout(this);
    principal->setMenuBar(MainMenu1);
    principal->addWidget(Descripcion);
    principal->addWidget(ListBox1, 1);
    principal->addLayout(FilaBotones({pbAceptar, pbCancelar}));
    SetMultiSelect(false);
    resize(ScaleValue(320), ScaleValue(400));
    ConfigurarDialogo(this);
    DoCreate();
}

void TfGENESELE::SetMultiSelect(bool multiple)
{
    ListBox1->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
}

void TfGENESELE::MarcarTodas(bool marcar)
{
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setSelected(marcar);
}

void TfGENESELE::RestaurarSeleccionInicial()
{
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setSelected(
            SeleccionInicial.contains(QLatin1Char('\'') + QString::number(i) + QLatin1Char('\'')));
}

void TfGENESELE::QuitarMenu()
{
    if (!MainMenu1)
        return;
    layout()->setMenuBar(nullptr);
    delete MainMenu1;
    MainMenu1 = nullptr;
}

QStringList TfGENESELE::Seleccionadas() const
{
    QStringList lineas;
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (ListBox1->item(i)->isSelected())
            lineas << ListBox1->item(i)->text();
    }
    return lineas;
}

void TfGENESELE::showEvent(QShowEvent* event)
{
    // A kept place serves the next call; without one the list opens centred on the main
    // window.
    if (Formato.Left == 0 && Formato.Top == 0) {
        if (const QWidget* principal = EntornoVentanas().VentanaPrincipal)
            move(principal->geometry().center() - rect().center());
    }
    Formato.Aplicar(this);
    SeleccionInicial.clear();
    for (int i = 0; i < ListBox1->count(); ++i) {
        if (ListBox1->item(i)->isSelected())
            SeleccionInicial += QLatin1Char('\'') + QString::number(i) + QLatin1Char('\'');
    }
    TForm::showEvent(event);
    pbAceptar->setFocus();
    TraducirDialogo(this);
}

void TfGENESELE::hideEvent(QHideEvent* event)
{
    Formato.Guardar(this);
    TForm::hideEvent(event);
}

void PosicionarPanel(QWidget* Panel, const QString& Posicion)
{
    if (!Panel)
        return;
    const QWidget* padre = Panel->parentWidget() ? Panel->parentWidget()
                                                 : EntornoVentanas().VentanaPrincipal.data();
    if (!padre)
        return;
    const QSize area = padre->contentsRect().size();
    QRect r = Panel->geometry();
    if (Posicion == QLatin1String("Centro") || Posicion == QLatin1String("Centro-Horizontal"))
        r.moveLeft((area.width() - r.width()) / 2);
    if (Posicion == QLatin1String("Centro") || Posicion == QLatin1String("Centro-Vertical"))
        r.moveTop((area.height() - r.height()) / 2);
    if (Posicion == QLatin1String("Derecha"))
        r.moveLeft(area.width() - r.width() - 4);
    if (Posicion == QLatin1String("Expandir-Derecha"))
        r.setRight(area.width() - 4 - 1);
    if (Posicion == QLatin1String("Abajo"))
        r.moveTop(area.height() - r.height());
    Panel->setGeometry(r);
}
