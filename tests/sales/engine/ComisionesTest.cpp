// Agents' commissions on invoices and delivery notes on both engines, and the commissions mask.
#include "FacturacionFixture.h"

// Builds an invoice or delivery note line by line, asks the sales engine for the agent's
// commission totals and compares them with figures worked by hand. The fixture supplies one agent,
// a VAT rate and a second currency; Documento writes the document, Factura fetches its text result
// and Grupos cuts that down to the total and its leading groups. The cases go on to discounts,
// partly collected invoices, prices with VAT included, the limit of 30 groups in the text form,
// the structured form without it, and the accounts a commissions mask must define. They run
// against each engine the suite is instantiated for.
class Comisiones : public FacturacionTest
{
protected:
    void SetUp() override
    {
        FacturacionTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before any table is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"COBRO", "PARACONT", "CUENTA"})
            Tabla(QString::fromLatin1(t));
        // The agent below has VAT type 1 and a withholding of 15, so a commission of 50 gives 7,5
        // withheld, 10,5 of VAT and a net of 50 - 7,5 + 10,5 = 53.
        modulo->PorcentajeIVA[1] = 21;
        Ejecutar("INSERT INTO AGENTE (Codigo, Nombre, Retencion, TipoIVA) VALUES (1, 'Ana', 15, 1)");
        // The rate of 2 makes an amount in this currency differ from its value in the base
        // currency; the test of collected bills depends on that.
        Ejecutar("INSERT INTO MONEDA (Codigo, Descripcion, Cambio, Decimales) VALUES (2, 'Dolar', 2, 2)");
    }

    // Invoice 1 of one delivery note (number 10) whose lines are {amount, commission, kind}.
    void Documento(const QList<std::tuple<double, double, QString>>& lineas, double total = 0)
    {
        // The note and the invoice both carry agent 1, whose withholding and VAT type enter the
        // expected groups. `total` matters only to tests that compare collected bills with the
        // invoice total.
        Albaran(10);
        Ejecutar("UPDATE ALBARAN SET CodigoAgente = 1 WHERE NumeroAlbaran = 10");
        Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoAgente, Cambio, CodigoMoneda, TotalFactura) "
                 "VALUES (1, '2026-03-10', 1, 1, 1, ?)",
                 {total});
        int n = 0;
        // Lines are numbered from 1 in list order, and each has quantity 2, so a group's last
        // figure is twice the number of lines merged into it.
        for (const auto& [importe, comision, tipo] : lineas) {
            LineaAlbaran(10, ++n, importe, 21, "A", 1);
            Ejecutar("UPDATE LALBARAN SET Comision = ?, TipoComision = ?, Cantidad = 2 WHERE Linea = ?",
                     {comision, tipo, n});
        }
    }

    // The total and the first groups of a result ("kind;commission;base;amount;withholding;VAT;net;quantity").
    static QStringList Grupos(const QString& resultado, int cuantos)
    {
        // Part 0 is the total, so group k of the result sits at index k and `cuantos` groups need
        // cuantos + 1 parts.
        const QStringList partes = resultado.split('|');
        return partes.mid(0, cuantos + 1);
    }

    // Fetches the text result for invoice 1. The checks are EXPECT and not ASSERT because a fatal
    // assertion cannot be used in a function that returns a value.
    QString Factura(bool dtos = false, const QString& opciones = {}, bool original = false, bool cobrado = false)
    {
        QString r;
        EXPECT_TRUE(facturacion->TotalesComisionFactura(1, dtos, r, opciones, original, cobrado));
        // The total and each of 30 group places end in a bar, which makes 31 however few groups
        // are filled.
        EXPECT_EQ(r.count('|'), 31) << qPrintable(r);
        return r;
    }
};

TEST_P(Comisiones, GruposDeUnaFactura)
{
    // 5 % of 1.000 is 50 and 3 % of 500 is 15: the total of 65 is the sum of the commissions
    // before withholding and VAT.
    Documento({{1000, 5, "Porcentaje"}, {500, 3, "Porcentaje"}});
    EXPECT_EQ(Grupos(Factura(), 2), QStringList({"65", "Porcentaje;5;1000;50;7,5;10,5;53;2",
                                                 "Porcentaje;3;500;15;2,25;3,15;15,9;2"}));
    const QList<std::tuple<double, double, QString>> mas = {{300, 5, "Porcentaje"}, {50, 10, "Importe Fijo"},
                                                            {70, 10, "Importe Fijo"},
                                                            {80, 1.5, "Importe por Cantidad"}, {90, 0, ""}};
    int n = 2;
    for (const auto& [importe, comision, tipo] : mas) {
        LineaAlbaran(10, ++n, importe, 21, "A", 1);
        Ejecutar("UPDATE LALBARAN SET Comision = ?, TipoComision = ?, Cantidad = 2 WHERE Linea = ?",
                 {comision, tipo, n});
    }
    // Lines with the same kind and commission merge: 1.000 + 300 gives base 1.300 and commission
    // 65. A fixed amount counts once per line (10 + 10 = 20), an amount per quantity is multiplied
    // by the quantity (1,5 x 2 = 3). The total is 65 + 15 + 20 + 3 = 103, and the line of 90
    // without commission leaves the fifth place empty.
    EXPECT_EQ(Grupos(Factura(), 5),
              QStringList({"103", "Porcentaje;5;1300;65;9,75;13,65;68,9;4", "Porcentaje;3;500;15;2,25;3,15;15,9;2",
                           "Importe Fijo;10;120;20;3;4,2;21,2;4", "Importe por Cantidad;1,5;80;3;0,45;0,63;3,18;2",
                           ";0;0;0;0;0;0;0"}));
    // The lines without commission take part on request (a group of kind "" is not computed).
    EXPECT_TRUE(Factura(false, "IncluirLineasSinComision").contains("|;0;0;0;0;0;0;2|"));
    // Discounts in cascade: 1.300 less 10 % is 1.170, less 5 % 1.111,50.
    Ejecutar("UPDATE FACTURA SET DtoComercial = 10, DtoEspecial = 5");
    // Each step works on the rounded figure before it: 5 % of 1.111,50 is 55,575, taken as 55,58;
    // 15 % of that is 8,34 and 21 % is 11,67, leaving 58,91.
    EXPECT_EQ(Grupos(Factura(true), 1)[1], "Porcentaje;5;1111,5;55,58;8,34;11,67;58,91;4");
}

TEST_P(Comisiones, ParteCobradaEnUnaSolaMoneda)
{
    // The invoice total of 1.210 is twice each bill of 605 below, so one bill stands for exactly
    // half of the commission.
    Documento({{1000, 5, "Porcentaje"}}, 1210);
    Ejecutar("UPDATE FACTURA SET Cambio = 2, CodigoMoneda = 2");
    // Order 1 is the accounted bill and order 2 the one that is not; by default only the first
    // counts as collected.
    for (const char* situacion : {"Contabilizado", "Remesable"})
        Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, Importe, Situacion) VALUES (2026, 1, ?, 605, ?)",
                 {situacion[0] == 'C' ? 1 : 2, situacion});
    // Base 2.000 in the base currency; half of the invoice collected, whatever the rate.
    EXPECT_EQ(Grupos(Factura(false, {}, false, true), 1)[1], "Porcentaje;5;1000;50;7,5;10,5;53;2");
    // In the invoice's own currency the base is 1.000, of which half is 500.
    EXPECT_EQ(Grupos(Factura(false, {}, true, true), 1)[1], "Porcentaje;5;500;25;3,75;5,25;26,5;2");
    // With the bills not yet accounted included, both count: 605 + 605 covers the whole 1.210, so
    // the full base of 2.000 earns commission.
    EXPECT_EQ(Grupos(Factura(false, "IncluirEfectosNoContabilizados", false, true), 1)[1],
              "Porcentaje;5;2000;100;15;21;106;2");
    // A bill whose commission was settled does not count.
    Ejecutar("UPDATE COBRO SET FechaLiquidacionComision = '2026-04-01' WHERE NumeroOrden = 1");
    // The settled bill was the only accounted one, so nothing is left to pay on.
    EXPECT_EQ(Grupos(Factura(false, {}, false, true), 1)[0], "0");
}

TEST_P(Comisiones, AlbaranIVAIncluidoYTreintaGrupos)
{
    Ejecutar("INSERT INTO SERIE (Codigo, NumeroDigitos, ModalidadIVA) VALUES (8, 4, 'IVA Incluido')");
    Albaran(8001);
    Ejecutar("UPDATE ALBARAN SET CodigoAgente = 1 WHERE NumeroAlbaran = 8001");
    // The amount of 121 contains 21 % VAT under this series, so the commission is worked on 100,
    // not on 121.
    LineaAlbaran(8001, 1, 121, 21);
    Ejecutar("UPDATE LALBARAN SET Comision = 10, TipoComision = 'Porcentaje'");
    QString r;
    ASSERT_TRUE(facturacion->TotalesComisionAlbaran(8001, false, r, false));
    EXPECT_EQ(Grupos(r, 1), QStringList({"10", "Porcentaje;10;100;10;1,5;2,1;10,6;1"}));

    // 31 distinct commissions: the 31st is left out.
    QList<std::tuple<double, double, QString>> lineas;
    // On a base of 100 each percentage yields its own number, so the total shows which groups were
    // added up: with the 31st it would be 496.
    for (int i = 1; i <= 31; ++i)
        lineas << std::tuple<double, double, QString>{100, i, "Porcentaje"};
    Documento(lineas);
    r = Factura();
    EXPECT_EQ(Grupos(r, 0)[0], "465"); // 1 + 2 + ... + 30
    EXPECT_FALSE(r.contains("Porcentaje;31;"));
    // Nothing for an invoice or an agent that does not exist.
    EXPECT_FALSE(facturacion->TotalesComisionFactura(2, false, r, {}, false, false));
    // `r` still held the previous invoice's result, so this also shows that a failed call empties
    // it.
    EXPECT_TRUE(r.isEmpty());
}

TEST_P(Comisiones, FormaEstructuradaSinTopeYTextoDeLasTreintaPrimeras)
{
    // 40 distinct commissions on one invoice: the structured form keeps every group in the order
    // the lines give them; the text form is its first 30.
    QList<std::tuple<double, double, QString>> lineas;
    // Odd numbers are percentages and even ones fixed amounts; on a base of 100 either kind yields
    // i, and no two lines share a group.
    for (int i = 1; i <= 40; ++i)
        lineas << std::tuple<double, double, QString>{100, double(i), i % 2 ? "Porcentaje" : "Importe Fijo"};
    Documento(lineas);
    TComisionesDocumentos grupos;
    QString error;
    // Unlike the text form, which returns false for an unknown invoice, the list form succeeds and
    // simply has no entry for it.
    ASSERT_TRUE(facturacion->TotalesComisionFacturaGrupos({1, 2}, false, {}, false, false, grupos, error))
        << qPrintable(error);
    EXPECT_FALSE(grupos.contains(2)); // no such invoice
    const QVector<TGrupoComisionDocumento> g = grupos.value(1);
    // Fatal, because the loop below indexes 40 groups.
    ASSERT_EQ(g.size(), 40);
    const QStringList texto = Factura().split('|');
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(g[i].Comision, TImporte(i + 1));
        if (i >= 30)
            continue;
        // Rebuilds the text of a group from its fields, in the order the text form uses, so that
        // the two forms are held to the same figures.
        const QString esperado = g[i].TipoComision + ";" + g[i].Comision.Texto() + ";" + g[i].Base.Texto() + ";" +
                                 g[i].ImporteComision.Texto() + ";" + g[i].ImporteRetencion.Texto() + ";" +
                                 g[i].ImporteIVA.Texto() + ";" + g[i].ImporteLiquido.Texto() + ";" +
                                 g[i].Cantidad.Texto();
        EXPECT_EQ(texto[i + 1], esperado) << i;
    }
    EXPECT_EQ(g[39].TipoComision, "Importe Fijo");
    EXPECT_EQ(g[39].ImporteComision, TImporte(40));
    EXPECT_EQ(g[38].ImporteComision, TImporte(39)); // 39 % of 100

    // A delivery note window: the same groups as its text form, an unknown note left out.
    Albaran(11);
    Ejecutar("UPDATE ALBARAN SET CodigoAgente = 1 WHERE NumeroAlbaran = 11");
    LineaAlbaran(11, 1, 200, 21, "A", 1);
    Ejecutar("UPDATE LALBARAN SET Comision = 4, TipoComision = 'Porcentaje' WHERE NumeroAlbaran = 11");
    ASSERT_TRUE(facturacion->TotalesComisionAlbaranGrupos({11, 12}, false, false, grupos, error));
    // `grupos` came in holding invoice 1; a size of 1 with note 11 inside shows that earlier
    // contents are replaced, not added to.
    ASSERT_EQ(grupos.size(), 1);
    EXPECT_EQ(grupos.value(11).value(0).ImporteComision, TImporte(8));
    QString r;
    ASSERT_TRUE(facturacion->TotalesComisionAlbaran(11, false, r, false));
    EXPECT_TRUE(r.startsWith("8|Porcentaje;4;200;8;1,2;1,68;8,48;1|")) << qPrintable(r);
}

TEST_P(Comisiones, MascaraDeComisiones)
{
    Tabla("LMASCARA");
    Tabla("CONCEPTO");
    Ejecutar("INSERT INTO CUENTA (Codigo) VALUES ('4100001'), ('6230001')");
    Ejecutar("INSERT INTO CONCEPTO (Codigo, Funcion) VALUES (1, 'Comisionistas Varios'), (2, 'Comisiones')");
    // Mask 1 lacks a line for the commissions concept, mask 2 is complete, and mask 3 names an
    // account that is not in CUENTA.
    Ejecutar("INSERT INTO LMASCARA (NumeroMascara, Linea, CodigoCuenta, CodigoConcepto) VALUES (1, 1, '4100001', 1), "
             "(2, 1, '4100001', 1), (2, 2, '6230001', 2), (3, 1, '4100001', 1), (3, 2, '9999999', 2)");
    // Index 0 receives the line whose concept has the function 'Comisionistas Varios', index 1 the
    // one for 'Comisiones'. The values are read only after the call that succeeds.
    QString cuentas[2];
    int conceptos[2];
    EXPECT_FALSE(facturacion->TestMascaraComisionesOK(1, cuentas, conceptos));
    EXPECT_TRUE(MensajeMostrado("¡La máscara no tiene definida una cuenta de comisiones!"));
    // Only the missing half of the mask is reported.
    EXPECT_FALSE(MensajeMostrado("comisionistas varios"));
    EXPECT_TRUE(facturacion->TestMascaraComisionesOK(2, cuentas, conceptos));
    EXPECT_EQ(cuentas[0], "4100001");
    EXPECT_EQ(cuentas[1], "6230001");
    EXPECT_EQ(conceptos[1], 2);
    EXPECT_FALSE(facturacion->TestMascaraComisionesOK(3, cuentas, conceptos));
    EXPECT_TRUE(MensajeMostrado("¡ No existe la Cuenta 9999999 definida en la máscara !"));
}

// The TEST_P cases run only through this instantiation.
INSTANTIATE_FOR_ENGINES(Comisiones);
