/*
 * Collects the choices for a batch invoicing run in one window and hands them over as a single
 * shared record. The constructor settles the invoicing module and the provisional mode, builds the
 * controls and then fills them from the AGRPCION, SERIE and CENTRAL tables; this order matters, as
 * each step uses the one before. The grouping and series rows stay in memory by code, and the
 * current combo entries decide which fields are open and which entries are accepted. Conforme
 * passes through validation, the engine's prior check, the writing of the record and the opening
 * of TfFACTFAC2, and stops at the first check that fails.
 */
#include "sales/invoices/TfFACTFAC1.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/engine/ServiciosTributariosVentas.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/invoices/SeleccionFacturacion.h"
#include "stock/TablasListado.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace
{
// These texts stand for a date taken from the delivery notes instead of a typed one. They are
// compared literally in ValidarSeleccion and travel unchanged in the selection record, so a new
// wording has to be carried into those comparisons too.
const QStringList kFechasElegidas = {QStringLiteral("Fecha Albaran"), QStringLiteral("Fecha Ultimo Albaran"),
                                     QStringLiteral("Fecha Primer Albaran")};

QString Hoy() { return Reloj::Hoy().toString(QStringLiteral("dd/MM/yyyy")); }
QString PrimeroDeAnio() { return QStringLiteral("1/1/%1").arg(Reloj::Hoy().year()); }

// Text that is not an integer, or does not fit one, gives 0 without any warning, so
// ValidarSeleccion has to run before these values are used.
int Entero(const TEdit* e) { return e->Text().trimmed().toInt(); }
} // namespace

TfFACTFAC1::TfFACTFAC1(QWidget* parent, TXOQDatabase* Database, TMDFacturacion* Facturacion)
    : TForm(parent)
    , m_db(Database ? Database : SesionDatos()->Database)
    , m_facturacion(Facturacion ? Facturacion : MDFacturacion())
{
    SetName(QStringLiteral("fFACTFAC1"));
    // Neither the caller nor the program supplied an invoicing module, so the window makes one on
    // its own database and owns it; otherwise m_facturacion is only borrowed and must outlive the
    // window.
    if (!m_facturacion) {
        m_facturacionPropia = std::make_unique<TMDFacturacion>(nullptr, m_db);
        m_facturacion = m_facturacionPropia.get();
    }
    // Has to be known before CrearControles, which picks the label of the first invoice number by
    // it, and before Inicializar, which locks fields by it.
    m_provisional = m_facturacion->ModalidadFacturacion().contains(QLatin1String("Provisional"));
    SetCaption(m_provisional ? QStringLiteral("Facturación Provisional de Albaranes") : QStringLiteral("Facturación de Albaranes"));
    CrearControles();
    // While Listando is set the window refuses to close; pbConformeClick has to clear the flag
    // before it calls Close itself.
    OnCloseQuery = [this](QObject*, bool& CanClose) { CanClose = !Listando; };
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    DoCreate();
    Inicializar();
}

TfFACTFAC1::~TfFACTFAC1() { DoDestroy(); }

void TfFACTFAC1::CrearControles()
{
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    layout->addLayout(campos);
    const auto combo = [&](TComboBox*& c, const char* nombre, const QString& etiqueta) {
        c = new TComboBox(this);
        c->setObjectName(QLatin1String(nombre));
        campos->addRow(etiqueta, c);
    };
    const auto edit = [&](TEdit*& e, const char* nombre, int largo = 0) {
        e = new TEdit(this);
        e->setObjectName(QLatin1String(nombre));
        if (largo > 0)
            e->setMaxLength(largo);
        return e;
    };
    const auto par = [&](TEdit*& desde, const char* nDesde, TEdit*& hasta, const char* nHasta, const QString& etiqueta,
                         const QString& vDesde, const QString& vHasta, int largo) {
        auto* fila = new QHBoxLayout;
        fila->addWidget(edit(desde, nDesde, largo));
        fila->addWidget(new QLabel(QStringLiteral("Hasta"), this));
        fila->addWidget(edit(hasta, nHasta, largo));
        desde->SetText(vDesde);
        hasta->SetText(vHasta);
        campos->addRow(etiqueta, fila);
    };
    combo(TipoAgrupacion, "TipoAgrupacion", QStringLiteral("Agrupación"));
    combo(EditSerie, "EditSerie", QStringLiteral("Serie de Facturas"));
    combo(EditCentralCompra, "EditCentralCompra", QStringLiteral("Central Compra"));
    campos->addRow(m_provisional ? QStringLiteral("Primera Factura Provisional") : QStringLiteral("Primera Factura"),
                   edit(PrimeraFactura, "PrimeraFactura", 9));
    combo(FechaFacturacion, "FechaFacturacion", QStringLiteral("F.Facturación"));
    FechaFacturacion->setEditable(true);
    FechaFacturacion->addItems(kFechasElegidas + QStringList{QString()});
    campos->addRow(QStringLiteral("Su Pedido"), edit(SuPedido, "SuPedido", 30));
    par(DesdeAlbaran, "DesdeAlbaran", HastaAlbaran, "HastaAlbaran", QStringLiteral("Desde Nº Albarán"), QStringLiteral("0"),
        QStringLiteral("999999999"), 0);
    par(DesdeCliente, "DesdeCliente", HastaCliente, "HastaCliente", QStringLiteral("Desde Código Cliente"), QStringLiteral("0"),
        QStringLiteral("999999999"), 9);
    par(DesdeFecha, "DesdeFecha", HastaFecha, "HastaFecha", QStringLiteral("Desde Fecha Albarán"), {}, {}, 10);
    par(FechaInicioPeriodo, "FechaInicioPeriodo", FechaFinalPeriodo, "FechaFinalPeriodo",
        QStringLiteral("Periodo Facturación Desde"), {}, {}, 10);
    par(DesdeAgente, "DesdeAgente", HastaAgente, "HastaAgente", QStringLiteral("Desde Código Agente"), QStringLiteral("0"),
        QStringLiteral("9999"), 4);
    par(DesdeResponsableCuenta, "DesdeResponsableCuenta", HastaResponsableCuenta, "HastaResponsableCuenta",
        QStringLiteral("Desde Responsable Cta."), QStringLiteral("0"), QStringLiteral("9999"), 4);
    par(DesdeFPago, "DesdeFPago", HastaFPago, "HastaFPago", QStringLiteral("Desde Código F.Pago"), QStringLiteral("0"),
        QStringLiteral("9999"), 4);
    par(DesdeMoneda, "DesdeMoneda", HastaMoneda, "HastaMoneda", QStringLiteral("Desde Código Moneda"), QStringLiteral("0"),
        QStringLiteral("9999"), 4);
    par(DesdeTransporte, "DesdeTransporte", HastaTransporte, "HastaTransporte", QStringLiteral("Desde Código Transporte"),
        QStringLiteral("0"), QStringLiteral("9999"), 4);
    // Shipping address codes are text: the limits are an empty string and a run of z, they are
    // left out of the integer checks in ValidarSeleccion and are stored as typed.
    par(DesdeDireccionEnvio, "DesdeDireccionEnvio", HastaDireccionEnvio, "HastaDireccionEnvio",
        QStringLiteral("Desde Código D. Envío"), {}, QStringLiteral("zzzzzzzzzz"), 9);
    campos->addRow(QStringLiteral("Porcentaje a Facturar"), edit(PorcentajeAFacturar, "PorcentajeAFacturar", 4));
    PorcentajeAFacturar->SetText(QStringLiteral("100"));
    Anticipo = new TCheckBox(this);
    Anticipo->setObjectName(QStringLiteral("Anticipo"));
    Anticipo->setText(QStringLiteral("Anticipo"));
    campos->addRow(Anticipo);
    DesactivarValidacionCertificados = new TCheckBox(this);
    DesactivarValidacionCertificados->setObjectName(QStringLiteral("DesactivarValidacionCertificados"));
    DesactivarValidacionCertificados->setText(QStringLiteral("Desactivar la validación de los certificados"));
    DesactivarValidacionCertificados->setEnabled(false);
    campos->addRow(DesactivarValidacionCertificados);
    auto* botones = new QHBoxLayout;
    pbConforme = new TButton(this, QStringLiteral("&Conforme"));
    pbConforme->setObjectName(QStringLiteral("pbConforme"));
    pbSalir = new TButton(this, QStringLiteral("&Salir"));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    botones->addStretch();
    botones->addWidget(pbConforme);
    botones->addWidget(pbSalir);
    layout->addLayout(botones);
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
}

QString TfFACTFAC1::ParametroGeneral(const QString& Nombre) const
{
    // A function installed by the caller wins over the data module. It can only be set once the
    // window exists, so the reads made during construction still go to ModuloDatos. With neither
    // present the result is empty, which counts as not "SI" in the comparisons here.
    if (ParametroGeneralTexto)
        return ParametroGeneralTexto(Nombre);
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(Nombre) : QString();
}

bool TfFACTFAC1::ConTributos() const
{
    return ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI") ||
           ParametroGeneral(QStringLiteral("TieneSDH")) == QLatin1String("SI");
}

QString TfFACTFAC1::Agrupacion(const QString& Campo) const
{
    // Two lookups in memory, no query: the code of the chosen entry finds the row, the field name
    // in capitals finds the value. An unknown code or field gives an empty text, which is neither
    // "SI" nor "NO", so checks for either value stay quiet.
    return m_agrupaciones.value(TipoAgrupacion->currentData().toString()).value(Campo.toUpper()).toString();
}

QString TfFACTFAC1::Serie(const QString& Campo) const
{
    return m_series.value(EditSerie->currentData().toInt()).value(Campo.toUpper()).toString();
}

void TfFACTFAC1::Inicializar()
{
    if (m_provisional) {
        PrimeraFactura->setEnabled(false);
        DesactivarValidacionCertificados->setEnabled(ConTributos());
    }
    TSqlConnection& c = m_db->Conexion();
    const TSqlResult grupos = c.Execute(QStringLiteral("SELECT * FROM AGRPCION ORDER BY Codigo"));
    // A failed query ends the loop at once and leaves the list empty, with no message; the same
    // holds for the series and the purchasing centres below.
    for (int i = 0; grupos.ok && i < grupos.rows.size(); ++i) {
        const QVariantMap g = FilaPorNombre(grupos, i);
        // The rows carry their field names in capitals, which is why Agrupacion and Serie convert
        // the name they are asked for.
        m_agrupaciones.insert(g.value(QStringLiteral("CODIGO")).toString(), g);
        TipoAgrupacion->addItem(g.value(QStringLiteral("DESCRIPCION")).toString(), g.value(QStringLiteral("CODIGO")));
    }
    const TSqlResult series = c.Execute(QStringLiteral("SELECT * FROM SERIE ORDER BY Codigo"));
    for (int i = 0; series.ok && i < series.rows.size(); ++i) {
        const QVariantMap s = FilaPorNombre(series, i);
        m_series.insert(s.value(QStringLiteral("CODIGO")).toInt(), s);
        EditSerie->addItem(s.value(QStringLiteral("DESCRIPCION")).toString(), s.value(QStringLiteral("CODIGO")));
    }
    EditCentralCompra->addItem(QString(), 0);
    const TSqlResult centrales = c.Execute(QStringLiteral("SELECT Codigo, Nombre FROM CENTRAL ORDER BY Codigo"));
    for (int i = 0; centrales.ok && i < centrales.rows.size(); ++i)
        EditCentralCompra->addItem(centrales.rows[i][1].toString(), centrales.rows[i][0]);
    const bool conSeries = m_facturacion->ParametroTexto(QStringLiteral("Series")) == QLatin1String("SI");
    EditSerie->setEnabled(conSeries);
    DesdeFecha->SetText(PrimeroDeAnio());
    FechaInicioPeriodo->SetText(PrimeroDeAnio());
    HastaFecha->SetText(Hoy());
    FechaFinalPeriodo->SetText(Hoy());
    // With series active the default one is looked up by its code; findData gives -1 when it is
    // not in the list. In that case, and when series are off, the last entry is taken. With five
    // entries that is index 4, and with an empty list it is -1, which leaves the combo without a
    // selection.
    const int porDefecto = conSeries ? EditSerie->findData(m_facturacion->Parametro(QStringLiteral("SerieFacturasPorDefecto")).toInt())
                                     : EditSerie->count() - 1;
    EditSerie->setCurrentIndex(porDefecto >= 0 ? porDefecto : EditSerie->count() - 1);
    EditCentralCompra->setCurrentIndex(0);
    // Written before the signal is connected: otherwise CambioFechaFacturacion would run now and
    // replace the upper date limit that has just been set to today.
    FechaFacturacion->setCurrentText(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    // The combos were filled and selected with no handlers connected, so both handlers are run
    // once by hand to bring the dependent fields into line with the initial choice.
    CambioAgrupacion();
    CambioSerie();
    connect(TipoAgrupacion, &QComboBox::currentIndexChanged, this, [this] { CambioAgrupacion(); });
    connect(EditSerie, &QComboBox::currentIndexChanged, this, [this] { CambioSerie(); });
    connect(FechaFacturacion, &QComboBox::currentTextChanged, this, [this] { CambioFechaFacturacion(); });
    // textEdited reports only what the user types, not SetText, so the copy into the period does
    // not answer changes made by code. Following the date limits also helps the period satisfy
    // ValidarSeleccion, which refuses an upper note date later than the end of the period.
    connect(DesdeFecha, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (Agrupacion(QStringLiteral("AgruparAlbaranes")) == QLatin1String("SI"))
            FechaInicioPeriodo->SetText(t);
    });
    connect(HastaFecha, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (Agrupacion(QStringLiteral("AgruparAlbaranes")) == QLatin1String("SI"))
            FechaFinalPeriodo->SetText(t);
    });
    Listando = false;
}

void TfFACTFAC1::CambioAgrupacion()
{
    // Only a grouped run has an invoicing period. A change of grouping resets both period fields
    // to the first day of the year and today, or empties them, so dates typed earlier are lost.
    const bool agrupa = Agrupacion(QStringLiteral("AgruparAlbaranes")) == QLatin1String("SI");
    FechaInicioPeriodo->setEnabled(agrupa);
    FechaFinalPeriodo->setEnabled(agrupa);
    FechaInicioPeriodo->SetText(agrupa ? PrimeroDeAnio() : QString());
    FechaFinalPeriodo->SetText(agrupa ? Hoy() : QString());
}

void TfFACTFAC1::CambioSerie()
{
    const QString funcion = Serie(QStringLiteral("Funcion"));
    // Only final invoicing with a tax system locks by series: the number and date fields are
    // closed for a chained series or for the Art.17 one, and opened again when another is chosen.
    if (ConTributos() && !m_provisional) {
        // A chained series numbers and dates its invoices itself when they are written.
        const bool fija = ServiciosTributariosVentasPrograma()->EsSerieFacturaEncadenada(funcion) ||
                          funcion == QLatin1String("Facturas Art.17 TBAI");
        PrimeraFactura->setEnabled(!fija);
        FechaFacturacion->setEnabled(!fija);
    }
    if (m_provisional)
        PrimeraFactura->setEnabled(false);
    const bool conSeries = m_facturacion->ParametroTexto(QStringLiteral("Series")) == QLatin1String("SI");
    const int serie = conSeries ? EditSerie->currentData().toInt() : 0;
    // The proposal is asked for anew on each change of series and overwrites a number typed
    // before; -1 reports that none could be found, and the field is then left empty.
    const int siguiente = m_facturacion->SiguienteFacturaDisponible(serie, m_facturacion->ModalidadFacturacion());
    if (siguiente == -1) {
        PrimeraFactura->SetText(QString());
        MensajeAviso(QStringLiteral("No se ha podido determinar un número de factura para la serie %1.").arg(serie));
    } else {
        PrimeraFactura->SetText(QString::number(siguiente));
    }
}

void TfFACTFAC1::CambioFechaFacturacion()
{
    HastaFecha->SetText(QStringLiteral("1/1/9940"));
    HastaFecha->setEnabled(true);
    // With TicketBAI and a date that comes from the notes, the upper note date is fixed at today
    // and closed, except for the "Facturas Clave R.Especial 15" series. All three conditions are
    // needed; a typed date and time leaves the field open.
    if (kFechasElegidas.contains(FechaFacturacion->currentText()) &&
        ParametroGeneral(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI") &&
        Serie(QStringLiteral("Funcion")) != QLatin1String("Facturas Clave R.Especial 15")) {
        HastaFecha->SetText(Hoy());
        HastaFecha->setEnabled(false);
    }
}

bool TfFACTFAC1::ValidarSeleccion()
{
    bool ok = true;
    const QList<QPair<TEdit*, QString>> numeros = {
        {DesdeAlbaran, QStringLiteral("Desde Albaran")},
        {HastaAlbaran, QStringLiteral("Hasta Albaran")},
        {DesdeCliente, QStringLiteral("Desde Cliente")},
        {HastaCliente, QStringLiteral("Hasta Cliente")},
        {PrimeraFactura, QStringLiteral("Primera Factura")},
        {DesdeAgente, QStringLiteral("Desde Agente")},
        {HastaAgente, QStringLiteral("Hasta Agente")},
        {DesdeResponsableCuenta, QStringLiteral("Desde Responsable de Cuenta")},
        {HastaResponsableCuenta, QStringLiteral("Hasta Responsable de Cuenta")},
        {DesdeFPago, QStringLiteral("Desde Forma de Pago")},
        {HastaFPago, QStringLiteral("Hasta Forma de Pago")},
        {DesdeMoneda, QStringLiteral("Desde Moneda")},
        {HastaMoneda, QStringLiteral("Hasta Moneda")},
        {DesdeTransporte, QStringLiteral("Desde Transporte")},
        {HastaTransporte, QStringLiteral("Hasta Transporte")},
    };
    for (const auto& [control, nombre] : numeros)
        if (!EsEnteroValido(control->Text(), nombre)) {
            ok = false;
            break;
        }
    if (ok && !EsNumeroValido(PorcentajeAFacturar->Text(), QStringLiteral("Porcentaje a Facturar")))
        ok = false;
    // The call stands before "&& ok", so both dates are checked even after an earlier failure;
    // swapped round, short-circuiting would skip them and their warnings.
    ok = EsFechaValida(DesdeFecha->Text(), QStringLiteral("Desde Fecha")) && ok;
    ok = EsFechaValida(HastaFecha->Text(), QStringLiteral("Hasta Fecha")) && ok;
    const QString agrupa = Agrupacion(QStringLiteral("AgruparAlbaranes"));
    const QString fecha = FechaFacturacion->currentText();
    if (agrupa == QLatin1String("SI")) {
        // The end of the period may equal the upper note date but not precede it: notes up to day
        // 20 with a period ending on day 15 of the same month are refused. The comparison runs
        // only once both period texts have proved valid.
        if (!EsFechaValida(FechaInicioPeriodo->Text(), QStringLiteral("Periodo Facturación Desde")) ||
            !EsFechaValida(FechaFinalPeriodo->Text(), QStringLiteral("Periodo Facturación Hasta"))) {
            ok = false;
        } else if (TextoAFechaHora(HastaFecha->Text()) > TextoAFechaHora(FechaFinalPeriodo->Text())) {
            MensajeAviso(QStringLiteral("¡El valor de Hasta Fecha Albarán no puede ser superior al de Periodo Facturación Hasta!"));
            ok = false;
        }
    }
    // Without grouping there is no first or last note to take the date from. The next check
    // refuses the opposite case, a single note's date for a grouped invoice.
    if (agrupa == QLatin1String("NO") &&
        (fecha == QLatin1String("Fecha Ultimo Albaran") || fecha == QLatin1String("Fecha Primer Albaran"))) {
        MensajeAviso(QStringLiteral("¡El valor de Fecha de Facturación no es correcto para facturas sin agrupar!"));
        ok = false;
    }
    if (agrupa == QLatin1String("SI") && fecha == QLatin1String("Fecha Albaran")) {
        MensajeAviso(QStringLiteral("¡El valor de Fecha de Facturación no es correcto para facturas agrupadas!"));
        ok = false;
    }
    if (!kFechasElegidas.contains(fecha)) {
        // Splits at blanks and skips empty parts, so extra spaces between date and time do no
        // harm: "dd/MM/yyyy hh:mm:ss" gives the date as part 0 and the time as part 1. A missing
        // time is reported only when everything before it was correct.
        const QString dia = fecha.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        const QString hora = fecha.trimmed().section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty);
        if (!EsFechaValida(dia) || (!hora.isEmpty() && !EsHoraValida(hora))) {
            MensajeAviso(QStringLiteral("¡La fecha/hora de Fecha Facturacion es incorrecta! Repita por favor."));
            ok = false;
        } else if (ok && hora.isEmpty()) {
            MensajeAviso(QStringLiteral("¡Debe introducir la fecha y la hora de facturación!"));
            ok = false;
        }
    }
    if (agrupa == QLatin1String("SI") &&
        m_facturacion->ParametroTexto(QStringLiteral("ForzarNFacturaANAlbaran")) == QLatin1String("SI")) {
        MensajeAviso(QStringLiteral("¡No se permite agrupar albaranes en facturas si está activado el parametro de Forzar "
                                    "Número Factura a Número Albarán!"));
        ok = false;
    }
    if ((agrupa == QLatin1String("SI") || Agrupacion(QStringLiteral("AgruparDirecciones")) == QLatin1String("SI")) &&
        Serie(QStringLiteral("Funcion")) == QLatin1String("Facturas Art.17 TBAI")) {
        MensajeAviso(QStringLiteral("¡No se permite agrupar albaranes en esta serie!"));
        ok = false;
    }
    return ok;
}

void TfFACTFAC1::pbConformeClick(QObject*)
{
    if (Listando)
        return;
    if (m_db->InTransaction()) {
        MensajeAviso(QStringLiteral("¡ Hay una transacción activa de un proceso anterior ! Complete o cancele ese proceso antes."));
        return;
    }
    if (!ValidarSeleccion())
        return;
    // Every engine this program runs on takes provisional batch invoicing, whatever invoices
    // are pending, so no compatibility level is asked of the database.
    const QString opciones = ConTributos() && DesactivarValidacionCertificados->isChecked()
                                 ? QStringLiteral("DesactivarValidacionCertificados")
                                 : QString();
    QString informe;
    {
        TCursorEspera espera;
        informe = m_facturacion->ValidacionPreviaFacturacionGeneral(opciones);
    }
    if (!AceptarInformeValidacion(informe, QStringLiteral("Validación previa de facturación")))
        return;
    Listando = true;
    // The window may close whatever happens while it hands over.
    const auto fin = qScopeGuard([this] { Listando = false; });
    // The record must be complete before the run window is created, because that window's
    // constructor reads SeleccionFacturacion().
    EscribirSeleccion();
    AbrirVentanaFacturacion();
    // The guard alone would clear the flag only on leaving the function, after Close();
    // OnCloseQuery would still see it set and refuse. The guard is there for a way out by an
    // exception.
    Listando = false;
    Close();
}

void TfFACTFAC1::EscribirSeleccion()
{
    // Filled as a local record and assigned in one go at the end, so nothing from an earlier run
    // remains: fields that are not set here keep the defaults of TSeleccionFacturacion.
    TSeleccionFacturacion s;
    s.Serie = EditSerie->currentData().toInt();
    s.TipoAgrupacion = TipoAgrupacion->currentData().toString();
    s.CentralCompra = EditCentralCompra->currentData().toInt();
    const QString fecha = FechaFacturacion->currentText();
    // A fixed text is stored whole in FechaFacturacion and no time is set. A typed value is split
    // in two: "dd/MM/yyyy 10:30:00" puts the day in FechaFacturacion and 10:30:00 in
    // HoraFacturacion.
    if (kFechasElegidas.contains(fecha) || fecha.isEmpty()) {
        s.FechaFacturacion = fecha;
    } else {
        s.FechaFacturacion = fecha.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        s.HoraFacturacion = fecha.trimmed().section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty);
    }
    s.PrimeraFactura = Entero(PrimeraFactura);
    s.SuPedido = SuPedido->Text();
    s.DesdeAlbaran = Entero(DesdeAlbaran);
    s.HastaAlbaran = Entero(HastaAlbaran);
    s.DesdeCliente = Entero(DesdeCliente);
    s.HastaCliente = Entero(HastaCliente);
    // Any time typed with the note dates is dropped: a limit entered with 18:00 is stored with
    // 00:00, so the upper one marks the start of its day.
    s.DesdeFecha = QDateTime(TextoAFechaHora(DesdeFecha->Text()).date(), QTime(0, 0));
    s.HastaFecha = QDateTime(TextoAFechaHora(HastaFecha->Text()).date(), QTime(0, 0));
    s.FechaInicioPeriodo = FechaInicioPeriodo->Text();
    s.FechaFinalPeriodo = FechaFinalPeriodo->Text();
    s.DesdeAgente = Entero(DesdeAgente);
    s.HastaAgente = Entero(HastaAgente);
    s.DesdeResponsableCuenta = Entero(DesdeResponsableCuenta);
    s.HastaResponsableCuenta = Entero(HastaResponsableCuenta);
    s.DesdeFPago = Entero(DesdeFPago);
    s.HastaFPago = Entero(HastaFPago);
    s.DesdeMoneda = Entero(DesdeMoneda);
    s.HastaMoneda = Entero(HastaMoneda);
    s.DesdeTransporte = Entero(DesdeTransporte);
    s.HastaTransporte = Entero(HastaTransporte);
    s.DesdeDireccionEnvio = DesdeDireccionEnvio->Text();
    s.HastaDireccionEnvio = HastaDireccionEnvio->Text();
    s.PorcentajeAFacturar = TextoANumero(PorcentajeAFacturar->Text());
    // The active company is the default and a series may replace it by its own: with company 1
    // active, a series holding 3 gives 3, while one holding 0 or no value leaves 1.
    s.EmpresaContable = CodigoEmpresaActiva;
    s.Anticipo = Anticipo->isChecked();
    s.DesactivarValidacionCertificados = DesactivarValidacionCertificados->isChecked() &&
                                         DesactivarValidacionCertificados->isEnabled();
    if (m_facturacion->ParametroTexto(QStringLiteral("Series")) == QLatin1String("SI") && m_series.contains(s.Serie)) {
        const int empresa = Serie(QStringLiteral("EmpresaContable")).toInt();
        if (empresa != 0)
            s.EmpresaContable = empresa;
        s.ModalidadIVASerie = Serie(QStringLiteral("ModalidadIVA"));
        s.FuncionSerie = Serie(QStringLiteral("Funcion"));
    }
    SeleccionFacturacion() = s;
}

void TfFACTFAC1::AbrirVentanaFacturacion()
{
    QPointer<QObject> abierta = TRegistroClases::Instance().InstanciaDe(QStringLiteral("TfFACTFAC2"));
    if (auto* ventana = qobject_cast<TForm*>(abierta.data()); ventana && ventana->isVisible()) {
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("¡La ventana de facturación ya está abierta!. ¿Desea cerrarla y volverla a abrir?"),
                            QStringLiteral("NO"), respuesta);
        // Any other answer keeps the open run window and creates no new one; pbConformeClick still
        // closes this window afterwards.
        if (respuesta != QLatin1String("SI"))
            return;
        // Closing the run window also runs its OnClose, which opens a new TfFACTFAC1 of its own.
        ventana->Close();
        // The closing run window frees its engine before the new one reads the notes.
        Esperar(1000);
    }
    if (TForm* run = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfFACTFAC2"))) {
        run->setObjectName(QStringLiteral("fFACTFAC2"));
        TRegistroClases::Instance().Instancia(QStringLiteral("TfFACTFAC2")) = run;
        run->show();
    }
}

void TfFACTFAC1::pbSalirClick(QObject*) { Close(); }
