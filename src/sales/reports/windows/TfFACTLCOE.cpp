/*
 * Offers the commission listing by collection bills, adding a due-date range and four options to
 * the invoice ranges it shares with its base class. Seleccion joins what the base reads with what
 * this window reads, and Listar gives that to the base's run, which lists and can then settle the
 * bills.
 */
#include "sales/reports/windows/TfFACTLCOE.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/BandasLiquidacionComisiones.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRLCOE.h"

#include <QGroupBox>

TfFACTLCOE::TfFACTLCOE(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoComisionesFacturas(
          parent, QStringLiteral("fFACTLCOE"),
          QStringLiteral("Listado de Liquidación de Comisiones por Efectos de Cobro y Baremos"),
          Facturacion)
{
    // The due dates are checked too: a text that is no date would stop the run half-way.
    CrearRangos({{&DesdeFechaVto, &HastaFechaVto, "FechaVto", "Desde Fecha Vto.", "Fecha Vto.",
                  TTipoRangoVentas::Fecha}});
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    SaltoPagina = CajaListadoVentas(opciones, "SaltoPagina", QStringLiteral("Salto Pagina"), true);
    ControlEfectosCobrados = CajaListadoVentas(opciones, "ControlEfectosCobrados",
                                               QStringLiteral("Control Efectos Cobrados"), true);
    MarcarEfectosLiquidados = CajaListadoVentas(opciones, "MarcarEfectosLiquidados",
                                                QStringLiteral("Marcar Efectos Liquidados"), false);
    IncluirEfectosNoContabilizados =
        CajaListadoVentas(opciones, "IncluirEfectosNoContabilizados",
                          QStringLiteral("Incluir Efectos No Contabilizados"), false);
    Completar(true);
    ConsejosListadoVentas(*this);
}

TfFACTLCOE::~TfFACTLCOE() = default;

// Two sources fill the selection: LeerRangos takes the ranges common to the invoice commission
// listings, and the lines after it add the due dates and options. A range added in the constructor
// has to be read here as well, since LeerRangos is not told about it.
TSeleccionComisionesEfectos TfFACTLCOE::Seleccion() const
{
    TSeleccionComisionesEfectos s;
    LeerRangos(s, s.DesdeFactura, s.HastaFactura, s.DesdeFechaFactura, s.HastaFechaFactura);
    s.DesdeFechaVto = FechaListadoVentas(DesdeFechaVto);
    s.HastaFechaVto = FechaListadoVentas(HastaFechaVto);
    s.ControlEfectosCobrados = ControlEfectosCobrados->Checked();
    // Starts unticked, so settling the bills takes a deliberate choice by the user.
    s.MarcarEfectosLiquidados = MarcarEfectosLiquidados->Checked();
    s.IncluirEfectosNoContabilizados = IncluirEfectosNoContabilizados->Checked();
    s.SaltoPagina = SaltoPagina->Checked();
    return s;
}

void TfFACTLCOE::Listar()
{
    ListarYLiquidar<TfFAQRLCOE>(Seleccion(), FilasListadas);
}
