#include "kit/system/ExitDeadline.h"

#include "kit/system/ThreadStacks.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace kit {

namespace {
// The report gets its own bound: it may meet a lock that a stuck thread holds.
constexpr unsigned kOverdueReportSeconds = 3;
} // namespace

void ExitDeadline::arm()
{
    double seconds = kSeconds;
    if (const char *configured = std::getenv("BELVIX_EXIT_DEADLINE_S")) {
        char *end = nullptr;
        const double value = std::strtod(configured, &end);
        if (end != configured && *end == '\0' && value > 0 && value <= kSeconds) seconds = value;
    }
    arm(seconds);
}

void ExitDeadline::arm(double seconds)
{
    static std::atomic_flag armed = ATOMIC_FLAG_INIT;
    if (armed.test_and_set()) return;
    const auto due = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    try {
        // A thread of its own, outside Qt: it outlives the application object and runs while
        // the process's statics are destroyed. The process ends before it would have to.
        std::thread([due, seconds] {
            std::this_thread::sleep_until(due);
            std::signal(SIGALRM, SIG_DFL);
            alarm(kOverdueReportSeconds);
            char line[160];
            const int n =
                std::snprintf(line, sizeof line, "%s: the exit did not end within %g s; ending it now. Its threads:\n",
                              program_invocation_short_name, seconds);
            if (n > 0) (void)!write(STDERR_FILENO, line, size_t(n));
            writeThreadStacks(STDERR_FILENO);
            _exit(kOverdueStatus);
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: the exit goes on unbounded, as it would without the deadline.
    }
}

} // namespace kit
