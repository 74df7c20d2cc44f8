/*
 * Runs the maintenance window for production routings: a header row in Table1, with its
 * operations, components and alternative operations in three detail tables, each with its own
 * grid. Moving on the header leads to RegistroCambiado, which reloads the calculated names and
 * sets the range of the detail tables; moving on an operation leads to OperacionCambiada, which
 * does the same for its alternatives. Edits from fields, grids, posts and the confirm button all
 * pass through ValidacionDatos, whose argument tells which checks apply. The rules and the
 * set-wide statements belong to the TRutaProduccion object returned by Rutas, while this class
 * keeps the state between events, such as the values before an edit. The tables must exist before
 * the grids, and the handlers are dropped in the destructor because they capture the window.
 */
#include "production/masters/windows/TfPRODRUTA.h"

#include "core/data/components/FilasTabla.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "production/masters/windows/TRejillaRuta.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// Serves both as an item of the situation list and as the value RegistroCambiado compares with to
// paint it red, so the two uses must keep the same text.
const QString kDiscontinuada = QStringLiteral("Discontinuada");
const QString kTerminarEdicion = QStringLiteral("¡Debe terminar la edición antes de cambiar de carpeta!");

// True while the table holds input that is not yet posted. A null or closed table counts as not
// editing, so callers can pass a table without testing it first.
bool EditandoTabla(const TXOQTable* Tabla)
{
    return Tabla && Tabla->Active() &&
           (Tabla->State() == dsEdit || Tabla->State() == dsInsert || Tabla->State() == dsSetKey);
}

// The key edits show the button face while they take no input, the window colour otherwise.
void ColorClaveRuta(QWidget* Control, bool Editable)
{
    // Works on a copy of the control's own palette and replaces one role, so other colours set on
    // the control survive.
    QPalette paleta = Control->palette();
    paleta.setColor(QPalette::Base, QApplication::palette().color(Editable ? QPalette::Base : QPalette::Button));
    Control->setPalette(paleta);
}
} // namespace

// Builds the controls first, then hooks the events, then starts the base window and finally adapts
// tabs and columns to the configuration. The handlers use the detail tables and labels, so they
// cannot be hooked before CrearCabecera and CrearPaginas have run.
TfPRODRUTA::TfPRODRUTA(QWidget* parent)
    : TfMaestro(QStringLiteral("TfPRODRUTA"), QStringLiteral("RUTA"), QStringLiteral("CodigoArticulo"),
                TTipoClave::Texto, parent)
{
    Textos = {QStringLiteral("Maestro de Rutas"),
              QStringLiteral("¡ Imposible modificar el registro. Es posible que esté siendo modificado por otro "
                             "usuario. !"),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?"),
              QStringLiteral("¡ Este registro no puede eliminarse !")};
    SetCaption(Textos.Titulo);
    // One article can have several routes, so a routing is identified by both fields; the single
    // field given to the base constructor is not enough.
    CamposClaveCompuesta = {QStringLiteral("CodigoArticulo"), QStringLiteral("CodigoRuta")};
    IndiceMaestro.clear();
    // Searches go through this replaceable function, and its users test it before calling. With no
    // options it takes the plain search, otherwise the one that accepts options.
    Buscar = [](const QString& Tabla, const QString& Opciones) {
        return Opciones.isEmpty() ? BuscarRegistro(Tabla, 0) : BuscarRegistroConOpciones(Tabla, Opciones);
    };
    // The layout has to exist before the header and the pages are built, because both add
    // themselves to it; their order of creation puts the header above the tabs.
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    CrearCabecera();
    CrearPaginas();
    CrearMenuContextual();

    Table1->DataSet()->AfterScroll = [this](TDataSet*) { RegistroCambiado(); };
    Table1->DataSet()->AfterInsert = [this](TDataSet*) { RegistroCambiado(); };
    Table1->DataSet()->AfterCancel = [this](TDataSet*) { RegistroCambiado(); };
    // The handler already on the table is kept and called first, since assigning a new one would
    // otherwise lose what it does after a post.
    auto despuesDeGrabar = Table1->DataSet()->AfterPost;
    Table1->DataSet()->AfterPost = [this, despuesDeGrabar](TDataSet* ds) {
        if (despuesDeGrabar)
            despuesDeGrabar(ds);
        RegistroCambiado();
    };
    // Saved so that AplicarEdicion can still run the previous state handler before adding its own
    // rule for detail rows.
    m_estadoCabecera = DataSource1->FOldStateChangeEvent;
    DataSource1->FOldStateChangeEvent = [this](TDataSource*) { AplicarEdicion(); };
    Iniciar();
    // The warehouse edition keeps bills of materials only.
    if (Rutas().EdicionAlmacen) {
        // Tab positions come from CrearPaginas: 0 operations, 1 components, 2 alternatives, 3
        // notes. Here 0 and 2 disappear, and the components page becomes the current one because
        // the operations page can no longer be.
        PageControl1->setTabVisible(0, false);
        PageControl1->setTabVisible(2, false);
        PageControl1->setCurrentIndex(1);
    }
    // Sub-levels always take their standard routing: no route to type for a component.
    if (Rutas().ParametroProduccion(QStringLiteral("UtilizarRutaStdSubniveles")) == QLatin1String("SI"))
        DBGrid2->Columns[2]->Visible = false;
    // Without version control the version cannot be typed, and the component's route column is
    // titled as a route alone. Column 2 of DBGrid2 is CodigoRutaComponente, so reordering the list
    // in CrearPaginas would change which column is hidden or renamed here.
    const bool version = Rutas().ControlVersion();
    EditVersion->setEnabled(version);
    DBGrid2->Columns[2]->Title.Caption = version ? QStringLiteral("Ruta/Versión") : QStringLiteral("Ruta");
    DBGrid2->LayoutChanged();
    pbImprimir->setEnabled(VentanaDisponible(QStringLiteral("TfPRODLDHR")));
    // Fills the description, versions, colours and detail ranges for the routing shown at opening,
    // without waiting for the user to move.
    RegistroCambiado();
}

// The detail tables and sources are children of the window, so Qt deletes them after this body has
// finished and the class's own members are gone. The handlers capture the window; clearing them
// here keeps a late event from calling into a half-destroyed object.
TfPRODRUTA::~TfPRODRUTA()
{
    DataSource1->FOldStateChangeEvent = nullptr;
    for (TXOQDataSource* f : {DataSource2, DataSource3, DataSource4})
        f->FOldStateChangeEvent = nullptr;
    for (TXOQTable* t : {Table1, Table2, Table3, Table4}) {
        t->DataSet()->AfterScroll = nullptr;
        t->DataSet()->AfterPost = nullptr;
        t->DataSet()->AfterInsert = nullptr;
        t->DataSet()->AfterCancel = nullptr;
    }
    for (TXOQTable* t : {Table2, Table3, Table4}) {
        t->OnNewRecord = nullptr;
        t->DataSet()->BeforeInsert = nullptr;
        t->DataSet()->BeforePost = nullptr;
        t->DataSet()->BeforeEdit = nullptr;
        t->DataSet()->OnCalcFields = nullptr;
    }
}

// Creates the rules object on first use and keeps it for the life of the window. It works on the
// database of Table1, or on the session's when the table has none yet. Being non-const, it cannot
// be called from const methods, which have to look at m_rutas directly.
TRutaProduccion& TfPRODRUTA::Rutas()
{
    if (!m_rutas)
        m_rutas = std::make_unique<TRutaProduccion>(Table1->Database() ? Table1->Database() : SesionDatos()->Database);
    return *m_rutas;
}

// ---------------------------------------------------------------------------------------------
// Building

void TfPRODRUTA::CrearCabecera()
{
    auto* panel = new QWidget(Cuerpo());
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* filas = new QHBoxLayout(panel);
    auto* izquierda = new QFormLayout;
    auto* derecha = new QFormLayout;
    filas->addLayout(izquierda);
    filas->addLayout(derecha);
    // Takes the member pointer by reference, so one call both creates the edit and stores it in
    // the class, bound to the header's data source and placed in the chosen column.
    const auto edit = [&](TDBEdit*& Edit, const char* Nombre, const char* Campo, const char* Etiqueta,
                          QFormLayout* Lado) {
        Edit = new TDBEdit(panel);
        Edit->SetName(QString::fromLatin1(Nombre));
        Edit->SetDataSource(DataSource1);
        Edit->SetDataField(QString::fromLatin1(Campo));
        Lado->addRow(QString::fromUtf8(Etiqueta), Edit);
    };
    edit(EditCodigoArticulo, "EditCodigoArticulo", "CodigoArticulo", "Artículo", izquierda);
    EditDescripcionArticulo = new QLineEdit(panel);
    EditDescripcionArticulo->setObjectName(QStringLiteral("EditDescripcionArticulo"));
    // This box is not bound to a field: RegistroCambiado writes the article's description into it,
    // so it takes neither typing nor focus.
    EditDescripcionArticulo->setReadOnly(true);
    EditDescripcionArticulo->setFocusPolicy(Qt::NoFocus);
    izquierda->addRow(QString(), EditDescripcionArticulo);
    edit(EditCodigoRuta, "EditCodigoRuta", "CodigoRuta", "Ruta", izquierda);
    edit(EditDescripcion, "EditDescripcion", "Descripcion", "Descripción", izquierda);
    const auto combo = [&](TDBComboBox*& Combo, const char* Nombre, const char* Campo, const char* Etiqueta) {
        Combo = new TDBComboBox(panel);
        Combo->SetName(QString::fromLatin1(Nombre));
        Combo->SetDataSource(DataSource1);
        Combo->SetDataField(QString::fromLatin1(Campo));
        derecha->addRow(QString::fromUtf8(Etiqueta), Combo);
        // A failed check sends the focus back, but through a zero timer: the exit event arrives
        // while Qt is still moving the focus, and a direct call could be undone when that move
        // ends.
        Combo->OnExit = [this, Combo](QObject*) {
            if (!ValidacionDatos(Combo))
                QTimer::singleShot(0, Combo, [Combo] { Combo->setFocus(Qt::OtherFocusReason); });
        };
    };
    combo(EditVersion, "EditVersion", "Version", "Versión");
    edit(EditFechaAprobacion, "EditFechaAprobacion", "FechaAprobacion", "F.Aprobación", derecha);
    combo(EditSituacion, "EditSituacion", "Situacion", "Situación");
    EditSituacion->SetItems({QStringLiteral("En Vigor"), kDiscontinuada});
    EditSituacion->SetStyle(csDropDownList);
    edit(EditSustituyeACodigoRuta, "EditSustituyeACodigoRuta", "SustituyeACodigoRuta", "Sustituye A", derecha);
    EditCodigoArticulo->OnDblClick = [this](QObject* s) { BuscarDatosDBEdit(s); };
    EditCodigoRuta->OnDblClick = [this](QObject* s) { BuscarDatosDBEdit(s); };
    // Estado is read after the check on purpose. The check cancels the insertion when the article
    // is blank or the cancel button has the focus, and then the focus must not be pulled back to
    // the key.
    EditCodigoArticulo->OnExit = [this](QObject*) {
        if (!CampoClaveP1Exit() && Estado() == TEstadoMaestro::Insercion)
            QTimer::singleShot(0, EditCodigoArticulo, [this] { EditCodigoArticulo->setFocus(Qt::OtherFocusReason); });
    };
    EditCodigoRuta->OnExit = [this](QObject*) {
        if (!CampoClaveExit() && Estado() == TEstadoMaestro::Insercion)
            QTimer::singleShot(0, EditCodigoRuta, [this] { EditCodigoRuta->setFocus(Qt::OtherFocusReason); });
    };
    Cuerpo()->layout()->addWidget(panel);

    pbImprimir = new TButton(PanelControl, QStringLiteral("Imprimir"));
    pbImprimir->setObjectName(QStringLiteral("pbImprimir"));
    pbImprimir->setToolTip(QStringLiteral("Imprimir el documento actual"));
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    pbDuplicar = new TButton(PanelControl, QStringLiteral("Duplicar"));
    pbDuplicar->setObjectName(QStringLiteral("pbDuplicar"));
    pbDuplicar->setToolTip(QStringLiteral("Duplicar la Ruta actual en otra nueva"));
    connect(pbDuplicar, &QPushButton::clicked, this, [this] { pbDuplicarClick(); });
    for (QPushButton* b : {pbImprimir, pbDuplicar})
        FijarAlign(b, alLeft);
}

// Creates one detail table with its data source and hooks the events shared by the three of them.
// The caller assigns the returned pointer to Table2, Table3 or Table4, and the source is handed
// back through the reference.
TXOQTable* TfPRODRUTA::CrearTabla(const QString& Nombre, const QString& TablaBD, TXOQDataSource*& Fuente,
                                  const QString& NombreFuente, const QStringList& Calculados)
{
    auto* tabla = new TXOQTable(this);
    tabla->SetName(Nombre);
    tabla->SetTableName(NombreTablaReal(TablaBD));
    // The rows follow the routing by hand (RegistroCambiado); the link is named for the copy to
    // other companies, which copies every routing's rows with it.
    tabla->SetMasterFields(QStringLiteral("CodigoArticulo;CodigoRuta"));
    // Calculated columns are read-only strings of 40 characters that exist only in the dataset;
    // their content comes from OnCalcFields below.
    for (const QString& c : Calculados)
        tabla->DataSet()->AddField(c, ftString, 40, fkCalculated)->ReadOnly = true;
    // TablaDe is asked on each call and not once here, because the member it compares with is
    // assigned only after this method returns. The values come from the set kept by
    // LeerDatosCalculados, so painting rows sends no statement to the server.
    tabla->DataSet()->OnCalcFields = [this, tabla](TDataSet* ds) {
        const QVariantMap fila = FilaActual(tabla);
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->FieldKind() == fkCalculated)
                ds->Fields(i)->SetValue(DatoCalculado(TablaDe(tabla), fila, ds->Fields(i)->FieldName()));
    };
    // Notes where the cursor is before the new row takes its place, since afterwards the row to
    // copy from can no longer be told. NuevaFilaDetalle uses it; an empty table leaves an empty
    // position, which means nothing to copy.
    tabla->DataSet()->BeforeInsert = [this](TDataSet* ds) {
        PosicionRegistroDuplicacion = ModuloDatos && !ds->IsEmpty() ? ModuloDatos->PosicionActual(ds) : QString();
    };
    tabla->OnNewRecord = [this, tabla](TDataSet* ds) { NuevaFilaDetalle(tabla, ds); };
    tabla->DataSet()->BeforePost = [this, tabla](TDataSet*) { AntesDeGrabarDetalle(tabla); };
    tabla->DataSet()->AfterPost = [this, tabla](TDataSet*) { DespuesDeGrabarDetalle(tabla); };
    Fuente = new TXOQDataSource(this);
    Fuente->setObjectName(NombreFuente);
    Fuente->SetTabla(tabla);
    Fuente->AutoEdit = true;
    Fuente->FOldStateChangeEvent = [this](TDataSource*) { AplicarEdicion(); };
    return tabla;
}

// Builds a grid from pairs of field and title, whose order becomes the column index used elsewhere
// in the class. The table must already be stored in its member, because TablaDe decides which pick
// list each column gets.
TRejillaRuta* TfPRODRUTA::CrearRejilla(QWidget* Pagina, TXOQTable* Tabla, TXOQDataSource* Fuente,
                                      const QList<QPair<const char*, const char*>>& Columnas)
{
    auto* rejilla = new TRejillaRuta(this, Pagina);
    for (const auto& [campo, titulo] : Columnas) {
        TColumn* c = rejilla->Columns.Add();
        c->FieldName = QString::fromLatin1(campo);
        c->Title.Caption = QString::fromUtf8(titulo);
        c->PickList = TRutaProduccion::ListaColumna(TablaDe(Tabla), c->FieldName);
        // These four fields are the ones DBGridEditButtonClick knows how to open; a field added
        // here needs an entry in its table too, or its button does nothing.
        if (c->FieldName == QLatin1String("DescripcionAmpliada") || c->FieldName == QLatin1String("CodigoUtillaje") ||
            c->FieldName == QLatin1String("CodigoGama") || c->FieldName == QLatin1String("TextoAviso"))
            c->ButtonStyle = cbsEllipsis;
    }
    rejilla->SetDataSource(Fuente);
    rejilla->OnEditButtonClick = [this, rejilla](QObject*) { DBGridEditButtonClick(rejilla); };
    rejilla->SetPopupMenu(nullptr);
    auto* layout = new QVBoxLayout(Pagina);
    layout->addWidget(rejilla);
    Tabla->Loaded();
    Fuente->Loaded();
    return rejilla;
}

void TfPRODRUTA::CrearPaginas()
{
    // The three tables are made before any grid, because CrearRejilla identifies its table through
    // the members. The order of the addTab calls is relied on by the constructor and
    // PageControl1Change, which name pages by index.
    PageControl1 = new QTabWidget(Cuerpo());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const QStringList nombres = {QStringLiteral("DescripcionProceso"), QStringLiteral("NombreOperario")};
    Table2 = CrearTabla(QStringLiteral("Table2"), QStringLiteral("OPERCION"), DataSource2, QStringLiteral("DataSource2"),
                        nombres + QStringList{QStringLiteral("TieneOpAlt")});
    Table3 = CrearTabla(QStringLiteral("Table3"), QStringLiteral("COMPONEN"), DataSource3, QStringLiteral("DataSource3"),
                        {QStringLiteral("Descripcion")});
    Table4 = CrearTabla(QStringLiteral("Table4"), QStringLiteral("OPERALT"), DataSource4, QStringLiteral("DataSource4"),
                        nombres);
    Table2->DataSet()->AfterScroll = [this](TDataSet*) { OperacionCambiada(); };
    // Keeps the operation as it was before typing began; ComprobarTabla passes it on as the
    // previous row so that a check can compare old and new values.
    Table2->DataSet()->BeforeEdit = [this](TDataSet*) { DatosAnteriores = FilaActual(Table2); };
    // Remembered for DespuesDeGrabarDetalle, which offers the general update only when the saved
    // route differs from this one.
    Table3->DataSet()->BeforeEdit = [this](TDataSet*) {
        RutaComponenteAnterior = Table3->FieldByName(QStringLiteral("CodigoRutaComponente"))->AsString().trimmed();
    };
    // Operations and alternatives share this list. The operations grid puts two more columns in
    // front of it, so the same field has an index two higher there.
    const QList<QPair<const char*, const char*>> operacion = {
        {"CodigoOperacion", "C.Op"},           {"TipoOperacion", "Tipo"},
        {"CodigoProceso", "Proceso"},          {"Descripcion", "Descripción Operación"},
        {"DescripcionAmpliada", "..."},        {"TiempoPreparacionPrev", "T.Prep"},
        {"TiempoEjecucionPrev", "T.Ejecución"}, {"FactorConversionCompra", "Factor"},
        {"CantidadLote", "C.Lote"},            {"Precio", "Precio"},
        {"UnidadTiempo", "Unidad"},            {"PorcentajeDefectuosas", "%Def"},
        {"OperacionCronometrada", "Crono"},    {"CodigoOperario", "Operario"},
        {"CodigoUtillaje", "Utillaje"},        {"CodigoGama", "Gama Control"},
        {"NivelSolapamiento", "N.Solapamiento"}, {"OperacionPERT", "Operación PERT"},
        {"TextoAviso", "Texto Aviso..."}};
    auto* paginaOperaciones = new QWidget(PageControl1);
    DBGrid1 = CrearRejilla(paginaOperaciones, Table2, DataSource2,
                           QList<QPair<const char*, const char*>>{{"NumeroOperacion", "Número"}, {"TieneOpAlt", "Alt"}} +
                               operacion);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Column 1 is TieneOpAlt, a calculated mark with nowhere to store typed text.
    DBGrid1->Columns[1]->ReadOnly = true;
    EtiquetasBajoRejilla(paginaOperaciones, {&LabelProcesoOperacion, &LabelOperarioOperacion});
    PageControl1->addTab(paginaOperaciones, QStringLiteral("Operaciones"));
    auto* paginaComponentes = new QWidget(PageControl1);
    DBGrid2 = CrearRejilla(paginaComponentes, Table3, DataSource3,
                           {{"NumeroSecuencia", "Secuencia"},
                            {"CodigoComponente", "Componente"},
                            {"CodigoRutaComponente", "Ruta/Versión"},
                            {"Descripcion", "Descripción"},
                            {"Cantidad", "Cantidad"},
                            {"Tipo", "Tipo"},
                            {"ComponenteVariable", "Variable"},
                            {"NumeroOperacion", "Op."},
                            {"DescuentoManual", "Dto.Manual"}});
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    // Column 3 is the component's description, which is calculated and follows the component code.
    DBGrid2->Columns[3]->ReadOnly = true;
    PageControl1->addTab(paginaComponentes, QStringLiteral("Componentes"));
    auto* paginaAlternativas = new QWidget(PageControl1);
    auto alternativa = operacion;
    // Position 5 is TiempoPreparacionPrev. The list is a copy, so the title changes for the
    // alternatives grid and not for the operations one.
    alternativa[5].second = "T.Preparc";
    DBGrid3 = CrearRejilla(paginaAlternativas, Table4, DataSource4, alternativa);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    EtiquetasBajoRejilla(paginaAlternativas, {&LabelProcesoAlternativa, &LabelOperarioAlternativa, &LabelNumeroOperacion});
    // Hooked only after the labels under the grid exist, because MostrarNombres writes into them.
    Table4->DataSet()->AfterScroll = [this](TDataSet*) { MostrarNombres(Table4, FilaActual(Table4)); };
    PageControl1->addTab(paginaAlternativas, QStringLiteral("Op.Alternativas"));
    auto* paginaObservaciones = new QWidget(PageControl1);
    EditObservaciones = new TDBMemo(paginaObservaciones);
    EditObservaciones->SetName(QStringLiteral("EditObservaciones"));
    // The notes are a field of the header row, so this page has no table of its own and is saved
    // with the header.
    EditObservaciones->SetDataSource(DataSource1);
    EditObservaciones->SetDataField(QStringLiteral("Observaciones"));
    (new QVBoxLayout(paginaObservaciones))->addWidget(EditObservaciones);
    PageControl1->addTab(paginaObservaciones, QStringLiteral("Observaciones"));
    // Connected after the pages are added, since a tab widget already signals a change when its
    // first page goes in and the check is meant for the user's moves.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PageControl1Change(i); });
    Cuerpo()->layout()->addWidget(PageControl1);
}

// ---------------------------------------------------------------------------------------------
// The routing shown and its rows

QString TfPRODRUTA::CodigoArticuloActual() const
{
    return RutaActual().CodigoArticulo;
}

// Moves to a routing of the article, and only while browsing, so that a routing being typed is not
// left. A blank code is ignored. The search uses the article alone, so it does not choose among
// several routes of the same article.
void TfPRODRUTA::SetCodigoArticulo(const QString& Codigo)
{
    if (Table1->Active() && !Codigo.trimmed().isEmpty() && Estado() == TEstadoMaestro::Consulta)
        Table1->Locate(QStringLiteral("CodigoArticulo"), Codigo.trimmed());
}

TClaveRutaProduccion TfPRODRUTA::RutaActual() const
{
    // An empty table gives an empty key while browsing, but not during an insertion, when the row
    // being typed already counts as the current routing.
    if (!Table1->Active() || (Table1->IsEmpty() && Estado() == TEstadoMaestro::Consulta))
        return {};
    return TRutaProduccion::ClaveDeFila(FilaActual(Table1));
}

QString TfPRODRUTA::ClaveRegistroRuta() const
{
    // Joins both parts of the key with a bar: article A1 with route 02 gives A1|02, and with no
    // routing the bar stands alone.
    const TClaveRutaProduccion r = RutaActual();
    return r.CodigoArticulo + QLatin1Char('|') + r.CodigoRuta;
}

QVariantMap TfPRODRUTA::FilaActual(TXOQTable* Tabla)
{
    return FilaTabla(Tabla);
}

void TfPRODRUTA::EscribirFila(TXOQTable* Tabla, const QVariantMap& Fila)
{
    EscribirFilaTabla(Tabla, Fila);
}

// Looks up a name in three steps: table, key of the row, field name in lower case. A missing step
// yields an invalid value, so a row without data shows blank cells and raises no error.
QVariant TfPRODRUTA::DatoCalculado(TTablaRuta Tabla, const QVariantMap& Fila, const QString& Campo)
{
    const auto it = m_calculados.constFind(int(Tabla));
    if (it == m_calculados.constEnd())
        return {};
    return it->value(TRutaProduccion::ClaveDatosFila(Tabla, Fila)).value(Campo.toLower());
}

void TfPRODRUTA::LeerDatosCalculados()
{
    // One statement a table for the routing shown, never one a row.
    const TClaveRutaProduccion ruta = RutaActual();
    // Emptied before the tests, so that with no routing or no connection the previous routing's
    // names do not stay on screen.
    m_calculados.clear();
    if (ruta.CodigoArticulo.isEmpty() || !Table1->Conexion())
        return;
    for (TTablaRuta t : {TTablaRuta::Operaciones, TTablaRuta::Componentes, TTablaRuta::Alternativas}) {
        QHash<QString, QVariantMap> datos;
        for (auto [clave, fila] : Rutas().DatosFilas(t, ruta).asKeyValueRange()) {
            QVariantMap minusculas;
            // Names are stored in lower case because DatoCalculado searches that way; field names
            // may then differ in case between the query and the grid.
            for (auto c = fila.cbegin(); c != fila.cend(); ++c)
                minusculas.insert(c.key().toLower(), c.value());
            datos.insert(clave, minusculas);
        }
        m_calculados.insert(int(t), datos);
    }
}

void TfPRODRUTA::RegistroCambiado()
{
    // Table events can arrive while the window is still opening or when it is closing its tables;
    // without both tables there is nothing to show.
    if (!Table1->Active() || !Table2->Active())
        return;
    const TClaveRutaProduccion ruta = RutaActual();
    // Must come before the ranges below: rows entering a range compute their calculated fields at
    // once, from this data.
    LeerDatosCalculados();
    // Qt tells a null string from an empty one. The ranges get an empty string, so a blank route
    // is compared as a value and not as a missing one.
    const QString articulo = ruta.CodigoArticulo.isNull() ? QStringLiteral("") : ruta.CodigoArticulo;
    const QString codigo = ruta.CodigoRuta.isNull() ? QStringLiteral("") : ruta.CodigoRuta;
    // While a routing is being typed its key may be incomplete or equal to an existing one, so the
    // detail tables show no rows instead of those of another routing.
    if (Estado() != TEstadoMaestro::Insercion) {
        Table2->SetRange({articulo, codigo}, {articulo, codigo});
        Table3->SetRange({articulo, codigo}, {articulo, codigo});
    } else {
        Table2->SetRangeSinFilas();
        Table3->SetRangeSinFilas();
    }
    OperacionCambiada();
    // The article's description and versions, and the situation in red when discontinued.
    QString descripcion;
    QStringList versiones;
    if (!articulo.isEmpty() && Table1->Conexion()) {
        const TSqlResult r = Table1->Conexion()->Execute(
            QStringLiteral("SELECT Descripcion, Version, OtrasVersiones FROM ARTICULO WHERE Codigo = ?"), {articulo});
        if (r.ok && !r.rows.isEmpty()) {
            descripcion = TextoValor(r.rows[0][0]).trimmed();
            // The other versions are stored one to a line, and blank lines are dropped: a text of
            // A, an empty line and B gives two items. The list is only offered when the article
            // was found.
            versiones = TextoValor(r.rows[0][2]).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        }
    }
    // Both variables start empty, so an unknown article or a failed query clears the old
    // description and versions.
    EditDescripcionArticulo->setText(descripcion);
    EditVersion->SetItems(versiones);
    const bool discontinuada =
        Table1->FindField(QStringLiteral("Situacion")) &&
        Table1->FieldByName(QStringLiteral("Situacion"))->AsString().trimmed() == kDiscontinuada;
    QPalette paleta = EditSituacion->palette();
    paleta.setColor(QPalette::Text, discontinuada ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    // The colour goes to both text roles because a drop-down list may be painted with either,
    // depending on the style.
    paleta.setColor(QPalette::ButtonText, paleta.color(QPalette::Text));
    EditSituacion->setPalette(paleta);
}

void TfPRODRUTA::MostrarNombres(TXOQTable* Tabla, const QVariantMap& Fila)
{
    // Only operations and alternatives have process and operator labels, so other tables leave at
    // once. The row comes as an argument because ComprobarTabla shows the names of a row it has
    // just checked.
    const TTablaRuta tabla = TablaDe(Tabla);
    if (tabla != TTablaRuta::Operaciones && tabla != TTablaRuta::Alternativas)
        return;
    const bool operacion = tabla == TTablaRuta::Operaciones;
    const bool hayFila = MostrarNombresFila(Tabla, Fila, operacion ? LabelProcesoOperacion : LabelProcesoAlternativa,
                                            operacion ? LabelOperarioOperacion : LabelOperarioAlternativa,
                                            [&](const QString& Campo) { return DatoCalculado(tabla, Fila, Campo); });
    // The alternatives page also names the operation it belongs to, because the operations grid is
    // on another page; without a row the number is left blank.
    if (!operacion)
        LabelNumeroOperacion->setText(QStringLiteral("Número Operación: ") +
                                      (hayFila ? TextoValor(Fila.value(QStringLiteral("NumeroOperacion"))) : QString()));
}

void TfPRODRUTA::OperacionCambiada()
{
    // Refreshes the labels first, even when the alternatives table is closed, as the two steps do
    // not depend on each other.
    if (Table2 && Table2->Active())
        MostrarNombres(Table2, FilaActual(Table2));
    if (!Table4 || !Table4->Active())
        return;
    const TClaveRutaProduccion ruta = RutaActual();
    // An operation being inserted has not been saved, so it cannot have alternatives yet; without
    // this its provisional number could bring up rows of another operation.
    if (ruta.CodigoArticulo.isEmpty() || Table2->IsEmpty() || Table2->State() == dsInsert) {
        Table4->SetRangeSinFilas();
        return;
    }
    const int numero = Table2->FieldByName(QStringLiteral("NumeroOperacion"))->AsInteger();
    const QString codigo = ruta.CodigoRuta.isNull() ? QStringLiteral("") : ruta.CodigoRuta;
    // The same three values open and close the range, so it holds exactly one operation: for
    // article A1, route 02 and operation 10, the rows with A1, 02, 10.
    Table4->SetRange({ruta.CodigoArticulo, codigo, numero}, {ruta.CodigoArticulo, codigo, numero});
}

void TfPRODRUTA::Refrescar()
{
    // Discards unfinished rows before reading again. The ranges are then set for the current
    // routing, and the refresh comes last so that it reads rows under the new ranges; it is needed
    // after deletions made by Rutas and not through these tables.
    for (TXOQTable* t : {Table2, Table3, Table4})
        if (t->Active() && t->State() != dsBrowse)
            t->Cancel();
    RegistroCambiado();
    for (TXOQTable* t : {Table2, Table3, Table4})
        if (t->Active())
            t->Refresh();
}

// ---------------------------------------------------------------------------------------------
// Editing state

void TfPRODRUTA::AplicarEdicion()
{
    // The saved handler goes first and sets the commands for the header. The rest only overrides
    // them, when the header is being browsed while a detail row is being typed.
    if (m_estadoCabecera)
        m_estadoCabecera(DataSource1);
    bool editando = false;
    for (TXOQTable* t : {Table2, Table3, Table4})
        editando = editando || EditandoTabla(t);
    // When the header itself is being edited or inserted, the commands already set by the saved
    // handler stand.
    if (!editando || Estado() != TEstadoMaestro::Consulta)
        return;
    // A row being typed holds the commands as an edited routing does.
    AplicarComandos(TEstadoMaestro::Edicion);
}

void TfPRODRUTA::EnfocarClave()
{
    EditCodigoArticulo->setFocus(Qt::OtherFocusReason);
}

void TfPRODRUTA::AplicarEstadoClave(bool Editable)
{
    // The lock and the colour are changed together, so the look of a key edit always tells whether
    // it takes input.
    for (TDBEdit* e : {EditCodigoArticulo, EditCodigoRuta}) {
        e->SetReadOnly(!Editable);
        ColorClaveRuta(e, Editable);
    }
}

QVariantMap TfPRODRUTA::ValoresNuevaFila() const
{
    // This method is const and cannot create the rules object through Rutas, so before its first
    // use there are no default values and the new row starts empty.
    QVariantMap f = m_rutas ? m_rutas->FilaNueva(TTablaRuta::Cabecera, {}, {}, QString()) : QVariantMap{};
    // The article is left for the user to type, so no default is returned for it.
    f.remove(QStringLiteral("CodigoArticulo"));
    // Starting a new routing also brings the operations page forward, except in the warehouse
    // edition, where that tab is hidden.
    if (PageControl1 && PageControl1->isTabVisible(0))
        PageControl1->setCurrentIndex(0);
    return f;
}

bool TfPRODRUTA::ExisteClave(const QVariant&)
{
    // The argument is ignored: a single value cannot identify a routing, so both parts of the key
    // are taken from the row being typed.
    return Table1->Conexion() && Rutas().ExisteRuta(TRutaProduccion::ClaveDeFila(FilaActual(Table1)));
}

QString TfPRODRUTA::PreguntaEliminar() const
{
    return Textos.PreguntaEliminar;
}

bool TfPRODRUTA::ComprobarFila()
{
    // Passing the table itself means the row is about to be saved, so ValidacionDatos runs the
    // checks of the post and not those of a single field.
    return ValidacionDatos(Table1);
}

bool TfPRODRUTA::EliminarDependientes()
{
    // In the deletion's transaction: a failure rolls the header back with its rows.
    QString error;
    if (Rutas().EliminarLineasRuta(RutaActual(), error))
        return true;
    MensajeAviso(QStringLiteral("¡Se ha producido un error eliminando el registro: %1/%2! Motivo: %3")
                     .arg(RutaActual().CodigoArticulo, RutaActual().CodigoRuta, error));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Header keys

bool TfPRODRUTA::CampoClaveP1Exit()
{
    if (!Table1->Active() || Estado() != TEstadoMaestro::Insercion)
        return true;
    // The typed text must reach the field first, because the checks read the row of the table and
    // not the edit box.
    EditCodigoArticulo->EscribirCampo();
    // Leaving the article blank or going to the cancel button gives up the insertion. The false
    // result then reaches the exit handler, which finds the insertion ended and leaves the focus
    // alone.
    if (QApplication::focusWidget() == pbCancelar || EditCodigoArticulo->text().trimmed().isEmpty()) {
        Table1->Cancel();
        return false;
    }
    return ValidacionDatos(EditCodigoArticulo);
}

bool TfPRODRUTA::CampoClaveExit()
{
    if (!Table1->Active() || Estado() != TEstadoMaestro::Insercion)
        return true;
    EditCodigoRuta->EscribirCampo();
    // The insertion is dropped only when both parts are blank. An article with a blank route goes
    // on to the checks, which decide about it.
    if (QApplication::focusWidget() == pbCancelar ||
        (EditCodigoArticulo->text().trimmed().isEmpty() && EditCodigoRuta->text().trimmed().isEmpty())) {
        Table1->Cancel();
        return false;
    }
    if (!ValidacionDatos(EditCodigoRuta))
        return false;
    // Looked up after the validation, because ComprobarTabla writes the checked row back and the
    // key must be compared in its final form.
    if (Rutas().ExisteRuta(TRutaProduccion::ClaveDeFila(FilaActual(Table1)))) {
        MensajeAviso(TextosComunes::YaExisteRegistro);
        return false;
    }
    return true;
}

void TfPRODRUTA::BuscarDatosDBEdit(QObject* Sender)
{
    // Only while a new routing is typed: the article's code, or the chosen routing's route code.
    if (Estado() != TEstadoMaestro::Insercion || !Buscar || (Sender != EditCodigoArticulo && Sender != EditCodigoRuta))
        return;
    const bool articulo = Sender == EditCodigoArticulo;
    const QVariant elegido = Buscar(articulo ? QStringLiteral("ARTICULO") : QStringLiteral("RUTA"), {});
    const QVariantList clave = elegido.toList();
    // A cancelled search or a key that is too short leaves the field as it was. An article needs
    // one part; a routing needs two, because the route is the second.
    if (elegido.isNull() || clave.size() < (articulo ? 1 : 2))
        return;
    Table1->FieldByName(articulo ? QStringLiteral("CodigoArticulo") : QStringLiteral("CodigoRuta"))
        ->SetValue(TextoValor(clave[articulo ? 0 : 1]).trimmed());
}

// ---------------------------------------------------------------------------------------------
// The validation routine

TTablaRuta TfPRODRUTA::TablaDe(const TXOQTable* Tabla) const
{
    if (Tabla == Table2)
        return TTablaRuta::Operaciones;
    if (Tabla == Table3)
        return TTablaRuta::Componentes;
    if (Tabla == Table4)
        return TTablaRuta::Alternativas;
    // Whatever is not one of the three detail tables is treated as the header, so a new detail
    // table must be added above or it would be checked with the header's rules.
    return TTablaRuta::Cabecera;
}

TXOQTable* TfPRODRUTA::TablaDeRejilla(const TRejillaRuta* Rejilla) const
{
    return Rejilla == DBGrid1 ? Table2 : Rejilla == DBGrid2 ? Table3 : Rejilla == DBGrid3 ? Table4 : nullptr;
}

// The one place where a row meets the rules. It gathers the row, what it was before and its parent
// operation, calls Comprobar, writes the row back, updates the labels and shows each error. The
// result is false when the row must not go on.
bool TfPRODRUTA::ComprobarTabla(TXOQTable* Tabla, const TDisparoRuta& Disparo)
{
    QVariantMap fila = FilaActual(Tabla);
    const TTablaRuta tabla = TablaDe(Tabla);
    // Only operations keep a copy of the previous values, and it is meaningful only during an
    // edit; an inserted row would otherwise be compared with the last one edited.
    const QVariantMap anterior = tabla == TTablaRuta::Operaciones && Tabla->State() == dsEdit ? DatosAnteriores : QVariantMap{};
    TDisparoRuta d = Disparo;
    d.Insertando = Tabla->State() == dsInsert;
    // An alternative is checked against the operation selected in Table2, so that operation must
    // still be the current row there.
    const TComprobacionRuta r =
        Rutas().Comprobar(tabla, fila, anterior, d, tabla == TTablaRuta::Alternativas ? FilaActual(Table2) : QVariantMap{});
    // The row is written back whatever the outcome, so values changed during the check appear in
    // the grid even when errors follow.
    EscribirFila(Tabla, fila);
    MostrarNombres(Tabla, fila);
    for (const QString& e : r.Errores)
        MensajeAviso(e);
    return r.Valida();
}

bool TfPRODRUTA::ValidacionDatos(QObject* Disparo)
{
    // Checks are off while a routing is being duplicated, so a partly copied row does not stop the
    // copy.
    if (EstaDuplicando)
        return true;
    bool editando = false;
    for (TXOQTable* t : {Table1, Table2, Table3, Table4})
        editando = editando || EditandoTabla(t);
    // With the focus on the cancel button the input is about to be thrown away, and complaining
    // about it would get in the way of leaving.
    if (!editando || QApplication::focusWidget() == pbCancelar)
        return true;
    bool ok = true;
    // The header: its edits, its post, or everything at the confirmation.
    const QHash<QObject*, QString> campos = {{EditCodigoArticulo, QStringLiteral("CodigoArticulo")},
                                             {EditCodigoRuta, QStringLiteral("CodigoRuta")},
                                             {EditVersion, QStringLiteral("Version")},
                                             {EditSituacion, QStringLiteral("Situacion")}};
    TDisparoRuta cabecera;
    cabecera.Campo = campos.value(Disparo);
    // The argument selects the kind of check. An edit or combo listed above means that one field,
    // another object such as a table means a post, and null means the final confirmation, which
    // takes in each table being edited.
    cabecera.Momento = campos.contains(Disparo) ? TMomentoRuta::Columna
                       : Disparo                ? TMomentoRuta::Grabacion
                                                : TMomentoRuta::Confirmacion;
    if (campos.contains(Disparo) || Disparo == Table1 || (!Disparo && EditandoTabla(Table1)))
        ok = ComprobarTabla(Table1, cabecera) && ok;
    for (TRejillaRuta* rejilla : {DBGrid1, DBGrid2, DBGrid3}) {
        TXOQTable* tabla = TablaDeRejilla(rejilla);
        TDisparoRuta d;
        // The checked column may be out of range when the grid has none; field and title are then
        // empty instead of reading a column that does not exist.
        const int i = rejilla->ColumnaComprobada();
        TColumn* columna = i >= 0 && i < rejilla->Columns.Count() ? rejilla->Columns[i] : nullptr;
        d.Campo = columna ? columna->FieldName : QString();
        d.Titulo = columna ? columna->Title.Caption : QString();
        if (Disparo == rejilla) {
            d.Momento = TMomentoRuta::Columna;
            // The value on entry matters only when leaving a column, so that the check can tell
            // whether the user really changed it.
            d.ValorAlEntrar = m_valorAlEntrar;
        } else if (Disparo == tabla) {
            d.Momento = TMomentoRuta::Grabacion;
        } else if (!Disparo && EditandoTabla(tabla)) {
            d.Momento = TMomentoRuta::Confirmacion;
        } else {
            // A table that is neither the trigger nor part of a confirmation is skipped, so
            // leaving a cell in one grid does not validate the others.
            continue;
        }
        // The call stands before the operator on purpose: with ok first, an earlier failure would
        // skip the remaining tables and their messages would not be shown.
        ok = ComprobarTabla(tabla, d) && ok;
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Grid rows

void TfPRODRUTA::NuevaFilaDetalle(TXOQTable* Tabla, TDataSet* DataSet)
{
    const TTablaRuta tabla = TablaDe(Tabla);
    // Default values depend on the routing shown, and for an alternative also on the operation it
    // hangs from.
    const QVariantMap f = Rutas().FilaNueva(tabla, RutaActual(), tabla == TTablaRuta::Alternativas ? FilaActual(Table2)
                                                                                                 : QVariantMap{});
    // Names unknown to the dataset are skipped, and so are calculated fields, which do not belong
    // to the stored row.
    for (auto it = f.cbegin(); it != f.cend(); ++it)
        if (TField* campo = DataSet->FindField(it.key()); campo && campo->FieldKind() == fkData)
            campo->SetValue(it.value());
    // Copying the earlier row comes after the defaults, and only when that mode is on and
    // BeforeInsert noted a position; the first row of an empty grid gets the defaults alone.
    if (AgregarConDuplicacionActivo() && ModuloDatos && !PosicionRegistroDuplicacion.isEmpty())
        ModuloDatos->AgregarConDuplicacion(DataSet, TRutaProduccion::NombreTabla(tabla), PosicionRegistroDuplicacion);
}

void TfPRODRUTA::AntesDeGrabarDetalle(TXOQTable* Tabla)
{
    // After the post the table is back to browsing, so the state is kept now for
    // DespuesDeGrabarDetalle to tell a new row from a changed one.
    EstadoAnterior = Tabla->State();
    m_editada = Tabla;
    // Abort raises a silent exception that stops the post, so the row stays in edition with its
    // errors already shown.
    if (!ValidacionDatos(Tabla))
        Abort();
}

void TfPRODRUTA::DespuesDeGrabarDetalle(TXOQTable* Tabla)
{
    if (fGENEINIC)
        fGENEINIC->DataSetAfterPostStandard(Tabla->DataSet());
    // Copied because a further post started below would overwrite the member before the last test
    // uses it.
    const TDataSetState estado = EstadoAnterior;
    // The saved row may carry other codes than before, so the names are read again.
    LeerDatosCalculados();
    // Only an edited component can trigger the general update, since a new one has no earlier
    // route. Both values are trimmed, so a change from 01 to 02 asks the question and trailing
    // spaces do not.
    if (Tabla == Table3 && estado == dsEdit) {
        const QString nueva = Table3->FieldByName(QStringLiteral("CodigoRutaComponente"))->AsString().trimmed();
        if (nueva != RutaComponenteAnterior &&
            Confirmado(QStringLiteral("Ha cambiado la ruta/versión, desea realizar una actualización general?"))) {
            int cambiadas = 0;
            QString error;
            if (Rutas().ActualizacionGeneral(Table3->FieldByName(QStringLiteral("CodigoComponente"))->AsString().trimmed(),
                                             nueva, cambiadas, error))
                MensajeAviso(QString::number(cambiadas) + QStringLiteral(" Registros Actualizados "));
            else
                MensajeAviso(error);
        }
    }
    // Saving an alternative can change the mark that tells whether its operation has any, so the
    // operations are read again to show it.
    if (Tabla == Table4 && Table2->Active())
        Table2->Refresh();
    // Continuous entry: the next row follows an inserted one.
    if (estado == dsInsert)
        QTimer::singleShot(0, this, [this, Tabla] {
            // Runs after the post has finished, and tests again because meanwhile the table may
            // have been closed, another edit begun or the header put into edition; in those cases
            // no row is added.
            if (Tabla->Active() && Tabla->State() == dsBrowse && Estado() == TEstadoMaestro::Consulta) {
                for (TRejillaRuta* r : {DBGrid1, DBGrid2, DBGrid3})
                    r->IrAPrimeraColumnaEditable();
                Tabla->Append();
            }
        });
}

// Succeeds at once when there is nothing pending, so callers can go through the tables without
// testing their state.
bool TfPRODRUTA::GrabarFila(TXOQTable* Tabla)
{
    return !EditandoTabla(Tabla) || GrabarFilaRejilla(Tabla, Textos.FalloInsertar, Textos.FalloModificar);
}

// Rows need a saved routing to belong to. A header in edition is therefore saved on entering a
// grid, and the answer tells whether that worked; while browsing, entry requires that some routing
// exists.
bool TfPRODRUTA::DBGridEnter(TRejillaRuta*)
{
    if (Estado() != TEstadoMaestro::Consulta)
        return GrabarDatos();
    return !Table1->IsEmpty();
}

// Stores the value found on entering the cell, which ValidacionDatos hands to the check when the
// column is left. A closed table or an unknown column stores an invalid value, so the previous
// cell's is not reused.
void TfPRODRUTA::DBGridColEnter(TRejillaRuta* Rejilla, int Columna)
{
    TXOQTable* tabla = TablaDeRejilla(Rejilla);
    TField* campo = Columna >= 0 && Columna < Rejilla->Columns.Count() && tabla->Active()
                        ? tabla->FindField(Rejilla->Columns[Columna]->FieldName)
                        : nullptr;
    m_valorAlEntrar = campo ? campo->Value() : QVariant();
}

// Moving across a row that is not being edited needs no check. Otherwise the grid is passed as the
// trigger, which limits the check to the column being left.
bool TfPRODRUTA::DBGridColExit(TRejillaRuta* Rejilla, int)
{
    return !EditandoTabla(TablaDeRejilla(Rejilla)) || ValidacionDatos(Rejilla);
}

// Deletes the current row once ConfirmarEliminarFila agrees, and answers whether a row was
// removed. Operations take a separate path because their alternatives go with them.
bool TfPRODRUTA::DBGridKeyDown(TRejillaRuta* Rejilla, Qt::KeyboardModifiers Modificadores)
{
    TXOQTable* tabla = TablaDeRejilla(Rejilla);
    if (!ConfirmarEliminarFila(tabla, Modificadores))
        return false;
    if (tabla != Table2) {
        const bool eliminada = EliminarFilaSimple(tabla, fGENEINIC ? fGENEINIC->Database : nullptr);
        LeerDatosCalculados();
        // Read again because deleting an alternative may leave its operation without any, which
        // changes its mark in the grid.
        if (Table2->Active())
            Table2->Refresh();
        return eliminada;
    }
    // The operation with its alternatives, one transaction.
    QString error;
    const bool eliminada =
        Rutas().EliminarOperacion(RutaActual(), Table2->FieldByName(QStringLiteral("NumeroOperacion"))->AsInteger(), error);
    // The deletion goes by key through Rutas, so the three detail tables have to be reloaded to
    // drop the rows; on failure they are left as they are.
    if (eliminada)
        Refrescar();
    else
        MensajeAviso(MensajeLineaNoEliminada());
    return eliminada;
}

void TfPRODRUTA::PageControl1Change(int)
{
    // Going back to the earlier page fires this handler again; the flag makes that second call
    // return, so the warning is shown once.
    if (m_moviendo)
        return;
    if (!EditandoTabla(Table2) && !EditandoTabla(Table3))
        return;
    MensajeAviso(kTerminarEdicion);
    m_moviendo = true;
    // The signal comes when the page has already changed, so the move is undone instead of
    // prevented. Page 0 holds the operations and page 1 the components; a pending operation takes
    // precedence.
    PageControl1->setCurrentIndex(EditandoTabla(Table2) ? 0 : 1);
    m_moviendo = false;
}

// ---------------------------------------------------------------------------------------------
// Commands

void TfPRODRUTA::pbConformeClick(QObject*)
{
    // A null trigger checks each table being edited before anything is written, so an error in one
    // of them keeps the others from being saved.
    if (!ValidacionDatos(nullptr))
        return;
    // Alternatives go before operations because movement in Table2 sets a new range on Table4 and
    // would disturb a row still being typed there. The first failure stops the rest, including the
    // header.
    for (TXOQTable* t : {Table4, Table2, Table3})
        if (!GrabarFila(t))
            return;
    if (Estado() != TEstadoMaestro::Consulta)
        GrabarDatos();
}

void TfPRODRUTA::pbCancelarClick(QObject*)
{
    // Detail rows are cancelled before the header, alternatives first as when saving, so none is
    // left in edition when the base class restores the header.
    for (TXOQTable* t : {Table4, Table2, Table3})
        if (t->Active() && t->State() != dsBrowse)
            t->Cancel();
    TfMaestro::pbCancelarClick();
}

void TfPRODRUTA::Eliminar1Click(QObject*)
{
    // A row being typed blocks the deletion of the whole routing; the user has to save or cancel
    // it first.
    for (TXOQTable* t : {Table2, Table3, Table4})
        if (EditandoTabla(t))
            return;
    TfMaestro::Eliminar1Click();
    // Another routing, or none, may now be current, so the detail tables and the description must
    // follow it.
    RegistroCambiado();
}

void TfPRODRUTA::DBGridDblClick(TRejillaRuta* Rejilla)
{
    TXOQTable* tabla = TablaDeRejilla(Rejilla);
    const int i = Rejilla->SelectedIndex();
    // Does nothing without an open table, a selected column or a search function.
    if (!tabla->Active() || i < 0 || i >= Rejilla->Columns.Count() || !Buscar)
        return;
    const QString campo = Rejilla->Columns[i]->FieldName;
    // An operation marked as Externa is done by a supplier, so its process code is looked up among
    // suppliers. The components table may lack this field, hence the test before reading it.
    const bool externa = tabla->FindField(QStringLiteral("TipoOperacion")) &&
                         tabla->FieldByName(QStringLiteral("TipoOperacion"))->AsString().trimmed() == QLatin1String("Externa");
    QString busqueda, opciones;
    if (campo == QLatin1String("CodigoOperacion"))
        busqueda = QStringLiteral("CODIGOOP");
    else if (campo == QLatin1String("CodigoProceso") && externa)
        busqueda = QStringLiteral("PROVEEDR");
    else if (campo == QLatin1String("CodigoProceso")) {
        busqueda = QStringLiteral("PROCESO");
        // On the operations grid the search opens at the code already typed and shows only code
        // and description; alternatives use the plain search.
        if (tabla == Table2)
            opciones = QStringLiteral("DatoABuscarPorDefecto=") + tabla->FieldByName(campo)->AsString().trimmed() +
                       QStringLiteral("\r\nCamposVisibles=Codigo,Descripcion");
    } else if (campo == QLatin1String("CodigoOperario"))
        busqueda = QStringLiteral("OPERARIO");
    else if (campo == QLatin1String("CodigoGama"))
        busqueda = QStringLiteral("GCNTROL");
    else if (campo == QLatin1String("CodigoUtillaje"))
        busqueda = QStringLiteral("UTILLAJE");
    else if (campo == QLatin1String("CodigoComponente"))
        busqueda = QStringLiteral("ARTICULO");
    // Other columns have no search attached, so a double click on them changes nothing.
    if (busqueda.isEmpty())
        return;
    EscribirBusqueda(tabla, campo, [&] { return Buscar(busqueda, opciones); });
}

// Opens the editor of a long text field from the button in its cell. The components grid is left
// out, as none of its columns belongs to the table of fields below.
void TfPRODRUTA::DBGridEditButtonClick(TRejillaRuta* Rejilla)
{
    TXOQTable* tabla = TablaDeRejilla(Rejilla);
    const int i = Rejilla->SelectedIndex();
    if (!tabla->Active() || i < 0 || i >= Rejilla->Columns.Count() || tabla == Table3)
        return;
    const QString campo = Rejilla->Columns[i]->FieldName;
    // Each entry gives the field, the search offered inside the editor, the end of the title and
    // extra options; an empty search means the text is simply typed.
    const struct {
        const char* campo;
        const char* busqueda;
        const char* sufijo;
        const char* opciones;
    } memos[] = {{"CodigoGama", "GCNTROL;0", " - Gamas de Control", ""},
                 {"CodigoUtillaje", "UTILLAJE;0", " - Utillajes", ""},
                 {"DescripcionAmpliada", "", " - Descripción Ampliada", ""},
                 {"TextoAviso", "", " - Texto de Aviso", "CursorAlFinal"}};
    for (const auto& m : memos) {
        if (campo != QLatin1String(m.campo))
            continue;
        // The title names the operation being edited: the button of CodigoGama on operation 10
        // opens Operación 10 - Gamas de Control.
        EditarMemoFila(tabla, campo,
                       QStringLiteral("Operación ") + tabla->FieldByName(QStringLiteral("NumeroOperacion"))->AsString() +
                           QString::fromUtf8(m.sufijo),
                       QString::fromLatin1(m.busqueda), QString::fromLatin1(m.opciones));
        return;
    }
}
