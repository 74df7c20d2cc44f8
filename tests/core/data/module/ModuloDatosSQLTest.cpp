// Running one statement and reading its answer as text, on both engines.
#include "ModuloDatosFixture.h"

namespace
{

// Runs single statements through modulo and compares the text that comes back: rows and columns
// joined into one string, an empty text, or a message starting with "Error. ". SetUp fills table
// T, which the tests query and change. Other tests cover what surrounds a statement: the messages
// caught by sink, the choice of connection by name, the creation of absent tables through the
// CreacionTabla callback, and a buffer of earlier answers that belongs to the caller and is passed
// in at each call.
class ModuloDatosSQL : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CrearTabla("T");
        Exec("INSERT INTO T (Id, Nombre, Notas, Importe) VALUES (?, ?, ?, ?)",
             {1, "Uno", "a\r\nb", 2.5});
        Exec("INSERT INTO T (Id, Nombre, Notas, Importe) VALUES (?, ?, ?, ?)",
             {2, "Dos", QVariant(), 0.0});
    }
    QString Sql(const QString& sentencia, const QString& opciones = {},
                const QString& database = {})
    {
        return modulo->EjecutarSentenciaSQL(sentencia, database, opciones);
    }
};

struct TCasoResultado {
    const char* sentencia;
    const char* opciones;
    const char* esperado;
};

// Columns are joined with a bar and rows with CRLF, and the last CRLF is cut unless an option
// keeps it. A line break in a memo becomes a space or the given delimiter; an empty delimiter
// option leaves the default. PuntoDecimal acts with two columns ("1|2.5") but not with one
// ("2,5").
TEST_P(ModuloDatosSQL, ResultTextRules)
{
    // A column called rowguid comes out blank beside others but keeps its value when alone. With
    // rowguidOFF its delimiter goes too when it is first ("1") but not when it is last ("1|").
    // Lower-case select or a leading space gives an empty text; Query makes the latter return
    // rows. Comparing Notas with =NULL or '' finds row 2, whose Notas was inserted as null.
    const TCasoResultado casos[] = {
        {"SELECT 1", "", "1"},
        {"SELECT 1", "NoEliminarUltimoCRLF", "1\r\n"},
        {"SELECT Notas, Nombre FROM T WHERE Id = 1", "", "a b|Uno"},
        {"SELECT Notas, Nombre FROM T WHERE Id = 1", "DelimitadorCRLFMemo=;", "a;b|Uno"},
        {"SELECT Notas, Nombre FROM T WHERE Id = 1", "DelimitadorCRLFMemo=", "a b|Uno"},
        {"SELECT Id FROM T WHERE Id = 99", "FieldNamesON", ""},
        {"SELECT Id, Nombre FROM T ORDER BY Id", "FieldNamesON", "Id|Nombre\r\n1|Uno\r\n2|Dos"},
        {"SELECT Id, Nombre FROM T ORDER BY Id", "FieldNamesON,NoEliminarUltimoCRLF",
         "Id|Nombre\r\n1|Uno\r\n2|Dos\r\n"},
        {"SELECT Importe FROM T WHERE Id = 1", "PuntoDecimal", "2,5"},
        {"SELECT Id, Importe FROM T WHERE Id = 1", "PuntoDecimal", "1|2.5"},
        {"SELECT Id, Importe FROM T WHERE Id = 1", "", "1|2,5"},
        {"SELECT Id, Nombre FROM T WHERE Id = 1", "DelimitadorStd=;", "1;Uno"},
        {"SELECT Id, Nombre FROM T WHERE Id = 1", "DelimitadorStd=", "1|Uno"},
        {"SELECT Id, Nombre, Notas FROM T WHERE Id = 1", "FormatoINI", "Id=1·Nombre=Uno·Notas=a b"},
        {"SELECT Nombre FROM T WHERE Id = 1", "FormatoINI", "Nombre=Uno"},
        {"SELECT Id, Nombre AS rowguid FROM T WHERE Id = 1", "", "1|"},
        {"SELECT Nombre AS rowguid, Id FROM T WHERE Id = 1", "", "|1"},
        {"SELECT Nombre AS rowguid, Id FROM T WHERE Id = 1", "rowguidOFF", "1"},
        {"SELECT Id, Nombre AS rowguid FROM T WHERE Id = 1", "FieldNamesON,rowguidOFF",
         "Id|\r\n1|"},
        {"SELECT Id, Nombre AS rowguid FROM T WHERE Id = 1", "FormatoINI", "Id=1·rowguid="},
        {"SELECT Nombre AS rowguid FROM T WHERE Id = 1", "", "Uno"},
        {"select Id FROM T", "", ""},
        {" SELECT Id FROM T", "", ""},
        {" SELECT Id FROM T WHERE Id = 2", "Query", "2"},
        {"WITH X AS (SELECT Id FROM T) SELECT COUNT(*) FROM X", "", "2"},
        {"SELECT Nombre FROM T WHERE Notas=NULL", "", "Dos"},
        {"SELECT Nombre FROM T WHERE Notas = NULL", "", "Dos"},
        {"SELECT Nombre FROM T WHERE Nombre = \"Uno\"", "", "Uno"},
        {"SELECT Nombre FROM T WHERE Notas = ''", "", "Dos"},
        {"SELECT Nombre FROM T WHERE Notas = \"\"", "ForzarNULL", "Dos"},
        // Quotes and "=NULL" inside a value are the value's own.
        {"SELECT 'x=NULL' FROM T WHERE Id = 1", "", "x=NULL"},
        {"SELECT 'dijo \"si\"' FROM T WHERE Id = 1", "", "dijo \"si\""},
        {"SELECT \"O'Brien\" FROM T WHERE Id = 1", "", "O'Brien"},
        {"UPDATE T SET Importe = 3 WHERE Id = 2", "", ""},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(Sql(caso.sentencia, caso.opciones), QString::fromUtf8(caso.esperado))
            << caso.sentencia << " [" << caso.opciones << "]";
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(ModuloDatosSQL, DoubleQuotesBecomeSingleQuotesUnlessXML)
{
    // As an identifier "Cambio" would name a column; the update works because the quotes are
    // turned into single ones first.
    EXPECT_EQ(Sql("UPDATE T SET Nombre = \"Cambio\" WHERE Id = 2"), "");
    EXPECT_EQ(Value("SELECT Nombre FROM T WHERE Id = 2").toString(), "Cambio");
    EXPECT_EQ(Sql("UPDATE T SET Notas = '<a b=\"1\"/>' WHERE Id = 2", "XML"), "");
    EXPECT_EQ(Value("SELECT Notas FROM T WHERE Id = 2").toString(), "<a b=\"1\"/>");
    // Without "XML" a double quote inside a single-quoted value is kept as well.
    EXPECT_EQ(Sql("UPDATE T SET Notas = '<c d=\"2\"/>' WHERE Id = 2"), "");
    EXPECT_EQ(Value("SELECT Notas FROM T WHERE Id = 2").toString(), "<c d=\"2\"/>");
}

TEST_P(ModuloDatosSQL, UnterminatedLiteralIsNotCompleted)
{
    EXPECT_TRUE(Sql("SELECT 'abc FROM T", "Silenciosa").startsWith("Error. "));
    EXPECT_TRUE(Sql("SELECT \"abc FROM T", "Silenciosa").startsWith("Error. "));
}

TEST_P(ModuloDatosSQL, ExecutionErrorText)
{
    // No Crear Tabla keeps the absent table from being created, so the statement really fails;
    // Silenciosa returns the error without showing it.
    const QString r = Sql("SELECT * FROM NOEXISTE", "Silenciosa,No Crear Tabla");
    EXPECT_TRUE(r.startsWith("Error. No es posible ejecutar la sentencia SQL. Motivo: "))
        << qPrintable(r);
    EXPECT_TRUE(r.contains("El nombre de objeto")) << qPrintable(r);
    EXPECT_TRUE(sink.Shown().isEmpty());

    // The same text is returned, but now it is also shown, followed by a second message with the
    // statement. An error of this kind does not end the application, so terminaciones stays 0.
    const QString conDialogo = Sql("SELECT * FROM NOEXISTE", "No Crear Tabla");
    EXPECT_EQ(conDialogo, r);
    ASSERT_EQ(sink.Shown().size(), 2);
    EXPECT_EQ(sink.Shown()[0].kind, "A");
    EXPECT_EQ(sink.Shown()[0].text, r);
    EXPECT_EQ(sink.Shown()[1].text,
              "Hay un error en la siguiente Sentencia SQL: \r\nSELECT * FROM NOEXISTE");
    EXPECT_EQ(terminaciones, 0);
}

TEST_P(ModuloDatosSQL, OtherFailureTextEndsTheApplicationUnlessSilent)
{
    // The statement is valid, so the failure comes from the database name, and its text differs
    // from that of a statement the server rejects.
    const QString r = Sql("SELECT 1", "Silenciosa", "?NOEXISTEDB");
    EXPECT_TRUE(r.startsWith("Error. ¡Se ha producido un error en la Sentencia SQL!. Motivo: "))
        << qPrintable(r);
    EXPECT_TRUE(sink.Shown().isEmpty());
    Sql("SELECT 1", "", "?NOEXISTEDB");
    ASSERT_EQ(sink.Shown().size(), 2);
    EXPECT_EQ(sink.Shown()[0].text, "La siguiente sentencia SQL es errónea:\r\nSELECT 1");
    EXPECT_EQ(sink.Shown()[1].kind, "E");
    EXPECT_EQ(terminaciones, 1);
}

TEST_P(ModuloDatosSQL, SilentModeCollectsTheMessages)
{
    // Silence is set on the shared TMensajeria instance here, not in the options, and the messages
    // gather in MensajeProceso instead of being shown.
    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    Sql("SELECT * FROM NOEXISTE", "No Crear Tabla");
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_TRUE(TMensajeria::Instance().MensajeProceso.contains("Hay un error en la siguiente"));
}

TEST_P(ModuloDatosSQL, ConnectionsByName)
{
    // G is created in the general database and T, with its two rows, in the company's, so the
    // count tells which connection answered.
    CrearTabla("G", &sesion->DatabaseGeneral->Conexion());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM G", "", "DatabaseGeneral"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM G", "", "master"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM T", "", "Database"), "2");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM G", "", m_general), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM G", "", "?" + m_general), "0");
}

TEST_P(ModuloDatosSQL, MissingTableIsCreatedFromItsDefinition)
{
    QStringList creadas;
    // The callback makes the table and returns true; the statement then runs against it and gives
    // an empty text, as the new table has no rows.
    modulo->CreacionTabla = [&](const QString& tabla, const QString& database) {
        creadas << tabla + "@" + database;
        CrearTabla(tabla);
        return true;
    };
    EXPECT_EQ(Sql("SELECT * FROM NUEVA"), "");
    EXPECT_EQ(creadas, QStringList{"NUEVA@?" + c->DatabaseName()});
    EXPECT_TRUE(Sql("SELECT * FROM OTRA", "Silenciosa,No Crear Tabla")
                    .startsWith("Error. No es posible ejecutar la sentencia SQL. Motivo: "));
    EXPECT_EQ(creadas.size(), 1);
}

TEST_P(ModuloDatosSQL, TablesOfAStatementToCreate)
{
    QStringList creadas;
    modulo->CreacionTabla = [&](const QString& tabla, const QString&) {
        creadas << tabla;
        return tabla != "C";
    };
    // T exists, so only A and C are asked for, and the callback's false for C makes the whole
    // result false. The line break after A and the bracket after C are not taken as part of the
    // names.
    EXPECT_FALSE(modulo->CreacionTablasSentenciaSQL(
        "SELECT * FROM A\r\nJOIN T ON A.x = T.Id WHERE A.y IN (SELECT z FROM C)", ""));
    EXPECT_EQ(creadas, (QStringList{"A", "C"}));
    creadas.clear();
    EXPECT_TRUE(modulo->CreacionTablasSentenciaSQL("INSERT INTO D (x) SELECT Id FROM T", ""));
    EXPECT_EQ(creadas, QStringList{"D"});
    creadas.clear();
    EXPECT_TRUE(modulo->CreacionTablasSentenciaSQL("UPDATE T SET Nombre = ''", ""));
    EXPECT_TRUE(creadas.isEmpty());
}

TEST_P(ModuloDatosSQL, ADOVariant)
{
    // With a null connection T is still found. DelimitadorStd is not applied in this variant,
    // where the columns stay joined with a bar, while DelimitadorCRLFMemo is.
    EXPECT_EQ(modulo->EjecutarSentenciaADOSQL(nullptr, "SELECT Id, Notas FROM T WHERE Id = 1", "",
                                              "DelimitadorStd=;,DelimitadorCRLFMemo=/"),
              "1|a/b");
    EXPECT_EQ(modulo->EjecutarSentenciaADOSQL(&sesion->Database->Conexion(),
                                              "SELECT Id FROM T ORDER BY Id", "",
                                              "NoEliminarUltimoCRLF"),
              "1\r\n2\r\n");
    EXPECT_EQ(modulo->EjecutarSentenciaADOSQL("SELECT Id, Nombre FROM T WHERE Id = 2"), "2|Dos");
    const QString r =
        modulo->EjecutarSentenciaADOSQL(nullptr, "SELECT * FROM NOEXISTE", "", "Silenciosa");
    EXPECT_TRUE(r.startsWith("Error. No es posible ejecutar la sentencia SQL. Motivo: "))
        << qPrintable(r);
}

TEST_P(ModuloDatosSQL, BufferKeepsAnswersButNotErrors)
{
    QStringList buffer;
    const QString contar = "SELECT COUNT(*) FROM T WHERE Nombre <> 'a=b'";
    EXPECT_EQ(modulo->EjecutarSentenciaSQLBuffer(contar, buffer, "", "BufferActivado"), "2");
    Exec("INSERT INTO T (Id, Nombre) VALUES (3, 'Tres')");
    // Three rows match by now; the answer 2 comes from the buffer, which does not notice changes
    // in the table.
    EXPECT_EQ(modulo->EjecutarSentenciaSQLBuffer(contar, buffer, "", "BufferActivado"), "2");
    EXPECT_EQ(buffer.size(), 1);
    // An entry is statement=answer, so an equals sign inside the statement is written $IGUAL$ to
    // leave the separator unambiguous.
    EXPECT_EQ(buffer[0], "SELECT COUNT(*) FROM T WHERE Nombre <> 'a$IGUAL$b'=2");
    // Without the switch the statement runs.
    EXPECT_EQ(modulo->EjecutarSentenciaSQLBuffer(contar, buffer), "3");

    EXPECT_EQ(modulo->EjecutarSentenciaSQLBuffer("SELECT Id FROM T WHERE Id = 99", buffer, "",
                                                 "BufferActivado"),
              "");
    // An empty answer is stored as a word of its own, so it can be told from having no entry:
    // after row 99 is added the answer is still empty.
    EXPECT_TRUE(buffer.last().endsWith("=Conjunto_Vacio"));
    Exec("INSERT INTO T (Id, Nombre) VALUES (99, 'x')");
    EXPECT_EQ(modulo->EjecutarSentenciaSQLBuffer("SELECT Id FROM T WHERE Id = 99", buffer, "",
                                                 "BufferActivado"),
              "");

    modulo->BufferActivado = true;
    // The member switches the buffer on without the option. The statement is asked twice to show
    // that an answer with line breaks, under options that contain an equals sign, comes back
    // whole.
    EXPECT_EQ(modulo->EjecutarSentenciaSQLBuffer("SELECT Id, Notas FROM T WHERE Id = 1", buffer, "",
                                                 "FieldNamesON,DelimitadorCRLFMemo=<br>"),
              "Id|Notas\r\n1|a<br>b");
    EXPECT_EQ(modulo->EjecutarSentenciaSQLBuffer("SELECT Id, Notas FROM T WHERE Id = 1", buffer, "",
                                                 "FieldNamesON,DelimitadorCRLFMemo=<br>"),
              "Id|Notas\r\n1|a<br>b");
    const int antes = buffer.size();
    EXPECT_TRUE(modulo
                    ->EjecutarSentenciaSQLBuffer("SELECT * FROM NOEXISTE", buffer, "",
                                                 "Silenciosa,No Crear Tabla")
                    .startsWith("Error"));
    EXPECT_EQ(buffer.size(), antes);
}

TEST_P(ModuloDatosSQL, BufferDropsItsOldestEntryBeyondTwentyThousand)
{
    QStringList buffer;
    // Entries k0 to k20000 already pass the limit. Adding one drops just one, k0, so the size
    // stays at 20001 and k1 comes first.
    for (int i = 0; i < 20001; ++i)
        buffer << QString("k%1=v").arg(i);
    modulo->EjecutarSentenciaSQLBuffer("SELECT 1", buffer, "", "BufferActivado");
    EXPECT_EQ(buffer.size(), 20001);
    EXPECT_EQ(buffer.first(), "k1=v");
    EXPECT_EQ(buffer.last(), "SELECT 1=1");
}

INSTANTIATE_FOR_ENGINES(ModuloDatosSQL);

} // namespace
