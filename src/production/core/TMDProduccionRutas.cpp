// Questions about routings and about the versions inside an order.
#include "production/core/TMDProduccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "stock/TMDAlmacen.h"

#include <QSet>

namespace
{

// The first value of a statement's answer; null when it failed or gave no row.
QVariant PrimerValorRuta(const TSqlResult& r)
{
    return r.ok && !r.rows.isEmpty() && !r.rows[0].isEmpty() ? r.rows[0][0] : QVariant();
}

const QString kDiscontinuada = QStringLiteral("Discontinuada");
const QString kSinRuta = QStringLiteral("No tiene");

} // namespace

QString TMDProduccion::CodigoRutaPorDefecto(const QString& CodigoArticulo)
{
    if (CodigoArticulo.isEmpty() || EsSI(TextoValorRecortado(Parametro(QStringLiteral("UtilizarSoloRutaStd")))))
        return {};
    // The standard route (empty code) sorts first: an article with one launches on it, one
    // without on its first route by code.
    return TextoValor(PrimerValorRuta(Conexion().Execute(
        QStringLiteral("SELECT CodigoRuta FROM RUTA WHERE CodigoArticulo = ? ORDER BY CodigoRuta LIMIT 1"),
        {CodigoArticulo})));
}

QString TMDProduccion::VersionComponenteOF(int NumeroOrden, const QString& CodigoComponente)
{
    TMDAlmacen* almacen = AlmacenActivo();
    if (NumeroOrden == 0 || !almacen || almacen->Parametros().ControlVersion.trimmed() == QLatin1String("NO"))
        return {};
    TSqlConnection& c = Conexion();
    const TSqlResult orden =
        c.Execute(QStringLiteral("SELECT CodigoArticulo, Version FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
    if (!orden.ok || orden.rows.isEmpty())
        return {};
    if (TextoValorRecortado(orden.rows[0][0]).compare(CodigoComponente.trimmed(), Qt::CaseInsensitive) == 0)
        return TextoValorRecortado(orden.rows[0][1]);
    return TextoValorRecortado(PrimerValorRuta(
        c.Execute(QStringLiteral("SELECT Version FROM CORDEN WHERE NumeroOrden = ? AND CodigoComponente = ? ORDER BY "
                                 "CodigoArticulo, NumeroSecuencia LIMIT 1"),
                  {NumeroOrden, CodigoComponente})));
}

bool TMDProduccion::EsPieza(const QString& CodigoArticulo, const QString& CodigoRuta, const QString& CodigoComponente,
                            const QString& CodigoRutaComponente)
{
    if (CodigoArticulo.isEmpty())
        return false;
    // A component made by the standard route may hold no route code at all.
    return TextoValorRecortado(PrimerValorRuta(Conexion().Execute(
               QStringLiteral("SELECT Tipo FROM COMPONEN WHERE CodigoComponente = ? AND COALESCE(CodigoRutaComponente, "
                              "'') = ? AND CodigoArticulo = ? AND CodigoRuta = ? ORDER BY NumeroSecuencia LIMIT 1"),
               {CodigoComponente, CodigoRutaComponente, CodigoArticulo, CodigoRuta}))) == QLatin1String("Pieza");
}

bool TMDProduccion::TieneExplosion(const QString& CodigoArticulo, const QString& CodigoRuta)
{
    const QString sql = QStringLiteral("SELECT 1 FROM COMPONEN WHERE CodigoArticulo = ? AND CodigoRuta = ? LIMIT 1");
    return !PrimerValorRuta(Conexion().Execute(sql, {CodigoArticulo, CodigoRuta})).isNull();
}

bool TMDProduccion::TieneImplosion(const QString& CodigoArticulo, const QString& CodigoRuta)
{
    const QString sql = QStringLiteral("SELECT 1 FROM COMPONEN WHERE CodigoComponente = ? AND CodigoRuta = ? LIMIT 1");
    return !PrimerValorRuta(Conexion().Execute(sql, {CodigoArticulo, CodigoRuta})).isNull();
}

bool TMDProduccion::ExistenDiscontinuidadesEnRuta(const QString& CodigoArticulo, const QString& CodigoRuta)
{
    TSqlConnection& c = Conexion();
    const QString situacion = TextoValorRecortado(PrimerValorRuta(
        c.Execute(QStringLiteral("SELECT Situacion FROM RUTA WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                  {CodigoArticulo, CodigoRuta})));
    if (situacion == kDiscontinuada)
        return true;
    // The routes below, level by level; a route met again (a structure that contains itself) is
    // not walked twice.
    struct TRutaPendiente {
        QString Articulo, Ruta;
    };
    QList<TRutaPendiente> pendientes;
    QSet<QString> vistas;
    const auto anotar = [&](const QString& articulo, const QString& ruta) {
        // Codes compare as the database compares them, without regard to case.
        const QString clave = articulo.toCaseFolded() + QChar(0) + ruta.toCaseFolded();
        if (!vistas.contains(clave)) {
            vistas.insert(clave);
            pendientes.append({articulo, ruta});
        }
    };
    anotar(CodigoArticulo, CodigoRuta);
    for (qsizetype i = 0; i < pendientes.size(); ++i) {
        const TSqlResult r = c.Execute(
            QStringLiteral("SELECT C.CodigoComponente, COALESCE(C.CodigoRutaComponente, ''), COALESCE((SELECT "
                           "R.Situacion FROM RUTA R WHERE R.CodigoArticulo = C.CodigoComponente AND R.CodigoRuta = "
                           "COALESCE(C.CodigoRutaComponente, '')), 'No tiene') FROM COMPONEN C WHERE "
                           "C.CodigoArticulo = ? AND C.CodigoRuta = ? AND C.Tipo = 'Conjunto' ORDER BY "
                           "C.NumeroSecuencia"),
            {pendientes[i].Articulo, pendientes[i].Ruta});
        if (!r.ok)
            continue;
        for (const QVariantList& fila : r.rows) {
            const QString estado = TextoValorRecortado(fila[2]);
            if (estado == kDiscontinuada)
                return true;
            // A sub-assembly without its route has nothing below it to look at.
            if (estado == kSinRuta)
                continue;
            anotar(TextoValor(fila[0]), TextoValor(fila[1]));
        }
    }
    return false;
}
