/*
 * Caches the device token, holds the receiver weakly and owns the push channel, whose callback
 * feeds deliver(). The token comes from its file, or from fresh random bytes, on first need and is
 * then reused. Registration reports it from a zero-delay timer, and startChannel() hands the same
 * token to the channel. Until a receiver is first set, deliver() keeps one early notification as
 * the launch option.
 */
#include "kit/push/PushCenter.h"

#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/system/ApplicationLifecycle.h"

#include <QRandomGenerator>

namespace kit {

template <>
std::shared_ptr<PushCenter> Service<PushCenter>::makeDefault()
{
    return std::make_shared<PushCenter>();
}

// The callback captures this, but the channel is owned through channel_ and destroyed with the
// center, so the callback never outlives it.
PushCenter::PushCenter()
    : channel_(std::make_unique<PushChannel>([this](const QVariantMap &payload) { deliver(payload); }))
{
}

PushCenter::~PushCenter() = default;

QString PushCenter::tokenPath()
{
    return Paths::library() + QStringLiteral("/Push/device-token");
}

void PushCenter::setReceiver(PushReceiver *receiver)
{
    receiver_ = receiver;
    // Only a non-null receiver ends the starting phase. Clearing the receiver later leaves
    // starting_ false, so later notifications are dropped.
    if (receiver) starting_ = false;
}

QByteArray PushCenter::deviceToken()
{
    if (!token_.isEmpty()) return token_;
    const QString path = tokenPath();
    const Paths::FileContent stored = Paths::readFile(path);
    if (stored.status == Paths::FileContent::Status::Read) {
        // A file of any length other than kTokenBytes is treated as damaged and replaced below.
        if (stored.bytes.size() == kTokenBytes) return token_ = stored.bytes;
        debugLine(QStringLiteral("push: the stored device token is damaged; making a new one"));
    }
    token_ = QByteArray(kTokenBytes, Qt::Uninitialized);
    // Fills the buffer as quint32 words; kTokenBytes, 32, is exactly eight words, so no trailing
    // bytes stay unfilled.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(token_.data()),
                                         reinterpret_cast<quint32 *>(token_.data() + token_.size()));
    // A token that cannot be kept (a file there that cannot be read, which is never written
    // over; a full disk) still serves this run: the app hands it to the push servers at every
    // start, and a run without notifications would look like one with no bids.
    if (stored.status == Paths::FileContent::Status::Unreadable || !Paths::writePrivateFile(path, token_))
        debugLine(QStringLiteral("push: the device token cannot be kept; a new one serves this run"));
    return token_;
}

void PushCenter::registerForRemoteNotifications(int types)
{
    types_ = types;
    // The token is read and the receiver looked up only when the timer fires, so a receiver set
    // right after this call still hears the token.
    registration_.start(0, [this] {
        const QByteArray token = deviceToken();
        if (PushReceiver *receiver = receiver_.get()) receiver->didRegisterForRemoteNotifications(token);
    });
}

void PushCenter::deliver(const QVariantMap &payload)
{
    if (PushReceiver *receiver = receiver_.get()) {
        receiver->didReceiveRemoteNotification(payload, ApplicationLifecycle::shared()->state());
        return;
    }
    // Keeps only the first notification of the starting phase. Once a receiver has been set, or
    // one payload is already kept, the payload is lost.
    if (!starting_ || launchKept_) {
        debugLine(QStringLiteral("push: a notification came while nothing could take it; dropped"));
        return;
    }
    launchKept_ = true;
    ApplicationLifecycle::shared()->setLaunchOption(ApplicationLifecycle::kRemoteNotificationKey, payload);
}

Error PushCenter::startChannel(const QUrl &gateway, const QString &userId, const QString &ppu)
{
    return channel_->start({gateway, deviceToken(), userId, ppu});
}

void PushCenter::stopChannel()
{
    channel_->stop();
}

} // namespace kit
