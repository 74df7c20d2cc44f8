// Analysis groups: categories of groups per kind of record (profile), the assignment of groups
// to records (GRANTAB), and the SQL that restricts listings to ranges of groups.
#include "core/data/components/TXOQTable.h"
#include "platform/base/SaltoLinea.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

namespace
{


// Links records to analysis groups and turns selections of group ranges into SQL or a yes/no
// check. PerfilesCategoriasGA supplies lines "profile=category,category", from which the code goes
// from profile to categories and back to tables and key fields. GRANTAB ties a table name and key
// to a group, and GRANALIS gives the group's category. Selections travel as lines
// "category|from|to", which the dialogs produce and Rangos takes apart. Range lists can also be
// kept in text files, read and rewritten whole by the last methods.
QStringList LineasNoVacias(const QString& texto)
{
    return texto.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

// Plain character pointers let the two tables below be constant arrays of literals.
struct TPerfilTabla {
    const char* perfil;
    const char* tabla;
};

// Profile and table of each kind of record; Candidato and Agente map only one way.
const TPerfilTabla kPerfilATabla[] = {{"Articulo", "ARTICULO"},  {"Cliente", "CLIENTE"},
                                      {"Proveedor", "PROVEEDR"}, {"Cuenta", "CUENTA"},
                                      {"Proceso", "PROCESO"},    {"Operario", "OPERARIO"},
                                      {"Personal", "PERSONAL"}};
const TPerfilTabla kTablaAPerfil[] = {
    {"Articulo", "ARTICULO"}, {"Cliente", "CLIENTE"},    {"Proveedor", "PROVEEDR"},
    {"Cuenta", "CUENTA"},     {"Proceso", "PROCESO"},    {"Operario", "OPERARIO"},
    {"Personal", "PERSONAL"}, {"Candidato", "CANDIDAT"}, {"Agente", "AGENTE"}};

// A selection line: category, from and to.
struct TRango {
    // "Talla|10|20" gives Talla, 10 and 20. A part that is missing from the line comes out empty,
    // so "Talla" alone is a category without limits.
    QString categoria, desde, hasta;
};

QList<TRango> Rangos(const QString& seleccion)
{
    QList<TRango> rangos;
    for (const QString& linea : LineasNoVacias(seleccion))
        rangos << TRango{linea.section(QLatin1Char('|'), 0, 0),
                         linea.section(QLatin1Char('|'), 1, 1),
                         linea.section(QLatin1Char('|'), 2, 2)};
    return rangos;
}

} // namespace

// One text shared by the whole program, created on first use. It is returned by reference, so
// SeleccionGruposAnalisis can store its result through the same method others read it with.
QString& TModuloDatos::UltimaSeleccionGruposAnalisis()
{
    static QString seleccion;
    return seleccion;
}

QString TModuloDatos::TablaDePerfil(const QString& Perfil)
{
    for (const auto& p : kPerfilATabla)
        if (Perfil == QLatin1String(p.perfil))
            return QString::fromLatin1(p.tabla);
    // A profile outside the list is taken as a table name in capitals: "Equipo" gives "EQUIPO".
    return Perfil.toUpper();
}

QString TModuloDatos::PerfilDeTabla(const QString& NombreTabla)
{
    // The match is by containment and the first hit wins, so a qualified name such as
    // "dbo.Cliente" still gives Cliente. Without a hit the name itself comes back in capitals.
    const QString tabla = NombreTabla.toUpper();
    for (const auto& p : kTablaAPerfil)
        if (tabla.contains(QLatin1String(p.tabla)))
            return QString::fromLatin1(p.perfil);
    return tabla;
}

QString TModuloDatos::ListaCategoriasGAPerfil(const QString& Perfil)
{
    const QString perfiles = PerfilesCategoriasGA ? PerfilesCategoriasGA() : QString();
    // The set drops repeated blocks and sorts them by text, so the order of the profiles in Perfil
    // does not matter. Only whole blocks are compared: "A,B" and "A,C" from two profiles still
    // yield A twice.
    std::set<QString> bloques;
    for (const QString& perfil : Perfil.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString categorias = ValorClave(perfil.trimmed(), perfiles);
        if (!categorias.isEmpty())
            bloques.insert(categorias.split(QLatin1Char(','), Qt::SkipEmptyParts).join(kCRLF));
    }
    return QStringList(bloques.begin(), bloques.end()).join(kCRLF);
}

QString TModuloDatos::FiltroGrupoAnalisis(const QString& Perfil)
{
    // Gives conditions such as "(CategoriaGrupo = 'A') OR (CategoriaGrupo = 'B')". With no
    // categories the text is empty, so a caller has to check before putting it after a WHERE.
    QStringList condiciones;
    for (QString c : LineasNoVacias(ListaCategoriasGAPerfil(Perfil))) {
        c.remove(QLatin1Char(' '));
        if (!c.isEmpty())
            condiciones << QStringLiteral("(CategoriaGrupo = ") + EntreComillas(c) +
                               QLatin1Char(')');
    }
    return condiciones.join(QStringLiteral(" OR "));
}

QString TModuloDatos::CategoriaGrupoPorDefecto(const QString& Perfil)
{
    // value(0) gives an empty text when the profile has no categories. With several profiles,
    // "first" follows the sorted order of ListaCategoriasGAPerfil.
    return LineasNoVacias(ListaCategoriasGAPerfil(Perfil)).value(0).trimmed();
}

QString TModuloDatos::PerfilDeCategoria(const QString& CategoriaGrupo)
{
    QString resultado;
    for (const QString& linea : LineasNoVacias(PerfilesCategoriasGA ? PerfilesCategoriasGA() : QString())) {
        const int igual = linea.indexOf(QLatin1Char('='));
        // Lines without "=" or with nothing before it name no profile and are skipped.
        if (igual <= 0)
            continue;
        QString lista = linea.mid(igual + 1);
        lista.remove(QLatin1Char(' '));
        // Commas around both texts make the search match whole names: ",Talla," is found in
        // ",Color,Talla," but not in ",TallaPie,".
        if ((QLatin1Char(',') + lista + QLatin1Char(','))
                .contains(QLatin1Char(',') + CategoriaGrupo + QLatin1Char(',')))
            resultado += linea.left(igual).trimmed() + QLatin1Char(',');
    }
    // A category can belong to several profiles, so the result is a list in which each name is
    // followed by a comma, as in "Articulo,Cliente,". Callers split it skipping empty parts or
    // take the first section.
    return resultado;
}

// Keeps the trailing comma of PerfilDeCategoria, now with table names: "Articulo,Cliente," becomes
// "ARTICULO,CLIENTE,".
QString TModuloDatos::TablaDeCategoria(const QString& CategoriaGrupo)
{
    QString resultado;
    for (const QString& p :
         PerfilDeCategoria(CategoriaGrupo).split(QLatin1Char(','), Qt::SkipEmptyParts))
        resultado += TablaDePerfil(p) + QLatin1Char(',');
    return resultado;
}

QString TModuloDatos::CampoClaveDeCategoria(const QString& CategoriaGrupo)
{
    // Only the first profile decides the key field when the category is shared by several.
    const QString perfil = PerfilDeCategoria(CategoriaGrupo).section(QLatin1Char(','), 0, 0);
    if (perfil == QLatin1String("Personal"))
        return QStringLiteral("CodigoOperario");
    if (perfil == QLatin1String("Equipo"))
        return QStringLiteral("CodigoEquipo");
    return QStringLiteral("Codigo");
}

// Builds joins and conditions for the caller's query. With Talla under Articulo, "Talla|10|20" and
// "dbo.ARTICULO=LINEAS.Articulo" join dbo.ARTICULO as TAB0 on LINEAS.Articulo = TAB0.Codigo, then
// GRANTAB as GRT0 and GRANALIS as GRA0, and restrict GRA0.Codigo to the range from 10 to 20. Both
// outputs are overwritten, and stay empty when no range applies.
void TModuloDatos::AsignaCondicionesSQLGA(const QString& GruposAnalisisSeleccionados,
                                          const QString& ConexionTablaCampo, QString& SentenciaJOIN,
                                          QString& SentenciaWHERE)
{
    SentenciaJOIN.clear();
    SentenciaWHERE.clear();
    // Bare table name -> (table as written, connection field).
    std::map<QString, std::pair<QString, QString>> conexiones;
    // Pairs may be separated by commas or line breaks. The map is keyed by the bare name in
    // capitals, while the name as written is kept for the JOIN: "dbo.ARTICULO" is found as
    // ARTICULO.
    for (const QString& par : ConexionTablaCampo.split(
             QRegularExpression(QStringLiteral("[,\r\n]")), Qt::SkipEmptyParts)) {
        const int igual = par.indexOf(QLatin1Char('='));
        if (igual <= 0)
            continue;
        const QString tabla = par.left(igual).trimmed();
        conexiones[tabla.section(QLatin1Char('.'), -1).toUpper()] = {tabla,
                                                                     par.mid(igual + 1).trimmed()};
    }
    int i = 0;
    for (const TRango& r : Rangos(GruposAnalisisSeleccionados)) {
        // A range without limits restricts nothing. It is skipped before the counter moves, so the
        // alias numbers have no gaps.
        if (r.desde.isEmpty() && r.hasta.isEmpty())
            continue;
        // The number gives each range its own aliases, so two ranges can join GRANTAB and GRANALIS
        // separately. Their conditions are combined with AND, so a record needs a group within
        // both.
        const QString n = QString::number(i++);
        const QString campo = CampoClaveDeCategoria(r.categoria);
        for (const QString& t :
             TablaDeCategoria(r.categoria).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto c = conexiones.find(t.toUpper());
            // Tables of the category that the caller gave no connection for take no part in the
            // query.
            if (c == conexiones.end())
                continue;
            const QString tab = QStringLiteral("TAB") + n, grt = QStringLiteral("GRT") + n,
                          gra = QStringLiteral("GRA") + n;
            SentenciaJOIN +=
                QStringLiteral(" JOIN ") + c->second.first + QLatin1Char(' ') + tab +
                QStringLiteral("     ON ") + c->second.second + QStringLiteral(" = ") + tab +
                QLatin1Char('.') + campo + QStringLiteral(" JOIN GRANTAB ") + grt +
                QStringLiteral("     ON ") + grt + QStringLiteral(".NombreTabla = ") +
                EntreComillas(t) + QStringLiteral("     AND ") + grt +
                // The key as text: a numeric key (customers, suppliers) has no comparison
                // with the text column on PostgreSQL.
                QStringLiteral(".ClaveTabla = CAST(") + tab + QLatin1Char('.') + campo +
                QStringLiteral(" AS VARCHAR(50))") +
                QStringLiteral(" JOIN GRANALIS ") + gra + QStringLiteral("     ON ") + grt +
                QStringLiteral(".GrupoAnalisis = ") + gra + QStringLiteral(".Codigo      AND ") +
                gra + QStringLiteral(".CategoriaGrupo = ") + EntreComillas(r.categoria);
            SentenciaWHERE += QStringLiteral(" AND ") +
                              CondicionRangoSQL(gra + QStringLiteral(".Codigo"), r.desde, r.hasta,
                                                QStringLiteral("ftString"));
        }
    }
    if (!SentenciaJOIN.isEmpty())
        SentenciaJOIN = QLatin1Char(' ') + SentenciaJOIN + QLatin1Char(' ');
    // The conditions are each added with " AND " in front; mid(4) removes the first " AND" and
    // leaves its blank. The brackets let the caller combine the result with other conditions.
    if (!SentenciaWHERE.isEmpty())
        SentenciaWHERE = QStringLiteral(" (") + SentenciaWHERE.mid(4) + QStringLiteral(") ");
}

// Checks one record in memory against the ranges. For "Talla|10|20", a record with group 15 of
// Talla passes and one with only group 25 fails. Each applicable line must be met, and the first
// one that isn't ends the check.
bool TModuloDatos::CumpleCondicionesRangoGA(const QString& NombreTabla,
                                            const QString& ValorCampoDeReferencia,
                                            const QString& RangoGruposAnalisis,
                                            const QString& Origen)
{
    // An empty selection accepts the record without running a query.
    if (RangoGruposAnalisis.trimmed().isEmpty())
        return true;
    // GRANTAB is searched by the bare table name, so any qualifier is cut off first.
    const QString tabla = NombreTabla.section(QLatin1Char('.'), -1);
    const QString categorias =
        ValorClave(PerfilDeTabla(tabla), PerfilesCategoriasGA ? PerfilesCategoriasGA() : QString());
    const TSqlResult grupos = EjecutarConValores(
        QStringLiteral("SELECT G.CategoriaGrupo, G.Codigo FROM GRANTAB T JOIN GRANALIS G "
                       "  ON T.GrupoAnalisis = G.Codigo   WHERE T.NombreTabla = ?"
                       "  AND T.ClaveTabla = ?"),
        {tabla, ValorCampoDeReferencia});
    if (!grupos.ok)
        return true;
    const bool filtro = Origen == QLatin1String("Filtro");
    for (const TRango& r : Rangos(RangoGruposAnalisis)) {
        // A range whose category does not belong to this table's profile says nothing about the
        // record and is passed over.
        if (!categorias.contains(r.categoria))
            continue;
        if (r.desde.isEmpty() && r.hasta.isEmpty())
            continue;
        if (filtro && r.hasta.isEmpty())
            continue; // a line with only a from value is not checked here
        // A record may have several groups in one category; a single one inside the range is
        // enough for cumple.
        bool tieneCategoria = false, cumple = false;
        for (const auto& fila : grupos.rows) {
            if (fila[0].toString() != r.categoria)
                continue;
            tieneCategoria = true;
            const QString codigo = fila[1].toString();
            // Group codes compare as texts, character by character.
            if (QString::compare(codigo, r.desde, Qt::CaseSensitive) >= 0 &&
                (r.hasta.isEmpty() || QString::compare(codigo, r.hasta, Qt::CaseSensitive) <= 0))
                cumple = true;
        }
        // A range without a from value also accepts records with no group. For "Filtro" that means
        // no groups at all in the table; otherwise it is enough to have none in this category.
        if (filtro ? !(cumple || (r.desde.isEmpty() && grupos.rows.isEmpty()))
                   : !(cumple || (!tieneCategoria && r.desde.isEmpty())))
            return false;
    }
    return true;
}

// The shape of the answer depends on the arguments: Verbose gives lines of category, group and
// description, "Todas" gives the codes joined by commas, and a named category gives its first code
// in order, or an empty text if there is none.
QString TModuloDatos::GrupoAnalisisDelDato(const QString& NombreTabla,
                                           const QString& CategoriaGrupo, const QString& ClaveTabla,
                                           const QString& Opciones)
{
    const bool verbose = Opciones.contains(QLatin1String("Verbose"));
    QString sql = (verbose ? QStringLiteral("SELECT G.CategoriaGrupo, T.GrupoAnalisis, "
                                            "G.Descripcion ")
                           : QStringLiteral("SELECT T.GrupoAnalisis ")) +
                  QStringLiteral("  FROM GRANTAB T   JOIN GRANALIS G     ON T.GrupoAnalisis = "
                                 "G.Codigo   WHERE T.NombreTabla = ") +
                  EntreComillas(NombreTabla.section(QLatin1Char('.'), -1)) +
                  QStringLiteral("    AND T.ClaveTabla = ") + EntreComillas(ClaveTabla);
    // "Todas" is a reserved word and not a category: it leaves the category condition out.
    const bool todas = CategoriaGrupo == QLatin1String("Todas");
    if (!todas)
        sql += QStringLiteral("  AND G.CategoriaGrupo = ") + EntreComillas(CategoriaGrupo);
    sql += verbose ? QStringLiteral("  ORDER BY 1, 2, 3") : QStringLiteral("  ORDER BY 1");
    const QString respuesta = EjecutarSentenciaSQL(sql, QStringLiteral("Database"));
    // The verbose answer goes back unchanged because SeleccionarYAsignarGruposAnalisis compares
    // its lines with those of another query.
    if (UltimaSentenciaFallida() || verbose)
        return respuesta;
    const QStringList codigos = LineasNoVacias(respuesta);
    return todas ? codigos.join(QLatin1Char(',')) : codigos.value(0);
}

QString TModuloDatos::SeleccionGruposAnalisis(const QString& PerfilCategoriasGA,
                                              const QString& ValoresIniciales,
                                              const QString& Opciones)
{
    Q_UNUSED(Opciones);
    // The list starts with one bare category per line, so the user sees the categories of the
    // profile even when none has a range yet.
    QStringList lineas;
    for (const QString& c : LineasNoVacias(ListaCategoriasGAPerfil(PerfilCategoriasGA)))
        lineas << c.trimmed();
    // An initial line replaces the bare category of the same name: "Talla|10|20" takes the place
    // of "Talla". Once replaced, the line no longer equals the bare name, so a second range for
    // that category is ignored, as are categories outside the profile.
    for (const QString& inicial : LineasNoVacias(ValoresIniciales))
        for (QString& l : lineas)
            if (l == inicial.section(QLatin1Char('|'), 0, 0))
                l = inicial;
    if (!MantenimientoLista)
        return {};
    const QString parametros = QStringLiteral(
        "Titulo=Selección de Rangos de Grupos de Análisis\r\nNumeroCampos=3\r\n"
        "DefinicionCampos=Categoria,ftString,30,ReadOnly;ValorDesde,ftString,12,,ValorHasta->"
        "Copiar,,GRANALIS;ValorHasta,ftString,12,,,,GRANALIS;\r\n");
    QString valores = lineas.join(kCRLF);
    // Repeats until the ranges are valid or the dialog returns nothing. A rejected answer is shown
    // again as it was typed, so the user corrects it instead of starting over.
    for (;;) {
        const QString respuesta = MantenimientoLista(parametros, valores);
        if (respuesta.isEmpty())
            return {};
        bool correcto = true;
        QStringList elegidas;
        for (const TRango& r : Rangos(respuesta)) {
            // Limits compare as texts, as in CumpleCondicionesRangoGA: from 9 to 10 is refused
            // because "10" sorts before "9". A from value with an empty to value is refused too.
            if (QString::compare(r.hasta, r.desde, Qt::CaseSensitive) < 0) {
                MensajeAviso(QStringLiteral("¡El valor Desde es mayor que el valor Hasta en la "
                                            "categoría ") +
                             r.categoria);
                correcto = false;
            }
            // Categories left without limits are dropped, so the result holds real ranges only and
            // may be empty.
            if (!r.desde.isEmpty() || !r.hasta.isEmpty())
                elegidas << r.categoria + QLatin1Char('|') + r.desde + QLatin1Char('|') + r.hasta;
        }
        if (!correcto) {
            valores = respuesta;
            continue;
        }
        // Stored only after a valid answer; cancelling keeps the previous selection.
        UltimaSeleccionGruposAnalisis() = elegidas.join(kCRLF);
        return UltimaSeleccionGruposAnalisis();
    }
}

QString TModuloDatos::SeleccionarYAsignarGruposAnalisis(const QString& NombreTabla,
                                                        const QString& ClaveTabla,
                                                        const QString& Opciones)
{
    Q_UNUSED(Opciones);
    const QStringList categorias = LineasNoVacias(ListaCategoriasGAPerfil(QStringLiteral("Proceso")));
    if (categorias.isEmpty() || !SeleccionOpciones)
        return {};
    const QString tabla = NombreTabla.section(QLatin1Char('.'), -1);
    // The names are trimmed and quoted for the IN list. The check above guarantees at least one,
    // since an empty "IN ()" would not be valid SQL.
    QStringList enIn;
    for (const QString& c : categorias)
        enIn << EntreComillas(c.trimmed());
    const QString grupos = EjecutarSentenciaSQL(
        QStringLiteral("SELECT CategoriaGrupo, Codigo, Descripcion   FROM GRANALIS   WHERE "
                       "CategoriaGrupo IN (") +
            enIn.join(QLatin1Char(',')) + QStringLiteral(")   ORDER BY 1, 2, 3"),
        QStringLiteral("Database"));
    if (UltimaSentenciaFallida())
        return {};
    // Verbose returns category, code and description in the same order as the query above, so an
    // assigned group gives an identical line in both and can be matched as a whole.
    const QStringList actuales = LineasNoVacias(GrupoAnalisisDelDato(
        tabla, QStringLiteral("Todas"), ClaveTabla, QStringLiteral("Verbose")));
    QStringList opciones;
    for (const QString& g : LineasNoVacias(grupos)) {
        const QStringList c = g.split(QLatin1Char('|'));
        // "*" marks the groups the record already has. "Talla|10|Grande" becomes "*Talla - 10 -
        // Grande" if assigned and "Talla - 10 - Grande" if not.
        const QString marca = actuales.contains(g) ? QStringLiteral("*") : QString();
        opciones << marca + c.value(0) + QStringLiteral(" - ") + c.value(1) +
                        QStringLiteral(" - ") + c.value(2);
    }
    const QString respuesta =
        SeleccionOpciones(QStringLiteral("Titulo=Seleccione los Grupos de Análisis\r\nFormato=0,0,"
                                         "300,0\r\nModo=Multiple\r\nOpciones=AccionCancelarON"),
                          opciones.join(kCRLF));
    // Cancelling leaves before the database is touched. An accepted answer without groups does go
    // on, and removes the groups of the record.
    if (respuesta.startsWith(QLatin1String("Cancelar")))
        return {};
    QStringList codigos;
    for (const QString& linea : LineasNoVacias(respuesta)) {
        // Takes the code back out of the option text: the second part of "Talla - 10 - Grande" is
        // 10. The separator has to be the one used to build the options.
        const QString codigo = linea.section(QStringLiteral(" - "), 1, 1).trimmed();
        if (codigo.isEmpty())
            break;
        codigos << codigo;
    }
    // Done before the transaction opens, so that only the DELETE and the INSERTs are inside it.
    CreacionTablasSentenciaSQL(QStringLiteral("SELECT * FROM GRANTAB"), QStringLiteral("Database"));
    // The record's groups are replaced as a whole or not at all.
    const bool ok = EnTransaccion([&] {
        // The old groups go first, so a group that was kept is inserted again without leaving two
        // rows. Returning false from here or from the loop tells EnTransaccion that the change
        // failed.
        if (!EjecutarConValores(QStringLiteral("DELETE FROM GRANTAB   WHERE NombreTabla = ?    AND "
                                               "ClaveTabla = ?"),
                                {tabla, ClaveTabla})
                 .ok)
            return false;
        for (const QString& codigo : codigos) {
            const TSqlResult r = EjecutarConValores(
                QStringLiteral("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis)   "
                               "VALUES (?, ?, ?)"),
                {tabla, ClaveTabla, codigo});
            if (!r.ok) {
                MensajeAviso(r.error);
                return false;
            }
        }
        return true;
    });
    // An empty text can mean that no group was chosen, that the user cancelled or that the change
    // failed.
    return ok ? codigos.join(QLatin1Char(',')) : QString();
}

namespace
{

// "Etiqueta Recepcion" has a list of its own; the other identifications share RANGOSTD.TXT.
QString ArchivoRangos(const QString& Identificacion)
{
    return QDir(ConfiguracionInicio().PathBaseDatosGeneral)
        .filePath(Identificacion == QLatin1String("Etiqueta Recepcion")
                      ? QStringLiteral("ETIQRECE.TXT")
                      : QStringLiteral("RANGOSTD.TXT"));
}

// File errors are ignored: a missing list is an empty one.
QStringList LeerRangos(const QString& archivo)
{
    // Text mode and LineasNoVacias accept either kind of line ending, and blank lines are lost on
    // reading.
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return LineasNoVacias(QString::fromUtf8(f.readAll()));
}

// Replaces the whole file, with a line break after the last line. An empty list leaves an empty
// file.
void GuardarRangos(const QString& archivo, const QStringList& lineas)
{
    QFile f(archivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        f.write((lineas.join(QLatin1Char('\n')) + (lineas.isEmpty() ? "" : "\n")).toUtf8());
}

} // namespace

// "Inicializar" empties the list and "Agregar" adds Datos at the end; both save the file. Any
// other action only reads. The answer is the list as it stands after the action.
QString TModuloDatos::GestionSeleccionRangos(const QString& Identificacion, const QString& Accion,
                                             const QString& Datos)
{
    const QString archivo = ArchivoRangos(Identificacion);
    QStringList lineas = LeerRangos(archivo);
    if (Accion == QLatin1String("Inicializar"))
        lineas.clear();
    else if (Accion == QLatin1String("Agregar"))
        lineas << Datos;
    if (Accion == QLatin1String("Inicializar") || Accion == QLatin1String("Agregar"))
        GuardarRangos(archivo, lineas);
    return lineas.join(kCRLF);
}

QString TModuloDatos::MantenimientoSeleccionRangos(const QString& Identificacion,
                                                   const QString& Parametros,
                                                   const QString& ValoresIniciales)
{
    const QString archivo = ArchivoRangos(Identificacion);
    // Values passed by the caller take precedence over the stored list, which is read only when
    // they are empty.
    const QString valores =
        ValoresIniciales.isEmpty() ? LeerRangos(archivo).join(kCRLF) : ValoresIniciales;
    const QString respuesta =
        MantenimientoLista ? MantenimientoLista(Parametros, valores) : QString();
    // What the dialog returns replaces the stored list, also when the starting values came from
    // the caller. Blank lines are dropped in the file but kept in the returned text.
    GuardarRangos(archivo, LineasNoVacias(respuesta));
    return respuesta;
}

