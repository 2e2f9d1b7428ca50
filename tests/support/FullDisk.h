#pragma once

#include <csignal>

#include <sys/resource.h>

namespace kit::test {

// A disk that takes no more bytes, for the life of the object (or until freeUp()): every write
// of this process that would add a byte to a file fails, as on a full disk, whoever runs the
// test (root too). The process's file-size limit goes to 0 and the signal that the kernel sends
// with such a failure is ignored; files keep what they hold and may still be renamed, removed
// or cut short. Put it in place on the main thread, while no other thread writes.
class FullDisk {
public:
    FullDisk()
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        freeUp();
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // The space comes back.
    void freeUp() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

} // namespace kit::test
