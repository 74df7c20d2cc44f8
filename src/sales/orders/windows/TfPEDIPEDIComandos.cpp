// The order window's commands on the whole order: duplication, promotions, the changes to all
// lines, the remark headings, the attached Word document, the payment by link, and the commands
// that open other windows on the order or its current line.
#include "sales/orders/windows/TfPEDIPEDI.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/BotonDocumentacion.h"
#include "core/dialogs/masters/FichaMaestro.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/orders/AplicacionPromocionesPedido.h"
#include "sales/orders/CambiosMasivosPedido.h"
#include "sales/orders/DuplicacionPedido.h"
#include "sales/orders/OrdenFabricacionLinea.h"
#include "sales/orders/PresetsVentanasPedido.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/orders/windows/LanzamientoOrdenFabricacion.h"
#include "sales/orders/windows/TfPEDICOMP.h"
#include "stock/TMDAlmacen.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>

namespace
{
// The commands of the order that belong to other windows: the class opened, its caption (the
// button's tooltip), the button's own text (none: the caption), whether it sits on the tool bar
// (else the lines grid's pop-up), whether this window's own part of the command is built, and
// the program whose right the user needs to open it.
struct TComandoVentanaPedido {
    // Registered class name: the key of BotonesVentana and MenusVentana, and what TRegistroClases
    // creates the window from. It is read as Latin-1, so it must stay plain ASCII.
    const char* clase;
    // Read as UTF-8 because of its accents. In a menu caption an "&" marks the shortcut letter.
    const char* titulo;
    const char* texto;
    // CrearComandos takes the rows with true and CrearMenus those with false, so each row gets one
    // control from these two loops.
    bool barra;
    // With false the command stays disabled even when its window's class is registered.
    bool construido;
    // Null when no right is asked. Only AbrirVentana reads it, so commands sent to a handler of
    // their own (TfPEDIIOFE, TfPEDILCNF, TfPRODORDA) do not have this field checked on their way.
    const char* programa;
};

// The order of the rows is the order in which buttons and menu items are created. A new row is
// wired to AbrirVentana unless the loops in CrearComandos or CrearMenus single its class out. Some
// class names are repeated as literals there and in PresetVentana and AbrirVentana, so renaming
// one means changing it in those places too.
const TComandoVentanaPedido kComandosVentanaPedido[] = {
    {"TfPEDIIOFE", "Importar ofertas a cliente", nullptr, true, true, nullptr},
    {"TfODETEORS", "Generar Mensaje EDI de Respuesta de Pedido en formato ORDRSP", "EDI", true, true,
     "Exportación de Mensajes EDI de Respuesta de Pedidos de Cliente"},
    {"TfODETCFTP", "Consulta del Buzón FTP", "ftp", true, true, "Consulta del Buzón FTP"},
    {"TfPEDILCNF", "Imprimir el pedido actual solicitando diálogo", nullptr, true, true,
     "Listado de Confirmación de Pedidos"},
    {"TfPEDICOMP", "&Introducción de Estructuras Variables", nullptr, false, true, nullptr},
    {"TfPRODCDIS", "Acceso a Disponibilidad de Componentes", nullptr, false, true,
     "Consulta de Disponibilidad de Componentes"},
    {"TfPRODORDA", "Lanzar una Orden de Fabricación de la línea", nullptr, false, true, nullptr},
};

// The result points into the constant table: it stays valid for the whole run and is not to be
// freed. The comparison is exact, case included.
const TComandoVentanaPedido* ComandoVentana(const QString& Clase)
{
    for (const TComandoVentanaPedido& c : kComandosVentanaPedido)
        if (Clase == QLatin1String(c.clase))
            return &c;
    // A class without a row is not an error: ComandoVentanaDisponible then answers false, and
    // AbrirVentana goes on without asking for a right.
    return nullptr;
}

bool ComandoVentanaDisponible(const QString& Clase)
{
    const TComandoVentanaPedido* c = ComandoVentana(Clase);
    // All three must hold: a row in the table, this window's part built, and the class registered.
    // For example TfPRODORDA has its row and construido true, but its menu item still stays
    // disabled until that class is registered.
    return c && c->construido && TRegistroClases::Instance().TieneVentana(Clase);
}

const QString kDocumentoWord = QStringLiteral("DocumentoWord");

} // namespace

// Only creates and connects the buttons. Those that depend on other windows get their enabled
// state in AplicarVentanasRegistradas, which uses BotonesVentana and pbImprimir2 and so must run
// after this.
void TfPEDIPEDI::CrearComandos()
{
    const auto boton = [this](const QString& nombre, const QString& texto) { return BotonNavegador(nombre, texto); };
    pbDocumentacionElectronica = CrearBotonDocumentacion(*this, PanelNavegador);
    CrearBotonZoom();
    pbDuplicar = boton(QStringLiteral("pbDuplicar"), QStringLiteral("Duplicar el pedido actual en otro nuevo"));
    // The clicked signal carries a checked flag, not the button, so a lambda stands between and
    // hands the handler its Sender.
    connect(pbDuplicar, &QPushButton::clicked, this, [this] { pbDuplicarClick(pbDuplicar); });
    pbWord = boton(QStringLiteral("pbWord"), QStringLiteral("Crear/Revisar documento Word adjunto"));
    pbWord->setText(QStringLiteral("Word"));
    connect(pbWord, &QPushButton::clicked, this, [this] { pbWordClick(pbWord); });
    pbBorrar_DocumentoWord =
        boton(QStringLiteral("pbBorrar_DocumentoWord"), QStringLiteral("Eliminar el documento Word adjunto"));
    pbBorrar_DocumentoWord->setText(QStringLiteral("Borrar Word"));
    connect(pbBorrar_DocumentoWord, &QPushButton::clicked, this,
            [this] { pbBorrar_DocumentoWordClick(pbBorrar_DocumentoWord); });
    pbImportar = boton(QStringLiteral("pbImportar"),
                       QStringLiteral("Importar registros de pedido desde un fichero de texto (ASCII)"));
    pbImportar->setText(QStringLiteral("Importar"));
    connect(pbImportar, &QPushButton::clicked, this, [this] { pbImportarClick(pbImportar); });
    pbExportar = boton(QStringLiteral("pbExportar"),
                       QStringLiteral("Exportar los registros de pedido activos a un fichero de texto (ASCII)"));
    pbExportar->setText(QStringLiteral("Exportar"));
    connect(pbExportar, &QPushButton::clicked, this, [this] { pbExportarClick(pbExportar); });
    pbImportar3_ZOVENET = boton(QStringLiteral("pbImportar3_ZOVENET"),
                                QStringLiteral("Importar un pedido ZOVE NET desde un fichero XML"));
    pbImportar3_ZOVENET->setText(QStringLiteral("ZNE"));
    // An empty std::function converts to false. It is read once, as the button is made, so the
    // import has to be installed before the window is built to be enabled here.
    pbImportar3_ZOVENET->setEnabled(bool(ImportarPedidoZoveNet()));
    connect(pbImportar3_ZOVENET, &QPushButton::clicked, this, [this] { pbImportar3_ZOVENETClick(pbImportar3_ZOVENET); });
    pbAplicarPromociones = boton(QStringLiteral("pbAplicarPromociones"), QStringLiteral("Aplicar Promociones"));
    connect(pbAplicarPromociones, &QPushButton::clicked, this, [this] { pbAplicarPromocionesClick(pbAplicarPromociones); });
    pbDinero_SolicitarPagoTPVVirtual = boton(QStringLiteral("pbDinero_SolicitarPagoTPVVirtual"),
                                             QStringLiteral("Solicitar el Pago mediante el TPV Virtual"));
    pbDinero_SolicitarPagoTPVVirtual->setText(QStringLiteral("TPV"));
    connect(pbDinero_SolicitarPagoTPVVirtual, &QPushButton::clicked, this,
            [this] { pbDinero_SolicitarPagoTPVVirtualClick(pbDinero_SolicitarPagoTPVVirtual); });
    for (const TComandoVentanaPedido& c : kComandosVentanaPedido) {
        if (!c.barra)
            continue;
        // Held by value because the lambda below keeps its own copy, which must outlive this turn
        // of the loop.
        const QString clase = QString::fromLatin1(c.clase);
        // The object name is "pb" plus the class, for example pbTfODETEORS; the caption goes in as
        // the button's text argument and c.texto, where there is one, replaces what the button
        // shows.
        QPushButton* b = boton(QStringLiteral("pb") + clase, QString::fromUtf8(c.titulo));
        if (c.texto)
            b->setText(QString::fromUtf8(c.texto));
        // The quote choice is this area's own dialog of the import, not a window on the order.
        if (clase == QLatin1String("TfPEDIIOFE"))
            connect(b, &QPushButton::clicked, this, [this] { pbImportar2_OfertaClick(); });
        else if (clase == QLatin1String("TfPEDILCNF"))
            connect(b, &QPushButton::clicked, this, [this] { pbImprimir_ConDialogoClick(); });
        else
            connect(b, &QPushButton::clicked, this, [this, clase] { AbrirVentana(clase); });
        BotonesVentana.insert(clase, b);
    }
    // Second button for the confirmation listing. It is kept out of BotonesVentana, which holds
    // one button per class and already has the dialog version under TfPEDILCNF.
    pbImprimir2 = boton(QStringLiteral("pbImprimir2"), QStringLiteral("Imprimir el pedido actual directamente"));
    connect(pbImprimir2, &QPushButton::clicked, this, [this] { pbImprimir2Click(); });
    pbMailing_EnviarEMail = boton(QStringLiteral("pbMailing_EnviarEMail"),
                                  QStringLiteral("Enviar el documento en formato PDF por Correo Electrónico"));
    pbMailing_EnviarEMail->setText(QStringLiteral("E-Mail"));
    connect(pbMailing_EnviarEMail, &QPushButton::clicked, this, [this] { pbMailing_EnviarEMailClick(); });
}

// "Disponibilidad de Componentes" on the "Stocks" page: the same command as the grid's pop-up.
void TfPEDIPEDI::CrearBotonDisponibilidad()
{
    // This class has barra false, so CrearComandos puts no button for it in BotonesVentana and the
    // insertion below replaces nothing. Its menu item is in MenusVentana under the same key, so
    // both are enabled or disabled together.
    const QString clase = QStringLiteral("TfPRODCDIS");
    auto* b = new QPushButton(QStringLiteral("Disponibilidad de Componentes"), PaginaStocks()->Pagina());
    b->setObjectName(QStringLiteral("pbAccederA_DisponibilidadComponentes"));
    // A page without a layout still owns the button as its child; it is just not arranged with the
    // other controls.
    if (QLayout* disposicion = PaginaStocks()->Pagina()->layout())
        disposicion->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, clase] { AbrirVentana(clase); });
    BotonesVentana.insert(clase, b);
}

// PageControl1 and DBGrid1 must exist before this runs, since the two menus are attached to them
// here.
void TfPEDIPEDI::CrearMenus()
{
    // Each pair is an item's caption and the remark heading that goes with it, ending in "=" so
    // that the remark's text can follow.
    TPopupMenu* observaciones =
        CrearMenuObservaciones({{"Insertar Observaciones de &Pedido", "Observaciones de Pedido="},
                                {"Insertar Observaciones de &Albarán", "Observaciones de Albarán="},
                                {"Insertar Observaciones de &Factura", "Observaciones de Factura="},
                                {"Insertar Observaciones de Lista de &Empaque", "Observaciones de Lista de Empaque="},
                                {"Insertar Observaciones de &Talón de Transporte", "Observaciones de Talón de Transporte="},
                                {"Insertar Aviso de Picking", "Aviso de Picking="},
                                {"Insertar Aviso de Expedición", "Aviso de Expedición="}});
    observaciones->AsignarA(PageControl1);
    // The window is the menu's parent, and the items are made with the window too, so nothing here
    // has to free them.
    auto* lineas = new TPopupMenu(this);
    lineas->setObjectName(QStringLiteral("MenuLineas"));
    auto* enviada = new TMenuItem(this, QStringLiteral("Ver &Detalle de Cantidad Enviada"));
    enviada->SetName(QStringLiteral("VerDetalleCantidadEnviada1"));
    enviada->OnClick = [this](QObject* s) { VerDetalleCantidadEnviada1Click(s); };
    lineas->Items()->Add(enviada);
    auto* proveedor = new TMenuItem(this, QStringLiteral("Ver Detalle de Cantidad Pedida a Proveedor"));
    proveedor->SetName(QStringLiteral("VerDetallePedidoProveedor1"));
    proveedor->OnClick = [this](QObject* s) { VerDetallePedidoProveedor1Click(s); };
    lineas->Items()->Add(proveedor);
    for (const TComandoVentanaPedido& c : kComandosVentanaPedido) {
        if (c.barra)
            continue;
        const QString clase = QString::fromLatin1(c.clase);
        auto* item = new TMenuItem(this, QString::fromUtf8(c.titulo));
        // The launch of a manufacturing order does not go through AbrirVentana: it needs the line
        // checked and the user asked first, and it hands over the line's request instead of the
        // order's preset.
        if (clase == QLatin1String("TfPRODORDA")) {
            item->SetName(QStringLiteral("LanzarunaOrdendeFabricacinconDilogo1"));
            item->OnClick = [this](QObject* s) { LanzarunaOrdendeFabricacinconDilogo1Click(s); };
        } else {
            item->OnClick = [this, clase](QObject*) { AbrirVentana(clase); };
        }
        lineas->Items()->Add(item);
        // Kept by class so that AplicarVentanasRegistradas can enable the item; an item left out
        // of this map would keep the enabled state it was created with.
        MenusVentana.insert(clase, item);
    }
    CambiarFechaEntrega1 = new TMenuItem(this, QStringLiteral("&Cambiar la Fecha de Entrega a Todas las Líneas"));
    CambiarFechaEntrega1->SetName(QStringLiteral("CambiarFechaEntrega1"));
    CambiarFechaEntrega1->OnClick = [this](QObject* s) { CambiarFechaEntrega1Click(s); };
    lineas->Items()->Add(CambiarFechaEntrega1);
    CambiarEstadoLineas1 = new TMenuItem(this, QStringLiteral("Cambiar el Estado a Todas las Líneas no Terminadas"));
    CambiarEstadoLineas1->SetName(QStringLiteral("CambiarEstadoLineas1"));
    CambiarEstadoLineas1->OnClick = [this](QObject* s) { CambiarEstadoLineas1Click(s); };
    lineas->Items()->Add(CambiarEstadoLineas1);
    auto* restaurar = new TMenuItem(this, QStringLiteral("&Restaurar Configuración Original Rejilla"));
    restaurar->SetName(QStringLiteral("RestaurarConfiguracinOriginalRejilla1"));
    restaurar->OnClick = [this](QObject* s) { RestaurarConfiguracinOriginalRejilla1Click(s); };
    lineas->Items()->Add(restaurar);
    DBGrid1->SetPopupMenu(lineas);
}

void TfPEDIPEDI::AplicarVentanasRegistradas()
{
    // Sets the state both ways, so it can be called again after the registered classes change. It
    // looks only at the table and the registry, not at the order shown or the user's rights.
    for (auto it = BotonesVentana.cbegin(); it != BotonesVentana.cend(); ++it)
        it.value()->setEnabled(ComandoVentanaDisponible(it.key()));
    for (auto it = MenusVentana.cbegin(); it != MenusVentana.cend(); ++it)
        it.value()->SetEnabled(ComandoVentanaDisponible(it.key()));
    // Follows the same condition as the dialog button of TfPEDILCNF, because it prints through the
    // same window.
    pbImprimir2->setEnabled(ComandoVentanaDisponible(QStringLiteral("TfPEDILCNF")));
}

// PageControl1 must exist already, since its page change is connected here.
void TfPEDIPEDI::CrearPaginaTPV(TConstructorFicha& Ficha)
{
    using T = TTipoCampoFicha;
    TabTPVVirtual = Ficha.Pagina(QStringLiteral("TabTPVVirtual"), QStringLiteral("TPV Virtual"),
                                 {{"FechaSolicitudTPVVirtual", "Fecha Solicitud", T::SoloLectura},
                                  {"FechaPagoTPVVirtual", "Fecha Pago", T::SoloLectura}});
    SemaforoTpvVirtual = new QLabel(TabTPVVirtual);
    SemaforoTpvVirtual->setObjectName(QStringLiteral("SemaforoTpvVirtual"));
    SemaforoTpvVirtual->setFixedSize(16, 16);
    Ficha.Agregar(TabTPVVirtual, QString(), SemaforoTpvVirtual);
    MemoTPVVirtual = new TMemo(TabTPVVirtual);
    MemoTPVVirtual->setObjectName(QStringLiteral("MemoTPVVirtual"));
    MemoTPVVirtual->setReadOnly(true);
    Ficha.Agregar(TabTPVVirtual, QString(), MemoTPVVirtual);
    // The gateway is asked only when this page comes to the front, so moving through orders with
    // another page open does not start a query by this route.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->ActivePage() == TabTPVVirtual)
            ConsultarPagoTPV();
    });
}

QColor TfPEDIPEDI::ColorSemaforo(TSemaforoTPVVirtual Semaforo)
{
    switch (Semaforo) {
    case TSemaforoTPVVirtual::Verde:
        return QColor(Qt::green);
    case TSemaforoTPVVirtual::Rojo:
        return QColor(Qt::red);
    case TSemaforoTPVVirtual::Morado:
        return QColor(128, 0, 128);
    // White is shared with the return after the switch, which also covers any value without a case
    // of its own.
    case TSemaforoTPVVirtual::Blanco:
        break;
    }
    return QColor(Qt::white);
}

void TfPEDIPEDI::MostrarPaginaTPV()
{
    // The page may not have been created yet when an order is shown; there is then nothing to
    // paint.
    if (!TabTPVVirtual)
        return;
    const int numero = PedidoActual();
    // With no order the light is white and the payment service is not asked.
    const QColor color = ColorSemaforo(numero == 0 ? TSemaforoTPVVirtual::Blanco : m_pagoTPV->SemaforoPedido(numero));
    // The name has the form "#rrggbb": Morado, which is 128, 0, 128, gives "#800080". The same
    // text goes into the style sheet, where the 8 pixel radius on a 16 by 16 label draws a circle.
    SemaforoTpvVirtual->setProperty("Color", color.name());
    SemaforoTpvVirtual->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray; border-radius: 8px;").arg(color.name()));
    // Number 0 is tested first, so the payment method is looked up only for a real order.
    TabTPVVirtual->SetTabVisible(numero != 0 && m_pagoTPV->EsPedidoTPVVirtual(numero));
}

void TfPEDIPEDI::ConsultarPagoTPV()
{
    // The payment is written into the order: only while it is not being edited.
    const int numero = PedidoActual();
    if (numero == 0 || Estado() != TEstadoMaestro::Consulta)
        return;
    const TResultadoTPVVirtual r = m_pagoTPV->ConsultarPago(numero);
    // The three results are independent: a warning may come with or without a status, and an empty
    // status leaves the memo's earlier text in place.
    if (!r.Aviso.isEmpty())
        MensajeAviso(r.Aviso);
    if (!r.Estado.isEmpty())
        MemoTPVVirtual->setPlainText(r.Estado);
    // The service has written to the order's row in the database, outside Table1, so the header
    // must be read again to show the new dates.
    if (r.Escrito)
        Table1->Refresh();
    // After the refresh, because the answer may have changed the colour of the light.
    MostrarPaginaTPV();
}

void TfPEDIPEDI::pbDinero_SolicitarPagoTPVVirtualClick(QObject*)
{
    const int numero = PedidoActual();
    // The request is written into the order, so neither the header nor a line may be under edit;
    // the refresh below would otherwise meet unsaved changes.
    if (numero == 0 || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    const TResultadoTPVVirtual r = m_pagoTPV->SolicitarPago(numero);
    if (!r.Aviso.isEmpty())
        MensajeAviso(r.Aviso);
    if (!r.Informacion.isEmpty())
        MensajeInformacion(r.Informacion);
    // The messages above have already told the user the outcome; with nothing written there is
    // nothing to read again.
    if (!r.Escrito)
        return;
    Table1->Refresh();
    // Must come before the page is activated: it is what makes the tab visible for this order.
    MostrarPaginaTPV();
    // Activating the page that is already in front changes nothing and raises no page change, so
    // the status is queried directly. In the other case the page change connected in
    // CrearPaginaTPV makes the query, and either way it is made once.
    if (PageControl1->ActivePage() == TabTPVVirtual)
        ConsultarPagoTPV();
    else
        PageControl1->SetActivePage(TabTPVVirtual);
}

// An empty map means that nothing is to be opened, and AbrirVentana stops on it. The keys are the
// property names of the window that receives them, so they must match exactly.
QVariantMap TfPEDIPEDI::PresetVentana(const QString& Clase) const
{
    const int numero = PedidoActual();
    if (numero == 0)
        return {};
    const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    const QDateTime fecha = Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime();
    QVariantMap preset{{QStringLiteral("NumeroRegistro"), numero},
                       {QStringLiteral("CodigoCliente"), cliente},
                       {QStringLiteral("Fecha"), fecha}};
    // The insertion merges the typed preset into the common values; a key present in both takes
    // the preset's value.
    if (Clase == QLatin1String("TfODETEORS"))
        preset.insert(TPresetRespuestaPedidoEDI::DelPedido(numero, cliente, fecha.date()).Propiedades());
    if (Clase == QLatin1String("TfODETCFTP"))
        preset.insert(TPresetBuzonFTP{cliente, QStringLiteral("PagORDRSP")}.Propiedades());
    if (Clase == QLatin1String("TfPRODCDIS")) {
        // The components of the current line's article, by the route of its version, for its
        // quantity.
        if (LineaActual() == 0)
            return {};
        // Trimmed so that a code made only of blanks counts as no article.
        const QString articulo = Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed();
        if (articulo.isEmpty())
            return {};
        preset.insert(QStringLiteral("CodigoArticulo"), articulo);
        // The line stores a version while the window expects a route, so the stock module
        // translates it for this article.
        preset.insert(QStringLiteral("CodigoRuta"),
                      m_almacen->VersionARuta(articulo, Table2->FieldByName(QStringLiteral("Version"))->AsString()));
        preset.insert(QStringLiteral("Cantidad"), Table2->FieldByName(QStringLiteral("Cantidad"))->AsFloat());
    }
    return preset;
}

// Another area's window opens by its class name with the order as its preset (its properties);
// the component availability applies its preset at once.
void TfPEDIPEDI::AbrirVentana(const QString& Clase)
{
    // The user's right first: without it nothing of the order is read or handed over.
    const TComandoVentanaPedido* comando = ComandoVentana(Clase);
    // The program name is stored as UTF-8 and must be decoded as such, or its accented letters
    // would not match the name the rights are kept under.
    if (PedidoActual() == 0 || (comando && comando->programa && ModuloDatos &&
                                !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                                       QString::fromUtf8(comando->programa))))
        return;
    const QVariantMap preset = PresetVentana(Clase);
    if (preset.isEmpty())
        return;
    const int numero = preset.value(QStringLiteral("NumeroRegistro")).toInt();
    // The hook takes the place of every kind of opening, the variable structure included, but only
    // after the preset has proved that there is something to open.
    if (AbrirVentanaPedido) {
        AbrirVentanaPedido(Clase, numero);
        return;
    }
    // This window takes its order and line as constructor options and runs modally, so it is not
    // created through the registry nor given properties.
    if (Clase == QLatin1String("TfPEDICOMP")) {
        AbrirEstructuraVariable(numero);
        return;
    }
    // Null when the registry cannot create the class; the command then ends without a message.
    TForm* ventana = TRegistroClases::Instance().CrearVentana(Clase, nullptr);
    if (!ventana)
        return;
    // The order response export opened for one order is an instance of its own.
    if (Clase == QLatin1String("TfODETEORS"))
        ventana->SetName(QStringLiteral("fODETEORSS"));
    // Before show and before the call below, so that the window already has the order's values
    // when it appears and when it applies them.
    for (auto it = preset.cbegin(); it != preset.cend(); ++it)
        ventana->setProperty(it.key().toUtf8().constData(), it.value());
    ventana->show();
    // Called by name, since this code does not know the window's type. The method must therefore
    // be a slot or invokable under exactly this name; otherwise the call does nothing.
    if (Clase == QLatin1String("TfPRODCDIS"))
        QMetaObject::invokeMethod(ventana, "pbAplicarClick");
}

void TfPEDIPEDI::LanzarunaOrdendeFabricacinconDilogo1Click(QObject*)
{
    // The menu item's own condition is tested again because the handler is invokable and can be
    // called by name while the item is disabled.
    if (ComandoVentanaDisponible(QStringLiteral("TfPRODORDA")))
        LanzarOrdenFabricacion();
}

// The launch window is production's: this window only checks the line, asks, and hands it the
// line's request; the manufacturing order and the line's NumeroOrden are production's to write.
void TfPEDIPEDI::LanzarOrdenFabricacion()
{
    // The launch is prepared from the order and line numbers alone, so changes still being typed
    // in the line would not be part of it.
    if (EditandoLinea()) {
        MensajeAviso(QStringLiteral("¡Debe cancelar o confirmar la edición previamente!"));
        return;
    }
    const int numero = PedidoActual();
    const int linea = LineaActual();
    if (numero == 0 || linea == 0)
        return;
    // Filled in by PrepararLanzamiento; when that answers false it is dropped and no window opens.
    TLanzamientoLineaPedido lanzamiento;
    if (!TOrdenFabricacionLinea(BaseDatosPrograma()).PrepararLanzamiento(numero, linea, lanzamiento))
        return;
    AbrirLanzamientoOrdenFabricacion(lanzamiento);
}

void TfPEDIPEDI::RestaurarConfiguracinOriginalRejilla1Click(QObject*)
{
    RestaurarConfiguracionRejillaLineas();
}

void TfPEDIPEDI::pbWordClick(QObject*)
{
    if (PedidoActual() != 0)
        RevisarDocumentoWord();
}

void TfPEDIPEDI::pbBorrar_DocumentoWordClick(QObject*)
{
    const int numero = PedidoActual();
    if (numero == 0)
        return;
    // The lambda deletes the stored blob and gives the reason through Error when it cannot, a
    // missing data module included. It captures numero by reference, so it must be called before
    // this handler returns.
    EliminarDocumentoWord([&](QString& Error) {
        if (ModuloDatos && ModuloDatos->EliminarArchivoEnBLOBTAB(NombreTabla(), QString::number(numero), kDocumentoWord))
            return true;
        Error = QStringLiteral("¡No se ha podido eliminar el documento Word adjunto!");
        return false;
    });
    // Done whatever the outcome, so that the button's picture is worked out afresh from the
    // documents the order has now.
    MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
}

int TfPEDIPEDI::LineaActual() const
{
    // 0 stands for "no line" throughout this code, so callers test for it before using the number.
    // Table2 may still be missing or closed when this is asked.
    if (!Table2 || !Table2->Active() || Table2->IsEmpty())
        return 0;
    return Table2->FieldByName(QStringLiteral("Linea"))->AsInteger();
}

void TfPEDIPEDI::AbrirEstructuraVariable(int NumeroRegistro)
{
    const int linea = LineaActual();
    if (linea == 0)
        return;
    TOpcionesEstructuraVariable opciones;
    opciones.NumeroRegistroEstructura = NumeroRegistro;
    opciones.LineaRegistroEstructura = linea;
    // Read from Table2's current row, the same row LineaActual took its number from, so line and
    // article belong together.
    opciones.CodigoArticuloEstructura = Table2->FieldByName(QStringLiteral("CodigoArticulo"))->AsString();
    // The window may free itself when closed.
    QPointer<TfPEDICOMP> ventana = new TfPEDICOMP(nullptr, opciones);
    ventana->ShowModal();
    // The QPointer becomes null if the window has destroyed itself, and deleting null does
    // nothing; otherwise the window is freed here.
    delete ventana.data();
}

// Static, so a replacement applies to every order window until it is set back.
std::function<void(TfGENEVDET*)> TfPEDIPEDI::MostrarVisor = [](TfGENEVDET* Visor) { Visor->ShowModal(); };

// The function passed in only describes the query (title, columns, totals, SQL and parameters) for
// an order and line; the viewer runs it on Table2's connection. With no order or line the result
// is false without a message, while a query that fails also shows one.
bool TfPEDIPEDI::VerDetalleLinea(TDetallePedido (*Detalle)(int NumeroRegistro, int Linea))
{
    const int numero = PedidoActual();
    const int linea = LineaActual();
    if (numero == 0 || linea == 0)
        return false;
    const TDetallePedido d = Detalle(numero, linea);
    if (TfGENEVDET::VerConsulta(Table2->Conexion(), d.Titulo, d.Columnas, d.CamposTotalizadores, d.Sql,
                                d.Parametros, MostrarVisor))
        return true;
    MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!"));
    return false;
}

bool TfPEDIPEDI::VerDetalleCantidadEnviada1Click(QObject*)
{
    return VerDetalleLinea(&TMDPedidos::DetalleCantidadEnviada);
}

bool TfPEDIPEDI::VerDetallePedidoProveedor1Click(QObject*)
{
    return VerDetalleLinea(&TMDPedidos::DetalleCantidadPedidoProveedor);
}

void TfPEDIPEDI::pbDuplicarClick(QObject*)
{
    if (Estado() != TEstadoMaestro::Consulta || PedidoActual() == 0)
        return;
    TDuplicacionPedido duplicacion(BaseDatosPrograma(), Pedidos());
    // Returns the number of the new order, or 0 when none was made, in which case the window stays
    // where it is.
    const qint64 copia = duplicacion.Duplicar(PedidoActual());
    if (copia == 0)
        return;
    // The copy was made outside Table1, so the rows are read again before looking for it; the
    // window then moves to the new order.
    Table1->Refresh();
    Table1->Locate(QStringLiteral("NumeroRegistro"), copia);
}

void TfPEDIPEDI::pbAplicarPromocionesClick(QObject*)
{
    if (Estado() != TEstadoMaestro::Consulta || PedidoActual() == 0)
        return;
    TAplicacionPromocionesPedido promociones(BaseDatosPrograma(), Pedidos());
    if (!promociones.Aplicar(PedidoActual()))
        return;
    // The service changes the order in the database, so the lines are opened again and the header
    // is refreshed to show what it wrote.
    ReabrirLineas(0);
    Table1->Refresh();
}

void TfPEDIPEDI::CambiarFechaEntrega1Click(QObject*)
{
    if (Estado() != TEstadoMaestro::Consulta || PedidoActual() == 0 || EditandoLinea())
        return;
    // The current line's date is only a proposal for the change to all lines. Without lines it is
    // a null QDateTime.
    const QDateTime propuesta = Table2->Active() && !Table2->IsEmpty()
                                    ? Table2->FieldByName(QStringLiteral("FechaEntrega"))->AsDateTime()
                                    : QDateTime();
    TCambiosMasivosPedido cambios(BaseDatosPrograma(), Pedidos());
    // When nothing was changed the grid is left alone and keeps its current row.
    if (cambios.CambiarFechaEntregaLineas(PedidoActual(), propuesta))
        ReabrirLineas(0);
}

void TfPEDIPEDI::CambiarEstadoLineas1Click(QObject*)
{
    if (Estado() != TEstadoMaestro::Consulta || PedidoActual() == 0 || EditandoLinea())
        return;
    // As with the delivery date, the current line supplies the proposal; an order without lines
    // proposes an empty state.
    const QString propuesto =
        Table2->Active() && !Table2->IsEmpty() ? Table2->FieldByName(QStringLiteral("Estado"))->AsString() : QString();
    TCambiosMasivosPedido cambios(BaseDatosPrograma(), Pedidos());
    if (!cambios.CambiarEstadoLineas(PedidoActual(), propuesto))
        return;
    // Back to its starting value, which matches no order, so the pending quantities kept by line
    // are not reused. It comes before the lines are reopened because the grid is drawn again from
    // then on.
    m_pendientesPedido = -1;
    ReabrirLineas(0);
    // The state of the lines bears on the order's global state shown in the header, so the header
    // is read again too.
    Table1->Refresh();
}
