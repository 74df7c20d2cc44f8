/*
 * Prints sales tickets, either from a selection window or straight from a pending request.
 * AtenderPeticion chooses the way: an automatic request goes to ImprimirPeticion, and otherwise
 * the open window is brought forward or a new one made. The constructor and ImprimirPeticion both
 * copy the shared PeticionListadoTickets and clear it at once, so a request serves one time. Both
 * ways meet in Imprimir, which loads the tickets into two work tables of the general database and
 * hands these to ImprimirListado.
 */
#include "pos/windows/TfPUNTLTIC.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "pos/TMDPuntoVenta.h"
#include "print/ImpresionListado.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include "core/data/module/RegistroModulos.h"
#include "core/shell/framework/RegistroClases.h"

#include <QApplication>
#include <QFormLayout>
#include <QPointer>

// Shared by the window and the direct printing: Imprimir passes it to ImprimirListado on every run
// that gets that far.
QString TfPUNTLTIC::SalidaForzada;

namespace
{
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

QString TextoFecha(const QDate& d) { return d.toString(kFormatoFecha); }

// False when no point-of-sale module is registered, and for any value other than exactly "SI"; the
// comparison is case-sensitive, so "si" doesn't group.
bool AgruparPorParametro()
{
    auto* tpv = qobject_cast<TMDPuntoVenta*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDPuntoVenta")));
    return tpv && tpv->Parametro(QStringLiteral("AgruparLineas")).toString() == QLatin1String("SI");
}
} // namespace

TfPUNTLTIC::TfPUNTLTIC(QWidget* parent, TMDFacturacion* Facturacion, TMDAlmacen* Almacen)
    : TfListadoSeleccion(parent, QStringLiteral("fPUNTLTIC"), Titulo()), m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    // The module passed in comes first, then the shared one. Failing both, the window makes its
    // own, which m_facturacionPropia owns; m_facturacion only points at whichever was chosen and
    // must not be deleted.
    m_facturacion = Facturacion ? Facturacion : MDFacturacion();
    if (!m_facturacion) {
        m_facturacionPropia = std::make_unique<TMDFacturacion>(nullptr, fGENEINIC ? fGENEINIC->Database : nullptr);
        m_facturacion = m_facturacionPropia.get();
    }
    // The open listing a caller's request finds.
    TRegistroClases::Instance().Instancia(QStringLiteral("TfPUNTLTIC")) = this;
    // The request holds for this one opening: taken over here, then cleared.
    const TPeticionListadoTickets peticion = PeticionListadoTickets;
    PeticionListadoTickets.Limpiar();
    m_tipo = TListadoTickets::TipoFormato(peticion.TipoDocumentoImpreso);
    m_datosCobro = peticion.DatosCobro;

    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    const int anio = Reloj::Hoy().year();
    edit(DesdeAlbaran, "DesdeAlbaran", QStringLiteral("Desde N.Ticket"), QStringLiteral("0"), 10);
    edit(HastaAlbaran, "HastaAlbaran", QStringLiteral("Hasta"), QStringLiteral("999999999"), 10);
    edit(DesdeCliente, "DesdeCliente", QStringLiteral("Desde Cliente"), QStringLiteral("0"), 9);
    edit(HastaCliente, "HastaCliente", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    // The whole current year, its dates written in full.
    edit(DesdeFecha, "DesdeFecha", QStringLiteral("Desde Fecha"), TextoFecha(QDate(anio, 1, 1)), 10);
    edit(HastaFecha, "HastaFecha", QStringLiteral("Hasta"), TextoFecha(QDate(anio, 12, 31)), 10);
    // The parameter gives only the starting state of the box; Seleccion reads the box, so the
    // user's change decides.
    Opcion(AgruparLineasMismoArticulo, "AgruparLineasMismoArticulo", QStringLiteral("Agrupar Líneas con mismo Artículo"),
           AgruparPorParametro());
    CargarFormatos(&m_facturacion->Conexion(), m_tipo);
    // Comes after the defaults so that it overwrites them: a request for ticket 120 alone leaves
    // 120 in both ticket boxes. Without a ticket the wide defaults stand, while the request's
    // document type and collection data still apply.
    if (peticion.TieneTicket()) {
        DesdeAlbaran->SetText(QString::number(peticion.DesdeAlbaran));
        HastaAlbaran->SetText(QString::number(peticion.HastaAlbaran));
        DesdeCliente->SetText(QString::number(peticion.DesdeCliente));
        HastaCliente->SetText(QString::number(peticion.HastaCliente));
        DesdeFecha->SetText(TextoFecha(peticion.DesdeFecha));
        HastaFecha->SetText(TextoFecha(peticion.HastaFecha));
    }
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    // Left until the boxes and formats are filled. AtenderPeticion sends automatic requests
    // elsewhere, so this serves windows constructed directly while such a request is pending.
    if (peticion.ImpresionAutomatica)
        ListarAlAbrir();
}

// Defined where TMDFacturacion is a complete type, which unique_ptr needs in order to delete it.
TfPUNTLTIC::~TfPUNTLTIC() = default;

bool TfPUNTLTIC::DatosCorrectos()
{
    return RangosCorrectos({{DesdeAlbaran, "Desde Albaran"},
                            {HastaAlbaran, "Hasta Albaran"},
                            {DesdeCliente, "Desde Cliente"},
                            {HastaCliente, "Hasta Cliente"}},
                           DesdeFecha, QStringLiteral("Desde Fecha"), HastaFecha, QStringLiteral("Hasta Fecha"));
}

TSeleccionTickets TfPUNTLTIC::Seleccion() const
{
    TSeleccionTickets s;
    s.DesdeAlbaran = DesdeAlbaran->Text().trimmed().toInt();
    s.HastaAlbaran = HastaAlbaran->Text().trimmed().toInt();
    s.DesdeCliente = DesdeCliente->Text().trimmed().toInt();
    s.HastaCliente = HastaCliente->Text().trimmed().toInt();
    s.DesdeFecha = Fecha(DesdeFecha);
    s.HastaFecha = Fecha(HastaFecha);
    s.Agrupar = AgruparLineasMismoArticulo->Checked();
    // Not taken from a box: it was copied from the request at construction and goes with each run
    // of this window.
    s.DatosCobro = m_datosCobro;
    return s;
}

// Takes everything about the selection from its arguments, so it serves with or without a window.
// Returns a TResultadoImpresion as int: Fallido when there is no general database, when either
// work table can't be created or when the load gives a negative count, and otherwise what
// ImprimirListado answers. The three output pointers may be null.
int TfPUNTLTIC::Imprimir(TListadoTickets& Listado, const TSeleccionTickets& Seleccion, const QString& Formato,
                         bool Previsualizar, bool SinDialogo, bool Conservar, const QString& Propietario,
                         QString* Cabecera, QString* Lineas, int* Tickets)
{
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return static_cast<int>(TResultadoImpresion::Fallido);
    // Preview, format and dialogue are settled here, as ImprimirListado isn't given them below.
    ElegirImpresion(Previsualizar, Formato, SinDialogo);
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // Must outlive the load and the printing, which both work on the tables it creates.
    TTablasListado tablas(Conservar);
    const QString cabecera =
        tablas.Crear(general, Propietario, QStringLiteral("Temporal"), TListadoTickets::DeclaracionCabecera());
    const QString lineas =
        tablas.Crear(general, Propietario, QStringLiteral("LTemporal"), TListadoTickets::DeclaracionLineas());
    if (Cabecera)
        *Cabecera = cabecera;
    if (Lineas)
        *Lineas = lineas;
    if (cabecera.isEmpty() || lineas.isEmpty())
        return static_cast<int>(TResultadoImpresion::Fallido);
    // Cleared just before loading; an Escape left over from earlier would otherwise be reported at
    // the first callback.
    EscapePulsado = false;
    // The callback lets Qt deliver pending events, so a key press can set EscapePulsado during the
    // load. Other events run there too, so handlers may execute in the middle of it.
    const int escritos = Listado.Cargar(Seleccion, general, cabecera, lineas, [] {
        QApplication::processEvents(QEventLoop::AllEvents);
        return EscapePulsado;
    });
    // Handed over before the failure test, so the caller may receive a negative count.
    if (Tickets)
        *Tickets = escritos;
    if (escritos < 0)
        return static_cast<int>(TResultadoImpresion::Fallido);
    return static_cast<int>(ImprimirListado(SalidaForzada, {cabecera, lineas, QStringLiteral("NumeroAlbaran;Linea;LineaMemo"),
                                                            QStringLiteral("NumeroAlbaran")}));
}

void TfPUNTLTIC::Listar()
{
    TListadoTickets listado(*m_facturacion, m_almacen);
    ResultadoImpresion = Imprimir(listado, Seleccion(), FormatoElegido(), VisualizacionPrevia->Checked(),
                                  false, ConservarTemporales, Name(), &m_cabecera, &m_lineas, &TicketsListados);
    SentenciasUltimaEjecucion = listado.Sentencias();
}

// Prints without a window, using the first format found for the document type. The request is
// cleared before anything can fail, so a failed attempt doesn't leave it pending. True only when
// at least one ticket was loaded and the result is Impreso; an empty selection gives false.
bool TfPUNTLTIC::ImprimirPeticion(TMDFacturacion* Facturacion, TMDAlmacen* Almacen)
{
    const TPeticionListadoTickets peticion = PeticionListadoTickets;
    PeticionListadoTickets.Limpiar();
    TMDFacturacion* facturacion = Facturacion ? Facturacion : MDFacturacion();
    // Declared outside the if so that the module lives until the function ends, as listado uses it
    // during printing.
    std::unique_ptr<TMDFacturacion> propia;
    if (!facturacion) {
        propia = std::make_unique<TMDFacturacion>(nullptr, fGENEINIC ? fGENEINIC->Database : nullptr);
        facturacion = propia.get();
    }
    const QString formato = TListadoTickets::PrimerFormato(facturacion->Conexion(), peticion.TipoDocumentoImpreso);
    if (formato.isEmpty()) {
        MensajeAviso(QStringLiteral("¡Debe definir el Formato del Impreso"));
        return false;
    }
    TSeleccionTickets s;
    s.DesdeAlbaran = peticion.DesdeAlbaran;
    s.HastaAlbaran = peticion.HastaAlbaran;
    s.DesdeCliente = peticion.DesdeCliente;
    s.HastaCliente = peticion.HastaCliente;
    s.DesdeFecha = peticion.DesdeFecha;
    s.HastaFecha = peticion.HastaFecha;
    // There is no check box here, so the parameter decides the grouping directly.
    s.Agrupar = AgruparPorParametro();
    s.DatosCobro = peticion.DatosCobro;
    TListadoTickets listado(*facturacion, Almacen ? Almacen : MDAlmacen());
    int tickets = 0;
    const int resultado = Imprimir(listado, s, formato, false, true, false, QStringLiteral("fPUNTLTIC"), nullptr,
                                   nullptr, &tickets);
    return tickets > 0 && resultado == static_cast<int>(TResultadoImpresion::Impreso);
}

void TfPUNTLTIC::AtenderPeticion()
{
    if (PeticionListadoTickets.ImpresionAutomatica) {
        ImprimirPeticion();
        return;
    }
    // The constructor registers each window here. Being a QPointer, the entry turns null once that
    // window is destroyed, and a new one is then made.
    QPointer<QObject>& instancia = TRegistroClases::Instance().Instancia(QStringLiteral("TfPUNTLTIC"));
    if (auto* abierta = qobject_cast<TfPUNTLTIC*>(instancia.data())) {
        // The open window keeps the limits it already shows; the request is dropped so that a
        // later window doesn't pick it up.
        PeticionListadoTickets.Limpiar();
        abierta->show();
        abierta->raise();
        abierta->activateWindow();
        return;
    }
    (new TfPUNTLTIC)->show();
}
