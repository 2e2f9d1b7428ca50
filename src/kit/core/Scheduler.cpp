/*
 * Provides two schedulers. QtScheduler fires callbacks from QTimers owned by a QObject on the
 * creating thread's event loop, while ManualScheduler stores due times against a ManualClock and
 * runs them only inside advance(). Both hand out increasing ids from 1 and drop an id when a
 * one-shot fires or is cancelled.
 */
#include "kit/core/Scheduler.h"

#include "kit/core/Clock.h"

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <map>
#include <unordered_map>

namespace kit {

namespace {
QMutex g_schedulerMutex;
std::function<std::shared_ptr<Scheduler>()> g_schedulerFactory;
} // namespace

template <>
std::shared_ptr<Scheduler> Service<Scheduler>::makeDefault()
{
    return std::make_shared<QtScheduler>();
}

std::shared_ptr<Scheduler> Scheduler::createForCurrentThread()
{
    std::function<std::shared_ptr<Scheduler>()> factory;
    {
        QMutexLocker lock(&g_schedulerMutex);
        factory = g_schedulerFactory;
    }
    // The factory runs after the lock is released, so it may itself call setFactory() or
    // createForCurrentThread() without deadlocking.
    if (factory) return factory();
    return std::make_shared<QtScheduler>();
}

void Scheduler::setFactory(std::function<std::shared_ptr<Scheduler>()> factory)
{
    QMutexLocker lock(&g_schedulerMutex);
    g_schedulerFactory = std::move(factory);
}

// ---------------------------------------------------------------------------------------------

struct QtScheduler::Impl {
    QObject context; // lives in the creating thread; its destruction stops every timer
    TimerId next = 1;
    std::unordered_map<TimerId, QTimer *> timers;
};

QtScheduler::QtScheduler() : d(std::make_unique<Impl>()) {}

QtScheduler::~QtScheduler()
{
    for (auto &[id, t] : d->timers) {
        t->stop();
        t->deleteLater();
    }
}

TimerId QtScheduler::schedule(double delaySeconds, std::function<void()> fn, double repeatSeconds)
{
    const TimerId id = d->next++;
    auto *timer = new QTimer(&d->context);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(true);
    // Seconds are rounded to milliseconds and negative delays are clamped: 0.0015 becomes 2 ms,
    // and -1 becomes 0.
    timer->setInterval(std::max(0, int(std::llround(std::max(0.0, delaySeconds) * 1000.0))));
    d->timers.emplace(id, timer);
    Impl *impl = d.get();
    // With d->context as the receiver, the slot runs on that object's thread and the connection
    // ends when the Impl is destroyed.
    QObject::connect(timer, &QTimer::timeout, &d->context, [impl, id, timer, fn = std::move(fn), repeatSeconds]() {
        if (repeatSeconds > 0) {
            // The timer is re-armed before fn runs. The first shot used delaySeconds, and later
            // ones use repeatSeconds with at least 1 ms.
            timer->setInterval(std::max(1, int(std::llround(repeatSeconds * 1000.0))));
            timer->start();
        } else {
            impl->timers.erase(id);
            timer->deleteLater();
        }
        auto call = fn; // the timer may be cancelled (and its lambda destroyed later) inside fn
        call();
    });
    timer->start();
    return id;
}

void QtScheduler::cancel(TimerId id)
{
    auto it = d->timers.find(id);
    if (it == d->timers.end()) return;
    it->second->stop();
    // deleteLater() is used because cancel() may run inside this timer's own timeout slot.
    it->second->deleteLater();
    d->timers.erase(it);
}

bool QtScheduler::isScheduled(TimerId id) const { return d->timers.count(id) > 0; }

// ---------------------------------------------------------------------------------------------

struct ManualScheduler::Impl {
    struct Entry {
        std::function<void()> fn;
        double repeat = 0;
        double due = 0; // monotonic seconds
    };
    TimerId next = 1;
    std::map<TimerId, Entry> entries;
};

ManualScheduler::ManualScheduler(std::shared_ptr<ManualClock> clock)
    : d(std::make_unique<Impl>()), clock_(std::move(clock))
{
}

ManualScheduler::~ManualScheduler() = default;

TimerId ManualScheduler::schedule(double delaySeconds, std::function<void()> fn, double repeatSeconds)
{
    const TimerId id = d->next++;
    d->entries.emplace(id, Impl::Entry{std::move(fn), repeatSeconds,
                                       clock_->monotonicSeconds() + std::max(0.0, delaySeconds)});
    return id;
}

void ManualScheduler::cancel(TimerId id) { d->entries.erase(id); }

bool ManualScheduler::isScheduled(TimerId id) const { return d->entries.count(id) > 0; }

int ManualScheduler::pendingCount() const { return int(d->entries.size()); }

void ManualScheduler::advance(double seconds)
{
    // Work in integral microseconds so that repeated intervals do not drift past a boundary.
    const double target = clock_->monotonicSeconds() + std::max(0.0, seconds);
    constexpr double eps = 1e-7;
    for (;;) {
        auto best = d->entries.end();
        for (auto it = d->entries.begin(); it != d->entries.end(); ++it) {
            // An entry replaces the current pick only when it is due earlier by more than eps, so
            // ties fire in id order. For example, ids 3 and 5, both due at 1.0, fire 3 first.
            if (it->second.due <= target + eps && (best == d->entries.end() || it->second.due < best->second.due - eps))
                best = it;
        }
        if (best == d->entries.end()) break;
        const double now = clock_->monotonicSeconds();
        // The clock is moved to the due time first, so the callback sees the time it was due.
        if (best->second.due > now) clock_->advance(best->second.due - now);
        // fn is copied before the entry is changed or erased, since erasing destroys the stored
        // function.
        std::function<void()> fn = best->second.fn;
        const TimerId id = best->first;
        // The next run counts from the due time, not from now. advance(2) from 0 with a repeat of
        // 0.5 first due at 1.0 runs it at 1.0, 1.5 and 2.0. Entries that fn schedules within the
        // target also run.
        if (best->second.repeat > 0) best->second.due += best->second.repeat;
        else d->entries.erase(best);
        fn();
        (void)id;
    }
    const double now = clock_->monotonicSeconds();
    // The clock ends exactly at the target; advance(0) runs only what is already due.
    if (target > now) clock_->advance(target - now);
}

} // namespace kit
