/*
 * Reserves label numbers for a range of containers and builds the labels that carry them. The
 * codes of the range are read first, then handled in chunks inside one transaction, where the
 * counters are raised and read back. The labels are worked out backwards from the raised counters,
 * so the SQL count and CuentaEtiquetasEnvase must give the same result. Labels are handed over
 * once the transaction is confirmed; on failure the list is emptied.
 */
#include "sales/reports/EtiquetasEnvases.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"

#include <algorithm>

namespace
{
// The rule of CuentaEtiquetasEnvase in SQL, for the update that reserves the counters.
const char* const kCuentaEtiquetasSql =
    "(CASE WHEN COALESCE(NumeroEtiquetas, 0) * ? < 1 THEN 1 ELSE NumeroEtiquetas * ? END)";

// Must run inside the caller's transaction: the locks that keep the counters steady between the
// UPDATE and the SELECT last until it ends.
bool ReservarTrozoEnvases(TSqlConnection& c, const QVariantList& Codigos, int Cantidad,
                          QVector<TEtiquetaEnvase>& Etiquetas, QString& Error)
{
    const QString lista = QStringLiteral(" WHERE Codigo IN (") +
                          MarcadoresLista(int(Codigos.size())) + QLatin1Char(')');
    // The two quantities are bound before the codes because the CASE stands before the IN list.
    const TSqlResult u = c.Execute(
        QStringLiteral("UPDATE ENVASE SET ContadorEtiquetas = (CASE WHEN ContadorEtiquetas IS "
                       "NULL OR ContadorEtiquetas < 1 THEN 1 ELSE ContadorEtiquetas END) + ") +
            QLatin1String(kCuentaEtiquetasSql) + lista,
        QVariantList{Cantidad, Cantidad} + Codigos);
    // Read back under the row locks the update holds: what each container's counter is now.
    const TSqlResult r =
        u.ok ? c.Execute(QStringLiteral("SELECT Codigo, Descripcion, NumeroEtiquetas, "
                                        "ContadorEtiquetas FROM ENVASE") +
                             lista + QStringLiteral(" ORDER BY Codigo"),
                         Codigos)
             : u;
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    for (const auto& f : r.rows) {
        const int cuenta = CuentaEtiquetasEnvase(f[2].toInt(), Cantidad);
        // The counter read back is the next free number. With a NULL counter, 2 labels per
        // container and 3 asked for, the update stores 1 + 6 = 7, so the labels take 1 to 6 and
        // the next run starts at 7.
        int contador = f[3].toInt() - cuenta;
        for (int i = 0; i < cuenta; ++i, ++contador) {
            TEtiquetaEnvase e;
            // Taken from the whole list, so numbering runs on across containers and chunks.
            e.NumeroEtiqueta = int(Etiquetas.size()) + 1;
            e.CodigoEnvase = f[0].toString();
            e.Descripcion = f[1].toString();
            // Code "CAJA" with counter 7 gives "CAJA00000007".
            e.CodigoEnvaseContador =
                (e.CodigoEnvase + QStringLiteral("%1").arg(contador, 8, 10, QLatin1Char('0')))
                    .left(38);
            Etiquetas.append(e);
        }
    }
    return true;
}
} // namespace

int CuentaEtiquetasEnvase(int NumeroEtiquetas, int CantidadEtiquetas)
{
    // A container with 0 labels still gets one: 0 * 3 = 0 is raised to 1.
    return std::max(NumeroEtiquetas * CantidadEtiquetas, 1);
}

bool ReservarEtiquetasEnvases(TXOQDatabase& Empresa, const TSeleccionEtiquetasEnvase& S,
                              QVector<TEtiquetaEnvase>& Etiquetas, QString& Error)
{
    Etiquetas.clear();
    TSqlConnection& c = Empresa.Conexion();
    const TSqlResult codigos = c.Execute(
        QStringLiteral("SELECT Codigo FROM ENVASE WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo"),
        {S.DesdeEnvase.isNull() ? QStringLiteral("") : S.DesdeEnvase, S.HastaEnvase});
    if (!codigos.ok) {
        Error = codigos.error;
        return false;
    }
    QList<QString> lista;
    for (const auto& f : codigos.rows)
        lista << f[0].toString();
    TTransaccion t(&Empresa);
    for (const QVariantList& trozo : TrozosLista(lista))
        if (!ReservarTrozoEnvases(c, trozo, S.CantidadEtiquetas, Etiquetas, Error)) {
            // Drops the labels of earlier chunks too, as their counters were raised in the same
            // transaction.
            Etiquetas.clear();
            return t.Fallar();
        }
    if (!t.Confirmar()) {
        Etiquetas.clear();
        Error = QStringLiteral("No se pudieron reservar los contadores de etiquetas de los envases");
        return false;
    }
    return true;
}
