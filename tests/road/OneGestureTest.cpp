#include "road/RoadFixture.h"

#include "bidlist/pages/BidListPage.h"
#include "detail/pages/ZQBiddingBidDetailViewController.h"

#include "kit/ui/pages/NavigationBar.h"
#include "support/AnimationFactor.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

// One gesture, one page, in the real window: a double click made on the X server (xdotool), as
// a merchant's mouse makes it, against the sandbox; the sandbox counts the requests.
using namespace roadtest;

namespace {

class OneGesture : public RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed: no double click to make on the X server";
    }

    // A double click of the left button at `widget`'s point `at` (its own coordinates), the
    // second click `gapMs` after the first; the event loop runs meanwhile.
    bool doubleClick(QWidget *widget, const QPoint &at, int gapMs)
    {
        look(); // the page has been on screen a moment (on the app's clock)
        const QPoint screen = widget->mapToGlobal(at);
        QProcess tool;
        tool.start(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(screen.x()), QString::number(screen.y()),
                    QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("--repeat"),
                    QStringLiteral("2"), QStringLiteral("--delay"), QString::number(gapMs), QStringLiteral("1")});
        const bool done = kit::test::waitFor([&] { return tool.state() == QProcess::NotRunning; }, 10000);
        // What the clicks brought about (a call, its answer) settles before anything is counted.
        kit::test::waitFor([] { return false; }, 300);
        idle();
        settle();
        return done && tool.exitCode() == 0;
    }
    int requestCount(const QString &path) { return int(requestsTo(path).size()); }
};

} // namespace

TEST_F(OneGesture, ADoubleClickOnABidsRowOpensItsDetailOnceAndOneBackLeavesIt)
{
    launchSignedIn();
    ASSERT_FALSE(HasFatalFailure());
    auto *list = qobject_cast<BidListPage *>(mainPage()->serviceController().get());
    ASSERT_TRUE(list);
    ASSERT_TRUE(until([&] { return list->tableView()->numberOfRows(0) > 0; }));
    sandbox.clearRequests();

    kit::TableView *table = list->tableView();
    const QRectF row = table->rectForRow({0, 0});
    // The detail slides in as the program slides it (its time runs on the app's clock): the
    // second click comes while the list is still on screen under it.
    kit::test::AnimationFactor animated(1.0);
    // On the row's title, beside no button.
    ASSERT_TRUE(doubleClick(table, QPoint(40, int(row.top() - table->contentOffset().y()) + 30), 120));
    time.advance(1); // the slide ends
    const int details = requestCount(QStringLiteral("/api/getBidDetail"));
    std::printf("a double click on a bid's row: %d bid detail request(s), %d page(s) opened\n", details,
                int(mainNav()->pages().size()) - 1);
    EXPECT_EQ(details, 1);
    ASSERT_EQ(mainNav()->pages().size(), 2) << "the main page and one detail";
    EXPECT_TRUE(top<ZQBiddingBidDetailViewController>());
    shot(QStringLiteral("detail"));

    QWidget *back = mainNav()->navigationBar()->leftView(); // the page's back arrow
    ASSERT_TRUE(back);
    tap(back);
    settle();
    EXPECT_EQ(topPage(), mainPage()) << "one back";
}

TEST_F(OneGesture, ADoubleClickOnTheBindingsSubmitBindsOnceAndItsSecondClickOpensNothing)
{
    ASSERT_TRUE(sandbox.controlPost("/merchants/unbind", {{"userId", SandboxProcess::demoUserId()}}).ok());
    launchSignedIn(true);
    auto page = delegate->userPhoneValidateViewController();
    ASSERT_TRUE(page);
    const QString phone = QStringLiteral("13912340000");
    type(page->phoneNumTextField(), phone);
    tap(page->getValidateButton());
    ASSERT_TRUE(until([&] { return huds(page.get()).contains(QStringLiteral("验证码已发送")); }));
    time.advance(2); // the overlay goes
    type(page->validateCodeTextField(), sandbox.lastSmsCode(phone));
    settle();
    sandbox.clearRequests();

    // The second click comes once the binding's answer has put the main page, its list of bids
    // loaded, where the form was.
    kit::Button *submit = page->postButton();
    ASSERT_TRUE(doubleClick(submit, submit->rect().center(), 250));
    ASSERT_TRUE(until([&] { return mainPage() && window()->rootPage() == delegate->rootNav(); }));
    const int bindings = requestCount(QStringLiteral("/api/validate"));
    const int details = requestCount(QStringLiteral("/api/getBidDetail"));
    std::printf("a double click on the binding's submit: %d binding request(s), %d bid detail request(s)\n", bindings,
                details);
    EXPECT_EQ(bindings, 1);
    EXPECT_EQ(details, 0) << "the second click opened nothing on the main page";
    EXPECT_EQ(topPage(), mainPage());
    shot(QStringLiteral("main"));
}
