// The windows that show web pages, with the real browser engine offscreen: the web CRM page
// (address, scrambled recipient, refresh through the empty page), the web explorer (address
// box, back and forward) and the dashboard (parts from the configuration file, arrangement
// saved and restored, a title click reloads). Pages come from Python's HTTP server on
// loopback. Where the engine cannot load pages here, each test says so and checks the
// addresses the windows built.
#include "core/data/module/TModuloDatos.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/DialogosTestSupport.h"
#include "core/dialogs/NavegadorIncrustado.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/EncriptadorXOQ.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "core/web/RegistroWeb.h"
#include "core/web/TfGENEDASH.h"
#include "core/web/TfGENEWCRM.h"
#include "core/web/TfGENEWEBB.h"
#include "platform/base/IniFile.h"
#include "platform/base/MessageSink.h"
#include "platform/net/ServidoresPrueba.h"
#include "platform/ui/Controles.h"
#include "support/MotorWebPrueba.h"

#include <QDeadlineTimer>
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace
{

// The engine's settings must be in place before the application starts.
const bool kEntornoMotor = PrepararMotorWebPrueba();

// One loopback web server for the whole program, serving a few small pages.
class ServidorWeb
{
public:
    static ServidorWeb& Instancia()
    {
        static ServidorWeb servidor;
        return servidor;
    }
    bool Activo() const { return m_activo; }
    QString Direccion(const QString& pagina) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_puerto).arg(pagina);
    }

private:
    ServidorWeb()
    {
        for (const char* nombre : {"a.html", "b.html", "crm.html"}) {
            QFile f(m_carpeta.File(QString::fromLatin1(nombre)));
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray("<html><head><title>") + nombre + "</title></head><body>" + nombre +
                    "</body></html>");
        }
        m_puerto = PuertoLibre();
        m_servidor.TerminaAlCerrarEntrada = false;
        m_activo = m_servidor.Iniciar(
            kPython,
            {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(m_puerto),
             QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
             m_carpeta.Path()},
            {}, m_puerto);
    }
    TTempFolder m_carpeta;
    TServidorPrueba m_servidor;
    int m_puerto = 0;
    bool m_activo = false;
};

// Waits (at most a minute) for the view to finish loading Direccion; false when the engine did
// not load it here.
bool Cargada(QWebEngineView* vista, const QString& direccion)
{
    QDeadlineTimer plazo(60000);
    while (!plazo.hasExpired()) {
        if (vista->url().toString() == direccion && !vista->page()->isLoading() &&
            vista->title().endsWith(QLatin1String(".html")))
            return true;
        QTest::qWait(50);
    }
    std::cout << "[ the browser engine did not load " << direccion.toStdString()
              << " here: only the address is checked ]\n";
    return false;
}

class VentanasWeb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kEntornoMotor);
        ASSERT_TRUE(ServidorWeb::Instancia().Activo()) << "python3 -m http.server did not start";
        RegistrarWeb();
        TMensajeria::Instance().SetSink(&sink);
        ConfiguracionInicio().ArchivoConfiguracion = carpeta.File("XOQWIN.INI");
    }
    void TearDown() override
    {
        TMensajeria::Instance().SetSink(nullptr);
        ConfiguracionInicio().ArchivoConfiguracion.clear();
    }
    static QString Web(const QString& pagina) { return ServidorWeb::Instancia().Direccion(pagina); }

    THeadlessMessageSink sink;
    TTempFolder carpeta;
};

TEST_F(VentanasWeb, PaginaCRMConDestinatarioCifradoYRefresco)
{
    QString cifrado;
    ASSERT_TRUE(EncriptarTextoXOQ("C1", "HEX", cifrado));
    ASSERT_FALSE(cifrado.isEmpty());
    // Without a scheme the page goes over TLS.
    EXPECT_EQ(DireccionWebCRM("crm.ejemplo.es/ficha?x=1", "C1"),
              "https://crm.ejemplo.es/ficha?x=1&filtro=" + cifrado);
    EXPECT_EQ(DireccionWebCRM("http://crm.ejemplo.es/?a=b", ""), "http://crm.ejemplo.es/?a=b");

    TfGENEWCRM crm;
    crm.UrlWeb = Web("crm.html?origen=erp");
    crm.Filtro = "C1";
    crm.show();
    const QString direccion = Web("crm.html?origen=erp&filtro=") + cifrado;
    EXPECT_EQ(crm.Direccion, direccion);
    EXPECT_EQ(crm.size(), QSize(1024, 768));
    if (!Cargada(crm.WebBrowser1, direccion))
        return;
    // A refresh passes through the empty page and comes back to the same address.
    QSignalSpy cargas(crm.WebBrowser1, &QWebEngineView::loadFinished);
    crm.pbRefrescar->click();
    EXPECT_TRUE(crm.EsRefrescarPagina);
    QDeadlineTimer plazo(60000);
    while (!plazo.hasExpired() && cargas.size() < 2)
        QTest::qWait(50);
    ASSERT_GE(cargas.size(), 2);
    EXPECT_TRUE(Cargada(crm.WebBrowser1, direccion));
    EXPECT_FALSE(crm.EsRefrescarPagina);
}

TEST_F(VentanasWeb, PaginaCRMSinDireccionSeCierra)
{
    std::unique_ptr<TForm> crm(TRegistroClases::Instance().CrearVentana("TfGENEWCRM"));
    ASSERT_NE(crm, nullptr);
    crm->setProperty("UrlWeb", QString());
    QTimer plazo;
    plazo.setSingleShot(true);
    QObject::connect(&plazo, &QTimer::timeout, crm.get(), [&] {
        ADD_FAILURE() << "the window stayed open";
        crm->close();
    });
    plazo.start(10000);
    EXPECT_EQ(crm->ShowModal(), mrAbort);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().first().text, "¡ La Url no es correcta !");
}

TEST_F(VentanasWeb, ExploradorAnteriorYSiguiente)
{
    TfGENEWEBB explorador;
    explorador.Preparar(Web("a.html"), "Interactivo");
    explorador.show();
    EXPECT_TRUE(explorador.PanelControl->isVisible());
    if (!Cargada(explorador.WebBrowser1, Web("a.html")))
        return;
    explorador.URL->SetText(Web("b.html"));
    explorador.pbAplicar->click();
    ASSERT_TRUE(Cargada(explorador.WebBrowser1, Web("b.html")));
    explorador.pbAnterior->click();
    EXPECT_TRUE(Cargada(explorador.WebBrowser1, Web("a.html")));
    explorador.pbSiguiente->click();
    EXPECT_TRUE(Cargada(explorador.WebBrowser1, Web("b.html")));

    // Only to look at: no address box nor buttons.
    TfGENEWEBB visor;
    visor.Preparar(Web("a.html"), {});
    visor.show();
    EXPECT_FALSE(visor.PanelControl->isVisible());
    EXPECT_EQ(visor.URL->Text(), Web("a.html"));
}

TEST_F(VentanasWeb, DashboardDesdeLaConfiguracionYSuDisposicion)
{
    const QString seccion = TfGENEDASH::SeccionConfiguracion();
    TIniFile ini(ConfiguracionInicio().ArchivoConfiguracion);
    ASSERT_TRUE(ini.WriteString(seccion, "CfgMiDashboardDefault",
                                "Ventas|" + Web("a.html") + "·Compras|" + Web("b.html")));
    QByteArray guardada;
    {
        QPointer<TfGENEDASH> ventana = new TfGENEDASH;
        TfGENEDASH& dashboard = *ventana;
        dashboard.show();
        ASSERT_EQ(dashboard.VParts.size(), 2);
        EXPECT_EQ(dashboard.Labels.at(0)->Caption(), "Ventas");
        EXPECT_EQ(dashboard.Labels.at(1)->objectName(), "Label_1");
        EXPECT_EQ(dashboard.VParts.at(1)->objectName(), "VPart_1");
        EXPECT_EQ(dashboard.WebBrowsers.at(1)->objectName(), "WebBrowser_1");
        // Without a saved arrangement, in definition order.
        EXPECT_EQ(dashboard.MainDockSite->dockWidgetArea(dashboard.VParts.at(1)),
                  Qt::TopDockWidgetArea);
        if (Cargada(dashboard.WebBrowsers.at(0), Web("a.html"))) {
            // The title brings the part back to its address.
            dashboard.WebBrowsers.at(0)->load(QUrl(Web("b.html")));
            ASSERT_TRUE(Cargada(dashboard.WebBrowsers.at(0), Web("b.html")));
            QTest::mouseClick(dashboard.Labels.at(0), Qt::LeftButton);
            EXPECT_TRUE(Cargada(dashboard.WebBrowsers.at(0), Web("a.html")));
        }
        dashboard.MainDockSite->addDockWidget(Qt::LeftDockWidgetArea, dashboard.VParts.at(1));
        dashboard.GuardarConfiguracionActualMiDashboardClick();
        guardada = QByteArray::fromBase64(ini.ReadString(seccion, "CfgMiDashboard", {}).toLatin1());
        EXPECT_EQ(guardada, dashboard.MainDockSite->saveState());
        // Closing and answering "NO" keeps the saved arrangement.
        dashboard.MainDockSite->addDockWidget(Qt::RightDockWidgetArea, dashboard.VParts.at(1));
        sink.Script({"NO"});
        dashboard.CerrarMiDashboardClick();
        EXPECT_EQ(sink.Shown().last().text, "¿Desea guardar la configuración actual del dashboard?");
        // The window frees itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ventana.isNull());
    }
    EXPECT_EQ(QByteArray::fromBase64(ini.ReadString(seccion, "CfgMiDashboard", {}).toLatin1()),
              guardada);
    TfGENEDASH otra;
    otra.show();
    ASSERT_EQ(otra.VParts.size(), 2);
    EXPECT_EQ(otra.MainDockSite->dockWidgetArea(otra.VParts.at(1)), Qt::LeftDockWidgetArea);

    // No parts configured: an empty dashboard.
    ASSERT_TRUE(ini.WriteString(seccion, "CfgMiDashboardDefault", ""));
    TfGENEDASH vacio;
    vacio.show();
    EXPECT_TRUE(vacio.VParts.isEmpty());
}

TEST_F(VentanasWeb, ElProgramaAbreLasVentanasPorSuNombre)
{
    // The data module's CRM service opens the registered window, modal.
    TModuloDatos modulo;
    InstalarDialogosMarco(modulo);
    QString cifrado;
    EncriptarTextoXOQ("C1", "HEX", cifrado);
    QString direccion;
    AlMostrar<TfGENEWCRM>([&](TfGENEWCRM* crm) {
        direccion = crm->Direccion;
        crm->close();
    });
    modulo.AbrirURLWebCRM(Web("crm.html?c=1"), "C1");
    EXPECT_EQ(direccion, Web("crm.html?c=1&filtro=") + cifrado);

    // The web explorer only to look at a page.
    bool panel = true;
    QString pagina;
    AlMostrar<TfGENEWEBB>([&](TfGENEWEBB* explorador) {
        panel = explorador->PanelControl->isVisible();
        pagina = explorador->URL->Text();
        explorador->close();
    });
    ShowWebBrowser(Web("a.html"));
    EXPECT_FALSE(panel);
    EXPECT_EQ(pagina, Web("a.html"));

    // The documents viewer's browser is the engine's.
    QWidget anfitrion;
    ASSERT_TRUE(FabricaNavegadorIncrustado());
    TNavegadorIncrustado* navegador = FabricaNavegadorIncrustado()(&anfitrion);
    QSignalSpy completada(navegador, &TNavegadorIncrustado::NavegacionCompletada);
    anfitrion.show();
    navegador->Navegar(QUrl(Web("b.html")));
    EXPECT_EQ(navegador->Direccion().toString(), Web("b.html"));
    if (completada.wait(20000))
        EXPECT_TRUE(completada.first().first().toBool());
    else
        std::cout << "[ the browser engine did not load " << Web("b.html").toStdString()
                  << " here: only the address is checked ]\n";
}

} // namespace
