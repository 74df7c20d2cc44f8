/*
 * Builds the SQL texts of a listing from plain structures, with no database access and no state
 * kept between calls. Condition lines gather in a memo through LineaFiltro and AgregarLinea, while
 * the from/to grid goes through RangoPrincipal or RangoCalculado. Condicion joins the memo and the
 * main range into the text that the caller stores in TConsultaListado, and SentenciaConsulta wraps
 * it in the final query. An empty string means "nothing to add" throughout, so the steps can be
 * chained without extra checks.
 */
#include "core/dialogs/CondicionesListado.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"

namespace
{

// The surrounding spaces matter: Rango cuts exactly this text from the front of its result, so the
// builders must prepend this same constant.
const QString kAnd = QStringLiteral(" AND ");

bool EsTipoFecha(const QString& tipo)
{
    return tipo == QLatin1String("ftDate") || tipo == QLatin1String("ftDateTime");
}

// A date typed in the local way, written with the pattern between quotes; "" when the text is
// no date.
QString LiteralFecha(const QString& valor, const QString& formatoFecha)
{
    const QDateTime fecha = TextoAFechaHora(valor.trimmed());
    if (valor.trimmed().isEmpty() || EsFechaVacia(fecha))
        return {};
    return EntreComillas(FormatearFechaHora(fecha, formatoFecha));
}

// The comparisons of one range row; false when a date cell is no date.
bool ComparacionesRango(const TRangoListado& rango, const QString& formatoFecha, bool parentesis,
                        QString& texto)
{
    const QString& campo = rango.Campo.Nombre;
    // An empty bound counts as success and adds nothing, so a row may have only a from or only a
    // to value. The comparison starts with kAnd whether or not it is the first; Rango removes the
    // leading one at the end.
    const auto comparar = [&](const QString& valor, const char* operador) {
        if (valor.isEmpty())
            return true;
        QString literal = EntreComillas(valor);
        if (EsTipoFecha(rango.Campo.Tipo)) {
            literal = LiteralFecha(valor, formatoFecha);
            if (literal.isEmpty())
                return false;
        }
        const QString comparacion = campo + QLatin1Char(' ') + QLatin1String(operador) +
                                    QLatin1Char(' ') + literal;
        // Both forms hold the same comparison; only the table's fields get parentheses, because
        // Rango passes the opposite of its calculados flag.
        texto += kAnd + (parentesis ? QLatin1Char('(') + comparacion + QLatin1Char(')')
                                    : comparacion);
        return true;
    };
    return comparar(rango.Desde, ">=") && comparar(rango.Hasta, "<=");
}

// Takes only the rows whose Calculado flag equals calculados, so one grid yields two separate
// conditions. For Codigo from 1 to 5 as a table field, the text grows to " AND (Codigo >= 1) AND
// (Codigo <= 5)", with the values quoted, and then loses its first " AND ".
QString Rango(const QList<TRangoListado>& rangos, const QString& formatoFecha, bool calculados)
{
    QString texto;
    for (const TRangoListado& rango : rangos) {
        if (rango.Campo.Calculado == calculados)
            ComparacionesRango(rango, formatoFecha, !calculados, texto);
    }
    if (texto.startsWith(kAnd))
        texto.remove(0, kAnd.size());
    return texto;
}

} // namespace

namespace CondicionesListado
{

// The parameter valor is both input and output: for a float it may come back changed, so the
// caller can show the text that was really used.
QString LineaFiltro(const TCampoListado& campo, const QString& operador, QString& valor,
                    const QString& formatoFecha)
{
    if (valor.isEmpty())
        return {};
    QString literal;
    if (campo.Tipo == QLatin1String("ftFloat")) {
        // With "1.5" the text becomes "1,5" before it is read as a number. "1.234,5" already has a
        // comma and is left alone.
        if (valor.contains(QLatin1Char('.')) && !valor.contains(QLatin1Char(',')))
            valor.replace(valor.indexOf(QLatin1Char('.')), 1, QLatin1Char(','));
        literal = ValorASQL(TextoANumero(valor));
    } else if (EsTipoFecha(campo.Tipo)) {
        literal = LiteralFecha(valor, formatoFecha);
        if (literal.isEmpty())
            return {};
    } else {
        literal = EntreComillas(valor);
    }
    // The parentheses keep the comparison whole when AgregarLinea chains it to others.
    return QLatin1Char('(') + campo.Nombre + QLatin1Char(' ') + operador + QLatin1Char(' ') +
           literal + QLatin1Char(')');
}

QString AgregarLinea(const QString& memo, const QString& linea)
{
    if (linea.isEmpty())
        return memo;
    QString texto = memo;
    // Trailing line breaks go first so that " AND" lands on the last written line. "(A = 1)" with
    // a line break after it, plus "(B = 2)", gives "(A = 1) AND" and "(B = 2)" on two lines.
    while (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r')))
        texto.chop(1);
    // A memo of blanks counts as empty; otherwise the condition would begin with AND.
    if (texto.trimmed().isEmpty())
        return linea;
    return texto + QStringLiteral(" AND") + kCRLF + linea;
}

QString RangoPrincipal(const QList<TRangoListado>& rangos, const QString& formatoFecha)
{
    const QString texto = Rango(rangos, formatoFecha, false);
    return texto.isEmpty() ? QString() : QLatin1Char('(') + texto + QLatin1Char(')');
}

QString RangoCalculado(const QList<TRangoListado>& rangos, const QString& formatoFecha)
{
    return Rango(rangos, formatoFecha, true);
}

QString LimpiarMemo(const QString& memo)
{
    QStringList lineas;
    // Dropping the carriage returns first lets one split handle both kinds of line ending. The
    // work is done on a copy, so the caller's memo stays as it was.
    for (const QString& linea : QString(memo).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        if (!linea.trimmed().isEmpty())
            lineas << linea;
    }
    return lineas.join(kCRLF).trimmed();
}

QString Condicion(const QString& memo, const QString& rangoPrincipal)
{
    const QString filtros = LimpiarMemo(memo);
    QStringList partes;
    // The memo gets its own parentheses because the user may write an OR in it; without them the
    // range joined by AND would bind to the last alternative only.
    if (!filtros.isEmpty())
        partes << QLatin1Char('(') + filtros + QLatin1Char(')');
    if (!rangoPrincipal.isEmpty())
        partes << rangoPrincipal;
    return partes.join(kAnd);
}

// The limit of ten is applied to the selection before the sortable check, so a field that can't
// sort still uses up a place: with twelve selected and a memo field third, nine names at most come
// back.
QStringList OrdenConsulta(const TConsultaListado& consulta)
{
    QStringList orden;
    for (const QString& nombre : consulta.Seleccionados.mid(0, 10)) {
        // Analysis-group columns are built by the query and are recognised by their prefix,
        // without a look-up in Campos.
        if (nombre.startsWith(QLatin1String("GA_"))) {
            orden << nombre;
            continue;
        }
        for (const TCampoListado& campo : consulta.Campos) {
            if (campo.Nombre.compare(nombre, Qt::CaseInsensitive) == 0 && campo.Ordenable)
                orden << nombre;
        }
    }
    return orden;
}

// The group columns are computed in an inner SELECT and the conditions applied outside it, because
// SQL does not let a WHERE use an alias defined at its own level. Seleccionados must hold at least
// one name, and its group names must match the aliases made here: category "Zona Norte" becomes
// GA_ZonaNorte.
QString SentenciaConsulta(const TConsultaListado& consulta)
{
    QStringList interior{QStringLiteral("SELECT *")};
    // This name qualifies Codigo inside the subquery and ties it to the current outer row, so a
    // table with group categories needs a Codigo column.
    const QString tabla = NombreTablaOriginal(consulta.TablaFisica);
    for (const QString& categoria : consulta.CategoriasGA) {
        // The key of GRANTAB is text and a table's code may be a number: the comparison casts
        // explicitly, since a strict engine refuses to compare the two.
        interior << QStringLiteral(", (SELECT TOP 1 GT.GrupoAnalisis FROM GRANTAB GT "
                                   "INNER JOIN GRANALIS GR ON GR.Codigo = GT.GrupoAnalisis "
                                   "AND GR.CategoriaGrupo = ") +
                        EntreComillas(categoria) + QStringLiteral(" WHERE GT.NombreTabla = ") +
                        EntreComillas(consulta.NombreTablaGA) +
                        QStringLiteral(" AND GT.ClaveTabla = CAST(") + tabla +
                        QStringLiteral(".Codigo AS VARCHAR(255))) AS GA_") +
                        QString(categoria).remove(QLatin1Char(' '));
    }
    interior << QStringLiteral("FROM ") + consulta.TablaFisica;
    QStringList sentencia{QStringLiteral("SELECT ") + consulta.Seleccionados.join(QLatin1Char(',')) +
                          QStringLiteral(" FROM (") + interior.join(kCRLF) +
                          QStringLiteral(") Tabla")};
    if (!consulta.Condicion.isEmpty())
        sentencia << QStringLiteral("WHERE ") + consulta.Condicion;
    const QStringList orden = OrdenConsulta(consulta);
    if (consulta.Clasificado && !orden.isEmpty())
        sentencia << QStringLiteral("ORDER BY ") + orden.join(QLatin1Char(','));
    return sentencia.join(kCRLF);
}

QString DeclaracionTemporal(const QList<TCampoListado>& campos)
{
    QStringList lineas{QStringLiteral("Tabla Temporal")};
    QStringList clave;
    int numero = 0;
    const auto linea = [&](const QString& nombre, const QString& tipo, int tamano, bool enClave) {
        lineas << QStringLiteral("/C/%1/%2/%3/%4/").arg(++numero).arg(nombre, tipo).arg(tamano) +
                      (enClave ? QStringLiteral("*/") : QString());
        if (enClave)
            clave << nombre;
    };
    int ordenables = 0;
    for (const TCampoListado& campo : campos) {
        if (!campo.Ordenable)
            continue;
        linea(campo.Nombre, campo.Tipo, campo.Tamano, ordenables < 10);
        if (++ordenables == 10)
            linea(QStringLiteral("ContadorAutoLP"), QStringLiteral("ftInteger"), 0, true);
    }
    if (ordenables < 10)
        linea(QStringLiteral("ContadorAutoLP"), QStringLiteral("ftInteger"), 0, true);
    for (const TCampoListado& campo : campos) {
        if (!campo.Ordenable)
            linea(campo.Nombre, campo.Tipo, campo.Tamano, false);
    }
    lineas << QStringLiteral("/I/1/<Primary>/") + clave.join(QLatin1Char(';'));
    return lineas.join(kCRLF);
}

} // namespace CondicionesListado
