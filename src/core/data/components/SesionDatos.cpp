/*
 * Builds the program's three database connections and remembers the first session created, so that
 * other code can reach it through Actual(). The connections are QObject children of the session
 * and are deleted with it. The name functions need no session, since they read the configuration
 * at each call.
 */
#include "core/data/components/SesionDatos.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/shell/startup/ConfiguracionInicio.h"

int CodigoEmpresaActiva = 0;
int IdSesion = 0;
QString CodigoUsuarioActivo;
bool TransaccionEnCurso = false;
bool TransaccionConError = false;

namespace
{

TSesionDatos*& SesionActual()
{
    static TSesionDatos* sesion = nullptr;
    return sesion;
}

TXOQDatabase* NuevaConexion(TSesionDatos* sesion, const char* nombre)
{
    auto* db = new TXOQDatabase(sesion);
    db->setObjectName(QLatin1String(nombre));
    return db;
}

} // namespace

TSesionDatos::TSesionDatos(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("SesionDatos"));
    Database = NuevaConexion(this, "Database");
    DatabaseGeneral = NuevaConexion(this, "DatabaseGeneral");
    DatabaseAlt = NuevaConexion(this, "DatabaseAlt");
    // A session created while another is registered does not replace it.
    if (!SesionActual())
        SesionActual() = this;
}

TSesionDatos::~TSesionDatos()
{
    // A second session still alive is not promoted: Actual() gives nullptr until a new one is
    // created.
    if (SesionActual() == this)
        SesionActual() = nullptr;
}

TSesionDatos* TSesionDatos::Actual()
{
    return SesionActual();
}

QList<TXOQDatabase*> TSesionDatos::Conexiones() const
{
    return {Database, DatabaseGeneral, DatabaseAlt};
}

TXOQDatabase* TSesionDatos::ConexionPorNombre(const QString& nombre) const
{
    // Names are compared with case, so "database" finds nothing and gives nullptr.
    if (nombre.isEmpty() || nombre == QLatin1String("Database") ||
        nombre == QLatin1String("XOQPDX"))
        return Database;
    if (nombre == QLatin1String("DatabaseGeneral"))
        return DatabaseGeneral;
    if (nombre == QLatin1String("DatabaseAlt"))
        return DatabaseAlt;
    return nullptr;
}

QString TSesionDatos::NombreBaseDatosGeneral()
{
    const QString nombre = ConfiguracionInicio().AliasBaseDatosGeneral;
    return nombre.isEmpty() ? QStringLiteral("XOQGENERAL") : nombre;
}

QString TSesionDatos::NombreBaseDatosModelo()
{
    const QString nombre = ConfiguracionInicio().AliasBaseDatosModelo;
    return nombre.isEmpty() ? QStringLiteral("XOQMODELO") : nombre;
}

QString TSesionDatos::DatabaseNameEmpresa(int codEmpresa)
{
    // With the default model name, company 0 gives "XOQMODELO" and company 12 "XOQMODELO12".
    return codEmpresa == 0 ? NombreBaseDatosModelo()
                           : NombreBaseDatosModelo() + QString::number(codEmpresa);
}
