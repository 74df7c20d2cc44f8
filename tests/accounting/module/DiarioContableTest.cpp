// Journal entries and lines on both engines: the number ranges, a number another connection
// took, a failure that is not a taken number, rounding and zero lines, destinations, the
// balance check's tolerance, and deletion giving the balances back.
#include "accounting/ContabilidadFixture.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "platform/db/SqlEstadisticas.h"
#include "support/EsperaBloqueo.h"
#include "support/EstadisticasPrueba.h"

#include <future>

class DiarioContable : public ContabilidadTest
{
protected:
    TMDContabilidad::TApunte Linea(int asiento, const QString& cuenta, const TImporte& debe, const TImporte& haber,
                                   const QDate& fecha = {2026, 3, 10})
    {
        TMDContabilidad::TApunte a;
        a.Ejercicio = fecha.year();
        a.NumeroAsiento = asiento;
        a.Fecha = InicioDia(fecha);
        a.NumeroDiario = 1;
        a.CodigoCuenta = cuenta;
        a.ImporteDebe = debe;
        a.ImporteHaber = haber;
        return a;
    }
    static TImporte I(const char* texto) { return TImporte::DeTexto(QString::fromLatin1(texto)); }
};

TEST_P(DiarioContable, RangosDeNumeros)
{
    EXPECT_EQ(conta->SiguienteAsientoDisponible(2026), 2);
    EXPECT_TRUE(MensajeMostrado("Se reserva el asiento número 1 para la apertura del ejercicio 2026"));
    EXPECT_EQ(conta->SiguienteAsientoDisponible(0), 0);
    Ejecutar("UPDATE PARACONT SET ContabilAutoRecepciones = 'SI', ContabilidadAnalitica = 'SI'");
    Crear();
    EXPECT_EQ(conta->SiguienteAsientoDisponible(2026, 3), 500001);
    EXPECT_EQ(conta->SiguienteAsientoDisponibleAnalitica(2026), 90000001);
    EXPECT_EQ(conta->SiguienteAsientoDisponible(2026, 2), 90000001);
    ASSERT_EQ(conta->AgregarAsiento(2026, 500001, InicioDia({2026, 3, 1}), 3, "Normal"), 500001);
    ASSERT_EQ(conta->AgregarAsiento(2026, 90000001, InicioDia({2026, 3, 1}), 2, "Normal"), 90000001);
    ASSERT_EQ(conta->AgregarAsiento(2026, 7, InicioDia({2026, 3, 1}), 1, "Normal"), 7);
    // General entries stay below the lower of the two ranges.
    EXPECT_EQ(conta->SiguienteAsientoDisponible(2026), 8);
    EXPECT_EQ(conta->SiguienteAsientoDisponible(2026, 3), 500002);
    EXPECT_EQ(conta->SiguienteAsientoDisponible(2026, 2), 90000002);
}

TEST_P(DiarioContable, NumeroOcupadoPasaAlSiguiente)
{
    ASSERT_EQ(conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 1}), 1, "Normal"), 2);
    ASSERT_EQ(conta->AgregarAsiento(2026, 3, InicioDia({2026, 3, 1}), 1, "Normal"), 3);
    TTransaccion t(sesion->Database);
    EXPECT_EQ(conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 2}), 1, "Normal"), 4);
    EXPECT_TRUE(t.Confirmar());
    EXPECT_EQ(Filas("SELECT Numero FROM ASIENTO ORDER BY Numero"), "2\n3\n4");
}

// Another failure than a taken number is not stepped over: nothing is written and the open
// transaction is marked failed.
TEST_P(DiarioContable, OtroFalloNoBusca)
{
    Averia("ASIENTO", "INSERT");
    const qint64 antes = Empresa().StatementCount();
    TTransaccion t(sesion->Database);
    EXPECT_EQ(conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 2}), 1, "Normal"), 0);
    EXPECT_LT(Empresa().StatementCount() - antes, 5);
    EXPECT_TRUE(sesion->Database->TransaccionFallida());
    t.Fallar();
}

TEST_P(DiarioContable, ImportesRedondeadosYDestinos)
{
    Cuentas({"430001", "700000"});
    ASSERT_EQ(conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 10}), 1, "Normal"), 2);
    auto a = Linea(2, "430001", I("10,005"), {});
    a.Destino = "CC01,PRJ7";
    EXPECT_EQ(conta->AgregarApunte(a), 1);
    a = Linea(2, "700000", {}, I("-10,005"));
    a.Destino = "CC01";
    EXPECT_EQ(conta->AgregarApunte(a), 2);
    EXPECT_EQ(conta->AgregarApunte(Linea(2, "700000", TImporte::DeMillonesimas(1), TImporte::DeMillonesimas(1))), 0);
    EXPECT_EQ(Filas("SELECT NumeroApunte, ImporteDebe, ImporteHaber, Destino, Destino2 FROM APUNTE ORDER BY NumeroApunte"),
              "1,10.01,0,CC01,PRJ7\n2,0,-10.01,CC01,");
    EXPECT_EQ(Saldo("430001", 2026, 3), "10.01,0,10.01,0");
}

TEST_P(DiarioContable, CuadreConTolerancia)
{
    Cuentas({"430001", "700000"});
    struct
    {
        const char* haber;
        bool cuadra;
        const char* descuadre;
    } casos[] = {{"100", true, "0"}, {"99,996", true, "0,004"}, {"99,994", false, "0,006"}, {"100,006", false, "-0,006"}};
    int asiento = 10;
    for (const auto& c : casos) {
        ++asiento;
        // Three decimals so that the amounts stand as given.
        TModuloDatos::DecimalesMonedaBase = 3;
        ASSERT_GT(conta->AgregarApunte(Linea(asiento, "430001", I("100"), {})), 0);
        ASSERT_GT(conta->AgregarApunte(Linea(asiento, "700000", {}, I(c.haber))), 0);
        TImporte descuadre;
        EXPECT_EQ(conta->CuadreAsientoOK(2026, asiento, descuadre), c.cuadra) << c.haber;
        EXPECT_EQ(descuadre.Texto(3), I(c.descuadre).Texto(3)) << c.haber;
    }
    EXPECT_TRUE(conta->CuadreAsientoOK(0, 0));
}

TEST_P(DiarioContable, EliminarDevuelveLosSaldos)
{
    Cuentas({"4", "43", "430001", "700000", "572000"});
    ASSERT_EQ(conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 10}), 1, "Normal"), 2);
    ASSERT_GT(conta->AgregarApunte(Linea(2, "430001", I("100"), {}, {2026, 1, 5})), 0);
    ASSERT_GT(conta->AgregarApunte(Linea(2, "700000", {}, I("60"), {2026, 2, 5})), 0);
    ASSERT_GT(conta->AgregarApunte(Linea(2, "572000", {}, I("40"), {2026, 3, 5})), 0);
    EXPECT_EQ(Saldo("43", 2026, 1), "100,0,100,0");
    EXPECT_TRUE(conta->EliminarAsiento(2026, 2));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ASIENTO"), "0");
    EXPECT_EQ(Saldo("430001", 2026, 1), "0,0,0,0");
    EXPECT_EQ(Saldo("4", 2026, 1), "0,0,0,0");
    EXPECT_EQ(Saldo("700000", 2026, 2), "0,0,0,0");
    EXPECT_EQ(Saldo("572000", 2026, 3), "0,0,0,0");
    EXPECT_FALSE(conta->EliminarAsiento(2026, 2)); // no such entry
}

// A posting run reads the chart once: a line on an account the run has not posted yet costs
// the statements of a line on one it has, whatever the groups above it, and the groups are
// those of the chart.
TEST_P(DiarioContable, LoteLeeElPlanUnaVez)
{
    Cuentas({"4", "43", "430001", "430002", "5", "572000", "7", "70", "700", "700000"});
    TTransaccion t(sesion->Database);
    TMDContabilidad::TLotePosteo lote(*conta);
    ASSERT_EQ(conta->AgregarAsiento(2026, 2, InicioDia({2026, 3, 10}), 1, "Normal"), 2);
    ASSERT_GT(conta->AgregarApunte(Linea(2, "430001", I("10"), {})), 0); // the run's first line
    qint64 antes = Empresa().StatementCount();
    ASSERT_GT(conta->AgregarApunte(Linea(2, "430001", I("5"), {})), 0);
    const qint64 conocida = Empresa().StatementCount() - antes;
    for (const char* cuenta : {"430002", "572000", "700000"}) {
        SCOPED_TRACE(cuenta);
        antes = Empresa().StatementCount();
        ASSERT_GT(conta->AgregarApunte(Linea(2, cuenta, {}, I("5"))), 0);
        EXPECT_EQ(Empresa().StatementCount() - antes, conocida);
    }
    EXPECT_TRUE(lote.Grabar());
    EXPECT_TRUE(t.Confirmar());
    EXPECT_EQ(Saldo("43", 2026, 3), "15,5,15,5");
    EXPECT_EQ(Saldo("4", 2026, 3), "15,5,15,5");
    EXPECT_EQ(Saldo("5", 2026, 3), "0,5,0,5");
    EXPECT_EQ(Saldo("700", 2026, 3), "0,5,0,5");
    EXPECT_EQ(Saldo("7", 2026, 3), "0,5,0,5");
}

// A run's rows written whether they were there (at zero) or not: the same lines on the accounts
// under "43" and "45", whose rows are there, and on their twins under "44", whose rows are not,
// leave the same rows, value by value and (SQLite) stored alike. On SQLite the slices of ten rows
// meet every case: rows all there, some, none, then some again after a slice of none. The amounts
// to the cent, a month of credit alone, negative amounts, months with nothing.
TEST_P(DiarioContable, LoteFilasNuevasComoLasExistentes)
{
    QStringList cuentas{"4"};
    for (const QString& g : {"43", "44", "45"}) {
        cuentas << g << g + "0";
        for (int k = 1; k <= 20; ++k)
            cuentas << g + QStringLiteral("0%1").arg(k, 3, 10, QLatin1Char('0'));
    }
    Cuentas(cuentas);
    QString columnas = "SaldoOrigen";
    QString ceros = "0";
    for (int m = 1; m <= 13; ++m) {
        columnas += QStringLiteral(", SaldoD%1, SaldoH%1").arg(m);
        ceros += ", 0, 0";
    }
    for (const QString& c : cuentas)
        if (!c.startsWith("44"))
            Ejecutar("INSERT INTO SALDO (CodigoCuenta, Ejercicio, " + columnas + ") VALUES (?, 2026, " + ceros + ")",
                     {c});
    {
        TTransaccion t(sesion->Database);
        TMDContabilidad::TLotePosteo lote(*conta);
        for (const char* grupo : {"4300", "4400", "4500"})
            for (int k = 1; k <= 20; ++k) {
                const QString cuenta = grupo + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
                ASSERT_GT(conta->AgregarApunte(Linea(2, cuenta, I("10,25"), {}, {2026, (k - 1) % 12 + 1, 3})), 0);
                ASSERT_GT(conta->AgregarApunte(Linea(2, cuenta, {}, I("0,07"), {2026, k % 12 + 1, 28})), 0);
                if (k % 3 == 0)
                    ASSERT_GT(conta->AgregarApunte(Linea(2, cuenta, I("-2,5"), {}, {2026, 3, 9})), 0);
            }
        ASSERT_TRUE(lote.Grabar());
        ASSERT_TRUE(t.Confirmar());
    }
    QString tipos = "typeof(SaldoOrigen)";
    for (int m = 1; m <= 13; ++m)
        tipos += QStringLiteral(", typeof(SaldoD%1), typeof(SaldoH%1)").arg(m);
    const auto fila = [&](const QString& c) {
        return Filas("SELECT " + columnas + (Pg() ? QString() : ", " + tipos) +
                         " FROM SALDO WHERE CodigoCuenta = ? AND Ejercicio = 2026",
                     {c});
    };
    for (const QString& c : cuentas)
        if (c.size() > 1 && c[1] != QLatin1Char('3')) {
            QString gemela = c;
            gemela[1] = QLatin1Char('3');
            EXPECT_EQ(fila(c), fila(gemela)) << qPrintable(c);
        }
    EXPECT_EQ(Saldo("440003", 2026, 3), "7.75,0,7.75,0.07");
    EXPECT_EQ(Saldo("440003", 2026, 4), "0,0.07,7.75,0.07");
    EXPECT_EQ(Saldo("44", 2026, 3), "5.5,0.14,190,1.4");
    EXPECT_EQ(Saldo("4", 2026, 1), "61.5,0.21,570,4.2");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM SALDO"), QString::number(cuentas.size()));
}

INSTANTIATE_FOR_ENGINES(DiarioContable);

// A posting run gathers its lines' balances and writes them once per row before its commit;
// a run that ends without writing them cannot commit.
TEST_P(DiarioContable, LoteDePosteo)
{
    Cuentas({"4", "43", "430001", "700000"});
    {
        TTransaccion t(sesion->Database);
        TMDContabilidad::TLotePosteo lote(*conta);
        ASSERT_GT(conta->AgregarApunte(Linea(2, "430001", I("10"), {}, {2026, 1, 5})), 0);
        ASSERT_GT(conta->AgregarApunte(Linea(2, "430001", I("5"), I("1"), {2026, 3, 5})), 0);
        ASSERT_GT(conta->AgregarApunte(Linea(2, "700000", {}, I("14"), {2026, 3, 5})), 0);
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM SALDO"), "0");
        EXPECT_TRUE(lote.Grabar());
        EXPECT_TRUE(t.Confirmar());
    }
    EXPECT_EQ(Saldo("43", 2026, 1), "10,0,15,1");
    EXPECT_EQ(Saldo("4", 2026, 3), "5,1,15,1");
    EXPECT_EQ(Saldo("700000", 2026, 3), "0,14,0,14");
    {
        TTransaccion t(sesion->Database);
        {
            TMDContabilidad::TLotePosteo lote(*conta);
            ASSERT_GT(conta->AgregarApunte(Linea(3, "430001", I("10"), {})), 0);
        } // without Grabar
        EXPECT_TRUE(sesion->Database->TransaccionFallida());
        t.Fallar();
    }
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE WHERE NumeroAsiento = 3"), "0");
    EXPECT_EQ(Saldo("43", 2026, 3), "5,1,15,1");
}

// A posting run that writes lines in bulk leaves the journal with the engine's figures as it
// ends, so that the first queries over a first day's posting are not planned for empty
// tables; a run that fails gathers none, nor does a deletion (figures of more rows than a table
// holds make no plan worse).
TEST_P(DiarioContable, LoteMasivoDejaEstadisticas)
{
    Cuentas({"4", "43", "430001", "700000"});
    // Enough lines that each posting is a bulk write beside what the journal holds
    // (PostgreSQL's rule: the minimum and a tenth of the table).
    const int lineas = int(kFilasMinimasEstadisticas) + 30;
    const auto postear = [&](int asiento) {
        TTransaccion t(sesion->Database);
        TMDContabilidad::TLotePosteo lote(*conta);
        ASSERT_EQ(conta->AgregarAsiento(2026, asiento, InicioDia({2026, 3, 5}), 1, "Normal"), asiento);
        for (int i = 0; i < lineas; ++i)
            ASSERT_GT(conta->AgregarApunte(Linea(asiento, i % 2 ? "430001" : "700000", i % 2 ? I("1") : TImporte(),
                                                 i % 2 ? TImporte() : I("1"), {2026, 3, 5})),
                      0);
        EXPECT_TRUE(lote.Grabar());
        EXPECT_TRUE(t.Confirmar());
    };
    {
        TTransaccion t(sesion->Database);
        {
            TMDContabilidad::TLotePosteo lote(*conta);
            for (int i = 0; i < lineas; ++i)
                ASSERT_GT(conta->AgregarApunte(Linea(2, "430001", I("1"), {})), 0);
        } // without Grabar: the run fails, its lines are undone
        t.Fallar();
    }
    EXPECT_LT(FilasSegunEstadisticas(Empresa(), "APUNTE"), 1);

    postear(2);
    EXPECT_EQ(FilasSegunEstadisticas(Empresa(), "APUNTE"), double(lineas));
    postear(3);
    EXPECT_EQ(FilasSegunEstadisticas(Empresa(), "APUNTE"), double(2 * lineas));
    ASSERT_TRUE(conta->EliminarAsiento(2026, 2));
    EXPECT_EQ(FilasSegunEstadisticas(Empresa(), "APUNTE"), double(2 * lineas));
}

// A run of many transactions (a posting run's invoices) gathers the figures on the way, each time
// it has added as many rows again as when it last did, so that what each invoice repeats is not
// planned for the empty journal till the run ends.
TEST_P(DiarioContable, LoteLargoRecogeEstadisticasPorElCamino)
{
    Cuentas({"4", "43", "430001"});
    const int lineas = int(kFilasMinimasEstadisticas) + 10;
    TMDContabilidad::TLotePosteo run(*conta);
    const auto factura = [&](int asiento) {
        TTransaccion t(sesion->Database);
        TMDContabilidad::TLotePosteo lote(*conta);
        for (int i = 0; i < lineas; ++i)
            ASSERT_GT(conta->AgregarApunte(Linea(asiento, "430001", I("1"), {})), 0);
        EXPECT_TRUE(lote.Grabar());
        EXPECT_TRUE(t.Confirmar());
    };
    factura(2);
    EXPECT_EQ(FilasSegunEstadisticas(Empresa(), "APUNTE"), double(lineas));
    factura(3); // no more than the run had when it last gathered them
    EXPECT_EQ(FilasSegunEstadisticas(Empresa(), "APUNTE"), double(lineas));
    factura(4);
    EXPECT_EQ(FilasSegunEstadisticas(Empresa(), "APUNTE"), double(3 * lineas));
}

// A run within a longer one (a posting run's invoice within the run's reading of the chart)
// that ends without writing its balances fails its transaction and forgets them: the next
// invoice's balances are its own.
TEST_P(DiarioContable, LoteDentroDeOtroOlvidaLoNoGrabado)
{
    Cuentas({"4", "43", "430001"});
    TMDContabilidad::TLotePosteo run(*conta);
    {
        TTransaccion t(sesion->Database);
        {
            TMDContabilidad::TLotePosteo lote(*conta);
            ASSERT_GT(conta->AgregarApunte(Linea(2, "430001", I("10"), {})), 0);
        } // without Grabar
        EXPECT_TRUE(sesion->Database->TransaccionFallida());
        t.Fallar();
    }
    {
        TTransaccion t(sesion->Database);
        TMDContabilidad::TLotePosteo lote(*conta);
        ASSERT_GT(conta->AgregarApunte(Linea(3, "430001", I("7"), {})), 0);
        EXPECT_TRUE(lote.Grabar());
        EXPECT_TRUE(t.Confirmar());
    }
    EXPECT_EQ(Saldo("43", 2026, 3), "7,0,7,0");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "1");
}

// Two workstations on one PostgreSQL database: the number proposed to this one was taken and
// committed by the other meanwhile; the header goes under the next number and the outer
// transaction still commits, lines and balances with it.
class DiarioContableConcurrente : public DiarioContable
{
};

TEST_P(DiarioContableConcurrente, NumeroTomadoPorOtraConexion)
{
    if (!Pg())
        GTEST_SKIP() << "two sessions on one database: PostgreSQL";
    Cuentas({"430001"});
    TSqlConnection otra;
    OpenOrCreate(otra, Empresa().DatabaseName());
    TTransaccion t(sesion->Database);
    const int propuesto = conta->SiguienteAsientoDisponible(2026);
    ASSERT_EQ(propuesto, 2);
    ASSERT_TRUE(otra.BeginTransaction());
    ASSERT_TRUE(otra.Execute("INSERT INTO ASIENTO (Ejercicio, Numero, Fecha, NumeroDiario, Tipo) "
                             "VALUES (2026, 2, ?, 1, 'Normal')",
                             {InicioDia({2026, 3, 1})})
                    .ok);
    ASSERT_TRUE(otra.Commit());
    const int numero = conta->AgregarAsiento(2026, propuesto, InicioDia({2026, 3, 10}), 1, "Normal");
    EXPECT_EQ(numero, 3);
    EXPECT_EQ(conta->AgregarApunte(Linea(numero, "430001", I("5"), {})), 1);
    EXPECT_FALSE(sesion->Database->TransaccionFallida());
    EXPECT_TRUE(t.Confirmar());
    otra.Close();
    EXPECT_EQ(Filas("SELECT Numero FROM ASIENTO ORDER BY Numero"), "2\n3");
    EXPECT_EQ(Saldo("430001", 2026, 3), "5,0,5,0");
}

// Two workstations post the same accounts, each naming them in the opposite order, while a third
// session holds the first account's balance: both queue on it and both commit, neither holding
// one balance the other waits for.
TEST_P(DiarioContableConcurrente, SaldosCompartidosEnOrdenOpuesto)
{
    if (!Pg())
        GTEST_SKIP() << "row locks of two sessions: PostgreSQL";
    const QStringList cuentas{"430001", "430002", "700001"};
    Cuentas(cuentas);
    // The rows are there, so that the postings update them and wait for each other's locks.
    {
        TTransaccion t(sesion->Database);
        TMDContabilidad::TLotePosteo lote(*conta);
        for (const QString& c : cuentas)
            ASSERT_TRUE(conta->ActualizaSaldoCuenta(c, InicioDia({2026, 3, 10}), I("1"), {}));
        ASSERT_TRUE(lote.Grabar());
        ASSERT_TRUE(t.Confirmar());
    }
    const TSqlConnectionParams params = Empresa().Params();
    const auto puesto = [&](QStringList orden, std::promise<QVariant>* pid) -> QString {
        TXOQDatabase db;
        if (!db.Conexion().Open(params)) {
            pid->set_value({});
            return "open: " + db.Conexion().LastError();
        }
        pid->set_value(db.Conexion().Execute("SELECT pg_backend_pid()").rows.value(0).value(0));
        TMDContabilidad modulo(&db);
        QString error;
        {
            TTransaccion t(&db);
            TMDContabilidad::TLotePosteo lote(modulo);
            for (const QString& c : orden)
                if (!modulo.ActualizaSaldoCuenta(c, InicioDia({2026, 3, 11}), I("2"), {}))
                    error = "saldo " + c;
            if (!lote.Grabar())
                error = "grabar";
            if (!t.Confirmar() && error.isEmpty())
                error = "confirmar";
        }
        db.Conexion().Close();
        return error;
    };
    // A third session holds the first account's balance until both postings wait.
    ASSERT_TRUE(Empresa().BeginTransaction());
    ASSERT_TRUE(Empresa().Execute("SELECT CodigoCuenta FROM SALDO WHERE CodigoCuenta = '430001' FOR UPDATE").ok);
    std::promise<QVariant> pidA, pidB;
    auto a = std::async(std::launch::async, puesto, QStringList{"430001", "430002", "700001"}, &pidA);
    EXPECT_TRUE(EsperaUnBloqueo(Empresa(), pidA.get_future().get()));
    auto b = std::async(std::launch::async, puesto, QStringList{"700001", "430002", "430001"}, &pidB);
    EXPECT_TRUE(EsperaUnBloqueo(Empresa(), pidB.get_future().get()));
    ASSERT_TRUE(Empresa().Commit());
    EXPECT_EQ(a.get(), "");
    EXPECT_EQ(b.get(), "");
    for (const QString& c : cuentas)
        EXPECT_EQ(Saldo(c, 2026, 3), "5,0,5,0") << qPrintable(c);
}

INSTANTIATE_FOR_ENGINES(DiarioContableConcurrente);
