/*
 * Makes orders and lines out of existing ones and rewrites a column over all the lines of an
 * order. Duplicar and Segregar read and check their source first, then write inside
 * EnTransaccionDup, where a false from the work gives up header and lines together. Rows travel as
 * maps keyed by column name, so a column unknown to this code is copied too. Duplicar inserts its
 * lines directly, whereas Segregar passes its single line through the rules of TLineasPedidoC. The
 * two changes to all lines are one UPDATE each.
 */
#include "purchasing/orders/DuplicacionPedidoC.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "purchasing/orders/CabeceraPedidoC.h"
#include "purchasing/orders/ImportacionPedidoC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/TMDCompras.h"
#include "stock/ReglasPendientes.h"
#include "stock/TMDAlmacen.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace
{
const QString kNoPrevistoDup = QStringLiteral("¡El Pedido no es Previsto!");
const QString kNoExistePedidoDup = QStringLiteral("¡No existe el pedido!");

// A row of a table by its columns, as the engine names them.
QVariantMap FilaMapaDup(const TSqlResult& r, int Fila)
{
    // A failed statement and a missing row both give an empty map, so a caller testing isEmpty
    // cannot tell them apart.
    QVariantMap m;
    if (!r.ok || Fila >= r.rows.size())
        return m;
    for (int i = 0; i < r.columns.size(); ++i)
        m.insert(r.columns[i].name, r.rows[Fila].value(i));
    return m;
}

// Sets a column whatever case the engine gave its name.
void PonerDup(QVariantMap& Fila, const QString& Columna, const QVariant& Valor)
{
    // The map's own lookup is case-sensitive. Inserting "Estado" beside an "ESTADO" from the
    // engine would leave two entries, and InsertarDup would then name the column twice.
    for (auto it = Fila.begin(); it != Fila.end(); ++it)
        if (it.key().compare(Columna, Qt::CaseInsensitive) == 0) {
            it.value() = Valor;
            return;
        }
    Fila.insert(Columna, Valor);
}

// A missing column gives an invalid value, for which isNull is true; Segregar relies on this to
// notice that the target order was not found.
QVariant ValorDup(const QVariantMap& Fila, const QString& Columna)
{
    for (auto it = Fila.cbegin(); it != Fila.cend(); ++it)
        if (it.key().compare(Columna, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

TSqlResult InsertarDup(TSqlConnection& c, const QString& Tabla, const QVariantMap& Fila)
{
    // The map iterates in key order and keys() follows the same order, so each value meets its
    // column: Estado, Linea and NumeroPedido give "(Estado, Linea, NumeroPedido) VALUES (?, ?,
    // ?)". Only the values are bound; the table and the keys go into the text as they are and must
    // be real names.
    QVariantList valores;
    for (const QVariant& v : Fila)
        valores << v;
    return c.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(Tabla, Fila.keys().join(QStringLiteral(", ")),
                              QStringList(Fila.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                     valores);
}

// A map of the purchase-order header the line rules read.
QVariantMap CabeceraLineasDup(const QVariantMap& Fila)
{
    // The five keys are put in under fixed spelling, so the result can be read with plain value().
    // They are there even when the row is empty, so the result is never an empty map: test
    // NumeroPedido for null instead.
    QVariantMap c;
    for (const char* k : {"NumeroPedido", "Fecha", "CodigoProveedor", "CodigoMoneda", "Cambio"})
        c.insert(QLatin1String(k), ValorDup(Fila, QLatin1String(k)));
    return c;
}

// The work in one transaction; a rollback that the work did not explain is named.
bool EnTransaccionDup(TXOQDatabase* Db, QString& Error, const std::function<bool()>& Trabajo)
{
    // A standard exception becomes the Error text, replacing whatever the work had set, so callers
    // handle a failure in one way: false with a message.
    try {
        if (EnTransaccion(Db, Trabajo))
            return true;
    } catch (const std::exception& e) {
        Error = QString::fromStdString(e.what());
    }
    if (Error.isEmpty())
        Error = kTransaccionIncompleta;
    return false;
}
} // namespace

const QString TDuplicacionPedidoC::kOtraCantidad = QStringLiteral("Otra cantidad");

QStringList TOpcionesSegregacionC::Textos() const
{
    // These texts are also data: CantidadElegida reads the quantity back from the part before "
    // -". A change to the separator here must be made there as well.
    const QString f = QStringLiteral("#,###.##");
    return {FieldText::FormatFloat(f, LoteMinimo) + QStringLiteral(" - Lote mínimo"),
            FieldText::FormatFloat(f, Pendiente) + QStringLiteral(" - Cantidad pendiente de recibir "),
            FieldText::FormatFloat(f, LoteOptimo) + QStringLiteral(" - Lote óptimo según pendiente"),
            TDuplicacionPedidoC::kOtraCantidad};
}

bool TOpcionesSegregacionC::CantidadElegida(const QString& Opcion, double& Cantidad)
{
    // Looks for a space and a hyphen together, so a leading minus sign is not taken for the
    // separator. "25 - Lote mínimo" gives position 2 and the text "25"; "Otra cantidad" has no
    // separator, so the answer is false and Cantidad is left as it was.
    const qsizetype guion = Opcion.indexOf(QStringLiteral(" -"));
    if (guion < 0)
        return false;
    Cantidad = TextoANumero(Opcion.left(guion).trimmed());
    return true;
}

TDuplicacionPedidoC::TDuplicacionPedidoC(TXOQDatabase* Database, TMDCompras& Compras, TMDAlmacen& Almacen,
                                         TLineasPedidoC& Lineas)
    : m_db(Database)
    , m_compras(Compras)
    , m_almacen(Almacen)
    , m_lineas(Lineas)
{
    // The right check starts as the one the order header uses; being a public member, it can be
    // replaced after construction.
    TCabeceraPedidoC cabecera(Database, Compras);
    ProcesoAutorizado = cabecera.ProcesoAutorizado;
}

TSqlConnection& TDuplicacionPedidoC::Conexion()
{
    return m_db->Conexion();
}

qint64 TDuplicacionPedidoC::SerieDePedido(int NumeroPedido)
{
    return TNumeracion(Conexion()).SerieDeNumero(NumeroPedido);
}

// ---------------------------------------------------------------------------------------------
// Duplication

bool TDuplicacionPedidoC::Duplicar(int NumeroPedido, const QDateTime& Fecha, const QString& Respuesta, int& Nuevo,
                                   QString& Error)
{
    Error.clear();
    Nuevo = 0;
    // Refuses 1 January 1890 and anything earlier along with invalid dates; 2 January 1890 is the
    // first day accepted.
    if (!Fecha.isValid() || Fecha.date() <= QDate(1890, 1, 1)) {
        Error = QStringLiteral("¡La fecha de Fecha es incorrecta! Repita por favor.");
        return false;
    }
    QVariantMap cabecera =
        FilaMapaDup(Conexion().Execute(QStringLiteral("SELECT * FROM PEDIDOC WHERE NumeroPedido = ?"), {NumeroPedido}), 0);
    if (cabecera.isEmpty()) {
        Error = kNoExistePedidoDup;
        return false;
    }
    // The copy is a new order: holding it needs the same right as saving a held one.
    if (TextoValorRecortado(ValorDup(cabecera, QStringLiteral("TipoPedido"))) == QLatin1String("Retenido") &&
        !(ProcesoAutorizado && ProcesoAutorizado(kProcesoPedidosRetenidos))) {
        Error = QStringLiteral("No tiene autorización para Introducir Pedidos de Compra Retenidos");
        return false;
    }
    TCabeceraPedidoC reglas(m_db, m_compras);
    const bool series = reglas.SeriesActivas();
    qint64 numero = 0;
    // With series, Respuesta is a series, and this call only checks the answer before anything is
    // written: the number it gives is not used, since the copy takes the one
    // InsertarCabeceraPedidoC returns. Without series, Respuesta is itself the number of the copy.
    if (series) {
        int formaPago = 0;
        QString modalidad;
        if (!reglas.NumeroNuevo(Respuesta, numero, formaPago, modalidad, Error))
            return false;
    } else {
        bool ok = false;
        // Text that is not a whole number, such as "12a" or an empty answer, is passed on as 0, so
        // ComprobarNumero has the say on it as well.
        numero = Respuesta.trimmed().toLongLong(&ok);
        Error = TCabeceraPedidoC::ComprobarNumero(ok ? numero : 0);
        if (!Error.isEmpty())
            return false;
    }
    // Read before the transaction starts, so a failure here has nothing to undo.
    const TSqlResult lineas =
        Conexion().Execute(QStringLiteral("SELECT * FROM LPEDIDOC WHERE NumeroPedido = ? ORDER BY Linea"), {NumeroPedido});
    if (!lineas.ok) {
        Error = lineas.error;
        return false;
    }
    // Set before the two ways of inserting part, so both write the header with the new state and
    // date.
    PonerDup(cabecera, QStringLiteral("Estado"), QStringLiteral("Pendiente"));
    PonerDup(cabecera, QStringLiteral("Fecha"), Fecha);
    return EnTransaccionDup(m_db, Error, [&] {
        if (series) {
            QVariantMap valores = cabecera;
            // The source's number is taken out because the insertion assigns one from the series.
            // erase returns the next element, so the iterator advances only when nothing was
            // erased.
            for (auto it = valores.begin(); it != valores.end();)
                it = it.key().compare(QLatin1String("NumeroPedido"), Qt::CaseInsensitive) == 0 ? valores.erase(it) : ++it;
            int n = 0;
            if (!InsertarCabeceraPedidoC(Conexion(), m_compras, Respuesta.trimmed().toLongLong(), valores, n, Error))
                return false;
            // Set before the lines are written because they take it as their order number; it
            // counts only when Duplicar returns true.
            Nuevo = n;
        } else {
            PonerDup(cabecera, QStringLiteral("NumeroPedido"), numero);
            const TSqlResult r = InsertarDup(Conexion(), QStringLiteral("PEDIDOC"), cabecera);
            if (!r.ok) {
                // Here the number was typed by the user and may already belong to an order, so a
                // duplicate key gets a message of its own.
                Error = r.category == TSqlErrorCategory::DuplicateKey ? QStringLiteral("¡ El registro ya existe !") : r.error;
                return false;
            }
            Nuevo = int(numero);
        }
        for (int i = 0; i < lineas.rows.size(); ++i) {
            QVariantMap linea = FilaMapaDup(lineas, i);
            PonerDup(linea, QStringLiteral("NumeroPedido"), Nuevo);
            PonerDup(linea, QStringLiteral("Estado"), QStringLiteral("Pendiente"));
            PonerDup(linea, QStringLiteral("NumeroOferta"), 0);
            PonerDup(linea, QStringLiteral("LineaOferta"), 0);
            PonerDup(linea, QStringLiteral("Fecha"), Fecha);
            const TSqlResult r = InsertarDup(Conexion(), QStringLiteral("LPEDIDOC"), linea);
            if (!r.ok) {
                Error = r.error;
                return false;
            }
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Segregation

bool TDuplicacionPedidoC::EsSegregable(int NumeroPedido, int Linea)
{
    // A line that cannot be read has no state, so it is not segregable. Segregar repeats this
    // check itself and does not depend on this call.
    return TextoValorRecortado(m_lineas.LeerLinea(NumeroPedido, Linea).value(QStringLiteral("Estado"))) ==
           QLatin1String("Previsto");
}

TOpcionesSegregacionC TDuplicacionPedidoC::OpcionesSegregacion(int NumeroPedido, int Linea)
{
    TOpcionesSegregacionC o;
    // A planned line awaits what it orders less what was received, as its order shows it.
    const QVariantMap linea = m_lineas.LeerLinea(NumeroPedido, Linea);
    o.Pendiente = CantidadPendienteLineaCompra(TextoValorRecortado(linea.value(QStringLiteral("Estado"))),
                                               linea.value(QStringLiteral("Cantidad")).toDouble(),
                                               m_almacen.CantidadRecibidaPedido(NumeroPedido, Linea));
    const QString articulo = TextoValorRecortado(linea.value(QStringLiteral("CodigoArticulo")));
    const TSqlResult a =
        Conexion().Execute(QStringLiteral("SELECT LoteMinimo, LoteOptimo FROM ARTICULO WHERE Codigo = ?"), {articulo});
    // When the article is not found, LoteMinimo stays at 0 and the optimal lot is worked out from
    // the pending quantity with both lots at 0.
    if (a.ok && !a.rows.isEmpty()) {
        o.LoteMinimo = a.rows[0].value(0).toDouble();
        const double optimo = a.rows[0].value(1).toDouble();
        o.LoteOptimo = TMDAlmacen::CalcularLoteOptimo(o.LoteMinimo, optimo, o.Pendiente);
    } else {
        o.LoteOptimo = TMDAlmacen::CalcularLoteOptimo(0, 0, o.Pendiente);
    }
    return o;
}

bool TDuplicacionPedidoC::LeerOtraCantidad(const QString& Texto, double& Cantidad, QString& Error)
{
    static const QRegularExpression entero(QStringLiteral("^\\s*[-+]?\\d+\\s*$"));
    if (!entero.match(Texto).hasMatch()) {
        Error = QStringLiteral("¡El valor de Cantidad es incorrecto! Repita por favor.");
        return false;
    }
    Cantidad = Texto.trimmed().toDouble();
    return true;
}

bool TDuplicacionPedidoC::Segregar(int NumeroPedido, int Linea, int Destino, double Cantidad, int& Resultado,
                                   QString& Error)
{
    Error.clear();
    Resultado = 0;
    const QVariantMap prevista = m_lineas.LeerLinea(NumeroPedido, Linea);
    if (prevista.isEmpty() || TextoValorRecortado(prevista.value(QStringLiteral("Estado"))) != QLatin1String("Previsto")) {
        Error = kNoPrevistoDup;
        return false;
    }
    // Needed only when Destino is 0, as the model for the new order's header.
    const QVariantMap origen =
        FilaMapaDup(Conexion().Execute(QStringLiteral("SELECT * FROM PEDIDOC WHERE NumeroPedido = ?"), {NumeroPedido}), 0);
    return EnTransaccionDup(m_db, Error, [&] {
        int objetivo = Destino;
        if (objetivo == 0) {
            // A new order numbered as its source: in the source's series when series are used.
            TCabeceraPedidoC reglas(m_db, m_compras);
            // The new order goes to the series that holds the source's number; with series off, 0
            // is passed.
            const qint64 serie = reglas.SeriesActivas() ? SerieDePedido(NumeroPedido) : 0;
            // Only the number is removed: unlike in Duplicar, the header is handed on with the
            // source's own state and date.
            QVariantMap valores = origen;
            for (auto it = valores.begin(); it != valores.end();)
                it = it.key().compare(QLatin1String("NumeroPedido"), Qt::CaseInsensitive) == 0 ? valores.erase(it) : ++it;
            if (!InsertarCabeceraPedidoC(Conexion(), m_compras, serie, valores, objetivo, Error)) {
                Error = QStringLiteral("¡No ha sido posible grabar el pedido!");
                return false;
            }
        }
        // Read back from the table for a new target and an existing one alike, so the line rules
        // work with the header as stored. A Destino that does not exist is detected here.
        const QVariantMap cabecera = CabeceraLineasDup(FilaMapaDup(
            Conexion().Execute(QStringLiteral("SELECT * FROM PEDIDOC WHERE NumeroPedido = ?"), {objetivo}), 0));
        if (ValorDup(cabecera, QStringLiteral("NumeroPedido")).isNull()) {
            Error = kNoExistePedidoDup;
            return false;
        }
        // The order of these steps matters. The planned line is the base, the values LineaNueva
        // gives for the target order replace its own, and those of the segregation come last so
        // that no default can overwrite them.
        QVariantMap linea = prevista;
        const QVariantMap nueva = m_lineas.LineaNueva(cabecera);
        for (auto it = nueva.cbegin(); it != nueva.cend(); ++it)
            linea.insert(it.key(), it.value());
        linea.insert(QStringLiteral("Destino"), QStringLiteral("PP:%1/%2").arg(NumeroPedido).arg(Linea));
        linea.insert(QStringLiteral("Cantidad"), Cantidad);
        linea.insert(QStringLiteral("Estado"), QStringLiteral("Pendiente"));
        // The amount follows the quantity segregated, not the planned line's.
        linea.insert(QStringLiteral("Importe"),
                     m_lineas.ImporteLinea(linea, cabecera.value(QStringLiteral("CodigoMoneda")).toInt()));
        TResultadoLineaPedidoC r;
        if (!m_lineas.GrabarLinea(cabecera, linea, {}, false, r)) {
            Error = QStringLiteral("¡No ha sido posible grabar la línea del pedido!") +
                    (r.Error.isEmpty() ? QString() : QStringLiteral(" ") + r.Error);
            return false;
        }
        // Resultado stays 0 until both the header and the line have been written.
        Resultado = objetivo;
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// All lines

bool TDuplicacionPedidoC::CambiarFechaEntrega(int NumeroPedido, const QDateTime& Fecha, QString& Error)
{
    // An invalid date is replaced too, so the statement is not given an invalid value.
    const QDateTime fecha = Fecha.isValid() && !EsFechaVacia(Fecha) ? Fecha : FechaVacia();
    // An order without lines also gives true, since an UPDATE that matches no row is not an error.
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("UPDATE LPEDIDOC SET FechaEntrega = ? WHERE NumeroPedido = ?"), {fecha, NumeroPedido});
    Error = r.ok ? QString() : r.error;
    return r.ok;
}

bool TDuplicacionPedidoC::CambiarDestino(int NumeroPedido, const QString& Destino, QString& Error)
{
    Error.clear();
    // Measured with its outer spaces because the text is stored untrimmed, although
    // ComprobarDestino receives it trimmed. Fifty characters pass and fifty-one do not.
    if (Destino.size() > 50) {
        Error = QStringLiteral("¡El Destino no puede tener más de 50 caracteres!");
        return false;
    }
    if (!m_lineas.ComprobarDestino(Destino.trimmed(), Error))
        return false;
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("UPDATE LPEDIDOC SET Destino = ? WHERE NumeroPedido = ?"), {Destino, NumeroPedido});
    Error = r.ok ? QString() : r.error;
    return r.ok;
}
