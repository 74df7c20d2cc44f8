#include "core/web/TfGENEWCRM.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/NavegadorIncrustado.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

TfGENEWCRM::TfGENEWCRM(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEWCRM"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    KeyPreview = true;
    PanelSuperior = new TPanel(this);
    PanelSuperior->SetName(QStringLiteral("PanelSuperior"));
    pbRefrescar = new TSpeedButton(PanelSuperior);
    pbRefrescar->setObjectName(QStringLiteral("pbRefrescar"));
    pbRefrescar->setAutoRaise(true);
    pbRefrescar->setText(QStringLiteral("⟳"));
    pbRefrescar->setToolTip(QStringLiteral("Refrescar"));
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    delete PanelSuperior->layout(); // a panel aligns its children itself; here a box lays them out
    auto* barra = new QHBoxLayout(PanelSuperior);
    barra->addWidget(pbRefrescar);
    barra->addStretch();
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PanelSuperior);
    principal->addWidget(WebBrowser1, 1);
    connect(pbRefrescar, &QToolButton::clicked, this, [this] { pbRefrescarClick(pbRefrescar); });
    connect(WebBrowser1, &QWebEngineView::loadFinished, this,
            &TfGENEWCRM::NavegacionCompletada);
    if (fGENEINIC && fGENEINIC->ConfigurarForm)
        fGENEINIC->ConfigurarForm(this);
    if (fGENEINIC && fGENEINIC->SetInternacionalizacion)
        fGENEINIC->SetInternacionalizacion(this);
    resize(1024, 768);
    DoCreate();
}

void TfGENEWCRM::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    if (UrlWeb.isEmpty()) {
        MensajeAviso(QStringLiteral("¡ La Url no es correcta !"));
        // Closed once the modal loop runs.
        QTimer::singleShot(0, this, [this] { ModalResult = mrAbort; });
        return;
    }
    Direccion = DireccionWebCRM(UrlWeb, Filtro);
    WebBrowser1->load(QUrl(Direccion));
}

void TfGENEWCRM::pbRefrescarClick(QObject*)
{
    EsRefrescarPagina = true;
    WebBrowser1->load(QUrl(QStringLiteral("about:blank")));
}

void TfGENEWCRM::NavegacionCompletada(bool)
{
    // The CRM's own live connection ("signalr") finishing does not end the refresh.
    if (!EsRefrescarPagina ||
        WebBrowser1->url().toString().toLower().contains(QLatin1String("signalr")))
        return;
    EsRefrescarPagina = false;
    WebBrowser1->load(QUrl(Direccion));
}
