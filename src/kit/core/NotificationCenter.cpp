/*
 * Keeps every observation as a shared ObserverState in one mutex-guarded list. post() filters that
 * list under the lock, then delivers outside it, so handlers may observe, reset or post again. A
 * post on the observer's registering thread calls the handler at once; one from any other thread
 * queues it through dispatchTo to the state's context object. Clearing the atomic alive flag stops
 * even deliveries already queued.
 */
#include "kit/core/NotificationCenter.h"

#include "kit/core/Dispatch.h"

#include <QCoreApplication>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <QThreadStorage>

#include <atomic>
#include <vector>

namespace kit {

// Shared by the center's list and the Observation, while queued deliveries hold it only weakly.
// alive is atomic since posting threads read it while the owner's thread clears it.
struct ObserverState {
    QString name;
    const void *sender = nullptr;
    NotificationCenter::Handler handler;
    QThread *thread = nullptr;
    QPointer<QObject> context;  // the receiver for queued delivery
    bool hasOwnerContext = false; // true when context is the observer's owner
    std::atomic<bool> alive{true};
    std::function<void()> detach;
};

namespace {

// One delivery object per thread for observations that have no QObject of their own.
QObject *threadContext()
{
    // Created on the thread that first asks, so it lives there and calls queued to it run on that
    // thread. QThreadStorage deletes it when the thread ends.
    static QThreadStorage<QObject *> storage;
    if (!storage.hasLocalData()) storage.setLocalData(new QObject);
    return storage.localData();
}

} // namespace

struct NotificationCenter::Impl {
    mutable QMutex mutex;
    std::vector<std::shared_ptr<ObserverState>> observers;

    void remove(ObserverState *s)
    {
        QMutexLocker lock(&mutex);
        std::erase_if(observers, [s](const auto &o) { return o.get() == s; });
    }
};

Observation &Observation::operator=(Observation &&o) noexcept
{
    if (this != &o) {
        reset();
        state_ = std::move(o.state_);
    }
    return *this;
}

Observation::~Observation() { reset(); }

void Observation::reset()
{
    if (!state_) return;
    // Cleared before detaching, so a delivery already queued finds it false and skips the handler.
    state_->alive = false;
    if (state_->detach) state_->detach();
    state_.reset();
}

NotificationCenter::NotificationCenter() : d(std::make_shared<Impl>()) {}

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

Observation NotificationCenter::observe(const QString &name, Handler handler, const void *sender)
{
    auto s = std::make_shared<ObserverState>();
    s->name = name;
    s->sender = sender;
    s->handler = std::move(handler);
    s->thread = QThread::currentThread();
    s->context = threadContext();
    std::weak_ptr<Impl> weak = d;
    ObserverState *raw = s.get();
    // The raw pointer only identifies the entry to erase. The weak center pointer leaves the
    // removal undone once the center is gone.
    s->detach = [weak, raw] {
        if (auto impl = weak.lock()) impl->remove(raw);
    };
    {
        QMutexLocker lock(&d->mutex);
        d->observers.push_back(s);
    }
    return Observation(s);
}

void NotificationCenter::observe(QObject *context, const QString &name, Handler handler, const void *sender)
{
    if (!context) return;
    auto s = std::make_shared<ObserverState>();
    s->name = name;
    s->sender = sender;
    s->handler = std::move(handler);
    s->thread = context->thread();
    s->context = context;
    s->hasOwnerContext = true;
    {
        QMutexLocker lock(&d->mutex);
        d->observers.push_back(s);
    }
    std::weak_ptr<Impl> weak = d;
    ObserverState *raw = s.get();
    // The connection holds the state strongly until the context is destroyed, then clears alive,
    // erases the entry and drops that hold.
    QObject::connect(context, &QObject::destroyed, [weak, raw, s]() mutable {
        s->alive = false;
        if (auto impl = weak.lock()) impl->remove(raw);
        s.reset();
    });
}

int NotificationCenter::observerCount(const QString &name) const
{
    QMutexLocker lock(&d->mutex);
    int n = 0;
    // Counts exact names only, so observers registered with an empty name are not counted for a
    // named query.
    for (const auto &o : d->observers)
        if (o->alive && o->name == name) ++n;
    return n;
}

void NotificationCenter::post(const QString &name, const void *sender, std::any object, QVariantMap userInfo)
{
    std::vector<std::shared_ptr<ObserverState>> targets;
    {
        QMutexLocker lock(&d->mutex);
        for (const auto &o : d->observers) {
            if (!o->alive) continue;
            if (!o->name.isEmpty() && o->name != name) continue;
            if (o->sender && o->sender != sender) continue;
            targets.push_back(o);
        }
    }
    if (targets.empty()) return;
    auto note = std::make_shared<Notification>(Notification{name, std::move(object), sender, std::move(userInfo)});
    QThread *here = QThread::currentThread();
    for (const auto &o : targets) {
        if (o->thread == here) {
            // An earlier observer may have removed this one.
            if (o->alive) {
                // Copied so the handler outlives its own call if it resets the observation.
                auto handler = o->handler; // the observer may drop itself inside the call
                handler(*note);
            }
            continue;
        }
        QObject *ctx = o->context.data();
        if (!ctx) continue;
        std::weak_ptr<ObserverState> weak = o;
        // Weakly held, so a queued call keeps no observer alive; it rechecks alive when it runs.
        dispatchTo(ctx, [weak, note]() {
            auto s = weak.lock();
            if (!s || !s->alive) return;
            auto handler = s->handler;
            handler(*note);
        });
    }
}

} // namespace kit
