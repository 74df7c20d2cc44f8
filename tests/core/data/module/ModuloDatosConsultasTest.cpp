// Running a caller's query, typed parameters from markers, searching and key navigation.
#include "ModuloDatosFixture.h"
#include "support/TablasDefinidas.h"

#include "core/data/components/TXOQQuery.h"

namespace
{

// Runs queries handed in by a caller and checks what the module makes of their text: whether to
// open or execute, which parameters the markers stand for, and where key navigation lands. The
// tests share the query q and the three rows of table T, and the message sink shows whether the
// user was told anything. Most calls also take an option text that changes how the result is
// delivered or whether failures are announced.
class ModuloDatosConsultas : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Only row 1 has a null memo, which lets the null comparison below pick out exactly one
        // row.
        CrearTabla("T");
        Exec("INSERT INTO T (Id, Nombre, Notas) VALUES (1, 'Uno', NULL), (2, 'Dos', 'n'), (3, "
             "'Tres', 'n')");
        q = new TXOQQuery(sesion);
        q->SetDatabaseName("");
        // The table creation hook declines every request, so a missing table such as NOEXISTE
        // stays missing and the failure paths can be reached.
        modulo->CreacionTabla = [](const QString&, const QString&) { return false; };
    }
    TXOQQuery* q = nullptr;
};

TEST_P(ModuloDatosConsultas, OpensOrExecutesByTheText)
{
    // In standard SQL a comparison with = NULL is never true. Row 1 is expected all the same, so
    // the condition has to act as IS NULL.
    q->SQL().SetText("SELECT Id, Nombre FROM T WHERE Notas=NULL");
    ASSERT_TRUE(modulo->EjecutarQuery(q));
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Nombre")->AsString(), "Uno");

    q->SQL().SetText("UPDATE T SET Nombre = 'Cambio' WHERE Id = 2");
    EXPECT_TRUE(modulo->EjecutarQuery(q));
    // A statement that returns no rows leaves the query closed, so callers must not read fields
    // after it.
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(Value("SELECT Nombre FROM T WHERE Id = 2").toString(), "Cambio");

    // The text does not begin with SELECT, yet it yields rows and must be opened, not executed.
    q->SQL().SetText("WITH X AS (SELECT Id FROM T) SELECT Id FROM X");
    EXPECT_TRUE(modulo->EjecutarQuery(q));
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(ModuloDatosConsultas, AnswerCopiedIntoATemporaryTable)
{
    // The temporary copy is made in the general database and needs this table there first.
    CrearTablasDefinidas(sesion->DatabaseGeneral->Conexion(), {"NOMBTTEM"});
    q->SQL().SetText("SELECT Id, Nombre, Importe FROM T ORDER BY Id");
    ASSERT_TRUE(modulo->EjecutarQuery(q, "Open,Temporal"));
    // The caller's own SQL is replaced by a SELECT on the copy, so q no longer holds the text it
    // was given.
    EXPECT_TRUE(q->SQL().Text().startsWith("SELECT * FROM " + m_general + ".dbo.TEMP"))
        << qPrintable(q->SQL().Text());
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(q->RecordCount(), 3);
    EXPECT_EQ(q->FieldCount(), 3);
    // The last row being Tres shows that the copy kept the order asked for by the original query.
    q->Last();
    EXPECT_EQ(q->FieldByName("Nombre")->AsString(), "Tres");
    EXPECT_TRUE(sink.Shown().isEmpty()) << qPrintable(sink.Shown().value(0).text);
}

TEST_P(ModuloDatosConsultas, FailureIsReportedAndMarksTheTransaction)
{
    q->SQL().SetText("SELECT * FROM NOEXISTE");
    // With a transaction under way a failure must raise TransaccionConError, even when the option
    // silences the message. Otherwise the code that ends the transaction could not tell that a
    // step had failed.
    TransaccionEnCurso = true;
    TransaccionConError = false;
    EXPECT_FALSE(modulo->EjecutarQuery(q, "Silenciosa"));
    EXPECT_TRUE(TransaccionConError);
    // Both flags live outside the fixture, so they are put back before the next call and the next
    // test.
    TransaccionEnCurso = false;
    TransaccionConError = false;
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_FALSE(modulo->EjecutarQuery(q));
    // A failure that is not silenced gives two messages in a fixed order: the reason first, then
    // the statement itself.
    ASSERT_EQ(sink.Shown().size(), 2);
    EXPECT_TRUE(
        sink.Shown()[0].text.startsWith("¡No es posible ejecutar la sentencia SQL. Motivo: "));
    EXPECT_EQ(sink.Shown()[1].text,
              "Hay un error en la siguiente Sentencia SQL: \r\nSELECT * FROM NOEXISTE");
}

TEST_P(ModuloDatosConsultas, PlainQuery)
{
    TADOQuery ado;
    ado.SQL().SetText("SELECT Id FROM T ORDER BY Id");
    ASSERT_TRUE(modulo->EjecutarQuery(&ado, "TimeOut=30"));
    EXPECT_EQ(ado.RecordCount(), 3);
    ado.SQL().SetText("DELETE FROM T WHERE Id = 3");
    EXPECT_TRUE(modulo->EjecutarQuery(&ado));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T").toInt(), 2);
    ado.SQL().SetText("SELECT * FROM NOEXISTE");
    // Silencio works for this query type as Silenciosa does for the other: the failure shows only
    // in the return value.
    EXPECT_FALSE(modulo->EjecutarQuery(&ado, "Silencio"));
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(ModuloDatosConsultas, ParameterMarkers)
{
    // The character after the colon gives the kind of value, and parentheses after the name hold a
    // default. $Nombre appears twice, so the second one gets a suffix and the names in the list
    // stay distinct.
    const QString sql = "SELECT * FROM T WHERE Nombre = :$Nombre AND Fecha >= :&Desde(01/01/2024) "
                        "AND Id = :#Id AND Importe > :#Minimo AND x = :*Libre AND y = :$Nombre";
    EXPECT_EQ(modulo->GetParametrosSentenciaSQL(sql),
              "$Nombre\r\n&Desde\r\n#Id\r\n#Minimo\r\n*Libre\r\n$Nombre_4");
    // Defaults are listed only with this option; the plain call above drops (01/01/2024) from the
    // name.
    EXPECT_EQ(modulo->GetParametrosSentenciaSQL(sql, "ConValoresPorDefecto"),
              "$Nombre\r\n&Desde(01/01/2024)\r\n#Id\r\n#Minimo\r\n*Libre\r\n$Nombre_4");

    TADOQuery ado;
    ado.SQL().SetText("SELECT * FROM T WHERE Nombre = :$Nombre AND Fecha >= :&Desde(01/01/2024) "
                      "AND Id = :#Id AND Importe > :#Minimo");
    // Values are split by | and assigned in marker order. The date is read day first, and 2,5 has
    // a decimal comma. The # mark covers both number types: 7 arrives as ftInteger and 2,5 as
    // ftFloat.
    modulo->AsignaParametrosQuery(&ado, "O'Brien|15/03/2024|7|2,5");
    // The default has to leave the statement as well, or its parentheses would remain after the
    // parameter and spoil the SQL.
    EXPECT_FALSE(ado.SQL().Text().contains("(01/01/2024)"));
    ASSERT_EQ(ado.Parameters().Count(), 4);
    EXPECT_EQ(ado.Parameters()[0].Name, "$Nombre");
    EXPECT_EQ(ado.Parameters()[0].DataType, ftString);
    EXPECT_EQ(ado.Parameters()[0].Value.toString(), "O'Brien");
    EXPECT_EQ(ado.Parameters()[1].DataType, ftDateTime);
    EXPECT_EQ(ado.Parameters()[1].Value.toDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(ado.Parameters()[2].DataType, ftInteger);
    EXPECT_EQ(ado.Parameters()[2].Value.toInt(), 7);
    EXPECT_EQ(ado.Parameters()[3].DataType, ftFloat);
    EXPECT_DOUBLE_EQ(ado.Parameters()[3].Value.toDouble(), 2.5);
}

TEST_P(ModuloDatosConsultas, SearchInQuery)
{
    // The text holds the table and then field=value conditions, all split by |.
    EXPECT_TRUE(modulo->BuscarEnQuery(q, "T|Nombre=Dos|Id=2"));
    EXPECT_EQ(q->FieldByName("Id")->AsInteger(), 2);
    // The quote is part of the value: the answer is simply not found, with no error message.
    EXPECT_FALSE(modulo->BuscarEnQuery(q, "T|Nombre=O'Brien"));
    EXPECT_TRUE(modulo->BuscarEnQuery(q, "T|Id=3", "SinMemos"));
    // SinMemos leaves the memo column out of the result, so code that asks for it must expect a
    // null field.
    EXPECT_EQ(q->FindField("Notas"), nullptr);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(ModuloDatosConsultas, KeyNavigation)
{
    // The query itself holds only row 1, yet the steps below reach rows 2 and 3. Navigation
    // therefore looks for the neighbouring key in the table and not among the rows already loaded.
    q->SQL().SetText("SELECT * FROM T WHERE Id = 1");
    ASSERT_TRUE(modulo->EjecutarQuery(q));
    // The steps form one chain, each starting where the one before stopped, so their order
    // matters. A key after = replaces the current one as the starting point: Anterior=3 gives 2
    // although 2 is already current. A step that finds nothing returns a code, shows a message and
    // leaves the row as it was, so Actual=9 stays on 2.
    const struct {
        const char* accion;
        const char* resultado;
        int id;
        const char* mensaje;
    } pasos[] = {
        {"Siguiente", "", 2, nullptr},
        {"Ultimo", "", 3, nullptr},
        {"Siguiente", "Ultimo_Registro", 3, "Está Vd. en el último registro"},
        {"Primero", "", 1, nullptr},
        {"Anterior", "Primer_Registro", 1, "Está Vd. en el primer registro"},
        {"Actual=2", "", 2, nullptr},
        {"Anterior=3", "", 2, nullptr},
        {"Actual", "", 2, nullptr},
        {"Actual=9", "Registro_No_Encontrado", 2, "¡El registro no existe!"},
    };
    for (const auto& paso : pasos) {
        // Emptied for each step, so that the count of one message belongs to this step alone.
        sink.Clear();
        EXPECT_EQ(modulo->NavegarDataSet(q, paso.accion), paso.resultado) << paso.accion;
        EXPECT_EQ(q->Fields(0)->AsInteger(), paso.id) << paso.accion;
        if (paso.mensaje) {
            ASSERT_EQ(sink.Shown().size(), 1) << paso.accion;
            EXPECT_EQ(sink.Shown()[0].text, QString::fromUtf8(paso.mensaje));
        } else {
            EXPECT_TRUE(sink.Shown().isEmpty()) << paso.accion;
        }
    }
    sink.Clear();
    // Silenciosa drops the message but keeps the returned code, which is then the only sign that
    // the end was reached.
    EXPECT_EQ(modulo->NavegarDataSet(q, "Ultimo", "Silenciosa"), "");
    EXPECT_EQ(modulo->NavegarDataSet(q, "Siguiente", "Silenciosa"), "Ultimo_Registro");
    EXPECT_TRUE(sink.Shown().isEmpty());
}

INSTANTIATE_FOR_ENGINES(ModuloDatosConsultas);

} // namespace
