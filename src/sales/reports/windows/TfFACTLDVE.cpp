/*
 * Collects the limits and options of the sales journal and produces up to two reports from them,
 * the journal in detail and the summary of tax bases. DatosCorrectos validates the boxes and
 * Seleccion turns them into one value, which Listar passes to both reports. The tick boxes for
 * detail and summary are not part of that value; Listar reads them itself to choose the reports.
 * Both reports add to the same page count and list of created reports, and a cancelled journal
 * also stops the summary.
 */
#include "sales/reports/windows/TfFACTLDVE.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/ListadoBandas.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"
#include "sales/reports/windows/TfFAQRLDV2.h"
#include "sales/reports/windows/TfFAQRLDVE.h"

#include <QFormLayout>
#include <QRadioButton>

#include <optional>

TfFACTLDVE::TfFACTLDVE(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLDVE"),
                         QStringLiteral("Listado del Diario de Ventas"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    const TCamposRango rango = Rango();
    rango(DesdeFactura, "DesdeFactura", QStringLiteral("Desde Factura"), QStringLiteral("0"), 9);
    rango(HastaFactura, "HastaFactura", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeFechaFactura, "DesdeFechaFactura", QStringLiteral("Desde Fecha Factura"),
          FechaInicialListadoVentas(1, 1, false), 10);
    rango(HastaFechaFactura, "HastaFechaFactura", QStringLiteral("Hasta"),
          FechaInicialListadoVentas(31, 12, false), 10);
    rango(DesdeFechaOperacion, "DesdeFechaOperacion", QStringLiteral("Desde Fecha Operación"),
          FechaInicialListadoVentas(1, 1, false), 10);
    rango(HastaFechaOperacion, "HastaFechaOperacion", QStringLiteral("Hasta"),
          FechaInicialListadoVentas(31, 12, false), 10);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    rango(DesdeResponsableCuenta, "DesdeResponsableCuenta", QStringLiteral("Desde Responsable"),
          QStringLiteral("0"), 4);
    rango(HastaResponsableCuenta, "HastaResponsableCuenta", QStringLiteral("Hasta"),
          QStringLiteral("9999"), 4);
    // The lambda captures this and reads the window's state when the button is clicked, not when
    // it is created.
    pbRangoGruposAnalisis =
        BotonGruposAnalisisVentas(this, Campos(), [this] { pbRangoGruposAnalisisClick(); });
    QGroupBox* origen = PanelListadoVentas(this, Campos(), QStringLiteral("Origen Documentos"));
    // All eight origins start ticked, so an untouched dialog leaves none of them out. Each has its
    // own flag in the selection; a new origin needs a box here and a line in Seleccion.
    ListarFacturasNacionales =
        CajaListadoVentas(origen, "ListarFacturasNacionales", QStringLiteral("Nacional"), true);
    ListarFacturasIntracomunitarias = CajaListadoVentas(origen, "ListarFacturasIntracomunitarias",
                                                        QStringLiteral("Intracomunitario"), true);
    ListarFacturasIntracomunitariasSP = CajaListadoVentas(
        origen, "ListarFacturasIntracomunitariasSP", QStringLiteral("Intracomunitario SP"), true);
    ListarFacturasExtracomunitarias = CajaListadoVentas(origen, "ListarFacturasExtracomunitarias",
                                                        QStringLiteral("Extracomunitario"), true);
    ListarFacturasInversionSP = CajaListadoVentas(origen, "ListarFacturasInversionSP",
                                                  QStringLiteral("Inversión SP"), true);
    ListarFacturasPlazaExenta = CajaListadoVentas(origen, "ListarFacturasPlazaExenta",
                                                  QStringLiteral("Plaza-Exenta"), true);
    ListarFacturasExtracomunitariasSP = CajaListadoVentas(
        origen, "ListarFacturasExtracomunitariasSP", QStringLiteral("Extracomunitario SP"), true);
    ListarFacturasREGE =
        CajaListadoVentas(origen, "ListarFacturasREGE", QStringLiteral("REGE"), true);
    QGroupBox* opciones = PanelListadoVentas(this, Campos(), QStringLiteral("Opciones"));
    // This box and the next choose which reports are run, whereas the other options in the panel
    // go into the selection and so reach both reports.
    ListarDetalle =
        CajaListadoVentas(opciones, "ListarDetalle", QStringLiteral("Listar Detalle"), true);
    ListarResumen = CajaListadoVentas(opciones, "ListarResumen",
                                      QStringLiteral("Listar Resumen De Bases"), true);
    ListarAnticipos =
        CajaListadoVentas(opciones, "ListarAnticipos", QStringLiteral("Listar Anticipos"), true);
    ListarAnuladas =
        CajaListadoVentas(opciones, "ListarAnuladas", QStringLiteral("Listar Anuladas"), false);
    ExcluirNoComputables = CajaListadoVentas(opciones, "ExcluirNoComputables",
                                             QStringLiteral("Excluir No Computables"), true);
    QGroupBox* valoracion = PanelListadoVentas(this, Campos(), QStringLiteral("Valoración"));
    EnMonedaBase =
        BotonListadoVentas(valoracion, "EnMonedaBase", QStringLiteral("En Moneda Base"), true);
    EnMonedaOriginal =
        BotonListadoVentas(valoracion, "EnMonedaOriginal", QStringLiteral("En Moneda Original"));
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTLDVE::~TfFACTLDVE() = default;

// The chosen groups live in a member, not in a box, so they remain for later runs until they are
// chosen again. Seleccion copies them as they stand, and DatosCorrectos does not look at them.
void TfFACTLDVE::pbRangoGruposAnalisisClick(QObject*)
{
    ElegirGruposAnalisisVentas(QStringLiteral("Cliente,Agente"), GruposAnalisisSeleccionados);
}

// The conditions are joined by &&, so the first that fails ends the check. With a wrong customer
// number no date is examined; with a wrong first invoice date the three other dates wait until it
// is corrected. The numbers come first for all ranges, and the text passed with each box names it
// to the user.
bool TfFACTLDVE::DatosCorrectos()
{
    return EnterosValidos({{DesdeFactura, "Desde Factura"},
                           {HastaFactura, "Hasta Factura"},
                           {DesdeCliente, "Desde Cliente"},
                           {HastaCliente, "Hasta Cliente"},
                           {DesdeAgente, "Desde Agente"},
                           {HastaAgente, "Hasta Agente"},
                           {DesdeResponsableCuenta, "Desde Responsable de Cuenta"},
                           {HastaResponsableCuenta, "Hasta Responsable de Cuenta"}}) &&
           EsFechaValida(DesdeFechaFactura->Text(), QStringLiteral("Desde Fecha Factura")) &&
           EsFechaValida(HastaFechaFactura->Text(), QStringLiteral("Hasta Fecha Factura")) &&
           EsFechaValida(DesdeFechaOperacion->Text(), QStringLiteral("Desde Fecha Operación")) &&
           EsFechaValida(HastaFechaOperacion->Text(), QStringLiteral("Hasta Fecha Operación"));
}

TSeleccionDiarioVentas TfFACTLDVE::Seleccion() const
{
    TSeleccionDiarioVentas s;
    // Gives 0 for a text that is no number, with no error, which is why the check of the whole
    // numbers in DatosCorrectos has to come before.
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    s.DesdeNumeroFactura = entero(DesdeFactura);
    s.HastaNumeroFactura = entero(HastaFactura);
    s.DesdeCodigoCliente = entero(DesdeCliente);
    s.HastaCodigoCliente = entero(HastaCliente);
    s.DesdeFecha = Fecha(DesdeFechaFactura);
    s.HastaFecha = Fecha(HastaFechaFactura);
    s.DesdeFechaUltimaOperacion = Fecha(DesdeFechaOperacion);
    s.HastaFechaUltimaOperacion = Fecha(HastaFechaOperacion);
    s.DesdeCodigoAgente = entero(DesdeAgente);
    s.HastaCodigoAgente = entero(HastaAgente);
    s.DesdeCodigoResponsableCuenta = entero(DesdeResponsableCuenta);
    s.HastaCodigoResponsableCuenta = entero(HastaResponsableCuenta);
    s.RangosGruposAnalisis = GruposAnalisisSeleccionados;
    s.ListarNacionales = ListarFacturasNacionales->Checked();
    s.ListarIntracomunitarias = ListarFacturasIntracomunitarias->Checked();
    s.ListarIntracomunitariasSP = ListarFacturasIntracomunitariasSP->Checked();
    s.ListarExtracomunitarias = ListarFacturasExtracomunitarias->Checked();
    s.ListarExtracomunitariasSP = ListarFacturasExtracomunitariasSP->Checked();
    s.ListarInversionSP = ListarFacturasInversionSP->Checked();
    s.ListarPlazaExenta = ListarFacturasPlazaExenta->Checked();
    s.ListarREGE = ListarFacturasREGE->Checked();
    // One flag carries the valuation: EnMonedaBase, checked at first, corresponds to false.
    s.EnMonedaOriginal = EnMonedaOriginal->isChecked();
    s.ListarAnticipos = ListarAnticipos->Checked();
    s.ListarAnuladas = ListarAnuladas->Checked();
    s.ExcluirNoComputables = ExcluirNoComputables->Checked();
    return s;
}

// Clears the results before anything can return, so that a missing sales module or a refused
// printer leaves empty lists and 0 pages instead of those of an earlier run.
void TfFACTLDVE::Listar()
{
    LineasDiario.clear();
    FilasResumen.clear();
    InformesCreados.clear();
    PaginasPDF = 0;
    if (!m_facturacion)
        return;
    // Read once and shared, so the journal and the summary work from identical limits even if a
    // box changes between them.
    const TSeleccionDiarioVentas s = Seleccion();
    // Must be reset before the journal: a cancellation left over from an earlier run would
    // otherwise suppress the summary of this one.
    ListadoCancelado = false;
    // On paper the printer is chosen once for both reports; cancelled there, none is made.
    std::optional<TTandaImpresionListados> tanda;
    // The choice is skipped for the preview and for a forced printer that begins with "PDF:",
    // since neither goes to paper. The optional is declared outside this block so that the batch
    // lasts until Listar ends and spans both reports; declared inside, it would be gone before the
    // first one started.
    if (!VisualizacionPrevia->Checked() &&
        !ImpresoraIncondicional.startsWith(QLatin1String("PDF:"))) {
        tanda.emplace(QStringLiteral("Listado del Diario de Ventas"));
        if (!tanda->Aceptada())
            return;
    }
    if (ListarDetalle->Checked())
        ListarDiario(s);
    // Cancelled while the journal was shown or printed: no summary.
    if (ListarResumen->Checked() && !ListadoCancelado)
        ListarResumenBases(s);
}

// Prepares the journal, keeps its lines and only then shows or prints it. The name is recorded
// before the report is built, so InformesCreados also contains a journal that
// QuickReportBeforePrint then refused; LineasDiario stays empty in that case.
void TfFACTLDVE::ListarDiario(const TSeleccionDiarioVentas& S)
{
    InformesCreados << QStringLiteral("TfFAQRLDVE");
    TfFAQRLDVE informe(S, SalidaListadoVentas(*this, true));
    bool imprimir = true;
    informe.QuickReportBeforePrint(m_facturacion->Conexion(), imprimir);
    if (!imprimir)
        return;
    LineasDiario = informe.Lineas();
    // Added, not assigned, as both reports count into one total: a journal of 3 pages and a
    // summary of 1 leave 4.
    PaginasPDF += informe.Ejecutar();
}

// Follows the same steps as ListarDiario with the other report. It does not depend on the
// journal's lines, so it also works alone when the detail is unticked.
void TfFACTLDVE::ListarResumenBases(const TSeleccionDiarioVentas& S)
{
    InformesCreados << QStringLiteral("TfFAQRLDV2");
    TOpcionesListadoBandas salida = SalidaListadoVentas(*this, false);
    // A forced printer meant for the summary alone replaces the general one in this report's
    // output settings. When it is empty, the settings stay as SalidaListadoVentas gave them.
    if (!ImpresoraIncondicionalResumen.isEmpty())
        salida.ImpresoraIncondicional = ImpresoraIncondicionalResumen;
    TfFAQRLDV2 informe(S, salida);
    bool imprimir = true;
    informe.QuickReportBeforePrint(m_facturacion->Conexion(), imprimir);
    if (!imprimir)
        return;
    FilasResumen = informe.Filas();
    PaginasPDF += informe.Ejecutar();
}
