/*
 * Drives the process-wide TMensajeria with a sink that records what it shows and answers from a
 * script. Each message's kind decides the outcome: an answer, a call to the termination hook, or a
 * line in the collected list.
 */
#include "platform/base/MessageSink.h"

#include <gtest/gtest.h>

namespace {

class MensajeriaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& m = TMensajeria::Instance();
        m.SetSink(&sink);
        m.SetTerminationHook([this] { ++terminaciones; });
    }
    // The instance outlives the fixture, while the sink and the hook's counter belong to it, so
    // both are unhooked here; collecting is switched off so that the next test starts without it.
    void TearDown() override
    {
        auto& m = TMensajeria::Instance();
        m.InicializarListaMensajes("OFF");
        m.SetSink(nullptr);
        m.SetTerminationHook({});
    }
    THeadlessMessageSink sink;
    int terminaciones = 0;
};

TEST_F(MensajeriaTest, ConfirmationTakesScriptedAnswerThenDefault)
{
    sink.Script({"NO"});
    auto& m = TMensajeria::Instance();
    EXPECT_EQ(m.Mostrar("C", "¿Seguro?", "SI"), "NO");
    EXPECT_EQ(m.Mostrar("C", "¿Seguro?", "SI"), "SI");
    ASSERT_EQ(sink.Shown().size(), 2);
}

TEST_F(MensajeriaTest, ErrorRequestsTermination)
{
    TMensajeria::Instance().Mostrar("E", "Fallo");
    EXPECT_EQ(terminaciones, 1);
}

TEST_F(MensajeriaTest, CollectingModeHoldsInformationWarningAndError)
{
    auto& m = TMensajeria::Instance();
    m.InicializarListaMensajes("ON");
    m.Mostrar("I", "uno");
    m.Mostrar("A", "dos");
    EXPECT_EQ(m.Mostrar("C", "¿tres?", "NO"), "NO"); // confirmations are still asked
    EXPECT_EQ(m.ListaMensajes, "uno\r\ndos\r\n"); // callers read the list before switching off
    m.InicializarListaMensajes("OFF");
    EXPECT_TRUE(m.ListaMensajes.isEmpty());
    ASSERT_EQ(sink.Shown().size(), 1);
    EXPECT_EQ(sink.Shown().at(0).kind, "C");
}

} // namespace
