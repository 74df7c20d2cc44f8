// The control-plan master driven as real widgets over both engines: a new plan's defaults and
// its lines' modality (only an "Auto" plan gives "Auto" lines), the specification's two
// prompts, a plan deleted with its lines and history (the multiple deletion too), duplicated
// without its history, and an empty code abandoning a new plan.
#include "quality/CalidadFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/TModuloDatos.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/ControlesDatos.h"
#include "quality/windows/RegistroCalidad.h"
#include "quality/windows/TfCALIGAMA.h"

#include <QApplication>
#include <QTabWidget>

namespace
{

class VentanaGamas : public CalidadTest
{
protected:
    void SetUp() override
    {
        CalidadTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"LGCNTROL", "HGCNTROL", "BLOBTAB", "ARTICULO"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO GCNTROL (Codigo, Descripcion, Modalidad, PiezasContables) VALUES "
                 "('G1', 'Eje', 'Normal', 'SI'), ('G2', 'Brida', 'Auto', 'NO'), ('G3', 'Tapa', 'Normal', 'SI')");
        for (const char* g : {"G1", "G3"}) {
            for (int l = 1; l <= 3; ++l)
                Ejecutar("INSERT INTO LGCNTROL (Codigo, Linea, Descripcion, Especificacion) VALUES (?, ?, ?, '5...9')",
                         {QString::fromLatin1(g), l, QString("Cota %1").arg(l)});
            for (int l = 1; l <= 2; ++l)
                Ejecutar("INSERT INTO HGCNTROL (Codigo, Linea, Nivel, Modificacion) VALUES (?, ?, 'A', 'Alta')",
                         {QString::fromLatin1(g), l});
        }
        // The multiple deletion and the duplication are the central module's.
        ModuloDatos = modulo.get();
        RegistrarCalidad();
        w = std::make_unique<TfCALIGAMA>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        ModuloDatos = nullptr;
        CalidadTest::TearDown();
    }
    int Contar(const QString& tabla, const QString& codigo)
    {
        return Leer("SELECT COUNT(*) FROM " + tabla + " WHERE Codigo = ?", {codigo}).toInt();
    }
    void IrA(const QString& codigo) { ASSERT_TRUE(w->Table1->Locate("Codigo", codigo)); }
    std::unique_ptr<TfCALIGAMA> w;
};

TEST_P(VentanaGamas, ProposalsOfTheSpecification)
{
    struct Caso {
        const char* valor;
        const char* desde;
        const char* hasta;
    };
    for (const Caso& c : {Caso{"5...9", "5", "9"}, Caso{"10.5...12.5", "10", ""}, Caso{"10...", "10", ""},
                          Caso{"...12", "", "12"}, Caso{"", "", ""}}) {
        SCOPED_TRACE(c.valor);
        const auto [desde, hasta] = TfCALIGAMA::PropuestasEspecificacion(c.valor);
        EXPECT_EQ(desde, c.desde);
        EXPECT_EQ(hasta, c.hasta);
    }
}

TEST_P(VentanaGamas, SpecificationEditedThroughItsTwoPrompts)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfCALIGAMA"));
    EXPECT_EQ(w->Caption(), "Maestro de Gamas de Control");
    IrA("G1");
    struct Caso {
        QStringList respuestas;
        const char* guardada;
    };
    // A cancelled prompt answers empty.
    for (const Caso& c : {Caso{{"5", "9"}, "5...9"}, Caso{{"6", ""}, "6..."}, Caso{{"", ""}, "6..."},
                          Caso{{"", "12"}, "...12"}}) {
        SCOPED_TRACE(c.guardada);
        sink.Clear();
        sink.Script(c.respuestas);
        w->EditarEspecificacion();
        ASSERT_GE(sink.Shown().size(), 2);
        EXPECT_EQ(sink.Shown()[0].text, "Introduzca el valor Desde para Especificacion:");
        EXPECT_EQ(sink.Shown()[1].text, "Introduzca el valor Hasta para Especificacion:");
        w->pbConformeClick();
        EXPECT_EQ(Leer("SELECT Especificacion FROM LGCNTROL WHERE Codigo = 'G1' AND Linea = 1").toString(), c.guardada);
    }
}

TEST_P(VentanaGamas, NewPlanDefaultsAndLineModalityFromThePlan)
{
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(w->Table1->FieldByName("PiezasContables")->AsString(), "SI");
    EXPECT_EQ(w->Table1->FieldByName("Modalidad")->AsString(), "Normal");
    EXPECT_EQ(w->EditModalidad->Items(), TfCALIGAMA::Modalidades());
    w->pbCancelarClick();
    struct Caso {
        const char* modalidadGama;
        const char* modalidadLinea;
    };
    for (const Caso& c : {Caso{"Auto", "Auto"}, Caso{"Normal", "Normal"}, Caso{"SemiAuto", "Normal"},
                          Caso{"Documento", "Normal"}, Caso{"Externa", "Normal"}}) {
        SCOPED_TRACE(c.modalidadGama);
        Ejecutar("UPDATE GCNTROL SET Modalidad = ? WHERE Codigo = 'G2'", {QString::fromLatin1(c.modalidadGama)});
        w->Table1->Refresh();
        IrA("G2");
        w->Table2->Append();
        EXPECT_EQ(w->Table2->FieldByName("Codigo")->AsString(), "G2");
        EXPECT_EQ(w->Table2->FieldByName("Modalidad")->AsString(), c.modalidadLinea);
        EXPECT_EQ(w->Table2->FieldByName("Especificacion")->AsString(), "");
        w->pbCancelarClick();
    }
}

TEST_P(VentanaGamas, PageKeptWhileALineIsEdited)
{
    IrA("G1");
    w->Table2->Edit();
    sink.Clear();
    w->PageControl2->setCurrentIndex(1);
    EXPECT_EQ(w->PageControl2->currentIndex(), 0);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().text, "¡Debe terminar la edición antes de cambiar de carpeta!");
    w->pbCancelarClick();
    w->PageControl2->setCurrentIndex(1);
    EXPECT_EQ(w->PageControl2->currentIndex(), 1);
}

TEST_P(VentanaGamas, CtrlDeleteRemovesOneLineOrHistoryRowAfterTheQuestion)
{
    IrA("G1");
    sink.Script({"NO"});
    EXPECT_FALSE(w->EliminarFilaDetalle(w->Table2, Qt::ControlModifier));
    sink.Script({"SI"});
    EXPECT_TRUE(w->EliminarFilaDetalle(w->Table2, Qt::ControlModifier));
    sink.Script({"SI"});
    EXPECT_TRUE(w->EliminarFilaDetalle(w->Table3, Qt::ControlModifier));
    EXPECT_EQ(Contar("LGCNTROL", "G1"), 2);
    EXPECT_EQ(Contar("HGCNTROL", "G1"), 1);
    // Not while the grid's table is being edited.
    w->Table2->Edit();
    EXPECT_FALSE(w->EliminarFilaDetalle(w->Table2, Qt::ControlModifier));
    w->pbCancelarClick();
}

TEST_P(VentanaGamas, NewPlanCodedLikeTheChosenArticle)
{
    const TInteraccionDatos guardada = InteraccionDatos();
    QStringList buscadas;
    InteraccionDatos().BuscarRegistro = [&buscadas](const QString& tabla, const QString&) {
        buscadas << tabla;
        return QVariant(QVariantList{QStringLiteral("ART-7")});
    };
    // Only while a new plan is entered.
    w->BuscarDatosDBEdit(w->EditCodigo);
    EXPECT_TRUE(buscadas.isEmpty());
    w->AgregarClick();
    w->BuscarDatosDBEdit(w->EditDescripcion);
    w->BuscarDatosDBEdit(w->EditCodigo);
    EXPECT_EQ(buscadas, QStringList{"ARTICULO"});
    EXPECT_EQ(w->Table1->FieldByName("Codigo")->AsString(), "ART-7");
    w->pbCancelarClick();
    InteraccionDatos() = guardada;
}

TEST_P(VentanaGamas, EmptyCodeAbandonsTheNewPlan)
{
    w->AgregarClick();
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    w->EditCodigo->setText("");
    w->SalirCodigo();
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM GCNTROL").toInt(), 3);
}

TEST_P(VentanaGamas, PlanDeletedWithItsLinesAndHistory)
{
    IrA("G1");
    sink.Script({"NO"});
    w->Eliminar1Click();
    EXPECT_EQ(Contar("GCNTROL", "G1") + Contar("LGCNTROL", "G1") + Contar("HGCNTROL", "G1"), 6);
    IrA("G1");
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Contar("GCNTROL", "G1") + Contar("LGCNTROL", "G1") + Contar("HGCNTROL", "G1"), 0);
    EXPECT_EQ(Contar("LGCNTROL", "G3"), 3);
    EXPECT_EQ(Contar("HGCNTROL", "G3"), 2);
}

TEST_P(VentanaGamas, MultipleDeletionLeavesNoOrphans)
{
    sink.Script({"SI", "SI", "SI"});
    w->EliminacionMultiple1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM GCNTROL").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM LGCNTROL").toInt(), 0);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM HGCNTROL").toInt(), 0);
}

TEST_P(VentanaGamas, DuplicationCopiesLinesNotHistory)
{
    IrA("G1");
    sink.Script({"G9"});
    w->pbDuplicarClick();
    EXPECT_EQ(Contar("GCNTROL", "G9"), 1);
    EXPECT_EQ(Leer("SELECT Descripcion FROM GCNTROL WHERE Codigo = 'G9'").toString(), "Eje");
    EXPECT_EQ(Contar("LGCNTROL", "G9"), 3);
    EXPECT_EQ(Contar("HGCNTROL", "G9"), 0);
}

INSTANTIATE_FOR_ENGINES(VentanaGamas);

} // namespace
