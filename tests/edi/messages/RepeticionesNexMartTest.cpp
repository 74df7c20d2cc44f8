// The text rules of the NexMart invoice writer: the copies of its repeated lines, the sign rule of
// credit notes and the decimal point, as tables of cases.
#include "edi/messages/RepeticionesNexMart.h"

#include "platform/db/dataset/Field.h"

#include <gtest/gtest.h>

namespace
{

TEST(RepeticionesNexMart, TheLineKindIsItsCaseSensitivePrefix)
{
    EXPECT_EQ(RepeticionLineaNexMart("PAT+<C>FechaVencimiento</C>"), TRepeticionNexMart::Vencimientos);
    EXPECT_EQ(RepeticionLineaNexMart("ALC+ID"), TRepeticionNexMart::CargosDescuentos);
    // "PALC+" holds "ALC+" inside it, so the test must look at the start of the line; a search
    // anywhere could take it for an allowance line.
    EXPECT_EQ(RepeticionLineaNexMart("PALC+Contador"), TRepeticionNexMart::DescuentosLinea);
    EXPECT_EQ(RepeticionLineaNexMart("FTAX+"), TRepeticionNexMart::TiposIVA);
    // Near misses that must match nothing: another case, a leading blank, a prefix cut short and
    // the empty line.
    for (const char* l : {"pat+", "Alc", " FTAX", "UNH+", "PA", ""})
        EXPECT_EQ(RepeticionLineaNexMart(l), TRepeticionNexMart::Ninguna) << l;
}

TEST(RepeticionesNexMart, AllowancesAndChargesOneCopyPerAmountInTheirOrder)
{
    // The pattern line of the cases below. ID, Contador and Tipo are bare words that each copy
    // replaces, while the two tagged fields are renamed to those of the amount being copied.
    const QString linea = "ALC+ID+Contador+Tipo+<C>Importe</C>+<C>Dto</C>";
    EXPECT_EQ(CopiasCargosDescuentosNexMart(linea, {{"ImporteDtoPPago", 12.5}}),
              QStringList{"ALC+A+1+EAB+<C>ImporteDtoPPago</C>+<C>DtoPPago</C>"});
    // The counter runs on across allowances (A) and charges (Z). Carriage has no percentage field,
    // so its last element is a literal 0.
    EXPECT_EQ(CopiasCargosDescuentosNexMart(linea, {{"ImporteDtoPPago", 12.5}, {"ImportePortes", 8}}),
              QStringList({"ALC+A+1+EAB+<C>ImporteDtoPPago</C>+<C>DtoPPago</C>", "ALC+Z+2+FC+<C>ImportePortes</C>+0"}));
    // A negative amount still gives a copy: the condition is being other than zero, not being
    // positive.
    EXPECT_EQ(CopiasCargosDescuentosNexMart(linea, {{"ImporteDtoComercial", -1}, {"ImporteDtoEspecial", 2},
                                                    {"ImporteRgoFinanciacion", 3}}),
              QStringList({"ALC+A+1+TD+<C>ImporteDtoComercial</C>+<C>DtoComercial</C>",
                           "ALC+A+2+CMD+<C>ImporteDtoEspecial</C>+<C>DtoEspecial</C>",
                           "ALC+Z+3+FI+<C>ImporteRgoFinanciacion</C>+<C>RgoFinanciacion</C>"}));
    EXPECT_TRUE(CopiasCargosDescuentosNexMart(linea, {{"ImporteDtoPPago", 0}}).isEmpty());
}

TEST(RepeticionesNexMart, LineDiscountsAndVATRatesCopyOnlyWhatIsNotZero)
{
    // The counter numbers the copies and not the discounts: with Dto1 at 0, copy 1 carries Dto2
    // and copy 2 carries Dto3. The VAT copies further down have no counter and keep the index of
    // their rate, so 1 is followed by 3; a tax of 0.4 is enough for a copy.
    EXPECT_EQ(CopiasDescuentosLineaNexMart("PALC+Contador+<C>Importe</C>+<C>Dto</C>", {{"Dto1", 0}, {"Dto2", 5}, {"Dto3", 2}}),
              QStringList({"PALC+1+<C>ImporteDto2</C>+<C>Dto2</C>", "PALC+2+<C>ImporteDto3</C>+<C>Dto3</C>"}));
    // A rate with a base but no tax gives no copy.
    EXPECT_EQ(CopiasTiposIVANexMart("FTAX+<C>PorcentajeIVA</C>+<C>ImporteIVA</C>+<C>BaseImponible</C>",
                                    {{"BaseImponible1", 100}, {"ImporteIVA1", 21}, {"BaseImponible2", 50}, {"ImporteIVA2", 0},
                                     {"BaseImponible3", 10}, {"ImporteIVA3", 0.4}}),
              QStringList({"FTAX+<C>PorcentajeIVA1</C>+<C>ImporteIVA1</C>+<C>BaseImponible1</C>",
                           "FTAX+<C>PorcentajeIVA3</C>+<C>ImporteIVA3</C>+<C>BaseImponible3</C>"}));
}

TEST(RepeticionesNexMart, TheSignRuleThenTheDecimalPoint)
{
    // valor arrives already formatted with a decimal comma. total decides whether the invoice is a
    // credit note, and importeLinea gives the sign of the line that the value belongs to.
    const struct {
        const char *nombre, *valor;
        double total, importeLinea;
        const char* esperado;
    } casos[] = {
        // A credit note: its totals positive and without the pattern's decimals.
        {"TotalFactura", "-121,00", -121, 0, "121"},
        {"BaseImponible1", "-100,50", -121, 0, "100.5"},
        {"PrecioLinea", "-3,25", -121, -100, "3.25"},
        // Its returned line positive, a line that adds to it negative, a line of 0 as it is.
        {"ImporteLinea", "-100,00", -121, -100, "100"},
        {"ImporteLinea", "50,00", -121, 50, "-50"},
        {"CantidadLinea", "2,000", -121, 50, "-2"},
        {"CantidadLinea", "2,000", -121, 0, "2.000"},
        // Other names keep their value; an ordinary invoice changes no sign.
        {"Dto1", "-5,00", -121, -100, "-5.00"},
        {"NumeroFactura", "000123", -121, 0, "000123"},
        {"TotalFactura", "121,00", 121, 0, "121.00"},
        {"ImporteLinea", "-100,00", 121, -100, "-100.00"},
        // The decimal point only in numbers: a text keeps its commas.
        {"RazonSocialFactura", "Ferretería, S.L.", -121, 0, "Ferretería, S.L."},
        {"ImporteDto3", "1,23", 10, 0, "1.23"},
    };
    // The sign rule goes first, on the text with its comma, and its result passes to the point
    // rule. Where the sign rule acts, the padding decimals go, so "2,000" on a line of 50 ends as
    // "-2"; on a line of 0 it is left alone and only the comma changes, giving "2.000".
    for (const auto& c : casos)
        EXPECT_EQ(ReglaPuntoDecimalNexMart(c.nombre, ReglaSignoNexMart(c.nombre, QString::fromUtf8(c.valor), c.total,
                                                                       c.importeLinea)),
                  QString::fromUtf8(c.esperado))
            << c.nombre << " " << c.valor;
}

TEST(RepeticionesNexMart, TheNetPriceRoundsAtEachDiscountAndTheDiscountAmountsCascade)
{
    // Figures recomputed with decimal arithmetic rounding half up at each written step; the
    // first two differ from a single rounding at the end (12,28 and 0,85).
    const struct {
        // The pattern sets the decimals kept at each step as well as those written. For 19.99 less
        // 15 three times: 16.9915 is kept as 16.99, 14.4415 as 14.44, and 12.274 is written as
        // 12,27.
        double precio, dto1, dto2, dto3;
        const char *patron, *esperado;
    } precios[] = {
        {19.99, 15, 15, 15, "0.00", "12,27"},
        {1.01, 10, 5, 2, "0.00", "0,84"},
        {1.01, 33, 33, 33, "0.00", "0,31"},
        {12.34, 0, 5, 2, "#,##0.000", "11,489"},
        {12.34, 0, 0, 0, "0.00", "12,34"},
    };
    // The price comes back with a decimal comma; turning it into a point belongs to the rule
    // tested above.
    for (const auto& c : precios)
        EXPECT_EQ(PrecioNetoLineaNexMart(c.precio, c.dto1, c.dto2, c.dto3, c.patron), c.esperado) << c.precio;

    // Each discount applies to what the earlier ones left: 10 % of 200 is 20, 5 % of 180 is 9 and
    // 2 % of 171 is 3.42.
    EXPECT_DOUBLE_EQ(ImporteDtoLineaNexMart("ImporteDto1", 200, 10, 5, 2), 20);
    EXPECT_DOUBLE_EQ(ImporteDtoLineaNexMart("ImporteDto2", 200, 10, 5, 2), 9);
    EXPECT_DOUBLE_EQ(ImporteDtoLineaNexMart("ImporteDto3", 200, 10, 5, 2), 3.42);
    // A first discount of 0 leaves the base whole, so the second takes 5 % of 200 and the third 2
    // % of 190.
    EXPECT_DOUBLE_EQ(ImporteDtoLineaNexMart("ImporteDto2", 200, 0, 5, 2), 10);
    EXPECT_DOUBLE_EQ(ImporteDtoLineaNexMart("ImporteDto3", 200, 0, 5, 2), 3.8);
    // A name that is not one of the discount amounts gives 0.
    EXPECT_DOUBLE_EQ(ImporteDtoLineaNexMart("ImporteLinea", 200, 10, 5, 2), 0);
}

TEST(RepeticionesNexMart, TheInvoiceKindItsQualifierAndTheRectifiedNumber)
{
    // A rectified number decides before the total does: with one, even a positive invoice is
    // CINVOICE. Without one, only a negative total makes a CNOTE. A text of blanks counts as no
    // number, and a total of 0 as an ordinary invoice.
    const struct {
        const char* rectificada;
        double total;
        const char *tipo, *ftx;
    } casos[] = {
        {"123,124", 50, "CINVOICE", "ZZZ"},
        {"123", -121, "CINVOICE", "ZZZ"},
        {"", -121, "CNOTE", "ZZZ"},
        {"  ", 0, "INVOIC", "AAI"},
        {"", 121, "INVOIC", "AAI"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TipoFacturaNexMart(c.rectificada, c.total), c.tipo) << c.rectificada << " " << c.total;
        EXPECT_EQ(IdentificadorFTXNexMart(c.rectificada, c.total), c.ftx) << c.rectificada << " " << c.total;
    }
    // Only the piece before the first comma is read, trimmed, as a whole number. "F-12,3" gives 0
    // because "F-12" is no number, and the 3 after the comma is not tried.
    EXPECT_EQ(NumeroFacturaRectificadaNexMart("123,124"), 123);
    EXPECT_EQ(NumeroFacturaRectificadaNexMart(" 77 "), 77);
    EXPECT_EQ(NumeroFacturaRectificadaNexMart("F-12,3"), 0);
    EXPECT_EQ(NumeroFacturaRectificadaNexMart(""), 0);
}

TEST(RepeticionesNexMart, TheReceiptsCodeAndTheFileName)
{
    // One receipt has a code of its own; none at all shares the code of several.
    EXPECT_EQ(NumeroVencimientosNexMart(1), "35");
    for (int n : {0, 2, 3})
        EXPECT_EQ(NumeroVencimientosNexMart(n), "21") << n;
    // The name carries the time to the minute with zero-filled parts. Seconds are cut and not
    // rounded, so 23:59:59 stays 2359 on the same day.
    EXPECT_EQ(NombreFicheroFacturaNexMart(123, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 41))),
              "INVOIC_123_202603070905.EDI");
    EXPECT_EQ(NombreFicheroFacturaNexMart(4567, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))),
              "INVOIC_4567_202612312359.EDI");
}

} // namespace
