#pragma once
// The option list "Selección de Opciones": a list of lines to choose one or several of, a
// description above it, a menu to mark or clear every line; it remembers its place and size.

#include "core/dialogs/DialogosComunes.h"
#include "platform/ui/Form.h"

class QListWidget;
class QMenuBar;
class TBitBtn;
class TLabel;

class TfGENESELE : public TForm
{
    Q_OBJECT
public:
    explicit TfGENESELE(QWidget* parent = nullptr);

    QListWidget* ListBox1 = nullptr;
    TLabel* Descripcion = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    TBitBtn* pbAceptar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    void SetMultiSelect(bool multiple);
    // Removes the window's menu.
    void QuitarMenu();
    // The chosen lines, in list order.
    QStringList Seleccionadas() const;

    static TFormatoVentana Formato;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};
