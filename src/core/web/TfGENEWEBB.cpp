#include "core/web/TfGENEWEBB.h"

#include "core/dialogs/NavegadorIncrustado.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

TfGENEWEBB::TfGENEWEBB(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEWEBB"));
    SetCaption(QStringLiteral("Explorador Web"));
    PanelControl = new TPanel(this);
    PanelControl->SetName(QStringLiteral("PanelControl"));
    Label1 = new TLabel(PanelControl, QStringLiteral("URL"));
    Label1->SetName(QStringLiteral("Label1"));
    URL = new TEdit(PanelControl);
    URL->SetName(QStringLiteral("URL"));
    URL->SetText(QStringLiteral("https://"));
    pbAplicar = new TBitBtn(PanelControl, QStringLiteral("Ir"));
    pbAplicar->SetName(QStringLiteral("pbAplicar"));
    pbAnterior = new TBitBtn(PanelControl, QStringLiteral("Anterior"));
    pbAnterior->SetName(QStringLiteral("pbAnterior"));
    pbSiguiente = new TBitBtn(PanelControl, QStringLiteral("Siguiente"));
    pbSiguiente->SetName(QStringLiteral("pbSiguiente"));
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));

    delete PanelControl->layout(); // a panel aligns its children itself; here a box lays them out
    auto* barra = new QHBoxLayout(PanelControl);
    barra->addWidget(Label1);
    barra->addWidget(URL, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{pbAplicar, pbAnterior, pbSiguiente})
        barra->addWidget(w);
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PanelControl);
    principal->addWidget(WebBrowser1, 1);

    connect(pbAplicar, &QPushButton::clicked, this, &TfGENEWEBB::Ir);
    connect(URL, &QLineEdit::returnPressed, this, &TfGENEWEBB::Ir);
    connect(pbAnterior, &QPushButton::clicked, WebBrowser1, &QWebEngineView::back);
    connect(pbSiguiente, &QPushButton::clicked, WebBrowser1, &QWebEngineView::forward);
    SetFormDimensionStd(this, {});
    if (fGENEINIC && fGENEINIC->ConfigurarForm)
        fGENEINIC->ConfigurarForm(this);
    if (fGENEINIC && fGENEINIC->SetInternacionalizacion)
        fGENEINIC->SetInternacionalizacion(this);
    DoCreate();
}

void TfGENEWEBB::Ir()
{
    WebBrowser1->load(DireccionNavegable(URL->Text()));
}

void TfGENEWEBB::Preparar(const QString& Direccion, const QString& Opciones)
{
    PanelControl->setVisible(Opciones.contains(QLatin1String("Interactivo")));
    URL->SetText(Direccion);
    Ir();
}
