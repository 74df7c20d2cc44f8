/*
 * Edits a report definition in memory and prepares it for display. Removing a table or retitling a
 * column also touches the sort, group and sum lists, because these repeat the text of the column
 * elements and are matched by that text. The candidate functions derive from the columns what
 * those lists may hold, writing an expression column as "_Expresion AS 'title'". Column widths are
 * loaded from percentages into pixels, rebuilt when columns change, scaled to a printed width and
 * turned back into percentages, with -1 kept throughout for a column not printed as one.
 */
#include "tools/query/DisenoInforme.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"

#include <QHash>
#include <cmath>

namespace InformePersonalizado
{
namespace
{
const QString kAS = QStringLiteral(" AS ");
const QString kDESC = QStringLiteral(" DESC");
// Stands in for the text of an expression in the sort, group and sum lists, so there an expression
// is known by its title alone.
const QString kExpresion = QStringLiteral("_Expresion AS ");

QString TablaDeElemento(const QString& Elemento)
{
    return AntesDe(Elemento, QStringLiteral("."));
}
QString AntesDeBlanco(const QString& Elemento)
{
    return AntesDe(Elemento, QStringLiteral(" "));
}
void QuitarSi(QStringList& Lista, const std::function<bool(const QString&)>& Condicion)
{
    Lista.removeIf(Condicion);
}
// Html is already escaped, so Texto must be escaped the same way or a title holding "<" or "&"
// would not be found. Every occurrence is wrapped.
QString Envolver(QString Html, const QString& Texto, const QString& Color)
{
    const QString escapado = Texto.toHtmlEscaped();
    return Html.replace(escapado, QStringLiteral("<font color=\"") + Color + QStringLiteral("\">") + escapado +
                                      QStringLiteral("</font>"));
}
} // namespace

// Lista grows during the loop, so repeats within Nuevos are caught too: adding B, B, an empty text
// and A to a list holding A appends one B and returns 1.
int AgregarSinRepetir(QStringList& Lista, const QStringList& Nuevos)
{
    int n = 0;
    for (const QString& e : Nuevos)
        if (!e.isEmpty() && !Lista.contains(e)) {
            Lista << e;
            ++n;
        }
    return n;
}

// Takes out of the definition what belongs to the table at Indice, then the table itself. An index
// out of range changes nothing.
void EliminarTabla(TDefinicion& d, int Indice)
{
    if (Indice < 0 || Indice >= d.Tablas.size())
        return;
    const QString tabla = d.Tablas[Indice];
    const auto dePropia = [&tabla](const QString& e) { return TablaDeElemento(e) == tabla; };
    // Restrictions and joins may name the table on their right side: removing CLIENTE must also
    // drop "ALBARAN.CodigoCliente = CLIENTE.Codigo". The blank before the name keeps a longer
    // table name with the same ending from matching.
    const auto laNombra = [&tabla](const QString& e) {
        return TablaDeElemento(e) == tabla || e.contains(QLatin1Char(' ') + tabla + QLatin1Char('.'));
    };
    for (QStringList* l : {&d.Columnas, &d.Ordenacion, &d.Grupos, &d.Sumatorios})
        QuitarSi(*l, dePropia);
    for (QStringList* l : {&d.Restricciones, &d.Vinculos})
        QuitarSi(*l, laNombra);
    d.Tablas.removeAt(Indice);
}

void EliminarColumna(TDefinicion& d, int Indice)
{
    if (Indice < 0 || Indice >= d.Columnas.size())
        return;
    // The text before the first blank leaves out both title and direction, so "CLIENTE.Nombre AS
    // 'Cliente'" also removes "CLIENTE.Nombre DESC" from the sort.
    const QString clave = AntesDeBlanco(d.Columnas[Indice]);
    for (QStringList* l : {&d.Ordenacion, &d.Grupos, &d.Sumatorios})
        QuitarSi(*l, [&clave](const QString& e) { return AntesDeBlanco(e) == clave; });
    d.Columnas.removeAt(Indice);
}

// Returns the index to select next: the element before the removed one, 0 when the first was
// removed, -1 when the list is now empty. An invalid index comes back unchanged.
int EliminarElemento(QStringList& Lista, int Indice)
{
    if (Indice < 0 || Indice >= Lista.size())
        return Indice;
    Lista.removeAt(Indice);
    return Lista.isEmpty() ? -1 : qMax(0, Indice - 1);
}

// Returns the element's new position, or Indice unchanged when either end falls outside the list.
// Paso is -1 to move up and 1 to move down; a longer step would exchange the two elements, not
// shift those between.
int MoverElemento(QStringList& Lista, int Indice, int Paso)
{
    const int destino = Indice + Paso;
    if (Indice < 0 || Indice >= Lista.size() || destino < 0 || destino >= Lista.size())
        return Indice;
    Lista.swapItemsAt(Indice, destino);
    return destino;
}

// Ascending order has no mark, so changing direction means adding or removing " DESC".
QString CambiarDireccion(const QString& Elemento)
{
    const int i = Elemento.indexOf(kDESC);
    return i < 0 ? Elemento + kDESC : QString(Elemento).remove(i, kDESC.size());
}

QString BaseColumna(const QString& Elemento)
{
    return AntesDe(Elemento, kAS);
}

bool EsColumnaGrupo(const QString& Columna, const QStringList& Grupos)
{
    return Grupos.contains(Columna) || (Columna.contains(kAS) && Grupos.contains(kExpresion + DespuesDe(Columna, kAS)));
}

// An untitled expression has no field name to give and is called "Expresion"; otherwise the name
// is what follows the first "." before any title.
QString NombreCampoColumna(const QString& Elemento)
{
    const QString base = BaseColumna(Elemento);
    if (base.startsWith(QLatin1Char('(')) && !Elemento.contains(kAS))
        return QStringLiteral("Expresion");
    return DespuesDe(base, QStringLiteral("."));
}

QString TituloActualColumna(const QString& Elemento)
{
    if (Elemento.contains(kAS))
        return DespuesDe(Elemento, kAS).remove(QLatin1Char('\''));
    return AbreviarNombre(NombreCampoColumna(Elemento));
}

// The heading to display: the written title or the abbreviated field name, passed through the data
// module's translation when the module exists. TituloActualColumna gives the untranslated text.
QString GetTituloColumna(const QString& Elemento)
{
    const QString titulo = Elemento.contains(kAS) ? DespuesDe(Elemento, kAS).remove(QLatin1Char('\''))
                                                  : AbreviarNombre(DespuesDe(Elemento, QStringLiteral(".")));
    return ModuloDatos ? ModuloDatos->GetMsgIdioma(titulo) : titulo;
}

// Returns the column's new element text, or an empty one for an invalid index.
QString CambiarTituloColumna(TDefinicion& d, int Indice, const QString& NuevoTitulo)
{
    if (Indice < 0 || Indice >= d.Columnas.size())
        return {};
    const QString anterior = d.Columnas[Indice];
    const QString base = BaseColumna(anterior);
    QString nuevo;
    if (base.startsWith(QLatin1Char('('))) {
        nuevo = base + kAS + Titulo(NuevoTitulo);
    } else {
        const QString campo = DespuesDe(base, QStringLiteral("."));
        nuevo = TablaDeElemento(base) + QLatin1Char('.') + campo;
        // A title is written only when it says more than the default. An empty one, the field's
        // own name or its abbreviation leaves the plain "TABLE.Field".
        if (!NuevoTitulo.isEmpty() && NuevoTitulo != AbreviarNombre(campo) && NuevoTitulo != campo)
            nuevo += kAS + Titulo(NuevoTitulo);
    }
    d.Columnas[Indice] = nuevo;
    const QString clave = BaseColumna(nuevo);
    // The other lists repeat the column's text, so matching entries are rewritten with it. Only
    // the sort carries a direction: "CLIENTE.Nombre AS 'Cliente' DESC" retitled 'Titular' becomes
    // "CLIENTE.Nombre AS 'Titular' DESC".
    for (QStringList* l : {&d.Ordenacion, &d.Grupos, &d.Sumatorios})
        for (QString& e : *l)
            if (BaseColumna(e) == clave)
                e = (l == &d.Ordenacion && e.contains(kDESC)) ? nuevo + kDESC : nuevo;
    return nuevo;
}

// A name not in the table gives no type, which Restriccion accepts and answers by writing the
// variable without a prefix.
std::optional<TFieldType> TipoCampoDeNombre(const QString& Nombre)
{
    static const QHash<QString, TFieldType> tipos = {
        {QStringLiteral("ftString"), ftString},     {QStringLiteral("ftSmallint"), ftSmallint},
        {QStringLiteral("ftInteger"), ftInteger},   {QStringLiteral("ftWord"), ftWord},
        {QStringLiteral("ftBoolean"), ftBoolean},   {QStringLiteral("ftFloat"), ftFloat},
        {QStringLiteral("ftCurrency"), ftCurrency}, {QStringLiteral("ftBCD"), ftBCD},
        {QStringLiteral("ftDate"), ftDate},         {QStringLiteral("ftTime"), ftTime},
        {QStringLiteral("ftDateTime"), ftDateTime}, {QStringLiteral("ftMemo"), ftMemo}};
    const auto i = tipos.constFind(Nombre);
    return i == tipos.constEnd() ? std::nullopt : std::optional<TFieldType>(*i);
}

QStringList CandidatosOrdenacion(const QStringList& Columnas)
{
    QStringList candidatos;
    for (const QString& c : Columnas)
        candidatos << (c.contains(QLatin1Char('(')) ? kExpresion + DespuesDe(c, kAS) : c);
    return candidatos;
}

// TipoCampo receives "TABLE.Field" without the title and answers with a type name. Columns holding
// a "(" are offered whatever their type, so it is not asked about them.
QStringList CandidatosGrupos(const QStringList& Columnas, const TTipoCampo& TipoCampo)
{
    static const QStringList agrupables = {QStringLiteral("ftString"), QStringLiteral("ftInteger"),
                                           QStringLiteral("ftSmallint"), QStringLiteral("ftDateTime")};
    QStringList candidatos;
    for (const QString& c : Columnas) {
        if (c.contains(QLatin1Char('(')))
            candidatos << kExpresion + DespuesDe(c, kAS);
        else if (agrupables.contains(TipoCampo(AntesDeBlanco(c))))
            candidatos << c;
    }
    return candidatos;
}

QStringList CandidatosSumatorios(const QStringList& Columnas, const TTipoCampo& TipoCampo)
{
    QStringList candidatos;
    for (const QString& c : Columnas) {
        const QString tipo = TipoCampo(AntesDeBlanco(c));
        if (tipo == QLatin1String("ftFloat") || tipo == QLatin1String("ftBCD"))
            candidatos << c;
    }
    for (const QString& c : Columnas)
        if (c.startsWith(QLatin1Char('(')) && c.contains(kAS) && !candidatos.contains(kExpresion + DespuesDe(c, kAS)))
            candidatos << kExpresion + DespuesDe(c, kAS);
    return candidatos;
}

QString FormatearSentenciaHTML(const QString& Sentencia, const QString& ColorFondo, const QString& ColorTexto)
{
    // Escaping must come before any tag is inserted; done later it would turn the tags into
    // visible text.
    QString cuerpo = Sentencia.toHtmlEscaped();
    cuerpo.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    // Only the first "SELECT " is made bold, while the words of the table below are replaced
    // wherever they occur.
    const int select = cuerpo.indexOf(QStringLiteral("SELECT "));
    if (select >= 0)
        cuerpo.replace(select, 7, QStringLiteral("<b>SELECT </b>"));
    static const std::pair<const char*, const char*> negritas[] = {
        {" AS ", "<b> AS </b>"},       {"FROM ", "<b> FROM </b>"},  {"LEFT ", "<b>LEFT </b>"},
        {"JOIN ", "<b>JOIN </b>"},     {" ON ", "<b> ON </b>"},     {"WHERE ", "<b>WHERE </b>"},
        {" AND ", "<b> AND </b>"},     {"ORDER BY ", "<b>ORDER BY </b>"}, {" DESC", "<b> DESC</b>"}};
    for (const auto& [palabra, negrita] : negritas)
        cuerpo.replace(QLatin1String(palabra), QLatin1String(negrita));
    // Titles and variables are taken from the raw statement, not from the marked-up body, so the
    // tags cannot be mistaken for part of them.
    for (const QString& t : GetTitulosSentencia(Sentencia))
        cuerpo = Envolver(cuerpo, t, QStringLiteral("blue"));
    for (const QString& v : GetVariablesSentencia(Sentencia))
        cuerpo = Envolver(cuerpo, v, QStringLiteral("red"));
    return QStringLiteral("<body bgcolor=\"") + ColorFondo + QStringLiteral("\"><font face=\"Verdana\" size=\"1.5\" color=\"") +
           ColorTexto + QStringLiteral("\">") + cuerpo + QStringLiteral("</font></body>");
}

// In millimetres; callers multiply it by the pixels per millimetre.
int AnchoPagina(bool Apaisada)
{
    return Apaisada ? 297 : 210;
}

QList<TColumnaFormato> CargarFormatoColumnas(const QStringList& Columnas, const QString& FormatoColumnas,
                                             const QString& Opciones, int PixelesPorMilimetro,
                                             const std::function<int(const QString&)>& AnchoTitulo)
{
    QList<TColumnaFormato> formato;
    const QList<double> porcentajes = LeerFormatoColumnas(FormatoColumnas);
    // Stored widths are matched to columns by position alone, so they are used only when the
    // counts agree. Otherwise each column gets the width of its title plus 8 pixels and Formato
    // stays false.
    const bool conAnchos = !Columnas.isEmpty() && porcentajes.size() == Columnas.size();
    // At 4 pixels per millimetre an upright page is 840 pixels wide, so a stored 25 becomes 210.
    const double pagina = AnchoPagina(LeerOpciones(Opciones).Apaisada) * PixelesPorMilimetro;
    for (int i = 0; i < Columnas.size(); ++i) {
        TColumnaFormato c;
        c.Elemento = Columnas[i];
        c.Titulo = GetTituloColumna(c.Elemento);
        c.Formato = conAnchos;
        if (!conAnchos)
            c.Ancho = AnchoTitulo(c.Titulo) + 8;
        else if (porcentajes[i] == -1)
            c.Ancho = -1;
        else
            c.Ancho = static_cast<int>(std::nearbyint(porcentajes[i] * pagina / 100.0)); // halves to even
        formato << c;
    }
    return formato;
}

// Carries the widths over to a changed column list. Columns are paired by their text before the
// title, so retitling or reordering keeps a width.
QList<TColumnaFormato> ReconstruirFormatoColumnas(const QList<TColumnaFormato>& Anterior, const QStringList& Columnas,
                                                  const QStringList& Grupos,
                                                  const std::function<int(const QString&)>& AnchoTitulo)
{
    QList<TColumnaFormato> formato;
    for (const QString& elemento : Columnas) {
        TColumnaFormato c;
        c.Elemento = elemento;
        c.Titulo = GetTituloColumna(elemento);
        c.Formato = true;
        const QString clave = BaseColumna(elemento);
        const auto previa = std::find_if(Anterior.begin(), Anterior.end(),
                                         [&clave](const TColumnaFormato& a) { return BaseColumna(a.Elemento) == clave; });
        // The order of the cases matters. A new column gets its title's width even when it is a
        // group; a known one that is a group is hidden with -1; one that was hidden and is no
        // longer a group has no width to keep and is measured again.
        if (previa == Anterior.end())
            c.Ancho = AnchoTitulo(c.Titulo) + 8;
        else if (EsColumnaGrupo(elemento, Grupos))
            c.Ancho = -1;
        else if (previa->Ancho == -1)
            c.Ancho = AnchoTitulo(c.Titulo) + 8;
        else
            c.Ancho = previa->Ancho;
        formato << c;
    }
    return formato;
}

QString GetFormatoColumnas(const QList<TColumnaFormato>& Formato, bool Apaisada, int PixelesPorMilimetro)
{
    // Both functions that build the list give every column the same flag, so the first one speaks
    // for all. Without it no widths are stored, and the next load measures the titles again.
    if (Formato.isEmpty() || !Formato.first().Formato)
        return {};
    QList<double> anchos;
    const double pagina = AnchoPagina(Apaisada) * PixelesPorMilimetro;
    // The reverse of loading: 210 pixels on a page of 840 give 25. The mark -1 is kept as it is
    // and not scaled.
    for (const TColumnaFormato& c : Formato)
        anchos << (c.Ancho == -1 ? -1.0 : c.Ancho / pagina * 100.0);
    return GetFormatoColumnas(anchos);
}

// Scales the printed columns in proportion until they fill Milimetros. Returns false, with the
// widths untouched, when there is nothing to scale; the negated comparison also turns away a NaN.
bool AjustarColumnas(QList<TColumnaFormato>& Formato, double Milimetros, int PixelesPorMilimetro)
{
    // A width that is no positive number would give columns of nothing and a negative last one.
    if (!(Milimetros > 0))
        return false;
    // Each printed column counts one extra pixel, and total - 1 drops the one after the last. A
    // total below 2 means no printed column or a single one of width 0, and the division below
    // would have a divisor of zero or less.
    long long total = 0;
    for (const TColumnaFormato& c : Formato)
        if (c.Ancho != -1)
            total += c.Ancho + 1;
    if (total < 2)
        return false;
    const double objetivo = Milimetros * PixelesPorMilimetro;
    long long nuevoTotal = 0;
    for (TColumnaFormato& c : Formato)
        if (c.Ancho != -1) {
            c.Ancho = static_cast<int>(objetivo * c.Ancho / double(total - 1));
            nuevoTotal += c.Ancho + 1;
        }
    // Cutting to whole pixels loses a little, and the last column takes the difference. Widths 100
    // and 99 scaled to 400 pixels become 200 and 198, which with the pixel between make 399, so
    // the last ends at 199. When the last column is hidden the difference stays.
    if (!Formato.isEmpty() && Formato.last().Ancho != -1 && nuevoTotal - 1 != static_cast<long long>(objetivo))
        Formato.last().Ancho += static_cast<int>(static_cast<long long>(objetivo) - (nuevoTotal - 1));
    return true;
}

// Sets one key in the definition text and leaves the lines of other keys as they are. An empty
// Valor removes the key.
QString CambiarClave(const QString& Instrucciones, const QString& Clave, const QString& Valor)
{
    QStringList lineas = Instrucciones.split(QStringLiteral("\r\n"));
    // Splitting an empty text gives one empty line; left in, it would put a blank line before the
    // new key.
    if (lineas.size() == 1 && lineas.first().isEmpty())
        lineas.clear();
    const QString prefijo = Clave + QLatin1Char('=');
    const QString nueva = prefijo + Valor;
    bool hallada = false;
    // Going backwards keeps the remaining indices valid after a removal, and it makes the last
    // occurrence the one that stays. Setting A to 9 in the lines A=1, B=2, a=3 rewrites the third
    // and removes the first, leaving B=2, A=9.
    for (int i = lineas.size() - 1; i >= 0; --i)
        if (lineas[i].startsWith(prefijo, Qt::CaseInsensitive)) {
            if (Valor.isEmpty() || hallada)
                lineas.removeAt(i);
            else
                lineas[i] = nueva;
            hallada = true;
        }
    if (!hallada && !Valor.isEmpty())
        lineas << nueva;
    return lineas.join(QStringLiteral("\r\n"));
}
} // namespace InformePersonalizado
