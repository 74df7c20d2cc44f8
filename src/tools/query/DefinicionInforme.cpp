/*
 * Turns the definition of a custom report into text and back, and builds the SQL statement the
 * report asks for. One group of functions writes single elements (columns, links, restrictions);
 * GetInstrucciones and LeerInstrucciones store whole lists of them as key=value lines, and
 * EscribirIntercambio and LeerIntercambio wrap that text for an exchange file. GenerarSentenciaSQL
 * assembles the lists into a statement, from which GetVariablesSentencia and GetTitulosSentencia
 * later recover variables and titles. No state is kept between calls; what ties the functions
 * together is the text format, so a writer and its reader have to change together.
 */
#include "tools/query/DefinicionInforme.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "platform/base/TextoArchivo.h"

#include <QHash>

namespace InformePersonalizado
{
namespace
{
const QString kCRLF = QStringLiteral("\r\n");
// Stands for a comma inside an element, since the comma separates the elements of a stored list.
const QString kComa = QStringLiteral("[coma]");
// Suffix that marks a link as an outer join. Vinculo appends it and LineasVinculos strips it, so
// it never belongs in the SQL; the leading space is part of the marker.
const QString kNoRestrictivo = QStringLiteral(" (No Restrictivo)");
const QChar kPunto(0x00B7); // "·", a line break inside a value of the exchange file

// The order is that of the values array in GetInstrucciones, which pairs both by index: a new key
// needs its value at the same position, the loop count raised and a line in LeerInstrucciones.
const char* const kClaves[] = {"ListaTablas",     "ListaColumnas", "ListaRestricciones", "ListaOrdenacion",
                               "ListaVinculos",   "ListaGrupos",   "ListaSumatorios",    "FormatoColumnas",
                               "Opciones",        "UsuariosAutorizados", "AplicacionesContenedoras"};

// A comma follows every element, the last one too, which keeps an empty list ("") apart from a
// list with one empty element (","). With EscaparComas, {"F(a,b)", "c"} becomes "F(a[coma]b),c,".
// Without it the elements must hold no comma, or they come back split.
QString EscribirLista(const QStringList& Lista, bool EscaparComas)
{
    QString texto;
    for (QString elemento : Lista) {
        if (EscaparComas)
            elemento.replace(QLatin1Char(','), kComa);
        texto += elemento + QLatin1Char(',');
    }
    return texto;
}

QStringList LeerLista(const QString& Texto, bool EscaparComas)
{
    QStringList lista = Texto.split(QLatin1Char(','));
    // Drops just the piece after the closing comma: "a,b," splits into "a", "b" and "". An empty
    // text splits into one empty piece and so gives an empty list, while empty elements in the
    // middle stay.
    if (!lista.isEmpty() && lista.last().isEmpty())
        lista.removeLast();
    if (EscaparComas)
        for (QString& elemento : lista)
            elemento.replace(kComa, QStringLiteral(","));
    return lista;
}

// The table of a field reference: the text before its first ".".
QString TablaDe(const QString& Referencia)
{
    return Referencia.trimmed().section(QLatin1Char('.'), 0, 0);
}

// One join of the FROM clause while it is being built: the kind of join, the table it brings in
// and its ON condition.
struct TLineaVinculo {
    QString tipo, tabla, condicion;
};

// Builds the JOIN lines for the links. With FACTURA as main table, "FACTURA.Cli = CLIENTE.Cod (No
// Restrictivo)" gives "LEFT JOIN CLIENTE ON FACTURA.Cli = CLIENTE.Cod". Lines keep the order of
// the links, so a link that refers to another joined table has to come after the one that brings
// that table in.
QString LineasVinculos(const QString& Principal, const QStringList& Vinculos)
{
    QList<TLineaVinculo> lineas;
    for (QString elemento : Vinculos) {
        TLineaVinculo l;
        l.tipo = QStringLiteral("JOIN");
        if (elemento.contains(kNoRestrictivo)) {
            l.tipo = QStringLiteral("LEFT JOIN");
            elemento.remove(kNoRestrictivo);
        }
        // The joined table is the one left of the "=", unless that is the main table, already
        // named in FROM; then the right side is taken.
        l.tabla = TablaDe(AntesDe(elemento, QStringLiteral("=")));
        if (l.tabla == Principal)
            l.tabla = TablaDe(DespuesDe(elemento, QStringLiteral("=")));
        l.condicion = elemento;
        lineas << l;
    }
    // Each line takes in the later lines of its kind and table, examined from the last upwards.
    for (int i = 0; i < lineas.size(); ++i)
        for (int j = int(lineas.size()) - 1; j > i; --j)
            if (lineas[j].tipo == lineas[i].tipo && lineas[j].tabla == lineas[i].tabla) {
                // Three links of the same kind and table end up as "1 AND 3 AND 2", which means
                // the same to SQL. Walking down from the end lets removeAt shift just the entries
                // already examined.
                lineas[i].condicion += QStringLiteral(" AND ") + lineas[j].condicion;
                lineas.removeAt(j);
            }
    QString texto;
    for (const TLineaVinculo& l : lineas)
        texto += l.tipo + QLatin1Char(' ') + l.tabla + QStringLiteral(" ON ") + l.condicion + kCRLF;
    return texto;
}

// An element containing "_Expresion" is sorted by its alias, the text after " AS ". Others keep
// the field and the direction but lose the alias: "T.Fecha AS 'Alta' DESC" becomes "T.Fecha DESC".
QString ElementoOrden(const QString& Elemento)
{
    if (Elemento.contains(QLatin1String("_Expresion")))
        return DespuesDe(Elemento, QStringLiteral(" AS "));
    return AntesDe(Elemento, QStringLiteral(" ")) +
           (Elemento.contains(QLatin1String(" DESC")) ? QStringLiteral(" DESC") : QString());
}

// The text with every occurrence of each marker replaced by one character it does not hold.
QString Marcar(QString Texto, const QString& Marcador, QString& Marca)
{
    // An empty mark means no free character was found; the text then returns unchanged, and
    // callers must test the mark before searching for it.
    Marca = CaracterNoUsado(Texto);
    if (!Marca.isEmpty())
        Texto.replace(Marcador, Marca);
    return Texto;
}
} // namespace

// Without the separator the whole text comes back, whereas DespuesDe gives an empty one. Callers
// depend on this difference, for instance to take an element without " AS " as its own key.
QString AntesDe(const QString& Texto, const QString& Separador)
{
    const int i = Texto.indexOf(Separador);
    return i < 0 ? Texto : Texto.left(i);
}

QString DespuesDe(const QString& Texto, const QString& Separador)
{
    const int i = Texto.indexOf(Separador);
    return i < 0 ? QString() : Texto.mid(i + Separador.size());
}


QString Tipo()
{
    return QStringLiteral("GeneradorInformes");
}

// Ficha alone decides the format written; Columnar is not consulted. A sheet with 2 columns and 5
// memo lines in landscape gives "FormatoFicha(2,5),OrientacionApaisada,".
QString GetOpciones(const TOpciones& o)
{
    QString texto = o.Ficha ? QStringLiteral("FormatoFicha(%1,%2),").arg(o.ColumnasFicha).arg(o.LineasMemoFicha)
                            : QStringLiteral("FormatoColumnar,");
    if (o.Apaisada)
        texto += QStringLiteral("OrientacionApaisada,");
    if (o.SepararPorPaginas)
        texto += QStringLiteral("SepararPorPaginas,");
    return texto;
}

// Options are recognised by their name appearing in the text, so order does not matter and unknown
// ones are ignored.
TOpciones LeerOpciones(const QString& Texto)
{
    TOpciones o;
    o.Columnar = Texto.contains(QLatin1String("FormatoColumnar"));
    o.Ficha = Texto.contains(QLatin1String("FormatoFicha"));
    o.Apaisada = Texto.contains(QLatin1String("OrientacionApaisada"));
    o.SepararPorPaginas = Texto.contains(QLatin1String("SepararPorPaginas"));
    if (o.Ficha) {
        // The two numbers sit between the parentheses of FormatoFicha. One that cannot be read
        // falls back to 1 column or 3 memo lines; without FormatoFicha the defaults of TOpciones
        // stay.
        const QString numeros = ExtraerParentesis(Texto).split(kCRLF).value(0);
        int n = 0;
        o.ColumnasFicha = rutinas::LeerEntero(numeros.section(QLatin1Char(','), 0, 0), n) ? n : 1;
        o.LineasMemoFicha = rutinas::LeerEntero(numeros.section(QLatin1Char(','), 1, 1), n) ? n : 3;
    }
    return o;
}

QString GetFormatoColumnas(const QList<double>& Anchos)
{
    QString texto;
    for (double ancho : Anchos)
        texto += (ancho == -1 ? QStringLiteral("-1") : rutinas::NumeroATexto(ancho)) + QLatin1Char('|');
    return texto;
}

QList<double> LeerFormatoColumnas(const QString& Texto)
{
    QList<double> anchos;
    QStringList entradas = Texto.split(QLatin1Char('|'));
    // The closing "|" leaves an empty last piece, which is not a width. Empty pieces in the middle
    // are kept, so the later widths stay with their columns.
    if (!entradas.isEmpty() && entradas.last().isEmpty())
        entradas.removeLast();
    for (const QString& e : entradas)
        anchos << TextoANumero(e);
    return anchos;
}

QString GetInstrucciones(const TDefinicion& d)
{
    // Columns and restrictions are the two lists stored with escaped commas; LeerInstrucciones
    // must use the same flag for each list.
    const QString valores[] = {EscribirLista(d.Tablas, false),        EscribirLista(d.Columnas, true),
                               EscribirLista(d.Restricciones, true),  EscribirLista(d.Ordenacion, false),
                               EscribirLista(d.Vinculos, false),      EscribirLista(d.Grupos, false),
                               EscribirLista(d.Sumatorios, false),    d.FormatoColumnas,
                               d.Opciones,                            d.UsuariosAutorizados,
                               d.AplicacionesContenedoras};
    QStringList lineas;
    for (int i = 0; i < 11; ++i)
        lineas << QLatin1String(kClaves[i]) + QLatin1Char('=') + valores[i];
    return lineas.join(kCRLF);
}

TDefinicion LeerInstrucciones(const QString& Instrucciones)
{
    const QHash<QString, QString> v = ValoresClave(Instrucciones);
    // Keys are looked up case-folded, so the map has to hold them folded. A missing key yields an
    // empty text, which becomes an empty list or an empty option.
    auto valor = [&v](const char* clave) { return v.value(QString::fromLatin1(clave).toCaseFolded()); };
    TDefinicion d;
    d.Tablas = LeerLista(valor("ListaTablas"), false);
    d.Columnas = LeerLista(valor("ListaColumnas"), true);
    d.Restricciones = LeerLista(valor("ListaRestricciones"), true);
    d.Ordenacion = LeerLista(valor("ListaOrdenacion"), false);
    d.Vinculos = LeerLista(valor("ListaVinculos"), false);
    d.Grupos = LeerLista(valor("ListaGrupos"), false);
    d.Sumatorios = LeerLista(valor("ListaSumatorios"), false);
    d.FormatoColumnas = valor("FormatoColumnas");
    d.Opciones = valor("Opciones");
    d.UsuariosAutorizados = valor("UsuariosAutorizados");
    d.AplicacionesContenedoras = valor("AplicacionesContenedoras");
    return d;
}

QString Titulo(const QString& Texto)
{
    return EntreComillas(Texto);
}

QString ColumnaCampo(const QString& Campo, const QString& TituloColumna)
{
    return TituloColumna.isEmpty() ? Campo : Campo + QStringLiteral(" AS ") + Titulo(TituloColumna);
}

QString ColumnaExpresion(const QString& Expresion, const QString& TituloColumna)
{
    return QLatin1Char('(') + Expresion + QStringLiteral(") AS ") + Titulo(TituloColumna);
}

// Writes a subquery that fetches the description of the analysis group of a record for one
// category, with the category as column title. Several key fields are joined with a bar to match
// GRANTAB.ClaveTabla: for table T with Serie and Numero the comparison is with
// T.Serie+'|'+T.Numero. TOP 1 keeps the result to a single value, as a subquery used as a column
// requires.
QString ColumnaGrupoAnalisis(const QString& Tabla, const QStringList& CamposClave, const QString& Categoria)
{
    QStringList referencias;
    for (const QString& c : CamposClave)
        referencias << Tabla + QLatin1Char('.') + c;
    return QStringLiteral("(SELECT TOP 1 GRANALIS.Descripcion FROM GRANALIS JOIN GRANTAB ON GRANTAB.NombreTabla = ") +
           EntreComillas(Tabla) + QStringLiteral(" AND GRANTAB.ClaveTabla = ") + referencias.join(QStringLiteral("+'|'+")) +
           QStringLiteral(" AND GRANALIS.Codigo = GRANTAB.GrupoAnalisis WHERE GRANALIS.CategoriaGrupo = ") +
           EntreComillas(Categoria) + QStringLiteral(") AS ") + EntreComillas(Categoria);
}

QString Vinculo(const QString& Campo, const QString& Otro, bool Exterior)
{
    return Campo + QStringLiteral(" = ") + Otro + (Exterior ? kNoRestrictivo : QString());
}

QString Relacion(const QString& Nombre)
{
    static const QHash<QString, QString> relaciones = {
        {QStringLiteral("Igual a"), QStringLiteral("=")},          {QStringLiteral("Mayor que"), QStringLiteral(">")},
        {QStringLiteral("Menor que"), QStringLiteral("<")},        {QStringLiteral("Mayor o igual que"), QStringLiteral(">=")},
        {QStringLiteral("Menor o igual que"), QStringLiteral("<=")}, {QStringLiteral("Distinto de"), QStringLiteral("<>")},
        {QStringLiteral("Incluido en"), QStringLiteral("IN")},     {QStringLiteral("No incluido en"), QStringLiteral("NOT IN")}};
    // An unlisted name gives an empty text, which would leave the restriction without an operator;
    // names must match the table exactly, capitals included.
    return relaciones.value(Nombre);
}

// Builds "field operator operand". A date variable "Fecha desde" compared with "Mayor que" gives
// "T.Alta > :&Fechadesde": the character after the colon tells the kind of value.
QString Restriccion(const QString& Campo, const QString& NombreRelacion, TOperando Operando, const QString& Valor,
                    std::optional<TFieldType> TipoCampo)
{
    QString operando;
    QString nombre = Valor;
    // GetVariablesSentencia ends a variable at the first space, so its name cannot contain one.
    nombre.remove(QLatin1Char(' '));
    switch (Operando) {
    case TOperando::Constante:
        operando = EntreComillas(Valor);
        break;
    case TOperando::ListaConstantes: {
        // Each value its own literal, its quotes doubled, so that no value can end the list.
        QStringList literales;
        // Blank pieces are skipped and the rest trimmed: "A, B,,C" gives ('A','B','C').
        for (const QString& v : Valor.split(QLatin1Char(',')))
            if (!v.trimmed().isEmpty())
                literales << EntreComillas(v.trimmed());
        operando = QLatin1Char('(') + literales.join(QLatin1Char(',')) + QLatin1Char(')');
        break;
    }
    case TOperando::Variable:
        // Without a field type the bare name is written, with no marker, so GetVariablesSentencia
        // does not report it.
        if (!TipoCampo)
            operando = nombre;
        else if (*TipoCampo == ftInteger || *TipoCampo == ftSmallint || *TipoCampo == ftFloat || *TipoCampo == ftBCD)
            operando = QStringLiteral(":#") + nombre;
        else if (*TipoCampo == ftDateTime)
            operando = QStringLiteral(":&") + nombre;
        else
            operando = QStringLiteral(":$") + nombre;
        break;
    case TOperando::ListaVariable:
        // The space before the closing parenthesis ends the name; without it the parenthesis would
        // be read as part of the variable.
        operando = QStringLiteral("( :*") + nombre + QStringLiteral(" )");
        break;
    case TOperando::Campo:
        operando = Valor;
        break;
    }
    return Campo + QLatin1Char(' ') + Relacion(NombreRelacion) + QLatin1Char(' ') + operando;
}

QString GenerarSentenciaSQL(const QStringList& Tablas, const QStringList& Columnas, const QStringList& Restricciones,
                            const QStringList& Ordenacion, const QStringList& Vinculos)
{
    QString sql = QStringLiteral("SELECT ") + Columnas.join(QStringLiteral(", ")) + kCRLF;
    // With links, just the first table goes in FROM and the others enter through their joins, so a
    // table no link mentions is left out. Without links the tables are listed with commas, and the
    // restrictions must relate them.
    if (!Vinculos.isEmpty() && !Tablas.isEmpty())
        sql += QStringLiteral("FROM ") + Tablas.first() + kCRLF + LineasVinculos(Tablas.first(), Vinculos);
    else if (!Tablas.isEmpty())
        sql += QStringLiteral("FROM ") + Tablas.join(QStringLiteral(", ")) + kCRLF;
    if (!Restricciones.isEmpty())
        sql += QStringLiteral("WHERE ") + Restricciones.join(QStringLiteral(" AND ")) + kCRLF;
    if (!Ordenacion.isEmpty()) {
        QStringList orden;
        for (const QString& e : Ordenacion)
            orden << ElementoOrden(e);
        sql += QStringLiteral("ORDER BY ") + orden.join(QStringLiteral(", ")) + kCRLF;
    }
    // A definition that contributed nothing beyond the SELECT word gives an empty statement.
    return sql == QStringLiteral("SELECT ") + kCRLF ? QString() : sql;
}

QString GenerarSentenciaSQL(const TDefinicion& d)
{
    return GenerarSentenciaSQL(d.Tablas, d.Columnas, d.Restricciones, d.Ordenacion, d.Vinculos);
}

// Returns the variables with their kind character but no colon, grouped by kind rather than by
// position: "T.Alta > :&Desde AND T.Imp < :#Tope" gives "#Tope", "&Desde".
QStringList GetVariablesSentencia(const QString& Sentencia)
{
    QStringList variables;
    // Line breaks become spaces because a space is what ends a name; otherwise one at the end of a
    // line would run into the next clause.
    const QString llano = QString(Sentencia).replace(kCRLF, QStringLiteral(" "));
    for (const char* prefijo : {":#", ":&", ":$", ":*"}) {
        QString marca;
        QString texto = Marcar(llano, QLatin1String(prefijo), marca);
        if (marca.isEmpty())
            continue;
        for (int i = texto.indexOf(marca); i >= 0; i = texto.indexOf(marca)) {
            const int fin = texto.indexOf(QLatin1Char(' '), i + 1);
            QString token = texto.mid(i + 1, fin < 0 ? -1 : fin - i - 1);
            if (token.endsWith(QLatin1Char(',')))
                token.chop(1);
            variables << QString::fromLatin1(prefijo).mid(1) + token;
            // Removes the variable wherever it appears, so one used twice is listed once, and the
            // search moves on to the next mark.
            texto.replace(marca + token, QStringLiteral(" "));
        }
    }
    return variables;
}

QStringList GetTitulosSentencia(const QString& Sentencia)
{
    QStringList titulos;
    QString marca;
    // Shrinking the opening of a quoted alias to one character lets the title be read from the
    // next position up to the closing quote. Titles are returned with their quotes: "T.Imp AS
    // 'Importe'" gives "'Importe'".
    QString texto = Marcar(QString(Sentencia).replace(kCRLF, QStringLiteral(" ")), QStringLiteral(" AS '"), marca);
    if (marca.isEmpty())
        return titulos;
    for (int i = texto.indexOf(marca); i >= 0; i = texto.indexOf(marca)) {
        const int fin = texto.indexOf(QLatin1Char('\''), i + 1);
        const QString titulo = texto.mid(i + 1, fin < 0 ? -1 : fin - i - 1);
        titulos << QLatin1Char('\'') + titulo + QLatin1Char('\'');
        texto.replace(marca + titulo, QStringLiteral(" "));
    }
    return titulos;
}

// The sort must start with the groups, in their order; further sort elements are free. Comparing
// up to the first space ignores direction and alias, so "T.Fecha DESC" matches "T.Fecha AS
// 'Alta'". No groups means agreement.
bool OrdenCoincideConGrupos(const QStringList& Ordenacion, const QStringList& Grupos)
{
    if (Ordenacion.size() < Grupos.size())
        return false;
    for (int i = 0; i < Grupos.size(); ++i)
        if (AntesDe(Ordenacion[i], QStringLiteral(" ")) != AntesDe(Grupos[i], QStringLiteral(" ")))
            return false;
    return true;
}

QStringList CorregirOrdenacion(const QStringList& Ordenacion, const QStringList& Grupos)
{
    // Putting the groups first makes them the head of the sort; the later duplicate is the one
    // removed, so the group's wording survives. Groups {"T.A"} with sort {"T.B", "T.A"} give
    // {"T.A", "T.B"}.
    QStringList orden = Grupos + Ordenacion;
    for (int i = 0; i < orden.size(); ++i) {
        const QString clave = AntesDe(orden[i], QStringLiteral(" AS "));
        for (int j = int(orden.size()) - 1; j > i; --j)
            if (AntesDe(orden[j], QStringLiteral(" AS ")) == clave) {
                orden.removeAt(j);
                // One removal per entry is enough as long as neither list repeats a key by itself.
                break;
            }
    }
    return orden;
}

QString PreguntaCorregirOrdenacion()
{
    return QStringLiteral("La secuencia de Ordenación deberia ser idéntica a la de los Grupos en sus primeros "
                          "elementos. ¿Desea corregir esta anomalía?");
}

// The name a column has in the result: "T.Imp AS 'Total'" gives "Total" and "T.Imp" gives "Imp".
// An element with neither alias nor dot gives an empty name.
QString NombreColumnaListado(const QString& Elemento)
{
    if (Elemento.contains(QLatin1String(" AS ")))
        return DespuesDe(Elemento, QStringLiteral(" AS ")).remove(QLatin1Char('\''));
    return DespuesDe(Elemento, QStringLiteral("."));
}

QString ColumnasConTotales(const QStringList& Sumatorios)
{
    QStringList nombres;
    for (const QString& s : Sumatorios)
        nombres << NombreColumnaListado(s);
    return nombres.join(QLatin1Char(','));
}

// Joins the group columns with "+", so groups "T.Serie" and "T.Cli AS 'Cliente'" give
// "Serie+Cliente".
QString GroupExpression(const QStringList& Grupos)
{
    QStringList nombres;
    for (const QString& g : Grupos)
        nombres << NombreColumnaListado(g);
    return nombres.join(QLatin1Char('+')).remove(QLatin1Char('\''));
}

// Each value must fit on one line, but the instructions span several, so their line breaks are
// written as the middle dot. A dot already in a value would be read back as a line break. Empty
// values get no line.
QByteArray EscribirIntercambio(const TIntercambio& i)
{
    const std::pair<const char*, QString> lineas[] = {{"NombreTabla", Tipo()},
                                                      {"Descripcion", i.Descripcion},
                                                      {"Filtro", i.Filtro},
                                                      {"Instrucciones", i.Instrucciones}};
    QString texto;
    for (const auto& [nombre, valor] : lineas)
        if (!valor.isEmpty())
            texto += QLatin1String(nombre) + QLatin1Char('=') + QString(valor).replace(kCRLF, QString(kPunto)) + kCRLF;
    return CodificarWindows1252(texto);
}

TIntercambio LeerIntercambio(const QByteArray& Contenido)
{
    TIntercambio i;
    for (const QString& linea : DividirLineas(DecodificarTextoArchivo(Contenido))) {
        // The name ends at the first "=", so those inside the instructions remain part of the
        // value. Lines with other names, NombreTabla among them, are skipped, and a field without
        // a line stays empty.
        const QString nombre = AntesDe(linea, QStringLiteral("="));
        const QString valor = DespuesDe(linea, QStringLiteral("=")).replace(kPunto, kCRLF);
        if (nombre == QLatin1String("Descripcion"))
            i.Descripcion = valor;
        else if (nombre == QLatin1String("Filtro"))
            i.Filtro = valor;
        else if (nombre == QLatin1String("Instrucciones"))
            i.Instrucciones = valor;
    }
    return i;
}

QString NombreArchivoIntercambio()
{
    return QStringLiteral("INFORME.TXT");
}

QString PaginaErrorValidacion(const QString& Error)
{
    // Escaping comes first; done afterwards it would turn the added line-break tags into visible
    // text. CRLF is replaced before the lone line feed so that the pair yields one break and
    // leaves no carriage return.
    QString error = Error.toHtmlEscaped();
    error.replace(kCRLF, QStringLiteral("<br>")).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<font face=\"Verdana\" size=\"2\"><b>La Sentencia SQL es incorrecta</b><br><br>"
                          "<font color=\"red\">") +
           error + QStringLiteral("</font></font>");
}

QString TituloErrorValidacion()
{
    return QStringLiteral("Informe de Validación de la Sentencia SQL");
}

QString OpcionesErrorValidacion()
{
    return QStringLiteral("Interprete=HTML\r\nFormato=550,250");
}
} // namespace InformePersonalizado
