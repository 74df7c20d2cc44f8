/*
 * Ties goods receipts to work orders: a receipt line whose destination names an order writes a
 * materials part for it, and undoing the line deletes that part with its stock movement.
 * InstalarMaterialesRecepcionOT places both operations in the hook that TRecepcionesProduccion
 * holds. Each passes through ConDestino, which resolves the destination against the database
 * before handing over to Generar or Eliminar. The PARTMLEN table links the two halves: Generar
 * records there which part a line wrote, and Eliminar looks there first.
 */
#include "production/workorders/MaterialesRecepcionOT.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "production/core/RecepcionesProduccion.h"
#include "production/workorders/FabricacionComun.h"
#include "production/workorders/PartesMaterialesOT.h"
#include "production/workorders/TMDFabricacion.h"
#include "stock/TMDAlmacen.h"

#include <cmath>
#include <functional>

using namespace fabricacion;

namespace
{

// Quantities are compared as floating-point numbers, so the search for a part accepts a difference
// below this: 12.500001 matches 12.5, but 12.51 does not.
constexpr double kToleranciaCantidad = 0.00001;



// The order and unit a line's destination names; the unit empty for an "OT:" link or a unit
// the order does not have. None when the work order does not exist either.
struct TDestinoOT
{
    int Orden = 0;
    QString Unidad;
};

std::optional<TDestinoOT> LeerDestinoOT(TSqlConnection& c, const QString& Destino)
{
    bool ok = false;
    const int orden = DatoDestino(QStringLiteral("OT"), Destino).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    const QString unidad = DatoDestino(QStringLiteral("UC"), Destino);
    // One statement counts both the unit and the order. An existing unit settles the answer;
    // otherwise the order alone is enough, and the part goes to the order without a unit.
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM UDADCOM WHERE NumeroOrden = ? AND Unidad = ?), "
                       "(SELECT COUNT(*) FROM ORDENF WHERE NumeroOrden = ?)"),
        {orden, unidad, orden});
    if (!r.ok || r.rows.isEmpty())
        return std::nullopt;
    if (!unidad.isEmpty() && NumeroValor(r.rows[0][0]) > 0)
        return TDestinoOT{orden, unidad};
    // The unit is an empty text rather than a null one, so that it is bound as ''.
    if (NumeroValor(r.rows[0][1]) > 0)
        return TDestinoOT{orden, TextoNoNulo(QString())};
    return std::nullopt;
}

// The quantity of a line in the stock unit: its second quantity when the article is bought in an
// alternative unit.
double CantidadLinea(TMDAlmacen* Almacen, const TLineaEntrada& Linea)
{
    // Without a stock module the alternative unit cannot be looked up, and the line's first
    // quantity is used.
    return Almacen && Almacen->TieneUnidadAlternativa(Linea.CodigoArticulo, QStringLiteral("Compra")) ? Linea.Cantidad2
                                                                                                       : Linea.Cantidad;
}

// Whether the article is a real one (not empty and not a link to an order or a unit).
bool ArticuloConMovimiento(const QString& Articulo)
{
    return !Articulo.isEmpty() && !EsDestinoOT(Articulo) && !EsDestinoUC(Articulo) && !EsDestinoUE(Articulo);
}

// Runs Trabajo for the work order the line's destination names; nothing to do when it names none.
bool ConDestino(TMDFabricacion* m, const TLineaEntrada& Linea, QString& Error,
                const std::function<bool(TSqlConnection&, const TDestinoOT&)>& Trabajo)
{
    // A missing work-order module is a failure with a message, unlike a line that names no order,
    // which succeeds without doing anything.
    if (!m)
        return FallaCon(Error, QStringLiteral("las órdenes de trabajo no están disponibles"));
    const std::optional<TDestinoOT> d = LeerDestinoOT(m->Conexion(), Linea.Destino);
    return !d || Trabajo(m->Conexion(), *d);
}

// Writes the line's part and then its link, in that order because the link needs the NumeroParte
// that the insertion leaves in p. The destination d must not be null.
bool Generar(TMDFabricacion* m, TMDAlmacen* almacen, const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea,
             TSqlConnection& c, const TDestinoOT* d, QString& Error)
{
    TParteMaterialOT p;
    p.NumeroOrden = d->Orden;
    p.Unidad = d->Unidad;
    p.CodigoArticulo = Linea.CodigoArticulo;
    p.Descripcion = Linea.Descripcion;
    p.Fecha = Cabecera.Fecha;
    p.Hora = Cabecera.Hora;
    p.Cantidad = CantidadLinea(almacen, Linea);
    // The amount is converted at the receipt's exchange rate; with no data module it stays as the
    // line has it.
    p.Importe = ModuloDatos ? ModuloDatos->ValorAlCambio(Linea.Importe.ADouble(), Cabecera.Cambio)
                            : Linea.Importe.ADouble();
    // The price is worked out again from the converted amount and the stock-unit quantity: 50 for
    // 20 units gives 2.5. A zero quantity, or a quotient too large to be finite, gives 0.
    p.Precio = p.Cantidad != 0 && std::isfinite(p.Importe / p.Cantidad) ? p.Importe / p.Cantidad : 0;
    // The line's own supplier comes before the header's, which is used when the line has 0.
    p.CodigoProveedor = Linea.CodigoProveedor ? Linea.CodigoProveedor : Cabecera.CodigoProveedor;
    // Only the exact value "NO" turns movements off, so an empty parameter leaves them on. A line
    // whose article is empty or is itself a link still gets its part, but no movement.
    const bool movimiento =
        TextoValorRecortado(m->Parametro(QStringLiteral("GenerarMovimientoMaterial"))) != QLatin1String("NO") &&
        ArticuloConMovimiento(Linea.CodigoArticulo);
    if (!InsertarParteMaterialOT(c, almacen, p, movimiento, almacen ? almacen->Parametros().AlmacenFabricacion : QString(),
                                 almacen && movimiento ? almacen->UbicacionSalidaOT(d->Orden) : QString(), Error))
        return false;
    // The line's own part, so that its undo deletes that one and no other of the same values.
    const TSqlResult l = c.Execute(
        QStringLiteral("INSERT INTO PARTMLEN (NumeroRegistro, Linea, NumeroParte) VALUES (?, ?, ?)"),
        {Linea.NumeroRegistro, Linea.Linea, p.NumeroParte});
    return l.ok || FallaCon(Error, QStringLiteral("¡ No ha sido posible actualizar el Parte de Materiales!"));
}

// Deletes a part with its movement.
bool EliminarParte(TMDAlmacen* almacen, TSqlConnection& c, int NumeroParte, int Movimiento, QString& Error)
{
    // The movement goes first: if it cannot be deleted, the part stays and still names it. A part
    // without a movement needs no stock module.
    if (Movimiento > 0 && (!almacen || !almacen->EliminarMovimiento(Movimiento)))
        return FallaCon(Error, QStringLiteral("¡ Movimiento no Eliminado !"));
    const TSqlResult b = c.Execute(QStringLiteral("DELETE FROM PARTMATF WHERE NumeroParte = ?"), {NumeroParte});
    return b.ok || FallaCon(Error, QStringLiteral("¡Parte de materiales no eliminado!"));
}

// Finds the part through the line's link or, when there is none, by matching its values. That
// search covers the whole day of FechaIdentifica, from its start up to but not including the start
// of the next, and takes the lowest part number among equals.
bool Eliminar(TMDAlmacen* almacen, const TLineaEntrada& Linea, const QDate& FechaIdentifica, TSqlConnection& c,
              const TDestinoOT* d, QString& Error)
{
    // The left join returns the link even when its part no longer exists, so the link can still be
    // removed.
    const TSqlResult enlace = c.Execute(
        QStringLiteral("SELECT l.NumeroParte, p.NumeroMovimiento FROM PARTMLEN l LEFT JOIN PARTMATF p ON "
                       "p.NumeroParte = l.NumeroParte WHERE l.NumeroRegistro = ? AND l.Linea = ?"),
        {Linea.NumeroRegistro, Linea.Linea});
    if (!enlace.ok)
        return FallaCon(Error, enlace.error);
    if (!enlace.rows.isEmpty()) {
        if (!EliminarParte(almacen, c, int(NumeroValor(enlace.rows[0][0])), int(NumeroValor(enlace.rows[0][1])), Error))
            return false;
        // The link is removed only after its part, so a failed deletion leaves it in place to find
        // the part again.
        const TSqlResult b = c.Execute(QStringLiteral("DELETE FROM PARTMLEN WHERE NumeroRegistro = ? AND Linea = ?"),
                                       {Linea.NumeroRegistro, Linea.Linea});
        return b.ok || FallaCon(Error, b.error);
    }
    // A part written before lines kept their link: the first part of the order's unit that this line wrote: its article, date, quantity and
    // description.
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT NumeroParte, NumeroMovimiento FROM PARTMATF WHERE NumeroOrden = ? AND ") +
            (d->Unidad.isEmpty() ? QStringLiteral("(Unidad = '' OR Unidad IS NULL)") : QStringLiteral("Unidad = ?")) +
            QStringLiteral(" AND COALESCE(CodigoArticulo, '') = ? AND Fecha >= ? AND Fecha < ? AND "
                           "ABS(Cantidad - ?) < ? AND COALESCE(Descripcion, '') = ? ORDER BY NumeroParte LIMIT 1"),
        d->Unidad.isEmpty()
            ? QVariantList{d->Orden, TextoNoNulo(Linea.CodigoArticulo), InicioDia(FechaIdentifica),
                           InicioDia(FechaIdentifica.addDays(1)), CantidadLinea(almacen, Linea), kToleranciaCantidad,
                           TextoNoNulo(Linea.Descripcion)}
            : QVariantList{d->Orden, d->Unidad, TextoNoNulo(Linea.CodigoArticulo), InicioDia(FechaIdentifica),
                           InicioDia(FechaIdentifica.addDays(1)), CantidadLinea(almacen, Linea), kToleranciaCantidad,
                           TextoNoNulo(Linea.Descripcion)});
    if (!r.ok)
        return FallaCon(Error, r.error);
    // No matching part means there is nothing to undo, which counts as success.
    if (r.rows.isEmpty())
        return true;
    return EliminarParte(almacen, c, int(NumeroValor(r.rows[0][0])), int(NumeroValor(r.rows[0][1])), Error);
}

} // namespace

void InstalarMaterialesRecepcionOT(std::function<TMDFabricacion*()> Modulo, std::function<TMDAlmacen*()> Almacen)
{
    // An empty argument stands for the application's own module; a caller can pass functions that
    // supply others.
    if (!Modulo)
        Modulo = [] { return MDFabricacion(); };
    if (!Almacen)
        Almacen = [] { return MDAlmacen(); };
    TMaterialesOrdenTrabajo& hook = TRecepcionesProduccion::MaterialesOrdenTrabajo();
    // The hook keeps copies of the two functions and calls them on each use, so the modules need
    // not exist when this is installed. Installing again replaces the previous pair.
    hook.Generar = [Modulo, Almacen](const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea, QString& Error) {
        TMDFabricacion* m = Modulo();
        return ConDestino(m, Linea, Error, [&](TSqlConnection& c, const TDestinoOT& d) {
            return Generar(m, Almacen(), Cabecera, Linea, c, &d, Error);
        });
    };
    // The header is not needed to undo a line: the date that identifies an unlinked part comes
    // separately in FechaIdentifica.
    hook.Eliminar = [Modulo, Almacen](const TCabeceraEntrada&, const TLineaEntrada& Linea, const QDate& FechaIdentifica,
                                      QString& Error) {
        return ConDestino(Modulo(), Linea, Error, [&](TSqlConnection& c, const TDestinoOT& d) {
            return Eliminar(Almacen(), Linea, FechaIdentifica, c, &d, Error);
        });
    };
}
