/*
 * Finds the tables and columns that C++ source names in its string literals and reports those the
 * table definitions lack. A first reader joins the literals of each statement into one text,
 * marking where computed code stood, and sets apart literals passed or assigned as table names.
 * Each joined text is then searched twice: by patterns for every table reference, and by a small
 * SQL parser that takes columns from simple one-table statements. The parser gives up on whatever
 * it cannot attribute with certainty, which loses columns but not tables. The uses found, ordered
 * by line, are finally compared with the names read from the definitions.
 */
#include "EscanerTablas.h"

#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/TablasTemporales.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace
{

// Marks the place of computed text in a joined literal. The patterns below spell it as \x01, so
// both must change together; being neither a space nor a word character, it ends a name.
const QChar kHueco(0x01);

// The data layer's calls that take a table name: as their first argument...
const QSet<QString>& LlamadasConTabla()
{
    static const QSet<QString> llamadas{"Tabla",
                                        "TablaEmpresa",
                                        "NombreTablaReal",
                                        "SetTableName",
                                        "TableExists",
                                        "ExisteTabla",
                                        "AsegurarTabla",
                                        "ConexionTabla",
                                        "CreacionTablaOK",
                                        "BuscarRegistro",
                                        "BuscarRegistroConFiltro",
                                        "ExisteRegistroSinTabla",
                                        "ExisteRegistroSinTablaIndiceAlt",
                                        "MirarRegistroSinTabla",
                                        "ConsultarRegistroSinTabla",
                                        "EditarRegistroSinTabla",
                                        "EliminarRegistroSinTabla",
                                        "MantenerRegistroSinTabla",
                                        "SumaColumnaTablaSinTabla",
                                        "EliminarRegistrosAsociados",
                                        "ContadorLinea",
                                        "CamposClavePrimaria",
                                        "NombreCamposTabla"};
    return llamadas;
}

// ... and as their second, after a connection, a company or an edit box.
const QSet<QString>& LlamadasConTablaSegunda()
{
    static const QSet<QString> llamadas{"InsertarFilaTabla",
                                        "InsertarLista",
                                        "ActualizarDesdeLista",
                                        "ColumnasDeTabla",
                                        "CrearRegistroInicialSiVacio",
                                        "InsertarFilaDocumentoVenta",
                                        "EscribirFilaDocumentoVenta",
                                        "TablaEmpresaContable",
                                        "BuscarEnTabla"};
    return llamadas;
}

// SQL words: never a table, a column or an alias.
bool EsPalabraSql(const QString& p)
{
    // The comparison ignores case, so a lower-case "where" is a keyword here as well.
    static const QSet<QString> palabras{
        "SELECT",  "FROM",     "WHERE",  "UPDATE", "SET",    "INSERT", "INTO",      "VALUES",
        "DELETE",  "JOIN",     "LEFT",   "RIGHT",  "INNER",  "OUTER",  "FULL",      "CROSS",
        "NATURAL", "LATERAL",  "ON",     "USING",  "AS",     "WITH",   "RECURSIVE", "ORDER",
        "GROUP",   "BY",       "HAVING", "LIMIT",  "OFFSET", "FOR",    "NOWAIT",    "UNION",
        "ALL",     "AND",      "OR",     "NOT",    "NULL",   "IS",     "IN",        "LIKE",
        "BETWEEN", "DISTINCT", "TOP",    "ASC",    "DESC",   "CASE",   "WHEN",      "THEN",
        "ELSE",    "END",      "EXISTS", "ONLY",   "TABLE",  "STDIN",  "RETURNING", "DEFAULT",
        "ESCAPE",  "COLLATE"};
    return palabras.contains(p.toUpper());
}

bool EsNombreTablaPrograma(const QString& nombre)
{
    // Only names wholly in capitals count as tables: PEDIDO and LPEDIDO pass, while Pedido and
    // pedido do not. SQL words and temporary tables have the same shape and are taken out
    // afterwards.
    static const QRegularExpression capitales(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    return capitales.match(nombre).hasMatch() && !EsPalabraSql(nombre) &&
           !EsNombreTablaTemporal(nombre);
}

bool EsCaracterNombre(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$';
}

// --- The literals of each C++ statement -----------------------------------------------------

struct TTextoSentencia {
    QString Texto;
    // The line of the statement's first literal; every use found in the text is reported there.
    int Linea = 0;
};

// A literal that stands where a table name is expected. It keeps its own line, since the statement
// around it may have begun earlier.
struct TLiteralDeLlamada {
    QString Texto;
    int Linea = 0;
};

// Whether the code between two literals only joins them ("QStringLiteral(\"a\") + \"b\"").
bool SoloUne(QString codigo)
{
    // Spaces and string wrappers are removed, and what is left may hold nothing but closing
    // brackets and plus signs. Between "a" and "b", the code ") + QStringLiteral(" shrinks to ")+"
    // and joins them, whereas "+ nombre +" or a comma does not. Empty code, as between adjacent
    // literals, joins too.
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    codigo.remove(blancos);
    static const QRegularExpression envolturas(
        QStringLiteral("QStringLiteral\\(|QLatin1String(View)?\\(|QString\\("));
    codigo.remove(envolturas);
    for (QChar c : codigo)
        if (c != u')' && c != u'+')
            return false;
    return true;
}

// Whether the code before a literal opens one of the calls with a table name in the literal's
// place, or gives the literal to a variable or member named for a table.
bool AbreLlamadaConTabla(const QString& codigo)
{
    // The final $ ties each pattern to the literal that follows the code. The wrapper is optional,
    // so in "Tabla(QStringLiteral(" the leftmost match starts at Tabla and captures the outer call
    // instead of the wrapper.
    static const QString envoltura(
        QStringLiteral("(?:(?:QStringLiteral|QLatin1String|QString)\\s*\\(\\s*)?$"));
    static const QRegularExpression primera(QStringLiteral("\\b([A-Za-z_]\\w*)\\s*\\(\\s*") +
                                            envoltura);
    // The first argument may be a plain expression or end in an empty call, as in
    // "InsertarFilaTabla(Conexion(), ". One with arguments of its own in brackets does not match.
    static const QRegularExpression segunda(
        QStringLiteral("\\b([A-Za-z_]\\w*)\\s*\\(\\s*[^(),\"]*(?:\\(\\))?\\s*,\\s*") + envoltura);
    const QRegularExpressionMatch m = primera.match(codigo);
    if (m.hasMatch() && LlamadasConTabla().contains(m.captured(1)))
        return true;
    const QRegularExpressionMatch n = segunda.match(codigo);
    if (n.hasMatch() && LlamadasConTablaSegunda().contains(n.captured(1)))
        return true;
    // A table given to a window or an engine as a name: "TablaLineas = \"LPEDIDO\"".
    static const QRegularExpression asignada(QStringLiteral("\\b(?:Tabla|Table)\\w*\\s*=\\s*") +
                                             envoltura);
    return asignada.match(codigo).hasMatch();
}

// A single pass over the source, made in the constructor, that fills both lists. It knows just
// enough C++ to tell comments, character constants and string literals from code.
class TLectorFuente
{
public:
    explicit TLectorFuente(const QString& fuente)
        : s(fuente)
    {
        Leer();
    }
    QList<TTextoSentencia> Sentencias;
    QList<TLiteralDeLlamada> Llamadas;

private:
    // Held by reference, so the source text must outlive the reading.
    const QString& s;
    qsizetype i = 0;
    int linea = 1;
    QString codigo; // since the last literal
    TTextoSentencia actual;
    // Tells a statement whose literals are all empty from one without literals, which actual.Texto
    // alone could not.
    bool conLiteral = false;

    // Past the end this gives a null character, so looking ahead needs no bounds check by the
    // caller.
    QChar Sig(qsizetype k = 0) const { return i + k < s.size() ? s[i + k] : QChar(); }
    // Keeps the line count right, so text that may contain line breaks has to be passed over with
    // this and not with a bare increment.
    void Avanzar()
    {
        if (s[i] == u'\n')
            ++linea;
        ++i;
    }
    void Leer()
    {
        while (i < s.size()) {
            const QChar c = s[i];
            // Comments are tested before quotes, so an apostrophe or a quoted name inside a
            // comment opens nothing. The loop stops on the line break and leaves it for Avanzar to
            // count.
            if (c == u'/' && Sig(1) == u'/') {
                while (i < s.size() && s[i] != u'\n')
                    ++i;
            } else if (c == u'/' && Sig(1) == u'*') {
                i += 2;
                while (i < s.size() && !(s[i] == u'*' && Sig(1) == u'/'))
                    Avanzar();
                i += 2;
            } else if (c == u'\'') {
                SaltarCaracter();
            } else if (c == u'"') {
                Literal();
            } else if (c == u';' || c == u'{' || c == u'}') {
                // Braces end a statement as semicolons do, so literals of different blocks or
                // initializer lists are not joined.
                Cerrar();
                ++i;
            } else {
                codigo += c;
                Avanzar();
            }
        }
        // Text that ends without a semicolon or brace still delivers its last statement.
        Cerrar();
    }
    void SaltarCaracter()
    {
        // A digit separator (1'000) is no character literal.
        if (i > 0 && s[i - 1].isDigit()) {
            ++i;
            return;
        }
        ++i;
        while (i < s.size() && s[i] != u'\'' && s[i] != u'\n') {
            // A backslash takes the next character with it, so an escaped apostrophe does not
            // close the constant.
            if (s[i] == u'\\')
                ++i;
            ++i;
        }
        ++i;
    }
    void Literal()
    {
        // The prefix letters (u8, u, L, R...) were read as code: take them back.
        static const QRegularExpression prefijo(QStringLiteral("(?<![\\w])(u8|u|U|L)?(R)?$"));
        // Group 2 tells whether the literal is raw. If the prefix stayed in codigo, it would look
        // like code between two literals and would also keep the call patterns from reaching the
        // end of the text.
        const QRegularExpressionMatch m = prefijo.match(codigo);
        const bool crudo = m.hasMatch() && !m.captured(2).isEmpty();
        if (m.hasMatch())
            codigo.chop(m.capturedLength());
        // Taken before the text is read, because a raw literal can move the count over several
        // lines.
        const int lineaLiteral = linea;
        ++i;
        const QString texto = crudo ? Crudo() : Normal();
        // For "SELECT A FROM " + tabla + " WHERE B = 1" the code between the literals is more than
        // a join, so a mark goes between them and the table is known to be computed.
        if (conLiteral && !SoloUne(codigo))
            actual.Texto += kHueco;
        if (!conLiteral)
            actual.Linea = lineaLiteral;
        // Must run before codigo is cleared, since it judges the code that leads up to this
        // literal.
        if (AbreLlamadaConTabla(codigo))
            Llamadas.append({texto, lineaLiteral});
        actual.Texto += texto;
        conLiteral = true;
        codigo.clear();
    }
    QString Normal()
    {
        QString texto;
        while (i < s.size() && s[i] != u'"' && s[i] != u'\n') {
            // After a backslash, n, t and r become the control characters they stand for; other
            // characters are kept as they are, which suits an escaped quote or backslash.
            if (s[i] == u'\\' && i + 1 < s.size()) {
                ++i;
                const QChar e = s[i];
                texto += e == u'n'   ? QChar(u'\n')
                         : e == u't' ? QChar(u'\t')
                         : e == u'r' ? QChar(u'\r')
                                     : e;
            } else {
                texto += s[i];
            }
            ++i;
        }
        ++i;
        return texto;
    }
    QString Crudo()
    {
        const qsizetype abre = s.indexOf(u'(', i);
        // The closing sequence repeats the delimiter written before the bracket: a literal opened
        // with R"sql( ends at )sql". Quotes and backslashes inside are plain text, and without a
        // closing sequence the rest of the source is taken.
        const QString fin = u')' + s.mid(i, abre - i) + u'"';
        const qsizetype cierra = s.indexOf(fin, abre);
        const qsizetype hasta = cierra < 0 ? s.size() : cierra;
        const QString texto = s.mid(abre + 1, hasta - abre - 1);
        while (i < hasta + fin.size() && i < s.size())
            Avanzar();
        return texto;
    }
    void Cerrar()
    {
        if (conLiteral)
            Sentencias.append(actual);
        actual = {};
        conLiteral = false;
        codigo.clear();
    }
};

// --- Table names in a joined text -----------------------------------------------------------

// A QString::arg place holder is computed text too.
QString ConHuecos(const QString& texto)
{
    // "FROM %1 WHERE" thus reads like a text joined around a variable, and the place holder is not
    // taken for a name.
    static const QRegularExpression marcador(QStringLiteral("%\\d+"));
    return QString(texto).replace(marcador, kHueco);
}

// The names the text gives its tables or defines in a WITH clause.
QSet<QString> NombresLocales(const QString& texto)
{
    // These names must not be reported as tables even when they are in capitals. In "FROM PEDIDO
    // P" the alias is P; in "FROM PEDIDO WHERE" the same group catches WHERE, which the keyword
    // test rejects.
    QSet<QString> locales;
    static const QRegularExpression alias(
        QStringLiteral("\\b(?:FROM|JOIN|UPDATE)\\s+\\x01?[\\w.#$]+\\s+(?:AS\\s+)?([A-Za-z_]\\w*)"));
    for (const QRegularExpressionMatch& m : alias.globalMatch(texto))
        if (!EsPalabraSql(m.captured(1)))
            locales.insert(m.captured(1));
    // The comma alternative catches the second and later names of a WITH list. As a comma is
    // common elsewhere, the pattern is tried only on texts that contain WITH.
    static const QRegularExpression cte(QStringLiteral(
        "(?:\\bWITH(?:\\s+RECURSIVE)?|,)\\s*([A-Za-z_]\\w*)\\s*(?:\\([^()]*\\))?\\s*AS"
        "(?:\\s+(?:NOT\\s+)?MATERIALIZED)?\\s*\\("));
    if (texto.contains(QLatin1String("WITH")))
        for (const QRegularExpressionMatch& m : cte.globalMatch(texto))
            locales.insert(m.captured(1));
    return locales;
}

// The program table a written name stands for; empty when it is none.
QString TablaDeNombre(const QString& escrito, const QSet<QString>& locales)
{
    // Keeps what follows the last dot, so a schema in front of the table is dropped.
    const QString nombre = escrito.section(u'.', -1);
    if (!EsNombreTablaPrograma(nombre) || locales.contains(nombre))
        return {};
    return nombre;
}

QStringList TablasDeTexto(const QString& texto)
{
    const QString marcado = ConHuecos(texto);
    const QSet<QString> locales = NombresLocales(marcado);
    // Group 2 allows a mark right before the name, as when a qualifier is computed. Group 4
    // catches one right after it, which makes the name incomplete. The keywords must be in
    // capitals.
    static const QRegularExpression referencia(
        QStringLiteral("\\b(FROM|JOIN|INTO|UPDATE)\\s+(\\x01?)([\\w.#$]+)(\\x01?)"));
    // "FROM A a, B b": the tables after the first one of a FROM.
    static const QRegularExpression siguiente(
        QStringLiteral("(?:\\s+(?:AS\\s+)?([A-Za-z_]\\w*))?\\s*,\\s*(\\x01?)([\\w.#$]+)(\\x01?)"));
    QStringList tablas;
    const auto anotar = [&](const QRegularExpressionMatch& m) {
        if (m.captured(4).isEmpty()) { // a name that runs into computed text is computed
            const QString tabla = TablaDeNombre(m.captured(3), locales);
            if (!tabla.isEmpty())
                tablas << tabla;
        }
    };
    for (const QRegularExpressionMatch& m : referencia.globalMatch(marcado)) {
        anotar(m);
        if (m.captured(1) != QLatin1String("FROM"))
            continue;
        // Each match must start where the last one ended, so the walk cannot jump to a comma
        // further on. For "FROM A a, B b" it starts after A, matches " a, B", then finds no comma
        // after b and stops. A keyword in the alias place ends it too.
        for (QRegularExpressionMatch n =
                 siguiente.match(marcado, m.capturedEnd(), QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
             n.hasMatch() && !EsPalabraSql(n.captured(1));
             n = siguiente.match(marcado, n.capturedEnd(), QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption))
            anotar(n);
    }
    return tablas;
}

// --- Columns of the plainest one-table statements -------------------------------------------

struct TToken {
    enum Tipo { Nombre, Numero, Cadena, Parametro, Hueco, Simbolo } tipo;
    QString texto;
    // Lets the column reader tell "COD" glued to computed text, which is part of a name, from "COD
    // " followed by it.
    bool espacioAntes = false;
};

QList<TToken> Tokens(const QString& sql)
{
    QList<TToken> tokens;
    qsizetype i = 0;
    bool espacio = false;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const qsizetype inicio = i;
        TToken::Tipo tipo = TToken::Simbolo;
        if (c.isSpace()) {
            espacio = true;
            ++i;
            continue;
        }
        if (c == kHueco) {
            tipo = TToken::Hueco;
            ++i;
        } else if (c.isLetter() || c == u'_' || c == u'#') {
            tipo = TToken::Nombre;
            while (i < sql.size() && EsCaracterNombre(sql[i]))
                ++i;
        } else if (c.isDigit()) {
            tipo = TToken::Numero;
            while (i < sql.size() && (sql[i].isDigit() || sql[i] == u'.'))
                ++i;
        } else if (c == u'\'') {
            tipo = TToken::Cadena;
            ++i;
            // A doubled quote is an escaped one and is passed over in a single step of two, so
            // 'a''b' is one token. The loop also stops at a mark, because the closing quote would
            // then lie beyond computed text.
            while (i < sql.size() && sql[i] != kHueco &&
                   !(sql[i] == u'\'' && (i + 1 >= sql.size() || sql[i + 1] != u'\'')))
                i += sql[i] == u'\'' ? 2 : 1;
            if (i >= sql.size() || sql[i] == kHueco)
                tipo = TToken::Hueco; // a quote opened before computed text
            ++i;
        } else if (c == u'?' ||
                   ((c == u':' || c == u'@') && i + 1 < sql.size() && sql[i + 1].isLetter())) {
            tipo = TToken::Parametro;
            ++i;
            while (i < sql.size() && EsCaracterNombre(sql[i]))
                ++i;
        } else {
            static const QStringList dobles{"<=", ">=", "<>", "!=", "||", "::"};
            i += dobles.contains(sql.mid(i, 2)) ? 2 : 1;
        }
        tokens.append({tipo, sql.mid(inicio, i - inicio), espacio});
        espacio = false;
    }
    return tokens;
}

// Reads one statement with a cursor, p, that moves over t. It handles a single table and yields
// nothing for other shapes, because a column could then belong to another table. An object serves
// one call of Leer, since the cursor and the result are members.
class TLectorColumnas
{
public:
    explicit TLectorColumnas(const QString& sql)
        : todos(Tokens(sql))
    {
        // Only what comes before computed text is read; a name glued to it is a computed name.
        qsizetype fin = 0;
        while (fin < todos.size() && todos[fin].tipo != TToken::Hueco)
            ++fin;
        cortado = fin < todos.size();
        t = todos.mid(0, fin);
        // In "SELECT A, COD" + sufijo the last name is only the beginning of one and is dropped;
        // with a space before the computed text it is kept.
        if (cortado && !t.isEmpty() && t.last().tipo == TToken::Nombre && !todos[fin].espacioAntes)
            t.removeLast();
    }

    std::optional<TUsoTabla> Leer()
    {
        if (t.isEmpty() || t[0].tipo != TToken::Nombre)
            return {};
        const QString verbo = t[0].texto.toUpper();
        // Counted over the whole statement, computed gaps included, so a join or subquery after
        // the first gap still rules the statement out.
        const int referencias = Cuenta({"FROM", "JOIN", "INTO", "UPDATE"});
        // INSERT comes before the one-table test because its column list belongs to the target
        // table even when a SELECT from other tables follows.
        if (verbo == "INSERT")
            return Insert();
        if (referencias != 1)
            return {};
        if (verbo == "SELECT" && Cuenta({"SELECT"}) == 1)
            return Select();
        if (verbo == "UPDATE" && Cuenta({"SELECT"}) == 0)
            return Update();
        if (verbo == "DELETE" && Cuenta({"SELECT"}) == 0)
            return Delete();
        return {};
    }

private:
    QList<TToken> todos;
    QList<TToken> t;
    bool cortado = false;
    qsizetype p = 0;
    TUsoTabla uso;
    QString alias;
    // Names the SELECT list gives to its results. ORDER BY may use them, and they are not columns
    // of the table.
    QSet<QString> aliasColumnas;

    int Cuenta(const QStringList& palabras) const
    {
        int n = 0;
        for (const TToken& k : todos)
            n += k.tipo == TToken::Nombre && palabras.contains(k.texto.toUpper());
        return n;
    }
    // An index past the end is simply no match, so callers may look ahead freely; EsSimbolo works
    // the same way.
    bool Es(qsizetype k, const char* palabra) const
    {
        return k < t.size() && t[k].tipo == TToken::Nombre &&
               t[k].texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
    }
    bool EsSimbolo(qsizetype k, const char* simbolo) const
    {
        return k < t.size() && t[k].tipo == TToken::Simbolo && t[k].texto == QLatin1String(simbolo);
    }
    bool Fin() const { return p >= t.size(); }
    // A clause word at depth 0 from p on: the end of the current part.
    qsizetype HastaPalabra(const QStringList& palabras) const
    {
        // Words inside brackets belong to a function or subquery and are passed over. Without a
        // match the result is t.size(), so the part runs to the end of what was read.
        int nivel = 0;
        for (qsizetype k = p; k < t.size(); ++k) {
            if (EsSimbolo(k, "("))
                ++nivel;
            else if (EsSimbolo(k, ")"))
                --nivel;
            else if (nivel == 0 && t[k].tipo == TToken::Nombre &&
                     palabras.contains(t[k].texto.toUpper()))
                return k;
        }
        return t.size();
    }
    // Splits t[desde, hasta) at depth 0 by the separators (a symbol or words).
    QList<QList<TToken>> Partes(qsizetype desde, qsizetype hasta,
                                const QStringList& separadores) const
    {
        // There is at least one part, possibly empty, and the separators are dropped. Split by
        // commas, "A, F(B, C)" gives two parts, as the second comma lies at depth 1.
        QList<QList<TToken>> partes(1);
        int nivel = 0;
        for (qsizetype k = desde; k < hasta; ++k) {
            if (EsSimbolo(k, "("))
                ++nivel;
            else if (EsSimbolo(k, ")"))
                --nivel;
            if (nivel == 0 && separadores.contains(t[k].texto.toUpper())) {
                partes.append(QList<TToken>());
                continue;
            }
            partes.last().append(t[k]);
        }
        return partes;
    }
    // The table reference at p (qualifiers dropped) and its alias.
    bool Tabla()
    {
        if (Fin() || t[p].tipo != TToken::Nombre)
            return false;
        QString nombre = t[p++].texto;
        // Each dot moves on to the next name, so the last one is the table. On failure p is not
        // put back; callers then abandon the statement.
        while (EsSimbolo(p, ".") && p + 1 < t.size() && t[p + 1].tipo == TToken::Nombre) {
            nombre = t[p + 1].texto;
            p += 2;
        }
        if (!EsNombreTablaPrograma(nombre))
            return false;
        uso.Tabla = nombre;
        if (Es(p, "AS"))
            ++p;
        if (!Fin() && t[p].tipo == TToken::Nombre && !EsPalabraSql(t[p].texto))
            alias = t[p++].texto;
        return true;
    }
    // "column" or "table.column" with the statement's own table; empty when it is neither.
    QString Columna(const QList<TToken>& parte, qsizetype& k) const
    {
        // The index k moves on only when a column is found, so the caller can check what follows
        // it.
        if (k >= parte.size() || parte[k].tipo != TToken::Nombre || EsPalabraSql(parte[k].texto))
            return {};
        if (k + 2 < parte.size() && parte[k + 1].texto == QLatin1String(".") &&
            parte[k + 2].tipo == TToken::Nombre) {
            const QString calificador = parte[k].texto;
            // A qualifier that is neither the table nor its alias is refused, because the column
            // would be checked against the wrong table. The comparison is exact, including case.
            if (calificador != uso.Tabla && calificador != alias)
                return {};
            k += 3;
            return parte[k - 1].texto;
        }
        if (k + 1 < parte.size() && parte[k + 1].texto == QLatin1String("("))
            return {}; // a function
        return parte[k++].texto;
    }
    void Anotar(const QString& columna)
    {
        // Repeated columns are kept here; the repeated reports they would cause are removed at the
        // end.
        if (!columna.isEmpty() && !aliasColumnas.contains(columna))
            uso.Columnas << columna;
    }
    void ElementoSelect(const QList<TToken>& parte)
    {
        static const QStringList agregados{"COUNT", "SUM", "MIN", "MAX", "AVG"};
        qsizetype k = 0;
        QString columna;
        // For "SUM(IMPORTE) AS TOTAL" the column is IMPORTE, k steps over the bracket and AS, and
        // TOTAL, as the last token, becomes a result name. COUNT(*) has no column and is left.
        if (parte.size() >= 4 && agregados.contains(parte[0].texto.toUpper()) &&
            parte[1].texto == "(") {
            k = 2;
            columna = Columna(parte, k);
            if (columna.isEmpty() || k >= parte.size() || parte[k].texto != ")")
                return;
            ++k;
        } else {
            columna = Columna(parte, k);
            if (columna.isEmpty())
                return;
        }
        if (k < parte.size() &&
            parte[k].texto.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
            ++k;
        if (k + 1 == parte.size() && parte[k].tipo == TToken::Nombre)
            aliasColumnas.insert(parte[k].texto);
        else if (k != parte.size())
            return;
        Anotar(columna);
    }
    void Condiciones(qsizetype hasta)
    {
        static const QStringList operadores{
            "=", "<>", "!=", "<", ">", "<=", ">=", "LIKE", "IN", "IS", "BETWEEN", "NOT"};
        // Splitting at AND also cuts BETWEEN in two: "F BETWEEN 1 AND 2" gives "F BETWEEN 1",
        // which yields F, and "2", which yields nothing. Only the left side of a comparison is
        // read, and a part that opens with a bracket is skipped.
        for (QList<TToken> parte : Partes(p, hasta, {"AND", "OR"})) {
            if (!parte.isEmpty() &&
                parte[0].texto.compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0)
                parte.removeFirst();
            qsizetype k = 0;
            const QString columna = Columna(parte, k);
            if (!columna.isEmpty() && k < parte.size() &&
                operadores.contains(parte[k].texto.toUpper()))
                Anotar(columna);
        }
        p = hasta;
    }
    void ListaOrden(qsizetype hasta)
    {
        for (const QList<TToken>& parte : Partes(p, hasta, {","})) {
            qsizetype k = 0;
            const QString columna = Columna(parte, k);
            if (k < parte.size() &&
                (parte[k].texto.toUpper() == "ASC" || parte[k].texto.toUpper() == "DESC"))
                ++k;
            // A part counts when it is just a column with an optional direction; positions such as
            // "ORDER BY 1" and expressions do not.
            if (k == parte.size())
                Anotar(columna);
        }
        p = hasta;
    }
    // WHERE, GROUP BY and ORDER BY, in that order, up to anything else.
    void Clausulas()
    {
        static const QStringList fines{"WHERE", "GROUP",  "ORDER", "HAVING",
                                       "LIMIT", "OFFSET", "FOR",   "UNION"};
        if (Es(p, "WHERE")) {
            ++p;
            Condiciones(HastaPalabra(fines));
        }
        if (Es(p, "GROUP") && Es(p + 1, "BY")) {
            p += 2;
            ListaOrden(HastaPalabra(fines));
        }
        if (Es(p, "ORDER") && Es(p + 1, "BY")) {
            p += 2;
            ListaOrden(HastaPalabra(fines));
        }
    }
    // After the table: the end (of the whole text, not of what was read) or a clause.
    bool TablaSola() const
    {
        // If the text was cut right after the table, the computed rest could add a join or another
        // table, so the statement is refused. A comma or JOIN fails the test below.
        if (Fin())
            return !cortado;
        return Es(p, "WHERE") || Es(p, "GROUP") || Es(p, "ORDER") || Es(p, "HAVING") ||
               Es(p, "LIMIT") || Es(p, "FOR");
    }
    std::optional<TUsoTabla> Select()
    {
        p = 1;
        if (Es(p, "DISTINCT"))
            ++p;
        if (Es(p, "TOP") && p + 1 < t.size() && t[p + 1].tipo == TToken::Numero)
            p += 2;
        const qsizetype desde = HastaPalabra({"FROM"});
        if (desde >= t.size())
            return {};
        // The list is read after the table although it comes first, because Columna needs the
        // table's name and alias to accept a qualifier such as P.COD.
        const qsizetype inicioLista = p;
        p = desde + 1;
        if (!Tabla() || !TablaSola())
            return {};
        const qsizetype trasTabla = p;
        for (const QList<TToken>& parte : Partes(inicioLista, desde, {","}))
            ElementoSelect(parte);
        p = trasTabla;
        Clausulas();
        return uso;
    }
    std::optional<TUsoTabla> Insert()
    {
        p = 1;
        if (!Es(p, "INTO"))
            return {};
        ++p;
        // The column list is required, as without it no column is named. "INSERT INTO T VALUES ("
        // stops here, since VALUES is a keyword and not an alias.
        if (!Tabla() || !alias.isEmpty() || !EsSimbolo(p, "("))
            return {};
        QStringList columnas;
        // After each name a comma is stepped over, and the loop's own step reaches the next name.
        // In "(A, B)" p goes from A past the comma to B, then to the closing bracket.
        for (++p; p < t.size() && !EsSimbolo(p, ")"); ++p) {
            if (t[p].tipo != TToken::Nombre)
                return {};
            columnas << t[p].texto;
            if (!EsSimbolo(p + 1, ",") && !EsSimbolo(p + 1, ")"))
                return {};
            if (EsSimbolo(p + 1, ","))
                ++p;
        }
        if (p >= t.size())
            return {}; // the list runs into computed text
        uso.Columnas = columnas;
        return uso;
    }
    std::optional<TUsoTabla> Update()
    {
        p = 1;
        if (!Tabla() || !Es(p, "SET"))
            return {};
        ++p;
        const qsizetype hasta = HastaPalabra({"WHERE"});
        for (const QList<TToken>& parte : Partes(p, hasta, {","})) {
            qsizetype k = 0;
            const QString columna = Columna(parte, k);
            // The assigned column alone is taken, not the names in its value: "SET A = C + 1, B =
            // 2" yields A and B. It also works when the value is computed text.
            if (k < parte.size() && parte[k].texto == "=")
                Anotar(columna);
        }
        p = hasta;
        Clausulas();
        return uso;
    }
    std::optional<TUsoTabla> Delete()
    {
        p = 1;
        if (!Es(p, "FROM"))
            return {};
        ++p;
        if (!Tabla() || !TablaSola())
            return {};
        // The table may have no clause at all; the use is then returned without columns.
        Clausulas();
        return uso;
    }
};

// The uses of tables in one joined text, without lines.
QList<TUsoTabla> UsosEnTextoSql(const QString& texto)
{
    // A simple statement is found by both passes, once with the table alone and once with its
    // columns. The line stays 0 until UsosDeTablas sets it.
    QList<TUsoTabla> usos;
    for (const QString& tabla : TablasDeTexto(texto))
        usos.append({tabla, 0, {}});
    for (const QString& sentencia : ConHuecos(texto).split(u';'))
        if (const std::optional<TUsoTabla> uso = TLectorColumnas(sentencia.trimmed()).Leer())
            usos.append(*uso);
    return usos;
}

} // namespace

QList<TUsoTabla> UsosDeTablas(const QString& fuente)
{
    const TLectorFuente lector(fuente);
    QList<TUsoTabla> usos;
    for (const TTextoSentencia& sentencia : lector.Sentencias)
        for (TUsoTabla uso : UsosEnTextoSql(sentencia.Texto)) {
            uso.Linea = sentencia.Linea;
            usos.append(uso);
        }
    for (const TLiteralDeLlamada& literal : lector.Llamadas) {
        // The literal as a whole has to be a table name, so a full SQL text in that position gives
        // nothing here. There are no aliases to exclude.
        const QString tabla = TablaDeNombre(literal.Texto, {});
        if (!tabla.isEmpty())
            usos.append({tabla, literal.Linea, {}});
    }
    // Being stable, the sort keeps uses of the same line in the order they were found.
    std::stable_sort(usos.begin(), usos.end(),
                     [](const TUsoTabla& a, const TUsoTabla& b) { return a.Linea < b.Linea; });
    return usos;
}

TTablasDefinidas::TTablasDefinidas(const QString& textoDefiniciones)
{
    for (const QString& tabla : GetTablasArchivoCfg(textoDefiniciones)) {
        // Creating the entry first makes a table count as defined even if no columns are read for
        // it. Keys and columns are stored in capitals, and the queries below convert their
        // arguments likewise.
        QSet<QString>& columnas = m_columnas[tabla.toUpper()];
        // Both names of a column are accepted, since a statement may use either.
        for (const TColumnaDefinicion& c : LeerDefinicionTabla(tabla, textoDefiniciones).Columnas)
            columnas << c.Nombre.toUpper() << c.NombreSQL.toUpper();
    }
}

bool TTablasDefinidas::Define(const QString& tabla) const
{
    return m_columnas.contains(tabla.toUpper());
}

bool TTablasDefinidas::DefineColumna(const QString& tabla, const QString& columna) const
{
    // A table that is not defined gives an empty set, so none of its columns is defined.
    return m_columnas.value(tabla.toUpper()).contains(columna.toUpper());
}

QStringList FaltasDeDefinicion(const QString& archivo, const QList<TUsoTabla>& usos,
                               const TTablasDefinidas& definidas, const QSet<QString>& posteriores)
{
    // The engines' own row identifiers are in every table.
    static const QSet<QString> deMotor{"ROWID", "OID", "CTID"};
    QStringList faltas;
    for (const TUsoTabla& uso : usos) {
        // The tables in posteriores are skipped altogether, columns included; the name must match
        // in case.
        if (posteriores.contains(uso.Tabla))
            continue;
        const QString donde = archivo + ':' + QString::number(uso.Linea) + ": ";
        // A missing table gives one message, and its columns are not listed as missing too.
        if (!definidas.Define(uso.Tabla)) {
            faltas << donde + "table " + uso.Tabla + " is not defined";
            continue;
        }
        for (const QString& columna : uso.Columnas)
            if (!deMotor.contains(columna.toUpper()) &&
                !definidas.DefineColumna(uso.Tabla, columna))
                faltas << donde + "column " + uso.Tabla + '.' + columna + " is not defined";
    }
    // Uses found by both passes, or repeated on one line, produce equal messages such as
    // "A.cpp:12: table PEDIDO is not defined"; the first of each is kept.
    faltas.removeDuplicates();
    return faltas;
}
