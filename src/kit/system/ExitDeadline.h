#pragma once

namespace kit {

// Bounds the end of the process. The program arms it where it has decided to end (its event
// loop has returned, or it hands over to a copy already running); from then on what the exit
// still waits for (workers finishing their queues, libraries' threads, the application object's
// own waits) has `seconds`. Past them it writes to stderr that the exit is overdue and where
// every thread is (writeThreadStacks()), and ends the process at once with kOverdueStatus:
// nothing still running keeps the process, and with it the data folder's lock, alive.
//
//   status = app.exec();
//   kit::ExitDeadline::arm();
//
// Ending the process at any moment leaves what the app keeps whole: archives and settings are
// written atomically, the store in transactions, the log file is cut back to its last whole
// record when next read; what was still queued is lost, as in a crash. Any thread; only the
// first call counts.
//
// BELVIX_EXIT_DEADLINE_S (seconds, above 0 and at most kSeconds) replaces kSeconds for arm() without an
// argument: the program's own tests bound a stuck exit without waiting the full time.
class ExitDeadline {
public:
    static constexpr double kSeconds = 30;
    // EX_SOFTWARE: the process did not end by itself.
    static constexpr int kOverdueStatus = 70;

    static void arm();
    static void arm(double seconds);
};

} // namespace kit
