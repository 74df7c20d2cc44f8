/*
 * Builds the selection dialog of the classified delivery-note listing, checks its boxes, turns
 * them into a plain selection and runs the report with it. The constructor creates every box that
 * the other methods dereference. DatosCorrectos decides whether the texts can be used, Seleccion
 * converts them without complaint, and Listar hands the result to the report and keeps the lines,
 * title and restrictions it prepared. Those kept values belong to the last run and are emptied at
 * the start of the next.
 */
#include "sales/reports/windows/TfFACTLAPE.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRLAPE.h"

#include <QRadioButton>

TfFACTLAPE::TfFACTLAPE(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLAPE"),
                         QStringLiteral("Listado Clasificado de Albaranes"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    // The members passed to rango start as null and are dereferenced unchecked in DatosCorrectos
    // and Seleccion, so a new range needs its call here before either method uses it.
    const TCamposRango rango = Rango();
    rango(DesdeAlbaran, "DesdeAlbaran", QStringLiteral("Desde Nº Albarán"), QStringLiteral("0"), 9);
    rango(HastaAlbaran, "HastaAlbaran", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFechaAlbaran, "DesdeFechaAlbaran", QStringLiteral("Desde Fecha Albarán"),
          FechaInicialListadoVentas(1, 1, true), 10);
    rango(HastaFechaAlbaran, "HastaFechaAlbaran", QStringLiteral("Hasta"),
          FechaInicialListadoVentas(31, 12, true), 10);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), {}, 30);
    // Article and grouping codes are compared as text, so their upper bounds are runs of z instead
    // of nines. Seleccion shortens this one: the 30 letters put here reach the report as 20.
    rango(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')),
          30);
    rango(DesdeFormaPago, "DesdeFormaPago", QStringLiteral("Desde F.Pago"), QStringLiteral("0"),
          20);
    rango(HastaFormaPago, "HastaFormaPago", QStringLiteral("Hasta"), QStringLiteral("9999"), 20);
    rango(DesdeTipoAgrupacion, "DesdeTipoAgrupacion", QStringLiteral("Desde T.Agrupación"), {}, 20);
    rango(HastaTipoAgrupacion, "HastaTipoAgrupacion", QStringLiteral("Hasta"), QStringLiteral("zz"),
          20);
    rango(DesdeCodigoAgente, "DesdeCodigoAgente", QStringLiteral("Desde Agente"),
          QStringLiteral("0"), 20);
    rango(HastaCodigoAgente, "HastaCodigoAgente", QStringLiteral("Hasta"), QStringLiteral("9999"),
          20);
    rango(DesdeResponsableCuenta, "DesdeResponsableCuenta", QStringLiteral("Desde Responsable"),
          QStringLiteral("0"), 20);
    rango(HastaResponsableCuenta, "HastaResponsableCuenta", QStringLiteral("Hasta"),
          QStringLiteral("9999"), 20);
    QGroupBox* clasificacion =
        PanelListadoVentas(this, Campos(), QStringLiteral("Tipo Clasificación"));
    // Qt makes radio buttons exclusive among those with the same parent, so classification and
    // valuation are created in separate panels; in one panel, choosing a valuation would clear the
    // classification. One button of each set starts checked, which gives Seleccion a definite
    // choice from the outset.
    PorAlbaran =
        BotonListadoVentas(clasificacion, "PorAlbaran", QStringLiteral("Por Nº Albarán"), true);
    PorCliente = BotonListadoVentas(clasificacion, "PorCliente", QStringLiteral("Por Cliente"));
    PorArticulo = BotonListadoVentas(clasificacion, "PorArticulo", QStringLiteral("Por Artículo "));
    PorAgente = BotonListadoVentas(clasificacion, "PorAgente", QStringLiteral("Por Agente"));
    PorResponsableCuenta = BotonListadoVentas(clasificacion, "PorResponsableCuenta",
                                              QStringLiteral("Por Responsable"));
    QGroupBox* valoracion = PanelListadoVentas(this, Campos(), QStringLiteral("Valoración"));
    SinValorar = BotonListadoVentas(valoracion, "SinValorar", QStringLiteral("Sin valorar"), true);
    EnMonedaBase = BotonListadoVentas(valoracion, "EnMonedaBase", QStringLiteral("En Moneda Base"));
    EnMonedaOriginal =
        BotonListadoVentas(valoracion, "EnMonedaOriginal", QStringLiteral("En Moneda Original"));
    QGroupBox* situacion = PanelListadoVentas(this, Campos(), QStringLiteral("Situación"));
    // These two are check boxes because both situations may be listed together. Only the pending
    // notes are ticked at first, and DatosCorrectos refuses the run when neither is.
    Pendientes = CajaListadoVentas(situacion, "Pendientes", QStringLiteral("Pendientes"), true);
    Facturados = CajaListadoVentas(situacion, "Facturados", QStringLiteral("Facturados"), false);
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    ImprimirSoloTotales = CajaListadoVentas(opciones, "ImprimirSoloTotales",
                                            QStringLiteral("Imprimir Sólo Totales"), false);
    ExcluirNoComputables = CajaListadoVentas(opciones, "ExcluirNoComputables",
                                             QStringLiteral("Excluir No Computables"), true);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTLAPE::~TfFACTLAPE() = default;

// Two independent checks decide the result: the ranges and the situation. The outcome of the
// ranges is kept in a variable instead of being returned at once, so that the second check still
// runs. With a bad customer number and no situation ticked, the user is told of both; with a bad
// number and a situation ticked, the final return still gives false.
bool TfFACTLAPE::DatosCorrectos()
{
    const bool rangos = RangosValidos({{DesdeAlbaran, "Desde Albaran"},
                                       {HastaAlbaran, "Hasta Albaran"},
                                       {DesdeCliente, "Desde Cliente"},
                                       {HastaCliente, "Hasta Cliente"},
                                       {DesdeCodigoAgente, "Desde Agente"},
                                       {HastaCodigoAgente, "Hasta Agente"},
                                       {DesdeResponsableCuenta, "Desde Responsable de Cuenta"},
                                       {HastaResponsableCuenta, "Hasta Responsable de Cuenta"}},
                                      DesdeFechaAlbaran, QStringLiteral("Desde Fecha Albaran"),
                                      HastaFechaAlbaran, QStringLiteral("Hasta Fecha Albaran"));
    // The situation is told even after a field's message.
    if (!Pendientes->Checked() && !Facturados->Checked()) {
        MensajeAviso(QStringLiteral("¡Debe escoger al menos una opción en el campo Situación!"));
        return false;
    }
    return rangos;
}

// Does no validation of its own, so a caller should have had DatosCorrectos accept the boxes
// first. The result is a value that holds no pointer to the boxes put in it here: later edits in
// the window do not alter a selection already taken.
TSeleccionAlbaranesClasificados TfFACTLAPE::Seleccion() const
{
    TSeleccionAlbaranesClasificados s;
    // Surrounding blanks are dropped before the conversion, and toLongLong gives 0 for a text that
    // is no number: " 42 " becomes 42, while "4x" becomes 0 without any message.
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    s.DesdeNumeroAlbaran = entero(DesdeAlbaran);
    s.HastaNumeroAlbaran = entero(HastaAlbaran);
    s.DesdeFecha = Fecha(DesdeFechaAlbaran);
    s.HastaFecha = Fecha(HastaFechaAlbaran);
    s.DesdeCodigoCliente = entero(DesdeCliente);
    s.HastaCodigoCliente = entero(HastaCliente);
    // Both article bounds are cut to their first 20 characters, so two texts that differ only from
    // the 21st character on select the same articles. The grouping bounds below are passed whole
    // and untrimmed.
    s.DesdeCodigoArticulo = DesdeArticulo->Text().left(20);
    s.HastaCodigoArticulo = HastaArticulo->Text().left(20);
    s.DesdeCodigoFPago = entero(DesdeFormaPago);
    s.HastaCodigoFPago = entero(HastaFormaPago);
    s.DesdeCodigoAgrupacion = DesdeTipoAgrupacion->Text();
    s.HastaCodigoAgrupacion = HastaTipoAgrupacion->Text();
    s.DesdeCodigoAgente = entero(DesdeCodigoAgente);
    s.HastaCodigoAgente = entero(HastaCodigoAgente);
    s.DesdeCodigoResponsableCuenta = entero(DesdeResponsableCuenta);
    s.HastaCodigoResponsableCuenta = entero(HastaResponsableCuenta);
    s.ListarPendientes = Pendientes->Checked();
    s.ListarFacturados = Facturados->Checked();
    s.SoloTotales = ImprimirSoloTotales->Checked();
    s.ExcluirNoComputables = ExcluirNoComputables->Checked();
    // The last checked valuation wins; the classification is the first checked, else by agent.
    if (SinValorar->isChecked())
        s.TipoValoracion = QStringLiteral("Sin Valorar");
    if (EnMonedaBase->isChecked())
        s.TipoValoracion = QStringLiteral("En Moneda Base");
    if (EnMonedaOriginal->isChecked())
        s.TipoValoracion = QStringLiteral("En Moneda Original");
    // PorAgente is not read here: the agent classification is what remains when the four other
    // buttons are unchecked. A new classification button therefore needs its own branch in this
    // chain, or its listing would come out by agent.
    s.TipoClasificacion = PorAlbaran->isChecked()             ? QStringLiteral("Albaran")
                          : PorCliente->isChecked()           ? QStringLiteral("Cliente")
                          : PorArticulo->isChecked()          ? QStringLiteral("Articulo")
                          : PorResponsableCuenta->isChecked() ? QStringLiteral("ResponsableCuenta")
                                                              : QStringLiteral("Agente");
    return s;
}

// Runs in two stages. QuickReportBeforePrint prepares the report from the database connection and
// can veto it through its second argument; Ejecutar then produces the output and returns the page
// count. A run stopped before the second stage, by a missing sales module or by the veto, leaves
// the results empty and PaginasPDF at 0, never the figures of the run before.
void TfFACTLAPE::Listar()
{
    LineasListadas.clear();
    TituloListado.clear();
    RestriccionesListado.clear();
    PaginasPDF = 0;
    if (!m_facturacion)
        return;
    TfFAQRLAPE informe(Seleccion(), SalidaListadoVentas(*this, false));
    bool imprimir = true;
    informe.QuickReportBeforePrint(m_facturacion->Conexion(), imprimir);
    if (!imprimir)
        return;
    // Copied out before Ejecutar, because informe is a local object and its lines, title and
    // restrictions go with it when the method ends.
    LineasListadas = informe.Lineas();
    TituloListado = informe.Marco().Informe().Titulo;
    RestriccionesListado = informe.Marco().Restricciones();
    PaginasPDF = informe.Ejecutar();
}
