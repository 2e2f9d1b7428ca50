/*
 * Exercises the request each data source owns against a local HTTP test server, and checks what
 * the delegate hears. The fixture's server answers every request with the fixture's `next` as it
 * stands when the request arrives, so a test sets `next` before it starts a call. A held answer
 * keeps the connection open until the test calls server.respond with that request's index. Every
 * source made by makeSource reports to one shared recording delegate, so its events, tags and
 * outcome count run on across all sources in a test.
 */
#include "NetworkFixture.h"

#include "foundation/network/OVListDataSource.h"
#include "foundation/network/ErrorDomain.h"
#include "foundation/tools/OVUDIDUtil.h"
#include "kit/core/Bundle.h"
#include "kit/core/Debug.h"
#include "kit/net/NetError.h"
#include "support/ManualTime.h"
#include "support/TestAuthority.h"

#include <QFile>
#include <QTemporaryDir>

using kit::test::HttpTestServer;
using kit::test::TestHttpRequest;
using kit::test::TestHttpResponse;

namespace {

class Request : public NetworkTest {
protected:
    Request()
    {
        // The lambda reads `next` on each request rather than copying it now, which is what lets a
        // test change the answer between calls.
        server.setHandler([this](const TestHttpRequest &) { return next; });
        // A failed start is only recorded here, so the test body still runs and its waits for
        // requests then time out.
        EXPECT_TRUE(server.start());
    }

    // Sources share `delegate`, so after one call from each of two sources the outcome count is 2,
    // as FormAndMultipartPosts waits for.
    std::shared_ptr<TestDataSource> makeSource() { return kit::make<TestDataSource>(delegate); }

    static QMap<QByteArray, QByteArray> headersOf(const TestHttpRequest &r)
    {
        QMap<QByteArray, QByteArray> out;
        // Names are lowercased so lookups ignore the case the client used; a repeated name keeps
        // only its last value, since QMap::insert replaces.
        for (const auto &[name, value] : r.headers) out.insert(name.toLower(), value);
        return out;
    }

    HttpTestServer server;
    // A success envelope, answered to any test that does not set its own.
    TestHttpResponse next = TestHttpResponse::json(R"({"status":"0","result":{"data":{"n":1}}})");
    std::shared_ptr<RecordingDataSourceDelegate> delegate = std::make_shared<RecordingDataSourceDelegate>();
};

// A list whose pages are addresses of the test server.
class PagedSource : public OVListDataSource {
public:
    using OVListDataSource::OVListDataSource;
    // Records each page number the list asks for, then aims the request at `base` with that number
    // as pageNum and starts it, so the test can compare the asked pages with the addresses the
    // server saw.
    void getPageWithNumber(qint64 page) override
    {
        pages << page;
        request()->setRequestURL(base + QStringLiteral("?pageNum=%1").arg(page));
        start();
    }
    QString base;
    QList<qint64> pages;
};

} // namespace

TEST_F(Request, AnAddressIsNeededAndASecondStartWhileRunningIsIgnored)
{
    // Both a null and an empty string must be refused without any delegate event and without
    // starting the request.
    for (const QString &url : {QString(), QStringLiteral("")}) {
        auto ds = makeSource();
        ds->startWith(url, EZQNetworkUserInfoTag);
        // Runs queued events first, so an empty event list means nothing was reported, not that it
        // is still on its way.
        kit::test::drainEvents();
        EXPECT_TRUE(delegate->events.isEmpty());
        EXPECT_FALSE(ds->request()->isExecuting());
    }

    next = TestHttpResponse::held();
    auto ds = makeSource();
    ds->startWith(server.url("/app/userinfo"), EZQNetworkUserInfoTag);
    EXPECT_EQ(delegate->events, QStringList{"willStart"}); // told inside start()
    // A second start while the held call runs must send nothing, as the request count of 1 and the
    // single willStart below confirm.
    ds->start();
    ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 1; }));
    EXPECT_TRUE(ds->request()->isExecuting());
    // Index 0 is the first request the server received; answering it releases the held call.
    ASSERT_TRUE(server.respond(0, TestHttpResponse::json(R"({"status":"0","result":{}})")));
    ASSERT_TRUE(waitForAnswer(*delegate));
    EXPECT_EQ(delegate->events, QStringList({"willStart", "finish"}));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(ds->request()->responseStatusCode(), 200);
}

TEST_F(Request, AGetCarriesTheCommonHeaderFieldsAndTimesOutAfterThirtySeconds)
{
    // With the manual clock, the timeout can fire only when the test advances time.
    kit::test::ManualTime time;
    next = TestHttpResponse::held();
    auto ds = makeSource();
    EXPECT_EQ(ds->request()->requestTimeoutInterval(), 30.0);
    // An integer is not text, so this field must not be sent, as the check for "count" below
    // confirms.
    ds->request()->requestHeaderFieldValueDictionary().insert("count", 5); // not a text: skipped
    // Method 0 sends a GET, so the form field joins the address's own query with '&':
    // orderState=2&pageNum=3.
    ds->startWith(server.url("/app/order/orderlist?orderState=2"), EZQNetworkRefreshTag, 0, {{"pageNum", 3}});
    ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 1; }));

    const TestHttpRequest &sent = server.requests()[0];
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, "/app/order/orderlist?orderState=2&pageNum=3");
    const auto headers = headersOf(sent);
    // The "missing" default tells an absent header from an empty one: signed out, ppu and userid
    // are still sent, with empty values.
    EXPECT_EQ(headers.value("ppu", "missing"), ""); // nobody signed in: sent, empty
    EXPECT_EQ(headers.value("userid", "missing"), "");
    EXPECT_EQ(headers.value("platform"), "2");
    EXPECT_EQ(headers.value("version"), kit::Bundle::buildNumber().toUtf8());
    EXPECT_EQ(headers.value("uuid"), OVUDIDUtil::UDID().toUtf8());
    EXPECT_FALSE(headers.contains("count"));

    // 29.9 s and then 0.1 s more: nothing fails before the 30 s mark, and the failure comes once
    // it is reached.
    time.advance(29.9);
    kit::test::drainEvents();
    EXPECT_EQ(delegate->outcomes, 0);
    time.advance(0.1);
    ASSERT_TRUE(waitForAnswer(*delegate));
    EXPECT_EQ(delegate->events.last(), "failed");
    EXPECT_EQ(delegate->error.domain, kit::kNetworkErrorDomain); // passed on unchanged
    EXPECT_EQ(delegate->error.code, kit::NetError::TimedOut);
}

// What an incremental sync asks from next: when the server read the call, by the server's clock,
// from the answer's date (in any of its three forms) less the time the answer took and a minute
// (the clock that dates answers may run ahead of the one that stamps rows); without a date it
// can read, the time the call was sent by this machine's clock less ten minutes.
TEST_F(Request, TheServersTimeAtSendIsTheAnswersDateLessTheTripAndAMinute)
{
    // Manual time makes the trip exactly 2.5 s and the fallback's sending time exact.
    kit::test::ManualTime time;
    const QDateTime read(QDate(2026, 12, 17), QTime(6, 13, 29), Qt::UTC); // 06:14:32 less 3 s and 60
    const struct {
        const char *name;
        QByteArray date; // empty: none
        bool readable;
    } cases[] = {
        {"fixed form", "Thu, 17 Dec 2026 06:14:32 GMT", true},
        {"obsolete form", "Thursday, 17-Dec-26 06:14:32 GMT", true},
        {"asctime form", "Thu Dec 17 06:14:32 2026", true},
        {"none", "", false},
        {"not a date", "17 Dec 2026 06:14:32", false},
        {"no such day", "Thu, 31 Feb 2026 06:14:32 GMT", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        next = TestHttpResponse::held();
        auto ds = makeSource();
        // Read before the call starts; the fallback is this value less 600 s.
        const QDateTime sent = time.clock->now();
        // Requests pile up across cases on one server, so this call's request has index `asked`,
        // which respond uses below.
        const int asked = server.requestCount();
        ds->startWith(server.url("/api/getBids?timestamp=x"), EZQNetworkRefreshTag);
        ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == asked + 1; }));
        // These 2.5 s are the trip; the expected 06:13:29 is 06:14:32 less 3 s and 60 s, so the
        // 2.5 s trip counts as 3 s.
        time.advance(2.5);
        EXPECT_FALSE(ds->request()->serverTimeAtSend().isValid()) << "no answer yet";
        TestHttpResponse answer = TestHttpResponse::json(R"({"status":"0","result":{"data":[]}})");
        // The "none" case sends no Date header at all; the other unreadable ones send text that
        // must fall back, a date without weekday or zone and a 31st of February.
        if (!c.date.isEmpty()) answer.addHeader("Date", c.date);
        // Read before responding, so the wait below is for this case's outcome and not an earlier
        // one.
        const int outcomes = delegate->outcomes;
        ASSERT_TRUE(server.respond(asked, answer));
        ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == outcomes + 1; }));
        EXPECT_EQ(ds->request()->serverTimeAtSend(), c.readable ? read : sent.addSecs(-600));
    }
}

// Header values are copied into the request when the source is made: a source made before signing
// in keeps empty ppu and userId afterwards, while one made after carries the signed-in values.
TEST_F(Request, HeaderFieldsAreTakenWhenTheDataSourceIsMade)
{
    launch();
    auto before = makeSource();
    signIn(QStringLiteral("u-7"));
    auto after = makeSource();
    EXPECT_EQ(before->request()->requestHeaderFieldValueDictionary().value("ppu").toString(), "");
    EXPECT_EQ(before->request()->requestHeaderFieldValueDictionary().value("userId").toString(), "");
    EXPECT_EQ(after->request()->requestHeaderFieldValueDictionary().value("ppu").toString(), "ppu-u-7");
    EXPECT_EQ(after->request()->requestHeaderFieldValueDictionary().value("userId").toString(), "u-7");
}

TEST_F(Request, FormAndMultipartPosts)
{
    auto form = makeSource();
    // Method 1 sends a form POST; '+' and ' ' must become %2B and %20, so the server cannot read
    // the plus as a space.
    form->startWith(server.url("/app/global/params"), EZQNetworkSavePushTokenTag, 1, {{"deviceId", "a+b c"}});
    ASSERT_TRUE(waitForAnswer(*delegate));
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].body, "deviceId=a%2Bb%20c");

    QTemporaryDir dir;
    QFile photo(dir.filePath("1700000000000.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(QByteArray(256 * 1024, 'j'));
    photo.close();
    auto upload = makeSource();
    // The block adds the file part; the form field still comes first in the body, as the part
    // order checked below shows.
    upload->request()->setConstructingBodyBlock([&](kit::MultipartBody &formData) { formData.appendFile("image1", photo.fileName()); });
    upload->startWith(server.url("/app/submitCancelOrder"), EZQNetworkSubmitCancelTag, 1, {{"orderId", "o1"}});
    // The shared delegate counts the form post too, so two outcomes means the upload has ended.
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == 2; }));
    EXPECT_EQ(delegate->events.last(), "finish");
    const auto parts = server.requests()[1].parts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].name, "orderId");
    EXPECT_EQ(parts[0].data, "o1");
    EXPECT_EQ(parts[1].fileName, "1700000000000.jpg");
    EXPECT_EQ(parts[1].data.size(), 256 * 1024);
    ASSERT_FALSE(delegate->progress.isEmpty());
    EXPECT_DOUBLE_EQ(delegate->progress.last(), 1.0);
}

// The file is written, appended and removed inside the block, so appendFile only records the path
// and the read comes later: the call still reports willStart at once, then fails with
// FileNotReadable before the server sees any request.
TEST_F(Request, AMultipartBodyThatCannotBeBuiltFailsLater)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("gone.jpg");
    auto ds = makeSource();
    ds->request()->setConstructingBodyBlock([path](kit::MultipartBody &formData) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
        formData.appendFile("image1", path);
        QFile::remove(path); // gone before it is read
    });
    ds->startWith(server.url("/app/addEvidenceOrder"), EZQNetworkAddEvidenceTag, 1);
    EXPECT_EQ(delegate->events, QStringList{"willStart"});
    ASSERT_TRUE(waitForAnswer(*delegate));
    EXPECT_EQ(delegate->events, QStringList({"willStart", "failed"}));
    EXPECT_EQ(delegate->error.code, kit::NetError::FileNotReadable);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(Request, ACancelIsReportedAsSuchAndAFailureDropsTheLastBody)
{
    auto ds = makeSource();
    ds->startWith(server.url("/a"), EZQNetworkUserInfoTag);
    ASSERT_TRUE(waitForAnswer(*delegate));
    // A successful answer leaves a parsed JSON body on the request.
    EXPECT_TRUE(ds->request()->responseJSONObject().isValid());

    next = TestHttpResponse::held();
    ds->start();
    ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 2; }));
    // Cancelled while held: reported as "cancelled", not "failed", and the earlier body is
    // cleared.
    ds->cancel();
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == 2; }));
    EXPECT_EQ(delegate->events, QStringList({"willStart", "finish", "willStart", "cancelled"}));
    EXPECT_FALSE(ds->request()->responseJSONObject().isValid());

    // Truncated JSON: the call fails although the status is 200, and no body is kept.
    next = TestHttpResponse::json(R"({"status":)");
    ds->start();
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == 3; }));
    EXPECT_EQ(delegate->events.last(), "failed");
    EXPECT_FALSE(ds->request()->responseJSONObject().isValid());
    EXPECT_EQ(ds->request()->responseStatusCode(), 200);

    // -999 is a cancellation in whatever domain a failure reports it.
    ds->requestFailed(*ds->request(), kit::Error{"OtherDomain", -999, "cancelled", {}});
    EXPECT_EQ(delegate->events.last(), "cancelled");
}

TEST_F(Request, AnUntrustedCertificateFailsTheCall)
{
    // The server's certificate comes from an authority the client does not trust.
    kit::test::TestAuthority stranger(QStringLiteral("Stranger"));
    HttpTestServer tls([](const TestHttpRequest &) { return TestHttpResponse::json(R"({"status":"0"})"); });
    tls.useTls(stranger.issue());
    ASSERT_TRUE(tls.start());
    auto ds = makeSource();
    ds->startWith(tls.url("/app/userinfo", QStringLiteral("localhost")), EZQNetworkUserInfoTag);
    ASSERT_TRUE(waitForAnswer(*delegate));
    EXPECT_EQ(delegate->events.last(), "failed");
    EXPECT_EQ(delegate->error.code, kit::NetError::SecureConnectionFailed);
    // The handshake fails before any HTTP request reaches the server.
    EXPECT_EQ(tls.requestCount(), 0);
}

TEST_F(Request, ADataSourceItsOwnerLetGoOfIsStillAnsweredAndParsed)
{
    // Signed in with tok-A, so an answer carrying another token must be refused.
    signInWithToken(QStringLiteral("u1"), QStringLiteral("tok-A"));
    next = TestHttpResponse::held();
    auto ds = makeSource();
    // Watches the source without keeping it alive.
    std::weak_ptr<TestDataSource> watch = ds;
    ds->startWith(server.url("/app/userinfo"), EZQNetworkUserInfoTag);
    ds.reset(); // the page went away
    ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 1; }));
    // With the owner gone, something else holds the source while its call runs.
    EXPECT_FALSE(watch.expired());

    // The checks still run: the answer carries another device's token.
    ASSERT_TRUE(server.respond(0, TestHttpResponse::json(R"({"status":"0","token":"tok-B","result":{}})")));
    ASSERT_TRUE(waitForAnswer(*delegate));
    // The token mismatch ends the call as a failure with ErrorCodeOtherDevice rather than a
    // finish.
    EXPECT_EQ(delegate->events, QStringList({"willStart", "failed"}));
    EXPECT_EQ(delegate->error.code, ErrorCodeOtherDevice);
    EXPECT_TRUE(watch.expired()); // and nothing is left behind

    // A delegate that is gone hears nothing, but the answer is still parsed.
    auto quiet = std::make_shared<RecordingDataSourceDelegate>();
    // This source is kept, but its delegate is released below before the answer arrives.
    auto kept = kit::make<TestDataSource>(quiet);
    next = TestHttpResponse::held();
    kept->startWith(server.url("/app/userinfo"), EZQNetworkUserInfoTag);
    std::weak_ptr<RecordingDataSourceDelegate> gone = quiet;
    quiet.reset();
    ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 2; }));
    ASSERT_TRUE(server.respond(1, TestHttpResponse::json(R"({"status":"0","token":"tok-A","result":{"data":{"n":2}}})")));
    // With no delegate left to wait on, the test waits for the request to stop running.
    ASSERT_TRUE(kit::test::waitFor([&] { return !kept->request()->isExecuting(); }));
    EXPECT_EQ(kit::lookupPath(kept->data(), {"data", "n"}).toInt(), 2);
    // The answer's token matches the signed-in one, so the data is kept and the token exposed.
    EXPECT_EQ(kept->responseUserToken().toString(), "tok-A");
}

TEST_F(Request, ANewRequestReportsTheRunningOneCancelled)
{
    next = TestHttpResponse::held();
    auto ds = makeSource();
    ds->startWith(server.url("/slow"), EZQNetworkUserInfoTag);
    ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 1; }));
    // Replacing a running request reports the old one cancelled synchronously, within
    // createRequest.
    ds->createRequest();
    EXPECT_EQ(delegate->events, QStringList({"willStart", "cancelled"})); // before the new one exists
    // The server sees the held connection closed by the client.
    ASSERT_TRUE(kit::test::waitFor([&] { return server.disconnectedHeldCount() == 1; }));
    kit::test::drainEvents();
    // Draining events shows no late second report from the dropped call.
    EXPECT_EQ(delegate->events.size(), 2); // the old call is heard of once

    next = TestHttpResponse::json(R"({"status":"0","result":{}})");
    ds->startWith(server.url("/fast"), EZQNetworkUserInfoTag);
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == 2; }));
    EXPECT_EQ(delegate->events, QStringList({"willStart", "cancelled", "willStart", "finish"}));

    // A request that is not running is replaced without a word.
    ds->createRequest();
    // The count stays at the four events of the two calls.
    EXPECT_EQ(delegate->events.size(), 4);
}

TEST_F(Request, ListSourcesAskForPagesByTag)
{
    // The list reports to the shared delegate; `base` must be set before any page is asked for.
    auto list = kit::make<PagedSource>(delegate);
    list->base = server.url("/app/costRecord");
    // Nothing is cached for this list yet, so loading from the cache reports false.
    EXPECT_FALSE(list->loadCache());
    list->refresh();
    ASSERT_TRUE(waitForAnswer(*delegate));
    // Sets the page the next loadMore asks for, here 3, as the recorded pages {1, 3} show.
    list->setNumber(3);
    list->loadMore();
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == 2; }));
    EXPECT_EQ(list->pages, QList<qint64>({1, 3}));
    // Each call adds two entries: the refresh's tag 2 twice, then the load more's tag 3 twice.
    EXPECT_EQ(delegate->tags, QList<qint64>({2, 2, 3, 3}));
    EXPECT_EQ(server.requests()[1].target, "/app/costRecord?pageNum=3");

    // A load more while a page is on its way sends nothing and leaves the call's tag.
    next = TestHttpResponse::held();
    // The refresh is held, so a page is on its way when loadMore runs.
    list->refresh();
    ASSERT_TRUE(kit::test::waitFor([&] { return server.requestCount() == 3; }));
    list->loadMore();
    kit::test::drainEvents();
    // Still three requests: the load more sent nothing.
    EXPECT_EQ(server.requestCount(), 3);
    ASSERT_TRUE(server.respond(2, TestHttpResponse::json(R"({"status":"0","result":{}})")));
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == 3; }));
    // The held call's outcome still carries the refresh tag.
    EXPECT_EQ(delegate->tags.last(), EZQNetworkRefreshTag);
}

TEST_F(Request, SecretsStayOutOfTheDebugLines)
{
    launch();
    // The signed-in user's ppu and access token are both values the debug lines must not show.
    manager->userHistory()->changeLoginWithUser(makeUser(QStringLiteral("u9"), QStringLiteral("PPU-SECRET-1")));
    manager->userHistory()->updateUserInfo(QStringLiteral("TOKEN-SECRET-2"), QStringLiteral("userAccess_token"));
    QStringList lines;
    // Captures every debug line while logging is on, so the checks below see the whole output of
    // both calls.
    kit::setDebugSink([&](const QString &line) { lines << line; });
    kit::setDebugEnabled(true);

    auto ds = makeSource();
    // A password form field is another value to keep out.
    ds->startWith(server.url("/app/global/params"), EZQNetworkSavePushTokenTag, 1, {{"password", "PASS-SECRET-3"}});
    ASSERT_TRUE(waitForAnswer(*delegate));
    // The sign-in answer sets the ppu in a cookie; it is taken into the source's data, as checked
    // below.
    next = TestHttpResponse::json(R"({"code":"0","userId":"u9"})").addHeader("Set-Cookie", R"(PPU="COOKIE-SECRET-4"; Path=/)");
    auto signIn = makeSourceFor(EZQNetworkLoginPassportTag, delegate);
    startCall(*signIn, server.url("/pso/domclientunionlogin"), EZQNetworkLoginPassportTag, 1);
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == 2; }));
    // The sink is cleared while `lines`, which it captures by reference, still exists.
    kit::setDebugSink(nullptr);
    kit::setDebugEnabled(false);

    EXPECT_EQ(kit::lookup(signIn->data(), "ppu").toString(), "COOKIE-SECRET-4");
    const QString all = lines.join('\n');
    for (const char *secret : {"PPU-SECRET-1", "TOKEN-SECRET-2", "PASS-SECRET-3", "COOKIE-SECRET-4"})
        EXPECT_FALSE(all.contains(QLatin1String(secret))) << secret;
    // The labels still appear, so headers, addresses and the cookie were logged, with the secret
    // values left out.
    for (const char *line : {"header:", "Connect to url :  ", "requestURL:", "PPU="})
        EXPECT_TRUE(all.contains(QLatin1String(line))) << line;
}
