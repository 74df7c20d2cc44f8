#pragma once
// The standard buttons of a dialog, built in one place: the "&Aceptar" / "&Cancelar" pair and
// the right-aligned row that holds a dialog's buttons.
#include <QHBoxLayout>

#include <initializer_list>

class QWidget;
class TBitBtn;

struct TBotonesAceptarCancelar {
    TBitBtn* Aceptar = nullptr;
    TBitBtn* Cancelar = nullptr;
};

// "pbAceptar" ("&Aceptar", closes the dialog with mrOk unless the dialog checks first) and
// "pbCancelar" ("&Cancelar", closes it with mrCancel; also the Esc key), children of Padre.
TBotonesAceptarCancelar CrearBotonesAceptarCancelar(QWidget* Padre, bool AceptarCierra = true);

// A row of buttons pushed to the right, in the order given.
QHBoxLayout* FilaBotones(std::initializer_list<QWidget*> Botones);
