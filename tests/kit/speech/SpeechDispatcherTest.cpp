#include "kit/speech/SpeechDispatcherBackend.h"
#include "kit/speech/SpeechThreadBackend.h"
#include "kit/speech/SystemSpeechEngine.h"
#include "support/PrivateSpeechServer.h"
#include "support/ProcessEvents.h"
#include "support/SilentSpeechServer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

// The system's speech against a speech-dispatcher server of the test's own, whose voice makes
// no sound and speaks each message until the test lets it end, while another program (a screen
// reader) speaks through the same server.

namespace {

using kit::test::PrivateSpeechServer;
using kit::test::waitFor;

// Sets (or, with nullopt, removes) an environment variable for its scope.
class SetVariable {
public:
    SetVariable(const char *name, std::optional<QByteArray> value)
        : name_(name), hadValue_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        if (value) qputenv(name, *value);
        else qunsetenv(name);
    }
    ~SetVariable()
    {
        if (hadValue_) qputenv(name_, previous_);
        else qunsetenv(name_);
    }

private:
    const char *name_;
    bool hadValue_;
    QByteArray previous_;
};

class SpeechServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.start()) {
            if (server.isMissing()) GTEST_SKIP() << qPrintable(server.errorText());
            FAIL() << qPrintable(server.errorText());
        }
        reader.setProcessEnvironment(server.environment());
        // Said as important: the server queues the app's text behind it rather than cutting in.
        reader.start(QStringLiteral("spd-say"), {QStringLiteral("--wait"), QStringLiteral("--priority"), QStringLiteral("important"),
                                                QStringLiteral("--language"), QStringLiteral("zh"), QStringLiteral("屏幕阅读器")});
        ASSERT_TRUE(waitFor([&] { return server.spoken() == QStringList{"屏幕阅读器"}; })) << "the screen reader speaks";
        // The app's speaker as the speech thread makes it, here on the test's thread: each call
        // has reached the server when it returns.
        speaker = kit::SystemSpeechEngine::systemSpeaker();
        ASSERT_TRUE(speaker);
        speaker->setReports({[this](quint64 id) { reports << QStringLiteral("began %1").arg(id); },
                             [this](quint64 id, const kit::Error &e) { reports << QStringLiteral("finished %1 %2").arg(id).arg(e.code); }});
    }
    void TearDown() override
    {
        speaker.reset();
        if (reader.state() != QProcess::NotRunning) {
            reader.kill();
            reader.waitForFinished();
        }
    }

    PrivateSpeechServer server;
    QProcess reader;
    std::unique_ptr<kit::SpeechBackend> speaker;
    QStringList reports;
};

} // namespace

// A muted card stops the app's voice, and only the app's: the screen reader goes on to its end.
// The app speaks again at once, and what it stopped never comes back.
TEST_F(SpeechServer, StoppingTheAppsVoiceLeavesOtherProgramsSpeaking)
{
    speaker->say(1, QStringLiteral("新订单")); // waits behind the screen reader
    speaker->stop();
    bool released = false;
    ASSERT_TRUE(waitFor([&] {
        released = released || server.release();
        return server.spoken().contains(QStringLiteral("end"));
    })) << "the screen reader was cut off: " << qPrintable(server.spoken().join(", "));
    ASSERT_TRUE(waitFor([&] { return reader.state() == QProcess::NotRunning; }));
    EXPECT_EQ(reader.exitCode(), 0);

    speaker->say(2, QStringLiteral("第二条"));
    ASSERT_TRUE(waitFor([&] { return reports.contains(QStringLiteral("began 2")) && server.spoken().size() == 3; }));
    EXPECT_EQ(server.spoken(), (QStringList{"屏幕阅读器", "end", "第二条"}));
    EXPECT_EQ(reports, QStringList{"began 2"}) << "a stopped utterance reports nothing";
}

// The speech server's start with a stand-in for speech-dispatcher (a shell script), in a runtime
// folder where no server answers.
class SpeechServerStart : public ::testing::Test {
protected:
    // Makes the stand-in run `body`; the path it is started by.
    void standIn(const QString &body)
    {
        ASSERT_TRUE(dir.isValid());
        QFile script(command);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\n%1\n").arg(body).toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir dir;
    const QString command = dir.filePath(QStringLiteral("speech-dispatcher"));
    const SetVariable cmd{"SPEECHD_CMD", command.toLocal8Bit()};
    const SetVariable address{"SPEECHD_ADDRESS", std::nullopt};
    const SetVariable runtime{"XDG_RUNTIME_DIR", dir.path().toLocal8Bit()};
};

// A speech server that never finishes starting (seen on a loaded machine) holds up neither the
// speech thread's end nor, with it, the program's exit: the start is given up and stopped.
TEST_F(SpeechServerStart, AServerThatNeverStartsDoesNotHoldUpTheEnd)
{
    const QString pidFile = dir.filePath(QStringLiteral("spawned.pid"));
    standIn(QStringLiteral("echo $$ > '%1'\nexec sleep 600").arg(pidFile));
    {
        kit::SpeechThreadBackend speech([] { return kit::SpeechDispatcherBackend::create(); });
        ASSERT_TRUE(waitFor([&] { return QFile(pidFile).size() > 0; })) << "the server's start was not tried";
        speech.shutDown(); // hung here, for as long as the start took, before
    }
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    EXPECT_NE(::kill(pid.readAll().trimmed().toInt(), 0), 0) << "the starting server was left running";
}

// A speech server that takes the connection and then never answers (seen now and then with the
// real one) holds up neither the speech thread's end nor, with it, the program's exit: the thread
// is left behind in the server's call.
TEST_F(SpeechServerStart, AServerThatNeverAnswersDoesNotHoldUpTheEnd)
{
    kit::test::SilentSpeechServer server(dir.path(), kit::test::SilentSpeechServer::KeepWaiting, 20000);
    ASSERT_TRUE(server.listening());
    {
        kit::SpeechThreadBackend speech([] { return kit::SpeechDispatcherBackend::create(); });
        ASSERT_TRUE(waitFor([&] { return server.clientWaits(); })) << "the app did not reach the server";
        speech.say(1, QStringLiteral("新订单"));
        speech.shutDown();
    }
    EXPECT_FALSE(server.hungUp()) << "the end waited until the server hung up";
}

// A server that hangs up in the middle of the handshake is no server: the app goes on without
// it (the client library's own calls for the client id and the voice list crashed on that).
TEST_F(SpeechServerStart, AServerThatHangsUpAtTheFirstCommandIsNoServer)
{
    kit::test::SilentSpeechServer server(dir.path(), kit::test::SilentSpeechServer::HangUp);
    ASSERT_TRUE(server.listening());
    QString why;
    EXPECT_EQ(kit::SpeechDispatcherBackend::create(&why), nullptr);
    EXPECT_EQ(why, QStringLiteral("the server named no client id"));
}

// A server the app starts runs below the app's priority, in a session and so a scheduling group
// of its own at the group's lowest priority: its start takes a good part of a second of
// processor, and a bid's card that comes meanwhile must not wait for it (a niceness alone counts
// only against the app's own threads, in the app's group).
TEST_F(SpeechServerStart, TheServerRunsBelowTheAppsPriority)
{
    const QString niceFile = dir.filePath(QStringLiteral("niceness"));
    const QString sessionFile = dir.filePath(QStringLiteral("session"));
    const QString groupFile = dir.filePath(QStringLiteral("group"));
    // Reports its niceness, session and group, and fails to start: the app then goes on without a
    // server. (Field 6 of stat is the session; the script's name has no space.)
    standIn(QStringLiteral("nice > '%1'\ncut -d' ' -f6 /proc/$$/stat > '%2'\n"
                           "cat /proc/$$/autogroup > '%3' 2>/dev/null\nexit 1")
                .arg(niceFile, sessionFile, groupFile));
    QString why;
    EXPECT_EQ(kit::SpeechDispatcherBackend::create(&why), nullptr);
    EXPECT_FALSE(why.isEmpty());
    const auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    };
    ASSERT_FALSE(read(niceFile).isEmpty()) << "the server's start was not tried";
    errno = 0;
    const int own = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    EXPECT_EQ(read(niceFile).toInt(), std::min(own + 10, 19));
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), own) << "the app's own priority is left as it was";
    EXPECT_NE(read(sessionFile).toLong(), long(getsid(0))) << "the server shares the app's session";
    // "/autogroup-N nice K", where the kernel groups by session.
    const QByteArray ownGroup = read(QStringLiteral("/proc/self/autogroup"));
    if (!ownGroup.isEmpty()) {
        EXPECT_NE(read(groupFile).split(' ').value(0).toStdString(), ownGroup.split(' ').value(0).toStdString());
        EXPECT_TRUE(read(groupFile).endsWith(" nice 19")) << read(groupFile).constData();
    }
}
