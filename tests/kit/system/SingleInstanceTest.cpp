#include "kit/core/ThreadHandOff.h"
#include "kit/system/SingleInstance.h"

#include "support/ManualTime.h"
#include "support/ProcessEvents.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSemaphore>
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

// A peer on a thread of its own that connects, sends `bytes` (at once, or only at send()) and
// reads the answer until the holder closes, while the main thread drives the holder: what the
// peer sends waits unread in the socket until the holder's events are handled.
class Peer {
public:
    Peer(const QString &socketPath, const QByteArray &bytes, bool later = false)
    {
        handOff_.send([this](auto task) {
            thread_.reset(QThread::create(std::move(task)));
            thread_->start();
        }, [this, socketPath, bytes, later] {
            QLocalSocket socket;
            socket.connectToServer(socketPath);
            if (later) cue_.acquire();
            if (socket.waitForConnected(3000)) {
                socket.write(bytes);
                socket.waitForBytesWritten(3000);
            }
            sent_.release();
            while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(3000)) answer_ += socket.readAll();
            answer_ += socket.readAll();
        });
        if (!later) sent_.acquire();
    }
    ~Peer() { answer(); }
    // Sends the bytes held back; returns once they are in the socket.
    void send()
    {
        cue_.release();
        sent_.acquire();
    }
    // Handles the holder's events until the peer is done; what it was answered.
    QByteArray answer()
    {
        kit::test::waitFor([&] { return thread_->isFinished(); });
        thread_->wait();
        handOff_.joined();
        return answer_;
    }

private:
    const kit::ThreadHandOff handOff_;
    std::unique_ptr<QThread> thread_;
    QSemaphore cue_;
    QSemaphore sent_;
    QByteArray answer_;
};

// Whether `holder` took a connection that is still open.
bool holdsAConnection(const kit::SingleInstance &holder)
{
    for (const QLocalSocket *socket : holder.findChildren<QLocalSocket *>())
        if (socket->state() == QLocalSocket::ConnectedState) return true;
    return false;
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

// A start that asked in time is answered whatever the running program does meanwhile: busy for
// longer than the cut-off (its window drawn on a loaded machine), or ending the moment its
// window came up (the merchant quits it). Otherwise the start tells the merchant to quit a
// program that did come to the front.
TEST_P(SingleInstanceTest, AStartThatAskedIsAnsweredHoweverTheHolderFares)
{
    kit::test::ManualTime time; // the cut-off's clock
    enum class Fare { BusyBeforeReading, BusyWhileRaising, EndsRightAfterRaising };
    const struct {
        const char *name;
        Fare fare;
    } cases[] = {
        {"busy past the cut-off after taking the connection, the request come meanwhile", Fare::BusyBeforeReading},
        {"busy past the cut-off while raising its window", Fare::BusyWhileRaising},
        {"ends before its event loop turns again after raising", Fare::EndsRightAfterRaising},
    };
    for (const auto &c : cases) {
        auto holder = std::make_unique<kit::SingleInstance>(folder());
        ASSERT_EQ(holder->acquire(), kit::SingleInstance::Acquired) << c.name;
        bool raised = false;
        QObject::connect(holder.get(), &kit::SingleInstance::raiseRequested, [&] {
            raised = true;
            if (c.fare == Fare::BusyWhileRaising) time.advance(3);
        });
        const bool busyBeforeReading = c.fare == Fare::BusyBeforeReading;
        Peer peer(holder->socketPath(), "raise\n", busyBeforeReading);
        if (busyBeforeReading) {
            // The connection taken, and the request come while the holder does other work.
            ASSERT_TRUE(kit::test::waitFor([&] { return holdsAConnection(*holder); })) << c.name;
            peer.send();
            time.advance(3);
        }
        if (c.fare == Fare::EndsRightAfterRaising) {
            // One turn of the event loop at a time, and none after the raise's.
            ASSERT_TRUE(kit::test::spinUntil([&] { return raised; })) << c.name;
            holder.reset();
        }
        EXPECT_EQ(peer.answer(), "raised\n") << c.name;
        EXPECT_TRUE(raised) << c.name;
    }
}

TEST_P(SingleInstanceTest, AConnectionThatSaysNothingIsCutAfterTwoSeconds)
{
    kit::test::ManualTime time;
    kit::SingleInstance holder(folder());
    ASSERT_EQ(holder.acquire(), kit::SingleInstance::Acquired);
    int raised = 0;
    QObject::connect(&holder, &kit::SingleInstance::raiseRequested, [&] { ++raised; });
    Peer silent(holder.socketPath(), {});
    ASSERT_TRUE(kit::test::waitFor([&] { return holdsAConnection(holder); }));
    time.advance(1.9);
    kit::test::drainEvents();
    EXPECT_TRUE(holdsAConnection(holder)) << "cut before its time";
    time.advance(0.1);
    EXPECT_FALSE(holdsAConnection(holder)) << "a connection that said nothing stays open";
    EXPECT_EQ(silent.answer(), QByteArray());
    EXPECT_EQ(raised, 0);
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
