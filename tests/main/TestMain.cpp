#include <QApplication>

#include <gmock/gmock.h>

#include "kit/core/Debug.h"
#include "kit/ui/anim/Animation.h"
#include "main/TestIntegration.h"

namespace {

// Pages hand their views to deleteLater(), and a fixture's members end after its destructor ran
// the event loop for the last time. What they leave is deleted here, once the fixture is gone
// (gtest reports the end of a test after deleting its fixture), so no test leaves widgets for
// the next one, and none outlive the QApplication as leaks.
class DeferredDeletes : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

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
    // As the program does: the web engine, loaded later, shares the widgets' graphics contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("BELVIX_TEST_DEBUG")) kit::setDebugEnabled(false);
    kit::Animation::setDurationFactor(0);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletes); // gtest owns it
    return RUN_ALL_TESTS();
}
