/*
 * Holds the rules for manufacturing orders and their operations, components, alternatives and
 * remarks: default values for new rows, checks that also fill dependent columns, links to
 * customer-order lines, deletion and duplication. The checks work on a row in memory and gather
 * messages in a TComprobacionOrden instead of stopping at the first problem. Deletion and
 * duplication write to several tables inside one transaction, where a failed step raises an
 * exception so that nothing is left half done. Database access goes through the connection of the
 * TMDProduccion object given at construction.
 */
#include "production/core/OrdenesFabricacion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/Numeracion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "production/core/FilasProduccion.h"
#include "production/core/TMDProduccion.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/quotes/RutaAuxiliar.h"
#include "stock/TMDAlmacen.h"

#include <QDateTime>
#include <QRegularExpression>

#include <stdexcept>

namespace
{

// Stored values, compared exactly and repeated in ListaColumna. The type decides whether
// CodigoProceso is read as a process centre or as a supplier.
const QString kInterna = QStringLiteral("Interna");
const QString kExterna = QStringLiteral("Externa");
using SituacionesProduccion::kAbierta;

// The values an operation code gives an order operation (or alternative): the row's column and
// the CODIGOOP column it takes, in the order they are copied.
const QList<QPair<const char*, const char*>> kRellenoCodigoOperacion = {{"TipoOperacion", "Tipo"},
                                                                        {"Descripcion", "Descripcion"},
                                                                        {"DescripcionAmpliada", "DescripcionAmpliada"},
                                                                        {"CodigoProceso", "CodigoProceso"},
                                                                        {"CodigoGama", "CodigoGama"},
                                                                        {"TextoAviso", "TextoAviso"}};

using FilasProduccion::LineasMemo;
using FilasProduccion::NumeroFila;
using FilasProduccion::TextoFila;

// Goes through the double that NumeroFila returns and cuts the decimals: 10.7 becomes 10.
int EnteroFila(const QVariantMap& Fila, const char* Campo)
{
    return int(NumeroFila(Fila, Campo));
}

// A write that must succeed: its failure raises with the engine's text, so that the
// transaction it runs in rolls back.
void Ejecutar(TSqlConnection& c, const QString& Sql, const QVariantList& Valores)
{
    // Execute reports failure in its result and does not raise, so a bare call inside a
    // transaction would let the work continue after a failed write.
    const TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

} // namespace

TOrdenesFabricacion::TOrdenesFabricacion(TMDProduccion& Produccion) : m_produccion(Produccion) {}

TSqlConnection& TOrdenesFabricacion::Conexion()
{
    return m_produccion.Conexion();
}

// Optional hook, called after a step of a deletion or copy with the name of that step. It runs
// inside the open transaction, so an exception thrown from it takes the same way out as a failed
// write.
void TOrdenesFabricacion::Paso(const char* Nombre)
{
    if (PuntoControl)
        PuntoControl(Nombre);
}

// These names are placed directly into SQL text by DatosFilas, so they must remain fixed
// identifiers.
QString TOrdenesFabricacion::NombreTabla(TTablaOrden Tabla)
{
    switch (Tabla) {
    case TTablaOrden::Cabecera: return QStringLiteral("ORDEN");
    case TTablaOrden::Operaciones: return QStringLiteral("OORDEN");
    case TTablaOrden::Componentes: return QStringLiteral("CORDEN");
    case TTablaOrden::Alternativas: return QStringLiteral("OORDALT");
    case TTablaOrden::Observaciones: return QStringLiteral("OBSORDEN");
    }
    return {};
}

// A component's key includes the article being made, which is why ComponenteNuevo numbers its
// sequences per order and article, not per order alone.
QStringList TOrdenesFabricacion::ColumnasClave(TTablaOrden Tabla)
{
    switch (Tabla) {
    case TTablaOrden::Cabecera: return {"Numero"};
    case TTablaOrden::Operaciones: return {"NumeroOrden", "NumeroSecuencia"};
    case TTablaOrden::Componentes: return {"NumeroOrden", "CodigoArticulo", "NumeroSecuencia"};
    case TTablaOrden::Alternativas: return {"NumeroOrden", "NumeroSecuencia", "Linea"};
    case TTablaOrden::Observaciones: return {"Codigo"};
    }
    return {};
}

// An empty list means that the column takes free values, and ComprobarLista skips it. A blank is
// accepted only where the list holds one, as NivelSolapamiento does; a blank TipoOperacion is an
// error.
QStringList TOrdenesFabricacion::ListaColumna(TTablaOrden Tabla, const QString& Campo)
{
    // The alternatives are checked like their operations: an alternative is swapped into its
    // operation, where its values must be valid.
    static const QHash<QString, QStringList> operaciones = {
        {"TipoOperacion", {"Interna", "Externa"}},
        {"UnidadTiempo", {"Horas", "P/Hora"}},
        {"OperacionCronometrada", {"SI", "NO"}},
        {"NivelSolapamiento", {"", "Auto", "25", "50", "75", "100"}}};
    static const QHash<QString, QStringList> componentes = {{"Tipo", {"Conjunto", "Pieza", "Desperdicio"}},
                                                            {"DescuentoManual", {"NO", "SI"}}};
    switch (Tabla) {
    case TTablaOrden::Operaciones:
    case TTablaOrden::Alternativas: return operaciones.value(Campo);
    case TTablaOrden::Componentes: return componentes.value(Campo);
    default: return {};
    }
}

QList<QPair<QString, std::optional<TLineaPedidoOrden>>> TOrdenesFabricacion::LineasPedido(const QString& Texto)
{
    QList<QPair<QString, std::optional<TLineaPedidoOrden>>> lineas;
    if (Texto.trimmed().isEmpty())
        return lineas;
    for (const QString& item : Texto.split(QLatin1Char(','))) {
        const QStringList partes = item.trimmed().split(QLatin1Char('/'));
        bool okRegistro = false, okLinea = false;
        TLineaPedidoOrden l;
        // Any other number of parts leaves both flags false, so "1200" and "1200/1/2" come back
        // without a line.
        if (partes.size() == 2) {
            l.NumeroRegistro = partes[0].trimmed().toInt(&okRegistro);
            l.Linea = partes[1].trimmed().toInt(&okLinea);
        }
        lineas.append({item.trimmed(), okRegistro && okLinea ? std::optional(l) : std::nullopt});
    }
    return lineas;
}

// Appends a condition to a comma-separated list in which "@" stands for an empty one. An empty
// list plus "10" goes through "@,10" to "10"; "10,20" plus "30" gives "10,20,30". An empty
// Condicion returns an empty text, not the current list.
QString TOrdenesFabricacion::CondicionPERT(const QString& Actual, const QString& Condicion)
{
    if (Condicion.isEmpty())
        return {};
    QString t = (Actual.isEmpty() ? QStringLiteral("@") : Actual) + QLatin1Char(',') + Condicion;
    // "@," has to go before the lone "@": the other way round "@,10" would keep its leading comma.
    t.remove(QStringLiteral("@,"));
    t.remove(QLatin1Char('@'));
    // Covers a list that already ended in a comma: "10," plus "20" gives "10,,20" and then
    // "10,20".
    t.replace(QStringLiteral(",,"), QStringLiteral(","));
    return t;
}

// ---------------------------------------------------------------------------------------------
// New rows

int TOrdenesFabricacion::IntervaloSecuencia()
{
    return TRutaAuxiliar::IntervaloSecuencia(Conexion());
}

qint64 TOrdenesFabricacion::NumeroPropuesto()
{
    return m_produccion.SiguienteNumeroOF();
}

// Returns proposed values and inserts no row in ORDEN. Both dates are today at midnight, without a
// time of day.
QVariantMap TOrdenesFabricacion::CabeceraNueva()
{
    const QDateTime hoy = InicioDia(Reloj::Hoy());
    return {{"Numero", NumeroPropuesto()}, {"Cantidad", 1.0},        {"Fecha", hoy},
            {"FechaInicioPrevista", hoy},  {"CodigoRuta", QString()}, {"Version", QString()},
            {"Situacion", kAbierta}};
}

// The sequence follows the highest stored one: with an interval of 10, a maximum of 30 gives 40.
// In an order without operations the maximum is null, reads as 0, and the first sequence equals
// the interval. The stored rows are what counts, so two new rows prepared before either is saved
// get the same sequence.
QVariantMap TOrdenesFabricacion::OperacionNueva(const QVariantMap& Orden)
{
    const int numero = EnteroFila(Orden, "Numero");
    const int secuencia =
        ValorDocumentoVenta(Conexion(), QStringLiteral("SELECT MAX(NumeroSecuencia) FROM OORDEN WHERE NumeroOrden = ?"),
                            {numero})
            .toInt() +
        IntervaloSecuencia();
    // The defaults of these three columns are parameters, trimmed so that a padded value still
    // matches the lists of ListaColumna.
    const auto parametro = [&](const char* c) { return TextoValor(m_produccion.Parametro(QLatin1String(c))).trimmed(); };
    return {{"NumeroOrden", numero},
            {"NumeroSecuencia", secuencia},
            {"CodigoComponente", TextoFila(Orden, "CodigoArticulo")},
            {"NumeroOperacion", secuencia},
            {"TipoOperacion", kInterna},
            {"Cantidad", NumeroFila(Orden, "Cantidad")},
            {"OperacionCronometrada", parametro("OperacionCronometrada")},
            {"OperacionPERT", parametro("OperacionPERT")},
            {"UnidadTiempo", parametro("UnidadTiempo")},
            {"SituacionOrden", TextoFila(Orden, "Situacion")}};
}

QVariantMap TOrdenesFabricacion::ComponenteNuevo(const QVariantMap& Orden)
{
    const int numero = EnteroFila(Orden, "Numero");
    const QString articulo = TextoFila(Orden, "CodigoArticulo");
    const int secuencia = ValorDocumentoVenta(Conexion(),
                                              QStringLiteral("SELECT MAX(NumeroSecuencia) FROM CORDEN WHERE "
                                                             "NumeroOrden = ? AND CodigoArticulo = ?"),
                                              {numero, articulo})
                              .toInt() +
                          IntervaloSecuencia();
    // The new component is tied to the operation with the lowest sequence. When the order has no
    // operations the column stays null, to be chosen later.
    const QVariant primera = ValorDocumentoVenta(
        Conexion(),
        QStringLiteral("SELECT NumeroOperacion FROM OORDEN WHERE NumeroOrden = ? ORDER BY NumeroSecuencia"), {numero});
    return {{"NumeroOrden", numero},
            {"CodigoArticulo", articulo},
            {"NumeroSecuencia", secuencia},
            {"Cantidad", 1.0},
            {"DescuentoManual", QStringLiteral("NO")},
            {"Tipo", QStringLiteral("Pieza")},
            {"NumeroOperacion", primera.isNull() ? QVariant() : QVariant(primera.toInt())},
            {"SituacionOrden", TextoFila(Orden, "Situacion")}};
}

QVariantMap TOrdenesFabricacion::AlternativaNueva(const QVariantMap& Operacion)
{
    static const QStringList columnas = {
        "NumeroOrden",          "NumeroSecuencia",       "CodigoOperacion",     "CodigoProceso",
        "Descripcion",          "DescripcionAmpliada",   "TiempoPreparacionPrev", "TiempoEjecucionPrev",
        "CodigoOperario",       "Observaciones",         "UnidadTiempo",        "TipoOperacion",
        "PorcentajeDefectuosas", "OperacionCronometrada", "CodigoGama",          "Tarifa",
        "OperacionPERT",        "CodigoUtillaje",        "FactorConversionCompra", "NivelSolapamiento",
        "CantidadLote",         "TextoAviso",            "FechaInicioPrevista", "HoraInicioPrevista"};
    QVariantMap fila;
    for (const QString& c : columnas) {
        const QVariant v = CampoDocumentoVenta(Operacion, c);
        // A column that the operation's row does not hold is left out altogether, not inserted as
        // an empty value.
        if (v.isValid())
            fila.insert(c, v);
    }
    const int linea = ValorDocumentoVenta(Conexion(),
                                          QStringLiteral("SELECT MAX(Linea) FROM OORDALT WHERE NumeroOrden = ? AND "
                                                         "NumeroSecuencia = ?"),
                                          {EnteroFila(Operacion, "NumeroOrden"), EnteroFila(Operacion, "NumeroSecuencia")})
                          .toInt();
    fila.insert("Linea", linea + 1);
    return fila;
}

QVariantMap TOrdenesFabricacion::ObservacionNueva(int NumeroOrden)
{
    // Day and time are separate columns. The time is stored on the zero day of OLE automation
    // dates, so it carries no calendar day of its own.
    return {{"Codigo", TNumeracion(Conexion()).Siguiente(QStringLiteral("OBSORDEN"), QStringLiteral("Codigo"))},
            {"NumeroOrden", NumeroOrden},
            {"Fecha", InicioDia(Reloj::Hoy())},
            {"Hora", QDateTime(QDate(1899, 12, 30), QTime::currentTime())}};
}

// ---------------------------------------------------------------------------------------------
// Checks and fills

TComprobacionOrden TOrdenesFabricacion::Comprobar(TTablaOrden Tabla, QVariantMap& Fila, const QVariantMap& Anterior,
                                                  const TDisparoOrden& Disparo, const QVariantMap& Orden)
{
    // Entry point of the checks: the trigger says whether a column was left, a row is being posted
    // or the work is being confirmed. Fila is changed in place, and values filled before an error
    // is found stay in it, so look at the result before saving the row.
    TComprobacionOrden r;
    // The warning text of an operation is a free text: leaving it checks nothing.
    if (Tabla == TTablaOrden::Operaciones && Disparo.Momento == TMomentoOrden::Columna &&
        Disparo.Campo == QLatin1String("TextoAviso"))
        return r;
    // Anterior and Orden matter only to the operations and their alternatives, which share one
    // method; its first argument turns off the steps that apply to an operation alone.
    switch (Tabla) {
    case TTablaOrden::Cabecera: ComprobarCabecera(Fila, Disparo, r); break;
    case TTablaOrden::Operaciones: ComprobarOperacion(false, Fila, Anterior, Disparo, Orden, r); break;
    case TTablaOrden::Alternativas: ComprobarOperacion(true, Fila, Anterior, Disparo, Orden, r); break;
    case TTablaOrden::Componentes: ComprobarComponente(Fila, Disparo, r); break;
    case TTablaOrden::Observaciones: ComprobarObservacion(Fila, Disparo, r); break;
    }
    return r;
}

void TOrdenesFabricacion::ComprobarCabecera(QVariantMap& Fila, const TDisparoOrden& D, TComprobacionOrden& R)
{
    const bool columna = D.Momento == TMomentoOrden::Columna;
    // Leaving a column runs only that column's check; at the other moments every check runs. The
    // other Comprobar methods use the same helper.
    const auto aplica = [&](const char* c) { return !columna || D.Campo == QLatin1String(c); };
    // The lookup hands back a code of its own, which replaces what was typed, so the row stores
    // the form the warehouse module gives.
    if (aplica("CodigoArticulo")) {
        QString codigo;
        if (!m_produccion.AlmacenActivo()->ExisteCodigoArticulo(TextoFila(Fila, "CodigoArticulo"), codigo) ||
            codigo.isEmpty())
            R.Errores << QStringLiteral("¡No existe el Artículo!");
        else
            Fila.insert("CodigoArticulo", codigo);
    }
    // Blank and "0" both mean no customer. Text that is not a number is rejected without asking
    // the database.
    if (aplica("CodigoCliente")) {
        const QString cliente = TextoFila(Fila, "CodigoCliente");
        bool numero = false;
        const qint64 codigo = cliente.toLongLong(&numero);
        if (!cliente.isEmpty() && cliente != QLatin1String("0") &&
            (!numero || ValorDocumentoVenta(Conexion(), QStringLiteral("SELECT Codigo FROM CLIENTE WHERE Codigo = ?"),
                                            {codigo})
                            .isNull()))
            R.Errores << QStringLiteral("¡El cliente no existe!");
    }
    // Adds up the ordered quantities of the linked lines. A line that cannot be read or found
    // gives an information, not an error, and adds nothing to the sum.
    if (aplica("NumeroPedido")) {
        const auto lineas = LineasPedido(TextoFila(Fila, "NumeroPedido"));
        double pedida = 0;
        for (const auto& [item, linea] : lineas) {
            const QVariant cantidad =
                linea ? ValorDocumentoVenta(Conexion(),
                                            QStringLiteral("SELECT Cantidad FROM LPEDIDO WHERE NumeroRegistro = ? AND "
                                                           "Linea = ?"),
                                            {linea->NumeroRegistro, linea->Linea})
                      : QVariant();
            if (cantidad.isNull())
                R.Informaciones << QStringLiteral("¡No existe la línea de pedido ") + item + QStringLiteral("!");
            else
                pedida += NumeroValor(cantidad);
        }
        // Lines of 60 and 40 pieces match an order for 100; an order for 90 brings the warning.
        // The small tolerance absorbs the rounding of added doubles. An order without links is not
        // compared, nor is any at confirmation.
        if (!lineas.isEmpty() && D.Momento != TMomentoOrden::Confirmacion &&
            qAbs(pedida - NumeroFila(Fila, "Cantidad")) > 1e-9)
            R.Avisos << QStringLiteral("¡La Cantidad Lanzada es diferente a la Cantidad Pedida!");
    }
}

// The order of the steps matters. The operation code comes first because it may replace the type,
// process and control range; those are read afterwards, so the later checks see the new values.
void TOrdenesFabricacion::ComprobarOperacion(bool Alternativa, QVariantMap& Fila, const QVariantMap& Anterior,
                                             const TDisparoOrden& D, const QVariantMap& Orden, TComprobacionOrden& R)
{
    const bool columna = D.Momento == TMomentoOrden::Columna;
    // At confirmation the row keeps its rate: the names are refreshed, but the rate is not
    // recalculated over one that may have been entered by hand.
    const bool conTarifa = D.Momento != TMomentoOrden::Confirmacion;
    const auto aplica = [&](const char* c) { return !columna || D.Campo == QLatin1String(c); };
    TSqlConnection& c = Conexion();
    // Set once an operation code has filled the row. Process and control range then count as
    // changed too, although the column left was CodigoOperacion.
    bool aplicado = false;
    const QString codigo = TextoFila(Fila, "CodigoOperacion");
    if (aplica("CodigoOperacion") && !codigo.isEmpty()) {
        const QVariantMap op = FilaDocumentoVenta(c, QStringLiteral("SELECT * FROM CODIGOOP WHERE Codigo = ?"), {codigo});
        if (op.isEmpty()) {
            // Only leaving the column copies the code's values. At a post its existence alone is
            // checked, so what the user altered afterwards is not overwritten.
            R.Errores << QStringLiteral("¡No existe el código de operación!");
        } else if (columna) {
            // Each value on its own: one the code does not hold leaves the row's.
            for (const auto& [destino, origen] : kRellenoCodigoOperacion) {
                const QVariant v = CampoDocumentoVenta(op, QLatin1String(origen));
                if (v.isValid())
                    Fila.insert(QLatin1String(destino), v);
            }
            aplicado = true;
        }
    }
    const bool interna = TextoFila(Fila, "TipoOperacion") == kInterna;
    const bool externa = TextoFila(Fila, "TipoOperacion") == kExterna;
    const QString proceso = TextoFila(Fila, "CodigoProceso");
    const int operario = EnteroFila(Fila, "CodigoOperario");
    // Reads the hourly rate on demand, since only an internal operation whose rate is being
    // recalculated needs it.
    const auto tarifaOperario = [&] {
        return NumeroValor(ValorDocumentoVenta(c, QStringLiteral("SELECT TarifaHoraria FROM OPERARIO WHERE Codigo = ?"),
                                               {operario}));
    };
    // For an internal operation the process is a centre. Its rate is the centre's plus the
    // operator's: 30 and 18 give 48.
    if ((aplica("CodigoProceso") || aplicado) && interna) {
        const QVariantMap centro =
            FilaDocumentoVenta(c, QStringLiteral("SELECT Descripcion, TarifaCTS FROM PROCESO WHERE Codigo = ?"), {proceso});
        if (centro.isEmpty()) {
            R.Errores << QStringLiteral("¡ No existe el Centro de Proceso !");
        } else {
            Fila.insert("DescripcionProceso", TextoDocumentoVenta(centro, "Descripcion"));
            if (conTarifa)
                Fila.insert("Tarifa", NumeroDocumentoVenta(centro, "TarifaCTS") + tarifaOperario());
        }
    }
    // The agreed price is looked up only on leaving the conversion factor of an external
    // operation; changing the supplier alone does not fetch it. Alternatives are not priced here.
    if (!Alternativa && columna && D.Campo == QLatin1String("FactorConversionCompra") && externa)
        PrecioExterno(Fila, Orden);
    if (aplica("CodigoGama") || aplicado)
        ComprobarCodigosMemo(Fila, "CodigoGama", "GCNTROL", QStringLiteral("¡No existe la Gama de Control %1!"), R);
    if (aplica("CodigoUtillaje"))
        ComprobarCodigosMemo(Fila, "CodigoUtillaje", "UTILLAJE", QStringLiteral("¡No existe el Utillaje %1!"), R);
    // For an external operation the same column holds a supplier code, which must be numeric
    // although the column is text.
    if ((aplica("CodigoProceso") || aplicado) && externa) {
        bool numero = false;
        const qint64 proveedor = proceso.toLongLong(&numero);
        const QVariant nombre =
            numero ? ValorDocumentoVenta(c, QStringLiteral("SELECT Nombre FROM PROVEEDR WHERE Codigo = ?"), {proveedor})
                   : QVariant();
        // Existence is tested by counting, because a supplier whose name is null would look the
        // same as a missing one in the query above.
        if (!numero || ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM PROVEEDR WHERE Codigo = ?"),
                                           {proveedor})
                               .toInt() == 0)
            R.Errores << QStringLiteral("¡ No existe el Proveedor !");
        else
            Fila.insert("DescripcionProceso", TextoValor(nombre));
    }
    // Operator 0 means none assigned and is not looked up.
    if (aplica("CodigoOperario") && operario != 0) {
        const QVariantMap op =
            FilaDocumentoVenta(c, QStringLiteral("SELECT Nombre, TarifaHoraria FROM OPERARIO WHERE Codigo = ?"), {operario});
        if (op.isEmpty()) {
            R.Errores << QStringLiteral("¡ No existe el Operario !");
        } else {
            Fila.insert("NombreOperario", TextoDocumentoVenta(op, "Nombre"));
            // The same sum as in the process check, reached from the operator's side, so both
            // columns lead to one rate. An external operation keeps its rate, because that is a
            // supplier price.
            if (conTarifa && interna)
                Fila.insert("Tarifa",
                            NumeroDocumentoVenta(op, "TarifaHoraria") +
                                NumeroValor(ValorDocumentoVenta(
                                    c, QStringLiteral("SELECT TarifaCTS FROM PROCESO WHERE Codigo = ?"), {proceso})));
        }
    }
    // Alternatives are tied to their operation by its sequence, so changing it would leave them
    // without one. The stored rows still carry the old number, which is why the count uses
    // Anterior. A new row, or one without previous values, has nothing to protect.
    if (!Alternativa && aplica("NumeroSecuencia") && !D.Insertando && !Anterior.isEmpty()) {
        const int antes = EnteroFila(Anterior, "NumeroSecuencia");
        if (EnteroFila(Fila, "NumeroSecuencia") != antes &&
            ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM OORDALT WHERE NumeroOrden = ? AND NumeroSecuencia = ?"),
                                {EnteroFila(Anterior, "NumeroOrden"), antes})
                    .toInt() > 0)
            R.Errores << QStringLiteral("Hay Operaciones Alternativas asociadas. Debe eliminarlas antes de cambiar el "
                                        "Número de Secuencia.");
    }
    ComprobarLista(Alternativa ? TTablaOrden::Alternativas : TTablaOrden::Operaciones, Fila, D, R);
}

// Takes the rate of an external operation from the supplier's specification, asked for today. When
// the supplier code is not numeric or no specification is found, the row's rate is left untouched.
void TOrdenesFabricacion::PrecioExterno(QVariantMap& Fila, const QVariantMap& Orden)
{
    // A factor of 0 counts as 1, so an unfilled factor does not turn the price into 0.
    const double factor =
        NumeroFila(Fila, "FactorConversionCompra") == 0 ? 1 : NumeroFila(Fila, "FactorConversionCompra");
    bool numero = false;
    const int proveedor = TextoFila(Fila, "CodigoProceso").toInt(&numero);
    if (!numero)
        return;
    const QVariant e = m_produccion.AlmacenActivo()->MirarEspecificacionRangoOperacion(
        proveedor, TextoFila(Fila, "CodigoComponente"), TextoFila(Orden, "CodigoRuta"),
        EnteroFila(Fila, "NumeroOperacion"), 0, 0, InicioDia(Reloj::Hoy()), 1, 1, 0);
    if (e.isNull())
        return;
    // The first element is the price and the second tells whether the factor applies. A price of
    // 2.5 with factor 4 gives 10 when it is "SI" and 2.5 otherwise; an empty list gives 0.
    const QVariantList v = e.toList();
    const double precio = v.isEmpty() ? 0 : NumeroValor(v.value(0));
    Fila.insert("Tarifa", TextoValor(v.value(1)) == QLatin1String("SI") ? precio * factor : precio);
}

// A row may have no component code. Such a row skips the article lookup, and it is the only kind
// whose amount is calculated here.
void TOrdenesFabricacion::ComprobarComponente(QVariantMap& Fila, const TDisparoOrden& D, TComprobacionOrden& R)
{
    const bool columna = D.Momento == TMomentoOrden::Columna;
    const auto aplica = [&](const char* c) { return !columna || D.Campo == QLatin1String(c); };
    TSqlConnection& c = Conexion();
    const QString componente = TextoFila(Fila, "CodigoComponente");
    if (aplica("CodigoComponente") && !componente.isEmpty()) {
        const QVariant descripcion =
            ValorDocumentoVenta(c, QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {componente});
        // Counted separately from the description, so that an article with a null description
        // still counts as existing.
        if (ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM ARTICULO WHERE Codigo = ?"), {componente})
                .toInt() == 0) {
            R.Errores << QStringLiteral("¡ No existe el Componente !");
        } else {
            Fila.insert("Descripcion", TextoValor(descripcion));
            // A version already in the row is respected; only a blank one is filled. A "Conjunto"
            // takes the result of VersionARuta for the current version, other types the current
            // version itself.
            if (TextoFila(Fila, "Version").isEmpty()) {
                TMDAlmacen* almacen = m_produccion.AlmacenActivo();
                const QString actual = almacen->VersionActual(componente);
                Fila.insert("Version", TextoFila(Fila, "Tipo") == QLatin1String("Conjunto")
                                           ? almacen->VersionARuta(componente, actual)
                                           : actual);
            }
        }
    }
    // Price 4 and quantity 3 give 12. With price 0 an amount already entered, say 50, is kept, so
    // a lump sum without a unit price survives; a zero amount is simply calculated again.
    if ((aplica("Precio") || aplica("Cantidad")) && componente.isEmpty() &&
        (NumeroFila(Fila, "Precio") != 0 || NumeroFila(Fila, "Importe") == 0))
        Fila.insert("Importe", NumeroFila(Fila, "Cantidad") * NumeroFila(Fila, "Precio"));
    // The operation must belong to this order and to the article being made, not to the component
    // of the row. Only the operation number is matched, which need not equal its sequence.
    if (aplica("NumeroOperacion") &&
        ValorDocumentoVenta(c,
                            QStringLiteral("SELECT COUNT(*) FROM OORDEN WHERE NumeroOrden = ? AND CodigoComponente = ? "
                                           "AND NumeroOperacion = ?"),
                            {EnteroFila(Fila, "NumeroOrden"), TextoFila(Fila, "CodigoArticulo"),
                             EnteroFila(Fila, "NumeroOperacion")})
                .toInt() == 0)
        R.Errores << QStringLiteral("¡ No existe la Operacion !");
    ComprobarLista(TTablaOrden::Componentes, Fila, D, R);
}

// Checks a remark against the operation, operator and process it names. All three are required,
// unlike in an operation, where operator 0 is accepted.
void TOrdenesFabricacion::ComprobarObservacion(QVariantMap& Fila, const TDisparoOrden& D, TComprobacionOrden& R)
{
    const bool columna = D.Momento == TMomentoOrden::Columna;
    const auto aplica = [&](const char* c) { return !columna || D.Campo == QLatin1String(c); };
    TSqlConnection& c = Conexion();
    const QVariantList operacion = {EnteroFila(Fila, "NumeroOrden"), EnteroFila(Fila, "NumeroSecuencia")};
    if (aplica("NumeroSecuencia")) {
        const QVariantMap op = FilaDocumentoVenta(
            c, QStringLiteral("SELECT CodigoProceso FROM OORDEN WHERE NumeroOrden = ? AND NumeroSecuencia = ?"), operacion);
        // The operation's process is proposed only when the user leaves the sequence column and
        // has not entered one; a post does not fill it.
        if (op.isEmpty())
            R.Errores << QStringLiteral("¡La Secuencia no existe!");
        else if (columna && TextoFila(Fila, "CodigoProceso").isEmpty())
            Fila.insert("CodigoProceso", TextoDocumentoVenta(op, "CodigoProceso"));
    }
    if (aplica("CodigoOperario") &&
        ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM OPERARIO WHERE Codigo = ?"),
                            {EnteroFila(Fila, "CodigoOperario")})
                .toInt() == 0)
        R.Errores << QStringLiteral("¡El operario no existe!");
    if (aplica("CodigoProceso") &&
        ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM PROCESO WHERE Codigo = ?"),
                            {TextoFila(Fila, "CodigoProceso")})
                .toInt() == 0)
        R.Errores << QStringLiteral("¡El proceso no existe!");
}

// Values are compared exactly, so "si" is not accepted for "SI". Each wrong column adds its own
// error, and a post can report several at once.
void TOrdenesFabricacion::ComprobarLista(TTablaOrden Tabla, const QVariantMap& Fila, const TDisparoOrden& D,
                                         TComprobacionOrden& R)
{
    // At a post or confirmation every listed column; leaving a column, that one.
    const QStringList campos = D.Momento == TMomentoOrden::Columna
                                   ? QStringList{D.Campo}
                                   : QStringList(Tabla == TTablaOrden::Componentes
                                                     ? QStringList{"Tipo", "DescuentoManual"}
                                                     : QStringList{"TipoOperacion", "UnidadTiempo",
                                                                   "OperacionCronometrada", "NivelSolapamiento"});
    for (const QString& campo : campos) {
        const QStringList lista = ListaColumna(Tabla, campo);
        const QString valor = TextoValor(CampoDocumentoVenta(Fila, campo));
        // An empty list covers columns without fixed values, such as Descripcion, when one of them
        // is the column being left.
        if (lista.isEmpty() || lista.contains(valor))
            continue;
        // The trigger's title belongs to its own column; another column checked in the same pass
        // appears under its field name.
        const QString titulo = D.Campo == campo && !D.Titulo.isEmpty() ? D.Titulo : campo;
        // Passing both texts in one call makes Qt replace the markers together, so a "%2" typed in
        // the value is not taken for a marker.
        R.Errores << QStringLiteral("¡ El valor \"%1\" de la columna \"%2\" no es correcto !").arg(valor, titulo);
    }
}

// The column is a memo with one code per line, and each unknown code adds its own error: lines A1
// and A2 with only A1 on file give one message, for A2. The table name goes into the SQL text, so
// callers must pass a fixed name.
void TOrdenesFabricacion::ComprobarCodigosMemo(const QVariantMap& Fila, const char* Columna, const char* TablaCodigos,
                                               const QString& Mensaje, TComprobacionOrden& R)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Codigo = ?").arg(QLatin1String(TablaCodigos));
    for (const QString& codigo : LineasMemo(TextoDocumentoVenta(Fila, QLatin1String(Columna))))
        if (ValorDocumentoVenta(Conexion(), sql, {codigo}).toInt() == 0)
            R.Errores << Mensaje.arg(codigo);
}

// ---------------------------------------------------------------------------------------------
// Customer-order links

TComprobacionOrden TOrdenesFabricacion::ActualizarPedidos(int NumeroOrden, const QString& Anterior,
                                                          const QString& Actual)
{
    // Moves the order number from the old lines to the new ones. It opens no transaction and goes
    // on after a failed write, leaving a message for it; a caller that needs all or nothing must
    // run it inside its own, as EliminarLineas does.
    TComprobacionOrden r;
    // The same text apart from outer blanks means there is nothing to write.
    if (Anterior.trimmed() == Actual.trimmed())
        return r;
    TSqlConnection& c = Conexion();
    // A null order number frees the line, and a number links it. The result is false only when the
    // update itself failed.
    const auto escribir = [&](const TLineaPedidoOrden& l, const QVariant& Orden) {
        if (ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = ? AND Linea = ?"),
                                {l.NumeroRegistro, l.Linea})
                .toInt() == 0)
            return true; // a line not found is skipped
        return c.Execute(QStringLiteral("UPDATE LPEDIDO SET NumeroOrden = ? WHERE NumeroRegistro = ? AND Linea = ?"),
                         {Orden, l.NumeroRegistro, l.Linea})
            .ok;
    };
    for (const auto& [item, linea] : LineasPedido(Anterior))
        if (linea && !escribir(*linea, QVariant(QMetaType::fromType<int>())))
            r.Avisos << QStringLiteral("El pedido %1 asociado a la OF Nº: %2 no ha sido desactualizado")
                            .arg(item)
                            .arg(NumeroOrden);
    // Items that could not be read as register and line have no target and are skipped without a
    // message.
    for (const auto& [item, linea] : LineasPedido(Actual))
        if (linea && !escribir(*linea, NumeroOrden))
            r.Informaciones << QStringLiteral("¡El pedido %1 no ha sido actualizado!").arg(item);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Deletion

TOrdenesFabricacion::TEliminacion TOrdenesFabricacion::ComprobarEliminacion(
    int NumeroOrden, bool Multiple, const std::function<bool(const QString&)>& Preguntar, QString& Mensaje)
{
    // Decides only whether deletion may go ahead: the result Eliminada means allowed, and nothing
    // has been deleted yet. Work parts are checked first because no answer from the user can
    // override them.
    TSqlConnection& c = Conexion();
    const QVariantList orden = {NumeroOrden};
    const int partes =
        ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM PARTE WHERE NumeroOrden = ?"), orden).toInt() +
        ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM PARTMAT WHERE NumeroOrden = ?"), orden).toInt();
    if (partes > 0) {
        Mensaje = QStringLiteral("No se puede eliminar la OF Nº: %1 por tener partes asociados.").arg(NumeroOrden);
        return TEliminacion::ConPartes;
    }
    // The slash in the pattern matters: "OF:10/%" finds the lines of order 10 and not those of
    // order 100. With no Preguntar function the answer counts as no. In a multiple deletion
    // neither the check nor the question is made.
    if (!Multiple &&
        ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM LPEDIDOC WHERE Destino LIKE ?"),
                            {QStringLiteral("OF:%1/%").arg(NumeroOrden)})
                .toInt() > 0 &&
        !(Preguntar && Preguntar(QStringLiteral("¡La OF tiene pedidos a proveedor asociados!. ¿Desea eliminarla en "
                                                "cualquier caso?"))))
        return TEliminacion::Rechazada;
    return TEliminacion::Eliminada;
}

// Removes what hangs from the order but not its header. It must run inside the caller's
// transaction, because each failure leaves by exception with earlier deletions already made.
void TOrdenesFabricacion::EliminarLineas(int NumeroOrden)
{
    TSqlConnection& c = Conexion();
    const QVariantList orden = {NumeroOrden};
    // The linked customer lines are known only from the header, so this is read while the header
    // still exists.
    const QString pedido = TextoValor(
        ValorDocumentoVenta(c, QStringLiteral("SELECT NumeroPedido FROM ORDEN WHERE Numero = ?"), orden));
    for (const char* t : {"OORDEN", "CORDEN", "OORDALT"}) {
        Ejecutar(c, QStringLiteral("DELETE FROM %1 WHERE NumeroOrden = ?").arg(QLatin1String(t)), orden);
        Paso(t);
    }
    // The inspection reports are tied to the order by the text "OF:" and its number, not by a
    // numeric column.
    if (!m_produccion.EliminarInformeInspeccion(QStringLiteral("OF:%1").arg(NumeroOrden)))
        throw std::runtime_error("No se han podido eliminar los informes de inspección");
    Paso("INSPECC");
    // The customer-order lines it served are freed with it.
    if (!ActualizarPedidos(NumeroOrden, pedido, QString()).Valida())
        throw std::runtime_error("No se han podido desactualizar los pedidos");
    Paso("LPEDIDO");
}

QString TOrdenesFabricacion::MensajeFalloEliminacion(int NumeroOrden, const QString& Motivo)
{
    QString m = QStringLiteral("¡Se ha producido un error eliminando el registro: %1!").arg(NumeroOrden);
    if (!Motivo.isEmpty())
        m += QStringLiteral(". Motivo: ") + Motivo;
    return m;
}

// Runs the check first and stops on a refusal, before any transaction is opened, so the user's
// question is not answered with one pending. Afterwards either everything goes or nothing does.
TOrdenesFabricacion::TEliminacion TOrdenesFabricacion::Eliminar(int NumeroOrden, bool Multiple,
                                                               const std::function<bool(const QString&)>& Preguntar,
                                                               QString& Mensaje,
                                                               const std::function<void()>& AntesDeBorrar)
{
    const TEliminacion permitida = ComprobarEliminacion(NumeroOrden, Multiple, Preguntar, Mensaje);
    if (permitida != TEliminacion::Eliminada)
        return permitida;
    QString error;
    const bool ok = EnTransaccionDocumentoVenta(m_produccion.Database(), error, [&] {
        EliminarLineas(NumeroOrden);
        // The caller's own step runs after the lines are gone and before the header, in the same
        // transaction; an exception in it stops the deletion.
        if (AntesDeBorrar)
            AntesDeBorrar();
        Ejecutar(Conexion(), QStringLiteral("DELETE FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
        Paso("ORDEN");
        return true;
    });
    if (ok)
        return TEliminacion::Eliminada;
    // Reached only when the transaction failed; error then carries the reason, which is added to
    // the message when it is not empty.
    Mensaje = MensajeFalloEliminacion(NumeroOrden, error);
    return TEliminacion::Fallida;
}

// Each order is deleted in its own transaction, so one that fails does not bring back those
// already deleted. The return value counts the successes.
int TOrdenesFabricacion::EliminarVarias(const QList<int>& Numeros, QStringList& Rechazos)
{
    int eliminadas = 0;
    for (int n : Numeros) {
        QString mensaje;
        if (Eliminar(n, true, {}, mensaje) == TEliminacion::Eliminada)
            ++eliminadas;
        else
            Rechazos << (mensaje.isEmpty() ? QString::number(n) : mensaje);
    }
    return eliminadas;
}

bool TOrdenesFabricacion::EliminarOperacion(int NumeroOrden, int NumeroSecuencia, QString& Error)
{
    // The alternatives go with their operation or not at all: a failure keeps every one.
    TSqlConnection& c = Conexion();
    const QVariantList clave = {NumeroOrden, NumeroSecuencia};
    return EnTransaccionDocumentoVenta(m_produccion.Database(), Error, [&] {
        // The alternatives go first, so that there is no moment at which they exist without their
        // operation.
        for (const char* t : {"OORDALT", "OORDEN"}) {
            Ejecutar(c, QStringLiteral("DELETE FROM %1 WHERE NumeroOrden = ? AND NumeroSecuencia = ?").arg(QLatin1String(t)),
                     clave);
            Paso(t);
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Duplication

std::optional<qint64> TOrdenesFabricacion::NumeroDuplicadoSerie(qint64 CodigoSerie, QString& Error)
{
    // Both signs of a missing series are checked: the -1 from the numbering and the lookup of the
    // series itself. The number returned is not tested against existing orders here; Duplicar does
    // that.
    const qint64 numero = m_produccion.NuevoNumeroOF(CodigoSerie);
    if (numero == -1 || !TNumeracion(Conexion()).Serie(CodigoSerie)) {
        Error = QStringLiteral("¡ No existe la Serie !");
        return std::nullopt;
    }
    return numero;
}

// Copies all rows of one table from order Origen to Nuevo in a single INSERT ... SELECT. For
// columns NumeroOrden, NumeroSecuencia and SituacionOrden the select list is
// "?,NumeroSecuencia,?", bound to the new number and the open state, with the origin for the WHERE
// clause. Columns without a rule of their own are copied unchanged.
void TOrdenesFabricacion::Copiar(const QString& Tabla, int Origen, qint64 Nuevo)
{
    // The columns of the table as the database holds it (user fields included), never a text
    // from outside; a name that is not a plain identifier is refused.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const bool cabecera = Tabla == QLatin1String("ORDEN");
    QStringList columnas, expresiones;
    QVariantList valores;
    for (const TSqlColumnInfo& col : Conexion().Catalogue().Columns(Tabla)) {
        // The name is about to become part of the SQL text, where it cannot be a bound value.
        if (!identificador.match(col.name).hasMatch())
            throw std::runtime_error("columna no válida");
        columnas << col.name;
        // Compared in lower case because the catalogue may return the names in another case.
        const QString nombre = col.name.toLower();
        if (nombre == (cabecera ? QLatin1String("numero") : QLatin1String("numeroorden"))) {
            expresiones << QStringLiteral("?");
            valores << Nuevo;
        } else if (cabecera && nombre == QLatin1String("situacion")) {
            expresiones << QStringLiteral("?");
            valores << kAbierta;
        } else if (cabecera && nombre == QLatin1String("fechafinal")) {
            expresiones << QStringLiteral("?");
            valores << FechaVacia();
        } else if (!cabecera && nombre == QLatin1String("situacionorden")) {
            // The copy is open: its rows say so, or the enquiries show its operations closed.
            expresiones << QStringLiteral("?");
            valores << kAbierta;
        } else {
            expresiones << col.name;
        }
    }
    // Without columns there would be no valid statement to build; the exception names the table
    // instead.
    if (columnas.isEmpty())
        throw std::runtime_error(QStringLiteral("No existe la tabla %1").arg(Tabla).toStdString());
    // Has to be added last, since the marker of the WHERE clause follows those of the select list.
    valores << Origen;
    Ejecutar(Conexion(),
             QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4 = ?")
                 .arg(Tabla, columnas.join(','), expresiones.join(','),
                      cabecera ? QStringLiteral("Numero") : QStringLiteral("NumeroOrden")),
             valores);
}

// The number is checked for range and for an existing order before the transaction starts, so
// those two refusals write nothing. The remarks in OBSORDEN are not among the tables copied.
bool TOrdenesFabricacion::Duplicar(int Origen, qint64 Nuevo, QString& Error)
{
    if (!NumeroValido(Nuevo)) {
        Error = MensajeNumeroFueraRango();
        return false;
    }
    TSqlConnection& c = Conexion();
    if (ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM ORDEN WHERE Numero = ?"), {Nuevo}).toInt() > 0) {
        Error = QStringLiteral("¡ Ya existe el registro !");
        return false;
    }
    return EnTransaccionDocumentoVenta(m_produccion.Database(), Error, [&] {
        // Without this test an unknown origin would pass as a success, because an INSERT ...
        // SELECT that finds no rows is not an error.
        if (ValorDocumentoVenta(c, QStringLiteral("SELECT COUNT(*) FROM ORDEN WHERE Numero = ?"), {Origen}).toInt() == 0)
            throw std::runtime_error("¡No existe la orden a duplicar!");
        // The header goes first and its rows after it; a failure in a later table also undoes the
        // header.
        for (const char* t : {"ORDEN", "OORDEN", "CORDEN", "OORDALT"}) {
            Copiar(QLatin1String(t), Origen, Nuevo);
            Paso(t);
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Names shown beside the rows

QHash<QString, QVariantMap> TOrdenesFabricacion::DatosFilas(TTablaOrden Tabla, int NumeroOrden)
{
    QHash<QString, QVariantMap> datos;
    const bool alternativas = Tabla == TTablaOrden::Alternativas;
    if (Tabla != TTablaOrden::Operaciones && !alternativas)
        return datos;
    const QString tabla = NombreTabla(Tabla);
    // The process column may hold a centre or a supplier, so both are joined and the choice is
    // made per row below. Supplier codes are cast to text to be compared with it; casting the
    // other way would fail on centre codes that are not numbers.
    const QString sql =
        QStringLiteral("SELECT T.NumeroSecuencia, %1 T.TipoOperacion, P.Descripcion AS DP, V.Nombre AS NP, "
                       "O.Nombre AS NO_, %2 AS ALT FROM %3 T "
                       "LEFT OUTER JOIN PROCESO P ON P.Codigo = T.CodigoProceso "
                       "LEFT OUTER JOIN PROVEEDR V ON CAST(V.Codigo AS VARCHAR(20)) = T.CodigoProceso "
                       "LEFT OUTER JOIN OPERARIO O ON O.Codigo = T.CodigoOperario WHERE T.NumeroOrden = ?")
            .arg(alternativas ? QStringLiteral("T.Linea,") : QString(),
                 alternativas ? QStringLiteral("0")
                              : QStringLiteral("(SELECT COUNT(*) FROM OORDALT A WHERE A.NumeroOrden = T.NumeroOrden "
                                               "AND A.NumeroSecuencia = T.NumeroSecuencia)"),
                 tabla);
    try {
        for (const QVariantMap& f : TodasFilasDocumentoVenta(Conexion(), sql, {NumeroOrden})) {
            QString clave = QString::number(EnteroFila(f, "NumeroSecuencia"));
            if (alternativas)
                clave += QLatin1Char('|') + QString::number(EnteroFila(f, "Linea"));
            // The type picks the name, so a supplier and a centre that share a code are not
            // confused.
            const bool externa = TextoFila(f, "TipoOperacion") == kExterna;
            QVariantMap d{{"DescripcionProceso", TextoFila(f, externa ? "NP" : "DP")},
                          {"NombreOperario", TextoFila(f, "NO_")}};
            if (!alternativas)
                d.insert("TieneOpAlt", EnteroFila(f, "ALT") > 0 ? QStringLiteral("SI") : QString());
            datos.insert(clave, d);
        }
    } catch (const std::exception&) {
        // These names are only an aid to the display. A failed read gives an empty result, with no
        // rows from a partial one, and the error goes no further.
        datos.clear();
    }
    return datos;
}

// Puts a remark on one line for a grid cell: at most its first 100 characters, with line breaks
// turned into blanks.
QString TextoObservacionCelda(const QString& Texto)
{
    QString t = Texto.left(100);
    // The pair is replaced before the single characters, so a Windows line break becomes one blank
    // and not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The original length decides: 130 characters give the first 100 and " ...", while exactly 100
    // are shown without the mark, even if replacing breaks made the text shorter.
    return Texto.size() > 100 ? t + QStringLiteral(" ...") : t;
}
