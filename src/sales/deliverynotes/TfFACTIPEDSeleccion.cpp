/*
 * Holds the order lines a user picks for delivery, and the rules for marking, filtering and
 * spreading quantities over them. CargarCliente fills Pedidos and Lineas for order-by-order
 * picking, while RepartirArticulo builds Lineas itself from one article and one quantity. The
 * grids read that shared state through PedidosVisibles and LineasVisibles, which apply the filter
 * lists, and the marking and editing methods change the same rows in place. Confirmar then reduces
 * Lineas to the chosen rows, and Elegidas and EsPedidoParcial report on them. A work order has to
 * be set through FiltrarOrdenTrabajo before CargarCliente, because the origin of each line is
 * written during loading.
 */
#include "sales/deliverynotes/TfFACTIPEDSeleccion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "sales/deliverynotes/MarcasSeleccion.h"
#include "sales/deliverynotes/ProgresoProceso.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <algorithm>
#include <cmath>

const QString TSeleccionPedidos::kModoCliente = QStringLiteral("Cliente");
const QString TSeleccionPedidos::kModoArticulo = QStringLiteral("Articulo-Cantidad");
const QString TSeleccionPedidos::kLotesAutomaticos = QStringLiteral("AUTOMATICO");

namespace
{
const QString kPendiente = QStringLiteral("Pendiente");
const QString kTerminado = QStringLiteral("Terminado");
const QString kTituloProgreso = QStringLiteral("Selección de Pedidos");
const QString kLeyendo = QStringLiteral("Leyendo...");

QString TextoProgreso(int NumeroRegistro, int Linea)
{
    return QStringLiteral("Leyendo Pedido %1 Linea %2").arg(NumeroRegistro).arg(Linea);
}

QString ClaveLineaPedido(int NumeroRegistro, int Linea)
{
    return QString::number(NumeroRegistro) + QLatin1Char('/') + QString::number(Linea);
}

// Strict ordering by order, then delivery date, then line, as std::stable_sort requires: two rows
// equal in all three compare false both ways.
bool Antes(const TLineaSeleccionPedido& a, const TLineaSeleccionPedido& b)
{
    if (a.NumeroRegistro != b.NumeroRegistro)
        return a.NumeroRegistro < b.NumeroRegistro;
    if (a.FechaEntrega != b.FechaEntrega)
        return a.FechaEntrega < b.FechaEntrega;
    return a.Linea < b.Linea;
}
} // namespace

TSeleccionPedidos::TSeleccionPedidos(TXOQDatabase* Database, TMDAlmacen& Almacen, TMDFacturacion& Facturacion)
    : m_db(Database)
    , m_almacen(Almacen)
    , m_pedidos(Database, Facturacion)
{
}

// First column of the first row. A failed query and an empty result both give an invalid QVariant,
// which callers turn into 0, so they cannot tell an error from a missing value.
QVariant TSeleccionPedidos::Valor(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = m_db->Conexion().Execute(Sql, Valores);
    return (!r.ok || r.rows.isEmpty()) ? QVariant() : r.rows[0][0];
}

// Pedidos, NumeroOT and DatosLotes keep their values; a caller that needs them reset has to do so
// itself.
void TSeleccionPedidos::Vaciar()
{
    Lineas.clear();
    ListaPedidoSeleccionado.clear();
    ListaPedidoAFiltrar.clear();
    ListaLPedidoAFiltrar.clear();
    ProcesandoDatos = false;
}

bool TSeleccionPedidos::ExisteCliente(int CodigoCliente)
{
    return Valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente}).toInt() > 0;
}

// MIN over an empty table is NULL, so 0 stands for no customer.
int TSeleccionPedidos::PrimerCliente()
{
    return Valor(QStringLiteral("SELECT MIN(Codigo) FROM CLIENTE")).toInt();
}

// The filter lists are left alone, so a filter set beforehand by FiltrarOrdenTrabajo or
// FiltrarPedido still limits what the grids show. If the order query fails, Pedidos, Lineas and
// the marks stay empty.
void TSeleccionPedidos::CargarCliente(int CodigoCliente)
{
    Pedidos.clear();
    Lineas.clear();
    ListaPedidoSeleccionado.clear();
    const TSqlResult pedidos = m_db->Conexion().Execute(
        QStringLiteral("SELECT NumeroRegistro, Fecha, SuPedido, CodigoDireccionEnvio, Estado, CodigoCliente "
                       "FROM PEDIDO WHERE Estado = 'Pendiente' AND CodigoCliente = ? ORDER BY NumeroRegistro"),
        {CodigoCliente});
    if (!pedidos.ok)
        return;
    TProgresoProceso progreso(kTituloProgreso, kLeyendo);
    for (const auto& f : pedidos.rows) {
        // Keyed by column name, so PedidosVisibles can look up NumeroRegistro and a column added
        // to the SELECT reaches the map without further code.
        QVariantMap pedido;
        for (int i = 0; i < pedidos.columns.size(); ++i)
            pedido.insert(pedidos.columns[i].name, f[i]);
        const int numero = pedido.value("NumeroRegistro").toInt();
        pedido.insert(QStringLiteral("EstadoGlobal"), m_pedidos.EstadoGlobalPedido(numero));
        Pedidos << pedido;
        const TSqlResult lineas = m_db->Conexion().Execute(
            QStringLiteral("SELECT Linea, CodigoArticulo, Descripcion, FechaEntrega, Estado, SuLineaPedido, Version, "
                           "NumeroOrden FROM LPEDIDO WHERE NumeroRegistro = ? AND Estado = 'Pendiente'"),
            {numero});
        // An order whose lines cannot be read stays in Pedidos, only without lines.
        if (!lineas.ok)
            continue;
        for (const auto& l : lineas.rows) {
            TLineaSeleccionPedido s;
            s.NumeroRegistro = numero;
            s.Linea = l[0].toInt();
            progreso.Texto(TextoProgreso(numero, s.Linea));
            s.CodigoArticulo = l[1].toString();
            s.Descripcion = l[2].toString();
            s.FechaEntrega = l[3].toDateTime();
            s.Estado = l[4].toString();
            s.SuLineaPedido = l[5].toString();
            s.Version = l[6].toString();
            s.NumeroOrden = l[7].toInt();
            // The pending quantity comes from the stock module, not from the order line, and is
            // also the first proposal for the quantity to deliver.
            s.Pendiente = m_almacen.CantidadPteEnviarPedido(numero, s.Linea);
            s.Cantidad = s.Pendiente;
            if (NumeroOT != 0)
                s.Origen = QStringLiteral("OT:") + QString::number(NumeroOT);
            Lineas << s;
        }
    }
    // The line query has no ORDER BY; the order of the rows is settled here.
    std::stable_sort(Lineas.begin(), Lineas.end(), Antes);
}

bool TSeleccionPedidos::EsPrevisto(const QString& EstadoGlobal)
{
    return EstadoGlobal.contains(QLatin1String("Previsto"));
}

QList<QVariantMap> TSeleccionPedidos::PedidosVisibles() const
{
    QList<QVariantMap> visibles;
    for (const QVariantMap& p : Pedidos)
        if (ListaPedidoAFiltrar.isEmpty() || ListaPedidoAFiltrar.contains(p.value("NumeroRegistro").toInt()))
            visibles << p;
    return visibles;
}

// Two independent conditions: once ProcesandoDatos is set an unmarked line is hidden, and a
// non-empty line filter must contain the line's key.
bool TSeleccionPedidos::LineaVisible(const TLineaSeleccionPedido& Linea) const
{
    if (ProcesandoDatos && !Linea.Seleccionada())
        return false;
    return ListaLPedidoAFiltrar.isEmpty() ||
           ListaLPedidoAFiltrar.contains(ClaveLineaPedido(Linea.NumeroRegistro, Linea.Linea));
}

// The result holds positions in Lineas, as MarcarLinea and CambiarCantidad expect. They go stale
// as soon as Lineas is refilled or sorted.
QList<int> TSeleccionPedidos::LineasVisibles(int NumeroRegistro) const
{
    QList<int> indices;
    for (int i = 0; i < Lineas.size(); ++i)
        if (Lineas[i].NumeroRegistro == NumeroRegistro && LineaVisible(Lineas[i]))
            indices << i;
    return indices;
}

// Asks the stock module again instead of using Linea.Pendiente, so the state reflects what is
// pending now. The tolerance absorbs rounding: with 5 pending, 4.999995 still gives "Terminado",
// while 4.9 gives "Pendiente".
QString TSeleccionPedidos::EstadoPara(const TLineaSeleccionPedido& Linea, double Cantidad)
{
    const double pendiente = m_almacen.CantidadPteEnviarPedido(Linea.NumeroRegistro, Linea.Linea);
    return pendiente <= Cantidad + kTolerancia ? kTerminado : kPendiente;
}

// The result of AlternarMarca on the order list decides the direction for the lines. Lines hidden
// by a filter are skipped and keep their mark.
void TSeleccionPedidos::MarcarPedido(int NumeroRegistro)
{
    const bool marcar = AlternarMarca(ListaPedidoSeleccionado, NumeroRegistro);
    for (TLineaSeleccionPedido& l : Lineas) {
        if (l.NumeroRegistro != NumeroRegistro || !LineaVisible(l))
            continue;
        // A line already marked is left untouched, so a state the user typed on it survives
        // marking the whole order.
        if (marcar && !l.Seleccionada()) {
            l.VSeleccionado = QStringLiteral("SI");
            l.Estado = EstadoPara(l, l.Cantidad);
        } else if (!marcar && l.Seleccionada()) {
            l.VSeleccionado = QStringLiteral("NO");
            l.Estado = kPendiente;
            // Lots belong to a marked line; without this, marking it again would bring back the
            // earlier choice.
            l.DatosLotes.clear();
        }
    }
}

// Toggles one line without touching ListaPedidoSeleccionado. An index outside Lineas is ignored.
void TSeleccionPedidos::MarcarLinea(int Indice)
{
    if (Indice < 0 || Indice >= Lineas.size())
        return;
    TLineaSeleccionPedido& l = Lineas[Indice];
    if (l.Seleccionada()) {
        l.VSeleccionado = QStringLiteral("NO");
        l.Estado = kPendiente;
    } else {
        l.VSeleccionado = QStringLiteral("SI");
        l.Estado = EstadoPara(l, l.Cantidad);
    }
    // Cleared in both directions, so a newly marked line starts with automatic lots.
    l.DatosLotes.clear();
}

// Overwrites a state typed earlier, because the state is worked out anew from the quantity. The
// mark of the line does not change.
void TSeleccionPedidos::CambiarCantidad(int Indice, double Cantidad)
{
    if (Indice < 0 || Indice >= Lineas.size())
        return;
    Lineas[Indice].Cantidad = Cantidad;
    Lineas[Indice].Estado = EstadoPara(Lineas[Indice], Cantidad);
}

// The text is checked before the index: a wrong state is refused even for an index outside Lineas,
// and a valid state with such an index returns true and changes nothing.
bool TSeleccionPedidos::CambiarEstado(int Indice, const QString& Estado, QString& Error)
{
    if (Estado != kPendiente && Estado != kTerminado) {
        Error = QStringLiteral("¡ El valor \"") + Estado + QStringLiteral("\" de la columna \"Estado\" no es correcto !");
        return false;
    }
    if (Indice >= 0 && Indice < Lineas.size())
        Lineas[Indice].Estado = Estado;
    return true;
}

// NumeroOT is stored before the lookup and stays set even when the answer is 0. The filters are
// replaced only once the work order is found with a customer.
int TSeleccionPedidos::FiltrarOrdenTrabajo(int NumeroOrdenTrabajo)
{
    NumeroOT = NumeroOrdenTrabajo;
    if (NumeroOT == 0)
        return 0;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoCliente, NumeroPedido FROM ORDENF WHERE NumeroOrden = ?"), {NumeroOT});
    if (!r.ok || r.rows.isEmpty() || r.rows[0][0].toInt() == 0)
        return 0;
    ListaPedidoAFiltrar.clear();
    ListaLPedidoAFiltrar.clear();
    // A list such as "12/1, 12/2, 15/1" gives the orders 12 and 15 and the lines "12/1", "12/2"
    // and "15/1". Spaces are removed because the line keys contain none.
    for (QString elemento : r.rows[0][1].toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        elemento.remove(QLatin1Char(' '));
        if (elemento.isEmpty())
            continue;
        const int pedido = elemento.section(QLatin1Char('/'), 0, 0).toInt();
        if (!ListaPedidoAFiltrar.contains(pedido))
            ListaPedidoAFiltrar << pedido;
        ListaLPedidoAFiltrar << elemento;
    }
    return r.rows[0][0].toInt();
}

// Estado receives the order's state on success too, and is not written when the order is not
// found. In both cases of a 0 answer the existing filters remain.
int TSeleccionPedidos::FiltrarPedido(int NumeroRegistro, QString& Estado)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoCliente, Estado FROM PEDIDO WHERE NumeroRegistro = ?"), {NumeroRegistro});
    if (!r.ok || r.rows.isEmpty())
        return 0;
    Estado = r.rows[0][1].toString();
    if (Estado == kTerminado)
        return 0;
    // A line filter left from a work order would hide lines of this order.
    ListaLPedidoAFiltrar.clear();
    ListaPedidoAFiltrar = {NumeroRegistro};
    return r.rows[0][0].toInt();
}

// Only an integer is placed in the text, so no quoting is needed.
QString TSeleccionPedidos::FiltroArticulosPendientes(int CodigoCliente)
{
    return QStringLiteral("Codigo IN (SELECT DISTINCT(CodigoArticulo) FROM LPEDIDO WHERE CodigoCliente = %1 AND "
                          "Estado = 'Pendiente')")
        .arg(CodigoCliente);
}

double TSeleccionPedidos::PendienteArticulo(int CodigoCliente, const QString& CodigoArticulo)
{
    TFiltroPendientes filtro;
    filtro.CodigoTercero = CodigoCliente;
    return m_almacen.CantidadPteEnviar(CodigoArticulo, filtro);
}

// Rows are served in the order of the query, each taking what it has pending until the quantity
// runs out. With 10 to spread over lines pending 4 and 8, the first gets 4 and becomes
// "Terminado", the second gets 6 and stays "Pendiente". If the lines have less pending than
// Cantidad, the rest is not assigned, which CantidadTotal shows.
int TSeleccionPedidos::RepartirArticulo(int CodigoCliente, const QString& CodigoArticulo, const QString& Version,
                                        double Cantidad, double Bultos, double Exceso)
{
    CargarCliente(CodigoCliente);
    // CargarCliente is needed here for Pedidos; the lines it loaded are dropped because the rows
    // below replace them.
    Lineas.clear();
    ListaPedidoAFiltrar.clear();
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT NumeroRegistro, Linea, CodigoArticulo, Descripcion, FechaEntrega, NumeroOrden, Version "
                       "FROM LPEDIDO WHERE CodigoArticulo = ? AND Estado = 'Pendiente' AND Version = ? "
                       "AND CodigoCliente = ? ORDER BY FechaEntrega, NumeroRegistro, Linea"),
        // Without version control the version is empty, not unknown.
        {CodigoArticulo, Version.isNull() ? QStringLiteral("") : Version, CodigoCliente});
    if (!r.ok)
        return 0;
    const bool soloPrevistos = m_pedidos.ServirPrevistoPorCantidad();
    QHash<int, QString> estados; // global state of each order met
    TProgresoProceso progreso(kTituloProgreso, kLeyendo);
    double resto = Cantidad;
    for (const auto& f : r.rows) {
        if (resto <= 0)
            break;
        TLineaSeleccionPedido s;
        s.NumeroRegistro = f[0].toInt();
        s.Linea = f[1].toInt();
        if (soloPrevistos) {
            // Each order's state is asked for once, however many of its lines come up.
            if (!estados.contains(s.NumeroRegistro))
                estados.insert(s.NumeroRegistro, m_pedidos.EstadoGlobalPedido(s.NumeroRegistro));
            if (!EsPrevisto(estados.value(s.NumeroRegistro)))
                continue;
        }
        const double pendiente = m_almacen.CantidadPteEnviarPedido(s.NumeroRegistro, s.Linea);
        double asignada = 0;
        // A line with nothing pending takes nothing from the rest and makes no row.
        if (pendiente <= 0)
            asignada = 0;
        else if (pendiente >= resto) {
            asignada = resto;
            resto = 0;
        } else {
            asignada = pendiente;
            resto -= pendiente;
        }
        if (asignada <= 0)
            continue;
        progreso.Texto(TextoProgreso(s.NumeroRegistro, s.Linea));
        s.VSeleccionado = QStringLiteral("SI");
        s.CodigoArticulo = f[2].toString();
        s.Descripcion = f[3].toString();
        s.FechaEntrega = f[4].toDateTime();
        s.NumeroOrden = f[5].toInt();
        s.Version = f[6].toString();
        s.Cantidad = asignada;
        s.Pendiente = pendiente;
        // Lineas is empty only until the first row is added, so the packages are counted once.
        s.NumeroBultos = Lineas.isEmpty() ? Bultos : 0;
        // Same rule as EstadoPara, with the pending quantity already read above.
        s.Estado = pendiente <= asignada + kTolerancia ? kTerminado : kPendiente;
        s.CantidadEnviada = m_almacen.CantidadEnviadaPedido(s.NumeroRegistro, s.Linea);
        Lineas << s;
        if (!ListaPedidoAFiltrar.contains(s.NumeroRegistro))
            ListaPedidoAFiltrar << s.NumeroRegistro;
    }
    // Added after the states are set, so the excess changes the quantity of the last row but not
    // its state.
    if (!Lineas.isEmpty() && Exceso != 0)
        Lineas.last().Cantidad += Exceso;
    ListaPedidoSeleccionado = ListaPedidoAFiltrar;
    DatosLotes = kLotesAutomaticos;
    return Lineas.size();
}

// CodigoArticulo is not written when there are no lines. With several articles the total mixes
// them, so the pair describes one article only after RepartirArticulo.
double TSeleccionPedidos::CantidadTotal(QString& CodigoArticulo) const
{
    double total = 0;
    for (const TLineaSeleccionPedido& l : Lineas) {
        total += l.Cantidad;
        CodigoArticulo = l.CodigoArticulo;
    }
    return total;
}

void TSeleccionPedidos::Confirmar()
{
    // Must come before the loop: this flag is what makes LineaVisible reject unmarked lines.
    ProcesandoDatos = true;
    QList<TLineaSeleccionPedido> elegidas;
    for (const TLineaSeleccionPedido& l : Lineas)
        if (LineaVisible(l))
            elegidas << l;
    // Rows from RepartirArticulo arrive by delivery date; here they are regrouped so that the
    // lines of one order stand together.
    std::stable_sort(elegidas.begin(), elegidas.end(), Antes);
    Lineas = elegidas;
    ListaPedidoSeleccionado.clear();
}

QList<TLineaSeleccionPedido> TSeleccionPedidos::Elegidas() const
{
    QList<TLineaSeleccionPedido> elegidas;
    for (const TLineaSeleccionPedido& l : Lineas)
        if (l.Seleccionada() && LineaVisible(l))
            elegidas << l;
    return elegidas;
}

// True when the choice spans several orders, or leaves out lines or quantity of its single order.
// An empty choice is not partial.
bool TSeleccionPedidos::EsPedidoParcial()
{
    const QList<TLineaSeleccionPedido> elegidas = Elegidas();
    if (elegidas.isEmpty())
        return false;
    const int pedido = elegidas.first().NumeroRegistro;
    double suma = 0;
    for (const TLineaSeleccionPedido& l : elegidas) {
        if (l.NumeroRegistro != pedido)
            return true;
        suma += l.Cantidad;
    }
    // Counts lines in whatever state, so an order with a line already finished counts as partial
    // even if all its pending lines are chosen. For lines of 10 and 5, choosing 10 and 4 gives 14
    // against 15, also partial.
    const int lineas = Valor(QStringLiteral("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = ?"), {pedido}).toInt();
    const double total = Valor(QStringLiteral("SELECT SUM(Cantidad) FROM LPEDIDO WHERE NumeroRegistro = ?"), {pedido}).toDouble();
    return lineas != elegidas.size() || std::abs(total - suma) > kTolerancia;
}
