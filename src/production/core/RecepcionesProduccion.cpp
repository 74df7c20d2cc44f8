/*
 * Turns receipt lines into production records and takes them back. A line bound for a
 * manufacturing order becomes a stock movement, a PARTMAT row holding that movement's number and a
 * PARTMATE row tying the receipt line to the PARTMAT row, in that order because each later row
 * needs a number produced before it. Undoing starts from PARTMATE and works back to the movement.
 * No transaction is opened here, so taking back the earlier writes after a failure is left to the
 * caller.
 */
#include "production/core/RecepcionesProduccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "production/core/TMDProduccion.h"
#include "stock/TMDAlmacen.h"

#include <cmath>

namespace
{

// Limit of tries handed to InsertarConReintento for the line number of a new PARTMAT row.
constexpr int kIntentosLineaRecepcion = 20;

// The result is false whatever the text, so a caller can store the reason and fail in one return,
// or after "||".
bool FallaRecepcion(QString& Error, const QString& Motivo)
{
    Error = Motivo;
    return false;
}

bool DestinoOrdenTrabajo(const QString& Destino)
{
    return EsDestinoOT(Destino) || EsDestinoUC(Destino);
}

// The order and component a material line's "OF:" destination feeds, and the operation
// number (null when the link names the order alone); none when neither exists.
struct TDestinoMaterial
{
    int Orden = 0;
    QString Componente;
    QVariant Operacion;
};

// Tries the operation first, whose component the material feeds. With no such operation, a
// destination naming the order alone falls back to the article the order makes.
std::optional<TDestinoMaterial> LeerDestinoMaterial(TSqlConnection& c, const QString& Destino)
{
    const TEnlaceRecepcion e = TEnlaceRecepcion::Leer(Destino);
    if (!e.Valido)
        return std::nullopt;
    const TSqlResult o = c.Execute(QStringLiteral("SELECT NumeroOperacion, CodigoComponente FROM OORDEN WHERE "
                                                  "NumeroOrden = ? AND NumeroSecuencia = ?"),
                                   {e.Orden, e.Secuencia});
    if (o.ok && !o.rows.isEmpty())
        return TDestinoMaterial{e.Orden, TextoValor(o.rows[0][1]), o.rows[0][0]};
    // A destination that named an operation must not slide to the whole order when that operation
    // is not found. The slash is tested as well, for text that has one although no sequence was
    // read from it.
    if (e.ConSecuencia || Destino.contains(QLatin1Char('/')))
        return std::nullopt;
    const TSqlResult r = c.Execute(QStringLiteral("SELECT CodigoArticulo FROM ORDEN WHERE Numero = ?"), {e.Orden});
    if (!r.ok || r.rows.isEmpty())
        return std::nullopt;
    // The empty QVariant reaches PARTMAT.NumeroOperacion as NULL: the material belongs to no
    // operation.
    return TDestinoMaterial{e.Orden, TextoValor(r.rows[0][0]), QVariant()};
}

} // namespace

TRecepcionesProduccion::TRecepcionesProduccion(std::function<TMDProduccion*()> Modulo) : m_modulo(std::move(Modulo)) {}

TMDProduccion* TRecepcionesProduccion::Modulo() const
{
    // A function that was given decides alone: if it answers null, the open company's module is
    // not tried and the services below refuse.
    return m_modulo ? m_modulo() : MDProduccion();
}

TMaterialesOrdenTrabajo& TRecepcionesProduccion::MaterialesOrdenTrabajo()
{
    // Created at the first call and shared by the whole process. Both hooks start empty, so they
    // are tested before being called.
    static TMaterialesOrdenTrabajo materiales;
    return materiales;
}

bool TRecepcionesProduccion::ActualizarParte(int NumeroParte, const QDateTime& Fecha, const QDateTime& Hora,
                                             QString& Error)
{
    TMDProduccion* m = Modulo();
    if (!m)
        return FallaRecepcion(Error, QStringLiteral("producción no está disponible"));
    // An aborted posting arrives as an exception; its reason becomes the Error text, so that
    // EAbortParte does not reach the receipts.
    try {
        return m->ActualizarParte(0, Fecha, Hora, NumeroParte);
    } catch (const EAbortParte& e) {
        return FallaRecepcion(Error, e.Motivo());
    }
}

bool TRecepcionesProduccion::DesactualizarParte(int NumeroParte, const QDateTime& Fecha, const QDateTime& Hora,
                                                QString& Error)
{
    TMDProduccion* m = Modulo();
    if (!m)
        return FallaRecepcion(Error, QStringLiteral("producción no está disponible"));
    return m->DesactualizarParte(0, Fecha, Hora, NumeroParte) ||
           FallaRecepcion(Error, QStringLiteral("¡No ha sido posible desactualizar el parte!"));
}

bool TRecepcionesProduccion::GenerarParteMateriales(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea,
                                                    QString& Error)
{
    // Decided before the module is asked for, so a work-order line depends on its hook alone.
    if (DestinoOrdenTrabajo(Linea.Destino)) {
        const auto& ot = MaterialesOrdenTrabajo().Generar;
        return ot ? ot(Cabecera, Linea, Error)
                  : FallaRecepcion(Error, QStringLiteral("las órdenes de trabajo no están disponibles"));
    }
    TMDProduccion* m = Modulo();
    if (!m)
        return FallaRecepcion(Error, QStringLiteral("producción no está disponible"));
    if (EsSI(TextoValorRecortado(m->Parametro(QStringLiteral("MantenerStockEntradasComp")))))
        return true; // the "EC" movement alone keeps the component in stock
    TSqlConnection& c = m->Conexion();
    const std::optional<TDestinoMaterial> d = LeerDestinoMaterial(c, Linea.Destino);
    // A destination that leads to no order leaves nothing to write, which counts as success: the
    // receipt goes on without movement or part.
    if (!d)
        return true;
    TMDAlmacen* almacen = m->AlmacenActivo();
    // An article with an alternative unit for "Compra" is counted by Cantidad2; the same q goes to
    // the movement and to the part, so the two agree.
    const double q = almacen->TieneUnidadAlternativa(Linea.CodigoArticulo, QStringLiteral("Compra")) ? Linea.Cantidad2
                                                                                                   : Linea.Cantidad;
    const double importe = ModuloDatos ? ModuloDatos->ValorAlCambio(Linea.Importe.ADouble(), Cabecera.Cambio)
                                       : Linea.Importe.ADouble();
    // Price per unit of q, after the exchange: an amount of 500 over a q of 250 gives 2. A zero q,
    // or a quotient that is not finite, gives price 0 while the amount is still stored.
    const double precio = q != 0 && std::isfinite(importe / q) ? importe / q : 0;
    int movimiento = 0;
    QString error;
    // Comes before the part because PARTMAT stores the number returned in movimiento. The price
    // and amount worked out above go to the part; the movement gets default amounts.
    if (!almacen->InsertarMovimiento(Linea.CodigoArticulo, Cabecera.Fecha, Cabecera.Hora, QStringLiteral("SOF"), 0,
                                     m->CodigoAlmacenOF(d->Orden), q, TImporte(), TImporte(), d->Orden, 0,
                                     Linea.NumeroLote, {}, Linea.Version, {}, almacen->UbicacionSalidaOF(d->Orden), {},
                                     movimiento, error))
        return FallaRecepcion(Error, error);
    // Lines are numbered within an order and component: with 3 as the highest, the next is 4. The
    // value(0) calls give an empty value instead of a bad index when no row came back.
    auto ultima = [&] {
        return qint64(NumeroValor(
            c.Execute(QStringLiteral("SELECT MAX(Linea) FROM PARTMAT WHERE NumeroOrden = ? AND CodigoComponente = ?"),
                      {d->Orden, d->Componente})
                .rows.value(0)
                .value(0)));
    };
    // The highest line is read again whenever a number is asked for, so a retry takes account of
    // rows other sessions have added meanwhile. r.Numero is the line finally written, the one the
    // link below must carry.
    const auto r = TNumeracion::InsertarConReintento(
        [&](int) { return ultima() + 1; },
        [&](qint64 linea) {
            return c.Execute(QStringLiteral("INSERT INTO PARTMAT (NumeroOrden, CodigoComponente, Linea, CodigoMaterial, "
                                            "NumeroLote, Version, Descripcion, Fecha, Hora, Cantidad, Precio, Importe, "
                                            "NumeroOperacion, NumeroMovimiento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                            "?, ?, ?)"),
                             {d->Orden, d->Componente, linea, Linea.CodigoArticulo, Linea.NumeroLote, Linea.Version,
                              Linea.Descripcion, Cabecera.Fecha, Cabecera.Hora, q, precio, importe, d->Operacion,
                              movimiento});
        },
        kIntentosLineaRecepcion);
    if (!r.Ok())
        return FallaRecepcion(Error, r.Motivo());
    const TSqlResult enlace = c.Execute(QStringLiteral("INSERT INTO PARTMATE (NumeroRegistro, Linea, NumeroOrden, "
                                                       "CodigoComponente, LineaParte) VALUES (?, ?, ?, ?, ?)"),
                                        {Linea.NumeroRegistro, Linea.Linea, d->Orden, d->Componente, r.Numero});
    return enlace.ok || FallaRecepcion(Error, enlace.error);
}

// FechaIdentifica serves the work-order hook alone; here the link identifies the part.
// MantenerStockEntradasComp is not consulted, so a part written before that switch changed is
// still removed. A line that never produced a part finds no rows and succeeds.
bool TRecepcionesProduccion::EliminarParteMateriales(const TCabeceraEntrada& Cabecera, const TLineaEntrada& Linea,
                                                     const QDate& FechaIdentifica, QString& Error)
{
    if (DestinoOrdenTrabajo(Linea.Destino)) {
        const auto& ot = MaterialesOrdenTrabajo().Eliminar;
        return ot ? ot(Cabecera, Linea, FechaIdentifica, Error)
                  : FallaRecepcion(Error, QStringLiteral("las órdenes de trabajo no están disponibles"));
    }
    TMDProduccion* m = Modulo();
    if (!m)
        return FallaRecepcion(Error, QStringLiteral("producción no está disponible"));
    TSqlConnection& c = m->Conexion();
    // Exactly the material part this line wrote, whatever other parts share its date and quantity.
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT P.NumeroOrden, P.CodigoComponente, P.Linea, P.NumeroMovimiento FROM PARTMATE E JOIN "
                       "PARTMAT P ON P.NumeroOrden = E.NumeroOrden AND P.CodigoComponente = E.CodigoComponente AND "
                       "P.Linea = E.LineaParte WHERE E.NumeroRegistro = ? AND E.Linea = ?"),
        {Linea.NumeroRegistro, Linea.Linea});
    if (!r.ok)
        return FallaRecepcion(Error, r.error);
    // The keys and movement numbers were read beforehand, so deleting the parts does not lose
    // them. The first failure stops the loop with earlier deletions already made.
    for (const auto& f : r.rows) {
        if (!m->AlmacenActivo()->EliminarMovimiento(int(NumeroValor(f[3]))))
            return FallaRecepcion(Error, QStringLiteral("¡ Movimiento no Eliminado !"));
        const TSqlResult d = c.Execute(
            QStringLiteral("DELETE FROM PARTMAT WHERE NumeroOrden = ? AND CodigoComponente = ? AND Linea = ?"),
            {f[0], f[1], f[2]});
        if (!d.ok)
            return FallaRecepcion(Error, d.error);
    }
    // Goes last and outside the loop, so a link whose part is no longer there is cleared too.
    const TSqlResult e = c.Execute(QStringLiteral("DELETE FROM PARTMATE WHERE NumeroRegistro = ? AND Linea = ?"),
                                   {Linea.NumeroRegistro, Linea.Linea});
    return e.ok || FallaRecepcion(Error, e.error);
}
