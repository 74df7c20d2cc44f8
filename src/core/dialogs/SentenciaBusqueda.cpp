/*
 * Builds the SELECT of a general search out of what the user typed, the column filters and the
 * caller's settings. ConstruirBusquedaGeneral decides from the start of the search text which
 * columns and words take part, then checks the caller's condition and column list, then gathers
 * the conditions. A TConstructor shared by the condition builders collects bound values and
 * messages in the result, so a value's number is its place in Parametros. Filters go on being read
 * after a bad one, so the user gets the messages together; Sql stays empty unless the request was
 * valid.
 */
#include "core/dialogs/SentenciaBusqueda.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosComunes.h"
#include "platform/db/SqlTextFolding.h"

#include <QDateTime>

namespace
{

const QChar kNegacion(0x00AC); // "¬"

// Besides choosing the parser in ValorTipado, the answer is passed on to SearchColumnText, which
// is told which columns hold dates.
bool EsFecha(const QString& tipo)
{
    return tipo == QLatin1String("ftDateTime") || tipo == QLatin1String("ftDate") ||
           tipo == QLatin1String("ftTime");
}
bool EsEntero(const QString& tipo)
{
    return tipo == QLatin1String("ftSmallint") || tipo == QLatin1String("ftInteger") ||
           tipo == QLatin1String("ftWord") || tipo == QLatin1String("ftAutoInc") ||
           tipo == QLatin1String("ftLargeint");
}
bool EsReal(const QString& tipo)
{
    return tipo == QLatin1String("ftFloat") || tipo == QLatin1String("ftCurrency") ||
           tipo == QLatin1String("ftBCD") || tipo == QLatin1String("ftFMTBcd");
}

// A date typed in the user's format (day first, optional time), not before 1/1/1890; a column
// whose name says "Hora" takes a time, on the empty date.
bool LeerFecha(const QString& texto, const QString& campo, QDateTime& fecha)
{
    const QString t = texto.trimmed();
    // A text that is no time still goes on to the date formats below, so an "Hora" column also
    // accepts "5/3/2024 10:30".
    if (campo.contains(QLatin1String("Hora"), Qt::CaseInsensitive)) {
        for (const char* f : {"H:mm:ss", "H:mm"}) {
            const QTime hora = QTime::fromString(t, QLatin1String(f));
            if (hora.isValid()) {
                fecha = QDateTime(FechaVacia().date(), hora);
                return true;
            }
        }
    }
    // The first format that fits the whole text ends the search: "5/3/2024" is taken by the first
    // one, while "5/3/24" is left for "d/M/yy".
    for (const char* f : {"d/M/yyyy", "d/M/yyyy H:mm", "d/M/yyyy H:mm:ss", "d/M/yy"}) {
        QDateTime leida = QDateTime::fromString(t, QLatin1String(f));
        if (leida.isValid()) {
            // Qt reads a two-digit year as 19yy. Years below 1950 are moved a century on: "24" is
            // read as 1924 and becomes 2024, while "75" stays 1975, so short years cover 1950 to
            // 2049.
            if (QLatin1String(f) == QLatin1String("d/M/yy") && leida.date().year() < 1950)
                leida = leida.addYears(100);
            if (leida.date() < QDate(1890, 1, 1))
                return false;
            fecha = leida;
            return true;
        }
    }
    return false;
}

// The value of a filter as its column's type; false (with the user's message) when it is none.
bool ValorTipado(const QString& texto, const TCampoBusqueda& campo, QVariant& valor,
                 QString& mensaje)
{
    const QString nombre = SepararPalabras(campo.Nombre);
    bool ok = false;
    if (EsFecha(campo.Tipo)) {
        QDateTime fecha;
        ok = LeerFecha(texto, campo.Nombre, fecha);
        // valor is assigned even when the text was wrong, so a caller must look at the returned
        // flag before binding it.
        valor = fecha;
        if (!ok)
            mensaje = QStringLiteral("¡La fecha de ") + nombre +
                      QStringLiteral(" es incorrecta! Repita por favor.");
        return ok;
    }
    if (EsEntero(campo.Tipo)) {
        // toLongLong takes any 64-bit number, so the range of ftSmallint is checked apart: "40000"
        // parses but is refused with the same message as "abc".
        const qint64 n = texto.trimmed().toLongLong(&ok);
        if (ok && campo.Tipo == QLatin1String("ftSmallint"))
            ok = n >= -32768 && n <= 32767;
        valor = n;
    } else if (EsReal(campo.Tipo)) {
        QString t = texto.trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        valor = t.toDouble(&ok);
    } else if (campo.Tipo == QLatin1String("ftBoolean")) {
        const QString t = texto.trimmed().toUpper();
        // The list has to hold both answers, because the next line gives false for "NO" as well as
        // for an unknown word, and ok alone tells them apart.
        ok = QStringList{"SI", "NO", "TRUE", "FALSE", "1", "0"}.contains(t);
        valor = t == QLatin1String("SI") || t == QLatin1String("TRUE") || t == QLatin1String("1");
    } else {
        // Text, memo and unknown types take the value as typed, without trimming, and cannot fail.
        valor = texto;
        return true;
    }
    if (!ok)
        mensaje = QStringLiteral("¡El valor de ") + nombre +
                  QStringLiteral(" es incorrecto! Repita por favor.");
    return ok;
}

// One column filter taken apart: a range (either end may be missing) or a pattern.
struct TFiltroCampo {
    bool negado = false;
    bool patron = false;
    // A pattern is stored whole in desde, and hasta is then unused.
    QString desde, hasta; // empty: that end is open
};

// The first form that fits wins: a leading ">" or "<" is looked for before "..", and ".." before
// "**". "10..20" gives desde 10 and hasta 20, "10.." leaves hasta empty, and "AB**C" is kept as a
// pattern.
TFiltroCampo LeerFiltro(const QString& valor)
{
    TFiltroCampo f;
    f.negado = valor.startsWith(kNegacion);
    QString sinNegacion = valor;
    sinNegacion.remove(kNegacion);
    if (valor.startsWith(QLatin1Char('>'))) {
        f.desde = QString(valor).remove(QLatin1Char('>'));
    } else if (valor.startsWith(QLatin1Char('<'))) {
        f.hasta = QString(valor).remove(QLatin1Char('<'));
    } else if (valor.contains(QLatin1String(".."))) {
        f.desde = sinNegacion.section(QLatin1String(".."), 0, 0);
        f.hasta = sinNegacion.section(QLatin1String(".."), 1);
    } else if (valor.contains(QLatin1String("**"))) {
        f.patron = true;
        f.desde = sinNegacion;
    } else {
        // An exact value is a range with two equal ends, so CondicionFiltroCampos needs no branch
        // for equality: "7" is compared as >= 7 AND <= 7.
        f.desde = f.hasta = sinNegacion;
    }
    return f;
}

// Gives the condition builders one place to bind values and report errors. It holds a reference to
// the statement, which therefore has to outlive it.
class TConstructor
{
public:
    explicit TConstructor(TSentenciaBusqueda& s) : m_s(s) {}

    // The number is the list size after the append, so the first value gets ":B1". Call it once
    // for each placeholder written into the text, since a call whose result is dropped still takes
    // up a number.
    QString Parametro(const QVariant& valor)
    {
        m_s.Parametros << valor;
        return QStringLiteral(":B") + QString::number(m_s.Parametros.size());
    }

    // Nothing sets Valida back to true, so one error is enough to withhold the statement, whatever
    // filters follow.
    void Error(const QString& mensaje)
    {
        m_s.Valida = false;
        m_s.Mensajes << mensaje;
    }

private:
    TSentenciaBusqueda& m_s;
};

TCampoBusqueda CampoDe(const TPeticionBusqueda& p, const QString& nombre)
{
    for (const TCampoBusqueda& c : p.Campos)
        if (c.Nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return c;
    return TCampoBusqueda{nombre, QStringLiteral("ftString")};
}

// For an ftInteger column Cant, "Cant=10..20" gives "(Cant >= :B1) AND (Cant <= :B2)" with 10 and
// 20 bound, and "Cant=¬5" gives "NOT ((Cant >= :B1) AND (Cant <= :B2))" with 5 bound twice.
QString CondicionFiltroCampos(const TPeticionBusqueda& p, const QStringList& filtros,
                              TConstructor& sql)
{
    QStringList partes;
    for (const QString& linea : filtros) {
        const QString valor = ValorLinea(linea);
        if (valor.isEmpty())
            continue;
        const TCampoBusqueda campo = CampoDe(p, NombreLinea(linea));
        // The cast stands in for the column name in both the LIKE and the range form, so a memo is
        // compared as character data.
        const QString columna = campo.Tipo == QLatin1String("ftMemo")
                                    ? QStringLiteral("CAST(") + campo.Nombre +
                                          QStringLiteral(" AS VARCHAR(MAX))")
                                    : campo.Nombre;
        const TFiltroCampo f = LeerFiltro(valor);
        QString condicion;
        if (f.patron) {
            if (EsFecha(campo.Tipo) || EsEntero(campo.Tipo) || EsReal(campo.Tipo) ||
                campo.Tipo == QLatin1String("ftBoolean")) {
                QVariant nada;
                QString mensaje;
                // "LIKE" cannot be read as a date, number or boolean, so this call is bound to
                // fail; it is made to fill mensaje with the usual wording for the column's type.
                ValorTipado(QStringLiteral("LIKE"), campo, nada, mensaje);
                sql.Error(mensaje);
                continue;
            }
            QString patron = PatronContiene(f.desde);
            // Dropping the outer "%" signs ties the pattern to both ends of the column: "AB**C"
            // comes back as "%AB%C%" and becomes "AB%C". Inner wildcards and escapes stay.
            patron = patron.mid(1, patron.size() - 2); // the pattern as typed, not "contains"
            condicion = QStringLiteral("(") + columna + QStringLiteral(" LIKE ") +
                        sql.Parametro(patron) + QStringLiteral(" ESCAPE '\\')");
        } else {
            QStringList extremos;
            for (const auto& [texto, operador] :
                 {std::pair{f.desde, QStringLiteral(" >= ")}, std::pair{f.hasta, QStringLiteral(" <= ")}}) {
                // An open end adds no comparison, so ">5" yields just ">= 5", with 5 itself
                // included.
                if (texto.isEmpty())
                    continue;
                QVariant v;
                QString mensaje;
                if (!ValorTipado(texto, campo, v, mensaje)) {
                    sql.Error(mensaje);
                    // A first end already bound may remain in extremos and Parametros. That has no
                    // effect on the SQL, since the error keeps ConstruirBusquedaGeneral from
                    // writing it.
                    break;
                }
                extremos << QStringLiteral("(") + columna + operador + sql.Parametro(v) +
                                QLatin1Char(')');
            }
            // Happens when the value had no ends, as in "..", or when the first one read was
            // wrong. An empty condition must not be added, as the join would leave a stray AND.
            if (extremos.isEmpty())
                continue;
            condicion = extremos.join(QStringLiteral(" AND "));
        }
        // The parentheses make NOT cover both ends of a range rather than the first one alone.
        partes << (f.negado ? QStringLiteral("NOT (") + condicion + QLatin1Char(')') : condicion);
    }
    return partes.join(QStringLiteral(" AND "));
}

QString ExpresionTexto(const QVector<TCampoBusqueda>& columnas)
{
    QStringList partes;
    for (const TCampoBusqueda& c : columnas)
        partes << SearchColumnText(c.Nombre, EsFecha(c.Tipo));
    return FoldedSearchExpression(partes);
}

// The words are tested against one expression covering the chosen columns together, so the words
// of an "&" search may be found in different columns. "&rojo,¬azul" gives a LIKE and a NOT LIKE
// joined by AND; "rojo,azul" gives two LIKEs joined by OR.
QString CondicionTexto(const QString& expresion, QString palabras, TConstructor& sql)
{
    if (expresion.isEmpty())
        return {};
    const bool todas = palabras.startsWith(QLatin1Char('&'));
    if (todas)
        palabras.remove(0, 1);
    QStringList condiciones;
    for (QString palabra : PalabrasBusqueda(palabras)) {
        const bool negada = palabra.startsWith(kNegacion);
        if (negada)
            palabra.remove(0, 1);
        // A lone "¬" leaves an empty word, whose pattern "%%" under NOT LIKE would match no row.
        if (palabra.isEmpty())
            continue;
        // The word is folded like the expression it is compared with, and made into a pattern
        // after that, so the wildcards and escapes are added to the folded text.
        condiciones << QStringLiteral("(") + expresion +
                           (negada ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) +
                           sql.Parametro(PatronContiene(FoldSearchText(palabra))) +
                           QStringLiteral(" ESCAPE '\\')");
    }
    return condiciones.join(todas ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

} // namespace

// The first two parts of a line count: "Nombre,ftString,30" gives Nombre and ftString. A line
// without a type gets an empty Tipo, which ValorTipado handles as text; a line without a name is
// dropped.
QVector<TCampoBusqueda> TCampoBusqueda::DeLineas(const QStringList& Lineas)
{
    QVector<TCampoBusqueda> campos;
    for (const QString& linea : Lineas) {
        const QStringList partes = linea.split(QLatin1Char(','));
        if (!partes.value(0).trimmed().isEmpty())
            campos.append({partes.value(0).trimmed(), partes.value(1).trimmed()});
    }
    return campos;
}

QString PatronContiene(const QString& Palabra)
{
    // Escaping the pieces before they are joined keeps typed signs apart from added wildcards.
    // "50%**a" is split into "50%" and "a", the first becomes "50\%", and the result is
    // "%50\%%a%".
    QStringList partes = Palabra.split(QLatin1String("**"));
    for (QString& parte : partes) {
        QString escapada;
        for (const QChar c : parte) {
            if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') ||
                c == QLatin1Char('['))
                escapada += QLatin1Char('\\');
            escapada += c;
        }
        parte = escapada;
    }
    return QLatin1Char('%') + partes.join(QLatin1Char('%')) + QLatin1Char('%');
}

QStringList PalabrasBusqueda(const QString& Texto)
{
    QStringList palabras;
    for (const QString& p : Texto.split(QLatin1Char(','))) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            palabras << t;
    }
    return palabras;
}

// Values go to columns by position. With "A=", "B=" and "C=", the text "*x;;z" gives "A=x", "B="
// and "C=z", so an empty place skips a column. Values beyond the last filter are ignored, and
// filters beyond the last value keep what they had.
QStringList AsignarValoresBusquedaDirecta(const QString& Texto,
                                          const QStringList& FiltroCamposInicial)
{
    QStringList filtros = FiltroCamposInicial;
    QString valores = Texto.startsWith(QLatin1Char('*')) ? Texto.mid(1) : Texto;
    valores.replace(QLatin1Char(','), QLatin1Char(';'));
    const QStringList partes = valores.split(QLatin1Char(';'));
    for (int i = 0; i < partes.size() && i < filtros.size(); ++i)
        filtros[i] = NombreLinea(filtros[i]) + QLatin1Char('=') + partes[i].trimmed();
    return filtros;
}

bool CondicionBusquedaValida(const QString& Condicion)
{
    // A refused condition is reported by an exception, whose text is dropped here; the caller
    // supplies its own message.
    try {
        ComprobarCondicionSQL(Condicion);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CamposVisiblesValidos(const QString& CamposVisibles, const QStringList& Columnas)
{
    const QString lista = CamposVisibles.trimmed();
    if (lista.isEmpty() || lista == QLatin1String("*"))
        return true;
    // An empty piece counts as a name, so "A,,B" is refused unless some column has an empty name.
    for (const QString& campo : lista.split(QLatin1Char(','))) {
        bool hallado = false;
        for (const QString& c : Columnas)
            hallado = hallado || c.compare(campo.trimmed(), Qt::CaseInsensitive) == 0;
        if (!hallado)
            return false;
    }
    return true;
}

TSentenciaBusqueda ConstruirBusquedaGeneral(const TPeticionBusqueda& Peticion)
{
    TSentenciaBusqueda s;
    TConstructor sql(s);
    const QString texto = Peticion.TextoABuscar;
    QVector<TCampoBusqueda> columnasTexto;
    QString palabras;
    QStringList filtros = Peticion.FiltroCampos;
    if (texto.startsWith(kBuscarEn)) {
        const QString columna = ExtraerEntre(texto, kBuscarEn, QStringLiteral(">>")).trimmed();
        if (columna.contains(QLatin1Char(';'))) {
            sql.Error(QStringLiteral("No es posible utilizar la Búsqueda Limitada en esta tabla. "
                                     "Cambie a otra modalidad."));
            return s;
        }
        for (const TCampoBusqueda& c : Peticion.Campos)
            if (c.Nombre.compare(columna, Qt::CaseInsensitive) == 0)
                columnasTexto << c;
        // The trim matters because CondicionTexto looks for "&" in the first position: "Buscar en
        // Col>> &a,b" still asks for both words.
        palabras = texto.section(QLatin1String(">>"), 1).trimmed();
    } else if (texto.startsWith(QLatin1Char('*'))) {
        QStringList inicial;
        for (const QString& c : Peticion.TodosLosCampos)
            inicial << c + QLatin1Char('=');
        // The typed values replace Peticion.FiltroCampos rather than adding to it, and palabras
        // and columnasTexto stay empty.
        filtros = AsignarValoresBusquedaDirecta(texto, inicial);
    } else {
        columnasTexto = Peticion.Campos;
        palabras = texto;
    }
    // The condition goes into the statement as text, not as a parameter, so it is checked before
    // anything is built. The same holds for the column list below.
    if (!CondicionBusquedaValida(Peticion.FiltroRestrictivo)) {
        sql.Error(QStringLiteral("La condición de la búsqueda no es válida."));
        return s;
    }
    if (!CamposVisiblesValidos(Peticion.CamposVisibles, Peticion.TodosLosCampos)) {
        sql.Error(QStringLiteral("Las columnas de la búsqueda no son columnas de ") +
                  Peticion.NombreTabla + QLatin1Char('.'));
        return s;
    }
    const QString expresion = ExpresionTexto(columnasTexto);
    QStringList partes;
    partes << Peticion.FiltroRestrictivo.trimmed() << CondicionFiltroCampos(Peticion, filtros, sql)
           << CondicionTexto(expresion, palabras, sql);
    // Equal sizes mean that the full column list was used; a Limitada search on one of several
    // columns leaves ExpresionPlegada empty. It is set before Valida is looked at, so an invalid
    // result can carry it too.
    if (!expresion.isEmpty() && columnasTexto.size() == Peticion.Campos.size())
        s.ExpresionPlegada = expresion;
    if (!s.Valida)
        return s;
    QStringList donde;
    // The parentheses keep an OR inside one part, such as the one between the words "a,b", from
    // reaching across the AND that joins the parts.
    for (const QString& p : partes)
        if (!p.isEmpty())
            donde << QLatin1Char('(') + p + QLatin1Char(')');
    QString limite;
    if (Peticion.NumeroMaximo != QLatin1String("Todos")) {
        bool ok = false;
        const int n = Peticion.NumeroMaximo.toInt(&ok);
        limite = QStringLiteral("TOP ") + QString::number(ok && n > 0 ? n : 100) + QLatin1Char(' ');
    }
    const QString campos =
        Peticion.CamposVisibles.trimmed().isEmpty() ? QStringLiteral("*") : Peticion.CamposVisibles;
    s.Sql = QStringLiteral("SELECT ") + limite + campos + QStringLiteral(" FROM ") +
            Peticion.NombreTabla;
    if (!donde.isEmpty())
        s.Sql += QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
    // With TOP present, the order also decides which rows are kept: the first ones by key.
    if (!Peticion.CamposIndice.isEmpty())
        s.Sql += QStringLiteral(" ORDER BY ") + Peticion.CamposIndice.join(QLatin1Char(','));
    return s;
}
