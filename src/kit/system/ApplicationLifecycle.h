#pragma once

#include "kit/core/Service.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace kit {

// Where the app stands with the person using it. The numbers are those the app hands on with
// remote notifications.
enum class ApplicationState {
    Active = 0,     // a window of the app has the input focus
    Inactive = 1,   // a window is shown but another program has the focus (also while launching)
    Background = 2, // no window of the app is in sight: minimised, hidden, not drawn on
                    // screen, or on a virtual desktop other than the one shown
};

// The application's life cycle: its state, the transitions between states as signals, the
// end of the process, and the launch options (what started the app, read once by the shell).
//
//   auto life = kit::ApplicationLifecycle::shared();
//   QObject::connect(life.get(), &kit::ApplicationLifecycle::willEnterForeground, page, [page] { page->refresh(); });
//   if (life->state() == kit::ApplicationState::Active) …;
//   QVariantMap options = life->takeLaunchOptions(); // once, at start-up
//
// The shared instance follows the app's windows (WindowLifecycleDriver): activation gives
// Active, a window in sight without the focus Inactive, no window in sight (minimised, hidden,
// on another desktop) Background; the end of the event loop gives willTerminate. Tests install
// a plain instance and drive it (tests/support/ManualLifecycle.h).
//
// Transitions go one step at a time through Inactive: Active → Background emits
// willResignActive, then didEnterBackground; Background → Active emits willEnterForeground,
// then didBecomeActive. "will" signals come while the old state still holds, "did" signals
// once the new one does; stateChanged follows each step. Main thread only.
class ApplicationLifecycle : public QObject, public Service<ApplicationLifecycle> {
    Q_OBJECT
public:
    // The launch option that holds the remote notification that started the app.
    static const QString kRemoteNotificationKey;

    // Starts Inactive: the app is launching.
    explicit ApplicationLifecycle(QObject *parent = nullptr);
    ~ApplicationLifecycle() override;

    ApplicationState state() const { return state_; }
    bool isTerminating() const { return terminating_; }

    // Moves to `next` step by step, emitting the signals of each step. A move asked for from
    // inside a signal continues from where the current one stands. Called by the driver.
    void moveTo(ApplicationState next);
    // Announces the end of the process: willTerminate, once.
    void terminate();

    // What started the app. The first value set for a key stays until the options are taken.
    void setLaunchOption(const QString &key, const QVariant &value);
    QVariantMap launchOptions() const { return launchOptions_; }
    // Gives the launch options and forgets them, so the shell acts on them once.
    QVariantMap takeLaunchOptions();

signals:
    void stateChanged(kit::ApplicationState state);
    void didBecomeActive();
    void willResignActive();
    void didEnterBackground();
    void willEnterForeground();
    void willTerminate();

private:
    void step();

    ApplicationState state_ = ApplicationState::Inactive;
    ApplicationState target_ = ApplicationState::Inactive;
    bool moving_ = false;
    bool terminating_ = false;
    QVariantMap launchOptions_;
};

// The default follows the QApplication's windows (none without a QGuiApplication).
template <>
std::shared_ptr<ApplicationLifecycle> Service<ApplicationLifecycle>::makeDefault();

} // namespace kit
