/*
 * Turns one document line into a launched order and answers with the new order number, or 0 and a
 * reason. Control runs straight down: the article and customer are looked up, a launch request is
 * filled from the line and the production parameters, and TLanzamientoOrden does the launch on the
 * same TMDProduccion. Any refusal before that call returns at once, so the launch is not reached.
 */
#include "production/core/LanzamientoPeticion.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "production/core/LanzamientoOrden.h"
#include "production/core/TMDProduccion.h"
#include "sales/orders/ServicioProduccion.h"

#include <cmath>

TRespuestaOrdenFabricacion LanzarOrdenPeticion(TMDProduccion& Produccion, const TPeticionOrdenFabricacion& Peticion)
{
    TSqlConnection& c = Produccion.Conexion();
    const TSqlResult articulo = c.Execute(
        QStringLiteral("SELECT ControlNumerosSerie FROM ARTICULO WHERE Codigo = ?"), {Peticion.CodigoArticulo});
    if (!articulo.ok || articulo.rows.isEmpty())
        return {0, QStringLiteral("¡ No Existe el Artículo !")};
    // Customer code 0 means the line has no customer, so the lookup is skipped and 0 goes on to
    // the launch.
    if (Peticion.CodigoCliente != 0 &&
        c.Execute(QStringLiteral("SELECT Codigo FROM CLIENTE WHERE Codigo = ?"), {Peticion.CodigoCliente}).rows.isEmpty())
        return {0, QStringLiteral("¡ No Existe el Cliente !")};

    TPeticionLanzamiento p;
    p.TipoLanzamiento = TextoValorRecortado(Produccion.Parametro(QStringLiteral("TipoLanzamiento")));
    p.IncluirEstructurasVariables = EsSI(TextoValorRecortado(Produccion.Parametro(QStringLiteral("SolicitarEstructurasVar"))));
    p.CodigoArticulo = Peticion.CodigoArticulo;
    p.CodigoCliente = Peticion.CodigoCliente;
    p.Cantidad = Peticion.Cantidad;
    p.NumeroPedido = Peticion.NumeroPedido;
    p.FechaOrden = p.FechaInicioPrevista = Reloj::Hoy();
    p.FechaEntrega = Peticion.FechaEntrega;
    p.CodigoAlmacen = Peticion.CodigoAlmacen;
    p.Observaciones = Peticion.Observaciones;
    p.CodigoRuta = Peticion.CodigoRuta;
    if (p.CodigoRuta.isEmpty()) {
        // A null Version is swapped for a non-null text because a comparison with SQL NULL matches
        // no row; COALESCE does the same for routes stored without a version.
        const TSqlResult ruta = c.Execute(QStringLiteral("SELECT TOP 1 CodigoRuta FROM RUTA WHERE CodigoArticulo = ? AND "
                                                         "COALESCE(Version, '') = ? AND Situacion <> 'Discontinuada' "
                                                         "ORDER BY CodigoRuta"),
                                          {Peticion.CodigoArticulo, Peticion.Version.isNull() ? QStringLiteral("") : Peticion.Version});
        // No matching route, or a failed read, leaves the code empty and the launch still goes
        // ahead with it.
        p.CodigoRuta = ruta.ok && !ruta.rows.isEmpty() ? TextoValor(ruta.rows[0][0]) : QString();
    }
    if (EsSI(TextoValorRecortado(articulo.rows[0][0]))) {
        // A serial range needs whole pieces: 5 truncates to 5 and asks for a range, while 2.5
        // truncates to 2, differs, and falls to "Auto", as does an empty range.
        const double piezas = std::trunc(Peticion.Cantidad);
        const QString rango = piezas == Peticion.Cantidad
                                  ? Produccion.SiguienteRangoNumerosSeriePorOF(Peticion.CodigoArticulo, Peticion.Cantidad)
                                  : QString();
        p.NumeroLote = rango.isEmpty() ? QStringLiteral("Auto") : rango;
    }
    p.CopiarDocumentosRuta = true;
    p.SinMensajeProgreso = true;
    const TResultadoLanzamiento r = TLanzamientoOrden(Produccion).Lanzar(p);
    if (r.Lanzada)
        return {r.NuevoNumeroOrden, {}};
    // The launch may fail without a reason, so a general text is supplied and the caller never
    // gets order 0 with nothing to show.
    return {0, r.Motivo.isEmpty() ? QStringLiteral("¡ No se ha podido lanzar la orden !") : r.Motivo};
}
