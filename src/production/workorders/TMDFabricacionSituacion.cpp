// Situations of units, the operator's last part, served and produced quantities, valuation and
// costs of a work order.
#include "production/workorders/TMDFabricacion.h"

#include "core/data/components/TXOQDatabase.h"
#include "platform/db/SqlListas.h"
#include "production/workorders/FabricacionComun.h"

#include <QRegularExpression>

using namespace fabricacion;

namespace
{

// Takes quantity from column 0 and amount from column 1 of the first row, so every statement
// handed to it has to select SUM(Cantidad) before SUM(Importe).
TSituacionUnidad Situacion(const TSqlResult& r)
{
    return {NumeroValor(Primero(r, 0)), TImporte::DeVariant(Primero(r, 1))};
}

} // namespace

// Has no dates of its own: it passes the open bounds of DesdeSinFechas and HastaSinFechas to the
// overload below, which keeps a single statement for both calls.
TSituacionUnidad TMDFabricacion::SituacionUnidadCOM(int NumeroOrden, const QString& Unidad)
{
    return SituacionUnidadCOM(NumeroOrden, Unidad, DesdeSinFechas(), HastaSinFechas());
}

// Sums the material parts of one bought unit or, with an empty Unidad, of the whole order, parts
// without a unit included. CalculaCostesOT relies on that second use.
TSituacionUnidad TMDFabricacion::SituacionUnidadCOM(int NumeroOrden, const QString& Unidad, const QDate& Desde,
                                                    const QDate& Hasta)
{
    const TRangoFechas rango = RangoFechas(QStringLiteral("Fecha"), Desde, Hasta);
    // The placeholders are positional: order, then the range's values, then the unit. The values
    // must be appended in the order in which the conditions are joined below.
    QVariantList valores{NumeroOrden};
    valores << rango.Valores;
    if (!Unidad.isEmpty())
        valores << Unidad;
    return Situacion(Conexion().Execute(QStringLiteral("SELECT SUM(Cantidad), SUM(Importe) FROM PARTMATF WHERE "
                                                       "NumeroOrden = ?") +
                                            rango.Condicion +
                                            (Unidad.isEmpty() ? QString() : QStringLiteral(" AND Unidad = ?")),
                                        valores));
}

TSituacionUnidad TMDFabricacion::SituacionUnidadEXT(int NumeroOrden, const QString& Unidad)
{
    return SituacionUnidadEXT(NumeroOrden, Unidad, DesdeSinFechas(), HastaSinFechas());
}

// Receipt lines are tied to an order only by the text of their destination, so there is no
// NumeroOrden to filter by. One unit is matched by its exact destination; an empty Unidad matches
// the destinations of all the order's external units by pattern. Amounts are summed as they stand,
// without the receipt's Cambio.
TSituacionUnidad TMDFabricacion::SituacionUnidadEXT(int NumeroOrden, const QString& Unidad, const QDate& Desde,
                                                    const QDate& Hasta)
{
    const TRangoFechas rango = RangoFechas(QStringLiteral("E.Fecha"), Desde, Hasta);
    // Here the range's values go first, because the date condition comes before the destination in
    // the statement. The WHERE 1 = 1 is there for a condition that is joined on with its own AND.
    QVariantList valores = rango.Valores;
    valores << (Unidad.isEmpty() ? PatronUnidades("UE:", NumeroOrden) : DestinoUnidad("UE:", NumeroOrden, Unidad));
    return Situacion(Conexion().Execute(
        QStringLiteral("SELECT SUM(L.Cantidad), SUM(L.Importe) FROM LENTRADA L JOIN ENTRADA E ON L.NumeroRegistro = "
                       "E.NumeroRegistro WHERE 1 = 1") +
            rango.Condicion +
            (Unidad.isEmpty() ? QStringLiteral(" AND L.Destino LIKE ? ESCAPE '\\'") : QStringLiteral(" AND L.Destino = ?")),
        valores));
}

TSituacionUnidadINT TMDFabricacion::SituacionUnidadINT(int NumeroOrden, const QString& Unidad)
{
    return SituacionUnidadINT(NumeroOrden, Unidad, DesdeSinFechas(), HastaSinFechas());
}

// Sums time, cost and quantities of the internal parts of a unit, or of the whole order when
// Unidad is empty. With TipoOperacion=Control in Opciones, the unit stands for the units it covers
// and the parts read are theirs; without it, only parts booked on that very code count.
TSituacionUnidadINT TMDFabricacion::SituacionUnidadINT(int NumeroOrden, const QString& Unidad, const QDate& Desde,
                                                       const QDate& Hasta, const QString& Opciones)
{
    TSituacionUnidadINT s;
    const TRangoFechas rango = RangoFechas(QStringLiteral("P.Fecha"), Desde, Hasta);
    QVariantList valores{NumeroOrden};
    valores << rango.Valores;
    QString unidad;
    if (!Unidad.isEmpty()) {
        if (Opciones.contains(QLatin1String("TipoOperacion=Control"))) {
            // This has to return early when nothing is covered: going on without a unit condition
            // would sum the parts of the whole order.
            const QStringList dependientes = GetUnidadesDependientes(NumeroOrden, Unidad);
            if (dependientes.isEmpty())
                return s; // a control unit that covers nothing has no parts
            QVariantList lista;
            for (const QString& d : dependientes)
                lista << d;
            const TListaLigada l = ListaLigada(Conexion(), lista, QStringLiteral("citext"));
            unidad = QStringLiteral(" AND P.Unidad") + l.Condicion;
            valores << l.Valores;
        } else {
            unidad = QStringLiteral(" AND P.Unidad = ?");
            valores << Unidad;
        }
    }
    // The parameter decides whether CosteParteSQL builds the cost expression with expenses. The
    // same switch is read in ValoracionRealOrden and in the valuation rows, so the labour figures
    // follow one setting.
    const bool gastos = EsSI(TextoValorRecortado(Parametro(QStringLiteral("IncluirGastosEnCostes"))));
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT SUM(P.Tiempo), SUM(") + CosteParteSQL(gastos) +
            QStringLiteral("), SUM(P.CantidadRealizada), SUM(P.CantidadDefectuosas), MAX(P.GradoAvance) FROM PARTEF P "
                           "LEFT OUTER JOIN ORDENF O ON P.NumeroOrden = O.NumeroOrden WHERE P.NumeroOrden = ?") +
            rango.Condicion + unidad,
        valores);
    s.Tiempo = NumeroValor(Primero(r, 0));
    s.Importe = TImporte::DeVariant(Primero(r, 1));
    s.CantidadRealizada = NumeroValor(Primero(r, 2));
    s.CantidadDefectuosas = NumeroValor(Primero(r, 3));
    // This is the highest grade among all the parts read. For a control unit covering units at
    // grades 3 and 1 the statement gives 3, while GradoAvanceUnidadINT takes the lowest of the
    // units' highest grades and gives 1.
    s.GradoAvance = GradoDeValor(Primero(r, 4));
    return s;
}

// Gives the situation of the unit whose code sorts just before Unidad in the same order. With
// units 010, 020 and 030, asking for 030 gives that of 020. Control units are not skipped when
// looking for it.
TSituacionUnidadINT TMDFabricacion::SituacionUnidadINTAnterior(int NumeroOrden, const QString& Unidad)
{
    if (NumeroOrden == 0)
        return {};
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM UDADINT WHERE NumeroOrden = ? AND Unidad = ?), "
                       "(SELECT MAX(Unidad) FROM UDADINT WHERE NumeroOrden = ? AND Unidad < ?)"),
        {NumeroOrden, Unidad, NumeroOrden, Unidad});
    // The count guards against a code that is not in the order: 025 would otherwise get the
    // figures of 020. A null second column means that Unidad is the first one.
    if (NumeroValor(Primero(r, 0)) == 0 || Primero(r, 1).isNull())
        return {};
    return SituacionUnidadINT(NumeroOrden, TextoValor(Primero(r, 1)));
}

void TMDFabricacion::UltimaFechaOperario(int CodigoOperario, QDate& Fecha, QTime& Hora)
{
    // Cleared before the read, so a caller gets a null date and time when the operator has no
    // finished part or the statement fails.
    Fecha = {};
    Hora = {};
    // A part still without its end is passed over: the newest one that has an end counts.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT FechaFinal, HoraFinal FROM PARTEF WHERE CodigoOperario = ? AND FechaFinal IS NOT NULL "
                       "AND FechaFinal > ? AND HoraFinal IS NOT NULL ORDER BY FechaFinal DESC, HoraFinal DESC LIMIT 1"),
        {CodigoOperario, FechaVacia()});
    if (!r.ok || r.rows.isEmpty())
        return;
    Fecha = FechaDeValor(r.rows[0][0]);
    // HoraFinal is read as a date with time, of which only the time is kept; the day comes from
    // FechaFinal.
    const QDateTime hora = FechaHoraDeValor(r.rows[0][1]);
    Hora = hora.isValid() ? hora.time() : QTime();
}

// Adds up the delivery note lines named in the order's own NumeroAlbaran text, which
// LineasAlbaranes turns into pairs of note and line.
double TMDFabricacion::CantidadServidaOT(int NumeroOrden)
{
    TSqlConnection& c = Conexion();
    const QString lista =
        TextoValor(Primero(c.Execute(QStringLiteral("SELECT NumeroAlbaran FROM ORDENF WHERE NumeroOrden = ?"), {NumeroOrden})));
    const QList<QPair<qint64, qint64>> pares = LineasAlbaranes(lista);
    // Each note is asked for once, however many of its lines are listed. Pairs 7/1, 7/2 and 9/1
    // ask for notes 7 and 9.
    QList<qint64> albaranes;
    for (const auto& p : pares)
        if (!albaranes.contains(p.first))
            albaranes << p.first;
    QHash<QPair<qint64, qint64>, double> cantidades;
    for (const QVariantList& trozo : TrozosLista(albaranes)) {
        const TListaLigada l = ListaLigada(c, trozo, QStringLiteral("integer"));
        const TSqlResult r = c.Execute(
            QStringLiteral("SELECT NumeroAlbaran, Linea, Cantidad FROM LALBARAN WHERE NumeroAlbaran") + l.Condicion, l.Valores);
        for (const auto& f : r.rows)
            cantidades.insert(qMakePair(f[0].toLongLong(), f[1].toLongLong()), NumeroValor(f[2]));
    }
    double total = 0;
    for (const auto& p : pares)
        total += cantidades.value(p);
    return total;
}

// Counts the stock movements of type EOF whose document is the order, and only those without a
// document line (0 or null).
double TMDFabricacion::CantidadFabricadaOT(int NumeroOrden)
{
    return NumeroValor(Primero(Conexion().Execute(
        QStringLiteral("SELECT SUM(Cantidad) FROM MOVIMTO WHERE NumeroDocumento = ? AND (LineaDocumento = 0 OR "
                       "LineaDocumento IS NULL) AND TipoMovimiento = 'EOF'"),
        {NumeroOrden})));
}

// Unlike CalculaCostesOT, this has no date limits and applies the receipt's rate: a receipt of 100
// at rate 1.5 counts 150 here and 100 there.
TImporte TMDFabricacion::ValoracionRealOrden(int NumeroOrden)
{
    const bool gastos = EsSI(TextoValorRecortado(Parametro(QStringLiteral("IncluirGastosEnCostes"))));
    // Materials, external work received (at the receipt's rate when it has one) and labour.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT (SELECT SUM(Importe) FROM PARTMATF WHERE NumeroOrden = ?), "
                       "(SELECT SUM(L.Importe * E.Cambio) FROM LENTRADA L JOIN ENTRADA E ON L.NumeroRegistro = "
                       "E.NumeroRegistro WHERE L.Destino LIKE ? ESCAPE '\\' AND E.Cambio <> 0), "
                       "(SELECT SUM(L.Importe) FROM LENTRADA L JOIN ENTRADA E ON L.NumeroRegistro = E.NumeroRegistro "
                       "WHERE L.Destino LIKE ? ESCAPE '\\' AND E.Cambio = 0), "
                       "(SELECT SUM(") +
            CosteParteSQL(gastos) +
            QStringLiteral(") FROM PARTEF P LEFT OUTER JOIN ORDENF O ON P.NumeroOrden = O.NumeroOrden WHERE "
                           "P.NumeroOrden = ?)"),
        {NumeroOrden, PatronUnidades("UE:", NumeroOrden), PatronUnidades("UE:", NumeroOrden), NumeroOrden});
    TImporte total;
    // The four columns are separate sums, and a SUM over no rows is null, so they are added here
    // one by one; adding them in SQL would make the total null as soon as one was missing.
    for (int i = 0; i < 4; ++i)
        total += TImporte::DeVariant(Primero(r, i));
    return total;
}

// The dates limit the real costs only; the planned ones are those of the whole order. Order 0
// returns the default costs without a read.
TCostesOT TMDFabricacion::CalculaCostesOT(int NumeroOrden, const QDate& Desde, const QDate& Hasta)
{
    TCostesOT k;
    if (NumeroOrden == 0)
        return k;
    k.CosteRealCOM = SituacionUnidadCOM(NumeroOrden, QString(), Desde, Hasta).Importe;
    k.CosteRealINT = SituacionUnidadINT(NumeroOrden, QString(), Desde, Hasta).Importe;
    k.CosteRealEXT = SituacionUnidadEXT(NumeroOrden, QString(), Desde, Hasta).Importe;
    // Control units are left out of the planned internal cost. In the external one a missing price
    // counts as 0: works at 10, no materials price and quantity 3 give 30.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT (SELECT SUM(Importe) FROM UDADCOM WHERE NumeroOrden = ?), "
                       "(SELECT SUM(Tiempo * Tarifa) FROM UDADINT WHERE NumeroOrden = ? AND TipoOperacion <> 'Control'), "
                       "(SELECT SUM((COALESCE(PrecioTrabajos, 0) + COALESCE(PrecioMateriales, 0)) * Cantidad) FROM "
                       "UDADEXT WHERE NumeroOrden = ?)"),
        {NumeroOrden, NumeroOrden, NumeroOrden});
    k.CostePrevistoCOM = TImporte::DeVariant(Primero(r, 0));
    k.CostePrevistoINT = TImporte::DeVariant(Primero(r, 1));
    k.CostePrevistoEXT = TImporte::DeVariant(Primero(r, 2));
    return k;
}
