/*
 * Shows the order lines of one article, and optionally one customer, in an editable grid under a
 * header of stock and delivery figures. AplicarSeleccion validates the header, then CargarFilas
 * reads the rows through m_servicio into m_filas and PintarFila draws them. A typed cell goes
 * through EscribirCelda, which checks it and keeps the row pending until pbConformeClick writes it
 * and reloads. The pending row is tracked by m_filaEdicion (-1 for none), m_nueva and m_anterior,
 * while m_cargando mutes the grid's own signals. Table1 serves the framework's record commands and
 * carries the user's filter.
 */
#include "sales/orders/windows/TfPEDIPEDA.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DialogosMarco.h"
#include "core/dialogs/TfGENEVDET.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/base/Reloj.h"
#include "platform/ui/Controles.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/orders/windows/LanzamientoOrdenFabricacion.h"
#include "stock/TMDAlmacen.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>
#include <stdexcept>

namespace
{
// The type picks both directions of the conversion, TextoCelda for showing and ValorCelda for
// reading, and the alignment: all but Texto are right-aligned.
enum class TTipoColumnaArticulo { Texto, Fecha, Numero, Entero };

// Describes one grid column. The same entry drives the heading, the conversion of its text and
// whether the user may write in it.
struct TColumnaPedidoArticulo
{
    // Key of the value in the row's map, compared as Latin-1 by Columna; the title is UTF-8
    // because it carries accents.
    const char* campo;
    const char* titulo;
    TTipoColumnaArticulo tipo;
    bool soloLectura;
};

// The position here is the grid's column number: headings, painting and CeldaCambiada all index
// this array, so a column is added or moved just by editing it. SuPedido is read-only because a
// new line takes it from the prompt in pbAgregarClick.
const TColumnaPedidoArticulo kColumnasPedidoArticulo[] = {
    {"SuPedido", "Su Pedido", TTipoColumnaArticulo::Texto, true},
    {"SuLineaPedido", "Su Línea", TTipoColumnaArticulo::Texto, false},
    {"Fecha", "Fecha", TTipoColumnaArticulo::Fecha, false},
    {"FechaEntregaJIT", "F.Ent.JIT", TTipoColumnaArticulo::Fecha, false},
    {"FechaEntrega", "F.Entrega", TTipoColumnaArticulo::Fecha, false},
    {"Version", "Versión", TTipoColumnaArticulo::Texto, false},
    {"Cantidad", "Cantidad", TTipoColumnaArticulo::Numero, false},
    {"CantidadEnviada", "C.Enviada", TTipoColumnaArticulo::Numero, true},
    {"CantidadPendiente", "C.Pendiente", TTipoColumnaArticulo::Numero, true},
    {"Precio", "Precio", TTipoColumnaArticulo::Numero, false},
    {"Estado", "Estado", TTipoColumnaArticulo::Texto, false},
    {"Observaciones", "Observaciones", TTipoColumnaArticulo::Texto, false},
    {"Dto1", "Dto1", TTipoColumnaArticulo::Numero, false},
    {"Dto2", "Dto2", TTipoColumnaArticulo::Numero, false},
    {"Dto3", "Dto3", TTipoColumnaArticulo::Numero, false},
    {"Importe", "Importe", TTipoColumnaArticulo::Numero, false},
    {"NumeroOrden", "OF", TTipoColumnaArticulo::Entero, true},
};

// Shared by the date cells and by the date suggested in CambiarFechaPedido1Click.
const QString kFormatoFechaArticulo = QStringLiteral("dd/MM/yyyy");

// Spanish separators with two decimals: 12345.6 is shown as 12.345,60, which ValorCelda reads back
// to the same number.
QString TextoCantidadArticulo(double v)
{
    return QLocale(QLocale::Spanish).toString(v, 'f', 2);
}

QString TextoCelda(const QVariant& v, TTipoColumnaArticulo Tipo)
{
    // A null stays blank for every type, so a missing number is not shown as 0,00.
    if (v.isNull() || !v.isValid())
        return {};
    switch (Tipo) {
    case TTipoColumnaArticulo::Fecha: {
        const QDateTime f = v.toDateTime();
        // The program's empty date is a real value, not a null, so it needs its own test to appear
        // as a blank cell. ValorCelda does the reverse and turns a blank into FechaVacia.
        return f.isValid() && !EsFechaVacia(f) ? f.toString(kFormatoFechaArticulo) : QString();
    }
    case TTipoColumnaArticulo::Numero:
        return TextoCantidadArticulo(NumeroValor(v));
    case TTipoColumnaArticulo::Entero:
        // Whole numbers go without separators or decimals; a fraction would be cut off by the
        // conversion.
        return QString::number(qint64(NumeroValor(v)));
    case TTipoColumnaArticulo::Texto:
        break;
    }
    return TextoValor(v);
}

// A typed cell as the field's value; false when the text is no such value.
bool ValorCelda(const QString& Texto, TTipoColumnaArticulo Tipo, QVariant& Valor)
{
    const QString t = Texto.trimmed();
    switch (Tipo) {
    case TTipoColumnaArticulo::Fecha:
        if (t.isEmpty()) {
            // Clearing a date cell is accepted and stores the empty date.
            Valor = FechaVacia();
            return true;
        }
        Valor = TextoAFechaHora(t);
        // Blank text was dealt with above, so an empty date at this point means that the text
        // could not be read as a date.
        return !EsFechaVacia(Valor.toDateTime());
    case TTipoColumnaArticulo::Numero:
    case TTipoColumnaArticulo::Entero: {
        if (t.isEmpty()) {
            // A cleared number cell means zero, not null.
            Valor = 0.0;
            return true;
        }
        bool ok = false;
        // Dots are taken as thousands separators and dropped before the Spanish reading, where the
        // comma is the decimal mark: 12.345,60 becomes 12345,60 and gives 12345.6. Letters leave
        // ok false and EscribirCelda rejects the cell.
        const double n = QLocale(QLocale::Spanish).toDouble(QString(t).remove(QLatin1Char('.')), &ok);
        Valor = n;
        return ok;
    }
    case TTipoColumnaArticulo::Texto:
        break;
    }
    // Text is stored as typed, with its spaces; the trimmed copy serves the other types.
    Valor = Texto;
    return true;
}

// A font colour made legible as the program's other grids make them.
QColor ColorLegible(int R, int G, int B)
{
    // The colour travels packed with red in the low byte, so pure red (255, 0, 0) is 255 and pure
    // blue (0, 0, 255) is 255 shifted by 16 bits. The result is unpacked in the same order;
    // swapping the shifts would exchange red and blue.
    const int c = MejorarColorDatos(R | (G << 8) | (B << 16));
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
} // namespace

// Passed to VerConsulta as the way to show the detail window. It is shared by all windows of this
// class, so replacing it affects every one of them.
std::function<void(TfGENEVDET*)> TfPEDIPEDA::MostrarVisor = [](TfGENEVDET* Visor) { Visor->ShowModal(); };

// The order of the steps matters. The services come first because CrearRejilla asks m_servicio
// about versions; the layout precedes CrearCabecera, which adds to it; the grid precedes
// CrearMenu, which attaches actions to it; and the button states are set once both the menus and
// the buttons exist.
TfPEDIPEDA::TfPEDIPEDA(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fPEDIPEDA"));
    SetCaption(Titulo());
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    m_facturacion = MDFacturacion();
    if (!m_facturacion) {
        // With no billing module open the window creates and owns one. Code below uses the plain
        // pointer m_facturacion in both cases, and only the owned instance is destroyed with the
        // window.
        m_facturacionPropia = std::make_unique<TMDFacturacion>(nullptr, db);
        m_facturacion = m_facturacionPropia.get();
    }
    m_pedidos = MDPedidos();
    if (!m_pedidos) {
        // Built on the billing module chosen above, so that choice has to be settled first;
        // ownership follows the same pattern.
        m_pedidosPropio = std::make_unique<TMDPedidos>(db, *m_facturacion);
        m_pedidos = m_pedidosPropio.get();
    }
    m_servicio = std::make_unique<TPedidosPorArticulo>(db, *m_facturacion, *m_pedidos);
    // Replaceable member through which the delivery history list is shown.
    MostrarLista = [](const QString& p, const QString& d) { return MantenimientoLista(p, d); };

    Table1 = new TXOQTable(this);
    Table1->SetName(QStringLiteral("Table1"));
    Table1->SetTableName(QStringLiteral("dbo.LPEDIDO"));
    Table1->SetIndexFieldNames(QStringLiteral("CodigoArticulo;CodigoCliente;FechaEntrega;NumeroRegistro;Linea"));
    // Changes to the lines go through m_servicio and not through this table, which just lends the
    // selection to the filter, copy, listing and documentation commands.
    Table1->SetReadOnly(true);
    // The company database the window's lines are read from.
    Table1->SetDatabaseName(db ? db->DatabaseName() : QString());
    Table1->Loaded();

    auto* principal = new QVBoxLayout(this);
    CrearMenuFichaPedidos();
    // The menu bar belongs to the layout, so MainMenu1 must already have been created.
    principal->setMenuBar(MainMenu1->Barra(this));
    CrearCabecera();
    CrearRejilla();
    CrearMenu();
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    ActivarBotonesEdicion(false);
    ActivarVentanasProduccion();
    // The window starts on the first article and the first customer.
    EditCodigoArticulo->setText(TextoValor(m_servicio->CodigoContiguo(QStringLiteral("ARTICULO"), {}, 1)).trimmed());
    // An empty starting code with step 1 asks for the first customer. With no customers the result
    // is null and the box stays blank, which the header accepts as a selection without customer.
    const QVariant cliente = m_servicio->CodigoContiguo(QStringLiteral("CLIENTE"), {}, 1);
    EditCodigoCliente->setText(cliente.isNull() ? QString() : QString::number(qint64(NumeroValor(cliente))));
    // Without any article the first load is skipped, because AplicarSeleccion would validate an
    // empty code and could greet the user with a warning.
    if (!EditCodigoArticulo->text().isEmpty())
        AplicarSeleccion();
    // A line left half typed is dropped on closing, and the window frees itself.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    DoCreate();
}

TfPEDIPEDA::~TfPEDIPEDA() = default;

// Builds the two header panels, codes with their figures and the button bar, and connects their
// signals. It relies on layout() being the vertical layout made in the constructor.
void TfPEDIPEDA::CrearCabecera()
{
    auto* cabecera = new QWidget(this);
    auto* g = new QGridLayout(cabecera);
    const auto edit = [&](const char* nombre, bool soloLectura) {
        auto* e = new QLineEdit(cabecera);
        e->setObjectName(QLatin1String(nombre));
        e->setReadOnly(soloLectura);
        return e;
    };
    const auto spin = [&](const char* nombre, const QString& texto) {
        auto* b = new QToolButton(cabecera);
        b->setObjectName(QLatin1String(nombre));
        b->setText(texto);
        return b;
    };
    EditCodigoArticulo = edit("EditCodigoArticulo", false);
    EditCodigoArticulo->setMaxLength(30);
    EditCodigoAlternativo = edit("EditCodigoAlternativo", true);
    EditDescripcionArticulo = edit("EditDescripcionArticulo", true);
    SpinArticuloAnterior = spin("SpinArticuloAnterior", QStringLiteral("<"));
    SpinArticuloSiguiente = spin("SpinArticuloSiguiente", QStringLiteral(">"));
    EditCodigoCliente = edit("EditCodigoCliente", false);
    EditNombreCliente = edit("EditNombreCliente", true);
    SpinClienteAnterior = spin("SpinClienteAnterior", QStringLiteral("<"));
    SpinClienteSiguiente = spin("SpinClienteSiguiente", QStringLiteral(">"));
    g->addWidget(new QLabel(QStringLiteral("Artículo"), cabecera), 0, 0);
    g->addWidget(EditCodigoArticulo, 0, 1);
    g->addWidget(SpinArticuloAnterior, 0, 2);
    g->addWidget(SpinArticuloSiguiente, 0, 3);
    g->addWidget(EditCodigoAlternativo, 0, 4);
    g->addWidget(EditDescripcionArticulo, 0, 5, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), cabecera), 1, 0);
    g->addWidget(EditCodigoCliente, 1, 1);
    g->addWidget(SpinClienteAnterior, 1, 2);
    g->addWidget(SpinClienteSiguiente, 1, 3);
    g->addWidget(EditNombreCliente, 1, 4, 1, 4);
    // Each entry holds the address of the member pointer to fill, so the loop creates the box and
    // assigns the member in one go.
    const struct
    {
        QLineEdit** edit;
        const char* nombre;
        const char* titulo;
    } cifras[] = {{&EditDisponible, "EditDisponible", "Disponible"},
                  {&EditCantidadPteEnviar, "EditCantidadPteEnviar", "Pte.Enviar"},
                  {&EditUltimoAlbaran, "EditUltimoAlbaran", "Ult.Albarán Mar."},
                  {&EditPendienteFabricacion, "EditPendienteFabricacion", "Pte.Fabricar"},
                  {&EditCantidadMinimaEnvio, "EditCantidadMinimaEnvio", "C.Mín.Envío"},
                  {&EditUltimoAlbaranEnviado, "EditUltimoAlbaranEnviado", "Ult.Albarán"}};
    int i = 0;
    for (const auto& c : cifras) {
        *c.edit = edit(c.nombre, true);
        // Three label and box pairs per row, starting at row 2: the fifth entry (i = 4) lands in
        // row 3, with its label in column 2 and its box in column 3.
        g->addWidget(new QLabel(QString::fromUtf8(c.titulo), cabecera), 2 + i / 3, (i % 3) * 2);
        g->addWidget(*c.edit, 2 + i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    layout()->addWidget(cabecera);

    auto* barra = new QWidget(this);
    auto* h = new QHBoxLayout(barra);
    const auto boton = [&](const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QPushButton(texto, barra);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(ayuda);
        h->addWidget(b);
        return b;
    };
    pbAplicar = boton("pbAplicar", QStringLiteral("Aplicar"), QStringLiteral("Aplicar el rango seleccionado"));
    pbBuscar = boton("pbBuscar", QStringLiteral("Buscar"), QStringLiteral("Buscar el artículo por cualquier código (Ctrl+B)"));
    pbBuscar->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    pbActivar_CreacionPedidosIncondicional =
        boton("pbActivar_CreacionPedidosIncondicional", QStringLiteral("Incondicional"),
              QStringLiteral("Activar/Desactivar creación de pedidos incondicional"));
    // A toggle that starts pressed. Nothing happens on the click itself; pbConformeClick reads its
    // state when a new line is saved.
    pbActivar_CreacionPedidosIncondicional->setCheckable(true);
    pbActivar_CreacionPedidosIncondicional->setChecked(true);
    const auto caja = [&](const char* nombre, const QString& texto, bool marcada) {
        auto* c = new QCheckBox(texto, barra);
        c->setObjectName(QLatin1String(nombre));
        c->setChecked(marcada);
        h->addWidget(c);
        // clicked answers the user's action and not setChecked, so giving the box its initial
        // state does not trigger a load while the window is still being built.
        connect(c, &QCheckBox::clicked, this, [this] { AplicarSeleccion(); });
        return c;
    };
    VerPrevisto = caja("VerPrevisto", QStringLiteral("Ver Previsto"), false);
    VerPendiente = caja("VerPendiente", QStringLiteral("Ver Pendiente"), true);
    VerTerminado = caja("VerTerminado", QStringLiteral("Ver Terminado"), false);
    VerAnulado = caja("VerAnulado", QStringLiteral("Ver Anulado"), false);
    h->addStretch();
    pbAgregar = boton("pbAgregar", QStringLiteral("Agregar"), QStringLiteral("Agregar"));
    pbAgregar->setShortcut(QKeySequence(Qt::Key_F5));
    pbEliminar = boton("pbEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar"));
    pbEliminar->setShortcut(QKeySequence(Qt::Key_F6));
    pbConforme = boton("pbConforme", QStringLiteral("Conforme"), QStringLiteral("Aceptar y grabar los datos actuales"));
    pbCancelar = boton("pbCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar Edición"));
    pbRefrescar = boton("pbRefrescar", QStringLiteral("Refrescar"), QStringLiteral("Refrescar todas las tablas"));
    pbSalir = boton("pbSalir", QStringLiteral("Salir"), QStringLiteral("Cerrar"));
    layout()->addWidget(barra);

    connect(pbAplicar, &QPushButton::clicked, this, [this] { AplicarSeleccion(); });
    connect(pbBuscar, &QPushButton::clicked, this, [this] { pbBuscarClick(); });
    connect(pbAgregar, &QPushButton::clicked, this, [this] { pbAgregarClick(); });
    connect(pbEliminar, &QPushButton::clicked, this, [this] { Eliminar1Click(); });
    // Lines are typed one after another: an accepted new line opens the next one.
    connect(pbConforme, &QPushButton::clicked, this, [this] {
        // Must be read before the call: a successful pbConformeClick reloads the rows and
        // CargarFilas resets m_nueva to false.
        const bool nueva = m_nueva;
        if (pbConformeClick() && nueva)
            pbAgregarClick();
    });
    connect(pbCancelar, &QPushButton::clicked, this, [this] { pbCancelarClick(); });
    connect(pbRefrescar, &QPushButton::clicked, this, [this] { pbRefrescarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });
    // editingFinished comes with Return as well as with loss of focus, so a typed code is checked
    // in both cases.
    connect(EditCodigoArticulo, &QLineEdit::editingFinished, this, [this] { EditCodigoArticuloExit(); });
    connect(EditCodigoCliente, &QLineEdit::editingFinished, this, [this] { EditCodigoClienteExit(); });
    // The filter catches double clicks on the two code boxes, which QLineEdit does not offer as a
    // signal; see eventFilter.
    EditCodigoArticulo->installEventFilter(this);
    EditCodigoCliente->installEventFilter(this);
    // F11 searches among the order lines, whereas pbBuscar and Ctrl+B search for an article.
    auto* buscar = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(buscar, &QShortcut::activated, this, [this] { Buscar1Click(); });
    connect(SpinArticuloAnterior, &QToolButton::clicked, this, [this] { MoverArticulo(-1); });
    connect(SpinArticuloSiguiente, &QToolButton::clicked, this, [this] { MoverArticulo(1); });
    connect(SpinClienteAnterior, &QToolButton::clicked, this, [this] { MoverCliente(-1); });
    connect(SpinClienteSiguiente, &QToolButton::clicked, this, [this] { MoverCliente(1); });
}

// Builds the grid from kColumnasPedidoArticulo and connects its two signals: a changed cell goes
// to CeldaCambiada, and a change of row posts the pending one.
void TfPEDIPEDA::CrearRejilla()
{
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(int(std::size(kColumnasPedidoArticulo)));
    QStringList titulos;
    for (const auto& c : kColumnasPedidoArticulo)
        titulos << QString::fromUtf8(c.titulo);
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    layout()->addWidget(DBGrid1);
    // Columns the company does not use stay hidden.
    const bool versiones = m_servicio->ControlVersion();
    DBGrid1->setColumnHidden(Columna(QStringLiteral("Version")), !versiones);
    // An unset number of discounts shows the three, as the order window does.
    bool conDescuentos = false;
    // Only a whole number counts as a setting. A value of 2 hides Dto3, 1 hides Dto2 as well and 0
    // hides the three; an empty or non-numeric text, or no data module, leaves conDescuentos
    // false.
    int dtos = ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("NumeroDtosLineaVenta")).trimmed().toInt(&conDescuentos)
                           : 0;
    if (!conDescuentos)
        dtos = 3;
    DBGrid1->setColumnHidden(Columna(QStringLiteral("Dto3")), dtos < 3);
    DBGrid1->setColumnHidden(Columna(QStringLiteral("Dto2")), dtos < 2);
    DBGrid1->setColumnHidden(Columna(QStringLiteral("Dto1")), dtos <= 0);
    // The signal is also emitted when the program sets a cell's text, which is why painting runs
    // with m_cargando set.
    connect(DBGrid1, &QTableWidget::cellChanged, this, [this](int f, int c) { CeldaCambiada(f, c); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
        // Leaving the row being edited posts it; a refusal keeps the user on it.
        if (m_cargando || m_filaEdicion < 0 || fila == anterior || fila == m_filaEdicion)
            return;
        if (!pbConformeClick()) {
            // Going back to the pending row changes the current cell again; with the signals
            // blocked this handler is not entered a second time.
            QSignalBlocker bloqueo(DBGrid1);
            DBGrid1->setCurrentCell(m_filaEdicion, 0);
        }
    });
}

// Creates the line commands, the deletion shortcut and the table that ties production's windows to
// their menu entries. It needs DBGrid1 to exist.
void TfPEDIPEDA::CrearMenu()
{
    MenuLineas = new QMenu(this);
    MenuLineas->setObjectName(QStringLiteral("MenuLineas"));
    // Every command shares this path: the member function is called with a null sender, and the
    // same action is added to MenuLineas and to the grid, whose context menu is made of its own
    // actions.
    const auto accion = [&](const char* nombre, const QString& texto, void (TfPEDIPEDA::*manejador)(QObject*)) {
        auto* a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, [this, manejador] { (this->*manejador)(nullptr); });
        MenuLineas->addAction(a);
        DBGrid1->addAction(a);
        return a;
    };
    MarcarUltimoEnvioAceptado1 = accion("MarcarUltimoEnvioAceptado1", QStringLiteral("&Marcar Ultimo Albarán Enviado Aceptado"),
                                        &TfPEDIPEDA::MarcarUltimoEnvioAceptado1Click);
    CambiarFechaPedido1 = accion("CambiarFechaPedido1", QStringLiteral("&Cambiar Fecha Pedido"), &TfPEDIPEDA::CambiarFechaPedido1Click);
    VerDetalledeCantidadEnviadadelArtculo1 =
        accion("VerDetalledeCantidadEnviadadelArtculo1", QStringLiteral("Ver Detalle de Cantidad Enviada del &Artículo/Cliente"),
               &TfPEDIPEDA::VerDetalledeCantidadEnviadadelArtculo1Click);
    VerDetalledeCantidadEnviada1 = accion("VerDetalledeCantidadEnviada1", QStringLiteral("Ver &Detalle de Cantidad Enviada"),
                                          &TfPEDIPEDA::VerDetalledeCantidadEnviada1Click);
    MaestrodeRutas1 = accion("MaestrodeRutas1", QStringLiteral("Maestro de &Rutas"), &TfPEDIPEDA::MaestrodeRutas1Click);
    AccesoalaConsultadeDisponibilidad1 =
        accion("AccesoalaConsultadeDisponibilidad1", QStringLiteral("Consulta de &Disponibilidad de Componentes"),
               &TfPEDIPEDA::AccesoalaConsultadeDisponibilidad1Click);
    OperacionesenCursoporArtculo1 = accion("OperacionesenCursoporArtculo1", QStringLiteral("&Operaciones en Curso por Artículo"),
                                           &TfPEDIPEDA::OperacionesenCursoporArtculo1Click);
    LanzarunaOrdendeFabricacindelalneadepedido1 =
        accion("LanzarunaOrdendeFabricacindelalneadepedido1",
               QStringLiteral("&Lanzar una Orden de Fabricación de la línea de pedido"),
               &TfPEDIPEDA::LanzarunaOrdendeFabricacindelalneadepedido1Click);
    // Ctrl+Delete deletes the current line, never while it is being edited.
    auto* eliminar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete), DBGrid1);
    eliminar->setObjectName(QStringLiteral("EliminarLinea"));
    // The shortcut works just while the grid itself has the focus. In an open cell editor
    // Ctrl+Delete keeps its text-editing meaning.
    eliminar->setContext(Qt::WidgetShortcut);
    connect(eliminar, &QShortcut::activated, this, [this] {
        if (Editando() || !FilaActualValida() || !Confirmado(QStringLiteral("¿ Está seguro de querer eliminar la linea ?")))
            return;
        const int fila = DBGrid1->currentRow();
        QString error;
        if (!m_servicio->EliminarLinea(int(NumeroValor(Valor(fila, QStringLiteral("NumeroRegistro")))),
                                       int(NumeroValor(Valor(fila, QStringLiteral("Linea")))), error)) {
            MensajeAviso(QStringLiteral("¡No ha sido posible eliminar la línea!"));
            return;
        }
        // The reload takes the deleted line out of m_filas and refreshes the figures, which depend
        // on the lines.
        AplicarSeleccion();
    });
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Keyed by the class name under which the window is registered, the same name the click
    // handlers pass to AbrirVentanaProduccion. A new production entry needs both.
    m_ventanasProduccion = {{QStringLiteral("TfPRODRUTA"), MaestrodeRutas1},
                            {QStringLiteral("TfPRODCDIS"), AccesoalaConsultadeDisponibilidad1},
                            {QStringLiteral("TfPRODOFAR"), OperacionesenCursoporArtculo1},
                            {QStringLiteral("TfPRODORDA"), LanzarunaOrdendeFabricacindelalneadepedido1}};
}

// Production's windows are offered only once production has registered them.
void TfPEDIPEDA::ActivarVentanasProduccion()
{
    // An entry stays disabled when its class is not registered at this moment;
    // AbrirVentanaProduccion repeats the test when it is used.
    for (auto it = m_ventanasProduccion.cbegin(); it != m_ventanasProduccion.cend(); ++it)
        it.value()->setEnabled(TRegistroClases::Instance().TieneVentana(it.key()));
}

void TfPEDIPEDA::CrearMenuFichaPedidos()
{
    MainMenu1 = new TMainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    Ficha = CrearMenuFicha(this, MainMenu1);
}

// Switches the window between consulting and editing. The menu state depends on m_nueva, so
// callers set that flag first, as CargarFilas and pbAgregarClick do.
void TfPEDIPEDA::ActivarBotonesEdicion(bool Activar)
{
    AplicarEstadoMenuFicha(Ficha, Activar ? (m_nueva ? TEstadoMaestro::Insercion : TEstadoMaestro::Edicion)
                                          : TEstadoMaestro::Consulta,
                           ModuloDatos != nullptr);
    // The two groups are opposites: accepting and cancelling need a pending line, while
    // refreshing, deleting, adding and leaving are barred until it is settled.
    pbConforme->setEnabled(Activar);
    pbCancelar->setEnabled(Activar);
    for (QWidget* w : {static_cast<QWidget*>(pbRefrescar), static_cast<QWidget*>(pbEliminar),
                       static_cast<QWidget*>(pbAgregar), static_cast<QWidget*>(pbSalir)})
        w->setEnabled(!Activar);
}

int TfPEDIPEDA::Columna(const QString& Campo) const
{
    for (int i = 0; i < int(std::size(kColumnasPedidoArticulo)); ++i)
        if (Campo == QLatin1String(kColumnasPedidoArticulo[i].campo))
            return i;
    // An unknown field gives -1, which EscribirCelda tests before indexing the array.
    return -1;
}

QVariant TfPEDIPEDA::Valor(int Fila, const QString& Campo) const
{
    // The range test lets callers pass currentRow() as it is: with no current cell it is -1 and
    // the result is a null value.
    return Fila >= 0 && Fila < m_filas.size() ? m_filas[Fila].value(Campo) : QVariant();
}

// Gathers the header into the selection used by loading, checking, saving and the record commands,
// so they all work on the same set of lines.
TFiltroPedidosArticulo TfPEDIPEDA::Filtro() const
{
    TFiltroPedidosArticulo f;
    f.CodigoArticulo = EditCodigoArticulo->text().trimmed();
    // A blank or non-numeric customer becomes 0, which PrepararTabla treats as no condition on the
    // customer.
    f.CodigoCliente = EditCodigoCliente->text().trimmed().toInt();
    f.VerPrevisto = VerPrevisto->isChecked();
    f.VerPendiente = VerPendiente->isChecked();
    // The condition set with FiltrarRegistros lives in Table1; it is carried here so that the
    // service's reading respects it too.
    f.FiltroUsuario = Table1 ? Table1->FiltroUsuario() : QString();
    f.VerTerminado = VerTerminado->isChecked();
    f.VerAnulado = VerAnulado->isChecked();
    return f;
}

void TfPEDIPEDA::MostrarMensajes(const QStringList& Avisos, const QStringList& Informaciones)
{
    for (const QString& a : Avisos)
        MensajeAviso(a);
    for (const QString& i : Informaciones)
        MensajeInformacion(i);
}

// ---- Header ----

bool TfPEDIPEDA::ValidarCabecera(bool Articulo, bool Cliente)
{
    // The article goes first because resolving it can fill in the customer, which is then checked
    // in the same call when Cliente is also asked for.
    if (Articulo) {
        const TArticuloResuelto a = m_servicio->ResolverArticulo(EditCodigoArticulo->text().trimmed());
        if (!a.Existe) {
            MensajeAviso(QStringLiteral("¡El artículo no existe!"));
            return false;
        }
        // The resolved code may differ from the typed one, so the box is rewritten with the real
        // code before Filtro reads it.
        if (a.CodigoArticulo != EditCodigoArticulo->text())
            EditCodigoArticulo->setText(a.CodigoArticulo);
        // A code that also identifies a customer replaces the one in the box; 0 leaves it alone.
        if (a.CodigoCliente != 0)
            EditCodigoCliente->setText(QString::number(a.CodigoCliente));
    }
    // A blank customer is a valid selection and skips the check. Text that is not a whole number
    // is reported in the same way as an unknown customer.
    if (Cliente && !EditCodigoCliente->text().trimmed().isEmpty()) {
        bool ok = false;
        const int cliente = EditCodigoCliente->text().trimmed().toInt(&ok);
        if (!ok || !m_servicio->ExisteCliente(cliente)) {
            MensajeAviso(QStringLiteral("¡El cliente no existe!"));
            return false;
        }
        EditNombreCliente->setText(m_servicio->NombreCliente(cliente));
    }
    return true;
}

bool TfPEDIPEDA::AplicarSeleccion()
{
    // A pending line blocks the reload, since CargarFilas would throw it away. Nothing is loaded
    // either when the header is refused, so the grid keeps the previous rows.
    if (Editando() || !ValidarCabecera(true, true))
        return false;
    CargarFilas();
    MostrarCifras();
    DBGrid1->setFocus();
    return true;
}

void TfPEDIPEDA::CargarFilas()
{
    try {
        m_filas = m_servicio->Lineas(Filtro());
    } catch (const std::exception& e) {
        // A failed reading empties the grid instead of leaving rows that no longer match the
        // header; the rest of the method still runs and leaves a consistent state.
        m_filas.clear();
        MensajeAviso(QString::fromUtf8(e.what()));
    }
    // Any pending edit ends here without being written. pbCancelarClick relies on this to cancel.
    m_filaEdicion = -1;
    m_nueva = false;
    // While the flag is set, the cellChanged signals caused by painting are not taken for typing
    // by the user.
    m_cargando = true;
    DBGrid1->setRowCount(m_filas.size());
    for (int i = 0; i < m_filas.size(); ++i)
        PintarFila(i);
    m_cargando = false;
    // Comes after m_filaEdicion and m_nueva are reset, so the menus and buttons return to the
    // consulting state.
    ActivarBotonesEdicion(false);
}

void TfPEDIPEDA::MostrarCifras()
{
    const TFiltroPedidosArticulo f = Filtro();
    // Tells a blank customer from a customer typed as 0, which Filtro turns into the same number.
    const bool conCliente = !EditCodigoCliente->text().trimmed().isEmpty();
    const TCifrasPedidosArticulo c = m_servicio->Cifras(f.CodigoArticulo, f.CodigoCliente, conCliente);
    EditDescripcionArticulo->setText(c.Descripcion);
    EditCodigoAlternativo->setText(c.CodigoAlternativo);
    EditUltimoAlbaran->setText(c.UltimoAlbaranMarcado);
    EditUltimoAlbaranEnviado->setText(c.UltimoAlbaran);
    // Kept as a number for AccesoalaConsultadeDisponibilidad1Click, which would otherwise have to
    // parse the formatted text back.
    m_cantidadPendienteEnviar = c.PteEnviar;
    EditCantidadPteEnviar->setText(TextoCantidadArticulo(c.PteEnviar));
    EditDisponible->setText(TextoCantidadArticulo(c.Disponible));
    EditPendienteFabricacion->setText(TextoCantidadArticulo(c.PteFabricar));
    EditCantidadMinimaEnvio->setText(TextoCantidadArticulo(c.CantidadMinimaEnvio));
}

// Proposes the customer linked to the article. It just fills the boxes; the callers load the lines
// afterwards with AplicarSeleccion.
void TfPEDIPEDA::AsignarClienteArticulo()
{
    if (Editando())
        return;
    QString aviso;
    const int cliente = m_servicio->ClienteDelArticulo(EditCodigoArticulo->text().trimmed(), aviso);
    // When the article has no customer, or one that does not exist, the customer already in the
    // header is kept.
    if (cliente != 0 && m_servicio->ExisteCliente(cliente)) {
        EditCodigoCliente->setText(QString::number(cliente));
        EditNombreCliente->setText(m_servicio->NombreCliente(cliente));
    }
    // The notice is independent of the customer: it is shown whenever the service returns text.
    if (!aviso.isEmpty())
        MensajeInformacion(QStringLiteral("Aviso de Pedido de Cliente:\n") + aviso);
}

void TfPEDIPEDA::EditCodigoArticuloExit()
{
    // The article alone is checked first, so that the customer is looked up with the resolved
    // code. AplicarSeleccion then validates the pair.
    if (Editando() || !ValidarCabecera(true, false))
        return;
    AsignarClienteArticulo();
    AplicarSeleccion();
}

void TfPEDIPEDA::EditCodigoClienteExit()
{
    if (Editando())
        return;
    if (!ValidarCabecera(false, true)) {
        // A refused customer takes the focus back to its box and leaves the loaded lines
        // untouched.
        EditCodigoCliente->setFocus();
        return;
    }
    AplicarSeleccion();
}

// Paso is -1 for the previous article and 1 for the next. A null result means there is no
// neighbour that way, and the header stays as it was.
void TfPEDIPEDA::MoverArticulo(int Paso)
{
    if (Editando())
        return;
    const QVariant codigo = m_servicio->CodigoContiguo(QStringLiteral("ARTICULO"), EditCodigoArticulo->text().trimmed(), Paso);
    if (codigo.isNull()) {
        MensajeInformacion(Paso < 0 ? QStringLiteral("Está Vd. en el primer registro")
                                    : QStringLiteral("Está Vd. en el último registro"));
        return;
    }
    EditCodigoArticulo->setText(TextoValor(codigo).trimmed());
    // The customer is proposed again for each article reached, unlike MoverCliente, which keeps
    // the article.
    AsignarClienteArticulo();
    AplicarSeleccion();
}

void TfPEDIPEDA::MoverCliente(int Paso)
{
    if (Editando())
        return;
    const QString actual = EditCodigoCliente->text().trimmed();
    // A blank box is passed as null rather than 0, so having no starting point is not confused
    // with a customer code.
    const QVariant codigo = m_servicio->CodigoContiguo(QStringLiteral("CLIENTE"),
                                                       actual.isEmpty() ? QVariant() : QVariant(actual.toInt()), Paso);
    if (codigo.isNull()) {
        MensajeInformacion(Paso < 0 ? QStringLiteral("Está Vd. en el primer registro")
                                    : QStringLiteral("Está Vd. en el último registro"));
        return;
    }
    EditCodigoCliente->setText(QString::number(qint64(NumeroValor(codigo))));
    AplicarSeleccion();
}

void TfPEDIPEDA::pbBuscarClick(QObject*)
{
    if (Editando())
        return;
    QString texto;
    MensajePeticion(QStringLiteral("Introduzca el Código a buscar: "), texto);
    if (texto.trimmed().isEmpty())
        return;
    // The service looks the text up among the article's codes and gives back its own code, or an
    // empty text when nothing matches.
    const QString codigo = m_servicio->BuscarArticulo(texto.trimmed());
    if (codigo.isEmpty()) {
        MensajeInformacion(QStringLiteral("¡No existe el artículo!"));
        return;
    }
    EditCodigoArticulo->setText(codigo);
    // Goes on as if the code had been typed, with the same check, customer proposal and load.
    EditCodigoArticuloExit();
}

bool TfPEDIPEDA::eventFilter(QObject* Objeto, QEvent* Evento)
{
    const bool articulo = Objeto == EditCodigoArticulo;
    // Everything except a double click on one of the two code boxes, outside an edit, takes its
    // normal course.
    if (Evento->type() != QEvent::MouseButtonDblClick || (!articulo && Objeto != EditCodigoCliente) || Editando())
        return TForm::eventFilter(Objeto, Evento);
    const QVariant r = articulo ? BuscarRegistro(QStringLiteral("ARTICULO"), 2) : BuscarRegistro(QStringLiteral("CLIENTE"), 0);
    if (!r.isNull()) {
        // The search may give a single value or a list of key values; the code is then the first
        // of the list.
        const QVariant codigo = r.typeId() == QMetaType::QVariantList ? r.toList().value(0) : r;
        static_cast<QLineEdit*>(Objeto)->setText(ValorATexto(codigo).trimmed());
        AplicarSeleccion();
    }
    // The double click is consumed even when the search is cancelled, so the box does not also
    // select a word.
    return true;
}

void TfPEDIPEDA::Buscar1Click(QObject*)
{
    if (Editando())
        return;
    const QVariant r = BuscarRegistro(QStringLiteral("LPEDIDO"), 0);
    if (r.isNull())
        return;
    // Both shapes of the answer are brought to a list: the order number first, the line second. A
    // missing second value would read as 0.
    const QVariantList clave = r.typeId() == QMetaType::QVariantList ? r.toList() : QVariantList{r};
    QString articulo;
    int cliente = 0;
    if (!m_servicio->ArticuloClienteDeLinea(clave.value(0).toString().trimmed().toInt(),
                                            clave.value(1).toString().trimmed().toInt(), articulo,
                                            cliente))
        return;
    // The header moves to the article and customer of the line found; the whole selection is
    // loaded, not just that line.
    EditCodigoArticulo->setText(articulo);
    EditCodigoCliente->setText(QString::number(cliente));
    AplicarSeleccion();
}

// ---- Grid ----

void TfPEDIPEDA::PintarFila(int Fila)
{
    // CargarFilas calls this with the flag already set, so the earlier value is put back at the
    // end instead of false. Otherwise the first painted row would let the signals of the following
    // ones through.
    const bool cargando = m_cargando;
    m_cargando = true;
    const QVariantMap& f = m_filas[Fila];
    for (int c = 0; c < int(std::size(kColumnasPedidoArticulo)); ++c) {
        const TColumnaPedidoArticulo& col = kColumnasPedidoArticulo[c];
        const QString campo = QLatin1String(col.campo);
        QVariant v = f.value(campo);
        // Until it is saved, a new line's customer order number lives in m_suPedidoNumero and not
        // in the row, so the cell is drawn from there.
        if (campo == QLatin1String("SuPedido") && m_nueva && Fila == m_filaEdicion)
            v = m_suPedidoNumero;
        // Existing items are reused, so repainting after a correction changes their contents
        // without replacing them.
        auto* item = DBGrid1->item(Fila, c);
        if (!item) {
            item = new QTableWidgetItem;
            DBGrid1->setItem(Fila, c, item);
        }
        item->setText(TextoCelda(v, col.tipo));
        Qt::ItemFlags flags = item->flags() | Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        // Both cases set the flag explicitly because a reused item keeps its earlier flags.
        item->setFlags(col.soloLectura ? flags & ~Qt::ItemIsEditable : flags | Qt::ItemIsEditable);
        if (col.tipo != TTipoColumnaArticulo::Texto)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (campo == QLatin1String("FechaEntrega") || campo == QLatin1String("CantidadPendiente"))
            item->setBackground(QColor(255, 213, 213));
        if (campo == QLatin1String("Estado")) {
            // Green for Previsto, red for Pendiente, grey for Anulado; Terminado and any other
            // text fall to blue.
            const QString estado = TextoValor(v).trimmed();
            item->setForeground(estado == QLatin1String("Previsto")    ? ColorLegible(0, 128, 0)
                                : estado == QLatin1String("Pendiente") ? ColorLegible(255, 0, 0)
                                : estado == QLatin1String("Anulado")   ? ColorLegible(128, 128, 128)
                                                                       : ColorLegible(0, 0, 255));
        }
    }
    m_cargando = cargando;
}

void TfPEDIPEDA::CeldaCambiada(int Fila, int Columna)
{
    // Ignores changes made by the painting itself and positions that have no row behind them.
    if (m_cargando || Fila < 0 || Fila >= m_filas.size() || Columna < 0)
        return;
    EscribirCelda(Fila, QLatin1String(kColumnasPedidoArticulo[Columna].campo), DBGrid1->item(Fila, Columna)->text());
}

// Writes one cell into its row in memory and opens the edit on the first one. It returns false
// when the column is read-only or the value is refused; the database is not written until
// pbConformeClick.
bool TfPEDIPEDA::EscribirCelda(int Fila, const QString& Campo, const QString& Texto)
{
    const int columna = Columna(Campo);
    if (Fila < 0 || Fila >= m_filas.size() || columna < 0 || kColumnasPedidoArticulo[columna].soloLectura)
        return false;
    if (m_filaEdicion >= 0 && Fila != m_filaEdicion) {
        if (!pbConformeClick())
            return false;
    }
    if (m_filaEdicion < 0) {
        m_filaEdicion = Fila;
        // The row as it was before its first change. ComprobarLinea and GrabarLinea receive it
        // beside the new values, so it must not be refreshed on later cells of the same edit.
        m_anterior = m_filas[Fila];
        ActivarBotonesEdicion(true);
    }
    QVariant valor;
    // The change is tried on a copy, so a refused value never reaches m_filas.
    QVariantMap linea = m_filas[Fila];
    TComprobacionLineaArticulo c;
    if (!ValorCelda(Texto, kColumnasPedidoArticulo[columna].tipo, valor)) {
        c.Errores << QStringLiteral("¡ El valor \"") + Texto + QStringLiteral("\" de la columna \"") +
                         QString::fromUtf8(kColumnasPedidoArticulo[columna].titulo) + QStringLiteral("\" no es correcto !");
    } else {
        linea.insert(Campo, valor);
        // The service gets the name of the changed field along with the whole line, the earlier
        // one and the current selection.
        c = m_servicio->ComprobarLinea(linea, m_anterior, Campo, Filtro(), m_nueva, m_suPedidoNumero);
    }
    if (!c.Valida()) {
        MensajeAviso(c.Errores.join(QLatin1Char('\n')));
        // Repainting from m_filas puts the last accepted value back over the rejected text. The
        // row stays in edit, so other cells already accepted are not lost.
        PintarFila(Fila);
        return false;
    }
    m_filas[Fila] = linea;
    PintarFila(Fila);
    MostrarMensajes(c.Avisos, c.Informaciones);
    return true;
}

// Adds a line that exists only in m_filas until it is accepted. The current row serves as a model:
// its order number goes to LineaNueva and suggests the customer's order number.
void TfPEDIPEDA::pbAgregarClick(QObject*)
{
    if (Editando())
        return;
    const int actual = DBGrid1->currentRow();
    const int numeroDup = int(NumeroValor(Valor(actual, QStringLiteral("NumeroRegistro"))));
    // Copied before the new row is appended and becomes current; it stays empty when the current
    // row holds no stored order.
    m_duplicado = FilaActualValida() ? m_filas.value(actual) : QVariantMap();
    const TFiltroPedidosArticulo f = Filtro();
    QVariantMap linea = m_servicio->LineaNueva(f.CodigoArticulo, f.CodigoCliente, numeroDup);
    // With the duplicating mode on, the values of the copied row are combined with the blank line;
    // without a valid row the plain new line is used.
    if (AgregarConDuplicacionActivo() && !m_duplicado.isEmpty())
        linea = TPedidosPorArticulo::LineaDuplicada(linea, m_duplicado);
    m_suPedidoNumero = numeroDup != 0 ? m_servicio->SuPedidoDeOrden(numeroDup) : QString();
    // The prompt starts with the suggested number and writes the answer back into the same
    // variable, which both PintarFila and pbConformeClick read.
    MensajePeticion(QStringLiteral("Introduzca Su Pedido: "), m_suPedidoNumero);
    m_filas << linea;
    m_anterior = linea;
    m_filaEdicion = m_filas.size() - 1;
    // Set before painting and before the buttons: PintarFila uses it to show the customer's order
    // number and ActivarBotonesEdicion to choose insertion.
    m_nueva = true;
    m_cargando = true;
    DBGrid1->setRowCount(m_filas.size());
    m_cargando = false;
    PintarFila(m_filaEdicion);
    ActivarBotonesEdicion(true);
    {
        QSignalBlocker bloqueo(DBGrid1);
        DBGrid1->setCurrentCell(m_filaEdicion, 0);
    }
    DBGrid1->setFocus();
}

// Writes the pending line. True means that nothing is left pending, which includes having had
// nothing to write, so callers can use it as permission to go on.
bool TfPEDIPEDA::pbConformeClick(QObject*)
{
    if (m_filaEdicion < 0)
        return true;
    QVariantMap linea = m_filas[m_filaEdicion];
    TResultadoPedidosArticulo r;
    bool ok = false;
    // Copied now because CargarFilas clears m_nueva further down.
    const bool nueva = m_nueva;
    if (nueva) {
        TDestinoLineaNueva destino;
        destino.SuPedido = m_suPedidoNumero;
        destino.Incondicional = pbActivar_CreacionPedidosIncondicional->isChecked();
        const int cliente = int(NumeroValor(linea.value(QStringLiteral("CodigoCliente"))));
        // The series is asked for only if all three hold: a customer order number was given,
        // numbering by series is active, and the line needs an order header that does not exist
        // yet. The prompt suggests the first series.
        if (!m_suPedidoNumero.trimmed().isEmpty() && m_servicio->SeriesActivas() &&
            m_servicio->NecesitaCabecera(cliente, destino)) {
            destino.TextoSerie = m_servicio->PrimeraSerie();
            MensajePeticion(QStringLiteral("Introduzca la Serie por Defecto:"), destino.TextoSerie);
        }
        ok = m_servicio->GrabarLineaNueva(linea, destino, Filtro(), r);
    } else {
        ok = m_servicio->GrabarLinea(linea, m_anterior, Filtro(), r);
    }
    if (!ok) {
        // After a refusal the rows are not reloaded, so the line stays pending with its typed
        // values and can be corrected or cancelled.
        MensajeAviso(r.Error);
        return false;
    }
    // The customer's notice belongs to the opening of an order; lines added to an existing one do
    // not repeat it.
    if (r.CabeceraNueva && !r.TextoAvisoCliente.isEmpty())
        MensajeInformacion(QStringLiteral("Aviso de Pedido:\n") + r.TextoAvisoCliente);
    MostrarMensajes(r.Avisos, {});
    CargarFilas();
    MostrarCifras();
    // The reload may change the line's position, so it is found again by order and line number. If
    // the selection no longer includes it, for instance after its state changed to a hidden one,
    // no row is selected here.
    for (int i = 0; i < m_filas.size(); ++i)
        if (NumeroValor(m_filas[i].value(QStringLiteral("NumeroRegistro"))) == r.NumeroRegistro &&
            NumeroValor(m_filas[i].value(QStringLiteral("Linea"))) == r.Linea) {
            QSignalBlocker bloqueo(DBGrid1);
            DBGrid1->setCurrentCell(i, 0);
        }
    return true;
}

void TfPEDIPEDA::pbCancelarClick(QObject*)
{
    if (!Editando())
        return;
    // Reading the rows again is the undo: changed cells return to the stored values and an unsaved
    // new line disappears.
    CargarFilas();
}

void TfPEDIPEDA::pbRefrescarClick(QObject*)
{
    if (!Editando())
        AplicarSeleccion();
}

void TfPEDIPEDA::Eliminar1Click(QObject*)
{
    if (Editando() || !FilaActualValida())
        return;
    if (!Confirmado(QStringLiteral("¿ Está seguro de querer eliminar el registro ?")))
        return;
    // The key is taken from the row in memory, and the reload that follows a deletion also renews
    // the figures.
    const int fila = DBGrid1->currentRow();
    QString error;
    if (!m_servicio->EliminarLinea(int(NumeroValor(Valor(fila, QStringLiteral("NumeroRegistro")))),
                                   int(NumeroValor(Valor(fila, QStringLiteral("Linea")))), error)) {
        MensajeAviso(QStringLiteral("¡ Este registro no puede eliminarse !"));
        return;
    }
    AplicarSeleccion();
}

bool TfPEDIPEDA::FilaActualValida() const
{
    const int fila = DBGrid1->currentRow();
    // A row counts as a stored line only with an order number other than 0, so commands that need
    // a key refuse the rest.
    return fila >= 0 && fila < m_filas.size() && NumeroValor(Valor(fila, QStringLiteral("NumeroRegistro"))) != 0;
}

// ---- Line tools ----

void TfPEDIPEDA::MarcarUltimoEnvioAceptado1Click(QObject*)
{
    if (Editando())
        return;
    QString respuesta;
    MensajePeticion(QStringLiteral("Introduzca el Ultimo Número de Albarán de Envío Aceptado: "), respuesta);
    // A blank answer leaves everything as it was; other text must pass as a whole number before it
    // is converted.
    if (respuesta.trimmed().isEmpty() || !EsEnteroValido(respuesta.trimmed(), QStringLiteral("Ultimo Albaran")))
        return;
    const TFiltroPedidosArticulo f = Filtro();
    // Applies to the article and customer of the header, not to the current row. The reload shows
    // the new last delivery note.
    m_facturacion->MarcarUltimoAlbaranEnvioAceptado(f.CodigoArticulo, f.CodigoCliente, respuesta.trimmed().toInt());
    AplicarSeleccion();
}

// Shows the deliveries of the header's whole selection, whereas VerDetalledeCantidadEnviada1Click
// shows those of the current line. Reading and showing share the try, so a failure in either ends
// in a warning.
void TfPEDIPEDA::VerDetalledeCantidadEnviadadelArtculo1Click(QObject*)
{
    const TFiltroPedidosArticulo f = Filtro();
    try {
        const QList<TEnvioHistorial> envios = m_servicio->HistorialEnvios(f.CodigoArticulo, f.CodigoCliente);
        MostrarLista(TPedidosPorArticulo::DefinicionHistorial(f.CodigoArticulo, f.CodigoCliente),
                     TPedidosPorArticulo::DatosHistorial(envios));
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
}

void TfPEDIPEDA::VerDetalledeCantidadEnviada1Click(QObject*)
{
    if (!FilaActualValida())
        return;
    const int fila = DBGrid1->currentRow();
    const TDetallePedido d = TMDPedidos::DetalleCantidadEnviada(int(NumeroValor(Valor(fila, QStringLiteral("NumeroRegistro")))),
                                                                int(NumeroValor(Valor(fila, QStringLiteral("Linea")))));
    // Both the main window and its database can be missing; either way the pointer is null and the
    // warning below is given without trying the query.
    TSqlConnection* conexion = fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion() : nullptr;
    if (!conexion ||
        !TfGENEVDET::VerConsulta(conexion, d.Titulo, d.Columnas, d.CamposTotalizadores, d.Sql, d.Parametros, MostrarVisor))
        MensajeAviso(QStringLiteral("¡Imposible ejecutar la sentencia SQL!"));
}

// Changes the date of all the lines in the header's selection, not just the current one, hence the
// confirmation before asking for it.
void TfPEDIPEDA::CambiarFechaPedido1Click(QObject*)
{
    if (Editando() || m_filas.isEmpty())
        return;
    if (!Confirmado(QStringLiteral("¿ Está seguro de querer cambiar la fecha de los pedidos ?")))
        return;
    // Today is suggested in the same day/month/year format as the grid.
    QString texto = Reloj::Hoy().toString(kFormatoFechaArticulo);
    MensajePeticion(QStringLiteral("Introduzca la nueva fecha de pedido"), texto);
    const QDateTime fecha = TextoAFechaHora(texto.trimmed());
    if (EsFechaVacia(fecha)) {
        MensajeAviso(QStringLiteral("¡ La fecha introducida no es válida !"));
        return;
    }
    // Declared outside the try so that it is empty after an exception: the warning is shown, no
    // rejected lines are listed and the reload still takes place.
    TResultadoCambioFecha r;
    try {
        r = m_servicio->CambiarFechaPedido(Filtro(), fecha);
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
    }
    if (!r.Rechazadas.isEmpty())
        MensajeAviso(QStringLiteral("Las siguientes líneas no han cambiado de fecha:\n") + r.Rechazadas.join(QLatin1Char('\n')));
    AplicarSeleccion();
}

// Opens a production window knowing just its registered name. It does nothing, and says nothing,
// when the class is not registered, the user lacks access to the program or the window cannot be
// created.
void TfPEDIPEDA::AbrirVentanaProduccion(const QString& Clase, const QString& Programa, const QVariantMap& Preset,
                                        bool Aplicar)
{
    if (!TRegistroClases::Instance().TieneVentana(Clase))
        return;
    if (!Programa.isEmpty() && ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Programa))
        return;
    TForm* ventana = TRegistroClases::Instance().CrearVentana(Clase, nullptr);
    if (!ventana)
        return;
    // Values are handed over by property name. Qt accepts an undeclared name without an error, as
    // a dynamic property, so a misspelt key would go unnoticed.
    for (auto it = Preset.cbegin(); it != Preset.cend(); ++it)
        ventana->setProperty(it.key().toUtf8().constData(), it.value());
    ventana->show();
    // Called by name because the window's class is unknown here. It comes after the properties so
    // that the window applies the values just given.
    if (Aplicar)
        QMetaObject::invokeMethod(ventana, "pbAplicarClick");
}

void TfPEDIPEDA::MaestrodeRutas1Click(QObject*)
{
    AbrirVentanaProduccion(QStringLiteral("TfPRODRUTA"), QStringLiteral("Maestro de Rutas"),
                           {{QStringLiteral("CodigoArticulo"), EditCodigoArticulo->text().trimmed()}}, false);
}

void TfPEDIPEDA::AccesoalaConsultadeDisponibilidad1Click(QObject*)
{
    const int fila = DBGrid1->currentRow();
    // The route follows from the article and version of the current row, while the article passed
    // below comes from the header.
    const QString ruta = m_pedidos->Almacen().VersionARuta(TextoValor(Valor(fila, QStringLiteral("CodigoArticulo"))).trimmed(),
                                                           TextoValor(Valor(fila, QStringLiteral("Version"))));
    AbrirVentanaProduccion(QStringLiteral("TfPRODCDIS"), QStringLiteral("Consulta de Disponibilidad de Componentes"),
                           {{QStringLiteral("CodigoArticulo"), EditCodigoArticulo->text().trimmed()},
                            {QStringLiteral("CodigoRuta"), ruta},
                            {QStringLiteral("Cantidad"), m_cantidadPendienteEnviar}},
                           true);
}

void TfPEDIPEDA::OperacionesenCursoporArtculo1Click(QObject*)
{
    AbrirVentanaProduccion(QStringLiteral("TfPRODOFAR"), QStringLiteral("Operaciones en Curso por Artículo"),
                           {{QStringLiteral("CodigoArticulo"), EditCodigoArticulo->text().trimmed()}}, true);
}

// The launch window is production's: this window checks the line, asks, and hands it the
// line's request; the manufacturing order and the line's NumeroOrden are production's to write.
void TfPEDIPEDA::LanzarunaOrdendeFabricacindelalneadepedido1Click(QObject*)
{
    // A pending line may differ from what is stored, and the request is built from the stored
    // line's key, so the edit has to be settled first.
    if (Editando()) {
        MensajeAviso(QStringLiteral("¡Debe cancelar o confirmar la edición previamente!"));
        return;
    }
    if (!FilaActualValida() || !TRegistroClases::Instance().TieneVentana(QStringLiteral("TfPRODORDA")))
        return;
    const int fila = DBGrid1->currentRow();
    TLanzamientoLineaPedido lanzamiento;
    QString error;
    // The service either fills the request or gives the reason for refusing. Asking for
    // confirmation comes later, so the user is not asked about a line that cannot be launched.
    if (!m_servicio->DatosLanzamiento(int(NumeroValor(Valor(fila, QStringLiteral("NumeroRegistro")))),
                                      int(NumeroValor(Valor(fila, QStringLiteral("Linea")))), lanzamiento, error)) {
        MensajeAviso(error);
        return;
    }
    if (!Confirmado(QStringLiteral("¿Realmente desea lanzar una Orden de Fabricación?")))
        return;
    AbrirLanzamientoOrdenFabricacion(lanzamiento);
}

// ---- The framework's record commands ----

void TfPEDIPEDA::AgregarClick(QObject* Sender)
{
    pbAgregarClick(Sender);
}

bool TfPEDIPEDA::AgregarConDuplicacionActivo() const
{
    // The mode is recognised by the caption of the menu entry, so changing that text in the menu
    // without changing it here would turn duplication off.
    return Ficha.Agregar && Ficha.Agregar->Caption() == QStringLiteral("&Agregar con Duplicación");
}

void TfPEDIPEDA::IrPanelControl1Click(QObject*)
{
    pbSalir->setFocus(Qt::OtherFocusReason);
}

void TfPEDIPEDA::pbSalirClick(QObject*)
{
    if (!Editando())
        Close();
}

// Brings Table1 to the header's selection before a framework command uses it. False means that
// there is no article or that the table could not be opened, and the callers then stop.
bool TfPEDIPEDA::PrepararTabla()
{
    const TFiltroPedidosArticulo f = Filtro();
    if (f.CodigoArticulo.isEmpty())
        return false;
    // The header's selection as the table's own condition: literals quoted, the customer an
    // integer, the states constants.
    QString donde = QStringLiteral("CodigoArticulo = ") + EntreComillas(f.CodigoArticulo);
    if (f.CodigoCliente != 0)
        donde += QStringLiteral(" AND CodigoCliente = ") + QString::number(f.CodigoCliente);
    // Hidden states are excluded one by one. For article A1, customer 5 and only Pendiente
    // visible, the condition asks for A1 and 5 and for a state other than Previsto, Terminado and
    // Anulado. With customer 0 that part is left out.
    for (const QString& estado : {QStringLiteral("Previsto"), QStringLiteral("Pendiente"), QStringLiteral("Terminado"),
                                  QStringLiteral("Anulado")})
        if (!f.EstadoVisible(estado))
            donde += QStringLiteral(" AND Estado <> ") + EntreComillas(estado);
    try {
        // The condition is assigned only when it differs, and an open table is refreshed so that
        // it includes lines changed through the service.
        if (Table1->FiltroWHERE() != donde)
            Table1->SetFiltroWHERE(donde);
        if (!Table1->Filtered())
            Table1->SetFiltered(true);
        if (!Table1->Active())
            Table1->Open();
        else
            Table1->Refresh();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return false;
    }
    return Table1->Active();
}

void TfPEDIPEDA::FiltrarRegistros1Click(QObject*)
{
    if (Editando() || !Ficha.FiltrarRegistros1->Enabled() || !PrepararTabla())
        return;
    // The filter chosen here stays in Table1; the load that follows picks it up through Filtro, so
    // the grid shows the filtered lines.
    FiltrarRegistros(Table1);
    AplicarSeleccion();
}

void TfPEDIPEDA::CopiarRegistrosaOtrasEmpresas1Click(QObject*)
{
    if (Editando() || !Ficha.CopiarRegistrosaOtrasEmpresas1->Enabled() || !PrepararTabla())
        return;
    // Works on the table as PrepararTabla leaves it, so the lines offered for copying are those of
    // the header's selection.
    CopiarTablaAOtrasEmpresas(Table1, {}, {});
}

void TfPEDIPEDA::ListadoProgramable1Click(QObject*)
{
    // The listing receives the data set already limited to the selection; PrepararTabla comes last
    // so the table is not opened for a disabled command.
    if (ModuloDatos && Ficha.ListadoProgramable1->Enabled() && PrepararTabla())
        ModuloDatos->ListadoProgramableTabla(Table1->DataSet());
}

void TfPEDIPEDA::DocumentacionElectronica1Click(QObject*)
{
    if (!ModuloDatos || Editando() || !Ficha.DocumentacionElectronica1->Enabled() || !FilaActualValida())
        return;
    const int fila = DBGrid1->currentRow();
    ModuloDatos->DocumentacionElectronica(
        Table1->TableName(), QString::number(qint64(NumeroValor(Valor(fila, QStringLiteral("NumeroRegistro"))))) +
                                 QLatin1Char('|') + QString::number(qint64(NumeroValor(Valor(fila, QStringLiteral("Linea"))))));
}

// Each line goes through the window's own deletion (its order's state with it, its refusals);
// a line refused stays and its reason is offered with the others at the end.
void TfPEDIPEDA::EliminacionMultiple1Click(QObject*)
{
    if (!ModuloDatos || Editando() || !Ficha.EliminacionMultiple1->Enabled() || m_filas.isEmpty())
        return;
    // The framework gets two callbacks, one that lists the keys and one that deletes a key. Both
    // capture this window, whose rows and service they use.
    ModuloDatos->EliminacionMultipleRegistros(
        QString(),
        [this] {
            // The keys are those of the rows loaded in the grid, as pairs of order number and line
            // number; the deleting callback reads them in that order.
            QVariantList claves;
            for (const QVariantMap& f : m_filas)
                claves << QVariant(QVariantList{f.value(QStringLiteral("NumeroRegistro")), f.value(QStringLiteral("Linea"))});
            return claves;
        },
        [this](const QVariant& Clave) {
            const QVariantList k = Clave.toList();
            QString error;
            if (m_servicio->EliminarLinea(int(NumeroValor(k.value(0))), int(NumeroValor(k.value(1))), error))
                return true;
            // An exception is how a refusal reaches the caller, with the service's reason or a
            // general text when it gives none.
            throw std::runtime_error((error.isEmpty() ? QStringLiteral("¡ Este registro no puede eliminarse !") : error)
                                         .toStdString());
        });
    // One reload after the whole run, so m_filas does not change while its keys are being
    // processed.
    AplicarSeleccion();
}
