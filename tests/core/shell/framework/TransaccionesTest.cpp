/*
 * Exercises the transaction calls of TfGENEINIC against real SQLite and PostgreSQL connections.
 * The fixture starts the framework and creates a table T in both the main and the general
 * database; the tests begin, insert, end and then count the rows that remain. Besides the return
 * values they follow two flags outside the object, TransaccionEnCurso and TransaccionConError, and
 * the messages shown to the user.
 */
#include "MarcoTestSupport.h"

namespace
{

class TransaccionesTest : public TMarcoPrueba
{
protected:
    void SetUp() override
    {
        TMarcoPrueba::SetUp();
        if (IsSkipped() || !m_marco)
            return;
        Iniciar();
        ASSERT_TRUE(m_marco->InicioCorrecto);
        for (TXOQDatabase* db : {m_marco->Database, m_marco->DatabaseGeneral})
            ASSERT_TRUE(db->Conexion().Execute("CREATE TABLE T (A INT PRIMARY KEY)").ok);
        // Drops whatever the start-up showed, so the tests that expect no message see only their
        // own.
        m_mensajes.Clear();
    }
    int Filas(TXOQDatabase* db)
    {
        // Reads over the connection that did the inserts, which would also see rows not yet
        // committed. The tests therefore count after the transaction has ended.
        return db->Conexion().Execute("SELECT COUNT(*) FROM T").rows.value(0).value(0).toInt();
    }
    void Insertar(TXOQDatabase* db, int a)
    {
        ASSERT_TRUE(db->Conexion().Execute("INSERT INTO T VALUES (?)", {a}).ok);
    }
};

TEST_P(TransaccionesTest, BeginTwiceStartsOneTransactionAndCommitKeepsTheRows)
{
    TfGENEINIC& m = *m_marco;
    EXPECT_TRUE(m.IniciarTransaccion());
    // The second begin joins the first and keeps no nesting count: the single FinalizarTransaccion
    // below closes everything.
    EXPECT_TRUE(m.IniciarTransaccion());
    EXPECT_TRUE(TransaccionEnCurso);
    EXPECT_TRUE(m.Database->InTransaction());
    Insertar(m.Database, 1);
    // A failed statement leaves the transaction usable (retry on "PRIMARY KEY").
    const TSqlResult duplicado = m.Database->Conexion().Execute("INSERT INTO T VALUES (1)");
    EXPECT_FALSE(duplicado.ok);
    EXPECT_TRUE(duplicado.error.contains("PRIMARY KEY"));
    // PostgreSQL normally refuses further statements after an error inside a transaction, so this
    // insert shows that the failed one was contained. Rows 1 and 2 remain, which gives the count
    // of 2.
    Insertar(m.Database, 2);
    EXPECT_TRUE(m.FinalizarTransaccion());
    EXPECT_FALSE(TransaccionEnCurso);
    EXPECT_FALSE(m.Database->InTransaction());
    EXPECT_EQ(Filas(m.Database), 2);
}

TEST_P(TransaccionesTest, EndingWithoutTransactionClearsTheFlags)
{
    using TFin = bool (TfGENEINIC::*)(TXOQDatabase*);
    // A call through a member pointer cannot use default arguments, so the database is passed
    // explicitly as nullptr. With nothing open, all three endings return true, lower both flags
    // and ask nothing.
    for (TFin fin : {&TfGENEINIC::FinalizarTransaccion, &TfGENEINIC::FinalizarTransaccionSinCambios,
                     &TfGENEINIC::FinalizarTransaccionSinCambiosSinConfirmar}) {
        TransaccionEnCurso = TransaccionConError = true;
        EXPECT_TRUE((m_marco.get()->*fin)(nullptr));
        EXPECT_FALSE(TransaccionEnCurso);
        EXPECT_FALSE(TransaccionConError);
    }
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
}

TEST_P(TransaccionesTest, RollbackAsksFirst)
{
    TfGENEINIC& m = *m_marco;
    ASSERT_TRUE(m.IniciarTransaccion());
    Insertar(m.Database, 1);
    // Answering "NO" makes the call return false and leaves the transaction open, so the same one
    // can be ended again further down.
    m_mensajes.Script({"NO"});
    EXPECT_FALSE(m.FinalizarTransaccionSinCambios());
    EXPECT_TRUE(Mostrado("C", "¿Realmente desea finalizar la transacción sin grabar"));
    EXPECT_TRUE(m.Database->InTransaction());
    // Silent processes take the default "NO": nothing is rolled back.
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    EXPECT_FALSE(m.FinalizarTransaccionSinCambios());
    TMensajeria::Instance().GradoSilencioProceso.clear();
    EXPECT_TRUE(m.Database->InTransaction());
    m_mensajes.Script({"SI"});
    EXPECT_TRUE(m.FinalizarTransaccionSinCambios());
    EXPECT_FALSE(m.Database->InTransaction());
    EXPECT_EQ(Filas(m.Database), 0);
}

TEST_P(TransaccionesTest, FailedTransactionIsNeverCommitted)
{
    TfGENEINIC& m = *m_marco;
    ASSERT_TRUE(m.IntentarIniciarTransaccionOK());
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
    Insertar(m.Database, 1);
    // The mark turns the next IntentarFinalizarTransaccionOK into a rollback: it returns false,
    // warns, lowers both flags and row 1 is gone.
    TransaccionConError = true;
    // Another begin warns and joins the open transaction.
    EXPECT_TRUE(m.IntentarIniciarTransaccionOK());
    EXPECT_TRUE(
        Mostrado("A", "¡ Hay otra transacción activa en curso !. Debe finalizarla previamente."));
    EXPECT_FALSE(m.IntentarFinalizarTransaccionOK());
    EXPECT_TRUE(Mostrado("A", "¡ La transacción no ha sido completada !. Inténtelo de nuevo."));
    EXPECT_FALSE(m.Database->InTransaction());
    EXPECT_FALSE(TransaccionEnCurso);
    EXPECT_FALSE(TransaccionConError);
    EXPECT_EQ(Filas(m.Database), 0);
    // Without the mark it commits.
    ASSERT_TRUE(m.IniciarTransaccion());
    Insertar(m.Database, 2);
    EXPECT_TRUE(m.IntentarFinalizarTransaccionOK());
    EXPECT_EQ(Filas(m.Database), 1);
}

TEST_P(TransaccionesTest, GeneralDatabaseTransactionIsItsOwn)
{
    TfGENEINIC& m = *m_marco;
    ASSERT_TRUE(m.IniciarTransaccion(m.DatabaseGeneral));
    EXPECT_FALSE(m.Database->InTransaction());
    Insertar(m.DatabaseGeneral, 1);
    // The main database has no transaction open, so this row stays on its own. The rollback of the
    // general one leaves 0 rows there and 1 here.
    Insertar(m.Database, 1);
    EXPECT_TRUE(m.FinalizarTransaccionSinCambiosSinConfirmar(m.DatabaseGeneral));
    EXPECT_EQ(Filas(m.DatabaseGeneral), 0);
    EXPECT_EQ(Filas(m.Database), 1);
    // The raw connections are the same components: nothing separate to mirror.
    EXPECT_EQ(m.ADOConnection(), m.Database);
    EXPECT_EQ(m.ADOConnectionAlt(), m.DatabaseAlt);
}

TEST_P(TransaccionesTest, FailedCommitWarnsAndKeepsTheFlags)
{
    TfGENEINIC& m = *m_marco;
    auto& c = m.Database->Conexion();
    // The commit itself has to fail, so each engine gets a constraint that is checked only at that
    // point. In SQLite the 9 refers to a row that T does not have; in PostgreSQL two equal values
    // break the deferred UNIQUE.
    if (GetParam() == TMotorPrueba::SQLite) {
        // SQLite ignores this setting inside a transaction, so it must come before the begin.
        ASSERT_TRUE(c.ExecuteNative("PRAGMA foreign_keys = ON").ok);
        ASSERT_TRUE(c.ExecuteNative("CREATE TABLE H (B INT REFERENCES T(A) DEFERRABLE INITIALLY "
                                    "DEFERRED)")
                        .ok);
    } else {
        ASSERT_TRUE(c.ExecuteNative("CREATE TABLE H (B INT, CONSTRAINT H_B UNIQUE (B) DEFERRABLE "
                                    "INITIALLY DEFERRED)")
                        .ok);
    }
    ASSERT_TRUE(m.IniciarTransaccion());
    TransaccionConError = false;
    ASSERT_TRUE(c.ExecuteNative("INSERT INTO H VALUES (9)").ok);
    if (GetParam() == TMotorPrueba::PostgreSQL) {
        ASSERT_TRUE(c.ExecuteNative("INSERT INTO H VALUES (9)").ok);
    }
    EXPECT_FALSE(m.FinalizarTransaccion());
    EXPECT_TRUE(Mostrado("A", "¡No se puede finalizar la transacción!. Mensaje Original: "));
    EXPECT_TRUE(TransaccionEnCurso);
    // The engine keeps the transaction open for a retry; ending it here lets the fixture drop
    // the schema (on PostgreSQL the open transaction would hold its locks).
    m.Database->Rollback();
    // The direct Rollback goes past the framework's own methods, so the flag is lowered by hand
    // and does not reach the next test.
    TransaccionEnCurso = false;
}

TEST_P(TransaccionesTest, BeginFailureIsOnlyTheResult)
{
    // With the connection closed the begin fails without a message, so a caller learns of it only
    // from the false result.
    m_marco->Database->Close();
    EXPECT_FALSE(m_marco->IniciarTransaccion());
    EXPECT_FALSE(TransaccionEnCurso);
    EXPECT_TRUE(m_mensajes.Shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Motores, TransaccionesTest,
                         ::testing::Values(TMotorPrueba::SQLite, TMotorPrueba::PostgreSQL),
                         NombreMotor);

} // namespace
