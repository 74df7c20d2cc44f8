/*
 * Shows and edits the auxiliary routing of the current quote line: header, operations, components,
 * alternatives, margins and a cost simulation. Two data links report the quote and the line shown;
 * a change of line posts the rows being typed and reloads everything. The grids work on rows kept
 * in memory, and an edit is stored when its row is left or posted, through m_ruta or m_margenes. A
 * posted routing row reloads the whole panel, so row numbers and references into the lists do not
 * survive it. Filling flags keep the program's own cell writes from counting as typing.
 */
#include "sales/quotes/windows/TPanelRutaAuxiliar.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENEVMEM.h"
#include "core/shell/framework/ConfiguracionForm.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TextoPantalla.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Form.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/quotes/windows/TfOCLIMAUX.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

using TColumnas = QList<QPair<const char*, const char*>>; // field, title

// Field and heading in display order. The position becomes the grid's column number and the index
// in TRejilla::Campos, so moving an entry moves both. Headings are read as UTF-8 and field names
// as Latin-1, so field names must stay plain ASCII.
const TColumnas kColumnasOperaciones = {
    {"NumeroOperacion", "Númro"},        {"CodigoOperacion", "C.Op"},
    {"TipoOperacion", "Tipo"},           {"CodigoProceso", "Proceso"},
    {"Descripcion", "Descripción Operación"}, {"DescripcionAmpliada", "..."},
    {"TiempoPreparacionPrev", "T.Prep"}, {"TiempoEjecucionPrev", "T.Ejecución"},
    {"UnidadTiempo", "Unidad"},          {"Precio", "Precio"},
    {"PorcentajeMargen", "%Margen"},     {"PorcentajeDefectuosas", "%Def"},
    {"OperacionCronometrada", "Crono"},  {"CodigoOperario", "Operario"},
    {"CodigoUtillaje", "Utillaje"},      {"CodigoGama", "Gama Control"},
    {"OperacionPERT", "Operación PERT"}};
const TColumnas kColumnasComponentes = {
    {"NumeroSecuencia", "Secuencia"}, {"CodigoComponente", "Componente"}, {"CodigoRutaComponente", "Ruta"},
    {"Descripcion", "Descripción"},   {"Cantidad", "Cantidad"},           {"Precio", "Precio"},
    {"PorcentajeMargen", "%Margen"},  {"Importe", "Importe"},             {"Tipo", "Tipo"},
    {"ComponenteVariable", "Variable"}, {"NumeroOperacion", "Op."},       {"DescuentoManual", "Dto.Manual"}};
// NumeroOperacion has no column here: the rows shown belong to the operation selected in the
// operations grid.
const TColumnas kColumnasAlternativas = {
    {"CodigoOperacion", "C.Op"},         {"TipoOperacion", "Tipo"},
    {"CodigoProceso", "Proceso"},        {"Descripcion", "Descripción Operación"},
    {"DescripcionAmpliada", "..."},      {"TiempoPreparacionPrev", "T.Preparc"},
    {"TiempoEjecucionPrev", "T.Ejecución"}, {"Precio", "Precio"},
    {"PorcentajeMargen", "%Margen"},     {"UnidadTiempo", "Unidad"},
    {"PorcentajeDefectuosas", "%Def"},   {"OperacionCronometrada", "Crono"},
    {"CodigoOperario", "Operario"},      {"CodigoUtillaje", "Utillaje"},
    {"CodigoGama", "Gama Control"},      {"OperacionPERT", "Operación PERT"}};

// Cells of these fields enter the row as doubles, the others as text. CantidadLote is in no grid;
// GrabarCabecera converts its box with the same function.
const QStringList kCamposNumericos = {"NumeroOperacion", "TiempoPreparacionPrev", "TiempoEjecucionPrev", "Precio",
                                      "PorcentajeMargen", "PorcentajeDefectuosas", "CodigoOperario", "NumeroSecuencia",
                                      "Cantidad", "Importe", "CantidadLote"};
// These must also be in kCamposNumericos, because CeldaCambiada takes the converted cell as a
// number before it applies the time entry mode.
const QStringList kCamposTiempo = {"TiempoPreparacionPrev", "TiempoEjecucionPrev"};
// The memo columns of operations and alternatives, edited in the text viewer: the title after
// "Operación n" and the look-up the viewer offers.
struct TColumnaMemo
{
    const char* Campo;
    const char* Titulo;
    const char* Busqueda;
};
// Both the operations and the alternatives must have a column for each Campo: CrearPaginas finds
// the delegate's column by this name. An empty third text means that no look-up is offered.
const TColumnaMemo kColumnasMemo[] = {{"DescripcionAmpliada", " - Descripción Ampliada", ""},
                                      {"CodigoUtillaje", " - Utillajes", "UTILLAJE;0"},
                                      {"CodigoGama", " - Gamas de Control", "GCNTROL;0"}};
// The memos of codes, shown as their first line.
const QStringList kCamposMemoCodigos = {"CodigoUtillaje", "CodigoGama"};

// The program's text viewer over the text alone.
bool EditorMemoPrograma(const QString& Titulo, const QString& Busqueda, QString& Texto)
{
    // The viewer edits a field of a data set, so the text travels in a one-record set made for
    // this call and comes back as the viewer's answer. The result is true even if nothing was
    // changed, so EditarMemo then treats the row as edited.
    TDataSet datos;
    datos.AddField(QStringLiteral("Texto"), ftMemo);
    datos.Open();
    datos.AppendRecord({Texto});
    datos.First();
    TfGENEVMEM* visor = TfGENEVMEM::Instancia();
    // Set also when empty: the viewer is fetched rather than made here, and the look-up of an
    // earlier column could otherwise remain on it.
    visor->DatosBusquedas = Busqueda;
    Texto = visor->VisualizarAsignarCampoTexto(&datos, Titulo, QStringLiteral("Texto"));
    return true;
}

// The framework's contrast colour for grey (0xBBGGRR made legible on the look's background).
QColor ColorGrisContraste()
{
    // The framework's colours have red in the low byte while QColor takes red first, so the bytes
    // are taken from low to high: 0xFF8000 gives QColor(0, 128, 255).
    const int c = MejorarColorDatos(0x808080);
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

// A memo of codes in its cell: the first line, "..." when more follow; empty stays empty.
QString PrimeraLineaMemo(const QString& Texto)
{
    const QStringList lineas = Texto.split(QRegularExpression(QStringLiteral("\r?\n")));
    const QString primera = lineas.value(0).trimmed();
    // Lines with nothing but spaces do not count as more text: a code followed by a line break
    // stays as it is, and a code followed by a second code gets the dots.
    bool mas = false;
    for (int i = 1; i < lineas.size(); ++i)
        mas = mas || !lineas[i].trimmed().isEmpty();
    return mas ? primera + QStringLiteral("...") : primera;
}

// Turns what was typed into the value kept in the row. A decimal comma is accepted, so "1,5" gives
// 1.5; an empty cell or text that is not a number gives 0. Fields outside kCamposNumericos keep
// their text untouched.
QVariant ValorCelda(const QString& Campo, const QString& Texto)
{
    if (!kCamposNumericos.contains(Campo))
        return Texto;
    return Texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Doubles are written with a decimal point and no trailing zeros (2.50 shows as 2.5), a form that
// ValorCelda reads back. GrabarCabecera also compares old and new values through this text, so a
// change here alters what counts as a change there.
QString TextoCelda(const QVariant& Valor)
{
    const int tipo = Valor.typeId();
    if (tipo == QMetaType::Double || tipo == QMetaType::Float)
        return QString::number(Valor.toDouble());
    return TextoValor(Valor).trimmed();
}

// A cell edited in a line with a "..." button beside it, which hands the cell to Pulsado. A
// memo (SoloBoton) is not typed into: its line shows the first line and the button edits it.
class TDelegadoPuntos : public QStyledItemDelegate
{
public:
    // Padre has to be the grid: setItemDelegateForColumn does not take ownership, so the delegate
    // lives and dies as the grid's child.
    TDelegadoPuntos(QObject* Padre, bool SoloBoton, std::function<void(int Fila, int Columna)> Pulsado)
        : QStyledItemDelegate(Padre)
        , m_soloBoton(SoloBoton)
        , m_pulsado(std::move(Pulsado))
    {
    }
    // The editor is a box holding the line and the button, so the other delegate methods look for
    // the line inside it instead of casting the editor.
    QWidget* createEditor(QWidget* Padre, const QStyleOptionViewItem&, const QModelIndex& Indice) const override
    {
        auto* caja = new QWidget(Padre);
        auto* fila = new QHBoxLayout(caja);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(0);
        auto* linea = new QLineEdit(caja);
        linea->setReadOnly(m_soloBoton);
        auto* boton = new QToolButton(caja);
        boton->setObjectName(QStringLiteral("pbPuntos"));
        boton->setText(QStringLiteral("..."));
        fila->addWidget(linea, 1);
        fila->addWidget(boton);
        // The view gives the focus to the box it received; the proxy passes it on to the line, so
        // that typing lands there.
        caja->setFocusProxy(linea);
        // The position is copied as numbers because Indice is a reference that must not be used
        // after this call, while the click comes later.
        const int f = Indice.row(), c = Indice.column();
        // createEditor is const, but the signals emitted on the click need a non-const delegate.
        auto* delegado = const_cast<TDelegadoPuntos*>(this);
        connect(boton, &QToolButton::clicked, delegado, [delegado, caja, f, c] {
            // What was typed stays in the cell before the button's editor takes it.
            emit delegado->commitData(caja);
            emit delegado->closeEditor(caja);
            // Called once the editor is closed, because the callback may write this same cell or
            // refill the grid. It gets the numbers and not the box, which the view is about to
            // delete.
            delegado->m_pulsado(f, c);
        });
        return caja;
    }
    void setEditorData(QWidget* Editor, const QModelIndex& Indice) const override
    {
        Editor->findChild<QLineEdit*>()->setText(Indice.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* Editor, QAbstractItemModel* Modelo, const QModelIndex& Indice) const override
    {
        // A memo cell holds just a first line, perhaps with dots. Writing it back would raise
        // cellChanged, and CeldaCambiada would replace the full memo of the row with that
        // shortened text.
        if (!m_soloBoton)
            Modelo->setData(Indice, Editor->findChild<QLineEdit*>()->text(), Qt::EditRole);
    }

private:
    bool m_soloBoton;
    std::function<void(int, int)> m_pulsado;
};

} // namespace

// One grid of the panel with the rows it shows and the row being edited.
struct TPanelRutaAuxiliar::TRejilla
{
    TTablaRuta Tabla;
    // Owned by PageControl3 through Qt's parent rule, not by this structure.
    QTableWidget* Grid = nullptr;
    // Field of each column, by column number.
    QStringList Campos;
    // Row n of the grid is Filas[n]. The maps hold what was read plus what has been typed,
    // including full memo texts and fields that have no column.
    QList<QVariantMap> Filas;
    // Row with changes not yet posted, or -1 when there is none; a grid has at most one.
    int FilaEditada = -1;
    QVariantMap Anterior; // the row before the edit; empty for a new row
    // True while the program itself writes cells or moves the current cell; the cell handlers then
    // return at once.
    bool Llenando = false;
};

// Follows a data source: every change of its current record.
class TPanelRutaAuxiliar::TEnlace : public TDataLink
{
public:
    // The callback is stored before the link is attached, so that a notification raised while
    // attaching finds it ready.
    TEnlace(TDataSource* Fuente, std::function<void()> Aviso) : m_aviso(std::move(Aviso)) { SetDataSource(Fuente); }

protected:
    void ActiveChanged() override { m_aviso(); }
    // A null field means that the record as a whole changed. A change of one field is ignored, so
    // typing in the quote or its line does not set off the callback at each field.
    void RecordChanged(TField* Campo) override
    {
        if (!Campo)
            m_aviso();
    }

private:
    std::function<void()> m_aviso;
};

TPanelRutaAuxiliar::TPanelRutaAuxiliar(TXOQDatabase* Database, TDataSource* Cabeceras, TDataSource* Lineas,
                                       QWidget* parent)
    : QWidget(parent)
    , m_db(Database)
    , m_ruta(Database)
    , m_propagacion(Database)
    , m_margenes(std::make_unique<TMargenesOferta>(Database))
    , m_copias(std::make_unique<TCopiasRuta>(Database))
{
    // Both hooks start with the program's own editors and are called through these members, so
    // replacing one changes the dialog without touching the grids.
    GeneradorExpresiones = TfOCLIMAUX::GeneradorRegistrado;
    EditorMemo = EditorMemoPrograma;
    setObjectName(QStringLiteral("PanelRutaAuxiliarEdicion"));
    // A component typed without a price takes the one the quote parameters' price kind gives.
    m_ruta.PrecioComponenteSegunTipo = [this](const QString& Codigo, double Cantidad) {
        return m_margenes->PrecioComponenteSegunTipo(Codigo, Cantidad, m_margenes->TipoPrecioRutasAuxiliares());
    };
    // It fills the place the window keeps for it.
    if (parent && !parent->layout()) {
        // A parent that already has a layout is left alone, and its owner must place the panel.
        auto* lugar = new QVBoxLayout(parent);
        lugar->setContentsMargins(0, 0, 0, 0);
        lugar->addWidget(this);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CrearCabecera();
    CrearPaginas();
    CrearMenu();
    // The links come after the widgets: a notification can lead to Recargar, which writes to the
    // header, grids and menu made above.
    m_enlaceCabeceras = std::make_unique<TEnlace>(Cabeceras, [this, Cabeceras] {
        TDataSet* ds = Cabeceras ? Cabeceras->DataSet() : nullptr;
        // A quote being inserted or edited does not start the repair; it waits for a notification
        // that finds the record in browse state.
        if (ds && ds->Active() && !ds->IsEmpty() && ds->State() == dsBrowse)
            OfertaMostrada(ds->FieldByName(QStringLiteral("NumeroOferta"))->AsInteger());
    });
    m_enlaceLineas = std::make_unique<TEnlace>(Lineas, [this, Lineas] {
        TDataSet* ds = Lineas ? Lineas->DataSet() : nullptr;
        // With no line, or one still being inserted, the zeros give an empty document number and
        // so an empty panel. A stored line under edit is still followed.
        if (!ds || !ds->Active() || ds->IsEmpty() || ds->State() == dsInsert)
            SeguirLinea(0, 0, {});
        else
            SeguirLinea(ds->FieldByName(QStringLiteral("NumeroOferta"))->AsInteger(),
                        ds->FieldByName(QStringLiteral("Linea"))->AsInteger(),
                        ds->FieldByName(QStringLiteral("CodigoArticulo"))->AsString().trimmed());
    });
}

// Defined here because TRejilla and TEnlace are complete types only from this point on, and their
// unique pointers need the full type to delete them.
TPanelRutaAuxiliar::~TPanelRutaAuxiliar() = default;

// ---------------------------------------------------------------------------------------------
// Building

void TPanelRutaAuxiliar::CrearCabecera()
{
    auto* tira = new QWidget(this);
    tira->setObjectName(QStringLiteral("Panel3"));
    auto* fila = new QHBoxLayout(tira);
    fila->setContentsMargins(0, 0, 0, 0);
    // The three helpers add their widget to the strip as they make it, so the order of the calls
    // below is the order on screen.
    const auto etiqueta = [&](const char* texto) { fila->addWidget(new QLabel(QString::fromUtf8(texto), tira)); };
    const auto boton = [&](const char* nombre, const char* ayuda) {
        auto* b = new QPushButton(tira);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(QString::fromUtf8(ayuda));
        // The caption is the start of the help text: "Crear Ruta Auxiliar" shows as "Crear Ruta
        // A". The cut comes after the UTF-8 conversion, so an accented letter counts as one
        // character.
        b->setText(QString::fromUtf8(ayuda).left(12));
        fila->addWidget(b);
        return b;
    };
    const auto edit = [&](const char* nombre) {
        auto* e = new QLineEdit(tira);
        e->setObjectName(QLatin1String(nombre));
        // editingFinished also comes when the box loses the focus with nothing changed;
        // GrabarCabecera compares the values before it posts.
        connect(e, &QLineEdit::editingFinished, this, [this] { GrabarCabecera(); });
        fila->addWidget(e);
        return e;
    };
    etiqueta("Documento");
    EditNumeroDocumento = new QLabel(tira);
    EditNumeroDocumento->setObjectName(QStringLiteral("EditNumeroDocumento"));
    fila->addWidget(EditNumeroDocumento);
    pbNuevo_CrearRutaAuxiliar = boton("pbNuevo_CrearRutaAuxiliar", "Crear Ruta Auxiliar");
    connect(pbNuevo_CrearRutaAuxiliar, &QPushButton::clicked, this, [this] { pbNuevo_CrearRutaAuxiliarClick(); });
    pbEliminar2_RutaAuxiliar = boton("pbEliminar2_RutaAuxiliar", "Eliminar Ruta Auxiliar");
    connect(pbEliminar2_RutaAuxiliar, &QPushButton::clicked, this, [this] { pbEliminar2_RutaAuxiliarClick(); });
    pbCrearRutaProduccion =
        boton("pbCrearRutaProduccion", "Crear una Ruta de Producción a partir de la Ruta Auxiliar actual");
    connect(pbCrearRutaProduccion, &QPushButton::clicked, this, [this] { pbExportar2_RutaAuxiliarClick(); });
    pbImprimir3 = boton("pbImprimir3", "Imprimir el documento actual");
    connect(pbImprimir3, &QPushButton::clicked, this, [this] { pbImprimir3Click(); });
    etiqueta("Código Ruta");
    EditCodigoRuta = edit("EditCodigoRuta");
    etiqueta("Versión");
    ComboVersion = new QComboBox(tira);
    ComboVersion->setObjectName(QStringLiteral("ComboVersion"));
    // activated comes from the user's choice alone, so filling the list in MostrarCabecera does
    // not post the header.
    connect(ComboVersion, &QComboBox::activated, this, [this] { GrabarCabecera(); });
    fila->addWidget(ComboVersion);
    etiqueta("Lote");
    EditCantidadLote = edit("EditCantidadLote");
    etiqueta("F.Aprobación");
    EditFechaAprobacion = edit("EditFechaAprobacion");
    etiqueta("Precio Costo");
    // Not part of what GrabarCabecera posts: MostrarMargenes fills it, since the cost is read
    // again whenever the margins are.
    EditPrecioCosto = new QLineEdit(tira);
    EditPrecioCosto->setObjectName(QStringLiteral("EditPrecioCosto"));
    EditPrecioCosto->setReadOnly(true);
    fila->addWidget(EditPrecioCosto);
    etiqueta("Descripción");
    EditDescripcion = edit("EditDescripcion");
    layout()->addWidget(tira);
}

void TPanelRutaAuxiliar::CrearPaginas()
{
    PageControl3 = new QTabWidget(this);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    // Makes one grid page from its column list and wires it to the shared handlers, which receive
    // the TRejilla and so serve the three tables.
    const auto rejilla = [this](TTablaRuta tabla, const char* nombre, const char* titulo, const TColumnas& columnas) {
        auto r = std::make_unique<TRejilla>();
        r->Tabla = tabla;
        r->Grid = new QTableWidget(0, columnas.size(), PageControl3);
        r->Grid->setObjectName(QLatin1String(nombre));
        QStringList titulos;
        for (const auto& [campo, t] : columnas) {
            r->Campos << QLatin1String(campo);
            titulos << QString::fromUtf8(t);
        }
        r->Grid->setHorizontalHeaderLabels(titulos);
        r->Grid->setContextMenuPolicy(Qt::CustomContextMenu);
        r->Grid->installEventFilter(this);
        // The handlers keep this plain pointer. It stays good after the return because moving the
        // unique_ptr into its member does not move the object it points to.
        TRejilla* p = r.get();
        connect(r->Grid, &QTableWidget::cellChanged, this, [this, p](int f, int c) { CeldaCambiada(*p, f, c); });
        connect(r->Grid, &QTableWidget::currentCellChanged, this,
                [this, p](int f, int c, int fa, int ca) { CeldaActualCambiada(*p, f, c, fa, ca); });
        connect(r->Grid, &QTableWidget::cellDoubleClicked, this,
                [this, p](int f, int c) { BuscarCodigo(p->Tabla, f, c); });
        connect(r->Grid, &QWidget::customContextMenuRequested, this,
                [this, p](const QPoint& pos) { PopupMenuAux1->popup(p->Grid->viewport()->mapToGlobal(pos)); });
        // Components have no memo columns, so a search for them there would give column -1. In the
        // other two grids the delegate only offers the button, and EditarMemo does the work.
        if (tabla != TTablaRuta::Componentes)
            for (const TColumnaMemo& m : kColumnasMemo)
                r->Grid->setItemDelegateForColumn(
                    r->Campos.indexOf(QLatin1String(m.Campo)),
                    new TDelegadoPuntos(r->Grid, true, [this, tabla](int f, int c) { EditarMemo(tabla, f, c); }));
        PageControl3->addTab(r->Grid, QString::fromUtf8(titulo));
        return r;
    };
    m_operaciones = rejilla(TTablaRuta::Operaciones, "DBGridOperaciones", "Operaciones", kColumnasOperaciones);
    m_componentes = rejilla(TTablaRuta::Componentes, "DBGridComponentes", "Componentes", kColumnasComponentes);
    m_alternativas = rejilla(TTablaRuta::Alternativas, "DBGridAlternativas", "Op.Alternativas", kColumnasAlternativas);
    DBGridOperaciones = m_operaciones->Grid;
    DBGridComponentes = m_componentes->Grid;
    DBGridAlternativas = m_alternativas->Grid;
    // The margins and simulator pages follow the three grids, so the tab order is the order of
    // these calls.
    CrearPaginaMargenes();
    CrearPaginaSimulador();
    // Another page while an operation or a component is being edited is refused.
    connect(PageControl3, &QTabWidget::currentChanged, this, [this](int) {
        // By now both grids exist; adding the first tab already raises currentChanged, so
        // connecting before the pages were made would reach null pointers here.
        TRejilla* editada = m_operaciones->FilaEditada >= 0   ? m_operaciones.get()
                            : m_componentes->FilaEditada >= 0 ? m_componentes.get()
                                                              : nullptr;
        // Going back to the grid below raises the signal again. That second call ends here because
        // the current page is then the grid being edited, so the notice is given once.
        if (!editada || PageControl3->currentWidget() == editada->Grid)
            return;
        MensajeAviso(QStringLiteral("¡Debe terminar la edición antes de cambiar de carpeta!"));
        PageControl3->setCurrentWidget(editada->Grid);
    });
    // The cast gives access to the stretch argument that QLayout lacks; with it the pages take the
    // height left over by the header strip.
    static_cast<QVBoxLayout*>(layout())->addWidget(PageControl3, 1);
}

namespace
{
QLineEdit* CasillaLectura(const QString& Nombre, QWidget* Padre)
{
    auto* e = new QLineEdit(Padre);
    e->setObjectName(Nombre);
    e->setReadOnly(true);
    return e;
}

QString ConPlantilla(const QString& Plantilla, double Valor)
{
    return FieldText::FormatFloat(Plantilla, Valor);
}

// Shared by margin results, their total and the cost price, so that these related figures look
// alike. The simulator asks ReasignaPlantilla for its own.
const QString kPlantillaMargenes = QStringLiteral("#,###.##");
} // namespace

void TPanelRutaAuxiliar::CrearPaginaMargenes()
{
    TabMargenes = new QWidget(PageControl3);
    TabMargenes->setObjectName(QStringLiteral("TabMargenes"));
    auto* pagina = new QVBoxLayout(TabMargenes);
    auto* arriba = new QHBoxLayout;
    EditCodigoMargen = CasillaLectura(QStringLiteral("EditCodigoMargen"), TabMargenes);
    EditDescripcionMargen = CasillaLectura(QStringLiteral("EditDescripcionMargen"), TabMargenes);
    pbRefrescar_Margenes = new QPushButton(TabMargenes);
    pbRefrescar_Margenes->setObjectName(QStringLiteral("pbRefrescar_Margenes"));
    connect(pbRefrescar_Margenes, &QPushButton::clicked, this, [this] { pbRefrescar_MargenesClick(); });
    arriba->addWidget(EditCodigoMargen);
    arriba->addWidget(EditDescripcionMargen, 1);
    arriba->addWidget(pbRefrescar_Margenes);
    pagina->addLayout(arriba);
    // Columns 0 to 3 are Linea, Descripcion, Variable and Expresion, and 4 is the result.
    // MostrarLineaMargen, MargenCambiado and the hiding in MostrarMargenes rely on these numbers.
    DBGridMargenes = new QTableWidget(0, 5, TabMargenes);
    DBGridMargenes->setObjectName(QStringLiteral("DBGridMargenes"));
    DBGridMargenes->setHorizontalHeaderLabels({QStringLiteral("Línea"), QStringLiteral("Descripción"),
                                               QStringLiteral("Variable"), QStringLiteral("Expresión"),
                                               QStringLiteral("Resultado")});
    DBGridMargenes->installEventFilter(this);
    connect(DBGridMargenes, &QTableWidget::cellChanged, this, [this](int f, int c) { MargenCambiado(f, c); });
    connect(DBGridMargenes, &QTableWidget::currentCellChanged, this,
            [this](int f, int, int fa, int) { MargenActualCambiado(f, fa); });
    // Decided once, when the panel is built: a generator registered later does not add the button
    // to this grid. The line stays editable beside the button, so an expression can also be typed
    // by hand.
    if (TfOCLIMAUX::HayGeneradorExpresiones())
        DBGridMargenes->setItemDelegateForColumn(
            3, new TDelegadoPuntos(DBGridMargenes, false, [this](int, int) { DBGrid5EditButtonClick(); }));
    pagina->addWidget(DBGridMargenes, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addStretch(1);
    abajo->addWidget(new QLabel(QStringLiteral("Total Márgenes:"), TabMargenes));
    EditTotalMargenes = CasillaLectura(QStringLiteral("EditTotalMargenes"), TabMargenes);
    abajo->addWidget(EditTotalMargenes);
    pagina->addLayout(abajo);
    PageControl3->addTab(TabMargenes, QStringLiteral("Márgenes"));
}

void TPanelRutaAuxiliar::CrearPaginaSimulador()
{
    TabSimulador = new QWidget(PageControl3);
    TabSimulador->setObjectName(QStringLiteral("TabSimulador"));
    auto* pagina = new QVBoxLayout(TabSimulador);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Cantidad"), TabSimulador));
    EditCantidadSimular = new QLineEdit(TabSimulador);
    EditCantidadSimular->setObjectName(QStringLiteral("EditCantidadSimular"));
    arriba->addWidget(EditCantidadSimular);
    pbAplicar_Simular = new QPushButton(QStringLiteral("Ejecutar simulación"), TabSimulador);
    pbAplicar_Simular->setObjectName(QStringLiteral("pbAplicar_Simular"));
    connect(pbAplicar_Simular, &QPushButton::clicked, this, [this] { pbAplicar_SimularClick(); });
    arriba->addWidget(pbAplicar_Simular);
    arriba->addStretch(1);
    pagina->addLayout(arriba);
    auto* grupo = new QWidget(TabSimulador);
    auto* cifras = new QGridLayout(grupo);
    cifras->addWidget(new QLabel(QStringLiteral("Costes Unitarios/Totales"), grupo), 0, 0);
    cifras->addWidget(new QLabel(QStringLiteral("Unitario"), grupo), 0, 1);
    cifras->addWidget(new QLabel(QStringLiteral("Total"), grupo), 0, 2);
    // The order must match the list of figures in pbAplicar_SimularClick, which fills the boxes by
    // position.
    const QStringList filas = {QStringLiteral("Operaciones Internas"), QStringLiteral("Operaciones Externas"),
                               QStringLiteral("Componentes"), QStringLiteral("Subtotal"), QStringLiteral("Margen"),
                               QStringLiteral("Total")};
    // Grid row 0 holds the headings, so figure i goes to row i + 1; the object names count from 0,
    // as in EditUnitario0 and EditTotal0.
    for (int i = 0; i < filas.size(); ++i) {
        cifras->addWidget(new QLabel(filas[i], grupo), i + 1, 0);
        EditsUnitarios << CasillaLectura(QStringLiteral("EditUnitario%1").arg(i), grupo);
        EditsTotales << CasillaLectura(QStringLiteral("EditTotal%1").arg(i), grupo);
        cifras->addWidget(EditsUnitarios.last(), i + 1, 1);
        cifras->addWidget(EditsTotales.last(), i + 1, 2);
    }
    pagina->addWidget(grupo);
    pagina->addStretch(1);
    PageControl3->addTab(TabSimulador, QStringLiteral("Simulador"));
}

void TPanelRutaAuxiliar::CrearMenu()
{
    PopupMenuAux1 = new QMenu(this);
    PopupMenuAux1->setObjectName(QStringLiteral("PopupMenuAux1"));
    Copiar1 = PopupMenuAux1->addAction(QStringLiteral("&Copiar"), this, [this] { CopiarOperacionesyComponentes1Click(); });
    PegarOperacionesyComponentes1 = PopupMenuAux1->addAction(QStringLiteral("&Pegar Operaciones y Componentes"), this,
                                                             [this] { PegarOperacionesyComponentes1Click(); });
    PegarOperaciones1 =
        PopupMenuAux1->addAction(QStringLiteral("Pegar O&peraciones"), this, [this] { PegarOperaciones1Click(); });
    PegarComponentes1 =
        PopupMenuAux1->addAction(QStringLiteral("Pegar C&omponentes"), this, [this] { PegarComponentes1Click(); });
    // There is nothing to paste until a routing is copied; CopiarOperacionesyComponentes1Click
    // enables the three and they stay enabled from then on.
    for (QAction* a : {PegarOperacionesyComponentes1, PegarOperaciones1, PegarComponentes1})
        a->setEnabled(false);
    // This edition pastes components only.
    const bool soloComponentes = EsNombreEjecutable(QStringLiteral("VORBAWIN.EXE"));
    PegarOperacionesyComponentes1->setVisible(!soloComponentes);
    PegarOperaciones1->setVisible(!soloComponentes);
}

// ---------------------------------------------------------------------------------------------
// Following the quote

void TPanelRutaAuxiliar::SeguirLinea(int NumeroOferta, int Linea, const QString& CodigoArticulo)
{
    const QString documento = NumeroOferta > 0 ? QString::number(NumeroOferta) + QLatin1Char('/') + QString::number(Linea)
                                                : QString();
    // The link reports more often than the line changes; without this return each report would
    // post the row being typed and reload. The article is compared too, because another article on
    // the same line calls for another routing.
    if (documento == m_documento && CodigoArticulo == m_articulo)
        return;
    // A row being typed is posted before another line is shown (a refusal is told); the line
    // it priced is no longer the current one, so its cost is left to be refreshed.
    m_siguiendo = true;
    for (TTablaRuta t : {TTablaRuta::Operaciones, TTablaRuta::Componentes, TTablaRuta::Alternativas})
        GrabarEdicion(t);
    m_siguiendo = false;
    // Changed after the postings, since each successful one reloads the panel from m_documento and
    // the row belongs to the line being left. Recargar then drops a row that was refused.
    m_documento = documento;
    m_articulo = CodigoArticulo;
    Recargar();
}

void TPanelRutaAuxiliar::OfertaMostrada(int NumeroOferta)
{
    if (NumeroOferta == m_ofertaReparada)
        return;
    // Noted before the attempt, so a repair that fails is told once and not at every notification;
    // showing another quote and coming back tries again.
    m_ofertaReparada = NumeroOferta;
    bool cambios = false;
    QString error;
    if (!m_ruta.RepararRutasOferta(NumeroOferta, cambios, error))
        MensajeAviso(QStringLiteral("¡No se han podido revisar las Rutas Auxiliares de la oferta Nº: %1! Motivo: %2")
                         .arg(NumeroOferta)
                         .arg(error));
    else if (cambios)
        Recargar();
}

// Reads the routing of the current line again, header first, because its key selects the other
// rows. Rows being typed are lost, so whoever wants to keep them posts them before, and
// CancelarEdicion uses this same effect to undo.
void TPanelRutaAuxiliar::Recargar()
{
    m_cabecera.clear();
    // A routing shows only while its article is the line's.
    if (!m_documento.isEmpty())
        for (const QVariantMap& c : m_ruta.Cabeceras(m_documento))
            if (TextoDocumentoVenta(c, "CodigoArticulo").trimmed() == m_articulo) {
                m_cabecera = c;
                // The first header of the article is taken; others of the same document and
                // article are not shown.
                break;
            }
    MostrarCabecera();
    const TClaveRuta clave = TRutaAuxiliar::ClaveDeFila(m_cabecera);
    LlenarRejilla(*m_operaciones, TieneRuta() ? m_ruta.Filas(TTablaRuta::Operaciones, clave) : QList<QVariantMap>{});
    LlenarRejilla(*m_componentes, TieneRuta() ? m_ruta.Filas(TTablaRuta::Componentes, clave) : QList<QVariantMap>{});
    // Comes after the operations are refilled, because the alternatives belong to the operation
    // that is current in that grid. Its own cell handler is silent during the refill and does not
    // load them.
    CargarAlternativas();
    MostrarMargenes();
}

// In this mode the margin lines are shown without variable or expression and cannot be typed,
// added or deleted. Without a data module the answer is false, so the full mode applies.
bool TPanelRutaAuxiliar::MargenesSimples() const
{
    return ModuloDatos &&
           ModuloDatos->ParamGeneralTexto(QStringLiteral("ModoMargenBeneficio")).trimmed() == kMargenSimple;
}

// Reads margin code, lines, total and cost again and ends an edit of a margin line without posting
// it; GrabarMargen therefore calls it after storing.
void TPanelRutaAuxiliar::MostrarMargenes()
{
    const bool simples = MargenesSimples();
    const QPair<QString, QString> margen = TieneRuta() ? m_margenes->MargenRuta(m_documento) : QPair<QString, QString>{};
    EditCodigoMargen->setText(margen.first);
    // Sent when the presence of a code changes, not when one code gives way to another, so
    // listeners hear no repeats on each reload.
    if (m_tieneCodigoMargen != !margen.first.isEmpty()) {
        m_tieneCodigoMargen = !margen.first.isEmpty();
        emit CodigoMargenMostrado(m_tieneCodigoMargen);
    }
    EditDescripcionMargen->setText(margen.second);
    for (QWidget* w : std::initializer_list<QWidget*>{EditCodigoMargen, EditDescripcionMargen, EditTotalMargenes})
        w->setVisible(!simples);
    DBGridMargenes->setColumnHidden(2, simples);
    DBGridMargenes->setColumnHidden(3, simples);
    pbRefrescar_Margenes->setText(simples ? QStringLiteral("  Refrescar") : QStringLiteral("Actualizar márgenes"));
    // The simple mode has a fixed code, so a routing is enough; otherwise the routing must have a
    // margin code to rebuild its lines from.
    pbRefrescar_Margenes->setEnabled(TieneRuta() && (simples || !margen.first.isEmpty()));
    // From here to the reset below cell writes and row changes are the program's. Without the
    // flag, filling the first editable cell would open an edit in MargenCambiado.
    m_llenandoMargenes = true;
    m_lineasMargen = TieneRuta() ? m_margenes->LineasMargen(m_documento) : QList<QVariantMap>{};
    m_margenEditado = -1;
    AvisarEdicion();
    DBGridMargenes->setRowCount(m_lineasMargen.size());
    for (int f = 0; f < m_lineasMargen.size(); ++f)
        MostrarLineaMargen(f, !simples);
    m_llenandoMargenes = false;
    EditTotalMargenes->setText(TieneRuta() ? ConPlantilla(kPlantillaMargenes, m_margenes->ImporteMargenes(m_documento))
                                           : QString());
    EditPrecioCosto->setText(TieneRuta() ? ConPlantilla(kPlantillaMargenes, m_margenes->CostesRuta(m_documento).Total())
                                         : QString());
}

void TPanelRutaAuxiliar::MostrarLineaMargen(int Fila, bool Editable)
{
    static const QStringList campos = {QStringLiteral("Linea"), QStringLiteral("Descripcion"),
                                       QStringLiteral("Variable"), QStringLiteral("Expresion")};
    const QVariantMap& linea = m_lineasMargen[Fila];
    // Runs one step past the field list: positions 0 to 3 come from the fields and 4 is the
    // result, formatted with the template. setItem hands the new item to the table, which deletes
    // the one it replaces.
    for (int c = 0; c <= campos.size(); ++c) {
        auto* item = new QTableWidgetItem(
            c < campos.size() ? TextoCelda(linea.value(campos[c])).trimmed()
                              : ConPlantilla(kPlantillaMargenes, linea.value(QStringLiteral("Resultado")).toDouble()));
        // The line number and the result are the program's; the rest is typed outside "Simple".
        if (!Editable || c == 0 || c == campos.size())
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        DBGridMargenes->setItem(Fila, c, item);
    }
}

const QStringList& TPanelRutaAuxiliar::VariablesFormulaRuta()
{
    // The names the expression generator may offer. The list is static, so the returned reference
    // stays valid after the call.
    static const QStringList variables = {QStringLiteral("VARIABLE"), QStringLiteral("PrecioOperacionesInternas"),
                                          QStringLiteral("PrecioOperacionesExternas"),
                                          QStringLiteral("PrecioComponentes")};
    return variables;
}

void TPanelRutaAuxiliar::MargenCambiado(int Fila, int Columna)
{
    if (m_llenandoMargenes || Fila < 0 || Fila >= m_lineasMargen.size())
        return;
    static const QStringList campos = {QStringLiteral("Linea"), QStringLiteral("Descripcion"),
                                       QStringLiteral("Variable"), QStringLiteral("Expresion")};
    // Leaves out the line number and the result, which are not typed.
    if (Columna <= 0 || Columna >= campos.size())
        return;
    // The first change of a line opens its edit and keeps the number it is stored under, which the
    // posting needs to find it. For a new line NuevaLineaMargen has already opened the edit, so
    // its 0 is not overwritten.
    if (m_margenEditado != Fila) {
        m_margenEditado = Fila;
        m_lineaMargenAnterior = static_cast<int>(m_lineasMargen[Fila].value(QStringLiteral("Linea")).toDouble());
    }
    const QString texto = DBGridMargenes->item(Fila, Columna)->text();
    // Variable is kept as a number, the description and the expression as text.
    m_lineasMargen[Fila].insert(campos[Columna], Columna == 2 ? QVariant(TextoANumero(texto)) : QVariant(texto));
    AvisarEdicion();
}

// Leaving the line being edited posts it; moving between cells of the same line does not.
void TPanelRutaAuxiliar::MargenActualCambiado(int Fila, int FilaAnterior)
{
    if (m_llenandoMargenes || m_margenEditado < 0 || m_margenEditado != FilaAnterior || Fila == FilaAnterior)
        return;
    if (!GrabarMargen()) {
        // The posting was refused, so the user is taken back to the line. The flag keeps this move
        // from being handled as another change of line, and column 1 is the lowest chosen because
        // the line number cannot be edited.
        m_llenandoMargenes = true;
        DBGridMargenes->setCurrentCell(FilaAnterior, std::max(1, DBGridMargenes->currentColumn()));
        m_llenandoMargenes = false;
    }
}

// Posts the margin line being edited; true also when there is none. After a refusal the line stays
// under edit with what was typed, and the caller decides whether to go on.
bool TPanelRutaAuxiliar::GrabarMargen()
{
    if (m_margenEditado < 0 || m_margenEditado >= m_lineasMargen.size())
        return true;
    QVariantMap linea = m_lineasMargen[m_margenEditado];
    const TResultadoMargenes r = m_margenes->GrabarLineaMargenRuta(m_documento, linea, m_lineaMargenAnterior);
    Avisar(r.Avisos);
    if (!r.Ok) {
        Avisar({r.Error});
        return false;
    }
    // Read before the reload, which may shorten the grid, and then limited to the last line: row 4
    // with three lines left becomes row 2.
    const int fila = DBGridMargenes->currentRow();
    MostrarMargenes();
    DBGridMargenes->setCurrentCell(std::min(fila, int(m_lineasMargen.size()) - 1), 1);
    // The margins are part of the routing's cost.
    emit RutaCambiada(false);
    return true;
}

void TPanelRutaAuxiliar::NuevaLineaMargen()
{
    if (!TieneRuta() || MargenesSimples() || !GrabarMargen())
        return;
    // The line exists in memory alone until GrabarMargen stores it; a reload before that removes
    // it.
    m_lineasMargen << QVariantMap{{QStringLiteral("Linea"), m_margenes->SiguienteLineaMargen(m_documento)},
                                  {QStringLiteral("Descripcion"), QString()},
                                  {QStringLiteral("Variable"), 0.0},
                                  {QStringLiteral("Expresion"), QString()},
                                  {QStringLiteral("Resultado"), 0.0}};
    const int fila = m_lineasMargen.size() - 1;
    // Covers both the cell writes and the move to the new line, neither of which may open or post
    // an edit.
    m_llenandoMargenes = true;
    DBGridMargenes->setRowCount(m_lineasMargen.size());
    MostrarLineaMargen(fila, true);
    DBGridMargenes->setCurrentCell(fila, 1);
    m_llenandoMargenes = false;
    m_margenEditado = fila;
    // A new line has no stored number; the 0 goes to GrabarLineaMargenRuta as the previous one.
    m_lineaMargenAnterior = 0;
    AvisarEdicion();
}

// Works out again whether a row of the three grids or a margin line is open, and signals just the
// changes between editing and not editing. Code that opens or closes an edit has to call it, since
// CancelarEdicion trusts m_editando.
void TPanelRutaAuxiliar::AvisarEdicion()
{
    const bool editando = m_operaciones->FilaEditada >= 0 || m_componentes->FilaEditada >= 0 ||
                          m_alternativas->FilaEditada >= 0 || m_margenEditado >= 0;
    if (editando == m_editando)
        return;
    m_editando = editando;
    emit EdicionCambiada(editando);
}

void TPanelRutaAuxiliar::CancelarEdicion()
{
    if (!m_editando)
        return;
    // Reading the stored rows again undoes the typing, and a new row that was never posted
    // disappears.
    Recargar();
}

void TPanelRutaAuxiliar::EliminarMargenActual()
{
    const int fila = DBGridMargenes->currentRow();
    // A line under edit has to be posted or cancelled first, as it may be new and not stored yet.
    if (MargenesSimples() || m_margenEditado >= 0 || fila < 0 || fila >= m_lineasMargen.size())
        return;
    if (!Confirmado(QStringLiteral("¿ Está seguro de querer eliminar la linea ?")))
        return;
    if (!m_margenes->EliminarLineaMargen(m_documento,
                                         static_cast<int>(m_lineasMargen[fila].value(QStringLiteral("Linea")).toDouble())))
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea!"));
    MostrarMargenes();
    emit RutaCambiada(false);
}

void TPanelRutaAuxiliar::DBGrid5EditButtonClick(QObject*)
{
    const int fila = DBGridMargenes->currentRow();
    if (MargenesSimples() || !GeneradorExpresiones || fila < 0 || fila >= m_lineasMargen.size())
        return;
    const QString expresion = GeneradorExpresiones(
        VariablesFormulaRuta(), TextoValor(m_lineasMargen[fila].value(QStringLiteral("Expresion"))).trimmed());
    // An empty answer leaves the expression as it was and opens no edit.
    if (expresion.isEmpty())
        return;
    // Typed into the cell as the user would: the line is being edited until it is posted.
    DBGridMargenes->item(fila, 3)->setText(expresion);
}

void TPanelRutaAuxiliar::CargarAlternativas()
{
    const int fila = DBGridOperaciones->currentRow();
    // With no current row this gives an empty map, and the alternatives are then emptied instead
    // of keeping those of an earlier operation.
    const QVariantMap operacion = m_operaciones->Filas.value(fila);
    LlenarRejilla(*m_alternativas,
                  TieneRuta() && !operacion.isEmpty()
                      ? m_ruta.Filas(TTablaRuta::Alternativas, TRutaAuxiliar::ClaveDeFila(m_cabecera),
                                     static_cast<int>(NumeroDocumentoVenta(operacion, "NumeroOperacion")))
                      : QList<QVariantMap>{});
}

void TPanelRutaAuxiliar::MostrarCabecera()
{
    // While the boxes are being filled they hold a mix of old and new values; the flag keeps
    // GrabarCabecera from posting that mix.
    m_mostrando = true;
    EditNumeroDocumento->setText(m_documento);
    EditCodigoRuta->setText(TextoDocumentoVenta(m_cabecera, "CodigoRuta").trimmed());
    EditCantidadLote->setText(TextoCelda(CampoDocumentoVenta(m_cabecera, "CantidadLote")));
    EditFechaAprobacion->setText(
        TextoPantalla(QString(), QVariant(CampoDocumentoVenta(m_cabecera, "FechaAprobacion").toDate())));
    EditDescripcion->setText(TextoDocumentoVenta(m_cabecera, "Descripcion").trimmed());
    ComboVersion->clear();
    const QString otras = TextoValor(ValorDocumentoVenta(
        m_db->Conexion(), QStringLiteral("SELECT OtrasVersiones FROM ARTICULO WHERE Codigo = ?"), {m_articulo}));
    // OtrasVersiones holds one version per line; runs of line breaks count as one, so blank lines
    // give no entries.
    ComboVersion->addItems(otras.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts));
    ComboVersion->setCurrentText(TextoDocumentoVenta(m_cabecera, "Version").trimmed());
    for (QWidget* w : std::initializer_list<QWidget*>{EditCodigoRuta, EditCantidadLote, EditFechaAprobacion,
                                                      EditDescripcion, ComboVersion, PageControl3})
        w->setEnabled(TieneRuta());
    pbEliminar2_RutaAuxiliar->setEnabled(TieneRuta());
    pbNuevo_CrearRutaAuxiliar->setEnabled(!m_documento.isEmpty());
    // Printing needs the TfPRODLDRA window, so the button is off in a program that has not
    // registered it.
    pbImprimir3->setEnabled(TieneRuta() && TRegistroClases::Instance().TieneVentana(QStringLiteral("TfPRODLDRA")));
    Copiar1->setEnabled(TieneRuta());
    m_mostrando = false;
}

// ---------------------------------------------------------------------------------------------
// Grids

TPanelRutaAuxiliar::TRejilla& TPanelRutaAuxiliar::Rejilla(TTablaRuta Tabla)
{
    // Whatever is not operations or components gives the alternatives. The header has no grid, so
    // TTablaRuta::Cabecera must not be passed here.
    return Tabla == TTablaRuta::Operaciones ? *m_operaciones
           : Tabla == TTablaRuta::Componentes ? *m_componentes
                                              : *m_alternativas;
}

const TPanelRutaAuxiliar::TRejilla& TPanelRutaAuxiliar::Rejilla(TTablaRuta Tabla) const
{
    // Keeps the choice in one place; the reference goes back as const, so the caller still cannot
    // change the grid.
    return const_cast<TPanelRutaAuxiliar*>(this)->Rejilla(Tabla);
}

TPanelRutaAuxiliar::TRejilla* TPanelRutaAuxiliar::RejillaDe(const QObject* Objeto)
{
    // Events reach the filter while the grids are still being made.
    for (TRejilla* r : {m_operaciones.get(), m_componentes.get(), m_alternativas.get()})
        if (r && r->Grid == Objeto)
            return r;
    // Also the answer for the margins grid, which shares the event filter but has no TRejilla.
    return nullptr;
}

QList<QVariantMap> TPanelRutaAuxiliar::FilasRejilla(TTablaRuta Tabla) const
{
    // A copy of the rows in memory, with what has been typed and not yet posted.
    return Rejilla(Tabla).Filas;
}

// Replaces the rows of a grid and closes its edit without posting. The handlers are silent
// meanwhile, so whatever depends on the current row must be refreshed by the caller.
void TPanelRutaAuxiliar::LlenarRejilla(TRejilla& R, const QList<QVariantMap>& Filas)
{
    // Read before the rows change, to stay near the same place: from row 5 with three rows left it
    // goes to row 2.
    const int actual = std::max(0, R.Grid->currentRow());
    R.Llenando = true;
    R.Filas = Filas;
    R.FilaEditada = -1;
    R.Anterior.clear();
    R.Grid->setRowCount(Filas.size());
    for (int f = 0; f < Filas.size(); ++f)
        MostrarFila(R, f);
    if (!Filas.isEmpty())
        R.Grid->setCurrentCell(std::min(actual, int(Filas.size()) - 1), std::max(0, R.Grid->currentColumn()));
    R.Llenando = false;
    AvisarEdicion();
}

void TPanelRutaAuxiliar::MostrarFila(TRejilla& R, int Fila)
{
    // The earlier state is put back at the end because the method runs both inside LlenarRejilla,
    // where the flag must stay on, and on its own, where it must go off again.
    const bool llenando = R.Llenando;
    R.Llenando = true;
    for (int c = 0; c < R.Campos.size(); ++c) {
        QTableWidgetItem* item = R.Grid->item(Fila, c);
        if (!item) {
            item = new QTableWidgetItem;
            R.Grid->setItem(Fila, c, item);
        }
        const QVariant valor = CampoDocumentoVenta(R.Filas[Fila], R.Campos[c]);
        // The cell gets a shortened grey text, while the complete memo stays in Filas, from where
        // EditarMemo takes it.
        if (R.Tabla != TTablaRuta::Componentes && kCamposMemoCodigos.contains(R.Campos[c])) {
            item->setText(PrimeraLineaMemo(TextoValor(valor)));
            item->setForeground(ColorGrisContraste());
        } else {
            item->setText(TextoCelda(valor));
        }
    }
    R.Llenando = llenando;
}

// Takes a typed or looked-up cell into the row in memory; nothing is stored yet. The field name
// decides whether the text becomes a number.
void TPanelRutaAuxiliar::CeldaCambiada(TRejilla& R, int Fila, int Columna)
{
    if (R.Llenando || Fila < 0 || Fila >= R.Filas.size())
        return;
    // The first change opens the edit and keeps the row as it was, which the checks and the
    // posting compare with. A new row is already open, so its Anterior stays empty.
    if (R.FilaEditada != Fila) {
        R.FilaEditada = Fila;
        R.Anterior = R.Filas[Fila];
    }
    const QString campo = R.Campos[Columna];
    QVariant valor = ValorCelda(campo, R.Grid->item(Fila, Columna)->text());
    // Times typed by the user are read by the entry mode; written back as decimal hours.
    if (R.Tabla != TTablaRuta::Componentes && kCamposTiempo.contains(campo)) {
        valor = m_ruta.TiempoIntroducido(valor.toDouble());
        // Without the flag, writing the converted time would raise cellChanged again and convert
        // it a second time.
        R.Llenando = true;
        R.Grid->item(Fila, Columna)->setText(TextoCelda(valor));
        R.Llenando = false;
    }
    R.Filas[Fila].insert(campo, valor);
    AvisarEdicion();
}

// Guards the way out of the row being edited: leaving a column checks it, and leaving the row also
// posts it. A failure in either brings the user back to the cell left; the row is not posted if
// the column check failed.
void TPanelRutaAuxiliar::CeldaActualCambiada(TRejilla& R, int Fila, int Columna, int FilaAnterior, int ColumnaAnterior)
{
    if (R.Llenando)
        return;
    if (R.FilaEditada >= 0 && R.FilaEditada == FilaAnterior && !EnCancelar()) {
        bool vuelve = ColumnaAnterior >= 0 && ColumnaAnterior != Columna && !SalirColumna(R, ColumnaAnterior);
        // The current cell is already the new one at this point, so the reload after a successful
        // posting keeps the row the user moved to.
        if (!vuelve && Fila != FilaAnterior)
            vuelve = !GrabarEdicion(R.Tabla);
        if (vuelve) {
            // The way back must not be checked or posted in its turn, which would repeat the
            // refusal.
            R.Llenando = true;
            R.Grid->setCurrentCell(FilaAnterior, ColumnaAnterior);
            R.Llenando = false;
            return;
        }
    }
    // The alternatives follow the selected operation; a move along the same row leaves them as
    // they are.
    if (&R == m_operaciones.get() && Fila != FilaAnterior)
        CargarAlternativas();
}

bool TPanelRutaAuxiliar::SalirColumna(TRejilla& R, int Columna)
{
    // The user is going to cancel what was typed.
    if (EnCancelar())
        return true;
    // A row must be under edit here, which the caller has checked. The row goes by reference
    // because the check may fill in other fields, and the redraw below shows them.
    QVariantMap& fila = R.Filas[R.FilaEditada];
    const TComprobacionRuta r = m_ruta.Comprobar(R.Tabla, fila, R.Anterior, R.Campos[Columna]);
    MostrarFila(R, R.FilaEditada);
    Avisar(r.Errores + r.Avisos);
    // Errors and notices are told alike, but the result of the check alone decides whether the
    // column may be left.
    return r.Valida();
}

// Stores the row being edited, tells the propagation what changed and reloads the panel; true also
// when no row is open. A refused row stays open with the values typed.
bool TPanelRutaAuxiliar::GrabarEdicion(TTablaRuta Tabla)
{
    TRejilla& r = Rejilla(Tabla);
    if (r.FilaEditada < 0)
        return true;
    // Row and earlier values are copied because the edit is closed below, while the propagation
    // still needs both to see what changed.
    QVariantMap fila = r.Filas[r.FilaEditada];
    const QVariantMap anterior = r.Anterior;
    QString error;
    QStringList avisos;
    const bool ok = m_ruta.Grabar(Tabla, fila, anterior, error, &avisos);
    Avisar(avisos);
    if (!ok) {
        Avisar({error});
        return false;
    }
    // Closed before the propagation and the reload, so that neither finds an edit open on a row
    // that is already stored.
    r.FilaEditada = -1;
    r.Anterior.clear();
    if (Tabla == TTablaRuta::Operaciones)
        Avisar(m_propagacion.OperacionGrabada(fila, anterior));
    else if (Tabla == TTablaRuta::Componentes)
        Avisar(m_propagacion.ComponenteGrabado(fila, anterior));
    Recargar();
    // While SeguirLinea is leaving a line the signal is held back, because listeners would apply
    // the new cost to a line that is no longer current.
    if (!m_siguiendo)
        emit RutaCambiada(false);
    return true;
}

// Posts what is open in the order operations, components, alternatives, margins, and stops at the
// first refusal, leaving that row open. With nothing open it answers true.
bool TPanelRutaAuxiliar::GrabarEdiciones()
{
    bool ok = true;
    for (TTablaRuta t : {TTablaRuta::Operaciones, TTablaRuta::Componentes, TTablaRuta::Alternativas})
        if (ok)
            ok = GrabarEdicion(t);
    if (ok && m_margenEditado >= 0)
        ok = GrabarMargen();
    AvisarEdicion();
    return ok;
}

void TPanelRutaAuxiliar::NuevaFila(TTablaRuta Tabla)
{
    // An open row of the same grid is posted first, because the grid can keep the earlier values
    // of one row alone.
    if (m_documento.isEmpty() || !GrabarEdicion(Tabla))
        return;
    TRejilla& r = Rejilla(Tabla);
    // Without a routing the row takes document and article from the quote line instead of a stored
    // header.
    const QVariantMap cabecera = TieneRuta() ? m_cabecera : CabeceraDeLinea();
    QVariantMap operacion;
    if (Tabla == TTablaRuta::Alternativas) {
        // An alternative hangs from the selected operation, whose row FilaNueva receives; without
        // one nothing is added.
        operacion = m_operaciones->Filas.value(DBGridOperaciones->currentRow());
        if (operacion.isEmpty())
            return;
    }
    r.Filas << m_ruta.FilaNueva(Tabla, cabecera, operacion);
    r.Llenando = true;
    r.Grid->setRowCount(r.Filas.size());
    MostrarFila(r, r.Filas.size() - 1);
    r.Grid->setCurrentCell(r.Filas.size() - 1, 0);
    r.Llenando = false;
    r.FilaEditada = r.Filas.size() - 1;
    // The empty map is what tells the posting that the row is new and not a change of a stored
    // one.
    r.Anterior.clear();
    AvisarEdicion();
}

void TPanelRutaAuxiliar::BuscarCodigo(TTablaRuta Tabla, int Fila, int Columna)
{
    TRejilla& r = Rejilla(Tabla);
    if (Fila < 0 || Fila >= r.Filas.size() || !InteraccionDatos().BuscarRegistro)
        return;
    const QString campo = r.Campos.value(Columna);
    const bool externa = TextoDocumentoVenta(r.Filas[Fila], "TipoOperacion").trimmed() == QLatin1String("Externa");
    // CodigoProceso is looked up in PROVEEDR when the row's operation is "Externa" and in PROCESO
    // otherwise. Columns not listed give an empty name and a double click on them looks nothing
    // up.
    const QHash<QString, QString> tablas = {{"CodigoOperacion", "CODIGOOP"},
                                            {"CodigoProceso", externa ? "PROVEEDR" : "PROCESO"},
                                            {"CodigoOperario", "OPERARIO"},
                                            {"CodigoGama", "GCNTROL"},
                                            {"CodigoUtillaje", "UTILLAJE"},
                                            {"CodigoComponente", "ARTICULO"}};
    const QString tabla = tablas.value(campo);
    if (tabla.isEmpty())
        return;
    const QVariant elegido = InteraccionDatos().BuscarRegistro(tabla, {});
    // Nothing was chosen, so the cell keeps its value.
    if (elegido.isNull())
        return;
    // The first key value of the chosen row; a memo of codes takes that one code.
    const QVariant valor = elegido.typeId() == QMetaType::QVariantList ? elegido.toList().value(0) : elegido;
    r.Grid->setCurrentCell(Fila, Columna);
    // Set as text so that cellChanged runs CeldaCambiada, which opens the edit and takes the value
    // into the row as if it had been typed.
    r.Grid->item(Fila, Columna)->setText(TextoCelda(valor));
}

// Edits a memo column in the viewer and leaves the row open; the text is stored when the row is
// posted.
void TPanelRutaAuxiliar::EditarMemo(TTablaRuta Tabla, int Fila, int Columna)
{
    TRejilla& r = Rejilla(Tabla);
    if (Tabla == TTablaRuta::Componentes || Fila < 0 || Fila >= r.Filas.size() || !EditorMemo)
        return;
    const QString campo = r.Campos.value(Columna);
    for (const TColumnaMemo& m : kColumnasMemo) {
        if (campo != QLatin1String(m.Campo))
            continue;
        // Another row being typed is posted first.
        if (r.FilaEditada != Fila && (!GrabarEdicion(Tabla) || Fila >= r.Filas.size()))
            return;
        // Taken from the row and not from the cell, which shows one line at most.
        QString texto = TextoDocumentoVenta(r.Filas[Fila], campo);
        // For operation 20 and the CodigoUtillaje column the title reads "Operación 20 -
        // Utillajes".
        const QString titulo = QStringLiteral("Operación ") +
                               TextoCelda(CampoDocumentoVenta(r.Filas[Fila], QStringLiteral("NumeroOperacion"))) +
                               QString::fromUtf8(m.Titulo);
        if (!EditorMemo(titulo, QString::fromLatin1(m.Busqueda), texto))
            return;
        // The row is being edited from here on, as if the text had been typed into it.
        if (r.FilaEditada != Fila) {
            r.FilaEditada = Fila;
            r.Anterior = r.Filas[Fila];
        }
        // Put straight into the row, since passing it through the cell would lose the lines after
        // the first. MostrarFila raises no edit, which is why the edit is opened by hand above.
        r.Filas[Fila].insert(campo, texto);
        MostrarFila(r, Fila);
        AvisarEdicion();
        return;
    }
}

void TPanelRutaAuxiliar::EliminarFilaActual(TTablaRuta Tabla)
{
    TRejilla& r = Rejilla(Tabla);
    const int fila = r.Grid->currentRow();
    // An open row must be posted or cancelled first; it may be a new one that is not stored.
    if (r.FilaEditada >= 0 || fila < 0 || fila >= r.Filas.size())
        return;
    if (!Confirmado(QStringLiteral("¿ Está seguro de querer eliminar la linea ?")))
        return;
    // Here the propagation goes before the deletion, while the component is still stored; on
    // posting it goes afterwards.
    if (Tabla == TTablaRuta::Componentes)
        Avisar(m_propagacion.ComponenteEliminado(r.Filas[fila]));
    QString error;
    const bool ok = m_ruta.Eliminar(Tabla, r.Filas[fila], error);
    if (!ok)
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea!"));
    Recargar();
    // Deleting an alternative does not announce a change of the routing; a failed deletion
    // announces nothing either.
    if (ok && Tabla != TTablaRuta::Alternativas)
        emit RutaCambiada(false);
}

// Ctrl+Del deletes the current row and Ins adds one, in the margins grid and in the three routing
// grids. Returning true consumes the key, so the table does not act on it too; other keys go on as
// usual.
bool TPanelRutaAuxiliar::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Objeto == DBGridMargenes && Evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(Evento);
        if (tecla->key() == Qt::Key_Delete && (tecla->modifiers() & Qt::ControlModifier)) {
            EliminarMargenActual();
            return true;
        }
        if (tecla->key() == Qt::Key_Insert) {
            NuevaLineaMargen();
            return true;
        }
    }
    TRejilla* r = RejillaDe(Objeto);
    if (r && Evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(Evento);
        if (tecla->key() == Qt::Key_Delete && (tecla->modifiers() & Qt::ControlModifier)) {
            EliminarFilaActual(r->Tabla);
            return true;
        }
        if (tecla->key() == Qt::Key_Insert) {
            NuevaFila(r->Tabla);
            return true;
        }
    }
    return QWidget::eventFilter(Objeto, Evento);
}

// ---------------------------------------------------------------------------------------------
// Header strip

QVariantMap TPanelRutaAuxiliar::CabeceraDeLinea() const
{
    // The least that a new row needs from a header when the line has no routing yet.
    return {{"NumeroDocumento", m_documento}, {"CodigoArticulo", m_articulo}, {"CodigoRuta", QStringLiteral("")}};
}

// Runs each time a header box is left or a version is chosen, and posts when some value really
// differs from the stored header.
void TPanelRutaAuxiliar::GrabarCabecera()
{
    if (m_mostrando || !TieneRuta())
        return;
    // Starts from the stored header, so fields without a box keep their values.
    QVariantMap fila = m_cabecera;
    fila.insert("CodigoRuta", EditCodigoRuta->text().trimmed());
    fila.insert("Version", ComboVersion->currentText().trimmed());
    fila.insert("CantidadLote", ValorCelda(QStringLiteral("CantidadLote"), EditCantidadLote->text()));
    fila.insert("Descripcion", EditDescripcion->text());
    const QDateTime fecha = TextoAFechaHora(EditFechaAprobacion->text().trimmed());
    // Text that does not read as a date, an empty box included, is stored as no date.
    fila.insert("FechaAprobacion", fecha.isValid() ? QVariant(fecha) : QVariant());
    // Compared as displayed text, because the boxes and the stored row may hold different types: a
    // lot stored as 10.0 and one typed as "10" are equal.
    bool igual = true;
    for (const char* c : {"CodigoRuta", "Version", "CantidadLote", "Descripcion", "FechaAprobacion"})
        igual = igual && TextoCelda(CampoDocumentoVenta(fila, c)) == TextoCelda(CampoDocumentoVenta(m_cabecera, c));
    if (igual)
        return;
    QString error;
    const QVariantMap anterior = m_cabecera;
    const bool ok = m_ruta.Grabar(TTablaRuta::Cabecera, fila, anterior, error);
    if (!ok)
        Avisar({error});
    // Done after a refusal too, so the boxes return to the stored values.
    Recargar();
    if (!ok)
        return;
    // The set-up time is spread over the lot: a new lot changes the unit cost.
    bool preparacion = false;
    for (const QVariantMap& op : std::as_const(m_operaciones->Filas))
        preparacion = preparacion || NumeroDocumentoVenta(op, "TiempoPreparacionPrev") > 0;
    emit RutaCambiada(false);
    // Both conditions are needed: going from a lot of 10 to 20 with no set-up time in the
    // operations sends RutaCambiada alone.
    if (preparacion &&
        NumeroDocumentoVenta(fila, "CantidadLote") != NumeroDocumentoVenta(anterior, "CantidadLote"))
        emit LoteCambiado();
}

void TPanelRutaAuxiliar::pbNuevo_CrearRutaAuxiliarClick(QObject*)
{
    if (m_documento.isEmpty())
        return;
    if (TieneRuta()) {
        MensajeAviso(QStringLiteral("Ya existe una Ruta Auxiliar para la Línea de la Oferta."));
        return;
    }
    QString error;
    const bool ok = CrearRutaAuxiliarLinea(error);
    if (!ok)
        Avisar({error});
    // Runs after a failure as well, so that the panel shows what is really stored.
    Recargar();
    PageControl3->setCurrentWidget(DBGridOperaciones);
    if (ok)
        emit RutaCambiada(false);
}

void TPanelRutaAuxiliar::pbEliminar2_RutaAuxiliarClick(QObject*)
{
    if (!TieneRuta() || !Confirmado(QStringLiteral("¿Está seguro de querer eliminar la Ruta Auxiliar?")))
        return;
    QString error;
    const bool ok = m_ruta.Eliminar(TTablaRuta::Cabecera, m_cabecera, error);
    // The message names the quote alone: from "1204/3" the part before the slash is "1204".
    if (!ok)
        MensajeAviso(QStringLiteral("¡Se ha producido un error eliminando la oferta Nº: ") + m_documento.section('/', 0, 0) +
                     QStringLiteral("! Motivo: ") + error);
    Recargar();
    // True marks that the routing was deleted; the other places that send this signal pass false.
    if (ok)
        emit RutaCambiada(true);
}

void TPanelRutaAuxiliar::pbRefrescar_MargenesClick(QObject*)
{
    if (!TieneRuta())
        return;
    // The simple mode uses the fixed code; otherwise the one recorded for this document, and
    // without a code there is nothing to rebuild.
    const QString codigo = MargenesSimples() ? kMargenSimple : m_margenes->MargenRuta(m_documento).first;
    if (codigo.isEmpty() || !Confirmado(QStringLiteral("¿Desea actualizar los márgenes de la ruta auxiliar?")))
        return;
    // First the lines are created from the margin code and then their results are worked out; the
    // second step is skipped if the first failed.
    TResultadoMargenes r = m_margenes->CrearLineasMargen(codigo, m_documento);
    if (r.Ok)
        r = m_margenes->ActualizarMargenesRuta(m_documento);
    Avisar(r.Avisos);
    // Can be passed without asking, because Avisar skips an empty text.
    Avisar({r.Error});
    MostrarMargenes();
}

void TPanelRutaAuxiliar::pbAplicar_SimularClick(QObject*)
{
    if (!TieneRuta())
        return;
    TSimulacionRuta s;
    QString aviso;
    const bool ok = m_margenes->Simular(m_documento, EditCantidadSimular->text(), s, aviso);
    const QString plantilla = ReasignaPlantilla(QStringLiteral("Precio"));
    // Same order as the row labels of CrearPaginaSimulador. The total column is the unit figure by
    // the simulated quantity: 2.5 for 100 units gives 250.
    const QList<double> unitarios = {s.Internas, s.Externas, s.Componentes, s.Subtotal(), s.Margen, s.Total()};
    for (int i = 0; i < unitarios.size(); ++i) {
        // After a failure the boxes are emptied, so figures of an earlier simulation are not taken
        // for the new quantity.
        EditsUnitarios[i]->setText(ok ? ConPlantilla(plantilla, unitarios[i]) : QString());
        EditsTotales[i]->setText(ok ? ConPlantilla(plantilla, unitarios[i] * s.Cantidad) : QString());
    }
    if (!ok) {
        Avisar({aviso});
        return;
    }
    // The simulation recalculated the margins: the page shows them as they are now.
    MostrarMargenes();
}

void TPanelRutaAuxiliar::pbImprimir3Click(QObject*)
{
    if (!TieneRuta())
        return;
    const QString clase = QStringLiteral("TfPRODLDRA");
    // A window that sets this hook opens the listing its own way; the rest is the panel's own
    // route when no hook is set.
    if (AbrirVentanaRuta) {
        AbrirVentanaRuta(clase, m_documento);
        return;
    }
    TForm* ventana = TRegistroClases::Instance().CrearVentana(clase, nullptr);
    if (!ventana)
        return;
    const TClaveRuta r = TRutaAuxiliar::ClaveDeFila(m_cabecera);
    // From and to get the same value, so the listing's range is this one routing:
    // DesdeNumeroDocumento and HastaNumeroDocumento are both "1204/3", for example.
    for (const auto& [nombre, valor] : {std::pair{"NumeroDocumento", r.NumeroDocumento},
                                        std::pair{"CodigoArticulo", r.CodigoArticulo}, std::pair{"CodigoRuta", r.CodigoRuta}}) {
        ventana->setProperty((QByteArray("Desde") + nombre).constData(), valor);
        ventana->setProperty((QByteArray("Hasta") + nombre).constData(), valor);
    }
    ventana->ShowModal();
    // Created without a parent, so it is deleted here once the modal run ends.
    delete ventana;
}

// ---------------------------------------------------------------------------------------------
// Copy and paste

void TPanelRutaAuxiliar::CopiarOperacionesyComponentes1Click(QObject*)
{
    if (!TieneRuta())
        return;
    // Just the key is kept, not the rows: pasting reads the source routing as it is at that
    // moment, and the key outlasts a change of quote line.
    m_copia = TRutaAuxiliar::ClaveDeFila(m_cabecera);
    m_hayCopia = true;
    for (QAction* a : {PegarOperacionesyComponentes1, PegarOperaciones1, PegarComponentes1})
        a->setEnabled(true);
}

void TPanelRutaAuxiliar::PegarOperacionesyComponentes1Click(QObject*)
{
    Pegar(true, true);
}

void TPanelRutaAuxiliar::PegarOperaciones1Click(QObject*)
{
    Pegar(true, false);
}

void TPanelRutaAuxiliar::PegarComponentes1Click(QObject*)
{
    Pegar(false, true);
}

void TPanelRutaAuxiliar::Pegar(bool Operaciones, bool Componentes)
{
    if (!m_hayCopia || !TieneRuta())
        return;
    const TClaveRuta destino = TRutaAuxiliar::ClaveDeFila(m_cabecera);
    QStringList mensajes;
    // Operations go first, since components refer to them by NumeroOperacion. The messages of both
    // steps are gathered and told together.
    if (Operaciones)
        mensajes << m_ruta.PegarOperaciones(m_copia, destino);
    if (Componentes)
        mensajes << m_ruta.PegarComponentes(m_copia, destino);
    Avisar(mensajes);
    // Reloads whatever the messages say, as part of the rows may have been pasted.
    Recargar();
    emit RutaCambiada(false);
}

// Empty texts are skipped, which lets callers pass an error that may not be there.
void TPanelRutaAuxiliar::Avisar(const QStringList& Mensajes)
{
    for (const QString& m : Mensajes)
        if (!m.isEmpty())
            MensajeAviso(m);
}
