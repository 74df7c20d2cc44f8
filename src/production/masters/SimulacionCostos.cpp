/*
 * Costs an article by exploding its components and operations level by level, ordering the nodes
 * as a tree and turning them into cost rows and totals. Simular and Estructura share the first
 * half: both empty the caches, read the top article, let Explosionar gather nodes and let Arbol
 * compute quantities; Simular then writes and totals rows. TDatos carries the state between these
 * steps and is valid for a single run. Operation rows use the quantity left by their component's
 * row, so a component's operations must stay ahead of its subcomponents from explosion to rows.
 * Exceptions become an error text in an otherwise fresh result.
 */
#include "production/masters/SimulacionCostos.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "production/core/TMDProduccion.h"
#include "stock/TMDAlmacen.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <cmath>
#include <functional>
#include <stdexcept>

// Answering yes means stopping, so a true result from Confirmar interrupts the explosion and false
// lets it go on.
const QString TSimulacionCostos::kPreguntaInfinito = QStringLiteral(
    "El árbol de ésta referencia podría tener un desarrollo infinito. ¿Desea abortar la construcción del mismo?");
const QString TSimulacionCostos::kAvisoExcesivo =
    QStringLiteral("¡ El árbol de ésta referencia tiene un desarrollo excesivo !");

namespace
{

// Both limits are compared with the nodes gathered so far and tested between levels, not at each
// node. One wide level can therefore take the count well past a limit before it is noticed. The
// question comes from 101 nodes, the forced stop from 10001.
constexpr int kItemsPregunta = 100;
constexpr int kItemsMaximo = 10000;

using TFila = QHash<QString, QVariant>;

// A value that is infinite or not a number counts as 0.
double Valido(double v)
{
    return std::isfinite(v) ? v : 0;
}

// A zero divisor gives 0 instead of infinity, so an operation without a time or an activity of 0
// yields no quantity and does not spoil the sums.
double Cociente(double a, double b)
{
    return b == 0 ? 0 : Valido(a / b);
}

// The separator keeps different pairs apart: without it article "A1" with route "2" and article
// "A" with route "12" would share one key. The alternatives' key adds the operation number after a
// second separator.
QString Clave(const QString& Articulo, const QString& Ruta)
{
    return Articulo + QChar(0x1F) + Ruta;
}

// What a run uses of an article.
struct TArticuloSimulado
{
    QString descripcion;
    double precioStandard = 0, porcentajeDefectuosas = 0;
};

// A COMPONEN row.
struct TComponenteLeido
{
    QString componente, ruta;
    int secuencia = 0;
    double cantidad = 0;
    QString tipo;
};

// The OPERCION (and OPERALT) columns a run uses: the rows read by name keep only these.
const QString kColumnasOperacion = QStringLiteral(
    "CodigoArticulo, CodigoRuta, NumeroOperacion, CodigoOperacion, TipoOperacion, CodigoProceso, Descripcion,"
    " CodigoOperario, UnidadTiempo, TiempoEjecucionPrev, TiempoPreparacionPrev, PorcentajeDefectuosas, Precio,"
    " CantidadLote, FactorConversionCompra");

// A node of the structure while it is built level by level.
struct TNodo
{
    // Links between nodes are indexes into TExplosion::nodos, not pointers, because that vector is
    // reallocated as it grows. The root has -1 here.
    int padre = -1;
    QVector<int> hijos;
    bool operacion = false;
    QString articulo, ruta;
    int secuencia = 0;
    // Per unit of the parent, as the row gives it; Arbol multiplies it down the tree.
    double cantidad = 1; // the COMPONEN row's quantity
    QString tipo;        // the COMPONEN row's kind
    TFila fila;          // an operation's OPERCION row
    QString texto;
};

} // namespace

// The working state of a run. The caches fill on demand and have no expiry of their own, so a run
// must begin with Vaciar.
struct TSimulacionCostos::TDatos
{
    TXOQDatabase* db;
    TMDAlmacen* almacen;
    TMDProduccion* produccion;
    // Counts the statements run through this struct's readers and the activity look-up; what the
    // stock and production modules execute for themselves is not added.
    int sentencias = 0;
    // By code as the structure spells it; a missing article has no entry.
    QHash<QString, TArticuloSimulado> articulos;
    QSet<QString> estructurasLeidas;  // articles whose components and operations were read
    QHash<QString, QVector<TComponenteLeido>> componentes; // by article and route, in sequence order
    QHash<QString, QVector<TFila>> operaciones; // by article and route, in number order
    QHash<QString, QVector<TFila>> alternativas; // by article, route and operation, in Linea order
    // An empty optional records that the code was looked up without a single matching row, so a
    // missing code costs one statement per run and not one per operation.
    QHash<QString, std::optional<TFila>> procesos, operarios, proveedores;
    QHash<QString, std::optional<double>> actividadesMaximas;
    // Keyed by article alone, which is enough because the kind of price does not change within a
    // run.
    QHash<QString, double> precios;

    // Runs a statement and returns its rows keyed by lower-case column name, so callers must ask
    // for names in lower case. A failed statement throws, which ends the run in the catch of
    // Simular or Estructura.
    QVector<TFila> Filas(const QString& Sql, const QVariantList& Valores)
    {
        ++sentencias;
        const TSqlResult r = db->Conexion().Execute(Sql, Valores);
        if (!r.ok)
            throw std::runtime_error(r.error.toStdString());
        // The names lower-cased once, not once a row.
        QStringList nombres;
        nombres.reserve(r.columns.size());
        for (const auto& c : r.columns)
            nombres << c.name.toLower();
        QVector<TFila> filas;
        filas.reserve(r.rows.size());
        for (const auto& f : r.rows) {
            TFila m;
            m.reserve(nombres.size());
            for (int i = 0; i < nombres.size(); ++i)
                m.insert(nombres[i], f[i]);
            filas << m;
        }
        return filas;
    }
    // The rows of a statement for each slice of a list of article codes (a bound list; on
    // PostgreSQL one array whose codes are looked up one by one by the column's index: with the
    // array as a filter, the plan the server kept for the statement after a few runs read more
    // at every run, the simulation of 1,133 items from 140 to 550 ms in five), as they come.
    void RecorrerArticulos(const QString& Select, const QString& Columna, const QStringList& Codigos,
                           const QString& Orden, const std::function<void(const QVariantList&)>& Fila)
    {
        // The order clause applies within a slice, not across slices. That suffices for grouping
        // by article, since the rows of one code come from the same slice.
        for (const QVariantList& trozo : TrozosLista(Codigos)) {
            const TListaLigada lista = ListaLigadaPorClave(db->Conexion(), trozo, QStringLiteral("citext"));
            ++sentencias;
            const TSqlResult r =
                db->Conexion().Execute(Select + " WHERE " + Columna + lista.Condicion + Orden, lista.Valores);
            if (!r.ok)
                throw std::runtime_error(r.error.toStdString());
            for (const QVariantList& f : r.rows)
                Fila(f);
        }
    }
    // The rows of a table for a list of article codes, in the order given.
    QVector<TFila> FilasDeArticulos(const QString& Select, const QString& Columna, const QStringList& Codigos,
                                    const QString& Orden)
    {
        QVector<TFila> filas;
        for (const QVariantList& trozo : TrozosLista(Codigos)) {
            const TListaLigada lista = ListaLigadaPorClave(db->Conexion(), trozo, QStringLiteral("citext"));
            filas += Filas(Select + " WHERE " + Columna + lista.Condicion + Orden, lista.Valores);
        }
        return filas;
    }
    // Looks a code up through the given cache. Codigo is the cache key and Valor what is bound,
    // which lets a supplier be cached by its text and searched by its number.
    std::optional<TFila> Una(QHash<QString, std::optional<TFila>>& Cache, const QString& Sql, const QString& Codigo,
                             const QVariant& Valor)
    {
        auto it = Cache.find(Codigo);
        if (it == Cache.end()) {
            const QVector<TFila> f = Filas(Sql, {Valor});
            // Two or more rows count as not found, the same as none.
            it = Cache.insert(Codigo, f.size() == 1 ? std::optional<TFila>(f[0]) : std::nullopt);
        }
        return *it;
    }
    // The components (with what the run uses of their articles), operations and alternatives
    // of the articles not read yet in this run; the operations and alternatives only when asked.
    void LeerEstructuras(const QStringList& Codigos, bool Operaciones, bool Alternativas)
    {
        QStringList nuevos;
        for (const QString& c : Codigos)
            if (!estructurasLeidas.contains(c)) {
                // The code is marked before its rows are read and even if it turns out to have
                // none, so an article used in several places or levels is read once. In a
                // structure that contains itself the statements therefore stop while the nodes
                // keep growing, until the limits of Explosionar act.
                estructurasLeidas.insert(c);
                nuevos << c;
            }
        if (nuevos.isEmpty())
            return;
        // The components' articles come with them: the next level's look-ups in the same read.
        RecorrerArticulos(
            QStringLiteral("SELECT C.CodigoArticulo, C.CodigoRuta, C.CodigoComponente, C.CodigoRutaComponente,"
                           " C.NumeroSecuencia, C.Cantidad, C.Tipo, A.Codigo, A.Descripcion, A.PrecioStandard,"
                           " A.PorcentajeDefectuosas FROM COMPONEN C LEFT JOIN ARTICULO A ON A.Codigo = C.CodigoComponente"),
            QStringLiteral("C.CodigoArticulo"), nuevos, QStringLiteral(" ORDER BY C.NumeroSecuencia"),
            [this](const QVariantList& f) {
                // Fields are taken by position, so the indexes follow the order of the select list
                // above; a column added in the middle shifts those after it.
                TComponenteLeido c{f[2].toString(), f[3].toString(), f[4].toInt(), f[5].toDouble(), f[6].toString()};
                // The joined code is null when the component has no article, which tells a missing
                // article from one whose description or price is empty. The component itself is
                // kept either way.
                if (!f[7].isNull())
                    articulos.insert(c.componente, {f[8].toString(), f[9].toDouble(), f[10].toDouble()});
                // Appending keeps the sequence order of the statement inside each article and
                // route.
                componentes[Clave(f[0].toString(), f[1].toString())] << std::move(c);
            });
        if (!Operaciones)
            return;
        // Costing reads these rows by name, so a further column must also be added to
        // kColumnasOperacion; otherwise its value reads as empty without any error.
        for (const TFila& f : FilasDeArticulos(QStringLiteral("SELECT ") + kColumnasOperacion +
                                                   QStringLiteral(" FROM OPERCION"),
                                               QStringLiteral("CodigoArticulo"), nuevos,
                                               QStringLiteral(" ORDER BY NumeroOperacion")))
            operaciones[Clave(f.value("codigoarticulo").toString(), f.value("codigoruta").toString())] << f;
        if (!Alternativas)
            return;
        // The key is built like the one EscribirFilas looks up: article, route and the operation
        // number as plain integer text. Both sides must change together.
        for (const TFila& f : FilasDeArticulos(QStringLiteral("SELECT ") + kColumnasOperacion +
                                                   QStringLiteral(", Linea FROM OPERALT"),
                                               QStringLiteral("CodigoArticulo"), nuevos,
                                               QStringLiteral(" ORDER BY NumeroOperacion, Linea")))
            alternativas[Clave(f.value("codigoarticulo").toString(), f.value("codigoruta").toString()) +
                         QChar(0x1F) + QString::number(f.value("numerooperacion").toInt())]
                << f;
    }
    // Nothing of a previous run is kept.
    void Vaciar()
    {
        // The reset also matters for correctness: prices depend on the kind chosen in the options,
        // and articles marked as read by Estructura have no alternatives loaded, so a later
        // Simular would miss them.
        sentencias = 0;
        articulos.clear();
        estructurasLeidas.clear();
        componentes.clear();
        operaciones.clear();
        alternativas.clear();
        procesos.clear();
        operarios.clear();
        proveedores.clear();
        actividadesMaximas.clear();
        precios.clear();
    }
    // The top article (the others come with the components that name them).
    void LeerArticulo(const QString& Codigo)
    {
        // Without a matching article nothing is inserted and no error is raised; the explosion
        // still starts from the code.
        for (const TFila& f : Filas(QStringLiteral("SELECT Descripcion, PrecioStandard, PorcentajeDefectuosas FROM "
                                                   "ARTICULO WHERE Codigo = ?"),
                                    {Codigo}))
            articulos.insert(Codigo, {f.value("descripcion").toString(), f.value("preciostandard").toDouble(),
                                      f.value("porcentajedefectuosas").toDouble()});
    }
};

// The three pointers are kept, not owned, so the objects must outlive this one.
TSimulacionCostos::TSimulacionCostos(TXOQDatabase* Database, TMDAlmacen* Almacen, TMDProduccion* Produccion)
    : d(std::make_unique<TDatos>())
{
    d->db = Database;
    d->almacen = Almacen;
    d->produccion = Produccion;
}

// Defined here because destroying the unique_ptr needs the complete TDatos, which only this file
// has.
TSimulacionCostos::~TSimulacionCostos() = default;

// The count belongs to the latest run, since Vaciar sets it back to 0.
int TSimulacionCostos::Sentencias() const
{
    return d->sentencias;
}

namespace
{

// The explosion: the nodes in the order they were read (the root first), each level's
// components, operations and alternatives read together. False when it was stopped.
struct TExplosion
{
    // Position 0 is the root and a parent always precedes its children.
    QVector<TNodo> nodos;
    bool interrumpida = false;
};

} // namespace

// Alternativas: the operations' alternatives are read too (the costing values them).
static TExplosion Explosionar(TSimulacionCostos::TDatos& d, const TOpcionesSimulacion& o, bool Alternativas,
                              const std::function<bool(const QString&)>& Confirmar,
                              const std::function<void(const QString&)>& Avisar)
{
    TExplosion e;
    TNodo raiz;
    raiz.articulo = o.CodigoArticulo;
    raiz.ruta = o.CodigoRuta;
    raiz.texto = o.CodigoArticulo + ";" + o.CodigoRuta;
    e.nodos << raiz;
    // The nodes to open next, as indexes. Working by whole levels lets one read serve every
    // article of a level instead of one read per node.
    QVector<int> nivel = {0};
    // The question is put once per explosion: after a refusal the building goes on until it ends
    // or passes the upper limit. Without a Confirmar callback it goes on as well.
    bool preguntado = false;
    while (!nivel.isEmpty()) {
        if (e.nodos.size() > kItemsMaximo) {
            if (Avisar)
                Avisar(TSimulacionCostos::kAvisoExcesivo);
            e.interrumpida = true;
            return e;
        }
        if (e.nodos.size() > kItemsPregunta && !preguntado) {
            preguntado = true;
            if (Confirmar && Confirmar(TSimulacionCostos::kPreguntaInfinito)) {
                e.interrumpida = true;
                return e;
            }
        }
        QVector<int> expandir;
        QStringList codigos;
        QSet<QString> vistos;
        for (int n : nivel) {
            const TNodo& x = e.nodos[n];
            // With PiezaConjunto, components of a kind other than "Conjunto" remain as leaves even
            // if they have a structure of their own. The root has no kind and is always opened.
            if (n != 0 && o.PiezaConjunto && x.tipo != QLatin1String("Conjunto"))
                continue;
            expandir << n;
            // An article can occur several times in a level; its code is requested once, while
            // each occurrence stays in expandir and gets its own children.
            if (!vistos.contains(x.articulo)) {
                vistos.insert(x.articulo);
                codigos << x.articulo;
            }
        }
        if (expandir.isEmpty())
            break;
        d.LeerEstructuras(codigos, o.Operaciones, Alternativas && o.Operaciones);
        QVector<int> siguiente;
        for (int n : expandir) {
            // Nodes are reached by index here, and the owner's text is copied below, because
            // appending to e.nodos may move its elements and leave a reference dangling.
            const QString clave = Clave(e.nodos[n].articulo, e.nodos[n].ruta);
            const QVector<TComponenteLeido> comps = d.componentes.value(clave);
            // An article and route without component rows stays a leaf, and its operations are not
            // added either. A node with children thus always has at least one component.
            if (comps.isEmpty())
                continue;
            const QString dueno = e.nodos[n].texto;
            // Operations go in before the components. In pre-order they then follow their owner
            // directly, which EscribirFilas needs to apply the right quantity to them.
            for (const TFila& f : o.Operaciones ? d.operaciones.value(clave) : QVector<TFila>()) {
                TNodo op;
                op.operacion = true;
                op.padre = n;
                op.fila = f;
                // The number is padded to three places: operation 10 of an owner with text "A;1"
                // gives "op: 10:A;1:".
                op.texto = QStringLiteral("op:%1:%2:")
                               .arg(QString::number(f.value("numerooperacion").toInt()), 3)
                               .arg(dueno);
                e.nodos[n].hijos << int(e.nodos.size());
                e.nodos << op;
            }
            for (const TComponenteLeido& f : comps) {
                TNodo c;
                c.padre = n;
                c.articulo = f.componente;
                c.ruta = f.ruta;
                c.secuencia = f.secuencia;
                c.cantidad = f.cantidad;
                c.tipo = f.tipo;
                c.texto = c.articulo + ";" + c.ruta + ";" + QString::number(c.secuencia);
                e.nodos[n].hijos << int(e.nodos.size());
                // Only components are carried to the next level; operations are never opened.
                siguiente << int(e.nodos.size());
                e.nodos << c;
            }
        }
        nivel = siguiente;
    }
    return e;
}

// The explosion's nodes as a tree in pre-order, with each item's quantity per unit of the top
// article; the node of each item.
static QVector<int> Arbol(TSimulacionCostos::TDatos& d, const TExplosion& e, const TOpcionesSimulacion& o,
                          TArbolEstructura& Arbol, QVector<double>& Cantidades)
{
    QVector<int> nodoDeItem;
    // Tree items are numbered from 1, while node indexes start at 0. This maps a node to its item,
    // and a parent's entry is filled before its children are taken from the stack.
    QVector<int> itemDeNodo(e.nodos.size(), 0);
    QVector<int> pila = {0};
    while (!pila.isEmpty()) {
        const int n = pila.takeLast();
        const TNodo& x = e.nodos[n];
        // Pre-order: a child always goes at the end, one level below its parent.
        const int item = x.padre < 0 ? Arbol.Add(x.texto)
                                     : Arbol.AddEnNivel(x.texto, Arbol.Nivel(itemDeNodo[x.padre]) + 1);
        itemDeNodo[n] = item;
        nodoDeItem << n;
        // Item i has its quantity at position i - 1, because quantities are appended in the same
        // order as items.
        double q = x.padre < 0 ? 1 : Cantidades[itemDeNodo[x.padre] - 1];
        // An operation keeps its owner's quantity. A component multiplies the parent's by its own
        // and adds the defect share: parent 2, quantity 3 and 10 % defective give 6 + 0.6 = 6.6.
        // The increase is inherited by everything below, and the root's own percentage counts too.
        if (!x.operacion) {
            q *= x.padre < 0 ? 1 : x.cantidad;
            const double defectos = d.articulos.value(x.articulo).porcentajeDefectuosas;
            if (o.IncluirDefectuosas && defectos > 0)
                q += q * defectos / 100;
        }
        Cantidades << q;
        // Children are stacked last to first, so that takeLast returns them in their original
        // order.
        for (int i = int(x.hijos.size()) - 1; i >= 0; --i)
            pila << x.hijos[i];
    }
    return nodoDeItem;
}

namespace
{

// Values one operation (or alternative) into the row; the operation's own description out.
struct TCosteOperacion
{
    // References to the run's data and options, so an instance must not outlive the call that made
    // it. The caches can be filled from the const methods because d refers to a non-const object.
    TSimulacionCostos::TDatos& d;
    const TOpcionesSimulacion& o;
    double actividadStandard;
    double cambioBase;

    // Linea is 0 for the operation itself and the line number for an alternative. x is the owner's
    // quantity per unit of the top article. The description is set only when the process is found,
    // so the caller must pass it in empty.
    void Valorar(const TFila& op, int Linea, double x, TFilaSimulacion& fila, QString& descripcion) const
    {
        const QString r = QString::number(op.value("numerooperacion").toInt());
        const double f = o.IncluirDefectuosas ? 1 + op.value("porcentajedefectuosas").toDouble() / 100 : 1;
        const double U = o.Unidades;
        fila.Precio = 0;
        const QString proceso = op.value("codigoproceso").toString();
        if (const auto p = d.Una(d.procesos, QStringLiteral("SELECT * FROM PROCESO WHERE Codigo = ?"), proceso,
                                 proceso)) {
            // Operation 10 with alternative 2 and abbreviation "TOR" reads "10 (Alt 2) / TOR"
            // after five spaces.
            const QString alt = Linea ? QStringLiteral(" (Alt %1)").arg(Linea) : QString();
            fila.Codigo = QString(5, ' ') + r + alt + " / " + p->value("abreviatura").toString();
            fila.Descripcion = p->value("descripcion").toString();
            descripcion = op.value("descripcion").toString();
            fila.Precio = p->value(o.TarifaCVS ? "tarifacvs" : "tarifacts").toDouble();
        }
        const QString operario = op.value("codigooperario").toString();
        // The operator's hourly rate is added to the process rate, so one price values both
        // machine and person.
        if (!operario.isEmpty())
            if (const auto p = d.Una(d.operarios, QStringLiteral("SELECT TarifaHoraria FROM OPERARIO WHERE Codigo = ?"),
                                     operario, op.value("codigooperario")))
                fila.Precio += p->value("tarifahoraria").toDouble();
        const double A = ActividadEfectiva(op.value("codigooperacion").toString());
        // Times are held at the standard activity and shrink as the activity rises: standard 100
        // costed at 125 gives 0.8.
        const double escala = Cociente(actividadStandard, A);
        const double TE = op.value("tiempoejecucionprev").toDouble();
        // With "P/Hora" the stored figure is pieces per hour and divides; otherwise it is time per
        // piece and multiplies. For 100 units, 2 per unit, no defects and a scale of 0.8, 50
        // pieces per hour gives 200 / 50 * 0.8 = 3.2, and 0.02 per piece gives the same.
        fila.Cantidad = op.value("unidadtiempo").toString() == QLatin1String("P/Hora")
                            ? Cociente(U * x * f, TE) * escala
                            : Valido(TE * U * x * f * escala);
        fila.Observacion = QStringLiteral("Ejecucion");
        fila.TiempoPreparacion = Valido(op.value("tiempopreparacionprev").toDouble() * escala);
        fila.Importe = fila.Precio * (fila.Cantidad + fila.TiempoPreparacion);
        // Must come after the internal valuation, because it replaces the code, quantity, price,
        // amount and remark just set.
        if (op.value("tipooperacion").toString() == QLatin1String("Externa"))
            Exterior(op, r, U * x * f, proceso, fila);
        fila.NumeroOperacion = r;
    }

    // The activity an operation is costed at: the one asked for, capped by its code's maximum.
    double ActividadEfectiva(const QString& Codigo) const
    {
        auto it = d.actividadesMaximas.find(Codigo);
        if (it == d.actividadesMaximas.end()) {
            std::optional<double> maxima;
            ++d.sentencias;
            const TSqlResult r = d.db->Conexion().Execute(QStringLiteral("SELECT Codigo FROM CODIGOOP WHERE Codigo = ?"),
                                                          {Codigo});
            // The production module is asked only about a code that exists exactly once; a failed
            // look-up is treated like an unknown code and does not end the run.
            if (r.ok && r.rows.size() == 1)
                maxima = d.produccion->ActividadMaximaCosto(Codigo);
            it = d.actividadesMaximas.insert(Codigo, maxima);
        }
        const double M = it->value_or(0);
        return M > 0 && M < o.Actividad ? M : o.Actividad;
    }

    // An operation bought from the supplier whose code its CodigoProceso holds.
    void Exterior(const TFila& op, const QString& r, double Cantidad, const QString& Proceso,
                  TFilaSimulacion& fila) const
    {
        bool numero = false;
        // A process code that is not a number has no supplier to look up: the exchange rate stays
        // 1 and the price is the operation's own.
        const int proveedor = Proceso.trimmed().toInt(&numero);
        std::optional<TFila> p;
        if (numero)
            p = d.Una(d.proveedores,
                      QStringLiteral("SELECT P.Codigo, P.Nombre, P.CodigoMoneda, M.Cambio FROM PROVEEDR P "
                                     "LEFT JOIN MONEDA M ON M.Codigo = P.CodigoMoneda WHERE P.Codigo = ?"),
                      Proceso, proveedor);
        double cambio = 1;
        // The supplier's rate applies only to a currency other than the base one, and only if it
        // is positive.
        if (p && p->value("codigomoneda").toInt() != cambioBase && p->value("cambio").toDouble() > 0)
            cambio = p->value("cambio").toDouble();
        fila.Cantidad = Cantidad;
        fila.Codigo = QString(4, ' ') + r + " / EXT";
        // A factor that is missing, zero or negative counts as 1, so it never cancels the amount.
        const double factor = op.value("factorconversioncompra").toDouble() > 0
                                  ? op.value("factorconversioncompra").toDouble()
                                  : 1;
        double precio = 0;
        // The specification is searched with the quantity in pieces, before any conversion to
        // lots; the first element of the answer is the price.
        if (numero)
            precio = d.almacen
                         ->MirarEspecificacionRangoOperacion(
                             proveedor, op.value("codigoarticulo").toString(), op.value("codigoruta").toString(),
                             op.value("numerooperacion").toInt(), 0, 0, Reloj::Hoy().startOfDay(), Cantidad, cambio, 0)
                         .toList()
                         .value(0)
                         .toDouble();
        // A specification price of 0 means none was found, and the operation's price takes its
        // place.
        fila.Precio = precio != 0 ? precio : op.value("precio").toDouble();
        fila.EsExterior = QStringLiteral("SI");
        fila.Observacion = QStringLiteral("Exterior");
        if (p)
            fila.Descripcion = p->value("nombre").toString();
        const double lote = op.value("cantidadlote").toDouble();
        // From here the quantity is in whole lots, rounded up: 250 pieces in lots of 100 become 3,
        // and at price 4 and factor 1 the amount is 12. Without a lot size it stays in pieces.
        if (lote > 0)
            fila.Cantidad = std::ceil(fila.Cantidad / lote);
        fila.Importe = fila.Precio * fila.Cantidad * factor;
    }
};

// The price is looked up once per article and run, including a price of 0, which is cached like
// any other.
double PrecioMaterial(TSimulacionCostos::TDatos& d, const TOpcionesSimulacion& o, const QString& Codigo)
{
    auto it = d.precios.find(Codigo);
    if (it != d.precios.end())
        return *it;
    double precio = 0;
    switch (o.Precio) {
    case TPrecioMaterial::PrecioMedio:
        precio = d.almacen->PrecioMedio(Codigo).ADouble();
        break;
    case TPrecioMaterial::UltimoPrecioCompra:
        precio = d.almacen->UltimoPrecioCompra(Codigo, QString()).ADouble();
        break;
    case TPrecioMaterial::PrecioStandard:
        precio = d.articulos.value(Codigo).precioStandard;
        break;
    }
    d.precios.insert(Codigo, precio);
    return precio;
}

// The row of a component item; its per-unit quantity becomes the one its operations use.
TFilaSimulacion FilaComponente(TSimulacionCostos::TDatos& d, const TOpcionesSimulacion& o, const TNodo& x, int Nivel,
                               bool TieneHijos, double q, double& UnidadesComponente)
{
    TFilaSimulacion fila;
    fila.Codigo = x.articulo;
    // One dot per level above, then the level: level 3 reads "..3". Totales recognises component
    // rows by this text being filled, so operation rows must leave it empty.
    fila.Nivel = QString(Nivel - 1, '.') + QString::number(Nivel);
    const auto a = d.articulos.constFind(x.articulo);
    if (a != d.articulos.constEnd()) {
        fila.Descripcion = a->descripcion;
        fila.Cantidad = q * o.Unidades;
        // Handed on to the operations that follow, per unit of the top article; Valorar multiplies
        // by the units itself, so the row's total must not be passed here.
        UnidadesComponente = q;
        fila.Precio = PrecioMaterial(d, o, x.articulo);
    }
    fila.Observacion = TieneHijos ? QStringLiteral("Componente") : QStringLiteral("Pieza");
    // A component with children is valued through them and its operations, so its own price is
    // dropped to avoid counting the material twice.
    if (TieneHijos)
        fila.Precio = 0;
    // The top article is never priced as material, even when it has no children.
    if (Nivel == 1) {
        fila.Precio = 0;
        fila.Observacion = QStringLiteral("Conjunto");
    } else {
        fila.NumeroSecuencia = x.secuencia;
        if (x.tipo == QLatin1String("Desperdicio")) {
            fila.Observacion = QStringLiteral("Desperdicio");
            fila.EsDesperdicio = QStringLiteral("SI");
        }
    }
    // Computed last, after the price may have been set to 0 by the level or the children.
    fila.Importe = fila.Cantidad * fila.Precio;
    return fila;
}

void EscribirFilas(TSimulacionCostos::TDatos& d, const TExplosion& e, const QVector<int>& NodoDeItem,
                   const TOpcionesSimulacion& o, TResultadoSimulacion& res)
{
    // The first settings row gives the base currency; without any row it is taken as 0.
    const QVector<TFila> base = d.Filas(
        QStringLiteral("SELECT CodigoMonedaBase FROM PARAGENE ORDER BY IdRegistro LIMIT 1"), {});
    const TCosteOperacion coste{d, o, double(d.produccion->Parametro(QStringLiteral("ActividadStandard")).toInt()),
                                base.isEmpty() ? 0.0 : base[0].value("codigomonedabase").toDouble()};
    double unidadesComponente = 0;
    int linea = 1;
    // Appends a row with the next line number and its owner's article and route, which Totales
    // later matches against the list of chosen alternatives. The root has no owner and leaves both
    // untouched.
    auto anotar = [&](TFilaSimulacion fila, const TNodo* padre) {
        if (padre) {
            fila.CodigoArticulo = padre->articulo;
            fila.CodigoRuta = padre->ruta;
        }
        fila.Linea = linea++;
        res.Filas << fila;
    };
    for (int i = 1; i <= res.Arbol.Count(); ++i) {
        // Items run from 1 in pre-order, so a component's row is written, and unidadesComponente
        // updated, before the operations below it are valued.
        const TNodo& x = e.nodos[NodoDeItem[i - 1]];
        const TNodo* padre = x.padre < 0 ? nullptr : &e.nodos[x.padre];
        QString descripcion;
        TFilaSimulacion fila;
        if (!x.operacion) {
            fila = FilaComponente(d, o, x, res.Arbol.Nivel(i), res.Arbol.TieneHijos(i), res.Cantidades[i - 1],
                                  unidadesComponente);
        } else {
            coste.Valorar(x.fila, 0, unidadesComponente, fila, descripcion);
        }
        anotar(fila, padre);
        const QString numero = x.operacion ? fila.NumeroOperacion : QString();
        // An operation's own description takes a second row of its own after the valued one, under
        // the same operation number; an empty one adds no row.
        auto describir = [&](const QString& Codigo, const QString& Alternativa) {
            if (descripcion.isEmpty())
                return;
            TFilaSimulacion f;
            f.Codigo = Codigo;
            f.Descripcion = descripcion;
            f.NumeroOperacion = numero;
            f.OpAlternativa = Alternativa;
            anotar(f, padre);
        };
        describir({}, {});
        if (!x.operacion)
            continue;
        for (const TFila& alt : d.alternativas.value(Clave(padre->articulo, padre->ruta) + QChar(0x1F) + numero)) {
            const int l = alt.value("linea").toInt();
            // Valorar leaves the description alone when the process is missing, so without
            // clearing it the previous operation's text would be repeated for this alternative.
            descripcion.clear();
            TFilaSimulacion fa;
            coste.Valorar(alt, l, unidadesComponente, fa, descripcion);
            fa.OpAlternativa = QString::number(l);
            anotar(fa, padre);
            describir(QString(7, ' ') + QStringLiteral(" (Alt %1)").arg(l), QString::number(l));
        }
    }
}

} // namespace

// Entries have the form article|route|number|alternative, and the first that matches the operation
// decides. With "A|1|10|2", alternative 2 of operation 10 counts and the operation itself does
// not. An operation without an entry counts as itself, with its alternatives left out.
bool TSimulacionCostos::OperacionEnVigor(const QStringList& Lista, const QString& CodigoArticulo,
                                         const QString& CodigoRuta, const QString& OpAlternativa,
                                         const QString& NumeroOperacion)
{
    for (const QString& entrada : Lista) {
        const QStringList e = entrada.split('|');
        if (e.value(0) == CodigoArticulo && e.value(1) == CodigoRuta && e.value(2) == NumeroOperacion)
            return e.value(3) == OpAlternativa;
    }
    return OpAlternativa.isEmpty();
}

// Filas holds the operations together with all their alternatives, so another Lista gives new
// totals from the same rows without exploding again.
TTotalesSimulacion TSimulacionCostos::Totales(const QVector<TFilaSimulacion>& Filas, double Unidades,
                                              const QStringList& Lista)
{
    TTotalesSimulacion t;
    const bool desperdicioEnCoste =
        d->produccion->Parametro(QStringLiteral("IncluirDesperdicioEnCoste")).toString() == QLatin1String("SI");
    for (const TFilaSimulacion& f : Filas) {
        if (!f.Nivel.isEmpty()) {
            if (f.EsDesperdicio != QLatin1String("SI")) {
                t.CostoMaterial += f.Importe;
                t.CostoTotal += f.Importe;
            } else {
                // Waste is always totalled apart. With the parameter at "SI" it is also taken off
                // the cost: 100 of material and 5 of waste leave 95; otherwise the cost stays at
                // 100.
                t.ImporteDesperdicio += f.Importe;
                if (desperdicioEnCoste) {
                    t.CostoMaterial -= f.Importe;
                    t.CostoTotal -= f.Importe;
                }
            }
            continue;
        }
        if (!OperacionEnVigor(Lista, f.CodigoArticulo, f.CodigoRuta, f.OpAlternativa, f.NumeroOperacion))
            continue;
        t.TiempoPreparacion += f.TiempoPreparacion;
        t.CostoPreparacion += f.TiempoPreparacion * f.Precio;
        // External work has no execution time; its amount goes to its own total, as its quantity
        // may be in lots rather than hours.
        if (f.EsExterior != QLatin1String("SI")) {
            t.TiempoEjecucion += f.Cantidad;
            t.CostoEjecucion += f.Cantidad * f.Precio;
        } else {
            t.CostoExterior += f.Importe;
        }
        t.CostoTotal += f.Importe;
    }
    // With 0 units the division is skipped and the unit cost keeps its initial value.
    if (Unidades != 0)
        t.CostoUnitario = t.CostoTotal / Unidades;
    return t;
}

TResultadoSimulacion TSimulacionCostos::Simular(const TOpcionesSimulacion& o)
{
    TResultadoSimulacion res;
    d->Vaciar();
    try {
        d->LeerArticulo(o.CodigoArticulo);
        TExplosion e = Explosionar(*d, o, true, Confirmar, Avisar);
        // A stopped explosion yields neither tree nor rows: the totals are those of an empty list,
        // and the flag tells this from a structure without cost.
        if (e.interrumpida) {
            res.Interrumpida = true;
            res.Totales = Totales({}, o.Unidades, o.ListaOpAlternativas);
            return res;
        }
        QVector<int> nodoDeItem = Arbol(*d, e, o, res.Arbol, res.Cantidades);
        // A top article without components is alone in the tree and gets no rows, not even its
        // own.
        if (res.Arbol.Count() > 1)
            EscribirFilas(*d, e, nodoDeItem, o, res);
        res.Totales = Totales(res.Filas, o.Unidades, o.ListaOpAlternativas);
    } catch (const std::exception& ex) {
        // Discards whatever tree, quantities or rows were already filled, so a failed run never
        // shows partial figures.
        res = TResultadoSimulacion();
        res.Error = QString::fromUtf8(ex.what());
    }
    return res;
}

TEstructuraExplosionada TSimulacionCostos::Estructura(const TOpcionesSimulacion& o)
{
    TEstructuraExplosionada res;
    d->Vaciar();
    try {
        d->LeerArticulo(o.CodigoArticulo);
        // Alternatives are not read, as the structure does not list them.
        const TExplosion e = Explosionar(*d, o, false, Confirmar, Avisar);
        // Unlike Simular, an interrupted explosion goes on to return the nodes gathered up to the
        // stop, with the flag set.
        res.Interrumpida = e.interrumpida;
        QVector<double> cantidades;
        const QVector<int> nodoDeItem = Arbol(*d, e, o, res.Arbol, cantidades);
        for (int i = 0; i < nodoDeItem.size(); ++i) {
            const TNodo& x = e.nodos[nodoDeItem[i]];
            TItemEstructura item;
            item.Operacion = x.operacion;
            item.Cantidad = cantidades[i];
            if (x.operacion) {
                // An operation reports the article and route it belongs to. Its parent index is
                // always valid, since the root is never an operation.
                const TNodo& dueno = e.nodos[x.padre];
                item.Articulo = dueno.articulo;
                item.Ruta = dueno.ruta;
                item.NumeroOperacion = x.fila.value("numerooperacion").toInt();
                item.TipoOperacion = x.fila.value("tipooperacion").toString();
                item.CodigoProceso = x.fila.value("codigoproceso").toString();
                item.Descripcion = x.fila.value("descripcion").toString();
            } else {
                item.Articulo = x.articulo;
                item.Ruta = x.ruta;
                item.Secuencia = x.secuencia;
            }
            res.Items << item;
        }
    } catch (const std::exception& ex) {
        res = TEstructuraExplosionada();
        res.Error = QString::fromUtf8(ex.what());
    }
    return res;
}
