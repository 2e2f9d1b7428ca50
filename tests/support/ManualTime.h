#pragma once

#include "kit/core/Clock.h"
#include "kit/core/Scheduler.h"
#include "kit/ui/pages/InputFence.h"
#include "support/ClockWindowSystemTime.h"
#include "support/ScopedService.h"

#include <QCoreApplication>
#include <QEvent>

#include <memory>

namespace kit::test {

// The main-thread scheduler of a ManualTime: the manual scheduler's timers, after each of which
// the windows draw the frames it made due while a change waits for the frame that shows it (the
// input fence counts its hold from that frame), as an idle program does at once. Frames nothing
// waits for are left to the next drain of events: drawn after every timer, a spinner turning
// through an advance of a day would be drawn a million times.
class FramingScheduler final : public Scheduler {
public:
    explicit FramingScheduler(std::shared_ptr<ManualScheduler> timers) : timers_(std::move(timers)) {}
    TimerId schedule(double delaySeconds, std::function<void()> fn, double repeatSeconds = 0) override
    {
        return timers_->schedule(
            delaySeconds,
            [fn = std::move(fn)] {
                fn();
                if (InputFence::shared()->awaitsFrame()) drawFrames();
            },
            repeatSeconds);
    }
    void cancel(TimerId id) override { timers_->cancel(id); }
    bool isScheduled(TimerId id) const override { return timers_->isScheduled(id); }

    // Draws the frames due in every window (a window the platform has not shown yet draws none).
    static void drawFrames()
    {
        if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }

private:
    std::shared_ptr<ManualScheduler> timers_;
};

// Installs a manual clock and a manual scheduler as the shared clock, the main-thread scheduler
// and the factory for thread schedulers, and a window system that keeps that clock's time
// (ClockWindowSystemTime), for the life of the object; what was in place before comes back
// afterwards.
//
//   kit::test::ManualTime time;
//   startCountdown();
//   time.advance(15); // fires every timer due within 15 s, in order
//
// Time passes as for a program that keeps up: what is due on screen is drawn before the clock
// moves, and after each timer while a change waits to be seen (kit::InputFence counts a hold
// from the frame that shows what came). A program too busy to draw anything is
// `time.clock->advance(seconds)`: the clock moves, and nothing runs.
class ManualTime {
public:
    ManualTime()
        : clock(std::make_shared<ManualClock>()), scheduler(std::make_shared<ManualScheduler>(clock)),
          windowSystem(std::make_shared<ClockWindowSystemTime>()), scopedClock_(clock),
          scopedScheduler_(std::make_shared<FramingScheduler>(scheduler)), scopedWindowSystem_(windowSystem)
    {
        auto s = scheduler;
        Scheduler::setFactory([s] { return s; });
    }
    ~ManualTime() { Scheduler::setFactory(nullptr); }
    ManualTime(const ManualTime &) = delete;
    ManualTime &operator=(const ManualTime &) = delete;

    void advance(double seconds)
    {
        FramingScheduler::drawFrames();
        scheduler->advance(seconds);
    }
    void runDue()
    {
        FramingScheduler::drawFrames();
        scheduler->runDue();
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<ManualScheduler> scheduler;
    std::shared_ptr<ClockWindowSystemTime> windowSystem;

private:
    ScopedService<Clock> scopedClock_;
    ScopedService<Scheduler> scopedScheduler_;
    ScopedService<WindowSystemTime> scopedWindowSystem_;
};

} // namespace kit::test
