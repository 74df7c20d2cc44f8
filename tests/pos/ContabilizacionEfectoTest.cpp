// Cash collections, payments and advances posted as two-line entries by the point-of-sale
// module, on both engines: the bill's or customer's account against cash, the company whose
// books receive it, the exercise and its numbering, and nothing left by a refusal or a failure.
// Amounts by hand with Python's decimal: 121.00; 121 at rate 1.1 both ways.
#include "PuntoVentaFixture.h"

#include "accounting/module/ObjetosServidorContabilidad.h"
#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "sales/engine/ObjetosServidorVentas.h"

#include <gtest/gtest.h>

namespace
{

// Both texts are compared letter for letter with what the module shows, so a change of wording
// there has to be made here too.
const char* const kAvisoOtra = "¡Hay otra transacción activa en curso!. Debe finalizarla previamente.";
const char* const kAvisoFallo = "¡ La transacción no ha sido completada !. Inténtelo de nuevo.";

// The books start with entry 1 already there, one collection (bill 2024/57/1 of 121) and one
// payment (2024/8/1 of 50), both at rate 1 so that amounts post unchanged unless a test alters the
// rate.
class ContabilizacionEfecto : public PuntoVentaTest
{
protected:
    void SetUp() override
    {
        RegistrarObjetosServidorVentas();
        RegistrarObjetosServidorContabilidad();
        PuntoVentaTest::SetUp();
        // A skip or fatal failure inside the base set-up only returns from that function, so it
        // has to be checked here before any SQL runs against an engine that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        Contabilidad();
        for (const char* c : {"4300001", "4000001", "5700000"})
            Ejecutar("INSERT INTO CUENTA (Codigo, Titulo) VALUES (?, 'Cuenta')", {QString::fromLatin1(c)});
        // The three key columns make the document text the tests pass: exercise 2024, bill 57,
        // order 1 is "2024/57/1".
        Ejecutar("INSERT INTO COBRO (Ejercicio, NumeroEfecto, NumeroOrden, CodigoCuenta, Importe, Cambio) "
                 "VALUES (2024, 57, 1, '4300001', 121, 1)");
        Ejecutar("INSERT INTO PAGO (Ejercicio, NumeroEfecto, NumeroOrden, CodigoCuenta, Importe, Cambio) "
                 "VALUES (2024, 8, 1, '4000001', 50, 1)");
        // The global only borrows the fixture's module; it is set before Crear() and cleared again
        // in TearDown.
        ModuloDatos = modulo.get();
        Crear();
    }
    void TearDown() override
    {
        // The globals outlive the test, so the pointer is dropped before the base releases its
        // objects, and the active company goes back to 0 for the tests that do not set one.
        ModuloDatos = nullptr;
        CodigoEmpresaActiva = 0;
        PuntoVentaTest::TearDown();
    }
    // What the previous posting wrote.
    void Borrar()
    {
        // Entry 1 stays because numbering continues from it: after this clean-up the next posting
        // is number 2 again. Balances go too, or they would add up from one case to the next.
        Ejecutar("DELETE FROM APUNTE");
        Ejecutar("DELETE FROM SALDO");
        Ejecutar("DELETE FROM ASIENTO WHERE Numero > 1");
    }
    // The default date falls in March of exercise 2024, which is what the expected entry numbers
    // and balance columns rely on. Cash is 5700000 in all the postings made through here.
    void Contabilizar(const QString& origen, const QString& documento, const QDate& fecha = {2024, 3, 10})
    {
        tpv->ContabilizarEfecto(origen, documento, QDateTime(fecha, QTime()), "5700000", "Cobro en caja");
    }
    // Each line: account, concept, debit, credit, document, counterpart.
    QString Apuntes(const QString& prefijo = {})
    {
        // The order puts the bill's or customer's line first and the cash line second. A prefix
        // such as "name.dbo." reads another company's books over the same connection.
        return Filas("SELECT CodigoCuenta, CodigoConcepto, ImporteDebe, ImporteHaber, NumeroDocumento, "
                     "CodigoContrapartida FROM " + prefijo + "APUNTE ORDER BY NumeroAsiento, NumeroApunte");
    }
    QString Filas(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        QStringList filas;
        for (const auto& f : r.rows) {
            QStringList v;
            // Doubles are written in their shortest form, so 121.00 reads "121" on both engines.
            // QString::number keeps six significant digits by default, enough for the amounts used
            // here but not for longer ones. A null becomes an empty text.
            for (const QVariant& x : f)
                v << (x.typeId() == QMetaType::Double ? QString::number(x.toDouble()) : x.toString().trimmed());
            filas << v.join(',');
        }
        return filas.join('\n');
    }
};

TEST_P(ContabilizacionEfecto, EachOriginPostsItsAccountAgainstCash)
{
    // The cash concept applies to "Cobro Metalico" when it is set: with 30 the lines carry 30,
    // with 0 they fall back to the collection concept 10, and a plain "Cobro" keeps 10 even when
    // 30 is set. A payment swaps the sides, debiting the supplier and crediting cash.
    const struct
    {
        const char* origen;
        const char* documento;
        int metalico;
        const char* apuntes;
    } casos[] = {
        {"Cobro", "2024/57/1", 30,
         "4300001,10,0,121,2024/57/1,5700000\n5700000,10,121,0,2024/57/1,4300001"},
        {"Cobro Metalico", "2024/57/1", 0,
         "4300001,10,0,121,2024/57/1,5700000\n5700000,10,121,0,2024/57/1,4300001"},
        {"Cobro Metalico", "2024/57/1", 30,
         "4300001,30,0,121,2024/57/1,5700000\n5700000,30,121,0,2024/57/1,4300001"},
        {"Pago", "2024/8/1", 30, "4000001,20,50,0,2024/8/1,5700000\n5700000,20,0,50,2024/8/1,4000001"},
        // Nothing without a bill, with a key that is no number, or of another origin.
        {"Cobro", "2024/58/1", 0, ""},
        {"Cobro", "2024/x/1", 0, ""},
        {"Devolucion", "2024/57/1", 0, ""},
    };
    for (const auto& c : casos) {
        Borrar();
        // The parameter is changed straight in the table with no refresh afterwards, so the
        // posting has to work with the current row.
        Ejecutar("UPDATE PARACONT SET CodigoConceptoMetalico = ?", {c.metalico});
        Contabilizar(c.origen, c.documento);
        EXPECT_EQ(Apuntes(), c.apuntes) << c.origen << " " << c.documento;
        // The first character of an empty expected text is the terminator, which counts as false,
        // so those cases also demand that no entry header is left without lines.
        EXPECT_EQ(Filas("SELECT COUNT(*) FROM ASIENTO WHERE Numero > 1"), QString(*c.apuntes ? "1" : "0")) << c.origen;
    }
    Borrar();
    Contabilizar("Cobro", "2024/57/1");
    EXPECT_EQ(Filas("SELECT Ejercicio, Numero, NumeroDiario, Tipo FROM ASIENTO WHERE Numero > 1"), "2024,2,1,Normal");
    EXPECT_EQ(Filas("SELECT Descripcion FROM APUNTE"), "Cobro en caja\nCobro en caja");
    // The balances of both accounts.
    EXPECT_EQ(Filas("SELECT CodigoCuenta, SaldoD3, SaldoH3 FROM SALDO WHERE CodigoCuenta IN ('4300001', '5700000') "
                    "ORDER BY CodigoCuenta"),
              "4300001,0,121\n5700000,121,0");
    // This covers the whole loop too: an unknown bill, a malformed key and an unknown origin are
    // passed over without a message.
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
}

TEST_P(ContabilizacionEfecto, AForeignBillPostsItsAmountAtTheBillsRate)
{
    Ejecutar("UPDATE COBRO SET Cambio = 1.1");
    // The setting decides the direction of the exchange: 121 x 1.1 = 133.1 when it is "NO", 121 /
    // 1.1 = 110 when it is "SI".
    for (const auto& [invertido, importe] : {std::pair {"NO", "133.1"}, std::pair {"SI", "110"}}) {
        Borrar();
        Ejecutar("UPDATE PARAGENE SET TipoCambioInvertido = ?", {QString::fromLatin1(invertido)});
        // The SQL update goes round the module, so it is told to take up the new parameters. The
        // decimals are set after that call, so the rounding to two places does not depend on what
        // the call leaves.
        modulo->ParamGeneralesAfterPost();
        TModuloDatos::DecimalesMonedaBase = 2;
        Contabilizar("Cobro", "2024/57/1");
        EXPECT_EQ(Filas("SELECT ImporteHaber FROM APUNTE WHERE NumeroApunte = 1"), importe) << invertido;
        EXPECT_EQ(Filas("SELECT ImporteDebe FROM APUNTE WHERE NumeroApunte = 2"), importe) << invertido;
    }
}

TEST_P(ContabilizacionEfecto, InsideAnotherTransactionNothingIsPosted)
{
    {
        // ContabilizarEfecto wants a transaction of its own and refuses while this one is open.
        // The inner block ends it before the rows are counted.
        TTransaccion otra(sesion->Database);
        Contabilizar("Cobro", "2024/57/1");
        otra.Fallar();
    }
    EXPECT_EQ(Mostrados(), QStringList {kAvisoOtra});
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0");
    // The form that joins the caller's transaction posts inside it.
    {
        TTransaccion llamador(sesion->Database);
        // True means the posting was made, yet its lines must vanish when the caller's transaction
        // fails: the outcome belongs to the caller alone.
        EXPECT_TRUE(tpv->ContabilizarEfectoEnTransaccion("Cobro", "2024/57/1", QDateTime(QDate(2024, 3, 10), QTime()),
                                                         "5700000", "Cobro"));
        llamador.Fallar();
    }
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0");
}

TEST_P(ContabilizacionEfecto, AFailureAtTheCashLineLeavesNothing)
{
    // The failure comes at the second line, when the header and the first line have already been
    // written, so the zero counts below prove a rollback and not merely an early refusal.
    Averia("APUNTE", "INSERT", "NEW.NumeroApunte = 2");
    Contabilizar("Cobro", "2024/57/1");
    // The line's own failure, then the whole posting's.
    EXPECT_TRUE(Mostrados().value(0).startsWith("¡No se ha podido grabar el apunte 2024/2/2!: ")) << qPrintable(Mostrados().value(0));
    EXPECT_EQ(Mostrados().value(1), kAvisoFallo);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM ASIENTO WHERE Numero > 1"), "0");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM SALDO"), "0");
}

// With exercises from July, February 2025 is in exercise 2024, numbered in it.
TEST_P(ContabilizacionEfecto, TheEntryIsNumberedInTheExerciseOfItsDate)
{
    // 15 February 2025 comes before July, so its exercise is 2025 - 1 = 2024.
    Ejecutar("UPDATE PARACONT SET MesInicioEjercicio = 7");
    // Exercise 2024 holds entries 1 and 4, so the next is 4 + 1 = 5: the gap at 2 and 3 is not
    // filled, and the entries of 2025 do not count.
    Ejecutar("INSERT INTO ASIENTO (Ejercicio, Numero, NumeroDiario, Tipo) VALUES (2025, 1, 1, 'Normal'), "
             "(2025, 2, 1, 'Normal'), (2024, 4, 1, 'Normal')");
    Contabilizar("Cobro", "2024/57/1", QDate(2025, 2, 15));
    EXPECT_EQ(Filas("SELECT Ejercicio, Numero FROM ASIENTO ORDER BY Ejercicio, Numero"),
              "2024,1\n2024,4\n2024,5\n2025,1\n2025,2");
    EXPECT_EQ(Filas("SELECT DISTINCT Ejercicio, NumeroAsiento FROM APUNTE"), "2024,5");
}

TEST_P(ContabilizacionEfecto, AnAdvanceGoesToTheCompanyItsDescriptionNamesWhenTheUserMayUseIt)
{
    const QString otra = BaseEmpresa2({"PARACONT", "CUENTA", "ASIENTO", "APUNTE", "SALDO"});
    const QString p = otra + ".dbo.";
    // Journal 3 and concepts 11 and 31 differ from the first company's values, so the expected
    // lines show whose parameters were used.
    Ejecutar("INSERT INTO " + p + "PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio, NumeroDiarioGeneral, "
             "CodigoConceptoCobro, CodigoConceptoMetalico) VALUES (1, 7, 1, 3, 11, 31)");
    Ejecutar("INSERT INTO " + p + "ASIENTO (Ejercicio, Numero, NumeroDiario, Tipo) VALUES (2024, 1, 3, 'Apertura')");
    Tabla("EMPRESA");
    // The company list is replaced so that 1 and 2 exist and 9 does not, which the last advance
    // depends on.
    ASSERT_TRUE(sesion->DatabaseGeneral->Conexion().Execute("DELETE FROM EMPRESA").ok);
    ASSERT_TRUE(sesion->DatabaseGeneral->Conexion().Execute("INSERT INTO EMPRESA (Codigo, Nombre) VALUES (1, 'Una'), (2, 'Otra')").ok);
    CodigoEmpresaActiva = 1;
    Cliente(7);
    // An advance has no bill to take an account from; it uses the customer's own.
    Ejecutar("UPDATE CLIENTE SET CuentaContable = '4300007' WHERE Codigo = 7");
    Ejecutar("INSERT INTO EFECTIVO (Contador, Tipo, CodigoClienteProveedor, Importe, Cambio, Descripcion) VALUES "
             "(5, 'Anticipo', 7, 30, 1, '(E:2) A cuenta'), (6, 'Anticipo', 7, 20, 1, 'A cuenta'), "
             "(7, 'Anticipo', 7, 10, 1, '(E:9) A cuenta')");

    // The user may not use company 2 yet: nothing, and told.
    Contabilizar("Anticipo", "5");
    EXPECT_EQ(Mostrados().size(), 1);
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM " + p + "APUNTE"), "0");
    // The permitted companies are a text with one code per line.
    ASSERT_TRUE(sesion->DatabaseGeneral->Conexion().Execute("UPDATE USUARIO SET Empresas = ? WHERE Codigo = 'ANA'", {"1\r\n2"}).ok);
    // Cleared here so that the single message expected at the end can only come from advance 7.
    sink.Clear();
    Contabilizar("Anticipo", "5");
    EXPECT_EQ(Apuntes(p), "4300007,31,0,30,5,5700000\n5700000,31,30,0,5,4300007");
    // The number follows the other company's entry 1, in that company's journal.
    EXPECT_EQ(Filas("SELECT Ejercicio, Numero, NumeroDiario FROM " + p + "ASIENTO WHERE Numero > 1"), "2024,2,3");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0");
    // Without a company in the description, the active one; a company that does not exist, nothing.
    Contabilizar("Anticipo", "6");
    EXPECT_EQ(Apuntes(), "4300007,10,0,20,6,5700000\n5700000,10,20,0,6,4300007");
    Contabilizar("Anticipo", "7");
    EXPECT_EQ(Mostrados().size(), 1);
    // The two lines are those of advance 5; the refused advance added none.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM " + p + "APUNTE"), "2");
}

// The bill of an invoice whose accounts are another company's is in that company's books, and
// is posted there whatever the user's own company list says.
TEST_P(ContabilizacionEfecto, ACollectionGoesToTheInvoicesAccountingCompany)
{
    // The second company needs its own COBRO because the bill is read there. Its account 4300002
    // and amount 80 differ from the local bill's 4300001 and 121, so reading the wrong one would
    // show.
    const QString otra = BaseEmpresa2({"PARACONT", "CUENTA", "ASIENTO", "APUNTE", "SALDO", "COBRO"});
    const QString p = otra + ".dbo.";
    Ejecutar("INSERT INTO " + p + "PARACONT (IdRegistro, DigitosCuentas, MesInicioEjercicio, NumeroDiarioGeneral, "
             "CodigoConceptoCobro) VALUES (1, 7, 1, 3, 12)");
    Ejecutar("INSERT INTO " + p + "ASIENTO (Ejercicio, Numero, NumeroDiario, Tipo) VALUES (2024, 1, 3, 'Apertura')");
    Ejecutar("INSERT INTO " + p + "COBRO (Ejercicio, NumeroEfecto, NumeroOrden, CodigoCuenta, Importe, Cambio) "
             "VALUES (2024, 57, 1, '4300002', 80, 1)");
    // EmpresaContable = 2 is what sends the posting away from the active company 1.
    Ejecutar("INSERT INTO FACTURA (NumeroFactura, Fecha, CodigoCliente, EmpresaContable) VALUES (57, '2024-03-01', 1, 2)");
    CodigoEmpresaActiva = 1;
    Contabilizar("Cobro", "2024/57/1");
    EXPECT_EQ(Apuntes(p), "4300002,12,0,80,2024/57/1,5700000\n5700000,12,80,0,2024/57/1,4300002");
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM APUNTE"), "0");
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(Mostrados().join('\n'));
}

// TEST_P bodies run only once they are instantiated, here for the database engines.
INSTANTIATE_FOR_ENGINES(ContabilizacionEfecto);

} // namespace
