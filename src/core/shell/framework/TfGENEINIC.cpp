#include "core/shell/framework/TfGENEINIC.h"

#include "platform/base/Reloj.h"
#include "platform/db/SqlEngineRules.h"

#include "core/data/components/TXOQQuery.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TablasTemporales.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/AperturaTablas.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Form.h"
#include "core/shell/framework/EventosAplicacion.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/startup/ConsultaIA.h"
#include "platform/helperlib/AlmacenCertificados.h"
#include "platform/helperlib/OperacionesPDF.h"
#include "core/data/module/CreacionTablasAlAbrir.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/ventanas/VentanasModuloDatos.h"
#include "platform/report/Informe.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/framework/FiltroPorValor.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/GestionExcepciones.h"
#include "core/shell/framework/ManejadoresEstandar.h"
#include "core/shell/framework/TraduccionForm.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/SecretosConfiguracion.h"
#include "platform/base/IniFile.h"
#include "platform/base/MessageSink.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DatabaseError.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

TfGENEINIC* fGENEINIC = nullptr;
QString NombreDatabaseForzado;
QString VersionSQLServer;
QString IntercalacionBDGeneral;
QString NivelCompatibilidadBD;
QString LogotipoEmpresaActiva;

namespace
{

const QString kSeccionSQL = QStringLiteral("Microsoft SQL Server");
const QString kURLDistribuidorDefecto = QStringLiteral("https://www.tarvelo.es");
// SQL Server 2019's level: the dialect the program's texts are written in.
const QString kNivelCompatibilidad = QStringLiteral("150");

bool EsErrorInicioSesion(const QString& texto)
{
    return texto.contains(QLatin1String("Unknown user name or password")) ||
           texto.contains(QLatin1String("Login failed for user")) ||
           texto.contains(QLatin1String("Error de inicio de sesión del usuario"));
}

// The platform reports a logical database that does not exist with these words.
bool EsBaseDatosInexistente(const QString& texto)
{
    return texto.contains(QLatin1String("Cannot open database"));
}

// A support file's lines: UTF-8 when it is valid UTF-8, Latin-1 (the old files) otherwise.
QStringList LeerLineas(const QString& archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray datos = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(datos);
    if (utf8.hasError())
        texto = QString::fromLatin1(datos);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lineas = texto.split(QLatin1Char('\n'));
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

void AgregarClave(QStringList& lista, const QString& clave, const QString& valor)
{
    if (!valor.isEmpty())
        lista << clave + QLatin1Char('=') + valor;
}

void EliminarArchivos(const QString& carpeta, const QString& patron)
{
    if (carpeta.isEmpty())
        return;
    QDir dir(carpeta);
    for (const QString& nombre : dir.entryList({patron}, QDir::Files))
        QFile::remove(dir.filePath(nombre));
}

} // namespace

TfGENEINIC::TfGENEINIC(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QLatin1String(TXOQQuery::kNombreFormularioMarco));
    setWindowTitle(QStringLiteral("Inicialización (General)"));
    InstalarGestionExcepciones();
    Query1 = new TXOQQuery(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    TimerAplicacion = new QTimer(this);
    TimerAplicacion->setObjectName(QStringLiteral("TimerAplicacion"));
    TimerAplicacion->setInterval(15000);
    TimerKeyPad = new QTimer(this);
    TimerKeyPad->setObjectName(QStringLiteral("TimerKeyPad"));
    TimerKeyPad->setInterval(100);
    IntentoConexion = [](TXOQDatabase* db) { db->Open(); };
    BusquedaEmpresa = [] { return 0; };
    TeclasEstandar = new TTeclasEstandar(this);
    EventosAplicacion = new TEventosAplicacion(TimerAplicacion, TimerKeyPad, this);
    // A keyed table bound to a report is read whole; the grid's assistant command asks the
    // program-wide assistant.
    if (!TXOQTable::UsoResultadoCompleto)
        TXOQTable::UsoResultadoCompleto = [](const TXOQTable& t) {
            return TInforme::DataSetEnUso(t.DataSet());
        };
    if (!TXOQDBGrid::HookIA)
        TXOQDBGrid::HookIA = ConsultarIA;
    InstalarInteraccionDatos();
    // Every table the program reads is made when first needed, from the first start on.
    InstalarCreacionTablasAlAbrir();
    if (!fGENEINIC)
        fGENEINIC = this;
}

void TfGENEINIC::InstalarInteraccionDatos()
{
    // The hooks reach the framework form in use when they are called (none: nothing done), so
    // installing them again for a later form changes nothing.
    TInteraccionDatos& i = InteraccionDatos();
    i.IniciarEspera = [] {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    };
    i.TerminarEspera = [] {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    };
    i.IniciarFlecha = [] {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    };
    i.EscalarTamano = [](int Valor) { return ScaleValue(Valor); };
    i.FuenteInterfaz = [] { return ::FuenteInterfaz().family(); };
    i.MejorarColor = [](int Color) { return int(TemaAplicacion().GetBetterColor(Color)); };
    i.VisorHTML = [](const QString& Titulo, const QString& Html, const QString& Opciones) {
        TVisorHTML visor(Titulo, Html, Opciones);
        visor.exec();
    };
    i.FirmarPDF = [](const QString& Origen, const QString& Destino) {
        return fGENEINIC && fGENEINIC->FirmarPDF(Origen, Destino);
    };
    i.ReasignarVentana = [](QObject* Ventana) {
        if (!fGENEINIC)
            return;
        ReasignaVisible(*fGENEINIC, Ventana);
        if (fGENEINIC->SetInternacionalizacion)
            fGENEINIC->SetInternacionalizacion(Ventana);
    };
    i.AperturaTablaOK = [](TXOQTable* Tabla) {
        return fGENEINIC && fGENEINIC->AperturaTablaOK(Tabla);
    };
    i.CreacionTablaOK = [](QString& Tabla, TSqlConnection& Conexion, int CodEmpresa) {
        return ::CreacionTablaOK(Tabla, Conexion, QString(), CodEmpresa);
    };
    i.ListaGruposPrograma = [] {
        return fGENEINIC ? fGENEINIC->ListaGruposPrograma : QStringList();
    };
    InstalarVentanasModuloDatos();
}

TfGENEINIC::~TfGENEINIC()
{
    // A normal end of session takes its temporary tables with it.
    if (InicioCorrecto && DatabaseGeneral && DatabaseGeneral->Connected() && IdSesion != 0)
        EliminarTablasTemporalesSesion(DatabaseGeneral->Conexion(), IdSesion, CodigoUsuarioActivo,
                                       GetMACAddress(QStringLiteral("SinSeparadores")));
    if (fGENEINIC == this)
        fGENEINIC = nullptr;
}

// ---- names ----------------------------------------------------------------------------------

QString TfGENEINIC::DatabaseNameTabla(const QString& nombreTabla) const
{
    return EsTablaBaseDatosGeneral(nombreTabla) ? DatabaseGeneral->DatabaseName()
                                                : Database->DatabaseName();
}

QString TfGENEINIC::UsuarioSQL() const
{
    return AutenticacionIntegrada() ? QString() : ConfiguracionInicio().CodigoUsuarioSQL;
}

QString TfGENEINIC::ProveedorSQL() const
{
    return ConfiguracionInicio().ProviderMSSQL;
}

bool TfGENEINIC::AutenticacionIntegrada() const
{
    return ConfiguracionInicio().AutenticacionWindows == QLatin1String("SI");
}

// ---- creation -------------------------------------------------------------------------------

void TfGENEINIC::FormCreate(QObject*)
{
    // A first start on the embedded default has no database names configured: the built-in
    // names become the settings, so every unit that tests them sees the same names.
    ConfiguracionInicio().AliasBaseDatosGeneral = NombreBaseDatosGeneral();
    ConfiguracionInicio().AliasBaseDatosModelo = NombreBaseDatosModelo();
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    InicioCorrecto = false;
    m_claveSQL = AutenticacionIntegrada() ? QString() : cfg.ClaveUsuarioSQL;
    const QFileInfo ejecutable(QCoreApplication::applicationFilePath());
    const QDate fecha = ejecutable.exists() ? ejecutable.lastModified().date() : QDate();
    FechaEjecutable = (fecha.isValid() ? fecha : Reloj::Hoy()).toString("dd/MM/yyyy");
    HoraInicio = QDateTime::currentDateTime();
    LogotipoEmpresaActiva = QStringLiteral("LOGO.BMP");
    // The look of every window, and the password of the certificate store (kept encrypted
    // in the configuration file like the other passwords).
    TemaAplicacion().CargarBitmapsEstandar();
    TemaAplicacion().CargarConfiguracionTema();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        TemaAplicacion().AplicarAplicacion(*qApp);
    HintAppEventShowHint();
    TAlmacenCertificados::EstablecerClave(cfg.ClaveAlmacenCertificados);
    LimpiarArchivosTemporales();
    try {
        ConectarBasesDatosInicio();
    } catch (const std::exception& e) {
        TMensajeria::Instance().Mostrar(
            QStringLiteral("E"), QStringLiteral("¡Imposible iniciar la aplicación!. Motivo: ") +
                                     QString::fromUtf8(e.what()));
        return;
    }
    CargarArchivosSoporte();
    TimerAplicacion->setSingleShot(false);
    if (!cfg.TiempoForzarTerminacionAplicacion.isEmpty())
        TimerAplicacion->start();
    try {
        VersionSQLServer = GetVersionSQLServer();
    } catch (const std::exception&) {
        VersionSQLServer.clear();
    }
    const QString url = cfg.URLAccesoMenuWebDistribuidor;
    if (url.isEmpty() || url == QLatin1String("Por Defecto"))
        URLMenuWebDistribuidor = kURLDistribuidorDefecto;
    else
        URLMenuWebDistribuidor = url == QLatin1String("Ninguna") ? QString() : url;
    CargarClavesForaneas();
    IdSesion = 0;
    if (DatabaseGeneral->Connected()) {
        const TSqlResult spid =
            DatabaseGeneral->Conexion().Execute(QStringLiteral("SELECT @@spid"));
        if (spid.ok && !spid.rows.isEmpty())
            IdSesion = spid.rows[0].value(0).toInt();
        // Temporary tables left by sessions that did not end normally would pile up.
        EliminarTablasTemporalesHuerfanas(DatabaseGeneral->Conexion());
    }
    InicioCorrecto = true;
}

void TfGENEINIC::FormActivate(QObject*)
{
    update();
}

// Files left behind by the report engine and the previews of earlier runs.
void TfGENEINIC::LimpiarArchivosTemporales()
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    EliminarArchivos(cfg.CarpetaPrograma, QStringLiteral("_QS*.*"));
    EliminarArchivos(cfg.CarpetaTemporal, QStringLiteral("QRP*.TMP"));
    EliminarArchivos(cfg.CarpetaTemporal, QStringLiteral("SB_*.TMP"));
}

void TfGENEINIC::ConectarBasesDatosInicio()
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    IdSesion = 0;
    PrepararConexion(Database, NombreBaseDatosModelo(), NombreBaseDatosModelo());
    ConectarConReintento(Database);
    Database->EstablecerNivelAislamiento(cfg.NivelAislamientoTransaccionesMSSQL);
    PrepararConexion(DatabaseGeneral, NombreBaseDatosGeneral(), NombreBaseDatosGeneral());
    ConectarOCrear(DatabaseGeneral);
    DatabaseGeneral->EstablecerNivelAislamiento(cfg.NivelAislamientoTransaccionesMSSQL);
    // The engines' text comparison (see the platform layer's engine rules).
    IntercalacionBDGeneral = QLatin1String(DatabaseGeneral->Conexion().Engine() == TSqlEngine::SQLite
                                               ? SqlEngineRules::kTextCollation
                                               : SqlEngineRules::kPgTextCollation);
    TransaccionEnCurso = false;
    TransaccionConError = false;
}

void TfGENEINIC::PrepararConexion(TXOQDatabase* db, const QString& alias, const QString& baseDatos)
{
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    db->SetAliasName(alias);
    db->SetDatabaseName(baseDatos);
    db->SetTransIsolation(TTransIsolation::tiReadCommitted);
    db->FormatoFechaSQL = cfg.FormatoFechaSQL;
    db->SetServerName(cfg.NombreServidorSQL);
    db->SetParamValue(QStringLiteral("USER NAME"), UsuarioSQL());
    db->SetParamValue(QStringLiteral("HOST NAME"), UsuarioSQL());
    db->SetParamValue(QStringLiteral("PASSWORD"), m_claveSQL);
    db->SetParamValue(QStringLiteral("DRIVER NAME"), ProveedorSQL());
    db->SetParamValue(QStringLiteral("AUTENTICACION WINDOWS"),
                      AutenticacionIntegrada() ? QStringLiteral("SI") : QStringLiteral("NO"));
}

// The model database: a wrong password is asked for (a bounded number of rounds); a database
// that does not exist is created; any other error stops start-up.
void TfGENEINIC::ConectarConReintento(TXOQDatabase* db)
{
    for (int ronda = 0;; ++ronda) {
        try {
            IntentoConexion(db);
            return;
        } catch (const std::exception& e) {
            const QString texto = QString::fromUtf8(e.what());
            if (!EsErrorInicioSesion(texto) || ronda >= kRondasClave) {
                if (!EsBaseDatosInexistente(texto))
                    throw;
                ConectarOCrear(db);
                return;
            }
        }
        PedirClave(db);
    }
}

// Asks for the SQL password; true when a new one was taken (and stored encrypted).
bool TfGENEINIC::PedirClave(TXOQDatabase* db)
{
    auto& mensajeria = TMensajeria::Instance();
    const QString clave = mensajeria.Mostrar(
        QStringLiteral("P"),
        QStringLiteral("La clave de inicio de sesión de SQL Server no coincide con la registrada. "
                       "Puede introducirla ahora si lo desea: "),
        QString(), true);
    if (clave.isEmpty()) {
        QString respuesta;
        MensajeConfirmacion(
            QStringLiteral("¿Está seguro de que desea dejar la contraseña en blanco?"),
            QStringLiteral("NO"), respuesta);
        if (respuesta == QLatin1String("NO"))
            return false;
    }
    m_claveSQL = clave;
    db->SetParamValue(QStringLiteral("PASSWORD"), clave);
    if (!ConfiguracionInicio().ArchivoConfiguracion.isEmpty()) {
        TIniFile ini(ConfiguracionInicio().ArchivoConfiguracion);
        GuardarSecretoConfiguracion(ini, kSeccionSQL, QStringLiteral("ClaveUsuarioSQL"), clave);
    }
    return true;
}

// Connects; a database that does not exist is created and then connected.
void TfGENEINIC::ConectarOCrear(TXOQDatabase* db)
{
    try {
        db->Open();
        return;
    } catch (const std::exception& e) {
        if (!EsBaseDatosInexistente(QString::fromUtf8(e.what())))
            throw;
    }
    if (!CreacionBaseDatosOK(db->DatabaseName(), db->Conexion()))
        throw EDatabaseError(QStringLiteral("No se ha podido crear la base de datos ") +
                             db->DatabaseName());
    db->Open();
}

// XOQWIN.MAP lines become "Name=Id" from their second and third words.
void TfGENEINIC::CargarArchivosSoporte()
{
    const QString carpeta = ConfiguracionInicio().CarpetaDatos;
    ListaAyuda.clear();
    for (const QString& linea : LeerLineas(carpeta + QStringLiteral("XOQWIN.MAP"))) {
        const QStringList palabras = linea.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString entrada = palabras.value(1) + QLatin1Char('=') + palabras.value(2);
        ListaAyuda << entrada.replace(QLatin1Char('_'), QLatin1Char(' '));
    }
    ListaGruposPrograma = LeerLineas(carpeta + QStringLiteral("TelvanERP.MAP"));
    ListaVideosAyuda = LeerLineas(carpeta + QStringLiteral("XOQWIN.VDE"));
}

void TfGENEINIC::CargarClavesForaneas()
{
    const QString carpeta = ConfiguracionInicio().CarpetaDatos;
    ClavesForaneas.clear();
    for (const char* archivo : {"FORGKEYS.TXT", "FORGKEYS.ESP"}) {
        for (const QString& linea : LeerLineas(carpeta + QLatin1String(archivo))) {
            const QString clave = linea.section(QLatin1Char('|'), 0, 0);
            const QString a = linea.section(QLatin1Char('|'), 1, 1);
            const QString b = linea.section(QLatin1Char('|'), 2, 2);
            if (!a.contains(QLatin1Char(','))) {
                AgregarClave(ClavesForaneas, clave, b);
                continue;
            }
            const QStringList elementosB = b.split(QLatin1Char(','));
            if (clave.startsWith(QLatin1String("*.")))
                AgregarClave(ClavesForaneas, clave, elementosB.value(0));
            const QStringList elementosA = a.split(QLatin1Char(','));
            for (int i = 0; i < elementosA.size(); ++i) {
                if (elementosA[i].isEmpty())
                    continue;
                const QString valor = elementosB.value(i);
                AgregarClave(ClavesForaneas, elementosA[i], valor.isEmpty() ? b : valor);
            }
        }
    }
}

// ---- connection strings and the server ------------------------------------------------------

QString TfGENEINIC::GetFullAPPLICATIONNAME(const QString& Prefijo) const
{
    const QString prefijo = Prefijo.isEmpty() ? QStringLiteral("TelvanERP") : Prefijo;
    return prefijo + QLatin1Char('_') +
           QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString TfGENEINIC::GetADOConnectionString(const QString& NombreDatabase,
                                           const QString& NombreServidor) const
{
    const QString servidor =
        NombreServidor.isEmpty() ? ConfiguracionInicio().NombreServidorSQL : NombreServidor;
    QString baseDatos;
    if (NombreDatabase.startsWith(QLatin1Char('?')))
        baseDatos = NombreDatabase.mid(1);
    else if (NombreDatabase == QLatin1String("DatabaseGeneral"))
        baseDatos = DatabaseGeneral->DatabaseName();
    else if (NombreDatabase == QLatin1String("DatabaseAlt"))
        baseDatos = DatabaseAlt->DatabaseName();
    else if (!NombreDatabase.isEmpty() && NombreDatabase != QLatin1String("Database"))
        baseDatos = NombreDatabase;
    else
        baseDatos = NombreDatabaseForzado.isEmpty() ? DatabaseNameEmpresa(CodigoEmpresaActiva)
                                                    : NombreDatabaseForzado;
    const QString aplicacion = GetFullAPPLICATIONNAME() + QLatin1Char('|') + CodigoUsuarioActivo;
    const QString proveedor = ProveedorSQL();
    QString cadena;
    if (AutenticacionIntegrada())
        cadena = QStringLiteral("Provider=") + proveedor +
                 QStringLiteral(";Integrated Security=SSPI;Persist Security Info=False;"
                                "Initial Catalog=") +
                 baseDatos + QStringLiteral(";Data Source=") + servidor +
                 QStringLiteral(";Application Name=") + aplicacion;
    else
        cadena = QStringLiteral("Provider=") + proveedor +
                 QStringLiteral(";Persist Security Info=False;User ID=") + UsuarioSQL() +
                 QStringLiteral(";Password=") + m_claveSQL +
                 QStringLiteral(";Connect Timeout=0;Initial Catalog=") + baseDatos +
                 QStringLiteral(";Data Source=") + servidor + QStringLiteral(";Application Name=") +
                 aplicacion;
    if (proveedor.left(12) == QLatin1String("MSOLEDBSQL19"))
        cadena += QStringLiteral(
            ";Use Encryption for Data=Optional;DataTypeCompatibility=80;MARS Connection=True");
    return cadena;
}

QString TfGENEINIC::GetVersionSQLServer()
{
    TXOQDatabase* db = DatabaseGeneral->Connected() ? DatabaseGeneral : Database;
    if (!db->Connected())
        throw EDatabaseError(QStringLiteral("La conexión no está abierta."));
    const bool sqlite = db->Conexion().Engine() == TSqlEngine::SQLite;
    const TSqlResult r =
        db->Conexion().ExecuteNative(sqlite ? QStringLiteral("SELECT 'SQLite ' || sqlite_version()")
                                            : QStringLiteral("SELECT version()"));
    if (!r.ok)
        throw EDatabaseError(r.error);
    QString version = r.rows.isEmpty() ? QString() : r.rows[0].value(0).toString();
    while (version.contains(QLatin1String("  ")))
        version.replace(QLatin1String("  "), QLatin1String(" "));
    return version;
}

// ---- company databases ------------------------------------------------------------------------

void TfGENEINIC::ReconstruirParametros(TXOQDatabase* db, const QString& baseDatos)
{
    const QString aplicacion = GetFullAPPLICATIONNAME() + QLatin1Char('|') + CodigoUsuarioActivo;
    db->SetParams(
        {QStringLiteral("SERVER NAME=") + ConfiguracionInicio().NombreServidorSQL,
         QStringLiteral("DATABASE NAME=") + baseDatos, QStringLiteral("USER NAME=") + UsuarioSQL(),
         QStringLiteral("HOST NAME=") + UsuarioSQL(),
         QStringLiteral("APPLICATION NAME=") + aplicacion, QStringLiteral("OPEN MODE=READ/WRITE"),
         QStringLiteral("SCHEMA CACHE SIZE=8"), QStringLiteral("LANGDRIVER="),
         QStringLiteral("SQLQRYMODE="), QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
         QStringLiteral("SCHEMA CACHE TIME=-1"), QStringLiteral("PASSWORD=") + m_claveSQL,
         QStringLiteral("DRIVER NAME=") + ProveedorSQL(),
         QStringLiteral("AUTENTICACION WINDOWS=") +
             (AutenticacionIntegrada() ? QStringLiteral("SI") : QStringLiteral("NO"))});
}

void TfGENEINIC::ActivarBaseDatosEmpresa(int CodEmpresa)
{
    const QString baseDatos =
        CodEmpresa == 0 ? NombreBaseDatosGeneral() : DatabaseNameEmpresa(CodEmpresa);
    Database->FormatoFechaSQL = ConfiguracionInicio().FormatoFechaSQL;
    Database->Close();
    ReconstruirParametros(Database, baseDatos);
    Database->Open();
    Database->EstablecerNivelAislamiento(ConfiguracionInicio().NivelAislamientoTransaccionesMSSQL);
    NivelCompatibilidadBD = kNivelCompatibilidad;
}

void TfGENEINIC::ActivarBaseDatosAltEmpresa(int CodEmpresa, const QString& NombreBaseDatos)
{
    DatabaseAlt->FormatoFechaSQL = ConfiguracionInicio().FormatoFechaSQL;
    const QString nombre =
        NombreBaseDatos.isEmpty() ? DatabaseNameEmpresa(CodEmpresa) : NombreBaseDatos;
    if (DatabaseAlt->Connected() && DatabaseAlt->DatabaseName() == nombre)
        return;
    const QString alias =
        CodEmpresa == -1 ? NombreBaseDatosModelo() : DatabaseNameEmpresa(CodEmpresa);
    const QString baseDatos = CodEmpresa == -1 ? nombre : DatabaseNameEmpresa(CodEmpresa);
    DatabaseAlt->Close();
    DatabaseAlt->SetAliasName(alias);
    DatabaseAlt->SetDatabaseName(baseDatos);
    DatabaseAlt->SetTransIsolation(TTransIsolation::tiReadCommitted);
    ReconstruirParametros(DatabaseAlt, baseDatos);
    DatabaseAlt->SetAliasName(alias);
    DatabaseAlt->Open();
    DatabaseAlt->EstablecerNivelAislamiento(
        ConfiguracionInicio().NivelAislamientoTransaccionesMSSQL);
}

void TfGENEINIC::AsignarDatabaseNameAlternativo(TDataSet* Tabla, int CodEmpresa)
{
    if (!Tabla || Tabla->metaObject()->indexOfProperty("DatabaseName") < 0)
        return;
    ActivarBaseDatosAltEmpresa(CodEmpresa == 0 ? CodigoEmpresaActiva : CodEmpresa);
    Tabla->setProperty("DatabaseName", QStringLiteral("?") + DatabaseAlt->DatabaseName());
}

void TfGENEINIC::CambioEmpresa()
{
    // With the main window in place, its company change is the one company change: it offers
    // only the user's companies, checks the access, closes the area windows and re-creates the
    // data modules. A database switch alone would leave them working on the old company.
    if (QWidget* principal = EntornoVentanas().VentanaPrincipal) {
        InvocarOperacion(principal, "CambioEmpresa1Click", this);
        return;
    }
    // Without a main window (utilities, tests): the database of the chosen company alone.
    const int codigo = BusquedaEmpresa ? BusquedaEmpresa() : 0;
    CodigoEmpresaActiva = codigo;
    if (codigo != 0)
        ActivarBaseDatosEmpresa(codigo);
}

void TfGENEINIC::GestionExcepciones(QObject* Sender, const QString& Texto)
{
    TOrigenExcepcion origen;
    origen.Nombre = Sender ? Sender->objectName() : QString();
    ::GestionExcepciones(origen, Texto);
}

void TfGENEINIC::AbrirTablasForm(QObject* Sender)
{
    ::AbrirTablasForm(*this, Sender);
}

bool TfGENEINIC::AperturaTablaOK(TXOQTable* Tabla)
{
    return ::AperturaTablaOK(*this, Tabla);
}

bool TfGENEINIC::CreacionTablaOK(TXOQTable* Tabla)
{
    return ::CreacionTablaOK(*this, Tabla);
}

void TfGENEINIC::RefrescarTablasForm(QObject* Sender, const QString& Modo)
{
    ::RefrescarTablasForm(*this, Sender, Modo);
}

void TfGENEINIC::RefrescarTablasAplicacion()
{
    ::RefrescarTablasAplicacion(*this);
}

// ---- transactions -----------------------------------------------------------------------------

TXOQDatabase* TfGENEINIC::Transaccional(TXOQDatabase* transDatabase) const
{
    return transDatabase ? transDatabase : Database;
}

bool TfGENEINIC::IniciarTransaccion(TXOQDatabase* transDatabase)
{
    TXOQDatabase* db = Transaccional(transDatabase);
    bool resultado = true;
    if (!db->InTransaction()) {
        try {
            db->StartTransaction();
        } catch (const std::exception&) {
            resultado = false;
        }
    }
    TransaccionEnCurso = resultado;
    return resultado;
}

bool TfGENEINIC::IntentarIniciarTransaccionOK(TXOQDatabase* transDatabase)
{
    if (TransaccionEnCurso || TransaccionConError)
        MensajeAviso(QStringLiteral("¡ Hay otra transacción activa en curso !. Debe finalizarla "
                                    "previamente."));
    return IniciarTransaccion(transDatabase);
}

bool TfGENEINIC::FinalizarTransaccion(TXOQDatabase* transDatabase)
{
    TXOQDatabase* db = Transaccional(transDatabase);
    if (db->InTransaction()) {
        try {
            db->Commit();
        } catch (const std::exception& e) {
            MensajeAviso(
                QStringLiteral("¡No se puede finalizar la transacción!. Mensaje Original: ") +
                QString::fromUtf8(e.what()));
            return false;
        }
    }
    TransaccionEnCurso = false;
    TransaccionConError = false;
    return true;
}

bool TfGENEINIC::IntentarFinalizarTransaccionOK(TXOQDatabase* transDatabase)
{
    if (!TransaccionConError)
        return FinalizarTransaccion(transDatabase);
    MensajeAviso(QStringLiteral("¡ La transacción no ha sido completada !. Inténtelo de nuevo."));
    FinalizarTransaccionSinCambiosSinConfirmar(transDatabase);
    return false;
}

bool TfGENEINIC::FinalizarTransaccionSinCambios(TXOQDatabase* transDatabase)
{
    TXOQDatabase* db = Transaccional(transDatabase);
    if (db->InTransaction()) {
        QString respuesta;
        MensajeConfirmacion(
            QStringLiteral("¿Realmente desea finalizar la transacción sin grabar los cambios "
                           "realizados?"),
            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return false;
        try {
            db->Rollback();
        } catch (const std::exception&) {
            MensajeAviso(QStringLiteral("¡No se puede finalizar la transacción!"));
            return false;
        }
    }
    TransaccionEnCurso = false;
    TransaccionConError = false;
    return true;
}

bool TfGENEINIC::FinalizarTransaccionSinCambiosSinConfirmar(TXOQDatabase* transDatabase)
{
    TXOQDatabase* db = Transaccional(transDatabase);
    if (db->InTransaction()) {
        try {
            db->Rollback();
        } catch (const std::exception& e) {
            MensajeAviso(QStringLiteral("¡No se puede finalizar la transacción! Mensaje: ") +
                         QString::fromUtf8(e.what()));
            return false;
        }
    }
    TransaccionEnCurso = false;
    TransaccionConError = false;
    return true;
}

// ---- standard configuration, standard handlers, filter by value ------------------------------

void TfGENEINIC::DataSetBeforePostStandard(TDataSet* DataSet)
{
    ::DataSetBeforePostStandard(DataSet);
}

void TfGENEINIC::DataSetAfterPostStandard(TDataSet* DataSet)
{
    ::DataSetAfterPostStandard(*this, DataSet);
}

void TfGENEINIC::DataSetBeforeDeleteStandard(TDataSet* DataSet)
{
    ::DataSetBeforeDeleteStandard(*this, DataSet);
}

QString TfGENEINIC::GetControlImpresionEfectivo(const QString& NombreTabla)
{
    return ::GetControlImpresionEfectivo(NombreTabla);
}

void TfGENEINIC::FormCloseQueryStandard(QObject* Sender, bool& CanClose)
{
    ::FormCloseQueryStandard(Sender, CanClose);
}

void TfGENEINIC::TablaAfterScroll(TDataSet* DataSet)
{
    ::TablaAfterScroll(DataSet);
}

void TfGENEINIC::OnFormResize(QObject* Sender)
{
    ::OnFormResize(Sender);
}

void TfGENEINIC::OnMouseMoveStandard(QObject*)
{
    RegistrarActividad();
}

void TfGENEINIC::OnKeyUpStandard(QObject*)
{
    RegistrarActividad();
}

void TfGENEINIC::ConfigurarFormFinal(QObject* Sender)
{
    ::ConfigurarFormFinal(*this, Sender);
}

bool TfGENEINIC::FiltrarRegistrosporValorClick(QObject* Sender, TDBGrid* DBGrid,
                                               const QString& Opciones)
{
    return ::FiltrarRegistrosporValorClick(Sender, DBGrid, Opciones);
}

// ---- PDF operations -------------------------------------------------------------------------

bool TfGENEINIC::FirmarPDF(const QString& PathPDFOrigen, const QString& PathPDFDestino)
{
    const QString posicion =
        ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("PosicionCertificadoFirma"))
                    : QString();
    const QString huella =
        ModuloDatos ? ModuloDatos->GetHuellaDigitalCertificadoFirmaElectronica() : QString();
    return TOperacionesPDF::FirmarPDF(PathPDFOrigen, PathPDFDestino, huella, posicion);
}

bool TfGENEINIC::VerificarFirmaElectronica(const QString& PathDocumento, QString& Resultado)
{
    return TOperacionesPDF::VerificarFirmaElectronica(PathDocumento, Resultado);
}

void TfGENEINIC::ImprimirPDF(const QString& NombreArchivo, const QString& NombreImpresora)
{
    std::function<QString()> elegir = ElegirImpresora;
    if (!elegir)
        elegir = [] {
            QPrinter impresora;
            QPrintDialog dialogo(&impresora);
            return dialogo.exec() == QDialog::Accepted ? impresora.printerName() : QString();
        };
    QString error;
    if (!TOperacionesPDF::ImprimirPDF(NombreArchivo, NombreImpresora, elegir, &error) &&
        !error.isEmpty())
        TMensajeria::Instance().Mostrar(QStringLiteral("A"), error);
}

bool TfGENEINIC::SetConfigPDFCreator(const QString& Opciones, const QString& ClaveRegistro)
{
    return TOperacionesPDF::SetConfigPDFCreator(
        Opciones, ClaveRegistro, ConfiguracionInicio().Valor(QStringLiteral("ClaveRegistroPDFCreator")));
}

QString TfGENEINIC::GetConfigPDFCreator(const QString& Opciones, const QString& ClaveRegistro)
{
    return TOperacionesPDF::GetConfigPDFCreator(
        Opciones, ClaveRegistro, ConfiguracionInicio().Valor(QStringLiteral("ClaveRegistroPDFCreator")));
}
