/*
 * Loads, edits and saves the specifications between one master group and all the groups of the
 * opposite side, customer against article. Loading fixes the mode and the master, and every later
 * save, pair lookup and range line depends on those two values, so a load must come first. One
 * INSERT ... SELECT fills the working table in the general database from GRANALIS, GACLIART and
 * GACLIARR. Saving goes the other way: rows are split by whether their group exists, GACLIART is
 * written, its marks are read back and the working rows are updated last. The editable column list
 * fixes the order in which saved values and their columns are matched.
 */
#include "sales/masters/EspecificacionesGrupos.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"

#include <cmath>

namespace
{
// The order matters: the column list for the bulk update and the values of each row are both built
// by walking this list, and they are matched by position.
const QStringList kEditables =
    kCamposNumericosEspecificacion + QStringList{QStringLiteral("CuentaVentas"), QStringLiteral("RangosPorLoteOptimo")};

// Cargar pairs these names by position with its SELECT expressions, so a column added or moved
// here needs the same change there. Comision stands after the two marks, apart from the other
// numbers.
const QList<QPair<QString, QString>>& Columnas()
{
    static const QList<QPair<QString, QString>> c{
        {QStringLiteral("Codigo"), QStringLiteral("varchar(20)")},
        {QStringLiteral("Descripcion"), QStringLiteral("varchar(100)")},
        {QStringLiteral("CuentaVentas"), QStringLiteral("varchar(10)")},
        {QStringLiteral("PrecioVenta"), QStringLiteral("float")},
        {QStringLiteral("DtoLinea1"), QStringLiteral("float")},
        {QStringLiteral("DtoLinea2"), QStringLiteral("float")},
        {QStringLiteral("DtoLinea3"), QStringLiteral("float")},
        {QStringLiteral("HayEspecificacion"), QStringLiteral("varchar(2)")},
        {QStringLiteral("HayEspecificacionRango"), QStringLiteral("varchar(2)")},
        {QStringLiteral("Comision"), QStringLiteral("float")},
        {QStringLiteral("RangosPorLoteOptimo"), QStringLiteral("varchar(2)")}};
    return c;
}

// "the pair's GACLIART row holds something" over alias E.
QString Condicion()
{
    // The terms are joined by OR without outer parentheses, which is enough inside CASE WHEN;
    // combining the result with an AND would need them. NULL counts the same as an empty text or
    // 0.
    QStringList c{QStringLiteral("COALESCE(E.CuentaVentas, '') <> ''"),
                  QStringLiteral("COALESCE(E.RangosPorLoteOptimo, '') <> ''")};
    for (const QString& n : kCamposNumericosEspecificacion)
        c << QStringLiteral("COALESCE(E.%1, 0) <> 0").arg(n);
    return c.join(QStringLiteral(" OR "));
}

// The customer group is bound first and the article group second, the order in which Par returns
// them.
const QString kPar = QStringLiteral(" WHERE GrupoAnalisisCliente = ? AND GrupoAnalisisArticulo = ?");
} // namespace

// The two categories tell which GRANALIS groups belong to the customer side and which to the
// article side. The base class holds both connections by reference, so they must outlive this
// object.
TEspecificacionesGrupos::TEspecificacionesGrupos(TSqlConnection& Empresa, TSqlConnection& General,
                                                 const QString& Tabla, const QString& CategoriaCliente,
                                                 const QString& CategoriaArticulo)
    : TRejillaEspecificaciones(Empresa, General, Tabla, Columnas())
    , m_categoriaCliente(CategoriaCliente)
    , m_categoriaArticulo(CategoriaArticulo)
{
}

const QStringList& TEspecificacionesGrupos::CamposEditables() const
{
    return kEditables;
}

bool TEspecificacionesGrupos::EsGrupo(const QString& Grupo, const QString& Categoria) const
{
    // The category has to match as well: a code that exists only under another category is not
    // accepted.
    const TSqlResult r = m_empresa.Execute(
        QStringLiteral("SELECT Codigo FROM GRANALIS WHERE Codigo = ? AND CategoriaGrupo = ?"), {Grupo, Categoria});
    return r.ok && !r.rows.isEmpty();
}

QPair<QString, QString> TEspecificacionesGrupos::Par(const QString& CodigoFila) const
{
    // The result is (customer group, article group) in either mode. With ModoArticulo true,
    // Maestro "A1" and row "C7" it gives ("C7", "A1"); with it false, Maestro "C7" and row "A1"
    // give the same pair.
    return ModoArticulo ? qMakePair(CodigoFila, Maestro) : qMakePair(Maestro, CodigoFila);
}

// One row per group of the row side with the pair's specification and the count of its range
// lines joined in.
int TEspecificacionesGrupos::Cargar(bool Modo, const QString& Codigo)
{
    ModoArticulo = Modo;
    Maestro = Codigo;
    // Emptying comes before the check of the master, so an empty or unknown code leaves no rows of
    // the previous master behind.
    if (!Vaciar())
        return -1;
    if (Codigo.isEmpty() || !EsGrupo(Codigo, Modo ? m_categoriaArticulo : m_categoriaCliente))
        return 0;
    const QString filaE = Modo ? QStringLiteral("GrupoAnalisisCliente") : QStringLiteral("GrupoAnalisisArticulo");
    const QString maestroE = Modo ? QStringLiteral("GrupoAnalisisArticulo") : QStringLiteral("GrupoAnalisisCliente");
    QStringList destino, origen;
    for (const auto& [nombre, tipo] : Columnas())
        destino << nombre;
    origen << QStringLiteral("G.Codigo") << QStringLiteral("G.Descripcion")
           << QStringLiteral("COALESCE(E.CuentaVentas, '')");
    // Takes PrecioVenta and the three discounts; Comision, the fifth, is added after the two marks
    // to follow the column order of the working table.
    for (const QString& n : kCamposNumericosEspecificacion.mid(0, 4))
        origen << QStringLiteral("COALESCE(E.%1, 0)").arg(n);
    origen << QStringLiteral("CASE WHEN %1 THEN 'SI' ELSE 'NO' END").arg(Condicion())
           << QStringLiteral("CASE WHEN COALESCE(R.N, 0) > 0 THEN 'SI' ELSE 'NO' END")
           << QStringLiteral("COALESCE(E.Comision, 0)")
           << QStringLiteral("CASE WHEN COALESCE(E.RangosPorLoteOptimo, '') <> '' THEN E.RangosPorLoteOptimo "
                             "ELSE 'NO' END");
    // The master is tested in the ON clause, not in WHERE, so a group without a specification
    // still gets its row, with zeros and empty texts. The range lines are counted per group before
    // joining, so several lines cannot multiply a row.
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %6 G "
                       "LEFT OUTER JOIN %7 E ON E.%4 = G.Codigo AND E.%5 = ? "
                       "LEFT OUTER JOIN (SELECT %4 AS Clave, COUNT(*) AS N FROM %8 WHERE %5 = ? "
                       "GROUP BY %4) R ON R.Clave = G.Codigo "
                       "WHERE G.CategoriaGrupo = ? ORDER BY G.Codigo")
            .arg(m_tabla, destino.join(QStringLiteral(", ")), origen.join(QStringLiteral(", ")),
                 filaE, maestroE, TablaEmpresa(QStringLiteral("GRANALIS")),
                 TablaEmpresa(QStringLiteral("GACLIART")), TablaEmpresa(QStringLiteral("GACLIARR")));
    // Bound in marker order: the master for the GACLIART join, the master again for the range
    // count, then the category of the row side, opposite to the one the master was checked
    // against.
    const TSqlResult r =
        m_general.Execute(sql, {Codigo, Codigo, Modo ? m_categoriaCliente : m_categoriaArticulo});
    if (!r.ok) {
        Error = r.error;
        return -1;
    }
    return Filas();
}

QString TEspecificacionesGrupos::ColumnaFila() const
{
    // Together with ColumnaMaestro this splits the key of GACLIART: one column varies by row, the
    // other holds Maestro. Both must follow the same mode as Par.
    return ModoArticulo ? QStringLiteral("GrupoAnalisisCliente") : QStringLiteral("GrupoAnalisisArticulo");
}

QString TEspecificacionesGrupos::ColumnaMaestro() const
{
    return ModoArticulo ? QStringLiteral("GrupoAnalisisArticulo") : QStringLiteral("GrupoAnalisisCliente");
}

bool TEspecificacionesGrupos::GruposDeFilas(const QVector<TFilaTrabajo>& Filas, QSet<QString>& Grupos)
{
    // A master that is not a group leaves the set empty and still answers true, so GrabarFilas
    // sends all its rows to the working table only.
    if (!EsGrupo(Maestro, ModoArticulo ? m_categoriaArticulo : m_categoriaCliente))
        return true;
    for (const QStringList& tramo : Tramos(Filas)) {
        // The category is bound ahead of the codes because its marker precedes the IN list.
        QVariantList p{ModoArticulo ? m_categoriaCliente : m_categoriaArticulo};
        for (const QString& c : tramo)
            p << c;
        const TSqlResult r = m_empresa.Execute(
            QStringLiteral("SELECT Codigo FROM GRANALIS WHERE CategoriaGrupo = ? AND Codigo IN (") +
                MarcadoresLista(int(tramo.size())) + QLatin1Char(')'),
            p);
        if (!r.ok) {
            Error = r.error;
            return false;
        }
        for (const QVector<QVariant>& f : r.rows)
            Grupos.insert(f[0].toString());
    }
    return true;
}

namespace
{
// Same order as the pairs GrabarFilas builds, customer first.
const QList<TColumnaLista> kClavesGaCliArt{{QStringLiteral("GrupoAnalisisCliente"), QStringLiteral("text")},
                                           {QStringLiteral("GrupoAnalisisArticulo"), QStringLiteral("text")}};

QList<TColumnaLista> ColumnasGaCliArt()
{
    QList<TColumnaLista> c;
    for (const QString& n : kEditables)
        c.append({n, kCamposNumericosEspecificacion.contains(n) ? QStringLiteral("float8") : QStringLiteral("text")});
    return c;
}

// What GACLIART keeps of a row, in the order of the editable columns (a number near 0 as
// nothing); Vacia tells whether it keeps nothing at all.
QVariantList ValoresGrupo(const QVariantMap& v, bool& Vacia)
{
    // A column missing from the map is kept as nothing, since an absent value reads as 0 or as an
    // empty text; callers must therefore pass all the editable columns. For example, 0.000005
    // becomes NULL, while 0.5 and -0.5 are kept and clear Vacia.
    QVariantList p;
    Vacia = true;
    for (const QString& c : kEditables) {
        QVariant valor = v.value(c);
        if (kCamposNumericosEspecificacion.contains(c))
            valor = std::fabs(valor.toDouble()) <= 0.00001 ? QVariant() : QVariant(valor.toDouble());
        else
            valor = valor.toString();
        Vacia = Vacia && (valor.isNull() || valor.toString().isEmpty());
        p << valor;
    }
    return p;
}
} // namespace

bool TEspecificacionesGrupos::GrabarFilas(const QVector<TFilaTrabajo>& Filas)
{
    QSet<QString> grupos;
    bool ok = GruposDeFilas(Filas, grupos);
    QVector<TFilaTrabajo> escritas, soloTrabajo;
    TFilasLista pares, valores;
    QStringList vacias;
    for (const TFilaTrabajo& f : Filas) {
        // Without a group in GRANALIS there is no pair to store, so the row skips GACLIART and
        // keeps the HayEspecificacion it came with.
        if (!grupos.contains(f.Codigo)) {
            soloTrabajo.append(f);
            continue;
        }
        const auto [cliente, articulo] = Par(f.Codigo);
        bool vacia = true;
        const QVariantList guardados = ValoresGrupo(f.Valores, vacia);
        pares.append({cliente, articulo});
        // Nine values per row: the two keys, then the seven editable columns in the order of
        // ColumnasGaCliArt.
        valores.append(QVariantList{cliente, articulo} + guardados);
        // A pair left with nothing and no ranges keeps no specification.
        if (vacia && f.Valores.value(QStringLiteral("HayEspecificacionRango")).toString() != QLatin1String("SI"))
            vacias << f.Codigo;
        escritas.append(f);
    }
    // A transaction is opened only when the caller has none; otherwise commit and rollback stay
    // with the caller.
    const bool propia = ok && !m_empresa.InTransaction() && m_empresa.BeginTransaction();
    // The keys go in first so that the update finds a row for each pair, including pairs that had
    // no specification yet.
    ok = ok && InsertarClavesQueFaltan(m_empresa, QStringLiteral("GACLIART"), kClavesGaCliArt, pares, &Error) &&
         ActualizarDesdeLista(m_empresa, QStringLiteral("GACLIART"), kClavesGaCliArt, ColumnasGaCliArt(), valores,
                              &Error);
    // Deleting comes after the write, so a new pair with no values is inserted and removed again,
    // leaving no row. Each slice binds Maestro plus at most kValoresPorLista codes.
    for (int i = 0; ok && i < vacias.size(); i += kValoresPorLista) {
        const QStringList tramo = vacias.mid(i, kValoresPorLista);
        QVariantList p{Maestro};
        for (const QString& c : tramo)
            p << c;
        ok = m_empresa.Execute(QStringLiteral("DELETE FROM GACLIART WHERE %1 = ? AND %2 IN (%3)")
                                   .arg(ColumnaMaestro(), ColumnaFila(), MarcadoresLista(int(tramo.size()))),
                               p).ok;
        if (!ok)
            Error = QStringLiteral("¡Imposible eliminar la especificación actual!");
    }
    // Each pair's mark read back: empty where its row is gone.
    QHash<QString, QString> hay;
    // Reading from the table separates two cases that look alike in the values: an empty pair kept
    // for its range lines gives 'NO', while a deleted pair returns no row and ends with an empty
    // mark.
    for (const QStringList& tramo : ok ? Tramos(escritas) : QVector<QStringList>()) {
        QVariantList p{Maestro};
        for (const QString& c : tramo)
            p << c;
        const TSqlResult r = m_empresa.Execute(
            QStringLiteral("SELECT E.%1, CASE WHEN %2 THEN 'SI' ELSE 'NO' END FROM GACLIART E WHERE E.%3 = ? "
                           "AND E.%1 IN (%4)")
                .arg(ColumnaFila(), Condicion(), ColumnaMaestro(), MarcadoresLista(int(tramo.size()))),
            p);
        ok = r.ok;
        for (const QVector<QVariant>& f : r.rows)
            hay.insert(f[0].toString(), f[1].toString());
    }
    for (TFilaTrabajo& f : escritas)
        f.Valores.insert(QStringLiteral("HayEspecificacion"), hay.value(f.Codigo));
    // Runs before the commit, so a failure here also undoes the GACLIART changes when the
    // transaction was opened above. The written rows go last because the last row's values become
    // UltimaFila.
    ok = ok && ActualizarFilas(soloTrabajo + escritas);
    if (propia)
        ok = ok ? m_empresa.Commit() : (m_empresa.Rollback(), false);
    // The general message is used only when no step has left a more specific one.
    if (!ok && Error.isEmpty())
        Error = QStringLiteral("¡No ha sido posible grabar los datos de la especificación!");
    return ok;
}

int TEspecificacionesGrupos::NuevaLineaRango(const QString& CodigoFila)
{
    const auto [cliente, articulo] = Par(CodigoFila);
    const TSqlResult existe =
        m_empresa.Execute(QStringLiteral("SELECT COUNT(*) FROM GACLIART") + kPar, {cliente, articulo});
    // The count is read only if its query succeeded, and the empty parent row is inserted only
    // when the count is 0, so an existing specification is left untouched.
    if (!existe.ok ||
        (existe.rows[0][0].toInt() == 0 &&
         !m_empresa.Execute(QStringLiteral("INSERT INTO GACLIART (GrupoAnalisisCliente, GrupoAnalisisArticulo) "
                                           "VALUES (?, ?)"),
                            {cliente, articulo}).ok))
        return 0;
    const TSqlResult max =
        m_empresa.Execute(QStringLiteral("SELECT MAX(Linea) FROM GACLIARR") + kPar, {cliente, articulo});
    const int linea = (max.ok && !max.rows.isEmpty() ? max.rows[0][0].toInt() : 0) + 1;
    return m_empresa.Execute(QStringLiteral("INSERT INTO GACLIARR (GrupoAnalisisCliente, GrupoAnalisisArticulo, "
                                            "Linea) VALUES (?, ?, ?)"),
                             {cliente, articulo, linea}).ok
               ? linea
               : 0;
}
