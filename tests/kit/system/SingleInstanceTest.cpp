#include "kit/core/ThreadHandOff.h"
#include "kit/system/SingleInstance.h"

#include "support/ProcessEvents.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

// Two holders of one folder in this process (the lock counts the process as its own holder
// only through the object that took it); the second one's blocking requests run on a thread,
// so that the first can answer on the main thread.

namespace {

// Runs `fn` on a thread of its own while the main thread handles events; waits for its end.
void onAnInstanceThread(const std::function<void()> &fn)
{
    const kit::ThreadHandOff handOff; // what fn writes is read here after the wait
    std::unique_ptr<QThread> thread;
    handOff.send([&](auto task) {
        thread.reset(QThread::create(std::move(task)));
        thread->start();
    }, fn);
    kit::test::waitFor([&] { return thread->isFinished(); });
    thread->wait();
    handOff.joined();
}

// What a peer gets for sending `bytes`: the answer, until the holder closes.
QByteArray askHolder(const QString &socketPath, const QByteArray &bytes)
{
    QByteArray answer;
    onAnInstanceThread([&] {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (!socket.waitForConnected(3000)) return;
        socket.write(bytes);
        socket.waitForBytesWritten(3000);
        while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(3000)) answer += socket.readAll();
        answer += socket.readAll();
    });
    return answer;
}

class SingleInstanceTest : public ::testing::TestWithParam<bool> {
protected:
    // A short folder path keeps the socket in the folder; a long one moves it to the runtime folder.
    QString folder() const
    {
        return GetParam() ? dir.filePath(QString(120, QLatin1Char('f'))) : dir.filePath(QStringLiteral("data"));
    }
    QTemporaryDir dir;
};

} // namespace

TEST_P(SingleInstanceTest, ASecondHolderIsRefusedAndCanOnlyAskForTheWindow)
{
    kit::SingleInstance first(folder());
    ASSERT_EQ(first.acquire(), kit::SingleInstance::Acquired) << qPrintable(first.errorText());
    int raised = 0;
    QObject::connect(&first, &kit::SingleInstance::raiseRequested, [&] { ++raised; });
    EXPECT_EQ(kit::test::posixMode(first.socketPath()), 0600);
    EXPECT_EQ(kit::test::posixMode(folder()), 0700);
    EXPECT_EQ(first.socketPath().startsWith(folder()), !GetParam());

    kit::SingleInstance second(folder());
    EXPECT_EQ(second.acquire(), kit::SingleInstance::HeldByAnother);
    EXPECT_FALSE(second.isHolder());
    EXPECT_EQ(second.holderProcessId(), QCoreApplication::applicationPid());
    EXPECT_EQ(second.socketPath(), first.socketPath());

    bool answered = false;
    onAnInstanceThread([&] { answered = second.requestRaise(); });
    EXPECT_TRUE(answered);
    EXPECT_EQ(raised, 1);

    // Nothing but the one request is taken.
    for (const QByteArray &request : {QByteArray("quit\n"), QByteArray("raise now\n"), QByteArray(200, 'r')})
        EXPECT_EQ(askHolder(first.socketPath(), request), QByteArray()) << request.constData();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(askHolder(first.socketPath(), "raise\n"), "raised\n");
    EXPECT_EQ(raised, 2);
}

TEST_P(SingleInstanceTest, TheFolderIsFreeOnceItsHolderIsGone)
{
    auto first = std::make_unique<kit::SingleInstance>(folder());
    ASSERT_EQ(first->acquire(), kit::SingleInstance::Acquired);
    const QString socket = first->socketPath();
    first.reset();
    EXPECT_FALSE(QFile::exists(socket));

    {
        kit::SingleInstance second(folder());
        bool answered = true;
        onAnInstanceThread([&] { answered = second.requestRaise(500); });
        EXPECT_FALSE(answered) << "nobody listens";
        EXPECT_EQ(second.acquire(), kit::SingleInstance::Acquired);
    }
    // A socket file left by a holder that died does not stop the next one from listening.
    QFile stale(socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    kit::SingleInstance third(folder());
    ASSERT_EQ(third.acquire(), kit::SingleInstance::Acquired);
    EXPECT_EQ(askHolder(socket, "raise\n"), "raised\n");
}

INSTANTIATE_TEST_SUITE_P(SocketPlace, SingleInstanceTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "LongFolderPath" : "ShortFolderPath"; });
