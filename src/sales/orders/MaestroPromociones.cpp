/*
 * Supplies starting values, reference checks and filter text for promotions, and writes nothing to
 * the database itself. The lookups and checks go through one helper that reads a single value by
 * key, so a failed query and a missing row look the same to them. Filter text makes a round trip:
 * the key list is built with empty values, and the cleaning later drops the keys still left empty.
 * The filter and back-office functions are static and need no connection.
 */
#include "sales/orders/MaestroPromociones.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"

#include <QRegularExpression>

namespace
{
const QString kCrLfPromocion = QStringLiteral("\r\n");

// Returns the first column of the first row, or an invalid QVariant when the query fails or finds
// nothing. Callers rely on that value turning into "" as text and 0 as a number, so they do no
// error handling of their own.
QVariant PrimerValorPromocion(TSqlConnection& Conexion, const QString& Sql, const QVariant& Clave)
{
    const TSqlResult r = Conexion.Execute(Sql, {Clave});
    return r.ok && !r.rows.isEmpty() ? r.rows[0].value(0) : QVariant();
}
} // namespace

TMaestroPromociones::TMaestroPromociones(TSqlConnection& Conexion)
    : m_conexion(Conexion)
{
}

QVariantMap TMaestroPromociones::ValoresNuevaFila(const QDate& Hoy)
{
    const TSqlResult r = m_conexion.Execute(
        QStringLiteral("SELECT CodigoMonedaBase FROM PARAGENE ORDER BY IdRegistro LIMIT 1"));
    // Currency 0 stands for both a failed read and an empty parameter table; the new row is still
    // offered.
    const int moneda = r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toInt() : 0;
    return {{QStringLiteral("Tipo"), QStringLiteral("Lineal")},
            {QStringLiteral("Situacion"), QStringLiteral("Activa")},
            {QStringLiteral("Comportamiento"), QStringLiteral("NoAcumulable")},
            {QStringLiteral("CodigoMoneda"), moneda},
            {QStringLiteral("FechaInicio"), QDateTime(Hoy, QTime(0, 0))},
            {QStringLiteral("Origen"), QStringLiteral("ERP")}};
}

QString TMaestroPromociones::DescripcionArticuloRegalo(const QString& Codigo)
{
    // A blank code returns before any query, so an empty gift article costs no database access.
    if (Codigo.trimmed().isEmpty())
        return {};
    return PrimerValorPromocion(m_conexion, QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"),
                                Codigo.trimmed())
        .toString()
        .trimmed();
}

QString TMaestroPromociones::NombreResponsable(qint64 Codigo)
{
    if (Codigo == 0)
        return {};
    return PrimerValorPromocion(m_conexion, QStringLiteral("SELECT Nombre FROM OPERARIO WHERE Codigo = ?"), Codigo)
        .toString()
        .trimmed();
}

QString TMaestroPromociones::ComprobarArticuloRegalo(const QString& Codigo)
{
    const QString codigo = Codigo.trimmed();
    if (codigo.isEmpty())
        return {};
    // A count always yields a row when the query works, so 0 means an unknown code. A failed query
    // also reads as 0 and refuses the code.
    const QVariant n =
        PrimerValorPromocion(m_conexion, QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE Codigo = ?"), codigo);
    return n.toInt() > 0 ? QString() : QStringLiteral("¡No existe el Artículo ") + codigo + QStringLiteral("!");
}

QString TMaestroPromociones::ComprobarResponsable(qint64 Codigo)
{
    if (Codigo == 0)
        return {};
    const QVariant n =
        PrimerValorPromocion(m_conexion, QStringLiteral("SELECT COUNT(*) FROM OPERARIO WHERE Codigo = ?"), Codigo);
    return n.toInt() > 0 ? QString()
                         : QStringLiteral("¡No existe el Responsable ") + QString::number(Codigo) + QStringLiteral("!");
}

QString TMaestroPromociones::PlantillaFiltro(TFiltroMaestroPromocion Filtro, const QString& Categorias)
{
    const QString prefijo = Filtro == TFiltroMaestroPromocion::Objetivos ? QStringLiteral("(GA)CLIENTE.")
                                                                          : QStringLiteral("(GA)ARTICULO.");
    // With Objetivos and the categories "Zona", a blank line and " Sector ", the result is
    // "Codigo=", "(GA)CLIENTE.Zona=" and "(GA)CLIENTE.Sector=". With no categories only "Codigo="
    // is left.
    QStringList lineas{QStringLiteral("Codigo=")};
    static const QRegularExpression saltos(QStringLiteral("\r\n|\n"));
    for (const QString& c : Categorias.split(saltos, Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty())
            lineas << prefijo + c.trimmed() + QLatin1Char('=');
    return lineas.join(kCrLfPromocion);
}

QString TMaestroPromociones::LimpiarFiltro(const QString& Lineas)
{
    static const QRegularExpression saltos(QStringLiteral("\r\n|\n"));
    QStringList quedan;
    for (const QString& linea : Lineas.split(saltos)) {
        // Only the first "=" separates key from value, so a value may itself contain "=". From
        // "Codigo=12", "(GA)CLIENTE.Zona= ", a blank line and "nota", the lines "Codigo=12" and
        // "nota" remain: text without "=" is dropped only when blank.
        const int igual = linea.indexOf(QLatin1Char('='));
        // A line without "=" is no key and value; one with nothing after "=" targets nothing.
        if (igual < 0 ? linea.trimmed().isEmpty() : linea.mid(igual + 1).trimmed().isEmpty())
            continue;
        quedan << linea;
    }
    return QuitarCRLFFinal(quedan.join(kCrLfPromocion));
}

bool TMaestroPromociones::EsBackOffice(const QString& Origen)
{
    // Surrounding blanks are ignored but case counts: " BackOffice " matches, "backoffice" does
    // not.
    return Origen.trimmed() == QLatin1String("BackOffice");
}

const QStringList& TMaestroPromociones::CamposBloqueadosBackOffice()
{
    // Built once and returned by reference, so the list stays valid for callers until the program
    // ends. The entries are column names and must match them exactly.
    static const QStringList campos = {
        QStringLiteral("Descripcion"),         QStringLiteral("DescripcionAmpliada"), QStringLiteral("Tipo"),
        QStringLiteral("Situacion"),           QStringLiteral("Comportamiento"),      QStringLiteral("FechaInicio"),
        QStringLiteral("FechaFinal"),          QStringLiteral("Descuento"),           QStringLiteral("Precio"),
        QStringLiteral("CantidadX"),           QStringLiteral("CantidadY"),           QStringLiteral("CodigoMoneda"),
        QStringLiteral("CodigoArticuloRegalo"), QStringLiteral("ImporteInversion"),   QStringLiteral("CodigoResponsable"),
        QStringLiteral("FiltroObjetivos"),     QStringLiteral("FiltroObjetos")};
    return campos;
}
