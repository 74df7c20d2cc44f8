// Saving and deleting inspection reports on both engines, without the window: the results
// posted once the saved lines make a report complete, withdrawn before a complete report's line
// changes, the report's state, the non-conformity question, a new report's plan lines, and the
// deletion cascade in one transaction (refused for a resolved non-conformity without the right).
#include "production/PosteoFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "platform/base/MessageSink.h"
#include "quality/InspeccionesCalidad.h"
#include "quality/TMDCalidad.h"

namespace
{

// Runs TServicioInspecciones against real tables. Informe writes a report straight to the
// database, so nothing is posted by it; Linea then saves one line through the service, and the
// tests read the effects back with Partes and Estado. The message sink supplies scripted answers
// and keeps the texts shown, which Preguntado searches. Rechazar installs a trigger that makes one
// kind of write fail, to prove that a save or a deletion is undone as a whole.
class ServicioInspecciones : public PosteoTest
{
protected:
    void SetUp() override
    {
        PosteoTest::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
        // tested here before the session is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"INSPECC", "LINSPECC", "GCNTROL", "LGCNTROL", "NOCONFM", "PARACALI", "ENTRADA",
                              "LENTRADA", "LPEDIDOC", "OPERARIO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria) VALUES (7, 'Ana', 12.5)");
        TMDCalidad(sesion->Database).Parametros();
        servicio = std::make_unique<TServicioInspecciones>(sesion->Database, *produccion);
        // The reports refer to this order: 'OF:1/10' is operation 10 of order 1.
        Orden(1);
        Op({});
    }
    void TearDown() override
    {
        // The service was built on the base's session database and production object, so it is
        // released before the base takes them down.
        servicio.reset();
        PosteoTest::TearDown();
    }
    // The header is written as 'Pendiente' whatever states the lines have, so a test that needs a
    // finished report updates it afterwards. Lines are numbered from 1 in the order of the list,
    // and an empty list gives a report without lines. The quantity 6, operator 7 and date Dia(4)
    // are relied on by the header test.
    void Informe(int numero, const QString& documento, const QStringList& lineas, const QString& gama = {})
    {
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, Fecha, NumeroDocumento, Cantidad, CantidadDefectuosas, "
                 "CantidadRecuperable, CodigoOperario, GradoAvance, PiezasContables, Importe, Tiempo, Estado, "
                 "CodigoGama, CodigoArticulo) VALUES (?, ?, ?, 6, 1, 0, 7, '3', 'SI', 40, 1.5, 'Pendiente', ?, 'P')",
                 {numero, Dia(4), documento, gama});
        for (int i = 0; i < lineas.size(); ++i)
            Ejecutar("INSERT INTO LINSPECC (NumeroInforme, Linea, Estado) VALUES (?, ?, ?)", {numero, i + 1, lineas[i]});
    }
    // Changes an existing line; the false passed to GrabarLinea is what separates this from the
    // insertion of a new one. A refused save must also leave an error text, so that a silent
    // failure is caught in whichever test it happens.
    bool Linea(int numero, int linea, const QString& estado)
    {
        QString error;
        const bool ok = servicio->GrabarLinea(numero, {{"Linea", linea}, {"Estado", estado}}, false, error);
        EXPECT_TRUE(ok || !error.isEmpty());
        return ok;
    }
    // Counts the parts of all reports together, so in a test with several reports the figure
    // accumulates.
    int Partes() { return Leer("SELECT COUNT(*) FROM PARTE").toInt(); }
    QString Estado(int numero)
    {
        return Leer("SELECT Estado FROM INSPECC WHERE NumeroInforme = ?", {numero}).toString();
    }
    // Compares the whole text and looks at everything the sink has kept, error messages as well as
    // questions. Call sink.Clear() first when an earlier step could have shown the same text.
    bool Preguntado(const QString& texto)
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    // An UPDATE without a condition: it needs a row in PARACALI already and does nothing on an
    // empty table.
    void GenerarNC(const QString& valor) { Ejecutar("UPDATE PARACALI SET GenerarInformesNC = ?", {valor}); }
    // A statement the engine refuses on the table (a fault at that write).
    void Rechazar(const QString& operacion, const QString& tabla)
    {
        // PostgreSQL can only attach a trigger to a function, hence two statements; SQLite takes
        // the body inline. Both triggers work per row, so a statement that touches no row is not
        // refused. The names are fixed, and a second call in the same database would fail on them.
        if (GetParam() == TSqlEngine::PostgreSQL) {
            for (const QString& sql :
                 {QStringLiteral("CREATE FUNCTION rechazar() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rechazado'; "
                                 "END $$ LANGUAGE plpgsql"),
                  "CREATE TRIGGER rechazar BEFORE " + operacion + " ON " + tabla.toLower() +
                      " FOR EACH ROW EXECUTE FUNCTION rechazar()"}) {
                const TSqlResult r = Empresa().ExecuteNative(sql);
                ASSERT_TRUE(r.ok) << qPrintable(r.error);
            }
        } else {
            Ejecutar("CREATE TRIGGER rechazar BEFORE " + operacion + " ON " + tabla +
                     " BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
        }
    }
    std::unique_ptr<TServicioInspecciones> servicio;
};

// The first flag of the decision is whether to post, the second whether to ask for a
// non-conformity. Lines are taken in order: with 'No Aceptado' before 'Pendiente' the result is
// post and ask, and with the two swapped the pending line is met first and gives neither. Held and
// empty states decide nothing by themselves, so a list that runs out, even an empty one, is posted
// without a question.
TEST(DecisionInforme, FirstPendingOrRejectedLineDecides)
{
    using D = TServicioInspecciones::TDecision;
    struct Caso {
        QStringList estados;
        D decision;
    };
    for (const Caso& c : {Caso{{"Aceptado", "Pendiente"}, {false, false}}, Caso{{"Aceptado", "Aceptado"}, {true, false}},
                          Caso{{"No Aceptado", "Pendiente"}, {true, true}}, Caso{{"Pendiente", "No Aceptado"}, {false, false}},
                          Caso{{"Retenido", ""}, {true, false}}, Caso{{}, {true, false}}}) {
        SCOPED_TRACE(c.estados.join('+').toStdString());
        EXPECT_EQ(TServicioInspecciones::Decidir(c.estados), c.decision);
    }
    // A receipt is the document without a letter prefix.
    EXPECT_TRUE(TServicioInspecciones::EsDocumentoRecepcion("1234/2"));
    for (const char* d : {"OF:1/10", "PP:4/1", "OT:3", "UI:1", "UE:1", "UC:1"})
        EXPECT_FALSE(TServicioInspecciones::EsDocumentoRecepcion(d)) << d;
    // This text carries the operator and date a report had before a change; CabeceraGrabada
    // receives it in a later test.
    EXPECT_EQ(TServicioInspecciones::DatosAnteriores(7, QDateTime(QDate(2027, 1, 4), QTime(0, 0))),
              "CodigoOperario=7\r\nFecha=04/01/2027");
}

TEST_P(ServicioInspecciones, ResultsPostedOnceNoLineIsPending)
{
    Informe(1, "OF:1/10", {"Pendiente", "Pendiente"});
    ASSERT_TRUE(Linea(1, 1, "Aceptado"));
    // The states are now 'Aceptado' and 'Pendiente', so the second line still holds the report
    // back.
    EXPECT_EQ(Partes(), 0);
    EXPECT_EQ(Estado(1), "Pendiente");
    ASSERT_TRUE(Linea(1, 2, "Aceptado"));
    EXPECT_EQ(Partes(), 1);
    EXPECT_EQ(Estado(1), "Terminado");
    // Changed to held: withdrawn before the save and posted again after it, never twice.
    ASSERT_TRUE(Linea(1, 2, "Retenido"));
    EXPECT_EQ(Partes(), 1);
    EXPECT_EQ(Estado(1), "Retenido");
}

// Going back to pending must remove the marked pair of transfers for '1234/2' and leave both for
// 'OF:1/10'.
TEST_P(ServicioInspecciones, AReportSetBackToPendingDropsTheTransfersOfAReceiptOnly)
{
    struct Caso {
        const char* documento;
        int traspasos;
    } casos[] = {{"1234/2", 0}, {"OF:1/10", 2}};
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        ++numero;
        Informe(numero, c.documento, {"Aceptado", "Aceptado"});
        // Set by hand, so the report counts as finished without the service having posted anything
        // for it.
        Ejecutar("UPDATE INSPECC SET Estado = 'Terminado' WHERE NumeroInforme = ?", {numero});
        // The pair of the report's inspected material, and an ordinary transfer of the same number.
        for (const char* tipo : {"ST", "ET"}) {
            // Movement numbers are built from the report: 101 and 102 for the pair of report 1,
            // 201 and 202 for report 2. The remark 'II:1' or 'II:2' written next is what marks
            // them as the report's own.
            Mov(100 * numero + (tipo[0] == 'S' ? 1 : 2), "P", tipo, 2, 0, numero, 0);
            Ejecutar("UPDATE MOVIMTO SET Observaciones = ? WHERE Numero = ?",
                     {"II:" + QString::number(numero), 100 * numero + (tipo[0] == 'S' ? 1 : 2)});
        }
        // Has the same document number but no remark, so a deletion by number alone would take it
        // too and fail the last check.
        Mov(100 * numero + 3, "P", "ST", 1, 0, numero, 0);
        ASSERT_TRUE(Linea(numero, 2, "Pendiente"));
        EXPECT_EQ(Estado(numero), "Pendiente");
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE NumeroDocumento = ? AND Observaciones = ?",
                       {numero, "II:" + QString::number(numero)})
                      .toInt(),
                  c.traspasos);
        EXPECT_EQ(Leer("SELECT COUNT(*) FROM MOVIMTO WHERE Numero = ?", {100 * numero + 3}).toInt(), 1);
    }
}

TEST_P(ServicioInspecciones, RejectedLineFirstPostsAndAsksForANonConformity)
{
    GenerarNC("SI");
    Informe(1, "OF:1/10", {"Pendiente", "Pendiente"});
    sink.Script({"NO"});
    ASSERT_TRUE(Linea(1, 1, "No Aceptado"));
    EXPECT_EQ(Partes(), 1);
    EXPECT_TRUE(Preguntado(TServicioInspecciones::kPreguntaNoConformidad));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM NOCONFM").toInt(), 0);
    EXPECT_EQ(Estado(1), "Pendiente");
    // A pending line first: nothing posted, nothing asked.
    sink.Clear();
    Informe(2, "OF:1/10", {"Pendiente", "Pendiente"});
    ASSERT_TRUE(Linea(2, 2, "No Aceptado"));
    EXPECT_EQ(Partes(), 1);
    EXPECT_FALSE(Preguntado(TServicioInspecciones::kPreguntaNoConformidad));
    // Another parameter value asks nothing.
    GenerarNC("NO");
    Informe(3, "OF:1/10", {"Pendiente"});
    // The same single rejected line would be posted and asked about under 'SI'; only the parameter
    // differs.
    ASSERT_TRUE(Linea(3, 1, "No Aceptado"));
    EXPECT_FALSE(Preguntado(TServicioInspecciones::kPreguntaNoConformidad));
}

TEST_P(ServicioInspecciones, AnsweredYesRecordsTheNonConformity)
{
    GenerarNC("SI");
    Informe(1, "OF:1/10", {"Pendiente"});
    sink.Script({"SI"});
    ASSERT_TRUE(Linea(1, 1, "No Aceptado"));
    // The non-conformity points back to the report through the document 'II:1', the link the
    // deletion tests rely on.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM NOCONFM WHERE NumeroDocumento = 'II:1'").toInt(), 1);
}

TEST_P(ServicioInspecciones, AHandLineOfANewReportIsInserted)
{
    Informe(1, "OF:1/10", {});
    QString error;
    // The true marks a new line. No Estado is given, so the line is stored without a state.
    ASSERT_TRUE(servicio->GrabarLinea(1, {{"Linea", 1}, {"Descripcion", "Diámetro"}}, true, error)) << qPrintable(error);
    EXPECT_EQ(Leer("SELECT Descripcion FROM LINSPECC WHERE NumeroInforme = 1").toString(), "Diámetro");
    // Empty counts as decided and not rejected.
    EXPECT_EQ(Estado(1), "Terminado");
    EXPECT_EQ(Partes(), 1);
}

TEST_P(ServicioInspecciones, ANewReportGetsItsPlanLinesPending)
{
    Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, DescripcionAmpliada) VALUES ('G1', 2, 'A', 'a'), "
             "('G1', 5, 'B', 'b'), ('G1', 9, 'C', 'c'), ('G2', 1, 'X', 'x')");
    Informe(1, "OF:1/10", {}, "G1");
    QString error;
    ASSERT_TRUE(servicio->CabeceraGrabada(1, true, {}, error)) << qPrintable(error);
    const TSqlResult r = Empresa().Execute(
        "SELECT Linea, LineaGamaControl, Descripcion, DescripcionAmpliada, Estado FROM LINSPECC ORDER BY Linea");
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[1][0].toInt(), 5);
    EXPECT_EQ(r.rows[1][1].toInt(), 5);
    EXPECT_EQ(r.rows[1][2].toString(), "B");
    EXPECT_EQ(r.rows[1][3].toString(), "b");
    for (const QVariantList& f : r.rows)
        EXPECT_EQ(f[4].toString(), "Pendiente");
    EXPECT_EQ(Estado(1), "Pendiente");
    EXPECT_EQ(Partes(), 0);
}

TEST_P(ServicioInspecciones, AChangedCompleteHeaderIsPostedAgain)
{
    Informe(1, "OF:1/10", {"Pendiente"});
    ASSERT_TRUE(Linea(1, 1, "Aceptado"));
    ASSERT_EQ(Partes(), 1);
    // CabeceraGrabada runs after the header has been saved, so the test saves the new quantity
    // itself. The part must be replaced, not added to: still one row, now with 8 pieces instead of
    // 6.
    Ejecutar("UPDATE INSPECC SET Cantidad = 8 WHERE NumeroInforme = 1");
    QString error;
    ASSERT_TRUE(servicio->CabeceraGrabada(1, false, TServicioInspecciones::DatosAnteriores(7, Dia(4)), error))
        << qPrintable(error);
    EXPECT_EQ(Partes(), 1);
    EXPECT_EQ(Leer("SELECT CantidadTerminada FROM PARTE").toDouble(), 8);
}

TEST_P(ServicioInspecciones, AFaultAfterPostingLeavesLineAndPartsAsBefore)
{
    Informe(1, "OF:1/10", {"Pendiente"});
    // Stops the save where the report's state would be written. The line's own change and the part
    // must then be undone with it.
    Rechazar("UPDATE", "INSPECC");
    EXPECT_FALSE(Linea(1, 1, "Aceptado"));
    EXPECT_EQ(Partes(), 0);
    EXPECT_EQ(Leer("SELECT Estado FROM LINSPECC").toString(), "Pendiente");
}

TEST_P(ServicioInspecciones, DeletionTakesLinesPartsAndNonConformities)
{
    Informe(1, "OF:1/10", {"Pendiente"});
    ASSERT_TRUE(Linea(1, 1, "Aceptado"));
    // 'II:12' begins with 'II:1', so it survives only if the link is compared whole and not as a
    // prefix.
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, NumeroDocumento, Situacion) VALUES (1, 'II:1', 'No Resuelto'), "
             "(2, 'II:12', 'No Resuelto')");
    sink.Clear();
    ASSERT_TRUE(servicio->EliminarInforme(1, false));
    EXPECT_FALSE(Preguntado(TServicioInspecciones::kPreguntaRecepcion));
    // Counts cannot be negative, so a sum of 0 means that all three tables are empty.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt() + Leer("SELECT COUNT(*) FROM LINSPECC").toInt() + Partes(),
              0);
    EXPECT_EQ(Leer("SELECT NumeroDocumento FROM NOCONFM").toString(), "II:12");
}

TEST_P(ServicioInspecciones, AReceiptReportAsksFirst)
{
    Informe(1, "1234/2", {"Aceptado"});
    sink.Script({"NO"});
    EXPECT_FALSE(servicio->EliminarInforme(1, false));
    EXPECT_TRUE(Preguntado(TServicioInspecciones::kPreguntaRecepcion));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC").toInt(), 1);
    sink.Clear();
    // A multiple deletion has asked already.
    EXPECT_TRUE(servicio->EliminarInforme(1, true));
    EXPECT_FALSE(Preguntado(TServicioInspecciones::kPreguntaRecepcion));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 0);
}

TEST_P(ServicioInspecciones, AResolvedNonConformityNeedsTheRight)
{
    Informe(1, "OF:1/10", {"Aceptado"});
    // The non-conformity is number 4 while the report is 1, which shows that the message names
    // each one with its own number.
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, NumeroDocumento, Situacion) VALUES (4, 'II:1', 'Resuelto')");
    EXPECT_FALSE(servicio->EliminarInforme(1, false));
    EXPECT_TRUE(Preguntado(
        "¡Se ha producido un error eliminando el informe: 1! Motivo: No es posible eliminar el Informe de No "
        "Conformidad Nº: 4 por estar resuelto."));
    // One line and one non-conformity: the refusal must leave both.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC").toInt() + Leer("SELECT COUNT(*) FROM NOCONFM").toInt(), 2);
    servicio->ProcesoAutorizado = [](const QString& t) { return t == TServicioInspecciones::kRevocarResueltos; };
    EXPECT_TRUE(servicio->EliminarInforme(1, false));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM NOCONFM").toInt(), 0);
}

TEST_P(ServicioInspecciones, AFaultAtTheLastWriteKeepsEverything)
{
    Informe(1, "OF:1/10", {"Pendiente"});
    ASSERT_TRUE(Linea(1, 1, "Aceptado"));
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, NumeroDocumento, Situacion) VALUES (1, 'II:1', 'No Resuelto')");
    // Installed after the line was saved, so the part exists. The header is the last row deleted,
    // which means the lines, part and non-conformity removed before it must come back.
    Rechazar("DELETE", "INSPECC");
    sink.Clear();
    EXPECT_FALSE(servicio->EliminarInforme(1, false));
    EXPECT_TRUE(Preguntado(kTransaccionIncompleta));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM NOCONFM").toInt(), 1);
    EXPECT_EQ(Partes(), 1);
}

TEST_P(ServicioInspecciones, ADeletionInsideAnOpenTransactionJoinsIt)
{
    Informe(1, "OF:1/10", {"Aceptado"});
    {
        TTransaccion t(sesion->Database);
        ASSERT_TRUE(servicio->EliminarInforme(1, false));
        // The deletion has already reported success, yet the outer transaction is marked as failed
        // and rolls back when the block ends. Had the service committed on its own, the report
        // would be gone.
        t.Fallar();
    }
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(ServicioInspecciones);

} // namespace
