#include "core/dialogs/TfGENEVLIS.h"

#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TStringGrid.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{
const QChar kSeparadorMemo(0x00FF); // "ÿ"
const QString kSaltoMemo = QStringLiteral("·");
} // namespace

TfGENEVLIS::TfGENEVLIS(const QString& ModoVisorCampos, QWidget* parent)
    : TForm(parent)
    , m_modo(ModoVisorCampos)
{
    SetName(QStringLiteral("fGENEVLIS"));
    SetCaption(QStringLiteral("Visor de Campos"));
    setWindowFlag(Qt::Dialog);
    KeyPreview = true;
    StringGrid = new TStringGrid(this);
    StringGrid->SetName(QStringLiteral("StringGrid"));
    StringGrid->SetColWidths(0, ScaleValue(150));
    PanelControl = new TPanel(this);
    PanelControl->SetName(QStringLiteral("PanelControl"));
    PanelControl->SetBevelOuter(bvNone);
    pbGrabar = new TBitBtn(PanelControl, QStringLiteral("&Grabar"));
    pbGrabar->SetName(QStringLiteral("pbGrabar"));
    pbGrabar->setToolTip(QStringLiteral("Grabar los datos"));
    pbGrabar->ModalResult = mrOk;
    pbCancelar = new TBitBtn(PanelControl, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin grabar los datos"));
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    // The panel arranges aligned children only: the buttons go in a row of their own.
    auto* fila = new QWidget(PanelControl);
    FijarAlign(fila, alClient);
    auto* botones = new QHBoxLayout(fila);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->addStretch();
    botones->addWidget(pbGrabar);
    botones->addWidget(pbCancelar);
    PanelControl->setFixedHeight(ScaleValue(33));

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(StringGrid, 1);
    principal->addWidget(PanelControl);
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this, [this](int fila, int columna) {
        if (columna == 1 && fila >= StringGrid->FixedRows() &&
            !TextoMemo(StringGrid->Cells(0, fila)).isNull())
            EditarMemo(fila);
    });
    resize(ScaleValue(420), ScaleValue(380));
    DoCreate();
}

void TfGENEVLIS::showEvent(QShowEvent* event)
{
    const bool soloLectura = m_modo == QLatin1String("VisorCampos");
    PanelControl->setVisible(!soloLectura);
    StringGrid->ColumnaEditable = soloLectura ? -1 : 1;
    StringGrid->SetFixedRows(StringGrid->FixedRows());
    if (soloLectura)
        SetCaption(QStringLiteral("Visor de Campos"));
    else if (m_modo == QLatin1String("VisorCamposUsuario"))
        SetCaption(QStringLiteral("Introducción de Campos de Usuario"));
    TForm::showEvent(event);
}

QString TfGENEVLIS::TextoMemo(const QString& Campo) const
{
    for (const QString& linea : LineasTexto(ListaCamposMemo)) {
        const int separador = linea.indexOf(kSeparadorMemo);
        if (separador >= 0 && linea.left(separador) == Campo) {
            QString texto = linea.mid(separador + 1);
            return texto.replace(kSaltoMemo, QLatin1String("\r\n"));
        }
    }
    return {};
}

void TfGENEVLIS::AsignarTextoMemo(const QString& Campo, const QString& Texto)
{
    QStringList lineas = LineasTexto(ListaCamposMemo);
    QString guardado = Texto;
    guardado.replace(QLatin1String("\r\n"), kSaltoMemo).replace(QLatin1Char('\n'), kSaltoMemo);
    for (QString& linea : lineas) {
        if (linea.section(kSeparadorMemo, 0, 0) == Campo)
            linea = Campo + kSeparadorMemo + guardado;
    }
    ListaCamposMemo = TextoLineas(lineas);
}

void TfGENEVLIS::EditarMemo(int Fila)
{
    if (StringGrid->ColumnaEditable < 0)
        return;
    const QString campo = StringGrid->Cells(0, Fila);
    const QString texto = EditarTexto(QStringLiteral("Titulo=") + campo, TextoMemo(campo));
    AsignarTextoMemo(campo, texto);
    QString celda = texto;
    celda.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), ' ');
    StringGrid->SetCells(1, Fila, celda);
}
