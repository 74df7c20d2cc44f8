/*
 * Builds purchase orders out of work-order units, customer-order lines and supplier-quote lines.
 * Each import hands its work as a lambda to Ejecutar, which holds the one transaction around it.
 * Inside, PrepararDestino takes the order given or creates one, and each line then goes through
 * GrabarLineaImportada, where m_lineas checks it and writes it. The header has to be read back
 * before the first line, because the line rules work from that Cabecera map. One result record
 * passes by reference through all the steps and gathers the order number, the line count, the
 * warnings and the error.
 */
#include "purchasing/orders/ImportacionPedidoC.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "purchasing/orders/CabeceraPedidoC.h"
#include "purchasing/orders/LineasPedidoC.h"
#include "purchasing/orders/TMDCompras.h"
#include "purchasing/orders/TMDOfProveedor.h"
#include "stock/TMDAlmacen.h"

#include <QSet>

#include <stdexcept>

namespace
{
constexpr int kIntentosNumeroImp = 20;
const QString kProveedorDistintoOferta = QStringLiteral("¡El Código de Proveedor debe ser igual al del registro existente!");

// A failed query and a query without rows both give an empty list, so callers treat both as "not
// there". They read it with value(i), which past the end gives an invalid QVariant, that is 0 or
// an empty text, where [] would be out of range.
QVariantList PrimeraFilaImp(const TSqlResult& r)
{
    return r.ok && !r.rows.isEmpty() ? QVariantList(r.rows[0].cbegin(), r.rows[0].cend()) : QVariantList();
}

// A whole number typed as text; 0 when it is not one.
int EnteroTextoImp(const QString& Texto)
{
    // " 12 " gives 12; "12A", an empty text or a number too large for int gives 0. UnidadesOrden
    // then filters by that 0 instead of dropping the filter.
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// One placeholder per bound value: 3 gives "?, ?, ?". With 0 the text is empty and the statement
// around it would not parse, so there must be at least one value.
QString MarcadoresImp(qsizetype n)
{
    return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}
} // namespace

// Valores maps column names to values. The names are pasted into the statement and only the values
// are bound, so the keys must be fixed PEDIDOC column names. Numero is set only on success;
// otherwise Error holds the reason.
bool InsertarCabeceraPedidoC(TSqlConnection& Conexion, TMDCompras& Compras, qint64 Serie, QVariantMap Valores,
                             int& Numero, QString& Error)
{
    // The number is bound separately as the first value; left here, the column would be named
    // twice. Valores is a copy, so the caller's map keeps its entry.
    Valores.remove(QStringLiteral("NumeroPedido"));
    // keys() comes sorted and the values are read in that same order, which keeps columns and
    // placeholders in step. Cambio and Fecha give "(NumeroPedido, Cambio, Fecha) VALUES (?, ?,
    // ?)".
    const QStringList columnas = Valores.keys();
    QVariantList valores;
    for (const QString& c : columnas)
        valores << Valores.value(c);
    const QString sql = QStringLiteral("INSERT INTO PEDIDOC (NumeroPedido, %1) VALUES (?, %2)")
                            .arg(columnas.join(QStringLiteral(", ")), MarcadoresImp(columnas.size()));
    bool fallo = false;
    // The first lambda draws a number and the second inserts with it, so a further try does not
    // repeat a number that is already taken. A number that could not be drawn is passed on as -1.
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
        [&](int) {
            const qint64 n = Compras.NuevoNumeroPedido(Serie, &fallo);
            return fallo ? -1 : n;
        },
        [&](qint64 n) {
            // The number goes first, as in the column list; the << below appends the elements of
            // valores one by one, not the list as a single value.
            QVariantList p{n};
            p << valores;
            return Conexion.Execute(sql, p);
        },
        kIntentosNumeroImp);
    // Two different failures: no number could be drawn, which is explained for the series, or the
    // insert itself failed, which carries the database's reason when there is one.
    if (!r.Ok()) {
        Error = r.SinNumero ? TNumeracion(Conexion).MotivoSinNumero(Serie)
                            : QStringLiteral("¡No ha sido posible grabar el pedido!") +
                                  (r.Motivo().isEmpty() ? QString() : QStringLiteral(" ") + r.Motivo());
        return false;
    }
    Numero = int(r.Numero);
    return true;
}

TImportacionPedidoC::TImportacionPedidoC(TXOQDatabase* Database, TMDCompras& Compras, TMDAlmacen& Almacen,
                                         TLineasPedidoC& Lineas, TMDOfProveedor& OfProveedor)
    : m_db(Database)
    , m_compras(Compras)
    , m_almacen(Almacen)
    , m_lineas(Lineas)
    , m_ofertas(OfProveedor)
{
    Confirmar = [](const QString& Pregunta) { return Confirmado(Pregunta); };
}

TSqlConnection& TImportacionPedidoC::Conexion()
{
    return m_db->Conexion();
}

// ---------------------------------------------------------------------------------------------
// Shared steps

TResultadoImportacionC TImportacionPedidoC::Ejecutar(const std::function<bool(TResultadoImportacionC&)>& Trabajo)
{
    // The transaction is kept only if Trabajo returns true, at least one line was written and the
    // commit succeeds. Work that returns true without lines comes back with Lineas at 0 and an
    // empty Error, which is how a caller tells "nothing chosen" from a refusal.
    TResultadoImportacionC r;
    try {
        TTransaccion t(m_db);
        // Nothing imported: a new order would stand empty, so nothing is kept.
        if (!Trabajo(r) || r.Lineas == 0) {
            // The header, lines and quote states written so far are given up together. The number
            // is cleared so that nobody opens an order that was not kept, while Error and the
            // warnings stay for the caller.
            t.Fallar();
            r.NumeroPedido = 0;
            r.Lineas = 0;
            return r;
        }
        // The commit can still fail after every line was accepted, so the number and the count are
        // cleared here too.
        if (!t.Confirmar()) {
            r.Error = kTransaccionIncompleta;
            r.NumeroPedido = 0;
            r.Lineas = 0;
        }
    } catch (const std::exception& e) {
        // By now t has been destroyed without Confirmar, so only the message is left to report.
        r.Error = QString::fromStdString(e.what());
        r.NumeroPedido = 0;
        r.Lineas = 0;
    }
    return r;
}

// An order that is missing or cannot be read gives an empty map, which PrepararDestino answers as
// a nonexistent order.
QVariantMap TImportacionPedidoC::LeerCabecera(int NumeroPedido)
{
    // The SELECT is built from this list, so position i of the row belongs to name i; a column
    // added here reaches the map without further changes.
    static const QStringList columnas = {"NumeroPedido", "Fecha", "CodigoProveedor", "CodigoMoneda", "Cambio"};
    const QVariantList f = PrimeraFilaImp(Conexion().Execute(
        QStringLiteral("SELECT %1 FROM PEDIDOC WHERE NumeroPedido = ?").arg(columnas.join(QStringLiteral(", "))),
        {NumeroPedido}));
    QVariantMap cabecera;
    for (int i = 0; i < f.size(); ++i)
        cabecera.insert(columnas[i], f[i]);
    return cabecera;
}

// A query that fails also answers false, so the import is then refused as if the supplier were
// missing.
bool TImportacionPedidoC::ExisteProveedor(int CodigoProveedor)
{
    return !PrimeraFilaImp(Conexion().Execute(QStringLiteral("SELECT Codigo FROM PROVEEDR WHERE Codigo = ?"), {CodigoProveedor}))
                .isEmpty();
}

// Compares as numbers, not as texts: " 0012 " matches supplier 12. A text that is not a number,
// the empty one included, counts as different.
bool TImportacionPedidoC::ProveedorDistinto(int ProveedorPedido, const QString& ProveedorOrigen)
{
    bool ok = false;
    const int origen = ProveedorOrigen.trimmed().toInt(&ok);
    return !ok || origen != ProveedorPedido;
}

// A new order of the import's supplier: number (series answered, or the highest plus one),
// today's date and the supplier's conditions, or those Extra gives (a quote's).
bool TImportacionPedidoC::NuevoPedido(const TDestinoImportacionC& Destino, int Proveedor, const QVariantMap& Extra,
                                      TResultadoImportacionC& R, QString& ModalidadIVA)
{
    TCabeceraPedidoC cabecera(m_db, m_compras);
    // NumeroNuevo is called for its check of the series and for the payment terms and VAT mode it
    // gives back. The number finally stored is the one InsertarCabeceraPedidoC draws at the
    // insert.
    qint64 numero = 0;
    int formaPago = 0;
    if (!cabecera.NumeroNuevo(Destino.Serie, numero, formaPago, ModalidadIVA, R.Error))
        return false;
    // A text left in Error after a successful call would read as a refusal in the final result.
    R.Error.clear();
    // A series text counts only while series are in use; otherwise 0 goes on to the numbering.
    const qint64 serie = cabecera.SeriesActivas() ? Destino.Serie.trimmed().toLongLong() : 0;
    // Starting values only: insert() replaces an existing key, so whatever the supplier's data or
    // Extra bring wins. A quote with Cambio 1.25 replaces the 1.0 here.
    QVariantMap valores{{"Fecha", InicioDia(Reloj::Hoy())},
                        {"CodigoProveedor", Proveedor},
                        {"TipoPedido", TextoValorRecortado(m_compras.Parametro(QStringLiteral("TipoPedido")))},
                        {"Estado", TextoValorRecortado(m_compras.Parametro(QStringLiteral("SituacionPedido")))},
                        {"Cambio", 1.0},
                        {"ImporteAnticipo", 0}};
    // Without Extra the conditions come from the supplier's data; with it, those of the quote are
    // taken as they are and the supplier's data is not read.
    if (Extra.isEmpty()) {
        QVariantMap datos;
        QStringList avisos;
        QString textoAviso;
        if (!cabecera.DatosProveedor(Proveedor, formaPago, true, datos, avisos, textoAviso)) {
            R.Error = QStringLiteral("¡No existe el proveedor!");
            return false;
        }
        R.Avisos << avisos;
        for (auto it = datos.cbegin(); it != datos.cend(); ++it)
            valores.insert(it.key(), it.value());
    } else {
        for (auto it = Extra.cbegin(); it != Extra.cend(); ++it)
            valores.insert(it.key(), it.value());
        // Payment terms set on the series win over the quote's. This has to follow the loop, which
        // would otherwise put the quote's CodigoFPago back; 0 means the series sets none.
        if (formaPago != 0)
            valores.insert(QStringLiteral("CodigoFPago"), formaPago);
    }
    // Falls back to the first reception address by code. The test is on the key, not the value, so
    // an empty address copied from a quote is kept.
    if (!valores.contains(QStringLiteral("CodigoDireccionRecepcion")))
        valores.insert(QStringLiteral("CodigoDireccionRecepcion"),
                       TextoValorRecortado(PrimeraFilaImp(Conexion().Execute(
                                                           QStringLiteral("SELECT Codigo FROM DIRRECEP ORDER BY Codigo")))
                                               .value(0)));
    int nuevo = 0;
    if (!InsertarCabeceraPedidoC(Conexion(), m_compras, serie, valores, nuevo, R.Error))
        return false;
    R.NumeroPedido = nuevo;
    return true;
}

// Proveedor and Extra matter only when an order has to be created. For an existing order the
// supplier is not compared here; a caller that needs them equal, as ImportarOfertas does, must
// check it beforehand.
bool TImportacionPedidoC::PrepararDestino(const TDestinoImportacionC& Destino, int Proveedor, const QVariantMap& Extra,
                                          TResultadoImportacionC& R, QVariantMap& Cabecera, QString& ModalidadIVA)
{
    if (Destino.NumeroPedido != 0) {
        R.NumeroPedido = Destino.NumeroPedido;
        ModalidadIVA = Destino.ModalidadIVASerie;
    } else if (!ExisteProveedor(Proveedor)) {
        R.Error = QStringLiteral("¡No existe el proveedor!");
        return false;
    } else if (!NuevoPedido(Destino, Proveedor, Extra, R, ModalidadIVA)) {
        return false;
    }
    // Read from the table for both a new and an existing order, so the line rules see the stored
    // values and an order number that does not exist is refused before any line is written.
    Cabecera = LeerCabecera(R.NumeroPedido);
    if (Cabecera.isEmpty()) {
        R.Error = QStringLiteral("¡No existe el pedido!");
        return false;
    }
    return true;
}

// The line as the window posts a typed one: checked (and, unless the import completed it
// already, completed), then written with the order's state; a refusal names the source.
bool TImportacionPedidoC::GrabarLineaImportada(const QVariantMap& Cabecera, QVariantMap& Linea,
                                               TEstadoLineaPedidoC Estado, const QString& Origen,
                                               TResultadoImportacionC& R)
{
    // Estado is a copy, so the state that callers share among their lines is not changed.
    Estado.Insertando = true;
    const TComprobacionLineaPedidoC c = m_lineas.ComprobarLinea(Cabecera, Linea, Estado);
    // Returns false so that a refusal is set and returned in one step. The result reads like
    // "PC:15/2: " followed by the reason, which tells the user which source line stopped the
    // import.
    const auto rechazo = [&](const QString& Motivo) {
        R.Error = Origen + QStringLiteral(": ") + Motivo;
        return false;
    };
    // A refusal without a message still gets a text; an empty Error would look like an import with
    // nothing chosen.
    if (!c.Valida())
        return rechazo(c.Errores.isEmpty() ? QStringLiteral("¡ El registro no ha sido grabado !") : c.Errores.first());
    R.Avisos << c.Avisos;
    TResultadoLineaPedidoC grabada;
    if (!m_lineas.GrabarLinea(Cabecera, Linea, {}, false, grabada))
        return rechazo(grabada.Error);
    R.Avisos << grabada.Avisos;
    // Counted only after the write succeeded, because Ejecutar decides by this count whether the
    // order is kept.
    ++R.Lineas;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Work-order units and manufacturing operations

QList<QStringList> TImportacionPedidoC::UnidadesOrden(const QString& Tipo, const QString& Proveedor,
                                                      const QString& Orden, bool* Ok)
{
    // Any type other than "UC" is handled as external units.
    const bool uc = Tipo == QLatin1String("UC");
    // The unit's own code, as a purchase line names it, compared without a width.
    QString sql = QStringLiteral("SELECT U.NumeroOrden, U.Unidad, U.%1, U.Descripcion, U.Cantidad, U.CodigoProveedor "
                                 "FROM %2 U INNER JOIN ORDENF O ON O.NumeroOrden = U.NumeroOrden "
                                 "WHERE O.Situacion = 'Abierta' AND NOT EXISTS (SELECT 1 FROM LPEDIDOC X "
                                 "WHERE X.Destino = ? || CAST(U.NumeroOrden AS VARCHAR) || '/' || U.Unidad)")
                      .arg(uc ? QStringLiteral("CodigoArticulo") : QStringLiteral("CodigoOperacion"),
                           uc ? QStringLiteral("UDADCOM") : QStringLiteral("UDADEXT"));
    // Bound first because its placeholder, inside NOT EXISTS, comes before those of the filters
    // added below. For unit 2 of order 1500 the subquery looks for "UC:1500/2", the form
    // ImportarOrden builds, so a unit already on a purchase line is not offered again.
    QVariantList valores{(uc ? QStringLiteral("UC") : QStringLiteral("UE")) + QLatin1Char(':')};
    // Units with supplier 0 or none are offered to every supplier. A supplier text that is not a
    // number becomes 0 and so leaves only those units.
    if (!Proveedor.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND (U.CodigoProveedor = ? OR U.CodigoProveedor = 0 OR U.CodigoProveedor IS NULL)");
        valores << EnteroTextoImp(Proveedor);
    }
    if (!Orden.trimmed().isEmpty()) {
        const int orden = EnteroTextoImp(Orden);
        sql += orden == 0 ? QStringLiteral(" AND (U.NumeroOrden = ? OR U.NumeroOrden IS NULL)")
                          : QStringLiteral(" AND U.NumeroOrden = ?");
        valores << orden;
    }
    const TSqlResult r = Conexion().Execute(sql + QStringLiteral(" ORDER BY U.NumeroOrden DESC, U.Unidad"), valores);
    // An empty list can mean no pending units or a failed query; only this flag tells them apart.
    if (Ok)
        *Ok = r.ok;
    QList<QStringList> filas;
    for (const auto& f : r.rows) {
        // Six fields in SELECT order, with Cantidad at position 4 turned into a plain number text
        // (2.50 becomes "2.5"). ImportarOrden reads positions 0 and 1, order and unit, so those
        // two must stay in front.
        QStringList fila;
        for (int i = 0; i < 6; ++i)
            fila << (i == 4 ? QString::number(f.value(i).toDouble()) : TextoValorRecortado(f.value(i)));
        filas << fila;
    }
    return filas;
}

// One row per line with its fields parted by bars, as in "1500|2|A10|...". FilasDeTexto reads it
// back, which works as long as no field holds a bar or a line break.
QString TImportacionPedidoC::TextoFilas(const QList<QStringList>& Filas)
{
    QStringList lineas;
    for (const QStringList& f : Filas)
        lineas << f.join(QLatin1Char('|'));
    return lineas.join(QStringLiteral("\r\n"));
}

// Empty lines are skipped, so an empty text gives no rows. Empty fields within a row are kept,
// otherwise the later ones would change position.
QList<QStringList> TImportacionPedidoC::FilasDeTexto(const QString& Texto)
{
    QList<QStringList> filas;
    for (const QString& l : Texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        filas << l.split(QLatin1Char('|'));
    return filas;
}

// Gives the process code as trimmed text, empty when the operation is not found or cannot be read;
// turning it into a number is left to the caller.
QString TImportacionPedidoC::ProveedorOperacion(int NumeroOrden, int NumeroSecuencia)
{
    return TextoValorRecortado(
        PrimeraFilaImp(Conexion().Execute(
                        QStringLiteral("SELECT CodigoProceso FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                        {NumeroOrden, NumeroSecuencia}))
            .value(0));
}

TResultadoImportacionC TImportacionPedidoC::ImportarOrden(const QString& Tipo, const QList<QStringList>& Filas,
                                                          const TDestinoImportacionC& Destino)
{
    return Ejecutar([&](TResultadoImportacionC& R) {
        // Checked before PrepararDestino so that an empty choice does not even create a header.
        if (Filas.isEmpty())
            return true;
        QVariantMap cabecera;
        QString modalidad;
        if (!PrepararDestino(Destino, Destino.CodigoProveedor, {}, R, cabecera, modalidad))
            return false;
        for (const QStringList& fila : Filas) {
            // Type, order and unit give a code such as "UE:1500/2". value() turns a missing field
            // into an empty text instead of reading past the end of a short row.
            const QString codigo = Tipo + QLatin1Char(':') + fila.value(0).trimmed() + QLatin1Char('/') +
                                   fila.value(1).trimmed();
            // The line carries nothing but its code. Marking CodigoArticulo as the field changed
            // in the grid lets the line rules fill in the rest, as when a user types it.
            QVariantMap linea = m_lineas.LineaNueva(cabecera);
            linea.insert(QStringLiteral("CodigoArticulo"), codigo);
            TEstadoLineaPedidoC estado;
            estado.CampoRejilla = QStringLiteral("CodigoArticulo");
            estado.CamposModificados = {QStringLiteral("CodigoArticulo")};
            estado.ModalidadIVASerie = modalidad;
            if (!GrabarLineaImportada(cabecera, linea, estado, codigo, R))
                return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Customer orders

double TImportacionPedidoC::CantidadBase(const QString& CodigoArticulo, double Cantidad)
{
    // A free-text line has no article and hence no conversion factor.
    if (CodigoArticulo.trimmed().isEmpty())
        return Cantidad;
    const QVariantList a = PrimeraFilaImp(Conexion().Execute(
        QStringLiteral("SELECT UnidadAlternativaCompra, FactorConversionCompra FROM ARTICULO WHERE Codigo = ?"),
        {CodigoArticulo.trimmed()}));
    // Converts only when the article has both an alternative purchase unit and a factor other than
    // 0, which also keeps the division below from dividing by zero.
    if (a.isEmpty() || TextoValorRecortado(a.value(0)).isEmpty() || a.value(1).toDouble() == 0)
        return Cantidad;
    // With a factor of 12, a quantity of 120 becomes 10.
    return Cantidad / a.value(1).toDouble();
}

QList<QStringList> TImportacionPedidoC::ComponentesLinea(const TLineaPedidoClienteC& Linea)
{
    // The auxiliary route the customer quote line behind the order line was costed with.
    const TSqlResult costeo = Conexion().Execute(
        QStringLiteral("SELECT C.CodigoComponente, C.Cantidad, '' FROM LPEDIDO LP "
                       "INNER JOIN LOFERTA LO ON LO.NumeroOferta = LP.NumeroOferta AND LO.Linea = LP.LineaOferta "
                       "INNER JOIN RUTAAUX R ON R.NumeroDocumento = CAST(LO.NumeroOferta AS VARCHAR) || '/' || "
                       "CAST(LO.Linea AS VARCHAR) AND COALESCE(R.Version, '') = ? "
                       "INNER JOIN COMPOAUX C ON C.NumeroDocumento = R.NumeroDocumento AND C.CodigoArticulo = "
                       "R.CodigoArticulo AND (C.CodigoRuta = R.CodigoRuta OR (C.CodigoRuta IS NULL AND R.CodigoRuta "
                       "IS NULL)) WHERE LP.NumeroRegistro = ? AND LP.Linea = ? "
                       "ORDER BY R.CodigoArticulo, R.CodigoRuta, C.NumeroSecuencia"),
        {Linea.Version.trimmed(), Linea.NumeroRegistro, Linea.Linea});
    // Each entry holds component, quantity per unit and route. The costing query gives an empty
    // route; the article's own components bring theirs.
    QList<QStringList> componentes;
    // Fifteen significant digits keep the quantity intact on its way through text: 0.123456789
    // stays as it is, where the default six would give 0.123457, an error later multiplied by the
    // line's quantity.
    const auto tomar = [&](const TSqlResult& r) {
        for (const auto& f : r.rows)
            componentes << QStringList{TextoValorRecortado(f.value(0)), QString::number(f.value(1).toDouble(), 'g', 15),
                                       TextoValorRecortado(f.value(2))};
    };
    tomar(costeo);
    // The quote's costing takes precedence. The article's own components are used only when it
    // gave no rows, and a line without an article has none to fall back on.
    if (!componentes.isEmpty() || Linea.CodigoArticulo.trimmed().isEmpty())
        return componentes;
    // The line holds a version but COMPONEN is keyed by route. A null route is compared as an
    // empty text, so an empty result here finds the components stored without one.
    const QString ruta = m_almacen.VersionARuta(Linea.CodigoArticulo.trimmed(), Linea.Version.trimmed());
    tomar(Conexion().Execute(QStringLiteral("SELECT CodigoComponente, Cantidad, CodigoRuta FROM COMPONEN "
                                            "WHERE CodigoArticulo = ? AND COALESCE(CodigoRuta, '') = ? "
                                            "ORDER BY NumeroSecuencia"),
                             {Linea.CodigoArticulo.trimmed(), ruta.trimmed()}));
    return componentes;
}

TResultadoImportacionC TImportacionPedidoC::ImportarPedidoCliente(const QList<TLineaPedidoClienteC>& Lineas,
                                                                  const TDestinoImportacionC& Destino)
{
    return Ejecutar([&](TResultadoImportacionC& R) {
        // Filtered before anything is written, so that an import with no line ticked returns
        // without creating an order.
        QList<TLineaPedidoClienteC> marcadas;
        for (const TLineaPedidoClienteC& l : Lineas)
            if (l.Seleccionada)
                marcadas << l;
        if (marcadas.isEmpty())
            return true;
        QVariantMap cabecera;
        QString modalidad;
        if (!PrepararDestino(Destino, Destino.CodigoProveedor, {}, R, cabecera, modalidad))
            return false;
        // These lines are completed field by field through defectos below, and ImportacionEnCurso
        // tells the line check so.
        TEstadoLineaPedidoC grabar;
        grabar.ImportacionEnCurso = true;
        grabar.ModalidadIVASerie = modalidad;
        // The line rules' defaults for one field, as the window runs them when it is typed.
        const auto defectos = [&](QVariantMap& Linea, const QString& Campo) {
            // A fresh state per call, so that a field marked for one run does not count as
            // modified in the next.
            TEstadoLineaPedidoC e;
            e.Campo = Campo;
            e.ModalidadIVASerie = modalidad;
            // An empty article is passed as the current field but not as a modified one; other
            // fields are marked whatever their value.
            if (Campo != QLatin1String("CodigoArticulo") || !Linea.value(Campo).toString().trimmed().isEmpty())
                e.CamposModificados << Campo;
            m_lineas.AsignaDatosLinea(cabecera, Linea, e);
        };
        for (const TLineaPedidoClienteC& l : marcadas) {
            const QString destino = QStringLiteral("PC:%1/%2").arg(l.NumeroRegistro).arg(l.Linea);
            const QString articulo = l.CodigoArticulo.trimmed();
            const double q = CantidadBase(articulo, l.Cantidad);
            const QList<QStringList> componentes = ComponentesLinea(l);
            // When there are components they are bought in place of the article, one purchase line
            // for each; the article itself gets a line only if the list is empty.
            for (const QStringList& c : componentes) {
                QVariantMap linea = m_lineas.LineaNueva(cabecera);
                linea.insert(QStringLiteral("CodigoArticulo"), c.value(0));
                defectos(linea, QStringLiteral("CodigoArticulo"));
                // Set after the article's defaults so that they cannot replace it. The code is
                // read back from the line, since that is the article the defaults left there.
                linea.insert(QStringLiteral("Version"),
                             m_almacen.RutaAVersion(linea.value(QStringLiteral("CodigoArticulo")).toString().trimmed(),
                                                    c.value(2)));
                // Quantity per unit times the converted quantity: 24 ordered with a factor of 12
                // give q = 2, and a component needing 3 per unit is written with 6.
                linea.insert(QStringLiteral("Cantidad"), c.value(1).toDouble() * q);
                defectos(linea, QStringLiteral("Cantidad"));
                // Date and destination come after both runs of the defaults, so the customer
                // order's values are the ones that stay.
                linea.insert(QStringLiteral("FechaEntrega"), l.FechaEntrega);
                linea.insert(QStringLiteral("Destino"), destino);
                if (!GrabarLineaImportada(cabecera, linea, grabar, destino + QLatin1Char(' ') + c.value(0), R))
                    return false;
            }
            if (!componentes.isEmpty())
                continue;
            QVariantMap linea = m_lineas.LineaNueva(cabecera);
            linea.insert(QStringLiteral("CodigoArticulo"), articulo);
            linea.insert(QStringLiteral("Destino"), destino);
            defectos(linea, QStringLiteral("CodigoArticulo"));
            linea.insert(QStringLiteral("Version"), l.Version);
            // Without an article there is no record to compare with, so the customer line's texts
            // are taken directly.
            if (articulo.isEmpty()) {
                linea.insert(QStringLiteral("Descripcion"), l.Descripcion);
                linea.insert(QStringLiteral("DescripcionAmpliada"), l.DescripcionAmpliada);
            } else {
                // A description taken from the supplier's own article record (PROVARTI) stays.
                const QVariantList a = PrimeraFilaImp(Conexion().Execute(
                    QStringLiteral("SELECT Descripcion, DescripcionAmpliada FROM ARTICULO WHERE Codigo = ?"), {articulo}));
                // Equal texts mean that the defaults copied the article's own description, and the
                // customer line's replaces it. If the article says "Tornillo M6" and the line now
                // says "Tornillo M6 inox", the line's text is kept. The extended description is
                // decided separately in the same way.
                if (linea.value(QStringLiteral("Descripcion")).toString() == a.value(0).toString())
                    linea.insert(QStringLiteral("Descripcion"), l.Descripcion);
                if (linea.value(QStringLiteral("DescripcionAmpliada")).toString() == a.value(1).toString())
                    linea.insert(QStringLiteral("DescripcionAmpliada"), l.DescripcionAmpliada);
            }
            linea.insert(QStringLiteral("Cantidad"), q);
            defectos(linea, QStringLiteral("Cantidad"));
            linea.insert(QStringLiteral("FechaEntrega"), l.FechaEntrega);
            if (!GrabarLineaImportada(cabecera, linea, grabar, destino, R))
                return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Supplier quotes

TResultadoImportacionC TImportacionPedidoC::ImportarOfertas(const QList<TLineaOfertaElegidaC>& Lineas,
                                                            const TDestinoImportacionC& Destino)
{
    return Ejecutar([&](TResultadoImportacionC& R) {
        if (Lineas.isEmpty())
            return true;
        // Distinct quotes in the order chosen; used for the supplier check now and for the global
        // states at the end.
        QList<int> ofertas;
        for (const TLineaOfertaElegidaC& l : Lineas)
            if (!ofertas.contains(l.NumeroOferta))
                ofertas << l.NumeroOferta;
        QVariantList claves;
        for (int o : ofertas)
            claves << o;
        const TSqlResult proveedores = Conexion().Execute(
            QStringLiteral("SELECT DISTINCT CodigoProveedor FROM OFERTAP WHERE NumeroOferta IN (%1)").arg(MarcadoresImp(claves.size())),
            claves);
        if (!proveedores.ok) {
            R.Error = proveedores.error;
            return false;
        }
        // Every chosen line must be of one supplier's quotes, the order's when it has one.
        const int proveedor = proveedores.rows.value(0).value(0).toInt();
        // Read here, ahead of PrepararDestino, because the supplier must be compared before
        // anything is written. A missing order gives an empty map, hence supplier 0.
        const QVariantMap actual = Destino.NumeroPedido != 0 ? LeerCabecera(Destino.NumeroPedido) : QVariantMap();
        // Quotes 10 and 11 of suppliers 5 and 7 give two rows and are refused; two quotes of
        // supplier 5 give one row and pass. No row at all, when the quotes no longer exist, is
        // refused as well.
        if (proveedores.rows.size() != 1 ||
            (Destino.NumeroPedido != 0 && actual.value(QStringLiteral("CodigoProveedor")).toInt() != proveedor)) {
            R.Error = kProveedorDistintoOferta;
            return false;
        }
        // Selected and copied by position, so each name must be a column of both OFERTAP and
        // PEDIDOC.
        static const QStringList kCabeceraOferta = {
            "CodigoProveedor", "CodigoFPago", "CodigoMoneda", "Cambio",       "CodigoTransporte", "DtoPPago",
            "RgoFinanciacion", "DtoComercial", "DtoEspecial", "TipoPortes",  "Nombre",           "RazonSocial",
            "Direccion",       "CodigoPostal", "Poblacion",   "Provincia",   "Pais",             "CodigoDireccionRecepcion"};
        QVariantMap extra;
        // A new order takes its conditions from the quote of the first chosen line, even if other
        // quotes follow. If that row cannot be read, extra stays empty and NuevoPedido uses the
        // supplier's data instead.
        if (Destino.NumeroPedido == 0) {
            const QVariantList o = PrimeraFilaImp(Conexion().Execute(
                QStringLiteral("SELECT %1 FROM OFERTAP WHERE NumeroOferta = ?").arg(kCabeceraOferta.join(QStringLiteral(", "))),
                {Lineas.first().NumeroOferta}));
            for (int i = 0; i < o.size(); ++i)
                extra.insert(kCabeceraOferta[i], o[i]);
        }
        QVariantMap cabecera;
        QString modalidad;
        if (!PrepararDestino(Destino, proveedor, extra, R, cabecera, modalidad))
            return false;
        const int moneda = cabecera.value(QStringLiteral("CodigoMoneda")).toInt();
        const QString situacion = TextoValorRecortado(m_compras.Parametro(QStringLiteral("SituacionPedido")));
        TEstadoLineaPedidoC grabar;
        grabar.EsImportacionOfertas = true;
        grabar.ModalidadIVASerie = modalidad;
        // CodigoArticulo must stay first, because the article is read below from position 0.
        // Quantity and amount are left out on purpose of the copy, as they depend on the quantity
        // chosen.
        static const QStringList kLineaOferta = {"CodigoArticulo", "Version", "FechaEntrega", "Descripcion",
                                                 "DescripcionAmpliada", "Precio", "Dto1", "Dto2", "Dto3",
                                                 "PorcentajeIVA", "PorcentajeRgo", "Destino"};
        for (const TLineaOfertaElegidaC& elegida : Lineas) {
            // Only the key, the quantity and the new state come from the selection; prices,
            // discounts and texts are read from the stored quote line.
            const QVariantList o = PrimeraFilaImp(Conexion().Execute(
                QStringLiteral("SELECT %1 FROM LOFERTAP WHERE NumeroOferta = ? AND Linea = ?")
                    .arg(kLineaOferta.join(QStringLiteral(", "))),
                {elegida.NumeroOferta, elegida.Linea}));
            const QString origen = QStringLiteral("Oferta %1 Linea %2").arg(elegida.NumeroOferta).arg(elegida.Linea);
            if (o.isEmpty()) {
                R.Error = origen + QStringLiteral(": ¡No existe la línea de la oferta!");
                return false;
            }
            QVariantMap linea = m_lineas.LineaNueva(cabecera);
            for (int i = 0; i < kLineaOferta.size(); ++i)
                linea.insert(kLineaOferta[i], o[i]);
            const QString articulo = TextoValorRecortado(o.value(0));
            // Looks the value up in linea at each call, so the copy from the quote has to be done
            // before it is used.
            const auto n = [&](const char* c) { return linea.value(QLatin1String(c)).toDouble(); };
            linea.insert(QStringLiteral("Fecha"), InicioDia(Reloj::Hoy()));
            linea.insert(QStringLiteral("Cantidad"), elegida.Cantidad);
            // The second quantity is the chosen one converted to the measuring unit, and 0 for
            // articles without an alternative purchase unit.
            linea.insert(QStringLiteral("Cantidad2"),
                         m_almacen.TieneUnidadAlternativa(articulo, QStringLiteral("Compra"))
                             ? m_almacen.ConvertirCantidad(elegida.Cantidad, articulo, QStringLiteral("CompraAMedida"))
                             : 0.0);
            // Worked out again from the chosen quantity, since part of a quoted line may be
            // ordered.
            linea.insert(QStringLiteral("Importe"),
                         m_almacen.CalculaImporteLinea(elegida.Cantidad, n("Precio"), n("Dto1"), n("Dto2"), n("Dto3"), moneda)
                             .ADouble());
            // With no series mode, or with "S/Cuenta", the percentages copied from the quote
            // stand. Any other mode replaces both with those for this supplier, article and mode.
            if (!modalidad.isEmpty() && modalidad != QLatin1String("S/Cuenta")) {
                const int p = cabecera.value(QStringLiteral("CodigoProveedor")).toInt();
                linea.insert(QStringLiteral("PorcentajeIVA"), m_almacen.PorcentajeIVACompra(p, articulo, modalidad));
                linea.insert(QStringLiteral("PorcentajeRgo"), m_almacen.PorcentajeRgoCompra(p, articulo, modalidad));
            }
            linea.insert(QStringLiteral("NumeroOferta"), elegida.NumeroOferta);
            linea.insert(QStringLiteral("LineaOferta"), elegida.Linea);
            linea.insert(QStringLiteral("Estado"), situacion);
            if (!GrabarLineaImportada(cabecera, linea, grabar, origen, R))
                return false;
            // Done only once the order line is written, in the same transaction, so a quote line
            // is not left marked without its order line.
            const TSqlResult estado = Conexion().Execute(
                QStringLiteral("UPDATE LOFERTAP SET Estado = ? WHERE NumeroOferta = ? AND Linea = ?"),
                {elegida.Estado, elegida.NumeroOferta, elegida.Linea});
            // An update that touches no row counts as a failure too, and returning false also
            // undoes the order line just written.
            if (!estado.ok || estado.rowsAffected == 0) {
                R.Error = origen + QStringLiteral(": ¡ El estado de la oferta no ha sido actualizado !");
                return false;
            }
        }
        // Runs after the whole loop, when all the chosen lines have their new state, and once per
        // quote: five lines of quote 10 lead to one call.
        for (int oferta : ofertas)
            if (!m_ofertas.AsignaEstadoOferta(oferta)) {
                R.Error = QStringLiteral("¡El estado global de la oferta Nº %1 no ha sido asignado!").arg(oferta);
                return false;
            }
        return true;
    });
}
