#pragma once

#include "kit/core/Timer.h"
#include "kit/push/PushChannel.h"
#include "kit/push/PushReceiver.h"
#include "kit/system/ApplicationLifecycle.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>

class BidNotifications;
class DataFileNotices;
class OwedMessagesAtQuit;
class FirstFrameHooks;
class ZQBidInitAppDataSource;
class ZQBidUserGuideViewController;
class ZQBiddingLoginViewController;
class ZQBiddingRootViewController;
class ZQBiddingValidateViewController;

namespace kit {
class NavigationController;
class Page;
class Window;
} // namespace kit

// The top of the application: it owns the one window and decides which of four first pages
// fills it (the first-launch guide, the login page, the phone-binding page or the root page),
// and it connects the process to the outside: remote notifications go to the root page, the
// device token to the global settings and the business server (once the window has drawn its
// first frame), the return to the foreground is reported, the initial configuration is asked
// for again once a day, and event "357" is logged at every launch and every return to the
// foreground.
//
//   auto app = std::make_shared<AppDelegate>();
//   app->install();                                   // the shell the lower layers reach
//   app->didFinishLaunching(kit::ApplicationLifecycle::shared()->takeLaunchOptions());
//
// The application's state comes from kit::ApplicationLifecycle; notifications carry 0 (in
// front) while any window of the app is shown, focused or not, and 2 while all are minimised or
// hidden. A new bid that comes while all are minimised or hidden is not handed on then: it
// raises a desktop notification (kit::DesktopNotifier), and a click on that brings the window
// back and hands the bid on as a tapped notification (1), as a phone's system does for an app
// in the background; where no notification can be shown it goes on at once with 2. A
// notification stays, whichever way the window comes back, until it is clicked, its bid is
// before the merchant in the app or known to be gone (BidNotifications); signing out and the end
// of the run, however it comes, withdraw them all. The push channel runs while a merchant is
// signed in. Main thread only.
class AppDelegate : public QObject, public kit::PushReceiver, public std::enable_shared_from_this<AppDelegate> {
    Q_OBJECT
public:
    // The daily configuration timer's interval.
    static constexpr double kAppInitInterval = 86400;

    // `hooks`: the first-frame hooks to use (install() makes them when none are given).
    explicit AppDelegate(std::shared_ptr<FirstFrameHooks> hooks = nullptr);
    ~AppDelegate() override;

    // Installs what the lower layers reach the shell through: ShellRouting, AppShell
    // (DesktopShell: remote-notification registration, background state, re-login), the
    // preparation hooks (FirstFrameHooks: background services once the first frame is drawn)
    // and the current-page lookup of ZQBiddingTools. Call once, before didFinishLaunching().
    void install();

    // The page that receives alerts and outcome pages (ZQBiddingTools::getCurrentVC): the visible
    // page of the main navigation controller, or null while no root page exists.
    kit::Page *currentPage() const;

    // The launch steps; answers true. False when a file of the data folder cannot be read, or is
    // damaged where it cannot be kept aside (DataFileNotices::launchRefusal()): no page is shown
    // then and, unless the file failed only as it was read or renamed, nothing has been written,
    // no mode changed and no file removed; launchRefusal() says why. Once the files are checked,
    // the launch makes the data folder private (mode 0700) and deletes the return form's
    // pictures a former run left behind.
    bool didFinishLaunching(const QVariantMap &launchOptions);
    const QString &launchRefusal() const { return launchRefusal_; }

    // What makes the first bid as quick as later ones (GrabWarmUp::steps()): the steps run once
    // the window has drawn its first frame, and again after a sign-in, a few milliseconds of
    // steps per turn of the event loop, so that none holds a notification or a tap back for
    // long, the warm-up is done soon after the first frame, and nothing a push waits for is
    // made on its way. None unless set; set it before didFinishLaunching().
    using WarmUpSteps = std::function<QList<std::function<void()>>()>;
    void setWarmUpSteps(WarmUpSteps steps) { warmUpSteps_ = std::move(steps); }
    // Work that waits until the start has settled: it runs kSettledWorkSeconds after the
    // warm-up's last step, each time the warm-up runs. The speech server's start (a process of
    // its own, which loads its dictionaries and probes for its modules) takes a fair share of
    // the processor for a while; during the start the main thread has the most to do, and a
    // bid that comes then should not share the processor with that as well. A bid that comes
    // first makes what it needs itself. None unless set; set it before didFinishLaunching().
    static constexpr double kSettledWorkSeconds = 3;
    void setSettledWork(std::function<void()> work) { settledWork_ = std::move(work); }

    // --- page switching ---
    void launchGuide();
    void makeGuideVisible();
    void launchLogin();
    void makeLoginVisible();
    void launchPhoneValidate();
    void makePhoneValidateVisible();
    void launchRoot();
    void makeRootVisible();
    // Signs the merchant out and shows a new login page.
    void reLogin();

    // --- timer, events, life cycle ---
    void appInitConfig();
    void logForLaunch();
    void applicationWillEnterForeground();
    void applicationWillTerminate();

    // --- remote notifications (kit::PushReceiver) ---
    void didRegisterForRemoteNotifications(const QByteArray &deviceToken) override;
    void didFailToRegisterForRemoteNotifications(const kit::Error &error) override;
    void didReceiveRemoteNotification(const QVariantMap &payload, kit::ApplicationState state) override;
    // Starts the push channel while a merchant is signed in (with the gateway of the server
    // settings), stops it otherwise. A channel that the gateway refuses for the sign-in (the
    // server no longer knows it) signs the merchant out as an expired sign-in does; one that it
    // ends because the merchant signed in on another device, as a sign-in elsewhere does (the
    // notice, then the login page).
    void updatePushChannel();
    // Brings the window to the front at the merchant's request: shown, not minimised, raised and
    // active, also from another desktop (kit::WindowActivation).
    void raiseWindow();

    // The device token as lowercase hexadecimal digits, two per byte.
    static QString deviceTokenText(const QByteArray &deviceToken);
    // The state a notification carries: 2 in the background, 0 whenever a window is shown.
    static qint64 pushApplicationState(kit::ApplicationState state);

    // --- fields ---
    kit::Window *window() const { return window_.get(); }
    std::shared_ptr<kit::NavigationController> rootNav() const { return rootNav_; }
    std::shared_ptr<ZQBiddingRootViewController> root() const { return root_; }
    std::shared_ptr<ZQBiddingLoginViewController> loginController() const { return loginController_; }
    std::shared_ptr<kit::NavigationController> loginNavController() const { return loginNavController_; }
    std::shared_ptr<ZQBidUserGuideViewController> userGuideViewController() const { return userGuideViewController_; }
    std::shared_ptr<ZQBiddingValidateViewController> userPhoneValidateViewController() const
    {
        return userPhoneValidateViewController_;
    }
    bool isAppInitTimerActive() const { return appInitTimer_.isActive(); }
    std::shared_ptr<ZQBidInitAppDataSource> appInitDataSource() const { return appInitDataSource_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void pushChannelStateChanged(kit::PushChannel::State state);

private:
    // Tells of the new bid in `payload` by a desktop notification; `failed` runs where none can
    // be shown.
    void notifyOnTheDesktop(const QVariantMap &payload, std::function<void()> failed);
    void warmUp();
    void runWarmUpSteps(std::shared_ptr<QList<std::function<void()>>> steps);

    std::unique_ptr<kit::Window> window_;
    std::shared_ptr<kit::NavigationController> rootNav_;
    std::shared_ptr<ZQBiddingRootViewController> root_;
    std::shared_ptr<ZQBiddingLoginViewController> loginController_;
    std::shared_ptr<kit::NavigationController> loginNavController_;
    std::shared_ptr<ZQBidUserGuideViewController> userGuideViewController_;
    std::shared_ptr<ZQBiddingValidateViewController> userPhoneValidateViewController_;
    kit::Timer appInitTimer_;
    std::shared_ptr<ZQBidInitAppDataSource> appInitDataSource_;
    std::shared_ptr<FirstFrameHooks> hooks_;
    // Starts what waits for the first frame even when the window never paints.
    kit::Timer firstFrameFallback_;
    WarmUpSteps warmUpSteps_;
    std::function<void()> settledWork_;
    kit::Timer settled_;
    QString launchRefusal_;
    std::unique_ptr<DataFileNotices> dataFileNotices_;
    std::unique_ptr<OwedMessagesAtQuit> owedMessagesAtQuit_;
    std::unique_ptr<BidNotifications> bidNotifications_;
};
