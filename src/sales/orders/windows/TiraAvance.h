#pragma once
// Drawing the progress strip of a manufacturing or work order into a list cell, and the colours
// of progress degrees the follow-up's lists share. The strip is drawn from the model read when
// the list was loaded: drawing runs no statement and asks nothing.

#include "core/shell/framework/Temas.h"
#include "sales/orders/AvanceOperaciones.h"

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

class QPainter;
class QRect;

// The design colours the follow-up's lists use (0x00BBGGRR), and one of them as the active theme
// shows it.
namespace ColoresSeguimiento
{
constexpr TColor Verde = 0x008000, Azul = 0xFF0000, Fucsia = 0xFF00FF, Rojo = 0x0000FF, Negro = 0x000000,
                 Amarillo = 0x00FFFF, Blanco = 0xFFFFFF, Purpura = 0x800080, Gris = 0x808080, Plata = 0xC0C0C0;
}
QColor ColorTemaSeguimiento(TColor Color);

// 0 green, 1 blue, 2 fuchsia, 3 red; any other degree black (as the operations list colours it).
QColor ColorGradoAvance(int Grado);
// A degree as the work parts report it: empty is 0, a text that is not a number is black.
QColor ColorGradoAvance(const QVariant& Grado);

// What a box of the strip is labelled with: the process or supplier label, on the information
// background, or the operation's sequence number, on white.
enum class TTextoCajaAvance { Etiqueta, Secuencia };

// Draws the strip over the cell: one box per operation, labelled, in its degree's colour.
void PintarTiraAvance(QPainter& Canvas, const QRect& Celda, const TTiraAvance& Tira,
                      TTextoCajaAvance Texto = TTextoCajaAvance::Etiqueta);

// The delegate of a list's progress column: the strip of each row from the window's cache.
class TDelegadoTiraAvance : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using TTiraFila = std::function<const TTiraAvance*(int Fila)>;
    TDelegadoTiraAvance(TTiraFila Tira, QObject* Owner, TTextoCajaAvance Texto = TTextoCajaAvance::Etiqueta);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override;

private:
    TTiraFila m_tira;
    TTextoCajaAvance m_texto;
};
