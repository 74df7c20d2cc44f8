#pragma once
// The VAT breakdown of a fiscal invoice as every record that declares it writes it: the whole
// invoice's breakdown, or the one of its deliveries or of its services. The TicketBAI records
// mark each VAT line with the surcharge / simplified regime (`Regimen`); the LROE requests
// have no such mark and name the non-subject cause "CausaNoSujecion".

#include "tax/services/FacturaFiscal.h"
#include "tax/services/FormatoFiscal.h"

#include <optional>

namespace formatofiscal
{

template <class Vista>
void EscribirDesglose(const Vista& vista, const TDesglose& d, std::optional<bool> Regimen)
{
    if (d.Sujeta) {
        const auto sujeta = vista.Sujeta();
        if (d.Sujeta->Exenta) {
            const auto e = sujeta.Exenta().Add();
            e.SetCausaExencion(d.Sujeta->Exenta->Causa);
            e.SetBaseImponible(FormatearImporte(d.Sujeta->Exenta->BaseImponible));
        }
        if (d.Sujeta->NoExenta) {
            const auto ne = sujeta.NoExenta().Add();
            ne.SetTipoNoExenta(d.Sujeta->NoExenta->Tipo);
            const auto desglose = ne.DesgloseIVA();
            for (const TDetalleNoExenta& g : d.Sujeta->NoExenta->Detalle) {
                const auto iva = desglose.Add();
                iva.SetBaseImponible(FormatearImporte(g.BaseImponible));
                iva.SetTipoImpositivo(FormatearPorcentaje(g.TipoImpositivo));
                iva.SetCuotaImpuesto(FormatearImporte(g.CuotaImpuesto));
                if (!g.TipoRecargoEquivalencia.EsCero()) {
                    iva.SetTipoRecargoEquivalencia(FormatearPorcentaje(g.TipoRecargoEquivalencia));
                    iva.SetCuotaRecargoEquivalencia(FormatearImporte(g.CuotaRecargoEquivalencia));
                }
                if constexpr (requires { iva.SetOperacionEnRecargoDeEquivalenciaORegimenSimplificado(QString()); })
                    if (Regimen)
                        iva.SetOperacionEnRecargoDeEquivalenciaORegimenSimplificado(
                            *Regimen ? QStringLiteral("S") : QStringLiteral("N"));
            }
        }
    }
    if (d.NoSujeta) {
        const auto ns = vista.NoSujeta().Add();
        if constexpr (requires { ns.SetCausaNoSujecion(QString()); })
            ns.SetCausaNoSujecion(d.NoSujeta->Causa);
        else
            ns.SetCausa(d.NoSujeta->Causa);
        ns.SetImporte(FormatearImporte(d.NoSujeta->Importe));
    }
}

// The invoice's own breakdown when it has one; otherwise that of its services or of its
// deliveries, as the invoice is one of services or not.
template <class VistaTipo>
void EscribirTipoDesglose(const VistaTipo& tipo, const TDatosFactura& datos, bool Servicios,
                          std::optional<bool> Regimen)
{
    if (datos.DesgloseFactura) {
        EscribirDesglose(tipo.DesgloseFactura(), *datos.DesgloseFactura, Regimen);
        return;
    }
    const auto op = tipo.DesgloseTipoOperacion();
    const TDesgloseOperacion d = datos.DesgloseOperacion.value_or(TDesgloseOperacion{});
    if (Servicios) {
        const auto v = op.PrestacionServicios();
        if (d.Servicio)
            EscribirDesglose(v, *d.Servicio, Regimen);
    } else {
        const auto v = op.Entrega();
        if (d.Entrega)
            EscribirDesglose(v, *d.Entrega, Regimen);
    }
}

} // namespace formatofiscal
