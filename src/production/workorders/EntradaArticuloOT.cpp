// The work order's finished article into stock: one "EOF" movement valued at the order's real cost.
#include "production/workorders/ServicioOrdenesTrabajo.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "production/workorders/FabricacionComun.h"
#include "stock/TMDAlmacen.h"

#include <QTime>

using namespace fabricacion;

// Closes the stock side of a work order: asks for the quantity produced, values it at the order's
// real cost and inserts one stock movement. CierreConEntradaArticulo decides from the new and
// previous rows whether a change closes the order, and GenerarMovimientoEntradaArticulo then does
// the work on the header row. ValorarEntradaArticulo turns cost and quantity into amount and unit
// price; it divides by the quantity, so its caller must have ruled out zero first.
void TServicioOrdenesTrabajo::ValorarEntradaArticulo(const TImporte& Valoracion, double Cantidad, TImporte& Importe,
                                                     TImporte& Precio)
{
    Importe = Valoracion.Redondeado(TModuloDatos::DecimalesMonedaBase);
    // The price comes from the rounded amount and is rounded again, so price by quantity may miss
    // the amount: 100 for 3 pieces gives 33.33, and 3 x 33.33 is 99.99. Both values therefore go
    // to the movement.
    Precio = (Importe / TImporte::DeDouble(Cantidad)).Redondeado(2);
}

bool TServicioOrdenesTrabajo::CierreConEntradaArticulo(const QVariantMap& Fila, const QVariantMap& Anterior,
                                                       const QString& Control)
{
    const auto texto = [](const QVariantMap& m, const char* campo) {
        return TextoValorRecortado(m.value(QLatin1String(campo)));
    };
    const QDateTime fechaFinal = FechaHoraDeValor(Fila.value(QStringLiteral("FechaFinal")));
    // The previous situation must differ, so saving an order that was already closed does not
    // count as closing it again.
    return (Control.isEmpty() || Control == QLatin1String("EditSituacion")) &&
           texto(Fila, "Situacion") == QLatin1String("Cerrada") && texto(Anterior, "Situacion") != texto(Fila, "Situacion") &&
           fechaFinal.isValid() && !EsFechaVacia(fechaFinal) && !texto(Fila, "CodigoArticulo").isEmpty();
}

bool TServicioOrdenesTrabajo::GenerarMovimientoEntradaArticulo(const QVariantMap& Cabecera)
{
    const QDateTime fechaFinal = FechaHoraDeValor(Cabecera.value(QStringLiteral("FechaFinal")));
    if (!fechaFinal.isValid() || EsFechaVacia(fechaFinal)) {
        MensajeAviso(QStringLiteral("¡Debe introducir la Fecha de Finalización previamente!"));
        return false;
    }
    QString respuesta = ValorATexto(NumeroValor(Cabecera.value(QStringLiteral("Cantidad"))));
    MensajePeticion(QStringLiteral("Introduzca la Cantidad: "), respuesta);
    if (!EsNumeroValido(respuesta.trimmed(), QStringLiteral("Cantidad")))
        return false;
    const double cantidad = TextoANumero(respuesta.trimmed());
    // A zero quantity ends here without a message, before the division that needs it.
    if (cantidad == 0)
        return false;
    const int numero = int(NumeroValor(Cabecera.value(QStringLiteral("NumeroOrden"))));
    TImporte importe, precio;
    ValorarEntradaArticulo(m_fabricacion.ValoracionRealOrden(numero), cantidad, importe, precio);
    TMDAlmacen& almacen = Almacen();
    int movimiento = 0;
    QString error;
    // The day comes from the order's final date, while the time argument joins the current time to
    // the empty date's day.
    if (!almacen.InsertarMovimiento(TextoValorRecortado(Cabecera.value(QStringLiteral("CodigoArticulo"))),
                                    fechaFinal, QDateTime(FechaVacia().date(), QTime::currentTime()),
                                    QStringLiteral("EOF"),
                                    int(NumeroValor(Cabecera.value(QStringLiteral("CodigoCliente")))),
                                    almacen.Parametros().AlmacenFabricacion, cantidad, precio, importe, numero, 0, {},
                                    {}, {}, {}, {}, {}, movimiento, error)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible generar el movimiento!"));
        return false;
    }
    return movimiento > 0;
}
