#pragma once
// The foot every listing window shares: the "Visualización Previa" box (checked) and the
// "&Listar" and "&Salir" buttons, wired to the window's own handlers.

#include <functional>

class QBoxLayout;
class QWidget;
class TButton;
class TCheckBox;

struct TPieListado
{
    TCheckBox* VisualizacionPrevia = nullptr;
    TButton* pbListar = nullptr;
    TButton* pbSalir = nullptr;
};

TPieListado CrearPieListado(QWidget* Ventana, QBoxLayout* Layout, const std::function<void()>& Listar,
                            const std::function<void()>& Salir);
