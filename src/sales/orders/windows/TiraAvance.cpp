/*
 * Paints progress strips into list cells and keeps the strips that the painting needs.
 * TTirasAvance reads one strip per order number when a list is loaded; the delegate later asks its
 * callback for the strip of a row and hands it to PintarTiraAvance, which chooses between coloured
 * boxes and state pictures. Painting uses just what was stored, so the cache has to be
 * recalculated whenever the list changes.
 */
#include "sales/orders/windows/TiraAvance.h"

#include "core/shell/framework/AspectoForm.h"
#include "stock/TMDAlmacen.h"

#include <QPainter>
#include <QPixmap>

using namespace ColoresSeguimiento;

// Two steps: the theme first picks its equivalent of the design colour, then the result is
// resolved against the theme's palette into a Qt colour.
QColor ColorTemaSeguimiento(TColor Color)
{
    return QColorDeTColor(TemaAplicacion().GetBetterColor(Color), TemaAplicacion().Paleta);
}

QColor ColorGradoAvance(int Grado)
{
    // Indexed by degree, so the order of the entries is the meaning: degree 2 is fuchsia. The
    // range check comes before the access, and degrees such as -1 or 4 take black.
    static const TColor kColores[] = {Verde, Azul, Fucsia, Rojo};
    return ColorTemaSeguimiento(Grado >= 0 && Grado <= 3 ? kColores[Grado] : Negro);
}

QColor ColorGradoAvance(const QVariant& Grado)
{
    // Null and blank values both end as an empty text and count as degree 0, green. A text such as
    // "x" fails the conversion and is passed on as -1, which gives black; " 2 " is trimmed and
    // gives fuchsia.
    const QString texto = Grado.toString().trimmed();
    if (texto.isEmpty())
        return ColorGradoAvance(0);
    bool ok = false;
    const int g = texto.toInt(&ok);
    return ColorGradoAvance(ok ? g : -1);
}

TImagenesEstadoAvance ImagenesEstadoAvance()
{
    TImagenesEstadoAvance imagenes;
    for (int grado = 0; grado < int(imagenes.size()); ++grado) {
        QPixmap imagen(kImagenEstadoAncho, kImagenEstadoAlto);
        imagen.fill(Qt::white);
        {
            // The inner block ends the painter before the pixmap is copied into the array.
            QPainter p(&imagen);
            // The box is 17 by 13 pixels. drawRect's outline reaches one pixel further, to column
            // 18 and row 14, which leaves a white margin of one pixel on each side. The filled
            // widths for degrees 0 to 3 are 0, 5, 11 and 17.
            const QRect caja(1, 1, kImagenEstadoAncho - 3, kImagenEstadoAlto - 3);
            // The part done, from the left: nothing, a third, two thirds, all.
            p.fillRect(QRect(caja.topLeft(), QSize(caja.width() * grado / 3, caja.height())),
                       QColor(0xC0, 0xC0, 0xC0));
            // The frame is drawn after the fill so that the fill does not cover it.
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(caja);
        }
        imagenes[std::size_t(grado)] = imagen;
    }
    return imagenes;
}

namespace
{
// The order follow-up's strip: filled boxes labelled with the process, on the information
// background.
void PintarEtiquetas(QPainter& p, int Alto, const TTiraAvance& Tira)
{
    const int w = ScaleValue(20), dx = ScaleValue(3), dy = ScaleValue(5);
    for (int k = 0; k < Tira.Cajas.size(); ++k) {
        const TCajaAvance& c = Tira.Cajas[k];
        const QColor fondo = ColorGradoAvance(c.Grado);
        // Both corners are inclusive: with a box width of 20, the first box covers 1 to 18 and the
        // second 21 to 38, leaving two background pixels between them.
        p.fillRect(QRect(QPoint(k * w + 1, 2), QPoint((k + 1) * w - 2, Alto - 3)), fondo);
        // The label on the box's own colour.
        p.setBackground(fondo);
        p.setPen(ColorTemaSeguimiento(c.Fin ? Amarillo : Blanco));
        p.drawText(QRect(k * w + dx, dy, w, Alto), Qt::AlignLeft | Qt::AlignTop, c.Etiqueta);
    }
}

// The quote follow-up's strip: each box's state picture with the sequence number on the colour
// the stock module gives the degree, on white.
void PintarEstados(QPainter& p, int Alto, const TTiraAvance& Tira, const TImagenesEstadoAvance& Estados)
{
    const int w = ScaleValue(kImagenEstadoAncho), dx = ScaleValue(3), dy = ScaleValue(4);
    const int h = ScaleValue(kImagenEstadoAlto);
    for (int k = 0; k < Tira.Cajas.size(); ++k) {
        const TCajaAvance& c = Tira.Cajas[k];
        // A degree outside the pictures leaves the box white, but its number is still drawn below.
        if (c.Grado >= 0 && c.Grado < int(Estados.size()))
            p.drawPixmap(QRect(k * w, 0, w, h), Estados[std::size_t(c.Grado)]);
        p.setBackground(QColorDeTColor(TColor(TMDAlmacen::ColorGradoAvance(QString::number(c.Grado))),
                                       TemaAplicacion().Paleta));
        p.setPen(ColorTemaSeguimiento(c.Fin ? Amarillo : Blanco));
        // The second field of the entry, counted from 0 by section: "10|20|30" would show "20".
        p.drawText(QRect(k * w + dx, dy, w - dx, Alto - dy), Qt::AlignLeft | Qt::AlignTop,
                   c.Entrada.section(QLatin1Char('|'), 1, 1));
    }
}
} // namespace

void PintarTiraAvance(QPainter& Canvas, const QRect& Celda, const TTiraAvance& Tira,
                      const TImagenesEstadoAvance* Estados)
{
    // The strip is composed on a pixmap of the cell's size, so the painters above count from 0 and
    // boxes beyond the cell's width are cut off instead of running into the next column.
    QPixmap mapa(Celda.size());
    mapa.fill(Estados ? ColorTemaSeguimiento(Blanco)
                      : QColorDeTColor(TemaAplicacion().GetStyleSystemColor(clInfoBk), TemaAplicacion().Paleta));
    {
        QPainter p(&mapa);
        QFont fuente(QStringLiteral("SmallFonts"));
        fuente.setPointSize(5);
        p.setFont(fuente);
        // Without opaque mode the setBackground calls would have no effect, and a white number on
        // a white cell could not be seen.
        p.setBackgroundMode(Qt::OpaqueMode);
        if (Estados)
            PintarEstados(p, Celda.height(), Tira, *Estados);
        else
            PintarEtiquetas(p, Celda.height(), Tira);
    }
    Canvas.drawPixmap(Celda.topLeft(), mapa);
}

TDelegadoTiraAvance::TDelegadoTiraAvance(TTiraFila Tira, QObject* Owner, const TImagenesEstadoAvance* Estados)
    : QStyledItemDelegate(Owner)
    , m_tira(std::move(Tira))
    , m_estados(Estados)
{
}

void TDelegadoTiraAvance::paint(QPainter* Painter, const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const
{
    // A row without a strip is painted as an ordinary cell.
    const TTiraAvance* tira = m_tira ? m_tira(Indice.row()) : nullptr;
    if (!tira) {
        QStyledItemDelegate::paint(Painter, Opcion, Indice);
        return;
    }
    PintarTiraAvance(*Painter, Opcion.rect, *tira, m_estados);
}

void TTirasAvance::Calcular(const TListaSeguimiento& Lista, const QString& CampoNumero, const TLeerTira& Leer)
{
    m_tiras.clear();
    for (int i = 0; i < Lista.Filas.size(); ++i) {
        const int numero = Lista.Valor(i, CampoNumero).toInt();
        // Several rows can belong to one order; the first of them triggers the read and is the row
        // Leer receives.
        if (!m_tiras.contains(numero))
            m_tiras.insert(numero, Leer(numero, i));
    }
}

const TTiraAvance* TTirasAvance::Tira(const TListaSeguimiento& Lista, const QString& CampoNumero, int Fila) const
{
    // An absent number would convert to 0 and could match a strip stored under 0, hence the
    // validity check. The pointer leads into the hash and holds only until the next Calcular or
    // Vaciar.
    const QVariant numero = Lista.Valor(Fila, CampoNumero);
    const auto it = m_tiras.constFind(numero.toInt());
    return numero.isValid() && it != m_tiras.cend() ? &*it : nullptr;
}
