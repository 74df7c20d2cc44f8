#pragma once
// The central data module: the services every area of the program uses to reach the
// databases without a window of its own. One instance (`ModuloDatos`) exists while a company
// is active; the main window creates it and frees it at every company change.
//
// The services are grouped by subject below; each group is implemented in its own
// TModuloDatos<Group>.cpp. SQL failures inside the services never raise: they come back as
// texts that begin with "Error" or as a false result.
//
// The module is a data library (no Qt Widgets): what it asks of the windows goes through the
// hooks of InteraccionDatos.h. The groups marked [ventanas] work on windows, controls, reports,
// documents or mail: they are defined in core/data/module/ventanas, which the framework links
// (code that calls them links tv_core_data_module_ventanas).

#include "platform/db/SqlErrorCategory.h"
#include "platform/db/SqlSeriesRange.h"
#include "platform/db/dataset/Field.h"

#include <QObject>
#include <QString>
#include <QUrl>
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
class TXOQDBGrid;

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
    // What kind of failure the last statement met (None when it ran): callers decide by it,
    // the answer's text is for people.
    TSqlErrorCategory CategoriaUltimoError() const { return m_categoriaUltimoError; }
    bool UltimaSentenciaFallida() const { return m_categoriaUltimoError != TSqlErrorCategory::None; }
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
    // The same on a connection with the statement's "?" values bound, so that outside texts
    // never become SQL; only the number tried replaces NombreVariable.
    static QString DoInsertarRegistro(TSqlConnection& Conexion, const QString& SentenciaSQL,
                                      const QString& NombreVariable, int ValorInicial,
                                      const QVariantList& Valores, const QString& Opciones = {});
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
    // The numbers of a series: the first D digits of its code followed by zeros, up to the same
    // followed by nines, where D is NumeroDigitos when it lies in 4..9 and 9 otherwise; series
    // 0 numbers the whole table (0 to 999999999). Numbering, the overlap check and the
    // deletion check all take the range from here, so that two series that pass the overlap
    // check never share a number.
    static void RangoSerie(qint64 CodigoSerie, int NumeroDigitos, qint64& MinValue,
                           qint64& MaxValue);
    static bool NumeroDigitosSerieValido(int NumeroDigitos) { return ValidSeriesDigits(NumeroDigitos); }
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

    // ---- Creation and general parameters (TModuloDatosGeneral.cpp) ----
    // The create event: user tables, the administrator of an empty USUARIO and, while a
    // company is active, the general parameters, base currency and operator code.
    void ModuloDatosCreate();
    void ModuloDatosDestroy();
    // After the general parameters are saved: reloads the base-currency values.
    void ParamGeneralesAfterPost();
    // Fills the calculated fields of the current general parameters.
    void ParamGeneralesCalcFields();
    // A field of the current PARAGENE row (calculated fields included); null when unknown.
    QVariant ParamGeneral(const QString& Campo) const;
    QString ParamGeneralTexto(const QString& Campo) const;
    // "Desactivado" / "Activado" for an edit box; other words and controls are left alone.
    static void CambiarEstadoDBEdit(QObject* Sender, const QString& NuevoEstado);

    bool EsEliminacionMultiple = false;
    QStringList ListaRejillasCambiadas;
    bool HayQueEsperarALaListaRejillasCambiadas = false;
    QStringList ListaErrores;
    int CodigoOperario = 0;
    double PorcentajeIVA[6] = {0, 0, 0, 0, 0, 0};
    double PorcentajeRgo[6] = {0, 0, 0, 0, 0, 0};
    QString OrganismoTributarioDemo;
    // Values kept for every area (number formats and base currency).
    static inline QString PlantillaNumericaStd = QStringLiteral("#,###.##");
    static inline QString PlantillasNumericas[6];
    static inline QStringList CamposPlantillaNumerica[6];
    static inline int DecimalesMonedaBase = 0;
    static inline double CambioMonedaBase = 1;
    static inline QString AbreviaturaMonedaBase;
    static inline QString DescripcionMonedaBase;
    static inline bool ModuloDatosCreado = false;
    // Code of the administrator row written into an empty USUARIO; its password comes from
    // the configuration key "ClaveAdministradorInicial" (empty by default), stored hashed.
    static inline const QString CodigoUsuarioAdministrador = QStringLiteral("ADMIN");

    // ---- Record look-up and maintenance (TModuloDatosBusquedas.cpp) ----
    // Posicion: key values in primary-index order separated by ";". Look-ups answer a list of
    // column texts, or a null QVariant when no row.
    bool ExisteTabla(const QString& NombreTabla);
    bool ExisteRegistroSinTabla(const QString& NombreTabla, const QString& Posicion,
                                const QString& Opciones = {});
    QVariant MirarRegistroSinTabla(const QString& NombreTabla, const QString& Posicion,
                                   const QString& Campos = {});
    QVariant ConsultarRegistroSinTabla(const QString& NombreTabla, const QString& CamposPosicion,
                                       const QString& ValoresPosicion, const QString& Campos);
    bool EditarRegistroSinTabla(const QString& NombreTabla, const QString& Posicion,
                                const QString& Campos, const QString& Valores);
    bool EliminarRegistroSinTabla(const QString& NombreTabla, const QString& Posicion);
    // Next line number: MAX of the table's first key field plus Incremento.
    int ContadorLinea(const QString& NombreTabla, int Incremento);
    // Next line number of the document of the caller's current row (ValorMin/Max -1: none).
    int ContadorLinea(class TXOQTable* Tabla, int Incremento, int ValorMin = -1,
                      int ValorMax = -1);
    double SumaColumnaTablaSinTabla(const QString& NombreTabla, const QString& Campos,
                                    const QString& Valores, const QString& Columna);
    // Primary-key fields of a table, in key order.
    QStringList CamposClavePrimaria(const QString& NombreTabla);
    // Key fields of the index Indice (its suffix, or the full index name).
    bool ExisteRegistroSinTablaIndiceAlt(const QString& NombreTabla, const QString& Posicion,
                                         const QString& Indice);
    // The same services on the caller's keyed table, which they never move.
    bool ExisteRegistro(class TXOQTable* Tabla, const QString& Posicion);
    bool LocalizarRegistro(class TXOQTable* Tabla, const QString& Posicion,
                           const QString& Campos);
    // A last key value "Ant:" + value gives the row before that key in the same document.
    QVariant MirarRegistro(class TXOQTable* Tabla, const QString& Posicion,
                           const QString& Campos = {});
    QVariant ConsultarRegistro(class TXOQTable* Tabla, const QString& CamposPosicion,
                               const QString& ValoresPosicion, const QString& Campos);
    bool EditarRegistro(class TXOQTable* Tabla, const QString& Posicion, const QString& Campos,
                        const QString& Valores);
    bool EliminarRegistro(class TXOQTable* Tabla, const QString& Posicion);
    double SumaColumnaTabla(class TXOQTable* Tabla, const QString& Campos,
                            const QString& Valores, const QString& Columna);
    // Frees the line number of the row at Posicion by moving it and the following lines of
    // its document one up, all in one transaction.
    bool InsertaLineaTablaOK(class TXOQTable* Tabla, const QByteArray& Posicion);

    // ---- Users, log-in and program rights (TModuloDatosUsuarios.cpp) ----
    bool AccesoAutorizado(QString& CodUsuario);
    bool AccesoEmpresaAutorizado(const QString& CodUsuario, int CodigoEmpresa);
    bool AccesoProgramaAutorizado(const QString& CodUsuario, const QString& TituloPrograma,
                                  const QString& Opciones = {});
    // "Total", "Solo Lectura" or "Ninguno"; "Ninguno" when the rights cannot be read.
    QString TipoAccesoPrograma(const QString& CodUsuario, const QString& TituloPrograma,
                               const QString& Opciones = {});
    bool EsProgramaDeActivacionInicial(const QString& CodUsuario, const QString& TituloPrograma);
    bool EsUsuarioAdministrador(const QString& CodUsuario, const QString& Opciones = {});
    bool EsUsuarioConfigurador(const QString& CodUsuario, const QString& Opciones = {});
    static bool EsCampoNoVisibleUsuarioActual(const QString& NombreCampo);
    // Stores a user's new password (hashed); false when the row cannot be written.
    bool AsignarClaveAccesoUsuario(const QString& CodUsuario, const QString& Clave);
    // Kept empty: the module keeps nothing of the log-in that could log in elsewhere.
    static inline QString ClaveAccesoUsuarioActivo;
    static inline QString CamposNoVisiblesUsuarioActivo;

    // ---- User configuration and currencies (TModuloDatosConfiguracion.cpp) ----
    QString GetCodigoUsuarioPerfil(const QString& CodUsuario);
    QString LeerConfiguracionUsuario(const QString& CodUsuario, const QString& NombreVariable,
                                     const QString& ValorPorDefecto = {});
    void GrabarConfiguracionUsuario(const QString& CodUsuario, const QString& NombreVariable,
                                    const QString& Valor);
    int DecimalesMoneda(int CodigoMoneda);
    double CambioMoneda(int CodigoMoneda);
    QString AbreviaturaMoneda(int CodigoMoneda);
    QString DescripcionMoneda(int CodigoMoneda);
    int DecimalesPrecio();
    double ValorAlCambio(double Valor, double Cambio, const QString& Opciones = {});
    QString ConversionAMonedaAlternativa(const QString& Valor, const QString& Modo = {});
    QString ImporteEnLetrasConMoneda(double Importe, int CodigoMoneda = 0);

    // ---- Authorisations and field initialisation (TModuloDatosAutorizaciones.cpp) ----
    bool EsProcesoAutorizado(const QString& CodUsuario, const QString& IdProceso);
    bool EsTablaAccesible(const QString& CodUsuario, const QString& NombreTabla);
    bool EsConsultaSQLAutorizada(const QString& Descripcion, const QString& CodUsuario);
    // Datos: the row's calculated values in field order; null floats are written back as 0.
    bool FiltrarCamposCalculadosOK(TDataSet* DataSet, QVariantList& Datos,
                                   const QStringList& ListaFiltros);
    static bool EsCampoHora(const TField* Campo);
    static void InicializaValorCampo(TField* Campo);

    // -- Associated records, document responsibility and change tracking
    // (TModuloDatosAsociados.cpp). Record key text: the values of the first n fields (n = the
    // fields of the current index) joined by "|"; time fields ("Hora" in the name) as time.
    static QString TextoClaveRegistro(const TDataSet* Tabla, int NumeroCampos);
    // Deletes the rows that hang on the record in RESPDOC, DOCUTRON, BLOBTAB, GRANTAB,
    // CONTACTO, RELACION and EXTRADATA, all or none: inside the caller's transaction a failure
    // marks it failed (TransaccionConError), otherwise the module's own is rolled back.
    bool EliminarRegistrosAsociados(class TXOQTable* Tabla);
    bool EliminarRegistrosAsociados(const QString& NombreTabla, const QString& ClaveTabla);
    QVariantList MirarRegistroResponsabilidad(const QString& NombreTabla,
                                              const QString& ClaveTabla, const QString& Campos);
    void AsignaResponsabilidadDocumental(const QString& NombreTablaOrigen,
                                         const QString& ClaveTablaOrigen,
                                         const QString& NombreTablaDestino,
                                         const QString& ClaveTablaDestino);
    // Saved row values: "Field=Value" per field in field order; null without fields.
    static QVariant GuardaValoresAnterioresRegistro(const TDataSet* Tabla);
    static bool HaCambiadoValorCampo(const TDataSet* Tabla, const QString& Campos,
                                     const QVariant& DatosAnteriores);
    static QString ValorAnteriorCampo(const QString& NombreCampo, const QVariant& DatosAnteriores);

    // -- Record duplication (TModuloDatosDuplicacion.cpp)
    static bool EsTablaVacia(const TDataSet* DataSet);
    // Copies a document (header row and its line rows, each table's first k fields being the
    // header key) under a new key, in one transaction: "" when copied, "Cancelada" when the
    // key was refused, "Error: " + the reason when any row failed (nothing is left written).
    // ValorPorDefecto: the new key values separated by ";" ("$ValorEnBlanco$" = empty); when
    // empty the user is asked for each.
    QString DuplicarCabecerasLineasX(const QString& TablaCabecera, const QStringList& ClaveActual,
                                     const QStringList& TablasLineas,
                                     const QString& ValorPorDefecto = {});
    QString DuplicarCabecerasLineas(const QString& TablaCabecera, const QStringList& ClaveActual,
                                    const QString& TablaLineas,
                                    const QString& ValorPorDefecto = {});
    // Fills the non-key fields of Tabla's new row (insert state) from the row of NombreTabla
    // whose key values are PosicionRegistroDuplicacion (";" separated).
    void AgregarConDuplicacion(TDataSet* Tabla, const QString& NombreTabla,
                               const QString& PosicionRegistroDuplicacion);
    // Copies one field of that row into Tabla's current row; a failure leaves it as it was.
    void DuplicarValorCampo(TDataSet* Tabla, const QString& NombreTabla, const QString& Campo,
                            const QString& PosicionRegistroDuplicacion);

    // -- Attachment store BLOBTAB (TModuloDatosAdjuntos.cpp). The file's bytes are stored as
    // they are; the stored name and kind never choose where an extracted file is written.
    bool SetArchivoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                             const QString& IdObjeto, const QString& TipoObjeto,
                             const QString& PathArchivo, const QString& Nombre = {},
                             const QString& Descripcion = {});
    QString GetArchivoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                                const QString& IdObjeto,
                                const QString& PathArchivoPorDefecto = {});
    QString GetTipoObjetoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                                   const QString& IdObjeto);
    // The attachments of a record: "IdObjeto|TipoObjeto|Nombre" lines.
    QString ListaArchivosEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla);
    bool EliminarArchivoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                                  const QString& IdObjeto);
    // The user's private folder for extracted attachments (created with mode 0700).
    static QString CarpetaPrivadaAdjuntos();

    // -- Message translation (TModuloDatosTraduccion.cpp)
    QString GetMsgIdioma(const QString& ClaveTexto, const QString& Valores = {},
                         const QString& Idioma = {});
    QString GetMsgIdiomaRecursivo(const QString& ClaveTexto, const QString& Valores,
                                  const QString& Opciones, const QString& Idioma = {});
    QString GetCamposIdioma(const QString& Campos, const QString& Idioma = {});
    // The session's translation cache (Spanish=translation), shared by all look-ups.
    static QStringList& CacheTraducciones();
    // The collation suffix of the look-ups (" COLLATE ..."), empty when the engine has none.
    QString IntercalacionTraduccion;

    // -- Analysis groups (TModuloDatosGruposAnalisis.cpp)
    QString ListaCategoriasGAPerfil(const QString& Perfil);
    QString FiltroGrupoAnalisis(const QString& Perfil);
    void AsignaCondicionesSQLGA(const QString& GruposAnalisisSeleccionados,
                                const QString& ConexionTablaCampo, QString& SentenciaJOIN,
                                QString& SentenciaWHERE);
    bool CumpleCondicionesRangoGA(const QString& NombreTabla, const QString& ValorCampoDeReferencia,
                                  const QString& RangoGruposAnalisis, const QString& Origen = {});
    QString GrupoAnalisisDelDato(const QString& NombreTabla, const QString& CategoriaGrupo,
                                 const QString& ClaveTabla, const QString& Opciones = {});
    QString CategoriaGrupoPorDefecto(const QString& Perfil);
    QString PerfilDeCategoria(const QString& CategoriaGrupo);
    QString TablaDeCategoria(const QString& CategoriaGrupo);
    QString CampoClaveDeCategoria(const QString& CategoriaGrupo);
    static QString TablaDePerfil(const QString& Perfil);
    static QString PerfilDeTabla(const QString& NombreTabla);
    QString SeleccionGruposAnalisis(const QString& PerfilCategoriasGA,
                                    const QString& ValoresIniciales, const QString& Opciones = {});
    // Replaces the record's groups by the chosen ones in one transaction; the codes joined by
    // ",", or "" when cancelled or failed (nothing changed).
    QString SeleccionarYAsignarGruposAnalisis(const QString& NombreTabla,
                                              const QString& ClaveTabla,
                                              const QString& Opciones = {});
    QString GestionSeleccionRangos(const QString& Identificacion, const QString& Accion,
                                   const QString& Datos);
    QString MantenimientoSeleccionRangos(const QString& Identificacion, const QString& Parametros,
                                         const QString& ValoresIniciales);
    // The last confirmed range selection (printed by listings).
    static QString& UltimaSeleccionGruposAnalisis();
    // The general parameter PerfilesCategoriasGA (Name=Value lines); set by the general
    // parameters at creation.
    std::function<QString()> PerfilesCategoriasGA;
    // The framework's list editor and options selector (the windows fulfil them).
    std::function<QString(const QString& Parametros, const QString& Valores)> MantenimientoLista;
    std::function<QString(const QString& Parametros, const QString& Opciones)> SeleccionOpciones;

    // ---- Row positions and index fields (TModuloDatosPosiciones.cpp) ----
    // Field lists are names separated by ";" in key order. An index name without "_" is
    // completed as table + "_" + name; an empty one names the primary index (TABLE_Clave1).
    QString NombreCamposIndice(class TXOQTable* Tabla, const QString& NombreIndice);
    QString NombreCamposIndice(const QString& NombreTabla, const QString& NombreIndice);
    // Fields of the primary index (0 without one); NombreIndice is not consulted.
    int NumeroCamposIndice(class TXOQTable* Tabla, const QString& NombreIndice = {});
    int NumeroCamposIndice(const QString& NombreTabla, const QString& NombreIndice = {});
    // Column names each followed by ";" (with "CfgExtendida": Name,ftType,size); a list of
    // tables separated by "," gives the columns of the first present in all of them.
    // "SinMemos" leaves text columns out.
    QString NombreCamposTabla(const QString& NombreTabla, const QString& Opciones = {});
    // Index (from 0) of the last field named Campo; 0 when none.
    int IndiceCampo(TDataSet* Tabla, const QString& Campo);
    // Position text: the primary-key values of the current row, each followed by ";".
    QString PosicionActual(TDataSet* DataSet);
    QString PosicionUltima(class TXOQTable* Tabla);
    // The primary-key values of the current row (a list); null when the key has no fields.
    QVariant GetPosicion(class TXOQTable* Tabla);
    bool GotoPosicion(class TXOQTable* Tabla, const QVariant& Posicion);
    // [0] index name, [1] first row's position, [2] last row's, [3..] current key values.
    QVariant MarcarPosicion(class TXOQTable* Tabla);
    bool IrAPosicion(class TXOQTable* Tabla, const QVariant& Marca);

    // ---- Command queue and logs (TModuloDatosRegistros.cpp) ----
    // Queues a command in QMANAGER: the Id given, as text, or "Error". Hora "" or "Auto":
    // the current time.
    QString InsertarComando(const QString& Comando, const QString& Funcion,
                            const QString& Parametros, const QString& Origen = {},
                            const QString& Fecha = {}, const QString& Hora = {},
                            const QString& IdInstanciaQM = {});
    // The SQL error log of this session (written only while ArchivoLogSQL is set).
    void RegistrarLog(const QString& Datos);
    QString ArchivoLogSQL;
    // The user's activity log (only while "MonitorizarActividadUsuario" is "SI").
    void RegistrarAccesoAPrograma(QObject* Form, const QString& Accion);
    // CarpetaDatos + Windows user name + ".log".
    static QString ArchivoActividadUsuario();

    // ---- Incident records and access history (TModuloDatosIncidencias.cpp) ----
    void GeneracionIncidenciaAplicacion(const QString& Descripcion, const QString& Condiciones,
                                        QObject* Sender);
    void LimpiarHistorialRegistroAccesos();
    // The framework's web helper that takes the support-service request; by default it sends
    // nothing and answers an empty text.
    std::function<QString(const QString& Peticion)> ObtenerRespuestaWebXOQ;
    // Makes the exception handler record its incidents through the running data module.
    static void InstalarRegistroIncidencias();

    // [ventanas]
    // ---- Grid layouts (TModuloDatosRejillas.cpp) ----
    // A grid's layout is kept in FILTRO under "<window>.<grid>" with an empty Descripcion.
    void AplicarConfiguracionGrid(const QString& NombreForm, TXOQDBGrid*& ElGrid);
    void GuardarConfiguracionGrid(const QString& NombreForm, TXOQDBGrid* ElGrid);
    void EliminarConfiguracionGrid(const QString& NombreForm, TXOQDBGrid* ElGrid);
    // The grid's column-moved event: remembers the grid in ListaRejillasCambiadas.
    void GuardarRejillaCambiada(QObject* Sender, int FromIndex, int ToIndex);
    QString GetConfiguracionGrid(TXOQDBGrid* ElGrid);
    void SetConfiguracionGrid(TXOQDBGrid* ElGrid, const QString& ConfiguracionGrid);
    void RedimensionarDBGrid(TXOQDBGrid* DBGrid, const QString& Opciones = {});
    void AgregarColumnasDBGrid(const QString& ParametrosColumnas, TXOQDBGrid* DBGrid);
    int GeTXOQDBGridColumnsSize(TXOQDBGrid* DBGrid);

    // [ventanas]
    // ==== BEGIN e-mail settings, document e-mail texts and certificates
    // (TModuloDatosCorreo.cpp) ====
    // The SMTP settings of a user: Name=Value lines (CR LF) in a fixed order; with the option
    // "Masivo" the mass-mailing set, whose names end in "(Masivo)".
    QString GetCfgCorreoElectronico(const QString& CodUsuario, const QString& Opciones = {});
    // Variables: Name=Value lines, at least TipoDocumento, NumeroDocumento, FechaDocumento;
    // every "$" + name + "$" is replaced by its value.
    QString GetAsuntoEMailEnvioDocs(const QString& Variables);
    QString GetTextoEMailEnvioDocs(const QString& Variables);
    QString GetFirmaAsuntoEMailPorDefecto();
    QString GetFirmaTextoEMailPorDefecto();
    // Certificate store location and thumbprints: the per-user section of the configuration
    // file first, then the general parameters.
    QString GetTipoUbicacionCertificadoFirmaElectronica();
    QString GetHuellaDigitalCertificadoFirmaElectronica();
    QString GetHuellaDigitalCertificadoOrganismoTributario();
    QString GetHuellaDigitalCertificadoTransporte();
    // The index in an HTTP client's offered list (a TCertificateList of platform/net/
    // HTTPClient.h) of the store's certificate with that thumbprint, or -1. Throws
    // std::runtime_error "Error al obtener el certificado digital. ..." when the store fails.
    int GetIndiceCertificadoDigital(const QList<struct TCertificate>& ACertificateList,
                                    const QString& HuellaDigital);
    // The active company's name (session state of the main window); empty when not set.
    std::function<QString()> ProveedorNombreEmpresaActiva;
    // Sends a document (TModuloDatosEnvioEMail.cpp): Datos holds Modo, Destinatario,
    // CodigoDestinatario, Documento, TipoDocumento, NumeroDocumento, ArchivoTemporal ("|" list)
    // and FechaDocumento; the recipient, template and attachment name come from the database.
    // False without sending when no address is found or typed for the SMTP client.
    bool EnviarEMailDocumento(const QString& Datos, QString& ErrorEnvio,
                              const QString& OtrosDatos = {}, const QString& Opciones = {});
    // The prepared-message sender (configuration, address, subject, body, attachments, error,
    // other data, options); by default platform/net's TEnvioEMail.
    std::function<bool(const QString&, const QString&, const QString&, const QString&,
                       const QString&, QString&, const QString&, const QString&)>
        EnviarEMailPreparado;
    // ==== END e-mail settings, document e-mail texts and certificates ====

    // ==== BEGIN record exchange and utilities II (TModuloDatosIntercambio.cpp; from
    // SetTextHora on [ventanas] TModuloDatosUtilidades2.cpp) ====
    // Text export and import of a header dataset with an optional line dataset (a keyed
    // table's dataset is read through its table). Options: "SinDialogo", "ConDelimitadorStd",
    // "SeparadorASCII=", "SeparadorCRLF=", "ConFormatoCampos", "SinFormatoCampos", "Nuevo".
    void ExportarRegistros(TDataSet* DataSetCab, TDataSet* DataSetLin,
                           const QString& NombreFicheroPorDefecto, const QString& Opciones = {});
    // The file name chosen in the open dialog ("" with "SinDialogo" or when cancelled).
    // A file is checked whole before anything is written and refused whole, with the line and
    // field at fault, when a row cannot be stored as it stands (a value that is not one of its
    // field, a value missing or left over, text that is not UTF-8); its rows are then written
    // in one transaction. It is read line by line (again for each step), never held whole: it
    // takes the memory of its longest line. A file that is not UTF-8 whole is read as
    // Windows-1252 with the option "Codificacion=Windows-1252" or when the user, told its first
    // line and byte that is not UTF-8, says so. An empty file is said to be so. Comprobar is the caller's check of each
    // value against what it names (an unknown supplier or article refused as a value of the
    // wrong kind is: the file refused whole, naming the line and field).
    using TComprobacionValorImportado =
        std::function<QString(bool EsLinea, const QString& Campo, const QString& Valor)>;
    QString ImportarRegistros(TDataSet* DataSetCab, TDataSet* DataSetLin,
                              const QString& NombreFicheroPorDefecto, const QString& Opciones = {},
                              const TComprobacionValorImportado& Comprobar = {});
    // The row clipboard of the whole program (the last row copied).
    QString CopiarRegistroAlBuffer(TDataSet* DataSet);
    QString CopiarRegistroAlBufferConNombres(TDataSet* DataSet, const QString& Opciones = {});
    void PegarRegistroDelBuffer(TDataSet* DataSet, const QString& Opciones = {});
    static inline QString BufferRegistro;
    // A new row of the table named on Destino's first line from the record text Origen; the
    // result of the insert ("" on success).
    QString DuplicarRegistro(const QString& Origen, const QString& Destino);
    void CopiaCamposCoincidentes(TDataSet* TablaOrigen, TDataSet* TablaDestino,
                                 const QString& Campos, const QString& Opciones = {});
    // Copies the origin's range of rows into the destination table of another database, all
    // statements in one transaction: a failure leaves the destination as it was (false).
    // Modo: "Agregar/Sustituir", "Sustituir" or "Agregar".
    bool CopiarRegistros(class TXOQTable* TablaOrigen, class TXOQTable* TablaDestino,
                         const QString& Modo);
    // The same into table TablaDestino of database BaseDatosDestino; Condicion, when given,
    // chooses the origin's rows instead of its range and filters. Joins a transaction open on
    // the company connection.
    bool CopiarRegistros(class TXOQTable* TablaOrigen, const QString& BaseDatosDestino,
                         const QString& TablaDestino, const QString& Modo,
                         const QString& Condicion = {});
    // The rows of a line table (a detail of Cabecera through its master fields) that belong to
    // any row of the header's range and filters: a condition for CopiarRegistros. SoloNuevasEn:
    // only the headers whose key is not yet in the header table of that database. "" when the
    // line table has no link to the header.
    QString CondicionLineasDeCabecera(class TXOQTable* Cabecera, class TXOQTable* Lineas,
                                      const QString& SoloNuevasEn = {});
    // Replaces the module's file dialogs (SaveDialog1 / OpenDialog1): (title, filter, proposed
    // name, save?) -> the chosen file, "" when cancelled.
    std::function<QString(const QString& Titulo, const QString& Filtro,
                          const QString& Propuesto, bool Guardar)>
        DialogoArchivo;
    // The detail viewer (title, text); not set: the text is shown as an information message.
    std::function<void(const QString& Titulo, const QString& Texto)> VisorDetalle;

    // Field display handlers.
    static void SetTextHora(TField* Sender, const QString& Text);
    static void GetTextFecha(const TField* Sender, QString& Text, bool DisplayText);
    static void GetTextHora(const TField* Sender, QString& Text, bool DisplayText);
    static void GetTextInteger(const TField* Sender, QString& Text, bool DisplayText);
    // Every cell of a string grid (any QTableWidget) made empty.
    static void VaciarStringGrid(class QTableWidget* StringGrid);
    static bool TieneFiltros(const class TXOQTable* Tabla);
    QString GetTablaBusqueda(const QString& NombreControl);
    void SetTablaBusqueda(const QString& NombreControl, const QString& NombreTabla);
    QString GetValorInstruccionTabla(const QString& NombreTabla, const QString& ClaveTabla,
                                     const QString& NombreCampo);
    void SetValorInstruccionTabla(const QString& NombreTabla, const QString& ClaveTabla,
                                  const QString& NombreCampo, const QString& Valor);
    int GetResolucionH();
    int GetResolucionV();
    QString GetNombreUsuariosRed();
    int GetNumeroInstanciasAplicacion(const QString& Aplicacion);
    int CodigoOperarioCalendarios(int CodigoOperario);
    QString GetDatosEmpresaContable(int NumeroFactura);
    // "CIF=...CR LF RazonSocial=..." of a company (the active one for 0 or its own code): what
    // GetDatosEmpresaContable gives for an invoice whose EmpresaContable is that code.
    QString GetDatosEmpresa(int CodigoEmpresa);
    QString GetFormatosPersonalizados(const QString& CodUsuario, const QString& Aplicacion,
                                      const QString& Tipo);
    QString GetTextoFromTEXTO(const QString& Codigo = {});
    void CreacionRevisionDocumentoWord(class TXOQTable* TablaCabecera,
                                       class TXOQTable* TablaLineas = nullptr);
    // The media-player control of voice notes; the recording file is
    // CarpetaTemporal + "/RecordTemp_" + user + ".wav".
    void SetAudioRecorder(class QObject* MediaPlayer, const QString& Opciones = {});
    bool StartAudioRecorder(class QObject* MediaPlayer);
    bool EndAudioRecorder(class QObject* MediaPlayer, const QString& NombreArchivo);
    static QString ArchivoGrabacionTemporal();
    // Starts the business-intelligence viewer (CarpetaPrograma + "SmartBoard/SmartBoard")
    // and waits for it; its session file is private to the user and removed afterwards.
    void MostrarDashboardSB(const QString& Parametros, const QString& Configuracion);
    // Starts the outside dashboard program (configuration key "ProgramaDashboardQN") with
    // the arguments as they are, never through a shell, and waits for it. Its session file
    // (private to the user, removed afterwards) holds the user, the company and the
    // configuration lines; no password goes in it or on the command line. False when no
    // program is configured or it could not be started.
    bool MostrarDashboardQN(const QStringList& Argumentos, const QString& Configuracion);
    // The search dialog on TEXTO (answers a code, "" when cancelled) and the record dialog of
    // the framework (answers Name=Value lines, "" when cancelled).
    std::function<QString(const QString& NombreTabla)> BusquedaTexto;
    std::function<QString(const QString& Parametros)> MantenimientoRegistro;
    // ==== END record exchange and utilities II ====

    // [ventanas]
    // ==== BEGIN data controls, grid selections, pictures and Excel export
    // (TModuloDatosControles.cpp, TModuloDatosExportacionExcel.cpp; the rest beside their
    // neighbours) ====
    // Empties the field a data control shows (or a plain edit's text, a plain image's picture,
    // a grid's selected lookup column); other controls are left alone.
    static void InicializaCampoControl(QObject* Ctrl);
    // The combo's key and its field become 0 (integer fields) or the empty text.
    static void InicializaDBLookUpComboBox(class TDBLookupComboBox* Combo);
    // Whether Campo's text is one of the pick-list entries of the data grid's column of Campo
    // or of the data combo box's items; a warning and false otherwise. Any other Sender: true.
    static bool ValidacionPickList(QObject* Sender, TField* Campo);
    // The same check of a grid column being left, whichever column the grid has selected now.
    static bool ValidacionPickListColumna(QObject* Sender, TField* Campo);
    // [ventanas] (TModuloDatosGruposAnalisisRejilla.cpp, TModuloDatosFotos.cpp for the pictures)
    // Copies (or removes) the analysis groups selected in ElGrid (fields GrupoAnalisis and
    // CategoriaGA) on every row of Tabla, after the user's confirmation; all or nothing.
    void CopiarGAEnTabla(class TXOQTable* Tabla, class TDBGrid* ElGrid);
    void EliminarGADeTabla(class TXOQTable* Tabla, class TDBGrid* ElGrid);
    // The picture "Foto" of the current record of Tabla, stored through the caller's BLOBTAB
    // dataset Blobtab (positioned on the record's attachments) and shown in Foto (a TDBImage
    // bound to Blobtab's Objeto, or a TImage). An empty Path only removes the picture.
    void SetFotoEnBLOBTAB(TDataSet* Tabla, TDataSet* Blobtab, QObject* Foto, const QString& Path);
    // The same for a record addressed by table name and key text.
    void SetFotoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla, QObject* Foto,
                          const QString& Path);
    // Path given as a character buffer (at most 260 characters are read).
    void SetFotoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla, QObject* Foto,
                          const char* Buffer);
    // Loads a picture attachment into Imagen (left empty when none can be read).
    void GetFotoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                          const QString& IdObjeto, class TImage* Imagen);
    // Whether the named table has a row whose fields Campos (";" list) hold exactly the values
    // of Posicion (";" list; one value for one field), letter case included.
    bool LocalizarRegistroSinTabla(const QString& NombreTabla, const QString& Posicion,
                                   const QString& Campos);
    // Writes the header rows (and each header's lines) into an Excel workbook. Options:
    // "SinDialogo", "SinFormatoCampos", "Silenciosa".
    void ExportarRegistrosAExcel(TDataSet* DataSetCab, TDataSet* DataSetLin,
                                 const QString& NombreFichero, const QString& Opciones = {});
    // Opens a written file with the desktop's program; false when it cannot. Not set: the
    // desktop's "open" action.
    std::function<bool(const QString& Archivo)> AbrirArchivoEscritorio;
    // ==== END data controls, grid selections, pictures and Excel export ====

    // [ventanas]
    // ==== BEGIN listing, printing, multiple deletion and data-module utilities
    // (TModuloDatosListados.cpp, TModuloDatosUtilidades.cpp) ====
    // The listing designer of the print subsystem on a dataset (table, logical name,
    // options, title); nothing while the print subsystem has not set it.
    std::function<void(TDataSet* Tabla, const QString& NombreLogico, const QString& Opciones,
                       const QString& Titulo)>
        ListadoProgramable;
    void ListadoProgramableTabla(TDataSet* DataSet);
    void ListadoProgramableTablaLogica(TDataSet* Tabla, const QString& NombreTablaAlt);
    // A closed dataset: "No hay registros para listar"; more than 1,000 rows ask first.
    void ListadoProgramableDataSet(TDataSet* DataSet, const QString& NombreTablaAlt = {},
                                   const QString& TituloListado = {});
    // Plain-text prints through the report engine. The printer: (report, with print
    // dialog?) -> printed (false when the dialog was cancelled); raises std::exception on an
    // output error. By default the system printer (QPrinter, QPrintDialog).
    std::function<bool(class TInforme& Informe, bool ConDialogo)> ImpresoraListados;
    // "LISTADO DE " + title, then one line per node indented ten blanks per level.
    void ListarOutline(class QTreeWidget* Outline, const QString& Titulo);
    void ImprimirDocumentoMSWord(const QString& Documento);
    bool ImprimirDocumentoRTF(const QString& FullPathDocumento, const QString& Opciones = {});
    // Opciones: "Margen=" + blanks and empty lines around the text.
    void ImprimirTexto(const QString& Texto, const QString& Titulo, const QString& Opciones = {});
    // The lines ImprimirTexto and ListarOutline print (one report line each).
    static QStringList LineasImprimirTexto(const QString& Texto, const QString& Titulo,
                                           const QString& Opciones);
    static QStringList LineasOutline(class QTreeWidget* Outline, const QString& Titulo);
    // The plain-text report of some lines (fixed-pitch font, one detail line per line).
    static std::unique_ptr<class TInforme> InformeTextoPlano(const QStringList& Lineas,
                                                             const QString& Titulo,
                                                             std::unique_ptr<TDataSet>& Datos);
    // The attached-documents window of the framework (table, record key text).
    std::function<void(const QString& Tabla, const QString& Clave)>
        TratamientoDocumentacionElectronica;
    void DocumentacionElectronica(const QString& Tabla, const QString& Clave);
    bool TieneDocumentacionElectronica(const QString& Tabla, const QString& Clave);
    // Deletes every active row of the dataset after two (three with MensajeConfirmacion)
    // confirmations, collecting the delete handlers' messages. False when the user declined
    // or any row could not be deleted.
    bool EliminacionMultipleRegistros(TDataSet* Tabla, const QString& MensajeConfirmacion = {});
    // The same for records that their window deletes by its own rules (the rules of its
    // single deletion): after the same confirmations, Registros names the records to delete
    // (read once, before any is deleted) and Eliminar deletes one of them, each in a
    // transaction of its own. A record refused (false or an exception) stays, and the messages
    // of the refusal are offered with the others at the end. False when the user declined or
    // any record stayed.
    bool EliminacionMultipleRegistros(const QString& MensajeConfirmacion,
                                      const std::function<QVariantList()>& Registros,
                                      const std::function<bool(const QVariant&)>& Eliminar);
    // The query form: the rows of the query's table chosen with the WHERE-clause dialog.
    void EliminacionMultipleRegistros(TXOQQuery* Tabla);

    // Report forms: print (on the printer whose name contains ImpresoraPorDefecto, or after
    // the print dialog) and export to PDF; both answer false as they always did.
    bool ImprimirQR(class TInforme* QuickRep, const QString& ImpresoraPorDefecto = {});
    bool DialogoImpresoraQR(class TInforme* QuickRep);
    bool ExportarQR(class TInforme* QuickRep, const QString& NombreArchivo);
    // The installed printers' names and the print dialog of the report forms (tests
    // replace them).
    std::function<QStringList()> ImpresorasInstaladas;
    std::function<bool(class TInforme& Informe, const QString& Impresora)> ImprimirInformeEn;
    std::function<bool(class TInforme& Informe)> DialogoImpresion;
    QString ListaParaComboBox(const QString& NombreTabla, const QString& Campos,
                              const QString& ValoresFijos = {}, const QString& FiltroWhere = {},
                              const QString& Opciones = {});
    void MensajeProgreso(const QString& Funcion, const QString& Titulo, const QString& Mensaje,
                         const QString& Valor = {});
    static QString ExtraerAviso(const QString& Tipo, const QString& TextoAviso);
    void MostrarAviso(const QString& Tipo, const QString& TextoAviso);
    // The company selection dialog (the chosen codes; empty when cancelled) and the list it
    // fills, which the accounting link sums over.
    std::function<QList<int>()> SeleccionarEmpresasConsolidar;
    static inline QList<int> ListaEmpresasAConsolidar;
    void CrearListaEmpresasAConsolidar();
    // The desktop's "open" action (tests replace it).
    std::function<bool(const QString& Direccion)> AbrirDireccion;
    // Both open only an e-mail address (as "mailto:") or a web page ("http:", "https:"; a
    // bare host name is taken as "http:"); any other text (a file, a local program, another
    // scheme) shows "¡ La dirección ... no se puede abrir !" and opens nothing. False then.
    bool AbrirCorreoElectronico(const QString& Direccion);
    bool AbrirPaginaWeb(const QString& Direccion);
    // The allow-list check behind both: the URL to open, or an empty URL when the stored
    // text must not be opened.
    static QUrl DireccionSegura(const QString& Direccion, bool CorreoElectronico);
    // The web CRM and chart windows (set by the windows that own them).
    std::function<void(const QString& Url, const QString& Filtro)> VentanaWebCRM;
    std::function<void(const QString& Parametros, const QString& Datos)> VentanaGrafico;
    void AbrirURLWebCRM(const QString& Url, const QString& CodigoDestinatario);
    void VisualizarGrafico(const QString& Parametros, const QString& Datos);
    static int MaxNivelOutline(class QTreeWidget* Outline);
    static void EliminaHojasOutline(class QTreeWidget* Outline);
    bool EsGrupo(const QString& CodigoCuenta);
    static void DibujaDatosDiasCanvas(class QPainter* Canvas, const class QRect& Rect,
                                      const class QDate& FechaInicioHorizonte,
                                      const class QDate& FechaFinalHorizonte,
                                      const QString& Opciones);
    // ==== END listing, printing, multiple deletion and data-module utilities ====

    // [ventanas]
    // ==== BEGIN shared standard dialogs and the report preview's export tables
    // (TModuloDatosDialogos.cpp) ====
    // The dialogs every service and window shares; they keep their settings between uses.
    // PrintDialog1 allows print to file and page numbers; OpenDialog1 is titled "Abrir
    // Archivo"; FontDialog1 starts on the application's font at the screen's scale.
    class TPrintDialog* PrintDialog1 = nullptr;
    class TPrinterSetupDialog* PrinterSetupDialog1 = nullptr;
    class TOpenDialog* OpenDialog1 = nullptr;
    class TSaveDialog* SaveDialog1 = nullptr;
    class TFontDialog* FontDialog1 = nullptr;
    class TColorDialog* ColorDialog1 = nullptr;
    // The header and lines tables of the listing on show, which the report preview exports to
    // Excel (closed until a listing binds and opens them); DSQR_Export_Table shows the header.
    class TXOQTable* QR_Export_Table = nullptr;
    class TXOQTable* QR_Export_LTable = nullptr;
    class TXOQDataSource* DSQR_Export_Table = nullptr;
    // The file chosen in SaveDialog1 (Guardar) or OpenDialog1, "" when cancelled; the dialog's
    // title (when one is given), filter and filter index are put back afterwards. DialogoArchivo,
    // when set, answers instead.
    QString ElegirArchivo(const QString& Titulo, const QString& Filtro, const QString& Propuesto,
                          bool Guardar, int IndiceFiltro = 1);
    // PrintDialog1 for a document: true when accepted, its printer then set up as chosen.
    bool EjecutarDialogoImpresion(const QString& Documento);
    // Creates the shared dialogs (the window library installs this through the data layer's
    // hooks, so a module without windows has none) and gives FontDialog1 the application's
    // font at the screen's scale (again at every ModuloDatosCreate).
    void CrearDialogosCompartidos();
    void IniciarFontDialog();
    // ==== END shared standard dialogs and the report preview's export tables ====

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
    // The current PARAGENE row by lower-cased field name (calculated fields included).
    std::map<QString, QVariant> fParamGenerales;
    // Creates a missing table of the definition files on its own database.
    bool AsegurarTabla(const QString& NombreTabla);
    // The connection of a table's database (general tables: the general database).
    TSqlConnection* ConexionTabla(const QString& NombreTabla);
    TSqlConnection* ConexionGeneralA();
    void CargarParamGenerales();
    void CargarPlantillasNumericas();
    void CargarMonedaBase();
    void CrearAdministradorSiVacio();
    // The report preview's export tables (at construction).
    void CrearTablasExportacion();
    // A column of a currency row; null when unknown.
    QVariant ColumnaMoneda(int CodigoMoneda, const QString& Columna);
    // A USUARIO row by code: false when it cannot be read (error or no row).
    bool LeerFilaUsuario(const QString& Codigo, std::map<QString, QVariant>& Fila);
    // A setting or rights list by the profile rule; false when it cannot be read.
    bool LeerValorUsuario(const QString& CodUsuario, const QString& NombreVariable,
                          QString& Valor);
    // The password step of the log-in: true when it may go on.
    bool ComprobarClaveAcceso(const QString& CodUsuario, const QString& Almacenada,
                              bool Windows, bool ClaveEnLinea, int Contador);
    // The condition of one key value (dates d/m/y written in the SQL date format).
    static QString CondicionValorClave(const QString& Campo, const QString& Valor);
    // Runs with bound values on a connection of the module; a missing table is created once.
    struct TSqlResult EjecutarConValores(const QString& SentenciaSQL,
                                         const QVariantList& Valores,
                                         const QString& NombreDatabase = {});
    // Runs Pasos inside a transaction of the company database (see EliminarRegistrosAsociados).
    bool EnTransaccion(const std::function<bool()>& Pasos);
    QString BuscarTraduccion(const QString& Texto, const QString& Idioma, const QString& Opciones);
    QString TraducirPorPatron(const QString& Texto, const QString& Idioma);
    QString ClaveResponsabilidad(const QString& NombreTabla, const QString& ClaveTabla);
    // Set when a translation look-up failed during the current GetMsgIdioma.
    bool ErrorBusquedaTraduccion = false;
    // The row of a table with the given primary-key values (empty result when none).
    struct TSqlResult LeerFilaPorClave(const QString& NombreTabla, const QStringList& Clave);
    QString ValidarValorClave(const QString& Valor, const QString& TipoColumna);
    // Catalogue answers by question, kept while the module lives (discarded at every company
    // change with the module itself).
    std::map<QString, QString> CacheCatalogo;
    TSqlConnection* ConexionTablaCatalogo(const QString& NombreTabla, QString& Tabla);
    QStringList CamposIndice(const QString& NombreTabla, const QString& NombreIndice);
    QStringList ColumnasTabla(const QString& NombreTabla, const QString& Opciones);
    // Lines of the SQL error log of this session.
    QStringList ListaLogSQL;
    // Inserts the incident row; the number given, or -1 with Error set.
    int InsertarIncidencia(const QString& Descripcion, const QString& Condiciones,
                           const QString& Programa, QVariantList& Valores, QString& Error);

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
    TSqlErrorCategory m_categoriaUltimoError = TSqlErrorCategory::None;
};

// The running program's data module (nullptr while no company is active).
extern TModuloDatos* ModuloDatos;
