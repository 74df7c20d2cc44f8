/*
 * Fills two tables in the framework's general database with a range of work orders and their
 * units, prints them, and then prints the documents attached to the same range. The constructor
 * builds the range boxes and options, and showEvent replaces the defaults once with the caller's
 * range. Listar runs Listado, which hands over to ImprimirOrdenes and goes on to the attached
 * documents only when that returns true. Orders are read through Empresa(), while the tables for
 * the print engine belong to fGENEINIC's connection, so a run needs both databases.
 */
#include "production/workorders/windows/TfFABRLORD.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "production/core/windows/ImpresionDocumentosOrden.h"
#include "production/workorders/ListadoOrdenesTrabajo.h"
#include "production/workorders/TMDFabricacion.h"
#include "stock/TablasListado.h"

#include <QApplication>

namespace
{
const char* const kDesdeOrdenListado = "DesdeOrdenListado";
const char* const kHastaOrdenListado = "HastaOrdenListado";

qint64 EnteroCaja(const TEdit* Caja)
{
    int n = 0;
    rutinas::LeerEntero(Caja->Text(), n);
    return n;
}
} // namespace

TfFABRLORD::TfFABRLORD(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fFABRLORD"), QStringLiteral("Listado de Ordenes de Trabajo"))
{
    m_fabricacion = MDFabricacion();
    // Without a shared production module the window makes its own on the session's database.
    // m_fabricacion points to whichever is in use, and m_fabricacionPropia only keeps the private
    // one alive.
    if (!m_fabricacion) {
        m_fabricacionPropia = std::make_unique<TMDFabricacion>(SesionDatos() ? SesionDatos()->Database : nullptr);
        m_fabricacion = m_fabricacionPropia.get();
    }
    CrearFormatoImpreso();
    const TCamposRango rango = Rango();
    rango(DesdeOrden, "DesdeOrden", QStringLiteral("Desde Orden"), QStringLiteral("0"), 9);
    // The widest default, 999999999, still fits the int that EnteroCaja reads into before widening
    // to qint64.
    rango(HastaOrden, "HastaOrden", QStringLiteral("Hasta"), QStringLiteral("999999999"), 9);
    Opcion(UnidadesCOM, "UnidadesCOM", QStringLiteral("Unidades Comerciales"), true);
    Opcion(UnidadesEXT, "UnidadesEXT", QStringLiteral("Unidades Externas"), true);
    Opcion(UnidadesINT, "UnidadesINT", QStringLiteral("Unidades Internas"), true);
    Opcion(ImprimirDocElectronica, "ImprimirDocElectronica",
           QStringLiteral("Imprimir Documentación Electrónica adjunta a la Orden"), true);
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    // Empresa() needs an open database, so with none the formats are asked for with a null
    // connection.
    CargarFormatos(m_fabricacion->Database() ? &Empresa() : nullptr, QStringLiteral("Orden Trabajo"));
}

TfFABRLORD::~TfFABRLORD() = default;

TSqlConnection& TfFABRLORD::Empresa() const { return m_fabricacion->Conexion(); }

void TfFABRLORD::showEvent(QShowEvent* e)
{
    TfListadoSeleccion::showEvent(e);
    // Qt sends a show event each time the window is shown again, and a later one must not repeat
    // the preset or the automatic listing.
    if (m_mostrada)
        return;
    m_mostrada = true;
    // The caller's range, taken once; the next window starts from the defaults.
    const QVariant desde = property(kDesdeOrdenListado), hasta = property(kHastaOrdenListado);
    // One bound other than 0 is enough to replace both boxes: 120 and 120 list just order 120.
    // With both unset or 0 the defaults stay, so the range remains 0 to 999999999.
    if ((desde.isValid() && desde.toLongLong() != 0) || (hasta.isValid() && hasta.toLongLong() != 0)) {
        DesdeOrden->SetText(QString::number(desde.toLongLong()));
        HastaOrden->SetText(QString::number(hasta.toLongLong()));
    }
    setProperty(kDesdeOrdenListado, QVariant());
    setProperty(kHastaOrdenListado, QVariant());
    if (ListadoAutomatico)
        ListarAlAbrir();
}

// The flag is cleared on closing so that the next listing opened waits for the user again.
void TfFABRLORD::AlCerrar() { ListadoAutomatico = false; }

bool TfFABRLORD::DatosCorrectos()
{
    return TfListadoSeleccion::DatosCorrectos() && EnterosValidos({{DesdeOrden, "Desde Orden"}, {HastaOrden, "Hasta Orden"}});
}

void TfFABRLORD::Listar() { Listado(); }

void TfFABRLORD::Listado()
{
    // Results are reset before the early returns, so a run that stops there doesn't leave the
    // previous run's figures behind.
    FilasListadas = {};
    ResultadoImpresion = -1;
    DocumentosImpresos.clear();
    if (!m_fabricacion->Database() || !fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return;
    const qint64 desde = EnteroCaja(DesdeOrden), hasta = EnteroCaja(HastaOrden);
    // Escape during the fill stops the run: nothing is printed, the attached documents neither.
    if (!ImprimirOrdenes(desde, hasta))
        return;
    if (ImprimirDocElectronica->Checked()) {
        TImpresionDocumentosOrden documentos(Empresa(), QStringLiteral("ORDENF"));
        documentos.ImprimirConQt = ImprimirConQt;
        DocumentosImpresos = documentos.Imprimir(desde, hasta);
    }
}

bool TfFABRLORD::ImprimirOrdenes(qint64 Desde, qint64 Hasta)
{
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido(), ListadoAutomatico);
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // This object must stay in scope until ImprimirListado returns, since the engine reads the
    // tables it created.
    TTablasListado tablas(ConservarTemporales);
    TablaCabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), TListadoOrdenesTrabajo::DeclaracionCabecera());
    TablaLineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), TListadoOrdenesTrabajo::DeclaracionLineas());
    if (TablaCabecera.isEmpty() || TablaLineas.isEmpty())
        return false;
    TSeleccionListadoOT s;
    s.DesdeOrden = Desde;
    s.HastaOrden = Hasta;
    s.Comerciales = UnidadesCOM->Checked();
    s.Externas = UnidadesEXT->Checked();
    s.Internas = UnidadesINT->Checked();
    // An Escape pressed before this run must not cancel it. The reading loop calls the lambda
    // below, which lets Qt deliver pending key presses before looking at the flag.
    EscapePulsado = false;
    const auto cancelado = [] {
        QApplication::processEvents(QEventLoop::AllEvents);
        return EscapePulsado;
    };
    QString error;
    TListadoOrdenesTrabajo listado(Empresa());
    // Grabar runs only after a complete read. A failure that leaves the error text empty ends the
    // run without a message.
    if (!listado.Leer(s, FilasListadas, error, cancelado) ||
        !TListadoOrdenesTrabajo::Grabar(general, TablaCabecera, TablaLineas, FilasListadas, error)) {
        if (!error.isEmpty())
            MensajeAviso(error);
        return false;
    }
    // With no orders found nothing is printed and ResultadoImpresion stays at -1, but the run
    // still counts as completed, so Listado goes on to the attached documents.
    if (!FilasListadas.Cabeceras.isEmpty())
        ResultadoImpresion = static_cast<int>(ImprimirListado(
            ImpresoraIncondicional,
            {TablaCabecera, TablaLineas, QStringLiteral("NumeroOrden;Linea;LineaMemo"), QStringLiteral("NumeroOrden")}));
    return true;
}
