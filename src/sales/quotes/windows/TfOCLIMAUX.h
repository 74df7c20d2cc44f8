#pragma once
// "Márgenes de Oferta": the margin lines of one quote header in a grid, with the quote's number
// and margin code above, the recalculation of every line with the quote's totals as variables
// ("Actualizar márgenes") and the margins' total below. The rules live in TMargenesOferta.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class TMargenesOferta;

// What the quote window hands over before the margins window is created: the quote, its margin
// code and the totals it shows (TotalOferta already with the quote's margins).
struct TParametrosMargenesOferta
{
    int NumeroOferta = 0;
    QString CodigoMargen;
    QString DescripcionMargen;
    double Subtotal = 0;
    double BaseImponible = 0;
    double Impuestos = 0;
    double TotalOferta = 0;
};

class TfOCLIMAUX : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfOCLIMAUX(QWidget* parent = nullptr);
    ~TfOCLIMAUX() override;

    // Filled by a caller before it creates the window (read and cleared at creation). Callers
    // that open windows by class name set the property "NumeroOferta" afterwards instead, and
    // the rest is read from the quote.
    static TParametrosMargenesOferta ParametrosMargenesOferta;

    // ---- components ----
    QLineEdit* EditNumeroOferta = nullptr;
    QLineEdit* EditCodigoMargen = nullptr;
    QLineEdit* EditDescripcionMargen = nullptr;
    QPushButton* pbActualizarMargenes = nullptr;
    QLabel* EditTotalMargen = nullptr;

    // Shows a quote's margin lines. When the quote has a margin code and no lines yet, asks
    // whether to make them from the code.
    void MostrarOferta(const TParametrosMargenesOferta& Parametros);
    // The parameters of a quote as the quote window would fill them.
    TParametrosMargenesOferta LeerParametros(int NumeroOferta);
    const TParametrosMargenesOferta& Parametros() const { return m_parametros; }
    void MostrarTotalMargenes();

    // The expression builder, opened by class name ("TfGENEEXPR") while the program has it: it
    // gets the variables offered and the current formula, and answers the formula built ("" when
    // cancelled). Formulas can always be typed.
    std::function<QString(const QStringList& Variables, const QString& Expresion)> GeneradorExpresiones;
    static const QStringList& VariablesFormula();
    // The registered expression builder, modally: the formula built, "" when cancelled or when
    // the program has no builder.
    static QString GeneradorRegistrado(const QStringList& Variables, const QString& Expresion);
    static bool HayGeneradorExpresiones();

    // ---- commands ----
    Q_INVOKABLE void pbActualizarMargenesClick(QObject* Sender = nullptr);
    // The button of the formula column: the formula built replaces the current line's.
    Q_INVOKABLE void ExpresionClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbRefrescarClick(QObject* Sender = nullptr);

protected:
    QVariantMap ValoresNuevaFila() const override;
    bool ComprobarFila() override;
    bool event(QEvent* Evento) override;

private:
    void CrearCabecera();
    void CrearPie();
    void Restringir();
    QString Documento() const;

    std::unique_ptr<TMargenesOferta> m_margenes;
    TParametrosMargenesOferta m_parametros;
};
