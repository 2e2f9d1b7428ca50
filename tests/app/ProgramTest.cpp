#include "support/ProcessEvents.h"
#include "support/SandboxProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The real belvix program, started as a person would start it against the sandbox (under the
// offscreen platform), driven only through its widgets by the probe preloaded into it.

namespace {

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        QFile info(dir.filePath(QStringLiteral("sandbox.json")));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(QJsonDocument(sandbox.info()).toJson(QJsonDocument::Compact) + '\n');
        infoPath = info.fileName();
    }

    // Runs belvix with `arguments` and the probe in `mode` until it ends; its exit code.
    int run(const QStringList &arguments, const QString &mode)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(BELVIX_PROBE_PRELOAD));
        env.insert(QStringLiteral("BELVIX_PROBE"), mode);
        env.remove(QStringLiteral("BELVIX_SANDBOX_INFO"));
        env.remove(QStringLiteral("BELVIX_HOME"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(BELVIX_PROGRAM), arguments);
        if (!program.waitForStarted()) return -1;
        kit::test::waitFor([&] { return program.state() == QProcess::NotRunning; }, 60000);
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        const QString err = QString::fromUtf8(program.readAllStandardError());
        for (const QString &line : err.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("belvix-probe: "))) probe << line.mid(14);
        output = err;
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    }

    kit::test::SandboxProcess sandbox;
    QTemporaryDir dir;
    QString infoPath;
    QStringList probe;
    QString output;
};

} // namespace

TEST_F(Program, SignsInWithTheDemoAccountThroughItsWidgetsAndQuitsCleanly)
{
    const QStringList arguments{QStringLiteral("--sandbox-info"), infoPath, QStringLiteral("--data-dir"),
                                dir.filePath(QStringLiteral("data"))};
    const QString signIn = QStringLiteral("sign-in:%1:%2")
                               .arg(kit::test::SandboxProcess::demoUserName(), kit::test::SandboxProcess::demoPassword());
    // A new installation: the guide first, then the login page over it, then the main page.
    EXPECT_EQ(run(arguments, signIn), 0) << qPrintable(output.right(3000));
    EXPECT_EQ(probe, (QStringList{"started", "guide", "login-page", "signing-in", "main-page", "quit"}));
    // Both sign-ins reached the servers through the program.
    EXPECT_TRUE(sandbox.merchant(kit::test::SandboxProcess::demoUserId()).value("hasAccessToken").toBool());

    // Launched again, the merchant is still signed in: the main page at once.
    probe.clear();
    EXPECT_EQ(run(arguments, signIn), 0) << qPrintable(output.right(3000));
    EXPECT_EQ(probe, (QStringList{"started", "main-page", "quit"}));
}

TEST_F(Program, RefusesSandboxInformationThatNamesAnotherHost)
{
    QFile info(dir.filePath(QStringLiteral("elsewhere.json")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(R"({"api":"http://192.0.2.1:80","account":"https://192.0.2.1","staticPages":"http://192.0.2.1/"})");
    info.close();
    EXPECT_EQ(run({QStringLiteral("--sandbox-info"), info.fileName()}, QString()), 2);
    EXPECT_TRUE(output.contains(QLatin1String("not a loopback address"))) << qPrintable(output);
}
