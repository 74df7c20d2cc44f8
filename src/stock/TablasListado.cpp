#include "stock/TablasListado.h"

#include "core/data/module/CreacionBaseDatos.h"
#include "platform/db/SqlConnection.h"

TTablasListado::~TTablasListado()
{
    if (m_conservar || !m_conexion)
        return;
    for (const QString& t : m_nombres)
        m_conexion->Execute(QStringLiteral("DROP TABLE ") + t);
}

QString TTablasListado::Crear(TSqlConnection& General, const QString& Propietario, const QString& Nombre,
                              const QString& Declaracion)
{
    TOpcionesCreacionTabla opciones;
    opciones.ConexionGeneral = &General;
    opciones.Propietario = Propietario;
    QString tabla = Nombre;
    if (!CreacionTablaOK(tabla, General, Declaracion, -1, opciones))
        return {};
    m_conexion = &General;
    m_nombres << tabla;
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
