#include "ui/RecordingListPage.h"
#include "ui/UiFixture.h"

#include "bidlist/BidListRegistration.h"
#include "bidlist/list/ZQBidModel.h"
#include "bidlist/list/ZQBidServiceListDataSource.h"
#include "bidlist/list/ZQBidServiceListTableViewSource.h"

#include "foundation/messages/BidsGone.h"
#include "foundation/network/OVBaseRequest.h"
#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "kit/core/NotificationCenter.h"
#include "kit/net/HttpTransport.h"
#include "support/ProcessEvents.h"
#include "support/SandboxProcess.h"
#include "support/ScopedService.h"
#include "support/StoreWriteLock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace {

// The grabbable-bid source against one sandbox per suite (35 listed bids of every kind, every
// sixth taken by someone else), signed in as its demo merchant.
class BidListSandbox : public uitest::UiTest {
protected:
    static void SetUpTestSuite()
    {
        sandbox = new kit::test::SandboxProcess;
        ASSERT_TRUE(sandbox->start()) << qPrintable(sandbox->errorText());
    }
    static void TearDownTestSuite()
    {
        delete sandbox;
        sandbox = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(sandbox, nullptr);
        registerBidList();
        const auto settings =
            ServerSettings::fromSandboxInfo(QJsonDocument(sandbox->info()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(settings.has_value());
        servers.emplace(std::make_shared<ServerSettings>(*settings));
        ASSERT_FALSE(settings->trustCertificateAuthority().isSet());
        OVRequestCache::sharedCache()->setStoragePath(QString());
        const QString demo = kit::test::SandboxProcess::demoUserId();
        const QJsonObject session = sandbox->openSession(demo);
        signIn(demo);
        manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
        // The sandbox dates bids by the real clock; the app's clock starts there.
        time.clock->setNow(QDateTime::currentDateTimeUtc());
        sandbox->clearRequests();
        source = kit::make<ZQBidServiceListTableViewSource>(&page);
    }
    void TearDown() override
    {
        if (sandbox) sandbox->clearFaults();
        kit::test::drainEvents();
    }

    // Runs a refresh or a load more to its end.
    void refresh()
    {
        source->refreshDataSource();
        settle();
    }
    void loadMore()
    {
        source->loadMoreDataSource();
        settle();
    }
    // Until the call ended and its end was heard (a time-out is heard a turn after it ends), and
    // any call it led to on the next turn.
    void settle()
    {
        do {
            EXPECT_TRUE(kit::test::waitFor([&] { return !source->isLoading(); }));
            kit::test::drainEvents();
        } while (source->isLoading());
    }

    QStringList ids() const
    {
        QStringList out;
        for (const auto &m : source->modelArray()) out << std::static_pointer_cast<ZQBidModel>(m)->bidId();
        return out;
    }
    std::shared_ptr<ZQBidModel> model(int row) const
    {
        return std::static_pointer_cast<ZQBidModel>(source->modelArray().at(row));
    }
    // The queries of the list calls the sandbox got, oldest first.
    QList<QJsonObject> listQueries()
    {
        QList<QJsonObject> out;
        for (const QJsonValue &r : sandbox->requests())
            if (r.toObject().value("path").toString() == "/api/getBids") out << r.toObject().value("query").toObject();
        return out;
    }

    inline static kit::test::SandboxProcess *sandbox = nullptr;
    kit::test::ScopedService<kit::HttpTransport> transport{std::make_shared<kit::HttpTransport>()};
    std::optional<kit::test::ScopedService<ServerSettings>> servers;
    uitest::RecordingListPage page;
    std::shared_ptr<ZQBidServiceListTableViewSource> source;
};

class KeysetMode : public BidListSandbox {};

TEST_F(KeysetMode, PagesThroughEveryListedBidAfterTheLastRowShown)
{
    refresh();
    EXPECT_EQ(page.heard, (QStringList{"startRefresh", "finishRefresh"}));
    ASSERT_EQ(ids().size(), 10);
    EXPECT_TRUE(source->canLoadMore());
    ASSERT_EQ(listQueries().size(), 1);
    EXPECT_EQ(listQueries().at(0), (QJsonObject{{"bidId", "-1"}, {"pushId", "-1"}, {"bidState", "-1"}}));

    QSet<qint64> kinds, states;
    for (int next = 2; next <= 4; ++next) {
        const auto last = model(int(ids().size()) - 1);
        loadMore();
        EXPECT_EQ(listQueries().last(), (QJsonObject{{"bidId", last->bidId()},
                                                     {"pushId", last->pushId()},
                                                     {"bidState", QString::number(last->bidStatus())}}));
    }
    const QStringList all = ids();
    EXPECT_EQ(all.size(), 35) << "three full pages and a last of five";
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 35) << "no bid twice";
    EXPECT_FALSE(source->canLoadMore());
    for (const auto &m : source->modelArray()) {
        kinds << m->dic().value("displayType").toLongLong();
        states << std::static_pointer_cast<ZQBidModel>(m)->bidStatus();
    }
    EXPECT_EQ(kinds, (QSet<qint64>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(states, (QSet<qint64>{0, 1}));
    QList<qint64> types;
    for (const auto &m : source->modelArray()) types << m->cellType();
    EXPECT_EQ(types.first(), 1);
    EXPECT_EQ(types.last(), 3);
}

// The sandbox lists nothing after a row it no longer lists, so an empty page after a row may be
// the list's end or not: it is asked again, once, from the row before the last one, as one load
// more. After a last row that went, the rows that followed it come (a full page: the list goes
// on); at the true end, the last row alone, and the list shows itself whole.
// (A sandbox of its own: the bids change.)
class KeysetEnd : public BidListSandbox {};

TEST_F(KeysetEnd, AnEmptyPageIsAskedAgainFromTheRowBeforeTheLast)
{
    for (const int kind : {1, 2, 3, 4, 5}) ASSERT_TRUE(sandbox->controlPost("/bids", {{"displayType", kind}}).ok());
    std::optional<BidsGone::ListTop> top;
    const kit::Observation watch = kit::NotificationCenter::defaultCenter().observe(
        BidsGone::kListTopNotification,
        [&](const kit::Notification &n) { top = BidsGone::ListTop::fromInfo(n.userInfo); });
    refresh();
    loadMore();
    loadMore();
    ASSERT_EQ(ids().size(), 30);
    const QStringList shown = ids();
    ASSERT_TRUE(sandbox->controlPost("/bids/withdraw", {{"bidId", shown.last()}}).ok());

    const struct {
        qsizetype rows; // shown then
        bool whole;
    } steps[] = {{40, false}, {40, true}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.whole ? "the true end" : "after a row that went");
        const QStringList before = ids();
        const qsizetype asked = listQueries().size();
        page.heard.clear();
        loadMore();
        EXPECT_EQ(page.heard, (QStringList{"startLoadMore", "finishLoadMore"}));
        const QList<QJsonObject> queries = listQueries().mid(asked);
        ASSERT_EQ(queries.size(), 2);
        EXPECT_EQ(queries.at(0).value("bidId").toString(), before.last());
        EXPECT_EQ(queries.at(1).value("bidId").toString(), before.at(before.size() - 2));
        const QStringList all = ids();
        EXPECT_EQ(all.size(), s.rows);
        EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), s.rows) << "no bid twice";
        EXPECT_EQ(all.mid(0, before.size()), before) << "the rows shown stay";
        ASSERT_TRUE(top);
        EXPECT_EQ(top->rows, all);
        EXPECT_EQ(top->whole, s.whole);
        EXPECT_TRUE(source->canLoadMore()) << "a multiple of a page";
    }

    // A refresh bringing back the rows shown meets an empty page the same way: nine more go, so
    // the 30 listed end in an empty page after the last of them.
    const QStringList before = ids();
    for (const QString &bid : before.mid(30, 9))
        ASSERT_TRUE(sandbox->controlPost("/bids/withdraw", {{"bidId", bid}}).ok());
    const qsizetype asked = listQueries().size();
    page.heard.clear();
    source->keepRowsAtNextRefresh(40);
    refresh();
    EXPECT_EQ(page.heard, (QStringList{"startRefresh", "finishRefresh"}));
    QStringList after;
    for (const QJsonObject &q : listQueries().mid(asked)) after << q.value("bidId").toString();
    EXPECT_EQ(after, (QStringList{"-1", before.at(9), before.at(19), before.at(39), before.at(28)}));
    EXPECT_EQ(ids(), before.mid(0, 29) << before.at(39));
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->whole);
    EXPECT_TRUE(source->canLoadMore()) << "a multiple of a page";
}

// Every kind of failure ends the call with the rows shown and their paging, so the next load
// more continues after them.
TEST_F(KeysetMode, AFailedRefreshKeepsTheRowsAndTheNextLoadMoreContinuesAfterThem)
{
    refresh();
    loadMore();
    ASSERT_EQ(ids().size(), 20);
    const struct {
        const char *kind;
        const char *value;
        QString heard;
        bool timesOut = false; // the answer comes too late: the call's 30 seconds run out first
    } faults[] = {{"http", "500", "refreshError 500"},
                  {"malformed", "", "refreshError -1017"},
                  {"empty", "", "refreshError 200"},
                  {"status", "1234", "refreshError 1234"},
                  {"version", "9F", "refreshError 2002"},
                  {"expired", "", "refreshError 2001"},
                  {"otherDevice", "", "refreshError 2000"},
                  {"slow", "60000", "refreshError -1001", true}};
    for (const auto &f : faults) {
        SCOPED_TRACE(f.kind);
        ASSERT_GT(sandbox->injectFault(f.kind, f.value, "/api/getBids", 1), 0);
        page.heard.clear();
        const qsizetype asked = listQueries().size();
        source->refreshDataSource();
        if (f.timesOut) {
            // Given up only once the sandbox holds it: a call given up before it has left may
            // never arrive, and the slow answer meant for it would hold up the next call.
            ASSERT_TRUE(kit::test::waitFor([&] { return listQueries().size() > asked; }));
            time.advance(31);
        }
        settle();
        ASSERT_FALSE(page.heard.isEmpty());
        EXPECT_EQ(page.heard.first(), "startRefresh");
        EXPECT_EQ(page.heard.last(), f.heard);
        EXPECT_EQ(ids().size(), 20);
        EXPECT_EQ(source->pageNumber(), 3);
        EXPECT_TRUE(source->canLoadMore());
    }
    loadMore();
    const QStringList all = ids();
    EXPECT_EQ(all.size(), 30);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 30) << "no row loaded twice";
}

// Coming back to a list scrolled past its first page: a refresh asked to keep the rows shown
// brings back as many, in keyset mode page after page (each after the last row of the one
// before), in incremental mode in one database read; the page hears of one refresh, and a load
// more goes on after the rows brought back.
class BothModes : public BidListSandbox {};

TEST_F(BothModes, ARefreshKeepingTheRowsShownBringsThemBack)
{
    for (const bool incremental : {false, true}) {
        SCOPED_TRACE(incremental ? "incremental" : "keyset");
        manager->globalSetting()->setSupportAutoIncr(incremental);
        refresh();
        loadMore();
        loadMore();
        ASSERT_EQ(ids().size(), 30);
        const QStringList shown = ids();
        const qsizetype asked = listQueries().size();
        page.heard.clear();
        source->keepRowsAtNextRefresh(25);
        source->refreshDataSource();
        ASSERT_TRUE(kit::test::waitFor([&] { return page.heard.contains("finishRefresh"); }));
        settle();
        EXPECT_EQ(page.heard, (QStringList{"startRefresh", "finishRefresh"}));
        EXPECT_EQ(ids(), shown);
        const QList<QJsonObject> queries = listQueries().mid(asked);
        if (incremental) {
            EXPECT_EQ(queries.size(), 1);
        } else {
            ASSERT_EQ(queries.size(), 3);
            EXPECT_EQ(queries.at(0).value("bidId").toString(), "-1");
            EXPECT_EQ(queries.at(1).value("bidId").toString(), shown.at(9));
            EXPECT_EQ(queries.at(2).value("bidId").toString(), shown.at(19));
        }
        EXPECT_EQ(source->pageNumber(), 4);
        EXPECT_TRUE(source->canLoadMore());
        loadMore();
        const QStringList all = ids();
        EXPECT_EQ(all.size(), 35);
        EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 35) << "no row twice";

        // The next refresh is a plain one again.
        refresh();
        EXPECT_EQ(ids().size(), 10);
    }
}

class IncrementalMode : public BidListSandbox {
protected:
    void SetUp() override
    {
        BidListSandbox::SetUp();
        manager->globalSetting()->setSupportAutoIncr(true);
    }
    QDateTime stamp() const { return manager->userHistory()->currentUser()->userBidListFreshTimestamp(); }
    // A refresh that ends well, and the time stamp it leaves: when the sandbox read the call, by
    // the sandbox's clock (the real one), from the date of its answer: whole seconds, less the
    // margin for a server whose clock runs ahead of the one that stamps rows.
    QDateTime syncedRefresh()
    {
        const qint64 margin = OVBaseRequest::kServerClocksMargin;
        const QDateTime before = QDateTime::currentDateTimeUtc();
        refresh();
        const QDateTime after = QDateTime::currentDateTimeUtc();
        EXPECT_GE(stamp(), before.addSecs(-margin - 2));
        EXPECT_LE(stamp(), after.addSecs(-margin));
        return stamp();
    }
    static QJsonObject since(const QDateTime &stamp)
    {
        return {{"timestamp", stamp.toUTC().toString("yyyy-MM-dd HH:mm:ss") + " +0000"}};
    }
};

TEST_F(IncrementalMode, StoresTheDeltaAndPagesTheDatabaseWithoutCalls)
{
    const QDateTime firstSent = syncedRefresh();
    ASSERT_EQ(listQueries().size(), 1);
    EXPECT_EQ(listQueries().at(0), (QJsonObject{{"timestamp", "0001-01-01 00:00:00 +0000"}}))
        << "a new merchant: from the start";
    EXPECT_EQ(page.heard, (QStringList{"startRefresh", "finishRefresh"}));
    ASSERT_EQ(ids().size(), 10);

    for (int i = 0; i < 3; ++i) loadMore(); // 10, 10, 5 from the database
    EXPECT_EQ(listQueries().size(), 1) << "load more asks nobody";
    EXPECT_EQ(ids().size(), 35);
    EXPECT_FALSE(source->canLoadMore());
    EXPECT_EQ(page.heard.count("finishRefresh"), 4) << "database pages end as the last request did";

    // Someone takes the newest open bid and a new bid arrives.
    QString taken;
    for (const auto &m : source->modelArray())
        if (std::static_pointer_cast<ZQBidModel>(m)->bidStatus() == 0) {
            taken = std::static_pointer_cast<ZQBidModel>(m)->bidId();
            break;
        }
    ASSERT_TRUE(sandbox->controlPost("/bids/take", {{"bidId", taken}}).ok());
    const QString added = sandbox->controlPost("/bids", {{"displayType", 5}}).body.value("bidId").toString();
    time.clock->setNow(QDateTime::currentDateTimeUtc().addSecs(1));

    // A failed refresh moves nothing.
    ASSERT_GT(sandbox->injectFault("http", "500", "/api/getBids", 1), 0);
    refresh();
    EXPECT_EQ(stamp(), firstSent);
    EXPECT_EQ(ids().size(), 35);

    syncedRefresh();
    EXPECT_EQ(listQueries().last(), since(firstSent));
    ASSERT_EQ(ids().size(), 10);
    EXPECT_EQ(ids().first(), added) << "the new bid is the newest";
    EXPECT_EQ(model(0)->dic().value("displayType"), "5");
    const qsizetype at = ids().indexOf(taken);
    ASSERT_GE(at, 0);
    EXPECT_EQ(model(int(at))->bidStatus(), 1) << "the taken bid's stored row was replaced";
    EXPECT_TRUE(source->canLoadMore());
}

// The time stamp is the server's time, never this machine's: with its clock 30 s ahead of the
// server's (or behind), every bid offered after a sync comes with the next, into the database
// and the list.
TEST_F(IncrementalMode, BidsOfferedAfterASyncComeWithTheNextWhateverThisMachinesClockSays)
{
    for (const int ahead : {30, -30}) {
        SCOPED_TRACE(ahead);
        time.clock->setNow(QDateTime::currentDateTimeUtc().addSecs(ahead));
        syncedRefresh();
        QSet<QString> offered;
        for (const int kind : {1, 4, 7})
            offered << sandbox->controlPost("/bids", {{"displayType", kind}}).body.value("bidId").toString();
        time.advance(1);
        syncedRefresh();
        // The newest, offered within the same second or so: in any order among themselves.
        const QStringList shown = ids().mid(0, 3);
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), offered);
        const auto stored = ZQBidDBManager::shareDBManager()->objectsForModel(ZQBidDBModelBid, 1, 3);
        ASSERT_TRUE(stored);
        QSet<QString> storedIds;
        for (const QVariant &row : *stored) storedIds << row.toMap().value("bidId").toString();
        EXPECT_EQ(storedIds, offered);
    }
}

// The server that dates the answers may run ahead of the one that stamps the rows: a bid stamped
// most of a minute before the date of the answer it missed comes with the next sync.
TEST_F(IncrementalMode, ABidStampedUpToAMinuteBeforeTheAnswersDateComesWithTheNextSync)
{
    ASSERT_GT(sandbox->injectFault("dateAhead", "55", "/api/getBids", 0), 0);
    refresh();
    ASSERT_EQ(ids().size(), 10);
    const QString added = sandbox->controlPost("/bids", {{"displayType", 2}}).body.value("bidId").toString();
    ASSERT_FALSE(added.isEmpty());
    time.advance(1);
    refresh();
    ASSERT_FALSE(ids().isEmpty());
    EXPECT_EQ(ids().first(), added);
    const auto stored = ZQBidDBManager::shareDBManager()->objectsForModel(ZQBidDBModelBid, 1, 1);
    ASSERT_TRUE(stored && !stored->isEmpty());
    EXPECT_EQ(stored->first().toMap().value("bidId").toString(), added);
}

TEST_F(IncrementalMode, NothingChangedAndNothingStoredIsAnEmptyList)
{
    manager->userHistory()->updateUserInfo(time.clock->now().addDays(1), QStringLiteral("userBidListFreshTimestamp"));
    refresh();
    EXPECT_EQ(page.heard, (QStringList{"startRefresh", "finishRefresh"}));
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_FALSE(source->canLoadMore());
}

} // namespace

namespace {

// A sync whose bids cannot be stored (another process holds the database's write lock) ends as a
// failure: the rows shown and the time stamp stay, and the next refresh asks again from that
// time, so the new bid is not lost. Without any database the refresh fails the same way.
TEST_F(IncrementalMode, ASyncWhoseBidsCannotBeStoredFailsAndIsAskedForAgain)
{
    const QDateTime firstSent = syncedRefresh();
    ASSERT_EQ(ids().size(), 10);
    const QStringList shown = ids();
    const QString added = sandbox->controlPost("/bids", {{"displayType", 3}}).body.value("bidId").toString();
    ASSERT_FALSE(added.isEmpty());
    time.clock->setNow(QDateTime::currentDateTimeUtc().addSecs(1));

    {
        kit::test::StoreWriteLock lock(ZQBidDBManager::shareDBManager()->databasePath());
        ASSERT_TRUE(lock.held()) << qPrintable(lock.why());
        page.heard.clear();
        refresh();
        EXPECT_EQ(page.heard, (QStringList{"startRefresh", "hasError 2", "refreshError 2"}));
        EXPECT_EQ(ids(), shown);
        EXPECT_EQ(stamp(), firstSent) << "nothing was stored: the time stamp stays";
    }
    {
        kit::test::ScopedService<ZQBidDBManager> noDatabase(std::make_shared<ZQBidDBManager>());
        page.heard.clear();
        refresh();
        EXPECT_EQ(page.heard, (QStringList{"startRefresh", "hasError 1", "refreshError 1"}));
        EXPECT_EQ(ids(), shown);
        EXPECT_EQ(stamp(), firstSent);
    }

    page.heard.clear();
    syncedRefresh();
    EXPECT_EQ(page.heard, (QStringList{"startRefresh", "finishRefresh"}));
    EXPECT_EQ(listQueries().last(), since(firstSent)) << "asked again from the time of the last stored sync";
    ASSERT_FALSE(ids().isEmpty());
    EXPECT_EQ(ids().first(), added);
}

} // namespace
