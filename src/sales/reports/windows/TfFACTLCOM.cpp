/*
 * Presents the commission listing per invoice with its collection control, valuation and options.
 * The ranges are created and read back by the base class, while this class adds the panels and
 * copies their state into the selection. Listar takes that selection afresh for each run and lets
 * the base produce the report and, if asked, settle the bills.
 */
#include "sales/reports/windows/TfFACTLCOM.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/BandasLiquidacionComisiones.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRLCOM.h"

#include <QGroupBox>
#include <QRadioButton>

TfFACTLCOM::TfFACTLCOM(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoComisionesFacturas(parent, QStringLiteral("fFACTLCOM"),
                                  QStringLiteral("Listado de Liquidación de Comisiones de Agente"),
                                  Facturacion)
{
    // Called without extra ranges, unlike in the listing by collection bills: the common ones are
    // enough here.
    CrearRangos();
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    SaltoPagina =
        CajaListadoVentas(opciones, "SaltoPagina", QStringLiteral("Salto de Página"), true);
    AplicarDtos = CajaListadoVentas(opciones, "AplicarDtos",
                                    QStringLiteral("Aplicar Dtos. Comercial y Especial"), false);
    MarcarEfectosLiquidados = CajaListadoVentas(opciones, "MarcarEfectosLiquidados",
                                                QStringLiteral("Marcar Efectos Liquidados"), false);
    QGroupBox* inclusion = PanelListadoVentas(this, Campos(), QString());
    IncluirLineasSinComision =
        CajaListadoVentas(inclusion, "IncluirLineasSinComision",
                          QStringLiteral("Incluir Líneas Sin Comisión"), false);
    IncluirEfectosNoContabilizados =
        CajaListadoVentas(inclusion, "IncluirEfectosNoContabilizados",
                          QStringLiteral("Incluir Efectos No Contabilizados"), false);
    QGroupBox* control = PanelListadoVentas(this, Campos(), QStringLiteral("Control de Cobros"));
    // The three control buttons share a panel, so Qt allows one at a time, and this one starts
    // checked. The two controls that follow therefore exclude each other.
    SinControl =
        BotonListadoVentas(control, "SinControl", QStringLiteral("Sin Control Cobros"), true);
    ControlFacturasCobradas = BotonListadoVentas(control, "ControlFacturasCobradas",
                                                 QStringLiteral("Control Facturas Cobradas"));
    ControlEfectosCobrados = BotonListadoVentas(control, "ControlEfectosCobrados",
                                                QStringLiteral("Control Efectos Cobrados"));
    ValoracionListadoVentas(this, Campos(), EnMonedaBase, EnMonedaOriginal);
    Completar(true);
    ConsejosListadoVentas(*this);
}

TfFACTLCOM::~TfFACTLCOM() = default;

TSeleccionComisiones TfFACTLCOM::Seleccion() const
{
    TSeleccionComisiones s;
    // Passes four fields of s separately besides s itself, because the selection types name them
    // differently: the invoice bounds are DesdeNumero and HastaNumero here, but DesdeFactura and
    // HastaFactura in the listing by collection bills.
    LeerRangos(s, s.DesdeNumero, s.HastaNumero, s.DesdeFecha, s.HastaFecha);
    // Three buttons become two flags. SinControl is not read, being the case where both are false;
    // choosing the control of collected bills gives false here and true in the next line.
    s.ControlFacturasCobradas = ControlFacturasCobradas->isChecked();
    s.ControlEfectosCobrados = ControlEfectosCobrados->isChecked();
    s.SaltoPagina = SaltoPagina->Checked();
    s.AplicarDtos = AplicarDtos->Checked();
    s.MarcarEfectosLiquidados = MarcarEfectosLiquidados->Checked();
    s.EnMonedaOriginal = EnMonedaOriginal->isChecked();
    s.IncluirLineasSinComision = IncluirLineasSinComision->Checked();
    s.IncluirEfectosNoContabilizados = IncluirEfectosNoContabilizados->Checked();
    return s;
}

void TfFACTLCOM::Listar()
{
    ListarYLiquidar<TfFAQRLCOM>(Seleccion(), FilasListadas);
}
