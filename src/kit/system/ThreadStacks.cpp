#include "kit/system/ThreadStacks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include <cxxabi.h>
#include <dirent.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <semaphore.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kit {

namespace {

constexpr int kMaxStackThreads = 256;
constexpr int kMaxStackFrames = 48;
constexpr int kStackHandlerFrames = 2;

// One thread's answer. The handler fills the slot whose id is its own and that has no frames
// yet; the slots live for the process, so that an answer that comes late writes into memory
// that is still there.
struct StackAnswer {
    std::atomic<pid_t> thread{0};
    std::atomic<int> frameCount{-1};
    void *frames[kMaxStackFrames];
};
StackAnswer g_stackAnswers[kMaxStackThreads];
std::atomic<int> g_stackAnswerCount{0};
sem_t g_stackAnswered;
int g_stackSignal = 0;

void recordStack(int)
{
    const int savedErrno = errno;
    const pid_t self = gettid();
    const int count = g_stackAnswerCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        StackAnswer &answer = g_stackAnswers[i];
        if (answer.thread.load(std::memory_order_relaxed) != self ||
            answer.frameCount.load(std::memory_order_relaxed) >= 0)
            continue;
        const int frames = backtrace(answer.frames, kMaxStackFrames);
        answer.frameCount.store(frames, std::memory_order_release);
        sem_post(&g_stackAnswered);
        break;
    }
    errno = savedErrno;
}

// Installs the handler on the first real-time signal, from the top, that nothing handles.
bool installStackHandler()
{
    if (g_stackSignal) return true;
    // The first backtrace() loads the unwinder: not work for a signal handler.
    void *warm[2];
    backtrace(warm, 2);
    if (sem_init(&g_stackAnswered, 0, 0) != 0) return false;
    for (int s = SIGRTMAX; s >= SIGRTMIN; --s) {
        struct sigaction old {};
        if (sigaction(s, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = recordStack;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        if (sigaction(s, &sa, nullptr) == 0) {
            g_stackSignal = s;
            return true;
        }
    }
    return false;
}

std::vector<pid_t> threadsOfThisProcess()
{
    std::vector<pid_t> threads;
    DIR *dir = opendir("/proc/self/task");
    if (!dir) return threads;
    while (const dirent *entry = readdir(dir)) {
        const long id = std::strtol(entry->d_name, nullptr, 10);
        if (id > 0) threads.push_back(pid_t(id));
    }
    closedir(dir);
    return threads;
}

// The first line of /proc/self/task/TID/NAME, without its line end.
std::string threadFile(pid_t thread, const char *name)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/%s", int(thread), name);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n <= 0) return {};
    std::string text(buffer, size_t(n));
    if (const size_t end = text.find('\n'); end != std::string::npos) text.resize(end);
    return text;
}

// What the kernel says of a thread that did not answer: its state and where it waits.
std::string threadKernelState(pid_t thread)
{
    const std::string stat = threadFile(thread, "stat");
    const size_t afterName = stat.rfind(')');
    const std::string state =
        afterName != std::string::npos && afterName + 2 < stat.size() ? stat.substr(afterName + 2, 1) : "?";
    const std::string wchan = threadFile(thread, "wchan");
    return "state " + state + (wchan.empty() || wchan == "0" ? std::string() : ", waiting in " + wchan);
}

std::string stackFrameText(int index, void *address)
{
    char line[96];
    std::snprintf(line, sizeof line, "  #%-2d ", index);
    std::string text = line;
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) {
        std::snprintf(line, sizeof line, "%p\n", address);
        return text + line;
    }
    const char *slash = std::strrchr(info.dli_fname, '/');
    const std::string module = slash ? slash + 1 : info.dli_fname;
    if (info.dli_sname && info.dli_saddr) {
        int status = 0;
        char *demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        text += status == 0 && demangled ? demangled : info.dli_sname;
        std::free(demangled);
        std::snprintf(line, sizeof line, "+0x%zx (%s)\n",
                      size_t(static_cast<char *>(address) - static_cast<char *>(info.dli_saddr)), module.c_str());
    } else {
        text += module;
        std::snprintf(line, sizeof line, "+0x%zx\n",
                      size_t(static_cast<char *>(address) - static_cast<char *>(info.dli_fbase)));
    }
    return text + line;
}

void writeWholeText(int fd, const std::string &text)
{
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

timespec monotonicDeadlineAfter(double seconds)
{
    timespec due{};
    clock_gettime(CLOCK_MONOTONIC, &due);
    const auto nanoseconds = static_cast<long long>(seconds * 1e9) + due.tv_nsec;
    due.tv_sec += time_t(nanoseconds / 1000000000);
    due.tv_nsec = long(nanoseconds % 1000000000);
    return due;
}

} // namespace

void writeThreadStacks(int fd, double answerSeconds)
{
    static std::mutex oneAtATime;
    const std::lock_guard lock(oneAtATime);
    const bool canAsk = installStackHandler();
    const pid_t self = gettid();
    const pid_t process = getpid();
    // The slots start over; an answer that an earlier call gave up on finds none of them.
    for (int i = 0; i < g_stackAnswerCount.load(); ++i) g_stackAnswers[i].thread.store(0);
    int used = 0;
    for (const pid_t thread : threadsOfThisProcess()) {
        if (thread == self) continue;
        std::string text = "thread " + std::to_string(thread) + " \"" + threadFile(thread, "comm") + "\"\n";
        int frames = -1;
        StackAnswer *answer = nullptr;
        if (canAsk && used < kMaxStackThreads) {
            // A late answer of the slot's earlier thread must not take it: no thread, then no
            // frames, then the new thread.
            answer = &g_stackAnswers[used];
            answer->thread.store(0);
            answer->frameCount.store(-1);
            answer->thread.store(thread);
            g_stackAnswerCount.store(std::max(g_stackAnswerCount.load(), ++used), std::memory_order_release);
        }
        if (answer && syscall(SYS_tgkill, process, thread, g_stackSignal) == 0) {
            const timespec due = monotonicDeadlineAfter(answerSeconds);
            while ((frames = answer->frameCount.load(std::memory_order_acquire)) < 0) {
                if (sem_clockwait(&g_stackAnswered, CLOCK_MONOTONIC, &due) != 0 && errno == ETIMEDOUT) break;
            }
        }
        if (frames < 0) {
            text += "  (no stack: " + threadKernelState(thread) + ")\n";
        } else {
            // The first two frames are the handler's own and the signal's return into the thread.
            for (int i = kStackHandlerFrames; i < frames; ++i)
                text += stackFrameText(i - kStackHandlerFrames, answer->frames[i]);
        }
        writeWholeText(fd, text);
    }
}

} // namespace kit
