#pragma once
// Shared set-up of the routine tests: a headless message sink whose "E" messages do not end
// the test program, and the message state restored afterwards.

#include "platform/base/MessageSink.h"

#include <gtest/gtest.h>

class RutinasConMensajes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& m = TMensajeria::Instance();
        m.SetSink(&sink);
        m.SetTerminationHook([this] { ++terminaciones; });
        m.GradoSilencioProceso.clear();
        m.MensajeProceso.clear();
    }
    void TearDown() override
    {
        auto& m = TMensajeria::Instance();
        m.SetSink(nullptr);
        m.SetTerminationHook({});
        m.GradoSilencioProceso.clear();
        m.MensajeProceso.clear();
    }
    THeadlessMessageSink sink;
    int terminaciones = 0;
};
