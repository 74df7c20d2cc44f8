/*
 * Builds the delivery-note listing window, takes over the values a caller left in static presets,
 * and checks the input before a run. The constructor creates the controls, loads the print formats
 * and copies the presets into the fields, so presets have to be in place before the window is
 * created. ListadoImpresora is the exception: the constructor clears it, and it is set afterwards.
 * ImprimirAlbaranPDF goes through the whole sequence without showing the window, and
 * ReiniciarPresets ends it. The presets are shared by all windows of the class, so values left
 * behind would reach the next one.
 */
#include "sales/deliverynotes/TfFACTLALB.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QFormLayout>

const QString TfFACTLALB::kPorCliente = QStringLiteral("Por Cliente");
int TfFACTLALB::ListadoAlbaranDesde = 0;
int TfFACTLALB::ListadoAlbaranHasta = 0;
int TfFACTLALB::ListadoClienteDesde = 0;
int TfFACTLALB::ListadoClienteHasta = 0;
// Evaluated once when the program starts; ReiniciarPresets takes the current day again.
QDate TfFACTLALB::ListadoFechaDesde = Reloj::Hoy();
QDate TfFACTLALB::ListadoFechaHasta = Reloj::Hoy();
QString TfFACTLALB::ListadoCodigoImpreso;
QString TfFACTLALB::ListadoTipoDocumento;
QString TfFACTLALB::ListadoImpresora;
bool TfFACTLALB::ListadoAduana = false;
bool TfFACTLALB::ListadoDirecto = false;

namespace
{
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
} // namespace

void TfFACTLALB::ReiniciarPresets()
{
    TfFACTLALB::ListadoAlbaranDesde = TfFACTLALB::ListadoAlbaranHasta = 0;
    TfFACTLALB::ListadoClienteDesde = TfFACTLALB::ListadoClienteHasta = 0;
    TfFACTLALB::ListadoFechaDesde = TfFACTLALB::ListadoFechaHasta = Reloj::Hoy();
    TfFACTLALB::ListadoCodigoImpreso.clear();
    TfFACTLALB::ListadoTipoDocumento.clear();
    TfFACTLALB::ListadoImpresora.clear();
    TfFACTLALB::ListadoAduana = false;
    TfFACTLALB::ListadoDirecto = false;
}

// Leaves the format, document type and direct-printing presets as they are, so a caller can set
// those before or after this call.
void TfFACTLALB::PedirAlbaran(int Numero, int Cliente, const QDate& Fecha)
{
    ListadoAlbaranDesde = ListadoAlbaranHasta = Numero;
    ListadoClienteDesde = ListadoClienteHasta = Cliente;
    ListadoFechaDesde = ListadoFechaHasta = Fecha;
}

// Overwrites presets a caller may have set and resets them at the end. The options argument is
// unnamed and has no effect; Error is written only on failure.
bool TfFACTLALB::ImprimirAlbaranPDF(qint32 Albaran, qint32 Cliente, const QString& CodigoImpreso,
                                    const QString& TipoDocumento, const QString&, const QString& RutaPDF, QString& Error)
{
    ListadoAlbaranDesde = ListadoAlbaranHasta = Albaran;
    ListadoClienteDesde = ListadoClienteHasta = Cliente;
    // Bounds wide enough that the note's date does not matter to the selection; number and
    // customer identify it.
    ListadoFechaDesde = QDate(1980, 1, 1);
    ListadoFechaHasta = QDate(3000, 1, 1);
    // With direct printing on, the constructor would start a run of its own before the PDF path is
    // set.
    ListadoDirecto = false;
    ListadoCodigoImpreso = CodigoImpreso;
    ListadoTipoDocumento = TipoDocumento;
    auto w = std::make_unique<TfFACTLALB>();
    // Has to follow the construction, which empties this preset.
    ListadoImpresora = QStringLiteral("PDF:") + RutaPDF;
    w->VisualizacionPrevia->SetChecked(false);
    w->pbListarClick();
    // Both conditions are needed: the note must have been written to the header table and the
    // engine must report it as printed. They are read before the window is destroyed.
    const bool impreso = w->AlbaranesListados().contains(Albaran) &&
                         w->ResultadoImpresion == static_cast<int>(TResultadoImpresion::Impreso);
    w.reset();
    ReiniciarPresets();
    if (!impreso)
        Error = QStringLiteral("El albarán no se ha podido listar");
    return impreso;
}

// Works without either module being passed in. The order of the steps matters: the billing module
// is settled first because loading the formats uses its connection, and the presets are applied
// after the range fields exist.
TfFACTLALB::TfFACTLALB(QWidget* parent, TMDFacturacion* Facturacion, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLALB"), Titulo()), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    // Takes the module passed in, else the shared one, else creates one. Only the last is owned,
    // through m_facturacionPropia; m_facturacion is a plain pointer in all three cases, so a
    // module passed in must outlive the window.
    m_facturacion = Facturacion ? Facturacion : MDFacturacion();
    if (!m_facturacion) {
        m_facturacionPropia = std::make_unique<TMDFacturacion>(nullptr, fGENEINIC ? fGENEINIC->Database : nullptr);
        m_facturacion = m_facturacionPropia.get();
    }
    CrearFormatoImpreso();
    const int anio = Reloj::Hoy().year();
    // The date range starts as the whole current year, from 01/01 to 31/12.
    CrearRango(Rango(), QDate(anio, 1, 1).toString(kFormatoFecha), QDate(anio, 12, 31).toString(kFormatoFecha), true);
    NumeroCopias = new TComboBox(this);
    NumeroCopias->SetName(QStringLiteral("NumeroCopias"));
    // An editable drop-down: the user picks the fixed text or types a number of copies, which
    // DatosCorrectos checks.
    NumeroCopias->SetStyle(csDropDown);
    NumeroCopias->SetItems({kPorCliente});
    NumeroCopias->SetText(kPorCliente);
    Campos()->addRow(QStringLiteral("Número Copias"), NumeroCopias);
    Opcion(ListarAlbaranesValorados, "ListarAlbaranesValorados", QStringLiteral("Listar Albaranes Valorados"), true);
    Opcion(ListarAlbaranesValoradosDependiendoCliente, "ListarAlbaranesValoradosDependiendoCliente",
           QStringLiteral("Listar Albaranes Valorados dependiendo del Cliente"), true);
    Opcion(AgruparArticulosConDistintoLote, "AgruparArticulosConDistintoLote",
           QStringLiteral("Agrupar los Números de Lote de las líneas"), false);
    Opcion(ListarAlbaranesFacturados, "ListarAlbaranesFacturados", QStringLiteral("Facturados"), true);
    Opcion(ListarAlbaranesNoFacturados, "ListarAlbaranesNoFacturados", QStringLiteral("No Facturados"), true);
    connect(ListarAlbaranesValorados, &QCheckBox::toggled, this, [this] { ListarAlbaranesValoradosClick(); });
    MemoAlbaranes = new TMemo(this);
    MemoAlbaranes->SetName(QStringLiteral("MemoAlbaranes"));
    MemoAlbaranes->setMinimumHeight(150);
    MemoAlbaranes->OnDblClick = [this](QObject*) { MemoAlbaranesDblClick(); };
    Campos()->addRow(QStringLiteral("Lista de Impresión"), MemoAlbaranes);
    CargarFormatosAlbaran();
    // The note number acts as the switch: with both bounds 0, the customer and date presets are
    // ignored and the defaults stay.
    if (ListadoAlbaranDesde != 0 || ListadoAlbaranHasta != 0) {
        PonerAlbaranes(ListadoAlbaranDesde, ListadoAlbaranHasta);
        DesdeCliente->SetText(QString::number(ListadoClienteDesde));
        HastaCliente->SetText(QString::number(ListadoClienteHasta));
        DesdeFecha->SetText(ListadoFechaDesde.toString(kFormatoFecha));
        HastaFecha->SetText(ListadoFechaHasta.toString(kFormatoFecha));
        // Used up here, so a second window opened while this one exists does not take over the
        // same note.
        ListadoAlbaranDesde = ListadoAlbaranHasta = 0;
    }
    // A range of a single note also goes into the print list: from 57 to 57 puts "57" there.
    if (DesdeAlbaran->Text() == HastaAlbaran->Text())
        MemoAlbaranes->SetText(DesdeAlbaran->Text());
    // Grouping by lot makes sense only under lot control. Without a stock module the option is off
    // and disabled too, replacing the initial value given above.
    const bool lotes = m_almacen && m_almacen->Parametros().ControlNumeroLote == QLatin1String("SI");
    AgruparArticulosConDistintoLote->SetChecked(lotes);
    AgruparArticulosConDistintoLote->setEnabled(lotes);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    if (ListadoDirecto)
        ListarAlAbrir();
    // The forced output belongs to the caller that sets it once the window exists.
    ListadoImpresora.clear();
}

// Out of line: the data module it may own is only declared in the header.
TfFACTLALB::~TfFACTLALB() = default;

// Reads the type and format presets, so it has to run before they are reset.
void TfFACTLALB::CargarFormatosAlbaran()
{
    CargarFormatosPedidos(m_facturacion->Conexion(), ListadoTipoDocumento, QStringLiteral("Albaran"),
                          QStringLiteral("Albaran E-Mail"), ListadoCodigoImpreso);
}

// Unticking also clears the dependent option. Ticking again enables it but leaves it cleared, so
// the user has to choose it anew.
void TfFACTLALB::ListarAlbaranesValoradosClick(QObject*)
{
    const bool valorados = ListarAlbaranesValorados->Checked();
    ListarAlbaranesValoradosDependiendoCliente->setEnabled(valorados);
    if (!valorados)
        ListarAlbaranesValoradosDependiendoCliente->SetChecked(false);
}

// The list is plain text with one number per line: adding 15 to "12" gives "12" and "15" on
// separate lines, and an empty list gets no leading break.
void TfFACTLALB::AnadirAListaImpresion(int NumeroAlbaran)
{
    const QString texto = MemoAlbaranes->Text();
    MemoAlbaranes->SetText(texto.isEmpty() ? QString::number(NumeroAlbaran)
                                           : texto + QStringLiteral("\n") + QString::number(NumeroAlbaran));
}

void TfFACTLALB::MemoAlbaranesDblClick(QObject*)
{
    if (!m_almacen)
        return;
    // The first value of the record found is taken as the note number; a null answer or a value
    // that is not an integer adds nothing.
    const QVariant r = m_almacen->BuscarRegistro(QStringLiteral("ALBARAN"), {});
    int numero = 0;
    if (!r.isNull() && rutinas::LeerEntero(ValorATexto(r.toList().value(0)), numero))
        AnadirAListaImpresion(numero);
}

// A missing format does not end the check at once, so the user also hears about wrong ranges in
// the same attempt. A wrong number range or number of copies stops it immediately.
bool TfFACTLALB::DatosCorrectos()
{
    bool correcto = true;
    const int formato = EditFormatoImpreso->ItemIndex();
    // The selected position must also be valid in m_codigos; an index of -1, with nothing
    // selected, fails here.
    if (formato < 0 || formato >= m_codigos.size()) {
        MensajeAviso(QStringLiteral("¡Debe definir el Formato del Impreso!"));
        correcto = false;
    }
    if (!NumerosRangoValidos())
        return false;
    // The fixed text is accepted as it is; anything else must read as an integer.
    if (NumeroCopias->Text() != kPorCliente && !EsEnteroValido(NumeroCopias->Text(), QStringLiteral("Número Copias")))
        return false;
    // The date check stands first so that it still runs, with its messages, when the format is
    // missing; the other way round, the && would skip it.
    return FechasRangoValidas() && correcto;
}
