// Structures of articles and orders as outlines: the bill of materials of an article and
// route, level by level; the components of a manufacturing order; the orders derived from an
// order; the structure adjusted by a customer order line's variants with the quantity of each
// item per unit; the check that the components are available; article trees with their routes
// and versions. Each (article, route) is read once per outline, however often it appears.
#include "stock/TMDAlmacen.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/dataset/Field.h"
#include "stock/ArbolEstructura.h"
#include "stock/ReglasPendientes.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <utility>

namespace
{
constexpr int kNivelPregunta = 20;
constexpr int kMaximoArticulosArbol = 3000;

// A part of a node's text ("article;route;...").
QString ParteNodo(const QString& texto, int i) { return texto.section(QLatin1Char(';'), i, i); }
// An empty text bound as a text, not as NULL.
QString NoNulo(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

struct TTextosGuarda
{
    QString pregunta;
    QString aviso;
};

const TTextosGuarda kGuardaArticulo{
    QStringLiteral("El árbol de ésta referencia podría tener un desarrollo infinito. ¿Desea abortar la "
                   "construcción del mismo?"),
    QStringLiteral("¡El árbol de ésta referencia tiene un desarrollo excesivo!")};
const TTextosGuarda kGuardaArticuloOF{kGuardaArticulo.pregunta,
                                      QStringLiteral("¡ El árbol de ésta referencia tiene un desarrollo excesivo !")};
const TTextosGuarda kGuardaOrden{
    QStringLiteral("El árbol de ésta Orden podría tener un desarrollo infinito. ¿Desea abortar la "
                   "construcción del mismo?"),
    QStringLiteral("¡ El árbol de ésta Orden tiene un desarrollo excesivo !")};

// Grows the outline in passes: in each, every item without children that `expandir` accepts
// gets the children `hijos` gives it, placed right after it; the pass visits as many items as
// the outline had when it began, so items added during a pass shift the later ones and the pass
// goes on into them. A tree deeper than 20 levels asks once whether to stop (a structure may
// contain itself); one deeper than 100 stops with a warning. With `unaVez` the building ends
// after the first item whose children were read. The callbacks get the item's number and text.
//
// An item once visited never changes again (its children were read, or it was refused), so
// only the items not yet visited are walked, in display order: they are a stack whose top is
// the next one, the children of the item visited going on top. Each item's number is its key
// plus the items added since it was (all of them before it), so a pass ends without counting;
// the items are linked while growing, so adding one costs the same whatever the size.
void CrecerArbol(TArbolEstructura& arbol, const std::function<bool(int, const QString&)>& expandir,
                 const std::function<QStringList(int, const QString&)>& hijos, const TTextosGuarda& textos,
                 bool unaVez = false)
{
    struct TEslabon
    {
        QString texto;
        int nivel;
        int siguiente; // -1 after the last item
        int clave;     // its number less the items added before it was
    };
    std::vector<TEslabon> items;
    std::vector<int> pendientes; // the items not yet visited, the next one last
    items.reserve(size_t(arbol.Count()));
    for (int i = 1; i <= arbol.Count(); ++i)
        items.push_back({arbol.Texto(i), arbol.Nivel(i), i < arbol.Count() ? i : -1, i});
    for (int i = arbol.Count(); i >= 1; --i)
        if (!arbol.TieneHijos(i))
            pendientes.push_back(i - 1);
    const auto volcar = [&] {
        arbol.Clear();
        for (int k = items.empty() ? -1 : 0; k != -1; k = items[size_t(k)].siguiente)
            arbol.AddEnNivel(items[size_t(k)].texto, items[size_t(k)].nivel);
    };
    // The first pass visits every item there was, those with children too.
    int nivelInicial = 1;
    for (const TEslabon& e : items)
        nivelInicial = std::max(nivelInicial, e.nivel);
    int nivel = 1, anadidos = 0;
    bool preguntado = false;
    for (bool primera = true;; primera = false) {
        if (nivel > kNivelPregunta && !preguntado) {
            preguntado = true;
            QString respuesta;
            MensajeConfirmacion(textos.pregunta, QStringLiteral("NO"), respuesta);
            if (respuesta == QLatin1String("SI"))
                return volcar();
        }
        if (nivel > kNivelMaximoEstructura) {
            MensajeAviso(textos.aviso);
            return volcar();
        }
        const int n = int(items.size());
        bool anadido = false;
        while (!pendientes.empty()) {
            const int k = pendientes.back();
            const int posicion = items[size_t(k)].clave + anadidos;
            if (posicion > n)
                break;
            pendientes.pop_back();
            const int nivelItem = items[size_t(k)].nivel;
            nivel = std::max(nivel, nivelItem);
            const QString texto = items[size_t(k)].texto;
            if (!expandir(posicion, texto))
                continue;
            const QStringList nuevos = hijos(posicion, texto);
            anadidos += int(nuevos.size());
            int tras = k;
            const size_t primero = items.size();
            for (int j = 0; j < nuevos.size(); ++j) {
                items.push_back({nuevos[j], nivelItem + 1, items[size_t(tras)].siguiente, posicion + 1 + j - anadidos});
                tras = items[size_t(tras)].siguiente = int(items.size()) - 1;
            }
            for (size_t j = items.size(); j > primero; --j)
                pendientes.push_back(int(j) - 1);
            anadido = anadido || !nuevos.isEmpty();
            if (unaVez)
                return volcar();
        }
        if (primera)
            nivel = std::max(nivel, nivelInicial);
        if (!anadido)
            return volcar();
    }
}

// One routing component row.
struct TComponente
{
    QString componente, ruta;
    int secuencia = 0;
    double cantidad = 0;
    QString tipo;
    int operacion = 0;
    QString TextoNodo() const
    {
        return componente + QLatin1Char(';') + ruta + QLatin1Char(';') + QString::number(secuencia) +
               QLatin1Char(';') + FieldText::FloatToStr(cantidad) + QLatin1Char(';') + tipo;
    }
};

// The components of each (article, route), read once. The outline asks for one item at a time,
// but the children of the items read are the next ones it will ask for: each read takes, with
// the article asked, every article those children name that was not read yet, so a structure
// is read in about one statement per level (a bound list of up to kValoresPorLista articles,
// every route of each) instead of one per article. Codes and routes compare without regard to
// case, as the columns compare them.
class TCacheComponentes
{
public:
    explicit TCacheComponentes(TSqlConnection& c) : m_c(c) {}
    const QVector<TComponente>& De(const QString& articulo, const QString& ruta)
    {
        const QString clave = Clave(articulo, ruta);
        auto it = m_filas.constFind(clave);
        if (it != m_filas.cend())
            return *it;
        if (!m_leidos.contains(articulo.toLower())) {
            Anunciar(articulo, clave);
            Leer();
            it = m_filas.constFind(clave);
            if (it != m_filas.cend())
                return *it;
        }
        return *m_filas.insert(clave, {});
    }
    const TComponente* Secuencia(const QString& articulo, const QString& ruta, int secuencia)
    {
        for (const TComponente& c : De(articulo, ruta))
            if (c.secuencia == secuencia)
                return &c;
        return nullptr;
    }

private:
    static QString Clave(const QString& articulo, const QString& ruta)
    {
        return articulo.toLower() + QChar(0) + ruta.toLower();
    }
    // An (article, route) that will be asked for: its article goes into the next read.
    void Anunciar(const QString& articulo, const QString& clave)
    {
        const QString a = articulo.toLower();
        if (articulo.isEmpty() || m_leidos.contains(a) || m_filas.contains(clave))
            return;
        m_deseados.insert(clave);
        if (!m_anunciados.contains(a)) {
            m_anunciados.insert(a);
            m_pendientes << articulo;
        }
    }
    void Leer()
    {
        const QSet<QString> deseados = std::exchange(m_deseados, {});
        const QStringList articulos = std::exchange(m_pendientes, {});
        m_anunciados.clear();
        QHash<QString, QVector<TComponente>> leidas;
        for (const QVariantList& trozo : TrozosLista(articulos)) {
            const TListaLigada lista = ListaLigadaPorClave(m_c, trozo, QStringLiteral("citext"));
            const TSqlResult r = m_c.Execute(
                QStringLiteral("SELECT CodigoArticulo, COALESCE(CodigoRuta, ''), CodigoComponente, CodigoRutaComponente,"
                               " NumeroSecuencia, Cantidad, Tipo, NumeroOperacion FROM COMPONEN WHERE CodigoArticulo") +
                    lista.Condicion + QStringLiteral(" ORDER BY NumeroSecuencia, CodigoComponente"),
                lista.Valores);
            if (r.ok)
                for (const auto& f : r.rows)
                    leidas[Clave(TextoValor(f[0]), TextoValor(f[1]))].append(
                        {TextoValor(f[2]), TextoValor(f[3]), f[4].toInt(), f[5].toDouble(), TextoValor(f[6]),
                         f[7].toInt()});
        }
        for (const QString& a : articulos)
            m_leidos.insert(a.toLower());
        for (auto it = leidas.cbegin(); it != leidas.cend(); ++it)
            m_filas.insert(it.key(), it.value());
        for (const QString& clave : deseados)
            for (const TComponente& c : m_filas.value(clave))
                Anunciar(c.componente, Clave(c.componente, c.ruta));
    }

    TSqlConnection& m_c;
    QHash<QString, QVector<TComponente>> m_filas; // by Clave, of the articles read
    QSet<QString> m_leidos;                       // the articles read, lower-cased
    QSet<QString> m_deseados;                     // the keys announced since the last read
    QSet<QString> m_anunciados;                   // their articles, lower-cased
    QStringList m_pendientes;                     // the same as first spelled
};

void OutlineArticulo(TCacheComponentes& cache, const QString& articulo, const QString& ruta,
                     const QString& modo, TArbolEstructura& arbol)
{
    arbol.Clear();
    arbol.Add(articulo + QLatin1Char(';') + ruta);
    if (articulo.isEmpty())
        return;
    const bool normal = modo == QLatin1String("Normal");
    CrecerArbol(
        arbol,
        [&](int i, const QString& t) { return !normal || i == 1 || ParteNodo(t, 4) == QLatin1String("Conjunto"); },
        [&](int, const QString& t) {
            QStringList hijos;
            for (const TComponente& c : cache.De(ParteNodo(t, 0), ParteNodo(t, 1)))
                hijos << c.TextoNodo();
            return hijos;
        },
        kGuardaArticulo, modo == QLatin1String("Nivel 1"));
}

// The variant rows of one customer order line.
struct TVariante
{
    QString articulo, ruta, componente, rutaComponente, nuevo, rutaNuevo, nuevoTipo;
    double nuevaCantidad = 0;
    int nuevaOperacion = 0;
    bool tieneCantidad = false;
};

QVector<TVariante> LeerVariantes(TSqlConnection& c, const QString& pedido)
{
    QVector<TVariante> v;
    bool okR = false, okL = false;
    const int registro = pedido.section(QLatin1Char('/'), 0, 0).toInt(&okR);
    const int linea = pedido.section(QLatin1Char('/'), 1, 1).toInt(&okL);
    if (!okR || !okL)
        return v;
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT CodigoArticulo, CodigoRuta, CodigoComponente, CodigoRutaComponente,"
                       " NuevoComponente, CodigoRutaNuevoComponente, NuevoTipo, NuevaCantidad, NuevaOperacion"
                       " FROM COMPOPED WHERE NumeroRegistro = ? AND LineaRegistro = ?"),
        {registro, linea});
    if (r.ok)
        for (const auto& f : r.rows)
            v.append({TextoValor(f[0]), TextoValor(f[1]), TextoValor(f[2]), TextoValor(f[3]),
                      TextoValor(f[4]), TextoValor(f[5]), TextoValor(f[6]), f[7].toDouble(),
                      f[8].toInt(), !f[7].isNull()});
    return v;
}

// The variant of a child under its parent, by the replaced component or by the new one.
const TVariante* BuscarVariante(const QVector<TVariante>& vs, const QString& padre, const QString& hijo,
                                bool porNuevo)
{
    for (const TVariante& v : vs)
        if (v.articulo == ParteNodo(padre, 0) && v.ruta == ParteNodo(padre, 1) &&
            (porNuevo ? v.nuevo : v.componente) == ParteNodo(hijo, 0) &&
            (porNuevo ? v.rutaNuevo : v.rutaComponente) == ParteNodo(hijo, 1))
            return &v;
    return nullptr;
}

// Replaces items by their variants until a pass replaces none; false when a variant chain
// does not settle.
bool AplicarVariantes(TArbolEstructura& arbol, const QVector<TVariante>& vs, TCacheComponentes& cache)
{
    const int limite = 10 * arbol.Count() + 100;
    int reemplazos = 0;
    for (int i = 2; i <= arbol.Count(); ++i) {
        const QString texto = arbol.Texto(i);
        const TVariante* v = BuscarVariante(vs, arbol.Texto(arbol.Padre(i)), texto, false);
        if (!v)
            continue;
        const bool conjunto = v->nuevoTipo == QLatin1String("Conjunto");
        const bool pieza = v->nuevoTipo == QLatin1String("Pieza");
        if ((v->nuevo == ParteNodo(texto, 0) && v->rutaNuevo == ParteNodo(texto, 1) &&
             conjunto == arbol.TieneHijos(i)) ||
            (!conjunto && !pieza))
            continue;
        if (++reemplazos > limite)
            return false;
        // The item keeps its place; its old children go with the old component.
        arbol.Podar(i);
        arbol.SetTexto(i, pieza ? v->nuevo : v->nuevo + QLatin1Char(';') + v->rutaNuevo);
        if (conjunto)
            for (const TComponente& c : cache.De(v->nuevo, v->rutaNuevo))
                arbol.AddChild(i, c.componente + QLatin1Char(';') + c.ruta);
        i = 1; // the pass starts again from item 2
    }
    return true;
}
} // namespace

void TMDAlmacen::CreaOutlineArticulo(const QString& CodigoArticulo, const QString& CodigoRuta,
                                     const QString& Modo, TArbolEstructura& Outline)
{
    TCacheComponentes cache(Conexion());
    OutlineArticulo(cache, CodigoArticulo, CodigoRuta, Modo, Outline);
}

void TMDAlmacen::CreaOutlineArticuloOF(int NumeroOrden, TArbolEstructura& Outline)
{
    Outline.Clear();
    const QVariant articulo = Valor(QStringLiteral("SELECT CodigoArticulo FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
    if (!articulo.isValid())
        return;
    // The order's component rows by the article they are used for, read at once.
    QHash<QString, QStringList> componentes;
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT CodigoArticulo, CodigoComponente FROM CORDEN"
                                                 " WHERE NumeroOrden = ? ORDER BY CodigoArticulo, NumeroOperacion"),
                                  {NumeroOrden});
    if (!r.ok)
        return;
    for (const auto& f : r.rows)
        componentes[TextoValor(f[0])] << TextoValor(f[1]);
    Outline.Add(TextoValor(articulo));
    CrecerArbol(
        Outline, [](int, const QString&) { return true; },
        [&](int, const QString& t) { return componentes.value(t); },
        kGuardaArticuloOF);
}

void TMDAlmacen::CreaOutlineOF(int NumeroOrden, TArbolEstructura& Outline)
{
    Outline.Clear();
    Outline.Add(QString::number(NumeroOrden));
    if (NumeroOrden == 0)
        return;
    QHash<QString, QStringList> derivadas;
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT OrdenPrincipal, Numero FROM ORDEN"
                                                 " WHERE OrdenPrincipal <> 0 ORDER BY OrdenPrincipal, Numero"));
    if (r.ok)
        for (const auto& f : r.rows)
            derivadas[f[0].toString()] << f[1].toString();
    CrecerArbol(
        Outline, [](int, const QString&) { return true; }, [&](int, const QString& t) { return derivadas.value(t); },
        kGuardaOrden);
}

void TMDAlmacen::ConstruyeEstructuraComponentes(const QString& CodigoArticulo, const QString& CodigoRuta,
                                                const QString& NumeroPedido, const QString& Modo,
                                                bool IncluirEstructurasVariables, TArbolEstructura& Outline,
                                                QStringList& ListaDatos)
{
    TCacheComponentes cache(Conexion());
    OutlineArticulo(cache, CodigoArticulo, CodigoRuta, Modo, Outline);
    const bool variantes = IncluirEstructurasVariables && !NumeroPedido.isEmpty();
    const QVector<TVariante> vs = variantes ? LeerVariantes(Conexion(), NumeroPedido) : QVector<TVariante>();
    if (variantes && !AplicarVariantes(Outline, vs, cache))
        MensajeAviso(QStringLiteral("¡Las variantes del pedido %1 se sustituyen entre sí sin fin!").arg(NumeroPedido));
    // Quantity per unit of the top article: the parent's times the item's own. An item of the
    // routing (it carries its sequence) takes the routing's quantity, or its variant's when
    // the variant kept it; an item a variant brought takes the variant's; any other counts 1,
    // and the user is told which. Type and operation likewise.
    QVector<double> cantidades(Outline.Count() + 1, 1.0);
    // Each item's parent in one walk: the last item seen one level up.
    QVector<int> padres(Outline.Count() + 1, 0), ultimoEnNivel(1, 0);
    for (int i = 1; i <= Outline.Count(); ++i) {
        const int nivel = Outline.Nivel(i);
        ultimoEnNivel.resize(nivel + 1);
        padres[i] = ultimoEnNivel[nivel - 1];
        ultimoEnNivel[nivel] = i;
    }
    QStringList sinCantidad;
    QVector<QString> lineas(Outline.Count() + 1);
    lineas[1] = QStringLiteral("1");
    for (int i = 2; i <= Outline.Count(); ++i) {
        const int padre = padres[i];
        const QString tp = Outline.Texto(padre), t = Outline.Texto(i);
        const bool deRuta = !ParteNodo(t, 2).isEmpty();
        const TComponente* c =
            deRuta ? cache.Secuencia(ParteNodo(tp, 0), ParteNodo(tp, 1), ParteNodo(t, 2).toInt())
                   : nullptr;
        const TVariante* v = variantes ? BuscarVariante(vs, tp, t, !deRuta) : nullptr;
        double q = 1;
        if (v && v->tieneCantidad && (!deRuta || (v->nuevo == ParteNodo(t, 0) && v->rutaNuevo == ParteNodo(t, 1))))
            q = v->nuevaCantidad;
        else if (c)
            q = c->cantidad;
        else
            sinCantidad << ParteNodo(t, 0);
        cantidades[i] = cantidades[padre] * q;
        QString tipo = c ? c->tipo : QStringLiteral("Pieza");
        int operacion = c ? c->operacion : 0;
        if (v) {
            tipo = v->nuevoTipo;
            operacion = v->nuevaOperacion;
        }
        lineas[i] = FieldText::FloatToStr(cantidades[i]) + QLatin1Char('|') + tipo + QLatin1Char('|') +
                    QString::number(operacion);
    }
    if (!sinCantidad.isEmpty())
        MensajeAviso(QStringLiteral("¡No consta la cantidad de %1 en la estructura; se toma 1 por unidad!")
                         .arg(sinCantidad.join(QStringLiteral(", "))));
    ListaDatos = QStringList(lineas.begin() + 1, lineas.end());
}

bool TMDAlmacen::HayMaterialesDisponibles(const QString& CodigoArticulo, const QString& CodigoRuta,
                                          const QString& CodigoAlmacen, double Cantidad,
                                          QString& ListaMateriales)
{
    ListaMateriales.clear();
    TArbolEstructura arbol;
    QStringList datos;
    ConstruyeEstructuraComponentes(CodigoArticulo, CodigoRuta, {}, QStringLiteral("Normal"), false, arbol, datos);
    const bool porAlmacen = m_parametros.ControlAlmacenes == QLatin1String("SI") && !CodigoAlmacen.isEmpty();
    bool hay = true;
    for (int i = 1; i <= arbol.Count(); ++i) {
        if (arbol.TieneHijos(i))
            continue;
        const double q = TextoANumero(datos.value(i - 1).section(QLatin1Char('|'), 0, 0));
        const QString articulo = ParteNodo(arbol.Texto(i), 0);
        const double disponible = (porAlmacen ? StockAlmacen(articulo, CodigoAlmacen) : StockArticulo(articulo)) +
                                  CantidadPteRecibir(articulo) + PendienteFabricacion(articulo) -
                                  ReservadoFabricacion(articulo) - CantidadPteEnviar(articulo);
        if (disponible < Cantidad * q) {
            ListaMateriales += datos.value(i - 1) + kCRLF;
            hay = false;
        }
    }
    return hay;
}

// ---- Article trees ----

bool EsNodoRuta(const TArbolEstructura& Arbol, int Nodo) { return Arbol.Texto(Nodo).startsWith(QLatin1String("Ruta:")); }
bool EsNodoVersion(const TArbolEstructura& Arbol, int Nodo)
{
    return Arbol.Texto(Nodo).startsWith(QStringLiteral("Versión:"));
}
bool EsNodoDeHijosDeArticulo(const TArbolEstructura& Arbol, int Nodo)
{
    return EsNodoRuta(Arbol, Nodo) || EsNodoVersion(Arbol, Nodo);
}
bool EsNodoArticulo(const TArbolEstructura& Arbol, int Nodo)
{
    return Nodo >= 1 && Nodo <= Arbol.Count() && !EsNodoDeHijosDeArticulo(Arbol, Nodo);
}
bool EsNodoArticuloConHijos(const TArbolEstructura& Arbol, int Nodo)
{
    return Arbol.TieneHijos(Nodo) && EsNodoDeHijosDeArticulo(Arbol, Arbol.PrimerHijo(Nodo));
}

void TMDAlmacen::GetTreeViewArticulo(const QStringList& ListaArticulos, TArbolEstructura& Arbol,
                                     const QString& Opciones)
{
    Arbol.Clear();
    if (ListaArticulos.isEmpty())
        return;
    if (ListaArticulos.size() > kMaximoArticulosArbol) {
        MensajeAviso(QStringLiteral("El número de registros es excesivo. Filtre los datos con la preselección por favor."));
        return;
    }
    for (const QString& a : ListaArticulos)
        Arbol.Add(a);
    if (Opciones.contains(QLatin1String("ConVersiones")) || Opciones.contains(QLatin1String("ConRutas")))
        FillTreeViewUd(ListaArticulos, Arbol, Opciones);
}

bool TMDAlmacen::FillTreeViewUd(const QStringList& ListaArticulos, TArbolEstructura& Arbol,
                                const QString& Opciones)
{
    bool anadido = false;
    for (const QString& articulo : ListaArticulos) {
        const int nodo = Arbol.Buscar(articulo);
        if (nodo == 0)
            continue;
        while (Arbol.TieneHijos(nodo) && EsNodoDeHijosDeArticulo(Arbol, nodo + 1))
            Arbol.Delete(nodo + 1);
        if (Opciones.contains(QLatin1String("ConVersiones"))) {
            const QStringList versiones = ListaVersiones(articulo).split(kCRLF, Qt::SkipEmptyParts);
            for (auto it = versiones.crbegin(); it != versiones.crend(); ++it, anadido = true)
                Arbol.AddChildFirst(nodo, QStringLiteral("Versión: ") + *it);
        }
        if (Opciones.contains(QLatin1String("ConRutas"))) {
            const TSqlResult r = Ejecutar(QStringLiteral("SELECT DISTINCT COALESCE(CodigoRuta, '') FROM RUTA"
                                                         " WHERE CodigoArticulo = ? ORDER BY 1"),
                                          {articulo});
            if (r.ok)
                for (auto it = r.rows.crbegin(); it != r.rows.crend(); ++it, anadido = true)
                    Arbol.AddChildFirst(nodo, QStringLiteral("Ruta: ") + TextoValor((*it)[0]));
        }
    }
    return anadido;
}

// ---- Versions and routes ----

QString TMDAlmacen::VersionActual(const QString& CodigoArticulo)
{
    return TextoValor(Valor(QStringLiteral("SELECT Version FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo}));
}

QString TMDAlmacen::ListaVersiones(const QString& CodigoArticulo)
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT Version, OtrasVersiones FROM ARTICULO WHERE Codigo = ?"),
                                  {CodigoArticulo});
    if (!r.ok || r.rows.isEmpty())
        return {};
    QStringList versiones =
        TextoValor(r.rows[0][1])
            .split(QRegularExpression(QStringLiteral("[\\s]+")), Qt::SkipEmptyParts);
    if (!TextoValor(r.rows[0][0]).isEmpty())
        versiones << TextoValor(r.rows[0][0]);
    versiones.sort();
    versiones.removeDuplicates();
    QString texto;
    for (const QString& v : versiones)
        texto += v + kCRLF;
    return texto;
}

QString TMDAlmacen::VersionARuta(const QString& CodigoArticulo, const QString& Version, const QString& Opciones)
{
    const QString estado = Opciones.contains(QLatin1String("IncluirDisconinuadas"))
                               ? QString()
                               : QStringLiteral(" AND (Situacion = 'En Vigor' OR Situacion = '' OR Situacion IS NULL)");
    // The version's first route (possibly the empty one) and whether it has any, at once.
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT MIN(COALESCE(CodigoRuta, '')), COUNT(*) FROM RUTA"
                                                 " WHERE CodigoArticulo = ? AND Version = ?") + estado,
                                  {CodigoArticulo, Version});
    if (r.ok && !r.rows.isEmpty() && r.rows[0][1].toInt() > 0)
        return TextoValor(r.rows[0][0]);
    if (Opciones.contains(QLatin1String("GetRutaNula")))
        return QStringLiteral("null");
    return TextoValor(Valor(QStringLiteral("SELECT MIN(CodigoRuta) FROM RUTA WHERE CodigoArticulo = ?") + estado,
                       {CodigoArticulo}));
}

QString TMDAlmacen::RutaAVersion(const QString& CodigoArticulo, const QString& CodigoRuta)
{
    return TextoValor(Valor(QStringLiteral("SELECT MAX(Version) FROM RUTA WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                       {CodigoArticulo, CodigoRuta}));
}
