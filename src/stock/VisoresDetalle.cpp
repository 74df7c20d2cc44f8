// The read-only viewers of the lines behind a pending, reserved or accumulated figure, shown
// in the framework's list dialog. Each viewer reads its rows with their names and dates in one
// statement (or one per kind of order), so its cost does not grow with the rows shown.
#include "stock/TMDAlmacen.h"
#include "platform/base/SaltoLinea.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/Field.h"
#include "stock/ReglasPendientes.h"
#include "stock/VisoresDetalle.h"

#include <QHash>
#include <QRegularExpression>

namespace
{

// A value as the dialog's field text: dates and numbers in the program's Spanish format; the
// dialog's field separator never inside a value.
QString Campo(const QVariant& v)
{
    // A null keeps its place in the row as an empty field.
    if (v.isNull())
        return {};
    // Recognises dates that arrive as text, but only with a time: 2024-05-01 10:30:00 is
    // reformatted, while a bare 2024-05-01 stays as it is.
    static const QRegularExpression kFechaISO(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d[ T]\\d\\d:\\d\\d:\\d\\d"));
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate ||
        (v.typeId() == QMetaType::QString && kFechaISO.match(v.toString()).hasMatch()))
        return FieldText::DateTimeToStr(v.toDateTime());
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return FieldText::FloatToStr(v.toDouble());
    // "Tubo 1|2" becomes "Tubo 1/2"; left alone it would count as two fields and shift the rest of
    // the row.
    return v.toString().replace(QLatin1Char('|'), QLatin1Char('/'));
}

// Joins one row in the order of the viewer's columns, so the integer 5, a null and "X" give 5||X.
// The text carries no names, which is why each column list must match the order of its values
// exactly.
QString Fila(const QVector<QVariant>& valores)
{
    QStringList campos;
    for (const QVariant& v : valores)
        campos << Campo(v);
    return campos.join(QLatin1Char('|'));
}

// A column of the dialog. tam is the length of an ftString and 0 for the other types.
struct TColumna
{
    const char* nombre;
    const char* tipo;
    int tam;
};

// Same order as the Fila call in VerDetalleEnvio; NumeroRegistro is a string because it receives
// "number/line".
const TColumna kColumnasPedido[] = {{"FechaEntrega", "ftDateTime", 0}, {"Cantidad", "ftFloat", 0},
                                    {"NumeroRegistro", "ftString", 15}, {"CodigoCliente", "ftInteger", 0},
                                    {"Nombre", "ftString", 40}};
// The customer list with the supplier in place of the customer, plus the destination of the
// purchase line as sixth field.
const TColumna kColumnasCompra[] = {{"FechaEntrega", "ftDateTime", 0}, {"Cantidad", "ftFloat", 0},
                                    {"NumeroPedido", "ftString", 15}, {"CodigoProveedor", "ftInteger", 0},
                                    {"Nombre", "ftString", 40}, {"Destino", "ftString", 20}};
const TColumna kColumnasFabricar[] = {{"FechaEntrega", "ftDateTime", 0}, {"Cantidad", "ftFloat", 0},
                                      {"NumeroOrden", "ftString", 15}, {"CodigoCliente", "ftInteger", 0},
                                      {"Nombre", "ftString", 40}};
// The first five fields are those of kColumnasFabricar; the last two name the article the reserved
// material is for, so a row without them still needs its two empty fields.
const TColumna kColumnasReservada[] = {{"FechaEntrega", "ftDateTime", 0}, {"Cantidad", "ftFloat", 0},
                                       {"NumeroOrden", "ftString", 15}, {"CodigoCliente", "ftInteger", 0},
                                       {"Nombre", "ftString", 40}, {"CodigoArticulo", "ftString", 30},
                                       {"Descripcion", "ftString", 40}};
// Follows the SELECT list of VerDetalleMovimientosDocumento, whose rows go to Fila unchanged.
const TColumna kColumnasMovimientos[] = {
    {"CodigoArticulo", "ftString", 30}, {"Descripcion", "ftString", 40}, {"Fecha", "ftDateTime", 0},
    {"TipoMovimiento", "ftString", 5},  {"CodigoCuenta", "ftInteger", 0}, {"CodigoAlmacen", "ftString", 8},
    {"Cantidad", "ftFloat", 0},         {"Version", "ftString", 6},       {"NumeroLote", "ftString", 20}};

// The compiler deduces N from the array, so NumeroCampos cannot get out of step when a column is
// added.
template <size_t N>
QVector<TColumna> Columnas(const TColumna (&c)[N])
{
    return QVector<TColumna>(c, c + N);
}

// The dialog's parameters: title, place, columns, options, read-only mode, totalled column.
QString ParametrosVisor(const QString& titulo, const QVector<TColumna>& columnas, bool redimensionable = false,
                        const QString& totalizador = {}, const QString& formato = QStringLiteral("0,0,600,0;"))
{
    // Each column adds one group, such as "Cantidad,ftFloat,0;", with the semicolon kept after the
    // last one too.
    QString definicion;
    for (const TColumna& c : columnas)
        definicion += QStringLiteral("%1,%2,%3;").arg(QLatin1String(c.nombre), QLatin1String(c.tipo)).arg(c.tam);
    QString p = QStringLiteral("Titulo=") + titulo + kCRLF + QStringLiteral("Formato=") + formato + kCRLF +
                QStringLiteral("NumeroCampos=%1").arg(columnas.size()) + kCRLF +
                QStringLiteral("DefinicionCampos=") + definicion + kCRLF;
    if (!redimensionable)
        p += QStringLiteral("Opciones=NoRedimensionarGrid") + kCRLF;
    // The last fixed line has no line break of its own; the totalled column brings one in front,
    // so the text does not end in an empty line.
    p += QStringLiteral("Modo=Consulta");
    if (!totalizador.isEmpty())
        p += kCRLF + QStringLiteral("CamposTotalizadores=") + totalizador;
    return p;
}

// Does nothing while no list dialog is hooked into the data module. With no rows the dialog still
// opens, showing only the title and the columns.
void Mostrar(const QString& parametros, const QStringList& filas)
{
    if (ModuloDatos && ModuloDatos->MantenimientoLista)
        ModuloDatos->MantenimientoLista(parametros, filas.join(kCRLF));
}

// "order;quantity[;OT]" and "order/sequence;quantity" lines of the pending lists.
struct TLineaOrden
{
    int orden = 0;
    QString secuencia;
    // Kept as the text received, since the viewers pass it on to the dialog without calculating
    // with it.
    QString cantidad;
    bool ordenTrabajo = false;
};

// "120;5;OT" gives order 120, quantity 5 and the work order mark; "120/30;2" gives order 120,
// sequence 30 and quantity 2. A missing part is left empty, and a document that is not a number
// gives order 0.
QVector<TLineaOrden> LeerLista(const QString& lista)
{
    QVector<TLineaOrden> lineas;
    for (const QString& l : lista.split(kCRLF, Qt::SkipEmptyParts)) {
        const QString documento = l.section(QLatin1Char(';'), 0, 0);
        lineas.append({documento.section(QLatin1Char('/'), 0, 0).toInt(), documento.section(QLatin1Char('/'), 1, 1),
                       l.section(QLatin1Char(';'), 1, 1), l.section(QLatin1Char(';'), 2, 2) == QLatin1String("OT")});
    }
    return lineas;
}

// Placeholders for the order numbers of some lines and their values.
QString Marcadores(const QVector<TLineaOrden>& lineas, bool ordenTrabajo, QVariantList& valores)
{
    QStringList marcas;
    for (const TLineaOrden& l : lineas)
        if (l.ordenTrabajo == ordenTrabajo) {
            // Mark and value are added together, so placeholders and bound values agree in number
            // and order: orders 7 and 9 give "?,?" with 7 and 9.
            marcas << QStringLiteral("?");
            valores << l.orden;
        }
    // An empty IN () is not valid SQL, whereas IN (NULL) matches no row.
    return marcas.isEmpty() ? QStringLiteral("NULL") : marcas.join(QLatin1Char(','));
}

// Rows by their first column.
QHash<QString, QVector<QVariant>> PorClave(const TSqlResult& r, int columnasClave = 1)
{
    // A failed statement gives an empty hash, so its orders are then treated as not found.
    QHash<QString, QVector<QVariant>> h;
    if (r.ok)
        for (const auto& f : r.rows) {
            // Each key column is followed by a slash: order 120 with sequence 30 gives "120/30/".
            // Clave must build exactly the same text, or no lookup would succeed.
            QString clave;
            for (int i = 0; i < columnasClave; ++i)
                clave += f[i].toString() + QLatin1Char('/');
            // With a repeated key the last row read replaces the earlier ones.
            h.insert(clave, f);
        }
    return h;
}
} // namespace

// ---- The sort choice ----

QString ClausulaOrdenVisor(const QStringList& Columnas, int Indice, const QString& Prefijo,
                           const QString& PrefijoFecha)
{
    // Takes in the -1 that indexOf returns for an unknown name; the caller reads the empty result
    // as a refused choice.
    if (Indice < 0 || Indice >= Columnas.size())
        return {};
    const QString& columna = Columnas[Indice];
    // In the customer's delivery notes the date belongs to the header table, so Fecha gives "
    // ORDER BY A.Fecha" while Linea gives " ORDER BY L.Linea".
    const QString prefijo = !PrefijoFecha.isEmpty() && columna.contains(QLatin1String("Fecha")) ? PrefijoFecha : Prefijo;
    return QStringLiteral(" ORDER BY ") + prefijo + QLatin1Char('.') + columna;
}

// The eight viewers of a customer's or a supplier's documents.
struct TVisorTercero
{
    const char* titulo;
    const char* tituloOrden;
    const char* sql;          // its column list is what the user may sort by
    // Offered to the user as sort options and then placed after the alias in the ORDER BY, so each
    // must be a real column of that table. The calculated pending figures are left out for that
    // reason.
    QStringList columnasSql;
    const char* prefijo;
    // Table alias for the columns with "Fecha" in their name, when they come from another table
    // than the rest; empty when prefijo serves for them too.
    const char* prefijoFecha;
    // Matched with the SELECT list by position and not by name, so both must change together.
    QVector<TColumna> columnas;
    // Name of the summed column, as written in columnas and not as in the statement.
    const char* totalizador;
    const char* formato;
    bool redimensionable;
};

namespace
{
const char* const kOrdenOfertas = "Selección de la Ordenación";
const char* const kOrden = "Seleccion de Ordenación";

// Serves the customer and the supplier offers, whose statements return the same ten values in this
// order.
QVector<TColumna> ColumnasOferta()
{
    return {{"NumeroOferta", "ftInteger", 0}, {"Linea", "ftSmallint", 0}, {"FechaOferta", "ftDateTime", 0},
            {"CodigoArticulo", "ftString", 30}, {"Descripcion", "ftString", 40}, {"Cantidad", "ftFloat", 0},
            {"CantidadPendiente", "ftFloat", 0}, {"FechaEntrega", "ftDateTime", 0}, {"Importe", "ftFloat", 0},
            {"Estado", "ftString", 10}};
}

// The first column is titled NumeroRegistro for both uses, although the customer statement fills
// it with NumeroAlbaran.
QVector<TColumna> ColumnasAlbaran()
{
    return {{"NumeroRegistro", "ftInteger", 0}, {"Linea", "ftSmallint", 0}, {"Fecha", "ftDateTime", 0},
            {"CodigoArticulo", "ftString", 30}, {"Descripcion", "ftString", 40}, {"Cantidad", "ftFloat", 0},
            {"Importe", "ftFloat", 0}};
}

// Importe receives the invoice total already multiplied by the exchange rate.
QVector<TColumna> ColumnasFactura()
{
    return {{"NumeroFactura", "ftInteger", 0}, {"Fecha", "ftDateTime", 0}, {"Importe", "ftFloat", 0}};
}

const QStringList kSqlOferta{"NumeroOferta", "Linea", "FechaOferta", "CodigoArticulo", "Descripcion",
                             "Cantidad", "FechaEntrega", "Importe", "Estado"};
// Differs from kSqlRecepcion only in the first name, because each must name the number column of
// its own line table.
const QStringList kSqlAlbaran{"NumeroAlbaran", "Linea", "Fecha", "CodigoArticulo", "Descripcion", "Cantidad", "Importe"};
const QStringList kSqlRecepcion{"NumeroRegistro", "Linea", "Fecha", "CodigoArticulo", "Descripcion", "Cantidad", "Importe"};
const QStringList kSqlFactura{"NumeroFactura", "Fecha", "TotalFactura"};

// The computed columns (pending quantity and amount) come from the same rules as the module's
// per-line figures, inside the statement.
const TVisorTercero kOfertasCliente{
    "Detalle de Ofertas Pendientes de Aceptar del Cliente: ", kOrdenOfertas,
    "SELECT L.NumeroOferta, L.Linea, L.FechaOferta, L.CodigoArticulo, L.Descripcion, L.Cantidad,"
    " CASE WHEN L.Estado = 'Aceptada' THEN 0 ELSE CASE WHEN L.Cantidad > COALESCE((SELECT SUM(P.Cantidad)"
    " FROM LPEDIDO P WHERE P.NumeroOferta = L.NumeroOferta AND P.LineaOferta = L.Linea), 0) THEN L.Cantidad -"
    " COALESCE((SELECT SUM(P.Cantidad) FROM LPEDIDO P WHERE P.NumeroOferta = L.NumeroOferta"
    " AND P.LineaOferta = L.Linea), 0) ELSE 0 END END,"
    " L.FechaEntrega, (L.Importe * O.Cambio) AS Importe, L.Estado"
    " FROM OFERTA O JOIN LOFERTA L ON O.NumeroOferta = L.NumeroOferta"
    " WHERE L.Estado IN ('Solicitada', 'Ofertada') AND L.CodigoCliente = ?",
    kSqlOferta, "L", "", ColumnasOferta(), "Importe", "0,0,600,0;", false};
// The pending quantity is what the orders made from the offer line have not yet taken, with 0 as
// its floor: 10 offered and 4 ordered leave 6, while 12 ordered leave 0. COALESCE makes a line
// without orders count as 0 ordered; the sum would otherwise be null and the comparison would fall
// to the ELSE 0.
const TVisorTercero kOfertasProveedor{
    "Detalle de Ofertas Pendientes de Aceptar del Proveedor: ", kOrdenOfertas,
    "SELECT L.NumeroOferta, L.Linea, L.FechaOferta, L.CodigoArticulo, L.Descripcion, L.Cantidad,"
    " CASE WHEN L.Cantidad > COALESCE((SELECT SUM(P.Cantidad) FROM LPEDIDOC P WHERE P.NumeroOferta = L.NumeroOferta"
    " AND P.LineaOferta = L.Linea), 0) THEN L.Cantidad - COALESCE((SELECT SUM(P.Cantidad) FROM LPEDIDOC P"
    " WHERE P.NumeroOferta = L.NumeroOferta AND P.LineaOferta = L.Linea), 0) ELSE 0 END,"
    " L.FechaEntrega, (L.Importe * O.Cambio) AS Importe, L.Estado"
    " FROM OFERTAP O JOIN LOFERTAP L ON O.NumeroOferta = L.NumeroOferta"
    " WHERE L.Estado = 'Pendiente' AND L.CodigoProveedor = ?",
    kSqlOferta, "L", "", ColumnasOferta(), "Importe", "0,0,600,0;", false};
// Pending quantity and amount are worked out per line by database functions. The total adds up
// ImportePendiente, the part still to be sent, rather than the full amount of the lines.
const TVisorTercero kPedidosCliente{
    "Detalle de Pedidos Pendientes de Enviar del Cliente: ", kOrden,
    "SELECT L.NumeroRegistro, L.Linea, L.Fecha, L.CodigoArticulo, L.Descripcion, L.Cantidad,"
    " dbo.fnTelvan_CantidadPteEnviarPedido(L.NumeroRegistro, L.Linea), L.FechaEntrega,"
    " (L.Importe * P.Cambio) AS Importe, dbo.fnTelvan_ImportePteEnviarPedido(L.NumeroRegistro, L.Linea, ''),"
    " L.Estado FROM PEDIDO P JOIN LPEDIDO L ON P.NumeroRegistro = L.NumeroRegistro"
    " WHERE L.Estado IN ('Previsto', 'Pendiente') AND L.CodigoCliente = ?",
    {"NumeroRegistro", "Linea", "Fecha", "CodigoArticulo", "Descripcion", "Cantidad", "FechaEntrega", "Importe", "Estado"},
    "L", "",
    {{"NumeroRegistro", "ftInteger", 0}, {"Linea", "ftSmallint", 0}, {"Fecha", "ftDateTime", 0},
     {"CodigoArticulo", "ftString", 30}, {"Descripcion", "ftString", 40}, {"Cantidad", "ftFloat", 0},
     {"CantidadPendiente", "ftFloat", 0}, {"FechaEntrega", "ftDateTime", 0}, {"Importe", "ftFloat", 0},
     {"ImportePendiente", "ftFloat", 0}, {"Estado", "ftString", 10}},
    "ImportePendiente", "0,0,600,0;", false};
// Has no pending amount, so the total adds up the full Importe of the lines. The first dialog
// column is called NumeroRegistro but holds NumeroPedido, which is also the name offered for
// sorting.
const TVisorTercero kPedidosProveedor{
    "Detalle de Pedidos Pendientes de Enviar del Proveedor: ", kOrden,
    "SELECT L.NumeroPedido, L.Linea, L.Fecha, L.CodigoArticulo, L.Descripcion, L.Cantidad,"
    " dbo.fnTelvan_CantidadPteRecibirPedido(L.NumeroPedido, L.Linea), L.FechaEntrega,"
    " (L.Importe * P.Cambio) AS Importe, L.Estado FROM PEDIDOC P JOIN LPEDIDOC L ON P.NumeroPedido = L.NumeroPedido"
    " WHERE L.Estado IN ('Previsto', 'Pendiente') AND L.CodigoProveedor = ?",
    {"NumeroPedido", "Linea", "Fecha", "CodigoArticulo", "Descripcion", "Cantidad", "FechaEntrega", "Importe", "Estado"},
    "L", "",
    {{"NumeroRegistro", "ftInteger", 0}, {"Linea", "ftSmallint", 0}, {"Fecha", "ftDateTime", 0},
     {"CodigoArticulo", "ftString", 30}, {"Descripcion", "ftString", 40}, {"Cantidad", "ftFloat", 0},
     {"CantidadPendiente", "ftFloat", 0}, {"FechaEntrega", "ftDateTime", 0}, {"Importe", "ftFloat", 0},
     {"Estado", "ftString", 10}},
    "Importe", "0,0,600,0;", false};
// A line counts as not invoiced when its invoice number is null or 0. The customer and the date
// are read from the header ALBARAN, hence the "A" for sorting by date.
const TVisorTercero kAlbaranesCliente{
    "Detalle de Albaranes Pendientes de Facturar del Cliente: ", kOrden,
    "SELECT L.NumeroAlbaran, L.Linea, A.Fecha, L.CodigoArticulo, L.Descripcion, L.Cantidad,"
    " (L.Importe * A.Cambio) AS Importe FROM ALBARAN A JOIN LALBARAN L ON A.NumeroAlbaran = L.NumeroAlbaran"
    " WHERE (L.NumeroFactura IS NULL OR L.NumeroFactura = 0) AND A.CodigoCliente = ?",
    kSqlAlbaran, "L", "A", ColumnasAlbaran(), "Importe", "0,0,600,0;", false};
// The supplier's invoice number is compared as text, so not invoiced means null or an empty string
// here, not 0.
const TVisorTercero kRecepcionesProveedor{
    "Detalle de Recepciones Pendientes de Facturar del Proveedor: ", kOrden,
    "SELECT L.NumeroRegistro, L.Linea, E.Fecha, L.CodigoArticulo, L.Descripcion, L.Cantidad,"
    " (L.Importe * E.Cambio) AS Importe FROM ENTRADA E JOIN LENTRADA L ON E.NumeroRegistro = L.NumeroRegistro"
    " WHERE (L.NumeroFactura IS NULL OR L.NumeroFactura = '') AND E.CodigoProveedor = ?",
    kSqlRecepcion, "L", "E", ColumnasAlbaran(), "Importe", "0,0,600,0;", false};
// One row per invoice with no condition on its state. Customer and supplier invoices are the two
// viewers whose grid may be resized.
const TVisorTercero kFacturasCliente{
    "Detalle de Facturas Realizadas del Cliente: ", kOrden,
    "SELECT F.NumeroFactura, F.Fecha, (F.TotalFactura * F.Cambio) AS TotalFactura FROM FACTURA F"
    " WHERE F.CodigoCliente = ?",
    kSqlFactura, "F", "", ColumnasFactura(), "Importe", "0,0,450,0;", true};
const TVisorTercero kFacturasProveedor{
    "Detalle de Facturas Realizadas del Proveedor: ", kOrden,
    "SELECT F.NumeroFactura, F.Fecha, (F.TotalFactura * F.Cambio) AS TotalFactura FROM FACTURAC F"
    " WHERE F.CodigoProveedor = ?",
    kSqlFactura, "F", "", ColumnasFactura(), "Importe", "0,0,600,0;", true};
} // namespace

// Offers the sort, reads the rows and shows them. A choice that is not one of the viewer's
// columns is refused.
static void VerDetalleTercero(TSqlConnection& c, const TVisorTercero& v, int codigo)
{
    // Code 0 stands for no customer or supplier, so not even the sort choice is offered.
    if (codigo == 0)
        return;
    QString orden;
    // Without a selection dialog the rows are read in no particular order.
    if (ModuloDatos && ModuloDatos->SeleccionOpciones) {
        // The columns are offered one per line, and only the first line of the answer is used.
        const QString eleccion =
            ModuloDatos
                ->SeleccionOpciones(QStringLiteral("Titulo=") + QString::fromUtf8(v.tituloOrden) + kCRLF +
                                        QStringLiteral("Formato=0,0,300,0") + kCRLF + QStringLiteral("Opciones=Ordenada"),
                                    v.columnasSql.join(kCRLF))
                .split(kCRLF)
                .value(0);
        // An empty answer does not stop the viewer; the rows are shown unsorted.
        if (!eleccion.isEmpty()) {
            // The answer serves only to find a position in the list. The name that enters the SQL
            // comes from columnasSql, so the text returned by the dialog does not reach the
            // statement.
            orden = ClausulaOrdenVisor(v.columnasSql, int(v.columnasSql.indexOf(eleccion)), QLatin1String(v.prefijo),
                                       QLatin1String(v.prefijoFecha));
            if (orden.isEmpty()) {
                MensajeAviso(QStringLiteral("¡La ordenación elegida no es una columna del detalle!"));
                return;
            }
        }
    }
    // The clause can simply be appended because each viewer's statement ends in its WHERE, whose
    // only placeholder takes codigo.
    const TSqlResult r = c.Execute(QString::fromUtf8(v.sql) + orden, {codigo});
    QStringList filas;
    if (r.ok)
        for (const auto& f : r.rows)
            filas << Fila(f);
    Mostrar(ParametrosVisor(QString::fromUtf8(v.titulo) + QString::number(codigo), v.columnas, v.redimensionable,
                            QLatin1String(v.totalizador), QLatin1String(v.formato)),
            filas);
}

void TMDAlmacen::VerDetalleOfertasPendientesCliente(int CodigoCliente)
{
    VerDetalleTercero(Conexion(), kOfertasCliente, CodigoCliente);
}
void TMDAlmacen::VerDetallePedidosPendientesCliente(int CodigoCliente)
{
    VerDetalleTercero(Conexion(), kPedidosCliente, CodigoCliente);
}
void TMDAlmacen::VerDetalleAlbaranesPendientesCliente(int CodigoCliente)
{
    VerDetalleTercero(Conexion(), kAlbaranesCliente, CodigoCliente);
}
void TMDAlmacen::VerDetalleFacturasCliente(int CodigoCliente)
{
    VerDetalleTercero(Conexion(), kFacturasCliente, CodigoCliente);
}
void TMDAlmacen::VerDetalleOfertasPendientesProveedor(int CodigoProveedor)
{
    VerDetalleTercero(Conexion(), kOfertasProveedor, CodigoProveedor);
}
void TMDAlmacen::VerDetallePedidosPendientesProveedor(int CodigoProveedor)
{
    VerDetalleTercero(Conexion(), kPedidosProveedor, CodigoProveedor);
}
void TMDAlmacen::VerDetalleRecepcionesPendientesProveedor(int CodigoProveedor)
{
    VerDetalleTercero(Conexion(), kRecepcionesProveedor, CodigoProveedor);
}
void TMDAlmacen::VerDetalleFacturasProveedor(int CodigoProveedor)
{
    VerDetalleTercero(Conexion(), kFacturasProveedor, CodigoProveedor);
}

// ---- Article viewers ----

// Pending (or forecast) order lines with their delivery date and customer, the quantity in the
// unit of measure.
static void VerDetalleEnvio(TMDAlmacen& m, const QString& articulo, const char* estado, const char* titulo)
{
    if (articulo.isEmpty())
        return;
    // The state is written into the SQL text and must stay a constant of the program, as in the
    // two callers; the article is bound as a value. The extra columns requested follow the four
    // fixed ones, so FechaEntrega is f[4], CodigoCliente f[5] and Nombre f[6].
    const TSqlResult r = m.Conexion().Execute(
        SqlLineasPedidoConEnviado(
            TablaSinPrefijo,
            QStringLiteral("L.CodigoArticulo = ? AND L.Estado = '%1'").arg(QLatin1String(estado)),
            QStringLiteral("L.FechaEntrega, P.CodigoCliente, P.Nombre")),
        {articulo});
    QStringList filas;
    if (r.ok)
        for (const auto& f : r.rows) {
            // What is left of the line: 10 ordered and 4 sent give 6. Lines sent in full or in
            // excess are skipped below.
            const double resto = NumeroValor(f[2]) - NumeroValor(f[3]);
            if (resto <= 0)
                continue;
            // The conversion is an optional hook; when it is not set the quantity is shown
            // unconverted.
            const double q = m.Unidades.ConvertirCantidad
                                 ? m.Unidades.ConvertirCantidad(articulo, resto, QStringLiteral("VentaAMedida"))
                                 : resto;
            filas << Fila({f[4], q, f[0].toString() + QLatin1Char('/') + f[1].toString(), f[5], f[6]});
        }
    Mostrar(ParametrosVisor(QString::fromUtf8(titulo) + articulo, Columnas(kColumnasPedido)), filas);
}

void TMDAlmacen::VerDetalleCantidadPendienteEnviar(const QString& CodigoArticulo)
{
    VerDetalleEnvio(*this, CodigoArticulo, "Pendiente", "Detalle de Cantidad Pendiente de Enviar del Artículo: ");
}

void TMDAlmacen::VerDetalleCantidadPrevistoEnviar(const QString& CodigoArticulo)
{
    VerDetalleEnvio(*this, CodigoArticulo, "Previsto", "Detalle de Cantidad Previsto de Enviar del Artículo: ");
}

void TMDAlmacen::VerDetalleCantidadPendienteRecibir(const QString& CodigoArticulo)
{
    if (CodigoArticulo.isEmpty())
        return;
    // Same scheme as VerDetalleEnvio, with the purchase line's Destino as an additional eighth
    // value, f[7].
    const TSqlResult r = Ejecutar(
        SqlLineasCompraConRecibido(TablaSinPrefijo, QStringLiteral("L.CodigoArticulo = ? AND L.Estado = 'Pendiente'"),
                                   QStringLiteral("L.FechaEntrega, P.CodigoProveedor, P.Nombre, L.Destino")),
        {CodigoArticulo});
    QStringList filas;
    if (r.ok)
        for (const auto& f : r.rows) {
            const double resto = NumeroValor(f[2]) - NumeroValor(f[3]);
            if (resto <= 0)
                continue;
            // Uses the purchase conversion, since the line is in the unit of purchase and not of
            // sale.
            const double q = Unidades.ConvertirCantidad
                                 ? Unidades.ConvertirCantidad(CodigoArticulo, resto, QStringLiteral("CompraAMedida"))
                                 : resto;
            filas << Fila({f[4], q, f[0].toString() + QLatin1Char('/') + f[1].toString(), f[5], f[6], f[7]});
        }
    Mostrar(ParametrosVisor(QStringLiteral("Detalle de Cantidad Pendiente de Recibir del Artículo: ") + CodigoArticulo,
                            Columnas(kColumnasCompra)),
            filas);
}

namespace
{
// Delivery date, customer and name of the manufacturing orders, and start date, customer,
// name, article and description of the work orders, of a list's lines.
struct TDatosOrdenes
{
    // Manufacturing and work orders are kept apart so that equal numbers do not mix. Both are
    // keyed as "120/", the operations as "120/30/" with their sequence.
    QHash<QString, QVector<QVariant>> ordenes, ordenesTrabajo, operaciones;
};

// Reads all the orders of a list with at most three statements, whatever its length.
// conOperaciones adds the component of each operation, which only the reserved viewer shows.
TDatosOrdenes LeerOrdenes(TSqlConnection& c, const QVector<TLineaOrden>& lineas, bool conOperaciones)
{
    TDatosOrdenes d;
    QVariantList vOF, vOT;
    const QString of = Marcadores(lineas, false, vOF);
    const QString ot = Marcadores(lineas, true, vOT);
    if (!vOF.isEmpty()) {
        // Date, customer and name stand at positions 1 to 3 here and in the work order statement,
        // which lets the viewers read either hash in the same way. The LEFT JOIN keeps an order
        // whose customer is not found, with a null name.
        d.ordenes = PorClave(c.Execute(QStringLiteral("SELECT O.Numero, O.FechaEntrega, O.CodigoCliente, C.Nombre"
                                                      " FROM ORDEN O LEFT JOIN CLIENTE C ON C.Codigo = O.CodigoCliente"
                                                      " WHERE O.Numero IN (%1)").arg(of),
                                       vOF));
        if (conOperaciones)
            d.operaciones = PorClave(
                c.Execute(QStringLiteral("SELECT OO.NumeroOrden, OO.NumeroSecuencia, OO.CodigoComponente, A.Descripcion"
                                         " FROM OORDEN OO LEFT JOIN ARTICULO A ON A.Codigo = OO.CodigoComponente"
                                         " WHERE OO.NumeroOrden IN (%1)").arg(of),
                          vOF),
                2);
    }
    if (!vOT.isEmpty())
        d.ordenesTrabajo = PorClave(c.Execute(
            QStringLiteral("SELECT OT.NumeroOrden, OT.FechaInicio, OT.CodigoCliente, C.Nombre, OT.CodigoArticulo,"
                           " A.Descripcion FROM ORDENF OT LEFT JOIN CLIENTE C ON C.Codigo = OT.CodigoCliente"
                           " LEFT JOIN ARTICULO A ON A.Codigo = OT.CodigoArticulo WHERE OT.NumeroOrden IN (%1)").arg(ot),
            vOT));
    return d;
}

// Counterpart of the keys made by PorClave: Clave(120) gives "120/" and Clave(120, "30") gives
// "120/30/".
QString Clave(int orden, const QString& secuencia = {})
{
    return QString::number(orden) + QLatin1Char('/') + (secuencia.isEmpty() ? QString() : secuencia + QLatin1Char('/'));
}
} // namespace

void TMDAlmacen::VerDetalleCantidadPendienteFabricar(const QString& CodigoArticulo)
{
    if (CodigoArticulo.isEmpty())
        return;
    QString lista;
    // Only the list is used here; it already holds the quantity of each order.
    PendienteFabricacionYLista(CodigoArticulo, lista);
    const QVector<TLineaOrden> lineas = LeerLista(lista);
    const TDatosOrdenes d = LeerOrdenes(Conexion(), lineas, false);
    QStringList filas;
    for (const TLineaOrden& l : lineas) {
        const auto& tabla = l.ordenTrabajo ? d.ordenesTrabajo : d.ordenes;
        const auto it = tabla.find(Clave(l.orden));
        const QString orden = QString::number(l.orden);
        // An order not found still gets its row. With quantity 5 and order 120 it is "|5|120||":
        // five fields, with date, customer and name empty. The quantity goes in as received,
        // without passing through Campo.
        filas << (it == tabla.end() ? QStringLiteral("|") + l.cantidad + QLatin1Char('|') + orden + QStringLiteral("||")
                                    : Campo((*it)[1]) + QLatin1Char('|') + l.cantidad + QLatin1Char('|') + orden +
                                          QLatin1Char('|') + Fila({(*it)[2], (*it)[3]}));
    }
    Mostrar(ParametrosVisor(QStringLiteral("Detalle de Cantidad Pendiente de Fabricar del Artículo: ") + CodigoArticulo,
                            Columnas(kColumnasFabricar)),
            filas);
}

void TMDAlmacen::VerDetalleCantidadReservadaFabricacion(const QString& CodigoArticulo)
{
    if (CodigoArticulo.isEmpty())
        return;
    QString ordenes, secuencias;
    // Only the second list is used, because it separates the quantities by operation sequence and
    // the component is looked up by that sequence.
    ListaReservadoFabricacion(CodigoArticulo, ordenes, secuencias);
    const QVector<TLineaOrden> lineas = LeerLista(secuencias);
    const TDatosOrdenes d = LeerOrdenes(Conexion(), lineas, true);
    QStringList filas;
    for (const TLineaOrden& l : lineas) {
        const QString orden = QString::number(l.orden);
        if (l.ordenTrabajo) {
            const auto it = d.ordenesTrabajo.find(Clave(l.orden));
            // A work order brings its own article and description. When it is not found, the four
            // closing bars keep the row at its seven fields.
            filas << (it == d.ordenesTrabajo.end()
                          ? QStringLiteral("|") + l.cantidad + QLatin1Char('|') + orden + QStringLiteral("||||")
                          : Campo((*it)[1]) + QLatin1Char('|') + l.cantidad + QLatin1Char('|') + orden +
                                QLatin1Char('|') + Fila({(*it)[2], (*it)[3], (*it)[4], (*it)[5]}));
            continue;
        }
        // Shown as "order/sequence", so two operations of the same order can be told apart.
        const QString documento = orden + QLatin1Char('/') + l.secuencia;
        const auto it = d.ordenes.find(Clave(l.orden));
        if (it == d.ordenes.end()) {
            filas << QStringLiteral("|") + l.cantidad + QLatin1Char('|') + documento + QStringLiteral("||||");
            continue;
        }
        const auto op = d.operaciones.find(Clave(l.orden, l.secuencia));
        // Date, quantity, document, customer, name, component and description. When the operation
        // is not found, the single "|" stands for the last two fields left empty.
        filas << Campo((*it)[1]) + QLatin1Char('|') + l.cantidad + QLatin1Char('|') + documento + QLatin1Char('|') +
                     Fila({(*it)[2], (*it)[3]}) + QLatin1Char('|') +
                     (op == d.operaciones.end() ? QStringLiteral("|") : Fila({(*op)[2], (*op)[3]}));
    }
    Mostrar(ParametrosVisor(QStringLiteral("Detalle de Cantidad Reservada en Fabricación del Artículo: ") + CodigoArticulo,
                            Columnas(kColumnasReservada)),
            filas);
}

void TMDAlmacen::VerDetalleMovimientosDocumento(const QString& Documento, const QString& TiposMovimiento)
{
    if (Documento.isEmpty())
        return;
    // okLinea starts as true because a document without a line never converts one.
    bool okNumero = true, okLinea = true;
    const int numero = Documento.section(QLatin1Char('/'), 0, 0).trimmed().toInt(&okNumero);
    const QString textoLinea = Documento.section(QLatin1Char('/'), 1, 1).trimmed();
    const int linea = textoLinea.isEmpty() ? 0 : textoLinea.toInt(&okLinea);
    // "125" and "125/3" are accepted, and "125/" counts as the whole document; "12a" or "125/x" is
    // refused before anything is read.
    if (!okNumero || !okLinea) {
        MensajeAviso(QStringLiteral("'%1' no es un documento válido (número o número/línea).").arg(Documento));
        return;
    }
    QString sql = QStringLiteral("SELECT M.CodigoArticulo, A.Descripcion, M.Fecha, M.TipoMovimiento, M.CodigoCuenta,"
                                 " M.CodigoAlmacen, M.Cantidad, M.Version, M.NumeroLote FROM MOVIMTO M"
                                 " JOIN ARTICULO A ON M.CodigoArticulo = A.Codigo WHERE M.NumeroDocumento = ?");
    QVariantList valores{numero};
    if (!textoLinea.isEmpty()) {
        sql += QStringLiteral(" AND M.LineaDocumento = ?");
        valores << linea;
    }
    // "SV, EOF" gives two placeholders bound to SV and EOF without spaces. An empty list adds no
    // condition, and movements of every kind are shown.
    const QStringList tipos = TiposMovimiento.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!tipos.isEmpty()) {
        QStringList marcas;
        for (const QString& t : tipos) {
            marcas << QStringLiteral("?");
            valores << t.trimmed();
        }
        sql += QStringLiteral(" AND M.TipoMovimiento IN (%1)").arg(marcas.join(QLatin1Char(',')));
    }
    // Hour and number after the date keep the movements of one day in a fixed sequence.
    const TSqlResult r = Ejecutar(sql + QStringLiteral(" ORDER BY M.Fecha, M.Hora, M.Numero"), valores);
    // A failed read is reported and no dialog opens, so it cannot be mistaken for a document
    // without movements.
    if (!r.ok) {
        MensajeAviso(QStringLiteral("¡Error al intentar ver detalle de movimientos!"));
        return;
    }
    QStringList filas;
    for (const auto& f : r.rows)
        filas << Fila(f);
    Mostrar(ParametrosVisor(QStringLiteral("Detalle de Movimientos del Documento: ") + Documento,
                            Columnas(kColumnasMovimientos)),
            filas);
}
