/*
 * Maintains non-conformity reports over the table NOCONFM, with TfMaestro driving the record
 * states and TServicioNoConformidades holding the rules. Field exits and the check of the whole
 * row go through Validar(), which lends the row to the service and writes back what it changed.
 * Data-set events call MostrarNombres(), which keeps the read-only names in step with the current
 * row. The handlers are installed before Iniciar() and removed in the destructor. Two buttons
 * resolve a report by generating another one, and a third opens the listing preset to the current
 * report.
 */
#include "quality/windows/TfCALINCON.h"

#include "core/data/module/TablasTemporales.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/BotonDocumentacion.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "production/core/TMDProduccion.h"
#include "quality/NoConformidades.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString kNumeroNC = QStringLiteral("NumeroInforme");
const QString kSituacionNC = QStringLiteral("Situacion");
const QString kResueltoNC = QStringLiteral("Resuelto");

// The origin list is built again from the stored origins each time it opens.
class TComboOrigenNC : public TDBComboBox
{
public:
    TComboOrigenNC(TfCALINCON* Ventana, QWidget* parent) : TDBComboBox(parent), m_ventana(Ventana) {}
    void showPopup() override
    {
        // Has to come before the base call, which opens the list with the items it holds at that
        // moment. ActualizarOrigenes() keeps the text already in the box.
        m_ventana->ActualizarOrigenes();
        TDBComboBox::showPopup();
    }

private:
    TfCALINCON* m_ventana;
};

// Null while fGENEINIC does not exist.
TXOQDatabase* BaseDatosNC()
{
    return fGENEINIC ? fGENEINIC->Database : nullptr;
}

// For values worked out from other fields and not stored: with no data source the box is filled by
// MostrarNombres(), and without focus the Tab key passes over it.
QLineEdit* CampoCalculadoNC(QWidget* Padre, const QString& Nombre)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(Nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}
} // namespace

TfCALINCON::TfCALINCON(QWidget* parent)
    : TfMaestro(QStringLiteral("TfCALINCON"), QStringLiteral("NOCONFM"), kNumeroNC, TTipoClave::Entero9, parent)
{
    Textos.Titulo = Titulo();
    SetCaption(Textos.Titulo);
    // The shared production module is used when there is one. Otherwise the window makes its own
    // and holds it in a member, because the service receives it by reference and a local object
    // would end with this constructor.
    TMDProduccion* produccion = MDProduccion();
    if (!produccion) {
        m_produccionPropia = std::make_unique<TMDProduccion>(BaseDatosNC());
        produccion = m_produccionPropia.get();
    }
    m_servicio = std::make_unique<TServicioNoConformidades>(BaseDatosNC(), *produccion);
    // The right is looked up at each call and not stored, so it follows the active user. Without
    // ModuloDatos the answer is no.
    m_servicio->PuedeRevocar = [] {
        return ModuloDatos && ModuloDatos->EsProcesoAutorizado(CodigoUsuarioActivo, TServicioNoConformidades::kRevocar);
    };
    // This layout must exist before CrearCabecera(), which adds its panel to it. The order of the
    // calls is also the order on screen: header first, then the pages.
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    // Created ahead of the pages because CrearPaginaResolucion() links its data source to it. It
    // is opened after Iniciar(), just before the two lists that read it.
    TablaOperarios = new TXOQTable(this);
    TablaOperarios->SetName(QStringLiteral("TablaOperarios"));
    TablaOperarios->SetTableName(NombreTablaReal(QStringLiteral("OPERARIO")));
    TablaOperarios->SetReadOnly(true);
    CrearCabecera();
    PageControl1 = new QTabWidget(Cuerpo());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* pagNC = new QWidget(PageControl1);
    pagNC->setObjectName(QStringLiteral("PagNoConformidad"));
    auto* pagResolucion = new QWidget(PageControl1);
    pagResolucion->setObjectName(QStringLiteral("PagResolucion"));
    auto* pagObservaciones = new QWidget(PageControl1);
    pagObservaciones->setObjectName(QStringLiteral("PagObservaciones"));
    PageControl1->addTab(pagNC, QStringLiteral("No Conformidad"));
    PageControl1->addTab(pagResolucion, QStringLiteral("Resolución"));
    PageControl1->addTab(pagObservaciones, QStringLiteral("Observaciones"));
    CrearPaginaNoConformidad(pagNC);
    CrearPaginaResolucion(pagResolucion);
    auto* obs = new QVBoxLayout(pagObservaciones);
    EditObservaciones = new TDBMemo(pagObservaciones);
    EditObservaciones->setObjectName(QStringLiteral("EditObservaciones"));
    EditObservaciones->SetDataSource(DataSource1);
    EditObservaciones->SetDataField(QStringLiteral("Observaciones"));
    obs->addWidget(EditObservaciones);
    layout->addWidget(PageControl1);

    // Adds to the base window's navigator panel, so the buttons appear in the order in which they
    // are created here.
    const auto boton = [this](const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QPushButton(PanelNavegador);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setText(texto);
        b->setToolTip(ayuda);
        PanelNavegador->layout()->addWidget(b);
        return b;
    };
    pbDocumentacionElectronica = CrearBotonDocumentacion(*this, PanelNavegador);
    pbGenerar_Inutilidad = boton("pbGenerar_Inutilidad", QStringLiteral("Inutilidad"),
                                 QStringLiteral("Resolver el Informe generando otro de No Conformidad de Inutilidad"));
    connect(pbGenerar_Inutilidad, &QPushButton::clicked, this, [this] { pbGenerar_InutilidadClick(); });
    pbGenerar2_Recuperable = boton("pbGenerar2_Recuperable", QStringLiteral("Recuperable"),
                                   QStringLiteral("Resolver el Informe generando otro de No Conformidad de Recuperable"));
    connect(pbGenerar2_Recuperable, &QPushButton::clicked, this, [this] { pbGenerar2_RecuperableClick(); });
    pbImprimir = boton("pbImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el documento actual"));
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });

    TDataSet* ds = Table1->DataSet();
    // A resolved report is changed only by who may revoke it.
    ds->BeforeEdit = [this](TDataSet* d) {
        // Abort() raises an exception that stops the edit before the row changes state, so the
        // user is told first. BuscarDatosDBEdit() catches it when the edit began with a search.
        // Blanks are trimmed so that a padded "Resuelto" still counts.
        if (d->FieldByName(kSituacionNC)->AsString().trimmed() == kResueltoNC && !m_servicio->Revoca()) {
            MensajeInformacion(TServicioNoConformidades::kNoRevocable);
            Abort();
        }
    };
    // Moving, inserting and cancelling all change the row on view without leaving a field, so the
    // names are computed again after each of them.
    ds->AfterScroll = [this](TDataSet*) { MostrarNombres(); };
    ds->AfterInsert = [this](TDataSet*) { MostrarNombres(); };
    ds->AfterCancel = [this](TDataSet*) { MostrarNombres(); };
    // A handler may already be installed on this event. It is kept and run first; assigning
    // without it would silently drop that work.
    auto despuesDeGrabar = ds->AfterPost;
    ds->AfterPost = [this, despuesDeGrabar](TDataSet* d) {
        if (despuesDeGrabar)
            despuesDeGrabar(d);
        MostrarNombres();
    };
    // Comes after the handlers, so that rows reached during start-up already pass through them.
    // The lists of operators need their table open, hence CargarLista() after SetActive().
    Iniciar();
    TablaOperarios->SetActive(true);
    EditOpAccCorrectora->CargarLista();
    EditOpCompAccCorrectora->CargarLista();
    ActualizarOrigenes();
    PageControl1->setCurrentIndex(0);
    // The listing window is found by its registered class name. The button stays disabled when
    // that class is not registered.
    pbImprimir->setEnabled(TRegistroClases::Instance().TieneVentana(ClaseListado()));
    MostrarNombres();
}

TfCALINCON::~TfCALINCON()
{
    // The handlers capture this window and touch its controls. They are removed first, so that an
    // event raised while the window is being torn down finds nothing to call.
    TDataSet* ds = Table1->DataSet();
    ds->BeforeEdit = nullptr;
    ds->AfterScroll = nullptr;
    ds->AfterInsert = nullptr;
    ds->AfterCancel = nullptr;
    ds->AfterPost = nullptr;
}

// The control's name is made from the field's: Coste gives "EditCoste". Fields kept in no member,
// such as FechaResolucion, can still be found by that name.
TDBEdit* TfCALINCON::Edit(QWidget* Padre, const QString& Campo)
{
    auto* e = new TDBEdit(Padre);
    e->SetName(QStringLiteral("Edit") + Campo);
    e->SetDataSource(DataSource1);
    e->SetDataField(Campo);
    return e;
}

void TfCALINCON::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* rejilla = new QGridLayout(panel);
    // A logical column takes two grid columns, the label at 2n and the control at 2n + 1: column 2
    // lands on 4 and 5. EditDocumentoRelacionado has no label and is placed directly in grid
    // column 2, beside the document it explains.
    const auto poner = [rejilla](const QString& etiqueta, QWidget* w, int fila, int columna) {
        rejilla->addWidget(new QLabel(etiqueta), fila, columna * 2);
        rejilla->addWidget(w, fila, columna * 2 + 1);
    };
    EditNumeroInforme = Edit(panel, kNumeroNC);
    // The number matters on leaving during an insertion, when it can still be typed. The text is
    // written to the field first because SalirClave() is given the field's value.
    EditNumeroInforme->OnExit = [this](QObject*) {
        if (!Table1->Active() || Estado() != TEstadoMaestro::Insercion)
            return;
        EditNumeroInforme->EscribirCampo();
        // The state is tested again because SalirClave() may have ended the insertion. The focus
        // returns through a zero timer: the exit event is still moving it, and a direct setFocus()
        // could be undone by that move.
        if (!SalirClave(Table1->FieldByName(kNumeroNC)->Value()) && Estado() == TEstadoMaestro::Insercion)
            QTimer::singleShot(0, EditNumeroInforme, [this] { EditNumeroInforme->setFocus(Qt::OtherFocusReason); });
    };
    poner(QStringLiteral("Número"), EditNumeroInforme, 0, 0);
    auto* fecha = new TDBDateEdit(panel);
    fecha->SetName(QStringLiteral("EditFecha"));
    fecha->SetDataSource(DataSource1);
    fecha->SetDataField(QStringLiteral("Fecha"));
    EditFecha = fecha;
    poner(QStringLiteral("Fecha"), EditFecha, 0, 1);
    EditOrigen = new TComboOrigenNC(this, panel);
    EditOrigen->SetName(QStringLiteral("EditOrigen"));
    // The origin accepts free text, and the list is a help drawn from the origins in use.
    // EditSituacion uses csDropDownList instead, so the typed text cannot stray from the values
    // that BeforeEdit compares.
    EditOrigen->SetStyle(csDropDown);
    EditOrigen->SetDataSource(DataSource1);
    EditOrigen->SetDataField(QStringLiteral("Origen"));
    poner(QStringLiteral("Origen"), EditOrigen, 0, 2);
    EditNumeroDocumento = Edit(panel, QStringLiteral("NumeroDocumento"));
    ValidarAlSalir(EditNumeroDocumento);
    poner(QStringLiteral("Documento"), EditNumeroDocumento, 1, 0);
    EditDocumentoRelacionado = CampoCalculadoNC(panel, QStringLiteral("EditDocumentoRelacionado"));
    rejilla->addWidget(EditDocumentoRelacionado, 1, 2);
    EditSituacion = new TDBComboBox(panel);
    EditSituacion->SetName(QStringLiteral("EditSituacion"));
    EditSituacion->SetItems({kResueltoNC, QStringLiteral("No Resuelto")});
    EditSituacion->SetStyle(csDropDownList);
    EditSituacion->SetDataSource(DataSource1);
    EditSituacion->SetDataField(kSituacionNC);
    poner(QStringLiteral("Situación"), EditSituacion, 1, 2);
    // The cast relies on the constructor having given the body a QVBoxLayout; another kind of
    // layout there would make it invalid.
    static_cast<QVBoxLayout*>(Cuerpo()->layout())->addWidget(panel);
}

void TfCALINCON::CrearPaginaNoConformidad(QWidget* Pagina)
{
    auto* rejilla = new QGridLayout(Pagina);
    int fila = 0;
    // The lambda counts the rows itself, so a field is moved by moving its call. The optional
    // second control goes to the third column, used for names and analysis groups.
    const auto poner = [&](const QString& etiqueta, QWidget* a, QWidget* b = nullptr) {
        rejilla->addWidget(new QLabel(etiqueta), fila, 0);
        rejilla->addWidget(a, fila, 1);
        if (b)
            rejilla->addWidget(b, fila, 2);
        ++fila;
    };
    EditDeclarante = Edit(Pagina, QStringLiteral("Declarante"));
    EditDeclarante->OnDblClick = [this](QObject*) { BuscarDatosDBEdit(EditDeclarante); };
    poner(QStringLiteral("Declarante"), EditDeclarante);
    EditCodigoCuenta = Edit(Pagina, QStringLiteral("CodigoCuenta"));
    EditNombreCuenta = CampoCalculadoNC(Pagina, QStringLiteral("EditNombreCuenta"));
    // Leaving the account or the article refreshes the name beside it and never holds the focus,
    // unlike the fields wired by ValidarAlSalir().
    EditCodigoCuenta->OnExit = [this](QObject*) { MostrarNombres(); };
    EditCodigoCuenta->OnDblClick = [this](QObject*) { BuscarDatosDBEdit(EditCodigoCuenta); };
    poner(QStringLiteral("Cuenta"), EditCodigoCuenta, EditNombreCuenta);
    EditCodigoArticulo = Edit(Pagina, QStringLiteral("CodigoArticulo"));
    EditDescripcionArticulo = CampoCalculadoNC(Pagina, QStringLiteral("EditDescripcionArticulo"));
    EditCodigoArticulo->OnExit = [this](QObject*) { MostrarNombres(); };
    EditCodigoArticulo->OnDblClick = [this](QObject*) { BuscarDatosDBEdit(EditCodigoArticulo); };
    poner(QStringLiteral("Artículo"), EditCodigoArticulo, EditDescripcionArticulo);
    EditTipoNC = new TDBComboBox(Pagina);
    EditTipoNC->SetName(QStringLiteral("EditTipoNC"));
    EditTipoNC->SetItems({QStringLiteral("Normal"), QStringLiteral("Improcedente"), QStringLiteral("Inutilidad"),
                          QStringLiteral("Recuperable"), QStringLiteral("Retenida")});
    EditTipoNC->SetStyle(csDropDownList);
    EditTipoNC->SetDataSource(DataSource1);
    EditTipoNC->SetDataField(QStringLiteral("TipoNC"));
    poner(QStringLiteral("Tipo NC"), EditTipoNC);
    EditCantidad = Edit(Pagina, QStringLiteral("Cantidad"));
    poner(QStringLiteral("Cantidad"), EditCantidad);
    // Builds a text with its analysis group beside it and returns both through the reference
    // parameters. The pairing matters on exit: a valid group code replaces the text with the
    // group's description, as SalirControl() shows.
    const auto memo = [&](const QString& campo, const QString& grupo, const QString& etiqueta, TDBMemo*& m, TDBEdit*& g) {
        m = new TDBMemo(Pagina);
        m->setObjectName(QStringLiteral("Edit") + campo);
        m->SetDataSource(DataSource1);
        m->SetDataField(campo);
        g = Edit(Pagina, grupo);
        ValidarAlSalir(g);
        poner(etiqueta, m, g);
    };
    memo(QStringLiteral("DescripcionNC"), QStringLiteral("GrAnalisisDescripcionNC"), QStringLiteral("Descripción"),
         EditDescripcionNC, EditGrAnalisisDescripcionNC);
    memo(QStringLiteral("AccionInmediataNC"), QStringLiteral("GrAnalisisAccInmediataNC"), QStringLiteral("Acc.Inmediata"),
         EditAccionInmediataNC, EditGrAnalisisAccInmediataNC);
    memo(QStringLiteral("RepercusionNC"), QStringLiteral("GrAnalisisRepercusionNC"), QStringLiteral("Repercusiones"),
         EditRepercusionNC, EditGrAnalisisRepercusionNC);
    memo(QStringLiteral("MotivoNC"), QStringLiteral("GrAnalisisMotivoNC"), QStringLiteral("Motivos"), EditMotivoNC,
         EditGrAnalisisMotivoNC);
}

void TfCALINCON::CrearPaginaResolucion(QWidget* Pagina)
{
    auto* formulario = new QFormLayout(Pagina);
    EditAccionCorrectoraNC = new TDBMemo(Pagina);
    EditAccionCorrectoraNC->setObjectName(QStringLiteral("EditAccionCorrectoraNC"));
    EditAccionCorrectoraNC->SetDataSource(DataSource1);
    EditAccionCorrectoraNC->SetDataField(QStringLiteral("AccionCorrectoraNC"));
    formulario->addRow(QStringLiteral("Acción Correctora"), EditAccionCorrectoraNC);
    EditGrAnalisisAccCorrectoraNC = Edit(Pagina, QStringLiteral("GrAnalisisAccCorrectoraNC"));
    ValidarAlSalir(EditGrAnalisisAccCorrectoraNC);
    formulario->addRow(QStringLiteral("Grupo de Análisis"), EditGrAnalisisAccCorrectoraNC);
    auto* fuenteOperarios = new TXOQDataSource(this);
    fuenteOperarios->setObjectName(QStringLiteral("DSOperarios"));
    fuenteOperarios->SetTabla(TablaOperarios);
    // Stores the operator's Codigo in the field while showing the Nombre. Both lists share one
    // source, and they are filled later by CargarLista() once the table is open.
    const auto operario = [&](const QString& campo) {
        auto* c = new TDBLookupComboBox(Pagina);
        c->SetName(QStringLiteral("Edit") + campo);
        c->KeyField = QStringLiteral("Codigo");
        c->ListField = QStringLiteral("Nombre");
        c->SetListSource(fuenteOperarios);
        c->SetDataSource(DataSource1);
        c->SetDataField(campo);
        return c;
    };
    EditOpAccCorrectora = operario(QStringLiteral("OpAccCorrectora"));
    formulario->addRow(QStringLiteral("Responsable Acción Correctora"), EditOpAccCorrectora);
    formulario->addRow(QStringLiteral("Fecha Prevista Resolución"), Edit(Pagina, QStringLiteral("FechaPrevistaResolucion")));
    formulario->addRow(QStringLiteral("Fecha Real Resolución"), Edit(Pagina, QStringLiteral("FechaResolucion")));
    EditCoste = Edit(Pagina, QStringLiteral("Coste"));
    formulario->addRow(QStringLiteral("Coste"), EditCoste);
    EditOpCompAccCorrectora = operario(QStringLiteral("OpCompAccCorrectora"));
    auto* comprobacion = new QWidget(Pagina);
    auto* filaComprobacion = new QHBoxLayout(comprobacion);
    filaComprobacion->setContentsMargins(0, 0, 0, 0);
    filaComprobacion->addWidget(EditOpCompAccCorrectora);
    filaComprobacion->addWidget(Edit(comprobacion, QStringLiteral("FechaComprobacion")));
    formulario->addRow(QStringLiteral("Responsable/Fecha Comprobación"), comprobacion);
    formulario->addRow(QStringLiteral("Hoja de Discrepancias a Proveedor"), Edit(Pagina, QStringLiteral("NumeroHDProveedor")));
    formulario->addRow(QStringLiteral("Hoja de Acción Correctora"), Edit(Pagina, QStringLiteral("NumeroHAccCorrectora")));
    formulario->addRow(QStringLiteral("Hoja de Reparación"), Edit(Pagina, QStringLiteral("NumeroHReparacion")));
    formulario->addRow(QStringLiteral("Hoja de Petición de Derogación"), Edit(Pagina, QStringLiteral("NumeroHPetDerogacion")));
    EditDestinoPiezas = new TDBRadioGroup(Pagina, QStringLiteral("Tipo de Destino"));
    EditDestinoPiezas->setObjectName(QStringLiteral("EditDestinoPiezas"));
    EditDestinoPiezas->SetItems({QStringLiteral("Sin Determinar"), QStringLiteral("Chatarra"),
                                 QStringLiteral("Enviar a Proveedor"), QStringLiteral("Enviar a Cliente"),
                                 QStringLiteral("Muestra"), QStringLiteral("No Procede")});
    EditDestinoPiezas->SetColumns(2);
    EditDestinoPiezas->SetDataSource(DataSource1);
    EditDestinoPiezas->SetDataField(QStringLiteral("DestinoPiezas"));
    formulario->addRow(QStringLiteral("Destino de las Piezas (Inutilidad)"), EditDestinoPiezas);
}

// Gives a field its search on double click and its check on exit. A rejected value brings the
// focus back after the exit event has ended, with the control as the timer's context so that
// nothing runs if it is destroyed first.
void TfCALINCON::ValidarAlSalir(TDBEdit* Control)
{
    Control->OnDblClick = [this, Control](QObject*) { BuscarDatosDBEdit(Control); };
    Control->OnExit = [this, Control](QObject*) {
        if (!SalirControl(Control))
            QTimer::singleShot(0, Control, [Control] { Control->setFocus(Qt::OtherFocusReason); });
    };
}

TControlNoConformidad TfCALINCON::ControlDe(QWidget* Control) const
{
    using C = TControlNoConformidad;
    // Built at each call from the current pointers, so it needs no upkeep when controls are
    // created. A control with a check of its own must be entered here, otherwise its exit is
    // treated as having nothing to validate.
    const std::pair<QWidget*, C> controles[] = {
        {EditNumeroDocumento, C::Documento},
        {EditCodigoCuenta, C::Cuenta},
        {EditCodigoArticulo, C::Articulo},
        {EditGrAnalisisDescripcionNC, C::GrDescripcion},
        {EditGrAnalisisAccInmediataNC, C::GrAccInmediata},
        {EditGrAnalisisRepercusionNC, C::GrRepercusion},
        {EditGrAnalisisMotivoNC, C::GrMotivo},
        {EditGrAnalisisAccCorrectoraNC, C::GrAccCorrectora},
    };
    for (const auto& [w, c] : controles)
        if (w == Control)
            return c;
    // Doubles as "not in the table": SalirControl() accepts such a control without calling the
    // service.
    return C::Todos;
}

int TfCALINCON::InformeActual() const
{
    // 0 stands for no report, when the table is closed or empty. GenerarInforme() and
    // pbImprimirClick() stop on it.
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroNC)->AsInteger() : 0;
}

QStringList TfCALINCON::Validar(TControlNoConformidad Control)
{
    TDataSet* ds = Table1->DataSet();
    QVariantMap fila;
    // The service works on a map and not on the data set, so the whole row is copied, including
    // fields the control in question does not show.
    for (int i = 0; i < ds->FieldCount(); ++i)
        fila.insert(ds->Fields(i)->FieldName(), ds->Fields(i)->Value());
    const QVariantMap antes = fila;
    const QStringList avisos = m_servicio->Validar(fila, Control);
    // Values the service changed are written back, and equal ones are left alone so that untouched
    // fields are not set again. If it alters CodigoCuenta alone, that is the one field written.
    // This happens even when there are messages.
    for (auto it = fila.cbegin(); it != fila.cend(); ++it)
        if (antes.value(it.key()) != it.value())
            ds->FieldByName(it.key())->SetValue(it.value());
    // All messages are shown, one after another. The returned list is empty when the row was
    // accepted, and the callers decide by that.
    for (const QString& aviso : avisos)
        MensajeAviso(aviso);
    return avisos;
}

bool TfCALINCON::SalirControl(QWidget* Control)
{
    // Returning true lets the focus go. While browsing there is nothing to check, and on the way
    // to the cancel button a wrong value must not trap the user who wants to abandon it.
    if (!Table1->Active() || Estado() == TEstadoMaestro::Consulta || QApplication::focusWidget() == pbCancelar)
        return true;
    // Validar() reads the fields and not the controls, so text still in the control has to be
    // written first or the previous value would be checked.
    if (auto* dato = dynamic_cast<TDataControl*>(Control))
        dato->EscribirCampo();
    const TControlNoConformidad control = ControlDe(Control);
    if (control == TControlNoConformidad::Todos)
        return true;
    const bool correcto = Validar(control).isEmpty();
    if (correcto) {
        // CampoGrupo() names the field with the group code, and is empty for a control without
        // one. With a code present its description replaces the paired text; with a blank code the
        // text typed by hand stays.
        const QString grupo = TServicioNoConformidades::CampoGrupo(control);
        const QString codigo = grupo.isEmpty() ? QString() : Table1->FieldByName(grupo)->AsString();
        if (!codigo.trimmed().isEmpty())
            Table1->FieldByName(TServicioNoConformidades::CampoTextoGrupo(control))
                ->SetValue(m_servicio->DescripcionGrupo(codigo));
    }
    MostrarNombres();
    return correcto;
}

bool TfCALINCON::ComprobarFila()
{
    // Asks for the checks of the whole row, not of one control. A single message is enough to
    // return false.
    return Validar(TControlNoConformidad::Todos).isEmpty();
}

QVariantMap TfCALINCON::ValoresNuevaFila() const
{
    QVariantMap valores = TServicioNoConformidades::ValoresNuevo();
    // Inserted after the defaults, so it replaces a number they might carry. It is a proposal:
    // during the insertion the user can type another, which is checked on leaving the field.
    valores.insert(kNumeroNC, m_servicio->SiguienteNumero());
    return valores;
}

bool TfCALINCON::EliminarDependientes()
{
    // A resolved report is deleted only by who may revoke it; its attachments and links go in
    // the deletion's transaction, so a row that stays keeps them.
    const int informe = InformeActual();
    // Returning false refuses the deletion before anything associated has been removed. The number
    // is read once, so the check, the message and the removal all speak of the same report.
    if (m_servicio->Resuelto(informe) && !m_servicio->Revoca()) {
        MensajeInformacion(TServicioNoConformidades::NoEliminable(informe));
        return false;
    }
    // Without ModuloDatos the answer is true and no associated records are removed. With it, a
    // failed removal refuses the deletion.
    return !ModuloDatos || ModuloDatos->EliminarRegistrosAsociados(QStringLiteral("NOCONFM"), QString::number(informe));
}

void TfCALINCON::EnfocarClave()
{
    PageControl1->setCurrentIndex(0);
    EditNumeroInforme->setFocus(Qt::OtherFocusReason);
}

void TfCALINCON::AplicarEstadoClave(bool Editable)
{
    EditNumeroInforme->SetReadOnly(!Editable);
}

bool TfCALINCON::TratarFalloGrabacion(TEstadoMaestro, const std::exception* Error)
{
    // With no exception there is nothing to explain, and false leaves the failure to the caller.
    // Otherwise the edit is cancelled before the message opens, which discards the typed values,
    // and true reports it as handled.
    if (!Error)
        return false;
    Table1->Cancel();
    MensajeAviso(QStringLiteral("¡No es posible grabar el registro!. Motivo: ") + QString::fromUtf8(Error->what()));
    return true;
}

void TfCALINCON::MostrarNombres()
{
    // Reached from data-set events and field exits as well as directly, so it has to bear a closed
    // table.
    if (!EditDocumentoRelacionado || !Table1->Active())
        return;
    TServicioNoConformidades::TNombres n;
    // An empty table still has a row to read while one is being inserted. When there is none, the
    // names stay as constructed and the boxes are overwritten with those, so nothing remains from
    // the previous report.
    if (!Table1->IsEmpty() || Estado() != TEstadoMaestro::Consulta) {
        TDataSet* ds = Table1->DataSet();
        QVariantMap fila;
        for (const char* c : {"NumeroDocumento", "Origen", "CodigoCuenta", "CodigoArticulo"})
            fila.insert(QString::fromLatin1(c), ds->FieldByName(QString::fromLatin1(c))->Value());
        n = m_servicio->Nombres(fila);
    }
    EditDocumentoRelacionado->setText(n.DocumentoRelacionado);
    EditNombreCuenta->setText(n.NombreCuenta);
    EditDescripcionArticulo->setText(n.DescripcionArticulo);
    if (pbDocumentacionElectronica)
        MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
}

void TfCALINCON::ActualizarOrigenes()
{
    // The text is saved before SetItems() replaces the list. An origin just typed and not yet
    // stored is not found: findText() gives -1, which clears the box, and setEditText() puts the
    // word back.
    const QString actual = Table1->Active() ? Table1->FieldByName(QStringLiteral("Origen"))->AsString() : QString();
    EditOrigen->SetItems(m_servicio->Origenes());
    EditOrigen->setCurrentIndex(EditOrigen->findText(actual));
    if (EditOrigen->currentText() != actual)
        EditOrigen->setEditText(actual);
}

bool TfCALINCON::SituarEnInforme(int NumeroInforme)
{
    return Table1->Active() && Table1->Locate(kNumeroNC, NumeroInforme);
}

bool TfCALINCON::SituarEnDocumento(const QString& NumeroDocumento)
{
    // Several reports may share a document, and the lowest number is chosen. MIN over no rows
    // still returns one row, holding NULL, so the null test is what detects a document without
    // reports.
    const TSqlResult r = BaseDatosNC()->Conexion().Execute(
        QStringLiteral("SELECT MIN(NumeroInforme) FROM NOCONFM WHERE NumeroDocumento = ?"), {NumeroDocumento});
    return r.ok && !r.rows.isEmpty() && !r.rows[0][0].isNull() && SituarEnInforme(r.rows[0][0].toInt());
}

void TfCALINCON::BuscarDatosDBEdit(QObject* Sender)
{
    // Without a sender the focused control is used, so the search can also be started from a
    // command that does not know the field.
    auto* control = qobject_cast<QWidget*>(Sender ? Sender : QApplication::focusWidget());
    if (!control || !Table1->Active() || !InteraccionDatos().BuscarRegistro)
        return;
    try {
        // The row must be in edit or insert state before a value can be written. On a resolved
        // report BeforeEdit may abort this call, and the state then remains Consulta.
        if (Estado() == TEstadoMaestro::Consulta)
            Table1->Edit();
    } catch (const std::exception&) {
        // A report that cannot be edited keeps its values: the search below writes nothing.
    }
    // Decides by the state and not by the exception, so any refusal to edit ends here, before a
    // search is opened.
    if (Estado() == TEstadoMaestro::Consulta)
        return;
    const QString origen = EditOrigen->currentText();
    // Brings the search's answers to one shape: null becomes an empty list, a list stays as it is,
    // and a single key becomes a list of one. The callers then need to test the size alone.
    const auto buscar = [](const QString& Tabla) {
        const QVariant elegido = InteraccionDatos().BuscarRegistro(Tabla, QString());
        return elegido.isNull() ? QVariantList() : elegido.typeId() == QMetaType::QVariantList ? elegido.toList()
                                                                                               : QVariantList{elegido};
    };
    const auto escribir = [this](const QString& Campo, const QVariant& Valor) {
        Table1->FieldByName(Campo)->SetValue(Valor);
    };
    // Writes the reference as prefix, key and, if asked, line. Keys 1250 and 3 from LALBARAN give
    // "AL:1250/3", and key 87 from INSPECC gives "II:87". Too few keys leave the field as it was.
    const auto enlace = [&](const QString& Tabla, const QString& Prefijo, bool ConLinea) {
        const QVariantList claves = buscar(Tabla);
        if (claves.size() < (ConLinea ? 2 : 1))
            return;
        escribir(QStringLiteral("NumeroDocumento"),
                 Prefijo + claves[0].toString() + (ConLinea ? QStringLiteral("/") + claves[1].toString() : QString()));
    };
    if (control == EditNumeroDocumento) {
        // The origin decides which documents can be searched and with which prefix. An origin
        // typed by hand that matches none of these opens no search, and the document is then
        // typed.
        if (origen == QLatin1String("Cliente"))
            enlace(QStringLiteral("LALBARAN"), QStringLiteral("AL:"), true);
        else if (origen == QLatin1String("Proveedor"))
            enlace(QStringLiteral("LENTRADA"), QStringLiteral("RE:"), true);
        else if (origen == QLatin1String("Inspeccion"))
            enlace(QStringLiteral("INSPECC"), QStringLiteral("II:"), false);
        else if (origen == QLatin1String("Interno")) {
            // Both are asked: a second choice replaces the first.
            if (Confirmado(QStringLiteral("¿ Desea emitir la No Conformidad de la Orden de Fabricación ?")))
                enlace(QStringLiteral("OORDEN"), QStringLiteral("OF:"), true);
            if (Confirmado(QStringLiteral("¿ Desea emitir la No Conformidad de la Orden de Trabajo ?")))
                enlace(QStringLiteral("ORDENF"), QStringLiteral("OT:"), false);
        }
    } else if (control == EditDeclarante) {
        // An origin other than supplier or customer searches the operators, so an internal
        // declarer is the general case.
        const QString tabla = origen == QLatin1String("Proveedor") ? QStringLiteral("PROVEEDR")
                            : origen == QLatin1String("Cliente")   ? QStringLiteral("CLIENTE")
                                                                   : QStringLiteral("OPERARIO");
        const QVariantList claves = buscar(tabla);
        if (claves.isEmpty())
            return;
        // Declarante holds a name while the search gives a code, hence this second query. The
        // table name is one of the three chosen above, and the code travels as a parameter.
        const TSqlResult r = BaseDatosNC()->Conexion().Execute(
            QStringLiteral("SELECT Nombre FROM ") + NombreTablaReal(tabla) + QStringLiteral(" WHERE Codigo = ?"),
            {claves[0]});
        if (r.ok && !r.rows.isEmpty())
            escribir(QStringLiteral("Declarante"), r.rows[0][0]);
    } else if (control == EditCodigoCuenta) {
        // An account is a supplier's under the origin "Proveedor" and a customer's under any
        // other.
        const QVariantList claves =
            buscar(origen == QLatin1String("Proveedor") ? QStringLiteral("PROVEEDR") : QStringLiteral("CLIENTE"));
        if (!claves.isEmpty())
            escribir(QStringLiteral("CodigoCuenta"), claves[0]);
    } else if (control == EditCodigoArticulo) {
        const QVariantList claves = buscar(QStringLiteral("ARTICULO"));
        if (!claves.isEmpty())
            escribir(QStringLiteral("CodigoArticulo"), claves[0]);
    } else {
        // What is left are the analysis groups; a control without a group field does nothing. Just
        // the code is written here, and the description follows when the field is left and
        // SalirControl() runs.
        const QString grupo = TServicioNoConformidades::CampoGrupo(ControlDe(control));
        if (grupo.isEmpty())
            return;
        const QVariantList claves = buscar(QStringLiteral("GRANALIS"));
        if (!claves.isEmpty())
            escribir(grupo, claves[0]);
    }
    MostrarNombres();
}

void TfCALINCON::GenerarInforme(const QString& Tipo)
{
    const int informe = InformeActual();
    // Runs while browsing, so that the table can be refreshed afterwards without an unfinished
    // edit in it.
    if (informe == 0 || Estado() != TEstadoMaestro::Consulta)
        return;
    int nuevo = 0;
    // Resolver() reports the number of the generated report in nuevo, which is used when the
    // result is Hecha. On EnUso the window leaves the table and its position as they are.
    const TServicioNoConformidades::TResolucion r = m_servicio->Resolver(informe, Tipo, nuevo);
    if (r == TServicioNoConformidades::TResolucion::EnUso)
        return;
    // The service worked outside this table, so the rows are read again before the search for one
    // of them. Success moves to the new report and other outcomes return to the starting one. The
    // origins are renewed too, as the new row may have brought one.
    Table1->Refresh();
    ActualizarOrigenes();
    SituarEnInforme(r == TServicioNoConformidades::TResolucion::Hecha ? nuevo : informe);
    MostrarNombres();
}

void TfCALINCON::pbGenerar_InutilidadClick(QObject*)
{
    GenerarInforme(QStringLiteral("Inutilidad"));
}

void TfCALINCON::pbGenerar2_RecuperableClick(QObject*)
{
    GenerarInforme(QStringLiteral("Recuperable"));
}

QWidget* TfCALINCON::pbImprimirClick(QObject*)
{
    // Null tells the caller that no window was opened. The class is tested again, although the
    // button is disabled without it, because the method can be called without the button.
    if (!TRegistroClases::Instance().TieneVentana(ClaseListado()) || InformeActual() == 0)
        return nullptr;
    // The listing is a program of its own: its right is checked as the other openers check theirs.
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo,
                                                              QStringLiteral("Listado de Informes de No Conformidad")))
        return nullptr;
    TForm* listado = TRegistroClases::Instance().CrearVentana(ClaseListado(), nullptr);
    if (!listado)
        return nullptr;
    const QVariant numero = InformeActual();
    const QVariant fecha = Table1->FieldByName(QStringLiteral("Fecha"))->Value();
    // Number and date are given as both ends of the range: report 57 is listed from 57 to 57. They
    // must be set before show(), since the listing reads its presets at the first show event and a
    // later value would be missed.
    listado->setProperty("DesdeNumeroInformeInicial", numero);
    listado->setProperty("HastaNumeroInformeInicial", numero);
    listado->setProperty("DesdeFechaInicial", fecha);
    listado->setProperty("HastaFechaInicial", fecha);
    listado->show();
    return listado;
}

void TfCALINCON::pbDocumentacionElectronicaClick(QObject*)
{
    DocumentacionElectronica1Click();
}
