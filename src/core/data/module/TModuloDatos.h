#pragma once
// The central data module: the services every area of the program uses to reach the
// databases without a window of its own. One instance (`ModuloDatos`) exists while a company
// is active; the main window creates it and frees it at every company change.
//
// The services are grouped by subject below; each group is implemented in its own
// TModuloDatos<Group>.cpp. SQL failures inside the services never raise: they come back as
// texts that begin with "Error" or as a false result.

#include "platform/db/dataset/Field.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class TDataSet;
class TADOQuery;
class TXOQQuery;
class TXOQDatabase;
class TSqlConnection;
class TBloqueoPuesto;

class TModuloDatos : public QObject
{
    Q_OBJECT
public:
    explicit TModuloDatos(QObject* owner = nullptr);
    ~TModuloDatos() override;

    // ---- SQL statement execution and result text (TModuloDatosSQL.cpp) ----
    // NombreDatabase: "" / "Database" (the company database), "DatabaseGeneral" or "master"
    // (the general database: server-wide statements run there), "DatabaseAlt", "?" + a
    // database name, or a database name. Answer: "" for a statement that returns no rows, the
    // rows as text, or a text that begins with "Error. ". Quotes and "=NULL" rewrites never
    // touch the statement's string literals.
    QString EjecutarSentenciaSQL(const QString& SentenciaSQL, const QString& NombreDatabase = {},
                                 const QString& Opciones = {});
    // The same, answered from / stored into the caller's cache list when the cache is on
    // (`BufferActivado` or the option "BufferActivado").
    QString EjecutarSentenciaSQLBuffer(const QString& SentenciaSQL, QStringList& Buffer,
                                       const QString& NombreDatabase = {},
                                       const QString& Opciones = {});
    QString EjecutarSentenciaADOSQL(const QString& SentenciaSQL, const QString& NombreDatabase = {},
                                    const QString& Opciones = {});
    // Runs on the given connection (may be null: chosen by name as above).
    QString EjecutarSentenciaADOSQL(TSqlConnection* ADOConnectionLocal, const QString& SentenciaSQL,
                                    const QString& NombreDatabase, const QString& Opciones);
    // Creates every table the statement names that does not exist; the outcome of the last
    // creation attempted (true when none was needed).
    bool CreacionTablasSentenciaSQL(const QString& SentenciaSQL, const QString& NombreDataBase);

    // The cache switch for every call (off at creation) and the module's two cache lists.
    bool BufferActivado = false;
    QStringList BufferDatabaseTXT;
    QStringList BufferGeneral;

    // ---- Record text inserts and numbered inserts (TModuloDatosInsercion.cpp) ----
    // ListaParametros: the table on line 1, then Name=Value lines (CR LF separated).
    bool InsertSQL(const QString& ListaParametros, const QString& NombreDatabase = {},
                   const QString& Opciones = {});
    bool InsertADOSQL(const QString& ListaParametros, const QString& NombreDatabase = {},
                      const QString& Opciones = {});
    // Runs the statement with NombreVariable replaced by ValorInicial, ValorInicial + 1...
    // while the key is taken; answers the number used or the last error text.
    QString DoInsertarRegistro(const QString& SentenciaSQL, const QString& NombreVariable,
                               int ValorInicial, const QString& Opciones = {});
    // Posts the current (edited or appended) row, moving the numeric key Campo upward while
    // the post collides with an existing key.
    void GrabarRegistroSeguro(TDataSet* Tabla, const QString& Campo);

    // ---- Query execution, query parameters and key navigation (TModuloDatosConsultas.cpp) ----
    // Modo: "Open", "ExecSQL", "Temporal", "Silencio", "TimeOut=" + seconds.
    bool EjecutarQuery(TXOQQuery* Query, const QString& Modo = {});
    bool EjecutarQuery(TADOQuery* Query, const QString& Modo = {});
    void CrearParametro(TADOQuery* Query, const QString& Nombre, int Direccion, TFieldType Tipo,
                        int Tamano);
    QString GetParametrosSentenciaSQL(const QString& SentenciaSQL, const QString& Opciones = {});
    void AsignaParametrosQuery(TADOQuery* Query, const QString& Valores);
    // Parametros: the table, then "|" Field=Value conditions separated by "|".
    bool BuscarEnQuery(TXOQQuery* Query, const QString& Parametros, const QString& Opciones = {});
    // Accion: "Primero", "Ultimo", "Siguiente", "Anterior", "Actual", "Anterior=" + key,
    // "Actual=" + key. Answer: "", "Primer_Registro", "Ultimo_Registro" or
    // "Registro_No_Encontrado".
    QString NavegarDataSet(TXOQQuery* Query, const QString& Accion, const QString& Opciones = {});

    // ---- SQL text builders and schema queries (TModuloDatosTextosSQL.cpp) ----
    // "WHERE ..." from From|To values, "" when no condition, "Cancelar" when cancelled.
    QString GetClausulaWHERETabla(const QString& NombreTabla, QString& ValoresDesdeHasta,
                                  const QString& InstruccionesCampos = {},
                                  const QString& Opciones = {});
    QString GetClausulaSELECTTabla(const QString& NombreTabla, const QString& Opciones = {});
    QString GetMainSQLTable(const QString& SentenciaSQL);
    // "Table", "Trigger", "Function", "Stored Procedure", "View" or "Other".
    QString TipoObjetoSQLServer(const QString& NombreObjeto, const QString& NombreDatabase = {});
    QString GetCommonFields(const QString& NombreTabla1, const QString& NombreTabla2,
                            const QString& CamposAExcluir = {});

    // ---- Series, workstation locks and server time (TModuloDatosSeries.cpp) ----
    int GetSerie(const QString& NumeroDocumento, const QString& FuncionSerie);
    void GetRangoSerie(int CodigoSerie, qint64& MinValue, qint64& MaxValue);
    QString GetFuncionSerie(int CodigoSerie);
    QString GetSerieSolapada(int CodigoSerie);
    QString GetSerieSolapada(int CodigoSerie, int NumeroDigitos);
    // Opciones: "DateTime" (dd/mm/yyyy hh:mi:ss, the default), "Date" or "Time".
    QString GetServerDateTime(const QString& Opciones = {});
    // Takes the lock of a function across workstations (one lock per workstation at a time);
    // throws the database's error when another workstation holds it.
    void LockTableON(const QString& Funcion);
    void LockTableOFF();
    bool LockTableActivo() const;

    // ---- Hooks to services of other units (set by the program at start) ----
    // Field entries of a table ("Name,ftType,...;" per field), as the table-structure
    // services give them; used by the SQL text builders.
    std::function<QString(const QString& NombreTabla, const QString& Opciones)>
        ProveedorCamposTabla;
    // The From/To dialog; answers the edited values (or a text beginning "Cancelar").
    std::function<QString(const QString& Parametros, const QString& Valores)> DialogoDesdeHasta;

    // Replaces the creation of a missing table from its definition files (by default the
    // framework's table creation, for the active company); arguments: the table and "?" +
    // the database name; true when created.
    std::function<bool(const QString& NombreTabla, const QString& NombreDatabase)> CreacionTabla;

    // The framework connection a service names (see EjecutarSentenciaSQL); nullptr when none.
    static TXOQDatabase* ConexionDatabase(const QString& NombreDatabase);

private:
    // The platform connection of a database name (see EjecutarSentenciaSQL); other databases
    // of the server get a connection of their own, kept for the module's life.
    TSqlConnection* ConexionSQL(const QString& NombreDatabase, QString& Error);
    bool ExisteObjeto(const QString& NombreTabla, const QString& NombreDatabase);
    // A plain message of the framework form; while a process runs silent it is collected.
    static void ShowMessage(const QString& Texto);
    // The plain-query form of EjecutarQuery; `repeticion` bounds the repeated runs.
    bool EjecutarQueryADO(TADOQuery* Query, const QString& Modo, int repeticion);
    // Copies an open query's answer into the module's temporary table and reopens it there.
    bool CopiarATablaTemporal(TXOQQuery* Query);
    // The value of a "Name=" option (options are comma separated).
    static QString ValorOpcion(const QString& Opciones, const QString& Nombre);

    std::map<QString, std::unique_ptr<TSqlConnection>> ConexionesExtra;
    struct TLiberarBloqueo {
        void operator()(TBloqueoPuesto* bloqueo) const;
    };
    std::unique_ptr<TBloqueoPuesto, TLiberarBloqueo> LockTable;
};

// The running program's data module (nullptr while no company is active).
extern TModuloDatos* ModuloDatos;
