#include "ProgramRunner.h"

#include "support/SandboxProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The same merchant in two real belvix programs, each with a data folder of its own, against
// one sandbox: the earlier program learns of the later sign-in from the push gateway at once.

namespace {

using kit::test::SandboxProcess;

// A running program under the probe, keeping every line its probe wrote.
struct Running {
    std::unique_ptr<QProcess> process;
    QStringList probe;
    QByteArray pending; // a line not yet ended

    // Waits until the probe wrote `line`.
    bool waitFor(const QString &line)
    {
        return kit::test::waitFor(
            [&] {
                pending += process->readAllStandardError();
                for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
                    const QString text = QString::fromUtf8(pending.left(end));
                    pending.remove(0, end + 1);
                    if (text.startsWith(QLatin1String("belvix-probe: "))) probe << text.mid(14);
                }
                return probe.contains(line);
            },
            90000);
    }
    void quit()
    {
        process->write("quit\n");
        process->waitForBytesWritten(1000);
    }
};

class SignedInElsewhere : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.start()) << qPrintable(sandbox.errorText());
        infoPath = apptest::writeSandboxInfo(sandbox, dir);
        ASSERT_FALSE(infoPath.isEmpty());
    }

    // A program on its own data folder, signing the demo merchant in and staying.
    Running start(const QString &folder)
    {
        const QStringList arguments{QStringLiteral("--sandbox-info"), infoPath, QStringLiteral("--data-dir"), dir.filePath(folder)};
        return {runner.start(arguments,
                             QStringLiteral("bids:%1:%2").arg(SandboxProcess::demoUserName(), SandboxProcess::demoPassword()),
                             {{QStringLiteral("BELVIX_PROBE_DEADLINE_MS"), QStringLiteral("180000")}}),
                {}, {}};
    }

    SandboxProcess sandbox;
    QTemporaryDir dir;
    QString infoPath;
    apptest::ProgramRunner runner;
};

} // namespace

TEST_F(SignedInElsewhere, TheEarlierProgramShowsTheNoticeAndSignsOutAsSoonAsTheOtherRegisters)
{
    Running first = start(QStringLiteral("first"));
    ASSERT_TRUE(first.waitFor(QStringLiteral("main-page"))) << qPrintable(first.probe.join('\n'));
    ASSERT_TRUE(kit::test::waitFor([&] { return sandbox.pushDevices().size() == 1; }, 60000)) << "the first program's channel";
    const QStringList firstDevice = sandbox.pushDevices();

    // The same merchant signs in with another program: once its channel registers, the first
    // is told, without a tap or a call of its own, and its notice's "确定" (the probe takes
    // it) leads to the login page.
    Running second = start(QStringLiteral("second"));
    ASSERT_TRUE(second.waitFor(QStringLiteral("main-page"))) << qPrintable(second.probe.join('\n'));
    EXPECT_TRUE(first.waitFor(QStringLiteral("dismissed 账号在其他手机登录，您已被迫下线。请注意密码安全。")))
        << qPrintable(first.probe.join('\n'));
    EXPECT_TRUE(first.waitFor(QStringLiteral("signed-out"))) << qPrintable(first.probe.join('\n'));
    const QStringList devices = sandbox.pushDevices();
    EXPECT_EQ(devices.size(), 1);
    EXPECT_NE(devices, firstDevice) << "only the second program is left to receive bids";
    EXPECT_FALSE(second.probe.contains(QStringLiteral("signed-out")));

    first.quit();
    second.quit();
    EXPECT_EQ(runner.finish(*first.process), 0) << qPrintable(runner.output.right(3000));
    EXPECT_EQ(runner.finish(*second.process), 0) << qPrintable(runner.output.right(3000));
}
