#include "kit/ui/windows/WindowSystemClock.h"

#include "kit/core/Clock.h"
#include "kit/ui/windows/WindowSystemTime.h"

#include <algorithm>
#include <limits>

namespace kit {

namespace {
constexpr double kNoBound = std::numeric_limits<double>::infinity();
} // namespace

bool WindowSystemClock::read()
{
    const std::shared_ptr<Clock> clock = Clock::shared();
    const double sent = clock->monotonicSeconds();
    const std::optional<quint64> time = WindowSystemTime::shared()->read();
    const double answered = clock->monotonicSeconds();
    if (!time) return false;
    const double stamped = double(*time) / 1000.0;
    // The server's time was *time at some moment between sent and answered.
    const Reading reading{answered, answered, answered - stamped, sent - stamped};
    double known = 0;
    if (distance(answered, &known) && reading.lower > known + kOtherReckoning) readings_.clear();
    learn(reading);
    lastRead_ = answered;
    return true;
}

bool WindowSystemClock::readSince(double now, double seconds) const
{
    return lastRead_ >= now - seconds;
}

double WindowSystemClock::madeAt(quint64 stamp, double handledAt)
{
    if (stamp == 0) return handledAt; // made by the program itself: as it is handled
    const double stamped = double(stamp) / 1000.0;
    const double late = handledAt - stamped;
    double known = 0;
    if (distance(handledAt, &known) && late > known + kOtherReckoning) {
        readings_.clear();
        learn({handledAt, handledAt, late, -kNoBound});
        return handledAt;
    }
    learn({handledAt, handledAt, late, -kNoBound});
    distance(handledAt, &known);
    // An event is handled only after it was made.
    return std::min(handledAt, stamped + known);
}

void WindowSystemClock::forget()
{
    readings_.clear();
    lastRead_ = -kNoBound;
}

void WindowSystemClock::learn(const Reading &reading)
{
    // Readings too old to count go, the newest always stays.
    const double oldest = reading.at - kReadingLife;
    readings_.erase(std::remove_if(readings_.begin(), readings_.end(), [oldest](const Reading &r) { return r.at < oldest; }),
                    readings_.end());
    if (!readings_.empty() && reading.at - readings_.back().since < kBucketSeconds) {
        Reading &last = readings_.back();
        last.at = std::max(last.at, reading.at);
        last.upper = std::min(last.upper, reading.upper);
        last.lower = std::max(last.lower, reading.lower);
        return;
    }
    readings_.push_back(reading);
}

bool WindowSystemClock::distance(double now, double *out) const
{
    if (readings_.empty()) return false;
    double upper = kNoBound;
    double lower = -kNoBound;
    for (const Reading &r : readings_) {
        if (r.at < now - kReadingLife) continue;
        upper = std::min(upper, r.upper);
        lower = std::max(lower, r.lower);
    }
    if (upper == kNoBound) { // none recent: the newest counts
        upper = readings_.back().upper;
        lower = readings_.back().lower;
    }
    // Both bounds hold while the two clocks keep one pace, and the upper one is then the
    // distance (an event handled at once). Where they cross, the display's clock drifted since
    // the lower one was read, away from ours: the lower one is the truer.
    *out = std::max(upper, lower);
    return true;
}

} // namespace kit
