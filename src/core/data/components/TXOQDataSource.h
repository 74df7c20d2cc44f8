#pragma once
// The data source between a keyed table and its controls. Besides the plain link it drives
// master/detail links (every keyed table of the same owner whose MasterSource it is follows
// the master's row through a range), tells the table which data source and grid show it, and
// keeps quiet while a range or field widths are being applied.

#include "core/data/components/TXOQTable.h"
#include "platform/db/dataset/DataSource.h"

class TXOQDataSource : public TDataSource
{
    Q_OBJECT
public:
    explicit TXOQDataSource(QObject* owner = nullptr);
    ~TXOQDataSource() override;

    // Shows a keyed table (its loaded window).
    void SetTabla(TXOQTable* tabla) { SetDataSet(tabla ? tabla->DataSet() : nullptr); }
    // The keyed table shown, nullptr when the dataset is not one.
    TXOQTable* Tabla() const;

    // The form's own handlers, run after the data source's. Loaded() moves handlers a form
    // put on OnDataChange/OnStateChange here and installs the data source's own (idempotent).
    std::function<void(TDataSource*, TField*)> FOldDataChangeEvent;
    std::function<void(TDataSource*)> FOldStateChangeEvent;
    void Loaded();

    TXOQRejilla* MyGrid = nullptr;
    bool AplicandoSetRange = false;
    bool AsignandoDisplayWidth = false;

    // Applies the master/detail range to one detail table now.
    void actualizarTableDetail(TXOQTable* detalle);
    void ActualizarDetalles(TDataSource* sender, TField* campo, TXOQTable* detalle = nullptr);

private:
    void InstalarManejadores();
    void CambioDatos(TDataSource* sender, TField* campo);
    void CambioEstado(TDataSource* sender);
    void AplicarRango(TXOQTable* detalle, TField* campo);
};
