#pragma once

#include "kit/core/Service.h"

#include <QDateTime>
#include <QTimeZone>

#include <atomic>
#include <memory>

namespace kit {

// The source of "now". Two clocks with different contracts:
//  - wall time (now(), UTC) for what people see and for server time stamps; it may jump;
//  - monotonic time (monotonicSeconds()) for countdowns and elapsed time; it never goes back.
// Product code reads time only through Clock::shared() (the system clock unless replaced);
// tests install a ManualClock (tests/support/ManualTime.h). Thread-safe.
class Clock : public Service<Clock> {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual double monotonicSeconds() const = 0;

    // Seconds since 1970-01-01 UTC as a double, with millisecond precision.
    double secondsSince1970() const { return now().toMSecsSinceEpoch() / 1000.0; }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    double monotonicSeconds() const override;
};

// A clock that moves only when told. Thread-safe.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
    QDateTime now() const override;
    double monotonicSeconds() const override;

    void setNow(const QDateTime &wall); // moves wall time only
    void advance(double seconds);        // moves both clocks forward

private:
    // Both in microseconds, moved by the same rounded steps: many short steps (a timer twelve
    // times a second through a day) leave the two clocks as far apart as they were.
    std::atomic<qint64> wallUs_;
    std::atomic<qint64> monoUs_{0};
};

template <>
std::shared_ptr<Clock> Service<Clock>::makeDefault();

} // namespace kit
