/*
 * Builds the list of operations of an order and turns it into the boxes of a progress strip.
 * OperacionesOrden orders a manufacturing order's operations by walking its component tree from
 * the bottom up, while OperacionesOrdenTrab takes a work order's units in the order the query
 * returns them. Both give the same intermediate records, from which the public lists take the
 * names and Tira adds the reported degrees and final labels. A failed read of the operations gives
 * an empty result without a message.
 */
#include "sales/orders/AvanceOperaciones.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/ArbolEstructura.h"
#include "stock/TMDAlmacen.h"

#include <QHash>

// One operation before it is drawn. The end mark is kept as a flag and not in the text, because
// the last operation is known only after the list has been put together.
struct TAvanceOperaciones::TOperacion
{
    QString entrada;  // without "|FIN"
    QString clave;    // the key its work parts are reported under (sequence or unit)
    QString etiqueta; // before " ? " replaces an empty one
    bool fin = false;
};

namespace
{
const QString kMarcaFin = QStringLiteral("|FIN");
const QString kNodoHecho = QStringLiteral("*");

// The operations of a manufacturing order with their process and supplier; a supplier's code
// is kept as text in CodigoProceso.
const QString kSqlOperacionesOrden = QStringLiteral(
    "SELECT OO.CodigoComponente, OO.NumeroSecuencia, OO.NumeroOperacion, OO.TipoOperacion,"
    " P.Codigo, P.Abreviatura, P.Descripcion, PROV.Codigo, PROV.Nombre"
    " FROM OORDEN OO"
    " LEFT OUTER JOIN PROCESO P ON P.Codigo = OO.CodigoProceso"
    " LEFT OUTER JOIN PROVEEDR PROV ON CAST(PROV.Codigo AS VARCHAR(10)) = OO.CodigoProceso"
    " WHERE OO.NumeroOrden = ?"
    " ORDER BY OO.CodigoComponente, OO.NumeroOperacion, OO.NumeroSecuencia");

const QString kSqlUnidadesOrdenTrab = QStringLiteral(
    "SELECT UD.Unidad, UD.CodigoOperacion, P.Codigo, P.Abreviatura, P.Descripcion"
    " FROM UDADINT UD"
    " LEFT OUTER JOIN PROCESO P ON P.Codigo = UD.CodigoProceso"
    " WHERE UD.NumeroOrden = ?"
    " ORDER BY UD.NumeroOrden, UD.Unidad, UD.CodigoOperacion");

// Tira reads both degree statements by position: first the key, which must match
// TOperacion::clave, then the highest degree.
const QString kSqlGradosOrden = QStringLiteral(
    "SELECT P.NumeroSecuencia, MAX(P.GradoAvance) FROM PARTE P WHERE P.NumeroOrden = ? GROUP BY P.NumeroSecuencia");
const QString kSqlGradosOrdenTrab = QStringLiteral(
    "SELECT P.Unidad, MAX(P.GradoAvance) FROM PARTEF P WHERE P.NumeroOrden = ? GROUP BY P.Unidad");

// A process's label: its abbreviation, or the first three letters of its description.
QString EtiquetaProceso(const QVariant& Abreviatura, const QVariant& Descripcion)
{
    const QString abreviatura = TextoValor(Abreviatura).trimmed();
    return !abreviatura.isEmpty() ? abreviatura : TextoValor(Descripcion).left(3);
}

// The text key the engine compares component codes by (case-insensitive, accent-sensitive).
QString ClaveTexto(const QString& Texto) { return Texto.toCaseFolded(); }

// A candidate waits while a sub-assembly between its first and its last child is not done.
bool EsperaASusHijos(const TArbolEstructura& Arbol, int Nodo)
{
    // Relies on the tree numbering a node's descendants right after it, so the range up to the
    // last child covers every earlier branch. What hangs below the last child needs no look: that
    // child has children itself and stays undone until they are done. Nodes without children are
    // ignored, and a node with none does not wait.
    const QVector<int> hijos = Arbol.Hijos(Nodo);
    for (int j = Nodo + 1; !hijos.isEmpty() && j <= hijos.last(); ++j)
        if (Arbol.TieneHijos(j) && Arbol.Texto(j) != kNodoHecho)
            return true;
    return false;
}
} // namespace

TAvanceOperaciones::TAvanceOperaciones(TSqlConnection& Conexion, TMDAlmacen& Almacen)
    : m_conexion(Conexion)
    , m_almacen(Almacen)
{
}

QVector<TAvanceOperaciones::TOperacion> TAvanceOperaciones::OperacionesOrden(int NumeroOrden,
                                                                             const QString& CodigoArticulo)
{
    if (CodigoArticulo.isEmpty())
        return {};
    TArbolEstructura arbol;
    m_almacen.CreaOutlineArticuloOF(NumeroOrden, arbol);
    if (arbol.Count() == 0)
        return {};
    // The passes below scan the whole tree again for each level still waiting, so the size is
    // limited before any of that work starts.
    if (arbol.Count() > kMaximoNodosArbolAvance) {
        MensajeAviso(QStringLiteral("¡ El árbol de ésta referencia tiene un desarrollo excesivo !"));
        return {};
    }
    // Every operation of the order at once, by component.
    QHash<QString, QVector<TOperacion>> porComponente;
    const TSqlResult r = m_conexion.Execute(kSqlOperacionesOrden, {NumeroOrden});
    if (!r.ok)
        return {};
    for (const auto& f : r.rows) {
        TOperacion o;
        o.entrada = TextoValor(f[0]) + QLatin1Char('|') + TextoValor(f[1]) + QLatin1Char('|') + TextoValor(f[2]);
        // The sequence goes through an integer here and in Tira, so that both sides write the key
        // alike.
        o.clave = QString::number(f[1].toInt());
        // CodigoProceso may match a process and a supplier at once, for instance a code 12 present
        // in both tables. Both are joined and TipoOperacion chooses which one gives the label;
        // without a match it stays empty and Tira puts " ? ".
        if (TextoValor(f[3]) == QLatin1String("Interna")) {
            if (!f[4].isNull())
                o.etiqueta = EtiquetaProceso(f[5], f[6]);
        } else if (!f[7].isNull()) {
            o.etiqueta = TextoValor(f[8]).left(3);
        }
        porComponente[ClaveTexto(TextoValor(f[0]))].append(o);
    }
    // Passes over the tree: a component is taken once every sub-assembly below it was, so the
    // deepest come first; the only node of a tree without components is taken as it is.
    QVector<TOperacion> lista;
    // Example: node 1 has children 2 and 4, and node 2 has child 3. In the first pass 1 waits for
    // 2, and 2 is taken since 3 has no children. The second pass takes 1, and the third marks
    // nothing and ends the loop. Nodes 3 and 4 are skipped as bought parts.
    for (bool marcado = true; marcado;) {
        marcado = false;
        const int n = arbol.Count();
        for (int i = 1; i <= n; ++i) {
            const QString texto = arbol.Texto(i);
            if (texto == kNodoHecho || !(arbol.TieneHijos(i) || n == 1) || EsperaASusHijos(arbol, i))
                continue;
            lista += porComponente.value(ClaveTexto(texto));
            // When the component has no operations this marks the last one of an earlier component
            // again, which already carries the mark. The check covers the case where nothing has
            // been listed yet.
            if (!lista.isEmpty())
                lista.last().fin = true;
            // The mark overwrites the component code in this local tree, which is why the code was
            // copied and looked up first. It both stops a second taking and releases the parent.
            arbol.SetTexto(i, kNodoHecho);
            marcado = true;
        }
    }
    return lista;
}

QVector<TAvanceOperaciones::TOperacion> TAvanceOperaciones::OperacionesOrdenTrab(int NumeroOrden)
{
    const TSqlResult r = m_conexion.Execute(kSqlUnidadesOrdenTrab, {NumeroOrden});
    QVector<TOperacion> lista;
    if (!r.ok)
        return lista;
    for (const auto& f : r.rows) {
        TOperacion o;
        o.entrada = TextoValor(f[0]) + QLatin1Char('|') + TextoValor(f[1]);
        o.clave = TextoValor(f[0]);
        if (!f[2].isNull())
            o.etiqueta = EtiquetaProceso(f[3], f[4]);
        lista.append(o);
    }
    if (!lista.isEmpty())
        lista.last().fin = true;
    return lista;
}

namespace
{
// A template because TOperacion is private to the class: a free function cannot name the type, but
// it can deduce it.
template <class T> QStringList Entradas(const QVector<T>& Operaciones)
{
    QStringList lista;
    for (const auto& o : Operaciones)
        lista << (o.fin ? o.entrada + kMarcaFin : o.entrada);
    return lista;
}
} // namespace

QStringList TAvanceOperaciones::ListaOperacionesOrden(int NumeroOrden, const QString& CodigoArticulo)
{
    return Entradas(OperacionesOrden(NumeroOrden, CodigoArticulo));
}

QStringList TAvanceOperaciones::ListaOperacionesOrdenTrab(int NumeroOrden)
{
    return Entradas(OperacionesOrdenTrab(NumeroOrden));
}

TTiraAvance TAvanceOperaciones::TiraOrden(int NumeroOrden, const QString& CodigoArticulo)
{
    return Tira(OperacionesOrden(NumeroOrden, CodigoArticulo), kSqlGradosOrden, NumeroOrden);
}

TTiraAvance TAvanceOperaciones::TiraOrdenTrab(int NumeroOrden)
{
    return Tira(OperacionesOrdenTrab(NumeroOrden), kSqlGradosOrdenTrab, NumeroOrden);
}

TTiraAvance TAvanceOperaciones::Tira(const QVector<TOperacion>& Operaciones, const QString& SqlGrados,
                                     int NumeroOrden)
{
    TTiraAvance tira;
    // Without operations there is nothing to match the degrees with, so the second statement is
    // not run.
    if (Operaciones.isEmpty())
        return tira;
    // The highest degree of each operation; the first line of a key counts.
    QHash<QString, int> grados;
    const TSqlResult r = m_conexion.Execute(SqlGrados, {NumeroOrden});
    if (r.ok)
        for (const auto& f : r.rows) {
            const QString clave = f[0].typeId() == QMetaType::QString ? TextoValor(f[0])
                                                                      : QString::number(f[0].toInt());
            // Text that is not a number converts to 0, the same degree as an operation nobody has
            // reported on.
            if (!grados.contains(clave))
                grados.insert(clave, TextoValor(f[1]).trimmed().toInt());
        }
    // Only the drawing is cut: with 50 operations the strip has the first 41, and the mark of the
    // 50th does not appear, while the public lists still name all of them.
    const int cajas = std::min<int>(kMaximoCajasAvance, Operaciones.size());
    for (int k = 0; k < cajas; ++k) {
        const TOperacion& o = Operaciones[k];
        TCajaAvance c;
        c.Entrada = o.fin ? o.entrada + kMarcaFin : o.entrada;
        c.Fin = o.fin;
        c.Grado = grados.value(o.clave, 0);
        c.Etiqueta = o.etiqueta.trimmed().isEmpty() ? QStringLiteral(" ? ") : o.etiqueta;
        tira.Cajas.append(c);
    }
    return tira;
}
