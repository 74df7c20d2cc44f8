#include "sales/orders/windows/TiraAvance.h"

#include "core/shell/framework/AspectoForm.h"

#include <QPainter>
#include <QPixmap>

using namespace ColoresSeguimiento;

QColor ColorTemaSeguimiento(TColor Color)
{
    return QColorDeTColor(TemaAplicacion().GetBetterColor(Color), TemaAplicacion().Paleta);
}

QColor ColorGradoAvance(int Grado)
{
    static const TColor kColores[] = {Verde, Azul, Fucsia, Rojo};
    return ColorTemaSeguimiento(Grado >= 0 && Grado <= 3 ? kColores[Grado] : Negro);
}

QColor ColorGradoAvance(const QVariant& Grado)
{
    const QString texto = Grado.toString().trimmed();
    if (texto.isEmpty())
        return ColorGradoAvance(0);
    bool ok = false;
    const int g = texto.toInt(&ok);
    return ColorGradoAvance(ok ? g : -1);
}

void PintarTiraAvance(QPainter& Canvas, const QRect& Celda, const TTiraAvance& Tira, TTextoCajaAvance Texto)
{
    const bool secuencia = Texto == TTextoCajaAvance::Secuencia;
    QPixmap mapa(Celda.size());
    mapa.fill(secuencia ? ColorTemaSeguimiento(Blanco)
                        : QColorDeTColor(TemaAplicacion().GetStyleSystemColor(clInfoBk), TemaAplicacion().Paleta));
    {
        QPainter p(&mapa);
        QFont fuente(QStringLiteral("SmallFonts"));
        fuente.setPointSize(5);
        p.setFont(fuente);
        const int w = ScaleValue(20), dx = ScaleValue(3), dy = ScaleValue(5), alto = Celda.height();
        for (int k = 0; k < Tira.Cajas.size(); ++k) {
            const TCajaAvance& c = Tira.Cajas[k];
            const QColor fondo = ColorGradoAvance(c.Grado);
            p.fillRect(QRect(QPoint(k * w + 1, 2), QPoint((k + 1) * w - 2, alto - 3)), fondo);
            // The label on the box's own colour.
            p.setBackgroundMode(Qt::OpaqueMode);
            p.setBackground(fondo);
            p.setPen(ColorTemaSeguimiento(c.Fin ? Amarillo : Blanco));
            p.drawText(QRect(k * w + dx, dy, w, alto), Qt::AlignLeft | Qt::AlignTop,
                       secuencia ? c.Entrada.section(QLatin1Char('|'), 1, 1) : c.Etiqueta);
        }
    }
    Canvas.drawPixmap(Celda.topLeft(), mapa);
}

TDelegadoTiraAvance::TDelegadoTiraAvance(TTiraFila Tira, QObject* Owner, TTextoCajaAvance Texto)
    : QStyledItemDelegate(Owner)
    , m_tira(std::move(Tira))
    , m_texto(Texto)
{
}

void TDelegadoTiraAvance::paint(QPainter* Painter, const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const
{
    const TTiraAvance* tira = m_tira ? m_tira(Indice.row()) : nullptr;
    if (!tira) {
        QStyledItemDelegate::paint(Painter, Opcion, Indice);
        return;
    }
    PintarTiraAvance(*Painter, Opcion.rect, *tira, m_texto);
}
