/*
 * Drives OVDataSource and its account-server subclasses against a local HTTP server and checks how
 * each answer becomes a finish or a failure, with which error code, domain and text. The
 * EnvelopeParse fixture serves whatever is in `next`. check() sets it, builds the source for a
 * Row's tag through makeSourceFor, sends one call and waits for exactly one outcome before
 * comparing. Row tables cover business envelopes, the version header, the single-device token and
 * the account server. Standalone tests reuse one source across calls to show which check wins and
 * what data survives a failure.
 */
#include "NetworkFixture.h"

#include "foundation/network/ErrorDomain.h"
#include "kit/core/Bundle.h"
#include "kit/net/NetError.h"
#include "support/OfflineTransport.h"
#include "support/TestPictures.h"

#include <QTcpServer>

#include <functional>
#include <limits>

using kit::test::TestHttpRequest;
using kit::test::TestHttpResponse;

namespace {

// Sentinel meaning the row must finish. The lowest qint64 stays clear of the codes the rows
// expect, such as 0, 200 or 2001.
constexpr qint64 kSuccess = std::numeric_limits<qint64>::min();

// One answer and what the delegate must hear of it.
struct Row {
    QString name;
    // Picks both the data source class, through makeSourceFor, and the network tag sent with the
    // call.
    qint64 tag;
    TestHttpResponse answer;
    qint64 code; // kSuccess, or the error's code
    // A null text leaves the error text unchecked; a non-null text is compared exactly.
    QString text = QString();
    QString domain = QString(); // empty: ZQERRORDOMAIN
    // Runs after the outcome checks with the source and the delegate's error, for rows that need
    // more than a code and a text.
    std::function<void(const OVDataSource &, const kit::Error &)> check = {};
};

class EnvelopeParse : public NetworkTest {
protected:
    EnvelopeParse()
    {
        // The handler reads `next` when each request arrives, so a test sets it before starting
        // the call it answers.
        server.setHandler([this](const TestHttpRequest &) { return next; });
        EXPECT_TRUE(server.start());
    }

    // Sends one call answered by `row.answer` with a new data source and checks the outcome.
    void check(const Row &row)
    {
        SCOPED_TRACE(row.name.toStdString());
        next = row.answer;
        // A fresh delegate per row, so outcomes and events count only this call.
        auto delegate = std::make_shared<RecordingDataSourceDelegate>();
        auto ds = makeSourceFor(row.tag, delegate);
        startCall(*ds, server.url("/app/call"), row.tag);
        // ASSERT here returns only from check(), so a row that gets no answer fails without
        // stopping the rows after it.
        ASSERT_TRUE(waitForAnswer(*delegate));
        ASSERT_EQ(delegate->outcomes, 1);
        if (row.code == kSuccess) {
            // On an unexpected failure, the streamed code and text show why.
            EXPECT_EQ(delegate->events.last(), "finish")
                << delegate->error.code << " " << delegate->error.localizedDescription.toStdString();
        } else {
            ASSERT_EQ(delegate->events.last(), "failed") << "data " << kit::describe(ds->data()).toStdString();
            EXPECT_EQ(delegate->error.domain, row.domain.isEmpty() ? ZQERRORDOMAIN : row.domain);
            EXPECT_EQ(delegate->error.code, row.code);
            if (!row.text.isNull()) {
                EXPECT_EQ(delegate->error.localizedDescription, row.text);
            }
        }
        if (row.check) row.check(*ds, delegate->error);
    }

    static TestHttpResponse json(const QByteArray &body, int status = 200) { return TestHttpResponse::json(body, status); }
    // A successful business envelope carrying a version header, so only the header can make the
    // call fail.
    static TestHttpResponse withVersion(const QString &version)
    {
        return json(R"({"status":"0","result":{"data":{}}})").addHeader("version", version.toUtf8());
    }
    static QVariant path(const QVariant &v, const QStringList &keys) { return kit::lookupPath(v, keys); }

    kit::test::HttpTestServer server;
    TestHttpResponse next;
};

// Text expected whenever the answer gives no usable message of its own.
const QString kUnknown = QStringLiteral("未知错误");
// Tag for rows that expect the plain business-call rules.
constexpr qint64 kBusiness = EZQNetworkUserInfoTag;

} // namespace

TEST_F(EnvelopeParse, BusinessEnvelopes)
{
    // Status 0, as a number or text, succeeds. Any other status becomes the code, with msg as the
    // text unless msg is null or "<null>". A missing status or a non-object body gives 0, and an
    // empty or JSON null body gives 200. HTTP 500 and 503 give a fixed server-error text whatever
    // the envelope says. 502, 404 and 207 fail with the HTTP status as code and kUnknown, while
    // 206 is accepted. A data map whose status is 2001 reports an expired sign-in, but a data list
    // does not.
    const Row rows[] = {
        {"status as the number 0", kBusiness, json(R"({"status":0,"result":{"data":{"n":1},"other":{"pageCount":3}}})"), kSuccess, {}, {},
         [](const OVDataSource &ds, const kit::Error &) {
             // A success exposes result's children, here data and other, at the top of ds.data().
             EXPECT_EQ(path(ds.data(), {"data", "n"}).toInt(), 1);
             EXPECT_EQ(path(ds.data(), {"other", "pageCount"}).toInt(), 3);
         }},
        {"status text 0", kBusiness, json(R"({"status":"0","msg":"","result":{"data":[1,2]}})"), kSuccess},
        {"no body", kBusiness, TestHttpResponse::withType("application/json", ""), 200, kUnknown},
        {"a JSON null body", kBusiness, json("null"), 200, kUnknown},
        {"status 1 with a null msg", kBusiness, json(R"({"status":"1","msg":null})"), 1, kUnknown},
        {"status with its own msg", kBusiness, json(R"({"status":"7","msg":"余额不足"})"), 7, QStringLiteral("余额不足")},
        {"status as a number with <null> msg", kBusiness, json(R"({"status":3,"msg":"<null>"})"), 3, kUnknown},
        {"no status", kBusiness, json(R"({"msg":"","result":{"data":{}}})"), 0, kUnknown},
        {"a body that is no object", kBusiness, json("[1,2]"), 0, kUnknown},
        {"HTTP 500 with an envelope", kBusiness, json(R"({"status":"500","msg":"x"})", 500), 500, QStringLiteral("服务器内部错误")},
        {"HTTP 503 with an envelope", kBusiness, json(R"({"status":"0","result":{}})", 503), 503, QStringLiteral("服务器内部错误")},
        {"HTTP 502 with a proxy's page", kBusiness, TestHttpResponse::withType("text/html", "<html>Bad Gateway</html>", 502), 502, kUnknown},
        {"HTTP 404 with an envelope", kBusiness, json(R"({"status":"0","result":{}})", 404), 404, kUnknown},
        {"HTTP 206 counts", kBusiness, json(R"({"status":"0","result":{"data":{}}})", 206), kSuccess},
        {"HTTP 207 does not", kBusiness, json(R"({"status":"0","result":{"data":{}}})", 207), 207, kUnknown},
        {"expired sign-in", kBusiness, json(R"({"status":"0","result":{"data":{"status":2001}}})"), 2001, QStringLiteral("ppu过期")},
        {"expired sign-in as text", kBusiness, json(R"({"status":"0","result":{"data":{"status":"2001"}}})"), 2001, QStringLiteral("ppu过期")},
        {"a data list never expires", kBusiness, json(R"({"status":"0","result":{"data":[{"status":2001}]}})"), kSuccess},
        {"an unparsable 200 body", kBusiness, json(R"({"status":"0","result":)"), kit::NetError::CannotParseResponse, {}, kit::kNetworkErrorDomain},
        {"a refused content type", kBusiness, TestHttpResponse::withType("application/xml", "<a/>"),
         kit::NetError::UnacceptableContentType, {}, kit::kNetworkErrorDomain},
    };
    for (const Row &row : rows) check(row);
}

TEST_F(EnvelopeParse, TheVersionHeaderAgainstThisBuild)
{
    // The app's own build number decides; the headers are written relative to it.
    const qint64 build = kit::integerValue(kit::Bundle::buildNumber());
    // Headers are built from the build number so the rows hold for any build. A newer number fails
    // with 2002, while the same or an older number, or an empty header, passes even with F.
    const QString newer = QString::number(build + 1);
    const QString same = QString::number(build);
    // Returns a row check that the error's userInfo carries forceUpdate equal to `forced`.
    auto update = [](bool forced) {
        return [forced](const OVDataSource &, const kit::Error &e) { EXPECT_EQ(e.userInfo.value("forceUpdate").toBool(), forced); };
    };
    const QString text = QStringLiteral("app不是最新版本");
    // The last row shows that a refused envelope fails with its own status even when a forced
    // newer version header is present.
    const Row rows[] = {
        {newer + "F (forced)", kBusiness, withVersion(newer + "F"), 2002, text, {}, update(true)},
        {newer + " (offered)", kBusiness, withVersion(newer), 2002, text, {}, update(false)},
        {same + " (this build)", kBusiness, withVersion(same), kSuccess},
        {same + "F (this build, forced)", kBusiness, withVersion(same + "F"), kSuccess},
        {QString::number(build - 1) + "F (older)", kBusiness, withVersion(QString::number(build - 1) + "F"), kSuccess},
        // An F anywhere forces, and the last character (not the F) goes.
        {newer + "F5", kBusiness, withVersion(newer + "F5"), 2002, text, {}, update(true)},
        {same + "F5", kBusiness, withVersion(same + "F5"), kSuccess},
        {"empty", kBusiness, withVersion(""), kSuccess},
        {"a refusal is not checked", kBusiness, json(R"({"status":"4","msg":"m"})").addHeader("version", (newer + "F").toUtf8()), 4},
    };
    for (const Row &row : rows) check(row);
}

TEST_F(EnvelopeParse, SignInOnAnotherDevice)
{
    // Text expected for an answered token that differs from the one stored for the signed-in user.
    const QString other = QStringLiteral("多设备登录异常，请稍后重新尝试。");
    // Nobody signed in: any token passes.
    check({"no current user", kBusiness, json(R"({"status":"0","token":"tok-B","result":{}})"), kSuccess});

    // From here tok-A is the stored token. A different answered token fails with 2000 and is kept
    // as responseUserToken, unless loginFlag is 1 (as a number or text) or -1. An equal, empty or
    // null token passes and leaves the expiry check free to report 2001.
    signInWithToken(QStringLiteral("u1"), QStringLiteral("tok-A"));
    const Row rows[] = {
        {"another token", kBusiness, json(R"({"status":"0","token":"tok-B","result":{}})"), 2000, other,
         {}, [](const OVDataSource &ds, const kit::Error &) { EXPECT_EQ(ds.responseUserToken().toString(), "tok-B"); }},
        {"another token, loginFlag 0", kBusiness, json(R"({"status":"0","token":"tok-B","loginFlag":0})"), 2000, other},
        {"the business sign-in's own answer", kBusiness, json(R"({"status":"0","token":"tok-B","loginFlag":1})"), kSuccess, {}, {},
         [](const OVDataSource &ds, const kit::Error &) { EXPECT_EQ(kit::integerValue(ds.loginFlag()), 1); }},
        {"loginFlag -1", kBusiness, json(R"({"status":"0","token":"tok-B","loginFlag":-1})"), kSuccess},
        {"loginFlag as text", kBusiness, json(R"({"status":"0","token":"tok-B","loginFlag":"1"})"), kSuccess},
        {"the same token", kBusiness, json(R"({"status":"0","token":"tok-A"})"), kSuccess},
        {"an empty token", kBusiness, json(R"({"status":"0","token":""})"), kSuccess},
        {"a null token", kBusiness, json(R"({"status":"0","token":null})"), kSuccess},
        {"expired with the right token", kBusiness, json(R"({"status":"0","token":"tok-A","result":{"data":{"status":2001}}})"), 2001},
    };
    for (const Row &row : rows) check(row);

    // A signed-in user whose stored token is still empty is out of step with any token.
    manager->userHistory()->updateUserInfo(QString(), QStringLiteral("userAccess_token"));
    check({"stored token empty", kBusiness, json(R"({"status":"0","token":"tok-B"})"), 2000, other});
}

TEST_F(EnvelopeParse, AnUpdateIsReportedFirstAndLeavesTheSessionFieldsAlone)
{
    // Three calls run on one source and one delegate. The first stores tok-A, loginFlag 0 and data
    // with n = 1 as the baseline that the later calls are compared with.
    signInWithToken(QStringLiteral("u1"), QStringLiteral("tok-A"));
    auto delegate = std::make_shared<RecordingDataSourceDelegate>();
    auto ds = kit::make<TestDataSource>(delegate);

    next = json(R"({"status":"0","token":"tok-A","loginFlag":0,"result":{"data":{"n":1}}})");
    ds->startWith(server.url("/a"), kBusiness);
    ASSERT_TRUE(waitForAnswer(*delegate));
    ASSERT_EQ(delegate->events.last(), "finish");

    next = withVersion(QString::number(kit::integerValue(kit::Bundle::buildNumber()) + 1));
    // Keeps the newer version header but swaps in a body that would also fail the token and expiry
    // checks, showing that the update error 2002 is reported first.
    next.body = R"({"status":"0","token":"tok-B","result":{"data":{"status":2001}}})";
    ds->start();
    // The delegate is shared across calls, so the wait is for the running count of outcomes rather
    // than answered().
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == 2; }));
    EXPECT_EQ(delegate->error.code, 2002);
    // The failed call left the stored token and loginFlag as the first call set them.
    EXPECT_EQ(ds->responseUserToken().toString(), "tok-A");
    EXPECT_EQ(kit::integerValue(ds->loginFlag()), 0);
    // A failure keeps the last payload; a success without "result" replaces it with nothing.
    EXPECT_EQ(path(ds->data(), {"data", "n"}).toInt(), 1);

    // A plain success with the matching token and no result.
    next = json(R"({"status":"0","token":"tok-A"})");
    ds->start();
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == 3; }));
    EXPECT_EQ(delegate->events.last(), "finish");
    EXPECT_FALSE(ds->data().isValid());
}

TEST_F(EnvelopeParse, AccountServerAnswers)
{
    // Account-server success: code "0", with userId both at the top and under data.
    const QByteArray signedIn = R"({"code":"0","errorMsg":"","userId":"10001","data":{"userId":"10001"}})";
    // Account-server rows read code and errorMsg rather than status and msg. A non-empty errorMsg
    // becomes the text and an empty one gives kUnknown, and a refused sign-in still keeps its
    // data, such as the captcha key. The captcha tag takes picture bytes as its data and reads a
    // refusal's msg. A body that is empty, JSON null, or anything that does not decode as a
    // picture fails with code 0.
    const Row rows[] = {
        {"sign-in with a PPU cookie", EZQNetworkLoginPassportTag,
         json(signedIn).addHeader("Set-Cookie", R"(PPU="UID=10001&PPK=a.b_c%2B-d=="; Path=/; HttpOnly)"), kSuccess, {}, {},
         [](const OVDataSource &ds, const kit::Error &) {
             // The PPU cookie's value, without its quotes, is stored under ppu next to the
             // envelope's fields.
             EXPECT_EQ(kit::lookup(ds.data(), "ppu").toString(), "UID=10001&PPK=a.b_c%2B-d==");
             EXPECT_EQ(kit::lookup(ds.data(), "userId").toString(), "10001");
         }},
        {"sign-in without a cookie", EZQNetworkLoginPassportTag, json(signedIn), kSuccess, {}, {},
         [](const OVDataSource &ds, const kit::Error &) {
             EXPECT_FALSE(kit::toMap(ds.data()).contains("ppu"));
             EXPECT_EQ(kit::lookup(ds.data(), "userId").toString(), "10001");
         }},
        {"sign-in with the code as a number", EZQNetworkLoginPassportTag, json(R"({"code":0,"userId":"10001"})"), kSuccess},
        {"captcha wanted", EZQNetworkLoginPassportTag,
         json(R"({"code":"785","errorMsg":"请输入图片验证码","data":{"vcodekey":"k1"}})"), 785, QStringLiteral("请输入图片验证码"), {},
         [](const OVDataSource &ds, const kit::Error &) { EXPECT_EQ(path(ds.data(), {"data", "vcodekey"}).toString(), "k1"); }},
        {"refused without a text", EZQNetworkLoginPassportTag, json(R"({"code":"9","errorMsg":""})"), 9, kUnknown},
        {"sign-in answer without a body", EZQNetworkLoginPassportTag, TestHttpResponse::withType("application/json", ""), 0, kUnknown,
         {}, [](const OVDataSource &ds, const kit::Error &e) {
             EXPECT_TRUE(e.isSet());
             EXPECT_FALSE(ds.data().isValid());
         }},
        // The account server's answers count only with a 2xx status.
        {"sign-in with HTTP 500", EZQNetworkLoginPassportTag, json(R"({"code":"0"})", 500), kit::NetError::BadServerResponse, {},
         kit::kNetworkErrorDomain},
        {"captcha picture", EZQNetworkPassportValidCodeTag, TestHttpResponse::withType("image/jpeg", kit::test::encodedPicture("JPEG")), kSuccess,
         {}, {}, [](const OVDataSource &ds, const kit::Error &) { EXPECT_EQ(ds.data().toByteArray(), kit::test::encodedPicture("JPEG")); }},
        {"captcha refused", EZQNetworkPassportValidCodeTag, json(R"({"code":"1","msg":"验证码已失效"})"), 1, QStringLiteral("验证码已失效")},
        {"captcha refused without a text", EZQNetworkPassportValidCodeTag, json(R"({"code":"2"})"), 2, kUnknown},
        {"captcha answer without a body", EZQNetworkPassportValidCodeTag, TestHttpResponse::withType("image/jpeg", ""), 0, kUnknown},
        {"captcha answer of JSON null", EZQNetworkPassportValidCodeTag, json("null"), 0, kUnknown},
        // Only bytes that decode as a picture are one.
        {"captcha answer of a JSON text", EZQNetworkPassportValidCodeTag, json(R"("abc")"), 0, kUnknown},
        {"captcha answer of a JSON number", EZQNetworkPassportValidCodeTag, json("0"), 0, kUnknown},
        {"captcha answer of a JSON list", EZQNetworkPassportValidCodeTag, json("[]"), 0, kUnknown},
        {"captcha answer of bytes that are no picture", EZQNetworkPassportValidCodeTag,
         TestHttpResponse::withType("image/jpeg", "\xff\xd8\xff\xe0jpeg"), 0, kUnknown},
    };
    for (const Row &row : rows) check(row);
}

TEST_F(EnvelopeParse, ARefusedCaptchaLeavesThePictureBefore)
{
    // A picture is fetched first; a refusal on the same source must then report failure without
    // replacing that picture.
    auto delegate = std::make_shared<RecordingDataSourceDelegate>();
    auto ds = makeSourceFor(EZQNetworkPassportValidCodeTag, delegate);
    next = TestHttpResponse::withType("image/jpeg", kit::test::encodedPicture("JPEG"));
    startCall(*ds, server.url("/validcode/get"), EZQNetworkPassportValidCodeTag);
    ASSERT_TRUE(waitForAnswer(*delegate));
    next = json(R"({"code":"1","msg":"验证码已失效"})");
    ds->start();
    ASSERT_TRUE(kit::test::waitFor([&] { return delegate->outcomes == 2; }));
    // Each call announces willStart before its single outcome.
    EXPECT_EQ(delegate->events, QStringList({"willStart", "finish", "willStart", "failed"}));
    EXPECT_EQ(ds->data().toByteArray(), kit::test::encodedPicture("JPEG"));
}

TEST_F(EnvelopeParse, NoNetworkBecomesTheAppsOwnError)
{
    // Nothing listens on this port, and the internet is said to be gone.
    QTcpServer closed;
    // Binding a free loopback port and closing it again yields a port with no listener.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    // Kept alive to the end of the test so the call below runs offline. The expected result is the
    // app's own error, -1009 with its own text, rather than whatever the refused port would
    // report.
    const kit::test::OfflineTransport offline;

    auto delegate = std::make_shared<RecordingDataSourceDelegate>();
    auto ds = kit::make<TestDataSource>(delegate);
    ds->startWith(QStringLiteral("http://127.0.0.1:%1/app/userinfo").arg(port), kBusiness);
    ASSERT_TRUE(waitForAnswer(*delegate));
    EXPECT_EQ(delegate->events.last(), "failed");
    EXPECT_EQ(delegate->error, appError(-1009, QStringLiteral("网络连接失败")));
}
