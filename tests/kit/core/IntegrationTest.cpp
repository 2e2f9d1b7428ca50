#include "kit/core/Bundle.h"
#include "kit/core/Integration.h"
#include "kit/core/Paths.h"
#include "kit/net/HttpTransport.h"
#include "kit/net/NetError.h"
#include "kit/ui/dialogs/DialogPresenter.h"
#include "kit/ui/table/RefreshControl.h"
#include "support/ScopedService.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace kit;

namespace {

// Answers every phrase with its number, so a test sees which phrase kit asked for.
struct NumberedIntegration : Integration {
    QString applicationName() const override { return QStringLiteral("My Notes 2"); }
    QString dataFolderName() const override { return QStringLiteral("my-notes"); }
    QString phrase(Phrase p) const override { return QStringLiteral("phrase %1").arg(int(p)); }
};

QString numbered(Phrase p) { return QStringLiteral("phrase %1").arg(int(p)); }

// Restores the paths and resource folders a test recomputes from the integration.
class IntegrationTest : public ::testing::Test {
protected:
    ~IntegrationTest() override
    {
        Paths::setRoot(QString());
        qunsetenv("MY_NOTES_2_HOME");
    }
    test::ScopedFake<NumberedIntegration, Integration> integration;
};

} // namespace

TEST_F(IntegrationTest, KitShowsTheInstalledTexts)
{
    EXPECT_EQ(networkError(NetError::TimedOut).localizedDescription, numbered(Phrase::NetworkTimedOut));
    EXPECT_EQ(networkErrorDescription(NetError::NotConnected), numbered(Phrase::NetworkNotConnected));
    EXPECT_EQ(networkErrorDescription(-4242), numbered(Phrase::NetworkOtherFailure));
    const Error unreadable = HttpTransport::checkCertificateAuthorities({QStringLiteral("/nonexistent/ca.pem")});
    EXPECT_EQ(unreadable.localizedDescription, numbered(Phrase::CertificateFileUnreadable));

    EXPECT_EQ(DialogPresenter::normalizedButtons({}), QStringList{numbered(Phrase::DialogDefaultButton)});
    RefreshHeader header;
    EXPECT_EQ(header.currentTitle(), numbered(Phrase::RefreshIdle));
    EXPECT_EQ(LoadMoreFooter().title(RefreshState::NoMoreData), numbered(Phrase::LoadMoreNoMoreData));
}

TEST_F(IntegrationTest, FilesLiveUnderTheIntegrationsFolderOrItsEnvironmentVariable)
{
    EXPECT_EQ(integration->environmentVariable(QStringLiteral("HOME")), QStringLiteral("MY_NOTES_2_HOME"));

    Paths::setRoot(QString());
    EXPECT_EQ(Paths::root(),
              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/my-notes"));

    qputenv("MY_NOTES_2_HOME", "/srv/notes-home");
    Paths::setRoot(QString());
    EXPECT_EQ(Paths::root(), QStringLiteral("/srv/notes-home"));
}

TEST(IntegrationDefaults, AreNeutral)
{
    const Integration neutral;
    EXPECT_EQ(neutral.environmentVariable(QStringLiteral("HOME")), QStringLiteral("APP_HOME"));
    EXPECT_EQ(neutral.dataFolderName(), QStringLiteral("app"));
    EXPECT_EQ(neutral.phrase(Phrase::DialogDefaultButton), QStringLiteral("OK"));
}

// A program that never installed its integration stops at the first question, saying why,
// instead of running with the neutral folder and texts.
TEST(IntegrationDeathTest, AProgramWithoutOneStopsAtTheFirstQuestion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto withoutIntegration = [] {
        const rlimit noCoreFile{0, 0};
        setrlimit(RLIMIT_CORE, &noCoreFile);
        Integration::replace(nullptr);
        Paths::setRoot(QString());
        (void)Paths::root();
    };
    EXPECT_DEATH(withoutIntegration(), "before the program installed its integration");
}
