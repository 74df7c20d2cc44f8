/*
 * Lists, reads and replaces the entries of a zip file through libzip, with each call opening and
 * releasing the archive itself. The readers end with zip_discard, which writes nothing; the
 * replacer ends with zip_close, which is when the file is rewritten. A failure is told by the
 * return value and, if the caller passed Error, by its text. Error is not cleared on success, so
 * it should be empty beforehand if it is to be tested.
 */
#include "platform/office/ArchivoZip.h"

#include <QFile>

#include <zip.h>

namespace office
{

namespace
{

QString TextoErrorZip(int codigo)
{
    zip_error_t error;
    zip_error_init_with_code(&error, codigo);
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    QString texto = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return texto;
}

void Asignar(QString* Error, const QString& texto)
{
    if (Error)
        *Error = texto;
}

// Opens the archive; nullptr with the reason in Error.
zip_t* AbrirZip(const QString& Archivo, int modo, QString* Error)
{
    // A failed open leaves no handle to ask for a message, only this code.
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(Archivo).constData(), modo, &codigo);
    if (!zip)
        Asignar(Error, QStringLiteral("%1: %2").arg(Archivo, TextoErrorZip(codigo)));
    return zip;
}

} // namespace

QStringList EntradasZip(const QString& Archivo, QString* Error)
{
    QStringList nombres;
    zip_t* zip = AbrirZip(Archivo, ZIP_RDONLY, Error);
    if (!zip)
        return nombres;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        nombres << QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
    zip_discard(zip);
    return nombres;
}

bool LeerEntradaZip(const QString& Archivo, const QString& Entrada, QByteArray& Datos,
                    QString* Error)
{
    // Cleared first, and again on failure, so the caller never sees old or partial bytes.
    Datos.clear();
    zip_t* zip = AbrirZip(Archivo, ZIP_RDONLY, Error);
    if (!zip)
        return false;
    const QByteArray nombre = Entrada.toUtf8();
    zip_stat_t info;
    zip_stat_init(&info);
    bool ok = false;
    if (zip_stat(zip, nombre.constData(), 0, &info) == 0 && (info.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t* f = zip_fopen(zip, nombre.constData(), 0)) {
            Datos.resize(qsizetype(info.size));
            // A short read or an error (-1) differs from the size and counts as failure; an entry
            // of 0 bytes reads 0 and succeeds.
            ok = zip_fread(f, Datos.data(), info.size) == zip_int64_t(info.size);
            zip_fclose(f);
        }
    }
    if (!ok) {
        Datos.clear();
        Asignar(Error, QStringLiteral("%1: no se puede leer la parte %2").arg(Archivo, Entrada));
    }
    zip_discard(zip);
    return ok;
}

bool ReemplazarEntradasZip(const QString& Archivo, const QList<QPair<QString, QByteArray>>& Partes,
                           QString* Error)
{
    // Mode 0 does not create the file: a missing archive is an error.
    zip_t* zip = AbrirZip(Archivo, 0, Error);
    if (!zip)
        return false;
    // libzip reads the buffers when the archive is closed: they live until then.
    for (const auto& [nombre, datos] : Partes) {
        zip_source_t* fuente =
            zip_source_buffer(zip, datos.constData(), zip_uint64_t(datos.size()), 0);
        // Once added, the source belongs to the archive; if adding fails it is still ours to free.
        // The overwrite flag replaces an entry of that name, or adds it when there is none.
        if (!fuente || zip_file_add(zip, nombre.toUtf8().constData(), fuente,
                                    ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            Asignar(Error, QString::fromLocal8Bit(zip_strerror(zip)));
            if (fuente)
                zip_source_free(fuente);
            zip_discard(zip);
            return false;
        }
    }
    if (zip_close(zip) != 0) {
        Asignar(Error, QString::fromLocal8Bit(zip_strerror(zip)));
        // A failed zip_close leaves the handle open, so it must still be discarded.
        zip_discard(zip);
        return false;
    }
    return true;
}

bool EsArchivoZip(const QString& Archivo)
{
    QFile f(Archivo);
    // A file shorter than four bytes gives false, and so does a zip without entries, which starts
    // with another signature.
    return f.open(QIODevice::ReadOnly) && f.read(4) == QByteArrayLiteral("PK\x03\x04");
}

} // namespace office
