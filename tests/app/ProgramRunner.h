#pragma once

#include "support/ProcessEvents.h"
#include "support/SandboxProcess.h"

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
// Main thread only.
class ProgramRunner {
public:
    explicit ProgramRunner(QString program = QStringLiteral(BELVIX_PROGRAM)) : program_(std::move(program)) {}

    // Starts the program with `arguments` and the probe in `mode` (none when empty), with
    // `extra` added to its environment.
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
        for (const auto &[name, value] : extra) env.insert(name, value);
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
    // Waits for the end of `process` (killing it past the deadline); its exit code. `output`
    // holds what it wrote, `probe` gains its probe's further lines.
    int finish(QProcess &process)
    {
        kit::test::waitFor([&] { return process.state() == QProcess::NotRunning; }, 60000);
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        const QString err = QString::fromUtf8(process.readAllStandardError());
        for (const QString &line : err.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("belvix-probe: "))) probe << line.mid(14);
        output = QString::fromUtf8(process.readAllStandardOutput()) + err;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }
    // Runs the program until it ends; its exit code.
    int run(const QStringList &arguments, const QString &mode)
    {
        const auto process = start(arguments, mode);
        if (!process->waitForStarted()) return -1;
        return finish(*process);
    }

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
