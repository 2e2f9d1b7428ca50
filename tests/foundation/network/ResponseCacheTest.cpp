/*
 * Tests the response cache that data sources write accepted answers into. Each answer goes to two
 * property-list files under PermanentStore named by a hash of the request's address: a headers
 * file, with the status code and an expiry added, and a body file with session values taken out.
 * Writes run on a worker thread, so the fixture's call helper waits for pending writes before a
 * test reads the files. Several tests swap in a worker they can hold, to see what reads return
 * while a write waits and which thread frees an answer.
 */
#include "NetworkFixture.h"

#include "foundation/network/OVRequestTools.h"
#include "foundation/network/ZQBiddingURLProxy.h"
#include "foundation/storage/ZQBiddingPathManager.h"
#include "foundation/tools/OVCommonTools.h"
#include "kit/core/Bundle.h"
#include "kit/core/Compress.h"
#include "kit/core/Debug.h"
#include "kit/core/UnreadableFiles.h"
#include "kit/security/Crypto.h"
#include "support/ManualTime.h"
#include "support/ScopedService.h"
#include "support/TestPictures.h"
#include "support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>

#include <atomic>

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using kit::test::TestHttpRequest;
using kit::test::TestHttpResponse;

namespace {

class ResponseCache : public NetworkTest {
protected:
    ResponseCache()
    {
        server.setHandler([this](const TestHttpRequest &) { return next; });
        EXPECT_TRUE(server.start());
        cacheDir = root.file("cache");
        // Points the shared cache at the test's own folder, so each test starts with an empty
        // store.
        OVRequestCache::sharedCache()->setStoragePath(cacheDir);
    }

    // Runs one call answered by `next` and waits until the cache has written what it took;
    // returns the data source. Without `withDelegate` nobody hears the outcome.
    std::shared_ptr<OVDataSource> call(const QString &pathAndQuery, qint64 tag = EZQNetworkUserInfoTag, qint64 method = 0,
                                       const QVariantMap &form = {}, bool withDelegate = true)
    {
        // A fresh delegate per call, so waitForAnswer waits for this call's outcome only.
        auto delegate = std::make_shared<RecordingDataSourceDelegate>();
        auto ds = makeSourceFor(tag, withDelegate ? delegate : nullptr);
        startCall(*ds, server.url(pathAndQuery), tag, method, form);
        if (withDelegate) EXPECT_TRUE(waitForAnswer(*delegate));
        else EXPECT_TRUE(kit::test::waitFor([&] { return ds->request()->responseStatusCode() != -1; }));
        kit::test::drainEvents();
        // After this the files on disk reflect the answer, so the test can read them directly.
        OVRequestCache::sharedCache()->waitForPendingWrites();
        return ds;
    }

    QString stored(const QString &pathAndQuery, const QString &extension) const
    {
        // Both files of one answer share this name, the MD5 hex of the full address, and differ
        // only in extension.
        return cacheDir + "/PermanentStore/" + kit::crypto::md5Hex(server.url(pathAndQuery).toUtf8(), true) + '.' + extension;
    }
    static QVariantMap plist(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file gives an empty map, which the tests read as nothing stored.
        return f.open(QIODevice::ReadOnly) ? kit::Bundle::parsePropertyList(f.readAll()).toMap() : QVariantMap();
    }
    // Hidden files are not listed; the check for temporary copies adds QDir::Hidden itself.
    QStringList files() const { return QDir(cacheDir + "/PermanentStore").entryList(QDir::Files); }

    kit::test::HttpTestServer server;
    TestHttpResponse next;
    QString cacheDir;
};

// Carries a token, an accessToken and a ppu inside a list item, all of which the stored body must
// lose, while balance and n stay.
const QByteArray kUserInfo = R"({"status":"0","token":"tok-1","result":{"data":{"balance":"12.50","accessToken":"x","list":[{"ppu":"p","n":1}]}}})";

// The cache's writer, held up on request until the test lets it go (and at the end in any case,
// so that the worker can stop; it is joined before its gate goes).
struct HeldWriter {
    // The worker runs from construction; hold queues a task that blocks on the gate, so every
    // write posted after it waits until letGo releases one permit.
    HeldWriter() { worker->start(); }
    // Releasing many permits frees any hold still blocked, so the worker can finish when it is
    // joined.
    ~HeldWriter() { gate.release(1000); }
    void hold() { worker->post([this] { gate.acquire(); }); }
    void letGo() { gate.release(); }
    QSemaphore gate;
    // Declared after the gate, so it is destroyed, and its thread joined, before the gate.
    std::shared_ptr<kit::Worker> worker = std::make_shared<kit::Worker>(QStringLiteral("test writer"));
};

} // namespace

TEST_F(ResponseCache, AnAnswerIsStoredUnderItsAddressWithoutSessionValues)
{
    kit::test::ManualTime time;
    // max-age=600 sets the expiry; the cookie and the trace header show what is dropped and what
    // is kept.
    next = TestHttpResponse::json(kUserInfo).addHeader("Cache-Control", "max-age=600").addHeader("Set-Cookie", "PPU=\"s\"").addHeader("X-Trace", "t1");
    call("/app/userinfo");

    const QVariantMap headers = plist(stored("/app/userinfo", "cachedheaders"));
    EXPECT_EQ(headers.value("X-OVRequest-Response-Status-Code").toInt(), 200);
    // Seconds since the epoch: the manual clock's time plus 600, so 1000.0 s now gives 1600.0.
    EXPECT_EQ(headers.value("X-OVRequest-Expires").toDouble(), double(time.clock->now().toMSecsSinceEpoch()) / 1000.0 + 600);
    EXPECT_EQ(headers.value("X-Trace").toString(), "t1");
    EXPECT_FALSE(headers.contains("Set-Cookie"));

    const QVariantMap body = plist(stored("/app/userinfo", "html"));
    EXPECT_EQ(kit::lookupPath(body, {"result", "data", "balance"}).toString(), "12.50");
    EXPECT_EQ(kit::lookupPath(body, {"result", "data", "list"}).toList().value(0).toMap(), QVariantMap({{"n", 1}}));
    // The token and accessToken are taken out before writing.
    EXPECT_FALSE(body.contains("token"));
    EXPECT_FALSE(kit::lookupPath(body, {"result", "data"}).toMap().contains("accessToken"));
    // The body file is readable by its owner only, and the folder is private to its owner.
    EXPECT_EQ(kit::test::posixMode(stored("/app/userinfo", "html")), 0600);
    EXPECT_EQ(kit::test::posixMode(cacheDir + "/PermanentStore"), 0700);

    // The key is the address alone: a trailing "/" and the form fields make no difference.
    EXPECT_EQ(OVRequestCache::keyForURL(server.url("/app/userinfo/")), OVRequestCache::keyForURL(server.url("/app/userinfo")));
    EXPECT_TRUE(OVRequestCache::keyForURL(QString()).isNull());
    // Two posts to one address with different forms share a key, so the second answer replaces the
    // first.
    next = TestHttpResponse::json(R"({"status":"0","result":{"data":{"n":1}}})");
    call("/app/global/params", EZQNetworkInitAppTag, 1);
    next = TestHttpResponse::json(R"({"status":"0","result":{"data":{"n":2}}})");
    call("/app/global/params", EZQNetworkSavePushTokenTag, 1, {{"deviceId", "d"}});
    EXPECT_EQ(kit::lookupPath(plist(stored("/app/global/params", "html")), {"result", "data", "n"}).toInt(), 2);
    // Two addresses, two files each.
    EXPECT_EQ(files().size(), 4);
}

TEST_F(ResponseCache, OnlyAnswersTheRequestLayerAcceptedAreStored)
{
    // Signing in moves the cache to the user's folder, so it is pointed back at the test folder
    // next.
    signInWithToken(QStringLiteral("u-1"), QStringLiteral("tok-stored"));
    OVRequestCache::sharedCache()->setStoragePath(cacheDir); // not the user's folder
    // One build above the app's own, so the "update" row's answer claims a newer version.
    const QByteArray newer = QByteArray::number(kit::integerValue(OVCommonTools::appBundleBuildVersion()) + 1);
    using R = TestHttpResponse;
    const struct {
        const char *name;
        qint64 tag;
        TestHttpResponse answer;
        bool withDelegate;
        bool stored;
    } rows[] = {
        {"accepted", EZQNetworkUserInfoTag, R::json(R"({"status":"0","result":{"data":{}}})"), true, true},
        {"accepted-unheard", EZQNetworkUserInfoTag, R::json(R"({"status":"0","result":{"data":{}}})"), false, true},
        {"other-device", EZQNetworkUserInfoTag, R::json(R"({"status":"0","token":"tok-other","result":{}})"), true, false},
        {"expired", EZQNetworkUserInfoTag, R::json(R"({"status":"0","result":{"data":{"status":2001}}})"), true, false},
        {"update", EZQNetworkUserInfoTag, R::json(R"({"status":"0","result":{}})").addHeader("version", newer), true, false},
        {"refused", EZQNetworkUserInfoTag, R::json(R"({"status":"1","msg":"no"})"), true, false},
        {"refused-unheard", EZQNetworkUserInfoTag, R::json(R"({"status":"1","msg":"no"})"), false, false},
        {"empty", EZQNetworkUserInfoTag, R::withType("application/json", ""), true, false},
        {"wrong-shape", EZQNetworkUserInfoTag, R::json(R"([{"status":"0","result":{}}])"), true, false},
        {"201", EZQNetworkUserInfoTag, R::json(R"({"status":"0","result":{}})", 201), true, false},
        {"500", EZQNetworkUserInfoTag, R::json(R"({"status":"1"})", 500), true, false},
        {"business-sign-in", EZQNetworkLoginTag, R::json(R"({"status":"0","token":"t","loginFlag":1,"result":{}})"), true, false},
        {"account-sign-in", EZQNetworkLoginPassportTag, R::json(R"({"code":"0","userId":"1"})").addHeader("Set-Cookie", "PPU=\"s\""), true, false},
        {"account-sign-in-unheard", EZQNetworkLoginPassportTag, R::json(R"({"code":"0","userId":"1"})"), false, false},
        {"captcha", EZQNetworkPassportValidCodeTag, R::withType("image/jpeg", kit::test::encodedPicture("JPEG")), true, false},
        {"captcha-unheard", EZQNetworkPassportValidCodeTag, R::withType("image/jpeg", kit::test::encodedPicture("JPEG")), false, false},
    };
    // Each row has its own path and files. Only the two accepted rows are stored: refusals,
    // another device's token, an expired status, an update, empty or non-object bodies, statuses
    // 201 and 500, sign-in answers and captcha images are all left out.
    for (const auto &r : rows) {
        next = r.answer;
        const QString path = QStringLiteral("/") + r.name;
        // Method 1 for every row; rows without a delegate show that storing does not depend on
        // anyone hearing the outcome.
        call(path, r.tag, 1, {}, r.withDelegate);
        EXPECT_EQ(QFileInfo::exists(stored(path, "cachedheaders")), r.stored) << r.name;
        EXPECT_EQ(QFileInfo::exists(stored(path, "html")), r.stored) << r.name;
    }
    EXPECT_EQ(files().size(), 4);
}

TEST_F(ResponseCache, WritesRunOffTheCallersThreadAndTheNewestAnswerWins)
{
    // The test's own writer, held up until the test lets it go.
    HeldWriter writer;
    // Installs a cache on the held writer as the one requests use, for the length of this test.
    kit::test::ScopedService<OVRequestCache> cache(std::make_shared<OVRequestCache>(writer.worker));

    // A temporary file that a crash left behind goes when the folder is set.
    ASSERT_TRUE(kit::Paths::makePrivateDir(cacheDir + "/PermanentStore"));
    // A name in the form of the cache's temporary copies, as a crash would leave it.
    QFile leftover(cacheDir + "/PermanentStore/.ovcache-Ab12Cd");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    // Setting the folder removes such leftovers from it.
    cache->setStoragePath(cacheDir);

    next = TestHttpResponse::json(R"({"status":"0","result":{"data":{"n":1}}})");
    auto ds = call("/app/userinfo");
    const QString dataPath = stored("/app/userinfo", "html");
    EXPECT_EQ(kit::lookupPath(plist(dataPath), {"result", "data", "n"}).toInt(), 1);
    EXPECT_FALSE(leftover.exists());

    // Held writer: the answers are handled, their files wait, and reads see the newest.
    writer.hold();
    for (int n : {2, 3}) {
        next = TestHttpResponse::json(QStringLiteral(R"({"status":"0","token":"t","result":{"data":{"n":%1}}})").arg(n).toUtf8());
        auto delegate = std::make_shared<RecordingDataSourceDelegate>();
        // The same source is reused with a new delegate per call, so waitForAnswer sees that
        // call's outcome.
        ds->setDelegate(delegate);
        ds->start();
        EXPECT_TRUE(waitForAnswer(*delegate));
        EXPECT_EQ(delegate->events.last(), "finish");
    }
    // The disk still has the first answer while the writes wait.
    EXPECT_EQ(kit::lookupPath(plist(dataPath), {"result", "data", "n"}).toInt(), 1);
    // A read through the cache returns the newest pending value, 3, with its token already
    // removed.
    const QVariant pending = cache->storedValueAtPath(dataPath);
    EXPECT_EQ(kit::lookupPath(pending, {"result", "data", "n"}).toInt(), 3);
    EXPECT_FALSE(pending.toMap().contains("token"));
    EXPECT_EQ(cache->storedValueAtPath(stored("/app/userinfo", "cachedheaders")).toMap().value("X-OVRequest-Response-Status-Code"), 200);

    // One permit lets the held task end; the queued writes then run.
    writer.letGo();
    cache->waitForPendingWrites();
    EXPECT_EQ(kit::lookupPath(plist(dataPath), {"result", "data", "n"}).toInt(), 3);
    // Once written, the cache's read and the file agree.
    EXPECT_EQ(cache->storedValueAtPath(dataPath), plist(dataPath));
    EXPECT_EQ(kit::test::posixMode(dataPath), 0600);
    // Only the headers file and the body file: no temporary copy is left, hidden or not.
    EXPECT_EQ(QDir(cacheDir + "/PermanentStore").entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary copies
}

namespace {

// Notes the thread that lets go of it.
struct FreeingProbe {
    // Put into an answer's body through a shared_ptr, so its destructor runs on whichever thread
    // drops the last copy of that body.
    explicit FreeingProbe(std::atomic<QThread *> &freedOn) : freedOn(freedOn) {}
    ~FreeingProbe() { freedOn = QThread::currentThread(); }
    std::atomic<QThread *> &freedOn;
};

// Accepts every answer for the cache, as a data source does a good envelope.
struct AcceptingDelegate : OVRequestDelegate {
    // Marking the answer accepted is what lets the cache store it.
    void requestDidFinish(OVBaseRequest &request) override { request.setResponseAccepted(true); }
};

} // namespace

TEST_F(ResponseCache, AnAnswerReplacedBeforeItsWriteIsFreedByTheWriter)
{
    // Freeing a parsed list answer costs about what parsing it does: one that a newer answer
    // replaced while its write waited goes with the writer, not with the caller.
    HeldWriter writer;
    kit::test::ScopedService<OVRequestCache> cache(std::make_shared<OVRequestCache>(writer.worker));
    cache->setStoragePath(cacheDir);
    // Held from the start, so the first answer's write still waits when the second replaces it.
    writer.hold();

    std::atomic<QThread *> freedOn{nullptr};
    const auto delegate = std::make_shared<AcceptingDelegate>();
    const auto request = std::make_shared<OVBaseRequest>(delegate, server.url("/app/userinfo"));
    const auto answer = [&](const QVariantMap &body) {
        kit::HttpResponse response;
        response.statusCode = 200;
        response.headers = {{"Content-Type", "application/json"}};
        response.body = body;
        // Hands the answer to the request directly, with no network involved.
        request->takeResponse(response);
    };
    answer({{"status", "0"}, {"probe", QVariant::fromValue(std::make_shared<FreeingProbe>(freedOn))}});
    answer({{"status", "0"}, {"n", 2}});
    // The pending write still holds the replaced body, so the caller's replacement did not free
    // it.
    EXPECT_EQ(freedOn.load(), nullptr) << "freed by the caller";

    writer.letGo();
    cache->waitForPendingWrites();
    // Once the held writes ran, the probe went on the writer's thread.
    EXPECT_EQ(freedOn.load(), writer.worker->thread());
    // Only the newer answer reaches the disk.
    EXPECT_EQ(plist(stored("/app/userinfo", "html")).value("n").toInt(), 2);
}

TEST_F(ResponseCache, AnAnswerTheCallerLetsGoOfAfterItsWriteIsStillFreedByTheWriter)
{
    // The caller's models share what the writer has read of an answer. Whoever lets go last frees
    // it: never the caller without a lock taken after the writer's reads (the thread sanitizer
    // sees no order between the writer's reads and that free), and never at the caller's cost.
    kit::test::ManualTime time;
    HeldWriter writer;
    kit::test::ScopedService<OVRequestCache> cache(std::make_shared<OVRequestCache>(writer.worker));
    cache->setStoragePath(cacheDir);

    std::atomic<QThread *> freedOn{nullptr};
    const auto delegate = std::make_shared<AcceptingDelegate>();
    const auto answer = [&](const std::shared_ptr<OVBaseRequest> &request, const QVariantMap &body) {
        kit::HttpResponse response;
        response.statusCode = 200;
        response.headers = {{"Content-Type", "application/json"}};
        response.body = body;
        request->takeResponse(response);
    };
    auto request = std::make_shared<OVBaseRequest>(delegate, server.url("/app/userinfo"));
    QVariantMap model{{"status", "0"}, {"probe", QVariant::fromValue(std::make_shared<FreeingProbe>(freedOn))}};
    answer(request, model);
    // Advances the manual clock by the cache's write delay, so the first answer's write comes due
    // without any hold.
    time.advance(OVRequestCache::kWriteDelaySeconds);
    // The writer has been through the answer; this thread learns it as a busy caller would, by
    // no hand-off at all.
    std::atomic<bool> through{false};
    // Posted after the write, this task runs after it on the same worker; the relaxed flag gives
    // this thread no ordering with the writer's reads.
    writer.worker->post([&] { through.store(true, std::memory_order_relaxed); });
    while (!through.load(std::memory_order_relaxed)) QThread::yieldCurrentThread();
    // Drops the test's own references to the answer, the request and the local model, after the
    // write.
    request.reset();
    model.clear();

    // A later answer for another address sets the writer going again; once its writes are done,
    // the probe must have been freed on the writer's thread.
    answer(std::make_shared<OVBaseRequest>(delegate, server.url("/app/other")), {{"status", "0"}});
    cache->waitForPendingWrites();
    EXPECT_EQ(freedOn.load(), writer.worker->thread());
}

TEST_F(ResponseCache, TheWriterYieldsToTheAppButIsAlwaysServed)
{
    // At the idle scheduling policy a busy processor never ran the writer, and an unprivileged
    // process cannot take a thread out of that policy: the exit, which waits for the writes,
    // waited without end.
    auto writer = std::make_shared<kit::Worker>(QStringLiteral("test writer"));
    kit::test::ScopedService<OVRequestCache> cache(std::make_shared<OVRequestCache>(writer));
    cache->setStoragePath(cacheDir);
    next = TestHttpResponse::json(R"({"status":"0","result":{"data":{"n":1}}})");
    call("/app/userinfo");
    // A write has gone through the writer, so it has run before its scheduling is read.
    ASSERT_EQ(cache->storedValueAtPath(stored("/app/userinfo", "html")), plist(stored("/app/userinfo", "html")));

    // getpriority on a thread id gives that thread's nice value.
    const int appNice = getpriority(PRIO_PROCESS, id_t(gettid()));
    int policy = -1;
    int writerNice = appNice;
    // Runs on the writer's thread, so 0 and gettid name the writer.
    writer->postAndWait([&] {
        policy = sched_getscheduler(0);
        writerNice = getpriority(PRIO_PROCESS, id_t(gettid()));
    });
    EXPECT_EQ(policy, SCHED_OTHER);
    // A higher nice value is a lower priority, while SCHED_OTHER still gives the writer time on a
    // busy processor.
    EXPECT_GT(writerNice, appNice) << "the app's other threads come first";
}

TEST_F(ResponseCache, AnUnchangedAnswerLeavesItsFileAsItIs)
{
    const auto inode = [](const QString &path) {
        struct stat st{};
        // Returns 0 when the path cannot be stat'ed, so a non-zero first inode shows the file
        // exists.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const QString dataPath = stored("/app/userinfo", "html");
    next = TestHttpResponse::json(R"({"status":"0","result":{"data":{"n":12}}})");
    call("/app/userinfo");
    const ino_t first = inode(dataPath);
    ASSERT_NE(first, ino_t(0));

    call("/app/userinfo");
    // The same inode after an identical answer: the file was not written again.
    EXPECT_EQ(inode(dataPath), first);

    // A file removed behind the cache's back comes again with the same answer.
    ASSERT_TRUE(QFile::remove(dataPath));
    call("/app/userinfo");
    EXPECT_EQ(kit::lookupPath(plist(dataPath), {"result", "data", "n"}).toInt(), 12);

    // Longer, shorter, or the same length with other bytes: each replaces the file.
    for (int n : {123, 1, 7}) {
        next = TestHttpResponse::json(QStringLiteral(R"({"status":"0","result":{"data":{"n":%1}}})").arg(n).toUtf8());
        call("/app/userinfo");
        EXPECT_EQ(kit::lookupPath(plist(dataPath), {"result", "data", "n"}).toInt(), n);
    }
}

// A cached file that cannot be read stays as it is, and is noted as a cache's (the app tells of
// caches once, nothing being lost): every answer for it is fetched again.
TEST_F(ResponseCache, ACachedFileThatCannotBeReadIsLeftAsItIsAndNotedAsACache)
{
    next = TestHttpResponse::json(R"({"status":"0","result":{"data":{"n":1}}})");
    call("/app/userinfo");
    const QString headers = stored("/app/userinfo", "cachedheaders");
    const QString body = stored("/app/userinfo", "html");
    // The headers path becomes a socket and the body path a folder, neither readable as a file.
    ASSERT_TRUE(kit::test::makeUnreadable(headers, kit::test::Unreadable::Socket));
    ASSERT_TRUE(kit::test::makeUnreadable(body, kit::test::Unreadable::Folder));
    // Fingerprints of both paths, to show afterwards that neither was touched.
    const QString before = kit::test::fingerprint(headers) + kit::test::fingerprint(body);
    next = TestHttpResponse::json(R"({"status":"0","result":{"data":{"n":2}}})").addHeader("X-Trace", "t2");
    call("/app/userinfo");
    // A second call, after which each path must still be noted only once.
    call("/app/userinfo");

    EXPECT_EQ(kit::test::fingerprint(headers) + kit::test::fingerprint(body), before);
    const auto entries = kit::UnreadableFiles::shared()->entries();
    // One entry per unreadable path.
    ASSERT_EQ(entries.size(), 2);
    for (const auto &entry : entries)
        EXPECT_EQ(entry.use, kit::UnreadableFiles::Use::Cache) << entry.path.toStdString();
}

TEST_F(ResponseCache, ExpiryGzipAndBodiesAPropertyListCannotHold)
{
    kit::test::ManualTime time;
    // Seconds since the epoch, the unit of the stored expiry.
    const double now = double(time.clock->now().toMSecsSinceEpoch()) / 1000.0;
    const double expires1994 = double(QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC).toMSecsSinceEpoch()) / 1000.0;
    const struct {
        const char *path;
        QByteArray cacheControl;
        QByteArray expires;
        QVariant expiry; // absent: no expiry written
    } rows[] = {
        {"/a", "max-age=600", {}, now + 600},
        {"/b", "PUBLIC, MAX-AGE=600", {}, now + 600},
        {"/c", "max-age 600", {}, now + 600},
        {"/d", "max-age=0", "Sun, 06 Nov 1994 08:49:37 GMT", expires1994},
        {"/e", {}, "Sun, 06 Nov 1994 08:49:37 GMT", expires1994},
        {"/f", "no-cache", {}, QVariant()},
        {"/g", {}, "soon", QVariant()},
    };
    // Directive names match in any case, and "max-age 600" with a space still gives 600 s; with
    // max-age=0 the Expires date is used; no-cache, or an Expires that is not a date, writes no
    // expiry.
    for (const auto &r : rows) {
        next = TestHttpResponse::json(R"({"status":"0","result":{}})");
        if (!r.cacheControl.isEmpty()) next.addHeader("Cache-Control", r.cacheControl);
        if (!r.expires.isEmpty()) next.addHeader("Expires", r.expires);
        call(QString::fromLatin1(r.path));
        const QVariantMap headers = plist(stored(QString::fromLatin1(r.path), "cachedheaders"));
        // The headers file must exist even when no expiry is written.
        ASSERT_FALSE(headers.isEmpty()) << r.path;
        EXPECT_EQ(headers.value("X-OVRequest-Expires"), r.expiry) << r.path;
    }

    // A gzip transfer encoding is not kept; any other one is.
    next = TestHttpResponse::json(kit::gzip(R"({"status":"0","result":{}})")).addHeader("Content-Encoding", "gzip");
    call("/zipped");
    EXPECT_FALSE(plist(stored("/zipped", "cachedheaders")).contains("Content-Encoding"));
    next = TestHttpResponse::json(R"({"status":"0","result":{}})").addHeader("Content-Encoding", "identity");
    call("/plain");
    EXPECT_EQ(plist(stored("/plain", "cachedheaders")).value("Content-Encoding").toString(), "identity");

    // JSON null has no property-list form: the headers are kept, the body is not.
    next = TestHttpResponse::json(R"({"status":"0","msg":null,"result":{}})");
    call("/nulls");
    EXPECT_TRUE(QFileInfo::exists(stored("/nulls", "cachedheaders")));
    // The body file is not written at all.
    EXPECT_FALSE(QFileInfo::exists(stored("/nulls", "html")));
}

TEST_F(ResponseCache, BodyFileExtensions)
{
    // Made without a delegate; only its request's address matters here.
    auto ds = kit::make<TestDataSource>();
    const struct {
        const char *url;
        const char *extension;
    } rows[] = {
        {"https://h.test/app/userinfo", "html"}, {"https://h.test/a/page.PHP", "html"},
        {"https://h.test/a/x.cgi?q=1", "html"},   {"https://h.test/a/data.json", "json"},
    };
    // An address without an extension, one ending in .PHP and one in .cgi with a query all get
    // html; one ending in .json gets json.
    for (const auto &r : rows) {
        ds->request()->setRequestURL(QString::fromLatin1(r.url));
        EXPECT_TRUE(OVRequestCache::sharedCache()->pathToStoreCachedResponseDataForRequest(*ds->request()).endsWith(
            OVRequestCache::keyForURL(QString::fromLatin1(r.url)) + '.' + r.extension))
            << r.url;
    }
}

TEST_F(ResponseCache, AFolderThatCannotBeMadeTurnsTheCacheOff)
{
    // A plain file where the cache would want a folder.
    QFile blocker(root.file("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList lines;
    kit::setDebugSink([&](const QString &line) { lines << line; });
    kit::setDebugEnabled(true);
    // The first path is that file itself and the second lies beneath it, so neither folder can be
    // made, and each attempt logs one line.
    OVRequestCache::sharedCache()->setStoragePath(blocker.fileName());
    OVRequestCache::sharedCache()->setStoragePath(root.file("blocked/below"));
    kit::setDebugSink(nullptr);
    kit::setDebugEnabled(false);

    // After a failed attempt the cache has no folder.
    EXPECT_TRUE(OVRequestCache::sharedCache()->storagePath().isNull());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("FileExistsAtCachePath: Cannot create a directory for the cache at '" + blocker.fileName()));
    EXPECT_TRUE(lines[1].startsWith("FailedToCreateCacheDirectory: Failed to create a directory for the cache at '"));
    next = TestHttpResponse::json(R"({"status":"0","result":{}})");
    // The call still succeeds; with no folder there is no path to store its answer at.
    auto ds = call("/app/userinfo");
    EXPECT_TRUE(OVRequestCache::sharedCache()->pathToStoreCachedResponseDataForRequest(*ds->request()).isNull());
}

TEST_F(ResponseCache, TheFolderFollowsTheSignedInUser)
{
    launch();
    const auto &paths = ZQBiddingPathManager::sharedManager();
    // After launch, before anyone signs in, the cache uses the global folder.
    EXPECT_EQ(OVRequestCache::sharedCache()->storagePath(), paths.pathForGlobleJsonCache());
    signIn(QStringLiteral("u-5"));
    EXPECT_EQ(OVRequestCache::sharedCache()->storagePath(), paths.pathForCurrentUserJsonCache());
    EXPECT_TRUE(OVRequestCache::sharedCache()->storagePath().endsWith("/ZQAdminUsers/u-5/ZQJsonCache"));

    next = TestHttpResponse::json(R"({"status":"0","result":{"data":{}}})");
    call("/app/userinfo");
    // The answer lands in the user's own folder.
    EXPECT_TRUE(QFileInfo::exists(paths.pathForCurrentUserJsonCache() + "/PermanentStore/" + OVRequestCache::keyForURL(server.url("/app/userinfo")) + ".html"));

    manager->logout();
    // Logging out moves the cache back to the global folder.
    EXPECT_EQ(OVRequestCache::sharedCache()->storagePath(), paths.pathForGlobleJsonCache());
}

TEST(RequestTools, HttpDates)
{
    // "Sun, 06 Nov 1994 16:49:37 +0800" is 08:49:37 UTC, this same moment.
    const QDateTime sunday(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC);
    const struct {
        const char *text;
        QDateTime expected;
    } rows[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", sunday},
        {"06 Nov 1994 08:49 GMT", QDateTime(QDate(1994, 11, 6), QTime(8, 49), Qt::UTC)},
        {"Sun, 06 Nov 1994 16:49:37 +0800", sunday},
        {"Sunday, 06-Nov-94 08:49:37 GMT", QDateTime()},
        {"Sun Nov  6 08:49:37 1994", QDateTime()},
        {"", QDateTime()},
    };
    // Read here are the fixed form, one with neither weekday nor seconds, and one with a numeric
    // offset; the obsolete and asctime forms give an invalid date, though serverTimeAtSend in the
    // request tests reads all three.
    for (const auto &r : rows) EXPECT_EQ(OVRequestTools::dateFromRFC1123String(QString::fromLatin1(r.text)), r.expected) << r.text;
}
