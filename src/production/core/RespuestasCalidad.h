#pragma once
// What production asks of quality. Quality builds on production, so it cannot be called
// directly: the quality area installs these answers when it registers. Unset, production
// generates no inspection reports, exempts nothing and counts no inspected pieces.
#include <QString>
#include <QtGlobal>
#include <functional>

class TXOQDatabase;

struct TRespuestasCalidad {
    // PARACALI.GenerarInfInspOF: "SI" when manufacturing orders generate inspection reports.
    std::function<QString(TXOQDatabase*)> GenerarInfInspOF;
    // Skip-lot: the next inspection of this supplier's article under this plan may be skipped.
    std::function<bool(TXOQDatabase*, qint32 CodigoProveedor, const QString& CodigoArticulo,
                       const QString& CodigoGama)> EsInspeccionExenta;
    // The operation has an inspection report whose pieces count.
    std::function<bool(TXOQDatabase*, qint32 NumeroOrden, qint32 NumeroSecuencia)>
        HayInspeccionConPiezasContables;
};

// The program-wide answers (one per process, read-only once the areas are registered).
inline TRespuestasCalidad& RespuestasCalidad()
{
    static TRespuestasCalidad respuestas;
    return respuestas;
}

inline QString GenerarInfInspOF(TXOQDatabase* database)
{
    return RespuestasCalidad().GenerarInfInspOF ? RespuestasCalidad().GenerarInfInspOF(database)
                                                : QStringLiteral("NO");
}
inline bool EsInspeccionExenta(TXOQDatabase* database, qint32 proveedor, const QString& articulo,
                               const QString& gama)
{
    return RespuestasCalidad().EsInspeccionExenta &&
           RespuestasCalidad().EsInspeccionExenta(database, proveedor, articulo, gama);
}
inline bool HayInspeccionConPiezasContables(TXOQDatabase* database, qint32 orden, qint32 secuencia)
{
    return RespuestasCalidad().HayInspeccionConPiezasContables &&
           RespuestasCalidad().HayInspeccionConPiezasContables(database, orden, secuencia);
}
