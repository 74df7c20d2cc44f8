#include "core/web/TfGENEDASH.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/NavegadorIncrustado.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/IniFile.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace
{
const QString kPartes = QStringLiteral("CfgMiDashboardDefault");
const QString kDisposicion = QStringLiteral("CfgMiDashboard");

QString ArchivoConfiguracion()
{
    return ConfiguracionInicio().ArchivoConfiguracion;
}
} // namespace

TfGENEDASH::TfGENEDASH(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENEDASH"));
    SetCaption(QStringLiteral("Mi Dashboard"));
    QFont fuente = font();
    fuente.setFamily(QStringLiteral("Tahoma"));
    setFont(fuente);
    MainDockSite = new QMainWindow(this, Qt::Widget);
    MainDockSite->setObjectName(QStringLiteral("MainDockSite"));
    MainDockSite->setDockNestingEnabled(true);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(MainDockSite);
    EscalaFormulario(this);
    ConfigurarAspecto(this);
    SetFormDimensionStd(this, QStringLiteral("Fit"));
    OnCloseQuery = [this](QObject*, bool& PuedeCerrar) {
        QString respuesta = QStringLiteral("NO");
        MensajeConfirmacion(QStringLiteral("¿Desea guardar la configuración actual del dashboard?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta == QLatin1String("SI"))
            GuardarConfiguracionMiDashboard();
        PuedeCerrar = true;
    };
    OnClose = [](QObject*, TCloseAction& Action) {
        HabilitarMenuDashboard(false);
        Action = TCloseAction::caFree;
    };
    DoCreate();
    SetWindowState(wsMinimized);
}

TfGENEDASH::~TfGENEDASH()
{
    LiberarVParts();
}

QString TfGENEDASH::SeccionConfiguracion()
{
    return QStringLiteral("Configuración ") + NombreUsuarioWindows();
}

void TfGENEDASH::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    if (m_cargado)
        return;
    m_cargado = true;
    CargarMiDashboard();
}

QString TfGENEDASH::DireccionParte(const QString& Linea)
{
    return Linea.section(QLatin1Char('|'), 1, 1);
}

void TfGENEDASH::CrearVPart(int Indice, const QString& Titulo)
{
    const QString sufijo = QString::number(Indice);
    auto* panel = new QDockWidget(MainDockSite);
    panel->setObjectName(QStringLiteral("VPart_") + sufijo);
    panel->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* etiqueta = new TLabel(panel, Titulo);
    etiqueta->SetName(QStringLiteral("Label_") + sufijo);
    etiqueta->setAlignment(Qt::AlignCenter);
    etiqueta->setFixedHeight(ScaleValue(15));
    etiqueta->setCursor(Qt::PointingHandCursor);
    etiqueta->setToolTip(QStringLiteral("Ir a la dirección de la configuración inicial"));
    etiqueta->OnClick = [this](QObject* s) { LabelClick(s); };
    panel->setTitleBarWidget(etiqueta);
    auto* navegador = new QWebEngineView(panel);
    navegador->setObjectName(QStringLiteral("WebBrowser_") + sufijo);
    panel->setWidget(navegador);
    panel->setContentsMargins(ScaleValue(5), 0, ScaleValue(5), ScaleValue(5));
    VParts << panel;
    Labels << etiqueta;
    WebBrowsers << navegador;
}

void TfGENEDASH::CargarMiDashboard()
{
    LiberarVParts();
    ListaVParts.clear();
    const TIniFile ini(ArchivoConfiguracion());
    const QString partes = ini.ReadString(SeccionConfiguracion(), kPartes, {});
    if (partes.isEmpty())
        return;
    ListaVParts = partes.split(QChar(u'·'), Qt::SkipEmptyParts);
    for (int i = 0; i < ListaVParts.size(); ++i) {
        CrearVPart(i, ListaVParts.at(i).section(QLatin1Char('|'), 0, 0));
        MainDockSite->addDockWidget(Qt::TopDockWidgetArea, VParts.last(), Qt::Horizontal);
    }
    const QByteArray disposicion =
        QByteArray::fromBase64(ini.ReadString(SeccionConfiguracion(), kDisposicion, {}).toLatin1());
    if (!disposicion.isEmpty())
        MainDockSite->restoreState(disposicion);
    for (int i = 0; i < VParts.size(); ++i)
        if (!VParts.at(i)->isHidden())
            WebBrowsers.at(i)->load(DireccionNavegable(DireccionParte(ListaVParts.at(i))));
}

void TfGENEDASH::LabelClick(QObject* Sender)
{
    bool ok = false;
    const int indice = Sender ? Sender->objectName().section(QLatin1Char('_'), 1).toInt(&ok) : -1;
    if (!ok || indice < 0 || indice >= WebBrowsers.size())
        return;
    WebBrowsers.at(indice)->load(DireccionNavegable(DireccionParte(ListaVParts.at(indice))));
}

void TfGENEDASH::GuardarConfiguracionMiDashboard()
{
    TIniFile ini(ArchivoConfiguracion());
    if (!ini.WriteString(SeccionConfiguracion(), kDisposicion,
                         QString::fromLatin1(MainDockSite->saveState().toBase64())))
        MensajeAviso(QStringLiteral("No ha sido posible guardar la configuración del dashboard "
                                    "en ") +
                     ArchivoConfiguracion());
}

void TfGENEDASH::LiberarVParts()
{
    for (QDockWidget* panel : std::as_const(VParts)) {
        MainDockSite->removeDockWidget(panel);
        delete panel;
    }
    VParts.clear();
    WebBrowsers.clear();
    Labels.clear();
}

void TfGENEDASH::HabilitarMenuDashboard(bool Todo)
{
    for (QWidget* ventana : QApplication::topLevelWidgets()) {
        auto* dashboard = ventana->findChild<TMenuItem*>(QStringLiteral("MiDashboard"));
        if (!dashboard)
            continue;
        for (int i = 0; i < dashboard->Count(); ++i) {
            TMenuItem* item = dashboard->Items(i);
            item->SetEnabled(Todo || item->Name() == QLatin1String("AbrirMiDashboard") ||
                            item->Caption() == QLatin1String("Abrir Mi Dashboard"));
        }
    }
}

void TfGENEDASH::MostrarMiDashboardClick(QObject*)
{
    SetWindowState(wsNormal);
}

void TfGENEDASH::OcultarMiDashboardClick(QObject*)
{
    SetWindowState(wsMinimized);
}

void TfGENEDASH::GuardarConfiguracionActualMiDashboardClick(QObject*)
{
    GuardarConfiguracionMiDashboard();
}

void TfGENEDASH::CerrarMiDashboardClick(QObject*)
{
    Close();
}

void TfGENEDASH::AbrirMiDashboardClick(QObject* Sender)
{
    HabilitarMenuDashboard(true);
    MostrarMiDashboardClick(Sender);
}
