/*
 * Defines two database objects, a function that reads one value from a Name=Value text and a view
 * of working days, each both in C++ and as a PostgreSQL body. RegistrarObjetosServidorModuloDatos
 * adds them to the shared registry. The two forms of each must give the same answers, so a change
 * to one rule has to be made in both. The view takes its holidays from the memo in PARAGENE and
 * its limits from the two date functions below.
 */
#include "core/data/module/ObjetosServidorModuloDatos.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlServerObjects.h"

#include <QRegularExpression>

namespace
{

// The value of the first "key=" line (the key compared without regard to case), or the default
// when the memo has none or it is empty: the shared routine of every Name=Value text.
QVariant GetValorLista(TSqlFunctionCall& llamada)
{
    // The shared routine takes the key before the text, while the SQL function takes the text
    // first, hence the swapped arguments.
    return ValorClaveDefecto(llamada.args.value(1).toString(), llamada.args.value(0).toString(),
                             llamada.args.value(2).toString());
}

// Lines are read in order and the first match ends the search, so a later line with the same key
// is not looked at, even when the first value is empty. The value is all that follows the first
// "=": "Ruta=a=b" gives "a=b" for the key ruta. A null default becomes an empty text.
const char* kGetValorListaPostgres = R"(
DECLARE
    l text;
    v text;
BEGIN
    IF p_texto IS NOT NULL AND p_clave IS NOT NULL THEN
        FOR l IN SELECT x FROM regexp_split_to_table(p_texto, E'\r\n|\n|\r') WITH ORDINALITY AS t(x, n)
                 ORDER BY n LOOP
            IF strpos(l, '=') > 0 AND lower(left(l, strpos(l, '=') - 1)) = lower(p_clave) THEN
                v := substr(l, strpos(l, '=') + 1);
                EXIT;
            END IF;
        END LOOP;
    END IF;
    RETURN CASE WHEN coalesce(v, '') = '' THEN coalesce(p_defecto, '') ELSE v END;
END
)";

// Monday to Friday, less the holidays of every row of the general parameters.
QVector<QVector<QVariant>> CalendarioLaboral(TSqlFunctionCall& llamada)
{
    // A set, because several rows may name the same holiday and each day is looked up in it.
    QSet<QDate> festivos;
    for (const auto& fila :
         llamada.Rows("SELECT CalendarioDiasFestivos FROM " + llamada.Table("PARAGENE")))
        festivos.unite(DiasFestivosCalendario(fila.value(0).toString()));
    QVector<QVector<QVariant>> filas;
    // Qt counts Monday as 1 and Sunday as 7, so 5 is Friday. Both end dates are included.
    for (QDate d = PrimerDiaCalendarioLaboral(); d <= UltimoDiaCalendarioLaboral(); d = d.addDays(1))
        if (d.dayOfWeek() <= 5 && !festivos.contains(d))
            filas.push_back({QVariant(d.startOfDay())});
    return filas;
}

// The array starts empty and not null: a comparison with a null array gives null, and the WHERE
// would then drop every day. The inner block catches the error make_date raises, so one bad date
// does not end the whole query. The %1 and %2 are filled in at registration, so any other percent
// sign followed by a digit would be replaced too.
const char* kCalendarioLaboralPostgres = R"(
DECLARE
    festivos date[] := '{}';
    memo text;
    entrada text;
    partes text[];
BEGIN
    FOR memo IN SELECT CalendarioDiasFestivos FROM paragene LOOP
        FOR entrada IN SELECT regexp_split_to_table(coalesce(memo, ''), E'[\r\n;]+') LOOP
            partes := regexp_match(entrada, '^\s*(\d{1,2})/(\d{1,2})/(\d{4})');
            IF partes IS NOT NULL THEN
                BEGIN
                    festivos := festivos || make_date(partes[3]::int, partes[2]::int, partes[1]::int);
                EXCEPTION WHEN others THEN
                    NULL; -- not a date (31/02/2024): ignored, as the program does
                END;
            END IF;
        END LOOP;
    END LOOP;
    RETURN QUERY
        SELECT g::timestamp(0)
          FROM generate_series(DATE '%1', DATE '%2', INTERVAL '1 day') g
         WHERE extract(isodow FROM g) < 6 AND NOT (g::date = ANY (festivos))
         ORDER BY 1;
END
)";

} // namespace

QSet<QDate> DiasFestivosCalendario(const QString& Texto)
{
    static const QRegularExpression separador(QStringLiteral("[\r\n;]+"));
    static const QRegularExpression fecha(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})"));
    QSet<QDate> dias;
    for (const QString& entrada : Texto.split(separador, Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = fecha.match(entrada);
        // The captures are day, month, year, and QDate wants year, month, day. "06/01/2024 Reyes"
        // gives 6 January 2024.
        const QDate d = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(),
                                             m.captured(1).toInt())
                                     : QDate();
        // Drops entries without a date at the start as well as impossible ones such as 31/02/2024.
        if (d.isValid())
            dias.insert(d);
    }
    return dias;
}

// Both forms of the view take their limits from here, so changing these dates moves them together.
QDate PrimerDiaCalendarioLaboral() { return QDate(1990, 1, 1); }
QDate UltimoDiaCalendarioLaboral() { return QDate(2099, 12, 31); }

void RegistrarObjetosServidorModuloDatos()
{
    static bool registrados = false;
    if (registrados)
        return;
    // Set before the objects are added, so later calls return without adding them twice.
    registrados = true;
    auto& objetos = TSqlServerObjects::Instance();

    // IMMUTABLE holds because the body works on its arguments alone. It would have to go if the
    // function came to read a table.
    objetos.Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_GetValorLista"), 3, GetValorLista,
        QStringLiteral("(p_texto text, p_clave text, p_defecto text) RETURNS text"),
        QString::fromUtf8(kGetValorListaPostgres), QStringLiteral("plpgsql"), QStringLiteral("IMMUTABLE")));

    TSqlServerFunction calendario;
    calendario.name = QStringLiteral("vwTelvan_CalendarioLaboral");
    calendario.kind = TSqlServerObjectKind::View;
    calendario.columns = {TSqlColumnInfo::FromText(QStringLiteral("Fecha"), QStringLiteral("datetime"))};
    calendario.rows = CalendarioLaboral;
    calendario.pgSignature = QStringLiteral("() RETURNS TABLE (fecha timestamp(0))");
    calendario.pgBody = QString::fromUtf8(kCalendarioLaboralPostgres)
                            .arg(PrimerDiaCalendarioLaboral().toString(Qt::ISODate),
                                 UltimoDiaCalendarioLaboral().toString(Qt::ISODate));
    objetos.Add(calendario);
}
