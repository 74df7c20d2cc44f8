/*
 * Gathers what one manufacturing order has used and cost: its work parts, its material parts and a
 * cost summary by kind. Work parts are read through TPartesTrabajo, and the names its joins cannot
 * give are then put right here: suppliers for external operations and the order's own description
 * for parts of no operation. Material parts come straight from PARTMAT. Costs come from the
 * production module and are only regrouped. Both list readers answer an order of zero or less, or
 * a null database, with an empty list and Ok set to true.
 */
#include "production/masters/PartesOrden.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "production/masters/PartesTrabajo.h"

#include <QHash>
#include <QRegularExpression>

#include <limits>

namespace
{

// A supplier's code as an external operation keeps it in its centre column: a number written
// as text ("0007" is supplier 7); anything else names no supplier.
std::optional<int> CodigoProveedor(const QVariant& Centro)
{
    // Nine digits at most keep the number inside an int: "999999999" is read, while a ten-digit
    // code names no supplier.
    static const QRegularExpression digitos(QStringLiteral("^\\d{1,9}$"));
    const QString t = TextoValor(Centro).trimmed();
    if (!digitos.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

} // namespace

QString TResumenCostesOF::Nombre(int Tipo)
{
    // Tipo indexes this table directly, so the names must follow the order of TTipo.
    static const char* const kNombres[NumeroTipos] = {"Preparacion", "Ejecucion",   "Exterior", "Materiales",
                                                      "Defectuosas", "Desperdicio", "Directos", "Total"};
    return Tipo >= 0 && Tipo < NumeroTipos ? QString::fromLatin1(kNombres[Tipo]) : QString();
}

TPartesOrden::TPartesOrden(TXOQDatabase* Database, TMDProduccion& Produccion)
    : m_db(Database)
    , m_produccion(Produccion)
{
}

QList<QVariantMap> TPartesOrden::PartesTrabajo(int NumeroOrden, bool* Ok)
{
    if (Ok)
        *Ok = true;
    if (NumeroOrden <= 0 || !m_db)
        return {};
    TPartesTrabajo partes(m_db, m_produccion);
    TFiltroPartes filtro;
    filtro.Orden = NumeroOrden;
    filtro.PorOrden = true;
    filtro.ConExteriores = true;
    // The whole order is read as a single page, from offset 0 with the largest int as its limit.
    // Leer sets Ok again, so the true set above stands only for the early return.
    QList<QVariantMap> filas = partes.Leer(filtro, 0, std::numeric_limits<int>::max(), Ok);
    // Each supplier is kept once, by number: centres "0007" and "7" both give 7 and a single
    // lookup.
    QList<int> proveedores;
    for (const QVariantMap& f : filas)
        if (f.value(QStringLiteral("TipoOperacion")).toString() == QLatin1String("Externa"))
            if (const auto c = CodigoProveedor(f.value(QStringLiteral("CodigoProceso"))); c && !proveedores.contains(*c))
                proveedores << *c;
    QHash<int, QString> nombres;
    for (const QVariantList& trozo : TrozosLista(proveedores)) {
        // A failed lookup does not change Ok; the parts are still returned, and a supplier not
        // found here is shown without a name.
        const TSqlResult r = m_db->Conexion().Execute(
            "SELECT Codigo, Nombre FROM PROVEEDR WHERE Codigo IN (" + MarcadoresLista(int(trozo.size())) + ")", trozo);
        for (const auto& v : r.rows)
            nombres.insert(VarianteAEntero(v[0]), TextoValor(v[1]));
    }
    // A part of no operation shows the order's own description (the entry shows its article's).
    QString descripcionOrden;
    if (!filas.isEmpty()) {
        const TSqlResult r =
            m_db->Conexion().Execute(QStringLiteral("SELECT Descripcion FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
        if (r.ok && !r.rows.isEmpty())
            descripcionOrden = TextoValor(r.rows[0][0]);
    }
    for (QVariantMap& f : filas) {
        // With sequence 0 and no component on the part, a non-empty article can only be the one
        // Leer took from the order, so its description gives way to the order's.
        if (VarianteAEntero(f.value(QStringLiteral("NumeroSecuencia"))) == 0 &&
            !TextoValor(f.value(QStringLiteral("CodigoArticulo"))).trimmed().isEmpty() &&
            TextoValor(f.value(QStringLiteral("CodigoComponente"))).trimmed().isEmpty())
            f.insert(QStringLiteral("DescripcionArticulo"), descripcionOrden);
        const QString tipo = f.value(QStringLiteral("TipoOperacion")).toString();
        // Leer looked this code up as a process centre. For an external operation it is a
        // supplier's code, so whatever that join found is replaced, by an empty name if the
        // supplier is unknown.
        if (tipo == QLatin1String("Externa")) {
            const auto c = CodigoProveedor(f.value(QStringLiteral("CodigoProceso")));
            f.insert(QStringLiteral("DescripcionProceso"), c ? nombres.value(*c) : QString());
        } else if (tipo != QLatin1String("Interna")) {
            f.insert(QStringLiteral("DescripcionProceso"), QString());
        }
    }
    return filas;
}

QList<QVariantMap> TPartesOrden::PartesMateriales(int NumeroOrden, bool* Ok)
{
    if (Ok)
        *Ok = true;
    if (NumeroOrden <= 0 || !m_db)
        return {};
    // The list is both the SELECT's columns and the map's keys, so value i of a row belongs to
    // name i.
    static const QStringList kCampos = {"NumeroOrden", "CodigoComponente", "Linea",    "CodigoMaterial", "Descripcion",
                                        "Version",     "NumeroLote",       "Fecha",    "Hora",           "Cantidad",
                                        "Precio",      "Importe",          "NumeroMovimiento", "NumeroOperacion"};
    const TSqlResult r = m_db->Conexion().Execute(
        "SELECT " + kCampos.join(QStringLiteral(", ")) +
            " FROM PARTMAT WHERE NumeroOrden = ? ORDER BY CodigoComponente, Linea",
        {NumeroOrden});
    if (Ok)
        *Ok = r.ok;
    QList<QVariantMap> filas;
    for (const auto& v : r.rows) {
        QVariantMap f;
        for (int i = 0; i < kCampos.size(); ++i)
            f.insert(kCampos[i], v[i]);
        filas << f;
    }
    return filas;
}

TResumenCostesOF TPartesOrden::Resumen(const TCostesOF& c)
{
    TResumenCostesOF r;
    const auto par = [&](int Tipo, const TImporte& T, const TImporte& R) {
        r.Teorico[Tipo] = T;
        r.Real[Tipo] = R;
    };
    par(TResumenCostesOF::Preparacion, c.TeoricoPreparacion, c.RealPreparacion);
    par(TResumenCostesOF::Ejecucion, c.TeoricoEjecucion + c.TeoricoOperario, c.RealEjecucion + c.RealOperario);
    par(TResumenCostesOF::Exterior, c.TeoricoExterior, c.RealExterior);
    par(TResumenCostesOF::Materiales, c.TeoricoMateriales, c.RealMateriales);
    par(TResumenCostesOF::Defectuosas, c.TeoricoDefectuosas, c.RealDefectuosas);
    par(TResumenCostesOF::Desperdicio, c.TeoricoDesperdicio, c.RealDesperdicio);
    par(TResumenCostesOF::Directos, c.TeoricoDirecto, c.RealDirecto);
    // The total is built from the separate costs, not from the kinds above. Preparation 10,
    // execution 50, operators 20, exterior 5, materials 30, waste 4 and direct 9 give 10 + 50 + 20
    // + 5 + 30 - 4 + 9 = 120, whatever the defective pieces cost.
    par(TResumenCostesOF::Total,
        c.TeoricoPreparacion + c.TeoricoEjecucion + c.TeoricoOperario + c.TeoricoExterior + c.TeoricoMateriales -
            c.TeoricoDesperdicio + c.TeoricoDirecto,
        c.RealPreparacion + c.RealEjecucion + c.RealOperario + c.RealExterior + c.RealMateriales - c.RealDesperdicio +
            c.RealDirecto);
    return r;
}

TResumenCostesOF TPartesOrden::ResumenOrden(int NumeroOrden)
{
    // Without a real order the costing is not called and a default summary is returned.
    if (NumeroOrden <= 0)
        return {};
    return Resumen(m_produccion.CalculaCostesOF(NumeroOrden));
}
