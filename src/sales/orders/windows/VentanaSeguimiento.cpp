/*
 * Common base of the follow-up windows: it builds their filters, lists and access buttons, fills
 * and colours the lists, and opens related windows. Rejilla stores each grid's field names on the
 * grid itself, and Mostrar uses them to place the values of a TListaSeguimiento. Colouring and row
 * access rely on grid row and list row having the same index, so they need the list last given to
 * Mostrar. ListaPrincipal sets up the one list that drives the others: a change of its row starts
 * a timer, and the dependent lists are read when the timer runs out.
 */
#include "sales/orders/windows/VentanaSeguimiento.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "stock/ModuloAlmacenVentana.h"
#include "stock/TMDAlmacen.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

using namespace ColoresSeguimiento;

namespace
{
// The fields a list's columns show, and those shown as amounts, kept on its grid.
constexpr const char* kPropiedadCampos = "CamposSeguimiento";
constexpr const char* kPropiedadImportes = "ImportesSeguimiento";

// These two fields hold memos of several lines; Mostrar shows just their first line, in grey.
bool EsMemoRuta(const QString& Campo)
{
    return Campo == QLatin1String("CodigoGama") || Campo == QLatin1String("CodigoUtillaje");
}

// A value as a list shows it: dates in the program's format (no date shows nothing), amounts
// with "#,###.##", other numbers with the Spanish marks, a memo by its first line followed by
// "..." when it has more.
QString TextoCeldaSeguimiento(const QVariant& Valor, bool Memo, bool Importe)
{
    // Comes first so that a null amount stays blank instead of being shown as a number.
    if (Valor.isNull())
        return {};
    if (Valor.typeId() == QMetaType::QDateTime || Valor.typeId() == QMetaType::QDate) {
        const QDateTime f = Valor.toDateTime();
        return EsFechaVacia(f) ? QString() : f.toString(QStringLiteral("dd/MM/yyyy"));
    }
    // Tested before the numeric types, so that a whole number in an amount column also gets the
    // amount mask.
    if (Importe)
        return FieldText::FormatFloat(QStringLiteral("#,###.##"), Valor.toDouble());
    if (Valor.typeId() == QMetaType::Double || Valor.typeId() == QMetaType::Float)
        return FieldText::FloatToStr(Valor.toDouble());
    const QString texto = Valor.toString();
    if (!Memo)
        return texto;
    // "A\r\nB" is shown as "A...". A text that merely ends in a line break also splits in two and
    // gets the dots.
    const QStringList lineas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    return lineas.size() > 1 ? lineas.first() + QStringLiteral("...") : texto;
}

// Pairs of field and title, in the initial column order. A field that the list does not contain
// leaves its column empty.
const TVentanaSeguimiento::TColumnas kColumnasCompras = {
    {"FechaEntrega", "F.Entrega"}, {"CodigoArticulo2", "Artículo"}, {"Destino", "Destino"},
    {"CodigoProveedor", "Proveedor"}, {"NumeroPedido", "N.Pedido"}, {"Cantidad", "C.Pedida"},
    {"CantidadRecibida", "C.Recibida"}, {"CantidadPendiente", "C.Pendte"}, {"Estado", "Estado"},
    {"ImportePendiente", "Importe Pte."}, {"NombreProveedor", "Nombre Proveedor"},
    {"Descripcion", "Descripción"}, {"Fecha", "Fecha Pedido"}};
const TVentanaSeguimiento::TColumnas kColumnasAlbaranes = {
    {"NumeroAlbaran", "Nº Albarán"}, {"Fecha", "Fecha"}, {"CodigoArticulo", "Artículo"}, {"Version", "Versión"},
    {"NumeroLote", "N.Lote/Serie"}, {"Descripcion", "Descripción"}, {"DescripcionAmpliada", "Descripción Ampliada"},
    {"Cantidad", "Cantidad"}, {"Cantidad2", "Cantidad (2)"}, {"Precio", "Precio"}, {"Dto1", "%Dto1"},
    {"Dto2", "%Dto2"}, {"Dto3", "%Dto3"}, {"Importe", "Importe"}, {"PorcentajeIVA", "%IVA"},
    {"PorcentajeRgo", "%Rgo"}, {"NumeroBultos", "N.Bultos"}, {"TipoComision", "Tipo Comisión"},
    {"Comision", "Comisión"}, {"NumeroRegistro", "Nº Registro"}, {"LineaRegistro", "Lin.Reg"},
    {"NumeroMovimiento", "N.Mov.Salida"}, {"NumeroMovimientoEntrada", "N.Mov.Entrada"},
    {"NumeroFactura", "Nº Factura"}, {"Linea", "Línea"}, {"CodigoCliente", "Cliente"}, {"Nombre", "Nombre"}};

// Every row whose field Campo satisfies Regla takes the colour Regla gives; the others keep
// theirs.
template <class F> void ColorearPor(QTableWidget* Lista, const TListaSeguimiento& Filas, const QString& Campo, F Regla)
{
    // Row i of the list is taken as row i of the grid. Mostrar replaces the cells, so the
    // colouring has to follow it each time.
    for (int i = 0; i < Filas.Filas.size(); ++i) {
        const std::optional<QColor> color = Regla(Filas.Valor(i, Campo));
        // Cells without an item, such as those of the button's blank column, are skipped.
        if (color)
            for (int c = 0; c < Lista->columnCount(); ++c)
                if (QTableWidgetItem* item = Lista->item(i, c))
                    item->setForeground(*color);
    }
}
} // namespace

// Without a Database the session's is used, and there may be none at all. The progress reader
// needs both the database and the stock module; when either is missing m_avance stays null and the
// window works without strips.
TVentanaSeguimiento::TVentanaSeguimiento(QWidget* Owner, TXOQDatabase* Database, TMDAlmacen* Almacen)
    : TForm(Owner)
    , m_db(Database ? Database : (SesionDatos() ? SesionDatos()->Database : nullptr))
    , m_almacen(ModuloAlmacenVentana(Almacen, this))
{
    if (m_db && m_almacen)
        m_avance = std::make_unique<TAvanceOperaciones>(m_db->Conexion(), *m_almacen);
    // Starting a single-shot timer again restarts its wait, so a run of quick moves ends in one
    // timeout. ListaPrincipal connects what is done then.
    m_asentar = new QTimer(this);
    m_asentar->setSingleShot(true);
    m_asentar->setInterval(kEsperaAsentar);
}

TVentanaSeguimiento::~TVentanaSeguimiento() = default;

// The window classes are looked up again at each showing, so the buttons reflect what is
// registered at that moment.
void TVentanaSeguimiento::showEvent(QShowEvent* Evento)
{
    TForm::showEvent(Evento);
    ActualizarBotones();
}

// Installs the window's main layout, so it is called once per window. F9 runs Aplicar wherever the
// focus is within the window.
void TVentanaSeguimiento::MontarLados(const QString& Nombre, QWidget* Izquierda, QWidget* Derecha,
                                      std::function<void()> Aplicar)
{
    auto* layout = new QVBoxLayout(this);
    auto* lados = new QSplitter(Qt::Horizontal, this);
    lados->setObjectName(Nombre);
    lados->addWidget(Izquierda);
    lados->addWidget(Derecha);
    layout->addWidget(lados, 1);
    auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(f9, &QShortcut::activated, this, std::move(Aplicar));
}

// Half the window once it is wider than 1440 pixels, but never below the scaled 720. With no
// scaling, a width of 1920 gives 960 and a width of 1440 gives 720.
int TVentanaSeguimiento::AnchoLadoIzquierdo() const
{
    const int minimo = ScaleValue(720);
    return width() > 1440 ? std::max(minimo, width() / 2) : minimo;
}

// Each filter takes two grid columns, the label and then the edit: Columna 1 uses grid columns 2
// and 3. The grid layout must already belong to a widget, since that widget becomes the parent of
// both.
TEdit* TVentanaSeguimiento::EditFiltro(QGridLayout* Rejilla, const char* Nombre, const QString& Titulo,
                                       const QString& Inicial, int Fila, int Columna, int Maximo)
{
    QWidget* panel = Rejilla->parentWidget();
    auto* e = new TEdit(panel);
    e->setObjectName(QString::fromLatin1(Nombre));
    e->SetText(Inicial);
    e->SetMaxLength(Maximo);
    Rejilla->addWidget(new QLabel(Titulo, panel), Fila, Columna * 2);
    Rejilla->addWidget(e, Fila, Columna * 2 + 1);
    return e;
}

TCheckBox* TVentanaSeguimiento::CajaFiltro(QLayout* Grupo, QWidget* Padre, const char* Nombre, const QString& Titulo,
                                           bool Marcada)
{
    auto* c = new TCheckBox(Padre, Titulo);
    c->setObjectName(QString::fromLatin1(Nombre));
    c->SetChecked(Marcada);
    Grupo->addWidget(c);
    // Qt emits clicked for the user's action but not for setChecked, so filling the filter from
    // code does not run a query from here.
    connect(c, &QCheckBox::clicked, this, [this] { EjecutarConsulta(); });
    return c;
}

QRadioButton* TVentanaSeguimiento::OpcionFiltro(QLayout* Grupo, QWidget* Padre, const char* Nombre,
                                                const QString& Titulo)
{
    auto* r = new QRadioButton(Titulo, Padre);
    r->setObjectName(QString::fromLatin1(Nombre));
    Grupo->addWidget(r);
    // Clicking the option that is already chosen also emits clicked, and so repeats the query.
    connect(r, &QRadioButton::clicked, this, [this] { EjecutarConsulta(); });
    return r;
}

// Aplicar and Salir are created here and returned through the references. Otro belongs to the
// caller, goes between the two, and may be null.
QLayout* TVentanaSeguimiento::BotonesFiltro(QWidget* Panel, QPushButton*& Aplicar, QPushButton*& Salir,
                                            QPushButton* Otro)
{
    auto* botones = new QVBoxLayout;
    Aplicar = new TButton(Panel, QStringLiteral("&Aplicar"));
    Aplicar->setObjectName(QStringLiteral("pbAplicar"));
    Aplicar->setToolTip(QStringLiteral("Aplicar el rango seleccionado"));
    Salir = new TButton(Panel, QStringLiteral("&Salir"));
    Salir->setObjectName(QStringLiteral("pbSalir"));
    Salir->setToolTip(QStringLiteral("Salir de la consulta"));
    connect(Aplicar, &QPushButton::clicked, this, [this] { EjecutarConsulta(); });
    connect(Salir, &QPushButton::clicked, this, [this] { Close(); });
    for (QPushButton* b : {Aplicar, Otro, Salir})
        if (b)
            botones->addWidget(b);
    botones->addStretch();
    return botones;
}

// Groups several filter changes into one query. AjustandoFiltro is true just while Ajuste runs,
// and the query follows once it is false again. Calls must not be nested: the inner one would
// clear the flag and run the query before the outer changes were complete.
void TVentanaSeguimiento::AjustarFiltro(const std::function<void()>& Ajuste)
{
    AjustandoFiltro = true;
    Ajuste();
    AjustandoFiltro = false;
    EjecutarConsulta();
}

// Narrows the filter to the client and document of the current row and opens all its other limits,
// so that every line of that document appears. Without a current row the filter stays as it is.
void TVentanaSeguimiento::VerTodasLasLineas(const TListaSeguimiento& Filas, const TTodasLasLineas& Filtro,
                                            const std::function<void()>& Ademas)
{
    const int fila = m_principal ? m_principal->currentRow() : -1;
    if (fila < 0)
        return;
    AjustarFiltro([&] {
        // Both values are copied out before any edit changes, because the query that ends
        // AjustarFiltro may replace the rows Filas refers to.
        const QString cliente = TextoValor(Filas.Valor(fila, QStringLiteral("CodigoCliente")));
        const QString documento = TextoValor(Filas.Valor(fila, Filtro.CampoDocumento));
        Filtro.DesdeCliente->SetText(cliente);
        Filtro.HastaCliente->SetText(cliente);
        Filtro.DesdeDocumento->SetText(documento);
        Filtro.HastaDocumento->SetText(documento);
        // From here on the limits are widened instead of narrowed: articles from the empty code up
        // to a run of z, then dates from 1990 to 9940.
        Filtro.DesdeArticulo->SetText(QString());
        Filtro.HastaArticulo->SetText(QStringLiteral("zzzzzzzzzzzzzz"));
        for (TEdit* e : Filtro.DesdeFechas)
            e->SetText(QStringLiteral("01/01/1990"));
        for (TEdit* e : Filtro.HastaFechas)
            e->SetText(QStringLiteral("31/12/9940"));
        // Runs after the common limits, so it can override them, and while AjustandoFiltro is
        // still set. The order and the states below are set afterwards and prevail over it.
        if (Ademas)
            Ademas();
        Filtro.Orden->setChecked(true);
        for (TCheckBox* c : Filtro.Estados)
            c->SetChecked(true);
    });
}

// An empty edit and a text that is not a date both give an invalid date, so a caller cannot tell
// one from the other.
QDate TVentanaSeguimiento::FechaDeEdit(const TEdit* Edit)
{
    const QString texto = Edit->Text().trimmed();
    if (texto.isEmpty())
        return {};
    const QDateTime f = TextoAFechaHora(texto);
    return f.isValid() ? f.date() : QDate();
}

// Salvo is the one starting value that is not copied. The comparison is exact: with Salvo "0", a
// "0" leaves Hasta alone while " 0" is copied.
void TVentanaSeguimiento::CopiarDesdeAHasta(const TEdit* Desde, TEdit* Hasta, const QString& Salvo)
{
    if (Desde->Text() != Salvo)
        Hasta->SetText(Desde->Text());
}

QTableWidget* TVentanaSeguimiento::Rejilla(const char* Nombre, const TColumnas& Columnas,
                                           const QStringList& CamposImporte)
{
    auto* r = new QTableWidget(0, int(Columnas.size()), this);
    r->setObjectName(QString::fromLatin1(Nombre));
    QStringList titulos, campos;
    for (const TColumna& c : Columnas) {
        titulos << QString::fromUtf8(c.titulo);
        campos << QString::fromLatin1(c.campo);
    }
    // Titles and fields are stored in the same order, so position c in the field list is logical
    // column c of the grid. Mostrar and ListaPrincipal depend on this, and it still holds after
    // the user moves columns, since that changes only the visual order.
    r->setHorizontalHeaderLabels(titulos);
    r->setProperty(kPropiedadCampos, campos);
    r->setProperty(kPropiedadImportes, CamposImporte);
    r->setEditTriggers(QAbstractItemView::NoEditTriggers);
    r->setSelectionBehavior(QAbstractItemView::SelectRows);
    r->setSelectionMode(QAbstractItemView::SingleSelection);
    r->verticalHeader()->hide();
    r->verticalHeader()->setDefaultSectionSize(18);
    return r;
}

// Records the window class the button opens; ActualizarBotones disables the button while that
// class is not registered.
QPushButton* TVentanaSeguimiento::Boton(const char* Nombre, const QString& Texto, const QString& Ayuda,
                                        const QString& Clase)
{
    auto* b = new TButton(this, Texto);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setToolTip(Ayuda);
    m_clases.insert(b, Clase);
    return b;
}

// Lista and Acceso are outputs: the caller keeps them to fill the list and to connect the button,
// which has no action of its own yet.
QWidget* TVentanaSeguimiento::PanelCompras(QWidget* Padre, QTableWidget*& Lista, QPushButton*& Acceso,
                                           const QStringList& CamposImporte)
{
    Lista = Rejilla("GridPedidosCompra", kColumnasCompras, CamposImporte);
    Acceso = Boton("pbAccederA_PedidosCompra", QStringLiteral("Compras"),
                   QStringLiteral("Acceso a la Introducción de Pedidos a Proveedor"), QStringLiteral("TfCCOMPEDI"));
    return ConBotones(Padre, Lista, {Acceso});
}

QWidget* TVentanaSeguimiento::PanelAlbaranes(QWidget* Padre, QTableWidget*& Lista, QPushButton*& Acceso, bool Ampliada)
{
    TColumnas columnas;
    // qstrcmp compares the text of the names; comparing the pointers would not be reliable. The
    // rest of the columns keep their order whether or not the extended description is shown.
    for (const TColumna& c : kColumnasAlbaranes)
        if (Ampliada || qstrcmp(c.campo, "DescripcionAmpliada") != 0)
            columnas << c;
    Lista = Rejilla("DBGrid1", columnas);
    Acceso = Boton("pbAccederA_Albaranes", QStringLiteral("Albaranes"), QStringLiteral("Acceso a la Introducción de Albaranes"),
                   QStringLiteral("TfFACTALBA"));
    return ConBotones(Padre, Lista, {Acceso});
}

// The list and buttons were created as children of the window; the layouts move them under the new
// panel, which owns them from then on.
QWidget* TVentanaSeguimiento::ConBotones(QWidget* Padre, QWidget* Lista, std::initializer_list<QPushButton*> Botones)
{
    auto* panel = new QWidget(Padre);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Lista, 1);
    auto* v = new QVBoxLayout;
    for (QPushButton* b : Botones)
        v->addWidget(b);
    v->addStretch();
    h->addLayout(v);
    return panel;
}

// Prepares the list that drives the window, to be called once: a second call would connect the
// timer and the handlers again. IrAClick answers the floating button, VerTodasClick the context
// menu entry, and Asentada runs when the current row has stayed put for the timer's interval.
QPushButton* TVentanaSeguimiento::ListaPrincipal(QTableWidget* Lista, const char* NombreIrA, const QString& AyudaIrA,
                                                 const QString& ClaseIrA,
                                                 const QString& VerTodas, std::function<void()> IrAClick,
                                                 std::function<void()> VerTodasClick, std::function<void()> Asentada)
{
    m_principal = Lista;
    // The button's column is the one declared with an empty field name: fields "Numero", "" and
    // "Fecha" give 1. Without such a column the result is -1 and the button stays hidden.
    m_columnaIrA = int(Lista->property(kPropiedadCampos).toStringList().indexOf(QString()));
    if (m_columnaIrA >= 0)
        Lista->setColumnWidth(m_columnaIrA, 17);
    Lista->horizontalHeader()->setSectionsMovable(true);
    m_botonIrA = Boton(NombreIrA, QStringLiteral("..."), AyudaIrA, ClaseIrA);
    // As a child of the viewport the button shares the coordinates visualRect gives, and is
    // clipped with the cells when the list scrolls.
    m_botonIrA->setParent(Lista->viewport());
    m_botonIrA->hide();
    connect(m_botonIrA, &QPushButton::clicked, this, std::move(IrAClick));
    auto* verTodas = new QAction(VerTodas, Lista);
    verTodas->setObjectName(QStringLiteral("VerTodaslasLneasdelaOfertaSeleccionada1"));
    Lista->addAction(verTodas);
    Lista->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(verTodas, &QAction::triggered, this, std::move(VerTodasClick));
    connect(m_asentar, &QTimer::timeout, this, std::move(Asentada));
    // A move settles before its lists are read: moving through many lines reads none of them.
    connect(Lista, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior) {
        // Moving along the same row only repositions the button; the lists that depend on the row
        // are not read again.
        if (fila != anterior)
            m_asentar->start();
        ColocarBotonIrA();
    });
    // The button is a free widget and not part of a cell, so scrolling, moving or resizing columns
    // would leave it behind without these connections.
    connect(Lista->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TVentanaSeguimiento::ColocarBotonIrA);
    connect(Lista->verticalScrollBar(), &QScrollBar::valueChanged, this, &TVentanaSeguimiento::ColocarBotonIrA);
    connect(Lista->horizontalHeader(), &QHeaderView::sectionMoved, this, &TVentanaSeguimiento::ColocarBotonIrA);
    connect(Lista->horizontalHeader(), &QHeaderView::sectionResized, this, &TVentanaSeguimiento::ColocarBotonIrA);
    return m_botonIrA;
}

// Requires ListaPrincipal to have been called. On an empty list it just takes the focus and hides
// the button.
void TVentanaSeguimiento::IrAPrimeraFila()
{
    if (m_principal->rowCount() > 0) {
        // The column after the button's, as the user has arranged them.
        const QHeaderView* cabecera = m_principal->horizontalHeader();
        // The step to the next column is made in visual positions and then turned back into a
        // logical index. If the button's column, logical 0, has been dragged to position 2, the
        // result is the column at position 3. When it is the last one, logicalIndex gives -1 and
        // column 0 is used below.
        const int siguiente = cabecera->logicalIndex(cabecera->visualIndex(std::max(0, m_columnaIrA)) + 1);
        // With the signals blocked the settling timer does not start, so the dependent lists are
        // not read because of this move. The button is not repositioned by the signal either,
        // which is why ColocarBotonIrA is called at the end.
        const QSignalBlocker bloqueo(m_principal);
        m_principal->setCurrentCell(0, siguiente >= 0 ? siguiente : 0);
    }
    m_principal->setFocus();
    ColocarBotonIrA();
}

void TVentanaSeguimiento::ColocarBotonIrA()
{
    // Before ListaPrincipal has run there is no list, and the row counts as -1. Past the check
    // below, the list, its button and its blank column all exist.
    const int fila = m_principal ? m_principal->currentRow() : -1;
    if (fila < 0 || m_columnaIrA < 0) {
        if (m_botonIrA)
            m_botonIrA->hide();
        return;
    }
    // The button stays in the blank column wherever the user has moved it.
    const QRect celda = m_principal->visualRect(m_principal->model()->index(fila, m_columnaIrA));
    m_botonIrA->setGeometry(celda.adjusted(1, 0, 0, 0));
    m_botonIrA->show();
}

// Replaces the contents of a grid with the rows of a list and leaves the first row current.
// Colours set earlier go with the old cells, so colouring is repeated after each call.
void TVentanaSeguimiento::Mostrar(QTableWidget* Lista, const TListaSeguimiento& Filas)
{
    const QStringList campos = Lista->property(kPropiedadCampos).toStringList();
    const QStringList importes = Lista->property(kPropiedadImportes).toStringList();
    // Refilling changes the current cell; blocked, it starts no timer and calls no handler, so the
    // caller has to bring the dependent lists up to date itself.
    const QSignalBlocker bloqueo(Lista);
    Lista->clearContents();
    Lista->setRowCount(int(Filas.Filas.size()));
    for (int c = 0; c < campos.size(); ++c) {
        // The blank column gets no items; the floating button is shown over it.
        if (campos[c].isEmpty())
            continue;
        // Looked up once per column instead of once per cell. A field the list lacks gives -1, and
        // its cells are created with an empty text.
        const int columna = Filas.Columna(campos[c]);
        const bool memo = EsMemoRuta(campos[c]);
        const bool importe = importes.contains(campos[c]);
        for (int f = 0; f < Filas.Filas.size(); ++f) {
            const QVariant valor = columna < 0 ? QVariant() : Filas.Filas[f].value(columna);
            auto* item = new QTableWidgetItem(TextoCeldaSeguimiento(valor, memo, importe));
            if (memo)
                item->setForeground(ColorTemaSeguimiento(Gris));
            Lista->setItem(f, c, item);
        }
    }
    // An empty list gets -1, which means no current cell, so ValorActual and VerTodasLasLineas
    // find no row.
    Lista->setCurrentCell(Filas.Filas.isEmpty() ? -1 : 0, Filas.Filas.isEmpty() ? -1 : 0);
}

void TVentanaSeguimiento::Colorear(QTableWidget* Lista, int Fila, const QColor& Color)
{
    for (int c = 0; c < Lista->columnCount(); ++c)
        if (QTableWidgetItem* item = Lista->item(Fila, c))
            item->setForeground(Color);
}

// The state's text has to match one of the four exactly; a row in any other state keeps the colour
// it has.
void TVentanaSeguimiento::ColorearEstadosOferta(QTableWidget* Lista, const TListaSeguimiento& Filas)
{
    static const QHash<QString, TColor> kEstados = {{QStringLiteral("Solicitada"), Verde},
                                                    {QStringLiteral("Aceptada"), Rojo},
                                                    {QStringLiteral("Sustituida"), Purpura},
                                                    {QStringLiteral("Denegada"), Gris}};
    ColorearPor(Lista, Filas, QStringLiteral("Estado"), [](const QVariant& v) -> std::optional<QColor> {
        const auto it = kEstados.constFind(TextoValor(v));
        return it == kEstados.cend() ? std::nullopt : std::optional<QColor>(ColorTemaSeguimiento(*it));
    });
}

void TVentanaSeguimiento::ColorearSituacion(QTableWidget* Lista, const TListaSeguimiento& Filas)
{
    ColorearPor(Lista, Filas, QStringLiteral("Situacion"), [](const QVariant& v) -> std::optional<QColor> {
        const QString situacion = TextoValor(v);
        if (situacion == QLatin1String("Cerrada"))
            return ColorTemaSeguimiento(Rojo);
        if (situacion == QLatin1String("Reservada"))
            return ColorTemaSeguimiento(Plata);
        return std::nullopt;
    });
}

// Gives every row a colour: red for "Terminado" and the theme's black for all other states,
// including an empty one.
void TVentanaSeguimiento::ColorearTerminadas(QTableWidget* Lista, const TListaSeguimiento& Filas)
{
    ColorearPor(Lista, Filas, QStringLiteral("Estado"), [](const QVariant& v) -> std::optional<QColor> {
        return ColorTemaSeguimiento(TextoValor(v) == QLatin1String("Terminado") ? Rojo : Negro);
    });
}

// A line counts as invoiced when its invoice number is above zero. A null or non-numeric value
// converts to 0 and leaves the row's colour alone.
void TVentanaSeguimiento::ColorearFacturadas(QTableWidget* Lista, const TListaSeguimiento& Filas)
{
    ColorearPor(Lista, Filas, QStringLiteral("NumeroFactura"), [](const QVariant& v) -> std::optional<QColor> {
        return v.toLongLong() > 0 ? std::optional<QColor>(ColorTemaSeguimiento(Rojo)) : std::nullopt;
    });
}

// Every row is coloured here too, since each degree has a colour: an empty one is green, "3" is
// red and "7" is black.
void TVentanaSeguimiento::ColorearGrados(QTableWidget* Lista, const TListaSeguimiento& Filas)
{
    ColorearPor(Lista, Filas, QStringLiteral("GradoAvance"),
                [](const QVariant& v) -> std::optional<QColor> { return ColorGradoAvance(v); });
}

// Without a list, or without a current row, the row passed on is -1; callers check the value
// before using it, as Acceder does.
QVariant TVentanaSeguimiento::ValorActual(QTableWidget* Lista, const TListaSeguimiento& Filas,
                                          const QString& Campo) const
{
    return Filas.Valor(Lista ? Lista->currentRow() : -1, Campo);
}

void TVentanaSeguimiento::ActualizarBotones()
{
    for (auto it = m_clases.cbegin(); it != m_clases.cend(); ++it)
        it.key()->setEnabled(TRegistroClases::Instance().TieneVentana(it.value()));
}

// Does nothing when the current row has no key, so a button can call it without checking the
// selection. The key is passed on as an integer.
void TVentanaSeguimiento::Acceder(QTableWidget* Lista, const TListaSeguimiento& Filas, const QString& Campo,
                                  const QString& Clase, const QString& Programa)
{
    const QVariant clave = ValorActual(Lista, Filas, Campo);
    if (!clave.isValid() || clave.isNull())
        return;
    AbrirVentanaEnRegistro(Clase, Programa, {clave.toInt()});
}

void TVentanaSeguimiento::AccederPartes(const QString& Clase, const QVariantMap& Rango)
{
    // Both conditions are checked before the window is created: its class has to be registered
    // and, when there is a data module, the active user needs access to the work parts program.
    if (!TRegistroClases::Instance().TieneVentana(Clase) ||
        (ModuloDatos &&
         !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Introducción de Partes de Trabajo"))))
        return;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(Clase, nullptr);
    if (!ventana)
        return;
    // Each entry of Rango becomes a property of the new window, named by its key. They are set
    // before AplicarRango is invoked, which can then find the whole range in place, and the window
    // is shown last.
    for (auto it = Rango.cbegin(); it != Rango.cend(); ++it)
        ventana->setProperty(it.key().toLatin1().constData(), it.value());
    // The method is found by name at run time, so the compiler does not notice if it is renamed in
    // the target window.
    QMetaObject::invokeMethod(ventana, "AplicarRango");
    ventana->show();
}

void TVentanaSeguimiento::CalcularTirasOrden(const TListaSeguimiento& Ordenes)
{
    // Emptied first, so that without a progress reader no strips of the previous list remain.
    m_tirasOrden.Vaciar();
    if (m_avance)
        m_tirasOrden.Calcular(Ordenes, QStringLiteral("Numero"), [&](int numero, int fila) {
            // The article comes from the first row that carries the order number, the row Calcular
            // passes along.
            return m_avance->TiraOrden(numero, TextoValor(Ordenes.Valor(fila, QStringLiteral("CodigoArticulo"))));
        });
}
