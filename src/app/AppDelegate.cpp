#include "app/AppDelegate.h"

#include "app/AppShellRouting.h"
#include "app/BackgroundPushNotice.h"
#include "app/BidNotifications.h"
#include "app/DataFileNotices.h"
#include "app/DesktopShell.h"
#include "app/FirstFrameHooks.h"
#include "app/OwedMessagesAtQuit.h"
#include "app/ZQBidUserGuideViewController.h"
#include "app/ZQBiddingMainViewController.h"
#include "app/ZQBiddingRootViewController.h"

#include "returns/photos/EvidencePhotoFiles.h"

#include "ui/screens/ZQBiddingLoginViewController.h"
#include "ui/screens/ZQBiddingValidateViewController.h"
#include "ui/statistics/UsageEventRecord.h"

#include "foundation/account/DataFilesCheck.h"
#include "foundation/account/StandardErrorReaction.h"
#include "foundation/account/ZQBidAppEnterForegroundDataSource.h"
#include "foundation/account/ZQBidInitAppDataSource.h"
#include "foundation/account/ZQBiddingSettingManager.h"
#include "foundation/account/ZQBiddingUser.h"
#include "foundation/account/ZQBiddingUserHistory.h"
#include "foundation/account/ZQSavePushTokenDataSource.h"
#include "foundation/log/ZQLogEventManager.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/tools/OVCommonTools.h"
#include "foundation/tools/ZQBiddingTools.h"
#include "kit/core/Bundle.h"
#include "kit/core/Clock.h"
#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Guard.h"
#include "kit/core/Paths.h"
#include "kit/core/Registry.h"
#include "kit/push/PushCenter.h"
#include "kit/push/PushError.h"
#include "kit/ui/pages/NavigationController.h"
#include "kit/ui/windows/Window.h"
#include "kit/ui/windows/WindowActivation.h"
#include "kit/ui/windows/WindowSight.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QUrl>

namespace {
constexpr qint64 kLaunchEventType = 35;
constexpr double kFirstFrameFallbackSeconds = 2;
// How long warm-up steps may run back to back before the event loop gets its turn.
constexpr double kWarmUpSliceSeconds = 0.004;
// The state of a notification the merchant tapped (the app was not in front).
constexpr qint64 kDelegateTappedState = 1;
const QString kLaunchEventCode = QStringLiteral("357");
const QString kWindowTitle = QStringLiteral("Belvix");
} // namespace

AppDelegate::AppDelegate(std::shared_ptr<FirstFrameHooks> hooks)
    : hooks_(std::move(hooks)), bidNotifications_(std::make_unique<BidNotifications>())
{
}

AppDelegate::~AppDelegate()
{
    kit::PushCenter::shared()->stopChannel();
    if (window_) window_->setRootPage(nullptr);
}

void AppDelegate::install()
{
    ShellRouting::replace(std::make_shared<AppShellRouting>(weak_from_this()));
    AppShell::replace(std::make_shared<DesktopShell>(weak_from_this()));
    if (!hooks_) hooks_ = std::make_shared<FirstFrameHooks>();
    ApplicationHooks::replace(hooks_);
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    ZQBiddingTools::setCurrentPageProvider([weak]() -> kit::Page * {
        const auto self = weak.lock();
        return self ? self->currentPage() : nullptr;
    });
}

kit::Page *AppDelegate::currentPage() const
{
    const auto main = root_ ? root_->mainViewController() : nullptr;
    kit::NavigationController *nav = main ? main->navigationController() : nullptr;
    return nav ? nav->visiblePage() : nullptr;
}

bool AppDelegate::didFinishLaunching(const QVariantMap &launchOptions)
{
    window_ = std::make_unique<kit::Window>();
    window_->setWindowTitle(kWindowTitle);
    window_->setBackgroundColor(Qt::white);

    auto manager = ZQBiddingSettingManager::sharedManager();
    manager->setTestEnv(false);
    // A data file that is there but cannot be read (also one that fails part-way through: each
    // is read to its end here), or is damaged where it cannot be kept aside, stops the launch
    // before any page is shown: run on, the program would show the merchant signed out or
    // without his messages, and could keep nothing he changes. It stops before anything is
    // changed (the folder's mode, the photos below, the usage log, the messages taken into their
    // archive, a new database), so that the folder is as the merchant left it.
    DataFilesCheck::run();
    launchRefusal_ = DataFileNotices::launchRefusal();
    if (!launchRefusal_.isEmpty()) return false;
    // The launch goes on: the data folder is made the merchant's alone, and the pictures of a
    // return form that a former run never sent nor dropped are nobody's any more.
    kit::Paths::makePrivateDir(kit::Paths::root());
    EvidencePhotoFiles::purge();
    manager->startUsageStatistics();
    manager->prepareApplication();
    // One that failed only as it was read again (a disk failing meanwhile), or as it was to be
    // kept aside, stops it all the same (nothing has written over it: kit refuses to).
    launchRefusal_ = DataFileNotices::launchRefusal();
    if (!launchRefusal_.isEmpty()) return false;
    dataFileNotices_ = std::make_unique<DataFileNotices>();
    owedMessagesAtQuit_ = std::make_unique<OwedMessagesAtQuit>(window_.get());

    if (manager->isNewVersion()) {
        launchGuide();
        makeGuideVisible();
    } else if (!manager->isLogin()) {
        launchLogin();
        makeLoginVisible();
    } else if (manager->needValidate()) {
        launchPhoneValidate();
        makePhoneValidateVisible();
    } else {
        launchRoot();
        makeRootVisible();
    }
    window_->makeKeyAndVisible();
    if (hooks_) {
        // Any view of the window counts: a page that covers it all draws where the window
        // itself never does.
        QCoreApplication::instance()->installEventFilter(this);
        firstFrameFallback_.start(kFirstFrameFallbackSeconds, kit::guard(this, [this] { hooks_->firstFrameShown(); }));
    }
    // The app's icon is drawn from its SVG by Qt's icon plugin, which is loaded for it: nothing
    // the first frame shows.
    auto icon = [] {
        QApplication::setWindowIcon(QIcon(kit::Bundle::resourcePath(QStringLiteral("images/app_icon.svg"))));
    };
    if (hooks_)
        hooks_->afterFirstFrame(icon);
    else
        icon();
    warmUp();

    auto lifecycle = kit::ApplicationLifecycle::shared();
    const QVariantMap notification = launchOptions.value(kit::ApplicationLifecycle::kRemoteNotificationKey).toMap();
    if (!notification.isEmpty() && root_) root_->didReceivePush(notification, pushApplicationState(lifecycle->state()));

    connect(lifecycle.get(), &kit::ApplicationLifecycle::willEnterForeground, this,
            &AppDelegate::applicationWillEnterForeground);
    connect(lifecycle.get(), &kit::ApplicationLifecycle::willTerminate, this, &AppDelegate::applicationWillTerminate);

    // Fired once at once; the regular firings stay a day apart from here.
    appInitConfig();
    appInitTimer_.startRepeating(kAppInitInterval, kit::guard(this, [this] { appInitConfig(); }));
    logForLaunch();
    return true;
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == window_.get()) {
        // The first frame is being drawn: what waited for it starts on the next turn.
        QCoreApplication::instance()->removeEventFilter(this);
        firstFrameFallback_.stop();
        kit::dispatchTo(this, [this] { hooks_->firstFrameShown(); });
    }
    return QObject::eventFilter(watched, event);
}

void AppDelegate::warmUp()
{
    if (!warmUpSteps_ && !settledWork_) return;
    auto start = kit::guard(this, [this] {
        runWarmUpSteps(std::make_shared<QList<std::function<void()>>>(warmUpSteps_ ? warmUpSteps_() : QList<std::function<void()>>()));
    });
    if (hooks_) hooks_->afterFirstFrame(start);
    else start();
}

void AppDelegate::runWarmUpSteps(std::shared_ptr<QList<std::function<void()>>> steps)
{
    if (steps->isEmpty()) {
        if (settledWork_) settled_.start(kSettledWorkSeconds, kit::guard(this, [this] { settledWork_(); }));
        return;
    }
    kit::dispatchTo(this, [this, steps] {
        // Steps follow one another for a few milliseconds, then give the turn back: one step a
        // turn left the warm-up unfinished for long on a busy machine (every turn also waits for
        // its share of the processor), and the first bid then made what it lacked itself.
        const double until = kit::Clock::shared()->monotonicSeconds() + kWarmUpSliceSeconds;
        do {
            const auto step = steps->takeFirst();
            step();
        } while (!steps->isEmpty() && kit::Clock::shared()->monotonicSeconds() < until);
        runWarmUpSteps(steps);
    });
}

// --- page switching ---

void AppDelegate::launchGuide() { userGuideViewController_ = std::make_shared<ZQBidUserGuideViewController>(); }

void AppDelegate::makeGuideVisible() { window_->setRootPage(userGuideViewController_); }

void AppDelegate::launchLogin()
{
    loginController_ = kit::make<ZQBiddingLoginViewController>();
    loginNavController_ = std::make_shared<kit::NavigationController>(loginController_);
}

void AppDelegate::makeLoginVisible() { window_->setRootPage(loginNavController_); }

void AppDelegate::launchPhoneValidate()
{
    userPhoneValidateViewController_ = kit::make<ZQBiddingValidateViewController>();
    updatePushChannel();
}

void AppDelegate::makePhoneValidateVisible() { window_->setRootPage(userPhoneValidateViewController_); }

void AppDelegate::launchRoot()
{
    loginController_ = nullptr;
    userPhoneValidateViewController_ = nullptr;
    root_ = kit::make<ZQBiddingRootViewController>();
    rootNav_ = std::make_shared<kit::NavigationController>(root_);
    updatePushChannel();
    // After a sign-in; a launch that opens on the root page warms up after its first frame.
    if (hooks_ && hooks_->hasShownFirstFrame()) warmUp();
}

void AppDelegate::makeRootVisible() { window_->setRootPage(rootNav_); }

void AppDelegate::reLogin()
{
    ZQBiddingSettingManager::sharedManager()->logout();
    updatePushChannel();
    // A click on a bid's notification leads nowhere once signed out.
    bidNotifications_->withdrawAll();
    root_ = nullptr;
    rootNav_ = nullptr;
    loginController_ = nullptr;
    loginNavController_ = nullptr;
    userPhoneValidateViewController_ = nullptr;
    launchLogin();
    makeLoginVisible();
}

// --- timer, events, life cycle ---

void AppDelegate::appInitConfig()
{
    const auto manager = ZQBiddingSettingManager::sharedManager();
    if (!manager->isLogin()) return;
    const QDateTime last = manager->userHistory()->currentUser()->appInitLastTime();
    if (!last.isValid()) return;
    if (last.secsTo(kit::Clock::shared()->now()) < qint64(kAppInitInterval)) return;
    if (!appInitDataSource_) appInitDataSource_ = kit::make<ZQBidInitAppDataSource>();
    appInitDataSource_->initAppConfig();
}

void AppDelegate::logForLaunch()
{
    ZQLogEventManager::trackLogEventWithEventType(kLaunchEventType, UsageEventRecord::withUser(kLaunchEventCode));
}

void AppDelegate::applicationWillEnterForeground()
{
    if (ZQBiddingSettingManager::sharedManager()->isLogin())
        kit::make<ZQBidAppEnterForegroundDataSource>()->appEnterForeground();
    logForLaunch();
}

void AppDelegate::applicationWillTerminate()
{
    // Messages still owed get one more try, whatever ended the run (a signal asks nothing).
    if (owedMessagesAtQuit_) owedMessagesAtQuit_->lastTry();
    appInitTimer_.stop();
    appInitDataSource_ = nullptr;
    kit::PushCenter::shared()->stopChannel();
    // Nothing answers a click on a bid's notification once the program has ended.
    bidNotifications_->withdrawAll();
}

// --- remote notifications ---

QString AppDelegate::deviceTokenText(const QByteArray &deviceToken) { return QString::fromLatin1(deviceToken.toHex()); }

qint64 AppDelegate::pushApplicationState(kit::ApplicationState state)
{
    // A merchant watching the app beside another program still gets the pop-ups: only an app
    // none of whose windows is in sight (minimised, hidden, on a desktop not shown, wholly
    // covered by other windows as the window system says) is in the background. Under a
    // compositor, which cannot say, a window beside the one with the focus is in sight.
    return state == kit::ApplicationState::Background ? 2 : 0;
}

void AppDelegate::didRegisterForRemoteNotifications(const QByteArray &deviceToken)
{
    // The token comes at every launch, before the first frame; keeping it (a file written through
    // to the disk) and sending it show nothing, so they wait for that frame.
    if (hooks_ && !hooks_->hasShownFirstFrame()) {
        hooks_->afterFirstFrame(kit::guard(this, [this, deviceToken] { didRegisterForRemoteNotifications(deviceToken); }));
        return;
    }
    const QString token = deviceTokenText(deviceToken);
    kit::debugLine(QStringLiteral("push: device token received (%1 hexadecimal digits)").arg(token.size()));
    if (OVCommonTools::isEmptyString(token)) return;
    const auto manager = ZQBiddingSettingManager::sharedManager();
    if (const auto global = manager->globalSetting()) {
        global->setPushToken(token);
        global->saveSetting();
    }
    kit::make<ZQSavePushTokenDataSource>(manager->globalSetting())->savePushToken();
    updatePushChannel();
}

void AppDelegate::didFailToRegisterForRemoteNotifications(const kit::Error &) {}

void AppDelegate::didReceiveRemoteNotification(const QVariantMap &payload, kit::ApplicationState state)
{
    if (!root_) return;
    const bool newBid = BackgroundPushNotice::isNewBid(payload);
    if (state == kit::ApplicationState::Background && newBid) {
        // Where no notification can be shown, the bid is handed on at once as one that came in
        // the background.
        notifyOnTheDesktop(payload, kit::guard(this, [this, payload] {
            if (root_) root_->didReceivePush(payload, pushApplicationState(kit::ApplicationState::Background));
        }));
        return;
    }
    root_->didReceivePush(payload, pushApplicationState(state));
    // Where the window system cannot say whether the window is covered, one that is not the
    // active one may be: the card pops up as ever, and the desktop tells of the bid too (where
    // it cannot, the card is all).
    if (newBid && window_ && kit::WindowSight::shared()->mayBeCovered(window_.get())) notifyOnTheDesktop(payload, [] {});
}

void AppDelegate::notifyOnTheDesktop(const QVariantMap &payload, std::function<void()> failed)
{
    // A click brings the window forward and hands the bid on as a tapped notification.
    bidNotifications_->notify(
        payload, kit::guard(this, [this, payload] {
            raiseWindow();
            if (root_) root_->didReceivePush(payload, kDelegateTappedState);
        }),
        std::move(failed));
}

void AppDelegate::raiseWindow()
{
    if (window_) kit::WindowActivation::bringToFront(window_.get());
}

void AppDelegate::updatePushChannel()
{
    auto push = kit::PushCenter::shared();
    const auto manager = ZQBiddingSettingManager::sharedManager();
    const auto history = manager->userHistory();
    const auto user = history ? history->currentUser() : nullptr;
    // The server settings only for a merchant: reading them the first time may be slow (trusting
    // the sandbox's authority), and a signed-out launch need not wait for that.
    const QString gateway = user ? ServerSettings::shared()->pushGateway : QString();
    if (gateway.isEmpty()) {
        push->stopChannel();
        return;
    }
    connect(&push->channel(), &kit::PushChannel::stateChanged, this, &AppDelegate::pushChannelStateChanged, Qt::UniqueConnection);
    if (const kit::Error error = push->startChannel(QUrl(gateway), user->userId(), user->userPPU()))
        kit::debugLine(QStringLiteral("push: the channel did not start (%1)").arg(error.localizedDescription));
}

void AppDelegate::pushChannelStateChanged(kit::PushChannel::State state)
{
    const auto *channel = qobject_cast<const kit::PushChannel *>(sender());
    const kit::Error why = channel ? channel->lastError() : kit::Error();
    if (state != kit::PushChannel::State::Stopped || why.domain != QLatin1String(kit::kPushErrorDomain)) return;
    if (why.code == kit::PushSignInRefused) {
        kit::debugLine(QStringLiteral("push: the gateway no longer knows the sign-in; signing out"));
        StandardErrorReaction::react(appError(ErrorCodeExpired, QStringLiteral("ppu过期")));
    } else if (why.code == kit::PushSignedInElsewhere) {
        // Told at once, as a business call would tell it: the notice, then the login page.
        kit::debugLine(QStringLiteral("push: the merchant signed in on another device; signing out"));
        StandardErrorReaction::react(appError(ErrorCodeOtherDevice, QStringLiteral("多设备登录异常，请稍后重新尝试。")));
    }
}
