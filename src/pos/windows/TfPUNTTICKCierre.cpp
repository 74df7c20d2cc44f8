// The counter around a sale in the keyboard ticket window: the bar of point-of-sale buttons and
// their keys, finishing a ticket, the cash and the change, the customer display, printing on
// the receipt printer or through the ticket listing, the drawer, and the ticket made an invoice
// (the simplified invoice the tax-authority modes ask for) with its print.

#include "pos/windows/TfPUNTTICK.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/Numeracion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/EventosAplicacion.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/SaltoLinea.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "pos/CierreTicket.h"
#include "pos/ImpresionTicket.h"
#include "pos/ListadoTickets.h"
#include "pos/TMDPuntoVenta.h"
#include "pos/windows/TfPUNTLTIC.h"
#include "sales/deliverynotes/TfFACTALBAComandos.h"
#include "sales/deliverynotes/ServicioAlbaranes.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/SeleccionListadoFacturas.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

// One row of the button bar. The same row creates the button, answers its key and gives its place
// in BotonesTPV, so a new button needs only its member, its handler and a row here. Miembro and
// Accion are pointers to members, which lets one constant table serve every window.
struct TBotonTPV
{
    TButton* TfPUNTTICK::*Miembro;
    const char* Nombre;
    const char* Titulo;
    const char* Ayuda;
    Qt::KeyboardModifiers Modificador;
    int Tecla;
    void (TfPUNTTICK::*Accion)(QObject*);
};

// The row order is the order on screen and in BotonesTPV. The three customer buttons share one
// handler, which tells them apart by its Sender. A key may appear twice if its modifier differs,
// as F12 does with Ctrl and with Alt.
const TBotonTPV kBotones[] = {
    {&TfPUNTTICK::pbUsuario_Cliente1, "pbUsuario_Cliente1", "Cliente 1",
     "Crear un nuevo ticket con el cliente 1 (Ctrl+F1)", Qt::ControlModifier, Qt::Key_F1,
     &TfPUNTTICK::pbUsuario_Cliente1Click},
    {&TfPUNTTICK::pbUsuario2_Cliente2, "pbUsuario2_Cliente2", "Cliente 2",
     "Crear un nuevo ticket con el cliente 2 (Ctrl+F2)", Qt::ControlModifier, Qt::Key_F2,
     &TfPUNTTICK::pbUsuario_Cliente1Click},
    {&TfPUNTTICK::pbUsuario3_Cliente3, "pbUsuario3_Cliente3", "Cliente 3",
     "Crear un nuevo ticket con el cliente 3 (Ctrl+F3)", Qt::ControlModifier, Qt::Key_F3,
     &TfPUNTTICK::pbUsuario_Cliente1Click},
    {&TfPUNTTICK::pbDinero_Cobros, "pbDinero_Cobros", "Cobros", "Realizar un Cobro (F4)", Qt::NoModifier, Qt::Key_F4,
     &TfPUNTTICK::pbDinero_CobrosClick},
    {&TfPUNTTICK::pbAccederA_Movimientos, "pbAccederA_Movimientos", "Movimientos",
     "Acceso a la Introducción de Movimientos de Caja (Alt+F5)", Qt::AltModifier, Qt::Key_F5,
     &TfPUNTTICK::pbAccederA_MovimientosClick},
    {&TfPUNTTICK::pbDinero2_Pagos, "pbDinero2_Pagos", "Pagos", "Realizar un Pago (May+F6)", Qt::ShiftModifier,
     Qt::Key_F6, &TfPUNTTICK::pbDinero2_PagosClick},
    {&TfPUNTTICK::pbUsuarios_Clientes, "pbUsuarios_Clientes", "Clientes", "Acceso al Maestro de Clientes (Ctrl+F7)",
     Qt::ControlModifier, Qt::Key_F7, &TfPUNTTICK::pbUsuarios_ClientesClick},
    {&TfPUNTTICK::pbAccederA2_FPago, "pbAccederA2_FPago", "F.Pago", "Cambiar la Forma de Pago (Ctrl+F8)",
     Qt::ControlModifier, Qt::Key_F8, &TfPUNTTICK::pbAccederA2_FPagoClick},
    {&TfPUNTTICK::pbImprimir3_FacturaAutomatica, "pbImprimir3_FacturaAutomatica", "Factura",
     "Actualizar e Imprimir el Ticket actual como Factura (Ctrl+F9)", Qt::ControlModifier, Qt::Key_F9,
     &TfPUNTTICK::pbImprimir3_FacturaAutomaticaClick},
    {&TfPUNTTICK::pbAbrir_Cajon, "pbAbrir_Cajon", "Cajón", "Abrir el cajón (Ctrl+F10)", Qt::ControlModifier,
     Qt::Key_F10, &TfPUNTTICK::pbAbrir_CajonClick},
    {&TfPUNTTICK::pbValidar_FinTicket, "pbValidar_FinTicket", "Fin Ticket", "Finalizar el Ticket (Ctrl+F11)",
     Qt::ControlModifier, Qt::Key_F11, &TfPUNTTICK::pbValidar_FinTicketClick},
    {&TfPUNTTICK::pbImprimir_Ticket, "pbImprimir_Ticket", "Ticket", "Imprimir el Ticket actual (Ctrl+F12)",
     Qt::ControlModifier, Qt::Key_F12, &TfPUNTTICK::pbImprimir_TicketClick},
    {&TfPUNTTICK::pbImprimir2_Albaran, "pbImprimir2_Albaran", "Albarán",
     "Imprimir el Albarán del Ticket actual (Alt+F12)", Qt::AltModifier, Qt::Key_F12,
     &TfPUNTTICK::pbImprimir2_AlbaranClick},
};

// Modifiers outside this mask, such as the keypad flag, are dropped before a key is compared,
// because TeclaTPV asks for an exact match.
const Qt::KeyboardModifiers kModificadores = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;


// The callers go on only when the answer is exactly "SI"; an empty or different answer counts as a
// refusal.
QString Respuesta(const QString& Pregunta)
{
    QString r;
    MensajeConfirmacion(Pregunta, QStringLiteral("NO"), r);
    return r;
}
} // namespace

// The value of PuertoImpresoraTPV that sends tickets through the listing window. With other values
// the point-of-sale module prints the ticket and SalirEfectivo opens the drawer.
const QString& TfPUNTTICK::ImpresoraParalelo()
{
    static const QString nombre = QStringLiteral("Impresora Paralelo");
    return nombre;
}

void TfPUNTTICK::CrearBotonesTPV()
{
    PanelBotones = new QWidget(this);
    PanelBotones->setObjectName(QStringLiteral("PanelBotones"));
    // The bar is shared out evenly in tab order, the last button to the right edge.
    auto* fila = new QHBoxLayout(PanelBotones);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    for (const TBotonTPV& b : kBotones) {
        auto* boton = new TButton(PanelBotones, QString::fromUtf8(b.Titulo));
        boton->setObjectName(QString::fromLatin1(b.Nombre));
        boton->setToolTip(QString::fromUtf8(b.Ayuda));
        // Without focus, a click leaves the cursor where it was. Otherwise pressing a button from
        // the cash field would set off SalirEfectivo, with its print and its drawer.
        boton->setFocusPolicy(Qt::NoFocus);
        this->*b.Miembro = boton;
        const auto accion = b.Accion;
        connect(boton, &QPushButton::clicked, this, [this, accion, boton] { (this->*accion)(boton); });
        fila->addWidget(boton, 1);
    }
    // The body must already have a vertical box layout here: the cast does not check it.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->insertWidget(0, PanelBotones);
    // The earlier key handler is kept and runs first. A key it has set to 0 is spent and does not
    // reach the bar.
    auto anterior = OnKeyDown;
    KeyPreview = true;
    OnKeyDown = [this, anterior](QObject* s, int& k, Qt::KeyboardModifiers m) {
        if (anterior)
            anterior(s, k, m);
        if (k != 0)
            TeclaTPV(k, m);
    };
    const auto estado = [this](TDataSource*) { EstadoBotonesTPV(); };
    for (TXOQDataSource* ds : {DataSource1, DataSource2})
        if (ds) {
            // The earlier state handler is chained, not replaced, so the window's own reaction to
            // a change of state still runs, and runs before the buttons are updated.
            auto previo = ds->OnStateChange;
            ds->OnStateChange = [previo, estado](TDataSource* d) {
                if (previo)
                    previo(d);
                estado(d);
            };
        }
    EstadoBotonesTPV();
}

// Builds the three rows of total, cash and change under the ticket. Only the cash can be typed in;
// the other two are read-only and take no focus, so the keyboard does not stop there.
void TfPUNTTICK::CrearPanelCobro(QWidget* Pie)
{
    auto* caja = new QWidget(Pie);
    caja->setObjectName(QStringLiteral("PanelCobro"));
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    if (Pie->layout())
        Pie->layout()->addWidget(caja);
    auto panel = [&](QWidget*& Panel, const char* Nombre, TEdit*& Edit, const char* NombreEdit, const char* Titulo,
                     bool SoloLectura) {
        Panel = new QWidget(caja);
        Panel->setObjectName(QString::fromLatin1(Nombre));
        auto* l = new QHBoxLayout(Panel);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(QString::fromUtf8(Titulo), Panel));
        Edit = new TEdit(Panel);
        Edit->SetName(QString::fromLatin1(NombreEdit));
        Edit->SetReadOnly(SoloLectura);
        if (SoloLectura)
            Edit->setFocusPolicy(Qt::NoFocus);
        l->addWidget(Edit);
        l->addWidget(new QLabel(QStringLiteral("€"), Panel));
        columna->addWidget(Panel);
    };
    panel(PanelTotales, "PanelTotales", EditTotal, "EditTotal", "Total", true);
    panel(PanelEfectivo, "PanelEfectivo", EditEfectivo, "EditEfectivo", "Efectivo", false);
    panel(PanelCambio, "PanelCambio", EditVueltas, "EditVueltas", "Cambio", true);
    // Qt emits textEdited when the user types, not when the program sets the text. That is why
    // SalirEfectivo calls EditEfectivoChange itself after filling the cash in.
    connect(EditEfectivo, &QLineEdit::textEdited, this, [this] { EditEfectivoChange(); });
    if (TControlEvents* e = EventosDe(EditEfectivo))
        e->OnExit = [this](QObject*) { SalirEfectivo(); };
}

QList<TButton*> TfPUNTTICK::BotonesTPV() const
{
    QList<TButton*> botones;
    for (const TBotonTPV& b : kBotones)
        botones << this->*b.Miembro;
    return botones;
}

// Looks for the row with this key and exactly these modifiers. Ctrl+F12 prints the ticket and
// Alt+F12 the delivery note, while F12 alone matches no row and returns false. A disabled button
// also returns false and leaves Key as it was, so the key keeps the same limits as the mouse.
bool TfPUNTTICK::TeclaTPV(int& Key, Qt::KeyboardModifiers Shift)
{
    const Qt::KeyboardModifiers m = Shift & kModificadores;
    for (const TBotonTPV& b : kBotones) {
        if (b.Tecla != Key || m != b.Modificador)
            continue;
        TButton* boton = this->*b.Miembro;
        if (!boton || !boton->isEnabled())
            return false;
        // The key is marked as spent before the action runs, so it stays spent even if the action
        // opens a modal window or throws.
        Key = 0;
        (this->*b.Accion)(boton);
        return true;
    }
    return false;
}

// New tickets and prints wait until nothing is being edited, and finishing a ticket needs
// something in edition. The data source handlers call this at each change of state; before the bar
// exists it does nothing. SalirEfectivo calls the print handler directly, so these states do not
// hold it back.
void TfPUNTTICK::EstadoBotonesTPV()
{
    if (!PanelBotones)
        return;
    const bool editando = EnEdicion(Table1) || EnEdicion(Table2);
    for (TButton* b : {pbUsuario_Cliente1, pbUsuario2_Cliente2, pbUsuario3_Cliente3, pbImprimir_Ticket,
                       pbImprimir2_Albaran})
        b->setEnabled(!editando);
    pbValidar_FinTicket->setEnabled(editando);
    pbAbrir_Cajon->setEnabled(true);
}

// What is pending is saved; a failure was told by the save itself and is not shown twice.
void TfPUNTTICK::SalirEdicion()
{
    // The line goes before the header. Each has its own try, so a line that fails does not keep
    // the header from being attempted. Nothing is returned: a caller that depends on the save must
    // look at the state of the tables.
    try {
        if (EnEdicion(Table2))
            Table2->Post();
    } catch (...) {
    }
    try {
        if (EnEdicion(Table1))
            pbConformeClick();
    } catch (...) {
    }
}

void TfPUNTTICK::pbUsuario_Cliente1Click(QObject* Sender)
{
    SalirEdicion();
    // The first button, or any other Sender, takes the customer set for tickets; only the second
    // and third ask for a usual customer by number.
    int cliente = m_tpv->CodigoClienteTickets;
    if (Sender == pbUsuario2_Cliente2)
        cliente = m_tpv->CodigoClienteHabitual(2);
    else if (Sender == pbUsuario3_Cliente3)
        cliente = m_tpv->CodigoClienteHabitual(3);
    AgregarClick();
    // If the window did not reach insertion, no customer is written; it would otherwise go into
    // the ticket already on screen.
    if (Estado() != TEstadoMaestro::Insercion)
        return;
    Table1->FieldByName(QStringLiteral("CodigoCliente"))->SetAsInteger(cliente);
    // The code is already in the field when it is checked. An unknown customer gives a warning and
    // skips SalirCliente, but the new ticket stays open and the focus still goes to the lines.
    if (m_albaranes->Fila(QStringLiteral("SELECT Codigo FROM CLIENTE WHERE Codigo = ?"), {cliente}).isEmpty())
        MensajeAviso(QStringLiteral("¡No existe el cliente ") + QString::number(cliente) + QLatin1Char('!'));
    else
        SalirCliente();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TfPUNTTICK::pbValidar_FinTicketClick(QObject*)
{
    // Saving comes first, then the cash field gets the focus. The rest of the closing happens when
    // the user leaves that field, in SalirEfectivo.
    SalirEdicion();
    EditEfectivo->setFocus(Qt::OtherFocusReason);
}

namespace
{
// Gathers what CobroTicket needs from the header. With the table closed or empty, the advance and
// the currency count as 0, and without ModuloDatos amounts use two decimals.
TCobroTicket Cobro(TXOQTable* Cabecera, TEdit* Efectivo, double Total)
{
    const bool hay = Cabecera->Active() && !Cabecera->IsEmpty();
    const double anticipo = hay ? Cabecera->FieldByName(QStringLiteral("ImporteAnticipo"))->AsFloat() : 0;
    const int moneda = hay ? Cabecera->FieldByName(QStringLiteral("CodigoMoneda"))->AsInteger() : 0;
    const int decimales = ModuloDatos ? ModuloDatos->DecimalesMoneda(moneda) : 2;
    return CobroTicket(Efectivo->Text(), Total, !EsCero(anticipo), anticipo, decimales);
}
} // namespace

void TfPUNTTICK::EditEfectivoChange()
{
    // The change is worked out from m_totalTicket, the number, and not from the text shown in
    // EditTotal.
    const TCobroTicket c = Cobro(Table1, EditEfectivo, m_totalTicket);
    EditVueltas->SetText(c.TextoVueltas);
    ActualizarDisplay(EditVueltas);
}

// Leaving the cash field closes the sale: the cash is completed, the ticket printed if the
// parameter asks for it, and the drawer opened. It runs on each exit from the field, whatever
// moved the focus.
void TfPUNTTICK::SalirEfectivo()
{
    ActualizarDisplay(EditEfectivo);
    // An empty cash field can stand for the exact amount: with a total of 12,50 and nothing typed,
    // the cash becomes 12,50 and the change is worked out again. Cash already typed is left alone.
    if (EfectivoTomaTotal() && EditEfectivo->Text().trimmed().isEmpty()) {
        EditEfectivo->SetText(EditTotal->Text().trimmed());
        EditEfectivoChange();
    }
    // The cash is taken: the print falls due.
    ImprimirTicket = true;
    // ImprimirTicket stays true when there is no automatic print, so the print remains due. After
    // the automatic one it is cleared, even if the print handler returned early.
    if (m_tpv->Parametro(QStringLiteral("ListarTicketAutomatico")).toString() == QLatin1String("SI")) {
        pbImprimir_TicketClick();
        ImprimirTicket = false;
    }
    if (m_tpv->PuertoImpresoraTPV != ImpresoraParalelo())
        m_tpv->AbrirCajon();
}

// Shows the value of the control that has the turn, or clears the display when Control is null.
// SenderAnterior remembers the last control, so a second null in a row returns at once and the
// display is not cleared again.
void TfPUNTTICK::ActualizarDisplay(QObject* Control)
{
    if (!Control && !SenderAnterior)
        return;
    // A display that cannot be written does not stop the sale.
    try {
        if (!Control) {
            m_tpv->BorrarDisplay();
        } else if (Control == DBGrid1) {
            // The selected column decides the message: code and description go out alone, price,
            // quantity and amount with a label. Other columns leave the display as it was.
            const QString campo = DBGrid1->SelectedField() ? DBGrid1->SelectedField()->FieldName() : QString();
            TField* f = Table2->Active() ? Table2->FindField(campo) : nullptr;
            const QString texto = f ? f->DisplayText().trimmed() : QString();
            if (campo == QLatin1String("CodigoArticulo") || campo == QLatin1String("Descripcion"))
                m_tpv->EscribirDisplay(texto);
            else if (campo == QLatin1String("Precio"))
                m_tpv->MensajeDisplay(QStringLiteral("Precio"), texto);
            else if (campo == QLatin1String("Cantidad"))
                m_tpv->MensajeDisplay(QStringLiteral("Ctd."), texto);
            else if (campo == QLatin1String("Importe"))
                m_tpv->MensajeDisplay(QStringLiteral("Imp."), texto);
        } else if (Control == EditEfectivo) {
            m_tpv->MensajeDisplay(QStringLiteral("Efec."), EditEfectivo->Text().trimmed());
            m_tpv->MensajeDisplay(QStringLiteral("Cambio"), EditVueltas->Text().trimmed());
        } else if (Control == EditTotal) {
            m_tpv->MensajeDisplay(QStringLiteral("Total"), EditTotal->Text().trimmed());
        } else if (Control == m_editCambio && m_editCambio) {
            m_tpv->MensajeDisplay(QStringLiteral("Cambio"), m_editCambio->property("text").toString().trimmed());
        } else if (Control == m_editAnticipo && m_editAnticipo) {
            m_tpv->MensajeDisplay(QStringLiteral("Anti."), m_editAnticipo->property("text").toString().trimmed());
        }
    } catch (...) {
    }
    // Remembered even when the display failed, so the next call starts from the right control.
    SenderAnterior = Control;
}

// Gives one name=value pair per line. Cash 20 and change 7,50 with the name "Vueltas" give
// "Efectivo=20" and, after the line break, "Vueltas=7,50".
QString TfPUNTTICK::DatosCobro(const QString& NombreCambio) const
{
    return QStringLiteral("Efectivo=") + EditEfectivo->Text().trimmed() + kCRLF + NombreCambio + QLatin1Char('=') +
           EditVueltas->Text().trimmed();
}

bool TfPUNTTICK::Autorizado(const QString& Programa) const
{
    // Without ModuloDatos there are no permissions to ask for and the answer is true.
    return !ModuloDatos || ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Programa);
}

void TfPUNTTICK::Abrir(const QString& Clase, const QString& Programa, const QString& Modo)
{
    if (!Autorizado(Programa))
        return;
    // When AbrirVentana is set it takes over the whole opening and receives just the class and the
    // mode; the agent and the modal choice below do not apply.
    if (AbrirVentana) {
        AbrirVentana(Clase, Modo);
        return;
    }
    TForm* ventana = TRegistroClases::Instance().CrearVentana(Clase, nullptr);
    if (!ventana)
        return;
    // These two windows are run modally and deleted here once closed. The others are shown and
    // this method keeps no hold on them.
    const bool modal = Clase == QLatin1String("TfPUNTICOB") || Clase == QLatin1String("TfPUNTMOVI");
    // The properties go in before the window is shown. Receipts and payments share the class
    // TfPUNTICOB and differ here by Modo, "Cobro" or "Pago".
    if (!Modo.isEmpty()) {
        ventana->setProperty("Modo", Modo);
        ventana->setProperty("Agente", m_tpv->CodigoAgenteTickets);
    }
    if (modal) {
        ventana->ShowModal();
        delete ventana;
    } else {
        ventana->show();
    }
}

void TfPUNTTICK::pbImprimir_TicketClick(QObject*)
{
    AntesDeImprimir();
    const int numero = TicketActual();
    if (numero == 0)
        return;
    // This test comes before the choice of printer: in either mode the ticket goes out through
    // FacturarTicket, and the method ends here even if the transaction check prevents it.
    if (ModuloDatos && (ModuloDatos->ParamGeneralTexto(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI") ||
                        ModuloDatos->ParamGeneralTexto(QStringLiteral("TieneSDH")) == QLatin1String("SI"))) {
        if (!fGENEINIC || CheckHayTransaccionActivaNOK(*fGENEINIC))
            FacturarTicket(QStringLiteral("Ticket"));
        return;
    }
    if (m_tpv->PuertoImpresoraTPV != ImpresoraParalelo()) {
        m_tpv->ListarTicket(numero, QStringLiteral("Efectivo=") + EditEfectivo->Text().trimmed() + kCRLF +
                                        QStringLiteral("Cambio=") + EditVueltas->Text().trimmed());
        return;
    }
    // The request is shared with other windows, TfPUNTVALE among them, so it is cleared before it
    // is filled. Ticket, customer and date are each narrowed to a single value. It must be
    // complete before AtenderPeticion is called.
    TPeticionListadoTickets& p = PeticionListadoTickets;
    p.Limpiar();
    p.DesdeAlbaran = p.HastaAlbaran = numero;
    p.DesdeCliente = p.HastaCliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    p.DesdeFecha = p.HastaFecha = Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
    p.ImpresionAutomatica = true;
    // A refused user leaves no half-filled request behind for the next listing.
    if (!Autorizado(TfPUNTLTIC::Titulo())) {
        p.Limpiar();
        return;
    }
    p.DatosCobro = DatosCobro(QStringLiteral("Vueltas"));
    TfPUNTLTIC::AtenderPeticion();
}

void TfPUNTTICK::pbImprimir2_AlbaranClick(QObject*)
{
    AntesDeImprimir();
    const int numero = TicketActual();
    // The delivery note is printed by a function set from outside; while none is set, the button
    // does nothing.
    if (numero == 0 || !ListadoAlbaranTicket())
        return;
    if (!Autorizado(QStringLiteral("Listado de Albaranes")))
        return;
    ListadoAlbaranTicket()(numero, Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger(),
                           Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date(), AlbaranDirecto());
}

void TfPUNTTICK::pbImprimir3_FacturaAutomaticaClick(QObject*)
{
    AntesDeImprimir();
    if (fGENEINIC && !CheckHayTransaccionActivaNOK(*fGENEINIC))
        return;
    FacturarTicket(QString());
}

// Invoices the ticket, or offers a copy if it already has an invoice, and sends the result to the
// invoice listing. Returns the invoice number, or 0 when there is no ticket, the user declines or
// no invoice results. Modo "Ticket" prints it in ticket form with the cash and change; an empty
// Modo leaves the default document type.
int TfPUNTTICK::FacturarTicket(const QString& Modo)
{
    SalirEdicion();
    const int numero = TicketActual();
    if (numero == 0)
        return 0;
    int factura = 0;
    QString marcaAgua;
    if (!m_facturacion->EsAlbaranFacturado(numero, 0)) {
        if (Respuesta(QStringLiteral("¿Está seguro de actualizar el ticket como una Factura ahora?")) !=
            QLatin1String("SI"))
            return 0;
        TComandosAlbaran comandos(BaseDatosPrograma(), *m_facturacion, *m_almacen, *m_albaranes);
        int serie = m_facturacion->SerieFacturacionAutomatica(numero);
        // A corrective ticket does not keep the automatic series: the user chooses one, and a
        // negative choice cancels before anything is invoiced.
        if (comandos.EsRectificativo(numero)) {
            if (!comandos.HaySerieRectificativa()) {
                MensajeAviso(QStringLiteral("¡Debe existir al menos una serie con la Función de Facturas Rectificativas!"));
                return 0;
            }
            serie = TComandosAlbaran::SerieRectificativaElegida(ElegirSerieRectificativa);
            if (serie < 0)
                return 0;
        }
        // The check has to come before FacturarAhora, which works with the same datos. An empty
        // reason means the ticket can be invoiced.
        TFacturarAhora datos;
        const QString motivo = comandos.ComprobarFacturarAhora(numero, serie, datos);
        if (!motivo.isEmpty()) {
            MensajeAviso(motivo);
            return 0;
        }
        factura = comandos.FacturarAhora(numero, datos);
        if (factura <= 0)
            return 0;
        Table2->Refresh();
    } else {
        if (Respuesta(QStringLiteral("Este ticket ya ha sido facturado. ¿Desea imprimir una copia?")) !=
            QLatin1String("SI"))
            return 0;
        // Takes the invoice of the first line that has one: lines with 0, 152 and 152 give 152. A
        // failed query or no such line gives 0, and nothing is printed.
        const TSqlResult r = m_facturacion->Conexion().Execute(
            QStringLiteral("SELECT NumeroFactura FROM LALBARAN WHERE NumeroAlbaran = ? AND NumeroFactura <> 0 "
                           "ORDER BY Linea"),
            {numero});
        factura = r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toInt() : 0;
        if (factura == 0)
            return 0;
        marcaAgua = QStringLiteral("DUPLICADO");
    }
    // The invoice number alone selects the document; the customer and date ranges are opened wide
    // so that they exclude nothing.
    TSeleccionListadoFacturas s;
    s.DesdeFactura = s.HastaFactura = factura;
    s.DesdeCliente = 0;
    s.HastaCliente = 999999999;
    s.DesdeFecha = QDate(1990, 1, 1);
    s.HastaFecha = QDate(9940, 12, 31);
    s.Opciones.MarcaAgua = marcaAgua;
    if (Modo == QLatin1String("Ticket")) {
        s.TipoDocumento = QStringLiteral("Ticket");
        s.DatosCobro = DatosCobro(QStringLiteral("Vueltas"));
    }
    // The filters are reset first and the selection stored afterwards, so the reset cannot undo
    // it.
    InicializarFiltrosListadoFacturas();
    SeleccionListadoFacturas() = s;
    // The invoice prints at once, without preview or printer questions.
    ListadoAutomatico = true;
    // The invoice already exists here, so a refusal stops only the print and its number is still
    // returned. The flag is taken back so that a later listing does not run by itself.
    if (!Autorizado(QStringLiteral("Listado de Facturas"))) {
        ListadoAutomatico = false;
        return factura;
    }
    if (AbrirVentana) {
        AbrirVentana(QStringLiteral("TfFACTLFAC"), QStringLiteral("Create"));
        return factura;
    }
    if (TForm* listado = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfFACTLFAC"))) {
        listado->setObjectName(QStringLiteral("fFACTLFAC"));
        listado->show();
    }
    return factura;
}

void TfPUNTTICK::pbAbrir_CajonClick(QObject*) { m_tpv->AbrirCajon(); }

void TfPUNTTICK::pbAccederA2_FPagoClick(QObject*)
{
    if (!Table1->Active())
        return;
    const QVariant elegido = BuscarRegistroCabecera(QStringLiteral("FPAGO"), QString());
    if (elegido.isNull())
        return;
    // The search may return a list of key values or a single one; in a list, the first is the
    // payment method code.
    const QVariant clave = elegido.typeId() == QMetaType::QVariantList ? elegido.toList().value(0) : elegido;
    // A header at rest is put into edition first; one already being edited or inserted takes the
    // value directly. Nothing is posted here, so the change stays pending until the ticket is
    // saved.
    if (Table1->State() == dsBrowse) {
        if (Table1->IsEmpty())
            return;
        Table1->Edit();
    }
    Table1->FieldByName(QStringLiteral("CodigoFPago"))->SetAsInteger(clave.toInt());
}

void TfPUNTTICK::pbUsuarios_ClientesClick(QObject*)
{
    Abrir(QStringLiteral("TfFACTCLIE"), QStringLiteral("Maestro de Clientes"));
}

void TfPUNTTICK::pbDinero_CobrosClick(QObject*)
{
    Abrir(QStringLiteral("TfPUNTICOB"), QStringLiteral("TPV: Introducción de Cobros"), QStringLiteral("Cobro"));
}

void TfPUNTTICK::pbDinero2_PagosClick(QObject*)
{
    Abrir(QStringLiteral("TfPUNTICOB"), QStringLiteral("TPV: Introducción de Pagos"), QStringLiteral("Pago"));
}

void TfPUNTTICK::pbAccederA_MovimientosClick(QObject*)
{
    Abrir(QStringLiteral("TfPUNTMOVI"), QStringLiteral("Introducción de Movimientos de Caja"));
}

std::function<void(int, int, const QDate&, bool)>& TfPUNTTICK::ListadoAlbaranTicket()
{
    // A single function shared by all the windows, empty until one is assigned. Its arguments are
    // ticket, customer, date and the value of AlbaranDirecto.
    static std::function<void(int, int, const QDate&, bool)> listado;
    return listado;
}

// The header can be shown before CrearPanelCobro has run, hence the test; the three fields are
// created together, so testing one is enough.
void TfPUNTTICK::CabeceraMostrada()
{
    // Another ticket: its cash is still to be typed.
    if (EditEfectivo) {
        EditEfectivo->SetText(QString());
        EditVueltas->SetText(QString());
        ActualizarDisplay(EditTotal);
    }
}
