// Prices worked out from costs: the unit cost of a quote line from its costing tables, the cost
// of one assembled unit from its routing, and the recalculation of an article's price lists
// from its cost after a purchase.
#include "stock/EspecificacionesAlmacen.h"
#include "platform/base/SaltoLinea.h"
#include "stock/TMDAlmacen.h"

#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/ReglasLista.h"
#include "platform/db/SqlListas.h"

#include <QRegularExpression>

using namespace especificaciones;

namespace
{

// Gives a figure fit for a sum: a value that yields no valid number counts as 0 and so adds
// nothing to a cost.
double NumeroValido(const QVariant& v) { return NumeroValidoODefecto(ANumero(v), 0); }

// Decides whether the execution figure divides the rate (units per hour) or multiplies it (time
// per unit). The text must match exactly, so callers trim it first where padding is possible.
bool EsPorHora(const QVariant& UnidadTiempo) { return ValorATexto(UnidadTiempo) == QLatin1String("P/Hora"); }

// One price list of the article being recalculated.
struct TTarifa
{
    int Numero = 0;
    double Precio = 0;
    // 0 means the list has no margin of its own, and the general one from PARAALMA is used in its
    // place.
    double Margen = 0;
    bool ConIVA = false;
    // "SI" has the price rewritten directly, "I" has it proposed to the user, and with any other
    // text the list is left alone.
    QString Recalculo;
    double RedondeoA = 0;
};

// Reads the lists ordered by number, an order that the rows of the proposal keep. The fields are
// taken by position, so the SELECT and the initialiser of TTarifa have to change together.
QList<TTarifa> TarifasArticulo(TSqlConnection& db, const QString& CodigoArticulo)
{
    QList<TTarifa> tarifas;
    const TSqlResult r = db.Execute(QStringLiteral("SELECT NumeroTarifa, Precio, PorcentajeMargen, AplicarIVA,"
                                                   " RecalculoTarifaAuto, RedondeoA FROM TARIFA"
                                                   " WHERE CodigoArticulo = ? ORDER BY NumeroTarifa"),
                                    {CodigoArticulo});
    for (const QVector<QVariant>& f : r.rows)
        tarifas << TTarifa{f[0].toInt(),       NumeroValido(f[1]),
                           NumeroValido(f[2]), ValorATexto(f[3]) == QLatin1String("SI"),
                           ValorATexto(f[4]),  NumeroValido(f[5])};
    return tarifas;
}

// An invalid Margen leaves the stored margin untouched, which is how the automatic lists are
// saved. The result is false both when the statement fails and when no row matches the article and
// list number.
bool GrabarTarifa(TSqlConnection& db, const QString& CodigoArticulo, int NumeroTarifa, double Precio,
                  const QVariant& Margen)
{
    const QString sql = Margen.isValid()
                            ? QStringLiteral("UPDATE TARIFA SET Precio = ?, PorcentajeMargen = ?"
                                             " WHERE CodigoArticulo = ? AND NumeroTarifa = ?")
                            : QStringLiteral("UPDATE TARIFA SET Precio = ? WHERE CodigoArticulo = ? AND NumeroTarifa = ?");
    // The values have to follow the order of the placeholders: price, margin if there is one,
    // article, list number.
    QVariantList valores{Precio};
    if (Margen.isValid())
        valores << Margen;
    valores << CodigoArticulo << NumeroTarifa;
    const TSqlResult r = db.Execute(sql, valores);
    return r.ok && r.rowsAffected != 0;
}

} // namespace

// Any text other than "Interna", an empty one included, makes the operation external.
bool TMDAlmacen::EsOperacionInterna(const QString& TipoOperacion)
{
    return TipoOperacion == QLatin1String("Interna");
}

// Cost of one unit: the set-up shared out over the lot, plus the execution, plus the margin on
// both. With Preparacion 2, Precio 30 and CantidadLote 10 the set-up is 6; at "P/Hora" with
// Ejecucion 5 the execution adds 30 / 5 = 6; a margin of 10 turns the 12 into 13.2.
double TMDAlmacen::ImporteOperacion(const TOperacionCoste& o)
{
    // A lot of nothing carries the whole set-up.
    double coste = NumeroValidoODefecto(o.Preparacion * o.Precio / o.CantidadLote, o.Preparacion * o.Precio);
    // An external operation adds its price once per unit, whatever its execution time and time
    // unit say.
    if (!EsOperacionInterna(o.TipoOperacion))
        coste += o.Precio;
    else if (EsPorHora(o.UnidadTiempo)) {
        // Zero units per hour would divide by zero, so such an operation costs its set-up alone.
        if (o.Ejecucion != 0)
            coste += NumeroValidoODefecto(o.Precio / o.Ejecucion, 0);
    } else if (o.Precio != 0)
        coste += o.Ejecucion * o.Precio;
    return coste * (1 + o.PorcentajeMargen / 100);
}

// Works out many documents with four queries per piece of the list instead of four per document.
// Materials and margins are summed by the database; operations are added row by row, because their
// formula depends on type and time unit. A document without rows still has its entry in the
// result.
QHash<QString, TMDAlmacen::TCosteUnitario> TMDAlmacen::PreciosCostoUnitarios(const QStringList& Documentos)
{
    TSqlConnection& db = Conexion();
    QHash<QString, TCosteUnitario> costes;
    for (const QString& d : Documentos)
        costes.insert(d, {});
    // Each document's figures by its exact key, as the tables spell it (fixed-length texts may
    // come back padded).
    const auto coste = [&](const QVariant& v) -> TCosteUnitario* {
        // Gives nullptr for a number that was not asked for, and the loops skip that row. The
        // pointers stay valid because nothing is inserted into the hash after the first loop.
        const auto it = costes.find(ValorATexto(v).trimmed());
        return it == costes.end() ? nullptr : &it.value();
    };
    for (const QVariantList& trozo : TrozosLista(Documentos)) {
        const QString lista = QStringLiteral(" WHERE NumeroDocumento IN (") + MarcadoresLista(trozo.size()) + ')';
        const TSqlResult materiales = db.Execute(
            QStringLiteral("SELECT NumeroDocumento, SUM(Importe) FROM COMPOAUX") + lista +
                QStringLiteral(" GROUP BY NumeroDocumento"), trozo);
        for (const QVector<QVariant>& f : materiales.rows)
            if (TCosteUnitario* c = coste(f[0]))
                c->Materiales = NumeroValido(f[1]);
        const TSqlResult margenes = db.Execute(
            QStringLiteral("SELECT NumeroDocumento, SUM(Resultado) FROM MARGNAUX") + lista +
                QStringLiteral(" GROUP BY NumeroDocumento"), trozo);
        for (const QVector<QVariant>& f : margenes.rows)
            if (TCosteUnitario* c = coste(f[0]))
                c->Margenes = NumeroValido(f[1]);
        // The lot of a document is the one of a routing header of it.
        QHash<QString, double> lotes;
        const TSqlResult rutas = db.Execute(
            QStringLiteral("SELECT NumeroDocumento, CantidadLote FROM RUTAAUX") + lista, trozo);
        // The first header returned for a document sets its lot, and later ones are ignored.
        for (const QVector<QVariant>& f : rutas.rows)
            if (!lotes.contains(ValorATexto(f[0]).trimmed()))
                lotes.insert(ValorATexto(f[0]).trimmed(), NumeroValido(f[1]));
        const TSqlResult operaciones = db.Execute(
            QStringLiteral("SELECT NumeroDocumento, Precio, PorcentajeMargen, TipoOperacion, UnidadTiempo,"
                           " TiempoPreparacionPrev, TiempoEjecucionPrev FROM OPERAUX") + lista +
                QStringLiteral(" ORDER BY NumeroDocumento, CodigoArticulo, CodigoRuta"), trozo);
        for (const QVector<QVariant>& o : operaciones.rows) {
            TCosteUnitario* c = coste(o[0]);
            if (!c)
                continue;
            // The members are filled by position, in a different order from the SELECT: set-up,
            // execution, price, time unit, type, margin, lot. A document without a routing header
            // gets lot 0, so ImporteOperacion charges it the whole set-up.
            const TOperacionCoste operacion{NumeroValido(o[5]), NumeroValido(o[6]), NumeroValido(o[1]),
                                            ValorATexto(o[4]).trimmed(), ValorATexto(o[3]).trimmed(), NumeroValido(o[2]),
                                            lotes.value(ValorATexto(o[0]).trimmed())};
            (EsOperacionInterna(operacion.TipoOperacion) ? c->OperacionesInt : c->OperacionesExt) +=
                ImporteOperacion(operacion);
        }
    }
    return costes;
}

// Runs the list version for a single document, so both give the same figures. The three output
// parameters are overwritten on each call.
TImporte TMDAlmacen::PrecioCostoUnitario(const QString& NumeroDocumento, double Cantidad,
                                         double& PrecioMateriales, double& PrecioOperacionesInt,
                                         double& PrecioOperacionesExt)
{
    Q_UNUSED(Cantidad); // the unit cost does not depend on the quantity quoted
    const TCosteUnitario c = PreciosCostoUnitarios({NumeroDocumento}).value(NumeroDocumento);
    PrecioMateriales = c.Materiales;
    PrecioOperacionesInt = c.OperacionesInt;
    PrecioOperacionesExt = c.OperacionesExt;
    return TImporte::DeDouble(c.Total());
}

// Adds the components at their average price and the operations at the rate of their process.
// Neither lot nor margin enters here, unlike in ImporteOperacion.
TImporte TMDAlmacen::PrecioCosteMontaje(const QString& CodigoArticulo, const QString& CodigoRuta)
{
    TSqlConnection& db = Conexion();
    const TSqlResult componentes = db.Execute(QStringLiteral("SELECT CodigoComponente, Cantidad, Tipo FROM COMPONEN"
                                                             " WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                                              {CodigoArticulo, CodigoRuta});
    const TSqlResult operaciones = db.Execute(
        QStringLiteral("SELECT CodigoProceso, TiempoPreparacionPrev, TiempoEjecucionPrev, UnidadTiempo"
                       " FROM OPERCION WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
        {CodigoArticulo, CodigoRuta});
    const TFila parametros =
        LeerFila(db, QStringLiteral("SELECT TOP 1 IncluirDesperdicioEnCoste FROM PARAPROD"), {});
    // A failed read gives an empty amount rather than a cost with part of it left out.
    if (!componentes.ok || !operaciones.ok || parametros.Columnas.isEmpty())
        return {};
    // With "SI" the value of the waste is taken off the cost; otherwise waste is ignored.
    // Components worth 10 with waste worth 3 cost 7 in the first case and 10 in the second.
    const bool restarDesperdicio = parametros.Texto(QStringLiteral("IncluirDesperdicioEnCoste")) == QLatin1String("SI");
    double coste = 0;
    for (const QVector<QVariant>& c : componentes.rows) {
        const double valor = PrecioMedio(ValorATexto(c[0])).ADouble() * NumeroValido(c[1]);
        if (ValorATexto(c[2]) != QLatin1String("Desperdicio"))
            coste += valor;
        else if (restarDesperdicio)
            coste -= valor;
    }
    // With a rate of 20, a set-up of 0.5 adds 10; an execution of 4 then adds 20 / 4 = 5 at
    // "P/Hora" and 20 * 4 = 80 in any other unit.
    for (const QVector<QVariant>& o : operaciones.rows) {
        const double tarifa = NumeroValido(
            LeerValor(db, QStringLiteral("SELECT TarifaCTS FROM PROCESO WHERE Codigo = ?"), {ValorATexto(o[0])}));
        const double ejecucion = NumeroValido(o[2]);
        coste += NumeroValido(o[1]) * tarifa;
        if (ejecucion != 0)
            coste += EsPorHora(o[3]) ? tarifa / ejecucion : tarifa * ejecucion;
    }
    return TImporte::DeDouble(coste);
}

// Automatic price lists take the new price at once; interactive ones are proposed to the user,
// each rounded to its own step.
void TMDAlmacen::RecalculaTarifaAuto(const QString& CodigoArticulo)
{
    TSqlConnection& db = Conexion();
    const TFila parametros = LeerFila(db,
                                      QStringLiteral("SELECT RecalculoTarifaAuto, TipoPrecioRecalculoTarifa,"
                                                     " PorcentajeMargenTarifa FROM PARAALMA WHERE IdRegistro = 1"),
                                      {});
    const TFila articulo =
        LeerFila(db, QStringLiteral("SELECT PrecioStandard, TipoIVA FROM ARTICULO WHERE Codigo = ?"), {CodigoArticulo});
    // This is the general switch; the column of the same name in TARIFA then decides for each
    // list.
    if (parametros.Texto(QStringLiteral("RecalculoTarifaAuto")) != QLatin1String("SI") || !articulo.Existe)
        return;
    // Chooses the cost that the new prices start from. An unknown text leaves the method before
    // any price is touched.
    const QString tipoPrecio = parametros.Texto(QStringLiteral("TipoPrecioRecalculoTarifa"));
    double coste = 0;
    if (tipoPrecio == QLatin1String("Precio Medio"))
        coste = PrecioMedio(CodigoArticulo).ADouble();
    else if (tipoPrecio == QLatin1String("Precio Compra"))
        coste = UltimoPrecioCompra(CodigoArticulo, QString()).ADouble();
    else if (tipoPrecio == QLatin1String("Precio Standard"))
        coste = articulo.Numero(QStringLiteral("PrecioStandard"));
    else
        return;
    const double margenDefecto = parametros.Numero(QStringLiteral("PorcentajeMargenTarifa"));
    const double iva = PorcentajeIVA(articulo.Valor(QStringLiteral("TipoIVA")).toInt(), CodigoArticulo);
    auto margen = [&](const TTarifa& t) { return t.Margen != 0 ? t.Margen : margenDefecto; };

    const QList<TTarifa> tarifas = TarifasArticulo(db, CodigoArticulo);
    bool hayInteractivas = false;
    {
    // The inner block ends this transaction's scope before the proposal is shown.
    TTransaccion transaccion(m_db);
    for (const TTarifa& t : tarifas) {
        if (t.Recalculo == QLatin1String("I"))
            hayInteractivas = true;
        if (t.Recalculo != QLatin1String("SI"))
            continue;
        // The tax enters the price only in lists that include it. A cost of 10 with margin 30 and
        // tax 21 gives 10 * 1.3 * 1.21 = 15.73 before rounding.
        const double v = t.ConIVA ? iva : 0;
        const double precio = RedondearAMultiplo(coste * (1 + margen(t) / 100) * (1 + v / 100), t.RedondeoA);
        // A row that cannot be saved is reported and the others still are.
        if (!GrabarTarifa(db, CodigoArticulo, t.Numero, precio, {}))
            MensajeAviso(QStringLiteral("¡No ha sido posible grabar la nueva tarifa!"));
    }
    }
    if (!hayInteractivas)
        return;

    double descuento = 0;
    // For purchase prices the proposal shows price and discount apart, both from the line of the
    // last entry document. If that line is not found, the cost worked out above stays, with
    // discount 0.
    if (tipoPrecio == QLatin1String("Precio Compra")) {
        const TFila linea = LeerFila(db,
                                     QStringLiteral("SELECT Precio, Dto1 FROM LENTRADA WHERE NumeroRegistro = ?"
                                                    " AND CodigoArticulo = ?"),
                                     {UltimoDocumentoEntrada(CodigoArticulo), CodigoArticulo});
        if (linea.Existe) {
            coste = linea.Numero(QStringLiteral("Precio"));
            descuento = linea.Numero(QStringLiteral("Dto1"));
        }
    }
    QStringList lineas;
    for (const TTarifa& t : tarifas) {
        if (t.Recalculo != QLatin1String("I"))
            continue;
        const double v = t.ConIVA ? iva : 0;
        const double propuesto = RedondearAMultiplo(
            (1 + v / 100) * (1 - descuento / 100) * coste * (1 + margen(t) / 100), t.RedondeoA);
        // The eight fields must keep the order of DefinicionCampos below, since the answer is read
        // back by position.
        lineas << QStringList{QString::number(t.Numero), ValorATexto(coste),       ValorATexto(descuento),
                              ValorATexto(t.Precio),            ValorATexto(v),           ValorATexto(t.Margen),
                              ValorATexto(propuesto),           ValorATexto(t.RedondeoA)}
                          .join(QLatin1Char('|')) +
                      QLatin1Char('|');
    }
    // PorcentajeMargen and PrecioNuevo are the two fields not marked ReadOnly, and each carries
    // the rule that works out the other.
    const QString parametrosLista =
        QStringLiteral("Titulo=Nuevas Tarifas Propuestas") + kCRLF + QStringLiteral("Formato=0,0,420,0") + kCRLF +
        QStringLiteral("NumeroCampos=8") + kCRLF +
        QStringLiteral("DefinicionCampos=NumeroTarifa,ftInteger,0,ReadOnly;PrecioCompra,ftFloat,0,ReadOnly;"
                       "Descuento,ftFloat,0,ReadOnly;PrecioTarifa,ftFloat,0,ReadOnly;IVA,ftFloat,0,ReadOnly;"
                       "PorcentajeMargen,ftFloat,0,,") +
        ReglaPrecioNuevo() +
        QStringLiteral(";PrecioNuevo,ftFloat,0,,") + ReglaMargen() + QStringLiteral(";RedondeoA,ftFloat,0,ReadOnly;");
    // The proposal is edited with no transaction open, so no lock waits on the user.
    const QString respuesta = MantenimientoLista(parametrosLista, lineas.join(kCRLF) + kCRLF);
    // Covers just the saving of the answer.
    TTransaccion transaccion(m_db);
    for (const QString& linea : respuesta.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts)) {
        const QStringList campos = linea.split(QLatin1Char('|'));
        // Field 6 is the last one read, so a line needs at least seven; shorter ones are skipped.
        if (campos.size() < 7)
            continue;
        // Unlike the automatic lists, these save the margin along with the price, as the user may
        // have changed either.
        if (!GrabarTarifa(db, CodigoArticulo, campos[0].toInt(), TextoANumero(campos[6]),
                          TextoANumero(campos[5])))
            MensajeAviso(QStringLiteral("¡Tarifa no actualizada!"));
    }
}

// The names must be those declared in DefinicionCampos. A purchase price of 100 with discount 10,
// margin 20 and tax 21 gives 100 * 0.9 * 1.2 * 1.21 = 130.68.
QString TMDAlmacen::ReglaPrecioNuevo()
{
    return QStringLiteral("PrecioNuevo->((PrecioCompra*(1-(Descuento/100))*(1+(PorcentajeMargen/100))))"
                          "*(1+(IVA/100))#RedondeoA");
}

// The inverse of ReglaPrecioNuevo, so a change to one formula needs the matching change in the
// other. From 130.68, taking off the tax leaves 108, and 108 * 100 / 90 - 100 gives back the
// margin of 20.
QString TMDAlmacen::ReglaMargen()
{
    return QStringLiteral("PorcentajeMargen->(((PrecioNuevo/(1+(IVA/100)))*100/"
                          "(PrecioCompra*(1-(Descuento/100))))-100)#0.01");
}
