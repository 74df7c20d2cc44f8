/*
 * Builds the options dialog in code, hands the chosen options to a TBusquedaIrregularidades and
 * shows the list of lines it returns as an HTML report. The checkboxes reach the search by
 * position, so the order in Comprobaciones() ties this window to the search engine. A run passes
 * through the date check, the access check for repairs, the confirmation and the session, and any
 * of them can end it before data is touched. During the search, MostrarProgreso is called back to
 * keep the status bar painted. InformeGlobal keeps the result after the run.
 */
#include "sales/invoices/TfFACTBIRR.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "platform/ui/DialogoMensajes.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/IrregularidadesVentas.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Being static, this function is shared by all windows of the class: a replacement stays in force
// until another one is assigned.
std::function<void(const QString&, const QString&, const QString&)> TfFACTBIRR::MostrarInforme =
    [](const QString& Texto, const QString& Titulo, const QString& Opciones) {
        VisualizarDetalle(Texto, Titulo, Opciones);
    };

TfFACTBIRR::TfFACTBIRR(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fFACTBIRR"));
    // The same title is the program name that pbProcesarClick passes to the access check, so
    // changing it also changes which access entry is looked up.
    SetCaption(Titulo());
    auto* layout = new QVBoxLayout(this);
    auto* fecha = new QHBoxLayout;
    fecha->addWidget(new QLabel(QStringLiteral("Aplicar el proceso desde la fecha "), this));
    // The default start is 1 January of the previous year: on any day of 2024 it reads 01/01/2023.
    DesdeFecha = new QLineEdit(QStringLiteral("01/01/") + QString::number(Reloj::Hoy().year() - 1), this);
    DesdeFecha->setObjectName(QStringLiteral("DesdeFecha"));
    DesdeFecha->setMaxLength(10);
    fecha->addWidget(DesdeFecha);
    layout->addLayout(fecha);
    // Takes the member pointer by reference and fills it. Adding the box to a layout installed on
    // a group box makes that group its parent, although it is created with this window as parent.
    const auto caja = [this](QCheckBox*& c, const char* Nombre, const char* Texto, bool Marcada, QLayout* Destino) {
        c = new QCheckBox(QString::fromUtf8(Texto), this);
        c->setObjectName(QLatin1String(Nombre));
        c->setChecked(Marcada);
        Destino->addWidget(c);
    };
    caja(EmitirInforme, "EmitirInforme", "Emitir un Informe del Proceso", true, layout);
    caja(CorregirIrregularidades, "CorregirIrregularidades", "Corregir las Irregularidades (cuando sea posible)",
         false, layout);
    auto* habituales = new QGroupBox(QStringLiteral("Procesos habituales"), this);
    auto* h = new QVBoxLayout(habituales);
    caja(cbBuscarOfertasSinCabecera, "cbBuscarOfertasSinCabecera", "Buscar Ofertas Sin Cabecera", true, h);
    caja(cbBuscarOfertasSinLineas, "cbBuscarOfertasSinLineas", "Buscar Ofertas Sin Líneas", true, h);
    caja(cbBuscarPedidosSinCabecera, "cbBuscarPedidosSinCabecera", "Buscar Pedidos Sin Cabecera", true, h);
    caja(cbBuscarPedidosSinLineas, "cbBuscarPedidosSinLineas", "Buscar Pedidos Sin Líneas", true, h);
    caja(cbBuscarAlbaranesSinCabecera, "cbBuscarAlbaranesSinCabecera", "Buscar Albaranes Sin Cabecera", true, h);
    caja(cbBuscarAlbaranesSinLineas, "cbBuscarAlbaranesSinLineas", "Buscar Albaranes Sin Líneas", true, h);
    caja(cbBuscarMovimientosInconexos, "cbBuscarMovimientosInconexos", "Buscar Movimientos Inconexos (solo informe)",
         true, h);
    caja(cbBuscarFacturasSinAlbaranesAsociados, "cbBuscarFacturasSinAlbaranesAsociados",
         "Buscar Facturas Sin Albaranes Asociados", true, h);
    layout->addWidget(habituales);
    auto* lentos = new QGroupBox(QStringLiteral("Procesos lentos (para correcciones)"), this);
    auto* l = new QVBoxLayout(lentos);
    caja(cbBuscarLineasAlbaranSinMovimiento, "cbBuscarLineasAlbaranSinMovimiento",
         "Buscar Líneas de Albarán Sin Movimiento", true, l);
    caja(cbBuscarMovimientosDuplicadosLineasAlbaran, "cbBuscarMovimientosDuplicadosLineasAlbaran",
         "Buscar Movimientos Duplicados de Líneas de Albarán", true, l);
    layout->addWidget(lentos);
    auto* botones = new QHBoxLayout;
    const auto boton = [&](QPushButton*& b, const char* Nombre, const QString& Texto, const QString& Pista) {
        b = new TButton(this, Texto);
        b->setObjectName(QLatin1String(Nombre));
        b->setToolTip(Pista);
        botones->addWidget(b);
    };
    boton(pbActivar_OpcionesTarvelo, "pbActivar_OpcionesTarvelo", QStringLiteral("Activar Opciones"),
          QStringLiteral("Activar todas las opciones"));
    boton(pbDesactivar_OpcionesTarvelo, "pbDesactivar_OpcionesTarvelo", QStringLiteral("Desactivar Opciones"),
          QStringLiteral("Desactivar todas las opciones"));
    boton(pbProcesar, "pbProcesar", QStringLiteral("&Iniciar Proceso"), {});
    boton(pbSalir, "pbSalir", QStringLiteral("&Salir"), {});
    layout->addLayout(botones);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->SetSimplePanel(true);
    layout->addWidget(StatusBar1);
    // Fixed once all the widgets are in the layout, so that the size hint takes them into account.
    setFixedSize(sizeHint());

    // The lambdas drop the checked state that the clicked signal carries, and the handlers run
    // with their default null Sender.
    connect(pbActivar_OpcionesTarvelo, &QPushButton::clicked, this, [this] { pbActivar_OpcionesTarveloClick(); });
    connect(pbDesactivar_OpcionesTarvelo, &QPushButton::clicked, this, [this] { pbDesactivar_OpcionesClick(); });
    connect(pbProcesar, &QPushButton::clicked, this, [this] { pbProcesarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    // The boxes use clicked, which setChecked() does not emit, so a handler that changes another
    // box does not set off that box's handler in turn.
    connect(CorregirIrregularidades, &QCheckBox::clicked, this, [this] { CorregirIrregularidadesClick(); });
    for (QCheckBox* c : {cbBuscarLineasAlbaranSinMovimiento, cbBuscarMovimientosDuplicadosLineasAlbaran})
        connect(c, &QCheckBox::clicked, this, [this] { cbBuscarLineasAlbaranSinMovimientoClick(); });
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
}

// Called here while the members of this class still exist; in the base destructor they would
// already be gone.
TfFACTBIRR::~TfFACTBIRR() { DoDestroy(); }

// Position i in this list becomes opciones.Buscar[i]: the invoices without notes are 7, the lines
// without movement 8 and the duplicated movements 9. A new check must take the same position here
// and in the search.
QList<QCheckBox*> TfFACTBIRR::Comprobaciones() const
{
    return {cbBuscarOfertasSinCabecera,        cbBuscarOfertasSinLineas,
            cbBuscarPedidosSinCabecera,        cbBuscarPedidosSinLineas,
            cbBuscarAlbaranesSinCabecera,      cbBuscarAlbaranesSinLineas,
            cbBuscarMovimientosInconexos,      cbBuscarFacturasSinAlbaranesAsociados,
            cbBuscarLineasAlbaranSinMovimiento, cbBuscarMovimientosDuplicadosLineasAlbaran};
}

// Repairing leaves the slow search for lines without movement to be chosen again.
void TfFACTBIRR::CorregirIrregularidadesClick(QObject*)
{
    if (CorregirIrregularidades->isChecked())
        cbBuscarLineasAlbaranSinMovimiento->setChecked(false);
}

// Lines that get their movement may get it twice: the duplicates are searched with them.
void TfFACTBIRR::cbBuscarLineasAlbaranSinMovimientoClick(QObject*)
{
    // Both slow boxes call this handler, so unticking the duplicates while the other box is ticked
    // puts the tick straight back.
    if (cbBuscarLineasAlbaranSinMovimiento->isChecked())
        cbBuscarMovimientosDuplicadosLineasAlbaran->setChecked(true);
}

// Ticks the checks alone; the report and repair options are not in Comprobaciones() and keep their
// state. With repairs chosen, this also ticks again the slow search that choosing them had
// cleared.
void TfFACTBIRR::pbActivar_OpcionesTarveloClick(QObject*)
{
    for (QCheckBox* c : Comprobaciones())
        c->setChecked(true);
    cbBuscarLineasAlbaranSinMovimientoClick();
}

void TfFACTBIRR::pbDesactivar_OpcionesClick(QObject*)
{
    for (QCheckBox* c : Comprobaciones())
        c->setChecked(false);
}

void TfFACTBIRR::pbSalirClick(QObject*) { Close(); }

// The search runs in the interface thread, so the text is painted at once and pending events are
// handled here. User input is left out: clicks and keys wait in the queue and cannot enter another
// handler halfway through the search.
void TfFACTBIRR::MostrarProgreso(const QString& Texto)
{
    MensajeStatusBar(StatusBar1, Texto);
    StatusBar1->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfFACTBIRR::pbProcesarClick(QObject*)
{
    if (!EsFechaValida(DesdeFecha->text(), QStringLiteral("Desde fecha")))
        return;
    // Repairs write and delete sales documents and movements: only with full access.
    if (CorregirIrregularidades->isChecked() && ModuloDatos &&
        ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, Titulo()) != QLatin1String("Total")) {
        MensajeAviso(QStringLiteral("¡Vd. no tiene acceso total al programa para corregir las irregularidades!"));
        return;
    }
    // Any answer other than exactly "SI" ends the run, including one left empty.
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("El proceso se iniciará a continuación. ¿Desea continuar?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta != QLatin1String("SI"))
        return;
    TSesionDatos* sesion = SesionDatos();
    if (!sesion || !sesion->Database)
        return;
    TOpcionesIrregularidades opciones;
    opciones.Desde = TextoAFechaHora(DesdeFecha->text()).date();
    opciones.Corregir = CorregirIrregularidades->isChecked();
    const QList<QCheckBox*> cajas = Comprobaciones();
    for (int i = 0; i < cajas.size(); ++i)
        opciones.Buscar[i] = cajas[i]->isChecked();
    {
        // The block ends the wait cursor and the search object before the report is shown.
        TCursorEspera espera;
        pbProcesar->setEnabled(false);
        pbSalir->setEnabled(false);
        // qobject_cast gives null for an instance that is missing or of another class, so the
        // search can receive null for either module.
        TBusquedaIrregularidades busqueda(
            sesion->Database, qobject_cast<TMDFacturacion*>(TRegistroClases::Instance().InstanciaDe("TMDFacturacion")),
            qobject_cast<TMDAlmacen*>(TRegistroClases::Instance().InstanciaDe("TMDAlmacen")));
        // Has to be set before Ejecutar, which does the whole run in one call.
        busqueda.Progreso = [this](const QString& Texto) { MostrarProgreso(Texto); };
        // Stored even when no report was asked for; each run replaces the previous one.
        InformeGlobal = busqueda.Ejecutar(opciones);
        pbProcesar->setEnabled(true);
        pbSalir->setEnabled(true);
    }
    if (!EmitirInforme->isChecked())
        return;
    // The opening and closing tags go in as list entries of their own, so after a shown report
    // InformeGlobal holds two entries more than the search returned.
    InformeGlobal.prepend(QStringLiteral("<font face=\"Segoe UI\" size=\" ") + QString::number(ScaleValue(2)) +
                          QStringLiteral("\">"));
    InformeGlobal.append(QStringLiteral("</font>"));
    MostrarInforme(InformeGlobal.join(QStringLiteral("\r\n")), QStringLiteral("Informe de Búsqueda de Irregularidades de Tarvelo"),
                   QStringLiteral("Interprete=HTML\r\nFormato=500,400"));
}
