/*
 * Runs the inspection report window: one INSPECC header at a time, its LINSPECC lines in a grid
 * and, below them, the data of the control plan line that the current row points to. Checks and
 * derived values come from m_reglas, while the follow-up of a header save and the writing and
 * deletion of lines go through m_servicio. A header is validated field by field as the focus
 * leaves and as a whole in ComprobarFila; DespuesDeGrabarCabecera then hands it to the service.
 * After a line is written or deleted, both tables are read again. Both helpers must exist before
 * the document is opened.
 */
#include "quality/windows/TfCALIINSP.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/base/Reloj.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Controles.h"
#include "production/core/TMDProduccion.h"
#include "quality/InspeccionesCalidad.h"
#include "quality/ReglasInspeccion.h"
#include "quality/windows/TfCALICINC.h"
#include "quality/windows/TfCALINCON.h"
#include "stock/TMDAlmacen.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Key column of INSPECC and the link column of LINSPECC, so it is stripped wherever a line is
// copied or handed on as a map.
const QString kNumeroInforme = QStringLiteral("NumeroInforme");
// Column with the document the report inspects. Its text carries the kind as a prefix, such as
// "OF:" or "OT:"; a goods receipt line has none.
const QString kDocumentoInspeccion = QStringLiteral("NumeroDocumento");
// The states a line may have. The grid's pick list and the check in ComprobarLinea share this
// list, so a state added here is both offered and accepted.
const QStringList& EstadosLinea()
{
    static const QStringList estados{QStringLiteral("Aceptado"), QStringLiteral("No Aceptado"),
                                     QStringLiteral("Pendiente"), QStringLiteral("Retenido")};
    return estados;
}
} // namespace

// Builds the helpers first, then the controls, and opens the document last: showing a header
// already calls m_reglas and writes to the header controls and the plan line edits.
TfCALIINSP::TfCALIINSP(QWidget* parent)
    : TfDocumento(QStringLiteral("TfCALIINSP"), QStringLiteral("INSPECC"), kNumeroInforme, TTipoClave::Entero32, parent)
{
    TextosDocumento(QStringLiteral("Introducción de Inspecciones"), QStringLiteral("fCALIINSP"));
    // The program's shared production module is used when there is one; otherwise the window makes
    // its own and keeps it in m_produccionPropia, because the service and the rules are both built
    // on it.
    TMDProduccion* produccion = MDProduccion();
    if (!produccion) {
        m_produccionPropia = std::make_unique<TMDProduccion>(BaseDatosPrograma());
        produccion = m_produccionPropia.get();
    }
    m_servicio = std::make_unique<TServicioInspecciones>(BaseDatosPrograma(), *produccion);
    // Asked at the moment the service needs it, so the user active then counts, not the one at
    // construction. Without a data module the answer is no.
    m_servicio->ProcesoAutorizado = [](const QString& Proceso) {
        return ModuloDatos && ModuloDatos->EsProcesoAutorizado(CodigoUsuarioActivo, Proceso);
    };
    m_reglas = std::make_unique<TReglasInspeccion>(BaseDatosPrograma(), *produccion);
    PrepararCuerpo();
    CrearBotones();
    CrearCabecera();
    CrearRejillaLineas(Cuerpo(), QStringLiteral("LINSPECC"),
                       {{"Linea", "Línea"},
                        {"LineaGamaControl", "Línea GC"},
                        {"Descripcion", "Descripción"},
                        {"DescripcionAmpliada", "..."},
                        {"ValorMinimo", "Valor Mínimo"},
                        {"ValorMaximo", "Valor Máximo"},
                        {"ValorMedio", "Valor Medio"},
                        {"NumeroLote", "N.Lote/Serie"},
                        {"Estado", "Estado"}});
    // Short names for the table and grid that CrearRejillaLineas has just made; they are not
    // available before that call.
    Table2 = TablaLineas();
    DBGrid1 = RejillaLineas();
    Panel3 = new QWidget(Cuerpo());
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* panel3 = new QHBoxLayout(Panel3);
    panel3->setContentsMargins(0, 0, 0, 0);
    // Each name serves three times: as part of the object name, as the tooltip and as the key
    // under which MostrarLineaGama looks up the value in the map from DatosLineaGama. A name that
    // differs from the key leaves its edit blank.
    for (const char* campo : {"Especificacion", "NCA", "Frecuencia", "MetodoAnalisis", "Condiciones", "Instrumento"}) {
        auto* e = new QLineEdit(Panel3);
        e->setObjectName(QStringLiteral("Edit") + QString::fromLatin1(campo));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setToolTip(QString::fromLatin1(campo));
        panel3->addWidget(e);
        CamposLineaGama.insert(QString::fromLatin1(campo), e);
    }
    Cuerpo()->layout()->addWidget(Panel3);
    // The handler already installed is kept and called first, so the base window's own reaction to
    // a scroll goes on working beside the plan line display.
    const auto desplazada = Table2->DataSet()->AfterScroll;
    Table2->DataSet()->AfterScroll = [this, desplazada](TDataSet* ds) {
        if (desplazada)
            desplazada(ds);
        MostrarLineaGama();
    };
    // Columns are addressed by position in the list given to CrearRejillaLineas: 0 is Linea, 7 is
    // NumeroLote and 8 is Estado. Inserting or moving a column there means changing these indexes
    // too.
    DBGrid1->Columns[8]->PickList = EstadosLinea();
    // These are the three columns for which ComprobarLinea has a check of its own.
    SeguirCeldasLineas({"LineaGamaControl", "ValorMedio", "Estado"});
    // Same arrangement as for production: the active warehouse module if there is one, else one
    // owned by the window. Here it is only needed to read the lot parameter.
    TMDAlmacen* almacen = produccion->AlmacenActivo();
    if (!almacen) {
        m_almacenPropio = std::make_unique<TMDAlmacen>(nullptr, BaseDatosPrograma());
        almacen = m_almacenPropio.get();
    }
    // The lot column serves companies that follow lots.
    const bool lotes = almacen->Parametros().ControlNumeroLote.trimmed() == QLatin1String("SI");
    // The flag is captured by value, so the column follows the parameter as it was when the window
    // was built; a later change shows in the next window opened.
    AbrirDocumento([this, lotes] { DBGrid1->Columns[7]->Visible = lotes; });
    DBGrid1->Columns[7]->Visible = lotes;
}

// Detaches the scroll handler, which captures this window. Members such as m_reglas are destroyed
// before the base class part, so a scroll raised during that teardown would otherwise reach
// MostrarLineaGama with its rules gone.
TfCALIINSP::~TfCALIINSP()
{
    if (Table2)
        Table2->DataSet()->AfterScroll = nullptr;
}

// Fills the read-only edits under the grid from the plan line that the current row names. It runs
// on each scroll of the lines and whenever a header is shown.
void TfCALIINSP::MostrarLineaGama()
{
    // With no line to show the map stays empty, and a missing key gives an empty text, so the loop
    // below also clears what the previous row left.
    const bool conLinea = Table1->Active() && Table2->Active() && !Table2->IsEmpty();
    const QVariantMap datos =
        conLinea ? m_reglas->DatosLineaGama(Table1->FieldByName(QStringLiteral("CodigoGama"))->AsString(),
                                            Table2->FieldByName(QStringLiteral("LineaGamaControl"))->AsInteger())
                 : QVariantMap();
    for (auto it = CamposLineaGama.cbegin(); it != CamposLineaGama.cend(); ++it)
        it.value()->setText(datos.value(it.key()).toString());
}

// Creates the navigator buttons. Those that open another window are enabled only if its class is
// registered at this moment; most of their click methods test the registration again, since they
// can be called without the button.
void TfCALIINSP::CrearBotones()
{
    const auto boton = [this](const char* Nombre, const char* Texto) -> QPushButton* {
        return BotonNavegador(QString::fromLatin1(Nombre), QString::fromUtf8(Texto));
    };
    const auto registrada = [](const QString& Clase) { return TRegistroClases::Instance().TieneVentana(Clase); };
    pbImprimir = boton("pbImprimir", "Imprimir el informe");
    pbImprimir->setEnabled(registrada(ClaseListado()));
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(pbImprimir); });
    pbGenerar_InformeInspeccionAuto = boton("pbGenerar_InformeInspeccionAuto", "Cumplimentar automáticamente el informe");
    connect(pbGenerar_InformeInspeccionAuto, &QPushButton::clicked, this,
            [this] { pbGenerar_InformeInspeccionAutoClick(pbGenerar_InformeInspeccionAuto); });
    pbDuplicar = boton("pbDuplicar", "Duplicar el informe actual en otro nuevo");
    connect(pbDuplicar, &QPushButton::clicked, this, [this] { pbDuplicarClick(pbDuplicar); });
    pbImprimir2_Etiquetas = boton("pbImprimir2_Etiquetas", "Imprimir las etiquetas de las piezas inspeccionadas");
    pbImprimir2_Etiquetas->setEnabled(registrada(ClaseEtiquetas()));
    connect(pbImprimir2_Etiquetas, &QPushButton::clicked, this, [this] { pbImprimir2_EtiquetasClick(pbImprimir2_Etiquetas); });
    pbAccederA_InformeNoConformidad =
        boton("pbAccederA_InformeNoConformidad", "Acceso a los Informes de No Conformidad asociados");
    pbAccederA_InformeNoConformidad->setEnabled(registrada(QStringLiteral("TfCALINCON")));
    connect(pbAccederA_InformeNoConformidad, &QPushButton::clicked, this,
            [this] { pbAccederA_InformeNoConformidadClick(pbAccederA_InformeNoConformidad); });
    pbAccederA2_AccesoGama = boton("pbAccederA2_AccesoGama", "Acceso a la Gama de Control");
    pbAccederA2_AccesoGama->setEnabled(registrada(QStringLiteral("TfCALIGAMA")));
    connect(pbAccederA2_AccesoGama, &QPushButton::clicked, this,
            [this] { pbAccederA2_AccesoGamaClick(pbAccederA2_AccesoGama); });
}

// Builds the header controls and binds them to DataSource1. Controls with a rule of their own are
// passed through validar, which ties leaving them to SalirControl.
void TfCALIINSP::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    const auto edit = [&](const QString& campo, const QString& etiqueta, int fila, int columna) {
        return EditEtiquetado(rejilla, campo, etiqueta, fila, columna).second;
    };
    // A logical column takes two grid columns, the label in the even one and the control in the
    // odd one: column 2 uses 4 and 5. That leaves grid column 6 for the search button and the plan
    // description.
    const auto poner = [&](QWidget* control, const QString& etiqueta, int fila, int columna) {
        rejilla->addWidget(new QLabel(etiqueta, panel), fila, columna * 2);
        rejilla->addWidget(control, fila, columna * 2 + 1);
    };
    // The control is passed twice because the focus belongs to the widget and OnExit to its event
    // part.
    const auto validar = [this](QWidget* control, TControlEvents* eventos) {
        // A refused control gets the focus back only once the current focus change is over;
        // setting it from inside the exit event would compete with the move in progress. The
        // control is also the timer's context, so the call is dropped if it is destroyed first.
        eventos->OnExit = [this, control](QObject*) {
            if (!SalirControl(control))
                QTimer::singleShot(0, control, [control] { control->setFocus(Qt::OtherFocusReason); });
        };
    };
    EditNumeroInforme = edit(kNumeroInforme, QStringLiteral("Número Informe"), 0, 0);
    EditFecha = edit(QStringLiteral("Fecha"), QStringLiteral("Fecha"), 0, 1);
    FijarFechaDocumento(EditFecha);
    EditNumeroDocumento = edit(kDocumentoInspeccion, QStringLiteral("Documento"), 0, 2);
    validar(EditNumeroDocumento, EditNumeroDocumento);
    EditNumeroDocumento->OnDblClick = [this](QObject*) { BuscarDatosDBEdit(EditNumeroDocumento); };
    pbVer_BusquedaEspecial = new QPushButton(QStringLiteral("..."), panel);
    pbVer_BusquedaEspecial->setObjectName(QStringLiteral("pbVer_BusquedaEspecial"));
    pbVer_BusquedaEspecial->setToolTip(
        QStringLiteral("Buscar el informe en los registros de entrada de operaciones externas (Ctrl+B)"));
    pbVer_BusquedaEspecial->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    connect(pbVer_BusquedaEspecial, &QPushButton::clicked, this, [this] { pbVer_BusquedaEspecialClick(); });
    rejilla->addWidget(pbVer_BusquedaEspecial, 0, 6);
    EditCodigoGama = new TDBComboBox(panel);
    EditCodigoGama->SetName(QStringLiteral("EditCodigoGama"));
    EditCodigoGama->SetStyle(csDropDown);
    EditCodigoGama->SetDataSource(DataSource1);
    EditCodigoGama->SetDataField(QStringLiteral("CodigoGama"));
    // The list is loaded on each entry because the plans allowed depend on the document, which may
    // have changed since the last visit.
    EditCodigoGama->OnEnter = [this](QObject*) { CargarGamas(); };
    validar(EditCodigoGama, EditCodigoGama);
    poner(EditCodigoGama, QStringLiteral("Código Gama"), 1, 0);
    EditDescripcionGama = new QLineEdit(panel);
    EditDescripcionGama->setObjectName(QStringLiteral("EditDescripcionGama"));
    EditDescripcionGama->setReadOnly(true);
    EditDescripcionGama->setFocusPolicy(Qt::NoFocus);
    rejilla->addWidget(EditDescripcionGama, 1, 6);
    EditCantidadBuenas = edit(QStringLiteral("Cantidad"), QStringLiteral("Cantidad Buenas"), 1, 1);
    // Leaving the good quantity recalculates the amount. It is written only when the rules report
    // that they have one for this document; otherwise the stored amount stays, and in browse state
    // nothing is touched.
    EditCantidadBuenas->OnExit = [this](QObject*) {
        if (Estado() == TEstadoMaestro::Consulta)
            return;
        double importe = 0;
        if (m_reglas->ImporteOperacionExterna(Table1->FieldByName(kDocumentoInspeccion)->AsString(),
                                              Table1->FieldByName(QStringLiteral("Cantidad"))->AsFloat(), importe))
            Table1->FieldByName(QStringLiteral("Importe"))->SetValue(importe);
    };
    edit(QStringLiteral("CantidadDefectuosas"), QStringLiteral("Defectuosas"), 1, 2);
    edit(QStringLiteral("CantidadRecuperable"), QStringLiteral("Recuperable"), 2, 0);
    edit(QStringLiteral("CantidadRetenida"), QStringLiteral("Retenida"), 2, 1);
    // The column holds the texts "SI" and "NO", not a boolean; new reports start with "SI".
    EditPiezasContables = new TDBCheckBox(panel, QStringLiteral("Piezas Contables"));
    EditPiezasContables->setObjectName(QStringLiteral("EditPiezasContables"));
    EditPiezasContables->ValueChecked = QStringLiteral("SI");
    EditPiezasContables->ValueUnchecked = QStringLiteral("NO");
    EditPiezasContables->SetDataSource(DataSource1);
    EditPiezasContables->SetDataField(QStringLiteral("PiezasContables"));
    rejilla->addWidget(EditPiezasContables, 2, 5);
    EditCodigoDemerito = new TDBLookupComboBox(panel);
    EditCodigoDemerito->SetName(QStringLiteral("EditCodigoDemerito"));
    EditCodigoDemerito->KeyField = QStringLiteral("Codigo");
    EditCodigoDemerito->ListField = QStringLiteral("Descripcion");
    EditCodigoDemerito->SetListSource(ListaConsulta(QStringLiteral("DEMERITO")));
    EditCodigoDemerito->SetDataSource(DataSource1);
    EditCodigoDemerito->SetDataField(QStringLiteral("CodigoDemerito"));
    validar(EditCodigoDemerito, EditCodigoDemerito);
    EditCodigoDemerito->OnDblClick = [this](QObject*) { BuscarDatosDBEdit(EditCodigoDemerito); };
    poner(EditCodigoDemerito, QStringLiteral("Demérito"), 3, 0);
    EditPuntosDemerito = edit(QStringLiteral("PuntosDemerito"), QStringLiteral("Puntos"), 3, 1);
    EditNivelModificacion = edit(QStringLiteral("NivelModificacion"), QStringLiteral("N.Modificación"), 3, 2);
    EditOperario = new TDBLookupComboBox(panel);
    EditOperario->SetName(QStringLiteral("EditOperario"));
    EditOperario->KeyField = QStringLiteral("Codigo");
    EditOperario->ListField = QStringLiteral("Nombre");
    EditOperario->SetListSource(ListaConsulta(QStringLiteral("OPERARIO")));
    EditOperario->SetDataSource(DataSource1);
    EditOperario->SetDataField(QStringLiteral("CodigoOperario"));
    validar(EditOperario, EditOperario);
    poner(EditOperario, QStringLiteral("Operario"), 4, 0);
    // Shown only, never typed here; a new report gets "Pendiente" from ValoresNuevaFila.
    EditEstado = edit(QStringLiteral("Estado"), QStringLiteral("Estado"), 4, 1);
    EditEstado->SetReadOnly(true);
    edit(QStringLiteral("CodigoArticulo"), QStringLiteral("Artículo"), 4, 2);
    edit(QStringLiteral("CodigoCuenta"), QStringLiteral("Cuenta"), 5, 0);
    // Groups the fields whose presence depends on the document. ValidarCabecera and Presentar show
    // or hide the panel as a whole, according to what the rules answer.
    PanelOF = new QWidget(panel);
    PanelOF->setObjectName(QStringLiteral("PanelOF"));
    auto* of = new QHBoxLayout(PanelOF);
    of->setContentsMargins(0, 0, 0, 0);
    EditGradoAvance = new TDBComboBox(PanelOF);
    EditGradoAvance->SetName(QStringLiteral("EditGradoAvance"));
    // Only these three grades can be chosen, as the style allows no free text; ValoresNuevaFila
    // proposes "3".
    EditGradoAvance->SetItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    EditGradoAvance->SetStyle(csDropDownList);
    EditGradoAvance->SetDataSource(DataSource1);
    EditGradoAvance->SetDataField(QStringLiteral("GradoAvance"));
    of->addWidget(new QLabel(QStringLiteral("Grado Avance"), PanelOF));
    of->addWidget(EditGradoAvance);
    EditImporte = EditCabecera(PanelOF, QStringLiteral("Importe"));
    of->addWidget(new QLabel(QStringLiteral("Importe"), PanelOF));
    of->addWidget(EditImporte);
    EditTiempo = EditCabecera(PanelOF, QStringLiteral("Tiempo"));
    of->addWidget(new QLabel(QStringLiteral("Tiempo"), PanelOF));
    of->addWidget(EditTiempo);
    // Amount and time start locked and are opened one by one when the rules say the document lets
    // them be edited.
    EditImporte->SetReadOnly(true);
    EditTiempo->SetReadOnly(true);
    rejilla->addWidget(PanelOF, 5, 2, 1, 4);
    FijarNumero(EditNumeroInforme);
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

// Number of the report on screen, or 0 when there is none. Callers use 0 as "nothing to do", which
// cannot clash with a number accepted by ComprobarNumeroDocumento, since those begin at 1.
int TfCALIINSP::InformeActual() const
{
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroInforme)->AsInteger() : 0;
}

// An empty text means the number is valid; otherwise the result is the message. The upper limit of
// nine digits also fits the 32-bit key this window declares.
QString TfCALIINSP::ComprobarNumeroDocumento(qint64 Numero) const
{
    return Numero >= 1 && Numero <= 999999999 ? QString() : QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !");
}

// Defaults for a new header. The date is stored with time 00:00, as pbDuplicarClick does for a
// copy.
QVariantMap TfCALIINSP::ValoresNuevaFila() const
{
    return {{"Fecha", QDateTime(Reloj::Hoy(), QTime(0, 0))},
            {"PiezasContables", QStringLiteral("SI")},
            {"GradoAvance", QStringLiteral("3")},
            {"Estado", QStringLiteral("Pendiente")}};
}

// Decides whether the header may be saved. The checks do not stop at the first failure, so the
// user sees the rule messages and the one about the fixed document in the same attempt.
bool TfCALIINSP::ComprobarFila()
{
    // Once written the header browses again: whether it was new is noted before.
    m_cabeceraNueva = Table1->State() == dsInsert;
    bool correcto = ValidarCabecera(TControlInspeccion::Todos).isEmpty();
    // The results already posted name the document: a saved report keeps it (its copy takes
    // the one the user gave).
    if (Table1->State() == dsEdit && !m_duplicando &&
        Table1->FieldByName(kDocumentoInspeccion)->AsString() != m_documentoAnterior) {
        MensajeAviso(TReglasInspeccion::kDocumentoFijo);
        correcto = false;
    }
    return correcto;
}

// Runs the rules for one control, or for all, on a copy of the current record, then brings back
// what they changed. Shows the messages and also returns them; an empty list means the check
// passed.
QStringList TfCALIINSP::ValidarCabecera(TControlInspeccion Control)
{
    // The rules may fill in or correct values in the map. The untouched copy lets the loop below
    // set only the fields that really differ, so a check that changes nothing leaves the record
    // alone.
    QVariantMap fila = ValoresRegistro(Table1->DataSet());
    const QVariantMap antes = fila;
    TReglasInspeccion::TPresentacion presentacion;
    const QStringList avisos = m_reglas->ValidarCabecera(fila, Control, m_demeritoCambiado, &presentacion);
    for (auto it = fila.cbegin(); it != fila.cend(); ++it)
        if (antes.value(it.key()) != it.value())
            Table1->FieldByName(it.key())->SetValue(it.value());
    // The panel and the two locks depend on the document alone, so a check of the operator,
    // demerit or plan leaves them as they are.
    if (Control == TControlInspeccion::Todos || Control == TControlInspeccion::Documento) {
        PanelOF->setVisible(presentacion.PanelOF);
        EditImporte->SetReadOnly(!presentacion.ImporteEditable);
        EditTiempo->SetReadOnly(!presentacion.TiempoEditable);
    }
    for (const QString& aviso : avisos)
        MensajeAviso(aviso);
    return avisos;
}

// Called as the focus leaves a validated control; true lets it go. Nothing is checked in browse
// state, nor when the focus went to the cancel button, as an invalid value would otherwise keep
// the user from cancelling.
bool TfCALIINSP::SalirControl(QWidget* Control)
{
    if (!Table1->Active() || Estado() == TEstadoMaestro::Consulta || QApplication::focusWidget() == pbCancelar)
        return true;
    // The typed text must reach the field first, because ValidarCabecera reads the record and not
    // the control.
    if (auto* dato = dynamic_cast<TDataControl*>(Control))
        dato->EscribirCampo();
    using C = TControlInspeccion;
    const C control = Control == EditNumeroDocumento ? C::Documento
                    : Control == EditOperario        ? C::Operario
                    : Control == EditCodigoDemerito  ? C::Demerito
                    : Control == EditCodigoGama      ? C::Gama
                                                     : C::Todos;
    const bool correcto = control == C::Todos || ValidarCabecera(control).isEmpty();
    // Done after the check, since the rules may have changed the plan code, and done even if it
    // was refused, so the description matches the code on screen.
    if (control == C::Gama)
        EditDescripcionGama->setText(m_reglas->DescripcionGama(Table1->FieldByName(QStringLiteral("CodigoGama"))->AsString()));
    return correcto;
}

// Remembers that the demerit code was touched during this edit; ValidarCabecera passes the flag on
// to the rules. It is cleared when an edit begins and after a successful save.
void TfCALIINSP::CampoCabeceraCambiado(TField* Campo)
{
    if (Campo && Campo->FieldName() == QLatin1String("CodigoDemerito"))
        m_demeritoCambiado = true;
}

// Brings the parts not bound to the table into line with the header just shown: panel, locks, plan
// description and plan line. Without a report they are given empty values, so nothing of the
// previous one remains.
void TfCALIINSP::CabeceraMostrada()
{
    const bool conInforme = Table1->Active() && !Table1->IsEmpty();
    Presentar(conInforme ? Table1->FieldByName(kDocumentoInspeccion)->AsString() : QString());
    EditDescripcionGama->setText(
        conInforme ? m_reglas->DescripcionGama(Table1->FieldByName(QStringLiteral("CodigoGama"))->AsString()) : QString());
    MostrarLineaGama();
}

// Sets the panel and locks for a document without touching the record. The rules get a map holding
// just the document number, and both their messages and their changes to that map are dropped;
// only the presentation is used.
void TfCALIINSP::Presentar(const QString& NumeroDocumento)
{
    QVariantMap fila{{kDocumentoInspeccion, NumeroDocumento}};
    TReglasInspeccion::TPresentacion presentacion;
    m_reglas->ValidarCabecera(fila, TControlInspeccion::Documento, false, &presentacion);
    PanelOF->setVisible(presentacion.PanelOF);
    EditImporte->SetReadOnly(!presentacion.ImporteEditable);
    EditTiempo->SetReadOnly(!presentacion.TiempoEditable);
}

// Offers the plans allowed for the current document. Without a document the list stays as it was.
void TfCALIINSP::CargarGamas()
{
    if (!Table1->Active())
        return;
    const QString documento = Table1->FieldByName(kDocumentoInspeccion)->AsString();
    if (documento.trimmed().isEmpty())
        return;
    const TReglasInspeccion::TGamas gamas = m_reglas->GamasPermitidas(documento);
    // Read before the list is replaced, so the code can be put back in the edit if loading the new
    // items alters the text.
    const QString actual = Table1->FieldByName(QStringLiteral("CodigoGama"))->AsString();
    EditCodigoGama->SetItems(gamas.Codigos);
    // A plan proposed by the rules goes into the field only while the header is being edited or
    // entered; in browse state the list is refreshed and the stored code remains on show.
    if (!gamas.Texto.isEmpty() && Estado() != TEstadoMaestro::Consulta)
        Table1->FieldByName(QStringLiteral("CodigoGama"))->SetValue(gamas.Texto);
    else
        EditCodigoGama->setEditText(actual);
}

bool TfCALIINSP::ComprobarCelda(const QString& Campo)
{
    return ComprobarLinea(Campo);
}

// Checks one column of the current line, or the whole line when the name is empty, as GrabarLinea
// does. Only a wrong state refuses; an unknown plan line or an average out of range gives a
// warning and lets the line through.
bool TfCALIINSP::ComprobarLinea(const QString& Campo)
{
    TDataSet* ds = Table2->DataSet();
    // A row without a line number has not been filled in yet, so there is nothing to check.
    if (ds->FieldByName(QStringLiteral("Linea"))->IsNull())
        return true;
    const bool todo = Campo.isEmpty();
    const QString gama = Table1->FieldByName(QStringLiteral("CodigoGama"))->AsString();
    const int lineaGama = ds->FieldByName(QStringLiteral("LineaGamaControl"))->AsInteger();
    // When the plan has the line, its description replaces the one in the row, also on the full
    // check before saving.
    if (todo || Campo == QLatin1String("LineaGamaControl")) {
        QString descripcion;
        if (m_reglas->LineaGama(gama, lineaGama, descripcion))
            EscribirLinea({{QStringLiteral("Descripcion"), descripcion}});
        else
            MensajeAviso(QStringLiteral("¡No existe la línea en la Gama de Control!"));
    }
    if ((todo || Campo == QLatin1String("ValorMedio")) &&
        !TReglasInspeccion::ValorEnRangoEspecificacion(ds->FieldByName(QStringLiteral("ValorMedio"))->AsString(),
                                                      m_reglas->Especificacion(gama, lineaGama)))
        MensajeAviso(TReglasInspeccion::kValorMedioFueraDeRango);
    TField* seleccionado = DBGrid1->SelectedField();
    // On the full check the state is looked at only while Estado is the selected column. The
    // comparison is case-sensitive: "Pendiente" passes, "pendiente" is refused.
    const bool enEstado = Campo == QLatin1String("Estado") ||
                          (todo && seleccionado && seleccionado->FieldName() == QLatin1String("Estado"));
    const QString estado = ds->FieldByName(QStringLiteral("Estado"))->AsString();
    // A hand line may stay without state; any state typed is one of the list, exactly.
    if (enEstado && !estado.isEmpty() && !EstadosLinea().contains(estado)) {
        MensajeAviso(QStringLiteral("¡ El valor \"") + estado + QStringLiteral("\" de la columna \"Estado\" no es correcto !"));
        return false;
    }
    return true;
}

// Takes a snapshot before the user changes anything: the document, which ComprobarFila compares on
// saving, and the earlier operator and date, which the service receives once the header is
// written.
void TfCALIINSP::AntesDeEditarCabecera(TDataSet* DataSet)
{
    m_documentoAnterior = DataSet->FieldByName(kDocumentoInspeccion)->AsString();
    m_demeritoCambiado = false;
    m_datosAnteriores = TServicioInspecciones::DatosAnteriores(DataSet->FieldByName(QStringLiteral("CodigoOperario"))->Value(),
                                                               DataSet->FieldByName(QStringLiteral("Fecha"))->Value());
}

// Lets the service complete a saved header. Whether the header was new comes from the note made in
// ComprobarFila, which is used up here so that it cannot serve a later save.
void TfCALIINSP::DespuesDeGrabarCabecera(TDataSet* DataSet)
{
    const bool nuevo = m_cabeceraNueva;
    m_cabeceraNueva = false;
    QString error;
    // Inside the save's transaction: a refusal undoes the header too.
    if (!m_servicio->CabeceraGrabada(DataSet->FieldByName(kNumeroInforme)->AsInteger(), nuevo, m_datosAnteriores, error)) {
        MensajeAviso(error);
        throw EDatabaseError(error);
    }
    // Reached only when the service accepted the header; after a refusal the earlier operator and
    // date are still there for the next attempt.
    m_datosAnteriores.clear();
    m_demeritoCambiado = false;
    // Offered once the save is over, so that no transaction waits on the user.
    QTimer::singleShot(0, this, [this] { ConsultarNoConformidadesArticulo(); });
}

// Numbers the new line and, when duplication is on, fills it with the values kept by
// AntesDeInsertarLinea.
void TfCALIINSP::NuevaLinea(TDataSet* DataSet)
{
    // A line typed by hand starts without state: it counts as decided and not rejected.
    int siguiente = 1;
    const TSqlResult r = BaseDatosPrograma()->Conexion().Execute(
        QStringLiteral("SELECT MAX(Linea) FROM LINSPECC WHERE NumeroInforme = ?"), {InformeActual()});
    if (r.ok && !r.rows.isEmpty())
        siguiente = r.rows[0][0].toInt() + 1;
    DataSet->FieldByName(QStringLiteral("Linea"))->SetValue(siguiente);
    for (auto it = m_lineaDuplicada.cbegin(); it != m_lineaDuplicada.cend(); ++it)
        DataSet->FieldByName(it.key())->SetValue(it.value());
}

// Emptied on each insert, so values from an earlier duplication cannot slip into a line meant to
// start blank.
void TfCALIINSP::AntesDeInsertarLinea(TDataSet* DataSet)
{
    // The line to copy from is the one current before the insert.
    m_lineaDuplicada.clear();
    if (!AgregarConDuplicacionActivo() || DataSet->IsEmpty())
        return;
    m_lineaDuplicada = ValoresRegistro(DataSet);
    // The two key columns are left out: the copy belongs to the report on screen, and NuevaLinea
    // writes these values after the number, which they would overwrite.
    m_lineaDuplicada.remove(kNumeroInforme);
    m_lineaDuplicada.remove(QStringLiteral("Linea"));
}

// Stores the line being edited through the service instead of posting the dataset. False means
// nothing was stored: no edit in progress, a refused check or an error from the service, and the
// row then stays in edit.
bool TfCALIINSP::GrabarLinea()
{
    if (Table2->State() != dsEdit && Table2->State() != dsInsert)
        return false;
    if (!ComprobarLinea(QString()))
        return false;
    // The state tells the service whether to add or change the line, so it is read while the edit
    // is still open.
    const bool nueva = Table2->State() == dsInsert;
    QVariantMap linea = ValoresRegistro(Table2->DataSet());
    // The report number travels as a separate argument, taken from the header on screen.
    linea.remove(kNumeroInforme);
    QString error;
    const int informe = InformeActual();
    const int numero = linea.value(QStringLiteral("Linea")).toInt();
    if (!m_servicio->GrabarLinea(informe, linea, nueva, error)) {
        MensajeAviso(QStringLiteral("¡No es posible grabar el registro!. Motivo: ") + error);
        return false;
    }
    // The lines are read again at the stored one, and the header is refreshed so that it shows
    // what the database holds after the service has run.
    ReabrirLineas(numero);
    Table1->Refresh();
    return true;
}

// Deletes the current line after asking. It works only while browsing, so a line being typed must
// be saved or cancelled first.
bool TfCALIINSP::EliminarLineaActual()
{
    if (!Table2->Active() || Table2->IsEmpty() || Table2->State() != dsBrowse)
        return false;
    if (!Confirmado(QStringLiteral("¿ Está seguro de querer eliminar la linea ?")))
        return false;
    // Noted before the deletion, because it is needed afterwards to reposition the reopened grid.
    const int linea = Table2->FieldByName(QStringLiteral("Linea"))->AsInteger();
    QString error;
    if (!m_servicio->EliminarLinea(InformeActual(), linea, error)) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea!"));
        return false;
    }
    Table1->Refresh();
    ReabrirLineas(linea);
    return true;
}

// Asks for confirmation, then removes what depends on the report. False after a refusal or a
// failure means the report must not be deleted.
bool TfCALIINSP::EliminarDependientes()
{
    const int informe = InformeActual();
    if (!m_servicio->ConfirmarEliminacion(informe, m_eliminacionMultiple))
        return false;
    QString error;
    if (!m_servicio->EliminarDependientes(informe, error)) {
        TServicioInspecciones::AvisarFalloEliminacion(informe, error);
        return false;
    }
    return true;
}

// Raises the flag while the base class deletes the marked reports, so that EliminarDependientes
// can tell ConfirmarEliminacion that the deletion is a multiple one.
bool TfCALIINSP::EliminarRegistroMultiple()
{
    m_eliminacionMultiple = true;
    const bool eliminado = TfDocumento::EliminarRegistroMultiple();
    m_eliminacionMultiple = false;
    return eliminado;
}

QString TfCALIINSP::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("Los informes podrían afectar a registros de entrada. Es posible que tenga que revisarlos "
                          "posteriormente. ¿Desea continuar en cualquier caso?");
}

bool TfCALIINSP::SituarEnInforme(int NumeroInforme)
{
    return Table1->Active() && Table1->Locate(kNumeroInforme, NumeroInforme);
}

// Several reports may share a document; the one with the lowest number is chosen. MIN without
// matches still returns a row holding NULL, hence the null test: converted to a number it would be
// taken for report 0.
bool TfCALIINSP::SituarEnDocumento(const QString& NumeroDocumento)
{
    const TSqlResult r = BaseDatosPrograma()->Conexion().Execute(
        QStringLiteral("SELECT MIN(NumeroInforme) FROM INSPECC WHERE NumeroDocumento = ?"), {NumeroDocumento});
    return r.ok && !r.rows.isEmpty() && !r.rows[0][0].isNull() && SituarEnInforme(r.rows[0][0].toInt());
}

void TfCALIINSP::pbGenerar_InformeInspeccionAutoClick(QObject*)
{
    const int informe = InformeActual();
    if (informe == 0 || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    if (!Confirmado(QStringLiteral("¿Realmente desea cumplimentar automáticamente el informe?")))
        return;
    m_servicio->Cumplimentar(informe);
    Table1->Refresh();
    ReabrirLineas(1);
}

// Opens the plan of the current report. The same message covers a report without plan code and a
// plan window that could not be opened at that code.
TForm* TfCALIINSP::pbAccederA2_AccesoGamaClick(QObject*)
{
    if (InformeActual() == 0)
        return nullptr;
    const QString gama = Table1->FieldByName(QStringLiteral("CodigoGama"))->AsString();
    TForm* ventana = gama.trimmed().isEmpty() ? nullptr
                                              : AbrirVentanaEnRegistro(QStringLiteral("TfCALIGAMA"),
                                                                       QStringLiteral("Maestro de Gamas de Control"),
                                                                       {gama}, this);
    if (!ventana)
        MensajeInformacion(QStringLiteral("¡No existe la Gama de Control!"));
    return ventana;
}

// Access of the active user to another window or listing, looked up by its title. When no data
// module is loaded there is nothing to ask, and access is granted.
bool TfCALIINSP::ProgramaPermitido(const QString& Programa) const
{
    return !ModuloDatos || ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Programa);
}

// Copies the report with its lines under a new number and then edits the copy so that it belongs
// to another document. Leaving either prompt empty ends it before anything is written.
void TfCALIINSP::pbDuplicarClick(QObject*)
{
    const int informe = InformeActual();
    if (informe == 0)
        return;
    if (Estado() != TEstadoMaestro::Consulta || EditandoLinea()) {
        MensajeAviso(QStringLiteral("¡Debe finalizar la edición previamente!"));
        return;
    }
    if (!ModuloDatos)
        return;
    // Starts as the current document, is offered in the prompt and carries the answer back; it is
    // written to the copy near the end.
    QString documento = Table1->FieldByName(kDocumentoInspeccion)->AsString();
    if (MensajePeticion(QStringLiteral("Introduzca el nuevo Número de Documento: "), documento).trimmed().isEmpty())
        return;
    const TSqlResult maximo =
        BaseDatosPrograma()->Conexion().Execute(QStringLiteral("SELECT MAX(NumeroInforme) FROM INSPECC"));
    // Proposes the next free number: with 120 as the highest it offers 121, and with an empty
    // table 1, as the NULL converts to 0. The user may type another.
    QString numero = QString::number((maximo.rows.isEmpty() ? 0 : maximo.rows[0][0].toLongLong()) + 1);
    if (MensajePeticion(QStringLiteral("Introduzca el nuevo ") + AbreviarTexto(kNumeroInforme, 1) + QStringLiteral(":"),
                        numero)
            .trimmed()
            .isEmpty())
        return;
    const QString resultado = ModuloDatos->DuplicarCabecerasLineas(QStringLiteral("INSPECC"), {QString::number(informe)},
                                                                   QStringLiteral("LINSPECC"), numero.trimmed());
    // An empty result means the copy was made. A text starting with "Error: " is shown without
    // those seven characters; any other text ends the operation without a message.
    if (resultado.startsWith(QLatin1String("Error: ")))
        MensajeAviso(resultado.mid(7));
    if (!resultado.isEmpty()) {
        Table1->Refresh();
        return;
    }
    // The copy was written outside this dataset, so it must be read again before the new number
    // can be located.
    Table1->Refresh();
    if (!SituarEnInforme(numero.toInt()))
        return;
    // The copy is for another document: its own date, no quantities yet.
    m_duplicando = true;
    try {
        if (EditarCabecera()) {
            Table1->FieldByName(QStringLiteral("Fecha"))->SetValue(QDateTime(Reloj::Hoy(), QTime(0, 0)));
            for (const char* c : {"Cantidad", "CantidadDefectuosas", "CantidadRetenida", "CantidadRecuperable"})
                Table1->FieldByName(QString::fromLatin1(c))->SetValue(0);
            Table1->FieldByName(kDocumentoInspeccion)->SetValue(documento.trimmed());
            // A save that was refused, or that threw as in the handler below, may leave the header
            // in edit; cancelling returns the window to browse state.
            if (!GrabarDatos() && Estado() != TEstadoMaestro::Consulta)
                Table1->Cancel();
        }
    } catch (const std::exception&) {
        if (Estado() != TEstadoMaestro::Consulta)
            Table1->Cancel();
    }
    // Cleared whether or not the save succeeded: while it is set, ComprobarFila accepts a changed
    // document, which holds for the copy alone.
    m_duplicando = false;
    Table1->Refresh();
    SituarEnInforme(numero.toInt());
}

// Opens a listing limited to the current report. The result is null when there is no report, the
// class is not registered or the user has no access to that title.
QWidget* TfCALIINSP::AbrirListado(const QString& Clase, const QString& Programa)
{
    const int informe = InformeActual();
    if (informe == 0 || !TRegistroClases::Instance().TieneVentana(Clase) || !ProgramaPermitido(Programa))
        return nullptr;
    TForm* listado = TRegistroClases::Instance().CrearVentana(Clase, nullptr);
    if (!listado)
        return nullptr;
    const QString documento = Table1->FieldByName(kDocumentoInspeccion)->AsString();
    // The properties are set before the window is shown. Both report bounds are the current
    // number, while the document range runs from empty to twenty "z", leaving the selection to the
    // report number.
    listado->setProperty("DesdeInformeInicial", informe);
    listado->setProperty("HastaInformeInicial", informe);
    listado->setProperty("DesdeDocumentoInicial", QString());
    listado->setProperty("HastaDocumentoInicial", QString(20, QLatin1Char('z')));
    // The kind of form follows the document: "OF:1234/10" prints as "OF", while "500/2", a receipt
    // line, prints as "Recepcion".
    listado->setProperty("TipoImpresoInicial", documento.contains(QLatin1String("OF:")) ? QStringLiteral("OF")
                                                                                         : QStringLiteral("Recepcion"));
    listado->show();
    return listado;
}

QWidget* TfCALIINSP::pbImprimirClick(QObject*)
{
    return AbrirListado(ClaseListado(), QStringLiteral("Listado de Inspecciones"));
}

QWidget* TfCALIINSP::pbImprimir2_EtiquetasClick(QObject*)
{
    return AbrirListado(ClaseEtiquetas(), QStringLiteral("Listado de Etiquetas de Inspecciones"));
}

// Opens the non-conformity reports raised from this inspection. They refer to it by a document
// made of "II:" and the report number, so report 57 is looked for as "II:57".
TForm* TfCALIINSP::pbAccederA_InformeNoConformidadClick(QObject*)
{
    const int informe = InformeActual();
    if (informe == 0 || !TRegistroClases::Instance().TieneVentana(QStringLiteral("TfCALINCON")) ||
        !ProgramaPermitido(TfCALINCON::Titulo()))
        return nullptr;
    auto* ventana = qobject_cast<TfCALINCON*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCALINCON"), nullptr));
    if (!ventana)
        return nullptr;
    // The window has to exist before it can search, so it is created unseen and closed again if
    // there is nothing to show.
    if (!ventana->SituarEnDocumento(QStringLiteral("II:") + QString::number(informe))) {
        MensajeInformacion(QStringLiteral("El informe no tiene documentos de No Conformidad asociados"));
        ventana->Close();
        return nullptr;
    }
    ventana->show();
    return ventana;
}

// Offers the non-conformities of the inspected article. DespuesDeGrabarCabecera calls it through a
// timer, when the table may already be closed or empty, so that is tested first. Nothing is asked
// unless the document leads to an article that has some.
TForm* TfCALIINSP::ConsultarNoConformidadesArticulo()
{
    if (!Table1->Active() || Table1->IsEmpty())
        return nullptr;
    const QString articulo = m_reglas->ArticuloInspeccionado(Table1->FieldByName(kDocumentoInspeccion)->AsString());
    if (articulo.isEmpty() || !m_reglas->TieneNoConformidades(articulo))
        return nullptr;
    if (!Confirmado(QStringLiteral("¡El Artículo ") + articulo + QStringLiteral(" tiene No Conformidades! ¿Desea Consultarlas?")) ||
        !TRegistroClases::Instance().TieneVentana(QStringLiteral("TfCALICINC")) ||
        !ProgramaPermitido(QStringLiteral("Consulta de Informes de No Conformidad")))
        return nullptr;
    auto* consulta = qobject_cast<TfCALICINC*>(TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCALICINC"), nullptr));
    if (!consulta)
        return nullptr;
    consulta->FiltrarArticulo(articulo);
    consulta->show();
    return consulta;
}

// Look-up for the document and the demerit. Without a sender it serves the focused control.
// EditarCabecera stands last in the condition so that an edit is started only for one of these two
// controls.
void TfCALIINSP::BuscarDatosDBEdit(QObject* Sender)
{
    auto* control = qobject_cast<QWidget*>(Sender ? Sender : QApplication::focusWidget());
    if (!Table1->Active() || (control != EditNumeroDocumento && control != EditCodigoDemerito) || !EditarCabecera())
        return;
    // A search may give nothing, a single key or a list of keys; all three become a list here, so
    // the code below only has to look at its size.
    const auto elegir = [this](const QString& Tabla) {
        const QVariant elegido = BuscarRegistroCabecera(Tabla, QString());
        return elegido.isNull() ? QVariantList()
                                : elegido.typeId() == QMetaType::QVariantList ? elegido.toList() : QVariantList{elegido};
    };
    if (control == EditCodigoDemerito) {
        const QVariantList claves = elegir(QStringLiteral("DEMERITO"));
        if (!claves.isEmpty()) {
            Table1->FieldByName(QStringLiteral("CodigoDemerito"))->SetValue(claves[0]);
            // The new code must count as changed for the rules, just as if it had been typed.
            m_demeritoCambiado = true;
        }
        return;
    }
    using K = TClaseEnlaceInspeccion;
    const QString actual = Table1->FieldByName(kDocumentoInspeccion)->AsString();
    struct TBusqueda {
        K clase;
        const char* tabla;
        const char* prefijo;
        bool conLinea;
    };
    // For each kind of document, the table to search, the prefix its number carries and whether a
    // line number follows it.
    static const TBusqueda busquedas[] = {
        {K::Operacion, "OORDEN", "OF:", true},        {K::OrdenTrabajo, "ORDENF", "OT:", false},
        {K::UnidadInterna, "UDADINT", "UI:", true},   {K::UnidadExterna, "UDADEXT", "UE:", true},
        {K::UnidadComercial, "UDADCOM", "UC:", true}, {K::LineaPedido, "LPEDIDOC", "PP:", true},
        {K::LineaRecepcion, "LENTRADA", "", true},
    };
    // The kind of the document already in the field decides the table. A kind not listed above
    // leaves b null, and the search goes to ENTRADA with neither prefix nor line.
    const K clase = TReglasInspeccion::Clase(actual);
    const TBusqueda* b = nullptr;
    for (const TBusqueda& x : busquedas)
        if (x.clase == clase)
            b = &x;
    const QString tabla = b ? QString::fromLatin1(b->tabla) : QStringLiteral("ENTRADA");
    const QVariantList claves = elegir(tabla);
    const bool conLinea = b && b->conLinea;
    // Nothing is written unless the search returned the keys the number is made of: two when it
    // carries a line, otherwise one.
    if (claves.size() < (conLinea ? 2 : 1))
        return;
    // Keys 1234 and 10 from OORDEN give "OF:1234/10", key 77 from ORDENF gives "OT:77", and 500
    // and 2 from LENTRADA give "500/2".
    const QString texto = QString::fromLatin1(b ? b->prefijo : "") + claves[0].toString() +
                          (conLinea ? QStringLiteral("/") + claves[1].toString() : QString());
    Table1->FieldByName(kDocumentoInspeccion)->SetValue(texto);
}

// Finds a report from a goods receipt line chosen by the user, and returns true when one is on
// screen. It moves to another header, so it works only in browse state.
bool TfCALIINSP::pbVer_BusquedaEspecialClick(QObject*)
{
    if (!Table1->Active() || Estado() != TEstadoMaestro::Consulta)
        return false;
    const QVariant elegido = BuscarRegistroCabecera(QStringLiteral("LENTRADA"), QString());
    const QVariantList claves = elegido.typeId() == QMetaType::QVariantList ? elegido.toList() : QVariantList{elegido};
    // Both the receipt and its line are needed. A cancelled search gives a null value, which ends
    // here without a message.
    if (elegido.isNull() || claves.size() < 2)
        return false;
    const QString registro = claves[0].toString();
    if (SituarEnDocumento(registro + QStringLiteral("/") + claves[1].toString()) || SituarEnDocumento(registro))
        return true;
    MensajeInformacion(QStringLiteral("¡No se ha encontrado el informe!"));
    return false;
}
