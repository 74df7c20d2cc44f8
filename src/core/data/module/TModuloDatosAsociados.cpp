// Associated records of any record (responsibility, electronic documents, attachments,
// analysis groups, contacts, relations, extra data), document responsibility, and the small
// change-tracking service of the forms.
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DataSet.h"

namespace
{

// Both conditions are needed: a date-time field called HoraCreacion holds a time of day,
// FechaCreacion does not, and a text field with HORA in its name is left as text.
bool EsFechaHoraDeHora(const TField* campo)
{
    return campo->IsDateTime() &&
           campo->FieldName().contains(QLatin1String("HORA"), Qt::CaseInsensitive);
}

// The value of a field as the key texts and saved values hold it.
QString TextoCampo(const TField* campo)
{
    // The date part of an hour field is dropped, so it never enters a key or a comparison. A null
    // hour gives an empty text, distinct from midnight, which gives "00:00:00".
    if (EsFechaHoraDeHora(campo))
        return campo->IsNull() ? QString() : campo->AsDateTime().time().toString("hh:mm:ss");
    return campo->AsString();
}

QString NombreTablaSinPrefijo(const QString& nombre)
{
    return nombre.section(QLatin1Char('.'), -1);
}

// One deletion of associated rows. EliminarRegistrosAsociados goes through the list twice, first
// to create missing tables and then to delete, so a new associated table needs only a new entry.
// The second text is what the warning calls the record; both are read as UTF-8.
struct TBorradoAsociado {
    const char* sentencia; // %T: table, %K: key, %P: key followed by "|"
    const char* que;
};

// The order matters only for the warnings, which name what could not be deleted.
const TBorradoAsociado kBorrados[] = {
    {"DELETE FROM RESPDOC   WHERE NombreTabla=%T    AND ((ClaveTabla = %K)       OR "
     "(ClaveTabla = %P)) ",
     "Responsabilidad Documental"},
    {"DELETE FROM DOCUTRON   WHERE NombreTabla=%T  AND ClaveTabla=%K", "Documentación Electrónica"},
    {"DELETE FROM BLOBTAB   WHERE NombreTabla=%T  AND ClaveTabla=%K", "BLOB"},
    {"DELETE FROM GRANTAB   WHERE NombreTabla=%T  AND ClaveTabla=%K", "G.A. de Tablas"},
    {"DELETE FROM CONTACTO   WHERE NombreTabla=%T  AND CodigoTabla=%K", "Contactos"},
    {"DELETE FROM RELACION   WHERE (NombreTablaA=%T  AND ClaveTablaA=%K) OR       "
     "(NombreTablaB=%T       AND ClaveTablaB=%K)",
     "Relación"},
    {"DELETE FROM EXTRADATA   WHERE FKeyNombreTabla=%T  AND FKeyClaveRegistro=%K", "datos extra"},
};

// Names that can be asked of MirarRegistroResponsabilidad although they are not read from RESPDOC:
// each is looked up in OPERARIO through the code column named after "Nombre".
const char* const kPseudoCampos[] = {"NombreRealizadoPor", "NombreAprobadoPor",
                                     "NombreRegistradoPor"};

} // namespace

// Joins the first NumeroCampos fields with "|", so values 15 and A give "15|A", with no "|" at the
// end. The key fields must therefore come first in the dataset and in key order. A count above the
// number of fields is cut to it, and zero gives an empty text.
QString TModuloDatos::TextoClaveRegistro(const TDataSet* Tabla, int NumeroCampos)
{
    QStringList valores;
    for (int i = 0; i < NumeroCampos && i < Tabla->FieldCount(); ++i)
        valores << TextoCampo(Tabla->Fields(i));
    return valores.join(QLatin1Char('|'));
}

// Runs Pasos as a unit on the session's main database. True means that the steps succeeded and,
// when the transaction was opened here, that the commit did too; inside a caller's transaction the
// work is still pending on return.
bool TModuloDatos::EnTransaccion(const std::function<bool()>& Pasos)
{
    TXOQDatabase* db = SesionDatos() ? SesionDatos()->Database : nullptr;
    if (db == nullptr)
        return false;
    // Inside the caller's transaction (a form's delete or post) the caller decides: a failure
    // marks its transaction so that it is rolled back rather than committed.
    if (db->InTransaction()) {
        const bool ok = Pasos();
        if (!ok)
            TransaccionConError = true;
        return ok;
    }
    try {
        // If the transaction cannot start, the steps are not run at all.
        db->StartTransaction();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return false;
    }
    bool ok = false;
    try {
        ok = Pasos();
    } catch (...) {
        // Without this rollback an exception from the steps would leave the transaction open, and
        // the next call would take it for a caller's transaction and never commit. The exception
        // then goes on to the caller.
        db->Rollback();
        throw;
    }
    try {
        // A commit that throws turns a successful run into false, after a warning, so callers must
        // not rely on what their steps reported.
        ok ? db->Commit() : db->Rollback();
    } catch (const std::exception& e) {
        MensajeAviso(QString::fromUtf8(e.what()));
        return false;
    }
    return ok;
}

bool TModuloDatos::EliminarRegistrosAsociados(TXOQTable* Tabla)
{
    // The key text is built from as many leading fields as the index has, so the current row must
    // still be the one being deleted.
    return EliminarRegistrosAsociados(
        NombreTablaSinPrefijo(Tabla->TableName()),
        TextoClaveRegistro(Tabla->DataSet(), Tabla->IndexFieldCount()));
}

bool TModuloDatos::EliminarRegistrosAsociados(const QString& NombreTabla, const QString& ClaveTabla)
{
    const QString tabla = NombreTablaSinPrefijo(NombreTabla);
    // Missing tables are created before the transaction, whose work their creation must not
    // touch.
    QString todas;
    // The seven sentences are joined into one text so that a single call covers all their tables;
    // their placeholders are still unfilled at this point.
    for (const auto& borrado : kBorrados)
        todas += QString::fromUtf8(borrado.sentencia) + QLatin1Char(' ');
    CreacionTablasSentenciaSQL(todas, QStringLiteral("Database"));
    return EnTransaccion([&] {
        // The loop goes on after a failure so that each table that fails gets its own warning. One
        // failure still makes the whole result false, which undoes the other deletions too, or
        // marks the caller's transaction.
        bool resultado = true;
        for (const auto& borrado : kBorrados) {
            QString sql = QString::fromUtf8(borrado.sentencia);
            // For table CLIENTE and key 15, the RESPDOC sentence looks for both "15" and "15|",
            // since its rows may hold either form; the other tables are searched for "15" alone.
            sql.replace(QLatin1String("%T"), EntreComillas(tabla));
            sql.replace(QLatin1String("%K"), EntreComillas(ClaveTabla));
            sql.replace(QLatin1String("%P"), EntreComillas(ClaveTabla + QLatin1Char('|')));
            // The result is the error text, so empty means success.
            const QString error = EjecutarSentenciaSQL(sql, QStringLiteral("Database"));
            if (error.isEmpty())
                continue;
            MensajeAviso(QStringLiteral("El registro de ") + QString::fromUtf8(borrado.que) +
                         QStringLiteral(" asociado a la tabla ") + tabla +
                         QStringLiteral(" con clave ") + ClaveTabla +
                         QStringLiteral(" no ha sido eliminado.") + QStringLiteral(" Motivo: ") +
                         error);
            resultado = false;
        }
        return resultado;
    });
}

// The key text under which RESPDOC holds a record: a key ending in "|" is first tried without
// it; a key without one is never tried with one. Empty when there is no row (or on error).
QString TModuloDatos::ClaveResponsabilidad(const QString& NombreTabla, const QString& ClaveTabla)
{
    QStringList candidatas;
    if (ClaveTabla.endsWith(QLatin1Char('|')))
        candidatas << ClaveTabla.chopped(1);
    candidatas << ClaveTabla;
    // The first form that has a row wins: "15|" looks for "15" and then "15|". A failed query ends
    // the search instead of trying the next form, so an error is not mistaken for a missing row.
    for (const QString& clave : candidatas) {
        const TSqlResult r = EjecutarConValores(
            QStringLiteral(
                "SELECT ClaveTabla FROM RESPDOC WHERE NombreTabla = ? AND ClaveTabla = ?"),
            {NombreTablaSinPrefijo(NombreTabla), clave});
        if (!r.ok)
            return {};
        if (!r.rows.isEmpty())
            return clave;
    }
    return {};
}

// Returns one text per name in Campos, in the same order, so callers read the result by position.
// The list is empty when the record has no responsibility row or a query on RESPDOC fails.
QVariantList TModuloDatos::MirarRegistroResponsabilidad(const QString& NombreTabla,
                                                        const QString& ClaveTabla,
                                                        const QString& Campos)
{
    const QString tabla = NombreTablaSinPrefijo(NombreTabla);
    const QString clave = ClaveResponsabilidad(tabla, ClaveTabla);
    if (clave.isNull())
        return {};
    const TSqlResult fila = EjecutarConValores(
        QStringLiteral("SELECT * FROM RESPDOC WHERE NombreTabla = ? AND ClaveTabla = ?"),
        {tabla, clave});
    if (!fila.ok || fila.rows.isEmpty())
        return {};
    QString campos = Campos;
    // With no names given, the result holds each column of the row in table order, followed by the
    // three operator names.
    if (campos.isEmpty()) {
        for (const TSqlColumn& c : fila.columns)
            campos += c.name + QLatin1Char(';');
        campos += QStringLiteral("NombreRealizadoPor;NombreAprobadoPor;NombreRegistradoPor");
    }
    QVariantList resultado;
    for (const QString& nombre : campos.split(QLatin1Char(';'))) {
        // An empty name ends the list, which covers the closing ";" but also means that
        // "RealizadoPor;;AprobadoPor" gives only the first value.
        if (nombre.isEmpty())
            break;
        QString valor;
        if (std::find_if(std::begin(kPseudoCampos), std::end(kPseudoCampos), [&](const char* p) {
                return nombre == QLatin1String(p);
            }) != std::end(kPseudoCampos)) {
            // "NombreAprobadoPor" without its first 6 characters is "AprobadoPor", the column with
            // the operator's code. A null code matches no operator, because SQL equality with null
            // is never true, and the value stays empty.
            const int col = fila.ColumnIndex(nombre.mid(6)); // "Nombre" + the code column
            const QVariant codigo = col >= 0 ? fila.rows[0][col] : QVariant();
            const TSqlResult op = EjecutarConValores(
                QStringLiteral("SELECT Nombre FROM OPERARIO WHERE Codigo = ?"), {codigo});
            if (op.ok && !op.rows.isEmpty())
                valor = op.rows[0][0].toString();
        } else {
            // An unknown column still adds an empty text, so the values after it keep their
            // positions.
            const int col = fila.ColumnIndex(nombre);
            if (col >= 0)
                valor = ValorATexto(fila.rows[0][col]);
        }
        resultado << valor;
    }
    return resultado;
}

// Copies the five responsibility columns from one record to another, replacing what the
// destination had. The source row is read into memory before anything is deleted.
void TModuloDatos::AsignaResponsabilidadDocumental(const QString& NombreTablaOrigen,
                                                   const QString& ClaveTablaOrigen,
                                                   const QString& NombreTablaDestino,
                                                   const QString& ClaveTablaDestino)
{
    const QString origen = NombreTablaSinPrefijo(NombreTablaOrigen);
    const QString destino = NombreTablaSinPrefijo(NombreTablaDestino);
    const QString claveOrigen = ClaveResponsabilidad(origen, ClaveTablaOrigen);
    // With no source row there is nothing to copy: the destination keeps its own row and no
    // warning is shown.
    if (claveOrigen.isNull())
        return;
    // This list serves both the SELECT and the INSERT, which keeps values and columns in step. A
    // column added here also needs one more "?" in the INSERT, now seven: two for the key and five
    // for these.
    const QString columnas =
        QStringLiteral("RealizadoPor, AprobadoPor, FechaRealizacion, FechaAprobacion, "
                       "RegistradoPor");
    const TSqlResult fila = EjecutarConValores(QStringLiteral("SELECT ") + columnas +
                                                   QStringLiteral(" FROM RESPDOC WHERE "
                                                                  "NombreTabla = ? AND "
                                                                  "ClaveTabla = ?"),
                                               {origen, claveOrigen});
    bool ok = fila.ok && !fila.rows.isEmpty();
    if (ok) {
        // The destination row is replaced: the one found by the key rule, else a new one.
        const QString claveDestino = ClaveResponsabilidad(destino, ClaveTablaDestino);
        // The new row takes the destination key exactly as given, even if the old one was found
        // under the other form: for "20|" a row held as "20" is deleted and the new one is stored
        // as "20|".
        QVariantList valores = {destino, ClaveTablaDestino};
        for (const QVariant& v : fila.rows[0])
            valores << v;
        // Deletion and insertion share a transaction, so a failed insertion does not cost the
        // destination its old row.
        ok = EnTransaccion([&] {
            if (!claveDestino.isNull() &&
                !EjecutarConValores(QStringLiteral("DELETE FROM RESPDOC WHERE NombreTabla = ? "
                                                   "AND ClaveTabla = ?"),
                                    {destino, claveDestino})
                     .ok)
                return false;
            return EjecutarConValores(QStringLiteral("INSERT INTO RESPDOC (NombreTabla, "
                                                     "ClaveTabla, ") +
                                          columnas +
                                          QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                      valores)
                .ok;
        });
    }
    if (!ok)
        MensajeAviso(QStringLiteral("¡Error grabando el registro de responsabilidad!"));
}

// Saves the row as a list of "Field=value" texts in field order, for HaCambiadoValorCampo and
// ValorAnteriorCampo to read later. A null or fieldless dataset gives an invalid value, which
// HaCambiadoValorCampo reports as changed.
QVariant TModuloDatos::GuardaValoresAnterioresRegistro(const TDataSet* Tabla)
{
    if (Tabla == nullptr || Tabla->FieldCount() == 0)
        return {};
    QStringList valores;
    for (int i = 0; i < Tabla->FieldCount(); ++i) {
        const TField* campo = Tabla->Fields(i);
        valores << campo->FieldName() + QLatin1Char('=') + TextoCampo(campo);
    }
    return valores;
}

bool TModuloDatos::HaCambiadoValorCampo(const TDataSet* Tabla, const QString& Campos,
                                        const QVariant& DatosAnteriores)
{
    // With nothing saved to compare against, or on a row being inserted, the answer is "changed",
    // so callers do their work rather than skip it.
    if (!DatosAnteriores.isValid() || Tabla->State() == dsInsert)
        return true;
    const QStringList guardados = DatosAnteriores.toStringList();
    QStringList nombres;
    for (const QString& n : Campos.split(QLatin1Char(';'))) {
        if (n.isEmpty())
            break;
        nombres << n;
    }
    // Saved texts and fields are paired by position, so the dataset must have the same fields in
    // the same order as when the values were saved. Names in Campos that the dataset lacks are
    // passed over.
    for (int i = 0; i < Tabla->FieldCount() && i < guardados.size(); ++i) {
        const TField* campo = Tabla->Fields(i);
        if (!nombres.contains(campo->FieldName(), Qt::CaseInsensitive))
            continue;
        const QString anterior = guardados[i].section(QLatin1Char('='), 1, 1);
        // Both sides are the text given by TextoCampo; a change in its format would make untouched
        // fields look changed.
        if (TextoCampo(campo) != anterior)
            return true;
    }
    return false;
}

QString TModuloDatos::ValorAnteriorCampo(const QString& NombreCampo,
                                         const QVariant& DatosAnteriores)
{
    for (const QString& elemento : DatosAnteriores.toStringList()) {
        // Splits at the first "=", so a value that contains one comes back whole: "Formula=a=b"
        // gives "a=b" for Formula. An empty result means either that the field was not saved or
        // that its value was empty.
        const int igual = elemento.indexOf(QLatin1Char('='));
        if (igual >= 0 && elemento.left(igual).compare(NombreCampo, Qt::CaseInsensitive) == 0)
            return elemento.mid(igual + 1);
    }
    return {};
}

// The common route for statements with "?" placeholders, whose values are bound in order. With no
// database name it uses "Database". A missing connection comes back as a failed result carrying
// the error text, so callers need only test ok.
TSqlResult TModuloDatos::EjecutarConValores(const QString& SentenciaSQL,
                                            const QVariantList& Valores,
                                            const QString& NombreDatabase)
{
    QString error;
    TSqlConnection* conexion =
        ConexionSQL(NombreDatabase.isEmpty() ? QStringLiteral("Database") : NombreDatabase, error);
    if (conexion == nullptr) {
        TSqlResult r;
        r.ok = false;
        r.error = error;
        return r;
    }
    // On a missing table, the table is created and the statement run once more; any other error is
    // returned as it came. Inside a transaction nothing is created, so code that opens one must
    // see to its tables beforehand, as EliminarRegistrosAsociados does.
    TSqlResult r = conexion->Execute(SentenciaSQL, Valores);
    // Tables are created when first used, as everywhere in the program.
    if (!r.ok && EsErrorTablaInexistente(r.error) && !conexion->InTransaction() &&
        CreacionTablasSentenciaSQL(SentenciaSQL, NombreDatabase))
        r = conexion->Execute(SentenciaSQL, Valores);
    return r;
}
