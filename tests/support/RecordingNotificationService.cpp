/*
 * Plays the desktop notification service on a test bus. start() exports this object's slots at the
 * well-known path and claims the service name. Notify records each accepted call under an id that
 * counts up from 1, unless refuseWith is set. invoke() and close() emit the signals a real service
 * sends on a click or a close. The destructor gives back the path and the name only after a
 * start() in which both registrations succeeded.
 */
#include "support/RecordingNotificationService.h"

#include <QDBusMessage>

namespace kit::test {

namespace {
const QString kRecordedService = QStringLiteral("org.freedesktop.Notifications");
const QString kRecordedPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kRecordedInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

RecordingNotificationService::RecordingNotificationService(const QDBusConnection &bus) : bus_(bus) {}

RecordingNotificationService::~RecordingNotificationService()
{
    if (!registered_) return;
    bus_.unregisterObject(kRecordedPath);
    bus_.unregisterService(kRecordedService);
}

bool RecordingNotificationService::start()
{
    if (!bus_.isConnected()) return false;
    registered_ = bus_.registerObject(kRecordedPath, this, QDBusConnection::ExportAllSlots)
                  && bus_.registerService(kRecordedService);
    return registered_;
}

uint RecordingNotificationService::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                          const QString &summary, const QString &body, const QStringList &actions,
                                          const QVariantMap &hints, int expireTimeout, const QDBusMessage &message)
{
    if (!refuseWith.isEmpty()) {
        // A delayed reply stops QtDBus from answering with the slot's return value, so the error
        // reply sent by hand becomes the caller's answer and the returned 0 is discarded.
        message.setDelayedReply(true);
        bus_.send(message.createErrorReply(QStringLiteral("org.freedesktop.Notifications.Error.Refused"), refuseWith));
        return 0;
    }
    // Refused calls take no id, so after refusals the next accepted Notify still gets the next
    // number in order: 1, 2, 3 and so on.
    const uint id = nextId_++;
    calls.append({id, appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
    return id;
}

QStringList RecordingNotificationService::GetCapabilities() { return capabilities; }

void RecordingNotificationService::CloseNotification(uint id)
{
    // The request is recorded before the closed-by-call signal goes out, so a test that reacts to
    // the signal already sees the id in closedByCall.
    closedByCall.append(id);
    close(id, 3);
}

void RecordingNotificationService::invoke(uint id, const QString &actionKey)
{
    QDBusMessage signal = QDBusMessage::createSignal(kRecordedPath, kRecordedInterface, QStringLiteral("ActionInvoked"));
    signal << id << actionKey;
    bus_.send(signal);
}

void RecordingNotificationService::close(uint id, uint reason)
{
    QDBusMessage signal = QDBusMessage::createSignal(kRecordedPath, kRecordedInterface, QStringLiteral("NotificationClosed"));
    signal << id << reason;
    bus_.send(signal);
}

} // namespace kit::test
