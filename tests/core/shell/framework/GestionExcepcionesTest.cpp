/*
 * Checks how an exception text is translated, classified and then reported. TraducirExcepcion is
 * tested alone with a table; GestionExcepciones is tested through its effects on the message sink,
 * the termination hook and the incident record. These are process-wide, so the fixture installs
 * its own before each test and takes them out afterwards. The group decides the outcome:
 * "Advertencia" shows a warning, "Error" also ends the program and records an incident, and
 * "IGNORAR" shows nothing.
 */
#include "core/shell/framework/GestionExcepciones.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the text of the exception, the translation expected and the group
// expected.
struct Caso {
    const char* texto;
    const char* traduccion;
    const char* grupo;
};

TEST(TraducirExcepcion, TablaDeTextos)
{
    // Matching ignores case and accepts part of a message: "violation of primary key" is enough.
    // Details such as 'Codigo', FROM and 3 are carried into the translation. An unknown text comes
    // back unchanged as "Advertencia", whereas the "TRADUCIR: " prefix marks a text that was
    // recognised as an "Error" but keeps its original wording.
    const Caso casos[] = {
        {"Violation of PRIMARY KEY constraint 'ALBARAN_Clave1'", "¡Ya existe el registro!", "Advertencia"},
        {"violation of primary key", "¡Ya existe el registro!", "Advertencia"},
        {"Dataset not in edit or insert mode", "¡Debe estar en modo edición!", "Advertencia"},
        {"Field 'Codigo' must have a value", "¡Debe introducir un valor en el campo 'Codigo' !", "Advertencia"},
        {"Invalid use of keyword. Token: FROM. Line Number: 3",
         "¡La sentencia utilizada es incorrecta! Palabra: FROM en la línea número: 3", "Advertencia"},
        {"A deadlock was detected while ...", "¡El registro ha sido modificado por otro usuario! Debe cancelar la edición, salir e intentarlo de nuevo.", "Advertencia"},
        // Rows 16 and 29 both match: the later translation, the earlier group.
        {"No index currently active", "No hay un índice activo en la tabla", "Advertencia"},
        {"Access violation at address 0040", "¡Se ha producido un error indeterminado en el sistema! En estas condiciones es recomendable reiniciar la computadora.", "Error"},
        {"Cannot perform this operation on a closed dataset", "¡Es imposible realizar esta operación! La Tabla está cerrada.", "Error"},
        {"Field 'X' is not of the expected type", "TRADUCIR: Field 'X' is not of the expected type", "Error"},
        {"Cannot focus a disabled or invisible window", "IGNORAR", "IGNORAR"},
        {"'0.0' is not a valid floating point value", "IGNORAR", "IGNORAR"},
        {"Something nobody knows", "Something nobody knows", "Advertencia"},
    };
    // The literals hold accented characters, so both sides are compared as decoded UTF-8.
    for (const auto& c : casos) {
        const auto r = TraducirExcepcion(QString::fromUtf8(c.texto));
        EXPECT_EQ(r.Traduccion, QString::fromUtf8(c.traduccion)) << c.texto;
        EXPECT_EQ(r.Grupo, QString::fromUtf8(c.grupo)) << c.texto;
    }
}

class GestionExcepcionesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TMensajeria::Instance().SetSink(&sink);
        // Counts the requests to end the program, so a test can go on after an error and check the
        // number.
        TMensajeria::Instance().SetTerminationHook([this] { ++terminaciones; });
        // Stores each incident as origin, colon, description, for example "fFACTALBA:Access
        // violation at address 0".
        EstablecerRegistroIncidencia([this](const QString& d, const QString& o) {
            incidencias.append(o + QLatin1Char(':') + d);
        });
    }
    // The sink and both callbacks refer to this fixture object, which is destroyed after each
    // test, so they must be removed here. The level goes back to "Minimo" so that NivelMaximo does
    // not affect the tests that expect no incident.
    void TearDown() override
    {
        TMensajeria::Instance().SetSink(nullptr);
        TMensajeria::Instance().SetTerminationHook({});
        EstablecerRegistroIncidencia({});
        ConfiguracionInicio().NivelCapturaIncidencias = "Minimo";
    }
    void NivelMaximo() { ConfiguracionInicio().NivelCapturaIncidencias = "Maximo"; }

    THeadlessMessageSink sink;
    int terminaciones = 0;
    QStringList incidencias;
};

TEST_F(GestionExcepcionesTest, WarningShownWithoutIncidentAtMinimumLevel)
{
    GestionExcepciones(TOrigenExcepcion{"Table1", false, {}}, "Violation of PRIMARY KEY constraint");
    // Fatal on purpose: the next lines index the first message.
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].kind, "A");
    EXPECT_EQ(sink.Shown()[0].text, "¡Ya existe el registro!");
    EXPECT_TRUE(incidencias.isEmpty());
    EXPECT_EQ(terminaciones, 0);
}

TEST_F(GestionExcepcionesTest, ErrorEndsProgramAndRecordsIncident)
{
    GestionExcepciones(TOrigenExcepcion{"fFACTALBA", false, {}}, "Access violation at address 0");
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown()[0].kind, "E");
    EXPECT_EQ(terminaciones, 1);
    // The incident keeps the original text, not the translation, and is recorded although the
    // level was not raised.
    EXPECT_EQ(incidencias, QStringList{"fFACTALBA:Access violation at address 0"});
}

TEST_F(GestionExcepcionesTest, IgnoredShowsNothingButMaximumLevelRecordsIt)
{
    GestionExcepciones(TOrigenExcepcion{"x", false, {}}, "Cannot focus a disabled or invisible window");
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_TRUE(incidencias.isEmpty());
    // The same exception is sent again with just the level changed, so the single incident counted
    // below comes from the second call.
    NivelMaximo();
    GestionExcepciones(TOrigenExcepcion{"x", false, {}}, "Cannot focus a disabled or invisible window");
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_EQ(incidencias.size(), 1);
}

TEST_F(GestionExcepcionesTest, SilentModeCollectsWarning)
{
    auto& m = TMensajeria::Instance();
    // The mode and the collected text live in the singleton and TearDown does not reset them. The
    // text is emptied before the call, and the mode is cleared before the checks so that later
    // tests show their messages again.
    m.GradoSilencioProceso = "Silenciosa";
    m.MensajeProceso.clear();
    GestionExcepciones(TOrigenExcepcion{"x", false, {}}, "Dataset not in edit or insert mode");
    m.GradoSilencioProceso.clear();
    EXPECT_TRUE(sink.Shown().isEmpty());
    EXPECT_TRUE(m.MensajeProceso.contains("¡Debe estar en modo edición!"));
}

TEST_F(GestionExcepcionesTest, BlobHandleFromGridClosesItsWindow)
{
    bool cerrada = false;
    // The origin carries its own closing action, so the handler can close the window without
    // knowing its type. The lambda writes to a local variable, which is still alive because the
    // call happens inside this test.
    TOrigenExcepcion origen{"DBGrid1", true, [&] { cerrada = true; }};
    GestionExcepciones(origen, "Invalid BLOB handle in record buffer");
    EXPECT_TRUE(cerrada);
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_TRUE(incidencias.isEmpty());
}

} // namespace
