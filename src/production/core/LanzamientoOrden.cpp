/*
 * Launches a manufacturing order from a request, with its database writes inside one transaction.
 * Ejecutar settles the defaults, the article and route and the order number, then GrabarOrden
 * writes the header, builds the structure tree, works out a quantity per node and writes
 * components, operations and their alternatives. The header goes first because it may move the
 * order number, which keys the rows after it. An independent launch repeats GrabarOrden for the
 * nodes that need an order of their own. The steps share the working members of one TLanzamiento,
 * and a failed statement throws ELanzamiento, which Ejecutar turns into a rollback and a reason.
 */
#include "production/core/LanzamientoOrden.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlErrorCategory.h"
#include "production/core/TMDProduccion.h"
#include "stock/ArbolEstructura.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QVector>

#include <cmath>
#include <stdexcept>

namespace
{

const QString kTodosNiveles = QStringLiteral("Todos los Niveles");
const QString kIndependientes = QStringLiteral("Ordenes Independientes");
const QString kNivelInmediato = QStringLiteral("Nivel Inmediato");
const QString kReservada = QStringLiteral("Reservada");
const QString kConjunto = QStringLiteral("Conjunto");
const QString kPieza = QStringLiteral("Pieza");
using SituacionesProduccion::kAbierta;
// Numbers another workstation may take while this launch writes its header.
constexpr int kReintentosNumero = 50;

// A failure that undoes the whole launch, with its reason.
class ELanzamiento : public std::runtime_error
{
public:
    // The reason is kept as a QString beside the base class text, so Ejecutar can hand it back
    // with its accents and without converting it again.
    explicit ELanzamiento(const QString& Motivo) : std::runtime_error(Motivo.toStdString()), motivo(Motivo) {}
    QString motivo;
};

// Tree nodes carry "article;route;sequence", so part 2 of "A1;R2;30" is "30". A part that is not
// there comes back empty, which callers use to tell a node that has no sequence of its own.
QString Parte(const QString& Texto, int i)
{
    return Texto.section(QLatin1Char(';'), i, i);
}

// An empty text bound as a text, never as NULL.
QVariant Texto(const QString& t)
{
    return t.isNull() ? QStringLiteral("") : t;
}

// An invalid date becomes a null variant and so is stored as NULL; a valid one is stored at
// midnight.
QVariant Fecha(const QDate& d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

// The value kept under the key, read once.
template <class K, class V, class F>
V Recordado(QHash<K, V>& Valores, const K& Clave, F Leer)
{
    // The reader runs just when the key is missing, and an empty or zero answer is remembered too,
    // so it is not asked again. If the reader throws, nothing is stored under the key.
    auto it = Valores.find(Clave);
    if (it == Valores.end())
        it = Valores.insert(Clave, Leer());
    // Returned by value, so the caller's result does not depend on later insertions into the hash.
    return *it;
}

// One routing component row.
struct TFilaComponente
{
    QString componente, rutaComponente, tipo, descuento;
    int secuencia = 0, operacion = 0;
    double cantidad = 0;
};

// One customer-order structure change.
struct TCambioPedido
{
    // The first two fields name the parent the change applies under, the next two the component it
    // replaces, and the following ones what takes its place. All four identifying texts have to
    // match for Cambio to pick the row.
    QString articulo, ruta, componente, rutaComponente, nuevo, rutaNuevo, nuevoTipo, descuento;
    // Kept as variants because null means that the order line gives no value, while 0 is a real
    // quantity or operation that overrides the routing.
    QVariant nuevaCantidad, nuevaOperacion;
};

// One launch: its working values, its trees and its reading caches.
class TLanzamiento
{
public:
    TLanzamiento(TMDProduccion& Produccion, const TPeticionLanzamiento& P)
        : produccion(Produccion), c(Produccion.Conexion()), almacen(Produccion.AlmacenActivo()), p(P)
    {
    }
    // Meant to run once per object: the order-line changes, the sets of written rows and the
    // caches are not cleared at the start, so a second run would skip rows it believes written.
    TResultadoLanzamiento Ejecutar();

private:
    TSqlResult Escribir(const QString& Sql, const QVariantList& Valores, const QString& Que);
    TSqlResult Leer(const QString& Sql, const QVariantList& Valores);
    QVariant Valor(const QString& Sql, const QVariantList& Valores);
    const QVector<TFilaComponente>& Componentes(const QString& Articulo, const QString& Ruta);
    const TFilaComponente* ComponenteSecuencia(const QString& Articulo, const QString& Ruta, int Secuencia);
    QString VersionRuta(const QString& Articulo, const QString& Ruta);
    const TCambioPedido* Cambio(const QString& Padre, const QString& Nodo, bool PorNuevo);
    void LeerCambiosPedido();

    bool GrabarOrden(int OrdenPrincipal);
    void GrabarCabecera(int OrdenPrincipal);
    void ConstruirArbol(TArbolEstructura& Arbol);
    QVector<double> Cantidades(const TArbolEstructura& Arbol);
    void GrabarComponentes(int Nodo);
    void GrabarOperaciones(int Nodo);
    void GrabarAlternativas(int Nodo, const QString& Articulo, int Operacion, int Secuencia, double Cantidad);
    // One result type for operations and alternatives, so that both inserts take description,
    // times and rate from the same calculation.
    struct TTarifa
    {
        double tarifa = 0, preparacion = 0, ejecucion = 0;
        QString descripcion, ampliada;
    };
    TTarifa Tarifa(const TSqlResult& R, const QVector<QVariant>& Fila, int Linea, double Cantidad);
    int LanzarIndependientes(bool& Lanzada);
    void AsignarArticuloOrigen(int Numero);
    void AsignarLineasPedido(int Numero);
    void CopiarResponsabilidades(int Numero);
    void CopiarDocumentosRuta(int Numero);
    bool OperacionesRuta(const QString& Articulo, const QString& Ruta);
    void Progreso(const QString& Funcion, const QString& Texto);

    TMDProduccion& produccion;
    TSqlConnection& c;
    TMDAlmacen* almacen;
    // A copy of the request, because Ejecutar fills in the warehouse and the description when they
    // come empty.
    TPeticionLanzamiento p;

    // Working values of the order being written. LanzarIndependientes sets the article, route,
    // quantity and launch type again for each node, and GrabarCabecera may raise the number.
    int numeroOrden = 0;
    QString tipoLanzamiento, articulo, ruta;
    double cantidad = 0;
    QDate fechaEntrega;
    int intervalo = 10;
    bool inspecciones = false;
    int secuenciaOperaciones = 0;
    // The two go together: cantidades is indexed by the node numbers of arbol, which start at 1,
    // so both must be rebuilt at the same time. GrabarOrden does so for each order.
    TArbolEstructura arbol;
    QVector<double> cantidades;
    // The customer-order line whose structure changes apply.
    bool conCambios = false;
    int registroPedido = 0, lineaPedido = 0;
    QVector<TCambioPedido> cambios;
    QHash<QString, QVector<TFilaComponente>> componentes;
    // Read once per launch: route versions, article descriptions, centre and operator rates,
    // and the alternatives of each routing by operation.
    QHash<QString, QString> versiones, descripciones;
    QHash<QString, bool> conOperaciones;
    QHash<QString, double> tarifasCentro;
    QHash<int, double> tarifasOperario;
    struct TAlternativas
    {
        TSqlResult filas;
        QHash<int, QVector<int>> porOperacion; // row indexes in Linea order
    };
    QHash<QString, TAlternativas> alternativas;
    // The rows this launch wrote, by order: a component sequence, an operation of a component.
    QSet<QString> componentesEscritos, operacionesEscritas;
    // The inspection links of the operations written, generated once the order's rows stand.
    QStringList informes;
    QString DescripcionArticulo(const QString& Codigo);
    double TarifaCentro(const QString& Proceso);
    double TarifaOperario(int Operario);
    const TAlternativas& Alternativas(const QString& Articulo, const QString& Ruta);
    void GenerarInformes();
};

// Throws on failure with the caller's text and the database's reason, so the writing methods need
// no checks of their own and one refused row undoes the launch.
TSqlResult TLanzamiento::Escribir(const QString& Sql, const QVariantList& Valores, const QString& Que)
{
    TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        throw ELanzamiento(Que + QStringLiteral(" Motivo: ") + r.error);
    return r;
}

// A failed read also aborts the launch. Otherwise an error would look like an empty result, and an
// order could be written without its components or operations.
TSqlResult TLanzamiento::Leer(const QString& Sql, const QVariantList& Valores)
{
    TSqlResult r = c.Execute(Sql, Valores);
    if (!r.ok)
        throw ELanzamiento(QStringLiteral("¡ Error leyendo los datos del lanzamiento ! Motivo: ") + r.error);
    return r;
}

// A missing row and a NULL column give the same null variant; callers that must tell them apart
// need Leer.
QVariant TLanzamiento::Valor(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = Leer(Sql, Valores);
    return r.rows.isEmpty() || r.rows[0].isEmpty() ? QVariant() : r.rows[0][0];
}

// Reads a routing's components once and keeps them even when there are none. The result is a
// reference into the hash, so finish with it before asking for a different routing, which may
// insert and move the entries.
const QVector<TFilaComponente>& TLanzamiento::Componentes(const QString& Articulo, const QString& Ruta)
{
    // The zero character keeps the two codes apart: without it, article "AB" with route "C" and
    // article "A" with route "BC" would share one entry.
    const QString clave = Articulo + QChar(0) + Ruta;
    auto it = componentes.find(clave);
    if (it != componentes.end())
        return *it;
    QVector<TFilaComponente> filas;
    // COALESCE lets an empty route text find components whose route is NULL, since a comparison
    // with NULL would match nothing.
    const TSqlResult r = Leer(QStringLiteral("SELECT CodigoComponente, CodigoRutaComponente, NumeroSecuencia, Cantidad, "
                                             "Tipo, NumeroOperacion, DescuentoManual FROM COMPONEN "
                                             "WHERE CodigoArticulo = ? AND COALESCE(CodigoRuta, '') = ? "
                                             "ORDER BY NumeroSecuencia"),
                              {Texto(Articulo), Texto(Ruta)});
    // The fields are filled in the order of the struct, not of the SELECT, which is why the
    // indexes jump: 0, 1, 4, 6 for the texts, then 2, 5 and 3. Moving a column or a field means
    // changing both.
    for (const auto& f : r.rows)
        filas.append({TextoValor(f[0]), TextoValor(f[1]), TextoValor(f[4]), TextoValor(f[6]), f[2].toInt(),
                      f[5].toInt(), NumeroValor(f[3])});
    return *componentes.insert(clave, filas);
}

// Returns the first row with that sequence, or null. An empty sequence text converts to 0, so
// callers check that the node has a sequence before they rely on the answer.
const TFilaComponente* TLanzamiento::ComponenteSecuencia(const QString& Articulo, const QString& Ruta, int Secuencia)
{
    for (const TFilaComponente& f : Componentes(Articulo, Ruta))
        if (f.secuencia == Secuencia)
            return &f;
    return nullptr;
}

QString TLanzamiento::VersionRuta(const QString& Articulo, const QString& Ruta)
{
    return Recordado(versiones, Articulo + QChar(0) + Ruta, [&] {
        return TextoValor(Valor(QStringLiteral("SELECT Version FROM RUTA WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                                {Texto(Articulo), Texto(Ruta)}));
    });
}

QString TLanzamiento::DescripcionArticulo(const QString& Codigo)
{
    return Recordado(descripciones, Codigo, [&] {
        return TextoValor(Valor(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {Texto(Codigo)}));
    });
}

double TLanzamiento::TarifaCentro(const QString& Proceso)
{
    return Recordado(tarifasCentro, Proceso, [&] {
        return NumeroValor(Valor(QStringLiteral("SELECT TarifaCTS FROM PROCESO WHERE Codigo = ?"), {Texto(Proceso)}));
    });
}

double TLanzamiento::TarifaOperario(int Operario)
{
    return Recordado(tarifasOperario, Operario, [&] {
        return NumeroValor(Valor(QStringLiteral("SELECT TarifaHoraria FROM OPERARIO WHERE Codigo = ?"), {Operario}));
    });
}

// Reads the alternatives of a whole routing in one query and indexes them by operation, which
// saves a query per operation. As in Componentes, the reference is into the hash and should not be
// held across a call for another routing.
const TLanzamiento::TAlternativas& TLanzamiento::Alternativas(const QString& Articulo, const QString& Ruta)
{
    const QString clave = Articulo + QChar(0) + Ruta;
    auto it = alternativas.find(clave);
    if (it != alternativas.end())
        return *it;
    TAlternativas a;
    a.filas = Leer(QStringLiteral("SELECT * FROM OPERALT WHERE CodigoArticulo = ? AND CodigoRuta = ? "
                                  "ORDER BY NumeroOperacion, Linea"),
                   {Texto(Articulo), Texto(Ruta)});
    // Rows for operations 10, 10 and 20 give 10 → [0, 1] and 20 → [2]. The query's order by Linea
    // therefore survives inside each list.
    for (int i = 0; i < a.filas.rows.size(); ++i)
        a.porOperacion[int(NumeroValor(a.filas.rows[i].value(a.filas.ColumnIndex(QStringLiteral("NumeroOperacion")))))]
            .append(i);
    return *alternativas.insert(clave, a);
}

// Runs at the end of each order and empties the list after success, so in an independent launch
// the next order does not generate the previous one's reports again. A failed report undoes the
// whole launch.
void TLanzamiento::GenerarInformes()
{
    if (informes.isEmpty())
        return;
    bool fallido = false;
    produccion.GenerarInformesInspeccion(informes, QStringLiteral("Generar"), &fallido);
    if (fallido)
        throw ELanzamiento(QStringLiteral("¡ No se ha podido generar el informe de inspección de la orden ") +
                           QString::number(numeroOrden) + QStringLiteral(" !"));
    informes.clear();
}

void TLanzamiento::LeerCambiosPedido()
{
    // The structure changes of the first order line the order serves.
    const QString item = ExtraerElemento(0, p.NumeroPedido, QStringLiteral(",")).trimmed();
    bool okR = false, okL = false;
    registroPedido = item.section(QLatin1Char('/'), 0, 0).trimmed().toInt(&okR);
    lineaPedido = item.section(QLatin1Char('/'), 1, 1).trimmed().toInt(&okL);
    conCambios = p.IncluirEstructurasVariables && !p.NumeroPedido.isEmpty() && okR && okL;
    if (!conCambios)
        return;
    // The order by Linea matters: Cambio returns the first match, so of two changes for the same
    // component the one with the lower line wins.
    const TSqlResult r = Leer(QStringLiteral("SELECT CodigoArticulo, CodigoRuta, CodigoComponente, CodigoRutaComponente, "
                                             "NuevoComponente, CodigoRutaNuevoComponente, NuevoTipo, NuevaCantidad, "
                                             "NuevaOperacion, DescuentoManual FROM COMPOPED "
                                             "WHERE NumeroRegistro = ? AND LineaRegistro = ? ORDER BY Linea"),
                              {registroPedido, lineaPedido});
    // The discount, column 9, comes before columns 7 and 8 because the texts of TCambioPedido are
    // declared ahead of its two variants.
    for (const auto& f : r.rows)
        cambios.append({TextoValor(f[0]), TextoValor(f[1]), TextoValor(f[2]), TextoValor(f[3]), TextoValor(f[4]),
                        TextoValor(f[5]), TextoValor(f[6]), TextoValor(f[9]), f[7], f[8]});
}

// The change of the node under its parent, by the component it replaces or by the new one.
const TCambioPedido* TLanzamiento::Cambio(const QString& Padre, const QString& Nodo, bool PorNuevo)
{
    if (!conCambios)
        return nullptr;
    // Parent and component must both match in code and route, so the same component under another
    // parent keeps its normal structure. PorNuevo chooses whether the node is compared with the
    // replacement or with what it replaces.
    for (const TCambioPedido& k : cambios)
        if (k.articulo == Parte(Padre, 0) && k.ruta == Parte(Padre, 1) &&
            (PorNuevo ? k.nuevo : k.componente) == Parte(Nodo, 0) &&
            (PorNuevo ? k.rutaNuevo : k.rutaComponente) == Parte(Nodo, 1))
            return &k;
    return nullptr;
}

void TLanzamiento::Progreso(const QString& Funcion, const QString& Texto)
{
    // Needs both a request that allows messages and an installed callback. Ejecutar sends "ON" at
    // the start and "OFF" before each of its returns, so a new early return has to send it as
    // well.
    if (!p.SinMensajeProgreso && InteraccionDatos().MensajeProgreso)
        InteraccionDatos().MensajeProgreso(Funcion, QStringLiteral("Lanzamiento de orden de fabricación"), Texto);
}

TResultadoLanzamiento TLanzamiento::Ejecutar()
{
    TResultadoLanzamiento resultado;
    Progreso(QStringLiteral("ON"), QStringLiteral("Lanzando..."));
    // Declared outside the try block so that both handlers can still mark it as failed.
    TTransaccion t(produccion.Database());
    try {
        // The production warehouse is a default for an empty request, taken just when warehouse
        // control is switched on in the parameters.
        if (p.CodigoAlmacen.isEmpty() && almacen && EsSI(almacen->Parametros().ControlAlmacenes))
            p.CodigoAlmacen = almacen->Parametros().AlmacenProduccion;
        if (p.Descripcion.isEmpty())
            p.Descripcion =
                TextoValor(Valor(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"), {Texto(p.CodigoArticulo)}));
        // Without a delivery date the order has none (the safety days move a date, not its absence).
        fechaEntrega = p.FechaEntrega.isValid()
                           ? p.FechaEntrega.addDays(-qint64(NumeroValor(produccion.Parametro(QStringLiteral("DiasSeguridadFEntregaOF")))))
                           : QDate();
        const int leido = int(NumeroValor(produccion.Parametro(QStringLiteral("IntervaloSecuencia"))));
        // The interval must be positive. With 0, every component of a node would get the same
        // sequence, and the check for rows already written in GrabarComponentes would drop all but
        // the first.
        intervalo = leido > 0 ? leido : 10;
        inspecciones = produccion.GeneraInformesInspeccionOF();
        // A generic route names another article whose routing is used: "Generica:G1;R01" gives
        // article G1 and route R01. The order is written under G1, so that its routing can be
        // read, and AsignarArticuloOrigen puts the requested article back afterwards.
        const bool generica = p.CodigoRuta.contains(QLatin1String("Generica:"));
        if (generica) {
            const QString resto = p.CodigoRuta.section(QLatin1Char(':'), 1);
            articulo = resto.section(QLatin1Char(';'), 0, 0);
            ruta = resto.section(QLatin1Char(';'), 1);
        } else {
            articulo = p.CodigoArticulo;
            ruta = p.CodigoRuta;
        }
        cantidad = p.Cantidad;
        tipoLanzamiento = p.TipoLanzamiento;
        LeerCambiosPedido();

        numeroOrden = p.NumeroOrden;
        // Replacement needs a request for it, a given number and an order that is still
        // "Reservada" in the database; an order in another state is left as it is.
        if (p.SustituirReservada && numeroOrden != 0 &&
            TextoValorRecortado(Valor(QStringLiteral("SELECT Situacion FROM ORDEN WHERE Numero = ?"), {numeroOrden})) ==
                kReservada) {
            // The header and its child rows all go, so the same number can be used again without
            // old components or operations mixing with the new ones.
            for (const QString& sql : {QStringLiteral("DELETE FROM ORDEN WHERE Numero = ?"),
                                       QStringLiteral("DELETE FROM CORDEN WHERE NumeroOrden = ?"),
                                       QStringLiteral("DELETE FROM OORDEN WHERE NumeroOrden = ?"),
                                       QStringLiteral("DELETE FROM OORDALT WHERE NumeroOrden = ?")})
                Escribir(sql, {numeroOrden}, QStringLiteral("¡ No se ha podido sustituir la orden reservada !"));
        }
        // Zero asks for the next number of the counter. The check after it also refuses a negative
        // number from the request.
        if (numeroOrden == 0)
            numeroOrden = int(produccion.SiguienteNumeroOF());
        if (numeroOrden <= 0)
            throw ELanzamiento(QStringLiteral("¡ El Número de la Orden es incorrecto !"));
        Progreso(QString(), QStringLiteral("Numero Orden Fabricación...") + QString::number(numeroOrden));

        bool lanzada = true;
        int nuevo = 0;
        // Tested before the launch type, so a reservation writes a single header even when
        // independent orders were asked for. The result of GrabarOrden is not needed, since it
        // does not ask the user about reservations.
        if (p.Situacion == kReservada) {
            GrabarOrden(0);
            nuevo = numeroOrden;
        } else if (tipoLanzamiento == kIndependientes) {
            nuevo = LanzarIndependientes(lanzada);
        } else {
            lanzada = GrabarOrden(0);
            // Read after GrabarOrden, because the header may have moved to a higher number than
            // the one first chosen.
            nuevo = numeroOrden;
            if (lanzada && p.OptimizarComponentes) {
                bool fallido = false;
                // Runs inside the same transaction, after the components exist, so a failed
                // optimisation takes the new order away with it.
                produccion.OptimizarComponentesOF(QString::number(nuevo), QStringLiteral("Stock + Pte.Fabricar - Res.Fabricar"),
                                                  !p.SinMensajeProgreso, &fallido);
                if (fallido)
                    throw ELanzamiento(QStringLiteral("¡ No se han podido optimizar los componentes de la orden ") +
                                       QString::number(nuevo) + QStringLiteral(" !"));
            }
        }
        if (!lanzada) {
            // Declined: nothing stands, a replaced reservation included.
            t.Fallar();
            Progreso(QStringLiteral("OFF"), QString());
            return resultado;
        }
        if (generica)
            AsignarArticuloOrigen(nuevo);
        if (!p.NumeroPedido.isEmpty())
            AsignarLineasPedido(nuevo);
        if (tipoLanzamiento == kIndependientes && p.Situacion != kReservada)
            CopiarResponsabilidades(nuevo);
        if (p.CopiarDocumentosRuta)
            CopiarDocumentosRuta(nuevo);
        // A refused commit throws into the handler below and is reported like any other failure.
        if (!t.Confirmar())
            throw ELanzamiento(QStringLiteral("¡ No se ha podido grabar la orden ") + QString::number(nuevo) +
                               QStringLiteral(" !"));
        // Filled in after the commit, so the caller does not receive the number of an order that
        // was rolled back.
        resultado.Lanzada = true;
        resultado.NuevoNumeroOrden = nuevo;
    } catch (const ELanzamiento& e) {
        t.Fallar();
        resultado.Motivo = e.motivo;
    } catch (const std::exception& e) {
        // Catches errors raised outside ELanzamiento, such as those of the standard library, and
        // undoes the launch in the same way.
        t.Fallar();
        resultado.Motivo = QString::fromUtf8(e.what());
    }
    Progreso(QStringLiteral("OFF"), QString());
    return resultado;
}

bool TLanzamiento::OperacionesRuta(const QString& Articulo, const QString& Ruta)
{
    // One row is enough to know that the routing has operations. The answer is kept because
    // LanzarIndependientes and GrabarOrden ask about the same node.
    return Recordado(conOperaciones, Articulo + QChar(0) + Ruta, [&] {
        return !Leer(QStringLiteral("SELECT TOP 1 CodigoArticulo FROM OPERCION WHERE CodigoArticulo = ? AND CodigoRuta = ?"),
                     {Texto(Articulo), Texto(Ruta)})
                    .rows.isEmpty();
    });
}

// Writes one order for the current article, route and quantity. False means that the user
// declined, and failures throw instead. OrdenPrincipal is 0 for the main order, otherwise the
// number of the order it hangs from.
bool TLanzamiento::GrabarOrden(int OrdenPrincipal)
{
    if (p.Situacion != kReservada && !OperacionesRuta(articulo, ruta)) {
        QString respuesta;
        MensajeConfirmacion(QStringLiteral("¡El Artículo ") + articulo +
                                QStringLiteral(" no tiene definidas operaciones!. ¿Desea lanzar la Orden?"),
                            QStringLiteral("NO"), respuesta);
        // Anything but an explicit "SI" declines. The question comes before the first insert, so a
        // declined order leaves no rows behind.
        if (respuesta != QLatin1String("SI"))
            return false;
    }
    // Must come before the components, operations and inspection links, because they use
    // numeroOrden and the insert may raise it.
    GrabarCabecera(OrdenPrincipal);
    if (p.Situacion == kReservada)
        return true;
    ConstruirArbol(arbol);
    cantidades = Cantidades(arbol);
    // Starts again for each order and then runs on through its nodes, so operation sequences do
    // not repeat within an order.
    secuenciaOperaciones = 0;
    for (int n = 1; n <= arbol.Count(); ++n) {
        // The root is always written. Below it, "Nivel Inmediato" writes nothing, while the other
        // types go on to the nodes that have children. With root 1, assembly 2 and bought part 3,
        // that means node 1 alone or nodes 1 and 2.
        if (tipoLanzamiento == kNivelInmediato ? n != 1 : (n != 1 && !arbol.TieneHijos(n)))
            continue;
        GrabarComponentes(n);
        GrabarOperaciones(n);
    }
    // The reports read the operations as finally written (a sub-assembly used twice sums them).
    GenerarInformes();
    return true;
}

void TLanzamiento::GrabarCabecera(int OrdenPrincipal)
{
    const bool principal = OrdenPrincipal == 0;
    const QString sql = QStringLiteral(
        "INSERT INTO ORDEN (Numero, TipoOrden, Descripcion, Observaciones, CodigoArticulo, CodigoCliente, Cantidad, "
        "NumeroPedido, Fecha, FechaEntrega, FechaInicioPrevista, Situacion, CodigoRuta, OrdenPrincipal, CodigoAlmacen, "
        "Version, NumeroLote, NumerosLoteReservados) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString version = VersionRuta(articulo, ruta);
    // The first attempt counts as 0, so with a limit of 50 there can be 51 inserts before the
    // launch gives up.
    for (int intento = 0;; ++intento) {
        // Built again on each attempt, because its first value is the number that may just have
        // moved. The lot numbers go to the main order alone; dependent orders store them empty.
        const QVariantList valores{numeroOrden,
                                   Texto(p.TipoOrden),
                                   Texto(p.Descripcion.left(40)),
                                   Texto(p.Observaciones),
                                   Texto(articulo),
                                   p.CodigoCliente,
                                   cantidad,
                                   Texto(p.NumeroPedido),
                                   Fecha(p.FechaOrden),
                                   Fecha(fechaEntrega),
                                   Fecha(p.FechaInicioPrevista),
                                   Texto(p.Situacion),
                                   Texto(ruta),
                                   OrdenPrincipal,
                                   Texto(p.CodigoAlmacen),
                                   Texto(version),
                                   Texto(principal ? p.NumeroLote : QString()),
                                   Texto(principal ? p.NumerosLoteReservados : QString())};
        // A number another workstation took in the meantime moves the order to the next one;
        // the savepoint keeps the rest of the launch standing after the refused insert.
        TPuntoGuardado punto(produccion.Database());
        const TSqlResult r = c.Execute(sql, valores);
        if (r.ok) {
            punto.Confirmar();
            return;
        }
        // The savepoint is undone before deciding what comes next, so a retry starts from a
        // transaction without the failed insert.
        punto.Fallar();
        // Just a duplicate key is worth another number; any other error would come back each time,
        // so it ends the launch at once.
        if (r.category != TSqlErrorCategory::DuplicateKey || intento >= kReintentosNumero)
            throw ELanzamiento(QStringLiteral("¡ No se ha podido grabar la orden ") + QString::number(numeroOrden) +
                               QStringLiteral(" ! Motivo: ") + r.error);
        ++numeroOrden;
        // The user is told of the new number for the main order; dependent orders move on
        // silently.
        if (principal)
            MensajeInformacion(QStringLiteral("La orden será reasignada con el número: ") + QString::number(numeroOrden));
    }
}

void TLanzamiento::ConstruirArbol(TArbolEstructura& Arbol)
{
    // Builds the normal structure of the article and then puts the order line's changes into it,
    // so the methods that read the tree see the structure as it will be made.
    almacen->CreaOutlineArticulo(articulo, ruta, QStringLiteral("Normal"), Arbol);
    if (!conCambios)
        return;
    // A change that brings back what it replaced would run for ever.
    const int limite = 10 * Arbol.Count() + 100;
    int cambiosHechos = 0;
    // Count is read again on each turn because a substitution adds nodes, and those may have
    // changes of their own. Node 1 is the launched article and has no parent under which a change
    // could apply.
    for (int i = 2; i <= Arbol.Count(); ++i) {
        const QString texto = Arbol.Texto(i);
        const TCambioPedido* k = Cambio(Arbol.Texto(Arbol.Padre(i)), texto, false);
        if (!k)
            continue;
        const bool conjunto = k->nuevoTipo == kConjunto;
        // The node already has the code, route and kind the change asks for, so there is nothing
        // to replace. This also keeps a change that names its own component from being applied
        // again.
        if (k->nuevo == Parte(texto, 0) && k->rutaNuevo == Parte(texto, 1) && conjunto == Arbol.TieneHijos(i))
            continue;
        // A new type other than "Conjunto" or "Pieza" leaves the tree as it was.
        if (!conjunto && k->nuevoTipo != kPieza)
            continue;
        // The limit is fixed from the size before any change: a tree of 12 nodes allows 10 × 12 +
        // 100 = 220 substitutions, and the next one throws.
        if (++cambiosHechos > limite)
            throw ELanzamiento(QStringLiteral("¡Las variantes del pedido %1 se sustituyen entre sí sin fin!")
                                   .arg(p.NumeroPedido));
        // Clears what hung from the old component. Node i itself remains, and the lines below give
        // it the new text and children.
        Arbol.Podar(i);
        if (!conjunto) {
            Arbol.SetTexto(i, k->nuevo);
            continue;
        }
        Arbol.SetTexto(i, k->nuevo + QLatin1Char(';') + k->rutaNuevo);
        // The children get the same "article;route;sequence" text as the other nodes, so
        // Cantidades and GrabarComponentes can find their routing row by sequence.
        for (const TFilaComponente& f : Componentes(k->nuevo, k->rutaNuevo))
            Arbol.AddChild(i, f.componente + QLatin1Char(';') + f.rutaComponente + QLatin1Char(';') +
                                  QString::number(f.secuencia));
    }
}

QVector<double> TLanzamiento::Cantidades(const TArbolEstructura& Arbol)
{
    // Per unit of the launched article: the parent's times the node's own (the order line's
    // quantity when it gives one, else the routing's row at the node's sequence; a node the
    // order line brought without a quantity counts 0).
    QVector<double> q(Arbol.Count() + 1, 0.0);
    // Node numbers start at 1, hence the extra element in the vector. The root counts as one unit
    // of itself.
    if (Arbol.Count() > 0)
        q[1] = 1;
    for (int i = 2; i <= Arbol.Count(); ++i) {
        const int padre = Arbol.Padre(i);
        const QString tp = Arbol.Texto(padre), t = Arbol.Texto(i);
        double propia = 0;
        // Looked up by the new component, because ConstruirArbol has already put it in the tree in
        // place of the old one.
        const TCambioPedido* k = Cambio(tp, t, true);
        if (k && !k->nuevaCantidad.isNull()) {
            propia = NumeroValor(k->nuevaCantidad);
        } else if (!Parte(t, 2).isEmpty()) {
            const TFilaComponente* f = ComponenteSecuencia(Parte(tp, 0), Parte(tp, 1), Parte(t, 2).toInt());
            // The row has to belong to this component as well as to this sequence; otherwise a
            // replaced node could take the quantity of a different part.
            propia = f && f->componente == Parte(t, 0) ? f->cantidad : 0;
        }
        // With 2 of an assembly per article and 3 of a part per assembly, the part gets 2 × 3 = 6.
        // This relies on parents being numbered before their children, so that q[padre] is already
        // known.
        q[i] = q[padre] * propia;
    }
    return q;
}

void TLanzamiento::GrabarComponentes(int Nodo)
{
    if (arbol.Count() <= 1)
        return;
    const QString tp = arbol.Texto(Nodo);
    int s = 0;
    for (int hijo : arbol.Hijos(Nodo)) {
        const QString tq = arbol.Texto(hijo);
        QString version = VersionRuta(Parte(tq, 0), Parte(tq, 1));
        // Sequences follow the position under the parent, 10, 20, 30 with the default interval,
        // not the routing's own numbers. The step comes before the check below, so a second pass
        // over the same sub-assembly produces the same keys and is recognised.
        s += intervalo;
        // A sub-assembly used twice gets its components once.
        const QString escrito = QStringLiteral("%1|%2|%3").arg(numeroOrden).arg(Parte(tp, 0)).arg(s);
        // The key includes the order number because the set lasts for the whole launch:
        // independent orders may each hold the same parent and sequence.
        if (componentesEscritos.contains(escrito))
            continue;
        componentesEscritos.insert(escrito);
        // Defaults for a node that has no matching routing row: a part, with operation 0 and no
        // discount.
        QString tipo = kPieza, descuento;
        int operacion = 0;
        const TFilaComponente* f = ComponenteSecuencia(Parte(tp, 0), Parte(tp, 1), Parte(tq, 2).toInt());
        // Component and route must agree with the node, so that a component brought in by the
        // customer's order does not inherit the type, operation or discount of another row.
        if (f && !Parte(tq, 2).isEmpty() && f->componente == Parte(tq, 0) && f->rutaComponente == Parte(tq, 1)) {
            tipo = f->tipo;
            operacion = f->operacion;
            descuento = f->descuento;
            if (tipo != kConjunto)
                version = f->rutaComponente; // a bought component's "route" holds its version
        }
        if (const TCambioPedido* k = Cambio(tp, tq, false)) {
            if (!k->nuevoTipo.isEmpty())
                tipo = k->nuevoTipo;
            if (!k->nuevaOperacion.isNull())
                operacion = k->nuevaOperacion.toInt();
            if (!k->descuento.isEmpty())
                descuento = k->descuento;
            if (tipo != kConjunto)
                version = k->rutaNuevo;
        }
        // Turns the quantity per launched article back into one per unit of the parent: 6 for the
        // part over 2 for the assembly gives 3. A parent quantity of 0 gives 0 and avoids the
        // division.
        double porUnidad = cantidades.value(Nodo) != 0 ? cantidades.value(hijo) / cantidades.value(Nodo) : 0;
        if (!std::isfinite(porUnidad))
            porUnidad = 0;
        // Done after the version is settled, since that choice depends on the real type. If it
        // came earlier, a sub-assembly would get its route stored as its version.
        if (tipoLanzamiento != kTodosNiveles && tipo == kConjunto)
            tipo = kPieza;
        const QString descripcion = DescripcionArticulo(Parte(tq, 0));
        Escribir(QStringLiteral("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, "
                                "Descripcion, Version, NumeroOperacion, DescuentoManual, Cantidad, Tipo, SituacionOrden) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {numeroOrden, Texto(Parte(tp, 0)), s, Texto(Parte(tq, 0)), Texto(descripcion.left(40)), Texto(version),
                  operacion, Texto(descuento), porUnidad, Texto(tipo), kAbierta},
                 QStringLiteral("¡ ERROR grabando la secuencia del componente ") + QString::number(numeroOrden) + "/" + tp +
                     "/" + QString::number(s) + "!");
    }
}

namespace
{
// A column the result does not have gives a null variant instead of a bad index. Rows of OPERCION
// and OPERALT both come from SELECT * and pass through here, so columns are found by name.
QVariant Campo(const TSqlResult& R, const QVector<QVariant>& Fila, const char* Nombre)
{
    const int i = R.ColumnIndex(QString::fromLatin1(Nombre));
    return i < 0 ? QVariant() : Fila.value(i);
}
QString CampoTexto(const TSqlResult& R, const QVector<QVariant>& Fila, const char* Nombre)
{
    return TextoValor(Campo(R, Fila, Nombre));
}
double CampoNumero(const TSqlResult& R, const QVector<QVariant>& Fila, const char* Nombre)
{
    return NumeroValor(Campo(R, Fila, Nombre));
}
// A missing or zero factor counts as 1, so multiplying a price by it leaves the price as it is.
double Factor(const TSqlResult& R, const QVector<QVariant>& Fila)
{
    const double f = CampoNumero(R, Fila, "FactorConversionCompra");
    return f == 0 ? 1 : f;
}
} // namespace

// Works out description, times and rate for an operation, with Linea 0, or for one of its
// alternatives, with its own line. For external work there are three layers: the routing's data,
// the supplier's data, and the price range for the date and quantity. Each later layer replaces
// just what it gives.
TLanzamiento::TTarifa TLanzamiento::Tarifa(const TSqlResult& R, const QVector<QVariant>& Fila, int Linea, double Cantidad)
{
    TTarifa t;
    t.descripcion = CampoTexto(R, Fila, "Descripcion");
    t.ampliada = CampoTexto(R, Fila, "DescripcionAmpliada");
    t.preparacion = CampoNumero(R, Fila, "TiempoPreparacionPrev");
    t.ejecucion = CampoNumero(R, Fila, "TiempoEjecucionPrev");
    const QString proceso = CampoTexto(R, Fila, "CodigoProceso");
    if (CampoTexto(R, Fila, "TipoOperacion") != QLatin1String("Externa")) {
        // Internal work costs the centre's rate plus the operator's, so 30 and 12 give 42. Any
        // type other than "Externa" takes this path.
        t.tarifa = TarifaCentro(proceso) + TarifaOperario(int(CampoNumero(R, Fila, "CodigoOperario")));
        return t;
    }
    // An external operation: the supplier's own data and price range over the routing's.
    const int proveedor = proceso.trimmed().toInt();
    const QString art = CampoTexto(R, Fila, "CodigoArticulo"), rutaOp = CampoTexto(R, Fila, "CodigoRuta");
    const int operacion = int(CampoNumero(R, Fila, "NumeroOperacion"));
    t.tarifa = CampoNumero(R, Fila, "Precio");
    const QVariantList e =
        almacen->MirarEspecificacionOperacion(proveedor, art, rutaOp, operacion, 0, 0,
                                              QStringLiteral("Descripcion;DescripcionAmpliada;TiempoPreparacionPrev;"
                                                             "TiempoEjecucionPrev"),
                                              Linea)
            .toList();
    // value() gives a null variant past the end of the list, so an empty answer keeps the four
    // routing values untouched.
    if (!e.value(0).isNull())
        t.descripcion = ValorATexto(e.value(0));
    if (!e.value(1).isNull())
        t.ampliada = ValorATexto(e.value(1));
    if (!e.value(2).isNull())
        t.preparacion = NumeroValor(e.value(2));
    if (!e.value(3).isNull())
        t.ejecucion = NumeroValor(e.value(3));
    const QVariant rango = almacen->MirarEspecificacionRangoOperacion(
        proveedor, art, rutaOp, operacion, 0, 0, QDateTime(p.FechaOrden, QTime(0, 0)), Cantidad, 1, Linea);
    if (!rango.isNull()) {
        const QVariantList v = rango.toList();
        // When the second value is "SI", the price is multiplied by the purchase conversion
        // factor: 5 with a factor of 12 gives 60. Otherwise the rate is 5.
        t.tarifa = NumeroValor(v.value(0)) * (TextoValor(v.value(1)) == QLatin1String("SI") ? Factor(R, Fila) : 1);
        // Null times in the range keep what the supplier's data or the routing had already given.
        if (!v.value(2).isNull())
            t.preparacion = NumeroValor(v.value(2));
        if (!v.value(3).isNull())
            t.ejecucion = NumeroValor(v.value(3));
    }
    return t;
}

// Writes the operations of one node with their alternatives, and notes the inspection links that
// GenerarInformes uses once the order is complete.
void TLanzamiento::GrabarOperaciones(int Nodo)
{
    const QString tn = arbol.Texto(Nodo);
    // The routing's operations in their own order, so that the sequences follow it.
    const TSqlResult r = Leer(QStringLiteral("SELECT * FROM OPERCION WHERE CodigoArticulo = ? AND CodigoRuta = ? "
                                             "ORDER BY NumeroOperacion"),
                              {Texto(Parte(tn, 0)), Texto(Parte(tn, 1))});
    for (const auto& f : r.rows) {
        // The node's quantity per article times the order's quantity: 6 per article in an order of
        // 50 gives 300.
        const double q = cantidades.value(Nodo) * cantidad;
        const QString componente = CampoTexto(r, f, "CodigoArticulo");
        const int operacion = int(CampoNumero(r, f, "NumeroOperacion"));
        // A sub-assembly used twice tops up the operations it already has in the order.
        const QString escrita = QStringLiteral("%1|%2|%3").arg(numeroOrden).arg(componente).arg(operacion);
        // If the first use wrote 100 and the second needs 50, the row ends with 150. It keeps its
        // sequence and alternatives, and no new sequence is spent.
        if (operacionesEscritas.contains(escrita)) {
            Escribir(QStringLiteral("UPDATE OORDEN SET Cantidad = Cantidad + ? WHERE NumeroOrden = ? AND "
                                    "CodigoComponente = ? AND NumeroOperacion = ?"),
                     {q, numeroOrden, Texto(componente), operacion},
                     QStringLiteral("¡No ha sido posible grabar la operacion de la orden ") + QString::number(numeroOrden) +
                         "!");
            continue;
        }
        operacionesEscritas.insert(escrita);
        // Continues from the previous node: if the root used 10 and 20, the first operation of the
        // next node gets 30.
        secuenciaOperaciones += intervalo;
        const TTarifa t = Tarifa(r, f, 0, q);
        Escribir(QStringLiteral(
                     "INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, CodigoOperacion, NumeroOperacion, "
                     "CodigoProceso, Descripcion, DescripcionAmpliada, FactorConversionCompra, CantidadLote, Cantidad, "
                     "TipoOperacion, TiempoPreparacionPrev, TiempoEjecucionPrev, Tarifa, CodigoOperario, UnidadTiempo, "
                     "PorcentajeDefectuosas, OperacionCronometrada, CodigoGama, CodigoUtillaje, SituacionOrden, "
                     "OperacionPERT, NivelSolapamiento, TextoAviso) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {numeroOrden, secuenciaOperaciones, Texto(componente), Texto(CampoTexto(r, f, "CodigoOperacion")),
                  operacion, Texto(CampoTexto(r, f, "CodigoProceso")), Texto(t.descripcion.left(40)), Texto(t.ampliada),
                  Factor(r, f), CampoNumero(r, f, "CantidadLote"), q, Texto(CampoTexto(r, f, "TipoOperacion")),
                  t.preparacion, t.ejecucion, t.tarifa, int(CampoNumero(r, f, "CodigoOperario")),
                  Texto(CampoTexto(r, f, "UnidadTiempo")), CampoNumero(r, f, "PorcentajeDefectuosas"),
                  Texto(CampoTexto(r, f, "OperacionCronometrada")), Texto(CampoTexto(r, f, "CodigoGama")),
                  Texto(CampoTexto(r, f, "CodigoUtillaje")), kAbierta, Texto(CampoTexto(r, f, "OperacionPERT")),
                  Texto(CampoTexto(r, f, "NivelSolapamiento")), Texto(CampoTexto(r, f, "TextoAviso"))},
                 QStringLiteral("¡No ha sido posible grabar la operacion de la orden ") + QString::number(numeroOrden) +
                     "/" + QString::number(secuenciaOperaciones) + "!");
        // Takes the sequence just written, since that number ties the alternatives to their
        // operation in the order.
        GrabarAlternativas(Nodo, componente, operacion, secuenciaOperaciones, q);
        // External operations get no report. The link "OF:1200/30" names order 1200 and sequence
        // 30, and is built after the header has settled the number.
        if (inspecciones && CampoTexto(r, f, "TipoOperacion") == QLatin1String("Interna"))
            informes << QStringLiteral("OF:%1/%2").arg(numeroOrden).arg(secuenciaOperaciones);
    }
}

void TLanzamiento::GrabarAlternativas(int Nodo, const QString& Articulo, int Operacion, int Secuencia, double Cantidad)
{
    // The route comes from the tree node, because the parameters carry just the article.
    const TAlternativas& a = Alternativas(Articulo, Parte(arbol.Texto(Nodo), 1));
    const TSqlResult& r = a.filas;
    // An operation without alternatives gives an empty list, and nothing is written.
    for (int i : a.porOperacion.value(Operacion)) {
        const QVector<QVariant>& f = r.rows[i];
        const int linea = int(CampoNumero(r, f, "Linea"));
        // The alternative is priced for the quantity of the operation it stands for.
        const TTarifa t = Tarifa(r, f, linea, Cantidad);
        Escribir(QStringLiteral("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea, CodigoOperacion, CodigoProceso, "
                                "Descripcion, DescripcionAmpliada, TiempoPreparacionPrev, TiempoEjecucionPrev, "
                                "CodigoOperario, UnidadTiempo, TipoOperacion, PorcentajeDefectuosas, "
                                "OperacionCronometrada, CodigoGama, Tarifa, FactorConversionCompra, OperacionPERT, "
                                "CodigoUtillaje, NivelSolapamiento, CantidadLote, TextoAviso) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {numeroOrden, Secuencia, linea, Texto(CampoTexto(r, f, "CodigoOperacion")),
                  Texto(CampoTexto(r, f, "CodigoProceso")), Texto(t.descripcion.left(40)), Texto(t.ampliada),
                  t.preparacion, t.ejecucion, int(CampoNumero(r, f, "CodigoOperario")),
                  Texto(CampoTexto(r, f, "UnidadTiempo")), Texto(CampoTexto(r, f, "TipoOperacion")),
                  CampoNumero(r, f, "PorcentajeDefectuosas"), Texto(CampoTexto(r, f, "OperacionCronometrada")),
                  Texto(CampoTexto(r, f, "CodigoGama")), t.tarifa, Factor(r, f), Texto(CampoTexto(r, f, "OperacionPERT")),
                  Texto(CampoTexto(r, f, "CodigoUtillaje")), Texto(CampoTexto(r, f, "NivelSolapamiento")),
                  CampoNumero(r, f, "CantidadLote"), Texto(CampoTexto(r, f, "TextoAviso"))},
                 QStringLiteral("¡No ha sido posible grabar la operacion alternativa de la orden %1/%2/%3!")
                     .arg(numeroOrden)
                     .arg(Secuencia)
                     .arg(linea));
    }
}

// Gives the root, and each node below it with children or operations, an order of its own. Returns
// the root's number; Lanzada becomes false when the root gets no order.
int TLanzamiento::LanzarIndependientes(bool& Lanzada)
{
    // A local tree, because GrabarOrden rebuilds the member one for each order while this loop is
    // still walking the full structure.
    TArbolEstructura arbol2;
    ConstruirArbol(arbol2);
    const QVector<double> cantidades2 = Cantidades(arbol2);
    // Saved because cantidad is overwritten for each node, while the quantities below are all
    // relative to the one first requested.
    const double q = cantidad;
    // The order of each node that got one; a declined node gets none and its children point
    // to the nearest ancestor that has one.
    QHash<int, int> ordenes;
    int resultado = 0;
    Lanzada = true;
    for (int n = 1; n <= arbol2.Count(); ++n) {
        const QString t = arbol2.Texto(n);
        // A leaf without operations has nothing to be made in an order, so it stays as a component
        // of its parent's order.
        if (!arbol2.TieneHijos(n) && !OperacionesRuta(Parte(t, 0), Parte(t, 1)))
            continue;
        articulo = Parte(t, 0);
        ruta = Parte(t, 1);
        // With 50 articles requested and 6 of this node per article, its order is for 300.
        cantidad = cantidades2.value(n) * q;
        // Limits each order to its own level, since the sub-assemblies below it receive separate
        // orders.
        tipoLanzamiento = kNivelInmediato;
        int principal = 0;
        // Climbs until it finds an ancestor with an order; value() gives 0 for one without, which
        // keeps the climb going. If none is found the order stands as a main one.
        for (int a = arbol2.Padre(n); a != 0 && principal == 0; a = arbol2.Padre(a))
            principal = ordenes.value(a);
        if (!GrabarOrden(principal)) {
            // Declining the root ends the launch, while declining a lower node skips just that
            // node.
            if (n == 1) {
                Lanzada = false;
                break;
            }
            continue;
        }
        // Taken after GrabarOrden, which may have moved the number; the root's order is the one
        // reported to the caller.
        if (n == 1)
            resultado = numeroOrden;
        ordenes.insert(n, numeroOrden);
        // Proposes the following number for the next order without asking the counter; if it is
        // taken, GrabarCabecera moves on from there.
        ++numeroOrden;
    }
    cantidad = q;
    // Also covers a root with neither children nor operations, for which the loop writes no order
    // and asks no question.
    if (resultado == 0)
        Lanzada = false;
    return resultado;
}

// Puts the requested article in place of the generic one. It has to follow the writing of the
// rows, which needs the generic code to find the routing. Operations and components are renamed
// just where they hold that code, so those of other articles keep theirs.
void TLanzamiento::AsignarArticuloOrigen(int Numero)
{
    Escribir(QStringLiteral("UPDATE ORDEN SET CodigoArticulo = ? WHERE Numero = ?"), {Texto(p.CodigoArticulo), Numero},
             QStringLiteral("Error redefiniendo la Orden"));
    Escribir(QStringLiteral("UPDATE OORDEN SET CodigoComponente = ? WHERE NumeroOrden = ? AND CodigoComponente = ?"),
             {Texto(p.CodigoArticulo), Numero, Texto(articulo)}, QStringLiteral("Error redefiniendo las Operaciones de la Orden"));
    Escribir(QStringLiteral("UPDATE CORDEN SET CodigoArticulo = ? WHERE NumeroOrden = ? AND CodigoArticulo = ?"),
             {Texto(p.CodigoArticulo), Numero, Texto(articulo)}, QStringLiteral("Error redefiniendo los Componentes de la Orden"));
}

void TLanzamiento::AsignarLineasPedido(int Numero)
{
    for (int i = 0;; ++i) {
        const QString item = ExtraerElemento(i, p.NumeroPedido, QStringLiteral(",")).trimmed();
        // The first empty item ends the list, which is also how the loop stops after the last one.
        if (item.isEmpty())
            return;
        bool okR = false, okL = false;
        const int registro = item.section(QLatin1Char('/'), 0, 0).trimmed().toInt(&okR);
        const int linea = item.section(QLatin1Char('/'), 1, 1).trimmed().toInt(&okL);
        // An item without a valid number on both sides of the slash, such as "1523", is passed
        // over and the remaining lines are still linked.
        if (!okR || !okL)
            continue;
        Escribir(QStringLiteral("UPDATE LPEDIDO SET NumeroOrden = ? WHERE NumeroRegistro = ? AND Linea = ?"),
                 {Numero, registro, linea}, QStringLiteral("¡ No se ha podido enlazar la línea de pedido ") + item + " !");
    }
}

void TLanzamiento::CopiarResponsabilidades(int Numero)
{
    if (!ModuloDatos)
        return;
    TArbolEstructura ordenes;
    almacen->CreaOutlineOF(Numero, ordenes);
    for (int i = 2; i <= ordenes.Count(); ++i)
        ModuloDatos->AsignaResponsabilidadDocumental(QStringLiteral("ORDEN"), ordenes.Texto(ordenes.Padre(i)) + "|",
                                                     QStringLiteral("ORDEN"), ordenes.Texto(i) + "|");
}

// Copies both kinds of route document inside the database, so the stored objects do not travel
// through the program. The route's key has the form "A1|R01", and the new rows take the order
// number as theirs.
void TLanzamiento::CopiarDocumentosRuta(int Numero)
{
    const QString clave = p.CodigoArticulo + QLatin1Char('|') + p.CodigoRuta;
    const QString orden = QString::number(Numero);
    const QString motivo = QStringLiteral("¡ No se han podido copiar los documentos de la ruta !");
    Escribir(QStringLiteral("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre, Ubicacion) "
                            "SELECT 'ORDEN', ?, Nombre, Ubicacion FROM DOCUTRON WHERE NombreTabla = 'RUTA' AND ClaveTabla = ?"),
             {orden, clave}, motivo);
    // The creation time carries today's date from Reloj together with the current time of day; the
    // date column gets the same day at midnight.
    const QDateTime ahora = QDateTime(Reloj::Hoy(), QTime::currentTime());
    Escribir(QStringLiteral("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, Objeto, TipoObjeto, Nombre, Descripcion, "
                            "FechaCreacion, HoraCreacion) SELECT 'ORDEN', ?, IdObjeto, Objeto, TipoObjeto, Nombre, "
                            "Descripcion, ?, ? FROM BLOBTAB WHERE NombreTabla = 'RUTA' AND ClaveTabla = ?"),
             {orden, QDateTime(Reloj::Hoy(), QTime(0, 0)), ahora, clave}, motivo);
}

} // namespace

TLanzamientoOrden::TLanzamientoOrden(TMDProduccion& Produccion) : m_produccion(Produccion) {}

// A new TLanzamiento for each request, so written-row sets, caches and order-line changes do not
// pass from one launch to the next.
TResultadoLanzamiento TLanzamientoOrden::Lanzar(const TPeticionLanzamiento& Peticion)
{
    TLanzamiento lanzamiento(m_produccion, Peticion);
    return lanzamiento.Ejecutar();
}
