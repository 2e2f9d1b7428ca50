/*
 * Tests how the bidding grab wrapper turns an answer, a failure or a cancel into three things: an
 * alert, a code passed to its finish callback, and sometimes an outcome page pushed on the
 * navigator. Most tests feed a result straight into the wrapper's data source and call its finish,
 * failure or cancel handler by hand. Two tests start a local HTTP test server and point
 * `businessBase` at it, so that `startBid` sends a real request. The fixture's `grab()` links each
 * wrapper to the current page and records every callback; `alerts()` empties the dialog log.
 * Table-driven tests reset the page, the codes and the push record before each row, because these
 * fixture members carry over between rows.
 */
#include "grab/GrabFixture.h"

#include "grab/outcome/ZQRobOrderWaitingViewController.h"
#include "grab/rob/ZQBiddingRobOrderWrapper.h"
#include "grab/rob/ZQRobOrderDataSource.h"

#include "foundation/account/StandardErrorReaction.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "kit/net/NetError.h"
#include "support/HttpTestServer.h"
#include "support/ProcessEvents.h"

#include <algorithm>

// The grab wrapper's handling of answers, driven through its data-source interface (the
// sandbox tests send real grabs).
using namespace grabtest;

namespace {

// The fixture shows one page when it is built. `codes` and `pushedBeforeCallback` each gain one
// entry per finish callback, so after one grab both hold exactly one value.
class RobOrderWrapper : public GrabTest {
protected:
    // Each wrapper uses list source and state 0 and treats the current `page` as its controller.
    // Its finish block records the code and whether the navigator's top page had already changed
    // when the callback ran. It also expects the callback's object to be invalid in every case
    // these tests reach.
    std::shared_ptr<ZQBiddingRobOrderWrapper> grab(const QString &bidId = QStringLiteral("b1"))
    {
        auto wrapper = kit::make<ZQBiddingRobOrderWrapper>(bidId, ZQRobSourceList, 0);
        wrapper->setController(page.get());
        wrapper->setRobOrderFinishBlock([this](const QVariant &object, RobOrderOutcome code) {
            EXPECT_FALSE(object.isValid());
            codes << qint64(code);
            pushedBeforeCallback << (nav->topPage() != page.get());
        });
        return wrapper;
    }
    // Stands in for a finished request without any network. The result is set first so that the
    // finish call that follows finds it on the data source.
    void answer(const std::shared_ptr<ZQBiddingRobOrderWrapper> &wrapper, const QVariant &result)
    {
        wrapper->dataSource()->setData(result);
        wrapper->dataSourceDidFinish(wrapper->dataSource().get());
    }
    // Returns each shown dialog as "title/message" and then clears the log, so the next call
    // reports only dialogs shown after this one.
    QStringList alerts()
    {
        QStringList texts;
        for (const auto &d : dialogs->shown) texts << d.title + "/" + d.message;
        dialogs->shown.clear();
        return texts;
    }
    // Null when the top page is not a waiting controller, for example while the page the grab
    // started from is still on top.
    ZQRobOrderWaitingViewController *outcomePage() const
    {
        return qobject_cast<ZQRobOrderWaitingViewController *>(nav->topPage());
    }

    std::shared_ptr<TestPage> page = showPage();
    QList<qint64> codes;
    QList<bool> pushedBeforeCallback;
};

// `pageState` 0 means no outcome page is pushed and the original page stays on top. For example,
// status 1 gives no alert, code 6 and an outcome page in state 6. Status 2 gives its own alert,
// code 4 and no page. Statuses 0, 7 and -1, and a missing status, all fall back to the retry alert
// with code 8.
TEST_F(RobOrderWrapper, EachStatusHasItsAlertPageAndCode)
{
    const QString retry = QStringLiteral("抢单失败/抢单失败，请稍后再试!");
    struct Row {
        const char *name;
        QVariant status;
        QString alert;
        qint64 pageState;
        qint64 code;
    } rows[] = {
        {"error", 0, retry, 0, 8},
        {"sold out", 1, {}, 6, 6},
        {"no balance", 2, QStringLiteral("抢单失败/您的余额不足，请充值后再抢单!"), 0, 4},
        {"grabbed", 3, {}, 3, 3},
        {"grabbed before", 4, QStringLiteral("抢单失败/您已抢过此单!"), 0, 7},
        {"not a member", 5, {}, 1, 1},
        {"unknown status", 7, retry, 0, 8},
        {"negative status", -1, retry, 0, 8},
        {"status as text", "3", {}, 3, 3},
        {"no status", QVariant(), retry, 0, 8},
    };
    // Each row gets a fresh page and empty records, so the checks see only this row's callback and
    // push.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        page = showPage();
        codes.clear();
        pushedBeforeCallback.clear();
        QVariantMap data;
        // A row with an invalid status leaves the key out of the map, rather than storing a null
        // value.
        if (row.status.isValid()) data.insert("status", row.status);
        answer(grab(), QVariantMap{{"data", data}});
        EXPECT_EQ(alerts(), row.alert.isNull() ? QStringList() : QStringList{row.alert});
        EXPECT_EQ(codes, QList<qint64>{row.code});
        // Exactly one `false` entry is expected: one callback, made while the original page was
        // still on top, even in rows that later push an outcome page.
        EXPECT_EQ(pushedBeforeCallback, QList<bool>{false}) << "the callback runs before the page is pushed";
        if (row.pageState == 0) {
            EXPECT_EQ(nav->topPage(), page.get());
        } else {
            ASSERT_TRUE(outcomePage());
            EXPECT_EQ(outcomePage()->state(), row.pageState);
            EXPECT_EQ(outcomePage()->bidId(), "b1");
        }
    }
}

// A list where a map is expected gives an alert with a message of its own, no callback and no
// pushed page.
TEST_F(RobOrderWrapper, AResultThatIsNoDictionaryAlertsAndCallsNobody)
{
    answer(grab(), QVariantList{1, 2});
    EXPECT_EQ(alerts(), QStringList{"抢单失败/请稍后再试"});
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(nav->topPage(), page.get());
}

// A cancel that follows a failure adds no second callback: the run gives one alert and the single
// code 0. A cancel on its own gives code 0 with no alert at all.
TEST_F(RobOrderWrapper, AFailureOrACancelCallsBackOnce)
{
    auto failed = grab();
    failed->dataSourceFailed(failed->dataSource().get(), kit::Error{"ZQERRORDOMAIN", -1009, "网络连接失败", {}});
    failed->dataSourceCancelled(failed->dataSource().get());
    EXPECT_EQ(alerts(), QStringList{"抢单失败/抢单失败，请稍后再试!"});
    EXPECT_EQ(codes, QList<qint64>{0});

    codes.clear();
    auto cancelled = grab();
    cancelled->dataSourceCancelled(cancelled->dataSource().get());
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(codes, QList<qint64>{0});
}

// A failed request is a failed grab only where the grab cannot have reached the server, or the
// server answered; otherwise the merchant may have been charged, and the outcome page confirms.
TEST_F(RobOrderWrapper, AnAnswerThatNeverCameIsConfirmedNotFailed)
{
    // Non-confirming rows expect the retry alert, code 0 and the original page still on top.
    // Confirming rows expect no alert, the `Unconfirmed` code and an outcome page in `kConfirming`
    // state for bid "b1".
    const auto net = [](qint64 code) { return kit::networkError(code); };
    const struct {
        const char *name;
        kit::Error error;
        bool confirming;
    } rows[] = {
        {"no network", appError(ErrorCodeNoNetwork, "网络连接失败"), false},
        {"host not found", net(kit::NetError::CannotFindHost), false},
        {"connection refused", net(kit::NetError::CannotConnect), false},
        {"certificate refused", net(kit::NetError::SecureConnectionFailed), false},
        {"server error", appError(500, "服务器内部错误"), false},
        {"sign-in expired", appError(ErrorCodeExpired, "ppu过期"), false},
        {"timed out", net(kit::NetError::TimedOut), true},
        {"connection lost", net(kit::NetError::ConnectionLost), true},
        {"unreadable answer", net(kit::NetError::CannotParseResponse), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        page = showPage();
        codes.clear();
        auto wrapper = grab();
        wrapper->dataSourceFailed(wrapper->dataSource().get(), row.error);
        if (row.confirming) {
            EXPECT_TRUE(alerts().isEmpty());
            EXPECT_EQ(codes, QList<qint64>{qint64(RobOrderOutcome::Unconfirmed)});
            ASSERT_TRUE(outcomePage());
            EXPECT_EQ(outcomePage()->state(), ZQRobOrderWaitingViewController::kConfirming);
            EXPECT_EQ(outcomePage()->bidId(), "b1");
        } else {
            EXPECT_EQ(alerts(), QStringList{"抢单失败/抢单失败，请稍后再试!"});
            EXPECT_EQ(codes, QList<qint64>{0});
            EXPECT_EQ(nav->topPage(), page.get());
        }
    }
}

// The grab's own status decides; a newer build or another device's sign-in that the same
// answer announces gets its standard reaction beside it, after the outcome.
TEST_F(RobOrderWrapper, TheGrabsStatusDecidesBesideANewerBuildOrAnotherDevice)
{
    // Signs in and stores "token-mine" as this device's token. The rows then compare an answer's
    // token against it.
    signIn("u1");
    manager->userHistory()->updateUserInfo(QStringLiteral("token-mine"), QStringLiteral("userAccess_token"));
    QByteArray body;
    QByteArray version;
    // The handler captures `body` and `version` by reference, so each row changes the answer
    // without restarting the server. The "version" header is sent only when the row sets one.
    kit::test::HttpTestServer server([&](const kit::test::TestHttpRequest &) {
        auto answer = kit::test::TestHttpResponse::json(body);
        if (!version.isEmpty()) answer.addHeader("version", version);
        return answer;
    });
    ASSERT_TRUE(server.start());
    auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
    // The scoped service routes the app's business calls to this local server for the length of
    // the test.
    settings->businessBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    kit::test::ScopedService<ServerSettings> servers{settings};

    const QString update = QStringLiteral("app有更新/您的版本不是最新版本！");
    const QString otherDevice = QStringLiteral("提示/账号在其他手机登录，您已被迫下线。请注意密码安全。");
    const QString retry = QStringLiteral("抢单失败/抢单失败，请稍后再试!");
    // For example, "another device, sold out" carries a foreign token and data status 1. It gives
    // code 6, an outcome page in state 6 and the other-device alert. An envelope status "2000"
    // gives the retry alert, code 0 and no page. Inner status 2001 with a foreign token gives only
    // the retry alert.
    const struct {
        const char *name;
        QByteArray version;
        QByteArray body;
        qint64 code;
        qint64 pageState;
        QStringList alerts;
    } rows[] = {
        {"a newer build", "99", R"({"status":"0","result":{"data":{"status":3}}})", 3, 3, {update}},
        {"a forced newer build", "99F", R"({"status":"0","result":{"data":{"status":3}}})", 3, 3, {update}},
        {"another device", "", R"({"status":"0","token":"token-other","result":{"data":{"status":3}}})", 3, 3, {otherDevice}},
        {"another device, sold out", "", R"({"status":"0","token":"token-other","result":{"data":{"status":1}}})", 6, 6, {otherDevice}},
        {"the same device", "", R"({"status":"0","token":"token-mine","result":{"data":{"status":3}}})", 3, 3, {}},
        {"an envelope refusal 2000", "", R"({"status":"2000","msg":"x","result":{}})", 0, 0, {retry}},
        {"another device, sign-in expired", "", R"({"status":"0","token":"token-other","result":{"data":{"status":2001}}})", 0, 0,
         {retry}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        page = showPage();
        codes.clear();
        body = row.body;
        version = row.version;
        // A real request is sent, so the test waits for the callback instead of checking right
        // away.
        grab()->startBid();
        ASSERT_TRUE(kit::test::waitFor([&] { return !codes.isEmpty(); }));
        EXPECT_EQ(codes, QList<qint64>{row.code});
        // 0 stands for "no outcome page", matching the rows that expect none.
        EXPECT_EQ(outcomePage() ? outcomePage()->state() : 0, row.pageState);
        EXPECT_EQ(alerts(), row.alerts);
        // Both shown flags are reset after each row, because later rows expect the same standard
        // alert again; both newer-build rows, for example, expect the update alert.
        StandardErrorReaction::setUpdateAlertShown(false);
        StandardErrorReaction::setForceQuitAlertShown(false);
    }
    // The first and last requests are compared to show that each grab sends its own, differing
    // `requestId`.
    EXPECT_FALSE(server.requests().first().header("requestId").isEmpty()) << "every grab names itself";
    EXPECT_NE(server.requests().first().header("requestId"), server.requests().last().header("requestId"));
}

// Pop-window source is sent as "4", list as "1" and detail as "2". The state becomes `userState`
// as text. An empty bid id leaves the `bidId` key out. A raw source number of 4 still gets the
// rob-order network tag.
TEST_F(RobOrderWrapper, TheFormSaysWhereTheGrabCameFrom)
{
    const auto form = [](const QString &bidId, qint64 source, qint64 state) {
        return kit::make<ZQBiddingRobOrderWrapper>(bidId, source, state)->dataSource()->grabForm();
    };
    EXPECT_EQ(form("b7", ZQRobSourcePopWindow, 0), (QVariantMap{{"bidId", "b7"}, {"bidSource", "4"}, {"userState", "0"}}));
    EXPECT_EQ(form("b7", ZQRobSourceList, 1), (QVariantMap{{"bidId", "b7"}, {"bidSource", "1"}, {"userState", "1"}}));
    EXPECT_EQ(form(QString(), ZQRobSourceDetail, 0), (QVariantMap{{"bidSource", "2"}, {"userState", "0"}}));
    EXPECT_EQ(kit::make<ZQBiddingRobOrderWrapper>("b7", 4, 0)->dataSource()->networkTag(), EZQNetworkRobOrderTag);
}

TEST_F(RobOrderWrapper, AGrabbedBidLeavesTheCacheInIncrementalModeOnly)
{
    signIn("u1");
    manager->prepareApplication();
    auto db = ZQBidDBManager::shareDBManager();
    // Counts the bids the database returns for the bid model, and counts 0 when it returns
    // nothing.
    auto cached = [&] { return db->objectsForModel(ZQBidDBModelBid, 1, 10).value_or(QVariantList()).size(); };
    ASSERT_FALSE(db->createOrUpdateWithArray({QVariantMap{{"bidId", "b1"}, {"bidTime", "2026-03-01 10:00:00"}},
                                              QVariantMap{{"bidId", "b2"}, {"bidTime", "2026-03-01 10:00:01"}}},
                                             ZQBidDBModelBid));
    ASSERT_EQ(cached(), 2);

    // Status 3 for "b1" outside incremental mode leaves both cached bids. Events are drained first
    // so that any queued removal would already have happened before the count.
    answer(grab("b1"), QVariantMap{{"data", QVariantMap{{"status", 3}}}});
    kit::test::drainEvents();
    EXPECT_EQ(cached(), 2) << "not in incremental mode";

    // Once incremental mode is on, "b1" answered with status 4 stays cached and "b2" answered with
    // status 3 is removed. One bid remains, and it is "b1".
    manager->globalSetting()->setSupportAutoIncr(true);
    answer(grab("b1"), QVariantMap{{"data", QVariantMap{{"status", 4}}}});
    answer(grab("b2"), QVariantMap{{"data", QVariantMap{{"status", 3}}}});
    EXPECT_TRUE(kit::test::waitFor([&] { return cached() == 1; }));
    EXPECT_EQ(db->objectsForModel(ZQBidDBModelBid, 1, 10)->first().toMap().value("bidId"), "b1");
}

// One grab of a bid at a time, whichever button started it: a second start while the first is
// under way sends nothing; once it ended, by an answer, a failure or a cancel, the bid may be
// grabbed again. Other bids are not held up.
TEST_F(RobOrderWrapper, OneGrabOfABidAtATime)
{
    signIn("u1");
    // The server holds every request unanswered, so each grab stays under way until the test
    // answers or cancels it.
    kit::test::HttpTestServer server([](const kit::test::TestHttpRequest &) { return kit::test::TestHttpResponse::held(); });
    ASSERT_TRUE(server.start());
    auto settings = std::make_shared<ServerSettings>(ServerSettings::defaults());
    settings->businessBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    kit::test::ScopedService<ServerSettings> servers{settings};
    // Every wrapper is kept in `started` so that the round can cancel all of them at its end.
    QList<std::shared_ptr<ZQBiddingRobOrderWrapper>> started;
    const auto start = [&](const QString &bidId, qint64 source) {
        started << kit::make<ZQBiddingRobOrderWrapper>(bidId, source, 0);
        started.last()->startBid();
        return started.last();
    };
    // Collects the indexes of the server requests whose form names this bid.
    const auto grabsOf = [&](const QString &bidId) {
        QList<int> found;
        for (const auto &r : server.requests())
            if (r.formField("bidId") == bidId) found << r.index;
        return found;
    };
    // Waits until `count` requests have arrived, then drains events and requires exactly `count`,
    // so one request too many fails the check.
    const auto sentSettled = [&](int count) {
        const bool reached = kit::test::waitFor([&] { return server.requestCount() >= count; });
        kit::test::drainEvents();
        return reached && server.requestCount() == count;
    };

    // The three ways the "b1" grab ends: an answer with status 4, an HTTP 500 failure, or a cancel
    // of its request.
    const struct {
        const char *name;
        std::function<void(int request, ZQBiddingRobOrderWrapper &)> end;
    } ends[] = {
        {"answered", [&](int i, ZQBiddingRobOrderWrapper &) {
             server.respond(i, kit::test::TestHttpResponse::json(R"({"status":"0","result":{"data":{"status":4}}})"));
         }},
        {"failed", [&](int i, ZQBiddingRobOrderWrapper &) { server.respond(i, kit::test::TestHttpResponse::json("{}", 500)); }},
        {"cancelled", [](int, ZQBiddingRobOrderWrapper &w) { w.dataSource()->request()->cancel(); }},
    };
    // The server keeps requests from earlier rounds, so `sent` is a running total. Each round adds
    // 2 and then 1, giving 3, 6 and 9 after the three rounds.
    int sent = 0;
    for (const auto &end : ends) {
        SCOPED_TRACE(end.name);
        const auto first = start("b1", ZQRobSourceList);
        // Within a round, only the first "b1" start and the "b2" start send anything. The three
        // other "b1" starts and the repeated `startBid` send nothing.
        for (qint64 source : {ZQRobSourceList, ZQRobSourceDetail, ZQRobSourcePopWindow}) start("b1", source);
        first->startBid(); // nor the same grab twice
        start("b2", ZQRobSourceList);
        sent += 2;
        ASSERT_TRUE(sentSettled(sent)) << "one grab of each bid";

        // Ends the latest "b1" request; earlier rounds' "b1" requests were already ended by their
        // own clean-up.
        end.end(grabsOf("b1").last(), *first);
        // The test waits until the request has stopped and drains events, so the wrapper has seen
        // the end before "b1" is started again.
        ASSERT_TRUE(kit::test::waitFor([&] { return !first->dataSource()->request()->isExecuting(); }));
        kit::test::drainEvents();
        start("b2", ZQRobSourceList); // still under way
        start("b1", ZQRobSourceDetail);
        ASSERT_TRUE(sentSettled(++sent)) << "the bid may be grabbed again";
        EXPECT_EQ(server.requests().last().formField("bidId"), "b1");

        // Cancels every grab of the round and waits until none is executing. The dialog log is
        // then cleared so that failure alerts do not carry into the next round.
        for (const auto &grab : std::as_const(started)) grab->dataSource()->request()->cancel();
        ASSERT_TRUE(kit::test::waitFor([&] {
            return std::none_of(started.cbegin(), started.cend(), [](const auto &g) { return g->dataSource()->request()->isExecuting(); });
        }));
        kit::test::drainEvents();
        started.clear();
        dialogs->shown.clear();
    }
}

} // namespace
