#include "kit/core/Clock.h"

#include <QElapsedTimer>
#include <QMutex>

#include <cmath>

namespace kit {

namespace {
QMutex g_mutex;
std::shared_ptr<Clock> &slot()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

std::shared_ptr<Clock> Clock::shared()
{
    QMutexLocker lock(&g_mutex);
    return slot();
}

void Clock::setShared(std::shared_ptr<Clock> clock)
{
    QMutexLocker lock(&g_mutex);
    slot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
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
