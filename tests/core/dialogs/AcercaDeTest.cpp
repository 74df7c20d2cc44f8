// The About window: version text and edition, the main window's background, the theme's label
// colour and dark logo, Enter closes it, the support e-mail label and the logos open the
// installation's addresses.
#include "DialogosTestSupport.h"

#include "core/dialogs/TfGENEACER.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/AyudaSistema.h"
#include "platform/base/IniFile.h"
#include "platform/base/MessageSink.h"
#include "platform/ui/Controles.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QTest>

namespace
{

// Each test redirects process-wide settings: the start-up configuration, the theme features, the
// opener of addresses and the message sink. SetUp copies the first three before overwriting them
// and TearDown puts the copies back, so a new global touched here needs the same pair of steps.
class AcercaDeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_cfgAnterior = ConfiguracionInicio();
        m_temaAnterior = TemaAplicacion().ThemeFeatures;
        m_accionAnterior = AccionAbrirDireccion();
        ConfiguracionInicio().ArchivoConfiguracion = m_carpeta.File("XOQWIN.INI");
        ConfiguracionInicio().CarpetaPrograma = m_carpeta.Path() + QLatin1Char('/');
        // Opening an address only records it and reports success. The lambda holds this, so it has
        // to be replaced before the fixture is destroyed.
        AccionAbrirDireccion() = [this](const QString& d) {
            m_abiertas << d;
            return true;
        };
        TMensajeria::Instance().SetSink(&m_mensajes);
    }
    void TearDown() override
    {
        TMensajeria::Instance().SetSink(nullptr);
        AccionAbrirDireccion() = m_accionAnterior;
        TemaAplicacion().ThemeFeatures = m_temaAnterior;
        ConfiguracionInicio() = m_cfgAnterior;
        // Set to null because one test points it at a form on its own stack, which is gone by now.
        EntornoVentanas().VentanaPrincipal = nullptr;
    }
    void Soporte(const QString& clave, const QString& valor)
    {
        TIniFile(ConfiguracionInicio().ArchivoConfiguracion)
            .WriteString(QStringLiteral("Soporte"), clave, valor);
    }

    TTempFolder m_carpeta;
    TConfiguracionInicio m_cfgAnterior;
    QString m_temaAnterior;
    std::function<bool(const QString&)> m_accionAnterior;
    THeadlessMessageSink m_mensajes;
    QStringList m_abiertas;
};

TEST_F(AcercaDeTest, VersionNamesTheEditionOfTheExecutablePath)
{
    // Day, month, hour, minute and second all have one digit, so the expected 05/03/2026 09:07:01
    // proves both the zero padding and the day-first order.
    const QDateTime fecha(QDate(2026, 3, 5), QTime(9, 7, 1));
    struct Caso {
        QString ruta;
        QString edicion;
    };
    // Only an upper-case QZV names the edition, so /opt/qzv gives no suffix. The backslash path
    // has QZV as folder and as file name and still gets a single suffix.
    const Caso casos[] = {{"/opt/tarvelo/bin/tarvelo", ""},
                          {"/opt/QZV/tarvelo", " QZV"},
                          {"C:\\QZV\\QZV.EXE", " QZV"},
                          {"/opt/qzv/tarvelo", ""}};
    for (const Caso& c : casos)
        EXPECT_EQ(TfGENEACER::TextoVersion(c.ruta, fecha),
                  "Tarvelo" + c.edicion + " 26 DuZU - (05/03/2026 09:07:01)")
            << c.ruta.toStdString();
}

TEST_F(AcercaDeTest, TakesTheMainWindowBackgroundAndTheThemeColours)
{
    TForm principal;
    // The background is found through a label with the object name image1. The odd 8 by 6 size
    // lets the later comparison recognise this very picture.
    auto* fondo = new QLabel(&principal);
    fondo->setObjectName("image1");
    QPixmap imagen(8, 6);
    imagen.fill(Qt::red);
    fondo->setPixmap(imagen);
    EntornoVentanas().VentanaPrincipal = &principal;
    // The colour number keeps red in its lowest byte, as Windows does, so 255 is expected as pure
    // red and not as blue.
    TemaAplicacion().ThemeFeatures = "FontName=Arial,BackgroundFontColor=255,Dark,";

    TfGENEACER acerca;
    EXPECT_EQ(acerca.Caption(), "Acerca de...");
    EXPECT_EQ(acerca.Image1->Picture().size(), QSize(8, 6));
    EXPECT_EQ(acerca.NombreProducto->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(acerca.NombreProducto->font().bold());
    EXPECT_FALSE(acerca.LogoTelvanERPDark->isHidden());
    EXPECT_TRUE(acerca.LogoTelvanERP->isHidden());
    EXPECT_EQ(acerca.width(), 250);

    // The theme is read while a window is built, so a second window is needed to see the change.
    // This text has a colour name instead of a number and no Dark entry, which hides the dark
    // logo.
    TemaAplicacion().ThemeFeatures = "BackgroundFontColor=blanco,";
    TfGENEACER otro;
    EXPECT_EQ(otro.Version->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(otro.LogoTelvanERPDark->isHidden());
}

TEST_F(AcercaDeTest, EnterClosesTheModalWindowAndShowsTheVersion)
{
    TfGENEACER acerca;
    QString version;
    // Registered before ShowModal, which does not return until the window closes.
    AlMostrar<TfGENEACER>([&version](TfGENEACER* v) {
        version = v->Version->text();
        // Shift+Enter does not close it; Enter does, even with the focus on the remote-support
        // button, which it does not press.
        QTest::keyClick(v, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_TRUE(v->isVisible());
        v->Button1->setFocus();
        QTest::keyClick(v->Button1, Qt::Key_Return);
    });
    acerca.ShowModal();
    EXPECT_FALSE(acerca.isVisible());
    // No remote-support address is configured here, so pressing the button would have left a
    // message, as the next test shows.
    EXPECT_TRUE(m_mensajes.Shown().isEmpty()) << "the remote-support button was pressed";
    EXPECT_TRUE(version.startsWith("Tarvelo 26 DuZU - (")) << version.toStdString();
}

TEST_F(AcercaDeTest, SupportAddressesComeFromTheConfiguration)
{
    Soporte("EMailSoporte", "soporte@example.com");
    Soporte("PaginaProducto", "www.example.com/producto");
    TfGENEACER acerca;
    EXPECT_EQ(acerca.DireccionEMail->text(), "soporte@example.com");
    acerca.DireccionEMail->OnClick(acerca.DireccionEMail);
    acerca.LogoTelvanERP->OnClick(acerca.LogoTelvanERP);
    EXPECT_EQ(m_abiertas,
              QStringList({"mailto:soporte@example.com", "https://www.example.com/producto"}));

    // Nothing configured: the user is told which key is missing and nothing opens.
    m_abiertas.clear();
    acerca.ImageLogo->OnClick(acerca.ImageLogo);
    acerca.Button1->click();
    EXPECT_TRUE(m_abiertas.isEmpty());
    ASSERT_EQ(m_mensajes.Shown().size(), 2);
    EXPECT_TRUE(m_mensajes.Shown()[0].text.contains("PaginaEmpresa"));
    EXPECT_TRUE(m_mensajes.Shown()[1].text.contains("PaginaSoporteRemoto"));
}

TEST_F(AcercaDeTest, RemoteSupportRunsOnlyAProgramOfTheProgramFolder)
{
    Soporte("PaginaSoporteRemoto", "https://example.com/remoto");
    // A path in the setting is reduced to its file name in the program folder, absent here.
    Soporte("ProgramaSoporteRemoto", "/bin/true");
    // The setting /bin/true becomes the file true in the temporary program folder. As it is not
    // there, the configured page is opened instead and the access still reports success.
    EXPECT_TRUE(AccesoSoporteRemoto());
    EXPECT_EQ(m_abiertas, QStringList({"https://example.com/remoto"}));
}

} // namespace
