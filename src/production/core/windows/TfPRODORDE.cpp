/*
 * Drives the maintenance window for manufacturing orders: a header row in Table1 and four detail
 * tables shown in grids on tab pages. Moving the header runs RegistroCambiado, which ranges the
 * details by order number, and moving an operation runs OperacionCambiada, which ranges the
 * alternatives by order and sequence. Row checks, default rows and duplication go to the service
 * returned by Ordenes(), and the window turns its answers into messages, field writes or aborted
 * posts. Values saved in the Before events (PedidoAnterior, EstadoAnterior, DatosAnteriores) are
 * read by later checks and After events, so those handlers work in pairs.
 */
#include "production/core/windows/TfPRODORDE.h"

#include "core/data/components/FilasTabla.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/masters/ReglasMaestro.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "production/core/TMDProduccion.h"
#include "production/masters/EspecificacionesOperacion.h"
#include "stock/TMDAlmacen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace
{
const QString kTerminarEdicion = QStringLiteral("¡Debe terminar la edición antes de cambiar de carpeta!");
const QString kListadoDocumentos = QStringLiteral("Listado de Documentos de Orden de Fabricación");
const QString kListadoInformes = QStringLiteral("Listado de Informes de Inspección");
// Used three ways: as a combo entry, as the text pbIrAConsultaClick compares the selection with,
// and as the title passed to the rights check. A change of wording affects them together.
const QString kOperacionesEnCurso = QStringLiteral("Operaciones en Curso");
const QString kPedidosCliente = QStringLiteral("Consulta de Detalle de Pedidos de Cliente");

// A null or closed table counts as not being edited, so callers can pass the result of
// TablaDeRejilla without testing it first.
bool EditandoTabla(const TXOQTable* Tabla)
{
    return Tabla && Tabla->Active() && (Tabla->State() == dsEdit || Tabla->State() == dsInsert);
}

// A program the user may open: registered, and allowed by the user's rights.

// The components' price and amount read "Auto" for a component that is an article (they come
// from it); the observations show their start on one line.
class TDelegadoRejillaOrden : public TDelegadoMemosGris
{
public:
    TDelegadoRejillaOrden(TXOQDBGrid* Rejilla, bool Observaciones)
        : TDelegadoMemosGris(Rejilla, {})
        , m_observaciones(Observaciones)
    {
    }
    // The base class fills the option first and this override then replaces its text. What changes
    // is the painted text; the values in the table stay as they are.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        TDelegadoMemosGris::initStyleOption(option, index);
        const QString campo = CampoColumna(index);
        if (m_observaciones) {
            if (campo == QLatin1String("Observaciones"))
                option->text = TfPRODORDE::TextoObservacionCelda(index.data(Qt::DisplayRole).toString());
            return;
        }
        if (campo != QLatin1String("Precio") && campo != QLatin1String("Importe"))
            return;
        // The article column is found by field name, so it may move within the grid. The same
        // index i serves for Columns and for the model's column, which requires both to keep the
        // same order. A blank or space-filled code leaves the price and amount as stored.
        const TDBGrid* rejilla = Rejilla();
        for (int i = 0; i < rejilla->Columns.Count(); ++i)
            if (rejilla->Columns[i]->FieldName == QLatin1String("CodigoComponente") &&
                !index.sibling(index.row(), i).data(Qt::DisplayRole).toString().trimmed().isEmpty())
                option->text = QStringLiteral("Auto");
    }

private:
    // True selects the one-line observation text, false the "Auto" rule for price and amount; a
    // delegate applies one or the other.
    bool m_observaciones;
};

// The key shows the button face while it takes no input, the window colour otherwise.
void ColorClave(QWidget* Control, bool Editable)
{
    // The control's own palette is copied so that its other colours survive. The new base colour
    // comes from the application's palette, which lets a control greyed earlier get its normal
    // colour back.
    QPalette paleta = Control->palette();
    paleta.setColor(QPalette::Base, QApplication::palette().color(Editable ? QPalette::Base : QPalette::Button));
    Control->setPalette(paleta);
}
} // namespace

// Builds the window in a fixed sequence: buttons, tab control, header page, detail pages, menu,
// event handlers, and then Iniciar(). The handlers reach the grids, labels and detail tables, so
// these are created before the handlers are installed.
TfPRODORDE::TfPRODORDE(QWidget* parent)
    : TfMaestro(QStringLiteral("TfPRODORDE"), QStringLiteral("ORDEN"), QStringLiteral("Numero"), TTipoClave::Entero9,
                parent)
{
    // The list is positional: each text lands in the member of Textos at the same place.
    // GrabarFila and MotivoNoEliminar later read some of them by member name, so swapping two
    // lines shows the wrong message.
    Textos = {QStringLiteral("Mantenimiento de Ordenes de Fabricación"),
              QStringLiteral("¡ Imposible modificar el registro. Es posible que esté siendo modificado por otro "
                             "usuario. !"),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¡ El registro no ha sido grabado !"),
              QStringLiteral("¿Está seguro de querer eliminar el registro y todas sus líneas?"),
              QStringLiteral("¡ Este registro no puede eliminarse !")};
    SetCaption(Textos.Titulo);
    IndiceMaestro = QStringLiteral("Numero");
    // The search is held in a replaceable function, and its callers in this class test it before
    // use. An empty filter takes the plain search; other text goes to the filtered one.
    Buscar = [](const QString& Tabla, const QString& Filtro) {
        return Filtro.isEmpty() ? BuscarRegistro(Tabla, 0) : BuscarRegistroConFiltro(Tabla, 0, Filtro);
    };
    auto* layout = new QVBoxLayout(Cuerpo());
    layout->setContentsMargins(0, 0, 0, 0);
    CrearBotones();
    PageControl1 = new QTabWidget(Cuerpo());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    CrearCabecera();
    CrearPaginas();
    CrearMenuContextual();
    // Connected after the pages exist, because QTabWidget also emits currentChanged when the first
    // page is added, and PageControl1Change should react to later switches.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PageControl1Change(i); });

    Table1->DataSet()->AfterScroll = [this](TDataSet*) { RegistroCambiado(); };
    Table1->DataSet()->AfterCancel = [this](TDataSet*) { RegistroCambiado(); };
    // Keeps the row as it was before the edit, so that AfterPost can compare the old customer
    // order with the new one.
    Table1->DataSet()->BeforeEdit = [this](TDataSet*) {
        DatosAnteriores = FilaActual(Table1);
        // A header without a customer order yields an empty string here, which is not a null
        // variant. BeforeInsert leaves a null QVariant instead, and AfterPost uses isNull() to
        // tell an edited order from a new one.
        PedidoAnterior = DatosAnteriores.value(QStringLiteral("NumeroPedido"), QString());
        if (PedidoAnterior.isNull())
            PedidoAnterior = QString();
    };
    Table1->DataSet()->BeforeInsert = [this](TDataSet*) {
        DatosAnteriores.clear();
        PedidoAnterior = QVariant();
    };
    // Assigning AfterPost replaces the handler already there, so the earlier one is kept in the
    // closure and called first. Dropping it would lose whatever work was attached to the post
    // before this constructor ran.
    auto despuesDeGrabar = Table1->DataSet()->AfterPost;
    Table1->DataSet()->AfterPost = [this, despuesDeGrabar](TDataSet* ds) {
        if (despuesDeGrabar)
            despuesDeGrabar(ds);
        // A new order had nothing saved: the links follow the first later change of "Pedido".
        if (!PedidoAnterior.isNull() && !EstaDuplicando)
            Mostrar(Ordenes().ActualizarPedidos(NumeroActual(), PedidoAnterior.toString(),
                                                Table1->FieldByName(QStringLiteral("NumeroPedido"))->AsString()));
        // Cleared once it has been used, so the next post does not compare against the customer
        // order of an earlier edit.
        PedidoAnterior = QVariant();
        RegistroCambiado();
        // A type typed on this order is offered from now on.
        LlenarTiposOrden();
    };
    Iniciar();

    // m_produccion already exists at this point because CrearPaginas called Ordenes(), which
    // builds it. Moving this block ahead of CrearPaginas would dereference a null pointer.
    TMDAlmacen* almacen = m_produccion->AlmacenActivo();
    const bool controlAlmacenes = almacen && almacen->Parametros().ControlAlmacenes == QLatin1String("SI");
    // Without an active stock module, warehouse control counts as switched off and the field is
    // disabled and greyed, just as when the parameter holds something other than "SI".
    EditCodigoAlmacen->setEnabled(controlAlmacenes);
    if (!controlAlmacenes)
        ColorClave(EditCodigoAlmacen, false);
    // The list counts from 0 and the parameters from 1: label 0 takes DescripcionCosteDirecto1 and
    // label 6 takes DescripcionCosteDirecto7. A blank parameter leaves the caption "Coste Directo
    // n" given in CrearPaginas.
    for (int i = 0; i < LabelsCosteDirecto.size(); ++i) {
        const QString d =
            TextoValor(m_produccion->Parametro(QStringLiteral("DescripcionCosteDirecto%1").arg(i + 1))).trimmed();
        if (!d.isEmpty())
            LabelsCosteDirecto[i]->setText(d);
    }
    LlenarTiposOrden();
    // Printing documents needs both a registered window and the user's right to it. The next two
    // buttons look at registration alone, and their click handlers check the rights.
    pbImprimir->setEnabled(ProgramaPermitido(QStringLiteral("TfPRODLDOF"), kListadoDocumentos));
    pbImprimir2_InformesInspeccion->setEnabled(TRegistroClases::Instance().TieneVentana(QStringLiteral("TfCALILINS")));
    // One registered enquiry of the two is enough to enable the button. The one selected may still
    // be missing, which pbIrAConsultaClick checks through ProgramaPermitido.
    pbIrAConsulta->setEnabled(TRegistroClases::Instance().TieneVentana(QStringLiteral("TfPRODOFOP")) ||
                              TRegistroClases::Instance().TieneVentana(QStringLiteral("TfPEDIDPED")));
    PageControl1->setCurrentIndex(0);
    RegistroCambiado();
}

// Rebuilds the combo's list from the types already used in saved orders, so no separate table of
// types is consulted. It runs at start and after each header post.
void TfPRODORDE::LlenarTiposOrden()
{
    if (!Table1->Active() || !Table1->Conexion())
        return;
    const TSqlResult r = Table1->Conexion()->Execute(
        QStringLiteral("SELECT DISTINCT TipoOrden FROM ORDEN WHERE TipoOrden IS NOT NULL ORDER BY TipoOrden"));
    QStringList tipos;
    for (const auto& f : r.rows)
        if (!TextoValor(f.value(0)).trimmed().isEmpty())
            tipos << TextoValor(f.value(0)).trimmed();
    // DISTINCT compares the stored texts, while the list holds trimmed ones. " A" and "A" are two
    // rows for the database but both become "A" here, so duplicates are removed again.
    tipos.removeDuplicates();
    EditTipoOrden->SetItems(tipos);
}

// A program must be registered and also authorised for the active user under the given title. With
// no ModuloDatos there is nobody to ask about rights, and registration alone decides.
bool TfPRODORDE::ProgramaPermitido(const QString& Clase, const QString& Titulo)
{
    return TRegistroClases::Instance().TieneVentana(Clase) &&
           (!ModuloDatos || ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Titulo, QStringLiteral("Silenciosa")));
}

// Detaches the handlers before the members go. The detail tables are QObject children of this
// window and are destroyed after the members of this class, so an event fired by a closing table
// would otherwise run a closure over a window already partly destroyed.
TfPRODORDE::~TfPRODORDE()
{
    for (TXOQTable* t : {Table1, Table2, Table3, Table4, Observaciones}) {
        t->DataSet()->AfterScroll = nullptr;
        t->DataSet()->OnCalcFields = nullptr;
        t->DataSet()->AfterPost = nullptr;
        t->DataSet()->AfterCancel = nullptr;
        t->DataSet()->BeforeEdit = nullptr;
        t->DataSet()->BeforeInsert = nullptr;
        t->DataSet()->BeforePost = nullptr;
    }
    // CrearTabla sets OnNewRecord on these four tables. Table1 is left out because this class does
    // not set that handler on it.
    for (TXOQTable* t : {Table2, Table3, Table4, Observaciones})
        t->OnNewRecord = nullptr;
    for (TRejillaRuta* r : {DBGrid1, DBGrid2, DBGrid3, DBGridObservaciones})
        r->OnEditButtonClick = nullptr;
}

// Builds the service on first use and returns the same object afterwards. The service holds a
// reference to *m_produccion, which in turn keeps a raw pointer to m_almacen, so this window owns
// all three and must keep them alive together.
TOrdenesFabricacion& TfPRODORDE::Ordenes()
{
    if (!m_ordenes) {
        // Table1's database has preference and the session's is the fallback. The choice is made
        // once: objects built here are not rebuilt if Table1 is later given another database.
        TXOQDatabase* db = Table1->Database() ? Table1->Database() : SesionDatos()->Database;
        if (!m_produccion) {
            m_produccion = std::make_unique<TMDProduccion>(db);
            // The stock rules (versions, warehouses) read the window's own database, never a
            // module left on another session.
            m_almacen = std::make_unique<TMDAlmacen>(nullptr, db);
            m_produccion->Almacen = m_almacen.get();
        }
        m_ordenes = std::make_unique<TOrdenesFabricacion>(*m_produccion);
    }
    return *m_ordenes;
}

QVariantMap TfPRODORDE::FilaActual(TXOQTable* Tabla)
{
    return FilaTabla(Tabla);
}

void TfPRODORDE::EscribirFila(TXOQTable* Tabla, const QVariantMap& Fila)
{
    EscribirFilaTabla(Tabla, Fila);
}

QString TfPRODORDE::TextoObservacionCelda(const QString& Texto)
{
    // The leading :: selects the free function of the same name. Without it the method would call
    // itself without end.
    return ::TextoObservacionCelda(Texto);
}

// Returns 0 while the table is closed. Callers take zero or a negative value as "no order" and
// skip their query or listing.
int TfPRODORDE::NumeroActual() const
{
    return Table1->Active() ? Table1->FieldByName(QStringLiteral("Numero"))->AsInteger() : 0;
}

// ---------------------------------------------------------------------------------------------
// Building

void TfPRODORDE::CrearBotones()
{
    // The first parameter is a reference to a member pointer, so one call both creates the button
    // and stores it. Captions and hints are read as UTF-8 because they may carry accents, while
    // object names are plain ASCII.
    const auto boton = [this](QPushButton*& Boton, const char* Nombre, const char* Texto, const char* Ayuda) {
        Boton = new TButton(PanelControl, QString::fromUtf8(Texto));
        Boton->setObjectName(QString::fromLatin1(Nombre));
        Boton->setToolTip(QString::fromUtf8(Ayuda));
        FijarAlign(Boton, alLeft);
    };
    boton(pbImprimir, "pbImprimir", "Imprimir", "Imprimir el documento actual");
    boton(pbImprimir2_InformesInspeccion, "pbImprimir2_InformesInspeccion", "Informes",
          "Imprimir los Informes de Inspección de la orden");
    boton(pbDuplicar, "pbDuplicar", "Duplicar", "Duplicar la orden actual en otra nueva");
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(pbImprimir2_InformesInspeccion, &QPushButton::clicked, this, [this] { pbImprimir2_InformesInspeccionClick(); });
    connect(pbDuplicar, &QPushButton::clicked, this, [this] { pbDuplicarClick(); });
    cbAccesoConsultas = new QComboBox(PanelControl);
    cbAccesoConsultas->setObjectName(QStringLiteral("cbAccesoConsultas"));
    cbAccesoConsultas->addItems({kOperacionesEnCurso, kPedidosCliente});
    cbAccesoConsultas->setCurrentIndex(0);
    FijarAlign(cbAccesoConsultas, alLeft);
    boton(pbIrAConsulta, "pbIrAConsulta", "Ir", "Ir a la consulta seleccionada");
    connect(pbIrAConsulta, &QPushButton::clicked, this, [this] { pbIrAConsultaClick(); });
    CrearBotonesAcciones();
}

// Lays the header fields out in three side-by-side forms. The last argument of the two helpers, 0
// to 2, picks the form, and rows appear in it in the order of the calls.
void TfPRODORDE::CrearCabecera()
{
    auto* panel = new QWidget(PageControl1);
    panel->setObjectName(QStringLiteral("TabGeneral"));
    auto* filas = new QHBoxLayout(panel);
    QFormLayout* lados[3] = {new QFormLayout, new QFormLayout, new QFormLayout};
    for (QFormLayout* l : lados)
        filas->addLayout(l);
    // Creates a field bound to Table1 through DataSource1 and stores it in the member passed by
    // reference. The closure captures local variables by reference, which is valid because it is
    // called inside this method alone.
    const auto edit = [&](TDBEdit*& Edit, const char* Nombre, const char* Campo, const char* Etiqueta, int Lado) {
        Edit = new TDBEdit(panel);
        Edit->SetName(QString::fromLatin1(Nombre));
        Edit->SetDataSource(DataSource1);
        Edit->SetDataField(QString::fromLatin1(Campo));
        lados[Lado]->addRow(QString::fromUtf8(Etiqueta), Edit);
    };
    // These boxes are not bound to a column. RegistroCambiado fills them with the article's
    // description and the customer's name, and they take no focus, so tabbing passes over them.
    const auto soloLectura = [&](QLineEdit*& Edit, const char* Nombre, int Lado) {
        Edit = new QLineEdit(panel);
        Edit->setObjectName(QString::fromLatin1(Nombre));
        Edit->setReadOnly(true);
        Edit->setFocusPolicy(Qt::NoFocus);
        lados[Lado]->addRow(QString(), Edit);
    };
    edit(EditNumeroOrden, "EditNumeroOrden", "Numero", "Número", 0);
    edit(EditDescripcion, "EditDescripcion", "Descripcion", "Descripción", 0);
    edit(EditCantidad, "EditCantidad", "Cantidad", "Cantidad", 0);
    edit(EditFecha, "EditFecha", "Fecha", "Fecha", 0);
    edit(EditCodigoArticulo, "EditCodigoArticulo", "CodigoArticulo", "Artículo", 0);
    soloLectura(EditDescripcionArticulo, "EditDescripcionArticulo", 0);
    edit(EditVersion, "EditVersion", "Version", "Versión", 0);
    edit(EditCodigoRuta, "EditCodigoRuta", "CodigoRuta", "Ruta", 0);
    edit(EditNumeroLote, "EditNumeroLote", "NumeroLote", "N.Lote", 1);
    edit(EditCodigoCliente, "EditCodigoCliente", "CodigoCliente", "Cliente", 1);
    soloLectura(EditNombreCliente, "EditNombreCliente", 1);
    edit(EditNumeroPedido, "EditNumeroPedido", "NumeroPedido", "Pedido", 1);
    edit(EditFechaEntrega, "EditFechaEntrega", "FechaEntrega", "F.Entrega", 1);
    edit(EditSituacion, "EditSituacion", "Situacion", "Situación", 2);
    // Bound to its column for display but closed to typing, unlike the other header fields created
    // by the same helper.
    EditSituacion->SetReadOnly(true);
    edit(EditOrdenPrincipal, "EditOrdenPrincipal", "OrdenPrincipal", "Orden Principal", 2);
    edit(EditFechaFinal, "EditFechaFinal", "FechaFinal", "F.Final", 2);
    EditTipoOrden = new TDBComboBox(panel);
    EditTipoOrden->SetName(QStringLiteral("EditTipoOrden"));
    EditTipoOrden->SetDataSource(DataSource1);
    EditTipoOrden->SetDataField(QStringLiteral("TipoOrden"));
    lados[2]->addRow(QStringLiteral("Tipo"), EditTipoOrden);
    edit(EditCodigoAlmacen, "EditCodigoAlmacen", "CodigoAlmacen", "Almacén", 2);
    edit(EditFechaInicioPrevista, "EditFechaInicioPrevista", "FechaInicioPrevista", "F.Inicio Prevista", 2);
    EditObservaciones = new TDBMemo(panel);
    EditObservaciones->SetName(QStringLiteral("EditObservaciones"));
    EditObservaciones->SetDataSource(DataSource1);
    EditObservaciones->SetDataField(QStringLiteral("Observaciones"));
    pbNumerosLoteReservados = new TButton(panel, QStringLiteral("N.Lotes Reservados"));
    pbNumerosLoteReservados->setObjectName(QStringLiteral("pbNumerosLoteReservados"));
    connect(pbNumerosLoteReservados, &QPushButton::clicked, this, [this] { pbNumerosLoteReservadosClick(); });
    lados[2]->addRow(QString(), pbNumerosLoteReservados);
    lados[2]->addRow(QStringLiteral("Observaciones"), EditObservaciones);
    // The focus is sent back through a zero timer because OnExit runs while the focus is still
    // moving; a direct setFocus could be undone by that same move. Passing the control as the
    // timer's context drops the call if the control has been destroyed.
    EditNumeroOrden->OnExit = [this](QObject*) {
        if (!EditNumeroOrdenExit())
            QTimer::singleShot(0, EditNumeroOrden, [this] { EditNumeroOrden->setFocus(Qt::OtherFocusReason); });
    };
    // Leaving the article, customer or order lines checks them; a failure keeps the focus.
    for (TDBEdit* e : {EditCodigoArticulo, EditCodigoCliente, EditNumeroPedido})
        e->OnExit = [this, e](QObject*) {
            // Passing the control itself tells ValidacionDatos which header column to check. The
            // same call with nullptr would check the header and the open grid rows as a
            // confirmation.
            if (!ValidacionDatos(e))
                QTimer::singleShot(0, e, [e] { e->setFocus(Qt::OtherFocusReason); });
        };
    PageControl1->addTab(panel, QStringLiteral("General"));
}

// Creates a detail table with its data source and wires the events that tie its rows to the
// service. Fuente is an output: it receives the new source. Nothing is opened here, and each
// handler keeps the table and its type by value.
TXOQTable* TfPRODORDE::CrearTabla(const QString& Nombre, const QString& TablaBD, TXOQDataSource*& Fuente,
                                  TTablaOrden Tipo)
{
    auto* tabla = new TXOQTable(this);
    tabla->SetName(Nombre);
    tabla->SetTableName(NombreTablaReal(TablaBD));
    // The rows follow the order by hand (RegistroCambiado); the link (the order's column that
    // their NumeroOrden takes) is named for the copy to other companies, which copies every
    // order's rows with it.
    tabla->SetMasterFields(QStringLiteral("Numero"));
    tabla->OnNewRecord = [this, tabla, Tipo](TDataSet*) { NuevaFilaDetalle(tabla, Tipo); };
    // Remembers the row that is current before the insertion, because afterwards the new row is
    // the current one. NuevaFilaDetalle copies from this position; an empty table gives an empty
    // string, which means there is nothing to copy.
    tabla->DataSet()->BeforeInsert = [this](TDataSet* ds) {
        PosicionRegistroDuplicacion = ModuloDatos && !ds->IsEmpty() ? ModuloDatos->PosicionActual(ds) : QString();
    };
    tabla->DataSet()->BeforePost = [this, tabla, Tipo](TDataSet*) {
        // Saved before the post because the state has returned to browse by the time AfterPost
        // runs. DespuesDeGrabarDetalle needs it to tell an inserted row from a modified one.
        EstadoAnterior = tabla->State();
        TRejillaRuta* rejilla = nullptr;
        // Finds the grid that shows this table so that the check can be given its current column.
        // The null test covers a grid not yet built; without a match, DisparoRejilla sends the
        // check with no column.
        for (TRejillaRuta* r : {DBGrid1, DBGrid2, DBGrid3, DBGridObservaciones})
            if (r && TablaDeRejilla(r) == tabla)
                rejilla = r;
        // Comprobar has already shown its messages when it returns false, so Abort() just stops
        // the post and leaves the row in edit.
        if (!Comprobar(Tipo, tabla, DisparoRejilla(rejilla, TMomentoOrden::Grabacion, tabla)))
            Abort();
    };
    tabla->DataSet()->AfterPost = [this, tabla](TDataSet*) { DespuesDeGrabarDetalle(tabla); };
    Fuente = new TXOQDataSource(this);
    Fuente->setObjectName(QStringLiteral("DataSource") + Nombre);
    Fuente->SetTabla(tabla);
    Fuente->AutoEdit = true;
    return tabla;
}

// Builds a page with its grid and appends it to PageControl1. Pages take the position of their
// call, and other methods address them by number, so the sequence of calls in CrearPaginas
// matters.
TRejillaRuta* TfPRODORDE::CrearRejilla(const QString& Titulo, TXOQTable* Tabla, TXOQDataSource* Fuente, TTablaOrden Tipo,
                                       const QList<QPair<const char*, const char*>>& Columnas)
{
    auto* pagina = new QWidget(PageControl1);
    auto* rejilla = new TRejillaRuta(this, pagina);
    rejilla->SetPopupMenu(nullptr);
    for (const auto& [campo, titulo] : Columnas) {
        TColumn* c = rejilla->Columns.Add();
        c->FieldName = QString::fromLatin1(campo);
        c->Title.Caption = QString::fromUtf8(titulo);
        c->PickList = TOrdenesFabricacion::ListaColumna(Tipo, c->FieldName);
        // These columns get a button, which DBGridEditButtonClick serves. Two names depend on the
        // table: "Descripcion" has no button among the components, and "Observaciones" has one in
        // the observations grid alone.
        if ((c->FieldName == QLatin1String("Descripcion") && Tipo != TTablaOrden::Componentes) ||
            c->FieldName == QLatin1String("DescripcionAmpliada") || c->FieldName == QLatin1String("CodigoUtillaje") ||
            c->FieldName == QLatin1String("CodigoGama") || c->FieldName == QLatin1String("TextoAviso") ||
            (c->FieldName == QLatin1String("Observaciones") && Tipo == TTablaOrden::Observaciones))
            c->ButtonStyle = cbsEllipsis;
    }
    rejilla->SetDataSource(Fuente);
    rejilla->OnEditButtonClick = [this, rejilla](QObject*) { DBGridEditButtonClick(rejilla); };
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(rejilla);
    Tabla->Loaded();
    Fuente->Loaded();
    PageControl1->addTab(pagina, Titulo);
    return rejilla;
}

// Creates the four tables first and their grids afterwards. The general page is already at
// position 0, so operations become page 1, components page 2 and alternatives page 3.
// PageControl1Change and BuscarOFEnClick rely on positions 1 and 2, so a page inserted before them
// would send the user to the wrong tab.
void TfPRODORDE::CrearPaginas()
{
    Table2 = CrearTabla(QStringLiteral("Table2"), QStringLiteral("OORDEN"), DataSource2, TTablaOrden::Operaciones);
    Table3 = CrearTabla(QStringLiteral("Table3"), QStringLiteral("CORDEN"), DataSource3, TTablaOrden::Componentes);
    Table4 = CrearTabla(QStringLiteral("Table4"), QStringLiteral("OORDALT"), DataSource4, TTablaOrden::Alternativas);
    Observaciones = CrearTabla(QStringLiteral("Observaciones"), QStringLiteral("OBSORDEN"), DataSourceObservaciones,
                               TTablaOrden::Observaciones);
    const QStringList nombres = {QStringLiteral("DescripcionProceso"), QStringLiteral("NombreOperario")};
    // The mark for existing alternatives belongs to operations. An alternative row shows the
    // process and operator names alone.
    AgregarCalculados(Table2, nombres + QStringList{QStringLiteral("TieneOpAlt")});
    AgregarCalculados(Table4, nombres);
    // The index starts with NumeroOrden because RegistroCambiado ranges this table by order number
    // alone, and a range works on the leading columns of the active index.
    Observaciones->SetIndexFieldNames(QStringLiteral("NumeroOrden;NumeroSecuencia;Codigo"));
    // The work orders' observations share the table; they carry no sequence.
    Observaciones->SetFilter(QStringLiteral("NumeroSecuencia <> 0"));
    Observaciones->SetFiltered(true);
    Table2->DataSet()->AfterScroll = [this](TDataSet*) { OperacionCambiada(); };
    // Keeps the operation as it was before editing. Comprobar passes this copy to the service,
    // which can then compare old and new values.
    Table2->DataSet()->BeforeEdit = [this](TDataSet*) { DatosAnteriores = FilaActual(Table2); };
    // Columns common to the operations and alternatives grids. Operations put seven columns of
    // their own in front, so positions in DBGrid1 are shifted by seven against DBGrid3.
    const QList<QPair<const char*, const char*>> operacion = {
        {"CodigoOperacion", "C.Op"},           {"Descripcion", "Descripción Operación"},
        {"DescripcionAmpliada", "..."},        {"TipoOperacion", "Tipo"},
        {"CodigoProceso", "Proceso"},          {"TiempoPreparacionPrev", "T.Pre"},
        {"TiempoEjecucionPrev", "T.Ejec"},     {"FactorConversionCompra", "Factor"},
        {"Tarifa", "Tarifa"},                  {"UnidadTiempo", "Unidad"},
        {"PorcentajeDefectuosas", "% Def."},   {"CodigoOperario", "Operario"},
        {"OperacionCronometrada", "Crono."},   {"CodigoUtillaje", "Utillaje"},
        {"CodigoGama", "Gama Control"},        {"NivelSolapamiento", "N.Solapamiento"},
        {"OperacionPERT", "Operación PERT"},   {"FechaInicioPrevista", "F.Inicio"},
        {"HoraInicioPrevista", "H.Inicio"},    {"TextoAviso", "Texto Aviso..."}};
    DBGrid1 = CrearRejilla(QStringLiteral("Operaciones"), Table2, DataSource2, TTablaOrden::Operaciones,
                           QList<QPair<const char*, const char*>>{{"NumeroSecuencia", "SECU"},
                                                                  {"TieneOpAlt", "Alt"},
                                                                  {"CodigoComponente", "Componente"},
                                                                  {"NumeroOperacion", "Ope"},
                                                                  {"Cantidad", "Cantidad"},
                                                                  {"CantidadLote", "C.Lote"},
                                                                  {"CantidadReservada", "C.Reservada"}} +
                               operacion);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Position 1 is "Alt", a calculated field with no stored column behind it, so it cannot be
    // typed into. The number must follow if a column is added ahead of it.
    DBGrid1->Columns[1]->ReadOnly = true;
    // The addresses of the label members are passed so that the helper can fill them in.
    // MostrarNombres returns early while the process labels are still null.
    EtiquetasBajoRejilla(DBGrid1->parentWidget(), {&LabelProcesoOperacion, &LabelOperarioOperacion});
    DBGrid2 = CrearRejilla(QStringLiteral("Componentes"), Table3, DataSource3, TTablaOrden::Componentes,
                           {{"CodigoArticulo", "Artículo"},
                            {"NumeroSecuencia", "SEC"},
                            {"CodigoComponente", "Componente"},
                            {"Descripcion", "Descripción"},
                            {"Version", "Version"},
                            {"Cantidad", "Cantidad"},
                            {"Precio", "Precio"},
                            {"Importe", "Importe"},
                            {"Tipo", "Tipo"},
                            {"NumeroOperacion", "N.Op."},
                            {"DescuentoManual", "Dto.Manual"}});
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setItemDelegate(new TDelegadoRejillaOrden(DBGrid2, false));
    // Called for its side effect: it creates m_produccion, which the next line dereferences.
    Ordenes();
    TMDAlmacen* almacen = m_produccion->AlmacenActivo();
    // Position 4 is "Version". The column is hidden when there is no stock module or version
    // control is not "SI"; it stays in the list, so the positions after it do not change.
    if (!almacen || almacen->Parametros().ControlVersion != QLatin1String("SI"))
        DBGrid2->Columns[4]->Visible = false;
    DBGrid3 = CrearRejilla(QStringLiteral("Op.Alternativas"), Table4, DataSource4, TTablaOrden::Alternativas, operacion);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    EtiquetasBajoRejilla(DBGrid3->parentWidget(), {&LabelProcesoAlternativa, &LabelOperarioAlternativa, &LabelSecuenciaAlternativa});
    // Moving between alternatives refreshes the names under their grid and nothing else, since no
    // other table depends on the current alternative.
    Table4->DataSet()->AfterScroll = [this](TDataSet*) { MostrarNombres(Table4, FilaActual(Table4)); };
    // The seven direct costs, captioned by the production parameters.
    auto* costes = new QWidget(PageControl1);
    auto* formulario = new QFormLayout(costes);
    // Field names run from CostoDirecto1 to CostoDirecto7. The labels are stored in the same
    // order, which lets the constructor pair label i with parameter i + 1.
    for (int i = 1; i <= 7; ++i) {
        auto* e = new TDBEdit(costes);
        e->SetName(QStringLiteral("EditCostoDirecto%1").arg(i));
        e->SetDataSource(DataSource1);
        e->SetDataField(QStringLiteral("CostoDirecto%1").arg(i));
        auto* etiqueta = new QLabel(QStringLiteral("Coste Directo %1").arg(i), costes);
        etiqueta->setObjectName(QStringLiteral("LabelCosteDirecto%1").arg(i));
        LabelsCosteDirecto << etiqueta;
        formulario->addRow(etiqueta, e);
    }
    PageControl1->addTab(costes, QStringLiteral("Otros Costes"));
    CrearPaginasPartes();
    DBGridObservaciones = CrearRejilla(QStringLiteral("Obs.Operario"), Observaciones, DataSourceObservaciones,
                                       TTablaOrden::Observaciones,
                                       {{"NumeroSecuencia", "SECU"},
                                        {"CodigoOperario", "Operario"},
                                        {"Fecha", "Fecha"},
                                        {"Hora", "Hora"},
                                        {"CodigoProceso", "Proceso"},
                                        {"Observaciones", "Observaciones"}});
    DBGridObservaciones->setObjectName(QStringLiteral("DBGridObservaciones"));
    DBGridObservaciones->setItemDelegate(new TDelegadoRejillaOrden(DBGridObservaciones, true));
}

void TfPRODORDE::CrearMenuContextual()
{
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Creates a menu item, adds it to PopupMenu1 and returns it. The items therefore appear in the
    // order of the calls.
    const auto item = [this](const QString& Nombre, const char* Texto, const std::function<void(QObject*)>& Click) {
        auto* i = new TMenuItem(this, QString::fromUtf8(Texto));
        i->SetName(Nombre);
        i->OnClick = Click;
        PopupMenu1->Items()->Add(i);
        return i;
    };
    // The order of these texts must match kCondiciones in AsignarOperacionPERTClick, because the
    // position travels in the item's Tag. The third text has Tag 2 and writes "Sig:3".
    const char* pert[] = {"PERT: Operación Anterior Iniciada Requerida", "PERT: Operación Anterior Finalizada Requerida",
                          "PERT: Forzar la Finalización de la Operación Siguiente", "PERT: Desasignar Condiciones"};
    for (int i = 0; i < 4; ++i) {
        TMenuItem* m = item(QStringLiteral("PERT%1").arg(i + 1), pert[i], [this](QObject* s) { AsignarOperacionPERTClick(s); });
        m->Tag = i;
        ItemsPERT << m;
    }
    BuscarOFEnOperaciones1 = item(QStringLiteral("BuscarOFEnOperaciones1"), "Buscar una OF en la tabla de Operaciones",
                                  [this](QObject* s) { BuscarOFEnClick(s); });
    BuscarOFEnComponentes1 = item(QStringLiteral("BuscarOFEnComponentes1"), "Buscar una OF en la tabla de Componentes",
                                  [this](QObject* s) { BuscarOFEnClick(s); });
    CrearMenuAcciones();
    // CrearRejilla removes the popup menu from each grid it builds, so it is assigned here
    // explicitly. The observations grid is left out and stays without this menu.
    for (TRejillaRuta* r : {DBGrid1, DBGrid2, DBGrid3})
        PopupMenu1->AsignarA(r);
}

// Writes a PERT condition into the current operation or alternative. The row stays in edit and is
// not posted here, so the change can still be cancelled.
void TfPRODORDE::AsignarOperacionPERTClick(QObject* Sender)
{
    static const char* const kCondiciones[] = {"Ant:1", "Ant:3", "Sig:3", ""};
    auto* item = qobject_cast<TMenuItem*>(Sender);
    QWidget* foco = QApplication::focusWidget();
    // The target is the grid that has the focus: operations or alternatives. With the focus
    // elsewhere tabla is null and the command does nothing, as it also does on an empty table.
    TXOQTable* tabla = foco == DBGrid1 ? Table2 : foco == DBGrid3 ? Table4 : nullptr;
    if (!item || item->Tag < 0 || item->Tag > 3 || !tabla || !tabla->Active() || tabla->IsEmpty())
        return;
    // Edit() is called from browse alone, so a row already being edited or inserted keeps its
    // pending changes. If the row cannot be put into edit, the exception ends the command without
    // a message.
    try {
        if (tabla->State() == dsBrowse)
            tabla->Edit();
    } catch (const std::exception&) {
        return;
    }
    TField* campo = tabla->FieldByName(QStringLiteral("OperacionPERT"));
    // The existing text is passed along with the chosen condition, so the service decides how the
    // two combine. The last menu entry passes an empty condition.
    const QString texto =
        TOrdenesFabricacion::CondicionPERT(campo->AsString().trimmed(), QLatin1String(kCondiciones[item->Tag]));
    // A condition that would not fit is refused now: the post would fail and lose the row's edits.
    QString error;
    if (!TEspecificacionesOperacion::CabeOperacionPERT(texto, error)) {
        MensajeAviso(error);
        return;
    }
    campo->SetValue(texto);
}

void TfPRODORDE::BuscarOFEnClick(QObject* Sender)
{
    const bool operaciones = Sender == BuscarOFEnOperaciones1;
    // Runs only while the window is browsing, because choosing a row moves Table1 to another
    // order, and a header being edited or inserted must not be left that way.
    if (!Buscar || Estado() != TEstadoMaestro::Consulta)
        return;
    // OORDEN's key: order, sequence; CORDEN's: order, article, sequence.
    const QVariant elegido = Buscar(operaciones ? QStringLiteral("OORDEN") : QStringLiteral("CORDEN"), {});
    // For an operation a chosen key such as {1500, 20} finds order 1500 and then sequence 20. A
    // null or too short answer, or an order no longer found, leaves the window where it was.
    const QVariantList clave = elegido.toList();
    if (elegido.isNull() || clave.size() < (operaciones ? 2 : 3) || !Table1->FindKey({clave[0]}))
        return;
    // The detail ranges must already belong to the order found, since Locate searches the rows in
    // range. This call sets them before the search below.
    RegistroCambiado();
    if (operaciones)
        Table2->Locate(QStringLiteral("NumeroSecuencia"), clave[1]);
    else
        Table3->Locate(QStringLiteral("CodigoArticulo;NumeroSecuencia"), QVariantList{clave[1], clave[2]});
    PageControl1->setCurrentIndex(operaciones ? 1 : 2);
}

// ---------------------------------------------------------------------------------------------
// Showing the order

void TfPRODORDE::AgregarCalculados(TXOQTable* Tabla, const QStringList& Campos)
{
    for (const QString& c : Campos)
        Tabla->DataSet()->AddField(c, ftString, 40, fkCalculated)->ReadOnly = true;
    // Runs for a row whenever its calculated fields are needed, so it reads the cache filled by
    // LeerDatosCalculados and sends no query. The names of the calculated fields must equal the
    // keys in the service's map; a missing key gives an empty value.
    Tabla->DataSet()->OnCalcFields = [this, Tabla](TDataSet* ds) {
        const QVariantMap datos = DatosCalculados(Tabla);
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->FieldKind() == fkCalculated)
                ds->Fields(i)->SetValue(datos.value(ds->Fields(i)->FieldName()));
    };
}

QVariantMap TfPRODORDE::DatosCalculados(TXOQTable* Tabla) const
{
    // The service keys operations by sequence, alternatives by sequence and line.
    QString clave = Tabla->FieldByName(QStringLiteral("NumeroSecuencia"))->AsString().trimmed();
    if (Tabla == Table4)
        clave += QLatin1Char('|') + Tabla->FieldByName(QStringLiteral("Linea"))->AsString().trimmed();
    // A table or row missing from the cache gives an empty map, so new rows show blank calculated
    // columns and cause no error.
    return m_calculados.value(int(TipoDe(Tabla))).value(clave);
}

void TfPRODORDE::LeerDatosCalculados()
{
    // One statement a table for the order shown, never one a row.
    m_calculados.clear();
    // The cache has already been emptied, so with no order or no connection the calculated columns
    // go blank and do not keep the previous order's names.
    const int numero = NumeroActual();
    if (numero <= 0 || !Table1->Conexion())
        return;
    for (TTablaOrden t : {TTablaOrden::Operaciones, TTablaOrden::Alternativas})
        m_calculados.insert(int(t), Ordenes().DatosFilas(t, numero));
}

// Reads the cache again and then refreshes the operations, whose "Alt" mark depends on the
// alternatives. The order matters: refreshing first would recalculate the rows from the old data.
void TfPRODORDE::RefrescarDatosCalculados()
{
    LeerDatosCalculados();
    if (Table2->Active())
        Table2->Refresh();
}

// Brings everything that hangs from the header into line with the current order: cached names,
// detail ranges, descriptions and the remaining pages. It does nothing until both the header and
// the operations are open.
void TfPRODORDE::RegistroCambiado()
{
    if (!Table1->Active() || !Table2->Active())
        return;
    const int numero = NumeroActual();
    // The cache is read before the ranges are set, because ranging loads rows and their calculated
    // fields are taken from the cache.
    LeerDatosCalculados();
    for (TXOQTable* t : {Table2, Table3, Observaciones}) {
        // A new order shows no detail rows, even when the number typed so far belongs to an
        // existing order. For order 1500 the range runs from {1500} to {1500}, which holds its
        // rows alone.
        if (Estado() != TEstadoMaestro::Insercion && numero > 0)
            t->SetRange({numero}, {numero});
        else
            t->SetRangeSinFilas();
    }
    OperacionCambiada();
    QString descripcion, nombre;
    if (Table1->Conexion()) {
        const QString articulo = Table1->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed();
        // A blank code runs no query, and a failed query or an unknown article leaves the
        // description empty. The box is written further down in either case, so the previous
        // order's text does not remain.
        if (!articulo.isEmpty()) {
            const TSqlResult r = Table1->Conexion()->Execute(
                QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {articulo});
            if (r.ok && !r.rows.isEmpty())
                descripcion = TextoValor(r.rows[0][0]).trimmed();
        }
        // Zero stands for no customer, and an empty field also reads as 0 through AsInteger.
        const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
        if (cliente != 0) {
            const TSqlResult r =
                Table1->Conexion()->Execute(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {cliente});
            if (r.ok && !r.rows.isEmpty())
                nombre = TextoValor(r.rows[0][0]).trimmed();
        }
    }
    EditDescripcionArticulo->setText(descripcion);
    EditNombreCliente->setText(nombre);
    RefrescarPartes();
    RefrescarResumen();
}

// Tables other than the operations and the alternatives are ignored, which lets Comprobar call it
// for whatever table it has just checked. The row is passed in, so the names can follow values not
// yet posted.
void TfPRODORDE::MostrarNombres(TXOQTable* Tabla, const QVariantMap& Fila)
{
    const bool operacion = Tabla == Table2;
    if ((!operacion && Tabla != Table4) || !LabelProcesoOperacion || !LabelProcesoAlternativa)
        return;
    const bool hayFila = MostrarNombresFila(Tabla, Fila, operacion ? LabelProcesoOperacion : LabelProcesoAlternativa,
                                            operacion ? LabelOperarioOperacion : LabelOperarioAlternativa,
                                            [&](const QString& Campo) { return DatosCalculados(Tabla).value(Campo); });
    if (!operacion)
        LabelSecuenciaAlternativa->setText(QStringLiteral("N.Secuencia: ") +
                                           (hayFila ? TextoValor(Fila.value(QStringLiteral("NumeroSecuencia"))) : QString()));
}

// Makes the alternatives follow the current operation and updates the labels under both grids. It
// is called when the operation moves, when the order changes and after an operation is deleted.
void TfPRODORDE::OperacionCambiada()
{
    if (Table2->Active())
        MostrarNombres(Table2, FilaActual(Table2));
    if (!Table4->Active())
        return;
    const int numero = NumeroActual();
    // Order 1500 and sequence 20 give a range from {1500, 20} to {1500, 20}. With no operation to
    // hang from, the alternatives are left without rows.
    if (Table2->Active() && !Table2->IsEmpty() && numero > 0) {
        const int secuencia = Table2->FieldByName(QStringLiteral("NumeroSecuencia"))->AsInteger();
        Table4->SetRange({numero, secuencia}, {numero, secuencia});
    } else {
        Table4->SetRangeSinFilas();
    }
    // Called after the range is set, because the range decides which alternative is current.
    MostrarNombres(Table4, FilaActual(Table4));
}

// Fills a row just inserted in a detail grid with the service's defaults for its type.
// Alternatives take theirs from the current operation, while operations and components take them
// from the header.
void TfPRODORDE::NuevaFilaDetalle(TXOQTable* Tabla, TTablaOrden Tipo)
{
    QVariantMap f;
    const QVariantMap orden = FilaActual(Table1);
    switch (Tipo) {
    case TTablaOrden::Operaciones: f = Ordenes().OperacionNueva(orden); break;
    case TTablaOrden::Componentes: f = Ordenes().ComponenteNuevo(orden); break;
    case TTablaOrden::Alternativas: f = Ordenes().AlternativaNueva(FilaActual(Table2)); break;
    case TTablaOrden::Observaciones: f = Ordenes().ObservacionNueva(NumeroActual()); break;
    default: break;
    }
    // The defaults go in first and the copy of the earlier row follows, so both steps act on the
    // same new row. The copy needs the duplication option on and a position saved by BeforeInsert.
    EscribirFila(Tabla, f);
    if (AgregarConDuplicacionActivo() && ModuloDatos && !PosicionRegistroDuplicacion.isEmpty())
        ModuloDatos->AgregarConDuplicacion(Tabla->DataSet(), TOrdenesFabricacion::NombreTabla(Tipo),
                                           PosicionRegistroDuplicacion);
}

// Follows a saved detail row: it passes the event on, updates the calculated data and, after an
// insertion, opens the next row.
void TfPRODORDE::DespuesDeGrabarDetalle(TXOQTable* Tabla)
{
    if (fGENEINIC)
        fGENEINIC->DataSetAfterPostStandard(Tabla->DataSet());
    // A saved alternative can change the "Alt" mark of its operation, so the operations are
    // refreshed too. After an operation is saved the cache alone is read again, which avoids
    // refreshing Table2 from inside its own AfterPost.
    if (Tabla == Table4)
        RefrescarDatosCalculados();
    else if (Tabla == Table2)
        LeerDatosCalculados();
    // Continuous entry in the three row grids: the next row follows an inserted one. An
    // observation is posted when its row is left and starts no other.
    if (EstadoAnterior != dsInsert || Tabla == Observaciones)
        return;
    // The append waits for the event loop so that the current post can finish. By then the user
    // may have closed the table, started another edit or changed the header, so the conditions are
    // tested again inside.
    QTimer::singleShot(0, this, [this, Tabla] {
        if (Tabla->Active() && Tabla->State() == dsBrowse && Estado() == TEstadoMaestro::Consulta) {
            for (TRejillaRuta* r : {DBGrid1, DBGrid2, DBGrid3})
                r->IrAPrimeraColumnaEditable();
            Tabla->Append();
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Checks

TTablaOrden TfPRODORDE::TipoDe(const TXOQTable* Tabla) const
{
    // Maps a table to the type the service uses. It is the counterpart of the types passed to
    // CrearTabla, so a new detail table needs an entry in both places.
    if (Tabla == Table2)
        return TTablaOrden::Operaciones;
    if (Tabla == Table3)
        return TTablaOrden::Componentes;
    if (Tabla == Table4)
        return TTablaOrden::Alternativas;
    if (Tabla == Observaciones)
        return TTablaOrden::Observaciones;
    // Table1 ends here, and so does a table that is none of the four details.
    return TTablaOrden::Cabecera;
}

// Errors come first, then warnings, then information, with errors and warnings in the same kind of
// message. Showing them decides nothing: whether the action goes on depends on Valida(), which
// Comprobar returns.
void TfPRODORDE::Mostrar(const TComprobacionOrden& R)
{
    for (const QString& m : R.Errores)
        MensajeAviso(m);
    for (const QString& m : R.Avisos)
        MensajeAviso(m);
    for (const QString& m : R.Informaciones)
        MensajeInformacion(m);
}

bool TfPRODORDE::Comprobar(TTablaOrden Tipo, TXOQTable* Tabla, const TDisparoOrden& Disparo)
{
    // The service may correct or complete this copy of the row. The untouched copy beside it shows
    // whether something changed.
    QVariantMap fila = FilaActual(Tabla);
    const QVariantMap antes = fila;
    const TComprobacionOrden r = Ordenes().Comprobar(Tipo, fila, Tipo == TTablaOrden::Operaciones ? DatosAnteriores
                                                                                                   : QVariantMap{},
                                                     Disparo, FilaActual(Table1));
    Mostrar(r);
    // Fields are written back only when the service changed the row, and this happens even if the
    // check failed.
    if (fila != antes)
        EscribirFila(Tabla, fila);
    MostrarNombres(Tabla, fila);
    return r.Valida();
}

// Disparo says what started the check: nullptr is a confirmation of everything in edit, Table1 a
// header post, a TDBEdit the exit from that field, and a grid the exit from its column. Tables
// that are not being edited are skipped and count as valid.
bool TfPRODORDE::ValidacionDatos(QObject* Disparo)
{
    // While an order is being duplicated the window's checks are bypassed. DuplicarOF sets the
    // flag and clears it on leaving.
    if (EstaDuplicando)
        return true;
    bool ok = true;
    const auto campoDe = [](QObject* o) {
        auto* e = qobject_cast<TDBEdit*>(o);
        return e ? e->DataField() : QString();
    };
    if (EditandoTabla(Table1) && (Disparo == nullptr || Disparo == Table1 || qobject_cast<TDBEdit*>(Disparo))) {
        TDisparoOrden d;
        d.Momento = Disparo == nullptr ? TMomentoOrden::Confirmacion
                    : Disparo == Table1 ? TMomentoOrden::Grabacion
                                        : TMomentoOrden::Columna;
        d.Campo = campoDe(Disparo);
        // Comprobar stands to the left of && so that it runs even when an earlier check has
        // failed. With the operands swapped, the first failure would hide the messages of the
        // remaining rows.
        ok = Comprobar(TTablaOrden::Cabecera, Table1, d) && ok;
    }
    for (TRejillaRuta* rejilla : {DBGrid1, DBGrid2, DBGrid3, DBGridObservaciones}) {
        TXOQTable* t = TablaDeRejilla(rejilla);
        if (!EditandoTabla(t))
            continue;
        // A grid trigger checks its own row alone. A confirmation covers the three row grids and
        // leaves out the observations, which are checked on leaving a column and in BeforePost.
        if (Disparo == rejilla)
            ok = Comprobar(TipoDe(t), t, DisparoRejilla(rejilla, TMomentoOrden::Columna, t)) && ok;
        else if (Disparo == nullptr && t != Observaciones)
            ok = Comprobar(TipoDe(t), t, DisparoRejilla(rejilla, TMomentoOrden::Confirmacion, t)) && ok;
    }
    return ok;
}

TDisparoOrden TfPRODORDE::DisparoRejilla(TRejillaRuta* Rejilla, TMomentoOrden Momento, const TXOQTable* Tabla) const
{
    // The grid's current column names the check (and its pick list at a post).
    TDisparoOrden d;
    d.Momento = Momento;
    d.Insertando = Tabla && Tabla->State() == dsInsert;
    // With no grid, or no column to check, Campo and Titulo stay empty, and the service receives
    // the moment and the insertion flag alone.
    const int i = Rejilla ? Rejilla->ColumnaComprobada() : -1;
    if (i >= 0 && i < Rejilla->Columns.Count()) {
        d.Campo = Rejilla->Columns[i]->FieldName;
        d.Titulo = Rejilla->Columns[i]->Title.Caption;
    }
    return d;
}

// Pairs each grid with its table; an unknown or null grid gives nullptr once the four grids exist.
// Callers rely on this result to tell which rules apply.
TXOQTable* TfPRODORDE::TablaDeRejilla(const TRejillaRuta* Rejilla) const
{
    return Rejilla == DBGrid1 ? Table2 : Rejilla == DBGrid2 ? Table3 : Rejilla == DBGrid3 ? Table4
                                                              : Rejilla == DBGridObservaciones ? Observaciones
                                                                                                : nullptr;
}

// Detail rows hang from a saved order, so entering a grid first posts a header that is being
// edited or inserted. While browsing it is enough that a current order exists.
bool TfPRODORDE::DBGridEnter(TRejillaRuta*)
{
    if (Estado() != TEstadoMaestro::Consulta)
        return GrabarDatos();
    return Table1->Active() && !Table1->IsEmpty();
}

// When a component has an article code, its description and price come from that article, so the
// cursor skips those columns.
void TfPRODORDE::DBGridColEnter(TRejillaRuta* Rejilla, int Columna)
{
    if (Rejilla != DBGrid2 || !Table3->Active() || Columna < 0 || Columna >= Rejilla->Columns.Count())
        return;
    const QString campo = Rejilla->Columns[Columna]->FieldName;
    if ((campo != QLatin1String("Descripcion") && campo != QLatin1String("Precio")) ||
        Table3->FieldByName(QStringLiteral("CodigoComponente"))->AsString().trimmed().isEmpty())
        return;
    // Moves to the next visible column. From "Descripcion" at 3 it goes to "Version" at 4, or to
    // "Cantidad" at 5 when versions are hidden; from "Precio" at 6 it goes to "Importe" at 7.
    for (int i = Columna + 1; i < Rejilla->Columns.Count(); ++i)
        if (Rejilla->Columns[i]->Visible) {
            Rejilla->SetSelectedIndex(i);
            return;
        }
}

// Returns whether the cursor may leave the column. A row not in edit has nothing to check, and a
// move towards the cancel button passes because the row is about to be discarded.
bool TfPRODORDE::DBGridColExit(TRejillaRuta* Rejilla, int)
{
    TXOQTable* tabla = TablaDeRejilla(Rejilla);
    if (!EditandoTabla(tabla) || QApplication::focusWidget() == pbCancelar)
        return true;
    // A typed PERT text too long for its column is refused as it is left, not at the post.
    const int i = Rejilla->ColumnaComprobada();
    if (i >= 0 && i < Rejilla->Columns.Count() &&
        Rejilla->Columns[i]->FieldName == QLatin1String("OperacionPERT")) {
        QString error;
        if (!TEspecificacionesOperacion::CabeOperacionPERT(
                tabla->FieldByName(QStringLiteral("OperacionPERT"))->AsString(), error)) {
            MensajeAviso(error);
            return false;
        }
    }
    return ValidacionDatos(Rejilla);
}

// Deletes the current row after confirmation and returns true when it has gone. Operations go
// through the service because their alternatives go with them; other rows are deleted by
// themselves.
bool TfPRODORDE::DBGridKeyDown(TRejillaRuta* Rejilla, Qt::KeyboardModifiers Modificadores)
{
    TXOQTable* tabla = TablaDeRejilla(Rejilla);
    if (!ConfirmarEliminarFila(tabla, Modificadores))
        return false;
    if (tabla != Table2) {
        const bool eliminada = EliminarFilaSimple(tabla, Table1->Database());
        // The alternatives determine the "Alt" mark of their operation, so the operations are
        // refreshed after an attempt to delete one.
        if (tabla == Table4)
            RefrescarDatosCalculados();
        return eliminada;
    }
    // The operation with its alternatives, one transaction: a failure keeps them all.
    QString error;
    if (!Ordenes().EliminarOperacion(NumeroActual(), Table2->FieldByName(QStringLiteral("NumeroSecuencia"))->AsInteger(),
                                     error)) {
        MensajeAviso(TOrdenesFabricacion::MensajeFalloEliminacion(NumeroActual(), error));
        return false;
    }
    // The deletion was made by the service, outside Table2, so the grid is refreshed first. The
    // alternatives are then ranged again for the operation that has become current.
    RefrescarDatosCalculados();
    OperacionCambiada();
    return true;
}

// Opens the search that belongs to the selected column and writes the chosen key into the row. A
// column with no search assigned does nothing.
void TfPRODORDE::DBGridDblClick(TRejillaRuta* Rejilla)
{
    TXOQTable* tabla = TablaDeRejilla(Rejilla);
    const int i = Rejilla->SelectedIndex();
    if (!tabla || !tabla->Active() || i < 0 || i >= Rejilla->Columns.Count() || !Buscar)
        return;
    const QString campo = Rejilla->Columns[i]->FieldName;
    const bool operacion = tabla == Table2 || tabla == Table4;
    // In an external operation the process column holds a supplier, so the search below goes to
    // PROVEEDR and not to PROCESO. Observations have no operation type and use PROCESO.
    const bool externa = operacion &&
                         tabla->FieldByName(QStringLiteral("TipoOperacion"))->AsString().trimmed() == QLatin1String("Externa");
    QString busqueda, filtro;
    int valor = 0; // which key value of the chosen row is written
    // The search is limited to the operations of this order. OORDEN's key is order and sequence,
    // so valor is 1: choosing {1500, 20} writes 20.
    if (tabla == Observaciones && campo == QLatin1String("NumeroSecuencia")) {
        busqueda = QStringLiteral("OORDEN");
        filtro = QStringLiteral("NumeroOrden = ") + QString::number(NumeroActual());
        valor = 1;
    } else if (campo == QLatin1String("CodigoOperario") && (operacion || tabla == Observaciones))
        busqueda = QStringLiteral("OPERARIO");
    else if (campo == QLatin1String("CodigoProceso") && (operacion || tabla == Observaciones))
        busqueda = externa ? QStringLiteral("PROVEEDR") : QStringLiteral("PROCESO");
    else if (operacion && campo == QLatin1String("CodigoOperacion"))
        busqueda = QStringLiteral("CODIGOOP");
    else if (operacion && campo == QLatin1String("CodigoGama"))
        busqueda = QStringLiteral("GCNTROL");
    else if (operacion && campo == QLatin1String("CodigoUtillaje"))
        busqueda = QStringLiteral("UTILLAJE");
    else if ((tabla == Table2 || tabla == Table3) && campo == QLatin1String("CodigoComponente"))
        busqueda = QStringLiteral("ARTICULO");
    else if (tabla == Table3 && campo == QLatin1String("CodigoArticulo"))
        busqueda = QStringLiteral("ARTICULO");
    if (busqueda.isEmpty())
        return;
    EscribirBusqueda(tabla, campo, [&] { return Buscar(busqueda, filtro); }, valor);
}

// Opens the memo editor for the selected column, with a title that identifies the row. Components
// leave at once because none of their columns has a button.
void TfPRODORDE::DBGridEditButtonClick(TRejillaRuta* Rejilla)
{
    TXOQTable* tabla = TablaDeRejilla(Rejilla);
    const int i = Rejilla->SelectedIndex();
    if (!tabla || !tabla->Active() || i < 0 || i >= Rejilla->Columns.Count() || tabla == Table3)
        return;
    const QString campo = Rejilla->Columns[i]->FieldName;
    const QString secuencia = tabla->FieldByName(QStringLiteral("NumeroSecuencia"))->AsString();
    QString titulo, busqueda, opciones;
    if (tabla == Observaciones) {
        if (campo != QLatin1String("Observaciones"))
            return;
        titulo = QStringLiteral("Secuencia: ") + secuencia;
    } else {
        // Operations name their operation number; alternatives their sequence.
        const bool alternativa = tabla == Table4;
        // An operation with number 5 is titled "Operación 5" throughout. An alternative of
        // sequence 20 reads "Operación 20" for tooling and control plans, and "Secuencia 20" for
        // the description and warning texts.
        const QString operacion = QStringLiteral("Operación ") +
                                  (alternativa ? secuencia : tabla->FieldByName(QStringLiteral("NumeroOperacion"))->AsString());
        const QString secuenciaTexto = alternativa ? QStringLiteral("Secuencia ") + secuencia : operacion;
        if (campo == QLatin1String("CodigoGama")) {
            titulo = operacion + QStringLiteral(" - Gamas de Control");
            busqueda = QStringLiteral("GCNTROL;0");
        } else if (campo == QLatin1String("CodigoUtillaje")) {
            titulo = operacion + QStringLiteral(" - Utillajes");
            busqueda = QStringLiteral("UTILLAJE;0");
        } else if (campo == QLatin1String("DescripcionAmpliada")) {
            titulo = secuenciaTexto + QStringLiteral(" - Descripción Ampliada");
        } else if (campo == QLatin1String("TextoAviso")) {
            titulo = secuenciaTexto + QStringLiteral(" - Texto de Aviso");
            opciones = QStringLiteral("CursorAlFinal");
        } else {
            return; // "Descripción Operación": a button with no action of its own
        }
    }
    EditarMemoFila(tabla, campo, titulo, busqueda, opciones);
}

// Uses m_ordenes directly because the method is const and Ordenes() is not; without a service the
// new row starts with no defaults.
QVariantMap TfPRODORDE::ValoresNuevaFila() const
{
    QVariantMap f = m_ordenes ? m_ordenes->CabeceraNueva() : QVariantMap{};
    // The number is removed because the user enters the key in EditNumeroOrden, and a default
    // would pre-empt it.
    f.remove(QStringLiteral("Numero"));
    // A side effect of asking for the defaults: the general page comes to the front, since it
    // holds the number field to be typed next.
    if (PageControl1)
        PageControl1->setCurrentIndex(0);
    return f;
}

bool TfPRODORDE::ComprobarFila()
{
    // Passing Table1 makes this a check at the moment of posting, not at the leaving of a field.
    return ValidacionDatos(Table1);
}

void TfPRODORDE::EnfocarClave()
{
    EditNumeroOrden->setFocus(Qt::OtherFocusReason);
}

// Returns true when the focus may leave the number. The key matters here during an insertion
// alone; in other states the exit is free.
bool TfPRODORDE::EditNumeroOrdenExit()
{
    if (!Table1->Active() || Estado() != TEstadoMaestro::Insercion)
        return true;
    // Writes the typed text into the field first, since SalirClave below receives the field's
    // value and would otherwise get the one before the typing.
    EditNumeroOrden->EscribirCampo();
    // Towards the confirm button the order is posted, and the post refuses an empty or
    // out-of-range number or one that exists.
    if (QApplication::focusWidget() == pbConforme)
        return true;
    // Towards pbCancelar or with no number the new order is dropped (and the focus may go).
    return SalirClave(Table1->FieldByName(CampoClave)->Value()) || Estado() != TEstadoMaestro::Insercion;
}

void TfPRODORDE::AplicarEstadoClave(bool Editable)
{
    EditNumeroOrden->SetReadOnly(!Editable);
    ColorClave(EditNumeroOrden, Editable);
}

// The signal arrives when the page has already changed, so an open edit is handled by going back.
// Operations and components are the two tables watched; alternatives and observations do not hold
// the user.
void TfPRODORDE::PageControl1Change(int)
{
    if (m_moviendo || (!EditandoTabla(Table2) && !EditandoTabla(Table3)))
        return;
    MensajeAviso(kTerminarEdicion);
    // Going back emits the signal again. The flag makes that nested call return at once, so the
    // message is not repeated.
    m_moviendo = true;
    PageControl1->setCurrentIndex(EditandoTabla(Table2) ? 1 : 2);
    m_moviendo = false;
}

// A table with nothing in edit counts as saved, so callers can ask without looking at its state.
bool TfPRODORDE::GrabarFila(TXOQTable* Tabla)
{
    return !EditandoTabla(Tabla) || GrabarFilaRejilla(Tabla, Textos.FalloInsertar, Textos.FalloModificar);
}

// ---------------------------------------------------------------------------------------------
// Deletion

QString TfPRODORDE::MotivoNoEliminar()
{
    // An empty result means the order can be deleted. A plain refusal uses the window's general
    // text, and other outcomes return the message the service left in mensaje.
    QString mensaje;
    const bool multiple = ModuloDatos && ModuloDatos->EsEliminacionMultiple;
    switch (Ordenes().ComprobarEliminacion(NumeroActual(), multiple, Confirmado, mensaje)) {
    case TOrdenesFabricacion::TEliminacion::Eliminada: return {};
    case TOrdenesFabricacion::TEliminacion::Rechazada: return Textos.FalloEliminar;
    default: return mensaje;
    }
}

// Turns an exception from the service into a message and a false result, so the caller sees a
// failure it can act on and no exception passes beyond this method.
bool TfPRODORDE::EliminarDependientes()
{
    // In the deletion's transaction: a failure rolls the order back with its rows.
    try {
        Ordenes().EliminarLineas(NumeroActual());
        return true;
    } catch (const std::exception& e) {
        MensajeAviso(TOrdenesFabricacion::MensajeFalloEliminacion(NumeroActual(), QString::fromUtf8(e.what())));
        return false;
    }
}

// In a multiple deletion the service does the checking and the deleting in one call. An outcome
// other than Eliminada shows its message for that order and returns false.
bool TfPRODORDE::EliminarRegistroMultiple()
{
    QString mensaje;
    if (Ordenes().Eliminar(NumeroActual(), true, {}, mensaje) == TOrdenesFabricacion::TEliminacion::Eliminada)
        return true;
    MensajeAviso(mensaje);
    return false;
}

QString TfPRODORDE::PreguntaEliminacionMultiple() const
{
    return QStringLiteral("Las órdenes con partes asociados no serán eliminadas.\r\nPuede haber OFs con pedidos a "
                          "proveedor asociados. ¿Desea continuar de todas formas?");
}

// ---------------------------------------------------------------------------------------------
// Commands

bool TfPRODORDE::DuplicarOF(qint64 Numero)
{
    // Numero is the number for the copy; zero or less makes the method ask for it. The result is
    // true only after the copy exists and is the current row.
    if (!Table1->Active() || Table1->IsEmpty())
        return false;
    // A header edit in progress is discarded, not saved, before the copy is made.
    if (EditandoTabla(Table1))
        Table1->Cancel();
    const int origen = NumeroActual();
    if (Numero <= 0) {
        // The proposed number is offered as the initial answer. Text that is not a whole number
        // ends the command without a message, while a zero or negative answer goes on to the
        // service.
        QString respuesta = QString::number(Ordenes().NumeroPropuesto());
        MensajePeticion(QStringLiteral("Introduzca el Número de la Nueva Orden:"), respuesta);
        bool ok = false;
        Numero = respuesta.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
    }
    // While set, ValidacionDatos accepts everything and AfterPost leaves the customer order links
    // alone. The guard resets it on each way out, including an exception; left on, it would
    // disable the window's checks.
    EstaDuplicando = true;
    const auto fin = qScopeGuard([this] { EstaDuplicando = false; });
    QString error;
    if (!Ordenes().Duplicar(origen, Numero, error)) {
        MensajeAviso(error);
        return false;
    }
    // The service created the copy outside this table, so the rows are read again before the new
    // number is looked up.
    Table1->Refresh();
    Table1->FindKey({Numero});
    RegistroCambiado();
    return true;
}

// With series in use the number comes from the chosen series; otherwise DuplicarOF(0) asks the
// user for it.
void TfPRODORDE::pbDuplicarClick(QObject*)
{
    if (TextoValor(m_produccion->Parametro(QStringLiteral("Series"))).trimmed() != QLatin1String("SI")) {
        DuplicarOF(0);
        return;
    }
    QString respuesta = TextoValor(m_produccion->Parametro(QStringLiteral("SerieOFPorDefecto"))).trimmed();
    MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), respuesta);
    QString error;
    // An answer that is not a number becomes 0 through toLongLong, so the service receives series
    // 0 and no separate error is raised here. An empty result means no number could be given, and
    // error holds the reason.
    const std::optional<qint64> numero = Ordenes().NumeroDuplicadoSerie(respuesta.trimmed().toLongLong(), error);
    if (!numero) {
        MensajeAviso(error);
        return;
    }
    DuplicarOF(*numero);
}

void TfPRODORDE::pbImprimirClick(QObject*)
{
    // The order-documents listing, preset to this order, for a user allowed to use it.
    if (NumeroActual() <= 0 || !ProgramaPermitido(QStringLiteral("TfPRODLDOF"), kListadoDocumentos))
        return;
    if (TForm* listado = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfPRODLDOF"), nullptr)) {
        // Equal lower and upper limits restrict the listing to this order. They are set by
        // property name, because the listing is created through the class registry and its type is
        // not known here.
        listado->setProperty("DesdeNumeroOrden", NumeroActual());
        listado->setProperty("HastaNumeroOrden", NumeroActual());
        listado->show();
    }
}

void TfPRODORDE::pbImprimir2_InformesInspeccionClick(QObject*)
{
    // For order 1500 this gives "OF:1500", and the limits below become "OF:1500/0000" and
    // "OF:1500/9999", which take in its four-digit suffixes. The report number is left wide open,
    // so the document does the selecting.
    const QString documento = QStringLiteral("OF:%1").arg(NumeroActual());
    if (NumeroActual() <= 0 || !ProgramaPermitido(QStringLiteral("TfCALILINS"), kListadoInformes))
        return;
    if (TForm* listado = TRegistroClases::Instance().CrearVentana(QStringLiteral("TfCALILINS"), nullptr)) {
        listado->setProperty("DesdeInforme", QStringLiteral("0"));
        listado->setProperty("HastaInforme", QStringLiteral("999999999"));
        listado->setProperty("DesdeDocumento", documento + QStringLiteral("/0000"));
        listado->setProperty("HastaDocumento", documento + QStringLiteral("/9999"));
        listado->setProperty("TipoDocumento", QStringLiteral("OF"));
        listado->show();
    }
}

void TfPRODORDE::pbNumerosLoteReservadosClick(QObject*)
{
    // An empty table is accepted when it is inserting, because the first order being typed is not
    // yet a stored row. The editor itself is optional and is tested before use.
    if (!Table1->Active() || (Table1->IsEmpty() && Table1->State() != dsInsert) || !ModuloDatos ||
        !ModuloDatos->MantenimientoLista)
        return;
    try {
        // Edit() is called from browse alone, so an order already being edited or inserted keeps
        // its other changes.
        if (Table1->State() == dsBrowse)
            Table1->Edit();
        TField* campo = Table1->FieldByName(QStringLiteral("NumerosLoteReservados"));
        // Stored one "article;lot" a line (as stock compares them); the editor shows the two
        // columns split at "|".
        QStringList lineas = campo->AsString().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
        for (QString& l : lineas)
            l.replace(QLatin1Char(';'), QLatin1Char('|'));
        // The editor is told of two text columns, an article of 30 characters and a lot of 20. In
        // the split, "\r\n" comes first in the pattern so that it counts as one line end, and
        // empty lines are dropped.
        QStringList editadas = ModuloDatos
                                   ->MantenimientoLista(QStringLiteral("Titulo=Números de Lote Reservados\r\n"
                                                                       "NumeroCampos=2\r\n"
                                                                       "DefinicionCampos=CodigoArticulo,ftString,30;"
                                                                       "NumeroLote,ftString,20;\r\n"),
                                                        lineas.join(QStringLiteral("\r\n")))
                                   .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
        for (QString& l : editadas)
            l.replace(QLatin1Char('|'), QLatin1Char(';'));
        // A stored text looks like "ART1;L01" and "ART2;L02" on separate lines. The value goes
        // into the field but the row is not posted, so the header stays in edit until the user
        // confirms or cancels.
        campo->SetValue(editadas.join(QStringLiteral("\r\n")));
    } catch (const std::exception&) {
        // A row another user holds, or an editor that failed, leaves the lots as they were.
    }
}

void TfPRODORDE::pbIrAConsultaClick(QObject*)
{
    const int n = NumeroActual();
    if (n <= 0)
        return;
    const bool enCurso = cbAccesoConsultas->currentText() == kOperacionesEnCurso;
    const QString clase = enCurso ? QStringLiteral("TfPRODOFOP") : QStringLiteral("TfPEDIDPED");
    // The title used for the customer orders' rights differs from the text in the combo, so
    // kPedidosCliente cannot be used here.
    if (!ProgramaPermitido(clase, enCurso ? kOperacionesEnCurso : QStringLiteral("Consulta de Pedidos de Cliente")))
        return;
    TForm* consulta = TRegistroClases::Instance().CrearVentana(clase, nullptr);
    if (!consulta)
        return;
    // Each of the three lines has four parts separated by "|". For order 1500 the first is
    // "1500|1500|1500|1500"; in the others, empty parts alternate with runs of 30 or 8 letters z.
    if (enCurso) {
        const QString numero = QString::number(n);
        consulta->setProperty("ListaPreseleccion",
                              QStringList{QStringList(4, numero).join('|'),
                                          QStringLiteral("|") + QString(30, 'z') + QStringLiteral("||") + QString(30, 'z'),
                                          QStringLiteral("|") + QString(8, 'z') + QStringLiteral("||") + QString(8, 'z')}
                                  .join(QStringLiteral("\r\n")));
    } else {
        consulta->setProperty("DesdeOrden", n);
        consulta->setProperty("HastaOrden", n);
    }
    consulta->show();
    // The enquiry is reached by name only: its closed orders shown (operations in progress), or
    // the order lines of every state by delivery date (customer orders), once applied.
    if (enCurso) {
        // The button is found by object name and may be absent or not checkable, in which case
        // this step is skipped. It is set before AplicarRango is invoked.
        if (auto* cerradas = consulta->findChild<QAbstractButton*>(QStringLiteral("pbEtiqueta3_OrdenesCerradas"));
            cerradas && cerradas->isCheckable())
            cerradas->setChecked(true);
        InvocarOperacion(consulta, "AplicarRango");
        return;
    }
    // Applied first, with the options checked afterwards. Each option is looked up by name, and
    // one that is missing is passed over without stopping the rest.
    InvocarOperacion(consulta, "pbAplicarClick");
    for (const char* opcion : {"PorFechaEntrega", "Previstos", "Pendientes", "Terminados", "Anulados"})
        if (auto* b = consulta->findChild<QAbstractButton*>(QString::fromLatin1(opcion)))
            b->setChecked(true);
}
