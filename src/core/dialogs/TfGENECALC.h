#pragma once
// The calculator "Calculadora": a display and the keys of the four operations. It is created
// once and only hidden when closed, so a pending operation and its first operand wait for the
// next use. Display holds the shown value as text (decimal comma); Resultado the value read
// from it when the window closes (0 when it holds no number).

#include "platform/ui/Form.h"

class TLabel;
class TPanel;

class TfGENECALC : public TForm
{
    Q_OBJECT
public:
    explicit TfGENECALC(QWidget* parent = nullptr);

    // The one calculator of the run, created on first use.
    static TfGENECALC* Instancia();

    TLabel* Display = nullptr;
    // The pending operation ("Sumar", "Restar", "Multiplicar", "Dividir", "Igual" after a
    // result, or empty) and the first operand.
    QString FuncionActual;
    QString DisplayCaptionAnt;
    double Resultado = 0;

    QString TextoDisplay() const;
    void SetDisplay(const QString& texto);
    // Opens on a field's value, shown with every decimal it has; while the display keeps
    // that text, closing gives the value back exactly as it came.
    void SetValorInicial(double valor);
    // The key panel of a function ("fn" + function), nullptr when none.
    TPanel* Tecla(const QString& funcion) const;
    // Acts as the key of a function: "0".."9", "PuntoDecimal", "Sumar", "Restar",
    // "Multiplicar", "Dividir", "Igual", "PonerACero", "Apagar".
    void Funcion(const QString& funcion);
    // The click of a key panel: shown pressed for a moment, then its function.
    Q_INVOKABLE void PanelClick(QObject* Sender);

    // A result as "0.##" in the Spanish convention (decimal comma).
    static QString FormatoCalculadora(double valor);
    // The display as a number; false when it is none.
    static bool ValorDisplay(const QString& texto, double& valor);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString m_displayInicial;
    double m_valorInicial = 0;

    static bool EsOperador(const QString& funcion);
    void Calcular();
    void Digito(const QString& digito);
    void Error();
};
