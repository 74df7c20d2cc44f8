// Goods receipts with quality's answers and production's real engine, on both engines: a
// stored line gets its inspection reports while the quality parameters generate them, a
// modified one gets them again only when the user asks and never over a finished report, a
// line with a finished report is not deleted (nor its receipt), a deleted line takes its
// reports with it, a failed report deletion keeps the line, and the receipt window asks before
// a receipt placed on a line with reports is deleted.
#include "purchasing/receipts/EntradasFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "platform/db/dataset/Field.h"
#include "purchasing/receipts/windows/RegistroRecepciones.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "quality/TMDCalidad.h"
#include "quality/windows/RecepcionesCalidad.h"
#include "quality/windows/RegistroCalidad.h"
#include "quality/windows/TfCALIINSP.h"
#include "core/data/module/TModuloDatos.h"

#include <QApplication>

namespace
{

class RecepcionesCalidad : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t :
             {"PARACALI", "INSPECC", "LINSPECC", "GCNTROL", "LGCNTROL", "BLOBTAB", "MONEDA"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion, PiezasContables, Modalidad) VALUES "
                 "('G1', 'Eje', 'NO', "
                 "'Normal')");
        Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, Modalidad) VALUES ('G1', 1, "
                 "'Cota', 'Normal'), "
                 "('G1', 2, 'Peso', 'Normal')");
        Ejecutar("UPDATE ARTICULO SET CodigoGama = 'G1' WHERE Codigo = 'A'");
        calidad = std::make_unique<TMDCalidad>(sesion->Database);
        calidad->ModuloDatosCreate();
        Genera("SI");
        TRecepcionesCalidad::Instalar();
    }
    void TearDown() override
    {
        TServicioRecepciones::Calidad().reset();
        calidad.reset();
        EntradasTest::TearDown();
    }
    void Genera(const QString& valor)
    {
        Ejecutar("UPDATE PARACALI SET GenerarInfInspRecepcion = ?", {valor});
    }
    // The reports of a document: number, state and quantity, one a line.
    QString Informes(const QString& documento)
    {
        return Filas("SELECT NumeroInforme, Estado, Cantidad FROM INSPECC WHERE NumeroDocumento = "
                     "? ORDER BY NumeroInforme",
                     {documento});
    }
    int LineasInforme() { return Contar("SELECT COUNT(*) FROM LINSPECC"); }
    QString Doc(int registro, int linea) { return QString("%1/%2").arg(registro).arg(linea); }
    std::unique_ptr<TMDCalidad> calidad;
};

TEST_P(RecepcionesCalidad, GenerationOptionsByTheParameter)
{
    EXPECT_EQ(TRecepcionesCalidad::OpcionesGeneracion("SI"), "Generar,Cumplimentar por Frecuencia");
    EXPECT_EQ(TRecepcionesCalidad::OpcionesGeneracion("OP"),
              "Generar,Cumplimentar por Frecuencia,Opcional");
    for (const char* v : {"NO", "", "si"})
        EXPECT_EQ(TRecepcionesCalidad::OpcionesGeneracion(v), "") << v;
}

TEST_P(RecepcionesCalidad, NewLineGetsItsReportWhileTheParameterSaysSo)
{
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 4, 5);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Informes(Doc(n, a.Linea)), "1,Pendiente,4");
    EXPECT_EQ(LineasInforme(), 2);
    // An article without a plan gets none; nor does any line while receipts generate none.
    TLineaEntrada b = Linea(n, "B", 1, 5);
    ASSERT_GT(Grabar(b), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Informes(Doc(n, b.Linea)), "");
    Genera("NO");
    TLineaEntrada c = Linea(n, "A", 2, 5);
    ASSERT_GT(Grabar(c), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Informes(Doc(n, c.Linea)), "");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INSPECC"), 1);
}

TEST_P(RecepcionesCalidad, ModifiedLineRegeneratesOnlyWhenAskedAndNeverOverAFinishedReport)
{
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 4, 5);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    const QString doc = Doc(n, a.Linea);
    ASSERT_EQ(Informes(doc), "1,Pendiente,4");
    // "NO" (and a silent run) keeps the report as it was.
    a.Cantidad = 6;
    sink.Clear();
    sink.Script({"NO"});
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    EXPECT_TRUE(MensajeMostrado(
        "¡La entrada puede tener Informes de Inspección asociados!. ¿Desea generarlos de "
        "nuevo?. (Si contesta NO debería ajustarlos manualmente)."));
    EXPECT_EQ(Informes(doc), "1,Pendiente,4");
    // "SI": the old report goes and a new one of the new quantity takes its place (numbers
    // follow the highest one left).
    sink.Script({"SI"});
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    EXPECT_EQ(Informes(doc), "1,Pendiente,6");
    EXPECT_EQ(LineasInforme(), 2);
    // A finished report stays: the user adjusts it.
    Ejecutar("UPDATE INSPECC SET Estado = 'Terminado'");
    a.Cantidad = 7;
    sink.Clear();
    sink.Script({"SI"});
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    EXPECT_TRUE(MensajeMostrado("La línea tiene Inspecciones asociadas que están Cumplimentadas. "
                                "Deberá ajustarlas manualmenete."));
    EXPECT_EQ(Informes(doc), "1,Terminado,6");
}

TEST_P(RecepcionesCalidad, LineWithAFinishedReportIsNotDeletedAndAPendingOneGoesWithIt)
{
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 4, 5);
    TLineaEntrada b = Linea(n, "A", 3, 5);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    ASSERT_GT(Grabar(b), 0) << qPrintable(ultimoError);
    Ejecutar("UPDATE INSPECC SET Estado = 'Terminado' WHERE NumeroDocumento = ?",
             {Doc(n, a.Linea)});
    const QString antes = Estado();
    QString error;
    EXPECT_FALSE(servicio->EliminarLinea(n, a.Linea, error));
    EXPECT_EQ(
        error,
        "La línea de registro: " + Doc(n, a.Linea) +
            " no puede eliminarse por tener Inspecciones asociadas que están Cumplimentadas.");
    // Nor the whole receipt, which deletes each line as one line goes.
    EXPECT_FALSE(servicio->EliminarEntrada(n, error));
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INSPECC"), 2);
    ASSERT_TRUE(servicio->EliminarLinea(n, b.Linea, error)) << qPrintable(error);
    EXPECT_EQ(Informes(Doc(n, b.Linea)), "");
    EXPECT_EQ(Informes(Doc(n, a.Linea)), "1,Terminado,4");
    // Without the parameter a finished report no longer holds the line; its reports still go.
    Genera("NO");
    ASSERT_TRUE(servicio->EliminarEntrada(n, error)) << qPrintable(error);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INSPECC"), 0);
    EXPECT_EQ(LineasInforme(), 0);
}

TEST_P(RecepcionesCalidad, DeletedLineKeepsTheReportsOfOtherLinesAndReceipts)
{
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 4, 5);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    // Another receipt's line whose document begins alike, and line 10 of this one.
    for (const QString& otro : {QString("%1%2/%3").arg(n).arg(3).arg(a.Linea), Doc(n, 10)})
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Estado) VALUES ((SELECT "
                 "MAX(NumeroInforme) + 1 "
                 "FROM INSPECC), ?, 'Pendiente')",
                 {otro});
    QString error;
    ASSERT_TRUE(servicio->EliminarLinea(n, a.Linea, error)) << qPrintable(error);
    EXPECT_EQ(Filas("SELECT NumeroDocumento FROM INSPECC ORDER BY NumeroInforme"),
              QString("%1%2/%3\n").arg(n).arg(3).arg(a.Linea) + Doc(n, 10));
}

TEST_P(RecepcionesCalidad, AFailedReportDeletionKeepsTheLine)
{
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 4, 5);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    const QString antes = Estado();
    Ejecutar("ALTER TABLE LINSPECC RENAME COLUMN NumeroInforme TO InformeAnterior");
    QString error;
    EXPECT_FALSE(servicio->EliminarLinea(n, a.Linea, error));
    EXPECT_EQ(error, "¡ No se han podido eliminar los informes de inspección de " +
                         Doc(n, a.Linea) + " !");
    EXPECT_FALSE(servicio->EliminarEntrada(n, error));
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Informes(Doc(n, a.Linea)), "1,Pendiente,4");
}

// The receipt window over the same roads: deleting a receipt placed on a line with a report
// asks first when receipts always generate reports.
class VentanaRecepcionesCalidad : public RecepcionesCalidad
{
protected:
    void SetUp() override
    {
        RecepcionesCalidad::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDCompras")) = compras.get();
        registro.Instancia(QStringLiteral("TMDCalidad")) = calidad.get();
        RegistrarRecepciones();
        RegistrarCalidad();
    }
    void TearDown() override
    {
        w.reset();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDCompras")) = nullptr;
        registro.Instancia(QStringLiteral("TMDCalidad")) = nullptr;
        TfCCOMRECE::RecepcionesInspeccionadas() = nullptr;
        RecepcionesCalidad::TearDown();
    }
    void Abrir()
    {
        w = std::make_unique<TfCCOMRECE>();
        w->show();
        QApplication::processEvents();
    }
    // The current line's report. This company has no users to read rights from: the windows
    // open unchecked, as without the central module.
    TForm* InformeLinea()
    {
        TModuloDatos* modulo = ModuloDatos;
        ModuloDatos = nullptr;
        TForm* ventana = w->pbAccederA_InformeInspeccionClick();
        ModuloDatos = modulo;
        return ventana;
    }
    std::unique_ptr<TfCCOMRECE> w;
};

// The current line's report: found, or generated for the line when none exists; a line whose
// article has no plan gets none and the user is told.
TEST_P(VentanaRecepcionesCalidad, TheLinesReportOpensInTheInspectionWindow)
{
    Genera("NO");
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 4, 5);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM INSPECC"), 0);
    Abrir();
    ASSERT_TRUE(w->Table1->Locate("NumeroRegistro", n));
    ASSERT_TRUE(w->pbAccederA_InformeInspeccion->isEnabled());
    auto* ventana = qobject_cast<TfCALIINSP*>(InformeLinea());
    ASSERT_TRUE(ventana);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INSPECC"), 1);
    EXPECT_EQ(ventana->Table1->FieldByName("NumeroDocumento")->AsString(), Doc(n, a.Linea));
    EXPECT_EQ(ventana->Table2->RecordCount(), 2);
    // Found the second time, not generated again.
    ASSERT_TRUE(InformeLinea());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INSPECC"), 1);
}

TEST_P(VentanaRecepcionesCalidad, ALineWithoutPlanGetsNoReport)
{
    Genera("NO");
    const int n = NuevaEntrada();
    TLineaEntrada b = Linea(n, "B", 4, 5);
    ASSERT_GT(Grabar(b), 0) << qPrintable(ultimoError);
    Abrir();
    ASSERT_TRUE(w->Table1->Locate("NumeroRegistro", n));
    sink.Clear();
    EXPECT_FALSE(InformeLinea());
    EXPECT_TRUE(MensajeMostrado("¡No se ha generado un informe de inspección!. Revise la Gama de Control asociada."));
}

TEST_P(VentanaRecepcionesCalidad, ReceiptPlacedOnALineWithAReportAsksBeforeItGoes)
{
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 4, 5);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    Abrir();
    ASSERT_TRUE(w->Table1->Locate("NumeroRegistro", n));
    const QString pregunta = "Hay un Informe de Inspección asociado a la línea. Puede que desee "
                             "eliminarlo previamente. ¿Desea continuar?";
    sink.Clear();
    sink.Script({"SI", "NO"});
    w->Eliminar1Click();
    EXPECT_TRUE(MensajeMostrado(pregunta));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA WHERE NumeroRegistro = ?", {n}), 1);
    EXPECT_EQ(Informes(Doc(n, a.Linea)), "1,Pendiente,4");
    sink.Script({"SI", "SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA WHERE NumeroRegistro = ?", {n}), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INSPECC"), 0);
}

TEST_P(VentanaRecepcionesCalidad, OptionalReportsAskNothingBeforeTheReceiptGoes)
{
    const int n = NuevaEntrada();
    TLineaEntrada a = Linea(n, "A", 4, 5);
    ASSERT_GT(Grabar(a), 0) << qPrintable(ultimoError);
    Genera("OP");
    Ejecutar(
        "INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, Estado) VALUES (7, ?, 'Pendiente')",
        {Doc(n, a.Linea)});
    Abrir();
    ASSERT_TRUE(w->Table1->Locate("NumeroRegistro", n));
    sink.Clear();
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM ENTRADA WHERE NumeroRegistro = ?", {n}), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM INSPECC"), 0);
}

INSTANTIATE_FOR_ENGINES(RecepcionesCalidad);
INSTANTIATE_FOR_ENGINES(VentanaRecepcionesCalidad);

} // namespace
