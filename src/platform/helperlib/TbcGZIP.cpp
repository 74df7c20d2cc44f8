/*
 * Compresses and expands gzip files in blocks, so memory use does not grow with the file. Both
 * public methods go through Transformar, which opens the files, runs the chosen zlib loop and
 * commits the result only if that loop succeeded. The answer is an empty text on success,
 * otherwise a message starting with "Error: ".
 */
#include "platform/helperlib/TbcGZIP.h"

#include <QFile>
#include <QSaveFile>

#include <zlib.h>

namespace
{

constexpr int Bloque = 64 * 1024;

QString Error(const QString& motivo)
{
    return QStringLiteral("Error: ") + motivo;
}

bool Comprimir(QFile& entrada, QSaveFile& salida)
{
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    QByteArray out(Bloque, '\0');
    int rc = Z_OK;
    for (bool ultimo = false; !ultimo;) {
        QByteArray in = entrada.read(Bloque);
        // Known before deflate is called, because the last block needs Z_FINISH. An empty file
        // makes one pass with no input and still yields a valid gzip stream.
        ultimo = entrada.atEnd();
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(in.size());
        // A full output buffer means that more may be waiting, so deflate is called again before
        // the next block is read.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            rc = deflate(&z, ultimo ? Z_FINISH : Z_NO_FLUSH);
            salida.write(out.constData(), out.size() - z.avail_out);
        } while (z.avail_out == 0 && rc != Z_STREAM_ERROR);
    }
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}

// Also reads several members one after another, as the gzip command writes them.
bool Descomprimir(QFile& entrada, QSaveFile& salida)
{
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return false;
    QByteArray out(Bloque, '\0');
    bool terminado = false, fallo = false;
    while (!fallo && !entrada.atEnd()) {
        QByteArray in = entrada.read(Bloque);
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = uInt(in.size());
        while (z.avail_in > 0 && !fallo) {
            // Input left after the end of a member starts another one. The reset keeps the unread
            // bytes; if they are not gzip data, the whole file is rejected.
            if (terminado)
                inflateReset(&z), terminado = false;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            const int rc = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR only means that no progress was possible with the present buffers, so it
            // does not count as damage.
            fallo = rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR;
            salida.write(out.constData(), out.size() - z.avail_out);
            terminado = rc == Z_STREAM_END;
        }
    }
    // Output still held inside zlib once the input is used up.
    while (!fallo && !terminado) {
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        const int rc = inflate(&z, Z_NO_FLUSH);
        salida.write(out.constData(), out.size() - z.avail_out);
        terminado = rc == Z_STREAM_END;
        if (rc != Z_OK || z.avail_out != 0)
            break;
    }
    inflateEnd(&z);
    // A truncated or empty file never reaches the end of a member, so it fails here.
    return terminado && !fallo;
}

QString Transformar(const QString& origen, const QString& destino, bool comprimir)
{
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        return Error(QStringLiteral("No se puede abrir el archivo ") + origen);
    // QSaveFile writes to a temporary file and replaces the destination on commit, so a failure
    // leaves an earlier destination file intact.
    QSaveFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly))
        return Error(QStringLiteral("No se puede crear el archivo ") + destino);
    if (comprimir ? !Comprimir(entrada, salida) : !Descomprimir(entrada, salida)) {
        salida.cancelWriting();
        return Error(comprimir
                         ? QStringLiteral("No se ha podido comprimir el archivo ") + origen
                         : QStringLiteral("El archivo no es un archivo gzip válido: ") + origen);
    }
    // Also reports write errors from the loops above, such as a full disk, which QSaveFile
    // remembers until this point.
    if (!salida.commit())
        return Error(QStringLiteral("No se puede escribir el archivo ") + destino);
    return {};
}

} // namespace

QString TbcGZIP::ComprimirArchivo(const QString& pathArchivo, const QString& pathArchivoDestino)
{
    return Transformar(pathArchivo, pathArchivoDestino, true);
}

QString TbcGZIP::DescomprimirArchivo(const QString& pathArchivo, const QString& pathArchivoDestino)
{
    return Transformar(pathArchivo, pathArchivoDestino, false);
}
