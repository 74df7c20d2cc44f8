#pragma once
// "Maestro de Formas de Pago": the payment terms, one record at a time.

#include "core/dialogs/masters/VentanaMaestro.h"

class TDBEdit;
class TDBComboBox;
class TDBMemo;

class TfFACTPAGO : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfFACTPAGO(QWidget* parent = nullptr);

    TDBEdit* EditCodigo = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TDBEdit* EditNumeroEfectos = nullptr;
    TDBEdit* EditDiasPrimero = nullptr;
    TDBEdit* EditDiasCadencia = nullptr;
    TDBMemo* EditDescripcionAmpliada = nullptr;
    // The columns with a value list, by field (EditDiasNaturales, EditAFavorLibrado...).
    TDBComboBox* Combo(const QString& Campo) const;

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ClaveNumerada() const override { return true; }
    bool EnRejilla() const override { return false; }
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;

private:
    TDBEdit* Edit(const QString& Campo, const QString& Etiqueta);
    void SalirCodigo();
    class QGridLayout* m_rejilla = nullptr;
};
