// Files of any content as the text import of purchase orders and goods receipts reads them
// before any value reaches its checks (which look the values up in the database): the lines
// read one at a time, where the file stops being UTF-8 (what the user is asked about before it
// is read as Windows-1252) and the text each line then gives. The properties: the lines read
// are the file's lines split at CR LF, LF or a lone CR; the place told is the first byte of the
// whole file that is not UTF-8, on the line the reader numbers, and the bytes before it decode
// and encode back unchanged; a Windows-1252 line keeps one letter per byte. A crash is a finding.
#include "FuzzSupport.h"
#include "platform/base/TextoArchivo.h"

#include <QBuffer>
#include <QStringDecoder>
#include <cstdlib>

namespace
{
constexpr qsizetype kTrozoLector = 1 << 16; // what the line reader reads at a time

bool Utf8Exacto(const QByteArray& bytes)
{
    // A mark at the start is a letter here: only bytes that are not UTF-8 may fail to come back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString texto = utf8.decode(bytes);
    return !utf8.hasError() && texto.toUtf8() == bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray fichero(reinterpret_cast<const char*>(data), qsizetype(size));
    // An input opening with byte 1 is put after a long first line, so that its next bytes fall
    // where the reader's first 64 KB piece ends (a CR LF or a UTF-8 sequence cut in two).
    if (fichero.startsWith('\x01'))
        fichero = QByteArray(kTrozoLector - 2, 'x') + fichero.mid(1);
    QBuffer buffer(&fichero);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    TLectorLineas lector(buffer);
    QList<QByteArray> lineas;
    QByteArray linea;
    TLugarNoUtf8 primerNoUtf8;
    while (lector.Siguiente(linea)) {
        if (linea.contains('\r') || linea.contains('\n') || lector.Numero() != lineas.size() + 1)
            std::abort();
        // The import's way: the first line that is not UTF-8 and the place in it.
        if (const TLugarNoUtf8 lugar = LugarNoUtf8(linea); primerNoUtf8.Linea == 0 && lugar.Linea != 0) {
            if (lugar.Linea != 1)
                std::abort();
            primerNoUtf8 = lugar;
            primerNoUtf8.Linea = lector.Numero();
        }
        if (DecodificarWindows1252(linea).size() != linea.size())
            std::abort();
        lineas << linea;
    }

    // The same lines as the whole text split at once (Latin-1 keeps one letter per byte).
    const bool conMarca = fichero.startsWith("\xEF\xBB\xBF");
    const QByteArray cuerpo = conMarca ? fichero.mid(3) : fichero;
    const QStringList divididas = DividirLineas(QString::fromLatin1(cuerpo));
    if (divididas.size() != lineas.size())
        std::abort();
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (divididas[i].toLatin1() != lineas[i])
            std::abort();

    // The whole file's first byte that is not UTF-8, as the line-by-line reading found it.
    const qsizetype primero = PrimerByteNoUtf8(cuerpo);
    const TLugarNoUtf8 lugar = LugarNoUtf8(cuerpo);
    if ((primero < 0) != (lugar.Linea == 0) || (primero < 0) != (primerNoUtf8.Linea == 0))
        std::abort();
    if (primero >= 0) {
        if (static_cast<unsigned char>(cuerpo[primero]) < 0x80 || lugar.Valor != uchar(cuerpo[primero]) ||
            lugar.Linea != primerNoUtf8.Linea || lugar.Byte != primerNoUtf8.Byte ||
            lugar.Valor != primerNoUtf8.Valor || lugar.Byte < 1)
            std::abort();
        if (!Utf8Exacto(cuerpo.left(primero)) || Utf8Exacto(cuerpo.mid(primero)))
            std::abort();
        // Read whole, such a file is Windows-1252 (unless it is UTF-16 with its mark).
        if (!fichero.startsWith("\xFF\xFE") && DecodificarTextoArchivo(fichero) != DecodificarWindows1252(cuerpo))
            std::abort();
    } else if (!Utf8Exacto(cuerpo) || DecodificarTextoArchivo(fichero) != QString::fromUtf8(cuerpo)) {
        std::abort();
    }
    return 0;
}
