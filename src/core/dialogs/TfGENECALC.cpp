/*
 * Runs the four-operation calculator as a small state machine fed by both mouse and keyboard. Key
 * panels arrive through PanelClick and typed keys through keyPressEvent; both become a function
 * name handed to Funcion, which changes the display, the waiting operator and the first operand.
 * The display text is itself the working value: Calcular parses it back into numbers, so results
 * travel as text between operations. SetValorInicial has to run before the window is shown and
 * used, and hideEvent turns the final text into Resultado.
 */
#include "core/dialogs/TfGENECALC.h"

#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/PreparacionDialogos.h"
#include "core/shell/framework/AspectoForm.h"
#include "platform/ui/Controles.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace
{
// Compared with the display text to detect the error state, so no separate flag exists.
const QString kError = QStringLiteral("Error");

// The function name builds the panel's name and is what Funcion receives; texto is just the
// caption. An empty function leaves a gap in the grid.
struct TTeclaCalculadora {
    const char* funcion;
    const char* texto;
};

// Rows top to bottom.
const TTeclaCalculadora kTeclasCalculadora[4][5] = {
    {{"Apagar", "Off"}, {"7", "7"}, {"8", "8"}, {"9", "9"}, {"Sumar", "+"}},
    {{"", ""}, {"4", "4"}, {"5", "5"}, {"6", "6"}, {"Restar", "-"}},
    {{"", ""}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"Multiplicar", "x"}},
    {{"PonerACero", "C"}, {"0", "0"}, {"PuntoDecimal", ","}, {"Igual", "="}, {"Dividir", "/"}},
};
} // namespace

TfGENECALC::TfGENECALC(QWidget* parent)
    : TForm(parent)
{
    SetName(QStringLiteral("fGENECALC"));
    SetCaption(QStringLiteral("Calculadora"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    KeyPreview = true;
    auto* panelDisplay = new TPanel(this);
    panelDisplay->SetName(QStringLiteral("PanelDisplay"));
    panelDisplay->SetBevelOuter(bvLowered);
    Display = new TLabel(panelDisplay);
    Display->SetName(QStringLiteral("Display"));
    Display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negrita = Display->font();
    negrita.setBold(true);
    Display->setFont(negrita);
    Display->setText(QStringLiteral("0"));
    FijarAlign(Display, alClient);
    panelDisplay->setFixedHeight(ScaleValue(28));

    auto* teclas = new QGridLayout;
    teclas->setSpacing(ScaleValue(3));
    for (int f = 0; f < 4; ++f) {
        for (int c = 0; c < 5; ++c) {
            const TTeclaCalculadora& t = kTeclasCalculadora[f][c];
            if (!*t.funcion)
                continue;
            auto* panel = new TPanel(this);
            panel->SetName(QStringLiteral("fn") + QString::fromLatin1(t.funcion));
            panel->SetCaption(QString::fromLatin1(t.texto));
            // The tag tells keys apart from PanelDisplay, which is also a TPanel child and would
            // otherwise become clickable.
            panel->Tag = 1;
            panel->setFixedSize(ScaleValue(36), ScaleValue(28));
            teclas->addWidget(panel, f, c);
        }
    }
    // Every key panel (Tag 1) clicks through PanelClick.
    for (TPanel* panel : findChildren<TPanel*>()) {
        if (panel->Tag == 1)
            panel->OnClick = [this](QObject* Sender) { PanelClick(Sender); };
    }
    auto* principal = new QVBoxLayout(this);
    principal->addWidget(panelDisplay);
    principal->addLayout(teclas);
    // The window takes the size its layout asks for and cannot be resized by the user.
    principal->setSizeConstraint(QLayout::SetFixedSize);
    ConfigurarDialogo(this);
    OnShow = [this](QObject*) { TraducirDialogo(this); };
    DoCreate();
}

TfGENECALC* TfGENECALC::Instancia()
{
    // QPointer turns null if the window is destroyed, so the next call builds a new one instead of
    // returning a dangling pointer.
    static QPointer<TfGENECALC> calculadora;
    if (!calculadora)
        calculadora = new TfGENECALC;
    return calculadora;
}

QString TfGENECALC::TextoDisplay() const
{
    return Display->text();
}

void TfGENECALC::SetDisplay(const QString& texto)
{
    Display->setText(texto);
}

void TfGENECALC::SetValorInicial(double valor)
{
    // Shown as the calculator shows its results (at most two decimals); closed untouched, the
    // calculator hands back the value itself, so no decimal of the field is lost.
    m_displayInicial = FormatoCalculadora(valor);
    m_valorInicial = valor;
    SetDisplay(m_displayInicial);
}

TPanel* TfGENECALC::Tecla(const QString& funcion) const
{
    return findChild<TPanel*>(QStringLiteral("fn") + funcion);
}

QString TfGENECALC::FormatoCalculadora(double valor)
{
    // Rounds to two decimals, then trims: 12.5 gives "12.50" and ends as "12,5"; 100 gives
    // "100.00" and ends as "100", because the point stops the loop before the integer's own zeros.
    QString texto = QString::number(valor, 'f', 2);
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    // A tiny negative such as -0.001 rounds to "-0.00" and would be left as "-0".
    if (texto == QLatin1String("-0"))
        texto = QStringLiteral("0");
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}

bool TfGENECALC::ValorDisplay(const QString& texto, double& valor)
{
    QString numero = texto.trimmed();
    numero.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    valor = numero.toDouble(&ok);
    // Text such as "inf" parses successfully, so finiteness is checked apart. Callers must look at
    // the return value before using valor.
    return ok && std::isfinite(valor);
}

bool TfGENECALC::EsOperador(const QString& funcion)
{
    return funcion == QLatin1String("Sumar") || funcion == QLatin1String("Restar") ||
           funcion == QLatin1String("Multiplicar") || funcion == QLatin1String("Dividir");
}

void TfGENECALC::PanelClick(QObject* Sender)
{
    auto* panel = qobject_cast<TPanel*>(Sender);
    if (!panel)
        return;
    panel->SetBevelOuter(bvLowered);
    // Painted at once, so that the pressed look is visible during the short wait.
    panel->repaint();
    Esperar(75);
    panel->SetBevelOuter(bvRaised);
    // Drops the "fn" prefix: "fnSumar" becomes "Sumar".
    Funcion(panel->Name().mid(2));
}

void TfGENECALC::Funcion(const QString& funcion)
{
    if (funcion == QLatin1String("Apagar")) {
        // The waiting operator and first operand are left untouched, unlike "PonerACero", which
        // clears both.
        Close();
        return;
    }
    if (funcion == QLatin1String("PonerACero")) {
        FuncionActual.clear();
        DisplayCaptionAnt.clear();
        SetDisplay(QStringLiteral("0"));
        return;
    }
    // Any further key works from 0 after an error; a 7 then shows "7".
    if (TextoDisplay() == kError)
        SetDisplay(QStringLiteral("0"));
    if (funcion == QLatin1String("PuntoDecimal")) {
        if (!TextoDisplay().contains(QLatin1Char(',')))
            SetDisplay(TextoDisplay() + QLatin1Char(','));
    } else if (EsOperador(funcion)) {
        // An operator while another waits completes that one first and then waits itself.
        if (EsOperador(FuncionActual)) {
            Calcular();
            // Calcular leaves "Igual" on success and an empty state after an error, so the new
            // operator waits just when there is a result to work on. Operators run in typing
            // order: 2 + 3 x 4 shows 5 at the "x" and 20 at the "=".
            if (FuncionActual == QLatin1String("Igual"))
                FuncionActual = funcion;
        } else {
            FuncionActual = funcion;
        }
    } else if (funcion == QLatin1String("Igual")) {
        // Without a waiting operator "=" does nothing, so repeating it keeps the result.
        if (EsOperador(FuncionActual))
            Calcular();
    } else if (funcion.size() == 1 && funcion.at(0).isDigit()) {
        Digito(funcion);
    }
}

// While an operator waits, an empty DisplayCaptionAnt means that the second operand has not been
// started. For 12 + 3, the "3" finds it empty, moves "12" there and replaces the display; a
// following "4" finds it filled and makes "34".
void TfGENECALC::Digito(const QString& digito)
{
    if (FuncionActual.isEmpty()) {
        // A lone "0" is replaced, so typing 7 gives "7" and not "07".
        SetDisplay(TextoDisplay() == QLatin1String("0") ? digito : TextoDisplay() + digito);
    } else if (FuncionActual == QLatin1String("Igual")) {
        // After a result a digit starts a new number.
        DisplayCaptionAnt.clear();
        FuncionActual.clear();
        SetDisplay(digito);
    } else if (!DisplayCaptionAnt.isEmpty()) {
        SetDisplay(TextoDisplay() + digito);
    } else {
        DisplayCaptionAnt = TextoDisplay();
        SetDisplay(digito);
    }
}

void TfGENECALC::Calcular()
{
    double a = 0, b = 0;
    // Operands come from the shown text, so a chained operation uses the rounded result: 1 / 3
    // shows "0,33", and multiplying that by 3 gives "0,99". An empty first operand does not parse
    // and ends in the error state.
    if (!ValorDisplay(DisplayCaptionAnt, a) || !ValorDisplay(TextoDisplay(), b)) {
        Error();
        return;
    }
    double r = 0;
    if (FuncionActual == QLatin1String("Sumar"))
        r = a + b;
    else if (FuncionActual == QLatin1String("Restar"))
        r = a - b;
    else if (FuncionActual == QLatin1String("Multiplicar"))
        r = a * b;
    else if (b == 0) {
        Error();
        return;
    } else {
        r = a / b;
    }
    SetDisplay(FormatoCalculadora(r));
    DisplayCaptionAnt.clear();
    // Marks the display as a result: a digit replaces it, while an operator takes it as the first
    // operand.
    FuncionActual = QStringLiteral("Igual");
}

void TfGENECALC::Error()
{
    SetDisplay(kError);
    FuncionActual.clear();
    DisplayCaptionAnt.clear();
}

void TfGENECALC::keyPressEvent(QKeyEvent* event)
{
    const QString t = event->text();
    const int tecla = event->key();
    // Keys map to the same names the panels use, so typing and clicking share one path.
    QString funcion;
    if (t.size() == 1 && t.at(0).isDigit())
        funcion = t;
    else if (t == QLatin1String("+"))
        funcion = QStringLiteral("Sumar");
    else if (t == QLatin1String("-"))
        funcion = QStringLiteral("Restar");
    else if (t == QLatin1String("*") || t.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0)
        funcion = QStringLiteral("Multiplicar");
    else if (t == QLatin1String("/"))
        funcion = QStringLiteral("Dividir");
    else if (t == QLatin1String("=") || tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        funcion = QStringLiteral("Igual");
    else if (t == QLatin1String(",") || t == QLatin1String("."))
        funcion = QStringLiteral("PuntoDecimal");
    else if (t.compare(QLatin1String("c"), Qt::CaseInsensitive) == 0)
        funcion = QStringLiteral("PonerACero");
    else if (t.compare(QLatin1String("o"), Qt::CaseInsensitive) == 0 || tecla == Qt::Key_Escape)
        funcion = QStringLiteral("Apagar");
    if (!funcion.isEmpty()) {
        Funcion(funcion);
        return;
    }
    if (tecla == Qt::Key_Backspace) {
        // Deleting the last character leaves "0", not an empty display; on an error the message
        // goes as a whole.
        QString texto = TextoDisplay() == kError ? QStringLiteral("0") : TextoDisplay();
        texto.chop(1);
        SetDisplay(texto.isEmpty() ? QStringLiteral("0") : texto);
        return;
    }
    TForm::keyPressEvent(event);
}

void TfGENECALC::hideEvent(QHideEvent* event)
{
    // An untouched 3.14159 shows as "3,14" yet returns 3.14159; edited to "3,1" it returns 3.1.
    // The test compares text, so retyping the initial text also returns the initial value.
    double valor = 0;
    if (!m_displayInicial.isNull() && TextoDisplay() == m_displayInicial)
        Resultado = m_valorInicial;
    else
        Resultado = ValorDisplay(TextoDisplay(), valor) ? valor : 0;
    // Back to null, so the next use without SetValorInicial reads the display instead of an old
    // initial value.
    m_displayInicial.clear();
    TForm::hideEvent(event);
}
