#include "core/dialogs/TfGENESELE.h"

#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"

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
    QMenu* seleccion = MainMenu1->addMenu(QStringLiteral("&Selección"));
    seleccion->addAction(QStringLiteral("Marcar &todas"), this, [this] { ListBox1->selectAll(); });
    seleccion->addAction(QStringLiteral("&Desmarcar todas"), this,
                         [this] { ListBox1->clearSelection(); });
    Descripcion = new TLabel(this);
    Descripcion->SetName(QStringLiteral("Descripcion"));
    Descripcion->setWordWrap(true);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    pbAceptar = new TBitBtn(this, QStringLiteral("&Aceptar"));
    pbAceptar->SetName(QStringLiteral("pbAceptar"));
    pbAceptar->ModalResult = mrOk;
    pbCancelar = new TBitBtn(this, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    // A double click on a line of a single choice takes it.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        if (ListBox1->selectionMode() == QAbstractItemView::SingleSelection)
            ModalResult = mrOk;
    });

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(pbAceptar);
    botones->addWidget(pbCancelar);
    auto* principal = new QVBoxLayout(this);
    principal->setMenuBar(MainMenu1);
    principal->addWidget(Descripcion);
    principal->addWidget(ListBox1, 1);
    principal->addLayout(botones);
    SetMultiSelect(false);
    resize(ScaleValue(320), ScaleValue(400));
    DoCreate();
}

void TfGENESELE::SetMultiSelect(bool multiple)
{
    ListBox1->setSelectionMode(multiple ? QAbstractItemView::MultiSelection
                                        : QAbstractItemView::SingleSelection);
    MainMenu1->setEnabled(multiple);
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
    Formato.Aplicar(this);
    TForm::showEvent(event);
}

void TfGENESELE::hideEvent(QHideEvent* event)
{
    Formato.Guardar(this);
    TForm::hideEvent(event);
}
