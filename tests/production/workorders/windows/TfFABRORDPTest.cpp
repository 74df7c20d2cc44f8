// The work-order template window driven on the real window, both engines: a new template's
// defaults, the rescale of the units after a change of quantity, deletion with the units, an
// empty copy answer, and the window opened by class name and placed on a code as the quotes'
// routing panel does.
#include "production/workorders/FabricacionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "production/workorders/windows/RegistroOrdenesTrabajo.h"
#include "production/workorders/windows/TfFABRORDP.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>

namespace
{

class VentanaPlantillas : public FabricacionTest
{
protected:
    void SetUp() override
    {
        FabricacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
        for (const char* t : {"CLIENTE", "OPERARIO", "PROVEEDR", "PROVARTI", "GCNTROL", "CODIGOOP", "PROCESO",
                              "PARAALMA", "DOCUTRON"})
            Tabla(QString::fromLatin1(t));
        Parametro("PrecioKilometro", 0.4);
        Ejecutar("INSERT INTO ORDENFP (CodigoPlantilla, Descripcion, Cantidad) VALUES ('A', 'Primera', 2), "
                 "('B''1', 'Segunda', 1)");
        Ejecutar("INSERT INTO UDADCOMP (CodigoPlantilla, Unidad, Cantidad, Importe) VALUES ('A', 'C1', 20, 200)");
        Ejecutar("INSERT INTO UDADEXTP (CodigoPlantilla, Unidad, Cantidad) VALUES ('A', 'E1', 4)");
        Ejecutar("INSERT INTO UDADINTP (CodigoPlantilla, Unidad, Cantidad, Tiempo) VALUES ('A', 'I1', 7, 30)");
        RegistrarOrdenesTrabajo();
        ventana.reset(static_cast<TfFABRORDP*>(TRegistroClases::Instance().CrearVentana("TfFABRORDP", nullptr)));
        ASSERT_TRUE(ventana);
        ventana->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ventana.reset();
        FabricacionTest::TearDown();
    }
    QString Codigo() const { return ventana->Table1->FieldByName("CodigoPlantilla")->AsString().trimmed(); }
    std::unique_ptr<TfFABRORDP> ventana;
};

TEST_P(VentanaPlantillas, AbreEnLaPrimeraYUnaNuevaTomaSusValores)
{
    EXPECT_EQ(ventana->windowTitle(), "Introducción de Plantillas de Ordenes de Trabajo");
    EXPECT_EQ(ventana->objectName(), "fFABRORDP");
    EXPECT_EQ(Codigo(), "A");
    EXPECT_FALSE(sink.Shown().size() > 0 && MensajeMostrado("Error"));
    ventana->AgregarClick();
    EXPECT_DOUBLE_EQ(ventana->Table1->FieldByName("Cantidad")->AsFloat(), 1);
    EXPECT_DOUBLE_EQ(ventana->Table1->FieldByName("PrecioKilometro")->AsFloat(), 0.4);
    ventana->EditCodigoPlantilla->SetText("A1");
    ventana->EditCodigoPlantillaKeyUp();
    EXPECT_EQ(ventana->Table1->FieldByName("Descripcion")->AsString().trimmed(), "Plantilla A1");
    ventana->Table1->FieldByName("CodigoPlantilla")->SetValue("A1");
    ventana->pbConformeClick();
    EXPECT_EQ(Leer("SELECT Descripcion FROM ORDENFP WHERE CodigoPlantilla = 'A1'").toString().trimmed(), "Plantilla A1");
}

TEST_P(VentanaPlantillas, LaNuevaCantidadReescalaLasUnidades)
{
    ASSERT_EQ(Codigo(), "A");
    ventana->Table1->Edit();
    ventana->Table1->FieldByName("Cantidad")->SetValue(3);
    ventana->pbConformeClick();
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM ORDENFP WHERE CodigoPlantilla = 'A'").toDouble(), 3);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADCOMP WHERE CodigoPlantilla = 'A'").toDouble(), 30);
    EXPECT_DOUBLE_EQ(Leer("SELECT Importe FROM UDADCOMP WHERE CodigoPlantilla = 'A'").toDouble(), 300);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADEXTP WHERE CodigoPlantilla = 'A'").toDouble(), 6);
    EXPECT_DOUBLE_EQ(Leer("SELECT Tiempo FROM UDADINTP WHERE CodigoPlantilla = 'A'").toDouble(), 45);
    EXPECT_DOUBLE_EQ(Leer("SELECT Cantidad FROM UDADINTP WHERE CodigoPlantilla = 'A'").toDouble(), 7);
    // the internal tab shows the rescaled time
    ASSERT_TRUE(ventana->MostrarUnidades(TTipoUnidad::INT));
    EXPECT_EQ(ventana->Table2->TableName(), "UDADINTP");
    ASSERT_EQ(ventana->Table2->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(ventana->Table2->FieldByName("Tiempo")->AsFloat(), 45);
}

TEST_P(VentanaPlantillas, EliminarLlevaLasUnidadesYUnaCopiaVaciaNoCopiaNada)
{
    sink.Script({""});
    EXPECT_FALSE(ventana->DuplicarPlantilla("A"));
    EXPECT_FALSE(ventana->EstaDuplicando);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP").toInt(), 2);
    sink.Script({"C"});
    EXPECT_TRUE(ventana->DuplicarPlantilla("A"));
    EXPECT_EQ(Codigo(), "C");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADINTP WHERE CodigoPlantilla = 'C'").toInt(), 1);
    ventana->Table1->Locate("CodigoPlantilla", "A");
    sink.Script({"SI"});
    ventana->Eliminar1Click();
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM ORDENFP WHERE CodigoPlantilla = 'A'").toInt(), 0);
    for (const char* t : {"UDADCOMP", "UDADEXTP", "UDADINTP"})
        EXPECT_EQ(Leer(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CodigoPlantilla = 'A'").arg(t)).toInt(), 0) << t;
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM UDADCOMP WHERE CodigoPlantilla = 'C'").toInt(), 1);
}

// The quotes' routing panel opens the window by its class name and places Table1 on the code.
TEST_P(VentanaPlantillas, AbiertaPorSuNombreMuestraLaPlantillaPedida)
{
    std::unique_ptr<TForm> otra(TRegistroClases::Instance().CrearVentana("TfFABRORDP", nullptr));
    ASSERT_TRUE(otra);
    otra->show();
    auto* tabla = qobject_cast<TXOQTable*>(otra->FindComponent(QStringLiteral("Table1")));
    ASSERT_TRUE(tabla && tabla->Active());
    EXPECT_TRUE(tabla->Locate(QStringLiteral("CodigoPlantilla"), QStringLiteral("B'1")));
    EXPECT_EQ(tabla->FieldByName("Descripcion")->AsString().trimmed(), "Segunda");
}

INSTANTIATE_FOR_ENGINES(VentanaPlantillas);

} // namespace
