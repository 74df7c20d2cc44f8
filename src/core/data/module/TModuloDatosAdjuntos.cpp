// The attachment store: files of any record kept as rows of BLOBTAB (company database),
// addressed by the record's bare table name, its key text and an object identifier.
#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/components/SesionDatos.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/ADOQuery.h"
#include "platform/db/dataset/DataSet.h"
#include "platform/base/SistemaOperativo.h"

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>


namespace
{

// Keeps the text after the last dot, so "Empresa2.dbo.CLIENTE" becomes "CLIENTE" and a name
// without dots comes back unchanged. Rows are written and searched under this bare name, so each
// method here passes its table through it.
QString TablaSinPrefijo(const QString& nombre)
{
    return nombre.section(QLatin1Char('.'), -1);
}

// Extensions an extracted attachment may get: documents and pictures only, so that nothing
// stored in the database can make the desktop run a program when the file is opened.
const char* const kExtensionesPermitidas[] = {
    "imagen", "pdf",  "xml", "txt", "png",  "jpg", "jpeg", "bmp", "gif", "tif", "tiff",
    "doc",    "docx", "odt", "xls", "xlsx", "ods", "csv",  "rtf", "zip", "eml", "msg"};

// Trims and lowercases the kind before comparing it with the whole list entry: " PDF " gives
// "pdf", while ".pdf" (with its dot) or an unlisted kind gives an empty text. The caller then
// writes the file without an extension.
QString ExtensionPermitida(const QString& TipoObjeto)
{
    const QString tipo = TipoObjeto.trimmed().toLower();
    for (const char* e : kExtensionesPermitidas)
        if (tipo == QLatin1String(e))
            return tipo;
    return {};
}

// The three placeholders are bound by position, so the value lists must follow the order bare
// table, key, object identifier.
const QString kCondicionClave =
    QStringLiteral(" WHERE NombreTabla = ? AND ClaveTabla = ? AND IdObjeto = ?");

} // namespace

// Uses the configured temporary folder, or the system one when none is configured.
// GetArchivoEnBLOBTAB takes an empty result as "no folder" and gives up.
QString TModuloDatos::CarpetaPrivadaAdjuntos()
{
    QString base = ConfiguracionInicio().CarpetaTemporal;
    if (base.isEmpty())
        base = QDir::tempPath();
    return CarpetaPrivadaUsuario(base, QStringLiteral("tarvelo-adjuntos-"));
}

bool TModuloDatos::SetArchivoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                                       const QString& IdObjeto, const QString& TipoObjeto,
                                       const QString& PathArchivo, const QString& Nombre,
                                       const QString& Descripcion)
{
    // The file is opened and read before any SQL runs, so an unreadable path leaves the stored row
    // as it was.
    QFile archivo(PathArchivo);
    if (!archivo.open(QIODevice::ReadOnly)) {
        MensajeAviso(QStringLiteral("No se puede leer el archivo ") + PathArchivo);
        return false;
    }
    const QByteArray contenido = archivo.readAll();
    const QString tabla = TablaSinPrefijo(NombreTabla);
    const QDateTime ahora = QDateTime::currentDateTime();
    // FechaCreacion holds the day at midnight and HoraCreacion the time on the empty date, without
    // milliseconds: 14:05:09.873 is stored as 14:05:09. Both come from the single reading in
    // ahora, so they cannot fall on different sides of midnight.
    const QDateTime hora(FechaVacia().date(),
                         QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()));
    const QVariantList clave = {tabla, ClaveTabla, IdObjeto};
    // Must come before EnTransaccion: EjecutarConValores does not create a missing table while its
    // connection is in a transaction.
    CreacionTablasSentenciaSQL(QStringLiteral("SELECT * FROM BLOBTAB"), QStringLiteral("Database"));
    // Delete-then-add: one row per object, the old one kept when the new one cannot be stored.
    const bool ok = EnTransaccion([&] {
        // Storing an object for the first time also passes here, since a DELETE that matches no
        // row is not an error in SQL.
        if (!EjecutarConValores(QStringLiteral("DELETE FROM BLOBTAB") + kCondicionClave, clave).ok)
            return false;
        const TSqlResult r = EjecutarConValores(
            QStringLiteral("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, TipoObjeto, "
                           "Nombre, FechaCreacion, HoraCreacion, Descripcion, Objeto) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {tabla, ClaveTabla, IdObjeto, TipoObjeto, Nombre, QDateTime(ahora.date(), QTime(0, 0)),
             hora, Descripcion, contenido});
        if (!r.ok) {
            MensajeAviso(r.error);
            return false;
        }
        // The database sees an update of the stored row (its update triggers run).
        return EjecutarConValores(QStringLiteral("UPDATE BLOBTAB SET NombreTabla = NombreTabla") +
                                      kCondicionClave,
                                  clave)
            .ok;
    });
    return ok;
}

QString TModuloDatos::GetArchivoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                                          const QString& IdObjeto,
                                          const QString& PathArchivoPorDefecto)
{
    // database + ".dbo." + table: that database's attachments of the table.
    QString database = QStringLiteral("Database");
    QString tabla = NombreTabla;
    // ".dbo." is five characters long: in "Empresa2.dbo.CLIENTE" it is found at 8, so the database
    // is the first 8 characters and the table starts at 13. A name with nothing before ".dbo."
    // stays in "Database", and TablaSinPrefijo removes the prefix.
    const int dbo = NombreTabla.indexOf(QLatin1String(".dbo."), 0, Qt::CaseInsensitive);
    if (dbo > 0) {
        database = NombreTabla.left(dbo);
        tabla = NombreTabla.mid(dbo + 5);
    }
    // The column order matters below: index 0 of the row is the kind, index 1 the content.
    const TSqlResult r = EjecutarConValores(
        QStringLiteral("SELECT TipoObjeto, Objeto FROM BLOBTAB") + kCondicionClave,
        {TablaSinPrefijo(tabla), ClaveTabla, IdObjeto}, database);
    if (!r.ok || r.rows.isEmpty())
        return {};
    QString destino = PathArchivoPorDefecto;
    if (destino.isEmpty()) {
        const QString carpeta = CarpetaPrivadaAdjuntos();
        if (carpeta.isEmpty())
            return {};
        // The name is ours; of the stored kind only an allowed extension is taken.
        const QString extension = ExtensionPermitida(r.rows[0][0].toString());
        // With IdSesion 7 and kind "PDF" the name looks like BLOB_7_3f9a0c12b7de.pdf. The random
        // digits give each extraction its own file, so extracting the same object again does not
        // overwrite a copy that is still open.
        destino = QDir(carpeta).filePath(
            QStringLiteral("BLOB_%1_%2")
                .arg(IdSesion)
                .arg(QUuid::createUuid().toString(QUuid::Id128).left(12)) +
            (extension.isEmpty() ? QString() : QLatin1Char('.') + extension));
    }
    QFile archivo(destino);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    const QByteArray contenido = r.rows[0][1].toByteArray();
    constexpr qsizetype kBloque = 1024 * 1024;
    // Writes in blocks of 1 MiB; content of 2.5 MiB takes three writes, the last of 0.5 MiB. Empty
    // content skips the loop and still leaves an empty file, which counts as success.
    for (qsizetype i = 0; i < contenido.size(); i += kBloque)
        if (archivo.write(contenido.constData() + i, std::min(kBloque, contenido.size() - i)) < 0)
            return {};
    // Flushing here brings out a write error that buffering had held back. The returned path is
    // the caller's only sign of success.
    return archivo.flush() ? destino : QString();
}

// An empty result can mean a failed query, no such row or a row whose kind is empty; the caller
// cannot tell them apart.
QString TModuloDatos::GetTipoObjetoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                                             const QString& IdObjeto)
{
    const TSqlResult r =
        EjecutarConValores(QStringLiteral("SELECT TipoObjeto FROM BLOBTAB") + kCondicionClave,
                           {TablaSinPrefijo(NombreTabla), ClaveTabla, IdObjeto});
    return r.ok && !r.rows.isEmpty() ? r.rows[0][0].toString() : QString();
}

// Gives one line per object as identifier|kind|name, for example "1|pdf|Contrato", with CR LF
// between lines and none after the last. No attachments gives an empty text.
QString TModuloDatos::ListaArchivosEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla)
{
    const TSqlResult r = EjecutarConValores(
        QStringLiteral("SELECT IdObjeto, TipoObjeto, Nombre FROM BLOBTAB "
                       "WHERE NombreTabla = ? AND ClaveTabla = ? ORDER BY IdObjeto"),
        {TablaSinPrefijo(NombreTabla), ClaveTabla});
    QStringList lineas;
    for (const auto& fila : r.rows)
        lineas << fila[0].toString() + QLatin1Char('|') + fila[1].toString() + QLatin1Char('|') +
                      fila[2].toString();
    return lineas.join(QStringLiteral("\r\n"));
}

// True means that the statement ran, not that a row existed: deleting an unknown object also
// succeeds.
bool TModuloDatos::EliminarArchivoEnBLOBTAB(const QString& NombreTabla, const QString& ClaveTabla,
                                            const QString& IdObjeto)
{
    return EjecutarConValores(QStringLiteral("DELETE FROM BLOBTAB") + kCondicionClave,
                              {TablaSinPrefijo(NombreTabla), ClaveTabla, IdObjeto})
        .ok;
}
