/*
 * Checks, saves, deletes and copies the material lines of an order's component, kept in PARTMAT,
 * together with the stock movement each line may own. A save runs ComprobarLinea first, which
 * completes the line as well as judging it, and then writes movement, line and revaluation inside
 * one EnTransaccion call. The stored row, not the caller's copy, says which old movement must go.
 * Stock rules come from the active TMDAlmacen of m_produccion, so one must exist before checks,
 * pick lists or movement writes are used. Paso announces the write steps, and an exception thrown
 * there makes the write fail.
 */
#include "production/masters/PartesMateriales.h"

#include "core/data/components/Transaccion.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/routines/RutinasComunes.h"
#include "platform/db/SqlConnection.h"
#include "production/core/CopiaPartesMaterial.h"
#include "stock/TMDAlmacen.h"

#include <cmath>
#include <exception>

namespace
{

// Stock parameters are compared with this exact text; any other value leaves the control off.
const QString kSi = QStringLiteral("SI");
// The order of these names is a contract: Lineas reads the columns by position, while
// ValoresLinea, Valores and the 13 placeholders of the INSERT follow the same sequence. A column
// added or moved here must be changed in all of them, or values land in the wrong field.
const QString kColumnas = QStringLiteral("NumeroOrden, CodigoComponente, Linea, Fecha, CodigoMaterial, Descripcion, "
                                         "Version, NumeroLote, Cantidad, Precio, Importe, NumeroMovimiento, "
                                         "NumeroOperacion");

// Rounds to the nearest integer instead of truncating, so a key or number that arrives as
// 2.9999999 gives 3, where a plain cast would give 2.
int Entero(const QVariant& v)
{
    return static_cast<int>(std::lround(NumeroValor(v)));
}

// The bound values of the INSERT, in the order of kColumnas.
QVariantList ValoresLinea(const TLineaParteMaterial& l)
{
    return {l.NumeroOrden, l.CodigoComponente, l.Linea, l.Fecha, l.CodigoMaterial, l.Descripcion, l.Version,
            l.NumeroLote, l.Cantidad, l.Precio, l.Importe, l.NumeroMovimiento, l.NumeroOperacion};
}

} // namespace

// Neither object is owned: both are kept by address and must outlive this one.
TPartesMateriales::TPartesMateriales(TXOQDatabase* Database, TMDProduccion& Produccion)
    : m_db(Database), m_produccion(Produccion)
{
}

// The hook is optional; without one a step is silent. It runs before the step's work, so an
// exception thrown for "Linea" leaves the movement already written inside the open transaction,
// and the whole write is then reported as failed.
void TPartesMateriales::Paso(const QString& Nombre)
{
    if (AntesDePaso)
        AntesDePaso(Nombre);
}

// An order that does not exist is no error here: value(0) on the empty result yields an empty row
// and then an invalid QVariant, which TextoValor turns into the returned text.
QString TPartesMateriales::DescripcionOrden(int NumeroOrden)
{
    return TextoValor(m_db->Conexion()
                          .Execute(QStringLiteral("SELECT Descripcion FROM ORDEN WHERE Numero = ?"), {NumeroOrden})
                          .rows.value(0)
                          .value(0));
}

// An empty list means the order does not exist; an existing order gives at least one entry, its
// own article, even without rows of type 'Conjunto'.
QStringList TPartesMateriales::ComponentesOrden(int NumeroOrden)
{
    QStringList componentes;
    const TSqlResult o =
        m_db->Conexion().Execute(QStringLiteral("SELECT CodigoArticulo FROM ORDEN WHERE Numero = ?"), {NumeroOrden});
    if (o.rows.isEmpty())
        return componentes;
    componentes << TextoValor(o.rows[0][0]).trimmed();
    const TSqlResult c = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoComponente FROM CORDEN WHERE NumeroOrden = ? AND Tipo = 'Conjunto' ORDER BY "
                       "NumeroSecuencia"),
        {NumeroOrden});
    for (const auto& f : c.rows)
        componentes << TextoValor(f[0]).trimmed();
    return componentes;
}

QList<TLineaParteMaterial> TPartesMateriales::Lineas(int NumeroOrden, const QString& CodigoComponente)
{
    QList<TLineaParteMaterial> lineas;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT ") + kColumnas +
            QStringLiteral(" FROM PARTMAT WHERE NumeroOrden = ? AND CodigoComponente = ? ORDER BY Linea"),
        {NumeroOrden, CodigoComponente});
    for (const auto& f : r.rows) {
        // Codes, version and lot are trimmed because they are later compared and bound as keys;
        // the description keeps its text as stored.
        TLineaParteMaterial l;
        l.NumeroOrden = Entero(f[0]);
        l.CodigoComponente = TextoValor(f[1]).trimmed();
        l.Linea = Entero(f[2]);
        l.Fecha = f[3].toDateTime();
        l.CodigoMaterial = TextoValor(f[4]).trimmed();
        l.Descripcion = TextoValor(f[5]);
        l.Version = TextoValor(f[6]).trimmed();
        l.NumeroLote = TextoValor(f[7]).trimmed();
        l.Cantidad = NumeroValor(f[8]);
        l.Precio = NumeroValor(f[9]);
        l.Importe = NumeroValor(f[10]);
        l.NumeroMovimiento = Entero(f[11]);
        l.NumeroOperacion = Entero(f[12]);
        lineas << l;
    }
    return lineas;
}

QStringList TPartesMateriales::Campos()
{
    QStringList campos = kColumnas.split(QLatin1Char(','));
    for (QString& c : campos)
        c = c.trimmed();
    return campos;
}

// Pairs names and values by position, so this list must follow kColumnas just as ValoresLinea
// does. Should the lists differ in length, valores.value(i) gives an invalid QVariant for the
// names left over rather than reading past the end.
QVariantMap TPartesMateriales::Valores(const TLineaParteMaterial& l)
{
    const QVariantList valores = {l.NumeroOrden, l.CodigoComponente, l.Linea,    l.Fecha,
                                  l.CodigoMaterial, l.Descripcion, l.Version,  l.NumeroLote,
                                  l.Cantidad,    l.Precio,         l.Importe,  l.NumeroMovimiento,
                                  l.NumeroOperacion};
    const QStringList campos = Campos();
    QVariantMap fila;
    for (int i = 0; i < campos.size(); ++i)
        fila.insert(campos[i], valores.value(i));
    return fila;
}

// In CORDEN the parent is CodigoArticulo and the part that goes into it is CodigoComponente, so
// the line's component is bound to the first and its material to the second. A material listed
// twice under one parent takes the type of its lowest sequence; one outside the structure gives an
// empty type.
QString TPartesMateriales::TipoComponente(const TLineaParteMaterial& l)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Tipo FROM CORDEN WHERE NumeroOrden = ? AND CodigoArticulo = ? AND CodigoComponente = ? "
                       "ORDER BY NumeroSecuencia LIMIT 1"),
        {l.NumeroOrden, l.CodigoComponente, l.CodigoMaterial});
    return r.rows.isEmpty() ? QString() : TextoValor(r.rows[0][0]).trimmed();
}

// Works on the caller's line as it goes, so after a refusal the line may already carry the
// resolved article code. A line without a material skips the article checks but still gets its
// operation filled.
bool TPartesMateriales::ComprobarMaterial(TLineaParteMaterial& l)
{
    TMDAlmacen& almacen = *m_produccion.AlmacenActivo();
    bool enEstructura = false;
    if (!l.CodigoMaterial.trimmed().isEmpty()) {
        QString articulo;
        if (!almacen.ExisteCodigoArticulo(l.CodigoMaterial.trimmed(), articulo)) {
            MensajeAviso(QStringLiteral("¡ No existe el material !"));
            return false;
        }
        // From here on the article's own code replaces what was typed; the structure query, the
        // description and the version lookups below all depend on it.
        l.CodigoMaterial = articulo;
        enEstructura = !m_db->Conexion()
                            .Execute(QStringLiteral("SELECT NumeroOrden FROM CORDEN WHERE NumeroOrden = ? AND "
                                                    "CodigoComponente = ? AND CodigoArticulo = ?"),
                                     {l.NumeroOrden, l.CodigoMaterial, l.CodigoComponente})
                            .rows.isEmpty();
        // A material outside the structure is allowed once the user confirms, and enEstructura
        // stays false, which decides below where the version comes from.
        if (!enEstructura && !Confirmado(QStringLiteral("¡ Este material no está en la estructura definida en la "
                                                        "orden ! ¿ Desea continuar ?")))
            return false;
        l.Descripcion = TextoValor(m_db->Conexion()
                                       .Execute(QStringLiteral("SELECT Descripcion FROM ARTICULO WHERE Codigo = ?"),
                                                {l.CodigoMaterial})
                                       .rows.value(0)
                                       .value(0));
    }
    // A version already given is kept. Otherwise a material in the structure takes the version
    // that belongs to this order, and one added by hand takes the article's current version.
    if (almacen.Parametros().ControlVersion == kSi && l.Version.isEmpty())
        l.Version = enEstructura ? m_produccion.VersionComponenteOF(l.NumeroOrden, l.CodigoMaterial)
                                 : almacen.VersionActual(l.CodigoMaterial);
    if (l.NumeroOperacion == 0)
        l.NumeroOperacion = Entero(m_db->Conexion()
                                       .Execute(QStringLiteral("SELECT NumeroOperacion FROM OORDEN WHERE NumeroOrden = "
                                                               "? AND CodigoComponente = ? ORDER BY NumeroSecuencia "
                                                               "LIMIT 1"),
                                                {l.NumeroOrden, l.CodigoComponente})
                                       .rows.value(0)
                                       .value(0));
    return true;
}

// An empty version passes even when versions are controlled; only a version that was given and
// does not exist for the material is refused. ComprobarLote treats lots the same way.
bool TPartesMateriales::ComprobarVersion(const TLineaParteMaterial& l)
{
    TMDAlmacen& almacen = *m_produccion.AlmacenActivo();
    if (almacen.Parametros().ControlVersion != kSi || l.Version.isEmpty() ||
        almacen.ExisteVersion(l.CodigoMaterial, l.Version))
        return true;
    MensajeInformacion(QStringLiteral("¡No existe la Versión!"));
    return false;
}

bool TPartesMateriales::ComprobarLote(const TLineaParteMaterial& l)
{
    TMDAlmacen& almacen = *m_produccion.AlmacenActivo();
    if (almacen.Parametros().ControlNumeroLote != kSi || l.NumeroLote.isEmpty() ||
        almacen.ExisteNumeroLote(l.CodigoMaterial, l.NumeroLote))
        return true;
    MensajeInformacion(QStringLiteral("¡No existe el Número de Lote!"));
    return false;
}

// With quantity 4 and price 2.5 the amount becomes 10. With price 0 and a typed amount of 30, the
// 30 stays. A line that has a material is left untouched, whatever its price.
void TPartesMateriales::CalcularImporte(TLineaParteMaterial& l)
{
    if (l.CodigoMaterial.isEmpty() && (l.Precio != 0 || l.Importe == 0))
        l.Importe = l.Cantidad * l.Precio;
}

// ComprobarMaterial goes first because the two other checks use the article code and version it
// fills in. Each call stands to the left of "&& ok" so that it runs even after an earlier failure,
// and the user sees every message in one pass; "ok && ..." would skip the later checks.
bool TPartesMateriales::ComprobarLinea(TLineaParteMaterial& l)
{
    bool ok = ComprobarMaterial(l);
    ok = ComprobarVersion(l) && ok;
    ok = ComprobarLote(l) && ok;
    CalcularImporte(l);
    return ok;
}

// For a row with an article only the material and the operation are taken: description, quantity,
// price and amount keep what the line had, and ComprobarMaterial later reads the description from
// ARTICULO. When no row matches, the line is unchanged.
bool TPartesMateriales::TomarComponente(TLineaParteMaterial& l, int NumeroSecuencia)
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT CodigoComponente, Descripcion, Cantidad, Precio, Importe, NumeroOperacion FROM CORDEN "
                       "WHERE NumeroOrden = ? AND CodigoArticulo = ? AND NumeroSecuencia = ?"),
        {l.NumeroOrden, l.CodigoComponente, NumeroSecuencia});
    if (r.rows.isEmpty())
        return false;
    const auto& f = r.rows[0];
    l.CodigoMaterial = TextoValor(f[0]).trimmed();
    if (l.CodigoMaterial.isEmpty()) {
        l.Descripcion = TextoValor(f[1]);
        l.Cantidad = NumeroValor(f[2]);
        l.Precio = NumeroValor(f[3]);
        l.Importe = NumeroValor(f[4]);
    }
    l.NumeroOperacion = Entero(f[5]);
    return true;
}

QStringList TPartesMateriales::VersionesMaterial(const TLineaParteMaterial& l)
{
    QStringList lista;
    if (m_produccion.AlmacenActivo()->Parametros().ControlVersion != kSi || l.CodigoMaterial.isEmpty())
        return lista;
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT Version, OtrasVersiones FROM ARTICULO WHERE Codigo = ?"), {l.CodigoMaterial});
    if (r.rows.isEmpty())
        return lista;
    // The current version comes first and is added without the blank test applied to the others,
    // so an existing article never gives an empty list, which ValorEnLista would take as "any
    // value".
    lista << TextoValor(r.rows[0][0]).trimmed();
    const QString otras = TextoValor(r.rows[0][1]);
    // OtrasVersiones holds one version per line. Turning each CR into LF copes with every line
    // ending: "B\r\nC" splits into "B", "" and "C", and the empty piece is dropped along with
    // repeats.
    for (const QString& v : QString(otras).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n')))
        if (!v.trimmed().isEmpty() && !lista.contains(v.trimmed()))
            lista << v.trimmed();
    return lista;
}

QStringList TPartesMateriales::LotesMaterial(const TLineaParteMaterial& l)
{
    QStringList lista;
    TMDAlmacen& almacen = *m_produccion.AlmacenActivo();
    if (almacen.Parametros().ControlNumeroLote != kSi || l.CodigoMaterial.isEmpty())
        return lista;
    // The list is asked for with the order's warehouse and the line's quantity and version, so it
    // belongs to those values and should be requested again when they change.
    const QString texto = almacen.ListaNumerosLote(m_produccion.CodigoAlmacenOF(l.NumeroOrden), l.CodigoMaterial, {},
                                                   l.Cantidad, {}, l.Version);
    for (const QString& linea : QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n')) {
        if (linea.isEmpty())
            continue;
        // Each line of the text is a record separated by semicolons with the lot in element 0. The
        // same lot can head several records, so repeats are dropped.
        const QString lote = ExtraerElemento(0, linea, QStringLiteral(";"));
        if (!lista.contains(lote))
            lista << lote;
    }
    return lista;
}

// The match is exact, including case and surrounding blanks.
bool TPartesMateriales::ValorEnLista(const QStringList& Lista, const QString& Valor)
{
    return Lista.isEmpty() || Lista.contains(Valor);
}

bool TPartesMateriales::EscribirMovimiento(TLineaParteMaterial& l)
{
    // Cleared before anything else so that a line whose material was removed is stored with
    // movement 0, not with the number of a movement that Grabar is about to delete. Grabar has
    // read the old number from the table by then.
    l.NumeroMovimiento = 0;
    if (l.CodigoMaterial.isEmpty())
        return true;
    Paso(QStringLiteral("Movimiento"));
    TMDAlmacen& almacen = *m_produccion.AlmacenActivo();
    // The movement refers to the operation by its sequence within the order, not by its operation
    // number, so it is looked up here and stored as LineaDocumento next to the order number.
    const int secuencia = Entero(m_db->Conexion()
                                     .Execute(QStringLiteral("SELECT NumeroSecuencia FROM OORDEN WHERE NumeroOrden = ? "
                                                             "AND CodigoComponente = ? AND NumeroOperacion = ? ORDER "
                                                             "BY NumeroSecuencia LIMIT 1"),
                                              {l.NumeroOrden, l.CodigoComponente, l.NumeroOperacion})
                                     .rows.value(0)
                                     .value(0));
    TMDAlmacen::TMovimientoLista m;
    m.CodigoArticulo = l.CodigoMaterial;
    m.Fecha = l.Fecha;
    // Only the time of day matters: 30 December 1899 is day zero of OLE Automation dates, so the
    // value holds a time with no date part.
    m.Hora = QDateTime(QDate(1899, 12, 30), QTime::currentTime());
    // Only a material typed as "Desperdicio" in the structure gives "EDE"; all the rest, including
    // materials outside the structure, whose type is empty, give "SOF".
    m.TipoMovimiento = TipoComponente(l) == QLatin1String("Desperdicio") ? QStringLiteral("EDE") : QStringLiteral("SOF");
    m.CodigoAlmacen = m_produccion.CodigoAlmacenOF(l.NumeroOrden);
    m.Cantidad = l.Cantidad;
    m.NumeroDocumento = l.NumeroOrden;
    m.LineaDocumento = secuencia;
    m.NumeroLote = l.NumeroLote;
    m.Version = l.Version;
    // Runs before the insert, and nothing it returns is used, so it does not decide whether the
    // movement is written.
    almacen.ComprobacionAlertaStockArticulo(m.CodigoArticulo, m.CodigoAlmacen, m.Version, m.NumeroLote, {},
                                            m.Cantidad);
    QList<TMDAlmacen::TMovimientoLista> movimientos{m};
    QString error;
    if (!almacen.InsertarMovimientos(movimientos, {}, error)) {
        MensajeAviso(QStringLiteral("¡Movimiento no registrado!. Motivo: ") + error);
        return false;
    }
    // The number is read back from the list element after the insert, which is why the list is a
    // named variable. EscribirLinea then stores it, so the movement has to be written before the
    // line.
    l.NumeroMovimiento = movimientos.first().NumeroMovimiento;
    return true;
}

bool TPartesMateriales::EscribirLinea(TLineaParteMaterial& l, bool Nueva)
{
    Paso(QStringLiteral("Linea"));
    TSqlConnection& c = m_db->Conexion();
    if (Nueva) {
        l.Linea = Entero(c.Execute(QStringLiteral("SELECT MAX(Linea) FROM PARTMAT WHERE NumeroOrden = ? AND "
                                                  "CodigoComponente = ?"),
                                   {l.NumeroOrden, l.CodigoComponente})
                             .rows.value(0)
                             .value(0)) +
                  1;
        const TSqlResult r = c.Execute(QStringLiteral("INSERT INTO PARTMAT (") + kColumnas +
                                           QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                       ValoresLinea(l));
        return r.ok;
    }
    const TSqlResult r = c.Execute(
        QStringLiteral("UPDATE PARTMAT SET Fecha = ?, CodigoMaterial = ?, Descripcion = ?, Version = ?, NumeroLote = "
                       "?, Cantidad = ?, Precio = ?, Importe = ?, NumeroMovimiento = ?, NumeroOperacion = ? WHERE "
                       "NumeroOrden = ? AND CodigoComponente = ? AND Linea = ?"),
        {l.Fecha, l.CodigoMaterial, l.Descripcion, l.Version, l.NumeroLote, l.Cantidad, l.Precio, l.Importe,
         l.NumeroMovimiento, l.NumeroOperacion, l.NumeroOrden, l.CodigoComponente, l.Linea});
    // The key columns appear only in the WHERE, so an update cannot move a line to another order
    // or component. Anything but exactly one affected row counts as a failure and makes Grabar
    // fail.
    return r.ok && r.rowsAffected == 1;
}

bool TPartesMateriales::Grabar(TLineaParteMaterial& Linea, bool Nueva)
{
    // Runs outside the transaction and on the caller's line, so the filled code, description,
    // version, operation and amount stay visible even if the save then fails.
    if (!ComprobarLinea(Linea))
        return false;
    // The writes work on a copy, because they set the line and movement numbers. The caller gets
    // those only after success; otherwise it would hold numbers of rows that were not kept.
    TLineaParteMaterial l = Linea;
    bool grabado = false;
    try {
        grabado = EnTransaccion(m_db, [&] {
            // The movement the stored line holds, whatever the row on screen says.
            int anterior = 0;
            if (!Nueva) {
                const TSqlResult r = m_db->Conexion().Execute(
                    QStringLiteral("SELECT NumeroMovimiento FROM PARTMAT WHERE NumeroOrden = ? AND CodigoComponente "
                                   "= ? AND Linea = ?"),
                    {l.NumeroOrden, l.CodigoComponente, l.Linea});
                // An edited line that is no longer stored ends the save before any stock is
                // touched.
                if (r.rows.isEmpty())
                    return false;
                anterior = Entero(r.rows[0][0]);
            }
            // The new movement is written before the old one goes, so that it never takes the
            // number of the movement it replaces.
            if (!EscribirMovimiento(l))
                return false;
            if (anterior != 0 && !m_produccion.AlmacenActivo()->EliminarMovimiento(anterior))
                return false;
            if (!EscribirLinea(l, Nueva))
                return false;
            // The revaluation comes last, with the new movement and line already in place and
            // still within the same transaction, so its failure also fails the save.
            Paso(QStringLiteral("Revalorizacion"));
            return m_produccion.RecalculaEntradas(l.NumeroOrden, l.CodigoComponente);
        });
    } catch (const std::exception&) {
        // An exception from any step, the AntesDePaso hook included, ends up as an ordinary failed
        // save and does not reach the caller.
        grabado = false;
    }
    if (!grabado) {
        // The text depends only on Nueva, not on which step failed; a refused movement has already
        // shown its own reason in EscribirMovimiento.
        MensajeAviso(Nueva ? QStringLiteral("¡ Este registro ya existe !")
                           : QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o "
                                            "porque el dato introducido no es válido !"));
        return false;
    }
    Linea = l;
    return true;
}

// Only the three key fields of the line pick what is deleted; its other fields serve just for the
// failure message. A line that is not stored gives false.
bool TPartesMateriales::Eliminar(const TLineaParteMaterial& l)
{
    bool eliminado = false;
    try {
        eliminado = EnTransaccion(m_db, [&] {
            const TSqlResult r = m_db->Conexion().Execute(
                QStringLiteral("SELECT NumeroMovimiento FROM PARTMAT WHERE NumeroOrden = ? AND CodigoComponente = ? "
                               "AND Linea = ?"),
                {l.NumeroOrden, l.CodigoComponente, l.Linea});
            if (r.rows.isEmpty())
                return false;
            const int numero = Entero(r.rows[0][0]);
            // Zero marks a line without a stock movement, as EscribirMovimiento leaves it when
            // there is no material, so there is nothing to delete in stock.
            if (numero != 0) {
                Paso(QStringLiteral("Movimiento"));
                if (!m_produccion.AlmacenActivo()->EliminarMovimiento(numero))
                    return false;
            }
            Paso(QStringLiteral("Linea"));
            const TSqlResult d = m_db->Conexion().Execute(
                QStringLiteral("DELETE FROM PARTMAT WHERE NumeroOrden = ? AND CodigoComponente = ? AND Linea = ?"),
                {l.NumeroOrden, l.CodigoComponente, l.Linea});
            if (!d.ok || d.rowsAffected != 1)
                return false;
            Paso(QStringLiteral("Revalorizacion"));
            return m_produccion.RecalculaEntradas(l.NumeroOrden, l.CodigoComponente);
        });
    } catch (const std::exception&) {
        eliminado = false;
    }
    if (!eliminado)
        MensajeAviso(QStringLiteral("No se ha eliminado el movimiento asociado al parte: ") +
                     QStringList{QString::number(l.NumeroOrden), l.CodigoComponente,
                                 l.Fecha.date().toString(QStringLiteral("dd/MM/yyyy")), l.CodigoMaterial}
                         .join(QLatin1Char('/')));
    return eliminado;
}

// Lines (7, A, 1), (7, B, 1) and (7, A, 3) give two groups joined by OR: order 7 with A and Linea
// IN (1, 3), then order 7 with B and Linea IN (1). The result is plain text without bound values,
// so the component code passes through EntreComillas. An empty list gives an empty string, which
// selects nothing in particular, so callers must rule it out first.
QString TPartesMateriales::CondicionLineas(const QList<TLineaParteMaterial>& Lineas)
{
    // The lines of each order and component together: "(order AND component AND Linea IN (...))".
    QList<QPair<int, QString>> grupos;
    // Runs parallel to grupos: numeros[i] holds the line numbers of grupos[i], so both lists grow
    // together.
    QList<QStringList> numeros;
    for (const TLineaParteMaterial& l : Lineas) {
        const QPair<int, QString> grupo{l.NumeroOrden, l.CodigoComponente};
        qsizetype i = grupos.indexOf(grupo);
        if (i < 0) {
            grupos << grupo;
            numeros << QStringList();
            i = grupos.size() - 1;
        }
        numeros[i] << QString::number(l.Linea);
    }
    QStringList partes;
    for (qsizetype i = 0; i < grupos.size(); ++i)
        partes << QStringLiteral("(NumeroOrden = ") + QString::number(grupos[i].first) +
                      QStringLiteral(" AND CodigoComponente = ") + EntreComillas(grupos[i].second) +
                      QStringLiteral(" AND Linea IN (") + numeros[i].join(QStringLiteral(", ")) + QStringLiteral("))");
    return partes.join(QStringLiteral(" OR "));
}

bool TPartesMateriales::CopiarAOtraEmpresa(const QString& Destino, const QList<TLineaParteMaterial>& Lineas,
                                           const QString& Metodo)
{
    // Stops here because CondicionLineas would return an empty condition for no lines, and the
    // copy must stay limited to the lines picked.
    if (Lineas.isEmpty())
        return false;
    QStringList columnas = Campos();
    // Hora is a column of PARTMAT that this class neither reads nor writes elsewhere, so it is
    // missing from kColumnas and has to be added for the copy to carry it over.
    columnas << QStringLiteral("Hora");
    const TTablaPartesMaterial tabla{
        QStringLiteral("PARTMAT"), columnas,
        {QStringLiteral("NumeroOrden"), QStringLiteral("CodigoComponente"), QStringLiteral("Linea")}};
    // The hook is handed on as a callback, so AntesDePaso also sees a step named "Copia", besides
    // the three of a save or deletion.
    return CopiarPartesMaterial(m_db, tabla, Destino, CondicionLineas(Lineas), Metodo,
                                [this] { Paso(QStringLiteral("Copia")); });
}
