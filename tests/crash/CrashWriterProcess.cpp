/*
 * Starts the crash writer program on two pipes and talks to it in lines: commands go to its
 * standard input through command(), and its progress lines come back from its standard output
 * through nextLine(), which keeps any bytes past the last complete line in pending_ for the next
 * call. When a pipe cannot be made, the object stays inert: started() is false, every command
 * fails and nextLine() returns nullopt. The destructor ends the program by closing its input, then
 * reaps it.
 */
#include "CrashWriterProcess.h"

#include <QFile>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace crash {

CrashWriterProcess::CrashWriterProcess(const char *kind, const QString &path)
{
    int input[2], output[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return;
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 drops close-on-exec from the copies; the originals close with the exec.
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const QByteArray program = BELVIX_CRASH_WRITER;
    const QByteArray nativePath = QFile::encodeName(path);
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(kind),
                    const_cast<char *>(nativePath.constData()), nullptr};
    // If the spawn fails, the pipes are still kept. No other process holds their far ends, so
    // writes to in_ meet EPIPE and reads from out_ see end of file at once.
    if (::posix_spawn(&pid_, program.constData(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    in_ = input[1];
    out_ = output[0];
}

CrashWriterProcess::~CrashWriterProcess()
{
    if (in_ >= 0) ::close(in_); // the program ends with its input
    if (pid_ > 0) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    }
    // Closed only after the program has been reaped, so its last lines still have a reader while
    // it ends.
    if (out_ >= 0) ::close(out_);
}

bool CrashWriterProcess::command(const QByteArray &line)
{
    if (in_ < 0) return false;
    // The program may be gone: its end shows as the end of its output, so SIGPIPE is held back
    // in this thread and dropped instead of ending the test.
    sigset_t pipe, before;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // The write's SIGPIPE goes to this thread, so blocking it here leaves it pending instead of
    // delivering it.
    pthread_sigmask(SIG_BLOCK, &pipe, &before);
    const ssize_t n = ::write(in_, line.constData(), size_t(line.size()));
    if (n < 0 && errno == EPIPE) {
        const timespec now{};
        // A zero timeout takes the pending SIGPIPE off without waiting, so restoring the old mask
        // does not deliver it.
        sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    // A short write counts as a failure too.
    return n == line.size();
}

bool CrashWriterProcess::startWriter(qint64 firstStep)
{
    return command("start " + QByteArray::number(firstStep) + '\n');
}

bool CrashWriterProcess::killWriter(pid_t writer)
{
    if (writer <= 0) return false;
    ::kill(writer, SIGKILL);
    return command("reap " + QByteArray::number(writer) + '\n');
}

std::optional<ProgressLine> CrashWriterProcess::nextLine(const QDeadlineTimer &deadline)
{
    for (;;) {
        const qsizetype end = pending_.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = pending_.left(end);
            pending_.remove(0, end + 1);
            // For example, "wrote 12 350" gives what "wrote", number 12 and micros 350, while
            // "reaped 4711" leaves micros at -1; a word that is no number gives 0.
            const QList<QByteArray> words = line.split(' ');
            return ProgressLine{words.value(0), words.size() > 1 ? words[1].toLongLong() : -1,
                                words.size() > 2 ? words[2].toLongLong() : -1};
        }
        if (out_ < 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        // Waits at most a second at a time. A deadline that never expires gives -1, so poll waits
        // without limit; an expired one gives 0, so poll returns at once.
        const int ready = ::poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            if (deadline.hasExpired()) return std::nullopt;
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of output or a read error; any partial line already in pending_ stays there.
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, n);
    }
}

} // namespace crash
