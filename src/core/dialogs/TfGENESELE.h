#pragma once
// The option list "Selección de Opciones": a list of lines to choose one or several of, a
// description above it, a menu to select, clear or invert every line or go back to the first
// selection; it remembers its place and size for the next call.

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

    // The indexes selected when the list showed, each in single quotes.
    QString SeleccionInicial;

    // Several lines may be chosen (with extended selection).
    void SetMultiSelect(bool multiple);
    void MarcarTodas(bool marcar);
    // Selects exactly the lines selected when the list showed.
    void RestaurarSeleccionInicial();
    // Removes the window's menu.
    void QuitarMenu();
    // The chosen lines, in list order.
    QStringList Seleccionadas() const;

    static TFormatoVentana Formato;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// Places a panel in its parent's client area (the main window's when it has no parent):
// "Centro" both ways, "Centro-Horizontal", "Centro-Vertical", "Derecha" 4 pixels from the right
// edge, "Expandir-Derecha" widened up to 4 pixels from the right edge, "Abajo" at the bottom;
// any other word changes nothing.
void PosicionarPanel(QWidget* Panel, const QString& Posicion);
