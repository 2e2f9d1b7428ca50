#include "AppFixture.h"

#include "app/BackgroundPushNotice.h"
#include "app/ZQBiddingMainViewController.h"
#include "bidlist/BidRows.h"
#include "bidlist/list/ZQBidServiceListTableViewSource.h"
#include "bidlist/pages/BidListPage.h"
#include "ui/pages/PageFactory.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "foundation/storage/ZQContext.h"

#include "kit/core/Values.h"
#include "kit/ui/table/RefreshControl.h"
#include "support/RecordingDesktopNotifier.h"
#include "support/RecordingNotificationService.h"
#include "support/Screenshots.h"

#include <QGuiApplication>
#include <QUrlQuery>

// A bid that comes while the window is minimised or hidden: a desktop notification, and a
// click on it brings the window back with the bid as a tapped notification.
using namespace apptest;

namespace {

QVariantMap bidPayloadOf(const char *json) { return kit::toMap(kit::json::parse(json)); }

// A new bid as the push gateway sends it.
const char *const kBid = R"({"aps":{"alert":"新订单：装修 120平米","sound":"default","badge":1},
    "extMap":{"type":100,"pushTime":"2026-12-14 09:30:00",
              "detail":{"voice":"新订单","info":{"bidId":"B77","displayType":1,"title":"装修","fee":"6元"}}}})";

// kBid, for the bid `bidId`.
QVariantMap bidPayloadFor(const QString &bidId)
{
    return bidPayloadOf(QString::fromUtf8(kBid).replace(QStringLiteral("B77"), bidId).toUtf8().constData());
}

class BackgroundBid : public AppTest {
protected:
    void SetUp() override
    {
        recordBuild();
        signInMerchant(QStringLiteral("10001"));
        launch();
        ASSERT_TRUE(delegate->root());
    }
    void deliver(const QVariantMap &payload, kit::ApplicationState state)
    {
        lifecycle.moveTo(state);
        delegate->didReceiveRemoteNotification(payload, state);
    }

    // The business server gives `listRows` as the bid list (newest first: in keyset pages after
    // the row named, nothing after a row it does not list; whole to an incremental sync; a
    // failure for the page after `failAfter`), `detailAnswer` for a bid's detail and
    // `incrementalPull` in the initial configuration.
    void serveList()
    {
        server.setHandler([this](const kit::test::TestHttpRequest &r) {
            if (r.path == "/api/getBidDetail") return kit::test::TestHttpResponse::json(kit::json::write(detailAnswer));
            if (r.path == "/api/getBids" && !failAfter.isEmpty() &&
                QUrlQuery(QString::fromUtf8(r.query)).queryItemValue(QStringLiteral("bidId")) == failAfter)
                return kit::test::TestHttpResponse::json(R"({"status":"500","msg":"服务器内部错误"})", 500);
            QVariant data = QVariantMap();
            if (r.path == "/api/getBids") data = listAnswer(QUrlQuery(QString::fromUtf8(r.query)));
            if (r.path == "/app/global/params") data = QVariantMap{{"isIncrementalPull", incrementalPull ? 1 : 0}};
            return kit::test::TestHttpResponse::json(
                kit::json::write(QVariantMap{{"status", "0"}, {"msg", ""}, {"result", QVariantMap{{"data", data}}}}));
        });
        ASSERT_TRUE(kit::test::waitFor([&] { return listCalls() == 1; })) << "the list on the main page";
        kit::test::drainEvents();
    }
    QVariantList listAnswer(const QUrlQuery &query) const
    {
        if (query.hasQueryItem(QStringLiteral("timestamp"))) return listRows;
        const QString after = query.queryItemValue(QStringLiteral("bidId"));
        qsizetype from = after == QLatin1String("-1") ? 0 : listRows.size();
        for (qsizetype i = 0; i < listRows.size() && from == listRows.size(); ++i)
            if (listRows[i].toMap().value(QStringLiteral("bidId")) == after) from = i + 1;
        return listRows.mid(from, ZQBidServiceListTableViewSource::kPageSize);
    }
    qsizetype listCalls() { return requestsTo("/api/getBids").size(); }
    BidListPage *listPage() const
    {
        return dynamic_cast<BidListPage *>(delegate->root()->mainViewController()->serviceController().get());
    }
    // Waits until the list has been asked for `calls` times in all and its last answer is in.
    void listed(int calls)
    {
        EXPECT_TRUE(kit::test::waitFor([&] { return listCalls() == calls; }));
        EXPECT_TRUE(kit::test::waitFor([&] { return !listPage()->tableViewSource()->isLoading(); }));
        kit::test::drainEvents();
    }
    // The window out of sight while the bids come, a minute apart.
    void away(const QStringList &bids)
    {
        window()->showMinimized();
        for (const QString &bid : bids) {
            deliver(bidPayloadFor(bid), kit::ApplicationState::Background);
            time.advance(60);
        }
    }
    // The window back in sight: the list refreshes (its second call), then loads `pages` more.
    void backWithPages(int pages)
    {
        window()->showNormal();
        lifecycle.moveTo(kit::ApplicationState::Active);
        listed(2);
        for (int page = 1; page <= pages; ++page) loadMore(2 + page);
    }
    // Loads more, until the list has been asked for `calls` times in all.
    void loadMore(int calls)
    {
        listPage()->tableViewSource()->loadMoreDataSource();
        listed(calls);
    }
    // A full page of the list (kPageSize rows): the bids `ids`, then others (`others` 0, 1 …).
    static QVariantList fullPage(const QStringList &ids, const QString &others = QStringLiteral("A"))
    {
        QVariantList rows;
        for (const QString &id : ids) rows << bidlisttest::fullRow(1, id);
        for (int n = 0; rows.size() < ZQBidServiceListTableViewSource::kPageSize; ++n)
            rows << bidlisttest::fullRow(1, others + QString::number(n));
        return rows;
    }

    // The bid ids the list calls named as the row to go on after, oldest first.
    QStringList listCallsAfter()
    {
        QStringList after;
        for (const auto &r : requestsTo("/api/getBids"))
            after << QUrlQuery(QString::fromUtf8(r.query)).queryItemValue(QStringLiteral("bidId"));
        return after;
    }
    QStringList listedIds() const
    {
        QStringList ids;
        for (const QVariant &row : listPage()->tableViewSource()->rows()) ids << row.toMap().value("bidId").toString();
        return ids;
    }

    kit::test::RecordingDesktopNotifier notifier;
    QVariantList listRows;
    QString failAfter;
    QVariantMap detailAnswer{{"status", "0"}, {"msg", ""}, {"result", QVariantMap{{"data", QVariantList()}}}};
    bool incrementalPull = false;
};


} // namespace

TEST(BackgroundPushNotice, TakesTheAlertTextAndTheSoundOfTheNotification)
{
    struct Case {
        const char *name;
        const char *json;
        bool newBid;
        QString body;
        QString sound;
        QString title; // empty: the app's name
    };
    const Case cases[] = {
        {"text alert with a sound", kBid, true, "新订单：装修 120平米", "message-new-instant", "新订单！装修"},
        {"alert dictionary, silent", R"({"aps":{"alert":{"title":"T","body":"新订单 B"}},"extMap":{"type":"100"}})", true,
         "新订单 B", "", "新订单！"},
        {"no alert: the banner text",
         R"({"aps":{"sound":"bid.caf"},"extMap":{"type":100,"detail":{"info":{"displayType":1,"location":"朝阳","title":" 保洁\n上门 "}}}})",
         true, "", "message-new-instant", "新订单！保洁 上门"},
        {"grab result", R"({"aps":{"alert":"抢单成功"},"extMap":{"type":101}})", false, "抢单成功", "", ""},
        {"no aps", R"({"extMap":{"type":100}})", false, "", "", ""},
        {"no extMap", R"({"aps":{"alert":"x"}})", false, "x", "", ""},
    };
    for (const Case &c : cases) {
        const QVariantMap payload = bidPayloadOf(c.json);
        EXPECT_EQ(BackgroundPushNotice::isNewBid(payload), c.newBid) << c.name;
        const kit::DesktopNotification note = BackgroundPushNotice::notificationFor(payload);
        if (!c.body.isEmpty()) {
            EXPECT_EQ(note.body, c.body) << c.name;
        }
        EXPECT_EQ(note.soundName, c.sound) << c.name;
        EXPECT_EQ(note.summary, c.title) << c.name;
    }
    // Without an alert the bid is told by its banner text.
    EXPECT_TRUE(BackgroundPushNotice::notificationFor(bidPayloadOf(cases[2].json)).body.startsWith("新订单！")) << "banner text";
}

TEST_F(BackgroundBid, IsANotificationWhoseClickRaisesTheWindowAndRoutesItAsTapped)
{
    window()->showMinimized();
    deliver(bidPayloadOf(kBid), kit::ApplicationState::Background);
    EXPECT_TRUE(router->received.isEmpty()) << "nothing is routed before the click";
    ASSERT_EQ(notifier->shown.size(), 1);
    EXPECT_EQ(notifier->shown[0].note.body, "新订单：装修 120平米");
    EXPECT_EQ(notifier->shown[0].note.soundName, "message-new-instant");

    notifier->activate(0);
    EXPECT_FALSE(window()->isMinimized());
    EXPECT_TRUE(window()->isVisible());
    ASSERT_EQ(router->received.size(), 1);
    EXPECT_EQ(router->received[0].first, bidPayloadOf(kBid));
    EXPECT_EQ(router->received[0].second, 1) << "a tapped notification";
}

TEST_F(BackgroundBid, OnlyNewBidsInTheBackgroundWaitForAClick)
{
    struct Case {
        const char *name;
        const char *json;
        kit::ApplicationState state;
        qint64 routedState;
    };
    const Case cases[] = {
        {"bid in front", kBid, kit::ApplicationState::Active, 0},
        {"bid beside another program", kBid, kit::ApplicationState::Inactive, 0},
        {"grab result in the background", R"({"aps":{"alert":"抢单成功"},"extMap":{"type":101}})",
         kit::ApplicationState::Background, 2},
    };
    for (const Case &c : cases) {
        router->received.clear();
        deliver(bidPayloadOf(c.json), c.state);
        ASSERT_EQ(router->received.size(), 1) << c.name;
        EXPECT_EQ(router->received[0].second, c.routedState) << c.name;
    }
    EXPECT_TRUE(notifier->shown.isEmpty());

    // Signed out (no root page): nothing is shown for a bid either.
    delegate->reLogin();
    deliver(bidPayloadOf(kBid), kit::ApplicationState::Background);
    EXPECT_TRUE(notifier->shown.isEmpty());
}

// A bid told of while the window was away stays within reach however the merchant comes back:
// its notification stays until its row is in sight, and the list shown when the window comes
// back refreshes to show it. Signing out withdraws them all.
TEST_F(BackgroundBid, ANotificationStaysUntilItsBidIsInSight)
{
    serveList();
    // Back on a page over the list: nothing is in sight, the notifications stay.
    listRows = {bidlisttest::fullRow(1, "B77"), bidlisttest::fullRow(1, "B78")};
    away({"B77", "B78"});
    delegate->currentPage()->navigationController()->pushPage(kit::make<ZQBaseViewController>(), false);
    window()->showNormal();
    lifecycle.moveTo(kit::ApplicationState::Active);
    kit::test::drainEvents();
    EXPECT_EQ(notifier->showingTags(), (QStringList{"B77", "B78"}));
    EXPECT_EQ(listCalls(), 1);
    // Back to the list: its rows are in sight, their notifications go.
    delegate->currentPage()->navigationController()->popPage(false);
    listed(2);
    EXPECT_TRUE(notifier->showingTags().isEmpty());

    // Back on the list itself: it refreshes. A bid without a row on a full page may be further
    // down: its notification stays, and a click on it still opens it.
    listRows = fullPage({"B79"});
    away({"B80", "B79"});
    window()->showNormal();
    lifecycle.moveTo(kit::ApplicationState::Inactive); // in sight beside another program
    EXPECT_EQ(notifier->showing(), 2) << "nothing was in sight yet";
    listed(3);
    EXPECT_EQ(notifier->showingTags(), QStringList{"B80"});
    notifier->activate(notifier->shown.size() - 2);
    ASSERT_EQ(router->received.size(), 1);
    EXPECT_EQ(router->received[0].first, bidPayloadFor("B80"));

    away({"B81"});
    delegate->reLogin();
    EXPECT_EQ(notifier->showing(), 0);
}

// What the list refreshed on the window's return proves gone takes its notification back: a bid
// whose row says it is taken (out of sight, at the end of the page), and, once the list is
// whole, every bid without a row told of before that refresh was asked for. Bids without a row
// on a page that is not the whole list stay, and so does one pushed while the refresh was on
// its way: the list may be older than that bid.
TEST_F(BackgroundBid, ANotificationGoesWhenTheListShowsItsBidGone)
{
    serveList();
    listRows = fullPage({"C2"});
    listRows.last() = bidlisttest::fullRow(1, "C4", 1);
    away({"C1", "C2", "C3", "C4"});
    window()->showNormal();
    lifecycle.moveTo(kit::ApplicationState::Active);
    listed(2);
    EXPECT_EQ(notifier->showingTags(), (QStringList{"C1", "C3"}));

    // The whole list, shorter than a page.
    listRows = {bidlisttest::fullRow(1, "C6")};
    away({"C7"});
    window()->showNormal();
    lifecycle.moveTo(kit::ApplicationState::Active);
    time.advance(1);
    delegate->didReceiveRemoteNotification(bidPayloadFor("C5"), kit::ApplicationState::Background);
    listed(3);
    EXPECT_EQ(notifier->showingTags(), QStringList{"C5"});
}

// The pages loaded after a refresh count with it: once they reach the list's end, a bid without
// a row is gone; until then it may stand further down. A bid pushed once the refresh was asked
// for stays.
TEST_F(BackgroundBid, ANotificationGoesOnceThePagesLoadedReachTheListsEnd)
{
    serveList();
    // C2 is withdrawn; C1, on the second page, is still on offer.
    listRows = fullPage({"C3"}) + fullPage({"C1"}, QStringLiteral("F")) + QVariantList{bidlisttest::fullRow(1, "G0")};
    away({"C1", "C2", "C3"});
    backWithPages(1);
    ASSERT_EQ(notifier->showingTags(), (QStringList{"C1", "C2"})) << "two pages are not the whole list";

    time.advance(60);
    delegate->didReceiveRemoteNotification(bidPayloadFor("C5"), kit::ApplicationState::Background);
    loadMore(4);
    EXPECT_EQ(notifier->showingTags(), (QStringList{"C1", "C5"}));
}

// A list whose length is a multiple of a page ends in an empty page, which is asked again from the
// row before the last: the last row alone after it is the list's true end, so the bids told of
// without a row are gone.
TEST_F(BackgroundBid, AnEmptyLastPageConfirmedProvesTheBidsWithoutARowGone)
{
    serveList();
    // C2 is withdrawn; C1, on the second and last full page, is still on offer.
    listRows = fullPage({"C3"}) + fullPage({"C1"}, QStringLiteral("F"));
    away({"C1", "C2", "C3"});
    backWithPages(1);
    ASSERT_EQ(notifier->showingTags(), (QStringList{"C1", "C2"}));

    loadMore(5);
    EXPECT_EQ(listCallsAfter().mid(3), (QStringList{"F8", "F7"})) << "the empty page, then from the row before";
    EXPECT_EQ(listedIds().size(), 20);
    EXPECT_EQ(notifier->showingTags(), QStringList{"C1"});
    EXPECT_TRUE(listPage()->tableViewSource()->canLoadMore()) << "20 rows, a multiple of a page";
}

// An empty page because the last row shown has left the list proves nothing by itself: asked
// again from the row before, the rows that followed come, and bids still on offer keep their
// notifications. A confirmation that fails proves nothing and shows nothing new.
TEST_F(BackgroundBid, AnEmptyPageAfterARowThatWentWithdrawsNoBidOnOffer)
{
    serveList();
    listRows = fullPage({"C3"}) + fullPage({}, QStringLiteral("F"));
    listRows << bidlisttest::fullRow(1, "C1") << bidlisttest::fullRow(1, "G0");
    away({"C1", "C2", "C3"});
    backWithPages(1);
    ASSERT_EQ(listedIds().last(), "F9");
    ASSERT_EQ(notifier->showingTags(), (QStringList{"C1", "C2"}));

    // F9 leaves the list; the first confirmation fails.
    listRows.removeAt(19);
    failAfter = QStringLiteral("F8");
    loadMore(5);
    EXPECT_EQ(listedIds().size(), 20);
    EXPECT_EQ(notifier->showingTags(), (QStringList{"C1", "C2"}));
    EXPECT_TRUE(listPage()->tableViewSource()->canLoadMore());

    failAfter.clear();
    loadMore(7);
    EXPECT_EQ(listCallsAfter().mid(3), (QStringList{"F9", "F8", "F9", "F8"}));
    const QStringList ids = listedIds();
    EXPECT_EQ(ids.mid(18), (QStringList{"F8", "F9", "C1", "G0"})) << "what followed F9, once";
    EXPECT_EQ(notifier->showingTags(), QStringList{"C1"}) << "C1 is on offer; the list after F8 is whole";
}

// A bid still on offer keeps its notification wherever it stands on the list, whenever the
// program heard of it: the oldest bid on offer (row 30 of 30, below the first page) pushed again
// while the window is away, twice, and another below the first page, stay after the list
// refreshed on the window's return.
TEST_F(BackgroundBid, ABidPushedAgainBelowTheFirstPageKeepsItsNotification)
{
    serveList();
    for (int row = 1; row <= 30; ++row) listRows << bidlisttest::fullRow(1, QStringLiteral("R%1").arg(row));
    listPage()->tableViewSource()->refreshDataSource();
    listed(2);
    time.advance(12);
    away({"R30", "R25", "R30"});
    window()->showNormal();
    lifecycle.moveTo(kit::ApplicationState::Active);
    listed(3);
    EXPECT_EQ(notifier->showingTags(), (QStringList{"R30", "R25", "R30"}));
}

// In incremental mode the rows shown are the database's, which holds every bid on offer that was
// offered before the last sync was asked for: once the pages shown reach the database's end, a
// bid told of before that sync without a row is gone; until then it may stand further down.
TEST_F(BackgroundBid, InIncrementalModeTheDatabasesPagesToTheirEndAreTheWholeList)
{
    incrementalPull = true;
    manager->globalSetting()->setSupportAutoIncr(true);
    serveList();
    // A minute apart, newest first; C2 is withdrawn.
    listRows = fullPage({"C3"}) + fullPage({"X1", "C1"}, QStringLiteral("F"));
    listRows << bidlisttest::fullRow(1, "G0");
    const QDateTime newest(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    for (qsizetype i = 0; i < listRows.size(); ++i) {
        QVariantMap row = listRows[i].toMap();
        row.insert(QStringLiteral("bidTime"), newest.addSecs(-60 * i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        listRows[i] = row;
    }
    away({"C1", "C2", "X1", "C3"});
    window()->showNormal();
    lifecycle.moveTo(kit::ApplicationState::Active);
    listed(2);
    listPage()->tableViewSource()->loadMoreDataSource();
    kit::test::drainEvents();
    ASSERT_EQ(notifier->showingTags(), (QStringList{"C1", "C2", "X1"})) << "two pages are not the whole list";

    listPage()->tableViewSource()->loadMoreDataSource();
    kit::test::drainEvents();
    EXPECT_EQ(notifier->showingTags(), (QStringList{"C1", "X1"}));
}

// A bid's detail that the server answers does not exist takes back what told of the bid, also
// where the detail came while the window was still on its way back (not in sight yet).
TEST_F(BackgroundBid, ANotificationGoesWhenItsBidsDetailSaysItDoesNotExist)
{
    registerDetail();
    serveList();
    detailAnswer = {{"status", "1"}, {"msg", "订单不存在"}, {"result", QVariantMap()}};
    away({"D1", "D2", "D1"});
    ASSERT_EQ(notifier->showingTags(), (QStringList{"D1", "D2", "D1"}));
    notifier->activate(0);
    ASSERT_EQ(router->received.size(), 1);
    auto context = std::make_shared<ZQContext>();
    context->setContextDic({{QStringLiteral("bidId"), QStringLiteral("D1")}});
    delegate->currentPage()->navigationController()->pushPage(PageFactory::createDetail(1, context), false);
    ASSERT_TRUE(kit::test::waitFor([&] { return !requestsTo("/api/getBidDetail").isEmpty(); }));
    EXPECT_TRUE(kit::test::waitFor([&] { return notifier->showingTags() == QStringList{"D2"}; }))
        << qPrintable(notifier->showingTags().join(", "));
}

// The end of the run, however it comes (the window closed, a signal to end), takes every
// notification back: a click on one would lead nowhere.
TEST_F(BackgroundBid, TheEndOfTheRunTakesEveryNotificationBack)
{
    away({"E1", "E2"});
    ASSERT_EQ(notifier->showing(), 2);
    lifecycle->terminate();
    EXPECT_EQ(notifier->showing(), 0);
}

TEST_F(BackgroundBid, IsRoutedAtOnceWhereNoNotificationCanBeShown)
{
    notifier->failing = true;
    deliver(bidPayloadOf(kBid), kit::ApplicationState::Background);
    ASSERT_EQ(notifier->shown.size(), 1);
    ASSERT_EQ(router->received.size(), 1);
    EXPECT_EQ(router->received[0].second, 2);
}

TEST_F(BackgroundBid, ReachesTheDesktopsNotificationServiceWhoseClickOpensTheBid)
{
    ProgramNotifications program([this] { return delegate->currentPage(); });
    ASSERT_TRUE(program.start()) << qPrintable(program.bus.errorText());
    kit::test::RecordingNotificationService &service = *program.service;
    const QString mainPage = visiblePage()->view()->objectName();

    window()->showMinimized();
    deliver(bidPayloadOf(kBid), kit::ApplicationState::Background);
    ASSERT_TRUE(kit::test::waitFor([&] { return service.calls.size() == 1; }));
    const auto call = service.calls[0];
    EXPECT_EQ(call.appName, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(call.summary, "新订单！装修") << "what it announces";
    EXPECT_EQ(call.body, "新订单：装修 120平米");
    EXPECT_EQ(call.actions.value(0), "default");
    EXPECT_EQ(call.hints.value(QStringLiteral("sound-name")), "message-new-instant");
    EXPECT_TRUE(window()->isMinimized());
    EXPECT_EQ(visiblePage()->view()->objectName(), mainPage) << "nothing opens before the click";
    kit::test::screenshotIfAsked(window(), QStringLiteral("notified"));

    service.invoke(call.id);
    ASSERT_TRUE(kit::test::waitFor([&] { return !window()->isMinimized(); }));
    lifecycle.moveTo(kit::ApplicationState::Active);
    kit::test::drainEvents();
    EXPECT_TRUE(window()->isVisible());
    EXPECT_NE(visiblePage()->view()->objectName(), mainPage) << "the bid's detail page";
    EXPECT_TRUE(kit::test::waitFor([&] { return service.closedByCall.contains(call.id); })) << "taken off the desktop";
    kit::test::screenshotIfAsked(window(), QStringLiteral("clicked"));
}
