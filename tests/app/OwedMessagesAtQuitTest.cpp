#include "AppFixture.h"

#include "app/DataFileNotices.h"
#include "app/OwedMessagesAtQuit.h"
#include "app/ZQBadgeButton.h"
#include "app/ZQBiddingMainViewController.h"

#include "foundation/messages/ZQBiddingMessageHistory.h"
#include "support/FullDisk.h"
#include "support/StderrPipe.h"

#include "kit/core/Integration.h"
#include "kit/ui/views/Badge.h"

using namespace apptest;

namespace {

// A signed-in merchant on the main page, and messages that came while the disk was full.
class OwedMessages : public AppTest {
protected:
    void SetUp() override
    {
        recordBuild();
        signInMerchant(QStringLiteral("42"));
        launch();
        ASSERT_TRUE(window()->isVisible());
    }
    void receive(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto m = kit::make<ZQMessageModel>();
            m->setMessageType(103);
            m->setContentDic({{"message", QStringLiteral("notice %1").arg(++received_)}});
            manager->messageHistory()->addNewMessageWithModel(m);
        }
    }
    // The notices stored for the next start.
    qsizetype stored()
    {
        return ZQBiddingMessageHistory::resumeMessageHistory()->getMessageHistory(103).value_or(QVariantList()).size();
    }
    // The dialogs that asked about owed messages.
    QList<kit::test::RecordingDialogPresenter::Dialog> questions() const
    {
        QList<kit::test::RecordingDialogPresenter::Dialog> out;
        for (const auto &d : dialogs->shown)
            if (d.title == OwedMessagesAtQuit::kQuestionTitle) out << d;
        return out;
    }

    // The notices stored in the files of the merchant `userId` (who is signed in to look).
    qsizetype storedFor(const QString &userId)
    {
        manager->logout();
        signIn(userId);
        return manager->messageHistory()->getMessageHistory(103).value_or(QVariantList()).size();
    }
    // The titles of the questions that closing asked (the owed messages, the unsent input).
    QStringList closeQuestions() const
    {
        QStringList out;
        for (const auto &d : dialogs->shown)
            if (d.title == OwedMessagesAtQuit::kQuestionTitle || d.title == kit::phrase(kit::Phrase::UnsentInputTitle))
                out << d.title;
        return out;
    }

    int received_ = 0;
};

// A page whose form holds input not yet sent.
class FormPage : public kit::Page {
public:
    bool holdsUnsentInput() const override { return true; }
};

} // namespace

// Closing the window while messages are owed asks first, saying how many would be lost, and their
// unread counts with them. Staying keeps them: once space is back the retry stores them, and the
// window then closes at once.
TEST_F(OwedMessages, ClosingAsksAndStayingKeepsThemForTheRetry)
{
    kit::test::FullDisk full;
    receive(3);
    ASSERT_EQ(manager->messageHistory()->owedMessageCount(), 3);

    EXPECT_FALSE(window()->close());
    EXPECT_TRUE(window()->isVisible());
    ASSERT_EQ(questions().size(), 1);
    EXPECT_EQ(questions()[0].message,
              QStringLiteral("磁盘空间不足，还有 3 条新消息和未读消息数尚未保存，现在退出将会丢失。请清理磁盘空间，空间恢复后会自动保存。"));
    EXPECT_EQ(questions()[0].buttons, (QStringList{"仍然退出", "暂不退出"}));
    EXPECT_FALSE(window()->close()) << "still asking";
    EXPECT_EQ(questions().size(), 1) << "one question at a time";
    ASSERT_TRUE(dialogs->tap(1)); // 暂不退出
    EXPECT_TRUE(window()->isVisible());

    full.freeUp();
    time.advance(ZQBiddingMessageHistory::kRetrySeconds);
    EXPECT_EQ(manager->messageHistory()->owedMessageCount(), 0);
    EXPECT_EQ(stored(), 3);
    EXPECT_TRUE(window()->close());
    EXPECT_EQ(questions().size(), 1);
}

// Quitting all the same closes the window, and the end of the run tries once more and says on
// stderr how many are lost. A quit by a signal (the run ends without a close) tries once more too:
// with space back by then, every message is stored.
TEST_F(OwedMessages, QuittingAllTheSameSaysWhatIsLostAndEveryEndTriesOnceMore)
{
    {
        kit::test::FullDisk full;
        receive(2);
        EXPECT_FALSE(window()->close());
        ASSERT_TRUE(dialogs->tap(0)); // 仍然退出
        EXPECT_FALSE(window()->isVisible());
        kit::test::StderrPipe stderrPipe;
        lifecycle->terminate();
        const QString said = stderrPipe.text();
        EXPECT_TRUE(said.contains(QStringLiteral(
            "belvix: 2 new message(s) and the unread counts could not be saved (is the disk full?) and are lost")))
            << said.toStdString();
    }
    EXPECT_EQ(stored(), 0);

    kit::test::ManualLifecycle nextRun;
    launch();
    {
        kit::test::FullDisk full;
        receive(4);
        ASSERT_EQ(manager->messageHistory()->owedMessageCount(), 4);
        full.freeUp(); // before the retry's time
        kit::test::StderrPipe stderrPipe;
        nextRun->terminate();
        EXPECT_EQ(stderrPipe.text(), QString());
    }
    EXPECT_EQ(stored(), 4);
    EXPECT_EQ(questions().size(), 1) << "a signal asks nothing";
}

// Owed messages and unsent input: a close asks each of the two questions once, in turn, then
// closes. Staying at either ends that close; the next close asks from the first again.
TEST_F(OwedMessages, ClosingAsksEachOfItsQuestionsOnceThenCloses)
{
    kit::test::FullDisk full;
    receive(2);
    delegate->currentPage()->navigationController()->pushPage(std::make_shared<FormPage>(), false);
    const QString unsent = kit::phrase(kit::Phrase::UnsentInputTitle);

    EXPECT_FALSE(window()->close());
    ASSERT_TRUE(dialogs->tap(0)); // 仍然退出
    ASSERT_TRUE(dialogs->tap(1)); // keep editing
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(closeQuestions(), (QStringList{OwedMessagesAtQuit::kQuestionTitle, unsent}));

    EXPECT_FALSE(window()->close());
    ASSERT_TRUE(dialogs->tap(0)); // 仍然退出
    ASSERT_TRUE(dialogs->tap(0)); // discard
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(closeQuestions(),
              (QStringList{OwedMessagesAtQuit::kQuestionTitle, unsent, OwedMessagesAtQuit::kQuestionTitle, unsent}));
}

// Messages owed to a merchant who signed out are counted by the quit question (with his unread
// counts and the sign-in made meanwhile) and stored in his folder by the end of the run, though
// another merchant is signed in by then.
TEST_F(OwedMessages, AnEarlierMerchantsMessagesAreAskedAboutAndStoredInHisFolder)
{
    {
        kit::test::FullDisk full;
        receive(2);
        delegate->reLogin();
        signInMerchant(QStringLiteral("43"));
        EXPECT_FALSE(window()->close());
        ASSERT_EQ(questions().size(), 1);
        EXPECT_TRUE(questions()[0].message.contains(QStringLiteral("还有 2 条新消息、未读消息数和登录状态尚未保存")))
            << questions()[0].message.toStdString();
        ASSERT_TRUE(dialogs->tap(1)); // 暂不退出
        full.freeUp();                // before the retry's time
        lifecycle->terminate();
    }
    EXPECT_EQ(storedFor(QStringLiteral("43")), 0);
    EXPECT_EQ(storedFor(QStringLiteral("42")), 2);
}

// Every end of the run stores what a full disk kept back besides the messages: their unread
// counts and a sign-in. With space back before the retry's time, the next start opens the main
// page (not the login page), its badge counting every message.
TEST_F(OwedMessages, EveryEndOfTheRunStoresTheSignInAndTheUnreadCountsToo)
{
    delegate->reLogin();
    {
        kit::test::FullDisk full;
        signInMerchant(QStringLiteral("42"));
        receive(2);
        full.freeUp(); // before the retry's time
        lifecycle->terminate();
    }

    kit::test::ManualLifecycle nextRun;
    launch();
    const auto *main = qobject_cast<ZQBiddingMainViewController *>(visiblePage());
    ASSERT_TRUE(main) << "the login page";
    EXPECT_EQ(main->badgeButton()->badgeView()->displayedText(), "2");
}

// What a full disk keeps back besides new messages is named as well, by the question at closing
// and by the line at the end of the run: read marks (the unread counts set to 0 as a list is
// opened) and a cleared list, each of which the next start would otherwise undo without a word.
// A cleared list is told in the window as it happens, as new messages are.
TEST_F(OwedMessages, ReadMarksAndAClearedListAreNamedWhenAQuitWouldLoseThem)
{
    const struct {
        const char *name;
        std::function<void()> act;
        QString told; // in the window as it happens
        QString question;
        QString line;
    } rows[] = {
        {"read marks", [this] { manager->userSetting()->setUserNewMessageSystemCount(0); }, QString(),
         QStringLiteral("磁盘空间不足，还有未读消息数尚未保存，现在退出将会丢失。请清理磁盘空间，空间恢复后会自动保存。"),
         QStringLiteral("belvix: the unread counts could not be saved (is the disk full?) and are lost")},
        {"a cleared list", [this] { manager->messageHistory()->removeMessageHistory(103); },
         DataFileNotices::kRemovalNotSavedText,
         QStringLiteral("磁盘空间不足，还有消息的删除尚未保存，现在退出将会丢失。请清理磁盘空间，空间恢复后会自动保存。"),
         QStringLiteral("belvix: the messages deleted from a list (they come back at the next start) could not be "
                        "saved (is the disk full?) and are lost")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        kit::test::ManualLifecycle run;
        launch();
        receive(3);
        dialogs->shown.clear();
        kit::test::FullDisk full;
        row.act();
        if (!row.told.isEmpty()) {
            ASSERT_FALSE(dialogs->shown.isEmpty());
            EXPECT_EQ(dialogs->shown.last().message, row.told);
        }
        EXPECT_FALSE(window()->close());
        ASSERT_EQ(questions().size(), 1);
        EXPECT_EQ(questions()[0].message, row.question);
        ASSERT_TRUE(dialogs->tap(0)); // 仍然退出
        kit::test::StderrPipe stderrPipe;
        run->terminate();
        const QString said = stderrPipe.text();
        EXPECT_TRUE(said.contains(row.line)) << said.toStdString();
    }
}

// A list cleared while new messages are owed already is told in the window all the same (the
// deleted messages would come back at the next start, which the notice of the new ones does not
// say), once, as each notice is; the quit question names both.
TEST_F(OwedMessages, AClearedListIsToldThoughMessagesWereOwedAlready)
{
    receive(3);
    dialogs->shown.clear();
    kit::test::FullDisk full;
    for (const QString orderId : {"O-1", "O-2"}) {
        auto grabResult = kit::make<ZQMessageModel>();
        grabResult->setMessageType(101);
        grabResult->setContentDic({{"orderId", orderId}});
        manager->messageHistory()->addNewMessageWithModel(grabResult);
    }
    manager->messageHistory()->removeMessageHistory(103);
    manager->messageHistory()->removeMessageHistory(102);
    QStringList told;
    for (const auto &d : dialogs->shown) told << d.message;
    EXPECT_EQ(told, (QStringList{DataFileNotices::kNotSavedText, DataFileNotices::kRemovalNotSavedText}));
    EXPECT_FALSE(window()->close());
    ASSERT_EQ(questions().size(), 1);
    EXPECT_TRUE(questions()[0].message.contains(QStringLiteral("还有 2 条新消息、消息的删除和未读消息数尚未保存")))
        << questions()[0].message.toStdString();
}
