// The rules of the quote masters over both engines: the builder's variables by template kind,
// texts stored without trailing blanks and compared trimmed, the next line of a template (a
// failing read is an error, not line 1) and the lines deleted with their template only.
#include "sales/quotes/OfertasFixture.h"

#include "sales/quotes/MaestrosOferta.h"

namespace
{
TEST(ReglasMaestrosOferta, BuilderOffersFourMoreVariablesForQuoteTemplates)
{
    const QStringList oferta = TMaestrosOferta::VariablesGenerador("Oferta");
    const QStringList hoja = TMaestrosOferta::VariablesGenerador("Hoja Ruta Aux.");
    EXPECT_EQ(oferta, QStringList({"VARIABLE", "Subtotal", "BaseImponible", "Impuestos", "TotalOferta",
                                   "PrecioOperacionesInternas", "PrecioOperacionesExternas", "PrecioComponentes"}));
    EXPECT_EQ(hoja, QStringList({"VARIABLE", "PrecioOperacionesInternas", "PrecioOperacionesExternas",
                                 "PrecioComponentes"}));
    EXPECT_EQ(oferta.size() - hoja.size(), 4);
    // A kind read from a padded column is the same kind.
    EXPECT_EQ(TMaestrosOferta::VariablesGenerador("Oferta         "), oferta);
    EXPECT_EQ(TMaestrosOferta::TiposMargen().first(), "Oferta");
}

TEST(ReglasMaestrosOferta, StoredTextsLoseOnlyTrailingBlanks)
{
    struct Caso
    {
        const char* texto;
        const char* guardado;
    };
    for (const Caso& c : {Caso{"ABC ", "ABC"}, Caso{"ABC", "ABC"}, Caso{"  A B  ", "  A B"}, Caso{"   ", ""},
                          Caso{"", ""}}) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TMaestrosOferta::TextoGuardado(c.texto), c.guardado);
    }
}

using MaestrosOfertaTest = OfertasTest;

TEST_P(MaestrosOfertaTest, TemplateCodesAreComparedTrimmed)
{
    TMaestrosOferta reglas(Empresa());
    Ejecutar("INSERT INTO MARGEN (CodigoMargen, Descripcion, Tipo) VALUES ('ABC', 'Uno', 'Oferta')");
    EXPECT_TRUE(reglas.ExisteMargen("ABC"));
    EXPECT_TRUE(reglas.ExisteMargen("ABC "));
    EXPECT_FALSE(reglas.ExisteMargen("ABD"));
    EXPECT_FALSE(reglas.ExisteMargen(" ABC"));
}

TEST_P(MaestrosOfertaTest, NewLineIsHighestPlusOneAndAFailingReadIsNoNumber)
{
    TMaestrosOferta reglas(Empresa());
    EXPECT_EQ(reglas.SiguienteLinea("M1"), 1);
    Ejecutar("INSERT INTO LMARGEN (CodigoMargen, Linea, Descripcion, Expresion) VALUES ('M1', 4, 'a', '1'), "
             "('M1', 6, 'b', '2'), ('M2', 9, 'c', '3')");
    EXPECT_EQ(reglas.SiguienteLinea("M1"), 7);
    EXPECT_EQ(reglas.SiguienteLinea("M1  "), 7);
    EXPECT_EQ(reglas.SiguienteLinea("M2"), 10);
    // Only this template's lines go.
    EXPECT_TRUE(reglas.EliminarLineas("M1 "));
    EXPECT_EQ(Filas("SELECT CodigoMargen, Linea FROM LMARGEN"), "M2,9");
    Ejecutar("DROP TABLE LMARGEN");
    EXPECT_EQ(reglas.SiguienteLinea("M2"), std::nullopt);
    EXPECT_FALSE(reglas.EliminarLineas("M2"));
}

INSTANTIATE_FOR_ENGINES(MaestrosOfertaTest);
} // namespace
