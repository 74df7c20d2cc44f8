#pragma once
// The text editor "Editor de Textos": one memo and accept / cancel; it remembers its place and
// size between uses.

#include "core/dialogs/DialogosComunes.h"
#include "platform/ui/Form.h"

class TBitBtn;
class TMemo;

class TfGENETEXT : public TForm
{
    Q_OBJECT
public:
    explicit TfGENETEXT(QWidget* parent = nullptr);

    TMemo* Memo1 = nullptr;
    TBitBtn* pbAceptar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    static TFormatoVentana Formato;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
