/*
 * Selects auxiliary route sheets of quote lines and prints them along one of two paths, chosen by
 * the text of the selected format. An ordinary format goes through two work tables to the print
 * engine, as in the plain routing listing; a configurable one goes to the TfPRQRLDR2 report.
 * Changing the format recomputes the path and swaps the option panel to match. Callers can set the
 * range through static presets before creation or through dynamic properties afterwards, which the
 * event handler turns into edits and a quote number. That number is shared state: it travels with
 * the selection until a document bound is changed.
 */
#include "production/masters/windows/TfPRODLDRA.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "print/ImpresionListado.h"
#include "production/masters/HojasRutaAuxiliar.h"
#include "production/masters/windows/TfPRQRLDR2.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TablasListado.h"

#include <QDynamicPropertyChangeEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

QString TfPRODLDRA::DesdeDocumentoInicial;
QString TfPRODLDRA::HastaDocumentoInicial;
QString TfPRODLDRA::DesdeArticuloInicial;
QString TfPRODLDRA::HastaArticuloInicial;
QString TfPRODLDRA::DesdeRutaInicial;
QString TfPRODLDRA::HastaRutaInicial;

namespace
{
// The panel must already have a layout, which PanelRutasAux gives it; the box is owned by the
// panel and starts checked.
TCheckBox* CajaRutasAux(QGroupBox* Panel, const char* Nombre, const QString& Texto)
{
    auto* c = new TCheckBox(Panel, Texto);
    c->SetName(QLatin1String(Nombre));
    c->SetChecked(true);
    Panel->layout()->addWidget(c);
    return c;
}

QGroupBox* PanelRutasAux(QWidget* Ventana, const char* Nombre, const QString& Titulo)
{
    auto* p = new QGroupBox(Titulo, Ventana);
    p->setObjectName(QLatin1String(Nombre));
    // A layout built with a widget as parent installs itself there and is owned by it, so the
    // pointer need not be kept.
    new QHBoxLayout(p);
    return p;
}
} // namespace

TfPRODLDRA::TfPRODLDRA(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fPRODLDRA"), Titulo())
{
    CrearFormatoImpreso();
    const TCamposRango edit = Rango();
    const QString zetas(30, QLatin1Char('z'));
    edit(DesdeDocumento, "DesdeDocumento", QStringLiteral("Desde Documento"), QString(), 30);
    edit(HastaDocumento, "HastaDocumento", QStringLiteral("Hasta"), zetas, 30);
    edit(DesdeArticulo, "DesdeArticulo", QStringLiteral("Desde Artículo"), QString(), 30);
    edit(HastaArticulo, "HastaArticulo", QStringLiteral("Hasta"), zetas, 30);
    edit(DesdeRuta, "DesdeRuta", QStringLiteral("Desde Ruta"), QString(), 30);
    edit(HastaRuta, "HastaRuta", QStringLiteral("Hasta"), zetas, 30);
    PanelListado1 = PanelRutasAux(this, "PanelListado1", QStringLiteral("Opciones"));
    ListadoValorado = CajaRutasAux(PanelListado1, "ListadoValorado", QStringLiteral("Listado Valorado"));
    ListarDescripcionProceso =
        CajaRutasAux(PanelListado1, "ListarDescripcionProceso", QStringLiteral("Listar Descripción Proceso"));
    PanelListado2 = PanelRutasAux(this, "PanelListado2", QStringLiteral("Detallar:"));
    DetalleOperacionesInternas =
        CajaRutasAux(PanelListado2, "DetalleOperacionesInternas", QStringLiteral("Operaciones Internas"));
    DetalleOperacionesExternas =
        CajaRutasAux(PanelListado2, "DetalleOperacionesExternas", QStringLiteral("Operaciones Externas"));
    DetalleComponentes = CajaRutasAux(PanelListado2, "DetalleComponentes", QStringLiteral("Componentes"));
    DetalleMargenes = CajaRutasAux(PanelListado2, "DetalleMargenes", QStringLiteral("Márgenes"));
    TotalesFinales = CajaRutasAux(PanelListado2, "TotalesFinales", QStringLiteral("Totales Finales"));
    Campos()->addRow(PanelListado1);
    Campos()->addRow(PanelListado2);
    TSesionDatos* sesion = SesionDatos();
    CargarFormatos(sesion && sesion->Database ? &sesion->Database->Conexion() : nullptr,
                   QStringLiteral("Hoja Ruta Auxiliar"));
    Completar(true);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    // Connected only once the formats are loaded, so filling the list does not call the handler;
    // the direct call that follows sets the state for the format first shown.
    connect(EditFormatoImpreso, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { DSImpresoDataChange(); });
    DSImpresoDataChange();
    // Here the document bounds decide: article or route presets on their own are not applied. Once
    // one document bound is filled, all six edits are overwritten, also with empty texts.
    if (!DesdeDocumentoInicial.isEmpty() || !HastaDocumentoInicial.isEmpty()) {
        // The two arrays are paired by position, so a bound added to one needs its partner at the
        // same place in the other.
        TEdit* const edits[] = {DesdeDocumento, HastaDocumento, DesdeArticulo, HastaArticulo, DesdeRuta, HastaRuta};
        QString* const presets[] = {&DesdeDocumentoInicial, &HastaDocumentoInicial, &DesdeArticuloInicial,
                                    &HastaArticuloInicial,  &DesdeRutaInicial,      &HastaRutaInicial};
        for (int i = 0; i < 6; ++i) {
            edits[i]->SetText(*presets[i]);
            presets[i]->clear();
        }
    }
    // A document bound typed leaves the quote chosen by number.
    for (TEdit* e : {DesdeDocumento, HastaDocumento})
        connect(e, &QLineEdit::textEdited, this, [this] { m_oferta.reset(); });
}

TfPRODLDRA::~TfPRODLDRA() = default;

// Setting a property that the class does not declare stores it as a dynamic one and sends this
// event, which is how range and quote arrive from a caller that knows only the property names.
// Declaring one of these names with Q_PROPERTY would stop its event from coming.
bool TfPRODLDRA::event(QEvent* e)
{
    if (e->type() != QEvent::DynamicPropertyChange)
        return TfListadoSeleccion::event(e);
    const QByteArray nombre = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
    const QVariant valor = property(nombre.constData());
    // Article and route bounds answer to two names each, with and without "Codigo", and both lead
    // to the same edit.
    const QHash<QByteArray, TEdit*> edits{
        {"DesdeNumeroDocumento", DesdeDocumento}, {"HastaNumeroDocumento", HastaDocumento},
        {"DesdeCodigoArticulo", DesdeArticulo},   {"HastaCodigoArticulo", HastaArticulo},
        {"DesdeArticulo", DesdeArticulo},         {"HastaArticulo", HastaArticulo},
        {"DesdeCodigoRuta", DesdeRuta},           {"HastaCodigoRuta", HastaRuta},
        {"DesdeRuta", DesdeRuta},                 {"HastaRuta", HastaRuta}};
    // An unknown name yields a null pointer and falls through to the quote properties. A document
    // bound set this way drops the quote number, just as typing one does.
    if (TEdit* edit = edits.value(nombre)) {
        edit->SetText(valor.toString());
        if (edit == DesdeDocumento || edit == HastaDocumento)
            m_oferta.reset();
    } else if (nombre == "NumeroOferta" || nombre == "LineaOferta") {
        // The two properties may come in either order, since the range is written again after each
        // one and only once a number is known.
        if (nombre == "NumeroOferta")
            m_oferta = valor.toLongLong();
        else
            m_lineaOferta = valor.toInt();
        // What the document range shows: the quote's lines or the one line.
        if (m_oferta) {
            const QString n = QString::number(*m_oferta) + QLatin1Char('/');
            DesdeDocumento->SetText(n + (m_lineaOferta ? QString::number(m_lineaOferta) : QStringLiteral("0")));
            HastaDocumento->SetText(n + (m_lineaOferta ? QString::number(m_lineaOferta) : QStringLiteral("9999")));
        }
    }
    return TfListadoSeleccion::event(e);
}

void TfPRODLDRA::DSImpresoDataChange()
{
    // Starts from the ordinary listing and stays there when there is no session, no format chosen
    // or no text to read.
    EsListadoConfigurable = false;
    TSesionDatos* sesion = SesionDatos();
    // The combo's position is used as the index into the format codes, so both lists must keep the
    // same order.
    const int i = EditFormatoImpreso->ItemIndex();
    if (sesion && sesion->Database && i >= 0 && i < CodigosFormato().size()) {
        const TSqlResult r = sesion->Database->Conexion().Execute(
            QStringLiteral("SELECT Instrucciones FROM IMPRESO WHERE Codigo = ?"), {CodigosFormato()[i]});
        const QString instrucciones = r.ok && !r.rows.isEmpty() ? r.rows[0].value(0).toString() : QString();
        // One section marker is enough: a text with [LINEAS3] alone makes the format configurable.
        for (const char* s : {"[LINEAS2]", "[LINEAS3]", "[LINEAS4]", "[LINEAS5]"})
            EsListadoConfigurable = EsListadoConfigurable || instrucciones.contains(QLatin1String(s));
    }
    // Exactly one of the panels is left visible, and the window is then fitted to it.
    PanelListado1->setVisible(!EsListadoConfigurable);
    PanelListado2->setVisible(EsListadoConfigurable);
    adjustSize();
}

TSeleccionHojasRutaAuxiliar TfPRODLDRA::Seleccion() const
{
    TSeleccionHojasRutaAuxiliar s;
    s.DesdeDocumento = DesdeDocumento->Text();
    s.HastaDocumento = HastaDocumento->Text();
    s.DesdeArticulo = DesdeArticulo->Text();
    s.HastaArticulo = HastaArticulo->Text();
    s.DesdeRuta = DesdeRuta->Text();
    s.HastaRuta = HastaRuta->Text();
    // The quote number goes along with the texts of the range and is empty when the documents were
    // chosen by their bounds.
    s.NumeroOferta = m_oferta;
    s.LineaOferta = m_lineaOferta;
    s.Valorado = ListadoValorado->Checked();
    s.DescripcionProceso = ListarDescripcionProceso->Checked();
    return s;
}

void TfPRODLDRA::Listado()
{
    // Cleared before the paths part, so the configurable one also starts from -1.
    ResultadoImpresion = -1;
    if (EsListadoConfigurable) {
        ListadoConfigurable();
        return;
    }
    TSesionDatos* sesion = SesionDatos();
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral || !sesion || !sesion->Database)
        return;
    ElegirImpresion(VisualizacionPrevia->Checked(), FormatoElegido());
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    // Must outlast the print call below, which finds the tables by name.
    TTablasListado tablas(ConservarTemporales);
    TablaCabecera =
        tablas.Crear(general, Name(), QStringLiteral("Temporal"), THojasRutaAuxiliar::DeclaracionCabecera());
    TablaLineas = tablas.Crear(general, Name(), QStringLiteral("LTemporal"), THojasRutaAuxiliar::DeclaracionLineas());
    if (TablaCabecera.isEmpty() || TablaLineas.isEmpty())
        return;
    THojasRutaAuxiliar hojas(sesion->Database->Conexion(), ModuloAlmacenVentana(nullptr, this), ModuloDatos);
    TFilasHojasRutaAuxiliar filas;
    QString error;
    // A failed generation skips the write, and nothing is printed after a failure in either step.
    if (!hojas.Generar(Seleccion(), filas, error) ||
        !THojasRutaAuxiliar::Grabar(general, TablaCabecera, TablaLineas, filas, error)) {
        if (!error.isEmpty())
            MensajeAviso(error);
        return;
    }
    ResultadoImpresion = static_cast<int>(
        ImprimirListado(ImpresoraIncondicional, {TablaCabecera, TablaLineas, THojasRutaAuxiliar::IndiceLineas(),
                                                 THojasRutaAuxiliar::CamposMaestros()}));
}

// A configurable format is laid out by the report, its columns taken from the format's items.
void TfPRODLDRA::ListadoConfigurable()
{
    TSesionDatos* sesion = SesionDatos();
    if (!sesion || !sesion->Database)
        return;
    const TSeleccionHojasRutaAuxiliar r = Seleccion();
    // The six bounds are filled by position, so their order here has to follow the structure's
    // declaration; the options are set by name. A quote chosen by number reaches the report
    // through the document bounds written in event.
    TSeleccionInformeRutas s{r.DesdeDocumento, r.HastaDocumento, r.DesdeArticulo,
                             r.HastaArticulo,  r.DesdeRuta,      r.HastaRuta};
    s.OperacionesInternas = DetalleOperacionesInternas->Checked();
    s.OperacionesExternas = DetalleOperacionesExternas->Checked();
    s.Componentes = DetalleComponentes->Checked();
    s.Margenes = DetalleMargenes->Checked();
    s.TotalesFinales = TotalesFinales->Checked();
    TOpcionesListadoBandas salida;
    salida.VentanaSeleccion = this;
    salida.Previsualizar = VisualizacionPrevia->Checked();
    salida.ImpresoraIncondicional = ImpresoraIncondicional;
    TfPRQRLDR2 informe(s, FormatoElegido(), salida);
    // The report prepares its data first; if that step answers false it is not run and the result
    // stays at -1.
    if (informe.QuickReportBeforePrint(sesion->Database->Conexion(), ModuloAlmacenVentana(nullptr, this)))
        ResultadoImpresion = informe.Ejecutar();
}
