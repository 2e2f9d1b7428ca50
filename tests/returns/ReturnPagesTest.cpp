/*
 * Opens return pages by class name with an order id, plus an addEvidence flag for the status page,
 * through the fixture's open<>, and drives them the way a user would. Tests select reasons, type
 * text, pick photos, send keys and tap the dialogs that the fixture records in dialogs->shown.
 * Results are read back from the sandbox: requests per path, the stored return record via
 * returnOf, injected faults, events from takeEvents and the `posts` counter. Time is advanced by
 * hand and events are drained, so pickers, animations and replies finish before each check.
 */
#include "returns/ReturnsFixture.h"

#include "returns/pages/ZQBidCancelNotStartViewController.h"
#include "returns/pages/ZQBidCancelOrderViewController.h"
#include "returns/pages/ZQBidCancelStatusViewController.h"
#include "returns/views/ZQBidCancelReasonArea.h"
#include "returns/views/ZQBidMediaControl.h"

#include "kit/ui/Focus.h"
#include "kit/ui/UiTestSupport.h"
#include "kit/ui/dialogs/Hud.h"
#include "kit/ui/pages/NavigationBar.h"
#include "kit/ui/views/Button.h"
#include "kit/ui/views/Label.h"
#include "kit/ui/views/ScrollView.h"
#include "kit/ui/views/TextView.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QKeyEvent>

// The three return pages as the order detail opens them, against the sandbox: the application
// form's checks and submission, the status page in each state with its evidence upload, the
// not-yet-open page; screenshots of each with BELVIX_SCREENSHOT_DIR.
namespace returnstest {
namespace {

// The title that every dialog checked below is expected to carry.
const QString kReturnPagesNoticeTitle = QStringLiteral("提示");

class ReturnPages : public ReturnsSandbox {
protected:
    std::shared_ptr<ZQBidCancelOrderViewController> openApplication(const QString &orderId)
    {
        return open<ZQBidCancelOrderViewController>("ZQBidCancelOrderViewController", {{"orderId", orderId}});
    }
    // The flag goes to the page as "1" or "0". Only with "1" does the status page build its photo
    // grid and submit button, as the state test checks.
    std::shared_ptr<ZQBidCancelStatusViewController> openStatus(const QString &orderId, bool addEvidence)
    {
        return open<ZQBidCancelStatusViewController>("ZQBidCancelStatusViewController",
                                                     {{"orderId", orderId}, {"addEvidence", addEvidence ? "1" : "0"}});
    }
    // Sets how many photos the picker will hand back and fires the add tile's signal. It then
    // advances 0.6 s and drains events, so the pick has landed in the page's model before the
    // helper returns.
    void addPhotos(ZQBidMediaControl *grid, int count)
    {
        toPick = count;
        emit grid->addButton()->touchUpInside();
        time.advance(0.6);
        kit::test::drainEvents();
    }
    // Inserts at the end of the focused editor, as typed input would arrive, so the page's length
    // cap and counter react to it.
    static void type(kit::TextView *view, const QString &text)
    {
        view->becomeFirstResponder();
        view->editor()->moveCursor(QTextCursor::End);
        view->editor()->insertPlainText(text);
        kit::test::drainEvents();
    }
    // Sends a press and a release straight to `target`, then drains, so whatever the key set off
    // has been handled by the time this returns.
    static void press(QWidget *target, int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &up);
        kit::test::drainEvents();
    }
    // An empty QString while no dialog has been shown yet.
    QString lastMessage() const { return dialogs->shown.isEmpty() ? QString() : dialogs->shown.last().message; }
};

TEST_F(ReturnPages, TheApplicationChecksInItsOrder)
{
    auto page = openApplication(newOrder(1));
    ZQBidCancelReasonArea *reasons = page->cancelReasonsView();
    ASSERT_EQ(reasons->viewArrays().size(), 5);
    EXPECT_EQ(page->orderIdLabel()->text(), page->orderId());
    EXPECT_EQ(reasons->reasonButtonAtIndex(4)->title(), QStringLiteral("其他"));

    struct Case {
        const char *what;
        int reason; // -1 none
        QString text;
        int photos;
        QString message;
        QStringList buttons;
    };
    const QString tooLong = QString(301, u'a');
    // The checks run in this order. Each case meets one failure and keeps every earlier check
    // passing; for example, "too long" is 301 characters against a cap of 300.
    const Case cases[] = {
        {"no reason", -1, QStringLiteral("客户无需求"), 1, QStringLiteral("请选择退单原因！"), {"好"}},
        {"no description", 0, QString(), 1, QStringLiteral("请填写详细描述！"), {"好"}},
        {"the placeholder", 0, ZQBidCancelOrderViewController::kPlaceholder, 1, QStringLiteral("请填写详细描述！"), {"好"}},
        {"too long", 0, tooLong, 1, QStringLiteral("详细描述不能超过300个字"), {"好"}},
        {"an emoji", 0, QString::fromUtf8("电话打不通\xF0\x9F\x98\x80"), 1,
         QStringLiteral("详细描述中含有表情等非法字符，请检查去除后在提交！"), {"好"}},
        {"blanks, no photos", 0, QStringLiteral("   "), 0, QStringLiteral("您未上传证据，上传图片证据有助于通过审核，确定直接提交？"),
         {"上传证据", "直接提交"}},
    };
    for (const Case &c : cases) {
        // Clicking a selected reason clears it, so every case starts with nothing selected.
        for (int i = 0; i < 5; ++i)
            if (reasons->reasonButtonAtIndex(i)->isSelected()) reasons->clickSelect(reasons->reasonButtonAtIndex(i));
        if (c.reason >= 0) reasons->clickSelect(reasons->reasonButtonAtIndex(c.reason));
        page->reasonDetailTextView()->setText(c.text);
        page->mediaModel()->source().clear();
        if (c.photos) page->assetsDidPicked(pictures(c.photos));
        // Discards events logged so far, so the check below sees only the events from this
        // submission.
        takeEvents();
        const int before = int(dialogs->shown.size());
        page->applyToSubmit();
        ASSERT_EQ(dialogs->shown.size(), before + 1) << c.what;
        EXPECT_EQ(dialogs->shown.last().title, kReturnPagesNoticeTitle) << c.what;
        EXPECT_EQ(lastMessage(), c.message) << c.what;
        EXPECT_EQ(dialogs->shown.last().buttons, c.buttons) << c.what;
        // Event 329 is logged only once the checks passed with photos.
        const auto events = takeEvents();
        const bool logged = std::any_of(events.cbegin(), events.cend(), [](const QVariantMap &e) { return e.value("co") == "329"; });
        // Of these cases only the emoji one is expected to log the event. So the emoji check comes
        // after the logging point, while the earlier refusals and the case without photos never
        // reach it.
        EXPECT_EQ(logged, QString::fromLatin1(c.what) == QLatin1String("an emoji")) << c.what;
        dialogs->tap(0); // "好", or "上传证据": only closes
    }
    kit::test::drainEvents();
    // No refused or unconfirmed case sent the application.
    EXPECT_TRUE(requestsTo(QStringLiteral("/app/submitCancelOrder")).isEmpty()) << "nothing was sent";
}

TEST_F(ReturnPages, AnAcceptedApplicationPostsAtOnceAndLeaves)
{
    const QString orderId = newOrder(1);
    auto page = openApplication(orderId);
    page->cancelReasonsView()->clickSelect(page->cancelReasonsView()->reasonButtonAtIndex(1));
    type(page->reasonDetailTextView(), QStringLiteral("customer found another shop"));
    // "customer found another shop" is 27 characters, so 300 - 27 = 273 remain.
    EXPECT_EQ(page->limitNumsLabel()->text(), QStringLiteral("273/300"));
    addPhotos(page->mediaControl(), 3);
    // The picker was offered room for 9, all of it, because the grid was empty.
    ASSERT_EQ(pickerRooms, QList<qint64>{9});
    ASSERT_EQ(page->mediaModel()->source().size(), 3);
    const QString file = page->mediaModel()->source()[0]->fileURL();
    settle(page.get());
    kit::test::screenshotIfAsked(&window);

    page->applyToSubmit();
    ASSERT_TRUE(waitForDialogs(1));
    EXPECT_EQ(lastMessage(), QStringLiteral("提交成功，请耐心等待客服审核！"));
    EXPECT_EQ(dialogs->shown.last().buttons, QStringList{"确定"});
    // The post already happened when the success dialog appeared, before it was tapped.
    EXPECT_EQ(posts, 1) << "posted before the tap";
    EXPECT_FALSE(QFile::exists(file)) << "uploaded files go";
    const QJsonObject record = returnOf(orderId);
    EXPECT_EQ(record.value("photos").toArray().size(), 3);
    // The reason at index 1 is stored with the id "2".
    EXPECT_EQ(record.value("reasonId").toString(), QStringLiteral("2"));
    // The description is stored percent-encoded, so it is decoded before comparing.
    EXPECT_EQ(QUrl::fromPercentEncoding(record.value("detailDesc").toString().toUtf8()), QStringLiteral("customer found another shop"));
    dialogs->tap(0);
    kit::test::drainEvents();
    // Tapping the success dialog takes the navigation back to a single page.
    EXPECT_EQ(nav->pages().size(), 1) << "确定 leaves the page";
}

TEST_F(ReturnPages, AFormHoldsUnsentInputFromTheFirstEntryUntilItIsAccepted)
{
    auto page = openApplication(newOrder(1));
    EXPECT_FALSE(window.holdsUnsentInput()) << "an empty form";
    ZQBidCancelReasonArea *reasons = page->cancelReasonsView();
    const struct {
        const char *what;
        // Each entry pairs a way to enter one field with a way to undo it. For the reason, undoing
        // is a second click on the same button.
        std::function<void()> enter, clear;
    } entries[] = {
        {"a reason", [&] { reasons->clickSelect(reasons->reasonButtonAtIndex(2)); },
         [&] { reasons->clickSelect(reasons->reasonButtonAtIndex(2)); }},
        {"a description", [&] { type(page->reasonDetailTextView(), QStringLiteral("客户取消")); },
         [&] { page->reasonDetailTextView()->setText(QString()); }},
        {"a photo", [&] { page->assetsDidPicked(pictures(1)); },
         [&] { page->mediaControlDeletePicAtIndex(page->mediaControl(), 0); }},
    };
    for (const auto &entry : entries) {
        entry.enter();
        EXPECT_TRUE(window.holdsUnsentInput()) << entry.what;
        entry.clear();
        EXPECT_FALSE(window.holdsUnsentInput()) << entry.what;
    }

    // Accepted, it holds nothing unsent any more.
    reasons->clickSelect(reasons->reasonButtonAtIndex(0));
    type(page->reasonDetailTextView(), QStringLiteral("客户取消"));
    page->assetsDidPicked(pictures(1));
    page->applyToSubmit();
    ASSERT_TRUE(waitForDialogs(1));
    EXPECT_EQ(lastMessage(), QStringLiteral("提交成功，请耐心等待客服审核！"));
    // The fields still hold their input, but once the application is accepted the window no longer
    // counts it as unsent.
    EXPECT_FALSE(window.holdsUnsentInput());
    dialogs->tap(0);
    kit::test::drainEvents();

    // The evidence upload: its picked photos, until accepted.
    auto status = openStatus(newOrder(2), true);
    EXPECT_FALSE(window.holdsUnsentInput());
    addPhotos(status->mediaControl(), 2);
    EXPECT_TRUE(window.holdsUnsentInput());
    // The status page first asks for confirmation; tap(1) picks its second button. That makes
    // three dialogs in all: the earlier success, the confirmation and this success.
    status->submitOrder();
    dialogs->tap(1);
    ASSERT_TRUE(waitForDialogs(3));
    EXPECT_EQ(lastMessage(), QStringLiteral("提交成功，请耐心等待客服审核！"));
    EXPECT_FALSE(window.holdsUnsentInput());
}

TEST_F(ReturnPages, TheReasonButtonsShareTheFormsWidthAsTheWindowChanges)
{
    auto page = openApplication(newOrder(1));
    ZQBidCancelReasonArea *reasons = page->cancelReasonsView();
    ASSERT_EQ(reasons->viewArrays().size(), 5);
    for (const QSize size : {QSize(800, 900), QSize(1280, 1024), QSize(375, 667)}) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        settle(page.get());
        // The reason area spans the window less 30. Its buttons sit two to a row with a 24 gap, 32
        // high, with rows 42 apart. At 800, the area is 770 and each button is (770 - 24) / 2 =
        // 373, so button 3 sits at (397, 42). At 375, integer division gives (345 - 24) / 2 = 160.
        const int area = reasons->QWidget::width();
        EXPECT_EQ(area, size.width() - 30);
        const int button = (area - 24) / 2;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(reasons->reasonButtonAtIndex(i)->geometry(), QRect(i % 2 * (button + 24), i / 2 * 42, button, 32)) << i;
    }
}

TEST_F(ReturnPages, ARefusedOrFailedApplicationKeepsTheForm)
{
    const QString orderId = newOrder(1);
    auto page = openApplication(orderId);
    page->cancelReasonsView()->clickSelect(page->cancelReasonsView()->reasonButtonAtIndex(0));
    page->reasonDetailTextView()->setText(QStringLiteral("无需求"));
    addPhotos(page->mediaControl(), 1);
    struct Case {
        const char *kind;
        const char *value;
        QString message;
    };
    const Case cases[] = {
        {"status", "1", QStringLiteral("提交失败，请重新提交！")},
        {"drop", "", QStringLiteral("网络连接异常，请检查网络设置!")},
        {"status", "2002", QStringLiteral("您的版本不是最新版本！")},
    };
    for (const Case &c : cases) {
        // Until cleared: a dropped connection is dropped again when the transport tries once more.
        ASSERT_GT(sandbox->injectFault(c.kind, c.value, "/app/submitCancelOrder", 0), 0);
        const int before = int(dialogs->shown.size());
        page->applyToSubmit();
        ASSERT_TRUE(waitForDialogs(before + 1)) << c.kind;
        EXPECT_EQ(lastMessage(), c.message) << c.kind << c.value;
        // Taps the dialog's last button, whichever it is, to close it.
        dialogs->tap(int(dialogs->shown.last().buttons.size()) - 1);
        sandbox->clearFaults();
        EXPECT_TRUE(page->submitButton()->isEnabled()) << "may be sent again";
        EXPECT_EQ(page->mediaModel()->source().size(), 1);
        EXPECT_TRUE(QFile::exists(page->mediaModel()->source()[0]->fileURL())) << "kept for a retry";
    }
    // No case stored anything, and the order's state stays at 1.
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(returnOf(orderId).value("refundState").toInt(), 1);
}

// While an application or the evidence upload goes out, "正在提交..." holds the page and "提交"
// is off: the keys that would press it again (Enter or Space on it, Ctrl+Enter in the
// description) send nothing. An accepted one stays off.
TEST_F(ReturnPages, WhileASubmissionGoesOutNoKeySendsItAgain)
{
    const auto keyDown = [](QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(target, &down); // no event loop turn: the answer cannot come in between
    };
    // While the first send is out, checks that one overlay shows the sending text and that submit
    // is off. It then presses every key that could submit again, and Ctrl+Return in the
    // description when there is one.
    const auto pressedAgain = [&](kit::Page *page, kit::Button *submit, QWidget *description) {
        const QList<kit::Hud *> overlays = kit::Hud::huds(page->view());
        ASSERT_EQ(overlays.size(), 1);
        EXPECT_EQ(overlays.first()->text(), QStringLiteral("正在提交..."));
        EXPECT_FALSE(submit->isEnabled());
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) keyDown(submit, key);
        if (description) keyDown(description, Qt::Key_Return, Qt::ControlModifier);
    };
    const QString accepted = QStringLiteral("提交成功，请耐心等待客服审核！");
    {
        SCOPED_TRACE("the application");
        auto page = openApplication(newOrder(1));
        page->cancelReasonsView()->clickSelect(page->cancelReasonsView()->reasonButtonAtIndex(0));
        page->reasonDetailTextView()->setText(QStringLiteral("无需求"));
        addPhotos(page->mediaControl(), 1);
        const int before = int(dialogs->shown.size());
        keyDown(page->submitButton(), Qt::Key_Return); // sends it
        pressedAgain(page.get(), page->submitButton(), page->reasonDetailTextView()->editor());
        ASSERT_TRUE(waitForDialogs(before + 1));
        // Still exactly one dialog: the keys pressed during the send added nothing.
        EXPECT_EQ(dialogs->shown.size(), before + 1);
        EXPECT_EQ(lastMessage(), accepted);
        EXPECT_EQ(requestsTo(QStringLiteral("/app/submitCancelOrder")).size(), 1);
        EXPECT_FALSE(page->submitButton()->isEnabled()) << "accepted: not to be sent again";
    }
    {
        SCOPED_TRACE("the evidence upload");
        auto page = openStatus(newOrder(2), true);
        addPhotos(page->mediaControl(), 2);
        const int before = int(dialogs->shown.size());
        // On the status page Space opens the confirmation first; tap(1) confirms, and the send
        // starts from there.
        keyDown(page->submitButton(), Qt::Key_Space); // asks first
        ASSERT_EQ(dialogs->shown.size(), before + 1);
        dialogs->tap(1);
        pressedAgain(page.get(), page->submitButton(), nullptr);
        ASSERT_TRUE(waitForDialogs(before + 2));
        EXPECT_EQ(dialogs->shown.size(), before + 2) << "not even the confirmation again";
        EXPECT_EQ(lastMessage(), accepted);
        EXPECT_EQ(requestsTo(QStringLiteral("/app/addEvidenceOrder")).size(), 1);
        EXPECT_FALSE(page->submitButton()->isEnabled());
    }
}

TEST_F(ReturnPages, TheDescriptionLimitOnThePage)
{
    auto page = openApplication(newOrder(1));
    kit::TextView *text = page->reasonDetailTextView();
    text->setText(QString(298, u'a'));
    text->becomeFirstResponder();
    text->editor()->moveCursor(QTextCursor::End);
    // At 298 characters only two more fit, so the third letter is dropped and the counter reads 0.
    text->editor()->insertPlainText(QStringLiteral("xyz")); // a paste of three letters at 298
    kit::test::drainEvents();
    EXPECT_EQ(text->text(), QString(298, u'a') + "xy");
    EXPECT_EQ(page->limitNumsLabel()->text(), QStringLiteral("0/300"));
    // Tab leaves the description (no tab character) for the photos' "+", then "提交"; Enter there
    // submits.
    press(text->editor(), Qt::Key_Tab);
    EXPECT_FALSE(text->text().contains(u'\t'));
    EXPECT_TRUE(page->mediaControl()->addButton()->hasFocus());
    press(page->mediaControl()->addButton(), Qt::Key_Tab);
    EXPECT_TRUE(page->submitButton()->hasFocus());
    look(); // Return acts as a click would: once the page could be seen
    press(page->submitButton(), Qt::Key_Return);
    ASSERT_FALSE(dialogs->shown.isEmpty());
    EXPECT_EQ(lastMessage(), QStringLiteral("请选择退单原因！"));
}

// Tab follows the form from top to bottom: the back arrow, the reasons (which come with the
// server's answer, after the controls under them were made), the description, "+", 提交.
TEST_F(ReturnPages, TabFollowsTheFormFromTopToBottom)
{
    auto page = openApplication(newOrder(1));
    settle(page.get());
    QList<QWidget *> expected{nav->navigationBar()->leftView()};
    for (const QPointer<kit::Button> &reason : page->cancelReasonsView()->viewArrays()) expected << reason.data();
    expected << page->reasonDetailTextView()->editor() << page->mediaControl()->addButton() << page->submitButton();
    // The back arrow, five reasons, then the description editor, "+" and submit.
    ASSERT_EQ(expected.size(), 1 + 5 + 3);
    const QList<QWidget *> stops = kit::tabStopsWithin(&window);
    QList<QWidget *> met;
    // Keeps only the expected stops in the order they were met, so other stops may lie between
    // them while the relative order is still checked.
    for (QWidget *stop : stops)
        if (expected.contains(stop)) met << stop;
    EXPECT_EQ(met, expected);
    EXPECT_EQ(stops.first(), expected.first()) << "nothing before the back arrow";
}

TEST_F(ReturnPages, NinePhotosLeaveNoAddTileAndTheSubmitButtonReachable)
{
    auto page = openApplication(newOrder(1));
    addPhotos(page->mediaControl(), 9);
    EXPECT_EQ(page->mediaModel()->source().size(), 9);
    // With nine photos there is no tile at index 9, because the add tile is gone.
    EXPECT_EQ(page->mediaControl()->imageViewAtIndex(9), nullptr) << "no add tile";
    emit page->mediaControl()->imageViewAtIndex(2)->findChild<kit::Button *>(QStringLiteral("deleteBadge"))->touchUpInside();
    EXPECT_EQ(page->mediaModel()->source().size(), 8);
    addPhotos(page->mediaControl(), 5);
    // After one deletion the picker is offered room for one, so asking for 5 still brings the
    // total to 9.
    EXPECT_EQ(pickerRooms.last(), 1) << "room for one";
    EXPECT_EQ(page->mediaModel()->source().size(), 9);
    page->mediaControlDidSelectAtIndex(page->mediaControl(), 4);
    // Selecting a tile records the photo count and the selected index.
    EXPECT_EQ(viewed, std::make_pair(9, 4));
    settle(page.get());
    // The content reaches below the button, so it can be scrolled to.
    QWidget *content = page->scrollContentView();
    const QRect button = page->submitButton()->geometry();
    EXPECT_LE(page->submitButton()->mapTo(content, QPoint(0, button.height())).y(), content->height());
    // The + 1 allows for rounding between the scroll content size and the widget height.
    EXPECT_GE(page->mainScrollView()->contentSize().height() + 1, content->height());
    // Scrolls to the very bottom to take the screenshot there.
    page->mainScrollView()->setContentOffset(
        QPointF(0, page->mainScrollView()->contentSize().height() - page->mainScrollView()->height()));
    settle(page.get());
    kit::test::screenshotIfAsked(&window);
}

// At the least window size the form is taller than the window: 提交 is cut until the page is
// scrolled. With the keyboard alone every control the focus comes to is brought whole into
// sight, 提交 too, and back up again.
TEST_F(ReturnPages, AtTheLeastSizeEveryFocusedControlIsScrolledIntoSight)
{
    window.resize(375, 667);
    auto page = openApplication(newOrder(1));
    settle(page.get());
    kit::ScrollView *scroll = page->mainScrollView();
    // The scroll view's visible rect, in window coordinates, which each focused control must lie
    // within.
    const QRect seen(scroll->mapTo(&window, QPoint(0, 0)), scroll->size());
    QWidget *submit = page->submitButton();
    ASSERT_FALSE(seen.contains(QRect(submit->mapTo(&window, QPoint(0, 0)), submit->size()))) << "cut at first";

    QStringList visited;
    page->view()->setFocus();
    // Twenty Tabs are enough to pass every stop in the form at least once.
    for (int step = 0; step < 20; ++step) {
        kit::test::pressKey(Qt::Key_Tab);
        settle(page.get());
        time.advance(1); // the scroll's animation
        settle(page.get());
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        // Stops outside the scroll content, such as the back arrow, are not checked for being in
        // sight.
        if (!scroll->contentView()->isAncestorOf(focused)) continue;
        const QRect at(focused->mapTo(&window, QPoint(0, 0)), focused->size());
        EXPECT_TRUE(seen.contains(at)) << focused->objectName().toStdString() << " at " << at.y();
        visited << focused->objectName();
    }
    EXPECT_TRUE(visited.contains(submit->objectName())) << visited.join(", ").toStdString();
}

TEST_F(ReturnPages, TheStatusPageInEachState)
{
    // A return applied for (state 2) and one that is closed (3).
    const QString open = newOrder(1);
    {
        auto apply = openApplication(open);
        apply->cancelReasonsView()->clickSelect(apply->cancelReasonsView()->reasonButtonAtIndex(3));
        apply->reasonDetailTextView()->setText(QStringLiteral("客户电话一直无人接听，多次联系无果，短信也未回复。客户留下的地址也无法核实，判断为虚假信息。"));
        addPhotos(apply->mediaControl(), 2);
        apply->applyToSubmit();
        ASSERT_TRUE(waitForDialogs(1));
        dialogs->tap(0);
    }
    int prepared = 0;
    // Counts how often a page prepares the photo library, which should happen only when it takes
    // evidence.
    EvidencePicker::setPreparer([&prepared](kit::Page *) { ++prepared; });
    for (const bool addEvidence : {true, false}) {
        prepared = 0;
        auto page = openStatus(open, addEvidence);
        EXPECT_EQ(prepared, addEvidence ? 1 : 0) << "only a page that takes evidence loads the photo library";
        EXPECT_EQ(page->cancelStatusLabel()->text(), QStringLiteral("处理结果:客服审核中"));
        EXPECT_EQ(page->orderIdLabel()->text(), open) << "never the return id";
        EXPECT_EQ(page->cancelReasonLabel()->text(), QStringLiteral("客户无需求"));
        EXPECT_TRUE(page->reasonDetailLabel()->text().startsWith(QStringLiteral("客户电话一直无人接听")));
        EXPECT_EQ(page->evidenceLabel()->text(), QStringLiteral("已上传2张图片"));
        // The page keeps the return id for itself, while its label shows the order id.
        EXPECT_EQ(page->cancelOrderId(), returnOf(open).value("returnId").toString());
        EXPECT_EQ(page->mediaControl() != nullptr, addEvidence);
        EXPECT_EQ(page->submitButton() != nullptr, addEvidence);
        if (addEvidence) {
            EXPECT_TRUE(page->submitButton()->isEnabled());
        }
        kit::test::screenshotIfAsked(&window, addEvidence ? QStringLiteral("evidence") : QStringLiteral("readonly"));
        nav->popPage(false);
    }
    auto closed = openStatus(newOrder(3), false);
    EXPECT_EQ(closed->cancelStatusLabel()->text(), QStringLiteral("处理结果:审核通过，费用已退回"));
    kit::test::screenshotIfAsked(&window, QStringLiteral("closed"));
}

// The two pages write their captions differently ("订单ID" on the form, "订单ID :" on the
// status page); a return without pictures leaves the evidence line blank after its caption.
TEST_F(ReturnPages, TheCaptionsAsEachPageWritesThem)
{
    // Collects the text of every label under the view, so captions can be checked whatever widget
    // holds them.
    const auto captions = [](QWidget *view) {
        QStringList texts;
        for (const kit::Label *l : view->findChildren<kit::Label *>()) texts << l->text();
        return texts;
    };
    const QString orderId = newOrder(2);
    auto status = openStatus(orderId, false);
    const QStringList onStatus = captions(status->viewIfLoaded());
    for (const char *caption : {"订单ID :", "退单原因:", "详细描述:", "上传证据:"})
        EXPECT_TRUE(onStatus.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_FALSE(onStatus.contains(QStringLiteral("订单ID")));
    // Two spaces, both without pictures and before the reply arrives.
    EXPECT_EQ(status->evidenceLabel()->text(), QStringLiteral("  ")) << "no pictures: blank, as before the reply";
    nav->popPage(false);

    auto form = openApplication(newOrder(1));
    const QStringList onForm = captions(form->viewIfLoaded());
    EXPECT_TRUE(onForm.contains(QStringLiteral("订单ID")));
    EXPECT_FALSE(onForm.contains(QStringLiteral("订单ID :")));
}

TEST_F(ReturnPages, TheOneEvidenceUpload)
{
    const QString orderId = newOrder(2);
    auto page = openStatus(orderId, true);
    takeEvents();
    page->submitOrder();
    EXPECT_EQ(lastMessage(), QStringLiteral("请选择图片，补交证据后再提交！"));
    // Submitting without photos refuses at once and logs nothing.
    EXPECT_TRUE(takeEvents().isEmpty());
    dialogs->tap(0);
    addPhotos(page->mediaControl(), 3);
    addPhotos(page->mediaControl(), 9);
    // After three photos the picker offers room for 6, so asking for 9 brings the total to 9.
    EXPECT_EQ(pickerRooms, (QList<qint64>{9, 6}));
    settle(page.get());
    kit::test::screenshotIfAsked(&window);

    page->submitOrder();
    EXPECT_EQ(lastMessage(), QStringLiteral("您只有一次补交证据的机会，确定提交？"));
    EXPECT_EQ(dialogs->shown.last().buttons, (QStringList{"取消", "确定"}));
    EXPECT_EQ(takeEvents().last().value("co"), QStringLiteral("329")) << "logged before the choice";
    dialogs->tap(1);
    // Three dialogs: the notice about missing photos, the confirmation and the success.
    ASSERT_TRUE(waitForDialogs(3));
    EXPECT_EQ(lastMessage(), QStringLiteral("提交成功，请耐心等待客服审核！"));
    EXPECT_EQ(posts, 1);
    const QJsonObject record = returnOf(orderId);
    EXPECT_EQ(record.value("evidence").toArray().size(), 9);
    // After the upload the return's state is 3.
    EXPECT_EQ(record.value("refundState").toInt(), 3);
}

// The upload is stored, then its answer is lost with the connection: the network layer sends it
// again by itself, and the server answers that repeat (same request id) with its first answer.
// The merchant reads success, one return is stored, the temporary files go.
TEST_F(ReturnPages, AnUploadWhoseAnswerWasLostIsOneStoredSuccess)
{
    struct Case {
        const char *name;
        QString path;
        int refundState;
        QString recordKey; // the pictures of the return record
    };
    const Case cases[] = {
        {"application", QStringLiteral("/app/submitCancelOrder"), 1, QStringLiteral("photos")},
        {"evidence upload", QStringLiteral("/app/addEvidenceOrder"), 2, QStringLiteral("evidence")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // State 1 opens the application form; state 2 opens the status page that takes evidence.
        const QString orderId = newOrder(c.refundState);
        std::shared_ptr<ZQBidCancelOrderViewController> application;
        std::shared_ptr<ZQBidCancelStatusViewController> status;
        ZQBidMediaModel *model = nullptr;
        if (c.refundState == 1) {
            application = openApplication(orderId);
            application->cancelReasonsView()->clickSelect(application->cancelReasonsView()->reasonButtonAtIndex(2));
            application->reasonDetailTextView()->setText(QStringLiteral("客户信息虚假"));
            addPhotos(application->mediaControl(), 2);
            model = application->mediaModel().get();
        } else {
            status = openStatus(orderId, true);
            addPhotos(status->mediaControl(), 2);
            model = status->mediaModel().get();
        }
        ASSERT_EQ(model->source().size(), 2);
        QStringList files;
        for (const auto &item : model->source()) files << item->fileURL();
        // Loses the answer to one send on this path; the repeated send gets through.
        ASSERT_GT(sandbox->injectFault("lost", {}, c.path, 1), 0);
        const int before = int(dialogs->shown.size());
        const int postsBefore = posts;

        if (application) {
            application->applyToSubmit();
        } else {
            status->submitOrder();
            dialogs->tap(1); // 确定
        }
        // The application shows only its success; the upload shows a confirmation before it.
        ASSERT_TRUE(waitForDialogs(before + (application ? 1 : 2)));
        EXPECT_EQ(lastMessage(), QStringLiteral("提交成功，请耐心等待客服审核！"));
        EXPECT_EQ(posts, postsBefore + 1);
        for (const QString &file : files) EXPECT_FALSE(QFile::exists(file)) << "uploaded files go";
        EXPECT_EQ(returnOf(orderId).value(c.recordKey).toArray().size(), 2) << "stored once, with its pictures";
        const QList<QJsonObject> sent = requestsTo(c.path);
        ASSERT_GE(sent.size(), 2) << "sent again after the lost answer";
        // Every send of the same submission carries one non-empty requestid header, which lets the
        // server recognise the repeat.
        const QString id = sent.first().value("headers").toObject().value("requestid").toString();
        EXPECT_FALSE(id.isEmpty());
        for (const QJsonObject &r : sent) EXPECT_EQ(r.value("headers").toObject().value("requestid").toString(), id);
        dialogs->tap(0);
        kit::test::drainEvents();
        // Clears the recorded requests, so the next case counts only its own sends.
        sandbox->clearRequests();
    }
}

TEST_F(ReturnPages, TheStatusPageWaitsForTheReturnId)
{
    const QString orderId = newOrder(2);
    // Fails the return lookup once, with a message that the page shows as it is.
    ASSERT_GT(sandbox->injectFault("status", "1", "/app/cancelOrder", 1, QStringLiteral("退单信息暂不可用")), 0);
    auto page = openStatus(orderId, true);
    EXPECT_EQ(lastMessage(), QStringLiteral("退单信息暂不可用"));
    EXPECT_EQ(page->cancelStatusLabel()->text(), QStringLiteral("处理结果:"));
    EXPECT_EQ(page->evidenceLabel()->text(), QStringLiteral("  "));
    // Without the return id the page leaves its labels empty and submit off.
    EXPECT_FALSE(page->submitButton()->isEnabled()) << "no upload without the return id";
}

TEST_F(ReturnPages, TheNotYetOpenPage)
{
    auto page = open<ZQBidCancelNotStartViewController>("ZQBidCancelNotStartViewController", {{"orderId", newOrder(0)}});
    // The open period is expected as two dates joined by "至", with the start first.
    const QStringList period = page->timeInfoLabel()->text().split(QStringLiteral("至"));
    ASSERT_EQ(period.size(), 2) << qPrintable(page->timeInfoLabel()->text());
    EXPECT_LT(period[0], period[1]);
    EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("目前不能申请退单哦"));
    kit::test::screenshotIfAsked(&window);

    // With count 0 the dropped connection lasts, so the second page gets no period and shows the
    // network message.
    ASSERT_GT(sandbox->injectFault("drop", {}, "/app/cancelOrder", 0), 0);
    auto failed = open<ZQBidCancelNotStartViewController>("ZQBidCancelNotStartViewController", {{"orderId", newOrder(0)}});
    EXPECT_TRUE(failed->timeInfoLabel()->text().isEmpty());
    EXPECT_EQ(lastMessage(), QStringLiteral("网络连接异常，请检查网络设置!"));
}

} // namespace
} // namespace returnstest
