/*
 * Reads the customers of a code range with one query and their risk with one call, then joins the
 * two in memory by customer code. Each customer becomes a row with its limit, risk and margin only
 * if the limit and the risk both fall within the selected ranges. A failure of either read ends
 * the run before a row is added.
 */
#include "sales/reports/RiesgosClientes.h"

#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"

#include <algorithm>
#include <limits>

namespace
{
// A typed bound as an amount; one beyond what an amount holds sets no bound.
TImporte LimiteRiesgosClientes(double Valor)
{
    // In millionths 9.0e12 is 9.0e18, just under the 64-bit top of about 9.22e18, so the
    // conversion below cannot overflow.
    constexpr double kMaximo = 9.0e12;
    if (Valor > kMaximo)
        return TImporte::DeMillonesimas(std::numeric_limits<std::int64_t>::max());
    if (Valor < -kMaximo)
        return TImporte::DeMillonesimas(std::numeric_limits<std::int64_t>::min());
    return TImporte::DeDouble(Valor);
}

bool DentroRiesgosClientes(const TImporte& v, double Desde, double Hasta)
{
    // Both bounds are inclusive, and a range with its bounds swapped lets nothing through.
    return !(v < LimiteRiesgosClientes(Desde)) && !(LimiteRiesgosClientes(Hasta) < v);
}
} // namespace

bool FilasRiesgosClientes(TMDFacturacion& Facturacion, const TSeleccionRiesgosClientes& S,
                          QVector<TFilaRiesgoCliente>& Filas, QString& Error)
{
    Filas.clear();
    const auto codigo = [](qint64 v) {
        // Clamped because a plain cast could wrap: 3000000000 becomes 2147483647, not a negative
        // code.
        return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    };
    const int desde = codigo(S.DesdeCliente), hasta = codigo(S.HastaCliente);
    const TSqlResult r = Facturacion.Conexion().Execute(
        QStringLiteral("SELECT Codigo, Nombre, LimiteRiesgo FROM CLIENTE WHERE Codigo >= ? AND "
                       "Codigo <= ? ORDER BY Codigo"),
        {desde, hasta});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    QHash<int, TImporte> riesgos;
    if (!Facturacion.RiesgosEnCurso(desde, hasta, riesgos, Error))
        return false;
    const TImporte porDefecto =
        TImporte::DeVariant(Facturacion.Parametro(QStringLiteral("LimiteRiesgoPorDefecto")));
    for (const auto& f : r.rows) {
        const TImporte propio = TImporte::DeVariant(f[2]);
        if (S.ListarSoloClientesConRiesgoAsignado && propio.EsCero())
            continue;
        TFilaRiesgoCliente fila;
        fila.Codigo = f[0].toInt();
        fila.Nombre = f[1].toString();
        // An own limit of zero means none assigned: with 0 of its own, a default of 3000 and a
        // risk of 1200, the margin is 1800.
        fila.LimiteRiesgo = propio.EsCero() ? porDefecto : propio;
        fila.RiesgoCurso = riesgos.value(fila.Codigo);
        // The limit tested is the one that applies, so a customer on the default is filtered by
        // the default.
        if (!DentroRiesgosClientes(fila.LimiteRiesgo, S.DesdeLimiteRiesgo, S.HastaLimiteRiesgo) ||
            !DentroRiesgosClientes(fila.RiesgoCurso, S.DesdeRiesgoCurso, S.HastaRiesgoCurso))
            continue;
        fila.Diferencia = fila.LimiteRiesgo - fila.RiesgoCurso;
        Filas.append(fila);
    }
    return true;
}
