/*
 * Covers conversions between numbers, variants and text, together with rounding, amounts in words,
 * name tables and the check of bank account numbers. Numbers follow the Spanish style, with a
 * comma for decimals and a point for thousands, unless an option says otherwise. Bad input is
 * mostly answered with a neutral value such as 0 or an empty text, so the tables mix good and bad
 * rows to fix that behaviour. The tests share no state.
 */
#include "core/data/routines/RutinasComunes.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{

TEST(RutinasNumerosTest, TextoANumero)
{
    struct Caso {
        const char* texto;
        const char* opciones;
        double esperado;
    };
    // Thousands separators are dropped wherever they stand, which is why 12,5 becomes 125 under
    // PuntoDecimal. A second decimal comma spoils the whole text, so 1,2,3 gives 0 and not 1.2,
    // and the word inf is refused although many parsers accept it.
    const Caso casos[] = {
        {"1.234,56", "", 1234.56},
        {"12,5", "", 12.5},
        {"-3", "", -3},
        {" 7 ", "", 7},
        {"1.5", "", 15}, // "." is the thousands separator
        {"1,234.56", "PuntoDecimal", 1234.56},
        {"12.5", "PuntoDecimal", 12.5},
        {"12,5", "PuntoDecimal", 125},
        {"abc", "", 0},
        {"", "", 0},
        {"1,2,3", "", 0},
        {"inf", "", 0},
        {"1,5e2", "", 150},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(TextoANumero(c.texto, c.opciones), c.esperado) << c.texto;
}

TEST(RutinasNumerosTest, ValorATexto)
{
    EXPECT_EQ(ValorATexto(QVariant()), "");
    EXPECT_EQ(ValorATexto(QVariant(42)), "42");
    EXPECT_EQ(ValorATexto(QVariant(12.5)), "12,5");
    EXPECT_EQ(ValorATexto(QVariant("texto")), "texto");
    // An unsigned char is a type the conversion does not handle, and it gives an empty text
    // instead of 7.
    EXPECT_EQ(ValorATexto(QVariant::fromValue<uchar>(7)), "");
    // A list is represented by its first element; the others are ignored.
    EXPECT_EQ(ValorATexto(QVariantList({"primero", "segundo"})), "primero");
    // A plain date is written without a time, while a QDateTime carries one.
    EXPECT_EQ(ValorATexto(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(ValorATexto(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10))), "05/03/2024 08:09:10");
}

TEST(RutinasNumerosTest, Rounding)
{
    struct Caso {
        int decimales;
        double x;
        double esperado;
    };
    // Halves move away from zero, on both sides of it. A double cannot hold 2.675 or 1.005 exactly
    // and stores them slightly low, yet they must round up as the decimal text suggests. The 1e20
    // row is beyond a 64-bit integer, so rounding through one would break it.
    const Caso casos[] = {
        {0, 2.5, 3},        {0, -2.5, -3},  {0, 2.4999, 2},      {2, 2.675, 2.68}, {2, 1.005, 1.01},
        {2, -1.005, -1.01}, {1, 0.05, 0.1}, {3, 1.23456, 1.235}, {0, 1e20, 1e20},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Redondear(c.decimales, c.x), c.esperado) << c.x;
    EXPECT_DOUBLE_EQ(RedondearEntero(-0.4), 0);
    const double infinito = std::numeric_limits<double>::infinity();
    // Infinity passes through rounding unchanged; NumeroValidoODefecto is the routine that
    // replaces it, and NaN, with a default.
    EXPECT_EQ(Redondear(2, infinito), infinito);
    EXPECT_DOUBLE_EQ(NumeroValidoODefecto(std::nan(""), 7), 7);
    EXPECT_DOUBLE_EQ(NumeroValidoODefecto(infinito, 7), 7);
    EXPECT_DOUBLE_EQ(NumeroValidoODefecto(3.5, 7), 3.5);
    // The tolerance includes 0.00001 itself, on either side of zero, but not 0.0001.
    EXPECT_TRUE(EsCero(0.00001));
    EXPECT_TRUE(EsCero(-0.000005));
    EXPECT_FALSE(EsCero(0.0001));
    EXPECT_EQ(BooleanoASINO(true), "SI");
    EXPECT_EQ(BooleanoASINO(false), "NO");
}

TEST(RutinasNumerosTest, ImporteEnLetras)
{
    struct Caso {
        const char* genero;
        double importe;
        const char* esperado;
    };
    // Femenino, in any of the cases tried, changes both the gender and the letters to capitals.
    // The trailing blank belongs to the result. Cents are rounded before the amount is split, so
    // 1.999 becomes 2.00 and reads "dos " with no cents part. One million takes the singular "un
    // millon" and 1000 is plain "mil".
    const Caso casos[] = {
        {"", 1001.5, "mil uno con cincuenta "},
        {"Femenino", 1001.5, "MIL UNA CON CINCUENTA "},
        {"", 0, "cero "},
        {"FEMENINO", 0, "CERO "},
        {"", 1, "uno "},
        {"", 100, "cien "},
        {"", 101, "ciento uno "},
        {"", 21, "veintiuno "},
        {"femenino", 21, "VEINTIUNA "},
        {"", 31, "treinta y uno "},
        {"", 16, "dieciseis "},
        {"", 200, "doscientos "},
        {"FEMENINO", 200, "DOSCIENTAS "},
        {"", 500, "quinientos "},
        {"", 1000, "mil "},
        {"", 21000, "veintiuno mil "},
        {"", 1000000, "un millon "},
        {"", 2000000, "dos millones "},
        {"", 1234567.89,
         "un millon doscientos treinta y cuatro mil quinientos sesenta y siete con ochenta y "
         "nueve "},
        {"", 201000000, "doscientos un millones "},
        {"", -15.25, "menos quince con veinticinco "},
        {"", 0.07, "cero con siete "},
        {"", 1.999, "dos "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ImporteEnLetras(c.genero, c.importe), c.esperado) << c.importe;
}

TEST(RutinasNumerosTest, Names)
{
    EXPECT_EQ(NombreMes(1), "Enero");
    EXPECT_EQ(NombreMes(12), "Diciembre");
    EXPECT_EQ(NombreMes(13), "");
    EXPECT_EQ(NombreDiaSemana(3), "Miércoles");
    EXPECT_EQ(NombreDiaSemana(6), "Sábado");
    EXPECT_EQ(NombreDiaSemana(0), "");
    // Styles are single bits, so 3 is a combination of two and has no name.
    EXPECT_EQ(NombreEstiloFuente(1), "fsBold");
    EXPECT_EQ(NombreEstiloFuente(8), "fsStrikeout");
    EXPECT_EQ(NombreEstiloFuente(3), "");

    struct Caso {
        int valor;
        const char* nombre;
    };
    // Red sits in the low byte: 0x0000FF is Rojo and 0xFF0000 is Azul. A value outside the table
    // comes back as its decimal digits.
    const Caso colores[] = {
        {0x808080, "Gris Oscuro"},
        {0x000000, "Negro"},
        {0x0000FF, "Rojo"},
        {0xFF0000, "Azul"},
        {0xC0DCC0, "Verde Claro 2"},
        {0xA4A0A0, "Gris Medio"},
        {123, "123"},
    };
    for (const auto& c : colores)
        EXPECT_EQ(NombreColor(c.valor), c.nombre);
}

TEST(RutinasNumerosTest, VariantConversions)
{
    EXPECT_EQ(VarianteAEntero(QVariant(5)), 5);
    EXPECT_EQ(VarianteAEntero(QVariant("17")), 17);
    EXPECT_EQ(VarianteAEntero(QVariant("abc")), 0);
    EXPECT_EQ(VarianteAEntero(QVariantList({"9", "1"})), 9);
    EXPECT_EQ(VarianteAEntero(QVariant()), 0);
    // Too large for an int, so the answer is 0 instead of a truncated number.
    EXPECT_EQ(VarianteAEntero(QVariant(1e12)), 0);
    EXPECT_DOUBLE_EQ(VarianteAFlotante(QVariant(2.5)), 2.5);
    EXPECT_DOUBLE_EQ(VarianteAFlotante(QVariant("2,5")), 2.5);
    EXPECT_DOUBLE_EQ(VarianteAFlotante(QVariant("x")), 0);
    EXPECT_DOUBLE_EQ(VarianteAFlotante(QVariantList({"3,25"})), 3.25);
}

TEST(RutinasNumerosTest, CCCValido)
{
    struct Caso {
        const char* cuenta;
        bool valida;
    };
    // An empty account passes, so a missing one is not reported as wrong. Otherwise twenty digits
    // are needed, and the ninth and tenth are control digits: for 21000418 the weighted sum is 95,
    // 95 mod 11 is 7, and 11 - 7 gives the 4 that the second failing row replaces with 6.
    const Caso casos[] = {
        {"", true},
        {"20852066623456789011", true},
        {"21000418450200051332", true},
        {"21000418460200051332", false}, // first control digit wrong
        {"21000418450200051333", false}, // account changed
        {"2100041845020005133", false},  // 19 digits
        {"2100041845020005133X", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CCCValido(c.cuenta), c.valida) << c.cuenta;
}

} // namespace
