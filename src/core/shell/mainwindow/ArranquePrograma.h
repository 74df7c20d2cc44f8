#pragma once
// The program's start-up: the first configuration file of a new installation, the start-up
// settings, the application title and the program-wide windows in their fixed order. The main
// window logs the user in and activates a company when it is first shown.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TfGENEINIC;
class TfKMUVMENU;
struct TConfiguracionInicio;

// The windows created at start, in order; the search dialog is the classic one ("TfGENEBUSQ")
// when BusquedaClasicaActivada is "SI", otherwise "TfGENEBUSG".
QStringList VentanasPrograma(const TConfiguracionInicio& cfg);

// A new installation (no configuration file in the data folder): writes the first one, which
// keeps the databases as SQLite files in the data folder. False when a file exists already or
// cannot be written.
bool EscribirPrimeraConfiguracion(const QString& Archivo);

// Starts Programa again for this session: the configuration file, the user and the language
// on its command line and never a password: the password is not kept after the log-in, so the
// new run asks for it. False (the failure shown) when it cannot be started.
bool IniciarProgramaSinClave(const QString& Programa);
// The program's restart after a parameter change: the running executable for this user, then
// the end of this run (which goes on when the new one could not be started).
void ReiniciarAplicacionSinClave();

class TArranquePrograma
{
public:
    TArranquePrograma();
    ~TArranquePrograma();

    // Steps 1 to 4: configuration, title, windows. False when the framework form could not
    // connect the databases (its message has been shown): no later window exists then.
    // LeerConfiguracion false: the settings in place are kept (tests).
    bool Iniciar(bool LeerConfiguracion = true);

    // Called with the framework form before its creation handler runs (tests).
    std::function<void(TfGENEINIC&)> AntesDeCrearMarco;
    // The names of the windows created, in creation order.
    QStringList Creadas;
    TfKMUVMENU* Principal() const { return m_principal.get(); }
    TfGENEINIC* Marco() const { return m_marco.get(); }

private:
    std::unique_ptr<TfKMUVMENU> m_principal;
    std::unique_ptr<TfGENEINIC> m_marco;
    QList<QWidget*> m_ventanas;
};
