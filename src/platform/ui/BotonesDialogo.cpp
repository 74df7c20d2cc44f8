/*
 * Builds a dialog's accept and cancel buttons and the row that holds them; the caller places them
 * in the dialog's layout.
 */
#include "platform/ui/BotonesDialogo.h"

#include "platform/ui/Controles.h"

TBotonesAceptarCancelar CrearBotonesAceptarCancelar(QWidget* Padre, bool AceptarCierra)
{
    TBotonesAceptarCancelar b;
    b.Aceptar = new TBitBtn(Padre, QStringLiteral("&Aceptar"));
    b.Aceptar->SetName(QStringLiteral("pbAceptar"));
    if (AceptarCierra)
        b.Aceptar->ModalResult = mrOk;
    b.Cancelar = new TBitBtn(Padre, QStringLiteral("&Cancelar"));
    b.Cancelar->SetName(QStringLiteral("pbCancelar"));
    b.Cancelar->ModalResult = mrCancel;
    b.Cancelar->Cancel = true;
    return b;
}

QHBoxLayout* FilaBotones(std::initializer_list<QWidget*> Botones)
{
    auto* fila = new QHBoxLayout;
    // The stretch ahead of the first button takes the spare width, which pushes the buttons right.
    fila->addStretch();
    for (QWidget* boton : Botones)
        fila->addWidget(boton);
    return fila;
}
