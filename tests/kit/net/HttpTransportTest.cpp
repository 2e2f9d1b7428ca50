/*
 * Tests HttpTransport against a local HttpTestServer that records every request and answers
 * through a handler, which can reply, hold the connection, hang up, stream or write raw bytes
 * later. run() sends one request and waits until its finished handler has run, checking that it
 * ran exactly once. Encoding of queries, forms and multipart bodies, header handling, request ids,
 * error codes, idle and total time-outs under ManualTime, cancelling, guards and freed connections
 * are covered. TLS with authorities scoped to hosts, the redirect policy, refusal of sessions in
 * clear, body size limits and Qt's own repeats on lost connections complete it.
 */
#include "kit/net/HttpTransport.h"
#include "kit/net/NetError.h"
#include "support/FakeReachability.h"
#include "support/HttpTestServer.h"
#include "support/ManualTime.h"
#include "support/ProcessEvents.h"
#include "support/TestAuthority.h"

#include <QFile>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

using namespace kit;
using test::HttpTestServer;
using test::TestHttpRequest;
using test::TestHttpResponse;

namespace {

// Sends one request and waits (on socket events only) for its single answer.
struct Outcome {
    // response is the last answer delivered, deliveries how often finished ran, and progress each
    // upload fraction reported.
    HttpResponse response;
    int deliveries = 0;
    QList<double> progress;
};

// Outcome lives in a shared_ptr that the handlers hold as well, so an answer arriving after run
// returns still writes to live memory. After the first answer, drainEvents gives a wrong second
// one the chance to arrive, and deliveries must be exactly 1.
Outcome run(HttpTransport &transport, const HttpRequest &request)
{
    auto out = std::make_shared<Outcome>();
    HttpHandlers h;
    h.finished = [out](const HttpResponse &r) {
        out->response = r;
        ++out->deliveries;
    };
    h.uploadProgress = [out](double f) { out->progress << f; };
    transport.send(request, h);
    EXPECT_TRUE(test::waitFor([&] { return out->deliveries > 0; }));
    test::drainEvents();
    EXPECT_EQ(out->deliveries, 1);
    return *out;
}

// Only the URL is set; every other field keeps its HttpRequest default, which arrives as a GET.
HttpRequest get(const QString &url)
{
    HttpRequest r;
    r.url = url;
    return r;
}

} // namespace

TEST(HttpTransport, GetEncodesQueryAndCarriesHeaderFieldsBothWays)
{
    // The answer carries a field of its own and a cookie with quotes and an ampersand, to show
    // both come back unchanged.
    HttpTestServer server([](const TestHttpRequest &) {
        TestHttpResponse r = TestHttpResponse::json(R"({"status":"0","result":{"n":1}})");
        r.addHeader("version", "35F");
        r.addHeader("Set-Cookie", "PPU=\"UID=42&TT=1\"; path=/");
        return r;
    });
    ASSERT_TRUE(server.start());
    HttpTransport transport;

    HttpRequest r = get(server.url("/app/list?source=2"));
    // Arguments of several types: a value full of reserved characters, a number, a bool, and a
    // non-ASCII key and value.
    r.arguments = {{"q", "a+b c:/?&="}, {"n", 5}, {"flag", true}, {QString::fromUtf8("城市"), QString::fromUtf8("北京")}};
    r.setHeader("ppu", "abc");
    r.setHeader("userId", "42");
    r.setHeader("evil", "x\r\nInjected: 1"); // would start a header line of its own
    const Outcome out = run(transport, r);

    ASSERT_TRUE(out.response.ok()) << out.response.error.localizedDescription.toStdString();
    ASSERT_EQ(server.requestCount(), 1);
    const TestHttpRequest &seen = server.requests()[0];
    EXPECT_EQ(seen.method, "GET");
    // The query already in the URL stays first, and the arguments follow in key order (flag, n, q,
    // then the CJK key, which sorts after ASCII). Each is percent-encoded as UTF-8, with space as
    // %20 and + as %2B, and true is written as 1.
    EXPECT_EQ(seen.target, "/app/list?source=2&flag=1&n=5&q=a%2Bb%20c%3A%2F%3F%26%3D&%E5%9F%8E%E5%B8%82=%E5%8C%97%E4%BA%AC");
    EXPECT_EQ(seen.header("ppu"), "abc");
    EXPECT_EQ(seen.header("userId"), "42");
    // A value holding CR LF is dropped together with its name, so neither that field nor the line
    // it would have started reaches the server.
    EXPECT_TRUE(seen.header("evil").isEmpty());
    EXPECT_TRUE(seen.header("Injected").isEmpty());

    EXPECT_EQ(out.response.statusCode, 200);
    // Header lookup on the response ignores case, and headers is keyed by the lower-case name; the
    // body is parsed because the type is application/json.
    EXPECT_EQ(out.response.header("VERSION"), "35F");
    EXPECT_TRUE(out.response.header("set-cookie").contains("PPU=\"UID=42&TT=1\""));
    EXPECT_EQ(out.response.headers.value("version").toString(), "35F");
    EXPECT_EQ(out.response.contentType, "application/json");
    EXPECT_EQ(out.response.body.toMap().value("status").toString(), "0");
}

TEST(HttpTransport, EmptyHeaderValuesAreSentAsEmptyFields)
{
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    HttpTransport transport;

    HttpRequest r = get(server.url("/app/x"));
    // A null QString and an empty one are both sent as a present field with an empty value, not
    // left out.
    r.setHeader("ppu", QString());              // null: nobody signed in yet
    r.setHeader("userId", QStringLiteral(""));  // empty
    r.setHeader("platform", QStringLiteral("2"));
    ASSERT_TRUE(run(transport, r).response.ok());

    ASSERT_EQ(server.requestCount(), 1);
    QMap<QByteArray, QByteArray> sent;
    // Names are lower-cased before comparing, since header names are case-insensitive.
    for (const auto &[name, value] : server.requests()[0].headers) sent.insert(name.toLower(), value);
    ASSERT_TRUE(sent.contains("ppu"));
    ASSERT_TRUE(sent.contains("userid"));
    EXPECT_EQ(sent.value("ppu"), "");
    EXPECT_EQ(sent.value("userid"), "");
    EXPECT_EQ(sent.value("platform"), "2");
}

TEST(HttpTransport, FormPostIsUrlEncodedUtf8)
{
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    HttpTransport transport;

    HttpRequest r = get(server.url("/app/cancel"));
    r.method = HttpRequest::Method::Post;
    // A POST carries the arguments in the body instead of the query, in key order and
    // percent-encoded as UTF-8: space becomes %20, % becomes %25 and & becomes %26. formField
    // decodes it back to the original text.
    r.arguments = {{"detailDesc", QString::fromUtf8("退款 100% & more")}, {"t", 0}};
    ASSERT_TRUE(run(transport, r).response.ok());

    const TestHttpRequest &seen = server.requests().value(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/app/cancel");
    EXPECT_EQ(seen.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen.body, "detailDesc=%E9%80%80%E6%AC%BE%20100%25%20%26%20more&t=0");
    EXPECT_EQ(seen.formField("detailDesc"), QString::fromUtf8("退款 100% & more"));
}

TEST(HttpTransport, MultipartSendsTextPartsThenFilePartsWithUploadProgress)
{
    QTemporaryDir dir;
    // 300 KiB of a repeating byte pattern, so any lost, added or moved byte in the upload shows up
    // in the comparison.
    QByteArray photo(300 * 1024, '\0');
    for (int i = 0; i < photo.size(); ++i) photo[i] = char(i * 7 % 256);
    photo.replace(1000, 8, "\r\n--x\r\n"); // bytes that look like a delimiter stay bytes
    {
        QFile f(dir.filePath("1700000000000.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(photo);
        QFile g(dir.filePath("notes"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write("plain");
    }
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    HttpTransport transport;

    HttpRequest r = get(server.url("/app/evidence"));
    r.method = HttpRequest::Method::Post;
    r.arguments = {{"orderId", "7"}, {"loginToken", "tok"}};
    MultipartBody body;
    EXPECT_TRUE(body.appendFile("image1", dir.filePath("1700000000000.jpg")));
    // A file that does not exist is refused at once and adds no part, so the server sees five
    // parts, not six.
    EXPECT_FALSE(body.appendFile("image2", dir.filePath("gone.jpg")));
    EXPECT_TRUE(body.appendFile("image3", dir.filePath("notes")));
    // A part from memory whose name holds a quote and whose file name holds CR LF.
    body.appendData("say\"x", "hi", "a\r\nb.txt", "text/plain");
    r.multipart = body;
    const Outcome out = run(transport, r);
    ASSERT_TRUE(out.response.ok()) << out.response.error.localizedDescription.toStdString();

    const TestHttpRequest &seen = server.requests().value(0);
    EXPECT_TRUE(seen.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const auto parts = seen.parts();
    ASSERT_EQ(parts.size(), 5);
    // Form arguments first, in the order of their names, as text parts without a file name.
    EXPECT_EQ(parts[0].name, "loginToken");
    EXPECT_EQ(parts[0].data, "tok");
    EXPECT_TRUE(parts[0].fileName.isEmpty());
    EXPECT_EQ(parts[1].name, "orderId");
    EXPECT_EQ(parts[1].data, "7");
    EXPECT_EQ(parts[2].name, "image1");
    EXPECT_EQ(parts[2].fileName, "1700000000000.jpg");
    // The type comes from the file name: .jpg gives image/jpeg, and a name without extension gives
    // application/octet-stream.
    EXPECT_EQ(parts[2].contentType, "image/jpeg");
    EXPECT_EQ(parts[2].data, photo);
    EXPECT_EQ(parts[3].name, "image3");
    EXPECT_EQ(parts[3].fileName, "notes");
    EXPECT_EQ(parts[3].contentType, "application/octet-stream");
    EXPECT_EQ(parts[3].data, "plain");
    // Quotes and line breaks in names cannot leave the quoted value.
    EXPECT_EQ(parts[4].name, "say%22x");
    EXPECT_EQ(parts[4].fileName, "a%0D%0Ab.txt");
    EXPECT_EQ(parts[4].data, "hi");

    // Upload progress is a fraction that never goes down and ends at exactly 1.0.
    ASSERT_FALSE(out.progress.isEmpty());
    EXPECT_DOUBLE_EQ(out.progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(out.progress.begin(), out.progress.end()));
}

// A NUL ends a path for the system: "a.jpg<NUL>x" would name a.jpg, another file than the one
// shown. Such a path adds no part and has no type of its own (Qt's type lookup crashed on it).
TEST(MultipartBody, APathHoldingNulIsRefused)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("a.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    const QString nul(QChar(0));
    // A NUL anywhere is refused the same way: after the name, at its end, before it, or inside the
    // file name.
    for (const QString &path : {f.fileName() + nul + "x", f.fileName() + nul, nul + f.fileName(), dir.filePath("b" + nul + ".jpg")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(MultipartBody::contentTypeForPath(path), "application/octet-stream");
        MultipartBody body;
        EXPECT_FALSE(body.appendFile("image1", path));
        EXPECT_TRUE(body.isEmpty());
    }
}

TEST(HttpTransport, MultipartWhoseFileVanishedFailsLater)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("a.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    HttpTransport transport;
    HttpRequest r = get(server.url("/up"));
    r.method = HttpRequest::Method::Post;
    r.multipart.emplace();
    // appendFile succeeds while the file exists; removing it afterwards shows that the file is
    // read only when the request goes out.
    ASSERT_TRUE(r.multipart->appendFile("image1", f.fileName()));
    f.remove();

    int calls = 0;
    HttpResponse answer;
    // finished is never run from inside send(). The failure arrives through the event loop, once,
    // as FileNotReadable, and nothing reaches the server.
    transport.send(r, {.finished = [&](const HttpResponse &a) { answer = a, ++calls; }});
    EXPECT_EQ(calls, 0); // never from inside send()
    test::drainEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(answer.error.code, NetError::FileNotReadable);
    EXPECT_EQ(server.requestCount(), 0);
}

// Qt's HTTP layer sends a request again, unasked, when the connection closes before an answer
// began: a server that serves a call and then loses the connection sees it more than once. A
// call that changes state carries one id on every repeat, by which the server knows them.
TEST(HttpTransport, ACallThatChangesStateCarriesOneIdOnEveryRepeatOfQts)
{
    QTemporaryDir dir;
    QFile photo(dir.filePath("1.jpg"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("jpeg");
    photo.close();
    // Every request is hung up on without an answer, which makes Qt repeat it before the transport
    // reports ConnectionLost.
    HttpTestServer server([](const TestHttpRequest &) { return TestHttpResponse::hungUp(); });
    ASSERT_TRUE(server.start());

    struct Case {
        const char *name;
        HttpRequest::Method method;
        bool multipart;
        QString ownId;
    };
    const Case cases[] = {
        {"GET", HttpRequest::Method::Get, false, {}},
        {"form POST", HttpRequest::Method::Post, false, {}},
        {"multipart POST", HttpRequest::Method::Post, true, {}},
        {"the caller's own id", HttpRequest::Method::Post, false, QStringLiteral("grab-7")},
    };
    QSet<QByteArray> ids;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new transport per case, so the repeats of one case share no connection with another
        // case.
        HttpTransport transport;
        const int before = server.requestCount();
        HttpRequest r = get(server.url("/app/submitCancelOrder"));
        r.method = c.method;
        r.arguments = {{"orderId", "7"}};
        // changesState is set even for the GET: the flag, not the method, adds the id.
        r.changesState = true;
        // A caller's own id given under kRequestIdHeader must arrive unchanged in the requestId
        // field.
        if (!c.ownId.isEmpty()) r.setHeader(HttpRequest::kRequestIdHeader, c.ownId);
        if (c.multipart) {
            r.multipart.emplace();
            ASSERT_TRUE(r.multipart->appendFile("image1", photo.fileName()));
        }
        const HttpResponse answer = run(transport, r).response;
        EXPECT_EQ(answer.error.code, NetError::ConnectionLost);

        const QList<TestHttpRequest> seen = server.requests().mid(before);
        EXPECT_GE(seen.size(), 2) << "Qt sent it again by itself";
        const QByteArray id = seen.value(0).header("requestId");
        EXPECT_FALSE(id.isEmpty());
        if (!c.ownId.isEmpty()) {
            EXPECT_EQ(id, c.ownId.toUtf8());
        }
        // Every repeat Qt sent for this call carries the first one's id, and the ids gathered
        // across cases must all differ.
        for (const TestHttpRequest &repeat : seen) EXPECT_EQ(repeat.header("requestId"), id);
        EXPECT_FALSE(ids.contains(id)) << "every call has an id of its own";
        ids.insert(id);
    }

    // A call that changes nothing is sent as it is.
    HttpTransport transport;
    // Without changesState no requestId field is added.
    run(transport, get(server.url("/app/list")));
    EXPECT_TRUE(server.requests().last().header("requestId").isEmpty());
}

TEST(HttpTransport, AnswersThatFailKeepStatusHeadersAndBytes)
{
    struct Case {
        const char *name;
        TestHttpResponse answer;
        ResponseBody mode;
        qint64 code; // 0: success
        QVariant body;
    };
    const QVariantMap envelope{{"status", "1"}};
    // A 5xx answer with JSON fails but still gives the parsed envelope, and the HTML 404 gives no
    // parsed body. XML is outside acceptedContentTypes, broken JSON cannot be parsed, an empty
    // JSON body succeeds with no value, and "0" as text/plain parses to qint64 0. JsonUnlessImage
    // keeps a JPEG as raw bytes in body but still parses JSON.
    const QList<Case> cases = {
        {"server error with an envelope", TestHttpResponse::json(R"({"status":"1"})", 500), ResponseBody::Json,
         NetError::BadServerResponse, envelope},
        {"not found page", TestHttpResponse::withType("text/html", "<html>", 404), ResponseBody::Json,
         NetError::BadServerResponse, QVariant()},
        {"refused content type", TestHttpResponse::withType("application/xml", "<a/>"), ResponseBody::Json,
         NetError::UnacceptableContentType, QVariant()},
        {"unparsable body", TestHttpResponse::json("{not json"), ResponseBody::Json, NetError::CannotParseResponse,
         QVariant()},
        {"empty body", TestHttpResponse::json(""), ResponseBody::Json, 0, QVariant()},
        {"bare number", TestHttpResponse::withType("text/plain", "0"), ResponseBody::Json, 0, QVariant(qint64(0))},
        {"picture kept as bytes", TestHttpResponse::withType("image/jpeg", "\xff\xd8\xff"), ResponseBody::JsonUnlessImage,
         0, QVariant(QByteArray("\xff\xd8\xff"))},
        {"envelope beside pictures", TestHttpResponse::json(R"({"status":"1"})"), ResponseBody::JsonUnlessImage, 0,
         envelope},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new server per case, each answer tagged with X-Trace, to show headers survive failed
        // answers too.
        HttpTestServer server([&](const TestHttpRequest &) {
            TestHttpResponse r = c.answer;
            r.addHeader("X-Trace", "t1");
            return r;
        });
        ASSERT_TRUE(server.start());
        HttpTransport transport;
        HttpRequest r = get(server.url("/x"));
        r.responseBody = c.mode;
        r.acceptedContentTypes = {"application/json", "text/json", "text/javascript", "text/html", "image/jpeg", "text/plain"};
        const HttpResponse answer = run(transport, r).response;

        EXPECT_EQ(answer.error.code, c.code);
        // A failure carries the network domain and the HTTP status under kNetErrorStatusKey,
        // whatever caused it.
        if (c.code) {
            EXPECT_EQ(answer.error.domain, kNetworkErrorDomain);
            EXPECT_EQ(answer.error.userInfo.value(kNetErrorStatusKey).toInt(), c.answer.status);
        }
        EXPECT_EQ(answer.statusCode, c.answer.status);
        EXPECT_EQ(answer.header("x-trace"), "t1");
        // data is always the bytes as received, beside whatever body was parsed from them.
        EXPECT_EQ(answer.data, c.answer.body);
        EXPECT_EQ(answer.body, c.body);
    }
}

TEST(HttpTransport, IdleTimeOutRunsOnTheScheduler)
{
    // Timers follow ManualTime: seconds pass only through advance(), so no real waiting is needed.
    test::ManualTime time;
    HttpTestServer server([](const TestHttpRequest &) { return TestHttpResponse::held(); });
    ASSERT_TRUE(server.start());
    HttpTransport transport;

    int calls = 0;
    HttpResponse answer;
    qint64 received = 0;
    HttpHandlers h{.finished = [&](const HttpResponse &a) { answer = a, ++calls; },
                   .downloadProgress = [&](qint64 n, qint64) { received = n; }};

    // Silent server: nothing at 29.9 s, the time-out at 30 s.
    transport.send(get(server.url("/slow")), h);
    ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 1; }));
    time.advance(29.9);
    test::drainEvents();
    EXPECT_EQ(calls, 0);
    time.advance(0.1);
    ASSERT_TRUE(test::waitFor([&] { return calls == 1; }));
    EXPECT_EQ(answer.error.code, NetError::TimedOut);
    // No answer arrived, so the status is -1 rather than an HTTP code.
    EXPECT_EQ(answer.statusCode, -1);
    EXPECT_TRUE(test::waitFor([&] { return server.disconnectedHeldCount() == 1; })); // the transfer was dropped

    // Progress at 20 s starts the idle time again: still running at 40 s, timed out at 50 s.
    calls = 0;
    HttpRequest r = get(server.url("/trickle"));
    r.timeoutSeconds = 30;
    transport.send(r, h);
    ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 2; }));
    time.advance(20);
    // Headers and 4 of the 10 announced body bytes; received reaching 4 confirms the progress was
    // seen before the clock moves.
    ASSERT_TRUE(server.writeRaw(1, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 10\r\n\r\n{\"a\""));
    ASSERT_TRUE(test::waitFor([&] { return received == 4; }));
    // 20 s after the progress is 40 s in total, still inside the 30 s idle time; 10 s more ends
    // it.
    time.advance(20);
    test::drainEvents();
    EXPECT_EQ(calls, 0);
    time.advance(10);
    ASSERT_TRUE(test::waitFor([&] { return calls == 1; }));
    EXPECT_EQ(answer.error.code, NetError::TimedOut);

    // A shorter time-out sent later still ends first; the longer one keeps its own.
    HttpRequest patient = get(server.url("/patient"));
    HttpRequest hasty = get(server.url("/hasty"));
    // hasty is sent after patient but with 5 s, while patient keeps the 30 s default.
    hasty.timeoutSeconds = 5;
    QStringList ended;
    auto note = [&](const char *name) {
        return HttpHandlers{.finished = [&ended, name](const HttpResponse &a) {
            if (a.error.code == NetError::TimedOut) ended << name;
        }};
    };
    transport.send(patient, note("patient"));
    transport.send(hasty, note("hasty"));
    // requestCount 4 includes the two earlier calls, so both of these are on the wire before the
    // clock moves.
    ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 4; }));
    time.advance(5);
    ASSERT_TRUE(test::waitFor([&] { return ended.size() == 1; }));
    EXPECT_EQ(ended, QStringList{"hasty"});
    // 5 + 24.9 = 29.9 s, so patient must still be running; 0.1 s more reaches its 30 s.
    time.advance(24.9);
    test::drainEvents();
    EXPECT_EQ(ended.size(), 1);
    time.advance(0.1);
    ASSERT_TRUE(test::waitFor([&] { return ended.size() == 2; }));
    EXPECT_EQ(transport.runningCount(), 0);
}

TEST(HttpTransport, CancelIsDeliveredOnceAndReleasesTheHandlers)
{
    HttpTestServer server([](const TestHttpRequest &) { return TestHttpResponse::held(); });
    ASSERT_TRUE(server.start());
    HttpTransport transport;

    int calls = 0;
    HttpResponse answer;
    // captured is held only by the handler, so its use count falls back to 1 once the transport
    // has let go of the handler after delivering.
    auto captured = std::make_shared<int>(0);
    HttpCallPtr call = transport.send(get(server.url("/held")),
                                      {.finished = [&, captured](const HttpResponse &a) { answer = a, ++calls; }});
    ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 1; }));
    EXPECT_TRUE(call->isRunning());
    // Cancelled twice, to show a second cancel adds no second answer.
    call->cancel();
    call->cancel();
    EXPECT_FALSE(call->isRunning());
    EXPECT_EQ(calls, 0); // later, not from inside cancel()
    ASSERT_TRUE(test::waitFor([&] { return calls > 0; }));
    // The held request is answered after the cancel, and that answer must not reach the handler.
    server.respond(0, TestHttpResponse::json("{}")); // too late to matter
    test::drainEvents(20);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(answer.cancelled());
    // -999 is the cancel code, whatever the domain (see AnyMinus999IsACancelWhateverItsDomain).
    EXPECT_EQ(answer.error.code, -999);
    EXPECT_EQ(captured.use_count(), 1);
    EXPECT_EQ(transport.runningCount(), 0);

    // A finished call ignores cancel().
    server.setHandler([](const TestHttpRequest &) { return TestHttpResponse::json("{}"); });
    calls = 0;
    HttpCallPtr done = transport.send(get(server.url("/ok")), {.finished = [&](const HttpResponse &) { ++calls; }});
    ASSERT_TRUE(test::waitFor([&] { return calls == 1; }));
    // cancel() after the answer changes nothing: there is no second call, and response() still
    // holds the success.
    done->cancel();
    test::drainEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(done->response().ok());
}

// Calls given up on (timed out or cancelled) let go of their connections at once: with more of
// them stuck on one host than Qt keeps connections to it, and the server never answering them,
// the next call to that host still goes out and is answered. Given up on the wire or before
// they left.
TEST(HttpTransport, CallsGivenUpFreeTheirConnectionsForTheNextCall)
{
    constexpr int kStuck = 8; // Qt keeps six connections per host
    const struct {
        const char *name;
        bool cancel;
        bool onTheWire;
    } cases[] = {{"timed out on the wire", false, true},
                 {"cancelled on the wire", true, true},
                 {"timed out before leaving", false, false},
                 {"cancelled before leaving", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::ManualTime time;
        HttpTestServer server([](const TestHttpRequest &r) {
            return r.path == "/next" ? TestHttpResponse::json("{}") : TestHttpResponse::held();
        });
        ASSERT_TRUE(server.start());
        HttpTransport transport;
        int ended = 0;
        std::vector<HttpCallPtr> stuck;
        // Eight calls to one host, two more than its six connections, so two wait in Qt's queue.
        for (int i = 0; i < kStuck; ++i)
            stuck.push_back(transport.send(get(server.url("/stuck")), {.finished = [&](const HttpResponse &) { ++ended; }}));
        if (c.onTheWire) {
            // On the wire, six requests have reached the server and two are queued; otherwise the
            // calls are given up on at once, before any may have left.
            ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 6; }));
        }
        if (c.cancel) {
            for (const HttpCallPtr &call : stuck) call->cancel();
        } else {
            // 31 s passes the 30 s idle time-out of every stuck call.
            time.advance(31);
        }
        ASSERT_TRUE(test::waitFor([&] { return ended == kStuck; }));

        HttpResponse next;
        bool answered = false;
        // If the given-up calls still held their connections, /next would wait behind them, never
        // answered.
        transport.send(get(server.url("/next")), {.finished = [&](const HttpResponse &a) { next = a, answered = true; }});
        ASSERT_TRUE(test::waitFor([&] { return answered; }));
        EXPECT_TRUE(next.ok()) << next.error.code;
        // Whatever of theirs reached the server was hung up on.
        EXPECT_TRUE(test::waitFor([&] { return server.disconnectedHeldCount() == server.requestCount() - 1; }));
        // No call is left running afterwards.
        EXPECT_EQ(transport.runningCount(), 0);
    }
}

TEST(HttpTransport, ReleasedOwnerHearsNothing)
{
    HttpTestServer server([](const TestHttpRequest &) { return TestHttpResponse::held(); });
    ASSERT_TRUE(server.start());
    HttpTransport transport;
    int calls = 0;
    // Counts answers; neither call below may ever run it.
    auto answered = [&](const HttpResponse &) { ++calls; };

    // Answered after the owner is gone.
    auto owner = std::make_shared<int>(1);
    // Guard::of on a shared_ptr ties the call to that owner. The owner is gone when the server
    // answers, so finished must not run, although the call still ends.
    HttpCallPtr a = transport.send(get(server.url("/a")), {.finished = answered}, Guard::of(owner));
    ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 1; }));
    owner.reset();
    server.respond(0, TestHttpResponse::json("{}"));
    ASSERT_TRUE(test::waitFor([&] { return !a->isRunning(); }));

    // Cancelled as its owner goes away (a request released while running).
    auto view = std::make_unique<QObject>();
    // Guard::of on a QObject: the view is destroyed while the call is held. The cancel that
    // follows delivers nothing either, though a cancel alone gives one -999 answer.
    HttpCallPtr b = transport.send(get(server.url("/b")), {.finished = answered}, Guard::of(view.get()));
    ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 2; }));
    view.reset();
    b->cancel();
    test::drainEvents(20);
    EXPECT_EQ(calls, 0);
}

TEST(HttpTransport, FailuresWithoutAnAnswerMapToStableCodes)
{
    // The probe's port is closed again at the end of the block, so connecting to it is refused.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const QString closed = QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort);
    // The same refused connection maps to CannotConnect when the fake reachability reports a
    // network, and to NotConnected when it reports none.
    test::FakeReachabilityScope net;
    auto internet = Reachability::forInternet();

    struct Case {
        const char *name;
        QString url;
        Reachability::Status network;
        qint64 code;
    };
    // A scheme other than http(s) gives UnsupportedUrl, and a URL without a host gives BadUrl.
    const QList<Case> cases = {
        {"closed port", closed, Reachability::Status::ReachableViaWiFi, NetError::CannotConnect},
        {"closed port without a network", closed, Reachability::Status::NotReachable, NetError::NotConnected},
        {"other scheme", "ftp://127.0.0.1/x", Reachability::Status::ReachableViaWiFi, NetError::UnsupportedUrl},
        {"no host", "http:///x", Reachability::Status::ReachableViaWiFi, NetError::BadUrl},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        net.setAll(c.network);
        HttpTransport transport;
        transport.setReachability(internet);
        const HttpResponse answer = run(transport, get(c.url)).response;
        EXPECT_EQ(answer.error.domain, kNetworkErrorDomain);
        EXPECT_EQ(answer.error.code, c.code);
        EXPECT_FALSE(answer.error.localizedDescription.isEmpty());
        // -1 marks that no HTTP answer came.
        EXPECT_EQ(answer.statusCode, -1);
    }
}

// The app's transport is made early (naming the sandbox's authority makes it): what it knows of
// the network is loaded only when a failure asks it, and is current then.
TEST(HttpTransport, TheInternetWatchStartsWhenAFailureFirstAsksIt)
{
    test::FakeReachabilityScope net(Reachability::Status::NotReachable);
    HttpTestServer server([](const TestHttpRequest &) { return TestHttpResponse::json("{}"); });
    ASSERT_TRUE(server.start());
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    // replace(nullptr) empties the shared slot, so shared() builds a new transport as the app
    // would; the guard puts the previous one back even when an assertion ends the test early.
    const auto previous = HttpTransport::replace(nullptr);
    const auto restore = qScopeGuard([&] { HttpTransport::replace(previous); });
    const auto transport = HttpTransport::shared(); // the app's own, as made on first use
    // Making the transport made a fake reachability object, but did not start it.
    ASSERT_NE(net.last(), nullptr);
    EXPECT_FALSE(net.last()->started);
    EXPECT_TRUE(run(*transport, get(server.url("/x"))).response.ok());
    EXPECT_FALSE(net.last()->started) << "an answer needs no watch";
    const HttpResponse failed = run(*transport, get(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort))).response;
    EXPECT_TRUE(net.last()->started);
    // Started only now, the watch reads the fake's NotReachable, so the refused connection maps to
    // NotConnected, not CannotConnect.
    EXPECT_EQ(failed.error.code, NetError::NotConnected) << "read when started";
}

TEST(HttpTransport, TlsAcceptsOnlyTrustedCertificatesForTheRightHost)
{
    QTemporaryDir dir;
    test::TestAuthority trusted;
    test::TestAuthority stranger(QStringLiteral("Stranger"));
    ASSERT_TRUE(trusted.writeCertificate(dir.filePath("ca.pem")));
    {
        QFile der(dir.filePath("ca.der"));
        ASSERT_TRUE(der.open(QIODevice::WriteOnly));
        der.write(trusted.certificate().toDer());
    }

    struct Case {
        const char *name;
        test::CertificateAndKey serverCertificate;
        QStringList trust;
        QStringList trustedFor; // the hosts the extra authorities apply to
        QString host;
        qint64 code;
    };
    // PEM and DER files both load, and "LocalHost" in the host list covers a call to localhost. A
    // stranger's signature, no extra authority, a certificate for another name, or an authority
    // named for another host or none all give SecureConnectionFailed.
    const QList<Case> cases = {
        {"trusted authority (PEM)", trusted.issue(), {dir.filePath("ca.pem")}, {"127.0.0.1"}, "127.0.0.1", 0},
        {"trusted authority (DER), by name", trusted.issue(), {dir.filePath("ca.der")}, {"LocalHost"}, "localhost", 0},
        {"unknown authority", stranger.issue(), {dir.filePath("ca.pem")}, {"127.0.0.1"}, "127.0.0.1", NetError::SecureConnectionFailed},
        {"only the system's authorities", trusted.issue(), {}, {"127.0.0.1"}, "127.0.0.1", NetError::SecureConnectionFailed},
        {"certificate for another host", trusted.issue({"api.other.test"}, {}), {dir.filePath("ca.pem")}, {"127.0.0.1"}, "127.0.0.1",
         NetError::SecureConnectionFailed},
        // An extra authority vouches for the hosts it was named for, and for no other.
        {"trusted authority named for another host", trusted.issue(), {dir.filePath("ca.pem")}, {"localhost"}, "127.0.0.1",
         NetError::SecureConnectionFailed},
        {"trusted authority named for no host", trusted.issue(), {dir.filePath("ca.pem")}, {}, "127.0.0.1",
         NetError::SecureConnectionFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer server;
        server.useTls(c.serverCertificate);
        ASSERT_TRUE(server.start());
        HttpTransport transport;
        // Each case gets its own transport, so an authority named in one case does not carry into
        // the next.
        ASSERT_FALSE(transport.setExtraCertificateAuthorities(c.trust, c.trustedFor).isSet());
        const HttpResponse answer = run(transport, get(server.url("/secure", c.host))).response;
        EXPECT_EQ(answer.error.code, c.code) << answer.error.userInfo.value(kNetErrorDetailKey).toString().toStdString();
        // A failed handshake means the server never sees an HTTP request.
        EXPECT_EQ(server.requestCount(), c.code ? 0 : 1);
    }

    HttpTransport transport;
    // A missing file gives FileNotReadable, and a file holding no certificate gives
    // SecureConnectionFailed. checkCertificateAuthorities reports the same Error without
    // configuring a transport, and for a list it reports the bad entry even after a good one.
    const Error missing = transport.setExtraCertificateAuthorities({dir.filePath("none.pem")}, {"127.0.0.1"});
    EXPECT_EQ(missing.code, NetError::FileNotReadable);
    EXPECT_EQ(HttpTransport::checkCertificateAuthorities({dir.filePath("none.pem")}), missing);
    QFile junk(dir.filePath("junk.pem"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a certificate");
    junk.close();
    const Error invalid = transport.setExtraCertificateAuthorities({junk.fileName()}, {"127.0.0.1"});
    EXPECT_EQ(invalid.code, NetError::SecureConnectionFailed);
    EXPECT_EQ(HttpTransport::checkCertificateAuthorities({dir.filePath("ca.pem"), junk.fileName()}), invalid);
    EXPECT_FALSE(HttpTransport::checkCertificateAuthorities({dir.filePath("ca.pem"), dir.filePath("ca.der")}).isSet());
}

// Whatever call comes first after the extra authority is named (even a plain http one that a
// redirect takes to https) is checked against the authority of the host it reaches: the extra
// one alone for the hosts it is named for, the system's for every other.
TEST(HttpTransport, TheFirstCallAfterNamingAnAuthorityIsCheckedAgainstItsHostsAuthorities)
{
    QTemporaryDir dir;
    test::TestAuthority trusted;
    test::TestAuthority stranger(QStringLiteral("Stranger"));
    ASSERT_TRUE(trusted.writeCertificate(dir.filePath("ca.pem")));
    HttpTestServer signedByTrusted, signedByStranger;
    signedByTrusted.useTls(trusted.issue());
    signedByStranger.useTls(stranger.issue());
    ASSERT_TRUE(signedByTrusted.start());
    ASSERT_TRUE(signedByStranger.start());
    // origin speaks plain http and redirects with 302 to /landing on one of the two TLS servers;
    // the path chooses which server and under what host name.
    HttpTestServer origin([&](const TestHttpRequest &r) {
        const HttpTestServer &to = r.path.startsWith("/to-trusted") ? signedByTrusted : signedByStranger;
        // The same server under a name the authority was not named for.
        const QString host = r.path == "/to-trusted-by-name" ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1");
        return TestHttpResponse::json("{}", 302).addHeader("Location", to.url("/landing", host).toUtf8());
    });
    ASSERT_TRUE(origin.start());

    struct Case {
        const char *name;
        QString url;
        qint64 code;
    };
    const QList<Case> cases = {
        {"https, signed by the extra authority", signedByTrusted.url("/first"), 0},
        {"https, signed by an unknown authority", signedByStranger.url("/first"), NetError::SecureConnectionFailed},
        {"http redirected to the extra authority's server", origin.url("/to-trusted"), 0},
        {"http redirected to an unknown authority's server", origin.url("/to-stranger"), NetError::SecureConnectionFailed},
        {"http redirected to a host the extra authority is not named for", origin.url("/to-trusted-by-name"),
         NetError::SecureConnectionFailed},
    };
    // A new transport per case, so the call checked is the first one after naming the authority.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HttpTransport transport;
        ASSERT_FALSE(transport.setExtraCertificateAuthorities({dir.filePath("ca.pem")}, {"127.0.0.1"}).isSet());
        HttpRequest r = get(c.url);
        // Only calls without a session follow redirects, hence carriesSession is false.
        r.carriesSession = false;
        r.followRedirects = true;
        const HttpResponse answer = run(transport, r).response;
        EXPECT_EQ(answer.error.code, c.code) << answer.error.userInfo.value(kNetErrorDetailKey).toString().toStdString();
    }

    HttpTransport transport;
    ASSERT_FALSE(transport.setExtraCertificateAuthorities({dir.filePath("ca.pem")}, {"127.0.0.1"}).isSet());
    // No authority of the system's vouches for the sandbox's own hosts, and naming one never
    // reads the system's whole store.
    EXPECT_EQ(transport.sslConfiguration("127.0.0.1").caCertificates(), QList<QSslCertificate>{trusted.certificate()});
    // Another host's configuration holds no trace of the extra authority.
    EXPECT_FALSE(transport.sslConfiguration("push.example.test").caCertificates().contains(trusted.certificate()));
}

TEST(HttpTransport, AnyMinus999IsACancelWhateverItsDomain)
{
    const struct {
        Error error;
        bool cancel;
    } rows[] = {
        {networkError(NetError::Cancelled), true},
        {Error{"app.domain", -999, "cancelled", {}}, true},
        {Error{"some.other.domain", -999, "", {}}, true},
        {networkError(NetError::TimedOut), false},
        {Error{"some.other.domain", 999, "", {}}, false},
        {Error{}, false},
    };
    // Only -999 decides: the domain is ignored, +999 is no cancel, and a default Error is none.
    // isCancel and HttpResponse::cancelled agree on each row.
    for (const auto &r : rows) {
        SCOPED_TRACE(r.error.domain.toStdString() + " " + std::to_string(r.error.code));
        EXPECT_EQ(isCancel(r.error), r.cancel);
        HttpResponse response;
        response.error = r.error;
        EXPECT_EQ(response.cancelled(), r.cancel);
    }
}

// A server elsewhere (another port is another origin) that a first one redirects to, after
// having set a cookie: whatever reaches the second is what a redirect gives away.
TEST(HttpTransport, SessionCallsFollowNoRedirectAndAnonymousOnesCarryNoSessionOnward)
{
    // elsewhere answers anything with JSON, so a request reaching it means a redirect was
    // followed.
    HttpTestServer elsewhere([](const TestHttpRequest &) { return TestHttpResponse::json(R"({"elsewhere":1})"); });
    ASSERT_TRUE(elsewhere.start());
    const QByteArray landing = elsewhere.url("/landing").toUtf8();
    // Shared by origin and secure: /cookie sets a session cookie, /to-file redirects to a file:
    // URL, and any other path redirects with 302 to elsewhere.
    auto redirecting = [&](const TestHttpRequest &r) {
        if (r.path == "/cookie") return TestHttpResponse::json("{}").addHeader("Set-Cookie", "sid=s1; Path=/");
        if (r.path == "/to-file") return TestHttpResponse::json("{}", 302).addHeader("Location", "file:///etc/passwd");
        return TestHttpResponse::json(R"({"moved":1})", 302).addHeader("Location", landing);
    };
    HttpTestServer origin(redirecting), secure(redirecting);
    ASSERT_TRUE(origin.start());
    QTemporaryDir dir;
    test::TestAuthority authority;
    ASSERT_TRUE(authority.writeCertificate(dir.filePath("ca.pem")));
    secure.useTls(authority.issue());
    ASSERT_TRUE(secure.start());
    HttpTransport transport;
    ASSERT_FALSE(transport.setExtraCertificateAuthorities({dir.filePath("ca.pem")}, {"127.0.0.1"}).isSet());
    // The cookie is set before the cases, so any Cookie field a server sees later would be this
    // one sent back.
    HttpRequest cookie = get(origin.url("/cookie"));
    cookie.carriesSession = false;
    ASSERT_TRUE(run(transport, cookie).response.ok());

    struct Case {
        const char *name;
        bool session;
        bool follow;
        QString url;
        int status;      // of the answer handed back
        qint64 code;     // 0: success
        int elsewhereGot;
    };
    // A session call hands back the 302 even with followRedirects set. Only an anonymous call
    // follows, and never to a scheme other than http(s) (UnsupportedUrl) nor from https down to
    // http (BadServerResponse); in those cases elsewhere receives nothing.
    const QList<Case> cases = {
        {"session call: the 3xx is the answer", true, true, origin.url("/moved"), 302, 0, 0},
        {"anonymous call that does not follow", false, false, origin.url("/moved"), 302, 0, 0},
        {"anonymous call follows to another host", false, true, origin.url("/moved"), 200, 0, 1},
        {"anonymous call never follows out of http(s)", false, true, origin.url("/to-file"), 302, NetError::UnsupportedUrl, 0},
        {"anonymous call never follows from https to http", false, true, secure.url("/moved"), 302, NetError::BadServerResponse, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = elsewhere.requestCount();
        HttpRequest r = get(c.url);
        r.carriesSession = c.session;
        r.followRedirects = c.follow;
        if (c.session) {
            r.setHeader("ppu", "UID=42&TT=secret");
            r.setHeader("userId", "42");
        }
        // Accepting every status from 100 to 599 lets a 302 count as success, so the answer itself
        // can be checked.
        r.minStatus = 100;
        r.maxStatus = 599;
        const HttpResponse answer = run(transport, r).response;
        EXPECT_EQ(answer.error.code, c.code);
        EXPECT_EQ(answer.statusCode, c.status);
        EXPECT_EQ(elsewhere.requestCount() - before, c.elsewhereGot);
        if (c.status == 302 && !c.code) {
            EXPECT_EQ(answer.header("Location"), landing);
        }
    }
    // No server ever saw the cookie again, nor the second one a session field.
    for (const HttpTestServer *server : {&origin, &secure, &elsewhere}) {
        for (const TestHttpRequest &seen : server->requests()) {
            EXPECT_TRUE(seen.header("Cookie").isEmpty()) << seen.target.constData();
            if (server == &elsewhere) {
                EXPECT_TRUE(seen.header("ppu").isEmpty() && seen.header("userId").isEmpty());
            }
        }
    }
}

// A picture behind a chain of redirects, hopping between two origins (absolute addresses) and
// within one (relative ones), through every redirect status: up to five hops give the picture's
// own bytes, a sixth is refused; no hop's body ever stands in for the picture.
TEST(HttpTransport, AnonymousCallsFollowUpToFiveRedirectsToTheFinalBody)
{
    const QByteArray picture("\x89PNG picture bytes");
    // The two handlers reach each other's server through this array, filled once both exist; it is
    // read only when a request comes in.
    std::array<HttpTestServer *, 2> servers{};
    auto hops = [&](int self) {
        return [&, self](const TestHttpRequest &r) {
            // The number after /hop/ is how many redirects remain; 0 answers with the picture.
            const int left = r.path.mid(int(qstrlen("/hop/"))).toInt();
            if (left == 0) return TestHttpResponse::withType("image/png", picture);
            static const int statuses[] = {301, 302, 303, 307, 308};
            const QString next = QStringLiteral("/hop/%1").arg(left - 1);
            // Odd counts redirect by a relative path on the same server, even ones by an absolute
            // URL on the other, and statuses[left % 5] cycles through all five codes. For /hop/3:
            // 308 to /hop/2 on first, 307 to /hop/1 on second, 302 to /hop/0 on second, then the
            // picture, four requests in all.
            const QString location = left % 2 ? next : servers[1 - self]->url(next);
            return TestHttpResponse::withType("text/html", "<a>moved</a>", statuses[left % 5]).addHeader("Location", location.toUtf8());
        };
    };
    HttpTestServer first(hops(0)), second(hops(1));
    servers = {&first, &second};
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    HttpTransport transport;

    for (int redirects : {0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(redirects);
        const int before = first.requestCount() + second.requestCount();
        HttpRequest r = get(first.url(QStringLiteral("/hop/%1").arg(redirects)));
        r.carriesSession = false;
        r.followRedirects = true;
        // Raw keeps the body as bytes, so data can be compared with the picture directly.
        r.responseBody = ResponseBody::Raw;
        const HttpResponse answer = run(transport, r).response;
        if (redirects <= 5) {
            EXPECT_TRUE(answer.ok()) << answer.error.userInfo.value(kNetErrorDetailKey).toString().toStdString();
            EXPECT_EQ(answer.statusCode, 200);
            EXPECT_EQ(answer.data, picture);
            EXPECT_EQ(answer.contentType, "image/png");
            EXPECT_EQ(first.requestCount() + second.requestCount() - before, redirects + 1);
        } else {
            // With six redirects the transport stops after the fifth hop and fails, and data is
            // not the picture's.
            EXPECT_EQ(answer.error.code, NetError::BadServerResponse);
            EXPECT_NE(answer.data, picture);
            EXPECT_EQ(first.requestCount() + second.requestCount() - before, 6); // the sixth hop is not taken
        }
    }
}

namespace {
// Sends every call of the test, whatever its host, to a local server acting as an HTTP proxy:
// addresses elsewhere can be tried without a name lookup or a packet leaving the machine.
struct ProxyScope {
    // previous is a member initialized before the body runs, so it holds the application proxy
    // from before this one is set; the destructor restores it.
    explicit ProxyScope(quint16 port)
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", port));
    }
    ~ProxyScope() { QNetworkProxy::setApplicationProxy(previous); }
    const QNetworkProxy previous = QNetworkProxy::applicationProxy();
};
} // namespace

TEST(HttpTransport, TheSessionNeverGoesOutInClearBeyondLoopback)
{
    // The proxy answers every request itself with a picture, whatever host the URL names.
    HttpTestServer proxy([](const TestHttpRequest &) { return TestHttpResponse::withType("image/png", "bytes"); });
    ASSERT_TRUE(proxy.start());
    ProxyScope scope(proxy.port());
    HttpTransport transport;

    struct Case {
        const char *name;
        QString url;
        bool session;
        const char *header; // an extra field, "" for none
        qint64 code;
    };
    // Over plain http to a host that is not loopback, a session call is refused, and so is an
    // anonymous call carrying a Cookie or Authorization field; a plain anonymous picture goes out.
    const QList<Case> cases = {
        {"session call to a host elsewhere", "http://api.belvix.invalid/app/userinfo", true, "", NetError::InsecureConnection},
        {"anonymous call with a cookie", "http://img.belvix.invalid/a.png", false, "Cookie", NetError::InsecureConnection},
        {"anonymous call with credentials", "http://img.belvix.invalid/a.png", false, "Authorization", NetError::InsecureConnection},
        {"anonymous picture", "http://img.belvix.invalid/a.png", false, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = proxy.requestCount();
        HttpRequest r = get(c.url);
        r.carriesSession = c.session;
        // An empty header name means no extra field.
        if (*c.header) r.setHeader(c.header, "s1");
        if (c.session) r.setHeader("ppu", "UID=42&TT=secret");
        r.responseBody = ResponseBody::Raw;
        const HttpResponse answer = run(transport, r).response;
        EXPECT_EQ(answer.error.code, c.code);
        EXPECT_EQ(proxy.requestCount() - before, c.code ? 0 : 1); // a refused call sends nothing
        if (c.code) {
            EXPECT_FALSE(answer.error.localizedDescription.isEmpty());
        }
    }
    // Through an HTTP proxy the request line carries the whole URL, so the target seen is the
    // absolute address.
    EXPECT_EQ(proxy.requests().value(0).target, "http://img.belvix.invalid/a.png");
}

TEST(HttpTransport, AnAnswerBeyondTheSizeLimitIsRefusedWithoutBeingRead)
{
    constexpr qint64 MiB = 1024 * 1024;
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    HttpTransport transport;
    // The default body limit is 4 MiB.
    ASSERT_EQ(transport.limits().maxBodyBytes, 4 * MiB);

    struct Case {
        const char *name;
        qint64 bytes;
        bool announced;
        qint64 limit; // 0: the transport's
        qint64 code;
    };
    // An announced length can be refused from the headers, and an unannounced one only as bytes
    // arrive; both must stop. A call's own 1 MiB limit is inclusive: MiB + 1 bytes fail, and
    // exactly MiB pass.
    const QList<Case> cases = {
        {"512 MiB, announced", 512 * MiB, true, 0, NetError::ResponseTooLarge},
        {"512 MiB, unannounced", 512 * MiB, false, 0, NetError::ResponseTooLarge},
        {"one byte past the call's own limit", MiB + 1, false, MiB, NetError::ResponseTooLarge},
        {"exactly the call's own limit", MiB, false, MiB, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = server.bytesStreamed();
        server.setHandler([&](const TestHttpRequest &) { return TestHttpResponse::streamed(c.bytes, c.announced); });
        HttpRequest r = get(server.url("/big"));
        r.responseBody = ResponseBody::Raw;
        r.maxBodyBytes = c.limit;
        const HttpResponse answer = run(transport, r).response;
        EXPECT_EQ(answer.error.code, c.code);
        if (c.code) {
            EXPECT_TRUE(answer.data.isEmpty());
            // What was sent at all is the limit and what the socket buffers hold, far from all.
            EXPECT_LT(server.bytesStreamed() - before, 64 * MiB);
        } else {
            EXPECT_EQ(answer.data.size(), c.bytes);
        }
    }
    EXPECT_TRUE(test::waitFor([&] { return server.streamsCut() == 2; }));
}

TEST(HttpTransport, ATricklingServerMeetsTheTotalTimeLimit)
{
    test::ManualTime time;
    HttpTestServer server([](const TestHttpRequest &) { return TestHttpResponse::held(); });
    ASSERT_TRUE(server.start());
    HttpTransport transport;
    // The default total limit is 120 s, apart from the 30 s idle time-out.
    ASSERT_EQ(transport.limits().totalSeconds, 120);

    int calls = 0;
    HttpResponse answer;
    qint64 received = 0;
    transport.send(get(server.url("/trickle")), {.finished = [&](const HttpResponse &a) { answer = a, ++calls; },
                                                  .downloadProgress = [&](qint64 n, qint64) { received = n; }});
    ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 1; }));
    // A chunked answer with no length, so only the clock can end it.
    ASSERT_TRUE(server.writeRaw(0, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // A byte every 10 s keeps the 30 s idle time-out from ever running out.
    for (int second = 10; second <= 110; second += 10) {
        time.advance(10);
        // A chunk of one byte (size 1, a space); received counts them, 1 at 10 s up to 11 at 110
        // s.
        ASSERT_TRUE(server.writeRaw(0, "1\r\n \r\n"));
        ASSERT_TRUE(test::waitFor([&] { return received == second / 10; })) << second;
    }
    // Nothing has ended at 119.9 s; at 120 s the total limit fires although bytes keep coming.
    time.advance(9.9);
    test::drainEvents();
    EXPECT_EQ(calls, 0);
    time.advance(0.1);
    ASSERT_TRUE(test::waitFor([&] { return calls == 1; }));
    EXPECT_EQ(answer.error.code, NetError::TimedOut);
    EXPECT_TRUE(test::waitFor([&] { return server.disconnectedHeldCount() == 1; }));

    // The limit is a setting; a call may name its own.
    transport.setLimits({.maxBodyBytes = 1024, .totalSeconds = 5});
    HttpRequest own = get(server.url("/own"));
    own.totalTimeoutSeconds = 2;
    transport.send(own, {.finished = [&](const HttpResponse &a) { answer = a, ++calls; }});
    transport.send(get(server.url("/default")), {.finished = [&](const HttpResponse &a) { answer = a, ++calls; }});
    ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 3; }));
    // own ends at 2 s by its own limit, and /default at 2 + 3 = 5 s by the transport's; calls goes
    // from 1 to 2 to 3.
    time.advance(2);
    ASSERT_TRUE(test::waitFor([&] { return calls == 2; }));
    time.advance(3);
    ASSERT_TRUE(test::waitFor([&] { return calls == 3; }));
    EXPECT_EQ(answer.error.code, NetError::TimedOut);
}

// Qt hands the error of a host's connection that broke to every call still waiting for one of
// its connections, though none of them went out on it: those are sent as if nothing happened.
TEST(HttpTransport, CallsWaitingForAConnectionOutliveAnotherCallsLostOne)
{
    // Over TLS, as the app's servers speak: there Qt fails the waiting calls.
    test::TestAuthority authority;
    QTemporaryDir dir;
    ASSERT_TRUE(authority.writeCertificate(dir.filePath("ca.pem")));
    int lostSeen = 0;
    // lostSeen counts every arrival of /lost, Qt's repeats included.
    HttpTestServer server([&](const TestHttpRequest &r) {
        if (r.path == "/held") return TestHttpResponse::held();
        // The first one waits for the test to hang up on it; Qt's own repeats are hung up on.
        if (r.path == "/lost") return ++lostSeen == 1 ? TestHttpResponse::held() : TestHttpResponse::hungUp();
        return TestHttpResponse::json("{}");
    });
    server.useTls(authority.issue());
    ASSERT_TRUE(server.start());
    HttpTransport transport;
    ASSERT_FALSE(transport.setExtraCertificateAuthorities({dir.filePath("ca.pem")}, {"127.0.0.1"}));

    // Five connections busy, the sixth (Qt's last for a host) with the call that will be lost.
    std::vector<HttpCallPtr> held;
    // The held calls take five connections, have empty handlers, and stay running to the end.
    for (int i = 0; i < 5; ++i) held.push_back(transport.send(get(server.url("/held")), {}));
    ASSERT_TRUE(test::waitFor([&] { return server.requestCount() == 5; }));
    HttpRequest lost = get(server.url("/lost"));
    lost.method = HttpRequest::Method::Post;
    lost.arguments = {{"bidId", "6"}};
    lost.changesState = true;
    std::map<QString, HttpResponse> answers;
    const auto keep = [&](const QString &name) {
        return HttpHandlers{.finished = [&, name](const HttpResponse &a) { answers[name] = a; }};
    };
    // /lost takes the sixth connection, after which every connection to the host is busy.
    transport.send(lost, keep("lost"));
    ASSERT_TRUE(test::waitFor([&] { return lostSeen == 1; }));

    // Waiting for a connection: a list's GET and a grab's POST.
    transport.send(get(server.url("/list")), keep("list"));
    HttpRequest grab = get(server.url("/grab"));
    grab.method = HttpRequest::Method::Post;
    grab.arguments = {{"bidId", "7"}};
    grab.changesState = true;
    transport.send(grab, keep("grab"));
    test::drainEvents();
    ASSERT_EQ(server.requestCount(), 6) << "nothing free for them";

    // The last request recorded is /lost, since list and grab never left; hanging up on it breaks
    // that connection while both are waiting.
    ASSERT_TRUE(server.respond(server.requestCount() - 1, TestHttpResponse::hungUp()));
    ASSERT_TRUE(test::waitFor([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers["lost"].error.code, NetError::ConnectionLost) << "the call that was on it";
    EXPECT_TRUE(answers["list"].ok()) << answers["list"].error.code;
    EXPECT_TRUE(answers["grab"].ok()) << answers["grab"].error.code;
    QStringList sent;
    for (const TestHttpRequest &r : server.requests()) sent << QString::fromLatin1(r.path);
    // Each waiting call reached the server exactly once and was answered, and the five held calls
    // are still running.
    EXPECT_EQ(sent.count("/list"), 1);
    EXPECT_EQ(sent.count("/grab"), 1);
    EXPECT_EQ(transport.runningCount(), 5);
}
