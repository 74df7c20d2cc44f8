// The formula language (the one evaluator of the program, the quotes' margin formulas included)
// and the expression builder through its real widgets: insertion and undo, the test with the
// variables numbered, the text handed back, and the road the quotes' margin window takes (by
// class name, the properties Variables and Expresion).
#include "ConsultasFixture.h"

#include "core/data/routines/Formulas.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "tools/query/windows/RegistroConsultas.h"
#include "tools/query/windows/TfGENEEXPR.h"

#include <QTimer>

namespace
{

// Both entry points, ResultadoFormula and EvaluarFormula, must give the same number, and a formula
// with a problem still gives one: "5/0" and unpaired parentheses give 0, while "Sutbotal*2" gives
// 2, so the value alone does not tell a wrong formula.
TEST(LenguajeFormulas, ValoresYProblemas)
{
    enum P { Ninguno, Cero, Parentesis, Palabra };
    // "a#b" rounds a to the nearest multiple of b, halves away from zero: 17/5 is 3.4, so 3 x 5 =
    // 15, while 17,5/5 is 3.5, so 4 x 5 = 20, and "-2,5#1" is -3. A multiple of zero leaves the
    // value alone. Comma and point both mark decimals, "x" multiplies and ":" divides.
    struct Caso
    {
        const char* formula;
        double valor;
        P problema;
    } const casos[] = {
        {"2+3*4", 14, Ninguno},        {"10/2*5", 25, Ninguno},      {"17#5", 15, Ninguno},
        {"17,5#5", 20, Ninguno},       {"3*-2", -6, Ninguno},        {"(1+2)*(3+4)", 21, Ninguno},
        {"2*(3-5)", -4, Ninguno},      {"2,5#1", 3, Ninguno},        {"-2,5#1", -3, Ninguno},
        {"2,4#1", 2, Ninguno},         {"1.5 x 2 : 3", 1, Ninguno},  {"7#0", 7, Ninguno},
        {"2--3", 5, Ninguno},          {"5/0", 0, Cero},             {"(1+2", 0, Parentesis},
        {"1+2)*(3", 0, Parentesis},    {"Sutbotal*2", 2, Palabra},
    };
    for (const Caso& c : casos) {
        const TResultadoFormula r = ResultadoFormula(QString::fromUtf8(c.formula));
        EXPECT_DOUBLE_EQ(r.Valor, c.valor) << c.formula;
        EXPECT_DOUBLE_EQ(EvaluarFormula(QString::fromUtf8(c.formula)), c.valor) << c.formula;
        // Each flag is compared with "is this the expected one", so a flag raised without cause
        // fails as surely as a missing one.
        EXPECT_EQ(r.Problemas.DivisionPorCero, c.problema == Cero) << c.formula;
        EXPECT_EQ(r.Problemas.ParentesisDesparejados, c.problema == Parentesis) << c.formula;
        EXPECT_EQ(!r.Problemas.NoNumeros.isEmpty(), c.problema == Palabra) << c.formula;
        EXPECT_EQ(r.Problemas.Hay(), c.problema != Ninguno) << c.formula;
    }
    // The product is past the range of a double (about 1.8e308); it must come out as 0 with its
    // own flag, never as infinity.
    const TResultadoFormula grande = ResultadoFormula(QStringLiteral("1e300*1e300"));
    EXPECT_EQ(grande.Valor, 0);
    EXPECT_TRUE(grande.Problemas.Desbordamiento);
    // Read once, the same problems at each evaluation.
    const TFormula leida(QStringLiteral("A/B"), {QStringLiteral("A"), QStringLiteral("B")});
    // Values go to the names by position: A = 6 and B = 3 give 2.
    EXPECT_DOUBLE_EQ(leida.Resultado({6, 3}).Valor, 2);
    EXPECT_FALSE(leida.Resultado({6, 3}).Problemas.Hay());
    EXPECT_TRUE(leida.Resultado({6, 0}).Problemas.DivisionPorCero);
    EXPECT_EQ(leida.Resultado({6, 0}).Valor, 0);
}

TEST(LenguajeFormulas, Redondeos)
{
    // The pair 0.4999999 and 0.4999998 fixes the tolerance: a value 1e-7 short of the half still
    // rounds up, one 2e-7 short does not. The last case is beyond a 64-bit integer, where doubles
    // are already whole, and must come back unchanged.
    struct Caso
    {
        double x, entero;
    } const casos[] = {{2.5, 3}, {-2.5, -3}, {2.4, 2}, {0.4999999, 1}, {0.4999998, 0}, {-7.5, -8}, {1e19 + 4096, 1e19 + 4096}};
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(RedondearEntero(c.x), c.entero) << c.x;
    // The multiple is the first argument and the value the second: 17/5 = 3.4 gives 3 x 5 = 15.
    EXPECT_DOUBLE_EQ(RedondearMultiplo(5, 17), 15);
    EXPECT_DOUBLE_EQ(RedondearMultiplo(0.05, 1.024), 1.0);
    EXPECT_DOUBLE_EQ(RedondearMultiplo(0, 7.3), 7.3);
}

TEST(LenguajeFormulas, NombresDePruebaSinRomperOtros)
{
    // The first name takes the highest number and the others count from 1, so VARIABLE becomes 3
    // here. Whole names are replaced: "Total" must not turn "TotalOferta" into "1Oferta".
    const QStringList nombres{"VARIABLE", "Subtotal", "Impuestos"};
    EXPECT_EQ(TfGENEEXPR::FormulaDePrueba("Subtotal*1,1+Impuestos", nombres), "1*1,1+2");
    EXPECT_EQ(TfGENEEXPR::FormulaDePrueba("VARIABLE*5/100", nombres), "3*5/100");
    EXPECT_EQ(TfGENEEXPR::FormulaDePrueba("Total+TotalOferta", {"VARIABLE", "Total", "TotalOferta"}), "1+2");
}

class GeneradorExpresiones : public ConsultasTest
{
protected:
    void Mostrar(const QStringList& variables, const QString& expresion = {})
    {
        // A new window replaces and destroys the one before; both properties are set before
        // show(), since the editor must open with the formula.
        g = std::make_unique<TfGENEEXPR>();
        g->setProperty("Variables", variables);
        g->setProperty("Expresion", expresion);
        g->show();
    }
    void Elegir(const QString& variable) { g->cbVariables->SetItemIndex(g->cbVariables->findText(variable)); }
    std::unique_ptr<TfGENEEXPR> g;
};

TEST_P(GeneradorExpresiones, InsertaYDeshace)
{
    Mostrar({"VARIABLE", "Subtotal", "Impuestos"}, "Total");
    EXPECT_EQ(g->Caption(), "Generador de Expresiones");
    EXPECT_EQ(g->cbVariables->Items(), (QStringList{"VARIABLE", "Subtotal", "Impuestos"}));
    EXPECT_EQ(g->Memo1->Text(), "Total"); // the editor starts with the formula given
    g->pbLimpiar->click();
    EXPECT_EQ(g->Memo1->Text(), "");
    Elegir("Subtotal");
    g->pbAgregar->click();
    g->pbOperadores[2]->click(); // "*"
    EXPECT_EQ(g->Memo1->Text(), "Subtotal*");
    // "Subtotal" has 8 letters, so the "*" went in at 8, the place the undo has to return to.
    EXPECT_EQ(g->Posicion, 8);
    g->pbDeshacer->click(); // the second insertion
    EXPECT_EQ(g->Memo1->Text(), "Subtotal");
    EXPECT_EQ(g->Memo1->textCursor().position(), 8);
    // With the remembered insertion gone, the next click falls through to the editor.
    EXPECT_TRUE(g->UltimoTextoInsertado.isEmpty());
    g->pbDeshacer->click(); // the editor's own undo
    EXPECT_EQ(g->Memo1->Text(), "");

    // Inserted at the caret; a key typed forgets the insertion, "&Deshacer" is then the editor's.
    g->Memo1->SetText("()");
    // textCursor() returns a copy, so the moved caret counts only once it is set back.
    QTextCursor c = g->Memo1->textCursor();
    c.setPosition(1);
    g->Memo1->setTextCursor(c);
    Elegir("Impuestos");
    g->pbAgregar->click();
    EXPECT_EQ(g->Memo1->Text(), "(Impuestos)");
    g->Memo1->SetText(g->Memo1->Text() + "\r\n+2");
    EXPECT_EQ(g->TextoExpresion(), "(Impuestos)+2");
}

TEST_P(GeneradorExpresiones, ValidaConLasVariablesNumeradas)
{
    Mostrar({"VARIABLE", "Subtotal", "Impuestos"});
    struct Caso
    {
        const char* formula;
        bool correcta;
    } const casos[] = {{"Subtotal*1,1+Impuestos", true}, {"VARIABLE*5/100", true}, {"5/0", false},
                       {"(1+2", false},                   {"Sutbotal*2", false},     {"Subtotal*(2", false}};
    for (const Caso& c : casos) {
        // Without this, a message from the previous formula would satisfy the checks on this one.
        sink.Clear();
        g->Memo1->SetText(QString::fromUtf8(c.formula));
        g->pbValidar->click();
        EXPECT_EQ(MensajeMostrado("No hay errores"), c.correcta) << c.formula;
        EXPECT_EQ(MensajeMostrado("¡La expresión contiene errores!"), !c.correcta) << c.formula;
        // The window is shared by the cases, so "5/0" also proves that a failed test empties the
        // formula accepted just before.
        EXPECT_EQ(g->Expresion, c.correcta ? QString::fromUtf8(c.formula) : QString()) << c.formula;
        EXPECT_TRUE(g->isVisible());
    }
}

// As the quotes' margin window opens it: by class name, modally, the formula read after
// "&Aceptar" without its line breaks; "&Cancelar" answers nothing.
TEST_P(GeneradorExpresiones, PorNombreDeClaseComoLosMargenes)
{
    RegistrarConsultas();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfGENEEXPR"));
    for (const bool aceptar : {true, false}) {
        std::unique_ptr<TForm> f(TRegistroClases::Instance().CrearVentana("TfGENEEXPR", nullptr));
        ASSERT_TRUE(f);
        f->setProperty("Variables", QStringList{"VARIABLE", "Subtotal"});
        f->setProperty("Expresion", QString("Subtotal"));
        auto* w = qobject_cast<TfGENEEXPR*>(f.get());
        ASSERT_TRUE(w);
        // ShowModal blocks until the window closes, so the clicks are queued first and run inside
        // its event loop.
        QTimer::singleShot(0, w, [w, aceptar] {
            // The caret goes to the end so that "*" and the line "5" follow "Subtotal" instead of
            // preceding it.
            w->Memo1->moveCursor(QTextCursor::End);
            w->pbOperadores[2]->click();
            w->Memo1->insertPlainText("\n5");
            (aceptar ? w->pbAceptar : w->pbCancelar)->click();
        });
        const int r = f->ShowModal();
        EXPECT_EQ(r, aceptar ? mrOk : mrCancel);
        if (aceptar)
            EXPECT_EQ(f->property("Expresion").toString(), "Subtotal*5");
    }
}

// TEST_P bodies run only for a suite instantiated with parameters; without this line none of the
// window tests would run.
INSTANTIATE_FOR_ENGINES(GeneradorExpresiones);

} // namespace
