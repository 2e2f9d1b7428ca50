#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace kit::test {

// What is written to stderr for its life, through a pipe: a full disk (kit::test::FullDisk) takes
// no bytes into a file, not even a test's capture.
class StderrPipe {
public:
    StderrPipe()
    {
        std::fflush(stderr);
        if (::pipe2(pipe_, O_CLOEXEC) != 0) return;
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(pipe_[1], STDERR_FILENO);
    }
    ~StderrPipe() { text(); }
    // Ends the capture (the first time) and gives what came.
    QString text()
    {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            ::close(pipe_[1]);
            saved_ = -1;
            char buffer[4096];
            for (ssize_t n; (n = ::read(pipe_[0], buffer, sizeof buffer)) > 0;) said_.append(buffer, n);
            ::close(pipe_[0]);
        }
        return QString::fromLocal8Bit(said_);
    }

private:
    int pipe_[2] = {-1, -1};
    int saved_ = -1;
    QByteArray said_;
};

} // namespace kit::test
