/*
 * Draws a symbol on a 96 by 96 white image and returns it encoded as PNG. SimboloOdette picks the
 * shape by name, Letras writes the text of the lettered ones, and Png encodes the finished image
 * in memory.
 */
#include "edi/exchange/windows/SimbolosOdette.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

namespace
{
constexpr int kLado = 96;

QByteArray Png(const QImage& Imagen)
{
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    Imagen.save(&buffer, "PNG");
    return datos;
}

void Letras(QPainter& p, const QRectF& Caja, const QString& Texto, int Puntos)
{
    QFont fuente(QStringLiteral("Sans"));
    fuente.setBold(true);
    fuente.setPixelSize(Puntos);
    p.setFont(fuente);
    p.drawText(Caja, Qt::AlignCenter, Texto);
}
} // namespace

QByteArray SimboloOdette(const QString& Nombre)
{
    const bool vsp = Nombre == QLatin1String("VSP"), aqp = Nombre == QLatin1String("AQP"),
               ds = Nombre == QLatin1String("DS");
    if (!vsp && !aqp && !ds)
        return {};
    QImage imagen(kLado, kLado, QImage::Format_ARGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 6));
    // The 6 pixel pen reaches 3 pixels beyond the outline, so an inset of 4 keeps the whole circle
    // inside the image.
    const QRectF caja(4, 4, kLado - 8, kLado - 8);
    if (vsp || ds)
        p.drawEllipse(caja);
    if (vsp) {
        // The triangle's corners on the circle: two above, one at the bottom.
        const QPolygonF triangulo{QPointF(kLado * 0.13, kLado * 0.30), QPointF(kLado * 0.87, kLado * 0.30),
                                  QPointF(kLado * 0.5, kLado * 0.95)};
        p.drawPolygon(triangulo);
    } else {
        // AQP gets letters 32 pixels high (96 / 3), DS 38 (96 * 2 / 5 in whole numbers).
        Letras(p, caja, Nombre, aqp ? kLado / 3 : kLado * 2 / 5);
    }
    // The painter lets go of the image before it is encoded.
    p.end();
    return Png(imagen);
}
