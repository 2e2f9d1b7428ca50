#include "kit/system/FreedesktopNotifier.h"

#include "kit/core/Debug.h"
#include "kit/core/Dispatch.h"
#include "kit/core/Integration.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPointer>

namespace kit {

template <>
std::shared_ptr<DesktopNotifier> Service<DesktopNotifier>::makeDefault()
{
    return std::make_shared<FreedesktopNotifier>();
}

const QString FreedesktopNotifier::kService = QStringLiteral("org.freedesktop.Notifications");
const QString FreedesktopNotifier::kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString FreedesktopNotifier::kInterface = QStringLiteral("org.freedesktop.Notifications");

namespace {
const QString kNotifierDefaultAction = QStringLiteral("default");
constexpr int kNotifierCallTimeoutMs = 10000;
constexpr uchar kNotifierNormalUrgency = 1;
// A notification tells of something the person has not seen yet (a lead): it stays on the desktop
// until it is clicked or taken back, never fading into the service's history, where a click no
// longer reaches the app.
constexpr int kNotifierNeverExpires = 0;
} // namespace

FreedesktopNotifier::FreedesktopNotifier(const QDBusConnection &bus) : bus_(bus)
{
    if (!bus_.isConnected()) return;
    // Naming the service makes the bus hear only the current owner of its name.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint)));
}

FreedesktopNotifier::~FreedesktopNotifier()
{
    if (!bus_.isConnected()) return;
    bus_.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(actionInvoked(uint, QString)));
    bus_.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(notificationClosed(uint, uint)));
}

void FreedesktopNotifier::notify(const DesktopNotification &note, std::function<void()> activated,
                                 std::function<void()> failed)
{
    if (!bus_.isConnected()) {
        debugLine(QStringLiteral("notifier: no session bus; the notification is not shown"));
        if (failed) dispatchTo(this, std::move(failed));
        return;
    }
    auto sending = std::make_shared<Sending>(Sending{note.tag});
    sending_.append(sending);
    if (markupKnown_) {
        send(note, sending, std::move(activated), std::move(failed));
        return;
    }
    // Whether the service reads markup in the body decides how the plain text goes to it: ask
    // once, then send.
    const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask, kNotifierCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, note, sending, activated = std::move(activated),
             failed = std::move(failed)](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusPendingReply<QStringList> reply = *w;
                if (!reply.isError()) {
                    markupKnown_ = true;
                    bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
                }
                send(note, sending, activated, failed);
            });
}

void FreedesktopNotifier::send(const DesktopNotification &note, const std::shared_ptr<Sending> &sending,
                               std::function<void()> activated, std::function<void()> failed)
{
    if (sending->withdrawn) { // taken back before it went out
        sending_.removeOne(sending);
        return;
    }
    const QString entry = QGuiApplication::desktopFileName();
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kNotifierNormalUrgency));
    if (!entry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), entry);
    if (note.soundName.isEmpty()) hints.insert(QStringLiteral("suppress-sound"), true);
    else hints.insert(QStringLiteral("sound-name"), note.soundName);
    const QString appName = QGuiApplication::applicationDisplayName().isEmpty()
                                ? Integration::shared()->applicationName()
                                : QGuiApplication::applicationDisplayName();
    // The body is plain text: a service that reads markup gets it escaped.
    const QString body = bodyMarkup_ ? note.body.toHtmlEscaped() : note.body;

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call << appName << uint(0) << entry << (note.summary.isEmpty() ? appName : note.summary) << body
         << QStringList{kNotifierDefaultAction, phrase(Phrase::NotificationOpen)} << hints << kNotifierNeverExpires;
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kNotifierCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, sending, activated = std::move(activated), failed = std::move(failed)](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                sending_.removeOne(sending);
                const QDBusPendingReply<uint> reply = *w;
                if (reply.isError()) {
                    debugLine(QStringLiteral("notifier: the notification service refused (%1)").arg(reply.error().message()));
                    if (failed) failed();
                    return;
                }
                if (sending->withdrawn) {
                    close(reply.value()); // withdrawn while on its way
                    return;
                }
                shown_.append({reply.value(), sending->tag, activated});
                // One no longer remembered could never be taken back: it leaves the desktop first.
                while (shown_.size() > kMaxRemembered) close(shown_.takeFirst().id);
            });
}

void FreedesktopNotifier::close(uint id)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"))
                              << id;
    // Nothing waits for the answer: a notification the service already dropped is gone anyway.
    bus_.asyncCall(call, kNotifierCallTimeoutMs);
}

void FreedesktopNotifier::withdraw(const QString &tag)
{
    if (tag.isEmpty()) return;
    withdrawWhere([&tag](const QString &t) { return t == tag; });
}

void FreedesktopNotifier::withdrawAll()
{
    withdrawWhere([](const QString &) { return true; });
}

void FreedesktopNotifier::withdrawWhere(const std::function<bool(const QString &tag)> &matches)
{
    for (const std::shared_ptr<Sending> &s : std::as_const(sending_))
        if (matches(s->tag)) s->withdrawn = true;
    QList<uint> closing;
    shown_.removeIf([&](const Shown &s) {
        if (!matches(s.tag)) return false;
        closing << s.id;
        return true;
    });
    for (uint id : std::as_const(closing)) close(id);
}

void FreedesktopNotifier::actionInvoked(uint id, const QString &actionKey)
{
    if (actionKey != kNotifierDefaultAction) return;
    for (qsizetype i = 0; i < shown_.size(); ++i) {
        if (shown_[i].id != id) continue;
        const std::function<void()> activated = shown_.takeAt(i).activated;
        // Seen: not left on the desktop (a service may keep a clicked notification).
        close(id);
        if (activated) activated();
        return;
    }
}

void FreedesktopNotifier::notificationClosed(uint id, uint)
{
    shown_.removeIf([id](const Shown &s) { return s.id == id; });
}

} // namespace kit
