/*
 * Fills the headers and characteristic lines of control plans chosen by article range, by order
 * operations or by plan range. Each route first works out which plan codes it needs, then builds
 * one TGamas, which reads everything about them up front, and finally emits rows from memory.
 * Headers and lines are tied together by Prefijo: the plan code for the plan and operation routes,
 * the article or an article-plan key for the article route. Both must be written with the same
 * value, or the lines lose their header.
 */
#include "quality/ListadoGamas.h"

#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "quality/LecturasPorLista.h"
#include "quality/ReglasInspeccion.h"
#include "stock/TablasListado.h"

#include <QHash>
#include <QSet>

namespace
{
// The plans read with their characteristics, history and responsibility, by code.
class TGamas
{
public:
    // All reading happens here; the other methods only look things up. A caller that already holds
    // the header rows passes them in Cabeceras, which saves reading GCNTROL again.
    TGamas(TSqlConnection& Conexion, const QStringList& Codigos, const QList<QVariantMap>& Cabeceras = {})
    {
        QList<QVariant> codigos(Codigos.cbegin(), Codigos.cend());
        const QList<QVariantMap> cabeceras =
            Cabeceras.isEmpty() && !Codigos.isEmpty()
                ? LecturasPorLista::Filas(Conexion,
                                          QStringLiteral("SELECT Codigo, Descripcion, NivelModificacion, PiezasContables, "
                                                         "Observaciones FROM GCNTROL WHERE Codigo%1"),
                                          codigos, QStringLiteral("text"))
                : Cabeceras;
        for (const QVariantMap& g : cabeceras)
            m_gamas.insert(TextoFila(g, "Codigo"), g);
        // The list is rebuilt from the plans actually found. The hash holds each code once, so
        // repeated or unknown codes in Codigos do not reach the reads that follow.
        codigos = QList<QVariant>();
        for (auto it = m_gamas.cbegin(); it != m_gamas.cend(); ++it)
            codigos << it.key();
        // The order by Linea matters: rows are appended as they come, and Lineas later emits them
        // in that same order.
        for (const QVariantMap& l :
             LecturasPorLista::Filas(Conexion, QStringLiteral("SELECT * FROM LGCNTROL WHERE Codigo%1 ORDER BY Codigo, Linea"),
                                     codigos, QStringLiteral("text")))
            m_lineas[TextoFila(l, "Codigo")] << l;
        QStringList claves;
        for (const QVariantMap& h : LecturasPorLista::Filas(
                 Conexion,
                 QStringLiteral("SELECT Codigo, Linea, Nivel, Modificacion FROM HGCNTROL WHERE Codigo%1 ORDER BY Codigo, Linea"),
                 codigos, QStringLiteral("text"))) {
            m_historia[TextoFila(h, "Codigo")] << h;
            // History responsibilities are recorded per history row, so their keys can be gathered
            // only while the history is being read.
            claves << ClaveHistoria(h);
        }
        QStringList gamas;
        for (const QVariant& c : codigos)
            gamas << c.toString();
        m_responsables = LecturasPorLista::Responsabilidades(Conexion, QStringLiteral("GCNTROL"), gamas);
        m_responsablesHistoria = LecturasPorLista::Responsabilidades(Conexion, QStringLiteral("HGCNTROL"), claves);
    }
    bool Existe(const QString& Codigo) const { return m_gamas.contains(Codigo); }

    // The header of a plan (one that does not exist: its values empty).
    QVariantMap Cabecera(const QString& Codigo, const QString& Prefijo) const
    {
        const QVariantMap g = m_gamas.value(Codigo);
        QVariantMap h;
        h["Prefijo"] = Prefijo;
        h["CodigoArticulo"] = QString();
        // Taken from the row found and not from the argument, so a plan that does not exist shows
        // no code of its own.
        h["CodigoGama"] = TextoFila(g, "Codigo");
        for (const char* c : {"Descripcion", "Observaciones", "NivelModificacion", "PiezasContables"})
            h[QString::fromLatin1(c)] = TextoFila(g, c);
        LecturasPorLista::Responsabilidad(m_responsables.value(Codigo), h);
        QString datos, fechaR, fechaA, nombreR, nombreA;
        for (const QVariantMap& r : m_historia.value(Codigo)) {
            datos += TextoFila(r, "Nivel") + QStringLiteral(": ") + TextoFila(r, "Modificacion") + kCRLF;
            // A history row without responsibility adds no line to the four texts.
            const auto it = m_responsablesHistoria.constFind(ClaveHistoria(r));
            if (it == m_responsablesHistoria.constEnd())
                continue;
            // A fresh map for each history row keeps one row's names and dates from carrying over
            // into the next.
            QVariantMap resp;
            LecturasPorLista::Responsabilidad(*it, resp);
            for (const auto& [texto, columna] :
                 {std::pair{&fechaR, "FechaRealizacion"}, std::pair{&fechaA, "FechaAprobacion"},
                  std::pair{&nombreR, "NombreRealizadoPor"}, std::pair{&nombreA, "NombreAprobadoPor"}}) {
                const QString v = resp.value(QString::fromLatin1(columna)).toString();
                // Each text grows on its own and blank values add nothing. With three history rows
                // of which the second has no approval date, FechaAprobacionHistorico has two lines
                // while DatosHistorico has three.
                if (!v.isEmpty())
                    *texto += v + kCRLF;
            }
        }
        h["DatosHistorico"] = datos;
        h["FechaRealizacionHistorico"] = fechaR;
        h["FechaAprobacionHistorico"] = fechaA;
        h["NombreRealizadoHistorico"] = nombreR;
        h["NombreAprobadoHistorico"] = nombreA;
        return h;
    }

    // The characteristics of a plan under Prefijo; with a counter, numbered by it.
    void Lineas(const QString& Codigo, const QString& Prefijo, bool Ampliada, int* Contador,
                QList<QVariantMap>& Destino) const
    {
        for (const QVariantMap& l : m_lineas.value(Codigo)) {
            QVariantMap f;
            f["Prefijo"] = Prefijo;
            f["Linea"] = Contador ? (*Contador)++ : ValorFila(l, "Linea").toInt();
            f["LineaMemo"] = 0;
            f["CodigoGama"] = TextoFila(l, "Codigo");
            f["LineaGama"] = ValorFila(l, "Linea").toInt();
            // The extended text is joined below the short one and is also kept in its own field.
            // The line break is added even when the extended text is empty.
            f["Descripcion"] = Ampliada ? TextoFila(l, "Descripcion") + kCRLF + TextoFila(l, "DescripcionAmpliada")
                                        : TextoFila(l, "Descripcion");
            for (const char* c : {"DescripcionAmpliada", "Especificacion", "NCA", "Frecuencia", "Instrumento",
                                  "MetodoAnalisis", "Condiciones", "Observaciones", "Modalidad", "TipoCaracteristica",
                                  "Muestra"})
                f[QString::fromLatin1(c)] = TextoFila(l, c);
            // The column holds 100 characters of the reaction plan.
            f["PlanReaccion"] = TextoFila(l, "PlanReaccion").left(100);
            Destino << f;
        }
    }

private:
    static QString ClaveHistoria(const QVariantMap& h)
    {
        return TextoFila(h, "Codigo") + QLatin1Char('|') + QString::number(ValorFila(h, "Linea").toInt());
    }
    // The first five hashes' common key is the plan code, except m_responsablesHistoria, which
    // uses ClaveHistoria.
    QHash<QString, QVariantMap> m_gamas;
    QHash<QString, QList<QVariantMap>> m_lineas, m_historia;
    QHash<QString, QVariantMap> m_responsables, m_responsablesHistoria;
};

// Adds a plan under its own code, once per run.
void AgregarGama(const TGamas& g, const QString& Codigo, bool Ampliada, QSet<QString>& Hechos, TFilasListadoGamas& f)
{
    // A plan that does not exist: an empty key, not a missing one.
    const QString prefijo = g.Existe(Codigo) ? Codigo : QStringLiteral("");
    // All plans that do not exist share one key, so the first of them adds a header with blank
    // values and the later ones add nothing.
    if (Hechos.contains(prefijo))
        return;
    Hechos.insert(prefijo);
    f.Cabeceras << g.Cabecera(Codigo, prefijo);
    g.Lineas(Codigo, prefijo, Ampliada, nullptr, f.Lineas);
}

void PorRango(TSqlConnection& Conexion, const TSeleccionGamas& s, const std::function<bool()>& Seguir,
              TFilasListadoGamas& f)
{
    QString sql = QStringLiteral("SELECT Codigo, Descripcion, NivelModificacion, PiezasContables, Observaciones FROM "
                                 "GCNTROL WHERE Codigo >= ?");
    QVariantList valores{s.DesdeGama};
    // With an open upper end the condition is left out altogether, and its value with it, so that
    // placeholders and values stay matched in number and order.
    if (!LecturasPorLista::TopeAbierto(s.HastaGama)) {
        sql += QStringLiteral(" AND Codigo <= ?");
        valores << s.HastaGama;
    }
    const TSqlResult r = Conexion.Execute(sql + QStringLiteral(" ORDER BY Codigo"), valores);
    QList<QVariantMap> cabeceras;
    QStringList codigos;
    // Testing r.ok in the condition makes a failed query behave like one without rows.
    for (int i = 0; r.ok && i < r.rows.size(); ++i) {
        cabeceras << FilaPorNombre(r, i);
        codigos << TextoFila(cabeceras.last(), "Codigo");
    }
    // The header rows just read are handed over, so only lines, history and responsibilities
    // remain to be fetched.
    const TGamas gamas(Conexion, codigos, cabeceras);
    QSet<QString> hechos;
    for (const QString& c : codigos) {
        if (Seguir && !Seguir())
            return;
        AgregarGama(gamas, c, s.DescripcionAmpliada, hechos, f);
    }
}

void PorOperaciones(TSqlConnection& Conexion, const TSeleccionGamas& s, const std::function<bool()>& Seguir,
                    TFilasListadoGamas& f)
{
    QList<QVariant> ordenes;
    // Each entry reads "order/sequence"; only the order part goes into the query, so "1200/10"
    // asks for order 1200. Blank entries are skipped here and again in the output loop.
    for (const QString& o : s.Operaciones)
        if (!o.trimmed().isEmpty())
            ordenes << o.section(QLatin1Char('/'), 0, 0).trimmed().toLongLong();
    QHash<QString, QStringList> porOperacion;
    QStringList todos;
    for (const QVariantMap& o : LecturasPorLista::Filas(
             Conexion, QStringLiteral("SELECT NumeroOrden, NumeroSecuencia, CodigoGama FROM OORDEN WHERE NumeroOrden%1"),
             ordenes, QStringLiteral("integer"))) {
        // The key is rebuilt from numbers here and for the selection below, so spacing and leading
        // zeros don't matter: "01200 / 10" becomes "1200/10" and matches.
        const QString clave =
            QString::number(ValorFila(o, "NumeroOrden").toLongLong()) + '/' + QString::number(ValorFila(o, "NumeroSecuencia").toInt());
        porOperacion.insert(clave, CodigosMemo(TextoFila(o, "CodigoGama")));
        todos << porOperacion.value(clave);
    }
    // The query returned every operation of the orders, so this may load plans of operations that
    // were not selected. They are never emitted, because the loop below goes only through the
    // selection.
    const TGamas gamas(Conexion, todos);
    // Shared by all the operations: a plan used by two of them is listed once, at the first.
    QSet<QString> hechos;
    for (const QString& o : s.Operaciones) {
        if (o.trimmed().isEmpty())
            continue;
        if (Seguir && !Seguir())
            return;
        // An entry without a slash has no sequence part and converts to 0, so "1200" looks for
        // "1200/0". A key not found gives an empty list and adds nothing.
        const QString clave = QString::number(o.section(QLatin1Char('/'), 0, 0).trimmed().toLongLong()) + '/' +
                              QString::number(o.section(QLatin1Char('/'), 1).trimmed().toInt());
        for (const QString& c : porOperacion.value(clave))
            AgregarGama(gamas, c, s.DescripcionAmpliada, hechos, f);
    }
}

void PorArticulos(TSqlConnection& Conexion, const TSeleccionGamas& s, TFilasListadoGamas& f)
{
    const TSqlResult r = Conexion.Execute(
        QStringLiteral("SELECT Codigo, CodigoGama FROM ARTICULO WHERE Codigo >= ? AND Codigo <= ? ORDER BY Codigo"),
        {s.DesdeArticulo, s.HastaArticulo});
    // Keeps the articles in query order with their filtered plans, so that the plans of all of
    // them can be loaded together before any row is written.
    QList<QPair<QString, QStringList>> articulos;
    QStringList todos;
    for (int i = 0; r.ok && i < r.rows.size(); ++i) {
        const QVariantMap a = FilaPorNombre(r, i);
        QStringList codigos;
        // The plans within the plan range, compared by character code.
        for (const QString& c : CodigosMemo(TextoFila(a, "CodigoGama")))
            if (c >= s.DesdeGama && c <= s.HastaGama && !codigos.contains(c))
                codigos << c;
        articulos << qMakePair(TextoFila(a, "Codigo"), codigos);
        todos << codigos;
    }
    const TGamas gamas(Conexion, todos);
    // One counter serves the whole run. Grouped by article, several plans share a Prefijo, and
    // their own line numbers could repeat under it; the running number keeps the lines distinct
    // and in order.
    int contador = 1;
    for (const auto& [articulo, codigos] : articulos) {
        // When grouping, the article gets a single header holding just its key, written even if no
        // plan remains for it. Otherwise each article and plan pair gets a full header further
        // down.
        if (s.AgruparPorArticulo) {
            QVariantMap h;
            h["Prefijo"] = articulo;
            f.Cabeceras << h;
        }
        for (const QString& c : codigos) {
            // Unlike AgregarGama, this route drops a plan that does not exist instead of adding a
            // blank header for it.
            if (!gamas.Existe(c))
                continue;
            const QString prefijo = s.AgruparPorArticulo ? articulo : ListadoGamas::PrefijoArticuloGama(articulo, c);
            if (!s.AgruparPorArticulo)
                f.Cabeceras << gamas.Cabecera(c, prefijo);
            gamas.Lineas(c, prefijo, s.DescripcionAmpliada, &contador, f.Lineas);
        }
    }
}
} // namespace

namespace ListadoGamas
{
QString PrefijoArticuloGama(const QString& Articulo, const QString& Gama)
{
    // The article is cut or padded on the left to exactly 30 characters, so the plan code starts
    // at the same position in every key. "AB12" with "G7" gives 26 spaces, then "AB12G7". Without
    // the padding, "A1" with "2" and "A" with "12" would give the same key.
    return Articulo.left(30).rightJustified(30, QLatin1Char(' ')) + Gama;
}

TFilasListadoGamas Filas(TSqlConnection& Conexion, const TSeleccionGamas& s, const std::function<bool()>& Seguir)
{
    TFilasListadoGamas f;
    // One filled article bound is enough to choose the article route, whatever else is selected;
    // the plan bounds then act as a filter inside it. Operations come next, but an empty list of
    // them falls through to the plan range.
    if (!s.DesdeArticulo.isEmpty() || !s.HastaArticulo.isEmpty())
        PorArticulos(Conexion, s, f);
    else if (s.PorOperaciones && !s.Operaciones.isEmpty())
        PorOperaciones(Conexion, s, Seguir, f);
    else
        PorRango(Conexion, s, Seguir, f);
    return f;
}
} // namespace ListadoGamas
