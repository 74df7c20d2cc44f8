#include "stock/TablasListado.h"

#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cstring>

namespace
{
// The session tables this program made, by the connection, its server session, database and
// physical name: the declaration each was made from. A name the session's NOMBTTEM row still
// gives, of a table still there and made from the same declaration, is the table a new run
// would make.
QMutex& CerrojoSesion()
{
    static QMutex m;
    return m;
}
QHash<QString, QString>& TablasSesion()
{
    static QHash<QString, QString> t;
    return t;
}
QString ClaveSesion(TSqlConnection& General, const QString& Fisico)
{
    return QStringList{QString::number(quintptr(&General)), QString::number(General.SessionId()),
                       General.DatabaseName(), Fisico}
        .join(QLatin1Char('\n'));
}

// The session's table of the declaration; empty when this program made none under the name the
// session's NOMBTTEM row gives, or it is gone.
QString TablaSesion(TSqlConnection& General, const QString& Propietario, const QString& Declaracion)
{
    TOpcionesCreacionTabla opciones;
    opciones.Propietario = Propietario;
    const QString fisico =
        NombreFisicoTablaTemporal(General, InstanciaDeclaracionTablaTemporal(Declaracion), opciones);
    if (fisico.isEmpty())
        return {};
    QString declaracion;
    {
        QMutexLocker cerrojo(&CerrojoSesion());
        declaracion = TablasSesion().value(ClaveSesion(General, fisico));
    }
    return declaracion == Declaracion && General.Catalogue().TableExists(fisico) ? fisico : QString();
}
} // namespace

TTablasListado::~TTablasListado()
{
    if (m_conservar || !m_conexion || m_vigencia == TVigenciaTablasListado::Sesion)
        return;
    for (const QString& t : m_nombres)
        m_conexion->Execute(QStringLiteral("DROP TABLE ") + t);
}

QString TTablasListado::Crear(TSqlConnection& General, const QString& Propietario, const QString& Nombre,
                              const QString& Declaracion)
{
    const bool sesion = m_vigencia == TVigenciaTablasListado::Sesion;
    QString tabla = sesion ? TablaSesion(General, Propietario, Declaracion) : QString();
    if (tabla.isEmpty()) {
        TOpcionesCreacionTabla opciones;
        opciones.ConexionGeneral = &General;
        opciones.Propietario = Propietario;
        tabla = Nombre;
        if (!CreacionTablaOK(tabla, General, Declaracion, -1, opciones))
            return {};
        // A run's own table made under a session table's name takes its place.
        QMutexLocker cerrojo(&CerrojoSesion());
        if (sesion)
            TablasSesion().insert(ClaveSesion(General, tabla), Declaracion);
        else
            TablasSesion().remove(ClaveSesion(General, tabla));
        m_nuevas << tabla;
    }
    m_conexion = &General;
    m_nombres << tabla;
    return tabla;
}

QString DeclaracionTablaListado(const char* Titulo, const TColumnaTablaListado* Columnas, size_t N, int Claves,
                                const char* Indice)
{
    QString d = QLatin1String(Titulo) + kCRLF;
    for (size_t i = 0; i < N; ++i)
        d += QStringLiteral("/C/%1/%2/%3/%4/%5")
                 .arg(i + 1)
                 .arg(QLatin1String(Columnas[i].nombre), QLatin1String(Columnas[i].tipo))
                 .arg(Columnas[i].tamano)
                 .arg(int(i) < Claves ? QStringLiteral("*/") : QString()) +
             kCRLF;
    return d + QStringLiteral("/I/1/<Primary>/") + QLatin1String(Indice) + kCRLF;
}

QList<TColumnaLista> ColumnasListaTabla(const TColumnaTablaListado* Columnas, size_t N)
{
    QList<TColumnaLista> r;
    for (size_t i = 0; i < N; ++i) {
        const QLatin1String tipo(Columnas[i].tipo);
        r << TColumnaLista{QLatin1String(Columnas[i].nombre),
                           tipo == QLatin1String("ftFloat")      ? QStringLiteral("numeric")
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
    return GrabarTablaListado(General, Tabla, Columnas, filas, Error);
}

bool GrabarTablaListado(TSqlConnection& General, const QString& Tabla, const QList<TColumnaLista>& Columnas,
                        const TFilasLista& Filas, QString& Error)
{
    return GrabarTablasListado(General, {{Tabla, Columnas, &Filas}}, Error);
}

bool GrabarTablasListado(TSqlConnection& General, const QList<TEscrituraTablaListado>& Escrituras, QString& Error)
{
    bool filas = false;
    for (const TEscrituraTablaListado& e : Escrituras)
        filas = filas || !e.Filas->isEmpty();
    if (!filas)
        return true;
    // The bound list speaks the engine's own dialect: the table by its plain name. On
    // PostgreSQL a long list goes as one COPY (a listing's tables have no double columns).
    const auto insertar = [&] {
        for (const TEscrituraTablaListado& e : Escrituras) {
            const TFilasLista& f = *e.Filas;
            const TFilasLeidas leidas{int(f.size()), [&f](int i, int k) -> const QVariant& { return f[i][k]; }};
            if (!InsertarListaEntera(General, QStringLiteral("tv_listado"), e.Tabla.section(QLatin1Char('.'), -1),
                                     e.Columnas, leidas, &Error))
                return false;
        }
        return true;
    };
    // SQLite writes a list row by row, and outside a transaction it commits (and syncs the
    // disk for) every row: a listing of some thousand documents took minutes. The rows go in
    // one transaction of their own, all or none, unless the caller has one open; on PostgreSQL
    // one table's rows go without one, as a single statement.
    if (General.InTransaction() || (General.Engine() != TSqlEngine::SQLite && Escrituras.size() == 1))
        return insertar();
    if (!General.BeginTransaction()) {
        Error = General.LastError();
        return false;
    }
    if (!insertar()) {
        General.Rollback();
        return false;
    }
    if (General.Commit())
        return true;
    Error = General.LastError();
    if (General.InTransaction())
        General.Rollback();
    return false;
}

QStringList NombresFila(const TSqlResult& r)
{
    QStringList n;
    n.reserve(r.columns.size());
    for (const auto& c : r.columns)
        n << c.name.toUpper();
    return n;
}

QVariantMap FilaPorNombre(const TSqlResult& r, int i, const QStringList& Nombres)
{
    QVariantMap m;
    for (int c = 0; c < Nombres.size(); ++c)
        m.insert(Nombres[c], r.rows[i][c]);
    return m;
}

QVariantMap FilaPorNombre(const TSqlResult& r, int i) { return FilaPorNombre(r, i, NombresFila(r)); }

TIndiceColumnas::TIndiceColumnas(const TSqlResult& Respuesta)
{
    const QVector<TSqlColumn>& columnas = Respuesta.columns;
    m_nombres.reserve(columnas.size());
    for (int i = 0; i < columnas.size(); ++i) {
        m_nombres << columnas[i].name;
        m_exactos.insert(columnas[i].name, i);
    }
    const auto primero = std::min_element(m_nombres.cbegin(), m_nombres.cend());
    if (primero != m_nombres.cend())
        m_primera = m_exactos.value(*primero);
}

int TIndiceColumnas::Columna(const QString& Nombre) const
{
    const auto exacto = m_exactos.constFind(Nombre);
    if (exacto != m_exactos.constEnd())
        return *exacto;
    const auto otro = m_otros.constFind(Nombre);
    if (otro != m_otros.constEnd())
        return *otro;
    if (m_plegados.isEmpty()) {
        QStringList orden = m_exactos.keys();
        std::sort(orden.begin(), orden.end());
        for (const QString& nombre : std::as_const(orden)) {
            const QString plegado = nombre.toCaseFolded();
            if (!m_plegados.contains(plegado))
                m_plegados.insert(plegado, m_exactos.value(nombre));
        }
    }
    const int columna = m_plegados.value(Nombre.toCaseFolded(), -1);
    m_otros.insert(Nombre, columna);
    return columna;
}

int TIndiceColumnas::Columna(const char* Nombre) const
{
    const QByteArray clave = QByteArray::fromRawData(Nombre, qsizetype(std::strlen(Nombre)));
    const auto it = m_latin1.constFind(clave);
    if (it != m_latin1.constEnd())
        return *it;
    const int c = Columna(QString::fromLatin1(Nombre));
    m_latin1.insert(QByteArray(Nombre), c);
    return c;
}

QVariant ValorFila(const TFilaEnRespuesta& f, const char* Nombre)
{
    const int c = f.Columnas->Columna(Nombre);
    return c < 0 ? QVariant() : f.Columnas->Respuesta().rows[f.Fila][c];
}
