#pragma once
// "Maestro de Agentes": the sales agents with their commission per price list, their ledger
// account (created on the spot when missing and the user agrees), analysis groups, contact
// persons, photo and web-basket settings.

#include "core/dialogs/masters/VentanaMaestroFicha.h"

#include <functional>

class TDBComboBox;
class TDBLookupComboBox;

class TfFACTAGEN : public TfMaestroFicha
{
    Q_OBJECT
public:
    explicit TfFACTAGEN(QWidget* parent = nullptr);

    TDBEdit* EditCuentaContable = nullptr;
    TDBComboBox* EditTipoIVA = nullptr;
    TDBLookupComboBox* EditCodigoMoneda = nullptr;
    TDBMemo* EditOtrosDatos = nullptr;
    TXOQTable* Comision = nullptr;
    TXOQDataSource* DSComision = nullptr;
    TXOQDBGrid* DBGridComision = nullptr;
    TXOQTable* GATablas = nullptr;
    TXOQDataSource* DSGATablas = nullptr;
    TXOQDBGrid* DBGridGA = nullptr;
    TXOQTable* Moneda = nullptr;
    TXOQDataSource* DSMoneda = nullptr;
    int ContadorComision = 0;

    // The account check (on leaving the account and before a post): true when it passes.
    bool ComprobarCuenta();
    Q_INVOKABLE void EditInstruccionesDblClick(QObject* Sender = nullptr);
    Q_INVOKABLE void EditCuentaContableDblClick(QObject* Sender = nullptr);

    // Creates a missing ledger account: (account, fields asked, proposed values separated by
    // ";", database of the accounting company or "" for this one) -> saved. By default the
    // record dialog of the data module; tests replace it.
    static std::function<bool(const QString& Cuenta, const QString& Campos,
                              const QString& Valores, const QString& BaseDatos)>
        CrearCuenta;

protected:
    bool ComprobarFila() override;
    QVariantMap ValoresNuevaFila() const override;
    void RegistroCambiado() override;
    bool EliminarAsociados(const QString& Clave) override;

private:
    void CrearComisiones(QFormLayout* Pagina);
    void CrearGruposAnalisis(QFormLayout* Pagina);
    void NuevaComision(TDataSet* DataSet);
    void CalcularGrupo(TDataSet* DataSet);
};
