/*
 * Runs a print job over the rows of Temporal, one document to a row, and shows previewed pages in
 * a modal window. ImprimirDocumento picks the device, Render opens the tables, loads the format
 * and chooses the output, and BucleDocumentos passes each permitted row to m_motor. PDF runs
 * collect partial files in ListaArchivosPDF, which FusionarArchivosPDF joins at the requested
 * path. The print and PDF buttons of the window run the same path again and then put back the
 * saved m_vista. m_enEjecucion refuses a second run while the document loop lets window events
 * through.
 */
#include "print/TfGENELIMP.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/base/MessageSink.h"
#include "platform/helperlib/TbcXOQPDFCreator.h"
#include "platform/office/AyudanteDocumentos.h"
#include "platform/office/DocumentoWord.h"
#include "platform/office/LibreOffice.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/report/RenderizadorPagina.h"
#include "print/ControlImpresion.h"
#include "print/FlujoASCII.h"
#include "print/LineasDocumentos.h"
#include "print/MapeoDispositivo.h"
#include "print/TablasEnlazadas.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// These globals are the caller's settings for a run. The form reads them while it works, and its
// destructor resets the last three, so a caller sets those again for the next form.
bool PrevisualizarImpreso = false;
QString CodigoImpresoSeleccionado;
bool ImpresionSinDialogo = false;
QString MarcaAguaImpreso;
QString FormularioOrigenImpreso;

namespace
{

// An ImpresoraIncondicional that starts with this prefix asks for a PDF file instead of a printer;
// the rest of the text is the path of the file.
const QString kPDF = QStringLiteral("PDF:");

// The company data of the global parameters (PARAGENE) that every format may print as a
// variable: its name in "Vari" and the column the global-parameters window writes it to.
const struct {
    const char* variable;
    const char* columna;
} kVariablesEmpresa[] = {
    {"RazonSocialEmpresa", "RazonSocial"}, {"NIFEmpresa", "CIF"},
    {"DireccionEmpresa", "Direccion"},     {"CodigoPostalEmpresa", "CodigoPostal"},
    {"PoblacionEmpresa", "Poblacion"},     {"ProvinciaEmpresa", "Provincia"},
};

// Marks a run of the form for as long as it lasts.
struct TBanderaEjecucion {
    // The destructor clears the flag on early returns and exceptions too. Two of these on the same
    // flag must not be nested, since the inner one would clear it while the outer run goes on;
    // this is why callers test the flag first.
    explicit TBanderaEjecucion(bool& b) : bandera(b) { bandera = true; }
    ~TBanderaEjecucion() { bandera = false; }
    bool& bandera;
};

// An empty name, "Ninguna" and "Predeterminada" all mean that no particular printer was named, so
// the default one stays and the dialog may still be shown.
bool EsImpresoraConcreta(const QString& nombre)
{
    return !nombre.isEmpty() && nombre != QLatin1String("Ninguna") &&
           nombre != QLatin1String("Predeterminada");
}

QToolButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setText(texto);
    b->setToolTip(ayuda);
    b->setAutoRaise(true);
    return b;
}

} // namespace

TfGENELIMP::TfGENELIMP(QWidget* parent) : TForm(parent)
{
    SetName(QStringLiteral("fGENELIMP"));
    SetCaption(QStringLiteral("-"));
    KeyPreview = true;
    // Both tables have the form as parent and are freed with it. The caller fills them: Temporal
    // gives the documents, LTemporal their lines, and an LTemporal without a table name means that
    // there are no lines.
    Temporal = new TXOQTable(this);
    Temporal->setObjectName(QStringLiteral("Temporal"));
    LTemporal = new TXOQTable(this);
    LTemporal->setObjectName(QStringLiteral("LTemporal"));
    ConstruirVentana();
    ListadoCancelado = false;
    // "ASCII" and "MSWord" formats have no pages to look at.
    m_enlaces = std::make_unique<TTablasEnlazadas>();
    // The pool keeps a pointer to this member, so its links follow whatever format CargarFormato
    // loads into Impreso later in the run.
    m_enlaces->Conexiones = &Impreso.Conexiones;
    m_motor.Formato = &Impreso;
    // A true value set by the caller is kept; the general parameter can only switch the dialog
    // off, not on again.
    if (!ImpresionSinDialogo)
        ImpresionSinDialogo = Parametro(QStringLiteral("SolicitarDialogoImpresora")) == QLatin1String("NO");
    // The dialogs are held as replaceable functions, so a run can be driven without a window. This
    // one returns false when the user cancels, which ends the run as Cancelado.
    DialogoImpresora = [this](QPrinter& impresora) {
        QPrintDialog dialogo(&impresora, this);
        dialogo.setOption(QAbstractPrintDialog::PrintToFile);
        dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
        return dialogo.exec() == QDialog::Accepted;
    };
    PedirArchivoPDF = [this](const QString& propuesto) {
        QString archivo = QFileDialog::getSaveFileName(this, QStringLiteral("Introducir el Nombre del Fichero PDF"),
                                                       propuesto, QStringLiteral("Archivos PDF (*.PDF *.pdf)"));
        // The extension is cut because pbPDF_ExportarClick adds its own: Informe.PDF comes back as
        // Informe and is written as Informe.pdf. A cancelled dialog gives an empty name.
        if (archivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            archivo.chop(4);
        return archivo;
    };
    // Comes last, when the controls, the tables and the replaceable functions all exist.
    DoCreate();
}

TfGENELIMP::~TfGENELIMP()
{
    DoDestroy();
    ImpresionSinDialogo = false;
    FormularioOrigenImpreso.clear();
    MarcaAguaImpreso.clear();
}

void TfGENELIMP::ConstruirVentana()
{
    resize(787, 551);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QHBoxLayout;
    auto* etiquetaPagina = new QLabel(QStringLiteral("Página"), this);
    SpinEditPagina = new QSpinBox(this);
    SpinEditPagina->setObjectName(QStringLiteral("SpinEditPagina"));
    QFont negrita = SpinEditPagina->font();
    negrita.setBold(true);
    SpinEditPagina->setFont(negrita);
    pbPrimero_Pagina = Boton(this, "pbPrimero_Pagina", QStringLiteral("|<"), QStringLiteral("Ir a la primera página"));
    pbUltimo_Pagina = Boton(this, "pbUltimo_Pagina", QStringLiteral(">|"), QStringLiteral("Ir a la última página"));
    auto* etiquetaZoom = new QLabel(QStringLiteral("Zoom"), this);
    SpinEditZoom = new QSpinBox(this);
    SpinEditZoom->setObjectName(QStringLiteral("SpinEditZoom"));
    SpinEditZoom->setRange(10, 300);
    SpinEditZoom->setSingleStep(10);
    // Set before the signals are connected further down, so it draws nothing.
    SpinEditZoom->setValue(100);
    pbAjustar_ZoomToFit = Boton(this, "pbAjustar_ZoomToFit", QStringLiteral("[ ]"),
                                QStringLiteral("Ajustar el área visual a la página completa"));
    pb_ZoomTo100 = Boton(this, "pb_ZoomTo100", QStringLiteral("100"), QStringLiteral("Visualizar con Zoom=100%"));
    pbAjustar2_ZoomToWidth = Boton(this, "pbAjustar2_ZoomToWidth", QStringLiteral("<->"),
                                   QStringLiteral("Ajustar el área visual al ancho de página completo"));
    auto* etiquetaImprimir = new QLabel(QStringLiteral("Imprimir"), this);
    pbImprimir = Boton(this, "pbImprimir", QStringLiteral("Todo"), QStringLiteral("Imprimir todo"));
    pbImprimir2_Pagina = Boton(this, "pbImprimir2_Pagina", QStringLiteral("Doc."),
                               QStringLiteral("Imprimir solo el Documento Asociado a la página actual"));
    auto* etiquetaExportar = new QLabel(QStringLiteral("Exportar"), this);
    pbExcel_Exportar = Boton(this, "pbExcel_Exportar", QStringLiteral("XLS"),
                             QStringLiteral("Exportar los registros base de este impreso a Excel"));
    pbPDF_Exportar = Boton(this, "pbPDF_Exportar", QStringLiteral("PDF"),
                           QStringLiteral("Exportar los datos del informe a formato PDF"));
    pbAyuda = Boton(this, "pbAyuda", QStringLiteral("?"), QStringLiteral("Acceso a la ayuda"));
    pbSalir = new QPushButton(QStringLiteral("&Salir"), this);
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    pbSalir->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{etiquetaPagina, SpinEditPagina, pbPrimero_Pagina,
                                                     pbUltimo_Pagina, etiquetaZoom, SpinEditZoom,
                                                     pbAjustar_ZoomToFit, pb_ZoomTo100, pbAjustar2_ZoomToWidth,
                                                     etiquetaImprimir, pbImprimir, pbImprimir2_Pagina,
                                                     etiquetaExportar, pbExcel_Exportar, pbPDF_Exportar, pbAyuda})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(pbSalir);
    raiz->addLayout(barra);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignCenter);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    // The label stretches its pixmap to its own size, so MostrarPagina can set the exact zoomed
    // size whatever the size of the rendered image.
    Image1->setScaledContents(true);
    // The scroll area takes ownership of Image1, which is why the label is created without a
    // parent.
    ScrollBox1->setWidget(Image1);
    raiz->addWidget(ScrollBox1, 1);

    // While the printer is the device the page number may change without a redraw; the page
    // buttons therefore call MostrarPagina themselves.
    connect(SpinEditPagina, &QSpinBox::valueChanged, this, [this](int v) {
        if (Dispositivo == QLatin1String("Impresora"))
            return;
        MostrarPagina(v);
    });
    connect(SpinEditZoom, &QSpinBox::valueChanged, this, [this] { MostrarPagina(SpinEditPagina->value()); });
    connect(pbPrimero_Pagina, &QToolButton::clicked, this, &TfGENELIMP::pbPrimero_PaginaClick);
    connect(pbUltimo_Pagina, &QToolButton::clicked, this, &TfGENELIMP::pbUltimo_PaginaClick);
    connect(pb_ZoomTo100, &QToolButton::clicked, this, &TfGENELIMP::pb_ZoomTo100Click);
    connect(pbAjustar_ZoomToFit, &QToolButton::clicked, this, &TfGENELIMP::pbAjustar_ZoomToFitClick);
    connect(pbAjustar2_ZoomToWidth, &QToolButton::clicked, this, &TfGENELIMP::pbAjustar2_ZoomToWidthClick);
    connect(pbImprimir, &QToolButton::clicked, this, &TfGENELIMP::pbImprimirClick);
    connect(pbImprimir2_Pagina, &QToolButton::clicked, this, &TfGENELIMP::pbImprimir2_PaginaClick);
    connect(pbExcel_Exportar, &QToolButton::clicked, this, &TfGENELIMP::pbExcel_ExportarClick);
    connect(pbPDF_Exportar, &QToolButton::clicked, this, &TfGENELIMP::pbPDF_ExportarClick);
    connect(pbAyuda, &QToolButton::clicked, this, &TfGENELIMP::pbAyudaClick);
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });
}

// ---- surroundings ----------------------------------------------------------------------------

TSqlConnection& TfGENELIMP::Conexion() const
{
    return fGENEINIC->Database->Conexion();
}

// Looks in three places in turn: the replaceable function, whose answer is final even when empty,
// then the data module, then the first row of PARAGENE. An unknown name or a failed query gives an
// empty string, so callers compare with the exact value they need.
QString TfGENELIMP::Parametro(const QString& nombre) const
{
    if (ParametroGeneral)
        return ParametroGeneral(nombre);
    // The central module also answers the switches computed from the tax authority.
    if (ModuloDatos) {
        const QVariant valor = ModuloDatos->ParamGeneral(nombre);
        if (valor.isValid())
            return valor.toString();
    }
    if (!fGENEINIC || !fGENEINIC->Database)
        return {};
    // The names are the program's own constants, never outside input.
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT TOP 1 * FROM PARAGENE"));
    const int i = r.ok && !r.rows.isEmpty() ? r.ColumnIndex(nombre) : -1;
    return i < 0 ? QString() : r.rows.first().at(i).toString();
}

void TfGENELIMP::LeerDatosEmpresa()
{
    // Without a data module or its provider the name is left empty. The values are read again at
    // each run, so a change in the parameters shows in the next one.
    m_motor.NombreEmpresa = ModuloDatos && ModuloDatos->ProveedorNombreEmpresaActiva
                                ? ModuloDatos->ProveedorNombreEmpresaActiva()
                                : QString();
    m_motor.DatosEmpresa.clear();
    for (const auto& v : kVariablesEmpresa)
        m_motor.DatosEmpresa[QString::fromLatin1(v.variable)] =
            Parametro(QString::fromLatin1(v.columna)).trimmed();
}

void TfGENELIMP::Aviso(const QString& texto) const
{
    MensajeAviso(texto);
}

QString TfGENELIMP::RutaTemporal(const QString& nombre) const
{
    return m_temporal.filePath(nombre);
}

QString TfGENELIMP::NombrePDFPropuesto(const QString& descripcion)
{
    if (descripcion.isEmpty())
        return QStringLiteral("Impreso");
    // "Albarán 3/24.B" becomes "Albarán 3-24 B": a slash would be read as a folder and a dot as
    // the start of an extension.
    QString r = descripcion;
    return r.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(' '));
}

int TfGENELIMP::ZoomAjustadoAncho(int anchoCliente, int pantallaVisualWidth)
{
    // Integer percent less one, to leave a little room at the edge: a client width of 800 over a
    // page of 794 gives 100 - 1 = 99. A page not measured yet gives 100.
    return pantallaVisualWidth <= 0 ? 100 : anchoCliente * 100 / pantallaVisualWidth - 1;
}

QSize TfGENELIMP::TamanoPaginaPantalla(double anchoMM, double altoMM, int dpiX, int dpiY)
{
    // Millimetres to pixels through inches, with 96 dpi when the screen reports none: A4 at 96 dpi
    // is 210 / 25.4 * 96 = 794 by 1123.
    const auto pixeles = [](double mm, int dpi) { return int(std::lround(mm / 25.4 * (dpi > 0 ? dpi : 96))); };
    return {pixeles(anchoMM, dpiX), pixeles(altoMM, dpiY)};
}

// Turns the preview setting into a percentage. -1 is no zoom but a mark for showEvent to fit the
// whole page; "75" gives 75 and text that is no number gives 100. The zoom box later holds the
// value within its range of 10 to 300.
int TfGENELIMP::ZoomInicial(const QString& v)
{
    if (v == QLatin1String("Normal") || v == QLatin1String("Ancho Ajustado"))
        return 100;
    if (v == QLatin1String("Pagina Completa"))
        return -1;
    bool ok = false;
    const int z = v.trimmed().toInt(&ok);
    return ok ? z : 100;
}

// ---- the run ---------------------------------------------------------------------------------

QString TfGENELIMP::CodigoFormato() const
{
    QString codigo = CodigoImpresoSeleccionado;
    // A row may name its own format in CodigoImpreso; an empty value or "Por Defecto" falls back
    // to the code chosen by the caller. The answer depends on the current row of Temporal, so it
    // can change from one document to the next.
    if (const TField* f = Temporal->DataSet()->Active() ? Temporal->FindField(QStringLiteral("CodigoImpreso")) : nullptr) {
        const QString propio = f->AsString();
        if (!propio.isEmpty() && propio != QLatin1String("Por Defecto"))
            codigo = propio;
    }
    return codigo;
}

bool TfGENELIMP::CargarFormato(const QString& codigo)
{
    // Consecutive documents of the same format share one load. Render empties m_codigoCargado, so
    // a new run reads the format again even when the code is the same.
    if (codigo == m_codigoCargado)
        return true;
    // The switches and the print-control function are handed over before Load, because the
    // effective control rule is read together with the format.
    Impreso.SalidaImpresora = Dispositivo == QLatin1String("Impresora");
    Impreso.ImpresionSinDialogo = ImpresionSinDialogo;
    Impreso.ControlImpresionEfectivo = [](const QString& tabla) {
        return fGENEINIC ? fGENEINIC->GetControlImpresionEfectivo(tabla) : QString();
    };
    if (!Impreso.Load(Conexion(), codigo, CodigoImpresoSeleccionado))
        return false;
    Impreso.Parse(Impreso.Instrucciones, MarcaAguaImpreso, Impreso.Pagina.width());
    // Recorded only once Load and Parse have both ended well, so a format that failed is tried
    // again when the next row asks for it.
    m_codigoCargado = codigo;
    ++CargasFormato;
    m_motor.FormatoCargado();
    return true;
}

QStringList TfGENELIMP::CamposMaestros() const
{
    // The master fields set by the caller win. Without them the link is made of the index fields
    // of Temporal that LTemporal also has: with Serie and Numero in the index and both in the
    // lines, the lines are matched on the two.
    if (!LTemporal->MasterFields().isEmpty())
        return LTemporal->MasterFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList campos;
    for (const QString& c : Temporal->NombresCamposIndice)
        if (LTemporal->DataSet()->FindField(c))
            campos << c;
    return campos;
}

// Called by the engine for the lines of the current row of Temporal. It returns nullptr when there
// is no open lines table or a master field is missing from Temporal. The data set returned is
// shared, and the next call moves it to another document.
TDataSet* TfGENELIMP::LineasDocumento()
{
    if (LTemporal->TableName().isEmpty() || !LTemporal->DataSet()->Active())
        return nullptr;
    QVariantList clave;
    for (const QString& c : CamposMaestros()) {
        const TField* f = Temporal->FindField(c);
        if (!f)
            return nullptr;
        clave << f->Value();
    }
    // In this mode one TLineasDocumentos serves the whole run and is merely pointed at another key
    // for each document. Otherwise LTemporal itself is narrowed for each document below.
    if (LineasEnUnaLectura) {
        if (!m_lineas)
            m_lineas = std::make_unique<TLineasDocumentos>(*LTemporal, CamposMaestros());
        m_lineas->Mostrar(clave);
        return m_lineas.get();
    }
    LTemporal->Mostrar100Percent = true;
    // The same key at both ends keeps just the lines of this document: from A;12 to A;12.
    LTemporal->SetRange(clave, clave);
    LTemporal->First();
    return LTemporal->DataSet();
}

QString TfGENELIMP::ClaveTemporal() const
{
    // The index values joined by bars, such as A|12, identify a document across the class: the
    // preview keeps this text for each page, and m_soloClave is compared with it.
    return Temporal->ValoresClaveActual().join(QLatin1Char('|'));
}

bool TfGENELIMP::ControlImpresionDocumento()
{
    TControlImpresion control(Conexion());
    TControlImpresion::TDocumento d;
    d.Regla = Impreso.ControlImpresion; // the effective rule, read with the format
    d.CodigoImpreso = Impreso.Codigo;
    d.NombreTabla = Impreso.TablaControlImpresion;
    d.Clave = ClaveTemporal();
    d.Usuario = CodigoUsuarioActivo;
    // Looking at a document on screen is not printing it.
    d.Registrar = !(PrevisualizarImpreso && Dispositivo == QLatin1String("Pantalla") &&
                    !ImpresoraIncondicional.startsWith(kPDF));
    d.PruebaFormato = FormularioOrigenImpreso == QLatin1String("fGENEIMPR");
    try {
        return control.ControlImpresionDocumento(d);
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        // An error in the control counts as a refusal: the document is left out and the loop goes
        // on with the next one.
        return false;
    }
}

bool TfGENELIMP::ConfigurarImpresora(QPrinter& impresora, const QString& nombre)
{
    if (EsImpresoraConcreta(nombre)) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(nombre);
        // A name the system does not know is passed over, and the QPrinter keeps the printer it
        // had.
        if (!info.isNull())
            impresora.setPrinterName(nombre);
    }
    const QString formato = Impreso.Formato;
    // The size is searched for inside the format text: "A4-Apaisado" gives A4, and a text with an
    // "x", such as "100x150", takes the millimetres of Impreso.Pagina. Anything else leaves the
    // paper of the printer as it is.
    if (formato.contains(QLatin1String("A4")))
        impresora.setPageSize(QPageSize(QPageSize::A4));
    else if (formato.contains(QLatin1String("A5")))
        impresora.setPageSize(QPageSize(QPageSize::A5));
    else if (formato.contains(QLatin1Char('x')))
        impresora.setPageSize(QPageSize(QSizeF(Impreso.Pagina.width(), Impreso.Pagina.height()), QPageSize::Millimeter));
    // The orientation is what follows the first "-": "A4-Apaisado" is landscape, plain "A4"
    // portrait.
    impresora.setPageOrientation(formato.section(QLatin1Char('-'), 1) == QLatin1String("Apaisado")
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);
    impresora.setDocName(Impreso.TituloTrabajo());
    // Coordinates then start at the corner of the sheet and not at the printable area, as the
    // positions of a format are measured on the paper.
    impresora.setFullPage(true);
    // The dialog is left out only for a format with instructions, and then either by the global
    // switch or because a particular printer was named.
    const bool sinDialogo = Impreso.TieneInstrucciones && (ImpresionSinDialogo || EsImpresoraConcreta(nombre));
    if (!sinDialogo && DialogoImpresora && !DialogoImpresora(impresora))
        return false;
    // Runs after the dialog, so what it sets overrides the choices made there.
    if (PrepararImpresora)
        PrepararImpresora(impresora);
    return true;
}

TResultadoImpresion TfGENELIMP::ImprimirDocumento()
{
    // ListadoCancelado outlives the run: once Escape has set it, later calls return here until
    // something clears it.
    if (ListadoCancelado)
        return TResultadoImpresion::Cancelado;
    // The document loop lets window events through (Escape): a click that would start another
    // run of this form meanwhile is refused.
    if (m_enEjecucion)
        return TResultadoImpresion::Omitido;
    ListaArchivosPDF.clear();
    DocumentosOmitidos = 0;
    m_documentos = 0;
    const bool pdf = ImpresoraIncondicional.startsWith(kPDF);
    // PDF output also works as "Pantalla", so BucleDocumentos makes one copy of each document and
    // does not read NumeroCopias.
    Dispositivo = pdf || PrevisualizarImpreso ? QStringLiteral("Pantalla") : QStringLiteral("Impresora");
    TResultadoImpresion r;
    {
        // The flag must be down again before MostrarVista opens the modal window below, because
        // the print and PDF buttons there start runs of their own and would be refused.
        const TBanderaEjecucion bandera(m_enEjecucion);
        if ((pdf || !PrevisualizarImpreso) && EsFormatoConAdjuntosAuto())
            return ImprimirDocumentosConAdjuntos();
        r = Render();
        // Attachments are added after the pages of the run, so they follow them in the joined
        // file. Word formats skip this step. After a failure or a cancel the partial files are
        // deleted and the requested path is left untouched.
        if (pdf && r != TResultadoImpresion::Fallido && r != TResultadoImpresion::Cancelado) {
            if (Impreso.Modo != QLatin1String("MSWord"))
                ImprimirDocumentosAdjuntos(QString());
            FusionarArchivosPDF();
        } else if (pdf) {
            for (const QString& f : ListaArchivosPDF)
                QFile::remove(f);
            ListaArchivosPDF.clear();
        }
    }
    if (!pdf && PrevisualizarImpreso && Impreso.Modo != QLatin1String("ASCII") &&
        Impreso.Modo != QLatin1String("MSWord") && !m_vista.Paginas.empty())
        MostrarVista();
    // A silent run has no one to tell, so the number of refused documents is added to the process
    // message.
    if (DocumentosOmitidos > 0 && TMensajeria::Instance().EsSilencioso())
        TMensajeria::Instance().MensajeProceso +=
            QStringLiteral("\r\n%1 documento(s) no se han impreso por el control de impresión.").arg(DocumentosOmitidos);
    return r;
}

// Does one pass over Temporal and picks the output in this order: the forced one, PDF, preview,
// printer. The forced output lets ImprimirDocumentosConAdjuntos write each document to a file of
// its own; with it the caller closes the output and lists the file.
TResultadoImpresion TfGENELIMP::Render(TSalidaImpreso* salidaForzada)
{
    m_motor.IniciarEjecucion();
    Impreso.IniciarEjecucion();
    m_codigoCargado.clear();
    m_lineas.reset(); // the caller may have filled its tables again
    QString impresora = ImpresoraIncondicional;
    try {
        Temporal->Mostrar100Percent = true;
        if (!Temporal->DataSet()->Active())
            Temporal->Open();
        // The open table is read again and put on its first row, whose format decides the mode,
        // the default printer and the paper for the whole pass.
        Temporal->Refresh();
        Temporal->First();
        if (!LTemporal->TableName().isEmpty() && !LTemporal->DataSet()->Active())
            LTemporal->Open();
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        return TResultadoImpresion::Fallido;
    }
    const QString codigo = CodigoFormato();
    if (codigo.isEmpty()) {
        Aviso(QStringLiteral("¡El formato del Impreso no está definido!"));
        return TResultadoImpresion::Fallido;
    }
    try {
        if (!CargarFormato(codigo)) {
            Aviso(QStringLiteral("¡No existe el formato del Impreso!"));
            return TResultadoImpresion::Fallido;
        }
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        return TResultadoImpresion::Fallido;
    }
    // A printer named by the caller wins over the default of the format.
    if (impresora.isEmpty())
        impresora = Impreso.ImpresoraPorDefecto;
    if (Temporal->IsEmpty()) {
        MensajeInformacion(QStringLiteral("¡No hay datos para procesar!"));
        return TResultadoImpresion::Omitido;
    }
    // Word formats do not use the page engine: the word processor lays them out, so they leave
    // before the engine is set up.
    if (Impreso.Modo == QLatin1String("MSWord")) {
        ImprimirMSWord(impresora);
        return TResultadoImpresion::Impreso;
    }
    m_motor.Formato = &Impreso;
    m_motor.Cabecera = Temporal->DataSet();
    // The engine asks for the lines when it needs them, and by then Temporal is on the document
    // being printed.
    m_motor.LineasDocumento = [this] { return LineasDocumento(); };
    m_motor.Enlaces = m_enlaces.get();
    m_motor.PlantillaCampo = [](const QString& campo) { return ReasignaPlantilla(campo); };
    m_motor.MarcaAgua = MarcaAguaImpreso;
    m_motor.FormularioOrigen = FormularioOrigenImpreso;
    m_motor.TieneTicketBAI = Parametro(QStringLiteral("TieneTicketBAI")) == QLatin1String("SI");
    m_motor.TieneSDH = Parametro(QStringLiteral("TieneSDH")) == QLatin1String("SI");
    m_motor.CarpetaDatos = ConfiguracionInicio().CarpetaDatos;
    LeerDatosEmpresa();

    // The comma expression writes the text and then yields Impreso, as ImprimirASCII returns
    // nothing.
    if (salidaForzada)
        return Impreso.Modo == QLatin1String("ASCII") ? (ImprimirASCII(*salidaForzada), TResultadoImpresion::Impreso)
                                                      : BucleDocumentos(*salidaForzada);
    if (ImpresoraIncondicional.startsWith(kPDF)) {
        if (Impreso.Modo == QLatin1String("ASCII")) {
            Aviso(QStringLiteral("¡Los impresos ASCII no se pueden grabar en PDF!"));
            return TResultadoImpresion::Fallido;
        }
        // A missing or unreadable setting converts to 0 and becomes 150 dpi.
        const int dpi = Parametro(QStringLiteral("ResolucionImpresosPDF")).toInt();
        const QString parcial = RutaTemporal(QStringLiteral("XOQPDFCreatorTempDoc.pdf"));
        TSalidaPDF salida(parcial, dpi > 0 ? dpi : 150);
        const TResultadoImpresion r = BucleDocumentos(salida);
        // Without a page there is no file to close or list, so a good result is lowered to
        // Omitido, while a cancel or a failure is passed on as it is.
        if (salida.Paginas() == 0)
            return r == TResultadoImpresion::Impreso ? TResultadoImpresion::Omitido : r;
        // The file has to be closed before it joins the list, because merging or copying it needs
        // the finished PDF.
        if (!salida.Terminar()) {
            Aviso(QStringLiteral("¡No ha sido posible grabar el informe! Motivo: ") + salida.Error);
            return TResultadoImpresion::Fallido;
        }
        ListaArchivosPDF << parcial;
        return r;
    }
    if (Dispositivo == QLatin1String("Pantalla")) {
        // Starts from an empty preview, so pages of an earlier run cannot mix with the new ones.
        m_vista = TSalidaVistaPrevia();
        return BucleDocumentos(m_vista);
    }
    QPrinter impresora_(QPrinter::HighResolution);
    if (!ConfigurarImpresora(impresora_, impresora))
        return TResultadoImpresion::Cancelado;
    // DestinoCrudo, when set, replaces the chosen printer as the target of raw bytes. A text-mode
    // format is given this raw sink and no QPrinter.
    const QString crudo = !DestinoCrudo.isEmpty() ? DestinoCrudo : impresora_.printerName();
    TSalidaImpresora salida(Impreso.EsModoTexto || Impreso.Modo == QLatin1String("ASCII") ? nullptr : &impresora_,
                            Impreso.Modo == QLatin1String("ASCII") ? nullptr
                                                                     : TDestinoCrudo::Crear(crudo, Impreso.TituloTrabajo()));
    if (Impreso.Modo == QLatin1String("ASCII")) {
        TSalidaImpresora texto(&impresora_, nullptr);
        ImprimirASCII(texto);
        return texto.Terminar() ? TResultadoImpresion::Impreso : TResultadoImpresion::Fallido;
    }
    const TResultadoImpresion r = BucleDocumentos(salida);
    if (!salida.Terminar())
        return TResultadoImpresion::Fallido;
    // Kept for ImprimirDocumentosConAdjuntos, which sends the attachments and the following
    // documents to the printer chosen here.
    m_impresoraUsada = impresora_.printerName();
    // In a pass for one document the caller prints the attachments itself.
    if (m_soloClave.isEmpty())
        ImprimirDocumentosAdjuntos(impresora_.printerName());
    return r;
}

TResultadoImpresion TfGENELIMP::BucleDocumentos(TSalidaImpreso& salida)
{
    m_motor.Salida = &salida;
    bool cancelado = false;
    int impresos = 0;
    const bool pantalla = Dispositivo == QLatin1String("Pantalla");
    // Page numbers start at 1 and the list at 0, so page 3 reads Claves.at(2). A page outside the
    // list gives an empty key, and no document with a key is then printed.
    const QString clavePagina =
        ImprimirDocumentoDePaginaActual && m_paginaImprimir >= 1 && m_paginaImprimir <= m_vista.Claves.size()
            ? m_vista.Claves.at(m_paginaImprimir - 1)
            : QString();
    for (Temporal->First(); !Temporal->Eof(); Temporal->Next()) {
        // Lets the Escape key reach keyPressEvent, so a cancel takes effect between documents and
        // not in the middle of one.
        QCoreApplication::processEvents();
        if (ListadoCancelado) {
            cancelado = true;
            break;
        }
        const QString clave = ClaveTemporal();
        // Both filters work by key: the first prints the document of the page on screen, the
        // second the single document of an attachments pass.
        if ((ImprimirDocumentoDePaginaActual && clave != clavePagina) ||
            (!m_soloClave.isEmpty() && clave != m_soloClave))
            continue;
        try {
            // Each row may bring another format. One that cannot be loaded skips its row and is
            // not counted among the documents refused by the control.
            if (!CargarFormato(CodigoFormato()))
                continue;
        } catch (const std::exception& e) {
            Aviso(QString::fromUtf8(e.what()));
            continue;
        }
        // Asked once for each document, before its copies, so three copies are a single request to
        // the control.
        if (!ControlImpresionDocumento()) {
            ++DocumentosOmitidos;
            continue;
        }
        int copias = 1;
        if (!pantalla) {
            if (const TField* f = Temporal->FindField(QStringLiteral("NumeroCopias"))) {
                bool ok = false;
                // "3" gives three copies; an empty text, 0 or 10000 gives one.
                copias = f->AsString().toInt(&ok);
                if (!ok || copias < 1 || copias > 9999)
                    copias = 1;
            }
        }
        for (int copia = 1; copia <= copias && !m_motor.Detenido; ++copia) {
            m_motor.NumeroCopia = copia;
            m_motor.ImprimirDocumento(clave);
        }
        // Counts documents and not copies, which is why it stands after the copy loop.
        ++impresos;
        if (m_motor.Detenido)
            break;
        // The question after 25 pages only where someone can answer it; a batch is never cut.
        if (pantalla && !m_preguntaPaginas && m_motor.ContadorPaginas > 25 &&
            !TMensajeria::Instance().EsSilencioso() && !ImpresoraIncondicional.startsWith(kPDF)) {
            m_preguntaPaginas = true;
            QString r;
            MensajeConfirmacion(
                QStringLiteral("¡El número de páginas del informe es mayor que 25!. Superar este número puede "
                               "ocasionarle un bloqueo del sistema en caso de no disponer de recursos suficientes. "
                               "¿Desea continuar?"),
                QStringLiteral("NO"), r);
            // Answering no ends the loop as a cancel, but the pages made so far stay in m_vista
            // and ImprimirDocumento still shows them.
            if (r == QLatin1String("NO")) {
                cancelado = true;
                break;
            }
        }
    }
    // Runs after a cancel or a stop as well, so the engine can end its output whichever way the
    // loop was left.
    m_motor.Terminar();
    m_documentos += impresos;
    // The gravest outcome wins: a stopped engine, then a cancel, then nothing printed. With five
    // rows, one refused gives Parcial and five refused give Omitido.
    if (m_motor.Detenido)
        return TResultadoImpresion::Fallido;
    if (cancelado)
        return TResultadoImpresion::Cancelado;
    if (impresos == 0)
        return TResultadoImpresion::Omitido;
    return DocumentosOmitidos > 0 ? TResultadoImpresion::Parcial : TResultadoImpresion::Impreso;
}

// ---- the preview window ----------------------------------------------------------------------

void TfGENELIMP::MostrarVista()
{
    // 100 % is the page's real size on this screen. (The scroll box has no size of its own
    // before the window is shown, so it cannot measure the page.)
    if (PantallaVisualWidth == 0) {
        // Measured once for the window and then kept; both sizes are the 100 % base of every zoom
        // calculation.
        const QSize tamano = TamanoPaginaPantalla(Impreso.Pagina.width(), Impreso.Pagina.height(),
                                                  ResolucionPantallaX(this), ResolucionPantallaY(this));
        PantallaVisualWidth = tamano.width();
        PantallaVisualHeight = tamano.height();
    }
    // The range never falls below one page, so the box stays valid with an empty preview and is
    // only disabled.
    SpinEditPagina->setRange(1, std::max(1, int(m_vista.Paginas.size())));
    SpinEditPagina->setEnabled(!m_vista.Paginas.empty());
    // Blocks until the window closes; showEvent draws the first page.
    ShowModal();
}

void TfGENELIMP::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    ImprimirDocumentoDePaginaActual = false;
    SetCaption(Impreso.Descripcion.isEmpty() ? QStringLiteral("Previsualización de Impresos")
                                             : QStringLiteral("Previsualización de ") + Impreso.Descripcion);
    // Drawn before the zoom is set, because a zoom equal to the current value sends no signal and
    // would leave the window blank.
    MostrarPagina(1);
    const int zoom = ZoomInicial(Parametro(QStringLiteral("FmtVisualizacionPrevia")));
    // Fitting needs the real size of the viewport, which is why it is done here and not when the
    // window is built.
    if (zoom < 0)
        pbAjustar_ZoomToFitClick();
    else
        SpinEditZoom->setValue(zoom);
}

// Draws page n at the current zoom, first bringing n into the range of pages. It needs the size
// measured by MostrarVista and does nothing before that or without pages.
void TfGENELIMP::MostrarPagina(int n)
{
    if (m_vista.Paginas.empty() || PantallaVisualWidth <= 0)
        return;
    n = std::clamp(n, 1, int(m_vista.Paginas.size()));
    if (SpinEditPagina->value() != n) {
        // Without the block, setting the box would call this method again through valueChanged.
        const QSignalBlocker bloqueo(SpinEditPagina);
        SpinEditPagina->setValue(n);
    }
    const TPaginaVectorial& pagina = m_vista.Paginas[size_t(n - 1)];
    const double zoom = SpinEditZoom->value() / 100.0;
    const int ancho = int(std::lround(zoom * PantallaVisualWidth));
    const int alto = int(std::lround(zoom * PantallaVisualHeight));
    // The resolution is that of the zoomed width: 794 pixels over 210 mm is 794 / 210 * 25.4,
    // about 96 dpi, and twice the zoom gives about 192.
    QImage imagen = TRenderizadorPagina::Imagen(pagina, ancho / pagina.AnchoMM * 25.4, 150);
    if (Parametro(QStringLiteral("PrevisualizacionSinRegla")) != QLatin1String("SI")) {
        // The ruler grid darkens the page: every 10 mm across and down.
        QPainter p(&imagen);
        // Multiplying leaves black text black where a grey line crosses it.
        p.setCompositionMode(QPainter::CompositionMode_Multiply);
        p.setPen(QColor(Qt::lightGray));
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(std::max(6, int(ancho / pagina.AnchoMM * 2)));
        p.setFont(f);
        // Taken from the image itself, whose width may differ from the size shown, so the grid
        // matches the page in either case.
        const double pxMM = imagen.width() / pagina.AnchoMM;
        // Text-mode pages are ruled every six printer lines.
        const double paso = Impreso.EsModoTexto ? 6 * 4.233333333333333 : 10;
        for (int v = 0; v <= pagina.AnchoMM; v += 10) {
            p.drawLine(QPointF(v * pxMM, 0), QPointF(v * pxMM, imagen.height()));
            p.drawText(QPointF(v * pxMM + 1, f.pixelSize()), QString::number(v));
        }
        for (double v = 0; v <= pagina.AltoMM; v += paso) {
            p.drawLine(QPointF(0, v * pxMM), QPointF(imagen.width(), v * pxMM));
            p.drawText(QPointF(1, v * pxMM + f.pixelSize()), QString::number(int(v)));
        }
    }
    Image1->setPixmap(QPixmap::fromImage(imagen));
    // Gives the label the zoomed size; the scroll area shows its bars when this is larger than the
    // viewport.
    Image1->resize(ancho, alto);
}

void TfGENELIMP::pbPrimero_PaginaClick()
{
    SpinEditPagina->setValue(1);
    // Called directly as well, because setValue sends no signal when the box already holds that
    // page.
    MostrarPagina(1);
}

void TfGENELIMP::pbUltimo_PaginaClick()
{
    SpinEditPagina->setValue(int(m_vista.Paginas.size()));
    MostrarPagina(int(m_vista.Paginas.size()));
}

void TfGENELIMP::pb_ZoomTo100Click()
{
    SpinEditZoom->setValue(100);
}

void TfGENELIMP::pbAjustar_ZoomToFitClick()
{
    const QSize cliente = ScrollBox1->viewport()->size();
    if (PantallaVisualWidth <= 0 || PantallaVisualHeight <= 0)
        return;
    // The smaller ratio makes both sides fit: a viewport of 800 by 600 and a page of 794 by 1123
    // give 100 and 53, so the zoom is 53.
    SpinEditZoom->setValue(std::min(cliente.width() * 100 / PantallaVisualWidth,
                                    cliente.height() * 100 / PantallaVisualHeight));
}

void TfGENELIMP::pbAjustar2_ZoomToWidthClick()
{
    SpinEditZoom->setValue(ZoomAjustadoAncho(ScrollBox1->viewport()->width(), PantallaVisualWidth));
}

// Prints everything again from the tables, not from the pages on screen, so the print control and
// the number of copies apply to it. The preview is put back afterwards, and the window shows what
// it showed before.
void TfGENELIMP::pbImprimirClick()
{
    if (m_enEjecucion)
        return;
    const TBanderaEjecucion bandera(m_enEjecucion);
    const TSalidaVistaPrevia vista = m_vista;
    // Sends Render down the printer path and keeps the page box from redrawing during the run.
    Dispositivo = QStringLiteral("Impresora");
    m_codigoCargado.clear();
    Render();
    Dispositivo = QStringLiteral("Pantalla");
    m_vista = vista;
    // The run moved the page counter of the engine; this brings it back in line with the pages on
    // screen.
    m_motor.ContadorPaginas = int(m_vista.Paginas.size());
}

void TfGENELIMP::pbImprimir2_PaginaClick()
{
    // An Escape pressed earlier would otherwise cancel the run at its first row. It is cleared
    // again at the end, so a cancel of this print does not reach the next one.
    ListadoCancelado = false;
    // BucleDocumentos turns this page into the key of its document, so every page of that document
    // is printed and not just the one on screen.
    m_paginaImprimir = SpinEditPagina->value();
    ImprimirDocumentoDePaginaActual = true;
    pbImprimirClick();
    ImprimirDocumentoDePaginaActual = false;
    ListadoCancelado = false;
}

void TfGENELIMP::pbExcel_ExportarClick()
{
    if (ModuloDatos)
        ModuloDatos->ExportarRegistrosAExcel(Temporal->DataSet(),
                                             LTemporal->TableName().isEmpty() ? nullptr : LTemporal->DataSet(),
                                             QString());
}

void TfGENELIMP::pbPDF_ExportarClick()
{
    const QString archivo = PedirArchivoPDF ? PedirArchivoPDF(NombrePDFPropuesto(Impreso.Descripcion)) : QString();
    if (archivo.isEmpty())
        return;
    const TSalidaVistaPrevia vista = m_vista;
    const int paginas = m_motor.ContadorPaginas;
    // The prefix makes ImprimirDocumento take the PDF path, and FusionarArchivosPDF cuts it off
    // again to get the file name.
    ImpresoraIncondicional = kPDF + archivo + QStringLiteral(".pdf");
    const bool previsualizar = PrevisualizarImpreso;
    // The global is lowered only for this call and then restored, as the caller's choice has to
    // outlast the export.
    PrevisualizarImpreso = false;
    const TResultadoImpresion r = ImprimirDocumento();
    PrevisualizarImpreso = previsualizar;
    ImpresoraIncondicional.clear();
    if (r == TResultadoImpresion::Fallido)
        Aviso(QStringLiteral("¡No ha sido posible grabar el informe! Motivo: ") + archivo);
    // The preview, the page counter and the device go back to what the open window relies on.
    m_vista = vista;
    m_motor.ContadorPaginas = paginas;
    Dispositivo = QStringLiteral("Pantalla");
}

void TfGENELIMP::pbAyudaClick()
{
    AbrirAyudaVentana(Caption());
}

void TfGENELIMP::keyPressEvent(QKeyEvent* event)
{
    // Only raises the flag, which the document loop tests before its next row; the key still goes
    // on to the base form.
    if (event->key() == Qt::Key_Escape)
        ListadoCancelado = true;
    TForm::keyPressEvent(event);
}

// ---- ASCII, Word and PDF assembly ------------------------------------------------------------

void TfGENELIMP::ImprimirASCII(TSalidaImpreso& salida)
{
    // One stream serves all the rows, so the texts follow one another in a single output, and it
    // is closed after the last row. Rows without the StreamASCII field add nothing.
    TFlujoASCII flujo(salida);
    for (Temporal->First(); !Temporal->Eof(); Temporal->Next()) {
        const TField* f = Temporal->FindField(QStringLiteral("StreamASCII"));
        if (f)
            flujo.Escribir(f->AsString());
    }
    flujo.Cerrar();
}

// Builds one job for each row and entry, as "key|path". With a first field of 12, the entry
// docs/Camp=Fichero.docx and the value carta in Fichero, the job is 12|docs/carta.docx. The walk
// leaves Temporal at its end, so the caller has to locate each row again.
QStringList TfGENELIMP::TrabajosDocumentosAdjuntos(const QString& valor)
{
    QStringList trabajos;
    const QStringList entradas = valor.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (Temporal->First(); !Temporal->Eof(); Temporal->Next()) {
        const QString clave = Temporal->FieldCount() > 0 ? Temporal->Fields(0)->AsString() : QString();
        for (const QString& entrada : entradas) {
            const int i = int(entrada.indexOf(QLatin1String("Camp=")));
            // An entry without "Camp=" is a fixed path, repeated for each row because its
            // placeholders are filled from that row.
            if (i < 0) {
                trabajos << clave + QLatin1Char('|') + entrada;
                continue;
            }
            const QString resto = entrada.mid(i + 5);
            const QString campo = resto.section(QLatin1Char('.'), 0, 0);
            const QString extension = resto.section(QLatin1Char('.'), 1);
            const TField* f = Temporal->FindField(campo);
            if (!f)
                continue;
            // The value names a file of the folder only: no separators, no "..".
            const QString base = QFileInfo(QString(f->AsString()).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
            if (base.isEmpty() || base == QLatin1String(".."))
                continue;
            trabajos << clave + QLatin1Char('|') + entrada.left(i) + base + QLatin1Char('.') + extension;
        }
    }
    return trabajos;
}

namespace
{

// The values of the current row in field order, for the "$Field$" placeholders.
QList<QPair<QString, QString>> ValoresFila(TXOQTable* tabla)
{
    QList<QPair<QString, QString>> valores;
    for (int i = 0; i < tabla->FieldCount(); ++i)
        valores.append({tabla->Fields(i)->FieldName(), tabla->Fields(i)->AsString()});
    return valores;
}

// A working copy of a Word document in the private folder, as .docx (a .doc goes through
// LibreOffice); empty when it cannot be had.
QString CopiaTrabajo(const QString& origen, const QString& carpeta, int n, QString& error)
{
    const QFileInfo info(QString(origen).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString destino = carpeta + QStringLiteral("/trabajo%1.").arg(n) + info.suffix().toLower();
    // QFile::copy does not overwrite, so a file left from an earlier run would make the copy fail.
    QFile::remove(destino);
    if (!QFile::copy(info.filePath(), destino)) {
        error = QStringLiteral("No se encuentra el documento ") + origen;
        return {};
    }
    // Only a .doc needs converting: carta.DOC with n = 3 is copied as trabajo3.doc, converted to
    // .docx and then removed. Other types are returned as copied.
    if (info.suffix().compare(QLatin1String("doc"), Qt::CaseInsensitive) != 0)
        return destino;
    office::TLibreOffice lo;
    QString salida;
    if (!lo.Convertir(destino, QStringLiteral("docx"), carpeta, salida, error))
        return {};
    QFile::remove(destino);
    return salida;
}

} // namespace

void TfGENELIMP::ImprimirMSWord(const QString& impresora)
{
    const QString modelo = Impreso.ValorClave(QStringLiteral("DocumentoModelo"));
    if (modelo.isEmpty())
        return;
    int n = 0;
    // The number moves on with the row, so each document has its own working copy and PDF name.
    // The first failure ends the loop, as the rows share the same model.
    for (Temporal->First(); !Temporal->Eof(); Temporal->Next(), ++n) {
        QString error;
        const QString copia = CopiaTrabajo(modelo, m_temporal.path(), n, error);
        if (copia.isEmpty() || !office::RellenarMarcadoresDolar(copia, ValoresFila(Temporal), &error)) {
            Aviso(QStringLiteral("¡Imposible conectar con Word!. (Motivo: ") + error + QLatin1Char(')'));
            break;
        }
        SalidaDocumentoWord(copia, impresora, QStringLiteral("XOQPDFCreatorTempWord%1.pdf").arg(n));
    }
}

// Sends one filled Word copy to its destination: to the printer directly, or converted to a PDF
// that joins the list for merging. The copy belongs to this method, which deletes it in both
// cases.
void TfGENELIMP::SalidaDocumentoWord(const QString& copia, const QString& impresora, const QString& nombrePdf)
{
    if (!ImpresoraIncondicional.startsWith(kPDF)) {
        // An empty printer name stands for the default printer.
        office::ImprimirDocumentoExt(copia, EsImpresoraConcreta(impresora) ? impresora : QString(),
                                     QStringLiteral("DOC"));
    } else {
        const QString destino = RutaTemporal(nombrePdf);
        TbcXOQPDFCreator conversor;
        QString error;
        if (!conversor.MSWordAPDF(copia, destino, error))
            Aviso(QStringLiteral("Se ha producido un error al generar el archivo PDF. Motivo: ") + error);
        else
            ListaArchivosPDF << destino;
    }
    QFile::remove(copia);
}

void TfGENELIMP::ImprimirDocumentosAdjuntos(const QString& impresora)
{
    const QString valor = Impreso.ValorClave(QStringLiteral("DocumentosAdjuntos"));
    // "Auto" formats are handled by ImprimirDocumentosConAdjuntos, which takes the files from the
    // database.
    if (valor.isEmpty() || valor == QLatin1String("Auto"))
        return;
    const QStringList trabajos = TrabajosDocumentosAdjuntos(valor);
    for (int n = 0; n < trabajos.size(); ++n) {
        const QString clave = trabajos[n].section(QLatin1Char('|'), 0, 0);
        // Everything after the first bar is the path, even if it contains another bar.
        const QString ruta = trabajos[n].section(QLatin1Char('|'), 1);
        QString error;
        // Numbers from 1000 up keep these copies apart from those of ImprimirMSWord, which start
        // at 0 in the same folder.
        const QString copia = CopiaTrabajo(ruta, m_temporal.path(), 1000 + n, error);
        if (copia.isEmpty())
            continue;
        // The placeholders are filled from the row the job came from; if that row is not found,
        // the document goes out with its placeholders as they are.
        if (Temporal->Locate(Temporal->FieldCount() > 0 ? Temporal->Fields(0)->FieldName() : QString(), clave))
            office::RellenarMarcadoresDolar(copia, ValoresFila(Temporal), &error);
        SalidaDocumentoWord(copia, impresora, QStringLiteral("XOQPDFCreatorTempWordAdj%1.pdf").arg(n));
    }
}

QString TfGENELIMP::ClaveFormatoLlamada(const QString& clave)
{
    try {
        Temporal->Mostrar100Percent = true;
        if (!Temporal->DataSet()->Active())
            Temporal->Open();
        Temporal->First();
        // A separate format object is used, so looking a key up changes neither Impreso nor
        // m_codigoCargado. The first row of Temporal decides which format is read.
        TFormatoImpreso formato;
        if (Temporal->IsEmpty() || !formato.Load(Conexion(), CodigoFormato(), CodigoImpresoSeleccionado))
            return {};
        return formato.ValorClave(clave);
    } catch (const std::exception&) {
        return {}; // the run itself reports what is wrong
    }
}

bool TfGENELIMP::EsFormatoConAdjuntosAuto()
{
    return ClaveFormatoLlamada(QStringLiteral("DocumentosAdjuntos")) == QLatin1String("Auto");
}

// Prints each document followed at once by its own attachments, which a single pass over Temporal
// could not do. It therefore calls Render once for each document with m_soloClave set, and
// ImprimirAdjuntos after each.
TResultadoImpresion TfGENELIMP::ImprimirDocumentosConAdjuntos()
{
    // Read from the format the call names: no document has been laid out yet.
    const QString conexion = ClaveFormatoLlamada(QStringLiteral("ConexionDocumentosAdjuntos"));
    // "PEDIDOS>Serie;Numero" gives the table PEDIDOS and the fields that make the key of the
    // attachments.
    const QString tabla = conexion.section(QLatin1Char('>'), 0, 0).trimmed();
    const QStringList campos = conexion.section(QLatin1Char('>'), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // Only a plain identifier is accepted as the table name; an empty one fails here too, before
    // anything is printed.
    if (!identificador.match(tabla).hasMatch()) {
        Aviso(QStringLiteral("¡La conexión de documentos adjuntos del impreso no es válida!"));
        return TResultadoImpresion::Fallido;
    }
    // Each document: its Temporal key and the key of its attachments.
    QList<QPair<QString, QString>> documentos;
    // The keys are collected before printing starts, because each Render walks Temporal from the
    // first row again.
    for (Temporal->First(); !Temporal->Eof(); Temporal->Next()) {
        QStringList valores;
        for (const QString& c : campos) {
            const TField* f = Temporal->FindField(c.trimmed());
            // A missing field leaves an empty part, so the others keep their places: A||5.
            valores << (f ? f->AsString() : QString());
        }
        documentos.append({ClaveTemporal(), valores.join(QLatin1Char('|'))});
    }
    const bool pdf = ImpresoraIncondicional.startsWith(kPDF);
    const QString destinoFinal = ImpresoraIncondicional;
    TResultadoImpresion total = TResultadoImpresion::Omitido;
    for (int n = 0; n < documentos.size(); ++n) {
        // Limits the next Render to this document; it is cleared right after, so later passes are
        // not filtered.
        m_soloClave = documentos[n].first;
        TResultadoImpresion r;
        QString impresora;
        if (pdf) {
            Dispositivo = QStringLiteral("Pantalla");
            const QString parcial = RutaTemporal(QStringLiteral("XOQPDFCreatorTemp%1.pdf").arg(n));
            TSalidaPDF salida(parcial);
            r = Render(&salida);
            if (salida.Paginas() > 0 && salida.Terminar())
                ListaArchivosPDF << parcial;
            else
                r = TResultadoImpresion::Omitido;
        } else {
            Dispositivo = QStringLiteral("Impresora");
            r = Render();
            impresora = m_impresoraUsada;
        }
        m_soloClave.clear();
        if (r == TResultadoImpresion::Cancelado || r == TResultadoImpresion::Fallido) {
            total = r;
            break;
        }
        if (r == TResultadoImpresion::Omitido)
            continue;
        // The first result other than Omitido stands for the whole run, unless a later cancel or
        // failure replaces it.
        total = total == TResultadoImpresion::Omitido ? r : total;
        ImprimirAdjuntos(tabla, documentos[n].second, impresora, n);
        // The following documents go to the same printer without asking.
        if (!pdf) {
            ImpresionSinDialogo = true;
            // Naming the printer here makes ConfigurarImpresora choose it for the next document.
            ImpresoraIncondicional = impresora;
        }
    }
    // Restored after the loop, so a printer chosen in this run is not forced on the next one.
    ImpresoraIncondicional = destinoFinal;
    if (pdf)
        FusionarArchivosPDF();
    return total;
}

void TfGENELIMP::ImprimirAdjuntos(const QString& tabla, const QString& clave, const QString& impresora, int n)
{
    if (!ModuloDatos)
        return;
    const bool pdf = ImpresoraIncondicional.startsWith(kPDF);
    // One attachment to a line, with its id before the first bar and its type after it.
    const QStringList adjuntos =
        ModuloDatos->ListaArchivosEnBLOBTAB(tabla, clave).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    int a = 0;
    for (const QString& adjunto : adjuntos) {
        const QString id = adjunto.section(QLatin1Char('|'), 0, 0);
        const QString tipo = adjunto.section(QLatin1Char('|'), 1, 1).toUpper();
        const bool esPdf = tipo == QLatin1String("PDF");
        const bool esWord = tipo == QLatin1String("DOC") || tipo == QLatin1String("DOCX");
        if (!esPdf && !esWord && pdf)
            continue; // other kinds are not part of a PDF
        // The stored name never chooses where the file is written.
        const QString archivo = ModuloDatos->GetArchivoEnBLOBTAB(
            tabla, clave, id, RutaTemporal(QStringLiteral("adjunto%1_%2.%3").arg(n).arg(++a).arg(tipo.toLower())));
        if (archivo.isEmpty())
            continue;
        // For a printer each file is sent on straight away, in the order of the list. For a PDF
        // the files are only listed here, after the pages of their document, and that order is the
        // one of the merged file.
        if (!pdf) {
            office::ImprimirDocumentoExt(archivo, impresora, esWord ? QStringLiteral("DOC") : tipo);
        } else if (esPdf) {
            ListaArchivosPDF << archivo;
        } else {
            const QString destino = RutaTemporal(QStringLiteral("XOQPDFCreatorTempAdj%1_%2.pdf").arg(n).arg(a));
            TbcXOQPDFCreator conversor;
            QString error;
            if (conversor.MSWordAPDF(archivo, destino, error))
                ListaArchivosPDF << destino;
            else
                Aviso(QStringLiteral("Se ha producido un error al generar el archivo PDF. Motivo: ") + error);
        }
    }
}

void TfGENELIMP::FusionarArchivosPDF()
{
    if (ListaArchivosPDF.isEmpty())
        return;
    // "PDF:Informe.pdf" leaves Informe.pdf.
    const QString destino = ImpresoraIncondicional.mid(kPDF.size());
    if (ListaArchivosPDF.size() == 1) {
        // A single part needs no merging. An existing file is removed first, because QFile::copy
        // refuses to replace it.
        QFile::remove(destino);
        if (!QFile::copy(ListaArchivosPDF.first(), destino))
            Aviso(QStringLiteral("Se ha producido un error al generar el archivo PDF. Motivo: ") + destino);
    } else {
        TbcXOQPDFCreator creador;
        QString error;
        if (!creador.MergeListaArchivosPDF(ListaArchivosPDF, destino, error))
            Aviso(QStringLiteral("Se ha producido un error al generar el archivo PDF. Motivo: ") + error);
    }
    // The parts are deleted whether or not the result could be written, and the list is emptied so
    // the next run cannot merge them again.
    for (const QString& f : ListaArchivosPDF)
        QFile::remove(f);
    ListaArchivosPDF.clear();
}
