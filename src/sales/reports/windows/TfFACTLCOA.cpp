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
    const TCamposRango rango = Rango();
    rango(DesdeAlbaran, "DesdeAlbaran", QStringLiteral("Desde Albarán"), QStringLiteral("0"), 9);
    rango(HastaAlbaran, "HastaAlbaran", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFechaAlbaran, "DesdeFechaAlbaran", QStringLiteral("Desde Fecha Albarán"),
          FechaInicialListadoVentas(1, 1, true), 10);
    rango(HastaFechaAlbaran, "HastaFechaAlbaran", QStringLiteral("Hasta"),
          FechaInicialListadoVentas(31, 12, true), 10);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    SaltoPagina =
        CajaListadoVentas(opciones, "SaltoPagina", QStringLiteral("Salto de Página"), true);
    AplicarDtos = CajaListadoVentas(opciones, "AplicarDtos",
                                    QStringLiteral("Aplicar Dtos. Comercial y Especial"), false);
    QGroupBox* valoracion = PanelListadoVentas(this, Campos(), QStringLiteral("Valoración"));
    EnMonedaBase =
        BotonListadoVentas(valoracion, "EnMonedaBase", QStringLiteral("En Moneda Base"), true);
    EnMonedaOriginal =
        BotonListadoVentas(valoracion, "EnMonedaOriginal", QStringLiteral("En Moneda Original"));
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTLCOA::~TfFACTLCOA() = default;

bool TfFACTLCOA::DatosCorrectos()
{
    // The messages name the fields without the accent their captions carry.
    return RangosValidos({{DesdeAgente, "Desde Agente"},
                          {HastaAgente, "Hasta Agente"},
                          {DesdeCliente, "Desde Cliente"},
                          {HastaCliente, "Hasta Cliente"},
                          {DesdeAlbaran, "Desde Albaran"},
                          {HastaAlbaran, "Hasta Albaran"}},
                         DesdeFechaAlbaran, QStringLiteral("Desde Fecha Albaran"),
                         HastaFechaAlbaran, QStringLiteral("Hasta Fecha Albaran"));
}

TSeleccionComisiones TfFACTLCOA::Seleccion() const
{
    TSeleccionComisiones s;
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    s.DesdeAgente = entero(DesdeAgente);
    s.HastaAgente = entero(HastaAgente);
    s.DesdeNumero = entero(DesdeAlbaran);
    s.HastaNumero = entero(HastaAlbaran);
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeFecha = Fecha(DesdeFechaAlbaran);
    s.HastaFecha = Fecha(HastaFechaAlbaran);
    s.SaltoPagina = SaltoPagina->Checked();
    s.AplicarDtos = AplicarDtos->Checked();
    s.EnMonedaOriginal = EnMonedaOriginal->isChecked();
    return s;
}

void TfFACTLCOA::Listar()
{
    if (!m_facturacion) {
        FilasListadas.clear();
        PaginasPDF = 0;
        return;
    }
    EjecutarInformeVentas<TfFAQRLCOA>(*this, Seleccion(), false, *m_facturacion, FilasListadas,
                                      PaginasPDF);
}
