/*
 * Checks how the parts of a destination text such as OF:1234/20 are read by code, and how a text
 * is classified by the codes it contains. DatoDestino is tested for extraction, the EsDestino
 * functions for recognition, and EsDestinoLibre for the texts that count as free. The cases are
 * plain tables with no shared state, so they can run in any order.
 */
#include "core/data/routines/RutinasComunes.h"

#include <gtest/gtest.h>

namespace
{

TEST(RutinasDestinoTest, DatoDestino)
{
    struct Caso {
        const char* dato;
        const char* destino;
        const char* esperado;
    };
    // One entry can serve two codes, split at its first slash: in UC:12/3/4, OT reads 12 and UC
    // reads the rest, 3/4. A code with no matching entry gives an empty text, not an error.
    const Caso casos[] = {
        {"OF", "OF:1234/20", "1234"},
        {"SEC", "OF:1234/20", "20"},
        {"LPP", "OF:1234/20,PP:77/3", "3"},
        {"PP", "OF:1234/20,PP:77/3", "77"},
        {"OF", "OF:1234/20,PP:77/3", "1234"},
        {"PP", "PP:77/3", "77"},
        {"UC", "UC:12/3/4", "3/4"},
        {"OT", "UC:12/3/4", "12"},
        {"OT", "OT:555", "555"},
        {"UE", "UE:9/A", "A"},
        {"UI", "UC:9/A", ""},
        {"OE", "OE:DOC1/2", "DOC1"},
        {"LEX", "OE:DOC1/2", "2"},
        {"RE", "RE:88", "88"},
        {"II", "II:7", "7"},
        {"PC", "PC:40/2", "40"},
        {"AL", "AL:ALM1", "ALM1"},
        {"Doc", "PC:40/2", "40"},
        {"DOC", "sin prefijo/9", "sin prefijo"},
        {"lin", "PC:40/2", "2"},
        {"OF", "RE:88", ""},
        {"SEC", "OE:1/2", ""},
        {"XX", "OF:1/2", ""},
        {"of", "OF:1/2", ""}, // only Doc and Lin are read in any case
    };
    for (const auto& c : casos)
        EXPECT_EQ(DatoDestino(c.dato, c.destino), c.esperado) << c.dato << " " << c.destino;
}

TEST(RutinasDestinoTest, PrefixTestsFindTheCodeAnywhere)
{
    using Prueba = bool (*)(const QString&);
    struct Caso {
        Prueba prueba;
        const char* prefijo;
    };
    const Caso casos[] = {
        {EsDestinoOF, "OF:"}, {EsDestinoII, "II:"}, {EsDestinoOT, "OT:"}, {EsDestinoUC, "UC:"},
        {EsDestinoUE, "UE:"}, {EsDestinoUI, "UI:"}, {EsDestinoPP, "PP:"}, {EsDestinoRE, "RE:"},
        {EsDestinoPC, "PC:"}, {EsDestinoAL, "AL:"}, {EsDestinoOE, "OE:"}, {EsDestinoRU, "RU:"},
    };
    for (const auto& c : casos) {
        const QString prefijo = c.prefijo;
        EXPECT_TRUE(c.prueba(prefijo + "1/2")) << c.prefijo;
        EXPECT_TRUE(c.prueba("X," + prefijo + "1")) << c.prefijo;
        // Without its colon the code is plain text, so OF1 is not recognised; the next check shows
        // that of:1 is not either.
        EXPECT_FALSE(c.prueba(prefijo.left(2) + "1")) << c.prefijo;
        EXPECT_FALSE(c.prueba(prefijo.toLower() + "1")) << c.prefijo;
    }
}

TEST(RutinasDestinoTest, EsDestinoLibre)
{
    // An empty destination is not free: there has to be some text.
    EXPECT_FALSE(EsDestinoLibre(""));
    EXPECT_TRUE(EsDestinoLibre("Taller"));
    EXPECT_TRUE(EsDestinoLibre("AL:ALM1")); // a stock location still counts as free
    for (const char* codigo :
         {"OF:1", "II:1", "OT:1", "UC:1", "UE:1", "UI:1", "PP:1", "RE:1", "PC:1", "OE:1", "RU:1"})
        EXPECT_FALSE(EsDestinoLibre(codigo)) << codigo;
}

} // namespace
