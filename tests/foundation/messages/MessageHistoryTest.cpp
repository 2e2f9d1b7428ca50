#include "../FoundationFixture.h"
#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "foundation/storage/ZQBiddingUserSetting.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using MessageHistory = FoundationTest;

namespace {
std::shared_ptr<ZQMessageModel> message(qint64 kind, const QString &text)
{
    auto m = kit::make<ZQMessageModel>();
    m->setMessageType(kind);
    m->setContentDic({{"time", "2026-01-01 10:00:00"}, {"message", text}, {"orderId", "O-" + text}});
    return m;
}

QStringList texts(const std::optional<QVariantList> &list)
{
    QStringList out;
    for (const QVariant &entry : list.value_or(QVariantList())) out.append(entry.toMap().value("message").toString());
    return out;
}
} // namespace

TEST_F(MessageHistory, NewestFirstWithCountersAndNotificationsPerKind)
{
    launch();
    signIn("42");
    auto history = manager->messageHistory();
    auto settings = manager->userSetting();
    struct Kind {
        qint64 type;
        const char *countChanged;
        const char *received;
        std::function<qint64()> counter;
    } kinds[] = {
        {101, "userNewDetainMessageCountChanged", "userReceiveNewDetainMessage",
         [&] { return settings->userNewMessageDetainCount(); }},
        {102, "userNewCountDownMessageCountChanged", "userReceiveNewCountDownMessage",
         [&] { return settings->userNewMessageCountDownCount(); }},
        {103, "userNewSystemMessageCountChanged", "userReceiveNewSystemMessage",
         [&] { return settings->userNewMessageSystemCount(); }},
    };
    for (const Kind &k : kinds) {
        NotificationLog log;
        history->addNewMessageWithModel(message(k.type, "first"));
        history->addNewMessageWithModel(message(k.type, "second"));
        EXPECT_EQ(texts(history->getMessageHistory(k.type)), (QStringList{"second", "first"})) << k.type;
        EXPECT_EQ(k.counter(), 2) << k.type;
        EXPECT_EQ(log.names, (QStringList{k.countChanged, k.received, k.countChanged, k.received})) << k.type;
    }
    EXPECT_EQ(settings->userNewMessageTotalCount(), 6);
    EXPECT_EQ(history->getMessageHistory(101)->first().toMap().value("orderId"), "O-second"); // stored as given
}

TEST_F(MessageHistory, OtherKindsAreDropped)
{
    launch();
    signIn("42");
    auto history = manager->messageHistory();
    NotificationLog log;
    history->addNewMessageWithModel(message(100, "bid"));
    history->addNewMessageWithModel(message(104, "network"));
    history->addNewMessageWithModel(nullptr);
    EXPECT_TRUE(log.names.isEmpty());
    EXPECT_EQ(manager->userSetting()->userNewMessageTotalCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(ZQBiddingMessageHistory::messageHistoryPath()));
    EXPECT_EQ(history->getMessageHistory(104), std::nullopt);
    EXPECT_EQ(history->getMessageHistory(101), QVariantList());
}

TEST_F(MessageHistory, ClearingAndThinningAreSaved)
{
    launch();
    signIn("42");
    auto history = manager->messageHistory();
    for (const QString text : {"a", "b", "c"}) history->addNewMessageWithModel(message(103, text));
    history->addNewMessageWithModel(message(101, "x"));
    history->removeMessagesWithoutLatestOne(103);
    EXPECT_EQ(texts(history->getMessageHistory(103)), QStringList{"c"});
    history->removeMessageHistory(101);
    EXPECT_EQ(history->getMessageHistory(101), QVariantList());

    launch();
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(103)), QStringList{"c"});
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(101), QVariantList());
}

TEST_F(MessageHistory, SignedOutHistoryLivesInMemoryOnly)
{
    launch();
    EXPECT_TRUE(ZQBiddingMessageHistory::messageHistoryPath().isNull());
    manager->messageHistory()->addNewMessageWithModel(message(102, "kept for now"));
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(102)), QStringList{"kept for now"});
    launch();
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(102), QVariantList());
}

TEST_F(MessageHistory, EachMerchantHasAHistoryOfTheirOwn)
{
    launch();
    signIn("A");
    manager->messageHistory()->addNewMessageWithModel(message(101, "for A"));
    signIn("B");
    EXPECT_EQ(manager->messageHistory()->getMessageHistory(101), QVariantList());
    EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 0);
    signIn("A");
    EXPECT_EQ(texts(manager->messageHistory()->getMessageHistory(101)), QStringList{"for A"});
    EXPECT_EQ(manager->userSetting()->userNewMessageDetainCount(), 1);
}
