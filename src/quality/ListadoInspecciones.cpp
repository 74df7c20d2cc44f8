/*
 * Turns a selection of inspection reports into two row lists, one for the reports and one for
 * their lines, keyed by column name. Filas reads the reports first, then uses the keys found in
 * them to read documents, responsibilities and lines in batches, and its main loop assembles the
 * values by place. Documento fills the columns that depend on the kind of document link; its
 * look-ups go through TBuscador, which is preloaded by running the same calls once beforehand.
 * Stock is read last because it needs the article codes of the finished headers. The place enum,
 * the name lists and the block copies rely on one shared column order.
 */
#include "quality/ListadoInspecciones.h"

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "quality/LecturasPorLista.h"
#include "stock/TMDAlmacen.h"
#include "stock/TablasListado.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace
{
// Equal, character for character, to the default upper document bound. PorDocumento compares with
// this exact text, so a bound with fewer z's counts there as a range somebody chose.
const QString kAbierto(20, QLatin1Char('z'));


// One row of a key look-up, each key read once per run. A fill first runs its look-ups in a
// dry pass that only notes the keys it misses; they are then read per statement for all keys at
// once, and again for the look-ups that the rows just read lead to, so that the run itself finds
// every row already read.
class TBuscador
{
public:
    explicit TBuscador(TSqlConnection& Conexion) : m_conexion(Conexion) {}
    // Answers from memory first; on a miss it either notes the key or runs the statement. While
    // noting, the caller receives an empty row, so code that uses a look-up has to treat an empty
    // row as "not found" and go on. Outside that mode a failed statement is remembered as an empty
    // row, the same as a missing record, and is not run again for that key.
    QVariantMap Fila(const QString& Sql, const QVariantList& Valores)
    {
        const QString clave = Clave(Valores);
        QHash<QString, QVariantMap>& filas = m_filas[Sql];
        auto it = filas.constFind(clave);
        if (it != filas.constEnd())
            return *it;
        if (m_anotando) {
            // Several documents may ask for the same row, for example two receipts with one
            // supplier's order behind them; the set lets a key enter the round's batch once.
            if (!m_vistas[Sql].contains(clave)) {
                m_vistas[Sql].insert(clave);
                m_pendientes[Sql] << Valores;
            }
            return {};
        }
        const TSqlResult r = m_conexion.Execute(Sql, Valores);
        QVariantMap fila;
        if (r.ok && !r.rows.isEmpty())
            fila = FilaPorNombre(r, 0);
        filas.insert(clave, fila);
        return fila;
    }

    // Runs Paso noting what it misses and reads that, until it misses nothing new.
    void Precargar(const std::function<void()>& Paso)
    {
        // Each round can go one link further along a chain of look-ups. The longest chain in
        // Documento has three: a purchase-order line whose article is "OF:900/20" leads to that
        // operation, and the operation leads to order 900. Rounds one to three read these and the
        // fourth finds nothing missing. A longer chain would still give right rows, but its last
        // links would be read one key at a time by Fila.
        for (int ronda = 0; ronda < 4; ++ronda) {
            m_anotando = true;
            m_pendientes.clear();
            // Both notes start empty in each round; a key left in m_vistas from an earlier round
            // would not be noted again.
            m_vistas.clear();
            Paso();
            m_anotando = false;
            if (m_pendientes.isEmpty())
                return;
            for (auto it = m_pendientes.cbegin(); it != m_pendientes.cend(); ++it)
                CargarLote(it.key(), it.value());
        }
    }

private:
    // Joins the values as text, each closed by a separator, so that ("1", "23") and ("12", "3")
    // stay different keys. Because the text is what counts, the number 20 and the string "20" give
    // the same key, which lets a value read from the database match the one that was asked for.
    static QString Clave(const QVariantList& Valores)
    {
        QString clave;
        for (const QVariant& v : Valores)
            clave += v.toString() + QLatin1Char('\x1f');
        return clave;
    }

    // A look-up by one or two key columns read for all its keys: by the first column's list,
    // each row kept under its own keys; a key without a row is kept as none.
    void CargarLote(const QString& Sql, const QList<QVariantList>& Claves)
    {
        // The batch statement is built from the text of the single one, so the look-up must have
        // exactly this shape: one table and one or two columns compared with a placeholder. A
        // statement that does not match is left unread here, and Fila runs it key by key in the
        // real pass.
        static const QRegularExpression forma(
            QStringLiteral("^SELECT (.*) FROM (\\w+) WHERE (\\w+) = \\?(?: AND (\\w+) = \\?)?$"));
        const QRegularExpressionMatch m = forma.match(Sql);
        if (!m.hasMatch() || Claves.isEmpty())
            return;
        const QString a = m.captured(3), b = m.captured(4);
        // The five texts are put in by a single call, so the "%1" given as the last one survives
        // as the place for the list condition. The operation look-up becomes "SELECT NumeroOrden
        // AS ClaveA__, NumeroSecuencia AS ClaveB__, CodigoComponente FROM OORDEN WHERE
        // NumeroOrden%1".
        const QString lote = QStringLiteral("SELECT %1 AS ClaveA__, %2 AS ClaveB__, %3 FROM %4 WHERE %1%5")
                                 .arg(a, b.isEmpty() ? QStringLiteral("0") : b, m.captured(1), m.captured(2),
                                      QStringLiteral("%1"));
        QList<QVariant> primeros;
        // The list goes out as bigint when no first key value is a string; a single string among
        // them turns the whole list into text.
        bool enteros = true;
        for (const QVariantList& c : Claves) {
            primeros << c.value(0);
            enteros = enteros && c.value(0).typeId() != QMetaType::QString;
        }
        QHash<QString, QVariantMap>& filas = m_filas[Sql];
        for (const QVariantMap& f : LecturasPorLista::Filas(m_conexion, lote, primeros,
                                                            enteros ? QStringLiteral("bigint") : QStringLiteral("text"))) {
            // Reading by the first column alone also brings rows nobody asked for: a request for
            // operation 900/20 returns the other operations of order 900 too. Each row is
            // therefore filed under the key columns it carries, not under the position of the
            // request.
            QVariantList valores{ValorFila(f, "ClaveA__")};
            if (!b.isEmpty())
                valores << ValorFila(f, "ClaveB__");
            const QString clave = Clave(valores);
            // The first row of a key wins, in line with Fila, which takes row 0 of its answer.
            if (!filas.contains(clave))
                filas.insert(clave, f);
        }
        // Keys that brought no row get an empty one. Without it the next round would note them
        // again, and the real pass would run a statement for each.
        for (const QVariantList& c : Claves) {
            const QString clave = Clave(c);
            if (!filas.contains(clave))
                filas.insert(clave, QVariantMap());
        }
    }

    TSqlConnection& m_conexion;
    // By statement, then by its values.
    QHash<QString, QHash<QString, QVariantMap>> m_filas;
    // True during the dry pass of Precargar; it decides whether a miss in Fila is noted or read.
    bool m_anotando = false;
    // The misses of the current round by statement, with the original values kept because
    // CargarLote needs their types as well as their text.
    QHash<QString, QList<QVariantList>> m_pendientes;
    QHash<QString, QSet<QString>> m_vistas;
};

// A whole number of a text, or none.
bool Entero(const QString& Texto, qint64& Valor)
{
    // Valor is written in both cases: " 7 " gives 7 and true, while "12A" or an empty text gives 0
    // and false.
    bool ok = false;
    Valor = Texto.trimmed().toLongLong(&ok);
    return ok;
}

// The operation that a link such as "OF:900/20" points to: order 900, sequence 20. A link without
// a sequence asks for sequence 0.
QVariantMap Operacion(TBuscador& b, const QString& Enlace)
{
    const ListadoInspecciones::TEnlace e = ListadoInspecciones::Partes(Enlace);
    return b.Fila(QStringLiteral("SELECT CodigoComponente FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                  {e.Numero, e.Resto.toInt()});
}

// The code is turned into a whole number so that the key has one type and one text whatever type
// the column came in; a NULL code asks for customer 0.
QVariantMap Cliente(TBuscador& b, const QVariant& Codigo)
{
    return b.Fila(QStringLiteral("SELECT Nombre FROM CLIENTE WHERE Codigo = ?"), {Codigo.toLongLong()});
}

// The header row's columns by place: the report's, the two responsibility blocks, then what the
// document gives.
const char* const kColumnasInforme[] = {"NumeroInforme",   "Fecha",          "NumeroDocumento",     "NivelModificacion",
                                        "Cantidad",        "CantidadDefectuosas", "CodigoOperario", "GradoAvance",
                                        "CodigoGama",      "PiezasContables", "CantidadRecuperable", "CantidadRetenida",
                                        "Importe",         "Tiempo",         "CodigoDemerito",      "PuntosDemerito",
                                        "Observaciones"};
// 17 at present. The places below are counted from it, so a column added to the array moves all
// the later ones by itself.
constexpr int kInforme = int(std::size(kColumnasInforme));
// Places in a header row. With 17 report columns, the report's responsibility takes 17 to 22, the
// plan's 23 to 28, the document's columns 29 to 38 and the stock 39, which makes 40 in all. The
// two steps of 6 are the size of a responsibility block.
enum : int {
    cRealizadoPor = kInforme,
    cGamaRealizadoPor = cRealizadoPor + 6,
    cCodigoCuenta = cGamaRealizadoPor + 6,
    cCodigoCliente,
    cNombreCliente,
    cFechaEntrega,
    cVersion,
    cNumeroLote,
    cNumeroDocumentoOrigen,
    cCodigoArticulo,
    cLineaDocumentoOrigen,
    cCodigoComponente,
    cStockArticulo,
    kColumnasCabecera
};

// The names in the order of the enum above. Nothing ties the two lists together but their order,
// so a column inserted in one has to be inserted at the same place in the other.
const TFormaFila& FormaCabecera()
{
    static const TFormaFila forma([] {
        QStringList n;
        for (const char* c : kColumnasInforme)
            n << QString::fromLatin1(c);
        // Two blocks of six with the same names, the second with the prefix: RealizadoPor at place
        // 17, GamaRealizadoPor at place 23.
        for (const QString& prefijo : {QString(), QStringLiteral("Gama")})
            for (const char* c : {"RealizadoPor", "AprobadoPor", "NombreRealizadoPor", "NombreAprobadoPor",
                                  "FechaRealizacion", "FechaAprobacion"})
                n << prefijo + QLatin1String(c);
        n << QStringLiteral("CodigoCuenta") << QStringLiteral("CodigoCliente") << QStringLiteral("NombreCliente")
          << QStringLiteral("FechaEntrega") << QStringLiteral("Version") << QStringLiteral("NumeroLote")
          << QStringLiteral("NumeroDocumentoOrigen") << QStringLiteral("CodigoArticulo")
          << QStringLiteral("LineaDocumentoOrigen") << QStringLiteral("CodigoComponente")
          << QStringLiteral("StockArticulo");
        return n;
    }());
    return forma;
}

// The document columns by the kind of link the report's document is.
void Documento(TBuscador& b, QVector<QVariant>& h, const QString& Documento)
{
    using ListadoInspecciones::Partes;
    // Writes just the columns it finds and leaves the rest as they came, so the caller passes a
    // blank row when the result is to be kept. The order test below searches the whole link for
    // "OF:", while the other kinds are told by the prefix that Partes has trimmed and put in upper
    // case.
    const ListadoInspecciones::TEnlace e = Partes(Documento);
    const QString p = e.Prefijo;
    if (Documento.contains(QLatin1String("OF:"))) {
        const QVariantMap o = b.Fila(
            QStringLiteral("SELECT Numero, CodigoCliente, FechaEntrega, Version, NumeroLote FROM ORDEN WHERE Numero = ?"),
            {e.Numero});
        // The order and its operation are looked up independently: either one alone is enough to
        // show the origin number, and the customer data need the order.
        if (!o.isEmpty()) {
            h[cCodigoCuenta] = h[cCodigoCliente] = EnteroFila(o, "CodigoCliente");
            h[cNombreCliente] = TextoFila(Cliente(b, ValorFila(o, "CodigoCliente")), "Nombre");
            h[cFechaEntrega] = FechaFila(o, "FechaEntrega");
            h[cVersion] = TextoFila(o, "Version");
            h[cNumeroLote] = TextoFila(o, "NumeroLote");
            h[cNumeroDocumentoOrigen] = EnteroFila(o, "Numero");
        }
        const QVariantMap op = b.Fila(QStringLiteral("SELECT NumeroOrden, NumeroSecuencia, CodigoComponente FROM OORDEN "
                                                     "WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                                      {e.Numero, e.Resto.toInt()});
        // For "OF:900/20" the article is the component of operation 20, the origin number is 900
        // and the origin line is 20.
        if (!op.isEmpty()) {
            h[cCodigoArticulo] = TextoFila(op, "CodigoComponente");
            h[cNumeroDocumentoOrigen] = EnteroFila(op, "NumeroOrden");
            h[cLineaDocumentoOrigen] = EnteroFila(op, "NumeroSecuencia");
        }
        return;
    }
    if (p == QLatin1String("OT")) {
        const QVariantMap t = b.Fila(
            QStringLiteral("SELECT NumeroOrden, CodigoCliente, CodigoArticulo FROM ORDENF WHERE NumeroOrden = ?"), {e.Numero});
        if (t.isEmpty())
            return;
        h[cCodigoCuenta] = h[cCodigoCliente] = EnteroFila(t, "CodigoCliente");
        h[cNombreCliente] = TextoFila(Cliente(b, ValorFila(t, "CodigoCliente")), "Nombre");
        h[cNumeroDocumentoOrigen] = EnteroFila(t, "NumeroOrden");
        h[cCodigoArticulo] = TextoFila(t, "CodigoArticulo");
        return;
    }
    if (p == QLatin1String("UI") || p == QLatin1String("UE") || p == QLatin1String("UC")) {
        // Units live in three tables that share the key of order and unit. The constants chosen
        // below stand in for columns that are not read from a table, so the code after the query
        // finds Proveedor and Articulo under the same names for all three prefixes.
        const QString tabla = p == QLatin1String("UI") ? QStringLiteral("UDADINT")
                              : p == QLatin1String("UE") ? QStringLiteral("UDADEXT")
                                                         : QStringLiteral("UDADCOM");
        const QString proveedor = p == QLatin1String("UI") ? QStringLiteral("0") : QStringLiteral("CodigoProveedor");
        const QString articulo = p == QLatin1String("UC") ? QStringLiteral("CodigoArticulo") : QStringLiteral("''");
        const QVariantMap u = b.Fila(QStringLiteral("SELECT NumeroOrden, Unidad, %1 AS Proveedor, %2 AS Articulo FROM %3 "
                                                    "WHERE NumeroOrden = ? AND Unidad = ?")
                                         .arg(proveedor, articulo, tabla),
                                     {e.Numero, e.Resto});
        if (u.isEmpty())
            return;
        const QVariantMap t = b.Fila(
            QStringLiteral("SELECT NumeroOrden, CodigoCliente, CodigoArticulo FROM ORDENF WHERE NumeroOrden = ?"), {e.Numero});
        // The work order gives the defaults, and the unit then replaces some of them, so the order
        // of these assignments matters. For UE and UC the account becomes the supplier while the
        // customer columns stay; for UC the article is the unit's own as well. UI keeps what the
        // work order gave.
        if (!t.isEmpty()) {
            h[cCodigoCuenta] = h[cCodigoCliente] = EnteroFila(t, "CodigoCliente");
            h[cNombreCliente] = TextoFila(Cliente(b, ValorFila(t, "CodigoCliente")), "Nombre");
            h[cCodigoArticulo] = TextoFila(t, "CodigoArticulo");
            if (p != QLatin1String("UI"))
                h[cCodigoCuenta] = EnteroFila(u, "Proveedor");
            if (p == QLatin1String("UC"))
                h[cCodigoArticulo] = TextoFila(u, "Articulo");
        }
        h[cNumeroDocumentoOrigen] = EnteroFila(u, "NumeroOrden");
        // The unit is a text; one that is no whole number shows 0.
        qint64 unidad = 0;
        h[cLineaDocumentoOrigen] = Entero(TextoFila(u, "Unidad"), unidad) ? unidad : 0;
        return;
    }
    if (p == QLatin1String("PP")) {
        const QVariantMap c =
            b.Fila(QStringLiteral("SELECT NumeroPedido, CodigoProveedor FROM PEDIDOC WHERE NumeroPedido = ?"), {e.Numero});
        // The purchase order fills the account and the number before its line is looked up, so a
        // link whose line is not found still shows both.
        if (!c.isEmpty()) {
            h[cCodigoCuenta] = EnteroFila(c, "CodigoProveedor");
            h[cNumeroDocumentoOrigen] = EnteroFila(c, "NumeroPedido");
        }
        const QVariantMap l = b.Fila(QStringLiteral("SELECT NumeroPedido, Linea, Fecha, CodigoArticulo FROM LPEDIDOC "
                                                    "WHERE NumeroPedido = ? AND Linea = ?"),
                                     {e.Numero, e.Resto.toInt()});
        if (l.isEmpty())
            return;
        h[cFechaEntrega] = FechaFila(l, "Fecha");
        h[cCodigoArticulo] = TextoFila(l, "CodigoArticulo");
        h[cNumeroDocumentoOrigen] = EnteroFila(l, "NumeroPedido");
        h[cLineaDocumentoOrigen] = EnteroFila(l, "Linea");
        const QString articulo = TextoFila(l, "CodigoArticulo");
        // The article of a purchase line can itself be a link to an order operation. The article
        // column keeps the link text, the operation's component goes to a column of its own, and
        // the customer is taken from the linked order; the account remains the supplier.
        if (articulo.contains(QLatin1String("OF:"))) {
            const ListadoInspecciones::TEnlace of = Partes(articulo);
            const QVariantMap op = Operacion(b, articulo);
            h[cCodigoComponente] = TextoFila(op, "CodigoComponente");
            if (!op.isEmpty())
                h[cCodigoCliente] = EnteroFila(
                    b.Fila(QStringLiteral("SELECT CodigoCliente FROM ORDEN WHERE Numero = ?"), {of.Numero}), "CodigoCliente");
        }
        return;
    }
    // A goods receipt: "<receipt>/<line>", line 1 when it is missing, not a number or 0.
    qint64 linea = 0;
    if (!Entero(e.Resto, linea) || linea == 0)
        linea = 1;
    const QVariantMap r = b.Fila(
        QStringLiteral("SELECT NumeroRegistro, CodigoProveedor, Fecha FROM ENTRADA WHERE NumeroRegistro = ?"), {e.Numero});
    // As with purchase orders, the receipt's own data are set even when its line is not found. The
    // line, when there is one, adds the article, version and lot.
    if (!r.isEmpty()) {
        h[cCodigoCuenta] = EnteroFila(r, "CodigoProveedor");
        h[cFechaEntrega] = FechaFila(r, "Fecha");
        h[cNumeroDocumentoOrigen] = EnteroFila(r, "NumeroRegistro");
    }
    const QVariantMap l = b.Fila(QStringLiteral("SELECT NumeroRegistro, Linea, CodigoArticulo, Version, NumeroLote FROM "
                                                "LENTRADA WHERE NumeroRegistro = ? AND Linea = ?"),
                                 {e.Numero, linea});
    if (l.isEmpty())
        return;
    const QString articulo = TextoFila(l, "CodigoArticulo");
    // Unlike a purchase line, a receipt line that links to an operation shows the component in the
    // article column itself; if the operation is not found, the column stays empty.
    if (!articulo.contains(QLatin1String("OF:")))
        h[cCodigoArticulo] = articulo;
    else if (const QVariantMap op = Operacion(b, articulo); !op.isEmpty())
        h[cCodigoArticulo] = TextoFila(op, "CodigoComponente");
    h[cVersion] = TextoFila(l, "Version");
    h[cNumeroLote] = TextoFila(l, "NumeroLote");
    h[cNumeroDocumentoOrigen] = EnteroFila(l, "NumeroRegistro");
    h[cLineaDocumentoOrigen] = EnteroFila(l, "Linea");
}

// The line row's columns: the key, then the line's, then the characteristic's.
const QString kNombresLinea[] = {
    QStringLiteral("NumeroInforme"),    QStringLiteral("Linea"),        QStringLiteral("LineaMemo"),
    QStringLiteral("LineaInforme"),     QStringLiteral("LineaGamaControl"), QStringLiteral("Descripcion"),
    QStringLiteral("ValorMinimo"),      QStringLiteral("ValorMaximo"),  QStringLiteral("ValorMedio"),
    QStringLiteral("Estado"),           QStringLiteral("Especificacion"), QStringLiteral("NCA"),
    QStringLiteral("Frecuencia"),       QStringLiteral("Instrumento"),  QStringLiteral("MetodoAnalisis"),
    QStringLiteral("Condiciones"),      QStringLiteral("Observaciones"), QStringLiteral("CodigoGama")};

} // namespace

// False just for the untouched default: no lower bound and exactly twenty z's above. SqlInformes
// picks the print order by it.
bool TSeleccionInspecciones::PorDocumento() const
{
    return !(DesdeDocumento.isEmpty() && HastaDocumento == kAbierto);
}

namespace ListadoInspecciones
{
// The left joins keep a record that lacks an approver or whose operator is gone. A record may be
// stored under either form of its key, and the sort gives a fixed first row when both exist.
QString SqlResponsabilidad()
{
    return QStringLiteral(
        "SELECT r.RealizadoPor, r.FechaRealizacion, r.AprobadoPor, r.FechaAprobacion, o1.Nombre AS NombreR, "
        "o2.Nombre AS NombreA FROM RESPDOC r LEFT JOIN OPERARIO o1 ON o1.Codigo = r.RealizadoPor "
        "LEFT JOIN OPERARIO o2 ON o2.Codigo = r.AprobadoPor WHERE r.NombreTabla = ? AND r.ClaveTabla IN (?, ?) "
        "ORDER BY r.ClaveTabla");
}

// Spaces and case in the prefix do not matter: " of : 900 / 20 " gives "OF", 900 and "20". The
// rest runs to the end of the text, so "1234/2/5" has the rest "2/5". A number that cannot be read
// becomes 0.
TEnlace Partes(const QString& Documento)
{
    TEnlace e;
    QString resto = Documento.trimmed();
    const int dos = resto.indexOf(QLatin1Char(':'));
    if (dos >= 0) {
        e.Prefijo = resto.left(dos).trimmed().toUpper();
        resto = resto.mid(dos + 1);
    }
    const int barra = resto.indexOf(QLatin1Char('/'));
    e.Numero = resto.left(barra < 0 ? resto.size() : barra).trimmed().toLongLong();
    e.Resto = barra < 0 ? QString() : resto.mid(barra + 1).trimmed();
    return e;
}

// Replaces whatever Valores held. Each condition appends its placeholder and its value together,
// since the values are matched to the question marks by order.
QString SqlInformes(const TSeleccionInspecciones& s, QVariantList& valores)
{
    QString sql = QStringLiteral("SELECT * FROM INSPECC WHERE NumeroInforme >= ? AND NumeroInforme <= ?");
    valores = {s.DesdeInforme, s.HastaInforme};
    if (!s.DesdeDocumento.isEmpty()) {
        sql += QStringLiteral(" AND NumeroDocumento >= ?");
        valores << s.DesdeDocumento;
    }
    // An open bound is left out instead of being compared, because a comparison with a NULL
    // document is not true and would drop reports that have none.
    if (!LecturasPorLista::TopeAbierto(s.HastaDocumento)) {
        sql += QStringLiteral(" AND NumeroDocumento <= ?");
        valores << s.HastaDocumento;
    }
    // The report number as second key fixes the order of reports that share a document.
    return sql + (s.PorDocumento() ? QStringLiteral(" ORDER BY NumeroDocumento, NumeroInforme")
                                   : QStringLiteral(" ORDER BY NumeroInforme"));
}

TFilasListadoInspecciones Filas(TSqlConnection& Conexion, TMDAlmacen* Almacen, const TSeleccionInspecciones& s,
                                const std::function<bool()>& Seguir)
{
    TFilasListadoInspecciones filas;
    QVariantList valores;
    const QString sql = SqlInformes(s, valores);
    const TSqlResult informes = Conexion.Execute(sql, valores);
    // A failed statement gives the same empty result as a selection without reports.
    if (!informes.ok)
        return filas;
    // The reports' columns by their place in the answer.
    QVector<int> columnas;
    // A column that the answer lacks gets a negative place, and the loop below leaves its cell
    // blank. The number, plan and document columns that follow are used without that test and must
    // exist.
    for (const char* n : kColumnasInforme)
        columnas << informes.ColumnIndex(QString::fromLatin1(n));
    const int cNumero = informes.ColumnIndex(QStringLiteral("NumeroInforme"));
    const int cGama = informes.ColumnIndex(QStringLiteral("CodigoGama"));
    const int cDocumento = informes.ColumnIndex(QStringLiteral("NumeroDocumento"));
    // These lists run parallel to the rows of the answer and are read by the same index later, so
    // duplicates are removed from copies and not from them.
    QStringList numeros, gamas, documentos;
    QList<QVariant> claves;
    for (const QVector<QVariant>& r : informes.rows) {
        numeros << r[cNumero].toString();
        gamas << r[cGama].toString();
        documentos << r[cDocumento].toString();
        claves << r[cNumero];
    }
    // What the rows look up, read per statement for all of them; the columns of a document
    // (many reports share one) and the responsibility of a plan made once.
    QStringList distintos = documentos;
    distintos.removeDuplicates();
    TBuscador b(Conexion);
    // The dry pass shares one row among all documents, since what lands in it is thrown away.
    b.Precargar([&] {
        QVector<QVariant> h(kColumnasCabecera);
        for (const QString& d : distintos)
            Documento(b, h, d);
    });
    QHash<QString, QVector<QVariant>> columnasDocumento;
    for (const QString& d : distintos) {
        // A new row for each document; a shared one would carry the customer or lot of one
        // document over to the next when the next finds none.
        QVector<QVariant> h(kColumnasCabecera);
        Documento(b, h, d);
        // Keeps the ten places from 29 to 38. The stock at 39 is left out because it is not known
        // yet.
        columnasDocumento.insert(d, h.mid(cCodigoCuenta, cStockArticulo - cCodigoCuenta));
    }
    const auto responsables = LecturasPorLista::Responsabilidades(Conexion, QStringLiteral("INSPECC"), numeros);
    QStringList planes = gamas;
    planes.removeDuplicates();
    QHash<QString, QVector<QVariant>> responsablesGama;
    for (auto [plan, fila] : LecturasPorLista::Responsabilidades(Conexion, QStringLiteral("GCNTROL"), planes).asKeyValueRange()) {
        QVector<QVariant> v(6);
        LecturasPorLista::Responsabilidad(fila, v.data());
        responsablesGama.insert(plan, v);
    }
    // The block for a plan without a responsibility record, made by the same routine as the filled
    // ones so that its cells take the same form.
    const QVector<QVariant> sinResponsable = [] {
        QVector<QVariant> v(6);
        LecturasPorLista::Responsabilidad(QVariantMap(), v.data());
        return v;
    }();
    QHash<qint64, QList<TFilaRespuesta>> lineasInforme;
    // Must live until the main loop ends: lineasInforme keeps pointers into these answers, not
    // copies of their rows. The line finds its characteristic through the plan of its report, and
    // the left join keeps lines that have no characteristic.
    const std::vector<TSqlResult> respuestasLineas = LecturasPorLista::Respuestas(
             Conexion,
             QStringLiteral("SELECT l.NumeroInforme, l.Linea, l.LineaGamaControl, l.Descripcion, l.DescripcionAmpliada, "
                            "l.ValorMinimo, l.ValorMaximo, l.ValorMedio, l.Estado, g.Codigo AS GCodigo, g.Especificacion, "
                            "g.NCA, g.Frecuencia, g.Instrumento, g.MetodoAnalisis, g.Condiciones, g.Observaciones "
                            "FROM LINSPECC l JOIN INSPECC i ON i.NumeroInforme = l.NumeroInforme "
                            "LEFT JOIN LGCNTROL g ON g.Codigo = i.CodigoGama AND g.Linea = l.LineaGamaControl "
                            "WHERE l.NumeroInforme%1 ORDER BY l.NumeroInforme, l.Linea"),
        claves, QStringLiteral("integer"));
    // Rows are appended in the order of the statement, which leaves the lines of each report
    // sorted by Linea.
    for (const TSqlResult& lr : respuestasLineas)
        for (int i = 0; i < lr.rows.size(); ++i)
            lineasInforme[lr.rows[i][0].toLongLong()] << TFilaRespuesta{&lr, i};
    // The rows are built by place and made rows by name once (the names sorted once).
    const TFormaFila& formaCabecera = FormaCabecera();
    static const TFormaFila formaLinea([] {
        QStringList n;
        for (const QString& c : kNombresLinea)
            n << c;
        return n;
    }());
    QList<QVector<QVariant>> cabeceras;
    QSet<QString> articulos;
    for (int i = 0; i < informes.rows.size(); ++i) {
        // Everything except the stock has been read by now. Stopping here ends the assembly, and
        // the headers built so far still get their stock and are returned with their lines.
        if (Seguir && !Seguir())
            break;
        const QVector<QVariant>& r = informes.rows[i];
        QVector<QVariant> h(kColumnasCabecera);
        for (int k = 0; k < kInforme; ++k)
            if (columnas[k] >= 0)
                h[k] = r[columnas[k]];
        LecturasPorLista::Responsabilidad(responsables.value(numeros[i]), &h[cRealizadoPor]);
        const QVector<QVariant> gama = responsablesGama.value(gamas[i], sinResponsable);
        std::copy(gama.cbegin(), gama.cend(), h.data() + cGamaRealizadoPor);
        const QVector<QVariant> documento = columnasDocumento.value(documentos[i]);
        std::copy(documento.cbegin(), documento.cend(), h.data() + cCodigoCuenta);
        // Has to come before the row is moved into the list on the next line, after which h no
        // longer holds the values.
        articulos.insert(h[cCodigoArticulo].toString());
        cabeceras << std::move(h);
        int j = 0;
        // One row reused for all lines of the report; that works because each of its 18 places is
        // written again for every line.
        QVector<QVariant> f(formaLinea.Columnas());
        for (const TFilaRespuesta& l : lineasInforme.value(r[cNumero].toLongLong())) {
            // The columns by their place in the statement.
            const QVector<QVariant>& v = l.Respuesta->rows[l.Fila];
            f[0] = v[0];
            f[1] = ++j;
            f[2] = 0;
            f[3] = v[1];
            f[4] = v[2];
            f[5] = v[3].toString() + QStringLiteral("\r\n") + v[4].toString();
            // Places 6 to 9 take the minimum, maximum, mean and state from places 5 to 8 of the
            // statement; the next loop keeps the same places, 10 to 16, for the characteristic. As
            // text, a NULL becomes an empty cell.
            for (int k = 0; k < 4; ++k)
                f[6 + k] = v[5 + k].toString();
            for (int k = 0; k < 7; ++k)
                f[10 + k] = v[10 + k].toString();
            // The plan code as found in the characteristic, so it is empty for a line that matched
            // none, even if the report names a plan.
            f[17] = v[9].toString();
            filas.Lineas << formaLinea.Fila(f);
        }
    }
    // The stock of every article at once, a window of codes per statement.
    QHash<QString, double> stock;
    if (Almacen)
        stock = Almacen->StocksArticulos(QStringList(articulos.cbegin(), articulos.cend()));
    filas.Cabeceras.reserve(cabeceras.size());
    for (QVector<QVariant>& h : cabeceras) {
        // Without a stock source the table is empty and each header shows 0, as does an article
        // the source did not answer for.
        h[cStockArticulo] = stock.value(h[cCodigoArticulo].toString(), 0.0);
        filas.Cabeceras << formaCabecera.Fila(h);
    }
    return filas;
}
} // namespace ListadoInspecciones
