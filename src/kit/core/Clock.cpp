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
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.nsecsElapsed() / 1e9;
}

ManualClock::ManualClock(QDateTime start) : wallMs_(start.toMSecsSinceEpoch()) {}

QDateTime ManualClock::now() const { return QDateTime::fromMSecsSinceEpoch(wallMs_.load(), Qt::UTC); }

double ManualClock::monotonicSeconds() const { return monoUs_.load() / 1e6; }

void ManualClock::setNow(const QDateTime &wall) { wallMs_.store(wall.toMSecsSinceEpoch()); }

void ManualClock::advance(double seconds)
{
    if (seconds <= 0) return;
    wallMs_.fetch_add(std::llround(seconds * 1000.0));
    monoUs_.fetch_add(std::llround(seconds * 1e6));
}

} // namespace kit
