/*
 * Builds and frees the central data module and finds the database connection that its services run
 * on. The constructor registers the server objects and the table creation on opening, makes the
 * closed export tables, then lets the window hook add its dialogs. ConexionSQL turns a name into a
 * connection: first a framework name, then a framework connection already working in that
 * database, and last an extra connection that the module opens and keeps. ConexionDatabase knows
 * only the framework names.
 */
#include "core/data/module/TModuloDatos.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/CreacionTablasAlAbrir.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/ObjetosServidorModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/components/SesionDatos.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

TModuloDatos* ModuloDatos = nullptr;

TModuloDatos::TModuloDatos(QObject* owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("ModuloDatos"));
    RegistrarObjetosServidorModuloDatos();
    InstalarCreacionTablasAlAbrir();
    CrearTablasExportacion();
    // The hook may be empty, and the dialog pointers then stay null.
    if (const auto& crear = InteraccionDatos().CrearDialogosModulo)
        crear(*this);
    // Uncaught exceptions of the error group are recorded as incidents through this module.
    InstalarRegistroIncidencias();
}

TModuloDatos::~TModuloDatos()
{
    // Another instance may already have taken the global pointer; only the module it points to
    // clears it.
    if (ModuloDatos == this)
        ModuloDatos = nullptr;
}

void TModuloDatos::CrearTablasExportacion()
{
    const auto componente = [this](auto* c, const char* nombre) {
        c->setObjectName(QString::fromLatin1(nombre));
        return c;
    };
    // No table name: the tables stay closed (and are skipped when the module's tables are
    // opened) until a listing binds them.
    QR_Export_Table = componente(new TXOQTable(this), "QR_Export_Table");
    QR_Export_LTable = componente(new TXOQTable(this), "QR_Export_LTable");
    DSQR_Export_Table = componente(new TXOQDataSource(this), "DSQR_Export_Table");
    DSQR_Export_Table->SetTabla(QR_Export_Table);
}

void TModuloDatos::ShowMessage(const QString& Texto)
{
    auto& mensajeria = TMensajeria::Instance();
    if (mensajeria.EsSilencioso())
        mensajeria.MensajeProceso += QStringLiteral("\r\n") + Texto;
    else
        mensajeria.Mostrar(QStringLiteral("I"), Texto);
}

QString TModuloDatos::ValorOpcion(const QString& Opciones, const QString& Nombre)
{
    if (!Opciones.contains(Nombre))
        return {};
    QString lineas = Opciones;
    // "Silencio,TimeOut=30" becomes two lines, the form ValorClave is given, so an option's value
    // cannot itself hold a comma.
    lineas.replace(QLatin1Char(','), QStringLiteral("\r\n"));
    return ValorClave(Nombre, lineas);
}

TXOQDatabase* TModuloDatos::ConexionDatabase(const QString& NombreDatabase)
{
    if (SesionDatos() == nullptr)
        return nullptr;
    // Server-wide statements ("master") run on the general database on this platform: it is
    // the one database every installation has outside the companies.
    if (NombreDatabase == QLatin1String("master"))
        return SesionDatos()->DatabaseGeneral;
    return SesionDatos()->ConexionPorNombre(NombreDatabase);
}

TSqlConnection* TModuloDatos::ConexionSQL(const QString& NombreDatabase, QString& Error)
{
    // The company connection is required whatever the name, because an extra connection copies its
    // parameters.
    if (SesionDatos() == nullptr || SesionDatos()->Database == nullptr) {
        Error = QStringLiteral("No hay conexión con la base de datos");
        return nullptr;
    }
    const QString nombre =
        NombreDatabase.startsWith(QLatin1Char('?')) ? NombreDatabase.mid(1) : NombreDatabase;
    // The "?" skips the framework names: "?Database" means a database really called "Database",
    // not the company connection.
    if (!NombreDatabase.startsWith(QLatin1Char('?'))) {
        if (TXOQDatabase* db = ConexionDatabase(nombre))
            return &db->Conexion();
    }
    // A database name: the framework connection that works in it, else one of its own on the
    // server of the company connection.
    for (TXOQDatabase* db :
         {SesionDatos()->Database, SesionDatos()->DatabaseGeneral, SesionDatos()->DatabaseAlt}) {
        if (db != nullptr && db->Conexion().IsOpen() &&
            db->Conexion().DatabaseName().compare(nombre, Qt::CaseInsensitive) == 0)
            return &db->Conexion();
    }
    // The upper-case key makes "Datos1" and "DATOS1" share one connection. The map owns it, so
    // callers must not delete the pointer, and a closed connection is replaced here, which ends
    // the life of the old object.
    auto& extra = ConexionesExtra[nombre.toUpper()];
    if (!extra || !extra->IsOpen()) {
        TSqlConnectionParams params = SesionDatos()->Database->Conexion().Params();
        params.database = nombre;
        extra = std::make_unique<TSqlConnection>();
        if (!extra->Open(params)) {
            // The error text is taken before the reset destroys the connection; the empty entry
            // left behind makes the next call try again.
            Error = extra->LastError();
            extra.reset();
            return nullptr;
        }
    }
    return extra.get();
}

bool TModuloDatos::ExisteObjeto(const QString& NombreTabla, const QString& NombreDatabase)
{
    QString error;
    TSqlConnection* conexion = ConexionSQL(NombreDatabase, error);
    // No connection also answers false, so false does not prove that the object is missing.
    return conexion != nullptr &&
           conexion->Catalogue().ObjectKind(NombreTabla) != TSqlObjectKind::None;
}
