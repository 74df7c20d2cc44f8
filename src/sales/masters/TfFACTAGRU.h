#pragma once
// "Maestro de Tipos de Agrupación": which delivery notes of a customer one invoice may join.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class TfFACTAGRU : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfFACTAGRU(QWidget* parent = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    TClaveRepetida ClaveRepetida() const override { return TClaveRepetida::IrAExistente; }
};
