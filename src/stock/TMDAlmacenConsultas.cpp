// Stock questions: current stock from the running balances, stock at a date, stock under
// combined criteria summed from the last inventory on, and availability.
#include "stock/TMDAlmacen.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/TiposMovimiento.h"

#include <cmath>

namespace
{
bool EsSI(const QString& v) { return v == QLatin1String("SI"); }
bool EsNO(const QString& v) { return v == QLatin1String("NO"); }
QVariant FechaSQL(const QDate& f) { return QDateTime(f, QTime(0, 0)); }

// An empty value matches the movements whose value is empty or null.
QString Condicion(const QString& Columna, const QString& Valor, QVariantList& Valores)
{
    Valores << Valor;
    return Valor.isEmpty() ? QStringLiteral(" AND (%1 = ? OR %1 IS NULL)").arg(Columna)
                           : QStringLiteral(" AND %1 = ?").arg(Columna);
}
// The pending terms the formula names, with their fixed signs (its own operators are not read).
double TerminosPendientes(const TFuentePendientes& p, const QString& formula, const QString& articulo)
{
    double d = 0;
    auto termino = [&](const char* palabra, const std::function<double(const QString&)>& fuente,
                       double signo) {
        if (formula.contains(QLatin1String(palabra)) && fuente)
            d += signo * fuente(articulo);
    };
    termino("Pte.Fabricar", p.PendienteFabricacion, 1);
    termino("Pte.Recibir", p.CantidadPteRecibir, 1);
    termino("Pte.Enviar", p.CantidadPteEnviar, -1);
    termino("Res.Fabricar", p.ReservadoFabricacion, -1);
    return d;
}

QString FormulaDisponible(const QString& pedida, const QString& parametro)
{
    const QString f = pedida.isEmpty() ? parametro : pedida;
    return f.isEmpty() ? QStringLiteral("Stock - Res.Fabricar") : f;
}
} // namespace

double TMDAlmacen::StockUltimo(const QString& Columna, const QString& Condicion,
                               const QVariantList& Valores, int* NumeroMovimiento)
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT TOP 1 %1, Numero FROM MOVIMTO WHERE ")
                                          .arg(Columna) + Condicion +
                                      QStringLiteral(" ORDER BY Fecha DESC, Hora DESC, Numero DESC"),
                                  Valores);
    if (NumeroMovimiento)
        *NumeroMovimiento = r.ok && !r.rows.isEmpty() ? r.rows[0][1].toInt() : 0;
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toDouble() : 0.0;
}

double TMDAlmacen::StockArticulo(const QString& CodigoArticulo)
{
    if (CodigoArticulo.isEmpty())
        return 0;
    return Valor(QStringLiteral("SELECT dbo.fnTelvan_StockArticulo(?)"), {CodigoArticulo}).toDouble();
}

double TMDAlmacen::StockAlmacen(const QString& CodigoArticulo, const QString& CodigoAlmacen)
{
    if (CodigoArticulo.isEmpty())
        return 0;
    return Valor(QStringLiteral("SELECT dbo.fnTelvan_StockAlmacen(?, ?)"),
                 {CodigoArticulo, CodigoAlmacen}).toDouble();
}

double TMDAlmacen::StockLote(const QString& CodigoArticulo, const QString& NumeroLote)
{
    if (CodigoArticulo.isEmpty())
        return 0;
    return Valor(QStringLiteral("SELECT dbo.fnTelvan_StockLote(?, ?)"), {CodigoArticulo, NumeroLote})
        .toDouble();
}

double TMDAlmacen::StockVersion(const QString& CodigoArticulo, const QString& Version)
{
    if (CodigoArticulo.isEmpty())
        return 0;
    return Valor(QStringLiteral("SELECT dbo.fnTelvan_StockVersion(?, ?)"), {CodigoArticulo, Version})
        .toDouble();
}

double TMDAlmacen::StockConsignacion(const QString& CodigoArticulo, const QString& Version)
{
    return CodigoArticulo.isEmpty() || !Pendientes.StockConsignacion
               ? 0.0
               : Pendientes.StockConsignacion(CodigoArticulo, Version);
}

double TMDAlmacen::StockArticuloFecha(const QString& CodigoArticulo, const QDate& Fecha)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    return StockUltimo(QStringLiteral("StockArticulo"),
                       QStringLiteral("CodigoArticulo = ? AND Fecha <= ?"),
                       {CodigoArticulo, FechaSQL(Fecha)});
}

double TMDAlmacen::StockAlmacenFecha(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                     const QDate& Fecha)
{
    if (CodigoArticulo.isEmpty() || CodigoAlmacen.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    return StockUltimo(QStringLiteral("StockAlmacen"),
                       QStringLiteral("CodigoArticulo = ? AND CodigoAlmacen = ? AND Fecha <= ?"),
                       {CodigoArticulo, CodigoAlmacen, FechaSQL(Fecha)});
}

double TMDAlmacen::StockLote(const QString& CodigoArticulo, const QString& NumeroLote,
                             int& NumeroMovimiento)
{
    return StockLoteFecha(CodigoArticulo, NumeroLote, {}, &NumeroMovimiento);
}

double TMDAlmacen::StockLoteFecha(const QString& CodigoArticulo, const QString& NumeroLote,
                                  const QDate& Fecha, int* NumeroMovimiento)
{
    if (NumeroMovimiento)
        *NumeroMovimiento = 0;
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    QVariantList v{CodigoArticulo};
    QString condicion = QStringLiteral("CodigoArticulo = ?") +
                        Condicion(QStringLiteral("NumeroLote"), NumeroLote, v);
    if (Fecha.isValid()) {
        condicion += QStringLiteral(" AND Fecha <= ?");
        v << FechaSQL(Fecha);
    }
    int numero = 0;
    const double stock = StockUltimo(QStringLiteral("StockLote"), condicion, v, &numero);
    if (ElLoteEstaACero(stock))
        return 0;
    if (NumeroMovimiento)
        *NumeroMovimiento = numero;
    return stock;
}

double TMDAlmacen::StockVersionFecha(const QString& CodigoArticulo, const QString& Version,
                                     const QDate& Fecha, int* NumeroMovimiento)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    QVariantList v{CodigoArticulo};
    const QString condicion = QStringLiteral("CodigoArticulo = ?") +
                              Condicion(QStringLiteral("Version"), Version, v) +
                              QStringLiteral(" AND Fecha <= ?");
    v << FechaSQL(Fecha);
    return StockUltimo(QStringLiteral("StockVersion"), condicion, v, NumeroMovimiento);
}

double TMDAlmacen::StockUbicacion(const QString& CodigoArticulo, const QString& Ubicacion)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    QVariantList v{CodigoArticulo};
    return StockUltimo(QStringLiteral("StockUbicacion"),
                       QStringLiteral("CodigoArticulo = ?") +
                           Condicion(QStringLiteral("Ubicacion"), Ubicacion, v),
                       v);
}

double TMDAlmacen::StockUbicacionFecha(const QString& CodigoArticulo, const QString& Ubicacion,
                                       const QDate& Fecha, int* NumeroMovimiento)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    QVariantList v{CodigoArticulo};
    const QString condicion = QStringLiteral("CodigoArticulo = ?") +
                              Condicion(QStringLiteral("Ubicacion"), Ubicacion, v) +
                              QStringLiteral(" AND Fecha <= ?");
    v << FechaSQL(Fecha);
    return StockUltimo(QStringLiteral("StockUbicacion"), condicion, v, NumeroMovimiento);
}

double TMDAlmacen::StockArticulo(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                 const QString& Version, const QString& NumeroLote,
                                 const QString& Ubicacion)
{
    return StockArticuloFecha(CodigoArticulo, CodigoAlmacen, Version, NumeroLote, Ubicacion, {});
}

double TMDAlmacen::StockArticuloFecha(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                      const QString& Version, const QString& NumeroLote,
                                      const QString& Ubicacion, const QDate& Fecha)
{
    if (CodigoArticulo.isEmpty() || EsSinStock(CodigoArticulo))
        return 0;
    const TParametrosAlmacen& p = m_parametros;
    const QString almacen = EsNO(p.ControlAlmacenes) ? QString() : CodigoAlmacen;
    const QString version = EsNO(p.ControlVersion) ? QString() : Version;
    const QString lote = EsNO(p.ControlNumeroLote) || NumeroLote == QLatin1String("Todos")
                             ? QString()
                             : NumeroLote;
    const QString ubicacion =
        EsNO(p.ControlUbicaciones) || Ubicacion == QLatin1String("Todas") ? QString() : Ubicacion;
    const int criterios = !almacen.isEmpty() + !version.isEmpty() + !lote.isEmpty() +
                          !ubicacion.isEmpty();
    const bool conFecha = Fecha.isValid();
    const QString loteSimple = lote == QLatin1String("En Blanco") ? QString() : lote;
    if (criterios == 0)
        return conFecha ? StockArticuloFecha(CodigoArticulo, Fecha) : StockArticulo(CodigoArticulo);
    if (criterios == 1) {
        if (!almacen.isEmpty())
            return conFecha ? StockAlmacenFecha(CodigoArticulo, almacen, Fecha)
                            : StockAlmacen(CodigoArticulo, almacen);
        if (!version.isEmpty())
            return conFecha ? StockVersionFecha(CodigoArticulo, version, Fecha)
                            : StockVersion(CodigoArticulo, version);
        if (!lote.isEmpty())
            return conFecha ? StockLoteFecha(CodigoArticulo, loteSimple, Fecha)
                            : StockLote(CodigoArticulo, loteSimple);
        return conFecha ? StockUbicacionFecha(CodigoArticulo, ubicacion, Fecha)
                        : StockUbicacion(CodigoArticulo, ubicacion);
    }
    return StockCombinado(CodigoArticulo, almacen, version, NumeroLote, ubicacion, Fecha);
}

// The movements since the last inventory on or before the date asked (today without one),
// added up: an inventory that opens a block replaces the sum, its same-day siblings add to it.
double TMDAlmacen::StockCombinado(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                  const QString& Version, const QString& NumeroLote,
                                  const QString& Ubicacion, const QDate& Fecha)
{
    const TParametrosAlmacen& p = m_parametros;
    QVariantList v{CodigoArticulo};
    QString sql = QStringLiteral("SELECT TipoMovimiento, Fecha, Hora, Cantidad FROM MOVIMTO"
                                 " WHERE CodigoArticulo = ?");
    const bool conLote = EsSI(p.ControlNumeroLote) && NumeroLote != QLatin1String("Todos");
    if (conLote)
        sql += Condicion(QStringLiteral("NumeroLote"),
                         NumeroLote == QLatin1String("En Blanco") ? QString() : NumeroLote, v);
    if (EsSI(p.ControlUbicaciones) && Ubicacion != QLatin1String("Todas"))
        sql += Condicion(QStringLiteral("Ubicacion"), Ubicacion, v);
    if (EsSI(p.ControlVersion) && !Version.isEmpty())
        sql += Condicion(QStringLiteral("Version"), Version, v);
    if (EsSI(p.ControlAlmacenes) && !CodigoAlmacen.isEmpty())
        sql += Condicion(QStringLiteral("CodigoAlmacen"), CodigoAlmacen, v);
    if (Fecha.isValid()) {
        sql += QStringLiteral(" AND Fecha <= ?");
        v << FechaSQL(Fecha);
    }
    const QDate inventario =
        FechaUltimoInventario(CodigoArticulo, Fecha.isValid() ? Fecha : QDate::currentDate());
    if (inventario.isValid()) {
        const THoraMovimiento hora = HoraInventario(CodigoArticulo, inventario);
        if (hora.Segundos() != 0) {
            sql += QStringLiteral(" AND (Fecha > ? OR (Fecha = ? AND Hora >= ?))");
            v << FechaSQL(inventario) << FechaSQL(inventario) << hora.AVariant();
        } else {
            sql += QStringLiteral(" AND Fecha >= ?");
            v << FechaSQL(inventario);
        }
    }
    const TSqlResult r = Ejecutar(sql + QStringLiteral(" ORDER BY Fecha, Hora, Numero"), v);
    if (!r.ok)
        return 0;
    double suma = 0;
    bool bloqueNuevo = true;
    QDate fechaBloque;
    for (const QVector<QVariant>& fila : r.rows) {
        const QString tipo = fila[0].toString();
        const QDate fecha = fila[1].toDateTime().date();
        const double cantidad = fila[3].toDouble();
        if (tipo == QLatin1String("I")) {
            if (bloqueNuevo || fecha != fechaBloque) {
                suma = cantidad;
                fechaBloque = fecha;
                bloqueNuevo = false;
            } else {
                suma += cantidad;
            }
            continue;
        }
        bloqueNuevo = true;
        if (EsTipoEntrada(tipo) && !EsTipoEntradaDefectuosas(tipo))
            suma += cantidad;
        else if (EsTipoSalida(tipo))
            suma -= cantidad;
    }
    return conLote && ElLoteEstaACero(suma) ? 0.0 : suma;
}

double TMDAlmacen::Disponible(const QString& CodigoArticulo, const QString& ComposicionDisponible)
{
    if (CodigoArticulo.isEmpty() ||
        !Valor(QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo}).isValid())
        return 0;
    const QString formula = FormulaDisponible(ComposicionDisponible, m_parametros.ComposicionDisponible);
    double d = 0;
    if (formula.contains(QLatin1String("Stock")))
        d = StockArticulo(CodigoArticulo) - StockConsignacion(CodigoArticulo, QStringLiteral("Todas"));
    return d + TerminosPendientes(Pendientes, formula, CodigoArticulo);
}

double TMDAlmacen::DisponibleAlmacen(const QString& CodigoArticulo, const QString& CodigoAlmacen,
                                     const QString& ComposicionDisponible)
{
    if (CodigoArticulo.isEmpty() || CodigoAlmacen.isEmpty() ||
        !Valor(QStringLiteral("SELECT CodigoArticulo FROM ALMACEN WHERE CodigoArticulo = ?"
                              " AND CodigoAlmacen = ?"),
               {CodigoArticulo, CodigoAlmacen}).isValid())
        return 0;
    const QString formula = FormulaDisponible(ComposicionDisponible, m_parametros.ComposicionDisponible);
    double d = formula.contains(QLatin1String("Stock")) ? StockAlmacen(CodigoArticulo, CodigoAlmacen) : 0.0;
    return d + TerminosPendientes(Pendientes, formula, CodigoArticulo);
}

QDate TMDAlmacen::FechaUltimoMovimiento(const QString& CodigoArticulo)
{
    return Valor(QStringLiteral("SELECT TOP 1 Fecha FROM MOVIMTO WHERE CodigoArticulo = ?"
                                " AND TipoMovimiento NOT IN ('I', 'R')"
                                " ORDER BY Fecha DESC, Hora DESC, Numero DESC"),
                 {CodigoArticulo}).toDateTime().date();
}

QDate TMDAlmacen::FechaUltimoMovimientoAlmacen(const QString& CodigoArticulo,
                                               const QString& CodigoAlmacen)
{
    return Valor(QStringLiteral("SELECT TOP 1 Fecha FROM MOVIMTO WHERE CodigoArticulo = ?"
                                " AND CodigoAlmacen = ? AND TipoMovimiento NOT IN ('I', 'R')"
                                " ORDER BY Fecha DESC, Hora DESC, Numero DESC"),
                 {CodigoArticulo, CodigoAlmacen}).toDateTime().date();
}
