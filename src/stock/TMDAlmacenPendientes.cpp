// What is still to ship, receive, make, reserve or accept, by article and by document line.
// Each article figure is one statement over all the lines (their shipments and receipts summed
// by correlated sub-selects), so its cost does not grow with the number of open lines.
#include "stock/TMDAlmacen.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "platform/db/dataset/Field.h"
#include "stock/ReglasPendientes.h"

#include <algorithm>

namespace
{

// One contribution of a list: "document;quantity" plus an optional ";OT".
struct TLineaLista
{
    // Either an order number alone ("50") or number and line as Documento joins them ("50/10"),
    // depending on which list the entry goes to.
    QString documento;
    double cantidad = 0;
    bool ordenTrabajo = false;
};

QString TextoLista(const QVector<TLineaLista>& lineas)
{
    QString texto;
    for (const TLineaLista& l : lineas)
        texto += l.documento + QLatin1Char(';') + FieldText::FloatToStr(l.cantidad) +
                 (l.ordenTrabajo ? QStringLiteral(";OT") : QString()) + kCRLF;
    return texto;
}

// Joins an order with its line, or a manufacturing order with its operation sequence: 120 and 3
// give "120/3".
QString Documento(const QVariant& orden, const QVariant& linea)
{
    return orden.toString() + QLatin1Char('/') + linea.toString();
}

// The typed filter as bound conditions on the order lines L.
QString CondicionFiltro(const TFiltroPendientes& f, const QString& columnaTercero, QVariantList& valores)
{
    // Each piece starts with " AND ", so the result has to follow a condition already written, and
    // an empty filter leaves that condition as it was. The values are appended in the order of
    // their markers, after those valores already holds, so the caller must put this text behind
    // the markers it has bound itself.
    QString c;
    if (f.DesdeFechaEntrega.isValid()) {
        c += QStringLiteral(" AND L.FechaEntrega >= ?");
        valores << QDateTime(f.DesdeFechaEntrega, QTime(0, 0));
    }
    // The last day counts whole: its bound is the midnight that follows, not included. With 31
    // March as the last day the condition is "before 1 April 00:00", so a delivery stamped 31
    // March 17:30 still enters; comparing with 31 March 00:00 would lose it.
    if (f.HastaFechaEntrega.isValid()) {
        c += QStringLiteral(" AND L.FechaEntrega < ?");
        valores << QDateTime(f.HastaFechaEntrega.addDays(1), QTime(0, 0));
    }
    // 0 stands for no restriction. The column name goes into the text because a name cannot be
    // bound; it comes from the constants of the callers (CodigoCliente or CodigoProveedor), while
    // the code itself is bound.
    if (f.CodigoTercero != 0) {
        c += QStringLiteral(" AND L.%1 = ?").arg(columnaTercero);
        valores << f.CodigoTercero;
    }
    return c;
}

// What an order line leaves to serve (ordered less served, its columns 2 and 3): only lines
// with more ordered than served count.
bool RestoLinea(const QVector<QVariant>& fila, double& resto)
{
    // resto is written even when the answer is false, so callers test the result before using it.
    // Ordered 10 and served 4 leave 6; ordered 10 and served 12 leave -2 and the line is dropped.
    resto = NumeroValor(fila[2]) - NumeroValor(fila[3]);
    return resto > 0;
}

// The manufacturing statements of the pending and reserved figures, over a condition on the
// article ("= ?" or a bound IN list); each answers the article in its last column.
// The open orders' last operation that makes the article, unless its work parts mark it
// finished: the order, the planned quantity, what it has entered.
QString SqlPendienteOrdenes(const QString& Articulos)
{
    // An order may make the same article in several operations: with sequences 10 and 30 just 30
    // is read, as counting both would double the planned quantity. COALESCE matters for an order
    // without work parts: its MAX is NULL, and NULL <> '3' is not true, so without the empty text
    // the order would drop out. The entries are matched by order, sequence and article, so that
    // other operations' movements do not reduce this one.
    return QStringLiteral(
               "SELECT O.NumeroOrden, O.Cantidad,"
               " (SELECT SUM(M.Cantidad) FROM MOVIMTO M WHERE M.NumeroDocumento = O.NumeroOrden"
               " AND M.LineaDocumento = O.NumeroSecuencia AND M.CodigoArticulo = O.CodigoComponente"
               " AND M.TipoMovimiento = 'EOF'), O.CodigoComponente"
               " FROM OORDEN O WHERE O.CodigoComponente %1 AND O.SituacionOrden = 'Abierta'"
               " AND O.NumeroSecuencia = (SELECT MAX(U.NumeroSecuencia) FROM OORDEN U"
               " WHERE U.NumeroOrden = O.NumeroOrden AND U.CodigoComponente = O.CodigoComponente"
               " AND U.SituacionOrden = 'Abierta')"
               " AND COALESCE((SELECT MAX(P.GradoAvance) FROM PARTE P WHERE P.NumeroOrden = O.NumeroOrden"
               " AND P.NumeroSecuencia = O.NumeroSecuencia), '') <> '3'"
               " ORDER BY O.NumeroOrden")
        .arg(Articulos);
}
// Open work orders with a unit not yet finished: the order and its quantity.
QString SqlPendienteOrdenesTrabajo(const QString& Articulos)
{
    // The inner query gives one row per order and unit with the highest GradoAvance of its parts;
    // the outer one keeps the units that are not at '3' and DISTINCT folds them back into one row
    // per order. An order with three units, two of them at '3', thus appears once with its full
    // quantity. The outer joins keep orders without units or parts: their GA is the empty text,
    // which passes the test.
    return QStringLiteral(
               "SELECT DISTINCT NumeroOrden, Cantidad, CodigoArticulo FROM (SELECT OT.NumeroOrden, OT.Cantidad,"
               " OT.CodigoArticulo, UI.Unidad, MAX(COALESCE(P.GradoAvance, '')) AS GA FROM ORDENF OT"
               " LEFT OUTER JOIN UDADINT UI ON OT.NumeroOrden = UI.NumeroOrden"
               " LEFT OUTER JOIN PARTEF P ON P.NumeroOrden = OT.NumeroOrden AND P.Unidad = UI.Unidad"
               " WHERE OT.Situacion = 'Abierta' AND OT.CodigoArticulo %1"
               " GROUP BY OT.NumeroOrden, OT.Cantidad, OT.CodigoArticulo, UI.Unidad) O"
               " WHERE GA <> '3' ORDER BY NumeroOrden")
        .arg(Articulos);
}
// The components the open orders' operations not finished still take: order, sequence,
// quantity needed, quantity taken.
QString SqlReservadoOrdenes(const QString& Articulos)
{
    // The need is the component's quantity multiplied by the operation's quantity: 2 per piece in
    // an operation of 50 pieces need 100. One part at '3' is enough to take the operation out. The
    // final ORDER BY is relied on by PendientesYListas, which gathers the operations of an order
    // by looking at the last line it added.
    return QStringLiteral(
               "SELECT C.NumeroOrden, O.NumeroSecuencia, C.Cantidad * O.Cantidad,"
               " (SELECT SUM(M.Cantidad) FROM MOVIMTO M WHERE M.NumeroDocumento = C.NumeroOrden"
               " AND M.LineaDocumento = O.NumeroSecuencia AND M.CodigoArticulo = C.CodigoComponente"
               " AND M.TipoMovimiento = 'SOF'), C.CodigoComponente"
               " FROM CORDEN C JOIN OORDEN O ON C.NumeroOrden = O.NumeroOrden"
               " AND C.CodigoArticulo = O.CodigoComponente AND C.NumeroOperacion = O.NumeroOperacion"
               " WHERE C.CodigoComponente %1 AND C.SituacionOrden = 'Abierta'"
               " AND NOT EXISTS (SELECT NumeroOrden FROM PARTE P WHERE P.NumeroOrden = O.NumeroOrden"
               " AND P.NumeroSecuencia = O.NumeroSecuencia AND P.GradoAvance = '3')"
               " ORDER BY C.NumeroOrden, O.NumeroSecuencia")
        .arg(Articulos);
}
// The components of the open work orders: order, quantity needed, quantity taken.
QString SqlReservadoOrdenesTrabajo(const QString& Articulos)
{
    // The component's quantities are added over the whole order before the taken quantity is set
    // against them, since the movements are matched here by order and article alone, with no
    // operation. The test on OT.Situacion also discards components whose order has no row in
    // ORDENF, because a NULL never equals 'Abierta'.
    return QStringLiteral("SELECT UC.NumeroOrden, SUM(UC.Cantidad),"
                          " (SELECT SUM(M.Cantidad) FROM MOVIMTO M WHERE M.NumeroDocumento = UC.NumeroOrden"
                          " AND M.CodigoArticulo = UC.CodigoArticulo AND M.TipoMovimiento = 'SOF'), UC.CodigoArticulo"
                          " FROM UDADCOM UC LEFT OUTER JOIN ORDENF OT ON OT.NumeroOrden = UC.NumeroOrden"
                          " WHERE OT.Situacion = 'Abierta' AND UC.CodigoArticulo %1"
                          " GROUP BY UC.NumeroOrden, UC.CodigoArticulo ORDER BY UC.NumeroOrden")
        .arg(Articulos);
}
// What a row of each of them adds: an order still to make (planned less entered, when not
// negative); a work order whole; a component still to take (needed less taken, when not
// negative for an order's operation, when positive for a work order).
bool RestoPendienteOrden(const QVector<QVariant>& fila, double& resto)
{
    // A difference of exactly zero is accepted: planned 10 and entered 10 put the order in the
    // list with 0 and leave the total alone, while planned 10 and entered 12 leave the order out.
    resto = NumeroValor(fila[1]) - NumeroValor(fila[2]);
    return resto >= 0;
}
bool RestoReservadoOrden(const QVector<QVariant>& fila, double& resto)
{
    // Columns 2 and 3 here, because this statement has the sequence in column 1. A false answer
    // keeps an operation that took too much from lowering what the others still need.
    resto = NumeroValor(fila[2]) - NumeroValor(fila[3]);
    return resto >= 0;
}
bool RestoReservadoOrdenTrabajo(const QVector<QVariant>& fila, double& resto)
{
    // Zero is refused here, unlike for an operation: a work order that has taken all of a
    // component is not listed.
    resto = NumeroValor(fila[1]) - NumeroValor(fila[2]);
    return resto > 0;
}

} // namespace

// ---- Customer orders ----

double TMDAlmacen::CantidadPteEnviar(const QString& CodigoArticulo, const TFiltroPendientes& Filtro)
{
    QString lista;
    // The list is built and thrown away, so that the figure and the list come from the same
    // reading and cannot differ in their rules.
    return CantidadPteEnviarYLista(CodigoArticulo, Filtro, lista);
}

double TMDAlmacen::CantidadPteEnviarYLista(const QString& CodigoArticulo,
                                           const TFiltroPendientes& Filtro, QString& Lista)
{
    // An empty code is skipped when the codes are gathered, so no statement runs and value()
    // answers a default entry: quantity 0 and empty lists.
    const TPendienteYLista p = PendientesYListas(TTipoPendiente::Enviar, {CodigoArticulo}, Filtro).value(CodigoArticulo);
    Lista = p.Lista;
    return p.Cantidad;
}

double TMDAlmacen::CantidadPreEnviarYLista(const QString& CodigoArticulo,
                                           const TFiltroPendientes& Filtro, QString& Lista)
{
    // Same reading as for the pending lines, but over those in state 'Previsto'.
    const TPendienteYLista p =
        PendientesYListas(TTipoPendiente::PreEnviar, {CodigoArticulo}, Filtro).value(CodigoArticulo);
    Lista = p.Lista;
    return p.Cantidad;
}

double TMDAlmacen::CantidadEnviadaPedido(int NumeroRegistro, int Linea)
{
    // Register number 0 is answered as 0 without asking the database.
    return NumeroRegistro == 0
               ? 0
               : NumeroValor(Valor(QStringLiteral("SELECT dbo.fnTelvan_CantidadEnviadaPedido(?, ?)"),
                              {NumeroRegistro, Linea}));
}

double TMDAlmacen::CantidadPteEnviarPedido(int NumeroRegistro, int Linea)
{
    return NumeroRegistro == 0
               ? 0
               : NumeroValor(Valor(QStringLiteral("SELECT dbo.fnTelvan_CantidadPteEnviarPedido(?, ?)"),
                              {NumeroRegistro, Linea}));
}

double TMDAlmacen::CantidadAPlanificarPedido(int NumeroRegistro, int Linea, const QString& Opciones)
{
    if (NumeroRegistro == 0)
        return 0;
    // One statement brings all that the cases below may need: state, ordered, shipped (column 2)
    // and the sum of the order's other lines (column 3). The shipped expression is wrapped in
    // parentheses to stand as a single value in the column list.
    const TSqlResult r = Ejecutar(
        QStringLiteral("SELECT L.Estado, L.Cantidad, %1,"
                       " (SELECT SUM(O.Cantidad) FROM LPEDIDO O WHERE O.NumeroRegistro = L.NumeroRegistro"
                       " AND O.Linea <> L.Linea)"
                       " FROM LPEDIDO L LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo"
                       " WHERE L.NumeroRegistro = ? AND L.Linea = ?")
            .arg(SqlCantidadEnviadaPedido(TablaSinPrefijo, QStringLiteral("L.NumeroRegistro"),
                                          QStringLiteral("L.Linea"))
                     .prepend(QLatin1Char('('))
                     .append(QLatin1Char(')'))),
        {NumeroRegistro, Linea});
    if (!r.ok || r.rows.isEmpty())
        return 0;
    const QString estado = r.rows[0][0].toString();
    const double cantidad = NumeroValor(r.rows[0][1]);
    // A pending line leaves what has not been shipped, never below zero: ordered 10 and shipped 12
    // give 0.
    if (estado == QLatin1String("Pendiente"))
        return std::max(0.0, cantidad - NumeroValor(r.rows[0][2]));
    if (estado != QLatin1String("Previsto"))
        return 0;
    // The option is searched for inside the text, so it may come along with others. With it a
    // forecast line counts whole, whatever the rest of the order says.
    if (Opciones.contains(QLatin1String("EquipararPrevistosAPendientes")))
        return cantidad;
    // A forecast line is reduced by all the other lines of its order, with no regard to their
    // article or state. A forecast of 100 with other lines of 30 and 20 leaves 50; with others
    // adding up to 120 it leaves 0.
    return std::max(0.0, cantidad - NumeroValor(r.rows[0][3]));
}

// ---- Purchase orders ----

double TMDAlmacen::CantidadPteRecibir(const QString& CodigoArticulo, const TFiltroPendientes& Filtro,
                                      const QString& Opciones)
{
    QString lista;
    return CantidadPteRecibirYLista(CodigoArticulo, Filtro, lista, Opciones);
}

double TMDAlmacen::CantidadPteRecibirYLista(const QString& CodigoArticulo,
                                            const TFiltroPendientes& Filtro, QString& Lista,
                                            const QString& Opciones)
{
    // Opciones travels down to LineasPteRecibir, where "UnidadMedida" asks for the quantities in
    // the unit of measure instead of as the lines hold them.
    const TPendienteYLista p =
        PendientesYListas(TTipoPendiente::Recibir, {CodigoArticulo}, Filtro, Opciones).value(CodigoArticulo);
    Lista = p.Lista;
    return p.Cantidad;
}

double TMDAlmacen::CantidadRecibidaPedido(int NumeroPedido, int Linea)
{
    return NumeroValor(Valor(QStringLiteral("SELECT dbo.fnTelvan_CantidadRecibidaPedido(?, ?)"),
                        {NumeroPedido, Linea}));
}

double TMDAlmacen::CantidadPteRecibirPedido(int NumeroPedido, int Linea)
{
    return NumeroValor(Valor(QStringLiteral("SELECT dbo.fnTelvan_CantidadPteRecibirPedido(?, ?)"),
                        {NumeroPedido, Linea}));
}

QDate TMDAlmacen::FechaRecepcionPedido(int NumeroPedido, int Linea, const QString& UltimaPrimeraMedia)
{
    if (NumeroPedido == 0)
        return {};
    // An order line may have been received in several deliveries, so several dates can come back;
    // the last argument says how to reduce them to one.
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT E.Fecha FROM LENTRADA L JOIN ENTRADA E"
                                                 " ON E.NumeroRegistro = L.NumeroRegistro"
                                                 " WHERE L.NumeroPedido = ? AND L.LineaPedido = ?"),
                                  {NumeroPedido, Linea});
    QVector<qint64> dias; // in seconds from the epoch, so that times count in the mean
    if (r.ok)
        for (const auto& fila : r.rows)
            if (fila[0].toDateTime().isValid())
                dias << fila[0].toDateTime().toSecsSinceEpoch();
    if (dias.isEmpty())
        return {};
    auto fecha = [](qint64 s) { return QDateTime::fromSecsSinceEpoch(s).date(); };
    if (UltimaPrimeraMedia == QLatin1String("Ultima"))
        return fecha(*std::max_element(dias.begin(), dias.end()));
    if (UltimaPrimeraMedia == QLatin1String("Primera"))
        return fecha(*std::min_element(dias.begin(), dias.end()));
    if (UltimaPrimeraMedia == QLatin1String("Media")) {
        qint64 suma = 0;
        for (qint64 d : dias)
            suma += d;
        // The list is not empty here, so there is a count to divide by. The mean is cut to its
        // day: midnight of 1 March and midnight of 4 March meet at noon on 2 March, which gives 2
        // March.
        return fecha(suma / dias.size());
    }
    // Any other word gives an invalid date, the same answer as for a line not yet received.
    return {};
}

// ---- Manufacturing and work orders ----

double TMDAlmacen::PendienteFabricacion(const QString& CodigoArticulo)
{
    QString lista;
    return PendienteFabricacionYLista(CodigoArticulo, lista);
}

double TMDAlmacen::PendienteFabricacionYLista(const QString& CodigoArticulo, QString& Lista)
{
    // The list holds manufacturing orders with what is left to enter and, after them, work orders
    // with their whole quantity, marked ";OT".
    const TPendienteYLista p = PendientesYListas(TTipoPendiente::Fabricar, {CodigoArticulo}).value(CodigoArticulo);
    Lista = p.Lista;
    return p.Cantidad;
}

double TMDAlmacen::ReservadoFabricacion(const QString& CodigoArticulo)
{
    QString ordenes, secuencias;
    return ListaReservadoFabricacion(CodigoArticulo, ordenes, secuencias);
}

double TMDAlmacen::ListaReservadoFabricacion(const QString& CodigoArticulo, QString& ListaOrdenes,
                                             QString& ListaSecuencias)
{
    // Lista goes by order and ListaSecuencias by order and operation. Work orders have no
    // operation here and appear in both under their number alone.
    const TPendienteYLista p = PendientesYListas(TTipoPendiente::Reservado, {CodigoArticulo}).value(CodigoArticulo);
    ListaOrdenes = p.Lista;
    ListaSecuencias = p.ListaSecuencias;
    return p.Cantidad;
}

// ---- The lists of many articles ----

namespace
{
// The lines of many articles read together, gathered by the article each was asked by (the
// statements compare codes without regard to case, so a row may spell its code otherwise).
class TListasPedidas
{
public:
    struct TAcumulado
    {
        // Sums the quantities as read; the rounding applied to the reserved lists does not reach
        // it, so it may differ from the sum of the listed figures in the last decimals.
        double total = 0;
        // secuencias is filled by the reserved reading alone; for the other kinds it stays empty.
        QVector<TLineaLista> lineas, secuencias;
    };
    // Empty and repeated codes are dropped, so that none is bound twice. Codes that differ in case
    // are kept apart but share a key: "A1", "a1", "A1" and "" leave two codes, both under the key
    // "a1", and a row for either spelling adds to both.
    explicit TListasPedidas(const QStringList& Codigos)
    {
        for (const QString& c : Codigos)
            if (!c.isEmpty() && !m_acumulados.contains(c)) {
                // Entered before any row is read, so an article with nothing pending still has its
                // result, with 0 and empty lists.
                m_acumulados.insert(c, {});
                m_porClave[c.toLower()] << c;
                m_codigos << c;
            }
    }
    const QStringList& Codigos() const { return m_codigos; }
    // What a row adds, into each article its code stands for.
    void Anadir(const QVariant& Codigo, const std::function<void(TAcumulado&)>& Suma)
    {
        // A code nobody asked for finds an empty list and adds nothing. The codes found are all in
        // m_acumulados, as the constructor fills both together, so the access by index creates no
        // entry. The row's code is trimmed and lowered to match the key.
        for (const QString& c : m_porClave.value(TextoValor(Codigo).trimmed().toLower()))
            Suma(m_acumulados[c]);
    }
    // A row's line, its quantity added to the total; EnSecuencias: also a line by operation.
    void Linea(const QVariant& Codigo, double Suma, const TLineaLista& Linea, bool EnSecuencias = false)
    {
        // Suma and the quantity in Linea are given apart because they can differ: a work order's
        // component adds its exact remainder but is listed rounded.
        Anadir(Codigo, [&](TAcumulado& a) {
            a.total += Suma;
            a.lineas.append(Linea);
            if (EnSecuencias)
                a.secuencias.append(Linea);
        });
    }
    QHash<QString, TPendienteYLista> Resultado() const
    {
        QHash<QString, TPendienteYLista> r;
        // The keys are the codes as the caller wrote them, not as the rows spell them, so the
        // caller can look up its own texts.
        for (auto it = m_acumulados.cbegin(); it != m_acumulados.cend(); ++it)
            r.insert(it.key(), {it->total, TextoLista(it->lineas), TextoLista(it->secuencias)});
        return r;
    }

private:
    QStringList m_codigos;
    QHash<QString, TAcumulado> m_acumulados;
    QHash<QString, QStringList> m_porClave;
};
} // namespace

QHash<QString, TPendientesYListas> TMDAlmacen::PendientesYListasArticulos(const QStringList& Codigos)
{
    const auto enviar = PendientesYListas(TTipoPendiente::Enviar, Codigos);
    // Receipts are asked for in the unit of measure, and with the conversion factors read in the
    // same statement instead of article by article.
    const auto recibir =
        PendientesYListas(TTipoPendiente::Recibir, Codigos, {}, QStringLiteral("UnidadMedida"), true);
    const auto fabricar = PendientesYListas(TTipoPendiente::Fabricar, Codigos);
    const auto reservado = PendientesYListas(TTipoPendiente::Reservado, Codigos);
    QHash<QString, TPendientesYListas> r;
    // Goes over the codes as given: an empty one gets an entry of zeros through value(), and a
    // repeated one writes the same entry again. The four values must follow the order of the
    // fields of TPendientesYListas.
    for (const QString& c : Codigos)
        r.insert(c, {enviar.value(c), recibir.value(c), fabricar.value(c), reservado.value(c)});
    return r;
}

QHash<QString, TPendienteYLista> TMDAlmacen::PendientesYListas(TTipoPendiente Tipo, const QStringList& Codigos,
                                                               const TFiltroPendientes& Filtro,
                                                               const QString& Opciones, bool FactoresLeidos)
{
    TListasPedidas listas(Codigos);
    // A statement that fails counts as one without rows, so the remaining blocks and readings
    // still add theirs.
    auto filas = [this](const QString& Sql, const QVariantList& Valores) {
        const TSqlResult r = Ejecutar(Sql, Valores);
        return r.ok ? r.rows : QVector<QVector<QVariant>>();
    };
    // The codes are bound in blocks, which keeps the number of values of a statement within
    // kValoresPorLista. The totals live in listas, outside the loop, and collect the rows of all
    // the blocks. With a limit of 100, 250 codes would take three rounds.
    for (int desde = 0; desde < listas.Codigos().size(); desde += kValoresPorLista) {
        const TListaArticulos articulos = ListaArticulos(listas.Codigos().mid(desde, kValoresPorLista));
        const QString& en = articulos.Condicion;
        const QVariantList& valores = articulos.Valores;
        double resto = 0;
        if (Tipo == TTipoPendiente::Enviar || Tipo == TTipoPendiente::PreEnviar) {
            // A copy, because CondicionFiltro appends the filter's values behind the codes, and
            // the condition keeps that same order: first the article, then the dates and the
            // customer.
            QVariantList conFiltro = valores;
            const QString condicion =
                QStringLiteral("L.CodigoArticulo") + en +
                (Tipo == TTipoPendiente::Enviar ? QStringLiteral(" AND L.Estado = 'Pendiente'")
                                                : QStringLiteral(" AND L.Estado = 'Previsto'")) +
                CondicionFiltro(Filtro, QStringLiteral("CodigoCliente"), conFiltro);
            // The article's code is asked for as an extra column and arrives as the fifth, after
            // order, line, ordered and served; without it a row could not be assigned to its
            // article.
            for (const auto& fila : filas(SqlLineasPedidoConEnviado(TablaSinPrefijo, condicion,
                                                                    QStringLiteral("L.CodigoArticulo")),
                                          conFiltro))
                if (RestoLinea(fila, resto))
                    listas.Linea(fila[4], resto, {Documento(fila[0], fila[1]), resto});
        } else if (Tipo == TTipoPendiente::Recibir) {
            LineasPteRecibir(articulos, Filtro, Opciones, FactoresLeidos,
                             [&](const QVariant& Codigo, const QString& Documento, double Cantidad) {
                                 listas.Linea(Codigo, Cantidad, {Documento, Cantidad});
                             });
        } else if (Tipo == TTipoPendiente::Fabricar) {
            for (const auto& fila : filas(SqlPendienteOrdenes(en), valores))
                if (RestoPendienteOrden(fila, resto))
                    listas.Linea(fila[3], resto, {fila[0].toString(), resto});
            // A work order counts whole while a unit is unfinished: no entered quantity is taken
            // off, so there is no remainder to work out.
            for (const auto& fila : filas(SqlPendienteOrdenesTrabajo(en), valores))
                listas.Linea(fila[2], NumeroValor(fila[1]), {fila[0].toString(), NumeroValor(fila[1]), true});
        } else {
            // Every order is listed, also one whose operations have taken all they need.
            for (const auto& fila : filas(SqlReservadoOrdenes(en), valores))
                listas.Anadir(fila[4], [&](TListasPedidas::TAcumulado& a) {
                    const QString orden = fila[0].toString();
                    // The rows come sorted by order, so comparing with the last line is enough to
                    // know whether a new one is due. Order 50 with operation 10 (needs 8, took 3)
                    // and operation 20 (needs 4, took 6) gives one line "50;5" and one sequence
                    // "50/10;5"; operation 20 leaves below without adding.
                    if (a.lineas.isEmpty() || a.lineas.last().documento != orden)
                        a.lineas.append({orden, 0});
                    double r = 0;
                    if (!RestoReservadoOrden(fila, r))
                        return;
                    a.total += r;
                    // Rounded at each step, so that the residue of adding binary fractions does
                    // not show in the list.
                    a.lineas.last().cantidad = Redondear(6, a.lineas.last().cantidad + r);
                    a.secuencias.append({Documento(fila[0], fila[1]), Redondear(6, r)});
                });
            for (const auto& fila : filas(SqlReservadoOrdenesTrabajo(en), valores))
                if (RestoReservadoOrdenTrabajo(fila, resto))
                    listas.Linea(fila[3], resto, {fila[0].toString(), Redondear(6, resto), true}, true);
        }
    }
    return listas.Resultado();
}

void TMDAlmacen::LineasPteRecibir(const TListaArticulos& Articulos, const TFiltroPendientes& Filtro,
                                  const QString& Opciones, bool FactoresLeidos,
                                  const std::function<void(const QVariant&, const QString&, double)>& Linea)
{
    QVariantList valores = Articulos.Valores;
    const QString condicion = QStringLiteral("L.CodigoArticulo") + Articulos.Condicion +
                              QStringLiteral(" AND L.Estado = 'Pendiente'") +
                              CondicionFiltro(Filtro, QStringLiteral("CodigoProveedor"), valores);
    // With FactoresLeidos the article is joined in and its purchase factor arrives as column 5,
    // right after the code; that column does not exist otherwise, so aMedida reads it in that case
    // alone.
    const TSqlResult r = Ejecutar(
        SqlLineasCompraConRecibido(TablaSinPrefijo, condicion,
                                   FactoresLeidos ? QStringLiteral("L.CodigoArticulo, AR.FactorConversionCompra")
                                                  : QStringLiteral("L.CodigoArticulo"),
                                   FactoresLeidos ? QStringLiteral("LEFT JOIN ARTICULO AR ON AR.Codigo = L.CodigoArticulo")
                                                  : QString()),
        valores);
    if (!r.ok)
        return;
    // In the unit of measure: the ordered quantity when the article buys in another unit, the
    // received one always (receipts are kept in the purchase unit).
    const bool medida = Opciones.contains(QLatin1String("UnidadMedida"));
    QHash<QString, bool> alternativa;
    if (medida) {
        QStringList conLineas;
        for (const auto& fila : r.rows)
            conLineas << TextoValor(fila[4]);
        // With many articles they are asked about together. Otherwise the question goes through
        // the Unidades callback, code by code; when no callback is set, the answer is no and the
        // ordered quantity stays unconverted.
        if (FactoresLeidos)
            alternativa = TienenUnidadAlternativa(conLineas, QStringLiteral("Compra"));
        else
            for (const QString& c : conLineas)
                alternativa.insert(c, Unidades.TieneUnidadAlternativa &&
                                          Unidades.TieneUnidadAlternativa(c, QStringLiteral("Compra")));
    }
    const QString compraAMedida = QStringLiteral("CompraAMedida");
    // Converts with the factor of the row when there is one. A code that is a manufacturing order
    // destination goes through the callback even then, and without a callback the quantity is
    // returned as it came.
    auto aMedida = [&](const QVector<QVariant>& fila, double q) {
        const QString codigo = TextoValor(fila[4]);
        if (FactoresLeidos && !EsDestinoOF(codigo))
            return ConvertirCantidadArticulo(q, NumeroValor(fila[5]), 0, compraAMedida);
        return Unidades.ConvertirCantidad ? Unidades.ConvertirCantidad(codigo, q, compraAMedida) : q;
    };
    for (const auto& fila : r.rows) {
        double pedida = NumeroValor(fila[2]);
        double recibida = NumeroValor(fila[3]);
        // Compared as the line holds them, before any conversion, so the choice of lines does not
        // depend on the option.
        if (pedida <= recibida)
            continue;
        if (medida) {
            // Ordered 10 and received 4 of an article bought in boxes of 12 give 120 - 48 = 72 in
            // the unit of measure, or 6 boxes when the option is not set.
            pedida = alternativa.value(TextoValor(fila[4])) ? aMedida(fila, pedida) : pedida;
            recibida = aMedida(fila, recibida);
        }
        Linea(fila[4], Documento(fila[0], fila[1]), pedida - recibida);
    }
}

// ---- Many articles at once ----

namespace
{
// The manufacturing reads of the figures of many articles: the statement over a condition on
// the article, its columns, the one naming the article, the figure a row adds to and what it
// adds, by the rules of the questions of one article above.
struct TLecturaFabricacion
{
    QString (*sql)(const QString& Articulos);
    // The tables the statement reads besides MOVIMTO (the rest null), the first the one it
    // reads its rows from: without a row there it has none.
    const char* tablas[3];
    // How many columns the statement selects, and the position of the article's code among them
    // counting from 0. Both must change with the SELECT.
    int columnas, articulo;
    // The field a row adds to, as a pointer to member. Two reads share each figure, so their rows
    // are added and never assigned.
    double TCifrasArticulo::*cifra;
    bool (*resto)(const QVector<QVariant>& fila, double& resto);
};
// Gives work orders the same signature as the other rules; it accepts every row with its full
// quantity.
bool OrdenTrabajoEntera(const QVector<QVariant>& fila, double& resto)
{
    resto = NumeroValor(fila[1]);
    return true;
}
// The position in this table is the identity of a read: it is the index in the presence flags, the
// bit in the mask of SqlLecturasFabricacionConFilas and the offset added to Primera in the
// combined parts, which PendienteArticulo turns back into a read. Whatever adds or moves an entry
// moves all of these with it.
const TLecturaFabricacion kLecturasFabricacion[] = {
    {SqlPendienteOrdenes, {"OORDEN", "PARTE"}, 4, 3, &TCifrasArticulo::PteFabricar, RestoPendienteOrden},
    {SqlPendienteOrdenesTrabajo, {"ORDENF", "UDADINT", "PARTEF"}, 3, 2, &TCifrasArticulo::PteFabricar,
     OrdenTrabajoEntera},
    {SqlReservadoOrdenes, {"CORDEN", "OORDEN", "PARTE"}, 5, 4, &TCifrasArticulo::Reservado, RestoReservadoOrden},
    {SqlReservadoOrdenesTrabajo, {"UDADCOM", "ORDENF"}, 4, 3, &TCifrasArticulo::Reservado,
     RestoReservadoOrdenTrabajo},
};
} // namespace

// Each manufacturing figure by one statement over the articles' orders.
void TMDAlmacen::PendientesArticulos(const TListaArticulos& Articulos,
                                     const std::function<QString(const QString&)>& Pedido,
                                     QHash<QString, TCifrasArticulo>& Cifras)
{
    // Figures are added to entries already in Cifras and none is created here, so with no entries
    // there is nothing to read for.
    if (Cifras.isEmpty())
        return;
    for (int i = 0; i < int(std::size(kLecturasFabricacion)); ++i) {
        if (!LecturasFabricacionPresentes()[i])
            continue;
        const TLecturaFabricacion& l = kLecturasFabricacion[i];
        const TSqlResult r = Ejecutar(l.sql(Articulos.Condicion), Articulos.Valores);
        // The failure is noted, which may leave the read out of later calls, and the other reads
        // go on; this one adds nothing to its figure.
        if (!r.ok) {
            LecturaFabricacionFallida(i);
            continue;
        }
        for (const auto& fila : r.rows) {
            double q = 0;
            // Pedido turns the code as the row spells it into the one the figures are kept under.
            // A code without an entry is skipped before its remainder is worked out.
            const auto it = Cifras.find(Pedido(TextoValor(fila[l.articulo])));
            if (it != Cifras.end() && l.resto(fila, q))
                (*it).*l.cifra += q;
        }
    }
}

QString TMDAlmacen::SqlLecturasFabricacionConFilas()
{
    // Builds an expression whose value is a mask of the reads that may have rows, one bit per
    // read, judged by its first table. If just OORDEN and UDADCOM hold rows, the first and fourth
    // reads give 1 + 8 = 9.
    TSqlCatalogue& catalogo = Conexion().Catalogue();
    QStringList bits;
    for (int i = 0; i < int(std::size(kLecturasFabricacion)); ++i) {
        const QString conFilas = catalogo.MayHoldRowsCondition(QString::fromLatin1(kLecturasFabricacion[i].tablas[0]));
        // One table without a condition makes the whole answer empty: a partial mask would say
        // that the read has no rows when it is simply not known.
        if (conFilas.isEmpty())
            return {};
        bits << QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(conFilas, QString::number(1 << i));
    }
    // A sub-select: worked out once for the statement, not for each of its rows.
    return QStringLiteral("(SELECT ") + bits.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

// A bare NULL carries no type, so the cast gives it the one its column should have. Columns beyond
// the end of Tipos, or all of them when it is empty, are written as they are.
QString SqlEnColumna(const QString& Valor, const QStringList& Tipos, int Columna)
{
    return Columna < Tipos.size() ? QStringLiteral("CAST(%1 AS %2)").arg(Valor, Tipos[Columna]) : Valor;
}

QStringList TMDAlmacen::PartesPendientesArticulos(const QString& Condicion, int Primera, int Columnas,
                                                  const QVector<bool>& Presentes, int Valores,
                                                  const QStringList& Tipos)
{
    QStringList partes;
    for (int i = 0; i < int(std::size(kLecturasFabricacion)); ++i) {
        if (!Presentes.value(i))
            continue;
        const TLecturaFabricacion& l = kLecturasFabricacion[i];
        // Without a place reserved for values, the part is its number, the read's columns as they
        // come and NULLs up to the common width. For 6 columns and a read of 3 there are 6 - 1 - 3
        // = 2 NULLs.
        if (Valores <= 0) {
            partes << QStringLiteral("SELECT %1, *%2 FROM (%3) F")
                          .arg(QString::number(Primera + i),
                               QStringLiteral(", NULL").repeated(std::max(0, Columnas - 1 - l.columnas)),
                               l.sql(Condicion));
            continue;
        }
        // The read's columns named, so that its code goes where the other parts have a text.
        QStringList nombres, columnas;
        // In this layout column 0 is the part's number, column 1 the code, columns 2 to Valores -
        // 1 are NULL and the read starts at Valores. With Valores 4, Columnas 9 and a read of 3
        // columns whose code is the last: number, code, two NULLs, F.c0, F.c1, NULL in the code's
        // place, and two NULLs to fill.
        for (int c = 2; c < Valores; ++c)
            columnas << SqlEnColumna(QStringLiteral("NULL"), Tipos, c);
        for (int c = 0; c < l.columnas; ++c) {
            nombres << QStringLiteral("c%1").arg(c);
            // The code already went to column 1, so its own place stays NULL; keeping the place
            // lets PendienteArticulo find the other columns at Valores + c.
            columnas << SqlEnColumna(c == l.articulo ? QStringLiteral("NULL") : QStringLiteral("F.c%1").arg(c), Tipos,
                                  Valores + c);
        }
        for (int c = Valores + l.columnas; c < Columnas; ++c)
            columnas << SqlEnColumna(QStringLiteral("NULL"), Tipos, c);
        partes << QStringLiteral("SELECT %1, F.c%2, %3 FROM (%4) F(%5)")
                      .arg(QString::number(Primera + i), QString::number(l.articulo),
                           columnas.join(QStringLiteral(", ")),
                           l.sql(Condicion), nombres.join(QStringLiteral(", ")));
    }
    return partes;
}

QVector<bool>& TMDAlmacen::LecturasFabricacionPresentes()
{
    TSqlConnection& c = Conexion();
    TTablasFabricacion& t = m_tablasFabricacion;
    // What is known about the tables holds for one connection, database and session. When any of
    // them changes, all the reads are taken as present again and the answers about tables are
    // forgotten.
    if (t.Conexion != &c || t.Base != c.DatabaseName() || t.Sesion != c.SessionId() || t.Presentes.isEmpty())
        t = {&c, c.DatabaseName(), c.SessionId(), QVector<bool>(int(std::size(kLecturasFabricacion)), true), {}};
    return t.Presentes;
}

// A read that failed is left out from then on only when one of its tables is missing (asked of
// the catalogue once per table); any other failure leaves it to be sent again.
void TMDAlmacen::LecturaFabricacionFallida(int Lectura)
{
    // Called before touching Tablas, because it may renew m_tablasFabricacion; the answers used
    // below then belong to the current connection.
    QVector<bool>& presentes = LecturasFabricacionPresentes();
    QHash<QString, bool>& existe = m_tablasFabricacion.Tablas;
    for (const char* tabla : kLecturasFabricacion[Lectura].tablas) {
        if (!tabla)
            break;
        const QString nombre = QString::fromLatin1(tabla);
        if (!existe.contains(nombre))
            existe.insert(nombre, Conexion().Catalogue().TableExists(nombre));
        // Marks this read alone. Another one that uses the same missing table is marked when it
        // fails in its turn, by then without asking the catalogue again.
        if (!existe.value(nombre))
            presentes[Lectura] = false;
    }
}

bool TMDAlmacen::PendienteArticulo(int Parte, const TSqlRow& Fila, int Valores, QString& Articulo,
                                   double TCifrasArticulo::*& Cifra, double& Cantidad)
{
    // Parte counts from 0 within the table of reads, so Primera has to be taken off the part's
    // number first. For a number outside the table the output arguments are left untouched.
    if (Parte < 0 || Parte >= int(std::size(kLecturasFabricacion)))
        return false;
    const TLecturaFabricacion& l = kLecturasFabricacion[Parte];
    // The read's own row (after the part's number, or from column Valores with the code
    // second): the article's code, the rest numbers.
    const int desde = Valores > 0 ? Valores : 1;
    // Rebuilds the row as the read gives it on its own, so that the same rules serve both ways of
    // reading. Columns that are null stay as null values.
    QVector<QVariant> fila(l.columnas);
    for (int c = 0; c < l.columnas; ++c)
        if (c == l.articulo)
            fila[c] = Fila.Text(Valores > 0 ? 1 : c + desde);
        else if (!Fila.IsNull(c + desde))
            fila[c] = Fila.Double(c + desde);
    // Article, figure and quantity are set even when the rule refuses the row; the caller may add
    // the quantity only on a true answer.
    Articulo = fila[l.articulo].toString();
    Cifra = l.cifra;
    return l.resto(fila, Cantidad);
}

// ---- Quotes ----

double TMDAlmacen::CantidadAceptadaOferta(int NumeroOferta, int Linea)
{
    // Adds up the customer order lines that name this quote line as their origin.
    return NumeroOferta == 0 ? 0
                             : NumeroValor(Valor(QStringLiteral("SELECT SUM(Cantidad) FROM LPEDIDO"
                                                           " WHERE NumeroOferta = ? AND LineaOferta = ?"),
                                            {NumeroOferta, Linea}));
}

double TMDAlmacen::CantidadAceptadaOfertaProveedor(int NumeroOferta, int Linea)
{
    return NumeroOferta == 0 ? 0
                             : NumeroValor(Valor(QStringLiteral("SELECT SUM(Cantidad) FROM LPEDIDOC"
                                                           " WHERE NumeroOferta = ? AND LineaOferta = ?"),
                                            {NumeroOferta, Linea}));
}

namespace
{
// The quote line's quantity less what orders took of it; 0 once closed in the given state.
QString SqlPendienteAceptar(const QString& lineasOferta, const QString& lineasPedido)
{
    // The ordered quantity is a sub-select and not a join, so a quote line taken by several orders
    // still comes back as one row with its own quantity intact.
    return QStringLiteral("SELECT O.Estado, O.Cantidad, (SELECT SUM(P.Cantidad) FROM %2 P"
                          " WHERE P.NumeroOferta = O.NumeroOferta AND P.LineaOferta = O.Linea)"
                          " FROM %1 O WHERE O.NumeroOferta = ? AND O.Linea = ?")
        .arg(lineasOferta, lineasPedido);
}

// A quote line that is closed, not found or could not be read has nothing pending. Otherwise the
// result stops at zero: 100 quoted and 30 ordered leave 70, and 120 ordered leave 0. The closing
// state is an argument because customer and supplier quotes use different words.
double PendienteAceptar(const TSqlResult& r, const char* estadoCerrado)
{
    if (!r.ok || r.rows.isEmpty() || r.rows[0][0].toString() == QLatin1String(estadoCerrado))
        return 0;
    return std::max(0.0, NumeroValor(r.rows[0][1]) - NumeroValor(r.rows[0][2]));
}
} // namespace

double TMDAlmacen::CantidadPteAceptarOferta(int NumeroOferta, int Linea)
{
    if (NumeroOferta == 0)
        return 0;
    return PendienteAceptar(Ejecutar(SqlPendienteAceptar(QStringLiteral("LOFERTA"), QStringLiteral("LPEDIDO")),
                                     {NumeroOferta, Linea}),
                            "Aceptada");
}

double TMDAlmacen::CantidadPteAceptarOfertaProveedor(int NumeroOferta, int Linea)
{
    if (NumeroOferta == 0)
        return 0;
    return PendienteAceptar(Ejecutar(SqlPendienteAceptar(QStringLiteral("LOFERTAP"), QStringLiteral("LPEDIDOC")),
                                     {NumeroOferta, Linea}),
                            "Terminada");
}

double TMDAlmacen::CantidadOfertadaSolicitud(int NumeroSolicitud, int Linea)
{
    // What suppliers have quoted for the request line, over all the quote lines that refer to it.
    return NumeroSolicitud == 0
               ? 0
               : NumeroValor(Valor(QStringLiteral("SELECT SUM(Cantidad) FROM LOFERTAP"
                                             " WHERE NumeroSolicitud = ? AND LineaSolicitud = ?"),
                              {NumeroSolicitud, Linea}));
}

// ---- Texts with units ----

namespace
{
// The first configured number template, with a zero written as "0 ".
QString F(double n)
{
    QString plantilla = TModuloDatos::PlantillasNumericas[1];
    if (plantilla.isEmpty())
        plantilla = TModuloDatos::PlantillaNumericaStd;
    // Semicolons part the sections of the format: the template with a space after it, an empty
    // one, and "0 " for zero.
    return FieldText::FormatFloat(plantilla + QStringLiteral(" ;;0 "), n);
}

QString ParametroGeneral(const char* nombre)
{
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(QLatin1String(nombre)) : QString();
}
} // namespace

// The article's unit of measure, sales unit and purchase unit.
static QStringList UnidadesArticulo(TSqlConnection& c, const QString& articulo)
{
    const TSqlResult r = c.Execute(QStringLiteral("SELECT UnidadMedida, UnidadAlternativaVenta,"
                                                  " UnidadAlternativaCompra FROM ARTICULO WHERE Codigo = ?"),
                                   {articulo});
    // Three entries come back whatever happens, so callers can index 0 to 2 without checking; an
    // unknown article gives empty units.
    QStringList u{QString(), QString(), QString()};
    if (r.ok && !r.rows.isEmpty())
        for (int i = 0; i < 3; ++i)
            u[i] = r.rows[0][i].toString();
    return u;
}

// A subcontracted operation's quantity ("OF:order/sequence") in the unit of the supplier's
// operation price; parts that are not whole numbers are refused with a message.
static QString TextoSubcontratacion(TSqlConnection& c, const QString& destino, double cantidad,
                                    const QString& proveedor)
{
    bool okOrden = false, okSecuencia = false, okProveedor = false;
    const int orden = DatoDestino(QStringLiteral("OF"), destino).toInt(&okOrden);
    const int secuencia = DatoDestino(QStringLiteral("SEC"), destino).toInt(&okSecuencia);
    const int codigoProveedor = proveedor.toInt(&okProveedor);
    if (!okOrden || !okSecuencia || !okProveedor) {
        MensajeAviso(QStringLiteral("'%1' no es una operación de orden y proveedor válida.").arg(destino));
        return F(cantidad);
    }
    const TSqlResult r = c.Execute(
        QStringLiteral("SELECT PO.UnidadMedida FROM ORDEN O JOIN OORDEN OO ON OO.NumeroOrden = O.Numero"
                       " AND OO.NumeroSecuencia = ? JOIN PROVOPE PO ON PO.CodigoProveedor = ?"
                       " AND PO.CodigoArticulo = OO.CodigoComponente AND PO.CodigoRuta = O.CodigoRuta"
                       " AND PO.NumeroOperacion = OO.NumeroOperacion WHERE O.Numero = ?"),
        {secuencia, codigoProveedor, orden});
    // An operation without a price for this supplier is not an error: the quantity is written
    // without a unit and without a message.
    if (!r.ok || r.rows.isEmpty())
        return F(cantidad);
    return F(cantidad) + QLatin1Char(' ') + r.rows[0][0].toString();
}

QString TMDAlmacen::TextoDisponible(const QString& CodigoArticulo, const QString& Modo)
{
    const bool compra = Modo == QLatin1String("Compra");
    // An unknown mode gives an empty text before any statement is sent.
    if (!compra && Modo != QLatin1String("Venta"))
        return {};
    const QStringList u = UnidadesArticulo(Conexion(), CodigoArticulo);
    const double d = Disponible(CodigoArticulo, {});
    const QString alternativa = compra ? u[2] : u[1];
    // Both are needed: the setting that asks for the alternative unit and an article that has one.
    // Otherwise the text shows the unit of measure alone.
    const bool enAlternativa =
        EsSI(ParametroGeneral(compra ? "CantidadUdAltCompra" : "CantidadUdAltVenta")) && !alternativa.isEmpty();
    const QString medida = F(d) + QLatin1Char(' ') + u[0];
    if (!enAlternativa)
        return medida;
    // The available quantity is in the unit of measure, so it is converted towards the sales or
    // purchase unit. With 12 pieces to a box, 24 pieces read as 2 boxes / 24 pieces.
    const double convertida =
        Unidades.ConvertirCantidad
            ? Unidades.ConvertirCantidad(CodigoArticulo, d, compra ? QStringLiteral("MedidaACompra")
                                                                   : QStringLiteral("MedidaAVenta"))
            : d;
    return F(convertida) + QLatin1Char(' ') + alternativa + QStringLiteral(" / ") + medida;
}

QString TMDAlmacen::TextoPteEnviar(const QString& CodigoArticulo)
{
    const QStringList u = UnidadesArticulo(Conexion(), CodigoArticulo);
    const double p = CantidadPteEnviar(CodigoArticulo);
    // Two settings and a sales unit are required, because only then is the pending quantity taken
    // to be in the sales unit. The conversion below therefore runs from sales to measure, the
    // opposite way to TextoDisponible.
    if (!(EsSI(ParametroGeneral("CantidadUdAltVenta")) && EsSI(ParametroGeneral("UdAltVentaEnPedido")) &&
          !u[1].isEmpty()))
        return F(p) + QLatin1Char(' ') + u[0];
    const double medida = Unidades.ConvertirCantidad
                              ? Unidades.ConvertirCantidad(CodigoArticulo, p, QStringLiteral("VentaAMedida"))
                              : p;
    return F(p) + QLatin1Char(' ') + u[1] + QStringLiteral(" / ") + F(medida) + QLatin1Char(' ') + u[0];
}

QString TMDAlmacen::TextoPteRecibir(const QString& CodigoArticulo)
{
    const QStringList u = UnidadesArticulo(Conexion(), CodigoArticulo);
    const double p = CantidadPteRecibir(CodigoArticulo);
    if (!(EsSI(ParametroGeneral("CantidadUdAltCompra")) && !u[2].isEmpty()))
        return F(p) + QLatin1Char(' ') + u[0];
    // The pending quantity is taken as purchase units and converted to the unit of measure for the
    // second half of the text.
    const double medida = Unidades.ConvertirCantidad
                              ? Unidades.ConvertirCantidad(CodigoArticulo, p, QStringLiteral("CompraAMedida"))
                              : p;
    return F(p) + QLatin1Char(' ') + u[2] + QStringLiteral(" / ") + F(medida) + QLatin1Char(' ') + u[0];
}

QString TMDAlmacen::TextoCantidad(const QString& CodigoArticulo, double Cantidad, const QString& Modo)
{
    // In this mode CodigoArticulo carries an operation destination and not an article, and the
    // supplier follows the semicolon: "Subcontratación;45" means supplier 45.
    if (Modo.section(QLatin1Char(';'), 0, 0) == QLatin1String("Subcontratación"))
        return TextoSubcontratacion(Conexion(), CodigoArticulo, Cantidad, Modo.section(QLatin1Char(';'), 1, 1));
    return TextoCantidadUnidades(UnidadesArticulo(Conexion(), CodigoArticulo), Cantidad, Modo);
}

QString TMDAlmacen::TextoCantidadUnidades(const QStringList& Unidades, double Cantidad, const QString& Modo)
{
    // The parameter hides the member of the same name, so the conversion callbacks are out of
    // reach here: the quantity is not converted, it just gets the label of the unit the mode and
    // settings choose. value() turns a list that is too short into empty units.
    const QString u[3] = {Unidades.value(0), Unidades.value(1), Unidades.value(2)};
    QString unidad;
    if (Modo == QLatin1String("Compra"))
        unidad = EsSI(ParametroGeneral("CantidadUdAltCompra")) && !u[2].isEmpty() ? u[2] : u[0];
    else if (Modo == QLatin1String("Venta"))
        unidad = EsSI(ParametroGeneral("CantidadUdAltVenta")) && !u[1].isEmpty() ? u[1] : u[0];
    else if (Modo == QLatin1String("Medida"))
        unidad = u[0];
    else
        return {};
    return F(Cantidad) + QLatin1Char(' ') + unidad;
}
