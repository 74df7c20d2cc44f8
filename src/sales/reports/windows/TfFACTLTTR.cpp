/*
 * Prints transport slips for the delivery notes within ranges of number, customer, carrier and
 * date, using a format of the type "Transporte". Listar works in two steps: FilasTalonTransporte
 * turns the selection into rows, and ImprimirEtiquetasVentas prints these with the chosen format.
 * TalonesListados keeps what the print step returns, and is 0 when the run stops before it.
 */
#include "sales/reports/windows/TfFACTLTTR.h"

#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/reports/windows/ControlesListadosVentas.h"

// Without a given module the program's own is used. If that is null too, the window still opens,
// but CargarFormatos gets no connection and Listar does nothing.
TfFACTLTTR::TfFACTLTTR(QWidget* parent, TMDFacturacion* Facturacion)
    : TfListadoSeleccion(parent, QStringLiteral("fFACTLTTR"),
                         QStringLiteral("Listado de Talón de Transporte"))
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    CrearFormatoImpreso();
    const TCamposRango rango = Rango();
    rango(DesdeAlbaran, "DesdeAlbaran", QStringLiteral("Desde Albarán"), QStringLiteral("0"),
          32767);
    rango(HastaAlbaran, "HastaAlbaran", QStringLiteral("Hasta"), QStringLiteral("999999999"),
          32767);
    rango(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"),
          32767);
    rango(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"),
          32767);
    rango(DesdeTransportista, "DesdeTransportista", QStringLiteral("Desde Transportista"),
          QStringLiteral("0"), 32767);
    rango(HastaTransportista, "HastaTransportista", QStringLiteral("Hasta"), QStringLiteral("9999"),
          32767);
    // Two copies by default. The count is part of the selection, so it goes to
    // FilasTalonTransporte with the ranges and is not an argument of the print call.
    rango(NumeroCopias, "NumeroCopias", QStringLiteral("Número Copias"), QStringLiteral("2"),
          32767);
    // The arguments are day and month: the range starts on 1 January and, in the next field, ends
    // on 31 December.
    rango(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"),
          FechaInicialListadoVentas(1, 1, true), 10);
    rango(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), FechaInicialListadoVentas(31, 12, true),
          10);
    CargarFormatos(m_facturacion ? &m_facturacion->Conexion() : nullptr,
                   QStringLiteral("Transporte"));
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
}

TfFACTLTTR::~TfFACTLTTR() = default;

bool TfFACTLTTR::DatosCorrectos()
{
    // A missing format is told, and the ranges are still checked.
    const bool formato = TfListadoSeleccion::DatosCorrectos();
    // RangosValidos comes before formato in the && so that it runs, and tells its own errors, even
    // when the format is missing. Both must hold for the run to go on.
    return RangosValidos({{DesdeAlbaran, "Desde Albaran"},
                          {HastaAlbaran, "Hasta Albaran"},
                          {DesdeCliente, "Desde Cliente"},
                          {HastaCliente, "Hasta Cliente"},
                          {DesdeTransportista, "Desde Transportista"},
                          {HastaTransportista, "Hasta Transportista"},
                          {NumeroCopias, "Número Copias"}},
                         DesdeFecha, QStringLiteral("Desde Fecha"), HastaFecha,
                         QStringLiteral("Hasta Fecha")) &&
           formato;
}

TSeleccionTalonTransporte TfFACTLTTR::Seleccion() const
{
    TSeleccionTalonTransporte s;
    // One conversion serves all the whole-number fields: it drops surrounding spaces and gives 0
    // for text that is empty or no number, so DatosCorrectos has to come first.
    const auto entero = [](const TEdit* e) { return e->Text().trimmed().toLongLong(); };
    s.DesdeAlbaran = entero(DesdeAlbaran);
    s.HastaAlbaran = entero(HastaAlbaran);
    s.DesdeCliente = entero(DesdeCliente);
    s.HastaCliente = entero(HastaCliente);
    s.DesdeTransportista = entero(DesdeTransportista);
    s.HastaTransportista = entero(HastaTransportista);
    // The lambda returns 64 bits, and the count is narrowed to int explicitly because the other
    // fields do not need it.
    s.NumeroCopias = int(entero(NumeroCopias));
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    return s;
}

void TfFACTLTTR::Listar()
{
    // Reset before the checks, so that neither a missing module nor an error leaves the count of
    // the previous run.
    TalonesListados = 0;
    if (!m_facturacion)
        return;
    QVector<QVariantList> filas;
    QString error;
    // Today's date is passed in from Reloj, so the rows follow the program's clock. On failure the
    // function gives its reason in error, which is shown, and no print is tried.
    if (!FilasTalonTransporte(m_facturacion->Conexion(), Seleccion(), Reloj::Hoy(), filas,
                              error)) {
        MensajeError(error);
        return;
    }
    // The values in each row have to follow the order of kColumnasTalonTransporte, since the rows
    // themselves carry no column names.
    TalonesListados = ImprimirEtiquetasVentas(*this, FormatoElegido(), kColumnasTalonTransporte,
                                              filas, 4, kIndiceTalonTransporte);
}
