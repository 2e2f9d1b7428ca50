#pragma once

#include "kit/core/Scheduler.h"

#include <functional>
#include <memory>

namespace kit {

// A timer held as a member: it runs on the scheduler of the thread that starts it (the main one
// unless told otherwise), and stops when restarted, stopped or destroyed, so a callback never
// outlives its owner.
//
//   class Countdown { kit::Timer tick_; … };
//   tick_.startRepeating(1.0, [this] { --left_; });   // first run after 1 s
//   tick_.start(15.0, [this] { close(); });           // replaces the running one
//   tick_.stop();
//
// The scheduler is taken when the timer starts, so a test's manual scheduler installed before
// that drives it. Use it on the thread it was started on. Move-only.
class Timer {
public:
    Timer() = default;
    explicit Timer(std::shared_ptr<Scheduler> scheduler) : fixed_(std::move(scheduler)) {}
    Timer(Timer &&) noexcept = default;
    Timer &operator=(Timer &&o) noexcept
    {
        if (this != &o) {
            stop();
            fixed_ = std::move(o.fixed_);
            running_ = std::move(o.running_);
        }
        return *this;
    }
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;
    ~Timer() { stop(); }

    // Runs fn once after `seconds` (>= 0).
    void start(double seconds, std::function<void()> fn) { arm(seconds, std::move(fn), 0); }
    // Runs fn every `interval` seconds (> 0); with fireNow the first run is due at once.
    void startRepeating(double interval, std::function<void()> fn, bool fireNow = false)
    {
        arm(fireNow ? 0.0 : interval, std::move(fn), interval);
    }
    void stop() { running_.reset(); }
    bool isActive() const { return running_.isActive(); }

private:
    void arm(double delay, std::function<void()> fn, double repeat)
    {
        stop();
        auto scheduler = fixed_ ? fixed_ : Scheduler::main();
        const TimerId id = scheduler->schedule(delay, std::move(fn), repeat);
        running_ = ScopedTimer(std::move(scheduler), id);
    }

    std::shared_ptr<Scheduler> fixed_;
    ScopedTimer running_;
};

} // namespace kit
