/*
 * Edits a control plan held in one header table, GCNTROL, and two detail tables, LGCNTROL and
 * HGCNTROL, each with its grid on a tab of its own. Scroll, insert, cancel and post on Table1 lead
 * to RegistroCambiado, which narrows both detail tables to the current code, so the grids follow
 * the header. The header has to be stored before its details are worked on: entering a grid posts
 * it, and so does the accept button before it posts a detail row. State changes of the three data
 * sources meet in AplicarEstadoDetalle, which decides the commands on offer.
 */
#include "quality/windows/TfCALIGAMA.h"

#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/dialogs/masters/BotonDocumentacion.h"
#include "core/dialogs/masters/GrabacionLineaMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Key of the header and link column of both detail tables. EliminarDependientes spells the column
// out again in its SQL, so a rename has to reach that text too.
const QString kCodigoGama = QStringLiteral("Codigo");
// Present in the header and in the lines: a new line takes its value from the header's.
const QString kModalidadGama = QStringLiteral("Modalidad");
const QString kEspecificacionGama = QStringLiteral("Especificacion");

// The colour comes from the application's palette and not from the control's, whose Base may
// already have been changed by an earlier call.
void ColorClaveGama(QWidget* Control, bool Editable)
{
    QPalette paleta = Control->palette();
    paleta.setColor(QPalette::Base, QApplication::palette().color(Editable ? QPalette::Base : QPalette::Button));
    Control->setPalette(paleta);
}

// Field names are read as Latin-1 and titles as UTF-8, because the titles carry accents.
struct TColumnaGama {
    const char* campo;
    const char* titulo;
    int ancho;
};
} // namespace

// A detail grid of the plan: entering it saves the plan first; Ctrl+Delete deletes its row.
class TRejillaGamaControl : public TXOQDBGrid
{
public:
    TRejillaGamaControl(TfCALIGAMA* Ventana, TXOQTable* Tabla, QWidget* parent)
        : TXOQDBGrid(parent)
        , m_ventana(Ventana)
        , m_tabla(Tabla)
    {
    }

protected:
    // The plan is dealt with before the grid sees the focus. A false answer only leaves the
    // selected column as it was; the event still reaches the base class.
    void focusInEvent(QFocusEvent* event) override
    {
        if (m_ventana->EntrarEnDetalle())
            SetSelectedIndex(0);
        TXOQDBGrid::focusInEvent(event);
    }
    bool TeclaGrid(QKeyEvent* event) override
    {
        // The key counts as handled even when the deletion is refused or declined, so the base
        // grid never acts on it. Ctrl with further modifiers enters here too, and
        // EliminarFilaDetalle gets them all to decide.
        if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
            m_ventana->EliminarFilaDetalle(m_tabla, event->modifiers());
            return true;
        }
        return TXOQDBGrid::TeclaGrid(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Serves both grids, each with its own table. The row is put in edit before the base class
        // handles the click, and the answer is not needed here because a failed edit has already
        // shown its message.
        m_ventana->DBGrid1DblClick(m_tabla);
        TXOQDBGrid::mouseDoubleClickEvent(event);
    }

private:
    // The window and the table are only referred to; the grid does not delete them.
    TfCALIGAMA* m_ventana;
    TXOQTable* m_tabla;
};

// The characteristics grid's cells: the memos shown as TextoCeldaCaracteristica says; the
// editors stay the grid's.
class TDelegadoGamaControl : public TDelegadoRejilla
{
public:
    explicit TDelegadoGamaControl(TDBGrid* Grid) : TDelegadoRejilla(Grid) {}

protected:
    // The base class fills option->text first, as that is the text being replaced. Only what is
    // painted changes, not the field's value. The column test keeps Items() from being asked for a
    // column the grid does not have.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        TDelegadoRejilla::initStyleOption(option, index);
        if (index.column() < Rejilla()->Columns.Count())
            option->text = TfCALIGAMA::TextoCeldaCaracteristica(Rejilla()->Columns.Items(index.column())->FieldName,
                                                                option->text);
    }
};

// Shared by the cell delegate and TextoMostrado, so both give the same text. DescripcionAmpliada
// shows " ..." whether or not it holds anything.
QString TfCALIGAMA::TextoCeldaCaracteristica(const QString& Campo, const QString& Texto)
{
    if (Campo == QLatin1String("DescripcionAmpliada"))
        return QStringLiteral(" ...");
    // "Parar\r\nAvisar" is shown as "Parar Avisar", so that the memo fits on one row. The
    // replacement works on a copy because it changes the string in place.
    if (Campo == QLatin1String("PlanReaccion"))
        return QString(Texto).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return Texto;
}

// Gives the text a cell shows without painting it. A column out of range gives an empty text; the
// row is passed on unchecked.
QString TfCALIGAMA::TextoMostrado(int FilaVista, int Columna) const
{
    if (Columna < 0 || Columna >= DBGrid1->Columns.Count())
        return {};
    const TColumn* columna = DBGrid1->Columns.Items(Columna);
    return TextoCeldaCaracteristica(columna->FieldName, DBGrid1->TextoCelda(FilaVista, columna));
}

// Choices of the header's combo box. The lines' column has its own shorter list, set in the
// constructor.
const QStringList& TfCALIGAMA::Modalidades()
{
    static const QStringList modalidades{QStringLiteral("Auto"), QStringLiteral("Normal"), QStringLiteral("SemiAuto"),
                                         QStringLiteral("Documento"), QStringLiteral("Externa")};
    return modalidades;
}

// Splitting at every dot leaves two empty parts between the limits: "10...20" gives "10", "", ""
// and "20", so the limits are parts 0 and 3. The separator must stay the one EspecificacionNueva
// writes.
std::pair<QString, QString> TfCALIGAMA::PropuestasEspecificacion(const QString& Especificacion)
{
    return {ExtraerElemento(0, Especificacion, QStringLiteral(".")),
            ExtraerElemento(3, Especificacion, QStringLiteral("."))};
}

// "10" and "20" give "10...20", and "10" with an empty upper limit gives "10...". Two empty limits
// keep the present text, so clearing both answers does not clear the specification.
QString TfCALIGAMA::EspecificacionNueva(const QString& Actual, const QString& Desde, const QString& Hasta)
{
    if (Desde.isEmpty() && Hasta.isEmpty())
        return Actual;
    return Desde + QStringLiteral("...") + Hasta;
}

// The order of construction matters: the detail tables and their sources exist before the grids
// bound to them, and the handlers of Table1 are in place before Iniciar. The closing
// RegistroCambiado sets the ranges and buttons for whatever record is current by then.
TfCALIGAMA::TfCALIGAMA(QWidget* parent)
    : TfMaestro(QStringLiteral("TfCALIGAMA"), QStringLiteral("GCNTROL"), kCodigoGama, TTipoClave::Texto, parent)
{
    Textos.Titulo = QStringLiteral("Maestro de Gamas de Control");
    Textos.PreguntaEliminar = QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?");
    Textos.FalloEliminar = QStringLiteral("¡ Se ha producido un error eliminando el registro !");
    SetCaption(Textos.Titulo);
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    CrearCabecera();
    Table2 = CrearDetalle(QStringLiteral("Table2"), QStringLiteral("LGCNTROL"), DataSource2);
    Table3 = CrearDetalle(QStringLiteral("Table3"), QStringLiteral("HGCNTROL"), DataSource3);
    PageControl2 = new QTabWidget(Cuerpo());
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    auto* pagLineas = new QWidget(PageControl2);
    pagLineas->setObjectName(QStringLiteral("PagOperaciones"));
    auto* pagHistorico = new QWidget(PageControl2);
    pagHistorico->setObjectName(QStringLiteral("PagComponentes"));
    PageControl2->addTab(pagLineas, QStringLiteral("Generales"));
    PageControl2->addTab(pagHistorico, QStringLiteral("Histórico"));
    DBGrid1 = CrearRejilla(QStringLiteral("DBGrid1"), Table2, DataSource2, pagLineas);
    DBGrid2 = CrearRejilla(QStringLiteral("DBGrid2"), Table3, DataSource3, pagHistorico);
    // The order here is the order of the grid's columns, and the code below addresses some of them
    // by position.
    const TColumnaGama lineas[] = {{"Linea", "Línea", 45},
                                   {"Descripcion", "Descripción", 200},
                                   {"DescripcionAmpliada", "...", 30},
                                   {"Especificacion", "Especificación", 120},
                                   {"NCA", "NCA", 80},
                                   {"TipoCaracteristica", "Tipo Característica", 100},
                                   {"Muestra", "Muestra", 70},
                                   {"Frecuencia", "Frecuencia", 100},
                                   {"Instrumento", "Instrumento", 100},
                                   {"MetodoAnalisis", "Método Análisis", 100},
                                   {"Condiciones", "Condiciones", 100},
                                   {"Modalidad", "Modalidad", 70},
                                   {"PlanReaccion", "Plan Reacción", 150},
                                   {"Observaciones", "Observaciones", 200}};
    for (const TColumnaGama& c : lineas) {
        TColumn* columna = DBGrid1->Columns.Add();
        columna->FieldName = QString::fromLatin1(c.campo);
        columna->Title.Caption = QString::fromUtf8(c.titulo);
        columna->Width = c.ancho;
    }
    // Positions in the list above: DescripcionAmpliada, Especificacion and PlanReaccion, the three
    // fields DBGrid1EditButtonClick handles. Positions 5 and 11 below are TipoCaracteristica and
    // Modalidad. A column inserted before any of them shifts these numbers.
    for (int i : {2, 3, 12})
        DBGrid1->Columns[i]->ButtonStyle = cbsEllipsis;
    DBGrid1->Columns[5]->PickList = {QStringLiteral("Critica"), QStringLiteral("Principal"), QStringLiteral("Secundaria"),
                                     QStringLiteral("Seguridad")};
    // The same two values NuevaFilaDetalle gives a new line.
    DBGrid1->Columns[11]->PickList = {QStringLiteral("Auto"), QStringLiteral("Normal")};
    DBGrid1->OnEditButtonClick = [this](QObject* Sender) { DBGrid1EditButtonClick(Sender); };
    DBGrid1->setItemDelegate(new TDelegadoGamaControl(DBGrid1));
    const TColumnaGama historico[] = {{"Linea", "Línea", 45}, {"Nivel", "Nivel", 60}, {"Modificacion", "Modificación", 300}};
    for (const TColumnaGama& c : historico) {
        TColumn* columna = DBGrid2->Columns.Add();
        columna->FieldName = QString::fromLatin1(c.campo);
        columna->Title.Caption = QString::fromUtf8(c.titulo);
        columna->Width = c.ancho;
    }
    Cuerpo()->layout()->addWidget(PageControl2);
    // Connected once both pages are in, because adding the first page already emits
    // currentChanged.
    connect(PageControl2, &QTabWidget::currentChanged, this, [this](int) { PageControl2Change(); });

    pbDuplicar = new QPushButton(PanelNavegador);
    pbDuplicar->setObjectName(QStringLiteral("pbDuplicar"));
    pbDuplicar->setText(QStringLiteral("Duplicar"));
    pbDuplicar->setToolTip(QStringLiteral("Duplicar la gama actual en otra nueva"));
    PanelNavegador->layout()->addWidget(pbDuplicar);
    connect(pbDuplicar, &QPushButton::clicked, this, [this] { pbDuplicarClick(pbDuplicar); });
    pbDocumentacionElectronica = CrearBotonDocumentacion(*this, PanelNavegador);
    pbImprimir = new QPushButton(PanelNavegador);
    pbImprimir->setObjectName(QStringLiteral("pbImprimir"));
    pbImprimir->setText(QStringLiteral("Imprimir"));
    pbImprimir->setToolTip(QStringLiteral("Imprimir la gama actual"));
    PanelNavegador->layout()->addWidget(pbImprimir);
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(pbImprimir); });

    // Each of these events can change the current code, and the detail tables do not follow it by
    // themselves.
    Table1->DataSet()->AfterScroll = [this](TDataSet*) { RegistroCambiado(); };
    Table1->DataSet()->AfterInsert = [this](TDataSet*) { RegistroCambiado(); };
    Table1->DataSet()->AfterCancel = [this](TDataSet*) { RegistroCambiado(); };
    // The handler found here is wrapped, not replaced: it runs first, and then the detail ranges
    // are set for the code as it was posted.
    auto despuesDeGrabar = Table1->DataSet()->AfterPost;
    Table1->DataSet()->AfterPost = [this, despuesDeGrabar](TDataSet* ds) {
        if (despuesDeGrabar)
            despuesDeGrabar(ds);
        RegistroCambiado();
    };
    // The header's own state handler is kept, and AplicarEstadoDetalle calls it before looking at
    // the details.
    m_estadoCabecera = DataSource1->FOldStateChangeEvent;
    DataSource1->FOldStateChangeEvent = [this](TDataSource*) { AplicarEstadoDetalle(); };
    Iniciar();
    RegistroCambiado();
}

// The handlers capture this window, while the detail tables and their sources are its children and
// are destroyed only after this body has run. Clearing the handlers keeps a late state change or
// scroll from calling into a window already half destroyed.
TfCALIGAMA::~TfCALIGAMA()
{
    for (TXOQDataSource* fuente : {DataSource1, DataSource2, DataSource3})
        fuente->FOldStateChangeEvent = nullptr;
    Table1->DataSet()->AfterPost = nullptr;
    Table1->DataSet()->AfterScroll = nullptr;
    Table1->DataSet()->AfterInsert = nullptr;
    Table1->DataSet()->AfterCancel = nullptr;
    for (TXOQTable* tabla : {Table2, Table3}) {
        tabla->OnNewRecord = nullptr;
        tabla->DataSet()->BeforeInsert = nullptr;
    }
}

void TfCALIGAMA::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* formulario = new QFormLayout(panel);
    // Receives the same object twice, as data control and as widget, because binding needs the
    // first and the form layout the second.
    const auto enlazar = [this](TDataControl* Control, QFormLayout* Formulario, QWidget* Widget, const QString& Campo,
                                const QString& Etiqueta) {
        Control->SetDataSource(DataSource1);
        Control->SetDataField(Campo);
        Formulario->addRow(Etiqueta, Widget);
    };
    EditCodigo = new TDBEdit(panel);
    EditCodigo->SetName(QStringLiteral("EditCodigo"));
    enlazar(EditCodigo, formulario, EditCodigo, kCodigoGama, QStringLiteral("Código"));
    // While OnExit runs the focus is still on its way to another control, so it is taken back on
    // the next turn of the event loop. With EditCodigo as context, the call is dropped if the
    // control is destroyed before then.
    EditCodigo->OnExit = [this](QObject*) {
        if (!SalirCodigo())
            QTimer::singleShot(0, EditCodigo, [this] { EditCodigo->setFocus(Qt::OtherFocusReason); });
    };
    EditDescripcion = new TDBEdit(panel);
    EditDescripcion->SetName(QStringLiteral("EditDescripcion"));
    enlazar(EditDescripcion, formulario, EditDescripcion, QStringLiteral("Descripcion"), QStringLiteral("Descripción"));

    PageControl1 = new QTabWidget(panel);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* general = new QWidget(PageControl1);
    auto* formGeneral = new QFormLayout(general);
    EditNivelModificacion = new TDBEdit(general);
    EditNivelModificacion->SetName(QStringLiteral("EditNivelModificacion"));
    enlazar(EditNivelModificacion, formGeneral, EditNivelModificacion, QStringLiteral("NivelModificacion"),
            QStringLiteral("Nivel de Modificación Actual"));
    EditModalidad = new TDBComboBox(general);
    EditModalidad->SetName(QStringLiteral("EditModalidad"));
    EditModalidad->SetItems(Modalidades());
    // A pure drop-down list: the user can pick a value but not type another one.
    EditModalidad->SetStyle(csDropDownList);
    enlazar(EditModalidad, formGeneral, EditModalidad, kModalidadGama, QStringLiteral("Modalidad"));
    PiezasContables = new TDBCheckBox(general, QStringLiteral("Piezas Contables"));
    PiezasContables->setObjectName(QStringLiteral("PiezasContables"));
    // The field stores these texts, not a boolean; ValoresNuevaFila has to use the same "SI".
    PiezasContables->ValueChecked = QStringLiteral("SI");
    PiezasContables->ValueUnchecked = QStringLiteral("NO");
    enlazar(PiezasContables, formGeneral, PiezasContables, QStringLiteral("PiezasContables"), QString());
    auto* observaciones = new QWidget(PageControl1);
    auto* formObservaciones = new QFormLayout(observaciones);
    EditObservaciones = new TDBMemo(observaciones);
    EditObservaciones->setObjectName(QStringLiteral("EditObservaciones"));
    enlazar(EditObservaciones, formObservaciones, EditObservaciones, QStringLiteral("Observaciones"), QString());
    PageControl1->addTab(general, QStringLiteral("General"));
    PageControl1->addTab(observaciones, QStringLiteral("Observaciones"));
    formulario->addRow(PageControl1);
    Cuerpo()->layout()->addWidget(panel);
}

// Builds a detail table with its data source and hands the source back through Fuente. The table
// is left without a range; RegistroCambiado sets it.
TXOQTable* TfCALIGAMA::CrearDetalle(const QString& Nombre, const QString& Tabla, TXOQDataSource*& Fuente)
{
    auto* tabla = new TXOQTable(this);
    tabla->SetName(Nombre);
    tabla->SetTableName(NombreTablaReal(Tabla));
    // The rows follow the plan by hand (RegistroCambiado); the link is named for the copy to
    // other companies, which copies them with every plan it copies.
    tabla->SetMasterFields(kCodigoGama);
    // Takes a snapshot of the current row when adding with duplication is on. Both detail tables
    // share m_filaDuplicada, so it is emptied first: an insert with nothing to copy must not
    // receive the values of an earlier one.
    tabla->DataSet()->BeforeInsert = [this](TDataSet* ds) {
        // The row to copy from is the one current before the insert.
        m_filaDuplicada.clear();
        if (!AgregarConDuplicacionActivo() || ds->IsEmpty())
            return;
        for (int i = 0; i < ds->FieldCount(); ++i) {
            TField* f = ds->Fields(i);
            // The code comes from the header in NuevaFilaDetalle, and a copied Linea would repeat
            // the number of the row it came from.
            if (f->FieldName() != kCodigoGama && f->FieldName() != QLatin1String("Linea"))
                m_filaDuplicada.insert(f->FieldName(), f->Value());
        }
    };
    // Runs after BeforeInsert, when the snapshot is ready to be written into the new row.
    tabla->OnNewRecord = [this, tabla](TDataSet* ds) { NuevaFilaDetalle(tabla, ds); };
    Fuente = new TXOQDataSource(this);
    // Takes the last character of the table's name, "Table2" giving "DataSource2", so Nombre has
    // to end in its digit.
    Fuente->setObjectName(QStringLiteral("DataSource") + Nombre.right(1));
    Fuente->SetTabla(tabla);
    Fuente->AutoEdit = true;
    Fuente->FOldStateChangeEvent = [this](TDataSource*) { AplicarEstadoDetalle(); };
    return tabla;
}

TRejillaGamaControl* TfCALIGAMA::CrearRejilla(const QString& Nombre, TXOQTable* Tabla, TXOQDataSource* Fuente,
                                               QWidget* Pagina)
{
    auto* layout = new QVBoxLayout(Pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* rejilla = new TRejillaGamaControl(this, Tabla, Pagina);
    rejilla->setObjectName(Nombre);
    rejilla->SetDataSource(Fuente);
    layout->addWidget(rejilla);
    // Called once names, table, link field and handlers are set, the table before the source that
    // points to it.
    Tabla->Loaded();
    Fuente->Loaded();
    return rejilla;
}

// Reads the record in memory, so during an insertion it gives the code written to the field so
// far. A closed table or a missing field gives an empty text.
QString TfCALIGAMA::CodigoActual() const
{
    TField* campo = Table1->Active() ? Table1->FindField(kCodigoGama) : nullptr;
    return campo ? campo->AsString() : QString();
}

// Brings the detail tables and the buttons into line with the current header. It is called from
// data events and after the key is left, and may be repeated without harm because it sets
// everything anew.
void TfCALIGAMA::RegistroCambiado()
{
    // An empty table has no plan only while browsing: during an insertion into an empty table
    // there is a record, and its code counts.
    const bool sinGama = !Table1->Active() || (Table1->IsEmpty() && Estado() == TEstadoMaestro::Consulta);
    const QString codigo = sinGama ? QString() : CodigoActual();
    // Equal ends confine the table to one code: "G1" to "G1" leaves only the rows of G1. Without a
    // plan the range is the empty code, so the rows of the previous plan do not stay in view.
    for (TXOQTable* tabla : {Table2, Table3})
        if (tabla && tabla->Active())
            tabla->SetRange({codigo}, {codigo});
    if (pbDocumentacionElectronica)
        MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
    // Printing depends on a listing window being registered; pbImprimirClick tests it again
    // because it can also be called directly.
    if (pbImprimir)
        pbImprimir->setEnabled(TRegistroClases::Instance().TieneVentana(ClaseListado()));
}

QVariantMap TfCALIGAMA::ValoresNuevaFila() const
{
    return {{QStringLiteral("PiezasContables"), QStringLiteral("SI")}, {kModalidadGama, QStringLiteral("Normal")}};
}

QString TfCALIGAMA::PreguntaEliminar() const
{
    return Textos.PreguntaEliminar;
}

// An insertion and an edit are treated alike, as the state is ignored. Cancel comes before the
// message, so the header is no longer in edit while the warning is open. Without an exception the
// reason stays blank.
bool TfCALIGAMA::TratarFalloGrabacion(TEstadoMaestro, const std::exception* Error)
{
    // The plan's changes go; the warning says what the database answered.
    Table1->Cancel();
    MensajeAviso(QStringLiteral("¡No es posible grabar el registro!. Motivo: ") +
                 (Error ? QString::fromUtf8(Error->what()) : QString()));
    return true;
}

// Any state other than browsing counts, so a row being inserted holds the window as much as one
// being edited.
bool TfCALIGAMA::DetalleEditando() const
{
    for (TXOQTable* tabla : {Table2, Table3})
        if (tabla && tabla->Active() && tabla->State() != dsBrowse)
            return true;
    return false;
}

// ---- state ----

void TfCALIGAMA::AplicarEstadoDetalle()
{
    // Changing the commands can raise further state events on the three sources that share this
    // handler; the flag makes such a nested call return at once.
    if (m_aplicandoEstado)
        return;
    m_aplicandoEstado = true;
    // The header's handler goes first. Called last, it would put back the commands of a header at
    // rest over those set below for a detail row in edit.
    if (m_estadoCabecera)
        m_estadoCabecera(DataSource1);
    m_aplicandoEstado = false;
    // While the header itself is being edited or inserted, what its own handler has set stands.
    if (!DetalleEditando() || Estado() != TEstadoMaestro::Consulta)
        return;
    // A line or history row being edited holds the commands as an edited plan does.
    AplicarComandos(TEstadoMaestro::Edicion);
}

// ---- key ----

void TfCALIGAMA::EnfocarClave()
{
    // Both tab sets return to their first page. A real change of PageControl2 passes through
    // PageControl2Change, just as a click on the tab does.
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    EditCodigo->setFocus(Qt::OtherFocusReason);
}

void TfCALIGAMA::AplicarEstadoClave(bool Editable)
{
    EditCodigo->SetReadOnly(!Editable);
    ColorClaveGama(EditCodigo, Editable);
}

// Tells whether the focus may leave the code. Only an insertion is checked, since the key is not
// being given in the other states.
bool TfCALIGAMA::SalirCodigo()
{
    if (!Table1->Active() || Estado() != TEstadoMaestro::Insercion)
        return true;
    // The typed text has to be in the field first, because SalirClave is given the field's value
    // and not the control's.
    EditCodigo->EscribirCampo();
    if (!SalirClave(Table1->FieldByName(CampoClave)->Value()))
        return Estado() != TEstadoMaestro::Insercion; // an abandoned plan lets the focus go
    // The details now follow the code just accepted.
    RegistroCambiado();
    return true;
}

// ---- lines and history ----

bool TfCALIGAMA::EntrarEnDetalle()
{
    // While browsing there is nothing to save, and the answer is only whether a plan exists.
    // Otherwise the details open only if the header could be saved.
    if (Estado() == TEstadoMaestro::Consulta)
        return !Table1->IsEmpty();
    return GrabarDatos();
}

// Fills a new detail row in three steps: the link to the header, the copied values if any, and the
// defaults. The link is set for both tables, since a row without it would fall outside the range.
void TfCALIGAMA::NuevaFilaDetalle(TXOQTable* Tabla, TDataSet* DataSet)
{
    DataSet->FieldByName(kCodigoGama)->SetValue(CodigoActual());
    for (auto it = m_filaDuplicada.cbegin(); it != m_filaDuplicada.cend(); ++it)
        DataSet->FieldByName(it.key())->SetValue(it.value());
    // History rows have no defaults, and a duplicated line keeps its copied modality and
    // specification, which the lines below would overwrite.
    if (Tabla != Table2 || !m_filaDuplicada.isEmpty())
        return;
    // A header in "Auto" gives lines in "Auto"; the other modalities, "Externa" for instance, give
    // "Normal".
    const bool automatica = Table1->FieldByName(kModalidadGama)->AsString() == QLatin1String("Auto");
    DataSet->FieldByName(kModalidadGama)->SetValue(automatica ? QStringLiteral("Auto") : QStringLiteral("Normal"));
    DataSet->FieldByName(kEspecificacionGama)->SetValue(QString());
}

bool TfCALIGAMA::GrabarDetalle(TXOQTable* Tabla)
{
    return GrabarLineaMaestro(Tabla, Tabla == Table2 ? static_cast<QWidget*>(DBGrid1) : DBGrid2);
}

// Puts the row in edit, for either table. The answer is true only if the row really ended in edit;
// an empty table or a row already being edited gives false without a message.
bool TfCALIGAMA::DBGrid1DblClick(TXOQTable* Tabla)
{
    if (!Tabla->Active() || Tabla->IsEmpty() || Tabla->State() != dsBrowse)
        return false;
    try {
        Tabla->Edit();
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡El registro está bloqueado por otro usuario!"));
        return false;
    }
    return Tabla->State() == dsEdit;
}

// Deletes the current row of either table after a confirmation. The header must be at rest, so a
// plan not yet saved cannot lose rows. The answer is true only when the deletion went through.
bool TfCALIGAMA::EliminarFilaDetalle(TXOQTable* Tabla, Qt::KeyboardModifiers Modificadores)
{
    if (!Tabla->Active() || Tabla->IsEmpty() || !EliminacionLineaPermitida(EstadoMaestro(Tabla->State()), Modificadores) ||
        Estado() != TEstadoMaestro::Consulta)
        return false;
    QString respuesta;
    // "NO" is the proposed answer, and nothing but "SI" goes on.
    if (MensajeConfirmacion(TextosComunes::PreguntaEliminarLinea, QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return false;
    bool eliminada = false;
    try {
        // Returning true reports success to the transaction; Delete reports failure by throwing. A
        // thrown error and a false result end in the same message below.
        eliminada = EnTransaccion(fGENEINIC ? fGENEINIC->Database : nullptr, [Tabla] {
            Tabla->Delete();
            return true;
        });
    } catch (const std::exception&) {
        eliminada = false;
    }
    if (!eliminada)
        MensajeAviso(TextosComunes::LineaNoEliminable);
    return eliminada;
}

void TfCALIGAMA::DBGrid1EditButtonClick(QObject*)
{
    if (!Table2->Active() || Table1->IsEmpty())
        return;
    TField* campo = DBGrid1->SelectedField();
    if (!campo)
        return;
    const QString nombre = campo->FieldName();
    // The specification is asked for as two limits, not as free text, so it has its own path.
    if (nombre == kEspecificacionGama) {
        EditarEspecificacion();
        return;
    }
    // The suffix also works as a filter: a field other than these two gets none, and the method
    // leaves before touching the row.
    const QString sufijo = nombre == QLatin1String("DescripcionAmpliada") ? QStringLiteral(" - Descripción Ampliada")
                         : nombre == QLatin1String("PlanReaccion")        ? QStringLiteral(" - Plan de Reacción")
                                                                          : QString();
    if (sufijo.isEmpty())
        return;
    try {
        // The row must be in edit before the field can be set. One already being edited or
        // inserted is taken as it is, as a second Edit is not needed.
        if (Table2->State() == dsBrowse)
            Table2->Edit();
    } catch (const std::exception&) {
        return;
    }
    const QString titulo = QStringLiteral("Linea ") + Table2->FieldByName(QStringLiteral("Linea"))->AsString() + sufijo;
    campo->SetValue(TfGENEVMEM::Instancia()->VisualizarAsignarCampoTexto(Table2->DataSet(), titulo, nombre));
}

void TfCALIGAMA::EditarEspecificacion()
{
    try {
        if (Table2->State() == dsBrowse)
            Table2->Edit();
    } catch (const std::exception&) {
        return;
    }
    TField* campo = Table2->FieldByName(kEspecificacionGama);
    // The present limits are what the two prompts propose. From "10...20", answering "12" and "20"
    // gives "12...20".
    auto [desde, hasta] = PropuestasEspecificacion(campo->AsString());
    MensajePeticion(QStringLiteral("Introduzca el valor Desde para ") + kEspecificacionGama + QStringLiteral(":"), desde);
    MensajePeticion(QStringLiteral("Introduzca el valor Hasta para ") + kEspecificacionGama + QStringLiteral(":"), hasta);
    const QString nueva = EspecificacionNueva(campo->AsString(), desde, hasta);
    // An unchanged answer writes nothing, so the field is not marked as modified for no reason.
    if (nueva != campo->AsString())
        campo->SetValue(nueva);
}

void TfCALIGAMA::BuscarDatosDBEdit(QObject* Sender)
{
    // The search serves only the key of a plan being inserted, and only if a search function has
    // been installed.
    if (Sender != EditCodigo || Estado() != TEstadoMaestro::Insercion || !InteraccionDatos().BuscarRegistro)
        return;
    const QVariant elegido = InteraccionDatos().BuscarRegistro(QStringLiteral("ARTICULO"), QString());
    // A null value means nothing was chosen, and the code already typed stays.
    if (elegido.isNull())
        return;
    // The search may answer with a list of keys or with a single value. A list gives its first
    // key; a plain value converts to an empty list and is then used itself.
    const QVariantList claves = elegido.toList();
    Table1->FieldByName(kCodigoGama)->SetValue((claves.isEmpty() ? elegido : claves.first()).toString());
}

// Runs when the page has already changed, so a change is refused by going back.
void TfCALIGAMA::PageControl2Change()
{
    // A line or history row being edited keeps its page.
    const bool lineas = Table2->Active() && Table2->State() != dsBrowse;
    const bool historico = Table3->Active() && Table3->State() != dsBrowse;
    if (!lineas && !historico)
        return;
    const int pagina = lineas ? 0 : 1;
    // Being on the page of the edited row needs no warning.
    if (PageControl2->currentIndex() == pagina)
        return;
    MensajeAviso(QStringLiteral("¡Debe terminar la edición antes de cambiar de carpeta!"));
    // Keeps the way back from being reported as one more page change.
    const QSignalBlocker bloqueo(PageControl2);
    PageControl2->setCurrentIndex(pagina);
}

// ---- commands ----

void TfCALIGAMA::pbConformeClick(QObject*)
{
    // The header is saved first because detail rows carry its code; if that fails, no detail row
    // is tried.
    if (Estado() != TEstadoMaestro::Consulta && !GrabarDatos())
        return;
    // Stops at the first row that cannot be saved, leaving a later table as it is.
    for (TXOQTable* tabla : {Table2, Table3})
        if (tabla->Active() && tabla->State() != dsBrowse && !GrabarDetalle(tabla))
            return;
}

void TfCALIGAMA::pbCancelarClick(QObject*)
{
    // Detail rows are cancelled before the header, whose cancel sets the detail ranges again and
    // would do so under a row still in edit.
    for (TXOQTable* tabla : {Table2, Table3})
        if (tabla->Active() && tabla->State() != dsBrowse)
            tabla->Cancel();
    TfMaestro::pbCancelarClick();
}

void TfCALIGAMA::Eliminar1Click(QObject*)
{
    // A plan is not deleted while one of its rows is open, as that row would be deleted from the
    // database under the edit.
    if (DetalleEditando())
        return;
    TfMaestro::Eliminar1Click();
}

bool TfCALIGAMA::EliminarDependientes()
{
    // Lines and history go in the deletion's transaction: a plan never loses only some of them,
    // and none is left to turn up under a later plan of the same code.
    TSqlConnection* conexion = Table1->Conexion();
    if (!conexion)
        return false;
    const QString codigo = CodigoActual();
    // Deletes directly by code, not through the detail tables and their ranges. The code is bound
    // as a parameter, and the first statement that fails ends the loop with false.
    for (const QString& tabla : {QStringLiteral("LGCNTROL"), QStringLiteral("HGCNTROL")})
        if (!conexion->Execute(QStringLiteral("DELETE FROM ") + NombreTablaReal(tabla) + QStringLiteral(" WHERE Codigo = ?"),
                               {codigo})
                 .ok)
            return false;
    return true;
}

void TfCALIGAMA::pbDuplicarClick(QObject*)
{
    if (!ModuloDatos || !Table1->Active() || Table1->IsEmpty() || Estado() != TEstadoMaestro::Consulta)
        return;
    // LGCNTROL is the only detail table passed along; the history table is not named in this call.
    const QString resultado =
        ModuloDatos->DuplicarCabecerasLineas(QStringLiteral("GCNTROL"), {CodigoActual()}, QStringLiteral("LGCNTROL"));
    // "Error: " is seven characters long, so mid(7) leaves just the reason. A result without that
    // prefix is not shown.
    if (resultado.startsWith(QLatin1String("Error: ")))
        MensajeAviso(resultado.mid(7));
    // Reads the table again whatever the result, and sets the detail ranges for the record that is
    // then current.
    Table1->Refresh();
    RegistroCambiado();
}

// Gives the opened listing, or nullptr when its window is not registered, there is no plan, access
// is refused or the window cannot be created.
QWidget* TfCALIGAMA::pbImprimirClick(QObject*)
{
    if (!TRegistroClases::Instance().TieneVentana(ClaseListado()) || !Table1->Active() || Table1->IsEmpty())
        return nullptr;
    // The listing is a program of its own: its right is checked as the other openers check theirs.
    if (ModuloDatos &&
        !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Listado de Gamas de Control")))
        return nullptr;
    TForm* listado = TRegistroClases::Instance().CrearVentana(ClaseListado(), nullptr);
    if (!listado)
        return nullptr;
    const QString codigo = CodigoActual();
    // Both ends carry the same code, so the listing starts with a range of this one plan. They are
    // set before show, so that the window already has them when it appears.
    listado->setProperty("DesdeGamaInicial", codigo);
    listado->setProperty("HastaGamaInicial", codigo);
    listado->show();
    return listado;
}

void TfCALIGAMA::pbDocumentacionElectronicaClick(QObject*)
{
    DocumentacionElectronica1Click();
}
