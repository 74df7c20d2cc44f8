/*
 * Lets the user pick lines of a supplier's pending orders for a goods receipt and hands the picked
 * lines back to the caller. The lines live in memory in m_lineas: loading replaces them, while
 * ticking and typing change them, and the grids are redrawn from them. DBGrid1 lists the orders,
 * DBGrid2 the lines of the current one, and m_filas ties each row of DBGrid2 to its place in
 * m_lineas. Lines come either by supplier or by spreading a quantity of one article over the
 * pending lines. ImportacionPedidos runs Preparar, then the dialog, then reads LineasElegidas. The
 * dialog's own queries just read.
 */
#include "purchasing/receipts/windows/TfCCOMIPED.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/TextoPantalla.h"
#include "platform/db/SqlConnection.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The position in this list is the column number in DBGrid2. kTitulosLineasC and the values built
// in MostrarLineas follow the same order of 11 entries, so a column has to be added or moved in
// all three.
const QStringList kColumnasLineasC = {"VSeleccionado", "CodigoArticulo",  "Descripcion", "Cantidad",
                                      "Estado",        "FechaEntrega",    "CodigoArticulo2", "CantidadRecibida",
                                      "Precio",        "NumeroLote",      "FechaCaducidad"};
const QStringList kTitulosLineasC = {"VS",     "Artículo", "Descripción", "Cantidad",     "Estado",      "FechaEntrega",
                                     "Artículo Op. Ext.", "C.Recibida", "Precio", "N.Lote/Serie", "F.Caducidad"};
// Decides which cells open an editor and on which columns a double click doesn't toggle the line.
// A name added here also needs a branch in EditarCelda, or the typed text is lost at the next
// redraw.
const QStringList kEditablesC = {"Cantidad", "Estado", "NumeroLote", "FechaCaducidad", "Precio"};
// For display alone: whether a line is chosen is kept in Seleccionada, and whether an order is
// ticked in ListaPedidoSeleccionado.
const QString kMarca = QStringLiteral("\u2714");

QToolButton* BotonSelector(QWidget* padre, const char* nombre, const QString& ayuda)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    b->setText(ayuda);
    return b;
}

// A number typed in the local format (decimal comma), or with a point; 0 when unreadable.
double NumeroTecleado(const QString& Texto)
{
    // The Spanish format is tried first, so "12,5" gives 12.5 and "12.500" gives 12500, the point
    // being the thousands separator.
    bool ok = false;
    const double n = QLocale(QLocale::Spanish).toDouble(Texto.trimmed(), &ok);
    if (ok)
        return n;
    // Reached when the Spanish reading fails: in "12.5" the point doesn't separate a group of
    // three digits, so it is read here as a decimal point and gives 12.5. Empty text fails both
    // readings and gives 0.
    const double m = Texto.trimmed().toDouble(&ok);
    return ok ? m : 0;
}

// 12.5 becomes "12,50". The rounding touches the display alone; the line keeps its full value
// until the cell itself is edited.
QString TextoNumero(double Valor) { return QLocale(QLocale::Spanish).toString(Valor, 'f', 2); }
} // namespace

// Preparar compares the remembered mode with kModoArticulo only, so an empty mode, as at program
// start, counts as selection by supplier.
const QString TfCCOMIPED::kModoProveedor = QStringLiteral("Proveedor");
const QString TfCCOMIPED::kModoArticulo = QStringLiteral("Articulo-Cantidad");

// One value for the whole program, shared by all instances of the dialog, so the last supplier is
// offered again at the next opening. It is returned by reference so that it can be assigned. 0
// means none yet, and Preparar then takes the first supplier.
int& TfCCOMIPED::CodigoProveedorImportacion()
{
    static int codigo = 0;
    return codigo;
}

QString& TfCCOMIPED::ModalidadImportacion()
{
    static QString modo;
    return modo;
}

// Database must not be null, since its connection is taken right here, and it has to outlive the
// dialog, which goes on using it through m_db.
TfCCOMIPED::TfCCOMIPED(TXOQDatabase* Database, QWidget* parent)
    : QDialog(parent)
    , m_db(Database)
    , m_seleccion(Database->Conexion())
{
    setObjectName(QStringLiteral("fCCOMIPED"));
    setWindowTitle(QStringLiteral("Seleccionar los Pedidos a Incorporar"));
    resize(760, 385);
    // The search and the text prompt are held as replaceable functions, so a caller can supply the
    // answers without opening a window.
    Buscar = [](const QString& Tabla, const QString& Filtro) { return BuscarRegistroConFiltro(Tabla, 0, Filtro); };
    PedirTexto = [](const QString& Texto) {
        QString respuesta;
        MensajePeticion(Texto, respuesta);
        return QVariant(respuesta);
    };
    CrearControles();
}

TfCCOMIPED::~TfCCOMIPED() = default;

// Creates the controls first and connects them afterwards, so the handlers find every grid and
// button in place.
void TfCCOMIPED::CrearControles()
{
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    pbConmutar = BotonSelector(this, "pbConmutar",
                               QStringLiteral("Conmutar entre Seleccion por Proveedor o Por Artículo/Cantidad"));
    pbConmutar->setCheckable(true);
    pbSeleccionar2_PorArticuloCantidad =
        BotonSelector(this, "pbSeleccionar2_PorArticuloCantidad", QStringLiteral("Seleccionar un Artículo/Cantidad"));
    pbBuscar_UnPedido = BotonSelector(this, "pbBuscar_UnPedido", QStringLiteral("Seleccionar un Pedido concreto"));
    for (QToolButton* b : {pbConmutar, pbSeleccionar2_PorArticuloCantidad, pbBuscar_UnPedido})
        barra->addWidget(b);
    barra->addStretch();
    raiz->addLayout(barra);

    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Proveedor"), this));
    EditCodigoProveedor = new QLineEdit(this);
    EditCodigoProveedor->setObjectName(QStringLiteral("EditCodigoProveedor"));
    EditNombreProveedor = new QLabel(this);
    EditNombreProveedor->setObjectName(QStringLiteral("EditNombreProveedor"));
    fila->addWidget(EditCodigoProveedor);
    fila->addWidget(EditNombreProveedor, 1);
    raiz->addLayout(fila);

    // Column 0 holds the tick and column 1 the order number, which PedidoActual and
    // DBGrid1DblClick read back from the cell's text. Moving either column means changing those
    // methods too.
    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({"VS", "Núm.Pedido", "Fecha", "Nuestro Pedido", "Estado"});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setToolTip(QStringLiteral("Haga doble clic para activar/desactivar los registros de pedido"));
    raiz->addWidget(DBGrid1, 1);
    DBGrid2 = new QTableWidget(0, int(kColumnasLineasC.size()), this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setHorizontalHeaderLabels(kTitulosLineasC);
    DBGrid2->setToolTip(QStringLiteral("Haga doble clic para activar/desactivar las lineas del pedido"));
    raiz->addWidget(DBGrid2, 2);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    pbConforme = new QPushButton(QStringLiteral("&Conforme"), this);
    pbConforme->setObjectName(QStringLiteral("pbConforme"));
    pbConforme->setToolTip(QStringLiteral("Incorpora los pedidos señalados al albarán"));
    pbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    pbCancelar->setObjectName(QStringLiteral("pbCancelar"));
    pbCancelar->setToolTip(QStringLiteral("Cancela el proceso"));
    botones->addWidget(pbConforme);
    botones->addWidget(pbCancelar);
    raiz->addLayout(botones);

    connect(pbConforme, &QPushButton::clicked, this, &QDialog::accept);
    connect(pbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Fires on Enter and when the focus leaves the field. If the focus went to Cancel the check is
    // skipped, so a wrong supplier code can't hold up the user who is leaving. The filter is
    // cleared because a typed supplier asks for all of his orders, not for the one found by an
    // earlier search.
    connect(EditCodigoProveedor, &QLineEdit::editingFinished, this, [this] {
        if (!pbCancelar->hasFocus()) {
            m_pedidosFiltro.clear();
            SalirProveedor();
        }
    });
    connect(pbConmutar, &QToolButton::clicked, this, [this] { pbConmutarClick(); });
    connect(pbSeleccionar2_PorArticuloCantidad, &QToolButton::clicked, this,
            [this] { pbSeleccionar2_PorArticuloCantidadClick(); });
    connect(pbBuscar_UnPedido, &QToolButton::clicked, this, [this] { pbBuscar_UnPedidoClick(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int f, int) { DBGrid1DblClick(f); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { MostrarLineas(); });
    // On an editable column a double click opens the editor, so there it must not toggle the line
    // as well.
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, [this](int f, int c) {
        if (!kEditablesC.contains(kColumnasLineasC.value(c)))
            DBGrid2DblClick(f);
    });
    connect(DBGrid2, &QTableWidget::cellChanged, this, [this](int f, int c) { CeldaCambiada(f, c); });
    pbSeleccionar2_PorArticuloCantidad->setEnabled(false);
}

// The button's checked state is the mode in force; ModalidadImportacion() just remembers it for
// the next opening.
bool TfCCOMIPED::ModoArticulo() const { return pbConmutar->isChecked(); }

// Brings the dialog back to a clean start, since the same instance may be run again. Lines left
// from an earlier accepted run have to go first, or LineasElegidas would return them again.
void TfCCOMIPED::Preparar()
{
    m_lineas.clear();
    m_pedidosFiltro.clear();
    ListaPedidoSeleccionado.clear();
    if (CodigoProveedorImportacion() == 0)
        CodigoProveedorImportacion() = m_seleccion.PrimerProveedor();
    EditCodigoProveedor->setText(QString::number(CodigoProveedorImportacion()));
    // value(0) on a missing row or column yields an empty value, so an unknown supplier shows a
    // blank name.
    EditNombreProveedor->setText(
        m_db->Conexion()
            .Execute(QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"), {CodigoProveedorImportacion()})
            .rows.value(0)
            .value(0)
            .toString());
    // setChecked doesn't emit clicked, so the toggle's handler doesn't run here. That is why the
    // article mode below calls pbConmutarClick itself after checking the button.
    pbConmutar->setChecked(false);
    MostrarPedidos();
    // Restoring the article mode asks for article and quantity at once, which in
    // ImportacionPedidos happens before exec shows the dialog.
    if (ModalidadImportacion() == kModoArticulo) {
        pbConmutar->setChecked(true);
        pbConmutarClick();
    }
    if (ModoArticulo())
        DBGrid1->setFocus();
    else
        EditCodigoProveedor->setFocus();
}

// The answer rests on the lines left chosen and not on the result of exec: cancelling empties
// m_lineas, so it gives false, and so does accepting with no line ticked.
bool TfCCOMIPED::ImportacionPedidos()
{
    Preparar();
    exec();
    return !LineasElegidas().isEmpty();
}

// Accept, Cancel, Esc and closing the window all pass through here in QDialog, so the clean-up is
// done in this one place.
void TfCCOMIPED::done(int Resultado)
{
    Terminar(Resultado == QDialog::Accepted);
    QDialog::done(Resultado);
}

// After accepting, m_lineas has to survive, because the caller reads LineasElegidas once the
// dialog has closed.
void TfCCOMIPED::Terminar(bool Aceptado)
{
    if (!Aceptado)
        m_lineas.clear();
    ListaPedidoSeleccionado.clear();
}

QList<TLineaPedidoCRecepcion> TfCCOMIPED::LineasElegidas() const
{
    QList<TLineaPedidoCRecepcion> elegidas;
    for (const TLineaPedidoCRecepcion& l : m_lineas)
        if (l.Seleccionada)
            elegidas << l;
    // Sorts the copy by order and then by line: 12/2, 10/5, 12/1 becomes 10/5, 12/1, 12/2.
    // m_lineas keeps its own order, so the indexes in m_filas stay valid.
    std::sort(elegidas.begin(), elegidas.end(), [](const auto& a, const auto& b) {
        return a.NumeroPedido != b.NumeroPedido ? a.NumeroPedido < b.NumeroPedido : a.Linea < b.Linea;
    });
    return elegidas;
}

// Returns false for text that isn't a number or a supplier that doesn't exist, and leaves the
// remembered supplier and the loaded lines as they were.
bool TfCCOMIPED::SalirProveedor()
{
    bool ok = false;
    const int proveedor = EditCodigoProveedor->text().trimmed().toInt(&ok);
    if (!ok || !m_seleccion.ExisteProveedor(proveedor)) {
        MensajeAviso(QStringLiteral("¡No existe el proveedor!"));
        EditCodigoProveedor->setFocus();
        return false;
    }
    CodigoProveedorImportacion() = proveedor;
    EditNombreProveedor->setText(
        m_db->Conexion().Execute(QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"), {proveedor}).rows.value(0).value(0).toString());
    // With exactly one order in the filter that number is passed on; otherwise 0 is, which names
    // no single order. In article mode nothing is loaded, because there the lines come from the
    // prompts.
    if (!ModoArticulo())
        CargarLineas(m_pedidosFiltro.size() == 1 ? m_pedidosFiltro.first() : 0);
    return true;
}

// Replaces all the lines, so quantities typed and ticks set before are dropped. The ticked orders
// are cleared with them to keep both in step.
void TfCCOMIPED::CargarLineas(int NumeroPedido)
{
    m_lineas = m_seleccion.LineasPendientes(CodigoProveedorImportacion(), NumeroPedido);
    ListaPedidoSeleccionado.clear();
    MostrarPedidos();
}

// Gives 0 when no row is current, which leaves the line grid empty as long as no order is numbered
// 0.
int TfCCOMIPED::PedidoActual() const
{
    const int fila = DBGrid1->currentRow();
    return fila >= 0 && DBGrid1->item(fila, 1) ? DBGrid1->item(fila, 1)->text().toInt() : 0;
}

// Shows the orders that have lines in m_lineas, pass the filter (an empty one lets all through)
// and are still pending in PEDIDOC for this supplier. With no lines loaded the grid is therefore
// empty, even if the supplier has pending orders.
void TfCCOMIPED::MostrarPedidos()
{
    QList<int> pedidos;
    for (const TLineaPedidoCRecepcion& l : m_lineas)
        if (!pedidos.contains(l.NumeroPedido) && (m_pedidosFiltro.isEmpty() || m_pedidosFiltro.contains(l.NumeroPedido)))
            pedidos << l.NumeroPedido;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT NumeroPedido, Fecha, NuestroPedido, Estado FROM PEDIDOC WHERE CodigoProveedor = ? AND "
                       "Estado = 'Pendiente' ORDER BY NumeroPedido"),
        {CodigoProveedorImportacion()});
    {
        // Without the blocker, clearing the grid and setting the current cell could raise
        // currentCellChanged and redraw the lines from a half-filled grid. MostrarLineas is called
        // once instead, after the block has released the signals.
        const QSignalBlocker bloqueo(DBGrid1);
        DBGrid1->setRowCount(0);
        for (const auto& f : r.rows) {
            if (!pedidos.contains(f[0].toInt()))
                continue;
            const int fila = DBGrid1->rowCount();
            DBGrid1->insertRow(fila);
            const QStringList valores = {ListaPedidoSeleccionado.contains(f[0].toInt()) ? kMarca : QString(),
                                         f[0].toString(), TextoPantalla(r.columns[1].name, f[1]),
                                         TextoValorRecortado(f[2]), TextoValorRecortado(f[3])};
            for (int c = 0; c < valores.size(); ++c)
                DBGrid1->setItem(fila, c, new QTableWidgetItem(valores[c]));
        }
        // Makes the first order current after a refill, so that MostrarLineas has an order to
        // show.
        if (DBGrid1->rowCount() > 0 && DBGrid1->currentRow() < 0)
            DBGrid1->setCurrentCell(0, 1);
    }
    MostrarLineas();
}

// Rebuilds m_filas along with the grid. If the lines belong to orders 10, 12 and 10 and order 10
// is current, m_filas is {0, 2}, so row 1 edits m_lineas[2]. Code that replaces m_lineas has to
// redraw before a row is used again.
void TfCCOMIPED::MostrarLineas()
{
    const int pedido = PedidoActual();
    m_filas.clear();
    for (int i = 0; i < m_lineas.size(); ++i)
        if (m_lineas[i].NumeroPedido == pedido)
            m_filas << i;
    // Setting the items raises cellChanged just as typing does; the flag makes CeldaCambiada
    // ignore those signals.
    m_llenando = true;
    DBGrid2->setRowCount(int(m_filas.size()));
    for (int f = 0; f < m_filas.size(); ++f) {
        const TLineaPedidoCRecepcion& l = m_lineas[m_filas[f]];
        // In the order of kColumnasLineasC. The price is shown with 4 decimals, the quantities
        // with 2.
        const QStringList valores = {l.Seleccionada ? kMarca : QString(),
                                     l.CodigoArticulo,
                                     l.Descripcion,
                                     TextoNumero(l.Cantidad),
                                     l.Estado,
                                     TextoPantalla(QStringLiteral("FechaEntrega"), l.FechaEntrega),
                                     l.CodigoArticulo2,
                                     TextoNumero(l.CantidadRecibida),
                                     QLocale(QLocale::Spanish).toString(l.Precio, 'f', 4),
                                     l.NumeroLote,
                                     TextoPantalla(QStringLiteral("FechaCaducidad"), l.FechaCaducidad)};
        for (int c = 0; c < valores.size(); ++c) {
            auto* item = new QTableWidgetItem(valores[c]);
            if (!kEditablesC.contains(kColumnasLineasC[c]))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (kColumnasLineasC[c] == QLatin1String("CodigoArticulo2"))
                item->setForeground(Qt::blue);
            DBGrid2->setItem(f, c, item);
        }
    }
    m_llenando = false;
}

// Toggles a whole order: its number goes into or out of ListaPedidoSeleccionado, MarcarPedido
// carries the change to its lines, and the tick cell is updated in place, so the current row stays
// where it is.
void TfCCOMIPED::DBGrid1DblClick(int Fila)
{
    if (Fila < 0 || !DBGrid1->item(Fila, 1))
        return;
    const int pedido = DBGrid1->item(Fila, 1)->text().toInt();
    const bool marcar = !ListaPedidoSeleccionado.contains(pedido);
    if (marcar)
        ListaPedidoSeleccionado << pedido;
    else
        ListaPedidoSeleccionado.removeAll(pedido);
    TSeleccionPedidosC::MarcarPedido(m_lineas, pedido, marcar);
    DBGrid1->item(Fila, 0)->setText(marcar ? kMarca : QString());
    MostrarLineas();
}

// Toggles one line. The tick of its order in DBGrid1 isn't touched, so an order can be ticked
// while some of its lines are not.
void TfCCOMIPED::DBGrid2DblClick(int Fila)
{
    if (Fila < 0 || Fila >= m_filas.size())
        return;
    TLineaPedidoCRecepcion& l = m_lineas[m_filas[Fila]];
    TSeleccionPedidosC::Marcar(l, !l.Seleccionada);
    MostrarLineas();
}

// Applies one typed cell to the line behind the row. The redraw at the end puts the text into the
// grid's own format, so "12.5" typed as a quantity shows as "12,50".
bool TfCCOMIPED::EditarCelda(int Fila, const QString& Columna, const QString& Texto)
{
    if (Fila < 0 || Fila >= m_filas.size())
        return false;
    TLineaPedidoCRecepcion& l = m_lineas[m_filas[Fila]];
    if (Columna == QLatin1String("Cantidad")) {
        l.Cantidad = NumeroTecleado(Texto);
        // The state is proposed from the pending and the new quantity, so the quantity has to be
        // stored first. Typing a quantity replaces a state set by hand; to keep another state,
        // enter it afterwards.
        l.Estado = TSeleccionPedidosC::EstadoPropuesto(l.CantidadPendiente, l.Cantidad);
    } else if (Columna == QLatin1String("Estado")) {
        // The two words have to match exactly, capitals included. On any other text the line isn't
        // changed, and the redraw brings the old state back into the cell.
        if (Texto != QLatin1String("Pendiente") && Texto != QLatin1String("Terminado")) {
            MensajeAviso(QStringLiteral("¡ El valor \"%1\" de la columna \"Estado\" no es correcto !").arg(Texto));
            MostrarLineas();
            return false;
        }
        l.Estado = Texto;
    } else if (Columna == QLatin1String("NumeroLote")) {
        l.NumeroLote = Texto.trimmed();
    } else if (Columna == QLatin1String("FechaCaducidad")) {
        // Day first: "5/3/2030" is 5 March. Text that doesn't fit the pattern, empty text
        // included, gives an invalid date in place of the earlier one.
        l.FechaCaducidad = QDateTime(QDate::fromString(Texto.trimmed(), QStringLiteral("d/M/yyyy")), QTime(0, 0));
    } else if (Columna == QLatin1String("Precio")) {
        l.Precio = NumeroTecleado(Texto);
    }
    MostrarLineas();
    return true;
}

void TfCCOMIPED::CeldaCambiada(int Fila, int Columna)
{
    if (m_llenando || !DBGrid2->item(Fila, Columna))
        return;
    // The text is copied now because the item may be gone when the queued call runs.
    const QString texto = DBGrid2->item(Fila, Columna)->text();
    // Redrawing the grid from inside its own signal would delete the item being edited.
    QMetaObject::invokeMethod(
        this, [this, Fila, Columna, texto] { EditarCelda(Fila, kColumnasLineasC.value(Columna), texto); },
        Qt::QueuedConnection);
}

// Changing the mode discards the lines, the filter and the ticks, as the two modes fill m_lineas
// in different ways. Back in supplier mode the grids stay empty until a supplier or an order is
// loaded.
void TfCCOMIPED::pbConmutarClick(QObject*)
{
    m_lineas.clear();
    m_pedidosFiltro.clear();
    ListaPedidoSeleccionado.clear();
    pbSeleccionar2_PorArticuloCantidad->setEnabled(ModoArticulo());
    MostrarPedidos();
    if (ModoArticulo()) {
        ModalidadImportacion() = kModoArticulo;
        pbSeleccionar2_PorArticuloCantidadClick();
    } else {
        ModalidadImportacion() = kModoProveedor;
    }
}

// Asks for article and quantity and spreads the quantity over the supplier's pending lines. Each
// early return leaves m_lineas as it was; the lines are replaced only once all the answers are in.
void TfCCOMIPED::pbSeleccionar2_PorArticuloCantidadClick(QObject*)
{
    if (!ModoArticulo())
        return;
    m_pedidosFiltro.clear();
    QString codigo = PedirTexto(QStringLiteral("Introduzca el Código de Artículo:")).toString().trimmed();
    if (codigo.isEmpty())
        return;
    TSqlConnection& c = m_db->Conexion();
    // The bare prefix opens a search for the order. Its key must have at least two parts, which
    // are joined: 2030 and 15 give "OF:2030/15". A code whose third character is a colon is taken
    // as it stands, without looking it up in ARTICULO.
    if (codigo == QLatin1String("OF:")) {
        const QVariant clave = Buscar(QStringLiteral("OORDEN"), QStringLiteral("TipoOperacion='Externa'"));
        const QVariantList valores = clave.toList();
        if (clave.isNull() || valores.size() < 2)
            return;
        codigo = QStringLiteral("OF:") + valores[0].toString() + QLatin1Char('/') + valores[1].toString();
    } else if (!(codigo.size() > 2 && codigo.at(2) == QLatin1Char(':'))) {
        // A code without a destination prefix must be an article.
        if (c.Execute(QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE Codigo = ?"), {codigo}).rows.value(0).value(0).toInt() == 0) {
            MensajeAviso(QStringLiteral("¡No existe el Artículo!"));
            return;
        }
    }
    const double cantidad = NumeroTecleado(PedirTexto(QStringLiteral("Introduzca la Cantidad a Recepcionar:")).toString());
    // Empty or unreadable text also arrives as 0, so it ends the step just as a typed 0 does.
    if (cantidad == 0)
        return;
    const QList<TLineaPedidoCRecepcion> pendientes =
        m_seleccion.LineasPendientes(CodigoProveedorImportacion(), 0, codigo);
    const double pendiente = TSeleccionPedidosC::TotalPendiente(pendientes);
    // With 100 pending and 120 typed, the user is asked first, and exceso becomes 20 if he agrees.
    // With 80 typed there is no question and exceso stays 0. Distribuir receives the full quantity
    // and the excess apart.
    double exceso = 0;
    if (cantidad > pendiente) {
        if (!Confirmado(QStringLiteral("La cantidad a recepcionar del proveedor es mayor que la pendiente (") +
                        FormatoNumerico(1, pendiente) + QStringLiteral("). ¿Desea continuar en cualquier caso?")))
            return;
        exceso = cantidad - pendiente;
    }
    m_lineas = TSeleccionPedidosC::Distribuir(pendientes, cantidad, exceso);
    ListaPedidoSeleccionado.clear();
    // Collects each order number once. The list serves as the ticks and, copied below, as the
    // filter, and both have to be set before MostrarPedidos reads them.
    for (const TLineaPedidoCRecepcion& l : m_lineas)
        if (!ListaPedidoSeleccionado.contains(l.NumeroPedido))
            ListaPedidoSeleccionado << l.NumeroPedido;
    m_pedidosFiltro = ListaPedidoSeleccionado;
    MostrarPedidos();
}

void TfCCOMIPED::pbBuscar_UnPedidoClick(QObject*)
{
    const QVariant clave = Buscar(QStringLiteral("PEDIDOC"), QStringLiteral("Estado='Pendiente'"));
    if (clave.isNull())
        return;
    // The search may return the key as a list or as a single value; the order number is the first
    // part or the value itself.
    const int pedido = (clave.typeId() == QMetaType::QVariantList ? clave.toList().value(0) : clave).toInt();
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Estado, CodigoProveedor FROM PEDIDOC WHERE NumeroPedido = ?"), {pedido});
    if (!r.ok || r.rows.isEmpty())
        return;
    // The search already asks for pending orders, but the row is read afresh, so an order finished
    // in the meantime is turned away here.
    if (TextoValorRecortado(r.rows[0][0]) == QLatin1String("Terminado")) {
        MensajeInformacion(QStringLiteral("Este pedido ya está servido"));
        return;
    }
    m_pedidosFiltro = {pedido};
    // The order decides the supplier, because lines are loaded by supplier. Setting the text
    // doesn't emit editingFinished, so SalirProveedor is called explicitly at the end.
    EditCodigoProveedor->setText(r.rows[0][1].toString());
    DBGrid1->setFocus();
    SalirProveedor();
}
