// Record duplication: a new row filled from another, and the copy of a document (header and
// lines) under a new key, whole or not at all.
#include "ModuloDatosFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/ADOQuery.h"
#include "support/TablasDefinidas.h"

namespace
{

// Copies records under new keys and checks that the copy is complete or absent. The duplication
// methods read a source row by key, take the new key from an argument or ask for it, and write the
// header followed by its lines in one transaction. They answer with an empty text on success,
// Cancelada when no valid key was given, or a text starting with Error:. The last test fills a row
// being appended without saving it.
class ModuloDatosDuplicacion : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // ConfiguracionInicio() gives access to settings shared by the whole process, so a copy is
        // kept here and TearDown puts it back; other tests would otherwise see the changed path.
        m_cfg = ConfiguracionInicio();
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        // Orders, their lines and price lists (a text and a small-integer key) as the program
        // defines them.
        CrearTablasDefinidas(sesion->Database->Conexion(), {"PEDIDO", "LPEDIDO", "TARIFA"});
        Exec("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente, ImportePortes) "
             "VALUES (5, 1, 12.5)");
        // Order 5 has two lines to copy. The line of order 6 must never be carried along, and it
        // has no header of its own, which FailedStepLeavesNothing uses.
        Exec("INSERT INTO LPEDIDO (NumeroRegistro, Linea, CodigoArticulo) VALUES (5, 1, 'A'), "
             "(5, 2, 'B'), (6, 1, 'Z')");
        Exec("INSERT INTO TARIFA (CodigoArticulo, NumeroTarifa, AplicarIVA) VALUES ('A', 3, 'n')");
    }
    void TearDown() override
    {
        ConfiguracionInicio() = m_cfg;
        ModuloDatosTest::TearDown();
    }
    int Cuenta(const QString& sql) { return Value(sql).toInt(); }
    TConfiguracionInicio m_cfg;
};

TEST_P(ModuloDatosDuplicacion, CopiesHeaderAndLines)
{
    // The new key replaces the old one in the header and in each line, while the other columns are
    // kept.
    EXPECT_EQ(modulo->DuplicarCabecerasLineas("PEDIDO", {"5"}, "LPEDIDO", "7"), "");
    EXPECT_EQ(Value("SELECT CodigoCliente FROM PEDIDO WHERE NumeroRegistro = 7").toInt(), 1);
    // The query result comes back as one text, with | between fields and a line break between
    // rows.
    EXPECT_EQ(modulo->EjecutarSentenciaSQL("SELECT Linea, CodigoArticulo FROM LPEDIDO WHERE "
                                           "NumeroRegistro = 7 ORDER BY Linea"),
              "1|A\r\n2|B");
    // Three lines existed and two were copied, so a total of 5 rules out a copied line of order 6
    // and any line lost from the source.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDO"), 5);
    // A two-field key given whole asks nothing.
    EXPECT_EQ(modulo->DuplicarCabecerasLineasX("TARIFA", {"A", "3"}, {}, "B;4"), "");
    EXPECT_EQ(Value("SELECT AplicarIVA FROM TARIFA WHERE CodigoArticulo = 'B' AND "
                    "NumeroTarifa = 4")
                  .toString(),
              "n");
    EXPECT_EQ(Mensajes("P"), 0);
}

TEST_P(ModuloDatosDuplicacion, AsksForTheKeyAndRefusesWrongValues)
{
    // Each answer breaks a different rule: 0 is below the range, ten digits exceed the nine
    // allowed, and an empty answer is no value. All of them end as Cancelada once the warning has
    // been shown.
    struct TCaso {
        const char* tabla;
        const char* respuesta;
        const char* aviso;
    } casos[] = {
        {"PEDIDO", "0", "¡ El valor debe estar entre 1 y 999999999 !"},
        {"PEDIDO", "1234567890",
         "¡El valor introducido es demasiado grande (el máximo es de 9 "
         "dígitos)!"},
        {"PEDIDO", "", "¡Debe introducir algún valor!"},
    };
    for (const auto& caso : casos) {
        sink.Clear();
        sink.Script({QString::fromUtf8(caso.respuesta)});
        EXPECT_EQ(modulo->DuplicarCabecerasLineas(caso.tabla, {"5"}, "LPEDIDO"), "Cancelada");
        bool avisado = false;
        // The warning is looked for among all the messages shown, so its position among them does
        // not matter.
        for (const auto& e : sink.Shown())
            avisado |= e.text == QString::fromUtf8(caso.aviso);
        EXPECT_TRUE(avisado) << caso.respuesta;
    }
    // The refused keys must not have written anything: only the original order is there.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PEDIDO"), 1);
    sink.Script({"8"});
    EXPECT_EQ(modulo->DuplicarCabecerasLineas("PEDIDO", {"5"}, "LPEDIDO"), "");
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 8"), 2);
    // Small-integer keys: at most 4 digits.
    sink.Script({"B", "12345"});
    // The first key part, B, is accepted, but 12345 has five digits and stops the copy.
    EXPECT_EQ(modulo->DuplicarCabecerasLineasX("TARIFA", {"A", "3"}, {}), "Cancelada");
}

// Any row that cannot be written undoes the whole copy and is reported.
TEST_P(ModuloDatosDuplicacion, FailedStepLeavesNothing)
{
    // With this header in place, key 6 is taken and the copy must fail on its first row.
    Exec("INSERT INTO PEDIDO (NumeroRegistro, CodigoCliente) VALUES (6, 2)");
    const QString taken = modulo->DuplicarCabecerasLineas("PEDIDO", {"5"}, "LPEDIDO", "6");
    EXPECT_TRUE(taken.startsWith("Error: ")) << qPrintable(taken);
    // Still the one line that was there before, so no line of order 5 was added under the occupied
    // key.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 6"), 1);

    // The second copy of the same lines meets the keys the first one wrote: the header and the
    // first copy are undone with it.
    const QString linea =
        modulo->DuplicarCabecerasLineasX("PEDIDO", {"5"}, {"LPEDIDO", "LPEDIDO"}, "9");
    EXPECT_TRUE(linea.startsWith("Error: ")) << qPrintable(linea);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM PEDIDO WHERE NumeroRegistro = 9"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM LPEDIDO WHERE NumeroRegistro = 9"), 0);
    // An error must also close the transaction, or later work on this connection would run inside
    // it.
    EXPECT_FALSE(sesion->Database->InTransaction());

    // A source that does not exist is an error and not a successful copy of nothing.
    const QString falta = modulo->DuplicarCabecerasLineas("PEDIDO", {"77"}, "LPEDIDO", "10");
    EXPECT_TRUE(falta.startsWith("Error: ")) << qPrintable(falta);
}

TEST_P(ModuloDatosDuplicacion, NewRowFromAnother)
{
    TADOQuery q;
    q.SetConnection(c.get());
    q.SQL().SetText("SELECT NumeroRegistro, CodigoCliente, ImportePortes FROM PEDIDO");
    q.Open();
    // The row must be in insert state before the call, which only fills in fields and leaves
    // posting to the caller.
    q.Append();
    modulo->AgregarConDuplicacion(&q, "PEDIDO", "5");
    // The key is left null on purpose: repeating the source's 5 would clash with the existing
    // order when posted.
    EXPECT_TRUE(q.FieldByName("NumeroRegistro")->IsNull());
    EXPECT_EQ(q.FieldByName("CodigoCliente")->AsInteger(), 1);
    EXPECT_DOUBLE_EQ(q.FieldByName("ImportePortes")->AsFloat(), 12.5);
    // A different value is set first, so the 1 read afterwards can only have come from order 5.
    q.FieldByName("CodigoCliente")->SetValue(9);
    modulo->DuplicarValorCampo(&q, "PEDIDO", "CodigoCliente", "5");
    EXPECT_EQ(q.FieldByName("CodigoCliente")->AsInteger(), 1);
    // Order 99 does not exist, and the field keeps its value instead of being cleared.
    modulo->DuplicarValorCampo(&q, "PEDIDO", "CodigoCliente", "99");
    EXPECT_EQ(q.FieldByName("CodigoCliente")->AsInteger(), 1);
    // Discards the unsaved row, so the check that follows sees only the stored order.
    q.Cancel();
    EXPECT_FALSE(TModuloDatos::EsTablaVacia(&q));
    // A null data set counts as empty, so callers need no check of their own first.
    EXPECT_TRUE(TModuloDatos::EsTablaVacia(nullptr));
}

INSTANTIATE_FOR_ENGINES(ModuloDatosDuplicacion);

} // namespace
