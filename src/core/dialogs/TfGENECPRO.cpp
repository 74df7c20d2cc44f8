/*
 * Lets the user choose fields, from-to ranges, filters and order over a dataset, then previews,
 * prints or exports the result to Excel. Preparar binds the window to the caller's dataset and
 * loads a format from FORMLIST, and PrepararDatos turns the choices into data. That data is either
 * the caller's dataset with a new filter (table mode) or a SELECT run in Query1. Conforme takes
 * it, sorts it through Clasificar when asked in table mode, tags the fields with their position
 * and hands the dataset on. Table mode changes the caller's filters, so Salir puts them back on
 * closing and drops the temporary table. Ranges, ListaCampos and the range grid share one index
 * and must be rebuilt together.
 */
#include "core/dialogs/TfGENECPRO.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/components/Transaccion.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/data/components/TXOQDataSource.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQQuery.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/TfGENELPRO.h"
#include "core/shell/framework/CreacionBaseDatos.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/UtilidadesFramework.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/ui/DialogoMensajes.h"
#include "platform/ui/DialogosEstandar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// A field list whose selected lines can be dragged onto the other list: the drag carries the
// field names and the list they come from; the receiving list hands them to AlSoltar and
// changes nothing itself (the designer decides what a drop means).
class TListaCampos : public QListWidget
{
public:
    // The lists offer and read this one type. A drag of anything else yields empty data for it,
    // which Aceptar refuses.
    static constexpr const char* kFormato = "application/x-tarvelo-campos";
    std::function<void(const QStringList& nombres, const QString& origen)> AlSoltar;

    // The default action is a copy because Qt removes the dragged rows from the source view after
    // a move. The lists must change only through the AlSoltar callbacks.
    TListaCampos()
    {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
    }

protected:
    QStringList mimeTypes() const override { return {QLatin1String(kFormato)}; }
    // The payload is UTF-8 text with the source list's object name on the first line and one field
    // per line after it, such as "LBDisponible", "CODIGO", "NOMBRE". dropEvent and Aceptar rely on
    // that first line, so both lists need distinct object names.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        QStringList nombres;
        // In the list's order, whatever order the lines were picked in.
        for (int i = 0; i < count(); ++i)
            if (items.contains(item(i)))
                nombres << item(i)->text();
        auto* datos = new QMimeData;
        datos->setData(QLatin1String(kFormato),
                       (objectName() + QLatin1Char('\n') + nombres.join(QLatin1Char('\n'))).toUtf8());
        return datos;
    }
    // Enter, move and drop share one test, as Qt's enter and move events derive from QDropEvent.
    // The cursor therefore shows a refusal wherever the drop itself would be refused.
    void dragEnterEvent(QDragEnterEvent* e) override { Aceptar(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { Aceptar(e); }
    void dropEvent(QDropEvent* e) override
    {
        if (!Aceptar(e))
            return;
        QStringList lineas =
            QString::fromUtf8(e->mimeData()->data(QLatin1String(kFormato))).split(QLatin1Char('\n'));
        // Taking the first line off leaves just the field names in lineas. Aceptar has already
        // refused empty data, so there is a first line to take.
        const QString origen = lineas.takeFirst();
        if (AlSoltar)
            AlSoltar(lineas, origen);
    }

private:
    // Only lines of the other list are taken, and they are copied, never moved by the view.
    bool Aceptar(QDropEvent* e)
    {
        const QByteArray datos = e->mimeData()->data(QLatin1String(kFormato));
        const QString origen = QString::fromUtf8(datos).section(QLatin1Char('\n'), 0, 0);
        // A list refuses its own lines, so dragging within the selection does not reorder it. The
        // order is changed on the "Ajustar" page instead.
        if (datos.isEmpty() || origen == objectName()) {
            e->ignore();
            return false;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
};

const QString kNoAbrir = QStringLiteral("¡No ha sido posible abrir las tablas!");

// Fields of these types are marked as not sortable in CargarCampos, which keeps them out of the
// ORDER BY built for the sorted listing.
bool EsMemoOBlob(TFieldType t)
{
    return t == ftMemo || t == ftWideMemo || t == ftGraphic || t == ftBlob;
}

// Accepts text with CRLF or plain LF ends, trims each line and drops the blank ones:
// "CODIGO\r\n\r\n NOMBRE " gives CODIGO and NOMBRE. It reads back the field lists that are saved
// joined with kCRLF.
QStringList LineasDe(const QString& texto)
{
    QStringList lineas;
    for (const QString& l : QString(texto).remove(QLatin1Char('\r')).split(QLatin1Char('\n'))) {
        if (!l.trimmed().isEmpty())
            lineas << l.trimmed();
    }
    return lineas;
}

// The analysis-group profile of a table.
QString PerfilGA(const QString& tabla)
{
    // The table name is compared without regard to case. A table outside this list gets an empty
    // profile, and CargarCampos then adds no GA_ fields.
    static const QList<QPair<QString, QString>> perfiles = {{"ARTICULO", "Articulo"},
                                                            {"CLIENTE", "Cliente"},
                                                            {"PROVEEDR", "Proveedor"},
                                                            {"CUENTA", "Cuenta"}};
    for (const auto& [nombre, perfil] : perfiles) {
        if (tabla.compare(nombre, Qt::CaseInsensitive) == 0)
            return perfil;
    }
    return {};
}

} // namespace

TfGENECPRO::TfGENECPRO(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENECPRO"));
    SetCaption(QStringLiteral("Listado Programable"));
    setWindowFlag(Qt::Dialog);
    LaTabla = new TXOQTable(this);
    LaTabla->SetName(QStringLiteral("LaTabla"));
    Query1 = new TXOQQuery(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Temporal = new TXOQTable(this);
    Temporal->SetName(QStringLiteral("Temporal"));
    DSAjustar = new TXOQDataSource(this);
    DSAjustar->setObjectName(QStringLiteral("DSAjustar"));
    // Must come after the data components are created: CrearPaginaAjustar connects the grid to
    // DSAjustar.
    CrearControles();
    resize(760, 560);
}

TfGENECPRO::~TfGENECPRO()
{
    // Covers a window destroyed without a close event. After a normal close the name is already
    // empty and this does nothing. Temporal is a child object, so it still exists while this body
    // runs.
    EliminarTemporal();
}

// ---- controls ------------------------------------------------------------------------------

void TfGENECPRO::CrearControles()
{
    auto* principal = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    NombreFormato = new QComboBox;
    NombreFormato->setObjectName(QStringLiteral("NombreFormato"));
    NombreFormato->setToolTip(QStringLiteral("Seleccione el formato a utilizar"));
    NombreFormato->setMinimumWidth(200);
    // The activated signal comes from a choice by the user, not from filling the combo in code.
    // CargarFormato can therefore empty and refill the list without calling itself again through
    // ElegirFormato.
    connect(NombreFormato, &QComboBox::activated, this,
            [this](int) { ElegirFormato(NombreFormato->currentText()); });
    const auto boton = [this](const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(ayuda);
        return b;
    };
    pbGuardar = boton("pbGuardar", QStringLiteral("Guardar"), QStringLiteral("Guardar el formato actual"));
    pbGuardar2_Como = boton("pbGuardar2_Como", QStringLiteral("Guardar como..."),
                            QStringLiteral("Guardar el formato actual como..."));
    pbEliminar = boton("pbEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar el formato"));
    pbRestablecer_Standard = boton("pbRestablecer_Standard", QStringLiteral("Estándar"),
                                   QStringLiteral("Recuperar el formato estándar por defecto"));
    connect(pbGuardar, &QPushButton::clicked, this, [this] { GuardarFormato(); });
    connect(pbGuardar2_Como, &QPushButton::clicked, this, [this] {
        // The current name is offered as the starting text. GuardarFormatoComo receives it
        // trimmed, so a name made of blanks counts as empty and saves nothing.
        QString nombre = NombreFormato->currentText();
        MensajePeticion(QStringLiteral("Introduzca el Nombre del Formato:"), nombre);
        GuardarFormatoComo(nombre.trimmed());
    });
    connect(pbEliminar, &QPushButton::clicked, this, [this] { EliminarFormato(); });
    // Loads the default selection and title without leaving the current format:
    // FNombreFormatoActual keeps its value, so pressing "Guardar" afterwards overwrites that
    // stored format with the standard one.
    connect(pbRestablecer_Standard, &QPushButton::clicked, this, [this] { CargarFormato(true); });
    pbExcel_Exportar = new QToolButton(this);
    pbExcel_Exportar->setObjectName(QStringLiteral("pbExcel_Exportar"));
    pbExcel_Exportar->setText(QStringLiteral("Excel"));
    pbExcel_Exportar->setCheckable(true);
    pbExcel_Exportar->setToolTip(QStringLiteral("Exportar los datos a una Hoja Excel"));
    pbDatabase_TablaLogica = new QToolButton(this);
    pbDatabase_TablaLogica->setObjectName(QStringLiteral("pbDatabase_TablaLogica"));
    pbDatabase_TablaLogica->setText(QStringLiteral("Tabla"));
    pbDatabase_TablaLogica->setCheckable(true);
    pbDatabase_TablaLogica->setToolTip(QStringLiteral(
        "Activar el origen de datos desde la Tabla Física/Lógica de la Base de Datos"));
    connect(pbDatabase_TablaLogica, &QToolButton::toggled, this, [this](bool tabla) {
        // The other data source: the table's filters are given back before it changes.
        if (!tabla)
            RestaurarFiltros();
        TDataSet* origen = TablaOrigen;
        if (origen && Preparar(origen, {}, {}, {}))
            Paginas->setCurrentWidget(PagSeleccionCampos);
    });
    pbFont = boton("pbFont", QStringLiteral("Letra"),
                   QStringLiteral("Cambio de Tipo de Letra (Pantalla e Impresora)"));
    connect(pbFont, &QPushButton::clicked, this, [this] { CambiarFuente(); });
    barra->addWidget(new QLabel(QStringLiteral("Formato")));
    barra->addWidget(NombreFormato);
    barra->addWidget(CrearNavegador());
    for (QWidget* w : std::initializer_list<QWidget*>{pbGuardar, pbGuardar2_Como, pbEliminar,
                                                      pbRestablecer_Standard, pbFont,
                                                      pbExcel_Exportar, pbDatabase_TablaLogica})
        barra->addWidget(w);
    barra->addStretch();
    principal->addLayout(barra);

    auto* filaTitulo = new QHBoxLayout;
    Titulo = new QLineEdit;
    Titulo->setObjectName(QStringLiteral("Titulo"));
    filaTitulo->addWidget(new QLabel(QStringLiteral("Título del Listado")));
    filaTitulo->addWidget(Titulo);
    principal->addLayout(filaTitulo);

    Paginas = new QTabWidget;
    Paginas->setObjectName(QStringLiteral("Paginas"));
    PagSeleccionCampos = CrearPaginaSeleccion();
    PagDesdeHasta = CrearPaginaDesdeHasta();
    PagFiltros = CrearPaginaFiltros();
    PagAjustar = CrearPaginaAjustar();
    Paginas->addTab(PagSeleccionCampos, QStringLiteral("Selección"));
    Paginas->addTab(PagDesdeHasta, QStringLiteral("Desde-Hasta"));
    Paginas->addTab(PagFiltros, QStringLiteral("Filtros"));
    Paginas->addTab(PagAjustar, QStringLiteral("Ajustar"));
    // Connected after the tabs are added, because adding the first tab already changes the current
    // page and the handler would run PrepararDatos logic during construction.
    connect(Paginas, &QTabWidget::currentChanged, this, [this](int) {
        // Leaving "Ajustar" takes the columns' order back into the selection.
        if (FPaginaAnterior == PagAjustar && Paginas->currentWidget() != PagAjustar)
            RejillaALista();
        // Recorded before PrepararDatos runs, so the next page change knows which page is being
        // left.
        FPaginaAnterior = Paginas->currentWidget();
        if (Paginas->currentWidget() == PagAjustar && !PrepararDatos()) {
            // Signals stay blocked while going back. FPaginaAnterior is PagAjustar at this point,
            // so a nested call would run RejillaALista and replace the selection with the columns
            // of a grid that was never prepared. For the same reason the previous page is set by
            // hand below.
            const QSignalBlocker bloqueo(Paginas);
            Paginas->setCurrentWidget(PagSeleccionCampos);
            FPaginaAnterior = PagSeleccionCampos;
        }
    });
    principal->addWidget(Paginas, 1);

    auto* opciones = new QHBoxLayout;
    cbTamanio = new QComboBox;
    cbTamanio->setObjectName(QStringLiteral("cbTamanio"));
    cbTamanio->addItems({QStringLiteral("A3"), QStringLiteral("A4")});
    cbTamanio->setCurrentText(QStringLiteral("A4"));
    const auto casilla = [](const char* nombre, const QString& texto, bool marcada) {
        auto* c = new QCheckBox(texto);
        c->setObjectName(QLatin1String(nombre));
        c->setChecked(marcada);
        return c;
    };
    cbApaisado = casilla("cbApaisado", QStringLiteral("Apaisado"), false);
    VisualizacionPrevia = casilla("VisualizacionPrevia", QStringLiteral("Visualización Previa"), true);
    cbClasificado = casilla("cbClasificado", QStringLiteral("Clasificado"), true);
    LimitarPalabras = casilla("LimitarPalabras", QStringLiteral("Limitar Palabras"), false);
    opciones->addWidget(new QLabel(QStringLiteral("Tamaño")));
    for (QWidget* w : std::initializer_list<QWidget*>{cbTamanio, cbApaisado, VisualizacionPrevia,
                                                      cbClasificado, LimitarPalabras})
        opciones->addWidget(w);
    opciones->addStretch();
    pbConforme = new QPushButton(QStringLiteral("Conforme"));
    pbConforme->setObjectName(QStringLiteral("pbConforme"));
    pbConforme->setDefault(true);
    pbSalir = new QPushButton(QStringLiteral("&Salir "));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    connect(pbConforme, &QPushButton::clicked, this, [this] { Conforme(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { close(); });
    opciones->addWidget(pbConforme);
    opciones->addWidget(pbSalir);
    principal->addLayout(opciones);

    setContextMenuPolicy(Qt::ActionsContextMenu);
    // With the ActionsContextMenu policy, Qt builds the right-click menu from the window's actions
    // in the order they are added here.
    const auto accion = [this](const QString& texto, auto funcion) {
        auto* a = new QAction(texto, this);
        connect(a, &QAction::triggered, this, funcion);
        addAction(a);
    };
    accion(QStringLiteral("&Borrar filtros"), [this] { MemoFiltros->clear(); });
    // An empty selection makes PrepararDatos answer false, so neither the "Ajustar" page nor a
    // listing can be reached until a field is chosen again.
    accion(QStringLiteral("&Deseleccionar Todos los Campos Seleccionados"),
           [this] { LBSeleccionado->clear(); });
    // Emptied first, so that no field appears twice and the selection ends up in the order of the
    // available list.
    accion(QStringLiteral("&Seleccionar Todos los Campos Disponibles"), [this] {
        LBSeleccionado->clear();
        for (int i = 0; i < LBDisponible->count(); ++i)
            LBSeleccionado->addItem(LBDisponible->item(i)->text());
    });
}

QWidget* TfGENECPRO::CrearNavegador()
{
    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setToolTip(QStringLiteral("Navegador de Formatos"));
    auto* fila = new QHBoxLayout(DBNavigator1);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    const auto boton = [this, fila](const char* nombre, QStyle::StandardPixmap icono,
                                    TMovimiento movimiento) {
        auto* b = new QToolButton(DBNavigator1);
        b->setObjectName(QLatin1String(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setToolTip(QStringLiteral("Navegador de Formatos"));
        // The movement is captured by value, so each button keeps its own and MoverFormato does
        // the rest.
        connect(b, &QToolButton::clicked, this, [this, movimiento] { MoverFormato(movimiento); });
        fila->addWidget(b);
        return b;
    };
    nbFirst = boton("nbFirst", QStyle::SP_MediaSkipBackward, TMovimiento::Primero);
    nbPrior = boton("nbPrior", QStyle::SP_MediaSeekBackward, TMovimiento::Anterior);
    nbNext = boton("nbNext", QStyle::SP_MediaSeekForward, TMovimiento::Siguiente);
    nbLast = boton("nbLast", QStyle::SP_MediaSkipForward, TMovimiento::Ultimo);
    return DBNavigator1;
}

// As on a data navigator: no way back from the first format, none on from the last.
void TfGENECPRO::ActualizarNavegador(const QStringList& nombres)
{
    // A name that is not in the list gives -1 and disables the four buttons. With three formats
    // and the second current, the index is 1, so both directions are open; with a single format, 0
    // > 0 and 0 < 0 both fail and none is.
    const int actual = int(nombres.indexOf(FNombreFormatoActual));
    const bool hayAtras = actual > 0;
    const bool hayDelante = actual >= 0 && actual < nombres.size() - 1;
    nbFirst->setEnabled(hayAtras);
    nbPrior->setEnabled(hayAtras);
    nbNext->setEnabled(hayDelante);
    nbLast->setEnabled(hayDelante);
}

void TfGENECPRO::MoverFormato(TMovimiento movimiento)
{
    const QStringList nombres = NombresFormatos();
    if (nombres.isEmpty())
        return;
    // An unknown current name counts as position 0. The moves are clamped to the list: with three
    // names and position 2, "Siguiente" gives qMin(2, 3) = 2, the name is unchanged and nothing is
    // reloaded, which would discard unsaved choices.
    const int actual = qMax(0, int(nombres.indexOf(FNombreFormatoActual)));
    int destino = actual;
    switch (movimiento) {
    case TMovimiento::Primero: destino = 0; break;
    case TMovimiento::Anterior: destino = qMax(0, actual - 1); break;
    case TMovimiento::Siguiente: destino = qMin(int(nombres.size()) - 1, actual + 1); break;
    case TMovimiento::Ultimo: destino = int(nombres.size()) - 1; break;
    }
    if (nombres.value(destino) != FNombreFormatoActual)
        ElegirFormato(nombres.value(destino));
}

void TfGENECPRO::CambiarFuente()
{
    if (!ModuloDatos || !ModuloDatos->FontDialog1)
        return;
    TFontDialog& dialogo = *ModuloDatos->FontDialog1;
    // The dialog object belongs to ModuloDatos and keeps its last font, so the grid's own is
    // loaded before it is shown. Cancelling leaves the grid as it was.
    dialogo.Font = DBGrid1->font();
    if (!dialogo.Execute())
        return;
    // The titles in the theme's navy; the printed listing takes the grid's font.
    DBGrid1->setFont(dialogo.Font);
    QHeaderView* titulos = DBGrid1->horizontalHeader();
    titulos->setFont(dialogo.Font);
    QPalette paleta = titulos->palette();
    // A TColor holds blue in its high byte, so 0x800000 is blue 128 and not red. It has to go
    // through QColorDeTColor before Qt can use it.
    paleta.setColor(QPalette::ButtonText,
                    QColorDeTColor(TemaAplicacion().GetBetterColor(0x800000), paleta));
    titulos->setPalette(paleta);
}

QWidget* TfGENECPRO::CrearPaginaSeleccion()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("PagSeleccionCampos"));
    auto* fila = new QGridLayout(pagina);
    auto* disponible = new TListaCampos;
    auto* seleccionado = new TListaCampos;
    LBDisponible = disponible;
    // This name travels in the drag data and tells the two lists apart, as the one below does.
    LBDisponible->setObjectName(QStringLiteral("LBDisponible"));
    LBSeleccionado = seleccionado;
    LBSeleccionado->setObjectName(QStringLiteral("LBSeleccionado"));
    // The meaning of a drop depends on the list that receives it: here the fields are added, on
    // the available list they are taken out of the selection. The source name can be ignored
    // because Aceptar has already refused a list's own lines.
    seleccionado->AlSoltar = [this](const QStringList& nombres, const QString&) {
        SeleccionarCampos(nombres);
    };
    disponible->AlSoltar = [this](const QStringList& nombres, const QString&) {
        QuitarCampos(nombres);
    };
    // Reads the marked lines from top to bottom, so the result follows the list and not the order
    // of the clicks.
    const auto seleccionados = [](QListWidget* lista) {
        QStringList nombres;
        for (int i = 0; i < lista->count(); ++i) {
            if (lista->item(i)->isSelected())
                nombres << lista->item(i)->text();
        }
        return nombres;
    };
    auto* agregar = new QPushButton(QStringLiteral(">"));
    agregar->setObjectName(QStringLiteral("pbSeleccionar"));
    auto* quitar = new QPushButton(QStringLiteral("<"));
    quitar->setObjectName(QStringLiteral("pbDeseleccionar"));
    connect(agregar, &QPushButton::clicked, this,
            [this, seleccionados] { SeleccionarCampos(seleccionados(LBDisponible)); });
    connect(quitar, &QPushButton::clicked, this,
            [this, seleccionados] { QuitarCampos(seleccionados(LBSeleccionado)); });
    connect(LBDisponible, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { SeleccionarCampos({item->text()}); });
    connect(LBSeleccionado, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { QuitarCampos({item->text()}); });
    fila->addWidget(new QLabel(QStringLiteral("Campos Disponibles")), 0, 0);
    fila->addWidget(new QLabel(QStringLiteral("Campos Seleccionados")), 0, 2);
    fila->addWidget(LBDisponible, 1, 0, 2, 1);
    fila->addWidget(agregar, 1, 1);
    fila->addWidget(quitar, 2, 1);
    fila->addWidget(LBSeleccionado, 1, 2, 2, 1);
    return pagina;
}

QWidget* TfGENECPRO::CrearPaginaDesdeHasta()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("PagDesdeHasta"));
    auto* caja = new QVBoxLayout(pagina);
    // Starts without rows; LlenarRejillaRangos creates one for each entry of ListaCampos when a
    // format is loaded.
    StringGrid = new QTableWidget(0, 3);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    StringGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Campo"), QStringLiteral("Desde Valor"), QStringLiteral("Hasta Valor")});
    StringGrid->horizontalHeader()->setStretchLastSection(true);
    caja->addWidget(StringGrid);
    return pagina;
}

QWidget* TfGENECPRO::CrearPaginaFiltros()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("PagFiltros"));
    auto* caja = new QVBoxLayout(pagina);
    auto* fila = new QHBoxLayout;
    ListaCamposFiltros = new QComboBox;
    ListaCamposFiltros->setObjectName(QStringLiteral("ListaCamposFiltros"));
    Operador = new QComboBox;
    Operador->setObjectName(QStringLiteral("Operador"));
    Operador->addItems({"=", "<", ">", ">=", "<=", "<>"});
    Valor = new QLineEdit;
    Valor->setObjectName(QStringLiteral("Valor"));
    pbAgregar = new QPushButton(QStringLiteral("&Agregar"));
    pbAgregar->setObjectName(QStringLiteral("pbAgregar"));
    pbAgregar->setToolTip(QStringLiteral("Agregar el filtro a la lista"));
    connect(pbAgregar, &QPushButton::clicked, this, [this] { Agregar(); });
    fila->addWidget(ListaCamposFiltros);
    fila->addWidget(Operador);
    fila->addWidget(Valor, 1);
    fila->addWidget(pbAgregar);
    caja->addLayout(fila);
    MemoFiltros = new QPlainTextEdit;
    MemoFiltros->setObjectName(QStringLiteral("MemoFiltros"));
    caja->addWidget(MemoFiltros, 1);
    return pagina;
}

QWidget* TfGENECPRO::CrearPaginaAjustar()
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("PagAjustar"));
    auto* caja = new QVBoxLayout(pagina);
    DBGrid1 = new TXOQDBGrid(pagina);
    DBGrid1->SetName(QStringLiteral("DBGrid1"));
    DBGrid1->SetReadOnly(true);
    DBGrid1->setToolTip(QStringLiteral("Utilice el ratón para ajustar la posición y el tamaño "
                                       "proporcional de las columnas"));
    // Dragging a header is how the user reorders the listing. RejillaALista later reads the order
    // from the grid's Columns.
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    DBGrid1->SetDataSource(DSAjustar);
    caja->addWidget(DBGrid1, 1);
    auto* fila = new QHBoxLayout;
    FormatoFicha = new QCheckBox(QStringLiteral("Formato Ficha"));
    FormatoFicha->setObjectName(QStringLiteral("FormatoFicha"));
    SepararPorPaginas = new QCheckBox(QStringLiteral("Separar por Página"));
    SepararPorPaginas->setObjectName(QStringLiteral("SepararPorPaginas"));
    NumeroColumnasFicha = new QSpinBox;
    NumeroColumnasFicha->setObjectName(QStringLiteral("NumeroColumnasFicha"));
    NumeroColumnasFicha->setRange(1, 10);
    NumeroLineasMemoFicha = new QSpinBox;
    NumeroLineasMemoFicha->setObjectName(QStringLiteral("NumeroLineasMemoFicha"));
    NumeroLineasMemoFicha->setRange(1, 50);
    NumeroLineasMemoFicha->setValue(3);
    connect(FormatoFicha, &QCheckBox::toggled, this, [this](bool m) { CambioFormatoFicha(m); });
    // The box starts unchecked, so no toggled signal comes to set the initial state. Called by
    // hand once the three dependent controls exist, as CambioFormatoFicha touches them.
    CambioFormatoFicha(false);
    fila->addWidget(FormatoFicha);
    fila->addWidget(SepararPorPaginas);
    fila->addWidget(new QLabel(QStringLiteral("Columnas")));
    fila->addWidget(NumeroColumnasFicha);
    fila->addWidget(new QLabel(QStringLiteral("Líneas Memo")));
    fila->addWidget(NumeroLineasMemoFicha);
    fila->addStretch();
    caja->addLayout(fila);
    return pagina;
}

// Turning the card format on also ticks page separation, which the user may untick afterwards.
// Turning it off returns the counts to 1 column and 3 memo lines, and these are the values
// Conforme then passes to the listing.
void TfGENECPRO::CambioFormatoFicha(bool marcado)
{
    for (QWidget* w : std::initializer_list<QWidget*>{NumeroColumnasFicha, NumeroLineasMemoFicha,
                                                      SepararPorPaginas})
        w->setEnabled(marcado);
    SepararPorPaginas->setChecked(marcado);
    if (!marcado) {
        NumeroColumnasFicha->setValue(1);
        NumeroLineasMemoFicha->setValue(3);
    }
}

// ---- opening -------------------------------------------------------------------------------

bool TfGENECPRO::ModoTabla() const
{
    // When checked, the caller's own dataset is listed, with its filter replaced for the time
    // being. When unchecked, LaTabla opens the same table to supply the fields and Query1 reads
    // the rows with a SELECT.
    return pbDatabase_TablaLogica->isChecked();
}

TXOQTable* TfGENECPRO::TablaCaller() const
{
    // Null when the caller gave a dataset that is not backed by a TXOQTable, or none at all. Such
    // a dataset can only be listed in table mode, and the methods below then use TablaOrigen
    // directly.
    auto* ds = qobject_cast<TXOQTableDataSet*>(TablaOrigen);
    return ds ? ds->Tabla() : nullptr;
}

TSqlConnection* TfGENECPRO::ConexionEmpresa() const
{
    // Null while there is no main window or it has no company database.
    return fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion() : nullptr;
}

bool TfGENECPRO::AbrirFormatos()
{
    TSqlConnection* conexion = ConexionEmpresa();
    if (!conexion)
        return false;
    // FORMLIST is created the first time it is needed in a company. False means that neither the
    // existing table nor a new one is available, and Preparar then stops.
    if (conexion->Catalogue().TableExists(QStringLiteral("FORMLIST")))
        return true;
    QString tabla = QStringLiteral("FORMLIST");
    return CreacionTablaOK(tabla, *conexion);
}

void TfGENECPRO::ListadoProgramable(TDataSet* Tabla, const QString& NombreTablaAlt,
                                    const QString& Opciones, const QString& TituloListado)
{
    if (!Preparar(Tabla, NombreTablaAlt, Opciones, TituloListado))
        return;
    // If the window is already open, Preparar has just pointed it at the new dataset and a second
    // modal loop must not be started.
    if (!isVisible())
        ShowModal();
}

// Order matters here: the source and mode are settled first, then the caller's filters are noted
// or LaTabla is opened, then FORMLIST is made ready. Only after that can CargarFormato work, since
// Prefijo and the field list depend on the mode and on LaTabla.
bool TfGENECPRO::Preparar(TDataSet* Tabla, const QString& NombreTablaAlt,
                          const QString& Opciones, const QString& TituloListado)
{
    if (!Tabla)
        return false;
    TituloListadoPorDefecto = TituloListado;
    TablaOrigen = Tabla;
    NombreTablaAlternativo = NombreTablaAlt;
    FNombreFormatoActual.clear();
    // Kept as a dynamic property and read by CargarCampos, which leaves the fields in the
    // dataset's own order when it is set.
    setProperty("CamposOrdenadosOFF", Opciones.contains(QLatin1String("CamposOrdenadosOFF")));
    // Only a table of the database can be read again as a query.
    if (Opciones.contains(QLatin1String("TablaLogica")) || !TablaCaller()) {
        // Without the blocker, checking the button would fire its toggled handler, which calls
        // Preparar again from inside this call and with empty options.
        const QSignalBlocker bloqueo(pbDatabase_TablaLogica);
        pbDatabase_TablaLogica->setChecked(true);
    }
    if (ModoTabla()) {
        if (TXOQTable* t = TablaCaller()) {
            // Read before AplicarFiltrosTabla overwrites them on the caller's table.
            // RestaurarFiltros writes these three values back.
            FiltrosAnteriores = t->Filter();
            FiltrosAnterioresCalculados = t->FiltroCalculado();
            FilteredAnterior = t->Filtered();
        } else {
            FiltrosAnteriores = Tabla->Filter();
            FiltrosAnterioresCalculados.clear();
            FilteredAnterior = Tabla->Filtered();
        }
        DSAjustar->SetDataSet(Tabla);
    } else {
        DSAjustar->SetDataSet(Query1);
        try {
            LaTabla->Close();
            // TablaCaller cannot be null on this branch: without a table behind the dataset, the
            // block above has already forced table mode.
            LaTabla->SetDatabaseName(TablaCaller()->DatabaseName());
            LaTabla->SetTableName(NombreTablaReal(TablaCaller()->TableName()));
            if (!fGENEINIC || !fGENEINIC->AperturaTablaOK(LaTabla)) {
                MensajeAviso(kNoAbrir);
                return false;
            }
        } catch (const std::exception&) {
            MensajeAviso(kNoAbrir);
            return false;
        }
    }
    if (!AbrirFormatos()) {
        MensajeAviso(kNoAbrir);
        return false;
    }
    // From here on PrepararDatos accepts requests. Salir clears the flag, so a closed window has
    // to go through Preparar again.
    FPreparado = true;
    const QStringList nombres = NombresFormatos();
    // The names come sorted, so the first one alphabetically is opened. With no formats the name
    // is empty and CargarFormato builds the standard listing.
    FNombreFormatoActual = nombres.value(0);
    CargarFormato();
    Paginas->setCurrentWidget(PagSeleccionCampos);
    return true;
}

// The key under which a table's formats are stored. It is cut to 20 characters for reading and
// writing alike, so a saved format is found again; two tables whose names agree in their first 20
// characters share their formats. In query mode LaTabla must already have its name.
QString TfGENECPRO::Prefijo() const
{
    QString nombre = NombreTablaAlternativo;
    if (nombre.isEmpty()) {
        if (ModoTabla())
            nombre = TablaCaller() ? NombreTablaOriginal(TablaCaller()->TableName())
                                   : TablaOrigen->objectName();
        else
            nombre = NombreTablaOriginal(LaTabla->TableName());
    }
    return nombre.left(20);
}

QStringList TfGENECPRO::NombresFormatos() const
{
    QStringList nombres;
    TSqlConnection* conexion = ConexionEmpresa();
    // Without a connection the result is an empty list, which the callers treat like a table with
    // no saved formats.
    if (!conexion)
        return nombres;
    const TSqlResult r = conexion->Execute(
        QStringLiteral("SELECT Nombre FROM FORMLIST WHERE Prefijo = ? ORDER BY Nombre"), {Prefijo()});
    for (const auto& fila : r.rows)
        nombres << fila.value(0).toString();
    return nombres;
}

// Rebuilds everything that depends on the fields: both lists, the filter combo and the range grid.
// The selection is left empty for CargarFormato to fill, and any ranges typed by the user are
// lost, as the grid is filled anew.
void TfGENECPRO::CargarCampos()
{
    LBDisponible->clear();
    LBSeleccionado->clear();
    ListaCampos.clear();
    ListaCamposGA.clear();
    ListaCamposFiltros->clear();
    Valor->clear();
    TDataSet* datos = ModoTabla() ? TablaOrigen : LaTabla->DataSet();
    if (!datos)
        return;
    for (int i = 0; i < datos->FieldCount(); ++i) {
        const TField* f = datos->Fields(i);
        // Fields hidden from the active user never enter ListaCampos, which keeps them out of the
        // lists, the ranges and the sorting alike.
        if (EsCampoNoVisibleUsuarioActual(f->FieldName()) ||
            f->FieldName() == QLatin1String("GENEMLISLinea"))
            continue;
        TCampoListado campo;
        campo.Nombre = f->FieldName();
        campo.Tipo = NombreTipoCampo(f->DataType());
        // Anything other than a data field, lookups included, counts as calculated: it is no
        // column of the table and cannot appear in SQL.
        campo.Calculado = f->FieldKind() != fkData;
        // Lookup, memo and binary fields can be listed but take no part in the sort key.
        campo.Ordenable = !f->Lookup() && !EsMemoOBlob(f->DataType());
        campo.Tamano = f->Size();
        ListaCampos << campo;
    }
    // Sorted without regard to case. This happens before the GA_ fields are appended, so those
    // stay together at the end.
    if (!property("CamposOrdenadosOFF").toBool())
        std::stable_sort(ListaCampos.begin(), ListaCampos.end(),
                         [](const TCampoListado& a, const TCampoListado& b) {
                             return a.Nombre.compare(b.Nombre, Qt::CaseInsensitive) < 0;
                         });
    NombreTablaGA.clear();
    // Analysis groups are offered in query mode only: they are not fields of the dataset, and
    // SentenciaActual passes their categories and table on for the SELECT.
    const QString perfil = ModoTabla() ? QString() : PerfilGA(NombreTablaOriginal(LaTabla->TableName()));
    if (!perfil.isEmpty() && ModuloDatos) {
        NombreTablaGA = NombreTablaOriginal(LaTabla->TableName()).toUpper();
        ListaCamposGA = LineasDe(ModuloDatos->ListaCategoriasGAPerfil(perfil));
        for (const QString& categoria : ListaCamposGA) {
            TCampoListado campo;
            // The field name is the category without its spaces, so a category "Zona Norte"
            // becomes GA_ZonaNorte.
            campo.Nombre = QStringLiteral("GA_") + QString(categoria).remove(QLatin1Char(' '));
            campo.Tipo = QStringLiteral("ftString");
            campo.Tamano = 10;
            ListaCampos << campo;
        }
    }
    for (const TCampoListado& campo : ListaCampos) {
        LBDisponible->addItem(campo.Nombre);
        // The filter combo leaves out calculated fields because its lines become part of a
        // condition on real columns.
        if (!campo.Calculado)
            ListaCamposFiltros->addItem(campo.Nombre);
    }
    LlenarRejillaRangos();
}

void TfGENECPRO::LlenarRejillaRangos()
{
    StringGrid->clearContents();
    // Row n belongs to ListaCampos[n]. Rangos pairs them by that index alone, so the grid must not
    // be sorted or filled separately from the list.
    StringGrid->setRowCount(int(ListaCampos.size()));
    for (int n = 0; n < ListaCampos.size(); ++n) {
        auto* campo = new QTableWidgetItem(AbreviarTexto(ListaCampos[n].Nombre, 1));
        // The visible text is shortened, so the full field name is kept with the cell. The flags
        // below make the name read-only while the two value cells stay editable.
        campo->setData(Qt::UserRole, ListaCampos[n].Nombre);
        campo->setFlags(Qt::ItemIsEnabled);
        StringGrid->setItem(n, 0, campo);
        StringGrid->setItem(n, 1, new QTableWidgetItem);
        StringGrid->setItem(n, 2, new QTableWidgetItem);
    }
    StringGrid->setColumnWidth(0, 120);
}

// A stored format holds a title, a field list and a filter text; ranges are not part of it.
// CargarCampos has to run first because the stored names are checked against the available list.
// With estandar, no current name or no row found, the default title and all available fields are
// used and the filters are emptied.
void TfGENECPRO::CargarFormato(bool estandar)
{
    CargarCampos();
    QVariantList fila;
    if (!estandar && !FNombreFormatoActual.isEmpty()) {
        const TSqlResult r = ConexionEmpresa()->Execute(
            QStringLiteral("SELECT Titulo, ListaSeleccionado, ListaFiltrosSQL FROM FORMLIST "
                           "WHERE Prefijo = ? AND Nombre = ?"),
            {Prefijo(), FNombreFormatoActual});
        if (!r.rows.isEmpty())
            fila = r.rows.first();
    }
    const QStringList nombres = NombresFormatos();
    NombreFormato->clear();
    NombreFormato->addItems(nombres);
    NombreFormato->setCurrentText(FNombreFormatoActual);
    ActualizarNavegador(nombres);
    if (fila.isEmpty()) {
        const QString tabla = ModoTabla() && !TablaCaller() ? Prefijo() : Prefijo();
        Titulo->setText(TituloListadoPorDefecto.isEmpty()
                            ? QStringLiteral("Listado programable de la tabla ") + tabla
                            : TituloListadoPorDefecto);
        for (int i = 0; i < LBDisponible->count(); ++i)
            LBSeleccionado->addItem(LBDisponible->item(i)->text());
        MemoFiltros->clear();
        return;
    }
    Titulo->setText(fila.value(0).toString());
    // A field that no longer exists or that the user may not see is left out.
    for (const QString& nombre : LineasDe(fila.value(1).toString())) {
        if (!LBDisponible->findItems(nombre, Qt::MatchFixedString).isEmpty() &&
            !EsCampoNoVisibleUsuarioActual(nombre))
            LBSeleccionado->addItem(nombre);
    }
    MemoFiltros->setPlainText(fila.value(2).toString());
}

void TfGENECPRO::ElegirFormato(const QString& nombre)
{
    FNombreFormatoActual = nombre;
    CargarFormato();
    Paginas->setCurrentWidget(PagSeleccionCampos);
}

QStringList TfGENECPRO::Seleccionados() const
{
    QStringList nombres;
    for (int i = 0; i < LBSeleccionado->count(); ++i)
        nombres << LBSeleccionado->item(i)->text();
    return nombres;
}

// Adds the fields in the order of the available list, whatever order the names arrive in, and
// skips those already chosen. With CODIGO selected, asking for NOMBRE and CODIGO adds NOMBRE
// alone.
void TfGENECPRO::SeleccionarCampos(const QStringList& nombres)
{
    const QStringList ya = Seleccionados();
    for (int i = 0; i < LBDisponible->count(); ++i) {
        const QString nombre = LBDisponible->item(i)->text();
        if (nombres.contains(nombre) && !ya.contains(nombre))
            LBSeleccionado->addItem(nombre);
    }
}

void TfGENECPRO::QuitarCampos(const QStringList& nombres)
{
    // Goes from the end because taking an item out shifts the ones after it. takeItem gives up
    // ownership, so the item has to be deleted here.
    for (int i = LBSeleccionado->count() - 1; i >= 0; --i) {
        if (nombres.contains(LBSeleccionado->item(i)->text()))
            delete LBSeleccionado->takeItem(i);
    }
}

// ---- formats -------------------------------------------------------------------------------

bool TfGENECPRO::GuardarFormato()
{
    const QString lista = Seleccionados().join(kCRLF);
    try {
        // Thrown just to reach the common message below: without a current format there is no row
        // to update.
        if (FNombreFormatoActual.isEmpty())
            throw std::runtime_error("sin formato");
        TTransaccion t(fGENEINIC->Database);
        const TSqlResult r = ConexionEmpresa()->Execute(
            QStringLiteral("UPDATE FORMLIST SET Titulo = ?, ListaSeleccionado = ?, "
                           "ListaFiltrosSQL = ? WHERE Prefijo = ? AND Nombre = ?"),
            {Titulo->text(), lista, MemoFiltros->toPlainText(), Prefijo(), FNombreFormatoActual});
        // Exactly one row must change. None means the format is no longer there, perhaps deleted
        // from another workstation, and the transaction is then failed. The comma expression runs
        // both calls and returns its last operand, false.
        if (!r.ok || r.rowsAffected != 1)
            return t.Fallar(), MensajeAviso(QStringLiteral("¡No ha sido posible grabar el registro!")),
                   false;
        return t.Confirmar();
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡No ha sido posible grabar el registro!"));
        return false;
    }
}

bool TfGENECPRO::GuardarFormatoComo(const QString& nombre)
{
    if (nombre.isEmpty())
        return false;
    const QString lista = Seleccionados().join(kCRLF);
    try {
        // Compared without regard to case, so "Ventas" is refused when "VENTAS" exists. The throw
        // leads to the same message as a failed insert.
        if (NombresFormatos().contains(nombre, Qt::CaseInsensitive))
            throw std::runtime_error("existe");
        TTransaccion t(fGENEINIC->Database);
        const TSqlResult r = ConexionEmpresa()->Execute(
            QStringLiteral("INSERT INTO FORMLIST (Prefijo, Nombre, Titulo, ListaSeleccionado, "
                           "ListaFiltrosSQL) VALUES (?, ?, ?, ?, ?)"),
            {Prefijo(), nombre.left(100), Titulo->text(), lista, MemoFiltros->toPlainText()});
        if (!r.ok)
            throw std::runtime_error("insert");
        t.Confirmar();
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡Ya existe el formato!"));
        return false;
    }
    // Must be cut just as in the INSERT: later updates and deletes look the row up by this exact
    // name.
    FNombreFormatoActual = nombre.left(100);
    // Keeps refilling the combo from sending signals while its current text passes through other
    // values.
    const QSignalBlocker bloqueo(NombreFormato);
    NombreFormato->clear();
    NombreFormato->addItems(NombresFormatos());
    NombreFormato->setCurrentText(FNombreFormatoActual);
    return true;
}

void TfGENECPRO::EliminarFormato()
{
    if (FNombreFormatoActual.isEmpty())
        return;
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("¿ Esta seguro de querer eliminar el formato actual ?"),
                        QStringLiteral("NO"), respuesta);
    // Anything but an explicit "SI" leaves the format alone.
    if (respuesta != QLatin1String("SI"))
        return;
    try {
        TTransaccion t(fGENEINIC->Database);
        ConexionEmpresa()->Execute(
            QStringLiteral("DELETE FROM FORMLIST WHERE Prefijo = ? AND Nombre = ?"),
            {Prefijo(), FNombreFormatoActual});
        t.Confirmar();
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡No ha sido posible eliminar el registro!"));
    }
    // Moves on to the first remaining format. If none is left the name is empty and CargarFormato
    // shows the standard listing.
    FNombreFormatoActual = NombresFormatos().value(0);
    CargarFormato();
}

// ---- conditions ----------------------------------------------------------------------------

QString TfGENECPRO::FormatoFecha() const
{
    // A keyed table and the query are read through SQL; a plain dataset filters its own rows
    // and reads dates the local way.
    if (!ModoTabla() || TablaCaller())
        return ConfiguracionInicio().FormatoFechaSQL;
    return QStringLiteral("dd/mm/yyyy");
}

void TfGENECPRO::Agregar()
{
    QString valor = Valor->text();
    const QString nombre = ListaCamposFiltros->currentText();
    // The combo gives just a name, and the whole field record is looked up because LineaFiltro
    // needs it to build the line. With no matching field nothing is added.
    for (const TCampoListado& campo : ListaCampos) {
        if (campo.Nombre != nombre)
            continue;
        const QString linea =
            CondicionesListado::LineaFiltro(campo, Operador->currentText(), valor, FormatoFecha());
        Valor->setText(valor);
        MemoFiltros->setPlainText(CondicionesListado::AgregarLinea(MemoFiltros->toPlainText(), linea));
        return;
    }
}

QList<TRangoListado> TfGENECPRO::Rangos() const
{
    QList<TRangoListado> rangos;
    // Returns one entry per field, including those with both limits empty; a missing cell reads as
    // an empty limit. Callers have to skip the empty ones, as Conforme does when it describes the
    // restrictions.
    for (int n = 0; n < ListaCampos.size() && n < StringGrid->rowCount(); ++n) {
        TRangoListado r;
        r.Campo = ListaCampos[n];
        r.Desde = StringGrid->item(n, 1) ? StringGrid->item(n, 1)->text() : QString();
        r.Hasta = StringGrid->item(n, 2) ? StringGrid->item(n, 2)->text() : QString();
        rangos << r;
    }
    return rangos;
}

// Joins the filter memo and the ranges into one condition. Both modes use it: as the table's
// filter or inside the SELECT.
QString TfGENECPRO::CondicionActual() const
{
    return CondicionesListado::Condicion(MemoFiltros->toPlainText(),
                                         CondicionesListado::RangoPrincipal(Rangos(), FormatoFecha()));
}

QString TfGENECPRO::RangoCalculadoActual() const
{
    // Ranges on calculated fields cannot go into SQL, so they travel separately to the table's
    // calculated filter. In query mode there is none.
    return ModoTabla() ? CondicionesListado::RangoCalculado(Rangos(), FormatoFecha()) : QString();
}

// Gathers the state of the controls for SentenciaConsulta. In query mode the "Clasificado" box is
// dealt with here, by the statement itself, whereas in table mode Conforme calls Clasificar.
QString TfGENECPRO::SentenciaActual() const
{
    CondicionesListado::TConsultaListado consulta;
    consulta.TablaFisica = LaTabla->TableName();
    consulta.Seleccionados = Seleccionados();
    consulta.Campos = ListaCampos;
    consulta.CategoriasGA = ListaCamposGA;
    consulta.NombreTablaGA = NombreTablaGA;
    consulta.Condicion = CondicionActual();
    consulta.Clasificado = cbClasificado->isChecked();
    return CondicionesListado::SentenciaConsulta(consulta);
}

// ---- data ----------------------------------------------------------------------------------

bool TfGENECPRO::PrepararDatos()
{
    // Answers false without a message when Preparar has not succeeded or no field is chosen; the
    // page handler then returns to the selection.
    if (!FPreparado || Seleccionados().isEmpty())
        return false;
    // Checked before either branch, because the text is placed as it stands in the SELECT or in
    // the table's filter. A refusal arrives as an exception whose text is shown to the user.
    const QString condicion = CondicionActual();
    try {
        // The filter memo is typed text shared by every user of the table: it may only ever
        // be one condition.
        ComprobarCondicionSQL(condicion);
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("Imposible ejecutar la sentencia SQL. Motivo: ") +
                     QString::fromUtf8(e.what()));
        return false;
    }
    if (!ModoTabla()) {
        // The query is closed before its database and statement change, and it is bound to the
        // grid only once it has run.
        Query1->Close();
        Query1->SetDatabaseName(LaTabla->DatabaseName());
        Query1->SQL().SetText(SentenciaActual());
        if (!ModuloDatos || !ModuloDatos->EjecutarQuery(Query1))
            return false;
        DSAjustar->SetDataSet(Query1);
        FDatosListado = Query1;
        ListaARejilla();
        return true;
    }
    // FDatosListado points at the caller's dataset itself here, not at a copy: the new filter
    // shows in the calling window until RestaurarFiltros undoes it.
    AplicarFiltrosTabla();
    FDatosListado = TablaOrigen;
    DSAjustar->SetDataSet(TablaOrigen);
    ListaARejilla();
    return true;
}

void TfGENECPRO::ListaARejilla()
{
    // The grid shows the selected fields only, in the selection's order.
    const QStringList seleccion = Seleccionados();
    DBGrid1->Columns.RebuildColumns();
    for (int destino = 0; destino < seleccion.size(); ++destino) {
        // Positions before destino are already settled, so the search starts there. With columns
        // A, B, C, D and the selection C, A, the first pass moves C to the front (C, A, B, D), the
        // second finds A already at 1, and B and D are hidden below.
        for (int i = destino; i < DBGrid1->Columns.Count(); ++i) {
            if (DBGrid1->Columns.Items(i)->FieldName == seleccion[destino]) {
                DBGrid1->Columns.Move(i, destino);
                break;
            }
        }
    }
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        TColumn* columna = DBGrid1->Columns.Items(i);
        columna->Visible = seleccion.contains(columna->FieldName);
    }
    // A single refresh after all the moves and visibility changes.
    DBGrid1->LayoutChanged();
}

void TfGENECPRO::RejillaALista()
{
    QStringList nombres;
    for (int i = 0; i < DBGrid1->Columns.Count(); ++i) {
        const TColumn* columna = DBGrid1->Columns.Items(i);
        // In table mode the visible columns count, in query mode those whose field was selected.
        // Either way the names come out in the grid's present order.
        if (ModoTabla() ? columna->Visible : Seleccionados().contains(columna->FieldName))
            nombres << columna->FieldName;
    }
    // A grid without usable columns must not wipe out the selection.
    if (nombres.isEmpty())
        return;
    LBSeleccionado->clear();
    LBSeleccionado->addItems(nombres);
}

void TfGENECPRO::AplicarFiltrosTabla()
{
    // The filter has to be on one line. CRLF is replaced first so that the pair becomes one space;
    // replacing the line feed first would leave stray carriage returns.
    const QString condicion =
        CondicionActual().replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    try {
        if (TXOQTable* t = TablaCaller()) {
            // Filtering is switched off while the two parts are set, so that the rows are never
            // judged by a mixture of the old and the new filter.
            t->SetFiltered(false);
            t->SetFiltroCalculado(RangoCalculadoActual());
            t->SetFilter(condicion);
            t->SetFiltered(true);
        } else {
            TablaOrigen->SetFiltered(false);
            TablaOrigen->SetFilter(condicion);
            TablaOrigen->SetFiltered(true);
        }
    } catch (const std::exception&) {
        // A condition the dataset cannot take leaves it as it is.
    }
}

void TfGENECPRO::RestaurarFiltros()
{
    if (!ModoTabla() || !TablaOrigen)
        return;
    try {
        // Mirrors AplicarFiltrosTabla: off first, then the saved texts, and last the caller's own
        // on or off state.
        if (TXOQTable* t = TablaCaller()) {
            t->SetFiltered(false);
            t->SetFilter(FiltrosAnteriores);
            t->SetFiltroCalculado(FiltrosAnterioresCalculados);
            t->SetFiltered(FilteredAnterior);
        } else {
            TablaOrigen->SetFiltered(false);
            TablaOrigen->SetFilter(FiltrosAnteriores);
            TablaOrigen->SetFiltered(FilteredAnterior);
        }
    } catch (const std::exception&) {
        MensajeAviso(QStringLiteral("¡No ha sido posible restaurar los filtros de la tabla!"));
    }
}

void TfGENECPRO::EliminarTemporal()
{
    // An empty name means there is no temporary table. Clasificar sets it only after the table was
    // created on FConexionTemporal, so the connection is valid whenever the name is not empty.
    if (FNombreTemporal.isEmpty())
        return;
    try {
        // Closed before the drop, since an open dataset could still hold the table. The name is
        // cleared even if the drop fails, so it is not tried again.
        Temporal->Close();
        FConexionTemporal->Execute(QStringLiteral("DROP TABLE ") + FNombreTemporal);
    } catch (const std::exception&) {
    }
    FNombreTemporal.clear();
}

// The caller's table gives its rows by an SQL condition (its range and filters): the server
// sorts them as the temporary table's key would (the first ten sortable fields, then the order
// the table reads them in) and they are read in one statement. Rows judged in C++ (a
// calculated filter, a row filter) and fields that are no columns need the temporary table.
bool TfGENECPRO::ClasificarEnLaConsulta(const QList<TCampoListado>& campos)
{
    TXOQTable* origen = TablaCaller();
    // A false answer from this method is no failure: Clasificar goes on to the temporary table.
    if (!origen || origen->OnFilterRecord() || !origen->FiltroCalculado().isEmpty() || !ModuloDatos)
        return false;
    QStringList columnas, orden;
    for (const TCampoListado& c : campos) {
        // The list holds the unselected fields too, so one calculated field anywhere in the table
        // is enough to require the temporary table.
        if (c.Calculado)
            return false;
        columnas << c.Nombre;
        // With twelve sortable fields, the first ten go into ORDER BY and the other two are just
        // read. Since the selection comes first in campos, the chosen fields decide the order.
        if (c.Ordenable && orden.size() < 10)
            orden << c.Nombre;
    }
    orden << origen->NombresCamposIndice;
    // Includes the filter that AplicarFiltrosTabla has just set, so PrepararDatos has to run
    // before the sort.
    const QString condicion = origen->CalculaRangoFiltro();
    Query1->Close();
    Query1->SetDatabaseName(origen->DatabaseName());
    Query1->SQL().SetText(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                          QStringLiteral(" FROM ") + origen->TableName() +
                          (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion) +
                          QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", ")));
    if (!ModuloDatos->EjecutarQuery(Query1))
        return false;
    // The query's fields are new objects with default widths. Those of the caller's fields are
    // copied so the listing keeps its column proportions.
    for (const TCampoListado& c : campos) {
        const TField* f = TablaOrigen->FindField(c.Nombre);
        if (TField* d = Query1->FindField(c.Nombre); f && d)
            d->SetDisplayWidth(f->DisplayWidth());
    }
    // Query1 is free for this use because in table mode the grid is bound to the caller's dataset.
    FDatosClasificados = Query1;
    return true;
}

bool TfGENECPRO::Clasificar()
{
    // The previous sorted copy is dropped first, so one window has at most one temporary table at
    // a time.
    EliminarTemporal();
    FDatosClasificados = nullptr;
    if (!fGENEINIC || !fGENEINIC->DatabaseGeneral)
        return false;
    // The selected fields lead the key, in the selection's order; the reading counter keeps
    // equal rows in the order they were read.
    const QStringList seleccion = Seleccionados();
    // Holds all the fields, the selected ones first: with fields A, B, C, D and the selection C,
    // A, the result is C, A, B, D.
    QList<TCampoListado> campos;
    for (const QString& nombre : seleccion) {
        for (const TCampoListado& c : ListaCampos) {
            if (c.Nombre == nombre)
                campos << c;
        }
    }
    for (const TCampoListado& c : ListaCampos) {
        if (!seleccion.contains(c.Nombre))
            campos << c;
    }
    if (ClasificarEnLaConsulta(campos))
        return true;
    FConexionTemporal = &fGENEINIC->DatabaseGeneral->Conexion();
    TOpcionesCreacionTabla opciones;
    opciones.ConexionGeneral = FConexionTemporal;
    opciones.Propietario = Name();
    QString tabla = QStringLiteral("Temporal");
    if (!CreacionTablaOK(tabla, *FConexionTemporal, CondicionesListado::DeclaracionTemporal(campos),
                         -1, opciones))
        return false;
    // Takes the name as it stands after the creation, and does so before the table is opened. If
    // opening fails, EliminarTemporal still knows what to drop.
    FNombreTemporal = tabla;
    try {
        Temporal->SetDatabaseName(fGENEINIC->DatabaseGeneral->DatabaseName());
        Temporal->SetTableName(tabla);
        Temporal->Mostrar100Percent = true;
        // Read by its key: the sorted order.
        QStringList clave;
        // Finds the first index in the declaration and takes what follows the fourth slash:
        // "/I/1/X/A;B" splits into "", "I", "1", "X" and "A;B", so the key fields are A and B.
        for (const QString& linea : CondicionesListado::DeclaracionTemporal(campos).split(kCRLF))
            if (linea.startsWith(QLatin1String("/I/1/")))
                clave = linea.section(QLatin1Char('/'), 4).split(QLatin1Char(';'));
        Temporal->SetIndexFieldNames(clave.join(QLatin1Char(';')));
        Temporal->Open();
    } catch (const std::exception&) {
        return false;
    }
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("ON"), QStringLiteral("Clasificación de Registros"),
                                     QStringLiteral("Clasificando..."));
    TDataSet* destino = Temporal->DataSet();
    TXOQTable* origen = TablaCaller();
    int contador = 0;
    {
        // One transaction covers the whole copy, so the rows are not committed one at a time.
        TTransaccion t(fGENEINIC->DatabaseGeneral);
        const auto copiar = [&] {
            try {
                Temporal->Append();
                for (const TCampoListado& c : campos) {
                    const TField* f = TablaOrigen->FindField(c.Nombre);
                    TField* d = destino->FindField(c.Nombre);
                    if (f && d)
                        d->SetValue(f->Value());
                }
                // Numbered from 1 in reading order. The counter advances only after a successful
                // Post, so a row left out leaves no gap.
                destino->FieldByName(QStringLiteral("ContadorAutoLP"))->SetValue(contador + 1);
                Temporal->Post();
                ++contador;
            } catch (const std::exception&) {
                Temporal->Cancel(); // a row that cannot be copied is left out
            }
        };
        if (origen) {
            // A caller's TXOQTable is walked through its own methods, any other dataset directly.
            // Both are left at the end after the copy.
            for (origen->First(); !origen->Eof(); origen->Next())
                copiar();
        } else {
            for (TablaOrigen->First(); !TablaOrigen->Eof(); TablaOrigen->Next())
                copiar();
        }
        t.Confirmar();
    }
    // Widths are carried over to the copy here as well, as in ClasificarEnLaConsulta.
    for (const TCampoListado& c : campos) {
        const TField* f = TablaOrigen->FindField(c.Nombre);
        if (TField* d = destino->FindField(c.Nombre); f && d)
            d->SetDisplayWidth(f->DisplayWidth());
    }
    if (ModuloDatos)
        ModuloDatos->MensajeProgreso(QStringLiteral("OFF"), {}, {});
    // Reopened so that the listing reads the finished table from the start, in key order.
    Temporal->Close();
    Temporal->Open();
    FDatosClasificados = Temporal->DataSet();
    return true;
}

void TfGENECPRO::AsignarEtiquetas(TDataSet* datos)
{
    const QStringList seleccion = Seleccionados();
    for (int i = 0; datos && i < datos->FieldCount(); ++i) {
        TField* f = datos->Fields(i);
        const int posicion = int(seleccion.indexOf(f->FieldName()));
        // Numbers the fields from 1 in the order of the selection and marks the rest as hidden:
        // with the selection C, A, field C gets 1 and A gets 2.
        f->Tag = posicion < 0 ? kCampoOculto : posicion + 1;
    }
}

void TfGENECPRO::Conforme()
{
    // In query mode the "Ajustar" page already holds a query run on entering it, so it is used as
    // it is. In every other case the data is prepared now.
    if (Paginas->currentWidget() != PagAjustar || ModoTabla()) {
        if (!PrepararDatos())
            return;
    }
    TDataSet* datos = FDatosListado;
    if (ModoTabla() && cbClasificado->isChecked()) {
        // The sort may walk through all the rows of the caller's dataset, and the controls bound
        // to it must not follow each step. They are enabled again before the result is checked, so
        // a failed sort does not leave the windows frozen.
        TablaOrigen->DisableControls();
        DBGrid1->setEnabled(false);
        const bool ordenado = Clasificar();
        TablaOrigen->EnableControls();
        DBGrid1->setEnabled(true);
        if (!ordenado)
            return;
        datos = FDatosClasificados;
    }
    // Done last because the sort may have replaced the dataset: the tags belong on the fields of
    // the one that is delivered.
    AsignarEtiquetas(datos);
    if (pbExcel_Exportar->isChecked()) {
        if (ModuloDatos)
            ModuloDatos->ExportarRegistrosAExcel(datos, nullptr, QStringLiteral("LISTPRG"));
    } else {
        TfGENELPRO listado;
        listado.NumeroColumnasFicha = NumeroColumnasFicha->value();
        listado.NumeroLineasMemoFicha = NumeroLineasMemoFicha->value();
        listado.EsFormatoFicha = FormatoFicha->isChecked();
        listado.SepararPorPaginas = SepararPorPaginas->isChecked();
        listado.DataSet = datos;
        listado.ReportTitle = Titulo->text();
        listado.TieneWordWrap = !LimitarPalabras->isChecked();
        listado.ColumnasConTotales = QStringLiteral("Todas");
        listado.Apaisado = cbApaisado->isChecked();
        listado.TamanioPagina = cbTamanio->currentText();
        const QFont fuente = DBGrid1->font();
        // The listing keeps a pointer, not a copy, so this local font has to exist until
        // Previsualizar or Imprimir returns.
        listado.LBFont = &fuente;
        QStringList restricciones;
        // Describes each field that has at least one limit, for instance "Desde CODIGO: 1, Hasta
        // CODIGO: 9, ". The three values go in one arg call, so a percent sign typed in a limit is
        // not taken for a placeholder.
        for (const TRangoListado& r : Rangos()) {
            if (!r.Desde.isEmpty() || !r.Hasta.isEmpty())
                restricciones << QStringLiteral("Desde %1: %2, Hasta %1: %3, ")
                                     .arg(r.Campo.Nombre, r.Desde, r.Hasta);
        }
        // After what the calling window's controls say.
        listado.Restricciones += restricciones.join(QString());
        if (!MemoFiltros->toPlainText().trimmed().isEmpty())
            listado.Restricciones += QStringLiteral(" Filtros: ") + MemoFiltros->toPlainText();
        if (VisualizacionPrevia->isChecked())
            listado.Previsualizar();
        else
            listado.Imprimir();
    }
    if (ModoTabla())
        DSAjustar->SetDataSet(TablaOrigen);
}

// Runs on each close. The filters are restored first, while TablaOrigen and the mode still
// describe the caller's dataset.
void TfGENECPRO::Salir()
{
    RestaurarFiltros();
    EliminarTemporal();
    Query1->Close();
    FPreparado = false;
}

void TfGENECPRO::keyPressEvent(QKeyEvent* event)
{
    // F1 alone opens the help for the window's caption; with a modifier, or for other keys, the
    // base form handles the event.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        AbrirAyudaVentana(Caption());
        event->accept();
        return;
    }
    TForm::keyPressEvent(event);
}

void TfGENECPRO::closeEvent(QCloseEvent* event)
{
    Salir();
    TForm::closeEvent(event);
}

// A QPointer turns null by itself when the window is destroyed, so DisenadorListados can test it
// and create another.
QPointer<TfGENECPRO> fGENECPRO;

TfGENECPRO* DisenadorListados()
{
    // Created on first use, without a parent, and reused for later listings. State from the
    // previous caller stays in it until Preparar replaces it.
    if (!fGENECPRO)
        fGENECPRO = new TfGENECPRO;
    return fGENECPRO;
}

void InstalarListadoProgramable(TModuloDatos& Modulo)
{
    // Nothing is captured, so installing this creates no window; that happens the first time a
    // listing is requested.
    Modulo.ListadoProgramable = [](TDataSet* Tabla, const QString& NombreLogico,
                                   const QString& Opciones, const QString& Titulo) {
        DisenadorListados()->ListadoProgramable(Tabla, NombreLogico, Opciones, Titulo);
    };
}
