/*
 * Brings the program up in stages: the settings, the hooks through which other modules reach the
 * dialogs and the restart, then the program-wide windows. TArranquePrograma::Iniciar walks the
 * list given by VentanasPrograma and gives up at the framework form if that form reports a failed
 * start. The stages share the settings behind ConfiguracionInicio(), so these must be in place
 * before the window list is computed. The restart functions stand apart: they launch a new process
 * from the same settings and then end this one.
 */
#include "core/shell/mainwindow/ArranquePrograma.h"

#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/TraduccionForm.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosListas.h"
#include "core/dialogs/TfGENECALC.h"
#include "core/dialogs/TfGENEDOCE.h"
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "core/shell/mainwindow/MenuLateral.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/mainwindow/AccesoUsuario.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/mainwindow/TfKMUVMENU.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "core/shell/startup/RutinasProceso.h"
#include "platform/base/IniFile.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace
{

// The shared windows this program holds itself; the others register when they are built.
void RegistrarVentanasComunes()
{
    // A class registered beforehand keeps its registration, so these two entries are only
    // fallbacks.
    auto& registro = TRegistroClases::Instance();
    if (!registro.TieneVentana(QStringLiteral("TfGENECALC")))
        RegistrarClaseVentana<TfGENECALC>(QStringLiteral("TfGENECALC"));
    if (!registro.TieneVentana(QStringLiteral("TfGENEDOCE")))
        RegistrarClaseVentana<TfGENEDOCE>(QStringLiteral("TfGENEDOCE"));
    // The electronic-documents window opens through the launcher, so that it is logged and
    // reused like every other window.
    TfGENEDOCE::Lanzador = [](const QString& Clase, const QString& NombreForm) {
        TForm* form = nullptr;
        LlamarPrograma(Clase, form, NombreForm);
        return form;
    };
    // The side menu's favourites configuration and menu search use the list dialogs.
    IntercambiarListas() = [](const QString& Parametros, QStringList& ListaA, QStringList& ListaB) {
        // Without arguments the name gives the hook to fill; with three it is the dialog function,
        // so this is not a recursion.
        return IntercambiarListas(Parametros, ListaA, ListaB);
    };
    BuscarYSeleccionarOpcion() = [](const QString& Parametros, const QStringList& Lista) {
        return BuscarYSeleccionarOpcion(Parametros, Lista);
    };
}

// Looks for an argument such as "I=file", in upper or lower case. The first argument is skipped
// because it is the program's own path.
bool ConArchivoConfiguracionParametro()
{
    for (const QString& a : QCoreApplication::arguments().mid(1))
        if (a.startsWith(QLatin1String("I="), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

QStringList VentanasPrograma(const TConfiguracionInicio& cfg)
{
    // The framework form stands before the search dialog and those after it because Iniciar stops
    // there on failure; a window moved ahead of it would be built regardless. The comparison is
    // exact: "SI" gives TfGENEBUSQ, while "si" or an empty setting gives TfGENEBUSG.
    return {QStringLiteral("TfKMUVMENU"),
            QStringLiteral("TfGENEMENS"),
            QStringLiteral("TfGENEINIC"),
            cfg.BusquedaClasicaActivada == QLatin1String("SI") ? QStringLiteral("TfGENEBUSQ")
                                                               : QStringLiteral("TfGENEBUSG"),
            QStringLiteral("TfGENECOPI"),
            QStringLiteral("TfGENEFILT"),
            QStringLiteral("TfGENECALC"),
            QStringLiteral("TfGENECPRO"),
            QStringLiteral("TfGENEDETA"),
            QStringLiteral("TfGENEVMEM")};
}

bool EscribirPrimeraConfiguracion(const QString& Archivo)
{
    if (Archivo.isEmpty() || QFileInfo::exists(Archivo))
        return false;
    // On a new installation the folder itself may be missing; mkpath creates the absent levels and
    // accepts an existing folder.
    QDir().mkpath(QFileInfo(Archivo).absolutePath());
    TIniFile ini(Archivo);
    const QString seccion = QStringLiteral("Microsoft SQL Server");
    return ini.WriteString(seccion, QStringLiteral("MotorBaseDatos"), QStringLiteral("SQLite")) &&
           ini.WriteString(seccion, QStringLiteral("AliasBaseDatosGeneral"),
                           QStringLiteral("XOQGENERAL")) &&
           ini.WriteString(seccion, QStringLiteral("AliasBaseDatosModelo"),
                           QStringLiteral("XOQMODELO"));
}

bool IniciarProgramaSinClave(const QString& Programa)
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    QProcess proceso;
    proceso.setProgram(Programa);
    // The user comes from CodigoUsuarioActivo, so this has to run while the session's user is
    // still set.
    proceso.setArguments(ArgumentosEntrada(CodigoUsuarioActivo, cfg));
    if (!cfg.CarpetaPrograma.isEmpty())
        proceso.setWorkingDirectory(cfg.CarpetaPrograma);
    // A session file handed down by whoever started this run is not passed on.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Only the copy for the new process loses the variable; this process keeps its own
    // environment.
    entorno.remove(QString::fromLatin1(kVariableArchivoSesion));
    proceso.setProcessEnvironment(entorno);
    // A detached process outlives this one, which the restart depends on. True means that it was
    // launched, not that its log-in succeeded.
    if (proceso.startDetached())
        return true;
    MensajeAviso(MotivoFalloInicio(Programa));
    return false;
}

void ReiniciarAplicacionSinClave()
{
    // exit only asks the event loop to finish: control comes back here, and the caller's remaining
    // code still runs.
    if (IniciarProgramaSinClave(QCoreApplication::applicationFilePath()))
        QCoreApplication::exit(0);
}

// Constructor and destructor are defined here because the header only forward-declares the two
// window types, and unique_ptr needs them complete to delete them.
TArranquePrograma::TArranquePrograma() = default;

TArranquePrograma::~TArranquePrograma()
{
    // Windows go newest first, then the main window, then the framework form. Without the explicit
    // resets the members would be destroyed in reverse order of declaration, the framework form
    // before the main window.
    for (auto it = m_ventanas.crbegin(); it != m_ventanas.crend(); ++it)
        delete *it;
    m_principal.reset();
    m_marco.reset();
}

bool TArranquePrograma::Iniciar(bool LeerConfiguracion)
{
    if (LeerConfiguracion) {
        // The first file must exist before the settings are read, so that a new installation uses
        // it in this same run. With "I=" on the command line no default file is created.
        if (!ConArchivoConfiguracionParametro())
            EscribirPrimeraConfiguracion(
                QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                    .filePath(QStringLiteral("XOQWIN.INI")));
        LeerConfiguracionInicio(QStringLiteral("AnularModalidadCoat=NO"));
    }
    // Without a folder of definition files configured, the one installed beside the program.
    TConfiguracionInicio& cfg = ConfiguracionInicio();
    // cfg is a reference to the shared settings, so later readers see the folder filled in here.
    if (cfg.PathBaseDatosGeneral.isEmpty())
        cfg.PathBaseDatosGeneral = QFileInfo(RutaArchivoDATABASETXT(cfg)).absolutePath();
    QApplication::setApplicationDisplayName(QStringLiteral("Tarvelo"));
    RegistrarVentanasComunes();
    ReinicioAplicacion() = [] { ReiniciarAplicacionSinClave(); };
    const QStringList orden = VentanasPrograma(ConfiguracionInicio());
    auto& registro = TRegistroClases::Instance();
    for (const QString& clase : orden) {
        if (clase == QLatin1String("TfKMUVMENU")) {
            m_principal = std::make_unique<TfKMUVMENU>();
        } else if (clase == QLatin1String("TfGENEMENS")) {
            // The message window lives behind the program's message sink, installed already.
        } else if (clase == QLatin1String("TfGENEINIC")) {
            m_marco = std::make_unique<TfGENEINIC>();
            m_marco->hide();
            // Every window the program opens gets the standard configuration and translation.
            m_marco->ConfigurarForm = [marco = m_marco.get()](QObject* Sender) {
                ::ConfigurarForm(*marco, Sender);
            };
            m_marco->SetInternacionalizacion = [](QObject* Sender) {
                ::SetInternacionalizacion(Sender);
            };
            // Runs after both handlers are set and before FormCreate, so the callback can still
            // replace them.
            if (AntesDeCrearMarco)
                AntesDeCrearMarco(*m_marco);
            m_marco->FormCreate(m_marco.get());
            // On this exit the name is not yet in Creadas, and the two forms already built live on
            // until the destructor.
            if (!m_marco->InicioCorrecto)
                return false;
        } else if (registro.TieneVentana(clase)) {
            // Created without a parent, so m_ventanas is what keeps it for deletion.
            TForm* ventana = registro.CrearVentana(clase, nullptr);
            ventana->hide();
            registro.Instancia(clase) = ventana;
            m_ventanas << ventana;
        } else {
            // A listed class that is not registered is passed over without an error and does not
            // appear in Creadas.
            continue;
        }
        // TfGENEMENS is recorded too, although no object is built for it here.
        Creadas << clase;
    }
    return true;
}
