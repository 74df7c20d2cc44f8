// The inspection entry window driven as real widgets over both engines: it opens by class name
// on the last report without a message, a line saved through the grid posts the report once no
// line is pending, a new report gets its plan's lines, a hand line starts without state, the
// key's range, and the deletion asking the receipt question inside the deletion's transaction.
#include "quality/CalidadFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "purchasing/receipts/ServicioRecepciones.h"
#include "quality/InspeccionesCalidad.h"
#include "quality/windows/RegistroCalidad.h"
#include "quality/windows/TfCALIINSP.h"

#include <QApplication>

namespace
{

class VentanaInspecciones : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LINSPECC", "LGCNTROL", "NOCONFM", "BLOBTAB", "OPERARIO", "PARTE"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion) VALUES ('G1', 1, 'A'), ('G1', 2, 'B'), "
                 "('G1', 3, 'C')");
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, CodigoOperario, GradoAvance, PiezasContables, "
                 "Estado) VALUES (1, '500/1', 7, '3', 'NO', 'Pendiente')");
        Ejecutar("INSERT INTO LINSPECC (NumeroInforme, Linea, Estado) VALUES (1, 1, 'Pendiente'), (1, 2, 'Pendiente')");
        ModuloDatos = modulo.get();
        RegistrarCalidad();
        sink.Clear();
        w.reset(static_cast<TfCALIINSP*>(TRegistroClases::Instance().CrearVentana("TfCALIINSP")));
        ASSERT_TRUE(w);
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        ModuloDatos = nullptr;
        TServicioRecepciones::Calidad().reset();
        CalidadTest::TearDown();
    }
    void EstadoLinea(int linea, const QString& estado)
    {
        ASSERT_TRUE(w->Table2->Locate("Linea", linea));
        w->Table2->Edit();
        w->Table2->FieldByName("Estado")->SetValue(estado);
        w->pbConformeClick();
    }
    QString Estado(int informe)
    {
        return Leer("SELECT Estado FROM INSPECC WHERE NumeroInforme = ?", {informe}).toString();
    }
    std::unique_ptr<TfCALIINSP> w;
};

TEST_P(VentanaInspecciones, OpensOnTheLastReportWithoutAMessage)
{
    EXPECT_EQ(w->Caption(), "Introducción de Inspecciones");
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(w->Table1->FieldByName("NumeroInforme")->AsInteger(), 1);
    EXPECT_EQ(w->Table2->RecordCount(), 2);
}

TEST_P(VentanaInspecciones, LineSavesPostTheReportOnceNoneIsPending)
{
    EstadoLinea(1, "Aceptado");
    EXPECT_EQ(Estado(1), "Pendiente");
    EstadoLinea(2, "Aceptado");
    EXPECT_EQ(Estado(1), "Terminado");
    EXPECT_EQ(w->EditEstado->Text(), "Terminado");
}

TEST_P(VentanaInspecciones, ANewReportGetsItsPlanLines)
{
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("Estado")->AsString(), "Pendiente");
    EXPECT_EQ(w->Table1->FieldByName("GradoAvance")->AsString(), "3");
    w->Table1->FieldByName("NumeroInforme")->SetValue(5);
    w->Table1->FieldByName("NumeroDocumento")->SetValue("OF:9/10");
    w->Table1->FieldByName("CodigoGama")->SetValue("G1");
    w->pbConformeClick();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC WHERE NumeroInforme = 5").toInt(), 1);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC WHERE NumeroInforme = 5 AND Estado = 'Pendiente'").toInt(), 3);
    EXPECT_EQ(Estado(5), "Pendiente");
}

TEST_P(VentanaInspecciones, AHandLineStartsWithoutState)
{
    w->Table2->Append();
    EXPECT_EQ(w->Table2->FieldByName("Linea")->AsInteger(), 3);
    EXPECT_EQ(w->Table2->FieldByName("Estado")->AsString(), "");
    w->Table2->FieldByName("Descripcion")->SetValue("Rosca");
    w->pbConformeClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC WHERE NumeroInforme = 1").toInt(), 3);
}

TEST_P(VentanaInspecciones, KeysOutsideTheRangeAreRefused)
{
    for (const char* numero : {"0", "1000000000"}) {
        SCOPED_TRACE(numero);
        w->AgregarClick();
        sink.Clear();
        w->EditNumeroInforme->setText(numero);
        EXPECT_FALSE(w->SalirNumero());
        EXPECT_TRUE(MensajeMostrado("¡ El valor debe estar entre 1 y 999999999 !"));
        w->pbCancelarClick();
    }
}

TEST_P(VentanaInspecciones, DeletingAReceiptReportAsksAndRollsBackOnNo)
{
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, NumeroDocumento, Situacion) VALUES (3, 'II:1', 'No Resuelto')");
    sink.Script({"SI", "NO"});
    w->Eliminar1Click();
    EXPECT_TRUE(MensajeMostrado(TServicioInspecciones::kPreguntaRecepcion));
    EXPECT_TRUE(MensajeMostrado("¡ Se ha producido un error eliminando el registro !"));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt() + Leer("SELECT COUNT(*) FROM LINSPECC").toInt() +
                  Leer("SELECT COUNT(*) FROM NOCONFM").toInt(),
              4);
    sink.Script({"SI", "SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM INSPECC").toInt() + Leer("SELECT COUNT(*) FROM LINSPECC").toInt() +
                  Leer("SELECT COUNT(*) FROM NOCONFM").toInt(),
              0);
}

TEST_P(VentanaInspecciones, AutomaticCompletionPosts)
{
    sink.Script({"SI"});
    w->pbGenerar_InformeInspeccionAutoClick();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LINSPECC WHERE Estado = 'Aceptado'").toInt(), 2);
    EXPECT_EQ(Estado(1), "Terminado");
}

TEST_P(VentanaInspecciones, ThePlanOpensInItsMaster)
{
    Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion) VALUES ('G1', 'Eje')");
    Tabla("HGCNTROL");
    TModuloDatos* central = ModuloDatos;
    // This company has no users to read rights from: opened unchecked, as without the module.
    ModuloDatos = nullptr;
    sink.Clear();
    EXPECT_FALSE(w->pbAccederA2_AccesoGamaClick());
    EXPECT_TRUE(MensajeMostrado("¡No existe la Gama de Control!"));
    Ejecutar("UPDATE INSPECC SET CodigoGama = 'G1'");
    w->Table1->Refresh();
    TForm* gama = w->pbAccederA2_AccesoGamaClick();
    ASSERT_TRUE(gama);
    EXPECT_EQ(gama->findChild<TXOQTable*>("Table1")->FieldByName("Codigo")->AsString(), "G1");
    ModuloDatos = central;
}

INSTANTIATE_FOR_ENGINES(VentanaInspecciones);

} // namespace
