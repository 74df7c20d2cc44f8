#pragma once
// "Configuración de Tickets": the layout lines of the receipt printer's three printouts (CFGTICKE)
// in a grid, one printout at a time as its button says: the sales ticket ("Venta"), the
// collection receipt ("Cobro") and the payment receipt ("Pago"). Each line names its format
// from the printout's own list, its colour and width from theirs, and a free text.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

class QRadioButton;

class TfPUNTCOTI : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfPUNTCOTI(QWidget* parent = nullptr);

    QRadioButton* Venta = nullptr;
    QRadioButton* Pago = nullptr;
    QRadioButton* Cobro = nullptr;

    // The printout whose lines are shown ("" when no button is checked).
    QString TipoElegido() const;
    // The formats a printout's lines may name, in the order they are offered.
    static QStringList Formatos(const QString& Tipo);

public slots:
    // The checked printout's formats offered, and only its lines shown.
    void OpcionClick();

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ExisteClave(const QVariant& Valor) override;
};
