/*
 * Gathers the ranges and options of the shipments listing and runs the report TfFAQRLENV with
 * them. One list, m_rangos, describes the from/to fields: the constructor creates the edits from
 * it and DatosCorrectos checks them through it, while Seleccion reads the edits directly. Listar
 * prepares the report, keeps its rows and only then prints it.
 */
#include "sales/reports/windows/TfFACTLENV.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRLENV.h"

#include <QFormLayout>
#include <QGroupBox>

TfFACTLENV::TfFACTLENV(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLENV"),
                         QStringLiteral("Listado de Envíos por Transportista"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    m_rangos = RangosAlbaranesListadoVentas(DesdeAlbaran, HastaAlbaran, DesdeCliente, HastaCliente,
                                            DesdeFechaAlbaran, HastaFechaAlbaran);
    // The entry holds the addresses of the member pointers, not the edits, which are still null
    // here. It must be appended before CrearRangosListadoVentas gets the list, or the carrier
    // fields would not be created and Seleccion would read null pointers.
    m_rangos.append({&DesdeTransportista, &HastaTransportista, "Transportista",
                     "Desde Transportista", "Transportista", TTipoRangoVentas::Codigo});
    CrearRangosListadoVentas(Rango(), m_rangos);
    TipoPortes = new TComboBox(this);
    TipoPortes->SetName(QStringLiteral("TipoPortes"));
    TipoPortes->SetStyle(csDropDown);
    TipoPortes->SetItems({QStringLiteral("Todos"), QStringLiteral("Debidos"),
                          QStringLiteral("Pagados"), QStringLiteral("En Factura"),
                          QStringLiteral("Reposición")});
    TipoPortes->SetItemIndex(0);
    Campos()->addRow(QStringLiteral("Tipo de Portes"), TipoPortes);
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    SaltoPagina =
        CajaListadoVentas(opciones, "SaltoPagina", QStringLiteral("Salto de Página"), true);
    DetallarMembrete = CajaListadoVentas(opciones, "DetallarMembrete",
                                         QStringLiteral("Detallar Membrete del Cliente"), false);
    ValoracionPortes = CajaListadoVentas(opciones, "ValoracionPortes",
                                         QStringLiteral("Valoración de Portes"), false);
    Completar(true);
    ConsejosListadoVentas(*this);
}

TfFACTLENV::~TfFACTLENV() = default;

bool TfFACTLENV::DatosCorrectos()
{
    // The same list that created the fields is checked, so a range added to m_rangos is validated
    // too, but it still has to be read in Seleccion.
    return RangosValidosListadoVentas(m_rangos);
}

TSeleccionEnviosTransportista TfFACTLENV::Seleccion() const
{
    TSeleccionEnviosTransportista s;
    s.DesdeAlbaran = EnteroListadoVentas(DesdeAlbaran);
    s.HastaAlbaran = EnteroListadoVentas(HastaAlbaran);
    s.DesdeCliente = EnteroListadoVentas(DesdeCliente);
    s.HastaCliente = EnteroListadoVentas(HastaCliente);
    s.DesdeFecha = FechaListadoVentas(DesdeFechaAlbaran);
    s.HastaFecha = FechaListadoVentas(HastaFechaAlbaran);
    s.DesdeTransportista = EnteroListadoVentas(DesdeTransportista);
    s.HastaTransportista = EnteroListadoVentas(HastaTransportista);
    // The kind of carriage travels as its text and not as an index, so rewording an item in the
    // constructor changes the value the report receives.
    s.TipoPortes = TipoPortes->Text();
    s.SaltoPagina = SaltoPagina->Checked();
    s.DetallarMembrete = DetallarMembrete->Checked();
    s.ValoracionPortes = ValoracionPortes->Checked();
    return s;
}

void TfFACTLENV::Listar()
{
    // The results are reset before the first return, so a run that stops early leaves no rows and
    // 0 pages.
    FilasListadas.clear();
    PaginasPDF = 0;
    if (!m_facturacion)
        return;
    TfFAQRLENV informe(Seleccion(), SalidaListadoVentas(*this, false));
    bool imprimir = true;
    // The report can set imprimir to false here, and then nothing is printed and no rows are kept.
    informe.QuickReportBeforePrint(m_facturacion->Conexion(), imprimir);
    if (!imprimir)
        return;
    // The report is local to this call, so its rows are taken into the member before it goes out
    // of scope.
    FilasListadas = informe.Filas();
    PaginasPDF = informe.Ejecutar();
}
