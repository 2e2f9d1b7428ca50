#pragma once

#include "ui/UiFixture.h"

#include "app/AppDelegate.h"
#include "app/AppShellRouting.h"
#include "app/ZQBiddingRootViewController.h"
#include "app/ZQBiddingSlideViewController.h"
#include "bidlist/BidListRegistration.h"
#include "detail/DetailRegistration.h"
#include "grab/push/ZQBiddingHandlePushManager.h"
#include "messages/MessagesRegistration.h"
#include "myorders/MyOrdersRegistration.h"
#include "usercenter/UserCenterRegistration.h"

#include "ui/pages/PageFactory.h"
#include "ui/pages/PushRouting.h"
#include "ui/pages/ShellRouting.h"

#include "foundation/network/ServerSettings.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/net/HttpTransport.h"
#include "kit/push/PushCenter.h"
#include "kit/system/FreedesktopNotifier.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/windows/Window.h"
#include "support/HttpTestServer.h"
#include "support/ManualLifecycle.h"
#include "support/PrivateSessionBus.h"
#include "support/ProcessEvents.h"
#include "support/RecordingNotificationService.h"
#include "support/ScopedService.h"

#include <QCoreApplication>

#include <functional>
#include <optional>

namespace apptest {

// The notifications the root page handed on, with their application state.
class RecordingPushRouting : public PushRouting {
public:
    void didReceivePush(const QVariantMap &payload, qint64 state) override { received.append({payload, state}); }
    QList<QPair<QVariantMap, qint64>> received;
};

// A bid followed from its push to the page it opens, as the program has it: the program's own
// desktop notifier on a private session bus, with a recording notification service standing in
// for the desktop's; the grab subsystem's router; the detail pages; the delegate's current page.
//
//   apptest::ProgramNotifications program([this] { return delegate->currentPage(); });
//   ASSERT_TRUE(program.start()) << qPrintable(program.bus.errorText());
//   … a bid in the background …
//   program.service->invoke(program.service->calls[0].id);   // the click on its notification
class ProgramNotifications {
public:
    class Routing final : public PushRouting {
    public:
        void didReceivePush(const QVariantMap &payload, qint64 state) override
        {
            ZQBiddingHandlePushManager::sharedManager()->didReceivePush(payload, state);
        }
    };

    explicit ProgramNotifications(std::function<kit::Page *()> currentPage)
    {
        ZQBiddingTools::setCurrentPageProvider(std::move(currentPage));
        registerDetail();
    }
    // False when the bus did not start or the service did not get its name.
    bool start()
    {
        if (!bus.start()) return false;
        service.emplace(bus.connect(QStringLiteral("notifications")));
        if (!service->start()) return false;
        desktop.emplace(std::make_shared<kit::FreedesktopNotifier>(bus.connect(QStringLiteral("belvix"))));
        return true;
    }

    kit::test::PrivateSessionBus bus;
    std::optional<kit::test::RecordingNotificationService> service;
    std::optional<kit::test::ScopedService<kit::DesktopNotifier>> desktop;
    kit::test::ScopedService<PushRouting> routing{std::make_shared<Routing>()};
};

// Quiet preparation steps; the re-login goes to the application delegate under test.
class AppTestHooks : public uitest::QuietHooks {
public:
    void reLogin() override
    {
        uitest::QuietHooks::reLogin();
        if (auto d = delegate.lock()) d->reLogin();
    }
    std::weak_ptr<AppDelegate> delegate;
};

// The application delegate launched as the program does, in a private library root, with the
// manual clock, a recording business server on loopback (no push gateway), a life cycle the
// test moves and a recording push router.
class AppTest : public uitest::UiTest {
protected:
    AppTest()
    {
        registerBidList();
        registerMessages();
        registerUserCenter();
        registerMyOrders();
        server.setHandler([](const kit::test::TestHttpRequest &) {
            return kit::test::TestHttpResponse::json(R"({"status":"0","msg":"","result":{"data":{}}})");
        });
        EXPECT_TRUE(server.start());
        auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
        settings->businessBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        settings->pushGateway.clear();
        useServers(settings);
    }
    ~AppTest() override
    {
        delegate.reset();
        kit::test::drainEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellRouting::replace(nullptr);
        ZQBiddingTools::setCurrentPageProvider(nullptr);
        PageFactory::clear();
    }

    static void useServers(const std::shared_ptr<ServerSettings> &settings)
    {
        ServerSettings::replace(settings);
        EXPECT_EQ(ServerSettings::shared(), settings) << "refused: not https, nor http on loopback";
    }

    // Marks this build as seen, so that the next launch is not a first launch.
    void recordBuild() { manager->isNewVersion(); }
    // A signed-in merchant who has bound a phone (or still has to, with needsPhone).
    void signInMerchant(const QString &userId, bool needsPhone = false)
    {
        signIn(userId);
        manager->userHistory()->updateUserInfo(needsPhone, QStringLiteral("hasValidated"));
    }
    // A new process: a fresh setting manager, then the delegate's launch.
    void launch(const QVariantMap &options = {})
    {
        manager = std::make_shared<ZQBiddingSettingManager>();
        ZQBiddingSettingManager::replace(manager);
        delegate = std::make_shared<AppDelegate>(firstFrameHooks);
        delegate->setWarmUpSteps(warmUpSteps);
        delegate->setSettledWork(settledWork);
        appHooks->delegate = delegate;
        ShellRouting::replace(std::make_shared<AppShellRouting>(delegate));
        delegate->didFinishLaunching(options);
    }
    kit::Window *window() const { return delegate->window(); }
    kit::Page *visiblePage() const { return window()->visiblePage(); }
    // The requests the business server got to `path`, after waiting for `count` of them.
    QList<kit::test::TestHttpRequest> requestsTo(const QByteArray &path, int count = -1)
    {
        auto matching = [&] {
            QList<kit::test::TestHttpRequest> found;
            for (const auto &r : server.requests())
                if (r.path == path) found << r;
            return found;
        };
        if (count > 0) kit::test::waitFor([&] { return matching().size() >= count; });
        return matching();
    }

    kit::test::ManualLifecycle lifecycle;
    kit::test::ScopedService<kit::PushCenter> push{std::make_shared<kit::PushCenter>()};
    std::shared_ptr<RecordingPushRouting> router = std::make_shared<RecordingPushRouting>();
    kit::test::ScopedService<PushRouting> scopedRouter{router};
    std::shared_ptr<AppTestHooks> appHooks = std::make_shared<AppTestHooks>();
    kit::test::ScopedService<ApplicationHooks> scopedAppHooks{appHooks};
    kit::test::ScopedService<AppShell> scopedAppShell{appHooks};
    kit::test::ScopedService<ServerSettings> scopedServers{std::make_shared<ServerSettings>(ServerSettings::defaults())};
    // Calls the launch left running end with the test, not in a transport that outlives it.
    kit::test::ScopedService<kit::HttpTransport> scopedTransport{std::make_shared<kit::HttpTransport>()};
    kit::test::HttpTestServer server;
    std::shared_ptr<AppDelegate> delegate;
    // First-frame hooks for the next launch(); none by default (everything runs at once).
    std::shared_ptr<FirstFrameHooks> firstFrameHooks;
    AppDelegate::WarmUpSteps warmUpSteps;
    std::function<void()> settledWork;
};

} // namespace apptest
