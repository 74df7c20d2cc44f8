/*
 * Collects the limits, sections and options of the sales listing and runs it through a TfPUQRLFPA
 * made for each run. The constructor builds the boxes, fills the payment-method groupings from
 * AFPAGO and ties that combo to the sales check box. DatosValidos checks the text boxes, Seleccion
 * converts the state of the window into a SeleccionListadoVentas, and Listar passes that on and
 * keeps the outcome in public fields. The combo shows descriptions only; m_agrupaciones holds the
 * matching codes by position, so the two must be filled together.
 */
#include "pos/windows/TfPUNTLFPA.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "pos/windows/ControlesListadosTPV.h"
#include "pos/windows/TfPUQRLFPA.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>

#include <algorithm>
#include <iterator>

// The order of the steps counts: the combo and its label must exist before CargarAgrupaciones and
// IncluirVentasClick, which use them without a null check. m_db may stay null; the window then
// opens with an empty combo and Listar does nothing.
TfPUNTLFPA::TfPUNTLFPA(QWidget* parent, TXOQDatabase* Database)
    : TfListadoSeleccion(parent, QStringLiteral("fPUNTLFPA"), QStringLiteral("Listado de Ventas"))
    , m_db(Database ? Database : (fGENEINIC ? fGENEINIC->Database : nullptr))
{
    const TCamposRango rango = Rango();
    // Read once for both dates, so the default range is a single day even if midnight passes while
    // the window is being built.
    const QString hoy = Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy"));
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), hoy, 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), hoy, 10);
    rango(DesdeTicket, "DesdeTicket", QStringLiteral("Desde Ticket"), QStringLiteral("0"), 9);
    rango(HastaTicket, "HastaTicket", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    rango(DesdeAgente, "DesdeAgente", QStringLiteral("Desde Agente"), QStringLiteral("0"), 4);
    rango(HastaAgente, "HastaAgente", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    rango(DesdeMoneda, "DesdeMoneda", QStringLiteral("Desde Moneda"), QStringLiteral("0"), 4);
    rango(HastaMoneda, "HastaMoneda", QStringLiteral("Hasta"), QStringLiteral("9999"), 4);
    QGroupBox* opciones = PanelListadoTPV(this, Campos(), QStringLiteral("Opciones"));
    IncluirVentas = CajaListadoTPV(opciones, "IncluirVentas", QStringLiteral("Incluir Ventas"), true);
    IncluirCobros = CajaListadoTPV(opciones, "IncluirCobros", QStringLiteral("Incluir Cobros"), true);
    IncluirPagos = CajaListadoTPV(opciones, "IncluirPagos", QStringLiteral("Incluir Pagos"), true);
    IncluirRetiradaEfectivo =
        CajaListadoTPV(opciones, "IncluirRetiradaEfectivo", QStringLiteral("Incluir Retirada de Efectivo"), true);
    ExcluirNoComputables =
        CajaListadoTPV(opciones, "ExcluirNoComputables", QStringLiteral("Excluir No Computables"), true);
    EtiquetaAgrupacionFormasPago = new QLabel(QStringLiteral("Formas de Pago"), this);
    EtiquetaAgrupacionFormasPago->setObjectName(QStringLiteral("EtiquetaAgrupacionFormasPago"));
    EditAgrupacionFormasPago = new TComboBox(this);
    EditAgrupacionFormasPago->setObjectName(QStringLiteral("EditAgrupacionFormasPago"));
    Campos()->addRow(EtiquetaAgrupacionFormasPago, EditAgrupacionFormasPago);
    QGroupBox* valores = PanelListadoTPV(this, Campos(), QString());
    EnMonedaOriginal = CajaListadoTPV(valores, "EnMonedaOriginal", QStringLiteral("En Moneda Original"), false);
    ResumenDiario = CajaListadoTPV(valores, "ResumenDiario", QStringLiteral("Resumen Diario"), false);
    QGroupBox* clasificacion = PanelListadoTPV(this, Campos(), QStringLiteral("Clasificación"));
    PorAgente = BotonListadoTPV(clasificacion, "PorAgente", QStringLiteral("Por Agente"), true);
    PorFormaDePago = BotonListadoTPV(clasificacion, "PorFormaDePago", QStringLiteral("Por Forma de Pago"), false);
    CargarAgrupaciones();
    // The lambda drops the bool that toggled carries, since IncluirVentasClick takes a QObject
    // pointer and reads the state from the box itself.
    connect(IncluirVentas, &QCheckBox::toggled, this, [this] { IncluirVentasClick(); });
    // The box got its initial tick before the connection was made, so no signal has set the combo
    // and label yet; this call brings them into line.
    IncluirVentasClick();
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfPUNTLFPA::~TfPUNTLFPA() = default;

// Fills the code list and the combo from the same rows in the same order. With codes 3 and 7 read,
// position 1 of the combo stands for m_agrupaciones[1], which is 7. Sorting the combo, or skipping
// a row in only one of the lists, would make Seleccion return the wrong code.
void TfPUNTLFPA::CargarAgrupaciones()
{
    m_agrupaciones.clear();
    QStringList descripciones;
    if (m_db) {
        const TSqlResult r =
            m_db->Conexion().Execute(QStringLiteral("SELECT Codigo, Descripcion FROM AFPAGO ORDER BY Codigo"));
        for (const auto& f : r.rows) {
            m_agrupaciones << f[0].toInt();
            descripciones << ValorATexto(f[1]);
        }
    }
    EditAgrupacionFormasPago->SetItems(descripciones);
    // The first grouping is preselected; -1 leaves the combo without a selection when no rows were
    // read.
    EditAgrupacionFormasPago->SetItemIndex(descripciones.isEmpty() ? -1 : 0);
}

// Disables the combo without changing its selection, so ticking the sales again brings back the
// earlier choice, and Seleccion still passes the grouping's code while sales are left out.
void TfPUNTLFPA::IncluirVentasClick(QObject*)
{
    const bool activo = IncluirVentas->Checked();
    EditAgrupacionFormasPago->setEnabled(activo);
    // Navy while the grouping applies, grey when not, as the theme draws them legibly.
    QPalette paleta = EtiquetaAgrupacionFormasPago->palette();
    paleta.setColor(QPalette::WindowText, ColorLegible(activo ? 0x800000 : 0x808080));
    EtiquetaAgrupacionFormasPago->setPalette(paleta);
}

bool TfPUNTLFPA::DatosValidos()
{
    // The && chain stops at the first check that fails, so the boxes after it aren't looked at.
    // Only the text of each box is checked here; no lower limit is compared with its upper one.
    return EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha")) &&
           EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha")) &&
           EnterosValidos({{DesdeTicket, "Desde Ticket"},
                           {HastaTicket, "Hasta Ticket"},
                           {DesdeAgente, "Desde Agente"},
                           {HastaAgente, "Hasta Agente"},
                           {DesdeMoneda, "Desde Moneda"},
                           {HastaMoneda, "Hasta Moneda"}});
}

SeleccionListadoVentas TfPUNTLFPA::Seleccion() const
{
    SeleccionListadoVentas s;
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    // Unreadable or overflowing text becomes 0, so these conversions count on DatosValidos having
    // passed.
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toInt(); };
    s.DesdeTicket = entero(DesdeTicket);
    s.HastaTicket = entero(HastaTicket);
    s.DesdeAgente = entero(DesdeAgente);
    s.HastaAgente = entero(HastaAgente);
    s.DesdeMoneda = entero(DesdeMoneda);
    s.HastaMoneda = entero(HastaMoneda);
    s.IncluirVentas = IncluirVentas->Checked();
    s.IncluirCobros = IncluirCobros->Checked();
    s.IncluirPagos = IncluirPagos->Checked();
    s.IncluirRetiradaEfectivo = IncluirRetiradaEfectivo->Checked();
    const int i = EditAgrupacionFormasPago->ItemIndex();
    // The bounds test covers a combo with no selection: with three codes, index 2 gives the third
    // one, while -1 gives 0.
    s.AgrupacionFormasPago = i >= 0 && i < m_agrupaciones.size() ? m_agrupaciones[i] : 0;
    s.PorAgente = PorAgente->isChecked();
    s.PorFormaDePago = PorFormaDePago->isChecked();
    s.EnMonedaOriginal = EnMonedaOriginal->Checked();
    s.ResumenDiario = ResumenDiario->Checked();
    s.ExcluirNoComputables = ExcluirNoComputables->Checked();
    return s;
}

void TfPUNTLFPA::Listar()
{
    FilasListadas.clear();
    SentenciasUltimaEjecucion = 0;
    PaginasPDF = 0;
    Impreso = false;
    if (!m_db)
        return;
    TfPUQRLFPA informe(Seleccion(), SalidaListadoTPV(*this, QStringLiteral("Listado de Ventas")));
    bool imprimir = true;
    informe.QuickReportBeforePrint(m_db->Conexion(), imprimir);
    SentenciasUltimaEjecucion = informe.Sentencias();
    // TotalesListados is read by position, so this order is fixed: 0 sales, 1 collections, 2
    // payments, 3 cash withdrawals.
    const double totales[4] = {informe.TotalVentas, informe.TotalCobros, informe.TotalPagos,
                               informe.TotalRetiradaEfectivo};
    // Copied before imprimir is tested, so the totals are there even when the report goes no
    // further; the rows and the page count are filled in only past that test.
    std::copy(std::begin(totales), std::end(totales), std::begin(TotalesListados));
    if (!imprimir)
        return;
    FilasListadas = informe.Filas();
    PaginasPDF = informe.Ejecutar();
    // Reached only with a database, with imprimir still true and after Ejecutar has returned.
    Impreso = true;
}
