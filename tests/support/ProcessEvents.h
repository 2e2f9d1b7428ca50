#pragma once

#include <QCoreApplication>

namespace kit::test {

// Runs queued events until `done` holds or `rounds` passes have found nothing; never sleeps.
template <class Pred>
bool spinUntil(Pred done, int rounds = 1000)
{
    for (int i = 0; i < rounds && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return done();
}

inline void drainEvents(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace kit::test

#include <QDeadlineTimer>

namespace kit::test {

// For real I/O (sockets, processes): processes events, blocking only while waiting for more,
// until `done` holds or the deadline (a safety net, not a delay) passes.
template <class Pred>
bool waitFor(Pred done, int deadlineMs = 15000)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
    return done();
}

} // namespace kit::test
