#pragma once
// What the data layer asks of the windows above it. The data modules never reach up into the
// window framework: the framework form installs these hooks when it is created (see
// TfGENEINIC), and a batch run or a test without that form goes on without them (no wait
// cursor, sizes and colours unchanged, validation reports kept as text, tables opened and
// created nowhere but through the hooks).

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QObject;
class TSqlConnection;
class TModuloDatos;
class TXOQTable;

struct TInteraccionDatos {
    // The wait cursor around a long step (shown, given back).
    std::function<void()> IniciarEspera;
    std::function<void()> TerminarEspera;
    // The arrow instead while a long step waits for the user (a report shown in its middle);
    // TerminarEspera gives it back.
    std::function<void()> IniciarFlecha;
    // A size of the interface (a font size) in the configured look.
    std::function<int(int Valor)> EscalarTamano;
    // The family of the interface font ("" for the reports' own default).
    std::function<QString()> FuenteInterfaz;
    // A colour (0xBBGGRR) made legible on the look's background.
    std::function<int(int Color)> MejorarColor;
    // Shows an HTML text (title, text, viewer options) in the framework's viewer, modally.
    std::function<void(const QString& Titulo, const QString& Html, const QString& Opciones)>
        VisorHTML;
    // Signs a PDF with the program's certificate (origin, destination).
    std::function<bool(const QString& Origen, const QString& Destino)> FirmarPDF;
    // The record chosen in the search window over a table (its key values, a list), with a
    // filter or none; null when nothing was chosen. Without it nothing is chosen.
    std::function<QVariant(const QString& Tabla, const QString& Filtro)> BuscarRegistro;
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
    // The progress window: Funcion "ON" opens it with the title and the text, "" changes its
    // text, "OFF" closes it. Without it no progress is shown.
    std::function<void(const QString& Funcion, const QString& Titulo, const QString& Texto)>
        MensajeProgreso;
};

// The hooks of the running program.
TInteraccionDatos& InteraccionDatos();

// A size of the interface scaled by the hook; unscaled without it.
int EscalarTamanoDatos(int Valor);
// A colour made legible by the hook; unchanged without it.
int MejorarColorDatos(int Color);

// The detail viewer of HTML texts (title, text, options): callers and tests may set their own.
// Not set: the framework's viewer (VisorHTML) modally.
std::function<void(const QString& Titulo, const QString& Texto, const QString& Opciones)>&
VisorDetalleHTML();
// Renders a validation report (see TextosHTML.h) and shows it in the detail viewer (title
// Titulo, options "Interprete=HTML\r\nFormato=640,480"). An empty page shows nothing. With no
// viewer at all (a run without windows) the report's plain text is kept in
// InformesSinVentana().
void VerDetalleListaErrores(const QString& ListaErrores, const QString& Titulo);
QStringList& InformesSinVentana();

// The wait cursor while a scope runs (the arrow with Flecha: a step waiting for the user):
// every way out of it (return, exception) gives the cursor back.
class TEsperaDatos {
public:
    enum TForma { Espera, Flecha };
    explicit TEsperaDatos(TForma Forma = Espera);
    ~TEsperaDatos();
    TEsperaDatos(const TEsperaDatos&) = delete;
    TEsperaDatos& operator=(const TEsperaDatos&) = delete;

private:
    bool m_activa = false;
};

// The progress window while a scope runs: opened with its title and first text, its text
// changed as the step goes on, closed on every way out of the scope (return, exception).
class TProgresoDatos {
public:
    TProgresoDatos(const QString& Titulo, const QString& Texto);
    ~TProgresoDatos();
    TProgresoDatos(const TProgresoDatos&) = delete;
    TProgresoDatos& operator=(const TProgresoDatos&) = delete;
    void Texto(const QString& Texto);

private:
    void Enviar(const QString& Funcion, const QString& Texto);
    QString m_titulo;
};

// The sink of the incidents the exception handler records (description, origin). The central
// data module installs its own; until then nothing is recorded.
using TRegistroIncidencia = std::function<void(const QString& descripcion, const QString& origen)>;
void EstablecerRegistroIncidencia(TRegistroIncidencia registro);
TRegistroIncidencia& RegistroIncidencia();
