// The blocks of the work-in-progress enquiry of an article.
#include "production/core/OperacionesCursoArticulo.h"

#include <QSet>

#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "production/core/TMDProduccion.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>

namespace
{

namespace M = MedidasOperacionesCurso;

// The counted sums of the parts of the operations of the article's open orders, grouped by
// operation. The sums of a next operation count only its parts of a grade other than "0".
// Every column is qualified: the grade condition is the work part's. The next operations are
// worked out once (MATERIALIZED): on tables the server has no statistics for yet, it otherwise
// recomputed them for every operation (40 s for 500 operations).
const char* const kSqlOperaciones =
    "WITH SUMAS AS ("
    " SELECT P.NumeroOrden, P.NumeroSecuencia, MAX(P.GradoAvance) AS Grado,"
    " SUM(CASE WHEN P.PiezasContables = 'SI' THEN P.CantidadTerminada ELSE 0 END) AS Terminada,"
    " SUM(CASE WHEN P.PiezasContables = 'SI' THEN P.CantidadDefectuosas ELSE 0 END) AS Defectuosas,"
    " SUM(CASE WHEN P.PiezasContables = 'SI' THEN P.CantidadRecuperable ELSE 0 END) AS Recuperable,"
    " SUM(CASE WHEN P.PiezasContables = 'SI' AND P.GradoAvance <> '0' THEN P.CantidadTerminada ELSE 0 END)"
    " AS TerminadaAvance,"
    " SUM(CASE WHEN P.PiezasContables = 'SI' AND P.GradoAvance <> '0' THEN P.CantidadDefectuosas ELSE 0 END)"
    " AS DefectuosasAvance"
    " FROM PARTE P WHERE P.NumeroOrden IN (SELECT A.NumeroOrden FROM OORDEN A"
    " WHERE A.CodigoComponente = ? AND A.SituacionOrden = 'Abierta')"
    " GROUP BY P.NumeroOrden, P.NumeroSecuencia),"
    " SIGUIENTE AS MATERIALIZED ("
    " SELECT A.NumeroOrden, A.NumeroSecuencia,"
    " LEAD(A.NumeroSecuencia) OVER (PARTITION BY A.NumeroOrden ORDER BY A.NumeroSecuencia) AS Sgte"
    " FROM OORDEN A WHERE A.CodigoComponente = ?)"
    " SELECT OO.NumeroOrden, OO.NumeroSecuencia, OO.Cantidad, OO.FactorConversionCompra,"
    " CASE WHEN OO.Descripcion <> '' THEN OO.Descripcion ELSE"
    " (SELECT PR.Descripcion FROM PROCESO PR WHERE PR.Codigo = OO.CodigoProceso) END AS Descripcion,"
    " COALESCE(S.Grado, '0') AS GradoAvance, S.Terminada, S.Defectuosas, S.Recuperable,"
    " O.Fecha, O.Descripcion AS DescripcionOrden, O.FechaEntrega, O.NumeroPedido,"
    " O.CodigoCliente, COALESCE(C.Nombre, '') AS NombreCliente,"
    " COALESCE(G.Sgte, 0) AS OperacionSgte, N.TerminadaAvance, N.DefectuosasAvance"
    " FROM OORDEN OO INNER JOIN ORDEN O ON O.Numero = OO.NumeroOrden"
    " LEFT JOIN CLIENTE C ON C.Codigo = O.CodigoCliente"
    " LEFT JOIN SUMAS S ON S.NumeroOrden = OO.NumeroOrden AND S.NumeroSecuencia = OO.NumeroSecuencia"
    " LEFT JOIN SIGUIENTE G ON G.NumeroOrden = OO.NumeroOrden AND G.NumeroSecuencia = OO.NumeroSecuencia"
    " LEFT JOIN SUMAS N ON N.NumeroOrden = OO.NumeroOrden AND N.NumeroSecuencia = G.Sgte"
    " WHERE OO.CodigoComponente = ? AND OO.SituacionOrden = 'Abierta'"
    " ORDER BY OO.NumeroOrden, OO.NumeroSecuencia";

// Positions in the SELECT list of kSqlOperaciones, counted from 0: cFecha is 9 because O.Fecha is
// its tenth column. A column added, removed or moved in the query must be changed here in the same
// place, as rows are read by index alone.
enum EColumna {
    cOrden, cSecuencia, cCantidad, cFactor, cDescripcion, cGrado, cTerminada, cDefectuosas, cRecuperable,
    cFecha, cDescripcionOrden, cFechaEntrega, cPedido, cCliente, cNombreCliente, cSgte, cTerminadaSgte,
    cDefectuosasSgte
};

// The purchase lines that subcontract an operation name it as their article.
QString CodigoSubcontrata(const QVariant& Orden, const QVariant& Secuencia)
{
    // Order 120, operation 10 gives "OF:120/10". The same function builds the codes sent to the
    // query and the keys looked up afterwards, so both sides change together.
    return QStringLiteral("OF:%1/%2").arg(TextoValor(Orden), TextoValor(Secuencia));
}

// What suppliers still have to deliver of each code, by the rule of the stock module's pending
// receipts; a failing read leaves Error set. Codes that fit one bound list are asked by it; more
// (an article in many orders) take one read of every pending subcontracted line, so the number
// of statements does not grow with the orders.
QHash<QString, double> PendientesRecibir(TSqlConnection& Conexion, const QStringList& Codigos, QString& Error)
{
    // Above the limit valores stays empty, because the general condition has no parameter markers;
    // in list form there must be exactly one value per marker.
    const bool porLista = Codigos.size() <= kValoresPorLista;
    QVariantList valores;
    QString condicion = QStringLiteral("L.CodigoArticulo LIKE 'OF:%' AND L.Estado = 'Pendiente'");
    if (porLista) {
        for (const QString& codigo : Codigos)
            valores << codigo;
        condicion = QStringLiteral("L.CodigoArticulo IN (%1) AND L.Estado = 'Pendiente'")
                        .arg(MarcadoresLista(int(valores.size())));
    }
    QHash<QString, double> pendientes;
    // With no codes the list form would produce an empty IN (), which is not valid SQL, so the
    // function returns before running anything.
    if (Codigos.isEmpty())
        return pendientes;
    const TSqlResult r = Conexion.Execute(
        SqlLineasCompraConRecibido(TablaSinPrefijo, condicion, QStringLiteral("L.CodigoArticulo")), valores);
    if (!r.ok) {
        Error = r.error;
        return {};
    }
    // The unrestricted read also brings lines of other orders and articles; this set drops them in
    // memory. In list form the server has already filtered, so the lookup is skipped.
    const QSet<QString> buscados(Codigos.begin(), Codigos.end());
    for (const auto& fila : r.rows) {
        const QString codigo = TextoValorRecortado(fila[4]);
        // Several purchase lines can name the same operation, hence the sum: two lines with 30 and
        // 20 still to come give 50 for that code.
        if (porLista || buscados.contains(codigo))
            pendientes[codigo] +=
                CantidadPendienteLinea(QStringLiteral("Pendiente"), NumeroValor(fila[2]), NumeroValor(fila[3]));
    }
    return pendientes;
}

// Gives the date alone, without its time, whether the column arrives as a date-time or as text.
// NULL, unreadable text and the value that stands for an empty date all come back as an empty
// string, which Cabecera uses to leave out the delivery date.
QString TextoFecha(const QVariant& Valor)
{
    if (Valor.isNull())
        return {};
    const QDateTime f =
        Valor.typeId() == QMetaType::QDateTime ? Valor.toDateTime() : TextoAFechaHora(Valor.toString());
    return !f.isValid() || EsFechaVacia(f) ? QString() : ValorATexto(f.date());
}

// Builds the heading of an order's block from any one of its rows, since the order and customer
// columns repeat on each operation. Order number, date and description are always written;
// delivery date, customer order and customer are added only when they have a value.
QString Cabecera(const QVector<QVariant>& Op)
{
    QString t = QStringLiteral("OF: ") + TextoValor(Op[cOrden]) + QStringLiteral(" del ") + TextoFecha(Op[cFecha]) +
                QStringLiteral(" - ") + TextoValorRecortado(Op[cDescripcionOrden]);
    const QString entrega = TextoFecha(Op[cFechaEntrega]);
    if (!entrega.isEmpty())
        t += QStringLiteral(", F.Entrega: ") + entrega;
    const QString pedido = TextoValorRecortado(Op[cPedido]);
    if (!pedido.isEmpty())
        t += QStringLiteral(", Pedido N.: ") + pedido;
    const QString cliente = TextoValorRecortado(Op[cCliente]);
    // A customer code of 0 means no customer, as does an empty one, so neither is printed.
    if (!cliente.isEmpty() && cliente != QLatin1String("0"))
        t += QStringLiteral(", Cliente: ") + cliente + QStringLiteral(" - ") +
             TextoValorRecortado(Op[cNombreCliente]);
    return t;
}

// The rows of the enquiry by key while they are built. The rows of the order being read are
// kept at hand by measure (its number, the key's first two digits): an order's operations come
// together, so its keys are made once.
class TBloques
{
public:
    // Keeps a reference to the caller's map, which must outlive this object. The iterators held in
    // m_actuales survive insertions, but the map must not be copied or have rows removed while
    // blocks are still being built.
    explicit TBloques(QMap<QString, TFilaOperacionesCurso>& Filas) : m_filas(Filas) {}
    // Adds Valor into column n (from 1) of the order's row of a measure, marking the cell with
    // the operation's grade.
    void Acumular(const QVector<QVariant>& Op, const QString& Medida, const QString& Grado, int n, double Valor)
    {
        const int orden = int(NumeroValor(Op[cOrden]));
        // A new order invalidates the remembered rows: without resetting the slots to end(), its
        // values would be added to the rows of the previous order.
        if (orden != m_orden) {
            m_orden = orden;
            // Padding to eight digits makes the text order of the map's keys equal the numeric
            // order: 120 becomes "00000120" and sorts before "00001000", whereas "1000" would sort
            // before "120" unpadded.
            m_prefijo = QStringLiteral("%1").arg(orden, 8, 10, QLatin1Char('0'));
            m_actuales.fill(m_filas.end());
        }
        const int medida = Medida.left(2).toInt();
        // The measure's number is the slot index, clamped to 0..7 to stay inside the array. A
        // filled slot is used without comparing keys, so each measure needs its own number within
        // that range, and kMedidas has to grow when a measure is added beyond it.
        auto& it = m_actuales[size_t(std::clamp(medida, 0, kMedidas - 1))];
        if (it == m_filas.end()) {
            const QString clave = m_prefijo + Medida;
            it = m_filas.find(clave);
            // The key may already exist if the order was met earlier and then left; the row is
            // then taken up again instead of being replaced.
            if (it == m_filas.end()) {
                TFilaOperacionesCurso fila;
                fila.Clave = clave;
                fila.NumeroOrden = orden;
                // Only the description row carries the order's heading; the others show their
                // measure's name, indented by five spaces beneath it.
                fila.Descripcion = Medida == M::Descripcion ? Cabecera(Op) : QString(5, QLatin1Char(' ')) + Medida;
                it = m_filas.insert(clave, fila);
            }
        }
        // Values add up over repeated calls, while the grade is overwritten by the latest one.
        // Since n counts from 1, the caller must keep it between 1 and the number of columns;
        // nothing is checked here.
        it->Valor[n - 1] += Valor;
        it->GradoAvance[n - 1] = Grado;
    }

private:
    static constexpr int kMedidas = 8;
    QMap<QString, TFilaOperacionesCurso>& m_filas;
    // No order read yet: the first call differs from -1 and so fills m_actuales before any slot is
    // used.
    int m_orden = -1;
    QString m_prefijo;
    std::array<QMap<QString, TFilaOperacionesCurso>::iterator, kMedidas> m_actuales;
};

} // namespace

// Reads the open operations in one query and the suppliers' pending quantities in another, then
// walks the operations once, giving each a column by its position within its order. If either read
// fails, Ok is false, Error holds the reason and no rows are returned.
TOperacionesCursoArticulo OperacionesCursoArticulo(TMDProduccion& Produccion, const QString& CodigoArticulo)
{
    TOperacionesCursoArticulo resultado;
    TSqlConnection& c = Produccion.Conexion();
    // The query has three markers for the article: the work parts, the next operations and the
    // final selection, so the same code is bound three times.
    const TSqlResult ops =
        c.Execute(QLatin1String(kSqlOperaciones), {CodigoArticulo, CodigoArticulo, CodigoArticulo});
    if (!ops.ok) {
        resultado.Ok = false;
        resultado.Error = ops.error;
        return resultado;
    }
    QStringList codigos;
    for (const auto& op : ops.rows) {
        codigos << CodigoSubcontrata(op[cOrden], op[cSecuencia]);
        // The next operation's code is added as well because the query looks for it among
        // operations of any situation; one that is not open has no row of its own here, yet its
        // pending quantity is needed for the inventory figure. A next operation of 0 means there
        // is none.
        if (NumeroValor(op[cSgte]) != 0)
            codigos << CodigoSubcontrata(op[cOrden], op[cSgte]);
    }
    // An operation usually appears twice, as itself and as the next of the one before. Removing
    // repeats keeps the list short enough for the bound form more often.
    codigos.removeDuplicates();
    const QHash<QString, double> pendientes = PendientesRecibir(c, codigos, resultado.Error);
    if (!resultado.Error.isEmpty()) {
        resultado.Ok = false;
        return resultado;
    }

    QMap<QString, TFilaOperacionesCurso> filas;
    TBloques bloques(filas);
    // Creates the full number of empty titles at once, since they are assigned by index below and
    // an empty list would have no element to assign.
    resultado.Titulos = QStringList(QList<QString>(kMaxOperacionesCurso));
    QString ordenAnterior;
    int n = 0;
    for (const auto& op : ops.rows) {
        const QString orden = TextoValor(op[cOrden]);
        const QString grado = TextoValorRecortado(op[cGrado]);
        // The query sorts by order, so a change of number marks a new block and the column count
        // starts again at 1. Adding 0 to the separator and description rows creates them even when
        // the order has no quantities to show.
        if (orden != ordenAnterior) {
            ordenAnterior = orden;
            n = 1;
            bloques.Acumular(op, M::Separador, grado, 1, 0);
            bloques.Acumular(op, M::Descripcion, grado, 1, 0);
        }
        // Operations past the last column are left out, and n stays put until the next order
        // resets it. This check also protects the index n - 1 used below and in Acumular.
        if (n > kMaxOperacionesCurso)
            continue;
        // Titles belong to the column, not to the order: where several orders have an operation in
        // position n, the last one read gives the title.
        resultado.Titulos[n - 1] = TextoValor(op[cSecuencia]) + QStringLiteral(" - ") +
                                   TextoValorRecortado(op[cDescripcion]);
        resultado.NumOperacionesTotales = std::max(resultado.NumOperacionesTotales, n);
        const double terminada = NumeroValor(op[cTerminada]);
        const std::pair<const QString&, double> medidas[] = {{M::Prevista, NumeroValor(op[cCantidad])},
                                                              {M::Real, terminada},
                                                              {M::Defectuosas, NumeroValor(op[cDefectuosas])},
                                                              {M::Recuperables, NumeroValor(op[cRecuperable])}};
        // Zero quantities are not added, so a measure that is zero in all operations of an order
        // gets no row. The supplier and inventory rows below are created even with 0.
        for (const auto& [medida, valor] : medidas)
            if (valor != 0)
                bloques.Acumular(op, medida, grado, n, valor);
        // The conversion factor brings the purchase quantity to the order's unit: 100 pending with
        // factor 4 shows 25. A factor of 0 or less leaves the quantity as it is, which also avoids
        // dividing by zero.
        const double factor = NumeroValor(op[cFactor]);
        const double proveedor = pendientes.value(CodigoSubcontrata(op[cOrden], op[cSecuencia]));
        bloques.Acumular(op, M::Proveedor, grado, n, factor > 0 ? proveedor / factor : proveedor);
        if (NumeroValor(op[cSgte]) != 0) {
            // What is waiting between this operation and the next: finished here, less what the
            // next has finished, has pending at suppliers or has rejected. With 100 finished here
            // and 60, 15 and 5 there, 20 remain. With 50 against 60 finished the result is
            // negative and is shown as 0.
            const double w = terminada - NumeroValor(op[cTerminadaSgte]) -
                             pendientes.value(CodigoSubcontrata(op[cOrden], op[cSgte])) -
                             NumeroValor(op[cDefectuosasSgte]);
            bloques.Acumular(op, M::Inventario, grado, n, w > 0 ? w : 0);
        }
        ++n;
    }
    // The map yields its rows in key order, so each order's block comes out together with its
    // measures in the order of their numbers.
    resultado.Filas = filas.values().toVector();
    return resultado;
}

// Corrects a finished quantity by adding a work part for the difference, leaving the existing
// parts untouched. Going from 40 to 35 inserts a part of -5, and because it is marked as countable
// the enquiry's sum then gives 35. Equal quantities return true without writing anything.
bool AjustarOperacionCurso(TMDProduccion& Produccion, int NumeroOrden, int NumeroSecuencia, const QString& Grado,
                           double Actual, double Nueva, QString& Error)
{
    const double diferencia = Nueva - Actual;
    if (diferencia == 0)
        return true;
    constexpr int kIntentos = 10;
    TSqlConnection& c = Produccion.Conexion();
    const QDate hoy = Reloj::Hoy();
    // These three values fill the first three columns of the INSERT in that order: operator, date
    // at midnight, and date with the current time. The rest are appended for each attempt.
    const QVariantList valores{kOperarioAjusteCurso, QDateTime(hoy, QTime(0, 0)), QDateTime(hoy, QTime::currentTime())};
    try {
        TTransaccion transaccion(Produccion.Database());
        TNumeracion numeracion(c);
        qint64 primero = 0;
        const auto r = TNumeracion::InsertarConReintento(
            [&](int intento) {
                // The numbering is asked only on the first attempt and the answer is kept outside
                // the lambda. Retries count up from it: with 501 first, the following attempts use
                // 502 and 503.
                if (intento == 0)
                    primero = numeracion.Siguiente(QStringLiteral("PARTE"), QStringLiteral("NumeroParte"));
                // A result of 0 or less is passed on unchanged; adding the attempt to it could
                // turn a failed numbering into a number that looks valid, such as 0 + 1.
                return primero <= 0 ? primero : primero + intento;
            },
            [&](qint64 numero) {
                return c.Execute(QStringLiteral("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, NumeroOrden,"
                                                " NumeroSecuencia, CantidadTerminada, GradoAvance, PiezasContables)"
                                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'SI')"),
                                 valores + QVariantList{numero, NumeroOrden, NumeroSecuencia, diferencia, Grado});
            },
            kIntentos);
        // Ends the transaction through Fallar, after Error has been given either the reason
        // reported by the retry helper or a general text.
        if (!r.Ok()) {
            Error = r.Motivo().isEmpty() ? QStringLiteral("No se ha podido grabar el parte de ajuste.") : r.Motivo();
            return transaccion.Fallar();
        }
        return transaccion.Confirmar();
    } catch (const std::exception& e) {
        // Exceptions stop here and become Error plus false, so callers handle a single form of
        // failure.
        Error = QString::fromUtf8(e.what());
        return false;
    }
}

// Gives the article's description and stock figures for the enquiry's heading. An empty code, an
// unknown article and a failed read are not told apart: each gives no value.
std::optional<TArticuloOperacionesCurso> ArticuloOperacionesCurso(TMDProduccion& Produccion,
                                                                  const QString& CodigoArticulo)
{
    const TSqlResult r = Produccion.Conexion().Execute(
        QStringLiteral("SELECT A.Descripcion FROM ARTICULO A WHERE A.Codigo = ?"), {CodigoArticulo});
    if (!r.ok || r.rows.isEmpty() || CodigoArticulo.isEmpty())
        return std::nullopt;
    TArticuloOperacionesCurso a;
    a.Descripcion = TextoValorRecortado(r.rows[0][0]);
    // The stock figures come from the active warehouse module; when there is none they keep the
    // initial values of the structure and the description is still returned.
    if (TMDAlmacen* almacen = Produccion.AlmacenActivo()) {
        a.Disponible = almacen->Disponible(CodigoArticulo, QString());
        a.PendienteEnviar = almacen->CantidadPteEnviar(CodigoArticulo);
        a.PendienteFabricar = almacen->PendienteFabricacion(CodigoArticulo);
    }
    return a;
}
