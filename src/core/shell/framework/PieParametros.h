#pragma once
// The layout of a parameters window: its pages over "&Grabar" and "&Cancelar", centred, the
// cancel button also taking Esc. The buttons run Grabar and Cancelar.

#include <functional>

class QWidget;
class TBitBtn;

void ColocarPaginasParametros(QWidget* Ventana, QWidget* Paginas, TBitBtn*& pbGrabar, TBitBtn*& pbCancelar,
                              const std::function<void()>& Grabar, const std::function<void()>& Cancelar);
