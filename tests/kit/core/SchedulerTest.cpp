#include "kit/core/Clock.h"
#include "kit/core/Scheduler.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(ManualScheduler, FiresAtExactBoundariesInOrder)
{
    test::ManualTime time;
    QStringList log;
    auto s = Scheduler::main();
    s->after(1.0, [&] { log << "a@1"; });
    s->after(0.5, [&] { log << "b@0.5"; });
    s->after(1.0, [&] { log << "c@1"; });
    time.advance(0.999);
    EXPECT_EQ(log, QStringList{"b@0.5"});
    time.advance(0.001);
    EXPECT_EQ(log, (QStringList{"b@0.5", "a@1", "c@1"}));
    EXPECT_EQ(time.scheduler->pendingCount(), 0);
}

TEST(ManualScheduler, RepeatingTimerAndClockDuringCallback)
{
    test::ManualTime time;
    QList<double> at;
    const double start = time.clock->monotonicSeconds();
    const TimerId id = Scheduler::main()->every(1.0, [&] { at << time.clock->monotonicSeconds() - start; });
    time.advance(3.5);
    EXPECT_EQ(at, (QList<double>{1.0, 2.0, 3.0}));
    EXPECT_DOUBLE_EQ(time.clock->monotonicSeconds() - start, 3.5);
    Scheduler::main()->cancel(id);
    time.advance(10);
    EXPECT_EQ(at.size(), 3);

    // fireNow: due at once, then every interval; 15 ticks of a 15-second countdown.
    int ticks = 0;
    Scheduler::main()->every(1.0, [&] { ++ticks; }, true);
    time.advance(0);
    EXPECT_EQ(ticks, 1);
    time.advance(14);
    EXPECT_EQ(ticks, 15);
}

TEST(ManualScheduler, CancelFromInsideAnotherCallbackAndScheduleWithinAdvance)
{
    test::ManualTime time;
    auto s = Scheduler::main();
    QStringList log;
    TimerId victim = 0;
    s->after(1.0, [&] {
        log << "killer";
        s->cancel(victim);
        // A timer scheduled here that is due inside the same advance fires in it, in order.
        s->after(0.5, [&] { log << "child@1.5"; });
    });
    victim = s->after(1.0, [&] { log << "victim"; });
    s->after(2.0, [&] { log << "late@2"; });
    time.advance(3);
    EXPECT_EQ(log, (QStringList{"killer", "child@1.5", "late@2"}));

    // A repeating timer that cancels itself stops at once.
    int n = 0;
    TimerId self = 0;
    self = s->every(1.0, [&] { if (++n == 2) s->cancel(self); });
    time.advance(10);
    EXPECT_EQ(n, 2);
}

TEST(ManualScheduler, ScopedTimerCancelsWithItsOwner)
{
    test::ManualTime time;
    int fired = 0;
    {
        ScopedTimer t(Scheduler::main(), Scheduler::main()->after(1, [&] { ++fired; }));
        EXPECT_TRUE(t.isActive());
    }
    time.advance(2);
    EXPECT_EQ(fired, 0);
}

TEST(ManualClock, WallTimeFollowsAdvanceAndSetNow)
{
    test::ManualTime time;
    const QDateTime t0 = Clock::shared()->now();
    time.advance(1.5);
    EXPECT_EQ(t0.msecsTo(Clock::shared()->now()), 1500);
    time.clock->setNow(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(Clock::shared()->now().date().year(), 2030);
}

// A spinner's timer twelve times a second through an hour: the wall clock keeps with the
// monotonic one (each step rounded to the millisecond, it fell 14 s behind; a day-long wait with a
// spinner turning fell short of the day by almost six minutes, by the wall clock).
TEST(ManualClock, ManyShortStepsLeaveWallTimeWithTheMonotonicClock)
{
    test::ManualTime time;
    const QDateTime t0 = Clock::shared()->now();
    const double m0 = Clock::shared()->monotonicSeconds();
    int turns = 0;
    time.scheduler->schedule(1.0 / 12, [&turns] { ++turns; }, 1.0 / 12);
    time.advance(3600);
    EXPECT_EQ(turns, 12 * 3600);
    EXPECT_EQ(t0.msecsTo(Clock::shared()->now()), 3600 * 1000);
    EXPECT_NEAR(Clock::shared()->monotonicSeconds() - m0, 3600, 1e-6);
}

TEST(QtScheduler, ZeroDelayRunsOnTheEventLoopAndCancelStopsIt)
{
    QtScheduler s;
    int a = 0, b = 0;
    s.after(0, [&] { ++a; });
    const TimerId id = s.after(0, [&] { ++b; });
    s.cancel(id);
    EXPECT_FALSE(s.isScheduled(id));
    EXPECT_TRUE(test::waitFor([&] { return a == 1; }));
    test::drainEvents();
    EXPECT_EQ(b, 0);
}
