// The global irregularities search over real databases: orphan links of electronic
// documentation and attached objects whose owner keys are texts, integers, dates and decimals,
// deleted only after confirmation and all together; overlapping series; the escaped report.
#include "DocumentosTestSupport.h"

#include "core/dialogs/TfGENEBIRR.h"
#include "core/dialogs/TfGENEDETA.h"

#include <QCheckBox>
#include <QLineEdit>

namespace
{

// Builds owner tables whose keys are texts, integers, dates with a number, and decimals, hangs
// rows on them in DOCUTRON or BLOBTAB, and checks which of those rows the search reports as
// orphans. Valid keys are read back through TextoClaveRegistro, so they have the form the record
// windows write, and orphans are mostly small changes to them. The static searches of TfGENEBIRR
// are called directly, and its window is used to check confirmation, deletion and the report.
// Answers must be queued in sink before each pbProcesarClick.
class Irregularidades : public DocumentosTest
{
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Crear("DUENOTXT", {"Codigo varchar(20)", "Nombre varchar(20)"}, {"Codigo"});
        Crear("DUENOINT", {"Numero int", "Nombre varchar(20)"}, {"Numero"});
        Crear("DUENOFEC", {"Fecha datetime", "Numero int"}, {"Fecha", "Numero"});
        Crear("DUENODEC", {"Importe decimal(12,2)", "Nombre varchar(20)"}, {"Importe"});
        // SERIE is not among the tables the base fixture creates.
        CrearDeDefinicion("SERIE");
        Sql("INSERT INTO DUENOTXT (Codigo, Nombre) VALUES ('C001', 'a'), ('O''NEIL', 'b')");
        Sql("INSERT INTO DUENOINT (Numero, Nombre) VALUES (7, 'a')");
        Sql("INSERT INTO DUENOFEC (Fecha, Numero) VALUES (?, 3)",
            {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
        Sql("INSERT INTO DUENODEC (Importe, Nombre) VALUES (12.5, 'a')");
    }

    // The key text of every row of an owner, as the record windows write it.
    QStringList Claves(const QString& tabla)
    {
        TXOQTable t;
        t.SetTableName(tabla);
        EXPECT_TRUE(marco->AperturaTablaOK(&t));
        QStringList claves;
        for (t.First(); !t.Eof(); t.Next())
            claves << TModuloDatos::TextoClaveRegistro(t.DataSet(), t.IndexFieldCount());
        return claves;
    }
    // Any table other than DOCUTRON is taken as BLOBTAB, whose rows get a fixed identifier and
    // creation date.
    void Enlace(const QString& tabla, const QString& dueno, const QString& clave)
    {
        if (tabla == "DOCUTRON")
            Sql("INSERT INTO DOCUTRON (NombreTabla, ClaveTabla, Nombre) VALUES (?, ?, 'doc')",
                {dueno, clave});
        else
            Sql("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, FechaCreacion) "
                "VALUES (?, ?, 'obj', ?)",
                {dueno, clave, QDateTime(QDate(2026, 5, 1), QTime(0, 0))});
    }
    // Valid links of every owner (the two-field key also in the old form with ";") and one
    // orphan of each kind of key.
    void Enlaces(const QString& tabla)
    {
        for (const QString dueno : {"DUENOTXT", "DUENOINT", "DUENOFEC", "DUENODEC"})
            for (const QString& clave : Claves(dueno))
                Enlace(tabla, dueno, clave);
        Enlace(tabla, "DUENOFEC", Claves("DUENOFEC").value(0).replace('|', ';'));
        Enlace(tabla, "DUENOTXT", "C002");
        Enlace(tabla, "DUENOINT", "8");
        // Keeps the date and changes only the number, so a search that compared the first field
        // alone would miss it.
        Enlace(tabla, "DUENOFEC", Claves("DUENOFEC").value(0).replace("|3", "|4"));
        // One more digit changes the value however the decimals are written: 12.5 becomes 12.51,
        // and 12.50 becomes 12.501.
        Enlace(tabla, "DUENODEC", Claves("DUENODEC").value(0) + "1");
    }
    int Filas(const QString& tabla)
    {
        // A table name cannot be a bound parameter, so it is joined to the text. The value(0)
        // calls give 0 instead of failing when no row comes back.
        return Sql("SELECT COUNT(*) FROM " + tabla).rows.value(0).value(0).toInt();
    }
};

TEST_P(Irregularidades, OnlyTrueOrphansAreListedAndTheyGoAfterConfirmation)
{
    for (const QString tabla : {"DOCUTRON", "BLOBTAB"}) {
        SCOPED_TRACE(tabla.toStdString());
        Enlaces(tabla);
        const TfGENEBIRR::THuerfanos h = TfGENEBIRR::BuscarHuerfanos(tabla);
        EXPECT_TRUE(h.Errores.isEmpty()) << qPrintable(h.Errores.join('\n'));
        QStringList esperados = {"DUENOTXT|C002", "DUENOINT|8",
                                 "DUENOFEC|" + Claves("DUENOFEC").value(0).replace("|3", "|4"),
                                 "DUENODEC|" + Claves("DUENODEC").value(0) + "1"};
        QStringList filas = h.Filas;
        // Both lists are sorted so that the order of the search does not matter.
        filas.sort();
        esperados.sort();
        EXPECT_EQ(filas, esperados);
        const int antes = Filas(tabla);

        // Through the window: "NO" to the list keeps every row; "SI" deletes exactly them.
        auto w = std::make_unique<TfGENEBIRR>();
        w->show();
        w->cbBuscarSeriesSolapadas->setChecked(false);
        (tabla == "DOCUTRON" ? w->cbBuscarRegistrosObjetosBinariosHuerfanos
                             : w->cbBuscarRegistrosDocumentacionElectronicaHuerfanos)
            ->setChecked(false);
        w->EmitirInforme->setChecked(false);
        w->CorregirIrregularidades->setChecked(true);
        // The first answer starts the run and the second decides about the deletion.
        sink.Script({"SI", "NO"});
        w->pbProcesarClick();
        EXPECT_EQ(Filas(tabla), antes);
        EXPECT_TRUE(w->InformeGlobal.join("").contains("No se ha corregido ninguna irregularidad."));
        sink.Script({"SI", "SI"});
        w->pbProcesarClick();
        // Ten rows minus the four orphans leaves six, the link with ";" among them.
        EXPECT_EQ(Filas(tabla), antes - 4);
        EXPECT_TRUE(TfGENEBIRR::BuscarHuerfanos(tabla).Filas.isEmpty());
        EXPECT_TRUE(w->InformeGlobal.join("").contains("huérfanos han sido corregidos."));
    }
}

TEST_P(Irregularidades, KeysOfTextsAndNumbersAreComparedAsTheRecordsWriteThem)
{
    Crear("DUENOMIX", {"Serie varchar(5)", "Numero int", "Nombre varchar(20)"}, {"Serie", "Numero"});
    Sql("INSERT INTO DUENOMIX (Serie, Numero, Nombre) VALUES ('A', 1, 'x'), ('b', 20, 'y')");
    ASSERT_EQ(Claves("DUENOMIX"), QStringList({"A|1", "b|20"}));
    // The first three match an owner, the second through the old separator. The others fail as
    // text: "A|01" although 01 equals 1 as a number, "b|2" although it is the start of "b|20", and
    // "A|1|" for its trailing separator.
    for (const QString clave : {"A|1", "A;1", "b|20", "A|01", "b|2", "A|1|"})
        Enlace("DOCUTRON", "DUENOMIX", clave);
    QStringList filas = TfGENEBIRR::BuscarHuerfanos("DOCUTRON").Filas;
    filas.sort();
    EXPECT_EQ(filas, QStringList({"DUENOMIX|A|01", "DUENOMIX|A|1|", "DUENOMIX|b|2"}));
    // An owner without rows leaves every link of it orphan.
    Sql("DELETE FROM DUENOMIX");
    // All six links, including the three that were valid before.
    EXPECT_EQ(TfGENEBIRR::BuscarHuerfanos("DOCUTRON").Filas.size(), 6);
}

TEST_P(Irregularidades, NamesThatAreNoTableAreNeitherReadNorDeleted)
{
    Enlace("DOCUTRON", "NOEXISTE", "1");
    // A name carrying a statement of its own: it must be treated as an unknown table and never
    // reach the database as SQL.
    Enlace("DOCUTRON", "DUENOINT; DROP TABLE DUENOINT", "1");
    const TfGENEBIRR::THuerfanos h = TfGENEBIRR::BuscarHuerfanos("DOCUTRON");
    EXPECT_TRUE(h.Filas.isEmpty());
    // Both names are reported as not checked, which is different from being orphans: nothing is
    // known about their owners.
    EXPECT_EQ(h.SinRevisar.size(), 2);
    // The table still exists with its single row.
    EXPECT_EQ(Filas("DUENOINT"), 1);
}

TEST_P(Irregularidades, BinaryObjectsOfOwnersOnlyOlderThanTheDateAreNotLookedAt)
{
    // Key 9 has no owner, as DUENOINT holds only 7, so only the date can keep this row out of the
    // result.
    Sql("INSERT INTO BLOBTAB (NombreTabla, ClaveTabla, IdObjeto, FechaCreacion) "
        "VALUES ('DUENOINT', '9', 'obj', ?)",
        {QDateTime(QDate(2020, 1, 1), QTime(0, 0))});
    EXPECT_EQ(TfGENEBIRR::BuscarHuerfanos("BLOBTAB", QDate(2025, 1, 1)).Tablas, 0);
    EXPECT_EQ(TfGENEBIRR::BuscarHuerfanos("BLOBTAB", QDate(2019, 1, 1)).Filas,
              QStringList({"DUENOINT|9"}));
}

TEST_P(Irregularidades, OverlappingSeriesAreListedFromBothSidesAndTheReportIsEscaped)
{
    Sql("INSERT INTO SERIE (Codigo, NumeroDigitos) VALUES (1, 4), (10, 5), (15, 4)");
    // 15 begins with 1 and both have four digits, so the pair appears once from each side. 10 also
    // begins with 1 but has five digits, so it is in no pair.
    EXPECT_EQ(TfGENEBIRR::SeriesSolapadas(), QStringList({"1 con 15", "15 con 1"}));

    Enlace("DOCUTRON", "DUENOTXT", "<script>x</script>");
    auto w = std::make_unique<TfGENEBIRR>();
    w->show();
    sink.Script({"SI"});
    QString html;
    // Must be prepared before the click that opens the detail window. The report is copied while
    // that window is up, and then it is closed; if it never appeared, html would stay empty and
    // the checks for its texts would fail.
    QPointer<QTimer> visor = AlMostrar<TfGENEDETA>([&](TfGENEDETA* d) {
        html = w->InformeGlobal.join("");
        d->pbConforme->click();
    });
    w->pbProcesarClick();
    Descartar(visor);
    EXPECT_TRUE(html.contains("Las siguientes series están solapadas: 1 con 15, 15 con 1"))
        << qPrintable(html);
    // The key is an orphan of DUENOTXT, so it reaches the report, but as visible text and not as
    // markup.
    EXPECT_TRUE(html.contains("DUENOTXT/&lt;script&gt;x&lt;/script&gt;")) << qPrintable(html);
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_TRUE(html.contains("No hay registros de Objetos Binarios."));

    // An invalid from-date stops before anything runs.
    w->DesdeFecha->setText("31/02/2026");
    // Emptied so that anything found afterwards could only come from the second run.
    w->InformeGlobal.clear();
    w->pbProcesarClick();
    EXPECT_TRUE(w->InformeGlobal.isEmpty());
}

// The TEST_P cases above run only through this instantiation, once for each engine it supplies.
INSTANTIATE_FOR_ENGINES(Irregularidades);

} // namespace
