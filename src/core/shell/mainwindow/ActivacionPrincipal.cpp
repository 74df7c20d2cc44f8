/*
 * Does the main window's work on activation and offers a few services around it.
 * MainFormActivateStandard gives the new-look notice, prepares the menu and starts the assistant's
 * warm-up thread, with MainFormActivated limiting the menu and the thread to the first activation.
 * AbrirMiDashboard adds the dashboard's submenu and opens its window according to a state read
 * from the configuration file and cached in g_situacionDashboard. The remaining functions choose a
 * print form with its printer, check the helper library and record the started window for a
 * startup test.
 */
#include "core/shell/mainwindow/ActivacionPrincipal.h"

#include "core/dialogs/TfGENEDIAG.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TextosINI.h"
#include "core/data/module/SecretosMemo.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/mainwindow/DefinicionMenu.h"
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "core/shell/mainwindow/MenuLateral.h"
#include "core/shell/mainwindow/TfKMUVMENU.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/ConsultaIA.h"
#include "core/shell/startup/NotificacionesUsuario.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/SistemaOperativo.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QRegularExpression>
#include <QThread>

bool MainFormActivated = false;

namespace
{

bool g_calentamiento = false;
QString g_situacionDashboard;
// The configuration file the state was read from: another file is another installation.
QString g_archivoSituacionDashboard;

void AvisoNuevoAspecto()
{
    TConfiguracionInicio& cfg = ConfiguracionInicio();
    // The commas added at both ends make the search match whole entries only: "Tema," becomes
    // ",Tema,," and is found, while "Tema2," becomes ",Tema2,," and is not.
    if ((QLatin1Char(',') + cfg.NotificacionesUsuario + QLatin1Char(','))
            .contains(QLatin1String(",Tema,")))
        return;
    MensajeInformacion(
        QStringLiteral("Tarvelo tiene ahora un nuevo aspecto (tema ") +
        SepararPalabras(cfg.AspectoAplicacion) + QStringLiteral("). ") +
        QStringLiteral("Si desea volver al formato anterior, o escoger uno nuevo, "
                       "puede cambiarlo ") +
        QStringLiteral("en su Configuración Personal (dentro del menú Aplicación)."));
    // Once per user and release: the notice is recorded as seen, with the look it announced.
    cfg.NotificacionesUsuario += QStringLiteral("Tema,");
    const QString seccion = SeccionConfiguracionUsuario(TSistemaOperativo::Actual().NombreUsuario());
    try {
        GrabarValorArchivoINI(cfg.ArchivoConfiguracion, seccion, ClaveNotificacionesVersion(),
                              cfg.NotificacionesUsuario);
        GrabarValorArchivoINI(cfg.ArchivoConfiguracion, seccion,
                              QStringLiteral("AspectoAplicacion"), cfg.AspectoAplicacion);
    } catch (const std::exception&) {
        // No configuration file to write into: the notice stays seen for this run.
    }
}

void IniciarCalentamiento()
{
    // The flag turns true only after the thread has been started, so each early return and each
    // exception leaves it false.
    g_calentamiento = false;
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    if (cfg.NivelAccesoIA == QLatin1String("Ninguno") || !CalentamientoAsistente() || !ModuloDatos)
        return;
    try {
        const QString memo = ModuloDatos->ParamGeneralTexto(QStringLiteral("CfgIAG"));
        const QString clave =
            RevelarValorSecreto(ValorDeLista(QStringLiteral("ChatGPTAPIKey"), memo)).trimmed();
        const QString modelo = ValorDeLista(QStringLiteral("LangModel"), memo);
        if (clave.isEmpty())
            return;
        // The description of the database the build writes beside the program.
        QStringList archivos;
        for (const QString& a : QStringLiteral("Database.txt;Forgkeys.txt;DBFuncs.txt").split(';'))
            archivos << cfg.CarpetaPrograma + QStringLiteral("data/") + a.trimmed();
        // The thread owns copies of what it needs and touches nothing else.
        auto trabajo = CalentamientoAsistente();
        QThread* hilo = QThread::create([trabajo, clave, modelo, archivos] {
            // An exception leaving the thread's function would end the whole program, so a failed
            // warm-up is dropped here without a message.
            try {
                trabajo(clave, modelo, archivos);
            } catch (...) {
            }
        });
        // The thread object has no parent, so it deletes itself once it has finished.
        QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
        hilo->start();
        g_calentamiento = true;
    } catch (...) {
    }
}

} // namespace

// True means that the thread was started, not that its work has ended or succeeded.
bool CalentamientoIniciado()
{
    return g_calentamiento;
}

void MainFormActivateStandard(TfKMUVMENU* Sender)
{
    if (!Sender)
        return;
    // This stands before the MainFormActivated test, so it runs on each activation; the list in
    // NotificacionesUsuario is what stops the notice from being repeated.
    AvisoNuevoAspecto();
    if (MainFormActivated)
        return;
    if (ConfiguracionInicio().ModalidadInterfazOperativa == QLatin1String("Lateral")) {
        // The side menu is created before SetOpcionesMenu runs, and the logo then moves 200 pixels
        // to the right: from x = 10 to x = 210, for instance.
        CreacionMenuLateral(Sender);
        Sender->SetOpcionesMenu(Sender);
        if (Sender->ImagenLogotipo)
            Sender->ImagenLogotipo->move(Sender->ImagenLogotipo->x() + 200,
                                         Sender->ImagenLogotipo->y());
    } else {
        Sender->SetOpcionesMenu(Sender);
    }
    IniciarCalentamiento();
    MainFormActivated = true;
}

namespace
{

// The dashboard's initial state is a setting of the operating-system user's section of the
// configuration file, where the personal configuration window writes it; read once per run.
QString SituacionDashboard()
{
    const QString archivo = ConfiguracionInicio().ArchivoConfiguracion;
    // The state is read again when the cache is empty or the configuration file is another one.
    // "Desactivado" is stored before reading, so it serves both as the default value and as the
    // result when reading throws.
    if (g_situacionDashboard.isEmpty() || g_archivoSituacionDashboard != archivo) {
        g_archivoSituacionDashboard = archivo;
        g_situacionDashboard = QStringLiteral("Desactivado");
        try {
            g_situacionDashboard = LeerValorArchivoINI(
                archivo, SeccionConfiguracionUsuario(TSistemaOperativo::Actual().NombreUsuario()),
                QStringLiteral("SituacionInicialMiDashboard"), g_situacionDashboard);
        } catch (const std::exception&) {
            // No configuration file: the dashboard stays off.
        }
    }
    return g_situacionDashboard;
}

// The window is looked up by object name at each call and no pointer is kept, so a dashboard that
// has been destroyed gives nullptr instead of a dangling pointer.
QObject* VentanaDashboard()
{
    return fKMUVMENU ? fKMUVMENU->findChild<QObject*>(QStringLiteral("fGENEDASH")) : nullptr;
}

} // namespace

// Any state other than the three tested leaves the menu without the dashboard entry. The function
// can be called repeatedly: the submenu is built the first time and found by its name afterwards.
void AbrirMiDashboard(TMainMenu* MainMenu)
{
    const QString estado = SituacionDashboard();
    if (estado != QLatin1String("Activado") && estado != QLatin1String("Minimizado") &&
        estado != QLatin1String("Oculto"))
        return;
    if (!fKMUVMENU)
        return;
    TMenuItem* aplicacion = fKMUVMENU->Item(QStringLiteral("Aplicacion"));
    if (!aplicacion)
        return;
    TMenuItem* dashboard = BuscarItemPorNombre(aplicacion, QStringLiteral("MiDashboard"));
    if (!dashboard) {
        // The separator and the entry end up together whatever the length of the menu. With 8
        // items they go to positions 5 and 6; with 3 items the separator goes to 3, the count
        // becomes 4 and the entry goes to 4.
        aplicacion->Insert(qMin(5, aplicacion->Count()),
                           new TMenuItem(aplicacion, QStringLiteral("-")));
        dashboard = new TMenuItem(aplicacion, QStringLiteral("Mi Dashboard"));
        dashboard->SetName(QStringLiteral("MiDashboard"));
        aplicacion->Insert(qMin(6, aplicacion->Count()), dashboard);
        const char* const entradas[][2] = {{"Abrir Mi Dashboard", "AbrirMiDashboardClick"},
                                           {"Cerrar Mi Dashboard", "CerrarMiDashboardClick"},
                                           {"-", nullptr},
                                           {"Guardar la Configuración Actual de Mi Dashboard",
                                            "GuardarConfiguracionActualMiDashboardClick"},
                                           {"-", nullptr},
                                           {"Ocultar Mi Dashboard", "OcultarMiDashboardClick"},
                                           {"Mostrar Mi Dashboard", "MostrarMiDashboardClick"}};
        // A null operation marks a separator, which gets no click handler.
        for (const auto& e : entradas) {
            auto* item = new TMenuItem(dashboard, QString::fromUtf8(e[0]));
            if (e[1]) {
                const QByteArray operacion(e[1]);
                if (operacion == "AbrirMiDashboardClick") {
                    // Also when the dashboard was closed: the window opens again first.
                    item->SetName(QStringLiteral("AbrirMiDashboard"));
                    // The handler calls this same function again, by then with the submenu in
                    // place, and afterwards passes the operation to the window if there is one.
                    item->OnClick = [MainMenu, operacion](QObject* s) {
                        AbrirMiDashboard(MainMenu);
                        if (QObject* d = VentanaDashboard())
                            InvocarOperacion(d, operacion.constData(), s);
                    };
                } else {
                    item->OnClick = [operacion](QObject* s) {
                        // These operations need an open dashboard; without one the click does
                        // nothing.
                        if (QObject* d = VentanaDashboard())
                            InvocarOperacion(d, operacion.constData(), s);
                    };
                }
            }
            dashboard->Add(item);
        }
    }
    for (int i = 0; i < dashboard->Count(); ++i)
        dashboard->Items(i)->SetEnabled(true);
    // At first only the menu is prepared. The cached state changes to "Activado", so the next
    // call, such as the one from "Abrir Mi Dashboard", goes on to open the window. The
    // configuration file is not changed.
    if (estado == QLatin1String("Oculto")) {
        g_situacionDashboard = QStringLiteral("Activado");
        return;
    }
    TForm* form = nullptr;
    try {
        LlamarPrograma(QStringLiteral("TfGENEDASH"), form, QStringLiteral("fGENEDASH"));
        if (estado != QLatin1String("Minimizado"))
            form->SetWindowState(wsNormal);
    } catch (const std::exception&) {
        // The dashboard is not part of this installation: the menu stays.
    }
}

// Returns a reference, so the program installs its printer dialog by assigning to the result.
// While none is assigned, SeleccionarImpreso has no dialog to fall back on and answers "Cancelar"
// if the form has no printer.
std::function<QString()>& DialogoImpresora()
{
    static std::function<QString()> dialogo;
    return dialogo;
}

// Returns the form's code and the printer joined by "|", or "Cancelar" if either is not obtained.
// Choosing "F1 - Factura" with the printer "P1" gives "F1|P1".
QString SeleccionarImpreso(const QString& TipoDocumento)
{
    if (!ModuloDatos || !ModuloDatos->SeleccionOpciones)
        return QStringLiteral("Cancelar");
    const QString lineas = ModuloDatos->EjecutarSentenciaSQL(
        QStringLiteral(
            "SELECT Codigo + ' - ' + Descripcion   FROM IMPRESO   WHERE TipoDocumento = ") +
            EntreComillas(TipoDocumento),
        QStringLiteral("Database"));
    const QString elegido = ModuloDatos->SeleccionOpciones(
        QStringLiteral("Titulo=Seleccione el impreso\r\nFormato=0,0,300,0"),
        lineas.startsWith(QLatin1String("Error")) ? QString() : lineas);
    // Only the text before the first " - " is the code, so a description may contain that
    // separator, but a code may not.
    const QString codigo = elegido.section(QStringLiteral(" - "), 0, 0).trimmed();
    if (codigo.isEmpty() || elegido.startsWith(QLatin1String("Cancelar")))
        return QStringLiteral("Cancelar");
    // The printer is stored per form and computer. A query error counts as no printer assigned,
    // which leads to the dialog; the printer picked there is returned but not stored here.
    QString impresora = ModuloDatos->EjecutarSentenciaSQL(
        QStringLiteral("SELECT IdImpresora FROM QMIMPRES   WHERE CodigoImpreso = ") +
            EntreComillas(codigo) + QStringLiteral("    AND IdFromDevice = ") +
            EntreComillas(ConfiguracionInicio().NombreEquipo),
        QStringLiteral("Database"));
    if (impresora.startsWith(QLatin1String("Error")))
        impresora.clear();
    impresora = impresora.trimmed();
    if (impresora.isEmpty()) {
        impresora = DialogoImpresora() ? DialogoImpresora()() : QString();
        if (impresora.isEmpty())
            return QStringLiteral("Cancelar");
    }
    return codigo + QLatin1Char('|') + impresora;
}

bool DiagnosticoInstalacion(QStringList* Informe, bool Silencioso)
{
    // In place of registering libraries in the system: the program's own helper library is
    // linked in; it is checked by making it work.
    const QString error = ComprobarLibreriaAuxiliar();
    const bool correcto = error.isEmpty();
    const QStringList lineas = {correcto ? QStringLiteral("TbcUtilidades=OK")
                                         : QStringLiteral("TbcUtilidades=Error: ") + error};
    // Informe may be null. The result and the report are the same in silent mode, which only
    // leaves out the message.
    if (Informe)
        *Informe = lineas;
    if (!Silencioso)
        MensajeInformacion(QStringLiteral("Diagnóstico de la instalación:\r\n") +
                           lineas.join(QStringLiteral("\r\n")));
    return correcto;
}

// Works only when the environment variable names a folder; in a normal start it returns at once.
// It must run after the menu has been built, as it records the menu's contents.
void DiagnosticoArranquePrueba(TfKMUVMENU* Ventana)
{
    const QString carpeta = qEnvironmentVariable("TARVELO_PRUEBA_ARRANQUE");
    if (carpeta.isEmpty() || !Ventana)
        return;
    QDir().mkpath(carpeta);
    QStringList lineas;
    lineas << QStringLiteral("Titulo=") + Ventana->Caption()
           << QStringLiteral("Usuario=") + CodigoUsuarioActivo
           << QStringLiteral("Empresa=") + QString::number(CodigoEmpresaActiva)
           << QStringLiteral("BaseDatos=") +
                  (fGENEINIC ? fGENEINIC->Database->DatabaseName() : QString())
           << QStringLiteral("MenuLateral=") +
                  (Ventana->findChild<QWidget*>(QStringLiteral("PanelGroupBarMenu"))
                       ? QStringLiteral("SI")
                       : QStringLiteral("NO"));
    TMenuItem* raiz = Ventana->MainMenu1->Items();
    // Each top-level entry gives a line with its caption and the number of items ItemsMenu returns
    // for it, such as "Menu=Ventas|12".
    for (int i = 0; i < raiz->Count(); ++i) {
        TMenuItem* top = raiz->Items(i);
        lineas << QStringLiteral("Menu=") + top->Caption() + QLatin1Char('|') +
                      QString::number(ItemsMenu(top).size());
    }
    QFile archivo(QDir(carpeta).filePath(QStringLiteral("menu.txt")));
    if (archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        archivo.write(lineas.join(QLatin1Char('\n')).toUtf8() + '\n');
    archivo.close();
    // The size is set before the picture is taken, so that pictures from different runs can be
    // compared.
    Ventana->resize(1024, 700);
    Ventana->grab().save(QDir(carpeta).filePath(QStringLiteral("ventana.png")));
    // This asks the event loop to end with code 0; the call itself returns, and the program leaves
    // once control is back in the loop.
    QCoreApplication::exit(0);
}
