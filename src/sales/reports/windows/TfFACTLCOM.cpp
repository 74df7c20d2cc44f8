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
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLCOM"),
                         QStringLiteral("Listado de Liquidación de Comisiones de Agente"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    const TCamposRango rango = Rango();
    rango(DesdeFactura, "DesdeFactura", QStringLiteral("Desde Factura"), QStringLiteral("0"), 9);
    rango(HastaFactura, "HastaFactura", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFechaFactura, "DesdeFechaFactura", QStringLiteral("Desde Fecha Factura"),
          FechaInicialListadoVentas(1, 1, true), 10);
    rango(HastaFechaFactura, "HastaFechaFactura", QStringLiteral("Hasta"),
          FechaInicialListadoVentas(31, 12, true), 10);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    rango(DesdeFechaOperacion, "DesdeFechaOperacion", QStringLiteral("Desde F.Operación"),
          FechaInicialListadoVentas(1, 1, true), 10);
    rango(HastaFechaOperacion, "HastaFechaOperacion", QStringLiteral("Hasta"),
          FechaInicialListadoVentas(31, 12, true), 10);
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
    SinControl =
        BotonListadoVentas(control, "SinControl", QStringLiteral("Sin Control Cobros"), true);
    ControlFacturasCobradas = BotonListadoVentas(control, "ControlFacturasCobradas",
                                                 QStringLiteral("Control Facturas Cobradas"));
    ControlEfectosCobrados = BotonListadoVentas(control, "ControlEfectosCobrados",
                                                QStringLiteral("Control Efectos Cobrados"));
    QGroupBox* valoracion = PanelListadoVentas(this, Campos(), QStringLiteral("Valoración"));
    EnMonedaBase =
        BotonListadoVentas(valoracion, "EnMonedaBase", QStringLiteral("En Moneda Base"), true);
    EnMonedaOriginal =
        BotonListadoVentas(valoracion, "EnMonedaOriginal", QStringLiteral("En Moneda Original"));
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTLCOM::~TfFACTLCOM() = default;

bool TfFACTLCOM::DatosCorrectos()
{
    if (!EnterosValidos({{DesdeAgente, "Desde Agente"},
                         {HastaAgente, "Hasta Agente"},
                         {DesdeCliente, "Desde Cliente"},
                         {HastaCliente, "Hasta Cliente"},
                         {DesdeFactura, "Desde Factura"},
                         {HastaFactura, "Hasta Factura"}}))
        return false;
    return FechasValidasListadoVentas({{DesdeFechaFactura, "Desde Fecha Factura"},
                                       {HastaFechaFactura, "Hasta Fecha Factura"},
                                       {DesdeFechaOperacion, "Desde Fecha Operación"},
                                       {HastaFechaOperacion, "Hasta Fecha Operación"}});
}

TSeleccionComisiones TfFACTLCOM::Seleccion() const
{
    TSeleccionComisiones s;
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    s.DesdeAgente = entero(DesdeAgente);
    s.HastaAgente = entero(HastaAgente);
    s.DesdeNumero = entero(DesdeFactura);
    s.HastaNumero = entero(HastaFactura);
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeFecha = Fecha(DesdeFechaFactura);
    s.HastaFecha = Fecha(HastaFechaFactura);
    s.DesdeFechaOperacion = Fecha(DesdeFechaOperacion);
    s.HastaFechaOperacion = Fecha(HastaFechaOperacion);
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
    FilasListadas.clear();
    EfectosMarcados = PaginasPDF = 0;
    if (!m_facturacion)
        return;
    const TSeleccionComisiones s = Seleccion();
    TfFAQRLCOM informe(s, SalidaListadoVentas(*this, false));
    bool imprimir = true;
    informe.QuickReportBeforePrint(*m_facturacion, imprimir);
    if (!imprimir)
        return;
    FilasListadas = informe.Filas();
    PaginasPDF = informe.Ejecutar();
    EfectosMarcados =
        LiquidarEfectosListados(*m_facturacion, s.MarcarEfectosLiquidados, informe.Efectos());
}
