/*
 * Lets the user pick a print format, ranges and options, fills two temporary tables with the
 * matching invoices and passes them to the print engine for the screen, the printer or a PDF. A
 * caller leaves its wishes in the shared SeleccionListadoFacturas() before the window is created,
 * since the constructor reads them, builds the controls and then lays the selection over the
 * defaults. A listing run validates the controls, gathers them into one settings object, fills the
 * tables and prints. Its outcome stays in m_impreso, m_listadas and m_error, which is how the
 * silent PDF routine at the end learns what happened. The Listando flag bars a second run and the
 * closing of the window while one is in progress.
 */
#include "sales/invoices/TfFACTLFAC.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/routines/RutinasInternas.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/ServiciosFramework.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/TfGENELIMP.h"
#include "sales/engine/TMDFacturacion.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Serves as list item, initial text and the value that ValidacionDatosOK compares with, so the
// three cannot drift apart.
const QString kPorCliente = QStringLiteral("Por Cliente");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

// The hook of the invoicing module comes first, then the data module. With neither, the result is
// empty, which is neither SI nor NO, so comparisons with either value fail.
QString ParametroGeneral(const TMDFacturacion& Facturacion, const QString& Nombre)
{
    if (Facturacion.ParametroGeneralTexto)
        return Facturacion.ParametroGeneralTexto(Nombre);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Nombre) : QString();
}

// Gives the general database for true and the company's for false. Null means that the framework
// or the database is not there, and the callers in this window test for it.
TSqlConnection* Conexion(bool General)
{
    if (!fGENEINIC)
        return nullptr;
    TXOQDatabase* db = General ? fGENEINIC->DatabaseGeneral : fGENEINIC->Database;
    return db ? &db->Conexion() : nullptr;
}

// What LeerEntero returns is not looked at, because pbListarClick has had these boxes checked by
// ValidacionDatosOK before Ajustes reads them.
qint32 Entero(const TEdit* e)
{
    int v = 0;
    rutinas::LeerEntero(e->Text(), v);
    return v;
}
} // namespace

TfFACTLFAC::TfFACTLFAC(QWidget* parent) : TForm(parent), m_seleccion(SeleccionListadoFacturas())
{
    SetName(QStringLiteral("fFACTLFAC"));
    SetCaption(Titulo());
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    // The shared module is borrowed when there is one; otherwise the window makes its own and the
    // unique_ptr frees it. m_facturacion never owns anything, and it must be set before
    // AplicarSeleccion, which dereferences it.
    m_facturacion = MDFacturacion();
    if (!m_facturacion) {
        m_facturacionPropia = std::make_unique<TMDFacturacion>(nullptr, db);
        m_facturacion = m_facturacionPropia.get();
    }
    m_almacen = MDAlmacen();
    if (!m_almacen) {
        m_almacenPropio = std::make_unique<TMDAlmacen>(nullptr, db);
        m_almacen = m_almacenPropio.get();
    }
    ConstruirVentana();
    CargarFormatos();
    AplicarSeleccion();
    // The driver's ranges are consumed: a later opening from the menu shows the defaults.
    SeleccionListadoFacturas().DesdeFactura = 0;
    SeleccionListadoFacturas().HastaFactura = 0;
    // pbListarClick processes pending events during a run, so a request to close could arrive in
    // the middle; it is refused until Listando is false again.
    OnCloseQuery = [this](QObject*, bool& CanClose) { CanClose = !Listando; };
    // Closing also resets the shared filters, so the next listing does not inherit this one's
    // selection.
    OnClose = [](QObject*, TCloseAction& Action) {
        Action = TCloseAction::caFree;
        InicializarFiltrosListadoFacturas();
    };
    OnActivate = [this](QObject*) { update(); };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    DoCreate();
    // Tested after AplicarSeleccion, which turns the automatic run off for a preview.
    if (ListadoAutomatico) {
        VisualizacionPrevia->setChecked(false);
        // The zero delay leaves the run to the event loop, after the constructor has returned and
        // its caller has the finished window. With this as context, the call is dropped if the
        // window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            pbListarClick();
            Close();
        });
    }
}

TfFACTLFAC::~TfFACTLFAC()
{
    DoDestroy();
}

// Creates the controls with their fixed defaults, with no database access. It must run before
// CargarFormatos and AplicarSeleccion, which write to these controls.
void TfFACTLFAC::ConstruirVentana()
{
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QFormLayout;
    EditFormatoImpreso = new TComboBox(this);
    EditFormatoImpreso->SetName(QStringLiteral("EditFormatoImpreso"));
    EditFormatoImpreso->SetStyle(csDropDownList);
    arriba->addRow(QStringLiteral("Formato del Impreso"), EditFormatoImpreso);
    raiz->addLayout(arriba);
    // Takes the member pointer by reference, so the call itself fills the field. The layout is a
    // parameter because VisualizacionPrevia goes in the button row instead of the options column.
    const auto casilla = [this](TCheckBox*& c, const char* nombre, const char* texto, bool marcada, QBoxLayout* l) {
        c = new TCheckBox(this, QString::fromUtf8(texto));
        c->SetName(QLatin1String(nombre));
        c->setChecked(marcada);
        l->addWidget(c);
    };
    auto* opciones = new QVBoxLayout;
    casilla(EnMonedaOriginal, "EnMonedaOriginal", "Valoración en Moneda Original", true, opciones);
    casilla(AgruparArticulosConDistintoLote, "AgruparArticulosConDistintoLote",
            "Agrupar los Números de Lote de las líneas", false, opciones);
    casilla(AgruparAlbaranEnLinea, "AgruparAlbaranEnLinea", "Agrupar cada Albarán en una sola línea", false, opciones);
    casilla(OrdenarAlbaranesPorFecha, "OrdenarAlbaranesPorFecha", "Ordenar Albaranes por Fecha dentro de la Factura",
            true, opciones);
    casilla(EmisionNormal, "EmisionNormal", "Emitir facturas de clientes de Papel o Normal", true, opciones);
    casilla(EmisionEMail, "EmisionEMail", "Emitir facturas de clientes de E-Mail", false, opciones);
    casilla(EmisionEMailZNE, "EmisionEMailZNE", "Emitir facturas de clientes de E-Mail ZNE", false, opciones);
    casilla(EmisionXMLZNE, "EmisionXMLZNE", "Emitir facturas de clientes de XML ZNE", false, opciones);
    raiz->addLayout(opciones);

    PageControl1 = new TPageControl(this);
    PageControl1->SetName(QStringLiteral("PageControl1"));
    TabGeneral = new TTabSheet(PageControl1, QStringLiteral("General"));
    TabListaImpresion = new TTabSheet(PageControl1, QStringLiteral("Lista de Impresión"));
    auto* rangos = new QFormLayout(TabGeneral);
    // Builds one row with the lower and upper box of a range and stores both in the members passed
    // by reference. The length limit matters for the numbers: nine digits reach 999999999, which
    // still fits the 32-bit integer that Entero returns.
    const auto par = [this, rangos](TEdit*& desde, TEdit*& hasta, const char* nd, const char* nh, const char* etiqueta,
                                    int largo, const QString& vd, const QString& vh) {
        desde = new TEdit(TabGeneral);
        desde->SetName(QLatin1String(nd));
        desde->setMaxLength(largo);
        desde->SetText(vd);
        hasta = new TEdit(TabGeneral);
        hasta->SetName(QLatin1String(nh));
        hasta->setMaxLength(largo);
        hasta->SetText(vh);
        auto* fila = new QHBoxLayout;
        fila->addWidget(desde);
        fila->addWidget(new QLabel(QStringLiteral("Hasta"), TabGeneral));
        fila->addWidget(hasta);
        rangos->addRow(QString::fromUtf8(etiqueta), fila);
    };
    const QString cero = QStringLiteral("0"), nueves = QStringLiteral("999999999"), cuatro = QStringLiteral("9999");
    par(DesdeFactura, HastaFactura, "DesdeFactura", "HastaFactura", "Desde Factura", 9, cero, nueves);
    par(DesdeCliente, HastaCliente, "DesdeCliente", "HastaCliente", "Desde Cliente", 9, cero, nueves);
    // The dates are left blank here because their default depends on the current year, which
    // AplicarSeleccion supplies.
    par(DesdeFecha, HastaFecha, "DesdeFecha", "HastaFecha", "Desde Fecha", 10, {}, {});
    par(DesdeAgente, HastaAgente, "DesdeAgente", "HastaAgente", "Desde Agente", 9, cero, cuatro);
    par(DesdeFPago, HastaFPago, "DesdeFPago", "HastaFPago", "Desde F. Pago", 9, cero, cuatro);
    par(DesdeResponsableCuenta, HastaResponsableCuenta, "DesdeResponsableCuenta", "HastaResponsableCuenta",
        "Desde Responsable", 9, cero, cuatro);
    auto* lista = new QVBoxLayout(TabListaImpresion);
    MemoListaImpresion = new TMemo(TabListaImpresion);
    MemoListaImpresion->SetName(QStringLiteral("MemoListaImpresion"));
    lista->addWidget(MemoListaImpresion);
    raiz->addWidget(PageControl1);

    auto* pie = new QFormLayout;
    NumeroCopias = new TComboBox(this);
    NumeroCopias->SetName(QStringLiteral("NumeroCopias"));
    // An editable list, so a number of copies can be typed in place of the customer's own setting.
    NumeroCopias->SetStyle(csDropDown);
    NumeroCopias->SetItems({kPorCliente});
    NumeroCopias->SetText(kPorCliente);
    pie->addRow(QStringLiteral("Número Copias"), NumeroCopias);
    PorcentajeImportes = new TEdit(this);
    PorcentajeImportes->SetName(QStringLiteral("PorcentajeImportes"));
    PorcentajeImportes->setMaxLength(9);
    PorcentajeImportes->SetText(QStringLiteral("100"));
    pie->addRow(QStringLiteral("% Importes"), PorcentajeImportes);
    MarcaAgua = new TComboBox(this);
    MarcaAgua->SetName(QStringLiteral("MarcaAgua"));
    MarcaAgua->SetStyle(csDropDown);
    // Listar turns the text Ninguna into no watermark at all, so the word must stay the same in
    // both places.
    MarcaAgua->SetItems({QStringLiteral("Ninguna"), QStringLiteral("ORIGINAL"), QStringLiteral("COPIA"),
                         QStringLiteral("PROVISIONAL"), QStringLiteral("DUPLICADO")});
    MarcaAgua->SetText(QStringLiteral("Ninguna"));
    pie->addRow(QStringLiteral("Marca de Agua"), MarcaAgua);
    raiz->addLayout(pie);

    auto* botones = new QHBoxLayout;
    casilla(VisualizacionPrevia, "VisualizacionPrevia", "Visualización Previa", true, botones);
    botones->addStretch();
    pbListar = new TButton(this);
    pbListar->SetName(QStringLiteral("pbListar"));
    pbListar->setText(QStringLiteral("&Listar"));
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir = new TButton(this);
    pbSalir->SetName(QStringLiteral("pbSalir"));
    pbSalir->setText(QStringLiteral("&Salir"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    connect(pbListar, &QPushButton::clicked, this, [this] { pbListarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    botones->addWidget(pbListar);
    botones->addWidget(pbSalir);
    raiz->addLayout(botones);
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetSimplePanel(true);
    raiz->addWidget(StatusBar1);
}

void TfFACTLFAC::CargarFormatos()
{
    TSqlConnection* empresa = Conexion(false);
    if (!empresa)
        return;
    const QString sql = QStringLiteral("SELECT Codigo, Descripcion, TipoDocumento FROM IMPRESO WHERE ");
    TSqlResult r = m_seleccion.TipoDocumento.isEmpty()
                       ? TSqlResult{}
                       : empresa->Execute(sql + QStringLiteral("TipoDocumento = ? ORDER BY Codigo"), {m_seleccion.TipoDocumento});
    // The invoice formats of both kinds are the fallback when no document type was asked for or
    // the type asked for has no formats. A first query that fails is not retried, and the list
    // then stays empty.
    if (m_seleccion.TipoDocumento.isEmpty() || (r.ok && r.rows.isEmpty()))
        r = empresa->Execute(sql + QStringLiteral("TipoDocumento = ? OR TipoDocumento = ? ORDER BY ") +
                                 (m_seleccion.TipoDocumento.isEmpty() ? QStringLiteral("Codigo") : QStringLiteral("Descripcion")),
                             {QStringLiteral("Factura"), QStringLiteral("Factura E-Mail")});
    QStringList descripciones;
    for (const auto& fila : r.rows) {
        // Codes and descriptions are added in step, so position n of the list box is position n of
        // m_codigos; Listar relies on this to turn the chosen item back into a code. Sorting one
        // without the other would print with the wrong format.
        m_codigos << fila.value(0).toString();
        descripciones << fila.value(1).toString();
    }
    EditFormatoImpreso->SetItems(descripciones);
    const int elegido = m_codigos.indexOf(m_seleccion.CodigoImpreso);
    // An unknown code falls back to the first format, and an empty list gives -1. With codes A and
    // B, asking for B selects 1 and asking for C selects 0.
    EditFormatoImpreso->SetItemIndex(elegido >= 0 ? elegido : (m_codigos.isEmpty() ? -1 : 0));
}

// Lays the caller's selection over the defaults. The order counts: later steps replace texts and
// enabled states set by earlier ones, above all for the watermark.
void TfFACTLFAC::AplicarSeleccion()
{
    const int anio = Reloj::Hoy().year();
    DesdeFecha->SetText(QDate(anio, 1, 1).toString(kFormatoFecha));
    HastaFecha->SetText(QDate(anio, 12, 31).toString(kFormatoFecha));
    const TSeleccionListadoFacturas& s = m_seleccion;
    // One invoice limit other than 0 marks the selection as preset, and only then are its
    // customers and dates used. A preset of 120 to 120 for customer 45 fills those boxes exactly,
    // while an invalid date leaves the limit of the current year in place.
    if (s.DesdeFactura != 0 || s.HastaFactura != 0) {
        DesdeFactura->SetText(QString::number(s.DesdeFactura));
        HastaFactura->SetText(QString::number(s.HastaFactura));
        DesdeCliente->SetText(QString::number(s.DesdeCliente));
        HastaCliente->SetText(QString::number(s.HastaCliente));
        if (s.DesdeFecha.isValid())
            DesdeFecha->SetText(s.DesdeFecha.toString(kFormatoFecha));
        if (s.HastaFecha.isValid())
            HastaFecha->SetText(s.HastaFecha.toString(kFormatoFecha));
    }
    QString lote;
    if (TSqlConnection* empresa = Conexion(false)) {
        const TSqlResult r = empresa->Execute(QStringLiteral("SELECT ControlNumeroLote FROM PARAALMA"));
        if (r.ok && !r.rows.isEmpty())
            lote = r.rows[0][0].toString();
    }
    // Grouping by lot is offered and ticked when the warehouse parameter is SI. With another
    // value, no row or no connection, the box is cleared and disabled.
    AgruparArticulosConDistintoLote->setChecked(lote == QLatin1String("SI"));
    AgruparArticulosConDistintoLote->setEnabled(lote == QLatin1String("SI"));
    ImpresoraIncondicional.clear();
    if (!s.ListaImpresion.isEmpty()) {
        QStringList numeros;
        for (qint32 n : s.ListaImpresion)
            numeros << QString::number(n);
        // One number per line, a form that Ajustes can split again when the listing runs.
        MemoListaImpresion->SetText(numeros.join(QLatin1Char('\n')));
        PageControl1->SetActivePage(TabListaImpresion);
    } else {
        PageControl1->SetActivePage(TabGeneral);
    }
    const TOpcionesListadoFacturas& o = s.Opciones;
    // Preview takes precedence over provisional. Both fix the watermark, but preview also locks
    // the copies, the percentage and the on-screen view, and cancels the automatic run, which
    // would otherwise clear that view.
    if (o.Previsualizar) {
        NumeroCopias->setEnabled(false);
        PorcentajeImportes->setEnabled(false);
        VisualizacionPrevia->setChecked(true);
        VisualizacionPrevia->setEnabled(false);
        ListadoAutomatico = false;
        MarcaAgua->setEnabled(false);
        MarcaAgua->SetText(QStringLiteral("PROVISIONAL"));
        SetCaption(QStringLiteral("Listado de Facturas (Previsualización)"));
    } else if (o.Provisional) {
        MarcaAgua->setEnabled(false);
        MarcaAgua->SetText(QStringLiteral("PROVISIONAL"));
        SetCaption(QStringLiteral("Listado de Facturas Provisionales"));
    }
    // Comes after the locks so that it can lift them: when both parameters are exactly NO, the
    // watermark can be changed even for a provisional listing. An empty parameter does not count
    // as NO.
    if (ParametroGeneral(*m_facturacion, QStringLiteral("TieneTicketBAI")) == QLatin1String("NO") &&
        ParametroGeneral(*m_facturacion, QStringLiteral("TieneSDH")) == QLatin1String("NO"))
        MarcaAgua->setEnabled(true);
    // Last, so a watermark asked for by the caller replaces PROVISIONAL, and it does so even while
    // the box is disabled for the user.
    if (!o.MarcaAgua.isEmpty())
        MarcaAgua->SetText(o.MarcaAgua);
    Listando = false;
}

// Checks the boxes in turn and stops at the first bad value, so the user corrects one at a time.
// The emission types are the exception: they are checked even when something before them has
// failed.
bool TfFACTLFAC::ValidacionDatosOK()
{
    const struct
    {
        TEdit* edit;
        const char* nombre;
    } enteros[] = {{DesdeFactura, "Desde Factura"},
                   {HastaFactura, "Hasta Factura"},
                   {DesdeCliente, "Desde Cliente"},
                   {HastaCliente, "Hasta Cliente"},
                   {DesdeAgente, "Desde Agente"},
                   {HastaAgente, "Hasta Agente"},
                   {DesdeResponsableCuenta, "Desde Responsable de Cuenta"},
                   {HastaResponsableCuenta, "Hasta Responsable de Cuenta"},
                   {DesdeFPago, "Desde Forma Pago"},
                   {HastaFPago, "Hasta Forma Pago"}};
    bool ok = true;
    for (const auto& e : enteros)
        if (!EsEnteroValido(e.edit->Text(), QLatin1String(e.nombre))) {
            ok = false;
            break;
        }
    const auto fecha = [](TEdit* e, const QString& nombre) {
        // The text must be a real date in the exact format, so 31/02/2024 is refused. The lower
        // limit is exclusive: 01/01/1890 fails and 02/01/1890 passes.
        const QDate d = QDate::fromString(e->Text().trimmed(), kFormatoFecha);
        if (d.isValid() && d > QDate(1890, 1, 1))
            return true;
        MensajeAviso(QStringLiteral("¡La fecha de ") + nombre + QStringLiteral(" es incorrecta! Repita por favor."));
        return false;
    };
    ok = ok && fecha(DesdeFecha, QStringLiteral("Desde Fecha")) && fecha(HastaFecha, QStringLiteral("Hasta Fecha"));
    // The default text is not a number, so it is let through before the integer check.
    if (ok && NumeroCopias->Text() != kPorCliente)
        ok = EsEnteroValido(NumeroCopias->Text(), QStringLiteral("Número Copias"));
    if (ok)
        ok = EsEnteroValido(PorcentajeImportes->Text(), QStringLiteral("PorcentajeImportes"));
    // Paper or e-mail must be ticked; the two ZNE boxes do not count for this test.
    if (!EmisionNormal->isChecked() && !EmisionEMail->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe especificar algún Tipo de Emisión!"));
        ok = false;
    }
    return ok;
}

// Gathers the controls and the caller's options into one object, so the code that fills the tables
// does not need to know the window. It does not validate, so ValidacionDatosOK has to come first.
TAjustesImpresionFactura TfFACTLFAC::Ajustes() const
{
    TAjustesImpresionFactura a;
    a.EnMonedaOriginal = EnMonedaOriginal->isChecked();
    a.PorcentajeImportes = PorcentajeImportes->Text().trimmed();
    a.NumeroCopias = NumeroCopias->Text();
    a.OrdenarAlbaranesPorFecha = OrdenarAlbaranesPorFecha->isChecked();
    a.AgruparArticulosConDistintoLote = AgruparArticulosConDistintoLote->isChecked();
    a.AgruparAlbaranEnLinea = AgruparAlbaranEnLinea->isChecked();
    a.ImpresoraIncondicional = ImpresoraIncondicional;
    // Filled by position: paper, e-mail, e-mail ZNE, XML ZNE. Changing the order here would swap
    // the emission types without any error.
    a.Emisiones = {EmisionNormal->isChecked(), EmisionEMail->isChecked(), EmisionEMailZNE->isChecked(),
                   EmisionXMLZNE->isChecked()};
    a.TipoDocumento = m_seleccion.TipoDocumento;
    a.Opciones = m_seleccion.Opciones;
    a.DatosCobro = m_seleccion.DatosCobro;
    // A typed list is read as whole numbers; anything else on a line is not an invoice number.
    for (const QString& linea : MemoListaImpresion->Text().split(QRegularExpression(QStringLiteral("[\r\n,]+")),
                                                                 Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 n = linea.trimmed().toInt(&ok);
        // With the lines "120,121", "abc" and " 130" the list becomes 120, 121 and 130. Two
        // numbers parted by just a space form one text that is not a number, so neither is taken;
        // repeated numbers are kept.
        if (ok)
            a.Lista << n;
    }
    // A reference into the result, so the assignments below fill a.Rangos itself.
    TRangosListadoFacturas& r = a.Rangos;
    r.DesdeFactura = Entero(DesdeFactura);
    r.HastaFactura = Entero(HastaFactura);
    r.DesdeCliente = Entero(DesdeCliente);
    r.HastaCliente = Entero(HastaCliente);
    r.DesdeAgente = Entero(DesdeAgente);
    r.HastaAgente = Entero(HastaAgente);
    r.DesdeResponsableCuenta = Entero(DesdeResponsableCuenta);
    r.HastaResponsableCuenta = Entero(HastaResponsableCuenta);
    r.DesdeFPago = Entero(DesdeFPago);
    r.HastaFPago = Entero(HastaFPago);
    r.DesdeFecha = QDate::fromString(DesdeFecha->Text().trimmed(), kFormatoFecha);
    r.HastaFecha = QDate::fromString(HastaFecha->Text().trimmed(), kFormatoFecha);
    return a;
}

void TfFACTLFAC::pbSalirClick(QObject*)
{
    Close();
}

void TfFACTLFAC::pbListarClick(QObject*)
{
    // Listando is tested first, so a second click that arrives during a run returns before any
    // validation message can appear.
    if (Listando || !ValidacionDatosOK())
        return;
    Listando = true;
    // Whatever ends the run, the window can be closed again.
    const auto fin = qScopeGuard([this] {
        Listando = false;
        StatusBar1->SetSimpleText(QString());
    });
    StatusBar1->SetSimpleText(QStringLiteral("Creando informe..."));
    // Lets the status text be painted before the long work blocks the window. It can also deliver
    // clicks and close requests, which is why Listando is already true here.
    QCoreApplication::processEvents();
    TCursorEspera espera;
    try {
        Listar();
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
        MensajeAviso(m_error);
    }
}

void TfFACTLFAC::Listar()
{
    // Reset first, so that the outcome read after the run belongs to this run and not to an
    // earlier one.
    m_listadas = 0;
    m_impreso = false;
    m_error.clear();
    TSqlConnection* empresa = Conexion(false);
    TSqlConnection* general = Conexion(true);
    if (!empresa || !general) {
        m_error = QStringLiteral("¡No hay conexión con la base de datos!");
        return;
    }
    TDatosImpresionFactura datos(*empresa, *general, *m_facturacion, m_almacen);
    // The hooks are passed on only when set, so that datos otherwise keeps its own behaviour.
    if (ValoresTicketBAI)
        datos.ValoresTicketBAI = ValoresTicketBAI;
    if (ImprimirIncompleto)
        datos.ImprimirIncompleto = ImprimirIncompleto;
    if (!datos.CrearTablas(Name(), ConservarTemporales)) {
        m_error = datos.Error();
        MensajeAviso(m_error);
        return;
    }
    // Kept for the engine, which finds the two temporary tables by name further down.
    m_tablaCabeceras = datos.TablaCabeceras();
    m_tablaLineas = datos.TablaLineas();
    const TResultadoDatosFactura r = datos.Generar(Ajustes());
    // Taken before the result is tested, so the count is also known for a run that did not
    // complete.
    m_listadas = datos.FacturasGeneradas();
    if (r != TResultadoDatosFactura::Completo) {
        m_error = datos.Error();
        return; // nothing is printed from an incomplete or cancelled filling
    }
    // This setting, the format code, the dialog choice and the watermark are not passed to motor
    // as members, so they are set before the engine is created.
    PrevisualizarImpreso = VisualizacionPrevia->isChecked();
    const int formato = EditFormatoImpreso->ItemIndex();
    // The position is checked against m_codigos, so no selection (-1) gives an empty code instead
    // of reading outside the list.
    CodigoImpresoSeleccionado = formato >= 0 && formato < m_codigos.size() ? m_codigos.at(formato) : QString();
    ImpresionSinDialogo = ListadoAutomatico;
    MarcaAguaImpreso = MarcaAgua->Text() == QLatin1String("Ninguna") ? QString() : MarcaAgua->Text();
    auto motor = std::make_unique<TfGENELIMP>();
    // A preview is for looking at alone, so the engine's buttons for printing, Excel and PDF are
    // disabled. The casts give the list a single type, and a button that does not exist is
    // skipped.
    if (m_seleccion.Opciones.Previsualizar)
        for (QWidget* b : {static_cast<QWidget*>(motor->pbImprimir), static_cast<QWidget*>(motor->pbImprimir2_Pagina),
                           static_cast<QWidget*>(motor->pbExcel_Exportar), static_cast<QWidget*>(motor->pbPDF_Exportar)})
            if (b)
                b->setEnabled(false);
    motor->ImpresoraIncondicional = ImpresoraIncondicional;
    // TieneTicketBAI and TieneSDH are computed from the company's tax authority, not columns.
    motor->ParametroGeneral = [this](const QString& nombre) { return ParametroGeneral(*m_facturacion, nombre); };
    // The temporary tables are opened in the general database, not in the company's.
    const QString base = fGENEINIC->DatabaseGeneral->DatabaseName();
    motor->Temporal->SetDatabaseName(base);
    motor->Temporal->SetTableName(m_tablaCabeceras);
    motor->LTemporal->SetDatabaseName(base);
    motor->LTemporal->SetTableName(m_tablaLineas);
    // The lines follow the header through NumeroFactura, so that field must lead the index: on
    // header 120 the lines table gives the lines of 120, ordered by Linea and then LineaMemo.
    motor->LTemporal->SetIndexFieldNames(QStringLiteral("NumeroFactura;Linea;LineaMemo"));
    motor->LTemporal->SetMasterFields(QStringLiteral("NumeroFactura"));
    motor->LineasEnUnaLectura = true; // the lines table holds this run's invoices alone
    const TResultadoImpresion impresion = motor->ImprimirDocumento();
    // A partly printed document also counts as printed.
    m_impreso = impresion == TResultadoImpresion::Impreso || impresion == TResultadoImpresion::Parcial;
    // Closed before motor and datos go out of scope, so the engine no longer has the temporary
    // tables open when datos is destroyed.
    motor->Temporal->Close();
    motor->LTemporal->Close();
}

// Drives the listing window from code without showing it, and reports through the return value and
// Error. The steps depend on their order: the shared selection before the constructor, the control
// settings after it, and the result read before the window goes.
bool GenerarPDFFacturas(const TSeleccionListadoFacturas& Seleccion, const QString& RutaPDF, QString& Error)
{
    Error.clear();
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TfFACTLFAC::Titulo(),
                                                              QStringLiteral("Silenciosa"))) {
        Error = QStringLiteral("Vd. no tiene acceso al programa ") + TfFACTLFAC::Titulo();
        return false;
    }
    // An older file under the same name would pass the existence test below and make a failed run
    // look successful, so it is removed first.
    QFile::remove(RutaPDF);
    // The filters are reset and then replaced, and both must happen before the window is created,
    // because its constructor reads them.
    InicializarFiltrosListadoFacturas();
    SeleccionListadoFacturas() = Seleccion;
    auto* listado = new TfFACTLFAC;
    // Emission types that start unticked are switched on, so that invoices of e-mail customers are
    // not left out of the PDF.
    listado->EmisionNormal->setChecked(true);
    listado->EmisionEMail->setChecked(true);
    listado->EmisionEMailZNE->setChecked(true);
    listado->VisualizacionPrevia->setChecked(false);
    // Set after construction, because AplicarSeleccion clears ImpresoraIncondicional. Listar
    // passes it to the engine, which receives the file path behind the PDF prefix.
    listado->ImpresoraIncondicional = QStringLiteral("PDF:") + RutaPDF;
    listado->pbListarClick();
    // Both are required: the engine must report a print and the file must really be on disk.
    const bool impreso = listado->Impreso() && QFile::exists(RutaPDF);
    if (!impreso)
        Error = !listado->UltimoError().isEmpty() ? listado->UltimoError()
                : listado->FacturasListadas() == 0
                    ? QStringLiteral("¡No hay facturas que listar con esa selección!")
                    : QStringLiteral("¡No se ha podido grabar el PDF de la factura!");
    listado->Close();
    delete listado;
    return impreso;
}
