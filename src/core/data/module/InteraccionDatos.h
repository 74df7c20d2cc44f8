#pragma once
// What the data layer asks of the windows above it. The data modules never reach up into the
// window framework: the framework form installs these hooks when it is created (see
// TfGENEINIC), and a batch run or a test without that form goes on without them (no wait
// cursor, sizes unscaled, tables opened and created nowhere but through the hooks).

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class TSqlConnection;
class TModuloDatos;
class TXOQTable;

struct TInteraccionDatos {
    // The wait cursor around a long step (shown, given back).
    std::function<void()> IniciarEspera;
    std::function<void()> TerminarEspera;
    // A size of the interface (a font size) in the configured look.
    std::function<int(int Valor)> EscalarTamano;
    // A window whose grid changed its columns: the visibility rules and the translation of its
    // texts are applied again.
    std::function<void(QObject* Ventana)> ReasignarVentana;
    // Opens a keyed table the framework way (configuration, creation of a missing table).
    std::function<bool(TXOQTable* Tabla)> AperturaTablaOK;
    // Creates a table from its definition on a connection (Tabla may be renamed to the
    // physical name).
    std::function<bool(QString& Tabla, TSqlConnection& Conexion, int CodEmpresa)>
        CreacionTablaOK;
    // The program groups (Name=Value lines of the program map).
    std::function<QStringList()> ListaGruposPrograma;
    // The central data module's window components (its shared standard dialogs, see
    // core/data/module/ventanas): created with the module, and set up again at every
    // ModuloDatosCreate. Without them the module has no dialogs.
    std::function<void(TModuloDatos& Modulo)> CrearDialogosModulo;
    std::function<void(TModuloDatos& Modulo)> IniciarDialogosModulo;
    // The file chosen in the module's shared open (or save) dialog, "" when cancelled; see
    // TModuloDatos::ElegirArchivo. Without it no file is chosen.
    std::function<QString(TModuloDatos& Modulo, const QString& Titulo, const QString& Filtro,
                          const QString& Propuesto, bool Guardar, int IndiceFiltro)>
        ElegirArchivo;
    // The title of an object that is a window; empty for a control or a plain object.
    std::function<QString(const QObject* Objeto)> TituloVentana;
};

// The hooks of the running program.
TInteraccionDatos& InteraccionDatos();

// The wait cursor while a scope runs: every way out of it (return, exception) gives the
// cursor back.
class TEsperaDatos {
public:
    TEsperaDatos();
    ~TEsperaDatos();
    TEsperaDatos(const TEsperaDatos&) = delete;
    TEsperaDatos& operator=(const TEsperaDatos&) = delete;

private:
    bool m_activa = false;
};

// The sink of the incidents the exception handler records (description, origin). The central
// data module installs its own; until then nothing is recorded.
using TRegistroIncidencia = std::function<void(const QString& descripcion, const QString& origen)>;
void EstablecerRegistroIncidencia(TRegistroIncidencia registro);
TRegistroIncidencia& RegistroIncidencia();
