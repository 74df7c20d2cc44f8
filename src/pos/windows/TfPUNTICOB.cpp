/*
 * Records a collection from a customer or a payment to a supplier, as Modo says, and shows what is
 * pending and already booked on the bill. Preparar fills the window when it is shown; leaving an
 * edit runs ValidacionDatosOK, which on success reloads grids and totals through CargarEfectos.
 * pbConformeClick repeats the checks for the whole form, hands the movement to TServicioCobrosTPV
 * and then prints. Two flags keep handlers from answering the form's own doings: m_validando for
 * texts set by code, m_devolviendoFoco for focus moved by code.
 */
#include "pos/windows/TfPUNTICOB.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "platform/ui/Controles.h"
#include "pos/ImpresionTicket.h"
#include "pos/TMDPuntoVenta.h"
#include "pos/windows/TfPUQRLCOB.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// Dates and times are written into the edits in these formats and read back from that text when
// the movement is recorded.
const QString kFormatoFechaCobro = QStringLiteral("dd/MM/yyyy");
const QString kFormatoHoraCobro = QStringLiteral("HH:mm:ss");

// The number of titles fixes the number of columns; FilaCobros must be given its values in the
// same order.
QTableWidget* RejillaCobros(QWidget* Padre, const QString& Nombre, const QStringList& Titulos)
{
    auto* t = new QTableWidget(0, int(Titulos.size()), Padre);
    t->setObjectName(Nombre);
    t->setHorizontalHeaderLabels(Titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

void FilaCobros(QTableWidget* Tabla, const QStringList& Valores)
{
    // The row count before the insertion is the index of the new row. The table takes ownership of
    // the items.
    const int n = Tabla->rowCount();
    Tabla->insertRow(n);
    for (int i = 0; i < Valores.size(); ++i)
        Tabla->setItem(n, i, new QTableWidgetItem(Valores[i]));
}

} // namespace

TfPUNTICOB::TfPUNTICOB(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fPUNTICOB"));
    // The registered point-of-sale module is borrowed when there is one; otherwise the window
    // makes its own and m_tpvPropio owns it. m_tpv points to either and is never deleted through.
    // Without a database and a registered module it stays null, and the methods that use it test
    // for that.
    m_tpv = qobject_cast<TMDPuntoVenta*>(TRegistroModulos::Instance().InstanciaDe(QStringLiteral("TMDPuntoVenta")));
    TXOQDatabase* db = (fGENEINIC ? fGENEINIC->Database : nullptr);
    if (!m_tpv && db) {
        m_tpvPropio = std::make_unique<TMDPuntoVenta>(db);
        m_tpvPropio->ModuloDatosCreate();
        m_tpv = m_tpvPropio.get();
    }
    // Without a database there is no service: bills are not found and pbConformeClick records
    // nothing.
    if (db)
        m_servicio = std::make_unique<TServicioCobrosTPV>(db, m_tpv);

    auto* pila = new QVBoxLayout(this);
    auto* datos = new QGridLayout;
    pila->addLayout(datos);
    const auto edit = [&](const QString& Nombre, bool SoloLectura = false) {
        auto* e = new TEdit(this);
        e->SetName(Nombre);
        e->SetReadOnly(SoloLectura);
        return e;
    };
    const auto etiqueta = [&](const QString& Texto, int Fila) {
        auto* l = new TLabel(this, Texto);
        datos->addWidget(l, Fila, 0);
        return l;
    };
    etiqueta(QStringLiteral("Agente"), 0);
    EditAgente = edit(QStringLiteral("EditAgente"));
    EditNombreAgente = edit(QStringLiteral("EditNombreAgente"), true);
    datos->addWidget(EditAgente, 0, 1);
    datos->addWidget(EditNombreAgente, 0, 2, 1, 2);
    etiqueta(QStringLiteral("Fecha/Hora"), 1);
    EditFecha = edit(QStringLiteral("EditFecha"));
    EditHora = edit(QStringLiteral("EditHora"));
    datos->addWidget(EditFecha, 1, 1);
    datos->addWidget(EditHora, 1, 2);
    EtiquetaClienteProveedor = etiqueta(QStringLiteral("Cliente"), 2);
    EtiquetaClienteProveedor->SetName(QStringLiteral("EtiquetaClienteProveedor"));
    EditClienteProveedor = edit(QStringLiteral("EditClienteProveedor"));
    EditNombreClienteProveedor = edit(QStringLiteral("EditNombreClienteProveedor"), true);
    datos->addWidget(EditClienteProveedor, 2, 1);
    datos->addWidget(EditNombreClienteProveedor, 2, 2, 1, 2);
    etiqueta(QStringLiteral("Factura/Orden"), 3);
    EditFactura = edit(QStringLiteral("EditFactura"));
    EditOrden = edit(QStringLiteral("EditOrden"));
    datos->addWidget(EditFactura, 3, 1);
    datos->addWidget(EditOrden, 3, 2);
    etiqueta(QStringLiteral("Contabilizado"), 4);
    EditContabilizado = edit(QStringLiteral("EditContabilizado"), true);
    datos->addWidget(EditContabilizado, 4, 1);
    datos->addWidget(new TLabel(this, QStringLiteral("Pendiente")), 4, 2);
    EditPendiente = edit(QStringLiteral("EditPendiente"), true);
    datos->addWidget(EditPendiente, 4, 3);
    etiqueta(QStringLiteral("IMPORTE"), 5);
    EditImporte = edit(QStringLiteral("EditImporte"));
    datos->addWidget(EditImporte, 5, 1);
    datos->addWidget(new TLabel(this, QStringLiteral("Anticipo")), 5, 2);
    EditAnticipo = edit(QStringLiteral("EditAnticipo"), true);
    datos->addWidget(EditAnticipo, 5, 3);
    etiqueta(QStringLiteral("Descripción"), 6);
    EditDescripcion = edit(QStringLiteral("EditDescripcion"));
    EditDescripcion->SetMaxLength(40);
    datos->addWidget(EditDescripcion, 6, 1, 1, 3);
    EsCobroMetalico = new TCheckBox(this, QStringLiteral("Es Cobro en Metálico"));
    EsCobroMetalico->SetName(QStringLiteral("EsCobroMetalico"));
    EsCobroMetalico->SetChecked(true);
    datos->addWidget(EsCobroMetalico, 7, 1, 1, 3);

    Paginas = new TPageControl(this);
    Paginas->SetName(QStringLiteral("Paginas"));
    PaginaEfectos = new TTabSheet(Paginas, QStringLiteral("Efectos"));
    PaginaEfectos->SetName(QStringLiteral("PaginaEfectos"));
    // The blank page shown while no bill number is typed, in place of two empty grids.
    PaginaNada = new TTabSheet(Paginas, QString());
    PaginaNada->SetName(QStringLiteral("PaginaNada"));
    auto* grupos = new QHBoxLayout(PaginaEfectos);
    auto* pendiente = new QGroupBox(QStringLiteral("Pendiente"), PaginaEfectos);
    auto* contabilizado = new QGroupBox(QStringLiteral("Contabilizado"), PaginaEfectos);
    grupos->addWidget(pendiente);
    grupos->addWidget(contabilizado);
    RejillaPendiente = RejillaCobros(pendiente, QStringLiteral("RejillaPendiente"),
                               {QStringLiteral("Orden"), QStringLiteral("Vencimiento"), QStringLiteral("Importe"),
                                QStringLiteral("Moneda"), QStringLiteral("Observaciones")});
    RejillaContabilizado = RejillaCobros(contabilizado, QStringLiteral("RejillaContabilizado"),
                                   {QStringLiteral("Fecha"), QStringLiteral("Importe"), QStringLiteral("Moneda"),
                                    QStringLiteral("Orden")});
    (new QVBoxLayout(pendiente))->addWidget(RejillaPendiente);
    (new QVBoxLayout(contabilizado))->addWidget(RejillaContabilizado);
    pila->addWidget(Paginas);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    pbConforme = new TButton(this, QStringLiteral("&Conforme"));
    pbConforme->SetName(QStringLiteral("pbConforme"));
    pbConforme->setToolTip(QStringLiteral("Grabar los datos en el registro"));
    pbCancelar = new TButton(this, QStringLiteral("&Cancelar"));
    pbCancelar->SetName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Abandonar sin grabar los datos en el registro"));
    pbCancelar->ModalResult = mrCancel;
    pbCancelar->Cancel = true;
    botones->addWidget(pbConforme);
    botones->addWidget(pbCancelar);
    botones->addStretch();
    pila->addLayout(botones);
    // The button carries no ModalResult of its own: pbConformeClick sets it once the movement is
    // recorded, so a refusal leaves the window open with the data typed.
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });

    // Leaving a checked control runs its checks; a refusal brings the focus back.
    for (TEdit* e : {EditAgente, EditFecha, EditHora, EditClienteProveedor, EditFactura, EditOrden, EditImporte})
        e->OnExit = [this, e](QObject*) {
            // The control the focus is taken from while it returns is not checked: two refusing
            // controls would otherwise hand the focus back and forth.
            if (m_devolviendoFoco || ValidacionDatosOK(e))
                return;
            m_devolviendoFoco = true;
            e->setFocus(Qt::OtherFocusReason);
            m_devolviendoFoco = false;
        };
    EditAgente->OnChange = [this](QObject*) { MostrarNombreAgente(); };
    EditClienteProveedor->OnChange = [this](QObject*) { MostrarNombreTercero(); };
    // A change of the order number, typed or set by code, proposes the amount of that order.
    EditOrden->OnChange = [this](QObject*) { CambiarOrden(); };
    EditAgente->OnDblClick = [this](QObject*) {
        const QString codigo = BuscarRegistroTabla(QStringLiteral("AGENTE"), 0);
        if (!codigo.isEmpty())
            EditAgente->SetText(codigo);
    };
    EditClienteProveedor->OnDblClick = [this](QObject*) {
        const QString codigo = BuscarRegistroTabla(EsCobro() ? QStringLiteral("CLIENTE") : QStringLiteral("PROVEEDR"), 1);
        if (!codigo.isEmpty())
            EditClienteProveedor->SetText(codigo);
    };
    // The filling waits for the show because Abrir sets Modo and Agente after construction, and
    // the captions and the agent depend on them.
    OnShow = [this](QObject*) { Preparar(); };
    DoCreate();
}

// Defaulted here, where the types held by m_tpvPropio and m_servicio are complete, as unique_ptr
// needs in order to delete them.
TfPUNTICOB::~TfPUNTICOB() = default;

// The title is also the program name under which the user's right is asked for, so changing its
// text changes the right that is checked. Any mode other than "Cobro" counts as payments.
QString TfPUNTICOB::TituloPrograma(const QString& Modo)
{
    return Modo == QLatin1String("Cobro") ? QStringLiteral("TPV: Introducción de Cobros")
                                          : QStringLiteral("TPV: Introducción de Pagos");
}

// A refused user gets mrCancel without a window being built, the same answer as a cancelled entry.
// Otherwise the window lives on the stack for the length of its modal run.
int TfPUNTICOB::Abrir(const QString& Modo, int Agente, QWidget* parent)
{
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TituloPrograma(Modo)))
        return mrCancel;
    TfPUNTICOB ventana(parent);
    ventana.Modo = Modo;
    ventana.Agente = Agente;
    return ventana.ShowModal();
}

void TfPUNTICOB::Preparar()
{
    // Whoever opens it by class name is held to the same right as the ticket windows' buttons.
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TituloPrograma(Modo))) {
        ModalResult = mrCancel;
        Close();
        return;
    }
    SetCaption(TituloPrograma(Modo));
    EtiquetaClienteProveedor->SetCaption(EsCobro() ? QStringLiteral("Cliente") : QStringLiteral("Proveedor"));
    // Clearing EditOrden would otherwise set off CambiarOrden, which looks up a bill while the
    // edits are half filled.
    m_validando = true;
    EditAgente->SetText(QString::number(Agente));
    for (TEdit* e : {EditClienteProveedor, EditFactura, EditOrden, EditContabilizado, EditPendiente, EditDescripcion,
                     EditAnticipo})
        e->clear();
    const QDateTime ahora = QDateTime::currentDateTime();
    EditFecha->SetText(ahora.date().toString(kFormatoFechaCobro));
    EditHora->SetText(ahora.time().toString(kFormatoHoraCobro));
    EditImporte->SetText(QStringLiteral("0"));
    m_validando = false;
    MostrarNombreAgente();
    // The window places the focus: no control is being left by the user.
    m_devolviendoFoco = true;
    EditClienteProveedor->setFocus(Qt::OtherFocusReason);
    m_devolviendoFoco = false;
    // The bill has just been cleared, so this empties the grids and turns to the blank page.
    CargarEfectos();
}

// Blank text, or text that is not a whole number such as "12a", gives 0; callers take 0 as no code
// or no order.
int TfPUNTICOB::Entero(const TEdit* Edit) const
{
    return Edit->Text().trimmed().toInt();
}

QString TfPUNTICOB::NombreDe(const QString& Tabla, const TEdit* Edit) const
{
    if (!m_tpv)
        return {};
    // A table name cannot be a bound parameter, so it is joined to the text; the callers pass
    // fixed names, and the typed code goes in as a parameter.
    const TSqlResult r = m_tpv->Conexion().Execute(
        QStringLiteral("SELECT Nombre FROM ") + Tabla + QStringLiteral(" WHERE Codigo = ?"), {Entero(Edit)});
    return r.ok && !r.rows.isEmpty() ? TextoValor(r.rows[0][0]) : QString();
}

void TfPUNTICOB::MostrarNombreAgente()
{
    EditNombreAgente->SetText(NombreDe(QStringLiteral("AGENTE"), EditAgente));
}

void TfPUNTICOB::MostrarNombreTercero()
{
    EditNombreClienteProveedor->SetText(
        NombreDe(EsCobro() ? QStringLiteral("CLIENTE") : QStringLiteral("PROVEEDR"), EditClienteProveedor));
}

// Looks the bill up afresh at each call, from the mode and what the edits hold at that moment. A
// returned value also proves that m_servicio is not null, and callers use the service on that
// strength without testing it again.
std::optional<TFacturaCobro> TfPUNTICOB::Factura()
{
    if (!m_servicio)
        return std::nullopt;
    return m_servicio->BuscarFactura(Modo, Entero(EditClienteProveedor), EditFactura->Text());
}

bool TfPUNTICOB::ValidacionDatosOK(QWidget* Control)
{
    // Texts being set by code are not checked, and neither is a control left for the Cancel
    // button, so wrong data cannot keep the user in the window.
    if (m_validando || ActiveControl() == pbCancelar)
        return true;
    // With no control every check runs, as before recording; with one, its own check runs beside
    // those of date and time, which are made in either case.
    const bool todos = Control == nullptr;
    const auto para = [&](QWidget* w) { return todos || Control == w; };
    const auto existe = [](const QString& Tabla, int Codigo) {
        return ModuloDatos && ModuloDatos->ExisteRegistroSinTabla(Tabla, QString::number(Codigo));
    };
    // The advance belongs to the bill: it is blanked for the full check and filled again below if
    // a bill is typed and found.
    if (todos)
        EditAnticipo->clear();
    if (para(EditAgente) && !existe(QStringLiteral("AGENTE"), Entero(EditAgente))) {
        MensajeAviso(QStringLiteral("El código de agente introducido no es válido"));
        return false;
    }
    if (!EsFechaValida(EditFecha->Text(), QStringLiteral("Fecha")) || !EsHoraValida(EditHora->Text(), QStringLiteral("Hora")))
        return false;
    if (para(EditClienteProveedor)) {
        if (EsCobro() && !existe(QStringLiteral("CLIENTE"), Entero(EditClienteProveedor))) {
            MensajeAviso(QStringLiteral("El código de cliente introducido no es válido"));
            return false;
        }
        if (!EsCobro() && !existe(QStringLiteral("PROVEEDR"), Entero(EditClienteProveedor))) {
            MensajeAviso(QStringLiteral("El código de proveedor introducido no es válido"));
            return false;
        }
    }
    // The bill is optional. Without one the movement is recorded against the customer or supplier
    // alone, with order 0.
    const bool conFactura = !EditFactura->Text().trimmed().isEmpty();
    if (para(EditFactura) && conFactura) {
        const auto f = Factura();
        if (!f) {
            MensajeAviso(EsCobro() ? QStringLiteral("El número de factura introducido no es válido")
                                   : QStringLiteral("El número de documento introducido no es válido"));
            return false;
        }
        EditAnticipo->SetText(ImpresionTicket::FormatearNumero(3, f->Anticipo));
    }
    if (para(EditOrden)) {
        if (!conFactura) {
            // The guard keeps CambiarOrden quiet. An order "3" left without a bill is cleared
            // while a typed amount of 50 stays; unguarded, that amount would fall back to 0.
            m_validando = true;
            EditOrden->clear();
            m_validando = false;
        } else if (!EditOrden->Text().trimmed().isEmpty()) {
            // The order must still be pending on this bill. A blank order skips the test and is
            // later read as 0.
            const auto f = Factura();
            if (!f || !m_servicio->EfectoPendiente(*f, Entero(EditOrden))) {
                MensajeAviso(QStringLiteral("El número de efecto introducido no es válido"));
                return false;
            }
        }
    }
    // An amount that is no number is refused: read as 0, it would settle the bill at 0.
    if (para(EditImporte) && !EsNumeroValido(EditImporte->Text().trimmed(), QStringLiteral("Importe")))
        return false;
    // Reached when the checks have passed, so grids and totals match the bill typed;
    // pbConformeClick relies on this for the pending amount it reads next.
    CargarEfectos();
    return true;
}

void TfPUNTICOB::CambiarOrden()
{
    if (m_validando)
        return;
    // The amount goes back to 0 first, so an order that is not pending does not keep the amount of
    // the one before.
    EditImporte->SetText(QStringLiteral("0"));
    if (const auto f = Factura())
        if (const auto e = m_servicio->EfectoPendiente(*f, Entero(EditOrden)))
            EditImporte->SetText(QString::number(e->Importe, 'g', 15));
}

// Both grids are emptied before anything is looked up, so an unknown bill or a failed query cannot
// leave the rows of the previous one on show.
void TfPUNTICOB::CargarEfectos()
{
    RejillaPendiente->setRowCount(0);
    RejillaContabilizado->setRowCount(0);
    if (EditFactura->Text().trimmed().isEmpty()) {
        Paginas->SetActivePage(PaginaNada);
        return;
    }
    Paginas->SetActivePage(PaginaEfectos);
    if (const auto f = Factura()) {
        for (const TEfectoPendiente& e : m_servicio->EfectosPendientes(*f))
            FilaCobros(RejillaPendiente, {QString::number(e.Orden), e.Vencimiento.date().toString(kFormatoFechaCobro),
                                    ImpresionTicket::FormatearNumero(3, e.Importe), e.Moneda, e.Observaciones});
        m_validando = true;
        // The bill decides whose it is, and its customer or supplier replaces the code typed. This
        // has to come before the query below, which selects by the code in this edit.
        EditClienteProveedor->SetText(QString::number(f->Tercero));
        m_validando = false;
        MostrarNombreTercero();
    }
    if (m_tpv) {
        // The left join keeps movements whose currency is not in MONEDA; they appear with the
        // currency blank. The bill is compared as a number, so one that is not a whole number is
        // searched as 0.
        const TSqlResult r = m_tpv->Conexion().Execute(
            QStringLiteral("SELECT EFECTIVO.Fecha, EFECTIVO.Importe, MONEDA.Abreviatura, EFECTIVO.NumeroOrden "
                           "FROM EFECTIVO LEFT JOIN MONEDA ON MONEDA.Codigo = EFECTIVO.CodigoMoneda "
                           "WHERE EFECTIVO.CodigoClienteProveedor = ? AND EFECTIVO.Tipo = ? AND "
                           "EFECTIVO.NumeroEfecto = ? ORDER BY EFECTIVO.Contador"),
            {Entero(EditClienteProveedor), Modo, Entero(EditFactura)});
        if (r.ok)
            for (const auto& m : r.rows)
                FilaCobros(RejillaContabilizado,
                     {m[0].isNull() ? QString() : SqlDateTimeArgument(m[0]).date().toString(kFormatoFechaCobro),
                      ImpresionTicket::FormatearNumero(3, m[1].toDouble()), TextoValorRecortado(m[2]), TextoValor(m[3])});
    }
    CalcularTotales();
}

// Both totals stay at 0 when the bill is not found, and the boxes then show zero instead of old
// figures.
void TfPUNTICOB::CalcularTotales()
{
    double pendiente = 0, contabilizado = 0;
    if (const auto f = Factura())
        m_servicio->Totales(*f, EditFactura->Text(), pendiente, contabilizado);
    EditContabilizado->SetText(ImpresionTicket::FormatearNumero(3, contabilizado));
    EditPendiente->SetText(ImpresionTicket::FormatearNumero(3, pendiente));
}

bool TfPUNTICOB::pbConformeClick()
{
    // The check also reloads the totals, so it must come before the pending amount is read.
    if (!m_servicio || !ValidacionDatosOK())
        return false;
    // Taken before Registrar, because the card has to show what was pending before this movement.
    // It is read from the box, so it is the figure the user saw.
    const double pendienteAntes = TextoANumero(EditPendiente->Text());
    TMovimientoCobro m;
    m.Modo = Modo;
    m.Agente = Entero(EditAgente);
    m.Fecha = TextoAFechaHora(EditFecha->Text()).date();
    m.Hora = TextoAFechaHora(EditHora->Text()).time();
    m.ClienteProveedor = Entero(EditClienteProveedor);
    m.Factura = EditFactura->Text().trimmed();
    // An order has meaning only within a bill, so one left in the edit without a bill is not
    // passed on.
    m.Orden = m.Factura.isEmpty() ? 0 : Entero(EditOrden);
    m.Importe = TextoANumero(EditImporte->Text().trimmed());
    m.Descripcion = EditDescripcion->Text();
    m.Metalico = EsCobroMetalico->Checked();
    // The module's cash account goes along with the movement; without a module the account is
    // empty.
    const TResultadoCobro r = m_servicio->Registrar(m, m_tpv ? m_tpv->CuentaCajaTicket : QString());
    if (!r.Grabado) {
        // Nothing has been printed and ModalResult is unset, so the user can correct the data and
        // try again.
        MensajeAviso(QStringLiteral("¡Imposible grabar el cobro. Motivo: ") + r.Motivo);
        return false;
    }
    // Diferencia is the order's amount less the amount entered: 100 settled with 80 gives 20 and a
    // new one for the rest, while 100 settled with 120 gives -20 and just the notice.
    if (r.EfectoSaldado && r.Diferencia > 0)
        MensajeInformacion(QStringLiteral("El importe no coincidía con el del efecto, se ha generado un nuevo efecto "
                                          "con la diferencia."));
    else if (r.EfectoSaldado && r.Diferencia < 0)
        MensajeInformacion(QStringLiteral("El importe superaba al del efecto"));
    // The card is for collections against one order of a bill. The last test is needed because the
    // card takes the bill as a number, and a text that is not one would reach it as 0.
    if (EsCobro() && !m.Factura.isEmpty() && m.Orden != 0 && Entero(EditFactura) != 0)
        ImprimirTarjetaCobro(r.Contador, pendienteAntes);
    const QString automatico = EsCobro() ? QStringLiteral("ListarCobroAutomatico") : QStringLiteral("ListarPagoAutomatico");
    // Collections and payments have their own parameter for printing the receipt without asking;
    // with no module nothing is printed here.
    if (m_tpv && EsSI(TextoValorRecortado(m_tpv->Parametro(automatico))))
        m_tpv->ListarCobroOPago(r.Contador);
    // Set after the printing, which still reads the edits. The result of the printing is not
    // looked at, since the movement is already recorded and the window has to close as accepted.
    ModalResult = mrOk;
    return true;
}

void TfPUNTICOB::ImprimirTarjetaCobro(int Contador, double PendienteAntes)
{
    if (!m_tpv)
        return;
    // The card lives for this call alone. It is given the movement by its counter, while the
    // customer and the bill are read again from edits unchanged since the recording.
    TfPUQRLCOB tarjeta(m_tpv->Conexion(), {Contador, Modo, Entero(EditClienteProveedor), Entero(EditFactura), PendienteAntes});
    tarjeta.Imprimir();
}
