/*
 * Guards the deletion of master records such as customers or articles, and remembers the highest
 * deleted code of each. Before a deletion, MotivoNoEliminarMaestro counts the documents that name
 * the record and returns a refusal, or an empty text when there is none. RecordarCodigoEliminado
 * then stores the code in CONFAPLI, and UltimoCodigoEliminado reads it back. Each has a version
 * that takes the connections and one that finds them in the session: documents are counted in the
 * company database, while the codes are kept in the general one.
 */
#include "core/data/module/ReferenciasMaestros.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QStringList>

namespace
{

// One column of a document table that holds the key of a master.
struct TReferencia {
    // Must be in upper case without owner or database, as NombreLogico gives it, or the entry is
    // not found.
    const char* maestro;
    const char* tabla;
    // The table and column names go into the SQL text as they are, which is possible because they
    // come from this constant list and not from the caller.
    const char* columna;
    const char* singular;
    const char* plural;
};

// Document headers first: a document is counted once, by its header, where it has one.
const TReferencia kReferencias[] = {
    {"CLIENTE", "ALBARAN", "CodigoCliente", "albarán", "albaranes"},
    {"CLIENTE", "FACTURA", "CodigoCliente", "factura", "facturas"},
    {"CLIENTE", "FACTURA2", "CodigoCliente", "factura provisional", "facturas provisionales"},
    {"CLIENTE", "PEDIDO", "CodigoCliente", "pedido", "pedidos"},
    {"CLIENTE", "ORDENF", "CodigoCliente", "orden de trabajo", "órdenes de trabajo"},
    {"ARTICULO", "LALBARAN", "CodigoArticulo", "línea de albarán", "líneas de albarán"},
    {"ARTICULO", "LPEDIDO", "CodigoArticulo", "línea de pedido", "líneas de pedido"},
    {"ARTICULO", "LENTRADA", "CodigoArticulo", "línea de entrada", "líneas de entrada"},
    {"ARTICULO", "ORDENF", "CodigoArticulo", "orden de trabajo", "órdenes de trabajo"},
    {"ARTICULO", "MOVIMTO", "CodigoArticulo", "movimiento de almacén", "movimientos de almacén"},
    {"AGENTE", "ALBARAN", "CodigoAgente", "albarán", "albaranes"},
    {"AGENTE", "FACTURA", "CodigoAgente", "factura", "facturas"},
    {"AGENTE", "PEDIDO", "CodigoAgente", "pedido", "pedidos"},
    {"FPAGO", "ALBARAN", "CodigoFPago", "albarán", "albaranes"},
    {"FPAGO", "FACTURA", "CodigoFPago", "factura", "facturas"},
    {"FPAGO", "PEDIDO", "CodigoFPago", "pedido", "pedidos"},
    {"MONEDA", "ALBARAN", "CodigoMoneda", "albarán", "albaranes"},
    {"MONEDA", "FACTURA", "CodigoMoneda", "factura", "facturas"},
    {"MONEDA", "PEDIDO", "CodigoMoneda", "pedido", "pedidos"},
    {"MONEDA", "FACTROB", "CodigoMoneda", "factura de obra", "facturas de obra"},
    {"TRANSPRT", "ALBARAN", "CodigoTransporte", "albarán", "albaranes"},
    {"TRANSPRT", "PEDIDO", "CodigoTransporte", "pedido", "pedidos"},
    {"NALMACEN", "MOVIMTO", "CodigoAlmacen", "movimiento de almacén", "movimientos de almacén"},
};

// The bare upper-case name of a table name that may carry a database or owner.
QString NombreLogico(const QString& Tabla)
{
    // "Empresa1.dbo.Cliente" becomes "CLIENTE". A name without dots passes whole.
    return Tabla.section(QLatin1Char('.'), -1).trimmed().toUpper();
}

// Document numbers follow their series and are not masters: only the masters that documents
// name keep their deleted codes.
bool EsMaestroNombrado(const QString& Tabla)
{
    // The list of references also decides which masters keep a deleted code, so a first entry for
    // a new master switches on both the deletion check and the remembered code.
    const QString maestro = NombreLogico(Tabla);
    for (const TReferencia& r : kReferencias)
        if (maestro == QLatin1String(r.maestro))
            return true;
    return false;
}

const QString kTablaAjustes = QStringLiteral("CONFAPLI");

QString ClaveAjuste(const QString& BaseDatos, const QString& Tabla)
{
    // The general database serves several companies, so the key carries the company's database:
    // "UltimoCodigoEliminado.Empresa1.CLIENTE". Changing this format would leave the codes already
    // stored out of reach.
    return QStringLiteral("UltimoCodigoEliminado.") + BaseDatos + QLatin1Char('.') +
           NombreLogico(Tabla);
}

} // namespace

// Returns the documents as text for the user, such as "3 albaranes, 1 factura", and empty when
// none is found. A table that is not a listed master also gives an empty text.
QString DocumentosQueNombranMaestro(TSqlConnection& Empresa, const QString& Tabla,
                                    const QVariant& Clave)
{
    const QString maestro = NombreLogico(Tabla);
    // An empty key or a closed connection gives an empty text without counting anything.
    if (Clave.isNull() || Clave.toString().trimmed().isEmpty() || !Empresa.IsOpen())
        return {};
    QStringList partes;
    for (const TReferencia& r : kReferencias) {
        if (maestro != QLatin1String(r.maestro))
            continue;
        const QString tabla = QString::fromLatin1(r.tabla);
        // A company database may lack some of these tables; one that does not exist can hold no
        // reference and must not count as a failed query.
        if (!Empresa.Catalogue().TableExists(tabla))
            continue;
        const TSqlResult n = Empresa.Execute(QStringLiteral("SELECT COUNT(*) FROM ") + tabla +
                                                 QStringLiteral(" WHERE ") +
                                                 QString::fromLatin1(r.columna) +
                                                 QStringLiteral(" = ?"),
                                             {Clave});
        // A count that cannot be read refuses as much as one that finds documents: the
        // deletion must not go ahead on a guess.
        const qint64 cuantos = n.ok ? n.rows.value(0).value(0).toLongLong() : -1;
        if (cuantos == 0)
            continue;
        // Here -1 stands for a count that failed. It still adds text, and any text makes
        // MotivoNoEliminarMaestro refuse the deletion.
        if (cuantos < 0)
            partes << QString::fromUtf8(r.plural) + QStringLiteral(" (no se han podido contar)");
        else
            partes << QString::number(cuantos) + QLatin1Char(' ') +
                          QString::fromUtf8(cuantos == 1 ? r.singular : r.plural);
    }
    return partes.join(QStringLiteral(", "));
}

// An empty result means no objection. The caller should show any other text and not delete.
QString MotivoNoEliminarMaestro(TSqlConnection& Empresa, const QString& Tabla,
                                const QVariant& Clave)
{
    const QString documentos = DocumentosQueNombranMaestro(Empresa, Tabla, Clave);
    if (documentos.isEmpty())
        return {};
    return QStringLiteral("¡ No se puede eliminar el registro ") + Clave.toString().trimmed() +
           QStringLiteral(" de ") + NombreLogico(Tabla) +
           QStringLiteral(": lo nombran documentos (") + documentos +
           QStringLiteral(") !");
}

qint64 UltimoCodigoEliminado(TSqlConnection& General, const QString& BaseDatos,
                             const QString& Tabla)
{
    // The table must be a listed master before the database is asked anything. Each failed
    // condition gives 0, the same answer as when no code was ever stored.
    if (!EsMaestroNombrado(Tabla) || !General.IsOpen() ||
        !General.Catalogue().TableExists(kTablaAjustes))
        return 0;
    const TSqlResult r =
        General.Execute(QStringLiteral("SELECT Valor FROM CONFAPLI WHERE Clave = ?"),
                        {ClaveAjuste(BaseDatos, Tabla)});
    // No row, an empty value or a text that is not a number also ends as 0.
    return r.ok ? r.rows.value(0).value(0).toString().trimmed().toLongLong() : 0;
}

// Keeps a high-water mark, not a list: one row per company and master, which only rises. True
// means the mark is right or none is needed; false means it could not be read or written.
bool RecordarCodigoEliminado(TSqlConnection& General, const QString& BaseDatos,
                             const QString& Tabla, const QVariant& Clave)
{
    bool numero = false;
    // The whole text must be a number: " 120 " passes once trimmed, while "A12" leaves numero
    // false and nothing is stored.
    const qint64 codigo = Clave.toString().trimmed().toLongLong(&numero);
    if (!EsMaestroNombrado(Tabla) || !numero || codigo <= 0)
        return true; // codes that are not numbers are always typed by the user
    if (!General.IsOpen() || !General.Catalogue().TableExists(kTablaAjustes))
        return false;
    const QString clave = ClaveAjuste(BaseDatos, Tabla);
    const TSqlResult actual =
        General.Execute(QStringLiteral("SELECT Valor FROM CONFAPLI WHERE Clave = ?"), {clave});
    // Must come before the test for no rows: a failed read would otherwise look like a missing
    // setting and lead to an insert.
    if (!actual.ok)
        return false;
    if (actual.rows.isEmpty())
        return General
            .Execute(QStringLiteral("INSERT INTO CONFAPLI (Clave, Valor) VALUES (?, ?)"),
                     {clave, QString::number(codigo)})
            .ok;
    // With 120 stored, deleting 95 changes nothing and deleting 130 moves on to the update. A
    // stored text that is not a number counts as 0 and is replaced.
    if (actual.rows[0].value(0).toString().trimmed().toLongLong() >= codigo)
        return true;
    return General
        .Execute(QStringLiteral("UPDATE CONFAPLI SET Valor = ? WHERE Clave = ?"),
                 {QString::number(codigo), clave})
        .ok;
}

QString MotivoNoEliminarMaestro(const QString& Tabla, const QVariant& Clave)
{
    TSesionDatos* sesion = SesionDatos();
    // Without a session or a company database there is nothing to count in, and the empty text
    // lets the deletion go on.
    if (!sesion || !sesion->Database)
        return {};
    return MotivoNoEliminarMaestro(sesion->Database->Conexion(), Tabla, Clave);
}

qint64 UltimoCodigoEliminado(const QString& Tabla)
{
    TSesionDatos* sesion = SesionDatos();
    if (!sesion || !sesion->Database || !sesion->DatabaseGeneral)
        return 0;
    // The codes are read from the general database, but the key names the company's, so both must
    // be present in the session.
    return UltimoCodigoEliminado(sesion->DatabaseGeneral->Conexion(),
                                 sesion->Database->DatabaseName(), Tabla);
}

void RecordarCodigoEliminado(const QString& Tabla, const QVariant& Clave)
{
    TSesionDatos* sesion = SesionDatos();
    // Checks the master here too, so that deleting from any other table does not create the
    // settings table for nothing.
    if (!sesion || !sesion->Database || !sesion->DatabaseGeneral || !EsMaestroNombrado(Tabla))
        return;
    // The settings table is created as the data module creates any missing table.
    TSqlConnection& general = sesion->DatabaseGeneral->Conexion();
    if (general.IsOpen() && !general.Catalogue().TableExists(kTablaAjustes)) {
        // The data module's own handler is preferred; the general creation callback serves when
        // there is no module or it has no handler set.
        if (ModuloDatos && ModuloDatos->CreacionTabla) {
            ModuloDatos->CreacionTabla(kTablaAjustes, QLatin1Char('?') + general.DatabaseName());
        } else if (const auto& crear = InteraccionDatos().CreacionTablaOK) {
            QString tabla = kTablaAjustes;
            crear(tabla, general, CodigoEmpresaActiva);
        }
    }
    // This version looks for the table again, so if it still does not exist nothing is written.
    // The result is dropped: a code that could not be remembered does not stop the caller.
    RecordarCodigoEliminado(sesion->DatabaseGeneral->Conexion(), sesion->Database->DatabaseName(),
                            Tabla, Clave);
}
