#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace kit::test {

// A desktop notification service (org.freedesktop.Notifications) that records every Notify
// call and plays the person: invoke() sends the ActionInvoked signal a click sends, close() the
// NotificationClosed signal. It owns the service name on `bus` (a private session bus) from
// start() until it is destroyed.
//
//   kit::test::RecordingNotificationService service(bus.connect("service"));
//   ASSERT_TRUE(service.start());
//   … the code under test notifies …
//   ASSERT_TRUE(kit::test::waitFor([&] { return service.calls.size() == 1; }));
//   service.invoke(service.calls[0].id);   // the click on it
//
// Main thread only.
class RecordingNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        uint id;
        QString appName;
        uint replacesId;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout;
    };

    explicit RecordingNotificationService(const QDBusConnection &bus);
    ~RecordingNotificationService() override;

    bool start();
    // ActionInvoked(id, actionKey), as a click on the notification (or one of its buttons).
    void invoke(uint id, const QString &actionKey = QStringLiteral("default"));
    // NotificationClosed(id, reason): 1 expired, 2 dismissed, 3 closed by a call.
    void close(uint id, uint reason = 2);

    QList<Call> calls;
    // Ids the app closed (CloseNotification), in order.
    QList<uint> closedByCall;
    // While set, Notify answers with this D-Bus error instead of an id.
    QString refuseWith;
    // What GetCapabilities answers.
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("sound")};

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout,
                const QDBusMessage &message);
    QStringList GetCapabilities();
    void CloseNotification(uint id);

private:
    QDBusConnection bus_;
    bool registered_ = false;
    uint nextId_ = 1;
};

} // namespace kit::test
