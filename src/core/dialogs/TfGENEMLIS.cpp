#include "core/dialogs/TfGENEMLIS.h"

#include "core/data/components/TXOQDBGrid.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

TFormatoVentana TfGENEMLIS::Formato;

TfGENEMLIS::TfGENEMLIS(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEMLIS"));
    SetCaption(QStringLiteral("Mantenimiento de Lista"));
    setWindowFlag(Qt::Dialog);
    Temporal = new TXOQTable(this);
    Temporal->SetName(QStringLiteral("Temporal"));
    DataSource1 = new TXOQDataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetTabla(Temporal);
    DBGrid1 = new TXOQDBGrid(this);
    DBGrid1->SetName(QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(DataSource1);
    DBGrid1->installEventFilter(this);
    PanelControl = new TPanel(this);
    PanelControl->SetName(QStringLiteral("PanelControl"));
    PanelControl->SetBevelOuter(bvNone);
    pbAceptar = new TBitBtn(PanelControl, QStringLiteral("&Aceptar"));
    pbAceptar->SetName(QStringLiteral("pbAceptar"));
    pbAceptar->ModalResult = mrOk;
    pbCancelar = new TBitBtn(PanelControl, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    pbRestablecer = new TBitBtn(PanelControl, QStringLiteral("&Restablecer"));
    pbRestablecer->SetName(QStringLiteral("pbRestablecer"));
    pbRestablecer->OnClick = [this](QObject*) { Restablecer(); };
    // A pending row is posted before the caller reads the table.
    pbAceptar->OnClick = [this](QObject*) {
        TomarEdicionPendiente();
        if (Temporal->Active() && (Temporal->State() == dsEdit || Temporal->State() == dsInsert))
            Temporal->Post();
    };
    auto* fila = new QWidget(PanelControl);
    FijarAlign(fila, alClient);
    auto* botones = new QHBoxLayout(fila);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->addWidget(pbRestablecer);
    botones->addStretch();
    botones->addWidget(pbAceptar);
    botones->addWidget(pbCancelar);
    PanelControl->setFixedHeight(ScaleValue(33));
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(DBGrid1, 1);
    principal->addWidget(PanelControl);
    resize(ScaleValue(480), ScaleValue(360));
    DoCreate();
}

TfGENEMLIS::~TfGENEMLIS()
{
    DBGrid1->SetDataSource(nullptr);
}

void TfGENEMLIS::TomarEdicionPendiente()
{
    // A cell still being typed in goes to its field before the row is posted.
    if (QWidget* editor = DBGrid1->indexWidget(DBGrid1->currentIndex())) {
        QMetaObject::invokeMethod(DBGrid1, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(
            DBGrid1, "closeEditor", Q_ARG(QWidget*, editor),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

void TfGENEMLIS::Restablecer()
{
    if (Temporal->Active() && (Temporal->State() == dsEdit || Temporal->State() == dsInsert))
        Temporal->Cancel();
}

bool TfGENEMLIS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress && !PermitirInsercion) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        const bool ultima = DBGrid1->currentIndex().row() >= DBGrid1->model()->rowCount() - 1;
        if (tecla == Qt::Key_Insert || (tecla == Qt::Key_Down && ultima))
            return true;
    }
    return TForm::eventFilter(watched, event);
}

void TfGENEMLIS::showEvent(QShowEvent* event)
{
    Formato.Aplicar(this);
    TForm::showEvent(event);
}

void TfGENEMLIS::hideEvent(QHideEvent* event)
{
    Formato.Guardar(this);
    TForm::hideEvent(event);
}
