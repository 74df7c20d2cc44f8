/*
 * Shows the operations in progress as one list of rows seen three ways: a grid of planned figures,
 * a grid of real figures and a summary of the current row. Toggles, filters and preselection all
 * end in AplicarRango, which reads the rows again, filters them in memory, fills both grids and
 * returns to the operation it was on. A row number means the same in m_filas and in both grids,
 * and IrAFila keeps the grids together while m_moviendo silences their signals. Nothing is read
 * during construction; m_abierto tells whether the last read succeeded.
 */
#include "production/core/windows/TfPRODOFOP.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/data/module/RejillasVista.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/grid/ColumnasVista.h"
#include "platform/db/dataset/ADOQuery.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/Temas.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "production/core/TMDProduccion.h"
#include "production/core/windows/DetallesOrdenFabricacion.h"
#include "production/masters/windows/EdicionFila.h"
#include "stock/TMDAlmacen.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

// Campo is the key of the value in a row's map and Titulo the text the user sees. The titles carry
// accents and are decoded as UTF-8, the field names as Latin-1.
struct TColumnaCurso
{
    const char* Campo;
    const char* Titulo;
};

// The position in this table is the grid's logical column. Llenar writes by it and
// FiltrarRegistrosporValor turns the current column back into a field by it, so reordering entries
// is safe as long as all of them go through the table.
const TColumnaCurso kPrevisto[] = {
    {"NumeroOrden", "N.Orden"},  {"NumeroSecuencia", "SEC"},   {"TieneOpAlt", "Alt"},
    {"CodigoProceso", "C.Proceso"}, {"Descripcion", "Descripción"}, {"DescripcionAmpliada", "..."},
    {"Cantidad", "Cantidad"},    {"TiempoPreparacionPrev", "T.Prep"}, {"TiempoEjecucionPrev", "T.Ejec"},
    {"CodigoComponente", "Componente"}, {"NumeroOperacion", "Op"}, {"CodigoOperario", "Operario"},
    {"Observaciones", "Observaciones"}, {"UnidadTiempo", "Udad"}, {"TipoOperacion", "Tipo"},
    {"PorcentajeDefectuosas", "%Def"}, {"OperacionCronometrada", "Crono"}, {"CodigoGama", "Gama Control"},
    {"Tarifa", "Tarifa"}};

// Same rule as kPrevisto, with one more tie: kColumnaPendiente points into this table by number.
const TColumnaCurso kRealizado[] = {
    {"NumeroOrden", "N.Orden"},  {"NumeroSecuencia", "SEC"},   {"TieneOpAlt", "Alt"},
    {"CodigoProceso", "C.Proceso"}, {"Descripcion", "Descripción"}, {"DescripcionAmpliada", "..."},
    {"CantidadTerminada", "Cantidad Real"}, {"CantidadPte", "Cantidad Pte."},
    {"TiempoPreparacionReal", "T.Prep"}, {"TiempoEjecucionReal", "T.Ejec"}, {"CodigoComponente", "Componente"},
    {"NumeroOperacion", "Op"},   {"GradoAvance", "GA"},        {"UnidadTiempo", "Udad"},
    {"TipoOperacion", "Tipo"},   {"OperacionCronometrada", "Crono"}, {"CodigoGama", "Gama Control"},
    {"CantidadDefectuosas", "Defectuosas"}, {"CantidadRecuperable", "Recuperables"}, {"FechaEntrega", "F.Entrega"}};
// The index of CantidadPte in kRealizado, counting from 0. AplicarRango renames that heading, so
// adding or removing a column before it means changing this number too.
constexpr int kColumnaPendiente = 7;

// The summary tab: the current row's planned, real and deviation figures, and its order.
const TColumnaCurso kResumen[] = {
    {"Cantidad", "Cantidad Previsto"}, {"CantidadTerminada", "Cantidad Realizado"}, {"CantidadDesv", "Cantidad Desviación"},
    {"CantidadDefectuosasPrev", "Defectuosas Previsto"}, {"CantidadDefectuosas", "Defectuosas Realizado"},
    {"CantidadDefectuosasDesv", "Defectuosas Desviación"}, {"CantidadRecuperable", "Recuperables Realizado"},
    {"CantidadRecuperableDesv", "Recuperables Desviación"}, {"TiempoPreparacionPrev", "Tiempo Preparación Previsto"},
    {"TiempoPreparacionReal", "Tiempo Preparación Realizado"}, {"TiempoPreparacionDesv", "Tiempo Preparación Desviación"},
    {"TiempoEjecucionPrev", "Tiempo Ejecución Previsto"}, {"TiempoEjecucionReal", "Tiempo Ejecución Realizado"},
    {"TiempoEjecucionDesv", "Tiempo Ejecución Desviación"}, {"DescripcionOrden", "Descripción Orden"},
    {"NumeroPedido", "Número Pedido"}, {"FechaOrden", "Fecha Orden"}, {"FechaEntrega", "Fecha Entrega"},
    {"SituacionOrden", "Situación"}, {"GradoAvance", "Grado Avance"}, {"CantidadPte", "Pendiente"},
    {"CodigoRuta", "Ruta"}, {"Version", "Versión"}, {"CodigoComponente", "Componente"},
    {"NumeroOperacion", "Operación"}, {"TiempoOperarioReal", "Tiempo Operario"}};

const QString kFormatoCurso = QStringLiteral("#,###.##");
const QString kPreseleccionar = QStringLiteral("Debe Preseleccionar las OF para utilizar estas opciones");

// Turns a value into cell text, for the grids and the summary alike. The field name decides for
// dates: a name that begins with "Fecha" shows the day without the time. Otherwise the type
// decides, and a number gets the thousands format when it is held as a double; an integer such as
// an order number goes through TextoValor.
QString TextoCursoCelda(const QString& Campo, const QVariant& Valor)
{
    if (Valor.isNull() || !Valor.isValid())
        return {};
    if (Campo.startsWith(QLatin1String("Fecha")))
        return Valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (Valor.typeId() == QMetaType::Double)
        return FieldText::FormatFloat(kFormatoCurso, Valor.toDouble());
    const QString t = TextoValor(Valor);
    // A memo shows its first line, and "..." when it has more.
    const int salto = t.indexOf(QLatin1Char('\n'));
    // The trim also removes the carriage return of a Windows line end: "Cortar\r\nPulir" breaks at
    // 7, the first 7 characters are "Cortar\r", and the cell shows "Cortar...".
    return salto < 0 ? t.trimmed() : t.left(salto).trimmed() + QStringLiteral("...");
}

// Passes a fixed colour through the current theme before converting it, so the row colours follow
// the theme in use when the grids are filled.
QColor ColorTema(TColor Color)
{
    return QColorDeTColor(TemaAplicacion().GetBetterColor(Color), TemaAplicacion().Paleta);
}

// Builds one of the two grids from its column table. N is deduced from the array, so the column
// count cannot drift from the table; a plain pointer would not compile here.
template <size_t N>
QTableWidget* RejillaCurso(QWidget* Padre, const char* Nombre, const TColumnaCurso (&Columnas)[N])
{
    auto* r = new QTableWidget(0, int(N), Padre);
    r->setObjectName(QString::fromLatin1(Nombre));
    QStringList titulos;
    for (const TColumnaCurso& c : Columnas)
        titulos << QString::fromUtf8(c.Titulo);
    r->setHorizontalHeaderLabels(titulos);
    // The saved layouts know a column by its field.
    for (size_t c = 0; c < N; ++c)
        r->horizontalHeaderItem(int(c))->setData(RolCampoColumna, QString::fromLatin1(Columnas[c].Campo));
    // Dragging a heading changes its visual place and not its logical index, so code that finds a
    // field by column number keeps working after the user rearranges the grid.
    r->horizontalHeader()->setSectionsMovable(true);
    r->setEditTriggers(QAbstractItemView::NoEditTriggers);
    r->setSelectionBehavior(QAbstractItemView::SelectRows);
    r->setSelectionMode(QAbstractItemView::SingleSelection);
    r->verticalHeader()->setVisible(false);
    // With this policy the grid emits customContextMenuRequested, which CrearPaginas connects to
    // AbrirMenu.
    r->setContextMenuPolicy(Qt::CustomContextMenu);
    return r;
}

} // namespace

// Builds the controls first, then connects what depends on them. The dialogs are reached through
// function members, so a caller can replace them after construction. No rows are read here: the
// first read comes with a tab change, a toggle or a preselection.
TfPRODOFOP::TfPRODOFOP(QWidget* Padre)
    : TForm(Padre)
{
    setObjectName(QStringLiteral("fPRODOFOP"));
    SetCaption(QStringLiteral("Consulta de Operaciones en Curso"));
    // The text form of the initial ranges, so the preselection dialog has a list to start from
    // before the user has answered once.
    m_lista = m_rangos.Texto();
    // The leading :: is needed: the bare name would find the member being assigned and not the
    // free function.
    SeleccionDesdeHasta = [](const QString& Parametros, const QString& Datos) {
        return ::SeleccionDesdeHasta(Parametros, Datos);
    };
    Buscar = [](const QString& Tabla) { return BuscarRegistro(Tabla, 0); };
    MostrarLista = [](const QString& Parametros, const QString& Valores) {
        if (ModuloDatos && ModuloDatos->MantenimientoLista)
            ModuloDatos->MantenimientoLista(Parametros, Valores);
    };
    auto* capa = new QVBoxLayout(this);
    CrearCabecera();
    // The panel is found by its object name, so the name given in CrearCabecera must match this
    // one and the call must come first.
    capa->addWidget(findChild<QWidget*>(QStringLiteral("PanelCabecera")));
    CrearPaginas();
    capa->addWidget(PageControl1, 1);
    auto* pie = new QHBoxLayout;
    EditDescripcionComponente = new QLineEdit(this);
    EditDescripcionComponente->setObjectName(QStringLiteral("EditDescripcionComponente"));
    EditNombreCliente = new QLineEdit(this);
    EditNombreCliente->setObjectName(QStringLiteral("EditNombreCliente"));
    for (QLineEdit* e : {EditDescripcionComponente, EditNombreCliente})
        e->setReadOnly(true);
    pie->addWidget(new QLabel(QStringLiteral("Descripción Componente"), this));
    pie->addWidget(EditDescripcionComponente, 1);
    pie->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    pie->addWidget(EditNombreCliente, 1);
    capa->addLayout(pie);
    CrearMenu();
    // m_propia may be left null here; Produccion() then creates the module when an operation is
    // first started or finished.
    m_propia = PrepararVentanaProduccion(this, {"ORDEN", "OORDEN", "OORDALT", "PARTE", "ARTICULO", "CLIENTE", "OPERARIO"},
                                         m_produccion);
    // The memo window shows a field of a dataset, so the text is wrapped in a dataset of one row
    // and one field. That dataset is local and ends with this call.
    MostrarTexto = [](const QString& Titulo, const QString& Texto) {
        TDatosConsulta datos;
        datos.Cargar({{QStringLiteral("Texto"), ftMemo, 10}}, {{Texto}});
        TfGENEVMEM::Instancia()->VisualizarCampoTexto(&datos, Titulo, QStringLiteral("Texto"));
    };
    // A click on one of these two columns acts as a cell button and opens the full text. The press
    // has already made the clicked row current, so DBGridEditButtonClick can rely on FilaActual.
    for (QTableWidget* r : {DBGrid1, DBGrid2})
        connect(r, &QTableWidget::cellClicked, this, [this, r](int, int Columna) {
            const QString campo = r->horizontalHeaderItem(Columna) ? r->horizontalHeaderItem(Columna)->data(RolCampoColumna).toString() : QString();
            if (campo == QLatin1String("DescripcionAmpliada") || campo == QLatin1String("CodigoGama"))
                DBGridEditButtonClick(campo);
        });
    // The saved layouts are applied once the grids have their columns, because a column is
    // recognised by the field stored in its heading.
    if (ModuloDatos)
        for (QTableWidget* r : {DBGrid1, DBGrid2})
            ::AplicarConfiguracionGrid(*ModuloDatos, Name(), r);
    // Both layouts are saved on closing, under the same name and grid they are loaded with. Action
    // is left as it came, so saving does not alter how the window closes.
    OnClose = [this](QObject*, TCloseAction& Action) {
        if (ModuloDatos)
            for (QTableWidget* r : {DBGrid1, DBGrid2})
                ::GuardarConfiguracionGrid(*ModuloDatos, Name(), r);
        Q_UNUSED(Action);
    };
    resize(1000, 600);
}

// Shows the whole text of a field whose cell has room for its first line. The title names the
// operation: order 1234 with sequence 10 ends in "1234/10". Without a current row or a viewer it
// does nothing.
void TfPRODOFOP::DBGridEditButtonClick(const QString& Campo)
{
    const int f = FilaActual();
    if (f < 0 || !MostrarTexto)
        return;
    const QString numero = QString::number(VarianteAEntero(m_filas[f].value(QStringLiteral("NumeroOrden")))) +
                           QLatin1Char('/') +
                           QString::number(VarianteAEntero(m_filas[f].value(QStringLiteral("NumeroSecuencia"))));
    const QString titulo = Campo == QLatin1String("CodigoGama") ? QStringLiteral("Gamas de Control del N.Orden/Secuencia ")
                                                                : QStringLiteral("Descripción Ampliada del N.Orden/Secuencia ");
    MostrarTexto(titulo + numero, TextoValor(m_filas[f].value(Campo)));
}

void TfPRODOFOP::pbImprimirClick(QObject*)
{
    if (!Confirmado(QStringLiteral("Este proceso puede tardar varios minutos si no ha filtrado previamente la "
                                   "información. ¿Desea continuar?")))
        return;
    // The rows the window holds, with every column read and calculated, in the order shown.
    const QStringList campos = m_filas.isEmpty() ? TOperacionesEnCurso::Campos() : m_filas.first().keys();
    // Held in a member so the dataset outlives this call; the next listing replaces it.
    m_listado = TFiltroRegistros(QStringLiteral("Temporal"), campos).Datos(m_filas);
    if (ModuloDatos)
        ModuloDatos->ListadoProgramableTablaLogica(m_listado.get(), QStringLiteral("Operaciones en Curso"));
}

void TfPRODOFOP::RestaurarConfiguracionOriginalRejilla1Click(QObject*)
{
    // Any page other than DBGrid2 counts as DBGrid1, the summary included.
    QTableWidget* r = PageControl1->currentWidget() == DBGrid2 ? DBGrid2 : DBGrid1;
    if (!ModuloDatos)
        return;
    try {
        ::EliminarConfiguracionGrid(*ModuloDatos, Name(), r);
    } catch (const std::exception&) {
        // A layout that cannot be deleted leaves the grid as it is.
    }
}

// Defined here, where TMDProduccion and TMDAlmacen are complete types, which the owning pointers
// need in order to destroy them.
TfPRODOFOP::~TfPRODOFOP() = default;

// Gives the production module, creating the window's own on first need. m_propia is the pointer in
// use and owns nothing; m_produccion and m_almacen hold what the window creates, and the module
// keeps a plain pointer to m_almacen.
TMDProduccion& TfPRODOFOP::Produccion()
{
    TXOQDatabase* db = SesionDatos() ? SesionDatos()->Database : nullptr;
    if (!m_propia) {
        m_produccion = std::make_unique<TMDProduccion>(db);
        m_propia = m_produccion.get();
    }
    // Without the company's stock module the posting of the default part reads the window's own.
    if (!m_propia->AlmacenActivo()) {
        m_almacen = std::make_unique<TMDAlmacen>(nullptr, db);
        m_propia->Almacen = m_almacen.get();
    }
    return *m_propia;
}

// Creates the button bar. The toggles hold the selection itself: there is no copy of their state,
// and Seleccion() reads them each time.
void TfPRODOFOP::CrearCabecera()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelCabecera"));
    auto* fila = new QHBoxLayout(panel);
    // Conmuta makes a button a toggle and ties it to a new read. Plain buttons get their own click
    // handlers further down; Abajo has no effect on them.
    const auto boton = [&](QPushButton*& B, const char* Nombre, const char* Texto, const char* Ayuda, bool Conmuta,
                           bool Abajo) {
        B = new QPushButton(QString::fromUtf8(Texto), panel);
        B->setObjectName(QString::fromLatin1(Nombre));
        B->setToolTip(QString::fromUtf8(Ayuda));
        B->setCheckable(Conmuta);
        B->setChecked(Abajo);
        fila->addWidget(B);
        // Connected after setChecked on purpose: the initial state would otherwise fire
        // AplicarRango while DBGrid2 does not exist yet.
        if (Conmuta)
            connect(B, &QPushButton::toggled, this, [this] { AplicarRango(); });
    };
    // Together with the calls below this sets the starting selection: open orders, all four
    // grades, the pending quantity, and neither closed orders nor alternative operations.
    boton(pbEtiqueta_OrdenesAbiertas, "pbEtiqueta_OrdenesAbiertas", "Abiertas", "Ver/No Ver Ordenes Abiertas", true, true);
    boton(pbEtiqueta3_OrdenesCerradas, "pbEtiqueta3_OrdenesCerradas", "Cerradas", "Ver/No Ver Ordenes Cerradas", true,
          false);
    const char* const nombres[] = {"pbVerGradoAvanceCero", "pbVerGradoAvanceUno", "pbVerGradoAvanceDos",
                                   "pbVerGradoAvanceTres"};
    const char* const ayudas[] = {"Ver/No Ver Operaciones en Grado Avance = 0", "Ver/No Ver Operaciones en Grado Avance = 1",
                                  "Ver/No Ver Operaciones en Grado Avance = 2", "Ver/No Ver Operaciones en Grado Avance = 3"};
    const char* const textos[] = {"GA 0", "GA 1", "GA 2", "GA 3"};
    // The array index is the grade itself, and Seleccion() copies it to Grado[g] on that basis.
    for (int g = 0; g < 4; ++g)
        boton(pbVerGradoAvance[g], nombres[g], textos[g], ayudas[g], true, true);
    boton(pbConmutar_PendienteODesviacion, "pbConmutar_PendienteODesviacion", "Pte/Desv",
          "Ver C.Pendiente/Ver Desviación", true, false);
    boton(pbConmutar2_OperacionesAlternativas, "pbConmutar2_OperacionesAlternativas", "Alternativas",
          "Ver/No Ver Operaciones Alternativas", true, false);
    boton(pbIniciar_Operacion, "pbIniciar_Operacion", "Iniciar", "Iniciar la operación señalada con Grado de Avance = 1",
          false, false);
    boton(pbCerrar_FinalizarOperacion, "pbCerrar_FinalizarOperacion", "Finalizar", "Finalizar la operación indicada",
          false, false);
    boton(pbFiltrar_SeleccionarOFs, "pbFiltrar_SeleccionarOFs", "Preseleccionar OFs", "Preseleccionar OFs", false, false);
    boton(pbImprimir, "pbImprimir", "Listado", "Listado Programable", false, false);
    fila->addStretch(1);
    boton(pbSalir, "pbSalir", "&Salir", "Salir", false, false);
    // CambiarEstadoOperacion serves both buttons and tells them apart by the pointer passed.
    connect(pbIniciar_Operacion, &QPushButton::clicked, this, [this] { CambiarEstadoOperacion(pbIniciar_Operacion); });
    connect(pbCerrar_FinalizarOperacion, &QPushButton::clicked, this,
            [this] { CambiarEstadoOperacion(pbCerrar_FinalizarOperacion); });
    connect(pbFiltrar_SeleccionarOFs, &QPushButton::clicked, this, [this] { PreseleccionarOFs(); });
    connect(pbImprimir, &QPushButton::clicked, this, [this] { pbImprimirClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
}

// Creates the two grids and the summary page and connects them so that moving in one moves the
// others.
void TfPRODOFOP::CrearPaginas()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGrid1 = RejillaCurso(PageControl1, "DBGrid1", kPrevisto);
    DBGrid2 = RejillaCurso(PageControl1, "DBGrid2", kRealizado);
    // The tabs are added before currentChanged is connected. The first tab added becomes current
    // and emits that signal, which would start a read before the fields under the pages exist.
    PageControl1->addTab(DBGrid1, QStringLiteral("Previsto"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Realizado"));
    TabResumen = new QWidget(PageControl1);
    TabResumen->setObjectName(QStringLiteral("TabResumen"));
    auto* formulario = new QFormLayout(TabResumen);
    for (const TColumnaCurso& c : kResumen) {
        auto* e = new QLineEdit(TabResumen);
        e->setObjectName(QStringLiteral("Edit") + QString::fromLatin1(c.Campo));
        e->setReadOnly(true);
        // Keyed by field name, so MostrarActual can fill every box in one loop without knowing
        // which they are.
        EditsResumen.insert(QString::fromLatin1(c.Campo), e);
        formulario->addRow(QString::fromUtf8(c.Titulo), e);
    }
    auto* navegador = new QHBoxLayout;
    const char* const ayudas[] = {"Ir al primer registro", "Ir al registro anterior", "Ir al registro siguiente",
                                  "Ir al último registro"};
    const char* const textos[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(textos[i]), TabResumen);
        b->setToolTip(QString::fromUtf8(ayudas[i]));
        navegador->addWidget(b);
        // The targets may fall outside the list because IrAFila clamps them. With 5 rows and the
        // last one current, "next" asks for 5 and stays on 4; "previous" on row 0 asks for -1 and
        // stays on 0.
        connect(b, &QPushButton::clicked, this, [this, i] {
            const int n = int(m_filas.size());
            IrAFila(i == 0 ? 0 : i == 1 ? FilaActual() - 1 : i == 2 ? FilaActual() + 1 : n - 1);
        });
    }
    formulario->addRow(navegador);
    PageControl1->addTab(TabResumen, QStringLiteral("Resumen"));
    // The first selection is read when the tab changes, unless one has been read already.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        // m_abierto also stays false after a failed read, so changing tab tries again.
        if (!m_abierto)
            AplicarRango();
    });
    for (QTableWidget* r : {DBGrid1, DBGrid2}) {
        connect(r, &QTableWidget::currentCellChanged, this, [this, r](int Fila) {
            // IrAFila and Llenar move the current cell themselves. Without this guard, moving one
            // grid would call IrAFila again from inside itself, or while the grids are half
            // filled.
            if (m_moviendo)
                return;
            IrAFila(Fila);
            Q_UNUSED(r);
        });
        connect(r, &QTableWidget::cellDoubleClicked, this, [this] { DBGridDblClick(); });
        // A scroll area reports this position in viewport coordinates, so the viewport maps it;
        // mapping from the grid would be off by the heading's height.
        connect(r, &QWidget::customContextMenuRequested, this,
                [this, r](const QPoint& p) { AbrirMenu(r->viewport()->mapToGlobal(p)); });
    }
}

// Fills the context menu. The actions look up the current row when they are triggered, not when
// the menu is built.
void TfPRODOFOP::CrearMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](const char* Texto, const std::function<void()>& Accion) {
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(Texto));
        connect(a, &QAction::triggered, this, Accion);
        ItemsPopup << a;
    };
    // Returns a copy of the current row, or an empty map when there is none. The actions below
    // capture these helpers by value, since the locals are gone once CrearMenu returns.
    const auto fila = [this] { return FilaActual() >= 0 ? m_filas[FilaActual()] : QVariantMap(); };
    const auto orden = [fila] { return qint64(VarianteAEntero(fila().value(QStringLiteral("NumeroOrden")))); };
    // Null without an open session; the detail entries then do nothing.
    const auto empresa = []() -> TSqlConnection* {
        return SesionDatos() && SesionDatos()->Database ? &SesionDatos()->Database->Conexion() : nullptr;
    };
    item("&Buscar una Orden", [this] {
        const QVariant clave = Buscar ? Buscar(QStringLiteral("ORDEN")) : QVariant();
        if (clave.isNull() || !clave.isValid())
            return;
        // The search may answer with a single value or with a list of key values; of a list the
        // first one is taken as the order number.
        const int n = VarianteAEntero(clave.typeId() == QMetaType::QVariantList ? clave.toList().value(0) : clave);
        for (int i = 0; i < m_filas.size(); ++i)
            if (VarianteAEntero(m_filas[i].value(QStringLiteral("NumeroOrden"))) == n) {
                // Goes to the order's first row in the list. An order that the current selection
                // leaves out does not move the current row.
                IrAFila(i);
                return;
            }
    });
    item("&Filtrar Registros...", [this] { FiltrarRegistros1Click(); });
    item("Filtrar Registros por Valor &Igual a...", [this] { FiltrarRegistrosporValor(TFiltroRegistros::Igual); });
    item("Filtrar Registros por Valor &Desde...", [this] { FiltrarRegistrosporValor(TFiltroRegistros::Desde); });
    item("Filtrar Registros por Valor &Hasta...", [this] { FiltrarRegistrosporValor(TFiltroRegistros::Hasta); });
    const QKeySequence teclas[] = {QKeySequence(Qt::CTRL | Qt::Key_I), QKeySequence(Qt::CTRL | Qt::Key_D),
                                   QKeySequence(Qt::CTRL | Qt::Key_H)};
    for (int i = 0; i < 3; ++i) {
        // Picks the three value filters just added. ItemsPopup holds five entries at this point,
        // so the indexes are 2, 3 and 4; an entry inserted between them and this loop would take
        // their shortcuts.
        QAction* a = ItemsPopup[ItemsPopup.size() - 3 + i];
        a->setShortcut(teclas[i]);
        a->setShortcutContext(Qt::WindowShortcut);
        // The window needs the action as well: one that belongs just to a closed popup menu does
        // not answer to its keys.
        addAction(a);
    }
    item("Filtrar Registros por &Grupos de Análisis de Artículos...", [this] {
        if (!ModuloDatos)
            return;
        // The present groups go in as the starting choice and the answer replaces them. They stay
        // in force for later reads through Seleccion().
        GruposAnalisisSeleccionados =
            ModuloDatos->SeleccionGruposAnalisis(QStringLiteral("Articulo"), GruposAnalisisSeleccionados);
        AplicarRango();
    });
    // Added straight to the menu and not through item, so ItemsPopup holds no separators.
    PopupMenu1->addSeparator();
    item("Ver Detalle de &Pedidos de Cliente de la Orden", [=] {
        if (TSqlConnection* c = empresa())
            VerDetalledePedidosdeClienteOrden(*c, orden());
    });
    // Passes 0 where the next entry passes the row's operation number. The two entries for work
    // parts differ in the same way, by the sequence.
    item("Ver Detalle de &Componentes del Componente", [=] {
        if (TSqlConnection* c = empresa())
            VerDetalledeComponentesOrden(*c, orden(), TextoValorRecortado(fila().value(QStringLiteral("CodigoComponente"))), 0);
    });
    item("Ver Detalle de Componentes del Componente/&Operación", [=] {
        if (TSqlConnection* c = empresa())
            VerDetalledeComponentesOrden(*c, orden(), TextoValorRecortado(fila().value(QStringLiteral("CodigoComponente"))),
                                         VarianteAEntero(fila().value(QStringLiteral("NumeroOperacion"))));
    });
    item("&Ver Detalle de Partes de Trabajo de la Orden", [=] {
        if (TSqlConnection* c = empresa())
            VerDetalledePartesdeTrabajo(*c, orden(), 0);
    });
    item("&Ver Detalle de Partes de Trabajo de la Orden/&Secuencia", [=] {
        if (TSqlConnection* c = empresa())
            VerDetalledePartesdeTrabajo(*c, orden(), VarianteAEntero(fila().value(QStringLiteral("NumeroSecuencia"))));
    });
    item("Ver Detalle de Partes de &Materiales de la Orden", [=] {
        if (TSqlConnection* c = empresa())
            VerDetalledePartesdeMateriales(*c, orden(), {});
    });
    item("V&er Detalle de Partes de Materiales de la Orden/Componente", [=] {
        if (TSqlConnection* c = empresa())
            VerDetalledePartesdeMateriales(*c, orden(), TextoValorRecortado(fila().value(QStringLiteral("CodigoComponente"))));
    });
    item("Ver Detalle de Pedidos a Proveedor de la Orden/Secuencia", [=] {
        if (TSqlConnection* c = empresa())
            VerDetalledePedidosaProveedorOrden(*c, orden(), VarianteAEntero(fila().value(QStringLiteral("NumeroSecuencia"))));
    });
    item("&Restaurar Configuración Original Rejilla", [this] { RestaurarConfiguracionOriginalRejilla1Click(); });
}

// The text must match exactly, "&" included. Returns null when no entry has it.
QAction* TfPRODOFOP::Item(const QString& Texto) const
{
    for (QAction* a : ItemsPopup)
        if (a->text() == Texto)
            return a;
    return nullptr;
}

// Returns whether the menu was opened. It refuses until a read has succeeded, because its entries
// work on the rows of the list.
bool TfPRODOFOP::AbrirMenu(const QPoint& Punto)
{
    if (!m_abierto) {
        MensajeAviso(kPreseleccionar);
        return false;
    }
    // The value filters and the layout belong to a grid: not on the summary.
    const bool rejilla = PageControl1->currentWidget() != TabResumen;
    // The entries are recognised by their text, so rewording one in CrearMenu means changing it
    // here. The prefix covers the three value filters and leaves the one by analysis groups
    // enabled, as that does not depend on a column.
    for (QAction* a : ItemsPopup)
        if (a->text().startsWith(QLatin1String("Filtrar Registros por Valor")) ||
            a->text() == QStringLiteral("&Restaurar Configuración Original Rejilla"))
            a->setEnabled(rejilla);
    // popup returns at once; the chosen action runs later, from the event loop.
    PopupMenu1->popup(Punto);
    return true;
}

// Sets the preselection from outside without reading. The text is kept as given, to start the
// dialog with, while the ranges change if it can be read as such. The rows change at the next
// AplicarRango.
void TfPRODOFOP::SetListaPreseleccion(const QString& Lista)
{
    m_lista = Lista;
    if (const auto r = TRangosOperacionesCurso::Leer(Lista))
        m_rangos = *r;
}

// Gathers what the query needs from the buttons, the ranges and the analysis groups.
// FiltroRegistros is not part of it: that one works on the rows already read.
TSeleccionOperacionesCurso TfPRODOFOP::Seleccion() const
{
    TSeleccionOperacionesCurso s;
    s.Abiertas = pbEtiqueta_OrdenesAbiertas->isChecked();
    s.Cerradas = pbEtiqueta3_OrdenesCerradas->isChecked();
    for (int g = 0; g < 4; ++g)
        s.Grado[g] = pbVerGradoAvance[g]->isChecked();
    s.Alternativas = pbConmutar2_OperacionesAlternativas->isChecked();
    s.VerDesviacion = pbConmutar_PendienteODesviacion->isChecked();
    s.Rangos = m_rangos;
    s.GruposAnalisis = GruposAnalisisSeleccionados;
    return s;
}

// The one place where the rows are read. The order matters: remember the current row, empty the
// list, read and filter, fill the grids, and then find the row again.
void TfPRODOFOP::AplicarRango()
{
    TCursorEspera espera;
    const bool desviacion = pbConmutar_PendienteODesviacion->isChecked();
    // The same column shows one figure or the other according to the toggle, which also travels in
    // Seleccion(); the heading has to follow it.
    DBGrid2->horizontalHeaderItem(kColumnaPendiente)->setText(desviacion ? QStringLiteral("Desviación")
                                                                         : QStringLiteral("Cantidad Pte."));
    const int actual = FilaActual();
    // Copied before m_filas is cleared, since FilaActual checks against that list and a reference
    // into it would dangle.
    const QVariantMap antes = actual >= 0 ? m_filas[actual] : QVariantMap();
    m_filas.clear();
    m_abierto = false;
    if (SesionDatos() && SesionDatos()->Database) {
        // A failed read leaves m_abierto false, which keeps the menu and the filters closed. An
        // empty result that read well counts as open.
        bool ok = false;
        m_filas = FiltroRegistros.Filtrar(
            TOperacionesEnCurso(SesionDatos()->Database->Conexion(), ModuloDatos).Leer(Seleccion(), &ok));
        m_abierto = ok;
    }
    // Runs without a session or after a failure too, so the grids never show rows that m_filas no
    // longer holds.
    Llenar();
    // Back on the order and sequence it was on.
    for (int i = 0; i < m_filas.size(); ++i)
        if (m_filas[i].value(QStringLiteral("NumeroOrden")) == antes.value(QStringLiteral("NumeroOrden")) &&
            m_filas[i].value(QStringLiteral("NumeroSecuencia")) == antes.value(QStringLiteral("NumeroSecuencia"))) {
            IrAFila(i);
            return;
        }
    // Reached when the earlier operation is no longer in the list or there was none. With no rows,
    // this call blanks the summary.
    IrAFila(0);
}

void TfPRODOFOP::FiltrarRegistros1Click(QObject*)
{
    if (!m_abierto) {
        MensajeAviso(kPreseleccionar);
        return;
    }
    // A confirmed filter is applied by reading again rather than by trimming m_filas, so a wider
    // filter can bring back rows that the previous one had removed.
    if (FiltroRegistros.Pedir(m_filas))
        AplicarRango();
}

// Filters by the field of the current cell, proposing its value. Nothing happens without a
// successful read, a current row and a column within the table of the grid in use.
void TfPRODOFOP::FiltrarRegistrosporValor(TFiltroRegistros::TTipoValor Tipo)
{
    const bool realizado = PageControl1->currentWidget() == DBGrid2;
    QTableWidget* rejilla = realizado ? DBGrid2 : DBGrid1;
    // This is the logical column, so it still matches the column tables after the user has dragged
    // headings.
    const int columna = rejilla->currentColumn();
    const int fila = FilaActual();
    const int columnas = realizado ? int(std::size(kRealizado)) : int(std::size(kPrevisto));
    if (!m_abierto || fila < 0 || columna < 0 || columna >= columnas)
        return;
    const QString campo = realizado ? QString::fromLatin1(kRealizado[columna].Campo)
                                    : QString::fromLatin1(kPrevisto[columna].Campo);
    const QString actual = TextoValorRecortado(m_filas[fila].value(campo));
    if (FiltroRegistros.PedirValor(Tipo, campo, actual, m_filas))
        AplicarRango();
}

// The tests go by priority. A row with a nonzero Linea is silver in both grids, whatever its grade
// or situation; then the real grid colours by grade, and the planned grid marks closed orders. A
// row outside the list gives an invalid colour.
QColor TfPRODOFOP::ColorFila(int Fila, bool Realizado) const
{
    if (Fila < 0 || Fila >= m_filas.size())
        return {};
    const QVariantMap& f = m_filas[Fila];
    if (VarianteAEntero(f.value(QStringLiteral("Linea"))) != 0)
        return ColorTema(0xC0C0C0); // silver
    if (Realizado)
        return ColorTema(TMDAlmacen::ColorGradoAvance(TextoValorRecortado(f.value(QStringLiteral("GradoAvance")))));
    // A TColor keeps red in its low byte, so 0x0000FF is red and not blue.
    if (TextoValorRecortado(f.value(QStringLiteral("SituacionOrden"))) == QLatin1String("Cerrada"))
        return ColorTema(0x0000FF); // red
    return QApplication::palette().color(QPalette::Text);
}

// Writes m_filas into both grids, row for row. FilaActual and the handlers use the grid's row as
// an index into m_filas, so a grid sorted on its own would act on the wrong operation.
void TfPRODOFOP::Llenar()
{
    m_moviendo = true;
    const auto llenar = [this](QTableWidget* Rejilla, const auto& Columnas, bool Realizado) {
        // Going through 0 drops the old items and the current cell. The grids are left without a
        // current row, and AplicarRango has to call IrAFila afterwards.
        Rejilla->setRowCount(0);
        Rejilla->setRowCount(int(m_filas.size()));
        int c = 0;
        for (const TColumnaCurso& col : Columnas) {
            const QString campo = QString::fromLatin1(col.Campo);
            for (int f = 0; f < m_filas.size(); ++f) {
                auto* item = new QTableWidgetItem(TextoCursoCelda(campo, m_filas[f].value(campo)));
                item->setForeground(ColorFila(f, Realizado));
                Rejilla->setItem(f, c, item);
            }
            ++c;
        }
    };
    llenar(DBGrid1, kPrevisto, false);
    llenar(DBGrid2, kRealizado, true);
    m_moviendo = false;
}

// DBGrid1 speaks for both grids, because IrAFila keeps them on the same row. Returns -1 when there
// is no current row or it lies beyond the list, so callers must test before indexing.
int TfPRODOFOP::FilaActual() const
{
    const int f = DBGrid1->currentRow();
    return f >= 0 && f < m_filas.size() ? f : -1;
}

// The way to change row from code. It accepts any number and clamps it: 7 in a list of 5 rows
// becomes 4, and -1 becomes 0. With no rows it just clears the details.
void TfPRODOFOP::IrAFila(int Fila)
{
    if (m_filas.isEmpty()) {
        MostrarActual();
        return;
    }
    Fila = qBound(0, Fila, int(m_filas.size()) - 1);
    m_moviendo = true;
    // Each grid keeps its own current column. A grid without one reports -1, which qMax turns into
    // column 0 so that the cell is valid.
    DBGrid1->setCurrentCell(Fila, qMax(0, DBGrid1->currentColumn()));
    DBGrid2->setCurrentCell(Fila, qMax(0, DBGrid2->currentColumn()));
    m_moviendo = false;
    MostrarActual();
}

// Fills the summary and the two fields at the foot from the current row. Without one, the empty
// map gives a blank to each box, so no figures of an earlier row remain.
void TfPRODOFOP::MostrarActual()
{
    const int f = FilaActual();
    const QVariantMap fila = f >= 0 ? m_filas[f] : QVariantMap();
    for (auto i = EditsResumen.cbegin(); i != EditsResumen.cend(); ++i)
        i.value()->setText(TextoCursoCelda(i.key(), fila.value(i.key())));
    // The degree's field on the degree's colour.
    if (QLineEdit* grado = EditsResumen.value(QStringLiteral("GradoAvance"))) {
        QPalette p = grado->palette();
        // Uses the colour of the real grid as background. Without a row it goes back to the
        // application's base colour, or the last grade's colour would stay.
        p.setColor(QPalette::Base, f >= 0 ? ColorFila(f, true) : QApplication::palette().color(QPalette::Base));
        grado->setPalette(p);
    }
    EditDescripcionComponente->setText(TextoValorRecortado(fila.value(QStringLiteral("DescripcionComponente"))));
    EditNombreCliente->setText(TextoValorRecortado(fila.value(QStringLiteral("NombreCliente"))));
}

void TfPRODOFOP::PreseleccionarOFs(QObject*)
{
    // The dialog takes its setup as text: "Name=value" lines, with the fields separated by
    // semicolons. These are the three ranges the user can limit by: order, article and process.
    const QString parametros =
        QStringLiteral("Titulo=Preselección de OFs\r\nDefinicionCampos=NumeroOrden,ftInteger,0,,ORDEN;"
                       "CodigoArticulo,ftString,30,,ARTICULO;CodigoProceso,ftString,8,,PROCESO;\r\n");
    const QString respuesta = SeleccionDesdeHasta ? SeleccionDesdeHasta(parametros, m_lista) : QString();
    const QStringList lineas = respuesta.split(QStringLiteral("\r\n"));
    // An empty answer and one whose first line is "Cancelar" both leave the selection and the rows
    // as they were.
    if (respuesta.isEmpty() || lineas.value(0) == QLatin1String("Cancelar"))
        return;
    // An answer that does not read as ranges keeps the previous ones and reads nothing.
    const auto rangos = TRangosOperacionesCurso::Leer(respuesta);
    if (!rangos)
        return;
    // Text and ranges change together, and after the answer has been read, so the dialog next
    // opens with the ranges in force.
    m_lista = respuesta;
    m_rangos = *rangos;
    AplicarRango();
}

// Starts or finishes the current operation. The list is read again if the call reports success,
// and AplicarRango then returns to the same order and sequence if the new grade is still shown.
void TfPRODOFOP::CambiarEstadoOperacion(QObject* Sender)
{
    const int f = FilaActual();
    if (f < 0 || !SesionDatos() || !SesionDatos()->Database)
        return;
    // Any sender other than the finish button, null included, means start.
    const bool finalizar = Sender == pbCerrar_FinalizarOperacion;
    TOperacionesEnCurso operaciones(SesionDatos()->Database->Conexion(), ModuloDatos);
    if (operaciones.CambiarEstadoOperacion(Produccion(), m_filas[f], finalizar))
        AplicarRango();
}

// Lists the alternative operations of the current row. Rows whose TieneOpAlt is not "SI" are left
// out before any query is made.
void TfPRODOFOP::DBGridDblClick()
{
    const int f = FilaActual();
    if (f < 0 || m_filas[f].value(QStringLiteral("TieneOpAlt")).toString() != QLatin1String("SI") || !SesionDatos() ||
        !SesionDatos()->Database)
        return;
    const int orden = VarianteAEntero(m_filas[f].value(QStringLiteral("NumeroOrden")));
    const int secuencia = VarianteAEntero(m_filas[f].value(QStringLiteral("NumeroSecuencia")));
    const TSqlResult r = SesionDatos()->Database->Conexion().Execute(
        QStringLiteral("SELECT CodigoOperacion, CodigoProceso, Descripcion, TipoOperacion FROM OORDALT "
                       "WHERE NumeroOrden = ? AND NumeroSecuencia = ? ORDER BY Linea"),
        {orden, secuencia});
    // The list window takes its rows as text: fields joined by "|" and rows by line breaks. The
    // order of the SELECT must match DefinicionCampos below, as the values carry no names.
    QStringList valores;
    for (const auto& v : r.rows) {
        QStringList campos;
        for (const QVariant& c : v)
            campos << TextoValorRecortado(c);
        valores << campos.join(QLatin1Char('|'));
    }
    // The first arg fills %1 and the second %2, so order 1234 and sequence 10 give "1234/10:" in
    // the title. NumeroCampos has to agree with the fields defined.
    const QString parametros = QStringLiteral("Titulo=Operaciones Alternativas a la operación %1/%2:\r\n"
                                              "Formato=0,0,620,0;\r\nNumeroCampos=4\r\n"
                                              "DefinicionCampos=CodigoOperacion,ftString,8;CodigoProceso,ftString,8;"
                                              "Descripcion,ftString,40;TipoOperacion,ftString,10\r\nModo=Consulta\r\n")
                                   .arg(orden)
                                   .arg(secuencia);
    if (MostrarLista)
        MostrarLista(parametros, valores.join(QStringLiteral("\r\n")));
}
