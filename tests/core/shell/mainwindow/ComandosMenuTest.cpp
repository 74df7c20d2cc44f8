// A newcomer's first session in the main window: every enabled command of the menu does
// something the user sees, "Salir" closes the window, the company change offers the user's
// companies, the signature check reports, the look notice is shown once and recorded, the
// log-in asks no password of a user without one, and a company whose database is damaged is
// refused without touching any database file. Pictures of the window with its side menu and
// of a message window are kept beside the test program.
#include "VentanaPrincipalTestSupport.h"

#include "core/data/module/ClaveAcceso.h"
#include "core/dialogs/RegistroDialogos.h"
#include "core/dialogs/TfGENEACER.h"
#include "core/dialogs/TextosINI.h"
#include "core/dialogs/TfGENEDIAG.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/mainwindow/DefinicionMenu.h"
#include "core/shell/mainwindow/MenuLateral.h"
#include "core/shell/mainwindow/PersonalizacionMenu.h"
#include "core/shell/startup/NotificacionesUsuario.h"
#include "platform/base/AyudaSistema.h"
#include "platform/base/IniFile.h"
#include "platform/base/SistemaOperativo.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/UiPrueba.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace
{

// Closes every modal window that opens (recording its name) until stopped; a window that
// does not close within the deadline fails the test instead of hanging it.
class TCierreModales : public QObject
{
public:
    // Looks for a modal window every 20 ms. The timer also fires inside a modal window's own event
    // loop, which is what lets it close a window that is blocking the test. PlazoMs is the time a
    // window gets from the moment it is first seen.
    explicit TCierreModales(int PlazoMs = kPlazoVentanaMs)
        : m_plazo(PlazoMs)
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { Revisar(); });
        m_timer.start();
    }
    // Names in order of appearance. Tests compare its size before and after a command to learn
    // whether a window opened.
    QStringList Vistos;
    // Optional; called once for a newly seen window, before the first attempt to close it.
    std::function<void(QWidget*)> AlVer;

private:
    void Revisar()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Falls back to the class name, so a window without an object name still leaves a usable
        // entry.
        const QString nombre = modal->objectName().isEmpty()
                                   ? QString::fromLatin1(modal->metaObject()->className())
                                   : modal->objectName();
        // A window counts as new when its name differs from the last one or when the previous
        // window has been destroyed, which sets the QPointer m_actual to null. Later ticks on the
        // same window therefore neither add a name nor restart its deadline.
        if (Vistos.isEmpty() || Vistos.last() != nombre || !m_actual) {
            Vistos << nombre;
            m_desde.setRemainingTime(m_plazo);
            if (AlVer)
                AlVer(modal);
        }
        m_actual = modal;
        // The failure is recorded without ending the test, and hiding the window takes it out of
        // the way so that the blocked call can return.
        if (m_desde.hasExpired()) {
            ADD_FAILURE() << "a modal window would not close: " << nombre.toStdString();
            modal->hide();
        }
        // A dialog is rejected, as if cancelled, so its question is not answered with yes; a TForm
        // goes through its own Close, and other widgets through Qt's.
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->reject();
        else if (auto* form = qobject_cast<TForm*>(modal))
            form->Close();
        else
            modal->close();
    }
    QTimer m_timer;
    int m_plazo;
    QDeadlineTimer m_desde;
    QPointer<QWidget> m_actual;
};

// Fixture for a user's session with the real dialogs registered. Requests to open an address or
// document are noted in m_externos instead of leaving the program, and the installation checks run
// for real while their calls and findings are collected. These hooks are global, and the lambdas
// capture this fixture, so TearDown must replace them.
class ComandosMenuTest : public TVentanaPrincipalPrueba
{
protected:
    void SetUp() override
    {
        // The program's hooks are kept before anything can stop the set-up: TearDown puts them
        // back in every case.
        m_abrirDireccion = AccionAbrirDireccion();
        m_abrirDocumento = AccionAbrirDocumento();
        m_mostrarDiagnostico = MostrarInformeDiagnostico();
        TVentanaPrincipalPrueba::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Answering true tells the caller that the address was opened, so it has no failure to
        // report.
        AccionAbrirDireccion() = [this](const QString& d) {
            m_externos << d;
            return true;
        };
        AccionAbrirDocumento() = [this](const QString& d) {
            m_externos << d;
            return true;
        };
        // A real configuration file, as the program writes on its first start.
        TIniFile(ConfiguracionInicio().ArchivoConfiguracion)
            .WriteString("Microsoft SQL Server", "MotorBaseDatos", "SQLite");
        // The shared dialogs as the program registers them; the start-up checks are watched
        // and their findings kept instead of shown.
        RegistrarDialogos();
        // Read after RegistrarDialogos(), so the wrapper below calls the check in place at that
        // point.
        m_diagnostico = VentanaDiagnosticoInstalacion();
        // Notes the options and then runs the real check, passing its result on, so the start-up
        // behaves as it would unwatched.
        VentanaDiagnosticoInstalacion() = [this](const QString& opciones) {
            m_diagnosticos << opciones;
            return m_diagnostico(opciones);
        };
        MostrarInformeDiagnostico() = [this](const QString& texto, const QString&) {
            m_informesDiagnostico << texto;
        };
    }
    void TearDown() override
    {
        MostrarInformeDiagnostico() = m_mostrarDiagnostico;
        // Emptied, not just left: the wrapper refers to this fixture and must not be called after
        // it is gone.
        VentanaDiagnosticoInstalacion() = {};
        for (const char* clase : {"TfGENECUSR", "TfGENEPARA", "TfGENEDIAG"})
            TRegistroClases::Instance().Eliminar(QString::fromLatin1(clase));
        AccionAbrirDireccion() = m_abrirDireccion;
        AccionAbrirDocumento() = m_abrirDocumento;
        // A test may have set a viewer that writes to its local variables; those no longer exist
        // here.
        VisorDetalleHTML() = nullptr;
        TVentanaPrincipalPrueba::TearDown();
    }

    // The program's own way in: the window is shown and its first show logs the user in.
    bool Mostrar()
    {
        Sesion("ADMIN");
        m_ventana->show();
        // The log-in happens in an event after show(), so events are run until it succeeds, the
        // program asks to end, or 15 seconds have passed. The last two give false.
        QDeadlineTimer plazo(15000);
        while (!m_ventana->SesionIniciada() && m_terminaciones == 0 && !plazo.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return m_ventana->SesionIniciada();
    }

    QStringList Hijos() const
    {
        QStringList nombres;
        for (TForm* f : FormulariosHijos(m_ventana->AreaMDI))
            nombres << f->objectName();
        return nombres;
    }

    // Closes the area's windows between commands but keeps fTESTIGO, whose geometry is compared
    // before and after each one.
    void CerrarHijos()
    {
        for (TForm* f : FormulariosHijos(m_ventana->AreaMDI))
            if (f->objectName() != QLatin1String("fTESTIGO"))
                f->Close();
        // A closed window may wait for a deferred deletion. Delivering it now keeps the window out
        // of the next Hijos() list.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every file of the data folder with the hash of its bytes.
    QMap<QString, QByteArray> Huellas() const
    {
        QMap<QString, QByteArray> huellas;
        for (const QFileInfo& f : QDir(m_carpeta.Path()).entryInfoList(QDir::Files)) {
            // Takes in database files alone: the configuration file in the same folder may change
            // legitimately. Comparing two of these maps reveals a database that was created,
            // removed or altered.
            if (!f.fileName().endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
                continue;
            QFile archivo(f.filePath());
            if (archivo.open(QIODevice::ReadOnly))
                huellas.insert(f.fileName(),
                               QCryptographicHash::hash(archivo.readAll(), QCryptographicHash::Sha256));
        }
        return huellas;
    }

    void Danar(const QString& baseDatos)
    {
        QFile f(QDir(m_carpeta.Path()).filePath(baseDatos + ".db"));
        // Guards the test itself: with a wrong name the next line would create a new file instead
        // of damaging the company's database.
        ASSERT_TRUE(f.exists()) << f.fileName().toStdString();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray basura(8192, '\0');
        // A fixed pattern, the same in each run. The product wraps at 32 bits and the cast keeps
        // the low 8 bits of the shifted value: byte 0 is 0, and byte 1 is 187, from 2654435761 >>
        // 13 = 324027. The header text that SQLite requires is gone, so the file is not a
        // database.
        for (int i = 0; i < basura.size(); ++i)
            basura[i] = char((i * 2654435761u) >> 13);
        f.write(basura);
    }

    QStringList m_externos;
    std::function<bool(const QString&)> m_abrirDireccion, m_abrirDocumento;
    std::function<bool(const QString&)> m_diagnostico;
    std::function<void(const QString&, const QString&)> m_mostrarDiagnostico;
    QStringList m_diagnosticos, m_informesDiagnostico;
};

// The whole menu, command by command: each enabled one opens its window, runs its operation
// with something to see, or shows a message. A new command that does nothing fails here.
TEST_F(ComandosMenuTest, NingunComandoHabilitadoTerminaEnSilencio)
{
    // Commands whose window class is not registered get a test window, and this is done before the
    // main window is shown, so that clicking them opens something in the area.
    for (const TComandoMenu& cmd : ComandosMenu())
        if (cmd.Tipo == TComandoMenu::Ventana && !TRegistroClases::Instance().TieneVentana(cmd.Clase()))
            Ventana(cmd.Clase());
    ASSERT_TRUE(Mostrar());
    // An area window to see the window operations at work on.
    auto* testigo = new TVentanaPrueba("fTESTIGO", nullptr);
    MostrarComoHijoMDI(m_ventana->AreaMDI, testigo);
    // A small frame away from the corner, so commands that arrange windows visibly change its
    // geometry.
    testigo->Marco()->setGeometry(5, 5, 120, 90);

    // Must exist before the first click: a command that opens a modal window does not return until
    // this object closes it.
    TCierreModales modales;
    int probados = 0;
    QStringList mudos;
    for (TMenuItem* item : ItemsMenu(m_ventana->MainMenu1->Items())) {
        // Left out are submenus, hidden or disabled items, separators, and Salir1, which would
        // close the window under test and has its own test.
        if (item->Count() > 0 || !item->Visible() || !item->Enabled() ||
            item->Caption() == QLatin1String("-") || item->Caption() == QLatin1String("--") ||
            item->Name() == QLatin1String("Salir1"))
            continue;
        // The state before the click. The message, modal and external lists only grow during the
        // loop, so their sizes are enough to notice something new.
        const QStringList antes = Hijos();
        const QRect geometria = testigo->Marco()->geometry();
        const qsizetype mensajes = m_mensajes.Shown().size();
        const qsizetype vistos = modales.Vistos.size();
        const qsizetype externos = m_externos.size();
        item->Click();
        QApplication::processEvents();
        // One visible effect suffices: a message, a modal window, an external opening, a change in
        // the child windows, or a moved witness.
        const bool algo = m_mensajes.Shown().size() > mensajes || modales.Vistos.size() > vistos ||
                          m_externos.size() > externos || Hijos() != antes ||
                          testigo->Marco()->geometry() != geometria;
        // Collected instead of failing at once, so one run names the full path of each silent
        // command.
        if (!algo)
            mudos << RutaMenu(item);
        ++probados;
        CerrarHijos();
    }
    EXPECT_TRUE(mudos.isEmpty()) << "commands that did nothing: "
                                 << mudos.join(QStringLiteral(", ")).toStdString();
    // Without this floor, a filter that skipped nearly everything would leave the list of silent
    // commands empty and the test would pass.
    EXPECT_GT(probados, 140);
    // The settings windows are part of the program: their commands are enabled.
    EXPECT_TRUE(m_ventana->Item("ConfiguracionPersonal1")->Enabled());
    TMenuItem* globales = BuscarItemPorCaption(m_ventana->MainMenu1->Items(), "&Globales");
    ASSERT_NE(globales, nullptr);
    EXPECT_TRUE(globales->Enabled());
    // The commands whose window this installation lacks are disabled, not silent.
    TMenuItem* informes = BuscarItemPorCaption(m_ventana->MainMenu1->Items(),
                                               "Configuración de Informes Personalizados");
    ASSERT_NE(informes, nullptr);
    EXPECT_FALSE(informes->Enabled());
    EXPECT_TRUE(m_ventana->isVisible());
}

TEST_F(ComandosMenuTest, SalirCierraLaVentanaTrasResolverLaTransaccion)
{
    ASSERT_TRUE(Mostrar());
    // A transaction left open on purpose: leaving must resolve it and tell the user, and then
    // still close the window.
    ASSERT_TRUE(m_marco->IniciarTransaccion());
    ASSERT_TRUE(TransaccionEnCurso);
    m_ventana->Item("Salir1")->Click();
    EXPECT_FALSE(m_ventana->isVisible());
    EXPECT_FALSE(TransaccionEnCurso);
    EXPECT_TRUE(Mostrado("Un proceso anterior no ha finalizado correctamente"));
}

TEST_F(ComandosMenuTest, LaConfiguracionPersonalSeAbreYSiFaltaSeDice)
{
    // Showing the window also runs the start-up checks, whose option names the fixture's wrapper
    // has noted by the time this returns.
    ASSERT_TRUE(Mostrar());
    // The start-up checks ran, in their order, and found nothing on this installation.
    EXPECT_EQ(m_diagnosticos, QStringList({"Configuracion", "RegistroDLL", "MotorBaseDatos"}));
    EXPECT_TRUE(m_informesDiagnostico.isEmpty()) << m_informesDiagnostico.join("").toStdString();
    ConfiguracionPersonalManager();
    EXPECT_TRUE(Hijos().contains("fGENECUSR"));
    CerrarHijos();
    // With the class out of the registry, the same command must explain itself with a message
    // instead of doing nothing.
    TRegistroClases::Instance().Eliminar("TfGENECUSR");
    ConfiguracionPersonalManager();
    EXPECT_TRUE(Mostrado("La clase TfGENECUSR no está disponible en esta instalación."));
}

TEST_F(ComandosMenuTest, CambioEmpresaOfreceLasEmpresasDelUsuario)
{
    ASSERT_TRUE(Mostrar());
    Ejecutar("INSERT INTO EMPRESA (Codigo, Nombre, Abreviatura) VALUES (2, 'DOS', 'E2')");
    ASSERT_TRUE(General().CreateDatabase("XOQMODELO2"));
    // Four entries but two offers: 5 has no row in EMPRESA and "X" is not a number, so neither may
    // appear in the list.
    Ejecutar("UPDATE USUARIO SET Empresas = '1\r\n2\r\n5\r\nX' WHERE Codigo = 'ADMIN'");
    const auto anterior = BuscarYSeleccionarOpcion();
    QStringList ofrecidas;
    QString parametros;
    BuscarYSeleccionarOpcion() = [&](const QString& p, const QStringList& lista) {
        parametros = p;
        ofrecidas = lista;
        // The answer is the text of an offered line; the code in front of the dash becomes the
        // active company, here 2.
        return QStringLiteral("2 - DOS");
    };
    m_ventana->Item("CambioEmpresa1")->Click();
    // Put back before the checks, because the replacement writes to local variables of this test.
    BuscarYSeleccionarOpcion() = anterior;
    EXPECT_TRUE(parametros.contains("Titulo=Cambio de Empresa"));
    EXPECT_EQ(ofrecidas, QStringList({"1 - EMPRESA 1", "2 - DOS"}));
    EXPECT_EQ(CodigoEmpresaActiva, 2);
    EXPECT_EQ(m_marco->Database->DatabaseName(), "XOQMODELO2");
}

TEST_F(ComandosMenuTest, VerificacionDeFirmaInformaOExplicaElMotivo)
{
    ASSERT_TRUE(Mostrar());
    const QString xml = m_carpeta.File("factura.xml");
    {
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Well-formed XML without a signature, so the report must count 0 signatures and still be
        // shown. The enclosing block closes the file before it is read.
        f.write("<?xml version=\"1.0\"?><Factura><Numero>1</Numero></Factura>");
    }
    // The file dialog captures this variable by reference, so changing it below changes what the
    // user "picks" at the next click.
    QString elegido = xml;
    ModuloDatos->DialogoArchivo = [&](const QString&, const QString& filtro, const QString&, bool) {
        EXPECT_EQ(filtro, "Todos los archivos (*.*)|*.*");
        return elegido;
    };
    QString titulo, html, opciones;
    VisorDetalleHTML() = [&](const QString& t, const QString& h, const QString& o) {
        titulo = t;
        html = h;
        opciones = o;
    };
    m_ventana->Item("VerificacionFirmaElectronica1")->Click();
    EXPECT_EQ(titulo, "Verificación de Firma Electrónica");
    EXPECT_EQ(opciones, "Interprete=HTML\r\nFormato=500,400");
    EXPECT_TRUE(html.startsWith("<font face=\"Verdana\" size=\"2\"><center><b>Información de "
                                "verificación de firma electrónica del archivo: </b>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<b>Tipo Documento: </b>XML<br>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<b>Numero Firmas: </b>0<br>")) << html.toStdString();

    // A file that cannot be read takes the other path: a message with the reason.
    elegido = m_carpeta.File("no-existe.pdf");
    m_ventana->Item("VerificacionFirmaElectronica1")->Click();
    EXPECT_TRUE(Mostrado("¡La verificación no ha sido correcta!. Motivo: "));
    // Cancelling the file dialog does nothing.
    elegido.clear();
    // Emptied so that the report of the first click is not mistaken for a new one.
    html.clear();
    // Earlier messages are still in the sink, so the check compares the count and does not expect
    // an empty list.
    const qsizetype mensajes = m_mensajes.Shown().size();
    m_ventana->Item("VerificacionFirmaElectronica1")->Click();
    EXPECT_EQ(m_mensajes.Shown().size(), mensajes);
    EXPECT_TRUE(html.isEmpty());
}

TEST(HtmlVerificacionFirma, UnaLineaPorDatoYSaltoAntesDeLaFecha)
{
    // Input with one of each kind: a path with "<" and ">" that must be escaped, two lines without
    // "=" that produce no output, and two values, of which the date gets an extra line break
    // before it.
    const QString html = HtmlVerificacionFirma(
        "/tmp/a<b>.pdf",
        "[VerificarFirmaElectronica]\r\nVerificado\r\nFirma1.Firmante=Ana\r\nFirma1.FechaFirma="
        "01/02/2026\r\n");
    EXPECT_TRUE(html.contains("archivo: </b>/tmp/a&lt;b&gt;.pdf</center><br><br>"));
    EXPECT_TRUE(html.contains("Ana<br><br><b>"));
    EXPECT_TRUE(html.endsWith("01/02/2026<br></font>"));
    EXPECT_FALSE(html.contains("Verificado"));
}

TEST_F(ComandosMenuTest, ElAvisoDelNuevoAspectoSaleUnaVezYQuedaAnotado)
{
    TConfiguracionInicio& cfg = ConfiguracionInicio();
    // With no notice on record, the one about the new look is due at the first show.
    cfg.NotificacionesUsuario.clear();
    cfg.AspectoAplicacion = "Vizorera";
    ASSERT_TRUE(Mostrar());
    auto avisos = [this] {
        int n = 0;
        for (const auto& e : m_mensajes.Shown())
            n += e.text.contains("tiene ahora un nuevo aspecto (tema Vizorera)") ? 1 : 0;
        return n;
    };
    EXPECT_EQ(avisos(), 1);
    m_ventana->FormActivate();
    // Makes the next activation count as the first again, so what holds the notice back is the
    // record of it and not this flag.
    MainFormActivated = false;
    m_ventana->FormActivate();
    EXPECT_EQ(avisos(), 1);
    const TIniFile ini(cfg.ArchivoConfiguracion);
    const QString seccion =
        SeccionConfiguracionUsuario(TSistemaOperativo::Actual().NombreUsuario());
    // The record is a comma-ended list under a key for the version, so "Tema," means that the look
    // notice has been shown.
    EXPECT_EQ(ini.ReadString(seccion, ClaveNotificacionesVersion(), {}), "Tema,");
    EXPECT_EQ(ini.ReadString(seccion, "AspectoAplicacion", {}), "Vizorera");
    // Written by SetUp before the program stored its own values; it must survive them.
    EXPECT_EQ(ini.ReadString("Microsoft SQL Server", "MotorBaseDatos", {}), "SQLite");
}

// The log-in window over the real USUARIO rows: the password box is there only for a user
// who has a password.
TEST_F(ComandosMenuTest, SinClaveNoSePideClave)
{
    ASSERT_TRUE(PrimerInicio());
    // PEPE is stored with the hash of a password, while ADMIN has none, which gives the log-in
    // window both cases.
    Ejecutar("INSERT INTO USUARIO (Codigo, Nombre, Categoria, ClaveAcceso, CodigoUsuarioPerfil, "
             "Empresas, ProgramasNoAccesibles, ProgramasSoloLectura, ProgramasActivos, Favoritos, "
             "Configuracion) VALUES ('PEPE', 'Pepe', 'Normal', ?, '', '1', '', '', '', '', '')",
             {CalcularHashClaveAcceso("secreta")});
    // The starting values are the opposite of the expected ones, so the checks cannot pass unless
    // the lambda really read the window.
    bool claveAdmin = true, clavePepe = false, visto = false;
    QTimer timer;
    timer.setInterval(20);
    // Runs inside the log-in window's own event loop, since the call below returns only after that
    // window is closed.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* ventana = qobject_cast<TfKMUVACCE*>(QApplication::activeModalWidget());
        if (!ventana)
            return;
        // Stopped before the fields are touched, so the steps run once.
        timer.stop();
        visto = true;
        ventana->EditUsuario->setText("ADMIN");
        claveAdmin = ventana->EditClave->isEnabled();
        ventana->EditUsuario->setText("PEPE");
        clavePepe = ventana->EditClave->isEnabled();
        ventana->EditUsuario->setText("ADMIN");
        // Text in the password box must not matter for a user without a password: the log-in is
        // still expected to succeed.
        ventana->EditClave->setText("cualquiera");
        ventana->accept();
    });
    timer.start();
    // A way out if the steps never ran. Tying it to the local timer cancels it when the test ends.
    QTimer::singleShot(kPlazoVentanaMs, &timer, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    QString usuario;
    EXPECT_TRUE(EjecutarAccesoUsuario(*ModuloDatos, usuario));
    EXPECT_TRUE(visto);
    EXPECT_FALSE(claveAdmin);
    EXPECT_TRUE(clavePepe);
    EXPECT_EQ(usuario, "ADMIN");
}

TEST_F(ComandosMenuTest, EmpresaDanadaAlArrancarSeRechazaSinTocarNingunArchivo)
{
    ASSERT_TRUE(PrimerInicio());
    Ejecutar("INSERT INTO EMPRESA (Codigo, Nombre, Abreviatura) VALUES (7, 'SIETE', 'E7')");
    ASSERT_TRUE(General().CreateDatabase("XOQMODELO7"));
    Ejecutar("UPDATE USUARIO SET Empresas = '7' WHERE Codigo = 'ADMIN'");
    // The window, the data module and the connection are let go in this order before the file is
    // damaged, so nothing keeps working on an open copy of it.
    m_ventana.reset();
    delete ModuloDatos;
    m_marco->Database->Close();
    Danar("XOQMODELO7");
    Modulo("TMDAlmacen");
    // Cleared after registering TMDAlmacen, so an empty record at the end proves that no test
    // module was created for the refused company.
    OrdenCreacion().clear();
    m_mensajes.Clear();
    // Taken after the damage: the damaged file itself must also stay byte for byte as it is.
    const auto antes = Huellas();
    // Without the damaged file in the map, the comparison at the end would say nothing about it.
    ASSERT_TRUE(antes.contains("XOQMODELO7.db"));
    // A new run: no company is active before the first show.
    CodigoEmpresaActiva = 0;
    m_ventana = std::make_unique<TfKMUVMENU>();
    // Counts the request to end instead of ending the test program.
    m_ventana->Terminar = [this] { ++m_terminaciones; };
    Sesion("ADMIN");
    // Company 7 is the user's one company, so refusing it leaves none to enter and the program
    // asks to end, once.
    EXPECT_FALSE(m_ventana->FormShow());
    EXPECT_EQ(m_terminaciones, 1);
    EXPECT_TRUE(Mostrado("¡No ha sido posible abrir la base de datos XOQMODELO7 de la empresa 7!. "
                         "Motivo: La base de datos está dañada"));
    EXPECT_TRUE(Mostrado("¡Ud. no tiene acceso a ninguna empresa!"));
    EXPECT_EQ(CodigoEmpresaActiva, 0);
    EXPECT_TRUE(OrdenCreacion().isEmpty()) << OrdenCreacion().join(",").toStdString();
    EXPECT_EQ(Huellas(), antes);
}

TEST_F(ComandosMenuTest, CambioAEmpresaDanadaConservaLaEmpresaActiva)
{
    Modulo("TMDAlmacen");
    ASSERT_TRUE(PrimerInicio());
    Ejecutar("INSERT INTO EMPRESA (Codigo, Nombre, Abreviatura) VALUES (2, 'DOS', 'E2')");
    ASSERT_TRUE(General().CreateDatabase("XOQMODELO2"));
    Ejecutar("UPDATE USUARIO SET Empresas = '1\r\n2' WHERE Codigo = 'ADMIN'");
    Danar("XOQMODELO2");
    // Opens a window of company 1, so the test can tell that a refused change closes nothing.
    Ventana("TfFACTCLIE");
    m_ventana->Item("Clientes1")->Click();
    // The two modules are remembered by address: the same objects must still be there afterwards,
    // which means that the new database is tried before the old company is taken down.
    TModuloDatos* modulo = ModuloDatos;
    QObject* almacen = TRegistroClases::Instance().InstanciaDe("TMDAlmacen");
    const auto antes = Huellas();
    m_ventana->BusquedaEmpresa = [](const QString&) { return 2; };
    m_ventana->CambioEmpresa1Click();
    EXPECT_TRUE(Mostrado("¡No ha sido posible abrir la base de datos XOQMODELO2 de la empresa 2!"));
    EXPECT_EQ(CodigoEmpresaActiva, 1);
    EXPECT_EQ(m_marco->Database->DatabaseName(), "XOQMODELO1");
    // The name alone would not show a connection that was closed and never opened again.
    EXPECT_TRUE(m_marco->Database->Connected());
    EXPECT_EQ(ModuloDatos, modulo);
    EXPECT_EQ(TRegistroClases::Instance().InstanciaDe("TMDAlmacen"), almacen);
    EXPECT_EQ(FormulariosHijos(m_ventana->AreaMDI).size(), 1);
    EXPECT_EQ(Huellas(), antes);
}

TEST_F(ComandosMenuTest, AcercaDeSeCierraConIntroYConEscape)
{
    ASSERT_TRUE(Mostrar());
    for (const int tecla : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        bool forzada = false;
        // Fires inside the About window's event loop, after the click below has opened it.
        QTimer::singleShot(50, m_ventana.get(), [&] {
            QPointer<TfGENEACER> acerca = m_ventana->findChild<TfGENEACER*>();
            ASSERT_FALSE(acerca.isNull());
            // The focus decides what Enter presses; it is put on Button1 so that the key goes to
            // the button that closes the window.
            acerca->Button1->setFocus();
            QTest::keyClick(acerca->Button1, Qt::Key(tecla));
            // Deadline: a window the key did not close is closed here and the test fails.
            QTimer::singleShot(3000, m_ventana.get(), [&forzada, acerca] {
                // acerca is a QPointer and becomes null once the window is freed. It is tested
                // first, so forzada, which belongs to a loop pass that may be over by now, is
                // touched only while the window is still open.
                if (acerca && acerca->isVisible()) {
                    forzada = true;
                    acerca->Close();
                }
            });
        });
        m_ventana->Acercade1Click();
        EXPECT_FALSE(forzada) << tecla;
    }
    // The remote-support button was never pressed by Enter.
    EXPECT_FALSE(Mostrado("soporte remoto"));
    EXPECT_TRUE(m_externos.isEmpty());
}

// Pictures for a person to look at: the main window with its side menu, and a message
// window, kept beside the test program.
TEST_F(ComandosMenuTest, CapturasDeLaVentanaPrincipalYDeUnMensaje)
{
    // The side menu is chosen before the window is shown, as the layout is built during the
    // log-in.
    ConfiguracionInicio().ModalidadInterfazOperativa = "Lateral";
    ConfiguracionInicio().URLAccesoMenuWebDistribuidor = "https://www.ejemplo.es/distribuidor";
    m_marco->URLMenuWebDistribuidor = "https://www.ejemplo.es/distribuidor";
    ASSERT_TRUE(Mostrar());
    m_ventana->resize(1024, 700);
    QApplication::processEvents();
    auto* barra = m_ventana->findChild<QTreeWidget*>("GroupBarMenu");
    ASSERT_NE(barra, nullptr);
    EXPECT_TRUE(barra->isVisible());
    for (int i = 0; i < barra->topLevelItemCount(); ++i)
        EXPECT_FALSE(barra->topLevelItem(i)->icon(0).isNull()) << i;
    barra->topLevelItem(1)->setExpanded(true);
    // No group shows a "-" entry: separators are lines.
    EXPECT_TRUE(barra->findItems("-", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    EXPECT_TRUE(barra->findItems("--", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
    // Every toolbar button lies inside the side panel.
    QWidget* panel = m_ventana->findChild<QWidget*>("PanelGroupBarMenu");
    for (QToolButton* b : panel->findChildren<QToolButton*>()) {
        // The position is converted to the panel's coordinates first, because a button may sit in
        // a container inside it.
        const QRect r(b->mapTo(panel, QPoint(0, 0)), b->size());
        EXPECT_TRUE(panel->rect().contains(r)) << b->objectName().toStdString();
        // Two pixels less than the preferred width are tolerated; a narrower button would cut its
        // caption.
        EXPECT_GE(b->width(), b->sizeHint().width() - 2) << b->objectName().toStdString();
    }
    const QString carpeta = QCoreApplication::applicationDirPath();
    EXPECT_TRUE(m_ventana->grab().save(carpeta + "/tarvelo_menu_lateral.png"));

    // A one-sentence message keeps its sentence on one or two lines.
    TDialogMessageSink dialogo;
    bool capturado = false;
    int lineas = 0;
    QPoint centro;
    // Arranged before Show(), which does not return until the message window is closed. The action
    // therefore measures, captures and closes the window from within.
    AlAparecer([](QWidget* w) { return w == TDialogMessageSink::VentanaVisible(); },
               [&](QWidget* w) {
                   auto* ventana = static_cast<QDialog*>(w);
                   centro = ventana->geometry().center();
                   if (auto* texto = ventana->findChild<QLabel*>("TextoMensaje")) {
                       // The height the text needs at its present width, divided by the line
                       // spacing. The division rounds down: 32 over 15 gives 2.
                       lineas = texto->heightForWidth(texto->width()) / texto->fontMetrics().lineSpacing();
                       capturado = ventana->grab().save(carpeta + "/tarvelo_mensaje.png");
                   }
                   // Outside the check for the label, so the window closes and Show() returns even
                   // if the label was not found.
                   ventana->reject();
               },
               "the message");
    dialogo.Show("A",
                 "¡No ha sido posible abrir la base de datos XOQMODELO7 de la empresa 7!. Motivo: "
                 "La base de datos está dañada o no es una base de datos.",
                 {}, false);
    EXPECT_TRUE(capturado);
    // Up to three lines are accepted, one more than usual, since the width of the text depends on
    // the font in use.
    EXPECT_LE(lineas, 3);
    // No window manager places it: it opens centred on the main window.
    EXPECT_LE((centro - m_ventana->geometry().center()).manhattanLength(), 40)
        << centro.x() << "," << centro.y();
}

} // namespace

namespace
{

// The dashboard set to start hidden: "Abrir Mi Dashboard" opens it, and opens it again after
// the user closed it.
TEST_F(ComandosMenuTest, AbrirMiDashboardTraeDeVueltaUnDashboardCerrado)
{
    // Stored under the user's own section before the first show, when the starting state of the
    // dashboard is decided.
    GrabarValorArchivoINI(ConfiguracionInicio().ArchivoConfiguracion,
                          SeccionConfiguracionUsuario(TSistemaOperativo::Actual().NombreUsuario()),
                          "SituacionInicialMiDashboard", "Oculto");
    Ventana("TfGENEDASH");
    ASSERT_TRUE(Mostrar());
    TMenuItem* aplicacion = m_ventana->Item("Aplicacion");
    ASSERT_TRUE(aplicacion);
    TMenuItem* abrir = BuscarItemPorNombre(aplicacion, "AbrirMiDashboard");
    ASSERT_TRUE(abrir);
    // Makes sure that the first click starts from a hidden dashboard, or the loop would prove
    // nothing.
    EXPECT_FALSE(Hijos().contains("fGENEDASH"));
    // The first pass opens the dashboard that started hidden, the second the one the user has
    // closed; the second fails if the command keeps relying on the freed window.
    for (int vez = 0; vez < 2; ++vez) {
        abrir->Click();
        ASSERT_TRUE(Hijos().contains("fGENEDASH")) << vez;
        auto* dashboard = m_ventana->findChild<TForm*>("fGENEDASH");
        ASSERT_TRUE(dashboard);
        EXPECT_EQ(dashboard->WindowState(), wsNormal);
        dashboard->Close();
        // The closed dashboard goes away by deferred deletion, which must be delivered before the
        // list of children is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(Hijos().contains("fGENEDASH")) << vez;
    }
}

} // namespace
