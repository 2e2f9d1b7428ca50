#pragma once

#include "support/ProcessEvents.h"
#include "support/SandboxProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>

namespace apptest {

// Starts a belvix program (the build's, or an installed copy) as a person would, under the
// offscreen platform, with the probe preloaded in a mode (tests/app/probe/ProgramProbe.cpp),
// and collects what it says.
//
//   ProgramRunner runner;
//   auto first = runner.start({"--data-dir", dir}, "minimise");
//   ASSERT_TRUE(runner.waitForProbe(*first, "minimised"));
//   EXPECT_EQ(runner.finish(*first), 0);
//   EXPECT_EQ(runner.probe, QStringList{"raised"});
//
// A program that has not ended by the deadline is reported with what its threads were doing
// (their stacks, from gdb) at the end of `output`, then killed.
//
// Main thread only.
class ProgramRunner {
public:
    explicit ProgramRunner(QString program = QStringLiteral(BELVIX_PROGRAM)) : program_(std::move(program)) {}

    // Starts the program with `arguments` and the probe in `mode` (none when empty), with
    // `extra` added to its environment (a null value takes the variable out of it).
    std::unique_ptr<QProcess> start(const QStringList &arguments, const QString &mode,
                                    const QList<std::pair<QString, QString>> &extra = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(BELVIX_PROBE_PRELOAD));
        env.insert(QStringLiteral("BELVIX_PROBE"), mode);
        env.remove(QStringLiteral("BELVIX_SANDBOX_INFO"));
        env.remove(QStringLiteral("BELVIX_HOME"));
        env.remove(QStringLiteral("BELVIX_RESOURCES"));
        for (const auto &[name, value] : extra) {
            if (value.isNull()) env.remove(name);
            else env.insert(name, value);
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->start(program_, arguments);
        return process;
    }
    // Waits until the probe of `process` reported `line` (what it read is gone for finish()).
    static bool waitForProbe(QProcess &process, const QString &line)
    {
        QByteArray seen;
        return kit::test::waitFor([&] {
            seen += process.readAllStandardError();
            return seen.contains(("belvix-probe: " + line + '\n').toUtf8());
        });
    }
    // Waits for the end of `process`; its exit code. Past the deadline the process is reported
    // (at the end of `output`) and killed, and the code is -2, as for one that crashed.
    // `output` holds what it wrote, `probe` gains its probe's further lines.
    int finish(QProcess &process, int deadlineMs = kDeadlineMs)
    {
        kit::test::waitFor([&] { return process.state() == QProcess::NotRunning; }, deadlineMs);
        QString hung;
        if (process.state() != QProcess::NotRunning) {
            hung = QStringLiteral("\n--- the program did not end within %1 ms; its threads ---\n%2")
                       .arg(deadlineMs)
                       .arg(threadStacks(process.processId()));
            process.kill();
            process.waitForFinished();
        }
        const QString err = QString::fromUtf8(process.readAllStandardError());
        for (const QString &line : err.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("belvix-probe: "))) probe << line.mid(14);
        output = QString::fromUtf8(process.readAllStandardOutput()) + err + hung;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }
    // Runs the program until it ends, with `extra` added to its environment; its exit code.
    int run(const QStringList &arguments, const QString &mode, const QList<std::pair<QString, QString>> &extra = {},
            int deadlineMs = kDeadlineMs)
    {
        const auto process = start(arguments, mode, extra);
        if (!process->waitForStarted()) return -1;
        return finish(*process, deadlineMs);
    }

    // Where each thread of the running process `pid` is: the stacks gdb shows, or, when gdb
    // cannot attach, each thread's name and kernel state.
    static QString threadStacks(qint64 pid)
    {
        QProcess gdb;
        gdb.setProcessChannelMode(QProcess::MergedChannels);
        gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"), QStringLiteral("-nx"),
                                           QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
        if (!gdb.waitForFinished(120000)) {
            gdb.kill();
            gdb.waitForFinished();
        }
        const QString said = QString::fromLocal8Bit(gdb.readAll()).trimmed();
        QStringList stacks;
        for (const QString &line : said.split(u'\n'))
            if (line.startsWith(QLatin1String("Thread ")) || line.startsWith(u'#')) stacks << line;
        if (!stacks.isEmpty()) return stacks.join(u'\n') + u'\n';
        QString states = QStringLiteral("(gdb showed no stacks: %1)\n").arg(said.isEmpty() ? gdb.errorString() : said.right(500));
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString &thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const auto read = [&](const char *name) {
                QFile file(tasks + u'/' + thread + u'/' + QLatin1String(name));
                return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed() : QString();
            };
            states += QStringLiteral("thread %1 \"%2\": %3, waiting in %4\n%5\n")
                          .arg(thread, read("comm"), read("stat").section(u')', 1).trimmed().section(u' ', 0, 0), read("wchan"),
                               read("stack"));
        }
        return states;
    }

    static constexpr int kDeadlineMs = 60000;

    QStringList probe;
    QString output;

private:
    QString program_;
};

// Writes the sandbox's JSON line into `folder` for a program's --sandbox-info; the file's path,
// empty when it could not be written.
inline QString writeSandboxInfo(const kit::test::SandboxProcess &sandbox, const QTemporaryDir &folder)
{
    QFile info(folder.filePath(QStringLiteral("sandbox.json")));
    if (!info.open(QIODevice::WriteOnly) || info.write(QJsonDocument(sandbox.info()).toJson(QJsonDocument::Compact) + '\n') < 0)
        return {};
    return info.fileName();
}

} // namespace apptest
