#pragma once

#include <atomic>
#include <csignal>

#include <sys/resource.h>

namespace kit::test {

// A disk that takes no more bytes, for the life of the object (or until freeUp()): every write
// of this process that would add a byte to a file fails, as on a full disk, whoever runs the
// test (root too). The process's file-size limit goes to 0 and the signal that the kernel sends
// with such a failure is counted instead (refusals()); files keep what they hold and may still be
// renamed, removed or cut short. With `room`, a nearly full one: a file may hold that many bytes,
// so small files are still written and a larger one fails once it has been written up to there,
// as a write fills a nearly full disk before it fails. Put it in place on the main thread, while
// no other thread writes.
class FullDisk {
public:
    explicit FullDisk(rlim_t room = 0)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        refused().store(0);
        struct sigaction counting {};
        counting.sa_handler = [](int) { refused().fetch_add(1); };
        sigemptyset(&counting.sa_mask);
        counting.sa_flags = SA_RESTART;
        ::sigaction(SIGXFSZ, &counting, &previous_);
        rlimit limited = saved_;
        limited.rlim_cur = room;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk()
    {
        freeUp();
        ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // The space comes back.
    void freeUp() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    // How many writes the disk has refused for want of room so far.
    int refusals() const { return refused().load(); }

private:
    static std::atomic<int> &refused()
    {
        static std::atomic<int> count{0};
        return count;
    }

    rlimit saved_{};
    struct sigaction previous_ {};
};

} // namespace kit::test
