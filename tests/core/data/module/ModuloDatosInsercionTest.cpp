// Record-text inserts, numbered inserts and the renumbering post, on both engines; and two
// workstations inserting numbered documents at once on PostgreSQL.
#include "ModuloDatosFixture.h"

#include "platform/db/dataset/ADOQuery.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

namespace
{

// Checks the ways the module inserts records: from a text with the table on its first line and
// Name=value lines after it, from a statement whose number marker is replaced until a free key is
// found, and by posting a dataset that takes another number when its own is in use. These tests
// share the table T, whose primary key on Id provokes the collisions. The last part starts this
// same program twice as child processes, which insert numbered documents into one PostgreSQL
// schema at once, and then compares the numbers they print with the stored rows.
class ModuloDatosInsercion : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CrearTabla("T");
    }
    QVariant Campo(const QString& campo, int id)
    {
        // The column name is joined into the statement because a bound value cannot stand for a
        // column; only the key is bound.
        return Value("SELECT " + campo + " FROM T WHERE Id = ?", {id});
    }
};

struct TCasoInsercion {
    const char* lineas; // after the table line
    const char* opciones;
    const char* nombre; // stored Nombre; nullptr: left out (NULL)
    const char* notas;
};

TEST_P(ModuloDatosInsercion, RecordTexts)
{
    // By default single quotes are dropped and a double quote becomes two single ones; the two
    // NoSustituir options keep them. A value left empty, even by that removal ('''), is stored as
    // NULL. SustituirCRLF turns the middle dot into a line break, SustituirSubCRLF a semicolon
    // into a middle dot. A line is split at its first equals sign, so x=y stays whole, and a line
    // without a name is skipped.
    const TCasoInsercion casos[] = {
        {"Nombre=O'Brien", "", "OBrien", nullptr},
        {"Nombre=O'Brien", "NoSustituirComillaSimple", "O'Brien", nullptr},
        {"Nombre=dijo \"si\"", "", "dijo ''si''", nullptr},
        {"Nombre=dijo \"si\"", "NoSustituirComillaDoble", "dijo \"si\"", nullptr},
        {"Nombre='''\r\nNotas=x", "", nullptr, "x"},
        {"Nombre=\r\nNotas=a·b", "SustituirCRLF", nullptr, "a\r\nb"},
        {"Nombre=a;b\r\nNotas=c;d", "SustituirSubCRLF", "a·b", "c·d"},
        {"Nombre=x=y\r\n=sin nombre", "", "x=y", nullptr},
        {"Nombre=Uno\r\nNotas=Dos\r\n", "ADOConnection,Silenciosa", "Uno", "Dos"},
    };
    int id = 0;
    for (const auto& caso : casos) {
        ++id;
        // The case's number is the key, so each case reads back its own row.
        const QString texto = QString("T\r\nId=%1\r\n").arg(id) + QString::fromUtf8(caso.lineas);
        EXPECT_TRUE(modulo->InsertSQL(texto, "", caso.opciones)) << caso.lineas;
        const QVariant nombre = Campo("Nombre", id), notas = Campo("Notas", id);
        if (caso.nombre)
            EXPECT_EQ(nombre.toString(), QString::fromUtf8(caso.nombre)) << caso.lineas;
        else
            EXPECT_TRUE(nombre.isNull()) << caso.lineas;
        if (caso.notas)
            EXPECT_EQ(notas.toString(), QString::fromUtf8(caso.notas)) << caso.lineas;
        else
            EXPECT_TRUE(notas.isNull()) << caso.lineas;
    }
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(ModuloDatosInsercion, RejectedRecordTextsAnswerFalse)
{
    // A table line without any field is refused.
    EXPECT_FALSE(modulo->InsertSQL("T", "", "Silenciosa"));
    EXPECT_TRUE(modulo->InsertADOSQL("T\r\nId=1", ""));
    // Id 1 was stored by the line above, so this is a duplicate key. Silenciosa suppresses the
    // message, not the false result.
    EXPECT_FALSE(modulo->InsertADOSQL("T\r\nId=1", "", "Silenciosa"));
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_FALSE(modulo->InsertSQL("T\r\nId=1"));
    EXPECT_EQ(Mensajes("A"), 1);
}

TEST_P(ModuloDatosInsercion, NumberedInserts)
{
    // The marker is replaced wherever it appears, inside quoted text too, so the name carries the
    // number finally used.
    const QString sentencia = "INSERT INTO T (Id, Nombre) VALUES ($Id$, 'doc $Id$')";
    EXPECT_EQ(modulo->DoInsertarRegistro(sentencia, "$Id$", 10), "10");
    EXPECT_EQ(Campo("Nombre", 10).toString(), "doc 10");
    EXPECT_EQ(modulo->DoInsertarRegistro(sentencia, "$Id$", 11), "11");
    EXPECT_EQ(modulo->DoInsertarRegistro(sentencia, "$Id$", 12), "12");
    // Numbers 10 to 12 taken: the fourth attempt gets 13.
    EXPECT_EQ(modulo->DoInsertarRegistro(sentencia, "$Id$", 10), "13");

    // Even a limit of 0 makes one attempt, since the error is the key violation of that attempt.
    // The limit only stops the retries.
    const QString limite0 = modulo->DoInsertarRegistro(sentencia, "$Id$", 10, "MaxIteraciones=0");
    EXPECT_TRUE(limite0.startsWith("Error. ") && limite0.contains("PRIMARY KEY"))
        << qPrintable(limite0);
    // 10 to 13 are taken by now, so four attempts use them up; the fifth, allowed below, reaches
    // 14.
    EXPECT_TRUE(
        modulo->DoInsertarRegistro(sentencia, "$Id$", 10, "MaxIteraciones=4").startsWith("Error"));
    EXPECT_EQ(modulo->DoInsertarRegistro(sentencia, "$Id$", 10, "X,MaxIteraciones=5,Y"), "14");
    EXPECT_EQ(modulo->DoInsertarRegistro(sentencia, "$Id$", 10, "MaxIteraciones=Ilimitadas"), "15");
    // A limit that is not a number does not count as 0: reaching 16 from 10 takes seven attempts.
    EXPECT_EQ(modulo->DoInsertarRegistro(sentencia, "$Id$", 10, "MaxIteraciones=abc"), "16");
    // Another failure ends the attempts at once (the missing table has no definition).
    int creaciones = 0;
    // The function counts its calls and refuses to create the table. One call shows that the
    // insert was not tried again with further numbers.
    modulo->CreacionTabla = [&](const QString&, const QString&) { return ++creaciones, false; };
    const QString otro =
        modulo->DoInsertarRegistro("INSERT INTO NOEXISTE_T (Id) VALUES ($Id$)", "$Id$", 1);
    EXPECT_TRUE(otro.startsWith("Error. ")) << qPrintable(otro);
    EXPECT_EQ(creaciones, 1);
    EXPECT_TRUE(sink.Shown().isEmpty());
}

TEST_P(ModuloDatosInsercion, NumberedInsertWithBoundValues)
{
    TSqlConnection& db = sesion->Database->Conexion();
    const QString sentencia = "INSERT INTO T (Id, Nombre) VALUES ($Id$, ?)";
    // Bound values skip the quote replacement of the record texts, so both kinds of quote arrive
    // unchanged.
    EXPECT_EQ(TModuloDatos::DoInsertarRegistro(db, sentencia, "$Id$", 20, {"O'Neill 12\""}), "20");
    EXPECT_EQ(Campo("Nombre", 20).toString(), "O'Neill 12\"");
    // Taken: the next number, the value still bound as it stands.
    EXPECT_EQ(TModuloDatos::DoInsertarRegistro(db, sentencia, "$Id$", 20, {"$Id$"}), "21");
    EXPECT_EQ(Campo("Nombre", 21).toString(), "$Id$");
    // 20 and 21 are both taken, so two attempts end in the key error.
    EXPECT_TRUE(TModuloDatos::DoInsertarRegistro(db, sentencia, "$Id$", 20, {"x"}, "MaxIteraciones=2")
                    .contains("PRIMARY KEY"));
}

TEST_P(ModuloDatosInsercion, NumberedInsertInsideATransaction)
{
    Exec("INSERT INTO T (Id) VALUES (1)");
    TSqlConnection& db = sesion->Database->Conexion();
    ASSERT_TRUE(db.BeginTransaction());
    // Number 1 is taken, so the first attempt fails inside the open transaction. PostgreSQL
    // refuses further statements after such an error until it is rolled back, so the failed
    // attempt has to be undone alone, without losing the caller's transaction. The insert of 3 and
    // the commit then prove it still works.
    EXPECT_EQ(modulo->DoInsertarRegistro("INSERT INTO T (Id) VALUES ($N$)", "$N$", 1), "2");
    EXPECT_EQ(modulo->EjecutarSentenciaSQL("INSERT INTO T (Id) VALUES (3)"), "");
    ASSERT_TRUE(db.Commit());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T").toInt(), 3);
}

TEST_P(ModuloDatosInsercion, RenumberingPost)
{
    Exec("INSERT INTO T (Id, Nombre) VALUES (1, 'a'), (2, 'b')");
    TADOQuery q;
    q.SetConnection(&sesion->Database->Conexion());
    q.SQL().SetText("SELECT Id, Nombre FROM T");
    q.KeyFields = "Id";
    q.Open();
    q.Append();
    q.FieldByName("Id")->SetAsInteger(5);
    q.FieldByName("Nombre")->SetAsString("libre");
    // Key 5 is free, so the record is posted as it stands and nothing is shown.
    modulo->GrabarRegistroSeguro(&q, "Id");
    EXPECT_EQ(Campo("Nombre", 5).toString(), "libre");
    EXPECT_TRUE(sink.Shown().isEmpty());

    q.Append();
    q.FieldByName("Id")->SetAsInteger(1);
    q.FieldByName("Nombre")->SetAsString("choca");
    modulo->GrabarRegistroSeguro(&q, "Id");
    // The search goes up from the wanted number: 1 and 2 are taken, 3 is free. It does not jump
    // past the highest key, 5.
    EXPECT_EQ(Campo("Nombre", 3).toString(), "choca");
    // The dataset holds the new number too, so code that goes on with the record uses the key
    // really stored.
    EXPECT_EQ(q.FieldByName("Id")->AsInteger(), 3);
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].text, "El Id ha sido reasignado con el número 3");
}

INSTANTIATE_FOR_ENGINES(ModuloDatosInsercion);

// ---- Two workstations at once (PostgreSQL) ----

constexpr int kDocumentos = 40;
// Two replacements in turn: %1 is filled with the workstation by the worker, $Numero$ by
// DoInsertarRegistro on each attempt.
const char* const kSentenciaDocumento =
    "INSERT INTO DOCUMENTO (Numero, Puesto) VALUES ($Numero$, '%1')";

// Run as a child process: inserts numbered documents, each in a transaction with a line, and
// prints the numbers it got.
TEST(ModuloDatosPuesto, DISABLED_Trabajador)
{
    // The parent passes both through the environment; without a schema the worker stops at the
    // check below.
    const QString schema = qEnvironmentVariable("TARVELO_TEST_PUESTO_SCHEMA");
    const QString puesto = qEnvironmentVariable("TARVELO_TEST_PUESTO");
    TPostgresTestServer server = TPostgresTestServer::FromEnvironment();
    ASSERT_TRUE(server.available && !schema.isEmpty());
    TMensajeria::Instance().SetTerminationHook([] {});
    THeadlessMessageSink sink;
    TMensajeria::Instance().SetSink(&sink);
    TSesionDatos marco;
    TSqlConnectionParams p;
    p.engine = TSqlEngine::PostgreSQL;
    p.host = server.host;
    p.port = server.port;
    p.user = server.user;
    p.physicalDatabase = server.database;
    // Both workers get the parent's schema, so they compete for the same tables.
    p.database = schema;
    ASSERT_TRUE(marco.Database->Conexion().Open(p))
        << qPrintable(marco.Database->Conexion().LastError());
    TModuloDatos modulo;
    QStringList numeros;
    for (int i = 0; i < kDocumentos; ++i) {
        ASSERT_TRUE(marco.Database->Conexion().BeginTransaction());
        // This number is only a proposal, because the other worker's uncommitted rows are not
        // visible. If both read 7 and A inserts it first, B's insert waits for A's transaction;
        // once A commits, B's 7 fails on the key and B goes on to 8.
        const int siguiente =
            modulo.EjecutarSentenciaSQL("SELECT ISNULL(MAX(Numero), 0) + 1 FROM DOCUMENTO").toInt();
        const QString numero =
            modulo.DoInsertarRegistro(QString(kSentenciaDocumento).arg(puesto), "$Numero$",
                                      siguiente, "MaxIteraciones=Ilimitadas");
        ASSERT_FALSE(numero.startsWith("Error")) << qPrintable(numero);
        // An empty answer means the insert succeeded. The line goes into the document's
        // transaction, so neither is stored without the other.
        ASSERT_EQ(modulo.EjecutarSentenciaSQL("INSERT INTO LINEA (Numero, Linea) VALUES (" +
                                                  numero + ", 1)",
                                              "", "Silenciosa"),
                  "");
        ASSERT_TRUE(marco.Database->Conexion().Commit());
        numeros << numero;
    }
    // The parent looks for this prefix among the test output. A failed assertion above leaves the
    // function first, and the parent then counts no numbers.
    printf("NUMEROS=%s\n", qPrintable(numeros.join(',')));
    marco.Database->Conexion().Close();
}

class ModuloDatosDosPuestos : public ModuloDatosTest
{
};

TEST_P(ModuloDatosDosPuestos, NeverLoseADocumentNorShareANumber)
{
    TSqlTableDefinition doc;
    doc.name = "DOCUMENTO";
    doc.columns = {TSqlColumnInfo::FromText("Numero", "int"),
                   TSqlColumnInfo::FromText("Puesto", "varchar(10)")};
    // This key is what makes a second use of a number fail, and so what sets off the retry.
    doc.primaryKey = {"Numero"};
    TSqlTableDefinition linea;
    linea.name = "LINEA";
    linea.columns = {TSqlColumnInfo::FromText("Numero", "int"),
                     TSqlColumnInfo::FromText("Linea", "int")};
    linea.primaryKey = {"Numero", "Linea"};
    // The tables must exist before the workers start, because the workers do not create them.
    ASSERT_TRUE(c->Catalogue().CreateTable(doc));
    ASSERT_TRUE(c->Catalogue().CreateTable(linea));

    QList<QProcess*> procesos;
    // Both processes are started before either is waited for; otherwise they would run one after
    // the other and never compete.
    for (const char* puesto : {"A", "B"}) {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARVELO_TEST_PUESTO_SCHEMA", m_main);
        env.insert("TARVELO_TEST_PUESTO", puesto);
        // The child then needs no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // The worker runs its one test whichever share of the program ctest runs here.
        env.remove("GTEST_TOTAL_SHARDS");
        env.remove("GTEST_SHARD_INDEX");
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests",
                  "--gtest_filter=ModuloDatosPuesto.DISABLED_Trabajador"});
        procesos << p;
    }
    QSet<QString> todos;
    int total = 0;
    for (QProcess* p : procesos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QString salida = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_EQ(p->exitCode(), 0) << qPrintable(salida);
        // Keeps what follows the prefix up to the end of its line. Skipping empty parts makes a
        // missing line count as 0 numbers instead of one empty number.
        const QString linea = salida.section("NUMEROS=", 1).section('\n', 0, 0);
        const QStringList numeros = linea.split(',', Qt::SkipEmptyParts);
        EXPECT_EQ(numeros.size(), kDocumentos) << qPrintable(salida);
        total += int(numeros.size());
        for (const QString& n : numeros)
            todos.insert(n);
        delete p;
    }
    // The set drops repeats and the total does not, so a shared number would make the set smaller.
    EXPECT_EQ(todos.size(), total); // no number given to both
    // 80 documents and 80 lines, 40 from each worker: no insert was lost and none was stored
    // twice.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOCUMENTO").toInt(), 2 * kDocumentos);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LINEA").toInt(), 2 * kDocumentos);
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT Puesto) FROM DOCUMENTO").toInt(), 2);
}

// Instantiated for PostgreSQL alone, since the worker opens its connection with that engine.
INSTANTIATE_TEST_SUITE_P(Engines, ModuloDatosDosPuestos, ::testing::Values(TSqlEngine::PostgreSQL),
                         EngineName);

} // namespace
