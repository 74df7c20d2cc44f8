// What the data layer does without a window and through the framework's hooks: the module
// registry data modules find each other by, the validation report (kept as text without any
// viewer) and the wait cursor's shapes.
#include "core/data/module/InteraccionDatos.h"
#include "core/data/module/RegistroModulos.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// These tests exercise state that lives for the whole process: the module registry, the hook set,
// the detail viewer and the list of reports kept without a window. The fixture saves the hooks and
// the viewer before each test and puts them back afterwards, so a test may replace them freely.
// Reports go from VerDetalleListaErrores to the viewer if one is set, else to the hook, else to
// the kept texts. TEsperaDatos calls its hooks on construction and destruction.
class InteraccionDatosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hooks are saved but left as they are; only the viewer and the kept reports are
        // emptied for the test.
        m_hooks = InteraccionDatos();
        m_visor = VisorDetalleHTML();
        VisorDetalleHTML() = nullptr;
        InformesSinVentana().clear();
    }
    void TearDown() override
    {
        InteraccionDatos() = m_hooks;
        VisorDetalleHTML() = m_visor;
        InformesSinVentana().clear();
        // This runs after every test, including those that registered none of these classes, so
        // Eliminar has to accept a class it does not hold.
        for (const char* clase : {"TMDPruebaUno", "TMDPruebaDos", "TMDPruebaTres"})
            TRegistroModulos::Instance().Eliminar(QString::fromLatin1(clase));
    }

private:
    TInteraccionDatos m_hooks;
    std::function<void(const QString&, const QString&, const QString&)> m_visor;
};

TEST_F(InteraccionDatosTest, ModulesAreCreatedInRegistrationOrderAndFoundByClass)
{
    auto& registro = TRegistroModulos::Instance();
    auto fabrica = [](QObject* Owner) { return new QObject(Owner); };
    registro.RegistrarModulo("TMDPruebaUno", fabrica);
    registro.RegistrarModulo("TMDPruebaDos", fabrica, TMomentoModulo::TrasVentanaLanzamiento);
    registro.RegistrarModulo("TMDPruebaTres", fabrica);
    // Registered again: another moment, the same place.
    registro.RegistrarModulo("TMDPruebaUno", fabrica);
    // The registry is shared by the whole process and may hold other modules, so only the names of
    // this test are compared.
    QStringList conLosDemas = registro.Modulos(TMomentoModulo::ConLosDemas);
    conLosDemas.removeIf([](const QString& c) { return !c.startsWith("TMDPrueba"); });
    // TMDPruebaUno was registered twice but is listed once and still ahead of TMDPruebaTres;
    // TMDPruebaDos is absent because it belongs to the other moment.
    EXPECT_EQ(conLosDemas, (QStringList{"TMDPruebaUno", "TMDPruebaTres"}));
    EXPECT_TRUE(registro.Modulos(TMomentoModulo::TrasVentanaLanzamiento).contains("TMDPruebaDos"));
    EXPECT_EQ(registro.CrearModulo("TMDPruebaNinguno"), nullptr);

    // The test owns the module, which lets it destroy the object at a chosen point below.
    std::unique_ptr<QObject> modulo(registro.CrearModulo("TMDPruebaUno"));
    ASSERT_NE(modulo, nullptr);
    registro.Instancia("TMDPruebaUno") = modulo.get();
    EXPECT_EQ(registro.InstanciaDe<QObject>("TMDPruebaUno"), modulo.get());
    // The instance variable follows its object's life and a class's removal.
    modulo.reset();
    EXPECT_EQ(registro.InstanciaDe("TMDPruebaUno"), nullptr);
    registro.Eliminar("TMDPruebaTres");
    EXPECT_FALSE(registro.TieneModulo("TMDPruebaTres"));
}

TEST_F(InteraccionDatosTest, AValidationReportWithoutAViewerIsKeptAsText)
{
    VerDetalleListaErrores("$Error$ - Falta el CIF\r\n$Warning$ - Sin agente", "Validación");
    ASSERT_EQ(InformesSinVentana().size(), 1);
    const QString texto = InformesSinVentana().front();
    EXPECT_TRUE(texto.contains("Falta el CIF")) << qPrintable(texto);
    EXPECT_TRUE(texto.contains("Sin agente")) << qPrintable(texto);
    // The report is built as HTML for viewers, so the kept text must have lost its tags.
    EXPECT_FALSE(texto.contains('<')) << qPrintable(texto);
    // A report with neither errors nor warnings shows nothing.
    VerDetalleListaErrores("Linea sin marca", "Validación");
    EXPECT_EQ(InformesSinVentana().size(), 1);
}

TEST_F(InteraccionDatosTest, AValidationReportGoesToTheViewersInTheirOrder)
{
    QStringList vistos;
    InteraccionDatos().FuenteInterfaz = [] { return QStringLiteral("Fuente Propia"); };
    // The lambda holds references to locals of this test, so it must not outlive it; TearDown
    // replaces it with the saved hooks.
    InteraccionDatos().VisorHTML = [&](const QString& titulo, const QString& html, const QString& opciones) {
        vistos << "marco:" + titulo + ":" + opciones;
        EXPECT_TRUE(html.contains("Fuente Propia"));
    };
    VerDetalleListaErrores("$Error$ - Falta el CIF", "Validación");
    VisorDetalleHTML() = [&](const QString& titulo, const QString&, const QString&) { vistos << "propio:" + titulo; };
    VerDetalleListaErrores("$Error$ - Falta el CIF", "Otra");
    // The second title appears only as "propio", which shows that the viewer takes the report
    // instead of the hook and not in addition to it.
    EXPECT_EQ(vistos, (QStringList{"marco:Validación:Interprete=HTML\r\nFormato=640,480", "propio:Otra"}));
    EXPECT_TRUE(InformesSinVentana().isEmpty());
}

TEST_F(InteraccionDatosTest, TheWaitCursorTakesItsShapeFromTheHooksAndIsAlwaysGivenBack)
{
    {
        // No hooks: nothing to show, nothing to give back.
        TEsperaDatos espera;
        TEsperaDatos flecha(TEsperaDatos::Flecha);
    }
    QStringList cursores;
    InteraccionDatos().IniciarEspera = [&] { cursores << "espera"; };
    InteraccionDatos().IniciarFlecha = [&] { cursores << "flecha"; };
    // The list acts as a stack: each wait pushes its name and its end pops one, so an end without
    // a start would hit an empty list.
    InteraccionDatos().TerminarEspera = [&] { cursores.removeLast(); };
    try {
        TEsperaDatos espera;
        TEsperaDatos flecha(TEsperaDatos::Flecha);
        EXPECT_EQ(cursores, (QStringList{"espera", "flecha"}));
        // Unwinding destroys flecha and then espera, so two pops bring the list from two names to
        // none.
        throw std::runtime_error("fallo a mitad del paso");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(cursores.isEmpty());
    // Without a hook the size and the colour come back unchanged; with the doubling hook below, 12
    // becomes 24.
    EXPECT_EQ(EscalarTamanoDatos(12), 12);
    EXPECT_EQ(MejorarColorDatos(0x0000FF), 0x0000FF);
    InteraccionDatos().EscalarTamano = [](int v) { return v * 2; };
    InteraccionDatos().MejorarColor = [](int) { return 0x123456; };
    EXPECT_EQ(EscalarTamanoDatos(12), 24);
    EXPECT_EQ(MejorarColorDatos(0x0000FF), 0x123456);
}
