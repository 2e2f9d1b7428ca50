/*
 * Gives list page tests one sandbox server process per suite and a signed-in demo merchant for
 * each test. SetUpTestSuite starts the process once. Each SetUp then installs server settings read
 * from the sandbox's own info, opens a session for the demo user, stores its tokens, opens that
 * user's object database, and clears the sandbox's faults and recorded requests. Tests drive a
 * list page and call settle to wait until its request is done and the view is laid out. They then
 * check rows, the footer state and the queries the sandbox recorded on a path.
 */
#pragma once

#include "ui/PageFixture.h"

#include "ui/pages/ZQListBaseViewController.h"
#include "ui/table/ZQBaseTableViewSource.h"

#include "foundation/network/OVBaseRequest.h"
#include "foundation/network/OVListDataSource.h"
#include "foundation/network/OVRequestCache.h"
#include "foundation/network/ServerSettings.h"
#include "foundation/storage/ZQBidDBManager.h"
#include "foundation/storage/ZQBiddingGlobalSetting.h"
#include "kit/net/HttpTransport.h"
#include "kit/ui/constraints/Layout.h"
#include "kit/ui/table/RefreshControl.h"
#include "support/ProcessEvents.h"
#include "support/SandboxProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <optional>

namespace listsandbox {

// A signed-in demo merchant against one sandbox per suite, with its object database open, for
// the server lists in two modes (notices, consumption records).
class ListSandboxTest : public uitest::PageTest {
protected:
    // Only records whether the start worked; each test's SetUp asserts on it and prints the
    // sandbox's error text, so a failed start fails every test with its reason.
    static void SetUpTestSuite()
    {
        sandbox = new kit::test::SandboxProcess;
        started = sandbox->start();
    }
    // The pointer is nulled after deleting, so the static never points at a freed process.
    static void TearDownTestSuite()
    {
        delete sandbox;
        sandbox = nullptr;
    }
    void SetUp() override
    {
        // Settings are parsed from the sandbox's info serialized as compact JSON; an empty
        // optional stops the test before any service is replaced.
        ASSERT_TRUE(started) << qPrintable(sandbox->errorText());
        const auto settings =
            ServerSettings::fromSandboxInfo(QJsonDocument(sandbox->info()).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(settings.has_value());
        ASSERT_FALSE(settings->trustCertificateAuthority().isSet()) << "the sandbox's test authority is trusted";
        // scopedServers is optional so a copy of the settings can be installed only after the
        // assertions pass; the scope ends with the test.
        scopedServers.emplace(std::make_shared<ServerSettings>(*settings));
        OVRequestCache::sharedCache()->setStoragePath(QString());
        const QString userId = kit::test::SandboxProcess::demoUserId();
        // The session is opened for the same user id that is then signed in, and its ppu and token
        // go into the user history under the keys "ppu" and "userAccess_token".
        const QJsonObject session = sandbox->openSession(userId);
        signIn(userId);
        manager->userHistory()->updateUserInfo(session.value("ppu").toString(), QStringLiteral("ppu"));
        manager->userHistory()->updateUserInfo(session.value("token").toString(), QStringLiteral("userAccess_token"));
        // The database is configured for the signed-in user before initDefault runs on it.
        ZQBidDBManager::shareDBManager()->dbConfigWithUser(userId);
        ZQBidDBManager::shareDBManager()->initDefault();
        // Faults and recorded requests are cleared last, after the session was opened, so
        // queriesTo sees only what the test itself caused.
        sandbox->clearFaults();
        sandbox->clearRequests();
    }
    void TearDown() override
    {
        // Faults live in the shared process, so they are cleared after each test to keep them out
        // of the next; the null check covers a sandbox that is gone.
        if (sandbox) sandbox->clearFaults();
        kit::test::drainEvents();
    }

    void setIncremental(bool on) { manager->globalSetting()->setSupportAutoIncr(on); }

    // Waits until the list's request is answered and taken in.
    static bool settle(ZQListBaseViewController *page)
    {
        // Returns false if the page has no source or data source, or if the wait times out. Either
        // way, posted events are drained and layout runs, so the view shows whatever did arrive.
        const auto source = page->tableViewSource();
        const auto call = source ? source->dataSource() : nullptr;
        const bool done = call && kit::test::waitFor([&] { return !call->request()->isExecuting(); });
        kit::test::drainEvents();
        kit::layoutIfNeeded(page->view());
        return done;
    }
    kit::Page *top() const { return nav ? nav->topPage() : nullptr; }
    static int rows(ZQListBaseViewController *page) { return page->tableView()->numberOfRows(0); }
    // The footer offers more (after the last page it stays and says so, see footerSaysAllLoaded).
    static bool footerOffered(ZQListBaseViewController *page)
    {
        // No footer counts as not offering more.
        return page->refreshFooter() && page->refreshFooter()->state() != kit::RefreshState::NoMoreData;
    }
    static bool footerSaysAllLoaded(ZQListBaseViewController *page)
    {
        // Both the NoMoreData state and the footer's title must hold.
        return page->refreshFooter() && page->refreshFooter()->state() == kit::RefreshState::NoMoreData
            && page->refreshFooter()->currentTitle() == "已经全部加载完毕";
    }
    static void loadMore(ZQListBaseViewController *page)
    {
        // Starts a load-more as the footer would, then waits for its answer to be taken in.
        page->refreshViewBeginLoadMore();
        settle(page);
    }
    // The queries the sandbox got on `path`, oldest first.
    static QList<QJsonObject> queriesTo(const QString &path)
    {
        // Keeps the sandbox's recorded order and takes only the query object of each request whose
        // path matches exactly.
        QList<QJsonObject> out;
        for (const QJsonValue &r : sandbox->requests())
            if (r.toObject().value("path").toString() == path) out << r.toObject().value("query").toObject();
        return out;
    }

    static inline kit::test::SandboxProcess *sandbox = nullptr;
    static inline bool started = false;
    // A fresh transport for each test, installed for the test's lifetime.
    kit::test::ScopedService<kit::HttpTransport> scopedTransport{std::make_shared<kit::HttpTransport>()};
    std::optional<kit::test::ScopedService<ServerSettings>> scopedServers;
};

} // namespace listsandbox
