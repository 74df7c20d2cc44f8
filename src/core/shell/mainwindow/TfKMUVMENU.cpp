/*
 * Runs the main window: it builds the menu and the MDI area and leads the program from log-in to
 * close. The constructor wires everything; the first show queues FormShow, which logs the user in,
 * opens the company table, activates a company and applies the rights, and only then lets
 * activations through to FormActivate. The start and the company change both go through
 * ActivarEmpresa, which makes its checks before it closes windows and rebuilds the data modules.
 * CodigoEmpresaActiva holds the company asked for and m_empresaEnUso the last one connected, which
 * is what a refused change goes back to.
 */
#include "core/shell/mainwindow/TfKMUVMENU.h"

#include "core/shell/framework/Temas.h"

#include "core/dialogs/DialogosListas.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TfGENEACER.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/DatosIniciales.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/framework/EventosAplicacion.h"
#include "core/shell/framework/InformeValidacion.h"
#include "core/shell/framework/MenusDibujados.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesVentanas.h"
#include "core/shell/mainwindow/AccesoUsuario.h"
#include "core/shell/mainwindow/ActivacionPrincipal.h"
#include "core/shell/mainwindow/DefinicionMenu.h"
#include "core/shell/mainwindow/LanzadorProgramas.h"
#include "core/shell/mainwindow/MenuLateral.h"
#include "core/shell/mainwindow/PersonalizacionMenu.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/shell/startup/ConsultaIA.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/AyudaSistema.h"
#include "platform/base/MessageSink.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

// Points to the first main window constructed; a second one does not replace it, and the
// destructor clears it only for the window it points to.
TfKMUVMENU* fKMUVMENU = nullptr;
// Written by ActivarEmpresa before the data modules are rebuilt; the central module reads it
// through its provider.
QString NombreEmpresaActiva;

namespace
{

// The product's name, as the title bar, the help and the about window show it.
const QString kProducto = QStringLiteral("Tarvelo");

// The rights checked at the first show and the items each refused one disables (captions,
// item names or window names).
struct TDerechoMenu {
    // UTF-8 text, so it has to be converted with fromUtf8 before it is compared or used as a
    // program title with accents.
    const char* Titulo;
    QStringList Items;
};

// The keys are compared exactly, "&" included. A caption, item name or window name changed in the
// menu definition has to be changed here as well, or a refused right stops disabling that entry. A
// key ending in ":*" stands for a whole top-level menu.
const QList<TDerechoMenu>& DerechosMenu()
{
    static const QList<TDerechoMenu> derechos = {
        {"Ofertas a Clientes",
         {"de &Ofertas a Clientes", "Maestro de Rutas", "Maestro de &Centros de Proceso",
          "Maestro de Códigos de &Operación", "Maestro de &Márgenes de Ofertas",
          "Maestro de Motivos de De&negación de Ofertas", "Introducción de Ofertas a Clientes",
          "Listado de &Documento de Oferta", "&Consulta de Ofertas a Cliente",
          "Consulta de &Detalle de Ofertas a Cliente", "Envío de Ofertas por Correo Electrónico",
          "Seguimiento de Ofertas", "Introducción de &Visitas", "&Listado De Visitas",
          "&Listado de Ofertas a Cliente", "Listado de Visitas a &Realizar",
          "Consulta de Visitas"}},
        {"Cartera de Pedidos",
         {"de &Cartera de Pedidos", "Maestro de Pr&omociones",
          "&Introducción de Pedidos de Cliente", "Introducción de Pedidos de Cliente por &Artículo",
          "&Listado de Confirmación de Pedidos", "&Consulta de Pedidos de Cliente",
          "Consulta de &Detalle de Pedidos de Cliente", "Envío de Pedidos por Correo Electrónico",
          "Gestión de Pedidos &Web (Cestas)", "&Listado de Pedidos de Cliente",
          "Listado de Pedidos de Cliente por Artículo", "Seguimiento de Pedidos de Cliente"}},
        {"Facturación",
         {"Introducción de &Albaranes",
          "&Consulta de Albaranes",
          "Consulta de &Detalle de Albaranes",
          "Introducción de Lista de &Empaque",
          "Listado de Lista de Em&paque",
          "Envío de Facturas por Correo Electrónico",
          "Listado de &Recibos",
          "Consulta de Facturas",
          "fFACTTCLI",
          "fFACTENCO",
          "fFACTENCC",
          "Listado Clasificado de &Albaranes",
          "Listado del &Diario de Ventas",
          "Listado de Envíos por &Transportista",
          "Listado de &Precios Especiales",
          "Listado de &Riesgos de Clientes",
          "fFACTLCOM",
          "fFACTLCOE",
          "fFACTLCOA",
          "Estadística de &Facturación Mensual",
          "Estadística de Consumo de A&lbaranes",
          "fFACTECLI",
          "fFACTEAGE",
          "fFACTLEEN",
          "Listado de Ta&lón de Transporte",
          "E&stadística de Envases",
          "Verificación de Firma Electrónica de Documentos de Tarvelo",
          "&Intrastat:"}},
        {"Terminal Punto de Venta",
         {"de &Terminal Punto Venta", "Maestro de Artículos A&lternativos y Cajas",
          "Maestro de Agrupaciones de F&ormas de Pago", "Introducción de &Tickets",
          "Listado de Tickets (por Impresora Paralelo)", "Listado de &Ventas", "&Fin de Día",
          "Configuración de Tickets"}},
        {"EDI",
         {"EDI:*", "fODETIDEL", "fODETIMDE", "fODETIMDX", "fODETIVDA", "de EDI",
          "Maestro de Configuración de Mensajes EDI",
          "Maestro de &Mensajes EDI de Pedidos de Cliente", "fODETLDEL", "fODETLDCP", "fODETLAVI",
          "fODETLALB", "fFACTPREF", "fFACTBULK", "fODETCZNE"}},
    };
    return derechos;
}

// Items enabled only while "Facturación" or "Terminal Punto de Venta" is granted.
const QStringList kItemsFacturacionOTPV = {"&Listado de Albaranes", "&Facturación de Albaranes",
                                           "L&istado de Facturas", "&Histórico de Facturas",
                                           "de &Facturación"};

// Area modules are reached by name: a module built without the operation is left alone.
bool TieneOperacion(const QObject* objeto, const char* firma)
{
    // The signature is normalized because the meta-object stores it without extra spaces. Only
    // signals, slots and invokable methods can be found this way; a null object counts as having
    // none.
    return objeto &&
           objeto->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(firma)) >= 0;
}

// A key may be the caption with its "&", the item's name, or the window its command opens, as with
// "fFACTTCLI". Items without a command can match only by the first two.
bool CoincideClave(const TMenuItem* item, const QString& clave)
{
    if (item->Caption() == clave || item->Name() == clave)
        return true;
    const TComandoMenu* cmd = ComandoDeItem(item);
    return cmd && cmd->NombreForm == clave;
}

// The global pointer and the name provider are set before ModuloDatosCreate, so both are in place
// while the module sets itself up. The application owns the module, not this window.
TModuloDatos* CrearModuloCentral()
{
    auto* modulo = new TModuloDatos(qApp);
    ModuloDatos = modulo;
    // Reads the global at each call, so the module sees the new name after a company change
    // without being told.
    modulo->ProveedorNombreEmpresaActiva = [] { return NombreEmpresaActiva; };
    modulo->ModuloDatosCreate();
    InstalarDialogosMarco(*modulo);
    return modulo;
}

} // namespace

// The order matters: the menu and the MDI area come first, the commands are wired to finished menu
// items, and FormCreate runs last because it reads the caption and publishes the area to the rest
// of the program.
TfKMUVMENU::TfKMUVMENU(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("fKMUVMENU"));
    SetCaption(kProducto);
    SetFormStyle(fsMDIForm);
    KeyPreview = true;
    if (!fKMUVMENU)
        fKMUVMENU = this;

    MainMenu1 = new TMainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    ConstruirMenuPrincipal(MainMenu1);
    BarraMenu = MainMenu1->Barra(this);
    AreaMDI = new QMdiArea(this);
    AreaMDI->setObjectName(QStringLiteral("AreaMDI"));
    // A window taller or wider than the area (on a 1366 x 768 screen some are) is scrolled
    // into view: the commands at its foot stay within reach.
    AreaMDI->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    AreaMDI->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Serves as a holder for the background picture; MostrarFondo paints from its pixmap.
    Image1 = new QLabel(AreaMDI);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    IrAPaginaWeb = new QLabel(this);
    IrAPaginaWeb->setObjectName(QStringLiteral("IrAPaginaWeb"));
    IrAPaginaWeb->setAlignment(Qt::AlignCenter);
    IrAPaginaWeb->setCursor(Qt::PointingHandCursor);
    IrAPaginaWeb->setOpenExternalLinks(true);
    IrAPaginaWeb->hide();
    ImagenXOQ = new QLabel(this);
    ImagenXOQ->setObjectName(QStringLiteral("ImagenXOQ"));
    ImagenXOQ->hide();
    ImagenLogotipo = new QLabel(this);
    ImagenLogotipo->setObjectName(QStringLiteral("ImagenLogotipo"));
    ImagenLogotipo->hide();
    ImageDeclaracionResponsableVerifactu = new QLabel(this);
    ImageDeclaracionResponsableVerifactu->setObjectName(
        QStringLiteral("ImageDeclaracionResponsableVerifactu"));
    ImageDeclaracionResponsableVerifactu->setToolTip(
        QStringLiteral("Acceder a la declaración responsable del sistema informático de "
                       "facturación (Veri*factu)"));
    ImageDeclaracionResponsableVerifactu->hide();
    Empresa = new TXOQTable(this);
    Empresa->setObjectName(QStringLiteral("Empresa"));
    Empresa->SetTableName(QStringLiteral("EMPRESA"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(BarraMenu);
    layout->addWidget(IrAPaginaWeb, 0, Qt::AlignHCenter);
    layout->addWidget(AreaMDI, 1);
    resize(1024, 700);

    ConectarComandos();
    // The company search and the program's end are replaceable functions, so either can be
    // exchanged without touching SeleccionarEmpresa or Fatal.
    BusquedaEmpresa = [this](const QString& Condicion) { return BuscarEmpresaEnLista(Condicion); };
    Terminar = [] { TMensajeria::Instance().SolicitarTerminacion(); };
    // A window can be shown more than once, but the log-in belongs to the first show alone. The
    // flag is cleared before FormShow is queued, so a further show cannot queue it again.
    OnShow = [this](QObject*) {
        if (!m_primeraMuestra)
            return;
        m_primeraMuestra = false;
        // Without a window manager nothing activates the window: it asks for it itself.
        activateWindow();
        raise();
        // After the window is on screen, so that the log-in window has a parent to centre on.
        QTimer::singleShot(0, this, [this] { FormShow(this); });
    };
    // Activations before the log-in is complete are dropped, since FormActivate would start the
    // user's initial programs with no user or company. FormShow makes up for them by calling
    // FormActivate itself.
    OnActivate = [this](QObject*) {
        if (m_sesionIniciada)
            FormActivate(this);
    };
    OnResize = [this](QObject*) { FormResize(this); };
    // F1 only brings the help shortcuts up to date here; the menu item that holds the shortcut
    // opens the help.
    OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F1)
            AsignarTeclaAyuda();
    };
    FormCreate(this);
}

TfKMUVMENU::~TfKMUVMENU()
{
    // The filter is installed on the application, which outlives this window, so it is taken off
    // before its owner goes.
    if (m_filtroEventos)
        qApp->removeEventFilter(m_filtroEventos);
    // The MDI area still signals while Qt destroys it with the window's children; by then this
    // window's own part is gone.
    if (AreaMDI)
        disconnect(AreaMDI, nullptr, this, nullptr);
    // Each shared pointer is cleared only if it still refers to this window; another main window
    // that has registered itself meanwhile keeps its place.
    if (EntornoVentanas().AreaMDI == AreaMDI)
        EntornoVentanas().AreaMDI = nullptr;
    if (EntornoVentanas().VentanaPrincipal == this)
        EntornoVentanas().VentanaPrincipal = nullptr;
    if (fKMUVMENU == this)
        fKMUVMENU = nullptr;
}

TMenuItem* TfKMUVMENU::Item(const QString& Nombre) const
{
    // Callers test the result before use, because a menu need not contain the name.
    return BuscarItemPorNombre(MainMenu1->Items(), Nombre);
}

void TfKMUVMENU::FormCreate(QObject*)
{
    // Windows of other units that are created by name register themselves with the class
    // registry when they are linked in.
    move(0, 0);
    // Keeps the title as it is before a company is appended to it. The right to start the program,
    // the help lookup and the translated caption all use this fixed text, not Caption().
    TituloForm = Caption();
    // The launcher and the window routines find the main window and its area here, so this has to
    // be set before any program is opened.
    EntornoVentanas().VentanaPrincipal = this;
    EntornoVentanas().AreaMDI = AreaMDI;
    // Qt also emits this signal with a null window when none is active any more, so F1 returns to
    // the main program's help after the last window closes.
    connect(AreaMDI, &QMdiArea::subWindowActivated, this, [this] {
        RefrescarVentanaActiva();
        AsignarTeclaAyuda();
    });
    // Both flags order a one-time job from the next FormActivate, which clears them;
    // CambioEmpresa1Click sets them again.
    ActivarProgramasIniciales = true;
    CheckTicketBAIActivado = true;
    // The application's event hook: it works on program-wide state only.
    m_filtroEventos = new TFiltroEventosAplicacion(this, this);
    m_filtroEventos->BuscarOpcionMenu = [] { pbBuscarOpcionMenu(); };
    qApp->installEventFilter(m_filtroEventos);
}

// ---- menu commands ------------------------------------------------------------------------------

void TfKMUVMENU::ConectarComandos()
{
    // Gives each item its click according to the kind of its command. Entries without one, such as
    // groups and separators, are passed over.
    for (TMenuItem* item : ItemsMenu(MainMenu1->Items())) {
        const TComandoMenu* cmd = ComandoDeItem(item);
        if (!cmd)
            continue;
        if (cmd->Tipo == TComandoMenu::Ventana) {
            item->OnClick = [this, item](QObject*) { ClickComandoVentana(item); };
        } else if (cmd->Tipo == TComandoMenu::Propia) {
            // The command's name plus "Click" is the method called on this window: "Salir1" runs
            // Salir1Click. Renaming either side breaks the link without a compile error.
            const QByteArray operacion = (cmd->Nombre + QStringLiteral("Click")).toLatin1();
            // The byte array is captured by value, so the pointer handed over by constData stays
            // valid for as long as the click exists.
            item->OnClick = [this, operacion, item](QObject*) {
                InvocarOperacion(this, operacion.constData(), item);
            };
        }
    }
    // Help and window menus are filled just before they open, so they show the language and the
    // windows of that moment.
    if (TMenuItem* ayuda = Item(QStringLiteral("Ayuda1")))
        connect(ayuda->Menu(), &QMenu::aboutToShow, this, [this, ayuda] { Ayuda1Click(ayuda); });
    if (TMenuItem* ventana = Item(QStringLiteral("Ventana1")))
        connect(ventana->Menu(), &QMenu::aboutToShow, this, [this] { RellenarMenuVentana(); });
}

void TfKMUVMENU::ClickComandoVentana(TMenuItem* item)
{
    // Not tested for null: ConectarComandos attaches this click only to items that have a command.
    const TComandoMenu* cmd = ComandoDeItem(item);
    QString nombreForm = cmd->NombreForm;
    QString opciones;
    auto& registro = TRegistroClases::Instance();
    if (cmd->Nombre == QLatin1String("FacturaciondeAlbaranes1")) {
        // Invoices waiting for the tax authority go first.
        QObject* tbai = registro.InstanciaDe(QStringLiteral("TMDTicketBAI"));
        // Starts as false so that a call that fails does not hold back the invoicing; only a true
        // answer stops the command.
        bool pendientes = false;
        if (TieneOperacion(tbai, "CheckFacturasTBAIPendientes()") &&
            QMetaObject::invokeMethod(tbai, "CheckFacturasTBAIPendientes",
                                      Q_RETURN_ARG(bool, pendientes)) &&
            pendientes)
            return;
    } else if (cmd->Nombre == QLatin1String("IntroducciondeTickets1")) {
        // The touch of the property is by name: if TMDPuntoVenta exists and its PantallaModoPLU is
        // "SI", the entry opens fPUNTTIC2 in place of its usual window.
        QObject* tpv = registro.InstanciaDe(QStringLiteral("TMDPuntoVenta"));
        if (tpv && tpv->property("PantallaModoPLU").toString() == QLatin1String("SI"))
            nombreForm = QStringLiteral("fPUNTTIC2");
    } else if (cmd->Nombre == QLatin1String("ConsultadeOfertasaCliente1")) {
        opciones = QStringLiteral("Show,Tag2");
    }
    // Class names are the form name with a leading "T": "fPUNTTIC2" gives "TfPUNTTIC2". It is
    // built after the special cases above because they may change the form name.
    const QString clase = QLatin1Char('T') + nombreForm;
    // Null when the class has no instance yet or when the registered object is not a form.
    auto* instancia = qobject_cast<TForm*>(registro.InstanciaDe(clase));
    AbrirProgramaMenu(clase, instancia, item, nombreForm, opciones);
}

void TfKMUVMENU::AbrirProgramaMenu(const QString& Clase, TForm* Instancia, QObject* Sender,
                                   const QString& NombreForm, const QString& Opciones)
{
    // The title comes from the item's place in the menu and is the key under which the right is
    // stored, so moving or renaming an entry can change the right it asks for.
    const QString titulo = ExtraerCaptiondeArbol(Sender);
    if (!ModuloDatos || !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, titulo))
        return;
    // The launcher works on a copy: the class's global instance is kept by the registry.
    TForm* copia = Instancia;
    // An exception must not escape from a click into Qt's event loop, which does not support it;
    // it is shown as a message.
    try {
        LlamarPrograma(Clase, copia, NombreForm, Opciones);
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
}

// Only ever disables. It therefore has to run after any step that enables items, as FormShow and
// SetOpcionesMenu do; otherwise an entry whose window is not registered would become clickable
// again.
void TfKMUVMENU::AplicarDisponibilidadVentanas()
{
    const auto& registro = TRegistroClases::Instance();
    for (TMenuItem* item : ItemsMenu(MainMenu1->Items())) {
        const TComandoMenu* cmd = ComandoDeItem(item);
        if (cmd && cmd->Tipo == TComandoMenu::Ventana && !registro.TieneVentana(cmd->Clase()))
            item->SetEnabled(false);
    }
    // Commands of their own whose work is a window of this installation.
    if (TMenuItem* personal = Item(QStringLiteral("ConfiguracionPersonal1")))
        if (!registro.TieneVentana(kClaseConfiguracionPersonal))
            personal->SetEnabled(false);
    if (TMenuItem* asistente = Item(QStringLiteral("ConsultarIA1")))
        if (!registro.TieneVentana(QStringLiteral("TfGENECIAG")))
            asistente->SetEnabled(false);
}

void TfKMUVMENU::HabilitarItems(const QStringList& Claves, bool Habilitado)
{
    const QList<TMenuItem*> items = ItemsMenu(MainMenu1->Items());
    for (const QString& clave : Claves) {
        // For "EDI:*" the last two characters are cut off, and the items of the menu with the
        // caption "EDI" are all switched. If no such menu exists, the key has no effect.
        if (clave.endsWith(QLatin1String(":*"))) {
            // Every item of a top-level menu.
            if (TMenuItem* menu = BuscarItemPorCaption(MainMenu1->Items(), clave.chopped(2)))
                for (TMenuItem* item : ItemsMenu(menu))
                    item->SetEnabled(Habilitado);
            continue;
        }
        // Goes on after a match, because several entries can share a caption or open the same
        // window.
        for (TMenuItem* item : items)
            if (CoincideClave(item, clave))
                item->SetEnabled(Habilitado);
    }
}

// Disables the entries of each refused right; a granted right leaves its own entries as they were.
// Without a data module every right counts as refused.
void TfKMUVMENU::AplicarDerechosMenu()
{
    bool facturacion = false, tpv = false;
    for (const TDerechoMenu& d : DerechosMenu()) {
        const QString titulo = QString::fromUtf8(d.Titulo);
        // Asked with "Silenciosa", unlike the check made on a click, since this loop tests every
        // title in the table and not something the user has just chosen.
        const bool concedido =
            ModuloDatos && ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, titulo,
                                                                 QStringLiteral("Silenciosa"));
        if (titulo == QStringLiteral("Facturación"))
            facturacion = concedido;
        if (titulo == QLatin1String("Terminal Punto de Venta"))
            tpv = concedido;
        if (!concedido)
            HabilitarItems(d.Items, false);
    }
    // Waits for the loop to end because it needs both answers. With "Facturación" refused and
    // "Terminal Punto de Venta" granted, "&Histórico de Facturas" is enabled; with both refused it
    // is disabled.
    HabilitarItems(kItemsFacturacionOTPV, facturacion || tpv);
}

// ---- first show -------------------------------------------------------------------------------

bool TfKMUVMENU::Fatal(const QString& Texto)
{
    MensajeAviso(Texto);
    // The function may be empty, and control can come back from it, so the caller still has to
    // leave its own work.
    if (Terminar)
        Terminar();
    // Returned so that FormShow can report and leave in one statement.
    return false;
}

// Each step relies on the one before: the central module for the log-in, the user for the rights,
// the company table for the activation, the company's modules for the menu. A failure ends in
// Fatal, leaves m_sesionIniciada false and so keeps later activations from doing anything.
bool TfKMUVMENU::FormShow(QObject*)
{
    if (fGENEINIC && fGENEINIC->ConfigurarForm)
        fGENEINIC->ConfigurarForm(this);
    // The thin separators ("--") of the menus are drawn as lines.
    const TTemaAplicacion& tema = TemaAplicacion();
    for (int i = 0; i < MainMenu1->Items()->Count(); ++i)
        AsignarDrawItem(MainMenu1->Items()->Items(i),
                        tema.EstiloActivo ? QStringLiteral("Coat") : tema.NombreEstilo);
    // As long as no company is active this creates the central module alone, which is all that the
    // log-in needs.
    CrearModulosDatos();
    // The log-in works on a local copy; the global user code changes only after it has succeeded.
    QString usuario = CodigoUsuarioActivo;
    if (!ModuloDatos || !EjecutarAccesoUsuario(*ModuloDatos, usuario))
        return Fatal(QStringLiteral("No ha sido posible iniciar la aplicación (2). Póngase en "
                                    "contacto con su distribuidor."));
    CodigoUsuarioActivo = usuario;
    // The password of the command line has done its work: it is not kept, nor handed to the
    // programs started from here.
    ConfiguracionInicio().ClaveUsuarioInicio.clear();
    // The title of the main window is itself a program with a right, so a user can be valid and
    // still be kept out.
    if (!ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TituloForm))
        return Fatal(QStringLiteral("No ha sido posible iniciar la aplicación (4). Póngase en "
                                    "contacto con su distribuidor."));
    if (!AbrirTablaEmpresa())
        return Fatal(QStringLiteral("No ha sido posible crear la empresa."));
    // Starts from "no company", so whatever goes wrong in the lookup below ends in the message
    // about having access to none.
    CodigoEmpresaActiva = 0;
    // The list of companies is read from the user's profile, the same record that
    // AbrirTablaEmpresa fills in on a new installation.
    const QString perfil = ModuloDatos->GetCodigoUsuarioPerfil(CodigoUsuarioActivo);
    const QVariant fila = ModuloDatos->MirarRegistroSinTabla(QStringLiteral("USUARIO"), perfil,
                                                             QStringLiteral("Empresas"));
    if (!fila.isNull()) {
        // The field may come back as a list of values or as a single value; both forms are
        // accepted.
        const QVariantList valores = fila.toList();
        const QString empresas = valores.isEmpty() ? fila.toString() : valores.value(0).toString();
        bool ok = false;
        // The first line of the list is the company to start with: "3\r\n7" gives 3. An empty or
        // non-numeric first line gives 0, which means none; the following lines are not tried.
        const int codigo = empresas.section(QLatin1Char('\r'), 0, 0)
                               .section(QLatin1Char('\n'), 0, 0)
                               .trimmed()
                               .toInt(&ok);
        CodigoEmpresaActiva = ok ? codigo : 0;
        // Set to 0 for any refusal, whatever value ActivarEmpresa left in it, so that the test
        // below catches them all.
        if (CodigoEmpresaActiva != 0 && ActivarEmpresa() != Activada)
            CodigoEmpresaActiva = 0;
    }
    if (CodigoEmpresaActiva == 0)
        return Fatal(QStringLiteral("¡Ud. no tiene acceso a ninguna empresa!"));
    // The installation checks of the start (each one only reports), and the user's own
    // database check.
    const TConfiguracionInicio& cfg = ConfiguracionInicio();
    if (cfg.DesactivarDiagnostico != QLatin1String("SI")) {
        for (const char* opcion : {"Configuracion", "RegistroDLL", "MotorBaseDatos"})
            DiagnosticoInstalacionOK(QString::fromLatin1(opcion));
    }
    if (ModuloDatos->LeerConfiguracionUsuario(CodigoUsuarioActivo,
                                              QStringLiteral("DiagnosticoBaseDatosActivado"),
                                              QStringLiteral("NO")) == QLatin1String("SI"))
        DiagnosticoInstalacionOK(QStringLiteral("MotorBaseDatos"));
    ModuloDatos->RegistrarAccesoAPrograma(this, QStringLiteral("Start,Show"));
    ModuloDatos->LimpiarHistorialRegistroAccesos();
    SetFormDimensionStd(this, QStringLiteral("Fit"));
    // These two are enabled before the rights and the availability are applied, so that those
    // steps have the last word.
    if (TMenuItem* cambio = Item(QStringLiteral("CambioEmpresa1")))
        cambio->SetEnabled(true);
    if (TMenuItem* sql = Item(QStringLiteral("ConsultasSQL1")))
        sql->SetEnabled(true);
    // Rights first, availability second: the rights can enable the shared invoicing entries, and
    // those whose window is not registered must end up disabled.
    AplicarDerechosMenu();
    AplicarDisponibilidadVentanas();
    ModuloDatos->RegistrarAccesoAPrograma(this, QStringLiteral("Start,Show"));
    // From here on OnActivate passes activations through and closeEvent goes through
    // FormCloseMenu. It is set after the company and the menu are ready.
    m_sesionIniciada = true;
    // Called by hand because activations that came during the log-in were dropped.
    FormActivate(this);
    DiagnosticoArranquePrueba(this);
    return true;
}

// EMPRESA on the general database; a new installation creates it with its first company (and
// that company's database) and gives that company to the administrator who is logging in.
bool TfKMUVMENU::AbrirTablaEmpresa()
{
    if (!fGENEINIC)
        return false;
    // Closed first so that the database name is changed on a table that is not open.
    Empresa->Close();
    Empresa->SetDatabaseName(fGENEINIC->DatabaseGeneral->DatabaseName());
    try {
        Empresa->Open();
        return true;
    } catch (...) {
        // A new installation has no EMPRESA yet: it is created below.
    }
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TOpcionesCreacionTabla opciones;
    opciones.ConexionGeneral = &general;
    opciones.Propietario = objectName();
    // An existing database counts as success, so a company whose database is already there is
    // taken over as it is.
    opciones.CrearBDEmpresa = [&general](int codigo) {
        const QString nombre = fGENEINIC->DatabaseNameEmpresa(codigo);
        return general.DatabaseExists(nombre) || general.CreateDatabase(nombre);
    };
    // The company starts with its currency, VAT rates, countries, payment terms and series.
    opciones.DatosInicialesEmpresa = [&general, opciones](int codigo, QString& motivo) {
        // The options captured here are the copy made before this callback was assigned: they
        // carry the connection, the owner and the database callback, but no initial-data callback.
        return CrearDatosIniciales(general, fGENEINIC->DatabaseNameEmpresa(codigo), motivo,
                                   opciones);
    };
    QString nombre = Empresa->TableName();
    if (!CreacionTablaOK(nombre, general, QString(), -1, opciones))
        return false;
    m_empresaCreada = true;
    // Only an empty list is filled in, with company 1; a list that already names companies is
    // kept. The update goes to the profile's record because FormShow reads the list from there.
    if (ModuloDatos && ModuloDatos->EsUsuarioAdministrador(CodigoUsuarioActivo))
        general.Execute(QStringLiteral("UPDATE USUARIO SET Empresas = '1' WHERE Codigo = ? AND "
                                       "(Empresas IS NULL OR Empresas = '')"),
                        {ModuloDatos->GetCodigoUsuarioPerfil(CodigoUsuarioActivo)});
    // The first attempt to open failed, so the table is closed and opened afresh now that it has
    // been created. A second failure is final.
    try {
        Empresa->Close();
        Empresa->Open();
        return true;
    } catch (...) {
        return false;
    }
}

// ---- data modules and companies ------------------------------------------------------------

void TfKMUVMENU::CrearModulosDatos()
{
    // The central module comes first; the others are created only once a company gives them a
    // database to work on.
    CrearModuloCentral();
    if (CodigoEmpresaActiva == 0)
        return;
    auto& registro = TRegistroClases::Instance();
    // Creates a module by class name and stores it as the instance of its class, which is how
    // InstanciaDe finds it later. A class the registry does not know is skipped without an error.
    auto crear = [&registro](const QString& clase) -> QObject* {
        if (!registro.TieneModulo(clase))
            return nullptr;
        QObject* modulo = registro.CrearModulo(clase, qApp);
        RegistrarModuloDatos(modulo);
        registro.Instancia(clase) = modulo;
        return modulo;
    };
    // The areas' modules in the order the areas registered them (each area after those it
    // builds on), between TModuloDatos and the launch form.
    for (const QString& clase : registro.Modulos(TMomentoModulo::ConLosDemas))
        crear(clase);
    QObject* comun = registro.InstanciaDe(QStringLiteral("TMDCommonTarvelo"));
    // Gives the common module the connection string of the active company's database. This comes
    // after the loop because the loop is what creates the module.
    if (TieneOperacion(comun, "SetConnection(QString,QString)")) {
        const QString cadena = fGENEINIC ? fGENEINIC->GetADOConnectionString(
                                               fGENEINIC->DatabaseNameEmpresa(CodigoEmpresaActiva))
                                         : QString();
        QMetaObject::invokeMethod(comun, "SetConnection", Q_ARG(QString, QStringLiteral("ON")),
                                  Q_ARG(QString, cadena));
    }
    // The launch form is created hidden and registered like a data module, because the modules
    // created after it may look it up by name.
    if (registro.TieneVentana(QStringLiteral("TfPRODLANZ"))) {
        TForm* lanzamiento = registro.CrearVentana(QStringLiteral("TfPRODLANZ"), nullptr);
        lanzamiento->hide();
        RegistrarModuloDatos(lanzamiento);
        registro.Instancia(QStringLiteral("TfPRODLANZ")) = lanzamiento;
    }
    for (const QString& clase : registro.Modulos(TMomentoModulo::TrasVentanaLanzamiento))
        crear(clase);
}

// Checks, in this order, the user's access, open transactions, the company's row and its database,
// and touches nothing of the current company until all have passed. A refusal for access leaves
// the message and the code to the caller; the other refusals show their own message and put the
// company in use back.
TfKMUVMENU::TResultadoActivacion TfKMUVMENU::ActivarEmpresa()
{
    const int codigo = CodigoEmpresaActiva;
    if (!ModuloDatos || !ModuloDatos->AccesoEmpresaAutorizado(CodigoUsuarioActivo, codigo)) {
        CodigoEmpresaActiva = 0;
        return AccesoDenegado;
    }
    // Changing the connection would leave the unfinished work of the current company behind, so an
    // open transaction on either side refuses the change.
    if (TransaccionEnCurso || (fGENEINIC && fGENEINIC->Database->InTransaction())) {
        MensajeAviso(QStringLiteral(
            "¡No puede realizar un Cambio de Empresa si hay transacciones activas!"));
        CodigoEmpresaActiva = m_empresaEnUso;
        return TransaccionAbierta;
    }
    // Begins as a failed result without rows, so an unconnected general database is treated like a
    // company that was not found.
    TSqlResult fila{false, {}, {}, {}, -1};
    if (fGENEINIC && fGENEINIC->DatabaseGeneral->Connected())
        fila = fGENEINIC->DatabaseGeneral->Conexion().Execute(
            QStringLiteral("SELECT Nombre, Abreviatura, Logotipo FROM EMPRESA WHERE Codigo = ?"),
            {codigo});
    if (!fila.ok || fila.rows.isEmpty()) {
        // Data modules built for a company that does not exist would work on the wrong
        // database: the change is refused instead.
        MensajeAviso(QStringLiteral("¡La empresa %1 no existe!").arg(codigo));
        CodigoEmpresaActiva = m_empresaEnUso;
        return NoEncontrada;
    }
    // A database that cannot be opened (damaged, missing) is refused like a company that does
    // not exist, before any window or data module of the active company is touched.
    QString motivo;
    if (!BaseDatosEmpresaUtilizable(codigo, motivo)) {
        MensajeAviso(TextoBaseDatosInaccesible(codigo, motivo));
        CodigoEmpresaActiva = m_empresaEnUso;
        return BaseDatosInaccesible;
    }
    // Translated while the central data module still exists.
    const QString titulo = ModuloDatos->GetMsgIdioma(TituloForm);
    // Caption, name and logo come from the row already read, so no further query is needed after
    // the windows close.
    const QString abreviatura = fila.rows[0].value(1).toString();
    // The point of no return: the checks are done, and a failure after this line has to rebuild
    // the modules of the old company through VolverAEmpresaEnUso.
    CierraFormsAplicacion(this);
    try {
        fGENEINIC->ActivarBaseDatosEmpresa(codigo);
    } catch (const std::exception& e) {
        // Lost between the check and the connection: back to the company in use, so that no
        // data module works on a connection left from another company.
        MensajeAviso(TextoBaseDatosInaccesible(codigo, QString::fromUtf8(e.what())));
        // Has to be restored before the call below, which creates the modules for whatever company
        // this variable names.
        CodigoEmpresaActiva = m_empresaEnUso;
        VolverAEmpresaEnUso();
        return BaseDatosInaccesible;
    }
    // Recorded only once the connection has succeeded, so it always names a company that can be
    // gone back to, or 0 before the first.
    m_empresaEnUso = codigo;
    // Set before CrearModulosDatos so that the new modules find the new company's name.
    NombreEmpresaActiva = fila.rows[0].value(0).toString();
    const QString logotipo = fila.rows[0].value(2).toString();
    LogotipoEmpresaActiva = logotipo.isEmpty() ? QStringLiteral("LOGO.BMP") : logotipo;
    // The program's title already is the product's name: the company follows it.
    SetCaption(titulo + QStringLiteral(" - ") + abreviatura);
    // Needs the new connection and the new code. The personal menu entries follow, because their
    // names are read through the central module created here.
    CrearModulosDatos();
    PersonalizarMenuUsuario(CodigoUsuarioActivo,
                            QStringLiteral("Ofertas a Clientes,Cartera de Pedidos,Facturación,"
                                           "Terminal Punto de Venta,EDI,Tarvelo"),
                            MainMenu1);
    return Activada;
}

// Tries the company's database without disturbing the connection in use. Motivo is filled in only
// when the answer is false.
bool TfKMUVMENU::BaseDatosEmpresaUtilizable(int Codigo, QString& Motivo) const
{
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral->Connected()) {
        Motivo = QStringLiteral("La base de datos general no está conectada.");
        return false;
    }
    // A connection of its own: the company's database is only opened, nothing is written.
    TSqlConnectionParams parametros = fGENEINIC->DatabaseGeneral->Conexion().Params();
    // Only the database name differs; server and log-in stay those of the general connection.
    parametros.database = fGENEINIC->DatabaseNameEmpresa(Codigo);
    TSqlConnection prueba;
    if (prueba.Open(parametros))
        return true;
    Motivo = prueba.LastError();
    return false;
}

QString TfKMUVMENU::TextoBaseDatosInaccesible(int Codigo, const QString& Motivo) const
{
    const QString nombre = fGENEINIC ? fGENEINIC->DatabaseNameEmpresa(Codigo) : QString();
    return QStringLiteral("¡No ha sido posible abrir la base de datos %1 de la empresa %2!. "
                          "Motivo: %3")
        .arg(nombre)
        .arg(Codigo)
        .arg(Motivo);
}

// Reconnects the previous company after a failed change and rebuilds its modules. The caller must
// already have put m_empresaEnUso into CodigoEmpresaActiva.
void TfKMUVMENU::VolverAEmpresaEnUso()
{
    // Zero means that no company has been connected yet, as on the first start; then only the
    // central module is created below.
    if (m_empresaEnUso != 0) {
        try {
            fGENEINIC->ActivarBaseDatosEmpresa(m_empresaEnUso);
        } catch (const std::exception& e) {
            MensajeAviso(TextoBaseDatosInaccesible(m_empresaEnUso, QString::fromUtf8(e.what())));
            // The old company cannot be opened either: both codes go to 0, so that no company's
            // modules are built over a connection that is not theirs.
            m_empresaEnUso = 0;
            CodigoEmpresaActiva = 0;
        }
    }
    CrearModulosDatos();
}

// Reads the codes assigned to the user, one per line: "1\r\nabc\r\n2" gives "1" and "2". Without a
// data module or an assignment the list is empty.
QStringList TfKMUVMENU::EmpresasDelUsuario() const
{
    QStringList codigos;
    if (!ModuloDatos)
        return codigos;
    const QString lista =
        ModuloDatos->LeerConfiguracionUsuario(CodigoUsuarioActivo, QStringLiteral("Empresas"));
    // Only numbers reach the condition of the search.
    for (const QString& linea :
         lista.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Converted to a number and back, so "007" reaches the condition as "7".
        const int codigo = linea.trimmed().toInt(&ok);
        if (ok)
            codigos << QString::number(codigo);
    }
    return codigos;
}

// The option-search dialog over the user's companies, "code - name" per line.
int TfKMUVMENU::BuscarEmpresaEnLista(const QString& Condicion)
{
    // Zero stands for "nothing chosen" in every exit of this search, whether by lack of
    // connection, empty list or cancelled dialog.
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral->Connected())
        return 0;
    // The condition becomes part of the statement's text, so the caller has to build it from
    // checked values, as SeleccionarEmpresa does with its list of numbers.
    const TSqlResult filas = fGENEINIC->DatabaseGeneral->Conexion().Execute(
        QStringLiteral("SELECT Codigo, Nombre FROM EMPRESA WHERE ") + Condicion +
        QStringLiteral(" ORDER BY Codigo"));
    QStringList lineas;
    // A query that fails leaves the list empty and ends in the same message as a query without
    // rows.
    if (filas.ok)
        for (const auto& fila : filas.rows)
            lineas << fila.value(0).toString() + QStringLiteral(" - ") + fila.value(1).toString();
    if (lineas.isEmpty()) {
        MensajeInformacion(QStringLiteral("No hay ninguna empresa de su lista de empresas en la "
                                          "tabla de empresas."));
        return 0;
    }
    const QString parametros = QStringLiteral("Titulo=Cambio de Empresa\r\nFormato=400,300");
    // The replaceable function goes first; if it is empty, the dialog of the same name with two
    // parameters is called.
    const QString elegida = BuscarYSeleccionarOpcion()
                                ? BuscarYSeleccionarOpcion()(parametros, lineas)
                                : ::BuscarYSeleccionarOpcion(parametros, lineas);
    // Takes what stands before the first " - ": "3 - Norte - Sur" gives 3. The empty text of a
    // cancelled dialog converts to 0.
    return elegida.section(QStringLiteral(" - "), 0, 0).trimmed().toInt();
}

// Only picks the company and writes its code; the caller has to run ActivarEmpresa for the change
// to take effect.
bool TfKMUVMENU::SeleccionarEmpresa()
{
    if (!ModuloDatos)
        return false;
    const QStringList codigos = EmpresasDelUsuario();
    if (codigos.isEmpty()) {
        MensajeInformacion(QStringLiteral("¡Ud. no tiene asignada ninguna empresa a la que "
                                          "cambiar!"));
        return false;
    }
    if (!BusquedaEmpresa)
        return false;
    // For the codes 1 and 2 the condition reads "Codigo IN (1, 2)". The list cannot be empty here,
    // which would make the statement invalid.
    const int codigo = BusquedaEmpresa(QStringLiteral("Codigo IN (") +
                                       codigos.join(QStringLiteral(", ")) + QLatin1Char(')'));
    if (codigo == 0)
        return false;
    CodigoEmpresaActiva = codigo;
    return true;
}

void TfKMUVMENU::CambioEmpresa1Click(QObject*)
{
    // Remembered before the selection overwrites it; it is needed to recognise an unchanged choice
    // and to restore the code after a refusal.
    const int anterior = CodigoEmpresaActiva;
    if (!SeleccionarEmpresa() || CodigoEmpresaActiva == anterior)
        return;
    switch (ActivarEmpresa()) {
    case Activada:
        // The flags go back to their state before the first activation, so that FormActivate runs
        // the initial programs and the TicketBAI check for the new company too.
        ActivarProgramasIniciales = true;
        CheckTicketBAIActivado = true;
        MainFormActivated = false;
        FormActivate(this);
        break;
    case AccesoDenegado:
        MensajeAviso(QStringLiteral("¡Ud. no tiene acceso a esta empresa!"));
        // ActivarEmpresa set the code to 0 in this case, while the previous company is still
        // connected.
        CodigoEmpresaActiva = anterior;
        break;
    // These three have already shown their message and restored the code.
    case TransaccionAbierta:
    case NoEncontrada:
    case BaseDatosInaccesible:
        break;
    }
}

// ---- activation, resize, close ---------------------------------------------------------------

void TfKMUVMENU::FormActivate(QObject*)
{
    update();
    // Done while no background picture is loaded, so normally on the first activation only; later
    // activations skip the dashboard as well.
    if (Image1->pixmap().isNull()) {
        AbrirMiDashboard(MainMenu1);
        AsignarBackgroundTema(this);
        MostrarFondo();
    }
    // The initial programs run once per company activation, not each time the window regains the
    // focus.
    if (ActivarProgramasIniciales) {
        EjecutarProgramasIniciales();
        ActivarProgramasIniciales = false;
    }
    IrAPaginaWeb->setVisible(fGENEINIC && !fGENEINIC->URLMenuWebDistribuidor.isEmpty());
    // The address is escaped because it is placed inside HTML, once as the link's target and once
    // as its text.
    if (fGENEINIC && !fGENEINIC->URLMenuWebDistribuidor.isEmpty())
        IrAPaginaWeb->setText(QStringLiteral("<a href=\"%1\">%1</a>")
                                  .arg(fGENEINIC->URLMenuWebDistribuidor.toHtmlEscaped()));
    MainFormActivateStandard(this);
    if (CheckTicketBAIActivado) {
        QObject* tbai = TRegistroClases::Instance().InstanciaDe(QStringLiteral("TMDTicketBAI"));
        // The answer is not used here, unlike in ClickComandoVentana, where pending invoices stop
        // the command.
        if (TieneOperacion(tbai, "CheckFacturasTBAIPendientes()"))
            QMetaObject::invokeMethod(tbai, "CheckFacturasTBAIPendientes");
        CheckTicketBAIActivado = false;
    }
}

void TfKMUVMENU::EjecutarProgramasIniciales()
{
    if (!ModuloDatos)
        return;
    for (TMenuItem* item : ItemsMenu(MainMenu1->Items())) {
        // Only entries without children that have a click can start a program; groups and
        // separators are passed over.
        if (item->Count() > 0 || !item->OnClick)
            continue;
        const QString titulo = ExtraerCaptiondeArbol(item);
        // Goes through the normal click, so a window command still passes the rights check of
        // AbrirProgramaMenu.
        if (ModuloDatos->EsProgramaDeActivacionInicial(CodigoUsuarioActivo, titulo))
            item->Click();
    }
}

void TfKMUVMENU::FormResize(QObject*)
{
    IrAPaginaWeb->setFixedWidth(ScaleValue(500));
    MostrarFondo();
}

// The background picture fills the MDI area behind the area windows, stretched like the
// client-aligned image it is; the label itself stays hidden so it never covers a window.
void TfKMUVMENU::MostrarFondo()
{
    const QPixmap fondo = Image1->pixmap();
    const QSize area = AreaMDI->viewport()->size();
    // A picture one pixel wide counts as no picture, and an area without size has nothing to scale
    // to; in both cases the background stays as it is.
    if (fondo.isNull() || fondo.width() <= 1 || area.isEmpty())
        return;
    AreaMDI->setBackground(
        QBrush(fondo.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// FormCloseMenu decides through the action it gets by reference: caNone keeps the window open.
// Before the session has started it is not consulted and the window simply closes, as after a
// failed log-in.
void TfKMUVMENU::closeEvent(QCloseEvent* event)
{
    TCloseAction accion = TCloseAction::caFree;
    if (fGENEINIC && m_sesionIniciada)
        FormCloseMenu(*fGENEINIC, this, this, accion);
    if (accion == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- the rest of the menu ------------------------------------------------------------------

void TfKMUVMENU::SetOpcionesMenu(QObject*)
{
    // Without a data module every parameter reads as empty, so the options below count as not
    // active.
    auto parametro = [](const char* nombre) {
        return ModuloDatos ? ModuloDatos->ParamGeneralTexto(QString::fromLatin1(nombre))
                           : QString();
    };
    const bool tbai = parametro("TieneTicketBAI") == QLatin1String("SI");
    const bool batuz = parametro("TieneBATUZ") == QLatin1String("SI");
    const bool sdh = parametro("TieneSDH") == QLatin1String("SI");
    // With TieneTicketBAI and TieneBATUZ both "SI" the sending entry is hidden while the
    // verification entry stays visible. With only TieneSDH set, the verification alone is shown.
    if (TMenuItem* i = Item(QStringLiteral("EnviodeFacturasaTicketBAI1")))
        i->SetVisible(tbai && !batuz);
    if (TMenuItem* i = Item(QStringLiteral("VerificaciondeFacturasTBAI1")))
        i->SetVisible(tbai || sdh);
    QObject* facturacion =
        TRegistroClases::Instance().InstanciaDe(QStringLiteral("TMDFacturacion"));
    // False when the invoicing module does not exist, which gives the ordinary caption and hides
    // the provisional entries.
    const bool provisional = facturacion && facturacion->property("ModalidadFacturacion")
                                                .toString()
                                                .contains(QLatin1String("Provisional"));
    if (TMenuItem* i = Item(QStringLiteral("FacturaciondeAlbaranes1")))
        i->SetCaption(provisional ? QStringLiteral("Facturación Provisional de Albaranes")
                                  : QStringLiteral("Facturación de Albaranes"));
    for (const char* nombre :
         {"ListadodeFacturasProvisionales1", "ValidacionFacturasProvisionales1"})
        if (TMenuItem* i = Item(QString::fromLatin1(nombre)))
            i->SetVisible(provisional);
    // Enables the accounting entry first and lets the availability check take it back if its
    // window is not registered.
    HabilitarItems({QStringLiteral("de &Contabilidad")}, true);
    AplicarDisponibilidadVentanas();
    // Comes last because the side menu mirrors the main menu and has to pick up the captions and
    // visibility set above.
    RebuildMainMenu(MainMenu1);
}

void TfKMUVMENU::RellenarMenuVentana()
{
    if (TMenuItem* ventana = Item(QStringLiteral("Ventana1")))
        OnClickWindowMenu(ventana);
}

void TfKMUVMENU::ConfiguracionPersonal1Click(QObject*)
{
    ConfiguracionPersonalManager();
}

void TfKMUVMENU::ConsultarIA1Click(QObject*)
{
    QString respuesta;
    ConsultarIA({}, {}, respuesta);
}

void TfKMUVMENU::Salir1Click(QObject*)
{
    // Goes through closeEvent, so leaving by the menu can be refused just like closing by the
    // title bar.
    close();
}

void TfKMUVMENU::VerificacionFirmaElectronica1Click(QObject*)
{
    if (!ModuloDatos || !fGENEINIC)
        return;
    const QString archivo = ModuloDatos->ElegirArchivo(
        QString(), QStringLiteral("Todos los archivos (*.*)|*.*"), QStringLiteral("*.*"), false);
    if (archivo.isEmpty())
        return;
    QString resultado;
    // The same text has two uses: the signature's details when the call succeeds, the reason when
    // it fails.
    if (!fGENEINIC->VerificarFirmaElectronica(archivo, resultado)) {
        // The helper answers no reason of its own when the file cannot be read as a document.
        MensajeAviso(QStringLiteral("¡La verificación no ha sido correcta!. Motivo: ") +
                     (resultado.isEmpty()
                          ? QStringLiteral("No es posible leer el archivo como un documento PDF o "
                                           "XML.")
                          : resultado));
        return;
    }
    const QString titulo = QStringLiteral("Verificación de Firma Electrónica");
    const QString html = HtmlVerificacionFirma(archivo, resultado);
    const QString opciones = QStringLiteral("Interprete=HTML\r\nFormato=500,400");
    // A replacement viewer takes the place of the modal window below and gets the same title, page
    // and options.
    if (VisorDetalleHTML()) {
        VisorDetalleHTML()(titulo, html, opciones);
        return;
    }
    TVisorHTML visor(titulo, html, opciones, this);
    visor.exec();
}

// Builds the page from lines of the form "name=value". The file name, the names and the values are
// escaped, because they come from outside and would otherwise be read as markup.
QString HtmlVerificacionFirma(const QString& Archivo, const QString& Resultado)
{
    QString html = QStringLiteral("<center><b>Información de verificación de firma electrónica "
                                  "del archivo: </b>") +
                   Archivo.toHtmlEscaped() + QStringLiteral("</center><br><br>");
    for (const QString& linea : Resultado.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        // Leaves out lines without "=" and lines that begin with it, as they have no name to show.
        if (igual <= 0)
            continue;
        const QString nombre = linea.left(igual);
        // Only the part after the last dot counts: "Firma1.FechaFirma" is set off from the lines
        // above it by an empty line.
        if (nombre.section(QLatin1Char('.'), -1) == QLatin1String("FechaFirma"))
            html += QStringLiteral("<br>");
        // The value is everything after the first "=", so further equal signs in it are kept.
        html += QStringLiteral("<b>") + SepararPalabras(nombre).toHtmlEscaped() +
                QStringLiteral(": </b>") + linea.mid(igual + 1).toHtmlEscaped() +
                QStringLiteral("<br>");
    }
    return QStringLiteral("<font face=\"Verdana\" size=\"2\">") + html + QStringLiteral("</font>");
}

void TfKMUVMENU::AplicacionesEspeciales1Click(QObject*)
{
    // The session's user goes along; the password never goes on another program's command line.
    const QStringList argumentos = ArgumentosEntrada(CodigoUsuarioActivo);
    const QString carpeta = ConfiguracionInicio().CarpetaPrograma;
    // Changes the folder of the whole process, so the started program begins in the program folder
    // and this one stays there as well.
    QDir::setCurrent(carpeta);
    // Folder and name are joined without a separator, so CarpetaPrograma has to end with one.
    ExecuteWindowsProgram(carpeta + QStringLiteral("ESPETarvelo"), argumentos);
}

void TfKMUVMENU::OrganizarIconos1Click(QObject*)
{
    AreaMDI->tileSubWindows();
}

// The help items read in the interface language; F1 belongs to the help of the active area
// window when there is one, otherwise to the help of the main program.
void TfKMUVMENU::Ayuda1Click(QObject*)
{
    // Translated each time the menu opens, so the captions follow a change of the interface
    // language.
    const QString titulo = Traducir(TituloForm);
    if (TMenuItem* i = Item(QStringLiteral("AyudadeMenu1")))
        i->SetCaption(Traducir(QStringLiteral("&Ayuda de ")) + titulo);
    if (TMenuItem* i = Item(QStringLiteral("Acercade1")))
        i->SetCaption(Traducir(QStringLiteral("A&cerca de ")) + titulo);
    if (TMenuItem* i = Item(QStringLiteral("LoNuevoDeMenu")))
        i->SetCaption(Traducir(QStringLiteral("Lo &Nuevo de ")) + titulo);
    AsignarTeclaAyuda();
}

// Moves F1 between two entries: the active area window's help when there is one, otherwise the
// main program's. It is called when the active window changes, when the help menu opens and when
// F1 is pressed.
void TfKMUVMENU::AsignarTeclaAyuda()
{
    TMenuItem* menu = Item(QStringLiteral("AyudadeMenu1"));
    TMenuItem* activa = Item(QStringLiteral("AyudaDe"));
    if (!menu || !activa)
        return;
    TForm* hijo = FormularioActivo(AreaMDI);
    activa->SetVisible(hijo != nullptr);
    if (hijo) {
        activa->SetCaption(Traducir(QStringLiteral("A&yuda de")) + QLatin1Char(' ') +
                           hijo->Caption());
        // Taken away from one item before it is given to the other; Qt treats a shortcut held by
        // two actions as ambiguous and triggers neither.
        menu->SetShortCut({});
        activa->SetShortCut(QKeySequence(Qt::Key_F1));
    } else {
        activa->SetShortCut({});
        menu->SetShortCut(QKeySequence(Qt::Key_F1));
    }
}

QString TfKMUVMENU::Traducir(const QString& Texto) const
{
    // Falls back to the untranslated text while there is no data module.
    return ModuloDatos ? ModuloDatos->GetMsgIdioma(Texto) : Texto;
}

// Looks for a line "title=number" without regard to case and takes the first match. The "=" is
// part of the prefix, so "Clientes" finds "Clientes=120" but not "Clientes Web=130". Zero means
// not found.
int TfKMUVMENU::IdAyuda(const QString& Nombre) const
{
    if (!fGENEINIC || Nombre.isEmpty())
        return 0;
    const QString prefijo = Nombre + QLatin1Char('=');
    for (const QString& linea : fGENEINIC->ListaAyuda)
        if (linea.startsWith(prefijo, Qt::CaseInsensitive))
            return linea.mid(prefijo.size()).trimmed().toInt();
    return 0;
}

void TfKMUVMENU::AbrirAyuda(int IdContexto)
{
    QString motivo;
    if (!MostrarAyuda(RutaArchivoAyuda(), IdContexto, motivo))
        MensajeAviso(motivo);
}

void TfKMUVMENU::IndicedeAyuda1Click(QObject*)
{
    // Context 0 is also what IdAyuda answers for an unknown title, so such a title opens the help
    // in the same way as this entry.
    AbrirAyuda(0);
}

void TfKMUVMENU::AyudadeMenu1Click(QObject*)
{
    // Closes a help window left open under this title before the new one is opened.
    CerrarVentanaPorTitulo(QStringLiteral("Ayuda de ") + kProducto);
    AbrirAyuda(IdAyuda(TituloForm));
}

void TfKMUVMENU::AyudaDeClick(QObject*)
{
    CerrarVentanaPorTitulo(QStringLiteral("Ayuda de ") + kProducto);
    TForm* hijo = FormularioActivo(AreaMDI);
    // Without an active area window the name is empty, the answer is 0 and the main program's own
    // entry is tried next.
    int id = IdAyuda(hijo ? hijo->Caption() : QString());
    // The title is copied because remove changes the string it works on, and TituloForm has to
    // stay intact.
    if (id == 0)
        id = IdAyuda(QString(TituloForm).remove(kProducto + QStringLiteral(" - ")));
    AbrirAyuda(id);
}

void TfKMUVMENU::AccesoSoporteRemoto1Click(QObject*)
{
    AccesoSoporteRemoto();
}

void TfKMUVMENU::EnvioEMailSoporte1Click(QObject*)
{
    EnviarEMailASoporte();
}

void TfKMUVMENU::DeclaracionResponsableVerifactu1Click(QObject*)
{
    MostrarDeclaracionResponsable();
}

void TfKMUVMENU::LoNuevoDeMenuClick(QObject*)
{
    VerLoNuevoDe(QStringLiteral("Titulo=") + TituloForm);
}

void TfKMUVMENU::Acercade1Click(QObject*)
{
    // The guarded pointer turns null if the dialog is destroyed while it is open, for instance
    // together with this window; the delete below then has nothing to do.
    QPointer<TfGENEACER> acerca = new TfGENEACER(this);
    acerca->SetCaption(Traducir(QStringLiteral("Acerca de ")) + Traducir(TituloForm));
    acerca->NombreProducto->SetCaption(TituloForm);
    acerca->ShowModal();
    delete acerca.data();
}
