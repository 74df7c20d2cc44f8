// Unit costs of order operations, the costs of an order by bucket, and the re-pricing of the
// stock entries an order produced. Every read is one statement for all the operations it
// covers: the work parts and the material parts of a component's operations are each read
// grouped (or joined) once, never once per operation or per part.
#include "production/core/TMDProduccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/db/SqlTypedRows.h"
#include "stock/LibroMovimientos.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{

const QString kPrecioStandard = QStringLiteral("A Precio Standard");
const QString kDesperdicio = QStringLiteral("Desperdicio");

TImporte ImporteDe(double Valor)
{
    return std::isfinite(Valor) ? TImporte::DeDouble(Valor) : TImporte();
}

// A quotient of amounts; none when the divisor is zero.
TImporte Dividido(const TImporte& Importe, double Divisor)
{
    const TImporte d = ImporteDe(Divisor);
    return d.EsCero() ? TImporte() : Importe / d;
}

// The planned hours of an internal operation for a quantity; none when "P/Hora" has no
// execution time (then not even its preparation counts for the unit cost).
std::optional<double> HorasPrevistas(double Cantidad, double Preparacion, double Ejecucion, const QString& Unidad)
{
    if (Unidad.trimmed() != QLatin1String("P/Hora"))
        return Ejecucion * Cantidad + Preparacion;
    if (Ejecucion == 0)
        return std::nullopt;
    return Cantidad / Ejecucion + Preparacion;
}

double FactorCompra(double Factor)
{
    return Factor > 0 ? Factor : 1;
}

// The value of a material part: its movement's amount, its own amount when it has one, or the
// material's standard price under standard costing.
TImporte ValorParteMaterial(double Cantidad, double Importe, double ImporteMovimiento, double PrecioStandard,
                            bool Standard)
{
    if (Standard)
        return ImporteDe(PrecioStandard * Cantidad);
    if (Importe != 0)
        return ImporteDe(Importe);
    return ImporteDe(ImporteMovimiento);
}

} // namespace

namespace
{

// An operation of an order as its unit cost reads it.
struct TOperacionCoste
{
    int Secuencia = 0, Operacion = 0;
    QString Componente;   // case-folded
    bool SinComponente = true;
    double Cantidad = 0, Tarifa = 0, Factor = 0, Preparacion = 0, Ejecucion = 0;
    QString Tipo, Unidad;
};

// The summed work parts of one operation of a component.
struct TTrabajo
{
    double Externo = 0, Interno = 0, Cantidad = 0;
};

// A material part, or a component row of the order.
struct TMaterialCoste
{
    int Operacion = 0;
    QString Componente, Codigo;   // case-folded
    bool SinCodigo = true;
    double Cantidad = 0, Importe = 0, PrecioStandard = 0, ImporteMovimiento = 0;
    QString Tipo;
};

// Everything the unit costs of the operations of a set of orders are computed from, read in a
// few statements for all of them (one of each per slice of kValoresPorLista orders).
struct TDatosCosteUnitario
{
    QHash<int, QList<TOperacionCoste>> Operaciones;           // by order, in operation order
    QHash<int, QHash<std::pair<QString, int>, TTrabajo>> Trabajos;   // by order, component, operation
    QHash<int, QList<TMaterialCoste>> PartesMaterial;         // by order
    // by order, in article and sequence order (for a real cost, only the orders that may have waste)
    QHash<int, QList<TMaterialCoste>> Componentes;
};

// The columns of an operation as TOperacionesLeidas takes them: the order, the component and
// the operation number in MaterialCoste's places, so that one read can hold both.
const QString kColumnasOperacionCoste = QStringLiteral(
    "NumeroOrden, CodigoComponente, NumeroOperacion, TipoOperacion, Cantidad, Tarifa, FactorConversionCompra, "
    "TiempoPreparacionPrev, TiempoEjecucionPrev, NumeroSecuencia, UnidadTiempo");

// The operations of each order as read, then put in the order "ORDER BY NumeroOrden,
// NumeroOperacion, NumeroSecuencia" gives them on the engine: a missing operation number sorts
// first on SQLite and last on PostgreSQL.
class TOperacionesLeidas
{
public:
    explicit TOperacionesLeidas(const TSqlConnection& c)
        : m_nulasAlFinal(c.Engine() == TSqlEngine::PostgreSQL)
    {
    }
    void Anadir(const TSqlRow& f)
    {
        const TOperacionCoste o{int(f.Double(9)), int(f.Double(2)), CodigoPlegado(f.Text(1)),
                                f.IsNull(1) || f.Text(1).isEmpty(), f.Double(4), f.Double(5), f.Double(6),
                                f.Double(7), f.Double(8), f.Text(3).trimmed(), f.Text(10)};
        const int nula = f.IsNull(2) ? (m_nulasAlFinal ? 1 : -1) : 0;
        m_leidas[int(f.Double(0))].append({{nula, o.Operacion, o.Secuencia}, o});
    }
    void Dejar(TDatosCosteUnitario& d)
    {
        for (auto it = m_leidas.begin(); it != m_leidas.end(); ++it) {
            std::sort(it->begin(), it->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            QList<TOperacionCoste>& operaciones = d.Operaciones[it.key()];
            for (const auto& o : std::as_const(*it))
                operaciones.append(o.second);
        }
        m_leidas.clear();
    }

private:
    bool m_nulasAlFinal;
    // The sequence is unique in its order: no two keys are equal.
    QHash<int, QList<std::pair<std::tuple<int, int, int>, TOperacionCoste>>> m_leidas;
};

void LeerOperacionesCoste(TSqlConnection& c, const QVariantList& Ordenes, TDatosCosteUnitario& d)
{
    TOperacionesLeidas leidas(c);
    ForEachTranslatedRow(c,
        QStringLiteral("SELECT ") + kColumnasOperacionCoste + QStringLiteral(" FROM OORDEN WHERE NumeroOrden IN (") +
            MarcadoresLista(int(Ordenes.size())) + QLatin1Char(')'),
        Ordenes, [&](const TSqlTypedRow& f) {
            leidas.Anadir(f);
            return true;
        });
    leidas.Dejar(d);
}

// The folded codes of a column along a read: a code the same as the row before's is folded
// once (an order's material parts are mostly of one component; its materials change from row
// to row, and are folded each in its own text).
class TCodigosPlegados
{
public:
    const QString& operator()(const QString& Codigo)
    {
        if (!m_hay || Codigo != m_codigo) {
            m_codigo = Codigo;
            m_plegado = CodigoPlegado(Codigo);
            m_hay = true;
        }
        return m_plegado;
    }

private:
    bool m_hay = false;
    QString m_codigo, m_plegado;
};

// A material row of the component's operation: the order, the component, the operation, the
// material's code and the quantity in the row's first five columns. Its values taken typed from
// the row, never as variants: the unit cost reads every material part of the order at each call.
TMaterialCoste MaterialCoste(const TSqlRow& f, TCodigosPlegados& Componentes)
{
    TMaterialCoste m;
    m.Componente = Componentes(f.Text(1));
    m.Operacion = int(f.Double(2));
    m.Codigo = CodigoPlegado(f.Text(3));
    m.SinCodigo = f.IsNull(3);
    m.Cantidad = f.Double(4);
    return m;
}

void LeerComponentesCoste(TSqlConnection& c, const QVariantList& Ordenes, TDatosCosteUnitario& d)
{
    TCodigosPlegados componentes;
    ForEachTranslatedRow(c,
        QStringLiteral("SELECT NumeroOrden, CodigoArticulo, NumeroOperacion, CodigoComponente, Cantidad, Tipo FROM "
                       "CORDEN WHERE NumeroOrden IN (") +
            MarcadoresLista(int(Ordenes.size())) + QStringLiteral(") ORDER BY NumeroOrden, CodigoArticulo, NumeroSecuencia"),
        Ordenes, [&](const TSqlTypedRow& f) {
            TMaterialCoste m = MaterialCoste(f, componentes);
            m.Tipo = f.Text(5).trimmed();
            d.Componentes[int(f.Double(0))].append(m);
            return true;
        });
}

// The operations, the work parts summed by operation and the material parts of the orders in
// one read, each row's part in its last column (0, 1, 2), the three in the same places where
// they share a column. The material's standard price is read only under standard costing, the
// one that values a material part by it (each code is one article: the join never adds a row).
// A fourth part (3) names the orders with a component row that may be waste: a material's kind
// counts only when it is waste, so the component rows are read only for those orders. A row
// left out is one whose kind the engine takes for "Pieza" or "Conjunto" (or none): never one
// that is "Desperdicio" once trimmed, however the engine compares.
void LeerOperacionesYPartesCoste(TSqlConnection& c, const QVariantList& Ordenes, const QDateTime& Fecha,
                                 bool Standard, TDatosCosteUnitario& d)
{
    const QString lista = MarcadoresLista(int(Ordenes.size()));
    const QString limite = Fecha.isValid() ? QStringLiteral(" AND P.Fecha <= ?") : QString();
    QVariantList partes = Ordenes;
    if (Fecha.isValid())
        partes << Fecha;
    const QString sql =
        QStringLiteral("SELECT ") + kColumnasOperacionCoste + QStringLiteral(", 0 AS Parte FROM OORDEN WHERE NumeroOrden IN (") +
        lista +
        QStringLiteral(
            ") UNION ALL SELECT P.NumeroOrden, P.CodigoComponente, P.NumeroOperacion, NULL, SUM(CASE WHEN "
            "P.CodigoOperario = 0 THEN COALESCE(P.Importe, 0) ELSE 0 END), SUM(CASE WHEN P.CodigoOperario = 0 THEN 0 "
            "ELSE (CASE WHEN COALESCE(P.NumeroInformeInspeccion, 0) <> 0 THEN 0 ELSE COALESCE(P.Tarifa, 0) * "
            "(COALESCE(P.TiempoPreparacion, 0) + COALESCE(P.TiempoEjecucion, 0)) END) + COALESCE(P.TiempoOperario, "
            "0) * COALESCE(P.TarifaOperario, 0) + COALESCE(P.Importe, 0) END), SUM(CASE WHEN "
            "P.PiezasContables = 'SI' THEN COALESCE(P.CantidadTerminada, 0) + COALESCE(P.CantidadDefectuosas, 0) "
            "ELSE 0 END), NULL, NULL, NULL, NULL, 1 FROM PARTE P WHERE P.NumeroOrden IN (") +
        lista + QLatin1Char(')') + limite +
        QStringLiteral(" AND P.CodigoComponente IS NOT NULL GROUP BY P.NumeroOrden, P.CodigoComponente, "
                       "P.NumeroOperacion UNION ALL SELECT P.NumeroOrden, P.CodigoComponente, P.NumeroOperacion, "
                       "P.CodigoMaterial, P.Cantidad, P.Importe, M.Importe, ") +
        (Standard ? QStringLiteral("A.PrecioStandard") : QStringLiteral("0")) +
        QStringLiteral(", NULL, NULL, NULL, 2 FROM PARTMAT P LEFT JOIN MOVIMTO M ON M.Numero = P.NumeroMovimiento AND "
                       "P.NumeroMovimiento <> 0") +
        (Standard ? QStringLiteral(" LEFT JOIN ARTICULO A ON A.Codigo = P.CodigoMaterial") : QString()) +
        QStringLiteral(" WHERE P.NumeroOrden IN (") + lista + QLatin1Char(')') + limite +
        QStringLiteral(" UNION ALL SELECT NumeroOrden, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 3 "
                       "FROM CORDEN WHERE NumeroOrden IN (") +
        lista + QStringLiteral(") AND Tipo NOT IN ('Pieza', 'Conjunto')");
    constexpr int kParte = 11;
    TOperacionesLeidas operaciones(c);
    TCodigosPlegados componentes;
    QSet<int> conDesperdicio;
    ForEachTranslatedRow(c, sql, Ordenes + partes + partes + Ordenes, [&](const TSqlTypedRow& f) {
        switch (f.Int(kParte)) {
        case 0:
            operaciones.Anadir(f);
            break;
        case 1: {
            TTrabajo& t = d.Trabajos[int(f.Double(0))][{componentes(f.Text(1)), int(f.Double(2))}];
            t.Externo += f.Double(4);
            t.Interno += f.Double(5);
            t.Cantidad += f.Double(6);
            break;
        }
        case 3:
            conDesperdicio.insert(int(f.Double(0)));
            break;
        default: {
            TMaterialCoste m = MaterialCoste(f, componentes);
            m.Importe = f.Double(5);
            m.ImporteMovimiento = f.Double(6);
            m.PrecioStandard = f.Double(7);
            d.PartesMaterial[int(f.Double(0))].append(m);
        }
        }
        return true;
    });
    operaciones.Dejar(d);
    // A material's kind is that of its first component row in the order.
    QVariantList conTipos;
    for (const QVariant& orden : Ordenes)
        if (conDesperdicio.contains(orden.toInt()) && d.PartesMaterial.contains(orden.toInt()))
            conTipos << orden;
    if (!conTipos.isEmpty())
        LeerComponentesCoste(c, conTipos, d);
}

const TOperacionCoste* BuscarOperacion(const TDatosCosteUnitario& d, int NumeroOrden, int NumeroSecuencia)
{
    const auto it = d.Operaciones.constFind(NumeroOrden);
    if (it == d.Operaciones.cend())
        return nullptr;
    for (const TOperacionCoste& o : *it)
        if (o.Secuencia == NumeroSecuencia)
            return &o;
    return nullptr;
}

// The operations of the component up to the operation's number, in order.
QList<const TOperacionCoste*> OperacionesHasta(const TDatosCosteUnitario& d, int NumeroOrden,
                                               const TOperacionCoste& Hasta)
{
    QList<const TOperacionCoste*> r;
    for (const TOperacionCoste& o : d.Operaciones.value(NumeroOrden))
        if (!o.SinComponente && o.Componente == Hasta.Componente && o.Operacion <= Hasta.Operacion)
            r << &o;
    return r;
}

// The orders of the operations, each once.
QVariantList OrdenesDe(const QList<std::pair<int, int>>& Operaciones)
{
    QVariantList r;
    QSet<int> vistas;
    for (const auto& op : Operaciones)
        if (op.first != 0 && !vistas.contains(op.first)) {
            vistas.insert(op.first);
            r << op.first;
        }
    return r;
}

} // namespace

TImporte TMDProduccion::CalculaPrecioCosteUnitarioTeorico(int NumeroOrden, int NumeroSecuencia)
{
    TDesgloseCoste d;
    return CalculaPrecioCosteUnitarioDesglosadoTeorico(NumeroOrden, NumeroSecuencia, d);
}

TImporte TMDProduccion::CalculaPrecioCosteUnitarioDesglosadoTeorico(int NumeroOrden, int NumeroSecuencia,
                                                                    TDesgloseCoste& Desglose)
{
    const TCosteUnitarioOperacion r =
        CalculaPreciosCosteUnitarioTeorico({{NumeroOrden, NumeroSecuencia}}).value({NumeroOrden, NumeroSecuencia});
    Desglose = r.Desglose;
    return r.Unitario;
}

QHash<std::pair<int, int>, TCosteUnitarioOperacion>
TMDProduccion::CalculaPreciosCosteUnitarioTeorico(const QList<std::pair<int, int>>& Operaciones)
{
    QHash<std::pair<int, int>, TCosteUnitarioOperacion> resultado;
    TSqlConnection& c = Conexion();
    TDatosCosteUnitario datos;
    for (const QVariantList& trozo : TrozosLista(OrdenesDe(Operaciones))) {
        LeerOperacionesCoste(c, trozo, datos);
        LeerComponentesCoste(c, trozo, datos);
    }
    const bool conDesperdicio = EsSI(TextoValor(Parametro(QStringLiteral("IncluirDesperdicioEnCoste"))));
    QHash<QString, TImporte> precios;   // average price of each material, read once
    for (const auto& clave : Operaciones) {
        TCosteUnitarioOperacion& r = resultado[clave];
        const auto [orden, secuencia] = clave;
        const TOperacionCoste* o = orden == 0 ? nullptr : BuscarOperacion(datos, orden, secuencia);
        if (!o || o->SinComponente)
            continue;
        const double q = o->Cantidad;
        // The materials of the component's operations up to it, summed per operation.
        QHash<int, TImporte> materiales;
        for (const TMaterialCoste& m : datos.Componentes.value(orden)) {
            if (m.Componente != o->Componente || m.Operacion > o->Operacion)
                continue;
            const bool desperdicio = m.Tipo == kDesperdicio;
            if (desperdicio && !conDesperdicio)
                continue;
            if (!precios.contains(m.Codigo))
                precios[m.Codigo] = AlmacenActivo()->PrecioMedio(m.Codigo);
            const TImporte valor = ImporteDe(m.Cantidad) * precios[m.Codigo];
            materiales[m.Operacion] += desperdicio ? -valor : valor;
        }
        TDesgloseCoste& d = r.Desglose;
        for (const TOperacionCoste* f : OperacionesHasta(datos, orden, *o)) {
            if (f->Tipo == QLatin1String("Externa")) {
                if (q != 0)
                    d.TrabajosExternos += Dividido(ImporteDe(f->Tarifa * q * FactorCompra(f->Factor)), q);
            } else if (const auto horas = HorasPrevistas(q, f->Preparacion, f->Ejecucion, f->Unidad); horas && q != 0) {
                d.TrabajosInternos += Dividido(ImporteDe(f->Tarifa * *horas), q);
            }
            // Component quantities are per unit already.
            const TImporte m = materiales.take(f->Operacion);
            if (!m.EsCero() && q != 0)
                d.Materiales += m;
        }
        r.Unitario = d.TrabajosInternos + d.TrabajosExternos + d.Materiales;
    }
    return resultado;
}

TImporte TMDProduccion::CalculaPrecioCosteUnitario(int NumeroOrden, int NumeroSecuencia, const QDateTime& Fecha)
{
    TDesgloseCoste d;
    return CalculaPrecioCosteUnitarioDesglosado(NumeroOrden, NumeroSecuencia, d, Fecha);
}

TImporte TMDProduccion::CalculaPrecioCosteUnitarioDesglosado(int NumeroOrden, int NumeroSecuencia,
                                                             TDesgloseCoste& Desglose, const QDateTime& Fecha)
{
    const TCosteUnitarioOperacion r =
        CalculaPreciosCosteUnitario({{NumeroOrden, NumeroSecuencia}}, Fecha).value({NumeroOrden, NumeroSecuencia});
    Desglose = r.Desglose;
    return r.Unitario;
}

TParametrosCoste TMDProduccion::ParametrosCosteDe(const QVariant& TipoCalculoCostes, const QVariant& IncluirDesperdicio,
                                                  const QVariant& CalculoGlobal)
{
    return {TextoValor(TipoCalculoCostes).trimmed() == kPrecioStandard, EsSI(TextoValor(IncluirDesperdicio)),
            EsSI(TextoValor(CalculoGlobal))};
}

TParametrosCoste TMDProduccion::ParametrosCoste()
{
    const QVariantList p = Parametros(
        {QStringLiteral("TipoCalculoCostes"), QStringLiteral("IncluirDesperdicioEnCoste"), QStringLiteral("CalculoCosteUnGlobal")});
    return ParametrosCosteDe(p.value(0), p.value(1), p.value(2));
}

QHash<std::pair<int, int>, TCosteUnitarioOperacion>
TMDProduccion::CalculaPreciosCosteUnitario(const QList<std::pair<int, int>>& Operaciones, const QDateTime& Fecha,
                                           const std::optional<TParametrosCoste>& Parametros)
{
    QHash<std::pair<int, int>, TCosteUnitarioOperacion> resultado;
    TSqlConnection& c = Conexion();
    const TParametrosCoste k = Parametros ? *Parametros : ParametrosCoste();
    const bool standard = k.Standard, conDesperdicio = k.ConDesperdicio, global = k.Global;
    TDatosCosteUnitario datos;
    for (const QVariantList& trozo : TrozosLista(OrdenesDe(Operaciones))) {
        LeerOperacionesYPartesCoste(c, trozo, Fecha, standard, datos);
    }
    for (const auto& clave : Operaciones) {
        TCosteUnitarioOperacion& r = resultado[clave];
        const auto [orden, secuencia] = clave;
        const TOperacionCoste* o = orden == 0 ? nullptr : BuscarOperacion(datos, orden, secuencia);
        if (!o || o->SinComponente)
            continue;
        // A material's kind is that of its first component row in the order (by article and sequence).
        QHash<QString, QString> tipos;
        for (const TMaterialCoste& m : datos.Componentes.value(orden))
            if (!m.SinCodigo && !tipos.contains(m.Codigo))
                tipos.insert(m.Codigo, m.Tipo);
        QHash<int, TImporte> materiales;
        for (const TMaterialCoste& m : datos.PartesMaterial.value(orden)) {
            r.ConsumeComponente = r.ConsumeComponente || (!m.SinCodigo && m.Codigo == o->Componente);
            if (m.Componente != o->Componente || m.Operacion > o->Operacion)
                continue;
            const TImporte valor = ValorParteMaterial(m.Cantidad, m.Importe, m.ImporteMovimiento, m.PrecioStandard, standard);
            if (!m.SinCodigo && tipos.value(m.Codigo) == kDesperdicio) {
                if (conDesperdicio)
                    materiales[m.Operacion] -= valor;
            } else {
                materiales[m.Operacion] += valor;
            }
        }
        const QHash<std::pair<QString, int>, TTrabajo>& trabajos = datos.Trabajos[orden];
        TDesgloseCoste& d = r.Desglose;
        TImporte ti, te, tm;
        double q = 0;
        int anterior = 0;
        bool primera = true;
        for (const TOperacionCoste* f : OperacionesHasta(datos, orden, *o)) {
            const int k = f->Operacion;
            if (!primera && k == anterior)
                continue; // an operation number counts once, whatever its sequences
            primera = false;
            anterior = k;
            const TTrabajo t = trabajos.value({o->Componente, k});
            const TImporte interno = ImporteDe(t.Interno), externo = ImporteDe(t.Externo);
            q = t.Cantidad;
            if (!interno.EsCero()) {
                d.TrabajosInternos += Dividido(interno, q);
                ti += interno;
            }
            if (!externo.EsCero()) {
                d.TrabajosExternos += Dividido(externo, q);
                te += externo;
            }
            const TImporte m = materiales.value(k);
            if (!m.EsCero()) {
                d.Materiales += Dividido(m, q);
                tm += m;
            }
        }
        if (global) {
            const TImporte total = ti + te + tm;
            r.Unitario = q == 0 ? total : Dividido(total, q);
        } else {
            r.Unitario = d.TrabajosInternos + d.TrabajosExternos + d.Materiales;
        }
    }
    return resultado;
}

TCostesOF TMDProduccion::CalculaCostesOF(int NumeroOrden, const QString& CodigoComponente, const QDateTime& Fecha)
{
    TCostesOF k;
    if (NumeroOrden == 0)
        return k;
    TSqlConnection& c = Conexion();
    const TSqlResult orden =
        ExecuteRead(c, QStringLiteral("SELECT CodigoArticulo, Fecha, CostoDirecto1, CostoDirecto2, CostoDirecto3, "
                                 "CostoDirecto4, CostoDirecto5, CostoDirecto6, CostoDirecto7 FROM ORDEN WHERE Numero = ?"),
                  {NumeroOrden});
    if (!orden.ok || orden.rows.isEmpty())
        return k;
    const QDateTime hasta = Fecha.isValid() ? Fecha : QDateTime(QDate(9940, 12, 31), QTime(0, 0));
    const bool conComponente = !CodigoComponente.isEmpty();
    const QString porComponente = conComponente ? QStringLiteral(" AND CodigoComponente = ?") : QString();
    QVariantList deOrden{NumeroOrden};
    if (conComponente)
        deOrden << CodigoComponente;
    const bool standard = TextoValor(Parametro(QStringLiteral("TipoCalculoCostes"))).trimmed() == kPrecioStandard;

    // Planned operations, each for its own planned quantity.
    const TSqlResult ops = ExecuteRead(c, QStringLiteral("SELECT TipoOperacion, Cantidad, TiempoPreparacionPrev, "
                                                    "TiempoEjecucionPrev, UnidadTiempo, Tarifa, FactorConversionCompra "
                                                    "FROM OORDEN WHERE NumeroOrden = ?") +
                                         porComponente + QStringLiteral(" ORDER BY NumeroOrden, NumeroSecuencia"),
                                     deOrden);
    for (const auto& f : ops.rows) {
        const double q = NumeroValor(f[1]), tarifa = NumeroValor(f[5]), ejecucion = NumeroValor(f[3]);
        if (TextoValor(f[0]).trimmed() == QLatin1String("Interna")) {
            k.TeoricoPreparacion += ImporteDe(NumeroValor(f[2]) * tarifa);
            if (TextoValor(f[4]).trimmed() != QLatin1String("P/Hora"))
                k.TeoricoEjecucion += ImporteDe(q * ejecucion * tarifa);
            else if (ejecucion != 0)
                k.TeoricoEjecucion += ImporteDe(tarifa * q / ejecucion);
        } else {
            k.TeoricoExterior += ImporteDe(q * tarifa * FactorCompra(NumeroValor(f[6])));
        }
    }

    // Real work, from the parts dated up to the limit.
    QVariantList partes = deOrden;
    partes << hasta;
    const TSqlResult trabajos = ExecuteRead(c,
        QStringLiteral("SELECT SUM(CASE WHEN CodigoOperario = 0 THEN COALESCE(Importe, 0) ELSE 0 END), "
                       "SUM(CASE WHEN CodigoOperario = 0 THEN 0 ELSE COALESCE(TiempoPreparacion, 0) * "
                       "COALESCE(Tarifa, 0) END), SUM(CASE WHEN CodigoOperario = 0 THEN 0 ELSE COALESCE(Importe, 0) + "
                       "(CASE WHEN COALESCE(NumeroInformeInspeccion, 0) <> 0 THEN 0 ELSE COALESCE(TiempoEjecucion, 0) "
                       "* COALESCE(Tarifa, 0) END) END), SUM(CASE WHEN CodigoOperario = 0 THEN 0 ELSE "
                       "COALESCE(TiempoOperario, 0) * COALESCE(TarifaOperario, 0) END) FROM PARTE WHERE NumeroOrden = ?") +
            porComponente + QStringLiteral(" AND Fecha <= ?"),
        partes);
    if (trabajos.ok && !trabajos.rows.isEmpty()) {
        const auto& t = trabajos.rows[0];
        k.RealExterior = ImporteDe(NumeroValor(t[0]));
        k.RealPreparacion = ImporteDe(NumeroValor(t[1]));
        k.RealEjecucion = ImporteDe(NumeroValor(t[2]));
        k.RealOperario = ImporteDe(NumeroValor(t[3]));
    }

    // Real materials: a sub-assembly's materials belong to the whole order through its own parts.
    const TSqlResult mats = ExecuteRead(c,
        QStringLiteral("SELECT P.Cantidad, P.Importe, M.Importe, A.PrecioStandard, (SELECT C.Tipo FROM CORDEN C "
                       "WHERE C.NumeroOrden = P.NumeroOrden AND C.CodigoComponente = P.CodigoMaterial ORDER BY "
                       "C.CodigoArticulo, C.NumeroSecuencia LIMIT 1) FROM PARTMAT P LEFT JOIN MOVIMTO M ON P.NumeroMovimiento "
                       "= M.Numero AND P.NumeroMovimiento <> 0 LEFT JOIN ARTICULO A ON P.CodigoMaterial = A.Codigo "
                       "WHERE P.NumeroOrden = ?") +
            (conComponente ? QStringLiteral(" AND P.CodigoComponente = ?") : QString()) +
            QStringLiteral(" AND P.Fecha <= ?"),
        partes);
    for (const auto& f : mats.rows) {
        const TImporte valor =
            ValorParteMaterial(NumeroValor(f[0]), NumeroValor(f[1]), NumeroValor(f[2]), NumeroValor(f[3]), standard);
        const QString tipo = TextoValor(f[4]).trimmed();
        if (tipo == kDesperdicio)
            k.RealDesperdicio += valor;
        else if (tipo.isEmpty() || tipo == QLatin1String("Pieza") || (tipo == QLatin1String("Conjunto") && conComponente))
            k.RealMateriales += valor;
    }

    // Defective pieces taken into stock.
    k.RealDefectuosas = ImporteDe(NumeroValor(ExecuteRead(c,
        QStringLiteral("SELECT SUM(Importe) FROM MOVIMTO WHERE NumeroDocumento = ? AND Fecha <= ? AND TipoMovimiento = "
                       "'EDF' AND LineaDocumento IN (SELECT NumeroSecuencia FROM OORDEN WHERE NumeroOrden = ?") +
            porComponente + QStringLiteral(")"),
        conComponente ? QVariantList{NumeroOrden, hasta, NumeroOrden, CodigoComponente}
                      : QVariantList{NumeroOrden, hasta, NumeroOrden}).rows.value(0).value(0)));

    // Planned materials and waste, for the quantity made of the article that consumes them.
    const TSqlResult componentes = ExecuteRead(c,
        QStringLiteral("SELECT C.CodigoArticulo, C.CodigoComponente, C.Cantidad, C.Precio, C.Tipo, A.PrecioStandard, "
                       "(SELECT MAX(O.Cantidad) FROM OORDEN O WHERE O.NumeroOrden = C.NumeroOrden AND "
                       "O.CodigoComponente = C.CodigoArticulo) FROM CORDEN C LEFT JOIN ARTICULO A ON "
                       "C.CodigoComponente = A.Codigo WHERE C.NumeroOrden = ?") +
            (conComponente ? QStringLiteral(" AND C.CodigoArticulo = ?") : QString()) +
            QStringLiteral(" ORDER BY C.NumeroOrden, C.CodigoArticulo, C.NumeroSecuencia"),
        deOrden);
    const QDate fechaOrden = SqlDateTimeArgument(orden.rows[0][1]).date();
    QHash<QString, TImporte> medios;
    for (const auto& f : componentes.rows) {
        const QString tipo = TextoValor(f[4]).trimmed();
        if (tipo != QLatin1String("Pieza") && tipo != kDesperdicio && !(tipo == QLatin1String("Conjunto") && conComponente))
            continue;
        const QString codigo = TextoValor(f[1]);
        TImporte precio;
        if (codigo.isEmpty())
            precio = ImporteDe(NumeroValor(f[3]));
        else if (standard)
            precio = ImporteDe(NumeroValor(f[5]));
        else {
            if (!medios.contains(codigo))
                medios[codigo] = AlmacenActivo()->PrecioMedioFecha(codigo, fechaOrden);
            precio = medios[codigo];
        }
        const TImporte valor = ImporteDe(NumeroValor(f[2]) * NumeroValor(f[6])) * precio;
        (tipo == kDesperdicio ? k.TeoricoDesperdicio : k.TeoricoMateriales) += valor;
    }

    // Direct costs belong to the order's own article.
    if (!conComponente || CodigoComponente == TextoValor(orden.rows[0][0]))
        for (int i = 2; i <= 8; ++i)
            k.RealDirecto += ImporteDe(NumeroValor(orden.rows[0][i]));
    return k;
}

namespace
{
// The order's entries of a component with their article's standard price and behaviour (null
// when the article is gone), in eleven columns and a twelfth, 0.
const QString kEntradasComponente = QStringLiteral(
    "SELECT M.Numero, M.Fecha, M.Hora, M.CodigoAlmacen, M.NumeroLote, M.Version, M.Ubicacion, M.Cantidad, "
    "M.LineaDocumento, A.PrecioStandard, A.Comportamiento, 0 AS Parte FROM MOVIMTO M LEFT JOIN ARTICULO A ON "
    "A.Codigo = M.CodigoArticulo WHERE M.TipoMovimiento IN ('EOF', 'EDF') AND M.NumeroDocumento = ? AND "
    "M.CodigoArticulo = ?");
const QString kOrdenEntradas = QStringLiteral(" ORDER BY M.Fecha, M.Hora, M.Numero");
// The parts of an order with entries posted at or after a moment.
const QString kPartesConEntradasDesde = QStringLiteral(
    " FROM PARTE WHERE NumeroOrden = ? AND (COALESCE(NumeroMovimientoEntrada, 0) <> 0 OR "
    "COALESCE(NumeroMovimientoDefect, 0) <> 0) AND (Fecha > ? OR (Fecha = ? AND Hora >= ?))");
} // namespace

bool TMDProduccion::RecalculaEntradas(int NumeroOrden, const QString& CodigoComponente,
                                      const QHash<int, TImporte>& Sabidos,
                                      const std::optional<TParametrosCoste>& Parametros)
{
    if (NumeroOrden == 0)
        return true;
    const TSqlResult entradas =
        ExecuteRead(Conexion(), kEntradasComponente + kOrdenEntradas, {NumeroOrden, CodigoComponente});
    return entradas.ok && RecalculaEntradasLeidas(NumeroOrden, CodigoComponente, Sabidos, Parametros, entradas.rows);
}

std::optional<QStringList> TMDProduccion::RecalculaEntradasConPosteriores(
    int NumeroOrden, const QString& CodigoComponente, const QHash<int, TImporte>& Sabidos,
    const std::optional<TParametrosCoste>& Parametros, const QDateTime& Fecha, const QDateTime& Hora)
{
    if (NumeroOrden == 0)
        return QStringList();
    // The other components after the entries, in the column of the warehouse (a code, compared as
    // codes are): the entries in their order, the components in theirs.
    const TSqlResult r = ExecuteRead(Conexion(),
        kEntradasComponente +
            QStringLiteral(" UNION ALL SELECT NULL, NULL, NULL, C.CodigoComponente, NULL, NULL, NULL, NULL, NULL, NULL, "
                           "NULL, 1 FROM (SELECT DISTINCT CodigoComponente") +
            kPartesConEntradasDesde + QStringLiteral(") C ORDER BY 12, 2, 3, 1, 4"),
        {NumeroOrden, CodigoComponente, NumeroOrden, Fecha, Fecha, Hora});
    if (!r.ok)
        return std::nullopt;
    QList<QVector<QVariant>> entradas;
    QStringList componentes;
    for (const auto& f : r.rows)
        if (int(NumeroValor(f[11])) == 0)
            entradas << f;
        else
            componentes << TextoValor(f[3]);
    if (!RecalculaEntradasLeidas(NumeroOrden, CodigoComponente, Sabidos, Parametros, entradas))
        return std::nullopt;
    return componentes;
}

bool TMDProduccion::RecalculaEntradasLeidas(int NumeroOrden, const QString& CodigoComponente,
                                            const QHash<int, TImporte>& Sabidos,
                                            const std::optional<TParametrosCoste>& Parametros,
                                            const QList<QVector<QVariant>>& Entradas)
{
    if (Entradas.isEmpty())
        return true;
    TSqlConnection& c = Conexion();
    // The switches read once for the unit costs too.
    const TParametrosCoste parametros = Parametros ? *Parametros : ParametrosCoste();
    const bool standard = parametros.Standard;
    const QVector<QVariant> fila = {Entradas[0][9], Entradas[0][10]};
    // One unit cost per sequence, all of them worked out from one read of the order's parts and
    // components (nothing is written before the update), then one update for all the entries.
    QList<std::pair<int, int>> lineas;
    for (const auto& e : Entradas) {
        const std::pair<int, int> clave{NumeroOrden, int(NumeroValor(e[8]))};
        if (!lineas.contains(clave) && !Sabidos.contains(clave.second))
            lineas << clave;
    }
    const QHash<std::pair<int, int>, TCosteUnitarioOperacion> costes =
        standard || lineas.isEmpty() ? QHash<std::pair<int, int>, TCosteUnitarioOperacion>()
                                     : CalculaPreciosCosteUnitario(lineas, {}, parametros);
    const TImporte precioStandard = ImporteDe(NumeroValor(fila.value(0)));
    const auto unitario = [&](int Secuencia) {
        const auto sabido = Sabidos.constFind(Secuencia);
        return sabido != Sabidos.constEnd() ? *sabido : costes.value({NumeroOrden, Secuencia}).Unitario;
    };
    TFilasLista filas;
    for (const auto& e : Entradas) {
        const TImporte precio = standard ? precioStandard : unitario(int(NumeroValor(e[8])));
        filas << QVariantList{e[0], precio.ADouble(), RedondearLibro(precio.ADouble() * NumeroValor(e[7]))};
    }
    if (!ActualizarDesdeLista(c, QStringLiteral("MOVIMTO"), {{QStringLiteral("Numero"), QStringLiteral("integer")}},
                              {{QStringLiteral("Precio"), QStringLiteral("float8")},
                               {QStringLiteral("Importe"), QStringLiteral("float8")}},
                              filas))
        return false;
    const QString comportamiento = TextoValor(fila.value(1)).trimmed();
    if (comportamiento == QLatin1String("Sin Movimientos") || comportamiento == QLatin1String("Sin Stock"))
        return true;
    // A price moves the article's value and average price, never a warehouse's, lot's, version's
    // or location's quantity: one regeneration of the article's own balances from the earliest
    // entry leaves what one after each entry would. From its moment, not from the entry itself:
    // a regeneration from a defective-pieces entry ends at it.
    const auto& primera = Entradas[0];
    return AlmacenActivo()->RegeneraMovimientos(CodigoComponente, {}, {}, {}, {}, SqlDateTimeArgument(primera[1]),
                                                SqlDateTimeArgument(primera[2]), 0);
}

bool TMDProduccion::RecalculaEntradasPosteriores(int NumeroOrden, const QDateTime& Fecha, const QDateTime& Hora)
{
    return RecalculaEntradasSalvo(NumeroOrden, Fecha, Hora, {});
}

// The component just re-priced by the posting is not re-priced a second time.
bool TMDProduccion::RecalculaEntradasSalvo(int NumeroOrden, const QDateTime& Fecha, const QDateTime& Hora,
                                           const QString& YaRecalculado,
                                           const std::optional<TParametrosCoste>& Parametros)
{
    const TSqlResult r =
        ExecuteRead(Conexion(),
                    QStringLiteral("SELECT DISTINCT CodigoComponente") + kPartesConEntradasDesde +
                        QStringLiteral(" ORDER BY CodigoComponente"),
                    {NumeroOrden, Fecha, Fecha, Hora});
    if (!r.ok)
        return false;
    QStringList componentes;
    for (const auto& f : r.rows)
        componentes << TextoValor(f[0]);
    return RecalculaComponentes(NumeroOrden, componentes, YaRecalculado, Parametros);
}

bool TMDProduccion::RecalculaComponentes(int NumeroOrden, const QStringList& Componentes, const QString& YaRecalculado,
                                         const std::optional<TParametrosCoste>& Parametros)
{
    for (const QString& componente : Componentes) {
        if (!YaRecalculado.isNull() && componente == YaRecalculado)
            continue;
        if (!RecalculaEntradas(NumeroOrden, componente, {}, Parametros))
            return false;
    }
    return true;
}
