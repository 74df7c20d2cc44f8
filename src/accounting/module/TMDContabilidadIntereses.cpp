// Interest on the bills of an invoice due more than a year after it: the legal rate of a date,
// the rate two amounts imply, and each bill's interest split into the exercises it spans.
#include "accounting/module/TMDContabilidad.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"

#include <cmath>

namespace
{
// A bill is long-term when it falls due more than this many days after its invoice.
constexpr int kDiasLargoPlazo = 365;

double Finito(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

// Whole days from one date to another, by the calendar (never a timestamp plus a number).
int Dias(const QDateTime& Desde, const QDateTime& Hasta)
{
    return int(Desde.date().daysTo(Hasta.date()));
}

bool EsEmitida(const QString& TipoDocumento)
{
    return TipoDocumento == QLatin1String("Emitida");
}
} // namespace

bool TMDContabilidad::HayContabilizacionIntereses(int Ejercicio, int NumeroFactura, const QString& TipoDocumento)
{
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT FechaFactura, FechaVencimiento FROM ") +
                                      Tabla(EsEmitida(TipoDocumento) ? QStringLiteral("COBRO") : QStringLiteral("PAGO")) +
                                      QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ?"),
                                  {Ejercicio, NumeroFactura});
    if (!r.ok)
        return false;
    for (const auto& f : r.rows) {
        const QDateTime factura = SqlDateTimeArgument(f[0]), vencimiento = SqlDateTimeArgument(f[1]);
        if (factura.isValid() && vencimiento.isValid() && Dias(factura, vencimiento) > kDiasLargoPlazo)
            return true;
    }
    return false;
}

double TMDContabilidad::GetInteresTabla(const QDateTime& FechaReferencia)
{
    return Escalar(QStringLiteral("SELECT TOP 1 PorcentajeInteres FROM ") + Tabla(QStringLiteral("INTERES")) +
                       QStringLiteral(" WHERE FechaInicioVigencia <= ? ORDER BY FechaInicioVigencia DESC"),
                   {FechaReferencia})
        .toDouble();
}

double TMDContabilidad::GetTIR(double ImporteFinal, double ImporteInicial, const QDateTime& FechaReferencia,
                               const QDateTime& FechaVencimiento)
{
    // Both dates count: a year from 1 March to 28 February next is 365 days.
    const double ratio = Finito(ImporteFinal / ImporteInicial);
    const double dias = Dias(FechaReferencia, FechaVencimiento) + 1;
    const double exponente = Finito(1.0 / (dias / 365.0));
    return Redondear(4, std::pow(ratio, exponente) - 1.0);
}

TImporte TMDContabilidad::CalculaInteresesFactura(int Ejercicio, int NumeroDocumento, const QString& TipoDocumento,
                                                  QString& ListaIntereses)
{
    ListaIntereses.clear();
    const bool emitida = EsEmitida(TipoDocumento);
    const TSqlResult factura = Ejecutar(
        QStringLiteral("SELECT BaseImponible1, BaseImponible2, BaseImponible3, ImporteIVA1, ImporteIVA2, ImporteIVA3, "
                       "ImporteRgo1, ImporteRgo2, ImporteRgo3, ImporteRgoFinanciacion FROM ") +
            Tabla(emitida ? QStringLiteral("EMITIDA") : QStringLiteral("RECIBIDA")) +
            QStringLiteral(" WHERE Ejercicio = ? AND NumeroDocumento = ?"),
        {Ejercicio, NumeroDocumento});
    if (!factura.ok || factura.rows.isEmpty())
        return {};
    const auto& v = factura.rows[0];
    auto n = [&v](int i) { return v[i].toDouble(); };
    const double financiacion = n(9);
    const bool explicito = !EsCero(financiacion);
    double ti = 0, tf = 0;
    if (explicito) {
        // The invoice states its financing surcharge: the bills carry it with its VAT.
        const double base = n(0) + n(1) + n(2) - financiacion;
        const double iva = n(3) + n(4) + n(5) + (emitida ? n(6) + n(7) + n(8) : 0.0);
        ti = Finito(iva / base);
        tf = Finito(financiacion / base);
        if (EsCero(ti + tf))
            return {};
    }
    const TSqlResult efectos = Ejecutar(QStringLiteral("SELECT NumeroOrden, FechaFactura, FechaVencimiento, Importe FROM ") +
                                            Tabla(emitida ? QStringLiteral("COBRO") : QStringLiteral("PAGO")) +
                                            QStringLiteral(" WHERE Ejercicio = ? AND NumeroEfecto = ? ORDER BY NumeroOrden"),
                                        {Ejercicio, NumeroDocumento});
    if (!efectos.ok)
        return {};
    const int decimales = TModuloDatos::DecimalesMonedaBase;
    auto redondeado = [decimales](double x) { return TImporte::DeDouble(Finito(x)).Redondeado(decimales); };
    TImporte total;
    for (const auto& e : efectos.rows) {
        const QDateTime fechaFactura = SqlDateTimeArgument(e[1]), vencimiento = SqlDateTimeArgument(e[2]);
        if (!fechaFactura.isValid() || !vencimiento.isValid() || Dias(fechaFactura, vencimiento) <= kDiasLargoPlazo)
            continue;
        const QString orden = e[0].toString();
        const double importe = e[3].toDouble();
        int pendientes = Dias(fechaFactura, vencimiento);
        double k = 0;
        TImporte principal, final;
        if (!explicito) {
            k = GetInteresTabla(fechaFactura) / 100.0;
            principal = redondeado(importe / std::pow(1.0 + k, (pendientes + 1) / 365.0));
            final = TImporte::DeDouble(importe);
        } else {
            principal = redondeado(importe / (ti + tf + 1.0));
            final = redondeado((tf + 1.0) * principal.ADouble());
            k = GetTIR(final.ADouble(), principal.ADouble(), fechaFactura.addDays(1), vencimiento);
        }
        // One line per exercise the bill spans, from the day after the invoice to its due date;
        // the last takes what is left to the bill's amount.
        const QDate desdeFactura = fechaFactura.date().addDays(1);
        for (int i = 0; pendientes > 0 && i < 1000; ++i) {
            const QDate desde = qMax(GetFechaInicioEjercicio(Ejercicio + i), desdeFactura);
            const QDate hasta = qMin(GetFechaFinEjercicio(Ejercicio + i), vencimiento.date());
            if (hasta < desde)
                continue;
            const int dias = int(desde.daysTo(hasta)) + 1;
            pendientes -= dias;
            const TImporte alcanzado =
                pendientes > 0 ? redondeado(std::pow(1.0 + k, dias / 365.0) * principal.ADouble()) : final;
            const TImporte interes = alcanzado - principal;
            ListaIntereses += hasta.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('|') + interes.Texto(decimales) +
                              QLatin1Char('|') + orden + QStringLiteral("\r\n");
            total += interes;
            principal = alcanzado;
        }
    }
    return total;
}
