#pragma once
// The hidden framework form ("Inicialización (General)"): created once at start, it creates
// the program's data session (the connections, see SesionDatos.h), runs its transactions, and
// holds the framework services every window reaches through the global `fGENEINIC`.
//
// One physical connection per logical connection: the raw connections that shadowed Database
// and DatabaseAlt (ADOConnection, ADOConnectionAlt) are those same components, so whatever
// runs through either takes part in the same transaction.

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QTimer;
class TTeclasEstandar;
class TEventosAplicacion;
class TDataSet;
class TDBGrid;
class TXOQQuery;
class TXOQTable;

class TfGENEINIC : public QWidget
{
    Q_OBJECT
public:
    explicit TfGENEINIC(QWidget* parent = nullptr);
    ~TfGENEINIC() override;

    // The creation handler: connects the model and general databases (creating a database
    // that does not exist), reads the server's descriptions and loads the support files.
    // A connection failure shows "¡Imposible iniciar la aplicación!..." (kind "E", which ends
    // the program) and leaves InicioCorrecto false.
    Q_INVOKABLE void FormCreate(QObject* Sender = nullptr);
    Q_INVOKABLE void FormActivate(QObject* Sender = nullptr);
    // Plugs the framework's wait cursor, sizes, table opening and creation, window rules and
    // program groups into the data layer's hooks (InteraccionDatos.h); the constructor does.
    static void InstalarInteraccionDatos();
    bool InicioCorrecto = false;

    // The data session this form created, and its three connections under their usual names:
    // the active company's database, the general database, and a second company's database
    // (the accounting company, "?" + name).
    TSesionDatos* const Sesion = new TSesionDatos(this);
    TXOQDatabase*& Database = Sesion->Database;
    TXOQDatabase*& DatabaseGeneral = Sesion->DatabaseGeneral;
    TXOQDatabase*& DatabaseAlt = Sesion->DatabaseAlt;
    TXOQDatabase* ADOConnection() const { return Database; }
    TXOQDatabase* ADOConnectionAlt() const { return DatabaseAlt; }
    // Runs table-creation statements.
    TXOQQuery* Query1 = nullptr;
    QTimer* TimerAplicacion = nullptr;
    QTimer* TimerKeyPad = nullptr;

    // The connection a query or service names: "Database" (or "" or "XOQPDX"),
    // "DatabaseGeneral", "DatabaseAlt"; nullptr for any other name.
    TXOQDatabase* ConexionPorNombre(const QString& nombre) const
    {
        return Sesion->ConexionPorNombre(nombre);
    }

    // Transactions (default connection: Database).
    bool IniciarTransaccion(TXOQDatabase* transDatabase = nullptr);
    bool IntentarIniciarTransaccionOK(TXOQDatabase* transDatabase = nullptr);
    bool FinalizarTransaccion(TXOQDatabase* transDatabase = nullptr);
    bool IntentarFinalizarTransaccionOK(TXOQDatabase* transDatabase = nullptr);
    bool FinalizarTransaccionSinCambios(TXOQDatabase* transDatabase = nullptr);
    bool FinalizarTransaccionSinCambiosSinConfirmar(TXOQDatabase* transDatabase = nullptr);

    // Database names: the model database name followed by the company code (company 0: the
    // model database itself); the database of a table (general tables: DatabaseGeneral's).
    QString DatabaseNameEmpresa(int codEmpresa) const
    {
        return TSesionDatos::DatabaseNameEmpresa(codEmpresa);
    }
    QString DatabaseNameTabla(const QString& nombreTabla) const;
    // The general and model database names of the configuration ("XOQGENERAL", "XOQMODELO"
    // when the configuration leaves them empty).
    static QString NombreBaseDatosGeneral() { return TSesionDatos::NombreBaseDatosGeneral(); }
    static QString NombreBaseDatosModelo() { return TSesionDatos::NombreBaseDatosModelo(); }

    // Company databases. Errors reach the caller.
    void ActivarBaseDatosEmpresa(int CodEmpresa);
    // CodEmpresa -1: the database is NombreBaseDatos.
    void ActivarBaseDatosAltEmpresa(int CodEmpresa, const QString& NombreBaseDatos = {});
    // Points a query or keyed table (a dataset with a DatabaseName property) at the
    // alternative database of a company (the active one when 0).
    void AsignarDatabaseNameAlternativo(TDataSet* Tabla, int CodEmpresa);
    // Asks for a company (BusquedaEmpresa) and activates its database.
    void CambioEmpresa();
    // The company search dialog: the chosen code, or 0 when nothing was chosen.
    std::function<int()> BusquedaEmpresa;

    QString GetADOConnectionString(const QString& NombreDatabase,
                                   const QString& NombreServidor = {}) const;
    QString GetFullAPPLICATIONNAME(const QString& Prefijo = {}) const;
    // The server's version text (on the general connection, or the company one).
    QString GetVersionSQLServer();
    // (Re)loads the record-link list from FORGKEYS.TXT and FORGKEYS.ESP of the data folder.
    void CargarClavesForaneas();

    // Translates and shows an exception no code caught (see GestionExcepciones.h).
    void GestionExcepciones(QObject* Sender, const QString& Texto);

    // Opening the keyed tables of a window or data module (see AperturaTablas.h).
    void AbrirTablasForm(QObject* Sender);
    bool AperturaTablaOK(TXOQTable* Tabla);
    bool CreacionTablaOK(TXOQTable* Tabla);
    void RefrescarTablasForm(QObject* Sender, const QString& Modo = {});
    void RefrescarTablasAplicacion();
    // Steps of the table opening served by other parts of the framework; nothing when empty.
    // The standard configuration of a window (panels, menus, standard event handlers).
    std::function<void(QObject* Sender)> ConfigurarForm;
    // Translation of a window's texts.
    std::function<void(QObject* Sender)> SetInternacionalizacion;
    // Widens the last visible column of every grid of a window so the columns fill the grid.
    std::function<void(QObject* Sender)> AjustarRejillasForm;
    // Records an incident; when empty, the central data module records it (when it exists).
    std::function<void(const QString& Descripcion, const QString& Condiciones, QObject* Sender)>
        GeneracionIncidenciaAplicacion;

    // Record links (Name=Value lines), help identifiers (XOQWIN.MAP), program groups
    // (TelvanERP.MAP) and help videos (XOQWIN.VDE).
    QStringList ClavesForaneas;
    QStringList ListaAyuda;
    QStringList ListaGruposPrograma;
    QStringList ListaVideosAyuda;
    // The distributor's web address of the menu (empty: none).
    QString URLMenuWebDistribuidor;
    QString FechaEjecutable; // dd/mm/yyyy
    QDateTime HoraInicio;

    // ---- Standard configuration of windows, standard handlers, filter by value and
    // translation (ConfiguracionForm.h, ManejadoresEstandar.h, FiltroPorValor.h,
    // TraduccionForm.h). The program sets ConfigurarForm and SetInternacionalizacion above to
    // ::ConfigurarForm and ::SetInternacionalizacion.
    // Standard dataset handlers, plugged by the configuration where a window has none.
    void DataSetBeforePostStandard(TDataSet* DataSet);
    void DataSetAfterPostStandard(TDataSet* DataSet);
    void DataSetBeforeDeleteStandard(TDataSet* DataSet);
    QString GetControlImpresionEfectivo(const QString& NombreTabla);
    void FormCloseQueryStandard(QObject* Sender, bool& CanClose);
    void TablaAfterScroll(TDataSet* DataSet);
    void OnFormResize(QObject* Sender);
    void OnMouseMoveStandard(QObject* Sender);
    void OnKeyUpStandard(QObject* Sender);
    // Visibility rules and translation of a configured window.
    void ConfigurarFormFinal(QObject* Sender);
    // Filter by value of a grid's popup entry (see FiltroPorValor.h).
    bool FiltrarRegistrosporValorClick(QObject* Sender, TDBGrid* DBGrid,
                                       const QString& Opciones = {});
    // Controls hidden to the user (form.control and form.grid.datasetfield entries, sorted).
    QStringList ListaControlesNoVisibles;
    // Windows already placed beside the side menu.
    QStringList FormulariosPosicionados;
    // The record dialogs of the framework (user-defined fields of a record, document
    // responsibility); nothing when empty.
    std::function<void(TDataSet* Tabla)> VisualizarCamposUsuarioRegistro;
    std::function<void(TXOQTable* Tabla)> VisualizarResponsabilidadDocumental;
    // ---- end of the standard configuration block ----

    // Standard keys of data windows and the application's timers and events
    // (TeclasEstandar.h, EventosAplicacion.h).
    TTeclasEstandar* TeclasEstandar = nullptr;
    TEventosAplicacion* EventosAplicacion = nullptr;

    // PDF signing with the company's signing certificate, signature checks, page-by-page
    // printing and the PDF printer's settings (the helper library does the work).
    bool FirmarPDF(const QString& PathPDFOrigen, const QString& PathPDFDestino);
    bool VerificarFirmaElectronica(const QString& PathDocumento, QString& Resultado);
    void ImprimirPDF(const QString& NombreArchivo, const QString& NombreImpresora);
    bool SetConfigPDFCreator(const QString& Opciones, const QString& ClaveRegistro);
    QString GetConfigPDFCreator(const QString& Opciones, const QString& ClaveRegistro);
    // The printer chosen in the print dialog for ImprimirPDF without a printer name (empty:
    // cancelled). Tests replace it.
    std::function<QString()> ElegirImpresora;

    // One connection attempt (tests replace it); by default the component's Open.
    std::function<void(TXOQDatabase*)> IntentoConexion;
    // Rounds of the password prompt before start-up gives up.
    static constexpr int kRondasClave = 3;

private:
    TXOQDatabase* Transaccional(TXOQDatabase* transDatabase) const;
    void LimpiarArchivosTemporales();
    void ConectarBasesDatosInicio();
    void ConectarConReintento(TXOQDatabase* db);
    bool PedirClave(TXOQDatabase* db);
    void ConectarOCrear(TXOQDatabase* db);
    void PrepararConexion(TXOQDatabase* db, const QString& alias, const QString& baseDatos);
    void ReconstruirParametros(TXOQDatabase* db, const QString& baseDatos);
    void CargarArchivosSoporte();
    QString UsuarioSQL() const;
    QString ProveedorSQL() const;
    bool AutenticacionIntegrada() const;

    // The SQL password of this session: the configured one until the prompt replaces it.
    QString m_claveSQL;
};

// The one instance of the running program (nullptr before it is created).
extern TfGENEINIC* fGENEINIC;

// Framework globals (the session values are the data session's, see SesionDatos.h).
extern QString NombreDatabaseForzado;
// ListadoCancelado (a running listing or print run stops at its next document when set) lives
// with the progress window that asks about it: platform/ui/DialogoMensajes.h.
extern QString VersionSQLServer;
extern QString IntercalacionBDGeneral;
extern QString NivelCompatibilidadBD;
extern QString LogotipoEmpresaActiva;
