#pragma once

#include "kit/system/DesktopNotifier.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>

#include <memory>

namespace kit {

// Desktop notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus).
//
//   auto notifier = std::make_shared<kit::FreedesktopNotifier>();        // the session bus
//   auto onTestBus = std::make_shared<kit::FreedesktopNotifier>(QDBusConnection::connectToBus(address, "t"));
//
// Each notification names the application (QGuiApplication::applicationDisplayName()), its icon
// and desktop entry (QGuiApplication::desktopFileName()), carries the default action (a click)
// and either a sound of the sound theme or the hint to stay silent; its body stays plain text
// (escaped for a service that reads markup, asked once). The calls are asynchronous:
// the user interface never waits for the service. Only the owner of the service's name is
// heard, and only about notifications this notifier showed; it remembers the last
// kMaxRemembered of them and closes an older one at the service as it forgets it, so that none
// stays on the desktop that nothing can take back or answer. A clicked notification, and
// with withdraw() or withdrawAll() every one of the tag (or all) remembered or still on its
// way, is closed at the service (CloseNotification), so that the desktop does not keep what was
// seen. Main thread only.
class FreedesktopNotifier final : public QObject, public DesktopNotifier {
    Q_OBJECT
public:
    static constexpr int kMaxRemembered = 64;
    static const QString kService;
    static const QString kPath;
    static const QString kInterface;

    explicit FreedesktopNotifier(const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~FreedesktopNotifier() override;

    void notify(const DesktopNotification &note, std::function<void()> activated,
                std::function<void()> failed = {}) override;
    void withdraw(const QString &tag) override;
    void withdrawAll() override;

private slots:
    void actionInvoked(uint id, const QString &actionKey);
    void notificationClosed(uint id, uint reason);

private:
    struct Shown {
        uint id;
        QString tag;
        std::function<void()> activated;
    };
    // A notification asked for whose id has not come back yet; one withdrawn meanwhile is
    // closed as soon as the service names it.
    struct Sending {
        QString tag;
        bool withdrawn = false;
    };

    void send(const DesktopNotification &note, const std::shared_ptr<Sending> &sending, std::function<void()> activated,
              std::function<void()> failed);
    void close(uint id);
    // Closes the notifications shown and marks those on their way for which `matches` holds.
    void withdrawWhere(const std::function<bool(const QString &tag)> &matches);

    QDBusConnection bus_;
    bool markupKnown_ = false;
    bool bodyMarkup_ = false;
    QList<Shown> shown_; // oldest first
    QList<std::shared_ptr<Sending>> sending_;
};

} // namespace kit
