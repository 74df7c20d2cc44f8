/*
 * Writes, re-posts and deletes delivery notes (ALBARAN) and their lines (LALBARAN), keeping stock
 * movements, order states, ecological-tax lines and work-order links in step with them. Saving and
 * deleting first end a leftover transaction, then do their steps inside EnTransaccion, where a
 * step that returns false gives up the whole. A header change that matters to the lines sends each
 * user line through GrabarLineaEnTransaccion again. Work of other areas goes through the hooks in
 * Enlaces, while m_facturacion tells what is invoiced and m_almacen handles movements, taxes and
 * amounts.
 */
#include "sales/deliverynotes/ServicioAlbaranes.h"

#include "core/data/module/Numeracion.h"
#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/orders/EspecificacionLinea.h"
#include "stock/TMDAlmacen.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace
{

// The stock fields of a line: a change of any of them rewrites its movements.
const QStringList kCamposStock = {"CodigoAlmacenSalida", "CodigoArticulo", "Version", "NumeroLote",
                                  "Cantidad", "Cantidad2", "Ubicacion"};
// The header fields whose change re-posts the lines.
const QStringList kCamposCabeceraLineas = {"Fecha", "Hora", "CodigoCliente", "Cambio", "CodigoAlmacenEntrada"};

// Compares by the strongest type both values share: as dates when either is a date, as numbers
// when both read as numbers, else as text. So a quantity typed as "2.50" equals a stored 2.5, and
// the line is not re-posted for a mere difference of format. A field missing from both maps counts
// as equal.
bool Distinto(const QVariantMap& a, const QVariantMap& b, const QString& campo)
{
    const QVariant x = a.value(campo), y = b.value(campo);
    if (x.typeId() == QMetaType::QDateTime || y.typeId() == QMetaType::QDateTime)
        return x.toDateTime() != y.toDateTime();
    bool nx = false, ny = false;
    const double dx = x.toDouble(&nx), dy = y.toDouble(&ny);
    if (nx && ny)
        return dx != dy;
    return x.toString() != y.toString();
}

// Stops at the first field that differs. An empty list of fields gives false.
bool AlgunoDistinto(const QVariantMap& a, const QVariantMap& b, const QStringList& campos)
{
    for (const QString& c : campos)
        if (Distinto(a, b, c))
            return true;
    return false;
}

} // namespace

// Enlaces starts with the default hooks. AsignarEmbalajeYTransporte, InsertarMovimientoAlbaran and
// Confirmar are tested before use, so they may be left empty; ActualizarSituacionPedido,
// AsignaEstadoPendienteLPedido, AsignaEstadoPedido and ValidarNumeroFacturaRectificada are called
// without that test and have to be set.
TServicioAlbaranes::TServicioAlbaranes(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen)
    : Enlaces(EnlacesAlbaranPorDefecto(Database, &Facturacion))
    , m_db(Database)
    , m_facturacion(Facturacion)
    , m_almacen(Almacen)
{
}

// The last "OT:" line of a text: the work order it names (0 when none).
int TServicioAlbaranes::OrdenTrabajo(const QString& Texto)
{
    int orden = 0;
    // Both line endings are accepted, and the mark may stand anywhere in a line. The whole rest of
    // the line must be a number: "OT:12" followed by "OT: 34" gives 34, while "OT:12 urgente" is
    // passed over and leaves the number found before it.
    for (const QString& l : Texto.split(QRegularExpression(QStringLiteral("\r\n|\n")))) {
        const int p = l.indexOf(QLatin1String("OT:"));
        if (p < 0)
            continue;
        bool ok = false;
        const int n = l.mid(p + 3).trimmed().toInt(&ok);
        if (ok)
            orden = n;
    }
    return orden;
}

QString Clave(int NumeroAlbaran, int Linea)
{
    return QString::number(NumeroAlbaran) + QLatin1Char('/') + QString::number(Linea);
}

// ---------------------------------------------------------------------------------------------
// Small readers

QVariant TServicioAlbaranes::Valor(const QString& Sql, const QVariantList& Valores)
{
    // Gives the first column of the first row. A failed statement and one without rows both come
    // back as a null value, so a caller that needs to tell them apart has to execute the statement
    // itself.
    const TSqlResult r = m_db->Conexion().Execute(Sql, Valores);
    return (!r.ok || r.rows.isEmpty()) ? QVariant() : r.rows[0][0];
}

// The first row as a map from column name to value. An empty map stands for "not there", and the
// callers test it with isEmpty(); a failed read looks the same.
QVariantMap TServicioAlbaranes::Fila(const QString& Sql, const QVariantList& Valores)
{
    QVariantMap fila;
    const TSqlResult r = m_db->Conexion().Execute(Sql, Valores);
    if (!r.ok || r.rows.isEmpty())
        return fila;
    for (int i = 0; i < r.columns.size(); ++i)
        fila.insert(r.columns[i].name, r.rows[0][i]);
    return fila;
}

QVariantMap TServicioAlbaranes::LeerCabecera(int NumeroAlbaran)
{
    return Fila(QStringLiteral("SELECT * FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran});
}

QVariantMap TServicioAlbaranes::LeerLinea(int NumeroAlbaran, int Linea)
{
    return Fila(QStringLiteral("SELECT * FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea = ?"),
                {NumeroAlbaran, Linea});
}

QStringList TServicioAlbaranes::Columnas(const QString& Tabla)
{
    // The catalogue is asked once per table and the names are kept in m_columnas. Nothing here
    // empties that store, so a column added to a table later is not seen by a service that has
    // already written to it.
    auto it = m_columnas.find(Tabla);
    if (it == m_columnas.end()) {
        QStringList nombres;
        for (const TSqlColumnInfo& c : m_db->Conexion().Catalogue().Columns(Tabla))
            nombres << c.name;
        it = m_columnas.insert(Tabla, nombres);
    }
    return *it;
}

QString TServicioAlbaranes::Parametro(const QString& Campo) const
{
    return m_facturacion.ParametroTexto(Campo);
}

bool TServicioAlbaranes::Modificar(const QString& Sql, const QVariantList& Valores, QString& Error)
{
    // The category is kept on success as well as on failure, because InsertarCabecera needs it
    // after the transaction has ended. Error is touched only on failure, so a text left by an
    // earlier statement stays unless the caller clears it.
    const TSqlResult r = m_db->Conexion().Execute(Sql, Valores);
    m_categoriaUltimoError = r.category;
    if (!r.ok)
        Error = r.error;
    return r.ok;
}

// Inserts or updates a row with the table's columns present in the map (the others of a new
// row get their empty values: 0, "" or the empty date).
bool TServicioAlbaranes::EscribirFila(const QString& Tabla, const QStringList& Clave, const QVariantMap& Fila,
                                      bool Nueva, QString& Error)
{
    const TPlanEscritura& plan = PlanEscritura(Tabla, Clave, Fila.keys(), Nueva);
    // An update whose map holds nothing but key columns has nothing to set. It counts as done, and
    // no statement is sent.
    if (plan.Sql.isEmpty())
        return true;
    // A QVariantMap gives keys() and values() in the same sorted order. The plan's indexes were
    // made over keys(), so they hold for this list too.
    const QVariantList enFila = Fila.values();
    QVariantList valores;
    valores.reserve(plan.Origen.size() + (Nueva ? 0 : Clave.size()));
    for (const int i : plan.Origen)
        valores << (i < 0 ? QVariant() : enFila[i]);
    // The key values go last, in the order of Clave, because the WHERE marks follow the SET marks
    // in the statement. They are looked up by exact spelling, unlike the columns, which match in
    // any case.
    if (!Nueva)
        for (const QString& c : Clave)
            valores << Fila.value(c);
    return Modificar(plan.Sql, valores, Error);
}

// Which of the map's keys fills each column written, and the statement's text: the same for
// every row of a table written with the same keys (each line of a ticket), so made once for them.
const TServicioAlbaranes::TPlanEscritura& TServicioAlbaranes::PlanEscritura(const QString& Tabla,
                                                                            const QStringList& Clave,
                                                                            const QStringList& Claves, bool Nueva)
{
    // One plan is kept for each table, key and kind of statement. A call with another set of map
    // keys rebuilds that plan in place instead of adding a second one, so the reference returned
    // is good only until the next call: EscribirFila uses it up at once.
    auto it = std::find_if(m_planes.begin(), m_planes.end(), [&](const TPlanEscritura& p) {
        return p.Nueva == Nueva && p.Tabla == Tabla && p.Clave == Clave;
    });
    if (it != m_planes.end() && it->Claves == Claves)
        return *it;
    if (it == m_planes.end()) {
        m_planes.push_back(TPlanEscritura{Tabla, Clave, {}, Nueva, {}, {}});
        it = std::prev(m_planes.end());
    }
    it->Claves = Claves;
    it->Origen.clear();
    it->Sql.clear();
    QStringList campos;
    for (const QString& columna : Columnas(Tabla)) {
        // Columns are matched without regard to case and written with the table's own spelling.
        // Map keys that are no column of the table are dropped, so a caller may pass a map that
        // carries extra values.
        const auto k = std::find_if(Claves.begin(), Claves.end(),
                                    [&](const QString& c) { return c.compare(columna, Qt::CaseInsensitive) == 0; });
        // An update leaves alone the columns the map does not bring. An insert names them all the
        // same, with origin -1, which EscribirFila turns into an empty value.
        if (k == Claves.end() && !Nueva)
            continue;
        // The key finds the row in the WHERE part, so an update cannot renumber a note or a line.
        if (!Nueva && Clave.contains(columna, Qt::CaseInsensitive))
            continue;
        campos << columna;
        it->Origen << (k == Claves.end() ? -1 : int(k - Claves.begin()));
    }
    if (Nueva) {
        QStringList marcas;
        for (int i = 0; i < campos.size(); ++i)
            marcas << QStringLiteral("?");
        it->Sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabla, campos.join(','), marcas.join(','));
    } else if (!campos.isEmpty()) {
        // For LALBARAN with the key NumeroAlbaran, Linea and a map of Cantidad, Linea and
        // NumeroAlbaran, the only column to set is Cantidad, whose index in the sorted keys is 0.
        // The text becomes "UPDATE LALBARAN SET Cantidad = ? WHERE NumeroAlbaran = ? AND Linea =
        // ?".
        QStringList asignaciones, condiciones;
        for (const QString& c : campos)
            asignaciones << c + QStringLiteral(" = ?");
        for (const QString& c : Clave)
            condiciones << c + QStringLiteral(" = ?");
        it->Sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(Tabla, asignaciones.join(','), condiciones.join(QStringLiteral(" AND ")));
    }
    return *it;
}

// ---------------------------------------------------------------------------------------------
// Lines

namespace
{
// The highest user line of a note, as a column of the statement that reads it.
const QString kUltimaLinea = QStringLiteral("(SELECT MAX(Linea) FROM LALBARAN WHERE NumeroAlbaran = ? "
                                            "AND Linea BETWEEN 1 AND ?)");

// The number after the highest one, or -1 when the user range is used up. A note without user
// lines gives a null maximum, which reads as 0 and so yields 1.
int LineaTras(const QVariant& Ultima)
{
    return Ultima.toInt() >= TServicioAlbaranes::kUltimaLineaUsuario ? -1 : Ultima.toInt() + 1;
}
} // namespace

int TServicioAlbaranes::SiguienteLinea(int NumeroAlbaran)
{
    return LineaTras(Valor(QStringLiteral("SELECT ") + kUltimaLinea, {NumeroAlbaran, kUltimaLineaUsuario}));
}

QVariantMap TServicioAlbaranes::LeerCabeceraYSiguienteLinea(int NumeroAlbaran, int& Siguiente, const QString& Columna,
                                                             const QVariantList& Valores, QVariant* Leido)
{
    QVariantMap cabecera;
    const bool otra = !Columna.isEmpty();
    // Header, highest line and the caller's column come in a single round trip. The values follow
    // the order of the marks in the text: two for the subquery, then those of Columna, then the
    // note number of the WHERE. Columna may refer to the header through the alias A.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT A.*, ") + kUltimaLinea + (otra ? QStringLiteral(", ") + Columna : QString()) +
            QStringLiteral(" FROM ALBARAN A WHERE A.NumeroAlbaran = ?"),
        QVariantList{NumeroAlbaran, kUltimaLineaUsuario} + (otra ? Valores : QVariantList()) + QVariantList{NumeroAlbaran});
    // The outputs get their "nothing" values before the first way out. Siguiente is therefore -1
    // both when the note is missing and when it has no line number left; the empty map tells the
    // first case.
    Siguiente = -1;
    if (Leido)
        *Leido = QVariant();
    if (!r.ok || r.rows.isEmpty())
        return cabecera;
    // After the header's columns, as LeerCabecera's: the highest line, then the caller's column.
    const int ultima = r.columns.size() - (otra ? 2 : 1);
    // With a header of 40 columns and an extra one asked for, the row has 42: ultima is 42 - 2 =
    // 40, so indexes 0 to 39 are the header, 40 the highest line and 41 the caller's value. The
    // highest line must stay out of the map, which is to equal LeerCabecera's.
    for (int i = 0; i < ultima; ++i)
        cabecera.insert(r.columns[i].name, r.rows[0][i]);
    Siguiente = LineaTras(r.rows[0][ultima]);
    if (otra && Leido)
        *Leido = r.rows[0][ultima + 1];
    return cabecera;
}

// A transaction left open by an earlier process would keep old movements beside new ones: it
// is ended first (committed when sound, rolled back when marked failed), with a notice.
bool TServicioAlbaranes::TerminarTransaccionPendiente()
{
    // An import holds its transaction open on purpose across many calls. Ending it here would
    // break the import's all-or-nothing result.
    if (ImportacionEnCurso())
        return true;
    if (!m_db->InTransaction())
        return true;
    MensajeAviso(QStringLiteral(
        "Un proceso anterior no ha finalizado correctamente y la aplicación cerrará la "
        "transacción de forma autómática. Compruebe que sus últimas acciones realizadas han sido "
        "registradas y después continúe con el proceso actual, si lo desea."));
    // A commit that throws falls into the rollback below, so in either case the leftover is closed
    // before new work begins. An error flag raised by earlier code is enough to choose the
    // rollback, even if the database itself reports no failure.
    try {
        if (m_db->TransaccionFallida() || TransaccionConError)
            m_db->Rollback();
        else
            m_db->Commit();
    } catch (const std::exception&) {
        if (m_db->InTransaction())
            m_db->Rollback();
    }
    // Both flags described the transaction just ended. Left set, TransaccionConError would have
    // the next leftover rolled back for an old error.
    TransaccionEnCurso = false;
    TransaccionConError = false;
    return !m_db->InTransaction();
}

QString TServicioAlbaranes::TextoMovimientoLinea(const QVariantMap& Cabecera, const QVariantMap& Linea) const
{
    return TMDFacturacion::TextoMovimientoLinea(Cabecera, Linea);
}

bool TServicioAlbaranes::GrabarLinea(int NumeroAlbaran, QVariantMap& Linea, const QVariantMap& Anterior,
                                     TResultadoLinea& Resultado, bool Forzar, const QVariantMap* Cabecera)
{
    if (!TerminarTransaccionPendiente()) {
        Resultado.Error = kTransaccionIncompleta;
        return false;
    }
    // The steps inside write into Linea the note number, the customer and the movement numbers.
    // After a failure those would describe rows that were given up, so the caller gets back the
    // line as it was sent.
    const QVariantMap copia = Linea;
    bool ok = false;
    // This has to be read before EnTransaccion opens anything: true means the transaction about to
    // start belongs to this line alone, false that the line goes inside a wider one, such as an
    // import's. FalloEscrituraLinea decides by it, and the guard puts the former value back on
    // every way out, exceptions included.
    const bool propiaAntes = std::exchange(m_lineaEnTransaccionPropia, !m_db->InTransaction());
    const auto terminar = qScopeGuard([this, propiaAntes] { m_lineaEnTransaccionPropia = propiaAntes; });
    try {
        ok = EnTransaccion(m_db, [&] {
            return GrabarLineaEnTransaccion(NumeroAlbaran, Linea, Anterior, Resultado, Forzar, Cabecera);
        });
    } catch (const std::exception& e) {
        Resultado.Error = QString::fromUtf8(e.what());
        ok = false;
    }
    // A failure always leaves with a text: that of the step that failed, that of the exception, or
    // the general one when neither gave any.
    if (!ok) {
        Linea = copia;
        if (Resultado.Error.isEmpty())
            Resultado.Error = kTransaccionIncompleta;
    }
    return ok;
}

// Expects the line as it was stored, because its own movement numbers and quantity say what to
// undo. It stops at the first refusal and repairs nothing itself: the caller has to return false
// so that its transaction takes back what was already removed.
bool TServicioAlbaranes::EliminarMovimientos(const QVariantMap& Linea, QString& Error)
{
    const int salida = Linea.value("NumeroMovimiento").toInt();
    const int entrada = Linea.value("NumeroMovimientoEntrada").toInt();
    // The assembly movements hang from the exit movement's number, so they go while that movement
    // is still there. They are asked for only when there is an exit movement and the quantity is
    // not negative.
    if (salida != 0 && Linea.value("Cantidad").toDouble() >= 0 && !m_almacen.EliminarMovimientosMontaje(salida)) {
        Error = QStringLiteral("¡No ha sido posible eliminar el Movimiento Número: %1!").arg(salida);
        return false;
    }
    if (!m_almacen.EliminarMovimiento(salida)) {
        Error = QStringLiteral("¡No ha sido posible eliminar el Movimiento Número: %1!").arg(salida);
        return false;
    }
    if (!m_almacen.EliminarMovimiento(entrada)) {
        Error = QStringLiteral("¡No ha sido posible eliminar el Movimiento de Entrada Número: %1!").arg(entrada);
        return false;
    }
    return true;
}

// When the line has the transaction to itself, one failed statement dooms all of it, so no
// statement needs a recovery point. Inside a wider transaction the connection's current mode is
// passed back, which leaves it unchanged.
TStatementFailure TServicioAlbaranes::FalloEscrituraLinea() const
{
    return m_lineaEnTransaccionPropia ? TStatementFailure::WholeTransaction : m_db->Conexion().StatementFailure();
}

// The movement numbers the link wrote on the line: a sale or return (no entry warehouse) is
// the number it answers, with no entry movement; anything else is read back from the line.
void TServicioAlbaranes::NumerosMovimientoEscritos(const QVariantMap& Cabecera, const QString& Respuesta,
                                                   int NumeroAlbaran, QVariantMap& Linea)
{
    // An answer of "57" on a header without entry warehouse gives exit movement 57 and entry 0
    // with no further read. With an entry warehouse there are two numbers and the answer holds
    // one, so the stored row is asked for both.
    bool esNumero = false;
    const int numero = Respuesta.toInt(&esNumero);
    if (esNumero && numero >= 0 && ValorATexto(Cabecera.value("CodigoAlmacenEntrada")).isEmpty()) {
        Linea.insert("NumeroMovimiento", numero);
        Linea.insert("NumeroMovimientoEntrada", 0);
        return;
    }
    const QVariantMap escrita = LeerLinea(NumeroAlbaran, Linea.value("Linea").toInt());
    Linea.insert("NumeroMovimiento", escrita.value("NumeroMovimiento"));
    Linea.insert("NumeroMovimientoEntrada", escrita.value("NumeroMovimientoEntrada"));
}

bool TServicioAlbaranes::MovimientosAntesDeLaLinea(const TMovimientosAlbaranFacturacion& Propio,
                                                   const QVariantMap& Cabecera, QVariantMap& Linea, QString& Error)
{
    QVariantMap numeros;
    // The hook reports failure by a text that starts with "Error:" and success by filling numeros.
    // Those values then replace the ones in Linea, so the row written next already carries its
    // movement numbers and needs no second update.
    const QString r = Propio(Cabecera, Linea, numeros);
    if (r.startsWith(QLatin1String("Error:"))) {
        Error = r;
        return false;
    }
    Linea.insert(numeros);
    return true;
}

// Does the whole work of saving one line and expects a transaction to be open: after false,
// earlier steps may already have written, and only the caller's rollback removes them. An empty
// Anterior means a new line. The order matters: old movements out, new row in, and only then the
// steps that read the note's stored lines.
bool TServicioAlbaranes::GrabarLineaEnTransaccion(int NumeroAlbaran, QVariantMap& Linea, const QVariantMap& Anterior,
                                                  TResultadoLinea& Resultado, bool Forzar, const QVariantMap* Cabecera)
{
    const bool nueva = Anterior.isEmpty();
    const int linea = Linea.value("Linea").toInt();
    // This also stops the -1 that SiguienteLinea gives for a full note, before anything is
    // written.
    if (linea < 1 || linea > kUltimaLineaUsuario) {
        Resultado.Error = QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !").arg(kUltimaLineaUsuario);
        return false;
    }
    // A caller that has just read the header can pass it to save the query. It must match the
    // stored one, since the customer, date and warehouses of the movements come from it.
    const QVariantMap cabecera = Cabecera ? *Cabecera : LeerCabecera(NumeroAlbaran);
    if (cabecera.isEmpty()) {
        Resultado.Error = QStringLiteral("¡ No existe el albarán %1 !").arg(NumeroAlbaran);
        return false;
    }
    if (!nueva && m_facturacion.EsAlbaranFacturado(NumeroAlbaran, linea)) {
        Resultado.Error = QStringLiteral("¡Esta línea está asociada a una Factura!. Debe eliminar la factura para "
                                         "poder modificar la línea del albarán.");
        return false;
    }
    Linea.insert("NumeroAlbaran", NumeroAlbaran);
    Linea.insert("CodigoCliente", cabecera.value("CodigoCliente"));
    // An edit of the price or the description alone leaves the movements untouched. Forzar covers
    // what these fields cannot show: a new date or customer in the header changes the movements
    // while the line itself stays equal.
    const bool cambiaStock = nueva || Forzar || AlgunoDistinto(Linea, Anterior, kCamposStock);
    // The program's own movements need nothing of the line's row: they go before it is written,
    // which then carries their numbers. Another hook writes them on the row it finds written.
    const auto* propio =
        cambiaStock ? Enlaces.InsertarMovimientoAlbaran.target<TMovimientosAlbaranFacturacion>() : nullptr;
    {
        // The failure mode lasts to the end of this block, over the movements and the row's own
        // statement. The order state and the ecological lines after it run under the connection's
        // usual mode.
        const TStatementFailureScope entera(m_db->Conexion(), FalloEscrituraLinea());
        // The old movements go first, so that the new ones are computed on the stock without them.
        if (!nueva && cambiaStock) {
            // Anterior is used rather than Linea: the movements to remove were made with the old
            // article, quantity and numbers.
            if (!EliminarMovimientos(Anterior, Resultado.Error))
                return false;
            // The old numbers now name movements that are gone. With zeros, the row stays free of
            // them until the new numbers are known.
            Linea.insert("NumeroMovimiento", 0);
            Linea.insert("NumeroMovimientoEntrada", 0);
        }
        if (propio && !MovimientosAntesDeLaLinea(*propio, cabecera, Linea, Resultado.Error))
            return false;
        if (!EscribirFila(QStringLiteral("LALBARAN"), {"NumeroAlbaran", "Linea"}, Linea, nueva, Resultado.Error))
            return false;
    }
    // The order line served follows the delivered quantity.
    const int pedido = Linea.value("NumeroRegistro").toInt();
    // Orders are told only when a quantity changed or the line is new, so a forced re-post with
    // equal quantities leaves them alone. During an import from orders this step is skipped
    // altogether.
    if (pedido != 0 && !EsImportacionPedidos && (nueva || Distinto(Linea, Anterior, "Cantidad") || Distinto(Linea, Anterior, "Cantidad2")) &&
        !Enlaces.ActualizarSituacionPedido(pedido, Linea.value("LineaRegistro").toInt())) {
        Resultado.Error = QStringLiteral("¡ El estado de la linea de pedido no ha sido asignado !");
        return false;
    }
    // Has to come after the row is written, because the ecological lines are summed from the
    // quantities stored in LALBARAN.
    if (Parametro("TieneImpuestoEcologico") == QLatin1String("SI") && !GenerarLineasImpuestoEcologico(NumeroAlbaran)) {
        Resultado.Error = QStringLiteral("¡ No ha sido posible generar las líneas de impuesto ecológico !");
        return false;
    }
    if (Enlaces.AsignarEmbalajeYTransporte) {
        // Its read goes as the line's own statements; its write, which another workstation
        // holding the note's header makes fail, keeps a savepoint of its own and is only told.
        const TStatementFailureScope entera(m_db->Conexion(), FalloEscrituraLinea());
        const QString opciones = EsImportacionPedidos && EsNuevoAlbaran ? QStringLiteral("PortesSegunPedido") : QString();
        const QString motivo = Enlaces.AsignarEmbalajeYTransporte(NumeroAlbaran, opciones);
        // A reason here does not fail the line: it is handed on in Avisos, and the line is saved
        // with freight, weight and packages as they were.
        if (!motivo.isEmpty())
            Resultado.Avisos << QStringLiteral("¡El tipo de portes, el peso neto y el número de bultos no han sido "
                                               "reasignados!Motivo: ") + motivo;
    }
    if (cambiaStock && Enlaces.InsertarMovimientoAlbaran && !propio) {
        const TStatementFailureScope entera(m_db->Conexion(), FalloEscrituraLinea());
        // This kind of hook gets the line as text and looks for its row in the table, so it can
        // run only after EscribirFila. The numbers it wrote are then brought into Linea to keep
        // the caller's map equal to the row.
        const QString r = Enlaces.InsertarMovimientoAlbaran(TextoMovimientoLinea(cabecera, Linea));
        if (r.startsWith(QLatin1String("Error:"))) {
            Resultado.Error = r;
            return false;
        }
        NumerosMovimientoEscritos(cabecera, r, NumeroAlbaran, Linea);
    }
    const QString antes = Anterior.value("DescripcionAmpliada").toString();
    const QString ahora = Linea.value("DescripcionAmpliada").toString();
    if (antes != ahora) {
        if (OrdenTrabajo(antes) != 0 && !ActualizarEnlaceOrdenTrabajo(antes, NumeroAlbaran, "Eliminar", linea)) {
            Resultado.Error = QStringLiteral("¡ No ha sido posible actualizar la Orden de Trabajo !");
            return false;
        }
        if (OrdenTrabajo(ahora) != 0 && !ActualizarEnlaceOrdenTrabajo(ahora, NumeroAlbaran, "Insertar", linea)) {
            Resultado.Error = QStringLiteral("¡ No ha sido posible actualizar la Orden de Trabajo !");
            return false;
        }
    }
    // In an import from work orders, a line with an amount but no "OT:" mark of its own is linked
    // to the order in NumeroOrdenSinValorar. The mark is made up for the call only; the line's
    // text does not change.
    if (EsImportacionOT && NumeroOrdenSinValorar > 0 && OrdenTrabajo(ahora) == 0 &&
        Linea.value("Importe").toDouble() > 0 &&
        !ActualizarEnlaceOrdenTrabajo(QStringLiteral("OT:%1").arg(NumeroOrdenSinValorar), NumeroAlbaran, "Insertar",
                                      linea)) {
        Resultado.Error = QStringLiteral("¡ No ha sido posible actualizar la Orden de Trabajo !");
        return false;
    }
    // The question comes last in the chain, so the user sees it only when the parameter asks for
    // it and a Confirmar hook is there. Forzar keeps a re-post of many lines from asking once for
    // each.
    if (!Forzar && Parametro("AgregarPrecioAEspec") == QLatin1String("SI") && Enlaces.Confirmar &&
        Enlaces.Confirmar(QStringLiteral("¿Desea generar una especificación para esta línea?")) &&
        !GrabarEspecificacion(cabecera.value("CodigoCliente").toInt(), Linea, Resultado))
        return false;
    return true;
}

bool TServicioAlbaranes::GrabarEspecificacion(int CodigoCliente, const QVariantMap& Linea, TResultadoLinea& Resultado)
{
    return GrabarEspecificacionLinea(m_db->Conexion(), CodigoCliente, Linea, Enlaces.Confirmar,
                                     Resultado.EspecificacionGrabada, Resultado.Error);
}

QList<int> TServicioAlbaranes::DividirEnLotes(int NumeroAlbaran, const QVariantMap& Linea,
                                              const QList<QPair<QString, double>>& Lotes, QString& Error,
                                              int LineaOriginal)
{
    QList<int> lineas;
    if (!TerminarTransaccionPendiente()) {
        Error = kTransaccionIncompleta;
        return {};
    }
    // Read once and outside the transaction: the currency is the same for every lot, and the
    // amounts need it.
    const int moneda = LeerCabecera(NumeroAlbaran).value("CodigoMoneda").toInt();
    bool ok = false;
    try {
        ok = EnTransaccion(m_db, [&] {
            // The original goes first, so that its stock is back before the lots take theirs.
            // Regenerar is false because each lot written afterwards rebuilds the ecological lines
            // anyway.
            if (LineaOriginal > 0 && !EliminarLineaEnTransaccion(NumeroAlbaran, LineaOriginal, Error, false))
                return false;
            for (const auto& [lote, cantidad] : Lotes) {
                QVariantMap nueva = Linea;
                const int numero = SiguienteLinea(NumeroAlbaran);
                nueva.insert("Linea", numero);
                nueva.insert("NumeroLote", lote);
                nueva.insert("Cantidad", cantidad);
                // The amount that came with the line was for its whole quantity, so each lot has
                // its own worked out with the same price and discounts.
                if (nueva.value("Precio").toDouble() != 0)
                    nueva.insert("Importe", m_almacen
                                                .CalculaImporteLinea(cantidad, nueva.value("Precio").toDouble(),
                                                                     nueva.value("Dto1").toDouble(),
                                                                     nueva.value("Dto2").toDouble(),
                                                                     nueva.value("Dto3").toDouble(), moneda)
                                                .ADouble());
                TResultadoLinea r;
                if (!GrabarLineaEnTransaccion(NumeroAlbaran, nueva, {}, r, false)) {
                    Error = r.Error;
                    return false;
                }
                lineas << numero;
            }
            return true;
        });
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
    }
    // All lots or none: numbers gathered before a failure belong to rows that were undone and are
    // not returned.
    return ok ? lineas : QList<int>();
}

bool TServicioAlbaranes::EliminarLinea(int NumeroAlbaran, int Linea, QString& Error)
{
    // The leftover has to be ended before EnTransaccion, or this deletion would join an older,
    // unrelated piece of work and share its fate.
    if (!TerminarTransaccionPendiente()) {
        Error = kTransaccionIncompleta;
        return false;
    }
    try {
        if (EnTransaccion(m_db, [&] { return EliminarLineaEnTransaccion(NumeroAlbaran, Linea, Error, true); }))
            return true;
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
    }
    if (Error.isEmpty())
        Error = kTransaccionIncompleta;
    return false;
}

bool TServicioAlbaranes::EliminarLineaEnTransaccion(int NumeroAlbaran, int Linea, QString& Error, bool Regenerar)
{
    const QVariantMap fila = LeerLinea(NumeroAlbaran, Linea);
    // A line that is not there counts as deleted, so repeating a deletion does no harm.
    if (fila.isEmpty())
        return true;
    const QString clave = Clave(NumeroAlbaran, Linea);
    if (m_facturacion.EsAlbaranFacturado(NumeroAlbaran, Linea)) {
        Error = QStringLiteral("No se puede eliminar la línea del albarán: ") + clave +
                QStringLiteral(" por estar asociada a una factura");
        return false;
    }
    const int pedido = fila.value("NumeroRegistro").toInt();
    if (pedido != 0) {
        // The order line returns to pending while the note line still exists, but the order as a
        // whole is judged only after the DELETE further down, when its state can be worked out
        // without this line.
        if (!Enlaces.AsignaEstadoPendienteLPedido(pedido, fila.value("LineaRegistro").toInt())) {
            Error = QStringLiteral("El estado de la línea de pedido asociada a la línea de albarán: ") + clave +
                    QStringLiteral(" no ha sido actualizado a pendiente.");
            return false;
        }
    }
    // A line whose movement stays would leave stock that no document explains: the deletion
    // stands or falls with its movements.
    if (!EliminarMovimientos(fila, Error))
        return false;
    const QString ampliada = fila.value("DescripcionAmpliada").toString();
    // Takes the line's key off the work order's list, which would otherwise go on naming a line
    // that no longer exists.
    if (OrdenTrabajo(ampliada) != 0 && !ActualizarEnlaceOrdenTrabajo(ampliada, NumeroAlbaran, "Eliminar", Linea)) {
        Error = QStringLiteral("¡ No ha sido posible actualizar la Orden de Trabajo !");
        return false;
    }
    if (!Modificar(QStringLiteral("DELETE FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea = ?"), {NumeroAlbaran, Linea},
                   Error))
        return false;
    // The order header's state follows its lines once this one is gone.
    if (pedido != 0 && !Enlaces.AsignaEstadoPedido(pedido)) {
        Error = QStringLiteral("El estado global del pedido asociado a la línea de albarán: ") + clave +
                QStringLiteral(" no ha sido asignado.");
        return false;
    }
    // Callers that delete several lines, or write others straight after, pass false to avoid
    // rebuilding each time. A generated line ends here as well: rebuilding after its deletion
    // would bring it straight back.
    if (!Regenerar || Linea >= kPrimeraLineaEco)
        return true;
    if (Parametro("TieneImpuestoEcologico") == QLatin1String("SI") && !GenerarLineasImpuestoEcologico(NumeroAlbaran)) {
        Error = QStringLiteral("¡ No ha sido posible generar las líneas de impuesto ecológico !");
        return false;
    }
    // As when saving a line, a refusal is only shown to the user and the deletion stands. Here
    // there is no result to carry the warning, so it is shown at once.
    if (Enlaces.AsignarEmbalajeYTransporte) {
        const QString motivo = Enlaces.AsignarEmbalajeYTransporte(NumeroAlbaran, {});
        if (!motivo.isEmpty())
            MensajeAviso(QStringLiteral("¡El tipo de portes, el peso neto y el número de bultos no han sido "
                                        "reasignados!Motivo: ") +
                         motivo);
    }
    return true;
}

// Throws away the generated lines and builds them again from the user lines, so it can be called
// after any change without adding up twice. For a customer whose Origen is not "Nacional" it does
// nothing and reports success.
bool TServicioAlbaranes::GenerarLineasImpuestoEcologico(int NumeroAlbaran)
{
    const QVariantMap cabecera = LeerCabecera(NumeroAlbaran);
    const int cliente = cabecera.value("CodigoCliente").toInt();
    if (Valor(QStringLiteral("SELECT Origen FROM CLIENTE WHERE Codigo = ?"), {cliente}).toString() != QLatin1String("Nacional"))
        return true;
    return EnTransaccion(m_db, [&] {
        // The database's text stays inside this step. Callers learn only that it failed and show a
        // message of their own.
        QString error;
        const QString modalidad = m_facturacion.CalculaModalidadIVASerie(NumeroAlbaran);
        // Goes before the sum below, so that the old generated lines cannot enter the new
        // quantities.
        if (!Modificar(QStringLiteral("DELETE FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea >= ?"),
                       {NumeroAlbaran, kPrimeraLineaEco}, error))
            return false;
        // One row for each ecological article, over all the lines whose article is linked to it.
        // Two lines of 2 and 3 units of articles that share one ecological article give a single
        // line of 5. Articles without a link in ECOARTIC drop out of the join.
        const TSqlResult eco = m_db->Conexion().Execute(
            QStringLiteral("SELECT E.CodigoArticuloEco, SUM(L.Cantidad) FROM LALBARAN L "
                           "JOIN ECOARTIC E ON L.CodigoArticulo = E.CodigoArticulo "
                           "WHERE L.NumeroAlbaran = ? GROUP BY E.CodigoArticuloEco ORDER BY E.CodigoArticuloEco"),
            {NumeroAlbaran});
        if (!eco.ok)
            return false;
        int linea = kPrimeraLineaEco;
        for (const auto& f : eco.rows) {
            const QString articulo = f[0].toString();
            const double cantidad = f[1].toDouble();
            const TSqlResult p = m_db->Conexion().Execute(
                QStringLiteral("SELECT Precio FROM TARIFA WHERE CodigoArticulo = ? ORDER BY NumeroTarifa DESC"), {articulo});
            if (!p.ok)
                return false;
            // The rows come with the highest NumeroTarifa first, so that is the price taken. An
            // article with no tariff gets a line at price 0 rather than an error.
            const double precio = p.rows.isEmpty() ? 0.0 : p.rows[0][0].toDouble();
            const QVariantMap art =
                Fila(QStringLiteral("SELECT Descripcion, DescripcionAmpliada FROM ARTICULO WHERE Codigo = ?"), {articulo});
            QVariantMap fila = {
                {"NumeroAlbaran", NumeroAlbaran},
                {"Linea", linea++},
                {"CodigoAlmacenSalida", m_almacen.CodigoAlmacenSalida(cliente, articulo)},
                {"CodigoArticulo", articulo},
                {"Descripcion", art.value("Descripcion").toString()},
                {"DescripcionAmpliada",
                 art.value("DescripcionAmpliada").toString().replace(QStringLiteral("\r\n"), QStringLiteral(" "))},
                {"Cantidad", cantidad},
                {"Precio", precio},
                {"Importe",
                 m_almacen.CalculaImporteLinea(cantidad, precio, 0, 0, 0, cabecera.value("CodigoMoneda").toInt()).ADouble()},
                {"PorcentajeIVA", m_almacen.PorcentajeIVAVenta(cliente, articulo, modalidad)},
                {"PorcentajeRgo", m_almacen.PorcentajeRgoVenta(cliente, articulo, modalidad)},
                {"CodigoCliente", cliente}};
            // Written straight to the table and not through GrabarLineaEnTransaccion: these
            // numbers are outside the user range, no stock movement is made for them, and that
            // path would call this method again.
            if (!EscribirFila(QStringLiteral("LALBARAN"), {"NumeroAlbaran", "Linea"}, fila, true, error))
                return false;
        }
        return true;
    });
}

// ORDENF.NumeroAlbaran is not a number but a text with one "note/line" key per row, as made by
// Clave. The list is read, changed in memory and written back whole. A text that names no order,
// or an order that does not exist, counts as success.
bool TServicioAlbaranes::ActualizarEnlaceOrdenTrabajo(const QString& Texto, int NumeroAlbaran, const QString& Accion,
                                                      int Linea)
{
    const int orden = OrdenTrabajo(Texto);
    if (orden == 0)
        return true;
    const TSqlResult r =
        m_db->Conexion().Execute(QStringLiteral("SELECT NumeroAlbaran FROM ORDENF WHERE NumeroOrden = ?"), {orden});
    if (!r.ok)
        return false;
    if (r.rows.isEmpty())
        return true;
    QStringList lista = r.rows[0][0].toString().split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts);
    const QString entrada = Clave(NumeroAlbaran, Linea);
    // "Eliminar" takes out every copy of the key; any other action adds it, and only when missing,
    // so linking the same line twice leaves one entry.
    if (Accion == QLatin1String("Eliminar"))
        lista.removeAll(entrada);
    else if (!lista.contains(entrada))
        lista << entrada;
    QString error;
    // The same UPDATE is tried up to kMaxReintentosEnlace times and ends at the first success. If
    // none succeeds, the caller has to give up its line.
    for (int intento = 0; intento < kMaxReintentosEnlace; ++intento)
        if (Modificar(QStringLiteral("UPDATE ORDENF SET NumeroAlbaran = ? WHERE NumeroOrden = ?"),
                      {lista.join(QStringLiteral("\r\n")), orden}, error))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Header

qint64 TNumerosAlbaran::operator()(int Intento) const
{
    // Try 0 is the starting number itself and each further try the next one. In a series that ends
    // at 2000, starting from 1999, the tries give 1999, 2000 and then -1, which marks the end.
    // Without a series there is no upper bound here.
    const qint64 numero = Inicial + Intento;
    return !Serie || Serie->Rango().Holds(numero) ? numero : -1;
}

QString TNumerosAlbaran::SerieCompleta() const
{
    if (!Serie)
        return QStringLiteral("¡ No quedan números libres para el albarán !");
    return TNumeracion::SerieCompleta(*Serie);
}

TNumerosAlbaran TServicioAlbaranes::NumerosDesde(int Inicial)
{
    TNumerosAlbaran numeros;
    numeros.Inicial = Inicial;
    // Without series in use, or when the number belongs to none, Serie stays unset and the
    // candidates simply go on upwards. With one, they cannot run over into the range of the next
    // series.
    if (Parametro("Series") != QLatin1String("SI"))
        return numeros;
    TNumeracion numeracion(m_db->Conexion());
    if (const qint64 serie = numeracion.SerieDeNumero(Inicial); serie != 0)
        numeros.Serie = numeracion.Serie(serie);
    return numeros;
}

qint64 TServicioAlbaranes::PrimerNumeroLibre(int Inicial, const std::function<bool(qint64 Numero)>& Existe,
                                             QString& Error)
{
    const TNumerosAlbaran numeros = NumerosDesde(Inicial);
    qint64 numero = Inicial;
    // The loop moves on only from a number that is taken, and the test after it covers the last
    // candidate, which the loop may leave unchecked. If 10 and 11 are taken and two tries are
    // allowed, it goes 10, 11, 12 and the final test accepts 12. A result of 0 means failure, with
    // the reason in Error.
    for (int i = 1; i <= kMaxReintentosNumero && numero > 0 && Existe(numero); ++i)
        numero = numeros(i);
    if (numero > 0 && !Existe(numero))
        return numero;
    Error = numeros.SerieCompleta();
    return 0;
}

// Proposes a number but does not reserve it. Two workstations may be given the same one, and
// InsertarCabecera settles that when the note is written. The payment method and VAT mode are
// those of the series, or 0 and empty when series are not in use.
bool TServicioAlbaranes::NumeroNuevo(const QString& TextoSerie, int& Numero, int& FormaPagoSerie,
                                     QString& ModalidadIVASerie, QString& Error)
{
    FormaPagoSerie = 0;
    ModalidadIVASerie.clear();
    if (Parametro("Series") != QLatin1String("SI")) {
        // An empty table gives a null maximum, which reads as 0, so the first note is number 1.
        Numero = Valor(QStringLiteral("SELECT MAX(NumeroAlbaran) FROM ALBARAN")).toInt() + 1;
        return true;
    }
    bool ok = false;
    const int serie = TextoSerie.trimmed().toInt(&ok);
    const QVariantMap fila =
        ok ? Fila(QStringLiteral("SELECT Codigo, FormaPago, ModalidadIVA FROM SERIE WHERE Codigo = ?"), {serie})
           : QVariantMap();
    // A text that is no number and a series that is not there both leave the row empty, and no
    // number is asked for then. The test of the row again below picks the message for each case.
    Numero = fila.isEmpty() ? -1 : m_facturacion.NuevoNumeroAlbaran(serie);
    if (Numero < 0) {
        // A series whose range has no number left is there, but cannot take the note.
        Error = fila.isEmpty() ? QStringLiteral("¡ No existe la Serie !")
                               : TNumeracion(m_db->Conexion()).MotivoSinNumero(serie);
        return false;
    }
    FormaPagoSerie = fila.value("FormaPago").toInt();
    ModalidadIVASerie = fila.value("ModalidadIVA").toString();
    return true;
}

bool TServicioAlbaranes::DatosCliente(int CodigoCliente, int FormaPagoSerie, const QString& ModalidadIVASerie,
                                      QVariantMap& Cabecera)
{
    const QVariantMap c = Fila(QStringLiteral("SELECT * FROM CLIENTE WHERE Codigo = ?"), {CodigoCliente});
    // Leaves before touching Cabecera, so an unknown customer keeps the header as it was.
    if (c.isEmpty())
        return false;
    // Copied only where CLIENTE has the column, so one that a database lacks leaves the header's
    // value alone instead of blanking it.
    for (const char* campo : {"CodigoAgrupacion", "DtoComercial", "DtoPPago", "RgoFinanciacion", "PorcentajeRetencionIRPF",
                              "CodigoTransporte", "CodigoReexpedidor", "CodigoEntidad", "CodigoSucursal", "DigitosControl",
                              "NumeroCuenta", "CodigoIBAN", "CodigoSWIFT", "CodigoAgente", "CodigoResponsableCuenta",
                              "Nombre", "RazonSocial", "Direccion", "CodigoPostal", "Poblacion", "Provincia", "Pais",
                              "CodigoPais", "CIF", "Reexpedidor", "Incoterms", "CodigoMoneda"})
        if (c.contains(QString::fromLatin1(campo)))
            Cabecera.insert(QString::fromLatin1(campo), c.value(QString::fromLatin1(campo)));
    Cabecera.insert("CodigoCliente", CodigoCliente);
    Cabecera.insert("DtoEspecial", 0.0);
    // The payment method of the series, when it has one, goes before the customer's own.
    Cabecera.insert("CodigoFPago", FormaPagoSerie != 0 ? QVariant(FormaPagoSerie) : c.value("CodigoFPago"));
    Cabecera.insert("NumeroFacturaRectificada", QString());
    // The lowest shipping address is taken only when it is address 1.
    Cabecera.insert("CodigoDireccionEnvio", QString());
    const QVariant minima = Valor(QStringLiteral("SELECT MIN(CodigoDireccion) FROM DIRCCION WHERE CodigoCliente = ? AND Tipo = ?"),
                                  {CodigoCliente, QStringLiteral("Envio")});
    bool esNumero = false;
    // The code is stored in a form that may be text, so it is read as a number: " 1 " is accepted,
    // while 2 or "A1" leaves the note without a shipping address.
    if (!minima.isNull() && minima.toString().trimmed().toInt(&esNumero) == 1 && esNumero)
        CopiarDireccionEnvio(CodigoCliente, minima, Cabecera);
    const QString tipoPortes = c.value("TipoPortes").toString();
    // A customer without a freight type of its own takes the general one from PARAGENE.
    Cabecera.insert("TipoPortes", tipoPortes.isEmpty()
                                      ? Valor(QStringLiteral("SELECT TipoPortesVenta FROM PARAGENE")).toString()
                                      : tipoPortes);
    if (tipoPortes == QLatin1String("En Factura"))
        Cabecera.insert("ImportePortes", c.value("ImportePortesPorDefecto").toDouble());
    Cabecera.insert("PorcentajeIVAPortes", m_almacen.PorcentajeIVAPortes(CodigoCliente, ModalidadIVASerie));
    Cabecera.insert("PorcentajeRgoPortes", m_almacen.PorcentajeRgoPortes(CodigoCliente, ModalidadIVASerie));
    Cabecera.insert("Cambio", CambioMoneda(c.value("CodigoMoneda").toInt()));
    const QString consignacion = c.value("CodigoAlmacenConsignacion").toString();
    // An entry warehouse makes the note's lines move goods into the consignment stock as well as
    // out of the usual one, which is why it is among the header fields that re-post the lines.
    if (!consignacion.isEmpty())
        Cabecera.insert("CodigoAlmacenEntrada", consignacion);
    return true;
}

double TServicioAlbaranes::CambioMoneda(int CodigoMoneda)
{
    const QVariant cambio = Valor(QStringLiteral("SELECT Cambio FROM MONEDA WHERE Codigo = ?"), {CodigoMoneda});
    // A currency that is not found, or has no rate, counts at 1, so that amounts are left as they
    // are and not multiplied by 0.
    return cambio.isNull() ? 1.0 : cambio.toDouble();
}

QString TServicioAlbaranes::NormalizarFacturaRectificada(const QString& Texto, bool Compactar)
{
    QString t = Compactar ? QString(Texto).remove(QRegularExpression(QStringLiteral("\\s"))) : Texto;
    // A single replacement is not enough, because four commas become two; hence the loop. With
    // Compactar, "F1, ,,F2,," loses its blanks, shrinks to "F1,F2," and ends as "F1,F2". A text of
    // commas alone ends empty, which ValidarCabecera takes as no rectified invoice.
    while (t.contains(QLatin1String(",,")))
        t.replace(QLatin1String(",,"), QLatin1String(","));
    while (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return t;
}

// Gathers every error instead of stopping at the first, so the user sees them together; an empty
// list means valid. It also changes Cabecera, putting the rectified invoice fields in order, and
// those changes stay even when errors are returned.
QStringList TServicioAlbaranes::ValidarCabecera(QVariantMap& Cabecera, bool Nueva)
{
    QStringList errores;
    const QDateTime fecha = Cabecera.value("Fecha").toDateTime();
    if (!fecha.isValid() || fecha.date() < QDate(1990, 1, 1))
        errores << QStringLiteral("¡La Fecha no es válida!");
    const QString ccc = Cabecera.value("CodigoEntidad").toString() + Cabecera.value("CodigoSucursal").toString() +
                        Cabecera.value("DigitosControl").toString() + Cabecera.value("NumeroCuenta").toString();
    // A wrong bank account is only announced. It is not added to the errors, so the note can still
    // be saved.
    if (!ccc.trimmed().isEmpty() && !CCCValido(ccc))
        MensajeAviso(QStringLiteral("¡La CCC (Entidad-Sucursal-DC-Numero de Cuenta) no es válida!"));
    const int cliente = Cabecera.value("CodigoCliente").toInt();
    const QString rectificadas = NormalizarFacturaRectificada(Cabecera.value("NumeroFacturaRectificada").toString(), true);
    Cabecera.insert("NumeroFacturaRectificada", rectificadas);
    // The type and key of a rectifying invoice have meaning only beside the number it rectifies.
    // Without one they are emptied, and with one both become compulsory.
    if (rectificadas.isEmpty()) {
        Cabecera.insert("TipoFacturaRectificativa", QString());
        Cabecera.insert("ClaveTipoFactura", QString());
    } else {
        const QString origen = Valor(QStringLiteral("SELECT Origen FROM CLIENTE WHERE Codigo = ?"), {cliente}).toString();
        std::array<double, 24> totales{};
        // The totals are worked out from the note as stored, by its number, not from the fields
        // being validated. One of them goes to the hook with the customer and its origin.
        m_facturacion.CalculaTotalesAlbaran(Cabecera.value("NumeroAlbaran").toInt(), QStringLiteral("Todo"), totales, false);
        if (!Enlaces.ValidarNumeroFacturaRectificada(rectificadas, cliente, totales[7], origen))
            errores << QStringLiteral("¡El Número de Factura Rectificada es incorrecto!");
        if (Cabecera.value("TipoFacturaRectificativa").toString().isEmpty())
            errores << QStringLiteral("¡Debe seleccionar el Tipo de Factura Rectificativa!");
        if (Cabecera.value("ClaveTipoFactura").toString().isEmpty())
            errores << QStringLiteral("¡Debe seleccionar la Clave del Tipo de Factura!");
    }
    if (Nueva && cliente == 0)
        errores << QStringLiteral("¡Debe asignar el Código del Cliente!");
    // A note of a customer that is not there could be neither invoiced nor charged.
    if (cliente != 0 && Valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE Codigo = ?"), {cliente}).toInt() == 0)
        errores << QStringLiteral("¡ No existe el cliente !");
    const QString pais = Cabecera.value("CodigoPais").toString();
    if (!pais.isEmpty() && Valor(QStringLiteral("SELECT COUNT(*) FROM PAIS WHERE Codigo = ?"), {pais}).toInt() == 0)
        errores << QStringLiteral("¡No existe el Código de País!");
    if (Cabecera.value("TipoPortes").toString().isEmpty() && Cabecera.value("ImportePortes").toDouble() != 0)
        errores << QStringLiteral("¡Debe rellenar el Tipo de Portes cuando el Importe de Portes es distinto de cero!");
    return errores;
}

// A new note, with an empty Anterior, has no lines to re-post. For an existing one, only the
// fields in kCamposCabeceraLineas count, so changing the remarks leaves stock alone.
bool TServicioAlbaranes::CambioAfectaLineas(const QVariantMap& Cabecera, const QVariantMap& Anterior)
{
    return !Anterior.isEmpty() && AlgunoDistinto(Cabecera, Anterior, kCamposCabeceraLineas);
}

bool TServicioAlbaranes::InsertarCabecera(QVariantMap& Cabecera, QString& Error, bool* Reasignado)
{
    const int inicial = Cabecera.value("NumeroAlbaran").toInt();
    // One try with one number. Error and category are cleared first, so that what is judged
    // afterwards belongs to this try and not to an earlier one.
    const auto intentar = [&](qint64 numero) {
        Cabecera.insert("NumeroAlbaran", int(numero));
        Error.clear();
        m_categoriaUltimoError = TSqlErrorCategory::None;
        // Each try in its own transaction: a refused insert spoils an open one on PostgreSQL.
        // Inside an import's transaction each statement has its own savepoint, so a refused try
        // leaves that transaction usable for the next number.
        const auto insertar = [&] { return EscribirFila(QStringLiteral("ALBARAN"), {"NumeroAlbaran"}, Cabecera, true, Error); };
        TSqlResult r;
        r.ok = ImportacionEnCurso() ? insertar() : EnTransaccion(m_db, insertar);
        r.error = Error;
        // The category travels with the result because it tells a number already taken from any
        // other failure, which the text alone does not do reliably.
        r.category = r.ok ? TSqlErrorCategory::None : m_categoriaUltimoError;
        return r;
    };
    const TNumerosAlbaran numeros = NumerosDesde(inicial);
    const TNumeracion::TResultado r = TNumeracion::InsertarConReintento(numeros, intentar, kMaxReintentosNumero);
    // More than one try means that the proposed number was taken meanwhile. The user is told the
    // new one, and Cabecera already holds it.
    if (r.Ok()) {
        if (Reasignado)
            *Reasignado = r.Intentos > 1;
        if (r.Intentos > 1)
            MensajeInformacion(QStringLiteral("El Numero Albaran ha sido reasignado con el número %1").arg(r.Numero));
        return true;
    }
    // The last try left its own number in the header. The proposed one is put back, so that the
    // caller's data is as before the call.
    Cabecera.insert("NumeroAlbaran", inicial);
    // A used-up series has its own message. A duplicate key, or a failure without text, gets the
    // general one, and any other failure keeps the database's words.
    if (r.SinNumero)
        Error = numeros.SerieCompleta();
    else if (Error.isEmpty() || r.Fallo.category == TSqlErrorCategory::DuplicateKey)
        Error = QStringLiteral("¡ El registro no ha sido grabado !");
    return false;
}

bool TServicioAlbaranes::GrabarCabecera(QVariantMap& Cabecera, const QVariantMap& Anterior, const QString& Recalculo,
                                        QString& Error, bool* Reasignado)
{
    const bool nueva = Anterior.isEmpty();
    // Validation goes before everything else, so a header with errors neither ends a pending
    // transaction nor writes anything.
    const QStringList errores = ValidarCabecera(Cabecera, nueva);
    if (!errores.isEmpty()) {
        Error = errores.join(QLatin1Char('\n'));
        return false;
    }
    if (!TerminarTransaccionPendiente()) {
        Error = kTransaccionIncompleta;
        return false;
    }
    if (nueva)
        return InsertarCabecera(Cabecera, Error, Reasignado);
    const int numero = Cabecera.value("NumeroAlbaran").toInt();
    if (m_facturacion.EsAlbaranFacturado(numero, 0)) {
        Error = QStringLiteral("¡El albarán ya ha sido facturado!");
        return false;
    }
    const QVariantMap copia = Cabecera;
    try {
        // The header is written before the lines are re-posted, since each line reads it back to
        // make its movements. Both share one transaction: a line that cannot be re-posted also
        // takes back the new date or customer.
        if (EnTransaccion(m_db, [&] {
                if (!EscribirFila(QStringLiteral("ALBARAN"), {"NumeroAlbaran"}, Cabecera, false, Error))
                    return false;
                return !CambioAfectaLineas(Cabecera, Anterior) || RepostarLineas(numero, Recalculo, Error);
            }))
            return true;
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
    }
    Cabecera = copia;
    if (Error.isEmpty())
        Error = kTransaccionIncompleta;
    return false;
}

// Every user line again, with the new date, customer, rate and consignment warehouse, inside
// the header's transaction. "NO" keeps prices, discounts and amounts as they are; "SI" asks
// the amount again from the price and discounts.
bool TServicioAlbaranes::RepostarLineas(int NumeroAlbaran, const QString& Recalculo, QString& Error)
{
    // Only user lines are listed. The generated ones are rebuilt while the user lines are saved,
    // so a list that held them would name rows replaced on the way.
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Linea FROM LALBARAN WHERE NumeroAlbaran = ? AND Linea <= ? ORDER BY Linea"),
        {NumeroAlbaran, kUltimaLineaUsuario});
    if (!r.ok) {
        Error = r.error;
        return false;
    }
    const int moneda = LeerCabecera(NumeroAlbaran).value("CodigoMoneda").toInt();
    for (const auto& f : r.rows) {
        // Each line is read just before its turn, so that the movement numbers to remove are the
        // ones in the table.
        const QVariantMap anterior = LeerLinea(NumeroAlbaran, f[0].toInt());
        QVariantMap linea = anterior;
        if (Recalculo == QLatin1String("SI"))
            linea.insert("Importe", m_almacen
                                        .CalculaImporteLinea(linea.value("Cantidad").toDouble(), linea.value("Precio").toDouble(),
                                                             linea.value("Dto1").toDouble(), linea.value("Dto2").toDouble(),
                                                             linea.value("Dto3").toDouble(), moneda)
                                        .ADouble());
        TResultadoLinea resultado;
        // Forced, because the line's own stock fields have not changed and its movements would
        // otherwise be kept with the old date and customer. No header is passed, so the one just
        // updated is read.
        if (!GrabarLineaEnTransaccion(NumeroAlbaran, linea, anterior, resultado, true)) {
            Error = resultado.Error;
            return false;
        }
    }
    return true;
}

bool TServicioAlbaranes::EliminarAlbaran(int NumeroAlbaran, QString& Error)
{
    if (m_facturacion.EsAlbaranFacturado(NumeroAlbaran, 0)) {
        Error = QStringLiteral("No se puede eliminar el albarán Nº: %1 por estar ya facturado.").arg(NumeroAlbaran);
        return false;
    }
    if (!TerminarTransaccionPendiente()) {
        Error = kTransaccionIncompleta;
        return false;
    }
    try {
        // Lines and other dependants go first and the header last. A refusal in any line, such as
        // one already invoiced, keeps the whole note.
        if (EnTransaccion(m_db, [&] {
                return EliminarDependientes(NumeroAlbaran, Error) &&
                       Modificar(QStringLiteral("DELETE FROM ALBARAN WHERE NumeroAlbaran = ?"), {NumeroAlbaran}, Error);
            }))
            return true;
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
    }
    Error = QStringLiteral("Se ha producido un error eliminando el registro %1. Motivo: %2").arg(NumeroAlbaran).arg(Error);
    return false;
}

bool TServicioAlbaranes::EliminarDependientes(int NumeroAlbaran, QString& Error)
{
    // All lines are listed, the generated ones too, before the first is deleted. Passing false for
    // Regenerar keeps the loop from creating ecological lines again in a note that is about to
    // disappear.
    const TSqlResult lineas = m_db->Conexion().Execute(
        QStringLiteral("SELECT Linea FROM LALBARAN WHERE NumeroAlbaran = ? ORDER BY Linea"), {NumeroAlbaran});
    if (!lineas.ok) {
        Error = lineas.error;
        return false;
    }
    for (const auto& f : lineas.rows)
        if (!EliminarLineaEnTransaccion(NumeroAlbaran, f[0].toInt(), Error, false))
            return false;
    // Installation lines belong to another area: only where that table exists.
    if (m_db->Conexion().Catalogue().TableExists(QStringLiteral("LINSTALC")) &&
        !Modificar(QStringLiteral("UPDATE LINSTALC SET NumeroAlbaran = 0 WHERE NumeroAlbaran = ?"),
                   {NumeroAlbaran}, Error))
        return false;
    // The road-transport documents name the note in their transported documents.
    if (!Modificar(QStringLiteral("DELETE FROM LDECA WHERE TipoDocumentoAux = ? AND NumeroDocumentoAux = ?"),
                   {QStringLiteral("Albaran"), NumeroAlbaran}, Error))
        return false;
    // Attachments are tied to the note by table name and by its number as text, not by a numeric
    // column. The table may be absent, and it is then passed over.
    if (m_db->Conexion().Catalogue().TableExists(QStringLiteral("BLOBTAB")) &&
        !Modificar(QStringLiteral("DELETE FROM BLOBTAB WHERE NombreTabla = ? AND ClaveTabla = ?"),
                   {QStringLiteral("ALBARAN"), QString::number(NumeroAlbaran)}, Error))
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Invoiced notes

bool TServicioAlbaranes::ModificarObservaciones(int NumeroAlbaran, const QString& Observaciones, QString& Error)
{
    // Unlike GrabarCabecera, this does not ask whether the note is invoiced. It can do without,
    // because it writes this one column and touches neither lines nor stock.
    return EnTransaccion(m_db, [&] {
        return Modificar(QStringLiteral("UPDATE ALBARAN SET Observaciones = ? WHERE NumeroAlbaran = ?"),
                         {Observaciones, NumeroAlbaran}, Error);
    });
}

// Gives the transport data as text, one "name=value" per row, in the form ModificarDatosTransporte
// reads back. A carrier is written as "name|code", for example "Transportista=NOMBRE|7", and stays
// empty when its code is 0.
QString TServicioAlbaranes::DatosTransporte(int NumeroAlbaran)
{
    const QVariantMap c = LeerCabecera(NumeroAlbaran);
    const auto transportista = [this](const QVariant& codigo) {
        const int n = codigo.toInt();
        if (n == 0)
            return QString();
        return Valor(QStringLiteral("SELECT Nombre FROM TRANSPRT WHERE Codigo = ?"), {n}).toString() + QLatin1Char('|') +
               QString::number(n);
    };
    QStringList l;
    l << QStringLiteral("Transportista=") + transportista(c.value("CodigoTransporte"))
      << QStringLiteral("Reexpedidor=") + c.value("Reexpedidor").toString()
      << QStringLiteral("TransportistaReexpedidor=") + transportista(c.value("CodigoReexpedidor"));
    for (const char* campo : {"Incoterms", "PesoNeto", "PesoBruto", "NumeroBultos", "Volumen", "TipoEmbalaje", "MarcasEmbalaje"})
        l << QString::fromLatin1(campo) + QLatin1Char('=') + ValorATexto(c.value(QString::fromLatin1(campo)));
    return l.join(QStringLiteral("\r\n"));
}

bool TServicioAlbaranes::ModificarDatosTransporte(int NumeroAlbaran, const QString& Datos, QString& Error)
{
    const auto codigo = [&](const QString& nombre) {
        // Only the code after the bar counts: "NOMBRE|7" gives 7, and a value without a bar gives
        // 0, which is no carrier. The name is there for the reader and is not stored.
        return ValorClave(nombre, Datos).section(QLatin1Char('|'), 1, 1).trimmed().toInt();
    };
    const auto numero = [&](const QString& nombre) { return TextoANumero(ValorClave(nombre, Datos)); };
    // A package count is a whole number: decimals are dropped, a text that is no number is 0.
    return EnTransaccion(m_db, [&] {
        // All ten columns are set each time, so Datos should carry every name that DatosTransporte
        // writes and not just the changed ones.
        return Modificar(QStringLiteral("UPDATE ALBARAN SET CodigoTransporte = ?, Reexpedidor = ?, CodigoReexpedidor = ?, "
                                        "Incoterms = ?, PesoNeto = ?, PesoBruto = ?, Volumen = ?, NumeroBultos = ?, "
                                        "TipoEmbalaje = ?, MarcasEmbalaje = ? WHERE NumeroAlbaran = ?"),
                         {codigo("Transportista"), ValorClave("Reexpedidor", Datos), codigo("TransportistaReexpedidor"),
                          ValorClave("Incoterms", Datos), numero("PesoNeto"), numero("PesoBruto"), numero("Volumen"),
                          std::trunc(numero("NumeroBultos")), ValorClave("TipoEmbalaje", Datos),
                          ValorClave("MarcasEmbalaje", Datos), NumeroAlbaran},
                         Error);
    });
}

// Replaces the long description of one line and nothing else: movements, amounts and the order
// state are left as they are, and there is no check for an invoice.
bool TServicioAlbaranes::ModificarDescripcionAmpliada(int NumeroAlbaran, int Linea, const QString& Texto, QString& Error)
{
    return EnTransaccion(m_db, [&] {
        return Modificar(QStringLiteral("UPDATE LALBARAN SET DescripcionAmpliada = ? WHERE NumeroAlbaran = ? AND Linea = ?"),
                         {Texto, NumeroAlbaran, Linea}, Error);
    });
}
