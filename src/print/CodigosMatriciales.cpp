/*
 * Encodes a text as a QR or DataMatrix picture through ZXing. Both public functions call Simbolo
 * with their own format; an empty text or an exception from the encoder gives a null image, which
 * the caller has to expect.
 */
#include "print/CodigosMatriciales.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

namespace
{

QImage Simbolo(ZXing::BarcodeFormat formato, const QString& texto)
{
    if (texto.isEmpty())
        return {};
    try {
        ZXing::MultiFormatWriter writer(formato);
        writer.setMargin(0);
        if (formato == ZXing::BarcodeFormat::QRCode)
            writer.setEncoding(ZXing::CharacterSet::UTF8);
        // Asking for 0 by 0 yields the symbol's smallest size, one pixel per module.
        const ZXing::BitMatrix matriz = writer.encode(texto.toStdWString(), 0, 0);
        QImage imagen(matriz.width(), matriz.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matriz.height(); ++y) {
            // Written line by line because QImage pads its lines to four bytes.
            uchar* fila = imagen.scanLine(y);
            for (int x = 0; x < matriz.width(); ++x)
                fila[x] = matriz.get(x, y) ? 0 : 255;
        }
        return imagen;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

QImage SimboloQR(const QString& texto)
{
    return Simbolo(ZXing::BarcodeFormat::QRCode, texto);
}

QImage SimboloDataMatrix(const QString& texto)
{
    return Simbolo(ZXing::BarcodeFormat::DataMatrix, texto);
}
