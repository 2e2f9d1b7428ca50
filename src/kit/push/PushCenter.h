#pragma once

#include "kit/core/Error.h"
#include "kit/core/Service.h"
#include "kit/core/Timer.h"
#include "kit/core/WeakRef.h"
#include "kit/push/PushChannel.h"
#include "kit/push/PushReceiver.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace kit {

// Remote notifications: the device token, the one receiver, the delivery of each
// notification with the application's state, the notification that started the app, and
// the channel from the push gateway.
//
//   auto push = kit::PushCenter::shared();
//   push->setReceiver(appDelegate);                  // a kit::PushReceiver, held weakly
//   push->registerForRemoteNotifications(7);         // -> didRegisterForRemoteNotifications(token)
//   push->startChannel(gateway, userId, ppu);        // once signed in
//   push->stopChannel();                             // when signed out
//
// The device token is kTokenBytes random bytes, made once and kept in a private file
// (tokenPath(), mode 0600 in a folder of mode 0700), so it stays the same across launches. When
// it cannot be kept (the file is there but cannot be read, and is left as it is; the disk is
// full), a new token serves the run all the same and the next launch makes another.
//
// deliver() is the one entry for notifications: the channel hands each one it receives to it,
// and tests call it the same way; there is no other way in (no local socket, no command line).
// It passes the payload to the receiver with ApplicationLifecycle's state. A notification that
// comes before a receiver was ever registered (the app is still starting) is kept as the
// launch notification, in the life cycle's launch options under kRemoteNotificationKey, for
// the shell to read once; any other that finds no receiver is dropped. Main thread only.
class PushCenter : public Service<PushCenter> {
public:
    static constexpr int kTokenBytes = 32;

    PushCenter();
    ~PushCenter();
    PushCenter(const PushCenter &) = delete;
    PushCenter &operator=(const PushCenter &) = delete;

    void setReceiver(PushReceiver *receiver);
    PushReceiver *receiver() const { return receiver_.get(); }

    // Registers for notifications of `types` (badge 1, sound 2, alert 4). The receiver hears
    // the device token on a later turn of the main scheduler.
    void registerForRemoteNotifications(int types);
    int registeredTypes() const { return types_; }
    // The token, read or made on first need; the same for the life of the center.
    QByteArray deviceToken();
    // <library>/Push/device-token
    static QString tokenPath();

    // Hands one notification to the receiver (see above).
    void deliver(const QVariantMap &payload);

    // Opens the channel from `gateway` (wss://) with the device token and the sign-in, and keeps
    // it open until stopChannel(); see PushChannel. Fails when the channel refuses the values.
    Error startChannel(const QUrl &gateway, const QString &userId, const QString &ppu);
    void stopChannel();
    PushChannel &channel() { return *channel_; }

private:
    WeakRef<PushReceiver> receiver_;
    bool starting_ = true; // no receiver registered yet
    bool launchKept_ = false;
    int types_ = 0;
    QByteArray token_;
    Timer registration_;
    std::unique_ptr<PushChannel> channel_;
};

template <>
std::shared_ptr<PushCenter> Service<PushCenter>::makeDefault();

} // namespace kit
