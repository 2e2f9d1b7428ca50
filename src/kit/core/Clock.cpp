/*
 * Implements the two clocks: SystemClock reads the real UTC time and a process-wide monotonic
 * timer, while ManualClock keeps wall and monotonic time as atomic microsecond counters that only
 * setNow() and advance() move. The service's default clock is a SystemClock.
 */
#include "kit/core/Clock.h"

#include <QElapsedTimer>

#include <cmath>

namespace kit {

template <>
std::shared_ptr<Clock> Service<Clock>::makeDefault()
{
    return std::make_shared<SystemClock>();
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

double SystemClock::monotonicSeconds() const
{
    // Started on the first call, so monotonic seconds count from the process's first read, not
    // from its launch.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.nsecsElapsed() / 1e9;
}

ManualClock::ManualClock(QDateTime start) : wallUs_(start.toMSecsSinceEpoch() * 1000) {}

QDateTime ManualClock::now() const
{
    const qint64 us = wallUs_.load();
    // Whole milliseconds, rounded down (also before 1970).
    return QDateTime::fromMSecsSinceEpoch(us / 1000 - (us % 1000 < 0 ? 1 : 0), Qt::UTC);
}

double ManualClock::monotonicSeconds() const { return monoUs_.load() / 1e6; }

void ManualClock::setNow(const QDateTime &wall) { wallUs_.store(wall.toMSecsSinceEpoch() * 1000); }

void ManualClock::advance(double seconds)
{
    // Zero or negative steps are ignored, so the monotonic counter does not go back.
    if (seconds <= 0) return;
    // Both counters take the same rounded step, e.g. a twelfth of a second is 83333 µs on each.
    const qint64 step = std::llround(seconds * 1e6);
    wallUs_.fetch_add(step);
    monoUs_.fetch_add(step);
}

} // namespace kit
