// The arithmetic of the list window's calculation rules, its totals texts and the type checks
// of the from/to dialog.
#include "core/data/routines/ReglasLista.h"

#include <gtest/gtest.h>

TEST(DialogosReglasLista, CalcularExpresion)
{
    const struct {
        const char* expresion;
        double esperado;
    } casos[] = {
        {"12#5", 10},       {"13#5", 15},       {"2#5", 0},    {"-12,5#5", -15},
        {"7#0", 7},         {"5/0", 0},         {"0/0", 0},    {"(2+3)*4", 20},
        {"2*-3", -6},       {"3x4", 12},        {"10:4", 2.5}, {"1,5+1.5", 3},
        {"-2+5", 3},        {"2*(3-(1+1))", 2}, {"abc*2", 2},  {"8-(2-5)", 11},
        {" 1 + 2 * 3 ", 7}, {"10/4*2", 5},      {"", 0},       {"3--2", 5},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(CalcularExpresion(c.expresion), c.esperado) << c.expresion;
    EXPECT_DOUBLE_EQ(CalcularExpresion("A*B", {"A=3", "B=4"}), 12);
}

// Variable lines replace whole names only, whatever their order: a shorter name never eats
// into a longer one; a name the lines do not give stays as written and counts as 1.
TEST(DialogosReglasLista, CalcularExpresionReemplazaNombresEnteros)
{
    const struct {
        const char* expresion;
        QStringList variables;
        double esperado;
    } casos[] = {
        {"PrecioUnitario*2", {"Precio=3", "PrecioUnitario=5"}, 10},
        {"PrecioUnitario-Precio", {"Precio=3", "PrecioUnitario=5"}, 2},
        {"Precio*Cantidad", {"Cantidad=4", "Precio=2,5"}, 10},
        {"(Precio+1)*PrecioUnitario", {"Precio=1", "PrecioUnitario=7"}, 14},
        {"Bulto#Caja", {"Caja=5", "Bulto=13"}, 15},
        {"Precio*Descuento", {"Precio=8"}, 8},
        {"Importe/Cero", {"Importe=9", "Cero=0"}, 0},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(CalcularExpresion(c.expresion, c.variables), c.esperado) << c.expresion;
}

TEST(DialogosReglasLista, LeerReglaYEvaluarConCampos)
{
    const TReglaCalculo r = LeerReglaCalculo("Cantidad:Importe->Cantidad*Precio");
    EXPECT_EQ(r.Disparador, "Cantidad");
    EXPECT_EQ(r.Destino, "Importe");
    EXPECT_EQ(r.Expresion, "Cantidad*Precio");
    EXPECT_FALSE(r.Copiar());
    EXPECT_TRUE(LeerReglaCalculo("A:B>Copiar").Copiar());
    EXPECT_TRUE(LeerReglaCalculo("sin regla").Disparador.isEmpty());

    const QMap<QString, double> valores{{"Cantidad", 3}, {"Precio", -2.5}, {"PrecioNeto", 10}};
    auto valor = [&](const QString& n) { return valores.value(n, 0); };
    EXPECT_DOUBLE_EQ(EvaluarRegla("Cantidad*Precio", valor), -7.5);
    // A name inside another name is not replaced by the shorter one's value.
    EXPECT_DOUBLE_EQ(EvaluarRegla("PrecioNeto-Precio", valor), 12.5);
    // A field that does not exist counts as 0.
    EXPECT_DOUBLE_EQ(EvaluarRegla("Cantidad*Falta+1", valor), 1);
    EXPECT_EQ(OperandosExpresion("(Cantidad*Precio)#0,05"), QStringList({"Cantidad", "Precio"}));
}

TEST(DialogosReglasLista, TextosTotales)
{
    const TTextosTotales t = TextosTotales("Importe;CantidadServida;;Otro", [](const QString& n) {
        return n == "Importe" ? 1234.5 : -3.0;
    });
    EXPECT_EQ(t.Lineas, 2);
    EXPECT_EQ(t.Textos, "Total Importe: \nTotal Cantidad Servida: ");
    EXPECT_EQ(t.Totales, "1.234,50       \n-3,00       ");
}

TEST(DialogosReglasLista, ValidarValorTipo)
{
    const struct {
        const char* valor;
        const char* tipo;
        const char* campo;
        bool valido;
        const char* texto;
    } casos[] = {
        {"12", "ftInteger", "Codigo", true, "12"},
        {"1,5", "ftSmallInt", "Codigo", false, "1,5"},
        {"1,5", "ftFloat", "Importe", true, "1,5"},
        {"x", "ftBCD", "Importe", false, "x"},
        {"5/3/2024", "ftDateTime", "FechaAlta", true, "05/03/2024"},
        {"31/12/1889", "ftDateTime", "FechaAlta", false, "31/12/1889"},
        {"8:30", "ftDateTime", "HoraInicio", true, "8:30"},
        {"25:00", "ftDateTime", "HoraInicio", false, "25:00"},
        {"lo que sea", "ftString", "Nombre", true, "lo que sea"},
    };
    for (const auto& c : casos) {
        const TResultadoValidacion r = ValidarValorTipo(c.valor, c.tipo, c.campo);
        EXPECT_EQ(r.Valido, c.valido) << c.valor << " " << c.tipo;
        EXPECT_EQ(r.Texto, c.texto) << c.valor;
    }
    EXPECT_EQ(ValidarValorTipo("x", "ftDateTime", "Fecha").Mensaje.arg("V. Fecha"),
              "¡La fecha de V. Fecha es incorrecta! Repita por favor.");
}
