#pragma once
// "Maestro de Agrupaciones de Formas de Pago": payment-method groupings (AFPAGO) in a grid, each a
// code, a name and the FPAGO codes it gathers ("1,3,"), which the sales listing reads. A double
// click on the list offers the payment methods; the one chosen is appended with its comma, and a
// code that would not fit whole in the column's 50 characters is refused rather than cut.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class TfPUNTAGFP : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfPUNTAGFP(QWidget* parent = nullptr);

    static constexpr int kLongitudFormasDePago = 50;
    // The list with the code and its comma appended; empty (after the notice) when it would not
    // fit in the column.
    static QString AgregarFormaPago(const QString& Lista, const QString& Codigo);
    // The double click on a cell: the row is edited, and on the list the picker runs.
    void CeldaDobleClick(int Columna);

protected:
    bool ClaveNumerada() const override { return true; }
};
