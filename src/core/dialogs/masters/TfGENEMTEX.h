#pragma once
// "Maestro de Textos": the standard texts that any memo can take, plain or as templates
// ("Plantilla": one line per value asked for when the text is used).

#include "core/dialogs/masters/MaestroGeneral.h"

class TfGENEMTEX : public TfMaestroGeneral
{
    Q_OBJECT
public:
    explicit TfGENEMTEX(QWidget* parent = nullptr);

    TDBEdit* EditCodigo = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TDBMemo* MemoTexto = nullptr;
    TDBComboBox* EditTipo = nullptr;

protected:
    // Refreshing is offered in every state here.
    void AplicarEstadoClave(bool Editable) override;
};
