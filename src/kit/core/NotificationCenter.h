#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <any>
#include <functional>
#include <memory>

class QObject;

namespace kit {

// One posted notification. `object` carries what the poster attached (often a shared_ptr to a
// model); `sender` is the identity observers may filter on.
struct Notification {
    QString name;
    std::any object;
    const void *sender = nullptr;
    QVariantMap userInfo;

    template <class T>
    std::shared_ptr<T> objectAs() const
    {
        if (auto p = std::any_cast<std::shared_ptr<T>>(&object)) return *p;
        return {};
    }
};

// Removes its observation when destroyed. Move-only; hold it as a member of the observer.
class Observation {
public:
    Observation() = default;
    Observation(Observation &&) noexcept = default;
    Observation &operator=(Observation &&) noexcept;
    Observation(const Observation &) = delete;
    Observation &operator=(const Observation &) = delete;
    ~Observation();
    void reset();
    bool isActive() const { return bool(state_); }

private:
    friend class NotificationCenter;
    explicit Observation(std::shared_ptr<struct ObserverState> s) : state_(std::move(s)) {}
    std::shared_ptr<struct ObserverState> state_;
};

// Posts named notifications to observers, across threads.
//
//   kit::Observation obs = kit::NotificationCenter::defaultCenter().observe(
//       "userServiceTypeChanged", [this](const kit::Notification &) { refresh(); });
//   kit::NotificationCenter::defaultCenter().post("userServiceTypeChanged");
//
// post() may be called from any thread. Each observer runs on the thread it registered from:
// at once when that is the posting thread, else queued to that thread's event loop. An observer
// whose Observation (or context object) is gone is never called, not even for a post that was
// already queued to it.
class NotificationCenter {
public:
    static NotificationCenter &defaultCenter();

    void post(const QString &name, const void *sender = nullptr, std::any object = {}, QVariantMap userInfo = {});
    template <class T>
    void post(const QString &name, const std::shared_ptr<T> &object, QVariantMap userInfo = {})
    {
        post(name, object.get(), std::any(object), std::move(userInfo));
    }

    using Handler = std::function<void(const Notification &)>;
    // Observes `name` (an empty name observes every notification), optionally only from
    // `sender`. The observation lasts as long as the returned Observation.
    [[nodiscard]] Observation observe(const QString &name, Handler handler, const void *sender = nullptr);
    // Observes for as long as `context` lives; runs on the context's thread.
    void observe(QObject *context, const QString &name, Handler handler, const void *sender = nullptr);

    int observerCount(const QString &name) const;

private:
    NotificationCenter();
    struct Impl;
    std::shared_ptr<Impl> d;
};

} // namespace kit
