/*
 * Builds the selection form for the container statistics and runs their report. Unlike a plain
 * hand-over of the selection, Listar() drives TfFAQRESEN step by step: it prepares the report,
 * lets it call off the printing, and then keeps its rows and page count. Facturacion supplies the
 * connection and is required for a run, while the Almacen pointer is passed on as it is, null
 * included. Both fall back to the shared modules when the caller gives none.
 */
#include "sales/reports/windows/TfFACTESEN.h"

#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRESEN.h"
#include "stock/TMDAlmacen.h"

#include <QGroupBox>

TfFACTESEN::TfFACTESEN(QWidget* parent, TMDFacturacion* Facturacion, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTESEN"),
                         QStringLiteral("Estadística de Envases"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
    , m_almacen(Almacen ? Almacen : MDAlmacen())
{
    const TCamposRango rango = Rango();
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"),
          FechaInicialListadoVentas(1, 1, true), 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), FechaInicialListadoVentas(31, 12, true),
          10);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeAlbaran, "DesdeAlbaran", QStringLiteral("Desde Albarán"), QStringLiteral("0"),
          32767);
    rango(HastaAlbaran, "HastaAlbaran", QStringLiteral("Hasta"), QStringLiteral("999999999"),
          32767);
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    SaltoPagina =
        CajaListadoVentas(opciones, "SaltoPagina", QStringLiteral("Salto de Página"), true);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTESEN::~TfFACTESEN() = default;

bool TfFACTESEN::DatosCorrectos()
{
    // Covers all the fields that Seleccion() converts, because its toLongLong() would turn wrong
    // text into 0 and so move a bound unnoticed.
    return RangosValidos({{DesdeCliente, "Desde Cliente"},
                          {HastaCliente, "Hasta Cliente"},
                          {DesdeAlbaran, "Desde Albaran"},
                          {HastaAlbaran, "Hasta Albaran"}},
                         DesdeFecha, QStringLiteral("Desde Fecha"), HastaFecha,
                         QStringLiteral("Hasta Fecha"));
}

TSeleccionEstadisticaEnvases TfFACTESEN::Seleccion() const
{
    TSeleccionEstadisticaEnvases s;
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeAlbaran = entero(DesdeAlbaran);
    s.HastaAlbaran = entero(HastaAlbaran);
    s.SaltoPagina = SaltoPagina->Checked();
    return s;
}

void TfFACTESEN::Listar()
{
    // Emptied before the early returns, so a run that doesn't print leaves no rows or pages from
    // the previous one.
    FilasListadas.clear();
    PaginasPDF = 0;
    if (!m_facturacion)
        return;
    TfFAQRESEN informe(Seleccion(), SalidaListadoVentas(*this, false));
    bool imprimir = true;
    // Goes before the rows are read and can set imprimir to false, which ends the run with empty
    // results.
    informe.QuickReportBeforePrint(m_facturacion->Conexion(), m_almacen, imprimir);
    if (!imprimir)
        return;
    FilasListadas = informe.Filas();
    PaginasPDF = informe.Ejecutar();
}
