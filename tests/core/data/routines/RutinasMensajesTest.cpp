/*
 * Checks where user messages go, depending on the silence grade held in the shared TMensajeria
 * instance. In normal mode each message or question reaches the sink with a one-letter kind; in
 * silent mode notices are gathered in MensajeProceso and questions are answered without asking.
 * The fixture installs the sink and clears the grade and the gathered text around each test, so a
 * test sets the grade itself when it needs silence.
 */
#include "RutinasTestSupport.h"
#include "core/data/routines/RutinasComunes.h"

namespace
{

using RutinasMensajesTest = RutinasConMensajes;

TEST_F(RutinasMensajesTest, ShownWhenNotSilentWithTheirKinds)
{
    MensajeInformacion("uno");
    MensajeAviso("dos");
    MensajeError("tres");
    ASSERT_EQ(sink.Shown().size(), 3);
    EXPECT_EQ(sink.Shown().at(0).kind, "I");
    EXPECT_EQ(sink.Shown().at(1).kind, "A");
    EXPECT_EQ(sink.Shown().at(2).kind, "E");
    EXPECT_EQ(sink.Shown().at(2).text, "tres");
    // Three messages were shown but the termination hook ran once, for the error.
    EXPECT_EQ(terminaciones, 1);
    EXPECT_TRUE(TMensajeria::Instance().MensajeProceso.isEmpty());
}

TEST_F(RutinasMensajesTest, SilentModeCollectsEachTextAfterALineBreak)
{
    auto& m = TMensajeria::Instance();
    m.GradoSilencioProceso = "Silenciosa";
    // Text gathered earlier must survive, since new messages are appended to it.
    m.MensajeProceso = "previo";
    MensajeAviso("a1");
    MensajeAviso("a2");
    MensajeAviso("a3");
    MensajeError("e1");
    EXPECT_EQ(m.MensajeProceso, "previo\r\na1\r\na2\r\na3\r\ne1");
    EXPECT_TRUE(sink.Shown().isEmpty());
    // A silent error does not run the termination hook, so the gathered text is its one trace
    // here.
    EXPECT_EQ(terminaciones, 0);
}

TEST_F(RutinasMensajesTest, SilentGradeIsTheExactText)
{
    // The comparison respects case, so this lower-case grade leaves messages visible.
    TMensajeria::Instance().GradoSilencioProceso = "silenciosa";
    MensajeInformacion("visible");
    EXPECT_EQ(sink.Shown().size(), 1);
}

TEST_F(RutinasMensajesTest, ConfirmationAsksOrTakesTheDefaultWhenSilent)
{
    QString respuesta;
    sink.Script({"NO"});
    // The answer comes back twice, as the result and through the last argument, and both must
    // agree.
    EXPECT_EQ(MensajeConfirmacion("¿Seguro?", "SI", respuesta), "NO");
    EXPECT_EQ(respuesta, "NO");
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown().at(0).kind, "C");

    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    // This scripted NO must stay unused: the default SI coming back proves that the sink was not
    // asked.
    sink.Script({"NO"});
    EXPECT_EQ(MensajeConfirmacion("¿Seguro?", "SI", respuesta), "SI");
    EXPECT_EQ(respuesta, "SI");
    EXPECT_EQ(sink.Shown().size(), 1);
    // Unlike a notice, a silent question leaves no trace in the gathered text.
    EXPECT_TRUE(TMensajeria::Instance().MensajeProceso.isEmpty());
}

TEST_F(RutinasMensajesTest, PromptIsPrefilledAndLeftAloneWhenSilent)
{
    QString respuesta = "inicial";
    // With nothing scripted the sink hands back the prefilled text, which shows that the caller's
    // value was offered as the starting answer.
    EXPECT_EQ(MensajePeticion("Código", respuesta), "inicial"); // no scripted answer
    sink.Script({"tecleado"});
    EXPECT_EQ(MensajePeticion("Código", respuesta), "tecleado");
    EXPECT_EQ(sink.Shown().at(0).kind, "P");

    TMensajeria::Instance().GradoSilencioProceso = "Silenciosa";
    respuesta = "del llamador";
    sink.Script({"otro"});
    EXPECT_EQ(MensajePeticion("Código", respuesta), "del llamador");
    // The two prompts shown before the switch to silence, and no third.
    EXPECT_EQ(sink.Shown().size(), 2);
}

TEST_F(RutinasMensajesTest, ChecksWarnOnlyWithATitle)
{
    // Without a title the checks just answer false, which lets code probe a text without
    // disturbing the user.
    EXPECT_FALSE(EsEnteroValido("x1"));
    EXPECT_FALSE(EsNumeroValido("1.5"));
    EXPECT_FALSE(EsFechaValida("31/02/2024"));
    EXPECT_FALSE(EsHoraValida("25:00"));
    EXPECT_TRUE(sink.Shown().isEmpty());

    EXPECT_FALSE(EsEnteroValido("x1", "Cantidad"));
    EXPECT_FALSE(EsNumeroValido("abc", "Precio"));
    // A real date below the lower limit gets the same wording as a malformed one.
    EXPECT_FALSE(EsFechaValida("1/1/1890", "Entrega"));
    EXPECT_FALSE(EsHoraValida("10:75", "Salida"));
    ASSERT_EQ(sink.Shown().size(), 4);
    EXPECT_EQ(sink.Shown().at(0).text, "¡El valor de Cantidad es incorrecto! Repita por favor.");
    EXPECT_EQ(sink.Shown().at(1).text, "¡El valor de Precio es incorrecto! Repita por favor.");
    EXPECT_EQ(sink.Shown().at(2).text, "¡La fecha de Entrega es incorrecta! Repita por favor.");
    EXPECT_EQ(sink.Shown().at(3).text, "¡La hora de Salida es incorrecta! Repita por favor.");
    EXPECT_EQ(sink.Shown().at(3).kind, "A");
}

TEST_F(RutinasMensajesTest, EdiDateOfAWrongLengthWarns)
{
    // Seven characters fit neither the short nor the long form. The caller gets the empty date as
    // well as the warning.
    EXPECT_EQ(TextoAFecha("2024011"), QDate(1899, 12, 30));
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown().at(0).text, "El formato de la fecha 2024011 es incorrecto");
}

} // namespace
