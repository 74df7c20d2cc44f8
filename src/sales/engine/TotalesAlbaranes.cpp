#include "sales/engine/TotalesAlbaranes.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTypedRows.h"
#include "sales/engine/TotalesVenta.h"

#include <algorithm>
#include <utility>

namespace
{
// The decimals of each currency, the base currency's code and whether rates are inverted.
struct TMonedas
{
    QHash<qint64, int> Decimales;
    QVariant Base;
    bool Invertido = false;

    int De(const QVariant& Moneda) const
    {
        for (const QVariant& m : {Moneda, Base})
            if (!m.isNull() && Decimales.contains(m.toLongLong()))
                return Decimales.value(m.toLongLong());
        return 2;
    }
};

// The decimals of the currency of the first parameters' row whose base currency is one of the
// currencies, as the two tables joined on it give them; 0 when there is none.
int DecimalesMonedaBase(const QVector<QVector<QVariant>>& General, const QVector<QVector<QVariant>>& Monedas)
{
    for (const auto& g : General)
        if (!g[4].isNull())
            for (const auto& m : Monedas)
                if (!m[0].isNull() && m[0].toLongLong() == g[4].toLongLong())
                    return m[1].toInt();
    return 0;
}

// What every note's total reads once: the parameters' rows (in their order), the invoicing
// parameters' eco-tax rate (the first row's), the currencies' decimals, and whether a series has
// prices that include VAT. Not Ok: Error holds the first failed read's reason.
struct TDatosTotales
{
    QVector<QVector<QVariant>> General, Eco, Monedas;
    bool Modalidad = true;
    bool Ok = true;
    QString Error;
};

// The parameters' columns the totals take, in the order they are read (both reads below).
#define kColumnasGenerales \
    "IncluirPortesEnDtosVenta, DtosCascadaVenta, IVARgoFinanciacionVenta, TipoCambioInvertido, CodigoMonedaBase"

// Each of the four read alone: a failure of one is its own (the series' count failing means
// "there may be such a series", not an error).
TDatosTotales LeerDatosTotalesUnoAUno(TSqlConnection& c)
{
    TDatosTotales d;
    const TSqlResult g = c.Execute(QStringLiteral("SELECT " kColumnasGenerales " FROM PARAGENE ORDER BY IdRegistro"));
    const TSqlResult eco = c.Execute(QStringLiteral("SELECT TieneImpuestoEcologico FROM PARAFACT ORDER BY IdRegistro"));
    const TSqlResult monedas = c.Execute(QStringLiteral("SELECT Codigo, Decimales FROM MONEDA"));
    // A series' VAT mode changes a note's total only when its prices include VAT: with no such
    // series none is looked up (finding a note's series is a search of its own per note).
    const TSqlResult incluido = c.Execute(
        QStringLiteral("SELECT COUNT(*) FROM SERIE WHERE LOWER(TRIM(ModalidadIVA)) = 'iva incluido'"));
    d.Modalidad = !incluido.ok || incluido.rows.value(0).value(0).toInt() > 0;
    for (const TSqlResult* r : {&g, &eco, &monedas})
        if (!r->ok) {
            d.Ok = false;
            d.Error = r->error;
            return d;
        }
    d.General = g.rows;
    d.Eco = eco.rows;
    d.Monedas = monedas.rows;
    return d;
}

// The four in one statement, one exchange with the server instead of four: each table's rows
// tagged by their kind, every column at its own place (the others null), the parameters' rows in
// their order. The first branch takes no row: it gives each column its table's type, which the
// nulls of the other branches then take (PostgreSQL types a union's column from its branches in
// turn, and two bare nulls would make it text). When the statement fails (a table or column
// missing) each is read alone, so each keeps its own failure. On SQLite a statement is a call
// into the library, not an exchange: there the four plain reads cost less than the union.
TDatosTotales LeerDatosTotales(TSqlConnection& c)
{
    if (c.Engine() != TSqlEngine::PostgreSQL)
        return LeerDatosTotalesUnoAUno(c);
    const TSqlResult r = c.Execute(QStringLiteral(
        "SELECT 0 AS Tipo, G.IdRegistro AS Orden, G.IncluirPortesEnDtosVenta, G.DtosCascadaVenta, "
        "G.IVARgoFinanciacionVenta, G.TipoCambioInvertido, G.CodigoMonedaBase, F.TieneImpuestoEcologico, M.Codigo, "
        "M.Decimales, 0 AS Series FROM PARAGENE G, PARAFACT F, MONEDA M WHERE 1 = 0 "
        "UNION ALL SELECT 1, IdRegistro, " kColumnasGenerales ", NULL, NULL, NULL, NULL FROM PARAGENE "
        "UNION ALL SELECT 2, IdRegistro, NULL, NULL, NULL, NULL, NULL, TieneImpuestoEcologico, NULL, NULL, NULL "
        "FROM PARAFACT "
        "UNION ALL SELECT 3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, Codigo, Decimales, NULL FROM MONEDA "
        "UNION ALL SELECT 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, COUNT(*) FROM SERIE "
        "WHERE LOWER(TRIM(ModalidadIVA)) = 'iva incluido' "
        "ORDER BY Tipo, Orden"));
    if (!r.ok)
        return LeerDatosTotalesUnoAUno(c);
    TDatosTotales d;
    for (const auto& f : r.rows)
        switch (f[0].toInt()) {
        case 1:
            d.General.append(f.mid(2, 5));
            break;
        case 2:
            d.Eco.append({f[7]});
            break;
        case 3:
            d.Monedas.append({f[8], f[9]});
            break;
        default:
            d.Modalidad = f[10].toInt() > 0;
        }
    return d;
}
#undef kColumnasGenerales
} // namespace

bool RecorrerAlbaranesConTotales(TSqlConnection& c, const QString& Columnas, const QString& Uniones,
                                 const QString& Condicion, const QVariantList& Valores, const QString& Orden,
                                 const TAlbaranConTotal& Albaran, QString& Error, int* DecimalesBase)
{
    Error.clear();
    const TDatosTotales datos = LeerDatosTotales(c);
    if (!datos.Ok) {
        Error = datos.Error;
        return false;
    }
    const bool modalidad = datos.Modalidad;
    // Most notes have no discount and no charge: a zero comes as a null (read as the same zero),
    // which the server does not write out as a number nor the program read back as one.
    const QString cabecera =
        QStringLiteral("SELECT A.NumeroAlbaran, NULLIF(A.DtoComercial, 0), NULLIF(A.DtoEspecial, 0), "
                       "NULLIF(A.DtoPPago, 0), NULLIF(A.RgoFinanciacion, 0), NULLIF(A.PorcentajeRetencionIRPF, 0), "
                       "NULLIF(A.ImporteEmbalaje, 0), NULLIF(A.ImportePortes, 0), A.TipoPortes, NULLIF(A.Seguros, 0), "
                       "NULLIF(A.Fletes, 0), NULLIF(A.PorcentajeIVAPortes, 0), NULLIF(A.PorcentajeRgoPortes, 0), "
                       "A.CodigoMoneda, A.Cambio, ") +
        // Named as the series' column it stands for: an unnamed column is one the statement's
        // words do not spell, and its spelling would be sought on the server.
        (modalidad ? QStringLiteral("S.ModalidadIVA, ") : QStringLiteral("NULL AS ModalidadIVA, ")) + Columnas +
        QStringLiteral(" FROM ALBARAN A ") +
        (modalidad ? QStringLiteral("LEFT JOIN SERIE S ON S.Codigo = dbo.fnTelvan_GetSerie(A.NumeroAlbaran, '') ")
                   : QString()) +
        Uniones + QStringLiteral(" WHERE ") + Condicion +
        // With no order asked the notes come as the server reads them: a caller that keeps its
        // own order spares the server a sort of every note with all its columns.
        (Orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + Orden);
    // The lines are many: read straight from the driver's answer, with no value made per column.
    // An amount of up to six decimals (the columns' scale) reads back as the same decimal. They are
    // put in order here: a server sorts a year of them on disk, past its sort memory, and takes
    // longer over that than over the whole join.
    // Read as the headers are, translated: the columns are then named from the statement's own
    // words, and a connection's first read of them does not ask the server for every column's
    // spelling.
    // The articles' net mass weighs the note, it does not change its total: neither it nor the
    // quantity is read.
    const QString lineas = QStringLiteral("SELECT L.NumeroAlbaran, L.Linea, L.Importe, L.PorcentajeIVA, L.PorcentajeRgo "
                                          "FROM LALBARAN L JOIN ALBARAN A ON A.NumeroAlbaran = L.NumeroAlbaran WHERE ") +
                           Condicion;
    QVector<std::pair<qint64, TLineaTotalesVenta>> lin;
    const std::function<bool(const TSqlTypedRow&)> linea = [&lin](const TSqlTypedRow& f) {
        const auto importe = [&f](int i) { return ImporteDeFila(f, i); };
        lin.append({f.Int(0), {int(f.Int(1)), importe(2), importe(3), importe(4), {}, {}}});
        return true;
    };
    const QVector<QVariant> general = datos.General.isEmpty() ? QVector<QVariant>(5) : datos.General[0];
    const QVariant ecoTasa = datos.Eco.isEmpty() ? QVariant() : datos.Eco[0].value(0);
    TMonedas m;
    for (const auto& f : datos.Monedas)
        m.Decimales.insert(f[0].toLongLong(), std::clamp(f[1].toInt(), 0, TImporte::kDecimales));
    m.Base = general[4];
    m.Invertido = general[3].toString().trimmed().toUpper() == QLatin1String("SI");
    const int decimalesBase = m.De(m.Base);
    // Lines come by note and line: where each note's run of them starts. Worked out once the
    // lines are read, while the server is still on the headers.
    QHash<qint64, qsizetype> inicio;
    const auto ordenar = [&] {
        const auto porNotaYLinea = [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second.Linea < b.second.Linea;
        };
        // A table read whole usually answers in the order its lines were written, which is
        // already note and line order: a look over them is enough then.
        if (!std::is_sorted(lin.begin(), lin.end(), porNotaYLinea))
            std::sort(lin.begin(), lin.end(), porNotaYLinea);
        for (qsizetype i = 0; i < lin.size(); ++i)
            if (i == 0 || lin[i].first != lin[i - 1].first)
                inicio.insert(lin[i].first, i);
        if (DecimalesBase)
            *DecimalesBase = DecimalesMonedaBase(datos.General, datos.Monedas);
    };
    // The headers handed over one by one: each note's total is worked out as it comes, its
    // numbers read straight from the row. The calculation's switches depend on the note only
    // through its series' VAT mode and its currency's decimals, alike from note to note.
    QVariant modalidadParametros;
    int decimalesParametros = -1;
    TParametrosTotalesVenta p;
    // The currency's decimals are looked up again only when the note's currency is not the last
    // note's; the lines' buffer keeps its room from note to note.
    std::pair<bool, qint64> monedaAnterior;
    int decimalesNota = -1;
    QVector<TLineaTotalesVenta> lineasNota;
    const std::function<bool(const TSqlTypedRow&)> nota = [&](const TSqlTypedRow& f) {
        const qint64 numero = f.Int(TAlbaranesConTotales::kColumnaNumero);
        TDocumentoTotalesVenta d = DocumentoTotalesVentaDe(f, 1);
        lineasNota.clear();
        for (qsizetype i = inicio.value(numero, lin.size()); i < lin.size() && lin[i].first == numero; ++i)
            lineasNota << lin[i].second;
        d.Lineas.swap(lineasNota);
        // Without a series whose prices include VAT every note's mode is the same null.
        const QVariant modalidadNota = modalidad ? f.Value(15) : QVariant();
        // What the look-up reads of the currency: whether it is null, and its code.
        const std::pair<bool, qint64> claveMoneda{f.IsNull(13), f.Int(13)};
        if (decimalesNota < 0 || claveMoneda != monedaAnterior) {
            decimalesNota = m.De(f.Value(13));
            monedaAnterior = claveMoneda;
        }
        if (decimalesNota != decimalesParametros || modalidadNota != modalidadParametros) {
            p = ParametrosTotalesVentaDe(general, ecoTasa, modalidadNota, decimalesNota, false);
            modalidadParametros = modalidadNota;
            decimalesParametros = decimalesNota;
        }
        // Only the total is kept: it alone is brought to the base currency.
        const TImporte total = CalcularTotalVenta(d, p);
        d.Lineas.swap(lineasNota);
        const double cambio = f.Double(TAlbaranesConTotales::kColumnaCambio);
        return Albaran(f, ImporteAlCambio(total, cambio, m.Invertido, decimalesBase));
    };
    // The headers' statement goes with the lines': the server runs it while the lines are worked
    // through here.
    return ForEachTranslatedRowOfTwo(c, {lineas, Valores, linea}, ordenar, {cabecera, Valores, nota}, &Error);
}

bool LeerAlbaranesConTotales(TSqlConnection& c, const QString& Columnas, const QString& Uniones,
                             const QString& Condicion, const QVariantList& Valores, const QString& Orden,
                             TAlbaranesConTotales& Resultado, QString& Error)
{
    Resultado = {};
    const bool ok = RecorrerAlbaranesConTotales(
        c, Columnas, Uniones, Condicion, Valores, Orden,
        [&Resultado](const TSqlTypedRow& f, const TImporte& Total) {
            Resultado.Totales.insert(int(f.Int(TAlbaranesConTotales::kColumnaNumero)), Total);
            QVector<QVariant> propias(f.ColumnCount() - TAlbaranesConTotales::kColumnasTotales);
            for (int i = 0; i < propias.size(); ++i)
                propias[i] = f.Value(i + TAlbaranesConTotales::kColumnasTotales);
            Resultado.Filas.append(std::move(propias));
            return true;
        },
        Error);
    if (!ok)
        Resultado = {};
    return ok;
}
