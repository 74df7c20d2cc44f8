// The work-order window's tabs of the order's work parts and material parts: read-only grids
// whose rows come a window at a time with their names, and the way into their entry windows.
#include "production/workorders/windows/TfFABRORDE.h"

#include "core/data/components/TXOQTable.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "production/workorders/PartesMaterialesOT.h"
#include "production/workorders/PartesTrabajoOT.h"
#include "production/workorders/windows/RejillaObservacionesOT.h"
#include "production/workorders/windows/RejillaPartesOrden.h"

#include <QVBoxLayout>

namespace
{

// Builds three tabs for the order: work parts, material parts and operators' observations, and
// fills only the one in view. LeerPartesPestana compares the current order with the number last
// read for the active tab and reads when they differ; a change of tab resets those numbers to
// force a reading. The part grids receive a reader that fetches rows by start and count, while the
// observations grid takes the order number itself. The column lists pair each field name with its
// heading and value type, in the order given to the grid.
const QList<TColumnaParte> kColumnasPartesTrabajo = {
    {"Unidad", "Unidad", TTipoColumna::Texto},
    {"Fecha", "Fecha", TTipoColumna::Fecha},
    {"Hora", "Hora", TTipoColumna::Hora},
    {"FechaFinal", "F.Final", TTipoColumna::Fecha},
    {"HoraFinal", "H.Final", TTipoColumna::Hora},
    {"CodigoOperario", "C.Operario", TTipoColumna::Entero},
    {"CodigoProceso", "C.Proceso", TTipoColumna::Texto},
    {"CodigoOperacion", "C.Operación", TTipoColumna::Texto},
    {"Tiempo", "Tiempo", TTipoColumna::Numero},
    {"Tarifa", "Tarifa", TTipoColumna::Numero},
    {"Importe", "Importe", TTipoColumna::Numero},
    {"NombreOperario", "Nombre Operario", TTipoColumna::Texto},
    {"DescripcionUnidad", "Descripción Unidad", TTipoColumna::Texto},
    {"DescripcionProceso", "Descripción Proceso", TTipoColumna::Texto},
    {"DescripcionOperacion", "Descripción Operación", TTipoColumna::Texto},
    {"GradoAvance", "G.Avance", TTipoColumna::Texto},
    {"CantidadRealizada", "C.Realizada", TTipoColumna::Numero},
    {"CantidadDefectuosas", "C.Defectuosas", TTipoColumna::Numero},
    {"Observaciones", "Observaciones", TTipoColumna::Texto},
    {"ImporteGastos", "Importe Gastos", TTipoColumna::Numero},
    {"PoblacionDestino", "Población Destino", TTipoColumna::Texto},
    {"Kilometros", "Kilómetros", TTipoColumna::Numero},
    {"CodigoIncidencia", "Código Incidencia", TTipoColumna::Entero},
    {"DescripcionIncidencia", "Descripción Incidencia", TTipoColumna::Texto}};

// The names must match the keys of the rows that TParteMaterialOT::AFila gives, since those rows
// are what the reader hands to the grid's model.
const QList<TColumnaParte> kColumnasPartesMateriales = {
    {"Fecha", "Fecha", TTipoColumna::Fecha},
    {"Hora", "Hora", TTipoColumna::Hora},
    {"NumeroParte", "N.Parte", TTipoColumna::Entero},
    {"Unidad", "Unidad", TTipoColumna::Texto},
    {"CodigoArticulo", "C.Artículo", TTipoColumna::Texto},
    {"Descripcion", "Descripción", TTipoColumna::Texto},
    {"Cantidad", "Cantidad", TTipoColumna::Numero},
    {"Precio", "Precio", TTipoColumna::Numero},
    {"Importe", "Importe", TTipoColumna::Numero},
    {"NumeroMovimiento", "N.Movimiento", TTipoColumna::Entero},
    {"DescripcionUnidad", "Descripción Unidad", TTipoColumna::Texto},
    {"CodigoProveedor", "C.Proveedor", TTipoColumna::Entero},
    {"NombreProveedor", "Nombre Proveedor", TTipoColumna::Texto}};

// The grid arrives as a child of the page control and is moved to the new tab, so Qt destroys it
// together with the tab. The zero margins let it fill the whole page.
TTabSheet* PestanaConRejilla(TPageControl* Paginas, const QString& Nombre, const QString& Titulo, QWidget* Rejilla)
{
    auto* pestana = new TTabSheet(Paginas, Titulo);
    pestana->setObjectName(Nombre);
    auto* caja = new QVBoxLayout(pestana);
    caja->setContentsMargins(0, 0, 0, 0);
    Rejilla->setParent(pestana);
    caja->addWidget(Rejilla);
    return pestana;
}

} // namespace

void TfFABRORDE::CrearPestanasPartes()
{
    DBGridPartesTrabajo =
        new TRejillaPartesOrden(QStringLiteral("DBGridPartesTrabajo"), kColumnasPartesTrabajo, PageControl1);
    DBGridPartesMateriales =
        new TRejillaPartesOrden(QStringLiteral("DBGridPartesMateriales"), kColumnasPartesMateriales, PageControl1);
    TabPartesTrabajo = PestanaConRejilla(PageControl1, QStringLiteral("TabPartesTrabajo"),
                                         QStringLiteral("Partes Trabajo"), DBGridPartesTrabajo);
    TabPartesMateriales = PestanaConRejilla(PageControl1, QStringLiteral("TabPartesMateriales"),
                                            QStringLiteral("Partes Materiales"), DBGridPartesMateriales);
    // The observations are typed in place, so this grid gets the service itself instead of a
    // column list and a reader.
    GridObservaciones = new TRejillaObservacionesOT(*m_servicio, PageControl1);
    TabObservaciones =
        PestanaConRejilla(PageControl1, QStringLiteral("TabObservaciones"), QStringLiteral("Obs.Operario"), GridObservaciones);
    pbAccederA_IntroduccionPartes = BotonNavegador(QStringLiteral("pbAccederA_IntroduccionPartes"),
                                                   QStringLiteral("Acceso a la Introducción de Partes"));
    // Disabled until a change of tab shows one of the two part pages.
    pbAccederA_IntroduccionPartes->setEnabled(false);
    connect(pbAccederA_IntroduccionPartes, &QPushButton::clicked, this,
            [this] { pbAccederA_IntroduccionPartesClick(); });
    // Connected last, because the handler uses the entry button and compares the active page with
    // the tabs made above.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        TTabSheet* pagina = PageControl1->ActivePage();
        pbAccederA_IntroduccionPartes->setEnabled(pagina == TabPartesTrabajo || pagina == TabPartesMateriales);
        // Coming back to a tab reads it again: the parts may have been typed meanwhile.
        m_ordenPartesTrabajo = m_ordenPartesMateriales = m_ordenObservaciones = -1;
        LeerPartesPestana();
    });
}

// Brings the active tab up to date with the current order, and costs nothing when it already is.
// With order 7 read on the work-parts tab, a second call finds 7 and does nothing; moving to order
// 8 differs and reads again. A tab that isn't in view is left alone until it is shown.
void TfFABRORDE::LeerPartesPestana()
{
    // Allows calls made before the tabs exist, such as a header shown while the window is still
    // being built.
    if (!PageControl1 || !DBGridPartesTrabajo)
        return;
    // An order being inserted counts as none, so the grids don't keep the parts of the order shown
    // before it.
    const bool hayOrden = Table1->Active() && !Table1->IsEmpty() && Table1->State() != dsInsert;
    // 0 stands for no order and differs from the -1 of "not read yet", so even an empty window
    // gets one pass that clears the grid.
    const int orden = hayOrden ? Table1->FieldByName(QStringLiteral("NumeroOrden"))->AsInteger() : 0;
    TTabSheet* pagina = PageControl1->ActivePage();
    if (pagina == TabPartesTrabajo && orden != m_ordenPartesTrabajo) {
        // Noted before the reading, so a further call for the same order doesn't start another.
        m_ordenPartesTrabajo = orden;
        // Shared because the reader outlives this method: the lambda holds its own reference,
        // which keeps the parts object alive for as long as the model keeps the reader and asks
        // for more rows.
        auto partes = std::make_shared<TPartesTrabajoOT>(m_servicio->Fabricacion());
        // With no order the model receives a default-constructed reader, which replaces the one
        // bound to the previous order.
        DBGridPartesTrabajo->Modelo()->Leer(
            orden ? TModeloPartesOrden::TLector([partes, orden](int Desde, int Cuantas) {
                return partes->Leer({.NumeroOrden = orden}, Desde, Cuantas);
            })
                  : TModeloPartesOrden::TLector());
    } else if (pagina == TabObservaciones && orden != m_ordenObservaciones) {
        m_ordenObservaciones = orden;
        // Receives 0 as well when there is no order, so clearing is left to the grid.
        GridObservaciones->MostrarOrden(orden);
    } else if (pagina == TabPartesMateriales && orden != m_ordenPartesMateriales) {
        m_ordenPartesMateriales = orden;
        auto partes = std::make_shared<TPartesMaterialesOT>(m_servicio->Fabricacion(), nullptr);
        // As with the work parts, the order number is captured by value: rows fetched later still
        // belong to the order the reader was made for, even if the header has moved on.
        DBGridPartesMateriales->Modelo()->Leer(
            orden ? TModeloPartesOrden::TLector([partes, orden](int Desde, int Cuantas) {
                QList<QVariantMap> filas;
                // Partes returns typed records, so each one is turned into a field map, the row
                // form the model's reader must return.
                for (const TParteMaterialOT& p : partes->Partes(orden, Desde, Cuantas))
                    filas << p.AFila();
                return filas;
            })
                  : TModeloPartesOrden::TLector());
    }
}

// Passes to the handlers of the navigator buttons, so the user's right and the presence of an
// order are checked in AbrirPartes here too. On other tabs it does nothing.
void TfFABRORDE::pbAccederA_IntroduccionPartesClick(QObject*)
{
    TTabSheet* pagina = PageControl1->ActivePage();
    if (pagina == TabPartesTrabajo)
        pbAccederA_PartesTrabajoClick();
    else if (pagina == TabPartesMateriales)
        pbAccederA_PartesMaterialesClick();
}
