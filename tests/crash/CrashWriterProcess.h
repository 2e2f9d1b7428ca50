#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace crash {

// One line of the crash writer's output: "started 4711", "writing 12", "wrote 12 350" (the step
// took 350 µs), "failed 12 …", "reaped 4711".
struct ProgressLine {
    QByteArray what;
    qint64 number = -1;
    qint64 micros = -1;
};

// The crash writer program (writer/CrashWriter.cpp) started as a child process, with its input
// and output on pipes; it forks the writer processes that the test kills. Ended and reaped when
// this goes out of scope.
class CrashWriterProcess {
public:
    CrashWriterProcess(const char *kind, const QString &path);
    ~CrashWriterProcess();
    CrashWriterProcess(const CrashWriterProcess &) = delete;
    CrashWriterProcess &operator=(const CrashWriterProcess &) = delete;

    bool started() const { return pid_ > 0; }
    // Asks for a writer process that runs the steps from `firstStep` on ("started PID" follows).
    bool startWriter(qint64 firstStep);
    // SIGKILL to a writer process, then asks for it to be reaped: the lines it wrote before it
    // died all come before "reaped PID".
    bool killWriter(pid_t writer);
    // The next line, waiting for it until the deadline; nullopt at the end of the output or
    // when the deadline passed first.
    std::optional<ProgressLine> nextLine(const QDeadlineTimer &deadline);

private:
    bool command(const QByteArray &line);

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    QByteArray pending_;
};

} // namespace crash
