#pragma once

#include "kit/core/Clock.h"
#include "kit/core/Scheduler.h"
#include "support/ScopedService.h"

#include <memory>

namespace kit::test {

// Installs a manual clock and a manual scheduler as the shared clock, the main-thread scheduler
// and the factory for thread schedulers, for the life of the object; the clock and scheduler
// in place before come back afterwards.
//
//   kit::test::ManualTime time;
//   startCountdown();
//   time.advance(15); // fires every timer due within 15 s, in order
class ManualTime {
public:
    ManualTime()
        : clock(std::make_shared<ManualClock>()), scheduler(std::make_shared<ManualScheduler>(clock)),
          scopedClock_(clock), scopedScheduler_(scheduler)
    {
        auto s = scheduler;
        Scheduler::setFactory([s] { return s; });
    }
    ~ManualTime() { Scheduler::setFactory(nullptr); }
    ManualTime(const ManualTime &) = delete;
    ManualTime &operator=(const ManualTime &) = delete;

    void advance(double seconds) { scheduler->advance(seconds); }
    void runDue() { scheduler->runDue(); }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<ManualScheduler> scheduler;

private:
    ScopedService<Clock> scopedClock_;
    ScopedService<Scheduler> scopedScheduler_;
};

} // namespace kit::test
