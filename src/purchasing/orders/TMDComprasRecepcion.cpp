// The services the goods-receipt windows ask of purchasing: a receipt's totals, carriage VAT
// and surcharge, whether a receipt is invoiced, the stock movements of a receipt line and of a
// consignment line, accounting destinations and the date of an invoice's last receipt.
#include "purchasing/orders/TMDCompras.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlServerObjects.h"
#include "stock/TMDAlmacen.h"

#include <algorithm>
#include <cmath>

namespace
{
// InsertarMovimientoRegistroEntrada and InsertarMovimientoAlbaranConsignacion answer with one
// string for success and failure alike, so this fixed beginning is what tells an error from a
// movement number.
QString ErrorMovimientoCompra(const QString& Motivo)
{
    return QStringLiteral("Error: Movimiento no registrado. Motivo: ") + Motivo;
}

// A value of an answer's first row, null when there is none.
QVariant PrimerValorRecepcion(const TSqlResult& r, int Columna = 0)
{
    // The row and column checks come before the access, so a failed statement, an empty answer and
    // a short row all give the same null. A caller that must tell a failure from a missing value
    // has to look at r.ok itself.
    return r.ok && !r.rows.isEmpty() && r.rows[0].size() > Columna ? r.rows[0][Columna] : QVariant();
}

// Operations and work-order units move no stock.
bool SinStockRecepcion(const QString& CodigoArticulo)
{
    return EsDestinoOF(CodigoArticulo) || EsDestinoOT(CodigoArticulo) || EsDestinoUC(CodigoArticulo) ||
           EsDestinoUE(CodigoArticulo);
}

// A whole number of a key text ("12", " 7 "); 0 when it is not one.
int EnteroClaveRecepcion(const QString& Texto)
{
    // The whole trimmed text has to be a number: "12a" gives 0, not 12.
    bool ok = false;
    const int n = Texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

// Totals are cleared first, so a false return leaves zeros and not the figures of an earlier
// receipt. Receipt number 0 is answered with zeros and true, without asking the source; a source
// that is not set or that fails gives false.
bool TMDCompras::CalculaTotalesRegEntrada(int NumeroRegEntrada, TTotalesRegEntrada& Totales, const QString& Opciones)
{
    Totales = {};
    if (NumeroRegEntrada == 0)
        return true;
    QString respuesta;
    if (!FuenteTotalesRegEntrada || !FuenteTotalesRegEntrada(NumeroRegEntrada, Opciones, respuesta))
        return false;
    using TCampo = TImporte TTotalesRegEntrada::*;
    // Pairs the name each total has in the answer text with the member that receives it, so the
    // loop below can fill them all in one way. A total without a row here stays at 0 even if the
    // source sends it.
    static const std::pair<const char*, TCampo> kCampos[] = {
        {"ImporteDtoComercial", &TTotalesRegEntrada::ImporteDtoComercial},
        {"ImporteDtoEspecial", &TTotalesRegEntrada::ImporteDtoEspecial},
        {"ImporteDtoPPago", &TTotalesRegEntrada::ImporteDtoPPago},
        {"ImporteRgoFinanciacion", &TTotalesRegEntrada::ImporteRgoFinanciacion},
        {"Subtotal", &TTotalesRegEntrada::Subtotal},
        {"BaseImponible", &TTotalesRegEntrada::BaseImponible},
        {"Impuestos", &TTotalesRegEntrada::Impuestos},
        {"TotalRegEntrada", &TTotalesRegEntrada::TotalRegEntrada}};
    // A name missing from the answer, or not a number, leaves 0.
    for (const auto& [nombre, campo] : kCampos)
        TImporte::LeerTextoSQL(ValorClave(QLatin1String(nombre), respuesta).trimmed(), Totales.*campo);
    return true;
}

namespace
{
// The carriage VAT type's slot of a percentage table when the supplier's VAT mode is one of
// `Modos`; 0 otherwise or when anything cannot be read.
double PorcentajePortesCompra(TSqlConnection& Conexion, int CodigoProveedor, const double (&Tabla)[6],
                              std::initializer_list<const char*> Modos)
{
    // A supplier that is not found gives an empty mode, which matches none of the modes passed in,
    // so the percentage ends as 0.
    const TSqlResult r = Conexion.Execute(QStringLiteral("SELECT ModalidadIVA FROM PROVEEDR WHERE Codigo = ?"),
                                          {CodigoProveedor});
    const QString modo = TextoValorRecortado(PrimerValorRecepcion(r));
    bool es = false;
    for (const char* m : Modos)
        es = es || modo == QLatin1String(m);
    // A parameter text that is not a whole number selects slot 0. The range test keeps the index
    // inside the six slots of the table, and a type outside it, such as 6, gives 0.
    const int tipo = EnteroClaveRecepcion(ModuloDatos->ParamGeneralTexto(QStringLiteral("TipoIVAPortesCompra")));
    return es && tipo >= 0 && tipo < 6 ? Tabla[tipo] : 0;
}
} // namespace

double TMDCompras::PorcentajeIVAPortes(int CodigoProveedor)
{
    // The four modes here include the two that also carry surcharge. A supplier in "Normal"
    // therefore gets a VAT percentage here and 0 from PorcentajeRgoPortes, while one in
    // "Normal+Rgo" gets a value from both tables.
    return ModuloDatos ? PorcentajePortesCompra(Conexion(), CodigoProveedor, ModuloDatos->PorcentajeIVA,
                                                {"Normal", "Normal+Rgo", "Alternativo", "Alternativo+Rgo"})
                       : 0;
}

double TMDCompras::PorcentajeRgoPortes(int CodigoProveedor)
{
    // Same lookup and same type slot as the VAT percentage, but on the surcharge table and for the
    // "+Rgo" modes alone.
    return ModuloDatos ? PorcentajePortesCompra(Conexion(), CodigoProveedor, ModuloDatos->PorcentajeRgo,
                                                {"Normal+Rgo", "Alternativo+Rgo"})
                       : 0;
}

bool TMDCompras::EsEntradaFacturada(int NumeroRegistro, bool* Ok)
{
    // Counts the lines still without an invoice number, taking empty and NULL alike. A receipt
    // with no lines counts 0 and so answers true here, whereas SituacionRegistroEntrada calls it
    // "Pendiente".
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT COUNT(*) FROM LENTRADA WHERE NumeroRegistro = ? AND "
                       "(NumeroFactura = '' OR NumeroFactura IS NULL)"),
        {NumeroRegistro});
    // The return value is false both for a pending receipt and for a failed read; Ok is what
    // separates the two, and it may be null when the caller does not care.
    if (Ok)
        *Ok = r.ok;
    // A count that cannot be read is no proof that everything is invoiced.
    return r.ok && PrimerValorRecepcion(r).toInt() == 0;
}

QString TMDCompras::SituacionRegistroEntrada(int NumeroRegistro)
{
    // Both counts come from one statement, so they describe the same moment. Over no lines SUM
    // gives NULL, which reads as 0 and ends in "Pendiente".
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT SUM(CASE WHEN NumeroFactura = '' OR NumeroFactura IS NULL THEN 0 ELSE 1 END), "
                       "SUM(CASE WHEN NumeroFactura = '' OR NumeroFactura IS NULL THEN 1 ELSE 0 END) "
                       "FROM LENTRADA WHERE NumeroRegistro = ?"),
        {NumeroRegistro});
    // An empty text means the state could not be read; it is none of the three states.
    if (!r.ok)
        return {};
    const int facturadas = PrimerValorRecepcion(r, 0).toInt(), pendientes = PrimerValorRecepcion(r, 1).toInt();
    // With 2 lines invoiced and 1 pending the receipt is "ParcialmenteFacturado"; with 2 and 0 it
    // is "Facturado"; with 0 and 3, "Pendiente".
    if (facturadas > 0 && pendientes > 0)
        return QStringLiteral("ParcialmenteFacturado");
    return facturadas > 0 ? QStringLiteral("Facturado") : QStringLiteral("Pendiente");
}

// Records the stock movement of one receipt line and notes its number on the line. The answer is
// the number as text, an empty text when the article moves no stock, or an error text.
QString TMDCompras::InsertarMovimientoRegistroEntrada(const TMovimientoRegistroEntrada& d, const QString& Opciones)
{
    if (SinStockRecepcion(d.CodigoArticulo))
        return {};
    // The movement and its number on the line belong to one transaction. Without it, a failed
    // update would leave a movement that its receipt line does not point to.
    TTransaccion t(m_db);
    int numero = 0;
    const QString error = InsertarMovimientoLineaEntrada(d, Opciones, numero);
    if (!error.isEmpty()) {
        t.Fallar();
        return error;
    }
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("UPDATE LENTRADA SET NumeroMovimiento = ? WHERE NumeroRegistro = ? "
                                                "AND Linea = ?"),
                                 {numero, d.NumeroRegistro, d.Linea});
    if (!r.ok) {
        t.Fallar();
        return ErrorMovimientoCompra(r.error);
    }
    // The number is returned only after the commit has succeeded, so a caller never holds the
    // number of a movement that was not kept.
    if (!t.Confirmar())
        return ErrorMovimientoCompra(QStringLiteral("la transacción no se ha completado"));
    return QString::number(numero);
}

namespace
{
// The stock movement of a receipt line: the entry ("EC") or the return ("SDC") of its quantity in
// the purchase unit it moves, both prices in the base currency by the one conversion rule.
TMDAlmacen::TMovimientoLista MovimientoAlmacenEntrada(TMDAlmacen& almacen,
                                                      const TMDCompras::TMovimientoRegistroEntrada& d,
                                                      bool alternativa)
{
    // The quantity follows the unit being moved, and the price below has to follow the same unit,
    // since both end in the same movement.
    const double cantidad = alternativa ? d.Cantidad2 : d.Cantidad;
    const TImporte importe = TImporte::DeDouble(ModuloDatos->ValorAlCambio(d.Importe.ADouble(), d.Cambio));
    TImporte precio;
    // The line's own price can be used only when it is a price per moved unit and no discount
    // changes it. It is converted without rounding, so that small unit prices keep their decimals.
    if (!alternativa && d.Dto1.EsCero() && d.Dto2.EsCero() && d.Dto3.EsCero()) {
        precio = TImporte::DeDouble(
            ModuloDatos->ValorAlCambio(d.Precio.ADouble(), d.Cambio, QStringLiteral("SinRedondeo")));
    } else {
        // With discounts or the alternative unit, the price is worked back from the converted
        // amount: an amount of 90 over 4 alternative units gives 22.5. A zero quantity makes the
        // division infinite or not a number, and the price is then left at 0.
        const double unitario = importe.ADouble() / cantidad;
        precio = std::isfinite(unitario) ? TImporte::DeDouble(unitario) : TImporte();
    }
    QString almacenEntrada = d.CodigoAlmacenEntrada;
    // The default entry warehouse is filled in only when warehouses are controlled and the line
    // names none; otherwise the line's value goes through as it is, even empty.
    if (EsSI(almacen.Parametros().ControlAlmacenes) && almacenEntrada.isEmpty())
        almacenEntrada = almacen.Parametros().AlmacenEntrada;
    TMDAlmacen::TMovimientoLista m;
    m.CodigoArticulo = d.CodigoArticulo;
    m.Fecha = d.Fecha;
    m.Hora = d.Hora;
    // The sign of the quantity becomes the movement type, and quantity and amount are then stored
    // without it: -3 is recorded as "SDC" with 3. A quantity of 0 counts as an entry.
    m.TipoMovimiento = cantidad < 0 ? QStringLiteral("SDC") : QStringLiteral("EC");
    m.CodigoCuenta = d.CodigoProveedor;
    m.CodigoAlmacen = almacenEntrada;
    m.Cantidad = std::fabs(cantidad);
    m.Precio = precio;
    m.Importe = importe.Abs();
    // Receipt number and line travel with the movement, which ties it back to its origin on the
    // stock side.
    m.NumeroDocumento = d.NumeroRegistro;
    m.LineaDocumento = d.Linea;
    m.NumeroLote = d.NumeroLote;
    m.FechaCaducidad = d.FechaCaducidad;
    m.Version = d.Version;
    m.Ubicacion = d.Ubicacion;
    return m;
}

// Whether a line's article moves its alternative purchase unit: as the caller read it, else
// asked of the stock module.
bool UnidadAlternativaEntrada(TMDAlmacen& almacen, const TMDCompras::TMovimientoRegistroEntrada& d)
{
    // The optional is read only when it holds a value; a value of false is an answer too and
    // avoids the query.
    return d.UnidadAlternativa ? *d.UnidadAlternativa
                               : almacen.TieneUnidadAlternativa(d.CodigoArticulo, QStringLiteral("Compra"));
}

QString OpcionesMovimientoEntrada(const QString& Opciones)
{
    // The stock module receives this one option or none. Other words in the caller's options stop
    // here, and the test finds the word anywhere in the text.
    return Opciones.contains(QLatin1String("SinRegeneracion")) ? QStringLiteral("SinRegeneracion")
                                                               : QString();
}
} // namespace

QString TMDCompras::InsertarMovimientoLineaEntrada(const TMovimientoRegistroEntrada& d,
                                                   const QString& Opciones, int& Numero)
{
    // The number stays 0 on every path except a successful insertion, so it can be tested together
    // with the error text.
    Numero = 0;
    if (SinStockRecepcion(d.CodigoArticulo))
        return {};
    TMDAlmacen* almacen = MDAlmacen();
    // ModuloDatos is checked here because MovimientoAlmacenEntrada uses it for the currency
    // conversion without checking it again.
    if (!almacen || !ModuloDatos)
        return ErrorMovimientoCompra(QStringLiteral("el módulo de almacén no está disponible"));
    const TMDAlmacen::TMovimientoLista m = MovimientoAlmacenEntrada(*almacen, d, UnidadAlternativaEntrada(*almacen, d));
    QString error;
    if (!almacen->InsertarMovimiento(m.CodigoArticulo, m.Fecha, m.Hora, m.TipoMovimiento,
                                     m.CodigoCuenta, m.CodigoAlmacen, m.Cantidad, m.Precio,
                                     m.Importe, m.NumeroDocumento, m.LineaDocumento, m.NumeroLote,
                                     m.FechaCaducidad, m.Version, {}, m.Ubicacion,
                                     OpcionesMovimientoEntrada(Opciones), Numero, error)) {
        Numero = 0;
        return ErrorMovimientoCompra(error);
    }
    return {};
}

// Does for a list of lines what InsertarMovimientoLineaEntrada does for one, with a single call to
// the stock module. The numbers are handed back in Numeros and are not written to the receipt
// lines here.
QString TMDCompras::InsertarMovimientosLineasEntrada(const QList<TMovimientoRegistroEntrada>& Datos,
                                                     const QString& Opciones, QVector<int>& Numeros)
{
    // Numeros runs parallel to Datos from the start: a line that moves no stock keeps 0, and after
    // an error all of them are 0.
    Numeros.fill(0, Datos.size());
    // An empty list also satisfies this test, so it returns without needing the stock module.
    if (std::all_of(Datos.begin(), Datos.end(),
                    [](const auto& d) { return SinStockRecepcion(d.CodigoArticulo); }))
        return {};
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen || !ModuloDatos)
        return ErrorMovimientoCompra(QStringLiteral("el módulo de almacén no está disponible"));
    // The purchase unit of the articles the caller has not read, read together: asked line by
    // line it was a statement a line.
    QStringList sinLeer;
    for (const TMovimientoRegistroEntrada& d : Datos)
        if (!d.UnidadAlternativa && !SinStockRecepcion(d.CodigoArticulo))
            sinLeer << d.CodigoArticulo;
    // An article absent from the answer yields false when looked up below, which means its main
    // purchase unit is moved.
    const QHash<QString, bool> alternativas = almacen->TienenUnidadAlternativa(sinLeer, QStringLiteral("Compra"));
    QList<TMDAlmacen::TMovimientoLista> movimientos;
    // Movements are fewer than lines when some move no stock, so the original index of each is
    // kept. With three lines of which the second is an operation, this holds 0 and 2.
    QVector<int> posiciones;
    for (int i = 0; i < Datos.size(); ++i)
        if (!SinStockRecepcion(Datos[i].CodigoArticulo)) {
            const TMovimientoRegistroEntrada& d = Datos[i];
            movimientos << MovimientoAlmacenEntrada(
                *almacen, d, d.UnidadAlternativa ? *d.UnidadAlternativa : alternativas.value(d.CodigoArticulo));
            posiciones << i;
        }
    QString error;
    if (!almacen->InsertarMovimientos(movimientos, OpcionesMovimientoEntrada(Opciones), error))
        return ErrorMovimientoCompra(error);
    // The stock module leaves each new number in the movement it was given, so the list must keep
    // its order: movement k belongs to line posiciones[k].
    for (int k = 0; k < posiciones.size(); ++k)
        Numeros[posiciones[k]] = movimientos[k].NumeroMovimiento;
    return {};
}

// Moves a consignment line from one warehouse to the other as two movements, an exit and an entry.
// On success the answer holds both numbers, each followed by a bar, such as "15|16|"; a line
// without article or entry warehouse gives an empty text.
QString TMDCompras::InsertarMovimientoAlbaranConsignacion(const TMovimientoAlbaranConsignacion& d,
                                                          const QString& Opciones)
{
    if (d.CodigoArticulo.isEmpty() || d.CodigoAlmacenEntrada.isEmpty())
        return {};
    TMDAlmacen* almacen = MDAlmacen();
    if (!almacen)
        return ErrorMovimientoCompra(QStringLiteral("el módulo de almacén no está disponible"));
    const QString opciones =
        Opciones.contains(QLatin1String("SinRegeneracion")) ? QStringLiteral("SinRegeneracion") : QString();
    // The direction is given by the two movement types, so the sign of the quantity is dropped.
    const double cantidad = std::fabs(d.Cantidad);

    // Both movements and both numbers on the line, or nothing: a half transfer would leave the
    // goods in neither warehouse or in both.
    TTransaccion t(m_db);
    QString resultado;
    // Inserts one half of the transfer and writes its number in the given column of the line. The
    // column name is joined into the statement, since a name cannot be a parameter; it comes from
    // the two literals below and must never come from user data.
    const auto mover = [&](const QString& Tipo, const QString& CodigoAlmacen, const char* Columna) {
        int numero = 0;
        QString error;
        if (!almacen->InsertarMovimiento(d.CodigoArticulo, d.Fecha, d.Hora, Tipo, d.CodigoProveedor, CodigoAlmacen,
                                         cantidad, TImporte(), TImporte(), d.NumeroAlbaran, d.Linea, d.NumeroLote,
                                         {}, d.Version, {}, {}, opciones, numero, error)) {
            // The error replaces the text gathered so far, so a failure in the second half does
            // not return the first half's number.
            resultado = ErrorMovimientoCompra(error);
            return false;
        }
        const TSqlResult r = Conexion().Execute(QStringLiteral("UPDATE LALBACOP SET ") + QLatin1String(Columna) +
                                                          QStringLiteral(" = ? WHERE NumeroAlbaran = ? AND Linea = ?"),
                                                      {numero, d.NumeroAlbaran, d.Linea});
        if (!r.ok) {
            resultado = ErrorMovimientoCompra(r.error);
            return false;
        }
        resultado += QString::number(numero) + QLatin1Char('|');
        return true;
    };
    // The exit goes first, and if it fails the entry is not attempted. The numbers in the answer
    // follow this same order.
    if (!mover(QStringLiteral("ST"), d.CodigoAlmacenSalida, "NumeroMovimientoSalida") ||
        !mover(QStringLiteral("ET"), d.CodigoAlmacenEntrada, "NumeroMovimientoEntrada")) {
        t.Fallar();
        return resultado;
    }
    if (!t.Confirmar())
        return ErrorMovimientoCompra(QStringLiteral("la transacción no se ha completado"));
    return resultado;
}

QString TMDCompras::GetDestinosContables(const QString& NombreTabla, const QString& Clave)
{
    TSqlConnection& con = Conexion();
    const int numero = EnteroClaveRecepcion(Clave.section(QLatin1Char('/'), 0, 0));
    // Reads one column of the receipt's header, run only for a destination the line leaves empty.
    const auto cabecera = [&](const char* Columna) {
        return TextoValor(PrimerValorRecepcion(con.Execute(QStringLiteral("SELECT ") + QLatin1String(Columna) +
                                                      QStringLiteral(" FROM ENTRADA WHERE NumeroRegistro = ?"),
                                                  {numero})));
    };
    if (NombreTabla.compare(QLatin1String("LENTRADA"), Qt::CaseInsensitive) == 0) {
        const TSqlResult r = con.Execute(QStringLiteral("SELECT DestinoContable, DestinoContable2 FROM LENTRADA "
                                                        "WHERE NumeroRegistro = ? AND Linea = ?"),
                                         {numero, EnteroClaveRecepcion(Clave.section(QLatin1Char('/'), 1, 1))});
        // Each destination falls back to the header separately: a line with "A" and nothing, under
        // a header with "B" and "C", answers "A,C".
        QString primero = TextoValor(PrimerValorRecepcion(r, 0)), segundo = TextoValor(PrimerValorRecepcion(r, 1));
        if (primero.isEmpty())
            primero = cabecera("DestinoContable");
        if (segundo.isEmpty())
            segundo = cabecera("DestinoContable2");
        return primero + QLatin1Char(',') + segundo;
    }
    // The comma is present even when both destinations are empty, whereas a table name other than
    // these two gives an entirely empty text.
    if (NombreTabla.compare(QLatin1String("ENTRADA"), Qt::CaseInsensitive) == 0) {
        const TSqlResult r = con.Execute(
            QStringLiteral("SELECT DestinoContable, DestinoContable2 FROM ENTRADA WHERE NumeroRegistro = ?"), {numero});
        return TextoValor(PrimerValorRecepcion(r, 0)) + QLatin1Char(',') + TextoValor(PrimerValorRecepcion(r, 1));
    }
    return {};
}

QDateTime TMDCompras::FechaUltimaOperacion(int CodigoProveedor, const QString& NumeroFactura)
{
    TSqlConnection& con = Conexion();
    // Turns a missing, null or unreadable date into the program's empty date, which is what the
    // test below looks for.
    const auto fecha = [](const TSqlResult& r) {
        const QDateTime f = SqlDateTimeArgument(PrimerValorRecepcion(r));
        return f.isValid() ? f : FechaVacia();
    };
    // MAX over no lines still returns a row, with a NULL in it, so an invoice without receipts
    // arrives here as the empty date and not as an error.
    QDateTime ultima = fecha(con.Execute(QStringLiteral("SELECT MAX(E.Fecha) FROM LENTRADA L JOIN ENTRADA E "
                                                        "ON L.NumeroRegistro = E.NumeroRegistro "
                                                        "WHERE L.CodigoProveedor = ? AND L.NumeroFactura = ?"),
                                         {CodigoProveedor, NumeroFactura}));
    // Without a receipt date the invoice's own date stands in. If that is not found either, the
    // empty date is returned.
    if (EsFechaVacia(ultima))
        ultima = fecha(con.Execute(
            QStringLiteral("SELECT Fecha FROM FACTURAC WHERE CodigoProveedor = ? AND NumeroFactura = ?"),
            {CodigoProveedor, NumeroFactura}));
    return ultima;
}

QString TMDCompras::PostprocesarEntrada(int /*NumeroRegistro*/, const QString& /*Opciones*/) { return {}; }
