/*
 * Collects the bounds, options and format of a route-sheet listing and turns them into one print
 * run. The constructor lays out the controls and takes over the class-level presets, and Seleccion
 * gathers what they hold into a plain structure. Listado hands that structure to THojasRuta, which
 * reads the routings through the session's connection. The rows are then written to two work
 * tables on the general connection, and the print engine receives the tables by name. Progress
 * texts and the Escape key are served while the rows are being generated, because the run occupies
 * the interface thread.
 */
#include "production/masters/windows/TfPRODLDHR.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "production/masters/HojasRuta.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TablasListado.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

QString TfPRODLDHR::DesdeArticuloInicial;
QString TfPRODLDHR::HastaArticuloInicial;
QString TfPRODLDHR::DesdeRutaInicial;
QString TfPRODLDHR::HastaRutaInicial;

TfPRODLDHR::TfPRODLDHR(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fPRODLDHR"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    // A range left untouched runs from the empty text up to a field's full width of 'z': 30 for
    // articles, 10 for routes.
    edit(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), QString(), 30);
    edit(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta"), QString(30, QLatin1Char('z')), 30);
    edit(DesdeRuta, "DesdeRuta", QStringLiteral("Desde Ruta"), QString(), 10);
    edit(HastaRuta, "HastaRuta", QStringLiteral("Hasta"), QString(10, QLatin1Char('z')), 10);
    pbRangoGruposAnalisis = new TButton(this, QStringLiteral("Desde-Hasta Grupo de Análisis"));
    pbRangoGruposAnalisis->SetName(QStringLiteral("pbRangoGruposAnalisis"));
    connect(pbRangoGruposAnalisis, &QPushButton::clicked, this, [this] { pbRangoGruposAnalisisClick(); });
    Campos()->addRow(pbRangoGruposAnalisis);
    Opcion(ListadoValorado, "ListadoValorado", QStringLiteral("Listado Valorado"), true);
    Opcion(ListarDescripcionProceso, "ListarDescripcionProceso", QStringLiteral("Listar Descripción Proceso"), true);
    auto* situacion = new QGroupBox(QStringLiteral("Situación"), this);
    auto* cajas = new QHBoxLayout(situacion);
    RutasEnVigor = new TCheckBox(situacion, QStringLiteral("Rutas En Vigor"));
    RutasEnVigor->SetName(QStringLiteral("RutasEnVigor"));
    RutasDiscontinuadas = new TCheckBox(situacion, QStringLiteral("Rutas Discontinuadas"));
    RutasDiscontinuadas->SetName(QStringLiteral("RutasDiscontinuadas"));
    for (TCheckBox* c : {RutasEnVigor, RutasDiscontinuadas}) {
        c->SetChecked(true);
        cajas->addWidget(c);
    }
    Campos()->addRow(situacion);
    // Without an open session the format list is still asked for, with a null connection, so the
    // window can be created anyway.
    TSesionDatos* sesion = SesionDatos();
    CargarFormatos(sesion && sesion->Database ? &sesion->Database->Conexion() : nullptr, QStringLiteral("Hoja Ruta"));
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    // The article bounds alone decide whether presets apply. When either is filled all four are
    // copied, empty ones included, so an empty upper preset replaces the run of 'z' set above.
    // They are cleared afterwards because they are static: the next window would otherwise open
    // with this one's range.
    if (!DesdeArticuloInicial.isEmpty() || !HastaArticuloInicial.isEmpty()) {
        DesdeArticulo->SetText(DesdeArticuloInicial);
        HastaArticulo->SetText(HastaArticuloInicial);
        DesdeRuta->SetText(DesdeRutaInicial);
        HastaRuta->SetText(HastaRutaInicial);
        DesdeArticuloInicial.clear();
        HastaArticuloInicial.clear();
        DesdeRutaInicial.clear();
        HastaRutaInicial.clear();
    }
}

TfPRODLDHR::~TfPRODLDHR() = default;

QString TfPRODLDHR::DesdeCodigoArticulo() const { return DesdeArticulo->Text(); }
QString TfPRODLDHR::HastaCodigoArticulo() const { return HastaArticulo->Text(); }
QString TfPRODLDHR::DesdeCodigoRuta() const { return DesdeRuta->Text(); }
QString TfPRODLDHR::HastaCodigoRuta() const { return HastaRuta->Text(); }
void TfPRODLDHR::SetDesdeCodigoArticulo(const QString& v) { DesdeArticulo->SetText(v); }
void TfPRODLDHR::SetHastaCodigoArticulo(const QString& v) { HastaArticulo->SetText(v); }
void TfPRODLDHR::SetDesdeCodigoRuta(const QString& v) { DesdeRuta->SetText(v); }
void TfPRODLDHR::SetHastaCodigoRuta(const QString& v) { HastaRuta->SetText(v); }

void TfPRODLDHR::pbRangoGruposAnalisisClick()
{
    // The selection held so far goes in and the answer replaces it, so reopening the dialog starts
    // from the earlier choice.
    if (ModuloDatos)
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo"), GruposAnalisisSeleccionados);
}

TSeleccionHojasRuta TfPRODLDHR::Seleccion() const
{
    TSeleccionHojasRuta s;
    s.DesdeArticulo = DesdeArticulo->Text();
    s.HastaArticulo = HastaArticulo->Text();
    s.DesdeRuta = DesdeRuta->Text();
    s.HastaRuta = HastaRuta->Text();
    s.GruposAnalisis = GruposAnalisisSeleccionados;
    s.Valorado = ListadoValorado->Checked();
    s.DescripcionProceso = ListarDescripcionProceso->Checked();
    s.EnVigor = RutasEnVigor->Checked();
    s.Discontinuadas = RutasDiscontinuadas->Checked();
    return s;
}

void TfPRODLDHR::MostrarEstado(const QString& Texto)
{
    if (!StatusBar1)
        return;
    // Generation does not return to the event loop between texts, so the bar is repainted at once
    // and the pending events are handled here.
    StatusBar1->SetSimpleText(Texto);
    StatusBar1->repaint();
    QApplication::processEvents(QEventLoop::AllEvents);
}

void TfPRODLDHR::Listado()
{
    // Reset first, so that each early return below leaves -1 and not the previous run's answer.
    ResultadoImpresion = -1;
    TSesionDatos* sesion = SesionDatos();
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral || !sesion || !sesion->Database)
        return;
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido());
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // Lives until the method ends, past the print call that reads the tables by name.
    TTablasListado tablas(ConservarTemporales);
    TablaCabecera = tablas.Crear(general, Name(), QStringLiteral("Temporal"), THojasRuta::DeclaracionCabecera());
    TablaLineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), THojasRuta::DeclaracionLineas());
    if (TablaCabecera.isEmpty() || TablaLineas.isEmpty())
        return;
    THojasRuta hojas(sesion->Database->Conexion(), ModuloAlmacenVentana(nullptr, this), ModuloDatos);
    hojas.Estado = [this](const QString& t) { MostrarEstado(t); };
    // The flag is shared beyond this window; an Escape pressed before this run would otherwise
    // stop it at the first routing.
    EscapePulsado = false;
    // Escape between two routings stops the run before anything is printed.
    const auto cancelado = [] {
        // The key press waits in the queue while the loop works; handling events here lets it
        // arrive before the flag is read.
        QApplication::processEvents(QEventLoop::AllEvents);
        return EscapePulsado;
    };
    TFilasHojasRuta filas;
    QString error;
    // Grabar runs only when Generar has succeeded. Either one may fail with an empty error, and
    // then the run ends without a message; the result stays at -1.
    if (!hojas.Generar(Seleccion(), filas, error, cancelado) ||
        !THojasRuta::Grabar(general, TablaCabecera, TablaLineas, filas, error)) {
        if (!error.isEmpty())
            MensajeAviso(error);
        return;
    }
    ResultadoImpresion = static_cast<int>(ImprimirListado(
        ImpresoraIncondicional, {TablaCabecera, TablaLineas, THojasRuta::IndiceLineas(), THojasRuta::CamposMaestros()}));
}
