// The tree of work orders and templates, and templates made from a work order.
#include "production/workorders/TMDFabricacion.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlListas.h"
#include "production/workorders/FabricacionComun.h"
#include "production/workorders/TMDFabricacionExt.h"

#include <QRegularExpression>
#include <QSet>

#include <functional>

using namespace fabricacion;

namespace
{

// Depths at which GetTreeViewOT deals with a tree that may never end: past the first it asks the
// user once, past the second it stops whatever the answer was.
constexpr int kNivelPregunta = 20;
constexpr int kNivelMaximo = 100;

// Splits at runs of CR or LF, so CR LF and blank lines give no empty entries. Repeated lines are
// kept; callers that need distinct keys filter them.
QStringList LineasLista(const QString& Lista)
{
    QStringList lineas;
    for (const QString& l : Lista.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
        if (!l.trimmed().isEmpty())
            lineas << l.trimmed();
    return lineas;
}

// The key of a node's text: the order number (none when the text is not one) or the template
// code as the database compares it.
QVariant ClaveNodo(const QString& Texto, bool Plantillas)
{
    if (Plantillas)
        return Texto;
    // A text that is not a whole number gives a null key, which callers must test before they put
    // it in a query. Such a node stays in the tree without children.
    bool ok = false;
    const int n = Texto.toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// The form in which keys are compared in memory. Template codes are case-folded to agree with the
// citext comparison of the query: "Mesa" and "MESA" must meet in the same hash entry, or children
// read from the database would not find their node.
QString ClaveTexto(const QVariant& Valor, bool Plantillas)
{
    return Plantillas ? TextoValor(Valor).toCaseFolded() : QString::number(Valor.toLongLong());
}

// Each row of a table keyed by a list of nodes' keys (the key first): one statement per slice
// of keys. Sql has "%1" where the key column's list condition goes.
void RecorrerPorClave(TSqlConnection& c, const QString& Sql, const QVariantList& Claves, bool Plantillas,
                      const std::function<void(const QVector<QVariant>& Fila)>& Fila)
{
    for (const QVariantList& trozo : TrozosLista(Claves)) {
        const TListaLigada l = ListaLigada(c, trozo, Plantillas ? QStringLiteral("citext") : QStringLiteral("integer"));
        // The column the condition applies to must also come first in the SELECT, since the
        // callers group by f[0].
        const TSqlResult r = c.Execute(Sql.arg(l.Condicion), l.Valores);
        for (const auto& f : r.rows)
            Fila(f);
    }
}

// The same rows grouped by the key's text.
QHash<QString, QList<QVector<QVariant>>> LeerPorClave(TSqlConnection& c, const QString& Sql, const QVariantList& Claves,
                                                     bool Plantillas)
{
    QHash<QString, QList<QVector<QVariant>>> filas;
    RecorrerPorClave(c, Sql, Claves, Plantillas,
                     [&](const QVector<QVariant>& f) { filas[ClaveTexto(f[0], Plantillas)].append(f); });
    return filas;
}

} // namespace

// Builds the tree level by level: the listed lines become roots, and each pass reads the children
// of all the nodes added by the pass before. ListaOrdenes is both input and output. An empty list
// returns before the tree is cleared, so the caller's tree stays as it was.
void TMDFabricacion::GetTreeViewOT(QString& ListaOrdenes, TArbolOrdenes& Arbol, const QString& Opciones)
{
    const QStringList raices = LineasLista(ListaOrdenes);
    if (raices.isEmpty())
        return;
    Arbol.Limpiar();
    for (const QString& r : raices)
        Arbol.Agregar(-1, r);
    const bool plantillas = Opciones.contains(QLatin1String("EsPlantilla"));
    const QString sql = plantillas ? QStringLiteral("SELECT PlantillaPrincipal, CodigoPlantilla FROM ORDENFP WHERE "
                                                    "PlantillaPrincipal%1 ORDER BY PlantillaPrincipal, CodigoPlantilla")
                                   : QStringLiteral("SELECT OrdenPrincipal, NumeroOrden FROM ORDENF WHERE "
                                                    "OrdenPrincipal%1 ORDER BY OrdenPrincipal, NumeroOrden");
    // The deepest level read so far. It is raised while a pass collects its nodes and tested at
    // the start of the next one.
    int nivel = 1;
    int desde = 0; // the first node not read yet
    bool preguntado = false;
    for (;;) {
        // An order that names itself (or a cycle) grows one level a pass: ask once, then stop.
        if (nivel > kNivelPregunta && !preguntado) {
            // Only "SI" stops here; another answer lets the tree grow to kNivelMaximo. Both exits
            // keep the nodes already added, and the units are still hung on them if asked for.
            QString respuesta;
            MensajeConfirmacion(QStringLiteral("El árbol de ésta Orden o Plantilla podría tener un desarrollo "
                                               "infinito. ¿Desea abortar la construcción del mismo?"),
                                QStringLiteral("NO"), respuesta);
            if (respuesta == QLatin1String("SI"))
                break;
            preguntado = true;
        }
        if (nivel > kNivelMaximo) {
            MensajeAviso(QStringLiteral("¡ El árbol de ésta Orden o Plantilla tiene un desarrollo excesivo !"));
            break;
        }
        // The nodes added by the last pass (all of them at first) are read in one statement: in
        // the order they were added, which is their order in the tree.
        const int hasta = Arbol.NumeroNodos();
        QList<int> porLeer;
        QVariantList claves;
        QSet<QString> vistas;
        for (int nodo = desde; nodo < hasta; ++nodo) {
            nivel = qMax(nivel, Arbol.NivelNodo(nodo));
            const QVariant clave = ClaveNodo(Arbol.TextoNodo(nodo), plantillas);
            if (clave.isNull())
                continue;
            porLeer << nodo;
            const QString texto = ClaveTexto(clave, plantillas);
            // A key found on several nodes is queried once, but each of those nodes gets the
            // children below. The set lasts one pass only, so it does not break cycles: order 5
            // whose OrdenPrincipal is 5 gains another 5 beneath the last one at each pass.
            if (!vistas.contains(texto)) {
                vistas.insert(texto);
                claves << clave;
            }
        }
        desde = hasta;
        if (porLeer.isEmpty())
            break;
        QHash<QString, QStringList> hijos;
        // The query sorts by child within each parent and a key is in one slice only, so appending
        // keeps the children in order.
        RecorrerPorClave(Conexion(), sql, claves, plantillas, [&](const QVector<QVariant>& f) {
            hijos[ClaveTexto(f[0], plantillas)].append(TextoValor(f[1]));
        });
        // Each added node is a line of its own, even after a list without a final line break.
        if (!ListaOrdenes.isEmpty() && !ListaOrdenes.endsWith(QLatin1Char('\n')))
            ListaOrdenes += QStringLiteral("\r\n");
        bool agregados = false;
        for (int nodo : porLeer) {
            // With list "10" and children 11 and 12, the list becomes "10", "11", "12", each
            // closed by CR LF. The list grows by levels, while the rows of the tree run depth
            // first.
            for (const QString& texto : hijos.value(ClaveTexto(ClaveNodo(Arbol.TextoNodo(nodo), plantillas), plantillas))) {
                Arbol.AgregarNodo(nodo, texto);
                ListaOrdenes += texto + QStringLiteral("\r\n");
                agregados = true;
            }
        }
        // The normal end: the last level read had no children.
        if (!agregados)
            break;
    }
    // Runs last because ListaOrdenes now names the descendants too, so they also get their units.
    // "ConUd" is part of each kind's option, such as "ConUdInternas"; alone it selects no kind.
    if (Opciones.contains(QLatin1String("ConUd")))
        FillTreeViewUd(ListaOrdenes, Arbol, Opciones);
}

// The order itself comes first: if 10 has children 11 and 12, and 11 has child 13, the answer is
// "10|11|13|12|". An order without children gives just its own number and the bar.
QString TMDFabricacion::GetOTHijas(int NumeroOrden, const QString&)
{
    if (NumeroOrden == 0)
        return {};
    TArbolOrdenes arbol;
    QString lista = QString::number(NumeroOrden);
    GetTreeViewOT(lista, arbol, {});
    QString texto;
    for (const QString& t : arbol.Textos())
        texto += t + QLatin1Char('|');
    return texto;
}

// Matches list lines to nodes by their exact text. False also covers the case where old unit nodes
// were removed and no new ones were found.
bool TMDFabricacion::FillTreeViewUd(const QString& ListaOrdenes, TArbolOrdenes& Arbol, const QString& Opciones)
{
    const QStringList lineas = LineasLista(ListaOrdenes);
    if (lineas.isEmpty())
        return false;
    const bool plantillas = Opciones.contains(QLatin1String("EsPlantilla"));
    const QString clave = plantillas ? QStringLiteral("CodigoPlantilla") : QStringLiteral("NumeroOrden");
    const QString sufijo = plantillas ? QStringLiteral("P") : QString();
    // The nodes of the list, their unit nodes taken away first.
    QList<int> nodos;
    QVariantList claves;
    QSet<QString> vistas;
    QHash<QString, int> primeros; // the first node of each text
    // Walked from the last row to the first so that, for a repeated text, the final insert is its
    // topmost node. Only that node receives units.
    for (int i = Arbol.Cuenta() - 1; i >= 0; --i)
        primeros.insert(Arbol.Texto(i), Arbol.NodoDe(i));
    for (const QString& l : lineas) {
        const int nodo = primeros.value(l, -1);
        const QVariant k = ClaveNodo(l, plantillas);
        if (nodo < 0 || k.isNull() || vistas.contains(ClaveTexto(k, plantillas)))
            continue;
        // Units stand in front of child orders, so removal can stop at the first child without the
        // "Ud." prefix. The child list is read again each time because it shrinks. The node
        // numbers kept in nodos must outlive these removals.
        while (!Arbol.HijosNodo(nodo).isEmpty() &&
               Arbol.TextoNodo(Arbol.HijosNodo(nodo).first()).startsWith(QLatin1String("Ud.")))
            Arbol.EliminarNodo(Arbol.HijosNodo(nodo).first());
        vistas.insert(ClaveTexto(k, plantillas));
        nodos << nodo;
        claves << k;
    }
    struct TClase
    {
        const char* opcion;
        const char* tabla;
        const char* columna;
        const char* prefijo;
    };
    // Each kind goes in front of the last, so a node shows its commercial units, then its
    // external and internal units, then its child orders.
    static const TClase kClases[] = {{"ConUdInternas", "UDADINT", "CodigoOperacion", "Ud.Int: "},
                                     {"ConUdExternas", "UDADEXT", "CodigoOperacion", "Ud.Ext: "},
                                     {"ConUdComerciales", "UDADCOM", "CodigoArticulo", "Ud.Com: "}};
    bool agregados = false;
    for (const TClase& k : kClases) {
        if (!Opciones.contains(QLatin1String(k.opcion)) || claves.isEmpty())
            continue;
        // Built in pieces so that one "%1" survives for RecorrerPorClave to fill with the key
        // condition. For a template's internal units it reads "... FROM UDADINTP WHERE
        // CodigoPlantilla%1 ORDER BY CodigoPlantilla, Unidad, CodigoOperacion, Descripcion".
        const QString sql = QStringLiteral("SELECT %1, Unidad, %2, Descripcion FROM %3 WHERE %1")
                                .arg(clave, QLatin1String(k.columna), QLatin1String(k.tabla) + sufijo) +
                            QStringLiteral("%1 ORDER BY ") +
                            QStringLiteral("%1, Unidad, %2, Descripcion").arg(clave, QLatin1String(k.columna));
        const auto filas = LeerPorClave(Conexion(), sql, claves, plantillas);
        for (int nodo : nodos) {
            const QList<QVector<QVariant>> unidades =
                filas.value(ClaveTexto(ClaveNodo(Arbol.TextoNodo(nodo), plantillas), plantillas));
            // Each node is inserted in front of its siblings, so the rows are taken backwards:
            // units 1, 2, 3 are added as 3, 2, 1 and show as 1, 2, 3.
            for (auto it = unidades.crbegin(); it != unidades.crend(); ++it) {
                QString fila = TextoValor((*it)[1]) + QLatin1Char('|') + TextoValor((*it)[2]) + QLatin1Char('|') +
                               TextoValor((*it)[3]);
                // Bars inside a description are replaced along with the separators, so a unit's
                // text holds none.
                fila = fila.replace(QLatin1Char('|'), QStringLiteral(" · ")).trimmed();
                Arbol.AgregarNodo(nodo, QLatin1String(k.prefijo) + fila, true);
                agregados = true;
            }
        }
    }
    return agregados;
}

bool TMDFabricacion::EsNodoDeUnidadesOT(const TArbolOrdenes& Arbol, int Nodo)
{
    // Nodo is a row position here, not the node number that TextoNodo takes. A position outside
    // the tree answers false.
    return Nodo >= 0 && Nodo < Arbol.Cuenta() && Arbol.Texto(Nodo).startsWith(QLatin1String("Ud."));
}

bool TMDFabricacion::EsNodoOTConUnidades(const TArbolOrdenes& Arbol, int Nodo)
{
    // Looking at the first child is enough because FillTreeViewUd puts units ahead of child
    // orders. TieneHijos must be tested before first(), which needs a list that is not empty.
    return Nodo >= 0 && Nodo < Arbol.Cuenta() && Arbol.TieneHijos(Nodo) &&
           EsNodoDeUnidadesOT(Arbol, Arbol.Hijos(Nodo).first());
}

// ---- Templates ----

namespace
{

// Writes a copy of each row of the result into Tabla: the columns both share, the template code
// and the given fixed values. False with the reason in Error.
bool CopiarFilas(TSqlConnection& c, const TSqlResult& Origen, const QString& Tabla, const QVariantMap& Fijos,
                 QString& Error)
{
    const QVector<TSqlColumnInfo> destino = c.Catalogue().Columns(Tabla);
    QStringList columnas;
    QList<int> indices;
    for (const TSqlColumnInfo& d : destino) {
        // A fixed value replaces the source column of the same name; listing both would name the
        // column twice in the INSERT.
        bool fijo = false;
        for (auto it = Fijos.cbegin(); it != Fijos.cend(); ++it)
            fijo = fijo || it.key().compare(d.name, Qt::CaseInsensitive) == 0;
        // A target column the source lacks is left out of the INSERT and takes its database
        // default.
        const int i = Origen.ColumnIndex(d.name);
        if (!fijo && i >= 0) {
            columnas << d.name;
            indices << i;
        }
    }
    // Fixed columns go last, in the map's key order. The values below are added in that same
    // order, which is what pairs them with their columns.
    for (auto it = Fijos.cbegin(); it != Fijos.cend(); ++it)
        columnas << it.key();
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Tabla, columnas.join(QStringLiteral(", ")), MarcadoresLista(int(columnas.size())));
    for (const auto& fila : Origen.rows) {
        QVariantList valores;
        for (int i : indices)
            valores << fila[i];
        for (auto it = Fijos.cbegin(); it != Fijos.cend(); ++it)
            valores << it.value();
        const TSqlResult r = c.Execute(sql, valores);
        // The rows written before the refused one are not undone here; that is left to the
        // caller's transaction.
        if (!r.ok) {
            Error = r.error;
            return false;
        }
    }
    return true;
}

} // namespace

QString TMDFabricacion::CrearPlantillaDesdeOT(int NumeroOrden)
{
    if (MetodoExtImplementado(QStringLiteral("CrearPlantillaDesdeOT")) && MDFabricacionExt())
        return MDFabricacionExt()->CrearPlantillaDesdeOT(NumeroOrden);
    // The order's description is offered as the code, and the user may change it.
    QString codigo = TextoValor(Primero(
        Conexion().Execute(QStringLiteral("SELECT Descripcion FROM ORDENF WHERE NumeroOrden = ?"), {NumeroOrden})));
    MensajePeticion(QStringLiteral("Introduzca el Código de la nueva Plantilla:"), codigo);
    codigo = codigo.trimmed();
    if (codigo.isEmpty())
        return {};
    TArbolOrdenes arbol;
    QString lista = QString::number(NumeroOrden);
    // Read before the transaction opens, so the question about an endless tree does not wait
    // inside it. No unit option is passed: every row must be an order number for
    // EscribirPlantillas.
    GetTreeViewOT(lista, arbol, {});
    try {
        // The whole tree of templates or none of it.
        TTransaccion transaccion(m_db);
        const QString error = EscribirPlantillas(arbol, codigo);
        if (!error.isEmpty()) {
            // Marks the transaction failed before leaving, so the templates already written are
            // not kept.
            transaccion.Fallar();
            return error;
        }
        if (!transaccion.Confirmar())
            return QStringLiteral("No se han podido grabar las plantillas");
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

QString TMDFabricacion::EscribirPlantillas(const TArbolOrdenes& Arbol, const QString& Codigo)
{
    TSqlConnection& c = Conexion();
    // Codes follow the row in the tree, not the level. With code MESA and rows 10, 11, 13, 12, the
    // templates are MESA, MESA-1, MESA-2 and MESA-3; if 13 hangs from 11, its main template is
    // MESA-1.
    const auto codigoDe = [&](int Indice) {
        return Indice == 0 ? Codigo : Codigo + QLatin1Char('-') + QString::number(Indice);
    };
    static const struct
    {
        const char* origen;
        const char* destino;
    } kUnidades[] = {{"UDADINT", "UDADINTP"}, {"UDADEXT", "UDADEXTP"}, {"UDADCOM", "UDADCOMP"}};
    for (int i = 0; i < Arbol.Cuenta(); ++i) {
        const int padre = Arbol.Padre(i);
        const QString plantilla = codigoDe(i);
        const QVariant orden = Arbol.Texto(i).toInt();
        QString error;
        const TSqlResult cabecera = c.Execute(QStringLiteral("SELECT * FROM ORDENF WHERE NumeroOrden = ?"), {orden});
        if (!cabecera.ok)
            return QStringLiteral("Error ejecutando Query ORDENF");
        // An order that has no ORDENF row still gets a template: one row of nulls stands in, and
        // the fixed code and main template are written over it. Otherwise its children would name
        // a main template that does not exist.
        TSqlResult filas = cabecera;
        if (filas.rows.isEmpty())
            filas.rows.append(QVector<QVariant>(filas.columns.size()));
        filas.rows.resize(1);
        if (!CopiarFilas(c, filas, QStringLiteral("ORDENFP"),
                         {{QStringLiteral("CodigoPlantilla"), plantilla},
                          {QStringLiteral("PlantillaPrincipal"), padre < 0 ? QStringLiteral("") : codigoDe(padre)}},
                         error))
            return error;
        // Unit rows keep their values in the columns both tables share; the new template code ties
        // them to the header just written.
        for (const auto& u : kUnidades) {
            const TSqlResult r = c.Execute(
                QStringLiteral("SELECT * FROM %1 WHERE NumeroOrden = ?").arg(QLatin1String(u.origen)), {orden});
            if (!r.ok)
                return QStringLiteral("Error ejecutando Query ") + QLatin1String(u.destino);
            if (!CopiarFilas(c, r, QLatin1String(u.destino), {{QStringLiteral("CodigoPlantilla"), plantilla}}, error))
                return error;
        }
    }
    return {};
}
