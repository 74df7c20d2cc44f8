/*
 * Pins two table-driven mappings from a field type, one to its name and one to a display width,
 * with the names reused to label width failures.
 */
#include "core/data/routines/RutinasComunes.h"

#include <gtest/gtest.h>

namespace
{

TEST(RutinasCampoTest, NombreTipoCampo)
{
    struct Caso {
        TFieldType tipo;
        const char* nombre;
    };
    // ftBCD shares the name ftFloat, so a name cannot be turned back into its type.
    const Caso casos[] = {
        {ftString, "ftString"},   {ftSmallint, "ftSmallint"}, {ftBCD, "ftFloat"},
        {ftFloat, "ftFloat"},     {ftDateTime, "ftDateTime"}, {ftFmtMemo, "ftFmtMemo"},
        {ftAutoInc, "ftAutoInc"}, {ftLargeint, "ftUnknown"},  {ftWideMemo, "ftUnknown"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreTipoCampo(c.tipo), c.nombre) << c.nombre;
}

TEST(RutinasCampoTest, AnchoVisualCampo)
{
    struct Caso {
        TFieldType tipo;
        int size;
        int ancho;
    };
    const Caso casos[] = {
        {ftSmallint, 0, 5}, {ftInteger, 0, 13},  {ftFloat, 0, 13}, {ftBCD, 0, 13},
        {ftDate, 0, 10},    {ftDateTime, 0, 10}, {ftMemo, 0, 10},  {ftTime, 0, 8},
        {ftString, 20, 21}, {ftBoolean, 0, 2},
    };
    for (const auto& c : casos) {
        const TField campo(nullptr, "Campo", c.tipo, c.size);
        EXPECT_EQ(AnchoVisualCampo(&campo), c.ancho) << NombreTipoCampo(c.tipo).toStdString();
    }
    // A null field is accepted and has width 0, so callers need no check.
    EXPECT_EQ(AnchoVisualCampo(nullptr), 0);
}

} // namespace
