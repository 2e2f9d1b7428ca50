#pragma once

#include "kit/core/Service.h"

#include <QtGlobal>

#include <functional>
#include <memory>

class QThread;

namespace kit {

class ManualClock;

using TimerId = quint64;

// Timers and delayed calls, bound to the thread that created the scheduler: callbacks run on
// that thread, and schedule()/cancel() must be called there too.
//
//   auto timer = kit::Scheduler::main()->every(1.0, [this] { tick(); });
//   kit::ScopedTimer owned(kit::Scheduler::main(), timer); // cancelled with its owner
//
// Product code takes the main-thread scheduler from Scheduler::main() and makes one for a
// worker thread with Scheduler::createForCurrentThread(); tests replace both with manual ones
// (tests/support/ManualTime.h). The main-thread scheduler is this class's kit::Service:
// main() is shared() under the name that says which thread it serves, and replace() swaps it.
class Scheduler : public Service<Scheduler> {
public:
    virtual ~Scheduler() = default;

    // Runs fn once after delaySeconds (>= 0), or every repeatSeconds (> 0) after that first run.
    virtual TimerId schedule(double delaySeconds, std::function<void()> fn, double repeatSeconds = 0) = 0;
    // Cancels a timer; a cancelled or unknown id is ignored. Safe from inside any callback.
    virtual void cancel(TimerId id) = 0;
    virtual bool isScheduled(TimerId id) const = 0;

    TimerId after(double seconds, std::function<void()> fn) { return schedule(seconds, std::move(fn)); }
    // Repeats every interval; with fireNow the first run is due at once.
    TimerId every(double interval, std::function<void()> fn, bool fireNow = false)
    {
        return schedule(fireNow ? 0.0 : interval, std::move(fn), interval);
    }

    // The main thread's scheduler (a Qt one unless replaced). Call it first on the main thread.
    static std::shared_ptr<Scheduler> main() { return shared(); }

    // A scheduler for the calling thread (a Qt one, unless a test installed a factory).
    static std::shared_ptr<Scheduler> createForCurrentThread();
    static void setFactory(std::function<std::shared_ptr<Scheduler>()> factory);
};

// Real timers on the Qt event loop of the creating thread.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    TimerId schedule(double delaySeconds, std::function<void()> fn, double repeatSeconds = 0) override;
    void cancel(TimerId id) override;
    bool isScheduled(TimerId id) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Timers that fire only when advance() moves its manual clock. Due timers fire in time order
// (ties in the order they were scheduled), including those that callbacks schedule during the
// advance; the clock reads each timer's due time while it runs.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(std::shared_ptr<ManualClock> clock);
    ~ManualScheduler() override;
    TimerId schedule(double delaySeconds, std::function<void()> fn, double repeatSeconds = 0) override;
    void cancel(TimerId id) override;
    bool isScheduled(TimerId id) const override;

    void advance(double seconds);
    // Fires what is due now without moving the clock.
    void runDue() { advance(0); }
    int pendingCount() const;
    const std::shared_ptr<ManualClock> &clock() const { return clock_; }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    std::shared_ptr<ManualClock> clock_;
};

// Owns a timer: cancels it when destroyed or reset. Move-only.
class ScopedTimer {
public:
    ScopedTimer() = default;
    ScopedTimer(std::shared_ptr<Scheduler> scheduler, TimerId id) : scheduler_(std::move(scheduler)), id_(id) {}
    ScopedTimer(ScopedTimer &&o) noexcept { *this = std::move(o); }
    ScopedTimer &operator=(ScopedTimer &&o) noexcept
    {
        if (this != &o) {
            reset();
            scheduler_ = std::move(o.scheduler_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    ScopedTimer(const ScopedTimer &) = delete;
    ScopedTimer &operator=(const ScopedTimer &) = delete;
    ~ScopedTimer() { reset(); }

    void reset()
    {
        if (scheduler_ && id_) scheduler_->cancel(id_);
        id_ = 0;
        scheduler_.reset();
    }
    bool isActive() const { return scheduler_ && id_ && scheduler_->isScheduled(id_); }
    TimerId id() const { return id_; }

private:
    std::shared_ptr<Scheduler> scheduler_;
    TimerId id_ = 0;
};

template <>
std::shared_ptr<Scheduler> Service<Scheduler>::makeDefault();

} // namespace kit
