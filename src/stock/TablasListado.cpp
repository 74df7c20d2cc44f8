#include "stock/TablasListado.h"

#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QHash>
#include <QMutex>

namespace
{
// The session tables this program made on a connection, by the connection, its server session,
// database and physical name: the declaration each was made from, and whether it was left
// empty. A name the session's NOMBTTEM row still gives, of a table still there and made from
// the same declaration, is the same table a new run would make.
struct TTablaSesion {
    QString Declaracion;
    bool Vacia = false;
};
QMutex& CerrojoSesion()
{
    static QMutex m;
    return m;
}
QHash<QString, TTablaSesion>& TablasSesion()
{
    static QHash<QString, TTablaSesion> t;
    return t;
}
QString ClaveSesion(TSqlConnection& General, const QString& Fisico)
{
    return QStringList{QString::number(quintptr(&General)), QString::number(General.SessionId()),
                       General.DatabaseName(), Fisico}
        .join(QLatin1Char('\n'));
}
} // namespace

TTablasListado::~TTablasListado()
{
    if (!m_conexion)
        return;
    if (m_vigencia == TVigenciaTablasListado::Sesion) {
        // Emptied within a transaction of the caller's, the rows may come back with its rollback.
        if (m_conservar || !m_conexion->Catalogue().EmptyTables(m_nombres) ||
            m_conexion->InTransaction())
            return;
        QMutexLocker cerrojo(&CerrojoSesion());
        for (const QString& clave : m_claves)
            if (auto t = TablasSesion().find(clave); t != TablasSesion().end())
                t->Vacia = true;
        return;
    }
    if (m_conservar)
        return;
    for (const QString& t : m_nombres)
        m_conexion->Execute(QStringLiteral("DROP TABLE ") + t);
}

// The session's table of the declaration, handed out empty; empty when this program made none
// under the name the session's NOMBTTEM row gives, or it is gone or cannot be emptied (one is
// then made).
QString TTablasListado::TablaSesion(TSqlConnection& General, const QString& Propietario, const QString& Declaracion,
                                    QString& Clave)
{
    TOpcionesCreacionTabla opciones;
    opciones.Propietario = Propietario;
    const QString fisico =
        NombreFisicoTablaTemporal(General, LeerDeclaracionTablaTemporal(Declaracion).Instancia, opciones);
    if (fisico.isEmpty())
        return {};
    Clave = ClaveSesion(General, fisico);
    TTablaSesion t;
    {
        QMutexLocker cerrojo(&CerrojoSesion());
        t = TablasSesion().value(Clave);
    }
    if (t.Declaracion != Declaracion || !General.Catalogue().TableExists(fisico) ||
        (!t.Vacia && !General.Catalogue().EmptyTables({fisico})))
        return {};
    QMutexLocker cerrojo(&CerrojoSesion());
    TablasSesion()[Clave].Vacia = false;
    return fisico;
}

QString TTablasListado::Crear(TSqlConnection& General, const QString& Propietario, const QString& Nombre,
                              const QString& Declaracion)
{
    const bool sesion = m_vigencia == TVigenciaTablasListado::Sesion;
    QString clave;
    QString tabla = sesion ? TablaSesion(General, Propietario, Declaracion, clave) : QString();
    if (tabla.isEmpty()) {
        TOpcionesCreacionTabla opciones;
        opciones.ConexionGeneral = &General;
        opciones.Propietario = Propietario;
        tabla = Nombre;
        if (!CreacionTablaOK(tabla, General, Declaracion, -1, opciones))
            return {};
        // A run's own table made under a session table's name takes its place.
        clave = ClaveSesion(General, tabla);
        QMutexLocker cerrojo(&CerrojoSesion());
        if (sesion)
            TablasSesion().insert(clave, TTablaSesion{Declaracion, false});
        else
            TablasSesion().remove(clave);
    }
    m_conexion = &General;
    m_nombres << tabla;
    if (sesion)
        m_claves << clave;
    return tabla;
}

QList<TColumnaLista> ColumnasListaTabla(const TColumnaTablaListado* Columnas, size_t N)
{
    QList<TColumnaLista> r;
    for (size_t i = 0; i < N; ++i) {
        const QLatin1String tipo(Columnas[i].tipo);
        r << TColumnaLista{QLatin1String(Columnas[i].nombre),
                           tipo == QLatin1String("ftFloat")      ? QStringLiteral("float8")
                           : tipo == QLatin1String("ftDateTime") ? QStringLiteral("timestamp")
                           : tipo.startsWith(QLatin1String("ftSmall"), Qt::CaseInsensitive) ||
                                   tipo == QLatin1String("ftInteger")
                               ? QStringLiteral("integer")
                               : QStringLiteral("text")};
    }
    return r;
}

bool GrabarTablaListado(TSqlConnection& General, const QString& Tabla, const QList<TColumnaLista>& Columnas,
                        const QList<QVariantMap>& Filas, QString& Error)
{
    TFilasLista filas;
    filas.reserve(Filas.size());
    for (const QVariantMap& f : Filas) {
        QVariantList v;
        v.reserve(Columnas.size());
        for (const TColumnaLista& c : Columnas)
            v << f.value(c.Nombre);
        filas << v;
    }
    // The bound list speaks the engine's own dialect: the table by its plain name.
    return filas.isEmpty() || InsertarLista(General, Tabla.section(QLatin1Char('.'), -1), Columnas, filas, &Error);
}

QVariantMap FilaPorNombre(const TSqlResult& r, int i)
{
    QVariantMap m;
    for (int c = 0; c < r.columns.size(); ++c)
        m.insert(r.columns[c].name.toUpper(), r.rows[i][c]);
    return m;
}
