// Inspection reports generated from control plans, on both engines: which plans of an order
// operation, a purchase-order line, a receipt line or a whole receipt get a report, in which
// state their lines start, the skip-lot exemption, consecutive numbers, the links read once,
// and a failed write leaving neither a report nor its lines.
#include "production/ProduccionFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "platform/base/MessageSink.h"
#include "production/core/InformesInspeccion.h"
#include "production/core/RespuestasCalidad.h"

namespace
{

// Builds plans, articles and receipts with a few calls and reads the result back as short texts,
// so a test compares whole reports and lines at once. The exemption answer is replaced by one that
// the test controls and that notes each question.
class GeneracionInspeccion : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"INSPECC", "LINSPECC", "GCNTROL", "LGCNTROL", "ENTRADA", "LENTRADA", "LPEDIDOC"})
            Tabla(QString::fromLatin1(t));
        // These answers are global, so the previous ones are kept and put back in TearDown. The
        // lambda holds this and would otherwise outlive the fixture.
        m_respuestas = RespuestasCalidad();
        RespuestasCalidad().EsInspeccionExenta = [this](TXOQDatabase*, qint32 proveedor, const QString& articulo,
                                                        const QString& gama) {
            consultasExencion << QString("%1|%2|%3").arg(proveedor).arg(articulo, gama);
            // Read when the question is asked, so a test can change exenta between two runs.
            return exenta;
        };
    }
    void TearDown() override
    {
        RespuestasCalidad() = m_respuestas;
        // The silence grade lives in a singleton. Tests that set it may leave it on, and the next
        // one would then run silent.
        TMensajeria::Instance().GradoSilencioProceso.clear();
        ProduccionTest::TearDown();
    }
    // A plan of the modality with characteristics of these modalities (lines 1, 2...).
    void Gama(const QString& codigo, const QString& modalidad, const QStringList& lineas = {"Normal", "Auto"})
    {
        // The level 'B' and 'SI' for countable pieces are copied to each report and appear
        // together as the "BSI" that ends each line of Informes().
        Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion, NivelModificacion, PiezasContables, Modalidad) "
                 "VALUES (?, ?, 'B', 'SI', ?)",
                 {codigo, "Gama " + codigo, modalidad});
        for (int i = 0; i < lineas.size(); ++i)
            Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, Modalidad) VALUES (?, ?, ?, ?)",
                     {codigo, i + 1, QString("Cota %1").arg(i + 1), lineas[i]});
    }
    // The article keeps its plans in one field, one code per line, and their order matters: they
    // are tried from the first on.
    void ArticuloConGamas(const QString& codigo, const QStringList& gamas)
    {
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoGama) VALUES (?, ?, ?)",
                 {codigo, codigo, gamas.join("\r\n")});
    }
    // All lines share the lot L7 and the supplier, 30 by default, which comes back as the report's
    // account. Line numbers start at 1, so "500/1" is the first of receipt 500.
    void Recepcion(int numero, const QList<QPair<QString, double>>& lineas, int proveedor = 30)
    {
        Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor, Fecha) VALUES (?, ?, ?)",
                 {numero, proveedor, Dia(5)});
        for (int i = 0; i < lineas.size(); ++i)
            Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoProveedor, CodigoArticulo, Cantidad, "
                     "NumeroLote) VALUES (?, ?, ?, ?, ?, 'L7')",
                     {numero, i + 1, proveedor, lineas[i].first, lineas[i].second});
    }
    // Every report: number, link, plan, quantity, state, account, article.
    QString Informes()
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT NumeroInforme, NumeroDocumento, CodigoGama, Cantidad, Estado, CodigoCuenta, CodigoArticulo, "
            "NivelModificacion, PiezasContables FROM INSPECC ORDER BY NumeroInforme");
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        // A null account and a null or empty article read "-". The last two fields are joined
        // without a space. A report on 4 pieces reads "1 500/1 GA 4 Pendiente 30 A BSI".
        for (const QVariantList& f : r.rows)
            filas << QString("%1 %2 %3 %4 %5 %6 %7 %8%9")
                         .arg(f[0].toInt())
                         .arg(f[1].toString(), f[2].toString())
                         .arg(f[3].toDouble())
                         .arg(f[4].toString(), f[5].isNull() ? "-" : f[5].toString(),
                              f[6].isNull() || f[6].toString().isEmpty() ? "-" : f[6].toString(), f[7].toString(),
                              f[8].toString());
        return filas.join("\n");
    }
    // The lines of a report: plan line, lot and state.
    QString Lineas(int informe)
    {
        const TSqlResult r = Empresa().Execute(
            "SELECT Linea, LineaGamaControl, Descripcion, NumeroLote, Estado FROM LINSPECC WHERE NumeroInforme = ? "
            "ORDER BY Linea",
            {informe});
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const QVariantList& f : r.rows)
            filas << QString("%1/%2 %3 %4 %5")
                         .arg(f[0].toInt())
                         .arg(f[1].toInt())
                         .arg(f[2].toString(), f[3].toString(), f[4].toString());
        return filas.join("; ");
    }
    // Returns the number of the last report made, not how many were made: 43 when 42 and 43 were
    // written. 0 means none.
    int Generar(const QString& documento, const QString& modo = "Generar")
    {
        return produccion->GenerarInformeInspeccion(documento, modo);
    }
    bool exenta = false;
    QStringList consultasExencion;

private:
    TRespuestasCalidad m_respuestas;
};

TEST(EnlaceInspeccion, KindAndPartsReadOnce)
{
    using T = TEnlaceInspeccion::TTipo;
    struct Caso {
        const char* texto;
        T tipo;
        const char* documento;
        const char* linea;
    };
    // A text without a prefix is a receipt, and one without a slash has an empty line. Of two
    // links joined by a comma the first counts: "OF:9/10,PP:45/2" is operation 10 of order 9.
    for (const Caso& c : {Caso{"OF:12/30", T::OF, "12", "30"}, Caso{"OT:57", T::OT, "57", ""},
                          Caso{"UI:57/2", T::UI, "57", "2"}, Caso{"UE:57/3", T::UE, "57", "3"},
                          Caso{"UC:57/4", T::UC, "57", "4"}, Caso{"PP:45/2", T::PP, "45", "2"},
                          Caso{"OF:9/10,PP:45/2", T::OF, "9", "10"}, Caso{"1234/2", T::Recepcion, "1234", "2"},
                          Caso{"1234", T::Recepcion, "1234", ""}}) {
        SCOPED_TRACE(c.texto);
        const TEnlaceInspeccion e = TEnlaceInspeccion::Leer(c.texto);
        EXPECT_EQ(e.Tipo, c.tipo);
        EXPECT_EQ(e.Documento, c.documento);
        EXPECT_EQ(e.Linea, c.linea);
    }
    const TModoInspeccion m = TModoInspeccion::Leer("Generar,Cumplimentar por Frecuencia,Opcional");
    EXPECT_TRUE(m.Generar && m.Cumplimentar && m.PorFrecuencia && m.Opcional);
    // The frequency has to be asked for in the text; completing alone does not imply it.
    EXPECT_FALSE(TModoInspeccion::Leer("Generar,Cumplimentar").PorFrecuencia);
}

TEST_P(GeneracionInspeccion, OperationGetsItsNormalAndSemiAutoPlans)
{
    Orden(12, "P", 10, "LOTE-OF");
    Ejecutar("UPDATE ORDEN SET Fecha = ? WHERE Numero = 12", {Dia(3)});
    Operacion(12, 30, "P", 30, 8);
    // GX has no plan behind it and GA is "Auto", so neither gets a report. They do not stop the
    // search either: GS, the last one, still gets its own.
    Ejecutar("UPDATE OORDEN SET CodigoGama = ? WHERE NumeroOrden = 12", {"GN\r\nGA\r\nGX\r\nGS"});
    Gama("GN", "Normal");
    Gama("GA", "Auto");
    Gama("GS", "SemiAuto");
    EXPECT_EQ(Generar("OF:12/30"), 2);
    // The quantity is the operation's 8, not the order's 10. A report on an operation has account
    // 0 and no article.
    EXPECT_EQ(Informes(), "1 OF:12/30 GN 8 Pendiente 0 - BSI\n2 OF:12/30 GS 8 Pendiente 0 - BSI");
    EXPECT_EQ(Lineas(1), "1/1 Cota 1 LOTE-OF Pendiente; 2/2 Cota 2 LOTE-OF Pendiente");
    // The same two characteristics start differently by plan: in a "SemiAuto" plan the "Auto" line
    // is accepted from the start, while in the "Normal" plan above it waits like the other.
    EXPECT_EQ(Lineas(2), "1/1 Cota 1 LOTE-OF Pendiente; 2/2 Cota 2 LOTE-OF Aceptado");
    // The report takes the date of the order, not the day it is generated.
    EXPECT_EQ(Leer("SELECT Fecha FROM INSPECC WHERE NumeroInforme = 1").toDateTime(), Dia(3));
    // No order, no operation or no plans: nothing.
    for (const char* enlace : {"OF:99/30", "OF:12/40"})
        EXPECT_EQ(Generar(enlace), 0) << enlace;
}

TEST_P(GeneracionInspeccion, ReceiptLineUnderFrequencyExemptOrNot)
{
    Gama("GA", "Auto");
    ArticuloConGamas("A", {"GA"});
    Recepcion(500, {{"A", 4}});
    // Not exempt: asking to complete has no effect under frequency, and both the report and its
    // lines stay pending.
    EXPECT_EQ(Generar("500/1", "Generar,Cumplimentar por Frecuencia"), 1);
    exenta = true;
    // The same call, now exempt: the report is finished at once and its lines accepted. The first
    // report is neither reused nor changed.
    EXPECT_EQ(Generar("500/1", "Generar,Cumplimentar por Frecuencia"), 2);
    // One question per run, with the supplier, the article and the plan.
    EXPECT_EQ(consultasExencion, QStringList({"30|A|GA", "30|A|GA"}));
    EXPECT_EQ(Informes(), "1 500/1 GA 4 Pendiente 30 A BSI\n2 500/1 GA 4 Terminado 30 A BSI");
    EXPECT_EQ(Lineas(1), "1/1 Cota 1 L7 Pendiente; 2/2 Cota 2 L7 Pendiente");
    EXPECT_EQ(Lineas(2), "1/1 Cota 1 L7 Aceptado; 2/2 Cota 2 L7 Aceptado");
}

TEST_P(GeneracionInspeccion, CompletingWithoutFrequencyAcceptsLinesOfAPendingNormalReport)
{
    Gama("GN", "Normal");
    ArticuloConGamas("A", {"GN"});
    Recepcion(500, {{"A", 4}});
    EXPECT_EQ(Generar("500/1", "Generar,Cumplimentar"), 1);
    // Without the frequency the lines are accepted regardless, so nobody asks about an exemption.
    EXPECT_TRUE(consultasExencion.isEmpty());
    // The lines are accepted but the report itself stays pending, unlike the exempt "Auto" plan of
    // the test before.
    EXPECT_EQ(Informes(), "1 500/1 GN 4 Pendiente 30 A BSI");
    EXPECT_EQ(Lineas(1), "1/1 Cota 1 L7 Aceptado; 2/2 Cota 2 L7 Aceptado");
}

TEST_P(GeneracionInspeccion, WholeReceiptSumsItsLines)
{
    Gama("GN", "Normal");
    ArticuloConGamas("A", {"GN"});
    ArticuloConGamas("B", {"GN"});
    // 2 and -2 add up to 0, and a receipt with nothing left to inspect gets no report.
    Recepcion(600, {{"A", 2}, {"A", -2}});
    EXPECT_EQ(Generar("600"), 0);
    Recepcion(601, {{"B", 2}, {"A", 3}});
    EXPECT_EQ(Generar("601"), 1);
    EXPECT_EQ(Informes(), "1 601 GN 5 Pendiente 30 A BSI");
    // A report on several receipt lines carries no lot, hence the two spaces.
    EXPECT_EQ(Lineas(1), "1/1 Cota 1  Pendiente; 2/2 Cota 2  Pendiente");
}

TEST_P(GeneracionInspeccion, PurchaseLineOfASubcontractedOperation)
{
    Orden(9);
    Operacion(9, 10, "P", 10, 25);
    Ejecutar("UPDATE OORDEN SET CodigoGama = 'GN' WHERE NumeroOrden = 9");
    Gama("GN", "Normal");
    Ejecutar("INSERT INTO LPEDIDOC (NumeroPedido, Linea, Fecha, CodigoArticulo, Cantidad) VALUES "
             "(45, 1, ?, 'OF:9/10', 0), (45, 2, ?, 'OF:9/10', 6)",
             {Dia(7), Dia(7)});
    EXPECT_EQ(Generar("PP:45/1"), 1);
    EXPECT_EQ(Generar("PP:45/2"), 2);
    EXPECT_EQ(Informes(), "1 PP:45/1 GN 25 Pendiente 0 - BSI\n2 PP:45/2 GN 6 Pendiente 0 - BSI");
    EXPECT_EQ(Generar("PP:45/3"), 0);
}

TEST_P(GeneracionInspeccion, ArticlePlansStopAtTheFirstThatTakesNoReport)
{
    Gama("G1", "Normal");
    // A "Documento" plan takes no report and ends the list, so G3 is never reached although it is
    // "Normal". The plans of an operation go on past such a code instead.
    Gama("G2", "Documento");
    Gama("G3", "Normal");
    ArticuloConGamas("A", {"G1", "G2", "G3"});
    Recepcion(500, {{"A", 4}});
    EXPECT_EQ(Generar("500/1"), 1);
    EXPECT_EQ(Informes(), "1 500/1 G1 4 Pendiente 30 A BSI");
    // The choice of plans is the user's: a silent run makes none and says so.
    TMensajeria::Instance().SetGradoSilencioProceso("Silenciosa");
    EXPECT_EQ(Generar("500/1", "Generar,Cumplimentar por Frecuencia,Opcional"), 0);
    // In a silent run the message is collected in MensajeProceso, where the test can read it.
    EXPECT_TRUE(TMensajeria::Instance().MensajeProceso.contains("¡Informe de Inspección no registrado!"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 1);
}

TEST_P(GeneracionInspeccion, TwoReportsNumberedOneAfterTheOther)
{
    Gama("G1", "Normal");
    Gama("G2", "SemiAuto");
    ArticuloConGamas("A", {"G1", "G2"});
    Recepcion(500, {{"A", 4}});
    // A report already numbered 41 makes the new ones 42 and 43: numbering follows the highest in
    // the table and each report of a run takes the next.
    Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Estado) VALUES (41, 'X', 'Pendiente')");
    EXPECT_EQ(Generar("500/1"), 43);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC WHERE NumeroInforme IN (42, 43)").toInt(), 2);
    // No kind and no such receipt, or no "Generar": nothing.
    EXPECT_EQ(Generar("777"), 0);
    EXPECT_EQ(Generar("500/1", ""), 0);
    // The one inserted above and the two generated; the two calls returning 0 added nothing.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 3);
}

TEST_P(GeneracionInspeccion, AFailedLineWriteLeavesNoReport)
{
    Gama("G1", "Normal");
    ArticuloConGamas("A", {"G1"});
    Recepcion(500, {{"A", 4}});
    // The report row can still be written but its lines cannot. Finding no report afterwards shows
    // that the row was undone along with them.
    Ejecutar("DROP TABLE LINSPECC");
    EXPECT_EQ(Generar("500/1"), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 0);
    EXPECT_TRUE(MensajeMostrado("¡Línea del Informe de Inspección no registrada!"));
}

TEST_P(GeneracionInspeccion, WorkOrdersAndTheirUnits)
{
    for (const char* t : {"ORDENF", "UDADINT", "UDADEXT", "UDADCOM"})
        Tabla(QString::fromLatin1(t));
    Gama("G1", "Normal");
    Gama("G2", "Externa");
    Ejecutar("INSERT INTO ORDENF (NumeroOrden, CodigoCliente, CodigoArticulo, Cantidad, FechaInicio) VALUES "
             "(57, 44, 'W', 3, ?)",
             {Dia(9)});
    // Unit 1 has a plan and unit 2 an empty one, to tell a unit without a plan from one that does
    // not exist, such as 9.
    Ejecutar("INSERT INTO UDADINT (NumeroOrden, Unidad, Cantidad, CodigoGama) VALUES (57, 1, 2, 'G1'), (57, 2, 2, '')");
    Ejecutar("INSERT INTO UDADEXT (NumeroOrden, Unidad, Cantidad, CodigoGama, CodigoProveedor) VALUES "
             "(57, 3, 4, 'G1', 31), (57, 4, 4, 'G2', 31)");
    Ejecutar("INSERT INTO UDADCOM (NumeroOrden, Unidad, Cantidad, CodigoGama, CodigoProveedor, CodigoArticulo) VALUES "
             "(57, 5, 6, 'G1', 32, 'C')");
    // Also global, and the replacement holds a reference to the local buscadas, so it has to be
    // restored before the test ends. No ASSERT stands in between that could return early.
    const TInteraccionDatos guardada = InteraccionDatos();
    QStringList buscadas;
    // Stands in for the user's search and picks the plan G1 as a row of one value.
    InteraccionDatos().BuscarRegistro = [&buscadas](const QString& tabla, const QString&) {
        buscadas << tabla;
        return QVariant(QVariantList{QStringLiteral("G1")});
    };
    // A whole work order has no plan of its own, so one is searched for, once and in GCNTROL. The
    // units below carry their plans and need no search.
    EXPECT_EQ(Generar("OT:57"), 1);
    EXPECT_EQ(buscadas, QStringList{"GCNTROL"});
    // A unit without a plan, of an "Externa" plan, or a missing unit: none.
    for (const char* enlace : {"UI:57/2", "UE:57/4", "UI:57/9", "OT:58"})
        EXPECT_EQ(Generar(enlace), 0) << enlace;
    EXPECT_EQ(Generar("UI:57/1"), 2);
    EXPECT_EQ(Generar("UE:57/3"), 3);
    EXPECT_EQ(Generar("UC:57/5"), 4);
    // Silent: the plan is nobody's choice.
    TMensajeria::Instance().SetGradoSilencioProceso("Silenciosa");
    // With nobody to choose a plan the search is not made and no report is written.
    EXPECT_EQ(Generar("OT:57"), 0);
    TMensajeria::Instance().GradoSilencioProceso.clear();
    InteraccionDatos() = guardada;
    const TSqlResult r = Empresa().Execute("SELECT NumeroDocumento, Cantidad, CodigoCuenta, CodigoArticulo, Fecha FROM "
                                           "INSPECC ORDER BY NumeroInforme");
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    QStringList filas;
    for (const QVariantList& f : r.rows)
        filas << QString("%1 %2 %3 %4 %5")
                     .arg(f[0].toString())
                     .arg(f[1].toDouble())
                     .arg(f[2].toInt())
                     .arg(f[3].toString(), f[4].toDateTime() == Dia(9) ? "inicio" : "otra");
    // The account is the customer (44) for the order, 0 for an internal unit and the supplier for
    // the others. UC has its own article C, the rest take the order's W. Only the units are dated
    // with the order's start.
    EXPECT_EQ(filas.join('\n'), "OT:57 3 44 W otra\nUI:57/1 2 0 W inicio\nUE:57/3 4 31 W inicio\nUC:57/5 6 32 C inicio");
}

TEST_P(GeneracionInspeccion, AFailedReportWriteLeavesNothing)
{
    Orden(12);
    Operacion(12, 30, "P", 30, 8);
    Ejecutar("UPDATE OORDEN SET CodigoGama = 'GN' WHERE NumeroOrden = 12");
    Gama("GN", "Normal");
    // Renaming the column makes the report's own insert fail while the table stays, so its rows
    // can still be counted.
    Ejecutar("ALTER TABLE INSPECC RENAME COLUMN CodigoGama TO GamaAnterior");
    EXPECT_EQ(Generar("OF:12/30"), 0);
    EXPECT_TRUE(MensajeMostrado("¡Informe de Inspección no registrado!"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC").toInt(), 0);
}

// Runs the TEST_P cases on each engine; the link test above is a plain TEST and needs no database.
INSTANTIATE_FOR_ENGINES(GeneracionInspeccion);

} // namespace
