#include "foundation/integration/BelvixIntegration.h"
#include "kit/net/NetError.h"
#include "kit/ui/dialogs/DialogPresenter.h"

#include <gtest/gtest.h>

// The test main registers the app's integration, as the app shell does: kit then names the
// app's folder and environment variables and shows the app's texts.
TEST(BelvixIntegration, IsWhatKitSeesAboveKit)
{
    const auto installed = kit::Integration::shared();
    ASSERT_TRUE(std::dynamic_pointer_cast<BelvixIntegration>(installed));
    EXPECT_EQ(installed->applicationName(), "Belvix");
    EXPECT_EQ(installed->dataFolderName(), "belvix");
    EXPECT_EQ(installed->environmentVariable("HOME"), "BELVIX_HOME");

    EXPECT_EQ(kit::networkErrorDescription(kit::NetError::TimedOut), "请求超时。");
    EXPECT_EQ(kit::networkErrorDescription(-4242), "网络请求失败。");
    EXPECT_EQ(kit::DialogPresenter::normalizedButtons({}), QStringList{"确定"});

    registerBelvixIntegration(); // again: the same instance stays
    EXPECT_EQ(kit::Integration::shared(), installed);
}
