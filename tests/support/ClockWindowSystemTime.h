#pragma once

#include "kit/core/Clock.h"
#include "kit/ui/windows/WindowSystemTime.h"

namespace kit::test {

// The window system of a test keeps kit's clock: its time, and the stamps it puts on input
// (kit::test::WindowPointer), are the clock's monotonic milliseconds from a start of its own.
// kit::test::ManualTime installs it, so that the window system's time read at any moment is the
// manual clock's.
class ClockWindowSystemTime final : public WindowSystemTime {
public:
    // The window system's time now: the stamp it would put on an event now.
    static int stampNow() { return 1000000 + int(Clock::shared()->monotonicSeconds() * 1000); }

    std::optional<quint64> read() override
    {
        ++reads;
        return quint64(stampNow());
    }

    int reads = 0;
};

} // namespace kit::test
