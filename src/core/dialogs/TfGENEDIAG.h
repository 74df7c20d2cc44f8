#pragma once
// "Diagnóstico de la Instalación": the checks run at start-up on the workstation and the
// database server. They only report (one text in the detail viewer); nothing on the machine is
// repaired or changed. Options (tested by containment):
//   "Configuracion"  every database of the installation (general, model, companies) opens;
//   "RegistroDLL"    the program's helper library works;
//   "MotorBaseDatos" each database listed in "BasesDatos" has a backup file of the last day in
//                    "UbicacionArchivosCopia" (and its subfolders), and on a database server
//                    the server answers and a password is configured.
// The switches of the user's section (DiagnosticoConfiguracionRegistro,
// DiagnosticoComprobacionDLLs, DiagnosticoRealizacionBackupBD, DiagnosticoAgenteMSSQL,
// DiagnosticoPswMSSQL) choose the checks.

#include "platform/ui/Form.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// What the checks look at. The program's own is DelPrograma(); tests simulate the findings.
struct TEntornoDiagnostico {
    // The switches as Name=Value lines (ConfiguracionInicio().DiagnosticoConfiguracion).
    QString Interruptores;
    // The configuration file whose "UbicacionArchivosCopia" and "BasesDatos" are read.
    QString ArchivoConfiguracion;
    QDateTime Ahora;
    // The databases of the installation, and the error of opening one (empty when it opens).
    QStringList BasesDatos;
    std::function<QString(const QString& Nombre)> AbrirBaseDatos;
    // The helper library's error, empty when it works.
    std::function<QString()> ComprobarLibreria;
    // A database server (PostgreSQL): its connection error (empty when it answers) and
    // whether the configuration file gives a password.
    bool ServidorBaseDatos = false;
    std::function<QString()> ConectarServidor;
    bool ClaveServidorConfigurada = true;

    static TEntornoDiagnostico DelPrograma();
};

// The findings of one option as the text shown to the user; empty when nothing was found.
QString InformeDiagnosticoInstalacion(const QString& Opciones, const TEntornoDiagnostico& Entorno);

// The helper library's check: empty when it works, otherwise the reason.
QString ComprobarLibreriaAuxiliar();

// How the findings are shown (tests replace it): the detail viewer by default.
std::function<void(const QString& Texto, const QString& Titulo)>& MostrarInformeDiagnostico();

class TfGENEDIAG : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEDIAG(QWidget* parent = nullptr);

    // Runs the checks of the option: true when nothing was found; otherwise the findings are
    // shown and the answer is false.
    Q_INVOKABLE bool DiagnosticoInstalacionOK(const QString& Opciones);
    bool DiagnosticoInstalacionOK(const QString& Opciones, const TEntornoDiagnostico& Entorno);
};

// The framework's entry: creates the window, runs the option and closes it.
void InstalarDiagnosticoInstalacion();
