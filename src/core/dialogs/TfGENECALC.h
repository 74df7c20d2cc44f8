#pragma once
// The calculator "Calculadora": a display, the digit and operation keys, and accept / cancel.
// Display holds the shown value as text (decimal comma); Resultado the value taken when the
// window closes.

#include "platform/ui/Form.h"

class QLineEdit;
class TBitBtn;

class TfGENECALC : public TForm
{
    Q_OBJECT
public:
    explicit TfGENECALC(QWidget* parent = nullptr);

    QString Display() const;
    void SetDisplay(const QString& texto);
    double Resultado = 0;

    QLineEdit* EditDisplay = nullptr;
    TBitBtn* pbAceptar = nullptr;
    TBitBtn* pbCancelar = nullptr;

    // One key of the calculator: a digit, ",", "+", "-", "*", "/", "=", "C".
    void Pulsar(const QString& tecla);

    // A number as "0.##" in the Spanish convention (decimal comma).
    static QString FormatoCalculadora(double valor);
    static double ValorDisplay(const QString& texto);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Operar();
    double m_acumulado = 0;
    QString m_operacion;
    bool m_nuevoNumero = true;
    double m_inicial = 0;
};
