// Balances of accounts and groups on both engines: a line updates its account and every group
// above it that exists, in the month of its date within the exercise; balance-sheet accounts;
// months with the opening carried from earlier exercises; movements by days with destinations
// and kinds of entry; consolidation over two companies; budgets.
#include "accounting/ContabilidadFixture.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQDatabase.h"

// Posts journal lines through the accounting module, then checks the stored balances, read with
// SQL, and the sums the module computes from the books. Tests fill accounts and parameters first,
// because posting uses both to decide which rows and month columns of SALDO change. Later steps
// often build on rows left by earlier ones, so the order of statements inside a test matters.
// Expected amounts are written as debit/credit.
class SaldosContables : public ContabilidadTest
{
protected:
    void Apunte(int ejercicio, int asiento, const QString& cuenta, double debe, double haber, const QDate& fecha,
                const QString& tipo = "Normal", const QString& destino = {})
    {
        TMDContabilidad::TApunte a;
        a.Ejercicio = ejercicio;
        a.NumeroAsiento = asiento;
        a.Fecha = InicioDia(fecha);
        a.Tipo = tipo;
        a.CodigoCuenta = cuenta;
        a.ImporteDebe = TImporte::DeDouble(debe);
        a.ImporteHaber = TImporte::DeDouble(haber);
        a.Destino = destino;
        // A fatal assertion in a helper leaves only the helper: the calling test goes on after a
        // failed posting, and its balance checks then fail too.
        ASSERT_GT(conta->AgregarApunte(a), 0);
    }
    static QString Texto(const TImporte& d, const TImporte& h) { return d.Texto(2) + "/" + h.Texto(2); }
};

TEST_P(SaldosContables, CuentaYGruposExistentes)
{
    ParametroConta("DigitosCuentas", 8);
    // With the exercise starting in July, August is month 2. This has to be set before posting,
    // since it decides which month column a line goes to.
    ParametroConta("MesInicioEjercicio", 7);
    Cuentas({"4", "43", "430", "43000001"}); // "4300" and "43000" are no groups: skipped
    Apunte(2024, 2, "43000001", 120, 0, {2024, 8, 15});
    Apunte(2024, 2, "43000001", 0, 20, {2024, 8, 20});
    for (const char* c : {"43000001", "430", "43", "4"})
        EXPECT_EQ(Saldo(c, 2024, 2), "120,20,120,20") << c;
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM SALDO"), "4");
    // The months around the posted one must hold zero and not NULL, because one NULL would make
    // the whole SQL sum NULL.
    EXPECT_EQ(Filas("SELECT SaldoD1 + SaldoD3 + SaldoD12 FROM SALDO WHERE CodigoCuenta = '4'"), "0");
    TImporte d, h;
    conta->CalculaSaldosCuenta("43", 2024, 1, 12, d, h);
    EXPECT_EQ(Texto(d, h), "120,00/20,00");
    // With this option the months are calendar months: 8 is August, the same column that is month
    // 2 of the exercise.
    conta->CalculaSaldosCuenta("43", 2024, 8, 8, d, h, "DesdeHastaMesReal");
    EXPECT_EQ(Texto(d, h), "120,00/20,00");
    conta->CalculaSaldosCuenta("43", 2024, 3, 12, d, h);
    EXPECT_EQ(Texto(d, h), "0,00/0,00");
}

TEST_P(SaldosContables, CuentasDeBalance)
{
    EXPECT_TRUE(conta->EsCuentaDeBalance("572000"));
    EXPECT_FALSE(conta->EsCuentaDeBalance("600000"));
    // The list mixes prefixes and ranges: 570001 matches the prefix 57, while 400001 matches 40-41
    // because it sorts between those two texts.
    EXPECT_TRUE(TMDContabilidad::EsCuentaTipo("570001", "57,40-41"));
    EXPECT_TRUE(TMDContabilidad::EsCuentaTipo("400001", "57,40-41"));
    EXPECT_TRUE(TMDContabilidad::EsCuentaTipo("41", "57,40-41"));
    EXPECT_FALSE(TMDContabilidad::EsCuentaTipo("410001", "57,40-41")); // sorts after the text 41
    EXPECT_FALSE(TMDContabilidad::EsCuentaTipo("570001", ",57"));     // read up to the first empty item
}

// The opening of a balance-sheet account carried from the exercises without an opening entry
// back to the latest one that has one.
TEST_P(SaldosContables, AperturaArrastrada)
{
    Cuentas({"572000", "600000"});
    Apunte(2023, 2, "572000", 500, 200, {2023, 5, 1});
    // Same amounts as 572000, so only the class of account can explain the different results
    // below.
    Apunte(2023, 2, "600000", 500, 200, {2023, 5, 1});
    Apunte(2024, 2, "572000", 10, 0, {2024, 1, 3});
    TImporte d, h;
    // The carried opening is a net amount: 500 - 200 = 300 from 2023, plus the 10 of January 2024,
    // gives 310 debit and no credit.
    conta->CalculaSaldosCuenta("572000", 2024, 1, 12, d, h);
    EXPECT_EQ(Texto(d, h), "310,00/0,00");
    // The opening belongs to month 1, so a range starting in month 2 leaves out both the carried
    // 300 and January's 10.
    conta->CalculaSaldosCuenta("572000", 2024, 2, 12, d, h);
    EXPECT_EQ(Texto(d, h), "0,00/0,00");
    conta->CalculaSaldosCuenta("600000", 2024, 1, 12, d, h); // not a balance-sheet account
    EXPECT_EQ(Texto(d, h), "0,00/0,00");
    // 2024 has its own opening: nothing is carried.
    Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) VALUES (2024, 1, ?, 1, 'Apertura')",
             {InicioDia({2024, 1, 1})});
    conta->CalculaSaldosCuenta("572000", 2024, 1, 12, d, h);
    EXPECT_EQ(Texto(d, h), "10,00/0,00");
    // 2025 carries 2024 only (which holds its opening).
    conta->CalculaSaldosCuenta("572000", 2025, 1, 12, d, h);
    // 2025 has no lines of its own. The search back stops at 2024, so the 300 of 2023 stays out.
    EXPECT_EQ(Texto(d, h), "10,00/0,00");
}

TEST_P(SaldosContables, MovimientosPorDiaConDestinosYTipos)
{
    Cuentas({"430001", "430002", "572000"});
    Apunte(2026, 1, "572000", 1000, 0, {2026, 1, 1}, "Apertura");
    Apunte(2026, 2, "430001", 100, 0, {2026, 2, 10}, "Normal", "CC01,P1");
    Apunte(2026, 2, "430002", 50, 0, {2026, 2, 11}, "Normal", "CC02,P1");
    Apunte(2026, 3, "430001", 0, 30, {2026, 12, 31}, "Cierre", "CC01");
    // A line without a destination, as the books brought in from outside hold it (NULL).
    Apunte(2026, 4, "430002", 7, 0, {2026, 2, 12});
    Ejecutar("UPDATE APUNTE SET Destino = NULL, Destino2 = NULL WHERE NumeroAsiento = 4");
    TImporte d, h;
    // 4300 is not an account in the chart; it works as a prefix for 430001 and 430002. Empty
    // bounds filter nothing: 100 + 50 + 7 debit, 30 credit.
    conta->CalculaSaldosCuentaSinVariosPorDia("4300", ",", ",", {2026, 2, 1}, {2026, 12, 31}, d, h);
    EXPECT_EQ(Texto(d, h), "157,00/30,00");
    // A range from nothing takes the lines without a destination too.
    conta->CalculaSaldosCuentaSinVariosPorDia("4300", ",", "CC01,", {2026, 2, 1}, {2026, 12, 31}, d, h);
    // CC02 sorts after the upper bound, so its 50 drops out: 100 + 7. The empty second half of the
    // bounds does not exclude lines with P1.
    EXPECT_EQ(Texto(d, h), "107,00/30,00");
    conta->CalculaSaldosCuentaSinVariosPorDia("4300", "CC01,", "CC01,", {2026, 2, 1}, {2026, 12, 31}, d, h);
    EXPECT_EQ(Texto(d, h), "100,00/30,00");
    conta->CalculaSaldosCuentaSinVariosPorDia("4300", ",P1", ",P1", {2026, 2, 1}, {2026, 12, 31}, d, h);
    // Each half of the destination is filtered on its own: P1 takes 100 + 50, and leaves out the
    // closing line, which has only CC01, and the line without a destination.
    EXPECT_EQ(Texto(d, h), "150,00/0,00");
    // The last argument lists kinds of entry to leave out, separated by semicolons; here the
    // closing credit of 30 goes.
    conta->CalculaSaldosCuentaSinVariosPorDia("4300", ",", ",", {2026, 2, 1}, {2026, 12, 31}, d, h, "Apertura;Cierre");
    EXPECT_EQ(Texto(d, h), "157,00/0,00");
    conta->CalculaSaldosCuentaSinVariosPorDia("", ",", ",", {2026, 1, 1}, {2026, 12, 31}, d, h);
    EXPECT_EQ(Texto(d, h), "0,00/0,00");
    // A balance-sheet account from the exercise's first day reaches back to its last opening.
    conta->CalculaSaldosCuentaSinVariosPorDia("572", ",", ",", {2026, 1, 1}, {2026, 12, 31}, d, h, "[Apertura]");
    EXPECT_EQ(Texto(d, h), "1000,00/0,00");
}

TEST_P(SaldosContables, ConsolidacionDeDosEmpresas)
{
    CodigoEmpresaActiva = 1;
    const QString otra = BaseEmpresa2({"PARACONT", "CUENTA", "ASIENTO", "APUNTE", "SALDO", "PRESPUES"});
    Cuentas({"430001"});
    Apunte(2026, 2, "430001", 100, 0, {2026, 3, 1});
    // The second company needs its own parameters and account before a line is posted to it.
    Ejecutar("INSERT INTO " + otra + ".dbo.PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio) VALUES (1, 6, 1)");
    Ejecutar("INSERT INTO " + otra + ".dbo.CUENTA (Codigo, Titulo) VALUES ('430001', 'Otra')");
    TMDContabilidad segunda(sesion->Database, 2);
    // Built by hand because Apunte posts through conta, which writes to the first company's books.
    TMDContabilidad::TApunte a;
    a.Ejercicio = 2026;
    a.NumeroAsiento = 2;
    a.Fecha = InicioDia({2026, 3, 5});
    a.CodigoCuenta = "430001";
    a.ImporteHaber = 40;
    ASSERT_EQ(segunda.AgregarApunte(a), 1);
    EXPECT_EQ(Filas("SELECT SaldoH3 FROM " + otra + ".dbo.SALDO WHERE CodigoCuenta = '430001'"), "40");
    EXPECT_EQ(Saldo("430001", 2026, 3), "100,0,100,0"); // the company's own books untouched
    Ejecutar("INSERT INTO PRESPUES (CodigoCuenta, Ejercicio, Presupuesto3) VALUES ('430001', 2026, 7)");
    Ejecutar("INSERT INTO " + otra + ".dbo.PRESPUES (CodigoCuenta, Ejercicio, Presupuesto3) VALUES ('430001', 2026, 5)");
    TImporte d, h;
    // The consolidating calls below read this list, so it must be set before them.
    conta->EmpresasAConsolidar = {1, 2};
    conta->ConsolidaSaldosCuentaSinVariosPorDia("430001", {2026, 3, 1}, {2026, 3, 31}, d, h);
    EXPECT_EQ(Texto(d, h), "100,00/40,00");
    EXPECT_EQ(conta->ConsolidaPresupuestoCuenta("430001", 2026, 1, 12).Texto(2), "12,00");
    Ejecutar("INSERT INTO " + otra + ".dbo.CUENTA (Codigo, Titulo) VALUES ('43', 'Clientes'), ('430009', 'Nueva')");
    // 430001 is in both companies but is listed once, with the first company's title. Codes are
    // padded to ten characters when titles are shown.
    EXPECT_EQ(conta->CreaListaCuentasConsolidada("4", "5"),
              "43        ;Clientes\r\n430001    ;Cuenta 430001\r\n430009    ;Nueva\r\n");
    EXPECT_EQ(conta->CreaListaCuentasConsolidada("4", "5", "SinTitulo,SoloGrupos"), "43\r\n");
    // With an empty list the same calls fall back to the company's own books.
    conta->EmpresasAConsolidar.clear();
    conta->ConsolidaSaldosCuentaSinVariosPorDia("430001", {2026, 3, 1}, {2026, 3, 31}, d, h);
    EXPECT_EQ(Texto(d, h), "100,00/0,00");
    EXPECT_EQ(conta->CreaListaCuentasConsolidada("4", "5", "SinTitulo"), "430001\r\n");
}

TEST_P(SaldosContables, Presupuestos)
{
    Cuentas({"43", "430001", "430002"});
    Ejecutar("INSERT INTO PRESPUES (CodigoCuenta, Ejercicio, Presupuesto1, Presupuesto2, Presupuesto13) VALUES "
             "('430001', 2026, 10, 20, 5), ('430002', 2026, 1, 2, 0), ('430001', 2025, 100, 100, 100), "
             "('430099', 2026, 1000, 1000, 1000)");
    Ejecutar("INSERT INTO PRESCOST (CodigoCentro, CodigoCuenta, Ejercicio, Presupuesto1) VALUES "
             "('CC01', '430001', 2026, 3), ('CC02', '430002', 2026, 4), ('CC09', '430002', 2026, 50), "
             "('CC09', '430099', 2026, 1000)");
    // Budget rows of 430099, a code the chart of accounts does not have, count in no group.
    EXPECT_EQ(conta->PresupuestoCuenta("430001", 2026, 1, 2).Texto(2), "30,00");
    // Month 13 is a budget column of its own: 20 + 5.
    EXPECT_EQ(conta->PresupuestoCuenta("430001", 2026, 2, 13).Texto(2), "25,00");
    // Only cost centres CC01 to CC02 count: 3 + 4, without the 50 of CC09.
    EXPECT_EQ(conta->PresupuestoCuenta("43", "CC01", "CC02", 2026, 1, 1).Texto(2), "7,00");
    EXPECT_TRUE(conta->RegenerarPresupuestosGrupo("43", 2026));
    EXPECT_EQ(Filas("SELECT Presupuesto1, Presupuesto2, Presupuesto13 FROM PRESPUES WHERE CodigoCuenta = '43'"),
              "11,22,5");
    // Rebuilt from the cost-centre budgets, all centres included: 3 + 4 + 50 = 57. The group's
    // earlier row is replaced, so month 2 goes from 22 to 0.
    EXPECT_TRUE(conta->RegenerarPresupuestosGrupo("43", 2026, "CCoste"));
    EXPECT_EQ(Filas("SELECT Presupuesto1, Presupuesto2 FROM PRESPUES WHERE CodigoCuenta = '43'"), "57,0");
}

TEST_P(SaldosContables, SumasPorFechasYMeses)
{
    ParametroConta("MesInicioEjercicio", 7);
    Cuentas({"430001", "431000"});
    Apunte(2024, 2, "430001", 10, 0, {2024, 7, 1});
    Apunte(2024, 2, "431000", 0, 4, {2024, 9, 30});
    Apunte(2024, 3, "430001", 7, 0, {2025, 1, 2});
    TImporte d, h;
    // Both end dates are included: the two lines fall exactly on them.
    conta->CalculaSaldosCuenta("43", QDate(2024, 7, 1), QDate(2024, 9, 30), d, h);
    EXPECT_EQ(Texto(d, h), "10,00/4,00");
    // In an exercise starting in July, September is month 3 and January month 7, so July's 10 is
    // left out.
    conta->CalculaSaldosCuentaSinVarios("43", 2024, 3, 7, d, h);
    EXPECT_EQ(Texto(d, h), "7,00/4,00");
}

TEST_P(SaldosContables, GruposPorDefecto)
{
    Ejecutar("INSERT INTO CUENTA (Codigo, Titulo, Tipo) VALUES ('430001', 'Cliente', 'C'), ('43', 'Clientes', 'C')");
    // The first answer becomes the title of 4, the shortest missing group, which also takes type
    // C. The empty answer creates no group, and 43 keeps its title.
    sink.Script({"Acreedores y deudores", ""});
    conta->AltaGruposPorDefecto("430001");
    EXPECT_EQ(Filas("SELECT Codigo, Titulo, Tipo FROM CUENTA ORDER BY Codigo"),
              "4,Acreedores y deudores,C\n43,Clientes,C\n430001,Cliente,C");
}

// TEST_P only defines the tests; without this instantiation none of them would run.
INSTANTIATE_FOR_ENGINES(SaldosContables);
