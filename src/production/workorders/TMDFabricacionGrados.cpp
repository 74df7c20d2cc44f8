// Progress grades, control units and real dates of the units of a work order.
#include "production/workorders/TMDFabricacion.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlListas.h"
#include "production/workorders/FabricacionComun.h"
#include "production/workorders/TMDFabricacionExt.h"

#include <QHash>

using namespace fabricacion;

namespace
{

// Unit codes compare as the database orders them: by the bytes of the case-folded text.
QByteArray ClaveUnidad(const QString& Unidad)
{
    return Unidad.toCaseFolded().toUtf8();
}

// The one rule of a bought unit's grade: P a pending purchase line, N a line in another state,
// Plan the quantity needed and Q what was consumed (or received).
QString GradoCompras(bool Existe, double Plan, bool P, bool N, double Q)
{
    if (!Existe)
        return QStringLiteral("0");
    if (P)
        return N || Q != 0 ? QStringLiteral("2") : QStringLiteral("1");
    if (!N && Q == 0)
        return QStringLiteral("0");
    return Plan <= Q ? QStringLiteral("3") : QStringLiteral("2");
}

// What the statement of a window of bought units gives of each unit.
struct TCifrasCompra
{
    bool Existe = false;
    double Plan = 0, Q = 0;
    bool P = false, N = false;
};

// An internal unit of an order in the units' order, and the highest grade of its parts.
struct TUnidadInt
{
    QString Unidad;
    QByteArray Clave;
    bool Control = false, Dependiente = false;
    QString Grado; // empty: no part
};

// The internal units of an order with their parts' highest grades, in one statement.
QList<TUnidadInt> LeerUnidadesInt(TSqlConnection& c, int NumeroOrden)
{
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT 0, Unidad, TipoOperacion FROM UDADINT WHERE NumeroOrden = ? "
                       "UNION ALL SELECT 1, Unidad, MAX(GradoAvance) FROM PARTEF WHERE NumeroOrden = ? "
                       "GROUP BY Unidad ORDER BY 1, 2"),
        {NumeroOrden, NumeroOrden});
    QList<TUnidadInt> unidades;
    if (!r.ok)
        return unidades;
    QHash<QByteArray, QString> grados;
    for (const auto& f : r.rows) {
        if (f[0].toInt() == 1) {
            grados.insert(ClaveUnidad(TextoValor(f[1])), TextoValorRecortado(f[2]));
            continue;
        }
        const bool control = TextoValorRecortado(f[2]).compare(QLatin1String("Control"), Qt::CaseInsensitive) == 0;
        // A unit without a type is neither a control unit nor one a control unit covers.
        const QString unidad = TextoValor(f[1]);
        unidades << TUnidadInt{unidad, ClaveUnidad(unidad), control, !f[2].isNull() && !control, {}};
    }
    for (TUnidadInt& u : unidades)
        u.Grado = grados.value(u.Clave);
    return unidades;
}

// The units a control unit covers: the units after it (from position Desde on, the first unit
// whose code sorts after the control unit's) up to the next control unit.
QList<const TUnidadInt*> DependientesDesde(const QList<TUnidadInt>& Unidades, qsizetype Desde)
{
    QList<const TUnidadInt*> d;
    for (qsizetype i = Desde; i < Unidades.size() && !Unidades[i].Control; ++i)
        if (Unidades[i].Dependiente)
            d << &Unidades[i];
    return d;
}

QList<const TUnidadInt*> Dependientes(const QList<TUnidadInt>& Unidades, const QString& UnidadControl)
{
    const QByteArray desde = ClaveUnidad(UnidadControl);
    qsizetype i = 0;
    while (i < Unidades.size() && Unidades[i].Clave <= desde)
        ++i;
    return DependientesDesde(Unidades, i);
}

// A unit's grade: the highest of its parts; a control unit's the lowest of the highest grades
// of the units it covers, a unit without parts counting "0".
QString GradoUnidadInt(const QList<TUnidadInt>& Unidades, qsizetype Posicion)
{
    const TUnidadInt& u = Unidades[Posicion];
    if (!u.Control)
        return u.Grado.isEmpty() ? QStringLiteral("0") : u.Grado;
    QString menor;
    for (const TUnidadInt* d : DependientesDesde(Unidades, Posicion + 1)) {
        const QString g = d->Grado.isEmpty() ? QStringLiteral("0") : d->Grado;
        if (menor.isEmpty() || g < menor)
            menor = g;
    }
    return menor.isEmpty() ? QStringLiteral("0") : menor;
}

} // namespace

QHash<QString, QString> TMDFabricacion::GradosAvanceUnidades(int NumeroOrden, TTipoUnidad Tipo,
                                                           const QStringList& Unidades)
{
    QHash<QString, QString> grados;
    for (const QString& u : Unidades)
        grados.insert(u, QStringLiteral("0"));
    if (NumeroOrden == 0 || Unidades.isEmpty())
        return grados;
    TSqlConnection& c = Conexion();
    if (Tipo == TTipoUnidad::INT) {
        const QList<TUnidadInt> unidades = LeerUnidadesInt(c, NumeroOrden);
        QHash<QByteArray, qsizetype> posiciones;
        for (qsizetype i = 0; i < unidades.size(); ++i)
            posiciones.insert(unidades[i].Clave, i);
        for (const QString& u : Unidades) {
            const qsizetype i = posiciones.value(ClaveUnidad(u), -1);
            if (i >= 0)
                grados[u] = GradoUnidadInt(unidades, i);
        }
        return grados;
    }
    const bool com = Tipo == TTipoUnidad::COM;
    const char* prefijo = com ? "UC:" : "UE:";
    QStringList pedidas;
    for (const QString& u : Unidades)
        if (!u.isEmpty())
            pedidas << u;
    for (const QVariantList& trozo : TrozosLista(pedidas)) {
        QVariantList destinos;
        QHash<QByteArray, QString> unidadDeDestino;
        for (const QVariant& u : trozo) {
            destinos << DestinoUnidad(prefijo, NumeroOrden, u.toString());
            unidadDeDestino.insert(ClaveUnidad(destinos.last().toString()), u.toString());
        }
        // The lists as semi-joins: once PostgreSQL keeps the statement's generic plan, a bound
        // array compared row by row costs every row the whole list (x12 on 500 units).
        const TListaLigada lu = ListaLigadaPorClave(c, trozo, QStringLiteral("citext"));
        const TListaLigada ld = ListaLigadaPorClave(c, destinos, QStringLiteral("citext"));
        const QString unidades =
            com ? QStringLiteral("SELECT 0, UC.Unidad, UC.Cantidad * (CASE WHEN A.FactorConversionCompra IS NULL OR "
                                 "A.FactorConversionCompra = 0 THEN 1 ELSE A.FactorConversionCompra END) FROM UDADCOM UC "
                                 "LEFT OUTER JOIN ARTICULO A ON A.Codigo = UC.CodigoArticulo WHERE UC.NumeroOrden = ? "
                                 "AND UC.Unidad")
                : QStringLiteral("SELECT 0, Unidad, Cantidad FROM UDADEXT WHERE NumeroOrden = ? AND Unidad");
        // What was consumed (material parts of the unit) or received (receipt lines to it).
        const QString hecho = com ? QStringLiteral(" UNION ALL SELECT 3, Unidad, SUM(Cantidad) FROM PARTMATF WHERE "
                                                   "NumeroOrden = ? AND Unidad") +
                                        lu.Condicion + QStringLiteral(" GROUP BY Unidad")
                                  : QStringLiteral(" UNION ALL SELECT 3, Destino, SUM(Cantidad) FROM LENTRADA WHERE Destino") +
                                        ld.Condicion + QStringLiteral(" GROUP BY Destino");
        QVariantList valores{NumeroOrden};
        valores << lu.Valores << ld.Valores << ld.Valores;
        if (com)
            valores << NumeroOrden << lu.Valores;
        else
            valores << ld.Valores;
        const TSqlResult r = c.Execute(
            unidades + lu.Condicion +
                QStringLiteral(" UNION ALL SELECT 1, Destino, MAX(NumeroPedido) FROM LPEDIDOC WHERE Destino") +
                ld.Condicion +
                QStringLiteral(" AND Estado = 'Pendiente' GROUP BY Destino"
                               " UNION ALL SELECT 2, Destino, MAX(NumeroPedido) FROM LPEDIDOC WHERE Destino") +
                ld.Condicion + QStringLiteral(" AND Estado <> 'Pendiente' GROUP BY Destino") + hecho,
            valores);
        if (!r.ok)
            continue; // a unit whose figures cannot be read has grade "0"
        QHash<QByteArray, TCifrasCompra> cifras;
        for (const auto& f : r.rows) {
            const int tipo = f[0].toInt();
            QString unidad = TextoValor(f[1]);
            if (tipo == 1 || tipo == 2 || (tipo == 3 && !com))
                unidad = unidadDeDestino.value(ClaveUnidad(unidad));
            TCifrasCompra& k = cifras[ClaveUnidad(unidad)];
            const double v = NumeroValor(f[2]);
            switch (tipo) {
            case 0: k.Existe = true; k.Plan = v; break;
            case 1: k.P = v != 0; break;
            case 2: k.N = v != 0; break;
            default: k.Q = v; break;
            }
        }
        for (const QVariant& u : trozo) {
            const TCifrasCompra k = cifras.value(ClaveUnidad(u.toString()));
            grados[u.toString()] = GradoCompras(k.Existe, k.Plan, k.P, k.N, k.Q);
        }
    }
    return grados;
}

QString TMDFabricacion::GradoAvanceUnidadCOM(int NumeroOrden, const QString& Unidad)
{
    if (NumeroOrden == 0 || Unidad.isEmpty())
        return QStringLiteral("0");
    if (MetodoExtImplementado(QStringLiteral("GradoAvanceUnidadCOM")) && MDFabricacionExt())
        return MDFabricacionExt()->GradoAvanceUnidadCOM(NumeroOrden, Unidad);
    return GradosAvanceUnidades(NumeroOrden, TTipoUnidad::COM, {Unidad}).value(Unidad, QStringLiteral("0"));
}

QString TMDFabricacion::GradoAvanceUnidadEXT(int NumeroOrden, const QString& Unidad)
{
    if (NumeroOrden == 0 || Unidad.isEmpty())
        return QStringLiteral("0");
    return GradosAvanceUnidades(NumeroOrden, TTipoUnidad::EXT, {Unidad}).value(Unidad, QStringLiteral("0"));
}

QString TMDFabricacion::GradoAvanceUnidadINT(int NumeroOrden, const QString& Unidad)
{
    return GradosAvanceUnidades(NumeroOrden, TTipoUnidad::INT, {Unidad}).value(Unidad, QStringLiteral("0"));
}

QStringList TMDFabricacion::GetUnidadesDependientes(int NumeroOrden, const QString& UnidadControl)
{
    QStringList d;
    for (const TUnidadInt* u : Dependientes(LeerUnidadesInt(Conexion(), NumeroOrden), UnidadControl))
        d << u->Unidad;
    return d;
}

QHash<QString, QStringList> TMDFabricacion::DependientesUnidadesControl(int NumeroOrden)
{
    QHash<QString, QStringList> d;
    const QList<TUnidadInt> unidades = LeerUnidadesInt(Conexion(), NumeroOrden);
    for (qsizetype i = 0; i < unidades.size(); ++i) {
        if (!unidades[i].Control)
            continue;
        QStringList& lista = d[unidades[i].Unidad];
        for (const TUnidadInt* u : DependientesDesde(unidades, i + 1))
            lista << u->Unidad;
    }
    return d;
}

bool TMDFabricacion::EsPrimeraUnidadINT(int NumeroOrden, const QString& Unidad)
{
    if (NumeroOrden == 0)
        return false;
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM UDADINT WHERE NumeroOrden = ? AND "
                                                           "Unidad < ? AND TipoOperacion <> 'Control'"),
                                            {NumeroOrden, Unidad});
    return r.ok && NumeroValor(Primero(r)) == 0;
}

// ---- Real dates ----

namespace
{

QDate Anterior(const QDate& a, const QDate& b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return qMin(a, b);
}

QDate Posterior(const QDate& a, const QDate& b)
{
    return !a.isValid() ? b : !b.isValid() ? a : qMax(a, b);
}

// The latest receipt of the purchase lines to a destination.
const char* const kUltimaRecepcion =
    "(SELECT MAX(E.Fecha) FROM LPEDIDOC LP JOIN LENTRADA LE ON LP.NumeroPedido = LE.NumeroPedido AND LP.Linea = "
    "LE.LineaPedido JOIN ENTRADA E ON LE.NumeroRegistro = E.NumeroRegistro WHERE LP.Destino = ?)";

} // namespace

QDate TMDFabricacion::FechaInicioRealUnidadCOM(int NumeroOrden, const QString& Unidad)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT (SELECT MIN(Fecha) FROM LPEDIDOC WHERE Destino = ?), (SELECT MIN(Fecha) FROM PARTMATF "
                       "WHERE NumeroOrden = ? AND Unidad = ?)"),
        {DestinoUnidad("UC:", NumeroOrden, Unidad), NumeroOrden, Unidad});
    // The earlier of the first purchase line and the first material part, either alone.
    return Anterior(FechaDeValor(Primero(r, 0)), FechaDeValor(Primero(r, 1)));
}

QDate TMDFabricacion::FechaInicioRealUnidadEXT(int NumeroOrden, const QString& Unidad)
{
    return FechaDeValor(Primero(Conexion().Execute(QStringLiteral("SELECT MIN(Fecha) FROM LPEDIDOC WHERE Destino = ?"),
                                                   {DestinoUnidad("UE:", NumeroOrden, Unidad)})));
}

QDate TMDFabricacion::FechaInicioRealUnidadINT(int NumeroOrden, const QString& Unidad)
{
    return FechaDeValor(Primero(Conexion().Execute(
        QStringLiteral("SELECT MIN(Fecha) FROM PARTEF WHERE NumeroOrden = ? AND Unidad = ?"), {NumeroOrden, Unidad})));
}

QDate TMDFabricacion::FechaFinalRealUnidadCOM(int NumeroOrden, const QString& Unidad)
{
    const QString destino = DestinoUnidad("UC:", NumeroOrden, Unidad);
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT ") + QLatin1String(kUltimaRecepcion) +
            QStringLiteral(", (SELECT MAX(Fecha) FROM PARTMATF WHERE NumeroOrden = ? AND Unidad = ?), "
                           "(SELECT MAX(FechaEntrega) FROM LPEDIDOC WHERE Destino = ?)"),
        {destino, NumeroOrden, Unidad, destino});
    const QDate hecha = Posterior(FechaDeValor(Primero(r, 0)), FechaDeValor(Primero(r, 1)));
    return hecha.isValid() ? hecha : FechaDeValor(Primero(r, 2));
}

QDate TMDFabricacion::FechaFinalRealUnidadEXT(int NumeroOrden, const QString& Unidad)
{
    const QString destino = DestinoUnidad("UE:", NumeroOrden, Unidad);
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT ") + QLatin1String(kUltimaRecepcion) +
                                                QStringLiteral(", (SELECT MAX(FechaEntrega) FROM LPEDIDOC WHERE "
                                                               "Destino = ?)"),
                                            {destino, destino});
    const QDate recibida = FechaDeValor(Primero(r, 0));
    return recibida.isValid() ? recibida : FechaDeValor(Primero(r, 1));
}

QDate TMDFabricacion::FechaFinalRealUnidadINT(int NumeroOrden, const QString& Unidad)
{
    return FechaDeValor(Primero(Conexion().Execute(
        QStringLiteral("SELECT MAX(Fecha) FROM PARTEF WHERE NumeroOrden = ? AND Unidad = ?"), {NumeroOrden, Unidad})));
}
