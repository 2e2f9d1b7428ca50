#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace kit {

// Whether a host, an address or the internet can be reached, with a notification when that
// changes.
//
//   auto watch = kit::Reachability::forHost("api.example.test");
//   kit::Observation obs = kit::NotificationCenter::defaultCenter().observe(
//       kit::Reachability::changedNotification(), [](const kit::Notification &n) {
//           auto w = n.objectAs<kit::Reachability>();
//           if (w && !w->isReachable()) showBanner();
//       });
//   watch->start();
//
// Each change posts changedNotification() on the default notification center with the watch as
// sender and as object (a shared_ptr<Reachability>). Create, start, stop and read on the main
// thread; notifications are posted there.
//
// The product's watches come from forInternet()/forHost()/forAddress(); tests install a factory
// (tests/support/FakeReachability.h) to drive them.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    enum class Status { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };
    enum class Kind { Internet, Host, Address };

    virtual ~Reachability() = default;

    Kind kind() const { return kind_; }
    QString target() const { return target_; } // empty for the internet
    Status status() const { return status_; }
    bool isReachable() const { return status_ != Status::NotReachable; }

    // Starts watching: the status is current after start() returns. Starting twice is harmless.
    virtual void start() = 0;
    virtual void stop() = 0;

    static QString changedNotification();

    static std::shared_ptr<Reachability> forInternet();
    static std::shared_ptr<Reachability> forHost(const QString &hostName);
    static std::shared_ptr<Reachability> forAddress(const QString &address);

    using Factory = std::function<std::shared_ptr<Reachability>(Kind, const QString &target)>;
    static void setFactory(Factory factory); // nullptr restores the system watches

protected:
    Reachability(Kind kind, QString target) : kind_(kind), target_(std::move(target)) {}
    // Records a new status; posts changedNotification() when it differs from the last one.
    void setStatus(Status status);
    // Records the status without a notification (the first reading at start).
    void initStatus(Status status) { status_ = status; }

private:
    Kind kind_;
    QString target_;
    Status status_ = Status::NotReachable;
};

} // namespace kit
