#pragma once

#include <QtGlobal>

#include <vector>

namespace kit {

// Puts the window system's stamps on input (QInputEvent::timestamp(), its milliseconds) on
// kit::Clock's monotonic time line, so that an input counts from when the merchant made it,
// however late a busy program gets to it.
//
//   kit::WindowSystemClock stamps;
//   stamps.read();                                    // something new is drawn
//   …
//   const double made = stamps.madeAt(press->timestamp(), clock->monotonicSeconds());
//
// The two clocks go at one pace from different starts, or nearly: the clock of a remote display
// drifts. Their distance is learnt from readings. Every stamped event bounds it from above (an
// event is handled after it is made); a reading of the window system's time (read(), a round
// trip through kit::WindowSystemTime) bounds it from both sides, at once, without waiting for
// the merchant's input: so that the first press of a run, made a moment before the program
// stalled, is judged as any other. The distance taken is the tightest the readings of the last
// kReadingLife seconds give, so that it follows a drifting display; a reading older than that
// counts only while none is newer.
//
// Main thread only.
class WindowSystemClock {
public:
    // How long a reading counts.
    static constexpr double kReadingLife = 60.0;
    // A stamp this much older than every reading says (the window system's counter wrapped, or
    // an event was made up with a time of its own) belongs to another reckoning: the event
    // counts as made when it is handled, and the readings start anew from it.
    static constexpr double kOtherReckoning = 30.0;
    // Readings closer together than this are kept as one (the tightest bounds of them).
    static constexpr double kBucketSeconds = 5.0;

    // Reads the window system's time now (kit::WindowSystemTime) and learns from it; false where
    // it cannot be read.
    bool read();
    // Whether a reading of the window system's time was taken in the last `seconds` before `now`.
    bool readSince(double now, double seconds) const;
    // When the event stamped `stamp` (ms; 0: none) was made, on the clock's time line; `handledAt`
    // is now. Never later than `handledAt`; an event without a stamp counts as made then. Learns
    // from the event.
    double madeAt(quint64 stamp, double handledAt);
    // Forgets every reading (the clock's time line was replaced).
    void forget();

private:
    struct Reading {
        double since = 0;  // when the first reading kept in it was taken (the clock's seconds)
        double at = 0;     // when the last one was
        double upper = 0;  // the distance (clock less stamp, seconds) is at most this …
        double lower = 0;  // … and at least this
    };
    void learn(const Reading &reading);
    // The distance the readings give at `now`; false without any.
    bool distance(double now, double *out) const;

    std::vector<Reading> readings_; // oldest first, one per kBucketSeconds
    double lastRead_ = -1e300;      // when the window system's time was last read
};

} // namespace kit
