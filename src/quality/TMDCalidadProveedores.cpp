// The supplier rating, the pending inspections of a manufactured lot and the skip-lot exemption.
#include "quality/TMDCalidad.h"

#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "quality/ConsultasCalidad.h"

#include <QHash>
#include <QSet>

namespace
{

constexpr int kPuntosMaximos = 100;

// The counters of one receipt: its lines with a positive quantity and the demerit points of
// their reports, whether it has reports of its lines at all (of any line), and the points of
// the reports of the whole receipt.
struct TRecepcionValorada {
    QSet<qint64> Lineas;
    QHash<qint64, QList<int>> InformesLinea;
    bool TieneInformesLinea = false;
    QList<int> InformesRecepcion;
};

int PuntosLimitados(const QVariant& Puntos)
{
    return qBound(0, int(NumeroValor(Puntos)), kPuntosMaximos);
}

// The period's receipts of the supplier in three kinds of rows: each positive line with each
// report of its link, receipt + "/" + line (kind 0; no report: a null number); each report of
// the whole receipt (kind 1); the receipts with a report of any line, a link beginning with
// receipt + "/" (kind 2). Each link is searched by the index of INSPECC on NumeroDocumento,
// by equality or, for the prefix, as the texts from receipt + "/" up to receipt + "0" (the
// character after "/"); the prefix is asked as an EXISTS, which both engines plan as one
// search a receipt.
QString SentenciaValoracion(TSqlConnection& c)
{
    const QString numero = QStringLiteral("CAST(E.NumeroRegistro AS VARCHAR(20))");
    const QString periodo =
        QStringLiteral(" WHERE E.CodigoProveedor = ? AND E.Fecha >= ? AND E.Fecha <= ?");
    return QStringLiteral("SELECT 0, E.NumeroRegistro, L.Linea, I.NumeroInforme, I.PuntosDemerito FROM ENTRADA E "
                          "JOIN LENTRADA L ON L.NumeroRegistro = E.NumeroRegistro AND L.Cantidad > 0 "
                          "LEFT JOIN INSPECC I ON I.NumeroDocumento = ") +
           TextoComoColumnaCalidad(c, numero + QStringLiteral(" || '/' || CAST(L.Linea AS VARCHAR(20))")) + periodo +
           QStringLiteral(" UNION ALL SELECT 1, E.NumeroRegistro, NULL, I.NumeroInforme, I.PuntosDemerito FROM ENTRADA E "
                          "JOIN INSPECC I ON I.NumeroDocumento = ") +
           TextoComoColumnaCalidad(c, numero) + periodo +
           QStringLiteral(" UNION ALL SELECT 2, E.NumeroRegistro, NULL, NULL, NULL FROM ENTRADA E") + periodo +
           QStringLiteral(" AND EXISTS (SELECT 1 FROM INSPECC I WHERE I.NumeroDocumento >= ") +
           TextoComoColumnaCalidad(c, numero + QStringLiteral(" || '/'")) + QStringLiteral(" AND I.NumeroDocumento < ") +
           TextoComoColumnaCalidad(c, numero + QStringLiteral(" || '0'")) + QStringLiteral(")");
}

void AnotarFila(QHash<qint64, TRecepcionValorada>& Recepciones, const QVector<QVariant>& Fila)
{
    TRecepcionValorada& r = Recepciones[Fila[1].toLongLong()];
    switch (Fila[0].toInt()) {
    case 0: {
        const qint64 linea = Fila[2].toLongLong();
        r.Lineas.insert(linea);
        if (!Fila[3].isNull())
            r.InformesLinea[linea] << PuntosLimitados(Fila[4]);
        break;
    }
    case 1:
        r.InformesRecepcion << PuntosLimitados(Fila[4]);
        break;
    default:
        r.TieneInformesLinea = true;
    }
}

void Contar(const TRecepcionValorada& r, std::array<qint64, kPuntosMaximos + 1>& Contadores)
{
    if (r.TieneInformesLinea) {
        for (qint64 linea : r.Lineas) {
            const auto it = r.InformesLinea.constFind(linea);
            if (it == r.InformesLinea.constEnd())
                ++Contadores[0];
            else
                for (int puntos : *it)
                    ++Contadores[size_t(puntos)];
        }
    } else if (!r.InformesRecepcion.isEmpty()) {
        for (int puntos : r.InformesRecepcion)
            ++Contadores[size_t(puntos)];
    } else {
        Contadores[0] += r.Lineas.size();
    }
}

// 101 - W / T, W weighing counter i by i and counter 0 by 1; -1 without any count.
double IndiceCalidad(const std::array<qint64, kPuntosMaximos + 1>& Contadores)
{
    qint64 total = 0, ponderado = 0;
    for (size_t i = 0; i < Contadores.size(); ++i) {
        total += Contadores[i];
        ponderado += Contadores[i] * qint64(i == 0 ? 1 : i);
    }
    return total == 0 ? -1.0 : 101.0 - double(ponderado) / double(total);
}

} // namespace

QString TMDCalidad::CategoriaProveedor(qint32 CodigoProveedor, const QDateTime& DesdeFecha,
                                       const QDateTime& HastaFecha, double& IQS) const
{
    TEsperaDatos espera;
    TSqlConnection& c = Conexion();
    const QVariantList periodo{CodigoProveedor, DesdeFecha, HastaFecha};
    const TSqlResult r = c.Execute(SentenciaValoracion(c), periodo + periodo + periodo);
    QHash<qint64, TRecepcionValorada> recepciones;
    if (r.ok)
        for (const QVector<QVariant>& fila : r.rows)
            AnotarFila(recepciones, fila);
    std::array<qint64, kPuntosMaximos + 1> contadores{};
    for (const TRecepcionValorada& recepcion : std::as_const(recepciones))
        Contar(recepcion, contadores);
    IQS = IndiceCalidad(contadores);
    return CategoriaDeIndice(IQS, Parametros().NivelCategoriaProveedor);
}

bool TMDCalidad::TieneInspeccionesPendientes(const QString& CodigoArticulo, const QString& NumeroLote) const
{
    if (CodigoArticulo.isEmpty() || NumeroLote.isEmpty())
        return false;
    TProgresoDatos progreso(QStringLiteral("Comprobando Inspecciones Pendientes"), QStringLiteral("Procesando..."));
    TSqlConnection& c = Conexion();
    // The operations' reports of an order are the links "OF:" + order + "/" + anything: the
    // texts from "OF:n/" up to "OF:n0", read by the index of INSPECC on NumeroDocumento.
    const QString orden = QStringLiteral("'OF:' || CAST(M.NumeroDocumento AS VARCHAR(20))");
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT 1 FROM MOVIMTO M WHERE M.CodigoArticulo = ? AND M.NumeroLote = ? "
                       "AND M.TipoMovimiento = 'EOF' AND EXISTS (SELECT 1 FROM INSPECC I WHERE I.NumeroDocumento >= ") +
            TextoComoColumnaCalidad(c, orden + QStringLiteral(" || '/'")) + QStringLiteral(" AND I.NumeroDocumento < ") +
            TextoComoColumnaCalidad(c, orden + QStringLiteral(" || '0'")) +
            QStringLiteral(" AND I.Estado = 'Pendiente') LIMIT 1"),
        {CodigoArticulo, NumeroLote});
    return r.ok && !r.rows.isEmpty();
}

bool TMDCalidad::EsInspeccionExenta(qint32 CodigoProveedor, const QString& CodigoArticulo,
                                    const QString& CodigoGama) const
{
    TSqlConnection& c = Conexion();
    const QVariantList clave{CodigoProveedor, CodigoArticulo, CodigoGama};
    const TSqlResult plan = c.Execute(QStringLiteral("SELECT InspeccionesIniciales FROM NIVINSP WHERE CodigoProveedor = ? "
                                                     "AND CodigoArticulo = ? AND CodigoGama = ?"),
                                      clave);
    if (!plan.ok || plan.rows.isEmpty())
        return false;
    const qint64 base = qint64(NumeroValor(plan.rows[0][0]));
    // Newest first: the clean finished reports since the newest defective one; the initial
    // inspections count only while no finished report was ever defective.
    const TSqlResult historia = c.Execute(
        QStringLiteral("SELECT Estado, CantidadDefectuosas FROM INSPECC WHERE CodigoCuenta = ? AND CodigoArticulo = ? "
                       "AND CodigoGama = ? ORDER BY CodigoCuenta DESC, CodigoArticulo DESC, CodigoGama DESC, "
                       "Fecha DESC, NumeroInforme DESC"),
        clave);
    if (!historia.ok)
        return false;
    qint64 limpias = base;
    for (const QVector<QVariant>& informe : historia.rows) {
        if (TextoValorRecortado(informe[0]) != QLatin1String("Terminado"))
            continue;
        if (NumeroValor(informe[1]) != 0) {
            limpias -= base;
            break;
        }
        ++limpias;
    }
    const TSqlResult niveles = c.Execute(
        QStringLiteral("SELECT NumInspeccionesMin, FrecuenciaInspeccion FROM LNIVINSP WHERE CodigoProveedor = ? "
                       "AND CodigoArticulo = ? AND CodigoGama = ? ORDER BY Linea DESC"),
        clave);
    if (!niveles.ok)
        return false;
    for (const QVector<QVariant>& nivel : niveles.rows) {
        if (qint64(NumeroValor(nivel[0])) >= limpias)
            continue;
        const qint64 frecuencia = qint64(NumeroValor(nivel[1]));
        return frecuencia > 0 && (limpias + 1) % frecuencia != 0;
    }
    return false;
}
