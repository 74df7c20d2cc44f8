// The quote parameters window driven as a real widget over both engines: the default row made
// once, a saved change read by the quote data module, a cancelled change left unsaved.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "sales/quotes/TMDOfertas.h"
#include "sales/quotes/windows/RegistroVentanasOfertas.h"
#include "sales/quotes/windows/TfOCLIPARA.h"

#include <QApplication>

namespace
{
// The fixture adds three things to the base data module: the global ModuloDatos, the registered
// quote windows and the PARAOCLI table. The window is built with no arguments, so all of this must
// be in place before Abrir runs.
class VentanaParametrosOferta : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // checked again here before modulo is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        RegistrarVentanasOfertas();
        Tabla("PARAOCLI");
    }
    void TearDown() override
    {
        // The global only borrows modulo's pointer, so it is cleared before the base teardown.
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }
    // Returns the first column of the first row, or an invalid QVariant when there are no rows. A
    // failed query marks the test as failed but does not stop it.
    QVariant Valor(const QString& sql)
    {
        const TSqlResult r = Empresa().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }
    std::unique_ptr<TfOCLIPARA> Abrir()
    {
        auto w = std::make_unique<TfOCLIPARA>();
        w->show();
        QApplication::processEvents();
        return w;
    }
};
} // namespace

TEST_P(VentanaParametrosOferta, TheDefaultRowIsMadeOnceAndSavedChangesAreRead)
{
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfOCLIPARA"));
    {
        // This window dies at the end of the block, so the next opening finds the row already
        // there and the count must stay 1.
        auto w = Abrir();
        EXPECT_EQ(w->Caption(), "Parámetros de Ofertas a Clientes");
        EXPECT_EQ(w->Name(), "fOCLIPARA");
        EXPECT_EQ(w->PageControl1->PageCount(), 1);
        for (const char* c : {"TipoPrecio", "Beneficio", "CfgDescripcionOferta", "Series", "TipoPrecioRutasAuxiliares",
                              "AgregarPrecioAEspec", "RutasAuxiliaresActivadas"})
            EXPECT_NE(w->Control(c), nullptr) << c;
        w->pbCancelarClick();
    }
    auto w = Abrir();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PARAOCLI").toInt(), 1);
    EXPECT_EQ(w->Table1->FieldByName("IdRegistro")->AsInteger(), 1);
    EXPECT_EQ(w->Table1->FieldByName("TipoPrecio")->AsString().trimmed(), "Tarifa");

    // A cancelled change is not kept; a saved one is what numbering reads next.
    w->Table1->Edit();
    w->Table1->FieldByName("Series")->SetAsString("SI");
    w->pbCancelarClick();
    EXPECT_NE(Valor("SELECT Series FROM PARAOCLI").toString().trimmed(), "SI");
    // The new window is built and shown before the assignment destroys the cancelled one.
    w = Abrir();
    w->Table1->Edit();
    w->Table1->FieldByName("Series")->SetAsString("SI");
    w->Table1->FieldByName("Beneficio")->SetValue(25);
    // The answer is queued first because the question comes up while pbGrabarClick runs.
    sink.Script({"NO"}); // no restart
    w->pbGrabarClick();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PARAOCLI").toInt(), 1);
    EXPECT_DOUBLE_EQ(Valor("SELECT Beneficio FROM PARAOCLI").toDouble(), 25);
    TMDOfertas ofertas(sesion->Database);
    EXPECT_TRUE(ofertas.NumeracionPorSeries());
}

INSTANTIATE_FOR_ENGINES(VentanaParametrosOferta);
