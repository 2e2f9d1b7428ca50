#include "AppFixture.h"

#include "app/DesktopShell.h"
#include "app/FirstFrameHooks.h"

#include "foundation/log/ZQLogKey.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "kit/core/Clock.h"
#include "kit/core/ThreadHandOff.h"
#include "kit/security/OpenSsl.h"
#include "support/FakeReachability.h"
#include "support/SandboxProcess.h"

#include "ui/screens/ZQBiddingLoginViewController.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QThreadPool>

#include <openssl/err.h>

#include <future>

using namespace apptest;

namespace {

class DelegateServices : public AppTest {
protected:
    // A signed-in merchant whose last initial configuration was `secondsAgo` ago (never for -1:
    // the record then holds the distant past).
    void signedInWithLastConfiguration(qint64 secondsAgo)
    {
        recordBuild();
        signInMerchant(QStringLiteral("10001"));
        const QDateTime now = kit::Clock::shared()->now();
        manager->userHistory()->updateUserInfo(secondsAgo < 0 ? QVariant() : QVariant(now.addSecs(-secondsAgo)),
                                               QStringLiteral("appInitLastTime"));
    }
    int configurationRequests() { return int(requestsTo("/app/global/params").size()); }
    // The device tokens uploaded: the same address as the initial configuration, the calls
    // with a device id.
    QStringList tokenUploads()
    {
        QStringList ids;
        for (const auto &r : requestsTo("/app/global/params"))
            if (!r.formField("deviceId").isEmpty()) ids << r.formField("deviceId");
        return ids;
    }
};

struct DailyCase {
    const char *name;
    bool signedIn;
    qint64 secondsAgo; // -1: no last time
    bool requests;
};

void PrintTo(const DailyCase &c, std::ostream *os) { *os << c.name; }

class DailyConfiguration : public DelegateServices, public ::testing::WithParamInterface<DailyCase> {};

} // namespace

TEST_P(DailyConfiguration, AtLaunch)
{
    const DailyCase c = GetParam();
    if (c.signedIn) signedInWithLastConfiguration(c.secondsAgo);
    else recordBuild();
    launch();
    EXPECT_TRUE(delegate->isAppInitTimerActive());
    // The data source exists only once a request went out.
    EXPECT_EQ(bool(delegate->appInitDataSource()), c.requests);
    if (c.requests) {
        EXPECT_EQ(requestsTo("/app/global/params", 1).size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DailyConfiguration,
                         ::testing::Values(DailyCase{"JustUnderADay", true, 86399, false},
                                           DailyCase{"ADay", true, 86400, true},
                                           DailyCase{"NeverConfigured", true, -1, true}, // the distant past
                                           DailyCase{"SignedOut", false, 86400, false}),
                         [](const ::testing::TestParamInfo<DailyCase> &info) { return info.param.name; });

TEST_F(DelegateServices, TheDailyTimerChecksAgainEveryDay)
{
    signedInWithLastConfiguration(86400);
    launch();
    ASSERT_EQ(requestsTo("/app/global/params", 1).size(), 1);
    // The answer stamps the configuration with now; a day later the timer asks again.
    ASSERT_TRUE(kit::test::waitFor([&] {
        return manager->userHistory()->currentUser()->appInitLastTime() == kit::Clock::shared()->now();
    }));
    time.advance(86399);
    kit::test::drainEvents();
    EXPECT_EQ(configurationRequests(), 1);
    time.advance(1);
    EXPECT_EQ(requestsTo("/app/global/params", 2).size(), 2);

    lifecycle->terminate();
    EXPECT_FALSE(delegate->isAppInitTimerActive());
    EXPECT_EQ(delegate->appInitDataSource(), nullptr);
}

TEST_F(DelegateServices, AReturnToTheForegroundIsReportedOnlyWhileSignedIn)
{
    recordBuild();
    launch();
    takeEvents();
    lifecycle.moveTo(kit::ApplicationState::Background);
    lifecycle.moveTo(kit::ApplicationState::Active);
    auto events = takeEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].value(ZQLogKey::co), "357");
    EXPECT_EQ(events[0].value(ZQLogKey::sa), "-");

    signInMerchant(QStringLiteral("10001"));
    lifecycle.moveTo(kit::ApplicationState::Background);
    lifecycle.moveTo(kit::ApplicationState::Inactive);
    EXPECT_EQ(requestsTo("/app/appEnterForeground", 1).size(), 1);
    events = takeEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].value(ZQLogKey::sa), "10001");
}

TEST_F(DelegateServices, TheDeviceTokenIsKeptAsHexAndSentForTheSignedInMerchant)
{
    recordBuild();
    signInMerchant(QStringLiteral("10001"));
    launch();
    const QByteArray token = QByteArray::fromHex("00ff10abcdef0123456789");
    delegate->didRegisterForRemoteNotifications(token);
    EXPECT_EQ(manager->globalSetting()->pushToken(), "00ff10abcdef0123456789");
    ASSERT_TRUE(kit::test::waitFor([&] { return !tokenUploads().isEmpty(); }));
    EXPECT_EQ(tokenUploads(), QStringList{"00ff10abcdef0123456789"});

    // A new launch reads the same token back: two lowercase hex digits per byte, no separators.
    launch();
    EXPECT_EQ(manager->globalSetting()->pushToken(), "00ff10abcdef0123456789");
    delegate->didRegisterForRemoteNotifications({});
    EXPECT_EQ(manager->globalSetting()->pushToken(), "00ff10abcdef0123456789") << "an empty token changes nothing";
    const QString made = AppDelegate::deviceTokenText(kit::PushCenter::shared()->deviceToken());
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(made).hasMatch()) << qPrintable(made);
}

TEST_F(DelegateServices, ADeviceTokenBeforeTheFirstFrameIsKeptAndSentOnceItIsDrawn)
{
    recordBuild();
    signInMerchant(QStringLiteral("10001"));
    firstFrameHooks = std::make_shared<FirstFrameHooks>();
    launch();
    const QString before = manager->globalSetting()->pushToken();
    delegate->didRegisterForRemoteNotifications(QByteArray::fromHex("0a0b0c"));
    EXPECT_EQ(manager->globalSetting()->pushToken(), before) << "not before the first frame";

    firstFrameHooks->firstFrameShown();
    kit::test::drainEvents(); // what waited, a piece a turn
    EXPECT_EQ(manager->globalSetting()->pushToken(), "0a0b0c");
    ASSERT_TRUE(kit::test::waitFor([&] { return !tokenUploads().isEmpty(); }));
    EXPECT_EQ(tokenUploads(), QStringList{"0a0b0c"});
    delegate->didRegisterForRemoteNotifications(QByteArray::fromHex("0d0e0f"));
    EXPECT_EQ(manager->globalSetting()->pushToken(), "0d0e0f") << "at once after it";
}

TEST_F(DelegateServices, WarmUpStepsRunInOrderAfterTheFirstFrameAndAgainAfterASignIn)
{
    recordBuild();
    firstFrameHooks = std::make_shared<FirstFrameHooks>();
    QStringList ran;
    warmUpSteps = [&ran] {
        return QList<std::function<void()>>{[&ran] { ran << "pictures"; }, [&ran] { ran << "faces"; }};
    };
    launch(); // signed out: the login page
    EXPECT_FALSE(firstFrameHooks->hasShownFirstFrame());
    EXPECT_TRUE(ran.isEmpty()) << "nothing before the first frame";
    kit::test::drainEvents(); // the window draws its first frame
    ASSERT_TRUE(firstFrameHooks->hasShownFirstFrame());
    EXPECT_EQ(ran, (QStringList{"pictures", "faces"}));

    signInMerchant(QStringLiteral("10001"));
    delegate->launchRoot();
    delegate->makeRootVisible();
    kit::test::drainEvents();
    EXPECT_EQ(ran, (QStringList{"pictures", "faces", "pictures", "faces"}));
}

// The steps share a turn of the event loop for a few milliseconds: on a busy machine every turn
// also waits for its share of the processor, and a warm-up still under way when the first bid
// comes makes that card pay for what it lacks.
TEST_F(DelegateServices, WarmUpStepsShareATurnForAFewMillisecondsThenGiveItBack)
{
    // Each queued call the delegate gets is a turn of the event loop.
    class Turns : public QObject {
    public:
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MetaCall) ++count;
            return false;
        }
    } turns;
    recordBuild();
    firstFrameHooks = std::make_shared<FirstFrameHooks>();
    QList<int> turnOfStep;
    auto step = [&](double seconds) {
        return [&, seconds] {
            turnOfStep << turns.count;
            time.clock->advance(seconds);
        };
    };
    warmUpSteps = [&] { return QList<std::function<void()>>{step(0.001), step(0.001), step(0.003), step(0.001), step(0)}; };
    launch();
    delegate->installEventFilter(&turns);
    kit::test::drainEvents();
    ASSERT_EQ(turnOfStep.size(), 5);
    // 1 + 1 + 3 ms reach the turn's 4 ms: the other steps wait for the next turn.
    EXPECT_EQ(turnOfStep[1], turnOfStep[0]);
    EXPECT_EQ(turnOfStep[2], turnOfStep[0]);
    EXPECT_GT(turnOfStep[3], turnOfStep[2]);
    EXPECT_EQ(turnOfStep[4], turnOfStep[3]);
}

// The speech server's start waits until the start has settled: bids come most often right after
// the push channel opens, and the processor is then the pop-up's.
TEST_F(DelegateServices, SettledWorkRunsAWhileAfterTheWarmUpsLastStepEachTimeItRuns)
{
    recordBuild();
    firstFrameHooks = std::make_shared<FirstFrameHooks>();
    QStringList ran;
    warmUpSteps = [&ran] { return QList<std::function<void()>>{[&ran] { ran << "step"; }, [&ran] { ran << "step"; }}; };
    settledWork = [&ran] { ran << "settled"; };
    launch(); // signed out: the login page
    EXPECT_TRUE(ran.isEmpty());
    kit::test::drainEvents(); // the first frame, then the warm-up
    EXPECT_EQ(ran, (QStringList{"step", "step"}));
    time.advance(AppDelegate::kSettledWorkSeconds - 0.01);
    EXPECT_EQ(ran, (QStringList{"step", "step"}));
    time.advance(0.01);
    EXPECT_EQ(ran, (QStringList{"step", "step", "settled"}));

    ran.clear();
    signInMerchant(QStringLiteral("10001"));
    delegate->launchRoot();
    delegate->makeRootVisible();
    kit::test::drainEvents();
    time.advance(AppDelegate::kSettledWorkSeconds);
    EXPECT_EQ(ran, (QStringList{"step", "step", "settled"}));
}

TEST_F(DelegateServices, TheFirstFrameIsSeenWhicheverPageCoversTheWindow)
{
    // The guide, the login page and the main page each cover the whole window, so that the
    // window itself may never draw: the frame counts when anything in it draws.
    int ran = 0;
    warmUpSteps = [&ran] { return QList<std::function<void()>>{[&ran] { ++ran; }}; };
    const std::pair<const char *, std::function<void()>> firstPages[] = {
        {"guide", [] {}},
        {"login", [this] { recordBuild(); }},
        {"main", [this] { signInMerchant(QStringLiteral("10001")); }},
    };
    for (const auto &[page, before] : firstPages) {
        before();
        firstFrameHooks = std::make_shared<FirstFrameHooks>();
        ran = 0;
        launch();
        EXPECT_FALSE(firstFrameHooks->hasShownFirstFrame()) << page;
        kit::test::drainEvents(); // the first frame; the fallback's seconds never pass here
        EXPECT_TRUE(firstFrameHooks->hasShownFirstFrame()) << page;
        EXPECT_EQ(ran, 1) << page;
    }
}

TEST_F(DelegateServices, NotificationsCarryZeroWhileAWindowIsShownAndTwoInTheBackground)
{
    recordBuild();
    signInMerchant(QStringLiteral("10001"));
    launch();
    kit::PushCenter::shared()->setReceiver(delegate.get());
    const std::pair<kit::ApplicationState, qint64> cases[] = {
        {kit::ApplicationState::Active, 0}, {kit::ApplicationState::Inactive, 0}, {kit::ApplicationState::Background, 2}};
    for (const auto &[state, expected] : cases) {
        lifecycle.moveTo(state);
        kit::PushCenter::shared()->deliver({{"id", int(expected)}});
        ASSERT_FALSE(router->received.isEmpty());
        EXPECT_EQ(router->received.last().second, expected) << int(state);
    }
    EXPECT_EQ(router->received.size(), 3);
}

TEST_F(DelegateServices, TheDesktopShellRegistersTheDelegateAndSignsOutThroughIt)
{
    recordBuild();
    signInMerchant(QStringLiteral("10001"));
    launch();
    DesktopShell shell(delegate);
    shell.registerForRemoteNotifications(7);
    EXPECT_EQ(kit::PushCenter::shared()->receiver(), delegate.get());
    EXPECT_EQ(kit::PushCenter::shared()->registeredTypes(), 7);
    EXPECT_FALSE(shell.isApplicationInBackground());
    lifecycle.moveTo(kit::ApplicationState::Background);
    EXPECT_TRUE(shell.isApplicationInBackground());
    shell.reLogin();
    EXPECT_FALSE(manager->isLogin());
    EXPECT_EQ(window()->rootPage(), delegate->loginNavController());
}

TEST_F(DelegateServices, BackgroundServicesStartOnceTheFirstFrameIsDrawn)
{
    kit::test::FakeReachabilityScope net;
    FirstFrameHooks hooks;
    auto watches = [&] {
        int n = 0;
        for (const auto &w : net.made) n += w->target() == "127.0.0.1" && w->started;
        return n;
    };
    const auto check = hooks.startVersionCheck();
    EXPECT_TRUE(check) << "made at once, for the setting manager to keep";
    hooks.startReachabilityWatch(QStringLiteral("127.0.0.1"), true, [](bool) {});
    kit::test::drainEvents();
    EXPECT_EQ(watches(), 0);
    EXPECT_TRUE(requestsTo("/app/getversion/ios").isEmpty());

    // In the order asked, a piece a turn of the event loop, so that input comes between them;
    // the version check also waits for the TLS back end, readied a moment after the frame.
    hooks.firstFrameShown();
    EXPECT_EQ(watches(), 1);
    kit::test::drainEvents();
    time.advance(FirstFrameHooks::kTlsSettleSeconds - 0.01);
    kit::test::drainEvents();
    EXPECT_TRUE(requestsTo("/app/getversion/ios").isEmpty()) << "no TLS back end yet";
    time.advance(0.01);
    EXPECT_EQ(requestsTo("/app/getversion/ios", 1).size(), 1);
    hooks.firstFrameShown(); // a second report (the fallback timer) runs nothing again
    time.advance(FirstFrameHooks::kTlsSettleSeconds);
    kit::test::drainEvents();
    EXPECT_EQ(requestsTo("/app/getversion/ios").size(), 1);
    hooks.startVersionCheck(); // from now on at once
    EXPECT_EQ(requestsTo("/app/getversion/ios", 2).size(), 2);
    hooks.finishBackgroundWork();
}

TEST_F(DelegateServices, TheTlsWorkerFreesItsThreadsOpenSslStateBeforeItIsDone)
{
    // OpenSSL frees what it keeps for a thread when the thread ends, and Qt's threads are waited
    // for before they have ended: a quit right after could clean the library up first, and that
    // thread's state would never be freed. The worker frees it itself before it reports done.
    // A pool of one thread runs the worker where an error was left queued before it.
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->waitForDone(); // its threads end: the next one made is the only one
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    const auto restore = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });
    // Waited for with a future of their own: a QFuture's wait would run a task not yet started on
    // the waiting thread.
    const kit::ThreadHandOff handOff;
    auto onThePool = [pool, handOff](auto fn) {
        std::promise<decltype(fn())> done;
        auto result = done.get_future();
        handOff.send([pool](auto task) { pool->start(std::move(task)); }, [&] { done.set_value(fn()); });
        const auto value = result.get();
        handOff.joined();
        return value;
    };
    QThread *const thread = onThePool([] {
        ERR_raise(ERR_LIB_USER, ERR_R_INTERNAL_ERROR);
        return QThread::currentThread();
    });

    FirstFrameHooks hooks;
    bool ready = false;
    hooks.afterTlsReady([&ready] { ready = true; });
    hooks.firstFrameShown();
    time.advance(FirstFrameHooks::kTlsSettleSeconds);
    ASSERT_TRUE(kit::test::waitFor([&ready] { return ready; }));
    hooks.finishBackgroundWork();

    const auto [after, queued] = onThePool([] {
        const auto seen = std::pair(QThread::currentThread(), ERR_peek_error());
        kit::openssl::releaseThreadState(); // this test's own
        return seen;
    });
    ASSERT_EQ(after, thread) << "the worker ran on the same thread";
    EXPECT_EQ(queued, 0ul) << "the thread's error queue is gone with the rest of its state";
}

TEST_F(DelegateServices, ThePushChannelRunsWhileAMerchantIsSignedIn)
{
    auto settings = std::make_shared<ServerSettings>(*ServerSettings::shared());
    settings->pushGateway = QStringLiteral("wss://127.0.0.1:9/push"); // nobody there: it keeps trying
    useServers(settings);
    auto &channel = kit::PushCenter::shared()->channel();

    recordBuild();
    launch();
    EXPECT_EQ(channel.state(), kit::PushChannel::State::Stopped) << "signed out";
    signInMerchant(QStringLiteral("10001"));
    manager->userHistory()->updateUserInfo(QStringLiteral("ppu-1"), QStringLiteral("ppu"));
    ShellRouting::shared()->launchRoot();
    ShellRouting::shared()->makeRootVisible();
    EXPECT_NE(channel.state(), kit::PushChannel::State::Stopped);
    ShellRouting::shared()->reLogin();
    EXPECT_EQ(channel.state(), kit::PushChannel::State::Stopped);
}

// Ended without signing out and started again against a server that no longer knows the
// sign-in: the push channel is refused for it, and the merchant is signed out once, silently
// as for an expired sign-in, and sees the login page, instead of waiting for bids that never
// come.
TEST_F(DelegateServices, AChannelRefusedForTheSignInSignsOutOnceToTheLogin)
{
    kit::test::SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
    ASSERT_FALSE(kit::HttpTransport::shared()->setExtraCertificateAuthorities({sandbox.caPath()}, {sandbox.push().host()}));
    auto settings = std::make_shared<ServerSettings>(*ServerSettings::shared());
    settings->pushGateway = sandbox.push().toString();
    useServers(settings);
    auto &channel = kit::PushCenter::shared()->channel();

    recordBuild();
    launch();
    signInMerchant(QStringLiteral("10001"));
    manager->userHistory()->updateUserInfo(QStringLiteral("UID=10001&TT=forgotten"), QStringLiteral("ppu"));
    ShellRouting::shared()->launchRoot();
    ShellRouting::shared()->makeRootVisible();
    ASSERT_TRUE(kit::test::waitFor([&] { return appHooks->reLogins > 0; })) << qPrintable(channel.lastError().localizedDescription);
    kit::test::drainEvents();
    EXPECT_EQ(appHooks->reLogins, 1);
    EXPECT_FALSE(manager->isLogin());
    EXPECT_TRUE(qobject_cast<ZQBiddingLoginViewController *>(visiblePage()));
    EXPECT_TRUE(dialogs->shown.isEmpty());
    EXPECT_EQ(channel.state(), kit::PushChannel::State::Stopped);
}
