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
    const TCamposRango rango = Rango();
    rango(DesdeAlbaran, "DesdeAlbaran", QStringLiteral("Desde Albarán"), QStringLiteral("0"), 9);
    rango(HastaAlbaran, "HastaAlbaran", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFechaAlbaran, "DesdeFechaAlbaran", QStringLiteral("Desde Fecha Albarán"),
          FechaInicialListadoVentas(1, 1, true), 10);
    rango(HastaFechaAlbaran, "HastaFechaAlbaran", QStringLiteral("Hasta"),
          FechaInicialListadoVentas(31, 12, true), 10);
    rango(DesdeTransportista, "DesdeTransportista", QStringLiteral("Desde Transportista"),
          QStringLiteral("0"), 4);
    rango(HastaTransportista, "HastaTransportista", QStringLiteral("Hasta"), QStringLiteral("9999"),
          4);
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
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTLENV::~TfFACTLENV() = default;

bool TfFACTLENV::DatosCorrectos()
{
    return RangosValidos({{DesdeTransportista, "Desde Transportista"},
                          {HastaTransportista, "Hasta Transportista"},
                          {DesdeCliente, "Desde Cliente"},
                          {HastaCliente, "Hasta Cliente"},
                          {DesdeAlbaran, "Desde Albaran"},
                          {HastaAlbaran, "Hasta Albaran"}},
                         DesdeFechaAlbaran, QStringLiteral("Desde Fecha Albaran"),
                         HastaFechaAlbaran, QStringLiteral("Hasta Fecha Albaran"));
}

TSeleccionEnviosTransportista TfFACTLENV::Seleccion() const
{
    TSeleccionEnviosTransportista s;
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    s.DesdeAlbaran = entero(DesdeAlbaran);
    s.HastaAlbaran = entero(HastaAlbaran);
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeFecha = Fecha(DesdeFechaAlbaran);
    s.HastaFecha = Fecha(HastaFechaAlbaran);
    s.DesdeTransportista = entero(DesdeTransportista);
    s.HastaTransportista = entero(HastaTransportista);
    s.TipoPortes = TipoPortes->Text();
    s.SaltoPagina = SaltoPagina->Checked();
    s.DetallarMembrete = DetallarMembrete->Checked();
    s.ValoracionPortes = ValoracionPortes->Checked();
    return s;
}

void TfFACTLENV::Listar()
{
    FilasListadas.clear();
    PaginasPDF = 0;
    if (!m_facturacion)
        return;
    TfFAQRLENV informe(Seleccion(), SalidaListadoVentas(*this, false));
    bool imprimir = true;
    informe.QuickReportBeforePrint(m_facturacion->Conexion(), imprimir);
    if (!imprimir)
        return;
    FilasListadas = informe.Filas();
    PaginasPDF = informe.Ejecutar();
}
