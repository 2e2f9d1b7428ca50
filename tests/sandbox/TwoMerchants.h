#pragma once

#include "SandboxClient.h"

#include <gtest/gtest.h>

namespace sandboxtest {

// A started sandbox with two merchants signed in on devices of their own: the demo merchant
// and a rival, for calls that must serve one merchant and refuse the other.
class TwoMerchants : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        demo = client.signIn(kit::test::SandboxProcess::demoUserName(), kit::test::SandboxProcess::demoPassword());
        ASSERT_FALSE(demo.userId.isEmpty());
        sandbox.addMerchant({{"userName", "rival"}, {"password", "pw-rival"}});
        rival = client.signIn("rival", "pw-rival", "device-R");
        ASSERT_FALSE(rival.userId.isEmpty());
    }

    kit::test::SandboxProcess sandbox;
    Client client{sandbox};
    Session demo;
    Session rival;
};

} // namespace sandboxtest
