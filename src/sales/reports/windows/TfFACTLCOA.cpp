/*
 * Sets up the dialog for the agents' commissions per delivery note and passes its choices to the
 * report. One table of ranges, m_rangos, ties the parts together: the constructor fills it and
 * creates the boxes from it, and DatosCorrectos validates the same table. Seleccion then reads the
 * boxes, and Listar runs the report and receives its lines and page count.
 */
#include "sales/reports/windows/TfFACTLCOA.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRLCOA.h"

#include <QGroupBox>
#include <QRadioButton>

TfFACTLCOA::TfFACTLCOA(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLCOA"),
                         QStringLiteral("Listado de Liquidación de Comisiones de Albaranes"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    m_rangos = RangosAlbaranesListadoVentas(DesdeAlbaran, HastaAlbaran, DesdeCliente, HastaCliente,
                                            DesdeFechaAlbaran, HastaFechaAlbaran);
    // The entry holds the addresses of the two box pointers, not the pointers, which are still
    // null at this moment. It must be appended before CrearRangosListadoVentas, or the agent boxes
    // would not be created and Seleccion would read null pointers.
    m_rangos.append(
        {&DesdeAgente, &HastaAgente, "Agente", "Desde Agente", "Agente", TTipoRangoVentas::Codigo});
    CrearRangosListadoVentas(Rango(), m_rangos);
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    SaltoPagina =
        CajaListadoVentas(opciones, "SaltoPagina", QStringLiteral("Salto de Página"), true);
    AplicarDtos = CajaListadoVentas(opciones, "AplicarDtos",
                                    QStringLiteral("Aplicar Dtos. Comercial y Especial"), false);
    ValoracionListadoVentas(this, Campos(), EnMonedaBase, EnMonedaOriginal);
    Completar(true);
    ConsejosListadoVentas(*this);
}

TfFACTLCOA::~TfFACTLCOA() = default;

bool TfFACTLCOA::DatosCorrectos()
{
    return RangosValidosListadoVentas(m_rangos);
}

TSeleccionComisiones TfFACTLCOA::Seleccion() const
{
    TSeleccionComisiones s;
    s.DesdeAgente = EnteroListadoVentas(DesdeAgente);
    s.HastaAgente = EnteroListadoVentas(HastaAgente);
    s.DesdeNumero = EnteroListadoVentas(DesdeAlbaran);
    s.HastaNumero = EnteroListadoVentas(HastaAlbaran);
    s.DesdeCliente = EnteroListadoVentas(DesdeCliente);
    s.HastaCliente = EnteroListadoVentas(HastaCliente);
    s.DesdeFecha = FechaListadoVentas(DesdeFechaAlbaran);
    s.HastaFecha = FechaListadoVentas(HastaFechaAlbaran);
    s.SaltoPagina = SaltoPagina->Checked();
    s.AplicarDtos = AplicarDtos->Checked();
    // EnMonedaBase needs no field: it is the case in which this flag is false.
    s.EnMonedaOriginal = EnMonedaOriginal->isChecked();
    return s;
}

void TfFACTLCOA::Listar()
{
    // Without a sales module there is no reference to pass on, so the results of the previous run
    // are cleared here.
    if (!m_facturacion) {
        FilasListadas.clear();
        PaginasPDF = 0;
        return;
    }
    EjecutarInformeVentas<TfFAQRLCOA>(*this, Seleccion(), false, *m_facturacion, FilasListadas,
                                      PaginasPDF);
}
