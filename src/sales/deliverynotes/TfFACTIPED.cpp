/*
 * Runs the dialog in which pending order lines are picked for a delivery note, keeping the choice
 * in Seleccion and using the two grids only as views of it. A command changes Seleccion first and
 * then redraws, MostrarPedidos ending in MostrarLineas so that the lines follow the current order.
 * The showing goes through Preparar, the modal loop and, by way of done, Terminar, which confirms
 * the lines or empties them. The customer code and the mode button decide how lines arrive: loaded
 * by SalirCliente, or spread from one article and quantity by pbImportar_PorArticuloCantidadClick.
 */
#include "sales/deliverynotes/TfFACTIPED.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/Temas.h"
#include "core/shell/framework/TextoPantalla.h"
#include "sales/deliverynotes/MarcasSeleccion.h"
#include "stock/TMDAlmacen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// The position in this list is the column number of DBGrid2. The titles below and the values built
// in MostrarLineas follow the same order, so a column added or moved here must be changed in all
// three places.
const QStringList kColumnasLineas = {"VSeleccionado", "Linea",          "CodigoArticulo", "Descripcion",
                                     "Cantidad",      "DatosLotes",     "Estado",         "NumeroBultos",
                                     "FechaEntrega",  "CantidadEnviada", "SuLineaPedido", "NumeroOrden"};
const QStringList kTitulosLineas = {"",        "Línea", "Artículo",  "Descripción", "Cantidad", "NL",
                                    "Estado",  "N.Bultos", "F.Entrega", "C.Enviada", "S/Línea",  "OF"};
// Read in two places: MostrarLineas takes the edit flag from the cells of other columns, and the
// double click marks a line only outside these columns, because on them it has to open the cell
// editor. A new name here also needs its branch in EditarCelda, or the typed value is dropped at
// the next redraw.
const QStringList kColumnasEditablesPedido = {"Cantidad", "Estado", "NumeroBultos", "SuLineaPedido"};

QToolButton* Boton(QWidget* padre, const char* nombre, const QString& ayuda)
{
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    b->setText(ayuda);
    return b;
}

// Both values are meant for ColorLegible and not for QColor directly, which would read 0x0000FF as
// blue.
constexpr unsigned kVerde = 0x008000;
constexpr unsigned kRojo = 0x0000FF;

// Lot lists are edited with "|" in place of ";".
QString ParaEditar(const QString& Lista)
{
    return QString(Lista).replace(QLatin1Char(';'), QLatin1Char('|'));
}
// Undoes ParaEditar on the way back, so "A;5" is edited as "A|5" and stored as "A;5" again.
// LotesLinea splits the entries at ";" and depends on this.
QString TrasEditar(const QString& Lista)
{
    return QString(Lista).replace(QLatin1Char('|'), QLatin1Char(';'));
}
} // namespace

// The three interactions get their defaults here, so a caller that replaces them must do it after
// construction and before Preparar, which can already ask questions in article mode.
TfFACTIPED::TfFACTIPED(TXOQDatabase* Database, TMDAlmacen& Almacen, TMDFacturacion& Facturacion, QWidget* parent)
    : QDialog(parent)
    , Seleccion(Database, Almacen, Facturacion)
    , m_db(Database)
    , m_almacen(Almacen)
{
    setObjectName(QStringLiteral("fFACTIPED"));
    setWindowTitle(QStringLiteral("Seleccionar los Pedidos a Incorporar"));
    resize(760, 460);
    Buscar = [](const QString& Tabla, const QString& Filtro) {
        return Filtro.isEmpty() ? BuscarRegistro(Tabla, 0) : BuscarRegistroConFiltro(Tabla, 0, Filtro);
    };
    PedirTexto = [](const QString& Texto, const QString& Defecto) {
        QString respuesta = Defecto;
        MensajePeticion(Texto, respuesta);
        return QVariant(respuesta);
    };
    EditarLista = [this](const QString& Parametros, const QString& Valores) {
        return m_almacen.MantenimientoLista(Parametros, Valores);
    };
    CrearControles();
}

TfFACTIPED::~TfFACTIPED() = default;

// Builds the widgets once, from the constructor. The signals are connected last, when the grids
// and buttons their handlers use already exist.
void TfFACTIPED::CrearControles()
{
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    pbConmutar = Boton(this, "pbConmutar", QStringLiteral("Conmutar entre Seleccion por Cliente o Por Artículo/Cantidad"));
    pbConmutar->setCheckable(true);
    pbImportar_PorArticuloCantidad =
        Boton(this, "pbImportar_PorArticuloCantidad", QStringLiteral("Seleccionar un Artículo/Cantidad"));
    pbVer_Lotes = Boton(this, "pbVer_Lotes", QStringLiteral("Ver y seleccionar los lotes asociados"));
    pbSeleccionar_PedidosOT =
        Boton(this, "pbSeleccionar_PedidosOT", QStringLiteral("Seleccionar los Pedidos de una Orden de Trabajo"));
    pbSeleccionar2_UnPedido = Boton(this, "pbSeleccionar2_UnPedido", QStringLiteral("Seleccionar un Pedido concreto"));
    for (QToolButton* b : {pbConmutar, pbImportar_PorArticuloCantidad, pbVer_Lotes, pbSeleccionar_PedidosOT,
                           pbSeleccionar2_UnPedido})
        barra->addWidget(b);
    barra->addStretch();
    raiz->addLayout(barra);
    const TCabeceraSeleccion cabecera = CrearCabeceraSeleccion(
        this, raiz, {"", "N.Registro", "Fecha", "S/Pedido Nº", "D.Envío", "Estado Global"});
    EditCodigoCliente = cabecera.EditCodigoCliente;
    LabelNombreCliente = cabecera.LabelNombreCliente;
    DBGrid1 = cabecera.DBGrid1;
    DBGrid2 = new QTableWidget(0, int(kColumnasLineas.size()), this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setHorizontalHeaderLabels(kTitulosLineas);
    raiz->addWidget(DBGrid2, 2);
    const TBotonesSeleccion botones = CrearBotonesSeleccion(this, raiz, EditCodigoCliente, [this] { SalirCliente(true); });
    pbConforme = botones.pbConforme;
    pbConforme->setToolTip(QStringLiteral("Incorpora los pedidos señalados al albarán"));
    pbCancelar = botones.pbCancelar;
    pbCancelar->setToolTip(QStringLiteral("Cancela el proceso"));
    // The column is hidden and not left out, so the column numbers still match kColumnasLineas
    // with or without lot control.
    if (!ControlLotes())
        DBGrid2->setColumnHidden(int(kColumnasLineas.indexOf("DatosLotes")), true);

    connect(pbConmutar, &QToolButton::clicked, this, [this] { pbConmutarClick(); });
    connect(pbImportar_PorArticuloCantidad, &QToolButton::clicked, this, [this] { pbImportar_PorArticuloCantidadClick(); });
    connect(pbVer_Lotes, &QToolButton::clicked, this, [this] { pbVer_LotesClick(); });
    connect(pbSeleccionar_PedidosOT, &QToolButton::clicked, this, [this] { pbSeleccionar_PedidosOTClick(); });
    connect(pbSeleccionar2_UnPedido, &QToolButton::clicked, this, [this] { pbSeleccionar2_UnPedidoClick(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int f, int) { DBGrid1DblClick(f); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { MostrarLineas(); });
    // A double click has three outcomes by column: the lot cell opens the lots of the line, an
    // editable cell is left to the grid's own editor, and the others toggle the mark.
    connect(DBGrid2, &QTableWidget::cellDoubleClicked, this, [this](int f, int c) {
        if (kColumnasLineas.value(c) == QLatin1String("DatosLotes"))
            LotesLinea(f);
        else if (!kColumnasEditablesPedido.contains(kColumnasLineas.value(c)))
            DBGrid2DblClick(f);
    });
    connect(DBGrid2, &QTableWidget::cellChanged, this, [this](int f, int c) { CeldaCambiada(f, c); });
    // Both buttons belong to article mode, and pbConmutarClick enables them when that mode is
    // entered.
    pbImportar_PorArticuloCantidad->setEnabled(false);
    pbVer_Lotes->setEnabled(false);
}

bool TfFACTIPED::ModoArticulo() const
{
    return pbConmutar->isChecked();
}

bool TfFACTIPED::ControlLotes() const
{
    return m_almacen.Parametros().ControlNumeroLote == QLatin1String("SI");
}

// Resets the selection before a showing, so nothing chosen earlier reaches the next note. Customer
// mode loads no orders here; that happens in SalirCliente.
void TfFACTIPED::Preparar()
{
    Seleccion.NumeroOT = 0;
    Seleccion.Vaciar();
    Seleccion.Pedidos.clear();
    Seleccion.DatosLotes = TSeleccionPedidos::kLotesAutomaticos;
    EsPedidoParcial = false;
    if (ClienteSeleccionPedidos == 0)
        ClienteSeleccionPedidos = Seleccion.PrimerCliente();
    // The code must be in the field before the mode is handled below, since the article import
    // reads the customer from this text.
    EditCodigoCliente->setText(QString::number(ClienteSeleccionPedidos));
    LabelNombreCliente->setText(
        m_db->Conexion().Execute(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {ClienteSeleccionPedidos})
            .rows.value(0)
            .value(0)
            .toString());
    // setChecked does not emit clicked, so the handler is called by hand for article mode. That
    // call goes straight on to the article and quantity prompts, before the dialog itself is
    // visible.
    pbConmutar->setChecked(false);
    if (ModalidadSeleccionPedidos == TSeleccionPedidos::kModoArticulo) {
        pbConmutar->setChecked(true);
        pbConmutarClick();
    }
    MostrarPedidos();
    if (ModoArticulo())
        DBGrid1->setFocus();
    else
        EditCodigoCliente->setFocus();
}

// The answer comes from the lines left and not from the result of exec: done has already run
// Terminar by then, and a cancel leaves Lineas empty. Accepting without any chosen line therefore
// also depends on what Confirmar keeps.
bool TfFACTIPED::ImportacionPedidos()
{
    Preparar();
    exec();
    return !Seleccion.Lineas.isEmpty();
}

// OK, Cancel, Escape and closing the window all pass through here in QDialog, so the selection is
// settled exactly where the dialog ends and before exec returns to the caller.
void TfFACTIPED::done(int Resultado)
{
    Terminar(Resultado == QDialog::Accepted);
    QDialog::done(Resultado);
}

void TfFACTIPED::Terminar(bool Aceptado)
{
    if (Aceptado) {
        // Confirmar comes first, so that the partial flag is worked out on the confirmed
        // selection. After a cancel the flag keeps the false set by Preparar.
        Seleccion.Confirmar();
        EsPedidoParcial = Seleccion.EsPedidoParcial();
    } else {
        Seleccion.Lineas.clear();
    }
    Seleccion.ListaPedidoSeleccionado.clear();
}

// Checks the customer code and makes it the current one. An empty, non-numeric or unknown code
// gives the message, returns the focus to the field and leaves ClienteSeleccionPedidos and the
// loaded orders as they were.
bool TfFACTIPED::SalirCliente(bool DesdeCampo)
{
    // The commands for a work order or a single order set these filters just before calling with
    // false; clearing them then would lose the restriction they have just made.
    if (DesdeCampo) {
        Seleccion.ListaPedidoAFiltrar.clear();
        Seleccion.ListaLPedidoAFiltrar.clear();
    }
    bool ok = false;
    const int cliente = EditCodigoCliente->text().trimmed().toInt(&ok);
    if (!ok || !Seleccion.ExisteCliente(cliente)) {
        MensajeAviso(QStringLiteral("¡No existe el cliente!"));
        EditCodigoCliente->setFocus();
        return false;
    }
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("SELECT Nombre, TextoAviso FROM CLIENTE WHERE Codigo = ?"), {cliente});
    LabelNombreCliente->setText(r.rows.value(0).value(0).toString());
    const QString aviso = r.rows.value(0).value(1).toString();
    if (!aviso.trimmed().isEmpty() && ModuloDatos)
        ModuloDatos->MostrarAviso(QStringLiteral("Aviso de Pedido:"), aviso);
    ClienteSeleccionPedidos = cliente;
    // In article mode the lines come from spreading a quantity, so changing the customer only
    // updates the name, the notice and the current code.
    if (!ModoArticulo()) {
        Seleccion.CargarCliente(cliente);
        MostrarPedidos();
    }
    return true;
}

// Reads the order number back from the text of column 1, which MostrarPedidos writes as a plain
// number. It gives 0 when there is no current row.
int TfFACTIPED::PedidoActual() const
{
    const int fila = DBGrid1->currentRow();
    if (fila < 0 || !DBGrid1->item(fila, 1))
        return 0;
    return DBGrid1->item(fila, 1)->text().toInt();
}

// Redraws the orders with their marks, then the lines of the current one. Call it after any change
// to the orders, the filters or the marks.
void TfFACTIPED::MostrarPedidos()
{
    const QList<QVariantMap> pedidos = Seleccion.PedidosVisibles();
    // Filling the grid and setting the current cell would emit currentCellChanged and redraw the
    // lines in the middle of the work. With the signals blocked, the call at the end does it once.
    const QSignalBlocker bloqueo(DBGrid1);
    DBGrid1->setRowCount(int(pedidos.size()));
    for (int f = 0; f < pedidos.size(); ++f) {
        const int numero = pedidos[f].value("NumeroRegistro").toInt();
        const QString estado = pedidos[f].value("EstadoGlobal").toString();
        const QStringList valores = {QString(), QString::number(numero),
                                     TextoPantalla(QStringLiteral("Fecha"), pedidos[f].value("Fecha")),
                                     pedidos[f].value("SuPedido").toString(),
                                     pedidos[f].value("CodigoDireccionEnvio").toString(), estado};
        const QColor color = TSeleccionPedidos::EsPrevisto(estado) ? ColorLegible(kVerde)
                                                                   : DBGrid1->palette().color(QPalette::WindowText);
        DBGrid1->setItem(f, 0, CeldaMarca(Seleccion.ListaPedidoSeleccionado.contains(numero)));
        for (int c = 1; c < valores.size(); ++c) {
            auto* item = new QTableWidgetItem(valores[c]);
            item->setForeground(color);
            DBGrid1->setItem(f, c, item);
        }
    }
    // Without a current row PedidoActual would give 0, so the first order is made current when
    // there is none.
    if (!pedidos.isEmpty() && DBGrid1->currentRow() < 0)
        DBGrid1->setCurrentCell(0, 1);
    MostrarLineas();
}

// Rebuilds the line grid and m_filas, which ties each grid row to an index in Seleccion.Lineas.
// With m_filas = {4, 7}, row 1 edits Lineas[7]. The indices hold only while Lineas keeps its order
// and size, so a change there calls for a new redraw.
void TfFACTIPED::MostrarLineas()
{
    m_filas = Seleccion.LineasVisibles(PedidoActual());
    // Each setItem emits cellChanged. Without this flag CeldaCambiada would take the fill for
    // typing, and EditarCelda would queue another redraw, which would fill again without end.
    m_llenando = true;
    DBGrid2->setRowCount(int(m_filas.size()));
    for (int f = 0; f < m_filas.size(); ++f) {
        const TLineaSeleccionPedido& l = Seleccion.Lineas[m_filas[f]];
        const QStringList valores = {QString(),
                                     QString::number(l.Linea),
                                     l.CodigoArticulo,
                                     l.Descripcion,
                                     ValorATexto(l.Cantidad),
                                     l.DatosLotes.isEmpty() ? QStringLiteral(" ...") : QStringLiteral(" ->"),
                                     l.Estado,
                                     ValorATexto(l.NumeroBultos),
                                     TextoPantalla(QStringLiteral("FechaEntrega"), l.FechaEntrega),
                                     TextoPantalla(QStringLiteral("CantidadEnviada"), l.CantidadEnviada),
                                     l.SuLineaPedido,
                                     QString::number(l.NumeroOrden)};
        // Column 0 takes the mark cell, so the first entry of the values is an empty placeholder
        // and the loop starts at 1.
        DBGrid2->setItem(f, 0, CeldaMarca(l.Seleccionada()));
        for (int c = 1; c < valores.size(); ++c) {
            auto* item = new QTableWidgetItem(valores[c]);
            if (!kColumnasEditablesPedido.contains(kColumnasLineas[c]))
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (kColumnasLineas[c] == QLatin1String("DatosLotes") && !l.DatosLotes.isEmpty())
                item->setForeground(ColorLegible(kRojo));
            DBGrid2->setItem(f, c, item);
        }
    }
    m_llenando = false;
}

// Gives -1 for a row outside the grid, including the -1 that Qt uses for no row.
int TfFACTIPED::IndiceFila(int Fila) const
{
    return Fila >= 0 && Fila < m_filas.size() ? m_filas[Fila] : -1;
}

void TfFACTIPED::CeldaCambiada(int Fila, int Columna)
{
    if (m_llenando || !DBGrid2->item(Fila, Columna))
        return;
    EditarCelda(Fila, kColumnasLineas.value(Columna), DBGrid2->item(Fila, Columna)->text());
}

// Applies one typed value to the line behind the row. Quantity and state go through Seleccion, and
// the state can be refused; packages and the customer's line number are stored directly. The
// redraw is queued because this usually runs inside the cellChanged of the very item that
// MostrarLineas replaces and deletes. A column name without a branch changes nothing and still
// returns true.
bool TfFACTIPED::EditarCelda(int Fila, const QString& Columna, const QString& Texto)
{
    const int i = IndiceFila(Fila);
    if (i < 0)
        return false;
    bool ok = true;
    if (Columna == QLatin1String("Cantidad"))
        Seleccion.CambiarCantidad(i, TextoANumero(Texto));
    else if (Columna == QLatin1String("NumeroBultos"))
        Seleccion.Lineas[i].NumeroBultos = TextoANumero(Texto);
    else if (Columna == QLatin1String("SuLineaPedido"))
        Seleccion.Lineas[i].SuLineaPedido = Texto;
    else if (Columna == QLatin1String("Estado")) {
        QString error;
        ok = Seleccion.CambiarEstado(i, Texto, error);
        if (!ok)
            MensajeAviso(error);
    }
    // The cell shows what the line now holds (a refused value goes back).
    QMetaObject::invokeMethod(this, [this] { MostrarLineas(); }, Qt::QueuedConnection);
    return ok;
}

// Marks or unmarks through Seleccion and redraws both grids, since the marks of the order's lines
// can change with it.
void TfFACTIPED::DBGrid1DblClick(int Fila)
{
    if (Fila < 0 || !DBGrid1->item(Fila, 1))
        return;
    Seleccion.MarcarPedido(DBGrid1->item(Fila, 1)->text().toInt());
    MostrarPedidos();
}

void TfFACTIPED::DBGrid2DblClick(int Fila)
{
    Seleccion.MarcarLinea(IndiceFila(Fila));
    MostrarLineas();
}

// Switching in either direction empties the selection first, so lines picked in one mode are not
// mixed with those of the other. The checked state of the button is the mode itself, and Qt has
// already flipped it when this runs.
void TfFACTIPED::pbConmutarClick(QObject*)
{
    Seleccion.Vaciar();
    pbImportar_PorArticuloCantidad->setEnabled(ModoArticulo());
    pbVer_Lotes->setEnabled(ModoArticulo() && ControlLotes());
    if (ModoArticulo()) {
        // Article mode starts without lots, to be filled by pbVer_LotesClick; customer mode goes
        // back to the automatic marker.
        Seleccion.DatosLotes.clear();
        // Redrawn before the prompts so that the grids behind them do not show the lines just
        // dropped.
        MostrarPedidos();
        pbImportar_PorArticuloCantidadClick();
        // The mode is kept even when the prompts are cancelled, and the next Preparar opens in it
        // again.
        ModalidadSeleccionPedidos = TSeleccionPedidos::kModoArticulo;
    } else {
        Seleccion.DatosLotes = TSeleccionPedidos::kLotesAutomaticos;
        ModalidadSeleccionPedidos = TSeleccionPedidos::kModoCliente;
    }
    MostrarPedidos();
}

// Asks for article, version, quantity and packages in turn, then has Seleccion spread the quantity
// over the pending lines. Leaving at a required step returns before RepartirArticulo, so the lines
// chosen so far stay as they were.
void TfFACTIPED::pbImportar_PorArticuloCantidadClick(QObject*)
{
    if (!ModoArticulo())
        return;
    Seleccion.ListaPedidoAFiltrar.clear();
    bool esNumero = false;
    const int cliente = EditCodigoCliente->text().trimmed().toInt(&esNumero);
    if (!esNumero)
        return;
    const QString articulo = Buscar(QStringLiteral("ARTICULO"), TSeleccionPedidos::FiltroArticulosPendientes(cliente)).toString();
    if (articulo.isEmpty())
        return;
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("SELECT Version FROM ARTICULO WHERE Codigo = ?"), {articulo});
    if (!r.ok || r.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No existe el Artículo!"));
        return;
    }
    // Stays empty when version control is off; otherwise the article's own version is offered as
    // the default.
    QString version;
    if (m_almacen.Parametros().ControlVersion == QLatin1String("SI")) {
        const QVariant v = PedirTexto(QStringLiteral("Introduzca la Versión del Artículo:"), r.rows[0][0].toString());
        if (v.isNull())
            return;
        version = v.toString();
    }
    const QVariant textoCantidad = PedirTexto(QStringLiteral("Introduzca la Cantidad a Enviar:"), QString());
    // A cancelled prompt and a quantity of 0 end the import alike. For the packages below, a
    // cancel just counts as 0 and the import goes on.
    const double cantidad = textoCantidad.isNull() ? 0 : TextoANumero(textoCantidad.toString());
    if (cantidad == 0)
        return;
    const QVariant textoBultos = PedirTexto(QStringLiteral("Introduzca el Número de Bultos:"), QString());
    const double bultos = textoBultos.isNull() ? 0 : TextoANumero(textoBultos.toString());
    const double pendiente = Seleccion.PendienteArticulo(cliente, articulo);
    double exceso = 0;
    if (cantidad > pendiente) {
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("La cantidad a enviar al cliente es mayor que la pendiente. ¿Desea continuar "
                                           "en cualquier caso?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return;
        // Only the part above the pending quantity is passed as excess: sending 120 with 100
        // pending gives 20, and sending 80 gives 0.
        exceso = cantidad - pendiente;
    }
    if (Seleccion.RepartirArticulo(cliente, articulo, version, cantidad, bultos, exceso) == 0)
        MensajeInformacion(QStringLiteral("¡ No hay pedidos pendientes !"));
    MostrarPedidos();
    // The button is enabled only in article mode with lot control, so its state decides whether
    // the lots are asked for straight away.
    if (pbVer_Lotes->isEnabled())
        pbVer_LotesClick();
}

QString TfFACTIPED::EditarLotes(const QString& Parametros, const QString& Lista)
{
    return TrasEditar(EditarLista(Parametros, ParaEditar(Lista)));
}

// Proposes lots for the total quantity of the selection, with CantidadTotal also supplying the
// article. The proposal is built anew at each call, so the edited result replaces the earlier list
// instead of continuing it.
void TfFACTIPED::pbVer_LotesClick(QObject*)
{
    QString articulo;
    const double total = Seleccion.CantidadTotal(articulo);
    const QString lista = m_almacen.ListaNumerosLote(AlmacenSeleccionPedidos, articulo, QString(), total, QStringLiteral("Venta"));
    Seleccion.DatosLotes = EditarLotes(
        QStringLiteral("Titulo=Selección de Numeros de Lote\r\nNumeroCampos=4\r\nDefinicionCampos=NumeroLote,ftString,20;"
                       "Cantidad,ftFloat,0;FechaCaducidad,ftDateTime,0;CodigoAlmacen,ftString,8;\r\n"),
        lista);
}

void TfFACTIPED::LotesLinea(int Fila)
{
    const int i = IndiceFila(Fila);
    if (i < 0)
        return;
    // A reference into Seleccion.Lineas: what the editor returns is stored in the line at once,
    // before the quantities are compared.
    TLineaSeleccionPedido& l = Seleccion.Lineas[i];
    // Repeats until the lots add up to the line's quantity or the user accepts the difference.
    // Answering anything but "SI" opens the editor again with the list just edited.
    for (;;) {
        // Lots already chosen are kept for editing. Only an empty list gets a new proposal, which
        // also happens on a repeat after the user has removed them all.
        if (l.DatosLotes.isEmpty())
            l.DatosLotes = m_almacen.ListaNumerosLote(AlmacenSeleccionPedidos, l.CodigoArticulo,
                                                      m_almacen.ListaNumerosLoteOF(l.NumeroOrden), l.Cantidad,
                                                      QStringLiteral("Venta"), l.Version);
        l.DatosLotes = EditarLotes(QStringLiteral("Titulo=Selección de N.Lote (") + l.CodigoArticulo +
                                       QStringLiteral(")\r\nNumeroCampos=3\r\nDefinicionCampos=NumeroLote,ftString,20;"
                                                      "Cantidad,ftFloat,0;FechaCaducidad,ftDateTime,0\r\n"),
                                   l.DatosLotes);
        double suma = 0;
        // One entry per line, with the quantity in the second field. Entries "A;30;" and "B;20;"
        // add up to 50, which matches a line of 50; with 30 and 15 the sum is 45 and the question
        // appears.
        for (const QString& entrada : l.DatosLotes.split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts))
            suma += TextoANumero(entrada.section(QLatin1Char(';'), 1, 1));
        // Compared with a tolerance because sums of decimal quantities in double seldom match
        // exactly.
        if (std::abs(suma - l.Cantidad) <= TSeleccionPedidos::kTolerancia)
            break;
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("¡La cantidad seleccionada en los lotes no coincide la del pedido!. ¿Desea "
                                           "continuar en cualquier caso?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta == QLatin1String("SI"))
            break;
    }
    MostrarLineas();
}

// Restricts the orders to those of a work order and moves to the customer found for it. A customer
// of 0 leaves the field and the grids unchanged.
void TfFACTIPED::pbSeleccionar_PedidosOTClick(QObject*)
{
    const int orden = Buscar(QStringLiteral("ORDENF"), QString()).toInt();
    const int cliente = Seleccion.FiltrarOrdenTrabajo(orden);
    if (cliente == 0)
        return;
    EditCodigoCliente->setText(QString::number(cliente));
    DBGrid1->setFocus();
    // Called with false to keep the filter that FiltrarOrdenTrabajo has just set.
    SalirCliente(false);
}

void TfFACTIPED::pbSeleccionar2_UnPedidoClick(QObject*)
{
    const int pedido = Buscar(QStringLiteral("PEDIDO"), QStringLiteral("Estado='Pendiente'")).toInt();
    if (pedido == 0)
        return;
    QString estado;
    const int cliente = Seleccion.FiltrarPedido(pedido, estado);
    // Tested before the customer, so an order already served gets its message whatever customer
    // was returned.
    if (estado == QLatin1String("Terminado")) {
        MensajeInformacion(QStringLiteral("Este pedido ya está servido"));
        return;
    }
    if (cliente == 0)
        return;
    EditCodigoCliente->setText(QString::number(cliente));
    SalirCliente(false);
}
