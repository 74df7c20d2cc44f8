#pragma once
// "Maestro de Series": the document number series in one grid. A series is saved only when
// its range overlaps no other series' and its number of digits is 4 to 9; it is deleted only
// when no invoice is numbered in its range.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class TfFACTSERI : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfFACTSERI(QWidget* parent = nullptr);
    // The payment terms and the companies whose names the grid shows and offers.
    TXOQTable* FPago = nullptr;
    TXOQTable* Empresa = nullptr;
    // Double-click (or F2) on a cell puts the row into edit; on "Cuenta Contable" the account
    // is chosen in the record search of CUENTA.
    void CeldaDobleClick(int Columna);

protected:
    QVariantMap ValoresNuevaFila() const override;
    TClaveRepetida ClaveRepetida() const override { return TClaveRepetida::Descartar; }
    bool ComprobarFila() override;
    bool ComprobarColumna(const QString& Campo) override;
    QString MotivoNoEliminar() override;

private:
    bool ComprobarCuenta();
    bool ComprobarDigitos();
    TXOQTable* NuevaTablaLookup(const QString& Nombre, const QString& Tabla);
    void CampoLookup(const QString& Campo, int Longitud, TXOQTable* Origen,
                     const QString& CampoClave, const QString& Resultado);
};
