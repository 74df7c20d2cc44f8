#pragma once
// "Maestro de Centros de Proceso": one process centre at a time, its analysis groups in a small
// grid, and the button to its month calendar.

#include "core/dialogs/masters/VentanaMaestroFicha.h"

#include <memory>

class TCentrosProceso;
class TDataSet;
class TSeleccionMultipleGA;

class TfPRODPROC : public TfMaestroFicha
{
    Q_OBJECT
public:
    explicit TfPRODPROC(QWidget* parent = nullptr);
    ~TfPRODPROC() override;

    TDBEdit* EditCodigoProcesoGenerico = nullptr;
    QPushButton* pbCalendario_Proceso = nullptr;
    TXOQTable* GATablas = nullptr;
    TXOQDataSource* DSGATablas = nullptr;
    TXOQDBGrid* DBGridGA = nullptr;
    TSeleccionMultipleGA* SeleccionGA = nullptr;

    Q_INVOKABLE void pbCalendario_ProcesoClick(QObject* Sender = nullptr);

protected:
    bool ClaveNumerada() const override { return false; }
    bool ComprobarFila() override;
    void RegistroCambiado() override;
    bool EliminarAsociados(const QString& Clave) override;

private:
    void CrearGeneral();
    void CrearGruposAnalisis(QFormLayout* Pagina);
    void CalcularGrupo(TDataSet* DataSet);
    QVariantMap FilaActual() const;

    std::unique_ptr<TCentrosProceso> m_centros;
};
