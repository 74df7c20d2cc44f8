#pragma once
// Drawing the progress strip of a manufacturing or work order into a list cell, and the colours
// of progress degrees the follow-up's lists share. The strip is drawn from the model read when
// the list was loaded: drawing runs no statement and asks nothing.

#include "core/shell/framework/Temas.h"
#include "sales/orders/AvanceOperaciones.h"
#include "sales/orders/SeguimientoPedidos.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>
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

// The pictures of the four progress states, 0 (nothing reported) to 3 (finished), each
// kImagenEstadoAncho × kImagenEstadoAlto pixels: a framed box filled a quarter more per state.
constexpr int kImagenEstadoAncho = 20, kImagenEstadoAlto = 16;
using TImagenesEstadoAvance = std::array<QPixmap, 4>;
TImagenesEstadoAvance ImagenesEstadoAvance();

// Draws the strip over the cell, one box per operation. Without pictures (the order follow-up):
// boxes filled with their degree's colour on the information background, labelled with the
// process or supplier. With pictures (the quote follow-up): on white, each box shows its
// state's picture (none for a degree beyond 3) and the operation's sequence number on the
// degree's colour. Either way the label of a component's last operation is yellow, the others
// white.
void PintarTiraAvance(QPainter& Canvas, const QRect& Celda, const TTiraAvance& Tira,
                      const TImagenesEstadoAvance* Estados = nullptr);

// The delegate of a list's progress column: the strip of each row from the window's cache.
class TDelegadoTiraAvance : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using TTiraFila = std::function<const TTiraAvance*(int Fila)>;
    // Estados, when given, outlives the delegate (the window owns both).
    TDelegadoTiraAvance(TTiraFila Tira, QObject* Owner, const TImagenesEstadoAvance* Estados = nullptr);
    void paint(QPainter* Painter, const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override;

private:
    TTiraFila m_tira;
    const TImagenesEstadoAvance* m_estados = nullptr;
};

// The strips of the orders a list shows, read once when the list is loaded and kept by order
// number, so that painting asks nothing.
class TTirasAvance
{
public:
    using TLeerTira = std::function<TTiraAvance(int NumeroOrden, int Fila)>;
    // Reads the strip of each order of Lista (its number in CampoNumero) once.
    void Calcular(const TListaSeguimiento& Lista, const QString& CampoNumero, const TLeerTira& Leer);
    void Vaciar() { m_tiras.clear(); }
    // The strip of a row of Lista; null without one.
    const TTiraAvance* Tira(const TListaSeguimiento& Lista, const QString& CampoNumero, int Fila) const;

private:
    QHash<int, TTiraAvance> m_tiras;
};
