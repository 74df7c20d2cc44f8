/*
 * Builds the list of customers due for a visit by reading candidates with one statement and
 * deciding the due date in C++. SqlVisitasARealizar writes the statement and fills the bound
 * values in the order of its question marks; VisitasARealizar runs it, hands four planning columns
 * of each row to the next-visit rule and keeps the rows whose date fits. SELECT list, column
 * enumeration and bound values depend on one another's order, so they must change together.
 */
#include "sales/quotes/VisitasARealizar.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "sales/orders/ListadoPedidos.h"
#include "sales/quotes/TMDOfertas.h"

namespace
{
// Positions of the SELECT list below; a column inserted there shifts the later ones here.
enum ColumnaVisitasARealizar {
    kVrCodigo, kVrNombre, kVrDireccion, kVrCodigoPostal, kVrPoblacion, kVrProvincia, kVrTelefono, kVrPrevista,
    kVrFrecuencia, kVrDias, kVrUltima
};

QString SqlVisitasARealizar(const ParametrosVisitasARealizar& P, TModuloDatos* Modulo, QVariantList& Valores)
{
    QString join;
    QStringList c{QStringLiteral("C.Codigo >= ? AND C.Codigo <= ?"),
                  QStringLiteral("C.CodigoAgente >= ? AND C.CodigoAgente <= ?")};
    Valores << P.DesdeCliente << P.HastaCliente << P.DesdeAgente << P.HastaAgente;
    // Valores is not passed on, so the group conditions bring no bound values and the four above
    // stay complete.
    GruposListadoPedidos(Modulo, P.GruposAnalisis, QStringLiteral("CLIENTE=C.Codigo,AGENTE=C.CodigoAgente"), join, c);
    return QStringLiteral("SELECT C.Codigo, C.Nombre, C.Direccion, C.CodigoPostal, C.Poblacion, C.Provincia,"
                          " C.Telefono, C.FechaProximaVisita, C.FrecuenciaVisita, C.DiasVisita, UV.Ultima"
                          " FROM CLIENTE C"
                          " LEFT JOIN (SELECT CodigoCliente, MAX(Fecha) AS Ultima FROM VISITA"
                          " GROUP BY CodigoCliente) UV ON UV.CodigoCliente = C.Codigo ") +
           join + QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY C.Codigo");
}

QString DireccionVisita(const QVector<QVariant>& f)
{
    return TextoValor(f.value(kVrDireccion)) + QStringLiteral(", ") + TextoValor(f.value(kVrCodigoPostal)) +
           QLatin1Char(' ') + TextoValor(f.value(kVrPoblacion)) + QLatin1Char(' ') + TextoValor(f.value(kVrProvincia));
}
} // namespace

QVector<TVisitaARealizar> VisitasARealizar(TSqlConnection& Conexion, const ParametrosVisitasARealizar& P,
                                           TModuloDatos* Modulo, const QDate& Hoy, QString& Error)
{
    QVariantList valores;
    const TSqlResult r = Conexion.Execute(SqlVisitasARealizar(P, Modulo, valores), valores);
    // Emptied on success, so a caller can tell a failed read from a range without visits.
    Error = r.ok ? QString() : r.error;
    QVector<TVisitaARealizar> visitas;
    for (const QVector<QVariant>& f : r.rows) {
        const QDate d = ProximaVisita(
            DatosVisita(f.value(kVrPrevista), f.value(kVrFrecuencia), f.value(kVrDias), f.value(kVrUltima)), Hoy);
        // Both limits count: a visit due on HastaFecha itself is listed. Customers for whom the
        // rule gives no valid date are dropped.
        if (!d.isValid() || d < P.DesdeFecha || d > P.HastaFecha)
            continue;
        visitas.append({f.value(kVrCodigo).toLongLong(), TextoValor(f.value(kVrNombre)), DireccionVisita(f),
                        TextoValor(f.value(kVrTelefono)), d});
    }
    return visitas;
}
