// Tax periods with a pinned "today" on both engines: the period an invoice is assigned in the
// monthly and quarterly regimes around the cut-off day, the validity of a period text (with the
// working calendar past the cut-off), and the posting-mask checks with their warnings.
#include "accounting/ContabilidadFixture.h"

class PeriodosImpositivos : public ContabilidadTest
{
protected:
    void Regimen(const QString& regimen, int corte = 15)
    {
        Ejecutar("UPDATE PARACONT SET RegimenIVA = ?, DiaCortePeriodoImpositivo = ?", {regimen, corte});
        Crear();
    }
};

TEST_P(PeriodosImpositivos, PeriodoDeUnaFactura)
{
    struct
    {
        const char* regimen;
        QDate hoy, factura;
        const char* periodo;
    } casos[] = {
        {"IVA Normal Mensual", {2026, 3, 10}, {2026, 2, 20}, "2026/02"},
        {"IVA Normal Mensual", {2026, 3, 10}, {2026, 3, 3}, "2026/03"},
        {"IVA Normal Mensual", {2026, 3, 16}, {2026, 2, 20}, "2026/03"},
        {"IVA Normal Mensual", {2026, 3, 16}, {2026, 3, 3}, "2026/03"},
        {"IVA Normal Mensual", {2026, 3, 10}, {2025, 11, 5}, "2026/02"},
        {"General", {2026, 4, 10}, {2026, 3, 20}, "2026/03"},
        {"General", {2026, 4, 10}, {2025, 11, 5}, "2026/03"},
        {"General", {2026, 4, 20}, {2026, 3, 20}, "2026/04"},
        {"General", {2026, 4, 20}, {2026, 5, 2}, "2026/05"},
        {"General", {2026, 1, 10}, {2025, 8, 1}, "2025/12"},
    };
    for (const auto& c : casos) {
        Regimen(c.regimen);
        hoy = c.hoy;
        EXPECT_EQ(conta->CalcularPeriodoImpositivo(c.factura), c.periodo)
            << c.regimen << " " << qPrintable(c.hoy.toString()) << " " << qPrintable(c.factura.toString());
    }
    hoy = {2026, 3, 20};
    EXPECT_EQ(conta->CalcularPeriodoImpositivo({2025, 7, 1}, "FuncionSerie=Facturas Clave R.Especial 15"), "2025/07");
}

TEST_P(PeriodosImpositivos, PeriodoValido)
{
    Regimen("IVA Normal Mensual");
    for (const char* mal : {"2025/13", "25/03", "2025-03", "", "2025/3"})
        EXPECT_FALSE(conta->EsPeriodoImpositivoValido(mal)) << mal;
    hoy = {2026, 3, 10};
    EXPECT_TRUE(conta->EsPeriodoImpositivoValido("2026/03"));
    EXPECT_TRUE(conta->EsPeriodoImpositivoValido("2026/02")); // before the cut-off
    EXPECT_FALSE(conta->EsPeriodoImpositivoValido("2026/01"));
    hoy = {2026, 3, 16};
    // Past the cut-off the previous month stays open until a working day comes; the calendar
    // view has one for every weekday, so the 16th (a Monday) closes it.
    EXPECT_FALSE(conta->EsPeriodoImpositivoValido("2026/02"));
    // Cut-off on Saturday the 14th: on Sunday the 15th no working day has come yet.
    Regimen("IVA Normal Mensual", 14);
    hoy = {2026, 3, 15};
    EXPECT_TRUE(conta->EsPeriodoImpositivoValido("2026/02"));
    // A calendar without a working day from the cut-off on cannot close the period, and the
    // period is not taken as open either.
    Regimen("IVA Normal Mensual");
    hoy = {2100, 1, 20};
    EXPECT_FALSE(conta->EsPeriodoImpositivoValido("2099/12"));
    Regimen("General");
    hoy = {2026, 4, 10};
    EXPECT_TRUE(conta->EsPeriodoImpositivoValido("2026/05"));
    EXPECT_TRUE(conta->EsPeriodoImpositivoValido("2026/03"));
    EXPECT_FALSE(conta->EsPeriodoImpositivoValido("2026/09"));
}

TEST_P(PeriodosImpositivos, Mascaras)
{
    Cuentas({"430000", "700000", "477000", "668000"});
    Ejecutar("INSERT INTO CONCEPTO (Codigo, Funcion) VALUES (1, 'Clientes Varios'), (2, 'Ventas'), "
             "(3, 'IVA Ventas 2'), (4, 'Diferencias Cambio'), (5, 'Otra')");
    Ejecutar("INSERT INTO LMASCARA (NumeroMascara, Linea, CodigoConcepto, CodigoCuenta) VALUES "
             "(1, 1, 1, '430000'), (1, 2, 2, '700000'), (1, 3, 5, '477000'), (2, 1, 1, '430000'), "
             "(2, 2, 2, '700000'), (2, 3, 3, '477000'), (2, 4, 4, '668000'), (3, 1, 2, '999999')");
    QStringList cuentas;
    QList<int> conceptos;
    EXPECT_FALSE(conta->TestMascaraVentasOK(1, cuentas, conceptos));
    EXPECT_EQ(Mensajes("A"), 2);
    EXPECT_TRUE(MensajeMostrado("¡La máscara no tiene definida una cuenta de IVA!"));
    EXPECT_TRUE(MensajeMostrado("Diferencias de Cambio"));
    sink.Clear();
    EXPECT_TRUE(conta->TestMascaraVentasOK(2, cuentas, conceptos));
    EXPECT_EQ(sink.Shown().size(), 0);
    ASSERT_EQ(cuentas.size(), 21);
    EXPECT_EQ(cuentas[0], "430000");
    EXPECT_EQ(cuentas[13], "477000");
    EXPECT_EQ(conceptos[13], 3);
    EXPECT_EQ(cuentas[18], "668000");
    EXPECT_FALSE(conta->TestMascaraVentasOK(3, cuentas, conceptos));
    EXPECT_TRUE(MensajeMostrado("¡ No existe la Cuenta 999999 definida en la máscara !"));
    sink.Clear();
    EXPECT_FALSE(conta->TestMascaraInventarioOK(2, cuentas, conceptos));
    EXPECT_EQ(Mensajes("A"), 3);
}

// The empty periods of both books take the year and month of the line that carries the invoice.
TEST_P(PeriodosImpositivos, AsignarPeriodos)
{
    Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha) VALUES (2026, 2, 1, ?), (2026, 3, 2, ?)",
             {InicioDia({2026, 2, 27}), InicioDia({2026, 11, 3})});
    Ejecutar("INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, NumeroAsiento, NumeroApunte, PeriodoImpositivo) VALUES "
             "(2026, 1, 2, 1, NULL), (2026, 2, 3, 2, ''), (2026, 3, 3, 2, '2026/01'), (2026, 4, 9, 1, NULL)");
    Ejecutar("INSERT INTO RECIBIDA (Ejercicio, NumeroDocumento, NumeroAsiento, NumeroApunte) VALUES (2026, 1, 3, 2)");
    QString error;
    EXPECT_TRUE(conta->AsignarPeriodoImpositivo(error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT NumeroDocumento, PeriodoImpositivo FROM EMITIDA ORDER BY NumeroDocumento"),
              "1,2026/02\n2,2026/11\n3,2026/01\n4,");
    EXPECT_EQ(Filas("SELECT PeriodoImpositivo FROM RECIBIDA"), "2026/11");
}

INSTANTIATE_FOR_ENGINES(PeriodosImpositivos);
