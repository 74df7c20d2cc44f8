/*
 * Carries out the order window's actions: each one checks rights where needed, asks its questions,
 * and then hands the work to the production or purchasing module or writes it itself. Finishing,
 * closing and reopening pass through EnTransaccionDeVentana, which refuses to start inside another
 * transaction. A purchase goes from the duplicate check in PedidoExistente, through the choice of
 * order and delivery date, to the request built by Peticion and the purchasing module. The
 * exchange of an alternative operation builds both rows' values from one column table and writes
 * them in a single transaction. The helpers in namespace aof read fields out of the window's rows
 * by column name.
 */
#include "production/core/AccionesOrdenFabricacion.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "production/core/OrdenesFabricacion.h"
#include "production/core/TMDProduccion.h"
#include "stock/TMDAlmacen.h"

namespace aof
{

const QString kNO = QStringLiteral("NO");
const QString kExterna = QStringLiteral("Externa");

// Asks with "NO" as the default: false only for "NO" (anything else goes on).
bool NoRechazado(const QString& Texto)
{
    // The comparison is exact: an empty reply or any text other than "NO" counts as consent.
    QString respuesta;
    MensajeConfirmacion(Texto, kNO, respuesta);
    return respuesta != kNO;
}

QString Texto(const QVariantMap& Fila, const char* Campo)
{
    return TextoValor(Fila.value(QLatin1String(Campo)));
}

QString TextoRecortado(const QVariantMap& Fila, const char* Campo)
{
    return Texto(Fila, Campo).trimmed();
}

double Numero(const QVariantMap& Fila, const char* Campo)
{
    return NumeroValor(Fila.value(QLatin1String(Campo)));
}

// Drops any fraction, so 10.9 gives 10; meant for columns that hold whole numbers.
int Entero(const QVariantMap& Fila, const char* Campo)
{
    return int(Numero(Fila, Campo));
}

// Gives "OF:1234/10" for order 1234 and sequence 10. Peticion puts this text in the purchase
// request and PedidoExistente searches LPEDIDOC by it, so a change of format would stop earlier
// purchases from being found.
QString DestinoOperacion(int NumeroOrden, const QString& Secuencia)
{
    return QStringLiteral("OF:") + QString::number(NumeroOrden) + QLatin1Char('/') + Secuencia;
}

// A whole number typed or held as text; none when it is not one.
std::optional<qint64> EnteroTexto(const QString& Texto)
{
    // Surrounding blanks are accepted, so " 42 " gives 42, while "", "12a" and "1.000" give none.
    bool ok = false;
    const qint64 n = Texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString FechaTexto(const QDate& Fecha)
{
    return Fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace aof

const QString TAccionesOrdenFabricacion::kProcesoReabrir = QStringLiteral("Reabrir OF Cerradas");
const QString TAccionesOrdenFabricacion::kProgramaPedidosCompra = QStringLiteral("Introducción de Pedidos a Proveedor");

// Produccion is held by reference and Compras by plain pointer, so both must outlive this object;
// neither is deleted here.
TAccionesOrdenFabricacion::TAccionesOrdenFabricacion(TMDProduccion& Produccion, TMDCompras* Compras)
    : m_produccion(Produccion)
    , m_compras(Compras)
{
    // Both default checks read ModuloDatos and CodigoUsuarioActivo when they are called, not when
    // they are built, so a later change of user is followed. A caller may replace either function.
    ProcesoAutorizado = [](const QString& Proceso) {
        return !ModuloDatos || ModuloDatos->EsProcesoAutorizado(CodigoUsuarioActivo, Proceso);
    };
    ProgramaAutorizado = [](const QString& Programa) {
        return !ModuloDatos ||
               ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, Programa, QStringLiteral("Silenciosa"));
    };
}

TAccionesOrdenFabricacion::~TAccionesOrdenFabricacion() = default;

TSqlConnection& TAccionesOrdenFabricacion::Conexion()
{
    return m_produccion.Conexion();
}

TXOQDatabase* TAccionesOrdenFabricacion::Database()
{
    return m_produccion.Database();
}

// A module passed to the constructor is used as it is. Otherwise the first call creates one,
// m_comprasPropias owns it and m_compras points to it, so later calls return the same object.
TMDCompras& TAccionesOrdenFabricacion::Compras()
{
    if (!m_compras) {
        m_comprasPropias = std::make_unique<TMDCompras>(Database());
        m_compras = m_comprasPropias.get();
    }
    return *m_compras;
}

// ---------------------------------------------------------------------------------------------
// The order as a whole

std::optional<int> TAccionesOrdenFabricacion::PedirOperario()
{
    // The configured default operator is only a proposal in the prompt. Clearing the text cancels
    // without a notice, whereas a code that cannot be confirmed gives one.
    QString respuesta = TextoValorRecortado(m_produccion.Parametro(QStringLiteral("OperarioPorDefecto")));
    MensajePeticion(QStringLiteral("Introduzca el Código de Operario al que desea asignar los partes: "), respuesta);
    if (respuesta.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<qint64> codigo = aof::EnteroTexto(respuesta);
    // The query runs only when the reply is a whole number; otherwise an empty result stands in.
    // The test below looks at codigo first, so text, a failed query and an unknown operator all
    // end in the same notice.
    const TSqlResult r = codigo ? Conexion().Execute(QStringLiteral("SELECT Codigo FROM OPERARIO WHERE Codigo = ?"),
                                                      {*codigo})
                                : TSqlResult();
    if (!codigo || !r.ok || r.rows.isEmpty()) {
        MensajeAviso(QStringLiteral("¡No existe el operario!"));
        return std::nullopt;
    }
    return int(*codigo);
}

// The bool tells whether the work was committed. The order actions ignore it and answer true,
// because their own result means that the data module was reached, not that it succeeded.
bool TAccionesOrdenFabricacion::EnTransaccionDeVentana(const std::function<bool()>& Llamada)
{
    TXOQDatabase* db = Database();
    // Another transaction of the program would take this work into its own fate.
    if (db->InTransaction()) {
        MensajeAviso(QStringLiteral("¡ Hay otra transacción activa en curso !. Debe finalizarla previamente."));
        return false;
    }
    // When Llamada answers false the work is undone with no notice from here; only a failed commit
    // or an exception is reported at this point. On an exception, t is destroyed before the catch
    // block runs, so the notice does not wait on the user with the transaction object still alive.
    try {
        TTransaccion t(db);
        if (!Llamada())
            return t.Fallar();
        if (!t.Confirmar()) {
            MensajeAviso(QStringLiteral("¡ La transacción no ha sido completada !. Inténtelo de nuevo."));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        MensajeAviso(QStringLiteral("¡ La transacción no ha sido completada !. Inténtelo de nuevo. ") +
                     QString::fromUtf8(e.what()));
        return false;
    }
}

// Confirmation, operator, date and mode are all settled before the transaction starts; giving up
// at the confirmation, the operator or the date returns false with nothing written.
bool TAccionesOrdenFabricacion::FinalizarOperaciones(int NumeroOrden)
{
    if (!aof::NoRechazado(QStringLiteral("¿Está seguro de querer finalizar todas las operaciones de la orden indicada?")))
        return false;
    const std::optional<int> operario = PedirOperario();
    if (!operario)
        return false;
    // Today is proposed as dd/MM/yyyy text, which the user may overwrite; an empty or invalid date
    // ends the action.
    QString fecha = aof::FechaTexto(Reloj::Hoy());
    MensajePeticion(QStringLiteral("Introduzca la Fecha de los Partes: "), fecha);
    if (fecha.trimmed().isEmpty() || !EsFechaValida(fecha, QStringLiteral("Fecha Partes")))
        return false;
    // The answer only selects the mode text handed to CerrarOperaciones. Declining standard data
    // does not cancel the action, it finishes the operations in the other mode.
    const QString modo = Confirmado(QStringLiteral("¿Desea finalizar las operaciones con datos estándar?"))
                             ? QStringLiteral("Finalizar Operacion con Datos Standard")
                             : QStringLiteral("Finalizar Operacion");
    // The typed text is reduced to its date and then set to the start of that day, so a time of
    // day typed with it has no effect.
    const QDateTime dia = InicioDia(TextoAFechaHora(fecha).date());
    EnTransaccionDeVentana([&] { return m_produccion.CerrarOperaciones(NumeroOrden, *operario, dia, modo); });
    return true;
}

// Works like FinalizarOperaciones, but the date may stay empty and the mode decides whether direct
// costs are charged.
bool TAccionesOrdenFabricacion::CerrarOrden(int NumeroOrden)
{
    if (!aof::NoRechazado(QStringLiteral("¿Está seguro de querer cerrar la orden?")))
        return false;
    const std::optional<int> operario = PedirOperario();
    if (!operario)
        return false;
    // The empty date makes the data module take the day of the order's last work part.
    QDateTime fecha;
    // Only a negative answer leads to the date prompt, which starts from today; cancelling that
    // prompt ends the whole action.
    if (!Confirmado(QStringLiteral("¿Desea asignar la fecha del último parte como Fecha de Finalización de la OF?"))) {
        QDate dia = Reloj::Hoy();
        if (!PedirFecha(QStringLiteral("Introduzca la Fecha de Finalización de la OF: "), dia))
            return false;
        fecha = InicioDia(dia);
    }
    // Asked before the transaction begins, as every other prompt: none waits on the user.
    const QString modo =
        Confirmado(QStringLiteral("¿Desea imputar los costes directos de la orden al coste del producto final?"))
            ? QStringLiteral("Imputar Costes Directos")
            : QString();
    EnTransaccionDeVentana([&] { return m_produccion.CerrarOrden(NumeroOrden, *operario, fecha, modo); });
    return true;
}

bool TAccionesOrdenFabricacion::ReabrirOrden(int NumeroOrden)
{
    // An empty function object counts as no permission, and testing it first avoids the exception
    // that calling an empty std::function raises. The right is checked before the question, so a
    // user without it is not asked to confirm.
    if (!ProcesoAutorizado || !ProcesoAutorizado(kProcesoReabrir)) {
        MensajeInformacion(QStringLiteral("No tiene autorización para Reabrir OF Cerradas"));
        return false;
    }
    if (!aof::NoRechazado(QStringLiteral("¿Está seguro de querer reabrir la orden?")))
        return false;
    // One transaction, as closing: the order never stays open with its rows closed.
    EnTransaccionDeVentana([&] { return m_produccion.ReabrirOrden(NumeroOrden); });
    return true;
}

bool TAccionesOrdenFabricacion::ModificarCantidadLanzada(int NumeroOrden, const QString& Pedido)
{
    if (!aof::NoRechazado(QStringLiteral("¿Está seguro de querer modificar la cantidad lanzada de la orden indicada?")))
        return false;
    // Adds up the customer-order quantities to propose a new one: lines of 40 and 60 propose 100.
    // Entries without a line reference and lines that cannot be read add nothing, so a text naming
    // no usable line proposes 0.
    double pedida = 0;
    for (const auto& item : TOrdenesFabricacion::LineasPedido(Pedido)) {
        if (!item.second)
            continue;
        const TSqlResult r = Conexion().Execute(
            QStringLiteral("SELECT Cantidad FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
            {item.second->NumeroRegistro, item.second->Linea});
        if (r.ok && !r.rows.isEmpty())
            pedida += NumeroValor(r.rows[0][0]);
    }
    // Written and read in the program's own number format, whatever the machine's.
    QString respuesta = ValorATexto(QVariant(pedida));
    MensajePeticion(QStringLiteral("Introduzca la nueva cantidad: "), respuesta);
    if (respuesta.trimmed().isEmpty())
        return false;
    // From here on the typed quantity counts; the sum above was only the proposal.
    const double cantidad = TextoANumero(respuesta.trimmed());
    const TSqlResult r = Conexion().Execute(QStringLiteral("SELECT Cantidad FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
    // An order that cannot be read counts as 0, so the question about lowering the quantity does
    // not appear for a quantity of 0 or more.
    const double actual = r.ok && !r.rows.isEmpty() ? NumeroValor(r.rows[0][0]) : 0;
    // Only a reduction needs the second confirmation: going from 100 to 80 asks, while 100 to 100
    // or to 120 does not.
    if (actual > cantidad &&
        !aof::NoRechazado(QStringLiteral("¿La cantidad tecleada es menor que la anterior. Está seguro de disminuir la "
                                    "cantidad lanzada?")))
        return false;
    // A refusal by the data module gives a notice, yet the answer is still true: the module was
    // reached and the window must show the order again.
    if (!m_produccion.ModificarCantidadLanzada(NumeroOrden, cantidad))
        MensajeAviso(QStringLiteral("La cantidad no ha sido modificada"));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Purchase orders

bool TAccionesOrdenFabricacion::PedidoExistente(TLineaCompraOrden Tipo, int NumeroOrden, const QVariantMap& Fila)
{
    // Despite the method's name, true means that the purchase may go on: no earlier line was
    // found, or the user accepted a second one. False means that the search failed or the user
    // declined.
    TSqlResult r;
    // A purchased operation has no article of its own, so its line is found by the
    // "OF:order/sequence" text in CodigoArticulo. A component is found by its own code together
    // with that text in Destino.
    if (Tipo == TLineaCompraOrden::Operacion) {
        r = Conexion().Execute(QStringLiteral("SELECT NumeroPedido, Linea FROM LPEDIDOC WHERE CodigoArticulo = ? "
                                              "ORDER BY NumeroPedido, Linea LIMIT 1"),
                               {aof::DestinoOperacion(NumeroOrden, QString::number(aof::Entero(Fila, "NumeroSecuencia")))});
    } else {
        // The row's CodigoArticulo is compared with CodigoComponente in OORDEN: the article that
        // the component goes into is the one the operation produces. This lookup turns the row's
        // operation number into the sequence that the destination text needs.
        const TSqlResult s = Conexion().Execute(
            QStringLiteral("SELECT NumeroSecuencia FROM OORDEN WHERE NumeroOrden = ? AND CodigoComponente = ? AND "
                           "NumeroOperacion = ?"),
            {NumeroOrden, aof::Texto(Fila, "CodigoArticulo"), aof::Entero(Fila, "NumeroOperacion")});
        const QString secuencia = s.ok && !s.rows.isEmpty() ? TextoValorRecortado(s.rows[0][0]) : QString();
        r = Conexion().Execute(QStringLiteral("SELECT NumeroPedido, Linea FROM LPEDIDOC WHERE CodigoArticulo = ? AND "
                                              "Destino = ? ORDER BY NumeroPedido, Linea LIMIT 1"),
                               {aof::Texto(Fila, "CodigoComponente"), aof::DestinoOperacion(NumeroOrden, secuencia)});
    }
    // A failed search stops the purchase, since it cannot tell whether a line already exists.
    if (!r.ok) {
        MensajeAviso(r.error);
        return false;
    }
    // Both searches return at most one row, so the question names the lowest order number and line
    // even when there are several.
    if (!r.rows.isEmpty() &&
        !aof::NoRechazado(QStringLiteral("¡Ya existe un pedido para esta línea (") + TextoValorRecortado(r.rows[0][0]) +
                     QLatin1Char('/') + TextoValorRecortado(r.rows[0][1]) +
                     QStringLiteral(")!.  ¿Desea continuar en cualquier caso?")))
        return false;
    // The program's notice viewer, the one purchasing shows its notices with.
    if (Tipo == TLineaCompraOrden::Operacion && TMDCompras::MostrarAvisoProveedor())
        TMDCompras::MostrarAvisoProveedor()(QStringLiteral("Aviso por Defecto:"), aof::Texto(Fila, "TextoAviso"));
    return true;
}

std::optional<TMDCompras::TPeticionPedidoCompras> TAccionesOrdenFabricacion::Peticion(TLineaCompraOrden Tipo,
                                                                                       int NumeroOrden,
                                                                                       const QVariantMap& Fila)
{
    // Builds the article, quantity and destination of the request. The purchase order number and
    // the delivery date are left for GenerarPedidoCompras to fill in.
    TMDCompras::TPeticionPedidoCompras p;
    if (Tipo == TLineaCompraOrden::Operacion) {
        // Only an operation of type "Externa" can be bought; any other type ends here with a
        // notice and no request.
        if (aof::TextoRecortado(Fila, "TipoOperacion") != aof::kExterna) {
            MensajeAviso(QStringLiteral("¡La operación indicada no es Externa!"));
            return std::nullopt;
        }
        const double factor = aof::Numero(Fila, "FactorConversionCompra");
        p.CodigoArticulo = aof::DestinoOperacion(NumeroOrden, QString::number(aof::Entero(Fila, "NumeroSecuencia")));
        // A conversion factor of 0 counts as 1, so it does not wipe out the quantity: 50 with
        // factor 0 stays 50, and with factor 2 becomes 100.
        p.Cantidad = aof::Numero(Fila, "Cantidad") * (factor == 0 ? 1 : factor);
        p.CantidadLote = aof::Numero(Fila, "CantidadLote");
        // The same text serves as article and destination, which lets PedidoExistente search for
        // operations by CodigoArticulo alone.
        p.Destino = p.CodigoArticulo;
        return p;
    }
    const QString componente = aof::Texto(Fila, "CodigoComponente");
    // Uses the same match as PedidoExistente, so both arrive at the same sequence and therefore
    // the same destination text.
    const TSqlResult r = Conexion().Execute(
        QStringLiteral("SELECT Cantidad, NumeroSecuencia FROM OORDEN WHERE NumeroOrden = ? AND CodigoComponente = ? "
                       "AND NumeroOperacion = ?"),
        {NumeroOrden, aof::Texto(Fila, "CodigoArticulo"), aof::Entero(Fila, "NumeroOperacion")});
    if (!r.ok)
        MensajeAviso(r.error);
    const bool hay = r.ok && !r.rows.isEmpty();
    double cantidad = hay ? NumeroValor(r.rows[0][0]) : 0;
    // There may be no active stock module; the quantity then stays in the unit it was read in, as
    // it does for a component without an alternative purchase unit.
    TMDAlmacen* almacen = m_produccion.AlmacenActivo();
    if (almacen && almacen->TieneUnidadAlternativa(componente, QStringLiteral("Compra")))
        cantidad = almacen->ConvertirCantidad(cantidad, componente, QStringLiteral("MedidaACompra"));
    p.CodigoArticulo = componente;
    // The component's quantity in the row is multiplied by the operation's quantity: 2.5 for an
    // operation of 100 gives 250 when no unit conversion applies.
    p.Cantidad = aof::Numero(Fila, "Cantidad") * cantidad;
    p.Version = aof::Texto(Fila, "Version");
    p.Destino = aof::DestinoOperacion(NumeroOrden, hay ? TextoValorRecortado(r.rows[0][1]) : QString());
    return p;
}

TAccionesOrdenFabricacion::TResultadoCompra
TAccionesOrdenFabricacion::GenerarPedidoCompras(TLineaCompraOrden Tipo, int NumeroOrden, const QVariantMap& Fila)
{
    // A user who may not make purchase orders makes none from here either.
    if (!ProgramaAutorizado || !ProgramaAutorizado(kProgramaPedidosCompra))
        return {};
    // Every early return gives a default result, whose order number 0 tells the window that
    // nothing was generated.
    if (Tipo == TLineaCompraOrden::Otra) {
        MensajeInformacion(QStringLiteral("Para realizar esta operación debe seleccionar una operación o un componente."));
        return {};
    }
    // The duplicate check comes first, so a user who accepts a second order for the line still has
    // to confirm the purchase itself.
    if (!PedidoExistente(Tipo, NumeroOrden, Fila) ||
        !aof::NoRechazado(QStringLiteral("¿Está seguro de generar un Pedido de Compras de la línea indicada?")))
        return {};
    // Stays 0 unless the user picks an existing order; the request then carries 0, which asks for
    // a new one.
    int numeroPedido = 0;
    if (Confirmado(QStringLiteral("¿Desea realizar el pedido como parte de otro ya existente?"))) {
        // With no search function set, the choice behaves as if it had been cancelled, and the
        // purchase ends instead of falling back to a new order.
        const std::optional<int> elegido = BuscarPedidoCompras ? BuscarPedidoCompras() : std::nullopt;
        if (!elegido)
            return {};
        numeroPedido = *elegido;
        const TSqlResult r =
            Conexion().Execute(QStringLiteral("SELECT CodigoProveedor FROM PEDIDOC WHERE NumeroPedido = ?"), {numeroPedido});
        if (!r.ok)
            MensajeAviso(r.error);
        // The supplier is compared as a number, so a process code of "0042" matches supplier 42.
        // An order without a readable supplier counts as 0, and so does a process code that is not
        // a number. A mismatch does not forbid the purchase, it only asks.
        const qint64 proveedor = r.ok && !r.rows.isEmpty() ? qint64(NumeroValor(r.rows[0][0])) : 0;
        // The operation's supplier is its process code, a number held as text.
        if (Tipo == TLineaCompraOrden::Operacion && aof::TextoRecortado(Fila, "TipoOperacion") == aof::kExterna &&
            aof::EnteroTexto(aof::Texto(Fila, "CodigoProceso")).value_or(0) != proveedor &&
            !aof::NoRechazado(QStringLiteral("El Proveedor del Pedido ") + QString::number(numeroPedido) +
                         QStringLiteral(" seleccionado no coincide con el de la operación seleccionada.\r\n ¿Desea "
                                        "Continuar?")))
            return {};
    }
    // The delivery date is optional: an empty reply leaves FechaEntrega as the request had it,
    // while an invalid date ends the purchase.
    QString entrega;
    MensajePeticion(QStringLiteral("Introduzca la Fecha Prevista de Entrega: "), entrega);
    entrega = entrega.trimmed();
    if (!entrega.isEmpty() && !EsFechaValida(entrega, QStringLiteral("Fecha Prevista de Entrega")))
        return {};
    // Built only after the prompts, because it may still refuse the line with its own notice.
    std::optional<TMDCompras::TPeticionPedidoCompras> peticion = Peticion(Tipo, NumeroOrden, Fila);
    if (!peticion)
        return {};
    peticion->NumeroPedido = numeroPedido;
    if (!entrega.isEmpty())
        peticion->FechaEntrega = TextoAFechaHora(entrega).date();
    TResultadoCompra resultado;
    // The number comes from the purchasing module, not from numeroPedido, so it also holds for a
    // newly created order. Printing is offered only when it is not 0.
    resultado.NumeroPedido = Compras().GeneraPedidoCompras(*peticion).NumeroPedido;
    if (resultado.NumeroPedido != 0)
        resultado.Imprimir = Confirmado(QStringLiteral("¿Desea imprimir ahora el documento de pedido correspondiente?"));
    return resultado;
}

QVariantMap TAccionesOrdenFabricacion::PresetListadoPedido(int NumeroPedido)
{
    // Taken once so that both ends of the date range hold the same day, even if midnight passes
    // between the two entries.
    const QDateTime hoy = InicioDia(Reloj::Hoy());
    return {{QStringLiteral("DesdePedido"), NumeroPedido}, {QStringLiteral("HastaPedido"), NumeroPedido},
            {QStringLiteral("DesdeProveedor"), 0},         {QStringLiteral("HastaProveedor"), 999999999},
            {QStringLiteral("DesdeFecha"), hoy},           {QStringLiteral("HastaFecha"), hoy}};
}

// ---------------------------------------------------------------------------------------------
// Alternative operations

namespace aof
{

// Says how ValoresIntercambio converts a column's value before it is written. A column added to
// the table below needs the class that fits its type, and must exist in both OORDEN and OORDALT.
enum class TClase { Texto, Numero, Operario, FechaHora };

// The columns an operation and its alternative exchange, in the order both statements list them.
const std::pair<const char*, TClase> kColumnasIntercambio[] = {
    {"CodigoOperacion", TClase::Texto},        {"Descripcion", TClase::Texto},
    {"DescripcionAmpliada", TClase::Texto},    {"TipoOperacion", TClase::Texto},
    {"CodigoProceso", TClase::Texto},          {"TiempoPreparacionPrev", TClase::Numero},
    {"TiempoEjecucionPrev", TClase::Numero},   {"FactorConversionCompra", TClase::Numero},
    {"Tarifa", TClase::Numero},                {"UnidadTiempo", TClase::Texto},
    {"PorcentajeDefectuosas", TClase::Numero}, {"OperacionCronometrada", TClase::Texto},
    {"CodigoGama", TClase::Texto},             {"CodigoOperario", TClase::Operario},
    {"CodigoUtillaje", TClase::Texto},         {"NivelSolapamiento", TClase::Texto},
    {"OperacionPERT", TClase::Texto},          {"CantidadLote", TClase::Numero},
    {"TextoAviso", TClase::Texto},             {"FechaInicioPrevista", TClase::FechaHora},
    {"HoraInicioPrevista", TClase::FechaHora},
};

// Gives "CodigoOperacion = ?, Descripcion = ?, ..." in table order. The placeholders are bound by
// position, so these names and the values of ValoresIntercambio must come from the same table,
// with the key values added after them.
QString AsignacionesIntercambio()
{
    QStringList a;
    for (const auto& [columna, clase] : kColumnasIntercambio)
        a << QLatin1String(columna) + QStringLiteral(" = ?");
    return a.join(QStringLiteral(", "));
}

// A row's values as the statements write them: texts and memos whole (null as empty), an empty
// operator as 0 (the column is a number), numbers and moments as they stand.
QVariantList ValoresIntercambio(const QVariantMap& Fila)
{
    QVariantList v;
    for (const auto& [columna, clase] : kColumnasIntercambio) {
        // A column missing from the row gives a null value and still takes its place in the list;
        // skipping it would shift every later value to the wrong column.
        const QVariant valor = Fila.value(QLatin1String(columna));
        switch (clase) {
        case TClase::Texto: v << TextoValor(valor); break;
        // "17" is written as 17, and any text that is not a whole number as 0, like an empty one.
        case TClase::Operario: v << aof::EnteroTexto(TextoValor(valor)).value_or(0); break;
        // A null number stays null, so a value that was never set does not turn into a real 0.
        case TClase::Numero: v << (valor.isNull() ? QVariant() : QVariant(NumeroValor(valor))); break;
        case TClase::FechaHora: v << valor; break;
        }
    }
    return v;
}

} // namespace aof

bool TAccionesOrdenFabricacion::IntercambiarOperacionAlternativa(int NumeroOrden, const QVariantMap& Operacion,
                                                                 const QVariantMap& Alternativa, QString& Error)
{
    // The operation's sequence identifies both rows: alone with the order number in OORDEN, and
    // together with the alternative's Linea in OORDALT.
    const int secuencia = aof::Entero(Operacion, "NumeroSecuencia");
    // The lists are crossed on purpose: each is named after the row it is written to and filled
    // from the other. Both are complete before the first UPDATE, so the second statement does not
    // depend on what the first has overwritten.
    QVariantList operacion = aof::ValoresIntercambio(Alternativa);
    operacion << NumeroOrden << secuencia;
    QVariantList alternativa = aof::ValoresIntercambio(Operacion);
    // The key values follow the column values in the order of the WHERE placeholders: order,
    // sequence, line.
    alternativa << NumeroOrden << secuencia << aof::Entero(Alternativa, "Linea");
    const QString asignaciones = aof::AsignacionesIntercambio();
    try {
        TTransaccion t(Database());
        // The first failing statement ends the loop and undoes the transaction, so an operation
        // already updated does not keep the alternative's data while OORDALT still holds it too.
        for (const auto& [sentencia, valores] :
             {std::pair{QStringLiteral("UPDATE OORDEN SET ") + asignaciones +
                            QStringLiteral(" WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                        operacion},
              std::pair{QStringLiteral("UPDATE OORDALT SET ") + asignaciones +
                            QStringLiteral(" WHERE NumeroOrden = ? AND NumeroSecuencia = ? AND Linea = ?"),
                        alternativa}}) {
            const TSqlResult r = Conexion().Execute(sentencia, valores);
            if (!r.ok) {
                Error = r.error;
                return t.Fallar();
            }
        }
        // A commit that fails is a failure of the whole exchange. Error is assigned before each
        // false return and left untouched on success, so callers should read it only after false.
        if (!t.Confirmar()) {
            Error = kTransaccionIncompleta;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
}

bool TAccionesOrdenFabricacion::HacerEfectivaOperacionAlternativa(int NumeroOrden, const QVariantMap& Operacion,
                                                                  const QVariantMap& Alternativa)
{
    if (!aof::NoRechazado(QStringLiteral("La operación alternativa actual será asignada como operación efectiva. ¿Desea "
                                    "continuar en cualquier caso?")))
        return false;
    // Declining the question above returns false silently, whereas a failed exchange shows its
    // reason, so a false result alone does not tell the two apart.
    QString error;
    if (IntercambiarOperacionAlternativa(NumeroOrden, Operacion, Alternativa, error))
        return true;
    MensajeAviso(QStringLiteral("¡No ha sido posible hacer efectiva la operación alternativa! ") + error);
    return false;
}
