// The sales totals calculation on its own: the arithmetic of invoices and delivery notes.
#include "sales/engine/TotalesVenta.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Amounts are written as text with a decimal comma, such as "5,2", so a test value does not pass
// through a double literal and pick up its binary rounding.
TImporte I(const char* texto) { return TImporte::DeTexto(QString::fromLatin1(texto)); }

// The VAT rate and the surcharge rate together make the pair that lines are grouped by. The
// surcharge is zero unless given, and the last two fields stay at their defaults.
TLineaTotalesVenta Linea(int linea, const char* importe, const char* iva, const char* rgo = "0")
{
    return {linea, I(importe), I(iva), I(rgo), {}, {}};
}

// Compares at two decimals with a decimal comma, so "15" is expected as "15,00". Differences below
// the cent do not show here.
QString T(const TImporte& v) { return v.Texto(2); }
} // namespace

TEST(TotalesVenta, DescuentosEnCascadaYEnParalelo)
{
    TDocumentoTotalesVenta d;
    d.Lineas = {Linea(1, "100", "21"), Linea(2, "50", "10")};
    d.DtoComercial = I("10");
    d.DtoPPago = I("5");
    TParametrosTotalesVenta p;
    // In cascade the second discount works on what the first one leaves: 100 - 10 = 90, then 5 %
    // of 90 = 4,50, which gives 85,50. The 50 gives 45 - 2,25 = 42,75.
    TTotalesVenta t = CalcularTotalesVenta(d, p);
    EXPECT_EQ(T(t.Bases[0].Base), "85,50");
    EXPECT_EQ(T(t.Bases[1].Base), "42,75");
    EXPECT_EQ(T(t.ImporteDtoComercial), "15,00");
    EXPECT_EQ(T(t.ImporteDtoPPago), "6,75");
    EXPECT_EQ(T(t.Bases[0].ImporteIVA), "17,96");
    EXPECT_EQ(T(t.Bases[1].ImporteIVA), "4,28");
    // VAT is rounded per pair before adding: 17,955 becomes 17,96 and 4,275 becomes 4,28, so
    // 128,25 + 22,24 = 150,49. Rounding only the sum would give 150,48.
    EXPECT_EQ(T(t.Total), "150,49");
    EXPECT_EQ(T(t.ImporteBruto), "150,00");

    // In parallel both percentages apply to the gross amount: 100 - 10 - 5 = 85 and 50 - 5 - 2,50
    // = 42,50.
    p.DtosCascada = false;
    t = CalcularTotalesVenta(d, p);
    EXPECT_EQ(T(t.ImporteDtoPPago), "7,50"); // 5,00 + 2,50
    EXPECT_EQ(T(t.Bases[0].Base), "85,00");
    EXPECT_EQ(T(t.Bases[1].Base), "42,50");
}

TEST(TotalesVenta, PreciosConIVAIncluido)
{
    TDocumentoTotalesVenta d;
    d.Lineas = {Linea(1, "121", "21"), Linea(2, "10", "10")};
    TParametrosTotalesVenta p;
    p.IVAIncluido = true;
    // Gives both lines the same rate so that they fall into a single pair, with the 10 now split
    // at 21 %.
    d.Lineas[1].PorcentajeIVA = I("21");
    const TTotalesVenta t = CalcularTotalesVenta(d, p);
    // One pair: 100,00 + 8,26 net and 21,00 + 1,74 VAT, which add up to the amounts.
    EXPECT_EQ(T(t.Bases[0].Base), "108,26");
    // Tells the two ways of rounding apart: 21 % of 108,26 would be 22,73 and the total 130,99,
    // one cent short of the 131,00 the customer was quoted.
    EXPECT_EQ(T(t.Bases[0].ImporteIVA), "22,74");
    EXPECT_EQ(T(t.Total), "131,00");
}

TEST(TotalesVenta, CuartoParFueraDeBasesYCargos)
{
    TDocumentoTotalesVenta d;
    d.Lineas = {Linea(1, "10", "21"), Linea(2, "10", "10"), Linea(3, "10", "4"), Linea(4, "10", "0")};
    // Freight that is not charged on the invoice stays out; packing and insurance count.
    d.Cargos = {{I("5"), I("7"), QStringLiteral("Pagados"), I("1"), {}, I("21"), {}}};
    const TTotalesVenta t = CalcularTotalesVenta(d, {});
    EXPECT_EQ(t.ParesSinBase, 1);
    // 10 from the line plus the charges of 5 and 1, which carry 21 %. The 7 is the freight that
    // stays out.
    EXPECT_EQ(T(t.Bases[0].Base), "16,00");
    EXPECT_EQ(T(t.BaseImponible()), "36,00");
    EXPECT_EQ(T(t.Total), "40,76"); // 36,00 + 3,36 + 1,00 + 0,40: the fourth pair's 10,00 is lost
}

// Orders and baskets count every pair in the base, taxes and total; the breakdown keeps three.
TEST(TotalesVenta, TodosLosParesCuentanEnPedidosYCestas)
{
    TDocumentoTotalesVenta d;
    d.Lineas = {Linea(1, "10", "21"), Linea(2, "10", "10"), Linea(3, "10", "4"), Linea(4, "10", "21", "5,2"),
                Linea(5, "10", "7,5")};
    d.DtoComercial = I("10");
    TParametrosTotalesVenta p;
    p.TodosLosPares = true;
    const TTotalesVenta t = CalcularTotalesVenta(d, p);
    EXPECT_EQ(t.ParesSinBase, 0);
    EXPECT_EQ(T(t.Bases[2].Base), "9,00");
    EXPECT_EQ(T(t.BaseOtrosPares), "18,00");
    EXPECT_EQ(T(t.ImpuestosOtrosPares), "3,04"); // 9,00 at 21 % + 5,2 % (1,89 + 0,47) and at 7,5 % (0,68)
    // Five lines of 10 less 10 % are 9 each: 27 in the three bases and 18 in the other pairs.
    EXPECT_EQ(T(t.BaseImponible()), "45,00");
    EXPECT_EQ(T(t.Total), T(t.BaseImponible() + t.Impuestos()));
    EXPECT_EQ(T(t.ImporteDtoComercial), "5,00");
}

TEST(TotalesVenta, RecargoSinIVAEnUnaBaseSinIVA)
{
    TDocumentoTotalesVenta d;
    d.Lineas = {Linea(1, "100", "21")};
    d.RgoFinanciacion = I("3");
    TTotalesVenta t = CalcularTotalesVenta(d, {});
    // 3 % of the base of 100. IVARgoFinanciacion is off, so the 3 carries no VAT and needs a base
    // at zero rate: 121 + 3 = 124.
    EXPECT_EQ(T(t.ImporteRgoFinanciacion), "3,00");
    EXPECT_EQ(T(t.Bases[1].Base), "3,00"); // the empty second base takes it
    EXPECT_EQ(T(t.Total), "124,00");

    d.Lineas = {Linea(1, "100", "21"), Linea(2, "100", "10"), Linea(3, "100", "0")};
    t = CalcularTotalesVenta(d, {});
    // 3 % of 300 is 9, added to the 100 already there.
    EXPECT_EQ(T(t.Bases[2].Base), "109,00"); // the base without VAT grows
    EXPECT_FALSE(t.RecargoSinBase);

    d.Lineas = {Linea(1, "100", "21"), Linea(2, "100", "10"), Linea(3, "100", "4")};
    t = CalcularTotalesVenta(d, {});
    // With all three bases taken by rates above zero the 9 cannot be placed. The flag reports it
    // and the taxable base stays at 300.
    EXPECT_TRUE(t.RecargoSinBase);
    EXPECT_EQ(T(t.BaseImponible()), "300,00");
}

TEST(TotalesVenta, EcotasaSoloConElParametroYSinDescuento)
{
    TDocumentoTotalesVenta d;
    // Line number 9000 is what marks the eco-tax; its amount and rate are like those of an
    // ordinary line.
    d.Lineas = {Linea(1, "100", "21"), Linea(9000, "2", "21")};
    d.DtoComercial = I("10");
    TParametrosTotalesVenta p;
    // Without the parameter the line is left out altogether. Had it counted as a normal line, the
    // base would be 102 less 10 %, or 91,80.
    EXPECT_EQ(T(CalcularTotalesVenta(d, p).Bases[0].Base), "90,00");
    p.ImpuestoEcologico = true;
    const TTotalesVenta t = CalcularTotalesVenta(d, p);
    // 90 + 2: the eco-tax joins the base after the discount and is not part of the gross amount.
    EXPECT_EQ(T(t.Bases[0].Base), "92,00");
    EXPECT_EQ(T(t.ImporteBruto), "100,00");
}

TEST(TotalesVenta, MuchasLineasSumanAlCentimo)
{
    TDocumentoTotalesVenta d;
    for (int i = 1; i <= 1000; ++i)
        d.Lineas << TLineaTotalesVenta{i, TImporte::DeDouble(0.01), {}, {}, {}, {}};
    // In binary, 0.1 + 0.2 is slightly more than 0.3. The excess must vanish on conversion, so
    // that 1000 x 0,01 + 0,30 is exactly 10,3.
    d.Lineas << TLineaTotalesVenta{1001, TImporte::DeDouble(0.1 + 0.2), {}, {}, {}, {}};
    const TTotalesVenta t = CalcularTotalesVenta(d, {});
    EXPECT_EQ(t.Total.Texto(), "10,3");
    // section counts from zero, so this is the eighth line of the text. It uses a decimal point
    // where Texto uses a comma.
    EXPECT_EQ(TextoTotalesAlbaran(t).section("\r\n", 7, 7), "TotalAlbaran=10.3");
}

TEST(TotalesVenta, EnMonedaBase)
{
    TDocumentoTotalesVenta d;
    d.Lineas = {Linea(1, "100", "21")};
    // With false the amounts are multiplied by the rate, 121 x 1,5 = 181,50; with true they are
    // divided, 121 / 2 = 60,50. Percentages are not converted.
    const TTotalesVenta t = TotalesEnMonedaBase(CalcularTotalesVenta(d, {}), 1.5, false, 2);
    EXPECT_EQ(T(t.Total), "181,50");
    EXPECT_EQ(T(t.Bases[0].PorcentajeIVA), "21,00");
    EXPECT_EQ(T(TotalesEnMonedaBase(CalcularTotalesVenta(d, {}), 2, true, 2).Total), "60,50");
}

// The total alone is the full calculation's total, to the millionth, whatever the switches: each
// document of the table under each parameter set (the surcharge placed or not among the bases,
// a fourth pair, eco-tax lines, charges before and after the discounts, a withholding).
TEST(TotalesVenta, ElTotalSoloEsElDelCalculoEntero)
{
    TDocumentoTotalesVenta cargado;
    cargado.Lineas = {Linea(1, "100", "21", "5,2"), Linea(2, "33,33", "10"), Linea(3, "7,77", "4"),
                      Linea(4, "12,5", "0"), Linea(9000, "2", "21")};
    cargado.Cargos = {{I("5"), I("7"), QStringLiteral("En Factura"), I("1"), I("0,5"), I("21"), {}}};
    cargado.DtoComercial = I("10");
    cargado.DtoEspecial = I("2,5");
    cargado.DtoPPago = I("3");
    cargado.RgoFinanciacion = I("1,75");
    cargado.PorcentajeRetencionIRPF = I("15");
    // Two pairs leave one base free for the surcharge, while the first document fills all three
    // with VAT. The negative line covers returns.
    TDocumentoTotalesVenta sencillo;
    sencillo.Lineas = {Linea(1, "19,99", "21"), Linea(2, "0,01", "21"), Linea(3, "-4,5", "10")};
    sencillo.RgoFinanciacion = I("3");
    const TDocumentoTotalesVenta documentos[] = {cargado, sencillo, TDocumentoTotalesVenta{}};

    // The first set keeps the defaults, so the plain calculation is compared too.
    std::vector<TParametrosTotalesVenta> parametros(8);
    parametros[1].DtosCascada = false;
    parametros[2].IVAIncluido = true;
    parametros[3].IVAIncluido = parametros[3].IVARgoFinanciacion = true;
    parametros[4].IVARgoFinanciacion = true;
    parametros[5].TodosLosPares = parametros[5].ImpuestoEcologico = true;
    parametros[5].IncluirPortesEnDtosVenta = QStringLiteral("SI");
    parametros[6].RgoSobreBaseMasIVA = true;
    parametros[6].IncluirPortesEnDtosVenta = QStringLiteral("Nunca");
    parametros[7].Decimales = 0;
    // Three documents by eight sets make 24 comparisons, on whole millionths so that no display
    // rounding can hide a difference.
    for (const TDocumentoTotalesVenta& d : documentos)
        for (const TParametrosTotalesVenta& p : parametros)
            EXPECT_EQ(CalcularTotalVenta(d, p).Millonesimas(), CalcularTotalesVenta(d, p).Total.Millonesimas())
                << "IVA incluido " << p.IVAIncluido << ", cascada " << p.DtosCascada << ", todos los pares "
                << p.TodosLosPares << ", decimales " << p.Decimales << ", líneas " << d.Lineas.size();
}
