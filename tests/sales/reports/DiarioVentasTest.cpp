// The sales journal's rows on both engines: an invoice of two VAT rates, one with surcharge,
// gives three tax rows and two summary rows that share its withholding by their bases; rates
// that round alike share a row; the journal's and the summary's totals agree; the original
// currency; the origin, advance, cancelled and non-computable conditions; the last operation
// range; and a cancel while the summary adds up.
#include "ListadosVentasFixture.h"

#include "sales/reports/DiarioVentas.h"

class DiarioVentas : public ListadosVentasTest
{
protected:
    void SetUp() override
    {
        ListadosVentasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Tabla("PARACONT");
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre, RazonSocial) VALUES (1, 'Cliente Uno', '')");
        // 100 at 21 %, 50 at 10 % with 1.4 % surcharge, withholding 15.
        Factura(1, {{100, 21, 0}, {50, 10, 1.4}}, 15);
        s.DesdeFecha = s.DesdeFechaUltimaOperacion = QDate(2026, 1, 1);
        s.HastaFecha = s.HastaFechaUltimaOperacion = QDate(2026, 12, 31);
    }

    QVector<TFacturaDiarioVentas> Facturas()
    {
        QString error;
        const auto f = FacturasDiarioVentas(Empresa(), s, modulo.get(), error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        return f;
    }
    QStringList Numeros()
    {
        QStringList r;
        for (const auto& f : Facturas())
            r << QString::number(f.NumeroFactura);
        return r;
    }
    static QString Resumen(const QVector<TFilaResumenBases>& filas)
    {
        QStringList r;
        for (const auto& f : filas)
            r << QStringList{f.Origen,
                             f.PorcentajeIVA,
                             f.PorcentajeRgo,
                             f.BaseImponible.Texto(2),
                             f.ImporteIVA.Texto(2),
                             f.ImporteRgo.Texto(2),
                             f.Cuota.Texto(2),
                             f.ImporteRetencionIRPF.Texto(2),
                             f.TotalAPagar.Texto(2)}
                     .join(' ');
        return r.join('\n');
    }
    TSeleccionDiarioVentas s;
};

TEST_P(DiarioVentas, DosTiposConRecargoYRetencion)
{
    const auto f = Facturas();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].Nombre, "1 - Cliente Factura");
    const TLineaDiarioVentas l = LineaDiarioVentas(f[0], false);
    QStringList filas;
    for (const auto& x : l.Filas)
        filas << x.Base.Texto(2) + " " + TextoTasaDiario(x.Porcentaje) + " " + x.Cuota.Texto(2);
    EXPECT_EQ(filas, QStringList({"100,00 21 21,00", "50,00 10 5,00", "50,00 1,4 0,70"}));
    EXPECT_EQ(l.Total.Texto(2), "176,70");
    EXPECT_EQ(l.Retencion.Texto(2), "15,00");
    EXPECT_EQ(l.APagar.Texto(2), "161,70");
    EXPECT_EQ(l.SumaBases.Texto(2), "150,00");
    EXPECT_EQ(l.SumaCuotas.Texto(2), "26,70");
    QVector<TFilaResumenBases> resumen;
    ASSERT_TRUE(ResumenBasesDiario(f, false, resumen));
    // The withholding spreads by the bases: 10 and 5, not 15 in each row.
    EXPECT_EQ(Resumen(resumen), "Nacional 10 1,4 50,00 5,00 0,70 5,70 5,00 50,70\n"
                                "Nacional 21 0 100,00 21,00 0,00 21,00 10,00 111,00");
}

TEST_P(DiarioVentas, TasasQueRedondeanIgualYMonedaOriginal)
{
    Factura(2, {{10, 21.004, 0}}, 0, "Nacional", 2);
    const auto f = Facturas();
    ASSERT_EQ(f.size(), 2);
    QVector<TFilaResumenBases> resumen;
    ASSERT_TRUE(ResumenBasesDiario(f, true, resumen));
    EXPECT_EQ(resumen.size(), 2);
    EXPECT_EQ(resumen.last().BaseImponible.Texto(2), "110,00");
    // In the base currency each amount goes through the invoice's rate (multiplied, the
    // program's convention unless inverted): the journal's totals are the summary's.
    ASSERT_TRUE(ResumenBasesDiario(f, false, resumen));
    EXPECT_EQ(resumen.last().BaseImponible.Texto(2), "120,00");
    TImporte retencion, pagar;
    for (const auto& x : f) {
        const auto l = LineaDiarioVentas(x, false);
        retencion += l.Retencion;
        pagar += l.APagar;
    }
    TImporte retencionResumen, pagarResumen;
    for (const auto& r : resumen) {
        retencionResumen += r.ImporteRetencionIRPF;
        pagarResumen += r.TotalAPagar;
    }
    EXPECT_EQ(retencion, retencionResumen);
    EXPECT_EQ(pagar, pagarResumen);
    EXPECT_EQ(LineaDiarioVentas(f[1], true).Total.Texto(2), "12,10");
    EXPECT_EQ(LineaDiarioVentas(f[1], false).Total.Texto(2), "24,20");
}

TEST_P(DiarioVentas, CondicionesDeLaSeleccion)
{
    Factura(3, {{10, 21, 0}}, 0, "Intracomunitario");
    Factura(4, {{10, 21, 0}});
    Ejecutar("UPDATE FACTURA SET Situacion = 'Anulada' WHERE NumeroFactura = 4");
    Factura(5, {{10, 21, 0}});
    Ejecutar("UPDATE FACTURA SET Anticipo = 'SI' WHERE NumeroFactura = 5");
    Factura(6, {{10, 21, 0}});
    Ejecutar("UPDATE FACTURA SET Anticipo = NULL, Situacion = NULL WHERE NumeroFactura = 6");
    // Invoice 3's last operation is its note's date, the first of March; the others', the end of
    // their period.
    Ejecutar("UPDATE FACTURA SET FechaInicioPeriodo = NULL, FechaFinalPeriodo = NULL WHERE "
             "NumeroFactura = 3");
    Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, NumeroFactura) VALUES (50, 1, 3)");
    Ejecutar(
        "INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (50, '2026-03-01', 1)");
    EXPECT_EQ(Numeros(), QStringList({"1", "3", "5", "6"}));
    s.ListarAnuladas = true;
    s.ListarAnticipos = false;
    EXPECT_EQ(Numeros(), QStringList({"1", "3", "4", "6"}));
    s.ListarNacionales = false;
    EXPECT_EQ(Numeros(), QStringList({"3"}));
    // No origin ticked: no origin condition, the ranges decide.
    s.ListarIntracomunitarias = s.ListarIntracomunitariasSP = s.ListarExtracomunitarias =
        s.ListarExtracomunitariasSP = s.ListarInversionSP = s.ListarPlazaExenta = s.ListarREGE =
            false;
    EXPECT_EQ(Numeros(), QStringList({"1", "3", "4", "6"}));
    s.DesdeFechaUltimaOperacion = QDate(2026, 3, 2);
    EXPECT_EQ(Numeros(), QStringList({"1", "4", "6"}));
    s.DesdeFechaUltimaOperacion = QDate(2026, 12, 1);
    EXPECT_EQ(Numeros(), QStringList());
    s.DesdeFechaUltimaOperacion = QDate(2026, 1, 1);
    // A note that replaces invoice 1 makes it non-computable.
    Ejecutar("UPDATE ALBARAN SET TipoFacturaRectificativa = 'Sustitucion', "
             "NumeroFacturaRectificada = '1' "
             "WHERE NumeroAlbaran = 50");
    EXPECT_EQ(Numeros(), QStringList({"3", "4", "6"}));
    s.ExcluirNoComputables = false;
    EXPECT_EQ(Numeros(), QStringList({"1", "3", "4", "6"}));
}

TEST_P(DiarioVentas, CanceladoMientrasSeSuma)
{
    Factura(2, {{10, 21, 0}});
    int preguntas = 0;
    QVector<TFilaResumenBases> resumen;
    EXPECT_FALSE(ResumenBasesDiario(Facturas(), false, resumen, [&] { return ++preguntas == 2; }));
    EXPECT_EQ(preguntas, 2);
}

INSTANTIATE_FOR_ENGINES(DiarioVentas);
