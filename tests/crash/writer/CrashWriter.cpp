// The writer that the crash test kills. It starts once per test and then, on each command,
// forks a writer process that runs numbered steps of one kind of write on one path until it
// is killed; forking spares each of the many writer processes the start of a program.
//
//   belvix_crash_writer archive|store|log PATH
//
// Commands on standard input, one a line:
//   start N    forks a writer that runs the steps N, N+1, …; it prints "started PID" first
//              ("failed -1" when it could not be made)
//   reap PID   waits for that writer to end; prints "reaped PID"
// A writer prints "writing N" before step N and "wrote N MICROSECONDS" (or "failed N …") after
// it, each line written at once, so the test knows which step a kill interrupted and how long
// a step takes; everything a writer printed comes after its "started" line and before the
// "reaped" line of its end. The program ends with its input.

#include "CrashSteps.h"

#include "foundation/log/LogFile.h"
#include "kit/core/Archive.h"
#include "kit/store/ObjectStore.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

void sayCrashWriter(const QByteArray &what, qint64 number, qint64 micros = -1)
{
    QByteArray line = what + ' ' + QByteArray::number(number);
    if (micros >= 0) line += ' ' + QByteArray::number(micros);
    line += '\n';
    // Lines are shorter than a pipe's atomic write, so those of the launcher and a writer never
    // mix. A failed write means the test is gone: so is the reason to go on.
    if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size()) ::_exit(3);
}

// The steps from `first` on, in a process of their own.
[[noreturn]] void runCrashWriter(const QByteArray &kind, const QString &path, qint64 first)
{
    std::shared_ptr<kit::ObjectStore> store;
    if (kind == crash::kStore) {
        kit::Error error;
        store = kit::ObjectStore::open(path, {crash::storeType()}, &error);
        if (!store) {
            std::fprintf(stderr, "store: %s\n", qPrintable(error.localizedDescription));
            ::_exit(1);
        }
    }
    // Bounded, so that a writer whose test went away without killing it ends on its own.
    for (qint64 step = first; step < first + 100'000; ++step) {
        bool ok = false;
        QElapsedTimer took;
        if (kind == crash::kArchive) {
            const QVariantMap values = crash::archiveValues(step);
            sayCrashWriter("writing", step);
            took.start();
            ok = kit::Archive::write(path, values);
        } else if (kind == crash::kStore) {
            const QList<QVariantMap> rows = crash::storeRows(step);
            sayCrashWriter("writing", step);
            took.start();
            ok = !store->upsert(crash::storeType().name, rows).error.isSet();
        } else if (crash::isLogTrim(step)) {
            sayCrashWriter("writing", step);
            took.start();
            // As an upload does: read, send, then remove what was sent.
            const QByteArray head = crash::logTrimmedHead(LogFile::read(path), step);
            ok = head.isEmpty() || LogFile::removeSent(path, head);
        } else {
            const QByteArray batch = crash::logBatch(step);
            sayCrashWriter("writing", step);
            took.start();
            ok = LogFile::write(path, batch);
        }
        sayCrashWriter(ok ? "wrote" : "failed", step, took.nsecsElapsed() / 1000);
    }
    ::_exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s archive|store|log PATH\n", argv[0]);
        return 2;
    }
    const QByteArray kind = argv[1];
    if (kind != crash::kArchive && kind != crash::kStore && kind != crash::kLog) {
        std::fprintf(stderr, "unknown kind %s\n", argv[1]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);

    char command[64];
    while (std::fgets(command, sizeof command, stdin)) {
        long long number = 0;
        if (std::sscanf(command, "start %lld", &number) == 1) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(STDIN_FILENO);
                // Said by the writer itself, before its first step: the launcher may get the
                // processor back only after the writer has run several steps.
                sayCrashWriter("started", ::getpid());
                runCrashWriter(kind, path, number);
            }
            if (pid < 0) sayCrashWriter("failed", pid);
        } else if (std::sscanf(command, "reap %lld", &number) == 1) {
            int status = 0;
            while (::waitpid(pid_t(number), &status, 0) < 0 && errno == EINTR) {}
            sayCrashWriter("reaped", number);
        } else {
            std::fprintf(stderr, "unknown command %s", command);
            return 2;
        }
    }
    return 0;
}
