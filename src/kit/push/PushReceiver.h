#pragma once

#include "kit/core/Error.h"
#include "kit/core/WeakRef.h"
#include "kit/system/ApplicationLifecycle.h"

#include <QByteArray>
#include <QVariantMap>

namespace kit {

// The app's side of remote notifications (PushCenter::setReceiver): the outcome of the
// registration and every notification, with the state the app was in when it arrived.
//
//   class AppReceiver : public kit::PushReceiver {
//       void didRegisterForRemoteNotifications(const QByteArray &token) override { save(token.toHex()); }
//       void didReceiveRemoteNotification(const QVariantMap &payload, kit::ApplicationState state) override
//       { root->didReceivePush(payload, int(state)); }
//   };
//
// Held weakly. Called on the main thread.
class PushReceiver : public Referable {
public:
    virtual void didRegisterForRemoteNotifications(const QByteArray &deviceToken) { (void)deviceToken; }
    virtual void didFailToRegisterForRemoteNotifications(const Error &error) { (void)error; }
    // `payload` is the notification as the gateway sent it (a JSON object); its values are data
    // to read, never anything to run.
    virtual void didReceiveRemoteNotification(const QVariantMap &payload, ApplicationState state) = 0;
};

} // namespace kit
