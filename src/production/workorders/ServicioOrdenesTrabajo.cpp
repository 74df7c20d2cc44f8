/*
 * Supplies the defaults, checks, displayed names, saves and deletions of work orders (ORDENF) and
 * their commercial, external and internal units (UDADCOM, UDADEXT, UDADINT). Rows arrive as maps
 * of column to value; the checks may fill or correct them in place, and the saves bind them to
 * statements built from the column lists below. GrabarCabecera runs the header checks itself,
 * whereas GrabarUnidad writes the row as it receives it. Inside a transaction a failed write
 * throws, and the save or deletion that opened the transaction catches it and returns a result
 * with the error. The warehouse module gives prices and article codes, and the production module
 * handles inspection reports.
 */
#include "production/workorders/ServicioOrdenesTrabajo.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "production/core/TMDProduccion.h"
#include "production/workorders/FabricacionComun.h"
#include "stock/EspecificacionesAlmacen.h"
#include "stock/TMDAlmacen.h"

#include <QRegularExpression>
#include <stdexcept>

using namespace fabricacion;

namespace
{

// These are compared exactly, case included, with the trimmed column text. The first two are
// values of Situacion; kControl is a value of TipoOperacion.
const QString kAbierta = QStringLiteral("Abierta");
const QString kCerrada = QStringLiteral("Cerrada");
const QString kControl = QStringLiteral("Control");
// Shown as a second notice after a refused order deletion, and as the only one when its
// transaction fails.
const QString kNoPuedeEliminarse = QStringLiteral("¡ Este registro no puede eliminarse !");

// The columns written from a row, in table order; the key comes first.
const QStringList kColumnasCabecera = {
    "NumeroOrden", "Descripcion", "DescripcionAmpliada", "CodigoCliente", "CodigoArticulo", "Cantidad",
    "PrecioVenta", "PlazoEntrega", "FechaInicio", "FechaFinal", "Situacion", "TipoOrden", "NumeroPedido",
    "NumeroOferta", "NumeroAlbaran", "OrdenPrincipal", "PrecioKilometro", "OperarioDirectorProyecto"};
// In the three unit lists the first two names are the key. GrabarUnidad drops them from SET with
// mid(2) and binds them in WHERE, so they must stay in front.
const QStringList kColumnasCOM = {"NumeroOrden", "Unidad", "CodigoArticulo", "Descripcion", "DescripcionAmpliada",
                                  "Cantidad", "FechaInicio", "FechaFinal", "NumeroPlano", "CodigoProveedor",
                                  "Precio", "Descuento", "Importe", "CodigoGama"};
// Of the three unit lists, only the commercial one has Importe, which is why a rescale multiplies
// an amount in UDADCOM alone.
const QStringList kColumnasEXT = {"NumeroOrden", "Unidad", "CodigoOperacion", "Descripcion", "DescripcionAmpliada",
                                  "Cantidad", "FechaInicio", "FechaFinal", "NumeroPlano", "CodigoProveedor",
                                  "PrecioTrabajos", "PrecioMateriales", "CodigoGama"};
const QStringList kColumnasINT = {"NumeroOrden", "Unidad", "CodigoOperacion", "Descripcion", "DescripcionAmpliada",
                                  "Cantidad", "FechaInicio", "FechaFinal", "NumeroPlano", "CodigoProceso",
                                  "CodigoOperario", "Tiempo", "Tarifa", "TipoOperacion", "CodigoGama"};

// Whatever is neither COM nor EXT is taken as INT, here as in TablaUnidad and DocumentoUnidad, so
// a new kind would need its own branch in each.
const QStringList& ColumnasUnidad(TTipoUnidad Tipo)
{
    return Tipo == TTipoUnidad::COM ? kColumnasCOM : Tipo == TTipoUnidad::EXT ? kColumnasEXT : kColumnasINT;
}

QString Texto(const QVariantMap& Fila, const char* Campo)
{
    return TextoValorRecortado(Fila.value(QLatin1String(Campo)));
}
double Numero(const QVariantMap& Fila, const char* Campo)
{
    return NumeroValor(Fila.value(QLatin1String(Campo)));
}
// Used for numeric codes and keys; the cast drops decimals, so 7.9 becomes 7. The checks of
// optional codes read 0 as none given.
int Entero(const QVariantMap& Fila, const char* Campo)
{
    return static_cast<int>(NumeroValor(Fila.value(QLatin1String(Campo))));
}
// Compares trimmed text, so blanks around a value are no change. A column missing from either row
// is compared as an invalid value, which is what happens with the empty Anterior of a new order.
bool Cambio(const QVariantMap& Fila, const QVariantMap& Anterior, const char* Campo)
{
    return TextoValorRecortado(Fila.value(QLatin1String(Campo))) !=
           TextoValorRecortado(Anterior.value(QLatin1String(Campo)));
}
// A check runs for its own control, or for every control when none is given.
bool Para(const QString& Control, const char* Edit)
{
    // GrabarCabecera passes an empty control, which is how a save runs the checks that the form
    // otherwise runs one box at a time.
    return Control.isEmpty() || Control == QLatin1String(Edit);
}

// A column missing from the row still adds an invalid value, so the values stay in step with the
// question marks of the statement.
QVariantList Valores(const QStringList& Columnas, const QVariantMap& Fila)
{
    QVariantList v;
    for (const QString& c : Columnas)
        v << Fila.value(c);
    return v;
}
QString Insercion(const QString& Tabla, const QStringList& Columnas)
{
    // Table T with columns A and B gives INSERT INTO T (A, B) VALUES (?, ?). The names become part
    // of the text, so they must come from the program's own lists; only the values are bound.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Tabla, Columnas.join(QStringLiteral(", ")),
             QStringList(Columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

// A delivery term: a date or a whole number.
bool FechaONumero(const QString& Valor)
{
    // Digits alone count as a number, so "30" passes; "-5" does not match here and passes only if
    // it can be read as a date.
    static const QRegularExpression entero(QStringLiteral("^[0-9]+$"));
    return entero.match(Valor).hasMatch() || !EsFechaVacia(TextoAFechaHora(Valor));
}

// A value that holds no list gives an empty result, so callers test the size before they index it.
QList<double> Lista(const QVariant& v)
{
    QList<double> r;
    for (const QVariant& e : v.toList())
        r << NumeroValor(e);
    return r;
}

} // namespace

TServicioOrdenesTrabajo::TServicioOrdenesTrabajo(TXOQDatabase* Database) : m_db(Database), m_fabricacion(Database) {}

// Defined here, where TMDAlmacen is a complete type, as the deletion of the owned object requires.
TServicioOrdenesTrabajo::~TServicioOrdenesTrabajo() = default;

TSqlConnection& TServicioOrdenesTrabajo::Conexion() const
{
    return m_db->Conexion();
}

// The warehouse module is built the first time a check needs it and kept for later calls. It gets
// no owner because the smart pointer already deletes it.
TMDAlmacen& TServicioOrdenesTrabajo::Almacen()
{
    if (!m_almacen)
        m_almacen = std::make_unique<TMDAlmacen>(nullptr, m_db);
    return *m_almacen;
}

// False means either that no row matched or that the statement failed.
bool TServicioOrdenesTrabajo::Existe(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    return r.ok && !r.rows.isEmpty();
}

QString TServicioOrdenesTrabajo::TablaUnidad(TTipoUnidad Tipo)
{
    return Tipo == TTipoUnidad::COM ? QStringLiteral("UDADCOM")
           : Tipo == TTipoUnidad::EXT ? QStringLiteral("UDADEXT")
                                      : QStringLiteral("UDADINT");
}

// These prefixes must agree with the patterns EliminarOrden uses to find the reports and receipts
// of an order's units.
QString TServicioOrdenesTrabajo::DocumentoUnidad(TTipoUnidad Tipo, int NumeroOrden, const QString& Unidad)
{
    const char* prefijo = Tipo == TTipoUnidad::COM ? "UC:" : Tipo == TTipoUnidad::EXT ? "UE:" : "UI:";
    return DestinoUnidad(prefijo, NumeroOrden, Unidad);
}

// ---- Defaults ----

QVariantMap TServicioOrdenesTrabajo::NuevaCabecera()
{
    // Quantity 1 gives a later change a base to rescale from: if the units were entered for one
    // piece and the order goes to 5, they are multiplied by 5 / 1. With a base of 0
    // ReescalarUnidades would do nothing.
    return {{"FechaInicio", InicioDia(Reloj::Hoy())},
            {"Situacion", kAbierta},
            {"Cantidad", 1},
            {"PrecioKilometro", NumeroValor(m_fabricacion.Parametro(QStringLiteral("PrecioKilometro")))},
            {"OrdenPrincipal", 0}};
}

// A new unit takes its order and start date from the header, and its end is 31 December of the
// current year by the program's clock.
QVariantMap TServicioOrdenesTrabajo::NuevaUnidad(TTipoUnidad Tipo, const QVariantMap& Cabecera)
{
    QVariantMap u{{"NumeroOrden", Cabecera.value("NumeroOrden")},
                  {"FechaInicio", Cabecera.value("FechaInicio")},
                  {"FechaFinal", InicioDia(QDate(Reloj::Hoy().year(), 12, 31))}};
    // Only an internal unit inherits the order's quantity; for the other kinds Cantidad stays out
    // of the map.
    if (Tipo == TTipoUnidad::INT)
        u.insert("Cantidad", Cabecera.value("Cantidad"));
    return u;
}

// ---- Checks ----

bool TServicioOrdenesTrabajo::LineasPedido(const QString& NumeroPedido, QList<std::pair<int, int>>& Lineas)
{
    // Reads "120/1,120/2," as the pairs (120, 1) and (120, 2); blanks around the numbers are
    // allowed. Empty text is a valid list of no lines.
    static const QRegularExpression entrada(QStringLiteral("^\\s*([0-9]+)\\s*/\\s*([0-9]+)\\s*$"));
    Lineas.clear();
    const QString t = NumeroPedido.trimmed();
    if (t.isEmpty())
        return true;
    // The closing comma is required even after a single entry, so "120/1" is refused with Lineas
    // empty.
    if (!t.endsWith(QLatin1Char(',')))
        return false;
    // The last comma is cut off before splitting, otherwise it would yield an empty entry that
    // fails the pattern. On a bad entry the pairs already read stay in Lineas: "120/1,x," returns
    // false and leaves (120, 1).
    for (const QString& e : t.left(t.size() - 1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = entrada.match(e);
        if (!m.hasMatch())
            return false;
        Lineas << std::make_pair(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return true;
}

// A unit's control range, checked while its column is the one selected.
bool TServicioOrdenesTrabajo::GamaValida(const QVariantMap& Fila, const QString& Columna)
{
    const QString gama = Texto(Fila, "CodigoGama");
    // The tests run left to right, so no query is sent for another column or for an empty code,
    // which is allowed.
    return Columna != QLatin1String("CodigoGama") || gama.isEmpty() ||
           Existe(QStringLiteral("SELECT Codigo FROM GCNTROL WHERE Codigo = ?"), {gama});
}

// Control names the box being left, or is empty at a save. Failed checks do not stop the ones
// after them, so one pass can show several notices, but the price lookup and the closing check at
// the end need everything before them to have passed.
bool TServicioOrdenesTrabajo::ValidarCabecera(QVariantMap& Fila, const QVariantMap& Anterior, const QString& Control)
{
    bool ok = true;
    auto falla = [&ok](const QString& texto) {
        MensajeAviso(texto);
        ok = false;
    };
    const QString articulo = Texto(Fila, "CodigoArticulo");
    if (!articulo.isEmpty() && Para(Control, "EditCodigoArticulo")) {
        // The code returned by the lookup replaces the typed one, so the price lookup and the save
        // work with that form.
        QString codigo;
        if (Almacen().ExisteCodigoArticulo(articulo, codigo))
            Fila.insert("CodigoArticulo", codigo);
        else
            falla(QStringLiteral("¡No existe el Artículo!"));
    }
    // Customer 0 means none and is accepted without a query, as is project manager 0 below.
    if (Entero(Fila, "CodigoCliente") != 0 && Para(Control, "EditCodigoCliente") &&
        !Existe(QStringLiteral("SELECT Codigo FROM CLIENTE WHERE Codigo = ?"), {Entero(Fila, "CodigoCliente")}))
        falla(QStringLiteral("¡No existe el cliente!"));
    if (Entero(Fila, "OperarioDirectorProyecto") != 0 && Para(Control, "EditOperarioDirectorProyecto") &&
        !Existe(QStringLiteral("SELECT Codigo FROM OPERARIO WHERE Codigo = ?"), {Entero(Fila, "OperarioDirectorProyecto")}))
        falla(QStringLiteral("¡No existe el operario!"));
    const QString pedido = Texto(Fila, "NumeroPedido");
    if (!pedido.isEmpty() && Para(Control, "EditNumeroPedido")) {
        QList<std::pair<int, int>> lineas;
        // After a format error the pairs read up to the bad entry are still looked up, so a
        // missing line among them gets its own notice too.
        if (!LineasPedido(pedido, lineas))
            falla(QStringLiteral("El formato del Número de Pedido debe ser NumeroRegistro/Linea,"));
        for (const auto& [registro, linea] : lineas)
            if (!Existe(QStringLiteral("SELECT Linea FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
                        {registro, linea}))
                falla(QStringLiteral("¡No existe el pedido %1/%2!").arg(registro).arg(linea));
    }
    const QString plazo = Texto(Fila, "PlazoEntrega");
    if (!plazo.isEmpty() && Para(Control, "EditPlazoEntrega") && !FechaONumero(plazo))
        falla(QStringLiteral("¡Plazo Entrega es incorrecto como Fecha o como Número!"));
    // Any situation other than the two known ones, an empty one included, refuses the row without
    // a notice of its own; a save then reports its general error.
    const QString situacion = Texto(Fila, "Situacion");
    if (Para(Control, "EditSituacion") && situacion != kAbierta && situacion != kCerrada)
        ok = false;
    // The sale price follows the customer's conditions once the article, the customer or the
    // quantity was typed, only from their own boxes.
    if (ok &&
        (Control == QLatin1String("EditCodigoArticulo") || Control == QLatin1String("EditCodigoCliente") ||
         Control == QLatin1String("EditCantidad")) &&
        (Cambio(Fila, Anterior, "CodigoArticulo") || Cambio(Fila, Anterior, "CodigoCliente") ||
         Cambio(Fila, Anterior, "Cantidad"))) {
        // The first element of the answer is the price; an empty list or a null leaves the current
        // PrecioVenta. A save passes an empty control and never gets here, so it keeps a price
        // typed by hand.
        const QVariantList precio = Almacen()
                                        .MirarEspecificacionRangoCliente(Entero(Fila, "CodigoCliente"),
                                                                         Texto(Fila, "CodigoArticulo"),
                                                                         FechaHoraDeValor(Fila.value("FechaInicio")),
                                                                         Numero(Fila, "Cantidad"), 0)
                                        .toList();
        if (!precio.isEmpty() && !precio[0].isNull())
            Fila.insert("PrecioVenta", NumeroValor(precio[0]));
    }
    // Tested only on the step to Cerrada: an order that was already closed can be edited without
    // meeting this check again.
    if (ok && Cambio(Fila, Anterior, "Situacion") && Para(Control, "EditSituacion") && situacion == kCerrada &&
        EsFechaVacia(FechaHoraDeValor(Fila.value("FechaFinal"))))
        falla(QStringLiteral("¡Debe introducir la Fecha de Finalización previamente!"));
    return ok;
}

// The steps run in a fixed order: the article may fill the supplier and the description, the
// supplier or the quantity may fill the price and discount, and the amount comes last because it
// uses the results. Cabecera supplies the start date for prices by quantity, and PorFactorCompra
// turns purchase prices into prices per stock unit.
bool TServicioOrdenesTrabajo::ValidarUnidadCOM(QVariantMap& Fila, const QVariantMap& Anterior, const QString& Columna,
                                               const QVariantMap& Cabecera, bool PorFactorCompra)
{
    bool ok = true;
    auto falla = [&ok](const QString& texto) {
        MensajeAviso(texto);
        ok = false;
    };
    if (Columna == QLatin1String("CodigoArticulo") && !Texto(Fila, "CodigoArticulo").isEmpty()) {
        QString codigo;
        if (Almacen().ExisteCodigoArticulo(Texto(Fila, "CodigoArticulo"), codigo)) {
            Fila.insert("CodigoArticulo", codigo);
            const TSqlResult r = Conexion().Execute(
                QStringLiteral("SELECT Descripcion, CodigoProveedor, NumeroPlano, CodigoGama, DescripcionAmpliada "
                               "FROM ARTICULO WHERE Codigo = ?"),
                {codigo});
            if (r.ok && !r.rows.isEmpty()) {
                // The names follow the order of the SELECT, as they are matched by position. A
                // null in the article leaves what the row already had.
                const QStringList campos = {"Descripcion", "CodigoProveedor", "NumeroPlano", "CodigoGama",
                                            "DescripcionAmpliada"};
                for (int i = 0; i < campos.size(); ++i)
                    if (!r.rows[0][i].isNull())
                        Fila.insert(campos[i], r.rows[0][i]);
            }
        } else {
            falla(QStringLiteral("¡No existe el artículo!"));
        }
    }
    // Read again because the step above may have replaced the typed code.
    const QString articulo = Texto(Fila, "CodigoArticulo");
    double factor = 1;
    if (!articulo.isEmpty() && PorFactorCompra) {
        // With a factor of 12, a purchase price of 120 becomes 10 in the row. A factor of zero
        // counts as 1, so the divisions below never divide by zero.
        factor = NumeroValor(Primero(Conexion().Execute(
            QStringLiteral("SELECT FactorConversionCompra FROM ARTICULO WHERE Codigo = ?"), {articulo})));
        if (EsCero(factor))
            factor = 1;
    }
    // Read after the article step, which may have just filled in the supplier. The exchange rate
    // is looked up only in the branches that call the lambda below.
    const int proveedor = Entero(Fila, "CodigoProveedor");
    // The supplier's prices are in its own currency.
    const auto cambio = [&] { return especificaciones::CambioMonedaDe(Conexion(), QStringLiteral("PROVEEDR"), proveedor); };
    // A supplier without a PROVARTI row for the article is still accepted; the row then keeps its
    // description, price and discount. Supplier 0 means none and is not looked up.
    if (Columna == QLatin1String("CodigoProveedor") && proveedor != 0) {
        if (!Existe(QStringLiteral("SELECT Codigo FROM PROVEEDR WHERE Codigo = ?"), {proveedor}))
            falla(QStringLiteral("¡No existe el proveedor!"));
        else if (!articulo.isEmpty() &&
                 Existe(QStringLiteral("SELECT CodigoArticulo FROM PROVARTI WHERE CodigoProveedor = ? AND CodigoArticulo = ?"),
                        {proveedor, articulo})) {
            const QVariantList e = Almacen()
                                       .MirarEspecificacionProveedor(proveedor, articulo,
                                                                     QStringLiteral("Descripcion;PrecioCompra;DtoLinea1;DescripcionAmpliada"),
                                                                     cambio())
                                       .toList();
            // The elements stand in the order of the names requested above: description, price,
            // discount, long description. Each is tested for presence and null, so a missing one
            // leaves its column alone.
            if (e.size() > 0 && !e[0].isNull())
                Fila.insert("Descripcion", e[0]);
            if (e.size() > 1 && !e[1].isNull())
                Fila.insert("Precio", NumeroValor(e[1]) / factor);
            if (e.size() > 2 && !e[2].isNull())
                Fila.insert("Descuento", NumeroValor(e[2]));
            if (e.size() > 3 && !e[3].isNull())
                Fila.insert("DescripcionAmpliada", e[3]);
        }
    }
    // Price and discount can depend on the quantity and on the order's start date, so they are
    // asked for again when the quantity is left. Fewer than two values in the answer changes
    // nothing.
    if (Columna == QLatin1String("Cantidad") && !articulo.isEmpty() && proveedor != 0) {
        const QVariant v = Almacen().MirarEspecificacionRangoProveedor(
            proveedor, articulo, FechaHoraDeValor(Cabecera.value("FechaInicio")), Numero(Fila, "Cantidad"), cambio());
        const QList<double> e = Lista(v);
        if (e.size() > 1) {
            Fila.insert("Precio", e[0] / factor);
            Fila.insert("Descuento", e[1]);
        }
    }
    // Runs whatever the column, since the steps above may have changed the price or discount. For
    // example, 10 units at 2.5 with a 20 % discount give 25 * 0.8 = 20. When none of the three
    // differs from Anterior, the Importe in the row is kept.
    if (Cambio(Fila, Anterior, "Cantidad") || Cambio(Fila, Anterior, "Precio") || Cambio(Fila, Anterior, "Descuento")) {
        const TImporte importe = TImporte::DeDouble(Numero(Fila, "Cantidad") * Numero(Fila, "Precio")) *
                                 TImporte::DeDouble(1 - Numero(Fila, "Descuento") / 100);
        Fila.insert("Importe", importe.ADouble());
    }
    if (!GamaValida(Fila, Columna))
        falla(QStringLiteral("¡No existe el código de gama!"));
    return ok;
}

// An empty code returns an empty list without failing; an unknown one also shows the notice and
// clears Ok. Ok is never set to true here, so the caller must start it as true. Columnas goes into
// the text of the statement, and the callers read the result by position in that order.
QVariantList TServicioOrdenesTrabajo::OperacionTecleada(const QVariantMap& Fila, const QString& Columnas, bool& Ok)
{
    const QString codigo = Texto(Fila, "CodigoOperacion");
    if (codigo.isEmpty())
        return {};
    const TSqlResult r =
        Conexion().Execute(QStringLiteral("SELECT %1 FROM CODIGOOP WHERE Codigo = ?").arg(Columnas), {codigo});
    if (r.ok && !r.rows.isEmpty())
        return r.rows[0];
    MensajeAviso(QStringLiteral("¡No existe el código de operación!"));
    Ok = false;
    return {};
}

// The checks follow the column being left, so a supplier filled in by the operation is not looked
// up until its own column is checked.
bool TServicioOrdenesTrabajo::ValidarUnidadEXT(QVariantMap& Fila, const QString& Columna)
{
    bool ok = true;
    auto falla = [&ok](const QString& texto) {
        MensajeAviso(texto);
        ok = false;
    };
    if (Columna == QLatin1String("CodigoOperacion")) {
        const QVariantList op = OperacionTecleada(Fila, QStringLiteral("Descripcion, CodigoProceso, CodigoGama"), ok);
        if (!op.isEmpty()) {
            // The operation's process stands for the supplier who does the external work.
            Fila.insert("Descripcion", op[0]);
            // The process code is converted to a number because CodigoProveedor is handled as a
            // numeric code.
            Fila.insert("CodigoProveedor", NumeroValor(op[1]));
            Fila.insert("CodigoGama", op[2]);
        }
    }
    // There is no exception for an empty supplier, unlike in the commercial unit: code 0 is looked
    // up like any other.
    if (Columna == QLatin1String("CodigoProveedor") &&
        !Existe(QStringLiteral("SELECT Codigo FROM PROVEEDR WHERE Codigo = ?"), {Entero(Fila, "CodigoProveedor")}))
        falla(QStringLiteral("¡No existe el proveedor!"));
    if (!GamaValida(Fila, Columna))
        falla(QStringLiteral("¡No existe el código de gama!"));
    return ok;
}

// The operation is handled first because it may set TipoOperacion, which decides whether the
// remaining columns are looked at or the unit is treated as a control.
bool TServicioOrdenesTrabajo::ValidarUnidadINT(QVariantMap& Fila, const QString& Columna)
{
    bool ok = true;
    auto falla = [&ok](const QString& texto) {
        MensajeAviso(texto);
        ok = false;
    };
    if (Columna == QLatin1String("CodigoOperacion")) {
        const QVariantList op =
            OperacionTecleada(Fila, QStringLiteral("Descripcion, CodigoProceso, Tiempo, CodigoGama, Tipo"), ok);
        // Target columns in the order of the SELECT; the operation's Tipo lands in TipoOperacion.
        // With no operation found, op is empty and the loop leaves the row untouched.
        const QStringList campos = {"Descripcion", "CodigoProceso", "Tiempo", "CodigoGama", "TipoOperacion"};
        for (int i = 0; i < op.size(); ++i)
            Fila.insert(campos[i], op[i]);
    }
    // A control operation has its quantity forced to 0 and skips the rate and the checks of
    // process, operator and control range.
    if (Texto(Fila, "TipoOperacion") == kControl) {
        Fila.insert("Cantidad", 0);
    } else {
        // The unit's rate is the sum of the process centre's and the operator's: 12 and 18 give
        // 30. Both are read again each time, so a change of either code replaces the whole Tarifa
        // and not just its share.
        auto tarifa = [&] {
            const double cts = NumeroValor(Primero(Conexion().Execute(
                QStringLiteral("SELECT TarifaCTS FROM PROCESO WHERE Codigo = ?"), {Texto(Fila, "CodigoProceso")})));
            const double horaria = NumeroValor(Primero(Conexion().Execute(
                QStringLiteral("SELECT TarifaHoraria FROM OPERARIO WHERE Codigo = ?"), {Entero(Fila, "CodigoOperario")})));
            Fila.insert("Tarifa", cts + horaria);
        };
        if (Columna == QLatin1String("CodigoProceso")) {
            if (Existe(QStringLiteral("SELECT Codigo FROM PROCESO WHERE Codigo = ?"), {Texto(Fila, "CodigoProceso")}))
                tarifa();
            else
                falla(QStringLiteral("¡No existe el centro de proceso!"));
        }
        // The rate is worked out before the operator is checked, so clearing the operator (code 0)
        // updates it as well. Code 0 is accepted without a lookup.
        if (Columna == QLatin1String("CodigoOperario")) {
            tarifa();
            if (Entero(Fila, "CodigoOperario") != 0 &&
                !Existe(QStringLiteral("SELECT Codigo FROM OPERARIO WHERE Codigo = ?"), {Entero(Fila, "CodigoOperario")}))
                falla(QStringLiteral("¡No existe el código de operario!"));
        }
        if (!GamaValida(Fila, Columna))
            falla(QStringLiteral("¡No existe el código de gama!"));
    }
    // Read again after the operation may have filled it, and checked whatever the column. An empty
    // type is accepted.
    const QString tipo = Texto(Fila, "TipoOperacion");
    if (!tipo.isEmpty() && tipo != QLatin1String("Interna") && tipo != kControl)
        falla(QStringLiteral("¡ El valor de Tipo Operación no es válido !"));
    return ok;
}

// With no column given all three references are checked. None is optional: an empty unit or
// process and an operator 0 are looked up like any other value.
bool TServicioOrdenesTrabajo::ValidarObservacion(const QVariantMap& Fila, int NumeroOrden, const QString& Columna)
{
    bool ok = true;
    auto falla = [&ok](const QString& texto) {
        MensajeAviso(texto);
        ok = false;
    };
    if (Para(Columna, "UnidadInterna") &&
        !Existe(QStringLiteral("SELECT Unidad FROM UDADINT WHERE NumeroOrden = ? AND Unidad = ?"),
                {NumeroOrden, Texto(Fila, "UnidadInterna")}))
        falla(QStringLiteral("¡La Unidad no existe!"));
    if (Para(Columna, "CodigoOperario") &&
        !Existe(QStringLiteral("SELECT Codigo FROM OPERARIO WHERE Codigo = ?"), {Entero(Fila, "CodigoOperario")}))
        falla(QStringLiteral("¡El operario no existe!"));
    if (Para(Columna, "CodigoProceso") &&
        !Existe(QStringLiteral("SELECT Codigo FROM PROCESO WHERE Codigo = ?"), {Texto(Fila, "CodigoProceso")}))
        falla(QStringLiteral("¡El proceso no existe!"));
    return ok;
}

// ---- What the grids show ----

namespace
{
// The name columns of a unit kind, each a sub-select on the unit's code (U the unit's row or the
// bound codes), in the order of the fields they fill.
struct TNombreUnidad
{
    // A pointer to the field, so that LeerNombres can store the result column i through entry i
    // without a branch per unit kind.
    QString TCifrasUnidad::*Campo;
    // Each %1 stands before a code column: CifrasUnidades puts the alias "U." there, and
    // NombresUnidad replaces it together with the column name by a question mark.
    const char* Sql;
};
// The position in each list links a sub-select, its code in CodigosNombres and its column in the
// result, so the two functions must change together.
const QList<TNombreUnidad>& NombresTipo(TTipoUnidad Tipo)
{
    static const TNombreUnidad proveedor{&TCifrasUnidad::NombreProveedor,
                                         "(SELECT Nombre FROM PROVEEDR WHERE Codigo = %1CodigoProveedor)"};
    static const TNombreUnidad operacion{&TCifrasUnidad::DescripcionOperacion,
                                         "(SELECT Descripcion FROM CODIGOOP WHERE Codigo = %1CodigoOperacion)"};
    static const TNombreUnidad proceso{&TCifrasUnidad::DescripcionProceso,
                                       "(SELECT Descripcion FROM PROCESO WHERE Codigo = %1CodigoProceso)"};
    // The second condition leaves the name null for operator 0, which means none. It makes this
    // the one sub-select with its code in two places.
    static const TNombreUnidad operario{&TCifrasUnidad::NombreOperario,
                                        "(SELECT Nombre FROM OPERARIO WHERE Codigo = %1CodigoOperario AND "
                                        "%1CodigoOperario <> 0)"};
    static const QList<TNombreUnidad> com{proveedor}, ext{proveedor, operacion}, inte{operacion, proceso, operario};
    return Tipo == TTipoUnidad::COM ? com : Tipo == TTipoUnidad::EXT ? ext : inte;
}
// The code columns the names of a kind are read from, in the order of NombresTipo.
QStringList CodigosNombres(TTipoUnidad Tipo)
{
    // NombresUnidad searches sub-select i for "%1" followed by code i; in another order nothing
    // would be replaced and the statement would keep its %1.
    if (Tipo == TTipoUnidad::COM)
        return {"CodigoProveedor"};
    if (Tipo == TTipoUnidad::EXT)
        return {"CodigoProveedor", "CodigoOperacion"};
    return {"CodigoOperacion", "CodigoProceso", "CodigoOperario"};
}
// Desde is the column where the names begin: 1 in CifrasUnidades, whose column 0 is the unit, and
// 0 in NombresUnidad. A short row leaves the remaining fields as they were.
void LeerNombres(TTipoUnidad Tipo, const QVariantList& Fila, int Desde, TCifrasUnidad& Cifras)
{
    const QList<TNombreUnidad>& nombres = NombresTipo(Tipo);
    for (int i = 0; i < nombres.size() && Desde + i < Fila.size(); ++i)
        Cifras.*(nombres[i].Campo) = TextoValorRecortado(Fila[Desde + i]);
}
} // namespace

// Names for the units of an order come from one statement, and the degrees of progress, when asked
// for, from one further call for the whole list, so the grid needs no query per row. The result is
// keyed by the trimmed unit.
QHash<QString, TCifrasUnidad> TServicioOrdenesTrabajo::CifrasUnidades(TTipoUnidad Tipo, int NumeroOrden, bool ConGrados)
{
    QHash<QString, TCifrasUnidad> cifras;
    QStringList columnas{QStringLiteral("U.Unidad")};
    // arg() replaces every %1 of the text at once, so the operator's sub-select gets the alias in
    // both places.
    for (const TNombreUnidad& n : NombresTipo(Tipo))
        columnas << QString::fromLatin1(n.Sql).arg(QStringLiteral("U."));
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT %1 FROM %2 U WHERE U.NumeroOrden = ?")
                                                .arg(columnas.join(QStringLiteral(", ")), TablaUnidad(Tipo)),
                                            {NumeroOrden});
    QStringList unidades;
    for (const QVariantList& f : r.rows) {
        const QString unidad = TextoValorRecortado(f.value(0));
        LeerNombres(Tipo, f, 1, cifras[unidad]);
        unidades << unidad;
    }
    // Without units there is nothing to ask for, so the call is skipped.
    if (ConGrados && !unidades.isEmpty()) {
        const QHash<QString, QString> grados = m_fabricacion.GradosAvanceUnidades(NumeroOrden, Tipo, unidades);
        // The operator [] creates a missing entry, so a key that differed from the trimmed unit
        // would add an entry with no names.
        for (auto it = grados.cbegin(); it != grados.cend(); ++it)
            cifras[it.key()].GradoAvance = it.value();
    }
    return cifras;
}

// Gets the names for one row from the codes it holds at the moment, without reading the unit's
// table, so it also works for a row that is not stored yet.
TCifrasUnidad TServicioOrdenesTrabajo::NombresUnidad(TTipoUnidad Tipo, const QVariantMap& Fila)
{
    QStringList columnas;
    QVariantList valores;
    const QStringList codigos = CodigosNombres(Tipo);
    // For an external unit the statement becomes SELECT (SELECT Nombre FROM PROVEEDR WHERE Codigo
    // = ?), (SELECT Descripcion FROM CODIGOOP WHERE Codigo = ?).
    for (int i = 0; i < codigos.size(); ++i) {
        const QString sql = QString::fromLatin1(NombresTipo(Tipo)[i].Sql);
        // Each code is bound once per place it stands in its sub-select.
        columnas << QString(sql).replace(QStringLiteral("%1") + codigos[i], QStringLiteral("?"));
        // Supplier and operator are bound as whole numbers, operation and process as trimmed text,
        // the same types the checks use for them.
        const QVariant codigo = codigos[i] == QLatin1String("CodigoProveedor") ||
                                        codigos[i] == QLatin1String("CodigoOperario")
                                    ? QVariant(static_cast<int>(NumeroValor(Fila.value(codigos[i]))))
                                    : QVariant(TextoValorRecortado(Fila.value(codigos[i])));
        // Values must follow the order of the question marks. An internal unit binds four for its
        // three codes: operation, process, and the operator twice.
        for (int k = 0; k < sql.count(QStringLiteral("%1")); ++k)
            valores << codigo;
    }
    TCifrasUnidad c;
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")), valores);
    if (r.ok && !r.rows.isEmpty())
        LeerNombres(Tipo, r.rows[0], 0, c);
    return c;
}

QVariantMap TServicioOrdenesTrabajo::NombresCabecera(const QVariantMap& Fila)
{
    // Three independent sub-selects in one row, so an unknown code leaves its own name null
    // without affecting the others.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT (SELECT Nombre FROM CLIENTE WHERE Codigo = ?), "
                       "(SELECT Descripcion FROM ARTICULO WHERE Codigo = ?), "
                       "(SELECT Nombre FROM OPERARIO WHERE Codigo = ?)"),
        {Entero(Fila, "CodigoCliente"), Texto(Fila, "CodigoArticulo"), Entero(Fila, "OperarioDirectorProyecto")});
    // value() returns an empty default outside the range, so after a failed statement the three
    // names are still present in the map.
    const QVariantList f = r.ok ? r.rows.value(0) : QVariantList();
    return {{"NombreCliente", TextoValorRecortado(f.value(0))},
            {"DescripcionArticulo", TextoValorRecortado(f.value(1))},
            {"NombreDirectorProyecto", TextoValorRecortado(f.value(2))}};
}

// ---- Writing ----

QString TServicioOrdenesTrabajo::MotivoSinReapertura()
{
    return QStringLiteral("No tiene autorización para Reabrir OF Cerradas");
}

// An optional hook called before a step with the step's name. If it throws a std::exception, the
// save or deletion in progress ends the same way as with a failed statement.
void TServicioOrdenesTrabajo::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

// Throws the database's message when the statement fails. It must therefore run inside a try block
// such as those of the saves and deletions, where the exception leaves before Confirmar is
// reached.
void TServicioOrdenesTrabajo::Escribir(const char* Nombre, const QString& Sql, const QVariantList& Valores)
{
    Paso(Nombre);
    const TSqlResult r = Conexion().Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

void TServicioOrdenesTrabajo::Relinkar(int NumeroOrden, const QString& Anterior, const QString& Nuevo)
{
    // Going from "10/1,10/2," to "10/2,10/3," releases 10/1 and writes the order on 10/2 and 10/3.
    // An empty new text releases the whole previous list, which is how EliminarOrden uses it.
    QList<std::pair<int, int>> antes, ahora;
    LineasPedido(Anterior, antes);
    LineasPedido(Nuevo, ahora);
    // A line dropped from the list loses the link only while it still carries this order.
    for (const auto& [registro, linea] : antes)
        if (!ahora.contains(std::make_pair(registro, linea)))
            Escribir("desenlace", QStringLiteral("UPDATE LPEDIDO SET NumeroOrden = 0 WHERE NumeroRegistro = ? AND "
                                                 "Linea = ? AND NumeroOrden = ?"),
                     {registro, linea, NumeroOrden});
    // The link is written whatever order the line carried before, so the last order saved holds
    // it. That is why the release above also tests NumeroOrden: it must not clear a link another
    // order has since taken.
    for (const auto& [registro, linea] : ahora)
        Escribir("enlace", QStringLiteral("UPDATE LPEDIDO SET NumeroOrden = ? WHERE NumeroRegistro = ? AND Linea = ?"),
                 {NumeroOrden, registro, linea});
}

void TServicioOrdenesTrabajo::Reescalar(int NumeroOrden, double Q0, double Q1)
{
    ReescalarUnidades(QString(), QStringLiteral("NumeroOrden"), NumeroOrden, Q0, Q1);
}

// Multiplies the units by Q1 / Q0. From 2 to 5 the ratio is 2.5: a commercial unit of 4 with
// amount 100 becomes 10 with 250, and an internal time of 3 becomes 7.5. Sufijo and Clave become
// part of the statement's text, so they must be names fixed in the program; Valor is bound.
void TServicioOrdenesTrabajo::ReescalarUnidades(const QString& Sufijo, const QString& Clave, const QVariant& Valor,
                                                double Q0, double Q1)
{
    // Without a positive starting quantity there is no usable ratio, so the units stay as they
    // are.
    if (Q0 <= 0)
        return;
    const QString donde = QStringLiteral(" WHERE %1 = ?").arg(Clave);
    const QVariantList v{Q1 / Q0, Valor};
    // The ratio is bound twice because both quantity and amount grow with it; unit price and
    // discount do not change.
    Escribir("reescala", QStringLiteral("UPDATE UDADCOM%1 SET Cantidad = Cantidad * ?, Importe = Importe * ?").arg(Sufijo) + donde,
             {Q1 / Q0, Q1 / Q0, Valor});
    Escribir("reescala", QStringLiteral("UPDATE UDADEXT%1 SET Cantidad = Cantidad * ?").arg(Sufijo) + donde, v);
    // An internal unit grows in time, and its Cantidad is left alone.
    Escribir("reescala", QStringLiteral("UPDATE UDADINT%1 SET Tiempo = Tiempo * ?").arg(Sufijo) + donde, v);
}

// An empty Anterior marks a new order. Permission and checks come before the transaction, so their
// notices never wait with it open. On success Fila receives the saved values, including the final
// number; on a failed write it keeps only what the checks put in it.
TResultadoOrdenTrabajo TServicioOrdenesTrabajo::GrabarCabecera(QVariantMap& Fila, const QVariantMap& Anterior,
                                                               bool PuedeReabrir)
{
    TResultadoOrdenTrabajo res;
    const bool nueva = Anterior.isEmpty();
    if (!ReaperturaPermitida(Fila, Anterior, PuedeReabrir)) {
        res.Error = MotivoSinReapertura();
        return res;
    }
    if (!ValidarCabecera(Fila, Anterior, {})) {
        res.Error = QStringLiteral("¡ Algunos datos no han sido registrados !. Inténtelo de nuevo.");
        return res;
    }
    // Work goes on in a copy, so the number tried and the inherited manager reach the caller's row
    // only after the transaction is confirmed.
    QVariantMap fila = Fila;
    // An order under a main order with no project manager of its own takes the main order's.
    if (Entero(fila, "OrdenPrincipal") != 0 && Entero(fila, "OperarioDirectorProyecto") == 0)
        fila.insert("OperarioDirectorProyecto",
                    NumeroValor(Primero(Conexion().Execute(
                        QStringLiteral("SELECT OperarioDirectorProyecto FROM ORDENF WHERE NumeroOrden = ?"),
                        {Entero(fila, "OrdenPrincipal")}))));
    // This is the order number asked for, not the customer's NumeroPedido. For an existing order
    // it is the key of the update.
    const qint64 pedido = Entero(fila, "NumeroOrden");
    try {
        TTransaccion t(m_db);
        qint64 numero = pedido;
        if (nueva) {
            Paso("cabecera");
            // Numbers are tried upwards from the one requested: for 500, attempt 2 proposes 502.
            // Past 999999999 the function returns -1 instead of a number.
            const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(
                [pedido](int intento) { return pedido + intento <= 999999999 ? pedido + intento : -1; },
                [&](qint64 n) {
                    // The number being tried goes into the row before the values are collected, so
                    // the inserted key is the one under test.
                    fila.insert("NumeroOrden", n);
                    return Conexion().Execute(Insercion(QStringLiteral("ORDENF"), kColumnasCabecera),
                                              Valores(kColumnasCabecera, fila));
                },
                20);
            if (!r.Ok())
                throw std::runtime_error((r.SinNumero ? QStringLiteral("¡ El valor debe estar entre 1 y 999999999 !")
                                                      : r.Motivo())
                                             .toStdString());
            numero = r.Numero;
        } else {
            // The key is left out of SET and bound last, to match the single question mark of the
            // WHERE.
            QStringList sets;
            for (const QString& c : kColumnasCabecera.mid(1))
                sets << c + QStringLiteral(" = ?");
            Escribir("cabecera",
                     QStringLiteral("UPDATE ORDENF SET %1 WHERE NumeroOrden = ?").arg(sets.join(QStringLiteral(", "))),
                     Valores(kColumnasCabecera.mid(1), fila) << pedido);
        }
        // Runs after the number is settled, because the customer order lines must point to the
        // final one, and inside the same transaction, so header, links and units change together.
        EscribirDependientesCabecera(static_cast<int>(numero), Anterior, fila);
        if (!t.Confirmar())
            throw std::runtime_error("¡ Algunos datos no han sido registrados !. Inténtelo de nuevo.");
        res.Numero = numero;
        // Only a new order can end up with another number: if 500 was taken and 501 was free, the
        // result carries 501 and the user is told below.
        res.NumeroCambiado = nueva && numero != pedido;
    } catch (const std::exception& e) {
        res.Error = QString::fromStdString(e.what());
        return res;
    }
    // Reached only after the confirmation; the caller's row now has the definitive number.
    Fila = fila;
    res.Ok = true;
    if (res.NumeroCambiado)
        MensajeInformacion(QStringLiteral("El número %1 ya estaba en uso; la orden se ha grabado con el número %2.")
                               .arg(pedido)
                               .arg(res.Numero));
    return res;
}

void TServicioOrdenesTrabajo::EscribirDependientesCabecera(int Numero, const QVariantMap& Anterior,
                                                           const QVariantMap& Fila)
{
    // A new order has no earlier lines to release and no earlier quantity to rescale from.
    const bool nueva = Anterior.isEmpty();
    Relinkar(Numero, nueva ? QString() : Texto(Anterior, "NumeroPedido"), Texto(Fila, "NumeroPedido"));
    // The parameter Numero hides the helper function of the same name, hence the :: in front of
    // the calls.
    if (!nueva && Cambio(Fila, Anterior, "Cantidad"))
        Reescalar(Numero, ::Numero(Anterior, "Cantidad"), ::Numero(Fila, "Cantidad"));
}

bool TServicioOrdenesTrabajo::ReaperturaPermitida(const QVariantMap& Fila, const QVariantMap& Anterior,
                                                  bool PuedeReabrir)
{
    // Refused only when a stored order goes from Cerrada to Abierta without the permission; new
    // orders and other changes pass.
    return PuedeReabrir || Anterior.isEmpty() || Texto(Anterior, "Situacion") != kCerrada ||
           Texto(Fila, "Situacion") != kAbierta;
}

// The row is written without checks, so the ValidarUnidad functions have to run before it. An
// update finds the unit by the order and unit in the row itself, so it cannot rename a unit.
TResultadoOrdenTrabajo TServicioOrdenesTrabajo::GrabarUnidad(TTipoUnidad Tipo, const QVariantMap& Fila, bool Nueva)
{
    TResultadoOrdenTrabajo res;
    const QStringList& columnas = ColumnasUnidad(Tipo);
    try {
        TTransaccion t(m_db);
        if (Nueva) {
            Escribir("unidad", Insercion(TablaUnidad(Tipo), columnas), Valores(columnas, Fila));
        } else {
            QStringList sets;
            // The two key columns are skipped here and bound after the other values, in the order
            // of the WHERE.
            for (const QString& c : columnas.mid(2))
                sets << c + QStringLiteral(" = ?");
            Escribir("unidad",
                     QStringLiteral("UPDATE %1 SET %2 WHERE NumeroOrden = ? AND Unidad = ?")
                         .arg(TablaUnidad(Tipo), sets.join(QStringLiteral(", "))),
                     Valores(columnas.mid(2), Fila) << Fila.value("NumeroOrden") << Fila.value("Unidad"));
        }
        if (!t.Confirmar())
            throw std::runtime_error("¡ Algunos datos no han sido registrados !. Inténtelo de nuevo.");
    } catch (const std::exception& e) {
        res.Error = QString::fromStdString(e.what());
        return res;
    }
    res.Numero = Entero(Fila, "NumeroOrden");
    res.Ok = true;
    return res;
}

bool TServicioOrdenesTrabajo::InformesOrdenesActivos()
{
    // The setting comes from the first PARACALI row by IdRegistro, and only the exact text "SI"
    // turns the reports on.
    return TextoValorRecortado(Primero(Conexion().Execute(
               QStringLiteral("SELECT GenerarInfInspOF FROM PARACALI ORDER BY IdRegistro")))) == QLatin1String("SI");
}

int TServicioOrdenesTrabajo::GenerarInformeDocumento(const QString& Documento)
{
    // When the GenerarInforme function is set it takes the place of the production module and
    // receives the same arguments.
    if (GenerarInforme)
        return GenerarInforme(Documento, QStringLiteral("Generar"));
    TMDProduccion produccion(m_db);
    return produccion.GenerarInformeInspeccion(Documento, QStringLiteral("Generar"));
}

bool TServicioOrdenesTrabajo::GenerarInformesUnidad(TTipoUnidad Tipo, int NumeroOrden, const QString& Unidad,
                                                    const QString& CodigoGama)
{
    // A unit without a control range gets no report. True means that generation was requested; the
    // number returned by the call is not passed on.
    if (CodigoGama.trimmed().isEmpty() || !InformesOrdenesActivos())
        return false;
    GenerarInformeDocumento(DocumentoUnidad(Tipo, NumeroOrden, Unidad));
    return true;
}

int TServicioOrdenesTrabajo::GenerarInformesOrden(int NumeroOrden)
{
    // Returns 0 when the reports are turned off.
    return InformesOrdenesActivos() ? GenerarInformeDocumento(DocumentoOrden(NumeroOrden)) : 0;
}

QString TServicioOrdenesTrabajo::DocumentoOrden(int NumeroOrden)
{
    // Order 25 gives "OT:25", the form EliminarOrden builds to find the order's own reports.
    return QStringLiteral("OT:") + QString::number(NumeroOrden);
}

QString TServicioOrdenesTrabajo::PreguntaInformesUnidad(TTipoUnidad Tipo)
{
    return Tipo == TTipoUnidad::COM
               ? QStringLiteral("¿Desea emitir los Informes de Inspección de la Unidad Comercial ahora?")
           : Tipo == TTipoUnidad::EXT
               ? QStringLiteral("¿Desea emitir los Informes de Inspección de la Unidad Externa ahora?")
               : QStringLiteral("¿Desea emitir los Informes de Inspección de la Unidad Interna ahora?");
}

// ---- Deleting ----

bool TServicioOrdenesTrabajo::EliminarInformes(const QStringList& Documentos)
{
    // Stops at the first report that cannot be deleted. The caller must then throw, so that the
    // reports already deleted are not confirmed with the rest.
    TMDProduccion produccion(m_db);
    for (const QString& d : Documentos) {
        Paso("informes");
        if (!produccion.EliminarInformeInspeccion(d))
            return false;
    }
    return true;
}

// First come the refusals (parts, receipts, finished inspections), then the question about
// reports, and only then the transaction. Multiple suppresses the question and takes it as
// answered yes.
TResultadoOrdenTrabajo TServicioOrdenesTrabajo::EliminarOrden(int n, bool Multiple)
{
    TResultadoOrdenTrabajo res;
    res.Numero = n;
    auto rechazo = [&](const QString& motivo) {
        res.Error = motivo;
        MensajeAviso(motivo);
        MensajeAviso(kNoPuedeEliminarse);
        return res;
    };
    const QString texto = QString::number(n);
    // Work parts, material parts, or goods receipt lines whose article code is an external unit of
    // this order each block the deletion.
    if (Existe(QStringLiteral("SELECT NumeroOrden FROM PARTEF WHERE NumeroOrden = ?"), {n}) ||
        Existe(QStringLiteral("SELECT NumeroOrden FROM PARTMATF WHERE NumeroOrden = ?"), {n}) ||
        Existe(QStringLiteral("SELECT NumeroRegistro FROM LENTRADA WHERE CodigoArticulo LIKE ? ESCAPE '\\'"),
               {PatronUnidades("UE:", n)}))
        return rechazo(QStringLiteral("No se puede eliminar la orden: ") + texto +
                       QStringLiteral(" por tener partes asociados. Debe eliminarlos previamente."));
    const QStringList documentos = {"OT:" + texto, "UI:" + texto, "UE:" + texto, "UC:" + texto};
    // The outer parentheses keep the four alternatives together; without them the Estado condition
    // added below would apply to the last one only.
    const QString sqlInformes = QStringLiteral(
        "SELECT NumeroInforme FROM INSPECC WHERE (NumeroDocumento = ? OR NumeroDocumento LIKE ? ESCAPE '\\' OR "
        "NumeroDocumento LIKE ? ESCAPE '\\' OR NumeroDocumento LIKE ? ESCAPE '\\')");
    // In the order of the question marks: the order's own document is matched exactly, the units
    // by a pattern per kind.
    const QVariantList patrones{documentos[0], PatronUnidades("UI:", n), PatronUnidades("UE:", n),
                                PatronUnidades("UC:", n)};
    if (Existe(sqlInformes + QStringLiteral(" AND Estado = 'Terminado'"), patrones))
        return rechazo(QStringLiteral("No se puede eliminar la orden: ") + texto +
                       QStringLiteral(" por tener (o alguna de sus unidades) Inspecciones cumplimentadas."));
    // The question comes before anything changes, so that the answer is all there is to wait for.
    const bool informes = Existe(sqlInformes, patrones) &&
                          (Multiple || Confirmado(QStringLiteral(
                                           "¿ Desea eliminar las Inspecciones asociadas a la Orden y todas las Unidades ?")));
    // Answering no does not cancel anything: the order is deleted and its reports stay.
    try {
        TTransaccion t(m_db);
        // The list of customer lines is read from ORDENF, so the links must be released before the
        // order's row is deleted.
        Relinkar(n,
                 TextoValorRecortado(Primero(
                     Conexion().Execute(QStringLiteral("SELECT NumeroPedido FROM ORDENF WHERE NumeroOrden = ?"), {n}))),
                 {});
        for (const char* tabla : {"UDADCOM", "UDADEXT", "UDADINT"})
            Escribir("unidades", QStringLiteral("DELETE FROM %1 WHERE NumeroOrden = ?").arg(QLatin1String(tabla)), {n});
        if (informes && !EliminarInformes(documentos))
            throw std::runtime_error(kNoPuedeEliminarse.toStdString());
        // The notices are kept and only lose their reference to the order.
        Escribir("aviso", QStringLiteral("UPDATE AVISO SET NumeroOrden = 0 WHERE NumeroOrden = ?"), {n});
        Escribir("orden", QStringLiteral("DELETE FROM ORDENF WHERE NumeroOrden = ?"), {n});
        if (!t.Confirmar())
            throw std::runtime_error(kNoPuedeEliminarse.toStdString());
    } catch (const std::exception&) {
        // The cause of the failure is not passed on; the user gets the general notice whichever
        // step threw.
        res.Error = kNoPuedeEliminarse;
        MensajeAviso(kNoPuedeEliminarse);
        return res;
    }
    res.Ok = true;
    return res;
}

TResultadoOrdenTrabajo TServicioOrdenesTrabajo::EliminarUnidad(TTipoUnidad Tipo, int n, const QString& Unidad,
                                                               bool Multiple)
{
    TResultadoOrdenTrabajo res;
    res.Numero = n;
    const QString documento = DocumentoUnidad(Tipo, n, Unidad);
    const QString nombre = Tipo == TTipoUnidad::COM ? QStringLiteral("Unidad Comercial")
                           : Tipo == TTipoUnidad::EXT ? QStringLiteral("Unidad Exterior")
                                                      : QStringLiteral("Unidad Interna");
    // A unit has a single document, so equality is enough here, with no pattern. Finished
    // inspections block the deletion before anything is asked.
    if (Existe(QStringLiteral("SELECT NumeroInforme FROM INSPECC WHERE NumeroDocumento = ? AND Estado = 'Terminado'"),
               {documento})) {
        res.Error = QStringLiteral("No se puede eliminar la orden: %1 porque la %2 %3 tiene Inspecciones cumplimentadas.")
                        .arg(n)
                        .arg(nombre, Unidad);
        MensajeAviso(res.Error);
        return res;
    }
    // The question appears only if the unit has reports and the deletion is not a multiple one. A
    // no keeps the reports while the unit is still deleted.
    const bool informes =
        Existe(QStringLiteral("SELECT NumeroInforme FROM INSPECC WHERE NumeroDocumento = ?"), {documento}) &&
        (Multiple || Confirmado(QStringLiteral("¿ Desea eliminar las Inspecciones asociadas a la %1 ?").arg(nombre)));
    try {
        TTransaccion t(m_db);
        Escribir("unidad", QStringLiteral("DELETE FROM %1 WHERE NumeroOrden = ? AND Unidad = ?").arg(TablaUnidad(Tipo)),
                 {n, Unidad});
        // The text of this exception is never shown; it serves to leave the block before
        // Confirmar, and the handler gives its own notice.
        if (informes && !EliminarInformes({documento}))
            throw std::runtime_error("informes");
        if (!t.Confirmar())
            throw std::runtime_error("confirmar");
    } catch (const std::exception&) {
        res.Error = QStringLiteral("¡No ha sido posible eliminar la línea!");
        MensajeAviso(res.Error);
        return res;
    }
    res.Ok = true;
    return res;
}
