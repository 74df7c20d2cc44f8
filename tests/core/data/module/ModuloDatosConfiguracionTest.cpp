// Per-user settings with profile users, currencies, conversions and amounts in words.
#include "ModuloDatosAFixture.h"

namespace
{

// Covers the settings kept for each user, the currency data of the active company, and the texts
// and roundings built from them. Settings tests need only user rows. Currency tests call
// EmpresaActiva first, because the module takes its base currency, rate direction and number
// templates from rows which that helper writes. AmountInWordsWithCurrency runs without it.
class ModuloDatosConfiguracion : public ModuloDatosATest
{
protected:
    // A company with its general parameters and currencies.
    void EmpresaActiva(const QString& invertido, const QString& plantillas = {})
    {
        modulo->ModuloDatosCreate();
        CodigoEmpresaActiva = 1;
        Tabla("PARAGENE");
        Tabla("MONEDA");
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO PARAGENE (IdRegistro, CodigoMonedaBase, "
                                 "TipoCambioInvertido, PlantillaNumericaExt) VALUES (1, 1, ?, ?)",
                                 {invertido, plantillas})
                        .ok);
        // The second currency has three decimals and the base two, so using the wrong one shows in
        // the results.
        ASSERT_TRUE(Empresa()
                        .Execute("INSERT INTO MONEDA (Codigo, Descripcion, Abreviatura, Cambio, "
                                 "Decimales) VALUES (1, 'Euro', 'EUR', 1, 2), "
                                 "(2, 'Dólar', 'USD', 1.08, 3)")
                        .ok);
        // Runs a second time now that the parameter and currency rows exist, so that the module's
        // values come from them.
        modulo->ModuloDatosCreate();
    }
};

TEST_P(ModuloDatosConfiguracion, ProfileRoutingOfSettings)
{
    // The middle dot separates settings just as a line break does; otherwise ANA's DatosBusqueda
    // would read propio·Color=rojo.
    Usuarios(
        {{"PERFIL", "Normal", "", "DatosBusqueda=perfil\r\nColor=azul", "", "", "", "", "Clientes"},
         {"ANA", "Normal", "PERFIL", "DatosBusqueda=propio·Color=rojo", "", "", "", "",
          "Facturas"}});
    EXPECT_EQ(modulo->GetCodigoUsuarioPerfil("ANA"), "PERFIL");
    // A user without a profile is its own profile, so callers always get a user code to work with.
    EXPECT_EQ(modulo->GetCodigoUsuarioPerfil("PERFIL"), "PERFIL");
    // Most names are answered by the profile: Favoritos from its column, and Color as azul in
    // spite of ANA's own rojo. DatosBusqueda stays personal. The default is returned for the
    // unknown name, but Empresas comes back empty and not as defecto.
    struct Caso {
        const char* nombre;
        const char* valor;
    } casos[] = {{"Favoritos", "Clientes"},
                 {"DatosBusqueda", "propio"},
                 {"Color", "azul"},
                 {"NoExiste", "defecto"},
                 {"Empresas", ""}};
    for (const Caso& caso : casos)
        EXPECT_EQ(modulo->LeerConfiguracionUsuario("ANA", caso.nombre, "defecto"), caso.valor)
            << caso.nombre;

    // Writing follows the same rule.
    modulo->GrabarConfiguracionUsuario("ANA", "Favoritos", "Tarifas");
    modulo->GrabarConfiguracionUsuario("ANA", "DatosBusqueda", "nuevo");
    // Tamano is new to both users and lands in the profile's text, as the last check of this test
    // shows.
    modulo->GrabarConfiguracionUsuario("ANA", "Tamano", "10");
    EXPECT_EQ(ValorGeneral("SELECT Favoritos FROM USUARIO WHERE Codigo = 'PERFIL'").toString(),
              "Tarifas");
    // ANA's own column must stay as it was, since the write was routed to PERFIL.
    EXPECT_EQ(ValorGeneral("SELECT Favoritos FROM USUARIO WHERE Codigo = 'ANA'").toString(),
              "Facturas");
    EXPECT_EQ(modulo->LeerConfiguracionUsuario("ANA", "DatosBusqueda"), "nuevo");
    EXPECT_EQ(modulo->LeerConfiguracionUsuario("PERFIL", "DatosBusqueda"), "perfil");
    EXPECT_EQ(modulo->LeerConfiguracionUsuario("PERFIL", "Tamano"), "10");
}

TEST_P(ModuloDatosConfiguracion, EmptyValueRemovesTheLine)
{
    // The blank line is there on purpose: removing B rewrites the text without it too, leaving A=1
    // and C=3.
    Usuarios({{"ANA", "Normal", "", "A=1\r\n\r\nB=2\r\nC=3"}});
    modulo->GrabarConfiguracionUsuario("ANA", "B", "");
    EXPECT_EQ(ValorGeneral("SELECT Configuracion FROM USUARIO WHERE Codigo = 'ANA'").toString(),
              "A=1\r\nC=3");
    EXPECT_EQ(modulo->LeerConfiguracionUsuario("ANA", "B", "x"), "x");
    // A missing user writes nothing and reads the default.
    modulo->GrabarConfiguracionUsuario("NADIE", "A", "2");
    EXPECT_EQ(modulo->LeerConfiguracionUsuario("NADIE", "A", "d"), "d");
}

TEST_P(ModuloDatosConfiguracion, CurrenciesAndConversion)
{
    EmpresaActiva("NO");
    EXPECT_EQ(TModuloDatos::DecimalesMonedaBase, 2);
    EXPECT_EQ(TModuloDatos::AbreviaturaMonedaBase, "EUR");
    EXPECT_EQ(modulo->DecimalesMoneda(2), 3);
    EXPECT_DOUBLE_EQ(modulo->CambioMoneda(2), 1.08);
    EXPECT_EQ(modulo->AbreviaturaMoneda(2), "USD");
    EXPECT_EQ(modulo->DescripcionMoneda(2), "Dólar");
    // An unknown currency gives 0 decimals and an empty description, so 0 can also mean that the
    // currency was not found.
    EXPECT_EQ(modulo->DecimalesMoneda(9), 0);
    EXPECT_EQ(modulo->DescripcionMoneda(9), "");

    // A rate of 0 leaves the value unconverted. The result is rounded to the base currency's two
    // decimals, 100.123 to 100.12, unless SinRedondeo or a valid DecimalesMoneda says otherwise;
    // the unreadable x falls back to two. Halves go away from zero, so -2.5 becomes -3.
    struct Caso {
        double valor, cambio;
        const char* opciones;
        double esperado;
    } casos[] = {{100, 0, "", 100},
                 {100.123, 0, "", 100.12},
                 {100, 3, "SinRedondeo", 300},
                 {1.2345, 1, "DecimalesMoneda=3", 1.235},
                 {1.2345, 1, "DecimalesMoneda=x", 1.23},
                 {-2.5, 1, "DecimalesMoneda=0", -3}};
    for (const Caso& caso : casos)
        EXPECT_DOUBLE_EQ(modulo->ValorAlCambio(caso.valor, caso.cambio, caso.opciones),
                         caso.esperado)
            << caso.valor << " " << caso.opciones;
}

TEST_P(ModuloDatosConfiguracion, InvertedRateDivides)
{
    EmpresaActiva("SI");
    // The same rate that multiplied under NO now divides: 100 / 3, kept whole here and rounded to
    // 33.33 below.
    EXPECT_DOUBLE_EQ(modulo->ValorAlCambio(100, 3, "SinRedondeo"), 100.0 / 3);
    EXPECT_DOUBLE_EQ(modulo->ValorAlCambio(100, 3), 33.33);
}

TEST_P(ModuloDatosConfiguracion, PriceDecimalsAndAlternativeCurrencyText)
{
    // Price decimals come from PlantillaNumerica2, where the word after the pattern is not
    // counted. The third template has two decimals, so reading the wrong one would give 2.
    EmpresaActiva("NO", "PlantillaNumerica2=#,##0.000 Cantidad\r\nPlantillaNumerica3=#,##0.00");
    EXPECT_EQ(modulo->DecimalesPrecio(), 3);
    // A final D or H is set aside while the number is formatted and then put back. Text that holds
    // no number becomes 0,00.
    EXPECT_EQ(modulo->ConversionAMonedaAlternativa("1.234,5D"), "1.234,50D");
    EXPECT_EQ(modulo->ConversionAMonedaAlternativa("12H"), "12,00H");
    EXPECT_EQ(modulo->ConversionAMonedaAlternativa("basura"), "0,00");

    // Two decimals are the least: a template with one or none, or no template at all, still gives
    // 2. What follows the semicolon is ignored, so 0.0000;x gives 4.
    struct Caso {
        const char* plantillas;
        int decimales;
    } casos[] = {{"PlantillaNumerica2=#,##0.0", 2},
                 {"PlantillaNumerica2=#,##0.0000;x", 4},
                 {"", 2},
                 {"PlantillaNumerica2=#,##0", 2}};
    for (const Caso& caso : casos) {
        Empresa().Execute("UPDATE PARAGENE SET PlantillaNumericaExt = ?", {caso.plantillas});
        // The UPDATE goes past the module, so the after-post step is called by hand to make it
        // take up the new template.
        modulo->ParamGeneralesAfterPost();
        EXPECT_EQ(modulo->DecimalesPrecio(), caso.decimales) << caso.plantillas;
    }
}

TEST_P(ModuloDatosConfiguracion, AmountInWordsWithCurrency)
{
    // The currency word is singular only for exactly one. Cents are rounded before the amount is
    // split: 1.999 becomes 2.00, which gives DOS EUROS with no cents part.
    struct Caso {
        double importe;
        const char* texto;
    } casos[] = {
        {1234.56, "MIL DOSCIENTOS TREINTA Y CUATRO EUROS CON CINCUENTA Y SEIS CENTS"},
        {21, "VEINTIUNO EUROS"},
        {1, "UNO EURO"},
        {1.5, "UNO EURO CON CINCUENTA CENTS"},
        {1.999, "DOS EUROS"},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(modulo->ImporteEnLetrasConMoneda(caso.importe), caso.texto) << caso.importe;
    // Only the ending is checked: zero euros take the plural while a single cent takes the
    // singular.
    EXPECT_TRUE(modulo->ImporteEnLetrasConMoneda(0.01).endsWith(" EUROS CON UNO CENT"))
        << qPrintable(modulo->ImporteEnLetrasConMoneda(0.01));
}

INSTANTIATE_FOR_ENGINES(ModuloDatosConfiguracion);

} // namespace
