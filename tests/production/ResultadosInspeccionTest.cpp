// The results of inspection reports on both engines: the report's state from its lines, the
// filling-in of open lines, an operation's report posted as a work part (the operator asked
// until one exists, an empty answer leaving it unposted), a purchase-order report moved to its
// receipt line, operator and grade alone for uncounted pieces, the parts a report posted
// unposted and deleted, and a document's reports deleted without a longer number's.
#include "production/PosteoFixture.h"

#include "core/data/module/InteraccionDatos.h"
#include "platform/base/MessageSink.h"
#include "production/core/RespuestasCalidad.h"

namespace
{

// Each test writes inspection reports and their lines straight into the tables, calls the
// production module on them and reads the tables back as text. SetUp adds the report, receipt and
// operator tables to what the base fixture prepares, with operator 7 at a rate of 12.5 as the one
// operator. Answers to the module's questions are queued in the sink before the call that asks
// them.
class ResultadosInspeccion : public PosteoTest
{
protected:
    void SetUp() override
    {
        PosteoTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked again here before the tables are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"INSPECC", "LINSPECC", "GCNTROL", "LGCNTROL", "ENTRADA", "LENTRADA", "LPEDIDOC", "OPERARIO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, TarifaHoraria) VALUES (7, 'Ana', 12.5)");
        // The interaction settings outlive a test, so they are copied here for TearDown to put
        // back.
        m_interaccion = InteraccionDatos();
    }
    void TearDown() override
    {
        InteraccionDatos() = m_interaccion;
        // Cleared here as well as in the test that sets it, so that a silent mode can't reach the
        // next test and suppress its questions.
        TMensajeria::Instance().GradoSilencioProceso.clear();
        PosteoTest::TearDown();
    }
    // Writes one pending report with fixed figures that the later checks rely on: 6 pieces, 1
    // defective, an amount of 40 and a time of 1.5. Lines are numbered from 1 in the order of the
    // states given; an empty list writes none.
    void Informe(int numero, const QString& documento, const QStringList& lineas = {}, int operario = 7,
                 const QString& grado = "3", const QString& contables = "SI")
    {
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, Fecha, NumeroDocumento, Cantidad, CantidadDefectuosas, "
                 "CantidadRecuperable, CodigoOperario, GradoAvance, PiezasContables, Importe, Tiempo, Estado) "
                 "VALUES (?, ?, ?, 6, 1, 0, ?, ?, ?, 40, 1.5, 'Pendiente')",
                 {numero, Dia(4), documento, operario, grado, contables});
        for (int i = 0; i < lineas.size(); ++i)
            Ejecutar("INSERT INTO LINSPECC (NumeroInforme, Linea, Estado) VALUES (?, ?, ?)", {numero, i + 1, lineas[i]});
    }
    // Joins columns with commas and rows with line breaks, so a whole result is compared at once.
    // A null and an empty text look the same, and a query that can return several rows needs its
    // own ORDER BY.
    QString Texto(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        QStringList filas;
        for (const QVariantList& f : r.rows) {
            QStringList v;
            for (const QVariant& x : f)
                v << x.toString();
            filas << v.join(',');
        }
        return filas.join('\n');
    }

private:
    TInteraccionDatos m_interaccion;
};

TEST_P(ResultadosInspeccion, StateFromTheLines)
{
    struct Caso {
        const char* documento;
        QStringList lineas;
        const char* estado;
    };
    int numero = 0;
    // One pending line outweighs a retained one in either order, and a retained one outweighs
    // accepted and refused ones. A report without lines is finished, but one still on a purchase
    // order stays pending even with its line accepted.
    for (const Caso& c : {Caso{"500/1", {"Aceptado", "No Aceptado"}, "Terminado"},
                          Caso{"500/1", {"Aceptado", "No Aceptado", "Retenido"}, "Retenido"},
                          Caso{"500/1", {"Pendiente", "Retenido"}, "Pendiente"},
                          Caso{"500/1", {"Retenido", "Pendiente"}, "Pendiente"},
                          Caso{"PP:45/1", {"Aceptado"}, "Pendiente"}, Caso{"500/1", {}, "Terminado"}}) {
        SCOPED_TRACE(c.lineas.join('+').toStdString() + " " + c.documento);
        Informe(++numero, c.documento, c.lineas);
        EXPECT_TRUE(produccion->AsignaEstadoInspeccion(numero));
        EXPECT_EQ(Leer("SELECT Estado FROM INSPECC WHERE NumeroInforme = ?", {numero}).toString(), c.estado);
    }
    // Number 0 counts as nothing to do and succeeds; 99 names no report and fails.
    EXPECT_TRUE(produccion->AsignaEstadoInspeccion(0));
    EXPECT_FALSE(produccion->AsignaEstadoInspeccion(99));
}

TEST_P(ResultadosInspeccion, FillingInTakesOnlyOpenLines)
{
    Informe(1, "500/1", {"Aceptado", "No Aceptado"}, 7, "3", "NO");
    produccion->CumplimentaInspeccion(1, "Aceptado");
    EXPECT_EQ(Texto("SELECT Estado FROM LINSPECC ORDER BY Linea"), "Aceptado\nNo Aceptado");
    // With no open line to fill, the report's state is not worked out again: these two lines would
    // otherwise make it "Terminado".
    EXPECT_EQ(Leer("SELECT Estado FROM INSPECC").toString(), "Pendiente");
    Informe(2, "500/2", {"Pendiente", "Retenido", "No Aceptado"}, 7, "3", "NO");
    produccion->CumplimentaInspeccion(2, "Retenido");
    EXPECT_EQ(Texto("SELECT Estado FROM LINSPECC WHERE NumeroInforme = 2 ORDER BY Linea"),
              "Retenido\nRetenido\nNo Aceptado");
    EXPECT_EQ(Leer("SELECT Estado FROM INSPECC WHERE NumeroInforme = 2").toString(), "Retenido");
}

TEST_P(ResultadosInspeccion, ExternalOperationPostsAPartWithoutOperator)
{
    Orden(1);
    Op({.tipo = "Externa", .proceso = "C1"});
    Informe(1, "OF:1/10");
    ASSERT_TRUE(produccion->ActualizaInspeccion(1));
    // The part takes its 6 pieces, 1 defective and amount of 40 from the report, but operator,
    // rate and time are 0 although the report names operator 7.
    EXPECT_EQ(Texto("SELECT CodigoOperario, NumeroOrden, NumeroSecuencia, CodigoProceso, CantidadTerminada, "
                    "CantidadDefectuosas, Importe, TarifaOperario, TiempoOperario, GradoAvance, NumeroInformeInspeccion "
                    "FROM PARTE"),
              "0,1,10,C1,6,1,40,0,0,3,1");
    // Unposted, the part goes.
    produccion->DesactualizaInspeccion(1, {});
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 0);
}

TEST_P(ResultadosInspeccion, InternalOperationAsksTheOperatorUntilOneExists)
{
    Orden(1);
    Op({});
    Informe(1, "OF:1/10", {}, 0, "2");
    // Operator 3 does not exist, so the question comes again, and the empty answer ends it.
    sink.Script({"3", ""});
    EXPECT_FALSE(produccion->ActualizaInspeccion(1));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 0);
    int avisos = 0;
    for (const auto& e : sink.Shown())
        avisos += e.text == "¡No existe el operario!";
    EXPECT_EQ(avisos, 2);
    // Silent: no question, no posting.
    TMensajeria::Instance().SetGradoSilencioProceso("Silenciosa");
    EXPECT_FALSE(produccion->ActualizaInspeccion(1));
    // The silence must end before the next call, or the answers 9 and 7 would never be asked for.
    TMensajeria::Instance().GradoSilencioProceso.clear();
    sink.Script({"9", "7"});
    ASSERT_TRUE(produccion->ActualizaInspeccion(1));
    // Unlike the external operation, the part carries the operator's rate of 12.5 and the report's
    // time of 1.5, and its amount is 0 instead of 40.
    EXPECT_EQ(Texto("SELECT CodigoOperario, TarifaOperario, TiempoOperario, Importe, GradoAvance FROM PARTE"),
              "7,12.5,1.5,0,2");
    // The operator accepted in the dialogue is also written back to the report, which started with
    // 0.
    EXPECT_EQ(Texto("SELECT CodigoOperario, GradoAvance FROM INSPECC"), "7,2");
}

TEST_P(ResultadosInspeccion, APartThatCannotBeWrittenLeavesTheReportUnposted)
{
    Orden(1);
    Op({});
    Informe(1, "OF:1/10", {}, 0, "2");
    // Without this column the part can't be written, while the table can still be counted below.
    Ejecutar("ALTER TABLE PARTE RENAME COLUMN NumeroInformeInspeccion TO InformeAnterior");
    sink.Script({"7"});
    EXPECT_FALSE(produccion->ActualizaInspeccion(1));
    EXPECT_TRUE(MensajeMostrado("¡Error actualizando el parte de trabajo!"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 0);
    // Operator 7 was a valid answer, yet the report still holds 0: it must not keep an operator
    // whose part failed.
    EXPECT_EQ(Texto("SELECT CodigoOperario, GradoAvance FROM INSPECC"), "0,2");
}

TEST_P(ResultadosInspeccion, TwoPartsOfOneReportUnpostedAndDeleted)
{
    Orden(1);
    Op({});
    Informe(1, "OF:1/10");
    P({.operario = 7, .fecha = Dia(4), .hora = Hora(8), .terminada = 2, .informe = 1});
    P({.operario = 7, .fecha = Dia(4), .hora = Hora(9), .terminada = 3, .informe = 1});
    // Same operator and day as the other two, so only its report number 0 keeps it from being
    // deleted.
    P({.operario = 7, .fecha = Dia(4), .hora = Hora(10), .terminada = 3, .informe = 0});
    // The text names operator and day but no hour, so it fits the parts of 8 and 9 o'clock alike.
    produccion->DesactualizaInspeccion(1, "CodigoOperario=7\r\nFecha=04/03/2026");
    EXPECT_EQ(Texto("SELECT NumeroInformeInspeccion FROM PARTE"), "0");
}

TEST_P(ResultadosInspeccion, PurchaseOrderReportMovesToItsReceiptLine)
{
    Informe(1, "PP:45/2", {"Aceptado"}, 7, "3", "NO");
    EXPECT_FALSE(produccion->ActualizaInspeccion(1));
    EXPECT_TRUE(MensajeMostrado("¡Debe realizar la recepción del pedido previamente!"));
    EXPECT_EQ(Leer("SELECT NumeroDocumento FROM INSPECC").toString(), "PP:45/2");
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, NumeroPedido, LineaPedido, Cantidad) VALUES (800, 3, 45, 2, 6)");
    // "NO" declines to choose another receipt and keeps the one found.
    sink.Script({"NO"});
    EXPECT_TRUE(produccion->ActualizaInspeccion(1));
    EXPECT_EQ(Leer("SELECT NumeroDocumento FROM INSPECC").toString(), "800/3");
    EXPECT_TRUE(MensajeMostrado("El Documento de Registro de Entrada asociado es el 800/3. ¿Desea escoger otro en su "
                                "lugar?"));
    // The same accepted line now finishes the report, because its document is no longer a purchase
    // order.
    EXPECT_TRUE(produccion->AsignaEstadoInspeccion(1));
    EXPECT_EQ(Leer("SELECT Estado FROM INSPECC").toString(), "Terminado");
}

TEST_P(ResultadosInspeccion, UncountedOrWorkOrderReportsStoreOperatorAndGradeOnly)
{
    Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, Cantidad) VALUES (800, 1, 9)");
    Informe(1, "800/1", {}, 0, "", "NO");
    Informe(2, "OT:57", {}, 0, "", "SI");
    for (int n : {1, 2}) {
        sink.Script({"7"});
        EXPECT_TRUE(produccion->ActualizaInspeccion(n));
    }
    EXPECT_EQ(Texto("SELECT CodigoOperario, GradoAvance FROM INSPECC ORDER BY NumeroInforme"), "7,\n7,");
    // The receipt keeps its 9 pieces although the report says 6, since its pieces are not counted.
    EXPECT_EQ(Leer("SELECT Cantidad FROM LENTRADA").toDouble(), 9);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM PARTE").toInt(), 0);
}

TEST_P(ResultadosInspeccion, ADocumentsReportsGoWithoutALongerNumbers)
{
    int n = 0;
    // A report belongs to "12" when its document is exactly that or goes on with a slash, whatever
    // follows; "120" and "123/1" merely begin alike, and "OF:12/10" has a prefix.
    for (const char* d : {"12", "12/1", "12/z", "123/1", "120", "1", "OF:12/10"})
        Informe(++n, d, {"Aceptado"});
    ASSERT_TRUE(produccion->EliminarInformeInspeccion("12"));
    EXPECT_EQ(Texto("SELECT NumeroDocumento FROM INSPECC ORDER BY NumeroInforme"), "123/1\n120\n1\nOF:12/10");
    // Seven reports had one line each; the lines of the three deleted go with them, leaving 4.
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC").toInt(), 4);
}

// The TEST_P bodies above run only through this instantiation.
INSTANTIATE_FOR_ENGINES(ResultadosInspeccion);

} // namespace
