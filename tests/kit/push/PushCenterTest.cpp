/*
 * Tests PushCenter with a temp root for files, a manual clock whose runDue() runs scheduled work,
 * and a manual application lifecycle. They cover a device token that is random, kept in a private
 * file across launches, and replaced when that file is damaged or cannot be kept. Further checks
 * deliver notifications with the current application state and keep the first notification that
 * arrives before any receiver as the launch notification. The last test accepts only a wss gateway
 * with a sign-in when starting the channel.
 */
#include "kit/push/PushCenter.h"
#include "kit/push/PushError.h"
#include "support/ManualLifecycle.h"
#include "support/ManualTime.h"
#include "support/TempRoot.h"
#include "support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using namespace kit;

namespace {

// Records every callback in arrival order, so tests can compare whole lists.
struct CenterReceiver : PushReceiver {
    void didRegisterForRemoteNotifications(const QByteArray &token) override { tokens << token; }
    void didFailToRegisterForRemoteNotifications(const Error &e) override { failures << e; }
    void didReceiveRemoteNotification(const QVariantMap &payload, ApplicationState state) override
    {
        received << payload;
        states << state;
    }
    QList<QByteArray> tokens;
    QList<Error> failures;
    QList<QVariantMap> received;
    QList<ApplicationState> states;
};

class PushCenterTest : public ::testing::Test {
protected:
    test::TempRoot root;
    test::ManualTime time;
    test::ManualLifecycle life;
    CenterReceiver receiver;
};

TEST_F(PushCenterTest, TheDeviceTokenIsPrivateRandomAndKeptAcrossLaunches)
{
    QByteArray first;
    {
        PushCenter push;
        push.setReceiver(&receiver);
        // The token arrives on a later turn, so only runDue() delivers it; the types mask 7 is
        // kept as given.
        push.registerForRemoteNotifications(7);
        EXPECT_TRUE(receiver.tokens.isEmpty()); // on a later turn
        time.runDue();
        ASSERT_EQ(receiver.tokens.size(), 1);
        first = receiver.tokens.first();
        EXPECT_EQ(first.size(), PushCenter::kTokenBytes);
        EXPECT_NE(first, QByteArray(PushCenter::kTokenBytes, '\0'));
        EXPECT_EQ(push.registeredTypes(), 7);
    }
    // The token file is owner-only (0600) inside an owner-only folder (0700) under the test's
    // root.
    EXPECT_EQ(test::posixMode(PushCenter::tokenPath()), 0600);
    EXPECT_EQ(test::posixMode(QFileInfo(PushCenter::tokenPath()).path()), 0700);
    EXPECT_TRUE(PushCenter::tokenPath().startsWith(root.path()));

    // A new center reads the stored token instead of making one.
    PushCenter relaunched;
    EXPECT_EQ(relaunched.deviceToken(), first);

    // A damaged file gives way to a new token rather than a short one.
    QFile f(PushCenter::tokenPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("short");
    f.close();
    // The five stored bytes are shorter than kTokenBytes, so this center discards them and makes a
    // fresh token.
    const QByteArray renewed = PushCenter().deviceToken();
    EXPECT_EQ(renewed.size(), PushCenter::kTokenBytes);
    EXPECT_NE(renewed, first);
}

// A token that cannot be kept (a file there that cannot be read, a folder that cannot be made)
// serves the run all the same: the channel starts with it, and what is in the way is left as it
// is and noted once; the next launch makes another.
TEST_F(PushCenterTest, ATokenThatCannotBeKeptServesTheRun)
{
    // Each way names what blocks the token, the path whose fingerprint must stay unchanged, and a
    // step that puts the block in place.
    const struct {
        const char *name;
        QString inTheWay;
        std::function<bool()> block;
    } ways[] = {
        {"a folder for the token file", PushCenter::tokenPath(),
         [] { return test::makeUnreadable(PushCenter::tokenPath(), test::Unreadable::Folder); }},
        {"a socket for the token file", PushCenter::tokenPath(),
         [] { return test::makeUnreadable(PushCenter::tokenPath(), test::Unreadable::Socket); }},
        {"the token file's mode", PushCenter::tokenPath(),
         [] {
             return Paths::writePrivateFile(PushCenter::tokenPath(), QByteArray(PushCenter::kTokenBytes, 'k')) &&
                    test::makeUnreadable(PushCenter::tokenPath(), test::Unreadable::NoPermission);
         }},
        {"a file for the Library folder", Paths::library(),
         [] {
             QFile blocker(Paths::library());
             return blocker.open(QIODevice::WriteOnly);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        test::FileModesBind bind;
        ASSERT_TRUE(bind.binds());
        // Clears the Library folder or file and installs a fresh UnreadableFiles registry, so each
        // case starts empty and the count of 1 below is exact.
        QDir(Paths::library()).removeRecursively();
        QFile::remove(Paths::library());
        UnreadableFiles::replace(std::make_shared<UnreadableFiles>());
        ASSERT_TRUE(way.block());
        // Taken before launch, to show afterwards that the blocking item was left untouched.
        const QString before = test::fingerprint(way.inTheWay);

        QByteArray token;
        {
            CenterReceiver launched;
            PushCenter push;
            push.setReceiver(&launched);
            push.registerForRemoteNotifications(7);
            time.runDue();
            ASSERT_EQ(launched.tokens.size(), 1);
            token = launched.tokens.first();
            EXPECT_EQ(token.size(), PushCenter::kTokenBytes);
            EXPECT_EQ(push.deviceToken(), token) << "one token for the run";
            // An unset Error reads as false, so the channel starts with the token that could not
            // be kept.
            EXPECT_FALSE(push.startChannel(QUrl("wss://127.0.0.1:1/push"), "10001", "UID=10001"));
            push.stopChannel();
        }
        EXPECT_EQ(test::fingerprint(way.inTheWay), before);
        EXPECT_EQ(UnreadableFiles::shared()->entries().size(), 1);
        // This relaunch still cannot read the token, so it makes another; the registry still holds
        // one entry.
        EXPECT_NE(PushCenter().deviceToken(), token) << "the next launch makes another";
        EXPECT_EQ(UnreadableFiles::shared()->entries().size(), 1) << "noted once";
    }
}

TEST_F(PushCenterTest, DeliversWithTheApplicationsStateAtThatMoment)
{
    PushCenter push;
    push.setReceiver(&receiver);
    const QVariantMap payload{{"aps", QVariantMap{}}, {"extMap", QVariantMap{{"type", 103}}}};
    // Each deliver() reads the lifecycle state at the moment it runs, so the states come back in
    // the order they were set.
    for (ApplicationState s : {ApplicationState::Active, ApplicationState::Inactive, ApplicationState::Background}) {
        life.moveTo(s);
        push.deliver(payload);
    }
    EXPECT_EQ(receiver.received, QList<QVariantMap>(3, payload));
    EXPECT_EQ(receiver.states, (QList<ApplicationState>{ApplicationState::Active, ApplicationState::Inactive, ApplicationState::Background}));
}

// With no receiver set, the first notification is kept as the launch notification and later ones
// are dropped. Once a receiver has been set and later destroyed, notifications are dropped too,
// rather than kept.
TEST_F(PushCenterTest, TheFirstNotificationBeforeAnyReceiverIsTheLaunchNotification)
{
    PushCenter push;
    const QVariantMap first{{"aps", QVariantMap{}}, {"id", "1"}};
    push.deliver(first);
    push.deliver({{"aps", QVariantMap{}}, {"id", "2"}}); // dropped: one launch notification
    {
        CenterReceiver shortLived;
        push.setReceiver(&shortLived);
        push.deliver({{"id", "3"}});
        EXPECT_EQ(shortLived.received.size(), 1);
    }
    push.deliver({{"id", "4"}}); // the receiver is gone: dropped, not a launch notification
    // takeLaunchOptions() hands the options over and clears them, which the next line checks.
    EXPECT_EQ(life->takeLaunchOptions(), (QVariantMap{{ApplicationLifecycle::kRemoteNotificationKey, first}}));
    EXPECT_TRUE(life->launchOptions().isEmpty());
}

TEST_F(PushCenterTest, TheChannelOnlyStartsForAWssGatewayWithASignIn)
{
    PushCenter push;
    const struct {
        const char *gateway;
        const char *userId;
        const char *ppu;
        qint64 code;
    } rows[] = {
        {"https://127.0.0.1:1/push", "10001", "UID=10001", PushBadGateway},
        {"ws://127.0.0.1:1/push", "10001", "UID=10001", PushBadGateway},
        {"wss:///push", "10001", "UID=10001", PushBadGateway},
        {"wss://127.0.0.1:1/push", "", "UID=10001", PushNotSignedIn},
        {"wss://127.0.0.1:1/push", "10001", "", PushNotSignedIn},
    };
    for (const auto &row : rows) {
        const Error e = push.startChannel(QUrl(row.gateway), row.userId, row.ppu);
        EXPECT_EQ(e.domain, kPushErrorDomain) << row.gateway;
        EXPECT_EQ(e.code, row.code) << row.gateway << " " << row.userId << " " << row.ppu;
        EXPECT_EQ(push.channel().state(), PushChannel::State::Stopped);
    }
}

} // namespace
