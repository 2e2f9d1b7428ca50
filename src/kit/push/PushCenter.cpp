#include "kit/push/PushCenter.h"

#include "kit/core/Debug.h"
#include "kit/core/Paths.h"
#include "kit/push/PushError.h"
#include "kit/system/ApplicationLifecycle.h"

#include <QFile>
#include <QRandomGenerator>

namespace kit {

template <>
std::shared_ptr<PushCenter> Service<PushCenter>::makeDefault()
{
    return std::make_shared<PushCenter>();
}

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
    if (receiver) starting_ = false;
}

QByteArray PushCenter::deviceToken(Error *error)
{
    if (!token_.isEmpty()) return token_;
    const QString path = tokenPath();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray stored = file.read(kTokenBytes + 1);
        if (stored.size() == kTokenBytes) return token_ = stored;
        debugLine(QStringLiteral("push: the stored device token is unreadable; making a new one"));
    }
    QByteArray fresh(kTokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(fresh.data()),
                                          reinterpret_cast<quint32 *>(fresh.data() + fresh.size()));
    if (!Paths::writePrivateFile(path, fresh)) {
        if (error) *error = Error{QString::fromLatin1(kPushErrorDomain), PushTokenUnavailable,
                                  QStringLiteral("the device token cannot be kept"), {}};
        return {};
    }
    return token_ = fresh;
}

void PushCenter::registerForRemoteNotifications(int types)
{
    types_ = types;
    registration_.start(0, [this] {
        Error error;
        const QByteArray token = deviceToken(&error);
        PushReceiver *receiver = receiver_.get();
        if (!receiver) return;
        if (token.isEmpty()) receiver->didFailToRegisterForRemoteNotifications(error);
        else receiver->didRegisterForRemoteNotifications(token);
    });
}

void PushCenter::deliver(const QVariantMap &payload)
{
    if (PushReceiver *receiver = receiver_.get()) {
        receiver->didReceiveRemoteNotification(payload, ApplicationLifecycle::shared()->state());
        return;
    }
    if (!starting_ || launchKept_) {
        debugLine(QStringLiteral("push: a notification came while nothing could take it; dropped"));
        return;
    }
    launchKept_ = true;
    ApplicationLifecycle::shared()->setLaunchOption(ApplicationLifecycle::kRemoteNotificationKey, payload);
}

Error PushCenter::startChannel(const QUrl &gateway, const QString &userId, const QString &ppu)
{
    Error error;
    const QByteArray token = deviceToken(&error);
    if (token.isEmpty()) return error;
    return channel_->start({gateway, token, userId, ppu});
}

void PushCenter::stopChannel()
{
    channel_->stop();
}

} // namespace kit
