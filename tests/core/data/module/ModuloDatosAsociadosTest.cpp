// Associated records of a record: their deletion (all or none), document responsibility, and
// the change tracking of the forms.
#include "ModuloDatosFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/ADOQuery.h"
#include "support/TablasDefinidas.h"

namespace
{

// Rows in seven satellite tables point to a record by table name and key text, and these tests
// check how the module deletes, looks up and copies them on each engine. SembrarSatelites plants a
// known set of rows and Satelites counts what is left, so a test compares totals before and after
// a call. The key text joins field values with "|", and the tests cover both keys given as text
// and keys built from a dataset. The transaction flags and the start-up configuration are global,
// so they are put back for the next test.
class ModuloDatosAsociados : public ModuloDatosTest
{
protected:
    void SetUp() override
    {
        ModuloDatosTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_cfg = ConfiguracionInicio();
        ConfiguracionInicio().PathBaseDatosGeneral = QStringLiteral(TARVELO_SOURCE_DIR "/data");
        TransaccionConError = false;
    }
    void TearDown() override
    {
        ConfiguracionInicio() = m_cfg;
        TransaccionConError = false;
        ModuloDatosTest::TearDown();
    }

    // One row in each satellite table for the record (T, K) and for another record.
    void SembrarSatelites(const QString& t, const QString& k)
    {
        // The counts are thrown away: running a statement through the module makes sure each table
        // exists before the direct inserts below.
        for (const char* tabla :
             {"RESPDOC", "DOCUTRON", "BLOBTAB", "GRANTAB", "CONTACTO", "RELACION", "EXTRADATA"})
            modulo->EjecutarSentenciaSQL(QString("SELECT COUNT(*) FROM ") + tabla);
        Exec("INSERT INTO RESPDOC (NombreTabla, ClaveTabla) VALUES (?, ?)", {t, k});
        // RESPDOC gets a second row whose key ends in "|", since both spellings of a key belong to
        // the same record when it is deleted.
        Exec("INSERT INTO RESPDOC (NombreTabla, ClaveTabla) VALUES (?, ?)", {t, k + "|"});
        Exec("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre) VALUES (?, ?, 'd')", {t, k});
        Exec("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto) VALUES (?, ?, 'b')", {t, k});
        Exec("INSERT INTO GRANTAB (NombreTabla, ClaveTabla, GrupoAnalisis) VALUES (?, ?, 'g')",
             {t, k});
        Exec("INSERT INTO CONTACTO (NombreTabla, CodigoTabla, CodigoContacto) VALUES (?, ?, 'c')",
             {t, k});
        // The record is placed once on side A and once on side B of RELACION, so a deletion that
        // looks at one side only leaves a row behind.
        Exec("INSERT INTO RELACION (NombreTablaA, ClaveTablaA, NombreTablaB, ClaveTablaB) "
             "VALUES (?, ?, 'OTRA', 'x')",
             {t, k});
        Exec("INSERT INTO RELACION (NombreTablaA, ClaveTablaA, NombreTablaB, ClaveTablaB) "
             "VALUES ('OTRA', 'y', ?, ?)",
             {t, k});
        Exec("INSERT INTO EXTRADATA (FKeyNombreTabla, FKeyClaveRegistro) VALUES (?, ?)", {t, k});
    }
    int Satelites()
    {
        // The tables are counted whole, without a filter. One call to SembrarSatelites adds 9
        // rows: two in RESPDOC, two in RELACION and one in each of the other five.
        int n = 0;
        for (const char* tabla :
             {"RESPDOC", "DOCUTRON", "BLOBTAB", "GRANTAB", "CONTACTO", "RELACION", "EXTRADATA"})
            n += Value(QString("SELECT COUNT(*) FROM ") + tabla).toInt();
        return n;
    }

    TConfiguracionInicio m_cfg;
};

TEST_P(ModuloDatosAsociados, DeletesEverySatelliteOfTheRecordOnly)
{
    SembrarSatelites("PEDIDO", "A|1");
    // "A|10" begins with "A|1", so a deletion that matched keys by prefix would take these rows
    // too and the count would fall below 9.
    SembrarSatelites("PEDIDO", "A|10");
    ASSERT_EQ(Satelites(), 18);
    // The rows are stored under plain PEDIDO, so the "dbo." prefix must be dropped before they are
    // searched.
    EXPECT_TRUE(modulo->EliminarRegistrosAsociados("dbo.PEDIDO", "A|1"));
    EXPECT_EQ(Satelites(), 9); // the other record's rows, "A|1|" of RESPDOC included, went too
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RESPDOC WHERE ClaveTabla = 'A|10|'").toInt(), 1);
    EXPECT_EQ(Mensajes("A"), 0);
}

// A failed step undoes the steps before it and is reported; inside a caller's transaction it
// marks that transaction failed instead.
TEST_P(ModuloDatosAsociados, FailedStepRollsBack)
{
    SembrarSatelites("PEDIDO", "1");
    // An EXTRADATA the last statement cannot run on.
    Exec("DROP TABLE EXTRADATA");
    // The new table lacks FKeyClaveRegistro, so a deletion by key fails on it. It is also empty,
    // which leaves 8 of the 9 seeded rows to compare against.
    Exec("CREATE TABLE EXTRADATA (FKeyNombreTabla varchar(40))");
    const int antes = Satelites();
    EXPECT_FALSE(modulo->EliminarRegistrosAsociados("PEDIDO", "1"));
    EXPECT_EQ(Satelites(), antes);
    bool avisado = false;
    // Only the start of the message is compared, because the reason after "Motivo: " comes from
    // the failure itself.
    for (const auto& e : sink.Shown())
        avisado |= e.text.startsWith("El registro de datos extra asociado a la tabla PEDIDO con "
                                     "clave 1 no ha sido eliminado. Motivo: ");
    EXPECT_TRUE(avisado);
    EXPECT_FALSE(sesion->Database->InTransaction());

    // Inside a transaction the caller opened (as IniciarTransaccion does), the failure marks it
    // failed: the caller can only roll it back.
    sesion->Database->StartTransaction();
    // The transaction was opened directly on the database, so the flag that tells the module about
    // it is set by hand.
    TransaccionEnCurso = true;
    EXPECT_FALSE(modulo->EliminarRegistrosAsociados("PEDIDO", "1"));
    EXPECT_TRUE(TransaccionConError);
    sesion->Database->Rollback();
    // TearDown resets TransaccionConError but not this flag, so it must be cleared here or later
    // tests would seem to run inside a transaction.
    TransaccionEnCurso = false;
    TransaccionConError = false;
    EXPECT_EQ(Satelites(), antes);
}

TEST_P(ModuloDatosAsociados, KeyTextTakesTheTimeOfHourFields)
{
    CrearTablasDefinidas(*c, {QStringLiteral("PARTE")});
    // Hora carries the date 1899-12-30, day zero of the classic date-time type, which stands for a
    // time without a date.
    Exec("INSERT INTO PARTE (CodigoOperario, Fecha, Hora, NumeroParte, Observaciones) "
         "VALUES (5, ?, ?, 7, 'x')",
         {QDateTime(QDate(2026, 3, 2), QTime(0, 0)),
          QDateTime(QDate(1899, 12, 30), QTime(8, 5, 9))});
    TADOQuery q;
    q.SetConnection(c.get());
    q.SQL().SetText("SELECT CodigoOperario, Hora, Observaciones FROM PARTE");
    q.Open();
    // The number says how many leading fields of the query form the key, so the order of the
    // SELECT matters. Two fields give "5|08:05:09", with no date and no final "|".
    EXPECT_EQ(TModuloDatos::TextoClaveRegistro(&q, 2), "5|08:05:09");
    EXPECT_EQ(TModuloDatos::TextoClaveRegistro(&q, 3), "5|08:05:09|x");
}

TEST_P(ModuloDatosAsociados, ResponsibilityLookUpAndCopy)
{
    CrearTablasDefinidas(*c, {QStringLiteral("OPERARIO")});
    Exec("INSERT INTO OPERARIO (Codigo, Nombre) VALUES (3, 'Ana'), (4, 'Luis')");
    modulo->EjecutarSentenciaSQL("SELECT COUNT(*) FROM RESPDOC");
    Exec("INSERT INTO RESPDOC (NombreTabla, ClaveTabla, RealizadoPor, AprobadoPor, RegistradoPor,"
         " FechaRealizacion) VALUES ('PEDIDO', 'A|1', 3, 4, 9, ?)",
         {QDateTime(QDate(2024, 5, 6), QTime(0, 0))});

    // A key with a final "|" finds the row stored without it; without one, never with one.
    const QVariantList todo = modulo->MirarRegistroResponsabilidad("dbo.PEDIDO", "A|1|", "");
    // An empty field list returns everything: eight values first, then the three operator names,
    // so positions 8, 9 and 10 belong to operators 3, 4 and 9.
    ASSERT_EQ(todo.size(), 8 + 3);
    EXPECT_EQ(todo[0].toString(), "PEDIDO");
    EXPECT_EQ(todo[8].toString(), "Ana");
    EXPECT_EQ(todo[9].toString(), "Luis");
    EXPECT_EQ(todo[10].toString(), ""); // operator 9 does not exist
    // Values come back in the order asked for; the empty name and the unknown X after it add
    // nothing to the result.
    const QVariantList dos =
        modulo->MirarRegistroResponsabilidad("PEDIDO", "A|1", "NombreAprobadoPor;RealizadoPor;;X");
    EXPECT_EQ(dos, (QVariantList{"Luis", "3"}));
    // "A" is only the beginning of the stored key "A|1", and a partial key must find no row.
    EXPECT_TRUE(modulo->MirarRegistroResponsabilidad("PEDIDO", "A", "").isEmpty());

    // The destination loses its "dbo." prefix, but its key is stored exactly as given, final "|"
    // included.
    modulo->AsignaResponsabilidadDocumental("PEDIDO", "A|1", "dbo.ALBARAN", "B|2|");
    EXPECT_EQ(Value("SELECT AprobadoPor FROM RESPDOC WHERE NombreTabla = 'ALBARAN' AND "
                    "ClaveTabla = 'B|2|'")
                  .toInt(),
              4);
    // Copying again replaces the destination row.
    Exec("UPDATE RESPDOC SET AprobadoPor = 3 WHERE NombreTabla = 'PEDIDO'");
    modulo->AsignaResponsabilidadDocumental("PEDIDO", "A|1", "ALBARAN", "B|2|");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RESPDOC WHERE NombreTabla = 'ALBARAN'").toInt(), 1);
    EXPECT_EQ(Value("SELECT AprobadoPor FROM RESPDOC WHERE NombreTabla = 'ALBARAN'").toInt(), 3);
}

TEST_P(ModuloDatosAsociados, ChangeTracking)
{
    CrearTabla("T");
    Exec("INSERT INTO T (Id, Nombre, Importe) VALUES (1, 'Uno', 2)");
    TADOQuery q;
    q.SetConnection(c.get());
    q.SQL().SetText("SELECT Id, Nombre, Importe FROM T");
    q.Open();
    // The snapshot is taken before the edit, as it is what the later comparisons measure the
    // current values against.
    const QVariant guardado = TModuloDatos::GuardaValoresAnterioresRegistro(&q);
    EXPECT_EQ(TModuloDatos::ValorAnteriorCampo("NOMBRE", guardado), "Uno");
    EXPECT_EQ(TModuloDatos::ValorAnteriorCampo("Falta", guardado), "");
    q.Edit();
    q.FieldByName("Nombre")->SetAsString("Dos");
    EXPECT_TRUE(TModuloDatos::HaCambiadoValorCampo(&q, "Importe;Nombre", guardado));
    // Nombre has changed, yet the answer is false: names after an empty one are not compared.
    EXPECT_FALSE(TModuloDatos::HaCambiadoValorCampo(&q, "Importe;;Nombre", guardado));
    EXPECT_FALSE(TModuloDatos::HaCambiadoValorCampo(&q, "Id;Importe", guardado));
    // With no snapshot to compare against, the field counts as changed.
    EXPECT_TRUE(TModuloDatos::HaCambiadoValorCampo(&q, "Id", QVariant()));
    q.Cancel();
    q.Append();
    // A newly appended record also counts as changed, although the snapshot comes from another
    // row.
    EXPECT_TRUE(TModuloDatos::HaCambiadoValorCampo(&q, "Id", guardado));
    q.Cancel();
}

// The keyed table names its record by the fields of its current index, a time as time only.
TEST_P(ModuloDatosAsociados, RecordOfAKeyedTable)
{
    TSqlTableDefinition def;
    def.name = "PARTE2";
    def.columns = {TSqlColumnInfo::FromText("Numero", "int"),
                   TSqlColumnInfo::FromText("HoraInicio", "datetime"),
                   TSqlColumnInfo::FromText("Nombre", "varchar(20)")};
    // The order of these two columns gives the order of the parts in the record's key text.
    def.primaryKey = {"Numero", "HoraInicio"};
    QString error;
    ASSERT_TRUE(c->Catalogue().CreateTable(def, &error)) << qPrintable(error);
    Exec("INSERT INTO PARTE2 VALUES (5, ?, 'x')", {QDateTime(QDate(1899, 12, 30), QTime(8, 5, 9))});
    SembrarSatelites("PARTE2", "5|08:05:09");
    // These rows use only the first part of the key, so they belong to another record and must
    // survive.
    SembrarSatelites("PARTE2", "5");
    TXOQTable tabla(sesion);
    tabla.SetDatabaseName("Database");
    tabla.SetTableName("dbo.PARTE2");
    tabla.Open();
    tabla.First();
    ASSERT_EQ(tabla.IndexFieldCount(), 2);
    // This overload receives no key: it has to build "5|08:05:09" from the index fields of the
    // current row, which is why the table is open and positioned first.
    EXPECT_TRUE(modulo->EliminarRegistrosAsociados(&tabla));
    // Of the 18 seeded rows, the 9 under the full key are gone and the 9 under "5" remain.
    EXPECT_EQ(Satelites(), 9);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DOCUTRON WHERE ClaveTabla = '5'").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(ModuloDatosAsociados);

} // namespace
