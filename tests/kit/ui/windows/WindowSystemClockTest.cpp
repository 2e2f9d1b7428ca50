#include "kit/ui/windows/WindowSystemClock.h"
#include "kit/ui/windows/WindowSystemTime.h"

#include "support/ManualTime.h"

#include <gtest/gtest.h>

#include <cmath>

// The window system's stamps put on the clock's time line: an input counts from when it was made
// however late it is handled, also over a long run with a display whose clock drifts from ours.

namespace {

// A display whose clock starts elsewhere and runs `rate` times as fast as kit's.
class DriftingDisplay final : public kit::WindowSystemTime {
public:
    explicit DriftingDisplay(double rate) : rate_(rate) {}
    // The display's stamp on an input made `ago` seconds before now.
    quint64 stamp(double ago = 0) const
    {
        return quint64(std::llround(5'000'000.0 + rate_ * (kit::Clock::shared()->monotonicSeconds() - ago) * 1000.0));
    }
    std::optional<quint64> read() override { return stamp(); }

private:
    double rate_;
};

struct DriftRow {
    const char *name;
    double rate;
};

} // namespace

// An hour of use: a click every 5 s, handled at once, and the display's time read every minute
// (a card drawn). Then the program stalls: a click made 0.3 s before it gets to it counts from
// then, to within 20 ms, whichever way the display's clock went (100 ppm: 0.36 s in the hour).
TEST(WindowSystemClock, FollowsADisplayWhoseClockDrifts)
{
    for (const DriftRow &row : {DriftRow{"slow", 0.9999}, DriftRow{"fast", 1.0001}, DriftRow{"true", 1.0}}) {
        SCOPED_TRACE(row.name);
        kit::test::ManualTime time;
        auto display = std::make_shared<DriftingDisplay>(row.rate);
        kit::test::ScopedService<kit::WindowSystemTime> scoped(display);
        kit::WindowSystemClock stamps;
        for (int second = 0; second < 3600; second += 5) {
            if (second % 60 == 0) {
                ASSERT_TRUE(stamps.read());
            }
            const double now = time.clock->monotonicSeconds();
            EXPECT_NEAR(stamps.madeAt(display->stamp(), now), now, 0.02) << "at " << second << " s";
            time.clock->advance(5);
        }
        const double now = time.clock->monotonicSeconds();
        EXPECT_NEAR(stamps.madeAt(display->stamp(0.3), now), now - 0.3, 0.02);
    }
}

// The first input of a run, made a moment before the program stalled, counts from when it was
// made once the display's time was read; without a reading it can only count as handled. Every
// input counts as made no later than it is handled, and one without a stamp as handled.
TEST(WindowSystemClock, AReadingPlacesTheFirstInputAndNoInputCountsLaterThanItIsHandled)
{
    kit::test::ManualTime time;
    auto display = std::make_shared<DriftingDisplay>(1.0);
    kit::test::ScopedService<kit::WindowSystemTime> scoped(display);
    time.clock->advance(100);

    kit::WindowSystemClock unread;
    EXPECT_DOUBLE_EQ(unread.madeAt(display->stamp(0.6), 100), 100);

    kit::WindowSystemClock stamps;
    ASSERT_TRUE(stamps.read());
    EXPECT_TRUE(stamps.readSince(100, 1));
    time.clock->advance(0.65);
    EXPECT_FALSE(stamps.readSince(110.65, 10));
    EXPECT_NEAR(stamps.madeAt(display->stamp(0.6), 100.65), 100.05, 0.002);
    EXPECT_DOUBLE_EQ(stamps.madeAt(display->stamp(-5), 100.65), 100.65) << "stamped after it was handled";
    EXPECT_DOUBLE_EQ(stamps.madeAt(0, 100.65), 100.65) << "no stamp";
}

// A stamp far older than the readings say (the display's counter wrapped, or an input was made up
// with a time of its own) counts as made when it is handled, and the readings start anew from it.
TEST(WindowSystemClock, AStampOfAnotherReckoningCountsAsHandledAndTheReadingsStartAnew)
{
    kit::test::ManualTime time;
    auto display = std::make_shared<DriftingDisplay>(1.0);
    kit::test::ScopedService<kit::WindowSystemTime> scoped(display);
    time.clock->advance(100);
    kit::WindowSystemClock stamps;
    ASSERT_TRUE(stamps.read());

    const double far = kit::WindowSystemClock::kOtherReckoning + 10;
    EXPECT_DOUBLE_EQ(stamps.madeAt(display->stamp(far), 100), 100);
    time.clock->advance(1);
    EXPECT_NEAR(stamps.madeAt(display->stamp(far + 0.2), 101), 100.8, 0.002) << "the new reckoning";
}
