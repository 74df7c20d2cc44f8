/*
 * Defines the database functions and the view that give sales totals, weights, operation dates,
 * fiscal years and VAT types, and registers them. Each object comes in two forms that have to
 * answer alike: a C++ function that reads through the TSqlFunctionCall it is handed, and a
 * PostgreSQL body kept as text, so a change of rule in one form needs the same change in the
 * other. The three totals functions share one C++ routine and one SQL template; a
 * TTablasDocumentoVenta supplies the table names, key and rules in which the documents differ. The
 * date rules at the end are plain functions over values already read, so they can be applied
 * without a query. RegistrarObjetosServidorVentas hands both forms to TSqlServerObjects, and a
 * call after the first does nothing.
 */
#include "sales/engine/ObjetosServidorVentas.h"

#include "platform/db/SqlServerObjects.h"
#include "sales/engine/TotalesVenta.h"

namespace
{
using TFilas = QVector<QVector<QVariant>>;

// An answer without rows gives a null value, so a caller can pass on the result of a one-value
// query without checking for a missing row first. value(0) also covers a row without columns.
QVariant Primero(const TFilas& filas) { return filas.isEmpty() ? QVariant() : filas[0].value(0); }

// For flags kept as text: " si " equals "SI". A null value reads as empty text, so it matches none
// of the words the callers compare with and the flag counts as not set.
bool Igual(const QVariant& v, const char* texto)
{
    return v.toString().trimmed().compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
}

// The decimals of the note's currency; of the base currency when the note's is not in the
// master; 2 when neither is.
int Decimales(TSqlFunctionCall& c, const QVariant& moneda, const QVariant& monedaBase)
{
    // The order is the preference: the first currency with a row in the master ends the search. A
    // caller that wants the base currency alone passes it twice.
    for (const QVariant& m : {moneda, monedaBase}) {
        const TFilas f = c.Rows("SELECT Decimales FROM " + c.Table("MONEDA") + " WHERE Codigo = ?", {m});
        // The clamp keeps the figure within the decimals an amount can hold, so a stored -1 rounds
        // to whole units instead of reaching the rounding as a negative count.
        if (!f.isEmpty())
            return std::clamp(f[0].value(0).toInt(), 0, TImporte::kDecimales);
    }
    return 2;
}

// Where a kind of sales document keeps its header and lines. Delivery notes and customer
// orders carry the same discount and charge columns; orders have no income-tax withholding and
// their lines a state ("Anulado" lines may be left out).
struct TTablasDocumentoVenta
{
    // This name and the ones below are joined into the SQL as they stand, not bound as values, so
    // they have to be constants of the program and never text from a user.
    const char* cabecera;
    // Joined to the header by the same key column name, which both tables must therefore have.
    const char* lineas;
    // The key column in the header and in the lines; the callers bind its value as a 64-bit
    // integer.
    const char* clave;
    // Stands in the header's select list at the fifth place. A document without the column gives a
    // constant there, so that the columns after it keep their places.
    const char* retencionIRPF; // a column or a constant
    // Without it the option "ExcluirAnulados" is ignored and the lines' Estado column is not named
    // in the query.
    bool conEstado;
    // Writes the totals as the text the function returns, with the names that belong to this kind
    // of document.
    QString (*texto)(const TTotalesVenta&);
    // The text has places for three rate pairs only. With four pairs and this set, the fourth has
    // no figures of its own but still counts in the base, the tax and the total; without it, the
    // PostgreSQL body leaves it out of all three.
    bool todosLosPares; // orders count every rate pair in their base and total
};

// Notes have the withholding column and no line state, and their base and total stop at the third
// rate pair.
const TTablasDocumentoVenta kAlbaran{"ALBARAN", "LALBARAN", "NumeroAlbaran", "PorcentajeRetencionIRPF", false,
                                     TextoTotalesAlbaran, false};
// The "0" is selected as a constant in place of the withholding rate. Orders are the one kind here
// whose lines can be filtered by state.
const TTablasDocumentoVenta kPedido{"PEDIDO", "LPEDIDO", "NumeroRegistro", "0", true, TextoTotalesPedido, true};
// A quote's total is what was offered: every line counts whatever its state, as for orders
// every rate pair counts.
const TTablasDocumentoVenta kOferta{"OFERTA", "LOFERTA", "NumeroOferta", "0", false, TextoTotalesOferta, true};

// Reads the lines for both the weight and the totals, so the two work on the same set of lines.
// The column order of the select is the one LineaTotalesVentaDe takes a row in, so a column added
// or moved here has to be matched there.
QVector<TLineaTotalesVenta> LineasDocumento(TSqlFunctionCall& c, const TTablasDocumentoVenta& tablas, qlonglong numero,
                                            const QString& opciones)
{
    // Options are looked for inside the text, in any case, so several can be given in one string.
    const bool sinAnulados =
        tablas.conEstado && opciones.contains(QLatin1String("ExcluirAnulados"), Qt::CaseInsensitive);
    // The left join keeps lines whose article is missing: they have no mass but their amount still
    // counts. COALESCE keeps lines with a null state, because a comparison of NULL with 'Anulado'
    // is not true and would drop them. The order by line matters too: rate pairs take their places
    // in the order they first appear, and only the first three are shown one by one.
    const TFilas filas = c.Rows(
        "SELECT L.Linea, L.Importe, L.PorcentajeIVA, L.PorcentajeRgo, L.Cantidad, A.MasaNeta FROM " +
            c.Table(QLatin1String(tablas.lineas)) + " L LEFT JOIN " + c.Table("ARTICULO") +
            " A ON A.Codigo = L.CodigoArticulo WHERE L." + QLatin1String(tablas.clave) + " = ?" +
            (sinAnulados ? QStringLiteral(" AND COALESCE(L.Estado, '') <> 'Anulado'") : QString()) +
            " ORDER BY L.Linea",
        {numero});
    QVector<TLineaTotalesVenta> lineas;
    for (const auto& l : filas)
        lineas << LineaTotalesVentaDe(l);
    return lineas;
}

// "SoloPeso" answers the weight alone (every other total 0), for callers that need nothing else.
QVariant CalculaTotalesDocumento(TSqlFunctionCall& c, const TTablasDocumentoVenta& tablas)
{
    // The number is read from its text, so it may arrive as a number or as a string. Null, empty
    // or non-numeric input gives null before any query is made.
    bool esNumero = false;
    const qlonglong numero = c.args.value(0).toString().trimmed().toLongLong(&esNumero);
    if (!esNumero)
        return QVariant();
    // A missing second argument becomes an empty text, in which none of the options is found.
    const QString opciones = c.args.value(1).toString();
    const QString clave = QLatin1String(tablas.clave);
    // The row is used by position from here on: 12 is the currency and 13 the exchange rate, and
    // DocumentoTotalesVentaDe takes the whole row. A new column in the middle would shift them
    // all.
    const TFilas cab = c.Rows(
        "SELECT DtoComercial, DtoEspecial, DtoPPago, RgoFinanciacion, " + QLatin1String(tablas.retencionIRPF) +
            ", ImporteEmbalaje, ImportePortes, TipoPortes, Seguros, Fletes, PorcentajeIVAPortes,"
            " PorcentajeRgoPortes, CodigoMoneda, Cambio FROM " + c.Table(QLatin1String(tablas.cabecera)) +
            " WHERE " + clave + " = ?",
        {numero});
    // An unknown document answers null, which a caller can tell from a document whose totals are
    // all zero.
    if (cab.isEmpty())
        return QVariant();
    // Decided before the company parameters, the series and the currency are read, which is what
    // makes this option cheap. "ExcluirAnulados" still applies, as the options go on to the line
    // query; "EnMonedaBase" has no effect here, since a weight is not converted.
    if (opciones.contains(QLatin1String("SoloPeso"), Qt::CaseInsensitive)) {
        TTotalesVenta peso;
        peso.PesoNeto = PesoNetoVenta(LineasDocumento(c, tablas, numero, opciones));
        return tablas.texto(peso);
    }
    // A reference into cab, which therefore has to stay alive and unchanged until the end of the
    // function.
    const QVector<QVariant>& h = cab[0];
    // The table is read as a single record of settings: if it holds several rows, the one with the
    // lowest IdRegistro counts, as in the PostgreSQL bodies.
    const TFilas gen = c.Rows("SELECT IncluirPortesEnDtosVenta, DtosCascadaVenta, IVARgoFinanciacionVenta,"
                              " TipoCambioInvertido, CodigoMonedaBase FROM " + c.Table("PARAGENE") +
                              " ORDER BY IdRegistro LIMIT 1");
    // Without a parameter row, five null values stand in, so that g[3] and g[4] can be indexed
    // below and each setting reads as not given.
    const QVector<QVariant> g = gen.isEmpty() ? QVector<QVariant>(5) : gen[0];

    // Whether prices include VAT depends on the document's series, which the database works out
    // from the number inside the query; with no such series the mode is null. The decimals are
    // those of the document's own currency, because every rounding is done in that currency before
    // any conversion.
    const TParametrosTotalesVenta p = ParametrosTotalesVentaDe(
        g,
        Primero(c.Rows("SELECT TieneImpuestoEcologico FROM " + c.Table("PARAFACT") + " ORDER BY IdRegistro LIMIT 1")),
        Primero(c.Rows("SELECT ModalidadIVA FROM " + c.Table("SERIE") + " WHERE Codigo = fnTelvan_GetSerie(?, '', ?)",
                       {numero, c.database})),
        Decimales(c, h[12], g[4]), tablas.todosLosPares);
    // The header gives the discounts, charges and rates; the lines are a separate read and have to
    // be set before the calculation.
    TDocumentoTotalesVenta d = DocumentoTotalesVentaDe(h);
    d.Lineas = LineasDocumento(c, tablas, numero, opciones);

    TTotalesVenta t = CalcularTotalesVenta(d, p);
    // Converts finished totals, so the discounts and taxes are still rounded in the document's
    // currency. h[13] is the exchange rate and the flag tells its direction: at 1.25, an amount of
    // 100 becomes 80 when the rate is inverted and 125 when it is not. The PostgreSQL body takes a
    // rate of 0 as 1, and adds up the base and the tax again from the converted parts so that they
    // match them.
    if (opciones.contains(QLatin1String("EnMonedaBase"), Qt::CaseInsensitive))
        t = TotalesEnMonedaBase(t, h[13].toDouble(), Igual(g[3], "SI"), Decimales(c, g[4], g[4]));
    return tablas.texto(t);
}

// The registration takes a function of the call alone, so each kind of document has a thin wrapper
// that fixes its table description.
QVariant CalculaTotalesAlbaran(TSqlFunctionCall& c) { return CalculaTotalesDocumento(c, kAlbaran); }

// A note's weight as its totals text carries it once read back, for a header write that needs
// nothing else of the totals.
QVariant PesoNetoAlbaran(TSqlFunctionCall& c)
{
    // Same rule for the number as in the totals. Unlike them, an unknown note is not told apart
    // here: the header is not read, so it weighs as a note without lines.
    bool esNumero = false;
    const qlonglong numero = c.args.value(0).toString().trimmed().toLongLong(&esNumero);
    if (!esNumero)
        return QVariant();
    // The weight goes through text and back on purpose: the result is then the same double that a
    // reader of the totals text would get, with no difference in the last digits.
    return SqlNumberText(PesoNetoVenta(LineasDocumento(c, kAlbaran, numero, {})).ADouble()).toDouble();
}
QVariant CalculaTotalesPedido(TSqlFunctionCall& c) { return CalculaTotalesDocumento(c, kPedido); }
QVariant CalculaTotalesOferta(TSqlFunctionCall& c) { return CalculaTotalesDocumento(c, kOferta); }

// PostgreSQL: a document's weight (%3 line table, %4 key column, %5 condition on the lines).
// Each group's mass is read through the article's key, one look-up per group whatever the
// statistics say. Joined instead, the plan was the planner's choice: planned for a long note
// against an analysed catalogue of 20,000 articles it read the whole catalogue by hash (4.5 ms
// a call for 200 lines, against 0.25 ms by key), as every session's first calls and those after
// each new analysis are. A group without article or mass multiplies by NULL, which the sum
// leaves out.
const char* kPesoVentaPostgres = R"(SELECT coalesce(sum(round(round(w.cantidad::numeric, 6) *
                                (SELECT round(x.masaneta::numeric, 6) FROM articulo x
                                  WHERE x.codigo = w.codigo::citext AND x.masaneta <> 0), 6) * w.lineas), 0)
      FROM (SELECT l.codigoarticulo::text AS codigo, coalesce(l.cantidad, 0) AS cantidad, count(*) AS lineas
              FROM %3 l WHERE l.%4 = p_numero AND l.linea < 9000%5 GROUP BY 1, 2) w)";

// PostgreSQL: the same steps over arrays of rate pairs, one text for every kind of document
// (%1 names, %2 header table, %3 line table, %4 key column, %5 condition on the lines, %6 whether
// pairs beyond the third count, %7 the weight statement). Amounts
// are numeric; each product and quotient is rounded to six decimals before the currency's
// rounding, as the amount type does.
const char* kTotalesVentaPostgres = R"(
DECLARE
    h record; g record; m record;
    d integer; db integer;
    inc boolean; cascada boolean; rgoiva boolean; eco boolean; invertido boolean; portes text;
    piva numeric[] := '{}'; prgo numeric[] := '{}'; neto numeric[] := '{}'; cuota numeric[] := '{}';
    dto numeric[] := '{}'; rf numeric[] := '{}';
    n integer := 0; i integer; k integer; j integer;
    bruto numeric := 0; peso numeric; bo numeric := 0; io numeric := 0; todos boolean := %6; v numeric; nn numeric; antes numeric; n0 numeric; c0 numeric; amt numeric;
    tasas numeric[]; tasa numeric; cambio numeric;
    a numeric[] := array_fill(0::numeric, ARRAY[24]);
    nombres text[] := ARRAY[%1];
BEGIN
    SELECT * INTO h FROM %2 WHERE %4 = p_numero;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    -- A line whose article has no mass adds nothing to the weight. The note's lines come grouped
    -- by code and quantity, so each article is looked up once per group instead of once per line
    -- (a case-insensitive key costs the most in a look-up, and a long note repeats its
    -- articles). Every line of a group has the same rounded weight and numeric sums are exact, so
    -- the group's weight times its lines is what the lines one by one add up to. The code is
    -- grouped as plain text: spellings of one code then form groups of their own, each finding
    -- the same article.
    %7 INTO peso;
    IF position('solopeso' IN lower(coalesce(p_opciones, ''))) > 0 THEN
        a[9] := peso;
        RETURN (SELECT string_agg(nombres[s.idx] || '=' || tv_numerotexto(a[s.idx]::double precision), E'\r\n'
                                  ORDER BY s.idx)
                  FROM generate_series(1, 24) AS s(idx));
    END IF;
    SELECT * INTO g FROM paragene ORDER BY idregistro LIMIT 1;
    portes := upper(trim(coalesce(g.incluirportesendtosventa::text, '')));
    cascada := upper(trim(coalesce(g.dtoscascadaventa::text, ''))) <> 'NO';
    rgoiva := upper(trim(coalesce(g.ivargofinanciacionventa::text, ''))) = 'SI';
    invertido := upper(trim(coalesce(g.tipocambioinvertido::text, ''))) = 'SI';
    eco := coalesce((SELECT upper(trim(tieneimpuestoecologico::text)) = 'SI' FROM parafact
                      ORDER BY idregistro LIMIT 1), false);
    inc := coalesce((SELECT lower(trim(modalidadiva::text)) = 'iva incluido' FROM serie
                      WHERE codigo = fntelvan_getserie(p_numero, '')), false);
    d := coalesce((SELECT decimales FROM moneda WHERE codigo = h.codigomoneda),
                  (SELECT decimales FROM moneda WHERE codigo = g.codigomonedabase), 2);
    d := least(greatest(d, 0), 6);
    tasas := ARRAY[round(coalesce(h.dtocomercial, 0)::numeric, 6), round(coalesce(h.dtoespecial, 0)::numeric, 6),
                   round(coalesce(h.dtoppago, 0)::numeric, 6)];
    tasa := round(coalesce(h.rgofinanciacion, 0)::numeric, 6);

    -- The lines come summed by rate pair (exact numeric sums of each line's own rounding), each
    -- pair at its first line with an amount: the loop below then runs once a pair, not once a line.
    FOR m IN
        SELECT y.fase, min(y.orden) AS orden, y.iva, y.rgo, sum(y.nn) AS nn,
               sum(CASE WHEN inc THEN round(y.importe - y.nn, d) ELSE 0 END) AS cu
          FROM (SELECT x.fase, x.orden, x.importe, x.iva, x.rgo,
                       CASE WHEN inc THEN round(x.importe - round(round(x.importe * x.iva, 6) / (100 + x.iva), 6), d)
                            ELSE x.importe END AS nn
                  FROM (SELECT 1 AS fase, l.linea AS orden, round(coalesce(l.importe, 0)::numeric, 6) AS importe,
                               round(coalesce(l.porcentajeiva, 0)::numeric, 6) AS iva,
                               round(coalesce(l.porcentajergo, 0)::numeric, 6) AS rgo
                          FROM %3 l WHERE l.%4 = p_numero AND l.linea < 9000%5
                        UNION ALL
                        SELECT CASE WHEN portes = 'SI' THEN 2 ELSE 4 END, 0,
                               round(coalesce(h.importeembalaje, 0)::numeric, 6)
                               + CASE WHEN coalesce(h.tipoportes::text, '') ILIKE 'En Factura' THEN round(coalesce(h.importeportes, 0)::numeric, 6) ELSE 0 END
                               + round(coalesce(h.seguros, 0)::numeric, 6) + round(coalesce(h.fletes, 0)::numeric, 6),
                               round(coalesce(h.porcentajeivaportes, 0)::numeric, 6), round(coalesce(h.porcentajergoportes, 0)::numeric, 6)
                         WHERE portes IN ('SI', 'NO', '')
                        UNION ALL
                        SELECT 6, l.linea, round(coalesce(l.importe, 0)::numeric, 6),
                               round(coalesce(l.porcentajeiva, 0)::numeric, 6), round(coalesce(l.porcentajergo, 0)::numeric, 6)
                          FROM %3 l WHERE eco AND l.%4 = p_numero AND l.linea >= 9000%5) x
                 WHERE x.importe <> 0) y
         GROUP BY y.fase, y.iva, y.rgo
        UNION ALL
        SELECT 3, 0, 0, 0, 0, 0
        UNION ALL
        SELECT 5, 0, 0, 0, 0, 0
        ORDER BY 1, 2
    LOOP
        IF m.fase = 3 THEN
            FOR i IN 1..n LOOP
                n0 := neto[i]; c0 := cuota[i];
                FOR k IN 1..3 LOOP
                    IF inc AND cascada THEN
                        antes := neto[i] + cuota[i];
                        neto[i] := neto[i] - round(round(neto[i] * tasas[k] / 100, 6), d);
                        cuota[i] := cuota[i] - round(round(cuota[i] * tasas[k] / 100, 6), d);
                        amt := antes - (neto[i] + cuota[i]);
                    ELSIF inc THEN
                        neto[i] := neto[i] - round(round(n0 * tasas[k] / 100, 6), d);
                        cuota[i] := cuota[i] - round(round(c0 * tasas[k] / 100, 6), d);
                        amt := round(round((n0 + c0) * tasas[k] / 100, 6), d);
                    ELSE
                        amt := round(round(CASE WHEN cascada THEN neto[i] ELSE n0 END * tasas[k] / 100, 6), d);
                        neto[i] := neto[i] - amt;
                    END IF;
                    dto[(i - 1) * 3 + k] := amt;
                END LOOP;
            END LOOP;
            CONTINUE;
        END IF;
        IF m.fase = 5 THEN
            FOR i IN 1..n LOOP
                IF inc AND rgoiva THEN
                    nn := round(round(neto[i] * (100 + tasa) / 100, 6), d);
                    v := round(round(cuota[i] * (100 + tasa) / 100, 6), d);
                    rf[i] := (nn - neto[i]) + (v - cuota[i]);
                    neto[i] := nn; cuota[i] := v;
                ELSE
                    rf[i] := round(round(neto[i] * tasa / 100, 6), d);
                    IF NOT inc AND rgoiva THEN
                        neto[i] := neto[i] + rf[i];
                    END IF;
                END IF;
            END LOOP;
            CONTINUE;
        END IF;
        j := 0;
        FOR i IN 1..n LOOP
            IF piva[i] = m.iva AND prgo[i] = m.rgo THEN
                j := i;
                EXIT;
            END IF;
        END LOOP;
        IF j = 0 THEN
            n := n + 1; j := n;
            piva[j] := m.iva; prgo[j] := m.rgo; neto[j] := 0; cuota[j] := 0; rf[j] := 0;
            dto[(j - 1) * 3 + 1] := 0; dto[(j - 1) * 3 + 2] := 0; dto[(j - 1) * 3 + 3] := 0;
        END IF;
        neto[j] := neto[j] + m.nn;
        cuota[j] := cuota[j] + m.cu;
        IF m.fase = 1 THEN
            bruto := bruto + m.nn;
        END IF;
    END LOOP;

    FOR i IN 1..n LOOP
        a[1] := a[1] + dto[(i - 1) * 3 + 1];
        a[2] := a[2] + dto[(i - 1) * 3 + 2];
        a[3] := a[3] + dto[(i - 1) * 3 + 3];
        a[4] := a[4] + rf[i];
    END LOOP;
    FOR i IN 1..least(n, 3) LOOP
        a[9 + i] := neto[i];
        a[12 + i] := piva[i];
        a[18 + i] := prgo[i];
        a[15 + i] := CASE WHEN inc THEN cuota[i] ELSE round(round(neto[i] * piva[i] / 100, 6), d) END;
        a[21 + i] := CASE WHEN inc THEN 0 ELSE round(round(neto[i] * prgo[i] / 100, 6), d) END;
    END LOOP;
    IF todos THEN
        FOR i IN 4..n LOOP
            bo := bo + neto[i];
            io := io + CASE WHEN inc THEN cuota[i]
                            ELSE round(round(neto[i] * piva[i] / 100, 6), d) + round(round(neto[i] * prgo[i] / 100, 6), d) END;
        END LOOP;
    END IF;
    a[5] := bruto;
    a[9] := peso;
    a[8] := a[10] + a[11] + a[12] + a[16] + a[17] + a[18] + a[22] + a[23] + a[24] + bo + io;
    IF NOT rgoiva THEN
        a[8] := a[8] + a[4];
        IF a[4] <> 0 THEN
            FOR i IN 1..3 LOOP
                IF a[9 + i] = 0 THEN
                    a[9 + i] := a[4];
                    EXIT;
                ELSIF a[15 + i] = 0 THEN
                    a[9 + i] := a[9 + i] + a[4];
                    EXIT;
                END IF;
            END LOOP;
        END IF;
    END IF;
    IF position('enmonedabase' IN lower(coalesce(p_opciones, ''))) > 0 THEN
        cambio := CASE WHEN coalesce(h.cambio, 0) = 0 THEN 1 ELSE round(h.cambio::numeric, 6) END;
        db := least(greatest(coalesce((SELECT decimales FROM moneda WHERE codigo = g.codigomonedabase), 2), 0), 6);
        FOREACH i IN ARRAY ARRAY[1, 2, 3, 4, 5, 8, 10, 11, 12, 16, 17, 18, 22, 23, 24] LOOP
            a[i] := round(CASE WHEN invertido THEN round(a[i] / cambio, 6) ELSE round(a[i] * cambio, 6) END, db);
        END LOOP;
        bo := round(CASE WHEN invertido THEN round(bo / cambio, 6) ELSE round(bo * cambio, 6) END, db);
        io := round(CASE WHEN invertido THEN round(io / cambio, 6) ELSE round(io * cambio, 6) END, db);
    END IF;
    a[6] := a[10] + a[11] + a[12] + bo;
    a[7] := a[16] + a[17] + a[18] + a[22] + a[23] + a[24] + io;
    RETURN (SELECT string_agg(nombres[s.idx] || '=' || tv_numerotexto(a[s.idx]::double precision), E'\r\n'
                              ORDER BY s.idx)
              FROM generate_series(1, 24) AS s(idx));
END
)";

// Tries three sources in order: the end of the invoice's period when that is one whole month, the
// latest date among the delivery notes on its lines, and, for the "KELDAWIN" edition, the
// invoice's own date. Null when none applies. FechaUltimaOperacionDe makes the same choice from
// values already read, so the order has to stay equal in both.
QVariant FechaUltimaOperacion(TSqlFunctionCall& c)
{
    bool esNumero = false;
    const qlonglong numero = c.args.value(0).toString().trimmed().toLongLong(&esNumero);
    if (!esNumero)
        return QVariant();
    // The invoice's own date is read along with the period, so the last resort below needs no
    // second query.
    const TFilas periodo = c.Rows("SELECT FechaInicioPeriodo, FechaFinalPeriodo, Fecha FROM " +
                                      c.Table("FACTURA") + " WHERE NumeroFactura = ?",
                                  {numero});
    // A missing invoice does not end the function: lines that carry its number may still lead to a
    // note's date.
    if (!periodo.isEmpty()) {
        const QDateTime fin =
            FinPeriodoMensual(SqlDateTimeArgument(periodo[0][0]), SqlDateTimeArgument(periodo[0][1]));
        if (fin.isValid())
            return fin;
    }
    // MAX without grouping answers one row even when no line matches, with a null in it, so it is
    // the validity of the date, not the number of rows, that tells whether a note was found.
    const QDateTime ultimo = SqlDateTimeArgument(Primero(c.Rows(
        "SELECT MAX(A.Fecha) FROM " + c.Table("LALBARAN") + " L JOIN " + c.Table("ALBARAN") +
            " A ON L.NumeroAlbaran = A.NumeroAlbaran WHERE L.NumeroFactura = ?",
        {numero})));
    if (ultimo.isValid())
        return ultimo;
    // Only the second argument opens the last resort; when it is missing or names another edition,
    // the answer stays null.
    const bool obras = Igual(c.args.value(1), "KELDAWIN");
    // The check for an empty answer has to come before periodo[0], as the invoice may not exist.
    const QDateTime propia = periodo.isEmpty() ? QDateTime() : SqlDateTimeArgument(periodo[0][2]);
    return obras && propia.isValid() ? QVariant(propia) : QVariant();
}

// FOUND is copied into hay at once, because the next SELECT INTO overwrites it. With a null period
// date the condition is null, which IF takes as false, so the search goes on to the notes.
const char* kFechaUltimaOperacionPostgres = R"(
DECLARE
    f record;
    hay boolean;
    r timestamp(0);
BEGIN
    SELECT fechainicioperiodo, fechafinalperiodo, fecha INTO f FROM factura WHERE numerofactura = p_numero;
    hay := FOUND;
    IF hay AND extract(day FROM f.fechainicioperiodo) = 1
       AND f.fechainicioperiodo + INTERVAL '1 month' - INTERVAL '1 day' = f.fechafinalperiodo THEN
        RETURN f.fechafinalperiodo;
    END IF;
    SELECT max(a.fecha) INTO r FROM lalbaran l JOIN albaran a ON l.numeroalbaran = a.numeroalbaran
     WHERE l.numerofactura = p_numero;
    IF r IS NULL AND upper(coalesce(p_edicion, '')) = 'KELDAWIN' AND hay THEN
        r := f.fecha;
    END IF;
    RETURN r;
END
)";

// Lists the lines of notes that correct an invoice by substitution. The test against '' also drops
// notes with a null invoice number, since the comparison is then not true. The four columns come
// in the order in which the view declares them.
TFilas AlbaranesNoComputables(TSqlFunctionCall& c)
{
    return c.Rows("SELECT L.NumeroAlbaran, L.Linea, A.Fecha, A.NumeroFacturaRectificada FROM " +
                  c.Table("LALBARAN") + " L JOIN " + c.Table("ALBARAN") +
                  " A ON A.NumeroAlbaran = L.NumeroAlbaran"
                  " WHERE A.NumeroFacturaRectificada <> '' AND A.TipoFacturaRectificativa = 'Sustitucion'"
                  " ORDER BY L.NumeroAlbaran, L.Linea");
}

// RETURN QUERY requires the types of the declared columns exactly, hence a cast on each one. The
// columns are qualified with l and a because the names in RETURNS TABLE are also variables inside
// the body, and a bare numeroalbaran would be ambiguous.
const char* kAlbaranesNoComputablesPostgres = R"(
BEGIN
    RETURN QUERY
        SELECT l.numeroalbaran::integer, l.linea::integer, a.fecha::timestamp(0),
               a.numerofacturarectificada::public.citext
          FROM lalbaran l JOIN albaran a ON a.numeroalbaran = l.numeroalbaran
         WHERE a.numerofacturarectificada <> '' AND a.tipofacturarectificativa = 'Sustitucion'
         ORDER BY l.numeroalbaran, l.linea;
END
)";

// The accounting exercise of a date: the calendar year in which it begins, on day 1 of
// PARACONT.MesInicioEjercicio (January when that is not a month).
QVariant GetEjercicio(TSqlFunctionCall& c)
{
    // An invalid or missing date answers null here, while EjercicioDeFecha by itself would give 0.
    const QDateTime fecha = SqlDateTimeArgument(c.args.value(0));
    if (!fecha.isValid())
        return QVariant();
    // No parameter row, or a null month, becomes 0 through toInt, and EjercicioDeFecha takes a
    // month outside 1 to 12 as January.
    return EjercicioDeFecha(fecha, Primero(c.Rows("SELECT MesInicioEjercicio FROM " + c.Table("PARACONT") +
                                                  " ORDER BY IdRegistro LIMIT 1"))
                                       .toInt());
}

// The coalesce covers both a missing row and a null month, and the check after it months out of
// range, so that each of these cases ends in the calendar year.
const char* kGetEjercicioPostgres = R"(
DECLARE
    m integer;
BEGIN
    IF p_fecha IS NULL THEN
        RETURN NULL;
    END IF;
    m := coalesce((SELECT mesinicioejercicio FROM paracont ORDER BY idregistro LIMIT 1), 1);
    IF m < 1 OR m > 12 THEN
        m := 1;
    END IF;
    IF extract(month FROM p_fecha) >= m THEN
        RETURN extract(year FROM p_fecha)::integer;
    END IF;
    RETURN extract(year FROM p_fecha)::integer - 1;
END
)";

// The company's VAT rates with their equivalence surcharges (PARAGENE Iva1..Iva5 and
// Recargo1..Recargo5): one row per VAT type that has a rate. Rate 0 is never listed: a line
// without VAT is not checked against the list.
TFilas TiposIVA(TSqlFunctionCall& c)
{
    // The order of the list matters, as the loop finds the values by position: rates at 0 to 4,
    // surcharges at 5 to 9.
    const TFilas g = c.Rows("SELECT Iva1, Iva2, Iva3, Iva4, Iva5, Recargo1, Recargo2, Recargo3, Recargo4, Recargo5 FROM " +
                            c.Table("PARAGENE") + " ORDER BY IdRegistro LIMIT 1");
    TFilas filas;
    // With no parameter row the loop does not run and the answer has no rows.
    for (int tipo = 1; !g.isEmpty() && tipo <= 5; ++tipo) {
        // For type 2 the rate is at place 1 (Iva2) and its surcharge at place 6 (Recargo2).
        const double iva = g[0].value(tipo - 1).toDouble();
        // A null rate reads as 0 and is skipped too. The type keeps its own number: with only Iva1
        // and Iva3 filled, the rows are types 1 and 3, not 1 and 2.
        if (iva != 0)
            filas << QVector<QVariant>{tipo, iva, g[0].value(tipo + 4).toDouble()};
    }
    return filas;
}

// The VALUES list turns the ten columns of one record into five rows, and LATERAL lets it refer to
// that record. A null surcharge becomes 0, but a null rate drops the row.
const char* kTiposIVAPostgres = R"(
    SELECT t.tipo, t.iva::double precision, coalesce(t.rgo, 0)::double precision
      FROM (SELECT * FROM paragene ORDER BY idregistro LIMIT 1) g
     CROSS JOIN LATERAL (VALUES (1, g.iva1, g.recargo1), (2, g.iva2, g.recargo2), (3, g.iva3, g.recargo3),
                                (4, g.iva4, g.recargo4), (5, g.iva5, g.recargo5)) AS t(tipo, iva, rgo)
     WHERE coalesce(t.iva, 0) <> 0
     ORDER BY t.tipo
)";

// The PostgreSQL body of the note's weight function: the totals' own weight statement, through
// the text the totals function writes its figures with.
QString PesoAlbaranPostgres()
{
    // The two arg calls depend on their order. The first puts the weight statement in place of %1
    // and so brings in its markers %3, %4 and %5; the second fills those three, the lowest left,
    // with the line table, the key and no extra condition.
    return QStringLiteral("DECLARE\n    peso numeric;\nBEGIN\n    %1 INTO peso;\n"
                          "    RETURN tv_numerotexto(peso::double precision)::double precision;\nEND\n")
        .arg(QString::fromUtf8(kPesoVentaPostgres))
        .arg(QString::fromLatin1(kAlbaran.lineas).toLower(), QString::fromLatin1(kAlbaran.clave).toLower(), QString());
}

// The PostgreSQL body of a kind of document's totals function.
QString TotalesPostgres(const char* const (&Nombres)[24], const TTablasDocumentoVenta& Tablas, const QString& Lineas)
{
    // The template works through phases in order: lines below 9000 (1), charges (2 when they take
    // part in the discounts, 4 when not), discounts (3), financing surcharge (5) and, with the
    // ecological tax on, lines from 9000 up (6), which neither touches. Phases 3 and 5 are rows of
    // zeros that only mark the moment. With VAT included, a line of 121 at 21 % splits into 100
    // net and 21 tax.
    QStringList n;
    // The place of a name is the index of its figure in the array a: the ninth labels a[9], the
    // weight. The parameter's type accepts only an array of 24 names, which matches the size of a.
    for (const char* nombre : Nombres)
        n << QLatin1Char('\'') + QLatin1String(nombre) + QLatin1Char('\'');
    // The weight statement has to go in before arg runs, because it holds %3, %4 and %5 itself.
    // The single arg call then fills %1 to %6 in one pass, so text put in for one marker is not
    // searched for others.
    return QString::fromUtf8(kTotalesVentaPostgres)
        .replace(QStringLiteral("%7"), QString::fromUtf8(kPesoVentaPostgres))
        .arg(n.join(QStringLiteral(", ")), QString::fromLatin1(Tablas.cabecera).toLower(),
             QString::fromLatin1(Tablas.lineas).toLower(), QString::fromLatin1(Tablas.clave).toLower(), Lineas,
             Tablas.todosLosPares ? QStringLiteral("true") : QStringLiteral("false"));
}
} // namespace

// The end of the period when it covers exactly one calendar month, otherwise an invalid date-time,
// which callers take as "no monthly period".
QDateTime FinPeriodoMensual(const QDateTime& Inicio, const QDateTime& Fin)
{
    // One month on and one day back gives the month's last day whatever its length: 1 February
    // 2024 leads to 1 March and then 29 February. The comparison includes the time of day, so an
    // end stored as 23:59 does not match a start at 00:00.
    return Inicio.isValid() && Fin.isValid() && Inicio.date().day() == 1 && Inicio.addMonths(1).addDays(-1) == Fin
               ? Fin
               : QDateTime();
}

// The year in which the exercise of that date begins. With a start in April, 15 March 2024 belongs
// to 2023 and 1 April 2024 to 2024.
int EjercicioDeFecha(const QDateTime& Fecha, int MesInicio)
{
    // 0 stands for "no exercise", so a caller has to check for it before using the result as a
    // year.
    if (!Fecha.isValid())
        return 0;
    const int mes = MesInicio < 1 || MesInicio > 12 ? 1 : MesInicio;
    return Fecha.date().month() >= mes ? Fecha.date().year() : Fecha.date().year() - 1;
}

// The same choice as the database function, for a caller that has already read the values; Obras
// stands for the edition test.
QDateTime FechaUltimaOperacionDe(bool HayFactura, const QDateTime& InicioPeriodo, const QDateTime& FinPeriodo,
                                 const QDateTime& FechaFactura, const QDateTime& UltimaNota, bool Obras)
{
    // Without an invoice the period values are not looked at, whatever they hold.
    const QDateTime fin = HayFactura ? FinPeriodoMensual(InicioPeriodo, FinPeriodo) : QDateTime();
    if (fin.isValid())
        return fin;
    if (UltimaNota.isValid())
        return UltimaNota;
    // The result can still be invalid here, when the invoice has no date of its own.
    return Obras && HayFactura ? FechaFactura : QDateTime();
}

// Has to run before a query uses one of these objects through the registry. Names, arguments and
// result columns are what the SQL elsewhere refers to, so they are a contract.
void RegistrarObjetosServidorVentas()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    auto& objetos = TSqlServerObjects::Instance();
    // The parameter names in the signature are used inside the body, so p_numero and p_opciones
    // cannot be renamed on one side alone. Discounts follow DtosCascadaVenta: 10 % and 10 % on 100
    // take 10 and 9 in cascade, or 10 and 10 when the setting is "NO".
    objetos.Add(SqlScalarFunction(QStringLiteral("fnTelvan_CalculaTotalesAlbaran"), 2, CalculaTotalesAlbaran,
                                  QStringLiteral("(p_numero bigint, p_opciones text) RETURNS text"),
                                  TotalesPostgres(kNombresTotalesAlbaran, kAlbaran, {})));
    objetos.Add(SqlScalarFunction(QStringLiteral("fnTelvan_PesoNetoAlbaran"), 1, PesoNetoAlbaran,
                                  QStringLiteral("(p_numero bigint) RETURNS double precision"), PesoAlbaranPostgres()));
    // The condition is added to the end of a WHERE, hence the leading AND, and uses the alias l
    // that every line query in the template gives its table. It reads p_opciones at run time, so a
    // single body serves calls with and without the option.
    objetos.Add(SqlScalarFunction(
        QStringLiteral("fnTelvan_CalculaTotalesPedido"), 2, CalculaTotalesPedido,
        QStringLiteral("(p_numero bigint, p_opciones text) RETURNS text"),
        TotalesPostgres(kNombresTotalesPedido, kPedido,
                        QStringLiteral(" AND NOT (position('excluiranulados' IN lower(coalesce(p_opciones, ''))) > 0"
                                       " AND coalesce(l.estado::text, '') = 'Anulado')"))));
    objetos.Add(SqlScalarFunction(QStringLiteral("fnTelvan_CalculaTotalesOferta"), 2, CalculaTotalesOferta,
                                  QStringLiteral("(p_numero bigint, p_opciones text) RETURNS text"),
                                  TotalesPostgres(kNombresTotalesOferta, kOferta, {})));
    // The default lets a statement leave the edition out; the invoice's own date is then not used.
    objetos.Add(SqlScalarFunction(QStringLiteral("fnTelvan_FechaUltimaOperacion"), 2, FechaUltimaOperacion,
                                  QStringLiteral("(p_numero bigint, p_edicion text DEFAULT NULL) "
                                                 "RETURNS timestamp(0)"),
                                  QString::fromUtf8(kFechaUltimaOperacionPostgres)));
    objetos.Add(SqlScalarFunction(QStringLiteral("fnTelvan_GetEjercicio"), 1, GetEjercicio,
                                  QStringLiteral("(p_fecha timestamp) RETURNS integer"),
                                  QString::fromUtf8(kGetEjercicioPostgres)));
    // Unlike the scalar functions, this one answers rows, so its columns are declared as well.
    // They are listed in three places, here, in the C++ select and in the PostgreSQL signature,
    // and the order has to agree in all of them.
    TSqlServerFunction vista;
    vista.name = QStringLiteral("vwTelvan_AlbaranesNoComputables");
    vista.kind = TSqlServerObjectKind::View;
    vista.columns = {TSqlColumnInfo::FromText(QStringLiteral("NumeroAlbaran"), QStringLiteral("int")),
                     TSqlColumnInfo::FromText(QStringLiteral("Linea"), QStringLiteral("int")),
                     TSqlColumnInfo::FromText(QStringLiteral("Fecha"), QStringLiteral("datetime")),
                     TSqlColumnInfo::FromText(QStringLiteral("NumeroFacturaRectificada"),
                                              QStringLiteral("varchar(8000)"))};
    vista.rows = AlbaranesNoComputables;
    // On PostgreSQL the rows come from a function without parameters. The citext type is written
    // with its schema, so it is found whatever the search path is.
    vista.pgSignature = QStringLiteral("() RETURNS TABLE (numeroalbaran integer, linea integer, "
                                       "fecha timestamp(0), numerofacturarectificada public.citext)");
    vista.pgBody = QString::fromUtf8(kAlbaranesNoComputablesPostgres);
    objetos.Add(vista);
    TSqlServerFunction tipos;
    tipos.name = QStringLiteral("fnTelvan_TiposIVA");
    tipos.kind = TSqlServerObjectKind::TableValued;
    // In the order in which TiposIVA fills each row: type, rate, surcharge.
    tipos.columns = {TSqlColumnInfo::FromText(QStringLiteral("TipoIVA"), QStringLiteral("int")),
                     TSqlColumnInfo::FromText(QStringLiteral("PorcentajeIVA"), QStringLiteral("float")),
                     TSqlColumnInfo::FromText(QStringLiteral("PorcentajeRgo"), QStringLiteral("float"))};
    tipos.rows = TiposIVA;
    tipos.pgSignature = QStringLiteral("() RETURNS TABLE (tipoiva integer, porcentajeiva double precision, "
                                       "porcentajergo double precision)");
    // This body is one plain SELECT without BEGIN and END, which PL/pgSQL would not accept, so its
    // language is named.
    tipos.pgLanguage = QStringLiteral("sql");
    tipos.pgBody = QString::fromUtf8(kTiposIVAPostgres);
    objetos.Add(tipos);
}
