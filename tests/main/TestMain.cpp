#include <QApplication>

#include <gmock/gmock.h>

#include "kit/core/Debug.h"
#include "kit/ui/anim/Animation.h"
#include "main/TestIntegration.h"

// Every test executable shares this main: its program's integration (TestIntegration.h), one
// QApplication (offscreen in CI), UTC, quiet debug lines unless BELVIX_TEST_DEBUG is set, and
// animations that finish at once (tests of animations raise the factor with
// kit::test::AnimationFactor).
int main(int argc, char **argv)
{
    kit::test::installIntegration();
    qputenv("TZ", "UTC");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("BELVIX_TEST_DEBUG")) kit::setDebugEnabled(false);
    kit::Animation::setDurationFactor(0);
    return RUN_ALL_TESTS();
}
