// Work in progress of an article (pieces an operation finished that the next one has not taken)
// and the cover of new orders' sub-assemblies with the stock available of them.
#include "production/core/TMDProduccion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "stock/ArbolEstructura.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{

// The options of a work-in-progress valuation.
struct TOpcionesInventario
{
    QStringList Situaciones;              // empty: any
    std::optional<QSet<int>> Ordenes;     // none: any
    bool IncluirDefectuosas = false;
    bool CosteReal = false;
};

// The whole number an element of a list begins with; none when it begins with no digit.
std::optional<int> EnteroInicial(const QString& Elemento)
{
    const QString t = Elemento.trimmed();
    int fin = 0;
    while (fin < t.size() && t[fin].isDigit())
        ++fin;
    bool ok = false;
    const int n = t.left(fin).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

TOpcionesInventario LeerOpcionesInventario(const QString& Opciones)
{
    TOpcionesInventario o;
    for (QString linea : Opciones.split(QLatin1Char('\n'))) {
        linea = linea.trimmed();
        const QString nombre = linea.section(QLatin1Char('='), 0, 0).trimmed();
        const QString valor = linea.section(QLatin1Char('='), 1).trimmed();
        if (nombre == QLatin1String("Situacion")) {
            for (const char* s : {"Abierta", "Cerrada"})
                if (valor.contains(QLatin1String(s)))
                    o.Situaciones << QString::fromLatin1(s);
        } else if (nombre == QLatin1String("NumerosOF") && !valor.isEmpty()) {
            o.Ordenes = QSet<int>();
            for (const QString& e : valor.split(QLatin1Char(',')))
                if (const auto n = EnteroInicial(e))
                    o.Ordenes->insert(*n);
        } else if (nombre == QLatin1String("IncluirDefectuosas")) {
            o.IncluirDefectuosas = EsSI(valor);
        } else if (nombre == QLatin1String("TipoValoracion")) {
            o.CosteReal = valor == QLatin1String("CosteReal");
        }
    }
    return o;
}

// What the parts of one operation add up to at the date.
struct TSumasOperacion
{
    double Terminada = 0, Defectuosas = 0;   // counted pieces (the status figures)
    double Avance = 0;                       // the progress quantity of the article's parts
    bool EnAvance = false;                   // a part of the article past grade "0" that counts
};

} // namespace

double TMDProduccion::GetInventarioPCArticulo(const QString& CodigoArticulo, const QDateTime& FechaInventario,
                                              const QString& Opciones)
{
    const TOpcionesInventario opciones = LeerOpcionesInventario(Opciones);
    TSqlConnection& c = Conexion();
    const bool conFecha = FechaInventario.isValid() && !EsFechaVacia(FechaInventario);
    // The operations making the article, with their order's article.
    const TSqlResult ops = c.Execute(
        QStringLiteral("SELECT T1.NumeroOrden, T1.NumeroSecuencia, T1.SituacionOrden, T2.CodigoArticulo FROM OORDEN T1 "
                       "JOIN ORDEN T2 ON T1.NumeroOrden = T2.Numero WHERE T1.CodigoComponente = ?"),
        {CodigoArticulo});
    if (!ops.ok || ops.rows.isEmpty())
        return 0;
    const QString fecha = conFecha ? QStringLiteral(" AND P.Fecha <= ?") : QString();
    const QVariantList valorFecha = conFecha ? QVariantList{FechaInventario} : QVariantList();
    // The parts of those orders summed per operation in one statement: the counted pieces, and
    // the progress of the article's own parts.
    const QString avance = opciones.IncluirDefectuosas ? QStringLiteral("P.CantidadTerminada + P.CantidadDefectuosas")
                                                       : QStringLiteral("P.CantidadTerminada");
    const TSqlResult partes = c.Execute(
        QStringLiteral("SELECT P.NumeroOrden, P.NumeroSecuencia, SUM(CASE WHEN P.PiezasContables = 'SI' THEN "
                       "P.CantidadTerminada ELSE 0 END), SUM(CASE WHEN P.PiezasContables = 'SI' THEN "
                       "P.CantidadDefectuosas ELSE 0 END), SUM(CASE WHEN P.CodigoComponente = ? AND P.GradoAvance <> '0' "
                       "AND P.PiezasContables <> 'NO' THEN COALESCE(%1, 0) END) FROM PARTE P WHERE "
                       "P.NumeroOrden IN (SELECT O.NumeroOrden FROM OORDEN O WHERE O.CodigoComponente = ?)%2 GROUP BY "
                       "P.NumeroOrden, P.NumeroSecuencia")
            .arg(avance, fecha),
        QVariantList{CodigoArticulo, CodigoArticulo} + valorFecha);
    if (!partes.ok)
        return 0;
    QHash<std::pair<int, int>, TSumasOperacion> sumas;
    // Each order's operations of the article that have progressed, most produced first.
    QHash<int, QList<std::pair<double, int>>> avances;
    for (const auto& f : partes.rows) {
        const std::pair<int, int> clave{int(NumeroValor(f[0])), int(NumeroValor(f[1]))};
        TSumasOperacion& s = sumas[clave];
        s.Terminada = NumeroValor(f[2]);
        s.Defectuosas = NumeroValor(f[3]);
        // The progress is null where no part of the article counts: one conditional sum serves both.
        s.Avance = NumeroValor(f[4]);
        s.EnAvance = !f[4].isNull();
    }
    for (auto it = sumas.cbegin(); it != sumas.cend(); ++it)
        if (it->EnAvance)
            avances[it.key().first].append({it->Avance, it.key().second});
    for (auto& lista : avances)
        std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
    // The last sequence of the article in each order, whatever its state: the order's final
    // operation too where the order makes the article.
    QHash<int, int> ultima, final;
    bool subconjunto = false;
    for (const auto& f : ops.rows) {
        const int o = int(NumeroValor(f[0])), s = int(NumeroValor(f[1]));
        ultima[o] = std::max(ultima.value(o), s);
        if (TextoValor(f[3]).compare(CodigoArticulo, Qt::CaseInsensitive) == 0)
            final[o] = 0;
        else
            subconjunto = true;
    }
    for (auto it = final.begin(); it != final.end(); ++it)
        it.value() = ultima.value(it.key());
    if (subconjunto) {
        // Where the article is a sub-assembly, the final operation of the order's own article
        // with its counted pieces, for all those orders in one statement.
        const TSqlResult f = c.Execute(
            QStringLiteral("SELECT F.NumeroOrden, F.Final, SUM(CASE WHEN P.PiezasContables = 'SI' THEN "
                           "P.CantidadTerminada ELSE 0 END), SUM(CASE WHEN P.PiezasContables = 'SI' THEN "
                           "P.CantidadDefectuosas ELSE 0 END) FROM (SELECT O.NumeroOrden, MAX(O.NumeroSecuencia) AS "
                           "Final FROM OORDEN O JOIN ORDEN R ON R.Numero = O.NumeroOrden AND O.CodigoComponente = "
                           "R.CodigoArticulo WHERE O.NumeroOrden IN (SELECT A.NumeroOrden FROM OORDEN A WHERE "
                           "A.CodigoComponente = ?) GROUP BY O.NumeroOrden) F LEFT JOIN PARTE P ON P.NumeroOrden = "
                           "F.NumeroOrden AND P.NumeroSecuencia = F.Final%1 GROUP BY F.NumeroOrden, F.Final")
                .arg(fecha),
            QVariantList{CodigoArticulo} + valorFecha);
        for (const auto& r : f.rows) {
            const int o = int(NumeroValor(r[0])), s = int(NumeroValor(r[1]));
            if (final.contains(o))
                continue;
            final[o] = s;
            TSumasOperacion& suma = sumas[{o, s}];
            suma.Terminada = NumeroValor(r[2]);
            suma.Defectuosas = NumeroValor(r[3]);
        }
    }

    // The pieces each qualifying operation holds; their unit costs are then read for all of
    // them at once.
    QList<std::pair<int, int>> enCurso;
    QList<double> piezas;
    for (const auto& f : ops.rows) {
        const int o = int(NumeroValor(f[0])), s = int(NumeroValor(f[1]));
        if (!opciones.Situaciones.isEmpty() && !opciones.Situaciones.contains(TextoValorRecortado(f[2])))
            continue;
        if (opciones.Ordenes && !opciones.Ordenes->contains(o))
            continue;
        if (s >= ultima.value(o))
            continue; // the last operation hands its pieces to stock, not to a next one
        const QList<std::pair<double, int>>& lista = avances.value(o);
        int siguiente = final.value(o); // the order's final operation when s has no next
        for (int i = 0; i + 1 < lista.size(); ++i)
            if (lista[i].second == s) {
                siguiente = lista[i + 1].second;
                break;
            }
        const double hecho = sumas.value({o, s}).Terminada;
        const TSumasOperacion tomado = sumas.value({o, siguiente});
        const double tomadas = tomado.Terminada + (opciones.IncluirDefectuosas ? tomado.Defectuosas : 0);
        if (hecho <= tomadas)
            continue;
        enCurso.append({o, s});
        piezas.append(hecho - tomadas);
    }
    if (enCurso.isEmpty())
        return 0;
    const QHash<std::pair<int, int>, TCosteUnitarioOperacion> unitarios =
        opciones.CosteReal ? CalculaPreciosCosteUnitario(enCurso, conFecha ? FechaInventario : QDateTime())
                           : CalculaPreciosCosteUnitarioTeorico(enCurso);
    TImporte valor;
    for (qsizetype i = 0; i < enCurso.size(); ++i)
        valor += TImporte::DeDouble(piezas[i]) * unitarios.value(enCurso[i]).Unitario;
    return valor.ADouble();
}

namespace
{

// The order list up to its first element that is not a non-zero number.
QList<int> OrdenesDeLista(const QString& Lista)
{
    QList<int> ordenes;
    for (const QString& e : Lista.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = e.trimmed().toInt(&ok);
        if (!ok || n == 0)
            break;
        ordenes << n;
    }
    return ordenes;
}

double Finito(double x)
{
    return std::isfinite(x) ? x : 0;
}

} // namespace

void TMDProduccion::OptimizarComponentesOF(const QString& ListaOrdenes, const QString& ComposicionDisponible,
                                           bool MostrarMensajeProgreso, bool* Fallido)
{
    if (Fallido)
        *Fallido = false;
    const QList<int> ordenes = OrdenesDeLista(ListaOrdenes);
    if (ordenes.isEmpty())
        return;
    TSqlConnection& c = Conexion();
    TMDAlmacen* almacen = AlmacenActivo();
    auto progreso = [&](const QString& Texto) {
        if (MostrarMensajeProgreso && InteraccionDatos().MensajeProgreso)
            InteraccionDatos().MensajeProgreso(QString(), QString(), Texto);
    };
    // Every component of the listed orders with its availability, read once for all of them.
    QMap<QString, double> disponible;
    QVariantList valores;
    for (int o : ordenes)
        valores << o;
    for (qsizetype i = 0; i < valores.size(); i += kValoresPorLista) {
        const QVariantList trozo = valores.mid(i, kValoresPorLista);
        const TSqlResult r = c.Execute(QStringLiteral("SELECT DISTINCT CodigoComponente FROM CORDEN WHERE NumeroOrden IN (") +
                                           MarcadoresLista(int(trozo.size())) + QLatin1Char(')'),
                                       trozo);
        for (const auto& f : r.rows)
            disponible.insert(TextoValor(f[0]), 0);
    }
    for (auto it = disponible.begin(); it != disponible.end(); ++it) {
        progreso(QStringLiteral("Calculando Disponible...") + it.key());
        it.value() = almacen->Disponible(it.key(), ComposicionDisponible);
    }

    TTransaccion t(m_db);
    for (int orden : ordenes) {
        progreso(QStringLiteral("Optimizando Componentes de la OF: ") + QString::number(orden));
        TArbolEstructura arbol;
        almacen->CreaOutlineArticuloOF(orden, arbol);
        if (arbol.Count() == 0)
            continue;
        // The order's launched quantity and the quantity of each component per unit of the
        // article it goes into, read once.
        const double cantidad = NumeroValor(
            c.Execute(QStringLiteral("SELECT Cantidad FROM ORDEN WHERE Numero = ?"), {orden}).rows.value(0).value(0));
        QHash<std::pair<QString, QString>, double> porUnidad;
        const TSqlResult comp = c.Execute(
            QStringLiteral("SELECT CodigoArticulo, CodigoComponente, Cantidad FROM CORDEN WHERE NumeroOrden = ?"), {orden});
        for (const auto& f : comp.rows) {
            const std::pair<QString, QString> clave{TextoValor(f[0]), TextoValor(f[1])};
            if (!porUnidad.contains(clave))
                porUnidad.insert(clave, NumeroValor(f[2]));
        }
        QVector<double> requerido(arbol.Count() + 1, 0), cubierto(arbol.Count() + 1, 0);
        requerido[1] = cantidad;
        for (int i = 2; i <= arbol.Count(); ++i) {
            const int padre = arbol.Padre(i);
            requerido[i] = requerido[padre] * porUnidad.value({arbol.Texto(padre), arbol.Texto(i)});
        }
        for (int nivel = 2;; ++nivel) {
            bool hay = false;
            for (int p = 1; p <= arbol.Count(); ++p) {
                if (arbol.Nivel(p) != nivel || !arbol.TieneHijos(p))
                    continue;
                hay = true;
                const QString codigo = arbol.Texto(p);
                const double pendiente = requerido[p] - cubierto[p];
                const double libre = std::max(0.0, disponible.value(codigo, 0));
                const double usado = std::min(pendiente, libre);
                cubierto[p] += usado;
                for (int h : arbol.Hijos(p))
                    cubierto[h] += cubierto[p] * Finito(requerido[h] / requerido[p]);
                if (!CubrirOperacionesComponente(orden, codigo, cubierto[p], usado, Fallido != nullptr)) {
                    *Fallido = true;
                    t.Fallar();
                    return;
                }
                if (disponible.contains(codigo))
                    disponible[codigo] -= usado;
            }
            if (!hay)
                break;
        }
    }
    t.Confirmar();
}

bool TMDProduccion::CubrirOperacionesComponente(int NumeroOrden, const QString& CodigoComponente, double Cubierto,
                                                double Usado, bool Todo)
{
    TSqlConnection& c = Conexion();
    const TSqlResult r = c.Execute(QStringLiteral("SELECT NumeroSecuencia, Cantidad, CantidadReservada FROM OORDEN WHERE "
                                                  "NumeroOrden = ? AND CodigoComponente = ? ORDER BY NumeroSecuencia"),
                                   {NumeroOrden, CodigoComponente});
    if (!r.ok && Todo)
        return false;
    const QString sql = QStringLiteral("UPDATE OORDEN SET Cantidad = ?, CantidadReservada = ? WHERE NumeroOrden = ? "
                                       "AND NumeroSecuencia = ?");
    for (const auto& f : r.rows) {
        const double cantidad = NumeroValor(f[1]);
        const QVariantList valores{cantidad < Cubierto ? 0.0 : cantidad - Cubierto, NumeroValor(f[2]) + Usado, NumeroOrden,
                                   f[0]};
        if (Todo) {
            // Part of the caller's document: a refused row undoes it all, nothing of it kept.
            if (!c.Execute(sql, valores).ok)
                return false;
            continue;
        }
        bool grabado = false;
        try {
            // Each row stands alone: one refused is reported and the others stay changed.
            TPuntoGuardado punto(m_db);
            if (c.Execute(sql, valores).ok)
                grabado = punto.Confirmar();
            else
                punto.Fallar();
        } catch (const std::exception&) {
            grabado = false;
        }
        if (!grabado)
            MensajeAviso(QStringLiteral("¡No ha sido posible grabar el registro de Operaciones de la Orden!"));
    }
    return true;
}
