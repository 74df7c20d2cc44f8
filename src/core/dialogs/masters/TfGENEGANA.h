#pragma once
// "Maestro de Grupos de Análisis": the analysis groups of one category at a time in a grid.
// The category is typed or chosen in the combo above the grid; a new group takes it. Codes are
// unique over all categories.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class TComboBox;
class TLabel;
class TPanel;

class TfGENEGANA : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfGENEGANA(QWidget* parent = nullptr);

    TPanel* PanelCategoria = nullptr;
    TLabel* LabelCategoria = nullptr;
    TComboBox* EditCategoriaGrupo = nullptr;

    // Shows the groups of the combo's category (an empty combo: those without category).
    void AplicarFiltroCategoria();
    // Fills the combo's list with the categories that exist.
    void CargarCategorias();
    // The ellipsis of the extended description: edits it in the text viewer.
    Q_INVOKABLE void EditarDescripcionAmpliada();

protected:
    QVariantMap ValoresNuevaFila() const override;
};

// The table condition of one category; an empty category matches the groups without one.
QString FiltroCategoriaGrupo(const QString& Categoria);
