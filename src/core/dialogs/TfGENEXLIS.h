#pragma once
// The list exchanger "Intercambiador de Listas": two sorted lists side by side and the buttons
// that move the selected lines, or all of them, from one to the other.

#include "platform/ui/Form.h"

class QListWidget;
class TBitBtn;
class TButton;
class TLabel;

class TfGENEXLIS : public TForm
{
    Q_OBJECT
public:
    explicit TfGENEXLIS(QWidget* parent = nullptr);

    TLabel* TituloListaA = nullptr;
    TLabel* TituloListaB = nullptr;
    QListWidget* ListaA = nullptr;
    QListWidget* ListaB = nullptr;
    TButton* pb_AListaB = nullptr;
    TButton* pb_AListaBTodo = nullptr;
    TButton* pb_AListaA = nullptr;
    TButton* pb_AListaATodo = nullptr;
    TBitBtn* pbAceptar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    // The lines of a list in its (sorted) order.
    static QStringList Lineas(const QListWidget* Lista);
    static void Rellenar(QListWidget* Lista, const QStringList& Lineas);

    // Size kept between uses at the base resolution (0: the window's default).
    static int Ancho;
    static int Alto;

public slots:
    void pb_AListaBClick(QObject* Sender);
    void pb_AListaBTodoClick(QObject* Sender);
    void pb_AListaAClick(QObject* Sender);
    void pb_AListaATodoClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;

private:
    static void PasarSeleccionados(QListWidget* Origen, QListWidget* Destino);
    static void PasarTodos(QListWidget* Origen, QListWidget* Destino);
    void PonerIndicaciones();
};
