/*
 * Carries changes made to a quote line's auxiliary routing into the production routing (OPERCION,
 * COMPONEN) and the manufacturing orders launched from that line (OORDEN, CORDEN). The entry
 * points take the row as it is now and, for a posting, as it was before. They find the orders
 * through the order lines linked to the quote line, change the routing first and then each order
 * that is not closed. Component changes need a confirmation, whose answer m_respuesta keeps for
 * later calls. Failures come back as messages to show, so one failing order does not stop the
 * others.
 */
#include "sales/quotes/PropagacionRutaAuxiliar.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlListas.h"
#include "sales/engine/FacturacionComun.h"
#include "sales/orders/FilasDocumentoVenta.h"
#include "sales/orders/ServicioProduccion.h"
#include "sales/quotes/RutaAuxiliar.h"

#include <algorithm>
#include <stdexcept>

namespace
{

// The only operation columns that travel to production; a change in any other column produces
// neither SQL nor a message. The names are spliced into the statement text, so they must stay
// fixed column names.
const QStringList kTiemposOperacion = {QStringLiteral("TiempoPreparacionPrev"), QStringLiteral("TiempoEjecucionPrev")};

// The key of an order's component row, which keeps its own sequence when the row is rewritten.
const QStringList kClaveComponenteOrden = {QStringLiteral("NumeroOrden"), QStringLiteral("CodigoArticulo"),
                                           QStringLiteral("NumeroSecuencia")};

// A routing component's value for a column: the routing key as the key texts (never NULL).
QVariant ValorComponente(const QVariantMap& Fila, const QString& Columna)
{
    const TClaveRuta ruta = TRutaAuxiliar::ClaveDeFila(Fila);
    // Column names reach this point as the database spells them, hence the comparison without
    // case.
    if (Columna.compare(QLatin1String("CodigoArticulo"), Qt::CaseInsensitive) == 0)
        return ruta.CodigoArticulo;
    if (Columna.compare(QLatin1String("CodigoRuta"), Qt::CaseInsensitive) == 0)
        return ruta.CodigoRuta;
    return CampoDocumentoVenta(Fila, Columna);
}

// Gives one value per column in the order of Columnas, because the values are bound by position to
// the placeholders that Asignaciones or MarcadoresLista write for the same list.
QVariantList ValoresComponente(const QVariantMap& Fila, const QStringList& Columnas)
{
    QVariantList v;
    for (const QString& c : Columnas)
        v << ValorComponente(Fila, c);
    return v;
}

// Writes the SET list of an UPDATE: "Descripcion" and "Cantidad" give "Descripcion = ?, Cantidad =
// ?". Columnas needs at least one name, since an empty list would still leave a bare " = ?".
QString Asignaciones(const QStringList& Columnas)
{
    return Columnas.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ?");
}

int NumeroOperacionComponente(const QVariantMap& Fila)
{
    return static_cast<int>(NumeroDocumentoVenta(Fila, "NumeroOperacion"));
}

QString MensajeOrden(int Orden)
{
    return QStringLiteral("No se ha podido actualizar el componente en la Orden %1.").arg(Orden);
}

} // namespace

// Ignores case and surrounding blanks, so " cerrada " counts as closed. Any other text, the empty
// one included, leaves the order open to changes.
bool TOrdenFabricacionOferta::Cerrada() const
{
    return Situacion.trimmed().compare(QLatin1String("Cerrada"), Qt::CaseInsensitive) == 0;
}

// Both callables get working defaults here and are called through the members, so a caller can put
// its own question or access check in their place.
TPropagacionRutaAuxiliar::TPropagacionRutaAuxiliar(TXOQDatabase* Database)
    : Confirmar([](const QString& Pregunta) { return Confirmado(Pregunta); })
    , AccesoMaestroArticulos([] {
        // Without the data module the access is an empty text, which is not "Total", so
        // CrearArticuloComponente will refuse to create articles.
        return ModuloDatos ? ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, QStringLiteral("Maestro de Artículos"))
                           : QString();
    })
    , m_db(Database)
{
}

// Turns a failed statement into an exception, so that a transaction body is left at once and
// cannot go on to its "return true".
void TPropagacionRutaAuxiliar::Ejecutar(const QString& Sql, const QVariantList& Valores)
{
    const TSqlResult r = m_db->Conexion().Execute(Sql, Valores);
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
}

// Gives the orders launched from the quote line, by ascending number and without repeats. The
// result is empty when the document key does not name a quote line, and callers take that as
// nothing to propagate.
QList<TOrdenFabricacionOferta> TPropagacionRutaAuxiliar::OrdenesLinea(const QString& NumeroDocumento)
{
    int oferta = 0, linea = 0;
    if (!TRutaAuxiliar::LineaDeDocumento(NumeroDocumento, oferta, linea))
        return {};
    TSqlConnection& c = m_db->Conexion();
    // The link names an order line as its two integers; it is matched as that exact text.
    QStringList enlaces;
    for (const QVariantMap& l : TodasFilasDocumentoVenta(
             c, QStringLiteral("SELECT NumeroRegistro, Linea FROM LPEDIDO WHERE NumeroOferta = ? AND LineaOferta = ?"),
             {oferta, linea}))
        enlaces << QString::number(static_cast<qint64>(NumeroDocumentoVenta(l, "NumeroRegistro"))) + QLatin1Char('/') +
                       QString::number(static_cast<qint64>(NumeroDocumentoVenta(l, "Linea")));
    QList<TOrdenFabricacionOferta> ordenes;
    for (const QVariantList& trozo : TrozosLista(enlaces))
        for (const QVariantMap& o : TodasFilasDocumentoVenta(
                 c,
                 QStringLiteral("SELECT Numero, Situacion FROM ORDEN WHERE NumeroPedido IN (%1)")
                     .arg(MarcadoresLista(trozo.size())),
                 trozo))
            ordenes << TOrdenFabricacionOferta{static_cast<int>(NumeroDocumentoVenta(o, "Numero")),
                                              TextoDocumentoVenta(o, "Situacion").trimmed()};
    // std::unique drops only neighbouring repeats, so the sort by number has to come first. It
    // also fixes the order in which orders are updated and messages appear.
    std::sort(ordenes.begin(), ordenes.end(),
              [](const TOrdenFabricacionOferta& a, const TOrdenFabricacionOferta& b) { return a.Numero < b.Numero; });
    ordenes.erase(std::unique(ordenes.begin(), ordenes.end(),
                              [](const TOrdenFabricacionOferta& a, const TOrdenFabricacionOferta& b) {
                                  return a.Numero == b.Numero;
                              }),
                  ordenes.end());
    return ordenes;
}

// ---------------------------------------------------------------------------------------------
// Operations

QStringList TPropagacionRutaAuxiliar::OperacionGrabada(const QVariantMap& Fila, const QVariantMap& Anterior)
{
    // A new operation reaches production by a new launch.
    if (Anterior.isEmpty())
        return {};
    // Collects only the times that changed, with names and values in step. If preparation stays at
    // 10 and execution goes from 2 to 2.5, the SET list is "TiempoEjecucionPrev = ?" and the
    // values are just 2.5, so a preparation time altered in production is not overwritten.
    QStringList asignadas;
    QVariantList valores;
    for (const QString& t : kTiemposOperacion)
        if (NumeroDocumentoVenta(Fila, t) != NumeroDocumentoVenta(Anterior, t)) {
            asignadas << t;
            valores << NumeroDocumentoVenta(Fila, t);
        }
    if (asignadas.isEmpty())
        return {};
    QStringList mensajes;
    try {
        // Closed orders count here too: the routing is updated as soon as the line has any order,
        // even if all of them are closed and none is changed below.
        const QList<TOrdenFabricacionOferta> ordenes = OrdenesLinea(TextoDocumentoVenta(Anterior, "NumeroDocumento"));
        if (ordenes.isEmpty())
            return {};
        // Production still knows the operation by the number it had.
        const TClaveRuta ruta = TRutaAuxiliar::ClaveDeFila(Anterior);
        const int numero = NumeroOperacionComponente(Anterior);
        TSqlConnection& c = m_db->Conexion();
        // The new times go before the key in the bound values because the SET placeholders come
        // before those of the WHERE. A failure only adds its message, and the orders are still
        // tried.
        if (!c.Execute(QStringLiteral("UPDATE OPERCION SET %1 WHERE CodigoArticulo = ? AND CodigoRuta = ? AND "
                                      "NumeroOperacion = ?")
                           .arg(Asignaciones(asignadas)),
                       valores + QVariantList{ruta.CodigoArticulo, ruta.CodigoRuta, numero})
                 .ok)
            mensajes << QStringLiteral("No se ha podido actualizar la operación en la Ruta.");
        // Only the routing's own article: a sub-assembly's operation of the same number is
        // another operation.
        for (const TOrdenFabricacionOferta& o : ordenes)
            if (!o.Cerrada() &&
                !c.Execute(QStringLiteral("UPDATE OORDEN SET %1 WHERE NumeroOrden = ? AND CodigoComponente = ? AND "
                                          "NumeroOperacion = ?")
                               .arg(Asignaciones(asignadas)),
                           valores + QVariantList{o.Numero, ruta.CodigoArticulo, numero})
                     .ok)
                mensajes << QStringLiteral("No se ha podido actualizar la operación en la Orden %1.").arg(o.Numero);
    } catch (const std::exception& e) {
        // An exception ends the work but keeps the messages already gathered; the caller gets its
        // text as one more.
        mensajes << QString::fromUtf8(e.what());
    }
    return mensajes;
}

// ---------------------------------------------------------------------------------------------
// Components

bool TPropagacionRutaAuxiliar::SiguenComponentes(const QVariantMap& Fila, QList<TOrdenFabricacionOferta>& Ordenes)
{
    // Decides whether component changes go to production and fills Ordenes for the caller. A
    // remembered "NO" returns before any query is made.
    if (m_respuesta == QLatin1String("NO"))
        return false;
    Ordenes = OrdenesLinea(TextoDocumentoVenta(Fila, "NumeroDocumento"));
    if (Ordenes.isEmpty())
        return false;
    // The question waits until a line with orders turns up, so lines without production neither
    // ask nor settle the answer. With no Confirmar set, the answer is "NO".
    if (m_respuesta.isEmpty())
        m_respuesta = Confirmar && Confirmar(QStringLiteral(
                                       "¿Desea actualizar los cambios que realice sobre los componentes de la Ruta "
                                       "Auxiliar, en los componentes de la Ruta y de la Orden de Fabricación asociadas?"))
                          ? QStringLiteral("SI")
                          : QStringLiteral("NO");
    return m_respuesta == QLatin1String("SI");
}

QStringList TPropagacionRutaAuxiliar::ComponenteGrabado(const QVariantMap& Fila, const QVariantMap& Anterior)
{
    QStringList mensajes;
    try {
        QList<TOrdenFabricacionOferta> ordenes;
        if (!SiguenComponentes(Fila, ordenes))
            return {};
        // Only a new component can bring its article with it, and this is done before the routing
        // and order rows that name it. Whatever comes of it, the propagation goes on.
        if (Anterior.isEmpty())
            CrearArticuloComponente(Fila, mensajes);
        GrabarComponenteRuta(Fila, Anterior, mensajes);
        for (const TOrdenFabricacionOferta& o : ordenes)
            if (!o.Cerrada())
                GrabarComponenteOrden(o, Fila, Anterior, mensajes);
    } catch (const std::exception& e) {
        mensajes << QString::fromUtf8(e.what());
    }
    return mensajes;
}

// Removes the component from the production routing by its key, then from each open order by its
// content, since orders number their components on their own. A failure in the routing leaves a
// message and the orders are still handled.
QStringList TPropagacionRutaAuxiliar::ComponenteEliminado(const QVariantMap& Fila)
{
    QStringList mensajes;
    try {
        QList<TOrdenFabricacionOferta> ordenes;
        if (!SiguenComponentes(Fila, ordenes))
            return {};
        const TClaveRuta ruta = TRutaAuxiliar::ClaveDeFila(Fila);
        if (!m_db->Conexion()
                 .Execute(QStringLiteral("DELETE FROM COMPONEN WHERE CodigoArticulo = ? AND CodigoRuta = ? AND "
                                         "NumeroSecuencia = ?"),
                          {ruta.CodigoArticulo, ruta.CodigoRuta, NumeroDocumentoVenta(Fila, "NumeroSecuencia")})
                 .ok)
            mensajes << QStringLiteral("No se ha podido eliminar el componente en la Ruta.");
        for (const TOrdenFabricacionOferta& o : ordenes)
            if (!o.Cerrada())
                EliminarComponenteOrden(o, Fila, mensajes);
    } catch (const std::exception& e) {
        mensajes << QString::fromUtf8(e.what());
    }
    return mensajes;
}

void TPropagacionRutaAuxiliar::CrearArticuloComponente(const QVariantMap& Fila, QStringList& Mensajes)
{
    const QString codigo = TextoDocumentoVenta(Fila, "CodigoComponente").trimmed();
    TSqlConnection& c = m_db->Conexion();
    // An empty code or an article that already exists needs nothing, and neither leaves a message.
    if (codigo.isEmpty() ||
        !ValorDocumentoVenta(c, QStringLiteral("SELECT Codigo FROM ARTICULO WHERE Codigo = ?"), {codigo}).isNull())
        return;
    const QString descripcion = TextoDocumentoVenta(Fila, "Descripcion").trimmed();
    const QString nombre = codigo + QStringLiteral(" - ") + descripcion;
    // Creating an article needs exactly the access "Total"; any other text, or no access function
    // at all, ends in the message about permissions.
    if (!AccesoMaestroArticulos || AccesoMaestroArticulos() != QLatin1String("Total")) {
        Mensajes << QStringLiteral("No se ha podido crear el componente %1 en el Maestro de Artículos porque no tiene "
                                   "permisos para crearlo.")
                        .arg(nombre);
        return;
    }
    // Only the code and the description are known here, which is why the success message asks the
    // user to complete the article.
    if (c.Execute(QStringLiteral("INSERT INTO ARTICULO (Codigo, Descripcion) VALUES (?, ?)"), {codigo, descripcion}).ok)
        Mensajes << QStringLiteral("El componente %1 ha sido creado en el Maestro de Artículos. No olvide completar sus "
                                   "datos.")
                        .arg(nombre);
    else
        Mensajes << QStringLiteral("No se ha podido crear el componente %1 en el Maestro de Artículos.").arg(nombre);
}

// Gives the columns that Tabla shares with COMPOAUX, spelled and ordered as in Tabla. If COMPOAUX
// has Cantidad and Notas, and Tabla has Cantidad and Tipo, only Cantidad is copied. An UPDATE
// therefore leaves the columns that belong to Tabla alone untouched.
QStringList TPropagacionRutaAuxiliar::ColumnasComunes(const QString& Tabla)
{
    TSqlConnection& c = m_db->Conexion();
    const QStringList componente = ColumnasDeTabla(c, QStringLiteral("COMPOAUX"));
    QStringList comunes;
    for (const QString& col : ColumnasDeTabla(c, Tabla))
        if (componente.contains(col, Qt::CaseInsensitive))
            comunes << col;
    return comunes;
}

void TPropagacionRutaAuxiliar::GrabarComponenteRuta(const QVariantMap& Fila, const QVariantMap& Anterior,
                                                    QStringList& Mensajes)
{
    // The production routing's row is found by the key the component had.
    const QVariantMap& antes = Anterior.isEmpty() ? Fila : Anterior;
    const TClaveRuta ruta = TRutaAuxiliar::ClaveDeFila(antes);
    // The search uses the old key while the values written come from Fila. For a component whose
    // sequence went from 10 to 20, the row is looked up under 10.
    const QVariantList clave = {ruta.CodigoArticulo, ruta.CodigoRuta, NumeroDocumentoVenta(antes, "NumeroSecuencia")};
    const QStringList columnas = ColumnasComunes(QStringLiteral("COMPONEN"));
    QString error;
    // Without shared columns there is no valid statement to build, so the transaction is not
    // started and the failure message is given.
    const bool ok = !columnas.isEmpty() && EnTransaccionDocumentoVenta(m_db, error, [&] {
        const QString condicion = QStringLiteral(" WHERE CodigoArticulo = ? AND CodigoRuta = ? AND NumeroSecuencia = ?");
        // Existence is asked first because an UPDATE that matches no row is not an error in SQL
        // and would hide that the component has to be inserted.
        const bool existe =
            !FilaDocumentoVenta(m_db->Conexion(), QStringLiteral("SELECT NumeroSecuencia FROM COMPONEN") + condicion, clave)
                 .isEmpty();
        if (existe)
            Ejecutar(QStringLiteral("UPDATE COMPONEN SET ") + Asignaciones(columnas) + condicion,
                     ValoresComponente(Fila, columnas) + clave);
        else
            Ejecutar(QStringLiteral("INSERT INTO COMPONEN (%1) VALUES (%2)")
                         .arg(columnas.join(QStringLiteral(", ")), MarcadoresLista(columnas.size())),
                     ValoresComponente(Fila, columnas));
        return true;
    });
    if (!ok)
        Mensajes << QStringLiteral("No se ha podido actualizar el componente en la Ruta.");
}

// Finds an order's row by article, component and quantity, because its sequence is the order's
// own. If the component had quantity 4 and production changed the row to 6, nothing matches and
// the result is -1. Among equal rows the ordering puts the lowest sequence first.
int TPropagacionRutaAuxiliar::SecuenciaEnOrden(int Orden, const QVariantMap& Componente)
{
    const QVariantMap f = FilaDocumentoVenta(
        m_db->Conexion(),
        QStringLiteral("SELECT NumeroSecuencia FROM CORDEN WHERE NumeroOrden = ? AND CodigoArticulo = ? AND "
                       "CodigoComponente = ? AND Cantidad = ? ORDER BY NumeroSecuencia"),
        {Orden, TRutaAuxiliar::ClaveDeFila(Componente).CodigoArticulo,
         TextoDocumentoVenta(Componente, "CodigoComponente").trimmed(), NumeroDocumentoVenta(Componente, "Cantidad")});
    return f.isEmpty() ? -1 : static_cast<int>(NumeroDocumentoVenta(f, "NumeroSecuencia"));
}

void TPropagacionRutaAuxiliar::GrabarComponenteOrden(const TOrdenFabricacionOferta& Orden, const QVariantMap& Fila,
                                                     const QVariantMap& Anterior, QStringList& Mensajes)
{
    QStringList columnas;
    // The key columns are left out so that the row keeps its place in the order; copying the
    // routing's sequence could collide with another row.
    for (const QString& c : ColumnasComunes(QStringLiteral("CORDEN")))
        if (!kClaveComponenteOrden.contains(c, Qt::CaseInsensitive))
            columnas << c;
    QString mensaje, error;
    EnTransaccionDocumentoVenta(m_db, error, [&] {
        // Found by what the component was: a row changed in production since is left alone and
        // the component comes as a new row.
        const int secuencia = Anterior.isEmpty() ? -1 : SecuenciaEnOrden(Orden.Numero, Anterior);
        // Sequence 0 is a valid find; only a negative value means that the component must be
        // added.
        if (secuencia >= 0) {
            if (!m_db->Conexion()
                     .Execute(QStringLiteral("UPDATE CORDEN SET %1 WHERE NumeroOrden = ? AND CodigoArticulo = ? AND "
                                             "NumeroSecuencia = ?")
                                  .arg(Asignaciones(columnas)),
                              ValoresComponente(Fila, columnas) +
                                  QVariantList{Orden.Numero, TRutaAuxiliar::ClaveDeFila(Fila).CodigoArticulo, secuencia})
                     .ok) {
                mensaje = MensajeOrden(Orden.Numero);
                return false;
            }
        } else if (!AgregarComponenteOrden(Orden, Fila)) {
            // A component without quantity is not added, silently.
            if (NumeroDocumentoVenta(Fila, "Cantidad") != 0)
                mensaje = MensajeOrden(Orden.Numero);
            // For a component without quantity, mensaje is still empty here, and that is how the
            // code after the transaction knows to stay silent.
            return false;
        }
        // A component marked for manual discount ends here: its row is written, but the work
        // reports of the operation are not processed again.
        if (EsSI(TextoDocumentoVenta(Fila, "DescuentoManual").trimmed()))
            return true;
        // Declared after the early return, so the progress notice exists only while the reports
        // are being processed; it goes away when the body ends.
        TProgresoDatos progreso(QString(), QStringLiteral("Actualizando Componente en Orden %1...").arg(Orden.Numero));
        if (!ActualizarPartesOperacionOrden(Orden.Numero, Fila, mensaje)) {
            // ActualizarPartesOperacionOrden has already put the failing report in mensaje, so the
            // order's message is added below it instead of replacing it.
            mensaje += QStringLiteral("\r\n") + MensajeOrden(Orden.Numero);
            return false;
        }
        return true;
    });
    // The specific message wins over the transaction's error. kTransaccionIncompleta is passed
    // over because it carries no cause to show; other errors appear under the order's message.
    if (!mensaje.isEmpty())
        Mensajes << mensaje;
    else if (!error.isEmpty() && error != kTransaccionIncompleta)
        Mensajes << MensajeOrden(Orden.Numero) + QStringLiteral("\r\n") + error;
}

bool TPropagacionRutaAuxiliar::AgregarComponenteOrden(const TOrdenFabricacionOferta& Orden, const QVariantMap& Fila)
{
    // False here means "nothing to add", while false from the INSERT means a failure. The caller
    // tells them apart by looking at the quantity again.
    if (NumeroDocumentoVenta(Fila, "Cantidad") == 0)
        return false;
    TSqlConnection& c = m_db->Conexion();
    const QString articulo = TRutaAuxiliar::ClaveDeFila(Fila).CodigoArticulo;
    // MAX over no rows is NULL, which toInt turns into 0. With an interval of 10, the first
    // component of an article gets 10, and one added after 30 gets 40.
    const int ultima = ValorDocumentoVenta(c,
                                           QStringLiteral("SELECT MAX(NumeroSecuencia) FROM CORDEN WHERE NumeroOrden = ? "
                                                          "AND CodigoArticulo = ?"),
                                           {Orden.Numero, articulo})
                           .toInt();
    // The columns are listed by hand because several do not come from a column of the same name:
    // the sequence is worked out, Version takes CodigoRutaComponente, Tipo is always 'Pieza' and
    // SituacionOrden repeats the order's situation.
    return c
        .Execute(QStringLiteral("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, CodigoComponente, "
                                "Descripcion, NumeroOperacion, DescuentoManual, Cantidad, Version, Tipo, SituacionOrden) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Pieza', ?)"),
                 {Orden.Numero, articulo, ultima + TRutaAuxiliar::IntervaloSecuencia(c),
                  TextoDocumentoVenta(Fila, "CodigoComponente").trimmed(), CampoDocumentoVenta(Fila, "Descripcion"),
                  NumeroOperacionComponente(Fila), CampoDocumentoVenta(Fila, "DescuentoManual"),
                  NumeroDocumentoVenta(Fila, "Cantidad"),
                  TextoDocumentoVenta(Fila, "CodigoRutaComponente").trimmed(), Orden.Situacion})
        .ok;
}

void TPropagacionRutaAuxiliar::EliminarComponenteOrden(const TOrdenFabricacionOferta& Orden, const QVariantMap& Fila,
                                                       QStringList& Mensajes)
{
    const QString fallo = QStringLiteral("No se ha podido eliminar el componente en la Orden.");
    QString mensaje, error;
    const bool ok = EnTransaccionDocumentoVenta(m_db, error, [&] {
        const int secuencia = SecuenciaEnOrden(Orden.Numero, Fila);
        // The order has no row with that content, perhaps because production changed it. There is
        // nothing to delete, so the body ends well and no message is given.
        if (secuencia < 0)
            return true;
        Ejecutar(QStringLiteral("DELETE FROM CORDEN WHERE NumeroOrden = ? AND CodigoArticulo = ? AND NumeroSecuencia = ?"),
                 {Orden.Numero, TRutaAuxiliar::ClaveDeFila(Fila).CodigoArticulo, secuencia});
        TProgresoDatos progreso(QString(), QStringLiteral("Actualizando Componente en Orden %1...").arg(Orden.Numero));
        // The reports are processed after the DELETE and inside the same transaction body, so a
        // report that fails makes the whole removal count as failed.
        if (!ActualizarPartesOperacionOrden(Orden.Numero, Fila, mensaje)) {
            mensaje += QStringLiteral("\r\n");
            return false;
        }
        return true;
    });
    // The general text always closes the message. Before it comes the failing report with its line
    // break, or nothing when the failure was in another step.
    if (!ok)
        Mensajes << mensaje + fallo;
}

bool TPropagacionRutaAuxiliar::ActualizarPartesOperacionOrden(int Orden, const QVariantMap& Fila, QString& Mensaje)
{
    // Selects the work reports booked on the order's operation that uses the component, matched by
    // the routing's article and the operation number. They are read in full before the loop and
    // handled from oldest to newest.
    const QList<QVariantMap> partes = TodasFilasDocumentoVenta(
        m_db->Conexion(),
        QStringLiteral("SELECT CodigoOperario, Fecha, Hora, NumeroParte FROM PARTE WHERE EXISTS(SELECT * FROM OORDEN "
                       "WHERE OORDEN.NumeroOrden = ? AND OORDEN.CodigoComponente = ? AND OORDEN.NumeroOperacion = ? AND "
                       "OORDEN.NumeroOrden = PARTE.NumeroOrden AND OORDEN.NumeroSecuencia = PARTE.NumeroSecuencia) "
                       "ORDER BY Fecha, Hora, CodigoOperario, NumeroParte"),
        {Orden, TRutaAuxiliar::ClaveDeFila(Fila).CodigoArticulo, NumeroOperacionComponente(Fila)});
    const auto& actualizar = ServicioProduccion().ActualizarParte;
    for (const QVariantMap& p : partes) {
        const int operario = static_cast<int>(NumeroDocumentoVenta(p, "CodigoOperario"));
        const int numero = static_cast<int>(NumeroDocumentoVenta(p, "NumeroParte"));
        const QDateTime hora = CampoDocumentoVenta(p, "Hora").toDateTime();
        const QDate fecha = CampoDocumentoVenta(p, "Fecha").toDate();
        // When no production function is registered, the first report already counts as failed. An
        // operation without reports never gets here and succeeds.
        if (actualizar && actualizar(operario, numero, hora, fecha))
            continue;
        Mensaje = QStringLiteral("No ha sido posible actualizar los movimientos del parte Operario/Fecha/Hora/Número: "
                                 "%1/%2/%3/%4")
                      .arg(operario)
                      .arg(fecha.toString(QStringLiteral("dd/MM/yyyy")), hora.time().toString(QStringLiteral("hh:mm:ss")))
                      .arg(numero);
        // Stops at the first failure, so Mensaje names a single report and the later ones are not
        // tried.
        return false;
    }
    return true;
}
