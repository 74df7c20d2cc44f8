#pragma once
// The text editor "Editor de Textos": one memo and accept / cancel. The place and size last
// given by a caller ("Formato=") serve every later use; the user's moves are not kept.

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
};
