#pragma once

#include "FuzzSupport.h"

#include "foundation/account/AppShell.h"
#include "foundation/account/ApplicationHooks.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/integration/BelvixIntegration.h"
#include "foundation/log/ZQLogPool.h"
#include "foundation/network/ServerSettings.h"
#include "foundation/session/SessionBoard.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "kit/core/Debug.h"
#include "kit/core/Registry.h"
#include "kit/core/Values.h"
#include "kit/net/HttpResponse.h"
#include "kit/net/NetError.h"
#include "kit/ui/anim/Animation.h"
#include "support/ManualTime.h"
#include "support/MemoryKeychain.h"
#include "support/OfflineTransport.h"
#include "support/RecordingDialogPresenter.h"
#include "support/RecordingReporters.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <memory>

// The app lives as long as the process and is never torn down (no QApplication ends under a
// fuzzer): at exit its widgets' layout records go with the layout engine's tables, which the
// exit-time leak check would count. Every input is still checked for leaks by the fuzzer.
extern "C" const char *__lsan_default_options() { return "leak_check_at_exit=0"; }

namespace fuzz {

// An HTTP answer as the transport hands it over for a JSON call: status, header fields and the
// body parsed as JSON (an unparsable body is the transport's parse failure).
inline kit::HttpResponse answer(int status, const QVariantMap &headers, const QByteArray &data)
{
    kit::HttpResponse r;
    r.statusCode = status;
    r.headers = headers;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) r.headerList.append({it.key(), it.value().toString()});
    r.contentType = QStringLiteral("application/json");
    r.data = data;
    if (!data.trimmed().isEmpty()) {
        kit::Error parseError;
        r.body = kit::json::parse(data, &parseError);
        if (parseError.isSet()) r.error = kit::networkError(kit::NetError::CannotParseResponse, parseError.localizedDescription);
    }
    return r;
}

// Hooks that start nothing: no version check, no log thread, no reachability watch, no sign-in
// page.
class QuietHooks : public ApplicationHooks, public AppShell {
public:
    std::shared_ptr<OVDataSource> startVersionCheck() override { return nullptr; }
    void registerLogEngine() override {}
    void startIssueReporter() override {}
    void startCrashReporter() override {}
    void startUsageStatistics(const QString &, bool) override {}
    void savePushTokenToServer(const std::shared_ptr<ZQBiddingGlobalSetting> &) override {}
    QString businessHost() override { return {}; }
    void startReachabilityWatch(const QString &, bool, std::function<void(bool)>) override {}
    void reLogin() override {}
};

// The app as the targets above kit need it, made once per process: the app's integration, an
// offscreen QApplication, a private data folder, the manual clock, an in-memory keychain, an
// offline transport (no input reaches a real server), recording dialogs and reporters, and a
// prepared setting manager with the merchant "fuzz" signed in.
class App {
public:
    static App &shared()
    {
        // Never destroyed: libFuzzer ends the process with exit(), and the Qt objects must not go
        // after their QApplication.
        static App *app = new App;
        return *app;
    }

    // Runs what the input left due now (posted events, timers due, deferred deletes) and drops
    // what the recorders kept, so that memory stays flat over millions of inputs.
    void settle()
    {
        time.runDue();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reporters->lines.clear();
        dialogs->shown.clear();
        ZQLogPool::sharedInstance().clear();
    }

    std::shared_ptr<ZQBiddingSettingManager> manager;

private:
    static QApplication *makeApplication()
    {
        registerBelvixIntegration(); // first: paths and texts depend on it
        qputenv("TZ", "UTC");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        auto *app = new QApplication(argc, argv);
        kit::setDebugEnabled(false);
        kit::Animation::setDurationFactor(0);
        return app;
    }

    App()
    {
        // Calls the targets start go nowhere: a closed loopback port, never a server's name
        // to look up.
        auto servers = std::make_shared<ServerSettings>(ServerSettings::defaults());
        servers->businessBase = servers->passportBase = QStringLiteral("http://127.0.0.1:9");
        servers->pushGateway.clear();
        ServerSettings::replace(servers);
        // The process ends without tearing the app down: the network threads of the calls it
        // started would outlive Qt's own statics. (libFuzzer ends a crashed run with _Exit.)
        std::atexit([] { std::_Exit(0); });
        kit::Keychain::replace(keychain);
        ZQBidDBManager::replace(nullptr);
        manager = std::make_shared<ZQBiddingSettingManager>();
        ZQBiddingSettingManager::replace(manager);
        manager->prepareApplication();
        auto user = kit::make<ZQBiddingUser>();
        user->updateUserInfo(QStringLiteral("fuzz"), QStringLiteral("userId"));
        manager->userHistory()->changeLoginWithUser(user);
        settle();
    }

public:
    QApplication *application = makeApplication();
    kit::test::TempRoot root;
    kit::test::ManualTime time;
    kit::test::RecordingReporters reporters;
    kit::test::RecordingDialogs dialogs;
    kit::test::OfflineTransport offline;
    std::shared_ptr<kit::test::MemoryKeychain> keychain = std::make_shared<kit::test::MemoryKeychain>();
    std::shared_ptr<QuietHooks> hooks = std::make_shared<QuietHooks>();
    kit::test::ScopedService<ApplicationHooks> scopedHooks{hooks};
    kit::test::ScopedService<AppShell> scopedShell{hooks};
    kit::test::ScopedService<SessionBoard> scopedSession{std::make_shared<SessionBoard>()};
};

} // namespace fuzz
