/*
 * Holds the app's state and moves it towards a target one step at a time, emitting each step's
 * signals. terminate() emits willTerminate at most once, and launch options are collected until
 * taken. The default shared instance gets a WindowLifecycleDriver parented to it.
 */
#include "kit/system/ApplicationLifecycle.h"

#include "kit/system/WindowLifecycleDriver.h"

namespace kit {

const QString ApplicationLifecycle::kRemoteNotificationKey = QStringLiteral("remoteNotification");

ApplicationLifecycle::ApplicationLifecycle(QObject *parent) : QObject(parent) {}

ApplicationLifecycle::~ApplicationLifecycle() = default;

void ApplicationLifecycle::moveTo(ApplicationState next)
{
    target_ = next;
    // For a call made from a signal handler, only the target changes and the outer loop steps on
    // to it. For example, moveTo(Active) during willResignActive of an Active→Background move ends
    // Inactive, then Active.
    if (moving_) return; // the loop below picks the new target up
    moving_ = true;
    while (state_ != target_) step();
    moving_ = false;
}

void ApplicationLifecycle::step()
{
    // One step towards the target; Inactive lies between the two others.
    switch (state_) {
    case ApplicationState::Active:
        emit willResignActive();
        state_ = ApplicationState::Inactive;
        emit stateChanged(state_);
        return;
    case ApplicationState::Background:
        emit willEnterForeground();
        state_ = ApplicationState::Inactive;
        emit stateChanged(state_);
        return;
    case ApplicationState::Inactive:
        // The target is Active or Background here, because the loop stops as soon as Inactive is
        // itself the target.
        state_ = target_;
        emit stateChanged(state_);
        if (state_ == ApplicationState::Active) emit didBecomeActive();
        else emit didEnterBackground();
        return;
    }
}

void ApplicationLifecycle::terminate()
{
    if (terminating_) return;
    terminating_ = true;
    emit willTerminate();
}

void ApplicationLifecycle::setLaunchOption(const QString &key, const QVariant &value)
{
    if (!launchOptions_.contains(key)) launchOptions_.insert(key, value);
}

QVariantMap ApplicationLifecycle::takeLaunchOptions()
{
    return std::exchange(launchOptions_, {});
}

template <>
std::shared_ptr<ApplicationLifecycle> Service<ApplicationLifecycle>::makeDefault()
{
    auto lifecycle = std::make_shared<ApplicationLifecycle>();
    // The driver lives as long as the lifecycle it drives.
    new WindowLifecycleDriver(lifecycle.get(), lifecycle.get());
    return lifecycle;
}

} // namespace kit
