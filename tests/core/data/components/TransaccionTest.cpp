/*
 * Checks transaction guards by inserting rows through them and counting what is left once the
 * scope has ended. The first fixture gives its tests an empty table T with one key column, and the
 * tests then end transactions normally, by exception, by a reported failure and with guards nested
 * in one another. Expected counts depend on the order of the blocks within a test, because rows
 * committed by one block are still there for the next. The second fixture writes amounts to a
 * float and a decimal column and reads them back after reopening the table.
 */
#include "TXOQTableTestSupport.h"
#include "core/data/components/Transaccion.h"
#include "core/data/routines/Importe.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"

#include <stdexcept>

namespace
{

class TransaccionTest : public TTablaPrueba
{
protected:
    void SetUp() override
    {
        // The base set-up may skip the test, but a skip only returns from that function, so the
        // flag has to be tested before a table is created.
        TTablaPrueba::SetUp();
        if (!IsSkipped())
            CrearTabla("T", {"N int"}, {"N"});
    }

    void Insertar(int n) { Ejecutar("INSERT INTO T VALUES (" + QString::number(n) + ")"); }

    int Filas()
    {
        TSqlResult r = Sql().Execute("SELECT COUNT(*) FROM T");
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        // A failed query gives -1, which no expected count equals, and r.rows is left untouched.
        return r.ok ? r.rows[0][0].toInt() : -1;
    }
};

TEST_P(TransaccionTest, CommitsWhenTheScopeEndsNormally)
{
    {
        // The inner braces matter: the commit happens when t is destroyed, so the checks have to
        // stand after them.
        TTransaccion t(Database);
        EXPECT_TRUE(t.Propia());
        Insertar(1);
        Insertar(2);
    }
    EXPECT_FALSE(Database->InTransaction());
    EXPECT_EQ(Filas(), 2);
    EXPECT_TRUE(EnTransaccion(Database, [&] {
        Insertar(3);
        return true;
    }));
    EXPECT_EQ(Filas(), 3);
}

TEST_P(TransaccionTest, RollsBackOnExceptionAndOnFailureReturn)
{
    EXPECT_THROW(
        {
            TTransaccion t(Database);
            Insertar(1);
            throw std::runtime_error("fallo");
        },
        std::runtime_error);
    const auto servicio = [&] {
        TTransaccion t(Database);
        Insertar(2);
        // Fallar() returns false, so a service can mark the failure and return its result in one
        // statement.
        return t.Fallar();
    };
    EXPECT_FALSE(servicio());
    EXPECT_FALSE(EnTransaccion(Database, [&] {
        Insertar(3);
        return false;
    }));
    EXPECT_FALSE(Database->InTransaction());
    EXPECT_EQ(Filas(), 0);
}

TEST_P(TransaccionTest, InnerGuardJoinsAndItsFailureRollsBackTheOuterOne)
{
    // A joined guard commits nothing: the outer one decides.
    {
        TTransaccion exterior(Database);
        Insertar(1);
        EXPECT_TRUE(EnTransaccion(Database, [&] {
            Insertar(2);
            return true;
        }));
        EXPECT_TRUE(Database->InTransaction());
    }
    EXPECT_EQ(Filas(), 2);

    // A failed inner part dooms the whole: an explicit end says so, a plain scope end raises.
    {
        TTransaccion exterior(Database);
        Insertar(3);
        {
            TTransaccion interior(Database);
            EXPECT_FALSE(interior.Propia());
            Insertar(4);
            interior.Fallar();
        }
        Insertar(5);
        // Rows 3, 4 and 5 are all lost, including 5, which was inserted after the inner failure;
        // the count stays at the 2 from the first block.
        EXPECT_FALSE(exterior.Confirmar());
    }
    EXPECT_FALSE(Database->InTransaction());
    EXPECT_EQ(Filas(), 2);
    EXPECT_THROW(
        {
            TTransaccion exterior(Database);
            Insertar(6);
            try {
                // The catch hides the inner exception from the outer scope, so only the error
                // raised at the end of exterior tells the caller that row 6 was not saved.
                TTransaccion interior(Database);
                throw std::runtime_error("fallo");
            } catch (const std::runtime_error&) {
            }
        },
        EDatabaseError);
    EXPECT_FALSE(Database->InTransaction());
    EXPECT_EQ(Filas(), 2);
}

TEST_P(TransaccionTest, InnerFailureInsideAStartFinishPairIsNeverCommitted)
{
    Database->StartTransaction();
    Insertar(1);
    EXPECT_FALSE(EnTransaccion(Database, [&] {
        Insertar(2);
        return false;
    }));
    EXPECT_TRUE(Database->TransaccionFallida());
    // The refused Commit also ends the transaction and clears the failure mark, so no separate
    // rollback follows.
    EXPECT_THROW(Database->Commit(), EDatabaseError);
    EXPECT_FALSE(Database->InTransaction());
    EXPECT_FALSE(Database->TransaccionFallida());
    EXPECT_EQ(Filas(), 0);
}

INSTANCIAR_MOTORES(TransaccionTest);

// Amounts written into float and decimal columns read back as the same decimal.
class ImporteColumnasTest : public TTablaPrueba
{
};

TEST_P(ImporteColumnasTest, AmountsRoundTripThroughFloatAndDecimalColumns)
{
    CrearTabla("M", {"N int", "F float", "D decimal(18,6)"}, {"N"});
    // 1,005 and 0,3 have no exact binary form, and 0,000001 is the smallest step that
    // decimal(18,6) can hold.
    const QStringList importes = {"1,005", "0,3", "-2,5", "33,34", "1234567,123456", "0,000001", "0"};
    TXOQTable* t = NuevaTabla("M");
    t->Open();
    for (int i = 0; i < importes.size(); ++i) {
        t->Append();
        t->FieldByName("N")->SetAsInteger(i);
        AsignarImporte(t->FieldByName("F"), TImporte::DeTexto(importes[i]));
        AsignarImporte(t->FieldByName("D"), TImporte::DeTexto(importes[i]));
        t->Post();
    }
    // Reopening makes the comparison use stored values and not the ones left in the edit buffer.
    t->Close();
    t->Open();
    for (int i = 0; i < importes.size(); ++i) {
        ASSERT_TRUE(t->FindKey({i}));
        EXPECT_EQ(ImporteCampo(t->FieldByName("F")), TImporte::DeTexto(importes[i])) << i;
        EXPECT_EQ(ImporteCampo(t->FieldByName("D")), TImporte::DeTexto(importes[i])) << i;
    }
}

INSTANCIAR_MOTORES(ImporteColumnasTest);

} // namespace
