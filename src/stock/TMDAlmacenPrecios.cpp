// Prices the ledger gives to other areas, article creation from a document, and inventories.
#include "stock/TMDAlmacen.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "stock/ReglasStock.h"

#include <QRegularExpression>
#include <cmath>

namespace
{
// Answers price questions from the stock ledger MOVIMTO, creates an article after asking the user,
// and writes and values inventories. The price lookups go from the most specific source to the
// most general: a ledger movement or its receipt line first, then a price stored in ARTICULO. The
// inventory code builds on those lookups, so a change to a fallback also changes inventory values.
// The ordering text below defines what "latest" means for the ledger price and receipt lookups:
// date, then time, then number to break ties. It starts with a space because it is appended
// directly to a finished WHERE clause.
const char* kUltimo = " ORDER BY Fecha DESC, Hora DESC, Numero DESC";
} // namespace

// Takes the average stored in the article's latest movement, with no date limit; nothing is
// recalculated here. An empty code gives zero without querying.
TImporte TMDAlmacen::PrecioMedio(const QString& CodigoArticulo)
{
    if (CodigoArticulo.isEmpty())
        return {};
    return TImporte::DeVariant(Valor(QStringLiteral("SELECT TOP 1 PrecioMedio FROM MOVIMTO WHERE CodigoArticulo = ?") +
                             QLatin1String(kUltimo),
                         {CodigoArticulo}));
}

// Same reading as PrecioMedio, but limited to movements up to Fecha.
TImporte TMDAlmacen::PrecioMedioFecha(const QString& CodigoArticulo, const QDate& Fecha)
{
    const TImporte p = TImporte::DeVariant(Valor(QStringLiteral("SELECT TOP 1 PrecioMedio FROM MOVIMTO"
                                                    " WHERE CodigoArticulo = ? AND Fecha <= ?") +
                                         QLatin1String(kUltimo),
                                     {CodigoArticulo, InicioDia(Fecha)}));
    // A zero average counts as no average, so the article's standard price replaces it. A caller
    // cannot tell from the result which of the two it received.
    if (!p.EsCero())
        return p;
    return TImporte::DeVariant(Valor(QStringLiteral("SELECT PrecioStandard FROM ARTICULO WHERE Codigo = ?"),
                         {CodigoArticulo}));
}

// Finds the latest 'EC' movement, then goes back to the receipt line behind it to rebuild the
// price from discounts, exchange rate and units. If that line cannot be read or the rebuilt price
// is zero, the price in the movement is returned.
TImporte TMDAlmacen::UltimoPrecioCompra(const QString& CodigoArticulo, const QDate& Fecha,
                                        int CodigoProveedor, const QString& Opciones)
{
    if (CodigoArticulo.isEmpty())
        return {};
    // An invalid date becomes a far-future one, so the same SQL also serves callers that want no
    // date limit.
    QVariantList v{CodigoArticulo, InicioDia(Fecha.isValid() ? Fecha : QDate(9940, 12, 31))};
    QString sql = QStringLiteral("SELECT TOP 1 Precio, NumeroDocumento, LineaDocumento FROM MOVIMTO"
                                 " WHERE CodigoArticulo = ? AND Fecha <= ? AND TipoMovimiento = 'EC'");
    // Supplier 0 means any supplier. The condition and its value are added together so the
    // placeholders keep matching the list in order.
    if (CodigoProveedor != 0) {
        sql += QStringLiteral(" AND CodigoCuenta = ?");
        v << CodigoProveedor;
    }
    // The ordering must be joined last, after the optional supplier condition. A failed query and
    // an empty result are treated alike: both fall back to the purchase price in ARTICULO, which
    // does not depend on the date or the supplier.
    const TSqlResult r = Ejecutar(sql + QLatin1String(kUltimo), v);
    if (!r.ok || r.rows.isEmpty())
        return TImporte::DeVariant(Valor(QStringLiteral("SELECT PrecioCompra FROM ARTICULO WHERE Codigo = ?"),
                             {CodigoArticulo}));
    const TImporte precioMovimiento = TImporte::DeVariant(r.rows[0][0]);
    // The movement's document and line numbers identify the receipt line. The join is needed
    // because the exchange rate is in the header ENTRADA, not in the line.
    const TSqlResult l = Ejecutar(
        QStringLiteral("SELECT L.Cantidad, L.Cantidad2, L.Precio, L.Dto1, L.Dto2, L.Dto3, E.Cambio"
                       " FROM LENTRADA L JOIN ENTRADA E ON L.NumeroRegistro = E.NumeroRegistro"
                       " WHERE L.NumeroRegistro = ? AND L.Linea = ?"),
        {r.rows[0][1], r.rows[0][2]});
    if (!l.ok || l.rows.isEmpty())
        return precioMovimiento;
    const QVector<QVariant>& f = l.rows[0];
    double precio = f[2].toDouble();
    // The discounts are applied in cascade, not added: 100 with 10, 5 and 0 gives 100 × 0.90 ×
    // 0.95 = 85.5. The option PrecioBruto skips all three, but not the currency and unit steps
    // below.
    if (!Opciones.contains(QLatin1String("PrecioBruto")))
        precio = (1 - f[3].toDouble() / 100) * precio * (1 - f[4].toDouble() / 100) *
                 (1 - f[5].toDouble() / 100);
    // The receipt's price in the company's currency, by the one conversion rule (the rate
    // multiplies, or divides where the company keeps its rates inverted), unrounded.
    const double cambio = f[6].isNull() || f[6].toDouble() == 0 ? 1.0 : f[6].toDouble();
    // Without a data module the price stays in the receipt's currency.
    if (ModuloDatos)
        precio = ModuloDatos->ValorAlCambio(precio, cambio, QStringLiteral("SinRedondeo"));
    // Turns a price per unit of Cantidad into one per unit of Cantidad2, keeping the line's total:
    // 10 at 24 with a second quantity of 120 gives 24 × 10 / 120 = 2. A second quantity of zero
    // leaves the price as it is. A factor that is not finite makes the price 0, which then selects
    // the movement's price.
    if (f[1].toDouble() != 0) {
        const double factor = f[0].toDouble() / f[1].toDouble();
        precio *= std::isfinite(factor) ? factor : 0.0;
    }
    const TImporte resultado = TImporte::DeDouble(precio);
    return resultado.EsCero() ? precioMovimiento : resultado;
}

TImporte TMDAlmacen::UltimoPrecioCompra(const QString& CodigoArticulo, const QDate& Fecha,
                                        const QString& Opciones)
{
    return UltimoPrecioCompra(CodigoArticulo, Fecha, 0, Opciones);
}

TImporte TMDAlmacen::UltimoPrecioCompra(const QString& CodigoArticulo, const QString& Opciones)
{
    return UltimoPrecioCompra(CodigoArticulo, QDate(), 0, Opciones);
}

// Document number 0 is excluded by the query, so a movement without a document cannot hide an
// older one that has it.
int TMDAlmacen::UltimoDocumentoEntrada(const QString& CodigoArticulo)
{
    return Valor(QStringLiteral("SELECT TOP 1 NumeroDocumento FROM MOVIMTO WHERE CodigoArticulo = ?"
                                " AND TipoMovimiento = 'EC' AND NumeroDocumento <> 0") +
                     QLatin1String(kUltimo),
                 {CodigoArticulo}).toInt();
}

// Returns true only when the row has been inserted. Refusal, lack of permission, no entry form, an
// empty form result and a failed insert all give false, and only the lack of permission shows a
// message here.
bool TMDAlmacen::AltaArticulo(const QString& CodigoArticulo)
{
    QString respuesta;
    MensajeConfirmacion(QStringLiteral("No existe el Artículo. ¿Desea crearlo ahora?"),
                        QStringLiteral("NO"), respuesta);
    if (respuesta != QLatin1String("SI"))
        return false;
    // A missing data module is handled as no permission. This test must come first, since the code
    // after it uses the pointer unchecked.
    if (!ModuloDatos || ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo,
                                                        QStringLiteral("Maestro de Artículos")) !=
                            QLatin1String("Total")) {
        MensajeAviso(QStringLiteral("¡Ud. no tiene autorización para dar de alta artículos!"));
        return false;
    }
    // The form is a callable that may be unset, so it is tested before the call below.
    if (!ModuloDatos->MantenimientoRegistro)
        return false;
    const TSqlResult r = Ejecutar(QStringLiteral("SELECT Descripcion, TipoIVA, StockMinimo, StockMaximo,"
                                                 " PuntoPedido FROM ARTICULO WHERE Codigo = ?"),
                                  {CodigoArticulo});
    // If the code already has a row, its values fill the form; otherwise the description is blank,
    // TipoIVA is 1 and the stock limits are 0. The order must match DefinicionCampos below,
    // because the form receives the values by position.
    const QStringList defectos =
        r.ok && !r.rows.isEmpty()
            ? QStringList{r.rows[0][0].toString(), r.rows[0][1].toString(), r.rows[0][2].toString(),
                          r.rows[0][3].toString(), r.rows[0][4].toString()}
            : QStringList{QString(), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                          QStringLiteral("0")};
    const QString crlf = QStringLiteral("\r\n");
    const QString datos = ModuloDatos->MantenimientoRegistro(
        QStringLiteral("Titulo=ARTICULO") + crlf + QStringLiteral("Modo=Insertar") + crlf +
        QStringLiteral("DefinicionCampos=Descripcion,ftString,40;TipoIVA,ftSmallint,0;"
                       "StockMinimo,ftFloat,0;StockMaximo,ftFloat,0;PuntoPedido,ftFloat,0;") +
        crlf + QStringLiteral("Valores=") + defectos.join(QLatin1Char(';')));
    // An empty answer means there is nothing to save, so no transaction is opened.
    if (datos.isEmpty())
        return false;
    return EnTransaccion(m_db, [&] {
        // The code comes from the parameter, not from the form. The cut at 40 characters matches
        // the length declared for Descripcion in the form definition.
        return Ejecutar(QStringLiteral("INSERT INTO ARTICULO (Codigo, Descripcion, TipoIVA, StockMinimo,"
                                       " StockMaximo, PuntoPedido) VALUES (?, ?, ?, ?, ?, ?)"),
                        {CodigoArticulo, ValorClave(QStringLiteral("Descripcion"), datos).left(40),
                         ValorClave(QStringLiteral("TipoIVA"), datos).toInt(),
                         TextoANumero(ValorClave(QStringLiteral("StockMinimo"), datos)),
                         TextoANumero(ValorClave(QStringLiteral("StockMaximo"), datos)),
                         TextoANumero(ValorClave(QStringLiteral("PuntoPedido"), datos))})
            .ok;
    });
}

// ---- Inventory ----

QDate TMDAlmacen::FechaUltimoInventario(const QString& CodigoArticulo, const QDate& FechaActual)
{
    // The search itself is in a shared ledger function; this class only supplies its connection
    // and its parameters. HoraInventario works the same way.
    return FechaUltimoInventarioLibro(LectorConexion(Conexion()), m_parametros, CodigoArticulo,
                                      FechaActual);
}

THoraMovimiento TMDAlmacen::HoraInventario(const QString& CodigoArticulo, const QDate& FechaInventario)
{
    return HoraInventarioLibro(LectorConexion(Conexion()), m_parametros, CodigoArticulo,
                               FechaInventario);
}

// Looks forward: the earliest 'I' movement on or after FechaActual, hence its own ascending order.
// The date is null when lot control is not "SI".
QDate TMDAlmacen::FechaPrimerInventario(const QString& CodigoArticulo, const QDate& FechaActual)
{
    if (m_parametros.ControlNumeroLote != QLatin1String("SI"))
        return {};
    return Valor(QStringLiteral("SELECT TOP 1 Fecha FROM MOVIMTO WHERE CodigoArticulo = ?"
                                " AND TipoMovimiento = 'I' AND Fecha >= ? ORDER BY Fecha"),
                 {CodigoArticulo, InicioDia(FechaActual)}).toDateTime().date();
}

// One inventory, header and lines, written whole or not at all; its number follows the highest
// code made of digits only. An article without average price is valued at its supplier's
// price for the counted quantity, or at 0 with a warning when it has no supplier.
QString TMDAlmacen::GenerarInventario(const QString& DatosArticulo, const QString& Descripcion,
                                      const QString& Opciones)
{
    Q_UNUSED(Opciones);
    QString numero;
    const bool ok = EnTransaccion(m_db, [&] {
        // The codes are read inside the same transaction that inserts the new header.
        const TSqlResult codigos = Ejecutar(QStringLiteral("SELECT Codigo FROM INVENT"));
        if (!codigos.ok)
            return false;
        qint64 maximo = 0;
        static const QRegularExpression soloDigitos(QStringLiteral("^[0-9]+$"));
        for (const QVector<QVariant>& c : codigos.rows) {
            const QString codigo = c[0].toString().trimmed();
            if (soloDigitos.match(codigo).hasMatch())
                maximo = std::max(maximo, codigo.toLongLong());
        }
        // With codes "7", "012" and "A20" the maximum is 12 and the new number "13". With no
        // numeric code the first number is "1".
        numero = QString::number(maximo + 1);
        // Taken once, so the header's date and time and the supplier price lookup all refer to the
        // same moment.
        const QDateTime ahora = QDateTime::currentDateTime();
        if (!Ejecutar(QStringLiteral("INSERT INTO INVENT (Codigo, Descripcion, Fecha, Hora)"
                                     " VALUES (?, ?, ?, ?)"),
                      {numero, Descripcion.left(100), QDateTime(ahora.date(), QTime(0, 0)),
                       THoraMovimiento::DeHora(ahora.time()).AVariant()})
                 .ok)
            return false;
        // Lines may be separated by a middle dot or a line break, and empty ones are skipped.
        // Within a line the fields are split by "|", and only elements 0 (article) and 2
        // (quantity) are used.
        for (const QString& linea : QString(DatosArticulo).replace(QChar(0x00B7), QLatin1Char('\n'))
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString articulo = ExtraerElemento(0, linea, QStringLiteral("|"));
            const double cantidad = TextoANumero(ExtraerElemento(2, linea, QStringLiteral("|")));
            TImporte precio = PrecioMedio(articulo);
            if (precio.EsCero()) {
                // Without an average price, what the article's supplier charges for the count
                // today, per stock unit; an article without supplier is valued at 0.
                const int proveedor =
                    Valor(QStringLiteral("SELECT CodigoProveedor FROM ARTICULO WHERE Codigo = ?"),
                          {articulo}).toInt();
                const QVariantList condiciones =
                    proveedor == 0 ? QVariantList()
                                   : MirarEspecificacionRangoProveedor(proveedor, articulo, ahora,
                                                                       cantidad, 1).toList();
                // An empty list yields an invalid value, so leido stays false and the price
                // remains zero instead of taking a meaningless number.
                bool leido = false;
                const double delProveedor = condiciones.value(0).toDouble(&leido);
                if (leido)
                    precio = TImporte::DeDouble(delProveedor);
                const double factor = Valor(QStringLiteral("SELECT FactorConversionCompra FROM ARTICULO"
                                                           " WHERE Codigo = ?"),
                                            {articulo}).toDouble();
                // Brings the supplier's price down to the stock unit: 120 with a factor of 12
                // gives 10.00. A factor of zero leaves the price undivided.
                if (factor != 0)
                    precio = TImporte::DeDouble(precio.ADouble() / factor).Redondeado(2);
                // Tested after the conversion, so it also catches a supplier price that is
                // missing, zero or rounded down to zero. The line is still written.
                if (precio.EsCero())
                    MensajeAviso(QStringLiteral("¡El artículo %1 no tiene precio medio ni de "
                                                "proveedor: se valora a 0!").arg(articulo));
            }
            const TImporte importe = precio * TImporte::DeDouble(cantidad);
            // A failure in any line ends the whole operation, header included.
            if (!Ejecutar(QStringLiteral("INSERT INTO LINVENT (Codigo, CodigoArticulo, CodigoAlmacen,"
                                         " Version, NumeroLote, Ubicacion, Cantidad, Precio, Importe)"
                                         " VALUES (?, ?, '', '', '', '', ?, ?, ?)"),
                          {numero, articulo, cantidad, precio.AVariant(), importe.AVariant()})
                     .ok)
                return false;
        }
        return true;
    });
    // The number may already be assigned when a later insert fails, so it is returned only on
    // success; an empty string tells the caller that no inventory exists.
    return ok ? numero : QString();
}

// Quantity, price and amount go out through the reference parameters, and the amount is also the
// return value.
TImporte TMDAlmacen::GetInventarioArticulo(const QString& CodigoAlmacen,
                                           const QString& CodigoArticulo,
                                           const QDate& FechaInventario,
                                           const QString& TipoValoracion, double& Cantidad,
                                           TImporte& Precio, TImporte& Importe_)
{
    // An empty warehouse code asks for the article's stock as a whole.
    Cantidad = CodigoAlmacen.isEmpty()
                   ? StockArticuloFecha(CodigoArticulo, FechaInventario)
                   : StockAlmacenFecha(CodigoArticulo, CodigoAlmacen, FechaInventario);
    // Clears whatever the caller passed in, so an unrecognised TipoValoracion values the article
    // at zero.
    Precio = {};
    if (TipoValoracion == QLatin1String("PrecioStandard")) {
        Precio = TImporte::DeVariant(Valor(QStringLiteral("SELECT PrecioStandard FROM ARTICULO WHERE Codigo = ?"),
                               {CodigoArticulo}));
    } else if (TipoValoracion == QLatin1String("PrecioMedio")) {
        Precio = PrecioMedioFecha(CodigoArticulo, FechaInventario);
    } else if (TipoValoracion == QLatin1String("PrecioCompra")) {
        Precio = TImporte::DeVariant(Valor(QStringLiteral("SELECT PrecioCompra FROM ARTICULO WHERE Codigo = ?"),
                               {CodigoArticulo}));
        // Only this valuation and UltPrecioCompra use the last receipt, and they ask for it
        // without a date limit, so FechaInventario affects the quantity but not the price.
        if (Precio.EsCero())
            Precio = UltimoPrecioCompra(CodigoArticulo, {});
    } else if (TipoValoracion == QLatin1String("UltPrecioCompra")) {
        Precio = UltimoPrecioCompra(CodigoArticulo, {});
    } else if (TipoValoracion.contains(QLatin1String("PrecioTarifa"))) {
        // The tariff number is the second word: "PrecioTarifa 2" reads tariff 2. With no second
        // word the conversion gives 0, and tariff 0 is looked up.
        Precio = TImporte::DeVariant(Valor(QStringLiteral("SELECT Precio FROM TARIFA WHERE CodigoArticulo = ?"
                                              " AND NumeroTarifa = ?"),
                               {CodigoArticulo, TipoValoracion.section(QLatin1Char(' '), 1, 1,
                                                                       QString::SectionSkipEmpty).toInt()}));
    }
    Importe_ = Precio * TImporte::DeDouble(Cantidad);
    return Importe_;
}
