// The manufacturing-order window driven as a real widget on both engines: opened by class name
// on a company without its tables, found on its order as the follow-up windows do, a tab change
// refused while an operation is typed, the warehouse and direct-cost captions from the
// parameters, printing refused without the listing, and a deletion with everything it holds.
#include "core/data/module/ModuloDatosAFixture.h"
#include "production/ProduccionFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "platform/ui/Form.h"
#include "production/core/windows/RegistroOrdenesFabricacion.h"
#include "production/core/windows/TfPRODORDE.h"
#include "support/DefinicionesPrueba.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace
{

class VentanaOrdenesEmpresaNueva : public ModuloDatosATest
{
};

TEST_P(VentanaOrdenesEmpresaNueva, OpensByClassNameWithoutAWarning)
{
    ConfiguracionInicio().PathBaseDatosGeneral = CarpetaDefinicionesPrueba();
    RegistrarOrdenesFabricacion();
    ASSERT_TRUE(TRegistroClases::Instance().TieneVentana("TfPRODORDE"));
    sink.Clear();
    std::unique_ptr<TForm> w(TRegistroClases::Instance().CrearVentana("TfPRODORDE", nullptr));
    ASSERT_TRUE(w);
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->Caption(), "Mantenimiento de Ordenes de Fabricación");
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
    for (const char* t : {"ORDEN", "OORDEN", "CORDEN", "OORDALT", "OBSORDEN"})
        EXPECT_TRUE(Empresa().Catalogue().TableExists(QString::fromLatin1(t))) << t;
}

class VentanaOrdenes : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"OORDALT", "OBSORDEN", "PARTMAT", "INSPECC", "LINSPECC", "OPERARIO", "PROVEEDR",
                              "GCNTROL", "UTILLAJE", "NALMACEN"})
            Tabla(QString::fromLatin1(t));
        Articulo("P");
        ParametroProduccion("IntervaloSecuencia", 10);
        for (int n : {5, 12}) {
            Orden(n);
            Operacion(n, 10, "P", 10);
        }
        Ejecutar("INSERT INTO OORDALT (NumeroOrden, NumeroSecuencia, Linea) VALUES (12, 10, 1)");
        Ejecutar("INSERT INTO CORDEN (NumeroOrden, CodigoArticulo, NumeroSecuencia, Cantidad) VALUES (12, 'P', 10, 1)");
        RegistrarOrdenesFabricacion();
    }
    void TearDown() override
    {
        w.reset();
        ProduccionTest::TearDown();
    }
    void Abrir()
    {
        w = std::make_unique<TfPRODORDE>();
        w->show();
        QApplication::processEvents();
    }
    std::unique_ptr<TfPRODORDE> w;
};

TEST_P(VentanaOrdenes, FoundOnItsOrderAsTheFollowUpWindowsDo)
{
    ParametroProduccion("DescripcionCosteDirecto2", "Energía");
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    EXPECT_EQ(w->EditNumeroOrden->text().trimmed(), "12");
    EXPECT_EQ(w->EditDescripcionArticulo->text(), "P");
    EXPECT_EQ(w->Table2->RecordCount(), 1);
    EXPECT_EQ(w->Table3->RecordCount(), 1);
    EXPECT_EQ(w->Table4->RecordCount(), 1);
    EXPECT_EQ(w->LabelsCosteDirecto[0]->text(), "Coste Directo 1");
    EXPECT_EQ(w->LabelsCosteDirecto[1]->text(), "Energía");
    // Without warehouse control the warehouse takes no input; without the listing no printing.
    EXPECT_FALSE(w->EditCodigoAlmacen->isEnabled());
    EXPECT_FALSE(w->pbImprimir->isEnabled());
    for (const auto& e : sink.Shown())
        ADD_FAILURE() << qPrintable(e.kind + ": " + e.text);
}

TEST_P(VentanaOrdenes, TabChangeRefusedWhileAnOperationIsTyped)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    QApplication::processEvents();
    w->PageControl1->setCurrentIndex(1);
    w->Table2->Append();
    EXPECT_EQ(w->Table2->FieldByName("NumeroSecuencia")->AsInteger(), 20);
    sink.Clear();
    w->PageControl1->setCurrentIndex(2);
    EXPECT_EQ(w->PageControl1->currentIndex(), 1);
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().back().text, "¡Debe terminar la edición antes de cambiar de carpeta!");
    w->Table2->Cancel();
}

TEST_P(VentanaOrdenes, DuplicationLeavesTheWindowOnTheCopy)
{
    Abrir();
    ASSERT_TRUE(w->Table1->FindKey({12}));
    ASSERT_TRUE(w->DuplicarOF(40));
    QApplication::processEvents();
    EXPECT_EQ(w->Table1->FieldByName("Numero")->AsInteger(), 40);
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM OORDEN WHERE NumeroOrden = 40").toInt(), 1);
}

} // namespace

INSTANTIATE_FOR_ENGINES(VentanaOrdenesEmpresaNueva);
INSTANTIATE_FOR_ENGINES(VentanaOrdenes);
