// Counter-entries, the regeneration of balances and the look-ups of foreign-currency invoices
// on both engines: a counter-entry gives the balances back exactly, deletes only the analytic
// entries its lines link to ("Asiento:" and a number), and leaves nothing when a step fails;
// regenerating the balances from the journal gives the figures the postings built.
#include "accounting/ContabilidadFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <functional>
#include <limits>

class Contraasiento : public ContabilidadTest
{
protected:
    void Asiento(int numero, const QDate& fecha, const QList<std::tuple<QString, int, int, QString>>& lineas)
    {
        const int ejercicio = conta->GetEjercicio(InicioDia(fecha));
        ASSERT_EQ(conta->AgregarAsiento(ejercicio, numero, InicioDia(fecha), 1, "Normal"), numero);
        for (const auto& [cuenta, debe, haber, destino] : lineas) {
            TMDContabilidad::TApunte a;
            a.Ejercicio = ejercicio;
            a.NumeroAsiento = numero;
            a.Fecha = InicioDia(fecha);
            a.CodigoCuenta = cuenta;
            a.ImporteDebe = debe;
            a.ImporteHaber = haber;
            a.Destino = destino;
            ASSERT_GT(conta->AgregarApunte(a), 0);
        }
    }
    QString Saldos() { return Filas("SELECT * FROM SALDO ORDER BY CodigoCuenta, Ejercicio"); }

    // A regeneration refused while it writes the SALDO rows that `Cuando` picks leaves every
    // balance as it was, the damaged ones included.
    void RegeneracionRechazadaLoDejaTodo(const char* Cuando)
    {
        Ejecutar("UPDATE SALDO SET SaldoD1 = 999");
        const QString averiado = Saldos();
        Averia("SALDO", "UPDATE", Cuando);
        EXPECT_FALSE(conta->RegenerarSaldosCuentas(2026, "Todo"));
        EXPECT_EQ(Saldos(), averiado);
    }
    // Every balance spoilt, then regenerated for each of Listas ("Todo" or a list of accounts):
    // each gives back Sano.
    void RegeneracionDevuelve(const QString& Sano, std::initializer_list<const char*> Listas)
    {
        for (const char* cuentas : Listas) {
            SCOPED_TRACE(cuentas);
            Ejecutar("UPDATE SALDO SET SaldoD1 = 1, SaldoH13 = 2");
            ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, cuentas));
            EXPECT_EQ(Saldos(), Sano);
        }
    }
    // Spoilt balances regenerated whole by each way PostgreSQL sums the lines, by account and month
    // first or by account alone (the choice forced, after the engine counts the tables; SQLite has
    // one way), each way's balances checked by Comprobar.
    void RegeneracionDeAmbasManeras(const std::function<void()>& Comprobar)
    {
        const double umbral = TMDContabilidad::ApuntesPorSaldoAgrupandoMeses;
        const auto restaurar = qScopeGuard([umbral] { TMDContabilidad::ApuntesPorSaldoAgrupandoMeses = umbral; });
        for (const double forzado : {0.0, std::numeric_limits<double>::infinity()}) {
            SCOPED_TRACE(forzado == 0 ? "por cuenta y mes" : "por cuenta");
            TMDContabilidad::ApuntesPorSaldoAgrupandoMeses = forzado;
            if (Pg())
                ASSERT_TRUE(Empresa().ExecuteNative("ANALYZE APUNTE, SALDO").ok);
            Ejecutar("UPDATE SALDO SET SaldoD1 = 5, SaldoH12 = 5, SaldoD13 = 0");
            ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
            Comprobar();
        }
    }
    // An exercise from April: a sale of 120 on its first day, 8 back on Segundo, the balance rows.
    void EjercicioDesdeAbril(const QDate& Segundo)
    {
        ParametroConta("MesInicioEjercicio", 4);
        Cuentas({"4", "43", "430001", "7", "700000"});
        Asiento(2, {2026, 4, 1}, {{"430001", 120, 0, ""}, {"700000", 0, 120, ""}});
        Asiento(3, Segundo, {{"430001", 0, 8, ""}, {"700000", 8, 0, ""}});
        ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
    }
};

TEST_P(Contraasiento, DevuelveLosSaldos)
{
    Cuentas({"4", "43", "430001", "7", "700000"});
    Asiento(2, {2026, 3, 10}, {{"430001", 50, 0, ""}, {"700000", 0, 50, ""}});
    const QString antes = Saldos();
    Asiento(3, {2026, 3, 12}, {{"430001", 100, 0, ""}, {"700000", 0, 100, ""}});
    TTransaccion t(sesion->Database);
    EXPECT_EQ(conta->ContabilizarContraasiento(2026, 3, InicioDia({2026, 3, 20})), "2026/4");
    EXPECT_TRUE(t.Confirmar());
    EXPECT_EQ(Filas("SELECT NumeroApunte, CodigoCuenta, ImporteDebe, ImporteHaber, Descripcion, CodigoConcepto "
                    "FROM APUNTE WHERE NumeroAsiento = 4 ORDER BY NumeroApunte"),
              "1,430001,-100,0,Contraasiento:2026/3,0\n2,700000,0,-100,Contraasiento:2026/3,0");
    EXPECT_EQ(Saldos(), antes);
    EXPECT_EQ(Filas("SELECT NumeroDiario, Tipo FROM ASIENTO WHERE Numero = 4"), "1,Normal");
}

// Only "Asiento:" and a number links a line to an analytic entry; a cost centre "12" is no
// link, and entry 12 stays.
TEST_P(Contraasiento, SoloLosEnlacesBorranAnalitica)
{
    ParametroConta("ContabilidadAnalitica", "SI");
    Cuentas({"430001", "700000", "900000"});
    Asiento(12, {2026, 3, 1}, {{"900000", 7, 0, ""}, {"900000", 0, 7, ""}});
    Asiento(90000001, {2026, 3, 1}, {{"900000", 30, 0, ""}});
    Asiento(20, {2026, 3, 2}, {{"430001", 30, 0, "12"}, {"700000", 0, 30, "Asiento:90000001"}});
    EXPECT_EQ(conta->ContabilizarContraasiento(2026, 20, InicioDia({2026, 3, 5})), "2026/21");
    EXPECT_EQ(Filas("SELECT Numero FROM ASIENTO ORDER BY Numero"), "12\n20\n21");
    EXPECT_EQ(Saldo("900000", 2026, 3), "7,7,7,7");
}

TEST_P(Contraasiento, UnaCopiaQueFallaNoDejaNada)
{
    Cuentas({"430001", "700000"});
    Asiento(2, {2026, 3, 10}, {{"430001", 100, 0, ""}, {"700000", 0, 100, ""}});
    const QString antes = Saldos();
    Averia("APUNTE", "INSERT", "NEW.NumeroApunte = 2");
    {
        TTransaccion t(sesion->Database);
        EXPECT_TRUE(conta->ContabilizarContraasiento(2026, 2, InicioDia({2026, 3, 20})).startsWith("Error: "));
        EXPECT_FALSE(t.Confirmar());
    }
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ASIENTO"), "1");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "2");
    EXPECT_EQ(Saldos(), antes);
    // Without an open transaction it rolls back its own.
    EXPECT_TRUE(conta->ContabilizarContraasiento(2026, 2, InicioDia({2026, 3, 20})).startsWith("Error: "));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "2");
    EXPECT_TRUE(conta->ContabilizarContraasiento(2026, 77, InicioDia({2026, 3, 20})).startsWith("Error: "));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ASIENTO"), "1");
}

// Regenerating every balance of the exercise from the journal gives the balances the postings
// built line by line, over accounts, groups and months.
TEST_P(Contraasiento, RegeneracionIgualAIncremental)
{
    ParametroConta("MesInicioEjercicio", 4);
    const QStringList cuentas{"430001", "430002", "431000", "572000", "700000", "705001"};
    Cuentas(cuentas + QStringList{"4", "43", "430", "57", "7", "70"});
    QRandomGenerator azar(85);
    for (int asiento = 2; asiento < 30; ++asiento) {
        const QDate fecha = QDate(2026, 4, 1).addDays(int(azar.bounded(365)));
        const int importe = int(azar.bounded(1, 1000));
        Asiento(asiento, fecha,
                {{cuentas[int(azar.bounded(cuentas.size()))], importe, 0, ""},
                 {cuentas[int(azar.bounded(cuentas.size()))], 0, importe, ""}});
        if (azar.bounded(5) == 0) {
            EXPECT_TRUE(conta->EliminarAsiento(2026, asiento));
        }
    }
    ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
    const QString incremental = Saldos();
    Ejecutar("UPDATE SALDO SET SaldoD1 = 999, SaldoH7 = 5, SaldoD13 = 1, SaldoH13 = 2");
    ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
    EXPECT_EQ(Saldos(), incremental);
    // One account and the groups above it.
    Ejecutar("UPDATE SALDO SET SaldoD1 = 999, SaldoH7 = 5 WHERE CodigoCuenta IN ('430001', '43', '4', '572000')");
    ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "430001"));
    EXPECT_EQ(Filas("SELECT CodigoCuenta FROM SALDO WHERE SaldoD1 = 999"), "572000");
}

// Whatever a balance row went wrong by, regenerating mends it in one pass: a detail account the
// journal does not move, a group with no account below, months left NULL, a year that is not
// the sum of its months, a line whose code differs from the chart's in case, lines on the
// exercise's first and last days. A list mends its accounts and the groups above them only; a
// regeneration that fails half-way leaves every row as it was.
TEST_P(Contraasiento, RegeneracionReparaSaldosAveriados)
{
    ParametroConta("MesInicioEjercicio", 4);
    Cuentas({"4", "43", "430", "430001", "43000A", "5", "57", "7", "70", "700000", "705001", "7B", "7b0001"});
    Asiento(2, {2026, 4, 1}, {{"430001", 120, 0, ""}, {"700000", 0, 120, ""}});
    Asiento(3, {2026, 9, 30}, {{"43000a", 35, 0, ""}, {"700000", 0, 35, ""}});
    Asiento(4, {2027, 3, 31}, {{"430001", 0, 7, ""}, {"43000A", 7, 0, ""}});
    Asiento(5, {2026, 5, 2}, {{"7B0001", 11, 0, ""}, {"700000", 0, 11, ""}});
    ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
    const QString sano = Saldos();
    struct TCaso
    {
        const char* averia;
        const char* cuentas;
        const char* sql;
    };
    const TCaso casos[] = {
        {"cuenta sin apuntes con importes", "705001", "UPDATE SALDO SET SaldoD2 = 4, SaldoH13 = 9 WHERE CodigoCuenta = '705001'"},
        {"grupo sin cuentas debajo", "Todo", "UPDATE SALDO SET SaldoD1 = 3, SaldoD13 = 3 WHERE CodigoCuenta IN ('5', '57')"},
        {"meses nulos", "430001", "UPDATE SALDO SET SaldoD1 = NULL, SaldoH12 = NULL WHERE CodigoCuenta IN ('430001', '43', '4')"},
        {"año distinto de los meses", "Todo", "UPDATE SALDO SET SaldoD13 = 1, SaldoH13 = 2"},
        {"código en otra caja", "43000a", "UPDATE SALDO SET SaldoD6 = 0, SaldoD13 = 0 WHERE CodigoCuenta IN ('43000A', '430')"},
        {"grupo en otra caja que sus cuentas", "Todo", "UPDATE SALDO SET SaldoD2 = 0, SaldoH13 = 1 WHERE CodigoCuenta IN ('7B', '7')"},
        {"grupo pedido por su código", "43", "UPDATE SALDO SET SaldoD1 = 5, SaldoH12 = 5 WHERE CodigoCuenta IN ('43', '4')"},
        {"todo a ceros", "Todo", "UPDATE SALDO SET SaldoD1 = 0, SaldoH1 = 0, SaldoD12 = 0, SaldoH12 = 0, SaldoD13 = 0, SaldoH13 = 0"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.averia);
        Ejecutar(c.sql);
        ASSERT_NE(Saldos(), sano);
        ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, c.cuentas));
        EXPECT_EQ(Saldos(), sano);
    }
    EXPECT_EQ(Saldo("430001", 2026, 1), "120,0,120,7");
    EXPECT_EQ(Saldo("43", 2026, 12), "7,7,162,7");
    EXPECT_EQ(Saldo("57", 2026, 1), "0,0,0,0");
    EXPECT_EQ(Saldo("7B", 2026, 2), "11,0,11,0");

    // A list leaves what it does not name, even when it is wrong.
    Ejecutar("UPDATE SALDO SET SaldoD1 = 999 WHERE CodigoCuenta IN ('705001', '70', '57', '430001')");
    ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "705001"));
    EXPECT_EQ(Filas("SELECT CodigoCuenta FROM SALDO WHERE SaldoD1 = 999 ORDER BY CodigoCuenta"), "430001\n57");
    ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
    EXPECT_EQ(Saldos(), sano);

    // The groups' statement fails after the accounts' has run: nothing is left changed.
    RegeneracionRechazadaLoDejaTodo("NEW.CodigoCuenta = '57'");
}

// Lines of the exercise dated outside its months (kept under the wrong exercise) count in no
// balance, whichever rows are asked for; and a refused write of an account's row leaves every
// balance as it was.
TEST_P(Contraasiento, RegeneracionSoloDeLasFechasDelEjercicio)
{
    EjercicioDesdeAbril({2027, 3, 31});
    const QString sano = Saldos();
    Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, CodigoCuenta, "
             "ImporteDebe, ImporteHaber) VALUES (2026, 2, 3, '2026-03-31 23:59:59', 1, '430001', 5, 0), "
             "(2026, 2, 4, '2027-04-01 00:00:00', 1, '700000', 0, 6)");
    RegeneracionDevuelve(sano, {"Todo", "430001,700000"});
    EXPECT_EQ(Saldo("430001", 2026, 12), "0,8,120,8");

    RegeneracionRechazadaLoDejaTodo("NEW.CodigoCuenta = '430001'");
}

// A line whose account is no detail account (a group's code, or a code longer than the chart's
// accounts) counts in no balance, whether every row or a list of accounts is regenerated.
TEST_P(Contraasiento, RegeneracionSoloDeCuentasDeDetalle)
{
    EjercicioDesdeAbril({2026, 6, 15});
    const QString sano = Saldos();
    const struct
    {
        int apunte;
        const char* cuenta;
    } casos[] = {{3, "43"}, {4, "4300011"}, {5, "4"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cuenta);
        Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, CodigoCuenta, "
                 "ImporteDebe, ImporteHaber) VALUES (2026, 3, ?, ?, 1, ?, 5, 0)",
                 {caso.apunte, InicioDia({2026, 6, 15}), QString::fromLatin1(caso.cuenta)});
        RegeneracionDevuelve(sano, {"Todo", "430001,700000"});
    }
    EXPECT_EQ(Saldo("43", 2026, 3), "0,8,120,8");
}

// Groups at some lengths only, with lengths between them that have no rows, or no group at all
// (a row whose code is longer than the accounts' is still cleared): regenerating gives back the
// balances the postings built, whole or for a list of accounts, by either way of summing.
TEST_P(Contraasiento, RegeneracionConGruposDeAlgunasLongitudes)
{
    const struct
    {
        const char* caso;
        QStringList grupos;
        QStringList listas;
        const char* larga; // a row longer than the accounts', at zero
    } casos[] = {
        {"longitudes 1 y 3", {"4", "430", "7"}, {"Todo", "430001,430002,700000"}, nullptr},
        {"solo la 2", {"43", "70"}, {"Todo", "430001,430002,700000"}, nullptr},
        {"de 1 a 5", {"4", "43", "430", "4300", "43000", "7"}, {"Todo", "430001,430002,700000"}, nullptr},
        {"ningún grupo", {}, {"Todo", "430001,430002,700000"}, nullptr},
        {"ningún grupo, una fila larga", {}, {"Todo"}, "4300011"},
        {"un grupo, una fila larga", {"43"}, {"Todo"}, "4300011"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        for (const char* tabla : {"SALDO", "PRESPUES", "APUNTE", "ASIENTO", "CUENTA"})
            Ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
        Cuentas(caso.grupos + QStringList{"430001", "430002", "700000"});
        Asiento(2, {2026, 1, 10}, {{"430001", 120, 0, ""}, {"700000", 0, 120, ""}});
        Asiento(3, {2026, 5, 2}, {{"430002", 35, 0, ""}, {"430001", 0, 15, ""}, {"700000", 0, 20, ""}});
        ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
        if (caso.larga)
            Ejecutar("INSERT INTO SALDO (CodigoCuenta, Ejercicio) VALUES (?, 2026)", {QString::fromLatin1(caso.larga)});
        const QString incremental = Saldos();
        ASSERT_NO_FATAL_FAILURE(RegeneracionDeAmbasManeras([&] { EXPECT_EQ(Saldos(), incremental); }));
        for (const QString& lista : caso.listas) {
            SCOPED_TRACE(qPrintable(lista));
            Ejecutar("UPDATE SALDO SET SaldoD1 = 1, SaldoH5 = 7, SaldoH13 = 2");
            ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, lista));
            EXPECT_EQ(Saldos(), incremental);
        }
    }
}

// Accounts of one digit: no length is shorter, no row is a group, and regenerating gives back
// the balances the postings built.
TEST_P(Contraasiento, RegeneracionConCuentasDeUnDigito)
{
    ParametroConta("DigitosCuentas", 1);
    Cuentas({"4", "7"});
    Asiento(2, {2026, 1, 10}, {{"4", 120, 0, ""}, {"7", 0, 120, ""}});
    Asiento(3, {2026, 5, 2}, {{"7", 15, 0, ""}, {"4", 0, 15, ""}});
    ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
    const QString incremental = Saldos();
    ASSERT_NO_FATAL_FAILURE(RegeneracionDeAmbasManeras([&] { EXPECT_EQ(Saldos(), incremental); }));
    RegeneracionDevuelve(incremental, {"Todo", "4,7"});
}

// Whatever a balance row went wrong by, regenerating leaves the table exactly as a
// regeneration that rewrites every row it covers (those rows first put out of reach of any sum,
// NULL in every balance): already right, wrong amounts, a missing row, a row of an account with
// no lines or outside the chart, a month with no lines given an amount, every level of group,
// and a list of accounts with the groups above them. Amounts with cents sum to the same cent.
// A row whose values do not change is not written (on PostgreSQL it keeps its row version).
TEST_P(Contraasiento, RegeneracionIgualQueReescribirCadaFila)
{
    ParametroConta("MesInicioEjercicio", 4);
    Cuentas({"4", "43", "430", "430001", "430002", "5", "57", "572000", "7", "70", "700000"});
    Asiento(2, {2026, 4, 1}, {{"430001", 120, 0, ""}, {"700000", 0, 120, ""}});
    Asiento(3, {2026, 9, 30}, {{"430002", 35, 0, ""}, {"700000", 0, 35, ""}});
    Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, CodigoCuenta, "
             "ImporteDebe, ImporteHaber) VALUES (2026, 3, 3, ?, 1, '430002', 0.1, 0), (2026, 3, 4, ?, 1, '430002', "
             "0.2, 0), (2026, 3, 5, ?, 1, '700000', 0, 0.3)",
             {InicioDia({2026, 9, 30}), InicioDia({2026, 10, 2}), InicioDia({2026, 10, 2})});
    ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
    ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
    QStringList nulos;
    for (int m = 1; m <= 13; ++m)
        nulos << QStringLiteral("SaldoD%1 = NULL, SaldoH%1 = NULL").arg(m);
    // Each row by its code: its values as stored, each with its type; on PostgreSQL its version.
    auto filas = [&](const char* columnas) {
        QMap<QString, QString> porCodigo;
        const TSqlResult r = Empresa().Execute(QStringLiteral("SELECT CodigoCuenta, ") + QLatin1String(columnas) +
                                               QStringLiteral(" FROM SALDO WHERE Ejercicio = 2026"));
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows) {
            QString v;
            for (int i = 1; i < f.size(); ++i)
                v += QString::fromLatin1(f[i].typeName()) + QLatin1Char(':') +
                     (f[i].typeId() == QMetaType::Double ? QString::number(f[i].toDouble(), 'g', 17) : f[i].toString()) +
                     QLatin1Char(' ');
            porCodigo.insert(f[0].toString(), v);
        }
        return porCodigo;
    };
    const char* saldos = "SaldoOrigen, SaldoD1, SaldoH1, SaldoD2, SaldoH2, SaldoD3, SaldoH3, SaldoD4, SaldoH4, "
                         "SaldoD5, SaldoH5, SaldoD6, SaldoH6, SaldoD7, SaldoH7, SaldoD8, SaldoH8, SaldoD9, SaldoH9, "
                         "SaldoD10, SaldoH10, SaldoD11, SaldoH11, SaldoD12, SaldoH12, SaldoD13, SaldoH13";
    const struct
    {
        const char* averia;
        const char* cuentas;
        std::vector<const char*> sql;
        const char* cubiertas; // the rows the list rewrites; every row for "Todo"
    } casos[] = {
        {"ya correctos", "Todo", {}, nullptr},
        {"ya correctos, una lista", "430001", {}, "'430001', '430', '43', '4'"},
        {"importes equivocados", "Todo",
         {"UPDATE SALDO SET SaldoD6 = 7, SaldoH13 = 0 WHERE CodigoCuenta IN ('430002', '43', '7')"}, nullptr},
        {"fila que falta", "Todo", {"DELETE FROM SALDO WHERE CodigoCuenta = '430002'"}, nullptr},
        {"cuenta sin apuntes", "Todo", {"UPDATE SALDO SET SaldoD2 = 4, SaldoH13 = 9 WHERE CodigoCuenta = '572000'"},
         nullptr},
        {"cuenta fuera del plan", "Todo",
         {"DELETE FROM SALDO WHERE CodigoCuenta = '439999'",
          "INSERT INTO SALDO (CodigoCuenta, Ejercicio, SaldoD1, SaldoH13) VALUES ('439999', 2026, 5, 5)"},
         nullptr},
        {"mes sin apuntes", "Todo", {"UPDATE SALDO SET SaldoH5 = 3, SaldoD11 = 0.1 WHERE CodigoCuenta IN ('430001', '4')"},
         nullptr},
        {"grupos de cada nivel", "Todo",
         {"UPDATE SALDO SET SaldoD7 = 1, SaldoH7 = 1 WHERE CodigoCuenta IN ('4', '43', '430', '5', '57')"}, nullptr},
        {"una lista", "430001",
         {"UPDATE SALDO SET SaldoD1 = 2, SaldoH7 = 5 WHERE CodigoCuenta IN ('430001', '43', '700000', '5')"},
         "'430001', '430', '43', '4'"},
    };
    // PostgreSQL sums the lines by account and month first, or by account alone, as the lines to
    // each row decide: each case through both, forced (SQLite has one way).
    const double umbral = TMDContabilidad::ApuntesPorSaldoAgrupandoMeses;
    const auto restaurar = qScopeGuard([umbral] { TMDContabilidad::ApuntesPorSaldoAgrupandoMeses = umbral; });
    // Each case's table as the first way left it, which the second must leave too.
    QList<QMap<QString, QString>> primeras;
    for (const double forzado : {0.0, std::numeric_limits<double>::infinity()}) {
        // Each way from the same table: the row outside the chart a case leaves goes.
        Ejecutar("DELETE FROM SALDO WHERE CodigoCuenta = '439999'");
        for (const auto& caso : casos) {
            SCOPED_TRACE(forzado == 0 ? "por cuenta y mes" : "por cuenta");
            SCOPED_TRACE(caso.averia);
            TMDContabilidad::ApuntesPorSaldoAgrupandoMeses = forzado;
            // The engine's count of the tables' rows, which the choice reads.
            if (Pg())
                ASSERT_TRUE(Empresa().ExecuteNative("ANALYZE APUNTE, SALDO").ok);
            for (const char* sql : caso.sql)
                Ejecutar(QString::fromLatin1(sql));
            const QMap<QString, QString> antes = filas(saldos);
            const QMap<QString, QString> versiones = Pg() ? filas("CAST(xmin AS TEXT)") : QMap<QString, QString>();
            const qint64 escritas = Pg() ? 0 : Leer("SELECT total_changes()").toLongLong();
            ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, caso.cuentas));
            const QMap<QString, QString> regeneradas = filas(saldos);
            const qsizetype n = &caso - casos;
            if (primeras.size() > n)
                EXPECT_EQ(regeneradas, primeras[n]);
            else
                primeras << regeneradas;
            qint64 cambiadas = 0;
            for (auto it = regeneradas.cbegin(); it != regeneradas.cend(); ++it)
                cambiadas += *it != antes.value(it.key());
            if (Pg()) {
                const QMap<QString, QString> nuevas = filas("CAST(xmin AS TEXT)");
                for (auto it = regeneradas.cbegin(); it != regeneradas.cend(); ++it)
                    EXPECT_EQ(nuevas.value(it.key()) != versiones.value(it.key()), *it != antes.value(it.key()))
                        << qPrintable(it.key());
            } else {
                EXPECT_EQ(Leer("SELECT total_changes()").toLongLong() - escritas, cambiadas);
            }
            // The same spoiling again, then every row covered rewritten.
            for (const char* sql : caso.sql)
                Ejecutar(QString::fromLatin1(sql));
            Ejecutar(QStringLiteral("UPDATE SALDO SET ") + nulos.join(QStringLiteral(", ")) +
                     (caso.cubiertas ? QStringLiteral(" WHERE CodigoCuenta IN (") + QLatin1String(caso.cubiertas) +
                                           QLatin1Char(')')
                                     : QString()));
            ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, caso.cuentas));
            EXPECT_EQ(regeneradas, filas(saldos));
            // Mended for the next case.
            ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
            ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
        }
    }
    EXPECT_EQ(Saldo("430002", 2026, 7), "0.2,0,35.3,0");
    EXPECT_EQ(Saldo("43", 2026, 6), "35.1,0,155.3,0");
}

// On PostgreSQL the balances a regeneration mends are rewritten in their own pages: SALDO is
// created with room in each page, so the new version of a row stays beside the old one and the
// primary key, whose every comparison folds both codes, gets no entry for it. A chart of 400
// accounts fills several pages; a tenth of its rows spoilt, then regenerated.
TEST_P(Contraasiento, RegeneracionReescribeCadaSaldoEnSuPagina)
{
    if (!Pg())
        GTEST_SKIP() << "the pages of the server's tables: PostgreSQL";
    QStringList cuentas{"4", "43"};
    for (int i = 0; i < 400; ++i)
        cuentas << QStringLiteral("43%1").arg(i, 4, 10, QLatin1Char('0'));
    Cuentas(cuentas);
    ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
    // Each row's place: its page and its slot in the page.
    auto lugares = [&] {
        QMap<QString, QString> porCodigo;
        const TSqlResult r = Empresa().Execute("SELECT CodigoCuenta, CAST(ctid AS TEXT) FROM SALDO WHERE Ejercicio = 2026");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows)
            porCodigo.insert(f[0].toString(), f[1].toString());
        return porCodigo;
    };
    auto pagina = [](const QString& lugar) { return lugar.section(QLatin1Char(','), 0, 0).mid(1).toInt(); };
    Ejecutar("UPDATE SALDO SET SaldoD4 = 1 WHERE CodigoCuenta LIKE '%7' OR CodigoCuenta = '43'");
    const QMap<QString, QString> antes = lugares();
    ASSERT_EQ(antes.size(), 402);
    int ultima = 0;
    for (const QString& lugar : antes)
        ultima = std::max(ultima, pagina(lugar));
    EXPECT_GT(ultima, 2) << "the rows fill several pages";
    ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
    const QMap<QString, QString> despues = lugares();
    int reescritas = 0;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        const bool averiada = it.key().endsWith(QLatin1Char('7')) || it.key() == QLatin1String("43");
        reescritas += averiada;
        EXPECT_EQ(despues.value(it.key()) != *it, averiada);
        EXPECT_EQ(pagina(despues.value(it.key())), pagina(*it));
    }
    EXPECT_EQ(reescritas, 41);
    EXPECT_EQ(Saldo("430017", 2026, 4), "0,0,0,0");
    EXPECT_EQ(Saldo("43", 2026, 4), "0,0,0,0");
}

// Amounts too large for the server to sum as whole hundred-millionths in 64 bits (one line
// alone), or near it (a month's lines of one account together, whose sum is larger), or, by
// account alone, whose sizes together reach 2^53 hundred-millionths (the whole numbers a double
// holds exactly; the account's other debits are 120), with hundred-millionths of their own
// beside: the balances are the exact sums all the same, to the last decimal the columns keep,
// summing by account and month first or by account alone, each way trying whole units first.
// (SQLite sums in this process, in one way for every amount.)
TEST_P(Contraasiento, RegeneracionConImportesMuyGrandes)
{
    if (!Pg())
        GTEST_SKIP() << "the server's sums in whole units: PostgreSQL";
    EjercicioDesdeAbril({2026, 6, 15});
    const struct
    {
        const char* caso;
        std::vector<const char*> importes;
        const char* saldo; // June's debit and credit, the year's, as the server writes them
        // Whether the decimal sums run after the whole units': one statement more. By account
        // and month first (a month's sum of one account is a whole number of its own, under
        // 2^63), then by account alone (the sizes of an account's debits together under 2^53).
        int decimalesPorMes, decimalesPorCuenta;
    } casos[] = {
        {"caben", {"0.00000001", "92233720368"}, "92233720368.00000001 0 92233720488.00000001 8", 0, 1},
        {"un apunte", {"92233720369", "-0.00000001"}, "92233720368.99999999 0 92233720488.99999999 8", 1, 1},
        {"un mes", {"60000000000.5", "60000000000.00000001"}, "120000000000.50000001 0 120000000120.50000001 8", 1, 1},
        {"negativo", {"-100000000000.12345678"}, "-100000000000.12345678 0 -99999999880.12345678 8", 1, 1},
        {"bajo 2^53", {"90071872.5", "0.04740991"}, "90071872.54740991 0 90071992.54740991 8", 0, 0},
        {"desde 2^53", {"90071872.5", "0.04740992"}, "90071872.54740992 0 90071992.54740992 8", 0, 1},
        {"2^53 en negativos", {"-90071872.5", "-0.04740992"}, "-90071872.54740992 0 -90071752.54740992 8", 0, 1},
    };
    const double umbral = TMDContabilidad::ApuntesPorSaldoAgrupandoMeses;
    const auto restaurar = qScopeGuard([umbral] { TMDContabilidad::ApuntesPorSaldoAgrupandoMeses = umbral; });
    for (const double forzado : {0.0, std::numeric_limits<double>::infinity()}) {
        TMDContabilidad::ApuntesPorSaldoAgrupandoMeses = forzado;
        qint64 sentencias = -1; // the regeneration's statements on whole units alone
        for (const auto& caso : casos) {
            SCOPED_TRACE(forzado == 0 ? "por cuenta y mes" : "por cuenta");
            SCOPED_TRACE(caso.caso);
            Ejecutar("DELETE FROM APUNTE WHERE NumeroAsiento = 9");
            int apunte = 0;
            for (const char* importe : caso.importes)
                Ejecutar(QStringLiteral("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, "
                                        "NumeroDiario, CodigoCuenta, ImporteDebe, ImporteHaber) VALUES (2026, 9, ?, ?, "
                                        "1, '430001', ") + QLatin1String(importe) + QStringLiteral(", 0)"),
                         {++apunte, InicioDia({2026, 6, 20})});
            if (Pg())
                ASSERT_TRUE(Empresa().ExecuteNative("ANALYZE APUNTE, SALDO").ok);
            Ejecutar("UPDATE SALDO SET SaldoD3 = 1, SaldoH13 = 2");
            const qint64 antes = Empresa().StatementCount();
            ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
            const qint64 decimales = forzado == 0 ? caso.decimalesPorMes : caso.decimalesPorCuenta;
            if (sentencias < 0)
                sentencias = Empresa().StatementCount() - antes - decimales;
            EXPECT_EQ(Empresa().StatementCount() - antes, sentencias + decimales);
            for (const char* codigo : {"430001", "43", "4"}) {
                SCOPED_TRACE(codigo);
                EXPECT_EQ(Leer("SELECT CAST(SaldoD3 AS TEXT) || ' ' || CAST(SaldoH3 - 8 AS TEXT) || ' ' || "
                               "CAST(SaldoD13 AS TEXT) || ' ' || CAST(SaldoH13 AS TEXT) FROM SALDO WHERE "
                               "Ejercicio = 2026 AND CodigoCuenta = ?",
                               {QString::fromLatin1(codigo)})
                              .toString()
                              .remove(QRegularExpression(QStringLiteral("\\.0+\\b"))),
                          QLatin1String(caso.saldo));
            }
            EXPECT_EQ(Saldo("700000", 2026, 3), "8,0,8,120");
        }
    }
}

// Lines on the first and the last second of each month of an exercise from April count in that
// month alone, and every one in the year, summing by account and month first or by account alone.
TEST_P(Contraasiento, RegeneracionCadaMesEnSuColumna)
{
    ParametroConta("MesInicioEjercicio", 4);
    Cuentas({"4", "43", "430001"});
    QStringList esperados;
    for (int mes = 1; mes <= 12; ++mes) {
        const QDate primero = QDate(2026, 4, 1).addMonths(mes - 1);
        const QDateTime ultimo = InicioDia(primero.addMonths(1)).addSecs(-1);
        Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, CodigoCuenta, "
                 "ImporteDebe, ImporteHaber) VALUES (2026, 2, ?, ?, 1, '430001', ?, 0), (2026, 2, ?, ?, 1, '430001', "
                 "0, ?)",
                 {2 * mes, InicioDia(primero), mes, 2 * mes + 1, ultimo, 100 * mes});
        esperados << QStringLiteral("%1,%2,78,7800").arg(mes).arg(100 * mes);
    }
    ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
    ASSERT_NO_FATAL_FAILURE(RegeneracionDeAmbasManeras([&] {
        for (const char* codigo : {"430001", "43", "4"}) {
            SCOPED_TRACE(codigo);
            for (int mes = 1; mes <= 12; ++mes)
                EXPECT_EQ(Saldo(QString::fromLatin1(codigo), 2026, mes), esperados[mes - 1]) << mes;
        }
    }));
}

// Lines whose code is written in another case than the account's count in that account, as the
// column compares codes: ASCII letters in either case, Ñ and ñ, accented letters (which stay
// apart from the same letter without its accent), and the letters whose lower case is an ASCII
// one (KELVIN SIGN, LATIN CAPITAL I WITH DOT ABOVE), in an account and in a group, summing by
// account and month first or by account alone, from spoiled rows. Each row holds the sums of the
// lines the column finds equal to its code.
TEST_P(Contraasiento, RegeneracionAgrupaCodigosComoLaColumna)
{
    const QString kelvin = QString(QChar(0x212A)), iPunto = QString(QChar(0x0130));
    const QString ene = QString(QChar(0x00D1)), ene2 = QString(QChar(0x00F1));
    const QString eAcento = QString(QChar(0x00C9)), eAcento2 = QString(QChar(0x00E9));
    const QStringList detalle{"43ABcd", "43KILO", "43" + iPunto + "BIS", "43" + eAcento + "XIT", "4" + ene + "A" + ene + "A1"};
    Cuentas(QStringList{"4", "43", "4" + ene} + detalle);
    const struct
    {
        QString cuenta;
        int mes, debe, haber;
    } lineas[] = {
        {"43abCD", 1, 1, 0}, {"43ABCD", 2, 2, 0}, {"43abcd", 3, 0, 4},
        {"43" + kelvin + "ILO", 4, 8, 0}, {"43kilo", 5, 16, 0},
        {"43ibis", 6, 32, 0}, {"43" + iPunto + "bis", 7, 0, 64}, {"43IBIS", 8, 0, 128},
        {"43" + eAcento2 + "xit", 9, 256, 0}, {"43EXIT", 10, 512, 0},
        {"4" + ene2 + "a" + ene2 + "a1", 11, 1024, 0}, {"4" + ene + "A" + ene2 + "A1", 12, 0, 2048},
    };
    int apunte = 0;
    for (const auto& l : lineas)
        Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, CodigoCuenta, "
                 "ImporteDebe, ImporteHaber) VALUES (2026, 2, ?, ?, 1, ?, ?, ?)",
                 {++apunte, InicioDia({2026, l.mes, 15}), l.cuenta, l.debe, l.haber});
    ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
    // A row's lines of a month as the column finds them (0 for the year), "debit,credit".
    auto suma = [&](const QString& codigo, int mes) {
        return Filas(QStringLiteral("SELECT COALESCE(SUM(ImporteDebe), 0), COALESCE(SUM(ImporteHaber), 0) FROM "
                                    "APUNTE WHERE Ejercicio = 2026 AND CodigoCuenta = ?") +
                         (mes > 0 ? QStringLiteral(" AND Fecha >= ? AND Fecha < ?") : QString()),
                     mes > 0 ? QVariantList{codigo, InicioDia({2026, mes, 1}), InicioDia(QDate(2026, mes, 1).addMonths(1))}
                             : QVariantList{codigo});
    };
    ASSERT_NO_FATAL_FAILURE(RegeneracionDeAmbasManeras([&] {
        for (const QString& codigo : detalle) {
            SCOPED_TRACE(qPrintable(codigo));
            for (int mes = 1; mes <= 12; ++mes)
                EXPECT_EQ(Saldo(codigo, 2026, mes), suma(codigo, mes) + QLatin1Char(',') + suma(codigo, 0)) << mes;
        }
        // Those the comparison of every engine settles, outright.
        EXPECT_EQ(Saldo("43ABCD", 2026, 3), "0,4,3,4");
        EXPECT_EQ(Saldo("43" + eAcento2 + "xit", 2026, 9), "256,0,256,0");
        EXPECT_EQ(Saldo("4" + ene2 + "a" + ene2 + "a1", 2026, 12), "0,2048,1024,2048");
        EXPECT_EQ(Saldo("4" + ene2, 2026, 11), "1024,0,1024,2048");
        // The group holds its accounts' lines, 43EXIT's in none: debits 1 + 2, 8 + 16 (the KELVIN
        // SIGN's line and 43kilo), 256; credits 4 and the line of the dotted capital I's account,
        // 64, with PostgreSQL's 32 and 128 of the ASCII lower case (debit and credit).
        EXPECT_EQ(Saldo("43", 2026, 10), Pg() ? "0,0,315,196" : "0,0,283,68");
    }));
    // On PostgreSQL the column lowers codes through the server's wide characters: the two
    // letters count in the account of their ASCII lower case.
    if (Pg()) {
        EXPECT_EQ(Saldo("43KILO", 2026, 4), "8,0,24,0");
        EXPECT_EQ(Saldo("43" + iPunto + "BIS", 2026, 7), "0,64,32,192");
    }
}

// The server settings the regeneration takes for its own statements end with its transaction:
// the connection's next statements are planned and given memory as before it.
TEST_P(Contraasiento, RegeneracionNoDejaAjustesDelServidor)
{
    if (!Pg())
        GTEST_SKIP() << "settings of the server: PostgreSQL";
    EjercicioDesdeAbril({2026, 6, 15});
    const char* ajustes = "SELECT current_setting('work_mem') || ' ' || current_setting('plan_cache_mode')";
    const QString antes = Leer(ajustes).toString(), sano = Saldos();
    // More runs than the server plans a prepared statement for before it may keep one plan.
    for (int ronda = 0; ronda < 7; ++ronda) {
        SCOPED_TRACE(ronda);
        Ejecutar("UPDATE SALDO SET SaldoD1 = 1, SaldoH13 = 2");
        ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
        EXPECT_EQ(Leer(ajustes).toString(), antes);
        EXPECT_EQ(Saldos(), sano);
    }
    EXPECT_EQ(Saldo("4", 2026, 3), "0,8,120,8");
}

// A line's date kept as a date alone ("yyyy-mm-dd", as another program may write it) falls in
// the same month, or outside the exercise, as the same instant written in full: at the
// exercise's first day, in a month, and the day before the exercise.
TEST_P(Contraasiento, RegeneracionConFechasEscritasDeOtraForma)
{
    EjercicioDesdeAbril({2026, 6, 15});
    Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, CodigoCuenta, "
             "ImporteDebe, ImporteHaber) VALUES (2026, 3, 3, ?, 1, '430001', 5, 0)",
             {InicioDia({2026, 3, 31})});
    ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
    const QString enteras = Saldos();
    EXPECT_EQ(Saldo("430001", 2026, 3), "0,8,120,8");
    const struct
    {
        int asiento, apunte;
        const char* fecha;
    } casos[] = {{2, 1, "2026-04-01"}, {3, 1, "2026-06-15"}, {3, 3, "2026-03-31"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fecha);
        Ejecutar("UPDATE APUNTE SET Fecha = ? WHERE NumeroAsiento = ? AND NumeroApunte = ?",
                 {QString::fromLatin1(caso.fecha), caso.asiento, caso.apunte});
        Ejecutar("UPDATE SALDO SET SaldoD1 = 1, SaldoH13 = 2");
        ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
        EXPECT_EQ(Saldos(), enteras);
    }
}

// A text in the form of a date-time that is no real one (a letter in the day, 30 February, hour
// 24), as another program may have left in SQLite (PostgreSQL's column refuses it), counts in
// the month where the engine's own date order puts it, as the engine's comparison of the text
// with the months' first days does.
TEST_P(Contraasiento, RegeneracionConFechasQueNoSonFechas)
{
    if (Pg())
        GTEST_SKIP() << "a timestamp column holds no such text: SQLite";
    EjercicioDesdeAbril({2026, 6, 15});
    const struct
    {
        const char* fecha;
        int mes;
        const char* saldo;
    } casos[] = {{"2026-05-1x 00:00:00", 2, "5,0,125,8"},
                 {"2026-02-30 10:00:00", 2, "0,0,120,8"},
                 {"2026-06-15 24:00:00", 3, "5,8,125,8"},
                 {"2026-04-01 00:0a:00", 1, "125,0,125,8"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fecha);
        Ejecutar("DELETE FROM APUNTE WHERE NumeroAsiento = 3 AND NumeroApunte = 3");
        Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, CodigoCuenta, "
                 "ImporteDebe, ImporteHaber) VALUES (2026, 3, 3, ?, 1, '430001', 5, 0)",
                 {QString::fromLatin1(caso.fecha)});
        Ejecutar("UPDATE SALDO SET SaldoD1 = 1, SaldoH13 = 2");
        ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
        EXPECT_EQ(Saldo("430001", 2026, caso.mes), caso.saldo);
        EXPECT_EQ(Saldo("4", 2026, caso.mes), caso.saldo);
    }
}

TEST_P(Contraasiento, SaldosInexistentes)
{
    Cuentas({"430001", "43"});
    EXPECT_TRUE(conta->CrearSaldosInexistentes(2026));
    EXPECT_EQ(Filas("SELECT CodigoCuenta, SaldoD5, SaldoH13 FROM SALDO ORDER BY CodigoCuenta"), "43,0,0\n430001,0,0");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM PRESPUES"), "2");
    EXPECT_TRUE(conta->CrearSaldosInexistentes(2026));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM SALDO"), "2");
}

TEST_P(Contraasiento, CambiosYAperturas)
{
    ParametroConta("CodigoConceptoDifCambio", 9);
    EXPECT_EQ(conta->GetUltimoCambio("EMITIDA", "2026/5", "430001"), 1);
    Ejecutar("INSERT INTO EMITIDA (Ejercicio, NumeroDocumento, Cambio) VALUES (2026, 5, 1.25)");
    EXPECT_EQ(conta->GetUltimoCambio("EMITIDA", "2026/5", "430001"), 1.25);
    Ejecutar("INSERT INTO APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, CodigoConcepto, NumeroDocumento, "
             "CodigoCuenta, Observaciones) VALUES (2026, 2, 1, ?, 9, '2026/5', '430001', 'Cambio: 1,3'), "
             "(2026, 3, 1, ?, 9, '2026/5', '430001', 'Cambio: 1,4')",
             {InicioDia({2026, 2, 1}), InicioDia({2026, 3, 1})});
    EXPECT_EQ(conta->GetUltimoCambio("EMITIDA", "2026/5", "430001"), 1.4);
    EXPECT_EQ(conta->GetUltimoCambio("FACTURA; DROP TABLE X", "2026/6", "430001"), 1);

    EXPECT_FALSE(conta->HayRegistroImporteOrigen(2, 1.1));
    ParametroConta("RegistrarImporteOrigen", "SI");
    EXPECT_TRUE(conta->HayRegistroImporteOrigen(2, 1.1));
    EXPECT_FALSE(conta->HayRegistroImporteOrigen(1, 1.1)); // the base currency
    EXPECT_FALSE(conta->HayRegistroImporteOrigen(0, 1.1));
    EXPECT_FALSE(conta->HayRegistroImporteOrigen(2, 0));

    EXPECT_EQ(conta->GetFechaUltimaApertura(2026, {2026, 6, 1}), QDate(2026, 1, 1)); // no entries
    Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, Tipo) VALUES (2026, 5, ?, 'Normal'), "
             "(2026, 1, ?, 'Apertura'), (2027, 1, ?, 'Apertura')",
             {InicioDia({2026, 1, 20}), InicioDia({2026, 2, 1}), InicioDia({2027, 1, 1})});
    EXPECT_EQ(conta->GetFechaUltimaApertura(2026, {2026, 6, 1}), QDate(2026, 2, 1));
    EXPECT_EQ(conta->GetFechaUltimaApertura(2026, {2026, 1, 25}), QDate(2026, 1, 20));
}

// A counter-entry gives back what an entry took and deleting an entry takes back its own,
// whatever its lines: none, one, a few on accounts and months of their own, more accounts
// than one balance statement writes. The balances after the counter-entry are those
// regenerated from the journal; deleting both entries leaves the balances as they were.
TEST_P(Contraasiento, ContraasientoYEliminacionDeCualquierTamano)
{
    QStringList cuentas;
    for (int i = 0; i < 130; ++i)
        cuentas << QStringLiteral("43%1").arg(i, 4, 10, QLatin1Char('0'));
    Cuentas(cuentas + QStringList{"4", "43", "7", "700000"});
    ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
    const QDate fechas[] = {{2026, 1, 5}, {2026, 3, 10}, {2026, 11, 30}, {2026, 12, 31}};
    struct TCaso
    {
        const char* nombre;
        int lineas;
    };
    const TCaso casos[] = {{"sin líneas", 0}, {"una línea", 1}, {"varias", 7}, {"muchas cuentas", 270}};
    int numero = 2;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString antes = Saldos();
        const int asiento = numero;
        {
            TTransaccion t(sesion->Database);
            TMDContabilidad::TLotePosteo lote(*conta);
            ASSERT_EQ(conta->AgregarAsiento(2026, asiento, InicioDia({2026, 3, 10}), 1, "Normal"), asiento);
            for (int i = 0; i < c.lineas; ++i) {
                TMDContabilidad::TApunte a;
                a.Ejercicio = 2026;
                a.NumeroAsiento = asiento;
                a.Fecha = InicioDia(fechas[i % 4]);
                a.CodigoCuenta = i % 2 == 0 ? cuentas[(i / 2) % cuentas.size()] : QStringLiteral("700000");
                (i % 3 == 0 ? a.ImporteHaber : a.ImporteDebe) = TImporte::DeDouble(1 + i % 13);
                ASSERT_GT(conta->AgregarApunte(a), 0);
            }
            ASSERT_TRUE(lote.Grabar());
            ASSERT_TRUE(t.Confirmar());
        }
        {
            TTransaccion t(sesion->Database);
            EXPECT_EQ(conta->ContabilizarContraasiento(2026, asiento, InicioDia({2026, 6, 15})),
                      "2026/" + QString::number(asiento + 1));
            EXPECT_TRUE(t.Confirmar());
        }
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE WHERE NumeroAsiento = ?", {asiento + 1}),
                  QString::number(c.lineas));
        const QString incremental = Saldos();
        ASSERT_TRUE(conta->RegenerarSaldosCuentas(2026, "Todo"));
        EXPECT_EQ(Saldos(), incremental);
        EXPECT_TRUE(conta->EliminarAsiento(2026, asiento + 1));
        EXPECT_TRUE(conta->EliminarAsiento(2026, asiento));
        EXPECT_EQ(Saldos(), antes);
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0");
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM ASIENTO"), "0");
        numero += 2;
    }
}

// Cancelling and deleting an entry cost the same statements whatever its lines: the lines are
// read, copied or deleted by one statement each and their balances written per account and
// month through one posting run, not per line. Both sizes stay under the rows after which a
// run gathers the engine's figures (one statement more, whatever the rows).
TEST_P(Contraasiento, ContraasientoYEliminacionSinSentenciasPorLinea)
{
    Cuentas({"4", "43", "430001", "430002", "7", "700000"});
    ASSERT_TRUE(conta->CrearSaldosInexistentes(2026));
    struct TCoste
    {
        qint64 contraasiento = 0, eliminacion = 0;
    };
    const auto medir = [&](int asiento, int lineas) {
        QList<std::tuple<QString, int, int, QString>> apuntes;
        for (int i = 0; i < lineas; ++i)
            apuntes << (i % 2 == 0 ? std::tuple{QString(i % 4 == 0 ? "430001" : "430002"), 1 + i, 0, QString()}
                                   : std::tuple{QStringLiteral("700000"), 0, i, QString()});
        Asiento(asiento, {2026, 3, 10}, apuntes);
        TCoste c;
        qint64 antes = Empresa().StatementCount();
        {
            TTransaccion t(sesion->Database);
            EXPECT_EQ(conta->ContabilizarContraasiento(2026, asiento, InicioDia({2026, 6, 15})),
                      "2026/" + QString::number(asiento + 1));
            EXPECT_TRUE(t.Confirmar());
        }
        c.contraasiento = Empresa().StatementCount() - antes;
        antes = Empresa().StatementCount();
        EXPECT_TRUE(conta->EliminarAsiento(2026, asiento + 1));
        c.eliminacion = Empresa().StatementCount() - antes;
        EXPECT_TRUE(conta->EliminarAsiento(2026, asiento));
        return c;
    };
    const QString antes = Saldos();
    medir(2, 4); // the module's first counter-entry reads its parameters
    const TCoste pocas = medir(4, 4), muchas = medir(6, 44);
    EXPECT_EQ(muchas.contraasiento, pocas.contraasiento);
    EXPECT_EQ(muchas.eliminacion, pocas.eliminacion);
    EXPECT_LE(pocas.contraasiento, 10);
    EXPECT_LE(pocas.eliminacion, 8);
    EXPECT_EQ(Saldos(), antes);
}

// A posting run's balances find the chart's account whatever the case of the line's code, add
// to the row that is there and leave the months it does not move as they were (NULL among
// them); rows missing are created with zeros.
TEST_P(Contraasiento, LoteSobreFilasExistentesYMesesNulos)
{
    Cuentas({"4", "43", "43000a", "430001"});
    Ejecutar("INSERT INTO SALDO (CodigoCuenta, Ejercicio, SaldoD3, SaldoH3, SaldoD5, SaldoD13, SaldoH13) "
             "VALUES ('43000a', 2026, 1, 0, NULL, 1, 0)");
    {
        TTransaccion t(sesion->Database);
        TMDContabilidad::TLotePosteo lote(*conta);
        ASSERT_EQ(conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 10}), 1, "Normal"), 2);
        for (const auto& [cuenta, debe, haber] : {std::tuple{"430001", 10, 0}, std::tuple{"43000A", 0, 10}}) {
            TMDContabilidad::TApunte a;
            a.Ejercicio = 2026;
            a.NumeroAsiento = 2;
            a.Fecha = InicioDia({2026, 3, 10});
            a.CodigoCuenta = cuenta;
            a.ImporteDebe = debe;
            a.ImporteHaber = haber;
            ASSERT_GT(conta->AgregarApunte(a), 0);
        }
        EXPECT_TRUE(lote.Grabar());
        EXPECT_TRUE(t.Confirmar());
    }
    EXPECT_EQ(Saldo("43000a", 2026, 3), "1,10,1,10");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM SALDO WHERE CodigoCuenta = '43000a' AND SaldoD5 IS NULL"), "1");
    EXPECT_EQ(Saldo("430001", 2026, 3), "10,0,10,0");
    EXPECT_EQ(Saldo("43", 2026, 3), "10,10,10,10");
    EXPECT_EQ(Saldo("4", 2026, 5), "0,0,10,10");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM SALDO"), "4");
}

INSTANTIATE_FOR_ENGINES(Contraasiento);
