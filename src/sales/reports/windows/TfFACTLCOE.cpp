#include "sales/reports/windows/TfFACTLCOE.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/BandasLiquidacionComisiones.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRLCOE.h"

#include <QGroupBox>

TfFACTLCOE::TfFACTLCOE(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(
          parent, QStringLiteral("fFACTLCOE"),
          QStringLiteral("Listado de Liquidación de Comisiones por Efectos de Cobro y Baremos"))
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
    rango(DesdeFechaVto, "DesdeFechaVto", QStringLiteral("Desde Fecha Vto."),
          FechaInicialListadoVentas(1, 1, true), 10);
    rango(HastaFechaVto, "HastaFechaVto", QStringLiteral("Hasta"),
          FechaInicialListadoVentas(31, 12, true), 10);
    rango(DesdeFechaOperacion, "DesdeFechaOperacion", QStringLiteral("Desde F.Operación"),
          FechaInicialListadoVentas(1, 1, true), 10);
    rango(HastaFechaOperacion, "HastaFechaOperacion", QStringLiteral("Hasta"),
          FechaInicialListadoVentas(31, 12, true), 10);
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
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTLCOE::~TfFACTLCOE() = default;

bool TfFACTLCOE::DatosCorrectos()
{
    if (!EnterosValidos({{DesdeAgente, "Desde Agente"},
                         {HastaAgente, "Hasta Agente"},
                         {DesdeCliente, "Desde Cliente"},
                         {HastaCliente, "Hasta Cliente"},
                         {DesdeFactura, "Desde Factura"},
                         {HastaFactura, "Hasta Factura"}}))
        return false;
    // The due dates are checked too: a text that is no date would stop the run half-way.
    return FechasValidasListadoVentas({{DesdeFechaFactura, "Desde Fecha Factura"},
                                       {HastaFechaFactura, "Hasta Fecha Factura"},
                                       {DesdeFechaOperacion, "Desde Fecha Operación"},
                                       {HastaFechaOperacion, "Hasta Fecha Operación"},
                                       {DesdeFechaVto, "Desde Fecha Vto."},
                                       {HastaFechaVto, "Hasta Fecha Vto."}});
}

TSeleccionComisionesEfectos TfFACTLCOE::Seleccion() const
{
    TSeleccionComisionesEfectos s;
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    s.DesdeAgente = entero(DesdeAgente);
    s.HastaAgente = entero(HastaAgente);
    s.DesdeFactura = entero(DesdeFactura);
    s.HastaFactura = entero(HastaFactura);
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeFechaFactura = Fecha(DesdeFechaFactura);
    s.HastaFechaFactura = Fecha(HastaFechaFactura);
    s.DesdeFechaVto = Fecha(DesdeFechaVto);
    s.HastaFechaVto = Fecha(HastaFechaVto);
    s.DesdeFechaOperacion = Fecha(DesdeFechaOperacion);
    s.HastaFechaOperacion = Fecha(HastaFechaOperacion);
    s.ControlEfectosCobrados = ControlEfectosCobrados->Checked();
    s.MarcarEfectosLiquidados = MarcarEfectosLiquidados->Checked();
    s.IncluirEfectosNoContabilizados = IncluirEfectosNoContabilizados->Checked();
    s.SaltoPagina = SaltoPagina->Checked();
    return s;
}

void TfFACTLCOE::Listar()
{
    FilasListadas.clear();
    EfectosMarcados = PaginasPDF = 0;
    if (!m_facturacion)
        return;
    const TSeleccionComisionesEfectos s = Seleccion();
    TfFAQRLCOE informe(s, SalidaListadoVentas(*this, false));
    bool imprimir = true;
    informe.QuickReportBeforePrint(*m_facturacion, imprimir);
    if (!imprimir)
        return;
    FilasListadas = informe.Filas();
    PaginasPDF = informe.Ejecutar();
    EfectosMarcados =
        LiquidarEfectosListados(*m_facturacion, s.MarcarEfectosLiquidados, informe.Efectos());
}
