/*
 * Keeps an editable copy of the components of one order line and moves it between the article's
 * structure, the COMPOPED rows and the caller. Abrir fills the copy from the stored rows when
 * there are some, otherwise from the tree the stock module builds for the initial route. Edits
 * stay in m_filas until Grabar replaces the stored rows, with m_ruta written on each of them.
 * Stock figures and descriptions are read on demand and cached; refilling the copy drops the
 * figures but not the descriptions.
 */
#include "sales/orders/EstructuraVariablePedido.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "stock/ArbolEstructura.h"
#include "stock/TMDAlmacen.h"

#include <array>
#include <exception>
#include <map>
#include <set>

namespace
{
// An element of a tree node's text ("code;route;...").
QString ElementoNodoEstructura(const QString& texto, int i) { return texto.section(QLatin1Char(';'), i, i); }
// An empty text bound as a text, never as NULL.
QString TextoNoNulo(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

// A parent-component pair of the tree by its full codes: parent, parent route, component,
// component route. Sorted, a pair that occurs in several places of the tree counts once.
using TParEstructura = std::array<QString, 4>;

// The order of these columns is the order in which Grabar lays out the values of a row; a column
// added, removed or moved here needs the same change there.
const QList<TColumnaLista>& ColumnasCompoped()
{
    static const QList<TColumnaLista> c{
        {QStringLiteral("NumeroRegistro"), QStringLiteral("integer")},
        {QStringLiteral("LineaRegistro"), QStringLiteral("integer")},
        {QStringLiteral("Linea"), QStringLiteral("integer")},
        {QStringLiteral("CodigoArticulo"), QStringLiteral("text")},
        {QStringLiteral("CodigoRuta"), QStringLiteral("text")},
        {QStringLiteral("CodigoComponente"), QStringLiteral("text")},
        {QStringLiteral("CodigoRutaComponente"), QStringLiteral("text")},
        {QStringLiteral("NuevoComponente"), QStringLiteral("text")},
        {QStringLiteral("CodigoRutaNuevoComponente"), QStringLiteral("text")},
        {QStringLiteral("NuevaCantidad"), QStringLiteral("float8")},
        {QStringLiteral("NuevoTipo"), QStringLiteral("text")},
        {QStringLiteral("NuevaOperacion"), QStringLiteral("integer")},
        {QStringLiteral("ComponenteVariable"), QStringLiteral("text")},
        {QStringLiteral("DescuentoManual"), QStringLiteral("text")},
    };
    return c;
}
} // namespace

TEstructuraVariablePedido::TEstructuraVariablePedido(TXOQDatabase* Database, TMDAlmacen& Almacen, int NumeroRegistro,
                                                     int LineaRegistro, const QString& CodigoArticulo)
    : m_db(Database)
    , m_almacen(Almacen)
    , m_registro(NumeroRegistro)
    , m_linea(LineaRegistro)
    , m_articulo(CodigoArticulo)
{
    // The default source can be replaced after construction. It captures this, so the function
    // must not be used once this object is gone.
    LeerCifrasArticulos = [this](const QStringList& codigos) { return m_almacen.CifrasArticulos(codigos); };
}

const QStringList& TEstructuraVariablePedido::Tipos()
{
    static const QStringList t{QStringLiteral("Conjunto"), QStringLiteral("Pieza"), QStringLiteral("Desperdicio")};
    return t;
}

TSqlConnection& TEstructuraVariablePedido::Conexion() { return m_db->Conexion(); }

QVector<TEstructuraVariablePedido::TRuta> TEstructuraVariablePedido::Rutas()
{
    QVector<TRuta> rutas;
    // A route stored as NULL is read as an empty text, so RutaInicial and the tree comparison meet
    // a single form of "no route".
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT COALESCE(CodigoRuta, ''), Descripcion, Version FROM RUTA WHERE CodigoArticulo = ?"
                       " ORDER BY CodigoRuta"),
        {TextoNoNulo(m_articulo)});
    if (r.ok)
        for (const auto& f : r.rows)
            rutas.append({TextoValor(f[0]), TextoValor(f[1]), TextoValor(f[2])});
    return rutas;
}

// With routes "" and "A" the answer is empty; with "A" and "B" it is "A". An article without
// routes also gives the empty route, so the result alone does not tell the two cases apart.
QString TEstructuraVariablePedido::RutaInicial()
{
    const QVector<TRuta> rutas = Rutas();
    for (const TRuta& r : rutas)
        if (r.Codigo.isEmpty())
            return QString();
    return rutas.isEmpty() ? QString() : rutas.first().Codigo;
}

bool TEstructuraVariablePedido::TieneFilasGuardadas()
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM COMPOPED WHERE NumeroRegistro = ? AND LineaRegistro = ?"),
        {m_registro, m_linea});
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toInt() > 0;
}

bool TEstructuraVariablePedido::Abrir()
{
    if (!TieneFilasGuardadas()) {
        ConstruirDesdeRuta(RutaInicial());
        return false;
    }
    CargarGuardadas();
    return true;
}

// Works in three passes: collect the distinct parent-component pairs of the tree, read the
// COMPONEN rows of the parents in bulk, then make one working row per pair that has such a row.
// Unsaved edits in the copy are lost.
void TEstructuraVariablePedido::ConstruirDesdeRuta(const QString& CodigoRuta)
{
    m_ruta = CodigoRuta;
    m_filas.clear();
    OlvidarCifras();
    TArbolEstructura arbol;
    m_almacen.CreaOutlineArticulo(m_articulo, CodigoRuta, QStringLiteral("Normal"), arbol);
    // Being a sorted set, it also fixes the numbering: Linea follows the order of parent, parent
    // route, component and component route, not the order of the tree.
    std::set<TParEstructura> pares;
    QStringList padres;
    // Starts at the second node because each pass records a node together with its parent; the
    // first node enters only as a parent.
    for (int i = 2; i <= arbol.Count(); ++i) {
        const QString padre = arbol.Texto(arbol.Padre(i));
        const QString nodo = arbol.Texto(i);
        pares.insert({ElementoNodoEstructura(padre, 0), ElementoNodoEstructura(padre, 1),
                      ElementoNodoEstructura(nodo, 0), ElementoNodoEstructura(nodo, 1)});
        // Only the parent's code is collected, once. The query therefore brings the rows of all
        // its routes, and the route is matched later by the full key.
        if (!padres.contains(ElementoNodoEstructura(padre, 0)))
            padres << ElementoNodoEstructura(padre, 0);
    }
    // The routing rows of every parent at once; the first by sequence answers for a pair.
    std::map<TParEstructura, QVector<QVariant>> componentes;
    // Long lists go in several queries. A parent appears once in the list, so its rows come from a
    // single query and keep their sequence order.
    for (const QVariantList& trozo : TrozosLista(padres)) {
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT CodigoArticulo, COALESCE(CodigoRuta, ''), CodigoComponente,"
                           " COALESCE(CodigoRutaComponente, ''), Cantidad, Tipo, NumeroOperacion, ComponenteVariable,"
                           " DescuentoManual FROM COMPONEN WHERE CodigoArticulo IN (%1)"
                           " ORDER BY CodigoArticulo, CodigoRuta, NumeroSecuencia")
                .arg(MarcadoresLista(int(trozo.size()))),
            trozo);
        if (!r.ok)
            continue;
        // emplace does not overwrite: if a pair has rows with sequence 10 and 20, the quantity,
        // type and operation of 10 are kept. This depends on the ORDER BY above.
        for (const auto& f : r.rows)
            componentes.emplace(TParEstructura{TextoValor(f[0]), TextoValor(f[1]), TextoValor(f[2]), TextoValor(f[3])},
                                f);
    }
    for (const TParEstructura& par : pares) {
        const auto it = componentes.find(par);
        if (it == componentes.end())
            continue;
        const QVector<QVariant>& f = it->second;
        TComponenteVariable c;
        // Taken from the rows already added, so a pair skipped for lack of a COMPONEN row leaves
        // no gap in the numbers.
        c.Linea = int(m_filas.size()) + 1;
        c.CodigoArticulo = par[0];
        c.CodigoComponente = par[2];
        c.CodigoRutaComponente = par[3];
        // The replacement starts equal to the original; a row the user never touches thus means
        // "no change".
        c.NuevoComponente = par[2];
        c.CodigoRutaNuevoComponente = par[3];
        c.NuevaCantidad = f[4].toDouble();
        c.NuevoTipo = TextoValor(f[5]);
        c.NuevaOperacion = f[6].toInt();
        c.ComponenteVariable = TextoValor(f[7]);
        c.DescuentoManual = TextoValor(f[8]);
        m_filas.append(c);
    }
}

void TEstructuraVariablePedido::CargarGuardadas()
{
    m_filas.clear();
    OlvidarCifras();
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT CodigoArticulo, CodigoRuta, CodigoComponente, CodigoRutaComponente, NuevoComponente,"
                       " CodigoRutaNuevoComponente, NuevaCantidad, NuevoTipo, NuevaOperacion, ComponenteVariable,"
                       " DescuentoManual FROM COMPOPED WHERE NumeroRegistro = ? AND LineaRegistro = ? ORDER BY Linea"),
        {m_registro, m_linea});
    if (!r.ok)
        return;
    for (const auto& f : r.rows) {
        TComponenteVariable c;
        c.Linea = int(m_filas.size()) + 1;
        c.CodigoArticulo = TextoValor(f[0]);
        // The route belongs to the whole copy though it is stored per row; Grabar writes the same
        // one on every row. When no row is read, m_ruta keeps its previous value.
        m_ruta = TextoValor(f[1]);
        c.CodigoComponente = TextoValor(f[2]);
        c.CodigoRutaComponente = TextoValor(f[3]);
        c.NuevoComponente = TextoValor(f[4]);
        c.CodigoRutaNuevoComponente = TextoValor(f[5]);
        c.NuevaCantidad = f[6].toDouble();
        c.NuevoTipo = TextoValor(f[7]);
        c.NuevaOperacion = f[8].toInt();
        c.ComponenteVariable = TextoValor(f[9]);
        c.DescuentoManual = TextoValor(f[10]);
        m_filas.append(c);
    }
}

// Takes the highest Linea plus one rather than the row count: 1, 2 and 5 give 6, and an empty copy
// gives 1. The reference points into m_filas, so it must not be held across another added row or a
// refill of the copy.
TComponenteVariable& TEstructuraVariablePedido::NuevaFila()
{
    TComponenteVariable c;
    for (const TComponenteVariable& f : m_filas)
        c.Linea = std::max(c.Linea, f.Linea);
    ++c.Linea;
    c.CodigoArticulo = m_articulo;
    c.ComponenteVariable = QStringLiteral("SI");
    c.DescuentoManual = QStringLiteral("NO");
    c.NuevoTipo = QStringLiteral("Pieza");
    m_filas.append(c);
    return m_filas.last();
}

// A row whose ComponenteVariable is neither "SI" nor "NO" is shown whatever the boxes say.
bool TEstructuraVariablePedido::Visible(const TComponenteVariable& Fila, bool VerVariables, bool VerFijos)
{
    if (!VerVariables && Fila.ComponenteVariable == QLatin1String("SI"))
        return false;
    if (!VerFijos && Fila.ComponenteVariable == QLatin1String("NO"))
        return false;
    return true;
}

// The rows are prepared before the transaction opens, and the delete comes before the insert so
// that the old and new rows of the line do not mix. An exception, including one raised from
// PuntoControl, ends as false with its text in Error.
bool TEstructuraVariablePedido::Grabar(QString* Error)
{
    TFilasLista filas;
    // Null texts become empty ones here, so the text columns are stored as '' and not as NULL.
    for (const TComponenteVariable& c : m_filas)
        filas.append({m_registro, m_linea, c.Linea, TextoNoNulo(c.CodigoArticulo), TextoNoNulo(m_ruta),
                      TextoNoNulo(c.CodigoComponente), TextoNoNulo(c.CodigoRutaComponente),
                      TextoNoNulo(c.NuevoComponente), TextoNoNulo(c.CodigoRutaNuevoComponente), c.NuevaCantidad,
                      TextoNoNulo(c.NuevoTipo), c.NuevaOperacion, TextoNoNulo(c.ComponenteVariable),
                      TextoNoNulo(c.DescuentoManual)});
    try {
        TTransaccion t(m_db);
        const TSqlResult borrado = Conexion().Execute(
            QStringLiteral("DELETE FROM COMPOPED WHERE NumeroRegistro = ? AND LineaRegistro = ?"), {m_registro, m_linea});
        if (!borrado.ok) {
            if (Error)
                *Error = borrado.error;
            return t.Fallar();
        }
        if (PuntoControl)
            PuntoControl("Borradas");
        if (!InsertarLista(Conexion(), QStringLiteral("COMPOPED"), ColumnasCompoped(), filas, Error))
            return t.Fallar();
        if (PuntoControl)
            PuntoControl("Insertadas");
        return t.Confirmar();
    } catch (const std::exception& e) {
        // The guard has rolled the transaction back: the old rows stand.
        if (Error)
            *Error = QString::fromUtf8(e.what());
        return false;
    }
}

// Touches neither the working copy nor its route. Deleting when the line has no stored rows also
// answers true.
bool TEstructuraVariablePedido::Eliminar(QString* Error)
{
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("DELETE FROM COMPOPED WHERE NumeroRegistro = ? AND LineaRegistro = ?"), {m_registro, m_linea});
    if (!r.ok && Error)
        *Error = r.error;
    return r.ok;
}

void TEstructuraVariablePedido::OlvidarCifras() { m_cifras.clear(); }

// Drops repeated codes, then asks in blocks of at most kValoresPorLista. The results are added to
// m_cifras without clearing what it already holds.
void TEstructuraVariablePedido::LeerCifras(const QStringList& Codigos)
{
    QStringList codigos;
    for (const QString& c : Codigos)
        if (!codigos.contains(c))
            codigos << c;
    for (qsizetype desde = 0; desde < codigos.size(); desde += kValoresPorLista) {
        const QStringList trozo = codigos.mid(desde, kValoresPorLista);
        const QHash<QString, TCifrasArticulo> leidas = LeerCifrasArticulos(trozo);
        for (const QString& c : trozo) {
            const TCifrasArticulo a = leidas.value(c);
            // A code without figures is kept as zeros, so that it is not asked again.
            m_cifras.insert(c, {a.Stock, a.Reservado, a.PteRecibir});
        }
    }
}

TCifrasComponente TEstructuraVariablePedido::Cifras(const TComponenteVariable& Fila)
{
    // The same choice of code is made below for the bulk read; if the two differed, rows would
    // miss the cache and be read one at a time.
    const QString codigo = Fila.NuevoComponente.isEmpty() ? Fila.CodigoComponente : Fila.NuevoComponente;
    if (!m_cifras.contains(codigo)) {
        QStringList codigos{codigo};
        // An empty cache marks the first request since the copy was filled, so the codes of all
        // rows are read along with this one. Later, a code typed into a row is simply missing and
        // is read alone.
        if (m_cifras.isEmpty())
            for (const TComponenteVariable& f : m_filas)
                codigos << (f.NuevoComponente.isEmpty() ? f.CodigoComponente : f.NuevoComponente);
        LeerCifras(codigos);
    }
    return m_cifras.value(codigo);
}

QString TEstructuraVariablePedido::Descripcion(const QString& Codigo)
{
    if (Codigo.isEmpty())
        return QString();
    // Keyed by article code and not by row, so the entries stay valid when the copy is rebuilt. An
    // empty description is kept too, which spares asking again for an unknown code.
    const auto it = m_descripciones.constFind(Codigo);
    if (it != m_descripciones.constEnd())
        return *it;
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {Codigo});
    const QString d = r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]) : QString();
    m_descripciones.insert(Codigo, d);
    return d;
}

// Asks the database each time, without the description cache, so an article created while the line
// is being edited is found.
bool TEstructuraVariablePedido::ExisteArticulo(const QString& Codigo)
{
    if (Codigo.isEmpty())
        return false;
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE Codigo = ?"), {Codigo});
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toInt() > 0;
}
