// The goods-receipt window with the quality area registered, on both engines: a receipt is
// inspected when the quality parameters make receipts generate inspection reports ("SI", or
// "OP" on demand), and then a plain line goes to the inspection warehouse.
#include "purchasing/receipts/EntradasFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/RegistroModulos.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/db/dataset/Field.h"
#include "purchasing/receipts/windows/RegistroRecepciones.h"
#include "purchasing/receipts/windows/TfCCOMRECE.h"
#include "quality/TMDCalidad.h"
#include "quality/windows/RegistroCalidad.h"

#include "platform/ui/Controles.h"

#include <QApplication>
#include <QRadioButton>
#include <QScopeGuard>

namespace
{

// The fixture opens the receipt window on a company whose default stock warehouse and quality
// warehouse differ, so a redirected line can be told from an untouched one. It publishes the
// purchasing and quality modules in the process-wide registry, and the tests then work through the
// window's own tables and buttons. One test changes the quality parameter and the registered
// module between cases. The other reads the range handed to the listing form. TearDown takes back
// what was placed in shared registries, because it would outlive the fixture.
class RecepcionesInspeccionadas : public EntradasTest
{
protected:
    void SetUp() override
    {
        EntradasTest::SetUp();
        // A skip or fatal failure in the base SetUp does not stop this override by itself.
        // TearDown still runs after this return, with w and calidad null.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"MONEDA", "BLOBTAB", "GCNTROL", "PARACALI"})
            Tabla(QString::fromLatin1(t));
        Ejecutar("INSERT INTO NALMACEN (Codigo, Nombre) VALUES ('AL1', 'Central')");
        Ejecutar("UPDATE PARAALMA SET AlmacenSalida = 'SAL', AlmacenCalidad = 'CAL'");
        ParametroAlmacen("ControlAlmacenes", "SI");
        Ejecutar("UPDATE ARTICULO SET CodigoGama = ? WHERE Codigo = 'A'", {"G1"});
        Ejecutar("INSERT INTO GCNTROL (Codigo, PiezasContables) VALUES ('G1', 'SI')");
        calidad = std::make_unique<TMDCalidad>(sesion->Database);
        calidad->ModuloDatosCreate();
        auto& registro = TRegistroModulos::Instance();
        // The registry receives raw pointers while the fixture keeps ownership, so these entries
        // have to be nulled before the modules are freed.
        registro.Instancia(QStringLiteral("TMDCompras")) = compras.get();
        registro.Instancia(QStringLiteral("TMDCalidad")) = calidad.get();
        NuevaEntrada();
        RegistrarRecepciones();
        RegistrarCalidad();
        w = std::make_unique<TfCCOMRECE>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while both modules it may use still exist. The registry entries
        // and the static hooks follow, and the quality module is released last.
        w.reset();
        auto& registro = TRegistroModulos::Instance();
        registro.Instancia(QStringLiteral("TMDCompras")) = nullptr;
        registro.Instancia(QStringLiteral("TMDCalidad")) = nullptr;
        TfCCOMRECE::RecepcionesInspeccionadas() = nullptr;
        TServicioRecepciones::Calidad().reset();
        calidad.reset();
        EntradasTest::TearDown();
    }
    std::unique_ptr<TMDCalidad> calidad;
    std::unique_ptr<TfCCOMRECE> w;
};

TEST_P(RecepcionesInspeccionadas, SegunLosParametrosDeCalidad)
{
    struct Caso
    {
        const char* genera;
        bool conModulo;
        const char* almacen;
    } casos[] = {
        {"SI", true, "CAL"}, {"OP", true, "CAL"}, {"NO", true, "AL1"}, {"", true, "AL1"},
        {"SI", false, "AL1"}, // no quality module for the company: nothing is inspected
    };
    for (const Caso& c : casos) {
        Ejecutar("UPDATE PARACALI SET GenerarInfInspRecepcion = ?", {c.genera});
        // Swapping the registry entry alone is enough to take the module away: calidad itself
        // stays alive and can be put back.
        TRegistroModulos::Instance().Instancia(QStringLiteral("TMDCalidad")) = c.conModulo ? calidad.get() : nullptr;
        w->Table2->Append();
        w->Table2->FieldByName("CodigoAlmacenEntrada")->SetValue("AL1");
        w->Table2->FieldByName("CodigoArticulo")->SetValue("A");
        w->Table2->FieldByName("Destino")->SetValue("");
        // The line starts in AL1 and the check of this cell decides the warehouse. With "SI" and
        // the module present it ends in CAL; with "NO" it stays in AL1.
        EXPECT_TRUE(w->ComprobarCelda("Destino")) << c.genera;
        EXPECT_EQ(w->Table2->FieldByName("CodigoAlmacenEntrada")->AsString(), c.almacen) << c.genera << c.conModulo;
        // Cancelling drops the appended line, so the next case starts from a new one.
        w->pbCancelarClick();
    }
}

// The receipt's print button opens the inspection report listing on the reports of its lines.
TEST_P(RecepcionesInspeccionadas, ImprimirInformesDelRegistro)
{
    ASSERT_TRUE(w->pbImprimir2_Inspecciones->isEnabled());
    const int registro = w->RegistroActual();
    ASSERT_NE(registro, 0);
    // This company has no users to read rights from: opened unchecked, as without the module.
    TModuloDatos* central = ModuloDatos;
    ModuloDatos = nullptr;
    std::unique_ptr<TForm> listado(w->pbImprimir2_InspeccionesClick());
    // Put back before the first ASSERT, which would return from the test and leave the global
    // null.
    ModuloDatos = central;
    ASSERT_NE(listado, nullptr);
    EXPECT_EQ(QString(listado->metaObject()->className()), "TfCALILINS");
    // The bounds span the lines of one receipt: number 12 would give 12/0000 to 12/9999.
    EXPECT_EQ(listado->findChild<TEdit*>("DesdeDocumento")->Text(), QString::number(registro) + "/0000");
    EXPECT_EQ(listado->findChild<TEdit*>("HastaDocumento")->Text(), QString::number(registro) + "/9999");
    EXPECT_TRUE(listado->findChild<QRadioButton*>("InspeccionRecepcion")->isChecked());
}

INSTANTIATE_FOR_ENGINES(RecepcionesInspeccionadas);

} // namespace
